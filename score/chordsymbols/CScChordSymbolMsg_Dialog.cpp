// The chord symbol edited by the mouse: the chord tool's press that opens the chord entry, and the chord
// dialog of a double click and of the Edit Chord command.
#include "score/chordsymbols/CScChordSymbolMsg.h"

#include "foundation/draw/CMDC.h"
#include "foundation/shortkeys/CShortKeyPress.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScSystem.h"
#include "score/services/ScEditorHost.h"
#include "score/services/ScSymbolDialogs.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"

#include <QList>

namespace {

// String table 4: the dialog edit's undo step.
constexpr int kNameChange = 171;
// String table 5: a press beside every bar.
constexpr int kMessageNoBar = 90;
// The drop's keys: Ctrl lines the chord names of the system up, the other key with Shift those of the staff.
constexpr int kAlignSystemModifierKind = 21;
constexpr int kAlignStaffModifierKind = 22;

} // namespace

short CScChordSymbolMsg::HitPart(CMDC*, QPoint* point)
{
    if (!point || !IsDrawable())
        return -1;
    // A symbol not drawn yet has no rectangles: it is measured first.
    if (m_rcTextFret.IsRectEmpty())
        Measure();
    const CMPoint at(*point);
    // Beside a name the diagram is grabbed on its own; shown alone it is the symbol.
    if (GetFlag9() && m_rcFret.PtInRect(at))
        return GetFlag8() ? 1 : 0;
    if (GetFlag8() && m_rcText.PtInRect(at))
        return 0;
    return -1;
}

bool CScChordSymbolMsg::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    CScEdit* edit = score ? score->GetEdit() : nullptr;
    auto* page = qobject_cast<CScPage*>(GetSuperObject());
    // Each press begins a drag of its own.
    m_bFretDragStarted = false;
    if (!edit || edit->GetEditObject() != this || !page || !point || GetFlag8() || GetFlag9())
        return CScObject::MouseDown(dc, point, modifiers);
    CMPoint at(*point);
    CMPoint local;
    CScBar* bar = page->FindBarAtPoint(&at, &local, false, false);
    if (!bar) {
        ScEditorHost::Get()->ShowWarning(LoadTableString(5, kMessageNoBar));
        return true;
    }
    const int zoom = dc ? dc->GetZoom() : 100;
    if (CScObject* hit = page->HitTestKind(dc, point, ScKind::kChordSymbol); hit && hit != this) {
        edit->OpenChordSymbolEdit(hit->GetSuperObjectOfKind(ScKind::kBar), hit, zoom, false);
        return true;
    }
    // The tool's symbol stands in the bar for as long as the entry takes its time and x from it: the beat or
    // note nearest the press.
    PlaceInBar(bar, local);
    edit->OpenChordSymbolEdit(bar, this, zoom, true);
    SetSuperObject(page);
    return true;
}

bool CScChordSymbolMsg::MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (!score || score->IsEditStatus() || !CScObject::MouseDoubleClick(dc, point, modifiers))
        return false;
    EditWithDialog();
    return true;
}

bool CScChordSymbolMsg::EditWithDialog()
{
    CScScore* score = GetScore();
    if (!score || score->IsEditStatus())
        return false;
    if (CScSelect* selection = score->GetSelect()) {
        if (selection->GetSelectedCount() > 1)
            selection->ClearSelection(true);
        selection->SelectObject(this, 0, true);
    }
    Invalidate();

    // The dialog works on a copy that reaches the score for its fonts but is no part of it; no transaction is
    // open meanwhile, so its setters record nothing.
    CScChordSymbolMsg working(GetSuperObject());
    working.CopyData(this);
    working.SetNoUndoable(true);
    bool applyToAll = false;
    if (!ScSymbolDialogs::Get()->EditChordSymbol(&working, &applyToAll))
        return false;

    CMString name = LoadTableString(4, kNameChange);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("MOFS"), score, &name, true);
    Invalidate();
    // A diagram that appears, or a name that goes so that the diagram stands alone, starts at its own place.
    if ((GetFlag8() && !working.GetFlag8()) || (!GetFlag9() && working.GetFlag9())) {
        SetFretLeft(0);
        SetFretTop(0);
    }
    SetRootKeyChar(working.GetRootKeyChar());
    SetRootAcci(working.GetRootAcci());
    SetBaseKeyChar(working.GetBaseKeyChar());
    SetBaseAcci(working.GetBaseAcci());
    SetFlag8(working.GetFlag8());
    SetFlag9(working.GetFlag9());
    SetSuffixString(working.GetSuffixString());
    SetStringOfFrets(working.GetStringOfFrets());
    SetNumOfFrets(working.GetNumOfFrets());
    SetFretBaseLineNo(working.GetFretBaseLineNo());
    SetFingerPos(working.GetFingerPos(), working.GetFingerPosCount());
    SetArcPos(working.GetArcPos(), working.GetArcPosCount());
    // What the dialog does not show is kept as the copy carries it: the sizes, the keys the chord plays
    // (after the suffix set its row's, the copy's own win) and whether it is a capo chord.
    SetSizePercent(static_cast<short>(working.GetSizePercent()));
    SetFretSizePercent(working.GetFretSizePercent());
    SetKeyNumbers(*working.GetKeyNumbers());
    SetCapoChord(working.IsCapoChord());
    if (applyToAll)
        ApplyViewFlagsToAll(&working);
    if (opened)
        CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    Invalidate();
    return true;
}

