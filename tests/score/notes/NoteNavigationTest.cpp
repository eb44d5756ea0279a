/*
 * Checks how a note finds its neighbours and how voices bear on it: walks within and across bars,
 * chords shared between voices, stem direction, score order, overlap and editability. Notes are
 * set by bar, tick and voice, with 480 ticks to a quarter. Several tests rest on the voice map,
 * which gives a voice number one of four states: 0 shared automatically, 1 shared by the user, 2
 * withdrawn automatically, 3 withdrawn by the user. Stem directions read 1 for up, 2 for down and
 * 0 for undecided.
 */
#include "NotesFixture.h"

#include "score/core/CScActionManager.h"
#include "score/notes/CScRest.h"
#include "score/settings/CScScoreHeadVoice.h"

namespace {

class NoteNavigationTest : public NotesTest
{
protected:
    CScStem* Chord(int bar, int time, unsigned char voice, bool grace = false, unsigned char type = 4)
    {
        CScStem* chord = AddChord(Bar(bar), time, type, {41});
        chord->SetVoice(voice);
        chord->SetGrace(grace);
        return chord;
    }
};

TEST_F(NoteNavigationTest, ForwardWalkFollowsVoiceMapsBackwardWalkDoesNot)
{
    CScStem* first = Chord(0, 0, 1);
    CScStem* shared = Chord(0, 480, 2);
    CScStem* last = Chord(0, 960, 1);
    shared->SetVoiceMapState(1, 0);

    // The three flags are: go on across bars, keep to this note's voice, accept grace notes. The
    // chord of voice 2 is found going forward through its map entry for voice 1, but passed over
    // going back.
    EXPECT_EQ(first->GetNextNote(false, true, false), shared);
    EXPECT_EQ(last->GetPrevNote(false, true, false), first);
    // A withdrawn share (state 2) no longer makes the chord a member.
    shared->SetVoiceMapState(1, 2);
    EXPECT_EQ(first->GetNextNote(false, true, false), last);
}

TEST_F(NoteNavigationTest, WalkStopsAtTheBarWithoutAcrossAndAtTheLastBarWithIt)
{
    CScStem* a = Chord(0, 0, 1);
    CScStem* b = Chord(3, 0, 1);
    EXPECT_EQ(a->GetNextNote(false, false, false), nullptr);
    // The walk passes bars 1 and 2, where this test puts no notes, and does not stop at the first
    // bar without a match.
    EXPECT_EQ(a->GetNextNote(true, false, false), b);
    EXPECT_EQ(b->GetNextNote(true, false, false), nullptr);
    EXPECT_EQ(b->GetPrevNote(true, false, false), a);
}

TEST_F(NoteNavigationTest, GraceNotesQualifyOnlyWhenAsked)
{
    CScStem* a = Chord(0, 0, 1);
    CScStem* grace = Chord(0, 480, 1, true);
    CScStem* b = Chord(0, 960, 1);
    EXPECT_EQ(a->GetNextNote(false, true, false), b);
    EXPECT_EQ(a->GetNextNote(false, true, true), grace);
}

TEST_F(NoteNavigationTest, SameVoiceWalkFromAGraceNoteFindsTheNextGraceNoteInThisBarOrTheNext)
{
    CScStem* grace = Chord(0, 0, 1, true);
    // These two ordinary notes stand between the grace notes, and the walk has to skip both.
    Chord(0, 480, 1);
    Chord(1, 0, 1);
    CScStem* nextGrace = Chord(1, 480, 1, true);
    EXPECT_EQ(grace->GetNextSameVoiceNote(true), nextGrace);
    EXPECT_EQ(nextGrace->GetPrevSameVoiceNote(true), grace);

    // Two bars further on is too far.
    nextGrace->SetGrace(false);
    CScStem* farGrace = Chord(2, 480, 1, true);
    EXPECT_EQ(grace->GetNextSameVoiceNote(true), nullptr);
    EXPECT_EQ(farGrace->GetPrevSameVoiceNote(true), nullptr);
}

TEST_F(NoteNavigationTest, BeamableNeighboursAreEighthsOrShorter)
{
    CScStem* a = Chord(0, 0, 1, false, 4);
    CScStem* b = Chord(0, 240, 1, false, 3);
    CScStem* c = Chord(0, 720, 1, false, 5);
    // The search ends at the direct neighbour: that is a quarter, so the answer is null although a
    // shorter note follows.
    EXPECT_EQ(a->GetNextBeamableNote(), nullptr);
    // The starting note's own length does not count; a quarter still finds the shorter note after
    // it.
    EXPECT_EQ(b->GetNextBeamableNote(), c);
    EXPECT_EQ(c->GetPrevBeamableNote(), nullptr);
}

TEST_F(NoteNavigationTest, AutomaticSharingNeverOverridesTheUser)
{
    CScStem* chord = Chord(0, 0, 2);
    chord->SetIndependentStemDir(true);

    struct Case
    {
        int before; // -1: no entry
        bool byUser;
        bool share;
        int after; // -1: no entry
    };
    // An automatic change gives way to the user's states 1 and 3, while the user's change
    // overrides any state listed here. Withdrawing automatically where there is no entry adds
    // none, but the user's withdrawal is recorded as 3 even then.
    const Case cases[] = {
        {-1, false, true, 0}, {2, false, true, 0},  {1, false, true, 1},    {3, false, true, 3},
        {3, true, true, 1},   {0, false, false, 2}, {-1, false, false, -1}, {1, false, false, 1},
        {-1, true, false, 3}, {0, true, false, 3},
    };
    for (const Case& c : cases) {
        chord->ClearVoiceMap();
        if (c.before >= 0)
            chord->SetVoiceMapState(1, c.before);
        if (c.share)
            chord->ShareWithVoice(1, c.byUser);
        else
            chord->UnshareWithVoice(1, c.byUser);
        EXPECT_EQ(chord->GetVoiceMap().value(1, -1), c.after) << c.before << c.byUser << c.share;
    }
    // The user's share also clears the chord's own stem-direction mark.
    chord->SetIndependentStemDir(true);
    chord->ShareWithVoice(3, true);
    EXPECT_FALSE(chord->IsIndependentStemDir());
    EXPECT_TRUE(chord->IsSharedWithAnyVoice());
}

TEST_F(NoteNavigationTest, ClearingSharesSeparatesUserAndAutomaticEntries)
{
    CScStem* chord = Chord(0, 0, 2);
    chord->SetVoiceMap({{1, 0}, {3, 1}, {4, 2}, {5, 3}});
    chord->ClearVoiceShares(true);
    // True removes the user's entries, 1 and 3, whether shared or withdrawn; the automatic ones, 0
    // and 2, stay until the next call.
    EXPECT_EQ(chord->GetVoiceMap(), (CScBaseNote::VoiceMap{{1, 0}, {4, 2}}));
    chord->ClearAutoVoiceShares();
    EXPECT_TRUE(chord->GetVoiceMap().isEmpty());
}

TEST_F(NoteNavigationTest, ShareIsOneUndoableChangeOfTheWholeMap)
{
    CScStem* chord = Chord(0, 0, 2);
    CScActionManager* manager = score.GetActionManager();
    ASSERT_NE(manager, nullptr);
    manager->StartAction(CMString("Share"), true);
    chord->ShareWithVoice(1, true);
    chord->ShareWithVoice(3, true);
    manager->EndAction();
    ASSERT_EQ(chord->GetVoiceMap().size(), 2);
    // Both shares were made inside one action, so a single undo must take both entries away.
    manager->Undo();
    EXPECT_TRUE(chord->GetVoiceMap().isEmpty());
}

TEST_F(NoteNavigationTest, VoiceStemDirection)
{
    CScStem* one = Chord(0, 0, 1);
    CScStem* two = Chord(0, 480, 2);
    CScStem* grace = Chord(0, 960, 3, true);
    CScScoreHeadVoice* voices = score.GetHeadVoice();
    ASSERT_NE(voices, nullptr);
    // The voice settings decide while automatic direction is off: voice 1 is free, voice 2 says up.
    EXPECT_EQ(one->GetDefaultStemDirection(), voices->GetStemDirection(1));
    EXPECT_EQ(two->GetDefaultStemDirection(), voices->GetStemDirection(2));
    // A grace note points up even while automatic direction is off.
    EXPECT_EQ(grace->GetVoiceStemDirection(), 1);
    voices->SetAutoStemDirection(true);
    EXPECT_EQ(one->GetVoiceStemDirection(), 1);
    EXPECT_EQ(two->GetVoiceStemDirection(), 2);
    // Without a bar there are no voice settings to ask, so the answer is 0. Nothing owns this
    // chord, hence the delete below.
    CScStem* loose = new CScStem(nullptr);
    EXPECT_EQ(loose->GetVoiceStemDirection(), 0);
    delete loose;
}

// With automatic stems a voice alone in its bar follows its pitch (up below the middle line, down on it and
// above), also in voice 0, the voice a note entered with the mouse has; only a voice of the other parity in
// the bar turns odd voices up and even ones down.
TEST_F(NoteNavigationTest, AVoiceAloneInItsBarTakesItsStemFromItsPitch)
{
    score.GetHeadVoice()->SetAutoStemDirection(true);
    struct Case
    {
        unsigned char voice;
        int step; // 41 is B4, the treble staff's middle line
        unsigned char stem;
    };
    // Voice 2 at step 38 shows the rule best: an even voice, yet its stem goes up because it is
    // alone and below the middle line. The default direction stays 0 in each row, leaving the
    // choice to the pitch.
    const QVector<Case> cases = {{0, 40, 1}, {1, 40, 1}, {0, 41, 2}, {1, 44, 2}, {2, 38, 1}, {0, 36, 1}};
    for (const Case& c : cases) {
        CScStem* chord = AddChord(Bar(0), 0, 3, {c.step});
        chord->SetVoice(c.voice);
        chord->UpdateStemLayout();
        EXPECT_EQ(chord->GetDefaultStemDirection(), 0) << "voice " << int(c.voice) << " step " << c.step;
        EXPECT_EQ(chord->GetAutoStemType(), c.stem) << "voice " << int(c.voice) << " step " << c.step;
        // Without this the next chord would not be alone: the row with voice 2 would meet the odd
        // voices before it and follow the parity rule.
        chord->Delete(false);
    }
    // By pitch alone both stems would be the other way round, 44 down and 36 up, so the results
    // below can come only from the second voice.
    CScStem* high = AddChord(Bar(1), 0, 3, {44});
    high->SetVoice(1);
    CScStem* low = AddChord(Bar(1), 0, 3, {36});
    low->SetVoice(2);
    high->UpdateStemLayout();
    low->UpdateStemLayout();
    EXPECT_EQ(high->GetAutoStemType(), 1) << "two voices: the upper voice keeps its stems up";
    EXPECT_EQ(low->GetAutoStemType(), 2);
}

TEST_F(NoteNavigationTest, ScoreOrderAndClasses)
{
    CScStem* a = Chord(0, 0, 1);
    CScStem* b = Chord(0, 0, 1);
    CScStem* later = Chord(1, 0, 1);
    b->SetBasePosX(a->GetBasePosX());
    // With equal bar and x the answer is true both ways. This is no strict order, so it must not
    // be handed to std::sort as the comparison.
    EXPECT_TRUE(a->IsBefore(b));
    EXPECT_TRUE(b->IsBefore(a));
    EXPECT_TRUE(a->IsBefore(later));
    EXPECT_FALSE(later->IsBefore(a));
    EXPECT_FALSE(a->IsBefore(nullptr));

    CScStem* lowStaff = AddChord(Bar(0, lower), 0, 4, {20});
    // The staff counts before the bar: bar 1 of the upper staff comes before bar 0 of the lower
    // one.
    EXPECT_TRUE(later->IsBefore(lowStaff));

    auto* rest = new CScRest(Bar(0));
    Bar(0)->AddSubObject(rest);
    EXPECT_EQ(rest->GetNoteClass(), 4);
    // One head gives class 1, two give 2 and four give 3; a rest is 4.
    EXPECT_EQ(a->GetNoteClass(), 1);
    EXPECT_EQ(AddChord(Bar(2), 0, 3, {35, 37})->GetNoteClass(), 2);
    EXPECT_EQ(AddChord(Bar(2), 480, 3, {35, 37, 39, 41})->GetNoteClass(), 3);
}

TEST_F(NoteNavigationTest, OverlapInTimeCountsFromAHundredTicksIn)
{
    CScStem* half = AddChord(Bar(0), 0, 2, {41});
    CScStem* inside = AddChord(Bar(0), 480, 3, {37});
    CScStem* atEnd = AddChord(Bar(0), 960, 3, {37});
    CScStem* after = AddChord(Bar(0), 1440, 3, {37});
    CScStem* sameStart = AddChord(Bar(0), 0, 3, {37});
    CScStem* otherBar = AddChord(Bar(1), 0, 3, {37});
    EXPECT_TRUE(half->OverlapsInTime(inside));
    // The half lasts 960 ticks, and a note starting exactly at its end still counts, while one at
    // 1440 does not.
    EXPECT_TRUE(half->OverlapsInTime(atEnd));
    EXPECT_FALSE(half->OverlapsInTime(after));
    // A start at 0 is less than a hundred ticks in, so this one counts through its end at 480.
    EXPECT_TRUE(half->OverlapsInTime(sameStart)) << "it ends inside the half";
    EXPECT_FALSE(half->OverlapsInTime(otherBar));
    EXPECT_FALSE(half->OverlapsInTime(nullptr));
}

TEST_F(NoteNavigationTest, MultiVoiceDirectionOnlyWithAVoiceOfTheOtherParity)
{
    CScStem* one = Chord(0, 0, 1);
    Chord(0, 480, 3);
    EXPECT_EQ(one->GetMultiVoiceStemDirection(), 0);
    Chord(0, 960, 2);
    // Once voice 2 is in the bar, the answer is the stem the chord has now.
    EXPECT_EQ(one->GetMultiVoiceStemDirection(), one->GetAutoStemType());
    CScStem* grace = Chord(1, 0, 1, true);
    EXPECT_EQ(grace->GetMultiVoiceStemDirection(), 1);

    // Voice 0, a note entered with the mouse, is voice 1 for the parity: beside voice 1 it is no second
    // voice, beside voice 2 it is one.
    CScStem* mouse = Chord(2, 0, 0);
    Chord(2, 480, 1);
    EXPECT_EQ(mouse->GetMultiVoiceStemDirection(), 0);
    Chord(2, 960, 2);
    EXPECT_EQ(mouse->GetMultiVoiceStemDirection(), mouse->GetAutoStemType());
    // The comparison above would also hold if both were 0, so this makes sure that a direction was
    // really found.
    ASSERT_NE(mouse->GetAutoStemType(), 0);
}

TEST_F(NoteNavigationTest, CurrentVoiceDecidesEditability)
{
    CScStem* chord = Chord(0, 0, 2);
    CScScoreHeadVoice* voices = score.GetHeadVoice();
    // With 0 as the current voice no chord is locked. With voice 1 current, a chord of voice 2
    // opens up only once it is shared with voice 1.
    voices->SetCurrentVoice(0);
    EXPECT_TRUE(chord->IsEditableInCurrentVoice());
    voices->SetCurrentVoice(1);
    EXPECT_FALSE(chord->IsEditableInCurrentVoice());
    chord->SetVoiceMapState(1, 1);
    EXPECT_TRUE(chord->IsEditableInCurrentVoice());
    voices->SetCurrentVoice(0);
}

} // namespace
