// A voice short of its bar by just what one unbeamed chord's flags take had ink read as those flags: the
// chord loses them, where the other voices of the column fill the bar, or no other voice stands in the column
// and the meter is the bar's length, and no other chord could make up the time.
// A voice over its bar by just what one more flag takes from an unbeamed chord lost that chord's flag: the
// chord gets it, where the other voices of the column fill the bar and no other reading (a dot, a triplet
// left without its number) makes up the time as well; of several such chords, the one printed clearly
// closest to its next note, or the last chord printed clearly closest to the bar line.

#include "BuilderFixture.h"

namespace {

class ShortVoiceFlagsTest : public BuilderTest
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

    // One bar of 3/4 in each of two staves of a system, built into a new score.
    void BuildColumn(const std::vector<SEMMsg>& upper, const std::vector<SEMMsg>& lower)
    {
        BuildColumnIn(3, 4, upper, lower);
    }

    // The same in the meter given.
    void BuildColumnIn(int nUp, int nDown, const std::vector<SEMMsg>& upper, const std::vector<SEMMsg>& lower)
    {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        const int system = tree.AddSystem(100, 40, 400, 164);
        for (const std::vector<SEMMsg>* notes : {&upper, &lower}) {
            const int staff = tree.AddStaff(system, notes == &upper ? 100 : 200, kStaffSize);
            std::vector<SEMMsg> bar{semkit::Clef(2, 0), semkit::Time(nUp, nDown, false)};
            bar.insert(bar.end(), notes->begin(), notes->end());
            bar.push_back(semkit::Barline(400));
            tree.AddBar(system, staff, bar);
        }
        Build(tree);
    }

    // A staff alone in its system: a bar of a quarter to each beat, so the line opens with no upbeat, then
    // the notes given up to the bar line at 800.
    void BuildLine(int nBeats, const std::vector<SEMMsg>& notes)
    {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        const int system = tree.AddSystem(100, 40, 800, 64);
        const int staff = tree.AddStaff(system, 100, kStaffSize);
        std::vector<SEMMsg> first{semkit::Clef(2, 0), semkit::Time(nBeats, 4, false)};
        for (int beat = 0; beat < nBeats; ++beat)
            first.push_back(semkit::Chord(120 + 70 * beat, true, 3, {0}));
        first.push_back(semkit::Barline(400));
        tree.AddBar(system, staff, first);
        std::vector<SEMMsg> second = notes;
        second.push_back(semkit::Barline(800));
        tree.AddBar(system, staff, second);
        Build(tree);
    }
};

SEMMsg Flagged(int x, int flags, int dots = 0)
{
    SEMMsg msg = semkit::Chord(x, true, 3, {0}, flags);
    msg.payload.chord.nDotCount = static_cast<unsigned char>(dots);
    return msg;
}

SEMMsg DottedEighthRest(int x)
{
    SEMMsg msg = semkit::Rest(x, 9, 0);
    msg.payload.chord.nDotCount = 1;
    return msg;
}

// Note k of a group of eighths under one beam.
SEMMsg BeamedEighth(int x, int id, int nodes, int k)
{
    return semkit::Beamed(semkit::Chord(x, true, 3, {0}), id, nodes, k > 0 ? 1 : 0, k + 1 < nodes ? 1 : 0);
}

// A bar of 3/4 over another: the upper bar's notes, the lower's, and the upper bar's note types as built.
struct ColumnCase
{
    const char* name;
    std::vector<SEMMsg> upper;
    std::vector<SEMMsg> lower;
    QList<int> expected;
};

// A voice filling the bar exactly.
const std::vector<SEMMsg> kFullBar = {Flagged(60, 0), Flagged(160, 0), Flagged(260, 0)};

TEST_F(ShortVoiceFlagsTest, AChordWhoseFlagsLeaveTheBarShortLosesThem)
{
    const ColumnCase cases[] = {
        {"a sixteenth among quarters in 3/4",
         {Flagged(60, 0), Flagged(160, 2), Flagged(260, 0)},
         kFullBar,
         {3, 3, 3}},
        {"a dotted eighth before an eighth and a quarter",
         {Flagged(60, 1, 1), Flagged(160, 1), Flagged(260, 0)},
         kFullBar,
         {3, 4, 3}},
        // An eighth short, the voice more likely lost an eighth rest than read a flag that is not printed.
        {"two quarters and an eighth",
         {Flagged(60, 0), Flagged(160, 0), Flagged(260, 1)},
         kFullBar,
         {3, 3, 4}},
        // With no voice of the column filling the bar, its length is not known.
        {"both staves short",
         {Flagged(60, 0), Flagged(160, 2), Flagged(260, 0)},
         {Flagged(60, 0), Flagged(160, 0)},
         {3, 5, 3}},
        {"two sixteenths that could each be the quarter",
         {Flagged(60, 2), Flagged(120, 2), Flagged(200, 0), DottedEighthRest(300)},
         kFullBar,
         {5, 5, 3, 4}},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.name);
        BuildColumn(c.upper, c.lower);
        EXPECT_EQ(NoteTypes(Bar(0, 0)), c.expected);
    }
}

