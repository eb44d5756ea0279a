// The score view's keyboard commands: Escape, the arrow keys with and without Shift and Control (objects
// move, notes change pitch, ranges grow), the bar jumps of the caret and the small input commands. Each edit
// is one undo step; the caret and the selection change only through the score.
#include "editor/CScoreView.h"

#include "editor/CFrameView.h"
#include "editor/CScoreDoc.h"
#include "editor/PitchNameKeys.h"
#include "foundation/containers/CMPtrArray.h"
#include "foundation/strings/CMStringList.h"
#include "score/connectors/CScBaseTieSlur.h"
#include "score/core/CScActionProcess.h"
#include "score/core/CScObject.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/root/ActionData.h"
#include "score/root/CScScore.h"
#include "score/root/PlacementRecords.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScEditorHost.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/spanners/CScMultiBarMsg.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/NoteInsertion.h"
#include "score/structure/StoredKeyAccidentals.h"
#include "sound/player/CMidiPlayer.h"
#include "sound/record/CMidiRecorder.h"

#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVector>

namespace {

// Entries of the action names (string table 4).
constexpr int kNameObjectMove = 254;
constexpr int kNameRangeExtend = 143;
constexpr int kNameNotesToRests = 255;
constexpr int kNamePlacement = 256;
constexpr int kNameStemDirection = 257;
constexpr int kNameKindChange = 258;

constexpr int kCmdFirstBar = 57059;
constexpr int kCmdLastPageBar = 57064;
constexpr int kCmdShiftLeft = 57110;
constexpr int kCmdShiftDown = 57113;
constexpr int kCmdSmallLeft = 57130;
constexpr int kCmdSmallDown = 57133;
constexpr int kCmdRest = 57097;
// The pitch names C, D, E, F, G, A, B, in this order.
constexpr int kCmdPitchC = 57083;
constexpr int kCmdPitchB = 57089;
constexpr int kCmdOneBarRepeat = 57116;
// Tuplet ids are the count plus 48, the digit's character code.
constexpr int kCmdTupletBase = 48;

// Score's vertical key commands: a staff step, a semitone (a step on drums), an octave, each up then down.
constexpr int kStepUp = 3;
constexpr int kSemitoneUp = 5;
constexpr int kOctaveUp = 7;

unsigned char CurrentVoice(CScScore* score)
{
    return score->GetHeadVoice() ? score->GetHeadVoice()->GetCurrentVoice() : 0;
}

CMString ActionName(int entry)
{
    return LoadTableString(4, entry);
}

// The record the direction flip and the kind change hand the selection, with its flag set: the selected
// aliases of a line spanner add the spanner to the list (unless it is listed or selected itself), and the
// listed spanners then get the code once more.
CScCurveFlipRecord CollectingRecord(CMPtrArray* spanners)
{
    CScCurveFlipRecord record;
    record.objects = spanners;
    record.flag = 1;
    return record;
}

// The caret command of a bar-jump id: its low byte plus 34, modulo 256 (57059..57064 give 5..10).
int CaretCodeOf(int id)
{
    return ((id & 0xFF) + 34) & 0xFF;
}

// A note of the letter (0 C to 6 B) at the caret, as typed during note input: the letter sounds as the key
// signature has it, or with the accidental chosen on the palette for the note being entered, in the octave
// nearest the chord before it.
void EnterPitchAtCaret(CScScore* score, int letter)
{
    auto* cursor = qobject_cast<CScStem*>(score->GetEditStatusObject());
    CScBar* bar = cursor ? score->GetSettedCaretBar() : nullptr;
    if (!bar)
        return;
    static constexpr int kNaturalClass[7] = {0, 2, 4, 5, 7, 9, 11};
    short kind = ChosenAccidentalOf(cursor->GetFirstNoteHead());
    if (kind == 0)
        kind = KeyAccidentalOf(bar, letter);
    // By accidental kind: none, sharp, flat, natural, double sharp, double flat.
    static constexpr int kAlteration[6] = {0, 1, -1, 0, 2, -2};
    const int alteration = kind >= 0 && kind <= 5 ? kAlteration[kind] : 0;
    const int pitchClass = (kNaturalClass[letter] + alteration + 12) % 12;
    const int written = score->GetInputPitch(pitchClass);
    if (written < 0)
        return;
    CScPart* part = bar->GetStaff() ? bar->GetStaff()->GetPart() : nullptr;
    const int transpose = part ? part->GetCurrentTranspose() : 0;
    const int sounding = written + transpose;
    if (sounding < 0 || sounding > 127)
        return;
    QVector<char> keys(128, 0);
    keys[sounding] = 1;
    // Spelled with the letter typed (a B sharp stays a B); a transposing part sounds another letter, which
    // the bar spells.
    const int mode = transpose == 0 ? 1 : 0;
    const int spelling = alteration == 0 ? 0 : kind;
    score->InsertNoteAtCaret(mode, keys.data(), keys.size(), spelling, true);
}

} // namespace

