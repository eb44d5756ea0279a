/*
 * Carries one packed channel message between the tag stream and the first play event of a list. A
 * program change also goes through the sound catalogue, so the event gets a patch id next to the
 * raw bytes.
 */
#include "score/effects/CScMIDIEventEffect.h"

#include "score/core/ObjectStream.h"
#include "score/effects/CScPlayEvent.h"
#include "score/services/ScSoundCatalogue.h"

#include <QIODevice>

int CScMIDIEventEffect::GetPresetPatchID(int preset)
{
    // Programs taken from a message are already within 0..127; the check is for other callers.
    if (preset < 0 || preset > 127)
        return -1;
    const ScInstrumentDef* instrument = ScSoundCatalogue::Get()->GetPresetInstrument(preset);
    return instrument ? instrument->nPatchId : -1;
}

bool CScMIDIEventEffect::ReadTag(QIODevice* device, unsigned char tag, void* context)
{
    if (tag == 8)
        return ReadValue<qint32>(device, &m_nShortMsg);
    return CScBaseEffect::ReadTag(device, tag, context);
}

bool CScMIDIEventEffect::WriteTags(QIODevice* device, void* context)
{
    if (m_nShortMsg != kDefaultShortMsg && !(device->putChar(8) && ScStreamWriteValue<qint32>(device, m_nShortMsg)))
        return false;
    return CScBaseEffect::WriteTags(device, context);
}

void CScMIDIEventEffect::Apply(CScPlayEvents* events)
{
    if (!events || events->GetSize() == 0 || !events->GetAt(0))
        return;
    CScPlayEvent* event = events->GetAt(0);
    // The mask drops the channel bits. The default 0x7F64B0 unpacks to status 0xB0, data1 0x64
    // (100) and data2 0x7F (127).
    event->m_nStatus = static_cast<uint8_t>(m_nShortMsg & 0xF0);
    event->m_nData1 = static_cast<uint8_t>((m_nShortMsg >> 8) & 0xFF);
    event->m_nData2 = static_cast<uint8_t>((m_nShortMsg >> 16) & 0xFF);
    if (event->m_nStatus == 0xC0) {
        const int patch = GetPresetPatchID(GetProgramOfMessage(m_nShortMsg));
        if (patch >= 0)
            event->m_nProgram = static_cast<int16_t>(patch);
    }
}
