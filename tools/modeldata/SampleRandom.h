#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// The generator's only source of chance. The standard distributions may differ between library versions,
// so the numbers are drawn from a fixed mixing function (SplitMix64) with our own conversions: one seed gives
// the same pages on every machine and with every compiler.
class SampleRandom
{
public:
    explicit SampleRandom(uint64_t nSeed) : m_nState(nSeed) {}

    uint64_t Next()
    {
        uint64_t z = (m_nState += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // In [0, 1), 53 bits.
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Uniform(double dLow, double dHigh) { return dLow + (dHigh - dLow) * Unit(); }
    // In [nLow, nHigh], both included.
    int Int(int nLow, int nHigh)
    {
        if (nHigh <= nLow)
            return nLow;
        return nLow + static_cast<int>(Next() % static_cast<uint64_t>(nHigh - nLow + 1));
    }
    bool Chance(double dProbability) { return Unit() < dProbability; }
    template <typename T> const T& Pick(const std::vector<T>& items) { return items[Next() % items.size()]; }
    template <typename Container> void Shuffle(Container& items)
    {
        for (uint64_t i = static_cast<uint64_t>(items.size()); i > 1; --i)
            std::swap(items[static_cast<int>(i - 1)], items[static_cast<int>(Next() % i)]);
    }

    // A seed of its own for item nIndex of a run, independent of how many numbers earlier items drew.
    static uint64_t Derive(uint64_t nSeed, uint64_t nIndex)
    {
        SampleRandom mix(nSeed ^ (nIndex * 0xD1B54A32D192ED03ULL));
        mix.Next();
        return mix.Next();
    }

private:
    uint64_t m_nState;
};
