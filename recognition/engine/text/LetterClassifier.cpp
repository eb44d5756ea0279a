/*
 * Loads the letter tables of the model and finds candidate characters for a glyph by a search in
 * three stages, each narrowing the records the next one visits. LoadCharPrototypes must succeed
 * first; it unpacks the features for quick comparison and calls ActivatePrototypes, which limits
 * the search to the engine's character set. ClassifyCharacter then looks for a remembered answer
 * and runs ClassifyGlyph only when there is none. The remaining functions rate measurements and
 * darkness against the class records. Tables, search lists and remembered answers are
 * thread-local, so each thread loads and frees its own.
 */
#include "recognition/engine/text/LetterClassifier.h"

#include "recognition/engine/EngineModel.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/image/Smoothing.h"
#include "recognition/engine/text/CellCache.h"
#include "recognition/engine/text/CharClasses.h"
#include "recognition/engine/text/ShapeFeatures.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kLetterSection = 0;
constexpr int kMaxItems = 65535; // list entries carry 16-bit indices

// Owns the raw records as read from the model, apart from the active flags, which are rewritten in
// place. The three lists are scratch space that each classification overwrites.
struct LetterTables
{
    int32_t anHeader[26];
    uint8_t* pClasses = nullptr;
    uint8_t* pPrototypes = nullptr;
    uint8_t* pClusters = nullptr;
    uint8_t* pSuperClusters = nullptr;
    int nClasses = 0;
    int nPrototypes = 0;
    int nClusters = 0;
    int nSuperClusters = 0;
    int32_t anClassMap[256];
    // Search lists: (16-bit distance, 16-bit index) per entry.
    uint32_t* pList1 = nullptr;
    uint32_t* pList2 = nullptr;
    uint32_t* pList3 = nullptr;
};
thread_local LetterTables gLetters;

// The feature pairs of every record of one stage unpacked (UnpackShapePrototype), n features a record: each
// glyph is weighed against dozens of prototypes, and unpacking their bytes each time was most of the weighing.
struct UnpackedStage
{
    uint8_t* pReferences = nullptr;
    uint16_t* pRowStarts = nullptr;
    int nFeatures = 0;
};
thread_local UnpackedStage gUnpackedSuper;   // 12 features
thread_local UnpackedStage gUnpackedCluster; // 40
thread_local UnpackedStage gUnpackedProto;   // 96

void UnpackStage(UnpackedStage* pStage, const uint8_t* pRecords, int nRecordBytes, int nOffset, int nRecords,
                 int nFeatures)
{
    // A stage without records still gets a block of one element, so the allocation size is never
    // 0.
    const int nCount = nRecords > 0 ? nRecords * nFeatures : 1;
    EngineAllocOrThrow(&pStage->pReferences, nCount);
    EngineAllocOrThrow(&pStage->pRowStarts, nCount * static_cast<int>(sizeof(uint16_t)));
    pStage->nFeatures = nFeatures;
    for (int i = 0; i < nRecords; ++i) {
        // One int32 holds a pair of features, so 48 entries are enough for the largest stage, the
        // 96 features of a prototype.
        int32_t anPairs[48];
        std::memcpy(anPairs, pRecords + static_cast<size_t>(i) * nRecordBytes + nOffset,
                    sizeof(int32_t) * static_cast<size_t>(nFeatures / 2));
        UnpackShapePrototype(anPairs, nFeatures, pStage->pReferences + static_cast<size_t>(i) * nFeatures,
                             pStage->pRowStarts + static_cast<size_t>(i) * nFeatures);
    }
}

void FreeStage(UnpackedStage* pStage)
{
    EngineFree(&pStage->pReferences);
    EngineFree(&pStage->pRowStarts);
    pStage->nFeatures = 0;
}

// The limit lets the sum stop early. A result above it only says that the record is too far away,
// so callers must drop it and not use it as a distance.
int StageDistanceWithin(const UnpackedStage& stage, int nRecord, const uint8_t* pFeatures, int64_t nLimit)
{
    const size_t nStart = static_cast<size_t>(nRecord) * stage.nFeatures;
    return UnpackedShapeDistanceWithin(pFeatures, stage.pReferences + nStart, stage.pRowStarts + nStart,
                                       stage.nFeatures, nLimit);
}

