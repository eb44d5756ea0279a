/*
 * Holds the streamed effects of technique texts and percussion strokes, each keeping one number
 * under tag 8. The technique effect only turns its number into a name, while the stroke effect
 * maps its number to a key and rewrites the note-ons with it.
 */
#include "score/effects/CScMarkEffects.h"

#include "score/core/ObjectStream.h"
#include "score/effects/CScPlayEvent.h"

#include <QIODevice>
#include <QString>

// The default 100 and unknown numbers from a stream share the last branch, so the name is never
// empty.
QString CScSoundEffect::GetSoundName() const
{
    switch (m_nSoundKind) {
    case 0:
        return QStringLiteral("pizzicato");
    case 1:
        return QStringLiteral("mute");
    case 2:
        return QStringLiteral("vibrato");
    case 3:
        return QStringLiteral("saltando");
    case 4:
        return QStringLiteral("gulim");
    default:
        return QStringLiteral("reset");
    }
}

bool CScSoundEffect::ReadTag(QIODevice* device, unsigned char tag, void* context)
{
    if (tag == 8)
        return ReadValue<qint16>(device, &m_nSoundKind);
    return CScBaseEffect::ReadTag(device, tag, context);
}

bool CScSoundEffect::WriteTags(QIODevice* device, void* context)
{
    if (m_nSoundKind != kDefaultSoundKind && !(device->putChar(8) && ScStreamWriteValue<qint16>(device, m_nSoundKind)))
        return false;
    return CScBaseEffect::WriteTags(device, context);
}

// The kinds have gaps (11 to 19, for example) that answer 0. Different kinds may share a key, as
// 7, 20 and 31 do with 80, so a key can't be turned back into its kind.
int CScNativeTrapEffect::GetTrapKey() const
{
    switch (m_nPlayKind) {
    case 0: return 36;
    case 1: return 37;
    case 2: return 34;
    case 3: return 41;
    case 4: return 61;
    case 5: return 50;
    case 6: return 67;
    case 7: return 80;
    case 8: return 46;
    case 9: return 74;
    case 10: return 70;
    case 20: return 80;
    case 21: return 52;
    case 30: return 75;
    case 31: return 80;
    case 32: return 72;
    case 33: return 67;
    case 40: return 71;
    case 41: return 69;
    case 50: return 60;
    default: return 0;
    }
}

bool CScNativeTrapEffect::ReadTag(QIODevice* device, unsigned char tag, void* context)
{
    if (tag == 8)
        return ReadValue<quint8>(device, &m_nPlayKind);
    return CScBaseEffect::ReadTag(device, tag, context);
}

bool CScNativeTrapEffect::WriteTags(QIODevice* device, void* context)
{
    // Kind 0 is a real stroke (key 36), yet it can be left out because a new effect starts at 0.
    if (m_nPlayKind != 0 && !(device->putChar(8) && ScStreamWriteValue<quint8>(device, m_nPlayKind)))
        return false;
    return CScBaseEffect::WriteTags(device, context);
}

void CScNativeTrapEffect::Apply(CScPlayEvents* events)
{
    if (!events)
        return;
    // Strokes stand on drum staves, whose notes sound the key their program field carries: both change.
    for (int i = 0; i < events->GetSize(); ++i)
        if (CScPlayEvent* event = events->GetAt(i); event && event->m_nStatus == 0x90) {
            // Time, length and velocity stay. Kind 5 turns a note-on of key 60 into key 50 with
            // program 50; a kind without a key sets both fields to 0 but leaves the event in the
            // list.
            event->m_nData1 = static_cast<uint8_t>(GetTrapKey());
            event->m_nProgram = static_cast<int16_t>(GetTrapKey());
        }
}
