#include "score/services/ScNotePreview.h"

#include <algorithm>

namespace {
// Set once at start-up by the playback library (GUI thread); tests register and reset it.
ScNotePreview gNeutralNotePreview;
ScNotePreview* gpNotePreview = nullptr;
} // namespace

ScNotePreview::~ScNotePreview() = default;

ScNotePreview* ScNotePreview::Get()
{
    return gpNotePreview ? gpNotePreview : &gNeutralNotePreview;
}

void ScNotePreview::Register(ScNotePreview* preview)
{
    gpNotePreview = preview;
}

void ScNotePreview::Reset()
{
    gpNotePreview = nullptr;
}

void ScNotePreview::Play(short channel, const unsigned char* keys, const unsigned char* velocities, int count,
                         int durationMs, unsigned char program, QVector<void*>* setupEvents)
{
    if (!keys || !velocities || count <= 0)
        return;
    Get()->PlayNotes(channel, keys, velocities, std::min(count, kMaxKeys), durationMs, program, setupEvents);
}
