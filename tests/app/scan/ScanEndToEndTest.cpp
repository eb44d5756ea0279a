#include "ScanFixture.h"

#include "dialogs/assistant/CDlgScanAssistant.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "kit/SourceTree.h"
#include "recognition/run/OcrRunProgress.h"
#include "score/parts/CScPart.h"
#include "score/selection/CScSelect.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPushButton>
#include <QThread>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>

#include <atomic>

using scantest::ScanTest;

namespace {

QString CorpusFolder()
{
    const QByteArray corpus = qgetenv("CANTIVO_CORPUS");
    return corpus.isEmpty() ? kit::SourcePath(QStringLiteral("../shared/corpus")) : QString::fromLocal8Bit(corpus);
}

// The staves of each system of a truth file, top to bottom.
QVector<int> TruthStavesPerSystem(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject truth = QJsonDocument::fromJson(file.readAll()).object();
    QVector<int> staves(truth.value(QStringLiteral("systems")).toInt());
    for (const QJsonValue& staff : truth.value(QStringLiteral("staves")).toArray()) {
        const int nSystem = staff.toObject().value(QStringLiteral("system")).toInt();
        if (nSystem >= 0 && nSystem < staves.size())
            ++staves[nSystem];
    }
    return staves;
}

} // namespace

TEST_F(ScanTest, ACleanCorpusPageAddedAsAFileIsRecognisedAndShownBesideItsScan)
{
    const QString name = QStringLiteral("Abbott__Jane_Bingham_Just_for_Today-1");
    const QString page = QDir(CorpusFolder()).filePath(QStringLiteral("pages/%1.png").arg(name));
    if (!QFileInfo::exists(page))
        GTEST_SKIP() << "no corpus (CANTIVO_CORPUS)";
    const QVector<int> truth = TruthStavesPerSystem(QDir(CorpusFolder()).filePath(QStringLiteral("truth/%1.json").arg(name)));
    ASSERT_FALSE(truth.isEmpty());
    ASSERT_TRUE(Window().IsRecognitionAvailable());

    chosenFiles = QStringList{page};
    Window().cmd_AddGraphics();
    ASSERT_TRUE(WaitForRunEnd());
    QApplication::processEvents();

    EXPECT_TRUE(boxTexts.isEmpty()) << boxTexts.join(QLatin1Char('|')).toStdString();
    CScScore* pScore = Window().GetFrameView()->GetCurrentScore();
    ASSERT_NE(pScore, nullptr);
    ASSERT_EQ(pScore->GetPageCount(), 1);
    CScPage* pPage = pScore->GetPage(0);
    ASSERT_EQ(pPage->GetSystemCount(), truth.size());
    for (int s = 0; s < truth.size(); ++s)
        EXPECT_EQ(pPage->GetSystemAt(s)->GetSystemStaffCount(), truth[s]) << "system " << s;
    EXPECT_EQ(EntryNames(), QStringList{name + QStringLiteral(".png")});
    EXPECT_TRUE(ListMatchesRecords());
    EXPECT_TRUE(Window().GetImageSourceView()->HasImage());
    EXPECT_EQ(Window().GetImageSourceView()->GetResolution(), 300);

    const QImage screenshot = Window().grab().toImage();
    EXPECT_EQ(screenshot.size(), QSize(1600, 1000));
    EXPECT_TRUE(screenshot.save(kit::OutputImagePath(QStringLiteral("main-window-scan.png"))));

    // With the panes one above the other, the pointer over the last staff brings the scan of that staff into
    // the source pane.
    Window().GetUI().splitter_scoreview->setOrientation(Qt::Vertical);
    Window().BalanceScoreSplitter();
    Window().RefreshScanPanes();
    QApplication::processEvents();
    CImageSourceView* pPane = Window().GetImageSourceView();
    pPane->Refresh();
    pPane->repaint();
    CScoreView* pView = Window().GetFrameView()->GetScoreView();
    CScSystem* pLast = pPage->GetSystemAt(pPage->GetSystemCount() - 1);
    CScSystemStaff* pStaff = pLast->GetSystemStaffAt(pLast->GetSystemStaffCount() - 1);
    ASSERT_GT(pStaff->GetBarCount(), 0);
    const CMRect barRect = pStaff->GetBarAt(pStaff->GetBarCount() / 2)->GetAbsoluteRect();
    const CMRect staffRect = pStaff->GetAbsoluteRect();
    const CMPoint pointer = pView->GetMDC()->LPtoDP(CMPoint(barRect.center().x(), staffRect.bottom() - 8));
    const int nBefore = pPane->GetViewportOrigin().y();
    QMouseEvent move(QEvent::MouseMove, QPointF(pointer), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pView, &move);
    EXPECT_EQ(pPane->GetSyncedStaff(), pStaff);
    EXPECT_LT(pPane->GetViewportOrigin().y(), nBefore);
    pPane->repaint();
    const QImage vertical = Window().grab().toImage();
    EXPECT_TRUE(vertical.save(kit::OutputImagePath(QStringLiteral("main-window-scan-vertical.png"))));

    // The staff above is hidden in that system, and the last staff moves up into its room; the pointer at the
    // same place of that staff still marks the same place of the scan.
    ASSERT_GE(pLast->GetSystemStaffCount(), 2);
    const CMPoint markedBefore = pPane->GetMarker() - pPane->GetViewportOrigin();
    const int nStaffTop = pStaff->GetAbsoluteRect().top();
    CScStaff* pAbove = pLast->GetSystemStaffAt(pLast->GetSystemStaffCount() - 2)->GetStaff();
    ASSERT_NE(pAbove, nullptr);
    const int nFirstBar = pStaff->GetBarAt(0)->GetBarNo();
    pScore->GetSelect()->SelectStaffRange(pAbove, pAbove->GetPart()->GetPartID(), nFirstBar,
                                          nFirstBar + pStaff->GetBarCount() - 1, 0);
    Window().GetFrameView()->HideStaff();
    QApplication::processEvents();
    ASSERT_LT(pStaff->GetAbsoluteRect().top(), nStaffTop) << "the staff below took the room";
    const CMRect movedBar = pStaff->GetBarAt(pStaff->GetBarCount() / 2)->GetAbsoluteRect();
    const CMPoint movedPointer =
        pView->GetMDC()->LPtoDP(CMPoint(movedBar.center().x(), pStaff->GetAbsoluteRect().bottom() - 8));
    QMouseEvent moved(QEvent::MouseMove, QPointF(movedPointer), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pView, &moved);
    const CMPoint markedAfter = pPane->GetMarker() - pPane->GetViewportOrigin();
    EXPECT_NEAR(markedAfter.y(), markedBefore.y(), 2);
    EXPECT_NEAR(markedAfter.x(), markedBefore.x(), 2);

    // Dragging in the pane pans the score view; the pane keeps following the score view's pointer, so the
    // same staff stays synchronised and the marker where the score view put it.
    const CMPoint markerBefore = pPane->GetMarker();
    QScrollBar* pScroll = pView->GetVertScrollBar();
    ASSERT_NE(pScroll, nullptr);
    ASSERT_LT(pScroll->value(), pScroll->maximum());
    const int nScrollBefore = pScroll->value();
    const QPoint from(pPane->width() / 2, pPane->height() / 2);
    QTest::mousePress(pPane, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent drag(QEvent::MouseMove, QPointF(from + QPoint(0, -1)), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(pPane, &drag);
    // The window shows the closed hand while the page is held, and the arrow again once it is let go.
    EXPECT_EQ(Window().cursor().shape(), Qt::ClosedHandCursor);
    QTest::mouseRelease(pPane, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, -1));
    EXPECT_EQ(Window().cursor().shape(), Qt::ArrowCursor);
    QApplication::processEvents();
    EXPECT_EQ(pScroll->value(), nScrollBefore + 1);
    EXPECT_EQ(pPane->GetSyncedStaff(), pStaff);
    EXPECT_EQ(pPane->GetMarker(), markerBefore);
}

// The song's page with its voice renamed "Nightingale", a name no instrument has. A run turns the instrument
// question off when it starts, so even a question turned on before asks nothing about it: the part keeps the
// name read and no instrument.
TEST_F(ScanTest, ARunAsksNothingAboutUnmatchedStaffNamesEvenWhenTheQuestionWasOnBefore)
{
    const QString source =
        QDir(CorpusFolder()).filePath(QStringLiteral("pages/Faltis__Evelyn_4_Heimkehr-1.png"));
    if (!QFileInfo::exists(source))
        GTEST_SKIP() << "no corpus (CANTIVO_CORPUS)";
    QImage image(source);
    ASSERT_FALSE(image.isNull());
    {
        // "Gesang" over "Voice" stands at columns 115 to 270, rows 465 to 565.
        QPainter painter(&image);
        painter.fillRect(QRect(60, 450, 240, 130), Qt::white);
        QFont font(QStringLiteral("Liberation Serif"));
        font.setPixelSize(46);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(20, 490, 250, 60), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("Nightingale"));
    }
    const QString page = m_folder.file(QStringLiteral("renamed.png"));
    ASSERT_TRUE(image.save(page));
    Window().SetInstrumentQuestion(true);
    chosenFiles = QStringList{page};
    Window().cmd_AddGraphics();
    ASSERT_TRUE(WaitForRunEnd());
    QApplication::processEvents();

    EXPECT_TRUE(boxTexts.isEmpty()) << boxTexts.join(QLatin1Char('|')).toStdString();
    CScScore* pScore = Window().GetFrameView()->GetCurrentScore();
    ASSERT_NE(pScore, nullptr);
    ASSERT_GT(pScore->GetPartList()->GetPartCount(), 0);
    CScPart* pVoice = pScore->GetPartList()->GetPartAt(0);
    EXPECT_EQ(QString(pVoice->GetScannedName()), QStringLiteral("Nightingale"))
        << "the page no longer has a staff name that matches no instrument";
    EXPECT_EQ(QString(pVoice->GetPartName()), QStringLiteral("Nightingale"));
    EXPECT_TRUE(QString(pVoice->GetInstrumentName()).isEmpty());
}

