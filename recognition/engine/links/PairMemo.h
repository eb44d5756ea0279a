#pragma once

// A memo of one int per ordered pair of record numbers, for the clustering callbacks that weigh the same pair
// again each time a neighbour looks anew. The entries lie in one open-addressed block: a node-based hash map
// allocated a node per pair and walked them all to free them, which cost more than the work it saved. A
// slot holds its key and its value side by side, so that a lookup, which mostly misses the cache on a page
// of many pairs, misses it once rather than once in the keys and again in the values.

#include "recognition/engine/core/EngineChecks.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class PairMemo
{
public:
    // The value held for (nFirst, nSecond), else pfnCompute() held and returned. The compute call must not
    // use the memo. Record numbers below 2^32 - 1.
    template <typename Compute>
    int Get(uint32_t nFirst, uint32_t nSecond, Compute&& pfnCompute)
    {
        return GetUsable(nFirst, nSecond, [](int) { return true; }, std::forward<Compute>(pfnCompute));
    }

    // Like Get, but a held value that pfnUsable rejects is worked out again by pfnCompute and replaces it,
    // for a memo of values that may have been cut short.
    template <typename Usable, typename Compute>
    int GetUsable(uint32_t nFirst, uint32_t nSecond, Usable&& pfnUsable, Compute&& pfnCompute)
    {
        if (m_slots.empty())
            Rehash(kFirstSlots);
        const uint64_t nKey = KeyOf(nFirst, nSecond);
        OcrAssert(nKey != kEmpty);
        const size_t nSlot = FindSlot(nKey);
        if (m_slots[nSlot].nKey == nKey) {
            if (!pfnUsable(m_slots[nSlot].nValue))
                m_slots[nSlot].nValue = pfnCompute();
            return m_slots[nSlot].nValue;
        }
        // The compute call does not use the memo, so the slot found stays the key's.
        const int nValue = pfnCompute();
        m_slots[nSlot] = Slot{nKey, nValue};
        // At most half the slots are taken, so a probe meets an empty slot soon.
        if (++m_nCount * 2 > m_slots.size())
            Rehash(m_slots.size() * 2);
        return nValue;
    }

    size_t Size() const { return m_nCount; }
    // Forgets every pair and gives the block back.
    void Release();

private:
    static constexpr uint64_t kEmpty = ~0ull;
    static constexpr size_t kFirstSlots = 1024;

    static uint64_t KeyOf(uint32_t nFirst, uint32_t nSecond)
    {
        return (static_cast<uint64_t>(nFirst) << 32) | nSecond;
    }
    // The slot holding the key, else the empty slot where it belongs.
    size_t FindSlot(uint64_t nKey) const
    {
        const size_t nMask = m_slots.size() - 1;
        size_t nSlot = static_cast<size_t>((nKey * 0x9E3779B97F4A7C15ull) >> m_nShift) & nMask;
        while (m_slots[nSlot].nKey != nKey && m_slots[nSlot].nKey != kEmpty)
            nSlot = (nSlot + 1) & nMask;
        return nSlot;
    }
    void Rehash(size_t nSlots);

    struct Slot
    {
        uint64_t nKey;
        int nValue;
    };
    std::vector<Slot> m_slots;
    size_t m_nCount = 0;
    int m_nShift = 64;
};
