/*
 * Holds the registered note player and, in Play, checks and bounds a chord before passing it on.
 * PlayNotes called directly skips those checks.
 */
#include "score/services/ScNotePreview.h"

#include "foundation/services/UnregisteredService.h"

#include <algorithm>

namespace {
// Set once at start-up by the playback library (GUI thread); tests register and reset it.
ScNotePreview* gpNotePreview = nullptr;
} // namespace

ScNotePreview::~ScNotePreview() = default;

ScNotePreview* ScNotePreview::Get()
{
    if (gpNotePreview)
        return gpNotePreview;
    ReportUnregisteredService("ScNotePreview");
    static HeadlessScNotePreview fallback;
    return &fallback;
}

void ScNotePreview::Register(ScNotePreview* preview)
{
    gpNotePreview = preview;
}

bool ScNotePreview::Unregister(const ScNotePreview* p)
{
    if (gpNotePreview != p)
        return false;
    gpNotePreview = nullptr;
    return true;
}

void ScNotePreview::Reset()
{
    gpNotePreview = nullptr;
}

void ScNotePreview::Play(short program, const unsigned char* keys, const unsigned char* velocities, int count,
                         int durationMs, unsigned char channel, QVector<void*>* channelMessages)
{
    // Missing velocities silence the chord just as missing keys do.
    if (!keys || !velocities || count <= 0)
        return;
    // A count of 20 becomes 16, so the first 16 keys sound and the rest are dropped; a count of 3
    // passes unchanged. Without a player, Get's fallback swallows the call.
    Get()->PlayNotes(program, keys, velocities, std::min(count, kMaxKeys), durationMs, channel, channelMessages);
}
