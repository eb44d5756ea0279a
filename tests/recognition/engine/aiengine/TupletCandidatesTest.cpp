// Tuplet-number candidates at stage 52: digits read by the text pass, digit-sized pieces near the
// staves, and the removal of every other classifier piece on a staff.

#include "recognition/engine/AnalysisPage.h"

#include "recognition/engine/aiengine/AIEngine.h"
#include "recognition/engine/aiengine/TupletCandidates.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/lines/BeamLineRecords.h"
#include "recognition/engine/segments/ImageComponents.h"
#include "recognition/engine/segments/Segmentation.h"
#include "recognition/engine/staff/StaffConnections.h"
#include "recognition/engine/text/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace analysistest;

namespace {

constexpr int kTop = 200; // staff lines at rows 200, 220, ..., 280; staff space 20
constexpr int kSpace = 20;

class TupletCandidatesTest : public AnalysisTest
{
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        MakePage(1000, 600);
        AddStaff(kTop, kSpace, 100, 900, 0, 2, false);
        CreatePageSymbolLists();
        ResetImagePieces();
    }
    void TearDown() override
    {
        FreeReadPieces();
        AnalysisTest::TearDown();
    }

    // An image piece (zero bits) and the bitmap piece made of it.
    void AddPiece(int nTop, int nLeft, int nHeight, int nWidth)
    {
        AddImagePiece(nTop, nLeft, nHeight, nWidth, -1, 0);
        IMAGEPIECE& piece = gpImagePieces[gpImagePiecesCount - 1];
        AppendBitmapPieceFromImagePiece(&piece);
    }

    // One individually read piece per entry, its word's box and text.
    void SetReadPieces(const std::vector<TextWord>& words)
    {
        FreeReadPieces();
        EngineAllocOrThrow(&gIndividuals.pstLines, static_cast<int>(words.size() * sizeof(TextLine)));
        for (size_t i = 0; i < words.size(); ++i) {
            TextLine& line = gIndividuals.pstLines[i];
            line.nWordNum = 1;
            EngineAllocOrThrow(&line.pstWord, static_cast<int>(sizeof(TextWord)));
            line.pstWord[0] = words[i];
        }
        gIndividuals.nLineNum = static_cast<int>(words.size());
    }
    void FreeReadPieces()
    {
        for (int i = 0; i < gIndividuals.nLineNum; ++i)
            EngineFree(&gIndividuals.pstLines[i].pstWord);
        EngineFree(&gIndividuals.pstLines);
        gIndividuals.nLineNum = 0;
    }
    static TextWord Word(int nLeft, int nTop, int nRight, int nBottom, const char* pszText)
    {
        TextWord w{nLeft, nTop, nRight, nBottom, 0, {}};
        std::strncpy(w.szText, pszText, sizeof w.szText - 1);
        return w;
    }
};

TEST_F(TupletCandidatesTest, ADigitReadAboveABeamedGroupGivesOneCandidateWithItsNumber)
{
    AddPiece(150, 400, 22, 20); // a "3" 2.5 spaces above the top line
    AddPiece(150, 500, 22, 20); // reads "1": no tuplet number
    AddPiece(150, 600, 22, 30); // reads "3" but 1.5 spaces wide
    SetReadPieces(
        {Word(400, 150, 420, 172, "3"), Word(500, 150, 520, 172, "1"), Word(600, 150, 630, 172, "3")});
    FindTripletCandidatesFromTexts();
    ASSERT_EQ(GetTripletCandidatesCount(), 1);
    const TripletCandidate& c = GetTripletCandidates()[0];
    EXPECT_EQ(c.nNumber, 3);
    EXPECT_EQ(c.bRead, 1); // the digit is the reading's, not a guess by size
    EXPECT_EQ(c.bMatched, 0);
    EXPECT_EQ(c.rect.nTop, 150);
    EXPECT_EQ(c.rect.nLeft, 400);
    EXPECT_EQ(c.rect.nBottom, 172);
    EXPECT_EQ(c.rect.nRight, 420);
}

