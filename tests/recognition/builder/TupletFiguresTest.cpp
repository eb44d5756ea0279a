// A tuplet number standing between a note of its staff and one of the staff it is joined to (a piano's
// triplet of a quarter in the left hand and an eighth in the right) makes a tuplet of each note, with a
// hidden rest holding the other hand's time; a number over a group of its own staff, over two hands playing
// together or between staves that are no one instrument's makes none. A tuplet mark's class names its number.

#include "BuilderFixture.h"

#include "score/connectors/CScTuplet.h"

#include <utility>

namespace {

class TupletFiguresTest : public BuilderTest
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

SEMMsg Dotted(SEMMsg msg)
{
    msg.payload.chord.nDotCount = 1;
    return msg;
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

TEST_F(TupletFiguresTest, ANumberBetweenTheHandsMakesATupletInEachStaff)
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

TEST_F(TupletFiguresTest, ANumberAtADottedNoteAloneIsItsTuplet)
{
    struct Case
    {
        const char* name;
        std::vector<SEMMsg> notes; // a bar of 4/4 up to the bar line at 400
        int numberAt;              // engine x of the number's centre: the notes' own x's
        QList<int> expected;
    };
    const Case cases[] = {
        {"a dotted quarter among quarters",
         {Quarter(100), Dotted(Quarter(250)), Quarter(350)},
         250,
         {0, 3, 0}},
        // Three quarters' worth: a dotted half under a 3 sounds a half.
        {"a dotted half", {Dotted(semkit::Chord(100, true, 2, {0})), Quarter(300)}, 100, {3, 0}},
        {"a plain quarter", {Quarter(100), Quarter(250), Quarter(350)}, 250, {0, 0, 0}},
        // An eighth just beside the dotted note: the number may stand over the two.
        {"a dotted quarter with an eighth close by",
         {Dotted(Quarter(240)), Eighth(252), Quarter(350)},
         240,
         {0, 0, 0}},
        // Midway between two dotted quarters the number stands at neither.
        {"between two dotted quarters", {Dotted(Quarter(100)), Dotted(Quarter(250))}, 175, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        std::vector<SEMMsg> bar{semkit::Clef(2, 0), semkit::Time(4, 4, false)};
        bar.insert(bar.end(), c.notes.begin(), c.notes.end());
        bar.push_back(semkit::Barline(400));
        OneSystem(tree, {100}, {bar});
        Build(tree);
        CScBar* built = Bar(0, 0);
        const QList<CScBaseNote*> notes = Notes(built);
        ASSERT_EQ(notes.size(), static_cast<int>(c.notes.size()));
        // The number's page x from the notes': they stand at their engine x's, in order.
        int centre = 0;
        for (size_t i = 0; i < c.notes.size(); ++i) {
            if (c.notes[i].payload.chord.FlagPos.x == c.numberAt)
                centre = PageX(notes[static_cast<int>(i)]);
        }
        if (centre == 0)
            centre = (PageX(notes.first()) + PageX(notes.last())) / 2;
        const int top = CLoadSem::GetBarOrigin(built).y() - 200;
        EXPECT_EQ(builder->MakeDottedNoteTuplet(3, 2, CMRect(centre - 10, top, centre + 10, top + 40), built),
                  c.expected.contains(3));
        EXPECT_EQ(TupletNumbers(Notes(built)), c.expected);
        for (int i = 0; i < c.expected.size(); ++i) {
            if (c.expected[i] == 3) {
                EXPECT_EQ(notes[i]->GetDuration(true), notes[i]->GetDuration(false) * 2 / 3);
            }
        }
    }
}

TEST_F(TupletFiguresTest, ATupletMarksClassNamesItsNumber)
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
