#include "NotesFixture.h"

#include "score/connectors/CScBeam.h"
#include "score/connectors/CScTremolo.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPart.h"

namespace {

// The beam and unbeam commands on chords joined by a two-chord tremolo, whose "beamed" form runs the strokes
// from stem end to stem end.
class NoteBeamCommandsTest : public NotesTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        NotesTest::SetUp();
        ApplicationMode::Set(GetParam());
    }
    // Two chords of the type in the bar joined by a tremolo with one stroke, in short-stroke mode
    // (strokes apart from the stems) to begin with.
    CScTremolo* Pair(unsigned char type, int bar = 0)
    {
        const int ticks = score.GetNoteTicks(type, 0);
        first = AddChord(Bar(bar), 0, type, {30});
        second = AddChord(Bar(bar), ticks, type, {30});
        auto* tremolo = qobject_cast<CScTremolo*>(first->GetPart()->CreateMultiNodeObject(ScKind::kTremolo));
        tremolo->AttachToStems(first, second, 1);
        tremolo->SetDrawStemTail(true);
        tremolo->SetLongLineofQuarter(false);
        return tremolo;
    }
    static void Select(CScBaseNote* note, bool on) { note->SetFlag(CScObject::kFlagSelected, on, false); }
    // Sends "UMBe" and answers the record's report.
    static int Unbeam(CScBaseNote* note)
    {
        unsigned char record[4] = {0, 0, 0, 0};
        note->SetAttribute(MakeActionCode("UMBe"), 0, record);
        return record[0];
    }

    CScStem* first = nullptr;
    CScStem* second = nullptr;
};

TEST_P(NoteBeamCommandsTest, BeamingASixteenthTremoloSwitchesItsStrokesToTheStemsAndNothingElse)
{
    CScTremolo* tremolo = Pair(5);
    ASSERT_FALSE(tremolo->IsStemEndMode());
    Select(first, true);
    Select(second, true);
    first->SetBeamBreakMark(true);
    first->SetAttribute(MakeActionCode("MBea"), 0, nullptr);
    EXPECT_TRUE(tremolo->IsStemEndMode());
    EXPECT_FALSE(first->IsBeamBreakMark());
    // The selected neighbour is not beamed to it and no beam mark or stem mark is set.
    EXPECT_EQ(first->GetBeam(), nullptr);
    EXPECT_EQ(second->GetBeam(), nullptr);
    EXPECT_FALSE(first->IsBeamGroupMark());
    EXPECT_FALSE(first->IsIndependentStemDir());
}

TEST_P(NoteBeamCommandsTest, BeamingAnEighthTremoloBeamsAsUsual)
{
    // Eighths have no stem-end form: the command takes its ordinary course.
    CScTremolo* tremolo = Pair(4);
    Select(first, true);
    first->SetAttribute(MakeActionCode("MBea"), 0, nullptr);
    EXPECT_FALSE(tremolo->IsStemEndMode());
    EXPECT_TRUE(first->IsBeamGroupMark());
    EXPECT_TRUE(first->IsIndependentStemDir());
}

// The command reaches both chords of a selected pair; the tremolo switches once and the report says so once.
TEST_P(NoteBeamCommandsTest, UnbeamingSwitchesTheTremoloThroughOneChordOnly)
{
    struct Row
    {
        const char* name;
        bool firstSelected;
        bool askFirst;
        int report;
        bool stemEndAfter;
    };
    const Row rows[] = {
        {"first chord, selected", true, true, 1, false},
        {"first chord, not selected", false, true, 1, false},
        {"second chord, first selected", true, false, 0, true},
        {"second chord, first not selected", false, false, 1, false},
    };
    int bar = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CScTremolo* tremolo = Pair(5, bar++);
        tremolo->SetStemEndMode(true);
        ASSERT_TRUE(tremolo->IsStemEndMode());
        Select(first, row.firstSelected);
        Select(second, true);
        EXPECT_EQ(Unbeam(row.askFirst ? first : second), row.report);
        EXPECT_EQ(tremolo->IsStemEndMode(), row.stemEndAfter);
    }
}

TEST_P(NoteBeamCommandsTest, UnbeamingReportsNothingWhenThereWasNothingToUndo)
{
    // Already short strokes.
    Pair(5);
    EXPECT_EQ(Unbeam(first), 0);
    EXPECT_TRUE(first->GetTremolo()->IsDrawStemTail());

    // A quarter tremolo's long line is not the chords' beam.
    CScTremolo* quarters = Pair(3, 1);
    quarters->SetLongLineofQuarter(true);
    ASSERT_TRUE(quarters->IsStemEndMode());
    EXPECT_EQ(Unbeam(first), 0);
    EXPECT_TRUE(quarters->IsStemEndMode());
}

TEST_P(NoteBeamCommandsTest, UnbeamingABeamedChordStillReportsTheBeam)
{
    CScStem* a = AddChord(Bar(0), 0, 4, {30});
    CScStem* b = AddChord(Bar(0), 240, 4, {30});
    auto* beam = qobject_cast<CScBeam*>(a->GetPart()->CreateMultiNodeObject(ScKind::kBeam));
    ASSERT_TRUE(beam->SetBeamNotes(a, b, true));
    EXPECT_EQ(Unbeam(a), 1);
    EXPECT_EQ(a->GetBeam(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Modes, NoteBeamCommandsTest,
                         ::testing::Values(ApplicationMode::kNotation, ApplicationMode::kScan));

} // namespace
