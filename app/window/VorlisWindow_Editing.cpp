// The window's editing commands that are no palette tools: undo and redo, the clipboard, the selection
// commands of the Edit menu, hiding, showing and colouring notes, the stem direction, the chord view and the
// volta, coda and metronome-mark tools. Most hand over to the editor frame; the window wraps the selection
// commands in their edit steps and marks the project changed after the edits it runs.

#include "app/window/VorlisWindow.h"
#include "dialogs/mixer/CDlgMixer.h"
#include "dialogs/symbols/CDlgRehearsalMark.h"

#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/containers/CMPtrArray.h"
#include "foundation/core/CMColorRef.h"
#include "foundation/strings/CMStringList.h"
#include "score/barsymbols/CScCodaMsg.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/connectors/CScBeam.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/structure/CScBar.h"
#include "settings/prefs/CDlgPreference_General.h"

#include <QColorDialog>
#include <QLineEdit>
#include <QSet>

#include <algorithm>

namespace {

// String table of the edit-step names.
constexpr int kActionNames = 4;

CScScore* WorkingScore()
{
    CScoreView* pView = CScoreView::GetWorkingScoreView();
    return pView ? pView->GetScore() : nullptr;
}

// The voice the score's commands act on.
unsigned char CurrentVoice(CScScore* pScore)
{
    CScScoreHeadVoice* pVoice = pScore->GetHeadVoice();
    return pVoice ? pVoice->GetCurrentVoice() : 0;
}

// A text kind with its object kind; -1 takes every text kind.
struct KindToSelect
{
    int nKind;
    int nTextKind;
};

// Fresh selection of the objects of the kinds, as one edit step of its own.
void SelectKinds(CScScore* pScore, std::initializer_list<KindToSelect> kinds)
{
    if (!pScore)
        return;
    if (CScSelect* pSelect = pScore->GetSelect())
        pSelect->ClearSelection(true);
    CMString name = LoadTableString(kActionNames, 0);
    if (!CScActionProcess::StartProcess(MakeActionCode("OSel"), pScore, &name, false))
        return;
    for (const KindToSelect& k : kinds)
        pScore->SelectObjectsOfKind(k.nKind, k.nTextKind);
    CScActionProcess::EndProcess(false, nullptr, nullptr, false);
}

// Show (true) or hide the selected objects in one step, as the view's display command does; hidden objects
// that are not shown leave the selection on their own.
// The side the stem rule gives the chord's heads, whatever side its stem shows now: a single head on or below
// the middle line gets its stem up (1), one above it down (2); of several heads, the one farther from the
// middle line decides.
unsigned char AutomaticStemDirection(CScStem* pChord)
{
    CScNoteHead* pFirst = pChord->GetFirstNoteHead();
    if (!pFirst)
        return 1;
    const int nMiddle = -2 * pChord->GetStaffSize();
    const int nTop = pFirst->GetHeadPosY();
    if (pChord->GetNoteHeadCount() == 1)
        return nTop > nMiddle ? 1 : 2;
    const int nBottom = pChord->GetLastNoteHead()->GetHeadPosY();
    return (nMiddle - nTop) < (nBottom - nMiddle) ? 1 : 2;
}

// The side a beam takes by the automatic rule: the head farthest from the middle line among all its chords
// decides (down when the highest lies at least as far above as the lowest below).
unsigned char AutomaticBeamDirection(CScBeam* pBeam)
{
    int nUp = 0;
    int nDown = 0;
    for (CScBaseNote* pNote = pBeam->GetFirstNoteInBeam(); pNote; pNote = pBeam->GetNextNoteInBeam(pNote)) {
        auto* pChord = qobject_cast<CScStem*>(pNote);
        if (!pChord || !pChord->GetFirstNoteHead())
            continue;
        const int nMiddle = -2 * pChord->GetStaffSize();
        nUp = std::max(nUp, nMiddle - pChord->GetFirstNoteHead()->GetHeadPosY());
        nDown = std::max(nDown, pChord->GetLastNoteHead()->GetHeadPosY() - nMiddle);
    }
    return nUp >= nDown ? 2 : 1;
}

} // namespace

