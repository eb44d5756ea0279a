#include "NotesFixture.h"
#include "kit/HeadlessHost.h"

#include "foundation/core/Colors.h"
#include "kit/InkCanvas.h"
#include "../barattributes/SignatureDrawing.h"
#include "score/barattributes/CScClefMsg.h"
#include "score/core/CScActionManager.h"
#include "score/notes/CScMeasSplitMsg.h"
#include "score/notes/CScRecordNoteMsg.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScClefQuestion.h"
#include "score/services/ScEditorHost.h"
#include "score/services/ScPreferenceStates.h"
#include "score/spacing/CScLayoutMarkMsg.h"
#include "settings/strings/StringTables.h"

#include <QPoint>

#include <functional>

namespace {

class MarkersAndToolsTest : public NotesTest
{
protected:
    CScGuideBar* Column(int index) { return score.GetPartList()->GetGuideBarAt(index); }
    CScLayoutMarkMsg* Mark(int column, unsigned char kind)
    {
        Column(column)->SetLayoutMarkKind(kind);
        return qobject_cast<CScLayoutMarkMsg*>(Column(column)->GetLayoutMark());
    }
    int ActionCount() { return score.GetActionManager()->GetActionCount(); }
};

TEST_F(MarkersAndToolsTest, ALayoutMarkStandsAtTheEndOfItsColumn)
{
    CScLayoutMarkMsg* mark = Mark(1, 1);
    ASSERT_NE(mark, nullptr);
    Column(1)->SetViewWidth(800);
    EXPECT_EQ(mark->GetPosX(), 756);
    Column(1)->SetVisible(false);
    EXPECT_EQ(mark->GetPosX(), -44);
    EXPECT_EQ(mark->GetPosY(), -6 * 24 - 48);
}

TEST_F(MarkersAndToolsTest, ALayoutMarkIsDrawnOnScreenAndNeverPrinted)
{
    CScLayoutMarkMsg* mark = Mark(1, 2);
    for (bool printing : {false, true}) {
        kit::Canvas canvas;
        canvas.DC()->SetPrintingState(printing);
        mark->Draw(canvas.DC(), &score);
        const int ink = kit::InkCount(canvas.Finish());
        if (printing)
            EXPECT_EQ(ink, 0);
        else
            EXPECT_GT(ink, 0);
    }
}

// The marks hang in the columns, in no list of the pages: the system draws the mark of its last column at
// the column's end above the top staff, and a press there selects it.
TEST_F(MarkersAndToolsTest, ABreakMarkShowsOverItsColumnAndAPressThereSelectsIt)
{
    CScLayoutMarkMsg* mark = Mark(3, 1);
    CScSystem* system = score.GetFirstSystem();
    CScBar* shownIn = Column(3)->GetFirstVisibleBar();
    ASSERT_NE(shownIn, nullptr);
    const CMPoint onPage = CScPage::GetBarOriginOnPage(shownIn) + CMPoint(mark->GetPosX(), mark->GetPosY());
    const CMPoint inSystem = onPage - system->GetOffsetPoint();
    // A model unit a pixel, the mark's origin at (100, 100).
    kit::Canvas canvas(200, 200);
    canvas.dc.SetZoom(400);
    canvas.dc.SetWindowOrg(CMPoint(100, 100) - inSystem);
    system->Draw(canvas.DC(), &score);
    const QImage& image = canvas.Finish();
    // The arrow filled in its own colour, from the mark's origin on: its shaft and its head.
    for (const QPoint& inside : {QPoint(40, 10), QPoint(14, 28), QPoint(28, 28)})
        EXPECT_EQ(image.pixel(QPoint(100, 100) + inside), qRgb(112, 112, 224))
            << inside.x() << ", " << inside.y();
    EXPECT_EQ(kit::ColourCount(image.copy(0, 0, 96, 200), qRgb(112, 112, 224)), 0);

    CScPage* page = score.GetPageList()->GetPageAt(0);
    const CMPoint pressed = page->GetAbsolutePos() + onPage + CMPoint(22, 24);
    QPoint point(pressed.x(), pressed.y());
    // The pointer over it shows that it can be taken.
    struct CursorHost : HeadlessScEditorHost
    {
        void SetBusyCursor(int shape) override { shapes << shape; }
        QVector<int> shapes;
    } host;
    ScEditorHost::Register(&host);
    EXPECT_TRUE(score.GetSelect()->SetMouseCursor(nullptr, &point, 0));
    EXPECT_EQ(host.shapes, QVector<int>{9});
    ScEditorHost::Reset();
    EXPECT_TRUE(score.GetSelect()->MouseDown(nullptr, &point, 0));
    score.GetSelect()->MouseUp(nullptr, &point, 0);
    EXPECT_TRUE(mark->IsSelected());
    EXPECT_TRUE(score.GetSelect()->IsObjectSelected(mark));

    // Dragged over the bar before, the break stays after its own bar.
    const int columnWidth = Column(3)->GetViewWidth();
    EXPECT_TRUE(score.GetSelect()->MouseDown(nullptr, &point, 0));
    for (int step = 1; step <= 3; ++step) {
        QPoint moved(point.x() - step * columnWidth / 3, point.y() + step * 10);
        score.GetSelect()->MouseMove(nullptr, &moved, 0);
    }
    QPoint released(point.x() - columnWidth, point.y() + 30);
    score.GetSelect()->MouseUp(nullptr, &released, 0);
    EXPECT_EQ(Column(3)->GetLayoutMark(), mark);
    EXPECT_EQ(Column(3)->GetLayoutMarkKind(), 1);
    EXPECT_EQ(Column(2)->GetLayoutMarkKind(), 0);
}

// The arrow is small: a click up to four units beside it still takes it, one further away does not.
TEST_F(MarkersAndToolsTest, ALayoutMarkIsHitUpToFourUnitsBesideItsArrow)
{
    CScLayoutMarkMsg* mark = Mark(1, 1);
    const struct
    {
        int x;
        int y;
        bool hit;
    } cases[] = {
        {22, 24, true}, {-3, 24, true},  {-5, 24, false}, {47, 24, true},  {49, 24, false},
        {22, -3, true}, {22, -5, false}, {22, 51, true},  {22, 53, false},
    };
    for (const auto& c : cases) {
        QPoint point(c.x, c.y);
        EXPECT_EQ(mark->HitPart(nullptr, &point), c.hit ? 0 : -1) << c.x << ", " << c.y;
    }
}

// The kind is always written, also when it is no break, ahead of the object's own tags.
TEST_F(MarkersAndToolsTest, ALayoutMarkWritesItsKindAlways)
{
    CScLayoutMarkMsg* mark = Mark(1, 2);
    for (unsigned char kind : {2, 0}) {
        mark->SetKind(kind);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(mark->WriteProperties(&buffer, nullptr));
        ASSERT_GE(buffer.data().size(), 2);
        EXPECT_EQ(buffer.data().at(0), 50);
        EXPECT_EQ(buffer.data().at(1), static_cast<char>(kind));
    }
}

TEST_F(MarkersAndToolsTest, APageBreakBeforeAUserEmptyPageCannotBeSelected)
{
    CScLayoutMarkMsg* mark = Mark(3, 2);
    QPoint inside(10, 10);
    CScPage* empty = AppendPage(&score);

    empty->SetUserEmptyPage(true);
    ASSERT_TRUE(mark->IsPageBreakBeforeEmptyPage());
    EXPECT_FALSE(mark->MouseDown(nullptr, &inside, 0));
    EXPECT_FALSE(mark->IsSelected());
    EXPECT_NE(CScObject::GetCurrentEditObject(), mark);

    empty->SetUserEmptyPage(false);
    EXPECT_TRUE(mark->MouseDown(nullptr, &inside, 0));
    EXPECT_TRUE(mark->IsSelected());
}

TEST_F(MarkersAndToolsTest, DeletingTheBreakMarkOfTheFirstColumnRemovesTheBreak)
{
    CScLayoutMarkMsg* mark = Mark(0, 1);
    // Systems take as many bars as fit when they are flowed again.
    struct FillingSystems : HeadlessScPreferenceStates
    {
        bool GetState_ChangeBlockMeasCount() const override { return true; }
    } filling;
    ScPreferenceStates::Register(&filling);
    CScSystem* system = score.GetPageList()->GetPageAt(0)->GetSystemAt(0);
    ASSERT_EQ(score.GetPartList()->FindLayoutBreakBar(0, false), 0);
    system->SetBarCount(1, false, true);

    mark->Delete(true);

    EXPECT_NE(score.GetPartList()->FindLayoutBreakBar(0, false), 0);
    // The pages were flowed again: the first system is no longer cut after its first bar.
    EXPECT_GT(score.GetPageList()->GetPageAt(0)->GetSystemAt(0)->GetBarCount(), 1);
    kit::UseHeadless<ScPreferenceStates, HeadlessScPreferenceStates>();
}

// The user's way: the break mark pressed and the selection deleted in one step; the systems flow again.
TEST_F(MarkersAndToolsTest, DeletingASelectedBreakMarkRemovesTheBreak)
{
    struct FillingSystems : HeadlessScPreferenceStates
    {
        bool GetState_ChangeBlockMeasCount() const override { return true; }
    } filling;
    ScPreferenceStates::Register(&filling);
    // Two systems of four bars; the break goes after the second bar.
    kit::AppendColumns(&score, 4);
    AppendSystem(score.GetPageList()->GetPageAt(0), 4);
    ASSERT_TRUE(score.SetLayoutMarkAtBar(1, 1, true));
    auto* mark = qobject_cast<CScLayoutMarkMsg*>(Column(1)->GetLayoutMark());
    ASSERT_NE(mark, nullptr);
    ASSERT_EQ(score.GetPageList()->GetPageAt(0)->GetSystemAt(0)->GetBarCount(), 2);
    score.GetSelect()->SelectObject(mark, 0, true);
    ASSERT_TRUE(mark->IsSelected());

    CMString name("Delete");
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("DelO"), &score, &name, true));
    score.DeleteSelectedObjects(nullptr, false);
    CScActionProcess::EndProcess(true, &score, nullptr, true);

    EXPECT_EQ(Column(1)->GetLayoutMarkKind(), 0);
    EXPECT_GT(score.GetPageList()->GetPageAt(0)->GetSystemAt(0)->GetBarCount(), 2);
    kit::UseHeadless<ScPreferenceStates, HeadlessScPreferenceStates>();
}

