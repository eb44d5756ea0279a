/*
 * Unpacks the symbol templates, head templates and weighted-difference table from the recognition
 * model, then answers by record index for their kinds, size limits and distances to measured
 * features. CheckTemplateSection examines a masked model without touching the shared tables;
 * LoadSymbolTemplates fills them and has to run before a record is read, with an index below the
 * loaded count. Records stay raw bytes read at fixed offsets. The time-signature functions at the
 * end work without the tables.
 */
#include "recognition/engine/core/SymbolTemplates.h"

#include "recognition/engine/EngineModel.h"
#include "recognition/engine/TemplateFeatures.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineOptions.h"
#include "recognition/engine/core/EngineTables.h"

#include <cstring>

namespace {

// Records the two tables have room for.
thread_local int gnSymbolTemplateRoom = 0;
thread_local int gnHeadTemplateRoom = 0;
thread_local uint8_t* gpWeightTable = nullptr; // the engine's copy of the weighted-difference table

void EnsureTable(uint8_t** ppTable, int* pnRoom, int nCount, int nRecordBytes)
{
    // A block with room for exactly nCount records is kept, so loading the same model again reuses
    // it. A smaller count is reallocated just like a larger one.
    if (*ppTable && *pnRoom == nCount)
        return;
    // The room is 0 until the new block exists, so a throw in between leaves no stale count
    // behind.
    EngineFree(ppTable);
    *pnRoom = 0;
    int nBytes = EngineByteCount(nCount, nRecordBytes);
    if (nBytes < 0)
        ThrowEngineMemoryError();
    EngineAllocOrThrow(ppTable, nBytes);
    *pnRoom = nCount;
}

inline int32_t ReadInt(const uint8_t* p)
{
    // The bytes are copied rather than read through a cast pointer, because a byte buffer need not
    // be aligned for an int32_t. They are taken in the machine's own byte order.
    int32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

const uint8_t* SymbolRecord(int t)
{
    return gpSymbolTemplates + static_cast<size_t>(t) * kSymbolTemplateBytes;
}

const uint8_t* HeadRecord(int t)
{
    return gpHeadTemplates + static_cast<size_t>(t) * kHeadTemplateBytes;
}

// Unmasks nBytes of a masked section, starting at nPosition inside it.
void UnmaskInto(uint8_t* pOut, const uint8_t* pModel, int nKind, int nPosition, int nBytes)
{
    const uint8_t* pIn = pModel + kOcrModelSectionBase[nKind] + nPosition;
    // The mask repeats from the start of the section, not of the read, so nPosition enters its
    // index. This lets a single record be unmasked without the ones before it.
    for (int i = 0; i < nBytes; ++i)
        pOut[i] = pIn[i] ^ kOcrModelMask[(i + nPosition) % kOcrModelMaskSize];
}

bool IsHeadKind(int nKind)
{
    return nKind == 0 || nKind == 1 || nKind == 2 || nKind == 4;
}

bool AreLimitsSound(int32_t nLow, int32_t nHigh)
{
    return nLow >= 0 && nLow <= nHigh && nHigh <= kTemplateSizeLimitMax;
}

} // namespace

const char* CheckTemplateSection(const uint8_t* pModel, int nSize)
{
    int nEnd = GetModelSectionEnd(kTemplateSection);
    if (!pModel || nSize < nEnd)
        return "the model is shorter than its template section";
    int nSectionBytes = nEnd - kOcrModelSectionBase[kTemplateSection];
    uint8_t header[kTemplateHeaderBytes];
    UnmaskInto(header, pModel, kTemplateSection, 0, kTemplateHeaderBytes);
    int32_t nSymbols = ReadInt(header + 4);
    int32_t nHeads = ReadInt(header + 12);
    if (nSymbols < 0 || nHeads < 0)
        return "a template count is negative";
    // Summed in 64 bits, since a large count times 260 would overflow an int and spoil the
    // comparison. Ten symbols and five heads need 16 + 2600 + 1020 = 3636 bytes.
    long long nBytes = kTemplateHeaderBytes + static_cast<long long>(nSymbols) * kSymbolTemplateBytes +
                       static_cast<long long>(nHeads) * kHeadTemplateBytes;
    if (nBytes > nSectionBytes)
        return "the templates run past their section";
    // Each record is unmasked into this local buffer, so the model itself stays masked. It has the
    // size of the larger symbol record; a head uses its first 204 bytes.
    uint8_t record[kSymbolTemplateBytes];
    int nPosition = kTemplateHeaderBytes;
    for (int t = 0; t < nSymbols; ++t, nPosition += kSymbolTemplateBytes) {
        UnmaskInto(record, pModel, kTemplateSection, nPosition, kSymbolTemplateBytes);
        if (!AreLimitsSound(ReadInt(record + 244), ReadInt(record + 248)) ||
            !AreLimitsSound(ReadInt(record + 252), ReadInt(record + 256)))
            return "a symbol template has unsound size limits";
    }
    // nPosition runs on from the symbol loop, because the heads follow the last symbol record
    // directly.
    for (int t = 0; t < nHeads; ++t, nPosition += kHeadTemplateBytes) {
        UnmaskInto(record, pModel, kTemplateSection, nPosition, kHeadTemplateBytes);
        if (!IsHeadKind(ReadInt(record)))
            return "a head template has a kind other than 0, 1, 2 or 4";
        int32_t nCondition = ReadInt(record + 8);
        if (nCondition < 0 || nCondition > 2)
            return "a head template has a condition outside 0 to 2";
    }
    if (kModelWeightTablePosition + kModelWeightTableBytes > GetModelSectionEnd(kModelWeightTableSection))
        return "the weighted-difference table does not fit its section";
    return nullptr;
}

void LoadSymbolTemplates()
{
    // The header and both template reads share this position, so they must keep the section's
    // order: header, symbols, heads. The header also has to come first because its counts size the
    // tables.
    int nPosition = 0;
    DescrambleModelSection(gnTemplateHeader, sizeof gnTemplateHeader, 1, kTemplateSection, &nPosition);
    // The model was checked when it was loaded; a failed check here means the buffer changed since.
    OcrAssert(gnTemplateHeader[1] >= 0 && gnTemplateHeader[3] >= 0);
    EnsureTable(&gpSymbolTemplates, &gnSymbolTemplateRoom, gnTemplateHeader[1], kSymbolTemplateBytes);
    EnsureTable(&gpHeadTemplates, &gnHeadTemplateRoom, gnTemplateHeader[3], kHeadTemplateBytes);
    // Every read is bounded by the section and the buffer (DescrambleModelSection).
    DescrambleModelSection(gpSymbolTemplates, kSymbolTemplateBytes, gnTemplateHeader[1], kTemplateSection,
                           &nPosition);
    DescrambleModelSection(gpHeadTemplates, kHeadTemplateBytes, gnTemplateHeader[3], kTemplateSection,
                           &nPosition);
    // This table has a fixed size, so its block is kept from one load to the next and only
    // refilled.
    if (!gpWeightTable)
        EngineAllocOrThrow(&gpWeightTable, kModelWeightTableBytes);
    nPosition = kModelWeightTablePosition;
    DescrambleModelSection(gpWeightTable, kModelWeightTableBytes, 1, kModelWeightTableSection, &nPosition);
    gpWeightedDifferenceTable = gpWeightTable;
}

void FreeSymbolTemplates()
{
    EngineFree(&gpSymbolTemplates);
    EngineFree(&gpHeadTemplates);
    // The shared pointer is cleared before its block is freed, but only if it points at this
    // module's copy; a table set by other code stays in place.
    if (gpWeightedDifferenceTable == gpWeightTable)
        gpWeightedDifferenceTable = nullptr;
    EngineFree(&gpWeightTable);
    gnSymbolTemplateRoom = 0;
    gnHeadTemplateRoom = 0;
}

int GetSymbolTemplateCount()
{
    return gnTemplateHeader[1];
}

int GetHeadTemplateCount()
{
    return gnTemplateHeader[3];
}

int GetSymbolTemplateKind(int t)
{
    return ReadInt(SymbolRecord(t) + 40);
}

int GetSymbolTemplateId(int t)
{
    return ReadInt(SymbolRecord(t));
}

int GetHeadTemplateKind(int t)
{
    return ReadInt(HeadRecord(t));
}

int GetHeadTemplateCondition(int t)
{
    return ReadInt(HeadRecord(t) + 8);
}

bool IsHeadTemplateUsable(int t)
{
    switch (GetHeadTemplateCondition(t)) {
    case 0:
        return true;
    case 1:
        return GetEngineOption1() != 0;
    case 2:
        return GetEngineOption2() != 0;
    // CheckTemplateSection turns away other conditions, so a model that passed it does not get
    // here.
    default:
        return false;
    }
}

bool SymbolTemplateSizeFits(int nWidth, int nHeight, int nSpacing, int t)
{
    // The factor 102400 is 100 for the hundredths times 1024 for the spacing's ten fraction bits,
    // which spares a rounded division. At a spacing of 20 pixels (20480), a width of 30 gives
    // 3072000; limits of 120 and 160 give 2457600 and 3276800, so the width fits.
    const uint8_t* p = SymbolRecord(t);
    // Sizes in hundredths of a staff space times the spacing, compared in 64 bits.
    int64_t nW = static_cast<int64_t>(nWidth) * 102400;
    int64_t nH = static_cast<int64_t>(nHeight) * 102400;
    int64_t s = nSpacing;
    return s * ReadInt(p + 244) <= nW && nW <= s * ReadInt(p + 248) && s * ReadInt(p + 252) <= nH &&
           nH <= s * ReadInt(p + 256);
}

int SymbolTemplateDistance(const uint8_t* pFeatures, int t)
{
    const uint8_t* p = SymbolRecord(t);
    // pFeatures holds the 90 grid values first and the 4 shape values from index 90 on. A shape
    // distance counts eight times, so that four values are not drowned by ninety.
    return FeatureDistance(pFeatures, p + 56, kFeatureGridBytes) +
           8 * FeatureDistance(pFeatures + 90, p + 236, 4);
}

int HeadTemplateDistance(const uint8_t* pGrid, int t)
{
    return FeatureDistance(pGrid, HeadRecord(t) + 24, kFeatureGridBytes);
}

int HeadTemplateDistanceWithin(const uint8_t* pGrid, int t, int nBound)
{
    // Every term is at least 0, so the sum is past the bound as soon as a part of it is; it is looked at
    // after each grid row of ten cells.
    OcrAssert(gpWeightedDifferenceTable != nullptr);
    const uint8_t* pPairs = HeadRecord(t) + 24;
    int nSum = 0;
    for (int i = 0; i < kFeatureGridBytes; i += kFeatureGridColumns) {
        for (int k = i; k < i + kFeatureGridColumns; ++k) {
            const int nValue = pPairs[2 * k];
            const int nWeight = pPairs[2 * k + 1];
            const int nDifference = pGrid[k] > nValue ? pGrid[k] - nValue : nValue - pGrid[k];
            // The table has 256 entries per weight, one for each absolute difference: weight 3 and
            // difference 10 read entry 778.
            nSum += gpWeightedDifferenceTable[nWeight * 256 + nDifference];
        }
        // A sum equal to nBound runs on to the end and is exact. A larger result may be a partial
        // sum, good for refusing a template but not for ranking it.
        if (nSum > nBound)
            return nSum;
    }
    return nSum;
}

namespace {

// The upper figures a signature is printed with: one to nine beats (a lone 1 over a 4 in a bar of one
// quarter, 8 for a bar of eight eighths) and the pairs 10 and 12.
int NumeratorBase(int nCode)
{
    // The base is 1000 plus ten times the figure, which leaves the last digit free for the
    // denominator's step; 0 marks a code that is no numerator.
    switch (nCode) {
    case 401:
        return 1010;
    case 402:
        return 1020;
    case 403:
        return 1030;
    case 404:
        return 1040;
    case 405:
        return 1050;
    case 406:
        return 1060;
    case 407:
        return 1070;
    case 408:
        return 1080;
    case 409:
        return 1090;
    case 410:
        return 1100;
    case 412:
        return 1120;
    default:
        return 0;
    }
}

int DenominatorStep(int nCode)
{
    // The step is the power of two, so 416 gives 4 because 16 is 2^4. Since 0 means refused, a
    // lower figure of 1 has no step.
    switch (nCode) {
    case 402:
        return 1;
    case 404:
        return 2;
    case 408:
        return 3;
    case 416:
        return 4;
    default:
        return 0;
    }
}

} // namespace

bool IsTimeSigNumerator(int nCode)
{
    return NumeratorBase(nCode) != 0;
}

bool IsTimeSigDenominator(int nCode)
{
    return DenominatorStep(nCode) != 0;
}

int MakeTimeSigCode(int nNumerator, int nDenominator)
{
    // A refused code ends the page here instead of returning 0, so a caller unsure of its codes
    // asks IsTimeSigNumerator and IsTimeSigDenominator first.
    int nBase = NumeratorBase(nNumerator);
    if (nBase == 0)
        ThrowProgError("progerror", __LINE__);
    int nStep = DenominatorStep(nDenominator);
    if (nStep == 0)
        ThrowProgError("progerror", __LINE__);
    // Codes 406 and 408 give 1060 + 3 = 1063. Steps stay at 4 or below, so no two accepted pairs
    // share a result.
    return nBase + nStep;
}
