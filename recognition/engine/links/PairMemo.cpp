/*
 * Resizes the memo's table, re-placing held entries, and releases it.
 */
#include "recognition/engine/links/PairMemo.h"

#include "recognition/engine/core/EngineChecks.h"

void PairMemo::Rehash(size_t nSlots)
{
    OcrAssert(nSlots > 0 && (nSlots & (nSlots - 1)) == 0);
    std::vector<Slot> slots(nSlots, Slot{kEmpty, 0});
    slots.swap(m_slots);
    int nBits = 0;
    while ((size_t{1} << nBits) < nSlots)
        ++nBits;
    // The hash's top bits pick the slot: 1024 slots give 10 bits, a shift of 54.
    m_nShift = 64 - nBits;
    for (const Slot& slot : slots) {
        if (slot.nKey == kEmpty)
            continue;
        m_slots[FindSlot(slot.nKey)] = slot;
    }
}

void PairMemo::Release()
{
    std::vector<Slot>().swap(m_slots);
    m_nCount = 0;
    m_nShift = 64;
}
