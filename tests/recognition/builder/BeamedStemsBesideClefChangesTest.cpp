#include "BuilderFixture.h"

#include "score/notes/CScStem.h"

namespace {

using BeamedStemsBesideClefChangesTest = BuilderTest;

TEST_F(BeamedStemsBesideClefChangesTest, ABeamUnderTheStaffKeepsThePagesStemsWhereTheBarChangesClef)
{
    // Four eighths of a 2/4 bar, their stems down to a beam the engine found under the staff (y 50; the
    // bottom line is at 25); the last two heads stand below the middle line, where the score's own rule
    // turns a stem up, and every own stem is shorter than these. A clef change in the bar lays the bar out:
    // with the beam joined only after it, the ends had taken that rule and the beam was fitted through
    // them, over the staff. Whether the change stands after the group or between its stems, every stem
    // keeps the page's side and ends a quarter space inside the beam's outer edge.
    struct Case
    {
        const char* name;
        int clefX; // 0: no clef change in the bar
    };
    const Case cases[] = {{"no change", 0}, {"change after the group", 250}, {"change inside the group", 160}};
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        const int steps[] = {-1, -3, 3, 2};
        std::vector<SEMMsg> bar{semkit::Clef(2, 0), semkit::Time(2, 4, false)};
        for (int i = 0; i < 4; ++i) {
            SEMMsg chord = semkit::Beamed(semkit::Chord(100 + 40 * i, false, 3, {steps[i]}), 1, 4, i > 0 ? 1 : 0,
                                          i < 3 ? 1 : 0);
            chord.payload.chord.FlagPos.y = 50;
            bar.push_back(chord);
        }
        if (c.clefX > 0)
            bar.push_back(semkit::Clef(c.clefX, 3));
        bar.push_back(semkit::Barline(400));
        OneSystem(tree, {100}, {bar});
        Build(tree);
        const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
        ASSERT_EQ(notes.size(), 4) << c.name;
        const int quarter = Bar(0, 0)->GetLineSpace() / 4;
        const int engineEnd = builder->GetStemEndY(50);
        for (int i = 0; i < 4; ++i) {
            auto* stem = qobject_cast<CScStem*>(notes[i]);
            ASSERT_NE(stem, nullptr) << c.name << " " << i;
            ASSERT_NE(stem->GetBeam(), nullptr) << c.name << " " << i;
            EXPECT_EQ(stem->GetAutoStemType(), 2) << c.name << " " << i;
            EXPECT_EQ(stem->GetLinePosY() - engineEnd, -quarter) << c.name << " " << i;
        }
    }
}

} // namespace
