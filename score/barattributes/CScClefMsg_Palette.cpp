// A clef chosen in the clef palette, placed by a click: a new clef from a bar on, a staff type with its clef
// on the first bar, or a clef change inside a bar.

#include "score/barattributes/CScClefMsg.h"

#include "foundation/draw/CMDC.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/strings/CMStringList.h"
#include "score/barattributes/BarAttributeChanges.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/root/CScScore.h"
#include "score/services/ScClefQuestion.h"
#include "score/services/ScEditorHost.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"

namespace {

constexpr int kActionNameTable = 4;
constexpr int kWarningTable = 5;
constexpr int kCourtesyClefSize = 75;

// The staff type a clef brings: percussion 1, tablature 5, number staff 4, any other clef a normal staff.
unsigned char StaffTypeOfClef(unsigned char clef)
{
    switch (clef) {
    case 13:
        return 1;
    case 15:
        return 5;
    case 16:
        return 4;
    default:
        return 0;
    }
}

// The warning for a clef without pitches (percussion, tablature, number staff) placed where it cannot go.
int PitchlessClefWarning(unsigned char clef)
{
    return clef == 13 ? 18 : (clef == 15 ? 19 : 17);
}

bool IsPitchlessClef(unsigned char clef)
{
    return clef == 13 || clef == 15 || clef == 16;
}

// A bar of one or two lines is a drum staff's: a clef there is refused.
bool RefuseOnDrumStaff(CScBar* bar)
{
    const unsigned char kind = bar->GetStaffLineKind();
    if (kind != 1 && kind != 2)
        return false;
    ScEditorHost::Get()->ShowWarning(QStringLiteral("Cannot insert a clef on a drum staff."));
    return true;
}

bool AskChangeClef(int* answer)
{
    const int preselected = ApplicationMode::Get() == ApplicationMode::kNotation ? 0 : 1;
    *answer = preselected;
    return ScClefQuestion::Get()->AskChangeClef(preselected, answer);
}

} // namespace

bool CScClefMsg::MouseMove(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (!score || !score->IsEditStatus() || !point)
        return MouseMoveOnPlacedClef(point);
    CScObject* parent = GetSuperObject();
    auto* page = qobject_cast<CScPage*>(parent);
    CMPoint local;
    CMPoint at(*point);
    CScBar* bar = page ? page->FindBarAtPoint(&at, &local, false, false) : nullptr;
    if (!bar)
        return false;
    // The clef shows on the staff under the pointer, at the pointer's x, drawn with that staff's line space.
    SetSuperObject(bar);
    SetOffsetPoint(local.x(), 0);
    if (dc) {
        const CMPoint origin = dc->GetWindowOrg();
        dc->OffsetWindowOrg(bar->GetPositionOnPages() + GetOffsetPoint());
        Draw(dc, score);
        dc->SetWindowOrg(origin);
    }
    SetSuperObject(parent);
    SetOffsetPoint(point->x(), point->y());
    return true;
}

