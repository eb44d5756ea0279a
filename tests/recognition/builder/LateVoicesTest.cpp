// A voice that enters after its bar's start is printed without a rest before it: it starts at the time of
// the other voice's chord it stands over, and hidden rests hold the time before it, and after it where it
// leaves off before the bar line.

#include "BuilderFixture.h"

#include "score/notes/CScRest.h"

#include <algorithm>

namespace {

using LateVoicesTest = BuilderTest;

// The engine places a chord at its stem: an up stem stands a head's width right of the head's left edge.
SEMMsg Up(int x, int shape = 3)
{
    return semkit::Chord(x + 8, true, shape, {0});
}

SEMMsg Down(int x, int shape = 3)
{
    return semkit::Chord(x, false, shape, {4});
}

constexpr int kHalf = 2;
constexpr int kGrace = 4;

TEST_F(LateVoicesTest, AVoiceEnteringOverAChordOfTheOtherStartsAtItsTime)
{
    struct Case
    {
        const char* name;
        int voice; // the voice that may enter late
        int up;
        std::vector<SEMMsg> notes;
        int start;       // quarters before the voice's first note
        int hiddenRests; // rests made to hold them
    };
    const Case cases[] = {
        {"a half note under the second quarter of 3/4",
         2,
         3,
         {Up(60), Up(160), Down(160, kHalf), Up(260)},
         1,
         1},
        {"two quarters under the last half of 4/4",
         2,
         4,
         {Up(60), Up(130), Up(200), Down(200), Up(270), Down(270)},
         2,
         1},
        {"a quarter under the fourth quarter of 4/4",
         2,
         4,
         {Up(60), Up(130), Up(200), Up(270), Down(270)},
         3,
         1},
        // The hidden rest goes before the grace note that leads to the voice's first chord.
        {"a grace note before a half note under the second quarter of 3/4",
         2,
         3,
         {Up(60), Down(140, kGrace), Up(160), Down(160, kHalf), Up(260)},
         1,
         1},
        // The upper voice enters late over a lower one that plays from the bar's start.
        {"a half note over the second quarter of 3/4",
         1,
         3,
         {Down(60), Down(160), Up(160, kHalf), Down(260)},
         1,
         1},
        // Silent again after its quarter, the voice is held to the bar line as well.
        {"a quarter under the second quarter of 3/4",
         2,
         3,
         {Up(60), Up(160), Down(160), Up(260)},
         1,
         2},
        // Entering with the bar, the voice needs no rest.
        {"a half note under the first quarter of 3/4",
         2,
         3,
         {Up(60), Down(60, kHalf), Up(160), Up(260)},
         0,
         0},
        // Started at the chord above it, the voice would overfill its bar: its notes were read wrong, not its
        // start.
        {"a half and a quarter from the second quarter of 3/4",
         2,
         3,
         {Up(60), Up(160), Down(160, kHalf), Up(260), Down(300)},
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        std::vector<SEMMsg> bar{semkit::Clef(2, 0), semkit::Time(c.up, 4, false)};
        bar.insert(bar.end(), c.notes.begin(), c.notes.end());
        bar.push_back(semkit::Barline(400));
        OneSystem(tree, {100}, {bar});
        Build(tree);
        CScBar* built = Bar(0, 0);
        ASSERT_NE(built, nullptr);
        int time = 0;
        int hidden = 0;
        int start = -1;
        int graces = 0;
        for (CScBaseNote* note : Notes(built)) {
            if (note->GetVoice() != c.voice)
                continue;
            if (note->IsGrace()) {
                EXPECT_EQ(hidden, c.hiddenRests);
                ++graces;
                continue;
            }
            if (!note->IsVisible() && qobject_cast<CScRest*>(note)) {
                // Held silence, not a rest someone hid: the export writes it as a move on.
                EXPECT_TRUE(qobject_cast<CScRest*>(note)->HoldsSilence());
                ++hidden;
            } else if (start < 0) {
                start = time;
            }
            time += note->GetDuration(true);
        }
        const int quarter = score->GetWholeNoteTicks() / 4;
        EXPECT_EQ(start, c.start * quarter);
        EXPECT_EQ(hidden, c.hiddenRests);
        if (c.hiddenRests > 0) {
            EXPECT_EQ(time, c.up * quarter);
        }
        const int printedGraces =
            static_cast<int>(std::count_if(c.notes.begin(), c.notes.end(), [](const SEMMsg& msg) {
                return msg.payload.chord.notes[0].nShape == kGrace;
            }));
        EXPECT_EQ(graces, printedGraces);
    }
}

} // namespace

// A voice entering on the second note of the other voice's triplet of eighths, with two eighths under the
// triplet's last two, plays in the triplet's time: a hidden eighth rest stands for the triplet's first note in
// a triplet with the voice's two, after a hidden rest for the time before the triplet. Two quarters under the
// triplet's last notes are no triplet's notes, and the voice keeps its start.
TEST_F(LateVoicesTest, AVoiceEnteringInsideATripletOfTheOtherTakesItsTime)
{
    struct Case
    {
        const char* name;
        bool eighths;     // the lower voice's two notes: beamed eighths, else quarters
        int startThirds;  // thirds of a quarter before the lower voice's first note
        int tripletNotes; // the lower voice's notes and rests in a triplet
    };
    const Case cases[] = {
        {"two eighths under the triplet's last notes", true, 4, 3},
        {"two quarters under the triplet's last notes", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        std::vector<SEMMsg> bar{semkit::Clef(2, 0), semkit::Time(2, 4, false), Up(60)};
        for (int k = 0; k < 3; ++k) {
            SEMMsg msg = semkit::Beamed(Up(160 + 50 * k), 1, 3, k > 0 ? 1 : 0, k < 2 ? 1 : 0);
            msg.payload.chord.nTupleID = 1;
            msg.payload.chord.nTupletTransform = (2 << 16) | 3;
            bar.push_back(msg);
            if (k > 0)
                bar.push_back(c.eighths ? semkit::Beamed(Down(160 + 50 * k), 2, 2, k > 1 ? 1 : 0, k < 2 ? 1 : 0)
                                        : Down(160 + 50 * k));
        }
        bar.push_back(semkit::Barline(400));
        OneSystem(tree, {100}, {bar});
        Build(tree);
        CScBar* built = Bar(0, 0);
        ASSERT_NE(built, nullptr);
        const int quarter = score->GetWholeNoteTicks() / 4;
        int time = 0;
        int start = -1;
        int inTriplet = 0;
        for (CScBaseNote* note : Notes(built)) {
            if (note->GetVoice() != 2)
                continue;
            if (note->IsVisible() && start < 0)
                start = time;
            inTriplet += note->GetTupletCount() > 0 ? 1 : 0;
            time += note->GetDuration(true);
        }
        EXPECT_EQ(start * 3, c.startThirds * quarter);
        EXPECT_EQ(inTriplet, c.tripletNotes);
        if (c.tripletNotes > 0) {
            EXPECT_EQ(time, 2 * quarter);
        }
    }
}