TEST_F(MarkersAndToolsTest, ARecordedNoteIsSpelledFromTheBarsKey)
{
    struct Case
    {
        unsigned char keyKind;
        unsigned char keyCount;
        int step;
        unsigned char accidental;
    };
    for (Case c : {Case{0, 0, 35, 1}, Case{2, 2, 36, 2}}) {
        Bar(1)->SetKeySign(c.keyKind, c.keyCount);
        CScRecordNoteMsg* marker = CreateRecordedNoteMarker(Bar(1), 61, 240, 1);
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->GetVarietyKind(), c.accidental);
        const int s = LineSpace();
        EXPECT_EQ(marker->GetPosY(), s / 2 * (CScNoteHead::GetClefStepOffset(1) + 35 - c.step));
        EXPECT_EQ(marker->GetStoredTimePosition(), 0); // times are kept only while recording status is 2
        EXPECT_EQ(marker->GetSuperObject(), Bar(1));
    }
    EXPECT_EQ(CreateRecordedNoteMarker(Bar(1), 128, 0, 2), nullptr);
}

TEST_F(MarkersAndToolsTest, OnlyANoteOnMakesARecordedNoteMarker)
{
    struct Case
    {
        unsigned char status;
        int velocity;
        bool made;
    };
    for (Case c : {Case{0x90, 64, true}, Case{0x9F, 1, true}, Case{0x90, 0, false}, Case{0x80, 64, false},
                   Case{0xB0, 64, false}}) {
        CScRecordNoteMsg* marker = CreateRecordedNoteMarkerForEvent(Bar(2), c.status, 60, c.velocity, 480, 2);
        EXPECT_EQ(marker != nullptr, c.made) << int(c.status) << " " << c.velocity;
        if (marker) {
            EXPECT_EQ(marker->GetStoredTimePosition(), 480);
        }
    }
}

