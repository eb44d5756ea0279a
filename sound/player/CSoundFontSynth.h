#pragma once

#include <QString>
#include <memory>
#include <mutex>

class SynthEngine;

// The SoundFont synthesizer: a live synthesizer playing the SoundFont file the user chose in the settings
// ("savedMusicFontPath"). A port whose SoundFont switch is on sends its channel messages here instead of to
// its own sink. At most one exists; the player owns it.
class CSoundFontSynth
{
public:
    // Opens at once (IsOpen tells whether it worked). Without an audio output the synthesizer opens all the
    // same and stays silent: nothing waits for a sound card.
    CSoundFontSynth();
    ~CSoundFontSynth();
    CSoundFontSynth(const CSoundFontSynth&) = delete;
    CSoundFontSynth& operator=(const CSoundFontSynth&) = delete;

    bool Open();
    void Close();
    bool IsOpen() const { return m_bOpen; }

    // One packed channel message: status (type and MIDI channel) in bits 0-7, data 1 in bits 8-15, data 2 in
    // bits 16-23; the MIDI channel counts from channelBase (the sending port's first channel).
    void Send(unsigned message, int channelBase = 0);
    // Loads a SoundFont in place of the current one; false when the path is the one loaded already or the
    // file does not load (the current one then stays).
    bool LoadSoundFont(const QString& path);
    // The universal master-volume message sets the loudness from the setting "SoundfontVolume" (percent,
    // 0 to 400; written as 100 when absent).
    void HandleSysEx(const unsigned char* data, int length);

    QString GetSoundFontPath() const { return m_strFontPath; }
    // The engine behind the synthesizer (tests render from it); null while closed.
    SynthEngine* GetEngine() const { return m_pEngine.get(); }

    // The volume setting, written back as 100 when absent.
    static int ReadSoundfontVolume();

private:
    bool m_bOpen = false;
    std::unique_ptr<SynthEngine> m_pEngine;
    int m_nFontId = -1;
    QString m_strFontPath;
    std::mutex m_Lock;
};
