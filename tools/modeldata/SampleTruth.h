#pragma once

#include <QByteArray>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <QVector>

// The truth of one generated page, in the format of the rendered corpus's truth files, so that the code that
// measures recognition against the corpus reads it unchanged: the page's dpi and size, the staves with every
// line as a segment along its middle (top line first) and the line distance, the number of systems, the
// bar-line boxes, and the symbols with class, box and shape key. Each symbol also carries its "label", our
// own name for the drawn form (see SampleLabels.h). As in the corpus truth, a dynamic is one symbol however
// many letters it prints (labelled "dyn." and its letters, each letter a part under its own label), a bar
// line is boxed stroke by stroke (a double or repeat sign is two, and a repeat's dots have boxes of their
// own) and staff by staff (a line through the staves of a system is a box on each; its symbol stays whole)
// and each printed line of a beamed group is a beam of its own.
//
// Coordinates are the page image's pixels, continuous: pixel column c covers c .. c + 1. A symbol's box is
// the smallest box around the pixels its own drawing darkens to at least half black, which is what a
// binarisation at the middle gray keeps of it.
struct SampleStaffTruth
{
    int nSystem = 0;
    QVector<QLineF> lines; // five, top first, or one
    double dSpace = 0.0;
};

// One glyph of a mark boxed as a whole: what the models learn from is the glyph, under its own label.
struct SampleSymbolPart
{
    QString label;
    QRectF box;
    QString shape;
};

struct SampleSymbolTruth
{
    QString cls;
    QString label;
    QRectF box;
    QString shape; // equal for equal outlines at equal size on the pages of one composition
    bool bHand = false; // drawn in a hand-copied style (written only when set)
    // A mark of several glyphs (a dynamic's letters) is boxed whole, as the corpus boxes it; its glyphs are
    // its parts, in drawing order (written only when there are any).
    QVector<SampleSymbolPart> parts;
};

struct SampleTruth
{
    int nDpi = 0;
    int nWidth = 0;
    int nHeight = 0;
    QVector<SampleStaffTruth> staves;
    int nSystems = 0;
    QVector<QRectF> barlines;
    QVector<SampleSymbolTruth> symbols;

    // The truth file's bytes: compact JSON, numbers to 1/100 pixel, the same bytes for the same truth.
    QByteArray ToJson() const;
};
