// Sharps and flats at the start of a staff become key signatures that reach the result tree.

#include "recognition/engine/AnalysisPage.h"

#include "recognition/engine/ResultTree.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/lines/ColumnBars.h"
#include "recognition/engine/linking/ConflictResolution.h"
#include "recognition/engine/linking/SymbolLinking.h"
#include "recognition/engine/links/LinkPool.h"
#include "recognition/engine/links/ObjectRegistry.h"
#include "recognition/engine/registry/EngineObjectIds.h"
#include "recognition/engine/registry/FoundSymbols.h"
#include "recognition/engine/registry/SymbolLinkGraph.h"
#include "recognition/engine/result/SystemBars.h"

using namespace analysistest;

namespace {

class KeySignatures : public AnalysisTest
{
protected:
    // Two staves of one system (a braced pair), space 20 px, columns 50 .. 950.
    void SetUp() override
    {
        AnalysisTest::SetUp();
        MakePage(1000, 500);
        AddStaff(100, 20, 50, 950, 0, 2, false);
        AddStaff(260, 20, 50, 950, 0, 2, false);
        InitLnHeadpts();
    }

    // Row of a staff step (half spaces from the middle line, down positive).
    static int RowOfStep(int nStaff, int nStep) { return GetStaffMiddleLineY(nStaff, 100) + 10 * nStep; }

    static int AddSymbol(int nLeft, int nRow, int nWidth, int nHalfHeight, int nKind, int nCost = 100)
    {
        int n = AddFoundSymbol(nLeft, nRow - nHalfHeight, nLeft + nWidth, nRow + nHalfHeight + 1, nKind,
                               nCost, nRow);
        AddDistinctObject(nKind, n);
        return n;
    }

    static int CountLiveOfKind(int nKind)
    {
        int n = 0;
        for (int i = 0; i < GetFoundSymbolCount(); ++i)
            n += !IsFoundSymbolDeleted(i) && GetFoundSymbolKind(i) == nKind ? 1 : 0;
        return n;
    }
};

TEST_F(KeySignatures, TwoSharpsOnEachStaffOfABracedPairGiveTwoSharpsOnBoth)
{
    for (int s = 0; s < 2; ++s) {
        AddSymbol(60, RowOfStep(s, 2), 28, 50, 58);   // a treble clef around its G line
        AddSymbol(100, RowOfStep(s, -4), 10, 15, 46); // F5
        AddSymbol(122, RowOfStep(s, -1), 10, 15, 46); // C5, a gap of 12 px
    }
    GroupKeySignatures();
    EXPECT_EQ(CountLiveOfKind(46), 0) << "the sharps became the signatures";
    EXPECT_EQ(CountLiveOfKind(502), 2);
    ResolveConflicts(1);

    InitOcrMusicData("");
    AddOcrMusicPage("");
    FormatScoreSystems();
    for (int j = 0; j < 2; ++j) {
        const SEMStaff* pStaff = GetOcrStaff(0, j);
        ASSERT_GE(pStaff->nBarCount, 1);
        const SEMBar& bar = pStaff->pBars[0];
        int nKeys = 0, nClefs = 0;
        for (int m = 0; m < bar.nMsgCount; ++m) {
            if (bar.pMsgs[m].nType == kMsgKeySign) {
                ++nKeys;
                EXPECT_EQ(bar.pMsgs[m].payload.keySign.nKey, 2) << "staff " << j;
            }
            if (bar.pMsgs[m].nType == kMsgClef) {
                ++nClefs;
                EXPECT_EQ(bar.pMsgs[m].payload.clef.nShape, 0);
            }
        }
        EXPECT_EQ(nKeys, 1) << "staff " << j;
        EXPECT_EQ(nClefs, 1) << "staff " << j;
    }
}

TEST_F(KeySignatures, SharpsJoinOnlyInTheirPattern)
{
    struct Case
    {
        int nFirstStep, nSecondStep, nSecondKind, nSignatures;
    } cases[] = {
        {-4, -1, 46, 1}, // down three
        {-4, -2, 46, 1}, // down two is near enough
        {-4, -4, 46, 2}, // same step: two signatures of one sharp each
        {-4, -1, 45, 2}, // a sharp and a flat never join
    };
    for (const Case& c : cases) {
        FreeDistinctAll();
        FreeFoundSymbols();
        FreeKeyAccidentals();
        AddSymbol(100, RowOfStep(0, c.nFirstStep), 10, 15, 46);
        AddSymbol(122, RowOfStep(0, c.nSecondStep), 10, 15, c.nSecondKind);
        GroupKeySignatures();
        int nSignatures = 0;
        for (int i = 0; i < GetFoundSymbolCount(); ++i)
            nSignatures += !IsFoundSymbolDeleted(i) && IsKeySig(GetFoundSymbolKind(i)) ? 1 : 0;
        EXPECT_EQ(nSignatures, c.nSignatures) << c.nFirstStep << " " << c.nSecondStep << " " << c.nSecondKind;
    }
}

TEST_F(KeySignatures, SignsBeforeAChordThatEachReachAHeadStaySigns)
{
    // Sharps on F5 and C5 stand like a key's two (down three steps, a gap of 12 px), mid-staff. Before a chord
    // with a head at each of their rows they are the chord's signs; with a head at the last row only they are
    // a key signature, beside which the last sharp stays as the head's possible sign.
    struct Case
    {
        bool headOnFirst;
        int sharpsLeft;
        bool key;
    } cases[] = {{true, 2, false}, {false, 1, true}};
    for (const Case& c : cases) {
        FreeDistinctAll();
        FreeFoundSymbols();
        FreeKeyAccidentals();
        FreeLnHeadpts();
        InitLnHeadpts();
        for (int step : {-4, -1}) {
            if (step == -4 && !c.headOnFirst)
                continue;
            NoteHead head{};
            head.nLeft = 550;
            head.nRight = 574;
            head.nRow = RowOfStep(0, step);
            head.nStep = step;
            const int h = AppendNoteHead(head);
            RegisterObjectPoint(4, h, head.nRow, head.nLeft);
            RegisterObjectPoint(5, h, head.nRow, head.nRight);
            AddDistinctObject(2, h);
        }
        AddSymbol(500, RowOfStep(0, -4), 10, 15, 46);
        AddSymbol(522, RowOfStep(0, -1), 10, 15, 46);
        LinkFoundSymbolsToObjects();
        GroupKeySignatures();
        int nKeys = 0;
        for (int i = 0; i < GetFoundSymbolCount(); ++i)
            nKeys += !IsFoundSymbolDeleted(i) && IsKeySig(GetFoundSymbolKind(i)) ? 1 : 0;
        EXPECT_EQ(CountLiveOfKind(46), c.sharpsLeft) << c.headOnFirst;
        EXPECT_EQ(nKeys > 0, c.key) << c.headOnFirst;
    }
}

} // namespace

