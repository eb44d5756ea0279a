/*
 * Base behaviour of the nodes of a score tree: links, position, flags, ids, effect, copying and
 * deletion. Recorded setters pass the old and new value to the change helpers, and SetProperty
 * writes a value back without recording it. A position is kept both as plain x and y and as a time
 * with an offset and a staff step with an offset; the getters prefer the second form when the
 * guide bar or system staff can be reached. Queries climb the super links to the bar, page or
 * score, so a detached object gets fallback answers.
 */
#include "score/core/CScObject.h"

#include "foundation/containers/CMRectArray.h"
#include "foundation/core/Colors.h"
#include "foundation/io/CMMemBuffer.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScObjectIDManager.h"
#include "score/core/CScObjectList.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/LayoutScope.h"
#include "score/core/ObjectKindName.h"
#include "score/core/VRObjectClassTable.h"
#include "score/effects/CScBaseEffect.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/services/ScPreferenceStates.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystemStaff.h"

namespace {

// The object that last took a mouse press or double click; cleared by its destructor.
CScObject* gCurrentEditObject = nullptr;

// Bits that describe interaction state and are never restored by undo nor stored in a stream record.
constexpr unsigned int kTransientFlagBits =
    CScObject::kFlagEditStarted | CScObject::kFlagSelected | CScObject::kFlagNoUndoable;

// GetLineSpace answers this for an object outside a score or in a score without head size
// settings.
constexpr int kDefaultLineSpace = CScScoreHeadSize::kDefaultStaffHeightPt;

// Containers whose sub-objects carry ids that related scores share.
bool IsIDContainerKind(int kind)
{
    return kind == ScKind::kBar || kind == ScKind::kMultiNodeList || kind == ScKind::kStaff ||
           kind == ScKind::kPartList || kind == ScKind::kStem || kind == ScKind::kGuideBar ||
           kind == ScKind::kPart;
}

// The line space of a system staff split into a staff step and a remainder, both truncating toward zero. A
// line space below 2 has no half step to count in; the whole y then stays in the remainder.
void SplitStaffStep(int y, int lineSpace, short* step, short* offset)
{
    // With a line space of 24 the half space is 12: y 31 gives step 2 and offset 7, y -31 gives -2
    // and -7. GetPosY rebuilds y with the same integer halving, so the two must stay alike.
    const int halfSpace = lineSpace / 2;
    if (halfSpace == 0) {
        *step = 0;
        *offset = static_cast<short>(y);
        return;
    }
    *step = static_cast<short>(y / halfSpace);
    *offset = static_cast<short>(y - *step * halfSpace);
}

// Makes a separate effect by writing the bytes out and reading them back. Two objects must not
// share one effect, because each destructor deletes its own. The caller owns the result.
CScBaseEffect* CopyEffect(CScBaseEffect* effect)
{
    if (!effect)
        return nullptr;
    CMMemBuffer bytes;
    WriteEffectToBuffer(effect, &bytes);
    return CreateEffectFromBuffer(&bytes, nullptr);
}

CScSystemStaff* NearestSystemStaff(CScObject* object)
{
    // A head in a chord of a bar: the bar knows its system staff.
    CScObject* chord = object->GetSuperObject();
    CScObject* bar = chord && chord->IsKindOf(ScKind::kStem) ? chord->GetSuperObject() : nullptr;
    if (bar && bar->IsKindOf(ScKind::kBar))
        return static_cast<CScBar*>(bar)->GetSuperSystemStaff();
    // For an object not standing in a chord of a bar, the system staff is looked for among the
    // super objects; the result may be null.
    CScObject* found = object->GetSuperObjectOfKind(ScKind::kSystemStaff);
    return qobject_cast<CScSystemStaff*>(found);
}

} // namespace

// Sets only the upward link. The super object is not told here, and its list does not gain the new
// object.
CScObject::CScObject(CScObject* superObject) : QObject(nullptr), m_pSuperObject(superObject) {}

CScObject::~CScObject()
{
    if (gCurrentEditObject == this)
        gCurrentEditObject = nullptr;
    delete m_pEffect;
    m_pEffect = nullptr;
    // Owners unlink before deleting; an owner that did not loses its cached view of the chain.
    if (CScObject* super = m_pSuperObject.data())
        super->OnSubObjectChainChanged();
}

// ---- copying
// -----------------------------------------------------------------------------------------------

