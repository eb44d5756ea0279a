// The repeat key and the paste at a mouse point: both save entering the same material twice. Outside note
// input the repeat lines up copies of the selection one after the other; during note input it enters the
// chord before the caret once more. The paste at a point drops a copy of the selection where the user
// points and, for a single chord, moves it to the pitch under the pointer.
#include "score/root/CScScore.h"

#include "foundation/containers/CMPtrArray.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMFont.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/defaults/CScScoreDefNoteSpace.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/selection/CScClipboard.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/NoteInsertion.h"

#include <QPointer>
#include <QSet>

namespace {

// The paste at a point copies to the left of the pointer, so the copy's first note lands under it.
constexpr int kPointShiftX = 15;

// Every chord of the staff from the bar on; a paste writes only there, so what it made is what is new here
// afterwards (the staff paste hands back no list of what it created).
QSet<CScStem*> ChordsFrom(CScBar* bar)
{
    QSet<CScStem*> chords;
    for (; bar; bar = bar->GetNextBar()) {
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* chord = qobject_cast<CScStem*>(sub); chord && !chord->IsDeleted())
                chords.insert(chord);
        }
    }
    return chords;
}

constexpr int kEditActionNames = 4;
constexpr int kRepeatNoteName = 12;
constexpr int kActionRepeatNote = MakeActionCode("SRIN");
constexpr int kActionMovePasted = MakeActionCode("MvPC");
constexpr int kPasteName = 197;

// A chord made from the input cursor at x, with copies of the model chord's heads (their spellings kept)
// and marks, stemmed as the model is.
CScStem* InsertCopyOfChord(CScBar* bar, CScStem* cursor, int x, CScStem* model)
{
    auto* chord = qobject_cast<CScStem*>(bar->InsertNote(cursor, x, 1, 0, 0));
    if (!chord)
        return nullptr;
    QVector<CScNoteHead*> cursorHeads;
    for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead())
        cursorHeads.append(head);
    for (CScNoteHead* head = model->GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
        auto* copy = qobject_cast<CScNoteHead*>(CreateScObject(&CScNoteHead::staticMetaObject, chord));
        if (!copy)
            continue;
        copy->CopyData(head);
        copy->SetColor(chord->GetColor(), true);
        copy->UpdatePosY(false, false, false);
        chord->InsertNoteHead(copy);
    }
    // The cursor's own heads go only once the copies stand, so the chord never stands without a head.
    if (chord->GetNoteHeadCount() > cursorHeads.size()) {
        for (CScNoteHead* head : cursorHeads)
            head->Delete(true);
    }
    for (CScNoteMarkMsg* mark : model->GetNoteMarks()) {
        CScObject* copy = CreateScObject(mark->metaObject(), chord);
        if (!copy)
            continue;
        copy->CopyData(mark);
        chord->AddSubObject(copy);
    }
    chord->ArrangeNoteHeads(true);
    chord->ArrangeVarieties();
    bar->UpdateAccidentalVisibility();
    bar->UpdateLayout(chord->GetVoice(), false);
    if (model->IsIndependentStemDir())
        chord->SetStemDirectionByUser(model->GetAutoStemType());
    else
        chord->ApplyAutoDirection();
    chord->UpdateStemLayout();
    return chord;
}

} // namespace

CMPtrArray* CScScore::GetShouldElaborateMovedStem()
{
    if (!m_pElaborateMovedStems)
        m_pElaborateMovedStems = std::make_unique<CMPtrArray>();
    return m_pElaborateMovedStems.get();
}

