#pragma once

// Helpers of the text-reader tests: text drawn into one-bit images with the pinned Liberation
// fonts, and a tiny letter model built from the same glyphs (a few prototypes, one cluster, one
// super-cluster, a flat letter trigram table), written in the recognition model's layout.

#include "recognition/engine/EngineModel.h"
#include "recognition/engine/ModelWriter.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineTables.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/text/LetterClassifier.h"
#include "recognition/engine/text/ShapeFeatures.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include <cstring>
#include <vector>

namespace texttest {

// Black (1) where the glyphs are, 0 elsewhere; no antialiasing, so the same text always gives the
// same pixels.
struct InkImage
{
    int nWidth = 0;
    int nHeight = 0;
    std::vector<uint8_t> pixels;
    bool At(int r, int c) const { return pixels[static_cast<size_t>(r) * nWidth + c] != 0; }
};

inline QFont TextFont(int nPixelSize, bool bSerif = false)
{
    QFont font(bSerif ? QStringLiteral("Liberation Serif") : QStringLiteral("Liberation Sans"));
    font.setPixelSize(nPixelSize);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setKerning(false);
    return font;
}

// The text drawn with its baseline at nBaseline in an image of the given size.
inline InkImage RenderText(const QString& text, int nPixelSize, int nWidth, int nHeight, int nLeft, int nBaseline,
                           bool bSerif = false)
{
    QImage image(nWidth, nHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setFont(TextFont(nPixelSize, bSerif));
        painter.setPen(Qt::black);
        painter.drawText(nLeft, nBaseline, text);
    }
    InkImage ink;
    ink.nWidth = nWidth;
    ink.nHeight = nHeight;
    ink.pixels.assign(static_cast<size_t>(nWidth) * nHeight, 0);
    for (int r = 0; r < nHeight; ++r)
        for (int c = 0; c < nWidth; ++c)
            ink.pixels[static_cast<size_t>(r) * nWidth + c] = qGray(image.pixel(c, r)) < 128 ? 1 : 0;
    return ink;
}

// The ink of one character, cropped to its ink box (rows of nWidth bytes).
inline InkImage RenderGlyph(QChar c, int nPixelSize, bool bSerif = false)
{
    InkImage big = RenderText(QString(c), nPixelSize, nPixelSize * 2, nPixelSize * 2, nPixelSize / 2,
                              nPixelSize * 3 / 2, bSerif);
    int top = big.nHeight, bottom = -1, left = big.nWidth, right = -1;
    for (int r = 0; r < big.nHeight; ++r)
        for (int x = 0; x < big.nWidth; ++x)
            if (big.At(r, x)) {
                top = std::min(top, r);
                bottom = std::max(bottom, r);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    InkImage glyph;
    if (bottom < 0)
        return glyph;
    glyph.nWidth = right - left + 1;
    glyph.nHeight = bottom - top + 1;
    for (int r = top; r <= bottom; ++r)
        for (int x = left; x <= right; ++x)
            glyph.pixels.push_back(big.At(r, x) ? 1 : 0);
    return glyph;
}

// A one-bit engine bitmap of the ink (freed by the caller with EngineFree).
inline EngineBitmap* MakeEngineBitmap(const InkImage& ink)
{
    EngineBitmap* pBitmap = nullptr;
    EngineAllocOrThrow(&pBitmap, GetBitmapByteSize(ink.nWidth, ink.nHeight));
    InitBitmapHeader(pBitmap, ink.nWidth, ink.nHeight);
    for (int r = 0; r < ink.nHeight; ++r)
        for (int c = 0; c < ink.nWidth; ++c)
            if (ink.At(r, c))
                SetBitmapPixel(pBitmap, r, c, 1);
    return pBitmap;
}

inline void PutInt(std::vector<uint8_t>& v, size_t nOffset, int32_t x)
{
    std::memcpy(v.data() + nOffset, &x, 4);
}

// Direction weights grow with the gradient magnitudes; the distance table's row 1 is the plain
// difference and row 0 costs nothing.
inline void AddShapeTables(ModelWriter* pWriter)
{
    std::vector<uint8_t> direction(static_cast<size_t>(kModelDirectionTableBytes));
    for (int h = 0; h < 256; ++h)
        for (int v = 0; v < 256; ++v) {
            direction[(static_cast<size_t>(h) * 256 + v) * 2] = static_cast<uint8_t>(std::min(255, h));
            direction[(static_cast<size_t>(h) * 256 + v) * 2 + 1] = static_cast<uint8_t>(std::min(255, v));
        }
    std::vector<uint8_t> distance(static_cast<size_t>(kModelDistanceTableBytes), 0);
    for (int r = 1; r < 40; ++r)
        for (int d = 0; d < 256; ++d)
            distance[static_cast<size_t>(r) * 256 + d] = static_cast<uint8_t>(d);
    pWriter->SetSection(1, direction);
    pWriter->SetSection(4, distance);
}

struct LetterPrototype
{
    uint8_t nChar;
    uint8_t aFeatures[96];
};

// Letter prototypes of the given characters drawn at nPixelSize (Liberation Sans, and also
// Liberation Serif when asked), one class per character whose position statistics accept any place.
inline std::vector<uint8_t> BuildTinyLetterModel(const QString& alphabet, int nPixelSize, bool bWithSerif = false)
{
    ModelWriter writer;
    AddShapeTables(&writer);
    std::vector<uint8_t> model;
    writer.Build(&model);
    SetOcrModelData(model.data(), static_cast<int>(model.size()));
    InitShapeFeatureTables();
    std::vector<LetterPrototype> prototypes;
    for (int serif = 0; serif <= (bWithSerif ? 1 : 0); ++serif) {
        for (QChar c : alphabet) {
            InkImage glyph = RenderGlyph(c, nPixelSize, serif == 1);
            LetterPrototype p;
            p.nChar = static_cast<uint8_t>(c.toLatin1());
            ComputeShapeFeatures(p.aFeatures, nullptr, nullptr, glyph.pixels.data(), glyph.nWidth, glyph.nHeight);
            AspectFeature(p.aFeatures, glyph.nWidth, glyph.nHeight);
            prototypes.push_back(p);
        }
    }
    FreeShapeFeatureTables();

    int nClasses = alphabet.size();
    int nProtos = static_cast<int>(prototypes.size());
    std::vector<uint8_t> section(static_cast<size_t>(kCharClassHeaderBytes + nClasses * kCharClassBytes +
                                                     nProtos * kCharPrototypeBytes + kCharClusterBytes +
                                                     kCharSuperClusterBytes),
                                 0);
    PutInt(section, 4, nClasses);
    PutInt(section, 12, nProtos);
    PutInt(section, 16, 1);
    PutInt(section, 20, 1);
    size_t o = kCharClassHeaderBytes;
    for (QChar c : alphabet) {
        section[o] = static_cast<uint8_t>(c.toLatin1());
        for (int g = 0; g < 5; ++g) {
            // Size votes at the letter's own size; an angle deviation that costs nothing.
            PutInt(section, o + 4 + 16 * g, g < 2 ? 1024 : 0);
            PutInt(section, o + 4 + 16 * g + 4, 128);
            PutInt(section, o + 4 + 16 * g + 12, 1 << 24);
        }
        PutInt(section, o + 88, 1 << 24);
        PutInt(section, o + 96, 1 << 24);
        o += kCharClassBytes;
    }
    for (const LetterPrototype& p : prototypes) {
        section[o + 8] = p.nChar;
        PutInt(section, o + 24, 1); // style 0
        for (int k = 0; k < 48; ++k) {
            section[o + 48 + 4 * k] = p.aFeatures[2 * k];
            section[o + 48 + 4 * k + 1] = 1;
            section[o + 48 + 4 * k + 2] = p.aFeatures[2 * k + 1];
            section[o + 48 + 4 * k + 3] = 1;
        }
        o += kCharPrototypeBytes;
    }
    PutInt(section, o, 0); // the cluster holds every prototype and accepts everything
    PutInt(section, o + 4, nProtos);
    PutInt(section, o + 8, 1 << 20);
    o += kCharClusterBytes;
    PutInt(section, o, 0);
    PutInt(section, o + 4, 1);
    PutInt(section, o + 8, 1 << 20);
    writer.SetSection(0, section);
    writer.Build(&model);
    return model;
}

inline void InstallTinyLetterModel(const QString& alphabet, int nPixelSize, bool bWithSerif = false)
{
    std::vector<uint8_t> model = BuildTinyLetterModel(alphabet, nPixelSize, bWithSerif);
    SetOcrModelData(model.data(), static_cast<int>(model.size()));
}

} // namespace texttest
