/*
 * Owns a live synthesizer engine and plays packed channel messages on it. Open creates the engine
 * and loads the font named in the settings; LoadSoundFont can exchange the font later. Send,
 * LoadSoundFont and HandleSysEx test for the engine under the lock that Close takes to drop it, so
 * a message arriving after Close goes nowhere.
 */
#include "sound/player/CSoundFontSynth.h"

#include "foundation/util/SettingsValue.h"
#include "platform/sound/SynthEngine.h"

#include <QSettings>
#include <QtGlobal>

CSoundFontSynth::CSoundFontSynth()
{
    Open();
}

CSoundFontSynth::~CSoundFontSynth()
{
    Close();
}

bool CSoundFontSynth::Open()
{
    m_bOpen = false;
    if (m_pEngine)
        Close();
    SynthEngine::Options options;
    options.output = SynthEngine::Output::kLive;
    m_pEngine = SynthEngine::Create(options);
    if (!m_pEngine) {
        qWarning("The SoundFont synthesizer could not be started.");
        return false;
    }
    QSettings settings;
    // The result is not looked at: the synthesizer counts as open even when the font does not
    // load.
    LoadSoundFont(settings.value(QStringLiteral("savedMusicFontPath"), QStringLiteral(" ")).toString());
    m_bOpen = true;
    return true;
}

void CSoundFontSynth::Close()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_pEngine.reset();
    // The id belonged to the engine just dropped. At -1 it lets LoadSoundFont load the same path
    // again into a new engine.
    m_nFontId = -1;
}

void CSoundFontSynth::Send(unsigned message, int channelBase)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_pEngine)
        return;
    const unsigned char status = static_cast<unsigned char>(message & 0xFF);
    const unsigned char data1 = static_cast<unsigned char>((message >> 8) & 0xFF);
    const unsigned char data2 = static_cast<unsigned char>((message >> 16) & 0xFF);
    // Status 0x93 with a channelBase of 16 plays on channel 19.
    const int channel = channelBase + (status & 0x0F);
    switch (status & 0xF0) {
    case 0x80:
        // Only the key: the release does not depend on a note-off's velocity.
        m_pEngine->SendChannelMessage(channel, 0x80, data1, 0);
        break;
    case 0x90:
    case 0xA0:
    case 0xB0:
    case 0xC0:
    case 0xD0:
    case 0xE0:
        m_pEngine->SendChannelMessage(channel, status, data1, data2);
        break;
    default:
        // System messages have no meaning for the synthesizer.
        break;
    }
}

bool CSoundFontSynth::LoadSoundFont(const QString& path)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_pEngine)
        return false;
    if (m_nFontId >= 0 && path == m_strFontPath)
        return false;
    // Loading comes before unloading, so a failed load leaves the current font in place.
    const int font = m_pEngine->LoadSoundFont(path);
    if (font < 0)
        return false;
    m_pEngine->UnloadSoundFont(m_nFontId);
    m_nFontId = font;
    m_strFontPath = path;
    return true;
}

int CSoundFontSynth::ReadSoundfontVolume()
{
    QSettings settings;
    int volume = ReadSettingsInt(settings, QStringLiteral("SoundfontVolume"), -1);
    // A stored -1 looks the same as a missing value and is replaced by 100 too.
    if (volume == -1) {
        volume = 100;
        settings.setValue(QStringLiteral("SoundfontVolume"), volume);
    }
    return volume;
}

void CSoundFontSynth::HandleSysEx(const unsigned char* data, int length)
{
    if (!data || length < 8 || data[0] != 0xF0 || data[4] != 0x01)
        return;
    // Read before the lock is taken, so Send need not wait for the settings. The message's own
    // volume bytes are not used; a setting of 250 gives a scale of 2.5.
    const int volume = ReadSoundfontVolume();
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_pEngine)
        m_pEngine->SetVolumeScale(volume / 100.0);
}
