/*
 * Implements a staff: its place among the parts, its bars, type, size, connections, playback
 * values, names and stream form. The bars live in the embedded bar list, and lookups by index use
 * a pointer array that is rebuilt once the list has marked it stale. Inserting and deleting bars
 * first measure the spanners, then change the chain, rebuild the array, hand out the columns again
 * and adjust the spanners. Setters such as SetVolume go through ChangeMember with a property id,
 * while SetProperty, ReadProperty and CopyData write the members directly. A type change spreads
 * to every bar, a size change to the symbols inside.
 */
#include "score/staves/CScStaff.h"

#include "score/barattributes/CScStaffLineKind.h"

#include "score/spanners/CScMultiBarMsg.h"

#include "foundation/strings/CMStringList.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/core/VRObjectClassTable.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/services/ScSoundCatalogue.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScBarList.h"
#include "score/staves/CScPercInfoList.h"
#include "score/staves/CScStaffNameList.h"
#include "score/staves/CScStaffNameMsg.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/structure/TaggedValue.h"

#include <QIODevice>

namespace {

constexpr int kStringTableMenus = 7;
constexpr int kStaffLabelEntry = 54;
constexpr unsigned char kFinalBarLine = 4;
constexpr unsigned char kSingleBarLine = 1;
constexpr unsigned char kNumberStaffClef = 16;
constexpr unsigned char kTablatureClef = 15;
constexpr unsigned char kPercussionClef = 13;

// Flag bits that a new bar takes over from the bar before it: the staff-level state, not the selection or
// the editing session.
constexpr unsigned int kInheritedBarFlags = CScObject::kFlagVisible | CScBar::kFlagFreeTime;

// Connection index -> property id.
constexpr int kConnectionProperties[CScStaff::kConnectionCount] = {
    CScStaff::kPropConnectBarLine,    CScStaff::kPropConnectBracket, CScStaff::kPropConnectBrace,
    CScStaff::kPropConnectSubBracket, CScStaff::kPropConnectDotted,  CScStaff::kPropConnectQuarterBracket};
// The order the connection tags are written in.
constexpr int kConnectionWriteOrder[CScStaff::kConnectionCount] = {2, 1, 3, 5, 0, 4};

int ConnectionIndexOfProperty(int id)
{
    // The position found is also the index into m_nConnections, so kConnectionProperties must keep
    // the order of that array. With -1 the caller goes on to its own switch.
    for (int i = 0; i < CScStaff::kConnectionCount; ++i) {
        if (kConnectionProperties[i] == id)
            return i;
    }
    return -1;
}

bool IsDrumType(unsigned char type)
{
    return type == CScStaff::kTypeDrum1 || type == CScStaff::kTypeDrum2 || type == CScStaff::kTypeDrumMap;
}

// Staves of a part (or of any list), in order.
QVector<CScStaff*> StavesOf(CScObject* part)
{
    // A null object or one that is no list gives an empty vector, since qobject_cast answers null
    // for both, so callers need no check of their own.
    QVector<CScStaff*> staves;
    auto* list = qobject_cast<CScObjectList*>(part);
    if (!list)
        return staves;
    for (CScObject* sub = list->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* staff = qobject_cast<CScStaff*>(sub))
            staves.append(staff);
    }
    return staves;
}

CScObject* NextPartOf(CScObject* part, bool forward)
{
    // Siblings of other kinds are stepped over in either direction; null means that no further
    // part follows on that side.
    for (CScObject* other = forward ? part->GetNextObject() : part->GetPrevObject(); other;
         other = forward ? other->GetNextObject() : other->GetPrevObject()) {
        if (other->IsKindOf(ScKind::kPart))
            return other;
    }
    return nullptr;
}

// The clef a bar of a staff of this type starts with when the type decides it; 0 when the bar keeps its own.
unsigned char ClefOfStaffType(unsigned char type)
{
    if (IsDrumType(type))
        return kPercussionClef;
    if (type == CScStaff::kTypeNumber)
        return kNumberStaffClef;
    if (type == CScStaff::kTypeTablature)
        return kTablatureClef;
    return 0;
}

// The staff line kind every bar of a staff of this type starts with: one line for the one-line drum kits, a
// dashed line for rhythm, six for tablature, none for a number staff, five for the rest.
unsigned char LineKindOfStaffType(unsigned char type)
{
    // The results are kind codes, not numbers of lines: five lines are 6, six lines are 7, and a
    // single line is 2.
    switch (type) {
    case CScStaff::kTypeDrum2:
    case CScStaff::kTypeDrumMap:
        return 2;
    case CScStaff::kTypeRhythm:
        return 1;
    case CScStaff::kTypeNumber:
        return 0;
    case CScStaff::kTypeTablature:
        return 7;
    default:
        return 6;
    }
}

} // namespace

CScStaff::CScStaff(CScObject* superObject) : CScObjectList(superObject)
{
    SetObjectKind(ScKind::kStaff);
    // The staff owns these three lists from construction to destruction, which is why the methods
    // below use them without a null check.
    m_pBarList = new CScBarList(this);
    m_pStaffNameList = new CScStaffNameList(this);
    m_pPercInfoList = new CScPercInfoList(this);
}

CScStaff::~CScStaff()
{
    delete m_pPercInfoList;
    delete m_pStaffNameList;
    delete m_pBarList;
}

// ---- tree and numbering
// ----------------------------------------------------------------------------------------

CScPart* CScStaff::GetPart()
{
    return qobject_cast<CScPart*>(GetSuperObject());
}

int CScStaff::GetStaffIndexInPart()
{
    CScObject* super = GetSuperObject();
    if (!super)
        return 0;
    // Gives -1 when the super object is no list, but 0 when there is none at all.
    return StavesOf(super).indexOf(this);
}

int CScStaff::GetStaffNo()
{
    CScObject* part = GetSuperObject();
    // Outside a part there are no earlier parts to count. The lower bound turns the -1 of a staff
    // that is not found into 0.
    if (!part || !part->IsKindOf(ScKind::kPart))
        return qMax(0, GetStaffIndexInPart());
    // Counts from 0 through the whole score: with parts of 2, 1 and 3 staves, the second staff of
    // the third part gets 1 + 1 + 2 = 4.
    int number = StavesOf(part).indexOf(this);
    for (CScObject* prev = NextPartOf(part, false); prev; prev = NextPartOf(prev, false))
        number += StavesOf(prev).size();
    return number;
}

