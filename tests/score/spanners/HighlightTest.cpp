// Highlights and other lines: a highlight is a frame around bars of one staff, drawn on screen only while
// edited, open at a system break, its edges the handles, the same whichever way the tool drags it; an other
// line carries sticks by its kind.
#include "EightBarLineTest.h"
#include "kit/InkCanvas.h"
#include "foundation/services/ApplicationMode.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScEditorHost.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/spanners/CScHighlightMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/spanners/CScOtherLineMsg.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// One staff of eight bars in two systems of four.
class HighlightTest : public kit::EightBarLineTest
{
protected:
    // A highlight is an editing aid: it shows only in the editor's layouts.
    void SetUp() override
    {
        kit::EightBarLineTest::SetUp();
        ApplicationMode::Set(ApplicationMode::kNotation);
    }
    void TearDown() override
    {
        ApplicationMode::Reset();
        kit::EightBarLineTest::TearDown();
    }
    CScHighlightMsg* Highlight(int from, int to, int endX)
    {
        auto* highlight = new CScHighlightMsg(Bar(from));
        Bar(from)->AddSubObject(highlight);
        highlight->SetTimePosition(-1);
        highlight->AttachToBar(0, 0);
        highlight->SetInterBarNum(to - from);
        highlight->SetEndPoint(Bar(to), CMPoint(endX, 0));
        highlight->CreateAliases(false);
        return highlight;
    }
    // The piece an alias draws, four model units a pixel, the reference line at row 60.
    QImage Drawn(CScMultiBarMsgAlias* alias, bool printing = false, int shift = 0)
    {
        kit::Canvas canvas(400, 120);
        canvas.DC()->SetWindowOrg(CMPoint(40 + shift, 240));
        canvas.DC()->SetPrintingState(printing);
        alias->DrawAlias(canvas.DC(), &score);
        return canvas.Finish();
    }
    // The inked columns of one row.
    static std::vector<int> InkedColumns(const QImage& image, int row)
    {
        std::vector<int> columns;
        for (int x = 0; x < image.width(); ++x) {
            if (kit::IsInk(image.pixel(x, row)))
                columns.push_back(x);
        }
        return columns;
    }
};

TEST_F(HighlightTest, AOneBarHighlightIsAClosedFrameShownOnlyWhileEditedAndNeverPrinted)
{
    CScHighlightMsg* highlight = Highlight(1, 1, 200);
    CScMultiBarMsgAlias* alias = highlight->GetStartAlias();
    ASSERT_NE(alias, nullptr);
    EXPECT_EQ(kit::InkCount(Drawn(alias)), 0);
    highlight->SetEditStarted(true);
    const QImage shown = Drawn(alias);
    const QRect ink = kit::InkBounds(shown);
    // From x 0 to 200, six line spaces above the reference line to two below.
    EXPECT_NEAR(ink.left(), (0 + 40) / 4, 1);
    EXPECT_NEAR(ink.right(), (200 + 40) / 4, 1);
    EXPECT_NEAR(ink.top(), (240 - 6 * 24) / 4, 1);
    EXPECT_NEAR(ink.bottom(), (240 + 2 * 24) / 4, 1);
    // Closed: both sides are inked halfway down.
    const std::vector<int> middle = InkedColumns(shown, (240 - 2 * 24) / 4);
    ASSERT_FALSE(middle.empty());
    EXPECT_LE(middle.front(), ink.left() + 1);
    EXPECT_GE(middle.back(), ink.right() - 1);
    EXPECT_EQ(kit::InkCount(Drawn(alias, true)), 0);
    // The scan layout edits it too; a picture made without the editor's layout leaves it out.
    ApplicationMode::Set(ApplicationMode::kScan);
    EXPECT_GT(kit::InkCount(Drawn(alias)), 0);
    ApplicationMode::Set(ApplicationMode::kNone);
    EXPECT_EQ(kit::InkCount(Drawn(alias)), 0);
    ApplicationMode::Set(ApplicationMode::kNotation);

    // Its step stays at the staff.
    highlight->SetStaffStep(6);
    EXPECT_EQ(highlight->GetStaffStep(), 0);
}

