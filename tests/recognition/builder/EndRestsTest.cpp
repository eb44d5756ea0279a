// A rest printed after every note of a voice that it brings to its bar's meter ends that voice, though the
// reading gave it to another voice, in which it would sound before notes printed left of it.

#include "BuilderFixture.h"

#include <vector>

namespace {

using EndRestsTest = BuilderTest;

SEMMsg InVoice(SEMMsg msg, int voice)
{
    msg.payload.chord.nVoice = voice;
    return msg;
}

TEST_F(EndRestsTest, ARestAfterTheNotesOfAVoiceItFillsEndsThatVoice)
{
    struct Case
    {
        const char* name;
        int lowerEighths; // beamed, the first under the upper voice's quarter, 30 apart
        int restX;        // the quarter rest the reading gave to the upper voice
        bool moves;
    };
    const Case cases[] = {
        {"after the lower voice's six eighths", 6, 250, true},
        // Printed before the lower voice's last eighth, the rest may be the upper voice's.
        {"before the lower voice's last eighth", 6, 180, false},
        // Four eighths and the rest leave the lower voice short: nothing says the rest is its.
        {"after the lower voice's four eighths", 4, 250, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        // A full bar first: a first bar that holds less than its meter is read as an upbeat.
        std::vector<SEMMsg> full{semkit::Clef(2, 0), semkit::Time(4, 4, false),
                                 InVoice(semkit::Chord(48, true, 1, {0}), 1), semkit::Barline(100)};
        std::vector<SEMMsg> bar{InVoice(semkit::Chord(148, true, 3, {-3}), 1)};
        for (int i = 0; i < c.lowerEighths; ++i)
            bar.push_back(
                InVoice(semkit::Beamed(semkit::Chord(140 + 30 * i, false, 3, {3}), 1, c.lowerEighths,
                                       i > 0 ? 1 : 0, i + 1 < c.lowerEighths ? 1 : 0),
                        2));
        bar.push_back(InVoice(semkit::Rest(100 + c.restX, 8, -2), 1));
        bar.push_back(semkit::Barline(400));
        OneSystem(tree, {100}, {full, bar});
        Build(tree);
        CScBar* built = Bar(0, 1);
        ASSERT_NE(built, nullptr);
        unsigned char lower = 0;
        unsigned char upper = 0;
        CScBaseNote* rest = nullptr;
        for (CScBaseNote* note : Notes(built)) {
            auto* stem = qobject_cast<CScStem*>(note);
            // The upper voice's quarter, the lower voice's eighths.
            if (stem && stem->IsVisible())
                (note->GetNoteType() == 3 ? upper : lower) = note->GetVoice();
            if (note->IsKindOf(ScKind::kRest) && note->IsVisible())
                rest = note;
        }
        ASSERT_NE(rest, nullptr);
        ASSERT_NE(lower, 0);
        ASSERT_NE(upper, 0);
        ASSERT_NE(lower, upper);
        EXPECT_EQ(rest->GetVoice(), c.moves ? lower : upper);
    }
}

} // namespace
