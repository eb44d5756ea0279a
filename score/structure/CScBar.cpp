/*
 * Gives a bar its place in several structures at once: the chain of bars in its staff, the column
 * that supplies its duration and width, and the system staff that leads to its system and page. On
 * top of that it searches its sub objects by voice, time or position, keeps them in order, and
 * copies and streams them. AddSubObject picks an object's place from its position or time, so
 * these have to be set beforehand; SortNotesByTime and ReadSubObjects bypass that choice. The
 * attribute setters end in ChangeMember with a property id, and that id must mean the same field
 * in SetProperty, WriteProperties and ReadProperty.
 */
#include "score/structure/CScBar.h"

#include "foundation/services/ApplicationMode.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/CScObjectAlias.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/structure/TaggedValue.h"

#include <QIODevice>
#include <algorithm>

namespace {

bool IsNote(CScObject* object)
{
    return object->IsKindOf(ScKind::kStem) || object->IsKindOf(ScKind::kRest);
}

// Writes an owned member as a nested body: tag, int32 length, its tagged properties.
bool WriteNestedBody(QIODevice* device, int tag, CScObject* member, void* context)
{
    return device->putChar(static_cast<char>(tag)) && member->WriteBody(device, context);
}

// Reads a nested body into the member; without a member (no class for it in this build) the body is skipped.
bool ReadNestedBody(QIODevice* device, CScObject* member, void* context)
{
    if (member)
        return member->ReadBody(device, context);
    // The length has to be consumed together with the body, or the next tag would be read from the
    // middle of the skipped data.
    qint32 length = 0;
    return ScStreamReadValue<qint32>(device, &length) && ScTagged::Skip(device, length);
}

} // namespace

CScBar::CScBar(CScObject* superObject) : CScObjectList(superObject)
{
    SetObjectKind(ScKind::kBar);
    // The bar owns its key and time signatures outside the chain; they exist once their classes do.
    m_pKeySign = VRObjectClassTable::CreateObject(ScKind::kKeySign, this);
    m_pTimeSign = VRObjectClassTable::CreateObject(ScKind::kTimeSign, this);
}

CScBar::~CScBar()
{
    // The signatures are not in the chain of sub objects, so the bar deletes them itself. Deleting
    // null does nothing, which covers a signature that was never created.
    delete m_pKeySign.data();
    delete m_pTimeSign.data();
}

// ---- links and numbering
// -------------------------------------------------------------------------------------------

CScStaff* CScBar::GetStaff()
{
    // Climbs the super objects, so a bar that stands outside a staff gets null; callers have to
    // expect that.
    for (CScObject* up = GetSuperObject(); up; up = up->GetSuperObject()) {
        if (up->IsKindOf(ScKind::kStaff))
            return static_cast<CScStaff*>(up);
    }
    return nullptr;
}

CScObject* CScBar::GetSuperObjectOfKind(int kind)
{
    // The super object chain leads only to the staff side. The column and the system staff are
    // separate links, and system and page are reached through the system staff. While such a link
    // is not set the answer is null, without a second try along the chain.
    if (kind == GetObjectKind())
        return this;
    if (kind == ScKind::kGuideBar)
        return m_pGuideBar.data();
    if (kind == ScKind::kSystemStaff)
        return m_pSystemStaff.data();
    if (kind == ScKind::kSystem || kind == ScKind::kPage) {
        CScSystemStaff* systemStaff = m_pSystemStaff.data();
        return systemStaff ? systemStaff->GetSuperObjectOfKind(kind) : nullptr;
    }
    return CScObjectList::GetSuperObjectOfKind(kind);
}

int CScBar::GetBarIndexInSystem()
{
    CScSystemStaff* systemStaff = m_pSystemStaff.data();
    CScSystem* system = systemStaff ? systemStaff->GetSystem() : nullptr;
    auto* list = qobject_cast<CScObjectList*>(GetSuperObject());
    if (!system || !list)
        return -1;
    // The position in the staff's list minus the system's first bar: with first bar 8 and 4 bars,
    // list index 10 gives 2, while index 12 gives 4 and so -1. The range check catches a bar whose
    // system staff link no longer agrees with the bars its system covers.
    const int index = list->GetSubObjectIndex(this) - system->GetFirstBarNo();
    return index >= 0 && index < system->GetBarCount() ? index : -1;
}

