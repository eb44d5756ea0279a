// A volta edited in one score of a book (the full score of Flute and Oboe and the part of each) is edited in
// the others in the same undo step: a handle drag gives its new place to the same bracket everywhere, a
// double click its label, line type and font; a hook's length stays each score's own.
#include "foundation/containers/CMDWordArray.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionProcess.h"
#include "score/core/CScObjectIDManager.h"
#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/parts/CScPartScore.h"
#include "score/root/ActionData.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScSymbolDialogs.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The volta dialog answered with fixed bars, passes, label, line type and font.
class AnsweringEndingDialog : public HeadlessSymbolDialogs
{
public:
    bool EditEnding(CScEndingMsg* working, bool existing, int, int* from, int* to) override
    {
        if (!existing) {
            *from = firstBar;
            *to = lastBar;
            working->SetVerses(passes);
        }
        working->SetLabel(label);
        working->SetLineType(lineType);
        working->SetFont(CMString(fontName), fontSize, fontStyle);
        return true;
    }
    int firstBar = 1;
    int lastBar = 4;
    int passes = 1;
    QString label = QStringLiteral("1. ");
    unsigned char lineType = 4;
    QString fontName = QStringLiteral("Verdana");
    int fontSize = 12;
    int fontStyle = 0;
};

class VoltaLinkedScoresTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        m_main = kit::MakeNewScore({"Flute", "Oboe"}, 6);
        m_flute = m_main->CreatePartScore(0);
        m_oboe = m_main->CreatePartScore(1);
        ASSERT_NE(m_flute, nullptr);
        ASSERT_NE(m_oboe, nullptr);
        ScSymbolDialogs::Register(&m_dialogs);
        CScPage* page = m_main->GetFirstPageWithSystem();
        ASSERT_NE(page, nullptr);
        m_tool = std::make_unique<CScEndingMsg>(page);
        m_volta = m_tool->PlaceOverBars(m_main->GetStaffAt(0), 1, 1);
        ASSERT_NE(m_volta, nullptr);
        ASSERT_EQ(m_volta->GetInterBarNum(), 3);
        // The break from the middle of bar 1 to the middle of bar 3, so that each break point can move both
        // ways.
        m_volta->SetBrkStaTimeSlice(static_cast<short>(m_volta->GetBrkStaTimeSlice() / 2));
        m_volta->SetBrkEndInterBarNum(1);
        m_volta->SetBrkEndTimeSlice(static_cast<short>(m_volta->GetBrkStaTimeSlice()));
    }
    void TearDown() override
    {
        m_tool.reset();
        ScSymbolDialogs::Reset();
        kit::ScoreTest::TearDown();
    }

    static CScEndingMsg* In(CScScore* score, CScEndingMsg* volta)
    {
        return qobject_cast<CScEndingMsg*>(FindSameObjectInScore(score, volta));
    }

    // The bracket's start point on the pages, as its start piece draws it.
    static CMPoint StartOnPages(CScEndingMsg* volta)
    {
        return volta->GetStartBar()->GetPositionOnPages() + CMPoint(0, volta->GetStartAlias()->GetPosY()) +
               CMPoint(volta->GetPosX(), volta->GetPosY());
    }
    static QPoint Own(CScEndingMsg* volta, CMPoint onPages)
    {
        const CMPoint own = onPages - volta->GetStartBar()->GetPositionOnPages() - volta->GetOffsetPoint();
        return QPoint(own.x(), own.y());
    }
    // A handle pressed at one point of the pages, moved to another and released there, as the selection
    // hands the mouse to the bracket.
    static void Drag(CScEndingMsg* volta, short part, CMPoint press, CMPoint to)
    {
        volta->GetScore()->GetSelect()->SetDragStartPos(press);
        volta->SetHitPartID(part);
        QPoint own = Own(volta, to);
        EXPECT_TRUE(volta->MouseMove(nullptr, &own, 0));
        own = Own(volta, to);
        EXPECT_TRUE(volta->MouseUp(nullptr, &own, 0));
    }

    std::unique_ptr<CScScore> m_main;
    CScPartScore* m_flute = nullptr;
    CScPartScore* m_oboe = nullptr;
    AnsweringEndingDialog m_dialogs;
    std::unique_ptr<CScEndingMsg> m_tool;
    CScEndingMsg* m_volta = nullptr;
};