TEST_F(MarkersAndToolsTest, RecordedNoteLedgerLines)
{
    const int s = LineSpace();
    auto* marker = new CScRecordNoteMsg(Bar(0));
    Bar(0)->AddSubObject(marker);
    marker->SetOffsetPoint(0, -6 * s);
    EXPECT_EQ(marker->GetLedgerLineSteps(), (QVector<int>{-5, -6}));
    marker->SetOffsetPoint(0, 2 * s);
    EXPECT_EQ(marker->GetLedgerLineSteps(), (QVector<int>{1, 2}));
    marker->SetOffsetPoint(0, -3 * s);
    EXPECT_TRUE(marker->GetLedgerLineSteps().isEmpty());
}

// The bar around a marker may have left any colour in the context: the marker draws its head in its own
// colour and gives the context's colour back.
TEST_F(MarkersAndToolsTest, ARecordedNoteMarkerIsDrawnInItsOwnColour)
{
    PrepareMusicDrawing();
    CScRecordNoteMsg* marker = CreateRecordedNoteMarker(Bar(1), 64, 0, 1);
    ASSERT_NE(marker, nullptr);
    const CMColorRef own(0, 150, 0);
    const CMColorRef left(230, 0, 0);
    marker->SetColor(own, false);
    SignatureCanvas canvas(LineSpace());
    canvas.DC()->SetTextColor(left);
    canvas.DC()->OffsetWindowOrg(0, -marker->GetPosY());
    marker->Draw(canvas.DC(), &score);
    EXPECT_EQ(canvas.DC()->GetTextColor(), left);
    const QImage& image = canvas.Finish();
    int ownInk = 0;
    int leftInk = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            ownInk += qGreen(pixel) > 100 && qRed(pixel) < 80 && qBlue(pixel) < 80 ? 1 : 0;
            leftInk += qRed(pixel) > 150 && qGreen(pixel) < 80 ? 1 : 0;
        }
    }
    EXPECT_GT(ownInk, 20);
    EXPECT_EQ(leftInk, 0);
}

