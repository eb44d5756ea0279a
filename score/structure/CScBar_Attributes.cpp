#include "score/barattributes/BarAttributeChanges.h"
#include "score/barattributes/CScClefMsg.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <climits>

void CScBar::ChangeKeySign(CScKeySignMsg* keyTemplate, bool transposeNotes, char direction,
                           bool transposeChords, bool soundingKey)
{
    ::ChangeKeySign(this, keyTemplate, transposeNotes, direction, transposeChords, soundingKey);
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