void CScObject::CopyBaseData(CScObject* other)
{
    // Copying an object onto itself would lose its effect, since DeleteEffect clears the member
    // before CopyEffect reads the source. The values below are assigned directly, without undo
    // records, and the links to super object and siblings stay untouched.
    if (!other || other == this)
        return;
    m_nObjectKind = other->m_nObjectKind;
    // The whole word is replaced, so the copy ends up neither selected nor in an edit, whatever
    // either object was before.
    m_nFlags = other->m_nFlags & ~kTransientFlagBits;
    m_color = other->m_color;
    m_nPosX = other->m_nPosX;
    m_nPosY = other->m_nPosY;
    m_nBracketKind = other->m_nBracketKind;
    m_nTimePosition = other->m_nTimePosition;
    m_nTimeSliceOffsetX = other->m_nTimeSliceOffsetX;
    m_nStaffStep = other->m_nStaffStep;
    m_nStaffStepOffsetY = other->m_nStaffStepOffsetY;
    m_rcCached = other->m_rcCached;
    // While the except setting is on, this object keeps the ids it already has.
    if (!CScObjectIDManager::GetExceptObjectIDSetting()) {
        m_nObjectID = other->m_nObjectID;
        m_nMaxSubObjectID = other->m_nMaxSubObjectID;
    }
    DeleteEffect();
    m_pEffect = CopyEffect(other->m_pEffect);
}

void CScObject::CopyData(CScObject* other)
{
    CopyBaseData(other);
}

void CScObject::CopyFrom(CScObject* other)
{
    // The recorded counterpart of CopyBaseData: apart from the kind, the values go through setters
    // so that the overwrite can be undone.
    if (!other || other == this)
        return;
    m_nObjectKind = other->m_nObjectKind;
    SetFlags(static_cast<int>(other->m_nFlags), true);
    SetColor(other->GetColor(), true);
    SetBracketKind(other->GetBracketKind());
    // Stores x alone. SetPosX would also clear the placement shift and derive a time from the
    // guide bar this object stands in.
    StoreRecordedPosX(other->m_nPosX);
    StoreRecordedPosY(other->m_nPosY);
    SetTimePosition(other->GetTimePosition());
    SetTimeSliceOffsetX(other->m_nTimeSliceOffsetX);
    SetStaffStep(other->m_nStaffStep);
    SetStaffStepOffsetY(other->m_nStaffStepOffsetY);
    // SetFlags above stored the source's transient bits too, so the three are cleared here.
    // Records mask these bits out, so old and new value are the same in them.
    SetFlag(kFlagEditStarted, false, true);
    SetFlag(kFlagNoUndoable, false, true);
    SetFlag(kFlagSelected, false, true);
    if (!CScObjectIDManager::GetExceptObjectIDSetting()) {
        SetObjectID(static_cast<short>(other->GetObjectID()));
        SetMaxSubObjectID(other->m_nMaxSubObjectID);
    }
    // SetEffect takes over the fresh copy and deletes the former effect.
    SetEffect(CopyEffect(other->m_pEffect));
}

// Writes a recorded value back without making a new record. The value must point to exactly the
// type its case casts to, which is the type the matching setter records.
void CScObject::SetProperty(int id, const void* value)
{
    if (!value)
        return;
    switch (id) {
    // The value is the address of a pointer: a link to nothing arrives as a pointer to null, while
    // a null value has already been refused above.
    case kPropSuperObject: {
        CScObject* oldSuper = m_pSuperObject.data();
        m_pSuperObject = *static_cast<CScObject* const*>(value);
        // Both the super object left behind and the one taken up are told, since the chain of each
        // may have changed.
        if (oldSuper)
            oldSuper->OnSubObjectChainChanged();
        if (m_pSuperObject)
            m_pSuperObject->OnSubObjectChainChanged();
        break;
    }
    case kPropPrevObject:
        m_pPrevObject = *static_cast<CScObject* const*>(value);
        if (m_pSuperObject)
            m_pSuperObject->OnSubObjectChainChanged();
        break;
    case kPropNextObject:
        m_pNextObject = *static_cast<CScObject* const*>(value);
        if (m_pSuperObject)
            m_pSuperObject->OnSubObjectChainChanged();
        break;
    case kPropPosX:
        m_nPosX = *static_cast<const int*>(value);
        break;
    case kPropPosY:
        m_nPosY = *static_cast<const int*>(value);
        break;
    case kPropTimePosition:
        m_nTimePosition = *static_cast<const int*>(value);
        break;
    case kPropColor:
        m_color = *static_cast<const CMColorRef*>(value);
        break;
    case kPropFlags:
        // Recorded flags carry no transient bits, so writing them back leaves the object
        // unselected and not in an edit.
        m_nFlags = *static_cast<const unsigned int*>(value);
        break;
    case kPropTimeSliceOffsetX:
        m_nTimeSliceOffsetX = *static_cast<const short*>(value);
        break;
    case kPropStaffStep:
        m_nStaffStep = *static_cast<const short*>(value);
        break;
    case kPropStaffStepOffsetY:
        m_nStaffStepOffsetY = *static_cast<const short*>(value);
        break;
    case kPropObjectID:
        m_nObjectID = *static_cast<const unsigned short*>(value);
        break;
    case kPropMaxSubObjectID:
        m_nMaxSubObjectID = *static_cast<const unsigned short*>(value);
        break;
    case kPropBracketKind:
        m_nBracketKind = *static_cast<const unsigned char*>(value);
        break;
    case kPropEffect:
        ReplaceEffectFromBuffer(value);
        break;
    case kPropMarkShiftX:
        m_nPlacementShiftX = *static_cast<const int*>(value);
        break;
    case kPropMarkShiftY:
        m_nPlacementShiftY = *static_cast<const int*>(value);
        break;
    // An id not listed changes nothing and raises no error, so ApplyRecordedValue still answers
    // true.
    default:
        break;
    }
}

