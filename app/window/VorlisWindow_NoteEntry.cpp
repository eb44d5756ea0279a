// The note palette: note and rest values, accidentals and their parentheses, dots, tuplets and grace notes.
// Each command acts on the note being placed or edited in place, else on the selection, else it begins the
// placement of a new object. None marks the project changed itself: a note being placed is not in the score
// yet, and what the selection takes is a step of the history, which marks the project when it is recorded.
#include "app/window/EditCommandHelpers.h"

#include "editor/commands/CommandTable.h"

#include "foundation/containers/CMPtrArray.h"
#include "foundation/services/ApplicationMode.h"
#include "score/connectors/CScBaseTieSlur.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/notes/CScVarietyMsg.h"
#include "score/root/ActionData.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/structure/DeferredRelayout.h"
#include "score/structure/NoteInsertion.h"

#include <QGuiApplication>

using namespace editcommands;

namespace {

// Where the dots of a new note start, in model units right of its heads.
constexpr short kNewNoteDotX = 44;

// The palette buttons of the note values, rests, accidentals, brackets and dots by their ids.
const char* NoteButtonName(int id)
{
    static const char* const kNotes[] = {
        "pushButton_NoteTool_Note0",  "pushButton_NoteTool_Note1",  "pushButton_NoteTool_Note2",
        "pushButton_NoteTool_Note4",  "pushButton_NoteTool_Note8",  "pushButton_NoteTool_Note16",
        "pushButton_NoteTool_Note32", "pushButton_NoteTool_Note64", "pushButton_NoteTool_Note128"};
    static const char* const kRests[] = {
        "pushButton_NoteTool_Rest0",  "pushButton_NoteTool_Rest1",  "pushButton_NoteTool_Rest2",
        "pushButton_NoteTool_Rest4",  "pushButton_NoteTool_Rest8",  "pushButton_NoteTool_Rest16",
        "pushButton_NoteTool_Rest32", "pushButton_NoteTool_Rest64", "pushButton_NoteTool_Rest128"};
    if (id >= 1001 && id <= 1009)
        return kNotes[id - 1001];
    if (id >= 1011 && id <= 1019)
        return kRests[id - 1011];
    switch (id) {
    case 1026:
        return "pushButton_NoteTool_Acci_Parenth";
    case 1027:
        return "pushButton_NoteTool_Acci_Parenth2";
    case 1031:
        return "pushButton_NoteTool_Dot";
    case 1032:
        return "pushButton_NoteTool_Dot2";
    default:
        return nullptr;
    }
}

QAction* NoteButton(int id)
{
    const char* name = NoteButtonName(id);
    return name ? FormAction(name) : nullptr;
}

void Release(int id)
{
    if (QAction* button = NoteButton(id))
        button->setChecked(false);
}

unsigned char AccidentalKindOf(int id)
{
    switch (id) {
    case 1021:
        return 4;
    case 1022:
        return 1;
    case 1023:
        return 3;
    case 1024:
        return 2;
    case 1025:
        return 5;
    default:
        return 0;
    }
}

CScEdit* EditOf(CScScore* score)
{
    return score ? score->GetEdit() : nullptr;
}

CScObject* EditedObject(CScScore* score)
{
    CScEdit* edit = EditOf(score);
    return edit ? edit->GetEditObject() : nullptr;
}

CMColorRef VoiceColour(CScScore* score)
{
    const unsigned char voice = CurrentVoice(score);
    CScScoreHeadVoice* voices = score->GetHeadVoice();
    return voices ? voices->GetVoiceColor(voice == 0 ? 1 : voice) : CMColorRef(0, 0, 0);
}

// The new note or rest under placement: no flag 13, the value without dots, no voice or time yet.
void PrepareNewNote(CScScore* score, CScBaseNote* note, unsigned char value)
{
    note->SetFlag(CScBaseNote::kFlag13, false, false);
    note->SetNoteDuration(value, 0);
    note->SetVoice(0);
    note->SetTimePosition(0);
    note->SetDotPosX(kNewNoteDotX);
    note->SetColor(VoiceColour(score), false);
}

// A value applied to the selection: one step completed in every score of the family with the value, never
// as a deletion; the selection is emptied.
void ApplyValueToSelection(CScScore* score, bool rest, unsigned char value, int buttonId)
{
    CScSelect* select = score->GetSelect();
    if (CScEdit* edit = EditOf(score))
        edit->EndEdit(true);
    CMString name = ActionName(255);
    if (!CScActionProcess::StartProcess(MakeActionCode(rest ? "RVSe" : "NVSe"), score, &name, true))
        return;
    if (rest)
        score->ApplyRestValueToSelection(value);
    else
        score->ApplyNoteValueToSelection(value);
    Release(buttonId);
    select->DeletePrototype();
    select->ClearSelection(true);
    CScActionProcess::EndProcess(true, score, &value, true);
    RefreshViews();
}

// The note being placed stands in no bar: the accidental it shows is the one chosen for it on the palette.
bool ShowsAccidental(CScNoteHead* head)
{
    return ChosenAccidentalOf(head) != 0 || head->CalcVarietyKind(true) != 0;
}

CScStem* FirstSelectedChord(CScSelect* select, unsigned char voice)
{
    if (auto* chord = qobject_cast<CScStem*>(select->GetFirstSelectedObject(ScKind::kStem, voice)))
        return chord;
    auto* head = qobject_cast<CScNoteHead*>(select->GetFirstSelectedObject(ScKind::kNoteHead, voice));
    return head ? head->GetSuperStem() : nullptr;
}

} // namespace

