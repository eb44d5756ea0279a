// The column as a data object: time, passes, widths, stream form, copies, and its column-level symbols.
#include "score/spacing/CScGuideBar.h"

#include "foundation/services/ApplicationMode.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/barsymbols/CScLongRest.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/parts/CScPartList.h"
#include "score/playback/BarPlayTimes.h"
#include "score/root/CScScore.h"
#include "score/services/ScPreferenceStates.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/settings/CScScoreHeadSpacing.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/spacing/CScLayoutMarkMsg.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScAutoBeamData.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/structure/TaggedValue.h"

namespace {

// Ticks of a whole note where no score says otherwise (480 per quarter).
constexpr int kDefaultWholeNoteTicks = 1920;

} // namespace

// The member initialisers leave a new column at 4/4 with its reset flag set, so the first spring
// spacing builds the springs instead of expecting some to exist.
CScGuideBar::CScGuideBar(CScObject* superObject) : CScObjectList(superObject)
{
    SetObjectKind(ScKind::kGuideBar);
}

// The auto-beam data is no child of the column, so deleting the children does not reach it and the
// column deletes it here. The guarded pointer is null when the object has already gone, and
// deleting null does nothing.
CScGuideBar::~CScGuideBar()
{
    delete m_pAutoBeamData.data();
}

// ---- navigation
// -----------------------------------------------------------------------------------------------

int CScGuideBar::GetBarIndex()
{
    // The index is looked up in the staff on each call and is not stored, so it follows insertions
    // and removals. Loops in this file therefore fetch it once, before they start.
    auto* staff = qobject_cast<CScGuideStaff*>(GetSuperObject());
    return staff ? staff->GetGuideBarIndex(this) : -1;
}

CScGuideBar* CScGuideBar::GetNextBar() const
{
    return qobject_cast<CScGuideBar*>(GetNextObject());
}

CScGuideBar* CScGuideBar::GetPrevBar() const
{
    return qobject_cast<CScGuideBar*>(GetPrevObject());
}

CScPartList* CScGuideBar::GetPartList()
{
    // Two steps up: the column's parent is the guide staff, whose parent is the part list. Either
    // step may be missing for a column that has not been placed yet.
    CScObject* staff = GetSuperObject();
    return staff ? qobject_cast<CScPartList*>(staff->GetSuperObject()) : nullptr;
}

// Staves that lack a bar at this index are skipped, so the list can be shorter than the staff
// count and a position in it is not a staff number.
QVector<CScBar*> CScGuideBar::GetBarsOfColumn()
{
    QVector<CScBar*> bars;
    CScPartList* partList = GetPartList();
    const int index = GetBarIndex();
    if (!partList || index < 0)
        return bars;
    for (int i = 0; i < partList->GetStaffCount(); ++i) {
        CScStaff* staff = partList->GetStaffAt(i);
        if (CScBar* bar = staff ? staff->GetBarAt(index) : nullptr)
            bars.append(bar);
    }
    return bars;
}

CScBar* CScGuideBar::GetFirstVisibleBar()
{
    CScPartList* partList = GetPartList();
    const int index = GetBarIndex();
    // The column itself does not know its system. The bar in staff 0 is used just to find it, even
    // when that staff is hidden; the system then names its first visible staff, and the same index
    // is looked up there.
    CScStaff* firstStaff = partList && partList->GetStaffCount() > 0 ? partList->GetStaffAt(0) : nullptr;
    CScBar* bar = firstStaff ? firstStaff->GetBarAt(index) : nullptr;
    auto* system = bar ? qobject_cast<CScSystem*>(bar->GetSuperObjectOfKind(ScKind::kSystem)) : nullptr;
    CScSystemStaff* systemStaff = system ? system->GetFirstVisibleSystemStaff() : nullptr;
    CScStaff* staff = systemStaff ? systemStaff->GetStaff() : nullptr;
    return staff ? staff->GetBarAt(index) : nullptr;
}

// ---- time
// -----------------------------------------------------------------------------------------------------

void CScGuideBar::SetBarTime(const CMFraction& time, bool recheck)
{
    // Recorded as numerator and denominator: 2/2 and 4/4 are equal fractions but different bar times.
    using Terms = QPair<int, int>;
    // The old terms are read from the member, so the change has to be recorded before the new time
    // is assigned.
    ChangeObject<Terms>(this, kPropBarTime, Terms(m_barTime.GetNumerator(), m_barTime.GetDenominator()),
                        Terms(time.GetNumerator(), time.GetDenominator()));
    m_barTime = time;
    if (!recheck)
        return;
    // This runs after the assignment, so a bar that asks the column for its time while it is
    // judged gets the new one.
    for (CScBar* bar : GetBarsOfColumn())
        bar->SetImplicitBarType(0);
}

