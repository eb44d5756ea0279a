#include "score/notes/CScStem.h"

#include "score/effects/CScMarkEffects.h"

#include "foundation/containers/CMRectArray.h"
#include "foundation/outline/CMRectsBound.h"
#include "score/connectors/CScBeam.h"
#include "score/connectors/CScMultiFermata.h"
#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTie.h"
#include "score/connectors/CScTremolo.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/CScObjectAlias.h"
#include "score/core/CScObjectIDManager.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/LayoutScope.h"
#include "score/core/ObjectStream.h"
#include "score/core/VRObjectClassTable.h"
#include "score/effects/CScBaseEffect.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/NoteGlyphBoxes.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadSpacing.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"
#include "score/structure/TaggedValue.h"

#include <QVarLengthArray>
#include <QVector>
#include <algorithm>

CScStem::CScStem(CScObject* superObject) : CScBaseNote(superObject)
{
    SetObjectKind(ScKind::kStem);
}

CScStem::~CScStem()
{
    delete m_pSlurAliasList.data();
}

CScTremolo* CScStem::GetTremolo() const
{
    CScObject* tremolo = m_pTremolo.data();
    return tremolo ? qobject_cast<CScTremolo*>(tremolo) : nullptr;
}

void CScStem::SetStemType(unsigned char type)
{
    ChangeMember<unsigned char>(this, kPropStemType, m_StemType, type);
}

void CScStem::SetStemJoinType(unsigned char type)
{
    ChangeMember<unsigned char>(this, kPropStemJoinType, m_StemJoinType, type);
}

void CScStem::SetStemEndPointIncludeBar(unsigned char bar)
{
    ChangeMember<unsigned char>(this, kPropStemEndPointIncludeBar, m_StemEndPointIncludeBar, bar);
}

void CScStem::SetTremolo(CScTremolo* tremolo)
{
    ChangeObject<CScObject*>(this, kPropTremolo, m_pTremolo.data(), tremolo);
    m_pTremolo = tremolo;
}

void CScStem::SetSlurAliasList(CScObjectList* list)
{
    ChangeObject<CScObject*>(this, kPropSlurAliasList, m_pSlurAliasList.data(), list);
    m_pSlurAliasList = list;
}

bool CScStem::IsTremoloStart() const
{
    CScTremolo* tremolo = GetTremolo();
    return tremolo && tremolo->GetStartStem() == this;
}

bool CScStem::IsTremoloEnd() const
{
    CScTremolo* tremolo = GetTremolo();
    return tremolo && tremolo->GetLastStem() == this;
}

// ---- heads
// ----------------------------------------------------------------------------------------------------

CScNoteHead* CScStem::GetFirstNoteHead() const
{
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (sub->IsKindOf(ScKind::kNoteHead))
            return static_cast<CScNoteHead*>(sub);
    }
    return nullptr;
}

CScNoteHead* CScStem::GetLastNoteHead() const
{
    CScNoteHead* last = nullptr;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (sub->IsKindOf(ScKind::kNoteHead))
            last = static_cast<CScNoteHead*>(sub);
    }
    return last;
}

int CScStem::GetNoteHeadCount() const
{
    int count = 0;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject())
        count += sub->IsKindOf(ScKind::kNoteHead) ? 1 : 0;
    return count;
}

CScNoteHead* CScStem::GetNoteHead(int index) const
{
    if (index < 0)
        return nullptr;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (sub->IsKindOf(ScKind::kNoteHead) && index-- == 0)
            return static_cast<CScNoteHead*>(sub);
    }
    return nullptr;
}

void CScStem::InsertNoteHead(CScNoteHead* head)
{
    if (!head)
        return;
    const int y = head->GetHeadPosY();
    const int x = head->GetPosX();
    for (CScNoteHead* other = GetFirstNoteHead(); other; other = other->GetNextNoteHead()) {
        const int otherY = other->GetHeadPosY();
        if (otherY > y || (otherY == y && other->GetPosX() > x)) {
            InsertSubObjectBefore(other, head);
            return;
        }
    }
    AddSubObject(head);
}

void CScStem::RemoveNoteHead(CScNoteHead* head)
{
    RemoveSubObject(head, false);
}

void CScStem::ReinsertNoteHead(CScNoteHead* head)
{
    if (!head || head->GetSuperObject() != this)
        return;
    const bool except = CScObjectIDManager::GetExceptObjectIDSetting();
    CScObjectIDManager::SetExceptObjectIDSetting(false);
    RemoveSubObject(head, false);
    InsertNoteHead(head);
    CScObjectIDManager::SetExceptObjectIDSetting(except);
}

void CScStem::RemoveAllSubObjects()
{
    // Every chord layout passes here: a chord's few heads fit without a heap allocation.
    QVarLengthArray<CScObject*, 16> children;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject())
        children.append(sub);
    const bool except = CScObjectIDManager::GetExceptObjectIDSetting();
    CScObjectIDManager::SetExceptObjectIDSetting(false);
    SetFirstSubObject(nullptr);
    for (CScObject* child : children) {
        child->SetPrevObject(nullptr);
        child->SetNextObject(nullptr);
    }
    for (CScObject* child : children) {
        if (child->IsKindOf(ScKind::kNoteHead))
            InsertNoteHead(static_cast<CScNoteHead*>(child));
        else
            AddSubObject(child);
    }
    CScObjectIDManager::SetExceptObjectIDSetting(except);
}

void CScStem::SetHeadsRealDurRatio(short ratio)
{
    if (ratio < 0 || ratio > 100)
        ratio = 100;
    for (CScNoteHead* head = GetFirstNoteHead(); head; head = head->GetNextNoteHead())
        head->SetRealDurRatio(ratio);
}

// ---- slurs
// ----------------------------------------------------------------------------------------------------

int CScStem::GetSlurCount() const
{
    return m_pSlurAliasList ? m_pSlurAliasList->GetSubObjectCount() : 0;
}

CScSlur* CScStem::GetSlur(short index) const
{
    if (!m_pSlurAliasList || index < 0)
        return nullptr;
    auto* alias = qobject_cast<CScObjectAlias*>(m_pSlurAliasList->GetSubObjectAt(index));
    return alias ? qobject_cast<CScSlur*>(alias->GetOriginalObject()) : nullptr;
}

void CScStem::AddSlur(CScSlur* slur)
{
    if (!slur)
        return;
    // Listing a slur twice would make the chord's deletion delete it twice.
    for (int i = 0; i < GetSlurCount(); ++i) {
        if (GetSlur(static_cast<short>(i)) == slur)
            return;
    }
    if (!m_pSlurAliasList) {
        auto* list = qobject_cast<CScObjectList*>(CreateScObject(&CScObjectList::staticMetaObject, this));
        if (!list)
            return;
        SetSlurAliasList(list);
    }
    auto* alias =
        qobject_cast<CScObjectAlias*>(CreateScObject(&CScObjectAlias::staticMetaObject, m_pSlurAliasList));
    if (!alias)
        return;
    alias->SetOriginalObject(slur);
    m_pSlurAliasList->AddSubObject(alias);
}

void CScStem::RemoveSlur(CScSlur* slur)
{
    if (!m_pSlurAliasList)
        return;
    for (CScObject* sub = m_pSlurAliasList->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* alias = qobject_cast<CScObjectAlias*>(sub);
        if (alias && alias->GetOriginalObject() == slur) {
            m_pSlurAliasList->RemoveSubObject(alias, true);
            break;
        }
    }
    if (m_pSlurAliasList->IsEmpty()) {
        CScObjectList* list = m_pSlurAliasList.data();
        SetSlurAliasList(nullptr);
        list->Delete(false);
    }
}

