/*
 * Learns labelled spheres from samples and answers the class of an input from the spheres that
 * hold it. Init must fix the input length and class count first. Train then walks the samples
 * through NextSample, CheckPrototypes and AddPrototype, which share m_Input, m_nSampleIndex and
 * the layer lists. m_OutLayers owns the class entries and every prototype points into it, so the
 * two lists are filled and cleared together. InsertPrototypeBefore and RemovePrototype change the
 * prototype list in place and must not run while another thread predicts.
 */
#include "recognition/classifier/AxRCENetwork.h"

#include "recognition/classifier/ClassifierLog.h"
#include "recognition/services/AskClassAndCopies.h"

#include <QElapsedTimer>
#include <QThread>
#include <cmath>

AxRCENetwork::AxRCENetwork() : m_pInsertRequest(std::make_unique<AxRCEInsertRequest>())
{
    m_askInsert = [](const AxRCEInsertRequest& request) { return AskClassAndCopies(request); };
}

AxRCENetwork::~AxRCENetwork() = default;

// Leaves the pass pause, the insert question and the last insert answer alone, so a tool can set
// those once and then load several networks.
void AxRCENetwork::Reset()
{
    m_MidLayers.clear();
    m_OutLayers.clear();
    m_pTrainFeatures = nullptr;
    m_pTrainClassIds = nullptr;
    m_nInLayerCount = 0;
    m_nMidLayerCount = 0;
    m_nOutLayerCount = 0;
    m_nClassCount = 0;
    m_nSteps = 0;
    m_dDiff = 0.0;
    m_dEta = 0.0;
    m_nSampleIndex = -1;
    m_pProgress = nullptr;
}

// Drops the old network. Reset has to run first, because it would wipe the counts and rates set
// here. Negative counts become 0, and with an in-layer count of 0 RunTraining returns at once.
void AxRCENetwork::Init(int inLayerCount, int classCount)
{
    Reset();
    m_nInLayerCount = inLayerCount < 0 ? 0 : inLayerCount;
    m_nClassCount = classCount < 0 ? 0 : classCount;
    m_bRunning = false;
    m_dDiff = 0.007;
    m_dEta = 0.03;
    m_Input = AxVector<double>(static_cast<unsigned int>(m_nInLayerCount));
    m_InitRadius = AxVector<double>(static_cast<unsigned int>(m_nClassCount));
}

void AxRCENetwork::GetParameters(int& inLayerCount, int& midLayerCount, int& outLayerCount, int& steps,
                                 double& diff, double& eta) const
{
    inLayerCount = m_nInLayerCount;
    midLayerCount = m_nMidLayerCount;
    outLayerCount = m_nOutLayerCount;
    steps = m_nSteps;
    diff = m_dDiff;
    eta = m_dEta;
}

// Euclidean distance over m_nInLayerCount values; (0, 0) and (3, 4) give 5. Neither length is
// checked here, so the caller must make sure that both arrays are long enough.
double AxRCENetwork::Distance(const double* a, const double* b) const
{
    double sum = 0.0;
    for (int i = 0; i < m_nInLayerCount; ++i) {
        const double d = a[i] - b[i];
        sum += d * d;
    }
    return std::sqrt(sum);
}

