// The tie and slur page over a flute with a slur and a tie (and the flute's part score made from them): each
// choice is one undo step for every selected curve, and a refill never writes.
#include "dialogs/properties/CProperty_TieSlurView.h"
#include "dialogs/properties/PropertyPageProtocol.h"

#include "editor/ViewCommandFixture.h"

#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTie.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartScore.h"

#include <QComboBox>

namespace {

using editortest::ViewCommandTest;

// Runs the width, line kind and dividing point lists of a curve page against a real slur and tie.
// A test selects curves, refills the form with OnCmd_Update, makes a choice through Choose, and
// reads the stored values back from the curves. Item numbers and stored values are different
// scales, so expectations name both: kind item 2 stores 5, and width item 6 stores 7. Which lists
// are enabled depends on the last refill, so a test refills again before it checks them after a
// change.
class TieSlurPageTest : public ViewCommandTest
{
protected:
    void SetUp() override
    {
        ViewCommandTest::SetUp();
        // The slur runs from the first chord to the third, while the tie below joins the second
        // and third, so the two curves overlap but start on different chords.
        slur = new CScSlur(nullptr);
        ASSERT_TRUE(score->AttachSymbolToNotes(slur, Chord(0, 0, 0), Chord(0, 0, 2)));
        tie = qobject_cast<CScTie*>(score->GetStaffAt(0)->GetPart()->CreateMultiNodeObject(ScKind::kTie));
        ASSERT_NE(tie, nullptr);
        tie->Connect(Chord(0, 0, 1)->GetFirstNoteHead(), Chord(0, 0, 2)->GetFirstNoteHead(), true);
        part = score->CreatePartScore(0);
        ASSERT_NE(part, nullptr);
        // Clears the history, so that the undo calls in the tests cannot take the curves
        // themselves away.
        score->GetActionManager()->Reset();
        page = new CProperty_TieSlurView(&window);
    }

    // Imitates a user's pick. Setting the index from code does not emit activated, and an
    // unchanged index emits nothing at all, so the signal is sent by hand. A page that wrote on
    // both signals would make two undo steps, and the tests expect one.
    void Choose(QComboBox* combo, int item)
    {
        combo->setCurrentIndex(item);
        emit combo->activated(item);
    }

    void Undo() { score->GetActionManager()->Undo(); }

    void Select(const QVector<CScObject*>& objects) { SelectAsUser(objects); }

