// The window's repeat command places the staff's own bar reprise sign (the palette's repeat buttons place the
// bar repeat that empties its bars): 1460 the one-bar sign, 1461 the two-bar sign.
#include "WindowFixture.h"

#include "editor/CFrameView.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/score/ScoreBuilder.h"
#include "score/barsymbols/CScMeasReprizeMsg.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

namespace {

// Starts each sign's placement through the window's repeat command and then clicks once in a bar,
// checking first the object held by the score's edit and then the sign left among the bar's
// sub-objects. The fixture itself owns the eight-bar score and only attaches it to the frame view.
// So TearDown ends a placement still open and detaches the score while it is alive, before the
// base class takes the window down.
class RepriseSignCommandTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        Build();
        Window().SetAppMode(ApplicationMode::kNotation);
        m_pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 8);
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
        QApplication::processEvents();
        // Steps are counted from here, so the position checked at the end covers the test's own
        // work alone.
        m_pScore->GetActionManager()->Reset();
    }
    void TearDown() override
    {
        m_pScore->GetEdit()->EndEdit(true);
        Window().GetFrameView()->DeleteDocument();
        VorlisWindow::SetSaved(true);
        WindowTest::TearDown();
    }
    CScMeasReprizeMsg* Placing()
    {
        // Null when nothing is being placed and also when the edit holds an object of another
        // class.
        return qobject_cast<CScMeasReprizeMsg*>(m_pScore->GetEdit()->GetEditObject());
    }

    std::unique_ptr<CScScore> m_pScore;
};

TEST_F(RepriseSignCommandTest, EachIdStartsThePlacementOfItsSignAndAClickPutsItIntoTheBar)
{
    // The second pass starts while the first placement is still open, so it also covers changing
    // signs midway. Expected kinds are 1460 - 1460 = 0 and 1461 - 1460 = 1.
    for (int nId : {1460, 1461}) {
        SCOPED_TRACE(nId);
        Window().OnCmd_Repeat(nId);
        ASSERT_TRUE(m_pScore->GetEdit()->IsEditStatus());
        ASSERT_NE(Placing(), nullptr);
        EXPECT_EQ(Placing()->GetKind(), nId - 1460);
    }
    // Another id leaves the placement as it is.
    Window().OnCmd_Repeat(1462);
    ASSERT_NE(Placing(), nullptr);
    EXPECT_EQ(Placing()->GetKind(), 1);

    CScBar* pBar = m_pScore->GetStaffAt(0)->GetBarAt(2);
    const CMPoint at = pBar->GetPositionOnPages() + CMPoint(100, -2 * pBar->GetLineSpace());
    QPoint click(at.x(), at.y());
    m_pScore->GetEdit()->MouseDown(nullptr, &click, 0);
    CScMeasReprizeMsg* pSign = nullptr;
    for (CScObject* pSub = pBar->GetFirstSubObject(); pSub; pSub = pSub->GetNextObject()) {
        // Deleted objects can stay in the bar's list and must not count as the placed sign.
        if (auto* pEach = qobject_cast<CScMeasReprizeMsg*>(pSub); pEach && !pEach->IsDeleted())
            pSign = pEach;
    }
    ASSERT_NE(pSign, nullptr);
    EXPECT_NE(pSign, Placing());
    EXPECT_EQ(pSign->GetKind(), 1);
    // One step for the click; starting the placements added none.
    EXPECT_EQ(m_pScore->GetActionManager()->GetPosition(), 1);
}

} // namespace
