#pragma once

// The picture of the words between the staves holds whole lyric rows, the wide paper between syllables set
// under far-apart notes included. The reader's line network costs in proportion to the width of each row it
// reads, and that paper holds nothing to read: a narrowed copy of the picture shortens every run of paper
// columns wider than a generous word gap to that gap, row band by row band, and the boxes read in it are
// moved back to where their ink stands in the picture.

#include <QRect>
#include <QVector>

class QImage;
struct OcrReading;

// Where the columns of a narrowed picture came from.
class NarrowedColumns
{
public:
    // A band of rows with ink, its rows kept as they are; white rows apart from the bands stay white.
    struct Band
    {
        int top = 0;    // first row, in the narrowed picture
        int bottom = 0; // last row, inclusive
        // The band's first row in the area's rows: below top where the paper rows above were shortened.
        int sourceTop = 0;
        // Stretches of columns kept in a row: from each narrowed column on to the next start, the columns
        // run on from its source column (in the area's columns). Sorted by narrowed column; the first at 0.
        QVector<int> narrowedStarts;
        QVector<int> sourceStarts;
    };

    QVector<Band> bands;
    // The area's top-left corner in the picture narrowed.
    QPoint origin;
    // The widest band's width before and after, summed over the bands for the reader's debug log.
    long long nSourceWidths = 0;
    long long nNarrowedWidths = 0;

    // The picture's column of a narrowed column in a row of a band.
    int SourceColumn(int band, int column) const;
    // The band a box of narrowed rows [top, bottom) stands in: the one holding its middle row, or the
    // nearest; -1 without bands.
    int BandOf(int top, int bottom) const;
};

// A copy of the part of a black-and-white picture (8-bit grey, or indexed with a white entry; paper the
// white byte) inside the area, its rows joined into bands wherever fewer than nBandGap paper rows part two
// rows with ink, and in each band every run of paper columns (across all the band's rows) wider than
// nKeptGap shortened to nKeptGap, but for two kinds of paper: a band whose wide paper is most of its ink's
// extent (a row of marks standing apart) keeps all its columns, and so does paper between two stretches of
// ink no taller than a third of the kept gap (the dashes of a direction). The copy keeps the picture's format, colour table and resolution; null,
// and the table left empty, for any other picture or an empty area. Runs at a band's ends count as runs.
// With nKeptRows above 0 every run of paper rows taller than nKeptRows (between two bands, above the first,
// below the last) is shortened to nKeptRows as well: the reader's layout stage walks every pixel of the
// picture, and the paper where the staves stood is most of its rows. A kept gap of at least the area's
// width narrows no columns.
QImage NarrowWideGaps(const QImage& picture, const QRect& area, int nKeptGap, int nBandGap,
                      NarrowedColumns* pColumns, int nKeptRows = 0);

// A reading of the narrowed picture moved back onto the picture narrowed: every element's and symbol's left
// and right edge by its own column (a word that spans a shortened run widens to its ink's true extent), and
// the rows by their band's shift and the area's offset.
void WidenReading(const NarrowedColumns& columns, OcrReading* pReading);
