#include "../selection/SelectionFixture.h"

#include "score/barsymbols/BarSymbolDrawing.h"
#include "score/barsymbols/CScMeasReprizeMsg.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/dynamics/BarMarkPlacement.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/dynamics/CScExpressionMsg.h"
#include "score/dynamics/CScGuitarMsg.h"
#include "score/dynamics/CScSingleMarkMsg.h"
#include "score/midievents/CScMIDIEventMsg.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/rhythm/CScRhythmMsg.h"
#include "kit/score/PassiveInPlaceEditor.h"
#include "score/services/ScEditWidgets.h"
#include "score/services/ScEditorHost.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/structure/CScOssiaSystem.h"
#include "score/parts/CScPartList.h"
#include "score/texts/CScLyricMsg.h"
#include "foundation/containers/CMPtrArray.h"
#include "foundation/draw/CMDC.h"
#include "foundation/shortkeys/CShortKeyPress.h"
#include "foundation/strings/CMStringList.h"

#include <QPoint>
#include <QStringList>

#include <functional>

namespace {

class WarningHost : public HeadlessScEditorHost
{
public:
    void ShowWarning(const QString& message) override { warnings.append(message); }
    void SetBusyCursor(int shape) override { cursor = shape; }
    QStringList warnings;
    int cursor = -1;
};

class BarMarkPlacementTest : public SelectionTest
{
protected:
    void SetUp() override
    {
        SelectionTest::SetUp();
        ScEditorHost::Register(&host);
    }
    void TearDown() override
    {
        score.GetEdit()->EndEdit(true);
        ScEditorHost::Reset();
        SelectionTest::TearDown();
    }
    // A point of the drawing plane a number of line spaces below the bottom line of a bar, 300 units in.
    QPoint BelowBar(CScBar* bar, int spaces)
    {
        const CMPoint page = pages[0]->GetAbsolutePos();
        const CMPoint at = bar->GetPositionOnPages();
        const int space = bar->GetLineSpace();
        return QPoint(page.x() + at.x() + 300, page.y() + at.y() + spaces * space);
    }
    QVector<CScObject*> OfKind(CScBar* bar, int kind)
    {
        QVector<CScObject*> found;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (sub->IsKindOf(kind) && !sub->IsDeleted())
                found.append(sub);
        }
        return found;
    }

    // Steps done, not counting undone ones waiting for a redo.
    int Done() { return score.GetActionManager()->GetPosition(); }

    WarningHost host;
};

struct ToolRow
{
    const char* name;
    const QMetaObject* tool;
    int kind;
    std::function<void(CScObject*)> prepare;
    std::function<void(CScObject*)> check;
};

TEST_F(BarMarkPlacementTest, AClickWithAToolMakesOneMarkInTheBarUnderItInOneUndoableStep)
{
    const ToolRow rows[] = {
        {"mf", &CScDynamicMsg::staticMetaObject, ScKind::kDynamic,
         [](CScObject* pattern) { qobject_cast<CScDynamicMsg*>(pattern)->SetDynamicKind(5); },
         [](CScObject* made) {
             auto* dynamic = qobject_cast<CScDynamicMsg*>(made);
             EXPECT_EQ(dynamic->GetDynamicKind(), 5);
             EXPECT_EQ(dynamic->GetVelocity(), 75);
         }},
        {"pedal", &CScSingleMarkMsg::staticMetaObject, ScKind::kSingleMark,
         [](CScObject* pattern) {
             qobject_cast<CScSingleMarkMsg*>(pattern)->SetKind(CScSingleMarkMsg::kPedalStart);
         },
         [](CScObject* made) {
             EXPECT_EQ(qobject_cast<CScSingleMarkMsg*>(made)->GetKind(), CScSingleMarkMsg::kPedalStart);
         }},
        {"hammer-on", &CScGuitarMsg::staticMetaObject, ScKind::kGuitar,
         [](CScObject* pattern) { qobject_cast<CScGuitarMsg*>(pattern)->SetKind(CScGuitarMsg::kHammerOn); },
         [](CScObject* made) {
             EXPECT_EQ(qobject_cast<CScGuitarMsg*>(made)->GetKind(), CScGuitarMsg::kHammerOn);
         }},
    };
    for (const ToolRow& row : rows) {
        SCOPED_TRACE(row.name);
        CScObject* pattern = score.GetEdit()->BeginCreateObject(row.tool);
        ASSERT_NE(pattern, nullptr);
        row.prepare(pattern);
        const int before = Done();
        QPoint click = BelowBar(Bar(0, 2), 2);
        score.GetEdit()->MouseDown(nullptr, &click, 0);
        const QVector<CScObject*> made = OfKind(Bar(0, 2), row.kind);
        ASSERT_EQ(made.size(), 1);
        EXPECT_NE(made[0], pattern) << "the tool keeps its template for the next click";
        row.check(made[0]);
        // An empty bar has no beat grid and no chord: the mark stays where it was clicked (a dynamic at the
        // x of the time there, a unit or two off).
        EXPECT_NEAR(made[0]->GetOffsetPoint().x(), 300, 3);
        EXPECT_GT(made[0]->GetOffsetPoint().y(), 0) << "below the bottom line, where it was clicked";
        for (int b : {1, 3})
            EXPECT_TRUE(OfKind(Bar(0, b), row.kind).isEmpty());
        EXPECT_EQ(Done(), before + 1);
        EXPECT_TRUE(host.warnings.isEmpty());

        score.GetActionManager()->Undo();
        EXPECT_TRUE(OfKind(Bar(0, 2), row.kind).isEmpty());
        score.GetEdit()->EndEdit(true);
    }
}

