// A key signature at the start of a staff and the first note after it: a note at the step of the key's
// last sign reaches that sign as its accidental, yet the sign is the key's; only a sign standing close
// before its head is the note's own.

#include "recognition/engine/AnalysisPage.h"

#include "recognition/engine/ResultTree.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/lines/ColumnBars.h"
#include "recognition/engine/linking/ConflictResolution.h"
#include "recognition/engine/linking/SymbolLinking.h"
#include "recognition/engine/links/ObjectRegistry.h"
#include "recognition/engine/registry/EngineObjectIds.h"
#include "recognition/engine/registry/FoundSymbols.h"
#include "recognition/engine/registry/SymbolLinkGraph.h"
#include "recognition/engine/result/SystemBars.h"

#include <vector>

using namespace analysistest;

namespace {

constexpr int kFlat = 45;
constexpr int kNatural = 47;
constexpr int kBassClef = 60;

struct Sign
{
    int nKind;
    int nStep;
    int nLeft; // the sign is 10 px wide
};

struct Case
{
    const char* pszName;
    bool bBassClef;          // else no clef is read, as with a treble clef at this stage
    std::vector<Sign> signs; // in page order
    int nHeadStep;
    int nHeadLeft;
    int nKey;   // the key the staff's first bar shows (0: none)
    int nAccid; // the first note's accidental (0 none, 2 flat, 3 natural)
};

void PrintTo(const Case& c, std::ostream* pOut)
{
    *pOut << c.pszName;
}

class StaffKey : public AnalysisTest, public ::testing::WithParamInterface<Case>
{
protected:
    // One staff, space 20 px, columns 50 .. 950.
    void SetUp() override
    {
        AnalysisTest::SetUp();
        MakePage(1000, 300);
        AddStaff(100, 20, 50, 950, 0, 2, false);
        InitLnHeadpts();
    }

    static int RowOfStep(int nStep) { return GetStaffMiddleLineY(0, 100) + 10 * nStep; }

    static void AddSymbol(int nLeft, int nRow, int nWidth, int nHalfHeight, int nKind)
    {
        int n = AddFoundSymbol(nLeft, nRow - nHalfHeight, nLeft + nWidth, nRow + nHalfHeight + 1, nKind, 100, nRow);
        AddDistinctObject(nKind, n);
    }

    // A quarter note: its head and an up stem at the head's right.
    static void AddNote(int nStep, int nLeft)
    {
        const int nRow = RowOfStep(nStep);
        NoteHead head{};
        head.nLeft = nLeft;
        head.nRight = nLeft + 24;
        head.nRow = nRow;
        head.nStep = nStep;
        const int h = AppendNoteHead(head);
        RegisterObjectPoint(4, h, nRow, head.nLeft);
        RegisterObjectPoint(5, h, nRow, head.nRight);
        AddDistinctObject(2, h);
        ASSERT_EQ(EngineAlloc(&gColBars.pstColBar, 4 * static_cast<int>(sizeof(ColBar))), 1);
        gColBars.nColBarRoom = 4;
        gColBars.nColBarNumTmp_2 = 1;
        const int x = head.nRight - 2;
        gColBars.pstColBar[0] = {nRow - 70, x, nRow, x, 2048, 0, 0};
        RegisterObjectPoint(6, 0, nRow - 70, x);
        RegisterObjectPoint(7, 0, nRow, x);
        AddDistinctObject(1, 0);
        LinkObjects(2, h, 6, 1, 0, 10, 100);
    }
};

TEST_P(StaffKey, FirstBarShowsTheKeyAndTheNoteKeepsOnlyItsOwnSign)
{
    const Case& c = GetParam();
    if (c.bBassClef)
        AddSymbol(55, RowOfStep(-2), 30, 22, kBassClef); // around its F line
    for (const Sign& s : c.signs)
        AddSymbol(s.nLeft, RowOfStep(s.nStep), 10, 15, s.nKind);
    AddNote(c.nHeadStep, c.nHeadLeft);

    LinkFoundSymbolsToObjects();
    GroupKeySignatures();
    ResolveConflicts(1);
    InitOcrMusicData("");
    AddOcrMusicPage("");
    FormatScoreSystems();

    const SEMStaff* pStaff = GetOcrStaff(0, 0);
    ASSERT_GE(pStaff->nBarCount, 1);
    const SEMBar& bar = pStaff->pBars[0];
    int nKey = 0;
    const SEMChord* pChord = nullptr;
    for (int m = 0; m < bar.nMsgCount; ++m) {
        if (bar.pMsgs[m].nType == kMsgKeySign)
            nKey = bar.pMsgs[m].payload.keySign.nKey;
        if (bar.pMsgs[m].nType == kMsgChord)
            pChord = &bar.pMsgs[m].payload.chord;
    }
    EXPECT_EQ(nKey, c.nKey);
    ASSERT_NE(pChord, nullptr);
    ASSERT_EQ(pChord->nNoteCount, 1);
    EXPECT_EQ(pChord->notes[0].nAccid, c.nAccid);
}

// Treble flats stand on B (step 0) then E (step -3); bass flats on B (step 2) then E (step -1). The first
// note stands two spaces after the key, as engravers space it.
INSTANTIATE_TEST_SUITE_P(
    FirstNotes, StaffKey,
    ::testing::Values(
        Case{"one treble flat, note on its B", false, {{kFlat, 0, 100}}, 0, 150, -1, 0},
        Case{"two treble flats, note on the E", false, {{kFlat, 0, 100}, {kFlat, -3, 122}}, -3, 172, -2, 0},
        Case{"one bass flat after the clef, note on its B", true, {{kFlat, 2, 100}}, 2, 150, -1, 0},
        Case{"two bass flats after the clef, note on the E", true, {{kFlat, 2, 100}, {kFlat, -1, 122}}, -1, 172,
             -2, 0},
        Case{"one treble flat, note on B with its own natural", false, {{kFlat, 0, 100}, {kNatural, 0, 136}}, 0,
             150, -1, 3},
        // No key: a flat right before the staff's first note is the note's.
        Case{"treble flat hugging the first note's head", false, {{kFlat, 0, 100}}, 0, 114, 0, 2}));

} // namespace

