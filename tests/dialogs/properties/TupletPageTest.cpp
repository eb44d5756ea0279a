// The tuplet page over a triplet on the flute's three notes, with the flute's part score: a change restyles
// the tuplet in the one value changed, never takes it off, and writes only that value into the defaults.
#include "dialogs/properties/CProperty_TupletView.h"
#include "dialogs/properties/PropertyPageProtocol.h"

#include "editor/ViewCommandFixture.h"

#include "score/connectors/CScTuplet.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"
#include "score/parts/CScPartScore.h"
#include "score/services/ScPreferenceStates.h"
#include "settings/prefs/CScTupletDefInfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

using editortest::ViewCommandTest;

// Every test starts with a triplet over the first three chords, a part score made from that score,
// a reset undo history and a page that has not been filled yet. A test selects objects, calls
// OnCmd_Update to fill the controls, works a control and then reads the tuplet itself.
class TupletPageTest : public ViewCommandTest
{
protected:
    void SetUp() override
    {
        ViewCommandTest::SetUp();
        // A copy by value, taken before a test can touch the record. A saved pointer would see the
        // test's own changes, and TearDown would have nothing to put back.
        savedDefaults = *ScPreferenceStates::Get()->GetTupletDefInfo();
        // Qualified because this fixture's own Select hides the base one and goes through
        // SelectAsUser instead.
        ViewCommandTest::Select({Chord(0, 0, 0), Chord(0, 0, 1), Chord(0, 0, 2)});
        CMString name(QStringLiteral("tuplet"));
        // The tuplet command runs between StartProcess and EndProcess, so the process has to be
        // open before OnTupletCommand and closed before the selection is cleared.
        ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("CDTu"), score.get(), &name, true));
        score->OnTupletCommand(3);
        CScActionProcess::EndProcess(true, score.get(), nullptr, false);
        score->GetSelect()->ClearSelection(false);
        ASSERT_EQ(Chord(0, 0, 0)->GetTupletCount(), 1);
        // qobject_cast gives null for an object of another class, so the assertion below also
        // checks the type before a test uses the pointer.
        tuplet = qobject_cast<CScTuplet*>(Chord(0, 0, 0)->GetTuplet(0));
        ASSERT_NE(tuplet, nullptr);
        // Made after the tuplet, so that the part score has a tuplet of its own from the start for
        // PartTuplet to find.
        part = score->CreatePartScore(0);
        ASSERT_NE(part, nullptr);
        // Comes after the tuplet and the part score are made, so that an Undo in a test meets the
        // test's own step and not the setup.
        score->GetActionManager()->Reset();
        page = new CProperty_TupletView(&window);
    }

    // The defaults record lives as long as the process; the next test finds it as this one did.
    void TearDown() override
    {
        *ScPreferenceStates::Get()->GetTupletDefInfo() = savedDefaults;
        ViewCommandTest::TearDown();
    }

    void Select(const QVector<CScObject*>& objects) { SelectAsUser(objects); }
    // Looks the tuplet up afresh on each call, from the first chord in the part's first bar that
    // belongs to one. A pointer kept from before an apply could miss a tuplet that was removed or
    // replaced; null means that no chord there has one.
    CScTuplet* PartTuplet()
    {
        for (CScObject* sub = part->GetStaffAt(0)->GetBarAt(0)->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            if (auto* chord = qobject_cast<CScStem*>(sub); chord && chord->GetTupletCount() > 0)
                return qobject_cast<CScTuplet*>(chord->GetTuplet(0));
        return nullptr;
    }
    void Undo() { score->GetActionManager()->Undo(); }

    CScTupletDefInfo savedDefaults;
    QWidget window;
    CScPartScore* part = nullptr;
    CScTuplet* tuplet = nullptr;
    CProperty_TupletView* page = nullptr;
};

TEST_F(TupletPageTest, TheSecondNumberChangesOnlyThatValueInOneUndoStep)
{
    // Set on the tuplet directly, not through the page. The refill has to show index 2, and the
    // later click on another control must neither reset it nor carry it into the defaults.
    tuplet->SetNumDispType(2);
    Select({tuplet});
    // Counted after the selection, so the checks below measure only the refill, which adds
    // nothing, and the click, which adds one step.
    const int steps = UndoSteps();
    page->OnCmd_Update();
    EXPECT_EQ(UndoSteps(), steps) << "a refill writes nothing";
    EXPECT_TRUE(page->Form().checkBox_TupletVisible->isChecked());
    EXPECT_EQ(page->Form().comboBox_NumDispType->currentIndex(), 2);
    CScTupletDefInfo* defaults = ScPreferenceStates::Get()->GetTupletDefInfo();
    const int numberDefault = defaults->GetNumDispType();
    // The numbers a user set for new tuplets: a non-standard 5 in the time of 4.
    defaults->SetTupletType(1);
    // Together with the type set above, 3, 5 and 4 act as markers: an apply that wrote the whole
    // tuplet into the defaults, and not just the changed value, could overwrite them, and the
    // checks after the click would show it.
    defaults->SetStandardTupletType(3);
    defaults->SetNoneStandardTupletValue(5, 4);

    // click() toggles the box and emits clicked as a user's press does; setChecked would emit only
    // toggled.
    page->Form().checkBox_SecondNum_Visible->click();
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_TRUE(tuplet->IsViewTwoNumber());
    EXPECT_EQ(tuplet->GetNumDispType(), 2) << "the other values stay the tuplet's own";
    EXPECT_TRUE(defaults->IsSecondNumVisible());
    EXPECT_EQ(defaults->GetNumDispType(), numberDefault) << "only the changed value becomes a default";
    EXPECT_EQ(defaults->GetTupletType(), 1);
    EXPECT_EQ(defaults->GetStandardTupletType(), 3);
    EXPECT_EQ(defaults->GetNoneStandardTupletValue1(), 5);
    EXPECT_EQ(defaults->GetNoneStandardTupletValue2(), 4);
    // The record is shared by the whole process, so a kind left set here would outlast this apply.
    EXPECT_EQ(defaults->GetActionProcessKind(), 0);
    ASSERT_NE(PartTuplet(), nullptr);

    // One Undo is enough, because the click added exactly one step.
    Undo();
    EXPECT_FALSE(tuplet->IsViewTwoNumber());
}