// ---- navigation
// -----------------------------------------------------------------------------------------------

namespace {

bool PassesStemFilters(CScStem* self, CScStem* candidate, bool currentVoice, bool sameGrace)
{
    if (sameGrace && candidate->IsGrace() != self->IsGrace())
        return false;
    if (!currentVoice)
        return true;
    CScScore* score = self->GetScore();
    const unsigned char voice = score && score->GetHeadVoice() ? score->GetHeadVoice()->GetCurrentVoice() : 0;
    return voice == 0 || voice == candidate->GetVoice() || candidate->IsVoiceMember(voice);
}

} // namespace

CScStem* CScStem::GetNextStem(bool currentVoice, bool sameGrace)
{
    for (CScObject* sub = GetNextObject(); sub; sub = sub->GetNextObject()) {
        auto* stem = sub->IsKindOf(ScKind::kStem) ? qobject_cast<CScStem*>(sub) : nullptr;
        if (stem && PassesStemFilters(this, stem, currentVoice, sameGrace))
            return stem;
    }
    return nullptr;
}

CScStem* CScStem::GetPrevStem(bool currentVoice, bool sameGrace)
{
    for (CScObject* sub = GetPrevObject(); sub; sub = sub->GetPrevObject()) {
        auto* stem = sub->IsKindOf(ScKind::kStem) ? qobject_cast<CScStem*>(sub) : nullptr;
        if (stem && PassesStemFilters(this, stem, currentVoice, sameGrace))
            return stem;
    }
    return nullptr;
}

// ---- layout
// ---------------------------------------------------------------------------------------------------

int CScStem::GetHeadY(CScNoteHead* head)
{
    return head ? head->GetHeadPosY() : 0;
}

CScSystemStaff* CScStem::GetOwnSystemStaff() const
{
    CScBar* bar = GetSuperBar();
    return bar ? bar->GetSuperSystemStaff() : nullptr;
}

namespace {

// The y of a system staff in the page's frame.
int SystemStaffY(CScSystemStaff* systemStaff)
{
    return systemStaff->GetAbsolutePos().y();
}

} // namespace

unsigned char CScStem::GetAutoStemType()
{
    CScNoteHead* first = GetFirstNoteHead();
    if (!first)
        return 1;
    return GetHeadY(first) < GetLinePosY() ? 2 : 1;
}

int CScStem::GetStemLength(bool ignoreMarks)
{
    const int s = GetStaffSize();
    const int base = s * 7 / 2;
    int length = base;
    const int type = GetNoteType();
    if (!GetBeam() && type >= 4 && !GetTremolo()) {
        if (type == 6)
            length = base + s / 2;
        else if (type == 7)
            length = base + 3 * s / 2;
        else if (type == 8)
            length = base + 2 * s;
    }
    if (!ignoreMarks) {
        // Three and four tremolo strokes need more free stem between the head and the stem's end than the
        // normal length leaves; a chord carries one tremolo mark at most.
        for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* mark = sub->IsKindOf(ScKind::kNoteMark) ? qobject_cast<CScNoteMarkMsg*>(sub) : nullptr;
            if (!mark || !mark->IsTremoloStroke() || mark->IsDeleted())
                continue;
            if (mark->GetKind() == 22)
                length = std::max(length, base + 3 * s / 4);
            else if (mark->GetKind() == 23)
                length = std::max(length, base + 6 * s / 4);
            break;
        }
    }
    return length * GetSizePercent() / 100;
}

int CScStem::GetStemLengthNow()
{
    CScNoteHead* first = GetFirstNoteHead();
    if (!first)
        return 0;
    if (GetAutoStemType() == 1)
        return GetHeadY(first) - GetLinePosY();
    return GetLinePosY() - GetHeadY(GetLastNoteHead());
}

int CScStem::SetStemLength(short length, unsigned char direction)
{
    CScNoteHead* first = GetFirstNoteHead();
    if (!first)
        return 0;
    const int end = direction == 1 ? GetHeadY(first) - length : GetHeadY(GetLastNoteHead()) + length;
    SetStemEndY(end);
    return end;
}

int CScStem::SetStemEndMinLength(short y)
{
    CScNoteHead* first = GetFirstNoteHead();
    if (!first)
        return 0;
    int end = y;
    if (!GetBeam() && GetNoteType() >= 4 && !GetTremolo()) {
        const int length = GetStemLength(false);
        const int top = GetHeadY(first);
        const int bottom = GetHeadY(GetLastNoteHead());
        if (end < top && top - end < length)
            end = top - length;
        else if (end >= top && end - bottom < length)
            end = bottom + length;
    }
    SetStemEndY(end);
    return end;
}

short CScStem::SetStemDirection(unsigned char direction, bool ignoreMarks)
{
    CScNoteHead* first = GetFirstNoteHead();
    if (!first)
        return 0;
    const int length = GetStemLength(ignoreMarks);
    int end = 0;
    if (direction == 2) {
        CScNoteHead* anchor = GetLastNoteHead();
        end = GetHeadY(anchor) + length;
        const int middle = GetMiddleLinePosY(2);
        end = std::max(end, middle); // a down stem reaches at least the middle line
    } else {
        end = GetHeadY(first) - length;
        end = std::min(end, GetMiddleLinePosY(1)); // an up stem reaches at least the middle line
    }
    SetStemEndY(end);
    UpdateAttachedObjects();
    return static_cast<short>(end);
}

void CScStem::UpdateStemDirection(unsigned char direction, bool force)
{
    const unsigned char before = GetAutoStemType();
    bool flip = false;
    if (direction == 0) {
        auto* staff = qobject_cast<CScStaff*>(GetSuperObjectOfKind(ScKind::kStaff));
        const unsigned char type = staff ? staff->GetStaffType() : 0;
        flip = type == 2 || type == 3 || type == 7;
    }
    const bool recompute = force || direction == 0;
    CScNoteHead* first = GetFirstNoteHead();
    if (!first)
        return;
    const int top = GetHeadY(first);
    const int bottom = GetHeadY(GetLastNoteHead());
    const int middle = -2 * GetStaffSize();
    if (recompute)
        SetStemDirection(1, false);
    if (recompute && direction == 0) {
        if (GetNoteHeadCount() == 1)
            direction = top > middle ? 1 : 2;
        else
            direction = (middle - top) < (bottom - middle) ? 1 : 2;
        if (IsGrace())
            direction = 1;
    }
    if (flip)
        direction = direction == 1 ? 2 : 1;
    if (direction == GetAutoStemType() && !recompute)
        return;
    // The second call sees the geometry the first one left (heads arranged beside the new stem).
    SetStemDirection(direction, false);
    SetStemDirection(direction, false);
    // A mark placed by the stem side (a staccato opposite the stem) goes with the stem to its new side.
    if (GetAutoStemType() != before)
        ReinsertNoteMarks(static_cast<unsigned long>(-1));
}

int CScStem::UpdateAutoStem()
{
    unsigned char direction = 0;
    if (IsIndependentStemDir())
        direction = GetAutoStemType();
    else
        direction = IsGrace() ? 1 : GetDefaultStemDirection();
    if (CScBeam* beam = GetBeam())
        beam->UpdateBeamLayout(direction);
    else
        UpdateStemDirection(direction, true);
    return GetLinePosY();
}