// The undo list names what was done: each kind of mark names its own placement and its own move.
TEST_F(BarMarkPlacementTest, EachKindOfMarkNamesItsOwnPlacementAndMove)
{
    const struct
    {
        const char* name;
        const QMetaObject* tool;
        int kind;
        std::function<void(CScObject*)> prepare;
        // Where the click goes, in line spaces below the bottom line: inside the staff that owns the mark.
        int spaces;
        int placeEntry;
        int moveEntry;
    } rows[] = {
        {"dynamic", &CScDynamicMsg::staticMetaObject, ScKind::kDynamic,
         [](CScObject* pattern) { qobject_cast<CScDynamicMsg*>(pattern)->SetDynamicKind(5); }, 2, 194, 195},
        {"technique text", &CScExpressionMsg::staticMetaObject, ScKind::kExpression,
         [](CScObject* pattern) { qobject_cast<CScExpressionMsg*>(pattern)->SetText(CMString("pizz.")); }, -1,
         191, 192},
        {"guitar symbol", &CScGuitarMsg::staticMetaObject, ScKind::kGuitar, [](CScObject*) {}, 2, 189, 190},
        {"pedal mark", &CScSingleMarkMsg::staticMetaObject, ScKind::kSingleMark,
         [](CScObject* pattern) {
             qobject_cast<CScSingleMarkMsg*>(pattern)->SetKind(CScSingleMarkMsg::kPedalStart);
         },
         2, 177, 178},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CScObject* pattern = score.GetEdit()->BeginCreateObject(row.tool);
        ASSERT_NE(pattern, nullptr);
        row.prepare(pattern);
        QPoint click = BelowBar(Bar(0, 2), row.spaces);
        score.GetEdit()->MouseDown(nullptr, &click, 0);
        score.GetEdit()->EndEdit(true);
        const QVector<CScObject*> made = OfKind(Bar(0, 2), row.kind);
        ASSERT_EQ(made.size(), 1);
        ASSERT_GT(Done(), 0);
        EXPECT_EQ(QString(score.GetActionManager()->GetUndoName(Done())),
                  QString(LoadTableString(4, row.placeEntry)));

        // The selection's own drag, the pointer carrying the mark along its bar.
        Select()->ClearSelection(false);
        Select()->SelectObject(made[0], 0, true);
        const int before = Done();
        const CMPoint from = GetPositionOnPages(made[0]);
        CScObject::SetCurrentEditObject(made[0]);
        Select()->SetMouseDownPos(CMPoint(0, 0));
        Select()->SetMouseState(2);
        QPoint halfway(from.x() + 20, from.y());
        QPoint end(from.x() + 40, from.y());
        CMDC dc;
        Select()->MouseMove(&dc, &halfway, 0);
        Select()->MouseMove(&dc, &end, 0);
        Select()->MouseUp(&dc, &end, 0);
        CScObject::SetCurrentEditObject(nullptr);
        ASSERT_EQ(Done(), before + 1);
        EXPECT_EQ(QString(score.GetActionManager()->GetUndoName(Done())),
                  QString(LoadTableString(4, row.moveEntry)));
        // The move, the selection of the mark and its placement, each its own step.
        for (int i = 0; i < 3; ++i)
            score.GetActionManager()->Undo();
        EXPECT_TRUE(OfKind(Bar(0, 2), row.kind).isEmpty());
        Select()->ClearSelection(false);
    }
}

// An ossia's staff is a staff the tools place on: a click inside it puts the mark into the ossia's bar, not
// into the bar of the main staff nearest to it.
TEST_F(BarMarkPlacementTest, AToolClickedOnAnOssiaStaffMakesTheMarkInTheOssiasBar)
{
    score.GetSelect()->ClearSelection(false);
    score.GetSelect()->AddRangeItem(score.GetStaffAt(0), 5, 6, 1);
    CMString name(QStringLiteral("ossia"));
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("Ossi"), &score, &name, true));
    score.CreateOssiaForSelection();
    CScActionProcess::EndProcess(true, &score, nullptr, true);
    CScOssiaSystem* ossia = pages[0]->GetOssiaSystemAt(0);
    ASSERT_NE(ossia, nullptr);
    ASSERT_NE(ossia->GetPartList()->GetStaffAt(0), nullptr);
    CScBar* ossiaBar = ossia->GetPartList()->GetStaffAt(0)->GetBarAt(0);
    ASSERT_NE(ossiaBar, nullptr);
    // Ten line spaces over the main staff's bar, on the paper.
    const CMPoint shift = Bar(0, 5)->GetPositionOnPages() - CMPoint(0, 10 * ossiaBar->GetLineSpace()) -
                          ossiaBar->GetPositionOnPages();
    ossia->SetOffsetPoint(ossia->GetPosX() + shift.x(), ossia->GetPosY() + shift.y());
    score.GetSelect()->ClearSelection(false);
    const struct
    {
        const char* name;
        const QMetaObject* tool;
        int kind;
    } rows[] = {
        {"dynamic", &CScDynamicMsg::staticMetaObject, ScKind::kDynamic},
        {"guitar", &CScGuitarMsg::staticMetaObject, ScKind::kGuitar},
        {"single mark", &CScSingleMarkMsg::staticMetaObject, ScKind::kSingleMark},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(score.GetEdit()->BeginCreateObject(row.tool), nullptr);
        // Between the ossia staff's second and third lines, a little into its first bar.
        const int ls = ossiaBar->GetLineSpace();
        QPoint click = pages[0]->GetAbsolutePos() + ossiaBar->GetPositionOnPages() +
                       QPoint(std::min(40, std::max(1, ossiaBar->GetBarRealWidth() / 2)), -2 * ls);
        score.GetEdit()->MouseDown(nullptr, &click, 0);
        EXPECT_EQ(OfKind(ossiaBar, row.kind).size(), 1);
        for (int b = 0; b < 8; ++b)
            EXPECT_TRUE(OfKind(Bar(0, b), row.kind).isEmpty()) << b;
        score.GetEdit()->EndEdit(true);
    }
}

TEST_F(BarMarkPlacementTest, ARepriseSignGoesToTheMiddleOrTheEndOfTheBarAndOnlyOncePerKind)
{
    CScBar* bar = Bar(0, 2);
    CScGuideBar* column = bar->GetSuperGuideBar();
    ASSERT_NE(column, nullptr);
    const int duration = std::max(column->GetMaxVisibleBarDuration(), column->GetBarDuration());
    for (short kind : {0, 1}) {
        SCOPED_TRACE(kind);
        auto* pattern = qobject_cast<CScMeasReprizeMsg*>(
            score.GetEdit()->BeginCreateObject(&CScMeasReprizeMsg::staticMetaObject));
        ASSERT_NE(pattern, nullptr);
        pattern->SetKind(kind);
        for (int click = 0; click < 2; ++click) {
            const int before = Done();
            QPoint at = BelowBar(bar, 2);
            score.GetEdit()->MouseDown(nullptr, &at, 0);
            EXPECT_EQ(Done(), before + (click == 0 ? 1 : 0)) << "a second click in the bar takes nothing";
        }
        // The undo menu names the step as it names the sign placed during note input.
        EXPECT_EQ(QString(score.GetActionManager()->GetUndoName(Done())), QStringLiteral("Place Measure Repeat"));
        QVector<CScMeasReprizeMsg*> signs;
        for (CScObject* sub : OfKind(bar, ScKind::kMeasReprize)) {
            if (auto* sign = qobject_cast<CScMeasReprizeMsg*>(sub); sign && sign->GetKind() == kind)
                signs.append(sign);
        }
        ASSERT_EQ(signs.size(), 1);
        EXPECT_EQ(signs[0]->GetTimePosition(), kind == 0 ? duration / 2 : duration - 1);
        EXPECT_EQ(signs[0]->GetTimeSliceOffsetX(), 0);
        EXPECT_EQ(signs[0]->GetPosY(), -bar->GetLineSpace()) << "not where it was clicked";
        score.GetEdit()->EndEdit(true);
    }
}

