// A voice over its bar by just what one more flag takes from an unbeamed chord lost that chord's flag: the
// chord gets it, where the other voices of the column fill the bar and no other reading (a dot, a triplet
// left without its number) makes up the time as well; of several such chords, the one printed clearly
// closest to its next note.

#include "BuilderFixture.h"

namespace {

class OverfullVoiceFlagsTest : public BuilderTest
{
protected:
    // A bar's note types, a quarter 3, each flag one more.
    QList<int> NoteTypes(CScBar* bar)
    {
        QList<int> types;
        for (CScBaseNote* note : Notes(bar))
            types.append(note->GetNoteType());
        return types;
    }
};

SEMMsg Flagged(int x, int flags, int dots = 0)
{
    SEMMsg msg = semkit::Chord(x, true, 3, {0}, flags);
    msg.payload.chord.nDotCount = static_cast<unsigned char>(dots);
    return msg;
}

// Note k of a group of eighths under one beam.
SEMMsg BeamedEighth(int x, int id, int nodes, int k)
{
    return semkit::Beamed(semkit::Chord(x, true, 3, {0}), id, nodes, k > 0 ? 1 : 0, k + 1 < nodes ? 1 : 0);
}

TEST_F(OverfullVoiceFlagsTest, AChordThatLostItsFlagGetsItBack)
{
    const std::vector<SEMMsg> full = {Flagged(60, 0), Flagged(160, 0), Flagged(260, 0)};
    struct Case
    {
        const char* name;
        std::vector<SEMMsg> upper;
        std::vector<SEMMsg> lower;
        QList<int> expected; // the upper bar's note types
    };
    const Case cases[] = {
        {"the only unbeamed quarter, last in the bar",
         {BeamedEighth(60, 1, 2, 0), BeamedEighth(100, 1, 2, 1), BeamedEighth(140, 2, 2, 0),
          BeamedEighth(180, 2, 2, 1), Flagged(220, 1), Flagged(260, 0)},
         full,
         {4, 4, 4, 4, 4, 4}},
        {"of three quarters, the one printed close to its next note",
         {Flagged(60, 0), Flagged(160, 0), Flagged(200, 1), Flagged(280, 0)},
         full,
         {3, 4, 4, 3}},
        // Evenly spaced quarters do not tell which one is the eighth.
        {"quarters spaced alike",
         {Flagged(60, 0), Flagged(140, 0), Flagged(220, 1), Flagged(260, 0)},
         full,
         {3, 3, 4, 3}},
        // With no voice of the column filling the bar, its length is not known.
        {"both staves over",
         {Flagged(60, 0), Flagged(160, 0), Flagged(200, 1), Flagged(280, 0)},
         {Flagged(60, 0), Flagged(130, 0), Flagged(200, 0), Flagged(270, 0)},
         {3, 3, 4, 3}},
        // A dot read where none is printed makes up the same half beat.
        {"a dotted quarter beside the quarter",
         {Flagged(60, 0, 1), BeamedEighth(160, 1, 2, 0), BeamedEighth(200, 1, 2, 1), Flagged(260, 0)},
         full,
         {3, 4, 4, 3}},
        // Three beamed eighths may be a triplet whose number was not read.
        {"three beamed eighths before the quarter",
         {BeamedEighth(60, 1, 3, 0), BeamedEighth(100, 1, 3, 1), BeamedEighth(140, 1, 3, 2),
          BeamedEighth(180, 2, 2, 0), BeamedEighth(220, 2, 2, 1), Flagged(280, 0)},
         full,
         {4, 4, 4, 4, 4, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        const int system = tree.AddSystem(100, 40, 400, 164);
        for (const std::vector<SEMMsg>* notes : {&c.upper, &c.lower}) {
            const int staff = tree.AddStaff(system, notes == &c.upper ? 100 : 200, kStaffSize);
            std::vector<SEMMsg> bar{semkit::Clef(2, 0), semkit::Time(3, 4, false)};
            bar.insert(bar.end(), notes->begin(), notes->end());
            bar.push_back(semkit::Barline(400));
            tree.AddBar(system, staff, bar);
        }
        Build(tree);
        EXPECT_EQ(NoteTypes(Bar(0, 0)), c.expected);
    }
}

// A lead sheet's line has no other voice to measure its bar by: a lost flag there is told only by the room
// its chord is printed with.
TEST_F(OverfullVoiceFlagsTest, ALoneLineTakesTheFlagOnlyWhereTheSpacingTellsWhichChordLostIt)
{
    struct Case
    {
        const char* name;
        std::vector<SEMMsg> notes; // the line's second bar, in 3/4
        QList<int> expected;
    };
    const Case cases[] = {
        {"of two quarters, the one printed close to its next note",
         {Flagged(460, 0), Flagged(560, 0), Flagged(600, 1), Flagged(700, 0)},
         {3, 4, 4, 3}},
        {"a single quarter that could be the eighth",
         {BeamedEighth(460, 1, 2, 0), BeamedEighth(500, 1, 2, 1), BeamedEighth(560, 2, 2, 0),
          BeamedEighth(600, 2, 2, 1), Flagged(660, 1), Flagged(700, 0)},
         {4, 4, 4, 4, 4, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        const int system = tree.AddSystem(100, 40, 800, 64);
        const int staff = tree.AddStaff(system, 100, kStaffSize);
        // The first bar holds a quarter to each beat, so the line opens with no upbeat.
        std::vector<SEMMsg> first{semkit::Clef(2, 0), semkit::Time(3, 4, false)};
        for (int beat = 0; beat < 3; ++beat)
            first.push_back(Flagged(120 + 90 * beat, 0));
        first.push_back(semkit::Barline(400));
        tree.AddBar(system, staff, first);
        std::vector<SEMMsg> second = c.notes;
        second.push_back(semkit::Barline(800));
        tree.AddBar(system, staff, second);
        Build(tree);
        EXPECT_EQ(NoteTypes(Bar(0, 1)), c.expected);
    }
}

} // namespace
