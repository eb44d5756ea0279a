#pragma once

#include "recognition/engine/RecognizePage.h"

#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

class CxImage;

// Labels the bitmap pieces the recognition engine cuts from generated pages by the truth boxes the generator
// wrote beside them, and stores them as the classifier's training samples: one folder per class key of the
// classifier's cascade table, BMP files that hold the piece exactly as the engine cut it (first stored row
// the piece's top row), so the bench reads them with the features recognition computes for the same piece.

// A symbol box of a generated page's truth with its sample label.
struct LabelledBox
{
    QString label;
    QRectF box; // page pixels, continuous coordinates
    bool bHand = false; // drawn in a hand-copied style
};

// The class key of the cascade table under which pieces of a sample label are trained; empty for labels the
// cascade has no class for (they are kept under their own label, see PieceLabeller).
QString CascadeKeyForLabel(const QString& label);

// Reads the labelled symbol boxes of a generated page's truth file; false with a message when it cannot. A
// symbol without a label (the truth of the rendered corpus) is labelled "class.<its class>".
bool ReadLabelledBoxes(const QString& path, QVector<LabelledBox>* pBoxes, QString* pError);

// The box a piece belongs to: the one with the largest overlap, when the overlap covers at least
// kPieceShare of the piece and kBoxShare of the box (so fragments of a symbol and pieces that fuse two
// symbols stay unlabelled). A symbol drawn of separate parts needs kWholeShare of its box, a word's letters
// only to lie in it (BoxShareOf). -1 when none qualifies.
constexpr double kPieceShare = 0.8;
constexpr double kBoxShare = 0.6;
constexpr double kWholeShare = 0.9;
double BoxShareOf(const QString& label);
int MatchPieceToBox(const QRectF& piece, const QVector<LabelledBox>& boxes);

// Writes a piece as a one-bit BMP sample whose bench features equal recognition's features of the piece.
bool WritePieceSample(const CxImage& piece, const QString& path);

struct PieceLabelOptions
{
    QString modelPath;  // the engine model file; empty: a structurally valid model without templates
    int nTestEvery = 5; // every n-th page (by name order) goes to the held-out set; 0: none
    int nShard = 0;     // this process takes the pages whose index modulo nShards is nShard
    int nShards = 1;
    QStringList patterns; // page names (wildcards) to take; empty: every page
};

struct PieceLabelResult
{
    bool bOk = false;
    QString message;
    int nPages = 0;
    int nPagesWithPieces = 0;
    int nPieces = 0;
    int nLabelled = 0;
    QStringList rows; // index lines: set,folder,label,page,x,y,width,height,file
};

// Runs every page of samples (pages/NAME.png, truth/NAME.json) through the recognition run's page loading and
// the engine, and writes each labelled piece to output/train/<folder>/ or output/test/<folder>/, <folder>
// being the cascade key of its label, or "label.<label>" for labels without one. The index of all pieces
// is written to output/pieces-<shard>.csv.
PieceLabelResult LabelPieces(const QString& samples, const QString& output, const PieceLabelOptions& options);