CScStaff* CScStaff::GetNextStaff()
{
    // Looks among the siblings in the same part first. Only when none follows does the search go
    // on to the next parts.
    for (CScObject* sub = GetNextObject(); sub; sub = sub->GetNextObject()) {
        if (auto* staff = qobject_cast<CScStaff*>(sub))
            return staff;
    }
    CScObject* part = GetSuperObject();
    if (!part || !part->IsKindOf(ScKind::kPart))
        return nullptr;
    // A part without staves is passed over, so null means that this is the last staff of all the
    // parts.
    for (CScObject* next = NextPartOf(part, true); next; next = NextPartOf(next, true)) {
        const QVector<CScStaff*> staves = StavesOf(next);
        if (!staves.isEmpty())
            return staves.first();
    }
    return nullptr;
}

CScStaff* CScStaff::GetPrevStaff()
{
    // The mirror of GetNextStaff: back through this part, then the last staff of the nearest
    // earlier part that has any.
    for (CScObject* sub = GetPrevObject(); sub; sub = sub->GetPrevObject()) {
        if (auto* staff = qobject_cast<CScStaff*>(sub))
            return staff;
    }
    CScObject* part = GetSuperObject();
    if (!part || !part->IsKindOf(ScKind::kPart))
        return nullptr;
    for (CScObject* prev = NextPartOf(part, false); prev; prev = NextPartOf(prev, false)) {
        const QVector<CScStaff*> staves = StavesOf(prev);
        if (!staves.isEmpty())
            return staves.last();
    }
    return nullptr;
}

CScSystemStaff* CScStaff::GetSystemStaffOfFirstPage(int i)
{
    CScScore* score = GetScore();
    CScObjectList* pages = score ? score->GetPageList() : nullptr;
    if (!pages)
        return nullptr;
    for (CScObject* page = pages->GetFirstSubObject(); page; page = page->GetNextObject()) {
        auto* pageList = qobject_cast<CScObjectList*>(page);
        // Pages without a system, such as one that holds only text, are passed over before the
        // choice is made.
        if (!page->IsKindOf(ScKind::kPage) || !pageList || !pageList->FindSubObject(ScKind::kSystem))
            continue;
        // The first page with a system settles the answer: i counts the systems on that page
        // alone, and a number past its last system gives null instead of going on to the next
        // page.
        auto* system = qobject_cast<CScSystem*>(pageList->GetSubObjectOfKindAt(i, ScKind::kSystem));
        return system ? system->GetSystemStaffAt(GetStaffNo()) : nullptr;
    }
    return nullptr;
}

// ---- bars
// ----------------------------------------------------------------------------------------------------------

void CScStaff::RebuildBarArray()
{
    // The array holds plain pointers into the bar list and owns nothing. Any change of the chain
    // must therefore lead to a rebuild before the next use, or an entry could point at a bar that
    // has gone.
    m_arBars.clear();
    for (CScObject* sub = m_pBarList->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* bar = qobject_cast<CScBar*>(sub))
            m_arBars.append(bar);
    }
    m_bBarArrayValid = true;
}

CScBar* CScStaff::GetBarAt(int index)
{
    if (!m_bBarArrayValid)
        RebuildBarArray();
    // Out of range gives null, which other methods rely on: GetBarAt(-1) is how they learn that
    // there is no bar before the first.
    if (index < 0 || index >= m_arBars.size())
        return nullptr;
    return m_arBars.at(index);
}

int CScStaff::GetBarCount()
{
    if (!m_bBarArrayValid)
        RebuildBarArray();
    return m_arBars.size();
}

namespace {

// Column i of the part list that holds the staff (through its part), or null.
CScGuideBar* ColumnOf(CScStaff* staff, int index)
{
    // The way goes from staff to part, part list and guide staff. If any link is missing, as for a
    // staff that stands alone, the answer is null.
    CScObject* part = staff->GetSuperObject();
    auto* partList = part ? qobject_cast<CScPartList*>(part->GetSuperObject()) : nullptr;
    CScObjectList* guideStaff = partList ? partList->GetGuideStaff() : nullptr;
    return guideStaff ? qobject_cast<CScGuideBar*>(guideStaff->GetSubObjectAt(index)) : nullptr;
}

// A new bar takes the staff-level attributes of a neighbour: clef, key and time signature, staff-line kind
// and the inherited flags. Bar lines stay as a new bar has them.
void TakeNeighbourAttributes(CScBar* bar, CScBar* neighbour)
{
    bar->SetClefType(neighbour->GetClefType());
    bar->SetStaffLineKind(neighbour->GetStaffLineKind());
    // Values are copied into the bar's own signature object, so the two bars do not share one. If
    // either side has none, nothing is copied.
    if (bar->GetKeySign() && neighbour->GetKeySign())
        bar->GetKeySign()->CopyData(neighbour->GetKeySign());
    if (bar->GetTimeSign() && neighbour->GetTimeSign())
        bar->GetTimeSign()->CopyData(neighbour->GetTimeSign());
    // Clears the inherited bits in the new bar and fills them from the neighbour; all its other
    // bits stay its own.
    const unsigned int flags =
        (bar->GetFlag() & ~kInheritedBarFlags) | (neighbour->GetFlag() & kInheritedBarFlags);
    bar->SetFlags(static_cast<int>(flags), false);
}

} // namespace

void CScStaff::AddBars(int count)
{
    if (count <= 0)
        return;
    // Count and last bar are taken before the loop, because the chain grows in it. In an empty
    // staff GetBarAt(-1) gives null, and the new bars take the staff's starting clef instead of a
    // neighbour's attributes.
    const int before = GetBarCount();
    CScBar* previousLast = GetBarAt(before - 1);
    CScBar* bar = nullptr;
    for (int k = 0; k < count; ++k) {
        // Created through the registry's constructor so the open action records the creation: undoing the
        // action takes the bar out again and discarding the undone action destroys it.
        bar = static_cast<CScBar*>(CreateScObject(&CScBar::staticMetaObject, m_pBarList));
        if (previousLast)
            TakeNeighbourAttributes(bar, previousLast);
        else
            bar->SetClefType(m_nClefTypeNewScore);
        // Bar and column share one index: with 4 bars present, two new ones get columns 4 and 5. A
        // staff outside a part list passes null here.
        bar->SetGuideBar(ColumnOf(this, before + k));
        m_pBarList->AddSubObject(bar);
    }
    // The final bar line moves along to the new end. The bar variable still holds the last bar
    // created, which exists because count is above 0 here.
    if (previousLast && previousLast->GetEndBarLineKind() == kFinalBarLine) {
        previousLast->SetEndBarLineKind(kSingleBarLine);
        bar->SetEndBarLineKind(kFinalBarLine);
    }
    RebuildBarArray();
}

