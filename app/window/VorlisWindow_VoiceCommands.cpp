// Voices and shared notes, enharmonic respelling, beams and tremolos, one voice shown, notes split from their
// chord, the eraser and printing. The selection commands run in the editor frame, one step each.
#include "app/window/EditCommandHelpers.h"

#include "dialogs/print/CScPrint.h"
#include "foundation/containers/CMPtrArray.h"
#include "foundation/util/SettingsValue.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPartList.h"
#include "score/selection/CPtrConvertor.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QCoreApplication>
#include <QSet>
#include <QSettings>

using namespace editcommands;

namespace {

// Respelling: the head under the in-place editor alone, else the selection.
void Respell(unsigned char mode, int nameEntry)
{
    CFrameView* frame = Frame();
    CScScore* score = WorkingScore();
    if (!frame || !score)
        return;
    CScEdit* edit = score->GetEdit();
    // The editor's target counts only if it is a note head; any other target, or a head without a
    // stem, leaves chord null and the command goes to the frame's selection instead.
    auto* head =
        edit && edit->IsNoteEditTarget() ? qobject_cast<CScNoteHead*>(edit->GetEditTarget()) : nullptr;
    CScStem* chord = head ? head->GetSuperStem() : nullptr;
    if (!chord) {
        // Mode 0 is the enharmonic change, 1 sharp to flat, and any other value flat to sharp.
        // This path returns before a step is opened here, because the frame's commands handle
        // their own.
        if (mode == 0)
            frame->OnCmd_ToEnharmonic();
        else if (mode == 1)
            frame->OnCmd_SharpToFlat();
        else
            frame->OnCmd_FlatToSharp();
        return;
    }
    CMString name = ActionName(nameEntry);
    // If no step can be opened, nothing has been touched yet, so returning leaves the score as it
    // was and EndProcess() must not be called.
    if (!CScActionProcess::StartProcess(MakeActionCode("CEnh"), score, &name, true))
        return;
    // Invalidated before the change for the area the chord covers now, and again after the layout
    // calls for the area it covers then.
    chord->Invalidate();
    head->Respell(mode);
    // A respelled head can move to another staff position, so the chord is laid out again before
    // its new area is invalidated.
    chord->UpdateStemLayout();
    chord->ArrangeNoteHeads(true);
    chord->ArrangeVarieties();
    chord->Invalidate();
    // Tied heads follow the new spelling while the step is still open, so that one undo covers
    // them too.
    head->UpdateTiedHeads();
    CScActionProcess::EndProcess(true, head, &mode, true);
    RefreshViews();
}

} // namespace

// The voice, beam, respelling and chord commands leave marking the project changed to the undo step they
// record: with nothing selected, or nothing to move, regroup or respell, the project stays as saved.
void VorlisWindow::OnCmd_MoveToVoice(int inCommandID)
{
    CFrameView* frame = Frame();
    if (!frame || !WorkingScore())
        return;
    // "_MV1" to "_MV8"; another id moves nothing.
    frame->OnCmd_MoveVoice(inCommandID);
}

void VorlisWindow::OnCmd_VoicePane(int nVoice)
{
    // Marks the project changed and updates the voice action even without a frame;
    // setVisibleOnlyOneVoice() passes the same number to the frame and does neither.
    setChanged();
    if (CFrameView* frame = Frame())
        frame->OnCmd_VoicePane(nVoice);
    CheckVoicePaneAction(nVoice);
}

void VorlisWindow::OnCmd_BeamSub(int inCommandID)
{
    if (CFrameView* frame = Frame())
        frame->OnCmd_BeamSub(inCommandID);
}

void VorlisWindow::OnCmd_BeamTremolo(int inCommandID)
{
    if (CFrameView* frame = Frame())
        frame->OnCmd_BeamTremolo(inCommandID);
}

void VorlisWindow::OnCmd_BeamDiv()
{
    if (CFrameView* frame = Frame())
        frame->OnCmd_BeamDiv();
}

