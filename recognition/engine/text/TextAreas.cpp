/*
 * Turns image pieces into lines of text in two passes over the same pieces. A pass groups pieces
 * into clusters through the link pool, draws each cluster's deskewed pieces into one bitmap for
 * the text reader, and converts the words found back to page coordinates as text lines. The first
 * pass merges neighbours into lines; the second makes a cluster of each piece. The passes share
 * the work tables in gArea, so one pass must be copied out and freed before the next begins.
 * Clusters, results and lines are kept at equal indexes, even where nothing was read.
 */
#include "recognition/engine/text/TextAreas.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/links/LinkPool.h"
#include "recognition/engine/segments/BitStrings.h"
#include "recognition/engine/segments/ImageComponents.h"
#include "recognition/engine/staff/PageSlant.h"
#include "recognition/engine/staff/StaffTable.h"
#include "recognition/engine/text/CharClasses.h"
#include "recognition/engine/text/TextLines.h"
#include "recognition/engine/text/TextReader.h"

#include <climits>
#include <cmath>
#include <cstring>

thread_local TextClusterTable gpstTextLineClusters;
thread_local TextClusterTable gpstIndividualClusters;

namespace {

// A word copied out of the reader, whose own word store is overwritten by the next bitmap.
// Positions are relative to the top-left corner of the cluster's bitmap, not to the page.
struct RecognizedWord
{
    int32_t nLeft;
    int32_t nTop;
    int32_t nRight;
    int32_t nBottom;
    int32_t nReferenceRow;
    int16_t anStyle[12];
    int32_t nScore;
    char szText[32];
};

// One cluster's reading. nTop and nLeft place its bitmap in the deskewed frame, so adding them to
// a word's position gives deskewed page coordinates. A cluster that was not read has nWordCount 0
// and no word array.
struct TextResult
{
    int nTop;
    int nLeft;
    int nHeight;
    int nWordCount;
    RecognizedWord* pWords; // owned
};

// Work tables of the running pass. pResults[i] belongs to clusters.pClusters[i]; nResultRoom is
// the allocated length and nResultCount the part gone through so far.
struct TextAreaWork
{
    TextClusterTable clusters;
    TextResult* pResults = nullptr;
    int nResultCount = 0;
    int nResultRoom = 0;
    bool bIndividualMode = false;
};
thread_local TextAreaWork gArea;

// The record of one piece in the link pool; the pool places it by its own piece (a cluster's
// grid position must stay fixed while it is registered), while distances use the whole cluster.
struct TextClusterRecord
{
    int nPiece;
};

int S(int n)
{
    return ScaleByStaffSpace(n);
}

EngineRect PieceRect(int nPiece)
{
    EngineRect rect;
    GetImagePieceRect(nPiece, &rect);
    return rect;
}

// Box around the pieces of a whole chain. A null chain would give the inverted start box, with
// left at INT_MAX and right at INT_MIN.
EngineRect ChainRect(const BLLINK* pNode)
{
    EngineRect r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const BLLINK* p = pNode; p; p = p->pNext)
        r = RectUnion(r, PieceRect(static_cast<const TextClusterRecord*>(p->pRecord)->nPiece));
    return r;
}

// Cost of joining b to the right of a: a vertical mismatch plus a horizontal gap, each in 1024ths.
// Two boxes 40 high whose rows overlap by 30 give (80 - 60) * 1024 / 80 = 256, and a gap of a
// quarter of S(200) adds about 256 more. The refusals return 1025, one above the 1024 handed to
// MergeBLLinks.
int TextClusterDistance(BLLINK* pA, BLLINK* pB)
{
    EngineRect a = ChainRect(pA);
    EngineRect b = ChainRect(pB);
    // A pair counts in one order only, with the box that starts further left as a.
    if (b.left < a.left)
        return 1025;
    int nTop = MinInt(a.top, b.top);
    int nBottom = MaxInt(a.bottom, b.bottom);
    // The two differences add up to d, so the smaller is at most d / 2 and the mismatch below
    // stays between 0 and 1024. Requiring o > 0 also keeps d from being zero in the division.
    int o = MinInt(a.bottom - b.top, b.bottom - a.top);
    if (nBottom - nTop > S(400) || o <= 0)
        return 1025;
    int d = (a.bottom - a.top) + (b.bottom - b.top);
    int g = MaxInt(0, b.left - a.right);
    return RoundDiv((d - 2 * o) * 1024, d) + RoundDiv(g * 1024, MaxInt(1, S(200)));
}

