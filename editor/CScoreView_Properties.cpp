// Property commands of the palettes and menus on the selected objects: shown or hidden, symbol size, brace
// kind, line width, style and arrow, the combine relation, chord view, note heads, beam connection and
// colour. Each turns its command id into a value and hands it to the selection in one undo step; objects
// that do not know a property ignore it.
#include "editor/CScoreView.h"

#include "foundation/core/CMColorRef.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/root/ActionCompletions.h"
#include "score/root/ActionData.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/staves/CScStaff.h"

namespace {

// Falls back to voice 0 when the score carries no head-voice settings. The score itself must not
// be null; every caller in these commands tests it first.
int CurrentVoice(CScScore* score)
{
    return score->GetHeadVoice() ? score->GetHeadVoice()->GetCurrentVoice() : 0;
}

// Null both when the score has no edit and when the edit holds no object, so callers test the
// result before setting an attribute.
CScObject* EditedObject(CScScore* score)
{
    CScEdit* edit = score->GetEdit();
    return edit ? edit->GetEditObject() : nullptr;
}

bool AnySelected(CScScore* score)
{
    return score->GetSelect() && score->GetSelect()->IsAnySelected();
}

} // namespace

// The value travels as an untyped pointer, so its type has to fit the code: a bool for "SHOb", a
// qint32 for "SymZ" and "BRAC", an unsigned char for "StBD". It points at a local of the calling
// command, which stays valid until this call returns.
void CScoreView::ApplyToSelection(int code, int nameEntry, int voice, void* value, bool partScoreWithoutData)
{
    CScScore* score = GetScore();
    CScSelect* select = score ? score->GetSelect() : nullptr;
    if (!select)
        return;
    CMString name = LoadTableString(4, nameEntry);
    // The attribute is set whether or not a step was opened here; the result only decides if this
    // method also ends the step, so that a start and its end stay paired.
    const bool opened = CScActionProcess::StartProcess(code, score, &name, true);
    // Invalidated before and after the change, because hiding or resizing an object can alter the
    // area it covers: the first call deals with the old look, the second with the new one.
    select->InvalidateItems();
    select->SetAttribute(code, voice, value);
    select->InvalidateItems();
    if (opened) {
        // With the flag set, a part score ends its step with no score and no value, while any
        // other score passes both on. Showing and symbol size set the flag; brace kind and beam
        // connection leave it off and so pass their value in either case.
        if (partScoreWithoutData && score->IsPartScore())
            CScActionProcess::EndProcess(false, nullptr, nullptr, true);
        else
            CScActionProcess::EndProcess(true, score, value, true);
    }
    RefreshScoreViews(false);
}

void CScoreView::OnCmd_Display(int id)
{
    CScScore* score = GetScore();
    if (!score || !AnySelected(score))
        return;
    // Only 57201 hides. Any other id shows, and the name entry follows the value: 278 for shown,
    // 279 for hidden.
    bool shown = id != 57201;
    ApplyToSelection(MakeActionCode("SHOb"), shown ? 278 : 279, CurrentVoice(score), &shown, true);
}

// 57204 has no case of its own and takes the starting value of 100, as does any id outside the
// range.
void CScoreView::OnCmd_Ratio(int id)
{
    int percent = 100;
    switch (id) {
    case 57202:
        percent = 50;
        break;
    case 57203:
        percent = 75;
        break;
    case 57205:
        percent = 150;
        break;
    case 57206:
        percent = 200;
        break;
    case 57207:
        percent = 300;
        break;
    case 57208:
        percent = 400;
        break;
    default:
        break;
    }
    OnCmd_RatioWithRealPercent(percent);
}

void CScoreView::OnCmd_RatioWithRealPercent(int percent)
{
    CScScore* score = GetScore();
    if (!score)
        return;
    const int code = MakeActionCode("SymZ");
    qint32 value = percent;
    // While editing, the selection is left alone even if there is no edited object; the two routes
    // never both run.
    if (score->IsEditStatus()) {
        // The object being edited takes its size at once; the edit's own step records it.
        if (CScObject* edited = EditedObject(score))
            edited->SetAttribute(code, CurrentVoice(score), &value);
        return;
    }
    if (AnySelected(score))
        ApplyToSelection(code, 263, CurrentVoice(score), &value, true);
}