// A lead sheet's line has no other voice to measure its bar by: the meter in force does.
TEST_F(ShortVoiceFlagsTest, ALoneLineIsMeasuredByItsMeter)
{
    struct Case
    {
        const char* name;
        int nBeats; // quarters to the bar
        std::vector<SEMMsg> notes;
        QList<int> expected;
    };
    // The second bar of each line.
    const Case cases[] = {
        {"an eighth read with two flags among quarters",
         4,
         {Flagged(460, 0), Flagged(520, 0), Flagged(580, 0), Flagged(640, 2), Flagged(700, 1)},
         {3, 3, 3, 4, 4}},
        {"an eighth short stays: a rest was lost",
         3,
         {Flagged(460, 0), Flagged(560, 0), Flagged(660, 1)},
         {3, 3, 4}},
        // Over the meter, a lost flag is told only by the room its chord is printed with.
        {"of two quarters over, the one printed close to its next note",
         3,
         {Flagged(460, 0), Flagged(560, 0), Flagged(600, 1), Flagged(700, 0)},
         {3, 4, 4, 3}},
        {"a single quarter over that could be the eighth stays",
         3,
         {BeamedEighth(460, 1, 2, 0), BeamedEighth(500, 1, 2, 1), BeamedEighth(560, 2, 2, 0),
          BeamedEighth(600, 2, 2, 1), Flagged(660, 1), Flagged(700, 0)},
         {4, 4, 4, 4, 4, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildLine(c.nBeats, c.notes);
        EXPECT_EQ(NoteTypes(Bar(0, 1)), c.expected);
    }
}

TEST_F(ShortVoiceFlagsTest, AChordThatLostItsFlagGetsItBack)
{
    const ColumnCase cases[] = {
        {"the only unbeamed quarter, last in the bar",
         {BeamedEighth(60, 1, 2, 0), BeamedEighth(100, 1, 2, 1), BeamedEighth(140, 2, 2, 0),
          BeamedEighth(180, 2, 2, 1), Flagged(220, 1), Flagged(260, 0)},
         kFullBar,
         {4, 4, 4, 4, 4, 4}},
        {"of three quarters, the one printed close to its next note",
         {Flagged(60, 0), Flagged(160, 0), Flagged(200, 1), Flagged(280, 0)},
         kFullBar,
         {3, 4, 4, 3}},
        // Evenly spaced quarters do not tell which one is the eighth.
        {"quarters spaced alike",
         {Flagged(60, 0), Flagged(140, 0), Flagged(220, 1), Flagged(260, 0)},
         kFullBar,
         {3, 3, 4, 3}},
        // The last chord is weighed by its room before the bar line, which is wider than a note's own.
        {"the last quarter, printed close to the bar line",
         {Flagged(60, 0), Flagged(160, 1), Flagged(220, 0), Flagged(340, 0)},
         kFullBar,
         {3, 4, 3, 4}},
        {"the last quarter, printed with a quarter's room before the bar line",
         {Flagged(60, 0), Flagged(160, 1), Flagged(220, 0), Flagged(300, 0)},
         kFullBar,
         {3, 4, 3, 3}},
        // With no voice of the column filling the bar, its length is not known.
        {"both staves over",
         {Flagged(60, 0), Flagged(160, 0), Flagged(200, 1), Flagged(280, 0)},
         {Flagged(60, 0), Flagged(130, 0), Flagged(200, 0), Flagged(270, 0)},
         {3, 3, 4, 3}},
        // A dot read where none is printed makes up the same half beat.
        {"a dotted quarter beside the quarter",
         {Flagged(60, 0, 1), BeamedEighth(160, 1, 2, 0), BeamedEighth(200, 1, 2, 1), Flagged(260, 0)},
         kFullBar,
         {3, 4, 4, 3}},
        // Three beamed eighths may be a triplet whose number was not read.
        {"three beamed eighths before the quarter",
         {BeamedEighth(60, 1, 3, 0), BeamedEighth(100, 1, 3, 1), BeamedEighth(140, 1, 3, 2),
          BeamedEighth(180, 2, 2, 0), BeamedEighth(220, 2, 2, 1), Flagged(280, 0)},
         kFullBar,
         {4, 4, 4, 4, 4, 3}},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.name);
        BuildColumn(c.upper, c.lower);
        EXPECT_EQ(NoteTypes(Bar(0, 0)), c.expected);
    }
}

// In a compound meter three eighths under one beam are its beat, no triplet that could make up the time.
TEST_F(ShortVoiceFlagsTest, ThreeBeamedEighthsAreTheBeatOfACompoundMeter)
{
    struct Case
    {
        const char* name;
        int nUp;
        int nDown;
        std::vector<SEMMsg> lower; // filling the bar
        QList<int> expected;
    };
    const std::vector<SEMMsg> upper = {BeamedEighth(60, 1, 3, 0), BeamedEighth(100, 1, 3, 1),
                                       BeamedEighth(140, 1, 3, 2), Flagged(220, 0), semkit::Rest(300, 8, 0)};
    const Case cases[] = {
        {"6/8", 6, 8, {Flagged(60, 0, 1), Flagged(220, 0, 1)}, {4, 4, 4, 4, 3}},
        {"3/4, where the three may be a triplet", 3, 4, kFullBar, {4, 4, 4, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildColumnIn(c.nUp, c.nDown, upper, c.lower);
        EXPECT_EQ(NoteTypes(Bar(0, 0)), c.expected);
    }
}

} // namespace