void CScObject::ReplaceEffectFromBuffer(const void* bufferValue)
{
    // CreateEffectFromBuffer takes a non-const buffer, so it works on a copy and not on the
    // recorded one, which a later undo or redo needs again.
    CMMemBuffer bytes(*static_cast<const CMMemBuffer*>(bufferValue));
    DeleteEffect();
    m_pEffect = CreateEffectFromBuffer(&bytes, nullptr);
}

CScObject* CScObject::Clone(CScObject* super)
{
    // metaObject() gives the run-time class, so a derived object is cloned as its own type. Null
    // comes back when nothing was created.
    CScObject* copy = CreateScObject(metaObject(), super);
    if (copy)
        copy->CopyData(this);
    return copy;
}

bool CScObject::HasValidLinks()
{
    return true;
}

CMString CScObject::GetKindName()
{
    return GetObjectKindName(m_nObjectKind);
}

unsigned short CScObject::GetObjectID()
{
    return m_nObjectID;
}

// ---- recorded setters
// --------------------------------------------------------------------------------------

void CScObject::SetSuperObject(CScObject* object)
{
    // Read before the assignment, because both the record and the notification need the super
    // object being left.
    CScObject* oldSuper = m_pSuperObject.data();
    ChangeObject<CScObject*>(this, kPropSuperObject, oldSuper, object);
    m_pSuperObject = object;
    if (oldSuper)
        oldSuper->OnSubObjectChainChanged();
    // A super object that is set again was already told through oldSuper, so it is not told twice.
    if (object && object != oldSuper)
        object->OnSubObjectChainChanged();
}

void CScObject::SetPrevObject(CScObject* object)
{
    // Sets this side of the link only; the neighbour's own link back needs a separate call.
    ChangeObject<CScObject*>(this, kPropPrevObject, m_pPrevObject.data(), object);
    m_pPrevObject = object;
    if (m_pSuperObject)
        m_pSuperObject->OnSubObjectChainChanged();
}

void CScObject::SetNextObject(CScObject* object)
{
    ChangeObject<CScObject*>(this, kPropNextObject, m_pNextObject.data(), object);
    m_pNextObject = object;
    if (m_pSuperObject)
        m_pSuperObject->OnSubObjectChainChanged();
}

void CScObject::SetFlags(int flags, bool record)
{
    const unsigned int newFlags = static_cast<unsigned int>(flags);
    // The record holds the lasting bits while the member takes the full word. Changing only
    // kFlagSelected with record on therefore gives a record whose old and new values are equal.
    if (record)
        ChangeObject<unsigned int>(this, kPropFlags, m_nFlags & ~kTransientFlagBits,
                                   newFlags & ~kTransientFlagBits);
    m_nFlags = newFlags;
}

void CScObject::SetFlag(unsigned int bit, bool on, bool record)
{
    SetFlags(static_cast<int>(on ? (m_nFlags | bit) : (m_nFlags & ~bit)), record);
}

void CScObject::SetVisible(bool on)
{
    SetFlag(kFlagVisible, on, true);
}

// Interaction state is stored without a record, here and in the two setters that follow;
// visibility and deletion are recorded.
void CScObject::SetEditStarted(bool on)
{
    SetFlag(kFlagEditStarted, on, false);
}

void CScObject::SetSelected(bool on)
{
    SetFlag(kFlagSelected, on, false);
}

void CScObject::SetNoUndoable(bool on)
{
    SetFlag(kFlagNoUndoable, on, false);
}

void CScObject::SetDeleted(bool on)
{
    SetFlag(kFlagDeleted, on, true);
}