void CScGuideBar::SetBarDuration(int ticks)
{
    // The tick count becomes the numerator: 1440 ticks at 1920 per whole note are stored as
    // 1440/1920, from which GetBarDuration gets 1440 back. The bars are not judged again on this
    // path.
    CScScore* score = GetSuperObject() ? GetScore() : nullptr;
    const int whole = score ? score->GetWholeNoteTicks() : kDefaultWholeNoteTicks;
    SetBarTime(CMFraction(ticks, whole), false);
}

int CScGuideBar::GetBarDuration()
{
    CScScore* score = GetSuperObject() ? GetScore() : nullptr;
    // The product is taken in 64 bits and before the division. 3/4 gives 1920 x 3 / 4 = 1440,
    // while dividing first would give 0. Numerators can be large because SetBarDuration puts a
    // tick count there: 1920 x 2,000,000 no longer fits 32 bits.
    const long long whole = score ? score->GetWholeNoteTicks() : kDefaultWholeNoteTicks;
    const int denominator = m_barTime.GetDenominator();
    if (denominator == 0)
        return 0;
    return static_cast<int>(whole * m_barTime.GetNumerator() / denominator);
}

int CScGuideBar::ApplyLongRestMultiplier(int duration)
{
    if (ApplicationMode::Get() != ApplicationMode::kScan || !IsLongRestBar())
        return duration;
    // The flag alone does not prove that a rest is here: columns covered by a long rest carry it
    // too, and without a rest object their duration is returned unchanged. For the starting
    // column, 1920 ticks and a merged count of 8 give 15360.
    CScLongRest* rest = GetLongRest();
    return rest ? duration * rest->GetMergedBarCount() : duration;
}

int CScGuideBar::GetMaxVisibleBarDuration()
{
    CScPartList* partList = GetPartList();
    const int index = GetBarIndex();
    if (!partList || index < 0)
        return 0;
    int longest = 0;
    // Counting the staves walks the parts: once per column, not once per staff.
    const int staffCount = partList->GetStaffCount();
    for (int i = 0; i < staffCount; ++i) {
        CScStaff* staff = partList->GetStaffAt(i);
        CScBar* bar = staff ? staff->GetBarAt(index) : nullptr;
        if (!bar)
            return longest;
        // Visibility is judged on the system staff, so a hidden staff does not count however long
        // its bar is. GetMaxDuration, in contrast, measures hidden staves as well.
        CScSystemStaff* systemStaff = bar->GetSuperSystemStaff();
        if (systemStaff && systemStaff->IsVisible())
            longest = std::max(longest, bar->GetFilledDuration());
    }
    return ApplyLongRestMultiplier(longest);
}

int CScGuideBar::GetMaxDuration()
{
    CScPartList* partList = GetPartList();
    const int index = GetBarIndex();
    const int nominal = GetBarDuration();
    int longest = 0;
    // Without a part list or an index the loop does not run and the maximum stays 0, which leads
    // to the nominal duration below, the same answer as for a column whose bars are all empty.
    for (int i = 0; partList && index >= 0 && i < partList->GetStaffCount(); ++i) {
        CScStaff* staff = partList->GetStaffAt(i);
        CScBar* bar = staff ? staff->GetBarAt(index) : nullptr;
        if (!bar)
            return nominal;
        // In the scan layout the notes' places are not their times: their values say how long the bar is.
        longest = std::max(longest, BarPlayTimes(bar).GetLength());
    }
    // The fallback to the nominal length comes before the multiplier: an empty 6/8 column with a
    // merged count of 4 gives 1440 x 4 = 5760 in the scan layout.
    return ApplyLongRestMultiplier(longest == 0 ? nominal : longest);
}

void CScGuideBar::SetUpbeatBar(bool on)
{
    unsigned int flags = GetFlag();
    // Both bits are worked out in a local word and stored with one call. From free time (0x400),
    // switching upbeat on gives 0x200; switching upbeat off leaves the free-time bit as it was.
    // All other flags pass through.
    flags = on ? (flags | kFlagUpbeat) & ~kFlagFreeTime : flags & ~kFlagUpbeat;
    SetFlags(static_cast<int>(flags), true);
}

void CScGuideBar::SetFreeTimeBar(bool on)
{
    unsigned int flags = GetFlag();
    // The mirror image of SetUpbeatBar: switching free time on takes the upbeat bit away,
    // switching it off leaves that bit alone. IsRegularBar relies on these two bits.
    flags = on ? (flags | kFlagFreeTime) & ~kFlagUpbeat : flags & ~kFlagFreeTime;
    SetFlags(static_cast<int>(flags), true);
}

// ---- passes, tempo, widths
// ------------------------------------------------------------------------------------

void CScGuideBar::SetPlayPassMask(int mask)
{
    ChangeMember<int>(this, kPropPlayPassMask, m_nPlayPassMask, mask);
}

void CScGuideBar::SetRepeatBarLine(int bits)
{
    // Just the low eight bits are kept, the width in which the value is also written to the
    // stream.
    ChangeMember<unsigned char>(this, kPropRepeatBarLine, m_nRepeatBarLine, static_cast<unsigned char>(bits));
}

