#include "../selection/SelectionFixture.h"

#include "kit/HeadlessHost.h"

#include "foundation/shortkeys/CShortKeyPress.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/graphics/CScArpeggioMsg.h"
#include "score/graphics/CScBezierBraceMsg.h"
#include "score/graphics/CScBraceMsg.h"
#include "score/graphics/CScImageMsg.h"
#include "score/graphics/CScLineMsg.h"
#include "score/graphics/CScMultiLineMsg.h"
#include "score/graphics/CScPolygonMsg.h"
#include "score/graphics/CScRectMsg.h"
#include "score/graphics/CScRotatedTextMsg.h"
#include "score/graphics/CScRoundBraceMsg.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelectItem.h"
#include "score/services/ScEditorHost.h"
#include "score/services/ScPreferenceStates.h"
#include "score/texts/RichTextLine.h"
#include "settings/strings/EditActionNames.h"

#include <QBuffer>
#include <QImage>
#include <QPoint>
#include <QtEndian>

#include <algorithm>

namespace {

// A host that keeps the last cursor shape it was asked for.
class CursorKeepingHost : public HeadlessScEditorHost
{
public:
    void SetBusyCursor(int shape) override { nShape = shape; }
    int nShape = -1;
};

class GraphicHandleDragTest : public SelectionTest
{
protected:
    // The steps done and not undone.
    int Done() { return score.GetActionManager()->GetPosition(); }

    CScRotatedTextMsg* PlaceText(short width, short height, short percent = 100)
    {
        auto* text = new CScRotatedTextMsg(Bar(0, 1));
        text->SetWidth(width);
        text->SetHeight(height);
        text->SetSizePercent(percent);
        text->SetLineTexts({QStringLiteral("cantabile")});
        text->SetOffsetPoint(300, 40);
        Bar(0, 1)->AddSubObject(text);
        return text;
    }

