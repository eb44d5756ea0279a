// The main window's form: built on a bare window (407 actions, 12 tool bars, 28 menus, their icons and
// texts), then switched to German and back, each switch installing the catalogues and applying every text and
// shortcut of the form again.

#include "app/form/CFormTranslators.h"
#include "app/form/MainWindowForm.h"

#include <QApplication>
#include <QMainWindow>
#include <benchmark/benchmark.h>

namespace {

void BM_MainWindowForm_Build_GermanAndBack(benchmark::State& state)
{
    PrepareMainWindowForm();
    CFormTranslators translators;
    translators.Install(CFormTranslators::kEnglish);
    for (auto _ : state) {
        QMainWindow window;
        Ui_VorlisScanClass form;
        form.setupUi(&window);
        translators.Install(CFormTranslators::kGerman);
        form.retranslateUi(&window);
        translators.Install(CFormTranslators::kEnglish);
        form.retranslateUi(&window);
        benchmark::DoNotOptimize(form.actionUndo);
    }
}

} // namespace

BENCHMARK(BM_MainWindowForm_Build_GermanAndBack)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
