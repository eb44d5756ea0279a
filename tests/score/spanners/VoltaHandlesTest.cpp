// A placed volta bracket's own handles and its stored form: the hooks' ends, the label, the start, the end
// and the break points follow a drag, each drag one undo step that Escape takes back; the hooks, the label's
// place, the font and the break are written and read back, and the former form still opens.
#include "kit/Bytes.h"
#include "kit/InkCanvas.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"

#include <QtEndian>

#include <functional>
#include <memory>

namespace {

// One staff of eight bars in two systems of four; a bracket over bars 0 to 2 with a break from 120 into bar 0
// to the left edge of bar 2.
class VoltaHandlesTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        kit::BuildParts(&score, {1}, 8);
        CScPage* page = kit::AppendPage(&score);
        kit::AppendSystem(page, 4);
        kit::AppendSystem(page, 4);
    }

    CScBar* Bar(int number) { return score.GetStaffAt(0)->GetBarAt(number); }

    CScEndingMsg* Volta(int from, int to, unsigned char type)
    {
        auto* volta = new CScEndingMsg(Bar(from));
        Bar(from)->AddSubObject(volta);
        volta->SetTimePosition(0);
        volta->SetPosY(-7 * 24);
        volta->SetInterBarNum(to - from);
        volta->SetEndTimeFromX(Bar(to)->GetBarRealWidth() - 12);
        volta->SetEndStepFromY(-7 * 24);
        volta->CreateAliases(false);
        volta->SetLabel(QStringLiteral("1. "));
        volta->SetLineType(type);
        volta->SetDefaultBreak();
        // The bars are empty: the break starts 120 in, clear of the start.
        volta->SetBrkStaTimeSliceOffsetX(120);
        return volta;
    }

    // The bracket's start point on the pages, as its start piece draws it.
    static CMPoint StartOnPages(CScEndingMsg* volta)
    {
        return volta->GetStartBar()->GetPositionOnPages() + CMPoint(0, volta->GetStartAlias()->GetPosY()) +
               CMPoint(volta->GetPosX(), volta->GetPosY());
    }

    // A handle dragged as the selection hands the moves on: pressed at one point of the pages, moved to
    // another, released there. The action code of the step while it is open comes back.
    int Drag(CScEndingMsg* volta, short part, CMPoint press, CMPoint to, bool release = true)
    {
        score.GetSelect()->SetDragStartPos(press);
        volta->SetHitPartID(part);
        QPoint own = Own(volta, to);
        EXPECT_TRUE(volta->MouseMove(nullptr, &own, 0));
        const int code = CScActionProcess::GetActionProcessingFlag() ? CScActionProcess::GetActionCode() : 0;
        // The frame moves with the bracket's start: the point is taken into it again for the release.
        own = Own(volta, to);
        if (release) {
            EXPECT_TRUE(volta->MouseUp(nullptr, &own, 0));
        }
        return code;
    }
    static QPoint Own(CScEndingMsg* volta, CMPoint onPages)
    {
        const CMPoint own = onPages - volta->GetStartBar()->GetPositionOnPages() - volta->GetOffsetPoint();
        return QPoint(own.x(), own.y());
    }

    static std::unique_ptr<CScEndingMsg> ReadBack(CScBar* under, const QByteArray& body,
                                                  unsigned short version)
    {
        CScStreamContext context;
        context.nVersion = version;
        auto read = std::make_unique<CScEndingMsg>(under);
        kit::ReadDevice device(body);
        EXPECT_TRUE(read->ReadObject(device.get(), body.size(), &context));
        return read;
    }

    CScScore score;
};

