// The sound database: loading all eleven dictionary and device files from the resources (562 instrument IDs,
// 1,256 sound IDs, 571 instrument definitions, 109 stave types, three device definitions), and the lookups
// that parts and playback make on it: a sound ID to its index, an instrument by its long name, the device
// patch of a sound.

#include "settings/strings/StringTables.h"
#include "sound/devices/CSDSynthDev.h"
#include "sound/dictionary/CSoundDB.h"

#include <benchmark/benchmark.h>

namespace {

void BM_LoadSoundDatabase_11Files(benchmark::State& state)
{
    CreateStringTableRegistry();
    for (auto _ : state) {
        CSoundDB::ReleaseInstance();
        benchmark::DoNotOptimize(CSoundDB::GetInstance());
    }
}
BENCHMARK(BM_LoadSoundDatabase_11Files)->Unit(benchmark::kMillisecond);

// Keys from the start, the middle and the end of the 1,256 sound IDs, and one that is not listed.
void BM_SoundIDIndex_1256Keys(benchmark::State& state)
{
    const CSoundDB* db = CSoundDB::GetInstance();
    const QString keys[] = {"wind.native.goumdanso", "keyboard.piano.grand", "unpitched.metal.hi-hat.closed",
                            "voice.synth.ensemble.doo", "strings.violin.unknown"};
    for (auto _ : state) {
        for (const QString& key : keys)
            benchmark::DoNotOptimize(db->GetSoundIDIndex(key));
    }
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_SoundIDIndex_1256Keys)->Unit(benchmark::kMicrosecond);

// A linear walk over the 571 definitions, as the text is compared with each long name.
void BM_InstrumentByLongName_571Definitions(benchmark::State& state)
{
    const CSoundDB* db = CSoundDB::GetInstance();
    const QString name("Contrabass");
    for (auto _ : state)
        benchmark::DoNotOptimize(db->FindInstrumentByLongName(name));
}
BENCHMARK(BM_InstrumentByLongName_571Definitions)->Unit(benchmark::kMicrosecond);

// The General MIDI patch of a sound by its text: a walk over up to 128 categories of 247 patches.
void BM_GeneralMidiPatchBySoundID_247Patches(benchmark::State& state)
{
    const CSDSynthDev* gm = CSoundDB::GetInstance()->GetDevice(0);
    const CMString sound("unpitched.exotic.gunshot");
    for (auto _ : state) {
        const CSDSynthPatch* patch = nullptr;
        benchmark::DoNotOptimize(gm->GetPatchBySoundID(&patch, sound, true, nullptr));
    }
}
BENCHMARK(BM_GeneralMidiPatchBySoundID_247Patches)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
