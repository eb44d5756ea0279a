#include "ScanFixture.h"

#include "app/widgets/CInnerListWidgetItem.h"
#include "app/widgets/CScrollAreaWithToolbar.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/services/ApplicationMode.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScBook.h"
#include "score/root/CScScore.h"
#include "score/services/ScEditorHost.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/staves/CScStaffNameList.h"
#include "score/staves/CScStaffNameMsg.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CMFontProperty.h"
#include "score/texts/CScTextMsg.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QWheelEvent>

using scantest::ScanTest;

namespace {

// The lists' drop handlers, as a drag's drop reaches them (an offscreen test cannot run a drag).
struct EntryDrop : CFilesList
{
    using CFilesList::dropEvent;
};
struct PageDrop : CInnerListWidget
{
    using CInnerListWidget::dropEvent;
};

void Drop(CFilesList* pList, QDropEvent* pEvent)
{
    (pList->*(&EntryDrop::dropEvent))(pEvent);
}

void Drop(CInnerListWidget* pList, QDropEvent* pEvent)
{
    (pList->*(&PageDrop::dropEvent))(pEvent);
}

class FilesListTest : public ScanTest
{
protected:
    // Entries A (two pages), B and C (one page each), as the add-files flow lists them.
    void ListThreeEntries()
    {
        a1 = scantest::DrawPage(m_folder.file(QStringLiteral("a1.png")));
        a2 = scantest::DrawPage(m_folder.file(QStringLiteral("a2.png")));
        b = scantest::DrawPage(m_folder.file(QStringLiteral("b.png")));
        c = scantest::DrawPage(m_folder.file(QStringLiteral("c.png")));
        ASSERT_TRUE(Window().AddFileGroup({a1, a2}, m_folder.file(QStringLiteral("A.pdf"))));
        ASSERT_TRUE(Window().AddScannedFile(b));
        ASSERT_TRUE(Window().AddScannedFile(c));
        QApplication::processEvents();
    }

    // The three entries listed beside a shown two-staff score of 200 bars, four pages or more, in a window of
    // 1200 x 800.
    void ShowPagesBesideAScoreOfFourPagesOrMore(std::unique_ptr<CScScore>* pScore)
    {
        ListThreeEntries();
        *pScore = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 200);
        ASSERT_GE((*pScore)->GetPageCount(), 4);
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(pScore->get(), false));
        Window().resize(1200, 800);
        Window().show();
        QApplication::processEvents();
    }

    CFilesList* Files() { return Window().GetFilesList(); }

    QStringList RecordPaths()
    {
        QStringList paths;
        for (int n = 0; n < Window().GetScanProject().GetPageCount(); ++n)
            paths << QString(Window().GetScanProject().GetPagePath(n));
        return paths;
    }

    QStringList ShownNumbers()
    {
        QStringList numbers;
        for (int r = 0; r < Files()->count(); ++r) {
            CInnerListWidget* pPages = Files()->GetItemWidget(r)->getInnerListWidget();
            for (int k = 0; k < pPages->count(); ++k)
                numbers << QString::number(
                    static_cast<CInnerListWidgetItem*>(pPages->itemWidget(pPages->item(k)))->GetNumber());
        }
        return numbers;
    }

    // Drops an entry drag onto the middle of a row's entry widget.
    void DropEntryOnRow(int nRow)
    {
        QMimeData mime;
        mime.setData(QLatin1String(CFilesList::kEntryMimeType), QByteArray());
        const QPoint at = Files()->GetItemWidget(nRow)->geometry().center();
        QDropEvent drop(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        Drop(Files(), &drop);
        EXPECT_TRUE(drop.isAccepted());
    }

    QString a1, a2, b, c;
};

} // namespace

