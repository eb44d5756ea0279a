#pragma once

// What the symbol classifier answered for the pieces of a page, for a second build of the page to be
// answered without running the networks again: a page is built once ahead on its own thread, and the build
// that puts it into the score in page order asks the same questions. An answer is found by what was asked
// (the piece images, the feature vector and the network to start at), so a build that asks something else
// the second time is answered by the classifier itself.

#include "recognition/builder/SemSymbolClassifier.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>

class SemClassificationLog
{
public:
    bool IsEmpty() const { return m_preAnswers.isEmpty() && m_classes.isEmpty(); }
    // Of a classifier that hands the log's answers out: the questions served from the log, and those the
    // classifier behind it had to answer.
    int ServedCount() const { return m_nServed; }
    int AskedCount() const { return m_nAsked; }

private:
    friend class SemLoggingClassifier;
    QHash<QByteArray, QList<QPair<int, double>>> m_preAnswers;
    QHash<QByteArray, _AxANNRecogResults> m_classes;
    int m_nServed = 0;
    int m_nAsked = 0;
};

// A classifier in front of another: writing, it passes every question on and keeps the answer in the log;
// reading, it answers what the log holds and passes the rest on.
class SemLoggingClassifier : public SemPieceClassifier
{
public:
    enum class Mode
    {
        Write,
        Read,
    };
    // Neither the classifier nor the log is owned; both must outlive this one.
    SemLoggingClassifier(SemPieceClassifier* pClassifier, SemClassificationLog* pLog, Mode mode)
        : m_pClassifier(pClassifier), m_pLog(pLog), m_mode(mode)
    {
    }

    bool IsClassifierCreated() const override;
    void PreClassify(QList<QPair<int, double>>& answers, const QList<CxImage>& images) override;
    _AxANNRecogResults Classify(const AxVector<double>& features) override;
    _AxANNRecogResults ClassifyAtStep(const AxVector<double>& features, int network) override;

private:
    // The network of a question over the whole tree (Classify), apart from every network a step may start at.
    static constexpr int kWholeTree = -1000;
    _AxANNRecogResults Answer(const AxVector<double>& features, int network);

    SemPieceClassifier* m_pClassifier;
    SemClassificationLog* m_pLog;
    Mode m_mode;
};
