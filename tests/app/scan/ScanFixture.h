#pragma once

#include "../window/WindowFixture.h"

#include "app/widgets/CFilesList.h"
#include "app/widgets/CFilesListItem.h"
#include "app/widgets/CImageSourceView.h"
#include "app/widgets/CInnerListWidget.h"
#include "dialogs/recognition/CDlgOCRProgress.h"
#include "dialogs/scan/ImageEditor.h"
#include "kit/FileDialogAnswer.h"
#include "kit/ModalDriver.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "platform/imaging/CxImage.h"
#include "recognition/builder/PageBuilder.h"
#include "recognition/engine/RecognizePage.h"
#include "recognition/run/COCRMusic.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/structure/CScPage.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSemaphore>
#include <QTest>

#include <atomic>
#include <functional>
#include <memory>

namespace scantest {

// A page image drawn in code: white paper with five dark staff lines, so it loads and reduces like a scan.
inline QString DrawPage(const QString& path, QSize size = QSize(620, 877))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 2));
    for (int k = 0; k < 5; ++k)
        painter.drawLine(size.width() / 10, 100 + 12 * k, size.width() * 9 / 10, 100 + 12 * k);
    painter.end();
    EXPECT_TRUE(image.save(path)) << path.toStdString();
    return path;
}

// A PDF of nPages A4 pages, each with a line of text.
inline QString WritePdf(const QString& path, int nPages)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int i = 0; i < nPages; ++i) {
        if (i > 0)
            writer.newPage();
        painter.drawText(100, 100, QStringLiteral("Page %1").arg(i + 1));
        painter.drawLine(50, 200, 500, 200);
    }
    painter.end();
    return path;
}

// What a recognised page has once the engine found it: a result of its own size.
inline RecognizePageResult RecognisedPage(const CxImage& image)
{
    auto* pData = new SEMMusicData{};
    pData->m_nPageCount = 1;
    pData->pPages = new SEMPage{};
    pData->pPages->nOrigWidth = image.GetWidth();
    pData->pPages->nOrigHeight = image.GetHeight();
    pData->pPages->nSpacing = 7 * 1024;
    RecognizePageResult result;
    result.status = RecognizeStatus::Ok;
    result.resultTree = OcrResultTree(pData, [](const SEMMusicData* p) {
        delete p->pPages;
        delete p;
    });
    return result;
}

// The main window on a private store, shown at 1600 x 1000 in the scan layout, with every modal window a
// person would answer answered: the page dialog and the language dialog accepted, message boxes answered
// with their default button and recorded, the file dialog given the files a test names. The progress
// dialog is left alone: it closes with its run.
class ScanTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        Store(QStringLiteral("ShowScanAssistant"), false);
        Build();
        Window().showNormal();
        Window().resize(1600, 1000);
        QApplication::processEvents();
        m_pDriver = std::make_unique<uitest::ModalDriver>([this](QWidget* pModal) { Answer(pModal); }, 180000);
    }

    void TearDown() override
    {
        WaitForRunEnd();
        m_pDriver.reset();
        windowtest::WindowTest::TearDown();
    }

    void Answer(QWidget* pModal)
    {
        if (qobject_cast<CDlgOCRProgress*>(pModal))
            return;
        if (auto* pBox = qobject_cast<QMessageBox*>(pModal)) {
            boxTexts << pBox->text();
            boxTitles << pBox->windowTitle();
            QAbstractButton* pButton = pBox->button(boxAnswer);
            if (!pButton)
                pButton = pBox->defaultButton();
            if (!pButton && !pBox->buttons().isEmpty())
                pButton = pBox->buttons().first();
            if (pButton)
                pButton->click();
            else
                pBox->close();
            return;
        }
        if (auto* pFileDialog = qobject_cast<QFileDialog*>(pModal)) {
            uitest::TypeFileNames(pFileDialog, chosenFiles);
            QMetaObject::invokeMethod(pFileDialog, "accept", Qt::QueuedConnection);
            return;
        }
        if (auto* pEditor = qobject_cast<ImageEditor*>(pModal)) {
            editorFiles = pEditor->GetEditedFiles().keys();
            pEditor->accept();
            return;
        }
        if (auto* pDialog = qobject_cast<QDialog*>(pModal))
            pDialog->accept();
        else
            pModal->close();
    }

    // Every page recognised at once, and built as a page of four bars in a one-staff score.
    void UseStubs()
    {
        COCRMusic& project = Window().GetScanProject();
        project.SetPageRecognizer([this](std::unique_ptr<CxImage> pImage, const RecognizePageRequest&) {
            const int nPage = nRecognised++;
            if (onRecognise)
                return onRecognise(nPage, *pImage);
            return RecognisedPage(*pImage);
        });
        project.SetPageBuilder([this](CScScore* pScore, const OcrPageBuildInput&, std::vector<int>* pWidths,
                                      std::vector<int>* pHeights) {
            const int nPage = nBuilt++;
            if (onBuild)
                onBuild(nPage);
            if (pScore->GetPartList()->GetPartCount() == 0)
                kit::BuildParts(pScore, {1}, 80);
            CScPage* pPage = kit::AppendPage(pScore);
            kit::AppendSystem(pPage, 4);
            pWidths->push_back(pPage->GetWidth());
            pHeights->push_back(pPage->GetHeight());
            return true;
        });
    }

    // Runs the event loop until the run has ended (at most three minutes, so a broken run fails the test).
    bool WaitForRunEnd()
    {
        return WaitUntil([this] { return !m_pWindow || !Window().IsRecognitionRunning(); }, 180000);
    }

    // Adds a second page to the listed document and holds its run inside the builder until `release` is
    // given; true once the worker is there.
    bool StartHeldRun(QSemaphore& release)
    {
        auto entered = std::make_shared<QSemaphore>();
        onBuild = [entered, &release](int) {
            entered->release();
            release.acquire();
        };
        Window().SetGroupsBeforeRun(1);
        g_nOcrStartPage = 1;
        Window().AddImageFiles({DrawPage(m_folder.file(QStringLiteral("second.png")))});
        return WaitUntil([&] { return entered->tryAcquire(); }, 60000);
    }

    static bool WaitUntil(const std::function<bool()>& done, int nLimitMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > nLimitMs)
                return false;
            QTest::qWait(5);
        }
        return true;
    }

    QStringList EntryNames()
    {
        QStringList names;
        for (int r = 0; r < Window().GetFilesList()->count(); ++r)
            names << Window().GetFilesList()->GetItemWidget(r)->GetText();
        return names;
    }

    // True when overall page n of the list is page record n, for every page.
    bool ListMatchesRecords()
    {
        CFilesList* pFiles = Window().GetFilesList();
        COCRMusic& project = Window().GetScanProject();
        if (pFiles->GetPieceCount() != project.GetPageCount())
            return false;
        for (int n = 0; n < project.GetPageCount(); ++n) {
            if (pFiles->GetPiecePath(n) != QString(project.GetPagePath(n)))
                return false;
        }
        return true;
    }

    kit::TempFolder m_folder;
    std::unique_ptr<uitest::ModalDriver> m_pDriver;
    QStringList boxTexts;
    QStringList boxTitles;
    // The button a message box is answered with where it has one; its default button otherwise.
    QMessageBox::StandardButton boxAnswer = QMessageBox::NoButton;
    QStringList chosenFiles;
    QStringList editorFiles;
    std::atomic<int> nRecognised{0};
    std::atomic<int> nBuilt{0};
    std::function<RecognizePageResult(int, const CxImage&)> onRecognise;
    std::function<void(int)> onBuild;
};

} // namespace scantest