int32_t ReadInt(const uint8_t* pRecord, int nInt)
{
    // Records are byte arrays, so integers are copied out with memcpy rather than read through a
    // cast pointer. The index counts int32 fields: 11 means byte 44.
    int32_t v;
    std::memcpy(&v, pRecord + 4 * nInt, 4);
    return v;
}

const uint8_t* Prototype(int i)
{
    return gLetters.pPrototypes + static_cast<size_t>(i) * kCharPrototypeBytes;
}
const uint8_t* Cluster(int i)
{
    return gLetters.pClusters + static_cast<size_t>(i) * kCharClusterBytes;
}
const uint8_t* SuperCluster(int i)
{
    return gLetters.pSuperClusters + static_cast<size_t>(i) * kCharSuperClusterBytes;
}
const uint8_t* ClassRecord(int i)
{
    return gLetters.pClasses + static_cast<size_t>(i) * kCharClassBytes;
}

void SetActive(uint8_t* pRecord, int nInt, int32_t v)
{
    std::memcpy(pRecord + 4 * nInt, &v, 4);
}

// The first two integers of a cluster or super-cluster are a half-open range of children. An empty
// range is accepted, and the end may equal the number of children.
bool RangeOk(const uint8_t* pRecord, int nLimit)
{
    int32_t a = ReadInt(pRecord, 0);
    int32_t b = ReadInt(pRecord, 1);
    return a >= 0 && a <= b && b <= nLimit;
}

// The search and ActivatePrototypes index children straight from these ranges without further
// checks, so this has to pass before either of them runs.
bool TablesHoldTogether()
{
    for (int i = 0; i < gLetters.nClusters; ++i)
        if (!RangeOk(Cluster(i), gLetters.nPrototypes))
            return false;
    for (int i = 0; i < gLetters.nSuperClusters; ++i)
        if (!RangeOk(SuperCluster(i), gLetters.nClusters))
            return false;
    return true;
}

// Sorts by distance and keeps the first entry and every following entry k while
// d_k + step * k - d_0 < limit.
int RetainNear(uint32_t* pList, int n, int nStep, int nLimit)
{
    // The rank penalty also bounds the length of the result: step 4 with limit 501 keeps at most
    // 126 entries, step 20 with limit 801 at most 41. The scan ends at the first entry that fails.
    QuickSort16(pList, n);
    if (n == 0)
        return 0;
    int d0 = static_cast<int16_t>(pList[0] & 0xFFFF);
    int k = 1;
    while (k < n && static_cast<int16_t>(pList[k] & 0xFFFF) + nStep * k - d0 < nLimit)
        ++k;
    return k;
}

uint32_t ListEntry(int d, int nIndex)
{
    // The distance is read back as a signed 16-bit value, so it is capped at 32767 to stay
    // positive. Distance 300 with index 5 packs to 0x0005012C; sorting looks at the low half, and
    // the index travels along in the high half.
    int nDistance = d > 32767 ? 32767 : d;
    return static_cast<uint32_t>(nDistance & 0xFFFF) | (static_cast<uint32_t>(nIndex) << 16);
}

// The answers for the glyphs classified since the prototypes were made active. The text reader reads each
// text picture of a page over several segmentations and passes, so the same glyph comes back many times
// (from a quarter to two thirds of a page's classifications on the corpus pages). An answer depends only on the glyph's
// bytes and size, the cost scale and the tables, so a glyph seen before takes its stored answer, found by
// a hash of all of these and then compared byte by byte. Bounded: a slot is taken by the last glyph that
// hashed to it, and when the glyph store is full every answer is forgotten and the store starts again.
constexpr int kLetterMemoSlots = 4096; // a power of two

// One stored answer together with everything needed to prove that it belongs to a glyph. The
// pixels themselves lie in the glyph store at nGlyphOffset.
struct LetterMemoSlot
{
    uint64_t nKey;
    int32_t nWidth; // 0 for an empty slot
    int32_t nHeight;
    int32_t nScale;
    int32_t nGlyphOffset;
    int32_t nCount;
    int32_t nDarkness;
    int32_t anDistance[kMaxCellCandidates];
    int32_t anPosition[kMaxCellCandidates];
    int32_t anReference[kMaxCellCandidates];
    int32_t anStyles[kMaxCellCandidates];
    uint8_t acChar[kMaxCellCandidates];
};

