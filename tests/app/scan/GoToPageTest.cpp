#include "ScanFixture.h"

#include "editor/services/FrameCommandHost.h"

using scantest::ScanTest;

// Go to Page moves the file list to the page's image, so the scan beside the score is the page gone to.
TEST_F(ScanTest, GoingToAPageSelectsItsImageInTheFileList)
{
    UseStubs();
    const QString pdf = scantest::WritePdf(m_folder.file(QStringLiteral("song.pdf")), 3);
    Window().OpenCommandLine({QStringLiteral("cantivo"), pdf});
    ASSERT_TRUE(WaitForRunEnd());
    CFilesList* pFiles = Window().GetFilesList();
    ASSERT_EQ(pFiles->GetPieceCount(), 3);
    for (int page : {2, 0, 1}) {
        FrameCommandHost::Get()->SelectPageImage(page);
        QListWidgetItem* pSelected = pFiles->FindSelectedPageItem();
        ASSERT_NE(pSelected, nullptr) << page;
        EXPECT_EQ(pFiles->GetPieceIndex(pSelected), page);
    }
    // A page the list does not hold leaves the selection alone.
    FrameCommandHost::Get()->SelectPageImage(7);
    EXPECT_EQ(pFiles->GetPieceIndex(pFiles->FindSelectedPageItem()), 1);
}
