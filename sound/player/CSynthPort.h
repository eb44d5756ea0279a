#pragma once

#include "sound/player/CMusicPort.h"

#include <QString>
#include <memory>

class SynthEngine;

// A port of the built-in synthesizer: sixteen channels of a General MIDI synthesizer that plays the system's
// General MIDI SoundFont through the desktop's audio output. The engine serves 128 channels; the device gives
// each of its eight ports sixteen of them, so every channel number a score uses sounds.
class CSynthPort : public CMusicPort
{
public:
    // The engine is shared by the device's ports; the port plays channels portIndex x 16 and up.
    CSynthPort(std::shared_ptr<SynthEngine> engine, int portIndex);
    ~CSynthPort() override;

    // 0 when the port has an engine, -1 when it has none; the index is not used.
    int Open(int index) override;
    void Close() override;
    // Program changes carry sound indexes and go out as General MIDI programs (nothing when the sound has
    // none); the rest as it is. To the SoundFont synthesizer while the switch is on, else to the engine.
    void SendShortMessage(unsigned char status, short data1, unsigned char data2, double time) override;
    // Messages shorter than 255 bytes. The master volume sets the engine's loudness; with the SoundFont
    // switch on it also sets the SoundFont synthesizer's volume from its setting.
    void SendSysEx(const unsigned char* data, int length, double time) override;
    // Raw messages go to SendSysEx, the rest as the base sends them.
    void SendMessage(CMidiBaseMsg* msg, double time) override;

    SynthEngine* GetEngine() const { return m_pEngine.get(); }

    // The engine of a device's built-in synthesizer with the SoundFont for new engines loaded: live output
    // when the desktop has one. Null when FluidSynth fails.
    static std::shared_ptr<SynthEngine> CreateEngine();
    // The SoundFont new engines load: the system's General MIDI SoundFont unless set otherwise (an empty
    // text loads none: a silent synthesizer for tests that only count messages).
    static void SetSoundFontForNewEngines(const QString& path);
    static QString GetSoundFontForNewEngines();
    static void ResetSoundFontForNewEngines();
    // With background loading on, a new engine is handed out at once and reads its SoundFont on a thread of
    // its own (the system's General MIDI SoundFont is well over a hundred megabytes); it is silent until the
    // font is in. The main window turns it on so that it never waits for the font. Off by default.
    static void SetLoadSoundFontInBackground(bool on);
    // Waits until every SoundFont being read in the background is in.
    static void WaitForSoundFontLoads();

private:
    std::shared_ptr<SynthEngine> m_pEngine;
};
