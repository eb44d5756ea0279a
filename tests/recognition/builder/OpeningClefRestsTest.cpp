// A rest the engine read in the place of a system's opening clef is the clef's ink and makes no rest.

#include "BuilderFixture.h"

#include <vector>

namespace {

class OpeningClefRestsTest : public BuilderTest
{
protected:
    int RestsIn(CScBar* bar)
    {
        int rests = 0;
        for (CScBaseNote* note : Notes(bar))
            rests += note->IsKindOf(ScKind::kRest) ? 1 : 0;
        return rests;
    }
};

TEST_F(OpeningClefRestsTest, NoRestStandsBeforeTheClefsEnd)
{
    // Engine units: the staff is 25 high, a space some 6; columns count from the staff's left end. Rest
    // shape 8 is a quarter rest on the middle line.
    struct Case
    {
        const char* name;
        int column;
        bool oneLine;
        int bar; // the rest's bar
        int rests;
    };
    const Case cases[] = {
        {"in the clef's body", 8, false, 0, 0},
        {"at the clef's dots", 15, false, 0, 0},
        {"after the clef", 24, false, 0, 1},
        // A later bar's start has no clef of its own unless the page prints one, which the engine reads.
        {"at a later bar's start", 8, false, 1, 1},
        // A one-line staff may open without a clef.
        {"at a one-line staff's start", 8, true, 0, 1},
    };
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        const int system = tree.AddSystem(100, 40, 400, 64);
        const int staff = tree.AddStaff(system, 100, kStaffSize, c.oneLine);
        std::vector<SEMMsg> first = {semkit::Chord(120, true, 3, {0}), semkit::Barline(200)};
        std::vector<SEMMsg> second = {semkit::Chord(320, true, 3, {0}), semkit::Barline(400)};
        std::vector<SEMMsg>& target = c.bar == 0 ? first : second;
        const int start = c.bar == 0 ? 0 : 200;
        target.insert(target.begin(), semkit::Rest(start + c.column, 8, 0));
        tree.AddBar(system, staff, first);
        tree.AddBar(system, staff, second);
        Build(tree);
        EXPECT_EQ(RestsIn(Bar(0, c.bar)), c.rests) << c.name;
    }
}

} // namespace