    QWidget window;
    CScPartScore* part = nullptr;
    CScSlur* slur = nullptr;
    CScTie* tie = nullptr;
    CProperty_TieSlurView* page = nullptr;
};

TEST(TieSlurPageKinds, LineKindsShowAsTheItemsThatDrawThem)
{
    struct Case
    {
        unsigned char kind;
        int item;
    };
    // Several stored kinds share an item: 1 and 3 both show as item 1, and kinds without an item,
    // such as 7 or 200, show as item 0.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}, {5, 2}, {6, 3}, {7, 0}, {200, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CProperty_TieSlurView::KindItemOf(c.kind), c.item) << int(c.kind);
    // The round trip holds only when it starts from an item. Item 2 writes 5, which shows as item
    // 2, but kind 3 shows as item 1, which writes 1.
    const unsigned char written[] = {0, 1, 5, 6};
    for (int item = 0; item < 4; ++item) {
        EXPECT_EQ(CProperty_TieSlurView::LineKindOfItem(item), written[item]) << item;
        EXPECT_EQ(CProperty_TieSlurView::KindItemOf(written[item]), item) << "round trip " << item;
    }
}

TEST_F(TieSlurPageTest, ANewCurveShowsDefaultWidthAndRefillingWritesNothing)
{
    Select({slur});
    const int steps = UndoSteps();
    page->OnCmd_Update();
    // The second refill meets controls that already hold the curve's values, where the first one
    // had to change a fresh form.
    page->OnCmd_Update();
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_EQ(page->Form().comboBox_TisSlurAttr_Thick->currentText(), QStringLiteral("Default"));
    EXPECT_EQ(page->Form().comboBox_TisSlurAttr_Kind->currentIndex(), 0);
    EXPECT_TRUE(page->Form().comboBox_TisSlurAttr_Kind->isEnabled());
    EXPECT_FALSE(page->Form().comboBox_TisSlurAttr_CtlCount->isEnabled()) << "a solid slur has no dividing points";
    EXPECT_EQ(slur->GetTieSlurThick(), 0);
    EXPECT_EQ(slur->GetLineKind(), 0);
}

TEST_F(TieSlurPageTest, ChoosingTheShownItemOfAnOlderDashedKindWritesTheListsKind)
{
    // Set on the curve directly, since no item of the list writes kind 3.
    slur->SetLineKind(3);
    Select({slur});
    page->OnCmd_Update();
    EXPECT_EQ(page->Form().comboBox_TisSlurAttr_Kind->currentIndex(), 1) << "kind 3 shows as dashed";
    const int steps = UndoSteps();

    // The user's choice of the item already shown is a choice too.
    Choose(page->Form().comboBox_TisSlurAttr_Kind, 1);
    // The stored kind goes from 3 to 1 although the list's index never moves.
    EXPECT_EQ(slur->GetLineKind(), 1);
    EXPECT_EQ(UndoSteps(), steps + 1);
}

TEST_F(TieSlurPageTest, DashedLeftGivesOnePointAndThreePointsSpreadEvenly)
{
    Select({slur});
    page->OnCmd_Update();
    const int steps = UndoSteps();

    // Item 2 stores kind 5 and in the same step raises the number of dividing points from 0 to 1.
    Choose(page->Form().comboBox_TisSlurAttr_Kind, 2);
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(slur->GetLineKind(), 5);
    EXPECT_EQ(slur->GetCenterCtrlCount(), 1);
    // The count list was disabled for the solid slur, so the page has to read the changed curve
    // before the list can be enabled.
    page->OnCmd_Update();
    EXPECT_TRUE(page->Form().comboBox_TisSlurAttr_CtlCount->isEnabled());
    EXPECT_EQ(page->Form().comboBox_TisSlurAttr_CtlCount->currentIndex(), 1);

    // In this list the index is the count itself: item 3 gives three points.
    Choose(page->Form().comboBox_TisSlurAttr_CtlCount, 3);
    EXPECT_EQ(UndoSteps(), steps + 2);
    ASSERT_EQ(slur->GetCenterCtrlCount(), 3);
    // Three points lie 25 apart around 0, which is the middle one.
    const short ratios[] = {-25, 0, 25};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(slur->GetCenterCtrlXRatio(i), ratios[i]) << i;

    // The first undo takes the count from 3 back to 1. The second takes back the kind together
    // with its point, so both reach 0.
    Undo();
    EXPECT_EQ(slur->GetCenterCtrlCount(), 1);
    Undo();
    EXPECT_EQ(slur->GetLineKind(), 0);
    EXPECT_EQ(slur->GetCenterCtrlCount(), 0);
}

TEST_F(TieSlurPageTest, WithASlurAndATieThePageShowsTheSlurAndAnApplyReachesBoth)
{
    // The tie gets a width of its own, so the text shown tells which of the two curves the page
    // has read.
    tie->SetTieSlurThick(4);
    Select({tie, slur});
    page->OnCmd_Update();
    EXPECT_EQ(page->Form().comboBox_TisSlurAttr_Thick->currentText(), QStringLiteral("Default"))
        << "the slur's width, not the tie's";
    const int steps = UndoSteps();

    // Item 6 stores width 7, so the index must not be taken for the width.
    Choose(page->Form().comboBox_TisSlurAttr_Thick, 6);
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(slur->GetTieSlurThick(), 7);
    EXPECT_EQ(tie->GetTieSlurThick(), 7);

    // A count only reaches partly dashed curves: the solid tie keeps none.
    Choose(page->Form().comboBox_TisSlurAttr_Kind, 3);
    Choose(page->Form().comboBox_TisSlurAttr_Thick, 9);
    EXPECT_EQ(slur->GetTieSlurThick(), 0) << "\"Default\" writes 0";
    // Item 3 made both curves partly dashed. Turning the tie solid outside the page gives a mixed
    // selection, in which the count of 2 may reach only the slur.
    tie->ChangeLineKind(0);
    Choose(page->Form().comboBox_TisSlurAttr_CtlCount, 2);
    EXPECT_EQ(slur->GetCenterCtrlCount(), 2);
    EXPECT_EQ(tie->GetCenterCtrlCount(), 0);
}

TEST_F(TieSlurPageTest, WithoutACurveEveryControlIsDisabledAndNothingIsWritten)
{
    Select({Chord(0, 0, 0)});
    // Counted before the refill, so the check at the end covers the refill as well as the later
    // choice.
    const int steps = UndoSteps();
    page->OnCmd_Update();
    EXPECT_FALSE(page->Form().comboBox_TisSlurAttr_Thick->isEnabled());
    EXPECT_FALSE(page->Form().comboBox_TisSlurAttr_Kind->isEnabled());
    EXPECT_FALSE(page->Form().comboBox_TisSlurAttr_CtlCount->isEnabled());
    // A second case: until here a note was selected, now nothing is. Choose still gets through to
    // the disabled list because it sends the signal itself.
    score->GetSelect()->ClearSelection(false);
    Choose(page->Form().comboBox_TisSlurAttr_Thick, 3);
    EXPECT_EQ(UndoSteps(), steps) << "nothing selected opens no transaction";
}

// A list of pictures must still be read where a picture is missing: each item carries its picture or a
// name, and no two items look alike.
TEST_F(TieSlurPageTest, EveryLineKindItemCanBeToldApart)
{
    QComboBox* kinds = page->Form().comboBox_TisSlurAttr_Kind;
    ASSERT_EQ(kinds->count(), 4);
    QStringList seen;
    for (int i = 0; i < kinds->count(); ++i) {
        const QIcon icon = kinds->itemIcon(i);
        // An icon without a picture reports no sizes, and then the item's text has to identify it.
        // Otherwise the cache key does, and copies of one icon share that key, so using the same
        // icon twice is noticed.
        const QString look = icon.availableSizes().isEmpty() ? kinds->itemText(i)
                                                             : QString::number(icon.cacheKey());
        // Empty only when an item has neither a picture nor a text.
        EXPECT_FALSE(look.isEmpty()) << i;
        EXPECT_FALSE(seen.contains(look)) << i;
        seen << look;
    }
}

} // namespace
