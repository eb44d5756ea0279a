#include "recognition/engine/links/PairMemo.h"

#include "recognition/engine/core/EngineChecks.h"

void PairMemo::Rehash(size_t nSlots)
{
    OcrAssert(nSlots > 0 && (nSlots & (nSlots - 1)) == 0);
    std::vector<uint64_t> keys(nSlots, kEmpty);
    std::vector<int> values(nSlots, 0);
    keys.swap(m_keys);
    values.swap(m_values);
    int nBits = 0;
    while ((size_t{1} << nBits) < nSlots)
        ++nBits;
    m_nShift = 64 - nBits;
    for (size_t k = 0; k < keys.size(); ++k) {
        if (keys[k] == kEmpty)
            continue;
        const size_t nSlot = FindSlot(keys[k]);
        m_keys[nSlot] = keys[k];
        m_values[nSlot] = values[k];
    }
}

void PairMemo::Release()
{
    std::vector<uint64_t>().swap(m_keys);
    std::vector<int>().swap(m_values);
    m_nCount = 0;
    m_nShift = 64;
}