TEST_F(FilesListTest, EntriesAndPagesAreNumberedOverTheWholeList)
{
    ListThreeEntries();
    EXPECT_EQ(EntryNames(), (QStringList{"A.pdf", "b.png", "c.png"}));
    EXPECT_EQ(Files()->GetPieceCount(), 4);
    EXPECT_EQ(ShownNumbers(), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(RecordPaths(), (QStringList{a1, a2, b, c}));
    EXPECT_EQ(Files()->item(0)->sizeHint().height(), 20 + 2 * 120);
    EXPECT_EQ(Files()->GetPiecePath(4), QString());
    EXPECT_EQ(Files()->GetPiecePath(-1), QString());
    // Selecting page 3 shows its image in the source pane; -1 and the page count select nothing.
    Files()->SelectPiece(2, false, true);
    EXPECT_EQ(Files()->GetPieceIndex(Files()->FindSelectedPageItem()), 2);
    EXPECT_TRUE(Window().GetImageSourceView()->HasImage());
    Files()->SelectPiece(4, false, true);
    Files()->SelectPiece(-1, false, true);
    EXPECT_EQ(Files()->GetPieceIndex(Files()->FindSelectedPageItem()), 2);
}

TEST_F(FilesListTest, DraggingTheFirstOfThreeEntriesOntoRowThreeGivesTwoOneThree)
{
    ListThreeEntries();
    g_nOcrStartPage = 4;
    Files()->BeginEntryDrag(0);
    DropEntryOnRow(2);
    Files()->EndEntryDrag(Qt::MoveAction);
    QApplication::processEvents();
    EXPECT_EQ(EntryNames(), (QStringList{"b.png", "A.pdf", "c.png"}));
    EXPECT_EQ(RecordPaths(), (QStringList{b, a1, a2, c}));
    EXPECT_TRUE(ListMatchesRecords());
    EXPECT_EQ(ShownNumbers(), (QStringList{"1", "2", "3", "4"}));
    // A move keeps every page's recognition.
    EXPECT_EQ(g_nOcrStartPage.load(), 4);

    // A drop below the last entry counts as one on it: the entry lands before it.
    Files()->BeginEntryDrag(0);
    QMimeData mime;
    mime.setData(QLatin1String(CFilesList::kEntryMimeType), QByteArray());
    QDropEvent below(QPoint(10, Files()->viewport()->height() - 2), Qt::MoveAction, &mime, Qt::LeftButton,
                     Qt::NoModifier);
    Drop(Files(), &below);
    Files()->EndEntryDrag(Qt::MoveAction);
    EXPECT_EQ(EntryNames(), (QStringList{"A.pdf", "b.png", "c.png"}));
    EXPECT_TRUE(ListMatchesRecords());
}

TEST_F(FilesListTest, DraggingTheFirstPageToRowTwoLeavesItAtRowOneSelected)
{
    QStringList pages;
    for (int k = 0; k < 4; ++k)
        pages << scantest::DrawPage(m_folder.file(QStringLiteral("p%1.png").arg(k)));
    ASSERT_TRUE(Window().AddScannedFile(b = scantest::DrawPage(m_folder.file(QStringLiteral("b.png")))));
    ASSERT_TRUE(Window().AddFileGroup(pages, m_folder.file(QStringLiteral("P.pdf"))));
    QApplication::processEvents();
    CInnerListWidget* pPages = Files()->GetItemWidget(1)->getInnerListWidget();
    pPages->BeginPageDrag(0);
    QMimeData mime;
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    stream << qint32(300) << pages[0];
    mime.setData(QLatin1String(CInnerListWidget::kPageMimeType), payload);
    QDropEvent drop(QPoint(20, 300), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    Drop(pPages, &drop);
    pPages->EndPageDrag(Qt::MoveAction);
    QApplication::processEvents();
    EXPECT_EQ(pPages->item(1)->data(Qt::UserRole).toString(), pages[0]);
    EXPECT_EQ(pPages->GetSelectedRow(), 1);
    EXPECT_EQ(RecordPaths(), (QStringList{b, pages[1], pages[0], pages[2], pages[3]}));
    EXPECT_TRUE(ListMatchesRecords());

    // A page dropped into another entry's list changes nothing.
    CInnerListWidget* pOther = Files()->GetItemWidget(0)->getInnerListWidget();
    QDropEvent foreign(QPoint(20, 10), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    Drop(pOther, &foreign);
    EXPECT_FALSE(foreign.isAccepted());
    EXPECT_EQ(pOther->count(), 1);
}

// The order of the pages is saved with the project: a move leaves something to save, a drop in place does
// not.
TEST_F(FilesListTest, MovingAnEntryOrAPageMarksTheProjectChanged)
{
    ListThreeEntries();
    CInnerListWidget* pPages = Files()->GetItemWidget(0)->getInnerListWidget();
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    stream << qint32(300) << a2;
    QMimeData pageMime;
    pageMime.setData(QLatin1String(CInnerListWidget::kPageMimeType), payload);
    struct Case
    {
        const char* pszName;
        std::function<void()> move;
        bool bChanged;
    };
    const Case cases[] = {
        {"entry onto row three",
         [&] {
             Files()->BeginEntryDrag(0);
             DropEntryOnRow(2);
             Files()->EndEntryDrag(Qt::MoveAction);
         },
         true},
        {"page onto its own row",
         [&] {
             pPages = Files()->GetItemWidget(1)->getInnerListWidget();
             pPages->BeginPageDrag(1);
             QDropEvent drop(QPoint(20, 130), Qt::MoveAction, &pageMime, Qt::LeftButton, Qt::NoModifier);
             Drop(pPages, &drop);
             pPages->EndPageDrag(Qt::MoveAction);
         },
         false},
        {"second page before the first",
         [&] {
             pPages->BeginPageDrag(1);
             QDropEvent drop(QPoint(20, 10), Qt::MoveAction, &pageMime, Qt::LeftButton, Qt::NoModifier);
             Drop(pPages, &drop);
             pPages->EndPageDrag(Qt::MoveAction);
         },
         true},
    };
    for (const Case& c : cases) {
        VorlisWindow::SetSaved(true);
        const QStringList before = RecordPaths();
        c.move();
        QApplication::processEvents();
        EXPECT_EQ(RecordPaths() != before, c.bChanged) << c.pszName;
        EXPECT_EQ(VorlisWindow::IsSaved(), !c.bChanged) << c.pszName;
        EXPECT_TRUE(ListMatchesRecords()) << c.pszName;
    }
}

TEST_F(FilesListTest, RemovingAnEntryLowersTheRecognisedCountByItsRecognisedPages)
{
    ListThreeEntries();
    // Each removal asks whether to save first; these go on without saving.
    boxAnswer = QMessageBox::No;
    // A (two pages) and b are recognised, c is not.
    g_nOcrStartPage = 3;
    QPointer<CFilesListItem> pEntry = Files()->GetItemWidget(0);
    QPushButton* pDelete = nullptr;
    for (QPushButton* pButton : pEntry->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (pButton->text() == QLatin1String("X"))
            pDelete = pButton;
    }
    ASSERT_NE(pDelete, nullptr);
    pDelete->click();
    // The entry whose button was pressed goes once the click is handled.
    EXPECT_FALSE(pEntry.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pEntry.isNull());
    EXPECT_EQ(g_nOcrStartPage.load(), 1);
    EXPECT_EQ(EntryNames(), (QStringList{"b.png", "c.png"}));
    EXPECT_EQ(RecordPaths(), (QStringList{b, c}));
    EXPECT_EQ(ShownNumbers(), (QStringList{"1", "2"}));
}

TEST_F(FilesListTest, ClosingTheOnlyPageOfTheLastEntryEmptiesTheDocument)
{
    ListThreeEntries();
    // Each removal asks whether to save first; these go on without saving.
    boxAnswer = QMessageBox::No;
    g_nOcrStartPage = 4;
    // The second page of A goes: the later pages move up, and every index finds its page.
    CInnerListWidget* pPages = Files()->GetItemWidget(0)->getInnerListWidget();
    auto* pRow = static_cast<CInnerListWidgetItem*>(pPages->itemWidget(pPages->item(1)));
    pRow->findChild<QPushButton*>()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ShownNumbers(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(RecordPaths(), (QStringList{a1, b, c}));
    EXPECT_TRUE(ListMatchesRecords());
    EXPECT_EQ(g_nOcrStartPage.load(), 3);

    while (Files()->count() > 0) {
        CInnerListWidget* pList = Files()->GetItemWidget(Files()->count() - 1)->getInnerListWidget();
        static_cast<CInnerListWidgetItem*>(pList->itemWidget(pList->item(0)))->findChild<QPushButton*>()->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(Files()->count(), 0);
    EXPECT_EQ(Window().GetScanProject().GetPageCount(), 0);
    EXPECT_EQ(g_nOcrStartPage.load(), 0);
}

TEST_F(FilesListTest, AltAndTheWheelStepThroughThePages)
{
    ListThreeEntries();
    Files()->SelectPiece(1, false, true);
    auto wheel = [this](QPoint delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), delta, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        return QApplication::sendEvent(Files()->GetItemWidget(0), &event);
    };
    struct Case
    {
        QPoint delta;
        int nExpected;
    } steps[] = {{{120, 0}, 0}, {{120, 0}, 0}, {{0, -120}, 1}, {{0, 120}, 2}, {{0, 0}, 2}};
    for (const Case& step : steps) {
        wheel(step.delta, Qt::AltModifier);
        EXPECT_EQ(Files()->GetPieceIndex(Files()->FindSelectedPageItem()), step.nExpected)
            << step.delta.x() << "," << step.delta.y();
    }
    // Without Alt the list scrolls as any list does.
    wheel(QPoint(120, 0), Qt::NoModifier);
    EXPECT_EQ(Files()->GetPieceIndex(Files()->FindSelectedPageItem()), 2);
}

// Alt and the wheel over the score turn the page only past the end of the score's scroll, and only in the
// scan layout; elsewhere the score scrolls as under a plain wheel.
TEST_F(FilesListTest, AltAndTheWheelOverTheScoreTurnThePageOnlyPastTheEndOfItsScroll)
{
    ListThreeEntries();
    std::unique_ptr<CScScore> pScore = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 60);
    ASSERT_TRUE(Window().GetFrameView()->AttachDocument(pScore.get(), false));
    Window().resize(1200, 800);
    Window().show();
    QApplication::processEvents();
    CScoreView* pView = Window().GetFrameView()->GetScoreView();
    QScrollBar* pBar = Window().GetFrameView()->GetVerticalScrollBar();
    ASSERT_NE(pView, nullptr);
    ASSERT_NE(pBar, nullptr);
    ASSERT_TRUE(pBar->isVisible());
    ASSERT_GT(pBar->maximum(), 200);
    struct Case
    {
        const char* name;
        int mode;
        int scroll; // -1 the bar's minimum, 1 its maximum, 0 its middle
        int delta;
        int pageAfter; // from page 1
        bool scrolled;
    } cases[] = {
        {"down at the bottom", ApplicationMode::kScan, 1, -120, 2, false},
        {"up at the top", ApplicationMode::kScan, -1, 120, 0, false},
        {"down in the middle", ApplicationMode::kScan, 0, -120, 1, true},
        {"down at the bottom of the notation layout", ApplicationMode::kNotation, 1, -120, 1, false},
        {"up at the top of the notation layout", ApplicationMode::kNotation, 0, 120, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ApplicationMode::Set(c.mode);
        Files()->SelectPiece(1, false, true);
        const int value = c.scroll < 0 ? pBar->minimum() : c.scroll > 0 ? pBar->maximum() : pBar->maximum() / 2;
        pBar->setValue(value);
        QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, c.delta), Qt::NoButton,
                          Qt::AltModifier, Qt::NoScrollPhase, false);
        EXPECT_TRUE(QApplication::sendEvent(pView, &event));
        EXPECT_EQ(Files()->GetPieceIndex(Files()->FindSelectedPageItem()), c.pageAfter);
        if (c.scrolled) {
            EXPECT_NE(pBar->value(), value);
        }
    }
    ApplicationMode::Set(ApplicationMode::kScan);
    Window().GetFrameView()->DeleteDocument();
}

// A click on a page row brings its score page into view in every page view mode, also where the pages lie
// side by side or one under another and the place the view kept showed another page.
TEST_F(FilesListTest, ClickingAPageRowBringsItsScorePageIntoView)
{
    std::unique_ptr<CScScore> pScore;
    ShowPagesBesideAScoreOfFourPagesOrMore(&pScore);
    if (HasFatalFailure())
        return;
    CScoreView* pView = Window().GetFrameView()->GetScoreView();
    CInnerListWidget* pFirstPages = Files()->GetItemWidget(0)->getInnerListWidget();
    CInnerListWidget* pLastPages = Files()->GetItemWidget(2)->getInnerListWidget();
    auto shows = [pView](int nPage) {
        return pView->GetFirstVisiblePageIndex() <= nPage && pView->GetLastVisiblePageIndex() >= nPage;
    };
    // Mode 4 fits all four pages into the view at once: nothing to bring into view there.
    for (int nMode = 0; nMode <= 3; ++nMode) {
        SCOPED_TRACE(nMode);
        pView->SetPageViewMode(nMode, true);
        pView->ShowPage(3, false);
        QApplication::processEvents();
        ASSERT_FALSE(shows(0));
        pFirstPages->itemClicked(pFirstPages->item(0));
        QApplication::processEvents();
        EXPECT_TRUE(shows(0));
        EXPECT_EQ(pScore->GetCurrentPage(false), pScore->GetPage(0));
        pLastPages->itemClicked(pLastPages->item(0));
        QApplication::processEvents();
        EXPECT_TRUE(shows(3));
        // The caret went with the page: to the first bar of its first system.
        EXPECT_EQ(pScore->GetCurrentPage(false), pScore->GetPage(3));
        CScSystemStaff* pFirstLine = pScore->GetPage(3)->GetSystemAt(0)->GetFirstVisibleSystemStaff();
        EXPECT_EQ(pScore->GetCurrentBar(true), pFirstLine->GetFirstBar());
        // Picked again, the page keeps the caret where it was put on it.
        CScBar* pSecond = pFirstLine->GetFirstBar()->GetNextBar();
        ASSERT_NE(pSecond, nullptr);
        pScore->SetCaretBarAndTime(pSecond, 0);
        pLastPages->itemClicked(pLastPages->item(0));
        QApplication::processEvents();
        EXPECT_EQ(pScore->GetCurrentBar(true), pSecond);
    }
    Window().GetFrameView()->DeleteDocument();
}

// Where the pages lie in a row or a column, a click on a page row whose score page shows only an edge at the
// view's side brings that page into view as far as the view holds it, also when that page is picked already.
TEST_F(FilesListTest, ClickingAPageRowWhosePageOnlyPeeksInBringsItWhollyIntoView)
{
    std::unique_ptr<CScScore> pScore;
    ShowPagesBesideAScoreOfFourPagesOrMore(&pScore);
    if (HasFatalFailure())
        return;
    CScoreView* pView = Window().GetFrameView()->GetScoreView();
    CInnerListWidget* pLastPages = Files()->GetItemWidget(2)->getInnerListWidget();
    const auto shown = [pView] { return pView->visibleRegion().boundingRect(); };
    for (const bool bRow : {true, false}) {
        SCOPED_TRACE(bRow ? "row" : "column");
        pView->SetPageViewMode(bRow ? 3 : 4, true);
        pView->ShowPage(2, false);
        QApplication::processEvents();
        // Scrolled so that the last page's near edge lies 40 pixels inside the view.
        const QRect last = pView->GetPageDeviceRect(pScore->GetPage(3));
        const QRect before = shown();
        if (bRow)
            pView->GetHorzScrollBar()->setValue(last.left() + 40 - before.width() -
                                                (before.left() - pView->GetHorzScrollBar()->value()));
        else
            pView->GetVertScrollBar()->setValue(last.top() + 40 - before.height() -
                                                (before.top() - pView->GetVertScrollBar()->value()));
        QApplication::processEvents();
        const QRect peek = last.intersected(shown());
        ASSERT_GT(peek.width() * peek.height(), 0);
        ASSERT_LE(bRow ? peek.width() : peek.height(), 45);
        pLastPages->itemClicked(pLastPages->item(0));
        QApplication::processEvents();
        // Within the pixel or two that a scroll bar coming up takes from the view.
        const QRect page = pView->GetPageDeviceRect(pScore->GetPage(3));
        const QRect seen = page.intersected(shown());
        EXPECT_GE(seen.width(), qMin(page.width(), shown().width()) - 3);
        EXPECT_GE(seen.height(), qMin(page.height(), shown().height()) - 3);
        // The page already picked, scrolled back to its edge, comes into view again at the next click.
        if (bRow)
            pView->GetHorzScrollBar()->setValue(pView->GetHorzScrollBar()->value() - (seen.width() - 40));
        else
            pView->GetVertScrollBar()->setValue(pView->GetVertScrollBar()->value() - (seen.height() - 40));
        QApplication::processEvents();
        const QRect edge = page.intersected(shown());
        ASSERT_LE(bRow ? edge.width() : edge.height(), 45);
        pLastPages->itemClicked(pLastPages->item(0));
        QApplication::processEvents();
        const QRect again = page.intersected(shown());
        EXPECT_GE(again.width(), qMin(page.width(), shown().width()) - 3);
        EXPECT_GE(again.height(), qMin(page.height(), shown().height()) - 3);
    }
    Window().GetFrameView()->DeleteDocument();
}


TEST_F(FilesListTest, ATurnedPageTakesItsNewPath)
{
    ListThreeEntries();
    const QString turned = scantest::DrawPage(m_folder.file(QStringLiteral("b(R).png")), QSize(877, 620));
    EXPECT_TRUE(Files()->ChangeFilePath(b, turned));
    EXPECT_EQ(Files()->GetPiecePath(2), turned);
    EXPECT_FALSE(Files()->ChangeFilePath(b, turned));
}

TEST_F(FilesListTest, TheSeparatorBarsLieOverThePanesOnlyWhenTheyAreOneAboveTheOther)
{
    ListThreeEntries();
    std::unique_ptr<CScScore> pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 4);
    ASSERT_TRUE(Window().GetFrameView()->AttachDocument(pScore.get(), false));
    Window().GetUI().splitter_scoreview->setOrientation(Qt::Horizontal);
    Window().PlaceOverlayBars(true);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Window().GetSeparatorBar(i)->geometry(), QRect(0, 0, 0, 0)) << i;

    Window().GetUI().splitter_scoreview->setOrientation(Qt::Vertical);
    Window().BalanceScoreSplitter();
    QApplication::processEvents();
    Window().PlaceOverlayBars(false);
    // No palette shown: the lower bars sit 20 pixels further down.
    const int h = Window().GetImageSourceView()->height();
    const int w = Window().GetUI().scrollArea->width() - 4;
    EXPECT_EQ(Window().GetSeparatorBar(0)->geometry(), QRect(2, 2, w, 30));
    EXPECT_EQ(Window().GetSeparatorBar(1)->geometry(), QRect(2, h + 20 - 32, w, 30));
    EXPECT_EQ(Window().GetSeparatorBar(2)->geometry(), QRect(1, 0, w + 3, 30));
    EXPECT_EQ(Window().GetSeparatorBar(3)->geometry(), QRect(1, h + 20 - 30, w + 3, 30));
    Window().GetFrameView()->DeleteDocument();
}

