#pragma once

// Synthetic score pages for the staff search: staves drawn (optionally slanted) into a one-bit
// page image, handed to the engine as the recognition run would, with an empty model installed.

#include "platform/imaging/CxImage.h"
#include "recognition/engine/EngineModel.h"
#include "recognition/engine/EnginePipeline.h"
#include "recognition/engine/ModelWriter.h"
#include "recognition/engine/Progress.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace stafftest {

// A white page as rows of bytes (1 black), turned into a one-bit image at the end.
class DrawnPage
{
public:
    DrawnPage(int nWidth, int nHeight)
        : m_nWidth(nWidth), m_nHeight(nHeight), m_pixels(static_cast<size_t>(nWidth) * nHeight, 0)
    {
    }

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

    void Set(int nRow, int nColumn)
    {
        if (nRow >= 0 && nRow < m_nHeight && nColumn >= 0 && nColumn < m_nWidth)
            m_pixels[static_cast<size_t>(nRow) * m_nWidth + nColumn] = 1;
    }
    void FillRect(int nTop, int nLeft, int nBottom, int nRight)
    {
        for (int r = nTop; r < nBottom; ++r)
            for (int c = nLeft; c < nRight; ++c)
                Set(r, c);
    }
    // A line of the given thickness whose top edge runs from row y at column x0 with dSlope rows
    // per column.
    void HorizontalLine(double y, int x0, int x1, int nThickness, double dSlope = 0.0)
    {
        for (int x = x0; x < x1; ++x) {
            int nTop = static_cast<int>(std::floor(y + dSlope * (x - x0) + 0.5));
            for (int t = 0; t < nThickness; ++t)
                Set(nTop + t, x);
        }
    }
    // Centre (continuous rows) of line k of a staff drawn by Staff() at column x.
    static double LineCentre(double dTop, int nSpace, int k, int nThickness, double dSlope, int x0, int x)
    {
        double dEdge = std::floor(dTop + k * nSpace + dSlope * (x - x0) + 0.5);
        return dEdge + nThickness / 2.0;
    }
    void Staff(double dTop, int nSpace, int x0, int x1, int nThickness, double dSlope = 0.0)
    {
        for (int k = 0; k < 5; ++k)
            HorizontalLine(dTop + k * nSpace, x0, x1, nThickness, dSlope);
    }

    CxImage* MakeImage() const
    {
        auto* pImage = new CxImage;
        pImage->Create(m_nWidth, m_nHeight, 1);
        pImage->SetPaletteColor(0, 0, 0, 0);
        pImage->SetPaletteColor(1, 255, 255, 255);
        int nRowBytes = pImage->GetEffWidth();
        for (int y = 0; y < m_nHeight; ++y) {
            // Stored rows are bottom-up; a set bit is palette entry 1 (white).
            uint8_t* pRow = pImage->GetBits(m_nHeight - 1 - y);
            std::memset(pRow, 0xFF, static_cast<size_t>(nRowBytes));
            for (int x = 0; x < m_nWidth; ++x) {
                if (m_pixels[static_cast<size_t>(y) * m_nWidth + x])
                    pRow[x >> 3] = static_cast<uint8_t>(pRow[x >> 3] & ~(0x80u >> (x & 7)));
            }
        }
        return pImage;
    }

private:
    int m_nWidth;
    int m_nHeight;
    std::vector<uint8_t> m_pixels;
};

// Every test leaves the engine empty and runs with an empty model and no progress callback.
class StaffSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetRecognitionEngine();
        FreePageImages();
        gpfnOcrProgress = nullptr;
        m_nBlocksBefore = GetEngineBlockCount();
        std::vector<uint8_t> model;
        ASSERT_TRUE(ModelWriter().Build(&model));
        ASSERT_TRUE(SetOcrModelData(model.data(), static_cast<int>(model.size())));
    }
    void TearDown() override
    {
        ResetRecognitionEngine();
        FreePageImages();
        FreeOcrModel();
        gpfnOcrProgress = nullptr;
        EXPECT_EQ(GetEngineBlockCount(), m_nBlocksBefore);
    }
    static const char* Run(const DrawnPage& page)
    {
        FreePageImages();
        gPageWorkImage = page.MakeImage();
        return RunEnginePipeline();
    }

private:
    int m_nBlocksBefore = 0;
};

} // namespace stafftest