void CScChordSymbolMsg::ApplyViewFlagsToAll(CScChordSymbolMsg* source)
{
    CScScore* score = GetScore();
    if (!score || !source)
        return;
    QList<CScObject*> chords;
    score->CollectObjectsOfKind(ScKind::kChordSymbol, -1, &chords);
    for (CScObject* object : chords) {
        auto* chord = qobject_cast<CScChordSymbolMsg*>(object);
        if (!chord || chord == this || chord->IsDeleted())
            continue;
        chord->Invalidate();
        chord->SetFlag8(source->GetFlag8());
        chord->SetFlag9(source->GetFlag9());
        chord->Invalidate();
    }
}

void CScChordSymbolMsg::DragMoveTo(CScScore* score, CMPoint target, int modifiers, int mode)
{
    CScSelect* select = score ? score->GetSelect() : nullptr;
    if (GetHitPartID() != 1 || !select) {
        CScObject::DragMoveTo(score, target, modifiers, mode);
        auto* bar = qobject_cast<CScBar*>(GetSuperObject());
        if (mode == 1 && bar && !bar->GetFlag(CScBar::kFlagAuxiliaryBar)) {
            if (CShortKeyPress::CheckModifierKind(modifiers, kAlignSystemModifierKind))
                AlignOthersVertically(1);
            else if (CShortKeyPress::CheckModifierKind(modifiers, kAlignStaffModifierKind))
                AlignOthersVertically(2);
        }
        return;
    }
    if (!m_bFretDragStarted) {
        m_ptDragFretOrigin = CMPoint(m_nFretLeft, m_nFretTop);
        m_bFretDragStarted = true;
    }
    // Where the symbol stood when the drag began: the pointer's way since then is the diagram's.
    const CMPoint reference = select->GetDragStartPos() - select->GetMouseDownPos();
    const CMPoint origin = GetPositionOnPages(this);
    CMPoint point = origin + m_ptDragFretOrigin + (target - reference);
    if (CScObject* page = GetSuperObjectOfKind(ScKind::kPage))
        ClampPointToPage(page, &point, 12);
    SetFretLeft(static_cast<short>(point.x() - origin.x()));
    SetFretTop(static_cast<short>(point.y() - origin.y()));
    if (mode == 1)
        m_bFretDragStarted = false;
}

void CScChordSymbolMsg::CompleteAction(int code, void* data)
{
    auto* source = code == MakeActionCode("MOFS") ? qobject_cast<CScChordSymbolMsg*>(static_cast<CScObject*>(data))
                                                  : nullptr;
    if (!source || source == this)
        return;
    Invalidate();
    SetFretLeft(source->GetFretLeft());
    SetFretTop(source->GetFretTop());
    SetRootKeyChar(source->GetRootKeyChar());
    SetRootAcci(source->GetRootAcci());
    SetBaseKeyChar(source->GetBaseKeyChar());
    SetBaseAcci(source->GetBaseAcci());
    SetFlag8(source->GetFlag8());
    SetFlag9(source->GetFlag9());
    SetSuffixString(source->GetSuffixString());
    SetKeyNumbers(*source->GetKeyNumbers());
    SetStringOfFrets(source->GetStringOfFrets());
    SetNumOfFrets(source->GetNumOfFrets());
    SetFretBaseLineNo(source->GetFretBaseLineNo());
    SetFingerPos(source->GetFingerPos(), source->GetFingerPosCount());
    SetArcPos(source->GetArcPos(), source->GetArcPosCount());
    Invalidate();
}

char CScChordSymbolMsg::AlignOthersVertically(char mode)
{
    auto* bar = qobject_cast<CScBar*>(GetSuperObjectOfKind(ScKind::kBar));
    CScStaff* staff = bar ? bar->GetStaff() : nullptr;
    if (!bar || !staff)
        return 0;
    QList<CScBar*> bars;
    if (mode == 1) {
        CScSystemStaff* systemStaff = bar->GetSuperSystemStaff();
        CScSystem* system = systemStaff ? systemStaff->GetSystem() : nullptr;
        if (!system)
            return mode;
        for (int no = system->GetFirstBarNo(); no < system->GetFirstBarNo() + system->GetBarCount(); ++no)
            if (CScBar* each = staff->GetBarAt(no))
                bars.append(each);
    } else if (mode == 2) {
        for (int i = 0; i < staff->GetBarCount(); ++i)
            if (CScBar* each = staff->GetBarAt(i))
                bars.append(each);
    }
    const short step = GetStaffStep();
    const short offset = GetStaffStepOffsetY();
    for (CScBar* each : bars) {
        for (CScObject* sub = each->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (!sub->IsKindOf(ScKind::kChordSymbol) || sub->IsDeleted())
                continue;
            sub->Invalidate();
            sub->SetStaffStep(step);
            sub->SetStaffStepOffsetY(offset);
            sub->Invalidate();
        }
    }
    return mode;
}
