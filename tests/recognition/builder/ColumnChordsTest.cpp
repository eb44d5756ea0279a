// Two chords of one voice standing in one column, heads a second apart on stems of their own, sound together:
// where the voice overfills its bar by just one of them, that one is a voice of its own and starts with its
// partner. A beam group is taken out whole, as its beam makes it one line; a chord standing inside a beam
// group's line is the one in another voice. Several such pairs are two lines: the longer, or the shorter,
// chords of the pairs are a voice of their own where that leaves the voice filling its bar.

#include "BuilderFixture.h"

#include <algorithm>

namespace {

using ColumnChordsTest = BuilderTest;

constexpr int kHalf = 2;

SEMMsg Down(int x, int shape = 3, int step = 4)
{
    return semkit::Chord(x, false, shape, {step});
}

// The engine places a chord at its stem: an up stem stands a head's width right of the head's left edge.
SEMMsg Up(int x, int step = 4)
{
    return semkit::Chord(x + 8, true, 3, {step});
}

SEMMsg DownEighth(int x, int step = 4)
{
    return semkit::Chord(x, false, 3, {step}, 1);
}

SEMMsg DownDottedQuarter(int x)
{
    SEMMsg msg = Down(x);
    msg.payload.chord.nDotCount = 1;
    return msg;
}

// Note k of a group of eighths under one beam, stem down.
SEMMsg BeamedDown(int x, int step, int id, int nodes, int k)
{
    return semkit::Beamed(semkit::Chord(x, false, 3, {step}), id, nodes, k > 0 ? 1 : 0,
                          k + 1 < nodes ? 1 : 0);
}

TEST_F(ColumnChordsTest, AChordBesideAnotherInAnOverfullVoiceIsAVoiceOfItsOwn)
{
    struct Case
    {
        const char* name;
        std::vector<SEMMsg> notes;
        int apart;    // the index of the chord expected in a voice of its own, -1 for none
        int startsAt; // in quarters, where that chord starts
    };
    const Case cases[] = {
        {"a half beside the first quarter of 3/4",
         {Down(60), Down(68, kHalf, 3), Down(160), Down(260)},
         1,
         0},
        // Which of the two goes is the one the excess is: here the quarter, over the half that fills the bar.
        {"a quarter beside the half after the first quarter",
         {Down(60), Down(160), Down(168, kHalf, 3)},
         1,
         1},
        // Standing apart, the chords follow each other: the voice was read wrong in some other way.
        {"a half a beat after the quarter", {Down(60), Down(120, kHalf, 3), Down(200), Down(300)}, -1, 0},
        // Where either chord of the column makes up the excess, the page does not say which voice is which.
        {"two halves in one column", {Down(60, kHalf), Down(68, kHalf, 3), Down(200)}, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        std::vector<SEMMsg> bar{semkit::Clef(2, 0), semkit::Time(3, 4, false)};
        bar.insert(bar.end(), c.notes.begin(), c.notes.end());
        bar.push_back(semkit::Barline(400));
        OneSystem(tree, {100}, {bar});
        Build(tree);
        CScBar* built = Bar(0, 0);
        ASSERT_NE(built, nullptr);
        // The printed chords in page order, and where each starts in its voice.
        QList<CScBaseNote*> chords;
        for (CScBaseNote* note : Notes(built)) {
            if (note->IsVisible())
                chords.append(note);
        }
        std::sort(chords.begin(), chords.end(),
                  [](CScBaseNote* a, CScBaseNote* b) { return a->GetBasePosX() < b->GetBasePosX(); });
        ASSERT_EQ(chords.size(), static_cast<int>(c.notes.size()));
        const int first = chords.front()->GetVoice();
        for (int i = 0; i < chords.size(); ++i)
            EXPECT_EQ(chords[i]->GetVoice() != first, i == c.apart) << "chord " << i;
        if (c.apart < 0)
            continue;
        const unsigned char own = static_cast<unsigned char>(chords[c.apart]->GetVoice());
        int time = 0;
        for (CScBaseNote* note : Notes(built)) {
            if (note->GetVoice() != own || note->IsGrace())
                continue;
            if (note == chords[c.apart])
                break;
            time += note->GetDuration(true);
        }
        const int quarter = score->GetWholeNoteTicks() / 4;
        EXPECT_EQ(time, c.startsAt * quarter);
        EXPECT_EQ(built->GetVoiceDuration(static_cast<unsigned char>(first), true), 3 * quarter);
    }
}

TEST_F(ColumnChordsTest, ALineBesideChordsInAnOverfullVoiceIsAVoiceOfItsOwn)
{
    struct Case
    {
        const char* name;
        std::vector<SEMMsg> notes;
        std::vector<int> apart; // the indexes, in page order, of the chords expected in a voice of their own
        int startsAt;           // in quarters, where the first of them starts
    };
    const Case cases[] = {
        // A quarter over two eighths of a lower line: either taken out leaves the same times, and the beam
        // makes the eighths one line.
        {"two eighths beside the last quarter of 3/4",
         {Up(60), Up(160), Up(260), BeamedDown(268, 3, 1, 2, 0), BeamedDown(320, 2, 1, 2, 1)},
         {3, 4},
         2},
        // Notes of one beam follow each other in their voice: the quarter between them is another voice's.
        {"a quarter inside a group of two eighths",
         {BeamedDown(60, 4, 1, 2, 0), Up(68, 3), BeamedDown(120, 2, 1, 2, 1), Down(200), Down(300)},
         {1},
         0},
        // Quarters beside eighths of a line that fills the bar with them taken out.
        {"two quarters each beside an eighth",
         {DownEighth(60), Down(68, 3, 3), DownEighth(120), DownEighth(180), Down(188, 3, 3), DownEighth(240),
          Down(300)},
         {1, 4},
         0},
        // Taken out, the second quarter would start a beat after the first one ends.
        {"two quarters beside eighths with a beat between them",
         {DownEighth(60), Down(68, 3, 3), DownDottedQuarter(120), DownEighth(220), Down(228, 3, 3),
          DownEighth(300)},
         {},
         0},
        // Started with the quarter, the three eighths would run over the bar line.
        {"three eighths beside the last quarter",
         {Up(60), Up(160), Up(260), BeamedDown(268, 3, 1, 3, 0), BeamedDown(300, 2, 1, 3, 1),
          BeamedDown(330, 1, 1, 3, 2)},
         {},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        std::vector<SEMMsg> bar{semkit::Clef(2, 0), semkit::Time(3, 4, false)};
        bar.insert(bar.end(), c.notes.begin(), c.notes.end());
        bar.push_back(semkit::Barline(400));
        OneSystem(tree, {100}, {bar});
        Build(tree);
        CScBar* built = Bar(0, 0);
        ASSERT_NE(built, nullptr);
        QList<CScBaseNote*> chords;
        for (CScBaseNote* note : Notes(built)) {
            if (note->IsVisible())
                chords.append(note);
        }
        std::sort(chords.begin(), chords.end(),
                  [](CScBaseNote* a, CScBaseNote* b) { return a->GetBasePosX() < b->GetBasePosX(); });
        ASSERT_EQ(chords.size(), static_cast<int>(c.notes.size()));
        const int first = chords.front()->GetVoice();
        for (int i = 0; i < chords.size(); ++i) {
            const bool apart = std::find(c.apart.begin(), c.apart.end(), i) != c.apart.end();
            EXPECT_EQ(chords[i]->GetVoice() != first, apart) << "chord " << i;
        }
        if (c.apart.empty())
            continue;
        const unsigned char own = static_cast<unsigned char>(chords[c.apart.front()]->GetVoice());
        int time = 0;
        for (CScBaseNote* note : Notes(built)) {
            if (note->GetVoice() != own || note->IsGrace())
                continue;
            if (note == chords[c.apart.front()])
                break;
            time += note->GetDuration(true);
        }
        const int quarter = score->GetWholeNoteTicks() / 4;
        EXPECT_EQ(time, c.startsAt * quarter);
        EXPECT_EQ(built->GetVoiceDuration(static_cast<unsigned char>(first), true), 3 * quarter);
    }
}

} // namespace