int CScBar::GetBarNo()
{
    CScSystemStaff* systemStaff = m_pSystemStaff.data();
    CScSystem* system = systemStaff ? systemStaff->GetSystem() : nullptr;
    // With a valid index the sum is the bar's index in its list again, so both ways give the same
    // numbering. A bar outside any list gets 0 here, where IndexInBarList gives -1.
    const int index = GetBarIndexInSystem();
    if (system && index >= 0)
        return system->GetFirstBarNo() + index;
    auto* list = qobject_cast<CScObjectList*>(GetSuperObject());
    return list ? list->GetSubObjectIndex(this) : 0;
}

CScBar* CScBar::GetNextBar()
{
    // The chain may hold objects that are not bars; the cast passes over them.
    for (CScObject* next = GetNextObject(); next; next = next->GetNextObject()) {
        if (auto* bar = qobject_cast<CScBar*>(next))
            return bar;
    }
    return nullptr;
}

CScBar* CScBar::GetPrevBar()
{
    for (CScObject* prev = GetPrevObject(); prev; prev = prev->GetPrevObject()) {
        if (auto* bar = qobject_cast<CScBar*>(prev))
            return bar;
    }
    return nullptr;
}

CScBar* CScBar::GetNextBarInSystem()
{
    CScSystemStaff* systemStaff = m_pSystemStaff.data();
    CScBar* next = GetNextBar();
    // Only the direct neighbour is considered. If it lies on another system staff, has a column of
    // zero width or falls outside the system's range, the result is null; no later bar is tried in
    // its place. A neighbour without a column skips the width test.
    if (!systemStaff || !next || next->GetSuperSystemStaff() != systemStaff)
        return nullptr;
    CScGuideBar* column = next->GetSuperGuideBar();
    if (column && column->GetViewWidth() == 0)
        return nullptr;
    return next->GetBarIndexInSystem() >= 0 ? next : nullptr;
}

CScBar* CScBar::GetNextRegularBar()
{
    for (CScBar* bar = GetNextBar(); bar; bar = bar->GetNextBar()) {
        // Type 0 is a regular bar, so pickup bars and short last bars are passed over.
        if (bar->GetImplicitBarType() == 0)
            return bar;
    }
    return nullptr;
}

namespace {

int IndexInBarList(CScBar* bar)
{
    auto* list = qobject_cast<CScObjectList*>(bar->GetSuperObject());
    return list ? list->GetSubObjectIndex(bar) : -1;
}

} // namespace

CScBar* CScBar::GetBarInNextStaff()
{
    CScStaff* staff = GetStaff();
    CScStaff* next = staff ? staff->GetNextStaff() : nullptr;
    // Bars of different staves correspond by their index in the list, so this relies on the staves
    // having their bars in step.
    return next ? next->GetBarAt(IndexInBarList(this)) : nullptr;
}

CScBar* CScBar::GetBarInPrevStaff()
{
    CScStaff* staff = GetStaff();
    CScStaff* prev = staff ? staff->GetPrevStaff() : nullptr;
    return prev ? prev->GetBarAt(IndexInBarList(this)) : nullptr;
}

CScBar* CScBar::GetBarInNextStaffOfPart()
{
    CScStaff* staff = GetStaff();
    if (!staff)
        return nullptr;
    // Follows the chain the staff itself stands in, so the search ends with the last staff of that
    // chain, whereas GetBarInNextStaff leaves the choice to GetNextStaff.
    for (CScObject* sub = staff->GetNextObject(); sub; sub = sub->GetNextObject()) {
        if (auto* next = qobject_cast<CScStaff*>(sub))
            return next->GetBarAt(IndexInBarList(this));
    }
    return nullptr;
}

// ---- attributes
// ----------------------------------------------------------------------------------------------------

