// Tool edits over selected bars (rests taken out, tied chords combined) and the copy of the staves' playback
// channels from another score.
#include "ScoreWalksFixture.h"
#include "foundation/containers/CMPtrArray.h"
#include "score/connectors/CScTie.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "kit/score/ScoreBuilder.h"

#include <QVector>

namespace {

// The score has two parts with one staff each and three bars per staff. It is a plain member, so
// bars and chords fetched from it are valid only as long as the test object lives.
class RestToolsTest : public ScoreWalksTest
{
protected:
    void SetUp() override
    {
        ScoreWalksTest::SetUp();
        kit::BuildParts(&score, {1, 1}, 3);
        for (CScStaff* staff : kit::AllStaves(&score)) {
            for (int b = 0; b < 3; ++b)
                staff->GetBarAt(b)->SetClefType(1);
        }
    }

    CScBar* Bar(int number, int staff = 0) { return score.GetStaffAt(staff)->GetBarAt(number); }

    void SelectRange(int staff, int first, int last)
    {
        // Cleared first, so that a tool works on this range alone and not on bars chosen earlier
        // in the same test.
        score.GetSelect()->ClearSelection(false);
        score.GetSelect()->AddRangeItem(score.GetStaffAt(staff), first, last, staff + 1);
    }

    // (time, ticks, is rest) of every chord and rest of a voice, in time order.
    struct Note
    {
        int time;
        int ticks;
        bool rest;
        // Comparing two QVector<Note> needs this operator; the PrintTo below lets a failed
        // comparison show times and lengths instead of raw bytes.
        bool operator==(const Note& o) const { return time == o.time && ticks == o.ticks && rest == o.rest; }
        friend void PrintTo(const Note& n, std::ostream* os)
        {
            *os << "(" << n.time << ", " << n.ticks << (n.rest ? ", rest)" : ")");
        }
    };
    static QVector<Note> NotesOf(CScBar* bar, unsigned char voice)
    {
        QVector<Note> notes;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* note = qobject_cast<CScBaseNote*>(sub);
            // The length includes the dots: a dotted quarter gives 720, not 480.
            if (note && !note->IsDeleted() && note->GetVoice() == voice)
                notes.append({note->GetTimePosition(), note->GetDuration(true), note->IsKindOf(ScKind::kRest)});
        }
        // The chain need not be in time order, but the expected lists and the check for gaps are.
        std::sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) { return a.time < b.time; });
        return notes;
    }

    // In these tests code 2 is a half of 960 ticks, 3 a quarter of 480, 4 an eighth of 240 and 5 a
    // sixteenth of 120.
    static CScStem* AddNote(CScBar* bar, int time, unsigned char code, unsigned char dots = 0,
                            unsigned char voice = 1, const QVector<int>& steps = {4})
    {
        CScStem* chord = AddChord(bar, time, steps, voice);
        chord->SetNoteDuration(code, dots);
        return chord;
    }

    void Tie(CScStem* a, CScStem* b)
    {
        CMPtrArray array;
        array.Add(a);
        array.Add(b);
        score.GetSelect()->SelectObjects(1, &array, false);
        score.ToggleTies();
        // A selection left standing would confine the next tool call to these two chords.
        score.GetSelect()->ClearSelection(false);
    }

    CScScore score;
};

TEST_F(RestToolsTest, RemovingRestsLetsTheChordsCloseTheGapsToTheBarsFilledEnd)
{
    CScBar* bar = Bar(0);
    AddRest(bar, 0);
    AddChord(bar, 480);
    AddRest(bar, 960);
    AddChord(bar, 1440);
    // This rest lies outside the selected range and serves as the control for it.
    AddRest(Bar(1), 0);
    SelectRange(0, 0, 0);
    // The chord at 480 moves to 0 over the rest before it and takes in the rest at 960, which
    // makes 1440 ticks.
    score.RemoveRestsInSelection();
    // The first chord starts the bar and lasts up to the second, which lasts to the end of the last rest.
    EXPECT_EQ(NotesOf(bar, 1), (QVector<Note>{{0, 1440, false}, {1440, 480, false}}));
    EXPECT_FALSE(score.GetSelect()->IsAnySelected()) << "the selection is cleared first";
    EXPECT_EQ(NotesOf(Bar(1), 1), (QVector<Note>{{0, 480, true}})) << "an unselected bar keeps its rests";
}

