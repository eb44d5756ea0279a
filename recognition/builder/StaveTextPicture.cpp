// The picture of the words between the staves.
//
// Noise left among the text pieces. A scanned or blurred page leaves specks everywhere; handed to the reader
// with the words, they break its rows apart, and a mark or syllable on a row of specks is read as nothing.
// The small pieces that belong to a text (the dot of an i, a full stop, the dots of "...") stand within a
// few pixels of a letter or of each other; noise stands alone.

#include "recognition/builder/StaveTextPicture.h"

#include "recognition/builder/OcrTextReader.h"

#include <QHash>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <climits>
#include <vector>
#include <cmath>
#include <cstring>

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

namespace {

// FindStraySpecks over boxes; marked says which take part.
QVector<bool> StrayBoxes(const QVector<Box>& boxes, const QVector<bool>& marked, int nSpacing)
{
    QVector<bool> stray(boxes.size(), false);
    const int space = nSpacing / 1024;
    if (space <= 0)
        return stray;
    const int speckSide = std::max(1, space / 3);
    const int reach = std::max(1, space / 2);
    const int cell = space;
    auto taking = [&](int i) { return i < marked.size() && marked[i]; };
    auto isSpeck = [&](const Box& box) {
        return box.right - box.left <= speckSide && box.bottom - box.top <= speckSide;
    };
    // A grid of cells a space wide over the boxes' extent, each cell's boxes a list through next: a noisy
    // page has thousands of boxes, most of them specks.
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    for (int i = 0; i < boxes.size(); ++i) {
        if (!taking(i))
            continue;
        minX = std::min(minX, boxes[i].left);
        minY = std::min(minY, boxes[i].top);
        maxX = std::max(maxX, boxes[i].right - 1);
        maxY = std::max(maxY, boxes[i].bottom - 1);
    }
    if (minX > maxX)
        return stray;
    const int columns = (maxX - minX) / cell + 1;
    const int rows = (maxY - minY) / cell + 1;
    std::vector<int> head(static_cast<size_t>(columns) * rows, -1);
    std::vector<int> next;
    std::vector<int> owner;
    auto columnOf = [&](int x) { return std::clamp((x - minX) / cell, 0, columns - 1); };
    auto rowOf = [&](int y) { return std::clamp((y - minY) / cell, 0, rows - 1); };
    for (int i = 0; i < boxes.size(); ++i) {
        if (!taking(i))
            continue;
        const Box& box = boxes[i];
        for (int cy = rowOf(box.top); cy <= rowOf(box.bottom - 1); ++cy) {
            for (int cx = columnOf(box.left); cx <= columnOf(box.right - 1); ++cx) {
                int& first = head[static_cast<size_t>(cy) * columns + cx];
                next.push_back(first);
                owner.push_back(i);
                first = static_cast<int>(owner.size()) - 1;
            }
        }
    }
    // Specks within reach of each other form groups; a group with a larger piece in reach of any member
    // belongs to that piece's text.
    QVector<int> parent(boxes.size());
    for (int i = 0; i < parent.size(); ++i)
        parent[i] = i;
    auto root = [&parent](int i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    QVector<bool> attached(boxes.size(), false);
    for (int i = 0; i < boxes.size(); ++i) {
        const Box& box = boxes[i];
        if (!taking(i) || !isSpeck(box))
            continue;
        // The reach is under a cell: the neighbouring cells hold every box that near.
        const int top = rowOf(box.top - cell), bottom = rowOf(box.bottom - 1 + cell);
        const int left = columnOf(box.left - cell), right = columnOf(box.right - 1 + cell);
        for (int cy = top; cy <= bottom; ++cy) {
            for (int cx = left; cx <= right; ++cx) {
                for (int e = head[static_cast<size_t>(cy) * columns + cx]; e >= 0; e = next[e]) {
                    const int j = owner[e];
                    const Box& other = boxes[j];
                    if (j == i || Gap(box, other) > reach)
                        continue;
                    if (!isSpeck(other))
                        attached[i] = true;
                    else
                        parent[root(j)] = root(i);
                }
            }
        }
    }
    for (int i = 0; i < boxes.size(); ++i) {
        if (attached[i])
            attached[root(i)] = true;
    }
    for (int i = 0; i < boxes.size(); ++i)
        stray[i] = taking(i) && isSpeck(boxes[i]) && !attached[root(i)];
    return stray;
}

// The boxes of the 8-connected parts of a grey picture's dark (below mid-grey) pixels in its rows down to
// the last, found run by run.
QVector<Box> DarkPartBoxes(const QImage& grey, int nLastRow)
{
    struct Run
    {
        int from;
        int to; // inclusive
        int part;
    };
    QVector<int> parent;
    QVector<Box> boxes;
    auto root = [&parent](int i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    const int width = grey.width();
    QVector<Run> above, current;
    const int rows = std::min(grey.height() - 1, nLastRow) + 1;
    for (int y = 0; y < rows; ++y) {
        const uchar* row = grey.constScanLine(y);
        current.clear();
        int x = 0;
        int k = 0; // the first run above that can still touch
        while (x < width) {
            // Most of a page is paper: bytes with their high bits set hold no dark pixel, 32 of them looked
            // at a step.
            if (x + 32 <= width) {
                quint64 words[4];
                std::memcpy(words, row + x, sizeof words);
                const quint64 all = words[0] & words[1] & words[2] & words[3];
                if ((all & 0x8080808080808080ULL) == 0x8080808080808080ULL) {
                    x += 32;
                    continue;
                }
            }
            if (x + 8 <= width) {
                quint64 word;
                std::memcpy(&word, row + x, sizeof word);
                if ((word & 0x8080808080808080ULL) == 0x8080808080808080ULL) {
                    x += 8;
                    continue;
                }
            }
            if (row[x] >= 0x80) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < width && row[x] < 0x80)
                ++x;
            const int to = x - 1;
            int part = -1;
            while (k < above.size() && above[k].to < from - 1)
                ++k;
            for (int a = k; a < above.size() && above[a].from <= to + 1; ++a) {
                const int other = root(above[a].part);
                if (part < 0) {
                    part = other;
                } else if (other != part) {
                    parent[other] = part;
                    Box& box = boxes[part];
                    const Box& joined = boxes[other];
                    box = {std::min(box.left, joined.left), std::min(box.top, joined.top),
                           std::max(box.right, joined.right), std::max(box.bottom, joined.bottom)};
                }
            }
            if (part < 0) {
                part = parent.size();
                parent.append(part);
                boxes.append({from, y, to + 1, y + 1});
            } else {
                Box& box = boxes[part];
                box = {std::min(box.left, from), box.top, std::max(box.right, to + 1), y + 1};
            }
            current.append({from, to, part});
        }
        std::swap(above, current);
    }
    QVector<Box> parts;
    for (int i = 0; i < parent.size(); ++i) {
        if (parent[i] == i)
            parts.append(boxes[i]);
    }
    return parts;
}

} // namespace

QVector<bool> FindStraySpecks(const QVector<SemBitmapPiece>& pieces, const QVector<bool>& isText,
                              int nSpacing)
{
    QVector<Box> boxes;
    boxes.reserve(pieces.size());
    for (const SemBitmapPiece& piece : pieces)
        boxes.append(BoxOf(piece));
    return StrayBoxes(boxes, isText, nSpacing);
}

void ClearStrayPepper(QImage* pGrey, int nSpacing, int nLastRow)
{
    if (!pGrey || pGrey->format() != QImage::Format_Grayscale8 || nSpacing < 1024)
        return;
    const QVector<Box> parts = DarkPartBoxes(*pGrey, nLastRow);
    const QVector<bool> stray = StrayBoxes(parts, QVector<bool>(parts.size(), true), nSpacing);
    for (int i = 0; i < parts.size(); ++i) {
        if (!stray[i])
            continue;
        // A stray part's box holds no other part's pixel that is not stray too: a part that near would
        // be within reach, in its group.
        const Box& box = parts[i];
        for (int y = box.top; y < box.bottom; ++y)
            std::fill_n(pGrey->scanLine(y) + box.left, box.right - box.left, uchar{0xFF});
    }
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

namespace {

// Whether b stands in the row of the mark a: of about a's height (an ascender or a descender makes a letter
// half as tall again as one of the x-height), across a's middle row.
bool IsOfTheRow(const Box& a, const Box& b)
{
    const int ha = a.bottom - a.top;
    const int hb = b.bottom - b.top;
    const int middle = (a.top + a.bottom) / 2;
    return 5 * hb >= 3 * ha && 3 * hb <= 5 * ha && b.top <= middle && b.bottom > middle;
}

// Whether b's near edge on the given side (-1 left, +1 right) stands from a's at most the given gap away,
// or overlaps it by at most the overlap: italic letters lean over each other's edges.
bool IsWithinReach(const Box& a, const Box& b, int side, int overlap, int gap)
{
    const int apart = side < 0 ? a.left - b.right : b.left - a.right;
    return apart >= -overlap && apart <= gap;
}

// The dark runs of each row of an area of a grey picture, as (first, last) columns.
QVector<QVector<QPoint>> DarkRuns(const QImage& grey, const QRect& area)
{
    QVector<QVector<QPoint>> runs(area.height());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* row = grey.constScanLine(y);
        QVector<QPoint>& own = runs[y - area.top()];
        for (int x = area.left(); x <= area.right(); ++x) {
            if (row[x] >= 128)
                continue;
            const int from = x;
            while (x + 1 <= area.right() && row[x + 1] < 128)
                ++x;
            own.append(QPoint(from, x));
        }
    }
    return runs;
}

// Which of an area's runs (DarkRuns) belong to a line that crosses its top or bottom row: from that row on,
// each run no wider than the line's width that touches the line's run of the row before. The line is
// followed until it meets wider ink (a letter it runs through) or ends.
QVector<QVector<bool>> CrossingLineRuns(const QVector<QVector<QPoint>>& runs, int nLineWidth)
{
    QVector<QVector<bool>> line(runs.size());
    for (int r = 0; r < runs.size(); ++r)
        line[r] = QVector<bool>(runs.at(r).size(), false);
    if (runs.isEmpty())
        return line;
    auto thin = [nLineWidth](const QPoint& run) { return run.y() - run.x() + 1 <= nLineWidth; };
    for (int step : {1, -1}) {
        const int first = step > 0 ? 0 : runs.size() - 1;
        QVector<bool> traced(runs.at(first).size(), false);
        for (int k = 0; k < runs.at(first).size(); ++k)
            traced[k] = thin(runs.at(first).at(k));
        for (int r = first;; r += step) {
            bool bAny = false;
            for (int k = 0; k < traced.size(); ++k) {
                line[r][k] = line[r][k] || traced.at(k);
                bAny = bAny || traced.at(k);
            }
            const int next = r + step;
            if (!bAny || next < 0 || next >= runs.size())
                break;
            QVector<bool> nextTraced(runs.at(next).size(), false);
            for (int k = 0; k < runs.at(next).size(); ++k) {
                const QPoint run = runs.at(next).at(k);
                if (!thin(run))
                    continue;
                for (int j = 0; j < traced.size() && !nextTraced.at(k); ++j) {
                    const QPoint above = runs.at(r).at(j);
                    nextTraced[k] = traced.at(j) && run.x() <= above.y() + 1 && run.y() >= above.x() - 1;
                }
            }
            traced = nextTraced;
        }
    }
    return line;
}

} // namespace

bool IsLetterOfTextRow(const QVector<SemBitmapPiece>& pieces, const QVector<bool>& isText, int index,
                       int nSpacing)
{
    const int space = nSpacing / 1024;
    const int reach = space / 4;
    if (index < 0 || index >= pieces.size() || reach <= 0)
        return false;
    const Box a = BoxOf(pieces.at(index));
    for (int side : {-1, 1}) {
        for (int j = 0; j < pieces.size() && j < isText.size(); ++j) {
            if (j == index || !isText.at(j))
                continue;
            const Box b = BoxOf(pieces.at(j));
            if (!IsOfTheRow(a, b) || !IsWithinReach(a, b, side, reach, reach))
                continue;
            // One letter beside a mark may be chance; another after it, in the same word or a word space
            // on (the "n" of "un" and the next word), makes a row of text. Each is measured against the
            // mark: an ascender's height is no measure for the x-height letter after it.
            for (int k = 0; k < pieces.size() && k < isText.size(); ++k) {
                if (k == j || k == index || !isText.at(k))
                    continue;
                const Box c = BoxOf(pieces.at(k));
                if (IsOfTheRow(a, c) && IsWithinReach(b, c, side, reach, space))
                    return true;
            }
        }
    }
    return false;
}

QVector<QRect> LostLetterGaps(const QVector<SemBitmapPiece>& pieces, const QVector<bool>& painted,
                              const QImage& page, int nSpacing)
{
    QVector<QRect> gaps;
    const int space = nSpacing / 1024;
    const int margin = space / 4;
    if (page.isNull() || margin <= 0)
        return gaps;
    const QImage grey =
        page.format() == QImage::Format_Grayscale8 ? page : page.convertToFormat(QImage::Format_Grayscale8);
    const int speck = qMax(1, space / 10);
    auto isPainted = [&](int i) { return i < painted.size() && painted.at(i); };
    for (int i = 0; i < pieces.size(); ++i) {
        if (!isPainted(i))
            continue;
        const Box a = BoxOf(pieces.at(i));
        const int ha = a.bottom - a.top;
        if (2 * ha < space || ha > 3 * space)
            continue;
        int next = -1;
        for (int j = 0; j < pieces.size(); ++j) {
            if (j == i || !isPainted(j))
                continue;
            const Box b = BoxOf(pieces.at(j));
            if (b.left >= a.right && IsOfTheRow(a, b) && (next < 0 || b.left < BoxOf(pieces.at(next)).left))
                next = j;
        }
        if (next < 0)
            continue;
        const Box b = BoxOf(pieces.at(next));
        const int letter = std::min(ha, b.bottom - b.top);
        const int gap = b.left - a.right;
        if (2 * gap < letter || gap > 2 * letter)
            continue;
        const QRect area = QRect(QPoint(a.right, std::min(a.top, b.top) - margin),
                                 QPoint(b.left - 1, std::max(a.bottom, b.bottom) + margin - 1))
                               .intersected(grey.rect());
        if (area.height() < 3 || area.width() <= 0)
            continue;
        bool bOther = false;
        for (int k = 0; k < pieces.size() && !bOther; ++k) {
            if (k == i || k == next || !isPainted(k))
                continue;
            const Box c = BoxOf(pieces.at(k));
            const bool bSpeck = c.right - c.left <= speck && c.bottom - c.top <= speck;
            bOther = !bSpeck && c.left < area.right() + 1 && c.right > area.left() &&
                     c.top < area.bottom() + 1 && c.bottom > area.top();
        }
        if (bOther)
            continue;
        int inkTop = INT_MAX;
        int inkBottom = INT_MIN;
        bool bEdge = false;
        for (int y = area.top(); y <= area.bottom() && !bEdge; ++y) {
            const uchar* row = grey.constScanLine(y);
            for (int x = area.left(); x <= area.right(); ++x) {
                if (row[x] >= 128)
                    continue;
                bEdge = y == area.top() || y == area.bottom();
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
            }
        }
        if (bEdge) {
            // A bar line or a stem run through the lost letter (the p of a "tempo" set across the line
            // that ends the system) joined it to the line: the line's columns, dark from over the row to
            // under it, are no part of the letter, and what is left must stand clear of the row's band,
            // which reaches down for a descender. The band's part of the line stays: it is the letter's
            // stem as often as not.
            const QRect band = QRect(area.topLeft(), QPoint(area.right(), area.bottom() + 2 * letter / 3))
                                   .intersected(grey.rect());
            auto dark = [&](int x, int y) {
                return grey.rect().contains(x, y) && grey.constScanLine(y)[x] < 128;
            };
            QRect rest;
            bool bRestEdge = false;
            bool bLine = false;
            for (int x = band.left(); x <= band.right(); ++x) {
                bool bColumn = dark(x, band.top() - 1) && dark(x, band.bottom() + 1);
                for (int y = band.top(); y <= band.bottom() && bColumn; ++y)
                    bColumn = dark(x, y);
                bLine = bLine || bColumn;
                for (int y = band.top(); y <= band.bottom() && !bColumn; ++y) {
                    if (!dark(x, y))
                        continue;
                    bRestEdge = bRestEdge || y == band.top() || y == band.bottom();
                    rest = rest.united(QRect(x, y, 1, 1));
                }
            }
            if (bLine && !bRestEdge && !rest.isNull() && 2 * rest.height() >= letter &&
                3 * rest.width() >= letter)
                gaps.append(band);
            continue;
        }
        if (inkTop > inkBottom || 2 * (inkBottom - inkTop + 1) < letter)
            continue;
        gaps.append(area);
    }
    // At a word's first or last letter read as text (the d of "die", the o of "subito" taken for a note
    // head): ink of a letter's height the engine left beside it, nearly touching it, with no other letter of
    // the row within two letters on that side. The band reaches half a letter over and under the letter for
    // an ascender or a descender.
    for (int i = 0; i < pieces.size(); ++i) {
        if (!isPainted(i))
            continue;
        const Box a = BoxOf(pieces.at(i));
        const int ha = a.bottom - a.top;
        if (2 * ha < space || ha > 3 * space)
            continue;
        for (int side : {-1, 1}) {
            bool bNeighbour = false;
            bool bWord = false;
            for (int j = 0; j < pieces.size(); ++j) {
                if (j == i || !isPainted(j))
                    continue;
                const Box b = BoxOf(pieces.at(j));
                if (!IsOfTheRow(a, b))
                    continue;
                const int apart = side > 0 ? b.left - a.right : a.left - b.right;
                const int back = side > 0 ? a.left - b.right : b.left - a.right;
                bNeighbour = bNeighbour || (apart >= -margin && apart <= 2 * ha);
                bWord = bWord || (back >= -margin && back <= margin);
            }
            if (bNeighbour || !bWord)
                continue;
            const int left = side > 0 ? a.right : a.left - 2 * ha;
            const int right = side > 0 ? a.right + 2 * ha - 1 : a.left - 1;
            const QRect area =
                QRect(QPoint(left, a.top - ha / 2 - margin), QPoint(right, a.bottom + ha / 2 + margin))
                    .intersected(grey.rect());
            if (area.height() < 3 || area.width() < 3)
                continue;
            // The dot of an i or an accent over the letter is the letter's own, however far an italic one
            // leans out over its edge (the i of "rit." before the t the engine took).
            auto isOwnMark = [&](const Box& c) {
                return c.left < a.right && c.right > a.left && c.bottom <= a.top + margin &&
                       2 * (c.bottom - c.top) <= ha;
            };
            QVector<Box> ownMarks;
            bool bOther = false;
            for (int k = 0; k < pieces.size() && !bOther; ++k) {
                if (k == i || !isPainted(k))
                    continue;
                const Box c = BoxOf(pieces.at(k));
                if (isOwnMark(c)) {
                    ownMarks.append(c);
                    continue;
                }
                bOther = c.left < area.right() + 1 && c.right > area.left() && c.top < area.bottom() + 1 &&
                         c.bottom > area.top();
            }
            if (bOther)
                continue;
            auto inOwnMark = [&](int x, int y) {
                return std::any_of(ownMarks.begin(), ownMarks.end(), [&](const Box& c) {
                    return x >= c.left && x < c.right && y >= c.top && y < c.bottom;
                });
            };
            // A slur or a stem crossing the letter ("poco" under a slur through its p, a stem running up into
            // a descender) joins it to ink that runs out of the band: the line's runs, followed in from the
            // band's top and bottom while they stay a line's width, are no part of the letter.
            const QVector<QVector<QPoint>> runs = DarkRuns(grey, area);
            const QVector<QVector<bool>> line = CrossingLineRuns(runs, std::max(2, space / 4));
            // Other ink that runs on out of the band over, under or beyond the letter (a stem reaching up
            // into the band a descender needs, clear of the letter) is none of it either: each piece of what
            // is left is looked at apart, and one that meets the band's edge is left out.
            const int w = area.width();
            QVector<int> label(w * area.height(), 0);
            auto at = [&](int x, int y) -> int& { return label[(y - area.top()) * w + (x - area.left())]; };
            for (int r = 0; r < runs.size(); ++r) {
                const int y = area.top() + r;
                for (int k = 0; k < runs.at(r).size(); ++k) {
                    if (line.at(r).at(k))
                        continue;
                    for (int x = runs.at(r).at(k).x(); x <= runs.at(r).at(k).y(); ++x)
                        at(x, y) = inOwnMark(x, y) ? 0 : -1;
                }
            }
            QRect ink;
            QVector<QPoint> stack;
            for (int y0 = area.top(); y0 <= area.bottom(); ++y0) {
                for (int x0 = area.left(); x0 <= area.right(); ++x0) {
                    if (at(x0, y0) != -1)
                        continue;
                    QRect part;
                    bool bEdge = false;
                    stack = {QPoint(x0, y0)};
                    at(x0, y0) = 1;
                    while (!stack.isEmpty()) {
                        const QPoint p = stack.takeLast();
                        part = part.united(QRect(p, QSize(1, 1)));
                        const bool bFar = side > 0 ? p.x() == area.right() : p.x() == area.left();
                        bEdge = bEdge || p.y() == area.top() || p.y() == area.bottom() || bFar;
                        for (int dy = -1; dy <= 1; ++dy) {
                            for (int dx = -1; dx <= 1; ++dx) {
                                const QPoint q(p.x() + dx, p.y() + dy);
                                if (area.contains(q) && at(q.x(), q.y()) == -1) {
                                    at(q.x(), q.y()) = 1;
                                    stack.append(q);
                                }
                            }
                        }
                    }
                    if (!bEdge)
                        ink = ink.united(part);
                }
            }
            if (ink.isNull() || 2 * ink.height() < ha || 4 * ink.width() < ha)
                continue;
            const int near = side > 0 ? ink.left() - a.right : a.left - 1 - ink.right();
            if (near > margin)
                continue;
            gaps.append(ink);
        }
    }
    return gaps;
}
