/*
 * Puts a record of answers between a caller and a classifier. A question is hashed into a byte
 * key; in Write mode the wrapped classifier answers and the result is stored under that key, in
 * Read mode the key is looked up first and the classifier is asked only on a miss. Piece images
 * and feature vectors have their own key functions and their own hash tables in the shared log.
 */
#include "recognition/builder/SemClassificationLog.h"

#include "platform/imaging/CxImage.h"

#include <cstring>

namespace {

// Two 64-bit lanes over the bytes: the key of a question, with the sizes besides, so that two questions
// of one page never meet by chance.
void AddBytes(const void* pData, size_t nBytes, quint64* pA, quint64* pB)
{
    const auto* bytes = static_cast<const unsigned char*>(pData);
    quint64 a = *pA;
    quint64 b = *pB;
    size_t i = 0;
    for (; i + 8 <= nBytes; i += 8) {
        quint64 word;
        // Copied rather than read through a cast pointer, since the bytes may lie at an address
        // not aligned for a quint64.
        std::memcpy(&word, bytes + i, sizeof word);
        a = (a ^ word) * 0x100000001B3ULL;
        b = ((b ^ word) * 0xFF51AFD7ED558CCDULL) ^ (b >> 29);
    }
    // The last 0 to 7 bytes go in singly: a 12-byte image header takes one word and four of these
    // steps.
    for (; i < nBytes; ++i) {
        a = (a ^ bytes[i]) * 0x100000001B3ULL;
        b = ((b ^ bytes[i]) * 0xFF51AFD7ED558CCDULL) ^ (b >> 29);
    }
    *pA = a;
    *pB = b;
}

QByteArray KeyOf(quint64 a, quint64 b, qint64 nSize)
{
    QByteArray key(reinterpret_cast<const char*>(&a), sizeof a);
    key.append(reinterpret_cast<const char*>(&b), sizeof b);
    key.append(reinterpret_cast<const char*>(&nSize), sizeof nSize);
    return key;
}

QByteArray ImagesKey(const QList<CxImage>& images)
{
    quint64 a = 0x9E3779B97F4A7C15ULL;
    quint64 b = 0xC2B2AE3D27D4EB4FULL;
    qint64 nBytes = 0;
    for (const CxImage& image : images) {
        // Hashed before the pixels, so that a 2 by 8 and an 8 by 2 image with equal bytes count as
        // different questions.
        const qint32 header[3] = {image.GetWidth(), image.GetHeight(), image.GetBpp()};
        AddBytes(header, sizeof header, &a, &b);
        if (image.GetSize() > 0 && image.GetBits(0))
            AddBytes(image.GetBits(0), image.GetSize(), &a, &b);
        nBytes += image.GetSize();
    }
    // The image count sits from bit 40 up: two images of 100 bytes together give 100 ^ (2 << 40).
    return KeyOf(a, b, nBytes ^ (static_cast<qint64>(images.size()) << 40));
}

QByteArray FeaturesKey(const AxVector<double>& features, int network)
{
    // The network is part of the seed, so the same features asked at another step do not find this
    // step's answer.
    quint64 a = 0x9E3779B97F4A7C15ULL ^ static_cast<quint64>(static_cast<qint64>(network));
    quint64 b = 0xC2B2AE3D27D4EB4FULL;
    if (features.GetSize() > 0)
        AddBytes(features.GetPtr(), features.GetSize() * sizeof(double), &a, &b);
    return KeyOf(a, b, (static_cast<qint64>(features.GetSize()) << 20) ^ (network + 2));
}

} // namespace

bool SemLoggingClassifier::IsClassifierCreated() const
{
    return m_pClassifier && m_pClassifier->IsClassifierCreated();
}

void SemLoggingClassifier::PreClassify(QList<QPair<int, double>>& answers, const QList<CxImage>& images)
{
    const QByteArray key = ImagesKey(images);
    if (m_mode == Mode::Read) {
        const auto found = m_pLog->m_preAnswers.constFind(key);
        if (found != m_pLog->m_preAnswers.constEnd()) {
            ++m_pLog->m_nServed;
            answers = found.value();
            return;
        }
        ++m_pLog->m_nAsked;
    }
    answers.clear();
    if (m_pClassifier)
        m_pClassifier->PreClassify(answers, images);
    // A miss in Read mode is not stored, so the same question asked again counts in m_nAsked
    // again.
    if (m_mode == Mode::Write)
        m_pLog->m_preAnswers.insert(key, answers);
}

_AxANNRecogResults SemLoggingClassifier::Answer(const AxVector<double>& features, int network)
{
    const QByteArray key = FeaturesKey(features, network);
    if (m_mode == Mode::Read) {
        const auto found = m_pLog->m_classes.constFind(key);
        if (found != m_pLog->m_classes.constEnd()) {
            ++m_pLog->m_nServed;
            return found.value();
        }
        ++m_pLog->m_nAsked;
    }
    // Stands as the answer when there is no classifier; Write mode logs it like any other.
    _AxANNRecogResults result{478, 0.0, 0};
    // kWholeTree is only a marker for the key and must not reach ClassifyAtStep as a network.
    if (m_pClassifier)
        result = network == kWholeTree ? m_pClassifier->Classify(features)
                                       : m_pClassifier->ClassifyAtStep(features, network);
    if (m_mode == Mode::Write)
        m_pLog->m_classes.insert(key, result);
    return result;
}

_AxANNRecogResults SemLoggingClassifier::Classify(const AxVector<double>& features)
{
    return Answer(features, kWholeTree);
}

_AxANNRecogResults SemLoggingClassifier::ClassifyAtStep(const AxVector<double>& features, int network)
{
    return Answer(features, network);
}
