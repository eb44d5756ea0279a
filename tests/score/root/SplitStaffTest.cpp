// Splitting a staff over two staves of its part, by pitch and by voice.
#include "ScoreWalksFixture.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPartScore.h"
#include "score/root/SplitStaffRecord.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/texts/CScTextMsg.h"

#include <QVector>

namespace {

// Each test starts from one part holding one staff of two bars. A split puts the new staff
// directly below its source, so the tests read what stayed at staff index 0 and what moved at
// index 1.
class SplitStaffTest : public ScoreWalksTest
{
protected:
    void SetUp() override
    {
        ScoreWalksTest::SetUp();
        kit::BuildParts(&score, {1}, 2);
        for (int b = 0; b < 2; ++b)
            Staff(0)->GetBarAt(b)->SetClefType(1);
    }

    CScStaff* Staff(int index) { return score.GetStaffAt(index); }
    CScBar* Bar(int staff, int number) { return Staff(staff)->GetBarAt(number); }

    // The step whose head sounds the MIDI key (no accidental).
    static int StepOfKey(int key)
    {
        // Searches for the inverse of CalcMIDIKeyOf by trying the steps 0 to 127 and taking the
        // first that matches. A key that needs an accidental matches none: ADD_FAILURE then marks
        // the test failed without stopping it, and step 0 is returned so that the caller can go
        // on.
        for (int step = 0; step < 128; ++step) {
            if (CScNoteHead::CalcMIDIKeyOf(static_cast<short>(step), 0) == key)
                return step;
        }
        ADD_FAILURE() << "no step for key " << key;
        return 0;
    }
    static CScStem* AddKeys(CScBar* bar, int time, const QVector<int>& keys, unsigned char voice = 1)
    {
        QVector<int> steps;
        for (int key : keys)
            steps.append(StepOfKey(key));
        return AddChord(bar, time, steps, voice);
    }
    // The chords of a bar as their keys, lowest first, in time order.
    static QVector<QVector<int>> Keys(CScBar* bar)
    {
        QVector<QVector<int>> chords;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* chord = qobject_cast<CScStem*>(sub);
            // A deleted chord can still hang in the bar's list with its flag set, so the flag has
            // to be tested as well as the type. Without it, chords taken away by a split would
            // still be counted as kept.
            if (!chord || chord->IsDeleted())
                continue;
            QVector<int> keys;
            for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead())
                keys.append(head->GetMIDIKey());
            // Sorting makes the result independent of the order in which the chord links its
            // heads, so the expected lists can be written lowest key first.
            std::sort(keys.begin(), keys.end());
            chords.append(keys);
        }
        return chords;
    }
    // Counts the living objects of one type. Voice 0 stands for all voices here; any other value
    // must equal the object's own voice.
    template <class T> static int CountOf(CScBar* bar, unsigned char voice = 0)
    {
        int count = 0;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (qobject_cast<T*>(sub) && !sub->IsDeleted() && (voice == 0 || sub->GetVoice() == voice))
                ++count;
        }
        return count;
    }

    CScScore score;
};

// One chord and its expected halves when split at key 60. Each half is a list of chords, so an
// empty list means that the bar holds no chord at all, not a chord without heads.
struct PitchSplitCase
{
    QVector<int> chord;
    QVector<QVector<int>> above; // what the source staff keeps
    QVector<QVector<int>> below; // what the new staff gets
};