int PitchNameCommandOf(const CScoreView* view, const QKeyEvent* event)
{
    const int key = event->key();
    if (!view || key < Qt::Key_A || key > Qt::Key_G ||
        (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return 0;
    CScScore* score = view->GetScore();
    if (!score || view->IsEditBlocked() || !score->IsEditStatus() ||
        !qobject_cast<CScStem*>(score->GetEditStatusObject()))
        return 0;
    CScEdit* edit = score->GetEdit();
    if (edit && edit->GetActiveEditWidget())
        return 0;
    // A to G as letters; the commands run from C.
    static constexpr int kLetterOfKey[7] = {5, 6, 0, 1, 2, 3, 4};
    return kCmdPitchC + kLetterOfKey[key - Qt::Key_A];
}

void CScoreView::OnCmd_ESC()
{
    CScScore* score = GetScore();
    if (!score)
        return;
    ScEditorHost* host = ScEditorHost::Get();
    // Escape with the button still held takes back a volta handle's drag, and nothing else: the bracket
    // stays selected as it was before the press moved it.
    if (auto* ending =
            IsMouseDown() ? qobject_cast<CScEndingMsg*>(CScObject::GetCurrentEditObject()) : nullptr;
        ending && ending->CancelHandleDrag()) {
        RefreshScoreViews(true);
        RestoreViewImage();
        return;
    }
    // And the drag of a line's body or of one of its ends (a volta's handles are its own, above): the line
    // stays where it was, the release does nothing.
    if (auto* line = IsMouseDown() ? qobject_cast<CScMultiBarMsg*>(CScObject::GetCurrentEditObject()) : nullptr;
        line && (!qobject_cast<CScEndingMsg*>(line) || line->GetHitPartID() == 0) && line->CancelSpannerDrag()) {
        RefreshScoreViews(true);
        RestoreViewImage();
        return;
    }
    // So does the drag of a symbol that moves a copy of itself: the copy goes, the symbol stays as it was.
    if (CScSelect* select = IsMouseDown() ? score->GetSelect() : nullptr; select && select->CancelDragCopy()) {
        RefreshScoreViews(true);
        RestoreViewImage();
        return;
    }
    if (m_viewStatus == kStatusZoomTool || m_viewStatus == kStatusEraser) {
        // Leaving a tool is all Escape does then: the selection the tool worked beside stays.
        m_viewStatus = kStatusSelect;
        m_mouseState = kMouseIdle;
        host->RestoreCursor();
        return;
    }
    m_viewStatus = kStatusSelect;
    host->RestoreCursor();
    // Escape ends a series of repeats: the next repeat copies what is selected then.
    score->ResetPastedState();
    CScSelect* select = score->GetSelect();
    if (score->IsEditStatus()) {
        if (CScEdit* edit = score->GetEdit())
            edit->EndEdit(true);
        InvalidateScoreImage();
    } else if (select && select->IsAnySelected()) {
        select->ClearSelection(true);
        host->ResetPropertyWindow();
    }
    host->ReleaseInputTools();
    RefreshScoreViews(false);
    // The picture of the symbol that was being placed stands in the overlay at the pointer's last place, and
    // nothing above asks for a repaint: it would stay on the screen after the tool is gone.
    RestoreViewImage();
}

void CScoreView::EscapeToolAfterPress(const QMetaObject* toolKind)
{
    if (!toolKind)
        return;
    QPointer<CScoreView> view(this);
    QTimer::singleShot(0, this, [view, toolKind] {
        CScScore* score = view ? view->GetScore() : nullptr;
        CScEdit* edit = score && score->IsEditStatus() ? score->GetEdit() : nullptr;
        CScObject* tool = edit ? edit->GetEditObject() : nullptr;
        // The user may have taken another tool meanwhile; that one stays.
        if (tool && tool->metaObject()->inherits(toolKind))
            view->OnCmd_ESC();
    });
}

void CScoreView::MoveSelectedObjects(int code, int delta)
{
    CScScore* score = GetScore();
    CScSelect* select = score ? score->GetSelect() : nullptr;
    if (!select)
        return;
    select->InvalidateItems();
    CMString name = ActionName(kNameObjectMove);
    const bool opened = CScActionProcess::StartProcess(code, score, &name, true);
    // Symbols anchored to a time are made again at their new place and report the copies they became.
    CMPtrArray results;
    CScMoveRequest request{&results, delta, CMPoint()};
    select->SetAttribute(code, 0, &request);
    select->InvalidateItems();
    CMPtrArray entries;
    for (int i = 0; i < results.GetSize(); ++i) {
        const auto* result = static_cast<const CScMoveResult*>(results.GetAt(i));
        if (result && result->pNewObject)
            entries.Add(new CScContainerActionData{result->pTargetBar, result->pNewObject, 0});
    }
    if (opened) {
        if (score->IsPartScore()) {
            CScActionProcess::EndProcess(false, nullptr, nullptr, true);
        } else {
            SelectListedObjects(&entries);
            ScKeyMoveRecord record{&entries, code == MakeActionCode("OffX") ? CMPoint(delta, 0) : CMPoint(0, delta)};
            CScActionProcess::EndProcess(true, score, &record, true);
        }
    }
    for (int i = 0; i < entries.GetSize(); ++i)
        delete static_cast<CScContainerActionData*>(entries.GetAt(i));
    for (int i = 0; i < results.GetSize(); ++i)
        delete static_cast<CScMoveResult*>(results.GetAt(i));
    RefreshScoreViews(false);
}

void CScoreView::SelectListedObjects(CMPtrArray* entries)
{
    CScScore* score = GetScore();
    CScSelect* select = score ? score->GetSelect() : nullptr;
    if (!select || !entries)
        return;
    for (int i = 0; i < entries->GetSize(); ++i)
        select->SelectObject(static_cast<CScContainerActionData*>(entries->GetAt(i))->pTemplate, Qt::ShiftModifier,
                             false);
}

void CScoreView::OnCmd_ArrowKey(int key)
{
    CScScore* score = GetScore();
    if (!score)
        return;
    CCaretHideGuard guard(this);
    CScSelect* select = score->GetSelect();
    unsigned char vertical = 0;
    // Notes and rests among the selection (or the note being entered) take the vertical keys as pitch steps;
    // a selection of rests alone moves them by their own steps (the score tells by the vertical byte).
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && score->CanMoveSelectionByKey(&vertical)) {
        score->MoveNotesByKey(key == Qt::Key_Up ? kStepUp : kStepUp + 1, vertical != 0);
        RefreshScoreViews(false);
        return;
    }
    if (select && select->IsObjectSelectMode()) {
        switch (key) {
        case Qt::Key_Escape:
            on_OnCmd_Arrow_triggered();
            break;
        case Qt::Key_Left:
        case Qt::Key_Right:
            MoveSelectedObjects(MakeActionCode("OffX"), key == Qt::Key_Left ? -kArrowStep : kArrowStep);
            break;
        case Qt::Key_Up:
        case Qt::Key_Down:
            MoveSelectedObjects(MakeActionCode("OffY"), key == Qt::Key_Up ? -kArrowStep : kArrowStep);
            break;
        default:
            break;
        }
        update();
        return;
    }
    if (IsEditBlocked())
        return;
    // The plain keys walk the caret: left and right from note to note, up and down between the staves.
    int command = 0;
    switch (key) {
    case Qt::Key_Left:
        command = 1;
        break;
    case Qt::Key_Right:
        command = 2;
        break;
    case Qt::Key_Up:
        command = 3;
        break;
    case Qt::Key_Down:
        command = 4;
        break;
    default:
        return;
    }
    if (score->MoveCaret(command)) {
        RefreshScoreViews(false);
        ScrollToCurrentPage(false, false);
    }
    update();
}

void CScoreView::OnCmd_ShiftArrowKey(int id)
{
    CScScore* score = GetScore();
    CScSelect* select = score ? score->GetSelect() : nullptr;
    if (!select)
        return;
    const bool isKey = id >= kCmdShiftLeft && id <= kCmdShiftDown;
    const int direction = isKey ? id - kCmdShiftLeft : -1; // 0 left, 1 right, 2 up, 3 down
    unsigned char vertical = 0;
    if ((direction == 2 || direction == 3) && score->CanMoveSelectionByKey(&vertical)) {
        score->MoveNotesByKey(direction == 2 ? kOctaveUp : kOctaveUp + 1, vertical != 0);
        RefreshScoreViews(false);
        return;
    }
    if (isKey && select->IsObjectSelectMode()) {
        const bool horizontal = direction < 2;
        const int delta = (direction == 0 || direction == 2) ? -kShiftArrowStep : kShiftArrowStep;
        MoveSelectedObjects(MakeActionCode(horizontal ? "OffX" : "OffY"), delta);
        return;
    }
    auto selectCaretBar = [&] {
        on_OnCmd_Arrow_triggered();
        if (CScBar* bar = score->GetCurrentBar(true))
            select->SelectBar(bar, bar->GetSuperSystemStaff(), 0);
    };
    if (id == Qt::Key_Shift) {
        select->ClearSelection(false);
        selectCaretBar();
        ScrollToCurrentPage(false, false);
    } else if (select->IsAnySelected() && isKey) {
        CMString name = ActionName(kNameRangeExtend);
        const bool opened = CScActionProcess::StartProcess(MakeActionCode("SelR"), score, &name, true);
        if (select->ConvertToRange()) {
            select->ExtendRange(direction);
            int firstBar = -1;
            int lastBar = -1;
            select->GetSelectRange(&firstBar, &lastBar, nullptr, nullptr, nullptr);
            int firstStaff = -1;
            int lastStaff = -1;
            select->GetStaffRange(&firstStaff, &lastStaff);
            if (firstBar >= 0 && lastBar >= 0 && firstStaff >= 0 && lastStaff >= 0) {
                // The caret goes to the end that moved: the start for left and up, the end for right and down.
                const bool atEnd = direction == 1 || direction == 3;
                CScStaff* staff = score->GetStaffAt(atEnd ? lastStaff : firstStaff);
                CScBar* bar = staff ? staff->GetBarAt(atEnd ? lastBar : firstBar) : nullptr;
                if (bar) {
                    score->SetCaretBarAndTime(bar, 0);
                    ScrollToCurrentPage(true, false);
                }
            }
            RefreshScoreViews(false);
            if (opened)
                CScActionProcess::EndProcess(true, score, nullptr, true);
        } else {
            if (opened)
                CScActionProcess::EndProcess(true, score, nullptr, true);
            selectCaretBar();
        }
    } else if (!select->IsAnySelected() && isKey) {
        selectCaretBar();
        ScrollToCurrentPage(false, false);
    }
    RefreshScoreViews(false);
}

void CScoreView::OnCmd_SmallArrowKey(int id)
{
    CScScore* score = GetScore();
    CScSelect* select = score ? score->GetSelect() : nullptr;
    if (!select || id < kCmdSmallLeft || id > kCmdSmallDown)
        return;
    if (score->GetEdit() && score->GetEdit()->GetActiveEditWidget())
        return;
    const int direction = id - kCmdSmallLeft;
    unsigned char vertical = 0;
    const bool movable = score->CanMoveSelectionByKey(&vertical);
    if ((direction == 2 || direction == 3) && movable) {
        score->MoveNotesByKey(direction == 2 ? kSemitoneUp : kSemitoneUp + 1, vertical != 0);
        RefreshScoreViews(false);
        return;
    }
    if ((direction == 0 || direction == 1) && score->CanNudgeSelection()) {
        // Selected notes (and what hangs on them) nudge a few units within their bars.
        score->NudgeSelectedBars(direction == 0 ? 1 : 2);
        RefreshScoreViews(false);
        return;
    }
    if (select->IsObjectSelectMode()) {
        const bool horizontal = direction < 2;
        MoveSelectedObjects(MakeActionCode(horizontal ? "OffX" : "OffY"), (direction % 2) == 0 ? -1 : 1);
    }
}

void CScoreView::OnCmd_JumpMeasTo(int id)
{
    CScScore* score = GetScore();
    CScoreDoc* doc = GetScoreDoc();
    if (!score || !doc || doc->IsPlayingDoc() || IsEditBlocked() || id < kCmdFirstBar || id > kCmdLastPageBar)
        return;
    {
        CCaretHideGuard guard(this);
        if (CScEdit* edit = score->GetEdit())
            edit->CloseEditWidgets();
        score->MoveCaret(CaretCodeOf(id));
        CScSelect* select = score->GetSelect();
        if (select && select->IsAnySelected()) {
            select->ClearSelection(false);
            RefreshScoreViews(false);
        }
        ScrollToCurrentPage(false, false);
    }
    ShowJumpBarNumber();
}

void CScoreView::ShowJumpBarNumber()
{
    CScScore* score = GetScore();
    QWidget* top = parentWidget();
    for (int level = 1; top && level < 3; ++level)
        top = top->parentWidget();
    auto* button = top ? top->findChild<QToolButton*>(QStringLiteral("JumpMeasBtn")) : nullptr;
    if (!score || !button)
        return;
    const int bar = score->GetCurrentBarNo();
    CScStaff* staff = score->GetStaffAt(0);
    button->setText(QStringLiteral("%1/%2      ").arg(bar + 1).arg(staff ? staff->GetBarCount() : 0));
}

void CScoreView::OnCmd_ChangeOctave(int)
{
    // The octave of typed notes follows the previous chord; this command has nothing left to choose.
}

void CScoreView::OnCmd_NoteInput(int id)
{
    CScScore* score = GetScore();
    if (!score || IsEditBlocked())
        return;
    if (id >= kCmdPitchC && id <= kCmdPitchB) {
        CScoreDoc* doc = GetScoreDoc();
        if (doc && doc->IsPlayingDoc())
            return;
        CCaretHideGuard guard(this);
        EnterPitchAtCaret(score, id - kCmdPitchC);
        RefreshScoreViews(false);
        ScrollToCurrentPage(false, false);
        return;
    }
    if (id != kCmdRest)
        return;
    if (!score->IsEditStatus()) {
        CMString name = ActionName(kNameNotesToRests);
        const bool opened = CScActionProcess::StartProcess(MakeActionCode("CNtR"), score, &name, true);
        score->ConvertSelectedChordsToRests();
        if (opened)
            CScActionProcess::EndProcess(true, score, nullptr, true);
    } else if (CMidiPlayer* player = CMidiPlayer::GetMusicPlayer();
               player && GetScoreDoc() && GetScoreDoc()->IsRecording()) {
        // While the keyboard records, the score is not edited under the player's caret: the rest waits in the
        // recorder, among the keys played, at the tick it was asked for.
        player->GetMidiRecorder()->AddEvent(0, 0, static_cast<unsigned>(player->GetCurrentTick()), 0, 0, 0);
        return;
    } else {
        score->InsertRestAtCaret();
    }
    RefreshScoreViews(false);
}

void CScoreView::OnCmd_RepeatInputNote(int)
{
    if (CScScore* score = GetScore()) {
        score->RepeatInputNote(true);
        RefreshScoreViews(false);
    }
}

void CScoreView::OnCmd_InsertBarRepeatSymbol(int id)
{
    if (CScScore* score = GetScore()) {
        score->InsertMeasureRepeat(id != kCmdOneBarRepeat ? 1 : 0);
        RefreshScoreViews(false);
    }
}

void CScoreView::OnCmd_Tuplet(int id)
{
    CScScore* score = GetScore();
    // The score takes the count as a byte: an id far out of range must not wrap into a valid count.
    const int count = id - kCmdTupletBase;
    if (!score || count < 2 || count > 10)
        return;
    score->OnTupletCommand(static_cast<unsigned char>(count));
    RefreshScoreViews(false);
}

void CScoreView::OnCmd_ViewVoice(int id)
{
    if (GetScore() && GetFrameView())
        GetFrameView()->SetViewVoice(static_cast<unsigned char>(id - 12));
}

void CScoreView::OnCmd_DirectReverse()
{
    CScScore* score = GetScore();
    CScSelect* select = score ? score->GetSelect() : nullptr;
    if (!select)
        return;
    if (select->IsAnySelected()) {
        CMString name = ActionName(kNamePlacement);
        const int code = MakeActionCode("BaPl");
        const bool opened = CScActionProcess::StartProcess(code, score, &name, true);
        CMPtrArray spanners;
        CScCurveFlipRecord record = CollectingRecord(&spanners);
        select->SetAttribute(code, CurrentVoice(score), &record);
        score->SendAttributeToSpanners(static_cast<unsigned int>(code), &spanners);
        // The list goes with the step: the part scores turn the same spanners.
        if (opened)
            CScActionProcess::EndProcess(true, score, &spanners, true);
        RefreshScoreViews(false);
        return;
    }
    auto* head = qobject_cast<CScNoteHead*>(score->GetEditTarget());
    CScStem* stem = head ? head->GetSuperStem() : nullptr;
    if (!score->IsInputCursorActive() || !stem)
        return;
    CMString name = ActionName(kNameStemDirection);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("RESD"), score, &name, true);
    // The user's direction, on the whole beam for a beamed note: a bare stem end would fall back to the
    // automatic direction at the chord's next layout.
    stem->SetStemDirectionByUser(stem->GetAutoStemType() == 1 ? 2 : 1);
    if (opened)
        CScActionProcess::EndProcess(true, stem, nullptr, true);
    RefreshScoreViews(false);
}