_AxANNRecogResults AxRCENetwork::Predict(AxVector<double>& vector)
{
    _AxANNRecogResults result;
    // This changes the caller's vector. The weights come from samples normalised the same way in
    // NextSample, so a raw vector would be measured on another scale.
    vector.Normalize(0.0, 1.0);
    // A vector shorter than the prototypes cannot be measured; it gets no class rather than a read
    // past its end.
    if (m_MidLayers.empty() || vector.GetSize() < static_cast<unsigned int>(m_nInLayerCount)) {
        result.nClassID = -1;
        result.dScore = 0.0;
        return result;
    }
    // The tallies are the call's own, not the out layers': the pages of a document are classified on
    // several threads at once through one network.
    thread_local std::vector<int> hits;
    thread_local std::vector<double> scores;
    hits.assign(m_OutLayers.size(), 0);
    scores.assign(m_OutLayers.size(), 0.0);
    const auto indexOf = [this](const AxRCEOutLayer* out) {
        for (size_t k = 0; k < m_OutLayers.size(); ++k) {
            if (m_OutLayers[k].get() == out)
                return k;
        }
        return m_OutLayers.size();
    };
    // A margin is the distance to the sphere's surface, negative inside. If no margin is below
    // 5000, nearest stays null and the fallback takes the first prototype.
    double bestMargin = 5000.0;
    const AxRCEMidLayer* nearest = nullptr;
    for (const auto& mid : m_MidLayers) {
        const double d = Distance(vector.GetPtr(), mid->weights.data());
        const double margin = d - mid->dRadius;
        // A radius of 0 would divide by zero, so the score uses a tiny one and an exact match
        // scores 1. With radius 0.5 and distance 0.2 the margin is -0.3, a hit, and the score is
        // 0.6.
        const double radius = mid->dRadius == 0.0 ? 1e-8 : mid->dRadius;
        const double s = 1.0 - d / radius;
        if (margin < bestMargin) {
            bestMargin = margin;
            nearest = mid.get();
        }
        if (margin <= 0.0) {
            const size_t k = indexOf(mid->pOutLayer);
            if (k < hits.size()) {
                hits[k] += 1;
                scores[k] += s;
            }
        }
    }
    size_t winner = m_OutLayers.size();
    // The strict comparison lets the earlier out layer win a tie: hits of 2, 3 and 3 choose the
    // second. The score sums play no part in the choice.
    for (size_t k = 0; k < hits.size(); ++k)
        if (hits[k] > 0 && (winner == m_OutLayers.size() || hits[k] > hits[winner]))
            winner = k;
    if (winner < m_OutLayers.size()) {
        result.nClassID = m_OutLayers[winner]->nClassID;
        result.dScore = scores[winner];
    } else {
        // No sphere holds the input: the nearest prototype's class, with the score no hit gives.
        const AxRCEOutLayer* fallback = nearest ? nearest->pOutLayer : m_MidLayers.front()->pOutLayer;
        result.nClassID = fallback->nClassID;
        result.dScore = 0.0;
    }
    return result;
}

// Nothing is cleared first, so prototypes from a load or an earlier run take part in the training.
// The call blocks until a pass changes nothing or StopTraining is called; a stopped network is
// saved as well.
void AxRCENetwork::Train(AxVectorArray<double>* features, AxVector<int>* classIds, const char* modelPath,
                         AxRCETrainProgress* progress)
{
    if (!features || !classIds)
        return;
    m_pTrainFeatures = features;
    m_pTrainClassIds = classIds;
    m_pProgress = progress;
    m_dDiff = 0.005;
    m_dEta = 0.03;
    m_nSampleIndex = -1;
    m_bRunning = true;
    RunTraining();
    m_nSampleIndex = -1;
    m_bRunning = false;
    Save(modelPath);
    // This has to come before the pointers are cleared, since the sample count in the metrics is
    // read through m_pTrainFeatures.
    WriteMetrics(modelPath);
    // The set and the progress record belong to the caller and may be gone after this call.
    m_pTrainFeatures = nullptr;
    m_pTrainClassIds = nullptr;
    m_pProgress = nullptr;
}