CMColorRef CScObject::GetColor()
{
    return m_color;
}

void CScObject::SetColor(const CMColorRef& color, bool record)
{
    if (record)
        ChangeObject<CMColorRef>(this, kPropColor, m_color, color);
    m_color = color;
}

unsigned char CScObject::GetBracketKind()
{
    return m_nBracketKind;
}

void CScObject::SetBracketKind(unsigned char kind)
{
    // ChangeMember is given the member itself, so no assignment follows it as one does after
    // ChangeObject.
    ChangeMember<unsigned char>(this, kPropBracketKind, m_nBracketKind, kind);
}

void CScObject::SetTimePosition(int time)
{
    ChangeMember<int>(this, kPropTimePosition, m_nTimePosition, time);
}

void CScObject::SetTimeSliceOffsetX(short offset)
{
    ChangeMember<short>(this, kPropTimeSliceOffsetX, m_nTimeSliceOffsetX, offset);
}

void CScObject::SetStaffStep(short step)
{
    ChangeMember<short>(this, kPropStaffStep, m_nStaffStep, step);
}

void CScObject::SetStaffStepOffsetY(short offset)
{
    ChangeMember<short>(this, kPropStaffStepOffsetY, m_nStaffStepOffsetY, offset);
}

void CScObject::ScaleStaffStepOffsetY(int packedSizes)
{
    // The argument packs two sizes as old times 1000 plus new, so the new one must stay below
    // 1000. For 24018 an offset of 8 becomes 8 * 18 / 24 = 6; multiplying first keeps the integer
    // division from losing the ratio. An old size below 1 leaves the offset alone and avoids a
    // division by zero.
    const int oldSize = packedSizes / 1000;
    if (oldSize >= 1)
        SetStaffStepOffsetY(static_cast<short>(GetStaffStepOffsetY() * (packedSizes % 1000) / oldSize));
}

void CScObject::SetObjectID(short id)
{
    // The signed argument is stored unsigned, so -1 becomes 65535.
    const unsigned short newID = static_cast<unsigned short>(id);
    ChangeMember<unsigned short>(this, kPropObjectID, m_nObjectID, newID);
}

void CScObject::SetMaxSubObjectID(unsigned short id)
{
    ChangeMember<unsigned short>(this, kPropMaxSubObjectID, m_nMaxSubObjectID, id);
}

void CScObject::SetEffect(CScBaseEffect* effect)
{
    // Setting the same pointer again must stop here, or the delete below would destroy the effect
    // that is then kept. Otherwise this object takes ownership of the one given.
    if (effect == m_pEffect)
        return;
    // The record keeps both effects as bytes, not as pointers, because the old one is deleted
    // below. An empty buffer stands for no effect, and ReplaceEffectFromBuffer reads the bytes on
    // the way back.
    CMMemBuffer oldBytes;
    CMMemBuffer newBytes;
    if (m_pEffect)
        WriteEffectToBuffer(m_pEffect, &oldBytes);
    if (effect)
        WriteEffectToBuffer(effect, &newBytes);
    ChangeObject<CMMemBuffer>(this, kPropEffect, oldBytes, newBytes);
    delete m_pEffect;
    m_pEffect = effect;
}

// Makes no undo record; the unrecorded paths use it before they put in another effect.
void CScObject::DeleteEffect()
{
    delete m_pEffect;
    m_pEffect = nullptr;
}

void CScObject::StoreRecordedPosX(int x)
{
    ChangeMember<int>(this, kPropPosX, m_nPosX, x);
}

void CScObject::StoreRecordedPosY(int y)
{
    ChangeMember<int>(this, kPropPosY, m_nPosY, y);
}

// ---- position
// ------------------------------------------------------------------------------------------------

CMPoint CScObject::GetOffsetPoint()
{
    return CMPoint(GetPosX(), GetPosY());
}

void CScObject::SetOffsetPoint(int x, int y)
{
    SetPosX(x);
    SetPosY(y);
}

int CScObject::GetPosX()
{
    CScObject* super = m_pSuperObject.data();
    // What stands on the page itself (in its holder bar) keeps its place on the page, in no time of a bar.
    if (!super || !super->IsKindOf(ScKind::kBar) || IsScanMode() || super->GetFlag(CScBar::kFlagAuxiliaryBar))
        return m_nPosX;
    auto* bar = static_cast<CScBar*>(super);
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    // Without a guide bar there is no column to place a time in, so the stored x stands.
    if (!column)
        return m_nPosX;
    // A column answering 120 for the time, a slice offset of 5 and a placement shift of -2 give
    // 123. Because this is worked out on each call, the object follows when the column answers
    // another x for its time.
    return column->GetPosXAtTime(static_cast<short>(GetTimePosition()), 0) + m_nTimeSliceOffsetX +
           m_nPlacementShiftX;
}

