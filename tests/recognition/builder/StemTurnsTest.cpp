// A line whose stems turn with its pitch is one voice: where a voice falls short of its meter by just what a
// run of the other voice's chords takes, chords nothing stands beside, printed in the voice's gap and out of
// time in the other voice, the run is this voice's; the other voice then sounds from the chord it stands
// over.

#include "BuilderFixture.h"

#include "score/connectors/CScTuplet.h"

#include <algorithm>

namespace {

using StemTurnsTest = BuilderTest;

// The engine places a chord at its stem: an up stem stands a head's width right of the head's left edge.
SEMMsg Up(int x, int shape = 3)
{
    return semkit::Chord(x + 8, true, shape, {0});
}

// A down-stemmed chord above the middle line (the melody turning its stem) or below the staff (a second
// voice).
SEMMsg High(int x, int shape = 3)
{
    return semkit::Chord(x, false, shape, {-3});
}

SEMMsg Low(int x, int shape = 3)
{
    return semkit::Chord(x, false, shape, {6});
}

constexpr int kHalf = 2;

// A note of a triplet the engine read: three in the time of two.
SEMMsg InTriplet(SEMMsg msg)
{
    msg.payload.chord.nTupleID = 1;
    msg.payload.chord.nTupletTransform = (2 << 16) | 3;
    return msg;
}

TEST_F(StemTurnsTest, ChordsTurnedDownInTheUpperLinesGapAreItsOwn)
{
    struct Case
    {
        const char* name;
        std::vector<SEMMsg> notes;
        std::vector<int> turned; // page indexes of the chords that join the first chord's voice
        int lastStart;           // in quarters: where the bar's last chord starts in its voice
    };
    const Case cases[] = {
        // Read in the lower voice, the turned chord would sound on the first beat, left of it the line's
        // second.
        {"a quarter turned down between the line's second and last",
         {Up(60), Up(120), High(180), Up(250), Low(250)},
         {2},
         3},
        {"two quarters turned down", {Up(60), High(120), High(180), Up(250), Low(250)}, {1, 2}, 3},
        // A head a second under the line's last stands beside it, past its head, and sounds with it.
        {"a quarter turned down after an eighth of the lower voice, whose last is a second under the line's",
         {Up(60), semkit::Chord(60, false, 3, {6}, 1), Up(120), High(180), Up(250),
          semkit::Chord(262, false, 3, {1})},
         {3},
         3},
        // The triplet sounds in the time of two of its quarters: the line lacks the turned quarter though its
        // written values fill the bar.
        {"a quarter turned down after a triplet of quarters",
         {InTriplet(Up(60)), InTriplet(Up(100)), InTriplet(Up(140)), High(180), Up(250), Low(250)},
         {3},
         3},
        // A lower voice that only ends early has no gap to fill.
        {"a lower voice of two quarters", {Up(60), Low(60), Up(120), Low(120), Up(180), Up(250)}, {}, 3},
        // The lower chords take more than the upper voice lacks: it lost something else.
        {"a run longer than the upper voice lacks",
         {Up(60, kHalf), Low(60), Low(120), Low(180), Up(250), Low(250)},
         {},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        // A full bar first: a first bar that holds less than its meter is read as an upbeat.
        const std::vector<SEMMsg> full{semkit::Clef(2, 0), semkit::Time(4, 4, false), Up(60, 1),
                                       semkit::Barline(100)};
        std::vector<SEMMsg> bar;
        for (SEMMsg msg : c.notes) {
            msg.payload.chord.FlagPos.x += 100;
            bar.push_back(msg);
        }
        bar.push_back(semkit::Barline(420));
        OneSystem(tree, {100}, {full, bar});
        Build(tree);
        CScBar* built = Bar(0, 1);
        ASSERT_NE(built, nullptr);
        // The printed chords in page order (an upper and a lower chord of one column by height).
        QList<CScBaseNote*> chords;
        for (CScBaseNote* note : Notes(built)) {
            if (note->IsVisible())
                chords.append(note);
        }
        ASSERT_EQ(chords.size(), static_cast<int>(c.notes.size()));
        std::stable_sort(chords.begin(), chords.end(), [](CScBaseNote* a, CScBaseNote* b) {
            return a->GetBasePosX() / 40 < b->GetBasePosX() / 40 ||
                   (a->GetBasePosX() / 40 == b->GetBasePosX() / 40 && a->GetPosY() < b->GetPosY());
        });
        const int upper = chords.front()->GetVoice();
        for (int i = 0; i < chords.size(); ++i) {
            const bool up = c.notes[static_cast<size_t>(i)].payload.chord.bStemUp != 0;
            const bool turned = std::find(c.turned.begin(), c.turned.end(), i) != c.turned.end();
            EXPECT_EQ(chords[i]->GetVoice() == upper, up || turned) << "chord " << i;
        }
        // The lower voice's last chord sounds with the upper chord it stands under, hidden rests before it.
        const int quarter = score->GetWholeNoteTicks() / 4;
        CScBaseNote* last = chords.back();
        int time = 0;
        for (CScBaseNote* note : Notes(built)) {
            if (note == last)
                break;
            if (note->GetVoice() == last->GetVoice() && !note->IsGrace())
                time += note->GetDuration(true);
        }
        EXPECT_EQ(time, c.lastStart * quarter);
        if (!c.turned.empty()) {
            // As it sounds, a triplet taking the time of two of its notes.
            int sounding = 0;
            for (CScBaseNote* note : Notes(built)) {
                if (note->GetVoice() == upper && !note->IsGrace())
                    sounding += note->GetDuration(true);
            }
            EXPECT_EQ(sounding, 4 * quarter);
        }
    }
}

// The lower voice left over a run it lost sounds from the upper chord its next chord stands under. Where that
// overfills its bar by just what one beam group of three eighths takes over a triplet's time, the group is a
// triplet whose number was lost; a group that is only part of a beam is no run to move.
TEST_F(StemTurnsTest, TheLowerVoiceLeftOverARunItLostMakesItsThreeEighthsATriplet)
{
    struct Case
    {
        const char* name;
        std::vector<int> lowerX; // the lower voice's beamed eighths after the turned chord
        bool triplet;
    };
    const Case cases[] = {
        // Without the triplet the eighths run past the bar line; the last two, beside nothing, are as long
        // as the upper voice lacks, but they are half a beam group.
        {"three eighths under the last quarter", {250, 300, 350}, true},
        {"two eighths under the last quarter", {250, 350}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        const std::vector<SEMMsg> full{semkit::Clef(2, 0), semkit::Time(4, 4, false), Up(60, 1),
                                       semkit::Barline(100)};
        std::vector<SEMMsg> bar{Up(160), High(220), Up(280), Up(350)};
        const int n = static_cast<int>(c.lowerX.size());
        for (int i = 0; i < n; ++i)
            bar.push_back(semkit::Beamed(Low(c.lowerX[static_cast<size_t>(i)] + 100), 1, n, i > 0 ? 1 : 0,
                                         i + 1 < n ? 1 : 0));
        bar.push_back(semkit::Barline(500));
        OneSystem(tree, {100}, {full, bar});
        Build(tree);
        CScBar* built = Bar(0, 1);
        ASSERT_NE(built, nullptr);
        // The unbeamed chords are the upper line, the turned one among them.
        QList<CScBaseNote*> lower;
        QList<CScBaseNote*> line;
        for (CScBaseNote* note : Notes(built)) {
            if (note->IsVisible())
                (note->GetBeam() ? lower : line).append(note);
        }
        ASSERT_EQ(lower.size(), n);
        ASSERT_EQ(line.size(), 4);
        const unsigned char upper = line.first()->GetVoice();
        for (CScBaseNote* note : line)
            EXPECT_EQ(note->GetVoice(), upper);
        const unsigned char voice = lower.first()->GetVoice();
        EXPECT_NE(voice, upper);
        const int quarter = score->GetWholeNoteTicks() / 4;
        EXPECT_EQ(built->GetVoiceDuration(upper, true), 4 * quarter);
        // As it sounds, the triplet taking the time of two eighths.
        int sounding = 0;
        for (CScBaseNote* note : Notes(built)) {
            if (note->GetVoice() == voice && !note->IsGrace())
                sounding += note->GetDuration(true);
        }
        EXPECT_EQ(sounding, 4 * quarter);
        for (CScBaseNote* note : lower) {
            ASSERT_EQ(note->GetTupletCount(), c.triplet ? 1 : 0);
            if (c.triplet) {
                EXPECT_EQ(note->GetTuplet(0)->GetKindA(), 3);
                EXPECT_EQ(note->GetTuplet(0)->GetKindB(), 2);
            }
        }
    }
}

// A second voice that doubles the line's first heads (two stems on one head) ends there; the chords after the
// line's own, alone in their columns and read into the doubling voice, are the line's, which then fills its
// bar though it had no gap for them.
TEST_F(StemTurnsTest, ChordsAfterTheLineThatADoublingVoiceTookAreTheLines)
{
    score = std::make_unique<CScScore>();
    semkit::SemTree tree = DefaultTree();
    const std::vector<SEMMsg> full{semkit::Clef(2, 0), semkit::Time(4, 4, false), Up(60, 1),
                                   semkit::Barline(100)};
    // The line: four beamed eighths, the last two turned down; the doubling voice's two eighths share the
    // first two heads; two quarters of the line follow, stems down.
    const std::vector<SEMMsg> bar{semkit::Beamed(Up(160), 1, 4, 0, 1),
                                  semkit::Beamed(Up(220), 1, 4, 1, 1),
                                  semkit::Beamed(High(280), 1, 4, 1, 1),
                                  semkit::Beamed(High(340), 1, 4, 1, 0),
                                  semkit::Beamed(semkit::Chord(160, false, 3, {0}), 2, 2, 0, 1),
                                  semkit::Beamed(semkit::Chord(220, false, 3, {0}), 2, 2, 1, 0),
                                  High(400),
                                  High(460),
                                  semkit::Barline(520)};
    OneSystem(tree, {100}, {full, bar});
    Build(tree);
    CScBar* built = Bar(0, 1);
    ASSERT_NE(built, nullptr);
    QList<CScBaseNote*> line;
    QList<CScBaseNote*> doubling;
    for (CScBaseNote* note : Notes(built)) {
        if (!note->IsVisible())
            continue;
        int members = 0;
        CScBeam* beam = note->GetBeam();
        for (CScBaseNote* m = beam ? beam->GetFirstNoteInBeam() : nullptr; m; m = beam->GetNextNoteInBeam(m))
            ++members;
        (members == 2 ? doubling : line).append(note);
    }
    ASSERT_EQ(line.size(), 6);
    ASSERT_EQ(doubling.size(), 2);
    const unsigned char voice = line.first()->GetVoice();
    for (CScBaseNote* note : line)
        EXPECT_EQ(note->GetVoice(), voice);
    EXPECT_NE(doubling.first()->GetVoice(), voice);
    EXPECT_EQ(doubling.last()->GetVoice(), doubling.first()->GetVoice());
    EXPECT_EQ(built->GetVoiceDuration(voice, true), score->GetWholeNoteTicks());
}

} // namespace