namespace {

// A spanner of the staff with the numbers of its start and end bar, taken before bars move.
struct SpannerRange
{
    CScMultiBarMsg* spanner;
    int start;
    int end;
};

QVector<SpannerRange> SpannerRangesOf(const QVector<CScBar*>& bars)
{
    // The position in the vector serves as the bar number, so the vector must hold all the bars of
    // the staff in order and be up to date.
    QVector<SpannerRange> ranges;
    for (int i = 0; i < bars.size(); ++i) {
        for (CScObject* sub = bars[i]->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            // A spanner that lies within one bar has an inter-bar number of 0, so its start and
            // end are equal. Deleted spanners are left out.
            if (auto* spanner = qobject_cast<CScMultiBarMsg*>(sub); spanner && !spanner->IsDeleted())
                ranges.append({spanner, i, i + spanner->GetInterBarNum()});
        }
    }
    return ranges;
}

} // namespace

void CScStaff::InsertBars(int index, int count, bool afterPrevious)
{
    // Besides counting, this call brings m_arBars up to date, and the code below reads that array
    // directly.
    const int before = GetBarCount();
    if (count <= 0)
        return;
    // Past the end there is no bar to insert before, so the work goes to AddBars, which also moves
    // a final bar line.
    if (index >= before) {
        AddBars(count);
        return;
    }
    index = qMax(0, index);
    // A spanner that runs on past the bar before the new ones grows by them, with an alias in each.
    QVector<SpannerRange> growing;
    for (const SpannerRange& range : SpannerRangesOf(m_arBars)) {
        // Only a new bar that falls inside the span makes it grow: a spanner over bars 2..5 grows
        // for index 3 to 5. At index 2 it moves along as a whole, and at index 6 it stays as it
        // is.
        if (range.start < index && index <= range.end)
            growing.append(range);
    }
    CScBar* next = GetBarAt(index);
    CScBar* previous = GetBarAt(index - 1);
    // The flag decides which side lends its attributes, and the other side stands in when that one
    // is missing, as the previous bar is at index 0.
    CScBar* model = afterPrevious ? (previous ? previous : next) : (next ? next : previous);
    for (int k = 0; k < count; ++k) {
        auto* bar = static_cast<CScBar*>(CreateScObject(&CScBar::staticMetaObject, m_pBarList));
        if (model)
            TakeNeighbourAttributes(bar, model);
        else
            bar->SetClefType(m_nClefTypeNewScore);
        // Each bar goes directly before the same old bar, so the new ones end up in the order of
        // their creation.
        m_pBarList->InsertSubObjectBefore(next, bar);
    }
    RebuildBarArray();
    // Bar i belongs to column i: the inserted bars and the ones they pushed on take their columns anew.
    for (int i = index; i < m_arBars.size(); ++i) {
        // Without a column a bar keeps the one it has.
        if (CScGuideBar* column = ColumnOf(this, i))
            m_arBars[i]->SetGuideBar(column);
    }
    for (const SpannerRange& range : growing) {
        // The distance grows by the number of new bars: 2..5 with 2 bars inserted becomes 5 - 2 +
        // 2 = 5, which is 2..7. This comes after the rebuild, because GetBarAt must already find
        // the new bars under index + k.
        range.spanner->SetInterBarNum(range.end - range.start + count);
        for (int k = 0; k < count; ++k)
            range.spanner->PlaceAliasAtDefaultStep(range.spanner->CreateAliasInBar(GetBarAt(index + k), false));
        range.spanner->FollowInsertedBars(index, count);
    }
}

void CScStaff::DeleteBars(int first, int count)
{
    const int total = GetBarCount();
    // A negative start moves to 0 and the count then runs from there: -2 with a count of 3 deletes
    // bars 0 to 2. Bars past the end are cut off, and an empty span changes nothing.
    first = qMax(0, first);
    const int end = qMin(total, first + qMax(0, count));
    if (first >= end)
        return;
    // mid makes a vector of its own, so the loop that removes the bars does not depend on
    // m_arBars, which goes stale with the first removal.
    const QVector<CScBar*> doomed = m_arBars.mid(first, end - first);
    // A spanner that starts in a deleted bar goes with it, and so do its aliases in the bars that stay. One
    // that only crosses deleted bars loses their aliases with them and shrinks by them; when its end bar
    // goes, it ends at the end of the last bar of its range that stays.
    struct Shrinking
    {
        CScMultiBarMsg* spanner;
        int count;
        bool endLost;
    };
    QVector<Shrinking> shrinking;
    // The spans must be measured now, since the bar numbers shift as soon as bars are removed.
    for (const SpannerRange& range : SpannerRangesOf(m_arBars)) {
        if (range.start >= first && range.start < end) {
            // The start bar takes the spanner with it, but its aliases can stand in bars that
            // stay, so they are removed here while the spanner can still be reached.
            range.spanner->DeleteAliases();
            continue;
        }
        // Counts the deleted bars in the span after its start bar. For 2..6 with bars 4 and 5
        // deleted: min(6, 7) - max(4, 3) = 2, so the distance falls from 4 to 2. For 2..5 the same
        // deletion also loses 2 bars, leaves a distance of 1, and marks the end as lost because 5
        // < 6. Spans that the deletion does not touch come out at 0 or less.
        const int lost = qMax(0, qMin(end, range.end + 1) - qMax(first, range.start + 1));
        if (lost > 0)
            shrinking.append({range.spanner, range.end - range.start - lost, range.end < end});
    }
    for (CScBar* bar : doomed)
        m_pBarList->RemoveSubObject(bar, true);
    RebuildBarArray();
    // The bars before the gap keep their columns. From first on, each bar has moved to a lower
    // index and takes the column there.
    for (int i = first; i < m_arBars.size(); ++i) {
        if (CScGuideBar* column = ColumnOf(this, i))
            m_arBars[i]->SetGuideBar(column);
    }
    for (const Shrinking& change : shrinking) {
        // The new distance has to be set first, because GetEndBar is asked next for the bar in
        // which the spanner now ends.
        change.spanner->SetInterBarNum(change.count);
        if (change.endLost) {
            if (CScBar* last = change.spanner->GetEndBar()) {
                // The old end position was a time in a bar that is gone, so the end is put at the
                // full duration of the new end bar, with no offset.
                change.spanner->SetEndTimeSlice(last->GetGuideBarMaxDuration());
                change.spanner->SetEndTimeSliceOffsetX(0);
            }
        }
        // Peaks, sustain points and breaks in the deleted bars go to the end of the bar before them.
        change.spanner->FollowDeletedBars(first, end - first);
    }
}