namespace {

int PartCountOf(CScScore* pScore)
{
    CScPartList* pParts = pScore ? pScore->GetPartList() : nullptr;
    return pParts ? pParts->GetPartCount() : -1;
}

} // namespace

// A part that an undo or redo added or took away leaves the mixer's strips and the instrument box behind.
void VorlisWindow::FollowPartCount(int nPartsBefore)
{
    CFrameView* pFrame = GetFrameView();
    if (!pFrame || PartCountOf(pFrame->GetCurrentScore()) == nPartsBefore)
        return;
    if (m_pMixer)
        m_pMixer->FillTracks();
    UpdateInstrumentBox();
}

// The step's records put tempo marks and ramps back without announcing the first tempo, so the tool bar's
// field and the playback panel would keep the tempo of the step taken back.
void VorlisWindow::FollowFirstTempo()
{
    CFrameView* pFrame = GetFrameView();
    CScScore* pScore = pFrame ? pFrame->GetCurrentScore() : nullptr;
    if (!pScore || IsRecognitionRunning())
        return;
    const int nTempo = GetScoreTempo();
    if (m_pTempoField->text() != QString::number(nTempo))
        emit pScore->firstTempoBarChanged(nTempo);
}

// The rehearsal mark's window stays open beside the score and shows the values it last wrote: after a step
// taken back or again it would show, and on its next change write back, what the mark no longer has.
void VorlisWindow::FollowOpenMarkDialogs()
{
    for (CDlgRehearsalMark* pDialog : findChildren<CDlgRehearsalMark*>())
        pDialog->ShowMarkValues();
}

void VorlisWindow::on_actionUndo_triggered()
{
    CFrameView* pFrame = GetFrameView();
    if (!pFrame)
        return;
    const int nParts = PartCountOf(pFrame->GetCurrentScore());
    pFrame->Undo();
    setChanged();
    FollowPartCount(nParts);
    FollowFirstTempo();
    FollowOpenMarkDialogs();
}

void VorlisWindow::on_actionRedo_triggered()
{
    CFrameView* pFrame = GetFrameView();
    if (!pFrame)
        return;
    const int nParts = PartCountOf(pFrame->GetCurrentScore());
    pFrame->Redo();
    setChanged();
    FollowPartCount(nParts);
    FollowFirstTempo();
    FollowOpenMarkDialogs();
}

void VorlisWindow::cmd_actionCopy()
{
    if (CFrameView* pFrame = GetFrameView())
        pFrame->Copy();
}

void VorlisWindow::cmd_actionCut()
{
    CFrameView* pFrame = GetFrameView();
    if (!pFrame || !pFrame->GetCurrentScore())
        return;
    pFrame->Cut();
    // The cut objects are gone from the score: closing without a question would lose them.
    setChanged();
}

void VorlisWindow::cmd_actionPaste()
{
    CFrameView* pFrame = GetFrameView();
    if (!pFrame || !pFrame->GetCurrentScore())
        return;
    pFrame->Paste();
    setChanged();
}

void VorlisWindow::cmd_Select_All()
{
    if (CFrameView* pFrame = GetFrameView())
        pFrame->SelectAll();
}

void VorlisWindow::cmd_actionSelectAllTexts()
{
    const int kText = ScKind::kText;
    // Text kind 9 is not asked for: no page text has it, and the bar search of kinds 1 and 2 takes the texts
    // of the bars whatever their kind.
    SelectKinds(WorkingScore(), {{ScKind::kLyric, -1},
                                 {ScKind::kExpression, -1},
                                 {ScKind::kChordSymbol, -1},
                                 {kText, 0},
                                 {kText, 1},
                                 {kText, 2},
                                 {kText, 3},
                                 {kText, 4},
                                 {kText, 5},
                                 {kText, 6},
                                 {kText, 7},
                                 {kText, 8},
                                 {kText, 10}});
}