TEST_F(BarMarkPlacementTest, EachToolShowsItsOwnPointerWhilePlacing)
{
    const struct
    {
        const QMetaObject* tool;
        int shape;
    } rows[] = {
        {&CScDynamicMsg::staticMetaObject, Qt::PointingHandCursor},
        {&CScSingleMarkMsg::staticMetaObject, Qt::PointingHandCursor},
        {&CScNoteMarkMsg::staticMetaObject, Qt::PointingHandCursor},
        {&CScGuitarMsg::staticMetaObject, Qt::IBeamCursor},
        {&CScExpressionMsg::staticMetaObject, Qt::IBeamCursor},
        {&CScMeasReprizeMsg::staticMetaObject, Qt::IBeamCursor},
        {&CScMIDIEventMsg::staticMetaObject, Qt::IBeamCursor},
        {&CScChordSymbolMsg::staticMetaObject, Qt::IBeamCursor},
        {&CScRhythmMsg::staticMetaObject, Qt::IBeamCursor},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tool->className());
        CScObject* pattern = score.GetEdit()->BeginCreateObject(row.tool);
        ASSERT_NE(pattern, nullptr);
        host.cursor = -1;
        QPoint at = BelowBar(Bar(0, 2), 2);
        EXPECT_TRUE(pattern->SetMouseCursor(nullptr, &at, 0));
        EXPECT_EQ(host.cursor, row.shape);
        score.GetEdit()->EndEdit(true);
    }
}

TEST_F(BarMarkPlacementTest, AClickOffEveryPageWarnsAndMakesNothing)
{
    auto* pattern =
        qobject_cast<CScDynamicMsg*>(score.GetEdit()->BeginCreateObject(&CScDynamicMsg::staticMetaObject));
    ASSERT_NE(pattern, nullptr);
    pattern->SetDynamicKind(5);
    const int before = Done();
    // A page answers its nearest bar for any point of it: only a click that meets no page meets no bar, and
    // the view then hands the click to the template still hanging from the score.
    QPoint away(-20000, -20000);
    pattern->MouseDown(nullptr, &away, 0);
    EXPECT_EQ(host.warnings.size(), 1);
    EXPECT_EQ(Done(), before);
    for (int b = 0; b < 4; ++b)
        EXPECT_TRUE(OfKind(Bar(0, b), ScKind::kDynamic).isEmpty());
}

// A rhythm pattern clicked into a bar is one "Place Rhythm Pattern" step and replaces the one at its time; a
// click that meets no bar says where a pattern goes.
TEST_F(BarMarkPlacementTest, ARhythmPatternClickedWhereOneStandsReplacesItInANamedStep)
{
    auto* pattern =
        qobject_cast<CScRhythmMsg*>(score.GetEdit()->BeginCreateObject(&CScRhythmMsg::staticMetaObject));
    ASSERT_NE(pattern, nullptr);
    pattern->SetName(QStringLiteral("Bossa"));
    QPoint away(-20000, -20000);
    pattern->MouseDown(nullptr, &away, 0);
    EXPECT_EQ(host.warnings,
              QStringList{QStringLiteral("A rhythm pattern can only be placed by pressing on a bar.")});
    EXPECT_EQ(Done(), 0);
    for (int click = 1; click <= 2; ++click) {
        SCOPED_TRACE(click);
        QPoint at = BelowBar(Bar(0, 2), -6);
        score.GetEdit()->MouseDown(nullptr, &at, 0);
        EXPECT_EQ(OfKind(Bar(0, 2), ScKind::kRhythm).size(), 1);
        EXPECT_EQ(Done(), click);
        EXPECT_EQ(QString(score.GetActionManager()->GetUndoName(click)),
                  QStringLiteral("Place Rhythm Pattern"));
    }
}

TEST_F(BarMarkPlacementTest, TheVelocityFollowsTheKindAndOnlyPpToFffHaveOne)
{
    auto* dynamic = new CScDynamicMsg(Bar(0, 1));
    Bar(0, 1)->AddSubObject(dynamic);
    const struct
    {
        short kind;
        int velocity;
    } cases[] = {{1, 23},
                 {5, 75},
                 {7, 101},
                 {8, 114},
                 {9, CScDynamicMsg::kNoVelocity},
                 {0, CScDynamicMsg::kNoVelocity}};
    for (const auto& c : cases) {
        dynamic->SetDynamicKind(c.kind);
        EXPECT_EQ(dynamic->GetVelocity(), c.velocity) << "kind " << c.kind;
    }
    dynamic->SetDynamicKind(6);
    dynamic->SetVelocity(40);
    auto* copy = new CScDynamicMsg(Bar(0, 2));
    Bar(0, 2)->AddSubObject(copy);
    copy->CopyData(dynamic);
    EXPECT_EQ(copy->GetVelocity(), 40) << "a copy plays as its original";
}

TEST(BarMarkGridTest, TheBeatGridIsAQuarterOfTheBarBelowTwoBeatsAndHalfABeatForTwoAndThree)
{
    const struct
    {
        int duration, numerator, grid;
    } rows[] = {{1440, 3, 240}, {1920, 4, 480}, {1920, 2, 480}, {1920, 1, 480},
                {1440, 6, 240}, {0, 4, 0},      {1200, 7, 171}};
    for (const auto& row : rows)
        EXPECT_EQ(BarMarkPlacement::BeatGrid(row.duration, row.numerator), row.grid)
            << row.duration << " ticks in " << row.numerator;
}