TEST_F(RestToolsTest, ATrailingRestGivesItsTimeToTheLastChordAndAnOddLengthBecomesTiedPieces)
{
    CScBar* bar = Bar(0);
    CScStem* chord = AddChord(bar, 0);
    AddRest(bar, 480, 4); // an eighth
    AddChord(bar, 720, {4}); // the second chord starts on the off-beat
    AddRest(bar, 1200, 3);
    SelectRange(0, 0, 0);
    // The first chord gets 480 + 240 = 720 ticks. The second runs from 720 to 1680, where the last
    // rest ended, so it has 480 + 480 = 960 ticks to fill.
    score.RemoveRestsInSelection();
    const QVector<Note> notes = NotesOf(bar, 1);
    ASSERT_FALSE(notes.isEmpty());
    EXPECT_EQ(notes.first(), (Note{0, 720, false})) << "quarter and eighth make a dotted quarter";
    EXPECT_EQ(chord->GetDotCount(), 1);
    int end = 0;
    // How many pieces the second chord is split into is left open. The loop only asks that each
    // begins where the one before ended and that none is a rest.
    for (const Note& note : notes) {
        EXPECT_FALSE(note.rest);
        EXPECT_EQ(note.time, end) << "no gap is left";
        end = note.time + note.ticks;
    }
    EXPECT_EQ(end, 1680) << "the last chord reaches where the last rest ended";
}

TEST_F(RestToolsTest, OnlyTheCurrentVoiceLosesItsRestsAndNothingSelectedChangesNothing)
{
    CScBar* bar = Bar(0);
    AddChord(bar, 0, {4}, 1);
    AddRest(bar, 480, 3, 1);
    AddChord(bar, 0, {0}, 2);
    AddRest(bar, 480, 3, 2);
    score.GetSelect()->ClearSelection(false);
    // With nothing selected the rest removal does nothing, unlike the combining of tied notes,
    // which then takes the whole score.
    score.RemoveRestsInSelection();
    EXPECT_EQ(NotesOf(bar, 1), (QVector<Note>{{0, 480, false}, {480, 480, true}}));

    // The selected bar holds rests of both voices; the current voice decides which of them go.
    score.GetHeadVoice()->SetCurrentVoice(2);
    SelectRange(0, 0, 0);
    score.RemoveRestsInSelection();
    EXPECT_EQ(NotesOf(bar, 1), (QVector<Note>{{0, 480, false}, {480, 480, true}}));
    // The voice 2 chord takes in the rest behind it, 480 + 480 = 960, while the same rest in voice
    // 1 stays.
    EXPECT_EQ(NotesOf(bar, 2), (QVector<Note>{{0, 960, false}}));
}

