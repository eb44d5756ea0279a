// The frame's note and chord commands: each decodes its identifier into a small value and has the selection
// of the current voice do the work inside one transaction, so that every command is one undo step.

#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/containers/CMPtrArray.h"
#include "foundation/strings/CMStringList.h"
#include "score/connectors/CScSlur.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/ActionCompletions.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScEditorHost.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <cstdlib>
#include <cstring>

namespace {

// The string table that names the undo steps of almost all the commands below; each nameEntry is
// an index into it. The octave moves take their names from table 7 instead.
constexpr int kActionNames = 4;

// Falls back to voice 0 when the score has no voice header, so callers can pass the result
// straight on. The score itself must not be null.
unsigned char CurrentVoice(CScScore* score)
{
    return score->GetHeadVoice() ? score->GetHeadVoice()->GetCurrentVoice() : 0;
}

// Does nothing for a frame without a score view, so a command may end with this call whether or
// not a view is open.
void RefreshFrameViews(CFrameView* frame)
{
    if (CScoreView* view = frame->GetScoreView()) {
        view->RefreshScoreViews(true);
        view->update();
    }
}

// The digit after a three-letter prefix ('_MV1' ... '_MV8'): the digit, or -1 for another identifier.
int DigitAfter(int commandId, const char (&prefix)[4], int first, int last)
{
    // The identifier packs four characters with the first in the top byte. For '_MV3' the bytes
    // from bit 24 down are '_', 'M' and 'V', and the low byte is '3'. The work is done on an
    // unsigned value so that the shifts bring in no sign bits.
    const auto value = static_cast<unsigned>(commandId);
    const char digit = static_cast<char>(value & 0xFF);
    if (static_cast<char>((value >> 24) & 0xFF) != prefix[0] || static_cast<char>((value >> 16) & 0xFF) != prefix[1] ||
        static_cast<char>((value >> 8) & 0xFF) != prefix[2])
        return -1;
    // Any low byte gives a number here, even a letter, so the range test is what rejects
    // non-digits: '3' gives 51 - 48 = 3, while '_MV9' with a last digit of 8 gives -1. Callers
    // pass a first digit of at least 1, so both a test for below 0 and one for above 0 tell a
    // match from a miss.
    const int n = digit - '0';
    return n >= first && n <= last ? n : -1;
}

// One selection-wide attribute in its own transaction. With complete the score completes the code in the
// related scores with the value.
void RunSelectionAttribute(CFrameView* frame, CScScore* score, int code, int nameEntry, unsigned char value,
                           bool complete)
{
    // The caller must have checked that the score has a selection; it is used below without a
    // test.
    CMString name = LoadTableString(kActionNames, nameEntry);
    // When no transaction starts, the command gives up before touching the selection and must not
    // call EndProcess. The layout commands differ: they carry on and only skip the closing call.
    if (!CScActionProcess::StartProcess(code, score, &name, true))
        return;
    // The attribute is handed over by address. The parameter lives until this function returns, so
    // the same address still holds for EndProcess below.
    score->GetSelect()->SetAttribute(code, CurrentVoice(score), &value);
    if (complete)
        CScActionProcess::EndProcess(true, score, &value, true);
    else
        CScActionProcess::EndProcess(false, nullptr, nullptr, false);
    RefreshFrameViews(frame);
}

// A selection-wide command that hands no data: the related scores complete it with the score.
void RunSelectionCommand(CFrameView* frame, CScScore* score, int code, int nameEntry, bool refresh)
{
    // Same preconditions as RunSelectionAttribute: a score with a selection. The null data tells
    // SetAttribute that the code alone describes the change.
    CMString name = LoadTableString(kActionNames, nameEntry);
    if (!CScActionProcess::StartProcess(code, score, &name, true))
        return;
    score->GetSelect()->SetAttribute(code, CurrentVoice(score), nullptr);
    CScActionProcess::EndProcess(true, score, nullptr, true);
    if (refresh)
        RefreshFrameViews(frame);
}

// A score operation on the selection as one step completed by the score.
template <typename Work> void RunScoreCommand(CFrameView* frame, CScScore* score, int code, int nameEntry, Work work)
{
    // The work runs once, synchronously, between the start and the end of the transaction, and not
    // at all when none starts. It therefore must not open a closing path of its own or rely on
    // being called.
    CMString name = LoadTableString(kActionNames, nameEntry);
    if (!CScActionProcess::StartProcess(code, score, &name, true))
        return;
    work();
    CScActionProcess::EndProcess(true, score, nullptr, true);
    RefreshFrameViews(frame);
}

} // namespace

