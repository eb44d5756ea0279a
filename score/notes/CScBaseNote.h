#pragma once

#include "score/core/CScObjectList.h"

// The base of chords and rests (kind "BNOT"): a note value that belongs to a voice and may be shared with
// further voices through its voice map. The share the object core needs; durations, beams and tuplets are
// completed with notes, rests and chords.
class CScBaseNote : public CScObjectList
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScBaseNote(CScObject* superObject);

    unsigned char GetVoice() override { return m_nVoice; }
    void SetVoice(unsigned char voice) { m_nVoice = voice; }
    // Bit v - 1 set: the note also stands in voice v (1 to 8).
    unsigned char GetVoiceMap() const { return m_nVoiceMap; }
    void SetVoiceMap(unsigned char map) { m_nVoiceMap = map; }
    bool IsVoiceMember(int voice) const;

private:
    unsigned char m_nVoice = 1;
    unsigned char m_nVoiceMap = 0;
};