void CScScore::RepeatInputNote(bool play)
{
    if (IsScanAppMode())
        return;
    AppendBarAtCaretEnd();
    if (!GetSettedCaretBar())
        return;
    if (!IsEditStatus()) {
        RepeatPaste();
        return;
    }
    ResetPastedState();
    auto* cursor = qobject_cast<CScStem*>(m_pEdit->GetEditObject());
    CScBar* bar = GetSettedCaretBar();
    if (!cursor)
        return;
    const unsigned char currentVoice = GetHeadVoice() ? GetHeadVoice()->GetCurrentVoice() : 0;
    const unsigned char voice = currentVoice == 0 ? 1 : currentVoice;
    const int caretX = PrepareCaretX();
    const unsigned char savedVoice = cursor->GetVoice();
    const int savedTime = cursor->GetStoredTimePosition();
    // The neighbours are those of the voice the chord goes into, whatever voice the cursor last lent.
    cursor->SetVoice(voice);
    CScObject* previous = nullptr;
    CScObject* next = nullptr;
    bar->FindNeighbourNotes(cursor, caretX, &previous, &next);
    cursor->SetVoice(savedVoice);
    CScObject* repeated = previous;
    if (!repeated) {
        if (CScBar* before = bar->GetPrevBar())
            repeated = before->GetLastNoteOfVoice(voice, false);
    }
    auto* model = qobject_cast<CScStem*>(repeated);
    if (!model)
        return;
    QPointer<CScObject> savedParent = cursor->GetSuperObject();
    const int savedX = cursor->GetBasePosX();
    const int savedY = cursor->GetBasePosY();
    cursor->SetSuperObject(bar);
    cursor->SetBasePosX(caretX);
    cursor->SetBasePosY(0);

    CMString name = LoadTableString(kEditActionNames, kRepeatNoteName);
    const int since = GetActionManager() ? GetActionManager()->GetPosition() : 0;
    const bool opened = CScActionProcess::StartProcess(kActionRepeatNote, this, &name, true);
    // The chord goes right behind the note before (one slice offset on), else just before the note after.
    const short savedOffset = cursor->GetTimeSliceOffsetX();
    if (previous) {
        cursor->SetTimePosition(previous->GetTimePosition());
        cursor->SetTimeSliceOffsetX(static_cast<short>(previous->GetTimeSliceOffsetX() + 1));
    } else if (next) {
        cursor->SetTimePosition(next->GetTimePosition() - 1);
    }
    cursor->SetVoice(voice);
    CScStem* chord = InsertCopyOfChord(bar, cursor, caretX, model);
    CScNoteInsertionRecord record;
    if (chord) {
        record.nContinuation = static_cast<unsigned char>(bar->ContinueInputTieSlur(cursor, chord));
        SetEditTarget(chord->GetFirstNoteHead(), true);
        record.pPrevNote = previous;
        record.pNextNote = next;
        record.pTemplate = cursor;
        record.nAutoSpacing = GetNoteSpaceInfo()->IsAutoSpacing() ? 1 : 0;
        record.nNeighboursFound = previous || next ? 1 : 0;
        record.pNewNote = chord;
    }
    // Closed on every path once opened, also when nothing could be inserted.
    if (opened)
        CScActionProcess::EndProcess(true, bar, chord ? &record : nullptr, true);
    // The cursor goes back after the step, so what it lent the step is not part of the undo step.
    cursor->SetVoice(savedVoice);
    cursor->SetTimePosition(savedTime);
    cursor->SetTimeSliceOffsetX(savedOffset);
    cursor->SetSuperObject(savedParent.data());
    cursor->SetBasePosX(savedX);
    cursor->SetBasePosY(savedY);
    if (chord) {
        bar->SetCaretNote(chord);
        if (opened && GetActionManager())
            GetActionManager()->RetakeViewAfter(since);
        if (play)
            chord->PlayNotesWhenEditing();
    }
}

