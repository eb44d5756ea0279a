// Two voices sounding together may share a head, which carries the dot of one of them: where a voice
// overfills its bar by just one dot of a chord that shares a head with a dotted chord of another voice, the
// dot is the other voice's, and that voice then starts at the shared chord's time.

#include "BuilderFixture.h"

namespace {

using SharedDotsTest = BuilderTest;

// The engine places a chord at its stem: an up stem stands a head's width right of the head's left edge.
SEMMsg Up(int x, int step, int flags = 0, int dots = 0)
{
    SEMMsg msg = semkit::Chord(x + 8, true, 3, {step}, flags);
    msg.payload.chord.nDotCount = static_cast<unsigned char>(dots);
    return msg;
}

SEMMsg Down(int x, int step, int flags = 0, int dots = 0)
{
    SEMMsg msg = semkit::Chord(x, false, 3, {step}, flags);
    msg.payload.chord.nDotCount = static_cast<unsigned char>(dots);
    return msg;
}

TEST_F(SharedDotsTest, ADotOfAHeadSharedWithAnotherVoiceIsThatVoices)
{
    struct Case
    {
        const char* name;
        int lowerStep;  // the head of the lower voice's dotted quarter
        int upperDots;  // expected of the upper voice's eighth
        int lowerStart; // in quarters, where the lower voice starts
    };
    const Case cases[] = {
        {"a dotted quarter under a dotted eighth on the same head", 2, 0, 1},
        // Heads apart, each dot is its own chord's: the upper voice was read wrong in some other way.
        {"a dotted quarter a third under the dotted eighth", 4, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        // 3/4: a quarter, an eighth read with the dot of the head it shares, an eighth and a quarter over a
        // lower voice entering on the second beat with a dotted quarter and an eighth.
        std::vector<SEMMsg> bar{semkit::Clef(2, 0),
                                semkit::Time(3, 4, false),
                                Up(60, 0),
                                Up(160, 2, 1, 1),
                                Down(160, c.lowerStep, 0, 1),
                                Up(220, 0, 1),
                                Up(280, 0),
                                Down(280, 6, 1),
                                semkit::Barline(400)};
        OneSystem(tree, {100}, {bar});
        Build(tree);
        CScBar* built = Bar(0, 0);
        ASSERT_NE(built, nullptr);
        CScBaseNote* eighth = nullptr;
        CScBaseNote* dotted = nullptr;
        for (CScBaseNote* note : Notes(built)) {
            if (note->IsVisible() && note->GetNoteType() == 4 && !eighth)
                eighth = note;
            if (note->IsVisible() && note->GetNoteType() == 3 && note->GetVoice() != 1)
                dotted = note;
        }
        ASSERT_NE(eighth, nullptr);
        ASSERT_NE(dotted, nullptr);
        EXPECT_EQ(eighth->GetDotCount(), c.upperDots);
        EXPECT_EQ(dotted->GetDotCount(), 1);
        int start = 0;
        for (CScBaseNote* note : Notes(built)) {
            if (note == dotted)
                break;
            if (note->GetVoice() == dotted->GetVoice())
                start += note->GetDuration(true);
        }
        EXPECT_EQ(start, c.lowerStart * score->GetWholeNoteTicks() / 4);
    }
}

} // namespace