void CScBar::SetStartBarLineKind(int kind)
{
    // The kind is stored as one byte, so only its low eight bits survive. The template type has to
    // match the one SetProperty reads back under this id.
    ChangeMember<unsigned char>(this, kPropStartBarLineKind, m_nStartBarLineKind,
                                static_cast<unsigned char>(kind));
}

void CScBar::SetEndBarLineKind(int kind)
{
    ChangeMember<unsigned char>(this, kPropEndBarLineKind, m_nEndBarLineKind,
                                static_cast<unsigned char>(kind));
}

void CScBar::SetClefType(int clef)
{
    ChangeMember<unsigned char>(this, kPropClefType, m_nClefType, static_cast<unsigned char>(clef));
}

void CScBar::SetStaffLineKind(int kind)
{
    ChangeMember<unsigned char>(this, kPropStaffLineKind, m_nStaffLineKind, static_cast<unsigned char>(kind));
}

void CScBar::SetImplicitBarType(char type)
{
    ChangeMember<char>(this, kPropImplicitBarType, m_nImplicitBarType, type);
}

void CScBar::SetViewAttributes(unsigned int attributes)
{
    ChangeMember<unsigned int>(this, kPropViewAttributes, m_nViewAttributes, attributes);
}

void CScBar::SetViewAttrBits(unsigned int mask, unsigned int bits)
{
    // Replaces the bits under the mask and keeps the rest: attributes 0x1234, mask 0xF00 and bits
    // 0x5678 give 0x1034 | 0x600 = 0x1634. Bits outside the mask are ignored, so a caller cannot
    // disturb a neighbouring field.
    SetViewAttributes((m_nViewAttributes & ~mask) | (bits & mask));
}

void CScBar::SetViewAttrField16(int mode)
{
    // Four-bit fields share the upper half of the word: this one has bits 16-19, the time
    // signature mode 20-23, the key signature mode 24-27 and the clef mode 28-31. A larger mode is
    // cut to its low four bits, so 0x13 is stored as 3.
    SetViewAttrBits(0xFu << 16, static_cast<unsigned int>(mode & 0xF) << 16);
}

void CScBar::SetKeySignMode(int mode)
{
    SetViewAttrBits(0xFu << 24, static_cast<unsigned int>(mode & 0xF) << 24);
}

void CScBar::SetTimeSignMode(int mode)
{
    // The mode is taken as a byte; only its low four bits fit the field.
    SetViewAttrBits(0xFu << 20, static_cast<unsigned int>(static_cast<unsigned char>(mode) & 0xF) << 20);
}

void CScBar::SetClefViewMode(int mode)
{
    // The shift is done on unsigned values because this field reaches bit 31, the sign bit of an
    // int.
    SetViewAttrBits(0xFu << 28, static_cast<unsigned int>(mode & 0xF) << 28);
}

void CScBar::SetViewAttrFlag7(bool on)
{
    // Bit 7 clear means the warning is on.
    SetViewAttrBits(1u << 7, on ? 0u : (1u << 7));
}

void CScBar::SetViewAttrFlag8(bool on)
{
    SetViewAttrBits(1u << 8, on ? (1u << 8) : 0u);
}

void CScBar::SetViewAttrFlags(bool bit10, bool bit9)
{
    // Both bits go into one call, so the attribute word changes in a single step.
    SetViewAttrBits((1u << 10) | (1u << 9), (bit10 ? (1u << 10) : 0u) | (bit9 ? (1u << 9) : 0u));
}

void CScBar::CopyAttributes(CScBar* other)
{
    if (!other || other == this)
        return;
    // Goes through the setters, unlike CopyData, which assigns the fields directly. The implicit
    // bar type, the duration adjust flag and the voice info are left as they are in this bar.
    SetViewAttributes(other->m_nViewAttributes);
    SetStartBarLineKind(other->m_nStartBarLineKind);
    SetEndBarLineKind(other->m_nEndBarLineKind);
    SetClefType(other->m_nClefType);
    SetStaffLineKind(other->m_nStaffLineKind);
    if (m_pKeySign && other->m_pKeySign)
        m_pKeySign->CopyData(other->m_pKeySign);
    if (m_pTimeSign && other->m_pTimeSign)
        m_pTimeSign->CopyData(other->m_pTimeSign);
}