TEST_F(HighlightTest, AHighlightOverTwoSystemsIsOpenAtTheBreak)
{
    CScHighlightMsg* highlight = Highlight(2, 5, 150);
    highlight->SetEditStarted(true);
    const struct
    {
        int bar;
        bool leftSide;
    } pieces[] = {{2, true}, {5, false}};
    for (const auto& piece : pieces) {
        // A last piece is drawn from its system's start.
        const QImage shown = Drawn(highlight->GetAliasInBar(Bar(piece.bar)), false, piece.leftSide ? 0 : Bar(piece.bar)->GetPosX());
        const QRect ink = kit::InkBounds(shown);
        ASSERT_FALSE(ink.isEmpty()) << piece.bar;
        const std::vector<int> middle = InkedColumns(shown, (240 - 2 * 24) / 4);
        ASSERT_FALSE(middle.empty()) << piece.bar;
        // Only the closed side is inked halfway down.
        if (piece.leftSide) {
            EXPECT_LE(middle.back(), ink.left() + 2) << piece.bar;
        } else {
            EXPECT_GE(middle.front(), ink.right() - 2) << piece.bar;
        }
    }
}

TEST_F(HighlightTest, TheEdgesAreTheHandlesAndTheInsideIsNotHit)
{
    CScHighlightMsg* highlight = Highlight(1, 1, 200);
    CScMultiBarMsgAlias* alias = highlight->GetStartAlias();
    const struct
    {
        CMPoint at;
        short part;
    } cases[] = {{{0, -40}, 1}, {{200, -40}, 2}, {{100, -144}, 0}, {{100, -40}, -1}};
    for (const auto& c : cases) {
        CMPoint at = c.at;
        EXPECT_EQ(highlight->AliasHitPart(nullptr, &at, alias), c.part) << c.at.x() << ' ' << c.at.y();
    }
    // A hidden highlight, while hidden objects are not shown, has no edges to grab.
    highlight->SetVisible(false);
    for (const auto& c : cases) {
        CMPoint at = c.at;
        EXPECT_EQ(highlight->AliasHitPart(nullptr, &at, alias), -1) << c.at.x() << ' ' << c.at.y();
    }
}

class CursorHost : public HeadlessScEditorHost
{
public:
    void SetBusyCursor(int shape) override { cursor = shape; }
    int cursor = -1;
};

// The first point of a piece, searched row by row, that the line's hit test gives the part.
bool FindPart(CScMultiBarMsg* line, CScMultiBarMsgAlias* alias, short part, QPoint* found)
{
    for (int y = -400; y <= 200; y += 2) {
        for (int x = -200; x <= 800; x += 2) {
            CMPoint at(x, y);
            if (line->AliasHitPart(nullptr, &at, alias) == part) {
                *found = QPoint(x, y);
                return true;
            }
        }
    }
    return false;
}

