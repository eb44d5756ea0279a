#pragma once

#include "sound/dictionary/CSDKelDict.h"

#include <vector>

// "MIDI.presets": the instrument id of each General MIDI program (presets 0 to 127) and of the full drum set
// (preset 128).
class CSDMIDIPresets : public CSDKelDict
{
public:
    using CSDKelDict::CSDKelDict;

    // A negative count, or one the bytes left cannot hold, fails before anything is allocated.
    bool ReadBody(QIODevice* device) override;
    void Clear() override;

    // Null before a read.
    const qint32* GetInstrumentIDList() const { return m_ids.empty() ? nullptr : m_ids.data(); }
    int GetSize() const { return int(m_ids.size()); }
    // The instrument id of a preset; -1 for a preset outside the table.
    int GetInstrumentID(int preset) const { return preset >= 0 && preset < GetSize() ? m_ids[preset] : -1; }

private:
    std::vector<qint32> m_ids;
};