struct HandleCase
{
    const char* name;
    short part;
    // Where the handle is pressed and where it is let go, on the pages.
    std::function<std::pair<CMPoint, CMPoint>(CScEndingMsg*)> drag;
    // What the drag changes, as far as the other scores should show it.
    std::function<QString(CScEndingMsg*)> seen;
    bool followed;
};

CMPoint BarMiddle(CScBar* bar, CMPoint at)
{
    return CMPoint(bar->GetPositionOnPages().x() + bar->GetBarRealWidth() / 2, at.y());
}

TEST_F(VoltaLinkedScoresTest, AHandleDraggedInTheFullScoreMovesTheSameBracketInItsPartInTheSameStep)
{
    const HandleCase cases[] = {
        {"label", CScEndingMsg::kPartLabel,
         [](CScEndingMsg* v) {
             const CMPoint press = StartOnPages(v) + v->GetLabelPos();
             return std::make_pair(press, press + CMPoint(30, -20));
         },
         [](CScEndingMsg* v) { return QStringLiteral("%1 %2").arg(v->GetLabelX()).arg(v->GetLabelY()); },
         true},
        {"start", 1,
         [](CScEndingMsg* v) {
             const CMPoint start = StartOnPages(v);
             return std::make_pair(start, BarMiddle(v->GetStartBar(), start));
         },
         [](CScEndingMsg* v) {
             return QStringLiteral("%1 %2").arg(v->GetStoredTimePosition()).arg(v->GetTimeSliceOffsetX());
         },
         true},
        {"end", 2,
         [](CScEndingMsg* v) {
             const CMPoint start = StartOnPages(v);
             const CMPoint end(v->GetEndBar()->GetPositionOnPages().x() + v->GetEndX(), start.y());
             return std::make_pair(end, BarMiddle(v->GetEndBar(), start));
         },
         [](CScEndingMsg* v) {
             return QStringLiteral("%1 %2").arg(v->GetEndTimeSlice()).arg(v->GetEndTimeSliceOffsetX());
         },
         true},
        {"breakStart", CScEndingMsg::kPartBreakStart,
         [](CScEndingMsg* v) {
             const CMPoint start = StartOnPages(v);
             CScBar* bar = v->GetStartBar()->GetNextBar();
             return std::make_pair(start, BarMiddle(bar, start));
         },
         [](CScEndingMsg* v) {
             return QStringLiteral("+%1 %2 %3")
                 .arg(v->GetBrkStaInterBarNum())
                 .arg(v->GetBrkStaTimeSlice())
                 .arg(v->GetBrkStaTimeSliceOffsetX());
         },
         true},
        {"breakEnd", CScEndingMsg::kPartBreakEnd,
         [](CScEndingMsg* v) {
             const CMPoint start = StartOnPages(v);
             return std::make_pair(start, BarMiddle(v->GetEndBar(), start));
         },
         [](CScEndingMsg* v) {
             return QStringLiteral("-%1 %2 %3")
                 .arg(v->GetBrkEndInterBarNum())
                 .arg(v->GetBrkEndTimeSlice())
                 .arg(v->GetBrkEndTimeSliceOffsetX());
         },
         true},
        {"startHook", CScEndingMsg::kPartStartHook,
         [](CScEndingMsg* v) {
             const CMPoint hook = StartOnPages(v) + CMPoint(0, v->GetStaHeight());
             return std::make_pair(hook, hook + CMPoint(0, 30));
         },
         [](CScEndingMsg* v) { return QString::number(v->GetStaHeight()); }, false},
    };
    for (const HandleCase& c : cases) {
        SCOPED_TRACE(c.name);
        CScEndingMsg* inFlute = In(m_flute, m_volta);
        ASSERT_NE(inFlute, nullptr);
        const QString before = c.seen(m_volta);
        const QString partBefore = c.seen(inFlute);
        const auto [press, to] = c.drag(m_volta);
        Drag(m_volta, c.part, press, to);
        ASSERT_NE(c.seen(m_volta).toStdString(), before.toStdString()) << "the drag moved nothing";
        EXPECT_EQ(c.seen(inFlute).toStdString(), (c.followed ? c.seen(m_volta) : partBefore).toStdString());
        EXPECT_EQ(In(m_oboe, m_volta), nullptr) << "the oboe's part does not show the flute's staff";

        m_main->Undo();
        EXPECT_EQ(c.seen(m_volta).toStdString(), before.toStdString());
        EXPECT_EQ(c.seen(inFlute).toStdString(), partBefore.toStdString());
    }
}