void CScStaff::CopyBarAttributes(CScStaff* other)
{
    if (!other || other == this)
        return;
    // Bars are paired by index up to the end of the shorter staff, and the rest of a longer one
    // stays as it is. Clef and key signature are not taken over.
    const int count = qMin(GetBarCount(), other->GetBarCount());
    for (int i = 0; i < count; ++i) {
        CScBar* bar = GetBarAt(i);
        CScBar* source = other->GetBarAt(i);
        bar->SetViewAttributes(source->GetViewAttributes());
        bar->SetStartBarLineKind(source->GetStartBarLineKind());
        bar->SetEndBarLineKind(source->GetEndBarLineKind());
        // The selection and other bits of the target bar survive; only the inherited ones come
        // from the source.
        bar->SetFlags(static_cast<int>((bar->GetFlag() & ~kInheritedBarFlags) |
                                       (source->GetFlag() & kInheritedBarFlags)),
                      true);
        if (bar->GetTimeSign() && source->GetTimeSign())
            bar->GetTimeSign()->CopyData(source->GetTimeSign());
    }
}

// ---- type, views, size
// ---------------------------------------------------------------------------------------------

void CScStaff::SetStaffType(unsigned char type, bool setChannel)
{
    // Kept because the member holds the new type after the next line, and the channel rule needs
    // both.
    const unsigned char old = m_nStaffType;
    ChangeMember<unsigned char>(this, kPropStaffType, m_nStaffType, type);
    if (!setChannel)
        return;
    // Any drum type gets the drum channel, even when the old type was a drum type too. Leaving the
    // drum types resets the channel to 0, and a change between two other types leaves it alone.
    if (IsDrumType(type))
        SetStaffChannelNo(kDrumChannel, true);
    else if (IsDrumType(old))
        SetStaffChannelNo(0, true);
}

bool CScStaff::CanChangeStaffType(unsigned char type) const
{
    if (type == m_nStaffType)
        return false;
    // These types and the number staff cannot be turned into each other directly. The way leads
    // through a type outside the group: number to normal is allowed, and so is normal to
    // tablature.
    auto isTextLike = [](unsigned char t) {
        return t == kTypeDrum1 || t == kTypeDrum2 || t == kTypeRhythm || t == kTypeTablature ||
               t == kTypeDrumMap;
    };
    if (m_nStaffType == kTypeNumber && isTextLike(type))
        return false;
    if (isTextLike(m_nStaffType) && type == kTypeNumber)
        return false;
    return true;
}

void CScStaff::ChangeStaffType(unsigned char type, bool record)
{
    // This also stops a change to the type the staff already has, so such a call does not reset
    // the clefs and lines of its bars.
    if (!CanChangeStaffType(type))
        return;
    // The former state is kept and put back, instead of simply switching the mode off, so a staff
    // that was already in no-undo mode stays in it. Each bar below gets the same treatment, since
    // it carries its own flag.
    const bool wasNoUndo = IsNoUndoable();
    if (!record)
        SetNoUndoable(true);
    SetStaffType(type, true);
    if (!record)
        SetNoUndoable(wasNoUndo);
    // Drum, number and tablature staves fix their clef; a staff that becomes normal again starts from the
    // clef for a new score.
    unsigned char clef = ClefOfStaffType(type);
    // Rhythm staves come here too, as their type fixes no clef. A stored starting clef of 0 means
    // none was chosen, and 1 is used.
    if (clef == 0)
        clef = m_nClefTypeNewScore != 0 ? m_nClefTypeNewScore : 1;
    for (int i = 0; i < GetBarCount(); ++i) {
        CScBar* bar = GetBarAt(i);
        const bool barNoUndo = bar->IsNoUndoable();
        if (!record)
            bar->SetNoUndoable(true);
        bar->SetClefType(clef);
        // The lines follow the new type; changes of the lines inside a bar belonged to the old one.
        bar->SetStaffLineKind(LineKindOfStaffType(type));
        for (CScObject* sub = bar->GetFirstSubObject(); sub;) {
            // The following object is fetched before the delete, so the walk does not depend on an
            // object that may have left the chain.
            CScObject* next = sub->GetNextObject();
            if (qobject_cast<CScStaffLineKind*>(sub))
                sub->Delete(true);
            sub = next;
        }
        if (!record)
            bar->SetNoUndoable(barNoUndo);
    }
}

bool CScStaff::IsDrumStaff() const
{
    return IsDrumType(m_nStaffType);
}

bool CScStaff::HasKeySign() const
{
    // Drum, rhythm and tablature staves show no key signature whatever their part says. For the
    // other two the part decides, and a staff without a part has one.
    if (m_nStaffType != kTypeNormal && m_nStaffType != kTypeNumber)
        return false;
    auto* part = qobject_cast<CScPart*>(GetSuperObject());
    return !part || !part->IsNoneKeySignPart();
}

bool CScStaff::GetViewMode(unsigned char mode) const
{
    // The mode is a bit number in the flags. Shifting a 32-bit value by 32 or more is undefined,
    // so larger modes answer false before the shift.
    return mode < 32 && GetFlag(1u << mode);
}

void CScStaff::SetViewMode(unsigned char mode, bool on)
{
    // The flag word also holds bits that are no view modes, so a number outside this range is
    // ignored instead of changing one of them.
    if (mode < kViewHideStartClef || mode > kViewHideStaffLines)
        return;
    SetFlag(1u << mode, on, true);
}

void CScStaff::SetStaffValue61(int rate)
{
    ChangeMember<short>(this, kPropDisplayRate, m_nDisplayRate, static_cast<short>(rate));
}

