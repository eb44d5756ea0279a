#pragma once

#include "foundation/io/CMReadResult.h"

#include <QtGlobal>
#include <type_traits>

class QIODevice;

// The record handed as the untyped context argument to every tagged read and write of score objects. A null
// context is allowed: the stream is then not compact, writes no object ids and needs no version fix-up.
struct CScStreamContext
{
    static constexpr unsigned char kCompactKinds = 0x01;
    static constexpr unsigned char kWriteObjectIDs = 0x01;
    static constexpr unsigned short kWriteVersion = 1049;

    unsigned char nFlags = 0;                     // bit 0: kinds are one-byte indexes into the class table
    const int* pClassTable = nullptr;             // reading only: the writer's registry order
    unsigned short nClassTableCount = 0;          // entries of pClassTable
    unsigned short nVersion = kWriteVersion;      // format version of the stream
    unsigned char nHeaderBytes[4] = {0, 0, 0, 0}; // the second is the string encoding kind (3: 8-bit strings)
    unsigned char nSavedMarking = 0;              // how the chunk writer marks the undo history as saved
    unsigned char nObjectIDs = 0;                 // bit 0: write the object-id tags 12 and 13

    bool IsCompact() const { return (nFlags & kCompactKinds) != 0; }
    bool WritesObjectIDs() const { return (nObjectIDs & kWriteObjectIDs) != 0; }
};

// Writes a kind: in a compact context one byte, the kind's index in the class registry (an absent kind is
// written as 255); otherwise the kind's four bytes in memory order. True when every byte was written.
bool WriteObjectKind(QIODevice* device, void* context, int kind);

// Reads a kind as WriteObjectKind wrote it. A compact index is looked up in the context's class table, never
// in this program's registry, so a stream stays readable whatever order the reader's registry has. Answers 0
// when the bytes cannot be read, there is no table or the index lies outside it; 0 is no registered kind.
int ReadObjectKind(QIODevice* device, void* context);

// Bytes the device still holds after its position (for sequential devices what is available). Every length
// read from a stream is checked against this before it is trusted.
qint64 ScStreamBytesLeft(QIODevice* device);

// Little-endian value transfer; each answers true only when every byte moved. A failed read leaves the value
// unchanged.
bool ScStreamRead(QIODevice* device, void* value, int size);
bool ScStreamWrite(QIODevice* device, const void* value, int size);
template <typename T> bool ScStreamReadValue(QIODevice* device, T* value)
{
    return ScStreamRead(device, value, static_cast<int>(sizeof(T)));
}
template <typename T> bool ScStreamWriteValue(QIODevice* device, T value)
{
    return ScStreamWrite(device, &value, static_cast<int>(sizeof(T)));
}

// Nesting of object lists inside a stream is bounded, so that a damaged or hostile stream cannot exhaust the
// stack. Each list read holds one level for its lifetime; the depth is counted per thread.
class CScStreamDepthGuard
{
public:
    static constexpr int kMaxDepth = 64;

    CScStreamDepthGuard();
    ~CScStreamDepthGuard();
    CScStreamDepthGuard(const CScStreamDepthGuard&) = delete;
    CScStreamDepthGuard& operator=(const CScStreamDepthGuard&) = delete;

    // False when this level lies deeper than kMaxDepth; the reader then fails.
    bool IsWithinBound() const { return m_bWithinBound; }

private:
    bool m_bWithinBound;
};

// ---- records
//
// Below a tagged object every sub-object is a record: its kind (as WriteObjectKind writes it), an int32 body
// length, then the body. Every reader of such a run of records walks it with ScWalkStreamRecords, so that the
// checks against damaged input live in one place: a length that is negative or reaches past the run's end, a
// kind or length that cannot be read, a record reader that overran its body.

struct ScStreamRecord
{
    int nKind = 0;         // 0 when the kind could not be read or a compact index lies outside the table
    qint32 nLength = 0;    // body bytes, checked to lie inside the run
    qint64 nStart = 0;     // device position of the record's kind
    qint64 nBodyStart = 0; // device position of the body's first byte

    qint64 GetBodyEnd() const { return nBodyStart + nLength; }
};

enum class ScRecordEnd
{
    // A record's reader must stop exactly at its body's end; stopping anywhere else is damage. Object lists
    // walk this way, so that what was read writes back to the same bytes.
    kExact,
    // The walk goes on at the body's end whatever the reader consumed (at most the body). Readers that pass a
    // record over, or take only the front of it, walk this way.
    kSkipRest,
};

using ScRecordVisitor = bool (*)(void* closure, const ScStreamRecord& record);

// Walks the records from the device's position to the absolute position end, calling the visitor once per
// record with the device at the record's body. The visitor answers false when the record could not be read;
// the walk then fails at that record. Failed for an end outside the device, an unreadable or out-of-bounds
// record, or a walk that does not land on end exactly; the offset is the position of the damaged record.
CMReadResult ScWalkStreamRecordsWith(QIODevice* device, qint64 end, void* context, ScRecordEnd policy,
                                     ScRecordVisitor visitor, void* closure);

template <typename Visit>
CMReadResult ScWalkStreamRecords(QIODevice* device, qint64 end, void* context, ScRecordEnd policy,
                                 Visit&& visit)
{
    using VisitType = std::remove_reference_t<Visit>;
    return ScWalkStreamRecordsWith(
        device, end, context, policy,
        [](void* closure, const ScStreamRecord& record) {
            return (*static_cast<VisitType*>(closure))(record);
        },
        const_cast<void*>(static_cast<const void*>(&visit)));
}

// Moves the device forward to an absolute position inside what it holds; false for a position behind the
// device's position or past its end. Sequential devices are read over.
bool ScStreamSkipTo(QIODevice* device, qint64 position);

// Writes an int32 length, then the body through writeBody, then puts the body's byte count into the length.
// False when any byte could not be written, the body writer failed or the body is longer than an int32.
// The device must be able to seek back over the body.
bool ScStreamBeginLength(QIODevice* device, qint64* lengthPosition);
bool ScStreamEndLength(QIODevice* device, qint64 lengthPosition);
template <typename WriteBody> bool ScStreamWriteLengthPrefixed(QIODevice* device, WriteBody&& writeBody)
{
    qint64 lengthPosition = 0;
    return ScStreamBeginLength(device, &lengthPosition) && writeBody() &&
           ScStreamEndLength(device, lengthPosition);
}