void CScStem::SetStemDirectionByUser(unsigned char direction)
{
    if (CScBeam* beam = GetBeam()) {
        beam->Invalidate();
        // The user's flip lays the beam out anew, also one whose ends were fixed.
        beam->CalcBeamLayout(direction, false);
        beam->Invalidate();
        for (CScBaseNote* note = beam->GetFirstNoteInBeam(); note; note = beam->GetNextNoteInBeam(note))
            note->SetIndependentStemDir(true);
        return;
    }
    Invalidate();
    UpdateStemDirection(direction, false);
    Invalidate();
    SetIndependentStemDir(true);
}

int CScStem::UpdateStemLayout()
{
    const ScLayoutScope scope;
    // A direction the user chose (or a recognised page printed) is kept through a relayout, as the
    // automatic stem keeps it.
    const unsigned char direction =
        IsIndependentStemDir() ? GetAutoStemType() : IsGrace() ? 1 : GetDefaultStemDirection();
    auto applyDirection = [this, direction]() {
        if (CScBeam* beam = GetBeam())
            beam->UpdateBeamLayout(direction);
        else
            UpdateStemDirection(direction, true);
    };
    applyDirection();
    RemoveAllSubObjects();
    applyDirection();
    ArrangeNoteHeads(true);
    // The marks stand by the stem and the outer heads, which the layout has just moved.
    for (CScNoteMarkMsg* mark : GetNoteMarks())
        mark->ApplyToNote(false, static_cast<unsigned long>(-1));
    return GetLinePosY();
}

void CScStem::ArrangeNoteHeads(bool withDots)
{
    CScNoteHead* first = GetFirstNoteHead();
    if (!first)
        return;
    const int s = GetStaffSize();
    auto setX = [](CScNoteHead* head, int x) {
        if (head->GetPosX() != x)
            head->SetPosX(x);
    };
    if (m_StemJoinType == 1) {
        for (CScNoteHead* head = first; head; head = head->GetNextNoteHead()) {
            if (!head->IsStretch())
                setX(head, 0);
        }
    } else if (GetNoteHeadCount() == 1) {
        setX(first, 0);
    } else {
        const int end = GetLinePosY();
        CScNoteHead* last = GetLastNoteHead();
        if (std::abs(GetHeadY(first) - end) < s / 4 || std::abs(GetHeadY(last) - end) < s / 4) {
            for (CScNoteHead* head = first; head; head = head->GetNextNoteHead())
                setX(head, 0);
        } else {
            const int stemX = GetStemPosX();
            const bool up = GetAutoStemType() == 1;
            int side = 0;
            bool havePrevious = false;
            int previousY = 0;
            for (CScNoteHead* head = up ? last : first; head;
                 head = up ? head->GetPrevNoteHead() : head->GetNextNoteHead()) {
                if (head->IsStretch())
                    continue;
                const int y = GetHeadY(head);
                const int gap = havePrevious ? std::abs(previousY - y) - s / 4 : s;
                if (gap > s / 2)
                    side = end > y ? 2 : 1;
                else
                    side = side == 1 ? 2 : 1;
                setX(head, side == 1 ? stemX - head->CalcHeadSize() : stemX);
                havePrevious = true;
                previousY = y;
            }
        }
    }
    if (withDots && GetDotCount() > 0)
        ArrangeDots();
}

void CScStem::ArrangeVarieties()
{
    const ScLayoutScope scope;
    CScScore* score = GetSuperObject() ? GetScore() : nullptr;
    CScNoteHead* firstHead = GetFirstNoteHead();
    if (!score || !firstHead || !score->GetHeadSpacing())
        return;
    const int s = GetStaffSize();
    const int gapSigns = score->GetHeadSpacing()->GetGapKeySigns() * s / 4;
    const int gapNote = score->GetHeadSpacing()->GetGapNoteAndFS() * s / 4;
    QVarLengthArray<CScNoteHead*, 16> pending;
    QVarLengthArray<CScNoteHead*, 16> heads;
    int x0 = firstHead->GetPosX();
    for (CScNoteHead* head = firstHead; head; head = head->GetNextNoteHead()) {
        heads.append(head);
        if (head->CalcVarietyKind(true) != 0) {
            pending.append(head);
            x0 = std::max(x0, head->GetPosX());
        }
    }
    x0 -= gapNote;
    // The rectangle of a head's accidental with its right edge at x (chord frame).
    auto rectAt = [](CScNoteHead* head, int x) {
        CMRect rect = head->GetVarietyRect();
        rect.OffsetRect(-head->GetVarietyPosX() + head->GetPosX() + x, head->GetHeadPosY());
        return rect;
    };
    QVarLengthArray<CScNoteHead*, 16> placed;
    bool fromTop = true;
    while (!pending.isEmpty()) {
        int width = 0;
        int index = fromTop ? 0 : pending.size() - 1;
        bool down = fromTop;
        while (index >= 0 && index < pending.size()) {
            CScNoteHead* head = pending[index];
            const CMRect rect = rectAt(head, x0);
            bool collides = false;
            for (CScNoteHead* other : heads) {
                CMRect body = other->GetBoundRect();
                body.OffsetRect(other->GetPosX(), other->GetHeadPosY());
                body.setLeft(body.left() - gapNote);
                if (rect.IntersectRect(body)) {
                    collides = true;
                    break;
                }
            }
            for (int i = 0; i < placed.size() && !collides; ++i)
                collides = rect.IntersectRect(rectAt(placed[i], placed[i]->GetVarietyPosX()));
            if (!collides) {
                head->SetVarietyPosX(static_cast<short>(x0));
                width = std::max(width, rect.Width());
                placed.append(head);
                pending.remove(index);
                down = !down;
                index = down ? 0 : pending.size() - 1;
            } else {
                index += down ? 1 : -1;
            }
        }
        if (width > 0) {
            fromTop = !fromTop;
            x0 -= width + gapSigns;
        } else {
            x0 -= 4;
        }
    }
}

int CScStem::CalcDotPosX()
{
    CScScore* score = GetSuperObject() ? GetScore() : nullptr;
    CScNoteHead* first = GetFirstNoteHead();
    if (!score || GetDotCount() == 0 || !first)
        return 0;
    const int s = GetStaffSize();
    const int percent = GetSizePercent();
    const int gapSetting = score->GetHeadSpacing() ? score->GetHeadSpacing()->GetGapNoteAndDot() : 0;
    const int gap = s * gapSetting * percent / 400;
    if (IsOnNumberStaff())
        return gap + first->CalcHeadSize();
    int flagRoom = 0;
    if (GetAutoStemType() == 1) {
        CScTremolo* tremolo = GetTremolo();
        const bool flag =
            tremolo ? (tremolo->IsDrawStemTail() && GetNoteType() > 4) : (!GetBeam() && GetNoteType() >= 4);
        if (flag)
            flagRoom = s * percent / 200;
    }
    int x = 0;
    for (CScNoteHead* head = first; head; head = head->GetNextNoteHead())
        x = std::max(x, head->GetPosX() + gap + head->CalcHeadSize() + flagRoom);
    return x;
}