// Has to run before the first AddPrototype, which takes its starting radius from here. The radius
// is the diagonal of the box around a class's samples: (1, 2) and (4, 6) have spans 3 and 4, so it
// is 5.
void AxRCENetwork::InitClassRadii()
{
    const unsigned int n = m_pTrainClassIds->GetSize();
    if (m_pProgress) {
        m_pProgress->bReady = 0;
        m_pProgress->nTotal = n;
    }
    // The radius of a class spans the raw extent of its samples; computed once per class, it is the value
    // every sample of the class would give.
    std::vector<bool> done(static_cast<size_t>(m_nClassCount), false);
    for (unsigned int i = 0; i < n; ++i) {
        const int c = (*m_pTrainClassIds)[i];
        if (m_pProgress && i % 10 == 0)
            m_pProgress->nCurrent = i;
        if (c < 0 || c >= m_nClassCount || done[static_cast<size_t>(c)])
            continue;
        done[static_cast<size_t>(c)] = true;
        // These starting bounds suit values from 0 to 1000. A class with a single such sample gets
        // spans of 0 and therefore a radius of 0.
        std::vector<double> maxima(static_cast<size_t>(m_nInLayerCount), 0.0);
        std::vector<double> minima(static_cast<size_t>(m_nInLayerCount), 1000.0);
        for (unsigned int j = 0; j < n; ++j) {
            if ((*m_pTrainClassIds)[j] != c)
                continue;
            const AxVector<double>& v = (*m_pTrainFeatures)[j];
            for (int k = 0; k < m_nInLayerCount && static_cast<unsigned int>(k) < v.GetSize(); ++k) {
                maxima[static_cast<size_t>(k)] = std::max(maxima[static_cast<size_t>(k)], v[k]);
                minima[static_cast<size_t>(k)] = std::min(minima[static_cast<size_t>(k)], v[k]);
            }
        }
        double sum = 0.0;
        for (int k = 0; k < m_nInLayerCount; ++k) {
            const double span = maxima[static_cast<size_t>(k)] - minima[static_cast<size_t>(k)];
            sum += span * span;
        }
        m_InitRadius[static_cast<unsigned int>(c)] = std::sqrt(sum);
    }
    if (m_pProgress)
        m_pProgress->bReady = 1;
}

void AxRCENetwork::NextSample(int sampleCount, int& classId)
{
    // Unsigned arithmetic wraps the starting -1 to 0, so with 3 samples the index runs 0, 1, 2, 0.
    // A sampleCount of 0 would divide by zero; RunTraining returns before that.
    m_nSampleIndex = static_cast<int>((static_cast<unsigned int>(m_nSampleIndex) + 1u) %
                                      static_cast<unsigned int>(sampleCount));
    m_Input = (*m_pTrainFeatures)[static_cast<unsigned int>(m_nSampleIndex)];
    m_Input.Normalize(0.0, 1.0);
    classId = (*m_pTrainClassIds)[static_cast<unsigned int>(m_nSampleIndex)];
}

// Tests m_Input against every prototype. passChanged is set here but not cleared, so one flag can
// gather the changes of a whole pass.
void AxRCENetwork::CheckPrototypes(int classId, bool& covered, bool& passChanged)
{
    covered = false;
    uint32_t number = 0;
    for (auto& mid : m_MidLayers) {
        const double d = Distance(m_Input.GetPtr(), mid->weights.data());
        if (d - mid->dRadius <= 0.0) {
            if (mid->nClassID == classId) {
                covered = true;
            } else if (mid->dRadius > 0.0) {
                // One step per visit: with eta 0.03 a radius of 0.05 goes to 0.02 and then to 0. A
                // sphere already at 0 is not counted as a change; otherwise two equal samples of
                // different classes would keep the training going for ever.
                mid->dRadius = std::max(0.0, mid->dRadius - m_dEta);
                passChanged = true;
                if (m_pProgress) {
                    m_pProgress->nMidLayerCount = static_cast<uint32_t>(m_nMidLayerCount);
                    m_pProgress->nPrototypeIndex = number;
                }
            }
        }
        ++number;
    }
}

// Finds or makes the one out layer of a class. The list holds owning pointers, so the address
// returned stays good when the list grows.
AxRCEOutLayer* AxRCENetwork::OutLayerForClass(int classId)
{
    for (auto& out : m_OutLayers)
        if (out->nClassID == classId)
            return out.get();
    auto out = std::make_unique<AxRCEOutLayer>();
    out->nHitCount = 1;
    out->nClassID = classId;
    m_OutLayers.push_back(std::move(out));
    m_nOutLayerCount = static_cast<int>(m_OutLayers.size());
    return m_OutLayers.back().get();
}