// Keeps its own transaction instead of using RunSelectionAttribute, because the selection has to
// be cleared after the voice change but before the step is closed.
void CFrameView::OnCmd_MoveVoice(int commandId)
{
    CScScore* score = GetCurrentScore();
    // Any identifier outside '_MV1' to '_MV8' gives -1 and the command is dropped, unlike the beam
    // commands below, which fall back to a default.
    const int voice = DigitAfter(commandId, "_MV", 1, 8);
    if (!score || !score->GetSelect() || voice < 0)
        return;
    CMString name = LoadTableString(kActionNames, 74);
    if (!CScActionProcess::StartProcess(MakeActionCode("CVoi"), score, &name, true))
        return;
    auto value = static_cast<unsigned char>(voice);
    CScSelect* select = score->GetSelect();
    // CurrentVoice names the voice whose notes are taken, while value is the voice they go to:
    // '_MV3' sends 3.
    select->SetAttribute(MakeActionCode("CVoi"), CurrentVoice(score), &value);
    // The moved notes no longer belong to the voice being edited. Cleared inside the step, so that its undo
    // gives the notes back their voice and their selection.
    if (select->IsAnySelected())
        select->ClearSelection(false);
    CScActionProcess::EndProcess(true, score, &value, true);
    RefreshFrameViews(this);
}

void CFrameView::OnCmd_BeamSub(int commandId)
{
    CScScore* score = GetCurrentScore();
    if (!score || !score->GetSelect())
        return;
    const int n = DigitAfter(commandId, "_BS", 1, 3);
    // An identifier outside '_BS1' to '_BS3' counts as 1.
    RunSelectionAttribute(this, score, MakeActionCode("MSBm"), 77, static_cast<unsigned char>(n < 0 ? 1 : n), true);
}

void CFrameView::OnCmd_BeamTremolo(int commandId)
{
    CScScore* score = GetCurrentScore();
    if (!score || !score->GetSelect())
        return;
    const int n = DigitAfter(commandId, "_BT", 1, 4);
    // The digits count from 1 but the attribute from 0, so '_BT1' to '_BT4' send 0 to 3. An
    // identifier of another family also sends 0, the same as '_BT1'.
    RunSelectionAttribute(this, score, MakeActionCode("MTrm"), 79, static_cast<unsigned char>(n < 0 ? 0 : n - 1),
                          true);
}

void CFrameView::OnCmd_TremoloSetLong(int commandId)
{
    CScScore* score = GetCurrentScore();
    if (!score || !score->GetSelect())
        return;
    // Only the identifier 1291 selects value 0; every other one selects 1.
    RunSelectionAttribute(this, score, MakeActionCode("CTTy"), 102, commandId == 1291 ? 0 : 1, true);
}

// The three stem commands share one code and one step name and differ only in the value: 1 for up,
// 2 for down, 0 for automatic. They pass complete as false, so the transaction ends without a
// score or a value to complete with.
void CFrameView::OnCmd_StemUp()
{
    if (CScScore* score = GetCurrentScore(); score && score->GetSelect())
        RunSelectionAttribute(this, score, MakeActionCode("SteD"), 80, 1, false);
}

void CFrameView::OnCmd_StemDown()
{
    if (CScScore* score = GetCurrentScore(); score && score->GetSelect())
        RunSelectionAttribute(this, score, MakeActionCode("SteD"), 80, 2, false);
}

