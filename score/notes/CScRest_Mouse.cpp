// The rest under the mouse: selecting, dragging up and down or sideways, and the dot handle.
#include "score/notes/CScRest.h"

#include "foundation/draw/CMDC.h"
#include "foundation/strings/CMStringList.h"
#include "score/barattributes/InsertionPlacement.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScEditorHost.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/NoteInsertion.h"
#include "settings/strings/EditActionNames.h"

#include "foundation/services/ApplicationMode.h"

#include <cstdlib>

namespace {

constexpr int kCursorCross = 2;
constexpr int kCursorHorizontalResize = 6;
constexpr int kControlModifier = 0x04000000;
constexpr int kShiftModifier = 0x02000000;

} // namespace

bool CScRest::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    if (!point)
        return false;
    CScScore* score = GetScore();
    if (score && score->IsEditStatus())
        return PlaceFromPalette(*point, modifiers);
    if (IsEditableInCurrentVoice() && CScObject::MouseDown(dc, point, modifiers)) {
        if (CScSelect* selection = score->GetSelect())
            selection->SelectObject(this, modifiers, true);
        return true;
    }
    const CMPoint offset = GetDrawOffset();
    QPoint moved(point->x() - offset.x(), point->y() - offset.y());
    return CScBaseNote::MouseDown(dc, &moved, modifiers);
}

bool CScRest::PlaceFromPalette(QPoint point, int modifiers)
{
    CScObject* home = GetSuperObject();
    CMPoint inBar;
    CScBar* bar = FindBarUnderPagePoint(this, CMPoint(point.x(), point.y()), &inBar);
    if (!bar)
        return false;
    // The template visits the bar so that its x turns into the bar's time, and goes back to the page after.
    SetSuperObject(bar);
    SetOffsetPoint(inBar);
    CScStaff* staff = bar->GetStaff();
    const bool numberStaff = staff && staff->GetStaffType() == CScStaff::kTypeNumber;
    const bool fits = GetFlag(kFlag13) == numberStaff;
    if (fits) {
        SetFlag(kFlag10, GetFlag(kFlag11) && (modifiers & kControlModifier) != 0, true);
        // One click, one undo step, and the same rest in the part scores, as a rest typed at the caret.
        CMString name = StepEntryActionName(GetNoteType(), true);
        const bool opened = CScActionProcess::StartProcess(MakeActionCode("StIR"), GetScore(), &name, true);
        CScObject* made = bar->InsertNote(this, inBar.x(), 1, 1, 1);
        bar->SetNoDurationAdjust(false);
        if (made)
            bar->RespaceAfterClick();
        else
            bar->UpdateLayout(0, false);
        // The view redraws only what is marked, and nothing else marks the new rest.
        if (made) {
            made->SetCachedRect(CMRect());
            made->Invalidate();
        }
        CScNoteInsertionRecord record;
        record.pTemplate = this;
        record.pNewNote = made;
        if (opened)
            CScActionProcess::EndProcess(made != nullptr, bar, made ? &record : nullptr, true);
    }
    SetSuperObject(home);
    SetOffsetPoint(point.x(), point.y());
    return fits;
}

bool CScRest::DrawPalettePreview(CMDC* dc, QPoint point)
{
    CScObject* home = GetSuperObject();
    CMPoint inBar;
    CScBar* bar = FindBarUnderPagePoint(this, CMPoint(point.x(), point.y()), &inBar);
    if (!bar)
        return false;
    // Shown where the click would insert it: in the bar under the pointer, its middle at the pointer.
    SetSuperObject(bar);
    SetOffsetPoint(inBar.x(), inBar.y() + GetBoundRect().height() / 2);
    if (dc) {
        const CMPoint origin = dc->GetWindowOrg();
        dc->OffsetWindowOrg(bar->GetPositionOnPages() + GetOffsetPoint());
        Draw(dc, GetScore());
        dc->SetWindowOrg(origin);
    }
    SetSuperObject(home);
    SetOffsetPoint(point.x(), point.y());
    return true;
}