// ---- voices
// --------------------------------------------------------------------------------------------------------

unsigned char CScBar::GetVoiceInfo(unsigned char voice) const
{
    // Voices count from 1 while the array starts at 0. Voice 0 and numbers beyond kVoiceCount read
    // as state 0, and SetVoiceInfo ignores them. The states are plain working data: they are set
    // without ChangeMember, and WriteProperties does not store them.
    return voice >= 1 && voice <= kVoiceCount ? m_nVoiceInfo[voice - 1] : 0;
}

void CScBar::SetVoiceInfo(unsigned char voice, unsigned char state)
{
    if (voice >= 1 && voice <= kVoiceCount)
        m_nVoiceInfo[voice - 1] = state;
}

void CScBar::ClearVoiceInfo()
{
    std::fill(std::begin(m_nVoiceInfo), std::end(m_nVoiceInfo), 0);
}

unsigned char CScBar::GetMaxVoiceInfo() const
{
    return *std::max_element(std::begin(m_nVoiceInfo), std::end(m_nVoiceInfo));
}

unsigned char CScBar::FindVoiceWithInfo(unsigned char state) const
{
    // The lowest voice with the state wins; 0 is free to mean "none" because voices start at 1.
    for (int i = 0; i < kVoiceCount; ++i) {
        if (m_nVoiceInfo[i] == state)
            return static_cast<unsigned char>(i + 1);
    }
    return 0;
}

// ---- durations and widths
// ------------------------------------------------------------------------------------------

int CScBar::GetNominalDuration()
{
    // The duration belongs to the column, so the bars sharing it agree on it. Without a column it
    // is 0, which a caller stepping through time bar by bar has to test for, as
    // CScStaff::PasteNotesAt does, or it would make no progress.
    CScGuideBar* column = m_pGuideBar.data();
    return column ? column->GetBarDuration() : 0;
}

int CScBar::GetStartTime()
{
    int ticks = 0;
    // Summed afresh on each call by walking back to the first bar: earlier bars of 100, 100 and 75
    // ticks give 275. A bar without a column adds nothing.
    for (CScBar* bar = GetPrevBar(); bar; bar = bar->GetPrevBar())
        ticks += bar->GetNominalDuration();
    return ticks;
}

int CScBar::GetBarRealWidth()
{
    CScGuideBar* column = m_pGuideBar.data();
    return column ? column->GetViewWidth() : 0;
}

// ---- notes
// ---------------------------------------------------------------------------------------------------------

bool CScBar::HasMultipleVoices()
{
    // Starts at -1 because 0 can be a real voice value. Comparing with the previous note is
    // enough, since the first difference ends the search.
    int voice = -1;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (!IsNote(sub))
            continue;
        const int own = sub->GetVoice();
        if (voice >= 0 && own != voice)
            return true;
        voice = own;
    }
    return false;
}

CScObject* CScBar::GetFirstNote()
{
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (IsNote(sub))
            return sub;
    }
    return nullptr;
}

namespace {

bool IsNoteOfVoice(CScObject* object, int voice, bool grace)
{
    auto* note = qobject_cast<CScBaseNote*>(object);
    // Voice 0 accepts any voice. Grace notes pass only on request and deleted ones never do, in
    // contrast to GetFirstNote, which tests the kind alone.
    if (!note || !IsNote(object) || note->IsDeleted() || (!grace && note->IsGrace()))
        return false;
    return voice == 0 || note->GetVoice() == voice;
}

} // namespace

CScObject* CScBar::GetFirstNoteOfVoice(unsigned char voice, bool grace)
{
    // First means first in the chain, which is the earliest in time only while the chain is
    // ordered by time.
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (IsNoteOfVoice(sub, voice, grace))
            return sub;
    }
    return nullptr;
}

