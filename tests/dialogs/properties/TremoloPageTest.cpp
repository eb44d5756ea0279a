// The tremolo page over two tremolo marks and an accent on the flute's notes, with the flute's part score:
// the period each change writes, one undo step each, and refills that never write.
#include "dialogs/properties/CProperty_TremoloView.h"
#include "dialogs/properties/PropertyPageProtocol.h"

#include "editor/ViewCommandFixture.h"

#include "score/core/KindCode.h"
#include "score/effects/CScNoteTremoloEffect.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/parts/CScPartScore.h"
#include "score/structure/CScBar.h"

#include <QCheckBox>
#include <QSpinBox>

namespace {

using editortest::ViewCommandTest;

// Checks how a check box and a number box edit the repeat period of tremolo marks. A test selects
// marks, refills the page, then clicks or sets a value, and reads the period from each mark's
// effect. The same period is read from the part score's copies, which are found by chord position.
// A period of 0 means that the box is unticked, and a ticked box stores 1 to 999.
class TremoloPageTest : public ViewCommandTest
{
protected:
    void SetUp() override
    {
        ViewCommandTest::SetUp();
        // The two marks differ in their strokes, 2 and 3, so a change of period that overwrote the
        // strokes of either would show.
        tremolo1 = Mark(Chord(0, 0, 0), 21, 2);
        tremolo2 = Mark(Chord(0, 0, 1), 21, 3);
        // With 0 strokes the accent gets no tremolo effect, so Effect returns null for it.
        accent = Mark(Chord(0, 0, 2), 1, 0);
        // Made after the marks, so that the part score has copies of them for PartEffect to find.
        part = score->CreatePartScore(0);
        ASSERT_NE(part, nullptr);
        score->GetActionManager()->Reset();
        page = new CProperty_TremoloView(&window);
    }

    // A note mark of the kind; strokes above 0 give it a tremolo effect with that many strokes and no period.
    static CScNoteMarkMsg* Mark(CScStem* chord, short kind, int strokes)
    {
        auto* mark = new CScNoteMarkMsg(chord);
        chord->AddSubObject(mark);
        mark->SetKind(kind);
        if (strokes > 0) {
            auto* effect = new CScNoteTremoloEffect;
            effect->SetTailCount(static_cast<unsigned char>(strokes));
            mark->SetEffect(effect);
        }
        return mark;
    }

    // Null for a missing mark, for one without an effect and for one whose effect is of another
    // type.
    static const CScNoteTremoloEffect* Effect(const CScObject* mark)
    {
        return mark ? dynamic_cast<const CScNoteTremoloEffect*>(mark->GetEffect()) : nullptr;
    }

    // The part score's copy of the mark on the chord at the index of the flute's first bar.
    const CScNoteTremoloEffect* PartEffect(int chordIndex)
    {
        // Counts chords only. Other objects in the bar are skipped before the counter moves,
        // because the cast is tested first. For index 1 the first chord compares 0 with 1 and is
        // passed over, and the second compares 1 with 1 and is searched.
        int seen = 0;
        for (CScObject* sub = part->GetStaffAt(0)->GetBarAt(0)->GetFirstSubObject(); sub;
             sub = sub->GetNextObject()) {
            if (!qobject_cast<CScStem*>(sub) || seen++ != chordIndex)
                continue;
            // The first note mark on the chord decides, even if it has no tremolo. The result is
            // null when the chord or the mark is not there.
            for (CScObject* child = static_cast<CScObjectList*>(sub)->GetFirstSubObject(); child; child = child->GetNextObject())
                if (qobject_cast<CScNoteMarkMsg*>(child))
                    return Effect(child);
        }
        return nullptr;
    }

    // A click toggles the box, so its effect depends on the state the last refill or click left.
    // On a disabled check box it does nothing.
    void Click() { page->Form().checkBox_Enable->click(); }
    void Undo() { score->GetActionManager()->Undo(); }

    void Select(const QVector<CScObject*>& objects) { SelectAsUser(objects); }

