// A tuplet number standing between a note of its staff and one of the staff it is joined to (a piano's
// triplet of a quarter in the left hand and an eighth in the right) makes a tuplet of each note, with a
// hidden rest holding the other hand's time; a number over a group of its own staff, over two hands playing
// together or between staves that are no one instrument's makes none. A tuplet mark's class names its number.

#include "BuilderFixture.h"

#include "recognition/builder/OcrTextReader.h"
#include "recognition/builder/SemSymbolClassifier.h"
#include "score/connectors/CScTuplet.h"
#include "score/notes/CScStem.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <map>
#include <utility>

namespace {

class TupletFiguresTest : public BuilderTest
{
protected:
    // A beamed group of 32nds with the given notes read a beam short or long (note index -> beams at its
    // stem), then a quarter, in the second bar of 2/4; the classifier's figure of the class is handed to the
    // builder over the group's middle. The bar's notes in *notes; the builder's answer.
    bool FigureOverGroup(int nFigureClass, int nNotes, const std::map<int, int>& offBeams,
                         QList<CScBaseNote*>* notes);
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
        // Three eighths under one beam of the upper staff are the number's own group, though the lower
        // staff's quarter stands between two of them as a partner of the one before it would.
        {"a group of three eighths of the upper staff's own",
         {semkit::Beamed(Eighth(150), 7, 3, 0, 1), semkit::Beamed(Eighth(230), 7, 3, 1, 1),
          semkit::Beamed(Eighth(310), 7, 3, 1, 0), Quarter(390)},
         {Quarter(150), Quarter(270)},
         true,
         {{1, 1}},
         {0, 0, 0, 0},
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

// A bracket over the right hand's eighths whose opening hook stands over a quarter of the left hand, stemmed
// up towards it, in a column the right hand leaves empty: each hand's note is a triplet, with a hidden rest
// for the other hand's part. A quarter stemmed away from the bracket, one sounding with the eighth, or one in
// a staff of another instrument is no part of the figure.
TEST_F(TupletFiguresTest, ABracketReachingBackToTheOtherHandsNoteMakesATupletInEachStaff)
{
    struct Case
    {
        const char* name;
        std::vector<SEMMsg> upper; // the second bar of 2/4, up to the bar line at 436
        std::vector<SEMMsg> lower;
        bool joined;
        QList<int> expectedUpper; // tuplet numbers after, hidden rests included
        QList<int> expectedLower;
    };
    const Case cases[] = {
        {"a quarter below reaching up, an eighth above",
         {Eighth(210), Eighth(350)},
         {Quarter(150), Quarter(290)},
         true,
         {3, 3, 3, 3},
         {3, 3, 3, 3}},
        {"the quarter stemmed down, away from the bracket",
         {Eighth(210), Eighth(350)},
         {semkit::Chord(150, false, 3, {0}), semkit::Chord(290, false, 3, {0})},
         true,
         {0, 0},
         {0, 0}},
        {"the hands playing together",
         {Eighth(210), Eighth(350)},
         {Quarter(210), Quarter(350)},
         true,
         {0, 0},
         {0, 0}},
        {"a singer's staff over a piano's",
         {Eighth(210), Eighth(350)},
         {Quarter(150), Quarter(290)},
         false,
         {0, 0},
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        const int system = tree.AddSystem(100, 40, 400, 164);
        for (const std::vector<SEMMsg>* notes : {&c.upper, &c.lower}) {
            const int staff = tree.AddStaff(system, notes == &c.upper ? 100 : 200, kStaffSize);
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
        ASSERT_EQ(upperNotes.size(), 2);
        ASSERT_EQ(lowerNotes.size(), 2);
        const int top = CLoadSem::GetBarOrigin(upper).y() - 200;
        // Each beat's bracket, from the earlier of its two notes to the eighth above.
        for (int beat = 0; beat < 2; ++beat) {
            const int left = std::min(PageX(lowerNotes[beat]), PageX(upperNotes[beat]));
            const bool made = builder->MakeCrossStaffBracketTuplet(
                3, 2, CMRect(left, top, PageX(upperNotes[beat]) + 20, top + 40), upper);
            EXPECT_EQ(made, c.expectedUpper.contains(3));
        }
        EXPECT_EQ(TupletNumbers(Notes(upper)), c.expectedUpper);
        EXPECT_EQ(TupletNumbers(Notes(lower)), c.expectedLower);
        if (c.expectedUpper.contains(3)) {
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

// A beamed group of n notes of one value at staff columns 150, 170, ...; nBeams lines join them, their stems
// end nTipY engine pixels below the staff's top (negative: above it). The notes named in offBeams were read
// with the number of beams paired with them instead.
std::vector<SEMMsg> BeamedGroup(int n, int nBeams, int id, int nTipY = 0,
                                const std::map<int, int>& offBeams = std::map<int, int>())
{
    std::vector<SEMMsg> group;
    for (int i = 0; i < n; ++i) {
        const auto off = offBeams.find(i);
        const int beams = off == offBeams.end() ? nBeams : off->second;
        SEMMsg chord = semkit::Chord(150 + 20 * i, true, 3, {0}, beams);
        chord.payload.chord.FlagPos.y = nTipY;
        group.push_back(semkit::Beamed(chord, id, n, i ? beams : 0, i + 1 < n ? beams : 0));
    }
    return group;
}

// A page of one 2/4 staff: a bar of two quarters, then the bar given.
semkit::SemTree AfterABarOfTwoQuarters(const std::vector<SEMMsg>& bar)
{
    semkit::SemTree tree = DefaultTree();
    const int system = tree.AddSystem(100, 40, 600, 64);
    const int staff = tree.AddStaff(system, 100, BuilderTest::kStaffSize);
    tree.AddBar(
        system, staff,
        {semkit::Clef(2, 0), semkit::Time(2, 4, false), Quarter(60), Quarter(90), semkit::Barline(120)});
    tree.AddBar(system, staff, bar);
    return tree;
}

// The page pixel whose model point is nearest the given one along a row (the engine page's scale, looked
// up rather than restated).
QPoint PagePixelAt(const CLoadSem& builder, int modelX, int modelY)
{
    QPoint best;
    int bestDistance = -1;
    for (int y = 0; y < BuilderTest::kImageHeight; y += 2) {
        const CMPoint at = builder.SourcePointToModel(0, y);
        const int d = std::abs(at.y() - modelY);
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best.setY(y);
        }
    }
    bestDistance = -1;
    for (int x = 0; x < 2500; ++x) {
        const CMPoint at = builder.SourcePointToModel(x, best.y());
        const int d = std::abs(at.x() - modelX);
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best.setX(x);
        }
    }
    return best;
}

bool TupletFiguresTest::FigureOverGroup(int nFigureClass, int nNotes, const std::map<int, int>& offBeams,
                                        QList<CScBaseNote*>* notes)
{
    score = std::make_unique<CScScore>();
    std::vector<SEMMsg> bar = BeamedGroup(nNotes, 3, 7, 0, offBeams);
    bar.push_back(Quarter(150 + 20 * nNotes + 30));
    bar.push_back(semkit::Barline(150 + 20 * nNotes + 80));
    semkit::SemTree tree = AfterABarOfTwoQuarters(bar);
    SemPageServices services;
    Build(tree, &services);
    CScBar* second = Bar(0, 1);
    *notes = Notes(second);
    if (notes->size() != nNotes + 1)
        return false;
    const int middle = (PageX(notes->first()) + PageX(notes->at(nNotes - 1))) / 2;
    const int top = CLoadSem::GetBarOrigin(second).y() - 4 * notes->first()->GetStaffSize();
    const QPoint at = PagePixelAt(*builder, middle, top - notes->first()->GetStaffSize());
    SemBitmapPiece figure;
    figure.image.Create(14, 20, 1);
    figure.x = at.x() - 7;
    figure.y = at.y() - 10;
    _AxANNRecogResults result;
    result.nClassID = nFigureClass;
    result.dScore = 0.9;
    return builder->DisplayUnknownTuplets(figure, result);
}

// A 7 or a 9 that neither the engine's words nor its triplet search read (they give nothing for the figure)
// is still the number the classifier read over one beam of just that many notes, and the meter tells in
// whose time: 7 32nds fill a quarter as 7 in the time of 8, 7 16ths as 7 in the time of 4.
TEST_F(TupletFiguresTest, ASevenOrNineOverItsBeamIsItsTupletInTheTimeTheMeterLeaves)
{
    struct Case
    {
        const char* name;
        int nFigureClass;
        int nNotes; // in the beam under the figure
        int nBeams; // 3: 32nds, 2: 16ths
        int nKindA; // 0: no tuplet
        int nKindB;
        int nQuarters = 1; // after the group, in the bar of 2/4
    };
    const Case cases[] = {
        {"seven 32nds and a quarter", 241, 7, 3, 7, 8},
        {"nine 32nds and a quarter", 247, 9, 3, 9, 8},
        {"seven 16ths and a quarter", 241, 7, 2, 7, 4},
        {"a 7 over six 32nds", 241, 6, 3, 0, 0},
        {"a 3 over three eighths", 223, 3, 1, 0, 0},
        // The bar a quarter short all the same: nine take the time of eight, never of sixteen.
        {"nine 32nds alone", 247, 9, 3, 9, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        std::vector<SEMMsg> bar = BeamedGroup(c.nNotes, c.nBeams, 7);
        for (int q = 0; q < c.nQuarters; ++q)
            bar.push_back(Quarter(150 + 20 * c.nNotes + 30));
        bar.push_back(semkit::Barline(150 + 20 * c.nNotes + 80));
        semkit::SemTree tree = AfterABarOfTwoQuarters(bar);
        SemPageServices services;
        Build(tree, &services);
        CScBar* second = Bar(0, 1);
        const QList<CScBaseNote*> notes = Notes(second);
        ASSERT_EQ(notes.size(), c.nNotes + c.nQuarters);
        // The figure two spaces over the group's middle.
        const int middle = (PageX(notes.first()) + PageX(notes[c.nNotes - 1])) / 2;
        const int top = CLoadSem::GetBarOrigin(second).y() - 4 * notes.first()->GetStaffSize();
        const QPoint at = PagePixelAt(*builder, middle, top - notes.first()->GetStaffSize());
        SemBitmapPiece figure;
        figure.image.Create(14, 20, 1);
        figure.x = at.x() - 7;
        figure.y = at.y() - 10;
        _AxANNRecogResults result;
        result.nClassID = c.nFigureClass;
        result.dScore = 0.9;
        EXPECT_EQ(builder->DisplayUnknownTuplets(figure, result), c.nKindA > 0);
        for (int i = 0; i < c.nNotes; ++i) {
            SCOPED_TRACE(i);
            CScBaseNote* note = notes[i];
            ASSERT_EQ(note->GetTupletCount(), c.nKindA > 0 ? 1 : 0);
            if (c.nKindA > 0) {
                EXPECT_EQ(note->GetTuplet(0)->GetKindA(), c.nKindA);
                EXPECT_EQ(note->GetTuplet(0)->GetKindB(), c.nKindB);
            }
        }
        if (c.nKindA > 0) {
            // Each note of the group rounds its share of the time down to a whole tick.
            EXPECT_NEAR(Sounding(notes), score->GetWholeNoteTicks() / 4 * (1 + c.nQuarters), c.nNotes)
                << "the group lasts a quarter";
        }
    }
}

// On a speckled page one note of a group of 32nds may be read with a beam more or fewer than the others (a
// speck at a beam's end, a gap in it). Under a 7 or a 9 with just that many notes the group is the figure's
// all the same, and the odd note takes the others' value; a group off in more than one note, or by more than
// a beam, stays as read.
TEST_F(TupletFiguresTest, AGroupUnderItsFigureWithOneNoteABeamOffIsItsTuplet)
{
    struct Case
    {
        const char* name;
        int nFigureClass;
        int nNotes;
        std::map<int, int> offBeams; // note index -> beams read at its stem
        int nKindA;                  // 0: no tuplet
    };
    const Case cases[] = {
        {"seven 32nds, the last read as a 16th", 241, 7, {{6, 2}}, 7},
        {"seven 32nds, the first read as a 16th", 241, 7, {{0, 2}}, 7},
        {"nine 32nds, one read as a 64th", 247, 9, {{3, 4}}, 9},
        {"seven 32nds, two read as 16ths", 241, 7, {{2, 2}, {5, 2}}, 0},
        {"seven notes, one an eighth", 241, 7, {{3, 1}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<CScBaseNote*> notes;
        const bool made = FigureOverGroup(c.nFigureClass, c.nNotes, c.offBeams, &notes);
        ASSERT_EQ(notes.size(), c.nNotes + 1);
        const QList<CScBaseNote*> group = notes.mid(0, c.nNotes);
        EXPECT_EQ(made, c.nKindA > 0);
        EXPECT_EQ(TupletNumbers(group), QVector<int>(c.nNotes, c.nKindA).toList());
        // A note of n beams is written as a 4 << n-th of a whole (3 beams: a 32nd).
        const int whole = score->GetWholeNoteTicks();
        if (c.nKindA > 0) {
            for (CScBaseNote* note : group)
                EXPECT_EQ(note->GetDuration(false), whole / 32) << "every note of the group is a 32nd";
            if (group.first()->GetTupletCount() == 1) {
                EXPECT_EQ(group.first()->GetTuplet(0)->GetKindB(), 8);
            }
            EXPECT_NEAR(Sounding(notes), whole / 2, c.nNotes) << "the group and the quarter fill 2/4";
        } else {
            for (const auto& off : c.offBeams)
                EXPECT_EQ(group[off.first]->GetDuration(false), whole / (4 << off.second))
                    << "a note off the group's value stays as read";
        }
    }
}

// Where a group slants across a staff line, the line hides its innermost beams over the stems where they
// meet, and a stretch of its notes reads a beam or two short; the words then read the figure's bowl as a 3.
// Under a 7 or a 9 the classifier read, just that many notes whose longer ones stand together are the
// figure's group, every note at the group's shortest value, unless their written length is n of one value:
// that is a rhythm a tuplet of n holds (two thirty-seconds, four sixteenths and an eighth under a 7), kept.
TEST_F(TupletFiguresTest, AGroupUnderItsFigureWhoseBeamsALineHidOverAStretchIsItsTuplet)
{
    struct Case
    {
        const char* name;
        int nFigureClass;
        int nNotes;
        std::map<int, int> offBeams; // note index -> beams read at its stem
        bool bOneValue;
    };
    const Case cases[] = {
        {"seven 32nds, three in the middle read as 16ths", 241, 7, {{2, 2}, {3, 2}, {4, 2}}, true},
        {"nine 32nds, the last four read as 16ths", 247, 9, {{5, 2}, {6, 2}, {7, 2}, {8, 2}}, true},
        {"seven 32nds, the first two read as eighths", 241, 7, {{0, 1}, {1, 1}}, true},
        {"a 7 over seven 16ths' worth", 241, 7, {{2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 1}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<CScBaseNote*> notes;
        const bool made = FigureOverGroup(c.nFigureClass, c.nNotes, c.offBeams, &notes);
        ASSERT_EQ(notes.size(), c.nNotes + 1);
        const QList<CScBaseNote*> group = notes.mid(0, c.nNotes);
        const int whole = score->GetWholeNoteTicks();
        if (!c.bOneValue) {
            for (const auto& off : c.offBeams)
                EXPECT_EQ(group[off.first]->GetDuration(false), whole / (4 << off.second))
                    << "a note of the tuplet's rhythm stays as read";
            continue;
        }
        EXPECT_TRUE(made);
        EXPECT_EQ(TupletNumbers(group), QVector<int>(c.nNotes, c.nNotes).toList());
        for (int i = 0; i < c.nNotes; ++i) {
            EXPECT_EQ(group[i]->GetDuration(false), whole / 32) << i;
            EXPECT_EQ(group[i]->GetLeftBeamCount(), i > 0 ? 3 : 0) << i;
            EXPECT_EQ(group[i]->GetRightBeamCount(), i + 1 < c.nNotes ? 3 : 0) << i;
        }
        if (group.first()->GetTupletCount() == 1) {
            EXPECT_EQ(group.first()->GetTuplet(0)->GetKindB(), 8);
        }
        EXPECT_NEAR(Sounding(notes), whole / 2, c.nNotes) << "the group and the quarter fill 2/4";
    }
}

// A dense group may lose a note, head and stem, between its neighbours. Under its 7 or 9 the group one note
// short is the figure's all the same where the gap the note left shows where it stood: the note before the
// gap takes its time, and the group keeps the time of its number. Evenly set, the page does not say where
// the note was lost: the group stays as read, unless the words read the 9 the tree named too (no tuplet of
// eight exists, so eight thirty-seconds under a 9 lost one); each note then sounds a ninth of the beat and
// the lost note's time stays missing.
TEST_F(TupletFiguresTest, AGroupUnderItsFigureThatLostANoteKeepsTheTimeOfItsNumber)
{
    struct Case
    {
        const char* name;
        int nFigureClass;
        int nSlots;            // places of the group, a note in each but the lost ones
        std::vector<int> lost; // none: the notes set evenly
        int nKindA;            // 0: no tuplet
        bool bWords = false;   // the engine's words read the figure's number there too
    };
    const Case cases[] = {
        {"nine 32nds, the sixth lost", 247, 9, {5}, 9},
        {"seven 32nds, the third lost", 241, 7, {2}, 7},
        {"eight 32nds set evenly under a 9", 247, 8, {}, 0},
        {"eight 32nds set evenly under a 9 the words read too", 247, 8, {}, 9, true},
        {"nine 32nds, two side by side lost", 247, 9, {3, 4}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        std::vector<int> places;
        for (int i = 0; i < c.nSlots; ++i) {
            if (std::find(c.lost.begin(), c.lost.end(), i) == c.lost.end())
                places.push_back(150 + 20 * i);
        }
        const int n = static_cast<int>(places.size());
        std::vector<SEMMsg> bar;
        for (int i = 0; i < n; ++i)
            bar.push_back(semkit::Beamed(semkit::Chord(places[i], true, 3, {0}, 3), 7, n, i ? 3 : 0,
                                         i + 1 < n ? 3 : 0));
        bar.push_back(Quarter(150 + 20 * c.nSlots + 30));
        bar.push_back(semkit::Barline(150 + 20 * c.nSlots + 80));
        semkit::SemTree tree = AfterABarOfTwoQuarters(bar);
        SemPageServices services;
        Build(tree, &services);
        CScBar* second = Bar(0, 1);
        const QList<CScBaseNote*> notes = Notes(second);
        ASSERT_EQ(notes.size(), n + 1);
        const QList<CScBaseNote*> group = notes.mid(0, n);
        const int middle = (PageX(notes.first()) + PageX(notes[n - 1])) / 2;
        const int top = CLoadSem::GetBarOrigin(second).y() - 4 * notes.first()->GetStaffSize();
        const QPoint at = PagePixelAt(*builder, middle, top - notes.first()->GetStaffSize());
        SemBitmapPiece figure;
        figure.image.Create(14, 20, 1);
        figure.x = at.x() - 7;
        figure.y = at.y() - 10;
        _AxANNRecogResults result;
        result.nClassID = c.nFigureClass;
        result.dScore = 0.9;
        if (c.bWords)
            services.textFragments.push_back(
                SemTextFragment{0, figure.x + 1, figure.y + 2, figure.x + 12, figure.y + 17, "9"});
        EXPECT_EQ(builder->DisplayUnknownTuplets(figure, result), c.nKindA > 0);
        EXPECT_EQ(TupletNumbers(group), QVector<int>(n, c.nKindA).toList());
        const int whole = score->GetWholeNoteTicks();
        for (int i = 0; i < n; ++i) {
            const bool beforeGap = c.nKindA > 0 && !c.lost.empty() && i == c.lost.front() - 1;
            EXPECT_EQ(group[i]->GetDuration(false), beforeGap ? whole / 16 : whole / 32) << "note " << i;
        }
        if (c.nKindA > 0 && c.lost.empty()) {
            ASSERT_EQ(group.first()->GetTupletCount(), 1);
            EXPECT_EQ(group.first()->GetTuplet(0)->GetKindB(), 8);
            for (int i = 0; i < n; ++i)
                EXPECT_NEAR(group[i]->GetDurationExact(true), whole / 4 / 9.0, 1e-6) << "note " << i;
        } else if (c.nKindA > 0) {
            ASSERT_EQ(group.first()->GetTupletCount(), 1);
            EXPECT_EQ(group.first()->GetTuplet(0)->GetKindB(), 8);
            double exact = 0;
            for (CScBaseNote* note : notes)
                exact += note->GetDurationExact(true);
            EXPECT_NEAR(exact, whole / 2, 1e-6) << "the group and the quarter fill 2/4";
        }
    }
}

// Two groups side by side whose beams lie along one staff line are read as one beam. Under its figure the
// end of the run it stands at is its group, where the notes left make a group of seven or nine of their own.
TEST_F(TupletFiguresTest, TwoGroupsReadAsOneBeamAreEachTheTupletOfTheFigureOverIt)
{
    struct Case
    {
        const char* name;
        std::vector<int> figures;  // the groups' sizes, a figure over the middle of each
        int nRun;                  // 32nds under the one beam
        std::vector<int> expected; // tuplet number of each note, in order
    };
    const Case cases[] = {
        {"a nine and a seven", {9, 7}, 16, {}},
        {"a seven and a nine", {7, 9}, 16, {}},
        // Four notes beside the nine are no group of their own.
        {"a nine over thirteen", {9}, 13, std::vector<int>(13, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        std::vector<SEMMsg> bar;
        for (int i = 0; i < c.nRun; ++i)
            bar.push_back(semkit::Beamed(semkit::Chord(150 + 20 * i, true, 3, {0}, 3), 7, c.nRun, i ? 3 : 0,
                                         i + 1 < c.nRun ? 3 : 0));
        bar.push_back(semkit::Barline(150 + 20 * c.nRun + 40));
        semkit::SemTree tree = AfterABarOfTwoQuarters(bar);
        SemPageServices services;
        Build(tree, &services);
        CScBar* second = Bar(0, 1);
        const QList<CScBaseNote*> notes = Notes(second);
        ASSERT_EQ(notes.size(), c.nRun);
        std::vector<int> expected = c.expected;
        int k = 0;
        for (int n : c.figures) {
            const int middle = (PageX(notes[k]) + PageX(notes[k + n - 1])) / 2;
            const int top = CLoadSem::GetBarOrigin(second).y() - 4 * notes.first()->GetStaffSize();
            const QPoint at = PagePixelAt(*builder, middle, top - notes.first()->GetStaffSize());
            SemBitmapPiece figure;
            figure.image.Create(14, 20, 1);
            figure.x = at.x() - 7;
            figure.y = at.y() - 10;
            _AxANNRecogResults result;
            result.nClassID = n == 9 ? 247 : 241;
            result.dScore = 0.9;
            builder->DisplayUnknownTuplets(figure, result);
            if (c.expected.empty())
                expected.insert(expected.end(), n, n);
            k += n;
        }
        EXPECT_EQ(TupletNumbers(notes), QList<int>(expected.begin(), expected.end()));
        // Each group a tuplet of its own (the meter later settles a seven's time).
        for (int i = 1; i < notes.size(); ++i) {
            if (expected[i] > 0 && expected[i] != expected[i - 1]) {
                EXPECT_NE(notes[i]->GetTuplet(0), notes[i - 1]->GetTuplet(0)) << i;
            }
        }
    }
}

// A beam drawn on to the stem of the note after a group (or before it) joins that note to the group's beam.
// Under a 7 or a 9 the group is the figure's notes of one value, and the note of another value at the
// beam's end keeps its own time.
TEST_F(TupletFiguresTest, AFigureOverItsGroupAndANoteItsBeamReachesIsTheGroupsTuplet)
{
    struct Case
    {
        const char* name;
        int nFigureClass;
        int nNotes;   // 32nds under the figure
        bool bBefore; // the eighth on the beam stands before them, else after
        int nKindA;   // 0: no tuplet
    };
    const Case cases[] = {
        {"nine 32nds and an eighth after them", 247, 9, false, 9},
        {"an eighth and seven 32nds after it", 241, 7, true, 7},
        {"eight 32nds and an eighth under a 9", 247, 8, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        const int nodes = c.nNotes + 1;
        std::vector<SEMMsg> bar;
        for (int i = 0; i < nodes; ++i) {
            const bool eighth = c.bBefore ? i == 0 : i == nodes - 1;
            const int beams = eighth ? 1 : 3;
            const int left = i == 0 ? 0 : c.bBefore && i == 1 ? 1 : beams;
            const int right = i + 1 == nodes ? 0 : !c.bBefore && i + 2 == nodes ? 1 : beams;
            bar.push_back(
                semkit::Beamed(semkit::Chord(150 + 20 * i, true, 3, {0}, beams), 7, nodes, left, right));
        }
        bar.push_back(Eighth(150 + 20 * nodes + 30));
        bar.push_back(semkit::Barline(150 + 20 * nodes + 80));
        semkit::SemTree tree = AfterABarOfTwoQuarters(bar);
        SemPageServices services;
        Build(tree, &services);
        CScBar* second = Bar(0, 1);
        const QList<CScBaseNote*> notes = Notes(second);
        ASSERT_EQ(notes.size(), nodes + 1);
        const QList<CScBaseNote*> group = notes.mid(c.bBefore ? 1 : 0, c.nNotes);
        CScBaseNote* eighth = notes[c.bBefore ? 0 : c.nNotes];
        const int whole = score->GetWholeNoteTicks();
        ASSERT_EQ(eighth->GetDuration(false), whole / 8);
        const int middle = (PageX(group.first()) + PageX(group.last())) / 2;
        const int top = CLoadSem::GetBarOrigin(second).y() - 4 * notes.first()->GetStaffSize();
        const QPoint at = PagePixelAt(*builder, middle, top - notes.first()->GetStaffSize());
        SemBitmapPiece figure;
        figure.image.Create(14, 20, 1);
        figure.x = at.x() - 7;
        figure.y = at.y() - 10;
        _AxANNRecogResults result;
        result.nClassID = c.nFigureClass;
        result.dScore = 0.9;
        EXPECT_EQ(builder->DisplayUnknownTuplets(figure, result), c.nKindA > 0);
        EXPECT_EQ(TupletNumbers(group), QVector<int>(c.nNotes, c.nKindA).toList());
        EXPECT_EQ(eighth->GetTupletCount(), 0);
        if (c.nKindA > 0) {
            double exact = 0;
            for (CScBaseNote* note : notes)
                exact += note->GetDurationExact(true);
            EXPECT_NEAR(exact, whole / 2, 1e-6) << "the group and the two eighths fill 2/4";
        }
    }
}

// A group of notes high over its staff carries its figure, at its beam, up among the staff above: the
// figure is read with the group in the staff beyond, unless the staff nearest it has such a group itself.
TEST_F(TupletFiguresTest, ANineAtTheBeamOfAGroupHighOverItsStaffIsThatGroupsFigure)
{
    struct Case
    {
        const char* name;
        bool bGroupAbove; // the upper staff holds a nine of its own under the figure
        bool bWordRead;   // the engine's words read the figure
        int nTupletsAbove;
        int nTupletsBelow;
    };
    const Case cases[] = {
        {"only the staff below has a nine", false, false, 0, 1},
        {"only the staff below has a nine, the words read it", false, true, 0, 1},
        {"both staves have a nine", true, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        for (int top : {100, 250}) {
            const int system = tree.AddSystem(top, 40, 600, kStaffSize);
            const int staff = tree.AddStaff(system, top, kStaffSize);
            tree.AddBar(system, staff,
                        {semkit::Clef(2, 0), semkit::Time(2, 4, false), Quarter(60), Quarter(90),
                         semkit::Barline(120)});
            std::vector<SEMMsg> bar;
            if (top == 250)
                bar = BeamedGroup(9, 3, 7, -100);
            else if (c.bGroupAbove)
                bar = BeamedGroup(9, 3, 8);
            else
                bar = {Quarter(190), Eighth(260), Eighth(300)};
            bar.push_back(Quarter(150 + 20 * 9 + 30));
            bar.push_back(semkit::Barline(150 + 20 * 9 + 80));
            tree.AddBar(system, staff, bar);
        }
        SemPageServices services;
        Build(tree, &services);
        CScBar* upper = Bar(0, 1);
        CScBar* lower = Bar(0, 3);
        ASSERT_TRUE(upper && lower);
        const QList<CScBaseNote*> group = Notes(lower);
        ASSERT_EQ(group.size(), 10);
        auto* stem = qobject_cast<CScStem*>(group.first());
        ASSERT_TRUE(stem);
        // The figure a space over the group's beam, over the group's middle, nearer the upper staff.
        const int space = group.first()->GetStaffSize();
        const int figureY = CLoadSem::GetBarOrigin(lower).y() + stem->GetStemTipY() - space / 4;
        const int upperBottom = CLoadSem::GetBarOrigin(upper).y();
        const int lowerTop = CLoadSem::GetBarOrigin(lower).y() - 4 * space;
        ASSERT_GT(figureY - upperBottom, space + 2) << "the figure nearer the beam than the upper staff";
        ASSERT_LT(figureY - upperBottom, lowerTop - figureY) << "the figure nearer the upper staff";
        const int middle = (PageX(group.first()) + PageX(group[8])) / 2;
        const QPoint at = PagePixelAt(*builder, middle, figureY);
        SemBitmapPiece figure;
        figure.image.Create(14, 20, 1);
        figure.x = at.x() - 7;
        figure.y = at.y() - 10;
        if (c.bWordRead)
            services.textFragments.push_back(
                SemTextFragment{0, figure.x + 1, figure.y + 2, figure.x + 12, figure.y + 17, "9"});
        _AxANNRecogResults result;
        result.nClassID = 247;
        result.dScore = 0.9;
        EXPECT_TRUE(builder->DisplayUnknownTuplets(figure, result));
        EXPECT_EQ(Notes(upper).first()->GetTupletCount(), c.nTupletsAbove);
        for (int i = 0; i < 9; ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(group[i]->GetTupletCount(), c.nTupletsBelow);
            if (c.nTupletsBelow > 0) {
                EXPECT_EQ(group[i]->GetTuplet(0)->GetKindA(), 9);
            }
        }
    }
}

// Sends every piece to the text reader and names whatever the tuplet numbers' network is asked about as one
// class.
class ScriptedNumbers : public SemPieceClassifier
{
public:
    // nPreClass: the pre-classifier's class of every piece (1: a word for the text reader).
    explicit ScriptedNumbers(int nClass, int nPreClass = 1) : m_nClass(nClass), m_nPreClass(nPreClass) {}
    bool IsClassifierCreated() const override { return true; }
    void PreClassify(QList<QPair<int, double>>& answers, const QList<CxImage>& images) override
    {
        answers.clear();
        for (int i = 0; i < images.size(); ++i)
            answers.append(qMakePair(m_nPreClass, 0.9));
    }
    _AxANNRecogResults Classify(const AxVector<double>&) override { return _AxANNRecogResults{478, 0.0, 0}; }
    _AxANNRecogResults ClassifyAtStep(const AxVector<double>&, int network) override
    {
        ++nAsked;
        return _AxANNRecogResults{m_nClass, 0.9, network};
    }
    int nAsked = 0;

private:
    int m_nClass;
    int m_nPreClass;
};

// A figure the engine took for a word of its text areas and could not read is cut from the page and asked
// of the tuplet numbers' network; where the network does not know the face, the text reader reads it.
TEST_F(TupletFiguresTest, AnUnreadWordOverASevenIsTheSevensFigure)
{
    struct Case
    {
        const char* name;
        int nNotes;   // 32nds in the beam under the word
        int nClass;   // what the network names the cut figure
        bool bReader; // a text reader is at hand
        int nKindA;   // the tuplet made, 0 for none
    };
    const Case cases[] = {
        {"the network reads the 7", 7, 241, false, 7},
        {"the reader reads the 7", 7, 213, true, 7},
        {"neither knows it", 7, 213, false, 0},
        {"a 7 over six notes", 6, 241, false, 0},
    };
    OcrTextReader reader;
    ASSERT_TRUE(reader.Init(CLoadSem::GetTessdataPath(), QStringLiteral("eng")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto makeTree = [&] {
            std::vector<SEMMsg> bar = BeamedGroup(c.nNotes, 3, 7);
            bar.push_back(Quarter(150 + 20 * c.nNotes + 30));
            bar.push_back(semkit::Barline(150 + 20 * c.nNotes + 80));
            semkit::SemTree tree = AfterABarOfTwoQuarters(bar);
            return tree;
        };
        // Where the figure stands: two spaces over the middle of the group, found in a first build.
        score = std::make_unique<CScScore>();
        semkit::SemTree first = makeTree();
        Build(first);
        QList<CScBaseNote*> notes = Notes(Bar(0, 1));
        ASSERT_EQ(notes.size(), c.nNotes + 1);
        const int middle = (PageX(notes.first()) + PageX(notes[c.nNotes - 1])) / 2;
        const int space = notes.first()->GetStaffSize();
        const QPoint at = PagePixelAt(*builder, middle, CLoadSem::GetBarOrigin(Bar(0, 1)).y() - 5 * space);

        SemPageServices services;
        services.pageBitmap = QImage(2500, kImageHeight, QImage::Format_Grayscale8);
        services.pageBitmap.fill(255);
        const QRect box(at.x() - 10, at.y() - 14, 20, 28);
        {
            QPainter painter(&services.pageBitmap);
            QFont font(QStringLiteral("Liberation Serif"));
            font.setPixelSize(30);
            font.setBold(true);
            font.setItalic(true);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(box, Qt::AlignCenter, QStringLiteral("7"));
        }
        SemTextFragment word;
        word.left = box.left();
        word.top = box.top();
        word.right = box.right() + 1;
        word.bottom = box.bottom() + 1;
        services.textFragments = {word};
        ScriptedNumbers numbers(c.nClass);
        score = std::make_unique<CScScore>();
        semkit::SemTree second = makeTree();
        MakeBuilder();
        builder->SetPieceClassifier(&numbers);
        builder->SetTextReader(c.bReader ? &reader : nullptr);
        builder->Load(second.Finish(), &widths, &heights, &services);
        notes = Notes(Bar(0, 1));
        ASSERT_EQ(notes.size(), c.nNotes + 1);
        EXPECT_EQ(numbers.nAsked > 0, c.nNotes == 7) << "only a word over an odd group is asked about";
        for (int i = 0; i < c.nNotes; ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(notes[i]->GetTupletCount(), c.nKindA > 0 ? 1 : 0);
            if (c.nKindA > 0) {
                EXPECT_EQ(notes[i]->GetTuplet(0)->GetKindA(), c.nKindA);
                EXPECT_EQ(notes[i]->GetTuplet(0)->GetKindB(), 8);
            }
        }
    }
}

// A one-bit piece of the ink of a figure drawn in a broad bold italic, cut to its ink, at a page point.
SemBitmapPiece FigurePiece(const QString& figure, QPoint at)
{
    QImage paper(60, 60, QImage::Format_Grayscale8);
    paper.fill(255);
    {
        QPainter painter(&paper);
        QFont font(QStringLiteral("Liberation Serif"));
        font.setPixelSize(34);
        font.setBold(true);
        font.setItalic(true);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(paper.rect(), Qt::AlignCenter, figure);
    }
    QRect ink;
    for (int y = 0; y < paper.height(); ++y)
        for (int x = 0; x < paper.width(); ++x)
            if (qGray(paper.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    SemBitmapPiece piece;
    piece.x = at.x() - ink.width() / 2;
    piece.y = at.y() - ink.height() / 2;
    piece.image.Create(ink.width(), ink.height(), 1);
    for (int y = 0; y < ink.height(); ++y)
        for (int x = 0; x < ink.width(); ++x)
            piece.image.SetPixelIndex(x, y, qGray(paper.pixel(ink.x() + x, ink.y() + y)) < 128 ? 0 : 1);
    return piece;
}

// A tuplet's figure in a face the tree does not know (a broad italic 3) comes from the pre-classifier as a
// tuplet's mark and from the tree as a bracket's half, taller than any half is: the text reader reads the
// figure, and the number makes its tuplet over one beam of just that many notes. A figure over another
// group (a fingering), or another piece the tree names a half so, stays for the text reader's words. So
// does a figure the tree names a 3 but the engine's words never read: the text reader, asked for the one
// character, says.
TEST_F(TupletFiguresTest, ATupletFigureTheTreeTakesForABracketHalfIsReadAsItsNumber)
{
    struct Case
    {
        const char* name;
        const char* figure;
        int nPreClass;  // the pre-classifier's class of the figure's piece
        int nTreeClass; // 213 a bracket's plain segment, 223 a bare 3
        bool bReader;   // a text reader is at hand
        int nNotes;     // eighths in the beam under the figure
        int nKindA;     // the tuplet made, 0 for none
    };
    const Case cases[] = {
        {"a tuplet's mark, the reader reads the 3", "3", 3, 213, true, 3, 3},
        {"a tuplet's mark, no reader", "3", 3, 213, false, 3, 0},
        {"a piece the pre-classifier took for a rest", "3", 24, 213, true, 3, 0},
        {"a 3 over two eighths", "3", 3, 213, true, 2, 0},
        {"a 6 over three eighths", "6", 3, 213, true, 3, 0},
        {"a 3 the tree names, the reader reads", "3", 3, 223, true, 3, 3},
        {"a 3 the tree names, no reader", "3", 3, 223, false, 3, 0},
        {"a 3 the tree names over two eighths", "3", 3, 223, true, 2, 0},
        {"a 6 the tree names a 3", "6", 3, 223, true, 3, 0},
    };
    OcrTextReader reader;
    ASSERT_TRUE(reader.Init(CLoadSem::GetTessdataPath(), QStringLiteral("eng")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto makeTree = [&] {
            std::vector<SEMMsg> bar = BeamedGroup(c.nNotes, 1, 7);
            bar.push_back(Quarter(150 + 20 * c.nNotes + 30));
            bar.push_back(semkit::Barline(150 + 20 * c.nNotes + 80));
            semkit::SemTree tree = AfterABarOfTwoQuarters(bar);
            return tree;
        };
        // Where the figure stands: a space over the stems' ends, over the middle of the group, found in a
        // first build.
        score = std::make_unique<CScScore>();
        semkit::SemTree first = makeTree();
        Build(first);
        QList<CScBaseNote*> notes = Notes(Bar(0, 1));
        ASSERT_EQ(notes.size(), c.nNotes + 1);
        const int middle = (PageX(notes.first()) + PageX(notes[c.nNotes - 1])) / 2;
        const int space = notes.first()->GetStaffSize();
        const QPoint at = PagePixelAt(*builder, middle, CLoadSem::GetBarOrigin(Bar(0, 1)).y() - 5 * space);

        SemPageServices services;
        services.pieces = {FigurePiece(QString::fromLatin1(c.figure), at)};
        ASSERT_GT(services.pieces.first().image.GetHeight(), services.pieces.first().image.GetWidth());
        ScriptedNumbers numbers(c.nTreeClass, c.nPreClass);
        score = std::make_unique<CScScore>();
        semkit::SemTree second = makeTree();
        MakeBuilder();
        builder->SetPieceClassifier(&numbers);
        builder->SetTextReader(c.bReader ? &reader : nullptr);
        builder->Load(second.Finish(), &widths, &heights, &services);
        notes = Notes(Bar(0, 1));
        ASSERT_EQ(notes.size(), c.nNotes + 1);
        EXPECT_EQ(TupletNumbers(notes.mid(0, c.nNotes)), QVector<int>(c.nNotes, c.nKindA).toList());
        EXPECT_EQ(notes.last()->GetTupletCount(), 0);
        if (c.nKindA > 0) {
            EXPECT_EQ(notes.first()->GetTuplet(0)->GetKindB(), 2);
            EXPECT_EQ(Sounding(notes), score->GetWholeNoteTicks() / 2)
                << "the triplet and the quarter fill 2/4";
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