CScObject* CScBar::GetLastNoteOfVoice(int voice, bool grace)
{
    if (voice == 0) {
        CScObject* first = GetFirstNoteOfVoice(0, grace);
        if (!first)
            return nullptr;
        // Voice 0 does not mean the last note of all: it settles on the voice of the first note.
        // With voices 2, 1, 2, 1 in the chain the result is the third note. If that first note has
        // voice 0 itself, any voice matches in the loop below.
        voice = first->GetVoice();
    }
    CScObject* last = nullptr;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (IsNoteOfVoice(sub, voice, grace))
            last = sub;
    }
    return last;
}

CScObject* CScBar::FindNoteAt(int time, int voice)
{
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        // Rests match as well as chords, and both times are compared as 16-bit values. FindStemAt
        // is the stricter search: chords only, the full time, nothing deleted.
        if (!IsNote(sub) || static_cast<short>(sub->GetTimePosition()) != static_cast<short>(time))
            continue;
        if (voice == 0 || sub->GetVoice() == voice)
            return sub;
    }
    return nullptr;
}

namespace {

CScStem* ChordOfVoice(CScObject* sub, int voice, bool grace)
{
    auto* chord = sub && sub->IsKindOf(ScKind::kStem) ? qobject_cast<CScStem*>(sub) : nullptr;
    // The filter shared by FindNoteAtTime and FindStemAt. Voice 0 lets every voice through, and a
    // grace chord passes only if asked for.
    if (!chord || chord->IsDeleted() || (voice != 0 && chord->GetVoice() != voice) ||
        (chord->IsGrace() && !grace))
        return nullptr;
    return chord;
}

} // namespace

CScStem* CScBar::FindNoteAtTime(int time, int voice, bool grace)
{
    CScStem* after = nullptr;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        CScStem* chord = ChordOfVoice(sub, voice, grace);
        // An exact hit ends the search, otherwise the earliest later chord is returned: for time
        // 50 and chords at 90, 60 and 70 that is the one at 60. The chain need not be in time
        // order, so a later chord is only remembered until the end. Of two at the same time the
        // first in the chain stays.
        if (!chord || chord->GetTimePosition() < time)
            continue;
        if (chord->GetTimePosition() == time)
            return chord;
        if (!after || chord->GetTimePosition() < after->GetTimePosition())
            after = chord;
    }
    return after;
}

CScStem* CScBar::FindStemAt(int time, int voice, bool grace)
{
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        CScStem* chord = ChordOfVoice(sub, voice, grace);
        if (chord && chord->GetTimePosition() == time)
            return chord;
    }
    return nullptr;
}

CScObject* CScBar::FindNoteBeforePos(int x, unsigned char voice, CScObject** next, bool shared)
{
    CScObject* before = nullptr;
    CScObject* after = nullptr;
    int beforeX = 0;
    int afterX = 0;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (!IsNote(sub))
            continue;
        if (voice != 0 && sub->GetVoice() != voice) {
            // With shared set, a note of another voice still counts if it reports itself a member
            // of the wanted voice.
            auto* note = shared ? qobject_cast<CScBaseNote*>(sub) : nullptr;
            if (!note || !note->IsVoiceMember(voice))
                continue;
        }
        const int noteX = sub->GetPosX();
        // A note exactly at x belongs to the right side. For x = 50 and notes at 10, 40, 40, 50
        // and 70, the left result is the second 40, because >= prefers the later one in the chain,
        // and the right result is the note at 50. Either may be null.
        if (noteX < x) {
            if (!before || noteX >= beforeX) {
                before = sub;
                beforeX = noteX;
            }
        } else if (!after || noteX < afterX) {
            after = sub;
            afterX = noteX;
        }
    }
    if (next)
        *next = after;
    return before;
}

void CScBar::GetLyrics(QList<CScObject*>* list, char verse)
{
    if (!list)
        return;
    // Syllables are appended to what the list already holds, and deleted ones are not filtered
    // out. Verse -1 asks for all verses.
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        // A syllable's verse is its voice byte: lyrics keep their verse line where notes keep their voice.
        if (sub->IsKindOf(ScKind::kLyric) &&
            (verse == -1 || sub->GetVoice() == static_cast<unsigned char>(verse)))
            list->append(sub);
    }
}