void VorlisWindow::cmd_actionSelectCommonTexts()
{
    SelectKinds(WorkingScore(), {{ScKind::kText, 0}});
}

void VorlisWindow::cmd_actionSelectLyricTexts()
{
    SelectKinds(WorkingScore(), {{ScKind::kLyric, -1}});
}

void VorlisWindow::cmd_actionSelectExpressionTexts()
{
    SelectKinds(WorkingScore(), {{ScKind::kExpression, -1}});
}

void VorlisWindow::cmd_actionSelectChords()
{
    SelectKinds(WorkingScore(), {{ScKind::kChordSymbol, -1}});
}

void VorlisWindow::cmd_SelectNotes()
{
    if (CFrameView* pFrame = GetFrameView())
        pFrame->OnCmd_SelectNotes();
}

void VorlisWindow::cmd_SelectRests()
{
    if (CFrameView* pFrame = GetFrameView())
        pFrame->OnCmd_SelectRests();
}

void VorlisWindow::cmd_SelectHiddenElements()
{
    CFrameView* pFrame = GetFrameView();
    CScScore* pScore = pFrame ? pFrame->GetCurrentScore() : nullptr;
    CScSelect* pSelect = pScore ? pScore->GetSelect() : nullptr;
    if (!pSelect)
        return;
    QList<CScObject*> hidden;
    pScore->CollectHiddenNotes(&hidden);
    if (!hidden.isEmpty()) {
        m_ui.actionShow_Hidden_Elements->setChecked(true);
        CDlgPreference_General::SetState_HidenObjectVisible(m_ui.actionShow_Hidden_Elements->isChecked());
        for (CScObject* pObject : hidden)
            pSelect->AddSelectObject(pObject, false);
        pSelect->NormalizeSelection();
    }
    pFrame->update();
    pScore->Invalidate();
}

void VorlisWindow::cmd_hideNote()
{
    // The view's display command: 57201 hides, the others show.
    if (CScoreView* pView = CScoreView::GetWorkingScoreView())
        pView->OnCmd_Display(57201);
}

void VorlisWindow::cmd_deleteNoteAccidental()
{
    // Kind 0 takes the accidental off the selected heads (or the note being placed), as one edit step.
    ApplyAccidental(0);
}

void VorlisWindow::cmd_showNote()
{
    if (CScoreView* pView = CScoreView::GetWorkingScoreView())
        pView->OnCmd_Display(57200);
}

void VorlisWindow::cmd_color()
{
    CScoreView* pView = CScoreView::GetWorkingScoreView();
    CScScore* pScore = pView ? pView->GetScore() : nullptr;
    CFrameView* pFrame = GetFrameView();
    CScScore* pCurrent = pFrame ? pFrame->GetCurrentScore() : nullptr;
    CScSelect* pSelect = pCurrent ? pCurrent->GetSelect() : nullptr;
    if (!pScore || !pSelect || !pSelect->IsAnySelected())
        return;
    const QColor chosen = QColorDialog::getColor(Qt::white, nullptr, QString());
    // A cancelled dialog answers an invalid colour: nothing is to change, and no step is recorded.
    if (!chosen.isValid())
        return;
    CMString name = LoadTableString(kActionNames, 240);
    if (!CScActionProcess::StartProcess(MakeActionCode("SetC"), pScore, &name, true))
        return;
    CMColorRef colour(chosen);
    pSelect->SetAttribute(MakeActionCode("SetC"), CurrentVoice(pScore), &colour);
    pSelect->InvalidateItems();
    CScActionProcess::EndProcess(true, pScore, &colour, true);
    pView->RefreshScoreViews(false);
}