TEST_F(BarMarkPlacementTest, ADynamicSnapsToTheNearerOfTheBeatGridAndTheNearestChord)
{
    CScBar* bar = Bar(0, 2);
    ASSERT_NE(bar->GetTimeSign(), nullptr);
    CScGuideBar* column = bar->GetSuperGuideBar();
    // Chords stand at the x of their time, as the layout puts them.
    for (CScStem* chord : {AddChord(bar, 0, {4}), AddChord(bar, 1440, {4})}) {
        const int time = chord->GetTimePosition();
        chord->SetPosX(column->GetPosXAtTime(time, 0));
        chord->SetTimePosition(time);
    }
    CScStem* last = qobject_cast<CScStem*>(bar->GetLastSubObject());
    ASSERT_EQ(BarMarkPlacement::BeatGrid(bar->GetGuideBarMaxDuration(), 4), 480);
    const int beat = column->GetPosXAtTime(480, 0);
    const struct
    {
        int x;
        int time;
        bool atChord;
    } rows[] = {
        {beat + 10, 480, false},           // the grid's 480 is nearer than either chord
        {last->GetPosX() - 5, 1440, true}, // at the chord
    };
    for (const auto& row : rows) {
        CScDynamicMsg mark(bar);
        mark.SetDynamicKind(5);
        CMPoint point(row.x, 40);
        mark.PlaceInBar(bar, &point, true, 0);
        EXPECT_EQ(mark.GetTimePosition(), row.time) << row.x;
        EXPECT_EQ(point.x(), mark.GetPosX()) << "the entry opens where the mark went";
        if (!row.atChord) {
            EXPECT_EQ(mark.GetTimeSliceOffsetX(), 0);
        }
        // Half a line space below the bottom line (or the chord), whatever the click's y.
        const int ls = bar->GetLineSpace();
        EXPECT_GE(mark.GetPosY() + mark.GetBoundRect().top(), ls / 2) << row.x;
    }
}

// Below the staff the dynamic's letters stand half a line space under the bottom line (or the lowest head),
// not a music font's ascent further down, which put the mark on the next staff or between systems.
TEST_F(BarMarkPlacementTest, ADynamicsInkStandsJustBelowTheStaffAndItsLowestHead)
{
    CScBar* bar = Bar(0, 2);
    CScGuideBar* column = bar->GetSuperGuideBar();
    CScStem* low = AddChord(bar, 960, {-4}); // a head two ledger lines below the staff
    low->SetPosX(column->GetPosXAtTime(960, 0));
    low->SetTimePosition(960);
    const int ls = bar->GetLineSpace();
    const struct
    {
        int x;
        int floor; // the lowest ink the mark must clear: the bottom line, or the low chord's foot
    } rows[] = {
        {column->GetPosXAtTime(480, 0) + 10, 0},
        {low->GetPosX(), std::max(0, low->GetBottomPoint().y())},
    };
    for (const auto& row : rows) {
        CScDynamicMsg mark(bar);
        mark.SetDynamicKind(6);
        CMPoint point(row.x, 40);
        mark.PlaceInBar(bar, &point, true, 0);
        CMRect ink =
            BarSymbolDrawing::InkBoxByDrawing(mark.GetBoundRect(), [&](CMDC* dc) { mark.Draw(dc, nullptr); });
        ASSERT_FALSE(ink.IsRectEmpty());
        ink.OffsetRect(0, mark.GetPosY());
        EXPECT_GE(ink.top(), row.floor + ls / 4) << row.x;
        EXPECT_LE(ink.top(), row.floor + ls) << row.x << ": the letters stand by the staff, not far below it";
    }
}

// A chord's own marks are ink too: a dynamic placed at the chord clears the staccato under it or the
// fermata over it, and stands no further off than its usual gap.
TEST_F(BarMarkPlacementTest, ADynamicAtAChordClearsTheChordsOwnMarksOnItsSide)
{
    int modifier = -1;
    for (int m : {CShortKeyPress::kShift, CShortKeyPress::kControl, CShortKeyPress::kAlt,
                  CShortKeyPress::kShift | CShortKeyPress::kAlt, CShortKeyPress::kControl | CShortKeyPress::kAlt,
                  CShortKeyPress::kShift | CShortKeyPress::kControl}) {
        if (modifier < 0 && CShortKeyPress::CheckModifierKind(m, 23))
            modifier = m;
    }
    ASSERT_GE(modifier, 0);
    const struct
    {
        int step;     // the head: under the staff, on its bottom line, or over its top
        int markKind; // the mark standing on the side the dynamic goes to
        bool above;
    } rows[] = {
        {20, CScNoteMarkMsg::kStaccato, false},
        {34, CScNoteMarkMsg::kStaccato, false},
        {20, CScNoteMarkMsg::kAccent, false},
        {20, CScNoteMarkMsg::kFermataInverted, false},
        {40, CScNoteMarkMsg::kFermata, true},
    };
    int number = 0;
    for (const auto& row : rows) {
        // A bar of its own each: the lowest or highest chord at the time decides.
        CScBar* bar = Bar(0, number++);
        CScGuideBar* column = bar->GetSuperGuideBar();
        CScStem* chord = AddChord(bar, 960, {row.step});
        chord->SetPosX(column->GetPosXAtTime(960, 0));
        CScNoteMarkMsg* mark = chord->ToggleNoteMark(row.markKind, false, 0);
        ASSERT_NE(mark, nullptr) << row.markKind;
        CMRect glyph = mark->GetGlyphRect();
        glyph.OffsetRect(0, mark->GetPosY() + chord->GetPosY());
        const int ls = bar->GetLineSpace();
        // The fixture is only telling when the mark reaches past the head on the dynamic's side.
        ASSERT_TRUE(row.above ? glyph.top() < chord->GetTopPoint().y()
                              : glyph.bottom() > chord->GetBottomPoint().y())
            << row.markKind;
        CScDynamicMsg dynamic(bar);
        dynamic.SetDynamicKind(5);
        CMPoint point(chord->GetPosX(), 40);
        dynamic.PlaceInBar(bar, &point, true, row.above ? modifier : 0);
        CMRect box = dynamic.GetBoundRect();
        box.NormalizeRect();
        box.OffsetRect(0, dynamic.GetPosY());
        if (row.above) {
            EXPECT_LE(box.bottom(), glyph.top()) << row.markKind;
            EXPECT_GE(box.bottom(), glyph.top() - ls) << row.markKind;
        } else {
            EXPECT_GE(box.top(), glyph.bottom()) << row.markKind;
            EXPECT_LE(box.top(), glyph.bottom() + ls) << row.markKind;
        }
    }
}

