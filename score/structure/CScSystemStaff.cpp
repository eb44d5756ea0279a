/*
 * Links one staff of the score to one system and answers what that staff shows there: its bars,
 * its line space, its name and its place between the neighbouring staves. The links to staff and
 * part are weak pointers, and nearly every query starts from GetStaff and GetSystem, so a missing
 * link gives null, 0 or a default instead of a failure. Bars are looked up in the staff by the
 * system's first bar number and are not kept here. Setters that record a change go through
 * ChangeMember or ChangeObject, and SetProperty puts a value back by its property number without
 * recording. Reading a stream brings in only the part ID and the alias, so SetStaff, SetPart and
 * RelinkStaffNameAlias have to follow before names and bars resolve.
 */
#include "score/structure/CScSystemStaff.h"

#include "score/texts/CScLyricMsg.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/LayoutScope.h"
#include "score/core/VRObjectClassTable.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/staves/CScStaff.h"
#include "score/staves/CScStaffNameAliasMsg.h"
#include "score/staves/CScStaffNameMsg.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/TaggedValue.h"

#include "foundation/strings/CMStringList.h"

namespace {
constexpr int kAuxiliarySystemLineSpace = 24;
constexpr int kDefaultAboveSpaceLines = 6;
constexpr int kStringTableMenus = 7;
constexpr int kStaffLabelEntry = 54;
constexpr int kStaffInPartFormat = 529;

// Compares by identity with the auxiliary system the page holds, so a null system, or one whose
// direct parent is not a page, gives false.
bool IsAuxiliarySystem(CScSystem* system)
{
    CScObject* super = system ? system->GetSuperObject() : nullptr;
    return super && super->IsKindOf(ScKind::kPage) && static_cast<CScPage*>(super)->GetAuxiSystem() == system;
}

} // namespace

CScSystemStaff::CScSystemStaff(CScObject* superObject) : CScObjectList(superObject)
{
    SetObjectKind(ScKind::kSystemStaff);
}

// ---- links
// ---------------------------------------------------------------------------------------------------------

CScStaff* CScSystemStaff::GetStaff() const
{
    // The link is held as a plain CScObject, so the kind is tested before the static cast. A
    // destroyed staff reads as null through the QPointer.
    CScObject* staff = m_pStaff.data();
    return staff && staff->IsKindOf(ScKind::kStaff) ? static_cast<CScStaff*>(staff) : nullptr;
}

void CScSystemStaff::SetStaff(CScStaff* staff)
{
    m_pStaff = staff;
}

CScPart* CScSystemStaff::GetPart() const
{
    // A part marked deleted still exists and stays in m_pPart, but callers get null for it. Code
    // that needs the raw link, as ChangePart does, reads m_pPart itself.
    auto* part = qobject_cast<CScPart*>(m_pPart.data());
    return part && !part->IsDeleted() ? part : nullptr;
}

void CScSystemStaff::SetPart(CScPart* part)
{
    m_pPart = part;
    // Clearing the link leaves the last part ID in place; WriteProperties falls back on it when
    // there is no live part.
    if (part)
        m_nPartID = part->GetPartID();
}

void CScSystemStaff::ChangePart(CScPart* part)
{
    if (part == m_pPart.data())
        return;
    // The old link is recorded before SetPart replaces it, and it is the raw one, so a part marked
    // deleted is recorded too. Both values are passed as CScObject*, the type SetProperty casts to
    // for this property.
    ChangeObject<CScObject*>(this, kPropPartID, m_pPart.data(), part);
    SetPart(part);
}

CScStaff* CScSystemStaff::FindPartFirstStaff()
{
    CScSystem* system = GetSystem();
    CScPartList* partList = system ? system->GetPartList() : nullptr;
    if (!partList)
        return nullptr;
    for (CScObject* sub = partList->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* part = qobject_cast<CScPart*>(sub);
        if (part && part->GetPartID() == m_nStaffNo)
            return part->GetStaffAt(0);
    }
    return nullptr;
}

void CScSystemStaff::SetStaffNo(short number)
{
    if (number == m_nStaffNo)
        return;
    ChangeMember<short>(this, kPropStaffNo, m_nStaffNo, number);
}

CScSystem* CScSystemStaff::GetSystem()
{
    CScObject* super = GetSuperObject();
    // Only the direct parent counts here, whereas GetIndexInSystem climbs further up.
    if (super && (super->IsKindOf(ScKind::kSystem) || super->IsKindOf(ScKind::kOssiaSystem)))
        return static_cast<CScSystem*>(super);
    return nullptr;
}