bool CScBar::HasLyricVerse(int time)
{
    bool found = false;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (!sub->IsKindOf(ScKind::kLyric) || sub->IsDeleted() || sub->GetTimePosition() != time)
            continue;
        // One syllable at this time with a negative height decides for false, even if others were
        // found before it. True therefore needs at least one syllable there and none above the
        // zero line.
        if (sub->GetPosY() < 0)
            return false;
        found = true;
    }
    return found;
}

void CScBar::ShiftNotes(int dx)
{
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        // Only the offset inside the time slice moves; the stored time and the place in the chain
        // stay as they are. The sum is cut to a short.
        if (sub->IsKindOf(ScKind::kStem) || sub->IsKindOf(ScKind::kRest))
            sub->SetTimeSliceOffsetX(static_cast<short>(sub->GetTimeSliceOffsetX() + dx));
    }
}

void CScBar::SortNotesByTime()
{
    QVector<CScObject*> order;
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject())
        order.append(sub);
    QVector<CScObject*> sorted = order;
    // All sub objects are sorted, not just the notes. The stable sort keeps objects of equal time
    // in their present order: times 0, 48, 24, 24 become 0, 24, 24, 48 with the two at 24
    // unswapped.
    std::stable_sort(sorted.begin(), sorted.end(), [](CScObject* a, CScObject* b) {
        return a->GetStoredTimePosition() < b->GetStoredTimePosition();
    });
    // A chain already in order is left alone, so no link changes are made for nothing.
    if (sorted == order)
        return;
    // Rebuilt through the recorded link setters, so one undo restores the old order.
    for (CScObject* sub : order)
        RemoveSubObject(sub, false);
    // Calls the base method on purpose: the bar's own AddSubObject would choose a place by
    // position or offset and could break the order just made.
    for (CScObject* sub : sorted)
        CScObjectList::AddSubObject(sub);
}

void CScBar::AddSubObject(CScObject* object)
{
    if (!object)
        return;
    object->SetSuperObject(this);
    // In these cases the object simply goes to the end, with no comparison of positions: the
    // caller's order is to be kept, the bar is an auxiliary one, or there is nothing to compare
    // with.
    if (m_bKeepOrder || GetFlag(kFlagAuxiliaryBar) || IsEmpty()) {
        CScObjectList::AddSubObject(object);
        return;
    }
    CScObject* before = nullptr;
    if (ApplicationMode::Get() == ApplicationMode::kNotation) {
        // In notation mode the chain is ordered by horizontal position, which is why searches by
        // time cannot stop at the first later object. The new object goes before the first one
        // further right, and so behind those at the same x.
        const int x = object->GetPosX();
        for (CScObject* sub = GetFirstSubObject(); sub && !before; sub = sub->GetNextObject()) {
            if (sub->GetPosX() > x)
                before = sub;
        }
    } else {
        // Otherwise the time decides, and the offset within the time slice breaks ties: among (0,
        // 0), (48, 0) and (48, 5) a new object at (48, 2) goes before the third. The search trusts
        // the chain to be in this order already.
        const int time = object->GetStoredTimePosition();
        const short offset = object->GetTimeSliceOffsetX();
        for (CScObject* sub = GetFirstSubObject(); sub && !before; sub = sub->GetNextObject()) {
            const int subTime = sub->GetStoredTimePosition();
            if (subTime > time || (subTime == time && sub->GetTimeSliceOffsetX() > offset))
                before = sub;
        }
    }
    if (before)
        InsertSubObjectBefore(before, object);
    else
        CScObjectList::AddSubObject(object);
}

// ---- copying, properties, stream
// -----------------------------------------------------------------------------------