// ---- values

void VorlisWindow::OnCmd_Note(int inCommandID)
{
    CScScore* score = WorkingScore();
    if (!score)
        return;
    // The chosen value is the armed tool: the value lit before goes out, as does a rest's.
    QAction* button = NoteButton(inCommandID);
    SetCheckedSymbolAction(button);
    const unsigned char value =
        inCommandID >= 1001 && inCommandID <= 1009 ? static_cast<unsigned char>(inCommandID - 1001) : 3;
    CScSelect* select = score->GetSelect();
    if (select && select->IsAnySelected()) {
        if (CScEdit* edit = EditOf(score); edit && edit->IsEditStatus())
            return;
        ApplyValueToSelection(score, false, value, inCommandID);
        return;
    }
    EnterNoteValue(value);
}

void VorlisWindow::EnterNoteValue(unsigned char value)
{
    CScScore* score = WorkingScore();
    CScEdit* edit = EditOf(score);
    if (!score || !edit)
        return;
    CScStem* chord = qobject_cast<CScStem*>(edit->GetEditObject());
    if (chord && chord->GetFlag(CScBaseNote::kFlag13))
        chord = nullptr;
    if (chord) {
        // A second click of the value of the note being placed ends note input; the same key typed again
        // keeps it on, as a key stream of equal values must, and makes it that plain value again.
        if (chord->GetNoteType() == value && !CCommandInfo::IsOnCmdByShortKey()) {
            edit->EndEdit(true);
            SetCheckedSymbolAction(nullptr);
            return;
        }
        if (chord->GetNoteType() != value) {
            chord->SetTupletInput(false);
            if (QAction* button = FormAction("pushButton_NoteTool_Tuplet"))
                button->setChecked(false);
        }
        Release(1031);
        Release(1032);
        if (chord->IsGrace())
            chord->SetGrace(false);
    } else {
        if (qobject_cast<CScVarietyMsg*>(edit->GetEditObject())) {
            for (int id = 1021; id <= 1025; ++id) {
                if (QAction* button = FormAction(id == 1021   ? "pushButton_NoteTool_Acci_Sharp2"
                                                 : id == 1022 ? "pushButton_NoteTool_Acci_Sharp"
                                                 : id == 1023 ? "pushButton_NoteTool_Acci_Natural"
                                                 : id == 1024 ? "pushButton_NoteTool_Acci_Flat"
                                                              : "pushButton_NoteTool_Acci_Flat2"))
                    button->setChecked(false);
            }
        }
        chord = qobject_cast<CScStem*>(edit->BeginCreateObject(&CScStem::staticMetaObject));
        if (!chord)
            return;
        chord->SetSuperObject(score);
        auto* head = qobject_cast<CScNoteHead*>(CreateScObject(&CScNoteHead::staticMetaObject, chord));
        if (head) {
            head->SetNoUndoable(true);
            head->SetVelocity(64);
            head->SetVarietyKindCmd(0, false);
            chord->InsertNoteHead(head);
        }
    }
    PrepareNewNote(score, chord, value);
    chord->SetStemDirection(1, false);
    if (CScNoteHead* head = chord->GetFirstNoteHead()) {
        head->SetColor(VoiceColour(score), false);
        head->SetSizePercent(100);
    }
    // The triplet and dot buttons serve the note at hand from now: a key typed at once after the value's
    // must not wait for the next pass of the interface timer to find its button enabled.
    RefreshCommandStates();
    RefreshViews();
}

