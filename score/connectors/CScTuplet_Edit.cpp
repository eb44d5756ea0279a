// The tuplet's answer to the editor: what lies under the mouse, the cursor, selecting, dragging its ends, its
// line, its hooks and its number (one undo step per drag), the double click that opens the tuplet dialog,
// nudges and the commands the editor sends to selected objects.
#include "score/connectors/CScTuplet.h"

#include "foundation/draw/CMDC.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/services/ScEditorHost.h"
#include "score/services/ScPreferenceStates.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/structure/CScBar.h"
#include "settings/prefs/CScTupletDefInfo.h"

#include <QPoint>
#include <cstdlib>

namespace {

constexpr int kActionNameTable = 4;
constexpr int kCursorSizeHorizontal = 6;
constexpr int kCursorSizeAll = 9;
constexpr int kCursorPointingHand = 13;
constexpr int kShiftModifier = 0x2000000;

bool Near(CMPoint p, int x, int y, int tolerance)
{
    return std::abs(p.x() - x) <= tolerance && std::abs(p.y() - y) <= tolerance;
}

bool InEditStatus(CScObject* object)
{
    CScScore* score = object->GetScore();
    return score && score->IsEditStatus();
}

// The record the editor's commands hand to SetAttribute: a result byte first, the value in the third field.
struct AttributeRecord
{
    int nResult;
    int nReserved;
    int nValue;
};

} // namespace

short CScTuplet::HitNumber(CMDC*, QPoint* point)
{
    CScBaseNote* first = GetFirstNote();
    if (!point || !first || !GetBoundRect().PtInRect(CMPoint(*point)))
        return -1;
    const int s = GetSystemLineSpace();
    const int pct = GetSizePercent();
    const int m = static_cast<int>(s * 1.4 * pct / 100);
    const int w = GetNumberCharCount() * s * pct / 100;
    const CMPoint start = GetStartPoint();
    const CMPoint end = GetEndPoint();
    const int x = (start.x() + end.x()) / 2 + m_textPosX - w / 2;
    const int y = (start.y() + end.y()) / 2 + m / 2 + m_textPosY;
    const CMRect rect(x, y - m, x + w, y);
    return rect.PtInRect(CMPoint(*point)) ? kHitNumber : -1;
}

short CScTuplet::HitPart(CMDC* dc, QPoint* point)
{
    if (!point || !IsDrawable() || !IsFirstNoteShown())
        return -1;
    const CMPoint p(*point);
    if (GetBraceShape() != 2) {
        const int t = dc ? dc->DPtoLP(3) : 3;
        const CMPoint start = GetStartPoint();
        const CMPoint end = GetEndPoint();
        if (Near(p, start.x(), start.y(), t))
            return kHitLineStart;
        if (Near(p, start.x(), start.y() + m_height, t))
            return kHitLeftHook;
        if (Near(p, end.x(), end.y() + m_height, t))
            return kHitRightHook;
    }
    const short number = HitNumber(dc, point);
    if (number != -1)
        return number;
    return GetFirstNote() && GetBoundRect().PtInRect(p) ? 0 : -1;
}

bool CScTuplet::SetMouseCursor(CMDC* dc, QPoint* point, int)
{
    if (InEditStatus(this))
        return false;
    const short hit = HitPart(dc, point);
    SetHitPartID(hit);
    if (hit == -1)
        return false;
    ScEditorHost::Get()->SetBusyCursor(kCursorPointingHand);
    return true;
}

bool CScTuplet::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    if (InEditStatus(this) || !CScObject::MouseDown(dc, point, modifiers))
        return false;
    CScSelect* select = GetSelect();
    if (select)
        select->SelectObject(this, modifiers, true);
    // The press comes through a note or through the selection, both in the frame of the notes, as the moves
    // do: the drag measures from it.
    m_lastMouse = CMPoint(*point);
    // The view sets the cursor again after the press and while the view redraws, through the pages, where
    // this hit test can miss; the drag keeps to the part the press took.
    m_nDragHit = GetHitPartID();
    return true;
}