TEST_F(RestToolsTest, TiedChordsBecomeOneChordWhenTheirSumIsOneNoteValue)
{
    struct Case
    {
        const char* name;
        QVector<QPair<int, int>> values; // (type, dots) of tied chords in a row
        QVector<Note> after;
    };
    // A merge needs a sum that one note value can show: 480 + 240 = 720 is a dotted quarter, but
    // 480 + 120 = 600 is none. In a chain the merge goes as far as it can: 960 + 480 = 1440 is a
    // dotted half, and the sixteenth behind it stays on its own.
    const QVector<Case> cases = {
        {"two quarters", {{3, 0}, {3, 0}}, {{0, 960, false}}},
        {"a quarter and an eighth", {{3, 0}, {4, 0}}, {{0, 720, false}}},
        {"three quarters in a chain", {{3, 0}, {3, 0}, {3, 0}}, {{0, 1440, false}}},
        {"a quarter and a sixteenth", {{3, 0}, {5, 0}}, {{0, 480, false}, {480, 120, false}}},
        {"half, quarter, quarter", {{2, 0}, {3, 0}, {3, 0}}, {{0, 1920, false}}},
        {"half, quarter, sixteenth", {{2, 0}, {3, 0}, {5, 0}}, {{0, 1440, false}, {1440, 120, false}}},
    };
    for (const Case& test : cases) {
        // A new score for each case, since the combining below works on everything in it.
        CScScore fresh;
        kit::BuildParts(&fresh, {1}, 1);
        CScBar* bar = fresh.GetStaffAt(0)->GetBarAt(0);
        bar->SetClefType(1);
        QVector<CScStem*> chords;
        int time = 0;
        for (const auto& value : test.values) {
            chords.append(AddNote(bar, time, static_cast<unsigned char>(value.first),
                                  static_cast<unsigned char>(value.second)));
            time += chords.last()->GetDuration(true);
        }
        // Each chord is tied to the next one, so three chords get two ties.
        for (int i = 0; i + 1 < chords.size(); ++i) {
            CMPtrArray array;
            array.Add(chords[i]);
            array.Add(chords[i + 1]);
            fresh.GetSelect()->SelectObjects(1, &array, false);
            fresh.ToggleTies();
        }
        // Needed for the whole score to be taken; otherwise only the pair tied last would be
        // selected.
        fresh.GetSelect()->ClearSelection(false);
        fresh.CombineTiedNotesInSelection(); // nothing selected: the whole score
        EXPECT_EQ(NotesOf(bar, 1), test.after) << test.name;
        if (test.after.size() == 1) {
            // The first chord is the one that survives a merge, so its pointer can still be used
            // here. The chords merged into it are not touched again.
            EXPECT_EQ(chords[0]->GetNoteHead(0)->GetTieCount(), 0) << test.name << ": no tie is left";
        }
    }
}

TEST_F(RestToolsTest, AChordWithAnUntiedHeadIsNotCombinedAndAMergedChordKeepsItsOnwardTie)
{
    CScBar* bar = Bar(0);
    CScStem* a = AddNote(bar, 0, 3, 0, 1, {4, 6});
    CScStem* b = AddNote(bar, 480, 3, 0, 1, {4, 6});
    // Only the lower heads are tied: the chords stay apart.
    CMPtrArray heads;
    // The heads are selected, not the chords, so that the tie reaches the lower pair alone.
    heads.Add(a->GetNoteHead(0));
    heads.Add(b->GetNoteHead(0));
    score.GetSelect()->SelectObjects(1, &heads, false);
    score.ToggleTies();
    ASSERT_EQ(a->GetNoteHead(0)->GetTieCount(), 1);
    ASSERT_EQ(a->GetNoteHead(1)->GetTieCount(), 0);
    SelectRange(0, 0, 0);
    score.CombineTiedNotesInSelection();
    // By length the two quarters could become a half, 480 + 480 = 960. The untied upper heads
    // alone keep them apart, as a merge would swallow a note that is struck again.
    EXPECT_EQ(NotesOf(bar, 1).size(), 2);

    // Across the bar line: the two quarters merge and the merged chord ties on into the next bar.
    CScBar* next = Bar(1, 1);
    CScStem* c = AddNote(Bar(0, 1), 960, 3);
    CScStem* d = AddNote(Bar(0, 1), 1440, 3);
    CScStem* e = AddNote(next, 0, 3);
    Tie(c, d);
    Tie(d, e);
    // Only the first bar of the second staff is selected, so the chord behind the bar line is no
    // candidate for the merge.
    SelectRange(1, 0, 0);
    score.CombineTiedNotesInSelection();
    EXPECT_EQ(NotesOf(Bar(0, 1), 1), (QVector<Note>{{960, 960, false}}));
    ASSERT_EQ(c->GetNoteHead(0)->GetTieCount(), 1);
    // The second quarter's tie into the next bar passes to the merged chord, whose end at 960 +
    // 960 = 1920 is the bar line.
    EXPECT_EQ(c->GetNoteHead(0)->GetTie(0)->GetEndNoteHead(), e->GetNoteHead(0));
    EXPECT_EQ(e->GetNoteHead(0)->GetTieCount(), 1);
}