void VorlisWindow::OnCmd_BeamBeat()
{
    if (CFrameView* frame = Frame())
        frame->OnCmd_BeamBeat();
}

// Unlike the other beam commands, which hand over to the frame, this one opens and closes its undo
// step itself around BeamSelection().
void VorlisWindow::OnCmd_BeamGroup()
{
    CScScore* score = WorkingScore();
    if (!score || !score->GetSelect())
        return;
    CMString name = ActionName(75);
    if (!CScActionProcess::StartProcess(MakeActionCode("MBea"), score, &name, true))
        return;
    score->BeamSelection();
    CScActionProcess::EndProcess(true, score, nullptr, true);
    RefreshViews();
}

// The three respelling commands differ only in the mode and the undo name: 0 with 68, 1 with 70, 2
// with 71. The mode has to agree with the branches in Respell().
void VorlisWindow::OnCmd_ToEnharmonic()
{
    Respell(0, 68);
}
void VorlisWindow::OnCmd_SharpToFlat()
{
    Respell(1, 70);
}
void VorlisWindow::OnCmd_FlatToSharp()
{
    Respell(2, 71);
}

void VorlisWindow::OnCmd_SplitFromChord()
{
    if (CFrameView* frame = Frame())
        frame->OnCmd_SplitFromChord();
}

void VorlisWindow::OnCmd_EnableSharedNotes(bool bChecked)
{
    CScScore* score = WorkingScore();
    if (!score)
        return;
    // The mode is stored before the voices are updated and, when sharing is switched off, cleaned
    // up. When it is switched on, CleanUpVoices() is not called at all.
    score->SetSharedNoteMode(bChecked);
    score->UpdateVoiceInfo();
    // Without shared notes a voice that holds more than its bar keeps no rests hidden for the voices it stood
    // for; their deletion is a change of the project.
    if (!bChecked && score->CleanUpVoices())
        setChanged();
    // The choice is also kept in the application's settings, apart from the score. Without a
    // working score the method has already returned and the stored value stays.
    QSettings settings(gSettingsOrganization, gSettingsApplication);
    settings.setValue(QStringLiteral("EnableSharedNotes"), bChecked);
    if (CFrameView* frame = Frame())
        frame->update();
    score->Invalidate();
    RefreshViews();
}

void VorlisWindow::OnCmd_SharedForVoice()
{
    CScScore* score = WorkingScore();
    CScSelect* select = score ? score->GetSelect() : nullptr;
    if (!select || !score->IsSharedNoteMode() || !select->IsAnySelected())
        return;
    // Shared for the voices the selected notes stand for; none: the sharing is taken away.
    unsigned char flag = 0;
    CMPtrArray objects;
    select->CollectSelectedObjects(&objects, 0);
    // The loop stops at the first note with a non-empty voice map. With three notes whose maps are
    // empty, {2} and empty, the second sets flag to 1 and the third is not looked at. For a head,
    // the map of its stem is read.
    for (int i = 0; i < objects.GetSize() && flag == 0; ++i) {
        auto* object = static_cast<CScObject*>(objects.GetAt(i));
        auto* note = qobject_cast<CScBaseNote*>(object);
        if (auto* head = qobject_cast<CScNoteHead*>(object))
            note = head->GetSuperStem();
        if (note && !note->GetVoiceMap().isEmpty())
            flag = 1;
    }
    CMString name = ActionName(74);
    if (!CScActionProcess::StartProcess(MakeActionCode("CSVo"), score, &name, true))
        return;
    // The attribute is applied through the selection, so the selection may be cleared only
    // afterwards.
    select->SetAttribute(MakeActionCode("CSVo"), 0, &flag);
    select->ClearSelection(false);
    CScActionProcess::EndProcess(true, score, &flag, true);
    setChanged();
    RefreshViews();
}