int CScSystemStaff::GetIndexInSystem()
{
    for (CScObject* up = GetSuperObject(); up; up = up->GetSuperObject()) {
        if (up->IsKindOf(ScKind::kSystem))
            return static_cast<CScObjectList*>(up)->GetSubObjectIndex(this);
    }
    return 0;
}

CScSystemStaff* CScSystemStaff::GetNextSystemStaff()
{
    // The siblings may include objects of other classes; the cast passes over them.
    for (CScObject* next = GetNextObject(); next; next = next->GetNextObject()) {
        if (auto* systemStaff = qobject_cast<CScSystemStaff*>(next))
            return systemStaff;
    }
    return nullptr;
}

CScSystemStaff* CScSystemStaff::GetPrevSystemStaff()
{
    for (CScObject* prev = GetPrevObject(); prev; prev = prev->GetPrevObject()) {
        if (auto* systemStaff = qobject_cast<CScSystemStaff*>(prev))
            return systemStaff;
    }
    return nullptr;
}

CScSystemStaff* CScSystemStaff::GetNextVisibleSystemStaff()
{
    for (CScSystemStaff* next = GetNextSystemStaff(); next; next = next->GetNextSystemStaff()) {
        if (next->IsVisible())
            return next;
    }
    return nullptr;
}

CScSystemStaff* CScSystemStaff::GetPrevVisibleSystemStaff()
{
    for (CScSystemStaff* prev = GetPrevSystemStaff(); prev; prev = prev->GetPrevSystemStaff()) {
        if (prev->IsVisible())
            return prev;
    }
    return nullptr;
}

// ---- bars
// ----------------------------------------------------------------------------------------------------------

CScBar* CScSystemStaff::GetFirstBar()
{
    CScStaff* staff = GetStaff();
    CScSystem* system = GetSystem();
    // With both staff and system present the staff's answer is final, even when it is null; the
    // stored link serves only when one of the two is missing.
    if (staff && system)
        return staff->GetBarAt(system->GetFirstBarNo());
    return qobject_cast<CScBar*>(m_pFirstBar.data());
}

int CScSystemStaff::GetVerseLineY(int verse)
{
    const int count = GetBarCount();
    for (int i = 0; i < count; ++i) {
        CScBar* bar = GetBarAt(i);
        for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            auto* lyric = qobject_cast<CScLyricMsg*>(sub);
            // Bars are searched from left to right and their sub-objects in list order, so the
            // first live syllable of the verse decides. The qualified call reads the y of
            // CScObject itself, past any override in the lyric class.
            if (lyric && !lyric->IsDeleted() && lyric->GetVerse() == verse)
                return lyric->CScObject::GetPosY();
        }
    }
    return kNoVerseLine;
}

void CScSystemStaff::SetFirstBar(CScBar* bar)
{
    m_pFirstBar = bar;
}

CScBar* CScSystemStaff::GetBarAt(int index)
{
    CScStaff* staff = GetStaff();
    CScSystem* system = GetSystem();
    // The index counts from the system's first bar. In a system that starts at bar 9 and has 4
    // bars, index 3 gives the staff's bar 12 and index 4 gives null.
    if (!staff || !system || index < 0 || index >= system->GetBarCount())
        return nullptr;
    return staff->GetBarAt(system->GetFirstBarNo() + index);
}

int CScSystemStaff::GetBarCount()
{
    CScSystem* system = GetSystem();
    return GetStaff() && system ? system->GetBarCount() : 0;
}

// ---- geometry
// ------------------------------------------------------------------------------------------------------

int CScSystemStaff::GetStaffHeightPt()
{
    int height = 0;
    // A height kept by an earlier call is returned as it stands, without looking at the system or
    // the staff again.
    if (ScLayoutScope::FindStaffHeight(this, &height))
        return height;
    height = CScScoreHeadSize::kDefaultStaffHeightPt;
    CScSystem* system = GetSystem();
    if (!system) {
        height = 0;
    } else if (IsAuxiliarySystem(system)) {
        // Tested before the staff, so a staff linked inside an auxiliary system still gets the
        // fixed line space and not its own.
        height = kAuxiliarySystemLineSpace;
    } else if (CScStaff* staff = GetStaff()) {
        height = staff->GetStaffHeightPt(system->GetFirstBarNo());
    } else {
        // Without a staff the score's head size decides, and the default set above remains when
        // there is no score or no head size.
        CScScore* score = GetScore();
        if (score && score->GetHeadSize())
            height = score->GetHeadSize()->GetStaffHeightPt();
    }
    ScLayoutScope::KeepStaffHeight(this, height);
    return height;
}