void CScStaff::ChangeDisplayRate(int rate)
{
    // The old size must be read before the rate changes, as the message to the symbols needs both.
    const int oldPercent = GetSizePercent();
    SetStaffValue61(rate);
    const int newPercent = GetSizePercent();
    // The new size fills the last three digits of the message, so both must stay below 1000: from
    // 100 to 75 is sent as 100075. Larger sizes still change the rate but send nothing. Going from
    // rate 0 to 100 ends here too, as both mean 100 percent.
    if (oldPercent == newPercent || oldPercent >= 1000 || newPercent >= 1000)
        return;
    // Old size x 1000 + new size, for every voice; chords pass it on to their slurs, tuplets and marks, heads
    // to their ties.
    qint32 change = oldPercent * 1000 + newPercent;
    constexpr int kStaffSizeChange = MakeActionCode("ChSS");
    for (int b = 0; b < GetBarCount(); ++b) {
        CScBar* bar = GetBarAt(b);
        for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            if (sub->IsDeleted())
                continue;
            sub->SetAttribute(kStaffSizeChange, 0, &change);
            // Note heads hang below their chord and are not in the bar's own chain, so they get
            // the message in a loop of their own.
            if (auto* chord = qobject_cast<CScStem*>(sub)) {
                for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead())
                    head->SetAttribute(kStaffSizeChange, 0, &change);
            }
        }
    }
    Invalidate();
}

int CScStaff::GetSizePercent()
{
    // A rate of 0 or below counts as normal size, so callers never divide by it or scale to
    // nothing.
    return m_nDisplayRate > 0 ? m_nDisplayRate : 100;
}

int CScStaff::GetStaffHeightPt(int bar)
{
    Q_UNUSED(bar); // bars have no gap zoom of their own: the staff's rate decides for every bar
    CScScore* score = GetScore();
    const int lineSpace = score && score->GetHeadSize() ? score->GetHeadSize()->GetStaffHeightPt()
                                                        : CScScoreHeadSize::kDefaultStaffHeightPt;
    // Multiplied before the division to keep the precision of whole numbers: 25 at 76 percent is
    // 1900 / 100 = 19, which the next step lowers to 18.
    int scaled = lineSpace * GetSizePercent() / 100;
    // Half a line space is a staff step: keep it a whole number of units.
    if (scaled % 2 != 0)
        scaled -= 1;
    // A very small rate would round down to 0, so 2 is the least, which keeps the half step at 1.
    return qMax(2, scaled);
}

void CScStaff::ResetClefs()
{
    // Types other than normal keep the clefs they have; the fallback to clef 1 is the same as in
    // ChangeStaffType.
    if (m_nStaffType != kTypeNormal)
        return;
    const unsigned char clef = m_nClefTypeNewScore != 0 ? m_nClefTypeNewScore : 1;
    SetAllClefs(clef);
}

void CScStaff::SetAllClefs(int clef)
{
    for (int i = 0; i < GetBarCount(); ++i)
        GetBarAt(i)->SetClefType(clef);
}

void CScStaff::SetClefTypeNewScore(unsigned char clef)
{
    ChangeMember<unsigned char>(this, kPropClefTypeNewScore, m_nClefTypeNewScore, clef);
}

// ---- connections
// ---------------------------------------------------------------------------------------------------

int CScStaff::ConnectionProperty(int index)
{
    return index >= 0 && index < kConnectionCount ? kConnectionProperties[index] : -1;
}

unsigned char CScStaff::GetStaffConnection(int index) const
{
    return index >= 0 && index < kConnectionCount ? m_nConnections[index] : 0;
}

void CScStaff::SetStaffConnection(int index, int value)
{
    // Values outside the known markers are dropped silently, so callers see no failure.
    // ReadProperty accepts the same upper limit.
    if (index < 0 || index >= kConnectionCount || value < kConnectNone || value > kConnectSingle)
        return;
    ChangeMember<unsigned char>(this, ConnectionProperty(index), m_nConnections[index],
                                static_cast<unsigned char>(value));
}

void CScStaff::DetachConnections()
{
    // The neighbours are found through the tree, so this has to run while the staff is still in
    // its place.
    CScStaff* next = GetNextStaff();
    CScStaff* prev = GetPrevStaff();
    // The loop ends before the last index, the quarter bracket, whose marker is neither passed on
    // nor cleared. RepairConnections leaves it out as well.
    for (int index = 0; index < kConnectionCount - 1; ++index) {
        const unsigned char marker = m_nConnections[index];
        // Taking the first staff out of start, pass, stop leaves start, stop; taking it out of
        // start, stop leaves a single. A passing staff needs no branch, since the staves around it
        // still join up once it has gone.
        if (marker == kConnectStart && next) {
            // The group now starts at the next staff.
            if (next->GetStaffConnection(index) == kConnectPass)
                next->SetStaffConnection(index, kConnectStart);
            else if (next->GetStaffConnection(index) == kConnectStop)
                next->SetStaffConnection(index, kConnectSingle);
        } else if (marker == kConnectStop && prev) {
            // The same at the lower end: the staff above closes the run, or becomes a single when
            // it was the start.
            if (prev->GetStaffConnection(index) == kConnectStart)
                prev->SetStaffConnection(index, kConnectSingle);
            else if (prev->GetStaffConnection(index) == kConnectPass)
                prev->SetStaffConnection(index, kConnectStop);
        }
        SetStaffConnection(index, kConnectNone);
    }
}

void CScStaff::RepairConnections()
{
    // Only this staff is changed, judged by the markers its neighbours have now. When several
    // staves are repaired in turn, each one sees the results of those before it.
    CScStaff* prev = GetPrevStaff();
    CScStaff* next = GetNextStaff();
    for (int index = 0; index < kConnectionCount - 1; ++index) {
        const unsigned char marker = m_nConnections[index];
        if (marker == kConnectNone || marker == kConnectSingle)
            continue;
        const unsigned char above = prev ? prev->GetStaffConnection(index) : 0;
        const unsigned char below = next ? next->GetStaffConnection(index) : 0;
        // A run continues from above when the staff above starts or passes it, and on below when the staff
        // below passes or stops it.
        const bool joinedAbove = above == kConnectStart || above == kConnectPass;
        // A pass with nothing above and a stop below becomes a start; with a start above and
        // nothing below it becomes a stop; with neither it becomes a single.
        const bool joinedBelow = below == kConnectPass || below == kConnectStop;
        unsigned char repaired = marker;
        if (marker == kConnectStart)
            repaired = joinedBelow ? kConnectStart : kConnectSingle;
        else if (marker == kConnectPass)
            repaired = joinedAbove ? (joinedBelow ? kConnectPass : kConnectStop)
                                   : (joinedBelow ? kConnectStart : kConnectSingle);
        else if (marker == kConnectStop)
            repaired = joinedAbove ? kConnectStop : kConnectSingle;
        // A marker that is already right makes no change, so an intact staff adds nothing to the
        // running action.
        if (repaired != marker)
            SetStaffConnection(index, repaired);
    }
}

// ---- playback
// ------------------------------------------------------------------------------------------------------

