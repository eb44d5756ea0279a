#include "BuilderFixture.h"

#include "score/connectors/CScTie.h"

#include <QPainter>

namespace {

// A staff table of one straight five-line staff (page pixels = engine units at spacing 16384).
SemPageServices OneStaffServices(int left, int right, int top, int space)
{
    SemPageServices services;
    RecognizedStaff staff;
    staff.nLeft = left;
    staff.nRight = right;
    staff.nSystem = 0;
    staff.nSpacing = space * 1024;
    for (int k = 0; k < 5; ++k)
        staff.lineY[k].assign(static_cast<size_t>(right - left), (top + k * space) * 1024);
    services.staffData.staves.push_back(staff);
    services.staffData.nPageStaffSpacing = 16 * 1024;
    services.pageBitmap = QImage(600, 400, QImage::Format_Grayscale8);
    services.pageBitmap.fill(Qt::white);
    QPainter painter(&services.pageBitmap);
    painter.setPen(Qt::black);
    for (int k = 0; k < 5; ++k)
        painter.drawLine(left, top + k * space, right - 1, top + k * space);
    return services;
}

using BarSearchTest = BuilderTest;

TEST_F(BarSearchTest, APointBetweenColumnsSearchesTheNearestColumn)
{
    semkit::SemTree tree = DefaultTree();
    OneSystem(tree, {100},
              {{semkit::Chord(60, false, 2, {0}), semkit::Barline(150)},
               {semkit::Chord(200, false, 2, {2}), semkit::Barline(400)}});
    Build(tree);
    CScSystem* system = score->GetPage(0)->GetSystemAt(0);
    // Narrow the first column so that x 130 (engine) lies between the columns.
    Bar(0, 0)->GetSuperGuideBar()->SetViewWidth(400);
    Bar(0, 1)->SetPosX(560);
    SEMSystem* engineSystem = &tree.Page()->pSystems[0];
    CScNoteHead* head = nullptr;
    CScBaseNote* note = builder->FindNoteAtPoint(system, QPoint(130, 12), engineSystem, &head, nullptr);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note, Notes(Bar(0, 1)).value(0)); // 130 is 10 from the second column and 30 from the first
    EXPECT_NE(head, nullptr);
    // Inside a column the column's note is found.
    note = builder->FindNoteAtPoint(system, QPoint(70, 12), engineSystem, &head, nullptr);
    EXPECT_EQ(note, Notes(Bar(0, 0)).value(0));
}

// A point as far from a head of the upper staff as from one of the lower belongs to the upper staff's note:
// the staves are searched from the top and only a nearer note displaces the one found.
TEST_F(BarSearchTest, APointEquallyFarFromNotesOfTwoStavesFindsTheUpperOne)
{
    // A half note on the upper staff's bottom line and one on the lower staff's top line, in one column.
    semkit::SemTree tree = DefaultTree();
    OneSystem(tree, {100, 200}, {{semkit::Chord(60, false, 2, {4}), semkit::Barline(400)}});
    SEMMusicData* data = tree.Finish();
    data->pPages->pSystems[0].pStaves[1].pBars[0].pMsgs[0].payload.chord.notes[0].nPitchPos = -4;
    MakeBuilder();
    builder->Load(data, &widths, &heights);
    CScSystem* system = score->GetPage(0)->GetSystemAt(0);
    SEMSystem* engineSystem = &tree.Page()->pSystems[0];
    CScBaseNote* upper = Notes(Bar(0, 0)).value(0);
    CScBaseNote* lower = Notes(Bar(1, 0)).value(0);
    ASSERT_TRUE(upper && lower);
    struct Case
    {
        int y; // engine rows under the system's top
        CScBaseNote* found;
    };
    // Row 62 rounds to the staff step 21 below the upper staff's top line and to 13 above the lower staff's:
    // six and a half spaces from either head. One row lower the lower head is a half space nearer.
    const Case cases[] = {{61, upper}, {62, upper}, {63, lower}};
    for (const Case& c : cases) {
        CScNoteHead* head = nullptr;
        EXPECT_EQ(builder->FindNoteAtPoint(system, QPoint(60, c.y), engineSystem, &head, nullptr), c.found) << c.y;
        ASSERT_NE(head, nullptr) << c.y;
        EXPECT_EQ(head->GetSuperStem(), c.found) << c.y;
    }
}