struct LetterMemo
{
    LetterMemoSlot* pSlots = nullptr;
    uint8_t* pGlyphs = nullptr;
    int nGlyphBytesUsed = 0;
};
thread_local LetterMemo gLetterMemo;

void ForgetLetters()
{
    // Zeroing sets each width to 0, which no classified glyph has, so old answers can't match. The
    // memory is kept for reuse.
    if (gLetterMemo.pSlots)
        std::memset(gLetterMemo.pSlots, 0, sizeof(LetterMemoSlot) * kLetterMemoSlots);
    gLetterMemo.nGlyphBytesUsed = 0;
}

void FreeLetterMemo()
{
    EngineFree(&gLetterMemo.pSlots);
    EngineFree(&gLetterMemo.pGlyphs);
    gLetterMemo.nGlyphBytesUsed = 0;
}

uint64_t LetterKey(const uint8_t* pGlyph, int nWidth, int nHeight, int nScale)
{
    constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;
    // Size and scale go in first, so equal bytes with another shape, such as 4 by 6 and 6 by 4,
    // start from different values.
    uint64_t x = (static_cast<uint64_t>(nWidth) << 40) ^ (static_cast<uint64_t>(nHeight) << 20) ^
                 static_cast<uint64_t>(static_cast<uint32_t>(nScale));
    const int n = nWidth * nHeight;
    int i = 0;
    // Pixels are mixed eight at a time and the rest as one tail: a 10 by 5 glyph gives six full
    // words and a tail of 2 bytes.
    for (; i + 8 <= n; i += 8) {
        uint64_t v;
        std::memcpy(&v, pGlyph + i, 8);
        x = (x ^ v) * kMix;
        x ^= x >> 29;
    }
    uint64_t nTail = 0;
    for (; i < n; ++i)
        nTail = nTail << 8 | pGlyph[i];
    x = (x ^ nTail) * kMix;
    // The slot number comes from the low 12 bits, so the high half is folded down to let it take
    // part in the choice.
    return x ^ (x >> 32);
}

LetterMemoSlot& LetterSlot(uint64_t nKey)
{
    return gLetterMemo.pSlots[nKey & (kLetterMemoSlots - 1)];
}

bool RecallLetter(CellRecord* pResult, uint64_t nKey, const uint8_t* pGlyph, int nWidth, int nHeight,
                  int nScale)
{
    if (!gLetterMemo.pSlots)
        return false;
    const LetterMemoSlot& slot = LetterSlot(nKey);
    const size_t nBytes = static_cast<size_t>(nWidth) * nHeight;
    // The cheap fields are compared first, and the pixels settle it, since different glyphs may
    // share a key. The size test also has to precede memcmp, because nBytes is the length of the
    // stored glyph only when both sizes agree.
    if (slot.nWidth != nWidth || slot.nHeight != nHeight || slot.nScale != nScale || slot.nKey != nKey ||
        std::memcmp(gLetterMemo.pGlyphs + slot.nGlyphOffset, pGlyph, nBytes) != 0)
        return false;
    // Exactly what a classification writes: the count, the candidates it lists and the darkness.
    pResult->nCount = slot.nCount;
    for (int i = 0; i < slot.nCount; ++i) {
        pResult->anDistance[i] = slot.anDistance[i];
        pResult->anPosition[i] = slot.anPosition[i];
        pResult->anReference[i] = slot.anReference[i];
        pResult->acChar[i] = slot.acChar[i];
        pResult->anStyles[i] = slot.anStyles[i];
    }
    pResult->nDarkness = slot.nDarkness;
    return true;
}