TEST_F(TupletPageTest, WithTheNotesSelectedAnApplyRestylesTheirTupletAndNeverDeletesIt)
{
    Select({tuplet});
    page->OnCmd_Update();
    // The page was filled from the tuplet alone and is not refilled by the test after the
    // selection grows. The click therefore has to work on a selection that also holds the notes.
    Select({Chord(0, 0, 0), Chord(0, 0, 1), Chord(0, 0, 2), tuplet});
    page->Form().checkBox_ToNoteHead_Visible->click();
    ASSERT_EQ(Chord(0, 0, 0)->GetTupletCount(), 1);
    // The count above would still be 1 if the tuplet had been removed and a new one put in its
    // place; this checks the original object.
    EXPECT_FALSE(tuplet->IsDeleted());
    EXPECT_TRUE(tuplet->IsJoinToNoteHead());
    ASSERT_NE(PartTuplet(), nullptr) << "the part score keeps its tuplet too";
}

TEST_F(TupletPageTest, AHiddenTupletShowsOnlyShowTupletEnabled)
{
    // Hidden once selected: a hidden tuplet is only selectable while hidden objects are shown.
    Select({tuplet});
    // Changed behind the page's back, so the controls can only follow after the OnCmd_Update
    // below.
    tuplet->SetVisible(false);
    page->OnCmd_Update();
    EXPECT_TRUE(page->Form().checkBox_TupletVisible->isEnabled());
    EXPECT_FALSE(page->Form().checkBox_TupletVisible->isChecked());
    // One combo box, one check box and one line edit stand for the rest. The casts give the list a
    // single element type, which the loop over a braced list needs.
    for (QWidget* control : {static_cast<QWidget*>(page->Form().comboBox_BraceDispType),
                             static_cast<QWidget*>(page->Form().checkBox_SecondNum_Visible),
                             static_cast<QWidget*>(page->Form().lineEdit_TupletString)})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();

    // Works only because this box stays enabled: click() does nothing on a disabled button.
    page->Form().checkBox_TupletVisible->click();
    EXPECT_TRUE(tuplet->IsVisible());
}

TEST_F(TupletPageTest, TypingAUserTextIsOneApplyPerEdit)
{
    Select({tuplet});
    page->OnCmd_Update();
    page->Form().checkBox_UserVisible->click();
    // Taken after the user text box is checked, so that its own step is not counted among the
    // edits.
    const int steps = UndoSteps();
    // setText does not emit textEdited, so each edit is signalled by hand. The two signals must
    // give two steps, and the setText calls none of their own.
    page->Form().lineEdit_TupletString->setText(QString());
    emit page->Form().lineEdit_TupletString->textEdited(QStringLiteral("5"));
    page->Form().lineEdit_TupletString->setText(QStringLiteral("5"));
    emit page->Form().lineEdit_TupletString->textEdited(QStringLiteral("5"));
    EXPECT_EQ(UndoSteps(), steps + 2);
    EXPECT_EQ(QString(tuplet->GetUserText()), QStringLiteral("5"));
    // The second click on the same box unchecks it, which must empty both the tuplet's text and
    // the field.
    page->Form().checkBox_UserVisible->click();
    EXPECT_TRUE(QString(tuplet->GetUserText()).isEmpty()) << "unchecking Other: takes the text off";
    EXPECT_TRUE(page->Form().lineEdit_TupletString->text().isEmpty());
}

// Where a picture is missing each display item carries a name, so that the lists can still be read.
TEST_F(TupletPageTest, EveryDisplayItemCanBeToldApart)
{
    for (QComboBox* list : {page->Form().comboBox_BraceDispType, page->Form().comboBox_NumDispType}) {
        QStringList seen;
        for (int i = 0; i < list->count(); ++i) {
            const QIcon icon = list->itemIcon(i);
            // An item with a picture is identified by its icon's cache key, one without by its
            // text. Copies of one QIcon share a key, so two items given the same icon count as
            // duplicates, and an item with neither picture nor text fails the empty check.
            const QString look = icon.availableSizes().isEmpty() ? list->itemText(i) : QString::number(icon.cacheKey());
            EXPECT_FALSE(look.isEmpty()) << list->objectName().toStdString() << ' ' << i;
            EXPECT_FALSE(seen.contains(look)) << list->objectName().toStdString() << ' ' << i;
            seen << look;
        }
    }
    EXPECT_EQ(page->Form().comboBox_BraceDispType->count(), 5);
    EXPECT_EQ(page->Form().comboBox_NumDispType->count(), 3);
}

} // namespace