int CScObject::GetPosY()
{
    CScObject* super = m_pSuperObject.data();
    if (super && super->IsKindOf(ScKind::kBar)) {
        auto* bar = static_cast<CScBar*>(super);
        if (bar->GetFlag(CScBar::kFlagAuxiliaryBar))
            return m_nPosY;
        // The height is halved before multiplying: height 25, step 3, offset 2 and shift 1 give 12
        // * 3 + 2 + 1 = 39. A bar without a system staff falls through to the stored y at the end.
        if (CScSystemStaff* systemStaff = bar->GetSuperSystemStaff())
            return systemStaff->GetStaffHeightPt() / 2 * m_nStaffStep + m_nStaffStepOffsetY +
                   m_nPlacementShiftY;
    }
    if (IsKindOf(ScKind::kNoteHead)) {
        // Every head of a chord stands on the same system staff: inside a layout scope its height is kept
        // under the chord.
        int height = 0;
        if (super && ScLayoutScope::FindStaffHeight(super, &height))
            return height / 2 * m_nStaffStep + m_nStaffStepOffsetY;
        if (CScSystemStaff* systemStaff = NearestSystemStaff(this)) {
            height = systemStaff->GetStaffHeightPt();
            ScLayoutScope::KeepStaffHeight(super, height);
            return height / 2 * m_nStaffStep + m_nStaffStepOffsetY;
        }
    }
    // A system staff that the mark placement moved down to make room carries that move as its shift too.
    return m_nPosY + m_nPlacementShiftY;
}

void CScObject::SetPosX(int x)
{
    // As for y: the x given is where the object is to be drawn.
    ChangeMember<int>(this, kPropMarkShiftX, m_nPlacementShiftX, 0);
    // The plain x is stored even if a time is derived below, because GetPosX falls back to it when
    // no column can be used.
    StoreRecordedPosX(x);
    CScObject* super = m_pSuperObject.data();
    // A time slice keeps just its x; no time is looked up for it.
    if (!super || IsKindOf(ScKind::kTimeSlice))
        return;
    CScGuideBar* column = nullptr;
    if (super->IsKindOf(ScKind::kBar)) {
        column = static_cast<CScBar*>(super)->GetSuperGuideBar();
    } else if (super->IsKindOf(ScKind::kGuideBar)) {
        column = static_cast<CScGuideBar*>(super);
    }
    if (!column)
        return;
    int time = 0;
    int offset = 0;
    // A chord or rest takes a time only and its offset stays 0, so it is drawn where the column
    // puts that time, not necessarily at the x given. Other objects keep the remaining distance as
    // their offset.
    if (IsKindOf(ScKind::kStem) || IsKindOf(ScKind::kRest)) {
        time = column->FindTimeAtPosX(x, false, nullptr);
    } else {
        time = column->FindTimeAtPosX(x, true, &offset);
    }
    SetTimePosition(time);
    SetTimeSliceOffsetX(static_cast<short>(offset));
}

void CScObject::SetPosY(int y)
{
    // The y given is where the object is to be drawn: the next placement derives its shift from there.
    ChangeMember<int>(this, kPropMarkShiftY, m_nPlacementShiftY, 0);
    StoreRecordedPosY(y);
    short step = 0;
    short offset = 0;
    CScObject* super = m_pSuperObject.data();
    if (super && super->IsKindOf(ScKind::kBar)) {
        auto* bar = static_cast<CScBar*>(super);
        // Without a system staff the step and offset keep their old values, and GetPosY goes by
        // the stored y.
        if (CScSystemStaff* systemStaff = bar->GetSuperSystemStaff()) {
            SplitStaffStep(y, systemStaff->GetStaffHeightPt(), &step, &offset);
            SetStaffStep(step);
            SetStaffStepOffsetY(offset);
        }
    }
    // A head usually stands under its chord, not directly under a bar, so its staff is found
    // through NearestSystemStaff.
    if (IsKindOf(ScKind::kNoteHead)) {
        if (CScSystemStaff* systemStaff = NearestSystemStaff(this)) {
            SplitStaffStep(y, systemStaff->GetStaffHeightPt(), &step, &offset);
            SetStaffStep(step);
            SetStaffStepOffsetY(offset);
        }
    }
}