void RememberLetter(const CellRecord& result, uint64_t nKey, const uint8_t* pGlyph, int nWidth, int nHeight,
                    int nScale)
{
    // Without room for the store the classifier only works as it would without one.
    if (!gLetterMemo.pSlots) {
        if (!EngineAlloc(&gLetterMemo.pSlots, static_cast<int>(sizeof(LetterMemoSlot)) * kLetterMemoSlots))
            return;
        // Both blocks are needed together. If the second can't be had, the first is released, so
        // that a non-null pSlots always means the glyph store exists too.
        if (!EngineAlloc(&gLetterMemo.pGlyphs, kLetterMemoGlyphBytes)) {
            FreeLetterMemo();
            return;
        }
        gLetterMemo.nGlyphBytesUsed = 0;
    }
    const int nBytes = nWidth * nHeight;
    // ClassifyCharacter admits at most 100 by 80 pixels, or 8000 bytes, so a glyph always fits
    // into the emptied store of 4 MiB. This must happen before the slot is filled, or the new
    // answer would be wiped with the old ones.
    if (nBytes > kLetterMemoGlyphBytes - gLetterMemo.nGlyphBytesUsed)
        ForgetLetters();
    LetterMemoSlot& slot = LetterSlot(nKey);
    slot.nKey = nKey;
    slot.nWidth = nWidth;
    slot.nHeight = nHeight;
    slot.nScale = nScale;
    slot.nGlyphOffset = gLetterMemo.nGlyphBytesUsed;
    std::memcpy(gLetterMemo.pGlyphs + gLetterMemo.nGlyphBytesUsed, pGlyph, static_cast<size_t>(nBytes));
    // Replacing a slot doesn't give back the bytes of its former glyph; they stay used until the
    // whole store is emptied.
    gLetterMemo.nGlyphBytesUsed += nBytes;
    slot.nCount = result.nCount;
    for (int i = 0; i < result.nCount; ++i) {
        slot.anDistance[i] = result.anDistance[i];
        slot.anPosition[i] = result.anPosition[i];
        slot.anReference[i] = result.anReference[i];
        slot.acChar[i] = result.acChar[i];
        slot.anStyles[i] = result.anStyles[i];
    }
    slot.nDarkness = result.nDarkness;
}

} // namespace

bool LoadCharPrototypes()
{
    // Loading over existing tables would lose their memory, so FreeCharPrototypes has to come
    // before a second load.
    OcrAssert(gLetters.pClasses == nullptr && gLetters.pPrototypes == nullptr);
    if (!IsOcrModelLoaded())
        return false;
    int nSectionBytes = GetModelSectionEnd(kLetterSection) - kOcrModelSectionBase[kLetterSection];
    if (nSectionBytes < kCharClassHeaderBytes)
        return false;
    // The position is handed from one read to the next, so the reads must follow the order of the
    // section: header, classes, prototypes, clusters, super-clusters.
    int nPosition = 0;
    DescrambleModelSection(gLetters.anHeader, kCharClassHeaderBytes, 1, kLetterSection, &nPosition);
    int nClasses = gLetters.anHeader[1];
    int nPrototypes = gLetters.anHeader[3];
    int nClusters = gLetters.anHeader[4];
    int nSuper = gLetters.anHeader[5];
    // A model without letters reads nothing: the text reading is off, as for a damaged section.
    if (nClasses <= 0 || nClasses > 256 || nPrototypes <= 0 || nPrototypes > kMaxItems || nClusters < 0 ||
        nClusters > kMaxItems || nSuper < 0 || nSuper > kMaxItems)
        return false;
    long long nNeeded = kCharClassHeaderBytes + static_cast<long long>(nClasses) * kCharClassBytes +
                        static_cast<long long>(nPrototypes) * kCharPrototypeBytes +
                        static_cast<long long>(nClusters) * kCharClusterBytes +
                        static_cast<long long>(nSuper) * kCharSuperClusterBytes;
    // The size is checked before anything is allocated, so a refusal up to here leaves nothing to
    // free.
    if (nNeeded > nSectionBytes)
        return false;
    EngineAllocOrThrow(&gLetters.pClasses, nClasses * kCharClassBytes);
    EngineAllocOrThrow(&gLetters.pPrototypes, nPrototypes * kCharPrototypeBytes);
    EngineAllocOrThrow(&gLetters.pClusters, nClusters * kCharClusterBytes);
    EngineAllocOrThrow(&gLetters.pSuperClusters, nSuper * kCharSuperClusterBytes);
    // The extra entry keeps each list from having size 0 when its stage has no records.
    EngineAllocOrThrow(&gLetters.pList1, (nSuper + 1) * 4);
    EngineAllocOrThrow(&gLetters.pList2, (nClusters + 1) * 4);
    EngineAllocOrThrow(&gLetters.pList3, (nPrototypes + 1) * 4);
    DescrambleModelSection(gLetters.pClasses, kCharClassBytes, nClasses, kLetterSection, &nPosition);
    DescrambleModelSection(gLetters.pPrototypes, kCharPrototypeBytes, nPrototypes, kLetterSection,
                           &nPosition);
    DescrambleModelSection(gLetters.pClusters, kCharClusterBytes, nClusters, kLetterSection, &nPosition);
    DescrambleModelSection(gLetters.pSuperClusters, kCharSuperClusterBytes, nSuper, kLetterSection,
                           &nPosition);
    // The counts are stored before the range check because TablesHoldTogether reads them from
    // gLetters.
    gLetters.nClasses = nClasses;
    gLetters.nPrototypes = nPrototypes;
    gLetters.nClusters = nClusters;
    gLetters.nSuperClusters = nSuper;
    if (!TablesHoldTogether()) {
        FreeCharPrototypes();
        return false;
    }
    // The offsets skip the leading fields of a record. The pairs end just before its last integer,
    // the active flag: 20 + 6 * 4 = 44 for super-clusters, 20 + 20 * 4 = 100 for clusters and 48 +
    // 48 * 4 = 240 for prototypes.
    UnpackStage(&gUnpackedSuper, gLetters.pSuperClusters, kCharSuperClusterBytes, 20, nSuper, 12);
    UnpackStage(&gUnpackedCluster, gLetters.pClusters, kCharClusterBytes, 20, nClusters, 40);
    UnpackStage(&gUnpackedProto, gLetters.pPrototypes, kCharPrototypeBytes, 48, nPrototypes, 96);
    // The last class with a code wins; codes of no class map to 0, except that code 0 takes the
    // index 255 when there are fewer than 256 classes.
    std::memset(gLetters.anClassMap, 0, sizeof gLetters.anClassMap);
    for (int i = 0; i < 256; ++i) {
        int nCode = i < nClasses ? ClassRecord(i)[0] : 0;
        gLetters.anClassMap[nCode] = i;
    }
    // Comes last, as it walks the checked ranges and sets the flags without which the search would
    // skip records.
    ActivatePrototypes();
    return true;
}

