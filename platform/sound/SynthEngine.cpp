#include "platform/sound/SynthEngine.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QtGlobal>
#include <fluidsynth.h>

#include <algorithm>
#include <mutex>

namespace {

// FluidSynth's own gain at start; a volume scale of 1.0 keeps it.
constexpr double kNormalGain = 0.2;
// FluidSynth caps its gain here.
constexpr double kMaxGain = 10.0;

Q_LOGGING_CATEGORY(lcFluidSynth, "cantivo.sound.fluidsynth")

// FluidSynth reports to the standard error stream by default, even where nothing failed that the program does
// not say itself (an audio output that is not there, a SoundFont that has no sample of a preset): its lines
// go to the program's log, heard with CANTIVO_DEBUG.
void LogFromFluidSynth(int level, const char* message, void*)
{
    if (level <= FLUID_WARN)
        qCInfo(lcFluidSynth, "%s", message);
    else
        qCDebug(lcFluidSynth, "%s", message);
}

} // namespace

void RouteFluidSynthLog()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, LogFromFluidSynth, nullptr);
    });
}

namespace {

// An audio output is tried only where one can answer at once: a sound server whose socket exists, or ALSA's
// devices. Asking a sound server that is not there could start one, or wait for it.
QStringList AudioDriversWorthTrying()
{
    QStringList drivers;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!qEnvironmentVariableIsEmpty("PULSE_SERVER") ||
        (!runtime.isEmpty() && QFile::exists(runtime + QStringLiteral("/pulse/native"))))
        drivers << QStringLiteral("pulseaudio");
    if (!runtime.isEmpty() && QFile::exists(runtime + QStringLiteral("/pipewire-0")))
        drivers << QStringLiteral("pipewire");
    if (QDir(QStringLiteral("/dev/snd")).exists())
        drivers << QStringLiteral("alsa");
    return drivers;
}

} // namespace

std::unique_ptr<SynthEngine> SynthEngine::Create(const Options& options)
{
    RouteFluidSynthLog();
    std::unique_ptr<SynthEngine> engine(new SynthEngine);
    engine->m_pSettings = new_fluid_settings();
    if (!engine->m_pSettings)
        return nullptr;
    // FluidSynth counts channels in blocks of sixteen.
    const int channels = std::clamp((options.nChannels + 15) / 16 * 16, 16, 256);
    fluid_settings_setnum(engine->m_pSettings, "synth.sample-rate", options.dSampleRate);
    fluid_settings_setint(engine->m_pSettings, "synth.midi-channels", channels);
    // Bank selects as a GS module reads them: the player puts its synthesizer into GS mode.
    fluid_settings_setstr(engine->m_pSettings, "synth.midi-bank-select", "gs");
    fluid_settings_setint(engine->m_pSettings, "synth.threadsafe-api", 1);
    // Short periods keep the delay between a sent note and its sound near the player's tick.
    fluid_settings_setint(engine->m_pSettings, "audio.period-size", 256);
    fluid_settings_setint(engine->m_pSettings, "audio.periods", 4);
    engine->m_pSynth = new_fluid_synth(engine->m_pSettings);
    if (!engine->m_pSynth)
        return nullptr;
    engine->m_nChannels = channels;
    engine->m_dSampleRate = options.dSampleRate;
    engine->ApplyGain();
    if (options.output == Output::kLive) {
        for (const QString& driver : AudioDriversWorthTrying()) {
            fluid_settings_setstr(engine->m_pSettings, "audio.driver", driver.toLatin1().constData());
            engine->m_pDriver = new_fluid_audio_driver(engine->m_pSettings, engine->m_pSynth);
            if (engine->m_pDriver)
                break;
        }
    }
    return engine;
}

SynthEngine::~SynthEngine()
{
    // The driver calls into the synthesizer from its own thread: it goes first.
    if (m_pDriver)
        delete_fluid_audio_driver(m_pDriver);
    if (m_pSynth)
        delete_fluid_synth(m_pSynth);
    if (m_pSettings)
        delete_fluid_settings(m_pSettings);
}

