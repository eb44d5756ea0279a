/*
 * Puts the builder's classifier questions to the one recognizer passed in at construction, with
 * the tree type fixed at 7 for both class queries. The pointer may be null, and every method then
 * answers by itself.
 */
#include "recognition/builder/SemSymbolClassifier.h"

#include "platform/imaging/CxImage.h"
#include "recognition/classifier/AxMusicSymbolRecognizer.h"

namespace {

// The classifier type of the RCE network tree.
constexpr int kRceClassifier = 7;

} // namespace

bool SemSymbolClassifier::IsClassifierCreated() const
{
    return m_pRecognizer && m_pRecognizer->IsClassifierCreated();
}

void SemSymbolClassifier::PreClassify(QList<QPair<int, double>>& answers, const QList<CxImage>& images)
{
    // Cleared first, so that without a recognizer the caller gets an empty list, not answers left
    // from an earlier call.
    answers.clear();
    if (m_pRecognizer)
        m_pRecognizer->PreClassify(answers, images);
}

_AxANNRecogResults SemSymbolClassifier::Classify(const AxVector<double>& features)
{
    if (!m_pRecognizer)
        return _AxANNRecogResults{478, 0.0, 0};
    return m_pRecognizer->Classify(kRceClassifier, features);
}

_AxANNRecogResults SemSymbolClassifier::ClassifyAtStep(const AxVector<double>& features, int network)
{
    if (!m_pRecognizer)
        return _AxANNRecogResults{478, 0.0, 0};
    return m_pRecognizer->ClassifyAtStep(kRceClassifier, features, network);
}