// Gives every pair the refusal cost of TextClusterDistance, so the pass over single pieces can use
// the same merge call without joining anything.
int NeverMerge(BLLINK*, BLLINK*)
{
    return 1025;
}

int NoMergeUpdate(BLLINK*, BLLINK*)
{
    return 0;
}

// The point is (row, column): the middle row and the left edge of the record's own piece, whatever
// has been chained to it.
CMPoint TextClusterCentre(BLLINK* pNode)
{
    EngineRect r = PieceRect(static_cast<TextClusterRecord*>(pNode->pRecord)->nPiece);
    return CMPoint((r.top + r.bottom) / 2, r.left);
}

// Where partners for a cluster are looked for. The area reaches to the right but not to the left,
// because TextClusterDistance refuses a partner that starts further left. The upper and left edges
// are held at 0; the others are not limited here.
void TextClusterSearchRect(tagRECT* pRect, BLLINK* pNode)
{
    EngineRect r = ChainRect(pNode);
    pRect->left = MaxInt(0, r.left);
    pRect->right = r.right + S(400);
    pRect->top = MaxInt(0, r.top - S(200));
    pRect->bottom = r.bottom + S(200);
}

// Called for each cluster left in the pool; appends its piece numbers to gArea.clusters.
// ClusterPieces must have allocated the table for the full count and set nCount to 0 first, since
// there is no bounds check here.
void StoreTextCluster(BLLINK* pNode)
{
    TextCluster& c = gArea.clusters.pClusters[gArea.clusters.nCount++];
    int n = CountChainRecords(pNode);
    EngineAllocOrThrow(&c.pnPieces, n * static_cast<int>(sizeof(int)));
    c.nPieceCount = 0;
    for (const BLLINK* p = pNode; p; p = p->pNext)
        c.pnPieces[c.nPieceCount++] = static_cast<const TextClusterRecord*>(p->pRecord)->nPiece;
}

// The link pool over the pieces, merged into clusters (never, for the single pieces), stored in cluster order
// with room for one result each.
void ClusterPieces(int nPieces, bool bIndividual)
{
    // The pool exists only within this function: pieces go in, clusters are merged and copied out
    // as piece numbers, then the pool is freed.
    InitBLLinks();
    for (int i = 0; i < nPieces; ++i) {
        EngineRect r = PieceRect(i);
        // The size filter applies to text lines only. Single pieces all enter, since a piece left
        // out would shift the indexes of those after it.
        if (bIndividual || IsTextPieceSize(r.right - r.left, r.bottom - r.top))
            static_cast<TextClusterRecord*>(NewBLLink(sizeof(TextClusterRecord)))->nPiece = i;
    }
    if (gnBLLinkPoolNum > 0)
        MergeBLLinks(bIndividual ? NeverMerge : TextClusterDistance, NoMergeUpdate, TextClusterCentre,
                     TextClusterSearchRect, nullptr, 32, 32, 1024);
    int n = gnBLLinkPoolNum > 0 || gpstBLLinks ? CountBLLinks() : 0;
    // Asks for at least one entry, so a page without suitable pieces still gets a valid, empty
    // table.
    EngineAllocOrThrow(&gArea.clusters.pClusters, MaxInt(1, n) * static_cast<int>(sizeof(TextCluster)));
    gArea.clusters.nCount = 0;
    if (n > 0)
        ForEachBLLink(StoreTextCluster);
    gArea.nResultRoom = MaxInt(1, n);
    EngineAllocOrThrow(&gArea.pResults, gArea.nResultRoom * static_cast<int>(sizeof(TextResult)));
    gArea.nResultCount = 0;
    FreeBLLinks();
}

void ClusterTextPieces(int nPieces)
{
    OcrAssert(nPieces == GetImagePieceCount());
    ClusterPieces(nPieces, false);
}

// Each piece a cluster of its own, so that a cluster's index is its piece's index.
void ClusterIndividualPieces(int nPieces)
{
    ClusterPieces(nPieces, true);
    // The individuals are looked up by piece index later, so a differing count ends with a program
    // error instead of giving shifted results.
    if (gArea.clusters.nCount != nPieces)
        ThrowProgError("progerror", 709);
}

