// A head under the mouse: its handles (the head, the accidental, the digit of a number-staff head), the
// cursor, the press (preview, selection, the Alt-copy), the drag (pitch by staff steps, the chord or its time
// slice sideways, the accidental's offset) as one undo step, the rubber band, selection and context menu.

#include "score/notes/CScNoteHead.h"

#include "score/notes/CScStem.h"

#include "foundation/shortkeys/CShortKeyPress.h"
#include "foundation/strings/CMStringList.h"
#include "score/connectors/CScTie.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScEditorHost.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <cstdlib>

namespace {

constexpr int kActionNameTable = 4;
constexpr int kCursorVerticalResize = 5;
constexpr int kCursorHorizontalResize = 6;
constexpr int kCursorPointingHand = 13;

enum HitPartOfHead : short
{
    kHitNone = -1,
    kHitHead = 1,
    kHitVertical = 2,
    kHitHorizontal = 3,
    kHitVariety = 4,
    kHitNumber = 5,
};

// Set by an Alt-click copy until the next release; set while a horizontal drag moves its column's slices.
bool gbAltCopy = false;
bool gbColumnDrag = false;
// Whether the open drag transaction was opened by the drag (and so is closed by its release).
bool gbDragTransactionOpen = false;

int CursorOfPart(short part)
{
    switch (part) {
    case kHitVertical:
        return kCursorVerticalResize;
    case kHitHorizontal:
    case kHitVariety:
        return kCursorHorizontalResize;
    default:
        return kCursorPointingHand;
    }
}

unsigned char SliceMode(int modifiers)
{
    if (modifiers & CShortKeyPress::kControl)
        return 1;
    if (modifiers & CShortKeyPress::kShift)
        return 2;
    return 0;
}

// A tie's points lie in the absolute frame of the notes it joins (as a chord's slurs do): a point in the head's
// own frame reaches it shifted by the head's absolute place.
QPoint InTieFrame(const QPoint& point, const CMPoint& headPlace)
{
    return QPoint(point.x() + headPlace.x(), point.y() + headPlace.y());
}

} // namespace

void CScNoteHead::ResetMouseEditFlags()
{
    gbAltCopy = false;
    gbColumnDrag = false;
    gbDragTransactionOpen = false;
}

short CScNoteHead::HitPart(CMDC* dc, QPoint* point)
{
    CScStem* chord = GetSuperStem();
    if (!point || !IsDrawable() || !chord || !chord->IsEditableInCurrentVoice())
        return kHitNone;
    const int s = chord->GetStaffSize();
    const CMPoint p(*point);
    if (chord->IsOnNumberStaff()) {
        // The digit is taken where it is inked: inside its box but in the hole of a "0" or beside a "1" the
        // press falls through to the accidental or to what lies under the digit.
        if (GetBoundRect().PtInRect(p) && CScObject::HitPart(dc, point) != kHitNone)
            return kHitNumber;
        const int q = chord->IsGrace() ? 75 : 100;
        CMRect variety = GetVarietyRect();
        variety.OffsetRect(0, -(s * 5 * q / 200) - GetHeadPosY() - GetGraceOffsetY());
        return variety.PtInRect(p) ? kHitVariety : kHitNone;
    }
    CMPoint corrected = p;
    if (GetViewBarInStaffStep())
        corrected = p - GetViewBarOffset();
    const int w = CalcHeadSize();
    if (std::abs(corrected.x() - w / 2) <= w / 2 && std::abs(corrected.y()) <= s * GetSizePercent() / 200)
        return kHitHead;
    if (GetVarietyRect().PtInRect(p))
        return kHitVariety;
    return kHitNone;
}

bool CScNoteHead::SetMouseCursor(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (point && !(score && score->IsEditStatus())) {
        const short part = HitPart(dc, point);
        SetHitPartID(part);
        if (part >= kHitHead && part <= kHitNumber) {
            ScEditorHost::Get()->SetBusyCursor(CursorOfPart(part));
            return true;
        }
    }
    if (!point)
        return false;
    const CMPoint origin = GetAbsolutePos();
    for (int i = 0; i < GetTieCount(); ++i) {
        QPoint moved = InTieFrame(*point, origin);
        CScTie* tie = GetTie(static_cast<short>(i));
        if (tie && tie->SetMouseCursor(dc, &moved, modifiers))
            return true;
    }
    return false;
}

