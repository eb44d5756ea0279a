// Saving and reopening a scan project of 20 pages: the first 20 clean scanned pages of the corpus (drawn A4
// pages at 300 dpi with staff lines and note-like marks when the corpus is missing) and a score of four parts
// over 200 bars, written as a project archive and read back. The save runs on the GUI thread, and so does
// every auto-save, so it blocks the window.

#include "QuietLogging.h"
#include "recognition/run/COCRMusic.h"
#include "score/core/VRObjectClassTable.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadSize.h"
#include "settings/strings/StringTables.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Prepares a project in a temporary folder and times writing its archive and reading it back.
// Project gathers the page images, attaches the score from MakeScore and picks the archive path;
// both benchmarks build one before their timed loop. Scans are copied in from the corpus, and
// DrawPage fills every place where a scan is lacking or its copy fails. The class table and string
// tables are set up once in main, before any project exists.
constexpr int kPageCount = 20;
constexpr int kPageWidthPx = 2480;
constexpr int kPageHeightPx = 3508;

QString DrawPage(const QString& path, int nPage)
{
    QImage image(kPageWidthPx, kPageHeightPx, QImage::Format_Grayscale8);
    image.fill(255);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 4));
    painter.setBrush(Qt::black);
    // Seeding from the page number makes a page come out the same on every run while pages differ
    // from one another, which keeps the archive's content repeatable.
    unsigned seed = 77u + static_cast<unsigned>(nPage);
    for (int system = 0; system < 10; ++system) {
        // The tenth staff starts at 300 + 9 * 320 = 3180 and its last line lies at 3280, inside
        // the page height of 3508.
        const int top = 300 + system * 320;
        for (int line = 0; line < 5; ++line)
            painter.drawLine(200, top + line * 25, kPageWidthPx - 200, top + line * 25);
        for (int x = 300; x < kPageWidthPx - 250; x += 60) {
            seed = seed * 1103515245u + 12345u;
            // Bits above the low sixteen are used, and the remainder of 0 to 149 puts the mark
            // between 25 pixels above the top line and 124 below it.
            const int y = top - 25 + static_cast<int>((seed >> 16) % 150);
            painter.drawEllipse(QPoint(x, y), 14, 11);
            painter.drawLine(x + 13, y, x + 13, y - 80);
        }
    }
    // Painting has to be finished before the image is saved.
    painter.end();
    image.save(path);
    return path;
}

std::unique_ptr<CScScore> MakeScore()
{
    CScScore prepared;
    for (int i = 0; i < 4; ++i)
        prepared.GetPartList()->AddPart()->SetPartName(QStringLiteral("Part %1").arg(i + 1));
    CScScoreHeadSize size(nullptr);
    size.UpdatePageSize();
    auto score = std::make_unique<CScScore>();
    score->InitializeScore(prepared.GetPartList(), nullptr, &size, false, 200);
    return score;
}

// The folder is declared first and so destroyed last: the document is gone before the temporary
// directory and its files are removed.
struct Project
{
    QTemporaryDir folder;
    COCRMusic document;
    QString path;
    Project()
    {
        // An unset and an empty variable both lead to the default corpus. If the pages folder does
        // not exist, the listing is empty and all pages are drawn.
        const QByteArray corpus = qgetenv("CANTIVO_CORPUS");
        const QDir pages(
            QString::fromLocal8Bit(corpus.isEmpty() ? QByteArray(CANTIVO_DEFAULT_CORPUS) : corpus) +
            QStringLiteral("/pages"));
        QStringList scans;
        for (const QString& name : pages.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
            if (!name.contains(QStringLiteral("-rot")) && !name.contains(QStringLiteral("dpi")))
                scans << pages.filePath(name);
        }
        for (int i = 0; i < kPageCount; ++i) {
            const QString image = folder.filePath(QStringLiteral("page%1.png").arg(i));
            // The index test must come first, as it guards scans[i] when there are fewer than 20
            // scans.
            if (i >= scans.size() || !QFile::copy(scans[i], image))
                DrawPage(image, i);
            document.AddPage(CMString(image), CMString(QStringLiteral("book.pdf")));
        }
        // release() gives up the unique_ptr's hold on the score; the destructor below has the
        // document delete it.
        document.SetScore(MakeScore().release(), true);
        path = folder.filePath(QStringLiteral("book.ctvo"));
    }
    ~Project() { document.DeleteScore(); }
};

void BM_SaveScanProject_20Pages(benchmark::State& state)
{
    Project project;
    for (auto _ : state) {
        if (!project.document.SaveProjectArchive(CMString(project.path)))
            state.SkipWithError("the project could not be written");
    }
    // Decimal megabytes: a file of 25,000,000 bytes shows as 25.
    state.counters["archive_MB"] = QFileInfo(project.path).size() / 1e6;
}
BENCHMARK(BM_SaveScanProject_20Pages)->Unit(benchmark::kMillisecond);

void BM_OpenScanProject_20Pages(benchmark::State& state)
{
    Project project;
    // The archive is written once, outside the timing, and every round reads that same file.
    if (!project.document.SaveProjectArchive(CMString(project.path))) {
        state.SkipWithError("the project could not be written");
        return;
    }
    for (auto _ : state) {
        COCRMusic reopened;
        // The page count is compared only after a successful read, so an archive that opens with
        // pages missing also counts as an error.
        if (!reopened.ReadProjectArchive(CMString(project.path)) || reopened.GetPageCount() != kPageCount)
            state.SkipWithError("the project could not be read");
        // Deleting the score is left out of the time, but the reopened document's own destructor
        // runs after the clock resumes and is included.
        state.PauseTiming();
        reopened.DeleteScore();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenScanProject_20Pages)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    (void)benchlog::kQuiet;
    // Qt takes its own options out of the arguments first, and the benchmark library parses what
    // is left.
    QApplication app(argc, argv);
    VRObjectClassTable::InitTable();
    CreateStringTableRegistry();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
