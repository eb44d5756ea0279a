#include "BuilderFixture.h"

namespace {

using BarClefsTest = BuilderTest;

// A treble staff whose second bar (bar line at 100, the next at 200) holds a bass clef printed close after its
// bar line (8 staff heights are 48 engine units), then a third bar with no clef of its own. Where the clef
// stands among the second bar's notes decides whether it is the bar's own clef or a change inside it.
TEST_F(BarClefsTest, AClefCloseAfterABarLineOpensTheBarOnlyWithNoNoteBeforeIt)
{
    struct Case
    {
        const char* name;
        std::vector<SEMMsg> secondBar;
        int secondBarClef;      // the clef the second bar opens with (1 treble, 2 bass)
        QVector<int> secondKeys; // the middle-line notes of the second bar
    };
    const Case cases[] = {
        // The bar's own clef: every note of the bar and of the bar after reads the bass clef.
        {"own clef",
         {semkit::Clef(110, 1), semkit::Chord(130, false, 2, {0}), semkit::Chord(170, false, 2, {0}),
          semkit::Barline(200)},
         2,
         {50, 50}},
        // A short bar: the clef stands as close to the bar line, but after the bar's first note, which
        // keeps the treble clef.
        {"change after a note",
         {semkit::Chord(108, false, 2, {0}), semkit::Clef(135, 1), semkit::Chord(160, false, 2, {0}),
          semkit::Barline(200)},
         1,
         {71, 50}},
    };
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        const int system = tree.AddSystem(100, 40, 400, 64);
        tree.AddStaff(system, 100, kStaffSize);
        tree.AddBar(system, 0, {semkit::Clef(2, 0), semkit::Chord(50, false, 2, {0}), semkit::Barline(100)});
        tree.AddBar(system, 0, c.secondBar);
        tree.AddBar(system, 0, {semkit::Chord(240, false, 2, {0}), semkit::Barline(300)});
        Build(tree);
        auto keys = [this](int bar) {
            QVector<int> result;
            for (CScBaseNote* note : Notes(Bar(0, bar)))
                if (auto* stem = qobject_cast<CScStem*>(note))
                    result.append(stem->GetNoteHead(0)->GetMIDIKey());
            return result;
        };
        EXPECT_EQ(Bar(0, 0)->GetClefType(), 1) << c.name;
        EXPECT_EQ(keys(0), QVector<int>({71})) << c.name;
        EXPECT_EQ(Bar(0, 1)->GetClefType(), c.secondBarClef) << c.name;
        EXPECT_EQ(keys(1), c.secondKeys) << c.name;
        // Either way the bass clef is in force from the change on, into the next bar.
        EXPECT_EQ(Bar(0, 2)->GetClefType(), 2) << c.name;
        EXPECT_EQ(keys(2), QVector<int>({50})) << c.name;
    }
}

// A piano system of two staves, three bars each (bar lines at 100, 300, 400). The lower staff changes from
// the bass clef to the treble and back inside its second bar; a change holds from where it stands to the
// staff's next clef, in that staff only.
TEST_F(BarClefsTest, ClefChangesInsideASystemHoldFromWhereTheyStandToTheStaffsNextClef)
{
    semkit::SemTree tree = DefaultTree();
    const int system = tree.AddSystem(100, 40, 400, 124);
    const int upper = tree.AddStaff(system, 100, kStaffSize);
    const int lower = tree.AddStaff(system, 160, kStaffSize);
    for (int staff : {upper, lower}) {
        tree.AddBar(system, staff,
                    {semkit::Clef(2, staff == upper ? 0 : 1), semkit::Chord(50, false, 2, {0}),
                     semkit::Barline(100)});
    }
    tree.AddBar(system, upper,
                {semkit::Chord(120, false, 2, {0}), semkit::Chord(190, false, 2, {0}),
                 semkit::Chord(270, false, 2, {0}), semkit::Barline(300)});
    tree.AddBar(system, lower,
                {semkit::Chord(120, false, 2, {0}), semkit::Clef(160, 0), semkit::Chord(190, false, 2, {0}),
                 semkit::Clef(230, 1), semkit::Chord(270, false, 2, {0}), semkit::Barline(300)});
    tree.AddBar(system, upper, {semkit::Chord(340, false, 2, {0}), semkit::Barline(400)});
    tree.AddBar(system, lower,
                {semkit::Clef(315, 0), semkit::Chord(340, false, 2, {0}), semkit::Barline(400)});
    Build(tree);
    auto keys = [this](int staff, int bar) {
        QVector<int> result;
        for (CScBaseNote* note : Notes(Bar(staff, bar)))
            if (auto* stem = qobject_cast<CScStem*>(note))
                result.append(stem->GetNoteHead(0)->GetMIDIKey());
        return result;
    };
    EXPECT_EQ(keys(0, 0), QVector<int>({71}));
    EXPECT_EQ(keys(0, 1), QVector<int>({71, 71, 71}));
    EXPECT_EQ(keys(0, 2), QVector<int>({71}));
    EXPECT_EQ(keys(1, 0), QVector<int>({50}));
    EXPECT_EQ(keys(1, 1), QVector<int>({50, 71, 50}));
    // The last bar opens with its own treble clef.
    EXPECT_EQ(Bar(1, 2)->GetClefType(), 1);
    EXPECT_EQ(keys(1, 2), QVector<int>({71}));
}