// Neighbouring columns with masks 1, 1, 1, 0, 2 answer 1, 3, 2, 0, 4.
int CScGuideBar::GetPassMaskRunPos() const
{
    if (m_nPlayPassMask == 0)
        return 0;
    CScGuideBar* prev = GetPrevBar();
    CScGuideBar* next = GetNextBar();
    // The whole masks are compared, not shared passes: a column with mask 3 does not continue a
    // run of mask 1, although both contain pass 0. At either end of the staff the missing
    // neighbour counts as different.
    const bool prevSame = prev && prev->m_nPlayPassMask == m_nPlayPassMask;
    const bool nextSame = next && next->m_nPlayPassMask == m_nPlayPassMask;
    if (!prevSame && nextSame)
        return 1;
    if (prevSame && nextSame)
        return 3;
    if (prevSame)
        return 2;
    return 4;
}

void CScGuideBar::SetSpaceRatio(short ratio)
{
    // Examples: -7 becomes -1, 0 stays 0 and 450 becomes 400. The value -1 matters beyond this
    // method, since WriteProperties leaves the ratio out when it finds it.
    if (ratio < 0)
        ratio = -1;
    else if (ratio > kMaxSpaceRatio)
        ratio = kMaxSpaceRatio;
    ChangeMember<short>(this, kPropSpaceRatio, m_nSpaceRatio, ratio);
}

int CScGuideBar::GetViewWidth() const
{
    // Hiding does not touch the stored width, so a column covered by a long rest has its former
    // width again when it is shown. Code that needs the stored value of a hidden column must not
    // take it from here.
    return IsVisible() ? m_nViewWidth : 0;
}

void CScGuideBar::SetViewWidth(int width)
{
    ChangeMember<int>(this, kPropViewWidth, m_nViewWidth, width);
}

void CScGuideBar::SetPosNoteStart(int x)
{
    // This is the recorded way to move the note start; SetNoteStart writes the same member without
    // a record. Either one also changes the pak width, which is derived and not stored.
    ChangeMember<int>(this, kPropNoteStart, m_nNoteStart, x);
}

void CScGuideBar::SetWidthPreview(int width)
{
    // Widening the preview narrows the notes' share while the view width stays: with view width
    // 500, note start 80 and preview 20 the pak width is 400, and with preview 50 it is 370.
    ChangeMember<int>(this, kPropWidthPreview, m_nPreviewWidth, width);
}

void CScGuideBar::SetIdealNoteViewWidth(int width)
{
    // Slice positions are stored in this unit, so changing it alone shifts what is shown. In a pak
    // width of 600, a slice at 200 of 400 stands 300 behind the note start; with the ideal width
    // raised to 800 and the slice left alone it stands at 150.
    ChangeMember<int>(this, kPropIdealNoteViewWidth, m_nIdealNoteViewWidth, width);
}

int CScGuideBar::GetIdealWidth() const
{
    // The same sum as the view width with the ideal note width in place of the pak width: 80 + 400
    // + 20 = 500.
    return IsVisible() ? m_nNoteStart + m_nIdealNoteViewWidth + m_nPreviewWidth : 0;
}

void CScGuideBar::SetResetSpaceState(bool on)
{
    ChangeMember<bool>(this, kPropResetSpaceState, m_bResetSpaceState, on);
}

// ---- auto-beam data
// -------------------------------------------------------------------------------------------

CScAutoBeamData* CScGuideBar::GetAutoBeamData() const
{
    return qobject_cast<CScAutoBeamData*>(m_pAutoBeamData.data());
}

void CScGuideBar::SetAutoBeamData(CScAutoBeamData* source)
{
    if (!source) {
        if (CScAutoBeamData* own = GetAutoBeamData()) {
            // The pointer is cleared before the deletion, so the column no longer refers to the
            // object while it goes and the destructor finds nothing left to delete.
            m_pAutoBeamData = nullptr;
            own->Delete(true);
        }
        return;
    }
    CScAutoBeamData* own = GetAutoBeamData();
    if (!own) {
        // The data gets no parent, which leaves this column as its owner. Data that already exists
        // is overwritten in place below, so pointers handed out by GetAutoBeamData stay valid.
        own = new CScAutoBeamData(nullptr);
        m_pAutoBeamData = own;
    }
    own->CopyFrom(source);
}

// ---- layout mark
// ----------------------------------------------------------------------------------------------

CScObject* CScGuideBar::GetLayoutMark()
{
    return FindSubObject(ScKind::kLayoutMark);
}

unsigned char CScGuideBar::GetLayoutMarkKind()
{
    auto* mark = qobject_cast<CScLayoutMarkMsg*>(GetLayoutMark());
    // A column without a mark and one whose mark has been set to no break give the same answer.
    // Code that must tell them apart has to ask GetLayoutMark.
    return mark ? mark->GetKind() : 0;
}