bool CScNoteHead::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    if (!point)
        return false;
    if (CScObject::MouseDown(dc, point, modifiers)) {
        CScStem* chord = GetSuperStem();
        if (CShortKeyPress::CheckModifierKind(modifiers, CShortKeyPress::kHeadAlone))
            PlayOnEdit();
        else if (chord)
            chord->PlayNotesWhenEditing();
        CScSelect* select = GetSelect();
        if (select)
            select->SelectObject(this, modifiers, true);
        if (IsSelected() && (modifiers & CShortKeyPress::kAlt) != 0) {
            // The copy stays with the ties; the clicked head goes where the drag that follows takes it.
            CMString name = LoadTableString(kActionNameTable, 33);
            const bool opened =
                CScActionProcess::StartProcess(MakeActionCode("OCNH"), GetScore(), &name, true);
            DuplicateInChord();
            if (chord && chord->IsSelected() && select) {
                select->RemoveSelectObject(chord, false);
                select->SelectObject(this, CShortKeyPress::kAlt, false);
            }
            if (opened)
                CScActionProcess::EndProcess(true, this, nullptr, true);
            SetHitPartID(kHitVertical);
            gbAltCopy = true;
        }
        return true;
    }
    const CMPoint origin = GetAbsolutePos();
    for (int i = 0; i < GetTieCount(); ++i) {
        QPoint moved = InTieFrame(*point, origin);
        CScTie* tie = GetTie(static_cast<short>(i));
        if (tie && tie->MouseDown(dc, &moved, modifiers))
            return true;
    }
    return CScObjectList::MouseDown(dc, point, modifiers);
}

bool CScNoteHead::MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (!score)
        return false;
    if (score->IsEditStatus())
        return true;
    const short part = HitPart(dc, point);
    SetHitPartID(part);
    if (part == kHitNone)
        return false;
    SetCurrentEditObject(this);
    CScSelect* select = GetSelect();
    if (CScStem* chord = GetSuperStem(); chord && select)
        select->SelectObject(chord, modifiers, true);
    return true;
}

bool CScNoteHead::MouseMove(CMDC* dc, QPoint* point, int modifiers)
{
    Q_UNUSED(dc);
    CScScore* score = GetScore();
    if (!point || (score && score->IsEditStatus()))
        return true;
    CScStem* chord = GetSuperStem();
    CScSelect* select = GetSelect();
    if (!chord || !select)
        return true;
    if (IsInCurrentVoice() && !IsEditStarted()) {
        SetEditStarted(true);
        CMString name = LoadTableString(kActionNameTable, 34);
        gbDragTransactionOpen = CScActionProcess::StartProcess(MakeActionCode("CNHI"), score, &name, true);
        if (score)
            score->SelectSingleObject(this);
        SetDragStart(true);
        gbColumnDrag = false;
    }
    const CMPoint p(*point);
    const CMPoint delta = p - select->GetDragStartPos();
    short part = GetHitPartID();
    if (part == kHitHead) {
        if (delta.x() == 0 && delta.y() == 0)
            return true;
        part = std::abs(delta.x()) - std::abs(delta.y()) < 1 ? kHitVertical : kHitHorizontal;
        SetHitPartID(part);
        ScEditorHost::Get()->SetBusyCursor(CursorOfPart(part));
    }
    auto origin = [this](CMPoint start) {
        if (IsDragStart()) {
            SetPosDragOrigin(start);
            SetDragStart(false);
        }
        return GetPosDragOrigin();
    };
    const int s = chord->GetStaffSize();
    switch (part) {
    case kHitVertical: {
        const CMPoint o = origin(GetAbsolutePos());
        const int dy = delta.y() + o.y() - GetAbsolutePos().y();
        // Half a line space is one staff step; a staff too small to have one cannot be dragged in pitch.
        const int halfSpace = s / 2;
        if (dy == 0 || halfSpace <= 0)
            break;
        const int n = -(dy / halfSpace);
        const unsigned char keyBefore = GetMIDIKey();
        MoveSteps(static_cast<short>(n), true);
        UpdateTiedHeads();
        select->SetCurMousePos(p);
        if (GetMIDIKey() != keyBefore)
            PlayOnEdit();
        break;
    }
    case kHitHorizontal: {
        auto* bar = GetSuperBar();
        CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
        const bool first = IsDragStart();
        const CMPoint o = origin(GetAbsolutePos());
        if (first && !chord->IsGrace() && column) {
            gbColumnDrag = true;
            column->SaveTimeSlicePositions(true);
        }
        const int dx = delta.x();
        if (dx == 0)
            break;
        chord->Invalidate();
        if (IsStretch() && !chord->IsSelected()) {
            SetPosX(o.x() + dx - chord->GetAbsolutePos().x());
        } else {
            const bool shiftCtrl =
                (modifiers & CShortKeyPress::kShift) && (modifiers & CShortKeyPress::kControl);
            // The scan layout keeps the x each chord was found at: the chord itself goes as far as the pointer
            // went, and the bar reads its time from where it now stands.
            if (IsScanMode() || chord->IsGrace() || shiftCtrl || !column) {
                chord->MoveBy(o.x() + dx - GetAbsolutePos().x(), 0);
            } else {
                column->Invalidate();
                column->SaveTimeSlicePositions(false);
                column->MoveTimeSlice(chord->GetTimePosition(), dx, SliceMode(modifiers));
                column->Invalidate();
            }
        }
        select->SetCurMousePos(p);
        chord->Invalidate();
        break;
    }
    case kHitVariety: {
        const CMPoint o = origin(CMPoint(GetVarietyPosX(), 0));
        int x = delta.x() + o.x();
        Invalidate();
        // The accidental stays left of its head, and not further than twenty line spaces.
        if (x > GetPosX())
            x = 0;
        if (x < GetPosX() - 20 * s)
            x = GetPosX() - 20 * s;
        SetVarietyPosX(static_cast<short>(x));
        Invalidate();
        select->SetCurMousePos(p);
        break;
    }
    case kHitNumber: {
        const CMPoint o = origin(GetAbsolutePos());
        const int dx = delta.x() + o.x() - GetAbsolutePos().x();
        auto* bar = GetSuperBar();
        CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
        if (dx == 0 || !column)
            break;
        const CMRect bound = GetBoundRect();
        const int x = chord->GetPosX() + dx;
        if (column->GetPosNoteStart() <= x + bound.left() &&
            x + bound.right() <= column->GetViewWidth() - column->GetWidthPreview()) {
            bar->Invalidate();
            column->MoveTimeSlice(chord->GetTimePosition(), dx, SliceMode(modifiers));
            bar->Invalidate();
            select->SetCurMousePos(p);
        }
        break;
    }
    default:
        break;
    }
    return true;
}

