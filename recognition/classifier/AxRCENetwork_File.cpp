// The network's text file: header counts, the out layers' class ids, then one line per prototype with its
// class, radius, out-layer position and weights. Numbers are written and read in the C form (a decimal
// point) whatever the user's locale, so a file stays readable on every machine.

#include "recognition/classifier/AxRCENetwork.h"

#include "recognition/classifier/ClassifierLog.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QSaveFile>
#include <cmath>

namespace {

// Larger files or feature lengths than these are not networks of ours; refusing them keeps a damaged
// header from asking for gigabytes.
constexpr qint64 kMaxNetworkFileBytes = 256ll * 1024 * 1024;
constexpr int kMaxLayerCount = 1 << 20;

// Six decimals are the file's precision: 0.1234567 becomes 0.123457. InsertSampleIntoModelFile
// finds a line by rendering the weights again, so another format here would no longer match files
// already written.
QByteArray Fixed6(double v)
{
    return QByteArray::number(v, 'f', 6);
}

// Takes what follows the last '=', or the whole line if there is none. The names on the left are
// not looked at, so the readers depend on the order of the lines.
QByteArray ValueOf(const QByteArray& line)
{
    const int at = line.lastIndexOf('=');
    return (at < 0 ? line : line.mid(at + 1)).trimmed();
}

// Unreadable text counts as 0, which LoadFromBytes then refuses as an in-layer count.
int IntValue(const QByteArray& line)
{
    bool ok = false;
    const int v = ValueOf(line).toInt(&ok);
    return ok ? v : 0;
}

// Reads in single precision and widens, so 0.1 comes back as about 0.1000000015. An infinity is
// returned as read, so a caller that needs a finite value has to pass ok.
double FloatValue(const QByteArray& line, bool* ok = nullptr)
{
    bool read = false;
    const float v = ValueOf(line).toFloat(&read);
    if (ok)
        *ok = read && std::isfinite(v);
    return read ? static_cast<double>(v) : 0.0;
}

// Drops the empty piece after the final newline and the carriage return of Windows line ends.
// Blank lines inside the text stay, and the loader counts them.
QList<QByteArray> SplitLines(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

// The separator is part of the text InsertSampleIntoModelFile searches for: 0.5 and 1 give
// "0.500000, 1.000000".
QByteArray JoinWeights(const double* weights, size_t n)
{
    QByteArray text;
    for (size_t k = 0; k < n; ++k) {
        if (k)
            text += ", ";
        text += Fixed6(weights[k]);
    }
    return text;
}

} // namespace

QString AxRCENetwork::MetricsPath(const QString& modelPath)
{
    return modelPath + QStringLiteral("_metrics.json");
}

// The whole text goes to a QSaveFile, which replaces the target only on commit, so a failed save
// leaves the old file as it was. The order of the lines is the format, because LoadFromBytes reads
// by position.
bool AxRCENetwork::Save(const char* path)
{
    qCDebug(lcClassifier) << "Writing to the file: " << path;
    if (!path)
        return false;
    QByteArray text;
    text += "[RCE]\n";
    text += "InLayerCount = " + QByteArray::number(m_nInLayerCount) + "\n";
    text += "ClassCount = " + QByteArray::number(m_nClassCount) + "\n";
    text += "MidLayerCount = " + QByteArray::number(static_cast<int>(m_MidLayers.size())) + "\n";
    text += "OutLayerCount = " + QByteArray::number(static_cast<int>(m_OutLayers.size())) + "\n";
    text += "Steps = " + QByteArray::number(m_nSteps) + "\n";
    text += "Diff = " + Fixed6(m_dDiff) + "\n";
    text += "Eta = " + Fixed6(m_dEta) + "\n";
    text += "[OutLayers]\n";
    for (const auto& out : m_OutLayers)
        text += "ClassID = " + QByteArray::number(out->nClassID) + "\n";
    text += "[MidLayers]\n";
    for (const auto& mid : m_MidLayers) {
        // A pointer cannot be stored, so the file holds the out layer's place in the list: with
        // out layers for classes 7, 3 and 9, a prototype of class 3 gets OutLayer = 1.
        int position = 0;
        for (const auto& out : m_OutLayers) {
            if (out.get() == mid->pOutLayer)
                break;
            ++position;
        }
        text += "ClassID = " + QByteArray::number(mid->nClassID) + " : Ramda = " + Fixed6(mid->dRadius) +
                " : OutLayer = " + QByteArray::number(position) + " : Weights = " +
                JoinWeights(mid->weights.data(), mid->weights.size()) + "\n";
    }
    QSaveFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(text) != text.size())
        return false;
    return file.commit();
}

// A null path becomes an empty name, which fails to open. The size is checked before readAll, so
// an oversized file is not brought into memory.
bool AxRCENetwork::Load(const QChar* path)
{
    const QString name = path ? QString(path) : QString();
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcClassifier) << "Unable to open" << name;
        return false;
    }
    if (file.size() > kMaxNetworkFileBytes)
        return false;
    return LoadFromBytes(file.readAll());
}