TEST_F(SplitStaffTest, SplittingByPitchKeepsTheHeadsAboveTheKeyAndMovesTheOthersToTheNewStaffBelow)
{
    // The split key itself belongs to the lower half: of 60, 64, 67 the source keeps 64 and 67.
    // The last two rows are the edges where one side ends up without a chord; the new staff is
    // still added when nothing moves to it.
    const QVector<PitchSplitCase> cases = {
        {{60, 64, 67}, {{64, 67}}, {{60}}},
        {{55, 64}, {{64}}, {{55}}},
        {{60}, {}, {{60}}},
        {{62, 65}, {{62, 65}}, {}},
    };
    for (const PitchSplitCase& test : cases) {
        // The split adds a staff, so each case needs a score of its own; on a shared one the staff
        // count of 2 would hold for the first case alone.
        CScScore fresh;
        kit::BuildParts(&fresh, {1}, 1);
        CScStaff* source = fresh.GetStaffAt(0);
        source->GetBarAt(0)->SetClefType(1);
        AddKeys(source->GetBarAt(0), 0, test.chord);
        // The arguments used throughout are the staff, the split key, the voice mask and two
        // switches. With a mask of 0 the key decides; the last switch leaves the source untouched
        // when it is true.
        fresh.SplitStaff(source, 60, 0, false, false);
        ASSERT_EQ(fresh.GetStaffCount(), 2);
        EXPECT_EQ(fresh.GetStaffAt(0), source) << "the source stays on top";
        EXPECT_EQ(fresh.GetStaffAt(1)->GetPart(), source->GetPart()) << "the new staff is of the same part";
        EXPECT_EQ(Keys(source->GetBarAt(0)), test.above)
            << test.chord.size() << " heads from " << test.chord[0];
        EXPECT_EQ(Keys(fresh.GetStaffAt(1)->GetBarAt(0)), test.below) << test.chord[0];
    }
}

TEST_F(SplitStaffTest, EveryBarIsSplitAndTheNewStaffTakesTheSourcesClefAndType)
{
    AddKeys(Bar(0, 0), 0, {48, 72});
    AddKeys(Bar(0, 1), 480, {50, 76});
    score.SplitStaff(Staff(0), 60, 0, false, false);
    ASSERT_EQ(score.GetStaffCount(), 2);
    EXPECT_EQ(Keys(Bar(0, 0)), (QVector<QVector<int>>{{72}}));
    EXPECT_EQ(Keys(Bar(0, 1)), (QVector<QVector<int>>{{76}}));
    EXPECT_EQ(Keys(Bar(1, 0)), (QVector<QVector<int>>{{48}}));
    EXPECT_EQ(Keys(Bar(1, 1)), (QVector<QVector<int>>{{50}}));
    // VoiceLine writes n for a chord and r for a rest, then the start time and the note type. Type
    // 3 is a quarter of 480 and type 2 a half of 960, so the moved chord at 480 has a quarter rest
    // before it and a half rest from 960 to the bar's end at 1920.
    EXPECT_EQ(VoiceLine(Bar(1, 1), 1), "r0/3 n480/3 r960/2") << "times are kept";
    EXPECT_EQ(Bar(1, 0)->GetClefType(), 1);
    EXPECT_EQ(Bar(1, 1)->GetClefType(), 1);
    EXPECT_EQ(Staff(1)->GetStaffType(), Staff(0)->GetStaffType());
}

TEST_F(SplitStaffTest, TheNewStaffTakesTheSourcesTypeAndStillItsBassClef)
{
    // A staff type other than the new staff's own, with no clef of its own: the change of type must not
    // put the treble clef of a new score over the source's bass clef.
    Staff(0)->SetStaffType(CScStaff::kTypeNormal2, false);
    for (int b = 0; b < 2; ++b)
        Bar(0, b)->SetClefType(2);
    AddKeys(Bar(0, 0), 0, {40, 64});
    score.SplitStaff(Staff(0), 60, 0, false, false);
    ASSERT_EQ(score.GetStaffCount(), 2);
    // Both bars are checked, because a clef put right in the first bar alone would leave the
    // second one reading its notes in the wrong clef.
    EXPECT_EQ(Bar(1, 0)->GetClefType(), 2);
    EXPECT_EQ(Bar(1, 1)->GetClefType(), 2);
    EXPECT_EQ(Staff(1)->GetStaffType(), CScStaff::kTypeNormal2);
    EXPECT_EQ(Keys(Bar(1, 0)), (QVector<QVector<int>>{{40}}));
}

