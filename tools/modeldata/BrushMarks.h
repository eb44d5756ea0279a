#pragma once

#include "recognition/builder/BrushMarkShape.h"

#include <QImage>
#include <QPainterPath>
#include <QString>
#include <QVector>

#include <cstdint>

// Dynamic marks as a hand writes them with a brush: the letters of SampleHand overlapped the way a pen joins
// them (the next letter begun before the last one is lifted), some marks over a stroke that runs through the
// f's crossbar or under the letters; a felt marker's letters; and a broad brush whose f and p stand on one
// heavy flat foot. The templates the builder compares lone unread ink with are measured on
// these drawings; nothing of them comes from a printed page.
namespace BrushMarks {

// The marks drawn, each a word the builder knows as a dynamic.
const QVector<QString>& Words();

// Mark word drawn by one hand (nSeed) at x-height dXHeight, baseline at y = 0.
QPainterPath Drawn(const QString& word, double dXHeight, uint64_t nSeed);

// A drawing rasterised as a page would hold it: black ink on white where the outline covers a pixel's
// centre, two pixels of margin round the drawing's box. A null image for an empty drawing.
QImage Painted(const QPainterPath& path);

// The shape of a drawing, rasterised as a page would hold it (ink where the outline covers a pixel's
// centre). False for an empty drawing.
bool ShapeOfPath(const QPainterPath& path, brushmark::Shape* pShape);

struct Template
{
    QString word;
    brushmark::Shape shape;
};

struct TemplateSet
{
    QVector<Template> templates;
    double dLimit = 0;         // farthest distance at which a lone piece of ink is still taken for a mark
    double dFirmLimit = 0;     // the same for ink the text reader made a sure word of: 9 in 10 check hands
    double dRecall = 0;        // share of the check drawings read as their own word within the limit
    double dWrong = 0;         // share of the check drawings read as another word within the limit
    double dOtherAccepted = 0; // share of the brush signs and rests (no marks) taken within the limit
};

// nPerWord templates a word from underlined training hands, the limit from as many hands again that made
// none.
TemplateSet Make(int nPerWord, uint64_t nSeed);

// The set as C++ source the builder compiles in.
QString Source(const TemplateSet& set, int nPerWord, uint64_t nSeed);

} // namespace BrushMarks