void CScGuideBar::SetLayoutMarkKind(unsigned char kind)
{
    auto* mark = qobject_cast<CScLayoutMarkMsg*>(GetLayoutMark());
    if (!mark) {
        // Asking for no break does not create a mark. A mark that exists is kept and set to kind
        // 0, not deleted.
        if (kind == 0)
            return;
        mark = qobject_cast<CScLayoutMarkMsg*>(CreateScObject(&CScLayoutMarkMsg::staticMetaObject, this));
        if (!mark)
            return;
        // The mark joins the column before its kind is set, so SetKind works on a mark that
        // already has its place.
        AddSubObject(mark);
    }
    mark->SetKind(kind);
}

unsigned char CScGuideBar::GetPrevLayoutMarkKind()
{
    CScGuideBar* prev = GetPrevBar();
    return prev ? prev->GetLayoutMarkKind() : 0;
}

// ---- long rests
// -----------------------------------------------------------------------------------------------

CScLongRest* CScGuideBar::GetLongRest()
{
    return qobject_cast<CScLongRest*>(FindSubObject(ScKind::kLongRest));
}

int CScGuideBar::GetLongRestBarCount()
{
    // Both tests are needed: covered columns have the flag but no rest.
    CScLongRest* rest = IsLongRestBar() ? GetLongRest() : nullptr;
    return rest ? rest->GetBarCount() : 0;
}

bool CScGuideBar::IsLongRestRangeEmpty(short count)
{
    CScPartList* partList = GetPartList();
    const int first = GetBarIndex();
    if (!partList || first < 0)
        return true;
    for (int i = 0; i < partList->GetStaffCount(); ++i) {
        CScStaff* staff = partList->GetStaffAt(i);
        // With this column at index 10 and a count of 4, bars 10 to 13 are looked at in each
        // staff. A staff that ends earlier is no obstacle, and rests do not count as content. A
        // count of 0 answers true.
        for (int index = first; staff && index < first + count; ++index) {
            CScBar* bar = staff->GetBarAt(index);
            for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
                if (sub->IsKindOf(ScKind::kLyric) || sub->IsKindOf(ScKind::kStem))
                    return false;
            }
        }
    }
    return true;
}

void CScGuideBar::ClearColumnContent(bool keepOthers, bool deleteContent)
{
    // The column's own long rest goes even when deleteContent is false. A caller that wants a rest
    // here must therefore clear first and add the new rest afterwards.
    if (CScLongRest* rest = GetLongRest())
        rest->Delete(true);
    if (!deleteContent)
        return;
    for (CScBar* bar : GetBarsOfColumn()) {
        // Deleting a symbol may take its aliases with it: walk a guarded copy of the chain.
        QVector<QPointer<CScObject>> children;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            children.append(sub);
        for (const QPointer<CScObject>& child : children) {
            CScObject* sub = child.data();
            // An earlier deletion in this loop can have destroyed an entry (the guarded pointer is
            // then null), marked it as deleted or taken it out of the bar. Such entries must not
            // be deleted a second time.
            if (!sub || sub->IsDeleted() || sub->GetSuperObject() != bar)
                continue;
            // Lyrics, stems and rests go whatever keepOthers says, since a long rest takes their
            // place. That argument decides about the remaining symbols further down.
            if (sub->IsKindOf(ScKind::kLyric) || sub->IsKindOf(ScKind::kStem) ||
                sub->IsKindOf(ScKind::kRest)) {
                sub->Delete(true);
            } else if (sub->IsKindOf(ScKind::kMultiBarMsgAlias)) {
                // spanners stay
            } else if (sub->IsKindOf(ScKind::kGuideMsgAlias)) {
                // Clearing other symbols removes the symbol an alias stands for; a long rest stays.
                auto* alias = qobject_cast<CScGuideMsgAlias*>(sub);
                CScGuideMsg* symbol = alias ? alias->GetOriginalMsg() : nullptr;
                if (!keepOthers && symbol && !symbol->IsKindOf(ScKind::kLongRest))
                    symbol->Delete(true);
            } else if (!keepOthers) {
                sub->Delete(true);
            }
        }
    }
}

void CScGuideBar::ShowCoveredColumns(int count, bool show)
{
    CScGuideBar* covered = GetNextBar();
    // Counting starts at 1 because the column that holds the rest is not covered: a count of 4
    // touches the three columns after it. The walk also ends with the last column of the staff, so
    // a larger count does no harm.
    for (int i = 1; i < count && covered; ++i, covered = covered->GetNextBar()) {
        covered->SetVisible(show);
        covered->SetFlag(kFlagLongRest, !show, true);
        // Covered columns are emptied completely, whatever the caller chose for the first column.
        // Showing them again restores visibility and flag but not the deleted symbols.
        if (!show)
            covered->ClearColumnContent(false, true);
    }
}

