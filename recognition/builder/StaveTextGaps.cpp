#include "recognition/builder/StaveTextGaps.h"

#include "recognition/builder/OcrTextReader.h"

#include <QImage>

#include <algorithm>
#include <cstring>

namespace {

// A band whose wide paper is more than this share of its ink's extent (in percent) keeps its columns.
constexpr int kSparsePercent = 60;

// True when a row's bytes in [from, to) hold anything but paper. Paper eight bytes at a time: most of a
// text picture is paper.
bool HasInk(const uchar* row, int from, int to, uchar paper)
{
    const quint64 paperBytes = 0x0101010101010101ULL * paper;
    int x = from;
    for (; x + 8 <= to; x += 8) {
        quint64 bytes;
        std::memcpy(&bytes, row + x, sizeof bytes);
        if (bytes != paperBytes)
            return true;
    }
    for (; x < to; ++x) {
        if (row[x] != paper)
            return true;
    }
    return false;
}

bool PaperByte(const QImage& picture, uchar* pPaper)
{
    if (picture.format() == QImage::Format_Grayscale8) {
        *pPaper = 0xFF;
        return true;
    }
    if (picture.format() != QImage::Format_Indexed8)
        return false;
    const int white = picture.colorTable().indexOf(qRgb(255, 255, 255));
    if (white < 0)
        return false;
    *pPaper = static_cast<uchar>(white);
    return true;
}

} // namespace

int NarrowedColumns::SourceColumn(int band, int column) const
{
    if (band < 0 || band >= bands.size() || bands[band].narrowedStarts.isEmpty())
        return column;
    const Band& b = bands[band];
    // The last stretch starting at or before the column; the padding past the band's end runs on from it.
    const auto it = std::upper_bound(b.narrowedStarts.begin(), b.narrowedStarts.end(), column);
    const int s = qMax(0, static_cast<int>(it - b.narrowedStarts.begin()) - 1);
    return b.sourceStarts[s] + (column - b.narrowedStarts[s]);
}