bool CScClefMsg::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (!score || !score->IsEditStatus() || !point)
        return MouseDownOnPlacedClef(dc, point, modifiers);
    auto* page = qobject_cast<CScPage*>(GetSuperObject());
    if (!page)
        page = qobject_cast<CScPage*>(GetSuperObjectOfKind(ScKind::kPage));
    CMPoint local;
    CMPoint at = point ? CMPoint(*point) : CMPoint();
    CScBar* bar = page ? page->FindBarAtPoint(&at, &local, false, false) : nullptr;
    if (!bar)
        return true;
    CScGuideBar* column = bar->GetSuperGuideBar();
    const int time = column ? column->FindTimeAtPosX(local.x(), 0, nullptr) : -1;
    SetPosX(local.x());
    if (time >= 0)
        SetTimePosition(time);
    const unsigned char type = GetClefType();
    const int barNo = bar->GetBarNo();
    if (IsPitchlessClef(type) && barNo != 0 && time <= 0) {
        ScEditorHost::Get()->ShowWarning(LoadTableString(kWarningTable, PitchlessClefWarning(type)));
        return true;
    }
    const bool atStart = time == -1 || (column && local.x() <= column->GetPosKeySign());
    if (!atStart) {
        if (RefuseOnDrumStaff(bar))
            return false;
        InsertClefInBar(bar);
        return true;
    }
    CScScore* barScore = bar->GetScore();
    int answer = 0;
    if (barNo != 0) {
        if (RefuseOnDrumStaff(bar))
            return false;
        if (!AskChangeClef(&answer))
            return true;
        CMString name = LoadTableString(kActionNameTable, 23);
        const bool opened = CScActionProcess::StartProcess(MakeActionCode("CleC"), barScore, &name, true);
        SetClefFromBar(bar, type, answer);
        if (CScBar* previous = bar->GetPrevBar())
            previous->UpdateLayout(0, true);
        if (opened)
            CScActionProcess::EndProcess(true, nullptr, nullptr, false);
        return true;
    }
    CScStaff* staff = bar->GetStaff();
    const unsigned char clefStaffType = StaffTypeOfClef(type);
    const unsigned char staffType = staff ? staff->GetStaffType() : 0;
    if (clefStaffType == 0 && staffType == 0) {
        if (RefuseOnDrumStaff(bar))
            return false;
        if (!AskChangeClef(&answer))
            return true;
        CMString name = LoadTableString(kActionNameTable, 21) + LoadTableString(kActionNameTable, 2);
        const bool opened = CScActionProcess::StartProcess(MakeActionCode("CleC"), barScore, &name, true);
        SetClefFromBar(bar, type, answer);
        if (opened)
            CScActionProcess::EndProcess(true, nullptr, nullptr, false);
        return true;
    }
    if (clefStaffType == staffType || !staff)
        return true;
    if (RefuseOnDrumStaff(bar))
        return false;
    if (!staff->CanChangeStaffType(clefStaffType)) {
        ScEditorHost::Get()->ShowWarning(LoadTableString(kWarningTable, clefStaffType == 4 ? 15 : 16));
        return true;
    }
    if (!AskChangeClef(&answer))
        return true;
    CMString name = LoadTableString(kActionNameTable, 22) + LoadTableString(kActionNameTable, 2);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("CleC"), barScore, &name, true);
    ChangeStaffTypeAndClef(bar, type, clefStaffType, answer);
    // The part scores repeat the change from the clef and staff type.
    unsigned char data[2] = {type, clefStaffType};
    if (opened)
        CScActionProcess::EndProcess(true, nullptr, data, false);
    return true;
}

void CScClefMsg::InsertClefInBar(CScBar* bar)
{
    if (!bar)
        return;
    CScStaff* staff = bar->GetStaff();
    const unsigned char type = GetClefType();
    const unsigned char staffType = staff ? staff->GetStaffType() : 0;
    if (IsPitchlessClef(type)) {
        if (staffType != StaffTypeOfClef(type))
            ScEditorHost::Get()->ShowWarning(LoadTableString(kWarningTable, PitchlessClefWarning(type)));
        return;
    }
    if (staffType == 1 || staffType == 2 || staffType == 4 || staffType == 5 || staffType == 7)
        return;
    const int time = GetStoredTimePosition();
    unsigned char previousClef = bar->GetClefType();
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (!sub->IsKindOf(ScKind::kClef))
            continue;
        if (sub->GetStoredTimePosition() > time)
            break;
        previousClef = static_cast<CScClefMsg*>(sub)->GetClefType();
    }
    int answer = 0;
    if (!AskChangeClef(&answer))
        return;
    CMString name = LoadTableString(kActionNameTable, 25);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("CleA"), bar->GetScore(), &name, true);
    auto* clef = qobject_cast<CScClefMsg*>(CreateScObject(&CScClefMsg::staticMetaObject, bar));
    if (clef) {
        clef->CopyClef(this);
        clef->SetClefSize(kCourtesyClefSize);
        clef->SetStaffLineKind(static_cast<char>(bar->GetStaffLineKindAtTime(static_cast<short>(time))));
        bar->AddSubObject(clef);
        const int x = GetPosX();
        // The change carries on bar after bar until a later clef change stops it; the answer decides whether
        // the heads keep their pitch and move or keep their place and change their pitch.
        bool carryOn = ApplyClefChangeToBar(bar, type, previousClef, x, answer);
        for (CScBar* next = bar->GetNextBar(); carryOn && next; next = next->GetNextBar())
            carryOn = ApplyClefChangeToBar(next, type, previousClef, -1, answer);
        bar->UpdateLayout(0, true);
        // The heads moved in this bar and the bars after it, up to the next clef and beyond their staff
        // (ledger lines): the whole score is drawn again, as for a clef change at a bar's start.
        if (CScScore* score = bar->GetScore())
            score->Invalidate();
    }
    if (opened)
        CScActionProcess::EndProcess(true, nullptr, nullptr, false);
}
