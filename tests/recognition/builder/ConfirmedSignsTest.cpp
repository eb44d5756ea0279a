// A staff's clef checked against the staff's other systems, and a column's meter against the bars its staves
// fill, once the page's notes are read.

#include "BuilderFixture.h"

namespace {

using ConfirmedSignsTest = BuilderTest;

// Four quarters at the given steps (0 the middle line), then the bar line.
std::vector<SEMMsg> QuarterBar(std::vector<SEMMsg> opening, const std::vector<int>& steps)
{
    std::vector<SEMMsg> bar = std::move(opening);
    for (size_t i = 0; i < steps.size(); ++i)
        bar.push_back(semkit::Chord(80 + 70 * static_cast<int>(i), true, 3, {steps[i]}));
    bar.push_back(semkit::Barline(400));
    return bar;
}

QVector<int> Keys(const QList<CScBaseNote*>& notes)
{
    QVector<int> keys;
    for (CScBaseNote* note : notes)
        if (auto* stem = qobject_cast<CScStem*>(note))
            keys.append(stem->GetNoteHead(0)->GetMIDIKey());
    return keys;
}

// A viola's staff over four systems of one bar each, in the alto clef (C on the middle line), its melody
// about middle C; the third system's clef reads as a treble clef. Printed so, its notes join the systems
// around them a seventh higher; a staff that truly changes clef for a system has notes that join smoothly
// under the clef it prints.
TEST_F(ConfirmedSignsTest, AClefOneSystemAloneReadsTakesTheStaffsConfirmedClefUnlessItsNotesJoinOnlyUnderIt)
{
    const SEMMsg alto = semkit::Clef(2, 2, 0);
    const SEMMsg treble = semkit::Clef(2, 0);
    struct Case
    {
        const char* name;
        std::vector<int> thirdSteps; // the third system's notes, as printed
        int thirdClef;               // the clef the third system opens with after the build
        QVector<int> thirdKeys;
    };
    const Case cases[] = {
        // Middle C and the notes beside it, printed in the alto clef as the other systems are.
        {"the alto clef read as treble", {0, -1, 0, 1}, 5, {60, 62, 60, 59}},
        // Printed in the treble clef: C below the staff, on its ledger line, and the steps beside it.
        {"a system truly in the treble clef", {6, 5, 6, 7}, 1, {60, 62, 60, 59}},
    };
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        for (int s = 0; s < 4; ++s) {
            const int top = 100 + 200 * s;
            const int system = tree.AddSystem(top, 40, 400, 64);
            const int staff = tree.AddStaff(system, top, kStaffSize);
            std::vector<SEMMsg> opening{s == 2 ? treble : alto};
            if (s == 0)
                opening.push_back(semkit::Time(4, 4, false));
            tree.AddBar(system, staff,
                        QuarterBar(opening, s == 2 ? c.thirdSteps : std::vector<int>{0, 1, -1, 0}));
        }
        Build(tree);
        EXPECT_EQ(Bar(0, 2)->GetClefType(), c.thirdClef) << c.name;
        EXPECT_EQ(Keys(Notes(Bar(0, 2))), c.thirdKeys) << c.name;
        for (int b : {0, 1, 3}) {
            EXPECT_EQ(Bar(0, b)->GetClefType(), 5) << c.name << " bar " << b;
            EXPECT_EQ(Keys(Notes(Bar(0, b))), QVector<int>({60, 59, 62, 60})) << c.name << " bar " << b;
        }
    }
}

// A staff that changes clef inside a system opens the next one in the clef it changed to: here the second
// system goes from the alto clef to the treble clef after its second note, and the third opens in the treble
// clef, its notes on the middle line. The staff's systems need not agree, and the third keeps its clef.
TEST_F(ConfirmedSignsTest, AStaffThatChangesClefInsideASystemKeepsTheClefsItsSystemsOpenWith)
{
    const SEMMsg alto = semkit::Clef(2, 2, 0);
    semkit::SemTree tree = DefaultTree();
    for (int s = 0; s < 4; ++s) {
        const int top = 100 + 200 * s;
        const int system = tree.AddSystem(top, 40, 400, 64);
        const int staff = tree.AddStaff(system, top, kStaffSize);
        std::vector<SEMMsg> bar;
        if (s == 1) {
            bar = {alto, semkit::Chord(80, true, 3, {0}), semkit::Chord(150, true, 3, {0}), semkit::Clef(185, 0),
                   semkit::Chord(220, true, 3, {0}), semkit::Chord(290, true, 3, {0}), semkit::Barline(400)};
        } else {
            std::vector<SEMMsg> opening{s == 2 ? semkit::Clef(2, 0) : alto};
            if (s == 0)
                opening.push_back(semkit::Time(4, 4, false));
            bar = QuarterBar(opening, s == 2 ? std::vector<int>{0, 0, 0, 0} : std::vector<int>{0, 1, -1, 0});
        }
        tree.AddBar(system, staff, bar);
    }
    Build(tree);
    EXPECT_EQ(Keys(Notes(Bar(0, 1))), QVector<int>({60, 60, 71, 71}));
    EXPECT_EQ(Bar(0, 2)->GetClefType(), 1);
    EXPECT_EQ(Keys(Notes(Bar(0, 2))), QVector<int>({71, 71, 71, 71}));
}

// A quartet system of two bars: the upper three staves read 3/4, the cello's sign reads 2/4. Where the
// cello's bars hold three quarters, as the others' do, its sign was misread and takes the column's meter;
// where they hold two, the cello prints a meter of its own and keeps it.
TEST_F(ConfirmedSignsTest, AColumnTakesTheMeterTheBarsOfMostStavesFill)
{
    struct Case
    {
        const char* name;
        int celloQuarters;
        int celloUp; // the cello's meter after the build, over 4
    };
    const Case cases[] = {
        {"the cello's bars hold three quarters", 3, 3},
        {"the cello's bars hold two quarters", 2, 2},
    };
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        const std::vector<int> tops{100, 160, 220, 280};
        const int system = tree.AddSystem(tops.front(), 40, 400, tops.back() - tops.front() + 64);
        for (int k = 0; k < 4; ++k) {
            const int staff = tree.AddStaff(system, tops[k], kStaffSize);
            const int quarters = k == 3 ? c.celloQuarters : 3;
            for (int b = 0; b < 2; ++b) {
                std::vector<SEMMsg> bar;
                if (b == 0) {
                    bar.push_back(semkit::Clef(2, k < 2 ? 0 : 1));
                    bar.push_back(semkit::Time(k == 3 ? 2 : 3, 4, false));
                }
                for (int q = 0; q < quarters; ++q)
                    bar.push_back(semkit::Chord(200 * b + 60 + 45 * q, true, 3, {0}));
                bar.push_back(semkit::Barline(200 * b + 200));
                tree.AddBar(system, staff, bar);
            }
        }
        Build(tree);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(TimeOf(Bar(k, 0))->GetTimeUp(), 3) << c.name << " staff " << k;
        // The bar that prints the sign: the bars after it carry the column's meter as before.
        EXPECT_EQ(TimeOf(Bar(3, 0))->GetTimeUp(), c.celloUp) << c.name;
        EXPECT_EQ(TimeOf(Bar(3, 0))->GetTimeDn(), 4) << c.name;
        EXPECT_EQ(Notes(Bar(3, 0)).size(), c.celloQuarters) << c.name;
    }
}

} // namespace