void CScStem::ArrangeDots()
{
    QVarLengthArray<CScStem*, 8> neighbours;
    if (!IsGrace()) {
        // The time is compared first: it is stored, while an x inside a bar is worked out from the column.
        const int time = GetTimePosition();
        const int x = GetPosX();
        for (CScObject* sub = GetPrevObject(); sub; sub = sub->GetPrevObject()) {
            if (!sub->IsKindOf(ScKind::kStem))
                continue;
            if (sub->GetTimePosition() != time || sub->GetPosX() != x)
                break;
            neighbours.append(static_cast<CScStem*>(sub));
        }
        for (CScObject* sub = GetNextObject(); sub; sub = sub->GetNextObject()) {
            if (!sub->IsKindOf(ScKind::kStem))
                continue;
            if (sub->GetTimePosition() != time || sub->GetPosX() != x)
                break;
            neighbours.append(static_cast<CScStem*>(sub));
        }
    }
    int x = CalcDotPosX();
    for (CScStem* other : neighbours) {
        if (other->GetDotCount() > 0)
            x = std::max(x, other->CalcDotPosX());
    }
    SetDotPosX(static_cast<short>(GetDotCount() > 0 ? x : 0));
    for (CScStem* other : neighbours)
        other->SetDotPosX(static_cast<short>(other->GetDotCount() > 0 ? x : 0));
}

void CScStem::UpdateAttachedObjects()
{
    for (int i = 0; i < GetSlurCount(); ++i) {
        if (CScSlur* slur = GetSlur(static_cast<short>(i)))
            slur->UpdateCurve(false);
    }
    if (IsTremoloStart())
        GetTremolo()->ResetDeltaPosY();
    for (CScNoteHead* head = GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
        for (int i = 0; i < head->GetTieCount(); ++i) {
            if (CScTie* tie = head->GetTie(static_cast<short>(i)))
                tie->UpdateTieDirection(false);
        }
    }
    // A mark beyond the stem's end follows a stem that grew or shrank.
    ReinsertNoteMarks(static_cast<unsigned long>(-1));
    CScBaseNote::UpdateAttachedObjects();
}

// ---- geometry queries
// -----------------------------------------------------------------------------------------

int CScStem::GetSizePercent()
{
    CScNoteHead* first = GetFirstNoteHead();
    if (!first)
        return 100;
    // The head at the stem's root: the lowest for an up stem, the highest for a down stem. The direction is
    // read off the stored stem end, which does not depend on the size. Outer heads of one size (nearly every
    // chord) answer without it.
    CScNoteHead* last = GetLastNoteHead();
    if (last->GetSizePercent() == first->GetSizePercent())
        return first->GetSizePercent();
    const bool up = GetHeadY(first) >= GetLinePosY();
    return up ? last->GetSizePercent() : first->GetSizePercent();
}

void CScStem::SetStemEndY(int y)
{
    SetLinePosY(y);
    ArrangeNoteHeads(true);
}

bool CScStem::IsInActiveVoice()
{
    CScScore* score = GetSuperObject() ? GetScore() : nullptr;
    if (!score || !score->GetHeadVoice())
        return false;
    const unsigned char current = score->GetHeadVoice()->GetCurrentVoice();
    const unsigned char voice = GetVoice();
    if ((current == 0 || current != voice) && !score->GetHeadVoice()->IsVoiceFlag7(voice))
        return false;
    return IsEditableInCurrentVoice();
}

int CScStem::GetStemPosX()
{
    CScNoteHead* last = GetLastNoteHead();
    if (!last)
        return 0;
    if (m_StemJoinType == 1)
        return GetStaffSize() * GetSizePercent() / 200;
    if (GetAutoStemType() == 2 && GetLinePosY() >= GetHeadY(last))
        return 0;
    return last->CalcHeadSize();
}

int CScStem::GetCenterPosX()
{
    CScNoteHead* first = GetFirstNoteHead();
    return first ? first->CalcHeadSize() / 2 : 0;
}

bool CScStem::IsFlagged() const
{
    return GetNoteType() >= 4 && !GetTremolo();
}

int CScStem::GetStemMiddleY()
{
    CScNoteHead* first = GetFirstNoteHead();
    if (!first)
        return 0;
    const int s = GetStaffSize();
    if (GetNoteType() <= 1)
        return GetHeadY(first) - 7 * s / 4;
    if (GetAutoStemType() == 1)
        return (GetHeadY(first) + GetLinePosY()) / 2;
    return (GetHeadY(GetLastNoteHead()) + GetLinePosY()) / 2;
}

CMPoint CScStem::GetTopPoint()
{
    CScNoteHead* first = GetFirstNoteHead();
    if (!first)
        return CMPoint(0, 0);
    const int k = GetStaffSize() / 2 * first->GetSizePercent() / 100;
    if (GetNoteType() > 1 && GetAutoStemType() == 1)
        return CMPoint(GetStemPosX(), GetLinePosY());
    return CMPoint(GetCenterPosX(), GetHeadY(first) - k);
}

CMPoint CScStem::GetBottomPoint()
{
    CScNoteHead* first = GetFirstNoteHead();
    if (!first)
        return CMPoint(0, 0);
    const int k = GetStaffSize() / 2 * first->GetSizePercent() / 100;
    if (GetNoteType() > 1 && GetAutoStemType() == 2)
        return CMPoint(GetStemPosX(), GetLinePosY());
    return CMPoint(GetCenterPosX(), GetHeadY(GetLastNoteHead()) + k);
}

namespace {

// The system staff of the bar a head is shown in, when that bar is not the chord's own and both bars lie in
// system staves; null otherwise.
CScSystemStaff* CrossStaffSystemStaff(CScNoteHead* head, CScSystemStaff* own)
{
    if (!head || !own)
        return nullptr;
    CScBar* viewBar = head->GetViewBarInStaffStep();
    if (!viewBar || viewBar == head->GetSuperBar())
        return nullptr;
    return viewBar->GetSuperSystemStaff();
}

} // namespace

short CScStem::GetLinePosY()
{
    CScNoteHead* anchor = m_StemEndPointIncludeBar == 1   ? GetFirstNoteHead()
                          : m_StemEndPointIncludeBar == 2 ? GetLastNoteHead()
                                                           : nullptr;
    // Only a head shown in another staff's bar has its stem end measured from there.
    CScSystemStaff* own = anchor && anchor->GetViewBarInStaffStep() ? GetOwnSystemStaff() : nullptr;
    if (CScSystemStaff* other = CrossStaffSystemStaff(anchor, own)) {
        return static_cast<short>(SystemStaffY(other) + GetLinePosYOffset() +
                                  std::max(1, other->GetStaffHeightPt() / 2) * GetLinePosYStep() - SystemStaffY(own));
    }
    return CScBaseNote::GetLinePosY();
}

void CScStem::SetLinePosY(int y)
{
    CScNoteHead* first = GetFirstNoteHead();
    unsigned char anchorNumber = 1;
    CScNoteHead* anchor = first;
    if (first && GetHeadY(first) < y) {
        anchor = GetLastNoteHead();
        anchorNumber = 2;
    }
    CScSystemStaff* own = anchor && anchor->GetViewBarInStaffStep() ? GetOwnSystemStaff() : nullptr;
    if (CScSystemStaff* other = CrossStaffSystemStaff(anchor, own)) {
        const int e = y + SystemStaffY(own) - SystemStaffY(other);
        const int half = std::max(1, other->GetStaffHeightPt() / 2);
        SetLinePosYStep(static_cast<short>(e / half));
        SetLinePosYOffset(static_cast<short>(e % half));
        SetStemEndPointIncludeBar(anchorNumber);
        return;
    }
    CScBaseNote::SetLinePosY(y);
    SetStemEndPointIncludeBar(3);
}