void FreeCharPrototypes()
{
    // The remembered answers were computed from these tables, so they go as well and can't be
    // returned after another load.
    FreeLetterMemo();
    FreeStage(&gUnpackedSuper);
    FreeStage(&gUnpackedCluster);
    FreeStage(&gUnpackedProto);
    EngineFree(&gLetters.pClasses);
    EngineFree(&gLetters.pPrototypes);
    EngineFree(&gLetters.pClusters);
    EngineFree(&gLetters.pSuperClusters);
    EngineFree(&gLetters.pList1);
    EngineFree(&gLetters.pList2);
    EngineFree(&gLetters.pList3);
    gLetters.nClasses = 0;
    gLetters.nPrototypes = 0;
    gLetters.nClusters = 0;
    gLetters.nSuperClusters = 0;
}

bool HasCharPrototypes()
{
    return gLetters.pPrototypes != nullptr;
}

void ActivatePrototypes()
{
    // The answers were given with the prototypes active before.
    ForgetLetters();
    // The flags are cleared in full first, because the loop below only ever sets them. A record
    // that no range reaches therefore stays inactive.
    for (int i = 0; i < gLetters.nPrototypes; ++i)
        SetActive(gLetters.pPrototypes + static_cast<size_t>(i) * kCharPrototypeBytes, 60, 0);
    for (int i = 0; i < gLetters.nClusters; ++i)
        SetActive(gLetters.pClusters + static_cast<size_t>(i) * kCharClusterBytes, 25, 0);
    for (int i = 0; i < gLetters.nSuperClusters; ++i)
        SetActive(gLetters.pSuperClusters + static_cast<size_t>(i) * kCharSuperClusterBytes, 11, 0);
    for (int s = 0; s < gLetters.nSuperClusters; ++s) {
        uint8_t* pSuper = gLetters.pSuperClusters + static_cast<size_t>(s) * kCharSuperClusterBytes;
        for (int c = ReadInt(pSuper, 0); c < ReadInt(pSuper, 1); ++c) {
            uint8_t* pCluster = gLetters.pClusters + static_cast<size_t>(c) * kCharClusterBytes;
            for (int p = ReadInt(pCluster, 0); p < ReadInt(pCluster, 1); ++p) {
                uint8_t* pProto = gLetters.pPrototypes + static_cast<size_t>(p) * kCharPrototypeBytes;
                // One usable prototype activates its cluster and super-cluster, so the search can
                // skip a branch with none. The character set is consulted only here, so a change
                // to it takes effect with the next call.
                if (IsCharInEngineSet(pProto[8])) {
                    SetActive(pProto, 60, 1);
                    SetActive(pCluster, 25, 1);
                    SetActive(pSuper, 11, 1);
                }
            }
        }
    }
}