void VorlisWindow::OnCmd_Rest(int inCommandID)
{
    CScScore* score = WorkingScore();
    if (!score)
        return;
    QAction* button = NoteButton(inCommandID);
    const unsigned char value =
        inCommandID >= 1011 && inCommandID <= 1019 ? static_cast<unsigned char>(inCommandID - 1011) : 3;
    CScEdit* edit = EditOf(score);
    CScSelect* select = score->GetSelect();
    if (select && select->IsAnySelected() && !(edit && edit->IsEditStatus())) {
        ApplyValueToSelection(score, true, value, inCommandID);
        return;
    }
    if (!edit)
        return;
    auto* rest = qobject_cast<CScRest*>(edit->GetEditObject());
    // A click on a released button is the second click of a placement: it ends.
    if (button && button->isCheckable() && !button->isChecked() && edit->IsEditStatus()) {
        edit->EndEdit(true);
        SetCheckedSymbolAction(nullptr);
        return;
    }
    SetCheckedSymbolAction(button);
    if (rest && rest->GetNoteType() == value && rest->GetDotCount() == 0)
        return;
    if (rest) {
        Release(1031);
        Release(1032);
    } else {
        rest = qobject_cast<CScRest*>(edit->BeginCreateObject(&CScRest::staticMetaObject));
        if (!rest)
            return;
        rest->SetSuperObject(score);
    }
    PrepareNewNote(score, rest, value);
    RefreshCommandStates();
    RefreshViews();
}

// ---- accidentals

void VorlisWindow::OnCmd_Accid_Kind(int inCommandID)
{
    const char* name = inCommandID == 1021   ? "pushButton_NoteTool_Acci_Sharp2"
                       : inCommandID == 1022 ? "pushButton_NoteTool_Acci_Sharp"
                       : inCommandID == 1023 ? "pushButton_NoteTool_Acci_Natural"
                       : inCommandID == 1024 ? "pushButton_NoteTool_Acci_Flat"
                       : inCommandID == 1025 ? "pushButton_NoteTool_Acci_Flat2"
                                             : nullptr;
    QAction* button = name ? FormAction(name) : nullptr;
    CScScore* score = WorkingScore();
    CScSelect* select = score ? score->GetSelect() : nullptr;
    if (!EditedObject(score) && select && select->IsAnySelected()) {
        // On the selection the button is a command, not an armed tool: each press gives the selected heads
        // the accidental (taking it off those that have it already), and the button does not stay lit.
        if (button)
            button->setChecked(false);
        SetCheckedAccidentalAction(nullptr);
        ApplyAccidental(AccidentalKindOf(inCommandID));
        return;
    }
    // The button lit is the accidental armed for the note being placed, until the note is placed or the
    // button is pressed again; the one lit before goes out.
    SetCheckedAccidentalAction(button);
    const bool pressed = !button || !button->isCheckable() || button->isChecked();
    ApplyAccidental(pressed ? AccidentalKindOf(inCommandID) : 0);
}