TEST_F(TupletCandidatesTest, DigitSizedPiecesNearAStaffAreCandidatesByTheirSize)
{
    struct Case
    {
        const char* pszName;
        int nTop, nLeft, nHeight, nWidth;
        bool bCandidate;
    };
    const Case cases[] = {
        {"inside the staff", 225, 200, 20, 16, true},
        {"1.6 spaces wide", 225, 260, 20, 32, false},
        {"aspect 0.47", 225, 320, 30, 14, false},
        {"aspect 0.53", 225, 380, 30, 16, true},
        {"lower corners 1.4 spaces above", 152, 440, 20, 16, true},
        {"wholly 1.6 spaces above", 150, 500, 18, 16, false},
        {"9 pixels from the first", 234, 209, 20, 16, false}, // a duplicate of "inside the staff"
        {"right of the staff", 225, 950, 20, 16, false},
    };
    for (const Case& c : cases)
        AddPiece(c.nTop, c.nLeft, c.nHeight, c.nWidth);
    FindTripletCandidatesFromTexts();
    FindTripletCandidatesFromInsideStavePieces();
    std::vector<int> lefts;
    for (int k = 0; k < GetTripletCandidatesCount(); ++k) {
        EXPECT_EQ(GetTripletCandidates()[k].nNumber, 3);
        EXPECT_EQ(GetTripletCandidates()[k].bRead, 0);
        lefts.push_back(GetTripletCandidates()[k].rect.nLeft);
    }
    std::vector<int> expected;
    for (const Case& c : cases)
        if (c.bCandidate)
            expected.push_back(c.nLeft);
    EXPECT_EQ(lefts, expected);
}

TEST_F(TupletCandidatesTest, APieceIsSizedByTheSpaceOfItsNearestStaff)
{
    // A second staff with a wider space below the first: lines at rows 400, 430, ..., 520. A digit is
    // 0.6 to 1.5 spaces of the staff it stands on, so 36 pixels fit only the lower staff, 14 only the upper.
    AddStaff(400, 30, 100, 900, 1, 2, false);
    struct Case
    {
        const char* pszName;
        int nTop, nLeft, nSize;
        bool bCandidate;
    };
    const Case cases[] = {
        {"36 on the upper staff", 222, 200, 36, false},
        {"14 on the upper staff", 232, 300, 14, true},
        {"36 on the lower staff", 440, 400, 36, true},
        {"14 on the lower staff", 450, 500, 14, false},
    };
    for (const Case& c : cases)
        AddPiece(c.nTop, c.nLeft, c.nSize, c.nSize);
    FindTripletCandidatesFromTexts();
    FindTripletCandidatesFromInsideStavePieces();
    std::vector<int> lefts;
    for (int k = 0; k < GetTripletCandidatesCount(); ++k)
        lefts.push_back(GetTripletCandidates()[k].rect.nLeft);
    std::vector<int> expected;
    for (const Case& c : cases)
        if (c.bCandidate)
            expected.push_back(c.nLeft);
    EXPECT_EQ(lefts, expected);
}

TEST_F(TupletCandidatesTest, OnlyPiecesAtACandidateStayOnTheStaves)
{
    AddPiece(225, 200, 20, 16); // a candidate by size: stays
    AddPiece(210, 300, 60, 60); // on the staff, too large: removed
    AddPiece(50, 300, 30, 30);  // far above the staff: stays
    AddPiece(225, 40, 30, 30);  // left of the staff: beside it, no candidate: removed
    AddPiece(400, 500, 30, 30); // below: stays
    FindTripletCandidatesFromTexts();
    FindTripletCandidatesFromInsideStavePieces();
    ASSERT_EQ(GetTripletCandidatesCount(), 1);
    RemoveNonTripletPiecesFromStaves();
    std::vector<std::pair<int, int>> kept;
    for (int i = 0; i < gpSemPageSymbols->nPieceCount; ++i)
        kept.emplace_back(gpSemPageSymbols->pPieces[i].x, gpSemPageSymbols->pPieces[i].y);
    std::sort(kept.begin(), kept.end());
    const std::vector<std::pair<int, int>> expected = {{200, 225}, {300, 50}, {500, 400}};
    EXPECT_EQ(kept, expected);

    // The builder frees the table after classification; the page reset frees it otherwise.
    FreeTripletCandidates();
    EXPECT_EQ(GetTripletCandidates(), nullptr);
    EXPECT_EQ(GetTripletCandidatesCount(), 0);
}

