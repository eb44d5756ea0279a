/*
 * Holds the accepted note heads in one growing table per thread and serves them by index. Heads
 * are appended, then given accidentals, dots and articulation marks, and their left and right
 * edges can be entered in the object registry as points. Outlines are built on demand from two
 * tabulated shapes scaled by staff spacing and head width. Match quality is derived from a head's
 * validity and the allowance kept in the search's candidate lists. An index is a position in the
 * table, so it holds only until an earlier head is removed.
 */
#include "recognition/engine/heads/NoteHeads.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/heads/NoteHeadSearch.h"
#include "recognition/engine/links/ObjectRegistry.h"
#include "recognition/engine/segments/ObjectShapes.h"
#include "recognition/engine/staff/StaffTable.h"

#include <cstring>

thread_local NoteHeadTable gNoteHeads;

namespace {

// Bounds-checked access behind the index-based functions. The reference points into the table, so
// don't keep it across an append or a removal.
NoteHead& Head(int i)
{
    OcrAssert(i >= 0 && i < gNoteHeads.nNoteNum && gNoteHeads.pstNote != nullptr);
    return gNoteHeads.pstNote[i];
}

constexpr int kOutlinePoints = 15;
constexpr int kNoteGrowth = 100;

// Outline points (row factor, column factor) of a head, the last equal to the first.
const double kTiltedOutline[kOutlinePoints][2] = {
    {0.0, -0.69},  {-0.25, -0.52}, {-0.42, -0.23}, {-0.49, -0.12}, {-0.48, 0.45},
    {-0.4, 0.61},  {-0.25, 0.68},  {0.0, 0.69},    {0.25, 0.52},   {0.42, 0.23},
    {0.49, -0.12}, {0.48, -0.45},  {0.4, -0.61},   {0.25, -0.68},  {0.0, -0.69}};
const double kSymmetricOutline[kOutlinePoints][2] = {
    {0.0, -0.69},  {-0.25, -0.63}, {-0.41, -0.48}, {-0.5, -0.3},  {-0.5, 0.3},
    {-0.41, 0.48}, {-0.25, 0.63},  {0.0, 0.69},    {0.25, 0.63},  {0.41, 0.48},
    {0.5, 0.3},    {0.5, -0.3},    {0.41, -0.48},  {0.25, -0.63}, {0.0, -0.69}};

// Kind 3 has no outline and raises an error like any unknown kind.
const double (*GetHeadOutlineTable(int nKind))[2]
{
    switch (nKind) {
    case 0:
    case 1:
    case 4:
        return kTiltedOutline;
    case 2:
        return kSymmetricOutline;
    default:
        ThrowProgError("progerror", 2523);
    }
}

double OutlineRowFactor(int nKind)
{
    return nKind == 4 ? 1.0 : 1.25;
}

} // namespace

int GetNoteCount()
{
    return gNoteHeads.nNoteNum;
}

int GetNoteLeft(int i)
{
    return Head(i).nLeft;
}

int GetNoteRight(int i)
{
    return Head(i).nRight;
}

int GetNoteRow(int i)
{
    return Head(i).nRow;
}

NoteHeadInfo* GetNoteInfo(NoteHeadInfo* pOut, int i)
{
    const NoteHead& head = Head(i);
    pOut->nRow = head.nRow;
    pOut->nStaff = head.nStaff;
    pOut->nStep = head.nStep;
    return pOut;
}

int GetNoteKind(int i)
{
    return Head(i).nKind;
}

int GetNoteAccidental(int i, int* pnOffset)
{
    const NoteHead& head = Head(i);
    *pnOffset = head.nAccidentalOffset;
    return head.nAccidental;
}

int GetNoteDotCount(int i)
{
    return Head(i).nDotCount;
}

int GetNoteStaccato(int i)
{
    return Head(i).bStaccato;
}

int GetNoteTenuto(int i)
{
    return Head(i).bTenuto;
}

int GetNotePause(int i)
{
    return Head(i).bPause;
}

int GetNoteAccent(int i)
{
    return Head(i).bAccent;
}

int IsNoteTaken(int i)
{
    return Head(i).bTaken;
}

void MarkNoteTaken(int i)
{
    Head(i).bTaken = 1;
}

