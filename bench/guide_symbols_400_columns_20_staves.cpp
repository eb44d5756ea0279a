// Writing and reading the part list of a 400-column, 20-staff score whose every column holds a tempo mark, a
// rehearsal mark and a bar number, each shown by its aliases: the guide symbols' numbering before a write and
// the linking of every alias after a read are what this measures beside the plain stream.

#include "LargeScoreFixture.h"
#include "QuietLogging.h"
#include "score/barsymbols/CScBarNumberMsg.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/ObjectStream.h"
#include "score/core/VRObjectClassTable.h"

#include <QBuffer>
#include <benchmark/benchmark.h>

namespace {

constexpr int kColumns = 400;
constexpr int kParts = 10; // two staves each

std::unique_ptr<CScScore> MakeScore()
{
    auto score = std::make_unique<CScScore>();
    bench::BuildParts(score.get(), kParts, kColumns);
    CScPartList* partList = score->GetPartList();
    // Every fourth staff shows the column's symbols as well as the first.
    for (int s = 0; s < partList->GetStaffCount(); s += 4)
        partList->GetStaffAt(s)->SetGuideMsgShow(true);
    for (int i = 0; i < kColumns; ++i) {
        CScGuideBar* column = partList->GetGuideStaff()->GetGuideBarAt(i);
        auto* tempo = new CScTempoMsg(column);
        tempo->SetPlayValue(static_cast<short>(60 + i % 100));
        column->AddSubObject(tempo);
        tempo->CreateAliases();
        auto* mark = new CScRehearsalMark(column);
        mark->SetNumber(static_cast<short>(i + 1));
        column->AddSubObject(mark);
        mark->CreateAliases();
        auto* number = new CScBarNumberMsg(column);
        column->AddSubObject(number);
        number->CreateAliases();
    }
    return score;
}

QByteArray Write(CScPartList* partList, CScStreamContext* context)
{
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    if (!partList->WriteObject(&device, context))
        return QByteArray();
    return bytes;
}

void BM_WriteGuideSymbols(benchmark::State& state)
{
    VRObjectClassTable::InitTable();
    auto score = MakeScore();
    CScStreamContext context;
    qint64 size = 0;
    for (auto _ : state) {
        const QByteArray bytes = Write(score->GetPartList(), &context);
        if (bytes.isEmpty())
            state.SkipWithError("write failed");
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(size);
}

void BM_ReadGuideSymbols(benchmark::State& state)
{
    VRObjectClassTable::InitTable();
    auto score = MakeScore();
    CScStreamContext context;
    const QByteArray bytes = Write(score->GetPartList(), &context);
    for (auto _ : state) {
        state.PauseTiming();
        auto target = std::make_unique<CScScore>();
        state.ResumeTiming();
        QBuffer device;
        device.setData(bytes);
        device.open(QIODevice::ReadOnly);
        const int kind = ReadObjectKind(&device, &context);
        qint32 length = 0;
        if (kind != ScKind::kPartList || !ScStreamReadValue<qint32>(&device, &length) ||
            !target->GetPartList()->ReadObject(&device, length, &context))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(target->GetPartList());
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_WriteGuideSymbols)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadGuideSymbols)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