void CFrameView::OnCmd_StemAuto()
{
    if (CScScore* score = GetCurrentScore(); score && score->GetSelect())
        RunSelectionAttribute(this, score, MakeActionCode("SteD"), 80, 0, false);
}

// Slur direction uses the same 1 and 2 as the stems, but each direction has its own step name.
void CFrameView::OnCmd_SlurUp()
{
    if (CScScore* score = GetCurrentScore(); score && score->GetSelect())
        RunSelectionAttribute(this, score, MakeActionCode("SluD"), 72, 1, false);
}

void CFrameView::OnCmd_SlurDown()
{
    if (CScScore* score = GetCurrentScore(); score && score->GetSelect())
        RunSelectionAttribute(this, score, MakeActionCode("SluD"), 73, 2, false);
}

void CFrameView::OnCmd_Tie()
{
    CScScore* score = GetCurrentScore();
    if (!score)
        return;
    CMString name = LoadTableString(kActionNames, 40);
    if (!CScActionProcess::StartProcess(MakeActionCode("MDTi"), score, &name, true))
        return;
    // Takes the ties off a selection that holds one, else ties it (the step is renamed then).
    score->ToggleTies();
    CScActionProcess::EndProcess(true, score, nullptr, true);
    RefreshFrameViews(this);
}

void CFrameView::OnCmd_MoveOneOctave(int commandId)
{
    CScScore* score = GetCurrentScore();
    if (!score)
        return;
    // Only '_OCD' moves down, as 2; every other identifier moves up, as 1. The same value picks
    // the step name and is passed on to the move.
    const unsigned char direction = commandId == MakeActionCode("_OCD") ? 2 : 1;
    CScSelect* select = score->GetSelect();
    CScEdit* edit = score->GetEdit();
    // While a note is being entered the head it stands on moves, not the (empty) selection.
    auto* head =
        edit && edit->IsNoteEditTarget() ? qobject_cast<CScNoteHead*>(edit->GetEditTarget()) : nullptr;
    // Reached with a null head when there is no edit object, when no note is being entered, or
    // when the edit target is not a note head. The selection is then tried instead.
    if (head) {
        CMString name = LoadTableString(7, direction == 1 ? 269 : 270);
        if (CScActionProcess::StartProcess(MakeActionCode("CMOO"), score, &name, true)) {
            unsigned char value = direction;
            // A head may have no stem object; it is moved all the same, and only the chord's
            // rearrangement is skipped.
            CScStem* chord = head->GetSuperStem();
            if (chord)
                chord->Invalidate();
            // The chord is invalidated both before and after the move, as its extent changes with
            // its heads. The heads are arranged first and the rest of the chord after them,
            // because the move may have changed the order and spacing of the heads.
            head->MoveOctave(static_cast<char>(direction));
            if (chord) {
                chord->ArrangeNoteHeads(true);
                chord->ArrangeVarieties();
                chord->Invalidate();
            }
            // Completed with the head rather than the score, since this branch changed that one
            // head and not the selection.
            CScActionProcess::EndProcess(true, head, &value, true);
        }
    } else if (select && select->IsAnySelected()) {
        CMString name = LoadTableString(7, direction == 1 ? 269 : 270);
        if (CScActionProcess::StartProcess(MakeActionCode("CMOO"), score, &name, true)) {
            unsigned char value = direction;
            select->SetAttribute(MakeActionCode("CMOO"), CurrentVoice(score), &value);
            CScActionProcess::EndProcess(true, score, &value, true);
        }
    }
    // Runs on every path past the score check, even when nothing was moved.
    RefreshFrameViews(this);
}

void CFrameView::OnCmd_Tool_Explode()
{
    CScScore* score = GetCurrentScore();
    CScSelect* select = score ? score->GetSelect() : nullptr;
    if (!select)
        return;
    int first = -1;
    int last = -1;
    select->GetStaffRange(&first, &last);
    // Splitting one staff's chords over several staves is only offered for a selection on one staff.
    if (first != last)
        ScEditorHost::Get()->ShowWarning(LoadTableString(5, 32));
}