int AcceptanceThreshold(int32_t p, int32_t q)
{
    // Amounts to p + q * 14000 / 1024, with the product formed in 64 bits. For p = 500 and q = 100
    // this is 1912000 / 1024, or 1867.
    return static_cast<int>((static_cast<long long>(p) * 1024 + static_cast<long long>(q) * 14000) / 1024);
}

void AspectFeature(uint8_t* pFeatures96, int nWidth, int nHeight)
{
    int nAngle = Atan2Fix(nHeight, nWidth);
    int v = RoundDiv(nAngle * 160, 1024);
    v = v < 0 ? 0 : v > 255 ? 255 : v;
    // The value replaces the last six of the 96 features, so this has to run after
    // ComputeShapeFeatures has filled the array.
    for (int i = 90; i < 96; ++i)
        pFeatures96[i] = static_cast<uint8_t>(v);
}

int GlyphDarkness(const uint8_t* pGlyph, int nWidth, int nHeight)
{
    if (nHeight <= 0)
        return 0;
    long long nSum = 0;
    for (int i = 0; i < nWidth * nHeight; ++i)
        nSum += pGlyph[i];
    long long v = nSum * 16384;
    // The root of 16384 is 128, so the result is 128 times the root of the pixel sum, divided by
    // the height. A 10 by 10 glyph with every pixel 100 gives 12800 / 10 = 1280. Sums from 131072
    // up are treated alike, as the product is capped at INT_MAX.
    return IntSqrt(static_cast<int>(v > INT_MAX ? INT_MAX : v)) / nHeight;
}

