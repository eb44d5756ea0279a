#pragma once

#include "platform/sound/AlsaSequencer.h"
#include "sound/player/CMusicPort.h"

#include <QString>

// A port to one MIDI destination of the ALSA sequencer, through a sequencer client and output port of its own
// ("CantivoMIDIClient", "CantivoMIDIOutputPort"). A port whose destination could not be reached stays with
// its device and sends nothing.
class CAlsaSeqPort : public CMusicPort
{
public:
    CAlsaSeqPort() = default;
    ~CAlsaSeqPort() override;

    // Opens destination number index of the sequencer's list: 0 on success, -1 when there is no such
    // destination, -2 when the sequencer refused.
    int Open(int index) override;
    void Close() override;
    // Pitch bend is not sent; a program change goes as two bytes with the General MIDI program of its sound
    // (nothing when the sound has none), channel pressure as two bytes, the rest as three.
    void SendShortMessage(unsigned char status, short data1, unsigned char data2, double time) override;
    // The bytes a channel message goes out as (pitch bends too, so that bends and vibratos reach outside
    // synthesizers); 0 for a program change the device cannot map.
    int BuildShortMessage(unsigned char status, short data1, unsigned char data2, unsigned char bytes[3]);
    // Messages shorter than 255 bytes, whole.
    void SendSysEx(const unsigned char* data, int length, double time) override;
    void SendMessage(CMidiBaseMsg* msg, double time) override;

    void SetName(const QString& name) { m_strName = name; }
    QString GetName() const { return m_strName; }
    bool IsOpen() const { return m_Output.IsOpen(); }

private:
    QString m_strName;
    AlsaMidiOutput m_Output;
};