int CScSystemStaff::GetStaffHeight()
{
    return GetStaffHeightPt() * 4;
}

int CScSystemStaff::GetStaffSizePercent()
{
    CScSystem* system = GetSystem();
    CScStaff* staff = GetStaff();
    if (!system || IsAuxiliarySystem(system) || !staff)
        return 100;
    return staff->GetSizePercent();
}

int CScSystemStaff::GetAboveSpace()
{
    // Only -1 stands for "not set"; a stored 0 is a real value. With a line space of 24 the
    // default comes to 6 * 24 = 144.
    return m_nAboveSpaceDeltaY != -1 ? m_nAboveSpaceDeltaY : kDefaultAboveSpaceLines * GetStaffHeightPt();
}

void CScSystemStaff::SetAboveSpaceDeltaY(int space)
{
    if (space == m_nAboveSpaceDeltaY)
        return;
    ChangeMember<int>(this, kPropAboveSpaceDeltaY, m_nAboveSpaceDeltaY, space);
}

void CScSystemStaff::SetClosedRoom(int room)
{
    if (room == m_nClosedRoom)
        return;
    ChangeMember<int>(this, kPropClosedRoom, m_nClosedRoom, room);
}

// The choice goes by x alone; y matters only for the rewritten point. With bars spanning 0 to 100
// and 100 to 200, x = 100 is at distance 0 from both and goes to the second, x = 250 goes to the
// second at distance 50, and x = -10 to the first at distance 10.
CScBar* CScSystemStaff::FindBarAtPoint(CMPoint point, CMPoint* out)
{
    CScBar* best = nullptr;
    int bestDistance = 0;
    for (int i = 0; i < GetBarCount(); ++i) {
        CScBar* bar = GetBarAt(i);
        if (!bar)
            continue;
        const int left = bar->GetBasePosX();
        // A negative width counts as 0, so the right edge cannot fall left of the left edge and
        // the distance stays at 0 or above.
        const int right = left + qMax(0, bar->GetBarRealWidth());
        const int distance =
            point.x() < left ? left - point.x() : (point.x() > right ? point.x() - right : 0);
        // A later bar wins ties: at a shared edge the point belongs to the bar that starts there.
        if (!best || distance <= bestDistance) {
            best = bar;
            bestDistance = distance;
        }
    }
    // Without a bar the caller's out point is left untouched.
    if (best && out)
        *out = CMPoint(point.x() - best->GetBasePosX(), point.y() - best->GetBasePosY());
    return best;
}

// ---- staff names
// ---------------------------------------------------------------------------------------------------

CScStaffNameAliasMsg* CScSystemStaff::GetStaffNameAlias()
{
    return qobject_cast<CScStaffNameAliasMsg*>(FindSubObject(ScKind::kStaffNameAlias));
}

void CScSystemStaff::SetStaffNameAlias(CScObject* staffName)
{
    CScStaffNameAliasMsg* alias = GetStaffNameAlias();
    if (!staffName) {
        // Clearing the name when there is no alias changes nothing.
        if (alias)
            RemoveSubObject(alias, true);
        return;
    }
    if (!alias) {
        alias =
            static_cast<CScStaffNameAliasMsg*>(CreateScObject(&CScStaffNameAliasMsg::staticMetaObject, this));
        const int lineSpace = GetStaffHeightPt();
        // The offset is set only on a new alias, so pointing an existing one at another name keeps
        // its position. A line space of 24 gives (-120, -24).
        alias->SetOffsetPoint(-5 * lineSpace, -1 * lineSpace);
        AddSubObject(alias);
    }
    alias->SetOriginalObject(staffName);
    alias->Invalidate();
}

CMString CScSystemStaff::GetStaffNameText()
{
    // The alias's name wins even when its abbreviation is empty. GetDisplayStaffName differs:
    // there a blank name lets the search go on.
    if (CScStaffNameAliasMsg* alias = GetStaffNameAlias()) {
        if (CScStaffNameMsg* name = alias->GetStaffNameMsg())
            return name->GetAbbrevName();
    }
    CScStaff* staff = GetStaff();
    CScStaffNameMsg* first = staff ? staff->GetStaffNameAt(0) : nullptr;
    return first ? first->GetAbbrevName() : CMString();
}

