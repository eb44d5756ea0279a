// The main window built as the program builds it at start: the form, the recognition model and the symbol
// classifier read from the installed resources, the sound and score services, every connection, the settings
// of an empty store and the interface language; then destroyed. The services that live for the whole run
// (the MIDI player, the sound database) are started by the first window only, as in the program.

#include "app/window/VorlisWindow.h"
#include "sound/player/CMidiPlayer.h"
#include "sound/player/CSynthPort.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The first window of a process starts what lives for the whole run (string tables, sound database, the MIDI
// player and its synthesizers, the score classes and fonts) besides building itself. Once per process: it
// runs before the benchmark below, which then measures the windows after it.
void BM_MainWindow_FirstWindowOfTheProcess(benchmark::State& state)
{
    for (auto _ : state) {
        VorlisWindow window;
        if (!window.IsRecognitionAvailable()) {
            state.SkipWithError("the installed recognition model or classifier could not be read");
            break;
        }
        benchmark::DoNotOptimize(window.GetFrameView());
    }
}

void BM_MainWindow_Construct_InstalledModel(benchmark::State& state)
{
    for (auto _ : state) {
        VorlisWindow window;
        if (!window.IsRecognitionAvailable()) {
            state.SkipWithError("the installed recognition model or classifier could not be read");
            break;
        }
        benchmark::DoNotOptimize(window.GetFrameView());
    }
}

// What the GUI thread spends on the first turn of the event loop after a window is built: the output device
// the window opens there, with its SoundFont read on a thread of its own as the window has it.
void BM_MainWindow_OpenOutputDevice(benchmark::State& state)
{
    VorlisWindow window;
    CMidiPlayer* pPlayer = CMidiPlayer::GetMusicPlayer();
    if (!pPlayer) {
        state.SkipWithError("no MIDI player");
        return;
    }
    for (auto _ : state) {
        pPlayer->OpenMusicDevice(QStringLiteral("Default Output"));
        benchmark::DoNotOptimize(pPlayer->GetMusicDevice());
        state.PauseTiming();
        CSynthPort::WaitForSoundFontLoads();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_MainWindow_FirstWindowOfTheProcess)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainWindow_Construct_InstalledModel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainWindow_OpenOutputDevice)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A settings store of its own, so that the user's settings are neither read nor written.
    QTemporaryDir settingsHome;
    qputenv("XDG_CONFIG_HOME", settingsHome.path().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