// The marker's head is the black note head at the size of a quarter's head, at whatever scale the view draws.
TEST_F(MarkersAndToolsTest, ARecordedNoteMarkerHasTheSizeOfANoteHead)
{
    PrepareMusicDrawing();
    CScRecordNoteMsg* marker = CreateRecordedNoteMarker(Bar(1), 64, 0, 1);
    ASSERT_NE(marker, nullptr);
    ASSERT_EQ(marker->GetPosY(), 0) << "on the bottom line: no ledger line";
    marker->SetVarietyKind(0);
    CScNoteHead* head = AddChord(Bar(0), 0, 3, {37})->GetFirstNoteHead();
    for (int zoom : {100, 400}) {
        auto inkOf = [zoom](const std::function<void(CMDC*)>& draw) {
            kit::Canvas canvas(300, 300);
            canvas.DC()->SetZoom(zoom);
            canvas.DC()->SetViewportOrg(100, 150);
            canvas.DC()->SetTextColor(gColorBlack);
            draw(canvas.DC());
            return kit::InkBounds(canvas.Finish());
        };
        const QRect markerInk = inkOf([&](CMDC* dc) { marker->Draw(dc, &score); });
        const QRect headInk = inkOf([&](CMDC* dc) {
            head->DrawHeadGlyph(dc, CScKayFontCode::GetInstance(), LineSpace(), 3);
        });
        ASSERT_FALSE(headInk.isNull());
        EXPECT_NEAR(markerInk.width(), headInk.width(), 2) << zoom;
        EXPECT_NEAR(markerInk.height(), headInk.height(), 2) << zoom;
    }
}

// The clef question's answers, counted.
class AnsweringClefQuestion : public HeadlessScClefQuestion
{
public:
    explicit AnsweringClefQuestion(bool accept) : m_bAccept(accept) {}
    bool AskChangeClef(int preselected, int* answer) override
    {
        ++asked;
        *answer = preselected;
        return m_bAccept;
    }
    int asked = 0;

private:
    bool m_bAccept;
};