namespace {

TEST_F(KeySignatures, AnAccidentalADotAndAStaccatoReachTheirChord)
{
    int nRow = RowOfStep(0, 0);
    NoteHead head{};
    head.nLeft = 300;
    head.nRight = 324;
    head.nRow = nRow;
    head.nStep = 0;
    int h = AppendNoteHead(head);
    RegisterObjectPoint(4, h, nRow, 300);
    RegisterObjectPoint(5, h, nRow, 324);
    AddDistinctObject(2, h);
    ASSERT_EQ(EngineAlloc(&gColBars.pstColBar, 4 * static_cast<int>(sizeof(ColBar))), 1);
    gColBars.nColBarRoom = 4;
    gColBars.nColBarNumTmp_2 = 1;
    gColBars.pstColBar[0] = {nRow - 70, 322, nRow, 322, 2048, 0, 0};
    RegisterObjectPoint(6, 0, nRow - 70, 322);
    RegisterObjectPoint(7, 0, nRow, 322);
    AddDistinctObject(1, 0);
    LinkObjects(2, h, 6, 1, 0, 10, 100);

    AddSymbol(275, nRow, 12, 15, 46);    // a sharp before the head
    AddSymbol(330, nRow - 10, 7, 3, 48); // a dot after it, in the space above
    AddSymbol(309, nRow + 20, 7, 3, 49); // a staccato dot below it
    LinkFoundSymbolsToObjects();

    InitOcrMusicData("");
    AddOcrMusicPage("");
    FormatScoreSystems();
    const SEMStaff* pStaff = GetOcrStaff(0, 0);
    ASSERT_GE(pStaff->nBarCount, 1);
    const SEMChord* pChord = nullptr;
    for (int m = 0; m < pStaff->pBars[0].nMsgCount; ++m) {
        if (pStaff->pBars[0].pMsgs[m].nType == kMsgChord)
            pChord = &pStaff->pBars[0].pMsgs[m].payload.chord;
    }
    ASSERT_NE(pChord, nullptr);
    ASSERT_EQ(pChord->nNoteCount, 1);
    EXPECT_EQ(pChord->notes[0].nAccid, 1);
    EXPECT_EQ(pChord->nDotCount, 1);
    EXPECT_EQ(pChord->bStaccato, 1);
}

} // namespace

