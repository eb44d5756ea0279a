// Taking pages and entries out of the scan layout's file list with their buttons.
#include "ScanFixture.h"

#include "app/widgets/CInnerListWidgetItem.h"
#include "editor/CFrameView.h"
#include "kit/InkCanvas.h"
#include "score/selection/CScEdit.h"
#include "score/services/ScEditWidgets.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/texts/CScTextMsg.h"

#include <QPushButton>

using scantest::ScanTest;

namespace {

// The helpers look buttons up afresh on every call, because a removal rebuilds or deletes rows and
// a kept pointer could dangle. RecordPaths() reads the project's records while Files() reads the
// list widget, so a test can check that both sides agree after a click.
class RemovingPagesTest : public ScanTest
{
protected:
    CFilesList* Files() { return Window().GetFilesList(); }

    // Pages are numbered straight through across entries: an entry holding a1 and a2 followed by
    // one holding b gives {a1, a2, b}.
    QStringList RecordPaths()
    {
        QStringList paths;
        for (int n = 0; n < Window().GetScanProject().GetPageCount(); ++n)
            paths << QString(Window().GetScanProject().GetPagePath(n));
        return paths;
    }

    // The "X" of page row nPage of entry nRow.
    QPushButton* PageCloseButton(int nRow, int nPage)
    {
        // nPage counts within the entry, not through the document. Both rows must exist, as the
        // lookups are chained without a null check.
        CInnerListWidget* pPages = Files()->GetItemWidget(nRow)->getInnerListWidget();
        return pPages->itemWidget(pPages->item(nPage))->findChild<QPushButton*>();
    }

    // The "X" of entry nRow's header.
    QPushButton* EntryDeleteButton(int nRow)
    {
        // Searching direct children only keeps out the close buttons of the page rows, which sit
        // deeper, inside the inner list. The result is null if the header has no such button, so
        // callers assert on it first.
        for (QPushButton* pButton : Files()->GetItemWidget(nRow)->findChildren<QPushButton*>(
                 QString(), Qt::FindDirectChildrenOnly)) {
            if (pButton->text() == QLatin1String("X"))
                return pButton;
        }
        return nullptr;
    }
};

} // namespace

