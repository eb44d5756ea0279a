// A breve rest alone in its bar is the printed rest of a long bar and stays, as the bar's whole rest where
// the bar is not two wholes long; one beside other notes of its bar is ink the staff lines cut out of
// something else and goes.

#include "BuilderFixture.h"

#include <algorithm>
#include <vector>

namespace {

class BreveRestsTest : public BuilderTest
{
protected:
    // The note types of a bar's chords and rests, left to right (rests negative: -1 - type).
    std::vector<int> Types(CScBar* bar)
    {
        QList<CScBaseNote*> notes = Notes(bar);
        std::sort(notes.begin(), notes.end(),
                  [](CScBaseNote* a, CScBaseNote* b) { return a->GetPosX() < b->GetPosX(); });
        std::vector<int> types;
        for (CScBaseNote* note : notes)
            types.push_back(note->IsKindOf(ScKind::kRest) ? -1 - note->GetNoteType() : note->GetNoteType());
        return types;
    }
};

TEST_F(BreveRestsTest, ABreveRestStaysOnlyAloneInItsBar)
{
    // Rest shapes count from 5 (a breve); 6 is a whole rest, 8 a quarter. The breve rest hangs in the
    // third space (pitch 0 at the middle line).
    struct Case
    {
        const char* name;
        std::vector<SEMMsg> bar;
        std::vector<int> types; // as Types() gives them
    };
    const Case cases[] = {
        {"a breve rest alone in 4/4: the bar's rest", {semkit::Rest(200, 5, 0)}, {-2}},
        {"alone in 4/2", {semkit::Time(4, 2, false), semkit::Rest(200, 5, 0)}, {-1}},
        {"alone in 9/4: the bar's rest", {semkit::Time(9, 4, false), semkit::Rest(200, 5, 0)}, {-2}},
        {"before a quarter note", {semkit::Rest(120, 5, 0), semkit::Chord(250, true, 3, {0})}, {3}},
        {"after a quarter rest", {semkit::Rest(120, 8, 0), semkit::Rest(250, 5, 0)}, {-4}},
        {"a whole rest alone", {semkit::Rest(200, 6, -2)}, {-2}},
    };
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        std::vector<SEMMsg> bar = c.bar;
        bar.push_back(semkit::Barline(400));
        semkit::SemTree tree = DefaultTree();
        OneSystem(tree, {100}, {bar});
        Build(tree);
        EXPECT_EQ(Types(Bar(0, 0)), c.types) << c.name;
    }
}

TEST_F(BreveRestsTest, TheNotesOfAnotherStaffLeaveABreveRestAlone)
{
    // The upper staff rests through the bar while the lower one plays.
    semkit::SemTree tree = DefaultTree();
    const int system = tree.AddSystem(100, 40, 400, 164);
    const int upper = tree.AddStaff(system, 100, kStaffSize);
    tree.AddBar(system, upper, {semkit::Rest(200, 5, 0), semkit::Barline(400)});
    const int lower = tree.AddStaff(system, 200, kStaffSize);
    tree.AddBar(system, lower,
                {semkit::Chord(120, true, 3, {0}), semkit::Chord(250, true, 3, {2}), semkit::Barline(400)});
    Build(tree);
    // In 4/4 the breve is the bar's whole rest.
    EXPECT_EQ(Types(Bar(0, 0)), std::vector<int>{-2});
    EXPECT_EQ(Types(Bar(1, 0)), (std::vector<int>{3, 3}));
}

} // namespace