TEST_F(FilesListTest, TheScanPanesFollowTheApplicationModeAndTheNotationLayoutLeavesTheArrowButtons)
{
    auto& ui = Window().GetUI();
    CScrollAreaWithToolbar* pArea = ui.scrollArea;
    struct Case
    {
        const char* name;
        bool bShow;
        int nMode;
        Qt::Orientation splitter;
        bool bArrowsBefore;
        bool bPanesBefore;
        bool bPanes;
        bool bToolbar;
        Qt::ScrollBarPolicy policy;
        bool bScoreAction;
        bool bArrowsAfter;
    } cases[] = {
        {"scan, one above the other", true, ApplicationMode::kScan, Qt::Vertical, false, false, true, false,
         Qt::ScrollBarAsNeeded, true, true},
        {"scan, side by side", true, ApplicationMode::kScan, Qt::Horizontal, true, false, true, false,
         Qt::ScrollBarAsNeeded, true, false},
        {"notation, arrows shown", true, ApplicationMode::kNotation, Qt::Vertical, true, true, true, true,
         Qt::ScrollBarAlwaysOn, false, true},
        {"notation, arrows hidden", true, ApplicationMode::kNotation, Qt::Vertical, false, false, false, true,
         Qt::ScrollBarAlwaysOn, false, false},
        {"no layout yet", true, ApplicationMode::kNone, Qt::Horizontal, true, true, true, true,
         Qt::ScrollBarAlwaysOn, true, true},
        {"hidden", false, ApplicationMode::kScan, Qt::Vertical, true, true, false, false,
         Qt::ScrollBarAsNeeded, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ApplicationMode::Set(c.nMode);
        // Each case starts from the opposite of what it should end with, so that whatever the call leaves
        // alone shows; the other layouts leave the scan panes as they are.
        Window().ShowScanPane(c.bPanesBefore);
        pArea->showToolbar(!c.bToolbar);
        pArea->showScrollBars(!c.bShow);
        pArea->setHorizontalScrollBarPolicy(c.policy == Qt::ScrollBarAsNeeded ? Qt::ScrollBarAlwaysOn
                                                                              : Qt::ScrollBarAsNeeded);
        ui.actionScore->setEnabled(!c.bScoreAction);
        ui.splitter_scoreview->setOrientation(c.splitter);
        ui.pushButton_MoveUp->setVisible(c.bArrowsBefore);
        ui.pushButton_MoveDown->setVisible(c.bArrowsBefore);
        Window().UpdateScanPanes(c.bShow);
        for (QWidget* pPane : {static_cast<QWidget*>(ui.listWidget), static_cast<QWidget*>(ui.widget_source),
                               static_cast<QWidget*>(ui.labelOriginal), static_cast<QWidget*>(ui.labelScan)})
            EXPECT_EQ(!pPane->isHidden(), c.bPanes) << pPane->objectName().toStdString();
        EXPECT_EQ(!pArea->GetToolbar()->isHidden(), c.bToolbar);
        EXPECT_EQ(!pArea->horizontalScrollBar()->isHidden(), c.bShow);
        if (c.bShow) {
            EXPECT_EQ(pArea->horizontalScrollBarPolicy(), c.policy);
        }
        EXPECT_EQ(ui.actionScore->isEnabled(), c.bScoreAction);
        EXPECT_EQ(!ui.pushButton_MoveUp->isHidden(), c.bArrowsAfter);
        EXPECT_EQ(!ui.pushButton_MoveDown->isHidden(), c.bArrowsAfter);
    }
    ApplicationMode::Set(ApplicationMode::kScan);
}

TEST_F(FilesListTest, APageWithoutImageEmptiesTheSourcePaneAndLeavesTheScoreWhereItWas)
{
    ListThreeEntries();
    std::unique_ptr<CScScore> pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 120);
    ASSERT_GE(pScore->GetPageCount(), 2);
    ASSERT_TRUE(Window().GetFrameView()->AttachDocument(pScore.get(), false));
    QApplication::processEvents();
    Window().ShowSourcePage(0, b, 300, false, true);
    ASSERT_TRUE(Window().GetImageSourceView()->HasImage());
    CScoreView* pView = Window().GetFrameView()->GetScoreView();
    const int nFirstShown = pView->GetFirstVisiblePageIndex();
    CScPage* pCurrent = pScore->GetCurrentPage(false);
    Window().ShowSourcePage(1, QString(), 300, true, true);
    EXPECT_FALSE(Window().GetImageSourceView()->HasImage());
    EXPECT_EQ(pView->GetFirstVisiblePageIndex(), nFirstShown);
    EXPECT_EQ(pScore->GetCurrentPage(false), pCurrent);
    Window().GetFrameView()->DeleteDocument();
}