class ClefPaletteTest : public MarkersAndToolsTest
{
protected:
    void SetUp() override
    {
        MarkersAndToolsTest::SetUp();
        // The refusals are read from the program's string tables.
        CreateStringTableRegistry();
    }
    void TearDown() override
    {
        kit::UseHeadless<ScClefQuestion, HeadlessScClefQuestion>();
        MarkersAndToolsTest::TearDown();
    }
    // A palette clef of the type being inserted on the page, and a click at x inside the bar.
    bool ClickClefAt(unsigned char type, CScBar* bar, int x)
    {
        CScPage* page = score.GetPageList()->GetPageAt(0);
        auto* clef = new CScClefMsg(page);
        clef->SetClefType(type);
        score.SetEditStatusObject(clef);
        const CMPoint at = bar->GetPositionOnPages() + CMPoint(x, -2 * LineSpace());
        QPoint point(at.x(), at.y());
        const bool handled = clef->MouseDown(nullptr, &point, 0);
        score.SetEditStatusObject(nullptr);
        return handled;
    }
    bool ClickClefAtBarStart(unsigned char type, CScBar* bar) { return ClickClefAt(type, bar, 0); }
};

// The host that shows the clef's refusals: they are collected.
class RecordingHost : public HeadlessScEditorHost
{
public:
    void ShowWarning(const QString& message) override { shown << message; }
    QStringList shown;
};

TEST_F(ClefPaletteTest, APercussionClefOnTheFirstBarMakesADrumStaffInOneStep)
{
    AnsweringClefQuestion accept(true);
    ScClefQuestion::Register(&accept);
    const int actions = ActionCount();
    EXPECT_TRUE(ClickClefAtBarStart(13, Bar(0)));
    EXPECT_EQ(accept.asked, 1);
    EXPECT_EQ(upper->GetStaffType(), 1);
    EXPECT_EQ(ActionCount(), actions + 1);

    // Again on the staff that is a drum staff now: nothing is asked or changed.
    EXPECT_TRUE(ClickClefAtBarStart(13, Bar(0)));
    EXPECT_EQ(accept.asked, 1);
    EXPECT_EQ(ActionCount(), actions + 1);
}

TEST_F(ClefPaletteTest, ACancelledQuestionOpensNoTransaction)
{
    AnsweringClefQuestion cancel(false);
    ScClefQuestion::Register(&cancel);
    const int actions = ActionCount();
    EXPECT_TRUE(ClickClefAtBarStart(13, Bar(0)));
    EXPECT_TRUE(ClickClefAtBarStart(2, Bar(1)));
    EXPECT_EQ(cancel.asked, 2);
    EXPECT_EQ(upper->GetStaffType(), 0);
    EXPECT_EQ(Bar(1)->GetClefType(), 1);
    EXPECT_EQ(ActionCount(), actions);
    EXPECT_FALSE(CScActionProcess::GetActionProcessingFlag());
}

