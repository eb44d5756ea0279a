// Signs stacked in columns before a chord: a sign of the far column reaches its head across the signs
// between.

#include "recognition/engine/AnalysisPage.h"

#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/linking/SymbolLinking.h"
#include "recognition/engine/links/ObjectRegistry.h"
#include "recognition/engine/registry/FoundSymbols.h"
#include "recognition/engine/registry/SymbolLinkGraph.h"

using namespace analysistest;

namespace {

class StackedSigns : public AnalysisTest
{
protected:
    // One staff, space 20 px.
    void SetUp() override
    {
        AnalysisTest::SetUp();
        MakePage(1000, 300);
        AddStaff(100, 20, 50, 950, 0, 2, false);
        InitLnHeadpts();
    }

    static int RowOfStep(int nStep) { return GetStaffMiddleLineY(0, 100) + 10 * nStep; }

    static void AddHead(int nStep)
    {
        NoteHead head{};
        head.nLeft = 300;
        head.nRight = 324;
        head.nRow = RowOfStep(nStep);
        head.nStep = nStep;
        const int h = AppendNoteHead(head);
        RegisterObjectPoint(4, h, head.nRow, head.nLeft);
        RegisterObjectPoint(5, h, head.nRow, head.nRight);
        AddDistinctObject(2, h);
    }

    // A sign between brackets (a natural unless said), 34 px wide and three spaces tall, pitched at a step.
    static int AddSign(int nLeft, int nStep, int nKind = 47)
    {
        const int nRow = RowOfStep(nStep);
        const int n = AddFoundSymbol(nLeft, nRow - 30, nLeft + 34, nRow + 31, nKind, 300, nRow);
        AddDistinctObject(nKind, n);
        return n;
    }
};

TEST_F(StackedSigns, ASignOfTheThirdColumnReachesItsHeadAcrossTheOthers)
{
    // The chord's heads stand at column 300; its signs in three columns, their right edges at 296, 260 and
    // 224: the third is 76 px, nearly four spaces, from its head.
    struct Case
    {
        bool between;   // the two nearer columns hold signs
        int headStep;   // the step of the head the third sign may reach
        int kind;       // of the third sign and the one beside it
        int nextStep;   // the step of the sign beside it
        bool linked;    // the third sign reaches that head
    };
    const Case cases[] = {
        {true, 1, 47, -1, true},   // stacked behind its chord's other signs
        {false, 1, 47, -1, false}, // alone, it stands too far from any head
        {true, 2, 47, -1, false},  // no head at its step: it takes no head of another
        // Sharps stepping like a key's (down three steps) stay for the key signature search to judge.
        {true, 1, 46, 4, false},
        {true, 1, 46, -1, true},   // sharps out of a key's order are a chord's
    };
    for (const Case& c : cases) {
        FreeDistinctAll();
        FreeFoundSymbols();
        FreeNoteHeads();
        FreeLnHeadpts();
        InitLnHeadpts();
        AddHead(-3);
        AddHead(c.nextStep);
        AddHead(c.headStep);
        if (c.between) {
            AddSign(262, -3);
            AddSign(226, c.nextStep, c.kind);
        }
        const int nFar = AddSign(190, 1, c.kind);
        LinkFoundSymbolsToObjects();
        const int h = FindBestLinked(c.kind, nFar, 2, kAnyRole);
        EXPECT_EQ(h >= 0, c.linked) << c.between << " " << c.headStep << " " << c.kind << " " << c.nextStep;
        if (h >= 0) {
            EXPECT_EQ(GetNoteRow(h), RowOfStep(1));
        }
    }
}

} // namespace
