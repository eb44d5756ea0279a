#include "BuilderFixture.h"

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