namespace {

// A brush flat's bowl is as round as a hollow head, and a head is read inside it, on the flat's own stem: the
// key opening the staff keeps its sign, and the head inside it is no note. The staff's first note, after
// the key, stays.
TEST_F(StaffKey, AHeadReadInsideAKeysSignIsThatSignsBowl)
{
    // Brush signs match the flat's template loosely; the bowl matches a head's closely.
    int anFlats[2];
    for (int i = 0; i < 2; ++i) {
        const int nLeft = i == 0 ? 100 : 122, nRow = RowOfStep(i == 0 ? 0 : -3);
        anFlats[i] = AddFoundSymbol(nLeft, nRow - 15, nLeft + 10, nRow + 16, kFlat, 900, nRow);
        AddDistinctObject(kFlat, anFlats[i]);
    }
    // The bowl, its stem up on its left, and the first note, its stem up on its right.
    ASSERT_EQ(EngineAlloc(&gColBars.pstColBar, 4 * static_cast<int>(sizeof(ColBar))), 1);
    gColBars.nColBarRoom = 4;
    gColBars.nColBarNumTmp_2 = 2;
    const struct
    {
        int nLeft, nStep, nStemX;
    } heads[] = {{94, 0, 95}, {172, 2, 194}};
    int anHeads[2];
    for (int i = 0; i < 2; ++i) {
        NoteHead head{};
        head.nLeft = heads[i].nLeft;
        head.nRight = heads[i].nLeft + 24;
        head.nRow = RowOfStep(heads[i].nStep);
        head.nStep = heads[i].nStep;
        anHeads[i] = AppendNoteHead(head);
        RegisterObjectPoint(4, anHeads[i], head.nRow, head.nLeft);
        RegisterObjectPoint(5, anHeads[i], head.nRow, head.nRight);
        AddDistinctObject(2, anHeads[i]);
        const int x = heads[i].nStemX;
        gColBars.pstColBar[i] = {head.nRow - 70, x, head.nRow, x, 2048, 0, 0};
        RegisterObjectPoint(6, i, head.nRow - 70, x);
        RegisterObjectPoint(7, i, head.nRow, x);
        AddDistinctObject(1, i);
        LinkObjects(2, anHeads[i], 6, 1, i, 10, 100);
    }
    // The bowl and the first flat are read from one blob of ink: they exclude each other.
    LinkObjects(kFlat, anFlats[0], -1, 2, anHeads[0], -1, -1);

    LinkFoundSymbolsToObjects();
    GroupKeySignatures();
    ResolveConflicts(1);
    InitOcrMusicData("");
    AddOcrMusicPage("");
    FormatScoreSystems();

    const SEMStaff* pStaff = GetOcrStaff(0, 0);
    ASSERT_GE(pStaff->nBarCount, 1);
    const SEMBar& bar = pStaff->pBars[0];
    int nKey = 0, nNotes = 0;
    for (int m = 0; m < bar.nMsgCount; ++m) {
        if (bar.pMsgs[m].nType == kMsgKeySign)
            nKey = bar.pMsgs[m].payload.keySign.nKey;
        if (bar.pMsgs[m].nType == kMsgChord)
            nNotes += bar.pMsgs[m].payload.chord.nNoteCount;
    }
    EXPECT_EQ(nKey, -2);
    EXPECT_EQ(nNotes, 1);
}

} // namespace