// A clef that cannot go where it is clicked says why, asks nothing and changes nothing; one that the staff
// already has is taken silently.
TEST_F(ClefPaletteTest, ARefusedClefSaysWhyAndChangesNothing)
{
    enum Place
    {
        kStart,
        kInside
    };
    const struct
    {
        const char* name;
        unsigned char staffType; // of the upper staff, 0 a normal one
        unsigned char lineKind;  // of the clicked bar
        unsigned char clef;
        int bar;
        Place place;
        bool handled;
        const char* warning; // a word of the warning; null for none
    } cases[] = {
        {"percussion clef at a later bar's start", 0, 6, 13, 1, kStart, true, "percussion"},
        {"tablature clef at a later bar's start", 0, 6, 15, 2, kStart, true, "tablature"},
        {"number-staff clef inside a bar", 0, 6, 16, 1, kInside, true, "number"},
        {"percussion clef inside a bar", 0, 6, 13, 1, kInside, true, "percussion"},
        {"clef on one-line staff lines", 0, 2, 2, 1, kStart, false, "drum staff"},
        {"clef inside a bar of dashed lines", 0, 1, 2, 1, kInside, false, "drum staff"},
        {"percussion clef on a number staff", 4, 0, 13, 0, kStart, true, "number staff"},
        {"number-staff clef on a percussion staff", 1, 6, 16, 0, kStart, true, "number staff"},
        {"percussion clef inside a bar of a percussion staff", 1, 6, 13, 1, kInside, true, nullptr},
        {"treble clef inside a bar of a tablature staff", 5, 7, 1, 1, kInside, true, nullptr},
    };
    AnsweringClefQuestion accept(true);
    ScClefQuestion::Register(&accept);
    RecordingHost host;
    ScEditorHost::Register(&host);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        upper->ChangeStaffType(0, false);
        upper->ChangeStaffType(c.staffType, false);
        ASSERT_EQ(upper->GetStaffType(), c.staffType);
        CScBar* bar = Bar(c.bar);
        bar->SetStaffLineKind(c.lineKind);
        CScGuideBar* column = Column(c.bar);
        const int x = c.place == kStart ? 0 : column->GetPosXAtTime(960, 0);
        const unsigned char clefBefore = bar->GetClefType();
        const int objects = bar->GetSubObjectCount();
        const int actions = ActionCount();
        host.shown.clear();
        accept.asked = 0;

        EXPECT_EQ(ClickClefAt(c.clef, bar, x), c.handled);

        EXPECT_EQ(host.shown.size(), c.warning ? 1 : 0);
        if (c.warning && !host.shown.isEmpty()) {
            EXPECT_TRUE(host.shown.first().contains(QLatin1String(c.warning), Qt::CaseInsensitive))
                << host.shown.first().toStdString();
        }
        EXPECT_EQ(accept.asked, 0);
        EXPECT_EQ(ActionCount(), actions);
        EXPECT_EQ(bar->GetClefType(), clefBefore);
        EXPECT_EQ(bar->GetSubObjectCount(), objects);
        EXPECT_EQ(upper->GetStaffType(), c.staffType);
    }
    ScEditorHost::Reset();
}

TEST_F(ClefPaletteTest, AClefInsideABarIsSmallAndReplacesTheNotesUpToTheNextClef)
{
    AnsweringClefQuestion accept(true);
    ScClefQuestion::Register(&accept);
    CScStem* before = AddChord(Bar(1), 0, 3, {35});
    CScStem* behind = AddChord(Bar(1), 960, 3, {35});
    CScStem* nextBar = AddChord(Bar(2), 0, 3, {35});
    // A later clef change in bar 2 ends the change there.
    auto* later = new CScClefMsg(Bar(2));
    later->SetClefType(1);
    later->SetTimePosition(960);
    Bar(2)->AddSubObject(later);
    later->SetPosX(behind->GetPosX());
    CScStem* afterLater = AddChord(Bar(2), 1440, 3, {35});
    ASSERT_LT(before->GetPosX(), behind->GetPosX());

    auto* clef = new CScClefMsg(Bar(1));
    clef->SetClefType(2);
    clef->SetTimePosition(480);
    clef->SetPosX((before->GetPosX() + behind->GetPosX()) / 2);
    const int actions = ActionCount();
    auto y = [](CScStem* chord) { return chord->GetFirstNoteHead()->GetPosY(); };
    const int yBefore = y(before);
    const int yBehind = y(behind);
    const int yNextBar = y(nextBar);
    const int yAfterLater = y(afterLater);
    clef->InsertClefInBar(Bar(1));

    EXPECT_EQ(ActionCount(), actions + 1);
    CScClefMsg* inserted = nullptr;
    for (CScObject* sub = Bar(1)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (sub->IsKindOf(ScKind::kClef))
            inserted = static_cast<CScClefMsg*>(sub);
    }
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->GetClefType(), 2);
    EXPECT_EQ(inserted->GetClefSize(), 75);
    // The answer proposed here keeps the pitches: the notes from the clef up to the next clef move.
    ASSERT_EQ(accept.asked, 1);
    for (CScStem* chord : {before, behind, nextBar, afterLater})
        EXPECT_EQ(chord->GetFirstNoteHead()->GetDiat(), 35);
    EXPECT_EQ(y(before), yBefore);
    EXPECT_NE(y(behind), yBehind);
    EXPECT_NE(y(nextBar), yNextBar);
    EXPECT_EQ(y(afterLater), yAfterLater);
    delete clef;
}