int CScStem::GetMiddleLinePosY(unsigned char anchor)
{
    CScNoteHead* head = anchor == 1 ? GetFirstNoteHead() : anchor == 2 ? GetLastNoteHead() : nullptr;
    CScSystemStaff* own = head && head->GetViewBarInStaffStep() ? GetOwnSystemStaff() : nullptr;
    if (CScSystemStaff* other = CrossStaffSystemStaff(head, own))
        return SystemStaffY(other) - 2 * other->GetStaffHeightPt() - SystemStaffY(own);
    return -2 * GetStaffSize();
}

int CScStem::CountHeadsAtY(int y)
{
    const int quarter = GetStaffSize() / 4;
    int count = 0;
    for (CScNoteHead* head = GetFirstNoteHead(); head; head = head->GetNextNoteHead())
        count += std::abs(GetHeadY(head) - y) < quarter ? 1 : 0;
    return count;
}

namespace {

CScObject* MarkWithEffect(CScObject* first, char kind, int time, bool atTimeOnly)
{
    for (CScObject* sub = first; sub; sub = sub->GetNextObject()) {
        if (!sub->IsKindOf(ScKind::kNoteMark) || (atTimeOnly && sub->GetTimePosition() != time))
            continue;
        CScBaseEffect* effect = sub->GetEffect();
        if (effect && effect->GetKind() == static_cast<unsigned char>(kind))
            return sub;
    }
    return nullptr;
}

} // namespace

CScObject* CScStem::FindMarkWithEffect(char kind)
{
    if (CScObject* own = MarkWithEffect(GetFirstSubObject(), kind, 0, false))
        return own;
    CScBar* bar = GetSuperBar();
    return bar ? MarkWithEffect(bar->GetFirstSubObject(), kind, GetTimePosition(), true) : nullptr;
}

CScBaseEffect* CScStem::GetMarkEffect(char kind)
{
    CScObject* mark = FindMarkWithEffect(kind);
    return mark ? mark->GetEffect() : nullptr;
}

bool CScStem::HasCrossStaffHead() const
{
    for (CScNoteHead* head = GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
        if (head->GetViewBarInStaffStep())
            return true;
    }
    return false;
}

CMRect CScStem::GetRectWithHeads()
{
    CMRect rect = GetBoundRect();
    for (CScNoteHead* head = GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
        const CMRect body = head->GetBoundRect();
        if (!body.IsRectEmpty())
            rect = rect.IsRectEmpty() ? body : CMRect(rect.united(body));
    }
    return rect;
}

CMRect CScStem::GetHeadsRect()
{
    CMRect rect;
    rect.SetRectEmpty();
    const int s = GetStaffSize();
    auto unite = [&rect](const CMRect& part) {
        if (!part.IsRectEmpty())
            rect = rect.IsRectEmpty() ? part : CMRect(rect.united(part));
    };
    for (CScNoteHead* head = GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
        CMRect body = head->GetBoundRect();
        body.InflateRect(s / 2, s / 4);
        body.OffsetRect(head->GetOffsetPoint());
        unite(body);
        if (head->CalcVarietyKind(true) != 0) {
            CMRect accidental = head->GetVarietyRect();
            accidental.OffsetRect(head->GetOffsetPoint());
            unite(accidental);
        }
    }
    if (GetDotCount() > 0 && !rect.IsRectEmpty()) {
        const int dotEnd = GetDotPosX() + GetDotCount() * s * GetSizePercent() / 200;
        if (dotEnd > rect.right())
            rect.setRight(dotEnd);
    }
    return rect;
}

namespace {

CMRect ChordAndHeadsRect(CScStem* chord)
{
    CMRect rect = chord->GetBoundRect();
    for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
        CMRect body = head->GetBoundRect();
        body.OffsetRect(head->GetOffsetPoint());
        if (!body.IsRectEmpty())
            rect = rect.IsRectEmpty() ? body : CMRect(rect.united(body));
    }
    return rect;
}

// The previous chord of the voice with the same grace state, in this bar or the one before.
CScStem* PreviousChordNearby(CScStem* chord)
{
    CScBar* bar = chord->GetSuperBar();
    CScBar* before = bar ? bar->GetPrevBar() : nullptr;
    for (CScBaseNote* note = chord->GetPrevNote(true, true, true); note;
         note = note->GetPrevNote(true, true, true)) {
        if (note->GetSuperObject() != bar && note->GetSuperObject() != before)
            return nullptr;
        if (note->IsGrace() != chord->IsGrace())
            continue;
        if (note->IsKindOf(ScKind::kStem))
            return static_cast<CScStem*>(note);
    }
    return nullptr;
}

} // namespace

int CScStem::GetLeftX()
{
    return ChordAndHeadsRect(this).left();
}

int CScStem::GetRightX()
{
    return ChordAndHeadsRect(this).right();
}

CMPoint CScStem::GetSlurSidePoint(unsigned char side)
{
    if (side != 1 && side != 2)
        return CMPoint(0, 0);
    CMPoint point = side == 1 ? GetTopPoint() : GetBottomPoint();
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        CMRect rect;
        if (sub->IsKindOf(ScKind::kNoteHead)) {
            auto* head = static_cast<CScNoteHead*>(sub);
            if (head->CalcVarietyKind(true) == 0)
                continue;
            rect = head->GetVarietyRect();
        } else if (sub->IsKindOf(ScKind::kNoteMark)) {
            rect = sub->GetBoundRect();
        } else {
            continue;
        }
        if (rect.IsRectEmpty())
            continue;
        if (side == 1 && sub->GetPosY() + rect.top() < point.y())
            point = CMPoint(sub->GetPosX() + rect.left(), sub->GetPosY() + rect.top());
        else if (side == 2 && sub->GetPosY() + rect.bottom() > point.y())
            point = CMPoint(sub->GetPosX() + rect.right(), sub->GetPosY() + rect.bottom());
    }
    return point;
}

bool CScStem::IsRisingFromPrevious()
{
    // An undecided comparison asks the chord before, as far back as the repetition goes.
    for (CScStem* current = this;;) {
        CScStem* previous = PreviousChordNearby(current);
        if (!previous)
            return true;
        for (int i = 0; i < previous->GetNoteHeadCount(); ++i) {
            CScNoteHead* before = previous->GetNoteHead(i);
            CScNoteHead* now = current->GetNoteHead(i);
            if (!before || !now)
                break;
            if (before->GetMIDIKey() > now->GetMIDIKey())
                return false;
            if (before->GetMIDIKey() < now->GetMIDIKey())
                return true;
        }
        current = previous;
    }
}