void CScBar::CopyData(CScObject* other)
{
    auto* source = qobject_cast<CScBar*>(other);
    // Fields are assigned directly, without ChangeMember. The links to the column and the system
    // staff are not taken over here, as they describe where the source stands. Each signature
    // copies its content into this bar's own object, so the two bars never share one.
    if (source && source != this) {
        CopyBaseData(source);
        m_nStartBarLineKind = source->m_nStartBarLineKind;
        m_nEndBarLineKind = source->m_nEndBarLineKind;
        m_nClefType = source->m_nClefType;
        m_nStaffLineKind = source->m_nStaffLineKind;
        m_nViewAttributes = source->m_nViewAttributes;
        m_nNoDurationAdjust = source->m_nNoDurationAdjust;
        m_nImplicitBarType = source->m_nImplicitBarType;
        std::copy(std::begin(source->m_nVoiceInfo), std::end(source->m_nVoiceInfo), std::begin(m_nVoiceInfo));
        if (m_pKeySign && source->m_pKeySign)
            m_pKeySign->CopyData(source->m_pKeySign);
        if (m_pTimeSign && source->m_pTimeSign)
            m_pTimeSign->CopyData(source->m_pTimeSign);
    }
    CScObjectList::CopyData(other);
}

void CScBar::SetProperty(int id, const void* value)
{
    // Without a value there is nothing to read through the pointer, so the base class gets the
    // call.
    if (!value) {
        CScObjectList::SetProperty(id, value);
        return;
    }
    // Stores straight into the fields: calling the setters would lead back into ChangeMember. Each
    // cast must name the exact type its setter uses, since the pointer carries no type of its own.
    switch (id) {
    case kPropStartBarLineKind:
        m_nStartBarLineKind = *static_cast<const unsigned char*>(value);
        return;
    case kPropEndBarLineKind:
        m_nEndBarLineKind = *static_cast<const unsigned char*>(value);
        return;
    case kPropClefType:
        m_nClefType = *static_cast<const unsigned char*>(value);
        return;
    case kPropStaffLineKind:
        m_nStaffLineKind = *static_cast<const unsigned char*>(value);
        return;
    case kPropViewAttributes:
        m_nViewAttributes = *static_cast<const unsigned int*>(value);
        return;
    case kPropImplicitBarType:
        m_nImplicitBarType = *static_cast<const char*>(value);
        return;
    default:
        CScObjectList::SetProperty(id, value);
    }
}

bool CScBar::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    // A field at its default is left out, and reading then leaves the bar's initial value in
    // place. The defaults tested here must therefore equal the initial values, and changing one
    // changes the meaning of streams already stored.
    if (m_nStartBarLineKind != 0 && !Write<quint8>(device, kPropStartBarLineKind, m_nStartBarLineKind))
        return false;
    if (m_nEndBarLineKind != kDefaultEndBarLineKind &&
        !Write<quint8>(device, kPropEndBarLineKind, m_nEndBarLineKind))
        return false;
    if (m_nClefType != 0 && !Write<quint8>(device, kPropClefType, m_nClefType))
        return false;
    if (m_pKeySign && !WriteNestedBody(device, kPropKeySign, m_pKeySign, context))
        return false;
    if (m_pTimeSign && !WriteNestedBody(device, kPropTimeSign, m_pTimeSign, context))
        return false;
    if (m_nStaffLineKind != kDefaultStaffLineKind &&
        !Write<quint8>(device, kPropStaffLineKind, m_nStaffLineKind))
        return false;
    if (m_nViewAttributes != 0 && !Write<quint32>(device, kPropViewAttributes, m_nViewAttributes))
        return false;
    if (m_nNoDurationAdjust != 0 && !Write<quint8>(device, kPropNoDurationAdjust, m_nNoDurationAdjust))
        return false;
    if (m_nImplicitBarType != 0 && !Write<qint8>(device, kPropImplicitBarType, m_nImplicitBarType))
        return false;
    return CScObjectList::WriteProperties(device, context);
}

