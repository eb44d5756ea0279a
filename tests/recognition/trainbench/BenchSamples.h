#pragma once

#include "foundation/draw/MusicFonts.h"
#include "platform/imaging/CxImage.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <vector>

namespace bench_test {

// Music-font code points the bench tests draw.
constexpr ushort kFermataUp = 0xF063;
constexpr ushort kFermataDown = 0xF064;
constexpr ushort kTrill = 0xF073;
constexpr ushort kCoda = 0xF08B;

// One glyph of "NeumalisSc" drawn black on white, every pixel made pure black or white, cropped to its ink, as the
// engine cuts a bitmap piece. A null image when the font is missing.
inline QImage RenderGlyph(ushort code, int pixelSize = 48)
{
    if (!RegisterMusicFonts())
        return QImage();
    QImage canvas(pixelSize * 3, pixelSize * 3, QImage::Format_Grayscale8);
    canvas.fill(255);
    {
        QPainter painter(&canvas);
        QFont font(QStringLiteral("NeumalisSc"));
        font.setPixelSize(pixelSize);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(pixelSize * 0.75, pixelSize * 1.75), QString(QChar(code)));
    }
    int left = canvas.width(), top = canvas.height(), right = -1, bottom = -1;
    for (int y = 0; y < canvas.height(); ++y) {
        uchar* row = canvas.scanLine(y);
        for (int x = 0; x < canvas.width(); ++x) {
            row[x] = row[x] < 128 ? 0 : 255;
            if (row[x] == 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return QImage();
    return canvas.copy(left, top, right - left + 1, bottom - top + 1);
}

// The picture as an 8-bit grey piece of the imaging kit, upright (the picture's top row is the piece's top row).
inline CxImage ToPiece(const QImage& picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    CxImage piece;
    piece.CreateFromArray(grey.constBits(), grey.width(), grey.height(), 8, grey.bytesPerLine(), true);
    piece.SetGrayPalette();
    return piece;
}

// A plain piece of w x h pixels, black where the predicate says (x from the left, y from the top).
template <typename Black> CxImage BlockPiece(int w, int h, Black black)
{
    QImage picture(w, h, QImage::Format_Grayscale8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.scanLine(y)[x] = black(x, y) ? 0 : 255;
    return ToPiece(picture);
}

inline bool SaveBmp(const CxImage& piece, const QString& path)
{
    return piece.Save(QFile::encodeName(path).constData(), CXIMAGE_FORMAT_BMP);
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QStringList SortedFiles(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace bench_test
