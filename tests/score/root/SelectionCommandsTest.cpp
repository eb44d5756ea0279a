// Commands that the selected notes carry out themselves: which commands the score sends, in which order,
// and what it does around them (toggles, beaming, note values, spanners over the selection).
#include "ScoreWalksFixture.h"
#include "foundation/containers/CMPtrArray.h"
#include "score/connectors/CScBeam.h"
#include "score/connectors/CScSlur.h"
#include "score/root/ActionData.h"
#include "score/selection/CScSelect.h"
#include "score/spanners/CScHighlightMsg.h"
#include "kit/score/ScoreBuilder.h"

#include <QVector>

namespace {

// A rest that notes every command it is handed.
class RecordingRest : public CScRest
{
public:
    using CScRest::CScRest;
    // The code is noted before the base class acts on it, so the list keeps the order of arrival.
    // Passing the call on keeps the rest working as a real one, which the check of its rest type
    // relies on.
    int SetAttribute(int code, int value, void* data) override
    {
        codes.append(code);
        return CScRest::SetAttribute(code, value, data);
    }
    QVector<int> codes;
};

class SelectionCommandsTest : public ScoreWalksTest
{
protected:
    void SetUp() override
    {
        ScoreWalksTest::SetUp();
        kit::BuildParts(&score, {1, 1}, 8);
        for (CScStaff* staff : kit::AllStaves(&score)) {
            for (int b = 0; b < 8; ++b)
                staff->GetBarAt(b)->SetClefType(1);
        }
    }

    // Both indexes count from 0. SetUp builds eight bars on each staff, so number runs from 0 to
    // 7.
    CScBar* Bar(int number, int staff = 0) { return score.GetStaffAt(staff)->GetBarAt(number); }

    void Select(const QVector<CScObject*>& objects)
    {
        CMPtrArray array;
        for (CScObject* object : objects)
            array.Add(object);
        score.GetSelect()->SelectObjects(1, &array, false);
    }

    // Value type 4 is an eighth and lasts 240 ticks, which is why the beaming test sets its notes
    // 240 apart.
    static CScStem* AddEighth(CScBar* bar, int time)
    {
        CScStem* chord = AddChord(bar, time);
        chord->SetNoteDuration(4, 0);
        return chord;
    }

