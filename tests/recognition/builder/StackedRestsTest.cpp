// A large rest of many flags that the engine read as a column of shorter rests becomes one rest; rests of
// two voices in one column, clear of each other, stay two.

#include "BuilderFixture.h"

#include <algorithm>
#include <vector>

namespace {

class StackedRestsTest : public BuilderTest
{
};

TEST_F(StackedRestsTest, RestsWhoseGlyphsMeetInOneColumnAreOneRest)
{
    // Engine units: the staff is 25 high, a space some 6; pitch positions count half spaces from the middle
    // line. Rest shapes count from 5 (a breve); 8 is a quarter, 9 an eighth, 10 a sixteenth, 11 a 32nd.
    struct Rest
    {
        int x;
        int shape;
        int pitch;
    };
    struct Case
    {
        const char* name;
        std::vector<Rest> rests;
        std::vector<int> typesLeft; // note types of the rests built, left to right
    };
    const Case cases[] = {
        // A 128th rest the engine read as three eighths stacked down its slant.
        {"three eighths, one over the other", {{200, 9, 4}, {202, 9, 0}, {205, 9, -4}}, {4}},
        // The printed rest has at least as many flags as its longest piece.
        {"a sixteenth over an eighth", {{200, 10, 4}, {203, 9, -2}}, {5}},
        {"an eighth over a 32nd", {{200, 9, 6}, {202, 11, 0}}, {6}},
        // Two voices: each rest clear of the other by more than half a space.
        {"two voices' eighths", {{200, 9, 4}, {200, 9, -4}}, {4, 4}},
        {"two voices' quarters", {{200, 8, 4}, {200, 8, -4}}, {3, 3}},
        // The same pitches a few spaces along the staff are rests one after the other.
        {"eighths side by side", {{120, 9, 0}, {160, 9, 2}}, {4, 4}},
        // Whole and half rests are never the pieces of a flagged rest.
        {"two voices' half rests", {{200, 7, 0}, {200, 7, -2}}, {2, 2}},
    };
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        std::vector<SEMMsg> bar;
        for (const Rest& r : c.rests)
            bar.push_back(semkit::Rest(r.x, r.shape, r.pitch));
        bar.push_back(semkit::Barline(400));
        semkit::SemTree tree = DefaultTree();
        OneSystem(tree, {100}, {bar});
        Build(tree);
        QList<CScBaseNote*> notes = Notes(Bar(0, 0));
        std::sort(notes.begin(), notes.end(),
                  [](CScBaseNote* a, CScBaseNote* b) { return a->GetPosX() < b->GetPosX(); });
        std::vector<int> types;
        for (CScBaseNote* note : notes) {
            EXPECT_NE(qobject_cast<CScRest*>(note), nullptr) << c.name;
            types.push_back(note->GetNoteType());
        }
        EXPECT_EQ(types, c.typesLeft) << c.name;
    }
}

} // namespace