void VorlisWindow::ApplyAccidental(int kind)
{
    CScScore* score = WorkingScore();
    if (!score)
        return;
    CScEdit* edit = EditOf(score);
    CScObject* edited = edit ? edit->GetEditObject() : nullptr;
    if (auto* chord = qobject_cast<CScStem*>(edited)) {
        // The note being placed stands in no bar: the kind is kept on its head for the step it is placed on.
        if (CScNoteHead* head = chord->GetFirstNoteHead())
            ChooseAccidental(head, ChosenAccidentalOf(head) == kind ? 0 : static_cast<short>(kind));
        RefreshViews();
        return;
    }
    if (auto* variety = qobject_cast<CScVarietyMsg*>(edited)) {
        if (variety->GetVarietyKind() == kind)
            edit->EndEdit(true);
        else
            variety->SetVarietyKind(static_cast<unsigned char>(kind));
        RefreshViews();
        return;
    }
    CScSelect* select = score->GetSelect();
    if (!edited && select && select->IsAnySelected()) {
        CMPtrArray heads;
        ScHeadPitchRecord record;
        record.accidentalChange[0] = static_cast<unsigned char>(kind);
        record.accidentalChange[1] = (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) ? 1 : 0;
        record.pHeads = &heads;
        CMString name = ActionName(37);
        if (!CScActionProcess::StartProcess(MakeActionCode("CViS"), score, &name, true))
            return;
        BeginDeferredRelayout();
        select->SetAttribute(MakeActionCode("CViS"), CurrentVoice(score), &record);
        FlushDeferredRelayout();
        CScActionProcess::EndProcess(true, score, &record, true);
        heads.RemoveAll();
        RefreshViews();
        return;
    }
    if (!edit || kind == 0)
        return;
    // A rest, tie or slur being placed gives way to the free accidental: its button goes out, so that its
    // next press begins that tool again instead of ending the accidental's placement.
    if (qobject_cast<CScRest*>(edited) || qobject_cast<CScBaseTieSlur*>(edited))
        SetCheckedSymbolAction(nullptr);
    auto* variety = qobject_cast<CScVarietyMsg*>(edit->BeginCreateObject(&CScVarietyMsg::staticMetaObject));
    if (!variety)
        return;
    variety->SetSuperObject(score);
    variety->SetVarietyKind(static_cast<unsigned char>(kind));
    RefreshViews();
}

void VorlisWindow::OnCmd_Accid_Parenth(int inCommandID)
{
    CScScore* score = WorkingScore();
    if (!score)
        return;
    CScObject* edited = EditedObject(score);
    if (!edited && IsChordTargeted()) {
        SetChordBracketsOfSelection(inCommandID);
        return;
    }
    // In the scan layout a note being placed over a recognised page has no accidental to put in brackets:
    // the buttons do not stay lit for one it does not show.
    if (ApplicationMode::Get() == ApplicationMode::kScan) {
        auto* chord = qobject_cast<CScStem*>(edited);
        CScNoteHead* head = chord ? chord->GetFirstNoteHead() : nullptr;
        if (head && !ShowsAccidental(head)) {
            Release(1026);
            Release(1027);
            return;
        }
    }
    if (inCommandID == 1026) {
        Release(1027);
        ApplyAccidentalParenthesis(2);
    } else if (inCommandID == 1027) {
        Release(1026);
        ApplyAccidentalParenthesis(3);
    } else {
        ApplyAccidentalParenthesis(0);
    }
}