namespace {

// Expects nCount to be 0 on entry, as candidates are appended to the record. With no prototype
// near enough, the count stays 0 and only the darkness is written.
void ClassifyGlyph(CellRecord* pResult, const uint8_t* pGlyph, int nWidth, int nHeight)
{
    uint8_t a96[96];
    uint8_t a40[40];
    uint8_t a12[12];
    ComputeShapeFeatures(a96, a40, a12, pGlyph, nWidth, nHeight);
    AspectFeature(a96, nWidth, nHeight);

    // Each stage compares the glyph with every candidate of the stage before. A candidate only counts when
    // its distance is within its acceptance threshold and near enough the best so far to be listed (a closer
    // one is always listed); the distance is summed only up to that limit.
    auto Limit = [](int64_t nAccept, int nBest, int64_t nNear) {
        // The sum is formed in 64 bits because nBest starts at INT_MAX, where adding the margin
        // would overflow an int.
        return std::min(nAccept, static_cast<int64_t>(nBest) + nNear);
    };
    int n1 = 0;
    int nBest = INT_MAX;
    for (int s = 0; s < gLetters.nSuperClusters; ++s) {
        const uint8_t* pSuper = SuperCluster(s);
        if (!ReadInt(pSuper, 11))
            continue;
        const int nAccept = AcceptanceThreshold(ReadInt(pSuper, 2), ReadInt(pSuper, 3));
        int d = StageDistanceWithin(gUnpackedSuper, s, a12, Limit(nAccept, nBest, 300));
        if (d > nAccept || d - static_cast<int64_t>(nBest) > 300)
            continue;
        nBest = d < nBest ? d : nBest;
        if (d - nBest <= 300)
            gLetters.pList1[n1++] = ListEntry(d, s);
    }
    // Entries were listed against the best distance known at that moment, so the list is judged
    // again with the final one. After 900 and 1100, a later 500 becomes the best: 900 stays (404
    // with its rank penalty), while 1100 is dropped (608).
    n1 = RetainNear(gLetters.pList1, n1, 4, 501);

    int n2 = 0;
    nBest = INT_MAX;
    // Only children of the retained super-clusters are visited, in order of distance, so a low
    // best is likely to be found early and later sums can stop sooner.
    for (int k = 0; k < n1; ++k) {
        const uint8_t* pSuper = SuperCluster(static_cast<int>(gLetters.pList1[k] >> 16));
        for (int c = ReadInt(pSuper, 0); c < ReadInt(pSuper, 1); ++c) {
            const uint8_t* pCluster = Cluster(c);
            if (!ReadInt(pCluster, 25))
                continue;
            const int nAccept = AcceptanceThreshold(ReadInt(pCluster, 2), ReadInt(pCluster, 3));
            int d = StageDistanceWithin(gUnpackedCluster, c, a40, Limit(nAccept, nBest, 600));
            if (d > nAccept || d - static_cast<int64_t>(nBest) > 600)
                continue;
            nBest = d < nBest ? d : nBest;
            if (d - nBest <= 600)
                gLetters.pList2[n2++] = ListEntry(d, c);
        }
    }
    n2 = RetainNear(gLetters.pList2, n2, 20, 801);

    int n3 = 0;
    nBest = INT_MAX;
    for (int k = 0; k < n2; ++k) {
        const uint8_t* pCluster = Cluster(static_cast<int>(gLetters.pList2[k] >> 16));
        for (int p = ReadInt(pCluster, 0); p < ReadInt(pCluster, 1); ++p) {
            const uint8_t* pProto = Prototype(p);
            if (!ReadInt(pProto, 60))
                continue;
            // The cost scale is positive, so scaled costs over 20000 and 9431 are distances over those
            // divided by the scale, rounded down.
            const int nScale = GetCellCostScale();
            // Quote characters carry a handicap of 400. It is taken off the limit here and added
            // to the distance below, so with a limit of 1500 a quote may differ by at most 1100.
            const int nQuote = pProto[8] == '\'' || pProto[8] == '"' ? 400 : 0;
            const int64_t nLimit = Limit(static_cast<int64_t>(ReadInt(pProto, 5)) + 20000 / nScale, nBest,
                                         9431 / nScale) - nQuote;
            int d = StageDistanceWithin(gUnpackedProto, p, a96, nLimit);
            if (d > nLimit)
                continue;
            d += nQuote;
            if (ScaleCellCost(d - ReadInt(pProto, 5)) > 20000)
                continue;
            nBest = d < nBest ? d : nBest;
            if (ScaleCellCost(d - nBest) <= 9431)
                gLetters.pList3[n3++] = ListEntry(d, p);
        }
    }
    QuickSort16(gLetters.pList3, n3);
    if (n3 > 0) {
        int d0 = static_cast<int16_t>(gLetters.pList3[0] & 0xFFFF);
        // The list is sorted, so the first entry for a character has its smallest distance.
        // Entries beyond the margin from the final best, listed while the best was still worse,
        // end the loop.
        for (int k = 0; k < n3 && pResult->nCount < kMaxCellCandidates; ++k) {
            int d = static_cast<int16_t>(gLetters.pList3[k] & 0xFFFF);
            if (ScaleCellCost(d - d0) >= 9432)
                break;
            const uint8_t* pProto = Prototype(static_cast<int>(gLetters.pList3[k] >> 16));
            // A further prototype of a listed character adds only its style bits; distance and
            // reference stay those of the nearer one. This merging ends once the record is full.
            int nFound = FindCellCandidate(pResult, pProto[8]);
            if (nFound >= 0) {
                pResult->anStyles[nFound] |= ReadInt(pProto, 6);
                continue;
            }
            int i = pResult->nCount++;
            pResult->anDistance[i] = d;
            pResult->anPosition[i] = 0;
            pResult->anReference[i] = ReadInt(pProto, 5);
            pResult->acChar[i] = pProto[8];
            pResult->anStyles[i] = ReadInt(pProto, 6);
        }
    }
    pResult->nDarkness = GlyphDarkness(pGlyph, nWidth, nHeight);
}

} // namespace

