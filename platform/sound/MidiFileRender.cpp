/*
 * Renders a MIDI file to blocks of float samples and turns them into WAV or MP3 data. Render
 * drives the synthesizer and the player and pushes each block into a sink; the two writers each
 * pass a sink of their own. The WAV one collects the samples in memory and writes them once their
 * size is known, while the MP3 one encodes and writes block by block. A false from a sink travels
 * back through Render and makes the writer return false.
 */
#include "platform/sound/MidiFileRender.h"

#include "platform/sound/SynthEngine.h"

#include <QFile>
#include <QIODevice>
#include <QtEndian>
#include <fluidsynth.h>
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace MidiFileRender {

namespace {

constexpr int kBlockFrames = 1024;
// FluidSynth's own gain at its start, the level a volume of 1.0 keeps.
constexpr double kNormalGain = 0.2;
// A file that claims to play longer than this is not played on: the rendering would never end.
constexpr long long kMaxFrames = 4LL * 3600 * kSampleRate;

// The synthesizer, its settings and its player, freed in the right order whatever way the rendering ends.
struct Synth
{
    // The player plays into the synthesizer, and the synthesizer was made from the settings, so
    // each goes before what it uses. An early return in Render leaves the later pointers null, and
    // those are skipped.
    ~Synth()
    {
        if (player) {
            fluid_player_stop(player);
            delete_fluid_player(player);
        }
        if (synth)
            delete_fluid_synth(synth);
        if (settings)
            delete_fluid_settings(settings);
    }
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;
};

bool WriteAll(QIODevice* out, const char* data, qint64 size)
{
    return out->write(data, size) == size;
}

} // namespace

bool Render(const QString& midiPath, const QString& soundFontPath, double volume, const Sink& sink,
            const Progress& progress)
{
    // An empty sink is refused here because calling it would throw.
    if (!QFile::exists(midiPath) || !QFile::exists(soundFontPath) || !sink)
        return false;
    RouteFluidSynthLog();
    Synth s;
    s.settings = new_fluid_settings();
    if (!s.settings)
        return false;
    fluid_settings_setnum(s.settings, "synth.sample-rate", kSampleRate);
    // The player follows the samples rendered, not the clock: the file plays as fast as it renders.
    fluid_settings_setstr(s.settings, "player.timing-source", "sample");
    fluid_settings_setint(s.settings, "synth.lock-memory", 0);
    s.synth = new_fluid_synth(s.settings);
    if (!s.synth)
        return false;
    // A volume of 0.5 gives a gain of 0.1; a volume above 10 is held at a gain of 2.0.
    fluid_synth_set_gain(s.synth, static_cast<float>(kNormalGain * std::clamp(volume, 0.0, 10.0)));
    if (fluid_synth_sfload(s.synth, QFile::encodeName(soundFontPath).constData(), 1) == FLUID_FAILED)
        return false;
    s.player = new_fluid_player(s.synth);
    if (!s.player)
        return false;
    if (fluid_player_add(s.player, QFile::encodeName(midiPath).constData()) != FLUID_OK)
        return false;
    if (fluid_player_play(s.player) != FLUID_OK)
        return false;
    std::vector<float> left(kBlockFrames);
    std::vector<float> right(kBlockFrames);
    // Rendering samples is also what moves the player on, so the loop below would make no progress
    // through the file without this call.
    auto block = [&]() {
        if (fluid_synth_write_float(s.synth, kBlockFrames, left.data(), 0, 1, right.data(), 0, 1) != FLUID_OK)
            return false;
        return sink(left.data(), right.data(), kBlockFrames);
    };
    int lastPercent = -1;
    long long frames = 0;
    while (fluid_player_get_status(s.player) == FLUID_PLAYER_PLAYING) {
        if (!block())
            return false;
        frames += kBlockFrames;
        // The limit is 635040000 frames. The sink has already taken the blocks up to here, so a
        // false result can follow partial output.
        if (frames > kMaxFrames)
            return false;
        if (progress) {
            const int total = fluid_player_get_total_ticks(s.player);
            const int tick = fluid_player_get_current_tick(s.player);
            // A total of 0 would divide by zero and is reported as 0 percent; tick 480 of 1920
            // gives 25. Starting lastPercent at -1 lets the first 0 through.
            const int percent = total > 0 ? std::clamp(static_cast<int>(tick * 100.0 / total), 0, 100) : 0;
            if (percent != lastPercent) {
                lastPercent = percent;
                progress(percent);
            }
        }
    }
    // The notes still sounding at the end die away.
    for (int i = 0; i < kSampleRate / kBlockFrames + 1; ++i)
        if (!block())
            return false;
    // The decay above took 44100 / 1024 + 1 = 44 blocks, which is 45056 frames or just over a
    // second. The loop may have reported 100 already, so the callback can get it twice.
    if (progress)
        progress(100);
    return true;
}

// Nothing is written to out until the whole rendering has succeeded, so a failed rendering leaves
// no partial file there.
bool RenderToWav(const QString& midiPath, const QString& soundFontPath, double volume, QIODevice* out,
                 const Progress& progress)
{
    if (!out)
        return false;
    // The header holds the data's size: the samples are kept until the rendering is done, then written after
    // it in one go.
    QByteArray data;
    const bool rendered = Render(
        midiPath, soundFontPath, volume,
        [&data](const float* l, const float* r, int frames) {
            const int start = data.size();
            data.resize(start + frames * 4);
            // Taken after the resize, which may move the buffer. A frame is 4 bytes, the left
            // sample and then the right, so 1024 frames add 4096 bytes.
            auto* samples = reinterpret_cast<uchar*>(data.data() + start);
            for (int i = 0; i < frames; ++i) {
                // Clamping comes before scaling, so that a peak of 1.5 becomes 32767 instead of
                // leaving the 16-bit range; 0.5 becomes 16384.
                const auto left = static_cast<qint16>(std::lround(std::clamp(l[i], -1.0f, 1.0f) * 32767.0f));
                const auto right = static_cast<qint16>(std::lround(std::clamp(r[i], -1.0f, 1.0f) * 32767.0f));
                qToLittleEndian<qint16>(left, samples + 4 * i);
                qToLittleEndian<qint16>(right, samples + 4 * i + 2);
            }
            return true;
        },
        progress);
    if (!rendered)
        return false;
    uchar header[44];
    auto put32 = [&header](int at, quint32 value) { qToLittleEndian<quint32>(value, header + at); };
    auto put16 = [&header](int at, quint16 value) { qToLittleEndian<quint16>(value, header + at); };
    memcpy(header, "RIFF", 4);
    // This size counts what follows the field: the 44 header bytes less the first 8, plus the
    // samples. With 4096 bytes of samples it is 4132.
    put32(4, 36 + static_cast<quint32>(data.size()));
    memcpy(header + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1); // PCM
    put16(22, 2);
    put32(24, kSampleRate);
    // Bytes per second: 44100 frames of 4 bytes make 176400.
    put32(28, kSampleRate * 4);
    put16(32, 4);
    put16(34, 16);
    memcpy(header + 36, "data", 4);
    put32(40, static_cast<quint32>(data.size()));
    return WriteAll(out, reinterpret_cast<const char*>(header), 44) &&
           WriteAll(out, data.constData(), data.size());
}

// Encoded bytes go to out as they arise, so a failure part way can leave the start of a stream
// there.
bool RenderToMp3(const QString& midiPath, const QString& soundFontPath, double volume, QIODevice* out,
                 const Progress& progress)
{
    if (!out)
        return false;
    lame_global_flags* lame = lame_init();
    if (!lame)
        return false;
    struct Closer
    {
        lame_global_flags* flags;
        ~Closer() { lame_close(flags); }
    } closer{lame};
    lame_set_in_samplerate(lame, kSampleRate);
    lame_set_out_samplerate(lame, kSampleRate);
    lame_set_num_channels(lame, 2);
    lame_set_mode(lame, JOINT_STEREO);
    lame_set_quality(lame, 5);
    lame_set_brate(lame, 192);
    // The settings above take effect here, so this has to follow them and come before the first
    // block is encoded.
    if (lame_init_params(lame) < 0)
        return false;
    // LAME asks for 1.25 times the samples plus 7200 bytes as the worst case of one call.
    std::vector<unsigned char> encoded(static_cast<size_t>(1.25 * 1024 + 7200));
    const bool rendered = Render(
        midiPath, soundFontPath, volume,
        [&](const float* l, const float* r, int frames) {
            const size_t needed = static_cast<size_t>(1.25 * frames + 7200);
            if (encoded.size() < needed)
                encoded.resize(needed);
            const int bytes = lame_encode_buffer_ieee_float(lame, l, r, frames, encoded.data(),
                                                            static_cast<int>(encoded.size()));
            // A count of 0 is no error: LAME holds samples back until it has enough for a frame.
            return bytes >= 0 && WriteAll(out, reinterpret_cast<const char*>(encoded.data()), bytes);
        },
        progress);
    if (!rendered)
        return false;
    // The flush hands over what LAME still holds; without it the end of the music would be
    // missing. The buffer has at least 8480 bytes, above the 7200 a flush may need.
    const int tail = lame_encode_flush(lame, encoded.data(), static_cast<int>(encoded.size()));
    return tail >= 0 && WriteAll(out, reinterpret_cast<const char*>(encoded.data()), tail);
}

} // namespace MidiFileRender