CMRect CScStem::GetUpdateRect()
{
    CScNoteHead* first = GetFirstNoteHead();
    if (!first)
        return EmptyNoteRect();
    const int s = GetStaffSize();
    CMRect rect = GetChordRect(false, true, true);
    const CMPoint absolute = GetAbsolutePos();
    if (IsOnNumberStaff()) {
        // The dashes, underlines and octave dots beside and below the digit, measured as they are drawn.
        const int type = GetNoteType();
        const bool grace = IsGrace();
        const int step = grace ? s * 3 / 4 : s;
        const int base = grace ? -4 * s : 0;
        int y = grace ? base : -s / 2;
        if (type <= 2) {
            CScBar* bar = GetSuperBar();
            if (CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr)
                rect.IncludePoint(
                    CMPoint(column->GetPosXAtTime(GetTimePosition() + GetDuration(true), 0) - GetPosX() + 1,
                            rect.top()));
        }
        if (type > 3) {
            const int pitch = grace ? s / 3 : s / 2;
            y += (type - 3) * pitch;
            rect.IncludePoint(CMPoint(rect.left(), y + pitch));
        }
        const int k = std::clamp(first->GetWrittenDiat(), 0, 74) / 7 - 5;
        if (k > 0)
            rect.IncludePoint(CMPoint(rect.left(), base - step * 7 / 2 - step * k - step / 2));
        else if (k < 0)
            rect.IncludePoint(CMPoint(rect.left(), y + step + step * -k));
    } else {
        if (GetDotCount() > 0)
            rect.IncludePoint(CMPoint(GetDotPosX() + first->CalcHeadSize() * 3 / 2, GetHeadY(first)));
        if (GetBeam()) {
            rect.IncludePoint(CMPoint(rect.left(), GetLinePosY() - s * 3 / 5));
            rect.IncludePoint(CMPoint(rect.left(), GetLinePosY() + s * 3 / 5));
        }
    }
    if (CScTremolo* tremolo = GetTremolo()) {
        // The strokes are drawn from the start chord, in the chords' absolute frame; the other chord
        // refreshes what its start chord does.
        CScStem* start = tremolo->GetStartStem();
        CMRect strokes;
        if (start == this) {
            strokes = tremolo->GetUpdateRect();
            strokes.OffsetRect(-absolute.x(), -absolute.y());
        } else if (start && start->GetTremolo() == tremolo) {
            strokes = start->GetUpdateRect();
            strokes.OffsetRect(start->GetAbsolutePos() - absolute);
        }
        strokes.NormalizeRect();
        if (!strokes.IsRectEmpty())
            rect = rect.united(strokes);
    }
    for (int i = 0; i < GetSlurCount(); ++i) {
        CScSlur* slur = GetSlur(static_cast<short>(i));
        CMRect slurRect = slur ? slur->GetTotalBoundRect() : EmptyNoteRect();
        if (!slurRect.IsRectEmpty()) {
            slurRect.OffsetRect(-absolute.x(), -absolute.y());
            rect = rect.united(slurRect);
        }
    }
    rect.NormalizeRect();
    return rect;
}

void CScStem::AddToOutline(CMRectsBound* outline, CMPoint origin, bool flag)
{
    if (!outline || HasCrossStaffHead())
        return;
    const int s = GetStaffSize();
    if (GetBeam()) {
        const int stemX = GetStemPosX();
        const int end = GetLinePosY();
        CMRect square(stemX - s / 4, end - s / 2, stemX + s / 4, end + s / 2);
        square.OffsetRect(origin);
        outline->AddRect(square);
    }
    CScBaseNote::AddToOutline(outline, origin, flag);
}

// ---- geometry
// -------------------------------------------------------------------------------------------------

int CScStem::GetEffectiveNoteType() const
{
    const int type = GetNoteType();
    return GetTremolo() && type != 0 ? type - 1 : type;
}

bool CScStem::HasFlag() const
{
    if (GetEffectiveNoteType() < 4 || GetBeam() || IsTailHidden())
        return false;
    CScTremolo* tremolo = GetTremolo();
    return !tremolo || tremolo->IsDrawStemTail();
}

namespace {

CMRect EmptyRect()
{
    return EmptyNoteRect();
}

void Include(CMRect* rect, int x, int y)
{
    rect->IncludePoint(CMPoint(x, y));
}

} // namespace

CMRect CScStem::GetBoundRect()
{
    CScNoteHead* first = GetFirstNoteHead();
    if (!first)
        return EmptyRect();
    if (IsOnNumberStaff()) {
        CMRect rect = first->GetBoundRect();
        rect.OffsetRect(first->GetOffsetPoint());
        return rect;
    }
    const int s = GetStaffSize();
    const int p = GetSizePercent();
    const int stemX = GetStemPosX();
    const int end = GetLinePosY();
    CMRect rect(stemX - 1, end - 1, stemX + 1, end + 1);
    for (CScNoteHead* head = first; head; head = head->GetNextNoteHead())
        Include(&rect, stemX, GetHeadY(head));
    if (HasFlag()) {
        Include(&rect, stemX + (s + 4) * p / 100, GetHeadY(first));
        const int type = GetEffectiveNoteType();
        const bool up = GetAutoStemType() == 1;
        if (type == 4 && IsGrace()) {
            rect.setRight(rect.right() + (s + 4) * p / 400);
        } else if (type >= 6) {
            const int grow = type == 6 ? s / 2 : s * (type - 3) / 2;
            if (up)
                rect.setTop(rect.top() - grow);
            else
                rect.setBottom(rect.bottom() + grow);
        }
    }
    rect.setTop(rect.top() - 1);
    rect.setBottom(rect.bottom() + 1);
    rect.NormalizeRect();
    return rect;
}

CMRect CScStem::GetChordRect(bool noStem, bool heads, bool dots)
{
    if (IsOnNumberStaff())
        return GetBoundRect();
    CMRect rect = GetBoundRect();
    if (!noStem) {
        const int stemX = GetStemPosX();
        const int end = GetLinePosY();
        rect = CMRect(stemX - 1, end - 1, stemX + 1, end + 1);
        for (CScNoteHead* head = GetFirstNoteHead(); head; head = head->GetNextNoteHead())
            Include(&rect, stemX, GetHeadY(head));
    }
    CScNoteHead* first = GetFirstNoteHead();
    if (dots && GetDotCount() > 0 && first)
        Include(&rect, GetDotPosX(), GetHeadY(first));
    if (heads) {
        for (CScNoteHead* head = first; head; head = head->GetNextNoteHead()) {
            CMRect body = head->GetBoundRect();
            body.OffsetRect(head->GetOffsetPoint());
            rect = rect.united(body);
        }
    }
    rect.NormalizeRect();
    return rect;
}

CMRect CScStem::GetStemRect()
{
    if (GetEffectiveNoteType() <= 1 || !GetFirstNoteHead())
        return EmptyRect();
    const int halfWidth = (GetStaffSize() * GetSizePercent() * 4 / 100 + 20) / 40;
    const int stemX = GetStemPosX();
    const int end = GetLinePosY();
    CMRect rect(stemX - halfWidth, end - 1, stemX + halfWidth, end + 1);
    for (CScNoteHead* head = GetFirstNoteHead(); head; head = head->GetNextNoteHead())
        Include(&rect, stemX, GetHeadY(head));
    return rect;
}

CMPoint CScStem::GetFlagPos(unsigned short* glyph)
{
    CScScore* score = GetSuperObject() ? GetScore() : nullptr;
    CScNoteHead* first = GetFirstNoteHead();
    if (glyph)
        *glyph = 0;
    if (!score || !first)
        return CMPoint(0, 0);
    const int length = GetStemLength(true);
    const int stemX = GetStemPosX();
    const int end = GetLinePosY();
    const bool up = end < GetHeadY(first);
    if (glyph)
        *glyph = GetFlagGlyph(CScKayFontCode::GetInstance(), up);
    if (up)
        return CMPoint(stemX, end + length);
    const int s = GetStaffSize();
    return CMPoint(stemX, GetEffectiveNoteType() > 5 ? end - length - s / 2 : end - length);
}

unsigned short CScStem::GetFlagGlyph(const CScScoreFontCode* table, bool up) const
{
    const int type = GetEffectiveNoteType();
    if (!table || type < 4 || type > 8)
        return 0;
    return (up ? table->GetFlagUp(type - 4) : table->GetFlagDown(type - 4)).unicode();
}

