// The rest's own attribute commands and keyboard moves.
#include "score/notes/CScRest.h"

#include "score/connectors/CScMultiFermata.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/services/ScEditorHost.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"

#include <algorithm>
#include <cstring>

namespace {

int RecordInt(void* data)
{
    int value = 0;
    if (data)
        std::memcpy(&value, data, sizeof value);
    return value;
}

short RecordShort(void* data)
{
    short value = 0;
    if (data)
        std::memcpy(&value, data, sizeof value);
    return value;
}

unsigned char RecordByte(void* data, int offset = 0)
{
    return data ? static_cast<unsigned char*>(data)[offset] : 0;
}

// Sizes are percent of the staff's; nothing outside 1..400 can be drawn sensibly.
constexpr int kMinSizePercent = 1;
constexpr int kMaxSizePercent = 400;

} // namespace

void CScRest::ForwardToChildren(int code, int value, void* data)
{
    QVector<CScObject*> children;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject())
        children.append(sub);
    for (CScObject* child : children)
        child->SetAttribute(code, value, data);
}

int CScRest::SetAttribute(int code, int value, void* data)
{
    if (!IsInVoice(static_cast<unsigned char>(value)))
        return 0;
    switch (code) {
    case MakeActionCode("BaPl"):
        if (!data || (RecordByte(data, 8) & 1) != 0)
            CScBaseNote::SetAttribute(code, value, data);
        return 0;
    case MakeActionCode("ChSS"):
        CScBaseNote::SetAttribute(code, value, data);
        return 0;
    case MakeActionCode("Mnmk"):
        Invalidate();
        ToggleNoteMark(RecordShort(data), true);
        Invalidate();
        return 0;
    case MakeActionCode("Nmcl"):
        Invalidate();
        RemoveAllNoteMarks();
        Invalidate();
        return 0;
    case MakeActionCode("NoEM"):
        MoveByKey(RecordByte(data));
        return 0;
    case MakeActionCode("NtHZ"):
    case MakeActionCode("SymZ"):
        Invalidate();
        SetSizePercent(static_cast<short>(std::clamp(RecordInt(data), kMinSizePercent, kMaxSizePercent)));
        ForwardToChildren(code, value, data);
        ReinsertNoteMarks(static_cast<unsigned long>(-1));
        Invalidate();
        return 0;
    case MakeActionCode("RstT"):
        Invalidate();
        SetRestType(RecordByte(data));
        Invalidate();
        return 0;
    case MakeActionCode("SHOb"): {
        if (data)
            SetVisible((RecordByte(data) & 1) != 0);
        for (int i = 0; i < GetTupletCount(); ++i) {
            CScTuplet* tuplet = GetTuplet(static_cast<short>(i));
            if (tuplet && tuplet->IsSelected())
                tuplet->SetAttribute(code, value, data);
        }
        if (CScMultiFermata* fermata = GetMultiFermata())
            fermata->SetAttribute(code, value, data);
        ForwardToChildren(code, value, data);
        return 0;
    }
    case MakeActionCode("VUDS"):
        MoveToStaff(RecordByte(data) == 1 ? 1 : 2);
        return 0;
    case MakeActionCode("DelO"):
        // A deleted rest takes its marks with it.
        CScBaseNote::SetAttribute(code, value, data);
        return 0;
    default:
        CScBaseNote::SetAttribute(code, value, data);
        if (!IsDeleted())
            ForwardToChildren(code, value, data);
        return 0;
    }
}

void CScRest::CompleteAction(int code, void* data)
{
    if (code == MakeActionCode("NoEE")) {
        MoveByKey(RecordByte(data));
        return;
    }
    CScBaseNote::CompleteAction(code, data);
}

void CScRest::MoveByKey(unsigned char key)
{
    const int s = GetStaffSize();
    const int half = s / 2;
    switch (key) {
    case 3:
    case 5:
        MoveBy(0, -half);
        break;
    case 4:
    case 6:
        MoveBy(0, half);
        break;
    case 7:
        MoveBy(0, -2 * s);
        break;
    case 8:
        MoveBy(0, 2 * s);
        break;
    default:
        break;
    }
}

void CScRest::MoveToStaff(unsigned char direction)
{
    Invalidate();
    CScBar* shown = GetShownBar();
    CScStaff* staff = shown ? shown->GetStaff() : nullptr;
    if (!staff || staff->GetStaffType() != CScStaff::kTypeNormal || (direction != 1 && direction != 2))
        return;
    auto step = [direction](CScBar* bar) {
        return direction == 1 ? bar->GetBarInPrevStaff() : bar->GetBarInNextStaff();
    };
    CScBar* target = step(shown);
    while (target && target->GetSuperSystemStaff() && !target->GetSuperSystemStaff()->IsVisible())
        target = step(target);
    CScStaff* targetStaff = target ? target->GetStaff() : nullptr;
    if (!targetStaff || targetStaff->GetStaffType() != CScStaff::kTypeNormal)
        return;
    if (target == GetSuperBar())
        target = nullptr;
    if (target == GetViewBarInStaffStep())
        return;
    RemoveViewBarAlias();
    SetViewBarInStaffStep(target);
    ApplyAutoDirection();
    AddViewBarAlias();
    Invalidate();
}

int CScRest::MoveBy(int dx, int dy)
{
    // A whole-bar rest is centred in its bar, not placed at a time: a sideways nudge only shifts it from
    // there.
    if (dx != 0 && IsMeasureRest()) {
        SetTimeSliceOffsetX(static_cast<short>(GetTimeSliceOffsetX() + dx));
        Invalidate();
        dx = 0;
    }
    const int moved = CScBaseNote::MoveBy(dx, dy);
    if (dy != 0)
        UpdateLinkedLayout();
    return moved;
}

namespace {

constexpr int kCursorHorizontalResize = 6;
constexpr int kCursorPointingHand = 13;

} // namespace

bool CScRest::SetMouseCursor(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (score && score->IsEditStatus()) {
        ScEditorHost::Get()->SetBusyCursor(kCursorPointingHand);
        return true;
    }
    if (!point)
        return false;
    const short part = HitPart(dc, point);
    SetHitPartID(part);
    if (part == 0) {
        ScEditorHost::Get()->SetBusyCursor(kCursorPointingHand);
        return true;
    }
    // The dot handle and the two drag directions move sideways or along one axis.
    if (part == kPartDotHandle || part == kPartDragVertical || part == kPartDragHorizontal) {
        ScEditorHost::Get()->SetBusyCursor(kCursorHorizontalResize);
        return true;
    }
    const CMPoint offset = GetDrawOffset();
    QPoint moved(point->x() - offset.x(), point->y() - offset.y());
    return CScBaseNote::SetMouseCursor(dc, &moved, modifiers);
}