TEST_F(SplitStaffTest, KeptChordsOfBothStavesGetAFreshStemDirection)
{
    // A wide chord stems up for its low head; split, the high head alone stems down and the low one up.
    CScStem* chord = AddKeys(Bar(0, 0), 0, {48, 84});
    // The direction is computed before the split so that the chord carries a settled one, up, into
    // it. If the split merely kept that value, the upper half would still report 1 where 2 is
    // expected.
    chord->UpdateStemDirection(1, true);
    score.SplitStaff(Staff(0), 60, 0, false, false);
    auto* above = qobject_cast<CScStem*>(Bar(0, 0)->GetFirstNote());
    auto* below = qobject_cast<CScStem*>(Bar(1, 0)->GetFirstNote());
    // The casts give null for a missing or different object, so this has to stop the test before
    // either pointer is read.
    ASSERT_TRUE(above && below);
    EXPECT_EQ(above->GetAutoStemType(), 2) << "a C6 alone stems down";
    EXPECT_EQ(below->GetAutoStemType(), 1) << "a C3 alone stems up";
}

TEST_F(SplitStaffTest, SplittingByVoiceMovesTheChordsOfTheMaskedVoicesAndKeepsTheOthers)
{
    // Voice 1 above, voice 2 below with a rest; the user works in voice 1, which must not narrow the copy.
    AddKeys(Bar(0, 0), 0, {72}, 1);
    AddKeys(Bar(0, 0), 960, {74}, 1);
    AddKeys(Bar(0, 0), 0, {55}, 2);
    AddRest(Bar(0, 0), 480, 3, 2);
    AddRest(Bar(0, 0), 480, 3, 1);
    score.GetHeadVoice()->SetCurrentVoice(1);
    // The mask 0x2 has its second bit set and picks voice 2. The key 0 plays no part once a mask
    // is given: by pitch, all three chords lie above it and would have stayed.
    score.SplitStaff(Staff(0), 0, 0x2, false, false);
    EXPECT_EQ(score.GetHeadVoice()->GetCurrentVoice(), 1) << "the user's voice comes back";
    EXPECT_EQ(Keys(Bar(0, 0)), (QVector<QVector<int>>{{72}, {74}}));
    EXPECT_EQ(CountOf<CScStem>(Bar(0, 0), 2), 0);
    EXPECT_EQ(Keys(Bar(1, 0)), (QVector<QVector<int>>{{55}}));
    EXPECT_EQ(CountOf<CScStem>(Bar(1, 0), 2), 1) << "the moved chord keeps its voice";
    EXPECT_EQ(CountOf<CScRest>(Bar(1, 0), 1), 0) << "voice 1 rests go from the new staff";
    // The rest at 480 was written by the test and moved along; the half rest at 960 is new and
    // fills voice 2 up to 1920.
    EXPECT_EQ(VoiceLine(Bar(1, 0), 2), "n0/3 r480/3 r960/2") << "voice 2 rests go with their chords";
    // A voice that leaves the source as a whole gets no filling rests there, unlike a voice that
    // loses some of its chords.
    EXPECT_EQ(VoiceLine(Bar(0, 0), 2), "") << "voice 2 rests go from the source";
}

TEST_F(SplitStaffTest, TheTimeTheSplitTakesFromAVoiceIsFilledWithRestsOnBothStaves)
{
    AddKeys(Bar(0, 0), 0, {72});
    AddKeys(Bar(0, 0), 480, {48});
    AddKeys(Bar(0, 0), 960, {74, 50});
    AddKeys(Bar(0, 0), 1440, {76});
    score.SplitStaff(Staff(0), 60, 0, false, false);
    // The source loses the chord at 480 and gets a quarter rest in its place. The chord at 960 is
    // divided, so both staves have a note there and neither needs a rest.
    EXPECT_EQ(VoiceLine(Bar(0, 0), 1), "n0/3 r480/3 n960/3 n1440/3");
    // The mirror image of the line above: the chords at 0 and 1440 stayed on the source, which
    // leaves two gaps to fill here.
    EXPECT_EQ(VoiceLine(Bar(1, 0), 1), "r0/3 n480/3 n960/3 r1440/3");
    EXPECT_EQ(VoiceLine(Bar(0, 1), 1), "") << "a bar the split left alone stays empty";
}