// Box of a cluster after each piece's box has been deskewed on its own. A cluster without pieces,
// such as one absorbed by another, gives a zero box rather than the inverted start box.
EngineRect DeskewedPiecesRect(const TextCluster& c)
{
    EngineRect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int k = 0; k < c.nPieceCount; ++k) {
        EngineRect r = PieceRect(c.pnPieces[k]);
        DeskewRect(&r.left, &r.top, &r.right, &r.bottom);
        box = RectUnion(box, r);
    }
    if (c.nPieceCount == 0)
        box = EngineRect{0, 0, 0, 0};
    return box;
}

void FreeResult(TextResult* r)
{
    EngineFree(&r->pWords);
    *r = TextResult{0, 0, 0, 0, nullptr};
}

// Draws the cluster into a bitmap of its deskewed box, has it read and copies the words. An empty
// cluster, a box without area or a size the bitmap cannot have gives a result with no words.
TextResult RecognizeTextPieces(const TextCluster& c, int nMode)
{
    TextResult result{0, 0, 0, 0, nullptr};
    if (c.nPieceCount == 0)
        return result;
    EngineRect box = DeskewedPiecesRect(c);
    int W = box.right - box.left;
    int H = box.bottom - box.top;
    if (W <= 0 || H <= 0)
        return result;
    int nBytes = GetBitmapByteSize(W, H);
    if (nBytes < 0)
        return result;
    EngineBitmap* pBitmap = nullptr;
    EngineAllocOrThrow(&pBitmap, nBytes);
    // Reading may end the page with an engine memory error: the picture goes on every way out.
    struct BitmapRelease
    {
        EngineBitmap** ppBitmap;
        ~BitmapRelease() { EngineFree(ppBitmap); }
    } release{&pBitmap};
    InitBitmapHeader(pBitmap, W, H);
    int nDrawn = 0;
    for (int k = 0; k < c.nPieceCount; ++k) {
        IMAGEPIECE piece;
        GetImagePiece(c.pnPieces[k], &piece);
        // Long flat strokes are left out of the picture, though they still count in nPieceCount
        // and in the bitmap's box.
        if (IsFlatLinePiece(piece.nWidth, piece.nHeight))
            continue;
        // A piece is shifted as a whole to its deskewed corner; its own pixels are not rotated.
        EngineRect r = PieceRect(c.pnPieces[k]);
        DeskewRect(&r.left, &r.top, &r.right, &r.bottom);
        for (int y = 0; y < piece.nHeight; ++y)
            for (int x = 0; x < piece.nWidth; ++x)
                if (GetPieceBit(&piece, y, x))
                    SetBitmapPixel(pBitmap, r.top - box.top + y, r.left - box.left + x, 1);
        ++nDrawn;
    }
    // Reading needs at least one drawn piece and half of the cluster, rounded down: 5 pieces need
    // 2 drawn, and a single piece needs itself.
    if (nDrawn >= 1 && nDrawn >= c.nPieceCount / 2) {
        // The reading points into the reader's own storage, which the next call reuses, so the
        // words are copied below.
        const TextReading* pReading = ReadTextBitmap(pBitmap, nMode);
        result.nTop = box.top;
        result.nLeft = box.left;
        result.nHeight = pReading->nLetterHeight;
        result.nWordCount = pReading->nWordCount;
        if (result.nWordCount > 0) {
            EngineAllocOrThrow(&result.pWords, result.nWordCount * static_cast<int>(sizeof(RecognizedWord)));
            for (int i = 0; i < result.nWordCount; ++i) {
                const TextReadingWord& w = pReading->pWords[i];
                RecognizedWord& out = result.pWords[i];
                out.nLeft = w.nLeft;
                out.nTop = w.nTop;
                out.nRight = w.nRight;
                out.nBottom = w.nBottom;
                out.nReferenceRow = w.nBaseline;
                std::memcpy(out.anStyle, w.anStyle, sizeof out.anStyle);
                out.nScore = w.nMeanLetterCost;
                std::memcpy(out.szText, w.szText, sizeof out.szText);
                out.szText[31] = '\0';
            }
        }
    }
    return result;
}