bool CScTuplet::MouseMove(CMDC*, QPoint* point, int modifiers)
{
    if (!point || InEditStatus(this))
        return false;
    CScScore* score = GetScore();
    const CMPoint mouse(*point);
    if (!IsEditStarted()) {
        SetEditStarted(true);
        CMString name = LoadTableString(kActionNameTable, 132);
        CScActionProcess::StartProcess(MakeActionCode("CTuI"), score, &name, true);
        if (score)
            score->SelectSingleObject(this);
        m_dragOrigin = m_lastMouse;
        m_dragTextPos = CMPoint(m_textPosX, m_textPosY);
    }
    const CMPoint d = mouse - m_lastMouse;
    const bool moved = d != CMPoint(0, 0);
    bool changed = false;
    short hit = m_nDragHit;
    switch (hit) {
    case 0:
    case kHitLeftHook:
    case kHitRightHook:
        if (moved) {
            Invalidate();
            if (hit != kHitRightHook)
                SetStartOffset(m_startOffsetX + d.x(), m_startOffsetY + d.y());
            if (hit != kHitLeftHook)
                SetEndOffset(m_endOffsetX + d.x(), m_endOffsetY + d.y());
            changed = true;
        }
        break;
    case kHitLineStart:
        if (d.y() != 0) {
            // The line moves while the hook tips stay.
            Invalidate();
            SetHeight(static_cast<short>(m_height - d.y()));
            SetStartOffset(m_startOffsetX, m_startOffsetY + d.y());
            SetEndOffset(m_endOffsetX, m_endOffsetY + d.y());
            changed = true;
        }
        break;
    case kHitNumber:
    case kHitNumberHorizontal:
    case kHitNumberVertical: {
        const CMPoint off = mouse - m_dragOrigin;
        CMPoint pos = m_dragTextPos + off;
        if ((modifiers & kShiftModifier) == 0)
            hit = kHitNumber;
        else if (hit == kHitNumber && off != CMPoint(0, 0))
            // The direction is chosen once the number has left its place; a decision at no offset at all
            // would always lock the drag to vertical.
            hit = std::abs(off.x()) > std::abs(off.y()) ? kHitNumberHorizontal : kHitNumberVertical;
        m_nDragHit = hit;
        SetHitPartID(hit);
        if (hit == kHitNumberHorizontal) {
            ScEditorHost::Get()->SetBusyCursor(kCursorSizeHorizontal);
            pos.setY(m_dragTextPos.y());
        } else {
            ScEditorHost::Get()->SetBusyCursor(kCursorSizeAll);
            if (hit == kHitNumberVertical)
                pos.setX(m_dragTextPos.x());
        }
        if (pos != CMPoint(m_textPosX, m_textPosY)) {
            Invalidate();
            SetTextPosX(static_cast<short>(pos.x()));
            SetTextPosY(static_cast<short>(pos.y()));
            changed = true;
        }
        break;
    }
    default:
        return false;
    }
    m_lastMouse = mouse;
    if (changed)
        Invalidate();
    // A move that changes nothing is still the tuplet's: left to the selection it would drag the tuplet
    // as a whole, from a place it does not have.
    return true;
}

bool CScTuplet::MouseUp(CMDC*, QPoint*, int)
{
    if (InEditStatus(this))
        return false;
    if (IsEditStarted()) {
        SetEditStarted(false);
        CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    }
    return true;
}

bool CScTuplet::MouseDoubleClick(CMDC* dc, QPoint* point, int)
{
    const short hit = HitPart(dc, point);
    SetHitPartID(hit);
    if (hit == -1)
        return false;
    ScEditorHost::Get()->OpenTupletDialog(this);
    return true;
}

