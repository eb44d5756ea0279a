// A voice shows its notes and the rests between them: a sixteenth or shorter rest that is all a voice shows
// in a bar whose other voice shows notes is other ink read as a rest (a flag with a slur at it, a speck).

#include "BuilderFixture.h"

#include <vector>

namespace {

using LoneShortRestsTest = BuilderTest;

SEMMsg InVoice(SEMMsg msg, int voice)
{
    msg.payload.chord.nVoice = voice;
    return msg;
}

TEST_F(LoneShortRestsTest, AShortRestAloneInItsVoiceBesideNotesIsNone)
{
    // Rest shapes: 9 an eighth, 10 a sixteenth, 11 a 32nd.
    struct Case
    {
        const char* name;
        std::vector<SEMMsg> others; // besides the upper voice's quarters, if any
        bool quarters;
        int rests; // shown rests left in the bar
    };
    const Case cases[] = {
        {"a 32nd rest alone in the lower voice", {InVoice(semkit::Rest(130, 11, 4), 2)}, true, 0},
        {"a 64th rest alone in the lower voice", {InVoice(semkit::Rest(130, 12, 4), 2)}, true, 0},
        // A sixteenth or an eighth rest, a short rest beside a note of its own voice, or a bar of nothing
        // but the rest stay.
        {"a sixteenth rest alone in the lower voice", {InVoice(semkit::Rest(130, 10, 4), 2)}, true, 1},
        {"an eighth rest alone in the lower voice", {InVoice(semkit::Rest(130, 9, 4), 2)}, true, 1},
        {"a 32nd rest beside a note of its voice",
         {InVoice(semkit::Rest(130, 11, 4), 2), InVoice(semkit::Chord(190, false, 3, {5}), 2)},
         true,
         1},
        {"a 32nd rest in a bar without notes", {InVoice(semkit::Rest(130, 11, 0), 1)}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        std::vector<SEMMsg> bar;
        if (c.quarters) {
            for (int x : {40, 100, 160, 220})
                bar.push_back(InVoice(semkit::Chord(x, true, 3, {-2}), 1));
        }
        bar.insert(bar.end(), c.others.begin(), c.others.end());
        bar.push_back(semkit::Barline(400));
        OneSystem(tree, {100}, {bar});
        Build(tree);
        int rests = 0;
        int chords = 0;
        for (CScBaseNote* note : Notes(Bar(0, 0))) {
            if (!note->IsVisible())
                continue;
            rests += note->IsKindOf(ScKind::kRest) ? 1 : 0;
            chords += note->IsKindOf(ScKind::kStem) ? 1 : 0;
        }
        EXPECT_EQ(rests, c.rests);
        // The notes all stay.
        int printedChords = c.quarters ? 4 : 0;
        for (const SEMMsg& msg : c.others)
            printedChords += msg.payload.chord.notes[0].nShape < 5 ? 1 : 0;
        EXPECT_EQ(chords, printedChords);
    }
}

} // namespace