TEST_F(SplitStaffTest, CopyAndSeparateLeavesTheSourceAsItWas)
{
    AddKeys(Bar(0, 0), 0, {60, 64, 67});
    score.SplitStaff(Staff(0), 60, 0, false, true);
    // Key 60 now sounds on both staves, since the lower half was copied and the source kept its
    // whole chord.
    EXPECT_EQ(Keys(Bar(0, 0)), (QVector<QVector<int>>{{60, 64, 67}}));
    EXPECT_EQ(Keys(Bar(1, 0)), (QVector<QVector<int>>{{60}}));
}

TEST_F(SplitStaffTest, TextsOfTheSourceBarsDoNotAppearInTheNewStaff)
{
    AddKeys(Bar(0, 0), 0, {48});
    auto* text = new CScTextMsg(Bar(0, 0));
    text->SetTimePosition(0);
    Bar(0, 0)->AddSubObject(text);
    score.SplitStaff(Staff(0), 60, 0, false, false);
    // The text must survive on the source, so that its absence below comes from leaving it out of
    // the copy and not from removing it everywhere.
    EXPECT_EQ(CountOf<CScTextMsg>(Bar(0, 0)), 1);
    EXPECT_EQ(CountOf<CScTextMsg>(Bar(1, 0)), 0);
    EXPECT_EQ(Keys(Bar(1, 0)), (QVector<QVector<int>>{{48}}));
}

// The moved notes are read in the key they were written in: the new staff keeps the key signature of every
// bar (with all other objects of the copied bars gone, it once lost it too, and a piece in F showed its
// moved notes without their flat).
TEST_F(SplitStaffTest, TheNewStaffKeepsTheKeyOfEveryBar)
{
    // The two bars get different signatures on purpose. A split that carried the first bar's key
    // through the whole staff would pass with equal ones.
    Bar(0, 0)->SetKeySign(2, 1);
    Bar(0, 1)->SetKeySign(1, 2);
    AddKeys(Bar(0, 0), 0, {48, 72});
    score.SplitStaff(Staff(0), 60, 0, false, false);
    ASSERT_EQ(score.GetStaffCount(), 2);
    for (int b = 0; b < 2; ++b) {
        // Stops before the next lines read through the pointer. A signature may also exist and be
        // flagged as deleted, which is why that is asked separately.
        ASSERT_NE(Bar(1, b)->GetKeySign(), nullptr) << b;
        EXPECT_FALSE(Bar(1, b)->GetKeySign()->IsDeleted()) << b;
        EXPECT_EQ(Bar(1, b)->GetKeyAcciKind(), Bar(0, b)->GetKeyAcciKind()) << b;
        EXPECT_EQ(Bar(1, b)->GetKeyAcciCount(), Bar(0, b)->GetKeyAcciCount()) << b;
    }
    EXPECT_EQ(Keys(Bar(1, 0)), (QVector<QVector<int>>{{48}}));
}

TEST_F(SplitStaffTest, OneUndoStepTakesTheSplitBack)
{
    AddKeys(Bar(0, 0), 0, {60, 64, 67});
    CMString name("split");
    // Everything changed between StartProcess and EndProcess becomes one step of the history, so a
    // single Undo has to remove the staff and put the moved heads back into their chord.
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("SpNo"), &score, &name, true));
    score.SplitStaff(Staff(0), 60, 0, false, false);
    CScActionProcess::EndProcess(true, &score, nullptr, true);
    ASSERT_EQ(score.GetStaffCount(), 2);
    score.GetActionManager()->Undo();
    EXPECT_EQ(score.GetStaffCount(), 1);
    EXPECT_EQ(Keys(Bar(0, 0)), (QVector<QVector<int>>{{60, 64, 67}}));
}

