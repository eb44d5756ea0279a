#pragma once

#include <QString>

#include <functional>

class QIODevice;

// Audio files of a Standard MIDI File, rendered offline: a FluidSynth synthesizer and MIDI file player of
// their own (never the live player's engine, and no sound device) play the file as fast as it renders, and
// the samples go to a WAV or MP3 writer block by block. Any thread; each call has its own synthesizer.
namespace MidiFileRender {

constexpr int kSampleRate = 44100;

// Two channels of samples, -1 to 1; false stops the rendering.
using Sink = std::function<bool(const float* left, const float* right, int frames)>;
// Percent of the file played so far, 0 to 100.
using Progress = std::function<void(int percent)>;

// Plays the file through the SoundFont at the loudness volume (1.0 the synthesizer's normal level) and hands
// every rendered block to the sink, then a second of decay. False when the font or the file does not load,
// when the synthesizer refuses, or when the sink stopped.
bool Render(const QString& midiPath, const QString& soundFontPath, double volume, const Sink& sink,
            const Progress& progress = {});

// The same as 16-bit stereo PCM in a WAV file, or as an MP3 stream (LAME, 44.1 kHz stereo), written to out.
// False when rendering, encoding or a write fails.
bool RenderToWav(const QString& midiPath, const QString& soundFontPath, double volume, QIODevice* out,
                 const Progress& progress = {});
bool RenderToMp3(const QString& midiPath, const QString& soundFontPath, double volume, QIODevice* out,
                 const Progress& progress = {});

} // namespace MidiFileRender
