#pragma once

#include "sound/dictionary/CSDDrumKitSound.h"
#include "sound/dictionary/RecordList.h"

// A kind of stave an instrument is written on. Only the ID, the line count and the key-signature flag are read
// by the program; the display flags and layout values are kept as read.
class CSDStaveType : public CSDSynthName
{
public:
    using KitPosition = CSDRecordList<CSDDrumKitSound>;
    using DrumKit = CSDRecordList<KitPosition>;

    // Stave classes, one bit each; the native flag of an instrument adds kNativeClass.
    static constexpr int kPitchedClass = 1;
    static constexpr int kPercussionClass = 2;
    static constexpr int kOneLinePercussionClass = 4;
    static constexpr int kRhythmClass = 8;
    static constexpr int kNumberClass = 16;
    static constexpr int kNativeClass = 32;
    static constexpr int kLayoutValueCount = 30;

    using CSDSynthName::CSDSynthName;

    virtual int GetStaveClass() const { return 0; }
    // Null for a pitched stave type.
    virtual const DrumKit* GetDrumKit() const = 0;
    virtual bool Read(QIODevice* device);
    virtual void ClearDrumKit() {}

    CMString GetId() const { return m_strId; }
    int GetStaveLines() const { return m_nLines; }
    bool GetKeySignatures() const { return (m_nKeySignatures & 1) != 0; }

private:
    CMString m_strTag;
    CMString m_strId;
    quint8 m_display1 = 0;
    quint8 m_display2 = 0;
    quint8 m_display3 = 0;
    qint32 m_nLines = 0;
    quint8 m_display4 = 0;
    quint8 m_nKeySignatures = 0;
    quint8 m_display5to9[5] = {};
    qint32 m_layout[kLayoutValueCount] = {};
    quint8 m_closing = 0;
};

class CSDStaveNormal : public CSDStaveType
{
public:
    using CSDStaveType::CSDStaveType;
    int GetStaveClass() const override { return kPitchedClass; }
    const DrumKit* GetDrumKit() const override { return nullptr; }
};

// A percussion stave type: its drum kit holds, for every staff place, the drum sounds written there.
class CSDStaveDrum : public CSDStaveType
{
public:
    using CSDStaveType::CSDStaveType;
    ~CSDStaveDrum() override;

    int GetStaveClass() const override;
    const DrumKit* GetDrumKit() const override { return &m_kit; }
    bool Read(QIODevice* device) override;
    void ClearDrumKit() override;

private:
    bool ReadKitPosition(QIODevice* device, KitPosition* position);

    DrumKit m_kit;
};