bool CScBar::ReadProperty(QIODevice* device, char tag, void* context)
{
    // The cast avoids negative tags where char is signed.
    switch (static_cast<unsigned char>(tag)) {
    case kPropStartBarLineKind:
        return ScStreamReadValue<quint8>(device, &m_nStartBarLineKind);
    case kPropEndBarLineKind:
        return ScStreamReadValue<quint8>(device, &m_nEndBarLineKind);
    case kPropClefType:
        return ScStreamReadValue<quint8>(device, &m_nClefType);
    case kPropKeySign:
        return ReadNestedBody(device, m_pKeySign.data(), context);
    case kPropTimeSign:
        return ReadNestedBody(device, m_pTimeSign.data(), context);
    case kPropStaffLineKind:
        return ScStreamReadValue<quint8>(device, &m_nStaffLineKind);
    case kPropViewAttributes:
        return ScStreamReadValue<quint32>(device, &m_nViewAttributes);
    case kPropNoDurationAdjust:
        return ScStreamReadValue<quint8>(device, &m_nNoDurationAdjust);
    case kPropImplicitBarType: {
        // Read into a local first, so a failed read leaves the member untouched and an unknown
        // value never reaches it: 7 becomes 0.
        qint8 type = 0;
        if (!ScStreamReadValue<qint8>(device, &type))
            return false;
        // 0 regular, 1 pickup, 2 short last bar; anything else is judged again as regular.
        m_nImplicitBarType = type >= 0 && type <= 2 ? static_cast<char>(type) : 0;
        return true;
    }
    default:
        return CScObjectList::ReadProperty(device, tag, context);
    }
}

bool CScBar::WriteSubObject(QIODevice* device, CScObject* sub, void* context)
{
    // Plain aliases show objects of other staves in a staff's bar; loading makes them again from those
    // objects. A bar outside a staff has nothing to make them from and keeps them. A spanner alias is stored
    // with the bar and id of its spanner; one whose spanner is gone shows nothing and is left out.
    if (sub->IsKindOf(ScKind::kAlias) && GetStaff())
        return true;
    // Returning true without writing means the object was left out, not that writing failed.
    if (auto* alias = qobject_cast<CScObjectAlias*>(sub); alias && sub->IsKindOf(ScKind::kMultiBarMsgAlias)) {
        CScObject* spanner = alias->GetOriginalObject();
        if (!spanner || spanner->IsDeleted())
            return true;
    }
    return CScObjectList::WriteSubObject(device, sub, context);
}

bool CScBar::ReadSubObjects(QIODevice* device, int length, void* context)
{
    // While the flag is set AddSubObject only appends, so the objects keep the order of the
    // stream. The old value is put back whether or not reading succeeds.
    const bool keep = m_bKeepOrder;
    m_bKeepOrder = true;
    // Marks where the newly read objects begin; it is null if the bar was empty before.
    CScObject* lastBefore = GetLastSubObject();
    const bool ok = CScObjectList::ReadSubObjects(device, length, context);
    m_bKeepOrder = keep;
    // Every spanner an alias of this bar can stand for lies in this bar or an earlier one: read by now.
    if (ok)
        CScMultiBarMsgAlias::DropUnlinkedAliases(this, lastBefore);
    return ok;
}

bool CScBar::OnDelete(bool invalidate)
{
    // A head whose own bar goes as well goes with it; one that stays would keep a view bar no page shows.
    QVector<CScNoteHead*> shown;
    // The heads are gathered first, so the chain is not being walked while SetViewStaff runs.
    for (CScObject* sub = GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* alias = sub->IsKindOf(ScKind::kAlias) ? qobject_cast<CScObjectAlias*>(sub) : nullptr;
        auto* head = alias ? qobject_cast<CScNoteHead*>(alias->GetOriginalObject()) : nullptr;
        if (head && head->GetViewBarInStaffStep() == this)
            shown.append(head);
    }
    for (CScNoteHead* head : shown) {
        CScStem* chord = head->GetSuperStem();
        CScBar* own = head->GetSuperBar();
        // Only a head that stays in the score is sent back to view staff 0: its chord and its own
        // bar must exist, neither may be deleted, and its own bar must be another one than this.
        // This happens before the base class deletes the bar's contents.
        if (chord && own && own != this && !chord->IsDeleted() && !own->IsDeleted())
            head->SetViewStaff(0);
    }
    return CScObjectList::OnDelete(invalidate);
}
