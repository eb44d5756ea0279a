#pragma once

#include "sound/dictionary/CSDSynthSoundID.h"

class QIODevice;

// One instrument a part can be given: names, sound, sounding range, transpositions, staves and clefs, pan and
// volume. Pitches and chromatic counts are stored doubled; the getters halve them (truncating toward zero).
// Sounding pitch = written pitch + transposition.
class CSDInstrument : public CSDSynthSoundID
{
public:
    using CSDSynthSoundID::CSDSynthSoundID;

    CMString GetStaffName() const override { return m_strStaffName; }
    CMString GetShortName() const override { return m_strShortName; }
    CMString GetLongName() const override { return m_strLongName; }
    bool Read(QIODevice* device);

    int GetId() const { return m_nId; }
    CMString GetBracketGroup() const { return m_strBracketGroup; }
    int GetHighestMidiKey() const { return m_nHighest2 / 2; }
    int GetLowestMidiKey() const { return m_nLowest2 / 2; }
    int GetStaveTypeId() const { return m_nStaveType; }
    int GetNumStaves() const { return m_nStaves; }
    int GetClef() const { return m_nClef; }
    int GetOtherClef() const { return m_nOtherClef; }
    CMString GetGlissandoStyle() const { return m_strGlissando; }
    int GetPartDiat() const { return m_nPartDiat; }
    int GetPartChrom2() const { return m_nPartChrom2 / 2; }
    int GetTranspose() const { return m_nPartChrom2 / 2; }
    int GetScoreDiat() const { return m_nScoreDiat; }
    int GetScoreChrom2() const { return m_nScoreChrom2 / 2; }
    int GetPan() const { return m_nPan; }
    int GetVolume() const { return m_nVolume; }
    bool IsNativeStave() const { return (m_nNative & 1) != 0; }
    bool IsVoice() const { return (m_nVoice & 1) != 0; }

    // The class flags of the instrument's stave type (CSDStaveType), with the native class added for a native
    // instrument; 0 when the stave type id names no stave type.
    int GetStaveClassFlags() const;
    // The staff kind of the score model: 0 pitched, 1 percussion, 2 one-line percussion, 3 rhythm, 4 number,
    // 7 native one-line percussion.
    int GetStaffKind() const;
    // True when the stave type shows no key signatures (also when it names no stave type).
    bool HasNoKeySignatures() const;

private:
    CMString m_strTag;
    qint32 m_nId = -1;
    CMString m_strStaffName;
    CMString m_strShortName;
    CMString m_strLongName;
    CMString m_strBracketGroup;
    qint32 m_nHighest2 = 255;
    qint32 m_nLowest2 = 0;
    qint32 m_nInnerHighest2 = 255;
    qint32 m_nInnerLowest2 = 0;
    qint32 m_nStaveType = -1;
    qint32 m_nExtra = -1;
    qint32 m_nStaves = 0;
    qint32 m_nClef = -1;
    qint32 m_nOtherClef = -1;
    qint32 m_nThirdClef = -1;
    CMString m_strGlissando;
    qint32 m_nPartDiat = 0;
    qint32 m_nPartChrom2 = 0;
    qint32 m_nScoreDiat = 0;
    qint32 m_nScoreChrom2 = 0;
    qint32 m_nPan = 0;
    qint32 m_nVolume = 0;
    qint32 m_nLevel = 0;
    quint8 m_nVoice = 0;
    quint8 m_nNative = 0;
};
