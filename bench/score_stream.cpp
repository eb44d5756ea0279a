// Writing and reading a tree of score objects through the tagged object stream, and appending to an object
// list. Each case runs at several sizes and reports its complexity, so a quadratic regression in the chain
// bookkeeping shows as O(N^2) rather than as a slow number.

#include "QuietLogging.h"
#include "foundation/core/CMColorRef.h"
#include "score/core/CScObjectAlias.h"
#include "score/core/CScObjectList.h"
#include "score/core/ObjectStream.h"
#include "score/core/VRObjectClassTable.h"

#include <QBuffer>
#include <QByteArray>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A list of lists of 100 objects each, every object with a position and every tenth coloured: n objects in
// all.
std::unique_ptr<CScObjectList> MakeTree(int objectCount)
{
    auto tree = std::make_unique<CScObjectList>();
    CScObjectList* group = nullptr;
    for (int i = 0; i < objectCount; ++i) {
        // Index 0 opens the first group, so group is set before its first use. The groups come on
        // top of the count: 25,000 objects make 250 groups, each holding 100.
        if (i % 100 == 0) {
            group = new CScObjectList(tree.get());
            tree->AddSubObject(group);
        }
        auto* object = new CScObjectAlias(group);
        object->SetOffsetPoint(i, -i);
        object->SetTimePosition(i % 1920);
        // The mask keeps the red part between 0 and 255: object 250 gets 250, object 260 starts
        // over at 4.
        if (i % 10 == 0)
            object->SetColor(CMColorRef(i & 0xFF, 0, 0), false);
        group->AddSubObject(object);
    }
    return tree;
}

// A null context writes the plain form. A failed write gives an empty array, the same type as a
// success, so callers can tell the two apart only by its size.
QByteArray WriteTree(CScObjectList& tree, CScStreamContext* context)
{
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    if (!tree.WriteObject(&device, context))
        return QByteArray();
    return bytes;
}

void BM_WriteTree(benchmark::State& state)
{
    VRObjectClassTable::InitTable();
    auto tree = MakeTree(static_cast<int>(state.range(0)));
    qint64 size = 0;
    for (auto _ : state) {
        QByteArray bytes = WriteTree(*tree, nullptr);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(size);
    // The object count is handed over as N; the Complexity() call at the registration needs it to
    // fit a curve through the sizes.
    state.SetComplexityN(state.range(0));
}

void BM_ReadTree(benchmark::State& state)
{
    VRObjectClassTable::InitTable();
    auto tree = MakeTree(static_cast<int>(state.range(0)));
    const QByteArray bytes = WriteTree(*tree, nullptr);
    for (auto _ : state) {
        // The stream was written from the root of the tree, so the holder is one more list above
        // it and receives that root as its sub-object. It is made and destroyed inside the timed
        // loop, so freeing the objects read counts too.
        CScObjectList holder;
        QBuffer device;
        device.setData(bytes);
        device.open(QIODevice::ReadOnly);
        if (!holder.ReadSubObjects(&device, bytes.size(), nullptr))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(holder.GetFirstSubObject());
    }
    state.SetComplexityN(state.range(0));
}

// Same tree as in BM_ReadTree, but written with compact kinds, so the two read times can be set
// side by side and the bytes counter compared with that of BM_WriteTree.
void BM_ReadTreeCompact(benchmark::State& state)
{
    VRObjectClassTable::InitTable();
    auto tree = MakeTree(static_cast<int>(state.range(0)));
    CScStreamContext writer;
    writer.nFlags = CScStreamContext::kCompactKinds;
    const QByteArray bytes = WriteTree(*tree, &writer);
    QVector<int> table;
    // Position i of the table holds the kind at index i of the class table, so the order must be
    // kept for the reader to turn an index back into its kind.
    for (int i = 0; i < VRObjectClassTable::GetCount(); ++i)
        table.append(VRObjectClassTable::GetKindAt(i));
    // Copying the writer's context keeps the flags of both sides equal; only the table is added.
    // The context holds a bare pointer into the vector, so the table must be complete before this
    // point and must outlive the loop.
    CScStreamContext reader = writer;
    reader.pClassTable = table.constData();
    reader.nClassTableCount = static_cast<unsigned short>(table.size());
    for (auto _ : state) {
        CScObjectList holder;
        QBuffer device;
        device.setData(bytes);
        device.open(QIODevice::ReadOnly);
        if (!holder.ReadSubObjects(&device, bytes.size(), &reader))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(holder.GetFirstSubObject());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.SetComplexityN(state.range(0));
}

// One flat list: appending is where a list without a tail turns quadratic.
void BM_AppendToOneList(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Each pass starts with an empty list, so one pass is exactly count appends, plus the
        // allocation of the objects and the destruction of the list.
        CScObjectList list;
        for (int i = 0; i < count; ++i)
            list.AddSubObject(new CScObject(&list));
        benchmark::DoNotOptimize(list.GetSubObjectCount());
    }
    state.SetComplexityN(state.range(0));
}

// A flat stream of n objects read into one list.
void BM_ReadFlatList(benchmark::State& state)
{
    VRObjectClassTable::InitTable();
    const int count = static_cast<int>(state.range(0));
    // All the objects hang in one chain here, while BM_ReadTree never puts more than 100 in a
    // group. A cost that grows with the length of a chain would show here first.
    CScObjectList list;
    for (int i = 0; i < count; ++i) {
        auto* object = new CScObjectAlias(&list);
        object->SetBasePosX(i);
        list.AddSubObject(object);
    }
    const QByteArray bytes = WriteTree(list, nullptr);
    for (auto _ : state) {
        CScObjectList holder;
        QBuffer device;
        device.setData(bytes);
        device.open(QIODevice::ReadOnly);
        if (!holder.ReadSubObjects(&device, bytes.size(), nullptr))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(holder.GetFirstSubObject());
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

// The sizes double from step to step: linear work takes about twice as long each time, quadratic
// work about four times. Complexity() without an argument lets the library choose the curve that
// fits best.
BENCHMARK(BM_WriteTree)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ReadTree)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ReadTreeCompact)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_AppendToOneList)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_ReadFlatList)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
