#pragma once

// Synthetic one-bit pages for the image-analysis tests, written straight into the engine's page
// bitmap, and hand-made staff tables with straight staves.

#include "recognition/engine/EnginePipeline.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineTables.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/segments/Segmentation.h"
#include "recognition/engine/staff/BarLines.h"
#include "recognition/engine/staff/StaffTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace analysistest {

// A white page of the given size; the engine's page globals point at it.
inline void MakePage(int nWidth, int nHeight)
{
    int nBytes = GetBitmapByteSize(nWidth, nHeight);
    ASSERT_GT(nBytes, 0);
    ASSERT_EQ(EngineAlloc(&gpPageBitmap, nBytes), 1);
    InitBitmapHeader(gpPageBitmap, nWidth, nHeight);
    gnPageWidth = nWidth;
    gnPageHeight = nHeight;
    gnPageRowWords = GetBitmapRowWords(gpPageBitmap);
    gpdwPageRows = GetBitmapRow(gpPageBitmap, 0);
}

// Rows [top, bottom) x columns [left, right) black.
inline void FillRect(int nTop, int nLeft, int nBottom, int nRight)
{
    for (int r = nTop; r < nBottom; ++r)
        for (int c = nLeft; c < nRight; ++c)
            SetPagePixel(r, c, 1);
}

inline void SetBlack(int nRow, int nColumn)
{
    SetPagePixel(nRow, nColumn, 1);
}

// Rows top-down as strings ('#' black) placed with their top-left corner at (row, column).
inline void DrawRows(int nRow, int nColumn, const std::vector<const char*>& rows)
{
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; rows[r][c]; ++c)
            if (rows[r][c] == '#')
                SetBlack(nRow + static_cast<int>(r), nColumn + static_cast<int>(c));
}

inline int CountPageBlack()
{
    return CountBlackInRect(0, 0, gnPageHeight, gnPageWidth);
}

// A straight staff whose line k occupies rows top + k * spacing .. + thickness - 1 over the
// columns [left, right); its centre is the middle of those rows. The first staff sets the page's
// staff spacing. With bDraw the lines are drawn on the page too.
inline int AddStaff(int nTopLineRow, int nSpacing, int nLeft, int nRight, int nSystem, int nThickness = 2,
                    bool bDraw = true)
{
    int nIndex = gnStaffNum;
    int nBytes = (nIndex + 1) * static_cast<int>(sizeof(STAFF));
    if (!gpstStaff)
        EXPECT_EQ(EngineAlloc(&gpstStaff, nBytes), 1);
    else
        EXPECT_EQ(EngineResize(&gpstStaff, nIndex, nIndex + 1, static_cast<int>(sizeof(STAFF))), 1);
    STAFF& staff = gpstStaff[nIndex];
    std::memset(&staff, 0, sizeof(staff));
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(EngineAlloc(&staff.pnLineY[k], gnPageWidth * static_cast<int>(sizeof(int))), 1);
        int nRow = nTopLineRow + k * nSpacing;
        for (int x = 0; x < gnPageWidth; ++x)
            staff.pnLineY[k][x] = (2 * nRow + nThickness - 1) * 512;
        if (bDraw)
            FillRect(nRow, nLeft, nRow + nThickness, nRight);
    }
    staff.nSpacing = nSpacing << 10;
    staff.nLineThick = nThickness << 10;
    staff.nThickDev = 512;
    staff.nLeft = nLeft;
    staff.nRight = nRight;
    staff.nSystem = nSystem;
    gnStaffNum = nIndex + 1;
    if (gnPageStaffSpacing == 0)
        gnPageStaffSpacing = nSpacing << 10;
    if (gnMaxStaffSpacing < (nSpacing << 10))
        gnMaxStaffSpacing = nSpacing << 10;
    return nIndex;
}

// Puts every table of the analysis back into its empty state.
inline void ResetAnalysis()
{
    FreeBarInfos();
    FreePageSymbolLists();
    ResetRecognitionEngine();
}

// Every test leaves the engine empty: a block still held afterwards is a leak.
class AnalysisTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetAnalysis();
        m_nBlocksBefore = GetEngineBlockCount();
    }
    void TearDown() override
    {
        SetEngineAllocFailAfter(-1);
        ResetAnalysis();
        EXPECT_EQ(GetEngineBlockCount(), m_nBlocksBefore);
    }

private:
    int m_nBlocksBefore = 0;
};

} // namespace analysistest