bool CScScore::PasteAtMousePoint(CMDC* dc, QPoint* point, int modifiers)
{
    if (!point)
        return false;
    QPoint shifted(point->x() - kPointShiftX, point->y());
    if (IsEditStatus()) {
        ResetPastedState();
        return false;
    }
    CScObject* editing = m_pEdit->GetEditObject();
    if (!(editing && editing->IsKindOf(ScKind::kOssiaSystem)))
        SetCaretAtPoint(&shifted);
    m_pEdit->CloseEditWidgets();
    CScSelect* select = GetSelect();
    if (select->IsAnySelected()) {
        if (select->IsObjectSelectMode()) {
            select->ReduceToChords();
            if (!select->IsAnySelected())
                return false;
        }
        m_bShouldElaborate = select->GetSingleSelectedChord() != nullptr;
    }
    CScClipboard* clipboard = GetClipboard();
    if (!m_bRepeatSeriesCopied && select->IsAnySelected()) {
        m_repeatPayload = clipboard->CopyToBytes();
        m_bRepeatSeriesCopied = true;
    }
    CScBar* caretBar = GetSettedCaretBar();
    CScStaff* staff = caretBar ? caretBar->GetStaff() : nullptr;
    const QSet<CScStem*> before =
        m_bShouldElaborate && staff ? ChordsFrom(staff->GetBarAt(0)) : QSet<CScStem*>();
    // With nothing selected and nothing copied the user's clipboard holds what is pasted.
    m_bPastedByMiddleButton = true;
    if (m_bRepeatSeriesCopied)
        clipboard->PasteBytes(m_repeatPayload, false);
    else
        clipboard->Paste(false);
    m_bPastedByMiddleButton = false;
    if (m_bShouldElaborate) {
        CMPtrArray* moved = GetShouldElaborateMovedStem();
        if (staff) {
            for (CScStem* chord : ChordsFrom(staff->GetBarAt(0))) {
                if (!before.contains(chord))
                    moved->Add(chord);
            }
        }
        MovePastedChordsToPoint(dc, &shifted, modifiers);
        moved->RemoveAll();
    }
    return true;
}

bool CScScore::MovePastedChordsToPoint(CMDC* dc, QPoint* point, int modifiers)
{
    CMPtrArray* chords = GetShouldElaborateMovedStem();
    if (chords->GetSize() == 0 || !point)
        return false;
    QPoint inPage;
    CScPage* page = GetPageAtPoint(point, &inPage);
    if (!page)
        return false;
    CMPoint onPage(inPage.x(), inPage.y());
    CMPoint local;
    CScBar* bar = page->FindBarAtPoint(&onPage, &local, false, false);
    if (!bar)
        return false;
    // Heads measure themselves with the music font while they are arranged.
    CMFont font;
    QFont oldFont;
    if (dc) {
        const int staffHeight =
            GetHeadSize() ? GetHeadSize()->GetStaffHeightPt() : CScScoreHeadSize::kDefaultStaffHeightPt;
        font.SetFontForDC(GetDrawingFontCode()->GetMusicFontName(), 4 * staffHeight, dc, 0);
        oldFont = *dc->SelectFont(&font);
    }
    const bool control = (modifiers & Qt::ControlModifier) != 0;
    // The move is an undo step of its own after the paste's: outside a transaction the new pitches would
    // be lost to the first undo and redo of the paste.
    CMString name = LoadTableString(kEditActionNames, kPasteName);
    const bool opened = CScActionProcess::StartProcess(kActionMovePasted, this, &name, true);
    for (int i = 0; i < chords->GetSize(); ++i) {
        auto* chord = qobject_cast<CScStem*>(static_cast<CScObject*>(chords->GetAt(i)));
        CScNoteHead* first = chord ? chord->GetFirstNoteHead() : nullptr;
        if (!first)
            continue;
        chord->SetFlag(CScBaseNote::kFlag10, chord->GetFlag(CScBaseNote::kFlag11) && control, true);
        // The nearest line or space to the pointer: a multiple of half the staff size, a tie going away
        // from the staff's bottom line.
        const short y = static_cast<short>(local.y());
        const int size = std::max(2, chord->GetStaffSize());
        const short step =
            static_cast<short>(y < 0 ? (y - size / 4) / (size / 2) : (y + size / 4) / (size / 2));
        const int target = step * size / 2;
        const int firstY = first->GetPosY();
        for (CScNoteHead* head = first; head; head = head->GetNextNoteHead()) {
            const int headY = target - (firstY - head->GetPosY());
            const short diat = CScNoteHead::CalcDiatAtPosY(bar, static_cast<short>(local.x()), headY);
            head->SetDiatWithTranspose(diat);
            head->SetViewVarietyKind(0);
            // The new step sounds as the key and the accidentals before it say (a drum staff's map names
            // the instrument); the old key would play the pitch the chord was copied from.
            head->UpdateMIDIKey();
            head->UpdatePosY(false, false, false);
        }
        chord->ApplyAutoDirection();
        chord->ArrangeVarieties();
        chord->ResetCachedRect();
        chord->Invalidate();
    }
    if (opened)
        CScActionProcess::EndProcess(false, nullptr, nullptr, false);
    if (dc)
        dc->SelectFont(&oldFont);
    return true;
}
