// Pages of sharps for the sign readers' tests: a sharp drawn at a staff space, a symbol template of given
// features, and a page of two staves (300 and 200 dpi proportions) whose model knows the plain sharp.

#pragma once

#include "recognition/engine/AnalysisPage.h"

#include "recognition/engine/EngineModel.h"
#include "recognition/engine/ModelWriter.h"
#include "recognition/engine/TemplateFeatures.h"
#include "recognition/engine/core/EngineTables.h"
#include "recognition/engine/core/SymbolTemplates.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace sharppage {

using namespace analysistest;

struct Image
{
    int w = 0;
    int h = 0;
    std::vector<uint8_t> ink;
    Image(int nWidth, int nHeight) : w(nWidth), h(nHeight), ink(static_cast<size_t>(nWidth) * nHeight, 0) {}
    void Set(int x, int y)
    {
        if (x >= 0 && y >= 0 && x < w && y < h)
            ink[static_cast<size_t>(y) * w + x] = 1;
    }
};

// A sharp of staff space sp with its box's top left corner at (x0, y0): two stems, three spaces tall, and
// two bars rising to the right, each about half a space thick.
inline void DrawSharp(Image* pImage, int x0, int y0, int sp)
{
    const int w = sp;
    const int h = 3 * sp;
    const int nStem = std::max(2, sp / 10);
    for (int y = 0; y < h; ++y) {
        for (int d = 0; d < nStem; ++d) {
            if (y >= sp / 4)
                pImage->Set(x0 + w / 4 + d, y0 + y); // the left stem starts lower
            if (y < h - sp / 4)
                pImage->Set(x0 + 3 * w / 4 - nStem + d + 1, y0 + y);
        }
    }
    const int nBar = std::max(3, sp * 45 / 100);
    for (int bar = 0; bar < 2; ++bar) {
        const int nCentre = y0 + h / 2 + (bar == 0 ? -sp / 2 : sp / 2);
        for (int x = 0; x < w; ++x) {
            const int nTop = nCentre - nBar / 2 - (x - w / 2) * 3 / 10; // rising to the right
            for (int y = nTop; y < nTop + nBar; ++y)
                pImage->Set(x0 + x, y);
        }
    }
}

// A symbol template of a code whose feature bytes are the given ones at weight 64, for any size.
inline std::vector<uint8_t> TemplateOf(int nCode, const uint8_t* pFeatures)
{
    std::vector<uint8_t> record(kSymbolTemplateBytes, 0);
    const int32_t code = nCode, largest = kTemplateSizeLimitMax;
    std::memcpy(record.data() + 40, &code, 4);
    std::memcpy(record.data() + 248, &largest, 4);
    std::memcpy(record.data() + 256, &largest, 4);
    for (int i = 0; i < kSymbolFeatureBytes; ++i) {
        record[static_cast<size_t>(56 + 2 * i)] = pFeatures[i];
        record[static_cast<size_t>(57 + 2 * i)] = 64;
    }
    return record;
}

constexpr int kSpace[2] = {20, 14};

class SharpPageTest : public AnalysisTest
{
protected:
    // Two staves: space 20 px (a 300 dpi page) with its top line at row 100, and space 14 px (the same
    // page at 200 dpi) with its top line at row 300.
    void SetUp() override
    {
        AnalysisTest::SetUp();
        MakePage(600, 500);
        AddStaff(100, kSpace[0], 50, 550, 0, 2, false);
        AddStaff(300, kSpace[1], 50, 550, 1, 2, false);
        PrepareSymbolFeatureTables();
    }

    void TearDown() override
    {
        FreeSymbolTemplates();
        FreeOcrModel();
        AnalysisTest::TearDown();
    }

    // The model knows the plain sharp at both spaces, by one template each.
    void LoadSharpTemplates()
    {
        ModelWriter writer;
        for (int s = 0; s < 2; ++s) {
            const int sp = kSpace[s];
            Image sharp(sp, 3 * sp + 2);
            DrawSharp(&sharp, 0, 1, sp);
            uint8_t features[kSymbolFeatureBytes];
            MakeSymbolFeatures(features, sharp.ink.data(), sharp.w, sharp.h, GetStaffLineSpacing(s));
            writer.AddSymbolTemplate(TemplateOf(46, features).data());
        }
        std::vector<uint8_t> model;
        ASSERT_TRUE(writer.Build(&model));
        ASSERT_TRUE(SetOcrModelData(model.data(), static_cast<int>(model.size())));
        LoadSymbolTemplates();
    }
};

} // namespace sharppage