// What the user sees of each handle after the drag, and the step it was.
TEST_F(VoltaHandlesTest, EachHandleDragFollowsThePointerInOneStepNamedByItsHandle)
{
    using Seen = std::function<QString(CScEndingMsg*)>;
    const Seen startHook = [](CScEndingMsg* v) { return QString::number(v->GetStaHeight()); };
    const Seen endHook = [](CScEndingMsg* v) { return QString::number(v->GetEndHeight()); };
    const Seen label = [](CScEndingMsg* v) {
        return QStringLiteral("%1 %2").arg(v->GetLabelX()).arg(v->GetLabelY());
    };
    const Seen start = [](CScEndingMsg* v) {
        return QStringLiteral("%1 in bar %2").arg(v->GetPosX()).arg(v->GetStartBar()->GetBarNo());
    };
    const Seen end = [](CScEndingMsg* v) {
        return QStringLiteral("%1 in bar %2")
            .arg(v->GetEndX())
            .arg(v->GetStartBar()->GetBarNo() + v->GetInterBarNum());
    };
    const Seen breakStart = [](CScEndingMsg* v) {
        return QStringLiteral("+%1 %2 %3")
            .arg(v->GetBrkStaInterBarNum())
            .arg(v->GetBrkStaTimeSlice())
            .arg(v->GetBrkStaTimeSliceOffsetX());
    };
    const Seen breakEnd = [](CScEndingMsg* v) {
        return QStringLiteral("-%1 %2 %3")
            .arg(v->GetBrkEndInterBarNum())
            .arg(v->GetBrkEndTimeSlice())
            .arg(v->GetBrkEndTimeSliceOffsetX());
    };
    auto timeAt = [](CScBar* bar, int x, const char* form) {
        short ticks = 0;
        short offset = 0;
        CScMultiBarMsg::GetTimeAtXInBar(bar, x, &ticks, &offset);
        return QString::fromLatin1(form).arg(ticks).arg(offset);
    };
    // The end of the line, which stays level with its start.
    auto endOnPages = [](CScEndingMsg* v) {
        return CMPoint(v->GetEndBar()->GetPositionOnPages().x() + v->GetEndX(), StartOnPages(v).y());
    };
    const struct
    {
        const char* what;
        short part;
        int code;
        // Where the press and the release are, and what is seen afterwards, from the bracket before the drag.
        std::function<CMPoint(CScEndingMsg*)> press;
        std::function<CMPoint(CScEndingMsg*)> release;
        Seen seen;
        Seen expected;
    } cases[] = {
        {"start hook", CScEndingMsg::kPartStartHook, MakeActionCode("ChMP"),
         [](CScEndingMsg* v) { return StartOnPages(v) + CMPoint(0, v->GetStaHeight()); },
         [](CScEndingMsg* v) { return StartOnPages(v) + CMPoint(30, v->GetStaHeight() + 20); }, startHook,
         [](CScEndingMsg* v) { return QString::number(v->GetStaHeight() + 20); }},
        {"end hook", CScEndingMsg::kPartEndHook, MakeActionCode("ChMP"),
         [&](CScEndingMsg* v) { return endOnPages(v) + CMPoint(0, v->GetEndHeight()); },
         [&](CScEndingMsg* v) { return endOnPages(v) + CMPoint(0, v->GetEndHeight() - 30); }, endHook,
         [](CScEndingMsg* v) { return QString::number(v->GetEndHeight() - 30); }},
        {"label", CScEndingMsg::kPartLabel, MakeActionCode("ChMA"),
         [](CScEndingMsg* v) { return StartOnPages(v) + v->GetLabelPos() + CMPoint(5, -5); },
         [](CScEndingMsg* v) { return StartOnPages(v) + v->GetLabelPos() + CMPoint(21, -15); }, label,
         [](CScEndingMsg* v) {
             return QStringLiteral("%1 %2").arg(v->GetLabelX() + 16).arg(v->GetLabelY() - 10);
         }},
        {"start", 1, MakeActionCode("ESta"), [](CScEndingMsg* v) { return StartOnPages(v); },
         [](CScEndingMsg* v) { return v->GetStartBar()->GetPositionOnPages() + CMPoint(100, -60); }, start,
         [](CScEndingMsg*) { return QStringLiteral("100 in bar 0"); }},
        // The start stays in its bar: dragged into the next bar it stops at its own bar's end.
        {"start past its bar", 1, MakeActionCode("ESta"), [](CScEndingMsg* v) { return StartOnPages(v); },
         [&](CScEndingMsg*) { return Bar(1)->GetPositionOnPages() + CMPoint(50, -60); }, start,
         [](CScEndingMsg* v) {
             return QStringLiteral("%1 in bar 0").arg(v->GetStartBar()->GetBarRealWidth());
         }},
        {"end before its bar", 2, MakeActionCode("EEnd"), endOnPages,
         [&](CScEndingMsg*) { return Bar(0)->GetPositionOnPages() + CMPoint(10, -60); }, end,
         [](CScEndingMsg*) { return QStringLiteral("0 in bar 2"); }},
        {"break start", CScEndingMsg::kPartBreakStart, MakeActionCode("EBkS"),
         [&](CScEndingMsg*) { return Bar(0)->GetPositionOnPages(); },
         [&](CScEndingMsg*) { return Bar(1)->GetPositionOnPages() + CMPoint(60, -100); }, breakStart,
         [&](CScEndingMsg*) { return timeAt(Bar(1), 60, "+1 %1 %2"); }},
        {"break end past the end", CScEndingMsg::kPartBreakEnd, MakeActionCode("EBkE"),
         [&](CScEndingMsg*) { return Bar(2)->GetPositionOnPages(); },
         [&](CScEndingMsg*) { return Bar(3)->GetPositionOnPages() + CMPoint(50, -100); }, breakEnd,
         [&](CScEndingMsg* v) { return timeAt(Bar(2), v->GetEndX(), "-0 %1 %2"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CScEndingMsg* volta = Volta(0, 2, 4);
        CScActionManager* actions = score.GetActionManager();
        const int steps = actions->GetPosition();
        const QString before = c.seen(volta);
        const QString expected = c.expected(volta);
        ASSERT_NE(before, expected);
        EXPECT_EQ(Drag(volta, c.part, c.press(volta), c.release(volta)), c.code);
        EXPECT_FALSE(CScActionProcess::GetActionProcessingFlag());
        EXPECT_EQ(c.seen(volta), expected);
        EXPECT_EQ(actions->GetPosition(), steps + 1);
        ASSERT_EQ(actions->Undo(), CScActionManager::kDone);
        EXPECT_EQ(c.seen(volta), before);
        volta->Delete(false);
    }
}

// A break point dragged before the bracket's start stops at the start, one dragged past the other break
// point stops there.
TEST_F(VoltaHandlesTest, ABreakPointStaysBetweenTheStartTheOtherBreakPointAndTheEnd)
{
    CScEndingMsg* volta = Volta(0, 2, 4);
    volta->SetPosX(40);
    const CMPoint far = Bar(0)->GetPositionOnPages() + CMPoint(10, -100);
    Drag(volta, CScEndingMsg::kPartBreakStart, far, far);
    short ticks = 0;
    short offset = 0;
    CScMultiBarMsg::GetTimeAtXInBar(Bar(0), 40, &ticks, &offset);
    EXPECT_EQ(volta->GetBrkStaInterBarNum(), 0);
    EXPECT_EQ(volta->GetBrkStaTimeSlice(), ticks);
    EXPECT_EQ(volta->GetBrkStaTimeSliceOffsetX(), offset);

    // The break end at 30 into bar 2; the break start dragged to the end of bar 2 stops at it.
    volta->SetBrkEndTimeSlice(0);
    volta->SetBrkEndTimeSliceOffsetX(30);
    const int breakEndX = Bar(2)->GetSuperGuideBar()->GetPosXAtTime(0, 0) + 30;
    const CMPoint late = Bar(2)->GetPositionOnPages() + CMPoint(Bar(2)->GetBarRealWidth() - 5, -100);
    Drag(volta, CScEndingMsg::kPartBreakStart, late, late);
    CScMultiBarMsg::GetTimeAtXInBar(Bar(2), breakEndX, &ticks, &offset);
    EXPECT_EQ(volta->GetBrkStaInterBarNum(), 2);
    EXPECT_EQ(volta->GetBrkStaTimeSlice(), ticks);
    EXPECT_EQ(volta->GetBrkStaTimeSliceOffsetX(), offset);
}

// Escape during a drag: the bracket is as it was, no step is left in the history, and the rest of the drag
// changes nothing.
TEST_F(VoltaHandlesTest, ACancelledHandleDragLeavesTheBracketAndTheHistoryAsTheyWere)
{
    CScEndingMsg* volta = Volta(0, 2, 0);
    CScActionManager* actions = score.GetActionManager();
    const int steps = actions->GetPosition();
    const short hook = volta->GetStaHeight();
    const CMPoint press = StartOnPages(volta) + CMPoint(0, hook);
    EXPECT_FALSE(volta->CancelHandleDrag()) << "no drag yet";
    Drag(volta, CScEndingMsg::kPartStartHook, press, press + CMPoint(0, 40), false);
    ASSERT_EQ(volta->GetStaHeight(), hook + 40);
    EXPECT_TRUE(volta->CancelHandleDrag());
    EXPECT_FALSE(CScActionProcess::GetActionProcessingFlag());
    EXPECT_EQ(volta->GetStaHeight(), hook);
    EXPECT_EQ(actions->GetPosition(), steps);
    QPoint own = Own(volta, press + CMPoint(0, 60));
    EXPECT_TRUE(volta->MouseMove(nullptr, &own, 0));
    EXPECT_TRUE(volta->MouseUp(nullptr, &own, 0));
    EXPECT_EQ(volta->GetStaHeight(), hook);
    EXPECT_EQ(actions->GetPosition(), steps);
    EXPECT_FALSE(volta->IsEditStarted());
}

// The last piece of a bracket over a system break dragged up on its own: its end hook keeps its lower end
// where it was, the start hook stays as it is; undo takes both back.
TEST_F(VoltaHandlesTest, APieceDraggedUpKeepsTheLowerEndOfItsHook)
{
    CScEndingMsg* volta = Volta(2, 5, 0);
    CScMultiBarMsgAlias* last = volta->GetEndAlias();
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(volta->GetSegmentKind(last), CScMultiBarMsg::SegmentLast);
    CScBar* lastBar = last->GetSuperBar();
    const short startHook = volta->GetStaHeight();
    const short endHook = volta->GetEndHeight();
    const int pieceY = last->GetPosY();
    CScActionManager* actions = score.GetActionManager();
    const int steps = actions->GetPosition();
    // Pressed on the piece's line, released 20 higher, as the bar hands the points on.
    score.GetSelect()->SetDragStartPos(lastBar->GetPositionOnPages() +
                                       CMPoint(50, pieceY + volta->GetPosY()));
    last->SetHitPartID(0);
    QPoint at(50, volta->GetPosY());
    ASSERT_TRUE(last->MouseMove(nullptr, &at, 0));
    at.ry() -= 20;
    ASSERT_TRUE(last->MouseUp(nullptr, &at, 0));
    EXPECT_EQ(last->GetPosY(), pieceY - 20);
    EXPECT_EQ(volta->GetEndHeight(), endHook + 20);
    EXPECT_EQ(volta->GetStaHeight(), startHook);
    EXPECT_EQ(actions->GetPosition(), steps + 1);
    ASSERT_EQ(actions->Undo(), CScActionManager::kDone);
    EXPECT_EQ(last->GetPosY(), pieceY);
    EXPECT_EQ(volta->GetEndHeight(), endHook);
}

// A bracket over two systems whose hooks were dragged up over its line: each piece's repaint area holds its
// hook, as it does for hooks hanging down.
TEST_F(VoltaHandlesTest, APiecesAreaHoldsItsHookUpOrDown)
{
    CScEndingMsg* volta = Volta(2, 5, 0);
    CScMultiBarMsgAlias* first = volta->GetStartAlias();
    CScMultiBarMsgAlias* last = volta->GetEndAlias();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(volta->GetSegmentKind(first), CScMultiBarMsg::SegmentFirst);
    ASSERT_EQ(volta->GetSegmentKind(last), CScMultiBarMsg::SegmentLast);
    for (const short hook : {short(48), short(-48), short(-120)}) {
        SCOPED_TRACE(hook);
        volta->SetStaHeight(hook);
        volta->SetEndHeight(hook);
        for (CScMultiBarMsgAlias* piece : {first, last}) {
            const int kind = volta->GetSegmentKind(piece);
            CMPoint p1;
            CMPoint p2;
            volta->GetSegmentPoints(piece, &p1, &p2, kind);
            kit::Canvas canvas(400, 200);
            piece->DrawAlias(canvas.DC(), &score);
            const CMRect area = piece->GetCachedRect();
            const int hookEnd = p1.y() + hook;
            EXPECT_LT(area.top(), std::min(p1.y(), hookEnd)) << kind;
            EXPECT_GT(area.bottom(), std::max(p1.y(), hookEnd)) << kind;
        }
    }
}

// A bracket with a break over two bars loses its second bar: over one bar it draws the same line without a
// gap; undo gives the bar and the break back.
TEST_F(VoltaHandlesTest, ABracketLeftOverOneBarDropsItsBreak)
{
    for (unsigned char type : {4, 5}) {
        SCOPED_TRACE(type);
        CScEndingMsg* volta = Volta(4, 5, type);
        CScActionManager* actions = score.GetActionManager();
        CMString name("Delete bar");
        ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("DelB"), &score, &name, true));
        score.GetStaffAt(0)->DeleteBars(5, 1);
        CScActionProcess::EndProcess(false, &score, nullptr, false);
        EXPECT_EQ(volta->GetInterBarNum(), 0);
        EXPECT_EQ(volta->GetLineType(), type == 4 ? 0 : 2);
        ASSERT_EQ(actions->Undo(), CScActionManager::kDone);
        EXPECT_EQ(volta->GetInterBarNum(), 1);
        EXPECT_EQ(volta->GetLineType(), type);
        volta->Delete(false);
    }
}

// Bars deleted inside a bracket with a break over bars 0 to 3: the break follows its bars, and once its two
// bars meet in the bars that are left it goes back to the gap from the end of the first bar to the left edge
// of the last; undo gives the bar and the break back.
TEST_F(VoltaHandlesTest, ABreakWhoseBarsMeetAfterABarDeletionIsResetAndUndoBringsItBack)
{
    struct Case
    {
        const char* name;
        short startCount;
        short endCount;
        int deleted;
        const char* after;
    };
    const auto seen = [](CScEndingMsg* v) {
        return QStringLiteral("+%1 %2 %3 -%4 %5 %6")
            .arg(v->GetBrkStaInterBarNum())
            .arg(v->GetBrkStaTimeSlice())
            .arg(v->GetBrkStaTimeSliceOffsetX())
            .arg(v->GetBrkEndInterBarNum())
            .arg(v->GetBrkEndTimeSlice())
            .arg(v->GetBrkEndTimeSliceOffsetX())
            .toStdString();
    };
    kit::FillWithQuarters(&score);
    const int full = score.GetPartList()->GetGuideBarAt(0)->GetMaxVisibleBarDuration();
    ASSERT_GT(full, 240);
    const std::string reset = QStringLiteral("+0 %1 0 -0 -1 0").arg(full).toStdString();
    const Case cases[] = {
        // The end break stood in bar 2, counted from the end: without bar 2 it falls into bar 1, before the
        // start break.
        {"endBreakBarDeleted", 1, 1, 2, reset.c_str()},
        // Bar 2 between them goes: both are left in bar 1.
        {"barBetweenDeleted", 1, 2, 2, reset.c_str()},
        // A bar before the start break: both move back one bar, still apart.
        {"barBeforeDeleted", 2, 0, 1, "+1 240 12 -0 -1 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScEndingMsg* volta = Volta(0, 3, 4);
        volta->SetBrkStaInterBarNum(c.startCount);
        volta->SetBrkStaTimeSlice(240);
        volta->SetBrkStaTimeSliceOffsetX(12);
        volta->SetBrkEndInterBarNum(c.endCount);
        volta->SetBrkEndTimeSlice(-1);
        volta->SetBrkEndTimeSliceOffsetX(7);
        const std::string before = seen(volta);
        CScActionManager* actions = score.GetActionManager();
        CMString name("Delete bar");
        ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("DelB"), &score, &name, true));
        score.GetStaffAt(0)->DeleteBars(c.deleted, 1);
        CScActionProcess::EndProcess(false, &score, nullptr, false);
        EXPECT_EQ(volta->GetInterBarNum(), 2);
        EXPECT_EQ(seen(volta), c.after);
        EXPECT_EQ(volta->GetLineType(), 4);
        ASSERT_EQ(actions->Undo(), CScActionManager::kDone);
        EXPECT_EQ(seen(volta), before);
        volta->Delete(false);
    }
}