void AddNoteAccidental(int i, int nCode, int nOffset)
{
    // Codes 1 to 3 combine through the table: flat (2) followed by flat gives kCombined[2][1] = 5,
    // and sharp and natural give 6 in either order. A code outside 1 to 3 is stored only while the
    // head has no accidental. The offset is replaced on each call, even when the code stays as it
    // was.
    NoteHead& head = Head(i);
    // A second mark combines with the first: sharp or flat with a natural gives the natural-and
    // forms, two flats a double flat; combined codes take nothing more.
    static const int kCombined[4][3] = {
        {1, 2, 3}, // none
        {1, 1, 6}, // sharp
        {2, 5, 7}, // flat
        {6, 7, 3}, // natural
    };
    int c = head.nAccidental;
    if (c >= 0 && c <= 3) {
        if (nCode >= 1 && nCode <= 3)
            head.nAccidental = kCombined[c][nCode - 1];
        else if (c == 0)
            head.nAccidental = nCode;
    }
    head.nAccidentalOffset = nOffset;
}

void AddNoteDot(int i, int nDotRow)
{
    // Dots are counted separately above and below the head, and the larger count wins. One dot on
    // each side therefore gives 1, while two below and one above give 2. A dot on the head's own
    // row counts as above.
    NoteHead& head = Head(i);
    if (head.nRow < nDotRow)
        head.nDotsBelow = static_cast<uint8_t>(head.nDotsBelow + 1);
    else
        head.nDotsAbove = static_cast<uint8_t>(head.nDotsAbove + 1);
    head.nDotCount = head.nDotsAbove > head.nDotsBelow ? head.nDotsAbove : head.nDotsBelow;
}

// Flags are only set, so repeating a mark changes nothing. Kinds 52 and 81 share the pause flag;
// an unlisted kind raises an error.
void SetNoteArticulation(int i, int nSymbolKind)
{
    NoteHead& head = Head(i);
    switch (nSymbolKind) {
    case 49:
        head.bStaccato = 1;
        break;
    case 50:
        head.bTenuto = 1;
        break;
    case 51:
        head.bAccent = 1;
        break;
    case 52:
    case 81:
        head.bPause = 1;
        break;
    default:
        ThrowProgError("SetNoteArticulation", __LINE__);
    }
}

void GetNoteCentre(int i, int* pnColumn, int* pnRow)
{
    const NoteHead& head = Head(i);
    *pnColumn = (head.nLeft + head.nRight) / 2;
    *pnRow = head.nRow;
}

int GetNoteMatchCost(int i)
{
    return GetNoteValidityRatio(i);
}

int AppendNoteHead(const NoteHead& head)
{
    NoteHeadTable& t = gNoteHeads;
    if (!t.pstNote || t.nNoteNum >= t.nNoteRoom) {
        // Room grows by a fixed 100 entries. Growth may move the table, so the argument must not
        // refer to an entry already in it.
        int nRoom = t.pstNote ? t.nNoteRoom + kNoteGrowth : kNoteGrowth;
        if (t.pstNote)
            EngineResizeOrThrow(&t.pstNote, t.nNoteRoom, nRoom, static_cast<int>(sizeof(NoteHead)));
        else
            EngineAllocOrThrow(&t.pstNote, nRoom * static_cast<int>(sizeof(NoteHead)));
        t.nNoteRoom = nRoom;
    }
    t.pstNote[t.nNoteNum] = head;
    return t.nNoteNum++;
}

void RemoveNoteHeadAt(int i)
{
    // Called only for its index check. Later heads move down by one, and indices held elsewhere,
    // such as those in the object registry, are not adjusted here.
    Head(i);
    NoteHeadTable& t = gNoteHeads;
    std::memmove(t.pstNote + i, t.pstNote + i + 1,
                 static_cast<size_t>(t.nNoteNum - i - 1) * sizeof(NoteHead));
    --t.nNoteNum;
}

void RegisterNoteHeadPoints()
{
    // Point classes 4 and 5 carry the left and right edge under the same head index;
    // UnregisterNoteHead relies on this pairing.
    for (int i = 0; i < gNoteHeads.nNoteNum; ++i) {
        const NoteHead& head = gNoteHeads.pstNote[i];
        RegisterObjectPoint(4, i, head.nRow, head.nLeft);
        RegisterObjectPoint(5, i, head.nRow, head.nRight);
    }
}

