// From the start of the program to the first recognised page on screen: the main window built as at start,
// one A4 page of the corpus at 300 dpi given as the command line's file, the run on its worker, and the
// recognised score taken into the editor frame.

#include "app/window/VorlisWindow.h"
#include "editor/CFrameView.h"
#include "score/root/CScScore.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString CorpusPage()
{
    const QByteArray corpus = qgetenv("CANTIVO_CORPUS");
    const QString folder = corpus.isEmpty() ? QStringLiteral(CANTIVO_DEFAULT_CORPUS) : QString::fromLocal8Bit(corpus);
    return QDir(folder).filePath(QStringLiteral("pages/Abbott__Jane_Bingham_Just_for_Today-1.png"));
}

void BM_StartToFirstShownPage_A4_300dpi(benchmark::State& state)
{
    const QString page = CorpusPage();
    if (!QFileInfo::exists(page)) {
        state.SkipWithError("no corpus page (CANTIVO_CORPUS)");
        return;
    }
    for (auto _ : state) {
        VorlisWindow window;
        if (!window.IsRecognitionAvailable()) {
            state.SkipWithError("the installed recognition model or classifier could not be read");
            break;
        }
        window.OpenCommandLine({QStringLiteral("cantivo"), page});
        while (window.IsRecognitionRunning())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
        CScScore* pScore = window.GetFrameView()->GetCurrentScore();
        if (!pScore || pScore->GetPageCount() == 0) {
            state.SkipWithError("the page was not recognised");
            break;
        }
        window.grab();
    }
}

} // namespace

BENCHMARK(BM_StartToFirstShownPage_A4_300dpi)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A settings store of its own: the user's settings are neither read nor written, and no question that a
    // person would answer comes up (the language dialog before a run, the scan assistant after it).
    QTemporaryDir settingsHome;
    qputenv("XDG_CONFIG_HOME", settingsHome.path().toLocal8Bit());
    QApplication app(argc, argv);
    {
        QSettings settings(QStringLiteral("MorvaneHaus"), QStringLiteral("Cantivo"));
        settings.setValue(QStringLiteral("ShowRecognitionLanguageDialog"), false);
        settings.setValue(QStringLiteral("ShowScanAssistant"), false);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