// The ends of a highlight and of a volta bracket move along the bars only and show so; a highlight has no
// height of its own, so any of its pieces is pressed and shown as the whole highlight; an ordinary line's
// ends move freely.
TEST_F(HighlightTest, TheCursorAndThePressFollowWhatAPieceOfTheLineCanMove)
{
    CursorHost host;
    ScEditorHost::Register(&host);
    CScHighlightMsg* highlight = Highlight(2, 5, 150);
    auto* volta = new CScEndingMsg(Bar(0));
    Bar(0)->AddSubObject(volta);
    volta->SetTimePosition(0);
    volta->SetPosY(-7 * 24);
    volta->SetInterBarNum(1);
    volta->SetEndTimeFromX(Bar(1)->GetBarRealWidth() - 12);
    volta->SetEndStepFromY(-7 * 24);
    volta->CreateAliases(false);
    volta->SetLabel(QStringLiteral("1. "));
    auto* line = Line<CScOtherLineMsg>(6, 7, 40, 200);
    const struct
    {
        const char* what;
        CScMultiBarMsg* spanner;
        CScMultiBarMsgAlias* alias;
        short part;
        int cursor;
    } cases[] = {
        {"highlight start", highlight, highlight->GetStartAlias(), 1, Qt::SizeHorCursor},
        {"highlight end", highlight, highlight->GetEndAlias(), 2, Qt::SizeHorCursor},
        {"highlight's later piece", highlight, highlight->GetEndAlias(), 0, Qt::SizeAllCursor},
        {"volta start", volta, volta->GetStartAlias(), 1, Qt::SizeHorCursor},
        {"line start", line, line->GetStartAlias(), 1, Qt::SizeAllCursor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.alias, nullptr);
        QPoint at;
        ASSERT_TRUE(FindPart(c.spanner, c.alias, c.part, &at));
        host.cursor = -1;
        EXPECT_TRUE(c.alias->SetMouseCursor(nullptr, &at, 0));
        EXPECT_EQ(host.cursor, c.cursor);
    }
    // Pressed on its later piece, the highlight itself is taken and selected.
    CScMultiBarMsgAlias* later = highlight->GetEndAlias();
    ASSERT_EQ(highlight->GetSegmentKind(later), CScMultiBarMsg::SegmentLast);
    QPoint body;
    ASSERT_TRUE(FindPart(highlight, later, 0, &body));
    EXPECT_TRUE(later->MouseDown(nullptr, &body, 0));
    EXPECT_EQ(CScObject::GetCurrentEditObject(), highlight);
    EXPECT_TRUE(highlight->IsSelected());
    CScObject::SetCurrentEditObject(nullptr);
    ScEditorHost::Reset();
}

// While a line is dragged the score's picture leaves it out and each move draws it over the view: moved by
// the pointer's way from the press for a body drag, as it stands changed for a drag of its sticks; the
// release puts it back into the picture.
TEST_F(HighlightTest, ADraggedLineIsDrawnWhereThePointerTakesIt)
{
    auto* line = Line<CScOtherLineMsg>(1, 1, 40, 240);
    CScBar* bar = Bar(1);
    const CMPoint corner = bar->GetPositionOnPages() - CMPoint(40, 240);
    auto drawn = [&](auto draw) {
        kit::Canvas canvas(400, 200);
        canvas.DC()->SetWindowOrg(corner);
        draw(canvas.DC());
        return kit::InkBounds(canvas.Finish());
    };
    const QRect standing = drawn([&](CMDC* dc) { line->DrawAliases(dc, &score); });
    ASSERT_FALSE(standing.isEmpty());
    const CMPoint origin = bar->GetPositionOnPages() + line->GetOffsetPoint();
    const CMPoint press = origin + CMPoint(100, 0);
    const CMPoint shift(80, 40);
    score.GetSelect()->SetDragStartPos(press);
    line->SetHitPartID(0);
    const CMPoint to = press + shift - origin;
    QPoint own(to.x(), to.y());
    const QRect preview = drawn([&](CMDC* dc) { EXPECT_TRUE(line->MouseMove(dc, &own, 0)); });
    // Where the release puts it: within a pixel of the line moved by the pointer's way (its ends snap to
    // the times under them), four model units a pixel.
    const QRect moved = standing.translated(shift.x() / 4, shift.y() / 4);
    EXPECT_LE(std::abs(preview.center().x() - moved.center().x()), 2);
    EXPECT_LE(std::abs(preview.bottom() - moved.bottom()), 2);
    EXPECT_TRUE(line->IsEditStarted()) << "left out of the score's picture while dragged";
    line->SetEditStarted(false);
    // A stick dragged longer changes the line in place; the view shows the longer stick at each move.
    line->SetHitPartID(CScOtherLineMsg::kHitStartStick);
    CScMultiBarMsgAlias* first = line->GetStartAlias();
    QPoint below(line->GetPosX(), 60 + first->GetPosY() + line->GetPosY() - line->GetOffsetPoint().y());
    const QRect stick = drawn([&](CMDC* dc) { EXPECT_TRUE(line->MouseMove(dc, &below, 0)); });
    EXPECT_EQ(line->GetStickHeight(), 60);
    EXPECT_EQ(stick, drawn([&](CMDC* dc) { line->DrawAliases(dc, &score); }));
    EXPECT_GT(stick.height(), standing.height());
    EXPECT_TRUE(line->MouseUp(nullptr, &below, 0));
}

