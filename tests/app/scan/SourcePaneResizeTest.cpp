// The scanned page beside the score follows the size of the window it sits in.
#include "ScanFixture.h"

#include "editor/CFrameView.h"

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

} // namespace
