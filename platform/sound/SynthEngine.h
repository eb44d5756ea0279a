#pragma once

#include <QString>
#include <atomic>
#include <memory>

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_audio_driver_t;

// A General MIDI synthesizer that plays SoundFont files: our layer over FluidSynth, the only code that calls
// it. One engine serves up to 128 MIDI channels (channel = port x 16 + MIDI channel), so a device can give
// every port its own sixteen. The engine either plays live through the desktop's audio output or renders into
// buffers that the caller asks for (tests, file export); a live engine that finds no audio output is made all
// the same and stays silent, so nothing waits for a sound card.
//
// Thread safety: FluidSynth serialises its own calls; the engine adds no state that two threads could share
// unguarded, apart from the gain factors, which are atomic.
class SynthEngine
{
public:
    enum class Output
    {
        kNone, // rendered on demand only
        kLive, // the desktop's audio output, when one answers
    };

    struct Options
    {
        Output output = Output::kLive;
        int nChannels = 128;
        double dSampleRate = 44100.0;
    };

    // Null only when FluidSynth cannot make a synthesizer at all.
    static std::unique_ptr<SynthEngine> Create(const Options& options);
    ~SynthEngine();
    SynthEngine(const SynthEngine&) = delete;
    SynthEngine& operator=(const SynthEngine&) = delete;

    bool HasLiveOutput() const { return m_pDriver != nullptr; }
    int GetChannelCount() const { return m_nChannels; }
    double GetSampleRate() const { return m_dSampleRate; }

    // Loads a SoundFont file and makes its presets the ones that sound; -1 when the file does not load (the
    // fonts loaded before stay).
    int LoadSoundFont(const QString& path);
    // The SoundFonts loaded.
    int GetSoundFontCount() const;
    void UnloadSoundFont(int fontId);

    // One channel message: status with the type in the upper nibble (the lower nibble is not read), the
    // engine channel 0 up to the channel count - 1, and the two data bytes. A note-off releases whatever its
    // velocity; a note-on of velocity 0 releases too. Messages for channels outside the engine are dropped.
    void SendChannelMessage(int channel, unsigned char status, unsigned char data1, unsigned char data2);
    // System-exclusive data from F0 to F7. The universal master volume (F0 7F dd 04 01 ll mm F7) sets the
    // master factor (0 to 127 of the most significant byte); the rest goes to FluidSynth, which knows resets
    // and tunings. False when the data is not a complete message.
    bool SendSysEx(const unsigned char* data, int length);

    // The loudness scale of the engine's user (1.0 the engine's normal level), times the master factor.
    void SetVolumeScale(double scale);
    double GetVolumeScale() const { return m_dVolumeScale.load(); }
    // The gain FluidSynth applies now.
    double GetGain() const;

    // Renders the next frames into two channels of samples; returns false when FluidSynth refuses.
    bool Render(float* left, float* right, int frames);

    // Every sounding note on every channel ends at once, sustain included.
    void AllSoundsOff();
    // The MIDI program a channel plays now (0 to 127); -1 for a channel outside the engine.
    int GetChannelProgram(int channel) const;

private:
    SynthEngine() = default;
    void ApplyGain();

    struct _fluid_hashtable_t* m_pSettings = nullptr;
    struct _fluid_synth_t* m_pSynth = nullptr;
    struct _fluid_audio_driver_t* m_pDriver = nullptr;
    int m_nChannels = 0;
    double m_dSampleRate = 0;
    std::atomic<double> m_dVolumeScale{1.0};
    std::atomic<int> m_nMasterVolume{127};
};

// The General MIDI SoundFont installed with the system: FluidR3_GM.sf2 of fluid-soundfont-gm, or, when only
// that is installed, TimGM6mb.sf2 of timgm6mb-soundfont; empty when neither is there.
QString FindDefaultSoundFont();

// FluidSynth's own messages go to the program's log instead of the standard error stream. Every user of
// FluidSynth calls it before its first FluidSynth call; calling again changes nothing.
void RouteFluidSynthLog();
