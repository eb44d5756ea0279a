/*
 * Turns the stored settings of a vibrato or a bend mark into pitch-bend and expression events that
 * are added beside the notes they shape. Each effect reads and writes its own tags and passes the
 * rest to the base class. For playing, Apply picks a curve mode and hands each note-on to
 * GenerateModulation, while AddToEveryNote gathers the results. Tempo, sound type and expression
 * are not among the tags, so they have to be set before Apply.
 */
#include "score/effects/CScRongumEffect.h"

#include "score/core/ObjectStream.h"
#include "score/effects/CScPlayEvent.h"
#include "score/effects/ModulationCurve.h"

#include <QIODevice>

namespace {

// The caller names T, which fixes the width on the stream; it must match the ReadValue type of the
// same tag.
template <typename T> bool PutTagged(QIODevice* device, unsigned char tag, T value)
{
    return device->putChar(static_cast<char>(tag)) && ScStreamWriteValue<T>(device, value);
}

} // namespace

bool CScRongumEffect::ReadTag(QIODevice* device, unsigned char tag, void* context)
{
    switch (tag) {
    case 8:
        return ReadValue<quint8>(device, &m_nRongumKind);
    case 9:
        return ReadValue<qint16>(device, &m_nPlayDepth);
    case 10:
        return ReadValue<qint16>(device, &m_nDelay);
    case 11:
        return ReadValue<qint16>(device, &m_nPlayCycle);
    default:
        return CScBaseEffect::ReadTag(device, tag, context);
    }
}

bool CScRongumEffect::WriteTags(QIODevice* device, void* context)
{
    return PutTagged<quint8>(device, 8, m_nRongumKind) && PutTagged<qint16>(device, 9, m_nPlayDepth) &&
           PutTagged<qint16>(device, 10, m_nDelay) && PutTagged<qint16>(device, 11, m_nPlayCycle) &&
           CScBaseEffect::WriteTags(device, context);
}

// The tag numbers overlap with those of CScRongumEffect but differ in meaning: 9 is one byte here
// and a 16-bit depth there.
bool CScNoteRongumEffect::ReadTag(QIODevice* device, unsigned char tag, void* context)
{
    switch (tag) {
    case 8:
        return ReadValue<quint8>(device, &m_nEffectKind);
    case 9:
        return ReadValue<quint8>(device, &m_nRongumKind);
    case 10:
        return ReadValue<qint16>(device, &m_nPlayDepth);
    case 11:
        return ReadValue<qint16>(device, &m_nDelay);
    case 12:
        return ReadValue<qint16>(device, &m_nPlayLength);
    default:
        return CScBaseEffect::ReadTag(device, tag, context);
    }
}

bool CScNoteRongumEffect::WriteTags(QIODevice* device, void* context)
{
    return PutTagged<quint8>(device, 8, m_nEffectKind) && PutTagged<quint8>(device, 9, m_nRongumKind) &&
           PutTagged<qint16>(device, 10, m_nPlayDepth) && PutTagged<qint16>(device, 11, m_nDelay) &&
           PutTagged<qint16>(device, 12, m_nPlayLength) && CScBaseEffect::WriteTags(device, context);
}

namespace {

template <typename Generate> void AddToEveryNote(CScPlayEvents* events, Generate generate)
{
    // Collected apart, so that the loop does not walk over events it has just added.
    CScPlayEvents added;
    for (int i = 0; i < events->GetSize(); ++i)
        if (const CScPlayEvent* note = events->GetAt(i); note && note->m_nStatus == 0x90)
            generate(*note, &added);
    events->Append(added);
    // The pointers now belong to events; without this the destructor of added would delete them.
    added.RemoveAll();
}

} // namespace

void CScRongumEffect::Apply(CScPlayEvents* events)
{
    if (!events || m_nSoundType == -1 || m_nPlayDepth == 0)
        return;
    const int mode = (m_nRongumKind == 2 || m_nRongumKind == 3) ? 1 : 0;
    AddToEveryNote(events, [&](const CScPlayEvent& note, CScPlayEvents* out) {
        GenerateModulation(out, m_nTempo, note.m_nTime, note.m_nDuration, note.m_nChannel, note.m_nData1,
                           m_nPlayCycle / 10.0f, m_nDelay, m_nPlayDepth, 0, m_nSoundType, mode, m_nExpValue);
    });
}

int CScNoteRongumEffect::GetCurveMode() const
{
    // Rows are effect kinds, columns what follows: effect kind 4 with rongum kind 2 gives 14. Rows
    // 2, 3, 6 and 7 give the same mode in each column.
    static const int kModes[8][3] = {{2, 8, 12}, {3, 9, 13}, {16, 16, 16}, {17, 17, 17},
                                     {4, 10, 14}, {5, 11, 15}, {6, 6, 6}, {7, 7, 7}};
    if (m_nEffectKind >= 8)
        return 2;
    const int column = (m_nRongumKind == 1 || m_nRongumKind == 2) ? m_nRongumKind : 0;
    return kModes[m_nEffectKind][column];
}

void CScNoteRongumEffect::Apply(CScPlayEvents* events)
{
    if (!events || m_nSoundType == -1 || m_nPlayDepth == 0)
        return;
    const int mode = GetCurveMode();
    AddToEveryNote(events, [&](const CScPlayEvent& note, CScPlayEvents* out) {
        // The rate of 0 leaves the stage after a bend resting at the centre pitch.
        GenerateModulation(out, m_nTempo, note.m_nTime, note.m_nDuration, note.m_nChannel, note.m_nData1, 0.0f,
                           m_nDelay, m_nPlayDepth, m_nPlayLength, m_nSoundType, mode, m_nExpValue);
    });
}