int SynthEngine::LoadSoundFont(const QString& path)
{
    if (path.isEmpty() || !QFile::exists(path))
        return -1;
    const int id = fluid_synth_sfload(m_pSynth, QFile::encodeName(path).constData(), 1);
    return id == FLUID_FAILED ? -1 : id;
}

int SynthEngine::GetSoundFontCount() const
{
    return fluid_synth_sfcount(m_pSynth);
}

void SynthEngine::UnloadSoundFont(int fontId)
{
    if (fontId >= 0)
        fluid_synth_sfunload(m_pSynth, fontId, 1);
}

void SynthEngine::SendChannelMessage(int channel, unsigned char status, unsigned char data1,
                                     unsigned char data2)
{
    if (channel < 0 || channel >= m_nChannels)
        return;
    data1 &= 0x7F;
    data2 &= 0x7F;
    switch (status & 0xF0) {
    case 0x80:
        fluid_synth_noteoff(m_pSynth, channel, data1);
        break;
    case 0x90:
        if (data2 == 0)
            fluid_synth_noteoff(m_pSynth, channel, data1);
        else
            fluid_synth_noteon(m_pSynth, channel, data1, data2);
        break;
    case 0xA0:
        fluid_synth_key_pressure(m_pSynth, channel, data1, data2);
        break;
    case 0xB0:
        fluid_synth_cc(m_pSynth, channel, data1, data2);
        break;
    case 0xC0:
        fluid_synth_program_change(m_pSynth, channel, data1);
        break;
    case 0xD0:
        fluid_synth_channel_pressure(m_pSynth, channel, data1);
        break;
    case 0xE0:
        fluid_synth_pitch_bend(m_pSynth, channel, data1 | (data2 << 7));
        break;
    default:
        break;
    }
}

bool SynthEngine::SendSysEx(const unsigned char* data, int length)
{
    if (!data || length < 3 || data[0] != 0xF0 || data[length - 1] != 0xF7)
        return false;
    // Universal real-time (7F), any device id, device control (04), master volume (01).
    if (length == 8 && data[1] == 0x7F && data[3] == 0x04 && data[4] == 0x01) {
        m_nMasterVolume.store(data[6] & 0x7F);
        ApplyGain();
        return true;
    }
    // FluidSynth takes the bytes between F0 and F7.
    fluid_synth_sysex(m_pSynth, reinterpret_cast<const char*>(data + 1), length - 2, nullptr, nullptr,
                      nullptr, 0);
    return true;
}

void SynthEngine::SetVolumeScale(double scale)
{
    m_dVolumeScale.store(std::max(0.0, scale));
    ApplyGain();
}

double SynthEngine::GetGain() const
{
    return fluid_synth_get_gain(m_pSynth);
}

void SynthEngine::ApplyGain()
{
    const double gain = kNormalGain * m_dVolumeScale.load() * m_nMasterVolume.load() / 127.0;
    fluid_synth_set_gain(m_pSynth, static_cast<float>(std::min(gain, kMaxGain)));
}

bool SynthEngine::Render(float* left, float* right, int frames)
{
    if (!left || !right || frames <= 0)
        return false;
    return fluid_synth_write_float(m_pSynth, frames, left, 0, 1, right, 0, 1) == FLUID_OK;
}

void SynthEngine::AllSoundsOff()
{
    fluid_synth_all_sounds_off(m_pSynth, -1);
}

int SynthEngine::GetChannelProgram(int channel) const
{
    if (channel < 0 || channel >= m_nChannels)
        return -1;
    int font = 0;
    int bank = 0;
    int program = 0;
    if (fluid_synth_get_program(m_pSynth, channel, &font, &bank, &program) != FLUID_OK)
        return -1;
    return program;
}

QString FindDefaultSoundFont()
{
    const char* const candidates[] = {"/usr/share/sounds/sf2/FluidR3_GM.sf2",
                                      "/usr/share/sounds/sf2/TimGM6mb.sf2"};
    for (const char* candidate : candidates) {
        if (QFile::exists(QLatin1String(candidate)))
            return QLatin1String(candidate);
    }
    return QString();
}
