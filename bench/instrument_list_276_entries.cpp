// What every start does for the instrument catalogue: the catalogue rows, the instrument list of 276 entries
// with the drum tables of its kits, and the drum-set file loaded into them.
//   BuildCatalogue_276Rows: the catalogue's first and only build (one iteration: later calls do nothing).
//   BuildInstrumentList_276Entries_LoadDrumFile: the list built and its kits loaded from a file holding every
//   kit; thrown away between runs. Target for both together: under 10 ms.

#include "QuietLogging.h"
#include "foundation/containers/CMPtrArray.h"
#include "settings/drums/CInstrumentInfo.h"
#include "settings/drums/InstrumentDrumFile.h"
#include "settings/strings/StringTables.h"
#include "sound/instruments/InstrumentCatalogue.h"
#include "sound/instruments/InstrumentList.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void DeleteEntries(CMPtrArray* list)
{
    for (int i = 0; i < list->GetSize(); ++i)
        delete static_cast<CInstrumentInfo*>(list->GetAt(i));
    list->RemoveAll();
}

void BuildCatalogue_276Rows(benchmark::State& state)
{
    for (auto _ : state) {
        InitInstrumentCatalogue();
        benchmark::DoNotOptimize(GetDefaultInstruments().size());
    }
}
BENCHMARK(BuildCatalogue_276Rows)->Iterations(1)->Unit(benchmark::kMillisecond);

void BuildInstrumentList_276Entries_LoadDrumFile(benchmark::State& state)
{
    CMPtrArray list;
    BuildInstrumentList(&list);
    SaveInstrumentDrumTables(&list);
    DeleteEntries(&list);
    for (auto _ : state) {
        BuildInstrumentList(&list);
        LoadInstrumentDrumTables(&list);
        benchmark::DoNotOptimize(list.GetSize());
        state.PauseTiming();
        DeleteEntries(&list);
        state.ResumeTiming();
    }
}
BENCHMARK(BuildInstrumentList_276Entries_LoadDrumFile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The drum-set file goes to a private data folder, never the user's.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    QCoreApplication::setOrganizationName(QStringLiteral("MorvaneHaus"));
    QCoreApplication::setApplicationName(QStringLiteral("Cantivo"));
    CreateStringTableRegistry();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