void VorlisWindow::SetChordBracketsOfSelection(int id)
{
    CFrameView* frame = Frame();
    CScScore* score = WorkingScore();
    if (!frame || !score || !score->GetSelect())
        return;
    QAction* button = NoteButton(id);
    const bool pressed = button && button->isChecked();
    unsigned char kind = 0;
    if (id == 1026 && pressed) {
        Release(1027);
        kind = 1;
    } else if (id == 1027 && pressed) {
        Release(1026);
        kind = 2;
    }
    CMString name = ActionName(37);
    if (!CScActionProcess::StartProcess(MakeActionCode("SBrK"), score, &name, true))
        return;
    CMPtrArray chords;
    score->GetSelect()->CollectSelectedObjectsOfKind(&chords, ScKind::kStem, 0);
    for (int i = 0; i < chords.GetSize(); ++i) {
        auto* chord = static_cast<CScObject*>(chords.GetAt(i));
        chord->SetBracketKind(kind);
        chord->Invalidate();
    }
    CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    RefreshViews();
}

void VorlisWindow::ApplyAccidentalParenthesis(int kind)
{
    CScScore* score = WorkingScore();
    if (!score)
        return;
    CScObject* edited = EditedObject(score);
    if (auto* chord = qobject_cast<CScStem*>(edited)) {
        if (CScNoteHead* head = chord->GetFirstNoteHead()) {
            const bool shows = ShowsAccidental(head);
            head->SetVarietyStyle(shows && head->GetVarietyStyle() != kind ? static_cast<unsigned char>(kind)
                                                                           : 0);
        }
        RefreshViews();
        return;
    }
    if (auto* variety = qobject_cast<CScVarietyMsg*>(edited)) {
        const bool shows = variety->GetVarietyKind() != 0;
        variety->SetVarietyParenthKind(
            shows && variety->GetVarietyParenthKind() != kind ? static_cast<unsigned char>(kind) : 0);
        RefreshViews();
        return;
    }
    if (edited)
        return;
    CScSelect* select = score->GetSelect();
    if (!select || !select->IsAnySelected())
        return;
    const unsigned char voice = CurrentVoice(score);
    auto* head = qobject_cast<CScNoteHead*>(select->GetFirstSelectedObject(ScKind::kNoteHead, voice));
    if (!head) {
        auto* chord = qobject_cast<CScStem*>(select->GetFirstSelectedObject(ScKind::kStem, voice));
        head = chord ? chord->GetFirstNoteHead() : nullptr;
    }
    if (!head)
        return;
    unsigned char style = head->GetVarietyStyle() != kind ? static_cast<unsigned char>(kind) : 0;
    CMString name = ActionName(37);
    if (!CScActionProcess::StartProcess(MakeActionCode("CVaP"), score, &name, true))
        return;
    BeginDeferredRelayout();
    select->SetAttribute(MakeActionCode("CVaP"), voice, &style);
    FlushDeferredRelayout();
    CScActionProcess::EndProcess(true, score, &style, true);
    RefreshViews();
}

bool VorlisWindow::IsChordTargeted()
{
    CScScore* score = WorkingScore();
    if (!score)
        return false;
    if (score->GetSelect() && score->GetSelect()->GetFirstSelectedObject(ScKind::kStem, 0))
        return true;
    CScObject* edited = CScObject::GetCurrentEditObject();
    return edited && qobject_cast<CScStem*>(edited->GetSuperObject());
}

void VorlisWindow::OnNoteSelected()
{
    CScScore* score = WorkingScore();
    if (!score)
        return;
    CScObject* chord =
        score->GetSelect() ? score->GetSelect()->GetFirstSelectedObject(ScKind::kStem, 0) : nullptr;
    if (!chord) {
        CScObject* edited = CScObject::GetCurrentEditObject();
        chord = edited ? qobject_cast<CScStem*>(edited->GetSuperObject()) : nullptr;
    }
    if (!chord)
        return;
    QAction* braces = NoteButton(1026);
    QAction* square = NoteButton(1027);
    const unsigned char kind = chord->GetBracketKind();
    if (braces)
        braces->setChecked(kind == 1);
    if (square)
        square->setChecked(kind == 2);
}

// ---- dots, tuplets and grace notes