void CScoreView::OnCmd_BraceKind(int id)
{
    CScScore* score = GetScore();
    if (!score || score->IsEditStatus() || !AnySelected(score))
        return;
    // The kind is the distance from the first id: 57210 gives 0, 57212 gives 2.
    qint32 kind = id - 57210;
    ApplyToSelection(MakeActionCode("BRAC"), 264, CurrentVoice(score), &kind, false);
}

namespace {

// Line width, style and arrow: straight to the edited line while one is edited (no step of their own),
// else to the selection in one step.
void ApplyLineAttribute(CScoreView* view, bool toSelectionWhileEditing, const char* code, int nameEntry,
                        qint32 value)
{
    CScScore* score = view->GetScore();
    if (!score)
        return;
    // MakeActionCode takes a reference to an array of five chars, but the array size was lost when
    // the code became a pointer. The cast restores it, so a caller must pass a literal of four
    // letters plus its terminator.
    const int action = MakeActionCode(reinterpret_cast<const char(&)[5]>(*code));
    // With toSelectionWhileEditing set, the selection branch is taken even during an edit, and
    // then only if something is selected.
    if (score->IsEditStatus() && !toSelectionWhileEditing) {
        if (CScObject* edited = EditedObject(score))
            edited->SetAttribute(action, 0, &value);
    } else if (AnySelected(score)) {
        CScSelect* select = score->GetSelect();
        CMString name = LoadTableString(4, nameEntry);
        const bool opened = CScActionProcess::StartProcess(action, score, &name, true);
        select->SetAttribute(action, 0, &value);
        select->InvalidateItems();
        if (opened)
            CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    }
    // The refresh goes through the working view, which need not be the view passed in and may be
    // null.
    if (CScoreView* working = CScoreView::GetWorkingScoreView())
        working->RefreshScoreViews(false);
}

} // namespace

void CScoreView::OnCmd_LineWidth(int id)
{
    static const int widths[] = {1, 2, 3, 4, 6, 8, 10, 12, 16, 20}; // 57182..57191
    // 57182 gives index 0 and width 1, 57186 gives index 4 and width 6; an id outside the table
    // gets width 4 instead of reading past it.
    const int index = id - 57182;
    OnCmd_LineWidthWithRealVal(index >= 0 && index < 10 ? widths[index] : 4);
}

void CScoreView::OnCmd_LineWidthWithRealVal(int width)
{
    ApplyLineAttribute(this, m_applyToSelectionWhileEditing, "LWid", 265, width);
}

void CScoreView::OnCmd_LineStyle(int id)
{
    ApplyLineAttribute(this, m_applyToSelectionWhileEditing, "LSty", 266, id == 57192 ? 1 : 0);
}

void CScoreView::OnCmd_ArrowKind(int id)
{
    // The kind counts from 57194, so 57196 sends 2.
    ApplyLineAttribute(this, m_applyToSelectionWhileEditing, "ASty", 267, id - 57194);
}

void CScoreView::OnCmd_CombineRelation(int id)
{
    CScScore* score = GetScore();
    CScSelect* select = score ? score->GetSelect() : nullptr;
    // Asks for object select mode rather than for any selection, unlike the symbol size and brace
    // commands.
    if (!select || score->IsEditStatus() || !select->IsObjectSelectMode())
        return;
    qint32 combine = id == 57198 ? 0 : 1;
    const int code = MakeActionCode("CgSu");
    CMString name = LoadTableString(4, 268);
    const bool opened = CScActionProcess::StartProcess(code, score, &name, true);
    select->InvalidateItems();
    select->SetAttribute(code, 0, &combine);
    select->InvalidateItems();
    if (opened)
        CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    RefreshScoreViews(false);
}

