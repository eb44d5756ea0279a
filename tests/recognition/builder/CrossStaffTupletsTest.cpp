// A tuplet number standing between a note of its staff and one of the staff it is joined to (a piano's
// triplet of a quarter in the left hand and an eighth in the right) makes a tuplet of each note, with a
// hidden rest holding the other hand's time; a number over a group of its own staff, over two hands playing
// together or between staves that are no one instrument's makes none. A tuplet mark's class names its number.

#include "BuilderFixture.h"

#include "score/connectors/CScTuplet.h"

#include <utility>

namespace {

class CrossStaffTupletsTest : public BuilderTest
{
};

SEMMsg Quarter(int x)
{
    return semkit::Chord(x, true, 3, {0});
}

SEMMsg Eighth(int x)
{
    return semkit::Chord(x, true, 3, {0}, 1);
}

int PageX(CScBaseNote* note)
{
    return CLoadSem::GetBarOrigin(note->GetSuperBar()).x() + note->GetPosX();
}

QList<int> TupletNumbers(const QList<CScBaseNote*>& notes)
{
    QList<int> numbers;
    for (CScBaseNote* note : notes)
        numbers.append(note->GetTupletCount() > 0 ? note->GetTuplet(0)->GetKindA() : 0);
    return numbers;
}

// 1 for a printed note or rest, 0 for a hidden rest holding the other staff's time.
QList<int> Printed(const QList<CScBaseNote*>& notes)
{
    QList<int> printed;
    for (CScBaseNote* note : notes) {
        auto* rest = qobject_cast<CScRest*>(note);
        printed.append(rest && !rest->IsVisible() && rest->HoldsSilence() ? 0 : 1);
    }
    return printed;
}

int Sounding(const QList<CScBaseNote*>& notes)
{
    int total = 0;
    for (CScBaseNote* note : notes)
        total += note->GetDuration(true);
    return total;
}

TEST_F(CrossStaffTupletsTest, ANumberBetweenTheHandsMakesATupletInEachStaff)
{
    struct Case
    {
        const char* name;
        std::vector<SEMMsg> upper; // the second bar of 2/4, up to the bar line at 436
        std::vector<SEMMsg> lower;
        bool joined;                              // bar lines drawn through both staves
        std::vector<std::pair<int, int>> numbers; // each number midway between lower note i and upper note j
        QList<int> expectedUpper;                 // tuplet numbers after, hidden rests included
        QList<int> expectedLower;
    };
    const Case cases[] = {
        // Each beat a quarter below and an eighth above: each hand holds a hidden rest for the other's part.
        {"a quarter below and an eighth above under each 3",
         {Eighth(210), Eighth(350)},
         {Quarter(150), Quarter(290)},
         true,
         {{0, 0}, {1, 1}},
         {3, 3, 3, 3},
         {3, 3, 3, 3}},
        {"the same between a singer's staff and a piano's",
         {Eighth(210), Eighth(350)},
         {Quarter(150), Quarter(290)},
         false,
         {{0, 0}, {1, 1}},
         {0, 0},
         {0, 0}},
        // The left hand's quarters under the right hand's eighths sound with them: no figure passes.
        {"the hands playing together",
         {Eighth(150), Eighth(290)},
         {Quarter(150), Quarter(290)},
         true,
         {{0, 0}, {1, 1}},
         {0, 0},
         {0, 0}},
        // A quarter and an eighth of the upper staff around the number are its own triplet, though a note of
        // the lower staff stands between them.
        {"a group of the upper staff's own",
         {Quarter(150), Eighth(250)},
         {Quarter(200)},
         true,
         {{0, 0}},
         {0, 0},
         {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        const int system = tree.AddSystem(100, 40, 400, 164);
        for (const std::vector<SEMMsg>* notes : {&c.upper, &c.lower}) {
            const int staff = tree.AddStaff(system, notes == &c.upper ? 100 : 200, kStaffSize);
            // A full first bar, so that the bar weighed is not taken for an upbeat.
            tree.AddBar(system, staff,
                        {semkit::Clef(2, 0), semkit::Time(2, 4, false), Quarter(60), Quarter(90),
                         semkit::Barline(120)});
            std::vector<SEMMsg> bar = *notes;
            bar.push_back(semkit::Barline(436));
            tree.AddBar(system, staff, bar);
        }
        SemPageServices services;
        if (c.joined)
            services.staffConnections = {SemStaffConnection{0, 0, 1, 0, 1}};
        Build(tree, &services);
        CScBar* upper = Bar(0, 1);
        CScBar* lower = Bar(1, 1);
        const QList<CScBaseNote*> upperNotes = Notes(upper);
        const QList<CScBaseNote*> lowerNotes = Notes(lower);
        for (const auto& number : c.numbers) {
            const int centre = (PageX(lowerNotes[number.first]) + PageX(upperNotes[number.second])) / 2;
            const int top = CLoadSem::GetBarOrigin(upper).y() - 200;
            const bool made =
                builder->MakeCrossStaffTuplet(3, 2, CMRect(centre - 10, top, centre + 10, top + 40), upper);
            EXPECT_EQ(made, c.expectedUpper.contains(3));
        }
        EXPECT_EQ(TupletNumbers(Notes(upper)), c.expectedUpper);
        EXPECT_EQ(TupletNumbers(Notes(lower)), c.expectedLower);
        if (c.expectedUpper.contains(3)) {
            // Hidden rest first above, note first below; each hand's voice fills its bar.
            EXPECT_EQ(Printed(Notes(upper)), QList<int>({0, 1, 0, 1}));
            EXPECT_EQ(Printed(Notes(lower)), QList<int>({1, 0, 1, 0}));
            EXPECT_EQ(Sounding(Notes(upper)), score->GetWholeNoteTicks() / 2);
            EXPECT_EQ(Sounding(Notes(lower)), score->GetWholeNoteTicks() / 2);
        }
    }
}

TEST_F(CrossStaffTupletsTest, ATupletMarksClassNamesItsNumber)
{
    // Each number's classes (its brackets, then its bare digit) in turn from 214; classes outside are no
    // tuplet marks.
    const std::pair<int, int> cases[] = {{213, 0}, {214, 2}, {216, 2}, {217, 3}, {223, 3}, {224, 4},
                                         {232, 5}, {238, 6}, {241, 7}, {244, 8}, {247, 9}, {248, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(CLoadSem::GetTupletNumberOfClass(c.first), c.second);
    }
}

} // namespace
