#pragma once

#include "foundation/core/CMColorRef.h"
#include "score/core/CScObject.h"

// The voice state of a score (kind "SHDV"): the voice the editor works in (0 = none, 1 to 8), for each voice
// 0 to 8 a byte of display flags and a stem rule, a colour per voice, and whether stems follow the voice
// number.
//
// Voice numbers outside 0..8 read as a hidden voice without a stem rule, drawn black.
//
// Voice byte: bit 7 shows the voice, bit 6 its rests, bits 0-1 the stem rule (0 free, 1 up, 2 down).
// Drawing rule of notes, stems and rests: while a voice c is current, an object of another voice v is drawn
// only when bit 7 of v is set (a rest also needs bit 6) and then in voice 0's colour; objects of the current
// voice are always drawn in their own colour.
class CScScoreHeadVoice : public CScObject
{
    Q_OBJECT

public:
    static constexpr int kVoiceCount = 9;

    // Undo ids; the stream uses its own tags (50 the bytes, 59 the colours, 68 the stem switch).
    enum Property
    {
        kPropFirstVoiceByte = 50, // voice 1; voice v is id v + 49, voice 0's byte has no id
        kPropLastVoiceByte = 57,
        kPropFirstVoiceColor = 58, // voice 0; voice v is id 58 + v
        kPropLastVoiceColor = 66,
        kPropCurrentVoice = 67,
        kPropAutoStemDirection = 68,
    };
    enum Tag
    {
        kTagVoiceBytes = 50,
        kTagVoiceColors = 59,
        kTagAutoStemDirection = 68,
    };

    Q_INVOKABLE explicit CScScoreHeadVoice(CScObject* superObject);

    // Not saved and not recorded: undo and redo of the action manager restore the voice that was current.
    unsigned char GetCurrentVoice() const { return m_nCurrentVoice; }
    void SetCurrentVoice(unsigned char voice) { m_nCurrentVoice = voice; }

    bool IsAutoStemDirection() const { return m_bAutoStemDirection; }
    // Recorded.
    void SetAutoStemDirection(bool on);

    bool IsVoiceFlag7(unsigned char voice) const { return (GetVoiceByte(voice) & 0x80) != 0; }
    bool IsVoiceFlag6(unsigned char voice) const { return (GetVoiceByte(voice) & 0x40) != 0; }
    unsigned char GetVoiceByte(unsigned char voice) const
    {
        return voice < kVoiceCount ? m_nVoiceBytes[voice] : 0;
    }
    CMColorRef GetVoiceColor(unsigned char voice) const;
    // 1 up, 2 down, 0 free. With the automatic stem direction odd voices go up and even ones (0 included)
    // down, whatever the voice bytes say.
    unsigned char GetStemDirection(unsigned char voice) const;

    // The voice bytes, colours and the stem switch of another object, by plain assignment without undo
    // records; the current voice stays.
    void CopySettings(CScScoreHeadVoice* other);

    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    void Invalidate() override;

private:
    unsigned char m_nVoiceBytes[kVoiceCount] = {0x00, 0xC0, 0xC1, 0xC2, 0xC0, 0xC1, 0xC2, 0xC0, 0xC1};
    CMColorRef m_voiceColors[kVoiceCount];
    unsigned char m_nCurrentVoice = 0;
    bool m_bAutoStemDirection = false;
};
