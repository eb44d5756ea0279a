#pragma once

#include <QString>
#include <QVector>

// The sound of notes while they are entered or changed: a short chord sounded once on the music device. The
// player belongs to the playback library, a higher layer, which registers its device here once it runs; until
// then (and in tests that register none) editing is silent. The form is that of every library's upward
// services (see CMAppServices).
class ScNotePreview
{
public:
    // A device sounds at most this many keys at once.
    static constexpr int kMaxKeys = 16;

    virtual ~ScNotePreview();

    static ScNotePreview* Get();
    // Not owned; null unregisters.
    static void Register(ScNotePreview* preview);
    // Unregisters p only when it is the one registered, so that a later registration stays in force; true when it
    // was.
    static bool Unregister(const ScNotePreview* p);
    static void Reset();

    // Whether a player with a music device stands behind the preview.
    virtual bool HasPlayer() const = 0;
    // Lets the player look at its synthesizer mode again before a preview sounds.
    virtual void CheckSynthMode() = 0;
    // Sounds count keys with their velocities on the program and channel for a duration in milliseconds,
    // after the channel messages when given (their owner is the caller), else after a program change.
    // Callers that may hold more keys go through Play, which bounds the count.
    virtual void PlayNotes(short program, const unsigned char* keys, const unsigned char* velocities, int count,
                           int durationMs, unsigned char channel, QVector<void*>* channelMessages) = 0;
    // The sound identifier text of a program number ("" when unknown or out of range).
    virtual QString GetSoundID(int program) const = 0;
    // Called before a preview sounds, so that a running playback can make way.
    virtual void PlaybackNotify() = 0;

    // Hands at most kMaxKeys keys to the registered preview; nothing for a count of 0 or less or without keys.
    static void Play(short program, const unsigned char* keys, const unsigned char* velocities, int count,
                     int durationMs, unsigned char channel, QVector<void*>* channelMessages);
};

// No player: editing is silent.
class HeadlessScNotePreview : public ScNotePreview
{
public:
    bool HasPlayer() const override { return false; }
    void CheckSynthMode() override {}
    void PlayNotes(short, const unsigned char*, const unsigned char*, int, int, unsigned char,
                   QVector<void*>*) override
    {
    }
    QString GetSoundID(int) const override { return QString(); }
    void PlaybackNotify() override {}
};
