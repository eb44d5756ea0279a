// The part-score view beside the full score: two editor windows whose views are friends, one on the main
// score, one on a part score of it; closing the part view parts the pair and removes only its window.
#include "EditorFixture.h"

#include "score/parts/CScPartScore.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

namespace {

class PartScoreViewTest : public editortest::EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        m_pScore = MakePagedScore(1);
        Attach(m_pScore.get());
        frame->OnCmd_ShowPartScore(1);
        m_pPart = frame->GetCurrentScore();
        ASSERT_TRUE(m_pPart && m_pPart->IsPartScore());
        frame->OnCmd_ShowOriginalScore();
        OpenPartWindow();
    }
    void TearDown() override
    {
        CScoreView::SetWorkingScoreView(View());
        delete m_pPartWindow.data();
        frame->DeleteDocument();
        EditorTest::TearDown();
    }

    CScoreView* PartView() { return m_pPartFrame->GetScoreView(); }
    // The part score's own window (the view, its frame, the scroll viewport, the scroll area, the window),
    // its view the friend of the full score's.
    void OpenPartWindow()
    {
        m_pPartWindow = new QWidget();
        auto* scroll = new QScrollArea(m_pPartWindow);
        m_pPartFrame = new CFrameView();
        scroll->setWidget(m_pPartFrame);
        ASSERT_TRUE(m_pPartFrame->AttachDocument(m_pPart, false));
        Pair();
    }
    void Pair()
    {
        View()->SetFriendScoreView(PartView());
        PartView()->SetFriendScoreView(View());
        CScoreView::SetWorkingScoreView(View());
    }
    static void RunDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::unique_ptr<CScScore> m_pScore;
    CScScore* m_pPart = nullptr;
    QPointer<QWidget> m_pPartWindow;
    CFrameView* m_pPartFrame = nullptr;
};

} // namespace

TEST_F(PartScoreViewTest, ThePartViewClosesForItsScoreOrAnyAndTheFullScoreStays)
{
    const struct
    {
        const char* pszWhat;
        bool bFromPartView;
        bool bAnyScore;
    } cases[] = {{"from the full score, for its part score", false, false},
                 {"from the full score, for any", false, true},
                 {"from the part view itself", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        if (!m_pPartWindow)
            OpenPartWindow();
        if (c.bFromPartView)
            CScoreView::SetWorkingScoreView(PartView());
        CScoreView::ClosePartScoreView(c.bAnyScore ? nullptr : m_pPart);
        EXPECT_EQ(View()->GetFriendScoreView(), nullptr);
        EXPECT_EQ(CScoreView::GetWorkingScoreView(), View());
        RunDeferredDeletes();
        EXPECT_TRUE(m_pPartWindow.isNull());
        EXPECT_EQ(frame->GetCurrentScore(), m_pScore.get());
        EXPECT_TRUE(area->isVisible()) << "the full score's window stays";
    }
}

TEST_F(PartScoreViewTest, AnotherScoreOrAViewWithoutAFriendClosesNothing)
{
    CScoreView::ClosePartScoreView(m_pScore.get());
    RunDeferredDeletes();
    EXPECT_FALSE(m_pPartWindow.isNull());
    EXPECT_EQ(View()->GetFriendScoreView(), PartView());

    // Alone, a view on a part score has no full score beside it to fall back to.
    View()->SetFriendScoreView(nullptr);
    PartView()->SetFriendScoreView(nullptr);
    CScoreView::SetWorkingScoreView(PartView());
    CScoreView::ClosePartScoreView(nullptr);
    RunDeferredDeletes();
    EXPECT_FALSE(m_pPartWindow.isNull());
}