void CScStaff::SetStaffChannelNo(unsigned char channel, bool record)
{
    // Without record the value goes straight into the member and ChangeMember is not involved.
    if (record) {
        ChangeMember<unsigned char>(this, kPropChannel, m_nChannel, channel);
        return;
    }
    m_nChannel = channel;
}

void CScStaff::SetVolume(int volume)
{
    // The limit has to come before the cast: 300 is held at 127, whereas casting it first would
    // wrap it to 44.
    ChangeMember<unsigned char>(this, kPropVolume, m_nVolume,
                                static_cast<unsigned char>(qBound(0, volume, 127)));
}

void CScStaff::SetPan(int pan)
{
    // Limited before the cast as well, since 200 as a signed char would turn into -56 and jump to
    // the other side.
    ChangeMember<signed char>(this, kPropPan, m_nPan, static_cast<signed char>(qBound(-64, pan, 63)));
}

void CScStaff::SetChannelByte2(unsigned char value)
{
    ChangeMember<unsigned char>(this, kPropChannelByte2, m_nChannelByte2, value);
}

void CScStaff::SetChannelByte3(unsigned char value)
{
    ChangeMember<unsigned char>(this, kPropChannelByte3, m_nChannelByte3, value);
}

void CScStaff::SetSpecialMode(unsigned char mode)
{
    if (mode > 2)
        return;
    ChangeMember<unsigned char>(this, kPropSpecialMode, m_nSpecialMode, mode);
}

void CScStaff::SetMuteFlag(bool on)
{
    ChangeMember<bool>(this, kPropMuteFlag, m_bMuteFlag, on);
}

// ---- staff names
// ---------------------------------------------------------------------------------------------------

CScStaffNameMsg* CScStaff::AddStaffName(const CMString& line1, const CMString& line2, const CMString& line3,
                                        const CMString& line4, short align, short lineGap,
                                        const CMString& abbreviation, int extraMode)
{
    // The name is created through the registry, as bars are, and filled before it joins the list.
    // No check for an equal name is made here; FindOrAddStaffName does that.
    auto* name =
        static_cast<CScStaffNameMsg*>(CreateScObject(&CScStaffNameMsg::staticMetaObject, m_pStaffNameList));
    name->SetStringLine1(line1);
    name->SetStringLine2(line2);
    name->SetStringLine3(line3);
    name->SetStringLine4(line4);
    name->SetAlignType(align);
    name->SetLineGap(lineGap);
    name->SetAbbrevName(abbreviation);
    name->SetExtraNameMode(static_cast<short>(extraMode));
    m_pStaffNameList->AddSubObject(name);
    return name;
}

CScStaffNameMsg* CScStaff::FindOrAddStaffName(const CMString& line1, const CMString& line2,
                                              const CMString& line3, const CMString& line4, short align,
                                              short lineGap)
{
    for (int i = 0; i < GetStaffNameCount(); ++i) {
        CScStaffNameMsg* name = GetStaffNameAt(i);
        // Abbreviation and extra mode are not compared, so the name found may differ in them from
        // the empty abbreviation and mode 0 that a new one would get.
        if (name->GetStringLine1() == line1 && name->GetStringLine2() == line2 &&
            name->GetStringLine3() == line3 && name->GetStringLine4() == line4 &&
            name->GetAlignType() == align && name->GetLineGap() == lineGap)
            return name;
    }
    return AddStaffName(line1, line2, line3, line4, align, lineGap, CMString(), 0);
}

CScStaffNameMsg* CScStaff::GetStaffNameAt(int index)
{
    return m_pStaffNameList->GetStaffNameAt(index);
}

int CScStaff::GetStaffNameCount()
{
    return m_pStaffNameList->GetStaffNameCount();
}

CMString CScStaff::GetStaffName()
{
    CScStaffNameMsg* name = GetStaffNameAt(0);
    // Reads only the first name and can come back empty; GetDisplayName is the one that falls back
    // on other sources.
    return name ? name->GetFullName(' ') : CMString();
}

CMString CScStaff::GetDisplayName()
{
    // The first name with visible text wins, so blank names are passed over. After them come the
    // part name and then the numbered label, which means the result always has something to show.
    for (int i = 0; i < GetStaffNameCount(); ++i) {
        // Lines joined by a blank: a name typed as "Violin I" on two lines reads back as typed.
        const CMString text = CMString(QString(GetStaffNameAt(i)->GetFullName(' ')).simplified());
        if (!text.isEmpty())
            return text;
    }
    if (CScPart* part = GetPart()) {
        const CMString partName = CMString(part->GetPartName().trimmed());
        if (!partName.isEmpty())
            return partName;
    }
    // The label is the table's word with the score-wide number glued on ("Staff3"), as the lists show it.
    return CMString(LoadTableString(kStringTableMenus, kStaffLabelEntry) + QString::number(GetStaffNo() + 1));
}

void CScStaff::RemoveExtraStaffNames()
{
    // Names are taken from the end, so the first one, which GetStaffName reads, is the one that
    // stays.
    while (GetStaffNameCount() > 1)
        m_pStaffNameList->RemoveSubObject(m_pStaffNameList->GetLastSubObject(), true);
}

// ---- voices, bar-level symbols
// ------------------------------------------------------------------------------------

