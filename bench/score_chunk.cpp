// Saving and loading a whole score as a score chunk: a new score of 20 one-staff parts and 400 bars on A4
// (about 8,000 bars in 50 systems on as many pages), written to memory and read back into a fresh score.
// The set-up of the score itself is measured too, since every new score and every import runs it.

#include "QuietLogging.h"
#include "score/core/CScActionProcess.h"
#include "score/core/CScObjectIDManager.h"
#include "score/core/ObjectStream.h"
#include "score/core/VRObjectClassTable.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadSize.h"
#include "settings/strings/StringTables.h"

#include <QBuffer>
#include <QByteArray>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Every benchmark sets up the process-wide tables first and then works on scores of one shape, so
// the three timings can be compared. MakeScore is the timed work in the new-score case and the
// untimed source of data in the other two. Save turns a score into a byte array; Load reads the
// kind and length at its front and leaves the rest to the score. The load case needs a successful
// Save before its loop starts.
constexpr int kStaffCount = 20;
constexpr int kBarCount = 400;

// The benchmark library may call one benchmark function several times while it settles the
// iteration count, so the static flag keeps the tables from being set up again.
void SetUpProcess()
{
    static bool done = false;
    if (done)
        return;
    VRObjectClassTable::InitTable();
    CreateStringTableRegistry();
    done = true;
}

std::unique_ptr<CScScore> MakeScore(int staffCount, int barCount)
{
    // This helper score and the head size below end with the function, so the returned score must
    // not depend on either.
    CScScore prepared;
    for (int i = 0; i < staffCount; ++i)
        prepared.GetPartList()->AddPart()->SetPartName(QStringLiteral("Part %1").arg(i + 1));
    CScScoreHeadSize size(nullptr);
    size.UpdatePageSize();
    auto score = std::make_unique<CScScore>();
    score->InitializeScore(prepared.GetPartList(), nullptr, &size, false, barCount);
    return score;
}

QByteArray Save(CScScore* score)
{
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    if (!score->WriteObject(&device, nullptr))
        return {};
    return bytes;
}

bool Load(const QByteArray& chunk, CScScore* score)
{
    QBuffer device;
    device.setData(chunk);
    device.open(QIODevice::ReadOnly);
    qint32 kind = 0;
    qint32 length = 0;
    // The order of the operands is the order in the stream: kind, length, body. A failed read
    // stops the chain before ReadObject could get a length that was never read.
    return ScStreamReadValue<qint32>(&device, &kind) && ScStreamReadValue<qint32>(&device, &length) &&
           score->ReadObject(&device, length, nullptr);
}

void BM_NewScore_400Bars_20Staves(benchmark::State& state)
{
    SetUpProcess();
    for (auto _ : state) {
        // The score is destroyed at the end of each pass, so the timing covers its destruction as
        // well.
        auto score = MakeScore(kStaffCount, kBarCount);
        benchmark::DoNotOptimize(score.get());
    }
}
BENCHMARK(BM_NewScore_400Bars_20Staves)->Unit(benchmark::kMillisecond);

void BM_SaveChunk_400Bars_20Staves(benchmark::State& state)
{
    SetUpProcess();
    auto score = MakeScore(kStaffCount, kBarCount);
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray chunk = Save(score.get());
        if (chunk.isEmpty())
            state.SkipWithError("the chunk could not be written");
        bytes = chunk.size();
    }
    state.counters["chunk_bytes"] = static_cast<double>(bytes);
    state.counters["pages"] = score->GetPageCount();
}
BENCHMARK(BM_SaveChunk_400Bars_20Staves)->Unit(benchmark::kMillisecond);

void BM_LoadChunk_400Bars_20Staves(benchmark::State& state)
{
    SetUpProcess();
    const QByteArray chunk = Save(MakeScore(kStaffCount, kBarCount).get());
    for (auto _ : state) {
        // Creating and destroying the receiving score stay outside the timing, which leaves the
        // parsing alone.
        state.PauseTiming();
        auto score = std::make_unique<CScScore>();
        state.ResumeTiming();
        if (!Load(chunk, score.get()))
            state.SkipWithError("the chunk could not be read");
        state.PauseTiming();
        score.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadChunk_400Bars_20Staves)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