TEST_F(VoltaLinkedScoresTest, ALabelDraggedInThePartMovesItInTheFullScore)
{
    CScEndingMsg* inFlute = In(m_flute, m_volta);
    ASSERT_NE(inFlute, nullptr);
    const CMPoint before = inFlute->GetLabelPos();
    const CMPoint press = StartOnPages(inFlute) + before;
    Drag(inFlute, CScEndingMsg::kPartLabel, press, press + CMPoint(-16, 24));
    ASSERT_NE(inFlute->GetLabelPos(), before);
    EXPECT_EQ(m_volta->GetLabelPos(), inFlute->GetLabelPos());
}

// The dialog's choice reaches the bracket of every staff in the part that shows the staff; the point size is
// each score's own.
TEST_F(VoltaLinkedScoresTest, ADoubleClickInTheFullScoreChangesTheVoltaInEveryPartKeepingItsPointSize)
{
    for (CScPartScore* part : {m_flute, m_oboe}) {
        CScEndingMsg* bracket = nullptr;
        for (CScObject* sub = part->GetStaffAt(0)->GetBarAt(1)->GetFirstSubObject(); sub && !bracket;
             sub = sub->GetNextObject())
            bracket = qobject_cast<CScEndingMsg*>(sub);
        ASSERT_NE(bracket, nullptr);
        bracket->SetFont(bracket->GetFontName(), 9, 0);
    }
    m_dialogs.label = QStringLiteral("1.-3. ");
    m_dialogs.lineType = 2;
    m_dialogs.fontName = QStringLiteral("Georgia");
    m_dialogs.fontSize = 20;
    m_dialogs.fontStyle = 2;
    m_volta->OnAliasDoubleClick();
    for (CScPartScore* part : {m_flute, m_oboe}) {
        SCOPED_TRACE(part == m_flute ? "flute" : "oboe");
        CScEndingMsg* bracket = nullptr;
        for (CScObject* sub = part->GetStaffAt(0)->GetBarAt(1)->GetFirstSubObject(); sub && !bracket;
             sub = sub->GetNextObject())
            bracket = qobject_cast<CScEndingMsg*>(sub);
        ASSERT_NE(bracket, nullptr);
        EXPECT_EQ(QString(bracket->GetLabel()), QStringLiteral("1.-3. "));
        EXPECT_EQ(bracket->GetLineType(), 2);
        EXPECT_EQ(QString(bracket->GetFontName()), QStringLiteral("Georgia"));
        EXPECT_EQ(bracket->GetFontStyle(), 2);
        EXPECT_EQ(bracket->GetFontSize(), 9);
    }
    m_main->Undo();
    EXPECT_EQ(QString(In(m_flute, m_volta)->GetLabel()), QStringLiteral("1. "));
}

} // namespace

// The volta's brackets of every staff deleted from the full score as the Delete command deletes the
// selection: the volta goes from every part too, and the bars it covered play in every pass again there.
TEST_F(VoltaLinkedScoresTest, AVoltaDeletedInTheFullScoreGoesFromEveryPart)
{
    CScEndingMsg* inFlute = In(m_flute, m_volta);
    ASSERT_NE(inFlute, nullptr);
    ASSERT_EQ(inFlute->GetStartBar()->GetSuperGuideBar()->GetPlayPassMask(), 1);
    const int startIndex = m_volta->GetStartBar()->GetSuperGuideBar()->GetBarIndex();
    // Every staff carries its own bracket of the volta: the volta goes when all of them are deleted.
    for (int staff = 0; staff < 2; ++staff) {
        CScMultiBarMsgAlias* alias =
            CScEndingMsg::FindEndingAliasInBar(m_main->GetStaffAt(staff)->GetBarAt(startIndex));
        ASSERT_NE(alias, nullptr) << staff;
        m_main->GetSelect()->AddSelectObject(alias->GetOriginalMsg());
    }
    CMString name = QStringLiteral("Delete");
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("DelO"), m_main.get(), &name, true));
    CMDWordArray bars;
    ScDeletionRecord record;
    record.pBarIndices = &bars;
    m_main->DeleteSelectedObjects(&record, false);
    CScActionProcess::EndProcess(true, m_main.get(), &record, true);

    EXPECT_EQ(bars.GetSize(), 1);
    for (CScScore* score : {static_cast<CScScore*>(m_main.get()), static_cast<CScScore*>(m_flute),
                            static_cast<CScScore*>(m_oboe)}) {
        CScBar* bar = score->GetStaffAt(0)->GetBarAt(startIndex);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(CScEndingMsg::FindEndingAliasInBar(bar), nullptr) << score->IsPartScore();
        EXPECT_EQ(bar->GetSuperGuideBar()->GetPlayPassMask(), 0) << score->IsPartScore();
    }
    // One step brings it back everywhere.
    m_main->Undo();
    for (CScScore* score : {static_cast<CScScore*>(m_main.get()), static_cast<CScScore*>(m_flute),
                            static_cast<CScScore*>(m_oboe)}) {
        CScBar* bar = score->GetStaffAt(0)->GetBarAt(startIndex);
        EXPECT_NE(CScEndingMsg::FindEndingAliasInBar(bar), nullptr) << score->IsPartScore();
        EXPECT_EQ(bar->GetSuperGuideBar()->GetPlayPassMask(), 1) << score->IsPartScore();
    }
}

