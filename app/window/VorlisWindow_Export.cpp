// The window's export commands: the score shown goes out as PDF, MusicXML, a Standard MIDI File or MP3, or
// by the chosen name's extension through the combined save.
// Every command goes through RunScoreExport, the one place that calls the writers.

#include "app/window/VorlisWindow.h"

#include "dialogs/print/ScorePdfExport.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "sound/player/CMidiPlayer.h"

#include <QFileDialog>
#include <QFileInfo>

void VorlisWindow::cmd_ExportAsPDF()
{
    RunScoreExport(kPdfExport);
}

void VorlisWindow::cmd_SaveXML()
{
    RunScoreExport(kMusicXmlExport);
}

void VorlisWindow::cmd_SaveMidi()
{
    RunScoreExport(kMidiExport);
}

void VorlisWindow::cmd_SaveFile()
{
    RunScoreExport(kCombinedExport);
}

bool VorlisWindow::RunScoreExport(ScoreExport kind)
{
    CFrameView* pFrame = GetFrameView();
    CScScore* pScore = pFrame && pFrame->GetScoreView() ? pFrame->GetCurrentScore() : nullptr;
    if (!pScore)
        return false;
    // The frame's writers ask their own questions and name their files after the project.
    QString name = m_strProjectPath;
    switch (kind) {
    case kMusicXmlExport:
        pFrame->ExportMusicXml(name);
        return true;
    case kMidiExport:
        pFrame->ExportMidi(name);
        return true;
    case kCombinedExport: {
        // The tool bar's save picks MusicXML, MIDI or the note list by the chosen name, starting from no
        // name.
        QString unnamed;
        pFrame->ExportFile(false, unnamed);
        return true;
    }
    case kMp3Export:
        pFrame->ExportMp3(name);
        // The export let go of the audio output the player's synthesizer plays through, whatever its
        // outcome.
        if (CMidiPlayer::GetMusicPlayer())
            CMidiPlayer::RecreateSoundFontSynth();
        return true;
    case kPdfExport:
        break;
    }
    QString path = QFileDialog::getSaveFileName(this, tr("Save"), QString(), QStringLiteral("(*.pdf)"));
    if (path.isEmpty())
        return false;
    // A name typed without a suffix gets ".pdf"; one with its own suffix (".PDF" too) is used as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    // The PDF export warns of its own failure ("File error during conversion!").
    return ScorePdfExport().Export(pScore, path);
}