// A clef change stands where the page shows it in its bar even when the bar before it lists a chord read at
// its bar line after that line (a head touching the line): the change is measured from the line still.
TEST_F(BarClefsTest, AClefChangeIsPlacedFromTheBarLineBeforeAChordListedAfterIt)
{
    semkit::SemTree tree = DefaultTree();
    const int system = tree.AddSystem(100, 40, 400, 64);
    tree.AddStaff(system, 100, kStaffSize);
    tree.AddBar(system, 0,
                {semkit::Clef(2, 0), semkit::Chord(50, false, 2, {0}), semkit::Barline(100),
                 semkit::Chord(96, false, 2, {0})});
    tree.AddBar(system, 0,
                {semkit::Chord(120, false, 2, {0}), semkit::Chord(160, false, 2, {0}), semkit::Clef(200, 1),
                 semkit::Chord(240, false, 2, {0}), semkit::Chord(280, false, 2, {0}), semkit::Barline(300)});
    tree.AddBar(system, 0, {semkit::Chord(340, false, 2, {0}), semkit::Barline(400)});
    Build(tree);
    auto keys = [this](int bar) {
        QVector<int> result;
        for (CScBaseNote* note : Notes(Bar(0, bar)))
            if (auto* stem = qobject_cast<CScStem*>(note))
                result.append(stem->GetNoteHead(0)->GetMIDIKey());
        return result;
    };
    EXPECT_EQ(Bar(0, 1)->GetClefType(), 1);
    EXPECT_EQ(keys(1), QVector<int>({71, 71, 50, 50}));
    EXPECT_EQ(keys(2), QVector<int>({50}));
}

} // namespace

namespace {

// A staff opening with each clef the engine reads, over one note on the middle line: the C clef on the line
// the engine measured its middle on (staff steps from the middle line, downward) and the G and F clefs with
// an octave figure above or below, each giving the bar its own clef type and the note its pitch.
TEST_F(BarClefsTest, EachEngineClefGivesItsTypeAndPitchesTheStaff)
{
    struct Case
    {
        const char* name;
        int shape;
        int pitchPos;
        int clefType;
        int middleKey; // the middle line's key under the clef
    };
    const Case cases[] = {
        {"treble", 0, 2, 1, 71},          {"bass", 1, -2, 2, 50},
        {"soprano C", 2, 4, 3, 67},       {"mezzo-soprano C", 2, 2, 4, 64},
        {"alto C", 2, 0, 5, 60},          {"tenor C", 2, -2, 6, 57},
        {"treble, 8 above", 3, 2, 9, 83}, {"treble, 8 below", 4, 2, 10, 59},
        {"bass, 8 above", 5, -2, 11, 62}, {"bass, 8 below", 6, -2, 12, 38},
    };
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        const int system = tree.AddSystem(100, 40, 400, 64);
        tree.AddStaff(system, 100, kStaffSize);
        tree.AddBar(
            system, 0,
            {semkit::Clef(2, c.shape, c.pitchPos), semkit::Chord(50, false, 2, {0}), semkit::Barline(100)});
        tree.AddBar(system, 0, {semkit::Chord(140, false, 2, {0}), semkit::Barline(200)});
        Build(tree);
        for (int b = 0; b < 2; ++b) {
            EXPECT_EQ(Bar(0, b)->GetClefType(), c.clefType) << c.name << ", bar " << b;
            QVector<int> keys;
            for (CScBaseNote* note : Notes(Bar(0, b)))
                if (auto* stem = qobject_cast<CScStem*>(note))
                    keys.append(stem->GetNoteHead(0)->GetMIDIKey());
            EXPECT_EQ(keys, QVector<int>({c.middleKey})) << c.name << ", bar " << b;
        }
    }
}

} // namespace
