// A head two voices share shows one dot for both, and the engine gives it to both chords: where one voice
// overfills its bar by just those dots and the other has room for them, the dots are the other voice's.

#include "BuilderFixture.h"

namespace {

using SharedDotsTest = BuilderTest;

constexpr int kBlack = 3;

// An up stem stands a head's width right of its heads: at x + 8 its heads share the column of a down stem at
// x.
SEMMsg Up(int x, int step, int dots = 0, int flags = 0)
{
    SEMMsg msg = semkit::Chord(x + 8, true, kBlack, {step}, flags);
    msg.payload.chord.nDotCount = dots;
    return msg;
}

SEMMsg Down(int x, int step, int dots = 0)
{
    SEMMsg msg = semkit::Chord(x, false, kBlack, {step});
    msg.payload.chord.nDotCount = dots;
    return msg;
}

SEMMsg BeamedUp(int x, int step, int dots, int left, int right)
{
    return semkit::Beamed(Up(x, step, dots), 1, 3, left, right);
}

TEST_F(SharedDotsTest, TheDotOfASharedHeadGoesToTheVoiceWithRoomForIt)
{
    struct Case
    {
        const char* name;
        std::vector<SEMMsg> notes;
        int runDots;           // of the chord of the busier voice in the bar's last shared column
        int heldDots;          // of its partner there
        int runQuarters;       // the busier voice's length, 0 where not checked
        bool sixEight = false; // the bar in 6/8, else 3/4
    };
    const Case cases[] = {
        // A quarter and an eighth, then three beamed eighths whose first shares its head with a dotted
        // quarter below: the dot is the quarter's.
        {"the first of three beamed eighths over a dotted quarter",
         {Up(60, 3), Up(130, 2, 0, 1), BeamedUp(200, 3, 1, 0, 1), Down(200, 3, 1), BeamedUp(250, 2, 0, 1, 1),
          BeamedUp(300, 1, 0, 1, 0)},
         0,
         1,
         3},
        // Both voices fill the bar with the dot: both are dotted.
        {"two dotted quarters on one head",
         {Up(60, 2, 0, 1), Down(60, 5, 1), Up(130, 2), Up(200, 3, 1), Down(200, 3, 1)},
         1,
         1,
         3},
        // The voice overfills by more than the dot: something else was misread, and the dot stays.
        {"an excess beyond the dot",
         {Up(60, 3), Up(130, 2), BeamedUp(200, 3, 1, 0, 1), Down(200, 3, 1), BeamedUp(250, 2, 0, 1, 1),
          BeamedUp(300, 1, 0, 1, 0)},
         1,
         1,
         0},
        // In 6/8 two beamed groups open on heads shared with dotted quarters above: both dots are theirs.
        {"two groups of three eighths under dotted quarters",
         {Up(60, 3, 1), semkit::Beamed(Down(60, 3, 1), 1, 3, 0, 1), semkit::Beamed(Down(110, 4), 1, 3, 1, 1),
          semkit::Beamed(Down(160, 5), 1, 3, 1, 0), Up(230, 2, 1),
          semkit::Beamed(Down(230, 2, 1), 2, 3, 0, 1), semkit::Beamed(Down(280, 4), 2, 3, 1, 1),
          semkit::Beamed(Down(330, 5), 2, 3, 1, 0)},
         0,
         1,
         3,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        std::vector<SEMMsg> bar{semkit::Clef(2, 0),
                                c.sixEight ? semkit::Time(6, 8, false) : semkit::Time(3, 4, false)};
        bar.insert(bar.end(), c.notes.begin(), c.notes.end());
        bar.push_back(semkit::Barline(400));
        OneSystem(tree, {100}, {bar});
        Build(tree);
        CScBar* built = Bar(0, 0);
        ASSERT_NE(built, nullptr);
        // The two chords of the bar's last shared column, the one of the voice holding more chords first.
        QList<CScBaseNote*> chords = Notes(built);
        std::sort(chords.begin(), chords.end(),
                  [](CScBaseNote* a, CScBaseNote* b) { return a->GetBasePosX() < b->GetBasePosX(); });
        CScBaseNote* run = nullptr;
        CScBaseNote* held = nullptr;
        for (int i = 0; i + 1 < chords.size(); ++i) {
            if (std::abs(chords[i]->GetBasePosX() - chords[i + 1]->GetBasePosX()) > built->GetLineSpace())
                continue;
            auto count = [built](CScBaseNote* note) {
                QList<CScObject*> notes;
                built->GetVoiceNotes(static_cast<unsigned char>(note->GetVoice()), &notes, true);
                return notes.size();
            };
            const bool firstRuns = count(chords[i]) > count(chords[i + 1]);
            run = firstRuns ? chords[i] : chords[i + 1];
            held = firstRuns ? chords[i + 1] : chords[i];
        }
        ASSERT_NE(run, nullptr);
        ASSERT_NE(held, nullptr);
        EXPECT_NE(run->GetVoice(), held->GetVoice());
        EXPECT_EQ(run->GetDotCount(), c.runDots);
        EXPECT_EQ(held->GetDotCount(), c.heldDots);
        if (c.runQuarters > 0) {
            EXPECT_EQ(built->GetVoiceDuration(static_cast<unsigned char>(run->GetVoice()), true),
                      c.runQuarters * score->GetWholeNoteTicks() / 4);
        }
    }
}

// One dotted chord beside the head it shares: a voice entering late, its dotted quarter under the upper
// voice's eighth, gives the upper voice back its time.
namespace late {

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

} // namespace late

} // namespace