// A drag of the body or of an end shows the line as the release would leave it there: re-anchored in the bars
// the pointer reaches, its pieces broken over the systems it then covers. The score and its history stay as
// they were until the release, which leaves the line where it was shown; Escape leaves it where it stood.
TEST_F(HighlightTest, ADraggedLineIsShownAsTheReleaseLeavesIt)
{
    CScActionManager* actions = score.GetActionManager();
    ASSERT_NE(actions, nullptr);
    // A canvas over both systems, four model units a pixel.
    // Bars are counted from 0: the systems hold bars 0-3 and 4-7.
    const CMPoint corner = Bar(0)->GetPositionOnPages() - CMPoint(40, 400);
    const CMPoint far = Bar(7)->GetPositionOnPages() + CMPoint(Bar(7)->GetBarRealWidth() + 40, 400);
    auto drawn = [&](auto draw) {
        kit::Canvas canvas((far.x() - corner.x()) / 4, (far.y() - corner.y()) / 4);
        canvas.DC()->SetWindowOrg(CMPoint() - corner);
        draw(canvas.DC());
        return canvas.Finish().copy();
    };
    // Ink around the staff's top line of a bar.
    auto inkIn = [&](const QImage& image, int bar) {
        const CMPoint at = Bar(bar)->GetPositionOnPages() - corner;
        return kit::InkCount(image, QRect(at.x() / 4, at.y() / 4 - 20, Bar(bar)->GetBarRealWidth() / 4, 40));
    };
    const struct
    {
        const char* what;
        short part;
        int toBar; // where the pointer goes, at x 40 of the bar
        int startBar, count; // the line the release leaves
    } cases[] = {
        {"body over the system break", 0, 3, 3, 1},
        {"end into the next system", 2, 5, 1, 4},
        {"start before the line", 1, 0, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        actions->Reset();
        auto* line = Line<CScOtherLineMsg>(1, 2, 40, 240);
        score.GetSelect()->SelectObject(line, 0, false);
        const CMPoint origin = Bar(1)->GetPositionOnPages() + line->GetOffsetPoint();
        // The press on the start (the body) or on the end.
        const CMPoint press = c.part == 2 ? Bar(2)->GetPositionOnPages() + CMPoint(240, line->GetPosY()) : origin;
        score.GetSelect()->SetDragStartPos(press);
        line->SetHitPartID(c.part);
        const CMPoint to = Bar(c.toBar)->GetPositionOnPages() + CMPoint(40, line->GetPosY()) - origin;
        QPoint own(to.x(), to.y());
        const QImage preview = drawn([&](CMDC* dc) { EXPECT_TRUE(line->MouseMove(dc, &own, 0)); });
        for (int bar = 0; bar < 8; ++bar) {
            const bool covered = bar >= c.startBar && bar <= c.startBar + c.count;
            EXPECT_EQ(inkIn(preview, bar) > 0, covered) << "bar " << bar;
        }
        EXPECT_EQ(actions->GetPosition(), 0) << "the move leaves no step";
        EXPECT_FALSE(line->IsDeleted());
        EXPECT_EQ(line->GetStartBar(), Bar(1));
        EXPECT_EQ(line->GetInterBarNum(), 1);
        EXPECT_EQ(line->GetAliasCount(), 2);
        EXPECT_TRUE(line->IsSelected());
        EXPECT_TRUE(line->IsEditStarted());
        // The release leaves what was shown, in one step.
        EXPECT_TRUE(line->MouseUp(nullptr, &own, 0));
        EXPECT_EQ(actions->GetPosition(), 1);
        CScMultiBarMsg* standing = line->IsDeleted() ? nullptr : line;
        for (CScObject* sub = Bar(c.startBar)->GetFirstSubObject(); !standing && sub; sub = sub->GetNextObject()) {
            if (auto* other = qobject_cast<CScOtherLineMsg*>(sub); other && !other->IsDeleted())
                standing = other;
        }
        ASSERT_NE(standing, nullptr);
        EXPECT_EQ(standing->GetStartBar(), Bar(c.startBar));
        EXPECT_EQ(standing->GetInterBarNum(), c.count);
        EXPECT_EQ(kit::PixelsApart(preview, drawn([&](CMDC* dc) { standing->DrawAliases(dc, &score); }), 0), 0);
        score.GetSelect()->ClearSelection(false);
        standing->DeleteAliases();
        standing->Delete(false);
    }
    // Escape while dragged: the line stands as it was, back in the picture, and the release does nothing.
    actions->Reset();
    auto* line = Line<CScOtherLineMsg>(1, 2, 40, 240);
    score.GetSelect()->SelectObject(line, 0, false);
    line->SetHitPartID(2);
    EXPECT_FALSE(line->CancelSpannerDrag()) << "no drag yet";
    QPoint own(Bar(5)->GetPositionOnPages().x() - Bar(1)->GetPositionOnPages().x(), 0);
    drawn([&](CMDC* dc) { EXPECT_TRUE(line->MouseMove(dc, &own, 0)); });
    EXPECT_TRUE(line->CancelSpannerDrag());
    EXPECT_FALSE(line->IsEditStarted());
    EXPECT_TRUE(line->MouseMove(nullptr, &own, 0));
    EXPECT_FALSE(line->IsEditStarted()) << "the taken-back drag does not start again";
    EXPECT_TRUE(line->MouseUp(nullptr, &own, 0));
    EXPECT_EQ(actions->GetPosition(), 0);
    EXPECT_EQ(line->GetInterBarNum(), 1);
    EXPECT_FALSE(line->IsDeleted());
    // A stick dragged longer changes the line in its own open step: Escape takes the step back, the stick
    // has its old length, and neither later moves nor the release change it again.
    line->SetHitPartID(CScOtherLineMsg::kHitStartStick);
    const short stick = line->GetStickHeight();
    QPoint below(line->GetPosX(), 60 + line->GetStartAlias()->GetPosY() + line->GetPosY() - line->GetOffsetPoint().y());
    EXPECT_TRUE(line->MouseMove(nullptr, &below, 0));
    ASSERT_NE(line->GetStickHeight(), stick);
    EXPECT_TRUE(line->CancelSpannerDrag());
    EXPECT_EQ(line->GetStickHeight(), stick);
    EXPECT_FALSE(line->IsEditStarted());
    EXPECT_TRUE(line->MouseMove(nullptr, &below, 0));
    EXPECT_EQ(line->GetStickHeight(), stick);
    EXPECT_TRUE(line->MouseUp(nullptr, &below, 0));
    EXPECT_EQ(line->GetStickHeight(), stick);
    EXPECT_EQ(actions->GetPosition(), 0);
    EXPECT_FALSE(CScActionProcess::GetActionProcessingFlag()) << "no step left open";
    // The next drag of the stick works again, as one step.
    EXPECT_TRUE(line->MouseMove(nullptr, &below, 0));
    EXPECT_TRUE(line->MouseUp(nullptr, &below, 0));
    EXPECT_NE(line->GetStickHeight(), stick);
    EXPECT_EQ(actions->GetPosition(), 1);
}

TEST_F(HighlightTest, TheToolDraggedBackwardsGivesTheSameHighlightAsForwards)
{
    CScPage* page = score.GetPage(0);
    ASSERT_NE(page, nullptr);
    CScHighlightMsg tool(page);
    tool.SetNoUndoable(true);
    score.SetEditStatusObject(&tool);
    ASSERT_TRUE(score.IsEditStatus());
    auto press = [&](int bar, int x) {
        const CMPoint p = Bar(bar)->GetPositionOnPages() - page->GetOffsetPoint() + CMPoint(x, 20);
        QPoint at(p.x(), p.y());
        tool.SetSuperObject(page);
        return tool.MouseDown(nullptr, &at, 0);
    };
    ASSERT_TRUE(press(3, 100));
    ASSERT_TRUE(tool.ExtendCreationTo(Bar(1), CMPoint(50, 30), 0));
    EXPECT_EQ(tool.GetStartBar(), Bar(1));
    const int backX = tool.GetPosX();
    EXPECT_EQ(tool.GetInterBarNum(), 2);
    const int backEnd = tool.GetEndX();
    EXPECT_EQ(tool.GetAliasCount(), 3);
    tool.FinishCreation(0, 0);

    ASSERT_TRUE(press(1, 50));
    ASSERT_TRUE(tool.ExtendCreationTo(Bar(3), CMPoint(100, 30), 0));
    EXPECT_EQ(tool.GetStartBar(), Bar(1));
    EXPECT_EQ(tool.GetPosX(), backX);
    EXPECT_EQ(tool.GetInterBarNum(), 2);
    EXPECT_EQ(tool.GetEndX(), backEnd);
    EXPECT_EQ(tool.GetPosY(), 0);
    tool.FinishCreation(0, 0);

    // A press on a page without bars places nothing: a highlight marks bars of a staff.
    CScPage* empty = kit::AppendPage(&score);
    ASSERT_NE(empty->GetAuxiSystemFirstBar(), nullptr) << "the other lines' fallback";
    QPoint at(300, 300);
    tool.SetSuperObject(empty);
    EXPECT_FALSE(tool.MouseDown(nullptr, &at, 0));
    EXPECT_EQ(tool.GetStartBar(), nullptr);
    EXPECT_FALSE(tool.IsEditStarted());
    score.SetEditStatusObject(nullptr);
}

} // namespace

