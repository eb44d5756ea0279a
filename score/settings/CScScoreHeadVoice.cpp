/*
 * Keeps a display byte and a colour for each of nine voices, plus the switch that derives stem
 * directions from voice numbers. Two numberings meet here: SetProperty takes one id per voice,
 * while the stream stores the voice bytes as one block under one tag and the colours as another.
 * The number 59 is therefore voice 1's colour as an id but the whole colour block as a tag.
 */
#include "score/settings/CScScoreHeadVoice.h"

#include "foundation/core/Colors.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/settings/SettingsStream.h"

#include <QIODevice>

using namespace ScSettingsStream;

CScScoreHeadVoice::CScScoreHeadVoice(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kScoreHeadVoice);
    for (CMColorRef& color : m_voiceColors)
        color = gColorBlack;
    // Voice 0's colour greys out the other voices while one voice is being edited.
    m_voiceColors[0] = gColorGray;
}

void CScScoreHeadVoice::SetAutoStemDirection(bool on)
{
    ChangeMember<bool>(this, kPropAutoStemDirection, m_bAutoStemDirection, on);
}

CMColorRef CScScoreHeadVoice::GetVoiceColor(unsigned char voice) const
{
    return voice < kVoiceCount ? m_voiceColors[voice] : gColorBlack;
}

unsigned char CScScoreHeadVoice::GetStemDirection(unsigned char voice) const
{
    // The switch is asked before the voice byte. Voice 2 starts with byte 0xC1, which gives 1 (up)
    // here without the switch, but 2 (down) with it. This branch has no range check, so voice 9
    // gives 1, against 0 from the byte.
    if (m_bAutoStemDirection)
        return (voice % 2) ? 1 : 2;
    return GetVoiceByte(voice) & 0x03;
}

void CScScoreHeadVoice::CopySettings(CScScoreHeadVoice* other)
{
    if (!other)
        return;
    for (int voice = 0; voice < kVoiceCount; ++voice) {
        m_nVoiceBytes[voice] = other->m_nVoiceBytes[voice];
        m_voiceColors[voice] = other->m_voiceColors[voice];
    }
    m_bAutoStemDirection = other->m_bAutoStemDirection;
}

void CScScoreHeadVoice::SetProperty(int id, const void* value)
{
    if (!value)
        return;
    if (id >= kPropFirstVoiceByte && id <= kPropLastVoiceByte) {
        // Id 50 lands on index 1 and id 57 on index 8, so index 0 is out of reach. The colours
        // below do include voice 0: id 58 is index 0 and id 66 is index 8.
        m_nVoiceBytes[id - 49] = *static_cast<const unsigned char*>(value);
        return;
    }
    if (id >= kPropFirstVoiceColor && id <= kPropLastVoiceColor) {
        m_voiceColors[id - kPropFirstVoiceColor] = *static_cast<const CMColorRef*>(value);
        return;
    }
    if (id == kPropCurrentVoice) {
        m_nCurrentVoice = *static_cast<const unsigned char*>(value);
        return;
    }
    if (id == kPropAutoStemDirection) {
        m_bAutoStemDirection = (*static_cast<const unsigned char*>(value) & 1) != 0;
        return;
    }
    CScObject::SetProperty(id, value);
}

bool CScScoreHeadVoice::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kTagVoiceBytes:
        // Nine bytes, voice 0 first, as written. A failure part way leaves the earlier voices
        // already replaced.
        for (unsigned char& voiceByte : m_nVoiceBytes) {
            if (!ScStreamReadValue<quint8>(device, &voiceByte))
                return false;
        }
        return true;
    case kTagVoiceColors:
        for (CMColorRef& color : m_voiceColors) {
            if (!color.Read(device))
                return false;
        }
        return true;
    case kTagAutoStemDirection: {
        quint8 on = 0;
        if (!ScStreamReadValue<quint8>(device, &on))
            return false;
        m_bAutoStemDirection = (on & 1) != 0;
        return true;
    }
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

bool CScScoreHeadVoice::WriteProperties(QIODevice* device, void*)
{
    // The current voice belongs to the editing session and is never written.
    if (!PutTag(device, kTagVoiceBytes) ||
        device->write(reinterpret_cast<const char*>(m_nVoiceBytes), kVoiceCount) != kVoiceCount)
        return false;
    if (!PutTag(device, kTagVoiceColors))
        return false;
    for (const CMColorRef& color : m_voiceColors) {
        if (!color.Write(device))
            return false;
    }
    // Stored as 1 or 0, which matches the reader's test of bit 0.
    return WriteTagged<quint8>(device, kTagAutoStemDirection, m_bAutoStemDirection ? 1 : 0);
}

void CScScoreHeadVoice::Invalidate()
{
    InvalidateOwningScore(this);
}
