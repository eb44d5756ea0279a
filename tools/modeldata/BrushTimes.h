#pragma once

#include "BrushMarks.h"

#include <QPainterPath>
#include <QString>
#include <QVector>

#include <cstdint>

// Common-time and cut-time signs as a copyist writes them with a broad brush: a C heavy on its left and thin
// at its ends, the cut sign with a stroke down through it. The hands differ in the C's height and breadth,
// its weight and where it is broadest, how far it opens, the stroke's length, weight and place. The templates the builder reads an
// unread sign with are measured on these drawings; nothing of them comes from a printed page.
namespace BrushTimes {

// The two signs, as the templates name them.
const QVector<QString>& Kinds();

// Sign kind (an entry of Kinds()) drawn by one hand (nSeed) for a staff space of dSpace, centred on the
// staff's middle line at y = 0.
QPainterPath Drawn(const QString& kind, double dSpace, uint64_t nSeed);

// Ink near a sign's size within a staff that is no time sign: a slur's end, a half or quarter note with its
// stem, a sharp, flat or natural (a slur's end run into some of them), brush rests and signs. nWhich picks one of NothingCount() kinds. A letter C of a word is as like a
// brush C as two hands' C are: the builder tells it by where it stands (a word stands outside the staff).
int NothingCount();
QPainterPath Nothing(int nWhich, double dSpace, uint64_t nSeed);

// The shapes of a drawing as the builder measures a sign: whole, and within its C's rows where a stroke runs
// out of it above and below (*pHasCut). False when the drawing holds no ink.
bool ShapesOfPath(const QPainterPath& path, brushmark::Shape* pWhole, brushmark::Shape* pCut, bool* pHasCut);

struct TemplateSet : BrushMarks::TemplateSet
{
    QVector<double> limits; // each sign's own limit, in the order of Kinds(); dLimit is the wider
};

// nPerKind templates of each sign; each sign's limit from as many hands again, lowered below every drawing
// of other ink that came within it. Empty when a sign's check hands found none of their own.
TemplateSet Make(int nPerKind, uint64_t nSeed);

// The set as C++ source the builder compiles in.
QString Source(const TemplateSet& set, int nPerKind, uint64_t nSeed);

} // namespace BrushTimes