namespace {

// Other lines: the sticks by kind, pointing up or down, in the first and the last piece; "ChKn" steps the
// kind; kind and pen style read back; "ChSS" scales the stick.
using OtherLineDrawingTest = HighlightTest;

// The line and its pieces at the staff's reference line.
void AtReferenceLine(CScOtherLineMsg* line)
{
    line->SetStaffStep(0);
    line->SetEndStaffStep(0);
    line->SetEndStaffStepOffsetY(0);
    for (int i = 0; i < line->GetAliasCount(); ++i) {
        line->GetAliasAt(i)->SetStaffStep(0);
        line->GetAliasAt(i)->SetPosY(0);
    }
}

TEST_F(OtherLineDrawingTest, TheSticksStandWhereTheKindSaysAndAcrossABreakInTheirPieces)
{
    const struct
    {
        unsigned char kind;
        bool startStick;
        bool endStick;
        bool up;
    } cases[] = {{0, true, false, true}, {1, false, true, true}, {2, true, true, true},
                 {3, true, false, false}, {4, false, true, false}, {5, true, true, false},
                 {6, true, false, true}};
    for (const auto& c : cases) {
        auto* line = new CScOtherLineMsg(Bar(1));
        Bar(1)->AddSubObject(line);
        line->SetTimePosition(-1);
        line->AttachToBar(40, 0);
        line->SetEndPoint(Bar(1), CMPoint(240, 0));
        line->CreateAliases(false);
        AtReferenceLine(line);
        line->SetKind(c.kind);
        EXPECT_EQ(line->GetStickHeight(), 30);
        const QImage shown = Drawn(line->GetStartAlias());
        const QRect ink = kit::InkBounds(shown);
        ASSERT_FALSE(ink.isEmpty()) << int(c.kind);
        // The line at the reference line (row 60), the sticks 30 units (7 rows) up or down from it.
        const int stickRow = (240 + (c.up ? -20 : 20)) / 4;
        const std::vector<int> columns = InkedColumns(shown, stickRow);
        const bool atStart = std::any_of(columns.begin(), columns.end(), [](int x) { return std::abs(x - (40 + 40) / 4) <= 1; });
        const bool atEnd = std::any_of(columns.begin(), columns.end(), [](int x) { return std::abs(x - (240 + 40) / 4) <= 1; });
        EXPECT_EQ(atStart, c.startStick) << int(c.kind);
        EXPECT_EQ(atEnd, c.endStick) << int(c.kind);
        line->Delete(true);
    }

    // Over a break the start stick stands in the first piece only.
    auto* across = new CScOtherLineMsg(Bar(2));
    Bar(2)->AddSubObject(across);
    across->SetTimePosition(-1);
    across->AttachToBar(40, 0);
    across->SetInterBarNum(3);
    across->SetEndPoint(Bar(5), CMPoint(150, 0));
    across->CreateAliases(false);
    AtReferenceLine(across);
    across->SetKind(3);
    const QImage first = Drawn(across->GetAliasInBar(Bar(2)));
    const QImage last = Drawn(across->GetAliasInBar(Bar(5)), false, Bar(5)->GetPosX());
    EXPECT_GT(kit::InkCount(first, QRect(0, (240 + 8) / 4, 400, 8)), 0);
    EXPECT_EQ(kit::InkCount(last, QRect(0, (240 + 8) / 4, 400, 8)), 0);

    // A kind beyond the six is a plain line in pieces: no stick up from the first one.
    across->SetKind(6);
    const QImage plain = Drawn(across->GetAliasInBar(Bar(2)));
    EXPECT_GT(kit::InkCount(plain, QRect(0, 240 / 4 - 1, 400, 3)), 0);
    EXPECT_EQ(kit::InkCount(plain, QRect(0, (240 - 8) / 4 - 8, 400, 8)), 0);
}

TEST_F(OtherLineDrawingTest, KindStyleAndStickTravelAndStep)
{
    CScOtherLineMsg line(Bar(0));
    std::vector<int> kinds;
    for (int i = 0; i < 6; ++i) {
        line.SetAttribute(MakeActionCode("ChKn"), 0, nullptr);
        kinds.push_back(line.GetKind());
    }
    EXPECT_EQ(kinds, (std::vector<int>{4, 0, 2, 1, 3, 5}));
    line.SetKind(2);
    int dashed = 1;
    line.SetAttribute(MakeActionCode("LSty"), 0, &dashed);
    EXPECT_EQ(line.GetLineStyle(), 1);
    int sizes = 100075;
    line.SetAttribute(MakeActionCode("ChSS"), 0, &sizes);
    EXPECT_EQ(line.GetStickHeight(), 22);
    int below = 75;
    line.SetAttribute(MakeActionCode("ChSS"), 0, &below);
    EXPECT_EQ(line.GetStickHeight(), 22);

    bool ok = false;
    const QByteArray bytes = kit::Written([&](QIODevice* device) { return line.WriteObject(device, nullptr); }, &ok);
    ASSERT_TRUE(ok);
    kit::ReadDevice device(bytes);
    qint32 kind = 0;
    qint32 length = 0;
    ASSERT_TRUE(ScStreamReadValue<qint32>(device.get(), &kind) && ScStreamReadValue<qint32>(device.get(), &length));
    CScOtherLineMsg read;
    ASSERT_TRUE(read.ReadObject(device.get(), length, nullptr));
    EXPECT_EQ(read.GetKind(), 2);
    EXPECT_EQ(read.GetLineStyle(), 1);
    EXPECT_EQ(read.GetStickHeight(), 22);

    // An older writer left out a stick of 0 (and the kind 5): the same object without its tag 102 reads
    // with no stick.
    CScOtherLineMsg plain;
    QByteArray old = kit::Written([&](QIODevice* out) { return plain.WriteObject(out, nullptr); }, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(static_cast<unsigned char>(old[8]), CScOtherLineMsg::kPropStickHeight);
    old.remove(8, 3);
    kit::ReadDevice oldDevice(old);
    ASSERT_TRUE(ScStreamReadValue<qint32>(oldDevice.get(), &kind) && ScStreamReadValue<qint32>(oldDevice.get(), &length));
    CScOtherLineMsg older;
    ASSERT_TRUE(older.ReadObject(oldDevice.get(), length - 3, nullptr));
    EXPECT_EQ(older.GetStickHeight(), 0);
    EXPECT_EQ(older.GetKind(), 5);
}

} // namespace