// A dynamic under a chord in a bar where a hairpin starts or ends keeps to the hairpin's line: the line at
// its start, or at its end (the end piece's own shift added). A bar with no spanner piece looks at the next
// bar; bars where no hairpin ends, and marks above the staff, keep their usual place.
TEST_F(BarMarkPlacementTest, ADynamicUnderAChordKeepsToTheLineOfAHairpinEndingInItsBar)
{
    int modifier = -1;
    for (int m : {CShortKeyPress::kShift, CShortKeyPress::kControl, CShortKeyPress::kAlt,
                  CShortKeyPress::kShift | CShortKeyPress::kAlt, CShortKeyPress::kControl | CShortKeyPress::kAlt,
                  CShortKeyPress::kShift | CShortKeyPress::kControl}) {
        if (modifier < 0 && CShortKeyPress::CheckModifierKind(m, 23))
            modifier = m;
    }
    ASSERT_GE(modifier, 0);
    QVector<CScStem*> chords;
    for (int number = 0; number < 5; ++number) {
        CScBar* bar = Bar(0, number);
        CScStem* chord = AddChord(bar, 960, {30}); // a head inside the staff
        chord->SetPosX(bar->GetSuperGuideBar()->GetPosXAtTime(960, 0));
        chords.append(chord);
    }
    const int ls = Bar(0, 0)->GetLineSpace();
    auto place = [&](int number, bool above) {
        CScDynamicMsg mark(Bar(0, number));
        mark.SetDynamicKind(5);
        CMPoint point(chords[number]->GetPosX(), 40);
        mark.PlaceInBar(Bar(0, number), &point, true, above ? modifier : 0);
        return mark.GetPosY();
    };
    const int usual = place(4, false);
    const int usualAbove = place(4, true);
    // A hairpin from the chord of bar 1 to the chord of bar 3, its line ten spaces under the staff.
    CScCrescendoMsg pattern;
    ASSERT_TRUE(score.CreateSpannerBetweenNotes(&pattern, chords[1], chords[3]));
    CScCrescendoMsg* hairpin = nullptr;
    for (CScObject* sub = Bar(0, 1)->GetFirstSubObject(); sub && !hairpin; sub = sub->GetNextObject()) {
        if (auto* alias = qobject_cast<CScMultiBarMsgAlias*>(sub))
            hairpin = qobject_cast<CScCrescendoMsg*>(alias->GetOriginalMsg());
    }
    ASSERT_NE(hairpin, nullptr);
    ASSERT_NE(hairpin->GetEndAlias(), nullptr);
    hairpin->SetPosY(10 * ls);
    hairpin->GetEndAlias()->SetPosY(2 * ls);
    ASSERT_LT(usual, 10 * ls) << "the fixture's line must lie under the letters' usual place";
    const struct
    {
        int bar;
        bool above;
        int y;
    } rows[] = {
        {0, false, 10 * ls},      // no piece in the bar: the next bar's start counts
        {1, false, 10 * ls},      // the start
        {2, false, usual},        // a piece the hairpin only passes through
        {3, false, 12 * ls},      // the end
        {1, true, usualAbove},    // above the staff the hairpin is no matter
    };
    for (const auto& row : rows)
        EXPECT_EQ(place(row.bar, row.above), row.y) << row.bar << ' ' << row.above;
}

// Over a voice's words the dynamic goes above the staff, and the modifier that otherwise asks for above asks
// for below; syllables standing over the staff, or none at the time, leave the usual rule.
TEST_F(BarMarkPlacementTest, ADynamicOverAVerseGoesAboveUnlessTheModifierAsksForBelow)
{
    int modifier = -1;
    for (int m : {CShortKeyPress::kShift, CShortKeyPress::kControl, CShortKeyPress::kAlt,
                  CShortKeyPress::kShift | CShortKeyPress::kAlt, CShortKeyPress::kControl | CShortKeyPress::kAlt,
                  CShortKeyPress::kShift | CShortKeyPress::kControl}) {
        if (modifier < 0 && CShortKeyPress::CheckModifierKind(m, 23))
            modifier = m;
    }
    ASSERT_GE(modifier, 0);
    enum Verse
    {
        kNone,
        kUnder,
        kOver
    };
    const struct
    {
        Verse verse;
        bool modifier;
        bool above;
    } rows[] = {
        {kNone, false, false}, {kNone, true, true},   {kUnder, false, true},
        {kUnder, true, false}, {kOver, false, false},
    };
    for (const auto& row : rows) {
        SetUp();
        CScBar* bar = Bar(0, 2);
        CScGuideBar* column = bar->GetSuperGuideBar();
        CScStem* chord = AddChord(bar, 960, {30});
        chord->SetPosX(column->GetPosXAtTime(960, 0));
        chord->SetTimePosition(960);
        const int ls = bar->GetLineSpace();
        if (row.verse != kNone) {
            auto* syllable = new CScLyricMsg(bar);
            syllable->SetTimePosition(960);
            syllable->SetText(QStringLiteral("Sing"));
            bar->AddSubObject(syllable);
            syllable->SetPosY(row.verse == kUnder ? 3 * ls : -7 * ls);
        }
        CScDynamicMsg mark(bar);
        mark.SetDynamicKind(5);
        CMPoint point(chord->GetPosX(), 40);
        mark.PlaceInBar(bar, &point, true, row.modifier ? modifier : 0);
        CMRect box = mark.GetBoundRect();
        box.NormalizeRect();
        const int middle = mark.GetPosY() + (box.top() + box.bottom()) / 2;
        if (row.above)
            EXPECT_LT(middle, -4 * ls) << row.verse << ' ' << row.modifier;
        else
            EXPECT_GT(middle, 0) << row.verse << ' ' << row.modifier;
    }
}

TEST_F(BarMarkPlacementTest, AHairpinPutOnNotesPlacesTheDynamicsAtItsEndsAtTheirChords)
{
    CScBar* bar = Bar(0, 2);
    CScGuideBar* column = bar->GetSuperGuideBar();
    QVector<CScStem*> chords;
    for (int time : {0, 480, 960, 1440}) {
        CScStem* chord = AddChord(bar, time, {30}); // a head inside the staff
        chord->SetPosX(column->GetPosXAtTime(time, 0));
        chord->SetTimePosition(time);
        chords.append(chord);
    }
    // A dynamic at the start note's time but dragged far off it, one at the end note's time, one elsewhere.
    auto add = [&](int time, int x) {
        auto* mark = new CScDynamicMsg(bar);
        bar->AddSubObject(mark);
        mark->SetDynamicKind(3);
        mark->SetTimePosition(time);
        mark->SetTimeSliceOffsetX(static_cast<short>(x));
        mark->SetBasePosY(300);
        return mark;
    };
    CScDynamicMsg* start = add(0, 90);
    CScDynamicMsg* end = add(1440, -70);
    CScDynamicMsg* other = add(960, 50);
    CScCrescendoMsg pattern;
    score.CreateSpannerBetweenNotes(&pattern, chords[0], chords[3]);
    const int ls = bar->GetLineSpace();
    for (CScDynamicMsg* mark : {start, end}) {
        EXPECT_LT(std::abs(mark->GetTimeSliceOffsetX()), 40) << "it stands at its chord again";
        // Its box's top half a line space under the staff (the head stands inside it).
        EXPECT_EQ(mark->GetPosY() + mark->GetBoundRect().top(),
                  std::max(chords[0]->GetBottomPoint().y(), 0) + ls / 2);
    }
    EXPECT_EQ(start->GetTimePosition(), 0);
    EXPECT_EQ(end->GetTimePosition(), 1440);
    EXPECT_EQ(other->GetTimeSliceOffsetX(), 50) << "a dynamic inside the hairpin is left alone";
}

