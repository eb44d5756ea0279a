// Note heads made from a pair of class-6 components inside a word that stage 42 read.

#include "recognition/engine/HandStaffTable.h"

#include "recognition/engine/EnginePipeline.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/heads/NoteHeadSearch.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/text/TextLines.h"
#include "recognition/engine/text/TextReadAsNotes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace enginetest;

namespace {

class TextReadAsNotesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetRecognitionEngine();
        FillStaffTable({{0, 0, 1000, 200.0, 20.0}}, 1000, 600);
        // Two pairs of components, at columns 100 .. 120 and 200 .. 220, rows 150 .. 160.
        const std::vector<ComponentBox> boxes = {
            {100, 150, 108, 160}, {112, 150, 120, 160}, {200, 150, 208, 160}, {212, 150, 220, 160}};
        EngineAllocOrThrow(&gClass6Components.pBoxes, static_cast<int>(boxes.size() * sizeof(ComponentBox)));
        std::memcpy(gClass6Components.pBoxes, boxes.data(), boxes.size() * sizeof(ComponentBox));
        gClass6Components.nCount = static_cast<int>(boxes.size());
        // One head-position line at row 155 over the whole page (a ledger entry keeps its row), staff 0,
        // step -12.
        EngineAllocOrThrow(&gHeadSearch.pstLines, static_cast<int>(sizeof(HeadPositionLine)));
        gHeadSearch.nLineNum = 1;
        gHeadSearch.pstLines[0] = HeadPositionLine{0, 1000, 0, -12, 1, 155};
    }
    void TearDown() override { ResetRecognitionEngine(); }

    static void AddHeads(const std::vector<NoteHead>& heads)
    {
        EngineAllocOrThrow(&gNoteHeads.pstNote, static_cast<int>(heads.size() * sizeof(NoteHead)));
        std::memcpy(gNoteHeads.pstNote, heads.data(), heads.size() * sizeof(NoteHead));
        gNoteHeads.nNoteNum = static_cast<int>(heads.size());
    }

    static void AddWord(const char* pszText, int nLeft, int nTop, int nRight, int nBottom)
    {
        EngineAllocOrThrow(&gTextLines.pstLines, static_cast<int>(sizeof(TextLine)));
        gTextLines.nLineNum = 1;
        TextLine& line = gTextLines.pstLines[0];
        line.nWordNum = 1;
        EngineAllocOrThrow(&line.pstWord, static_cast<int>(sizeof(TextWord)));
        line.pstWord[0] = TextWord{nLeft, nTop, nRight, nBottom, 0, {}};
        std::strcpy(line.pstWord[0].szText, pszText);
    }

    static NoteHead Head(int nLeft, int nRight)
    {
        NoteHead h{};
        h.nLeft = nLeft;
        h.nRight = nRight;
        h.nRow = 155;
        h.nStaff = 0;
        h.nStep = -12;
        return h;
    }
};

TEST_F(TextReadAsNotesTest, TwoHeadsInsideOneWordAreBothDeletedAnOtherHeadNever)
{
    // Heads 0 and 1 are the pairs' heads; head 2 lies inside the word too but was made otherwise.
    AddHeads({Head(100, 120), Head(200, 220), Head(150, 170), Head(100, 120)});
    gNoteHeads.pstNote[3].nRow = 400; // the pair's columns, another row: not the pair's head
    AddWord("ff", 90, 140, 240, 170);
    EXPECT_FALSE(FindHeadComponentRect(0).bNull);
    EXPECT_TRUE(FindHeadComponentRect(2).bNull);
    RemoveTextReadAsNotes();
    ASSERT_EQ(GetNoteCount(), 2);
    EXPECT_EQ(GetNoteLeft(0), 150);
    EXPECT_EQ(GetNoteRow(1), 400);
}

TEST_F(TextReadAsNotesTest, AnEmptiedWordDeletesNothing)
{
    AddHeads({Head(100, 120)});
    AddWord("ff", 90, 140, 240, 170);
    DeleteTextLineWord(MakeTextWordId(0, 0));
    RemoveTextReadAsNotes();
    EXPECT_EQ(GetNoteCount(), 1);
}

} // namespace
