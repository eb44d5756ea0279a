#pragma once

#include "sound/player/CMusicDevice.h"
#include "sound/player/CMusicPort.h"

#include <memory>
#include <vector>

// The output device of playback: the built-in synthesizer (device choice 0) or one MIDI destination of the
// ALSA sequencer (choice i for destination i - 1). The built-in synthesizer has eight ports sharing one
// engine, so channels 0 to 127 all sound; a sequencer destination has one port, channels 0 to 15. The worker
// runs the play period of the base.
class CMidiOutputDevice : public CMusicDevice
{
public:
    static constexpr int kSynthPorts = 8;

    CMidiOutputDevice() = default;
    // Ends the worker before the ports go.
    ~CMidiOutputDevice() override;

    void ThreadProc() override;
    // The built-in synthesizer; clears the stored device name.
    void OpenDefault() override;
    // The device named in the preferences.
    void Reopen() override;
    // The destination of that name; a name no destination bears ends on the built-in synthesizer (and clears
    // the stored name). A sequencer port already open on that name stays.
    void OpenByName(const QString& name) override;
    int GetPortCount() override { return static_cast<int>(m_apPorts.size()); }
    // A MIDI destination is taken to be heard; the built-in synthesizer only with a live audio output.
    bool IsHeard() override;
    CMusicPort* GetPort(int index) override;
    CMusicPort* GetPortForChannel(int channel) override;
    // The choices: the built-in synthesizer and every sequencer destination.
    int GetDeviceCount() override;
    CMString GetDeviceName(int index) override;

    // Creates, opens and installs the port(s) of a device choice, in place of those held.
    bool CreatePort(int choice);
    // The choice the device plays on; -1 before a port exists.
    int GetChoice() const { return m_nChoice; }
    // Passed on to every port, and to ports made later.
    void SetUseSoundFont(bool on);

private:
    void DropPorts();

    std::vector<std::unique_ptr<CMusicPort>> m_apPorts;
    int m_nChoice = -1;
    QString m_strPortName;
    bool m_bUseSoundFont = false;
};