void CScObject::TakePlacementIntoHand()
{
    // Moves the shift into the object's own offset so that an object in a bar stays where it is
    // drawn: offset 3 with shift 4 becomes offset 7 with shift 0.
    if (m_nPlacementShiftX != 0) {
        // Saved first, because the member is 0 by the time the offset is computed.
        const int shift = m_nPlacementShiftX;
        ChangeMember<int>(this, kPropMarkShiftX, m_nPlacementShiftX, 0);
        SetTimeSliceOffsetX(static_cast<short>(m_nTimeSliceOffsetX + shift));
    }
    if (m_nPlacementShiftY != 0) {
        const int shift = m_nPlacementShiftY;
        ChangeMember<int>(this, kPropMarkShiftY, m_nPlacementShiftY, 0);
        SetStaffStepOffsetY(static_cast<short>(m_nStaffStepOffsetY + shift));
    }
    // An object already marked gets no second flag change.
    if (!IsPlacedByHand())
        SetFlag(kFlagPlacedByHand, true, true);
}

int CScObject::GetTimePosition()
{
    return m_nTimePosition;
}

bool CScObject::IsDrawable()
{
    // A hidden object counts as drawable while the preference shows hidden objects, and HitTest
    // can then find it as well.
    return IsVisible() || ScPreferenceStates::Get()->GetState_HidenObjectVisible();
}

// ---- lifecycle
// -----------------------------------------------------------------------------------------------

void CScObject::Delete(bool invalidate)
{
    // The deleted flag set next makes a repeated call do nothing, including one that comes back
    // through OnDelete.
    if (IsDeleted())
        return;
    SetDeleted(true);
    // Done before the object leaves its list, while its place in the tree is still intact.
    if (invalidate)
        Invalidate();
    OnDelete(invalidate);
    // A container on its way out must not stay queued for the renumbering that ends a transaction.
    if (IsIDContainerKind(m_nObjectKind))
        CScObjectIDManager::RemoveFromRenumber(this);
    if (auto* list = qobject_cast<CScObjectList*>(m_pSuperObject.data()))
        list->RemoveSubObject(this, false);
    // With a manager the object goes to a delete record instead of being destroyed here. The
    // manager is found by climbing the super links, so the removal above must leave them usable.
    // Without one, DestroyObject ends this object, and nothing may touch a member after it.
    if (CScActionManager* manager = GetActionManager())
        manager->AddDeleteAction(this);
    else
        DestroyObject();
}

bool CScObject::OnDelete(bool invalidate)
{
    // The base has nothing to tidy up, and Delete does not use the result.
    return invalidate;
}

void CScObject::DestroyObject()
{
    // The object must have been created with new, and the caller must not use it afterwards.
    delete this;
}

// ---- tree queries
// --------------------------------------------------------------------------------------------

CScScore* CScObject::GetScore()
{
    // Asked by nearly every layout query, so the walk reads kind codes: the first score or part score above
    // answers. A layout mark looks through its column's bar, so the walk hands over to it. Inside a layout
    // scope the answer is kept for this object and for the first bar on the way.
    if (CScScore* kept = ScLayoutScope::FindScoreOf(this))
        return kept;
    const CScObject* bar = nullptr;
    for (CScObject* object = this; object; object = object->m_pSuperObject.data()) {
        const int kind = object->m_nObjectKind;
        // The walk begins at this object, so a score answers with itself.
        if (kind == ScKind::kScore || kind == ScKind::kPartScore) {
            auto* score = static_cast<CScScore*>(object);
            ScLayoutScope::KeepScoreOf(bar, score);
            ScLayoutScope::KeepScoreOf(this, score);
            return score;
        }
        if (kind == ScKind::kLayoutMark)
            return qobject_cast<CScScore*>(object->GetSuperObjectOfKind(ScKind::kScore));
        if (kind == ScKind::kBar && !bar) {
            // Once one object of a bar has found the score in a layout scope, the walks of its
            // other objects can end at that bar.
            if (CScScore* kept = ScLayoutScope::FindScoreOf(object)) {
                ScLayoutScope::KeepScoreOf(this, kept);
                return kept;
            }
            bar = object;
        }
    }
    // No score above: the object is detached, and callers have to expect null.
    return nullptr;
}

CScObject* CScObject::GetSuperObjectOfKind(int kind)
{
    // The search includes this object, so a bar asked for its bar answers itself. Kinds are
    // compared for equality here, not through IsKindOf.
    if (m_nObjectKind == kind)
        return this;
    CScObject* super = m_pSuperObject.data();
    return super ? super->GetSuperObjectOfKind(kind) : nullptr;
}

CScSelect* CScObject::GetSelect()
{
    CScScore* score = GetScore();
    // GetScore answers a score with itself. The comparison with this keeps the base version from
    // calling back into the same object, and gives null instead.
    return score && score != this ? score->GetSelect() : nullptr;
}