CMRect CScStem::GetFlagRect()
{
    if (!HasFlag())
        return EmptyRect();
    unsigned short glyph = 0;
    const CMPoint at = GetFlagPos(&glyph);
    if (glyph == 0)
        return EmptyRect();
    CMRect rect = NoteGlyphBoxes::GetScaledGlyphBox(glyph, GetStaffSize() * 4 * GetSizePercent() / 100);
    rect.OffsetRect(at);
    return rect;
}

QVector<int> CScStem::GetDotHeights()
{
    QVector<int> heights;
    const int s = std::max(GetStaffSize(), 1);
    for (CScNoteHead* head = GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
        const int l = std::abs(head->GetPosY());
        const int k = (2 * l + 1) / s;
        int y = GetHeadY(head);
        if (k % 2 == 0)
            y -= s / 2; // a head on a line puts its dot into the space above
        if (!heights.isEmpty() && std::abs(y - heights.last()) <= s / 4)
            y += s; // that space is taken by the dot above: go to the space below
        heights.append(y);
    }
    return heights;
}

CMRect CScStem::GetDotsRect()
{
    const int dots = GetDotCount();
    CScScore* score = GetSuperObject() ? GetScore() : nullptr;
    if (dots < 1 || dots > 3 || !score)
        return EmptyRect();
    const int s = GetStaffSize();
    int q = GetSizePercent();
    const bool plain = IsOnNumberStaff() || GetFlag(kFlag13);
    if (plain)
        q = IsGrace() ? 75 : 100;
    CMRect glyph = NoteGlyphBoxes::GetBox(dots == 2 ? NoteGlyphBoxes::kDoubleDot : NoteGlyphBoxes::kDot,
                                          s * q * 4 / 100);
    if (dots == 3)
        glyph.setRight(glyph.right() + s);
    if (plain) {
        if (GetEffectiveNoteType() <= 2)
            return EmptyRect();
        CMRect rect = glyph;
        rect.OffsetRect(GetDotPosX(), -s * q / 100 + (IsGrace() ? -4 * s : 0));
        return rect;
    }
    CMRect united = EmptyRect();
    for (int y : GetDotHeights()) {
        CMRect rect = glyph;
        rect.OffsetRect(GetDotPosX(), y);
        united = united.IsRectEmpty() ? rect : united.united(rect);
    }
    return united;
}

void CScStem::CollectRects(CMRectArray* rects)
{
    if (!rects)
        return;
    if (IsOnNumberStaff()) {
        rects->Add(GetBoundRect());
        return;
    }
    for (const CMRect& rect : {GetStemRect(), GetFlagRect(), GetDotsRect()}) {
        if (!rect.IsRectEmpty())
            rects->Add(rect);
    }
    for (CScNoteHead* head = GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
        CMRect body = head->GetHeadGlyphRect();
        body.OffsetRect(head->GetHeadPos());
        if (!body.IsRectEmpty())
            rects->Add(body);
        CMRect accidental = head->GetVarietyRectInChord();
        if (!accidental.IsRectEmpty()) {
            accidental.OffsetRect(head->GetHeadPos());
            rects->Add(accidental);
        }
    }
}

// ---- copies and stream
// ----------------------------------------------------------------------------------------

void CScStem::CopyStem(CScStem* other)
{
    if (!other || other == this)
        return;
    CopyNoteFields(other);
    m_StemType = other->m_StemType;
    m_StemJoinType = other->m_StemJoinType;
    m_StemEndPointIncludeBar = other->m_StemEndPointIncludeBar;
}

void CScStem::CopyLinks(CScBaseNote* source, void* copyMap)
{
    CScBaseNote::CopyLinks(source, copyMap);
    auto* chord = qobject_cast<CScStem*>(source);
    if (!chord)
        return;
    CScObject* bar = GetSuperObject();
    if (CScTremolo* tremolo = chord->GetTremolo()) {
        if (auto* copy = qobject_cast<CScTremolo*>(GetLinkCopy(tremolo, bar, copyMap))) {
            SetTremolo(copy);
            if (tremolo->GetStartStem() == chord)
                copy->SetStartStem(this);
            if (tremolo->GetLastStem() == chord)
                copy->SetLastStem(this);
        }
    }
    for (int i = 0; i < chord->GetSlurCount(); ++i) {
        CScSlur* slur = chord->GetSlur(static_cast<short>(i));
        auto* copy = qobject_cast<CScSlur*>(GetLinkCopy(slur, bar, copyMap));
        if (!copy)
            continue;
        AddSlur(copy);
        if (slur->GetStartStem() == chord)
            copy->SetStartStem(this);
        if (slur->GetEndStem() == chord)
            copy->SetEndStem(this);
    }
    CScNoteHead* own = GetFirstNoteHead();
    for (CScNoteHead* original = chord->GetFirstNoteHead(); original && own;
         original = original->GetNextNoteHead(), own = own->GetNextNoteHead()) {
        if (original->GetMIDIKey() != own->GetMIDIKey())
            continue;
        for (int i = 0; i < original->GetTieCount(); ++i) {
            CScTie* tie = original->GetTie(static_cast<short>(i));
            auto* copy = qobject_cast<CScTie*>(GetLinkCopy(tie, bar, copyMap));
            if (!tie || !copy)
                continue;
            own->AddTie(copy);
            if (tie->GetStartNoteHead() == original)
                copy->SetStartNoteHead(own);
            if (tie->GetEndNoteHead() == original)
                copy->SetEndNoteHead(own);
        }
    }
}

void CScStem::ShiftAttachedOffsets(CScObject* formerBar)
{
    CScBar* bar = GetSuperBar();
    if (!bar || !formerBar)
        return;
    const int d = formerBar->GetAbsolutePos().y() - bar->GetAbsolutePos().y();
    for (int i = 0; i < GetTupletCount(); ++i) {
        CScTuplet* tuplet = GetTuplet(static_cast<short>(i));
        if (!tuplet)
            continue;
        if (tuplet->GetFirstNote() == this)
            tuplet->SetStartOffset(tuplet->GetStartOffset().x(), tuplet->GetStartOffset().y() + d);
        else if (tuplet->GetLastNote() == this)
            tuplet->SetEndOffset(tuplet->GetEndOffset().x(), tuplet->GetEndOffset().y() + d);
    }
    auto shiftCurve = [this, d](CScBaseTieSlur* curve, bool start, bool end) {
        if (start)
            curve->SetStartOffset(static_cast<short>(curve->GetStartOffset().x()),
                                  static_cast<short>(curve->GetStartOffset().y() + d));
        else if (end)
            curve->SetEndOffset(static_cast<short>(curve->GetEndOffset().x()),
                                static_cast<short>(curve->GetEndOffset().y() + d));
    };
    for (int i = 0; i < GetSlurCount(); ++i) {
        if (CScSlur* slur = GetSlur(static_cast<short>(i)))
            shiftCurve(slur, slur->GetStartStem() == this, slur->GetEndStem() == this);
    }
    if (CScMultiFermata* fermata = GetMultiFermata())
        shiftCurve(fermata, fermata->GetStartNote() == this, fermata->GetEndNote() == this);
}

void CScStem::MoveLinksToPart()
{
    CScPart* part = GetPart();
    if (!part)
        return;
    part->AdoptMultiNode(GetTremolo());
    for (int i = 0; i < GetSlurCount(); ++i)
        part->AdoptMultiNode(GetSlur(static_cast<short>(i)));
    for (CScNoteHead* head = GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
        for (int i = 0; i < head->GetTieCount(); ++i)
            part->AdoptMultiNode(head->GetTie(static_cast<short>(i)));
    }
    CScBaseNote::MoveLinksToPart();
}

