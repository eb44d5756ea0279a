// A feel picked in the window's feel box puts its text over the first staff, and the page makes room for it:
// the view shows the page as it now is, not the systems where they stood before.
#include "WindowFixture.h"

#include "app/widgets/CCustomComboBox.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/draw/CMDC.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/SourceTree.h"
#include "recognition/run/COCRMusic.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

#include <QImage>
#include <QSignalBlocker>

namespace {

class FeelBoxRepaintTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        Build();
        Window().SetAppMode(ApplicationMode::kNotation);
        Window().showNormal();
        Window().resize(1400, 900);
        QApplication::processEvents();
        // The song of an earlier build: its first system stands at the page's top, with a verse under its
        // first staff.
        const QByteArray env = qgetenv("CANTIVO_TEST_DATA");
        const QString root =
            env.isEmpty() ? QStringLiteral(CANTIVO_SOURCE_DIR "/tests/data") : QString::fromLocal8Bit(env);
        ASSERT_TRUE(m_project.ReadProjectArchive(
            CMString(root + QStringLiteral("/old-files/notation-1a85c2d5.ctnf"))));
        m_pScore = m_project.GetScore();
        ASSERT_NE(m_pScore, nullptr);
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore, false));
        QApplication::processEvents();
        View()->SetZoomPercent(100);
        View()->RefreshScoreViews(true);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        if (m_pWindow)
            Window().GetFrameView()->DeleteDocument();
        WindowTest::TearDown();
    }
    CScoreView* View() { return Window().GetFrameView()->GetScoreView(); }
    QImage Shown()
    {
        QApplication::processEvents();
        return View()->grab().toImage();
    }

    COCRMusic m_project;
    CScScore* m_pScore = nullptr;
};

TEST_F(FeelBoxRepaintTest, TheViewShowsThePageAsItIsAfterTheFeelTextMadeRoomForItself)
{
    CScBar* lower = m_pScore->GetStaffAt(1)->GetBarAt(0);
    const int before = lower->GetPositionOnPages().y();
    const int shuffle = Window().GetFeelBox()->findText(QStringLiteral("Shuffle"));
    ASSERT_GE(shuffle, 0);
    // The page as the view last drew it.
    Shown();
    {
        const QSignalBlocker blocker(Window().GetFeelBox());
        Window().GetFeelBox()->setCurrentIndex(shuffle);
    }
    Window().cmd_feelBoxChanged(shuffle);
    ASSERT_NE(lower->GetPositionOnPages().y(), before) << "the staves moved down for the text";
    const QImage shown = Shown();
    // Everything drawn again.
    m_pScore->AddRefreshRect(QRect(-100000, -100000, 200000, 200000));
    View()->RefreshScoreViews(false);
    const QImage drawnAnew = Shown();
    ASSERT_EQ(shown.size(), drawnAnew.size());
    // The page's paper where the view shows it in the window.
    CScPage* page = m_pScore->GetFirstPageWithSystem();
    ASSERT_NE(page, nullptr);
    const CMPoint origin = page->GetAbsolutePos();
    const QRect paper =
        QRect(QPoint(View()->GetMDC()->LPtoDP(origin)),
              QPoint(View()->GetMDC()->LPtoDP(origin + CMPoint(page->GetWidth(), page->GetHeight()))))
            .intersected(shown.rect())
            .intersected(View()->visibleRegion().boundingRect());
    ASSERT_FALSE(paper.isEmpty());
    int differing = 0;
    for (int y = paper.top(); y <= paper.bottom(); ++y)
        for (int x = paper.left(); x <= paper.right(); ++x)
            differing += shown.pixel(x, y) != drawnAnew.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);
    if (differing != 0) {
        shown.save(kit::OutputImagePath(QStringLiteral("feel-box-shown.png")));
        drawnAnew.save(kit::OutputImagePath(QStringLiteral("feel-box-drawn-anew.png")));
    }
}

} // namespace