int GetNoteOutlinePointCount()
{
    return kOutlinePoints;
}

int GetOutlineRowOffset(int k, int nSpacing, int nKind)
{
    OcrAssert(k >= 0 && k < kOutlinePoints);
    // The result is 22.10, so the spacing must be too. For kind 2 with a spacing of 20 pixels
    // (20480), a factor of 0.5 gives 1.25 * 0.5 * 20480 = 12800, or 12.5 rows, before the added
    // 1024, which is one row.
    return static_cast<int>(RoundToInt(OutlineRowFactor(nKind) * GetHeadOutlineTable(nKind)[k][0] * nSpacing)) + 1024;
}

int GetOutlineColumnOffset(int k, int nWidth, int nKind)
{
    OcrAssert(k >= 0 && k < kOutlinePoints);
    // The tabulated columns span 1.38, so the division scales them to the head's width, and 1088
    // instead of 1024 widens the result by a sixteenth. A width of 20 puts the rightmost point at
    // 10880, or 10.625 columns from the centre.
    return static_cast<int>(RoundToInt(1088.0 * GetHeadOutlineTable(nKind)[k][1] * nWidth / 1.38));
}

int GetNoteOutline(int i, ObjectShape* pShape)
{
    const NoteHead& head = Head(i);
    const int nSpacing = GetStaffLineSpacing(head.nStaff);
    const int nWidth = head.nRight - head.nLeft;
    // Multiplying before halving keeps the half column: edges 10 and 21 give 15872, which is 15.5.
    const int nCentre = ((head.nLeft + head.nRight) * 1024) / 2;
    ShapePoint aPoints[kOutlinePoints];
    for (int k = 0; k < kOutlinePoints; ++k) {
        aPoints[k].nRow = FixToInt(head.nRow * 1024 + GetOutlineRowOffset(k, nSpacing, head.nKind));
        aPoints[k].nColumn = FixToInt(nCentre + GetOutlineColumnOffset(k, nWidth, head.nKind));
    }
    // The last outline point repeats the first, so 15 points close into a fan of 14 triangles
    // around the centre.
    AllocShapeTriangles(pShape, kOutlinePoints - 1);
    const ShapePoint centre = {head.nRow, FixToInt(nCentre)};
    for (int k = 0; k + 1 < kOutlinePoints; ++k)
        pShape->pstTriangles[k] = {{aPoints[k], aPoints[k + 1], centre}};
    return kOutlinePoints;
}

int GetHeadValidityScale(int nKind)
{
    switch (nKind) {
    case 0:
        return 3000;
    case 1:
        return 2900;
    case 2:
        return 3000;
    case 4:
        return 2700;
    default:
        ThrowProgError("progerror", 1877);
    }
}

int GetHeadValidityFloor(int nKind)
{
    switch (nKind) {
    case 0:
        return 1400;
    case 1:
    case 2:
        return 1800;
    case 4:
        return 1200;
    default:
        ThrowProgError("progerror", 1905);
    }
}

int GetHeadAllowance(int nKind)
{
    // Kind 3 is refused here although the list lookup would accept it, in line with the floor and
    // scale functions.
    if (nKind == 3 || nKind < 0 || nKind > 4)
        ThrowProgError("progerror", 1892);
    return GetHeadCandidateList(nKind)->nAllowance / 8;
}

int GetNoteValidityRatio(int i)
{
    const NoteHead& head = Head(i);
    int v = head.nValidity;
    int f = GetHeadValidityFloor(head.nKind);
    int s = GetHeadValidityScale(head.nKind);
    int a = GetHeadAllowance(head.nKind);
    if (v <= f)
        return 0;
    // Maps the floor to 0 and scale plus allowance to 1024; worse heads go above that. For kind 0
    // with no allowance, a validity of 2200 gives 800 * 1024 / 1600 = 512.
    return RoundDiv((v - f) * 1024, s + a - f);
}

void UnregisterNoteHead(int i)
{
    Head(i);
    UnregisterObjectPoints(4, i);
    UnregisterObjectPoints(5, i);
}

void FreeNoteHeads()
{
    EngineFree(&gNoteHeads.pstNote);
    // Clears the count and room along with the pointer, so a later append starts a new table.
    gNoteHeads = NoteHeadTable{};
}