TEST_F(BarMarkPlacementTest, MarksClickedHighAboveAStaffBelongToTheStaffAboveByTheirOwnRule)
{
    CScBar* lower = Bar(1, 1);
    ASSERT_EQ(lower->GetSuperSystemStaff()->GetStaffHeightPt(), 24);
    const struct
    {
        BarMarkPlacement::Owner rule;
        int y;
        bool above;
    } rows[] = {
        {BarMarkPlacement::Owner::kPedalRule, -108, true},
        {BarMarkPlacement::Owner::kPedalRule, -107, false},
        {BarMarkPlacement::Owner::kDynamicRule, -120, true},
        {BarMarkPlacement::Owner::kDynamicRule, -119, false},
        {BarMarkPlacement::Owner::kBarUnderClick, -500, false},
    };
    for (const auto& row : rows) {
        CMPoint local(100, row.y);
        CScBar* owner = BarMarkPlacement::OwnerBar(lower, &local, row.rule);
        EXPECT_EQ(owner, row.above ? Bar(0, 1) : lower) << row.y;
        // The point is the same place on the pages, in the owner's frame.
        EXPECT_EQ(owner->GetPositionOnPages() + local, lower->GetPositionOnPages() + CMPoint(100, row.y))
            << row.y;
    }
    // The top staff of the first system has nothing above it.
    CMPoint high(100, -300);
    EXPECT_EQ(BarMarkPlacement::OwnerBar(Bar(0, 1), &high, BarMarkPlacement::Owner::kPedalRule), Bar(0, 1));
}

TEST_F(BarMarkPlacementTest, APedalToolClickedHighAboveTheLowerStaffMakesTheMarkInTheStaffAbove)
{
    auto* pattern = qobject_cast<CScSingleMarkMsg*>(
        score.GetEdit()->BeginCreateObject(&CScSingleMarkMsg::staticMetaObject));
    ASSERT_NE(pattern, nullptr);
    pattern->SetKind(CScSingleMarkMsg::kPedalStart);
    const CMPoint page = pages[0]->GetAbsolutePos();
    const CMPoint at = Bar(1, 2)->GetPositionOnPages();
    QPoint click(page.x() + at.x() + 300, page.y() + at.y() - 108);
    score.GetEdit()->MouseDown(nullptr, &click, 0);
    EXPECT_EQ(OfKind(Bar(0, 2), ScKind::kSingleMark).size(), 1);
    EXPECT_TRUE(OfKind(Bar(1, 2), ScKind::kSingleMark).isEmpty());
}