// Moves into cluster i the pieces of other clusters that lie within B's columns, do not reach
// below B and start at most nTolerance above it. B stays as passed while clusters join, so one
// join cannot widen the catch for the next. An emptied cluster keeps its slot with a count of 0,
// which keeps the indexes steady and makes RecognizeTextClusters pass over it if its turn is still
// to come.
bool AbsorbClustersAbove(int i, const EngineRect& B, int nTolerance)
{
    bool bJoined = false;
    TextCluster& target = gArea.clusters.pClusters[i];
    for (int j = 0; j < gArea.clusters.nCount; ++j) {
        TextCluster& other = gArea.clusters.pClusters[j];
        if (j == i || other.nPieceCount == 0)
            continue;
        EngineRect Bj = DeskewedPiecesRect(other);
        if (Bj.left >= B.left && Bj.right <= B.right && Bj.bottom <= B.bottom &&
            Bj.top >= B.top - nTolerance) {
            EngineResizeOrThrow(&target.pnPieces, target.nPieceCount, target.nPieceCount + other.nPieceCount,
                                sizeof(int));
            std::memcpy(target.pnPieces + target.nPieceCount, other.pnPieces,
                        static_cast<size_t>(other.nPieceCount) * sizeof(int));
            target.nPieceCount += other.nPieceCount;
            other.nPieceCount = 0;
            bJoined = true;
        }
    }
    return bJoined;
}

// Cluster i, whose deskewed box is B, read into the next result; a line whose words reach above its height
// takes the clusters above it within half that height, and is read again with them.
void RecognizeTextCluster(int i, const EngineRect& B, int nMode)
{
    // The first reading decides whether ink seems to be missing at the top; only then is the
    // cluster extended and read again.
    TextResult r = RecognizeTextPieces(gArea.clusters.pClusters[i], nMode);
    bool bAbove = false;
    // A reference row less than one letter height below the bitmap's top leaves no room for a full
    // letter. With letters 40 high and a reference row of 30, the letters would reach 10 rows
    // above the picture.
    for (int w = 0; w < r.nWordCount; ++w)
        bAbove = bAbove || r.pWords[w].nReferenceRow < r.nHeight;
    if (bAbove && AbsorbClustersAbove(i, B, r.nHeight / 2)) {
        // The first reading owns its word array, so it is freed before r is overwritten. The
        // second reading is made with mode 2.
        FreeResult(&r);
        r = RecognizeTextPieces(gArea.clusters.pClusters[i], 2);
    }
    gArea.pResults[gArea.nResultCount] = r;
}

// Reads the clusters in index order. The result count advances for skipped clusters too, so result
// i always belongs to cluster i.
void RecognizeTextClusters(int nMode)
{
    gArea.nResultCount = 0;
    for (int i = 0; i < gArea.clusters.nCount; ++i) {
        // Measured at the cluster's own turn, because an earlier cluster may have absorbed its
        // pieces by then.
        EngineRect B = DeskewedPiecesRect(gArea.clusters.pClusters[i]);
        gArea.pResults[gArea.nResultCount] = TextResult{0, 0, 0, 0, nullptr};
        if (gArea.clusters.pClusters[i].nPieceCount > 0 &&
            IsTextBoxSize(B.right - B.left, B.bottom - B.top, gArea.bIndividualMode))
            RecognizeTextCluster(i, B, nMode);
        gArea.nResultCount += 1;
    }
}

// A point of the deskewed frame on the page: its column kept, its row taken back through the slant.
void ReskewRowPoint(int nRow, int nColumn, int* pnX, int* pnY)
{
    *pnX = nColumn;
    *pnY = UnpackRow(ReskewPoint(nRow, nColumn));
}

// A word's box back on the page: its top row as its top-left corner maps, the bottom moved alike.
void ReskewWordRect(TextWord* pWord)
{
    // The shift is found at the top-left corner and used for the bottom as well, so the box keeps
    // its height: if row 100 maps to 104, a box of rows 100 to 130 becomes 104 to 134.
    int nShift = UnpackRow(ReskewPoint(pWord->nTop, pWord->nLeft)) - pWord->nTop;
    pWord->nTop += nShift;
    pWord->nBottom += nShift;
}