void AxRCENetwork::AddPrototype(int classId)
{
    auto mid = std::make_unique<AxRCEMidLayer>();
    mid->weights.assign(m_Input.GetPtr(), m_Input.GetPtr() + m_nInLayerCount);
    // A class id outside the range given to Init has no computed radius, so its sphere starts at 0
    // and holds only an identical input.
    mid->dRadius = classId >= 0 && classId < m_nClassCount ? m_InitRadius[static_cast<unsigned int>(classId)] : 0.0;
    mid->nClassID = classId;
    mid->pOutLayer = OutLayerForClass(classId);
    m_MidLayers.push_back(std::move(mid));
    m_nMidLayerCount = static_cast<int>(m_MidLayers.size());
    if (m_pProgress)
        m_pProgress->nMidLayerCount = static_cast<uint32_t>(m_nMidLayerCount);
}

void AxRCENetwork::PausePass()
{
    // Sliced so that a stop request does not wait out the whole pause.
    QElapsedTimer timer;
    timer.start();
    while (m_bRunning && timer.elapsed() < m_nPassPauseMs)
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(50, m_nPassPauseMs - timer.elapsed())));
}

// Handles the rest of a pass after a stop request: with 10 samples and a stop after index 3 it
// runs 4 to 9. Its own passChanged is dropped, since no further pass follows.
void AxRCENetwork::FinishPass(int sampleCount)
{
    bool passChanged = false;
    while (m_nSampleIndex < sampleCount - 1) {
        int classId = 0;
        NextSample(sampleCount, classId);
        bool covered = false;
        CheckPrototypes(classId, covered, passChanged);
        if (!covered)
            AddPrototype(classId);
    }
}

// Unusable input returns before anything is changed. After that the loop ends with a pass that
// changed nothing, or after the current sample when a stop is requested.
void AxRCENetwork::RunTraining()
{
    const int n = static_cast<int>(std::min(m_pTrainFeatures->GetSize(), m_pTrainClassIds->GetSize()));
    if (n <= 0 || m_nInLayerCount <= 0)
        return;
    for (int i = 0; i < n; ++i)
        if ((*m_pTrainFeatures)[static_cast<unsigned int>(i)].GetSize() < static_cast<unsigned int>(m_nInLayerCount))
            return; // a short sample cannot be measured against the prototypes
    InitClassRadii();
    if (m_pProgress)
        m_pProgress->nTotal = static_cast<uint32_t>(n) * 1000u;
    long long steps = 0;
    bool passChanged = false;
    bool unfinishedChange = false;
    while (m_bRunning) {
        int classId = 0;
        NextSample(n, classId);
        if (m_nSampleIndex == 0)
            passChanged = false;
        bool covered = false;
        CheckPrototypes(classId, covered, passChanged);
        if (!covered) {
            AddPrototype(classId);
            passChanged = true;
        }
        ++steps;
        if (m_pProgress && steps % 50 == 0 && m_pProgress->nTotal)
            m_pProgress->nCurrent = static_cast<uint32_t>(steps % m_pProgress->nTotal);
        if (steps % 500000 == 0)
            qCDebug(lcClassifier, "step = %lld, midlayer = %d, outlayer = %d", steps, m_nMidLayerCount,
                    m_nOutLayerCount);
        // Only a whole pass without a change shows that every sample is covered by its own class,
        // because a later shrink can uncover an earlier sample.
        if (m_nSampleIndex == n - 1) {
            if (!passChanged)
                break;
            PausePass();
        }
        // Notes whether a stop now would leave a changed pass half done. After the last index it
        // is false, so a stop during the pause needs no FinishPass.
        unfinishedChange = passChanged && m_nSampleIndex < n - 1;
    }
    if (!m_bRunning && unfinishedChange)
        FinishPass(n);
    qCDebug(lcClassifier, "step = %lld, midlayer = %d, outlayer = %d", steps, m_nMidLayerCount,
            m_nOutLayerCount);
}

// The three exports append in list order and do not clear the target. With targets that start
// empty, entry k of each belongs to the same prototype.
void AxRCENetwork::ExportPrototypes(AxVectorArray<double>& out) const
{
    for (const auto& mid : m_MidLayers) {
        AxVector<double> v(static_cast<unsigned int>(mid->weights.size()));
        for (size_t k = 0; k < mid->weights.size(); ++k)
            v[static_cast<unsigned int>(k)] = mid->weights[k];
        out.Append(v);
    }
}