// Playing words belong to the staff they stand over: written under a staff they are the next staff's.
TEST_F(BarMarkPlacementTest, TechniqueTextsUnderAStaffBelongToTheNextVisibleStaffBelow)
{
    ASSERT_EQ(Bar(0, 1)->GetSuperSystemStaff()->GetStaffHeightPt(), 24);
    const struct
    {
        const char* name;
        CScBar* bar;
        int y;
        CScBar* owner;
    } rows[] = {
        {"above the staff", Bar(0, 1), -60, Bar(0, 1)},
        {"less than half a line space under it", Bar(0, 1), 11, Bar(0, 1)},
        {"half a line space under it", Bar(0, 1), 12, Bar(1, 1)},
        {"under a part's last staff", Bar(1, 1), 48, Bar(2, 1)},
        {"under a system's lowest staff: the next system's top staff", Bar(4, 1), 48, Bar(0, 5)},
        {"under the lowest staff of the page's last system", Bar(4, 5), 48, Bar(4, 5)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QPoint local(100, row.y);
        CScBar* owner = CScExpressionMsg::FindTargetBar(row.bar, &local);
        EXPECT_EQ(owner, row.owner);
        ASSERT_NE(owner, nullptr);
        // The point is the same place on the pages, in the owner's frame.
        EXPECT_EQ(owner->GetPositionOnPages() + CMPoint(local.x(), local.y()),
                  row.bar->GetPositionOnPages() + CMPoint(100, row.y));
    }
    QPoint point(100, 48);
    EXPECT_EQ(CScExpressionMsg::FindTargetBar(nullptr, &point), nullptr);
    EXPECT_EQ(CScExpressionMsg::FindTargetBar(Bar(0, 1), nullptr), nullptr);
}

TEST_F(BarMarkPlacementTest, ATechniqueToolClickUnderAStaffMakesTheWordsInTheStaffBelow)
{
    auto* pattern = qobject_cast<CScExpressionMsg*>(
        score.GetEdit()->BeginCreateObject(&CScExpressionMsg::staticMetaObject));
    ASSERT_NE(pattern, nullptr);
    pattern->SetText(CMString(QStringLiteral("pizz.")));
    const struct
    {
        const char* name;
        int spaces;
        CScBar* owner;
        CScBar* other;
    } rows[] = {
        {"over the staff", -3, Bar(0, 2), Bar(1, 2)},
        {"under it", 2, Bar(1, 2), Bar(0, 2)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const int before = Done();
        QPoint click = BelowBar(Bar(0, 2), row.spaces);
        score.GetEdit()->MouseDown(nullptr, &click, 0);
        const QVector<CScObject*> made = OfKind(row.owner, ScKind::kExpression);
        ASSERT_EQ(made.size(), 1);
        EXPECT_NE(made[0], pattern) << "the tool keeps its template for the next click";
        EXPECT_EQ(QString(qobject_cast<CScExpressionMsg*>(made[0])->GetText()), QStringLiteral("pizz."));
        EXPECT_TRUE(OfKind(row.other, ScKind::kExpression).isEmpty());
        // Where it was clicked, whichever staff owns it.
        const CMPoint placed = row.owner->GetPositionOnPages() + made[0]->GetOffsetPoint();
        EXPECT_NEAR(placed.x(), click.x(), 3);
        EXPECT_EQ(placed.y(), click.y());
        EXPECT_EQ(Done(), before + 1);
        score.GetActionManager()->Undo();
        EXPECT_TRUE(OfKind(row.owner, ScKind::kExpression).isEmpty());
    }
    EXPECT_TRUE(host.warnings.isEmpty());
}


// Moved by the mouse or by an arrow key, words end with the staff they stand over and a pedal mark raised high
// over a staff with the staff above, as when they are placed; other marks stay with the staff they are on.
TEST_F(BarMarkPlacementTest, ADraggedOrNudgedMarkEndsWithTheStaffItsOwnRuleGivesIt)
{
    ASSERT_EQ(Bar(1, 1)->GetSuperSystemStaff()->GetStaffHeightPt(), 24);
    const auto words = [](CScBar* bar) -> CScObject* {
        auto* text = new CScExpressionMsg(bar);
        text->SetText(CMString(QStringLiteral("pizz.")));
        return text;
    };
    const auto mark = [](short kind) {
        return [kind](CScBar* bar) -> CScObject* {
            auto* single = new CScSingleMarkMsg(bar);
            single->SetKind(kind);
            return single;
        };
    };
    const struct
    {
        const char* name;
        std::function<CScObject*(CScBar*)> make;
        int kind;
        CScBar* from;
        int y;
        int step;
        bool byKey;
        CScBar* owner;
    } rows[] = {
        {"words dragged under their staff", words, ScKind::kExpression, Bar(0, 1), -60, 108, false, Bar(1, 1)},
        {"words nudged under their staff", words, ScKind::kExpression, Bar(0, 1), 0, 24, true, Bar(1, 1)},
        {"words dragged higher over it", words, ScKind::kExpression, Bar(1, 1), -60, -48, false, Bar(1, 1)},
        {"a pedal mark dragged high", mark(CScSingleMarkMsg::kPedalStart), ScKind::kSingleMark, Bar(1, 1), -60,
         -60, false, Bar(0, 1)},
        {"a pedal mark nudged high", mark(CScSingleMarkMsg::kPedalRelease), ScKind::kSingleMark, Bar(1, 1), -96,
         -24, true, Bar(0, 1)},
        {"a pedal mark nudged just short of it", mark(CScSingleMarkMsg::kPedalStart), ScKind::kSingleMark,
         Bar(1, 1), -96, -11, true, Bar(1, 1)},
        {"a caesura dragged high", mark(0), ScKind::kSingleMark, Bar(1, 1), -60, -60, false, Bar(1, 1)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CScObject* moving = row.make(row.from);
        row.from->AddSubObject(moving);
        moving->SetOffsetPoint(300, row.y);
        Select()->ClearSelection(false);
        Select()->SelectObject(moving, 0, true);
        score.GetActionManager()->Reset();
        const CMPoint before = GetPositionOnPages(moving);
        if (row.byKey) {
            CMPtrArray results;
            CScMoveRequest request{&results, row.step, CMPoint()};
            CMString name;
            ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("OffY"), &score, &name, true));
            moving->SetAttribute(MakeActionCode("OffY"), 0, &request);
            CScActionProcess::EndProcess(false, nullptr, nullptr, false);
        } else {
            // The selection's own drag, the pointer carrying the mark's origin, in two moves and a release.
            CScObject::SetCurrentEditObject(moving);
            Select()->SetMouseDownPos(CMPoint(0, 0));
            Select()->SetMouseState(2);
            QPoint halfway(before.x(), before.y() + row.step / 2);
            QPoint end(before.x(), before.y() + row.step);
            CMDC dc;
            Select()->MouseMove(&dc, &halfway, 0);
            Select()->MouseMove(&dc, &end, 0);
            Select()->MouseUp(&dc, &end, 0);
            CScObject::SetCurrentEditObject(nullptr);
        }
        const QVector<CScObject*> landed = OfKind(row.owner, row.kind);
        ASSERT_EQ(landed.size(), 1);
        EXPECT_EQ(GetPositionOnPages(landed[0]), before + CMPoint(0, row.step)) << "where it was moved to";
        for (CScBar* other : {Bar(0, 1), Bar(1, 1), Bar(2, 1)}) {
            if (other != row.owner) {
                EXPECT_TRUE(OfKind(other, row.kind).isEmpty());
            }
        }
        score.GetActionManager()->Undo();
        EXPECT_EQ(OfKind(row.from, row.kind).size(), 1) << "one undo gives it back";
        for (CScObject* left : OfKind(row.from, row.kind))
            left->Delete(false);
        Select()->ClearSelection(false);
    }
}


// The arrow keys move a selected dynamic: one at a note keeps the note's time and leans from it, so does every
// mark of a part score; one on a bare beat is made again in the bar and at the time it is moved to.
TEST_F(BarMarkPlacementTest, AnArrowKeyLeansADynamicFromItsNoteOrMovesItToANewTime)
{
    struct Row
    {
        const char* name;
        bool inPart;
        bool atNote;
        bool horizontal;
        bool remade;
    };
    const Row rows[] = {
        {"at a note, right", false, true, true, false},
        {"at a note, down", false, true, false, false},
        {"on a bare beat, right", false, false, true, true},
        {"on a bare beat, down", false, false, false, true},
        {"part score, bare beat, right", true, false, true, false},
        {"part score, bare beat, down", true, false, false, false},
    };
    int number = 0;
    for (const Row& row : rows) {
        CScScore* owner = row.inPart ? static_cast<CScScore*>(part) : &score;
        // A bar of its own for each row, none of them the last of its system (a move right stays inside).
        CScBar* bar = AllStaves(owner)[0]->GetBarAt(2 * number++);
        if (row.atNote)
            AddChord(bar, 480, {40});
        auto* dynamic = new CScDynamicMsg(bar);
        bar->AddSubObject(dynamic);
        dynamic->SetDynamicKind(5);
        dynamic->SetTimePosition(480);
        dynamic->SetStaffStep(-4);
        owner->GetSelect()->ClearSelection(false);
        owner->GetSelect()->AddSelectObject(dynamic, true);
        const CMPoint before = GetPositionOnPages(dynamic);
        CMPtrArray results;
        CScMoveRequest request{&results, 36, CMPoint()};
        CMString name;
        ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("OffX"), owner, &name, true));
        dynamic->SetAttribute(MakeActionCode(row.horizontal ? "OffX" : "OffY"), 0, &request);
        CScActionProcess::EndProcess(false, nullptr, nullptr, false);
        const CMPoint step = row.horizontal ? CMPoint(36, 0) : CMPoint(0, 36);
        ASSERT_EQ(results.GetSize(), row.remade ? 1 : 0) << row.name;
        if (row.remade) {
            auto* result = static_cast<CScMoveResult*>(results.GetAt(0));
            auto* moved = qobject_cast<CScDynamicMsg*>(result->pNewObject);
            ASSERT_NE(moved, nullptr) << row.name;
            EXPECT_TRUE(dynamic->IsDeleted()) << row.name;
            EXPECT_EQ(moved->GetDynamicKind(), 5) << row.name;
            EXPECT_EQ(GetPositionOnPages(moved), before + step) << row.name;
            if (row.horizontal) {
                EXPECT_GT(moved->GetTimePosition(), 480) << row.name << ": a later time";
            }
            delete result;
        } else {
            EXPECT_FALSE(dynamic->IsDeleted()) << row.name;
            EXPECT_EQ(dynamic->GetSuperObject(), bar) << row.name;
            EXPECT_EQ(dynamic->GetTimePosition(), 480) << row.name;
            EXPECT_EQ(dynamic->GetTimeSliceOffsetX(), row.horizontal ? 36 : 0) << row.name;
            EXPECT_EQ(dynamic->GetStaffStepOffsetY(), row.horizontal ? 0 : 36) << row.name;
            EXPECT_EQ(GetPositionOnPages(dynamic), before + step) << row.name;
        }
        owner->GetSelect()->ClearSelection(false);
    }
}

