#pragma once

// Every engine array is allocated and freed through these functions. Buffers are zero-filled.
// The raw forms take the address of a buffer pointer; the typed forms spare callers the casts.

// Allocates nBytes zero-filled bytes into *ppBuffer and returns 1; returns 0 and leaves *ppBuffer
// as it was when the memory cannot be had or nBytes is negative. Zero bytes yield a freeable block.
int EngineAllocRaw(void** ppBuffer, int nBytes);

// Frees *ppBuffer (null allowed) and sets it to null.
void EngineFreeRaw(void** ppBuffer);

// Grows or shrinks an existing buffer from nOldCount to nNewCount elements of nElementSize bytes,
// keeping the common prefix and zero-filling a new tail. Returns 0 and keeps the old buffer when
// the new one cannot be had (also when the byte count does not fit an int).
int EngineResizeRaw(void** ppBuffer, int nOldCount, int nNewCount, int nElementSize);

// Checked forms for the places that have no failure path of their own: a failed allocation ends
// the page (EngineMemoryError, which the pipeline driver reports as "error").
void EngineAllocOrThrowRaw(void** ppBuffer, int nBytes);
void EngineResizeOrThrowRaw(void** ppBuffer, int nOldCount, int nNewCount, int nElementSize);

// Byte count of nCount elements of nElementSize bytes, or -1 when it does not fit an int.
int EngineByteCount(int nCount, int nElementSize);

template <typename T> inline int EngineAlloc(T** ppBuffer, int nBytes)
{
    return EngineAllocRaw(reinterpret_cast<void**>(ppBuffer), nBytes);
}

template <typename T> inline void EngineFree(T** ppBuffer)
{
    EngineFreeRaw(reinterpret_cast<void**>(ppBuffer));
}

template <typename T> inline int EngineResize(T** ppBuffer, int nOldCount, int nNewCount, int nElementSize)
{
    return EngineResizeRaw(reinterpret_cast<void**>(ppBuffer), nOldCount, nNewCount, nElementSize);
}

template <typename T> inline void EngineAllocOrThrow(T** ppBuffer, int nBytes)
{
    EngineAllocOrThrowRaw(reinterpret_cast<void**>(ppBuffer), nBytes);
}

template <typename T>
inline void EngineResizeOrThrow(T** ppBuffer, int nOldCount, int nNewCount, int nElementSize)
{
    EngineResizeOrThrowRaw(reinterpret_cast<void**>(ppBuffer), nOldCount, nNewCount, nElementSize);
}

// As EngineAllocRaw and its checked form, but the bytes are left as the allocator gives them: for large
// arrays that their user writes before reading, where clearing them first is only one more pass over memory.
int EngineAllocUnclearedRaw(void** ppBuffer, int nBytes);
void EngineAllocUnclearedOrThrowRaw(void** ppBuffer, int nBytes);

template <typename T> inline int EngineAllocUncleared(T** ppBuffer, int nBytes)
{
    return EngineAllocUnclearedRaw(reinterpret_cast<void**>(ppBuffer), nBytes);
}

template <typename T> inline void EngineAllocUnclearedOrThrow(T** ppBuffer, int nBytes)
{
    EngineAllocUnclearedOrThrowRaw(reinterpret_cast<void**>(ppBuffer), nBytes);
}

// Frees a local engine block when its scope is left, by a memory error included; a block freed or handed
// on earlier is a null pointer by then, so the guard frees nothing twice.
template <typename T> class EngineBlockGuard
{
public:
    explicit EngineBlockGuard(T** ppBuffer) : m_ppBuffer(ppBuffer) {}
    ~EngineBlockGuard() { EngineFree(m_ppBuffer); }
    EngineBlockGuard(const EngineBlockGuard&) = delete;
    EngineBlockGuard& operator=(const EngineBlockGuard&) = delete;

private:
    T** m_ppBuffer;
};

// Number of engine blocks currently held; 0 after a reset when every module released its buffers.
int GetEngineBlockCount();

// Fault injection for tests: the allocation after nAllowed more successful ones fails (-1: never).
void SetEngineAllocFailAfter(int nAllowed);
