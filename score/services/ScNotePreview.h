#pragma once

#include <QVector>

// The preview sound of notes being entered or changed: a short chord sounded once on the music device. The
// player belongs to the playback library, a higher layer, which registers its device here once the player
// exists; until then nothing sounds. The form is that of every library's upward services (see CMAppServices).
class ScNotePreview
{
public:
    // A device sounds at most this many keys at once.
    static constexpr int kMaxKeys = 16;

    virtual ~ScNotePreview();

    static ScNotePreview* Get();
    static void Register(ScNotePreview* preview);
    static void Reset();

    // Sounds count keys with their velocities on a MIDI channel for a duration in milliseconds, after the
    // setup messages when given (their owner is the caller), else after a program change to the program.
    // Callers go through Play, which bounds the count.
    virtual void PlayNotes(short channel, const unsigned char* keys, const unsigned char* velocities, int count,
                           int durationMs, unsigned char program, QVector<void*>* setupEvents)
    {
    }

    // Hands at most kMaxKeys keys to the registered preview; nothing for a count of 0 or less or without keys.
    static void Play(short channel, const unsigned char* keys, const unsigned char* velocities, int count,
                     int durationMs, unsigned char program, QVector<void*>* setupEvents);
};