// The hit parts where the pieces draw the handles; an open bracket has no end hook to take.
TEST_F(VoltaHandlesTest, TheHandlesAreHitWhereTheyAreDrawn)
{
    CScEndingMsg* volta = Volta(0, 2, 4);
    CScMultiBarMsgAlias* alias = volta->GetStartAlias();
    ASSERT_EQ(volta->GetSegmentKind(alias), CScMultiBarMsg::SegmentWhole);
    ASSERT_FALSE(alias->GetBoundRect().IsRectNull());
    const int x = volta->GetPosX();
    const int y = volta->GetPosY();
    const int right = volta->GetEndPoint().x() + Bar(2)->GetPosX() - Bar(0)->GetPosX();
    const int breakStart = Bar(0)->GetSuperGuideBar()->GetPosXAtTime(volta->GetBrkStaTimeSlice(), 0) +
                           volta->GetBrkStaTimeSliceOffsetX();
    const int breakEnd = Bar(2)->GetPosX() - Bar(0)->GetPosX();
    const CMRect label = volta->GetLabelRect();
    ASSERT_FALSE(label.IsRectEmpty());
    const struct
    {
        CMPoint at;
        short part;
    } cases[] = {
        {CMPoint(x, y + volta->GetStaHeight()), CScEndingMsg::kPartStartHook},
        {CMPoint(right + 2, y + volta->GetEndHeight() - 2), CScEndingMsg::kPartEndHook},
        {CMPoint(breakStart, y + 1), CScEndingMsg::kPartBreakStart},
        {CMPoint(breakEnd - 1, y), CScEndingMsg::kPartBreakEnd},
        {label.center(), CScEndingMsg::kPartLabel},
        {CMPoint(x, y), 1},
    };
    for (const auto& c : cases) {
        CMPoint at = c.at;
        EXPECT_EQ(volta->AliasHitPart(nullptr, &at, alias), c.part) << c.part;
    }
    volta->SetLineType(1);
    CMPoint end(right, y + volta->GetEndHeight());
    EXPECT_NE(volta->AliasHitPart(nullptr, &end, alias), CScEndingMsg::kPartEndHook);
    // Without a break, a press where the break points were is no break handle.
    CMPoint gap(breakStart, y);
    EXPECT_NE(volta->AliasHitPart(nullptr, &gap, alias), CScEndingMsg::kPartBreakStart);
}

