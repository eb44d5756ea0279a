// A voice that falls silent inside its bar and goes on under a later chord of the other voice is printed
// without rests for its silence: it goes on at the time of the chord it stands with, and hidden rests hold
// the silence, where that makes the voice fill its bar. A head a second from the other voice's head stands
// beside it, not in its column, and still sounds with it.

#include "BuilderFixture.h"

#include "score/notes/CScRest.h"

namespace {

using VoiceSilencesTest = BuilderTest;

constexpr int kHalf = 2;
// Past a head and the dot after it: where a head a second under another's stands.
constexpr int kBeside = 12;

// The engine places a chord at its stem: an up stem stands a head's width right of the head's left edge.
SEMMsg Up(int x, int shape = 3)
{
    return semkit::Chord(x + 8, true, shape, {0});
}

// A down-stemmed chord of the lower voice, its head at the given step (0 the middle line, 1 a second under
// it, 4 the bottom line).
SEMMsg Down(int x, int step = 4, int shape = 3)
{
    return semkit::Chord(x, false, shape, {step});
}

TEST_F(VoiceSilencesTest, AVoiceGoingOnUnderALaterChordSoundsWithIt)
{
    struct Case
    {
        const char* name;
        std::vector<SEMMsg> notes;
        int lastStart;   // quarters: where the lower voice's last chord starts
        int hiddenRests; // rests made to hold the silence
    };
    const Case cases[] = {
        {"a quarter under the first half and one under the last quarter",
         {Up(60, kHalf), Down(60), Up(200), Up(270), Down(270)},
         3,
         1},
        {"a half under the first quarter and a quarter under the last",
         {Up(60), Down(60, 4, kHalf), Up(130), Up(200), Up(270), Down(270)},
         3,
         1},
        // Gone on at the chord it stands under, the voice would still end before the bar line: only a
        // silence that fills the bar is held.
        {"a quarter under the first half and one under the third quarter",
         {Up(60, kHalf), Down(60), Up(200), Up(270), Down(200)},
         1,
         0},
        {"a half a second under the last half of 4/4, beside it",
         {Up(60, kHalf), Down(60), Up(200, kHalf), Down(200 + kBeside, 1, kHalf)},
         2,
         1},
        // As far beside the half but a fifth under it, the other half could stand in its column: it sounds
        // where the voice brings it to.
        {"a half a fifth under the last half of 4/4, as far beside it",
         {Up(60, kHalf), Down(60), Up(200, kHalf), Down(200 + kBeside, 4, kHalf)},
         1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        // A full bar first: a first bar that holds less than its meter is read as an upbeat.
        std::vector<SEMMsg> full{semkit::Clef(2, 0), semkit::Time(4, 4, false)};
        full.insert(full.end(), {Up(40, 1), Down(40, 4, 1)});
        full.push_back(semkit::Barline(100));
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
        // The lower voice: the voice of the lowest head.
        int lowest = -1;
        unsigned char lower = 0;
        for (CScBaseNote* note : Notes(built)) {
            auto* stem = qobject_cast<CScStem*>(note);
            CScNoteHead* head = stem && stem->IsVisible() ? stem->GetFirstNoteHead() : nullptr;
            if (head && (lowest < 0 || head->GetDiat() < lowest)) {
                lowest = head->GetDiat();
                lower = note->GetVoice();
            }
        }
        ASSERT_NE(lower, 0);
        int time = 0;
        int start = -1;
        int hidden = 0;
        for (CScBaseNote* note : Notes(built)) {
            if (note->GetVoice() != lower || note->IsGrace())
                continue;
            if (!note->IsVisible() && qobject_cast<CScRest*>(note)) {
                // Held silence, not a rest someone hid: the export writes it as a move on.
                EXPECT_TRUE(qobject_cast<CScRest*>(note)->HoldsSilence());
                ++hidden;
            } else {
                start = time;
            }
            time += note->GetDuration(true);
        }
        const int quarter = score->GetWholeNoteTicks() / 4;
        EXPECT_EQ(start, c.lastStart * quarter);
        EXPECT_EQ(hidden, c.hiddenRests);
        if (c.hiddenRests > 0) {
            EXPECT_EQ(time, 4 * quarter);
        }
    }
}

} // namespace