// A refusal before the call of Init leaves the current network untouched. After it the old one is
// gone, and false may come with a partly filled network.
bool AxRCENetwork::LoadFromBytes(const QByteArray& bytes)
{
    const QList<QByteArray> lines = SplitLines(bytes);
    int at = 0;
    // Past the end this yields an empty line, which reads as 0 and matches no section name, so a
    // header that is cut off is refused.
    const auto next = [&]() -> QByteArray { return at < lines.size() ? lines[at++] : QByteArray(); };
    if (next() != "[RCE]")
        return false;
    const int inLayerCount = IntValue(next());
    const int classCount = IntValue(next());
    if (inLayerCount <= 0 || inLayerCount > kMaxLayerCount || classCount < 0 || classCount > kMaxLayerCount)
        return false;
    // Init sets its own diff and eta and empties both lists, so it has to come before the lines
    // that fill them.
    Init(inLayerCount, classCount);
    const int midCount = IntValue(next());
    const int outCount = IntValue(next());
    m_nSteps = IntValue(next());
    m_dDiff = FloatValue(next());
    m_dEta = FloatValue(next());
    bool whole = midCount >= 0 && outCount >= 0;
    if (next() != "[OutLayers]")
        return false;
    // A blank line uses up one of the counted entries. If one stands among 3 class ids, the third
    // id is read where "[MidLayers]" is expected and the load fails.
    for (int i = 0; i < outCount && at < lines.size(); ++i) {
        const QByteArray line = next().trimmed();
        if (line.isEmpty())
            continue;
        auto out = std::make_unique<AxRCEOutLayer>();
        out->nClassID = IntValue(line);
        m_OutLayers.push_back(std::move(out));
    }
    m_nOutLayerCount = static_cast<int>(m_OutLayers.size());
    if (next() != "[MidLayers]") {
        m_nMidLayerCount = 0;
        return false;
    }
    // midCount only limits the loop and reserves no memory, and the loop also ends with the text,
    // so a huge count in the header does no harm.
    for (int i = 0; i < midCount && at < lines.size(); ++i) {
        const QByteArray line = next().trimmed();
        if (line.isEmpty())
            continue;
        const QList<QByteArray> parts = line.split(':');
        if (parts.size() < 4 || m_OutLayers.empty()) {
            whole = false;
            continue;
        }
        bool radiusOk = false;
        auto mid = std::make_unique<AxRCEMidLayer>();
        mid->nClassID = IntValue(parts[0]);
        mid->dRadius = FloatValue(parts[1], &radiusOk);
        mid->nOutLayerIndex = IntValue(parts[2]);
        const QList<QByteArray> pieces = ValueOf(parts[3]).split(',');
        // The count must match exactly, because Distance reads inLayerCount weights without
        // checking.
        if (pieces.size() != inLayerCount) {
            qCWarning(lcClassifier).nospace() << "Mismatch in weights count for mid-layer " << i << ". Expected "
                                              << inLayerCount << " but found " << pieces.size();
            whole = false;
            continue;
        }
        mid->weights.resize(static_cast<size_t>(inLayerCount));
        // Starting from the radius lets one bad number anywhere drop the prototype. A NaN weight
        // would make every distance NaN, and the sphere could not hold any input.
        bool weightsOk = radiusOk;
        for (int k = 0; k < inLayerCount; ++k) {
            bool ok = false;
            mid->weights[static_cast<size_t>(k)] = pieces[k].trimmed().toDouble(&ok);
            weightsOk = weightsOk && ok && std::isfinite(mid->weights[static_cast<size_t>(k)]);
        }
        if (!weightsOk) {
            whole = false;
            continue;
        }
        // A position outside the list is pulled to the nearest end: with 3 out layers 5 becomes 2
        // and -1 becomes 0. The list cannot be empty here, since such lines were skipped above.
        const int position = std::max(0, std::min(mid->nOutLayerIndex, static_cast<int>(m_OutLayers.size()) - 1));
        mid->pOutLayer = m_OutLayers[static_cast<size_t>(position)].get();
        m_MidLayers.push_back(std::move(mid));
    }
    m_nMidLayerCount = static_cast<int>(m_MidLayers.size());
    return whole && m_nMidLayerCount == midCount && m_nOutLayerCount == outCount;
}

