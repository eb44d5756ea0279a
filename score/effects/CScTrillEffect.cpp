/*
 * Replaces each note with an alternation between it and a second note some semitones away. Apply
 * works out that interval note by note, AppendTrill fills a separate series, and ReplaceNotes
 * swaps it in. GetSecondKey answers from a bare key number; Apply asks NeighbourKey instead, which
 * is given the whole event.
 */
#include "score/effects/CScTrillEffect.h"

#include "score/core/ObjectStream.h"

#include "score/effects/RepeatedNotes.h"

#include <QIODevice>
#include <algorithm>

int CScTrillEffect::GetSecondKey(int key) const
{
    if (m_nPressMode == 1)
        return std::clamp(key + m_nStep, 0, 127);
    // Between E and F and between B and C the scale moves by a semitone, elsewhere by a whole tone. A black
    // key trills to the white key above it, the neighbour of the white key it is written from.
    static const int kUpFromWhite[12] = {2, 0, 2, 0, 1, 2, 0, 2, 0, 2, 0, 1};
    // The second modulo brings a negative key into 0..11 too.
    const int pitchClass = ((key % 12) + 12) % 12;
    // A 0 in the table marks a black key: 61 is class 1, takes the 2 of class 0 less 1, and goes
    // to 62, while 64 goes to 65. Class 0 has an entry of its own, so the index never becomes -1.
    const int up = kUpFromWhite[pitchClass] != 0 ? kUpFromWhite[pitchClass] : kUpFromWhite[pitchClass - 1] - 1;
    return std::clamp(key + up + m_nDeltaTranspose, 0, 127);
}

bool CScTrillEffect::ReadTag(QIODevice* device, unsigned char tag, void* context)
{
    switch (tag) {
    case kTagDeltaTranspose:
        return ReadValue<qint16>(device, &m_nDeltaTranspose);
    case kTagPressMode:
        return ReadValue<quint8>(device, &m_nPressMode);
    case kTagStep:
        return ReadValue<qint16>(device, &m_nStep);
    default:
        return CScBaseEffect::ReadTag(device, tag, context);
    }
}

bool CScTrillEffect::WriteTags(QIODevice* device, void* context)
{
    auto put = [device](unsigned char tag) { return device->putChar(static_cast<char>(tag)); };
    // A value left out is read back as the field's initial value, so these tests must agree with
    // the initialisers in the class: a step of 0 is written, a step of 1 is not.
    if (m_nDeltaTranspose != 0 && !(put(kTagDeltaTranspose) && ScStreamWriteValue<qint16>(device, m_nDeltaTranspose)))
        return false;
    if (m_nPressMode != 0 && !(put(kTagPressMode) && ScStreamWriteValue<quint8>(device, m_nPressMode)))
        return false;
    if (m_nStep != 1 && !(put(kTagStep) && ScStreamWriteValue<qint16>(device, m_nStep)))
        return false;
    return CScBaseEffect::WriteTags(device, context);
}

void CScTrillEffect::Apply(CScPlayEvents* events)
{
    if (!events || m_nDivDuration <= 0)
        return;
    CScPlayEvents series;
    for (int e = 0; e < events->GetSize(); ++e) {
        const CScPlayEvent* note = events->GetAt(e);
        if (!note || note->m_nStatus != 0x90)
            continue;
        // A distance in semitones: key 64 with neighbour 65 and a delta of 1 gives 1 + 65 - 64 =
        // 2.
        const int interval = m_nPressMode != 0 ? m_nStep
                                               : m_nDeltaTranspose + RepeatedNotes::NeighbourKey(*note, 1) - note->m_nData1;
        RepeatedNotes::AppendTrill(*note, m_nDivDuration, interval, &series);
    }
    RepeatedNotes::ReplaceNotes(events, &series);
}