    CScScore score;
};

TEST_F(SelectionCommandsTest, NotePropertiesGoOutOneCommandEachInTheRecordsOrder)
{
    auto* rest = new RecordingRest(Bar(0));
    rest->SetNoteDuration(3, 0);
    rest->SetVoice(1);
    Bar(0)->AddSubObject(rest);
    Select({rest});

    struct Case
    {
        const char* name;
        ScNotePropertiesRecord record;
        QVector<int> codes;
    };
    ScNotePropertiesRecord restOnly;
    restOnly.hasRestType = 1;
    restOnly.restType = 2;
    // The tail flag is set before the head flag, yet NtHT is expected before StTH. The order of
    // sending therefore comes from the command and not from the order in which a caller fills the
    // record.
    ScNotePropertiesRecord headAndTail;
    headAndTail.hasTailVisible = 1;
    headAndTail.hasHeadType = 1;
    headAndTail.headType = 3;
    const QVector<Case> cases = {
        {"the rest type alone", restOnly, {MakeActionCode("RstT")}},
        {"head type and tail", headAndTail, {MakeActionCode("NtHT"), MakeActionCode("StTH")}},
        {"nothing given", ScNotePropertiesRecord(), {}},
    };
    // Each case is copied because ApplyNoteProperties takes a pointer to a record it may write to,
    // while the table is const.
    for (Case test : cases) {
        rest->codes.clear();
        score.ApplyNoteProperties(&test.record);
        EXPECT_EQ(rest->codes, test.codes) << test.name;
    }
    // The 2 was set by the first case. That it is still there shows that the later records, which
    // do not give a rest type, left it alone.
    EXPECT_EQ(rest->GetRestType(), 2);
    rest->codes.clear();
    score.ApplyNoteProperties(nullptr);
    EXPECT_TRUE(rest->codes.isEmpty());
}

TEST_F(SelectionCommandsTest, TheSplitAndSlurCommandsUndoWhatIsThereElseApplyIt)
{
    CScStem* a = AddChord(Bar(0), 0, {4, 4}); // two heads on one step: one of them can stand aside
    CScStem* b = AddChord(Bar(0), 480);
    CScNoteHead* head = a->GetNoteHead(1);
    Select({head});
    score.ToggleNoteSplit();
    EXPECT_TRUE(head->IsStretch());
    Select({head});
    score.ToggleNoteSplit();
    EXPECT_FALSE(head->IsStretch());

    Select({a, b});
    score.ToggleSlurs();
    // This has to be an ASSERT: the next line reads slur 0, which exists only if the count is 1.
    ASSERT_EQ(a->GetSlurCount(), 1);
    EXPECT_EQ(a->GetSlur(0)->GetEndStem(), b);
    Select({a, b});
    score.ToggleSlurs();
    EXPECT_EQ(a->GetSlurCount(), 0);
}

TEST_F(SelectionCommandsTest, MovingNotesToAnotherStaffEmptiesARangeSelectionButKeepsAnObjectSelection)
{
    CScStem* chord = AddChord(Bar(1), 0);
    Select({chord});
    score.MoveNotesToOtherStaff(2);
    EXPECT_TRUE(score.GetSelect()->IsAnySelected());

    // The object selection has just been shown to survive the move, so it must be cleared here.
    // Otherwise the last check would not be about the range alone.
    score.GetSelect()->ClearSelection(false);
    score.GetSelect()->AddRangeItem(score.GetStaffAt(0), 1, 1, 1);
    score.MoveNotesToOtherStaff(2);
    EXPECT_FALSE(score.GetSelect()->IsAnySelected());
}

TEST_F(SelectionCommandsTest, ADurationRecordChangesTheValueAndTheScaleOnlyWhereItSaysSo)
{
    CScStem* chord = AddChord(Bar(2), 0);
    Select({chord});
    // The record carries a scale of 80 from the start, but changeScale is not set for the first
    // call, so the ratio has to stay at 100. The second call turns the two flags round and reuses
    // the same record.
    ScDurationRecord record;
    record.changeValue = 1;
    record.value.type = 2; // a half
    record.scale = 80;
    score.ChangeNoteDurations(&record);
    EXPECT_EQ(chord->GetNoteType(), 2);
    EXPECT_EQ(record.value.changed, 1) << "the receiver tells that a note changed";
    EXPECT_EQ(chord->GetNoteHead(0)->GetRealDurRatio(), 100) << "the scale was not asked for";

    record.changeValue = 0;
    record.changeScale = 1;
    score.ChangeNoteDurations(&record);
    EXPECT_EQ(chord->GetNoteHead(0)->GetRealDurRatio(), 80);
}

TEST_F(SelectionCommandsTest, BeamingJoinsTheSelectionWithItsRestsAndKeepsTheRestBeamSetting)
{
    CScStem* a = AddEighth(Bar(3), 0);
    CScRest* rest = AddRest(Bar(3), 240, 4);
    CScStem* c = AddEighth(Bar(3), 480);
    CScStem* d = AddEighth(Bar(3), 720);
    // The setting is off before the command, yet the rest has to end up in the beam. The check
    // after the command makes sure that it is off again.
    score.GetGraceDefInfo()->SetRestBeamConnect(false);
    Select({a, rest, c});
    score.BeamSelection();
    EXPECT_FALSE(score.GetGraceDefInfo()->IsRestBeamConnect()) << "the setting comes back";
    CScBeam* beam = a->GetBeam();
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(c->GetBeam(), beam);
    EXPECT_EQ(rest->GetBeam(), beam) << "the rest between the chords is beamed";
    EXPECT_EQ(d->GetBeam(), nullptr);

    // The same selection again is one beam already: nothing changes.
    Select({a, rest, c});
    score.BeamSelection();
    EXPECT_EQ(a->GetBeam(), beam);
    EXPECT_EQ(c->GetBeam(), beam);

    // With the fourth chord added the selection is beamed anew.
    Select({a, rest, c, d});
    score.BeamSelection();
    // Two missing beams would compare equal in the next line, so the fourth chord must first be
    // shown to have one.
    ASSERT_NE(d->GetBeam(), nullptr);
    EXPECT_EQ(d->GetBeam(), a->GetBeam());
}

TEST_F(SelectionCommandsTest, AHighlightOverARangeSelectionFollowsEachRangeAndNeedsATemplate)
{
    CScHighlightMsg templ;
    EXPECT_FALSE(score.CreateMultiBarMsgForSelection(nullptr, true));
    score.GetSelect()->AddRangeItem(score.GetStaffAt(0), 3, 6, 1);
    score.GetSelect()->AddRangeItem(score.GetStaffAt(1), 3, 6, 2);
    EXPECT_TRUE(score.CreateMultiBarMsgForSelection(&templ, true));
    for (int staff = 0; staff < 2; ++staff) {
        // The cast gives null both when the bar has no highlight and when the object found is of
        // another class, so one check covers the two.
        auto* highlight = qobject_cast<CScHighlightMsg*>(Bar(3, staff)->FindSubObject(ScKind::kHighlight));
        ASSERT_NE(highlight, nullptr) << "staff " << staff;
        // The count is the number of bar steps from the first bar to the last: 6 - 3 = 3, although
        // the range holds four bars.
        EXPECT_EQ(highlight->GetInterBarNum(), 3);
    }
}

} // namespace