// Train calls this while m_pTrainFeatures is still set; without it train_samples would be 0.
bool AxRCENetwork::WriteMetrics(const char* modelPath) const
{
    if (!modelPath)
        return false;
    QJsonObject metrics;
    metrics.insert(QStringLiteral("type"), QStringLiteral("rce_network"));
    metrics.insert(QStringLiteral("timestamp"), QDateTime::currentDateTime().toString(Qt::ISODate));
    metrics.insert(QStringLiteral("steps"), m_nSteps);
    metrics.insert(QStringLiteral("mid_layer_count"), m_nMidLayerCount);
    metrics.insert(QStringLiteral("out_layer_count"), m_nOutLayerCount);
    metrics.insert(QStringLiteral("in_layer_count"), m_nInLayerCount);
    metrics.insert(QStringLiteral("class_count"), m_nOutLayerCount);
    // These repeat the values Train sets, so a change there has to be made here too.
    metrics.insert(QStringLiteral("diff"), 0.005);
    metrics.insert(QStringLiteral("eta"), 0.03);
    metrics.insert(QStringLiteral("train_samples"),
                   static_cast<int>(m_pTrainFeatures ? m_pTrainFeatures->GetSize() : 0));
    metrics.insert(QStringLiteral("model_path"), QString::fromUtf8(modelPath));
    const QString path = MetricsPath(QString::fromUtf8(modelPath));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A write error needs no check of its own, since commit fails after one.
    file.write(QJsonDocument(metrics).toJson(QJsonDocument::Indented));
    if (!file.commit())
        return false;
    qCDebug(lcClassifier) << "RCE metrics saved to:" << path;
    return true;
}

// Edits only the file: the network in memory gains no prototype until the file is loaded again.
// The prototype with the best score supplies the radius and the place, so the file should hold
// this same network.
bool AxRCENetwork::InsertSampleIntoModelFile(AxVector<double>& sample, const QString& path)
{
    sample.Normalize(0.0, 1.0);
    if (sample.GetSize() < static_cast<unsigned int>(m_nInLayerCount))
        return false;
    const AxRCEMidLayer* best = nullptr;
    // Scores can lie far below zero: distance 1 from a prototype of radius 0 gives about
    // -100000000. The search therefore starts from the lowest double.
    double bestScore = -std::numeric_limits<double>::max();
    for (const auto& mid : m_MidLayers) {
        bool equal = true;
        // Compares the numbers as the file would show them, since samples that differ only beyond
        // the sixth decimal would give the same line.
        for (int k = 0; k < m_nInLayerCount && equal; ++k)
            equal = QString::number(mid->weights[static_cast<size_t>(k)], 'f', 6) ==
                    QString::number(sample[static_cast<unsigned int>(k)], 'f', 6);
        if (equal) {
            qCDebug(lcClassifier) << "Found equal weights. Skip sample insertion.";
            return false;
        }
        const double d = Distance(sample.GetPtr(), mid->weights.data());
        const double r = mid->dRadius == 0.0 ? 1e-8 : mid->dRadius;
        const double s = 1.0 - d / r;
        if (s > bestScore) {
            bestScore = s;
            best = mid.get();
        }
    }
    qCDebug(lcClassifier) << "The file editing path:" << path;
    // The last accepted answer goes in with the question. Having no question set counts as a
    // cancel.
    const AxRCEInsertRequest answer = m_askInsert ? m_askInsert(*m_pInsertRequest) : AxRCEInsertRequest{-1, -1};
    if (answer.nOutLayerID == -1 || answer.nCopies == -1) {
        qCDebug(lcClassifier) << "Error during input";
        return false;
    }
    *m_pInsertRequest = answer;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly) || in.size() > kMaxNetworkFileBytes) {
        qCWarning(lcClassifier) << "Unable to open" << path;
        return false;
    }
    QList<QByteArray> lines = SplitLines(in.readAll());
    // Closed before the rewrite, because on Windows a file that is still open cannot be replaced
    // by commit.
    in.close();
    int found = -1;
    if (best) {
        // If no line holds these weights, found stays -1: the lines are written back without an
        // insertion and the result is false.
        const QByteArray weights = JoinWeights(best->weights.data(), best->weights.size());
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(weights)) {
                found = i;
                break;
            }
    }
    // Only whole lines are inserted, and the header's prototype count grows with them, so a loader reads
    // every prototype and loses none of the old ones.
    const int copies = std::max(0, answer.nCopies);
    if (found >= 0 && copies > 0) {
        // ClassID is the nearest prototype's, but Predict answers with the out layer's class, so
        // nOutLayerID decides the class after a reload. Exactly m_nInLayerCount weights are
        // written, as LoadFromBytes demands.
        const QByteArray line = "ClassID = " + QByteArray::number(best->nClassID) + " : Ramda = " +
                                Fixed6(best->dRadius) + " : OutLayer = " + QByteArray::number(answer.nOutLayerID) +
                                " : Weights = " + JoinWeights(sample.GetPtr(), static_cast<size_t>(m_nInLayerCount));
        for (int c = 0; c < copies; ++c)
            lines.insert(found, line);
        // The fourth line of the header: 5 prototypes and 2 copies give 7.
        if (lines.size() > 3 && lines[3].startsWith("MidLayerCount"))
            lines[3] = "MidLayerCount = " + QByteArray::number(IntValue(lines[3]) + copies);
    }
    qCDebug(lcClassifier) << "Highest index (line): " << (found + 1) << " Ramda:" << (best ? best->dRadius : 0.0);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        qCWarning(lcClassifier) << "Unable to open" << path;
        return false;
    }
    for (const QByteArray& line : lines)
        out.write(line + "\n");
    return out.commit() && found >= 0 && copies > 0;
}
