#include "score/services/ScNotePreview.h"

namespace {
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