void CScGuideBar::MakeLongRest(int count, bool deleteContent)
{
    if (count <= 0)
        return;
    if (CScLongRest* rest = GetLongRest()) {
        // The old range is uncovered while the rest still knows its old count. Going from 8 bars
        // to 3 shows the seven following columns and then hides the first two again; with the new
        // count set first, the other five would stay hidden.
        ShowCoveredColumns(rest->GetBarCount(), true);
        rest->SetBarCount(static_cast<short>(count));
    } else {
        SetFlag(kFlagLongRest, true, true);
        // Clearing has to come before the creation, as it deletes any long rest it finds in the
        // column. Other symbols such as tempo marks are kept here.
        ClearColumnContent(true, deleteContent);
        rest = qobject_cast<CScLongRest*>(CreateScObject(&CScLongRest::staticMetaObject, this));
        if (!rest)
            return;
        rest->SetBarCount(static_cast<short>(count));
        // The count is set before the rest joins the column, and the aliases that show it in the
        // staves are made once it is a child.
        AddSubObject(rest);
        rest->CreateAliases();
        rest->Invalidate();
    }
    ShowCoveredColumns(count, false);
}

bool CScGuideBar::RemoveLongRest()
{
    CScLongRest* rest = GetLongRest();
    if (!rest)
        return false;
    // The count has to be read before the rest is deleted, as nothing else records how many
    // columns it covers.
    const int count = rest->GetBarCount();
    SetFlag(kFlagLongRest, false, true);
    rest->Delete(true);
    CScGuideBar* covered = GetNextBar();
    for (int i = 1; i < count && covered; ++i, covered = covered->GetNextBar()) {
        covered->SetVisible(true);
        covered->SetFlag(kFlagLongRest, false, true);
    }
    return true;
}

// ---- CScObject operations
// -------------------------------------------------------------------------------------

void CScGuideBar::AddSubObject(CScObject* object)
{
    if (!object)
        return;
    // The time is read once, on insertion, so an object must have its time position before it is
    // added. With children at 0, 480 and 960, a new one at 480 goes in before 960. A later change
    // of time does not move it within the list.
    const int time = object->GetTimePosition();
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (sub->GetTimePosition() > time) {
            InsertSubObjectBefore(sub, object);
            return;
        }
    }
    CScObjectList::AddSubObject(object);
}

void CScGuideBar::CopyColumnValues(CScGuideBar* other)
{
    if (!other || other == this)
        return;
    // Values are assigned directly and the flags are set without a record, so this copy cannot be
    // taken back through the recorded properties.
    m_barTime = other->m_barTime;
    m_nPlayPassMask = other->m_nPlayPassMask;
    m_nRepeatBarLine = other->m_nRepeatBarLine;
    m_nPosClef = other->m_nPosClef;
    m_nPosKeySign = other->m_nPosKeySign;
    m_nPosTimeSign = other->m_nPosTimeSign;
    m_nNoteStart = other->m_nNoteStart;
    m_nPreviewWidth = other->m_nPreviewWidth;
    m_nIdealNoteViewWidth = other->m_nIdealNoteViewWidth;
    m_nViewWidth = other->m_nViewWidth;
    m_nSpaceRatio = other->m_nSpaceRatio;
    m_nNoteHeadWidth = other->m_nNoteHeadWidth;
    SetFlags(static_cast<int>(other->GetFlag()), false);
    // The springs are not copied, and any the column has belong to its former content, so they
    // must be built again.
    m_bResetSpaceState = true;
}

void CScGuideBar::CopyData(CScObject* other)
{
    auto* source = qobject_cast<CScGuideBar*>(other);
    // The test for the same object matters: the children are deleted below before the source is
    // walked, so copying a column onto itself would empty it.
    if (!source || source == this)
        return;
    CopyColumnValues(source);
    DeleteAllSubObjects();
    // The source's children are in time order and AddSubObject puts equal times behind each other,
    // so the copies keep the source's order.
    for (CScObject* sub = source->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (CScObject* copy = sub->Clone(this))
            AddSubObject(copy);
    }
}

void CScGuideBar::CopyFrom(CScObject* other)
{
    CopyData(other);
}