// The editor's widgets, as far as a double click on a mark reaches them: the entry it opens and its zoom.
class ZoomRecordingWidgets : public ScEditWidgets
{
public:
    class Editor : public kit::PassiveInPlaceEditor
    {
    public:
        explicit Editor(ZoomRecordingWidgets* owner) : m_owner(owner) {}
        void SetZoom(int percent) override { m_owner->zoom = percent; }

    private:
        ZoomRecordingWidgets* m_owner;
    };
    void HideCaretAndRefreshViews() override {}
    ScInPlaceEditor* OpenEditor(const ScEditorRequest& request) override
    {
        opened = request.pObject;
        return new Editor(this);
    }
    CScObject* opened = nullptr;
    int zoom = 0;
};

// A double click on one of several selected dynamics leaves it selected alone, opens its entry at its own
// size and takes up the typing tool for the next marks; one beside the letters changes nothing.
TEST_F(BarMarkPlacementTest, ADoubleClickOnADynamicOpensItsEntryAtItsSizeAndTakesUpTheTypingTool)
{
    ZoomRecordingWidgets widgets;
    ScEditWidgets::Register(&widgets);
    CScBar* bar = Bar(0, 1);
    auto* large = new CScDynamicMsg(bar);
    bar->AddSubObject(large);
    large->SetDynamicKind(5);
    large->SetSizePercent(200);
    auto* other = new CScDynamicMsg(bar);
    bar->AddSubObject(other);
    other->SetDynamicKind(3);
    other->SetOffsetPoint(600, 0);
    CScSelect* select = score.GetSelect();
    select->ClearSelection(false);
    select->AddSelectObject(large, true);
    select->AddSelectObject(other, true);
    ASSERT_TRUE(select->IsMultiSelected());

    const CMRect box = large->GetBoundRect();
    ASSERT_FALSE(box.IsRectEmpty());
    QPoint beside(box.right() + 80, box.bottom() + 80);
    large->MouseDoubleClick(nullptr, &beside, 0);
    EXPECT_TRUE(select->IsMultiSelected());
    EXPECT_EQ(widgets.opened, nullptr);
    EXPECT_FALSE(score.IsEditStatus());

    QPoint inside((box.left() + box.right()) / 2, (box.top() + box.bottom()) / 2);
    EXPECT_TRUE(large->MouseDoubleClick(nullptr, &inside, 0));
    EXPECT_FALSE(select->IsMultiSelected());
    EXPECT_FALSE(other->IsSelected());
    EXPECT_EQ(widgets.opened, large);
    EXPECT_EQ(widgets.zoom, 200) << "the box's letters as large as the mark's";
    auto* tool = qobject_cast<CScDynamicMsg*>(score.GetEdit()->GetEditObject());
    ASSERT_NE(tool, nullptr) << "the typing tool is taken up";
    EXPECT_TRUE(tool->GetClosedToStem());
    EXPECT_EQ(tool->GetDynamicKind(), 0);
    EXPECT_TRUE(tool->GetDynamicString().IsEmpty());
    score.GetEdit()->CloseEditWidgets();
    score.GetEdit()->EndEdit(true);
    ScEditWidgets::Reset();
}

// The typing tool types over a mark wherever on the page it is drawn: one kept at its note when it was dragged
// far under the staff below still belongs to its own staff's bar, which the bars near the click do not hold.
TEST_F(BarMarkPlacementTest, TheTypingToolOpensOnAMarkDrawnUnderAnotherStaffThanItsOwn)
{
    ZoomRecordingWidgets widgets;
    ScEditWidgets::Register(&widgets);
    CScBar* own = Bar(0, 1);
    auto* mark = new CScDynamicMsg(own);
    own->AddSubObject(mark);
    mark->SetDynamicKind(5);
    // Three line spaces under the bottom line of the staff below.
    const int below = Bar(1, 1)->GetPositionOnPages().y() - own->GetPositionOnPages().y() + 3 * own->GetLineSpace();
    mark->SetOffsetPoint(300, below);
    const CMRect box = mark->GetBoundRect();
    ASSERT_FALSE(box.IsRectEmpty());

    auto* tool = qobject_cast<CScDynamicMsg*>(score.GetEdit()->BeginCreateObject(&CScDynamicMsg::staticMetaObject));
    ASSERT_NE(tool, nullptr);
    tool->SetDynamicKind(0);
    tool->SetDynamicString(CMString());
    tool->SetClosedToStem(true);
    const CMPoint letters = own->GetPositionOnPages() + mark->GetOffsetPoint() +
                            CMPoint((box.left() + box.right()) / 2, (box.top() + box.bottom()) / 2);
    QPoint click(letters.x(), letters.y());
    score.GetEdit()->MouseDown(nullptr, &click, 0);
    EXPECT_EQ(widgets.opened, mark);
    score.GetEdit()->CloseEditWidgets();
    score.GetEdit()->EndEdit(true);
    ScEditWidgets::Reset();
}

} // namespace
