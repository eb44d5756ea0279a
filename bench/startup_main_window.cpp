// Start-up to the shown main window, offscreen. The whole program: a process of its own with private folders,
// from its launch until its start log says the main window is shown (the start log, the single-instance
// check, the local server and its segment, the window with everything it reads, the splash). And, in one
// process, the window's part alone: built, wired for start-up and exposed.

#include "app/startup/InstanceChannel.h"
#include "app/window/VorlisWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSharedMemory>
#include <QTemporaryDir>
#include <QThread>
#include <QWindow>
#include <benchmark/benchmark.h>

namespace {

QString ProgramPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/cantivo"));
}

bool LogSaysShown(const QString& logPath)
{
    QFile log(logPath);
    return log.open(QIODevice::ReadOnly) && log.readAll().contains("main window shown");
}

// A killed program leaves its segment without any process attached; attaching and detaching from its private
// temporary folder removes it.
void RemoveLeftSegment(const QString& tempFolder)
{
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", tempFolder.toLocal8Bit());
    QSharedMemory segment(InstanceSegmentKey());
    if (segment.attach())
        segment.detach();
    qputenv("TMPDIR", oldTemp);
}

void BM_StartUp_ProgramToShownWindow(benchmark::State& state)
{
    if (!QFile::exists(ProgramPath())) {
        state.SkipWithError("the program is not built beside the benchmarks (bin/cantivo)");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir root;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* pszName :
             {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "TMPDIR"}) {
            const QString folder = root.path() + QLatin1Char('/') + QLatin1String(pszName);
            QDir().mkpath(folder);
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            environment.insert(QLatin1String(pszName), folder);
        }
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const QString logPath =
            root.path() + QStringLiteral("/XDG_DATA_HOME/MorvaneHaus/Cantivo/log/start_log.txt");
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        state.ResumeTiming();

        program.start(ProgramPath(), QStringList());
        if (!program.waitForStarted(10000)) {
            state.SkipWithError("the program did not start");
            break;
        }
        while (!LogSaysShown(logPath) && program.state() == QProcess::Running)
            QThread::usleep(500);

        state.PauseTiming();
        const bool bShown = LogSaysShown(logPath);
        program.kill();
        program.waitForFinished(10000);
        RemoveLeftSegment(environment.value(QStringLiteral("TMPDIR")));
        state.ResumeTiming();
        if (!bShown) {
            state.SkipWithError("the program ended before its window was shown");
            break;
        }
    }
}

// The first window of a process also starts what lives for the whole run; it runs before the one below.
void BM_StartUp_FirstWindowOfTheProcess(benchmark::State& state)
{
    for (auto _ : state) {
        VorlisWindow window;
        window.InitStartUp();
        benchmark::DoNotOptimize(window.windowHandle());
    }
}

void BM_StartUp_WindowBuiltAndExposed(benchmark::State& state)
{
    for (auto _ : state) {
        VorlisWindow window;
        window.InitStartUp();
        window.showMaximized();
        while (!window.windowHandle() || !window.windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        benchmark::DoNotOptimize(window.windowHandle());
    }
}

} // namespace

BENCHMARK(BM_StartUp_ProgramToShownWindow)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartUp_FirstWindowOfTheProcess)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUp_WindowBuiltAndExposed)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Folders of its own, so that the user's settings and data are neither read nor written.
    QTemporaryDir home;
    for (const char* pszName : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
        const QString folder = home.path() + QLatin1Char('/') + QLatin1String(pszName);
        QDir().mkpath(folder);
        qputenv(pszName, folder.toLocal8Bit());
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