// The recorded setters name their member by these ids. Each case must read the value in the very
// type its setter records, for example short for the space ratio, unsigned char for the repeat bar
// line and a pair of ints for the bar time. The members are written directly, so putting a value
// back makes no new record.
void CScGuideBar::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropPlayPassMask:
        m_nPlayPassMask = *static_cast<const int*>(value);
        return;
    case kPropRepeatBarLine:
        m_nRepeatBarLine = *static_cast<const unsigned char*>(value);
        return;
    case kPropBarTime: {
        const auto* terms = static_cast<const QPair<int, int>*>(value);
        m_barTime = CMFraction(terms->first, terms->second);
        return;
    }
    case kPropViewWidth:
        m_nViewWidth = *static_cast<const int*>(value);
        return;
    case kPropSpaceRatio:
        m_nSpaceRatio = *static_cast<const short*>(value);
        return;
    case kPropIdealNoteViewWidth:
        m_nIdealNoteViewWidth = *static_cast<const int*>(value);
        return;
    case kPropAutoBeamData:
        // Just the pointer is exchanged here: nothing is copied and the object it pointed to is
        // not deleted.
        m_pAutoBeamData = *static_cast<CScObject* const*>(value);
        return;
    case kPropNoteStart:
        m_nNoteStart = *static_cast<const int*>(value);
        return;
    case kPropWidthPreview:
        m_nPreviewWidth = *static_cast<const int*>(value);
        return;
    case kPropResetSpaceState:
        // Undoing or redoing a spacing state always asks for the springs to be built again.
        m_bResetSpaceState = true;
        return;
    case kPropPrevObject:
    case kPropNextObject:
        // The base class stores the new link first. The guide staff keeps an array of its columns
        // beside the chain, and rebuilding it before the link has changed would reproduce the old
        // order.
        CScObjectList::SetProperty(id, value);
        if (auto* staff = qobject_cast<CScGuideStaff*>(GetSuperObject()))
            staff->RebuildColumnArray();
        return;
    default:
        CScObjectList::SetProperty(id, value);
    }
}

bool CScGuideBar::WriteProperties(QIODevice* device, void* context)
{
    // Numbering comes first so that the ids match the child order at the moment of writing.
    NumberGuideMsgs();
    using ScTagged::Write;
    // Values equal to a new column's defaults are left out here and below: mask 0, repeat bits 0,
    // time 4/4 and ratio -1. Changing one of those member initialisers would therefore change how
    // existing data is read.
    if (m_nPlayPassMask != 0 && !Write<qint32>(device, kPropPlayPassMask, m_nPlayPassMask))
        return false;
    if (m_nRepeatBarLine != 0 && !Write<quint8>(device, kPropRepeatBarLine, m_nRepeatBarLine))
        return false;
    // Only exactly 4/4 is left out: 2/2 or 8/8 are other bar times and must come back as they were.
    const bool commonTime = m_barTime.GetNumerator() == 4 && m_barTime.GetDenominator() == 4;
    // One tag is followed by two numbers, the second without a tag of its own: 6/8 is written as
    // tag 54, then 6, then 8. ReadProperty must take both in this order.
    if (!commonTime && !(Write<qint32>(device, kPropBarTime, m_barTime.GetNumerator()) &&
                         ScStreamWriteValue<qint32>(device, m_barTime.GetDenominator())))
        return false;
    // The stored width is written, not GetViewWidth, which would give 0 for a hidden column and
    // lose the width it gets back when shown.
    if (!Write<qint32>(device, kPropViewWidth, m_nViewWidth))
        return false;
    if (!Write<qint32>(device, kPropIdealNoteViewWidth, m_nIdealNoteViewWidth))
        return false;
    if (m_nSpaceRatio != -1 && !Write<qint16>(device, kPropSpaceRatio, m_nSpaceRatio))
        return false;
    if (CScAutoBeamData* data = GetAutoBeamData()) {
        // The tag is put out by hand because a whole object body follows it instead of a single
        // value. Without auto-beam data neither is written.
        if (!device->putChar(static_cast<char>(kPropAutoBeamData)) || !data->WriteBody(device, context))
            return false;
    }
    return CScObjectList::WriteProperties(device, context);
}

bool CScGuideBar::ReadProperty(QIODevice* device, char tag, void* context)
{
    // The caller has already read the tag, so each case takes just the value. Values go straight
    // into the members, without a record.
    switch (static_cast<unsigned char>(tag)) {
    case kPropPlayPassMask:
        return ScStreamReadValue<qint32>(device, &m_nPlayPassMask);
    case kPropRepeatBarLine:
        return ScStreamReadValue<quint8>(device, &m_nRepeatBarLine);
    case kPropBarTime: {
        // Both terms are read into locals first, so a stream that ends between them leaves the bar
        // time as it was.
        qint32 numerator = 0;
        qint32 denominator = 0;
        if (!ScStreamReadValue<qint32>(device, &numerator) ||
            !ScStreamReadValue<qint32>(device, &denominator))
            return false;
        m_barTime = CMFraction(numerator, denominator);
        return true;
    }
    case kPropViewWidth:
        return ScStreamReadValue<qint32>(device, &m_nViewWidth);
    case kPropIdealNoteViewWidth:
        return ScStreamReadValue<qint32>(device, &m_nIdealNoteViewWidth);
    case kPropSpaceRatio:
        return ScStreamReadValue<qint16>(device, &m_nSpaceRatio);
    case kPropAutoBeamData: {
        // Existing data is read into again. Otherwise an object without a parent is made, owned by
        // the column as in SetAutoBeamData.
        if (!m_pAutoBeamData)
            m_pAutoBeamData = new CScAutoBeamData(nullptr);
        return m_pAutoBeamData->ReadBody(device, context);
    }
    default:
        // Tags this class does not handle belong to the base class, whose properties
        // WriteProperties appends after the column's own.
        return CScObjectList::ReadProperty(device, tag, context);
    }
}