void CScoreView::OnCmd_ChangeChordView(int id)
{
    CScScore* score = GetScore();
    CScSelect* select = score ? score->GetSelect() : nullptr;
    // Four views are accepted, 57265 to 57268 as 0 to 3. Other ids and a multiple selection leave
    // before a step is opened.
    const int view = id - 57265;
    if (!select || score->IsEditStatus() || view < 0 || view > 3 || select->IsMultiSelected())
        return;
    qint32 value = view;
    const int code = MakeActionCode("ChCV");
    // Views 0 and 3 share the name entry 275.
    CMString name = LoadTableString(4, view == 1 ? 276 : view == 2 ? 277 : 275);
    const bool opened = CScActionProcess::StartProcess(code, score, &name, true);
    select->InvalidateItems();
    select->SetAttribute(code, 0, &value);
    select->InvalidateItems();
    if (opened)
        CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    RefreshScoreViews(false);
}

namespace {

// The first selected head of the current voice, when its staff is (drum) or is not (normal) a drum staff.
CScNoteHead* HeadForHeadCommand(CScScore* score, bool drum)
{
    CScSelect* select = score->GetSelect();
    if (!select || score->IsEditStatus())
        return nullptr;
    auto* head = qobject_cast<CScNoteHead*>(
        select->GetFirstSelectedObject(ScKind::kNoteHead, static_cast<unsigned char>(CurrentVoice(score))));
    CScStaff* staff = head ? head->GetStaff() : nullptr;
    // A head without a staff fails both the normal and the drum test, so neither command goes on.
    return staff && staff->IsDrumStaff() == drum ? head : nullptr;
}

} // namespace

// The head found is only a gate. The type then goes to the whole selection, counted from 21: 57270
// gives 21, 57275 gives 26.
void CScoreView::OnCmd_ChangeNoteHead(int id)
{
    CScScore* score = GetScore();
    if (!score || !HeadForHeadCommand(score, false))
        return;
    ApplyHeadType(id - 57270 + 21);
}

// Drum types start at 1000, apart from the normal ones: 57286 gives 1000, 57290 gives 1004.
void CScoreView::OnCmd_ChangeDrumNoteHead(int id)
{
    CScScore* score = GetScore();
    if (!score || !HeadForHeadCommand(score, true))
        return;
    ApplyHeadType(id - 57286 + 1000);
}

// One "CNHP" step that gives the selected heads the head type; the record goes to the part scores.
void CScoreView::ApplyHeadType(int headType)
{
    // Score and selection are used untested here, because HeadForHeadCommand has already proved
    // both; a new caller must do the same.
    CScScore* score = GetScore();
    ScNotePropertiesRecord record;
    record.hasHeadType = 1;
    record.headType = headType;
    CScSelect* select = score->GetSelect();
    CMString name = LoadTableString(4, 270);
    // Two codes are at work: the step is opened as "CNHP" and ends with the whole record, while
    // the objects receive "NtHT" with the head type alone.
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("CNHP"), score, &name, true);
    select->InvalidateItems();
    select->SetAttribute(MakeActionCode("NtHT"), CurrentVoice(score), &record.headType);
    select->InvalidateItems();
    if (opened)
        CScActionProcess::EndProcess(true, score, &record, true);
    RefreshScoreViews(false);
}

void CScoreView::OnCmd_ChangeBeamConnection(int id)
{
    CScScore* score = GetScore();
    if (!score || score->IsEditStatus())
        return;
    // Stored as an unsigned char because the attribute is passed by address; 8002 gives 2.
    unsigned char connection = static_cast<unsigned char>(id - 8000);
    ApplyToSelection(MakeActionCode("StBD"), 43, CurrentVoice(score), &connection, false);
}

void CScoreView::OnCmd_SetColour(const QColor& colour)
{
    CScScore* score = GetScore();
    // A cancelled colour dialog answers with an invalid colour, which would paint everything black.
    if (!score || !colour.isValid() || !AnySelected(score))
        return;
    CScSelect* select = score->GetSelect();
    ScColourActionData record;
    // Only red, green and blue are kept; the alpha of the chosen colour is dropped.
    record.colour = CMColorRef(colour.red(), colour.green(), colour.blue());
    const int code = MakeActionCode("SetC");
    CMString name = LoadTableString(4, 240);
    const bool opened = CScActionProcess::StartProcess(code, score, &name, true);
    select->InvalidateItems();
    select->SetAttribute(code, CurrentVoice(score), &record.colour);
    select->InvalidateItems();
    if (opened)
        CScActionProcess::EndProcess(true, score, &record, true);
    RefreshScoreViews(false);
}
