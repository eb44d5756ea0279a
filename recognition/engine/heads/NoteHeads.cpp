#include "recognition/engine/heads/NoteHeads.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/registry/ObjectRegistry.h"

NoteHeadTable gNoteHeads;

namespace {

NoteHead& Head(int i)
{
    OcrAssert(i >= 0 && i < gNoteHeads.nNoteNum && gNoteHeads.pstNote != nullptr);
    return gNoteHeads.pstNote[i];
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
    NoteHead& head = Head(i);
    if (head.nRow < nDotRow)
        head.nDotsBelow = static_cast<uint8_t>(head.nDotsBelow + 1);
    else
        head.nDotsAbove = static_cast<uint8_t>(head.nDotsAbove + 1);
    head.nDotCount = head.nDotsAbove > head.nDotsBelow ? head.nDotsAbove : head.nDotsBelow;
}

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
    // The head's distance to its model until the head scoring supplies the kind-relative measure.
    return Head(i).nValidity;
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
    gNoteHeads = NoteHeadTable{};
}