bool CScNoteHead::MouseUp(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (score && score->IsEditStatus()) {
        if (!point)
            return false;
        const CMPoint origin = GetAbsolutePos();
        for (int i = 0; i < GetTieCount(); ++i) {
            QPoint moved = InTieFrame(*point, origin);
            CScTie* tie = GetTie(static_cast<short>(i));
            if (tie && tie->MouseUp(dc, &moved, modifiers))
                return true;
        }
        return false;
    }
    if (gbAltCopy) {
        if (CScStem* chord = GetSuperStem())
            chord->Invalidate();
        gbAltCopy = false;
    }
    Invalidate();
    if (IsEditStarted()) {
        if (gbColumnDrag) {
            CScBar* bar = GetSuperBar();
            if (CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr)
                column->StoreTimeSliceOffsets();
            gbColumnDrag = false;
        }
        SetEditStarted(false);
        // The part scores repeat the drag from the head's key, spelling and accidental style.
        unsigned char data[3] = {GetMIDIKey(), static_cast<unsigned char>(CalcVarietyKind(true)),
                                 GetVarietyStyle()};
        if (gbDragTransactionOpen) {
            gbDragTransactionOpen = false;
            CScActionProcess::EndProcess(true, this, data, true);
        }
    }
    return true;
}

CScObject* CScNoteHead::HitTest(CMDC* dc, QPoint* point)
{
    if (point) {
        const CMPoint origin = GetAbsolutePos();
        for (int i = 0; i < GetTieCount(); ++i) {
            QPoint moved = InTieFrame(*point, origin);
            CScTie* tie = GetTie(static_cast<short>(i));
            if (CScObject* hit = tie ? tie->HitTest(dc, &moved) : nullptr)
                return hit;
        }
    }
    return CScObjectList::HitTest(dc, point);
}

void CScNoteHead::IntersectsRect(CMRect rect)
{
    CScStem* chord = GetSuperStem();
    if (chord && chord->IsOnNumberStaff() && chord->GetFirstNoteHead() != this)
        return;
    CScObject::IntersectsRect(rect);
    if (GetTieCount() > 0) {
        // A tie lies in the frame of the notes it joins. Its start head tests it; a tie broken over two
        // systems is tested by both heads, since each system shows a piece of it.
        CMRect moved = rect;
        moved.OffsetRect(GetAbsolutePos());
        for (int i = 0; i < GetTieCount(); ++i) {
            CScTie* tie = GetTie(static_cast<short>(i));
            if (!tie)
                continue;
            tie->SetAnchorObject(this);
            if (tie->GetStartNoteHead() == this || tie->IsCrossSystem())
                tie->IntersectsRect(moved);
        }
    }
    CScObjectList::IntersectsRect(rect);
}

void CScNoteHead::SetSelected(bool on)
{
    CScObjectList::SetSelected(on);
    CScSelect* select = GetSelect();
    if (select && (select->IsObjectSelectMode() || select->IsRectSelectMode()))
        return;
    for (int i = 0; i < GetTieCount(); ++i) {
        if (CScTie* tie = GetTie(static_cast<short>(i)))
            tie->SetFlag(kFlagSelected, on, false);
    }
}

bool CScNoteHead::AddContextMenuItems(QMenu* menu)
{
    if (!menu)
        return false;
    // The menu is a widget of the view: the view builds the head's entries (its drum-staff variant on drum
    // staves, the scan layout without the last group).
    ScEditorHost::Get()->FillNoteHeadContextMenu(menu, IsOnDrumStaff(), IsScanMode());
    return true;
}
