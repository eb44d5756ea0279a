#pragma once

#include <QtGlobal>

class QIODevice;

// The record handed as the untyped context argument to every tagged read and write of score objects. A null
// context is allowed: the stream is then not compact, writes no object ids and needs no version fix-up.
struct CScStreamContext
{
    static constexpr unsigned char kCompactKinds = 0x01;
    static constexpr unsigned char kWriteObjectIDs = 0x01;
    static constexpr unsigned short kWriteVersion = 1041;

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