CMString CScSystemStaff::GetDisplayStaffName()
{
    if (CScStaffNameAliasMsg* alias = GetStaffNameAlias()) {
        if (CScStaffNameMsg* name = alias->GetStaffNameMsg()) {
            // Trimming makes a name of spaces alone count as empty, so the next source is tried.
            const CMString text = CMString(name->GetFullName(' ').trimmed());
            if (!text.isEmpty())
                return text;
        }
    }
    CScStaff* staff = GetStaff();
    if (!staff)
        return CMString();
    if (CScStaffNameMsg* first = staff->GetStaffNameAt(0)) {
        const CMString text = CMString(first->GetFullName(' ').trimmed());
        if (!text.isEmpty())
            return text;
    }
    // A nameless staff of a part of several staves is told apart from its neighbours by the part's name
    // with its number in the part ("Piano-(2)"); a part without a name stands as the plain staff label.
    CScPart* part = staff->GetPart();
    // The only staff of a part needs no number to tell it apart, so it stays without a name here.
    if (!part || part->GetStaffCount() <= 1)
        return CMString();
    CMString partName = CMString(part->GetPartName().trimmed());
    if (partName.isEmpty())
        partName = LoadTableString(kStringTableMenus, kStaffLabelEntry);
    CMString number;
    // The index in the part counts from 0 and the shown number from 1: index 1 gives the 2 in
    // "Piano-(2)".
    number.Format(LoadTableString(kStringTableMenus, kStaffInPartFormat), staff->GetStaffIndexInPart() + 1);
    return CMString(partName + number);
}

void CScSystemStaff::RelinkStaffNameAlias()
{
    CScStaffNameAliasMsg* alias = GetStaffNameAlias();
    CScStaff* staff = GetStaff();
    // An alias that already has its original is left alone, so calling this again does no harm to
    // a live link.
    if (!alias || !staff || alias->GetOriginalObject())
        return;
    // The call names the base class and so bypasses any override in CScStaffNameAliasMsg, unlike
    // SetStaffNameAlias, which calls the alias's own version. If the staff has no name at the
    // stored index, the alias stays unlinked.
    if (CScStaffNameMsg* name = staff->GetStaffNameAt(alias->GetNameIndex()))
        alias->CScObjectAlias::SetOriginalObject(name);
}

// ---- copying, properties, stream
// -----------------------------------------------------------------------------------

void CScSystemStaff::CopyData(CScObject* other)
{
    auto* source = qobject_cast<CScSystemStaff*>(other);
    // A null, foreign or identical source skips this block, but the base copy below still runs.
    // The copied links point to the same part and staff as the source's; the first-bar link,
    // remaining space, highlight and backup verse position are not among the fields copied here.
    if (source && source != this) {
        CopyBaseData(source);
        m_nAboveSpaceDeltaY = source->m_nAboveSpaceDeltaY;
        m_nClosedRoom = source->m_nClosedRoom;
        m_nJustifyShiftY = source->m_nJustifyShiftY;
        m_nStaffNo = source->m_nStaffNo;
        m_nPartID = source->m_nPartID;
        m_pPart = source->m_pPart;
        m_pStaff = source->m_pStaff;
    }
    CScObjectList::CopyData(other);
}

void CScSystemStaff::SetJustifyShiftY(int shift)
{
    if (shift == m_nJustifyShiftY)
        return;
    ChangeMember<int>(this, kPropJustifyShiftY, m_nJustifyShiftY, shift);
}

void CScSystemStaff::ChangePlacementShiftY(int shift)
{
    const int was = GetPlacementShiftY();
    if (shift == was)
        return;
    // The shift is reached through a getter and setter instead of a member of this class, so the
    // old value is recorded first and the new one set afterwards. An unchanged shift returns
    // earlier and leaves no record.
    ChangeObject<int>(this, kPropPlacementShiftY, was, shift);
    SetPlacementShiftY(shift);
}