TEST_F(FilesListTest, ReplacingTheScoreMakesItTheBooksFirstAndTheShownOne)
{
    CScBook book;
    auto* pOld = kit::MakeNewScore({QStringLiteral("Flute")}, 4).release();
    auto* pNew = kit::MakeNewScore({QStringLiteral("Oboe")}, 4).release();
    book.AddScore(pOld);
    ASSERT_TRUE(Window().GetFrameView()->AttachDocument(pOld, false));
    ScEditorHost::Get()->ReplaceScore(&book, pNew);
    EXPECT_EQ(Window().GetFrameView()->GetCurrentScore(), pNew);
    ASSERT_EQ(book.GetScoreCount(), 2);
    EXPECT_EQ(book.GetScoreAt(0), pNew);
    EXPECT_EQ(book.GetScoreAt(1), pOld);
    // Back again (an undo): the old score is first once more and nothing is lost.
    ScEditorHost::Get()->ReplaceScore(&book, pOld);
    EXPECT_EQ(Window().GetFrameView()->GetCurrentScore(), pOld);
    EXPECT_EQ(book.GetScoreAt(0), pOld);
    EXPECT_EQ(book.GetScoreCount(), 2);
    Window().GetFrameView()->DeleteDocument();
}

// The score that comes in (the system editor's result, an undo of it) numbers its bars as its view settings
// say and drops texts left empty, as an opened score does.
TEST_F(FilesListTest, AReplacingScoreNumbersItsBarsAndDropsItsEmptyTexts)
{
    CScBook book;
    auto* pOld = kit::MakeNewScore({QStringLiteral("Flute")}, 4).release();
    auto* pNew = kit::MakeNewScore({QStringLiteral("Oboe")}, 4).release();
    book.AddScore(pOld);
    ASSERT_TRUE(Window().GetFrameView()->AttachDocument(pOld, false));
    pNew->GetHeadView()->SetViewFlag0(true);
    pNew->GetHeadView()->SetViewValue(1);
    CScGuideBar* pColumn = pNew->GetPartList()->GetGuideStaff()->GetGuideBarAt(2);
    ASSERT_EQ(pColumn->FindSubObject(ScKind::kBarNumber), nullptr);
    CScPage* pPage = pNew->GetPage(0);
    ASSERT_NE(pPage, nullptr);
    auto* pEmpty = new CScTextMsg(pPage);
    pPage->AddSubObject(pEmpty);
    ScEditorHost::Get()->ReplaceScore(&book, pNew);
    ASSERT_EQ(Window().GetFrameView()->GetCurrentScore(), pNew);
    EXPECT_NE(pColumn->FindSubObject(ScKind::kBarNumber), nullptr);
    EXPECT_TRUE(pEmpty->IsDeleted());
    Window().GetFrameView()->DeleteDocument();
}