void VorlisWindow::OnCmd_Stemdirection()
{
    CFrameView* pFrame = GetFrameView();
    CScScore* pScore = pFrame ? pFrame->GetCurrentScore() : nullptr;
    CScSelect* pSelect = pScore ? pScore->GetSelect() : nullptr;
    if (!pSelect || !pSelect->IsAnySelected())
        return;
    CMPtrArray chords;
    pSelect->CollectSelectedObjectsOfKind(&chords, ScKind::kStem, CurrentVoice(pScore));
    CMString name = LoadTableString(kActionNames, 80);
    if (!CScActionProcess::StartProcess(MakeActionCode("SteD"), pScore, &name, false))
        return;
    // Against the automatic rule, whatever the stem shows now: a second run leaves the stems as the first.
    // (The chord's own side query reads the stem as it stands, which would flip them back.)
    // A beamed chord turns with its whole beam, once per beam: turned alone its stem would leave the beam.
    QSet<CScBeam*> turnedBeams;
    for (int i = 0; i < chords.GetSize(); ++i) {
        auto* pChord = qobject_cast<CScStem*>(static_cast<CScObject*>(chords.GetAt(i)));
        if (!pChord)
            continue;
        if (CScBeam* pBeam = pChord->GetBeam()) {
            if (!turnedBeams.contains(pBeam)) {
                turnedBeams.insert(pBeam);
                pChord->SetStemDirectionByUser(AutomaticBeamDirection(pBeam) == 1 ? 2 : 1);
            }
            continue;
        }
        pChord->UpdateStemDirection(AutomaticStemDirection(pChord) == 1 ? 2 : 1, false);
    }
    CScActionProcess::EndProcess(false, nullptr, nullptr, false);
    pScore->Invalidate();
    pFrame->update();
    setChanged();
}

void VorlisWindow::cmd_chordShowAction(int nId)
{
    if (CScoreView* pView = CScoreView::GetWorkingScoreView())
        pView->OnCmd_ChangeChordView(nId);
}

void VorlisWindow::cmd_SetEndingMsgSign()
{
    // The button is a switch and shows whether the tool is on: pressed while the tool places voltas it puts
    // both out, as the coda tool does; otherwise the next click on a bar still placed a volta behind an unlit
    // button.
    QAction* pButton = m_ui.actionSet_Ending_Msg;
    CFrameView* pFrame = GetFrameView();
    CScScore* pScore = pFrame ? pFrame->GetCurrentScore() : nullptr;
    CScEdit* pEdit = pScore ? pScore->GetEdit() : nullptr;
    const bool bArmed =
        m_pSymbolAction == pButton && pEdit && qobject_cast<CScEndingMsg*>(pEdit->GetEditObject());
    SetCheckedSymbolAction(pButton);
    if (!pScore || !pScore->GetCurrentBar(false) || !pEdit)
        return;
    if (bArmed) {
        pEdit->EndEdit(true);
        SetCheckedSymbolAction(nullptr);
    } else {
        pEdit->BeginCreateObject(&CScEndingMsg::staticMetaObject);
        pButton->setChecked(true);
    }
    setChanged();
}

void VorlisWindow::cmd_SetCodaMsgSign()
{
    // A second trigger of the tool switches it off.
    const bool bWasChecked = m_pSymbolAction == m_ui.actionSet_Coda_Msg;
    SetCheckedSymbolAction(m_ui.actionSet_Coda_Msg);
    CFrameView* pFrame = GetFrameView();
    CScScore* pScore = pFrame ? pFrame->GetCurrentScore() : nullptr;
    if (!pScore || !pScore->GetCurrentBar(false) || !pScore->GetEdit())
        return;
    pScore->GetEdit()->BeginCreateObject(&CScCodaMsg::staticMetaObject);
    if (bWasChecked) {
        pScore->GetEdit()->EndEdit(true);
        SetCheckedSymbolAction(nullptr);
    }
    setChanged();
}

void VorlisWindow::cmd_AddTempoMsg()
{
    CFrameView* pFrame = GetFrameView();
    CScScore* pScore = pFrame ? pFrame->GetCurrentScore() : nullptr;
    if (!pScore || !pScore->GetCurrentBar(false) || !pScore->GetEdit())
        return;
    pScore->GetEdit()->BeginCreateObject(&CScTempoMsg::staticMetaObject);
    setChanged();
}