void AxRCENetwork::ExportPrototypeClassIds(AxVector<int>& out) const
{
    for (const auto& mid : m_MidLayers)
        out.Append(mid->nClassID);
}

void AxRCENetwork::ExportPrototypeRadii(AxVector<double>& out) const
{
    for (const auto& mid : m_MidLayers)
        out.Append(mid->dRadius);
}

std::vector<int> AxRCENetwork::GetOutLayerClassIds() const
{
    std::vector<int> ids;
    for (const auto& out : m_OutLayers)
        ids.push_back(out->nClassID);
    return ids;
}

// Compares exactly over the length of v, which must already be normalised because nothing here
// does it. A longer prototype matches on its leading weights.
const AxRCEMidLayer* AxRCENetwork::FindPrototype(const AxVector<double>& v) const
{
    for (const auto& mid : m_MidLayers) {
        if (mid->weights.size() < v.GetSize())
            continue;
        bool equal = true;
        for (unsigned int k = 0; k < v.GetSize() && equal; ++k)
            equal = mid->weights[k] == v[k];
        if (equal)
            return mid.get();
    }
    return nullptr;
}

// Picks by score, not by distance: distance 0.2 in radius 0.4 scores 0.5 and beats distance 0.1 in
// radius 0.1, which scores 0. The pointer returned can be given to InsertPrototypeBefore as w and
// dies with its prototype.
const double* AxRCENetwork::FindBestPrototype(AxVector<double>& v) const
{
    v.Normalize(0.0, 1.0);
    if (v.GetSize() < static_cast<unsigned int>(m_nInLayerCount))
        return nullptr;
    const AxRCEMidLayer* best = nullptr;
    double bestScore = 0.0;
    for (const auto& mid : m_MidLayers) {
        const double d = Distance(v.GetPtr(), mid->weights.data());
        const double r = mid->dRadius == 0.0 ? 1e-8 : mid->dRadius;
        const double s = 1.0 - d / r;
        // The first prototype is taken whatever its score, since outside a sphere the score is
        // negative and would not beat the starting 0.
        if (!best || s > bestScore) {
            best = mid.get();
            bestScore = s;
        }
    }
    return best ? best->weights.data() : nullptr;
}

// Stores v as given, so it should be normalised already. The out layer must belong to this
// network, or Predict will not count the hits of the new sphere.
void AxRCENetwork::InsertPrototypeBefore(const AxRCEMidLayer& prototype, const AxVector<double>& v, const double* w)
{
    // Prediction measures in-layer-count values of every prototype, so a shorter one cannot join, and a
    // prototype needs an out layer to vote for.
    if (v.GetSize() < static_cast<unsigned int>(m_nInLayerCount) || !prototype.pOutLayer)
        return;
    auto mid = std::make_unique<AxRCEMidLayer>();
    mid->weights.assign(v.GetPtr(), v.GetPtr() + v.GetSize());
    mid->dRadius = prototype.dRadius;
    mid->nClassID = prototype.nClassID;
    mid->pOutLayer = prototype.pOutLayer;
    // The place is found by the address w, not by its values. When no prototype owns w, the new
    // one goes to the end.
    auto at = m_MidLayers.end();
    for (auto it = m_MidLayers.begin(); it != m_MidLayers.end(); ++it)
        if ((*it)->weights.data() == w) {
            at = it;
            break;
        }
    m_MidLayers.insert(at, std::move(mid));
    ++m_nMidLayerCount;
}

// Removes the first prototype whose weights equal the leading values of v; later duplicates stay.
// Its out layer stays too, even if nothing points to it any more, so the others keep their
// positions.
void AxRCENetwork::RemovePrototype(const AxVector<double>& v)
{
    for (auto it = m_MidLayers.begin(); it != m_MidLayers.end(); ++it) {
        const auto& w = (*it)->weights;
        if (w.size() > v.GetSize())
            continue;
        bool equal = true;
        for (size_t k = 0; k < w.size() && equal; ++k)
            equal = w[k] == v[static_cast<unsigned int>(k)];
        if (equal) {
            m_MidLayers.erase(it);
            --m_nMidLayerCount;
            return;
        }
    }
    qCWarning(lcClassifier) << "No matching midlayer found to remove.";
}
