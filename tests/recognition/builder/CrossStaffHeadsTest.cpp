// A head printed in another staff than its chord's (a beam crossing between a piano's hands) takes its pitch
// from the staff it stands in, whose clef names it, and is shown there.

#include "BuilderFixture.h"

namespace {

using CrossStaffHeadsTest = BuilderTest;

TEST_F(CrossStaffHeadsTest, AHeadInTheOtherStaffIsPitchedByThatStaffsClef)
{
    struct Case
    {
        const char* name;
        int chordStaff; // 0 the treble staff, 1 the bass staff below it
        int staffOffset;
        int step; // of the head in the staff it is printed in: -4 top line, 4 bottom line
        int key;
        int shownIn; // the staff whose bar shows the head
    };
    const Case cases[] = {
        {"on the bass staff's middle line under a treble chord", 0, 1, 0, 50, 1}, // D3
        {"in the bass staff's top space under a treble chord", 0, 1, -3, 55, 1},  // G3
        {"on the treble staff's bottom line over a bass chord", 1, -1, 4, 64, 0}, // E4
        {"on the treble staff's middle line in its own staff", 0, 0, 0, 71, 0},   // B4
        // No staff stands above the first: the head stays in its own, under its own clef.
        {"a staff above the treble staff, where there is none", 0, -1, 0, 71, 0},
        {"two staves below the treble staff, where there is one", 0, 2, 0, 71, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        const int system = tree.AddSystem(100, 40, 400, 164);
        const int upper = tree.AddStaff(system, 100, kStaffSize);
        const int lower = tree.AddStaff(system, 200, kStaffSize);
        SEMMsg chord = semkit::Chord(100, false, 3, {c.step});
        chord.payload.chord.notes[0].nStaffOffset = c.staffOffset;
        const SEMMsg quarter = semkit::Chord(100, false, 3, {0});
        tree.AddBar(system, upper,
                    {semkit::Clef(2, 0), c.chordStaff == 0 ? chord : quarter, semkit::Barline(400)});
        tree.AddBar(system, lower,
                    {semkit::Clef(2, 1), c.chordStaff == 1 ? chord : quarter, semkit::Barline(400)});
        Build(tree);
        CScBar* own = Bar(c.chordStaff, 0);
        ASSERT_NE(own, nullptr);
        const QList<CScBaseNote*> notes = Notes(own);
        ASSERT_EQ(notes.size(), 1);
        auto* stem = qobject_cast<CScStem*>(notes.front());
        ASSERT_NE(stem, nullptr);
        ASSERT_EQ(stem->GetNoteHeadCount(), 1);
        CScNoteHead* head = stem->GetNoteHead(0);
        EXPECT_EQ(head->GetMIDIKey(), c.key);
        EXPECT_EQ(head->GetViewBar(), Bar(c.shownIn, 0));
    }
}

} // namespace