void CScTuplet::Invalidate()
{
    // The bracket and number lie in the notes' absolute frame and the tuplet stands in no bar: the plain
    // refresh would add them where the pages show nothing of them. They go through each end note, as the
    // two ends may stand on different pages; where it was drawn counts as well as where it stands now.
    if (CScScore* score = GetScore(); score && score->IsAbleToRefresh()) {
        CMRect rect = GetCachedRect();
        const CMRect bound = GetBoundRect();
        rect.UnionRect(&rect, &bound, false);
        AddRefreshRectThroughNotes(this, rect, {GetFirstNote(), GetLastNote()});
    }
    ResetCachedRect();
    if (CScBaseNote* first = GetFirstNote())
        first->Invalidate();
    if (CScBaseNote* last = GetLastNote())
        last->Invalidate();
}

void CScTuplet::OffsetX(int dx)
{
    SetStartOffset(m_startOffsetX + dx, m_startOffsetY);
    SetEndOffset(m_endOffsetX + dx, m_endOffsetY);
}

void CScTuplet::OffsetY(int dy)
{
    SetStartOffset(m_startOffsetX, m_startOffsetY + dy);
    SetEndOffset(m_endOffsetX, m_endOffsetY + dy);
}

int CScTuplet::SetAttribute(int code, int value, void* data)
{
    auto* record = static_cast<AttributeRecord*>(data);
    CScBaseNote* first = GetFirstNote();
    if (code == MakeActionCode("BaPl")) {
        if ((record && (record->nValue & 0xFF) == 0) || !first || first->IsSelected())
            return 0;
        Invalidate();
        SetJoinToNoteHead(!IsJoinToNoteHead());
        UpdateLayout();
        Invalidate();
        return 0;
    }
    if (code == MakeActionCode("ChKn")) {
        unsigned char type = static_cast<unsigned char>(GetBraceDispType() + 1);
        if (type > 4)
            type = 0;
        SetBraceDispType(type);
        // The number follows the new link line; the bracket ends stay where the user put them.
        PlaceText(GetBracketSide());
        return 0;
    }
    if (code == MakeActionCode("OffX")) {
        if (record)
            OffsetX(record->nValue);
        return 0;
    }
    if (code == MakeActionCode("OffY")) {
        if (record)
            OffsetY(record->nValue);
        return 0;
    }
    if (code == MakeActionCode("STup")) {
        // Only a full apply takes the defaults' ratio; one display value leaves the ratio alone, so the ratio
        // the user set for new tuplets must not keep it from an existing tuplet.
        const CScTupletDefInfo* defaults =
            ScPreferenceStates::Get() ? ScPreferenceStates::Get()->GetTupletDefInfo() : nullptr;
        const bool takesRatio = !defaults || defaults->GetActionProcessKind() == 0;
        if (!first || (takesRatio && !(IsScanMode() || CanApplyNoneStandardRatio())))
            return 0;
        Invalidate();
        ApplyDefInfo();
        UpdateLayout();
        if (CScBar* bar = first->GetSuperBar())
            bar->UpdateLayout(first->GetVoice(), false);
        if (record)
            *reinterpret_cast<unsigned char*>(record) = 1;
        Invalidate();
        return 0;
    }
    return CScObject::SetAttribute(code, value, data);
}

void CScTuplet::DoCommand(CScObject* select, int code, int kind)
{
    if (code == MakeActionCode("FSte")) {
        if (auto* selection = qobject_cast<CScSelect*>(select))
            selection->AddSelectObject(this, true);
        return;
    }
    CScObject::DoCommand(select, code, kind);
}

void CScTuplet::CompleteAction(int code, void*)
{
    if (code != MakeActionCode("STup"))
        return;
    CScScore* score = GetScore();
    const int voice = score && score->GetHeadVoice() ? score->GetHeadVoice()->GetCurrentVoice() : 0;
    SetAttribute(code, voice, nullptr);
}