int CScStaff::GetMaxVoice()
{
    // An empty staff gives 0, the same as one whose symbols are all in voice 0.
    int voice = 0;
    for (int i = 0; i < GetBarCount(); ++i) {
        for (CScObject* sub = GetBarAt(i)->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            voice = qMax(voice, static_cast<int>(sub->GetVoice()));
    }
    return voice;
}

bool CScStaff::IsGuideMsgShow()
{
    // The topmost staff of the parts shows them whatever its flag says, so SetGuideMsgShow(false)
    // has no visible effect on this answer there.
    if (GetPrevStaff() == nullptr && GetSuperObject() && GetSuperObject()->IsKindOf(ScKind::kPart))
        return true;
    return GetFlag(kFlagGuideMsgShow);
}

void CScStaff::SetGuideMsgShow(bool on)
{
    SetFlag(kFlagGuideMsgShow, on, true);
}

// ---- properties and stream
// ----------------------------------------------------------------------------------------

void CScStaff::SetProperty(int id, const void* value)
{
    // A null value cannot be read as any of the types below, so the base class decides what it
    // means.
    if (!value) {
        CScObjectList::SetProperty(id, value);
        return;
    }
    // Here the pointer leads to a whole list, not to a single number, and the list is replaced by
    // a copy of it.
    if (id == kPropInstrumentRanges) {
        m_instrumentRanges = *static_cast<const CInstrumentRangeList*>(value);
        return;
    }
    const int connection = ConnectionIndexOfProperty(id);
    if (connection >= 0) {
        m_nConnections[connection] = *static_cast<const unsigned char*>(value);
        return;
    }
    // The id alone tells the type behind the pointer, so a caller must pass exactly the member's
    // type: a short for the display rate, a signed char for the pan. The values are stored without
    // the limits that SetVolume and SetPan apply.
    switch (id) {
    case kPropClefTypeNewScore:
        m_nClefTypeNewScore = *static_cast<const unsigned char*>(value);
        return;
    case kPropStaffType:
        m_nStaffType = *static_cast<const unsigned char*>(value);
        return;
    case kPropVolume:
        m_nVolume = *static_cast<const unsigned char*>(value);
        return;
    case kPropChannel:
        m_nChannel = *static_cast<const unsigned char*>(value);
        return;
    case kPropPan:
        m_nPan = *static_cast<const signed char*>(value);
        return;
    case kPropSpecialMode:
        m_nSpecialMode = *static_cast<const unsigned char*>(value);
        return;
    case kPropDisplayRate:
        m_nDisplayRate = *static_cast<const short*>(value);
        return;
    case kPropChannelByte2:
        m_nChannelByte2 = *static_cast<const unsigned char*>(value);
        return;
    case kPropChannelByte3:
        m_nChannelByte3 = *static_cast<const unsigned char*>(value);
        return;
    case kPropMuteFlag:
        m_bMuteFlag = *static_cast<const bool*>(value);
        return;
    default:
        CScObjectList::SetProperty(id, value);
    }
}

bool CScStaff::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    // Always written, since a missing tag reads as the value a new staff starts with, not as 0: the clef as
    // the treble clef, the volume and the display rate as 100. A 0 left out would come back as that.
    if (!Write<quint8>(device, kPropClefTypeNewScore, m_nClefTypeNewScore))
        return false;
    if (!Write<quint8>(device, kPropStaffType, m_nStaffType))
        return false;
    // Connection tags go out in this fixed order, not by index, and a marker of 0 is left out.
    for (int index : kConnectionWriteOrder) {
        if (m_nConnections[index] != 0 &&
            !Write<quint8>(device, kConnectionProperties[index], m_nConnections[index]))
            return false;
    }
    if (!Write<quint8>(device, kPropVolume, m_nVolume))
        return false;
    // Left out at 0, as are the other values tested this way; the reader then keeps what the
    // member already holds.
    if (m_nChannel != 0 && !Write<quint8>(device, kPropChannel, m_nChannel))
        return false;
    if (m_nPan != 0 && !Write<qint8>(device, kPropPan, m_nPan))
        return false;
    if (m_nSpecialMode != 0 && !Write<quint8>(device, kPropSpecialMode, m_nSpecialMode))
        return false;
    if (!Write<qint16>(device, kPropDisplayRate, m_nDisplayRate))
        return false;
    if (m_nChannelByte2 != 0 && !Write<quint8>(device, kPropChannelByte2, m_nChannelByte2))
        return false;
    if (m_nTransposeInCopy != 0 && !Write<qint16>(device, kPropTransposeInCopy, m_nTransposeInCopy))
        return false;
    if (m_nChannelByte3 != 0 && !Write<quint8>(device, kPropChannelByte3, m_nChannelByte3))
        return false;
    if (m_nTransposeDiatInCopy != 0 &&
        !Write<qint16>(device, kPropTransposeDiatInCopy, m_nTransposeDiatInCopy))
        return false;
    if (m_bMuteFlag && !Write<quint8>(device, kPropMuteFlag, 1))
        return false;
    // The tag byte comes first and the list writes its own block behind it, so an empty list
    // leaves no trace in the stream.
    if (m_instrumentRanges.GetCount() > 0 &&
        (!device->putChar(static_cast<char>(kPropInstrumentRanges)) || !m_instrumentRanges.Save(device, context)))
        return false;
    return CScObjectList::WriteProperties(device, context);
}

bool CScStaff::ReadProperty(QIODevice* device, char tag, void* context)
{
    // A plain char may be signed, so without the cast a tag of 128 or more would turn negative and
    // match no property.
    const int id = static_cast<unsigned char>(tag);
    const int connection = ConnectionIndexOfProperty(id);
    if (connection >= 0) {
        quint8 marker = 0;
        if (!ScStreamReadValue<quint8>(device, &marker))
            return false;
        // A marker outside the known values reads as none.
        m_nConnections[connection] = marker <= kConnectSingle ? marker : 0;
        return true;
    }
    switch (id) {
    case kPropInstrumentRanges:
        return m_instrumentRanges.Load(device, context);
    case kPropClefTypeNewScore:
        return ScStreamReadValue<quint8>(device, &m_nClefTypeNewScore);
    case kPropStaffType:
        return ScStreamReadValue<quint8>(device, &m_nStaffType);
    case kPropVolume: {
        quint8 volume = 0;
        if (!ScStreamReadValue<quint8>(device, &volume))
            return false;
        // A stored byte can be as high as 255. It is held at 127, the limit SetVolume uses, so a
        // loaded staff obeys the same range.
        m_nVolume = qMin<quint8>(volume, 127);
        return true;
    }
    case kPropChannel:
        return ScStreamReadValue<quint8>(device, &m_nChannel);
    case kPropPan: {
        qint8 pan = 0;
        if (!ScStreamReadValue<qint8>(device, &pan))
            return false;
        // A signed byte reaches from -128 to 127, so both ends are limited here: -100 becomes -64
        // and 90 becomes 63.
        m_nPan = static_cast<signed char>(qBound<int>(-64, pan, 63));
        return true;
    }
    case kPropSpecialMode:
        return ScStreamReadValue<quint8>(device, &m_nSpecialMode);
    case kPropDisplayRate:
        return ScStreamReadValue<qint16>(device, &m_nDisplayRate);
    case kPropChannelByte2:
        return ScStreamReadValue<quint8>(device, &m_nChannelByte2);
    case kPropTransposeInCopy:
        return ScStreamReadValue<qint16>(device, &m_nTransposeInCopy);
    case kPropChannelByte3:
        return ScStreamReadValue<quint8>(device, &m_nChannelByte3);
    case kPropTransposeDiatInCopy:
        return ScStreamReadValue<qint16>(device, &m_nTransposeDiatInCopy);
    case kPropMuteFlag: {
        quint8 mute = 0;
        if (!ScStreamReadValue<quint8>(device, &mute))
            return false;
        m_bMuteFlag = mute != 0;
        return true;
    }
    default:
        return CScObjectList::ReadProperty(device, tag, context);
    }
}

