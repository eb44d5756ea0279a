#pragma once

#include "foundation/containers/CMStringArray.h"
#include "sound/dictionary/CSDSynthSoundID.h"

class QIODevice;
class CSDSynthDev;
class CSDSynthSwitch;

// One patch of a device category: a sound the device can play. A substitute names a sound that the device
// plays with another patch of the same category.
class CSDSynthPatch : public CSDSynthSoundID
{
public:
    CSDSynthPatch(CSDSynthesizer* owner, const CSDSynthDev* device) : CSDSynthSoundID(owner), m_pDevice(device) {}

    // Only the two kinds of patch can be read.
    virtual bool Read(QIODevice* device);
    // Whether the patch plays the sound, and for a sample-player patch through which switch (set to null first
    // when given).
    virtual bool MatchesSoundID(const CMString& soundId, const CSDSynthSwitch** keySwitch) const;
    virtual bool MatchesSoundIndex(int soundIndex, const CSDSynthSwitch** keySwitch) const;
    virtual bool IsSubstitute() const { return (m_nSubstitute & 1) != 0; }
    virtual bool HasSameSound(const CSDSynthPatch* other) const;

    // The sound-ID text of the patch id; empty when it is outside the sound-ID list.
    CMString GetOwnSoundID() const;
    const CSDSynthDev* GetDevice() const { return m_pDevice; }

protected:
    quint8 m_nSubstitute = 0;
    quint8 m_nReserved = 0;
    const CSDSynthDev* m_pDevice;
};

// A patch of a MIDI device: a program on a bank. The program counts from the device header's
// programs-relative-to number.
class CSDVoxariumMIDI : public CSDSynthPatch
{
public:
    using CSDSynthPatch::CSDSynthPatch;

    bool Read(QIODevice* device) override;
    // Another MIDI patch with the same program (banks are not compared).
    bool HasSameSound(const CSDSynthPatch* other) const override;

    int GetProgram() const { return m_nProgram; }
    int GetBankHigh() const { return m_nBankHigh; }
    int GetBankLow() const { return m_nBankLow; }
    int GetChannelMask() const { return m_nChannelMask; }

private:
    quint8 m_nTremolo = 0;
    qint32 m_nProgram = 0;
    qint32 m_nChannelMask = 0;
    qint32 m_nBankHigh = 0;
    qint32 m_nBankLow = 0;
};

// A patch of the sample player: its patch name and folder, six knobs, a loudness, an attack and a switch
// definition whose articulations extend the sounds it answers.
class CSDVoxariumPro : public CSDSynthPatch
{
public:
    static constexpr int kKnobCount = 6;

    using CSDSynthPatch::CSDSynthPatch;

    // A record of more than six knobs fails: the player has six.
    bool Read(QIODevice* device) override;
    bool MatchesSoundID(const CMString& soundId, const CSDSynthSwitch** keySwitch) const override;
    bool MatchesSoundIndex(int soundIndex, const CSDSynthSwitch** keySwitch) const override;
    bool HasSameSound(const CSDSynthPatch* other) const override;

    int GetDefaultSwitchIndex() const { return m_nDefaultSwitch; }
    CMString GetPatch() const { return m_strPatch; }
    CMString GetPath() const { return m_strPath; }
    // The path, a backslash and the patch.
    CMString GetFullPatchName() const { return m_strPath + QLatin1Char('\\') + m_strPatch; }
    const CMStringArray& GetKnobNames() const { return m_knobNames; }
    const double* GetKnobValues() const { return m_knobValues; }
    int GetVolumeID() const { return m_nVolumeID; }
    int GetAttackID() const { return m_nAttackID; }
    int GetSwitchID() const { return m_nSwitchID; }

private:
    qint32 m_nDefaultSwitch = 0;
    CMString m_strPatch;
    CMString m_strLibrary;
    CMString m_strPath;
    CMStringArray m_knobNames;
    double m_knobValues[kKnobCount] = {};
    qint32 m_nVolumeID = -1;
    qint32 m_nAttackID = -1;
    qint32 m_nSwitchID = -1;
};
