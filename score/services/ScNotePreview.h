#pragma once

#include <QVector>

// The sound of notes while they are edited: the playback library registers a preview that plays keys on its
// music device at start-up; until then (and in tests that register none) the preview is silent. The form is
// that of every library's upward services (see CMAppServices).
class ScNotePreview
{
public:
    // The most keys one call sounds.
    static constexpr int kMaxKeys = 16;

    virtual ~ScNotePreview();

    static ScNotePreview* Get();
    // Not owned; null returns to the silent preview.
    static void Register(ScNotePreview* preview);
    static void Reset();

    // Whether a player with a music device stands behind the preview.
    virtual bool HasPlayer() const { return false; }
    // Sounds count keys (at most kMaxKeys) with their velocities on a channel for a duration in milliseconds,
    // after the setup messages (or a change to the program).
    virtual void PlayNotes(short program, const unsigned char* keys, const unsigned char* velocities,
                           int count, int durationMs, unsigned char channel, const QVector<void*>* setup)
    {
    }
};
