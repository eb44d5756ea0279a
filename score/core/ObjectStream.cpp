/*
 * Moves values, kinds and length-prefixed records between a QIODevice and memory. Kinds and
 * lengths pass through the fixed-size value helpers, and the record walk builds on both: it reads
 * a record's head, checks the length against the run, hands the body to the visitor and settles
 * where the next record starts. Failure comes back as false, 0 or a failed CMReadResult, and the
 * device then stays wherever reading stopped.
 */
#include "score/core/ObjectStream.h"

#include "score/core/VRObjectClassTable.h"

#include <QIODevice>

namespace {
// Nesting depth of the list reads under way on this thread.
thread_local int tStreamDepth = 0;
// Written indexes end at 254, which keeps 255 free; a class table of up to 255 entries reads it
// back as kind 0.
constexpr unsigned char kAbsentKindIndex = 255;
} // namespace

bool ScStreamRead(QIODevice* device, void* value, int size)
{
    char bytes[8];
    if (!device || size < 0 || size > static_cast<int>(sizeof(bytes)))
        return false;
    // A short read returns before value is touched, but the bytes it got are already consumed.
    if (device->read(bytes, size) != size)
        return false;
    // Streams are little-endian like the machines this program runs on; assemble explicitly anyway.
    unsigned long long assembled = 0;
    // Goes from the last byte to the first, so that byte 0 ends up lowest: 19 04 gives 0x0419,
    // which is 1049.
    for (int i = size - 1; i >= 0; --i)
        assembled = (assembled << 8) | static_cast<unsigned char>(bytes[i]);
    auto* out = static_cast<unsigned char*>(value);
    for (int i = 0; i < size; ++i)
        out[i] = static_cast<unsigned char>(assembled >> (8 * i));
    return true;
}

bool ScStreamWrite(QIODevice* device, const void* value, int size)
{
    if (!device || size < 0)
        return false;
    return device->write(static_cast<const char*>(value), size) == size;
}

qint64 ScStreamBytesLeft(QIODevice* device)
{
    if (!device)
        return 0;
    if (device->isSequential())
        return device->bytesAvailable();
    // The position may lie beyond the size; the clamp turns that into nothing left instead of a
    // negative count.
    return qMax<qint64>(0, device->size() - device->pos());
}

bool WriteObjectKind(QIODevice* device, void* context, int kind)
{
    auto* streamContext = static_cast<CScStreamContext*>(context);
    if (streamContext && streamContext->IsCompact()) {
        const int index = VRObjectClassTable::GetIndex(kind);
        const unsigned char byte =
            index < 0 || index > 254 ? kAbsentKindIndex : static_cast<unsigned char>(index);
        return device->putChar(static_cast<char>(byte));
    }
    return ScStreamWriteValue<qint32>(device, kind);
}

int ReadObjectKind(QIODevice* device, void* context)
{
    auto* streamContext = static_cast<CScStreamContext*>(context);
    if (streamContext && streamContext->IsCompact()) {
        char byte = 0;
        if (!device->getChar(&byte))
            return 0;
        const unsigned int index = static_cast<unsigned char>(byte);
        // The index byte is consumed even when 0 is returned, so a caller can still read the
        // length that follows.
        if (!streamContext->pClassTable || index >= streamContext->nClassTableCount)
            return 0;
        return streamContext->pClassTable[index];
    }
    qint32 kind = 0;
    if (!ScStreamReadValue<qint32>(device, &kind))
        return 0;
    return kind;
}

// The level is counted even when it is too deep, because the destructor takes one off in either
// case. The 64th nested guard is within bound, the 65th is not.
CScStreamDepthGuard::CScStreamDepthGuard() : m_bWithinBound(++tStreamDepth <= kMaxDepth) {}

CScStreamDepthGuard::~CScStreamDepthGuard()
{
    --tStreamDepth;
}

bool ScStreamSkipTo(QIODevice* device, qint64 position)
{
    if (!device)
        return false;
    const qint64 distance = position - device->pos();
    if (distance < 0 || distance > ScStreamBytesLeft(device))
        return false;
    if (distance == 0)
        return true;
    if (device->isSequential())
        return device->skip(distance) == distance;
    return device->seek(position);
}

CMReadResult ScWalkStreamRecordsWith(QIODevice* device, qint64 end, void* context, ScRecordEnd policy,
                                     ScRecordVisitor visitor, void* closure)
{
    if (!device || !visitor)
        return CMReadResult::Failed(QStringLiteral("no stream to read"));
    const qint64 walkStart = device->pos();
    if (end < walkStart || end - walkStart > ScStreamBytesLeft(device))
        return CMReadResult::Failed(QStringLiteral("records reach past the end of the data"), walkStart);
    while (device->pos() < end) {
        ScStreamRecord record;
        record.nStart = device->pos();
        // Kind 0 does not stop the walk; the visitor gets the record and decides.
        record.nKind = ReadObjectKind(device, context);
        if (!ScStreamReadValue<qint32>(device, &record.nLength))
            return CMReadResult::Failed(QStringLiteral("record length unreadable"), record.nStart);
        // If the record's head itself crossed the end, the room left is negative and even a length
        // of 0 is refused below.
        record.nBodyStart = device->pos();
        // A record must lie wholly inside its run.
        if (record.nLength < 0 || record.nLength > end - record.nBodyStart)
            return CMReadResult::Failed(QStringLiteral("record length outside its list"), record.nStart);
        if (!visitor(closure, record))
            return CMReadResult::Failed(QStringLiteral("record unreadable"), record.nStart);
        const qint64 at = device->pos();
        if (at == record.GetBodyEnd())
            continue;
        // Only a body left partly unread can be skipped over; one read too far fails under both
        // policies.
        if (policy == ScRecordEnd::kExact || at > record.GetBodyEnd() ||
            !ScStreamSkipTo(device, record.GetBodyEnd()))
            return CMReadResult::Failed(QStringLiteral("record read past its length"), record.nStart);
    }
    if (device->pos() != end)
        return CMReadResult::Failed(QStringLiteral("records reach past the end of their list"),
                                    device->pos());
    return CMReadResult::Ok();
}

bool ScStreamBeginLength(QIODevice* device, qint64* lengthPosition)
{
    if (!device || !lengthPosition)
        return false;
    *lengthPosition = device->pos();
    // The zero holds the four bytes that ScStreamEndLength overwrites once the body's size is
    // known.
    return ScStreamWriteValue<qint32>(device, 0);
}

bool ScStreamEndLength(QIODevice* device, qint64 lengthPosition)
{
    const qint64 end = device->pos();
    // The four bytes of the length itself do not count: a length at 10 and an end at 34 give 20.
    const qint64 length = end - lengthPosition - 4;
    if (length < 0 || length > 0x7FFFFFFF)
        return false;
    // Returns to the end afterwards, so that the next write follows the body instead of
    // overwriting it.
    return device->seek(lengthPosition) && ScStreamWriteValue<qint32>(device, static_cast<qint32>(length)) &&
           device->seek(end);
}