namespace {

// A dot right of a head is its augmentation dot only where it stands in a space: a piece centred on a line
// beside the head (the end of a ledger line under a low head, a speck on a staff line) leaves the note as
// it is.
TEST_F(KeySignatures, ADotCountsOnlyInASpace)
{
    struct Case
    {
        const char* name;
        int nHeadStep;
        int nDotStep;
        int nDotHalfHeight;
        int nDots;
    };
    const Case cases[] = {
        {"a head on a line, its dot in the space above", 0, -1, 4, 1},
        {"a head in a space, its dot beside it", 1, 1, 4, 1},
        {"a round piece centred on the line the head stands on", 0, 0, 4, 0},
        {"the flat end of the ledger line under a head below the staff", 5, 6, 1, 0},
    };
    const int nCount = static_cast<int>(sizeof(cases) / sizeof(cases[0]));
    ASSERT_EQ(EngineAlloc(&gColBars.pstColBar, nCount * static_cast<int>(sizeof(ColBar))), 1);
    gColBars.nColBarRoom = nCount;
    gColBars.nColBarNumTmp_2 = nCount;
    for (int k = 0; k < nCount; ++k) {
        const int nLeft = 200 + 150 * k;
        const int nRow = RowOfStep(0, cases[k].nHeadStep);
        NoteHead head{};
        head.nLeft = nLeft;
        head.nRight = nLeft + 24;
        head.nRow = nRow;
        head.nStep = cases[k].nHeadStep;
        const int h = AppendNoteHead(head);
        RegisterObjectPoint(4, h, nRow, nLeft);
        RegisterObjectPoint(5, h, nRow, nLeft + 24);
        AddDistinctObject(2, h);
        gColBars.pstColBar[k] = {nRow - 70, nLeft + 22, nRow, nLeft + 22, 2048, 0, 0};
        RegisterObjectPoint(6, k, nRow - 70, nLeft + 22);
        RegisterObjectPoint(7, k, nRow, nLeft + 22);
        AddDistinctObject(1, k);
        LinkObjects(2, h, 6, 1, k, 10, 100);
        AddSymbol(nLeft + 30, RowOfStep(0, cases[k].nDotStep), 7, cases[k].nDotHalfHeight, 48);
    }
    LinkFoundSymbolsToObjects();

    InitOcrMusicData("");
    AddOcrMusicPage("");
    FormatScoreSystems();
    const SEMStaff* pStaff = GetOcrStaff(0, 0);
    ASSERT_GE(pStaff->nBarCount, 1);
    std::vector<int> dots;
    for (int b = 0; b < pStaff->nBarCount; ++b) {
        for (int m = 0; m < pStaff->pBars[b].nMsgCount; ++m) {
            if (pStaff->pBars[b].pMsgs[m].nType == kMsgChord)
                dots.push_back(pStaff->pBars[b].pMsgs[m].payload.chord.nDotCount);
        }
    }
    ASSERT_EQ(static_cast<int>(dots.size()), nCount);
    for (int k = 0; k < nCount; ++k)
        EXPECT_EQ(dots[static_cast<size_t>(k)], cases[k].nDots) << cases[k].name;
}

} // namespace

namespace {

// However far the linking of the found symbols and the grouping of the key get before an allocation is
// refused, what they leave is the graph, the symbol table and the link pool, which the engine's release
// frees: no list of their own stays behind.
TEST_F(KeySignatures, ARefusedAllocationInTheSymbolLinkingLeavesNothingBehind)
{
    NoteHead head{};
    head.nLeft = 400;
    head.nRight = 424;
    head.nRow = RowOfStep(0, 1);
    head.nStep = 1;
    AppendNoteHead(head);
    RegisterObjectPoint(4, 0, head.nRow, head.nLeft);
    RegisterObjectPoint(5, 0, head.nRow, head.nRight);
    ASSERT_EQ(EngineAlloc(&gColBars.pstColBar, static_cast<int>(sizeof(ColBar))), 1);
    gColBars.nColBarRoom = 1;
    gColBars.pstColBar[0] = {80, 423, head.nRow, 423, 2048, 0, 0};
    gColBars.nColBarNumTmp_2 = 1;
    RegisterObjectPoint(6, 0, 80, 423);
    RegisterObjectPoint(7, 0, head.nRow, 423);
    auto freeSymbols = [] {
        FreeDistinctAll();
        FreeFoundSymbols();
        FreeKeyAccidentals();
        FreeBLLinks(); // the grouping's pool, which the release frees with the page
    };
    // A clef and a key of two sharps; a sharp, a dot, a staccato and a flag at the head and its stem.
    auto addSymbols = [&] {
        AddDistinctObject(2, 0);
        AddDistinctObject(1, 0);
        AddSymbol(60, RowOfStep(0, 2), 28, 50, 58);
        AddSymbol(100, RowOfStep(0, -4), 10, 15, 46);
        AddSymbol(122, RowOfStep(0, -1), 10, 15, 46);
        AddSymbol(380, RowOfStep(0, 1), 10, 15, 46);
        AddSymbol(430, RowOfStep(0, 0), 6, 3, 48);
        AddSymbol(408, RowOfStep(0, 4), 6, 3, 49);
        AddSymbol(424, 95, 12, 15, 41);
    };
    addSymbols();
    LinkFoundSymbolsToObjects();
    GroupKeySignatures();
    ASSERT_EQ(CountLiveOfKind(502), 1) << "the scene holds a key";
    freeSymbols();
    const int nBase = GetEngineBlockCount();
    bool bDone = false;
    for (int nAllowed = 0; !bDone; ++nAllowed) {
        ASSERT_LT(nAllowed, 400) << "the linking never succeeded";
        addSymbols();
        SetEngineAllocFailAfter(nAllowed);
        try {
            LinkFoundSymbolsToObjects();
            GroupKeySignatures();
            bDone = true;
        } catch (const OCRException&) {
        }
        SetEngineAllocFailAfter(-1);
        freeSymbols();
        EXPECT_EQ(GetEngineBlockCount(), nBase) << "allowed " << nAllowed;
    }
}

} // namespace