TEST_F(SplitStaffTest, TheCompletionSplitsTheRecordsStaffOnlyInItsOwnScore)
{
    AddKeys(Bar(0, 0), 0, {60, 64, 67});
    CScScore other;
    kit::BuildParts(&other, {1}, 2);
    // The record names a staff of another score. Completing the action with it must change neither
    // score, so both staff counts are checked.
    ScSplitStaffRecord foreign;
    foreign.pStaff = other.GetStaffAt(0);
    foreign.nSplitKey = 60;
    score.CompleteAction(MakeActionCode("SpNo"), &foreign);
    EXPECT_EQ(score.GetStaffCount(), 1);
    EXPECT_EQ(other.GetStaffCount(), 1);

    ScSplitStaffRecord record;
    record.pStaff = Staff(0);
    record.nSplitKey = 0x100 + 60; // only the low byte is the key
    score.CompleteAction(MakeActionCode("SpNo"), &record);
    ASSERT_EQ(score.GetStaffCount(), 2);
    // The value is 0x13C, or 316, and its low byte is 0x3C, or 60. Taken whole, 316 would lie
    // above all three heads and the source would keep none of them.
    EXPECT_EQ(Keys(Bar(0, 0)), (QVector<QVector<int>>{{64, 67}}));
    EXPECT_EQ(Keys(Bar(1, 0)), (QVector<QVector<int>>{{60}}));
}

TEST_F(SplitStaffTest, AStaffOutsideAPartChangesNothing)
{
    // This staff belongs to no part, so there is nowhere to put a second staff beside it. Null
    // must be accepted in the same way, with the staff count left at 1.
    CScStaff loose(nullptr);
    score.SplitStaff(&loose, 60, 0, false, false);
    score.SplitStaff(nullptr, 60, 0, false, false);
    EXPECT_EQ(score.GetStaffCount(), 1);
}

} // namespace

namespace {

TEST_F(SplitStaffTest, TheSplitOfTheDialogsUndoStepReachesThePartScoreOfThatPart)
{
    std::unique_ptr<CScScore> main = kit::MakeNewScore({"Piano", "Flute"}, 2);
    CScBar* bar = main->GetStaffAt(0)->GetBarAt(0);
    AddKeys(bar, 0, {48, 72});
    // Both part scores are made before the split, so they have to follow it as a change to the
    // main score and cannot simply be built from the result.
    CScScore* piano = main->CreatePartScore(0);
    CScScore* flute = main->CreatePartScore(1);
    ASSERT_TRUE(piano && flute);
    ScSplitStaffRecord record;
    record.pStaff = main->GetStaffAt(0);
    record.nSplitKey = 60;
    CMString name("split");
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("SpNo"), main.get(), &name, true));
    main->CompleteAction(MakeActionCode("SpNo"), &record);
    CScActionProcess::EndProcess(true, main.get(), &record, true);

    // Two staves become three, and the new one lies at index 1, between the piano's staff and the
    // flute's, not at the end of the score.
    ASSERT_EQ(main->GetStaffCount(), 3);
    EXPECT_EQ(Keys(main->GetStaffAt(1)->GetBarAt(0)), (QVector<QVector<int>>{{48}}));
    ASSERT_EQ(piano->GetStaffCount(), 2) << "the piano's part score splits its own staff";
    EXPECT_EQ(Keys(piano->GetStaffAt(0)->GetBarAt(0)), (QVector<QVector<int>>{{72}}));
    EXPECT_EQ(Keys(piano->GetStaffAt(1)->GetBarAt(0)), (QVector<QVector<int>>{{48}}));
    EXPECT_EQ(flute->GetStaffCount(), 1);

    // The one step on the main score has to cover the part score too; otherwise the piano's part
    // would keep two staves while the main score shows one for it.
    main->Undo();
    EXPECT_EQ(main->GetStaffCount(), 2);
    EXPECT_EQ(piano->GetStaffCount(), 1);
    EXPECT_EQ(Keys(main->GetStaffAt(0)->GetBarAt(0)), (QVector<QVector<int>>{{48, 72}}));
}

} // namespace
