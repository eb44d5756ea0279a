#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <vector>

// Makes the recognition engine's model from generated pages: head templates (filled, open, whole, small; one
// for heads on a staff line and one for heads in a space) and symbol templates with the symbol codes the
// engine acts on, each measured by the engine's own feature functions on the page as recognition loads it,
// the weighted-difference table scaled so that the true heads of the pages fall under the engine's head
// acceptance limits, and letter prototypes drawn from our text font. Written through ModelWriter.

// The engine's symbol code for a sample label; 0 for labels the templates do not carry.
int EngineSymbolCode(const QString& label);
// The head kind (0 filled, 1 open, 2 whole, 4 small) of a sample label; -1 for other labels.
int EngineHeadKind(const QString& label);
// The acceptance limit of a head kind's best template distance.
int HeadAcceptanceLimit(int nKind);

// A template from measured feature vectors: per byte the mean as the value and a weight that falls with the
// spread (255 for bytes that never vary, 8 for bytes that vary over the whole range). nBytes pairs.
std::vector<uint8_t> TemplatePairs(const std::vector<std::vector<uint8_t>>& features, int nBytes);

// Splits the feature vectors of one symbol into at most nGroups groups of like shapes (k-means under the
// engine's distance, seeded by the farthest-point rule from the first vector, so the same vectors give the same
// groups); a group of fewer than nLeast vectors joins the nearest larger one. One group index per vector,
// numbered from 0 in the order the groups first occur; all 0 when there are fewer than 2 * nLeast vectors.
std::vector<int> FeatureGroups(const std::vector<std::vector<uint8_t>>& features, int nGroups, int nLeast);

// The weighted-difference table of a scale: entry [w][d] = min(255, scale * (w + 1) * d / 64).
std::vector<uint8_t> ScaledWeightTable(double dScale);

struct HeadKindFigures
{
    int nKind = 0;
    int nSamples = 0;
    int nTemplates = 0;
    int nAccepted = 0;          // true heads whose best template of their kind is within the limit
    int nNegatives = 0;         // crops around other symbols
    int nNegativesAccepted = 0; // of those, within the limit
    int nMedian = 0;            // distance of the median true head
    int nHigh = 0;              // distance at the 99.5th percentile
};

struct EngineModelResult
{
    bool bOk = false;
    QString message;
    int nPages = 0;
    double dScale = 0;
    QVector<HeadKindFigures> heads;
    QVector<QPair<int, int>> symbols; // (code, samples), one template each
    int nLetters = 0;
    QStringList Report() const;
};

struct EngineModelOptions
{
    QStringList patterns; // page names (wildcards); empty: every page
    QString letterFont;   // TrueType file of the letter prototypes; empty: none
    int nFaceGroups = 1;  // templates per dynamic letter p and f (groups of like shapes)
};

// Measures every page of samples (pages/, truth/) and writes the model to modelPath.
EngineModelResult MakeEngineModel(const QString& samples, const QString& modelPath,
                                  const EngineModelOptions& options);