TEST_F(BarSearchTest, TheBarAtAnEnginePointIsTheNearestOnThePage)
{
    semkit::SemTree tree = DefaultTree();
    OneSystem(tree, {100, 160}, {{semkit::Barline(150)}, {semkit::Barline(400)}});
    Build(tree);
    QPoint relative;
    // Inside the lower staff's second bar, engine units from the page's corner.
    EXPECT_EQ(builder->FindBarAtPixel(QPoint(40 + 300, 175), &relative, false), Bar(1, 1));
    EXPECT_EQ(relative.x(), 4 * 300 - Bar(1, 1)->GetPosX());
    // Far to the left of everything: the first bar of the nearer staff.
    EXPECT_EQ(builder->FindBarAtPixel(QPoint(0, 110), &relative, false), Bar(0, 0));
}

// The slur step checks a tie it found against the engine's curve by the heights of the two ends alone: a
// curve drawn from a head's side or its middle has its end anywhere across the head, and the next column's
// head may be far along; three staff spaces up or down decide.
TEST_F(BarSearchTest, ATieLiesOnACurveWhoseEndsAreWithinThreeSpacesInHeight)
{
    semkit::SemTree tree = DefaultTree();
    OneSystem(tree, {100},
              {{semkit::Chord(60, false, 3, {0}), semkit::Chord(120, false, 3, {0}), semkit::Barline(400)}});
    Build(tree);
    const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
    ASSERT_EQ(notes.size(), 2);
    auto* from = qobject_cast<CScStem*>(notes[0]);
    auto* to = qobject_cast<CScStem*>(notes[1]);
    ASSERT_TRUE(from && to);
    auto* tie = qobject_cast<CScTie*>(from->GetPart()->CreateMultiNodeObject(ScKind::kTie));
    ASSERT_NE(tie, nullptr);
    ASSERT_TRUE(tie->Connect(from->GetNoteHead(0), to->GetNoteHead(0), false));
    const int b = from->GetStaffSize();
    ASSERT_GT(b, 0);
    // The tie's ends in engine units from the bar's origin (4 model units each).
    const int startY = (from->GetNoteHead(0)->GetPosY() + tie->GetStartOffset().y()) / 4;
    const int endY = (to->GetNoteHead(0)->GetPosY() + tie->GetEndOffset().y()) / 4;
    const int within = (3 * b - 4) / 4; // model 3 b less the rounding of the ends to engine units
    const int beyond = 3 * b / 4 + 2;   // past it
    struct Case
    {
        const char* name;
        QPoint p1;
        QPoint p2;
        bool withStart;
        bool withEnd;
        bool onCurve;
    };
    const Case cases[] = {
        {"both ends at the heads' heights, far to the sides", {-300, startY}, {900, endY}, true, true, true},
        {"both ends three spaces off, above and below", {0, startY - within}, {0, endY + within}, true, true, true},
        {"the start too high", {0, startY - beyond}, {0, endY}, true, true, false},
        {"the end too low", {0, startY}, {0, endY + beyond}, true, true, false},
        {"the end too low where only the start counts", {0, startY}, {0, endY + beyond}, true, false, true},
        {"the start too high where only the end counts", {0, startY - beyond}, {0, endY}, false, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(builder->IsTieOnCurve(Bar(0, 0), &tree.Page()->pSystems[0], tie, c.p1, c.p2, c.withStart,
                                        c.withEnd),
                  c.onCurve)
            << c.name;
    EXPECT_FALSE(builder->IsTieOnCurve(nullptr, &tree.Page()->pSystems[0], tie, {0, startY}, {0, endY}, true,
                                       true));
    EXPECT_FALSE(
        builder->IsTieOnCurve(Bar(0, 0), &tree.Page()->pSystems[0], nullptr, {0, startY}, {0, endY}, true, true));
}

TEST_F(BarSearchTest, BeamsStandingOutsideTheBarsInkAreShortened)
{
    struct Case
    {
        const char* name;
        bool inkUnderTheBeam;
        bool shortened;
    };
    const Case cases[] = {{"no ink where the beam stands", false, true},
                          {"the beam's ink printed", true, false}};
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        SemPageServices services = OneStaffServices(40, 440, 100, 6);
        semkit::SemTree tree = DefaultTree();
        std::vector<SEMMsg> bar;
        for (int i = 0; i < 3; ++i) {
            SEMMsg chord =
                semkit::Beamed(semkit::Chord(60 + 20 * i, false, 3, {-2}), 1, 3, i ? 1 : 0, i < 2 ? 1 : 0);
            chord.payload.chord.FlagPos.y = 96; // the stems end 2 staff spaces under the bottom line
            bar.push_back(chord);
        }
        bar.push_back(semkit::Barline(400));
        OneSystem(tree, {100}, {bar});
        if (c.inkUnderTheBeam) {
            QPainter painter(&services.pageBitmap);
            painter.fillRect(QRect(95, 130, 50, 15), Qt::black);
        }
        Build(tree, &services);
        const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
        ASSERT_EQ(notes.size(), 3) << c.name;
        ASSERT_NE(notes[0]->GetBeam(), nullptr) << c.name;
        const int half = Bar(0, 0)->GetLineSpace() / 2;
        for (CScBaseNote* note : notes) {
            auto* chord = qobject_cast<CScStem*>(note);
            const int length = chord->GetStemLengthNow();
            EXPECT_GE(length, half) << c.name;
            if (c.shortened)
                EXPECT_LT(length, 4 * 2 * half) << c.name; // less than the 4 spaces the engine saw
            else
                EXPECT_GE(length, 4 * 2 * half - half) << c.name;
        }
    }
}

// A beam standing above the bar's ink (the engine read its stems too long) comes down until the top edge of
// its line, as the beam draws it, meets the ink: every stem of the beam is shortened by that distance, but
// none below half a line space.
TEST_F(BarSearchTest, AnUpBeamAboveTheInkComesDownToItsLinesTopEdge)
{
    struct Case
    {
        const char* name;
        int shape;
        int step;
        bool shortestStems; // the beam stands higher over the ink than its stems are long
    };
    const Case cases[] = {{"plain eighths", 3, 2, false},
                          {"grace eighths", 4, 2, false},
                          {"eighths over the staff", 3, -10, true}};
    for (const Case& c : cases) {
        QList<int> lengths[2];
        int edges[2] = {0, 0};
        int inkTop = 0;
        for (int fitted = 0; fitted < 2; ++fitted) {
            score = std::make_unique<CScScore>();
            // The ink of the bar is its staff's lines, the top one at row 100.
            SemPageServices services = OneStaffServices(40, 440, 100, 6);
            semkit::SemTree tree = DefaultTree();
            std::vector<SEMMsg> bar;
            for (int i = 0; i < 2; ++i) {
                SEMMsg chord = semkit::Beamed(semkit::Chord(60 + 30 * i, true, c.shape, {c.step}), 1, 2, i, 1 - i);
                chord.payload.chord.FlagPos.y = -40;
                bar.push_back(chord);
            }
            bar.push_back(semkit::Barline(400));
            OneSystem(tree, {100}, {bar});
            Build(tree, fitted ? &services : nullptr);
            const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
            ASSERT_EQ(notes.size(), 2) << c.name;
            CScBeam* beam = notes[0]->GetBeam();
            ASSERT_NE(beam, nullptr) << c.name;
            ASSERT_EQ(notes[1]->GetBeam(), beam) << c.name;
            EXPECT_EQ(notes[0]->IsGrace(), c.shape == 4) << c.name;
            for (CScBaseNote* note : notes)
                lengths[fitted].append(qobject_cast<CScStem*>(note)->GetStemLengthNow());
            edges[fitted] = CLoadSem::GetBarOrigin(Bar(0, 0)).y() + notes[0]->GetPosY() +
                            beam->GetBeamPosYAt(notes[0]) - beam->GetBeamThickness() / 2;
            inkTop = score->GetPage(0)->GetAbsolutePos().y() + builder->PixelToModel(100);
        }
        ASSERT_LT(edges[0], inkTop) << c.name << ": the beam as read stands above the ink";
        const int half = Bar(0, 0)->GetLineSpace() / 2;
        for (int i = 0; i < 2; ++i) {
            if (c.shortestStems) {
                EXPECT_EQ(lengths[1][i], half) << c.name;
            } else {
                EXPECT_EQ(lengths[0][i] - lengths[1][i], inkTop - edges[0]) << c.name << " stem " << i;
            }
        }
        if (!c.shortestStems) {
            EXPECT_EQ(edges[1], inkTop) << c.name;
        }
    }
}

TEST_F(BarSearchTest, TheBarRegionVisitsOnlyTheBeamNumbersPresent)
{
    SemPageServices services = OneStaffServices(40, 440, 100, 6);
    semkit::SemTree tree = DefaultTree();
    // A misread beam number near the largest int must not become a loop over every number up to it.
    SEMMsg a = semkit::Beamed(semkit::Chord(60, false, 3, {0}), 2000000000, 2, 0, 1);
    SEMMsg b = semkit::Beamed(semkit::Chord(90, false, 3, {0}), 2000000000, 2, 1, 0);
    OneSystem(tree, {100}, {{a, b, semkit::Barline(400)}});
    Build(tree, &services);
    const SemBox region = builder->GetBarRegion(0, 0, 0);
    ASSERT_TRUE(region.IsValid());
    const SemBox beam = builder->GetBeamBox(0, 0, &tree.Page()->pSystems[0].pStaves[0].pBars[0], 2000000000);
    ASSERT_TRUE(beam.IsValid());
    EXPECT_LE(region.left, beam.left);
    EXPECT_GE(region.bottom, beam.bottom);
    // Out-of-range indexes give the staff box alone, or nothing.
    EXPECT_FALSE(builder->GetBarRegion(3, 0, 0).IsValid());
    EXPECT_FALSE(builder->GetBarRegion(0, 0, 7).IsValid());
    EXPECT_FALSE(builder->GetBarInkBox(0, 5, 0).IsValid());
}

TEST_F(BarSearchTest, AWholeRestOverfillingItsVoiceIsDeleted)
{
    semkit::SemTree tree = DefaultTree();
    // Voice 1: a half note and then a whole rest, more than the 4/4 bar the other voice fills with a whole
    // note; the up and the down chord share a column (their heads' left edges 2 engine units apart).
    SEMMsg half = semkit::Chord(40, true, 2, {-3});
    SEMMsg low = semkit::Chord(34, false, 1, {3});
    SEMMsg whole = semkit::Rest(120, 6, -2);
    OneSystem(tree, {100}, {{semkit::Time(4, 4, false), half, low, whole, semkit::Barline(400)}});
    Build(tree);
    int wholeRests = 0;
    for (CScBaseNote* note : Notes(Bar(0, 0)))
        wholeRests += note->IsKindOf(ScKind::kRest) && note->GetNoteType() == 1 ? 1 : 0;
    EXPECT_EQ(wholeRests, 0);
    EXPECT_EQ(Bar(0, 0)->GetVoiceDuration(1, true), score->GetWholeNoteTicks() / 2);
    EXPECT_EQ(Bar(0, 0)->GetVoiceDuration(2, true), score->GetWholeNoteTicks());
}

} // namespace
