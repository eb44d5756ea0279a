/*
 * Reads a signed count and that many 32-bit ids into a table indexed by preset.
 */
#include "sound/dictionary/CSDMIDIPresets.h"

bool CSDMIDIPresets::ReadBody(QIODevice* device)
{
    qint32 count = 0;
    if (!ReadSignedCount(device, 4, &count))
        return false;
    // Entries that a failed read does not reach stay at -1, the not-found answer of
    // GetInstrumentID.
    m_ids.assign(count, -1);
    for (qint32 i = 0; i < count; ++i) {
        if (!ReadInt(device, &m_ids[i]))
            return false;
    }
    return true;
}

void CSDMIDIPresets::Clear()
{
    m_ids.clear();
}