void CFrameView::OnCmd_SplitFromChord()
{
    if (CScScore* score = GetCurrentScore(); score && score->GetSelect())
        RunSelectionCommand(this, score, MakeActionCode("SCho"), 86, true);
}

// The three enharmonic commands share the code 'CEnh' and the value tells them apart: 0 here, 1
// for sharps to flats, 2 for flats to sharps. Each has its own step name.
void CFrameView::OnCmd_ToEnharmonic()
{
    if (CScScore* score = GetCurrentScore(); score && score->GetSelect())
        RunSelectionAttribute(this, score, MakeActionCode("CEnh"), 68, 0, true);
}

void CFrameView::OnCmd_SharpToFlat()
{
    if (CScScore* score = GetCurrentScore(); score && score->GetSelect())
        RunSelectionAttribute(this, score, MakeActionCode("CEnh"), 70, 1, true);
}

void CFrameView::OnCmd_FlatToSharp()
{
    if (CScScore* score = GetCurrentScore(); score && score->GetSelect())
        RunSelectionAttribute(this, score, MakeActionCode("CEnh"), 71, 2, true);
}

void CFrameView::OnCmd_BeamDiv()
{
    if (CScScore* score = GetCurrentScore(); score && score->GetSelect())
        RunSelectionCommand(this, score, MakeActionCode("MBBe"), 75, true);
}

void CFrameView::OnCmd_BeamBeat()
{
    if (CScScore* score = GetCurrentScore(); score && score->GetSelect())
        RunSelectionCommand(this, score, MakeActionCode("MBBB"), 76, true);
}

void CFrameView::OnCmd_Grace()
{
    if (CScScore* score = GetCurrentScore(); score && score->GetSelect())
        RunSelectionCommand(this, score, MakeActionCode("Mgrc"), 39, true);
}

// The one selection command here that passes refresh as false, so it does not redraw the frame's
// views itself.
void CFrameView::OnCmd_Swing()
{
    if (CScScore* score = GetCurrentScore(); score && score->GetSelect())
        RunSelectionCommand(this, score, MakeActionCode("RSwg"), 88, false);
}

// Uses 1 for up and 2 for down, as the stems do, and likewise ends without completing the change
// with the value.
void CFrameView::OnCmd_VoiceUp()
{
    if (CScScore* score = GetCurrentScore(); score && score->GetSelect())
        RunSelectionAttribute(this, score, MakeActionCode("VUDS"), 81, 1, false);
}

void CFrameView::OnCmd_VoiceDown()
{
    if (CScScore* score = GetCurrentScore(); score && score->GetSelect())
        RunSelectionAttribute(this, score, MakeActionCode("VUDS"), 82, 2, false);
}

namespace {

// The direction is 1 for the staff above and 2 for the staff below. Callers check the selection
// first, as it is used here without a test.
void IncludeAtStaff(CFrameView* frame, CScScore* score, unsigned char direction)
{
    CScSelect* select = score->GetSelect();
    CMString name = LoadTableString(kActionNames, direction == 1 ? 83 : 84);
    if (!CScActionProcess::StartProcess(MakeActionCode("IUDS"), score, &name, true))
        return;
    unsigned char value = direction;
    // The selection is still needed for this call, so it can be cleared only afterwards, yet
    // before EndProcess so that the clearing belongs to the same step. In object mode the selected
    // notes stay selected.
    select->SetAttribute(MakeActionCode("IUDS"), CurrentVoice(score), &value);
    // Notes that moved to another staff leave a range or page selection behind them.
    if (!select->IsObjectSelectMode())
        select->ClearSelection(false);
    CScActionProcess::EndProcess(true, score, &value, true);
    RefreshFrameViews(frame);
}

} // namespace

void CFrameView::OnCmd_IncludeAtUpStaff()
{
    if (CScScore* score = GetCurrentScore(); score && score->GetSelect())
        IncludeAtStaff(this, score, 1);
}

void CFrameView::OnCmd_IncludeAtDownStaff()
{
    if (CScScore* score = GetCurrentScore(); score && score->GetSelect())
        IncludeAtStaff(this, score, 2);
}