// Builds a page line from a result with at least one word; the first and last words are read
// without a check.
void MakeTextLine(TextLine* pOut, const TextResult& r)
{
    std::memset(pOut, 0, sizeof *pOut);
    pOut->nHeight = r.nHeight;
    // Style scores are costs: they are summed over the words and the lowest sum gives the line's
    // style, the lower index winning a tie.
    long long anSum[12] = {};
    for (int w = 0; w < r.nWordCount; ++w)
        for (int s = 0; s < 12; ++s)
            anSum[s] += r.pWords[w].anStyle[s];
    int nStyle = 0;
    for (int s = 1; s < 12; ++s)
        if (anSum[s] < anSum[nStyle])
            nStyle = s;
    // Styles 8 and 9 are stored as 4, and 10 and 11 as 6; the others keep their number.
    pOut->nStyle = nStyle == 8 || nStyle == 9 ? 4 : nStyle == 10 || nStyle == 11 ? 6 : nStyle;
    const RecognizedWord& first = r.pWords[0];
    const RecognizedWord& last = r.pWords[r.nWordCount - 1];
    // The line's end points are taken back through the slant separately, so on a slanted page
    // nFirstY and nLastY can differ for one straight line of text.
    ReskewRowPoint(r.nTop + first.nReferenceRow, r.nLeft + first.nLeft, &pOut->nFirstX, &pOut->nFirstY);
    ReskewRowPoint(r.nTop + last.nReferenceRow, r.nLeft + last.nRight, &pOut->nLastX, &pOut->nLastY);
    pOut->nWordNum = r.nWordCount;
    EngineAllocOrThrow(&pOut->pstWord, r.nWordCount * static_cast<int>(sizeof(TextWord)));
    for (int w = 0; w < r.nWordCount; ++w) {
        const RecognizedWord& in = r.pWords[w];
        TextWord& out = pOut->pstWord[w];
        out.nLeft = r.nLeft + in.nLeft;
        out.nRight = r.nLeft + in.nRight;
        out.nTop = r.nTop + in.nTop;
        out.nBottom = r.nTop + in.nBottom;
        ReskewWordRect(&out);
        NormalizeWordText(out.szText, in.szText);
        int n = 0;
        for (const char* p = out.szText; *p; ++p)
            n += IsLetterClassChar(static_cast<uint8_t>(*p)) || IsDigitClassChar(static_cast<uint8_t>(*p))
                     ? 1
                     : 0;
        // Lower scores are better, and longer words gain: 10 letters or digits multiply the score
        // by about 0.5, so 100 becomes 50, while a single one leaves it unchanged. A word without
        // any letter or digit has its score doubled.
        out.nScore =
            n == 0 ? in.nScore * 2 : static_cast<int>(in.nScore * std::pow(static_cast<double>(n), -0.3));
    }
}

// Gives each result a line at the same index. The line number advances for results without words
// as well, which keeps a line's index equal to its cluster's.
void FillTextLineTable(TextLineTable* pTable)
{
    EngineAllocOrThrow(&pTable->pstLines, MaxInt(1, gArea.nResultCount) * static_cast<int>(sizeof(TextLine)));
    pTable->nLineNum = 0;
    for (int i = 0; i < gArea.nResultCount; ++i) {
        if (gArea.pResults[i].nWordCount > 0)
            MakeTextLine(&pTable->pstLines[pTable->nLineNum], gArea.pResults[i]);
        pTable->nLineNum += 1;
    }
}

// Deep copy of the work clusters, with piece arrays of their own, because the originals are freed
// at the end of the pass.
void KeepClusters(TextClusterTable* pKept)
{
    int n = gArea.clusters.nCount;
    EngineAllocOrThrow(&pKept->pClusters, MaxInt(1, n) * static_cast<int>(sizeof(TextCluster)));
    pKept->nCount = n;
    for (int i = 0; i < n; ++i) {
        const TextCluster& c = gArea.clusters.pClusters[i];
        pKept->pClusters[i].nPieceCount = c.nPieceCount;
        EngineAllocOrThrow(&pKept->pClusters[i].pnPieces,
                           MaxInt(1, c.nPieceCount) * static_cast<int>(sizeof(int)));
        if (c.nPieceCount > 0)
            std::memcpy(pKept->pClusters[i].pnPieces, c.pnPieces,
                        static_cast<size_t>(c.nPieceCount) * sizeof(int));
    }
}

void FreeClusterTable(TextClusterTable* pTable)
{
    // Piece arrays are released before the table that holds their pointers. A table that was never
    // allocated passes through harmlessly.
    for (int i = 0; pTable->pClusters && i < pTable->nCount; ++i)
        EngineFree(&pTable->pClusters[i].pnPieces);
    EngineFree(&pTable->pClusters);
    pTable->nCount = 0;
}

} // namespace

