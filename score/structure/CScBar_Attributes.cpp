#include "score/barattributes/BarAttributeChanges.h"
#include "score/barattributes/CScClefMsg.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/core/KindCode.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <climits>

void CScBar::ChangeKeySign(CScKeySignMsg* keyTemplate, bool transposeNotes, char direction,
                           bool transposeChords, bool soundingKey)
{
    ::ChangeKeySign(this, keyTemplate, transposeNotes, direction, transposeChords, soundingKey);
}

namespace {

// The display modes of a bar's key and time signature (view attributes); 0 and 1 show as needed.
constexpr int kSignModeAlwaysShow = 2;
constexpr int kSignModeAlwaysHide = 3;

bool ShownByMode(int mode, bool needed)
{
    if (mode == kSignModeAlwaysHide)
        return false;
    return mode == kSignModeAlwaysShow || needed;
}

// Whether the staff that holds the bar hides a sign at every bar head (its view mode, set in the staff's
// properties), whatever the bar's own display mode says.
bool StaffHides(const CScBar* bar, unsigned char mode)
{
    for (CScObject* up = bar->GetSuperObject(); up; up = up->GetSuperObject()) {
        if (up->IsKindOf(ScKind::kStaff))
            return static_cast<CScStaff*>(up)->GetViewMode(mode);
    }
    return false;
}

} // namespace

bool CScBar::ShowsOpeningClef() const
{
    return GetClefType() != 0 && !StaffHides(this, CScStaff::kViewHideStartClef);
}

bool CScBar::ShowsKeySignAtHead(bool atSystemStart)
{
    if (StaffHides(this, CScStaff::kViewHideKeySign))
        return false;
    CScBar* prev = GetPrevBar();
    const bool changed =
        !prev || prev->GetKeyAcciKind() != GetKeyAcciKind() || prev->GetKeyAcciCount() != GetKeyAcciCount();
    return ShownByMode(GetKeySignMode(), atSystemStart || changed);
}

bool CScBar::IsTimeChangedFromPrevBar()
{
    CScGuideBar* column = GetSuperGuideBar();
    if (!column)
        return false;
    CScGuideBar* prevColumn = column->GetPrevBar();
    if (!prevColumn || column->HasOtherTimeThan(*prevColumn))
        return true;
    CScBar* prev = GetPrevBar();
    auto* time = qobject_cast<CScTimeSignMsg*>(GetTimeSign());
    auto* prevTime = prev ? qobject_cast<CScTimeSignMsg*>(prev->GetTimeSign()) : nullptr;
    // A signature of another beat at the same bar time is a staff writing the column's time in its own
    // figures (3/2 over 9/4); it stays as it was until the bar time changes.
    return time && prevTime && time->GetTimeDn() == prevTime->GetTimeDn() && !time->IsEqual(prevTime);
}

bool CScBar::ShowsTimeSignAtHead(bool timeChanged) const
{
    if (StaffHides(this, CScStaff::kViewHideTimeSign))
        return false;
    return ShownByMode(GetTimeSignMode(), timeChanged);
}

void CScBar::SetBarLineKind(unsigned char kind, bool thisBarOnly)
{
    ::SetBarLineKind(this, kind, thisBarOnly);
}

void CScBar::ChangeClef(int clef, int mode)
{
    SetClefFromBar(this, clef, mode);
}

unsigned char CScBar::GetEndClefType()
{
    CScClefMsg* last = nullptr;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* clef = qobject_cast<CScClefMsg*>(sub);
        if (clef && !clef->IsDeleted() && (!last || clef->GetPosX() >= last->GetPosX()))
            last = clef;
    }
    // Drum, number and tablature staves answer their own clef whatever the bar holds.
    const unsigned char own = GetClefTypeAtX(INT_MIN);
    if (CScStaff* staff = GetStaff()) {
        switch (staff->GetStaffType()) {
        case CScStaff::kTypeDrum1:
        case CScStaff::kTypeDrum2:
        case CScStaff::kTypeDrumMap:
        case CScStaff::kTypeNumber:
        case CScStaff::kTypeTablature:
            return own;
        default:
            break;
        }
    }
    return last ? last->GetClefType() : GetClefType();
}
