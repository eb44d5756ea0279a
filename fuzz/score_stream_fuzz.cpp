// Feeds arbitrary bytes to the tagged object stream reader. The first byte picks the form (bit 0 compact
// kinds, bit 1 an old format version, bit 2 object ids); the rest is read as the sub-objects of a fresh list.
// A read must either fail cleanly or give a tree that writes back (in the current form) and reads again to
// the very same bytes.

#include "fuzz/FuzzProgram.h"
#include "score/core/CScObjectList.h"
#include "score/core/ObjectStream.h"
#include "score/core/VRObjectClassTable.h"

#include <QBuffer>
#include <QByteArray>
#include <QVector>
#include <cstdint>
#include <cstdlib>

namespace {

struct FuzzSetUp
{
    FuzzSetUp()
    {
        SetUpFuzzProgram();
        for (int i = 0; i < VRObjectClassTable::GetCount(); ++i)
            table.append(VRObjectClassTable::GetKindAt(i));
    }
    QVector<int> table;
};

bool ReadInto(CScObjectList& holder, const QByteArray& bytes, CScStreamContext* context)
{
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    return holder.ReadSubObjects(&device, bytes.size(), context);
}

QByteArray WriteSubObjects(CScObjectList& holder, CScStreamContext* context)
{
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    if (!holder.WriteSubObjects(&device, context))
        std::abort();
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzSetUp setUp;
    if (size < 1)
        return 0;
    CScStreamContext context;
    context.nFlags = (data[0] & 1) ? CScStreamContext::kCompactKinds : 0;
    context.nVersion = (data[0] & 2) ? 772 : CScStreamContext::kWriteVersion;
    context.nObjectIDs = (data[0] & 4) ? CScStreamContext::kWriteObjectIDs : 0;
    context.pClassTable = setUp.table.constData();
    context.nClassTableCount = static_cast<unsigned short>(setUp.table.size());

    const QByteArray input(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1));
    CScObjectList first;
    if (!ReadInto(first, input, &context)) {
        // A failed read leaves the list as it was.
        if (!first.IsEmpty())
            std::abort();
        return 0;
    }
    // The writer always writes the current form, whatever version the input was read as: what it wrote is
    // read back as that.
    CScStreamContext current = context;
    current.nVersion = CScStreamContext::kWriteVersion;
    const QByteArray written = WriteSubObjects(first, &current);
    CScObjectList second;
    if (!ReadInto(second, written, &current))
        std::abort();
    if (WriteSubObjects(second, &current) != written)
        std::abort();
    return 0;
}
