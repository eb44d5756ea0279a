// The picture of the words between the staves.
//
// Noise left among the text pieces. A scanned or blurred page leaves specks everywhere; handed to the reader
// with the words, they break its rows apart, and a mark or syllable on a row of specks is read as nothing.
// The small pieces that belong to a text (the dot of an i, a full stop, the dots of "...") stand within a
// few pixels of a letter or of each other; noise stands alone.

#include "recognition/builder/StaveTextPicture.h"

#include "recognition/builder/OcrTextReader.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

struct Box
{
    int left;
    int top;
    int right; // exclusive
    int bottom;
};

Box BoxOf(const SemBitmapPiece& piece)
{
    return {piece.x, piece.y, piece.x + piece.image.GetWidth(), piece.y + piece.image.GetHeight()};
}

// The larger of the horizontal and vertical gaps between two boxes; 0 when they touch or overlap.
int Gap(const Box& a, const Box& b)
{
    const int dx = std::max({0, a.left - b.right, b.left - a.right});
    const int dy = std::max({0, a.top - b.bottom, b.top - a.bottom});
    return std::max(dx, dy);
}

} // namespace

QVector<bool> FindLoneTextSpecks(const QVector<SemBitmapPiece>& pieces, const QVector<bool>& isText,
                                 int nSpacing)
{
    QVector<bool> lone(pieces.size(), false);
    const int space = nSpacing / 1024;
    if (space <= 0)
        return lone;
    // A speck: no side over a third of a staff space. Letters of text set beside a staff are a space or
    // more tall; their dots and stops are a fifth of that.
    const int speck = std::max(1, space / 3);
    // Near: within half a space. A dot stands a stroke's width or two above its stem, a stop as close after
    // its letter; the next letter or word of a row is as close.
    const int reach = std::max(1, space / 2);
    const int cell = space;
    QHash<qint64, QVector<int>> grid;
    auto key = [](int cx, int cy) { return (static_cast<qint64>(cx) << 32) ^ static_cast<quint32>(cy); };
    auto cellOf = [cell](int v) { return v >= 0 ? v / cell : -((-v + cell - 1) / cell); };
    for (int i = 0; i < pieces.size(); ++i) {
        if (i >= isText.size() || !isText[i])
            continue;
        const Box box = BoxOf(pieces[i]);
        for (int cy = cellOf(box.top); cy <= cellOf(box.bottom - 1); ++cy) {
            for (int cx = cellOf(box.left); cx <= cellOf(box.right - 1); ++cx)
                grid[key(cx, cy)].append(i);
        }
    }
    for (int i = 0; i < pieces.size(); ++i) {
        if (i >= isText.size() || !isText[i])
            continue;
        const Box box = BoxOf(pieces[i]);
        if (box.right - box.left > speck || box.bottom - box.top > speck)
            continue;
        bool near = false;
        // The reach is under a cell: the neighbouring cells hold every piece that near.
        for (int cy = cellOf(box.top) - 1; cy <= cellOf(box.bottom - 1) + 1 && !near; ++cy) {
            for (int cx = cellOf(box.left) - 1; cx <= cellOf(box.right - 1) + 1 && !near; ++cx) {
                const auto found = grid.constFind(key(cx, cy));
                if (found == grid.constEnd())
                    continue;
                for (int j : found.value()) {
                    if (j != i && Gap(box, BoxOf(pieces[j])) <= reach) {
                        near = true;
                        break;
                    }
                }
            }
        }
        lone[i] = !near;
    }
    return lone;
}

QPoint LevelledOffset(int x, int y, int nSkew)
{
    // The shear the engine's page mapping applies, without its offsets.
    return QPoint((nSkew * y + 512) >> 10, (-nSkew * x + 512) >> 10);
}

void UnlevelReading(OcrReading* pReading, int nSkew)
{
    if (!pReading || nSkew == 0)
        return;
    // A point (x, y) was painted at (X, Y) = (x + s*y, y - s*x); so x = (X - s*Y) / (1 + s*s) and
    // y = (Y + s*X) / (1 + s*s).
    const double s = nSkew / 1024.0;
    const double scale = 1.0 / (1.0 + s * s);
    auto back = [s, scale](int* left, int* top, int* right, int* bottom) {
        const int x = static_cast<int>(std::lround((*left - s * *top) * scale));
        const int y = static_cast<int>(std::lround((*top + s * *left) * scale));
        *right += x - *left;
        *bottom += y - *top;
        *left = x;
        *top = y;
    };
    for (OcrElement& element : pReading->elements)
        back(&element.left, &element.top, &element.right, &element.bottom);
    for (OcrSymbol& symbol : pReading->symbols)
        back(&symbol.left, &symbol.top, &symbol.right, &symbol.bottom);
}