bool CScRest::MouseMove(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (point && score && score->IsEditStatus())
        return DrawPalettePreview(dc, *point);
    CScSelect* selection = score ? score->GetSelect() : nullptr;
    if (!point || !selection || score->IsEditStatus())
        return false;
    if (!m_bEditStarted) {
        m_bEditStarted = true;
        CMString name = LoadTableString(4, 121);
        CScActionProcess::StartProcess(MakeActionCode("CReI"), score, &name, true);
        score->SelectSingleObject(this);
        SetDragStart(true);
        m_bColumnDrag = false;
        m_bDragOriginSet = false;
    }
    const CMPoint start = selection->GetDragStartPos();
    const int dx = point->x() - start.x();
    const int dy = point->y() - start.y();
    short part = GetHitPartID();
    if (part == 0 && (dx != 0 || dy != 0)) {
        part = IsOnNumberStaff() || std::abs(dx) - std::abs(dy) > 0 ? kPartDragHorizontal : kPartDragVertical;
        SetHitPartID(part);
        ScEditorHost::Get()->SetBusyCursor(part == kPartDragHorizontal ? kCursorHorizontalResize
                                                                       : kCursorCross);
    }
    const int s = GetStaffSize();
    switch (part) {
    case kPartDotHandle:
        DragDotHandle(point->x());
        break;
    case kPartDragVertical: {
        if (!m_bDragOriginSet) {
            m_dragOrigin = GetAbsolutePos();
            m_bDragOriginSet = true;
        }
        const int step = GetNoteType() >= 3 ? s / 2 : s;
        int d = dy + m_dragOrigin.y() - GetAbsolutePos().y();
        if (step > 0)
            d = d / step * step;
        if (d != 0) {
            MoveBy(0, d);
            ReinsertNoteMarks(static_cast<unsigned long>(-1));
        }
        break;
    }
    case kPartDragHorizontal: {
        CScBar* bar = GetSuperBar();
        CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
        if (!m_bDragOriginSet) {
            m_dragOrigin = GetAbsolutePos();
            m_bDragOriginSet = true;
            if (!IsGrace() && column) {
                m_bColumnDrag = true;
                column->SaveTimeSlicePositions(true);
            }
        }
        if (dx == 0)
            break;
        // The pointer lies on the pages, the rest in its bar's frame: it moves as far as the pointer went.
        if (ApplicationMode::Get() == ApplicationMode::kScan || IsMeasureRest()) {
            MoveBy(m_dragOrigin.x() + dx - GetAbsolutePos().x(), 0);
        } else if (column && m_bColumnDrag) {
            const unsigned char kind = (modifiers & kControlModifier) ? 1
                                       : (modifiers & kShiftModifier) ? 2
                                                                      : 0;
            column->Invalidate();
            column->SaveTimeSlicePositions(false);
            column->MoveTimeSlice(GetTimePosition(), dx, kind);
            column->Invalidate();
        }
        selection->SetCurMousePos(CMPoint(point->x(), point->y()));
        break;
    }
    default:
        break;
    }
    return true;
}

bool CScRest::MouseUp(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (score && score->IsEditStatus() && point) {
        const CMPoint offset = GetDrawOffset();
        QPoint moved(point->x() - offset.x(), point->y() - offset.y());
        return CScBaseNote::MouseUp(dc, &moved, modifiers);
    }
    Invalidate();
    if (m_bEditStarted) {
        if (m_bColumnDrag) {
            CScBar* bar = GetSuperBar();
            if (CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr)
                column->StoreTimeSliceOffsets();
            m_bColumnDrag = false;
        }
        m_bEditStarted = false;
        m_bDragOriginSet = false;
        SetDragStart(false);
        CScActionProcess::EndProcess(true, this, nullptr, false);
    }
    return true;
}