// The user stops a run while the engine reads its first page, by the progress window's "Stop here" button or
// by Escape: no page went into a score, whether the run started a new document or added the page to a
// recognised one. The assistant, which walks through what a run recognised, does not open; the page stays
// listed and unread.
TEST_F(ScanTest, AStopBeforeAnyPageIsRecognisedOpensNoAssistant)
{
    const QString source =
        QDir(CorpusFolder()).filePath(QStringLiteral("pages/Abbott__Jane_Bingham_Just_for_Today-1.png"));
    if (!QFileInfo::exists(source))
        GTEST_SKIP() << "no corpus (CANTIVO_CORPUS)";
    const QString added = m_folder.file(QStringLiteral("added.png"));
    ASSERT_TRUE(QFile::copy(source, added));
    Store(QStringLiteral("ShowScanAssistant"), true);
    for (const bool bAdded : {false, true}) {
        for (const bool bStopHere : {true, false}) {
            SCOPED_TRACE(bAdded ? "added to a recognised document" : "a new document");
            SCOPED_TRACE(bStopHere ? "Stop here" : "Escape");
            Window().ClearDocument();
            int nPagesBefore = 0;
            if (bAdded) {
                chosenFiles = QStringList{source};
                Window().cmd_AddGraphics();
                ASSERT_TRUE(WaitForRunEnd());
                QApplication::processEvents();
                ASSERT_NE(Window().GetScanProject().GetScore(), nullptr);
                nPagesBefore = Window().GetScanProject().GetScore()->GetPageCount();
                ASSERT_GT(nPagesBefore, 0);
                ASSERT_NE(Window().GetScanAssistant(), nullptr) << "a recognised page opens the assistant";
                boxAnswer = QMessageBox::Yes; // "Add to Document"
                ASSERT_FALSE(Window().AskAddToExistingDocument());
                boxAnswer = QMessageBox::NoButton;
            }
            boxTexts.clear();
            // The page's number is told on the run's thread as the engine starts on the page: the user's stop
            // goes to the window, and the engine goes on once the progress window has taken it.
            std::atomic<bool> bStopped{false};
            QMetaObject::Connection stop = QObject::connect(
                OcrRunProgress::Get(), &OcrRunProgress::pageNumberChanged, &Window(),
                [this, bStopHere, &bStopped] {
                    if (bStopped.exchange(true))
                        return;
                    QMetaObject::invokeMethod(
                        &Window(),
                        [this, bStopHere] {
                            CDlgOCRProgress* pProgress = Window().GetProgressDialog();
                            if (!pProgress)
                                return;
                            if (!bStopHere)
                                QTest::keyClick(pProgress, Qt::Key_Escape);
                            else if (auto* pButton =
                                         pProgress->findChild<QPushButton*>(QStringLiteral("pushButtonCancel")))
                                pButton->click();
                        },
                        Qt::QueuedConnection);
                    while (!(bStopHere ? g_bOcrStopAfterPage.load() : g_bOcrStopNow.load()))
                        QThread::yieldCurrentThread();
                },
                Qt::DirectConnection);
            // Gone with this pass, also when an assertion ends it.
            const std::unique_ptr<QMetaObject::Connection, void (*)(QMetaObject::Connection*)> disconnect(
                &stop, [](QMetaObject::Connection* pStop) { QObject::disconnect(*pStop); });
            if (bAdded) {
                Window().AddImageFiles({added});
            } else {
                chosenFiles = QStringList{source};
                Window().cmd_AddGraphics();
            }
            ASSERT_TRUE(WaitForRunEnd());
            QApplication::processEvents();

            CScScore* pScore = Window().GetScanProject().GetScore();
            EXPECT_EQ(pScore ? pScore->GetPageCount() : 0, nPagesBefore);
            EXPECT_EQ(Window().GetFilesList()->GetPieceCount(), nPagesBefore + 1);
            CDlgScanAssistant* pAssistant = Window().GetScanAssistant();
            EXPECT_TRUE(!pAssistant || !pAssistant->isVisible());
            VorlisWindow::SetSaved(true);
        }
    }
}