TEST_F(TupletCandidatesTest, StaveTests)
{
    // Top line at row 200 (22.10 centre 200.5), bottom line at 280; staff from column 100 to 900.
    EXPECT_TRUE(IsNearStaveWithMargin(172, 500, 150));
    EXPECT_FALSE(IsNearStaveWithMargin(169, 500, 150));
    EXPECT_FALSE(IsNearStaveWithMargin(240, 90, 150));
    EXPECT_TRUE(IsOnStaffOrBeside(240, 500));
    EXPECT_FALSE(IsOnStaffOrBeside(300, 500));
    EXPECT_TRUE(IsOnStaffOrBeside(300, 100));  // at the staff's start
    EXPECT_FALSE(IsOnStaffOrBeside(300, 950)); // beyond the end, but less than a staff height
    EXPECT_TRUE(IsOnStaffOrBeside(300, 990));
}

TEST_F(TupletCandidatesTest, ThinShortBeamLinesAreTheBracketsNearestAboveAndBelowANumber)
{
    AddPiece(160, 400, 18, 14); // a number above the staff: rows 160 .. 178, columns 400 .. 414
    FindTripletCandidatesFromTexts();
    FindTripletCandidatesFromInsideStavePieces();
    ASSERT_EQ(GetTripletCandidatesCount(), 1);
    // Beam lines (x1, x2, y1, y2, thickness): brackets are thinner than 0.4 and 1 to 4 spaces long.
    const BeamLine lines[] = {
        {370, 440, 148, 148, 2 << 10, 0, 0}, // 3.5 spaces, 11 rows above the number: the bracket above
        {370, 440, 130, 130, 2 << 10, 0, 0}, // further above
        {370, 440, 185, 185, 2 << 10, 0, 0}, // 6 rows below: the bracket below
        {370, 470, 152, 152, 2 << 10, 0, 0}, // 5 spaces: too long
        {380, 430, 155, 155, 9 << 10, 0, 0}, // 0.45 spaces thick: a beam
        {600, 650, 150, 150, 2 << 10, 0, 0}, // far to the side
    };
    FreeBeamLines();
    ASSERT_EQ(EngineAlloc(&gBeamLines.pstBeamLine, static_cast<int>(sizeof lines)), 1);
    std::memcpy(gBeamLines.pstBeamLine, lines, sizeof lines);
    gBeamLines.nBeamlineNum = 6;
    EXPECT_EQ(CollectTupletBrackets(), 4);
    MatchTupletBrackets();
    const TripletCandidate& c = GetTripletCandidates()[0];
    EXPECT_EQ(c.rectBracketAbove.nTop, 147); // widened by half its thickness
    EXPECT_EQ(c.rectBracketAbove.nBottom, 149);
    EXPECT_EQ(c.rectBracketBelow.nTop, 184);
    EXPECT_EQ(c.rectBracketBelow.nLeft, 370);
    FreeBeamLines();
}

TEST_F(TupletCandidatesTest, TupletNumbersStandForTheirRatios)
{
    const int expected[][3] = {{2, 3, 2}, {3, 2, 3}, {4, 3, 4}, {5, 4, 5}, {6, 4, 6},
                               {7, 4, 7}, {8, 6, 8}, {9, 8, 9}, {10, 8, 10}, {11, 8, 11}};
    for (const auto& e : expected) {
        int nInTimeOf = 0, nPlayed = 0;
        ASSERT_TRUE(GetTupletRatio(e[0], &nInTimeOf, &nPlayed)) << e[0];
        EXPECT_EQ(nInTimeOf, e[1]) << e[0];
        EXPECT_EQ(nPlayed, e[2]) << e[0];
    }
    int a = 0, b = 0;
    EXPECT_FALSE(GetTupletRatio(1, &a, &b));
    EXPECT_FALSE(GetTupletRatio(12, &a, &b));
}

} // namespace