// ---- layout marks, guide symbols, tempo marks
// -----------------------------------------------------------------

void CScGuideBar::TakeLayoutMark(CScLayoutMarkMsg* mark)
{
    if (!mark)
        return;
    if (auto* own = qobject_cast<CScLayoutMarkMsg*>(GetLayoutMark())) {
        // Of two breaks the page break wins, and neither is lost: a mark emptied by the bar edit that moves it
        // here must not take the column's own system break away.
        if (own->GetKind() > mark->GetKind())
            mark->SetKind(own->GetKind());
        // The column keeps a break, the one coming in: the own mark goes without taking the break away and
        // re-flowing the pages as the deletion of a break does.
        own->SetKind(CScLayoutMarkMsg::kNoBreak);
        own->Delete(true);
    }
    // The column's own mark has been deleted by now, so GetLayoutMark, which searches by kind,
    // finds the incoming one.
    AddSubObject(mark);
}

void CScGuideBar::NumberGuideMsgs()
{
    // Children that are not guide symbols, such as time slices, use up no number: slice, tempo
    // mark, slice, long rest gives the tempo mark 0 and the long rest 1.
    int id = 0;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* symbol = qobject_cast<CScGuideMsg*>(sub))
            symbol->SetGuideMsgID(id++);
    }
}

CScGuideMsg* CScGuideBar::FindGuideMsgByID(int id)
{
    // The search compares the ids the symbols hold now, not their places. After symbols are added
    // or removed, the ids follow the child order again once NumberGuideMsgs has run.
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* symbol = qobject_cast<CScGuideMsg*>(sub);
        if (symbol && symbol->GetGuideMsgID() == id)
            return symbol;
    }
    return nullptr;
}

CScTempoMsg* CScGuideBar::AddTempoMsg(CScTempoMsg* source, int tempo, bool visible)
{
    CScGuideBar* sourceColumn = nullptr;
    // The source is checked before anything is created, so this refusal leaves the column
    // unchanged.
    if (source) {
        sourceColumn = qobject_cast<CScGuideBar*>(source->GetSuperObjectOfKind(ScKind::kGuideBar));
        if (!sourceColumn)
            return nullptr;
    }
    auto* mark = qobject_cast<CScTempoMsg*>(CreateScObject(&CScTempoMsg::staticMetaObject, this));
    if (!mark)
        return nullptr;
    if (source) {
        mark->SetFlags(static_cast<int>(source->GetFlag()), true);
        mark->CopyData(source);
    } else {
        mark->SetVisible(visible);
    }
    // The tempo is set after CopyData, which would otherwise replace it with the source's value.
    mark->SetPlayValue(static_cast<short>(tempo));
    // Unit lengths in thirty-seconds: whole, half, quarter, eighth, sixteenth, then the dotted half, quarter,
    // eighth and sixteenth.
    static constexpr int kUnitLength[9] = {32, 16, 8, 4, 2, 24, 12, 6, 3};
    const int preference = ScPreferenceStates::Get()->GetState_PlaySet_NoteUnit();
    // Preferences 1 to 9 select entries 0 to 8 of the table; any other value falls back to entry
    // 2, the quarter.
    const int unit = preference >= 1 && preference <= 9 ? preference - 1 : 2;
    // A quarter is 8 thirty-seconds, so the shown number is tempo x 8 / unit length. A tempo of
    // 120 reads 120 in quarters, 60 in halves and 80 in dotted quarters. The division truncates:
    // 100 in dotted quarters is 800 / 12 = 66. The play value keeps the exact tempo.
    mark->SetTempoValueString(CMString::number(tempo * 8 / kUnitLength[unit]));
    mark->SetPlayNoteType(static_cast<short>(unit));
    // A mark carried over from another column shows its symbol without the label text; a copy
    // within the same column keeps its label.
    if (source && sourceColumn != this) {
        mark->SetLabelVisible(false);
        mark->SetSymbolVisible(true);
        mark->SetLabel(CMString());
    }
    // A copied mark may bring its source's place along. The time must be 0 before AddSubObject,
    // which sorts by it.
    mark->SetTimePosition(0);
    mark->SetTimeSliceOffsetX(0);
    // Over a time signature the mark stands where the signature does, as a mark placed from the palette.
    CScBar* first = GetFirstVisibleBar();
    const bool overSignature = first && first->ShowsTimeSignAtHead(first->IsTimeChangedFromPrevBar());
    if (overSignature) {
        // The x alone moves: the mark still belongs to the bar's first time, not to one the x falls on.
        mark->SetPosX(GetPosTimeSign());
        mark->SetTimePosition(0);
        mark->SetTimeSliceOffsetX(0);
    }
    // The mark enters the column with its final time, and its aliases are made afterwards; the
    // loop below depends on them to find what each staff shows.
    AddSubObject(mark);
    mark->CreateAliases();
    const int index = GetBarIndex();
    const int sourceIndex = sourceColumn ? sourceColumn->GetBarIndex() : -1;
    CScPartList* partList = GetPartList();
    for (int i = 0; partList && i < partList->GetStaffCount(); ++i) {
        CScStaff* staff = partList->GetStaffAt(i);
        CScBar* bar = staff ? staff->GetBarAt(index) : nullptr;
        CScObject* alias = bar ? mark->FindAliasIn(bar) : nullptr;
        if (!alias)
            continue;
        // Step -12 is the default height. It stays when there is no source, or when the source's
        // alias in this staff is missing or hidden; otherwise the step, offset and colour of that
        // alias replace it staff by staff.
        alias->SetStaffStep(-12);
        // What each staff draws is the alias: it stands over the signature as a mark placed there by hand.
        if (overSignature)
            alias->SetPosX(GetPosTimeSign());
        // The staff cannot be null at this point: an alias was found, so there was a bar, and the
        // bar came from this staff.
        CScBar* sourceBar = source ? staff->GetBarAt(sourceIndex) : nullptr;
        CScObject* sourceAlias = sourceBar ? source->FindAliasIn(sourceBar) : nullptr;
        if (sourceAlias && sourceAlias->IsVisible()) {
            alias->SetStaffStep(sourceAlias->GetStaffStep());
            alias->SetStaffStepOffsetY(sourceAlias->GetStaffStepOffsetY());
            alias->SetColor(sourceAlias->GetColor(), true);
        }
    }
    return mark;
}