// The hooks, the label's place, the font (with or without a family of its own) and the break are written and
// read back; passes 0 and line type 0 are left out of the stream and still read back.
TEST_F(VoltaHandlesTest, TheStoredFormKeepsHooksLabelPlaceFontAndBreak)
{
    const struct
    {
        const char* family;
        int size;
        int style;
        int verses;
        unsigned char type;
    } cases[] = {{"", 12, 0, 0, 0}, {"Liberation Sans", 17, 3, 6, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        CScEndingMsg* volta = Volta(0, 2, c.type);
        volta->SetFont(CMString(c.family), c.size, c.style);
        volta->SetVerses(c.verses);
        volta->SetStaHeight(61);
        volta->SetEndHeight(-13);
        volta->SetLabelPos(7, 44);
        volta->SetBrkStaInterBarNum(1);
        volta->SetBrkStaTimeSlice(240);
        volta->SetBrkStaTimeSliceOffsetX(-3);
        volta->SetBrkEndTimeSliceOffsetX(9);
        bool ok = false;
        const QByteArray body =
            kit::Written([&](QIODevice* d) { return volta->WriteProperties(d, nullptr); }, &ok);
        ASSERT_TRUE(ok);
        // The font record comes first: tag 101, the size as 32 bits, the style byte, the counted family.
        EXPECT_EQ(static_cast<unsigned char>(body.at(0)), 101);
        EXPECT_EQ(qFromLittleEndian<qint32>(body.constData() + 1), c.size);
        std::unique_ptr<CScEndingMsg> back = ReadBack(Bar(4), body, CScStreamContext::kWriteVersion);
        EXPECT_EQ(QString(back->GetFontName()), QString::fromLatin1(c.family));
        EXPECT_EQ(back->GetFontSize(), c.size);
        EXPECT_EQ(back->GetFontStyle(), c.style);
        EXPECT_EQ(back->GetVerses(), c.verses);
        EXPECT_EQ(back->GetLineType(), c.type);
        EXPECT_EQ(QString(back->GetLabel()), QStringLiteral("1. "));
        EXPECT_EQ(back->GetStaHeight(), 61);
        EXPECT_EQ(back->GetEndHeight(), -13);
        EXPECT_EQ(back->GetLabelPos(), CMPoint(7, 44));
        EXPECT_EQ(back->GetBrkStaInterBarNum(), 1);
        EXPECT_EQ(back->GetBrkEndInterBarNum(), 0);
        EXPECT_EQ(back->GetBrkStaTimeSlice(), 240);
        EXPECT_EQ(back->GetBrkStaTimeSliceOffsetX(), -3);
        EXPECT_EQ(back->GetBrkEndTimeSlice(), volta->GetBrkEndTimeSlice());
        EXPECT_EQ(back->GetBrkEndTimeSliceOffsetX(), 9);
        volta->Delete(false);
    }
}

// The form before version 1046: 101 the family, 102 the size, 103 the style; the hooks and the label's place
// come from the line space as a new bracket's do.
TEST_F(VoltaHandlesTest, TheFormerFormReadsItsFontAndLaysOutItsHooks)
{
    CScStreamContext old;
    old.nVersion = 1045;
    // Label "2", family "Arial", size 14, style 2 (italic), line type 1, passes 2, break-start time 1440.
    const QByteArray body =
        kit::FromHex("64 01 00 32 00 65 05 00 41 00 72 00 69 00 61 00 6c 00 66 0e 00 67 02 "
                     "6b 01 6c 02 00 00 00 6f a0 05");
    std::unique_ptr<CScEndingMsg> read = ReadBack(Bar(1), body, 1045);
    EXPECT_EQ(QString(read->GetLabel()), QStringLiteral("2"));
    EXPECT_EQ(QString(read->GetFontName()), QStringLiteral("Arial"));
    EXPECT_EQ(read->GetFontSize(), 14);
    EXPECT_EQ(read->GetFontStyle(), 2);
    EXPECT_EQ(read->GetLineType(), 1);
    EXPECT_EQ(read->GetVerses(), 2);
    EXPECT_EQ(read->GetBrkStaTimeSlice(), 1440);
    const int space = read->GetLineSpace() > 0 ? read->GetLineSpace() : 24;
    EXPECT_EQ(read->GetStaHeight(), 2 * space);
    EXPECT_EQ(read->GetEndHeight(), 2 * space);
    EXPECT_EQ(read->GetLabelPos(), CMPoint(space / 2, 2 * space));
    // The same bytes in the present form are damaged: 101 there is a font record.
    kit::ReadDevice device(body);
    CScStreamContext present;
    CScEndingMsg again(Bar(1));
    EXPECT_FALSE(again.ReadObject(device.get(), body.size(), &present));
}

} // namespace
