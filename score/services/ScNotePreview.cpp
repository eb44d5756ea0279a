#include "score/services/ScNotePreview.h"

#include <algorithm>

namespace {
// Set once at start-up by the playback library (GUI thread); tests register and reset it.
ScNotePreview gSilentPreview;
ScNotePreview* gpNotePreview = nullptr;
} // namespace

ScNotePreview::~ScNotePreview() = default;

ScNotePreview* ScNotePreview::Get()
{
    return gpNotePreview ? gpNotePreview : &gSilentPreview;
}

void ScNotePreview::Register(ScNotePreview* preview)
{
    gpNotePreview = preview;
}

void ScNotePreview::Reset()
{
    gpNotePreview = nullptr;
}

QString ScNotePreview::GetSoundID(int) const
{
    return QString();
}

void ScNotePreview::Play(short program, const unsigned char* keys, const unsigned char* velocities, int count,
                         int durationMs, unsigned char channel, QVector<void*>* channelMessages)
{
    if (!keys || !velocities || count <= 0)
        return;
    Get()->PlayNotes(program, keys, velocities, std::min(count, kMaxKeys), durationMs, channel, channelMessages);
}
