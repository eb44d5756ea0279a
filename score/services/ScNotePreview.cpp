#include "score/services/ScNotePreview.h"

#include <QString>

namespace {
ScNotePreview gSilentNotePreview;
ScNotePreview* gpNotePreview = nullptr;
} // namespace

ScNotePreview::~ScNotePreview() = default;

ScNotePreview* ScNotePreview::Get()
{
    return gpNotePreview ? gpNotePreview : &gSilentNotePreview;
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
