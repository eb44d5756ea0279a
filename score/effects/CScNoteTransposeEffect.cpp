/*
 * Shifts the keys of note-ons by a stored number of semitones. ApplyToKey holds the arithmetic, so
 * asking for a single key gives the same answer as Apply does for a list.
 */
#include "score/effects/CScNoteTransposeEffect.h"

#include "score/effects/CScPlayEvent.h"

#include "score/core/ObjectStream.h"

#include <QIODevice>
#include <algorithm>

int CScNoteTransposeEffect::ApplyToKey(int key) const
{
    // Limiting loses information: key 120 raised by 12 gives 127, and lowering that by 12 gives
    // 115.
    return std::clamp(key + m_nTranspose, 0, 127);
}

bool CScNoteTransposeEffect::ReadTag(QIODevice* device, unsigned char tag, void* context)
{
    if (tag == kTagTranspose)
        return ReadValue<qint16>(device, &m_nTranspose);
    return CScBaseEffect::ReadTag(device, tag, context);
}

bool CScNoteTransposeEffect::WriteTags(QIODevice* device, void* context)
{
    return device->putChar(static_cast<char>(kTagTranspose)) &&
           ScStreamWriteValue<qint16>(device, m_nTranspose) && CScBaseEffect::WriteTags(device, context);
}

void CScNoteTransposeEffect::Apply(CScPlayEvents* events)
{
    if (!events || m_nTranspose == 0)
        return;
    for (int i = 0; i < events->GetSize(); ++i) {
        CScPlayEvent* event = events->GetAt(i);
        if (event && event->m_nStatus == 0x90)
            event->m_nData1 = static_cast<uint8_t>(ApplyToKey(event->m_nData1));
    }
}