    QWidget window;
    CScPartScore* part = nullptr;
    CScNoteMarkMsg* tremolo1 = nullptr;
    CScNoteMarkMsg* tremolo2 = nullptr;
    CScNoteMarkMsg* accent = nullptr;
    CProperty_TremoloView* page = nullptr;
};

TEST_F(TremoloPageTest, APeriodZeroMarkShowsCycleClearedAndTheBoxDisabledAtZero)
{
    Select({tremolo1, tremolo2});
    const int steps = UndoSteps();
    page->OnCmd_Update();
    // Repeated because the second refill starts from controls that are already filled.
    page->OnCmd_Update();
    EXPECT_EQ(UndoSteps(), steps) << "a refill writes nothing";
    EXPECT_TRUE(page->Form().checkBox_Enable->isEnabled());
    EXPECT_FALSE(page->Form().checkBox_Enable->isChecked());
    EXPECT_FALSE(page->Form().spinBox_Value->isEnabled());
    EXPECT_EQ(page->Form().spinBox_Value->value(), 0);
    EXPECT_EQ(Effect(tremolo1)->GetDivMS(), 0);
}

TEST_F(TremoloPageTest, TickingWritesOneMillisecondAndUntickingZeroEachOneUndoStep)
{
    Select({tremolo1, tremolo2});
    page->OnCmd_Update();
    const int steps = UndoSteps();

    Click();
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_TRUE(page->Form().spinBox_Value->isEnabled());
    // Both selected marks get the period within the one undo step counted above.
    for (const CScNoteMarkMsg* mark : {tremolo1, tremolo2})
        EXPECT_EQ(Effect(mark)->GetDivMS(), 1) << "the box showed 0, written as 1";
    EXPECT_EQ(Effect(tremolo1)->GetTailCount(), 2) << "the strokes stay";
    EXPECT_EQ(Effect(tremolo2)->GetTailCount(), 3);
    // Asserted, not just expected, because the next line dereferences the result.
    ASSERT_NE(PartEffect(0), nullptr);
    EXPECT_EQ(PartEffect(0)->GetDivMS(), 1) << "the part score repeats the change";
    EXPECT_EQ(PartEffect(1)->GetDivMS(), 1);

    page->Form().spinBox_Value->setValue(250);
    EXPECT_EQ(UndoSteps(), steps + 2) << "each value while checked is an apply of its own";
    EXPECT_EQ(Effect(tremolo2)->GetDivMS(), 250);
    EXPECT_EQ(PartEffect(1)->GetDivMS(), 250);

    Click();
    EXPECT_EQ(UndoSteps(), steps + 3);
    EXPECT_EQ(Effect(tremolo1)->GetDivMS(), 0);
    EXPECT_EQ(PartEffect(0)->GetDivMS(), 0);
    page->OnCmd_Update();
    EXPECT_FALSE(page->Form().spinBox_Value->isEnabled());

    // The box is disabled here, but setting its value from code still signals the change, so it is
    // the page that has to ignore it.
    page->Form().spinBox_Value->setValue(40);
    EXPECT_EQ(UndoSteps(), steps + 3) << "turning the box while Cycle is cleared writes nothing";

    // The period went 0, 1, 250, 0, and the 40 left no step behind. The first undo therefore takes
    // back the unticking and restores 250, and the next two give 1 and 0.
    Undo();
    EXPECT_EQ(Effect(tremolo1)->GetDivMS(), 250);
    Undo();
    EXPECT_EQ(Effect(tremolo1)->GetDivMS(), 1);
    Undo();
    EXPECT_EQ(Effect(tremolo1)->GetDivMS(), 0);
    EXPECT_EQ(PartEffect(0)->GetDivMS(), 0);
}

TEST_F(TremoloPageTest, TheValueIsClampedToOneTo999)
{
    Select({tremolo1});
    page->OnCmd_Update();
    // Ticks the box first, because values are written only while it is ticked.
    Click();
    struct Case
    {
        int shown;
        int written;
    };
    // The two limits come from different places. The box accepts 0 and the page raises it to 1
    // when writing, while 2000 is cut to the box's maximum of 999. That is the value already
    // there, so the mark simply keeps 999.
    for (const Case& c : {Case{5, 5}, Case{0, 1}, Case{999, 999}, Case{2000, 999}}) {
        page->Form().spinBox_Value->setValue(c.shown);
        EXPECT_EQ(Effect(tremolo1)->GetDivMS(), c.written) << c.shown;
    }
    EXPECT_EQ(page->Form().spinBox_Value->maximum(), 999);
}

TEST_F(TremoloPageTest, AnAccentFirstLeavesBothControlsDisabled)
{
    // The selection keeps score order, in which a mark stands at its chord's time: first is an accent on the
    // tremolo's own chord, selected before the tremolo.
    CScNoteMarkMsg* first = Mark(Chord(0, 0, 0), 1, 0);
    Select({first, tremolo1});
    // The tremolo is still in the selection, but the page goes by the first mark, which has no
    // tremolo to edit.
    page->OnCmd_Update();
    EXPECT_FALSE(page->Form().checkBox_Enable->isEnabled());
    EXPECT_FALSE(page->Form().spinBox_Value->isEnabled());
    EXPECT_EQ(page->Form().spinBox_Value->value(), 0);
}

TEST(TremoloMarkPeriod, APeriodOutsideTheRangeOrAMarkWithoutTremoloIsLeftAlone)
{
    CScNoteMarkMsg mark(nullptr);
    // A period inside the range, so the refusal below can only come from the missing effect.
    int period = 50;
    EXPECT_EQ(mark.SetAttribute(MakeActionCode("TrVa"), 0, &period), 0) << "no tremolo effect";
    // The refused call must not create an effect on its own.
    EXPECT_EQ(mark.GetEffect(), nullptr);
    auto* effect = new CScNoteTremoloEffect;
    // A starting period that none of the refused values equals, so an unwanted write would be
    // seen.
    effect->SetDivMS(20);
    mark.SetEffect(effect);
    // The values -1 and 1000 lie just outside 0 to 999. They are refused with a result of 0 and
    // not clamped, unlike a value entered in the page's box.
    for (int bad : {-1, 1000, 65535}) {
        EXPECT_EQ(mark.SetAttribute(MakeActionCode("TrVa"), 0, &bad), 0) << bad;
        EXPECT_EQ(dynamic_cast<CScNoteTremoloEffect*>(mark.GetEffect())->GetDivMS(), 20) << bad;
    }
}

} // namespace