TEST_F(RestToolsTest, ChannelsComeFromTheStaffAtTheSamePlaceAndReachEveryStaffOnThatChannel)
{
    CScScore target;
    kit::BuildParts(&target, {1, 1, 1}, 1);
    QVector<CScStaff*> staves = kit::AllStaves(&target);
    // Three different channels at the start, none shared, so that any spreading of values comes
    // from the copy.
    staves[0]->SetStaffChannelNo(4, false);
    staves[1]->SetStaffChannelNo(7, false);
    staves[2]->SetStaffChannelNo(5, false);
    staves[2]->SetPan(-3);

    // The source has two staves: the target's third has no counterpart.
    CScScore source;
    kit::BuildParts(&source, {1, 1}, 1);
    QVector<CScStaff*> from = kit::AllStaves(&source);
    // The program belongs to the part, the other values to the staff, so the copy has to reach
    // both.
    from[0]->GetPart()->SetProgramNo(40);
    from[0]->SetStaffChannelNo(7, false);
    from[0]->SetPan(12);
    from[0]->SetVolume(90);
    from[0]->SetChannelByte2(3);
    from[0]->SetChannelByte3(9);
    from[1]->GetPart()->SetProgramNo(41);
    from[1]->SetStaffChannelNo(2, false);
    from[1]->SetPan(-20);
    from[1]->SetVolume(60);

    // Staves are found by the ids along their path, as in a part score made from the source.
    for (CScScore* each : {&target, &source}) {
        // Ids start at 1 in both scores, so the first two parts match by id. The target's third
        // part has id 3, which the source lacks.
        for (int p = 0; p < each->GetPartList()->GetPartCount(); ++p)
            each->GetPartList()->GetPartAt(p)->SetObjectID(static_cast<short>(p + 1));
    }
    // Channel 7 passes from the second staff to the first during this copy, so the staves share it
    // until the second one gets channel 2.
    target.CopyStaffChannelsFrom(&source);
    EXPECT_EQ(staves[0]->GetStaffChannelNo(), 7);
    EXPECT_EQ(staves[0]->GetPart()->GetProgramNo(), 40);
    EXPECT_EQ(staves[0]->GetVolume(), 90);
    EXPECT_EQ(staves[0]->GetChannelByte2(), 3);
    EXPECT_EQ(staves[0]->GetChannelByte3(), 9);
    EXPECT_EQ(staves[1]->GetStaffChannelNo(), 2);
    EXPECT_EQ(staves[1]->GetPan(), -20);
    EXPECT_EQ(staves[1]->GetPart()->GetProgramNo(), 41);
    EXPECT_EQ(staves[2]->GetPan(), -3) << "a staff without counterpart keeps its values";
    EXPECT_EQ(staves[2]->GetStaffChannelNo(), 5);

    // Staff 1 played on channel 7 when staff 0 came onto it and took staff 0's values for a moment; once it
    // moved to channel 2 its own values replaced them without reaching back to staff 0.
    staves[1]->SetStaffChannelNo(7, false);
    // The second staff was just put back on channel 7 beside the first, so a pan set through the
    // first must reach it. The third staff, on channel 5, keeps its -3.
    staves[0]->SetPanOnChannel(30);
    EXPECT_EQ(staves[1]->GetPan(), 30) << "a staff on the same channel shares the value";
    EXPECT_EQ(staves[2]->GetPan(), -3);
}

} // namespace
