#pragma once

// Pages with note heads drawn in the music font over a hand-made staff (staff space 20 px, one em =
// one staff height), and a head-template set measured on such heads with the engine's own feature
// functions, installed as the recognition model.

#include "recognition/engine/AnalysisPage.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/staff/StaffConnections.h"

#include "foundation/draw/MusicFonts.h"
#include "platform/imaging/CxImage.h"
#include "recognition/engine/EngineModel.h"
#include "recognition/engine/EnginePipeline.h"
#include "recognition/engine/ModelWriter.h"
#include "recognition/engine/ResultTree.h"
#include "recognition/engine/TemplateFeatures.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineTables.h"
#include "recognition/engine/core/SymbolTemplates.h"
#include "recognition/engine/heads/HeadCandidates.h"
#include "recognition/engine/heads/NoteHeadSearch.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/links/ObjectRegistry.h"
#include "recognition/engine/staff/LedgerLines.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace headtest {

using namespace analysistest;

constexpr ushort kBlackHead = 0xF0D9;
constexpr ushort kOpenHead = 0xF0D8;
constexpr ushort kWholeHead = 0xF0D7;

struct InkBox
{
    int nLeft = 0, nTop = 0, nRight = 0, nBottom = 0; // right and bottom exclusive
};

inline InkBox FindInk(const QImage& image)
{
    InkBox box{image.width(), image.height(), 0, 0};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                box.nLeft = std::min(box.nLeft, x);
                box.nTop = std::min(box.nTop, y);
                box.nRight = std::max(box.nRight, x + 1);
                box.nBottom = std::max(box.nBottom, y + 1);
            }
    return box;
}

// A canvas the size of the engine page on which glyphs and lines are drawn, then copied onto the
// page (dark pixels black).
class MusicCanvas
{
public:
    // Glyphs in the program's music face, or in the face of the family given (registered by the caller).
    MusicCanvas(int nWidth, int nHeight, int nSpace, const QString& family = QStringLiteral("NeumalisSc"))
        : m_image(nWidth, nHeight, QImage::Format_RGB32), m_nSpace(nSpace), m_family(family)
    {
        m_image.fill(Qt::white);
    }

    QFont Font(double dScale = 1.0) const
    {
        QFont font(m_family);
        font.setPixelSize(static_cast<int>(4 * m_nSpace * dScale + 0.5));
        return font;
    }

    // The ink box of a glyph drawn alone with its origin at (0, baseline 0): offsets from the origin.
    InkBox GlyphInk(ushort nCode, double dScale = 1.0) const
    {
        QImage probe(12 * m_nSpace, 12 * m_nSpace, QImage::Format_RGB32);
        probe.fill(Qt::white);
        QPainter painter(&probe);
        painter.setFont(Font(dScale));
        painter.setPen(Qt::black);
        painter.drawText(QPointF(2 * m_nSpace, 6 * m_nSpace), QString(QChar(nCode)));
        painter.end();
        InkBox box = FindInk(probe);
        box.nLeft -= 2 * m_nSpace;
        box.nRight -= 2 * m_nSpace;
        box.nTop -= 6 * m_nSpace;
        box.nBottom -= 6 * m_nSpace;
        return box;
    }

    // Draws a glyph whose ink starts at column x and is centred on row y; returns its ink columns.
    InkBox DrawHead(ushort nCode, int x, int y, double dScale = 1.0)
    {
        InkBox ink = GlyphInk(nCode, dScale);
        int nBaseline = y - (ink.nTop + ink.nBottom) / 2;
        QPainter painter(&m_image);
        painter.setFont(Font(dScale));
        painter.setPen(Qt::black);
        painter.drawText(QPointF(x - ink.nLeft, nBaseline), QString(QChar(nCode)));
        return {x, nBaseline + ink.nTop, x + ink.nRight - ink.nLeft, nBaseline + ink.nBottom};
    }

    void FillRect(int nTop, int nLeft, int nBottom, int nRight)
    {
        QPainter painter(&m_image);
        painter.fillRect(QRect(nLeft, nTop, nRight - nLeft, nBottom - nTop), Qt::black);
    }

    QImage& Image() { return m_image; }

    void CopyToPage() const
    {
        for (int y = 0; y < m_image.height(); ++y)
            for (int x = 0; x < m_image.width(); ++x)
                if (qGray(m_image.pixel(x, y)) < 128)
                    SetPagePixel(y, x, 1);
    }

private:
    QImage m_image;
    int m_nSpace;
    QString m_family;
};