void CFrameView::OnCmd_NoteToChord()
{
    // The lambda copies the score pointer and runs before RunScoreCommand returns, so it never
    // outlives this call.
    if (CScScore* score = GetCurrentScore(); score && score->GetSelect())
        RunScoreCommand(this, score, MakeActionCode("MCho"), 85, [score]() { score->MakeChords(); });
}

void CFrameView::OnCmd_BeamGroup()
{
    if (CScScore* score = GetCurrentScore(); score && score->GetSelect())
        RunScoreCommand(this, score, MakeActionCode("MBea"), 75, [score]() { score->BeamSelection(); });
}

void CFrameView::OnCmd_Slur()
{
    CScScore* score = GetCurrentScore();
    CScSelect* select = score ? score->GetSelect() : nullptr;
    if (!select)
        return;
    // With a single object selected there is no second end for the slur, so MakeOneSlur looks for
    // the next note itself. Any other selection, a range included, goes to ToggleSlurs.
    if (select->IsObjectSelectMode() && select->GetSelectedCount() == 1) {
        MakeOneSlur();
        RefreshFrameViews(this);
        return;
    }
    RunScoreCommand(this, score, MakeActionCode("MSlu"), 41, [score]() { score->ToggleSlurs(); });
}

// Every refusal comes before StartProcess, so a slur that cannot be made leaves no empty undo
// step. Refreshing the views is left to OnCmd_Slur.
void CFrameView::MakeOneSlur()
{
    CScScore* score = GetCurrentScore();
    CScSelect* select = score ? score->GetSelect() : nullptr;
    if (!select)
        return;
    // A selected stem object wins; only without one is the first selected note head used, through
    // the stem it belongs to.
    auto* first = qobject_cast<CScStem*>(select->GetFirstSelectedObject(ScKind::kStem, 0));
    if (!first) {
        if (auto* head = qobject_cast<CScNoteHead*>(select->GetFirstSelectedObject(ScKind::kNoteHead, 0)))
            first = head->GetSuperStem();
    }
    if (!first)
        return;
    // The cast gives null both when no note follows and when what follows is not a CScStem, and no
    // slur is made in either case.
    auto* second = qobject_cast<CScStem*>(first->GetNextNote(true, true, true));
    if (!second)
        return;
    CScBar* firstBar = first->GetSuperBar();
    // The distance test needs both bars and is skipped if either is missing. From bar 4, a note in
    // bar 5 is accepted (difference 1) and one in bar 6 refused (difference 2).
    CScBar* secondBar = second->GetSuperBar();
    // A slur reaches at most into the next bar.
    if (firstBar && secondBar && std::abs(secondBar->GetBarNo() - firstBar->GetBarNo()) > 1)
        return;
    CMString name = LoadTableString(kActionNames, 103);
    if (!CScActionProcess::StartProcess(MakeActionCode("MOSl"), score, &name, true))
        return;
    // The new slur replaces the note as the selection. If no slur comes back, the selection is
    // left alone, but the step is still closed below.
    if (CScSlur* slur = score->CreateSlurBetweenNotes(first, second)) {
        select->ClearSelection(false);
        select->SelectObject(slur, 0, false);
    }
    // The two end notes are passed in place of the score and a value, since they are what defines
    // this slur.
    CScActionProcess::EndProcess(true, first, second, true);
}

void CFrameView::OnCmd_Tool_CombineTiedNote()
{
    if (CScScore* score = GetCurrentScore(); score && score->GetSelect())
        RunScoreCommand(this, score, MakeActionCode("CbTn"), 331, [score]() { score->CombineTiedNotesInSelection(); });
}

void CFrameView::OnCmd_Tool_RemoveRests()
{
    if (CScScore* score = GetCurrentScore(); score && score->GetSelect())
        RunScoreCommand(this, score, MakeActionCode("RmRt"), 327, [score]() { score->RemoveRestsInSelection(); });
}