// Stores directly instead of calling the recording setters, so putting a value back does not
// record another change. Each cast must match the type the setter recorded with: short for the
// staff number, int for the distances. A null value goes to the base class whatever the property.
void CScSystemStaff::SetProperty(int id, const void* value)
{
    if (value && id == kPropPlacementShiftY) {
        SetPlacementShiftY(*static_cast<const int*>(value));
        return;
    }
    if (value && id == kPropAboveSpaceDeltaY) {
        m_nAboveSpaceDeltaY = *static_cast<const int*>(value);
        return;
    }
    if (value && id == kPropClosedRoom) {
        m_nClosedRoom = *static_cast<const int*>(value);
        return;
    }
    if (value && id == kPropJustifyShiftY) {
        m_nJustifyShiftY = *static_cast<const int*>(value);
        return;
    }
    if (value && id == kPropStaffNo) {
        m_nStaffNo = *static_cast<const short*>(value);
        return;
    }
    if (value && id == kPropPartID) {
        // The value is the address of a stored pointer, hence the double indirection. A null link
        // inside it passes through the cast and clears the part.
        SetPart(qobject_cast<CScPart*>(*static_cast<CScObject* const*>(value)));
        return;
    }
    CScObjectList::SetProperty(id, value);
}

bool CScSystemStaff::WriteProperties(QIODevice* device, void* context)
{
    // Values equal to the member defaults are left out, so a reader gets them from the
    // initialisers; changing a default would change what an absent tag means. An above space of 0
    // is written, because only -1 counts as unset.
    if (m_nAboveSpaceDeltaY != -1 &&
        !ScTagged::Write<qint32>(device, kPropAboveSpaceDeltaY, m_nAboveSpaceDeltaY))
        return false;
    if (m_nStaffNo != -1 && !ScTagged::Write<qint16>(device, kPropStaffNo, m_nStaffNo))
        return false;
    if (m_nClosedRoom != 0 && !ScTagged::Write<qint32>(device, kPropClosedRoom, m_nClosedRoom))
        return false;
    if (m_nJustifyShiftY != 0 && !ScTagged::Write<qint32>(device, kPropJustifyShiftY, m_nJustifyShiftY))
        return false;
    // The room the marks between the staves were given is kept with the score: the view, the print and the
    // exports of a score opened again show the staves where they stood when it was saved, although a
    // recognised page, never spread, and a written one, spread by its edits, could not be told apart later.
    if (GetPlacementShiftY() != 0 &&
        !ScTagged::Write<qint32>(device, kPropPlacementShiftY, GetPlacementShiftY()))
        return false;
    const CScPart* part = GetPart();
    // The live part's current ID takes precedence over the stored copy, which is used while the
    // part is not linked or is marked deleted.
    const short partID = part ? part->GetPartID() : m_nPartID;
    if (partID != -1 && !ScTagged::Write<qint16>(device, kPropPartID, partID))
        return false;
    return CScObjectList::WriteProperties(device, context);
}

bool CScSystemStaff::ReadProperty(QIODevice* device, char tag, void* context)
{
    // The tag comes as a char, which may be signed; the cast keeps values above 127 from turning
    // negative before they are compared.
    switch (static_cast<unsigned char>(tag)) {
    case kPropAboveSpaceDeltaY:
        return ScStreamReadValue<qint32>(device, &m_nAboveSpaceDeltaY);
    case kPropStaffNo:
        return ScStreamReadValue<qint16>(device, &m_nStaffNo);
    case kPropPartID:
        // Only the ID arrives here. GetPart does not see the part until SetPart links it, and
        // GetStoredPartID tells which one it was.
        return ScStreamReadValue<qint16>(device, &m_nPartID);
    case kPropClosedRoom:
        return ScStreamReadValue<qint32>(device, &m_nClosedRoom);
    case kPropJustifyShiftY:
        return ScStreamReadValue<qint32>(device, &m_nJustifyShiftY);
    case kPropPlacementShiftY: {
        // Read into a local first, so a failed read leaves the current shift as it was.
        qint32 shift = 0;
        if (!ScStreamReadValue<qint32>(device, &shift))
            return false;
        SetPlacementShiftY(shift);
        return true;
    }
    default:
        return CScObjectList::ReadProperty(device, tag, context);
    }
}

// The first alias read wins, and later ones are skipped like objects of another kind. Skipping by
// the given length lets reading go on with whatever follows.
bool CScSystemStaff::ReadSubObject(QIODevice* device, int kind, int length, void* context)
{
    // A system staff shows one staff-name alias; anything else in its place is skipped.
    if (kind != ScKind::kStaffNameAlias || GetStaffNameAlias())
        return ScTagged::Skip(device, length);
    return CScObjectList::ReadSubObject(device, kind, length, context);
}