// A noisy copy as the sample pages make one: a 1-2-1 blur each way, then salt and pepper (a share of the
// pixels set white or black at random); then the one bit the page is read at, where the loader's gamma of
// 0.5 leaves every gray under 181 black.
inline void BlurAndSpeckle(QImage& image, double dShare, unsigned nSeed)
{
    const int w = image.width(), h = image.height();
    std::vector<int> gray(static_cast<size_t>(w) * h), rows(gray.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            gray[static_cast<size_t>(y) * w + x] = qGray(image.pixel(x, y));
    auto at = [&](const std::vector<int>& v, int y, int x) {
        return v[static_cast<size_t>(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rows[static_cast<size_t>(y) * w + x] =
                at(gray, y, x - 1) + 2 * at(gray, y, x) + at(gray, y, x + 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            gray[static_cast<size_t>(y) * w + x] =
                (at(rows, y - 1, x) + 2 * at(rows, y, x) + at(rows, y + 1, x) + 8) / 16;
    std::mt19937 random(nSeed);
    for (size_t i = 0, n = static_cast<size_t>(dShare * static_cast<double>(gray.size())); i < n; ++i) {
        const uint32_t r = random();
        gray[(r >> 1) % gray.size()] = (r & 1) ? 255 : 0;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y,
                           gray[static_cast<size_t>(y) * w + x] < 181 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
}

// A drawn page as the engine's one-bit page image (rows stored bottom-up, a set bit white); the caller
// owns it.
inline CxImage* PageImageOf(const QImage& image)
{
    const int nWidth = image.width(), nHeight = image.height();
    auto* pImage = new CxImage;
    pImage->Create(nWidth, nHeight, 1);
    pImage->SetPaletteColor(0, 0, 0, 0);
    pImage->SetPaletteColor(1, 255, 255, 255);
    for (int y = 0; y < nHeight; ++y) {
        uint8_t* pRow = pImage->GetBits(nHeight - 1 - y);
        std::memset(pRow, 0xFF, static_cast<size_t>(pImage->GetEffWidth()));
        for (int x = 0; x < nWidth; ++x)
            if (qGray(image.pixel(x, y)) < 128)
                pRow[x >> 3] = static_cast<uint8_t>(pRow[x >> 3] & ~(0x80u >> (x & 7)));
    }
    return pImage;
}

inline void PutInt(std::vector<uint8_t>& record, int nOffset, int32_t v)
{
    std::memcpy(record.data() + nOffset, &v, sizeof v);
}

// A head template from the page pixels around a head: the box the scoring crops, measured with the
// centre row up to half a pixel off and the right edge a pixel short, as a search finds them; each
// byte's value is the mean, its weight falls with the spread.
inline std::vector<uint8_t> MeasureHeadTemplate(int nKind, int nCentreYFixed, int nLeft, int nRight,
                                                int nSpacing)
{
    std::vector<uint8_t> grid(kHeadGridPixels);
    std::vector<std::vector<int>> samples;
    for (int dy : {-512, 0, 512})
        for (int dl : {0})
            for (int dr : {-1, 0}) {
                int nWidth = 0, nHeight = 0;
                EXPECT_TRUE(CropHeadBox(grid.data(), &nWidth, &nHeight, nCentreYFixed + dy, nLeft + dl,
                                        nRight + dr, nKind, nSpacing));
                uint8_t features[kFeatureGridBytes];
                ComputeHeadFeatures(features, grid.data(), nWidth, nHeight);
                samples.emplace_back(features, features + kFeatureGridBytes);
            }
    std::vector<uint8_t> record(kHeadTemplateBytes, 0);
    PutInt(record, 0, nKind);
    PutInt(record, 8, 0);
    for (int i = 0; i < kFeatureGridBytes; ++i) {
        int nSum = 0;
        for (const auto& sample : samples)
            nSum += sample[i];
        int nMean = (nSum + static_cast<int>(samples.size()) / 2) / static_cast<int>(samples.size());
        int nSpread = 0;
        for (const auto& sample : samples)
            nSpread = std::max(nSpread, std::abs(sample[i] - nMean));
        record[24 + 2 * i] = static_cast<uint8_t>(nMean);
        record[25 + 2 * i] = static_cast<uint8_t>(std::clamp(200 - 3 * nSpread, 8, 200));
    }
    return record;
}

// Installs a model with the given head templates and the monotone weighted-difference table, and
// loads its tables as stage 00 does.
inline void InstallHeadModel(const std::vector<std::vector<uint8_t>>& heads)
{
    ModelWriter writer;
    for (const auto& head : heads)
        writer.AddHeadTemplate(head.data());
    std::vector<uint8_t> model;
    ASSERT_TRUE(writer.Build(&model));
    ASSERT_TRUE(SetOcrModelData(model.data(), static_cast<int>(model.size())));
    InitEngineTables();
}

struct HeadKindGlyph
{
    int nKind;
    ushort nCode;
    double dScale;
};
const HeadKindGlyph kHeadGlyphs[] = {
    {0, kBlackHead, 1.0}, {1, kOpenHead, 1.0}, {2, kWholeHead, 1.0}, {4, kBlackHead, 0.65}};

// Templates of the four kinds measured on heads drawn on a line, in a space and in the spaces just
// outside a staff of spacing nSpace (lines a tenth of a space thick), on a page of their own; heads
// that carry stems are measured without a stem, with one up on the right and with one down on the
// left.
inline std::vector<std::vector<uint8_t>> MeasureHeadTemplates(int nSpace = 20)
{
    std::vector<std::vector<uint8_t>> templates;
    for (const HeadKindGlyph& glyph : kHeadGlyphs) {
        const int nStems = glyph.nKind == 2 ? 1 : 3;
        for (int nStem = 0; nStem < nStems; ++nStem) {
            for (int nStep : {0, -3, 5, -5}) {
                ResetAnalysis();
                MakePage(50 * nSpace, 25 * nSpace);
                AddStaff(10 * nSpace, nSpace, 5 * nSpace, 45 * nSpace, 0, nSpace / 10);
                MusicCanvas canvas(50 * nSpace, 25 * nSpace, nSpace);
                int x = 20 * nSpace;
                int nCentre = FixToInt(GetStaffStepY(0, nStep, x));
                InkBox box = canvas.DrawHead(glyph.nCode, x, nCentre, glyph.dScale);
                const int nStemWidth = std::max(2, nSpace * 3 / 20);
                const int nStemLength = nSpace * 7 / 2;
                if (nStem == 1)
                    canvas.FillRect(nCentre - nStemLength, box.nRight - nStemWidth, nCentre, box.nRight);
                else if (nStem == 2)
                    canvas.FillRect(nCentre, box.nLeft, nCentre + nStemLength, box.nLeft + nStemWidth);
                canvas.CopyToPage();
                templates.push_back(MeasureHeadTemplate(glyph.nKind, GetStaffStepY(0, nStep, x), box.nLeft,
                                                        box.nRight, GetStaffLineSpacing(0)));
            }
        }
    }
    ResetAnalysis();
    return templates;
}

// The steps of every chord on the first staff of the engine's result that `keep` accepts, left to
// right, each chord's steps sorted.
template <class Keep>
std::vector<std::vector<int>> FirstStaffChordSteps(Keep keep)
{
    std::vector<std::vector<int>> chords;
    const SEMStaff& staff = gOcrMusicData.pPages[0].pSystems[0].pStaves[0];
    for (int b = 0; b < staff.nBarCount; ++b)
        for (int m = 0; m < staff.pBars[b].nMsgCount; ++m) {
            const SEMMsg& msg = staff.pBars[b].pMsgs[m];
            if (msg.nType != kMsgChord || !keep(msg.payload.chord))
                continue;
            std::vector<int> steps;
            for (int k = 0; k < msg.payload.chord.nNoteCount; ++k)
                steps.push_back(msg.payload.chord.notes[k].nPitchPos);
            std::sort(steps.begin(), steps.end());
            chords.push_back(steps);
        }
    return chords;
}

// Hands a drawn page to the engine as its work image and the copy it keeps (the engine frees both) and
// runs the whole engine on it, which must succeed.
inline void RunEngineOnPage(CxImage* pImage)
{
    gPageWorkImage = pImage;
    gPageWorkImageCopy = new CxImage(*pImage);
    ASSERT_EQ(RunRecognitionEngine(), 1) << (GetLastEngineResult() ? GetLastEngineResult() : "");
}

// A test that runs pages drawn with these heads through the whole engine: the music fonts registered,
// the engine clean before and after, the head templates measured at the page's staff space, and no
// engine heap block left behind.
class EnginePageTest : public ::testing::Test
{
protected:
    explicit EnginePageTest(int nSpace = 20) : m_nSpace(nSpace) {}
    void SetUp() override
    {
        ASSERT_TRUE(RegisterMusicFonts());
        ResetRecognitionEngine();
        FreePageImages();
        m_templates = MeasureHeadTemplates(m_nSpace);
        m_nBaseBlocks = GetEngineBlockCount();
    }
    void TearDown() override
    {
        ResetRecognitionEngine();
        FreePageImages();
        FreeOcrModel();
        EXPECT_EQ(GetEngineBlockCount(), m_nBaseBlocks);
    }

    std::vector<std::vector<uint8_t>> m_templates;
    int m_nBaseBlocks = 0;

private:
    int m_nSpace;
};

} // namespace headtest