void VorlisWindow::OnCmd_AssignVoiceToSharedNote()
{
    CScScore* score = WorkingScore();
    CScSelect* select = score ? score->GetSelect() : nullptr;
    if (!select || !score->IsSharedNoteMode() || !select->IsAnySelected())
        return;
    unsigned char voice = CurrentVoice(score);
    CMPtrArray objects;
    select->CollectSelectedObjects(&objects, voice);
    // Checked before the step is opened, so an empty collection leaves no undo entry.
    if (objects.GetSize() == 0)
        return;
    CMString name = ActionName(74);
    if (!CScActionProcess::StartProcess(MakeActionCode("AVSN"), score, &name, true))
        return;
    QVector<CScBar*> bars;
    for (int i = 0; i < objects.GetSize(); ++i) {
        auto* object = static_cast<CScObject*>(objects.GetAt(i));
        auto* note = qobject_cast<CScBaseNote*>(object);
        if (auto* head = qobject_cast<CScNoteHead*>(object))
            note = head->GetSuperStem();
        CScBar* bar = note ? note->GetSuperBar() : nullptr;
        if (!bar)
            continue;
        // A note is copied only if it belongs to another voice and the current voice has nothing
        // at that time in the bar. With voice 2 current and voice 1 notes selected at times 0 and
        // 480, a voice 2 note already at 480 means only the one at 0 is copied.
        if (note->GetVoice() != voice && !bar->FindNoteAt(note->GetTimePosition(), voice)) {
            CPtrConvertor map;
            if (auto* copy = qobject_cast<CScBaseNote*>(note->Clone(bar, &map))) {
                // The copy gets its voice before it joins the bar; a chord's stem is laid out once
                // it is in there.
                copy->SetVoice(voice);
                bar->AddSubObject(copy);
                if (auto* chord = qobject_cast<CScStem*>(copy))
                    chord->UpdateStemLayout();
                if (!bars.contains(bar))
                    bars.append(bar);
            }
            // The current voice now has a note of its own here, so the original no longer stands
            // in for other voices.
            note->SetVoiceMap({});
        }
        bar->Invalidate();
    }
    // Layout waits until all copies are in place and runs once per changed bar, however many notes
    // were copied into it.
    for (CScBar* bar : bars) {
        bar->UpdateLayout(0, true);
        bar->UpdateAccidentalVisibility();
    }
    select->ClearSelection(false);
    CScActionProcess::EndProcess(true, score, &voice, true);
    setChanged();
    RefreshViews();
}

void VorlisWindow::OnCmd_Eraser()
{
    CFrameView* frame = Frame();
    CScoreView* view = frame ? frame->GetScoreView() : nullptr;
    if (!view)
        return;
    setChanged();
    // An open in-place edit is ended before the mouse state and the view status change under it.
    if (CScScore* score = WorkingScore(); score && score->GetEdit())
        score->GetEdit()->EndEdit(true);
    if (m_ui.actionDrag)
        m_ui.actionDrag->setChecked(false);
    view->SetMouseState(CScoreView::kMouseIdle);
    // The view's own eraser command also ends a note input and shows the score without its caret.
    if (m_ui.actionEraser && m_ui.actionEraser->isChecked())
        view->on_OnCmd_Eraser_triggered();
    else
        view->SetViewStatus(CScoreView::kStatusEdit);
}

void VorlisWindow::OnCmd_Print()
{
    CFrameView* frame = Frame();
    CScScore* score = WorkingScore();
    if (!frame || !frame->GetScoreView() || !score)
        return;
    // The print object lives on the stack, so it exists only for the length of the Print() call.
    CScPrint print(QPrinter::ScreenResolution);
    print.SetTexts(QStringLiteral("Cantivo"),
                   QCoreApplication::translate("VorlisWindow", "Converting is in progress."));
    print.Print(score, true);
}

void VorlisWindow::OnCmd_PrintFolding()
{
    CFrameView* frame = Frame();
    CScScore* score = WorkingScore();
    // Printing needs an open score view as well as a score; without either the command does
    // nothing.
    if (!frame || !frame->GetScoreView() || !score)
        return;
    CScPrint print(QPrinter::ScreenResolution);
    print.Print(score, true);
}