// Accepts pieces of character size. Besides the scaled limits, the width may be at most three
// heights plus S(50): where S(50) is 10, a piece 20 high may be up to 70 wide. The tests against 1
// still refuse single-pixel pieces when the scaled limits become that small.
bool IsTextPieceSize(int w, int h)
{
    if (w <= 1 || w < S(15) || w >= S(600))
        return false;
    return h > 1 && h >= S(15) && h < S(400) && S(50) + 3 * h >= w;
}

// Single pieces pass at any size. A line's box must be S(70) to S(400) high, at least S(70) wide
// and at least half as wide as high.
bool IsTextBoxSize(int w, int h, bool bIndividualMode)
{
    if (bIndividualMode)
        return true;
    return S(70) <= h && h <= S(400) && w >= S(70) && w >= h / 2;
}

// Length alone decides for a piece no higher than S(25), as the second limit is then zero or
// negative. Above that, each further row demands 20 more columns: 5 rows over need a width of at
// least 100.
bool IsFlatLinePiece(int w, int h)
{
    return w >= S(200) && w >= 20 * (h - S(25));
}

// pszOut needs room for 33 bytes. Code 143 is dropped, quote codes become plain quotes, and codes
// 158 and 159 become two letters, so the cut after 32 characters can fall between those two.
void NormalizeWordText(char* pszOut, const char* pszIn)
{
    int n = 0;
    for (const char* p = pszIn; *p && n < 32; ++p) {
        uint8_t c = static_cast<uint8_t>(*p);
        const char* pszAdd = nullptr;
        char acOne[2] = {static_cast<char>(c), 0};
        if (c == 143)
            continue;
        if (c == 144 || c == 145)
            acOne[0] = '\'';
        else if (c == 148 || c == 149)
            acOne[0] = '"';
        pszAdd = c == 158 ? "fi" : c == 159 ? "fl" : acOne;
        for (const char* q = pszAdd; *q && n < 32; ++q)
            pszOut[n++] = *q;
    }
    pszOut[n] = '\0';
}

// Runs both passes when bEnabled is set and the reader has its tables. With bWanted alone the
// stage only empties the line count and frees the reader's buffers. gTextLines must have been
// freed since the last page, which the assertion checks.
void RecognizeTextAreas(int bWanted, int bEnabled)
{
    OcrAssert(gTextLines.pstLines == nullptr);
    gTextLines.nLineNum = 0;
    if (!bWanted && !bEnabled)
        return;
    // Without usable letter tables the engine reads no text at all; the stage ends as if the
    // option were off.
    if (bEnabled && IsTextReaderAvailable()) {
        int n = GetImagePieceCount();
        ClusterTextPieces(n);
        // RecognizeTextClusters takes the size rule from this flag, so it is set before the
        // reading in both passes.
        gArea.bIndividualMode = false;
        RecognizeTextClusters(1);
        FillTextLineTable(&gTextLines);
        // Copied after the reading, so that pieces absorbed from a cluster above are listed under
        // the line that took them.
        KeepClusters(&gpstTextLineClusters);
        // The next pass stores fresh pointers in gArea, so this pass's tables must be gone first.
        FreeTextClusters();
        FreeTextResults();

        ClusterIndividualPieces(n);
        gArea.bIndividualMode = true;
        RecognizeTextClusters(1);
        FillTextLineTable(&gIndividuals);
        KeepClusters(&gpstIndividualClusters);
        FreeTextClusters();
        FreeTextResults();
    }
    FreeTextReader();
}

void FreeTextClusters()
{
    FreeClusterTable(&gArea.clusters);
}

void FreeTextResults()
{
    // Goes by the allocated room rather than the count, so words stored in a slot that was not yet
    // counted are released too.
    for (int i = 0; gArea.pResults && i < gArea.nResultRoom; ++i)
        EngineFree(&gArea.pResults[i].pWords);
    EngineFree(&gArea.pResults);
    gArea.nResultCount = 0;
    gArea.nResultRoom = 0;
}

void FreeTextAreaTables()
{
    FreeTextClusters();
    FreeTextResults();
    gArea.bIndividualMode = false;
}

void FreeTextPieceLists()
{
    FreeClusterTable(&gpstTextLineClusters);
    FreeClusterTable(&gpstIndividualClusters);
}