int NarrowedColumns::BandOf(int top, int bottom) const
{
    const int middle = (top + qMax(top, bottom - 1)) / 2;
    int best = -1;
    int bestDistance = 0;
    for (int i = 0; i < bands.size(); ++i) {
        const int distance =
            middle < bands[i].top ? bands[i].top - middle : (middle > bands[i].bottom ? middle - bands[i].bottom : 0);
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

QImage NarrowWideGaps(const QImage& picture, const QRect& area, int nKeptGap, int nBandGap,
                      NarrowedColumns* pColumns, int nKeptRows)
{
    NarrowedColumns columns;
    uchar paper = 0;
    const QRect part = area.intersected(picture.rect());
    if (pColumns)
        *pColumns = columns;
    if (part.isEmpty() || nKeptGap < 1 || !PaperByte(picture, &paper))
        return QImage();
    columns.origin = part.topLeft();
    const int width = part.width();
    const int height = part.height();
    // Bands of rows with ink, joined across short white gaps (the dot of an i, an accent over its letter).
    QVector<bool> rowInk(height);
    for (int y = 0; y < height; ++y)
        rowInk[y] = HasInk(picture.constScanLine(part.top() + y), part.left(), part.left() + width, paper);
    for (int y = 0; y < height; ++y) {
        if (!rowInk[y])
            continue;
        if (!columns.bands.isEmpty() && y - columns.bands.back().bottom - 1 < nBandGap) {
            columns.bands.back().bottom = y;
            continue;
        }
        NarrowedColumns::Band band;
        band.top = band.bottom = y;
        columns.bands.append(band);
    }
    // Where each band's rows go: the paper rows before it shortened to the kept rows.
    int narrowedHeight = height;
    for (NarrowedColumns::Band& band : columns.bands)
        band.sourceTop = band.top;
    if (nKeptRows > 0) {
        int next = 0;
        int previousEnd = 0;
        for (NarrowedColumns::Band& band : columns.bands) {
            const int rows = band.bottom - band.top;
            band.top = next + qMin(band.sourceTop - previousEnd, nKeptRows);
            band.bottom = band.top + rows;
            next = band.bottom + 1;
            previousEnd = band.sourceTop + rows + 1;
        }
        narrowedHeight = next + qMin(height - previousEnd, nKeptRows);
    }
    // Each band's columns with ink in any of its rows, and the stretches kept of them.
    int narrowedWidth = 1;
    QVector<bool> columnInk(width);
    QVector<int> columnTop(width), columnBottom(width), clusterHeight(width);
    for (NarrowedColumns::Band& band : columns.bands) {
        std::fill(columnInk.begin(), columnInk.end(), false);
        std::fill(columnTop.begin(), columnTop.end(), height);
        std::fill(columnBottom.begin(), columnBottom.end(), -1);
        for (int y = band.sourceTop; y <= band.sourceTop + band.bottom - band.top; ++y) {
            const uchar* row = picture.constScanLine(part.top() + y) + part.left();
            for (int x = 0; x < width; ++x) {
                if (x + 8 <= width) {
                    quint64 bytes;
                    std::memcpy(&bytes, row + x, sizeof bytes);
                    if (bytes == 0x0101010101010101ULL * paper) {
                        x += 7;
                        continue;
                    }
                }
                if (row[x] != paper) {
                    columnInk[x] = true;
                    columnTop[x] = qMin(columnTop[x], y);
                    columnBottom[x] = y;
                }
            }
        }
        // The height of the ink of each stretch of ink columns, at each of its columns.
        for (int a = 0; a < width;) {
            if (!columnInk[a]) {
                ++a;
                continue;
            }
            int b = a, top = columnTop[a], bottom = columnBottom[a];
            while (b < width && columnInk[b]) {
                top = qMin(top, columnTop[b]);
                bottom = qMax(bottom, columnBottom[b]);
                ++b;
            }
            std::fill(clusterHeight.begin() + a, clusterHeight.begin() + b, bottom - top + 1);
            a = b;
        }
        auto isDash = [&](int column) {
            return column >= 0 && column < width && clusterHeight[column] * 3 <= nKeptGap;
        };
        // A run of paper longer than the kept gap keeps half of the gap at each end: the ink on either side
        // has the paper beside it that it has on the page, up to that half.
        int narrowed = 0;
        int x = 0;
        band.narrowedStarts.append(0);
        band.sourceStarts.append(0);
        // A band that is mostly wide paper holds marks standing apart (dynamics, hairpins, a direction and
        // its dashes): the reader reads their bold italic letters worse with their paper cut, and such a row
        // costs it little as it is.
        const int first = static_cast<int>(std::find(columnInk.begin(), columnInk.end(), true) - columnInk.begin());
        int last = width - 1;
        while (last > first && !columnInk[last])
            --last;
        long long widePaper = 0;
        for (int from = first; from <= last;) {
            int end = from;
            while (end <= last && !columnInk[end])
                ++end;
            if (end - from > nKeptGap)
                widePaper += end - from;
            from = end == from ? end + 1 : end;
        }
        const bool bSparse = 100 * widePaper > kSparsePercent * static_cast<long long>(last - first + 1);
        while (x < width) {
            if (columnInk[x]) {
                ++x;
                ++narrowed;
                continue;
            }
            int end = x;
            while (end < width && !columnInk[end])
                ++end;
            const int run = end - x;
            // The dashes of a "cresc. - - -" read as letters once they stand close.
            const bool bDashes = isDash(x - 1) && isDash(end);
            if (run > nKeptGap && !bSparse && !bDashes) {
                const int before = nKeptGap / 2;
                narrowed += before;
                band.narrowedStarts.append(narrowed);
                band.sourceStarts.append(end - (nKeptGap - before));
                narrowed += nKeptGap - before;
            } else {
                narrowed += run;
            }
            x = end;
        }
        columns.nSourceWidths += width;
        columns.nNarrowedWidths += narrowed;
        narrowedWidth = qMax(narrowedWidth, narrowed);
    }
    QImage narrowedPicture(narrowedWidth, narrowedHeight, picture.format());
    if (narrowedPicture.isNull())
        return QImage();
    if (picture.format() == QImage::Format_Indexed8)
        narrowedPicture.setColorTable(picture.colorTable());
    narrowedPicture.setDotsPerMeterX(picture.dotsPerMeterX());
    narrowedPicture.setDotsPerMeterY(picture.dotsPerMeterY());
    narrowedPicture.fill(paper);
    for (const NarrowedColumns::Band& band : qAsConst(columns.bands)) {
        const int stretches = band.narrowedStarts.size();
        for (int y = band.top; y <= band.bottom; ++y) {
            const uchar* source = picture.constScanLine(part.top() + band.sourceTop + (y - band.top)) + part.left();
            uchar* target = narrowedPicture.scanLine(y);
            for (int s = 0; s < stretches; ++s) {
                const int from = band.narrowedStarts[s];
                const int to = s + 1 < stretches ? band.narrowedStarts[s + 1]
                                                 : qMin(narrowedWidth, from + width - band.sourceStarts[s]);
                std::memcpy(target + from, source + band.sourceStarts[s], static_cast<size_t>(to - from));
            }
        }
    }
    if (pColumns)
        *pColumns = columns;
    return narrowedPicture;
}

void WidenReading(const NarrowedColumns& columns, OcrReading* pReading)
{
    if (!pReading)
        return;
    // Right edges are exclusive: the last column inside a box is moved, then the edge put after it.
    auto widen = [&](int* left, int* top, int* right, int* bottom) {
        const int band = columns.BandOf(*top, *bottom);
        const int newLeft = columns.SourceColumn(band, *left);
        *right = *right > *left ? columns.SourceColumn(band, *right - 1) + 1 : newLeft + (*right - *left);
        *left = newLeft;
        const int shift = band >= 0 ? columns.bands[band].sourceTop - columns.bands[band].top : 0;
        *left += columns.origin.x();
        *right += columns.origin.x();
        *top += columns.origin.y() + shift;
        *bottom += columns.origin.y() + shift;
    };
    for (OcrElement& element : pReading->elements)
        widen(&element.left, &element.top, &element.right, &element.bottom);
    for (OcrSymbol& symbol : pReading->symbols)
        widen(&symbol.left, &symbol.top, &symbol.right, &symbol.bottom);
}
