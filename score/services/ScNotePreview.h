#pragma once

#include <QVector>

// The sound a note makes while it is edited: the player of the playback library, a higher layer, registers
// its device here once it runs. Until then, and whenever nothing is registered, editing is silent. The form
// is that of every library's upward services (see CMAppServices).
class ScNotePreview
{
public:
    virtual ~ScNotePreview();

    static ScNotePreview* Get();
    static void Register(ScNotePreview* preview);
    static void Reset();

    // Sounds count keys at once with their velocities on the program and channel, after the channel
    // messages, and ends them after durationMs milliseconds. The neutral preview plays nothing.
    virtual void PlayNotes(short program, const unsigned char* keys, const unsigned char* velocities,
                           int count, int durationMs, unsigned char channel, QVector<void*>* channelMessages)
    {
    }
    // The sound identifier text of a program number ("" when unknown or out of range).
    virtual QString GetSoundID(int program) const;
    // Called before a preview sounds, so that a running playback can make way.
    virtual void PlaybackNotify() {}
};
