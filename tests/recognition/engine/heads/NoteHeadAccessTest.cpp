// The marks the per-object passes put on a head: accidentals combined from up to two signs, dots
// counted above and below the centre row, and the articulation flags.

#include "recognition/engine/heads/NoteHeads.h"

#include "recognition/engine/heads/InkAcrossHead.h"

#include "recognition/engine/AnalysisPage.h"
#include "recognition/engine/core/EngineChecks.h"

#include <initializer_list>
#include <string>
#include <vector>

using namespace analysistest;

namespace {

class NoteHeadAccessTest : public AnalysisTest
{
protected:
    static int AddHead(int nRow)
    {
        NoteHead head = {};
        head.nLeft = 100;
        head.nRight = 124;
        head.nRow = nRow;
        head.nValidity = 1000;
        return AppendNoteHead(head);
    }
};

// Codes: 1 sharp, 2 flat, 3 natural, 4 double sharp, 5 double flat, 6 natural and sharp, 7 natural
// and flat. The table below is every pair of marks that can meet on one head, plus the third marks
// that must leave a combined code alone.
TEST_F(NoteHeadAccessTest, AccidentalMarksCombineIntoOneCode)
{
    struct Case
    {
        std::vector<int> marks;
        int nCode;
    } cases[] = {
        {{1}, 1},
        {{2}, 2},
        {{3}, 3},
        {{4}, 4},
        {{5}, 5},
        {{6}, 6},
        {{7}, 7},
        // a second mark of the same or the other sign
        {{1, 1}, 1},
        {{1, 2}, 1},
        {{2, 1}, 2},
        {{2, 2}, 5},
        {{3, 3}, 3},
        // a natural with a sharp or flat, whichever comes first
        {{1, 3}, 6},
        {{3, 1}, 6},
        {{2, 3}, 7},
        {{3, 2}, 7},
        // a mark that does not combine leaves a single sign as it is
        {{1, 4}, 1},
        {{2, 5}, 2},
        {{3, 7}, 3},
        // a combined code takes nothing more
        {{2, 2, 3}, 5},
        {{1, 3, 2}, 6},
        {{3, 2, 1}, 7},
        {{4, 1}, 4},
        {{4, 3}, 4},
        {{5, 2}, 5},
        {{6, 3}, 6},
        {{7, 1}, 7},
    };
    for (const Case& c : cases) {
        const int h = AddHead(140);
        std::string seq;
        int nOffset = 0;
        for (int nMark : c.marks) {
            nOffset -= 9;
            AddNoteAccidental(h, nMark, nOffset);
            seq += std::to_string(nMark) + " ";
        }
        int nStored = 12345;
        EXPECT_EQ(GetNoteAccidental(h, &nStored), c.nCode) << "marks " << seq;
        // The last mark's offset is kept even when its code changed nothing.
        EXPECT_EQ(nStored, nOffset) << "marks " << seq;
    }
}

TEST_F(NoteHeadAccessTest, DotsCountOnTheSideWithMore)
{
    struct Case
    {
        std::vector<int> dotRows;
        int nCount;
    } cases[] = {
        {{}, 0},
        {{140}, 1},                // level with the centre counts above
        {{130, 150}, 1},           // one on each side
        {{130, 140}, 2},           // the level one joins the upper
        {{140, 150}, 1},           // and not the lower
        {{150, 155, 130}, 2},      // two below
        {{141, 160, 170, 139}, 3}, // a row below the centre is below
    };
    for (const Case& c : cases) {
        const int h = AddHead(140);
        for (int nRow : c.dotRows)
            AddNoteDot(h, nRow);
        EXPECT_EQ(GetNoteDotCount(h), c.nCount) << "case with " << c.dotRows.size() << " dots";
    }
}

TEST_F(NoteHeadAccessTest, ArticulationKindsSetTheirOwnFlag)
{
    struct Case
    {
        int nKind;
        int bStaccato, bTenuto, bPause, bAccent;
    } cases[] = {
        {49, 1, 0, 0, 0},
        {50, 0, 1, 0, 0},
        {51, 0, 0, 0, 1},
        {52, 0, 0, 1, 0},
        {81, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        const int h = AddHead(140);
        SetNoteArticulation(h, c.nKind);
        EXPECT_EQ(GetNoteStaccato(h), c.bStaccato) << c.nKind;
        EXPECT_EQ(GetNoteTenuto(h), c.bTenuto) << c.nKind;
        EXPECT_EQ(GetNotePause(h), c.bPause) << c.nKind;
        EXPECT_EQ(GetNoteAccent(h), c.bAccent) << c.nKind;
    }
    const int h = AddHead(140);
    for (int nKind : {46, 48, 53, 80})
        EXPECT_THROW(SetNoteArticulation(h, nKind), OCRException) << nKind;
    EXPECT_THROW(AddNoteAccidental(GetNoteCount(), 1, 0), OCRException);
}

// A candidate is kept as a head only when at least a fifth of its box is black: the box runs from
// S(40) above the centre row, S(80) high, between the head's columns (rows 132 to 147 and columns 100
// to 119 here: 320 pixels, so 64 are needed). Ink just outside the box does not count.
TEST_F(NoteHeadAccessTest, AHeadNeedsAFifthOfItsBoxBlack)
{
    NoteHead head = {};
    head.nLeft = 100;
    head.nRight = 120;
    head.nRow = 140;
    struct Case
    {
        const char* pszName;
        int nInside; // black pixels filled row by row from the box's top
        bool bOutside; // a full row of ink above and below the box, and a column at each side
        int bHead;
    } cases[] = {
        {"a fifth", 64, false, 1},
        {"one pixel short", 63, false, 0},
        {"one short, ink around", 63, true, 0},
        {"solid", 320, false, 1},
        {"empty, ink around", 0, true, 0},
    };
    for (const Case& c : cases) {
        ResetAnalysis();
        MakePage(400, 300);
        AddStaff(200, 20, 20, 380, 0, 2, false);
        for (int k = 0; k < c.nInside; ++k)
            SetBlack(132 + k / 20, 100 + k % 20);
        if (c.bOutside) {
            FillRect(131, 99, 132, 121);
            FillRect(148, 99, 149, 121);
            FillRect(132, 99, 148, 100);
            FillRect(132, 120, 148, 121);
        }
        EXPECT_EQ(HasInkAcrossHead(head), c.bHead) << c.pszName;
    }
}

} // namespace