    // Selects an object, then presses on a point of the drawing plane, drags to another and releases, as the
    // view hands the mouse on; the steps the drag itself made.
    int Drag(CScObject* object, CMPoint from, CMPoint to, int modifiers = 0)
    {
        Select()->SelectObject(object, 0, true);
        const int before = Done();
        QPoint press(from.x(), from.y());
        EXPECT_TRUE(Select()->MouseDown(nullptr, &press, 0));
        QPoint at(to.x(), to.y());
        Select()->MouseMove(nullptr, &at, modifiers);
        Select()->MouseUp(nullptr, &at, modifiers);
        return Done() - before;
    }
};

TEST_F(GraphicHandleDragTest, ARotatedTextsHandlesFollowThePointerAndNeverLeaveABaselineOfNoLength)
{
    struct Case
    {
        const char* name;
        short width, height, percent;
        CMPoint grab; // from the start point
        CMPoint drop; // from the start point
        int modifiers;
        CMPoint start; // where the text starts afterwards, from the old start point
        short newWidth, newHeight;
    } const cases[] = {
        // The end stays where it is and the text keeps its direction of writing.
        {"start handle", 400, -100, 100, {0, 0}, {-60, 40}, 0, {-60, 40}, 460, -140},
        {"start handle at 200 %", 200, -50, 200, {0, 0}, {-60, 40}, 0, {-60, 40}, 230, -70},
        {"end handle", 400, -100, 100, {400, -100}, {300, 120}, 0, {0, 0}, 300, 120},
        // The handle stands at the baseline scaled by the percent, and it stays under the pointer.
        {"end handle at 200 %", 200, -50, 200, {400, -100}, {300, 100}, 0, {0, 0}, 150, 50},
        {"end handle at 50 %", 400, 0, 50, {200, 0}, {100, 100}, 0, {0, 0}, 200, 200},
        {"end handle onto the start", 400, -100, 100, {400, -100}, {0, 0}, 0, {0, 0}, 4, 4},
        // Ten degrees snaps level, and a level baseline keeps a least height.
        {"end handle snapped level",
         400,
         -100,
         100,
         {400, -100},
         {400, -70},
         CShortKeyPress::kShift,
         {0, 0},
         400,
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScRotatedTextMsg* text = PlaceText(c.width, c.height, c.percent);
        const CMPoint origin = GetPositionOnPages(text);
        EXPECT_EQ(Drag(text, origin + c.grab, origin + c.drop, c.modifiers), 1) << "one undo step";
        EXPECT_EQ(GetPositionOnPages(text), origin + c.start);
        EXPECT_EQ(text->GetWidth(), c.newWidth);
        EXPECT_EQ(text->GetHeight(), c.newHeight);
        EXPECT_EQ(text->GetSizePercent(), c.percent);
        score.GetActionManager()->Undo();
        EXPECT_EQ(GetPositionOnPages(text), origin);
        EXPECT_EQ(text->GetWidth(), c.width);
        EXPECT_EQ(text->GetHeight(), c.height);
        Select()->ClearSelection(false);
    }
}

TEST_F(GraphicHandleDragTest, EveryHandleShowsTheCursorOfItsDirection)
{
    CursorKeepingHost host;
    ScEditorHost::Register(&host);
    struct Case
    {
        const char* name;
        CScBaseGraphicMsg* symbol;
        QPoint at;
        int shape;
    };
    // A text's ends are handles only while it is selected alone.
    CScRotatedTextMsg& rising = *PlaceText(400, -100);
    CScRotatedTextMsg& falling = *PlaceText(400, 100);
    CScMultiLineMsg level(nullptr);
    level.SetWidth(300);
    level.SetHeight(-40);
    CScMultiLineMsg steep(nullptr);
    steep.SetWidth(40);
    steep.SetHeight(300);
    // Gaps wide enough that the base line's ends lie outside the gap handles' reach.
    level.SetGapLine(40);
    steep.SetGapLine(40);
    const int q = level.GetLineStep();
    CScArpeggioMsg upright(nullptr);
    upright.SetHeight(120);
    CScArpeggioMsg slanting(nullptr);
    slanting.SetWidth(20);
    slanting.SetHeight(-240);
    const Case cases[] = {
        {"upright arpeggio's end", &upright, {0, 120}, 6},
        {"upright arpeggio's start", &upright, {0, 0}, 6},
        {"arpeggio slanting up to the right", &slanting, {20, -240}, 5},
        {"rising text's start", &rising, {0, 0}, 7},
        {"rising text's end", &rising, {400, -100}, 7},
        {"falling text's end", &falling, {400, 100}, 8},
        {"rising double line's start", &level, {0, 0}, 7},
        {"falling double line's end", &steep, {40, 300}, 8},
        {"gap handle below the lines", &level, {300, -40 + q}, 5},
        {"gap handle beside the lines", &steep, {40 + q, 300}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.nShape = -1;
        if (c.symbol->GetScore())
            Select()->SelectObject(c.symbol, 0, true);
        QPoint at = c.at;
        EXPECT_TRUE(c.symbol->SetMouseCursor(nullptr, &at, 0));
        EXPECT_EQ(host.nShape, c.shape);
    }
    // Over the page while a tool places one: the cross for an arpeggio, the I-beam for a box, the pointing hand
    // for the braces, the double line and a picture.
    const std::pair<const QMetaObject*, int> tools[] = {
        {&CScArpeggioMsg::staticMetaObject, 2},    {&CScRectMsg::staticMetaObject, 4},
        {&CScBraceMsg::staticMetaObject, 13},      {&CScBezierBraceMsg::staticMetaObject, 13},
        {&CScRoundBraceMsg::staticMetaObject, 13}, {&CScMultiLineMsg::staticMetaObject, 13},
        {&CScImageMsg::staticMetaObject, 13},
    };
    for (const auto& tool : tools) {
        SCOPED_TRACE(tool.first->className());
        CScObject* prototype = score.GetEdit()->BeginCreateObject(tool.first);
        ASSERT_NE(prototype, nullptr);
        host.nShape = -1;
        QPoint over(300, 300);
        EXPECT_TRUE(prototype->SetMouseCursor(nullptr, &over, 0));
        EXPECT_EQ(host.nShape, tool.second);
        score.GetEdit()->EndEdit(true);
    }
    ScEditorHost::Unregister(&host);
}

TEST_F(GraphicHandleDragTest, TheDoubleLineToolShowsThePointingHand)
{
    CursorKeepingHost host;
    ScEditorHost::Register(&host);
    score.GetEdit()->BeginCreateObject(&CScMultiLineMsg::staticMetaObject);
    auto* prototype = qobject_cast<CScMultiLineMsg*>(score.GetEdit()->GetEditObject());
    ASSERT_NE(prototype, nullptr);
    QPoint anywhere(100, 100);
    EXPECT_TRUE(prototype->SetMouseCursor(nullptr, &anywhere, 0));
    EXPECT_EQ(host.nShape, 13);
    score.GetEdit()->EndEdit(true);
    ScEditorHost::Unregister(&host);
}

TEST_F(GraphicHandleDragTest, EitherEndOfTheLastLineDragsTheGap)
{
    // A sloping double line and a steep triple line, each grabbed at both ends of its last line and dragged
    // 20 units further across: every gap widens by 20 shared out over the gaps.
    struct Case
    {
        const char* name;
        short width, height;
        bool triped;
        bool atStart;
    } const cases[] = {
        {"double, near end", 300, -60, false, true},
        {"double, far end", 300, -60, false, false},
        {"triple steep, near end", -50, 280, true, true},
        {"triple steep, far end", -50, 280, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* line = new CScMultiLineMsg(Bar(0, 1));
        line->SetWidth(c.width);
        line->SetHeight(c.height);
        line->SetTriped(c.triped);
        line->SetOffsetPoint(200, 20);
        Bar(0, 1)->AddSubObject(line);
        const CMPoint origin = GetPositionOnPages(line);
        const int k = line->GetExtraLineCount();
        const int q = k * line->GetLineStep();
        const bool steep = line->IsSteep();
        const CMPoint across = steep ? CMPoint(q, 0) : CMPoint(0, q);
        const CMPoint end = c.atStart ? across : CMPoint(c.width, c.height) + across;
        QPoint probe(end.x(), end.y());
        EXPECT_EQ(line->HitPart(nullptr, &probe), 3);
        const CMPoint further = steep ? CMPoint(20, 0) : CMPoint(0, 20);
        const short gap = line->GetGapLine();
        EXPECT_EQ(Drag(line, origin + end, origin + end + further), 1);
        EXPECT_EQ(line->GetGapLine(), gap + 20 / k);
        EXPECT_EQ(GetPositionOnPages(line), origin) << "the base line stays";
        EXPECT_EQ(line->GetWidth(), c.width);
        Select()->ClearSelection(false);
    }
}

// A gap handle taken off its centre, inside its reach, does not jump to the pointer: the gap follows the way
// from the press, stops at 4 and 120, and comes back to where it was when the pointer does.
TEST_F(GraphicHandleDragTest, TheGapFollowsTheWayFromThePressWhereverTheHandleWasTaken)
{
    auto* line = new CScMultiLineMsg(Bar(0, 1));
    line->SetWidth(-50);
    line->SetHeight(280);
    line->SetTriped(true);
    line->SetGapLine(20);
    line->SetOffsetPoint(200, 20);
    Bar(0, 1)->AddSubObject(line);
    ASSERT_TRUE(line->IsSteep());
    const CMPoint origin = GetPositionOnPages(line);
    // The near end of the last line, two gaps and two lines across, taken 8 units further across.
    const CMPoint handle(2 * line->GetLineStep(), 0);
    Select()->SelectObject(line, 0, true);
    QPoint press(origin.x() + handle.x() + 8, origin.y() + handle.y() + 4);
    ASSERT_TRUE(Select()->MouseDown(nullptr, &press, 0));
    ASSERT_EQ(line->GetHitPartID(), 3);
    const struct
    {
        int across;
        short gap;
    } steps[] = {{20, 30}, {1000, 120}, {-1000, 4}, {-10, 15}, {0, 20}};
    QPoint to = press;
    for (const auto& step : steps) {
        to = QPoint(press.x() + step.across, press.y() + 40);
        Select()->MouseMove(nullptr, &to, 0);
        // The gesture shapes the drag copy; the line itself waits for the release.
        auto* copy = qobject_cast<CScMultiLineMsg*>(Select()->GetPrototype());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetGapLine(), step.gap) << step.across;
        EXPECT_EQ(line->GetGapLine(), 20) << step.across;
    }
    to = QPoint(press.x() + 20, press.y() + 40);
    Select()->MouseMove(nullptr, &to, 0);
    Select()->MouseUp(nullptr, &to, 0);
    EXPECT_EQ(line->GetGapLine(), 30);
    EXPECT_EQ(Select()->GetPrototype(), nullptr);
    EXPECT_EQ(GetPositionOnPages(line), origin) << "the base line stays";
    EXPECT_EQ(line->GetWidth(), -50);
    Select()->ClearSelection(false);
}

TEST_F(GraphicHandleDragTest, ASteepDoubleLineAlignsItsLastLineOnTheRightMargin)
{
    CScPage* page = pages[0];
    CScBar* holder = page->GetAuxiSystemFirstBar();
    ASSERT_NE(holder, nullptr);
    auto* line = new CScMultiLineMsg(holder);
    line->SetWidth(0);
    line->SetHeight(400);
    line->SetLineWidth(6);
    line->SetOffsetPoint(500, 300);
    holder->AddSubObject(line);
    const int q = line->GetExtraLineCount() * line->GetLineStep();
    const int margin = page->GetWidth() - page->GetRightMargin();
    line->SetAttribute(MakeActionCode("FixR"), 0, nullptr);
    EXPECT_EQ(line->GetPosX() + q + 3, margin) << "the last line's stroke ends on the margin";
    line->SetAttribute(MakeActionCode("FixL"), 0, nullptr);
    EXPECT_EQ(line->GetPosX() - 3, page->GetLeftMargin());

    // A level one has no stroke past its ends.
    line->SetWidth(400);
    line->SetHeight(0);
    line->SetAttribute(MakeActionCode("FixR"), 0, nullptr);
    EXPECT_EQ(line->GetPosX() + 400, margin);

    // A single line the same way.
    auto* single = new CScLineMsg(holder);
    single->SetWidth(400);
    single->SetLineWidth(6);
    single->SetOffsetPoint(500, 600);
    holder->AddSubObject(single);
    single->SetAttribute(MakeActionCode("FixR"), 0, nullptr);
    EXPECT_EQ(single->GetPosX() + 400, margin) << "level";
    single->SetWidth(0);
    single->SetHeight(400);
    single->SetAttribute(MakeActionCode("FixR"), 0, nullptr);
    EXPECT_EQ(single->GetPosX() + 3, margin) << "steep";
}

// A line list of plain lines whose metrics halves are 20 and 20, so that every line lies 80 units deep.
CMMemBuffer LinesEightyDeep(const QStringList& texts)
{
    QByteArray bytes;
    for (const QString& text : texts) {
        const CMMemBuffer content = RichTextLine::MakeContent(text);
        const quint32 header[2] = {qToBigEndian<quint32>(20 * 65537),
                                   qToBigEndian<quint32>(static_cast<quint32>(content.GetBufferSize()))};
        bytes.append(reinterpret_cast<const char*>(header), sizeof header);
        bytes.append(reinterpret_cast<const char*>(content.GetBuffer()), content.GetBufferSize());
    }
    CMMemBuffer lines;
    lines.SetBuffer(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
    return lines;
}

// The ends of a text's baseline are handles only where they are drawn: on a text selected alone while control
// points are shown. Elsewhere a press at the start of its words takes the text itself.
TEST_F(GraphicHandleDragTest, ARotatedTextsEndsAreHandlesOnlyWhileItIsSelectedAlone)
{
    CScRotatedTextMsg* text = PlaceText(400, 0);
    CScRotatedTextMsg* other = PlaceText(400, 0);
    other->SetOffsetPoint(300, 400);
    struct HiddenControlPoints : HeadlessScPreferenceStates
    {
        bool GetState_CtrlPointVisible() const override { return false; }
    };
    const struct
    {
        const char* name;
        bool selected, withAnother, pointsHidden;
        short part;
    } cases[] = {
        {"selected alone", true, false, false, 1},
        {"not selected", false, false, false, 0},
        {"selected with another", true, true, false, 0},
        {"control points hidden", true, false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Select()->ClearSelection(false);
        if (c.selected)
            Select()->SelectObject(text, 0, false);
        if (c.withAnother)
            Select()->AddSelectObject(other, false);
        HiddenControlPoints hidden;
        if (c.pointsHidden)
            ScPreferenceStates::Register(&hidden);
        // Within the handle's reach of the start point and inside the first line.
        QPoint at(6, 6);
        EXPECT_EQ(text->HitPart(nullptr, &at), c.part);
        kit::UseHeadless<ScPreferenceStates, HeadlessScPreferenceStates>();
    }
    Select()->ClearSelection(false);
}

TEST_F(GraphicHandleDragTest, ADoubleClickOnAPictureOrARotatedTextAmongSeveralSelectedKeepsItAlone)
{
    QImage red(10, 6, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    auto* picture = new CScImageMsg(Bar(0, 1));
    ASSERT_TRUE(picture->LoadImageBytes(png));
    picture->SetOffsetPoint(40, 10);
    Bar(0, 1)->AddSubObject(picture);
    CScRotatedTextMsg* text = PlaceText(400, 0);
    CScRotatedTextMsg* other = PlaceText(400, 0);
    other->SetOffsetPoint(300, 400);
    const struct
    {
        const char* name;
        CScObject* symbol;
        CMPoint inside;
    } cases[] = {
        {"picture", picture, CMPoint(20, 12)},
        {"rotated text", text, CMPoint(6, 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Select()->ClearSelection(false);
        Select()->SelectObject(c.symbol, 0, false);
        Select()->AddSelectObject(other, false);
        ASSERT_TRUE(Select()->IsMultiSelected());
        // Far from the symbol (its own frame) the double click leaves the selection as it is.
        QPoint away(2000, 2000);
        EXPECT_FALSE(c.symbol->MouseDoubleClick(nullptr, &away, 0));
        EXPECT_TRUE(Select()->IsMultiSelected());
        const CMPoint origin = GetPositionOnPages(c.symbol);
        QPoint on(origin.x() + c.inside.x(), origin.y() + c.inside.y());
        Select()->MouseDoubleClick(nullptr, &on, 0);
        EXPECT_FALSE(Select()->IsMultiSelected());
        EXPECT_TRUE(c.symbol->IsSelected());
        EXPECT_FALSE(other->IsSelected());
    }
    Select()->ClearSelection(false);
}

TEST_F(GraphicHandleDragTest, ARotatedTextIsGrabbedInsideTheFrameOfItsLinesAndNowhereElse)
{
    // Two lines, 160 units deep, along a level baseline and along one pointing straight down, whose lines
    // then stack to the left of it.
    const CMMemBuffer lines = LinesEightyDeep({QStringLiteral("dolce"), QStringLiteral("espressivo")});
    CScRotatedTextMsg level(nullptr);
    level.SetWidth(800);
    ASSERT_TRUE(level.SetTextBuffer(lines));
    CScRotatedTextMsg down(nullptr);
    down.SetHeight(800);
    ASSERT_TRUE(down.SetTextBuffer(lines));
    struct Case
    {
        const char* name;
        CScRotatedTextMsg* text;
        QPoint at;
        short part;
    } const cases[] = {
        {"between the words of the first line", &level, {700, 20}, 0},
        {"on the second line", &level, {400, 150}, 0},
        {"above the baseline", &level, {400, -30}, -1},
        {"below the last line", &level, {400, 190}, -1},
        {"past the end of the baseline", &level, {830, 20}, -1},
        {"left of a baseline pointing down", &down, {-150, 400}, 0},
        {"right of a baseline pointing down", &down, {30, 400}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPoint at = c.at;
        EXPECT_EQ(c.text->HitPart(nullptr, &at), c.part);
    }
    // The bounds are the lines' frame and the handles' reach, no more.
    const CMRect bound = level.GetBoundRect();
    const int margin = level.GetHandleMargin();
    EXPECT_EQ(bound.top(), -margin);
    EXPECT_EQ(bound.bottom(), std::max(160, margin));
    EXPECT_EQ(bound.left(), -margin);
    EXPECT_EQ(bound.right(), 800 + margin);
}

TEST_F(GraphicHandleDragTest, ARubberBandSelectsARotatedTextThatHoldsItsWholeFrame)
{
    CScRotatedTextMsg* text = PlaceText(800, 0);
    ASSERT_TRUE(text->SetTextBuffer(LinesEightyDeep({QStringLiteral("dolce")})));
    const CMPoint origin = GetPositionOnPages(text);
    // The words 80 deep, and the handles at the ends of the baseline.
    const int reach = text->GetHandleMargin() + 4;
    CMRect band;
    band.SetRect(origin.x() - reach, origin.y() - reach, origin.x() + 800 + reach, origin.y() + 80 + reach);
    Select()->SelectInRect(band, false);
    EXPECT_TRUE(text->IsSelected()) << "a band just around the words";
    Select()->ClearSelection(true);
    band.SetRect(origin.x() - reach, origin.y() - reach, origin.x() + 400, origin.y() + 80 + reach);
    Select()->SelectInRect(band, false);
    EXPECT_FALSE(text->IsSelected()) << "half of it";
}

TEST_F(GraphicHandleDragTest, ASymbolOnThePageOutsideTheStavesIsPressedAndHoveredLikeOneInABar)
{
    CursorKeepingHost host;
    ScEditorHost::Register(&host);
    CScBar* holder = pages[0]->GetAuxiSystemFirstBar();
    ASSERT_NE(holder, nullptr);
    auto* text = new CScRotatedTextMsg(holder);
    text->SetWidth(800);
    text->SetLineTexts({QStringLiteral("fine")});
    text->SetOffsetPoint(300, 1500);
    holder->AddSubObject(text);
    const CMPoint origin = GetPositionOnPages(text);

    QPoint over(origin.x() + 400, origin.y() + 10);
    EXPECT_TRUE(Select()->SetMouseCursor(nullptr, &over, 0));
    EXPECT_EQ(host.nShape, 9) << "the body's cursor";
    host.nShape = -1;
    // The end is a handle once the text is selected.
    Select()->SelectObject(text, 0, true);
    QPoint end(origin.x() + 800, origin.y());
    EXPECT_TRUE(Select()->SetMouseCursor(nullptr, &end, 0));
    EXPECT_EQ(host.nShape, 7) << "a level baseline counts as rising";

    // A press takes it, and its end handle follows a drag.
    EXPECT_EQ(Drag(text, origin + CMPoint(800, 0), origin + CMPoint(600, 200)), 1);
    EXPECT_TRUE(text->IsSelected());
    EXPECT_EQ(text->GetWidth(), 600);
    EXPECT_EQ(text->GetHeight(), 200);
    ScEditorHost::Unregister(&host);
}

TEST_F(GraphicHandleDragTest, ASymbolReachingOverTheNextBarIsTakenThere)
{
    // A text and a rectangle from bar 1 over the whole of bar 2, each pressed and dragged by its body over
    // bar 2, and hovered there.
    CursorKeepingHost host;
    ScEditorHost::Register(&host);
    CScBar* first = Bar(0, 1);
    const CMPoint firstOrigin = first->GetPositionOnPages();
    const CMPoint secondOrigin = Bar(0, 2)->GetPositionOnPages();
    ASSERT_GT(secondOrigin.x(), firstOrigin.x());
    const short reach = static_cast<short>(secondOrigin.x() - firstOrigin.x() + 300);
    auto* text = new CScRotatedTextMsg(first);
    text->SetWidth(reach);
    text->SetLineTexts({QStringLiteral("poco a poco")});
    text->SetOffsetPoint(20, -200);
    first->AddSubObject(text);
    auto* box = new CScRectMsg(first);
    box->SetWidth(reach);
    box->SetHeight(30);
    box->SetOffsetPoint(20, 40);
    first->AddSubObject(box);
    struct Case
    {
        const char* name;
        CScObject* symbol;
        CMPoint grab; // from the symbol's origin
    } const cases[] = {
        {"text", text, {reach - 150, 20}},
        {"rectangle's top edge", box, {reach - 150, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CMPoint origin = GetPositionOnPages(c.symbol);
        const CMPoint grab = origin + c.grab;
        ASSERT_GT(grab.x(), secondOrigin.x()) << "over bar 2";
        host.nShape = -1;
        QPoint over(grab.x(), grab.y());
        EXPECT_TRUE(Select()->SetMouseCursor(nullptr, &over, 0));
        EXPECT_EQ(host.nShape, 9);
        QPoint press(grab.x(), grab.y());
        ASSERT_TRUE(Select()->MouseDown(nullptr, &press, 0));
        EXPECT_EQ(CScObject::GetCurrentEditObject(), c.symbol);
        QPoint to(grab.x() + 40, grab.y() + 24);
        Select()->MouseMove(nullptr, &to, 0);
        Select()->MouseUp(nullptr, &to, 0);
        EXPECT_EQ(GetPositionOnPages(c.symbol), origin + CMPoint(40, 24));
        Select()->ClearSelection(false);
    }
    ScEditorHost::Unregister(&host);
}

TEST_F(GraphicHandleDragTest, APictureKeepsFourUnitsEachWayAndTakesTheExtentsItIsHanded)
{
    QImage red(10, 6, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    auto* picture = new CScImageMsg(Bar(0, 1));
    ASSERT_TRUE(picture->LoadImageBytes(png));
    picture->SetOffsetPoint(40, 10);
    Bar(0, 1)->AddSubObject(picture);
    ASSERT_EQ(picture->GetWidth(), 40);
    const CMPoint origin = GetPositionOnPages(picture);
    EXPECT_EQ(Drag(picture, origin + CMPoint(40, 24), origin + CMPoint(1, 2)), 1);
    EXPECT_EQ(GetPositionOnPages(picture), origin);
    EXPECT_EQ(picture->GetWidth(), 4);
    EXPECT_EQ(picture->GetHeight(), 4);
    Select()->ClearSelection(false);

    // An edit that hands the picture new extents; the picture's own bytes stay, and undo brings the old ones.
    CScImageMsg edited(nullptr);
    edited.SetWidth(300);
    edited.SetHeight(120);
    CMString name(QStringLiteral("picture"));
    const int bytes = picture->GetImageData().GetBufferSize();
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("MOFS"), &score, &name, true));
    picture->CompleteAction(MakeActionCode("MOFS"), &edited);
    CScActionProcess::EndProcess(false, nullptr, nullptr, false);
    EXPECT_EQ(picture->GetWidth(), 300);
    EXPECT_EQ(picture->GetHeight(), 120);
    EXPECT_EQ(picture->GetImageData().GetBufferSize(), bytes);
    EXPECT_FALSE(picture->GetPicture().isNull());
    picture->CompleteAction(MakeActionCode("OffX"), &edited);
    EXPECT_EQ(picture->GetWidth(), 300) << "another step leaves it";
    score.GetActionManager()->Undo();
    EXPECT_EQ(picture->GetWidth(), 4);
}

// A corner of a polygon's node rectangle scales the shape; the opposite corner stays, and a corner taken
// across it mirrors the shape. Each drag is one step, named after the polygon, and undo gives the nodes back.
TEST_F(GraphicHandleDragTest, APolygonsCornerScalesOrMirrorsItsNodesAboutTheOppositeCorner)
{
    struct Row
    {
        const char* name;
        CMPoint grab;
        CMPoint to;
        CMPoint origin;
        std::vector<CMPoint> nodes;
    };
    // Nodes (0, 0), (100, 0), (50, 80): the inclusive extents are 101 by 81, and the far corner is taken
    // there.
    const Row rows[] = {
        {"bottom-right, twice the size", {101, 81}, {202, 162}, {0, 0}, {{0, 0}, {200, 0}, {100, 160}}},
        {"bottom-right, half the width", {101, 81}, {50, 81}, {0, 0}, {{0, 0}, {49, 0}, {24, 80}}},
        {"top-left across the far corner", {0, 0}, {151, 121}, {101, 81}, {{49, 39}, {0, 39}, {24, 0}}},
        {"top-right across the left edge", {101, 0}, {-101, -80}, {-100, -78}, {{100, 0}, {0, 0}, {50, 159}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* polygon = new CScPolygonMsg(Bar(0, 1));
        for (CMPoint node : {CMPoint(0, 0), CMPoint(100, 0), CMPoint(50, 80)})
            polygon->AddNode(node);
        polygon->SetOffsetPoint(300, 40);
        Bar(0, 1)->AddSubObject(polygon);
        const CMPoint origin = GetPositionOnPages(polygon);
        EXPECT_EQ(Drag(polygon, origin + row.grab, origin + row.to), 1);
        EXPECT_EQ(GetPositionOnPages(polygon), origin + row.origin);
        ASSERT_EQ(polygon->GetNodeCount(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(polygon->GetNodePos(i), row.nodes[i]) << "node " << i;
        EXPECT_EQ(QString(score.GetActionManager()->GetUndoName(Done())),
                  QString(PolygonActionName(false, 2)));
        score.GetActionManager()->Undo();
        EXPECT_EQ(GetPositionOnPages(polygon), origin);
        EXPECT_EQ(polygon->GetNodePos(1), CMPoint(100, 0));
        EXPECT_EQ(polygon->GetNodePos(2), CMPoint(50, 80));
        Select()->ClearSelection(false);
        Bar(0, 1)->RemoveSubObject(polygon, true);
    }
}

} // namespace