// Splits an identifier into step and direction: '_TN1' to '_TN9' give steps 1 to 9 with direction
// 1 (above), '_TD2' to '_TD9' give 2 to 9 with direction 2 (below). So '_TD3' yields 3 and 2.
// Anything else, '_TD1' included, yields step 0 and direction 1.
void CFrameView::GetTransposeChordInfo(int commandId, unsigned char* step, unsigned char* direction)
{
    unsigned char s = 0;
    unsigned char d = 1;
    if (const int above = DigitAfter(commandId, "_TN", 1, 9); above > 0) {
        s = static_cast<unsigned char>(above);
    } else if (const int below = DigitAfter(commandId, "_TD", 2, 9); below > 0) {
        s = static_cast<unsigned char>(below);
        d = 2;
    }
    // Either output pointer may be null when the caller wants only the other value.
    if (step)
        *step = s;
    if (direction)
        *direction = d;
}

namespace {

// Adds the chord tone described by the record to every selected chord in one step; the heads it added become
// the selection.
template <typename Record> void AddChordTones(CFrameView* frame, CScScore* score, int code, Record* record, bool add)
{
    // The record stays the caller's. It must have the fields nReselect and pAdded; both are filled
    // in here, and only once the transaction has started.
    CMString name = LoadTableString(kActionNames, 87);
    if (!CScActionProcess::StartProcess(code, score, &name, true))
        return;
    QVector<CScNoteHead*> added;
    record->nReselect = 1;
    // Lends the record a list local to this function, through which SetAttribute reports the heads
    // it added.
    record->pAdded = &added;
    CScSelect* select = score->GetSelect();
    if (add) {
        select->SetAttribute(code, CurrentVoice(score), record);
        // The heads are stored as CScObject pointers, the base class, rather than as CScNoteHead
        // pointers. They are copied out before the old selection is cleared and the list is
        // emptied.
        CMPtrArray heads;
        for (CScNoteHead* head : added)
            heads.Add(static_cast<CScObject*>(head));
        select->ClearSelection(false);
        select->SelectObjects(1, &heads, false);
    }
    // EndProcess receives the same record, so the list is emptied first; otherwise the heads
    // already handled here would still be in it during the completion.
    added.clear();
    CScActionProcess::EndProcess(true, score, record, true);
    // The record outlives this function but the list does not, so the pointer is taken back before
    // returning.
    record->pAdded = nullptr;
    RefreshFrameViews(frame);
}

} // namespace

void CFrameView::OnCmd_TransposeChordDiatonic(int commandId)
{
    CScScore* score = GetCurrentScore();
    if (!score || !score->GetSelect())
        return;
    unsigned char step = 0;
    unsigned char direction = 1;
    GetTransposeChordInfo(commandId, &step, &direction);
    ScChordToneByIntervalData record;
    // The first byte holds the side: 1 above, 0 below. This differs from the 1 and 2 used for
    // direction.
    record.transposition[0] = direction == 1 ? 1 : 0;
    // Steps count the starting note as 1, so the distance is one less: '_TN3', a third above,
    // stores 2, and '_TN1' stores 0.
    const qint32 interval = step - 1;
    // Copied byte by byte to offset 8 because the record's field is a plain array; memcpy avoids
    // writing through a cast pointer, whatever the alignment.
    std::memcpy(record.transposition + 8, &interval, sizeof(interval));
    // A step of 0 (an identifier of another family) adds nothing.
    AddChordTones(this, score, MakeActionCode("CTCh"), &record, step > 0);
}

void CFrameView::OnCmd_TransposeChordDoReMi(int commandId)
{
    CScScore* score = GetCurrentScore();
    if (!score || !score->GetSelect())
        return;
    const int degree = DigitAfter(commandId, "_TH", 1, 7);
    ScChordToneByDegreeData record;
    // Degrees 1 to 7 are stored as 0 to 6, so '_TH5' stores 4. An identifier of another family
    // stores 0, as '_TH1' does, and the tone is still added.
    record.transposition[0] = static_cast<unsigned char>(degree > 0 ? degree - 1 : 0);
    AddChordTones(this, score, MakeActionCode("CTDo"), &record, true);
}
