// What a line covers: the notes from its start to its end, both included, and the last chord under it, which
// playback and the export close the line on.
#include "EightBarLineTest.h"

#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/spanners/CScTrillMsg.h"

#include <gtest/gtest.h>

namespace {

class SpannerRangeTest : public kit::EightBarLineTest
{
protected:
    // The single note head is added so that the chord's first sub-object is a head, which the
    // range test relies on when it passes GetFirstSubObject() to the line. The default voice is 1;
    // the last-chord test passes 2 to get chords stored behind those of voice 1.
    static CScStem* AddChord(CScBar* bar, int time, unsigned char voice = 1)
    {
        auto* chord = new CScStem(bar);
        chord->SetTimePosition(time);
        chord->SetNoteDuration(3, 0);
        chord->SetVoice(voice);
        bar->AddSubObject(chord);
        auto* head = new CScNoteHead(chord);
        head->SetStaffStep(4);
        chord->AddSubObject(head);
        return chord;
    }
    static CScRest* AddRest(CScBar* bar, int time)
    {
        auto* rest = new CScRest(bar);
        rest->SetTimePosition(time);
        bar->AddSubObject(rest);
        return rest;
    }
    // A trill from a time of one bar to a time of a later one.
    CScTrillMsg* Trill(int from, int fromTime, int to, int toTime)
    {
        // The length is stored as the number of bars crossed, and the end time counts from the
        // start of the end bar, not from the line's start. Trill(1, 480, 3, 960) gives a bar count
        // of 2 and an end at 960 within bar 3; a line within one bar gives 0.
        auto* line = new CScTrillMsg(Bar(from));
        Bar(from)->AddSubObject(line);
        line->SetTimePosition(fromTime);
        line->SetInterBarNum(to - from);
        line->SetEndTimeSlice(toTime);
        return line;
    }
};

TEST_F(SpannerRangeTest, TheLineCoversItsNotesFromItsStartToItsEndBothIncluded)
{
    // Both lines start at 480 in bar 1 and differ only in where they end, so a chord at 1440 there
    // is the last one under the first line and well inside the second.
    CScTrillMsg* within = Trill(1, 480, 1, 1440);
    CScTrillMsg* across = Trill(1, 480, 3, 960);
    struct Case
    {
        const char* name;
        CScTrillMsg* line;
        int bar;
        int time;
        bool covered;
    };
    // Times count only within their own bar: time 0 in bar 2 is covered by the long line although
    // it is less than the start's 480, and 960 in bar 0 is not covered although it is greater. The
    // rows at 479 and 1441 miss an end by one tick, which pins both ends as inclusive.
    const Case cases[] = {
        {"one bar: before the start", within, 1, 0, false},
        {"one bar: at the start", within, 1, 480, true},
        {"one bar: at the end", within, 1, 1440, true},
        {"one bar: after the end", within, 1, 1441, false},
        {"one bar: another bar", within, 2, 960, false},
        {"across: start bar before the start", across, 1, 479, false},
        {"across: start bar after the start", across, 1, 1440, true},
        {"across: a bar between", across, 2, 0, true},
        {"across: end bar at the end", across, 3, 960, true},
        {"across: end bar after the end", across, 3, 1200, false},
        {"across: the bar before", across, 0, 960, false},
        {"across: the bar after", across, 4, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScStem* chord = AddChord(Bar(c.bar), c.time);
        CScRest* rest = AddRest(Bar(c.bar), c.time);
        EXPECT_EQ(c.line->IsNoteInRange(chord), c.covered);
        EXPECT_EQ(c.line->IsNoteInRange(rest), c.covered);
        EXPECT_EQ(c.line->IsNoteInRange(chord->GetFirstSubObject()), c.covered)
            << "a note head counts as its chord";
        // The chord and the rest leave the bar before the next row, so each row is checked with
        // only its own notes. The head is reached through the chord, so its check has to come
        // before this.
        Bar(c.bar)->RemoveSubObject(chord, true);
        Bar(c.bar)->RemoveSubObject(rest, true);
    }
    EXPECT_FALSE(across->IsNoteInRange(nullptr));
}

TEST_F(SpannerRangeTest, ANoteOfAnotherStaffIsNeverUnderTheLine)
{
    // A score of its own is needed because the two notes must differ in nothing but their staff:
    // same bar index, same time 960, halfway through a line from 0 to 1920.
    CScScore twoStaves;
    kit::BuildParts(&twoStaves, {2}, 4);
    CScBar* upper = twoStaves.GetStaffAt(0)->GetBarAt(1);
    CScBar* lower = twoStaves.GetStaffAt(1)->GetBarAt(1);
    auto* line = new CScTrillMsg(upper);
    upper->AddSubObject(line);
    line->SetTimePosition(0);
    line->SetEndTimeSlice(1920);
    EXPECT_TRUE(line->IsNoteInRange(AddChord(upper, 960)));
    EXPECT_FALSE(line->IsNoteInRange(AddChord(lower, 960)));
}

TEST_F(SpannerRangeTest, TheLastCoveredChordIsTheLatestUnderTheLine)
{
    // Bar 1: chords at 0, 480, 960 (voice 1) and 0, 1440 (voice 2, after voice 1 in the bar).
    AddChord(Bar(1), 0);
    CScStem* start480 = AddChord(Bar(1), 480);
    CScStem* start960 = AddChord(Bar(1), 960);
    AddChord(Bar(1), 0, 2);
    // Voice 2 ends in the latest chord of the bar but begins with one at 0, so neither the order
    // in the bar nor the voice alone tells which chord is last.
    CScStem* start1440 = AddChord(Bar(1), 1440, 2);
    // Bar 2: a rest only. Bar 3: chords at 0 and 960. Bar 4: a chord at 480.
    AddRest(Bar(2), 0);
    AddChord(Bar(3), 0);
    CScStem* middle960 = AddChord(Bar(3), 960);
    CScStem* end480 = AddChord(Bar(4), 480);
    struct Case
    {
        const char* name;
        int from, fromTime, to, toTime;
        CScStem* last;
    };
    // With the end at 600 the candidates in bar 1 are 0 and 480 of voice 1 and 0 of voice 2; the
    // latest time wins, so 480 is expected even though voice 2's chord is stored after it. With
    // the end at 100 in bar 4 the chord at 480 lies beyond it, and the search falls back to 960 in
    // bar 3. A rest never counts, and with no chord under the line the result is null.
    const Case cases[] = {
        {"one bar: the latest up to the end, not voice 2's earlier chord", 1, 0, 1, 600, start480},
        {"one bar: end on a chord", 1, 0, 1, 960, start960},
        {"one bar: start after every chord", 1, 1500, 1, 1900, nullptr},
        {"one bar: between two chords", 1, 500, 1, 900, nullptr},
        {"end bar holds one up to the end", 3, 0, 4, 480, end480},
        {"end bar holds none up to the end: the nearest bar between with chords", 1, 0, 4, 100, middle960},
        {"end bar of rests: the start bar", 1, 0, 2, 960, start1440},
        {"start bar only after the start", 1, 1441, 2, 960, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScTrillMsg* line = Trill(c.from, c.fromTime, c.to, c.toTime);
        EXPECT_EQ(line->GetLastCoveredStem(), c.last);
        // The chords are shared by all rows, but each line is taken out again so that trills do
        // not pile up in the start bar.
        Bar(c.from)->RemoveSubObject(line, true);
    }
}

} // namespace
