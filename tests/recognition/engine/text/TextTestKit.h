#pragma once

// Helpers of the text-reader tests: text drawn into one-bit images with the pinned Liberation
// fonts, and a tiny letter model built from the same glyphs (a few prototypes, one cluster, one
// super-cluster, the flat letter trigram table of a new model writer). Header-only and free of the
// engine's stage headers, so that the benchmark can draw its text pages the same way.

#include "recognition/engine/EngineModel.h"
#include "recognition/engine/ModelWriter.h"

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
inline InkImage RenderText(const QString& text, int nPixelSize, int nWidth, int nHeight, int nLeft,
                           int nBaseline, bool bSerif = false)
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

// Letter prototypes of the given characters drawn at nPixelSize (Liberation Sans, and also
// Liberation Serif when asked), written by the model writer.
inline std::vector<uint8_t> BuildTinyLetterModel(const QString& alphabet, int nPixelSize,
                                                 bool bWithSerif = false)
{
    ModelWriter writer;
    for (int serif = 0; serif <= (bWithSerif ? 1 : 0); ++serif)
        for (QChar c : alphabet) {
            InkImage glyph = RenderGlyph(c, nPixelSize, serif == 1);
            writer.AddLetterPrototype(static_cast<uint8_t>(c.toLatin1()), glyph.pixels.data(), glyph.nWidth,
                                      glyph.nHeight);
        }
    std::vector<uint8_t> model;
    writer.Build(&model);
    return model;
}

inline void InstallTinyLetterModel(const QString& alphabet, int nPixelSize, bool bWithSerif = false)
{
    std::vector<uint8_t> model = BuildTinyLetterModel(alphabet, nPixelSize, bWithSerif);
    SetOcrModelData(model.data(), static_cast<int>(model.size()));
}

} // namespace texttest