// The view draws again only what the score marks: a clef inside a bar moves the heads after it, in its bar
// and the next ones, up out of the staff, so their old and new places must both be marked.
TEST_F(ClefPaletteTest, AClefInsideABarMarksTheMovedHeadsOldAndNewPlacesForRedrawing)
{
    AnsweringClefQuestion accept(true);
    ScClefQuestion::Register(&accept);
    // The system stands well inside its page, as on paper.
    score.GetFirstSystem()->SetOffsetPoint(0, 600);
    CScStem* before = AddChord(Bar(1), 0, 3, {35});
    CScStem* behind = AddChord(Bar(1), 960, 3, {35});
    CScStem* nextBar = AddChord(Bar(2), 480, 3, {35});
    auto* clef = new CScClefMsg(Bar(1));
    clef->SetClefType(2);
    clef->SetTimePosition(480);
    clef->SetPosX((before->GetPosX() + behind->GetPosX()) / 2);
    // Where a chord's head stands on the page.
    auto headAt = [](CScStem* chord) {
        auto* bar = qobject_cast<CScBar*>(chord->GetSuperObject());
        const CMPoint origin = bar->GetPositionOnPages();
        return QPoint(origin.x() + chord->GetPosX(), origin.y() + chord->GetFirstNoteHead()->GetPosY());
    };
    const QVector<QPoint> oldPlaces = {headAt(behind), headAt(nextBar)};
    score.SetRefreshRect(nullptr);
    clef->InsertClefInBar(Bar(1));
    ASSERT_EQ(accept.asked, 1);
    const QVector<QPoint> newPlaces = {headAt(behind), headAt(nextBar)};
    ASSERT_NE(newPlaces, oldPlaces);
    const CMRect marked = score.GetRefreshRect();
    for (const QPoint& place : oldPlaces + newPlaces)
        EXPECT_TRUE(marked.contains(place)) << place.x() << ", " << place.y();
    delete clef;
}

TEST_F(MarkersAndToolsTest, AMeasureSplitClickSplitsTheBarInOneStep)
{
    for (int t : {0, 480, 960, 1440})
        AddChord(Bar(1), t, 3, {35});
    CScPage* page = score.GetPageList()->GetPageAt(0);
    auto* tool = new CScMeasSplitMsg(page);
    const int columns = score.GetPartList()->GetBarCount();
    QPoint outside(0, 0);
    EXPECT_FALSE(tool->MouseDown(nullptr, &outside, 0)); // not inserting

    score.SetEditStatusObject(tool);
    // A click far from every bar splits nothing and leaves no undo step.
    QPoint nowhere(-5000, -5000);
    const int before = ActionCount();
    tool->MouseDown(nullptr, &nowhere, 0);
    EXPECT_EQ(ActionCount(), before);
    EXPECT_EQ(score.GetPartList()->GetBarCount(), columns);
    CScGuideBar* column = Column(1);
    const int x = column->GetPosXAtTime(960, 0);
    const CMPoint at = Bar(1)->GetAbsolutePos() + CMPoint(x, -2 * LineSpace());
    QPoint point(at.x(), at.y());
    const int actions = ActionCount();
    ASSERT_TRUE(tool->MouseDown(nullptr, &point, 0));
    score.SetEditStatusObject(nullptr);

    EXPECT_EQ(ActionCount(), actions + 1);
    ASSERT_EQ(score.GetPartList()->GetBarCount(), columns + 1);
    QVector<int> first, second;
    for (CScObject* sub = Bar(1)->GetFirstSubObject(); sub; sub = sub->GetNextObject())
        if (sub->IsKindOf(ScKind::kStem))
            first.append(sub->GetStoredTimePosition());
    for (CScObject* sub = Bar(2)->GetFirstSubObject(); sub; sub = sub->GetNextObject())
        if (sub->IsKindOf(ScKind::kStem))
            second.append(sub->GetStoredTimePosition());
    EXPECT_EQ(first, (QVector<int>{0, 480}));
    EXPECT_EQ(second, (QVector<int>{0, 480}));
    EXPECT_EQ(Column(1)->GetBarDuration(), 960);

    score.GetActionManager()->Undo();
    EXPECT_EQ(score.GetPartList()->GetBarCount(), columns);
    delete tool;
}

} // namespace