// A second volta placed over bars 0-1 takes bar 1 from the first one, which then starts after it, in bar 2:
// in every staff of every score the first one is moved, and it stays the same object: its id is kept, whatever
// ids bar 2 gave out before, the part still finds it as its own, and bar 2 gives no later object that id.
TEST_F(VoltaLinkedScoresTest, AVoltaMovedToStartAfterANewOneStaysTheSameBracketInEveryScore)
{
    const unsigned short id = m_volta->GetObjectID();
    ASSERT_NE(In(m_flute, m_volta), nullptr);
    m_dialogs.firstBar = 0;
    m_dialogs.lastBar = 1;
    m_dialogs.passes = 2;
    m_dialogs.label = QStringLiteral("2. ");
    CScScore* const scores[] = {m_main.get(), m_flute, m_oboe};
    auto startingIn = [](CScScore* score, int staff, int bar) -> CScEndingMsg* {
        for (CScObject* sub = score->GetStaffAt(staff)->GetBarAt(bar)->GetFirstSubObject(); sub;
             sub = sub->GetNextObject()) {
            if (auto* ending = qobject_cast<CScEndingMsg*>(sub); ending && !ending->IsDeleted())
                return ending;
        }
        return nullptr;
    };
    // The highest id bar 2 gave out before, in every score alike: none yet, or ten beyond the bracket's.
    for (const unsigned short given : {static_cast<unsigned short>(0), static_cast<unsigned short>(id + 10)}) {
        SCOPED_TRACE(given);
        for (CScScore* score : scores) {
            for (int staff = 0; staff < score->GetStaffCount(); ++staff)
                score->GetStaffAt(staff)->GetBarAt(2)->SetMaxSubObjectID(given);
        }
        ASSERT_NE(m_tool->PlaceOverBars(m_main->GetStaffAt(0), 0, 0), nullptr);
        EXPECT_TRUE(CScObjectIDManager::GetExceptObjectIDSetting()) << "the setting is back";

        CScEndingMsg* moved = startingIn(m_main.get(), 0, 2);
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(moved->GetVerses(), 1);
        EXPECT_EQ(moved->GetInterBarNum(), 2);
        EXPECT_EQ(moved->GetObjectID(), id);
        CScEndingMsg* inFlute = startingIn(m_flute, 0, 2);
        ASSERT_NE(inFlute, nullptr);
        EXPECT_EQ(inFlute->GetObjectID(), id);
        EXPECT_EQ(In(m_flute, moved), inFlute);
        // The oboe's staff held its own copy of the first volta, moved the same way.
        CScEndingMsg* oboe = startingIn(m_main.get(), 1, 2);
        ASSERT_NE(oboe, nullptr);
        EXPECT_NE(In(m_oboe, oboe), nullptr);
        EXPECT_EQ(In(m_oboe, oboe), startingIn(m_oboe, 0, 2));
        for (CScScore* score : scores) {
            for (int staff = 0; staff < score->GetStaffCount(); ++staff)
                EXPECT_GE(score->GetStaffAt(staff)->GetBarAt(2)->GetMaxSubObjectID(), std::max(id, given));
        }

        // One undo gives the first volta back its bars.
        m_main->Undo();
        EXPECT_EQ(startingIn(m_main.get(), 0, 1), m_volta);
        EXPECT_EQ(startingIn(m_main.get(), 0, 2), nullptr);
        EXPECT_EQ(In(m_flute, m_volta), startingIn(m_flute, 0, 1));
    }
}
