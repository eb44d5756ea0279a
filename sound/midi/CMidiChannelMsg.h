#pragma once

#include "sound/midi/CMidiBaseMsg.h"

// A channel message: note, controller, program, pressure or pitch bend. The channel is the device-wide number
// (port x 16 + MIDI channel, 0 to 127); a program change carries a sound index of the sound dictionary, which
// becomes a MIDI program only on its way out (MapSoundToProgram).
class CMidiChannelMsg : public CMidiBaseMsg
{
public:
    CMidiChannelMsg() : CMidiBaseMsg(kChannel) {}

    bool Write(QIODevice* out) override;
    CMidiBaseMsg* Clone() const override;

    short GetChannel() const { return m_nChannel; }
    unsigned char GetStatus() const { return m_nStatus; }
    short GetData1() const { return m_nData1; }
    unsigned char GetData2() const { return m_nData2; }
    void SetData1(short data1) { m_nData1 = data1; }
    void SetData2(unsigned char data2) { m_nData2 = data2; }
    void SetMessage(short channel, unsigned char status, short data1, unsigned char data2);
    bool IsTransposable() const { return m_bTransposable; }
    void SetTransposable(bool on) { m_bTransposable = on; }

    // A note-off, or a note-on of velocity 0.
    bool EndsNote() const;

private:
    short m_nChannel = 0;
    unsigned char m_nStatus = 0;
    short m_nData1 = 0;
    unsigned char m_nData2 = 0;
    bool m_bTransposable = true;
};