CScActionManager* CScObject::GetActionManager()
{
    CScScore* score = GetScore();
    return score && score != this ? score->GetActionManager() : nullptr;
}

CScObject* CScObject::GetPrevObjectOfKind(int kind)
{
    // Starts at the neighbour, so this object is not its own answer.
    for (CScObject* object = GetPrevObject(); object; object = object->GetPrevObject()) {
        if (object->IsKindOf(kind))
            return object;
    }
    return nullptr;
}

CScObject* CScObject::GetNextObjectOfKind(int kind)
{
    for (CScObject* object = GetNextObject(); object; object = object->GetNextObject()) {
        if (object->IsKindOf(kind))
            return object;
    }
    return nullptr;
}

CScObject* CScObject::FindPrevObjectAtSameTime(int kind)
{
    const int time = GetTimePosition();
    for (CScObject* object = GetPrevObject(); object; object = object->GetPrevObject()) {
        // Relies on siblings standing in ascending time order. From time 480, a previous sibling
        // at 480 is tested for its kind, and one at 240 ends the search.
        if (object->GetTimePosition() < time)
            return nullptr;
        if (object->IsKindOf(kind))
            return object;
    }
    return nullptr;
}

CScObject* CScObject::FindNextObjectAtSameTime(int kind)
{
    const int time = GetTimePosition();
    for (CScObject* object = GetNextObject(); object; object = object->GetNextObject()) {
        // The mirror image of the backward search: here a later time ends it.
        if (object->GetTimePosition() > time)
            return nullptr;
        if (object->IsKindOf(kind))
            return object;
    }
    return nullptr;
}

int CScObject::GetIndexInSuper()
{
    auto* list = qobject_cast<CScObjectList*>(m_pSuperObject.data());
    // The answer is -1 when there is no super object or it is not a list.
    return list ? list->GetSubObjectIndex(this) : -1;
}

CScGuideBar* CScObject::GetGuideBar()
{
    auto* bar = qobject_cast<CScBar*>(GetSuperObjectOfKind(ScKind::kBar));
    return bar ? bar->GetSuperGuideBar() : nullptr;
}

int CScObject::GetLineSpace()
{
    CScScore* score = GetScore();
    if (!score)
        return kDefaultLineSpace;
    if (auto* bar = qobject_cast<CScBar*>(GetSuperObjectOfKind(ScKind::kBar))) {
        auto* page = qobject_cast<CScPage*>(bar->GetSuperObjectOfKind(ScKind::kPage));
        // The page's first auxiliary bar is passed over, so what is anchored to the page takes the
        // score's default line space. A bar outside a page does the same.
        if (page && page->GetAuxiSystemFirstBar() != bar) {
            if (CScSystemStaff* systemStaff = bar->GetSuperSystemStaff())
                return systemStaff->GetStaffHeightPt();
        }
    }
    // A bar shown by no system staff takes the score's default as well.
    return score->GetHeadSize() ? score->GetHeadSize()->GetStaffHeightPt() : kDefaultLineSpace;
}

bool CScObject::IsPageAnchored()
{
    // Two ways to stand on the page: directly under it, or inside the first bar of its auxiliary
    // system.
    CScObject* super = m_pSuperObject.data();
    if (super && super->IsKindOf(ScKind::kPage))
        return true;
    auto* bar = qobject_cast<CScBar*>(GetSuperObjectOfKind(ScKind::kBar));
    if (!bar)
        return false;
    auto* page = qobject_cast<CScPage*>(bar->GetSuperObjectOfKind(ScKind::kPage));
    return page && page->GetAuxiSystemFirstBar() == bar;
}

bool CScObject::IsBarAnchored()
{
    CScObject* bar = GetSuperObjectOfKind(ScKind::kBar);
    // False outside a bar as well as in an auxiliary one. This reads the bar's own flag, whereas
    // IsPageAnchored compares with the bar the page names.
    return bar && !bar->GetFlag(CScBar::kFlagAuxiliaryBar);
}

bool CScObject::IsScanMode()
{
    CScScore* score = GetScore();
    return score && score->IsScanAppMode();
}