// The system editor hands back a score whose staves it regrouped: a staff may come without a name object, with
// an emptied second name, and the head fonts may name no family. The window puts these right as an open does.
TEST_F(FilesListTest, AReplacingScoreGetsItsHeadFontsAndStaffNamesChecked)
{
    CScBook book;
    auto* pOld = kit::MakeNewScore({QStringLiteral("Flute")}, 4).release();
    auto* pNew = kit::MakeNewScore({QStringLiteral("Oboe"), QStringLiteral("Horn")}, 4).release();
    book.AddScore(pOld);
    ASSERT_TRUE(Window().GetFrameView()->AttachDocument(pOld, false));
    CScStaff* pNamed = pNew->GetStaffAt(0);
    ASSERT_NE(pNamed, nullptr);
    const CMString empty;
    CMString abbreviation;
    if (pNamed->GetStaffNameCount() == 0)
        pNamed->AddStaffName(CMString(QStringLiteral("Oboe")), empty, empty, empty, 2, 0, abbreviation, 0);
    pNamed->AddStaffName(empty, empty, empty, empty, 2, 0, abbreviation, 0);
    ASSERT_EQ(pNamed->GetStaffNameCount(), 2);
    CScStaff* pBare = pNew->GetStaffAt(1);
    ASSERT_NE(pBare, nullptr);
    pBare->RemoveExtraStaffNames();
    while (pBare->GetStaffNameCount() > 0)
        pBare->GetStaffNameList()->RemoveSubObject(pBare->GetStaffNameAt(0), true);
    pNew->GetHeadView()->SetShowStaffName(3);
    CMFontProperty* pTitleFont = pNew->GetHeadFont()->GetGlobalTitleFontProperties();
    pTitleFont->SetFontName(CMString());
    pTitleFont->SetFontSize(0);

    ScEditorHost::Get()->ReplaceScore(&book, pNew);
    ASSERT_EQ(Window().GetFrameView()->GetCurrentScore(), pNew);
    EXPECT_EQ(pNamed->GetStaffNameCount(), 1);
    EXPECT_EQ(pBare->GetStaffNameCount(), 1);
    EXPECT_EQ(pNew->GetHeadView()->GetShowStaffName(), 1);
    EXPECT_FALSE(QString(pTitleFont->GetFontName()).isEmpty());
    EXPECT_GT(pTitleFont->GetFontSize(), 0);
    Window().GetFrameView()->DeleteDocument();
}