bool CScStaff::WriteSubObjects(QIODevice* device, void* context)
{
    // The bar list always comes first: readers of the chunk preview find the bars there.
    if (!m_pBarList->WriteObject(device, context))
        return false;
    // Empty name and percussion lists are left out; reading then simply leaves the embedded lists
    // empty.
    if (!m_pStaffNameList->IsEmpty() && !m_pStaffNameList->WriteObject(device, context))
        return false;
    if (!m_pPercInfoList->IsEmpty() && !m_pPercInfoList->WriteObject(device, context))
        return false;
    return CScObjectList::WriteSubObjects(device, context);
}

bool CScStaff::ReadObject(QIODevice* device, int length, void* context)
{
    // Cleared for every read, because ReadSubObject uses these marks to notice a second block of
    // the same kind.
    m_bReadBars = m_bReadNames = m_bReadPerc = false;
    const bool ok = CScObjectList::ReadObject(device, length, context);
    // Rebuilt even after a failed read, since some bars may have been read before the failure and
    // the array must match the chain.
    RebuildBarArray();
    return ok;
}

bool CScStaff::ReadSubObject(QIODevice* device, int kind, int length, void* context)
{
    // The embedded members are read in place; each may appear once.
    auto readInto = [&](CScObjectList* member, bool* seen) {
        // A repeated block, or a list that already has content, fails the read instead of being
        // merged. A staff to be read into must therefore start with empty lists.
        if (*seen || !member->IsEmpty())
            return false;
        *seen = true;
        return member->ReadObject(device, length, context);
    };
    if (kind == ScKind::kBarList) {
        const bool ok = readInto(m_pBarList, &m_bReadBars);
        // Set on failure too, as the list may have been partly filled by then.
        m_bBarArrayValid = false;
        return ok;
    }
    if (kind == ScKind::kStaffNameList)
        return readInto(m_pStaffNameList, &m_bReadNames);
    if (kind == ScKind::kPercInfoList)
        return readInto(m_pPercInfoList, &m_bReadPerc);
    return CScObjectList::ReadSubObject(device, kind, length, context);
}

void CScStaff::CopyData(CScObject* other)
{
    auto* source = qobject_cast<CScStaff*>(other);
    // A source that is no staff, or the staff itself, passes through the base class alone, so no
    // member or embedded list is touched.
    if (!source || source == this) {
        CScObjectList::CopyData(other);
        return;
    }
    // From here on the members are assigned directly, without ChangeMember, so this is no
    // step-by-step undoable edit of the single values.
    CopyBaseData(source);
    m_nClefTypeNewScore = source->m_nClefTypeNewScore;
    m_nStaffType = source->m_nStaffType;
    for (int i = 0; i < kConnectionCount; ++i)
        m_nConnections[i] = source->m_nConnections[i];
    m_nVolume = source->m_nVolume;
    m_nChannel = source->m_nChannel;
    m_nPan = source->m_nPan;
    m_nSpecialMode = source->m_nSpecialMode;
    m_nDisplayRate = source->m_nDisplayRate;
    m_nChannelByte2 = source->m_nChannelByte2;
    m_nChannelByte3 = source->m_nChannelByte3;
    m_nTransposeInCopy = source->m_nTransposeInCopy;
    m_nTransposeDiatInCopy = source->m_nTransposeDiatInCopy;
    m_bMuteFlag = source->m_bMuteFlag;
    m_instrumentRanges = source->m_instrumentRanges;
    // The embedded lists stay the same objects; only their content is copied over from the source.
    m_pBarList->CopySubObjects(source->m_pBarList);
    m_pStaffNameList->CopySubObjects(source->m_pStaffNameList);
    m_pPercInfoList->CopySubObjects(source->m_pPercInfoList);
    CScObjectList::CopyData(source);
    // The bars are now other objects than before the copy, so the old pointers must not be used
    // again.
    RebuildBarArray();
}

void CScStaff::RenumberObjectID(short id, bool clear)
{
    // The bar list is passed 1 whatever id the staff itself is given, and clear goes to both.
    m_pBarList->RenumberObjectID(1, clear);
    CScObjectList::RenumberObjectID(id, clear);
}

bool CScStaff::HasDuplicateObjectIDs()
{
    return m_pBarList->HasDuplicateObjectIDs() || CScObjectList::HasDuplicateObjectIDs();
}

bool CScStaff::AddInstrumentRange(const QString& name, int startBar, int endBar)
{
    // Bars count from 1 here: in a staff of 8 bars 1..8 is allowed, while 0..3 and 5..9 are
    // refused. The list itself checks none of this, so the test has to stand before it.
    if (name.isEmpty() || startBar < 1 || endBar < startBar || endBar > GetBarCount())
        return false;
    // The edit is tried on a copy. If the list refuses it, the member is untouched; if not,
    // ChangeMember receives the whole new list as a single change.
    CInstrumentRangeList ranges = m_instrumentRanges;
    if (!ranges.AddRange(name, startBar, endBar))
        return false;
    ChangeMember<CInstrumentRangeList>(this, kPropInstrumentRanges, m_instrumentRanges, ranges);
    return true;
}

bool CScStaff::RemoveInstrumentRange(const QString& name, int startBar, int endBar)
{
    if (name.isEmpty() || startBar < 1 || endBar < startBar || endBar > GetBarCount())
        return false;
    // Works on a copy for the same reason as adding; a range that is not found ends the call
    // without a change.
    CInstrumentRangeList ranges = m_instrumentRanges;
    if (!ranges.RemoveRange(name, startBar, endBar))
        return false;
    ChangeMember<CInstrumentRangeList>(this, kPropInstrumentRanges, m_instrumentRanges, ranges);
    return true;
}

QList<CInstrumentRange> CScStaff::GetInstrumentRangesInBars(int fromBar, int toBar) const
{
    return m_instrumentRanges.GetRangesInBars(fromBar, toBar);
}

int CScStaff::GetInstrumentPatchAtBar(int index) const
{
    // The index counts from 0 and the ranges from 1, so index 0 asks for bar 1. A bar outside all
    // ranges yields the empty range, whose empty name leads to -1.
    const CInstrumentRange range = m_instrumentRanges.GetRangeAtBar(index + 1);
    return range.m_strName.isEmpty() ? -1 : ScSoundCatalogue::Get()->GetCataloguePatchID(range.m_strName);
}