bool CScObject::IsInVoice(unsigned char voice)
{
    const unsigned char ownVoice = GetVoice();
    // Voice 0 on either side matches. The base GetVoice answers 0, so an object without a voice of
    // its own passes for whichever voice is asked.
    if (voice == 0 || ownVoice == 0 || ownVoice == voice)
        return true;
    // A chord or rest can be a member of voices other than the one GetVoice names, so it is asked
    // directly.
    if (IsKindOf(ScKind::kStem) || IsKindOf(ScKind::kRest)) {
        auto* note = qobject_cast<CScBaseNote*>(this);
        return note && note->IsVoiceMember(voice);
    }
    // A head has the membership of its chord; without a chord it is in no voice but its own.
    if (IsKindOf(ScKind::kNoteHead)) {
        auto* head = qobject_cast<CScNoteHead*>(this);
        CScStem* stem = head ? head->GetSuperStem() : nullptr;
        return stem && stem->IsVoiceMember(voice);
    }
    return false;
}

bool CScObject::IsInCurrentVoice()
{
    CScScore* score = GetScore();
    // With no current voice to compare with, the answer is false even for an object of voice 0.
    if (!score || !score->GetHeadVoice())
        return false;
    return IsInVoice(score->GetHeadVoice()->GetCurrentVoice());
}

CScObject* CScObject::GetCurrentEditObject()
{
    return gCurrentEditObject;
}

void CScObject::SetCurrentEditObject(CScObject* object)
{
    gCurrentEditObject = object;
}

// ---- geometry, hit tests and interaction (base behaviour)
// ---------------------------------------------------

CMPoint CScObject::GetAbsolutePos()
{
    CScObject* super = m_pSuperObject.data();
    if (!super)
        return GetOffsetPoint();
    // Adds up the offsets from the root down: offset (10, 5) under a super object at (100, 50)
    // gives (110, 55).
    CMPoint position = super->GetAbsolutePos();
    position.Offset(GetPosX(), GetPosY());
    return position;
}

CMRect CScObject::GetAbsoluteRect()
{
    // The bound rectangle is relative to the object's own position, which is why the full absolute
    // position is added.
    CMRect rect = GetBoundRect();
    rect.OffsetRect(GetAbsolutePos());
    return rect;
}

CMRect CScObject::GetBoundRect()
{
    // The base has no extent, so HitTestLocal finds nothing until a derived class gives bounds.
    return CMRect();
}

void CScObject::CollectRects(CMRectArray* rects)
{
    if (rects)
        rects->Add(GetBoundRect());
}

CMRect CScObject::GetCachedRect()
{
    // Returns whatever was stored last; GetBoundRect is not consulted and no refresh happens here.
    return m_rcCached;
}

CMRect CScObject::GetTotalBoundRect()
{
    return GetBoundRect();
}

CMRect CScObject::GetFrameRect()
{
    return CMRect();
}

void CScObject::ResetCachedRect()
{
    m_rcCached.SetRectEmpty();
}

void CScObject::SetCachedRect(const CMRect& rect)
{
    m_rcCached = rect;
}

CScObject* CScObject::HitTest(CMDC* dc, QPoint* point)
{
    // HitPart answers -1 for a miss. Visibility is tested first, so HitPart is not asked for an
    // object that is not drawable.
    return IsDrawable() && HitPart(dc, point) != -1 ? this : nullptr;
}

CScObject* CScObject::HitTestKind(CMDC* dc, QPoint* point, int kind)
{
    return IsKindOf(kind) ? HitTest(dc, point) : nullptr;
}

// EndProcess and CompleteInRelated call this on the target's counterpart to repeat an edit there;
// the base has nothing to repeat.
void CScObject::CompleteAction(int, void*) {}

void* CScObject::PrepareActionData(int, void* data)
{
    // Returning the same pointer means there is nothing to free: FreeActionData is called only for
    // a non-null result that differs from the data given. An override that allocates must
    // therefore release its result there.
    return data;
}

void CScObject::FreeActionData(int, void*) {}

void CScObject::Draw(CMDC*, CScScore*) {}

bool CScObject::HitTestLocal(CMPoint point, CMPoint* local)
{
    // The point is in the super object's coordinates: (30, 20) with an offset of (10, 5) is tested
    // as (20, 15). The local point is written only on a hit.
    CMPoint inside = point - GetOffsetPoint();
    if (!GetBoundRect().PtInRect(inside))
        return false;
    if (local)
        *local = inside;
    return true;
}

int CScObject::GetSizePercent()
{
    return 100;
}

int CScObject::GetLineWidth()
{
    return 0;
}

void CScObject::RenumberObjectID(short id, bool clear)
{
    // With clear set, the given id is ignored and 0 is stored; both ways go through the recorded
    // setter.
    SetObjectID(clear ? 0 : id);
}

bool CScObject::HasDuplicateObjectIDs()
{
    // The base looks at no sub-objects, so it has no ids to compare.
    return false;
}

unsigned char CScObject::GetVoice()
{
    return 0;
}