int CScGuideBar::GetPosBeforeNoteStart()
{
    CScScore* score = GetSuperObject() ? GetScore() : nullptr;
    CScBar* bar = score ? GetFirstVisibleBar() : nullptr;
    // Without a visible bar or the head settings there is no distance to subtract, and the plain
    // note start is the answer.
    if (!bar || !score->GetHeadSize() || !score->GetHeadSpacing())
        return m_nNoteStart;
    const bool firstOfSystem = bar->GetBarIndexInSystem() == 0 && bar->GetStartBarLineKind() != 2;
    const int space = firstOfSystem ? score->GetHeadSpacing()->GetSpaceBeforeNoteInFirstBar()
                                    : score->GetHeadSpacing()->GetSpaceBeforeNote();
    // A quarter of the staff height is one gap between staff lines, so the setting counts gaps.
    // With note start 100, staff height 40 and a setting of 2 the result is 100 - 40 x 2 / 4 = 80.
    return m_nNoteStart - score->GetHeadSize()->GetStaffHeightPt() * space / 4;
}

void CScGuideBar::UpdateLongRest(CScLongRest* source, bool deleteContent)
{
    if (!source)
        return;
    CScLongRest* rest = GetLongRest();
    if (rest) {
        // As in MakeLongRest, the old range is shown before the count changes. The rest object
        // itself is kept and takes the settings one by one, so its place in the column stays;
        // deleteContent has no effect on this path.
        ShowCoveredColumns(rest->GetBarCount(), true);
        rest->SetFlag(1u << 16, source->GetFlag(1u << 16), true);
        rest->SetBarCount(source->GetBarCount());
        rest->SetBarWidthPercent(source->GetBarWidthPercent());
        rest->SetFontName(source->GetFontName());
        rest->SetFontSize(source->GetFontSize());
        rest->SetFontStyle(source->GetFontStyle());
        rest->SetMergedBarCount(source->GetMergedBarCount());
        rest->Invalidate();
    } else {
        SetFlag(kFlagLongRest, true, true);
        // This precedes the creation because it would delete the new rest.
        ClearColumnContent(true, deleteContent);
        rest = qobject_cast<CScLongRest*>(CreateScObject(&CScLongRest::staticMetaObject, this));
        if (!rest)
            return;
        rest->CopyData(source);
        AddSubObject(rest);
        rest->CreateAliases();
        rest->Invalidate();
    }
    // Both paths have given the rest the source's count by now, so the range is hidden once, here,
    // from the rest's own value.
    ShowCoveredColumns(rest->GetBarCount(), false);
}

CMPoint CScGuideBar::GetAbsolutePos()
{
    // The column has no drawn place of its own, so the answer depends on which staff is visible
    // and can change when staves are hidden. Without such a bar the base class answers.
    if (CScBar* bar = GetFirstVisibleBar())
        return bar->GetAbsolutePos();
    return CScObjectList::GetAbsolutePos();
}

void CScGuideBar::Invalidate()
{
    for (CScBar* bar : GetBarsOfColumn()) {
        CScSystemStaff* systemStaff = bar->GetSuperSystemStaff();
        // The bar and its system staff must both be visible; a bar that belongs to no system staff
        // is passed over.
        if (systemStaff && bar->IsVisible() && systemStaff->IsVisible())
            bar->Invalidate();
    }
}