void VorlisWindow::OnCmd_Dot(int inCommandID)
{
    CScScore* score = WorkingScore();
    if (!score)
        return;
    qint32 dots = 0;
    if (inCommandID == 1031) {
        dots = 1;
        Release(1032);
    } else if (inCommandID == 1032) {
        dots = 2;
        Release(1031);
    }
    const bool byKey = CCommandInfo::IsOnCmdByShortKey();
    if (auto* note = qobject_cast<CScBaseNote*>(EditedObject(score))) {
        // The dot key steps through no, one, two and three dots; a click of the same count again takes the
        // dots off.
        const unsigned char count = byKey ? static_cast<unsigned char>((note->GetDotCount() + 1) % 4)
                                    : note->GetDotCount() == dots ? 0
                                                                  : static_cast<unsigned char>(dots);
        note->SetNoteDuration(note->GetNoteType(), count);
        if (auto* chord = qobject_cast<CScStem*>(note); chord && count > 0)
            chord->ArrangeDots();
        RefreshViews();
        return;
    }
    CScSelect* select = score->GetSelect();
    if (!select || !select->IsAnySelected())
        return;
    const unsigned char voice = CurrentVoice(score);
    CScBaseNote* note = qobject_cast<CScStem*>(select->GetFirstSelectedObject(ScKind::kStem, voice));
    if (!note)
        note = qobject_cast<CScRest*>(select->GetFirstSelectedObject(ScKind::kRest, voice));
    if (!note)
        note = FirstSelectedChord(select, voice);
    if (!note)
        return;
    if (byKey)
        dots = note->GetDotCount() <= 2 ? note->GetDotCount() + 1 : 0;
    else if (dots == note->GetDotCount() && dots != 0)
        dots = 0;
    ScDurationRecord::NoteValue record;
    record.given = 2;
    record.type = note->GetNoteType();
    record.dots = dots;
    CMString name = ActionName(36);
    if (!CScActionProcess::StartProcess(MakeActionCode("CLDu"), score, &name, true))
        return;
    select->SetAttribute(MakeActionCode("CLDu"), voice, &record);
    if (byKey && dots == 2 && !record.changed) {
        // No target takes two dots: the key's step goes round to none.
        record.dots = 0;
        select->SetAttribute(MakeActionCode("CLDu"), voice, &record);
    }
    CScActionProcess::EndProcess(true, score, &record, true);
    RefreshViews();
}

void VorlisWindow::OnCmd_Tuplet()
{
    CScScore* score = WorkingScore();
    if (!score)
        return;
    if (auto* note = qobject_cast<CScBaseNote*>(EditedObject(score))) {
        note->SetTupletInput(!note->IsTupletInput());
        // The button says what the note now enters, whatever its own toggle made of the press.
        if (QAction* button = FormAction("pushButton_NoteTool_Tuplet"))
            button->setChecked(note->IsTupletInput());
    }
    CScSelect* select = score->GetSelect();
    if (select && (select->IsObjectSelectMode() || select->IsRectSelectMode())) {
        CMString name = ActionName(38);
        if (CScActionProcess::StartProcess(MakeActionCode("CNTu"), score, &name, true)) {
            score->ApplyTupletToSelection();
            CScActionProcess::EndProcess(true, score, nullptr, true);
        }
        RefreshViews();
        if (QAction* button = FormAction("pushButton_NoteTool_Tuplet"))
            button->setChecked(false);
    }
}

void VorlisWindow::OnCmd_Grace()
{
    CScScore* score = WorkingScore();
    if (!score)
        return;
    if (auto* chord = qobject_cast<CScStem*>(EditedObject(score)))
        chord->SetGrace(!chord->IsGrace());
    CScSelect* select = score->GetSelect();
    if (select && (select->IsObjectSelectMode() || select->IsRectSelectMode())) {
        CMString name = ActionName(39);
        if (CScActionProcess::StartProcess(MakeActionCode("Mgrc"), score, &name, true)) {
            select->SetAttribute(MakeActionCode("Mgrc"), CurrentVoice(score), nullptr);
            CScActionProcess::EndProcess(true, score, nullptr, true);
        }
    }
    RefreshViews();
}