void CScStem::CopyData(CScObject* other)
{
    CopyStem(qobject_cast<CScStem*>(other));
}

void CScStem::CopyFrom(CScObject* other)
{
    auto* source = qobject_cast<CScStem*>(other);
    if (!source || source == this)
        return;
    CScBaseNote::CopyFrom(other);
    SetStemType(source->m_StemType);
    SetStemJoinType(source->m_StemJoinType);
    SetStemEndPointIncludeBar(source->m_StemEndPointIncludeBar);
}

void CScStem::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropStemType:
        m_StemType = *static_cast<const unsigned char*>(value);
        return;
    case kPropStemJoinType:
        m_StemJoinType = *static_cast<const unsigned char*>(value);
        return;
    case kPropStemEndPointIncludeBar:
        m_StemEndPointIncludeBar = *static_cast<const unsigned char*>(value);
        return;
    case kPropTremolo:
        m_pTremolo = *static_cast<CScObject* const*>(value);
        return;
    case kPropSlurAliasList:
        m_pSlurAliasList = qobject_cast<CScObjectList*>(*static_cast<CScObject* const*>(value));
        return;
    default:
        CScBaseNote::SetProperty(id, value);
    }
}

bool CScStem::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    if (m_StemType != 0 && !Write<quint8>(device, kPropStemType, m_StemType))
        return false;
    if (m_StemJoinType != 0 && !Write<quint8>(device, kPropStemJoinType, m_StemJoinType))
        return false;
    if (m_StemEndPointIncludeBar != 3 &&
        !Write<quint8>(device, kPropStemEndPointIncludeBar, m_StemEndPointIncludeBar))
        return false;
    CScPart* part = GetPart();
    for (int i = 0; i < GetSlurCount(); ++i) {
        CScSlur* slur = GetSlur(static_cast<short>(i));
        const qint16 index = static_cast<qint16>(part && slur ? part->GetMultiNodeIndex(slur) : -1);
        const quint8 role = slur && slur->GetEndStem() == this     ? 2
                            : slur && slur->GetStartStem() == this ? 1
                                                                   : 0;
        if (!Write<qint16>(device, kTagSlurIndex, index) || !Write<quint8>(device, kTagSlurRole, role))
            return false;
    }
    if (CScTremolo* tremolo = GetTremolo()) {
        const qint16 index = static_cast<qint16>(part ? part->GetMultiNodeIndex(tremolo) : -1);
        if (!Write<qint16>(device, kTagTremoloIndex, index) ||
            !Write<quint8>(device, kTagTremoloRole, IsTremoloStart() ? 1 : 2))
            return false;
    }
    return CScBaseNote::WriteProperties(device, context);
}

bool CScStem::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropStemType:
        return ScStreamReadValue<quint8>(device, &m_StemType);
    case kPropStemJoinType:
        return ScStreamReadValue<quint8>(device, &m_StemJoinType);
    case kPropStemEndPointIncludeBar:
        return ScStreamReadValue<quint8>(device, &m_StemEndPointIncludeBar);
    case kTagSlurIndex: {
        qint16 index = 0;
        if (!ScStreamReadValue<qint16>(device, &index))
            return false;
        CScPart* part = GetPart();
        AddSlur(qobject_cast<CScSlur*>(part ? part->GetMultiNodeAt(index) : nullptr));
        return true;
    }
    case kTagSlurRole: {
        quint8 role = 0;
        if (!ScStreamReadValue<quint8>(device, &role))
            return false;
        if (CScSlur* slur = GetSlur(static_cast<short>(GetSlurCount() - 1))) {
            if (role == 1)
                slur->SetStartStem(this);
            else if (role == 2)
                slur->SetEndStem(this);
        }
        return true;
    }
    case kTagTremoloIndex: {
        qint16 index = 0;
        if (!ScStreamReadValue<qint16>(device, &index))
            return false;
        CScPart* part = GetPart();
        SetTremolo(qobject_cast<CScTremolo*>(part ? part->GetMultiNodeAt(index) : nullptr));
        return true;
    }
    case kTagTremoloRole: {
        quint8 role = 0;
        if (!ScStreamReadValue<quint8>(device, &role))
            return false;
        if (CScTremolo* tremolo = GetTremolo()) {
            if (role == 1)
                tremolo->SetStartStem(this);
            else if (role == 2)
                tremolo->SetLastStem(this);
        }
        return true;
    }
    default:
        return CScBaseNote::ReadProperty(device, tag, context);
    }
}

bool CScStem::ReadObject(QIODevice* device, int length, void* context)
{
    if (!CScBaseNote::ReadObject(device, length, context))
        return false;
    auto* streamContext = static_cast<CScStreamContext*>(context);
    CScBeam* beam = GetBeam();
    CScNoteHead* first = GetFirstNoteHead();
    if (streamContext && streamContext->nVersion == 768 && beam && beam->GetFirstNoteInBeam() == this &&
        !(first && first->GetViewBarInStaffStep()))
        beam->SetSizePercent(static_cast<short>(GetSizePercent()));
    return true;
}

// ---- deletion
// -------------------------------------------------------------------------------------------------

bool CScStem::OnDelete(bool invalidate)
{
    if (invalidate)
        Invalidate();
    for (int i = GetSlurCount() - 1; i >= 0; --i) {
        if (CScSlur* slur = GetSlur(static_cast<short>(i)))
            slur->Delete(invalidate);
    }
    if (CScTremolo* tremolo = GetTremolo())
        tremolo->Delete(invalidate);
    return CScBaseNote::OnDelete(invalidate);
}

void CScStem::DestroyObject()
{
    // The destructor frees the owned slur list (and the base's tuplet list) with the chord.
    CScBaseNote::DestroyObject();
}

CScNativeTrapEffect* CScStem::GetNativeTrapEffect()
{
    CScBar* bar = GetSuperBar();
    CScStaff* staff = bar ? bar->GetStaff() : nullptr;
    if (!staff || staff->GetStaffType() != CScStaff::kTypeDrumMap)
        return nullptr;
    const int time = GetTimePosition();
    bool shared = false;
    for (CScObject* sub = bar->GetFirstSubObject(); sub && !shared; sub = sub->GetNextObject()) {
        auto* other = qobject_cast<CScStem*>(sub);
        shared = other && other != this && !other->IsDeleted() && other->GetVoice() == GetVoice() &&
                 other->GetTimePosition() == time;
    }
    // Two chords of one voice at one time: a stroke belongs to the chord on whose side of the staff it stands.
    const bool up = GetVoiceStemDirection() != 2;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (sub->IsDeleted() || sub->GetTimePosition() != time)
            continue;
        auto* effect = dynamic_cast<CScNativeTrapEffect*>(sub->GetEffect());
        if (!effect)
            continue;
        if (!shared || (up ? sub->GetStaffStep() <= -4 : sub->GetStaffStep() >= -4))
            return effect;
    }
    return nullptr;
}

void CScStem::CollectChannelEvents(QVector<void*>* list)
{
    CScBar* bar = GetSuperBar();
    CScStaff* staff = bar ? bar->GetStaff() : nullptr;
    if (staff && list)
        staff->CollectChannelEvents(bar->GetColumnBarNo(), GetTimePosition(), list);
}
