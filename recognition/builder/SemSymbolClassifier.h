#pragma once

// What the builder asks of the symbol classifier for the pieces of a page: whether its networks are loaded,
// the pre-classifier's (class, confidence) per piece image, and a class from the network tree, either over
// the whole tree or starting at one network. The run hands the builder the process-wide classifier through
// SemSymbolClassifier; tests give it scripted answers.

#include "recognition/classifier/AxANNRecogResults.h"
#include "recognition/classifier/AxVector.h"

#include <QList>
#include <QPair>

class AxMusicSymbolRecognizer;
class CxImage;

class SemPieceClassifier
{
public:
    virtual ~SemPieceClassifier() = default;
    virtual bool IsClassifierCreated() const = 0;
    // One answer per image, in image order; an image the pre-classifier cannot use gets class -1.
    virtual void PreClassify(QList<QPair<int, double>>& answers, const QList<CxImage>& images) = 0;
    virtual _AxANNRecogResults Classify(const AxVector<double>& features) = 0;
    virtual _AxANNRecogResults ClassifyAtStep(const AxVector<double>& features, int network) = 0;
};

// The classifier tree of the application (type 7, the RCE networks).
class SemSymbolClassifier : public SemPieceClassifier
{
public:
    explicit SemSymbolClassifier(AxMusicSymbolRecognizer* recognizer) : m_pRecognizer(recognizer) {}
    bool IsClassifierCreated() const override;
    void PreClassify(QList<QPair<int, double>>& answers, const QList<CxImage>& images) override;
    _AxANNRecogResults Classify(const AxVector<double>& features) override;
    _AxANNRecogResults ClassifyAtStep(const AxVector<double>& features, int network) override;

private:
    AxMusicSymbolRecognizer* m_pRecognizer = nullptr;
};