void CScoreView::OnCmd_KindChange()
{
    CScScore* score = GetScore();
    CScSelect* select = score ? score->GetSelect() : nullptr;
    if (!select)
        return;
    const int code = MakeActionCode("ChKn");
    const unsigned char voice = CurrentVoice(score);
    CMString name = ActionName(kNameKindChange);
    const bool opened = CScActionProcess::StartProcess(code, score, &name, true);
    CScEdit* edit = score->GetEdit();
    if (CScObject* edited = edit ? edit->GetEditObject() : nullptr) {
        if (edited->IsKindOf(MakeKindCode("Atic")) || edited->IsKindOf(MakeKindCode("DYNA")) ||
            edited->IsKindOf(MakeKindCode("GUIT")))
            edited->SetAttribute(code, voice, nullptr);
    }
    CMPtrArray spanners;
    CScCurveFlipRecord record = CollectingRecord(&spanners);
    select->InvalidateItems();
    select->SetAttribute(code, voice, &record);
    select->InvalidateItems();
    score->SendAttributeToSpanners(static_cast<unsigned int>(code), &spanners);
    if (opened)
        CScActionProcess::EndProcess(true, score, &spanners, true);
    RefreshScoreViews(false);
}

void CScoreView::ShiftSelectionEnds(const char* code, int nameEntry)
{
    CScScore* score = GetScore();
    CScSelect* select = score ? score->GetSelect() : nullptr;
    if (!select)
        return;
    const int action = MakeActionCode(reinterpret_cast<const char(&)[5]>(*code));
    CMString name = ActionName(nameEntry);
    const bool opened = CScActionProcess::StartProcess(action, score, &name, true);
    select->InvalidateItems();
    select->SetAttribute(action, CurrentVoice(score), nullptr);
    select->InvalidateItems();
    if (opened)
        CScActionProcess::EndProcess(true, score, nullptr, true);
    RefreshScoreViews(false);
}

void CScoreView::OnCmd_StartForward()
{
    ShiftSelectionEnds("StFr", 259);
}

void CScoreView::OnCmd_StartBackward()
{
    ShiftSelectionEnds("StBk", 260);
}

void CScoreView::OnCmd_EndForward()
{
    ShiftSelectionEnds("EdFr", 261);
}

void CScoreView::OnCmd_EndBackward()
{
    ShiftSelectionEnds("EdBk", 262);
}

void CScoreView::OnCmd_Enter()
{
    CScScore* score = GetScore();
    if (!score)
        return;
    if (score->IsEditStatus()) {
        if (CScEdit* edit = score->GetEdit())
            edit->EndEdit(true);
        InvalidateScoreImage();
    }
    RefreshScoreViews(false);
}
