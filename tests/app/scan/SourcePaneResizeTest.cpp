// The scanned page beside the score follows the size of the window it sits in, and lines up with the score
// page read from it.
#include "ScanFixture.h"

#include "app/widgets/CFilesList.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"

#include <QScrollBar>
#include <QSplitter>

#include <QResizeEvent>

namespace {

using scantest::ScanTest;

TEST_F(ScanTest, ResizingTheWindowRendersTheScannedPageAgain)
{
    UseStubs();
    Window().AddImageFiles({scantest::DrawPage(m_folder.file(QStringLiteral("page.png")))});
    ASSERT_TRUE(WaitForRunEnd());
    ASSERT_NE(Window().GetFrameView()->GetCurrentScore(), nullptr);
    CImageSourceView* pSource = Window().GetImageSourceView();
    ASSERT_TRUE(pSource->HasImage());
    pSource->repaint();
    // Painted once, the page is kept and only copied until something asks for it again.
    ASSERT_FALSE(pSource->IsRenderRequested());

    // The event as the window system delivers it, before the next paint takes the request.
    const QSize oldSize = Window().size();
    QResizeEvent resize(oldSize - QSize(200, 100), oldSize);
    QApplication::sendEvent(&Window(), &resize);
    EXPECT_TRUE(pSource->IsRenderRequested());
}

// A taller or narrower window keeps the page arrows at the middle of the source pane's height and the page
// list's entries as wide as its pane.
TEST_F(ScanTest, ResizingTheWindowKeepsThePageArrowsCentredAndTheListEntriesAsWideAsTheirPane)
{
    UseStubs();
    Window().AddImageFiles({scantest::DrawPage(m_folder.file(QStringLiteral("page.png")))});
    ASSERT_TRUE(WaitForRunEnd());
    CFilesList* pFiles = Window().GetFilesList();
    ASSERT_GT(pFiles->count(), 0);
    Window().show();
    for (const QSize size : {QSize(1400, 1000), QSize(1100, 760)}) {
        Window().resize(size);
        QApplication::processEvents();
        QSplitter* pSplitter = Window().GetUI().splitter_main;
        EXPECT_EQ(Window().GetUI().pushButton_MoveUp->y(), pSplitter->height() / 2 + 20) << size.height();
        for (int i = 0; i < pFiles->count(); ++i)
            EXPECT_EQ(pFiles->item(i)->sizeHint().width(), pSplitter->sizes().first() - 16) << size.width();
    }
}

// Pages stand side by side in the score view: the page image selected in the file list is drawn where its own
// score page is, whichever page the view shows first.
TEST_F(ScanTest, ThePageImageLinesUpWithTheScorePageReadFromIt)
{
    UseStubs();
    QStringList pages;
    for (int i = 0; i < 3; ++i)
        pages << scantest::DrawPage(m_folder.file(QStringLiteral("p%1.png").arg(i)));
    Window().AddImageFiles(pages);
    ASSERT_TRUE(WaitForRunEnd());
    QApplication::processEvents();
    CScScore* pScore = Window().GetFrameView()->GetCurrentScore();
    ASSERT_NE(pScore, nullptr);
    ASSERT_EQ(pScore->GetPageCount(), 3);
    CScoreView* pView = Window().GetFrameView()->GetScoreView();
    CImageSourceView* pSource = Window().GetImageSourceView();
    CFilesList* pFiles = Window().GetFilesList();
    for (int nPiece : {2, 0, 1}) {
        pFiles->SelectPiece(nPiece, true, false);
        QApplication::processEvents();
        EXPECT_EQ(pSource->GetShownPage(), pScore->GetPage(nPiece)) << nPiece;
        // The view scrolled back to the first page or on to the last: the image stays with its own page.
        for (const bool bStart : {true, false}) {
            QScrollBar* pBar = pView->GetHorzScrollBar();
            ASSERT_NE(pBar, nullptr);
            pBar->setValue(bStart ? pBar->minimum() : pBar->maximum());
            QApplication::processEvents();
            EXPECT_EQ(pSource->GetShownPage(), pScore->GetPage(nPiece)) << nPiece << (bStart ? " start" : " end");
        }
    }
}

// The score view stands right of the frame's vertical ruler; the scanned page moves with it, so that it stays
// lined up with its score page whether the rulers are shown or not.
TEST_F(ScanTest, TheScannedPageMovesRightByTheRulerBesideTheScoreView)
{
    UseStubs();
    Window().AddImageFiles({scantest::DrawPage(m_folder.file(QStringLiteral("page.png")))});
    ASSERT_TRUE(WaitForRunEnd());
    QApplication::processEvents();
    CFrameView* pFrame = Window().GetFrameView();
    CScoreView* pView = pFrame->GetScoreView();
    CImageSourceView* pSource = Window().GetImageSourceView();
    ASSERT_TRUE(pSource->HasImage());
    // The drawn image's place measured from where the score view shows its page, in the view's pixels.
    const auto imageFromPage = [&]() {
        QApplication::processEvents();
        pSource->Refresh();
        pSource->repaint();
        CMRect page = pSource->GetShownPage()->GetAbsoluteRect();
        pView->GetMDC()->LPtoDP(&page);
        return pSource->GetDrawnPageRect().topLeft() - QRect(page).normalized().topLeft();
    };
    if (!pFrame->GetRulerShowInfo())
        pFrame->OnCmd_ShowHideRuler();
    const QPoint withRulers = imageFromPage();
    const QSize size = pSource->GetDrawnPageRect().size();
    ASSERT_FALSE(size.isEmpty());
    pFrame->OnCmd_ShowHideRuler();
    ASSERT_FALSE(pFrame->GetRulerShowInfo());
    const QPoint withoutRulers = imageFromPage();
    ASSERT_EQ(pSource->GetDrawnPageRect().size(), size);
    EXPECT_EQ(withRulers - withoutRulers, QPoint(CFrameView::kRulerThickness, 0));
}

} // namespace
