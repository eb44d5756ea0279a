#include "recognition/engine/aiengine/InkRunScan.h"

#include <cstring>

namespace {

// Collects the runs from rows of 64-column words given top to bottom. Column nLeft + 64 w + i of a row
// is bit 63 - i of word w (the order of the picture's bytes, so a row is taken over with whole-word
// shifts). A row equal to the one above costs a comparison per word.
class RunCollector
{
public:
    RunCollector(int nLeft, int nColumns)
        : m_nLeft(nLeft), m_nColumns(nColumns), m_nWords((nColumns + 63) / 64),
          m_previous(static_cast<size_t>(m_nWords), 0), m_start(static_cast<size_t>(nColumns), 0)
    {
        m_events.reserve(20000);
    }

    int Words() const { return m_nWords; }

    // Clears the bits beyond the last column in the row's last word.
    uint64_t LastWordMask() const
    {
        const int k = m_nColumns - 64 * (m_nWords - 1);
        return k >= 64 ? ~uint64_t{0} : ~uint64_t{0} << (64 - k);
    }

    void Row(int nRow, const uint64_t* pWords)
    {
        for (int w = 0; w < m_nWords; ++w) {
            const uint64_t now = pWords[w];
            const uint64_t was = m_previous[static_cast<size_t>(w)];
            const uint64_t changed = now ^ was;
            if (!changed)
                continue;
            for (uint64_t m = changed & now; m; m &= m - 1)
                m_start[static_cast<size_t>(64 * w + Bit(m))] = nRow;
            for (uint64_t m = changed & was; m; m &= m - 1) {
                const int c = 64 * w + Bit(m);
                m_events.push_back(VerticalRun{m_nLeft + c, m_start[static_cast<size_t>(c)], nRow, 0});
            }
            m_previous[static_cast<size_t>(w)] = now;
        }
    }

    // Ends the runs still open at nLastRow and hands all of them over in column order.
    void Finish(int nLastRow, std::vector<VerticalRun>* pRuns)
    {
        for (int w = 0; w < m_nWords; ++w)
            for (uint64_t m = m_previous[static_cast<size_t>(w)]; m; m &= m - 1) {
                const int c = 64 * w + Bit(m);
                m_events.push_back(VerticalRun{m_nLeft + c, m_start[static_cast<size_t>(c)], nLastRow, 0});
            }
        // A column's runs were met top to bottom; a stable sort by column keeps that order.
        std::vector<int> first(static_cast<size_t>(m_nColumns) + 1, 0);
        for (const VerticalRun& run : m_events)
            ++first[static_cast<size_t>(run.x - m_nLeft) + 1];
        for (int c = 0; c < m_nColumns; ++c)
            first[static_cast<size_t>(c) + 1] += first[static_cast<size_t>(c)];
        pRuns->resize(m_events.size());
        for (const VerticalRun& run : m_events)
            (*pRuns)[static_cast<size_t>(first[static_cast<size_t>(run.x - m_nLeft)]++)] = run;
    }

private:
    // The column offset inside the word of the lowest set bit of m, which is non-zero; m &= m - 1 then
    // clears that bit.
    static int Bit(uint64_t m) { return 63 - __builtin_ctzll(m); }

    int m_nLeft;
    int m_nColumns;
    int m_nWords;
    std::vector<uint64_t> m_previous;
    std::vector<int> m_start;
    std::vector<VerticalRun> m_events;
};

uint64_t LoadBigEndian(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return __builtin_bswap64(v);
}

// Eight pixels of one byte each as eight bits, the first pixel the highest: a bit for each zero byte.
uint8_t InkBitsOfEightBytes(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    // The top bit of every byte that is zero, then those eight bits gathered into the top byte (each
    // lands on its own bit, so no two products meet or carry).
    const uint64_t zero = ~(((v & kLow7) + kLow7) | v | kLow7) >> 7;
    return static_cast<uint8_t>((zero * 0x8040201008040201ULL) >> 56);
}

} // namespace

void ScanInkRunsOfBits(const InkBitRows& bits, int nLeft, int nTop, int nRight, int nBottom,
                       std::vector<VerticalRun>* pRuns)
{
    pRuns->clear();
    if (nRight <= nLeft || nBottom <= nTop)
        return;
    RunCollector collector(nLeft, nRight - nLeft);
    const int nWords = collector.Words();
    const uint64_t lastMask = collector.LastWordMask();
    // The row's bytes under the columns, copied beside a zero tail so that every word reads whole bytes
    // and the shifted-in byte after the last one is there.
    const int nFirstByte = nLeft >> 3;
    const int nBytes = ((nRight - 1) >> 3) - nFirstByte + 1;
    const int nShift = nLeft & 7;
    std::vector<uint8_t> row(static_cast<size_t>(nWords) * 8 + 16, 0);
    std::vector<uint64_t> words(static_cast<size_t>(nWords), 0);
    const uint64_t flip = bits.bInkIsSetBit ? 0 : ~uint64_t{0};
    for (int r = nTop; r < nBottom; ++r) {
        std::memcpy(row.data(), bits.pTopRow + static_cast<std::ptrdiff_t>(r) * bits.nStride + nFirstByte,
                    static_cast<size_t>(nBytes));
        for (int w = 0; w < nWords; ++w) {
            const uint8_t* p = row.data() + 8 * w;
            uint64_t v = LoadBigEndian(p);
            if (nShift)
                v = (v << nShift) | (p[8] >> (8 - nShift));
            words[static_cast<size_t>(w)] = v ^ flip;
        }
        words[static_cast<size_t>(nWords) - 1] &= lastMask;
        collector.Row(r, words.data());
    }
    collector.Finish(nBottom - 1, pRuns);
}

void ScanInkRunsOfBytes(const uint8_t* pPixels, int nLeft, int nTop, int nWidth, int nHeight,
                        std::vector<VerticalRun>* pRuns)
{
    pRuns->clear();
    if (nWidth <= 0 || nHeight <= 0)
        return;
    RunCollector collector(nLeft, nWidth);
    const int nWords = collector.Words();
    std::vector<uint64_t> words(static_cast<size_t>(nWords), 0);
    for (int r = 0; r < nHeight; ++r) {
        const uint8_t* pRow = pPixels + static_cast<size_t>(r) * nWidth;
        for (int w = 0; w < nWords; ++w) {
            const int nFrom = 64 * w;
            const int n = nWidth - nFrom < 64 ? nWidth - nFrom : 64;
            uint64_t v = 0;
            int i = 0;
            for (; i + 8 <= n; i += 8)
                v |= static_cast<uint64_t>(InkBitsOfEightBytes(pRow + nFrom + i)) << (56 - i);
            for (; i < n; ++i)
                v |= static_cast<uint64_t>(pRow[nFrom + i] == 0) << (63 - i);
            words[static_cast<size_t>(w)] = v;
        }
        collector.Row(nTop + r, words.data());
    }
    collector.Finish(nTop + nHeight - 1, pRuns);
}