void ClassifyCharacter(CellRecord* pResult, const uint8_t* pGlyph, int nWidth, int nHeight)
{
    // Clearing the count first means that a refused glyph reads as having no candidates. The other
    // fields, darkness included, are then left as they were.
    pResult->nCount = 0;
    if (nHeight > 80 || nWidth > 100 || nWidth <= 0 || nHeight <= 0 || !HasCharPrototypes())
        return;
    // The scale decides which candidates are kept, so it is part of the key: the same glyph under
    // another scale is classified anew.
    const int nScale = GetCellCostScale();
    const uint64_t nKey = LetterKey(pGlyph, nWidth, nHeight, nScale);
    if (RecallLetter(pResult, nKey, pGlyph, nWidth, nHeight, nScale))
        return;
    ClassifyGlyph(pResult, pGlyph, nWidth, nHeight);
    RememberLetter(*pResult, nKey, pGlyph, nWidth, nHeight, nScale);
}

int GetCharClassCount()
{
    return gLetters.nClasses;
}

int GetCharClassIndex(int nCode)
{
    // The index 0 is ambiguous: it stands for class 0 and also for a code that no class has.
    return gLetters.anClassMap[nCode & 0xFF];
}

void GetClassMeasureGroup(int nClass, int nGroup, int32_t anOut[4])
{
    OcrAssert(nClass >= 0 && nClass < gLetters.nClasses && nGroup >= 1 && nGroup <= kCharMeasureGroups);
    const uint8_t* pRecord = ClassRecord(nClass);
    // Groups are 16 bytes each and start at byte 4, so group 2 covers bytes 20 to 35 and the five
    // groups end at byte 83.
    for (int k = 0; k < 4; ++k)
        std::memcpy(&anOut[k], pRecord + 4 + 16 * (nGroup - 1) + 4 * k, 4);
}

int ClassMeasureDistance(int nClass, const int32_t anObserved[10])
{
    if (nClass < 0 || nClass >= gLetters.nClasses)
        return 0;
    long long nSum = 0;
    for (int g = 0; g < kCharMeasureGroups; ++g) {
        int32_t anGroup[4];
        GetClassMeasureGroup(nClass, g + 1, anGroup);
        // A deviation of 0 in the model would divide by zero: it reads as the narrowest spread.
        long long nDeviation = anGroup[3] > 0 ? anGroup[3] : 1;
        long long dev =
            std::llabs(static_cast<long long>(anObserved[2 * g]) - anGroup[2]) * 1024 / nDeviation;
        // Deviations are in 1/1024 of the class's own, so the cap of 6000 is a little under six of
        // them. It keeps one wild measurement from outweighing the rest.
        dev = dev < 6000 ? dev : 6000;
        nSum += anObserved[2 * g + 1] * (dev * dev / 1024);
    }
    // An observation of weight 1024 that is off by exactly one deviation adds 1024 * 1024 to the
    // sum and so 40 to the result; at the cap it adds 1373.
    return static_cast<int>(((nSum / 1024) * 40) / 1024);
}

void DarknessDeviation(int nValue, int nClass, int* pnDev1, int* pnDev2)
{
    *pnDev1 = 0;
    *pnDev2 = 0;
    if (nClass < 0 || nClass >= gLetters.nClasses)
        return;
    const uint8_t* pRecord = ClassRecord(nClass);
    int* apOut[2] = {pnDev1, pnDev2};
    for (int m = 0; m < 2; ++m) {
        int32_t nMean;
        int32_t nDeviation;
        // The two mean and deviation pairs follow the measurement groups, at bytes 84 and 92.
        std::memcpy(&nMean, pRecord + 84 + 8 * m, 4);
        std::memcpy(&nDeviation, pRecord + 88 + 8 * m, 4);
        long long t =
            std::llabs(static_cast<long long>(nValue) - nMean) * 1024 / (nDeviation > 0 ? nDeviation : 1);
        // The result is 1024 times the squared deviation: with mean 1000, deviation 50 and value
        // 1100, t is 2048 and v is 4096, that is 4 * 1024. Unlike in ClassMeasureDistance, the
        // deviation isn't capped before squaring.
        long long v = t * t / 1024;
        *apOut[m] = static_cast<int>(v > INT_MAX ? INT_MAX : v);
    }
}