TEST_F(RemovingPagesTest, TheRemoveQuestionDecidesAndARemovalMarksTheProjectChanged)
{
    const QString a1 = scantest::DrawPage(m_folder.file(QStringLiteral("a1.png")));
    const QString a2 = scantest::DrawPage(m_folder.file(QStringLiteral("a2.png")));
    const QString b = scantest::DrawPage(m_folder.file(QStringLiteral("b.png")));
    struct Case
    {
        const char* pszName;
        bool bEntryButton; // the entry's delete button, else the close button of A's second page
        bool bSavedBefore;
        // The saved cases answer Cancel although no question is expected: if one did appear, the
        // page would stay and the case would fail on the records too.
        QMessageBox::StandardButton answer;
        bool bAsked;
        bool bRemoved;
    };
    const Case cases[] = {
        {"page, unsaved, cancelled", false, false, QMessageBox::Cancel, true, false},
        {"page, unsaved, not saved", false, false, QMessageBox::No, true, true},
        {"page, saved", false, true, QMessageBox::Cancel, false, true},
        {"entry, unsaved, cancelled", true, false, QMessageBox::Cancel, true, false},
        {"entry, unsaved, not saved", true, false, QMessageBox::No, true, true},
        {"entry, saved", true, true, QMessageBox::Cancel, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        Window().ClearDocument();
        // The group becomes entry 0 with two pages and b becomes entry 1, so PageCloseButton(0, 1)
        // takes out a2 and EntryDeleteButton(1) takes out b.
        ASSERT_TRUE(Window().AddFileGroup({a1, a2}, m_folder.file(QStringLiteral("A.pdf"))));
        ASSERT_TRUE(Window().AddScannedFile(b));
        QApplication::processEvents();
        // Set after the list is filled, so that the click meets the case's own flag whatever the
        // adding did to it.
        VorlisWindow::SetSaved(c.bSavedBefore);
        boxTitles.clear();
        boxAnswer = c.answer;

        QPushButton* pButton = c.bEntryButton ? EntryDeleteButton(1) : PageCloseButton(0, 1);
        ASSERT_NE(pButton, nullptr);
        pButton->click();
        // Widgets released with deleteLater() go here, before the checks; pButton may be among
        // them and must not be used afterwards.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_EQ(boxTitles, c.bAsked ? QStringList{QStringLiteral("Remove")} : QStringList());
        const QStringList kept = {a1, a2, b};
        const QStringList left = c.bEntryButton ? QStringList{a1, a2} : QStringList{a1, b};
        EXPECT_EQ(RecordPaths(), c.bRemoved ? left : kept);
        // The count is of pages, not entries: two entries with three pages give 3, and 2 after a
        // removal.
        EXPECT_EQ(Files()->GetPieceCount(), (c.bRemoved ? left : kept).size());
        // A cancelled question leaves the project as it was; a removal leaves something to save.
        EXPECT_EQ(VorlisWindow::IsSaved(), c.bSavedBefore && !c.bRemoved);
    }
}

TEST_F(RemovingPagesTest, RemovingTheShownPageClosesTheEditorOpenOnIt)
{
    UseStubs();
    Window().AddImageFiles({scantest::DrawPage(m_folder.file(QStringLiteral("one.png"))),
                            scantest::DrawPage(m_folder.file(QStringLiteral("two.png")))});
    ASSERT_TRUE(WaitForRunEnd());
    QApplication::processEvents();
    CScScore* pScore = Window().GetFrameView()->GetCurrentScore();
    ASSERT_NE(pScore, nullptr);
    ASSERT_EQ(pScore->GetPageCount(), 2);
    // The guarded pointer turns null when the page is destroyed, so the deletion can be checked
    // without touching freed memory.
    QPointer<CScPage> pSecond = pScore->GetPage(1);

    // The caret on the second page's first bar, and a text of that page being typed into.
    CScBar* pBar = pScore->GetStaffAt(0)->GetBarAt(pSecond->GetFirstBarNo());
    ASSERT_NE(pBar, nullptr);
    pScore->SetCaretBar(pBar);
    ASSERT_EQ(pScore->GetCurrentPage(false), pSecond.data());
    auto* pText = new CScTextMsg(pSecond);
    pSecond->AddSubObject(pText);
    pScore->GetEdit()->OpenTextEdit(QRect(120, 140, 260, 60), pText, 100);
    ASSERT_NE(pScore->GetEdit()->GetActiveEditWidget(), nullptr);

    // A saved project is removed from without a question, and the flag found cleared afterwards
    // must come from the removal.
    VorlisWindow::SetSaved(true);
    // Each image is an entry of its own, so the score's second page is page 0 of entry 1.
    PageCloseButton(1, 0)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(pSecond.isNull());
    EXPECT_EQ(pScore->GetPageCount(), 1);
    EXPECT_EQ(pScore->GetEdit()->GetActiveEditWidget(), nullptr);
    EXPECT_FALSE(VorlisWindow::IsSaved());
    EXPECT_TRUE(boxTexts.isEmpty()) << boxTexts.join(QLatin1Char('|')).toStdString();
}

TEST_F(RemovingPagesTest, TheRemoveButtonsShowTheirCrossUnderTheWindowsStyle)
{
    ASSERT_TRUE(Window().AddScannedFile(scantest::DrawPage(m_folder.file(QStringLiteral("one.png")))));
    QApplication::processEvents();
    // The window's style pads its push buttons; a 16-pixel button must still have room for its X.
    for (QPushButton* pButton : {EntryDeleteButton(0), PageCloseButton(0, 0)}) {
        ASSERT_NE(pButton, nullptr);
        EXPECT_EQ(pButton->size(), QSize(16, 16));
        const QImage shot = pButton->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Pixels with a grey value above 150 are taken as the strokes of the cross; a label
        // squeezed out by padding would leave too few of them.
        int nLight = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x)
                nLight += qGray(shot.pixel(x, y)) > 150 ? 1 : 0;
        }
        // The picture is written only when the check fails, since the streamed message is not
        // evaluated otherwise.
        EXPECT_GE(nLight, 10) << kit::SaveTestImage(shot).toStdString();
    }
}
