/*
 * Implements what chords and rests share: position, voice and duration, the links to a beam,
 * tuplets and a multi-fermata, and the walk to neighbouring notes. Edits go through setters that
 * hand a property id and the old and new values to ChangeMember or ChangeObject, while SetProperty
 * and CopyData write the members directly. Beams, tuplets and fermatas are nodes of the part that
 * several notes can share; the note owns only its list of tuplet aliases. Cloning rebuilds the
 * links through a map of copies, the stream names them by index in the part, and OnDelete releases
 * them before the base class runs.
 */
#include "score/notes/CScBaseNote.h"

#include "score/notes/CScStem.h"
#include "score/spacing/CScGuideBar.h"

#include "score/connectors/CScBeam.h"
#include "score/connectors/CScMultiFermata.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/CScObjectAlias.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/LayoutScope.h"
#include "score/core/ObjectStream.h"
#include "score/core/VRObjectClassTable.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/selection/CPtrConvertor.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"
#include "score/structure/TaggedValue.h"

#include <algorithm>
#include <iterator>

namespace {

// Stored byte fields whose only meaning is bit 0.
void StoreBit0(unsigned char* field, const void* value)
{
    *field = *static_cast<const unsigned char*>(value) & 1;
}

} // namespace

CScBaseNote::CScBaseNote(CScObject* superObject) : CScObjectList(superObject)
{
    SetObjectKind(ScKind::kBaseNote);
}

// Only the tuplet list belongs to the note. The beam, the fermata and the tuplets behind the
// aliases are shared with other notes and must not be freed here.
CScBaseNote::~CScBaseNote()
{
    delete m_pTupletList.data();
}

// The link is held as a plain CScObject, so the cast is what guarantees the type: a linked object
// of another class reads as no beam.
CScBeam* CScBaseNote::GetBeam() const
{
    CScObject* beam = m_pBeam.data();
    return beam ? qobject_cast<CScBeam*>(beam) : nullptr;
}

CScMultiFermata* CScBaseNote::GetMultiFermata() const
{
    CScObject* fermata = m_pMultiFermata.data();
    return fermata ? qobject_cast<CScMultiFermata*>(fermata) : nullptr;
}

// ---- recorded setters
// ----------------------------------------------------------------------------------------

void CScBaseNote::SetLinePosYStep(short step)
{
    ChangeMember<short>(this, kPropLinePosYStep, m_nLinePosYStep, step);
}

void CScBaseNote::SetLinePosYOffset(short offset)
{
    ChangeMember<short>(this, kPropLinePosYOffset, m_nLinePosYOffset, offset);
}

void CScBaseNote::SetVoice(unsigned char voice)
{
    ChangeMember<unsigned char>(this, kPropVoice, m_nVoice, voice);
}

// Packs both values in one byte, the type in the high four bits and the dots in the low four: type
// 4 with 1 dot gives 0x41. Either value must stay within 0 to 15 to come back unchanged.
void CScBaseNote::SetNoteDuration(unsigned char type, unsigned char dots)
{
    const unsigned char value = static_cast<unsigned char>((type << 4) | (dots & 0x0F));
    ChangeMember<unsigned char>(this, kPropLogicDuration, m_nLogicDuration, value);
}

void CScBaseNote::SetDotPosX(short x)
{
    ChangeMember<short>(this, kPropDotPosX, m_nDotPosX, x);
}

// Uses the same packing as the duration: beams joined to the neighbour in the high four bits,
// stubs in the low four, so 2 joined and 1 stub give 0x21.
void CScBaseNote::SetLeftBeam(unsigned char joined, unsigned char stubs)
{
    const unsigned char value = static_cast<unsigned char>((joined << 4) | (stubs & 0x0F));
    ChangeMember<unsigned char>(this, kPropLeftBeam, m_nLeftBeam, value);
}

void CScBaseNote::SetRightBeam(unsigned char joined, unsigned char stubs)
{
    const unsigned char value = static_cast<unsigned char>((joined << 4) | (stubs & 0x0F));
    ChangeMember<unsigned char>(this, kPropRightBeam, m_nRightBeam, value);
}

void CScBaseNote::SetBeamBreakOffsetX(short x)
{
    ChangeMember<short>(this, kPropBeamBreakOffsetX, m_nBeamBreakOffsetX, x);
}

// ChangeObject gets the old pointer as a value and not the member, so the member is assigned
// separately. Only this side of the link is set; the beam's first and last note are the caller's
// task.
void CScBaseNote::SetBeam(CScBeam* beam)
{
    ChangeObject<CScObject*>(this, kPropBeam, m_pBeam.data(), beam);
    m_pBeam = beam;
}

void CScBaseNote::SetTupletList(CScObjectList* list)
{
    ChangeObject<CScObject*>(this, kPropTupletList, m_pTupletList.data(), list);
    m_pTupletList = list;
}

void CScBaseNote::SetMultiFermata(CScObject* fermata)
{
    ChangeObject<CScObject*>(this, kPropMultiFermata, m_pMultiFermata.data(), fermata);
    m_pMultiFermata = fermata;
}

void CScBaseNote::SetIndependentStemDir(bool on)
{
    ChangeMember<unsigned char>(this, kPropIndependentStemDir, m_nIndependentStemDir, on ? 1 : 0);
}

void CScBaseNote::SetBeamBreakMark(bool on)
{
    if (IsBeamBreakMark() != on)
        ChangeMember<unsigned char>(this, kPropBeamBreakMark, m_nBeamBreakMark, on ? 1 : 0);
}

void CScBaseNote::SetBeamGroupMark(bool on)
{
    if (IsBeamGroupMark() != on)
        ChangeMember<unsigned char>(this, kPropBeamGroupMark, m_nBeamGroupMark, on ? 1 : 0);
}

// The comparison keeps a call that changes nothing from reaching SetFlag.
void CScBaseNote::SetGrace(bool on)
{
    if (IsGrace() != on)
        SetFlag(kFlagGrace, on, true);
}

// Steps three flags that depend on each other. Flag 18 is dropped first in every mode, even an
// unknown one. Mode 0 clears the other two, modes 1 and 2 toggle one and clear its partner, so 16
// and 17 do not end up both set by them.
void CScBaseNote::StepFlags16to18(unsigned char mode)
{
    SetFlag(kFlag18, false, false);
    switch (mode) {
    case 0:
        SetFlag(kFlag16, false, false);
        SetFlag(kFlag17, false, false);
        break;
    case 1:
        SetFlag(kFlag16, !GetFlag(kFlag16), false);
        SetFlag(kFlag17, false, false);
        break;
    case 2:
        SetFlag(kFlag16, false, false);
        SetFlag(kFlag17, !GetFlag(kFlag17), false);
        break;
    case 3:
        // Mode 3 leaves flags 16 and 17 alone and adds 18 only on top of one of them; with neither
        // set, all three end up off.
        if (GetFlag(kFlag16) || GetFlag(kFlag17))
            SetFlag(kFlag18, true, false);
        break;
    default:
        break;
    }
}

// ---- voice map
// ------------------------------------------------------------------------------------------------

void CScBaseNote::SetVoiceMap(const VoiceMap& map)
{
    ChangeMember<VoiceMap>(this, kPropVoiceMap, m_voiceMap, map);
}

// The whole map is copied, changed and handed over as one value, so the change goes through
// SetVoiceMap like any other property.
void CScBaseNote::SetVoiceMapState(int voice, int state)
{
    VoiceMap map = m_voiceMap;
    map.insert(voice, state);
    SetVoiceMap(map);
}

// States 0 and 1 mean shared, set automatically and by the user; 2 and 3 mean not shared, again
// automatically and by the user. A voice missing from the map is not a member.
bool CScBaseNote::IsVoiceMember(int voice) const
{
    auto found = m_voiceMap.constFind(voice);
    return found != m_voiceMap.constEnd() && (found.value() == 0 || found.value() == 1);
}

// True when no voice is chosen (0), when the chosen voice is the note's own, or when the note is
// shared with the chosen voice. A note without a parent or voice settings counts as having no
// voice chosen.
bool CScBaseNote::IsEditableInCurrentVoice()
{
    CScScore* score = GetSuperObject() ? GetScore() : nullptr;
    int current = score && score->GetHeadVoice() ? score->GetHeadVoice()->GetCurrentVoice() : 0;
    if (current == 0)
        current = m_nVoice;
    if (current != m_nVoice && IsVoiceMember(current))
        current = m_nVoice;
    return current == m_nVoice;
}

// ---- tuplets
// --------------------------------------------------------------------------------------------------

int CScBaseNote::GetTupletCount() const
{
    return m_pTupletList ? m_pTupletList->GetSubObjectCount() : 0;
}

// The list holds aliases, not tuplets, so the entry has to be resolved to its original. Callers
// must expect null, as the entry may not lead to a tuplet.
CScTuplet* CScBaseNote::GetTuplet(short index) const
{
    if (!m_pTupletList || index < 0)
        return nullptr;
    auto* alias = qobject_cast<CScObjectAlias*>(m_pTupletList->GetSubObjectAt(index));
    return alias ? qobject_cast<CScTuplet*>(alias->GetOriginalObject()) : nullptr;
}

void CScBaseNote::AddTuplet(CScObject* tuplet)
{
    if (!tuplet)
        return;
    // A tuplet is listed once at most, which lets RemoveTuplet stop at its first match.
    for (int i = 0; i < GetTupletCount(); ++i) {
        if (GetTuplet(static_cast<short>(i)) == tuplet)
            return;
    }
    // The list is made on the first tuplet and dropped by RemoveTuplet with the last, so most code
    // can treat a missing list as a count of 0.
    if (!m_pTupletList) {
        auto* list = qobject_cast<CScObjectList*>(CreateScObject(&CScObjectList::staticMetaObject, this));
        if (!list)
            return;
        SetTupletList(list);
    }
    auto* alias =
        qobject_cast<CScObjectAlias*>(CreateScObject(&CScObjectAlias::staticMetaObject, m_pTupletList));
    if (!alias)
        return;
    alias->SetOriginalObject(tuplet);
    m_pTupletList->AddSubObject(alias);
}

void CScBaseNote::RemoveTuplet(CScObject* tuplet)
{
    if (!m_pTupletList || !tuplet)
        return;
    for (CScObject* sub = m_pTupletList->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* alias = qobject_cast<CScObjectAlias*>(sub);
        if (alias && alias->GetOriginalObject() == tuplet) {
            m_pTupletList->RemoveSubObject(alias, true);
            // The loop must end here: the alias just removed can no longer be asked for its next
            // object.
            break;
        }
    }
    if (m_pTupletList->IsEmpty()) {
        // The pointer is saved first because the setter clears the member. The note lets go of the
        // list before deleting it, so it does not point at a list being deleted.
        CScObjectList* list = m_pTupletList.data();
        SetTupletList(nullptr);
        list->Delete(false);
    }
}

// A tuplet whose first and last note are this same note gives kRoleBoth, so that neither end is
// lost when the role is written to the stream.
unsigned char CScBaseNote::GetTupletRole(CScTuplet* tuplet) const
{
    if (!tuplet)
        return kRoleInside;
    const bool first = tuplet->GetFirstNote() == this;
    const bool last = tuplet->GetLastNote() == this;
    return first && last ? kRoleBoth : first ? kRoleFirst : last ? kRoleLast : kRoleInside;
}

// ---- walkers

namespace {

// Accepts chords and rests only, which is what makes the static cast to CScBaseNote here and in
// the callers valid. Only chords are tested for grace. Voice 0 turns the voice test off, and byMap
// also admits notes of another voice that are shared with this one.
bool Qualifies(CScObject* candidate, int voice, bool withGrace, bool byMap)
{
    const bool chord = candidate->IsKindOf(ScKind::kStem);
    if (!chord && !candidate->IsKindOf(ScKind::kRest))
        return false;
    auto* note = static_cast<CScBaseNote*>(candidate);
    if (chord && !withGrace && note->IsGrace())
        return false;
    return voice == 0 || note->GetVoice() == voice || (byMap && note->IsVoiceMember(voice));
}

} // namespace

// Walks the siblings in order and, when across is set, goes on into the following bars. With
// sameVoice a note still in voice 0 searches with 0 and so meets notes of every voice.
CScBaseNote* CScBaseNote::GetNextNote(bool across, bool sameVoice, bool withGrace)
{
    const int voice = sameVoice ? m_nVoice : 0;
    CScBar* bar = GetSuperBar();
    CScObject* candidate = GetNextObject();
    for (;;) {
        // A loop and not a single step, since the next bar may be empty and have no first object
        // either. Without across, bar becomes null here and the search ends at the bar line.
        while (!candidate) {
            bar = across && bar ? bar->GetNextBar() : nullptr;
            if (!bar)
                return nullptr;
            candidate = bar->GetFirstSubObject();
        }
        if (Qualifies(candidate, voice, withGrace, true))
            return static_cast<CScBaseNote*>(candidate);
        candidate = candidate->GetNextObject();
    }
}

// Mirrors GetNextNote, entering earlier bars at their last object. It passes false for byMap, so
// going back only a note's own voice counts and not the voices it is shared with.
CScBaseNote* CScBaseNote::GetPrevNote(bool across, bool sameVoice, bool withGrace)
{
    const int voice = sameVoice ? m_nVoice : 0;
    CScBar* bar = GetSuperBar();
    CScObject* candidate = GetPrevObject();
    for (;;) {
        while (!candidate) {
            bar = across && bar ? bar->GetPrevBar() : nullptr;
            if (!bar)
                return nullptr;
            candidate = bar->GetLastSubObject();
        }
        if (Qualifies(candidate, voice, withGrace, false))
            return static_cast<CScBaseNote*>(candidate);
        candidate = candidate->GetPrevObject();
    }
}

CScBaseNote* CScBaseNote::GetNextSameVoiceNote(bool across)
{
    CScBar* bar = GetSuperBar();
    if (!bar)
        return nullptr;
    // Grace notes pair with grace notes and main notes with main notes. For a main note the walker
    // already leaves out grace chords; for a grace note it returns both sorts, and the loop passes
    // over the main ones.
    const bool grace = IsGrace();
    CScBaseNote* note = GetNextNote(across, true, grace);
    while (note && note->IsGrace() != grace)
        note = note->GetNextNote(across, true, grace);
    if (!note)
        return nullptr;
    CScBar* found = note->GetSuperBar();
    // The walk may have crossed several bars. A note further away than the adjoining bar is
    // refused, so beaming does not reach over a bar without a fitting note.
    return found == bar || found == bar->GetNextBar() ? note : nullptr;
}

CScBaseNote* CScBaseNote::GetPrevSameVoiceNote(bool across)
{
    CScBar* bar = GetSuperBar();
    if (!bar)
        return nullptr;
    const bool grace = IsGrace();
    CScBaseNote* note = GetPrevNote(across, true, grace);
    while (note && note->IsGrace() != grace)
        note = note->GetPrevNote(across, true, grace);
    if (!note)
        return nullptr;
    CScBar* found = note->GetSuperBar();
    return found == bar || found == bar->GetPrevBar() ? note : nullptr;
}

// Looks at the nearest note of the voice only. If that one cannot be beamed the answer is null,
// and the search does not go past it.
CScBaseNote* CScBaseNote::GetNextBeamableNote()
{
    CScBaseNote* note = GetNextSameVoiceNote(true);
    return note && note->IsBeamable() ? note : nullptr;
}

CScBaseNote* CScBaseNote::GetPrevBeamableNote()
{
    CScBaseNote* note = GetPrevSameVoiceNote(true);
    return note && note->IsBeamable() ? note : nullptr;
}

// Gives the beams that neither neighbour shares to one side of the stem as stubs. Joined counts
// are read and stored back unchanged, so they must be set before this runs.
void CScBaseNote::UpdatePartialBeams(unsigned char mode)
{
    Q_UNUSED(mode); // the beam modes of note beaming choose other sides once they exist
    CScBeam* beam = GetBeam();
    // Types above 3 need beams, one for type 4, two for type 5 and so on. A type 6 note joined by
    // 1 on the left and 2 on the right has 3 of its own, which leaves 3 - 2 = 1 stub.
    const int own = GetNoteType() > 3 ? GetNoteType() - 3 : 0;
    const int left = GetLeftBeamJoined();
    const int right = GetRightBeamJoined();
    const int extra = std::max(0, own - std::max(left, right));
    bool onLeft = false;
    // The last note of a beam has a neighbour only on its left and the first only on its right, so
    // their stubs point inward.
    if (beam && beam->GetLastNoteInBeam() == this)
        onLeft = true;
    else if (beam && beam->GetFirstNoteInBeam() == this)
        onLeft = false;
    else {
        CScScore* score = GetSuperObject() ? GetScore() : nullptr;
        const int beat = score ? score->GetNoteTicks(3, 0) : 480;
        // An inner note on a beat turns its stubs right, into the group it starts; one off the
        // beat turns them left. With a beat of 480, time 960 gives right and 1320 gives left.
        onLeft = beat > 0 && GetTimePosition() % beat != 0;
    }
    SetLeftBeam(static_cast<unsigned char>(left), static_cast<unsigned char>(onLeft ? extra : 0));
    SetRightBeam(static_cast<unsigned char>(right), static_cast<unsigned char>(onLeft ? 0 : extra));
}

// ---- voices
// ---------------------------------------------------------------------------------------------------

bool CScBaseNote::IsSharedWithAnyVoice() const
{
    for (int state : m_voiceMap) {
        if (state == 0 || state == 1)
            return true;
    }
    return false;
}

// A user's choice replaces whatever the map holds. An automatic share is made only where the voice
// has no entry or an automatic refusal (2), so it cannot undo a user's 1 or 3.
void CScBaseNote::ShareWithVoice(int voice, bool byUser)
{
    VoiceMap map = m_voiceMap;
    if (byUser) {
        map.insert(voice, 1);
        // Sharing by hand also ends the note's independent stem direction; automatic sharing
        // leaves it alone.
        SetIndependentStemDir(false);
    } else {
        // -1 stands for a voice without an entry, as no state is negative.
        const int state = map.value(voice, -1);
        if (state != -1 && state != 2)
            return;
        map.insert(voice, 0);
    }
    SetVoiceMap(map);
}

void CScBaseNote::UnshareWithVoice(int voice, bool byUser)
{
    VoiceMap map = m_voiceMap;
    if (byUser) {
        map.insert(voice, 3);
    } else {
        // Only an automatic share (0) can be withdrawn automatically. A user's entry and a voice
        // that was not shared stay as they are, so no needless 2 is added.
        if (map.value(voice, -1) != 0)
            return;
        map.insert(voice, 2);
    }
    SetVoiceMap(map);
}

void CScBaseNote::ClearVoiceShares(bool byUser)
{
    for (auto it = m_voiceMap.begin(); it != m_voiceMap.end();) {
        // States 1 and 3 are the user's and the others automatic. Entries of the chosen origin go
        // whether they share or refuse, after which the voice counts as not shared.
        const bool user = it.value() == 1 || it.value() == 3;
        // erase returns the entry after the one removed; the iterator must not be advanced by
        // itself after an erase.
        it = user == byUser ? m_voiceMap.erase(it) : std::next(it);
    }
}

void CScBaseNote::ClearAutoVoiceShares()
{
    ClearVoiceShares(false);
}

void CScBaseNote::ClearVoiceMap()
{
    m_voiceMap.clear();
}

// Answers 1 for up, 2 for down and 0 when the voice forces neither. Grace chords go up before any
// voice setting is asked, and without automatic direction the fixed setting of the voice decides.
unsigned char CScBaseNote::GetVoiceStemDirection()
{
    CScScore* score = GetSuperObject() ? GetScore() : nullptr;
    CScScoreHeadVoice* voices = score ? score->GetHeadVoice() : nullptr;
    if (!voices)
        return 0;
    if (IsGrace())
        return 1;
    if (!voices->IsAutoStemDirection())
        return voices->GetStemDirection(m_nVoice);
    // Voice 0 is the voice a note takes before one is chosen, and counts as voice 1. Odd voices go up and
    // even ones down only where a voice of the other parity shares the bar; a voice alone follows its
    // pitches.
    const int own = std::max<int>(m_nVoice, 1) % 2;
    CScBar* bar = GetSuperBar();
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        // Rests count as company too, but deleted objects do not, so a voice whose last note was
        // deleted no longer forces a direction.
        if ((sub->IsKindOf(ScKind::kStem) || sub->IsKindOf(ScKind::kRest)) && !sub->IsDeleted() &&
            std::max<int>(sub->GetVoice(), 1) % 2 != own)
            return own ? 1 : 2;
    }
    return 0;
}

// For a chord that shares its bar with a voice of the other parity this returns the chord's own
// automatic stem type, not the voice's direction. Anything that is not a chord falls back to
// GetVoiceStemDirection.
unsigned char CScBaseNote::GetMultiVoiceStemDirection()
{
    auto* chord = qobject_cast<CScStem*>(this);
    if (!chord)
        return GetVoiceStemDirection();
    CScScore* score = GetSuperObject() ? GetScore() : nullptr;
    if (!score || !score->GetHeadVoice())
        return 0;
    if (IsGrace())
        return 1;
    CScBar* bar = GetSuperBar();
    if (!bar)
        return 0;
    // Voice 0 counts as voice 1 here too, as for the voice's own stem direction.
    const int own = std::max<int>(m_nVoice, 1) % 2;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (!sub->IsKindOf(ScKind::kStem) && !sub->IsKindOf(ScKind::kRest))
            continue;
        if (std::max<int>(sub->GetVoice(), 1) % 2 != own)
            return chord->GetAutoStemType();
    }
    return 0;
}

// Compares staff number, then bar number, then time and last x; a later key is used only when the
// earlier ones are equal. A missing bar or staff counts as -1 and sorts first. Notes equal in
// everything answer true in both directions.
bool CScBaseNote::IsBefore(CScBaseNote* other)
{
    if (!other)
        return false;
    CScBar* ownBar = GetSuperBar();
    CScBar* otherBar = other->GetSuperBar();
    CScStaff* ownStaff = ownBar ? ownBar->GetStaff() : nullptr;
    CScStaff* otherStaff = otherBar ? otherBar->GetStaff() : nullptr;
    const int ownStaffNo = ownStaff ? ownStaff->GetStaffNo() : -1;
    const int otherStaffNo = otherStaff ? otherStaff->GetStaffNo() : -1;
    if (ownStaffNo != otherStaffNo)
        return ownStaffNo < otherStaffNo;
    const int ownBarNo = ownBar ? ownBar->GetBarNo() : -1;
    const int otherBarNo = otherBar ? otherBar->GetBarNo() : -1;
    if (ownBarNo != otherBarNo)
        return ownBarNo < otherBarNo;
    if (GetTimePosition() != other->GetTimePosition())
        return GetTimePosition() < other->GetTimePosition();
    return other->GetPosX() >= GetPosX();
}

int CScBaseNote::GetDurationWithTuplets()
{
    CScScore* score = GetSuperObject() ? GetScore() : nullptr;
    if (!score)
        return 0;
    // Held in 64 bits because each tuplet multiplies before it divides. Dividing last keeps
    // precision: 480 ticks under a tuplet of 3 in the time of 2 give 480 * 2 / 3 = 320, and nested
    // tuplets scale the result in turn.
    qint64 ticks = score->GetNoteTicks(GetNoteType(), static_cast<char>(GetDotCount()));
    for (int i = 0; i < GetTupletCount(); ++i) {
        CScTuplet* tuplet = GetTuplet(static_cast<short>(i));
        // The test above 0 guards the division; a tuplet without a usable first number leaves the
        // duration as it is.
        if (tuplet && tuplet->GetKindA() > 0)
            ticks = ticks * tuplet->GetKindB() / tuplet->GetKindA();
    }
    return static_cast<int>(ticks);
}

// Only notes of the same bar are compared. Start times are taken from the x positions through the
// guide bar, so the answer follows where the notes are drawn.
bool CScBaseNote::OverlapsInTime(CScBaseNote* other)
{
    CScBar* bar = GetSuperBar();
    if (!other || !bar || other->GetSuperBar() != bar)
        return false;
    CScGuideBar* column = bar->GetSuperGuideBar();
    if (!column)
        return false;
    const int a = column->GetTimeFromPosX(GetPosX(), 0, nullptr);
    const int b = GetDurationWithTuplets();
    const int c = column->GetTimeFromPosX(other->GetPosX(), 0, nullptr);
    const int d = other->GetDurationWithTuplets();
    // The first 100 ticks do not count, so notes that start almost together are not reported for
    // their start. With a = 0 and b = 480, a time from 100 to 480 is inside, both ends included.
    auto inside = [a, b](int t) { return t >= a + 100 && t <= a + b; };
    return inside(c) || inside(c + d);
}

// Returns 4 for a rest and 1, 2 or 3 for a chord by its number of heads, with 3 standing for three
// or more. A chord without heads has no class and gives -1.
int CScBaseNote::GetNoteClass()
{
    if (IsKindOf(ScKind::kRest))
        return 4;
    auto* chord = qobject_cast<CScStem*>(this);
    if (!chord || chord->GetNoteHeadCount() == 0)
        return -1;
    return std::min(chord->GetNoteHeadCount(), 3);
}

// ---- context
// --------------------------------------------------------------------------------------------------

CScBar* CScBaseNote::GetSuperBar() const
{
    CScObject* super = GetSuperObject();
    return super && super->IsKindOf(ScKind::kBar) ? static_cast<CScBar*>(super) : nullptr;
}

CScPart* CScBaseNote::GetPart()
{
    return qobject_cast<CScPart*>(GetSuperObjectOfKind(ScKind::kPart));
}

// Falls back from the layout scope to the system staff, then to the score's head size, and to 1
// when nothing is known, so the result can be used as a divisor where no height is found.
int CScBaseNote::GetStaffSize()
{
    // Inside a layout scope the height of the note's system staff is kept under the note.
    int height = 0;
    if (ScLayoutScope::FindStaffHeight(this, &height))
        return height;
    if (CScBar* bar = GetSuperBar()) {
        CScSystemStaff* systemStaff = bar->GetSuperSystemStaff();
        if (!systemStaff)
            return 1;
        height = systemStaff->GetStaffHeightPt();
        // GetHalfLineSpace stores the same height under the same note, so either method can use
        // what the other has kept. The fallback of 1 is not kept, as it is no measured height.
        ScLayoutScope::KeepStaffHeight(this, height);
        return height;
    }
    CScScore* score = GetSuperObject() ? GetScore() : nullptr;
    if (score && score->GetHeadSize())
        return score->GetHeadSize()->GetStaffHeightPt();
    return 1;
}

bool CScBaseNote::IsOnNumberStaff()
{
    CScBar* bar = GetSuperBar();
    CScStaff* staff = bar ? bar->GetStaff() : nullptr;
    return staff && staff->GetStaffType() == CScStaff::kTypeNumber;
}

// Unlike GetStaffSize it goes on to the score's head size when the bar has no system staff, and it
// answers 0 when there is no height at all. SetLinePosY relies on that 0 to see that there is no
// unit to count in.
int CScBaseNote::GetHalfLineSpace()
{
    // Where a line space exists, a line space below 2 still counts in units of one.
    int height = 0;
    if (ScLayoutScope::FindStaffHeight(this, &height))
        return std::max(1, height / 2);
    if (CScBar* bar = GetSuperBar()) {
        if (CScSystemStaff* systemStaff = bar->GetSuperSystemStaff()) {
            height = systemStaff->GetStaffHeightPt();
            ScLayoutScope::KeepStaffHeight(this, height);
            return std::max(1, height / 2);
        }
    }
    CScScore* score = GetSuperObject() ? GetScore() : nullptr;
    if (score && score->GetHeadSize())
        return std::max(1, score->GetHeadSize()->GetStaffHeightPt() / 2);
    return 0;
}

// The y is derived from steps of half a line space plus a remainder, so a note keeps its staff
// line when the staff size changes. With a half space of 4, step 3 and offset 1 give 13.
short CScBaseNote::GetLinePosY()
{
    return static_cast<short>(GetHalfLineSpace() * m_nLinePosYStep + m_nLinePosYOffset);
}

void CScBaseNote::SetLinePosY(int y)
{
    const int half = GetHalfLineSpace();
    if (half == 0) {
        // Nothing to count half spaces in: keep the whole y, so that it comes back unchanged.
        SetLinePosYStep(0);
        SetLinePosYOffset(static_cast<short>(y));
        return;
    }
    // Division and remainder both round toward zero, so the two parts have the same sign and add
    // up again: y = -7 with a half space of 3 gives step -2 and offset -1.
    SetLinePosYStep(static_cast<short>(y / half));
    SetLinePosYOffset(static_cast<short>(y % half));
}

// A plain note has no stem to turn, so both arguments are ignored and the result is 0.
short CScBaseNote::SetStemDirection(unsigned char, bool)
{
    return 0;
}

void CScBaseNote::UpdateAttachedObjects()
{
    for (int i = 0; i < GetTupletCount(); ++i) {
        CScTuplet* tuplet = GetTuplet(static_cast<short>(i));
        // A tuplet is laid out again only from its two end notes; a change to a note between them
        // does not trigger it here.
        if (tuplet && (tuplet->GetFirstNote() == this || tuplet->GetLastNote() == this))
            tuplet->UpdateLayout();
    }
    if (CScMultiFermata* fermata = GetMultiFermata())
        fermata->UpdateFermataCurve(false);
}

// ---- copies
// ---------------------------------------------------------------------------------------------------

void CScBaseNote::CopyNoteFields(CScBaseNote* other)
{
    // Copying from itself or from nothing is refused before the base class copies anything.
    if (!other || other == this)
        return;
    // The fields are written straight to the members and not through the change-recording setters,
    // which suits a freshly created copy. The links are left out on purpose: they would point at
    // the source's beam and tuplets, and CopyLinks makes the right ones.
    CScObjectList::CopyBaseData(other);
    CScObjectList::CopyData(other);
    m_nLinePosYStep = other->m_nLinePosYStep;
    m_nLinePosYOffset = other->m_nLinePosYOffset;
    m_nVoice = other->m_nVoice;
    m_nLogicDuration = other->m_nLogicDuration;
    m_nDotPosX = other->m_nDotPosX;
    m_nLeftBeam = other->m_nLeftBeam;
    m_nRightBeam = other->m_nRightBeam;
    m_nBeamBreakOffsetX = other->m_nBeamBreakOffsetX;
    // Only bit 0 of these bytes has a meaning, so stray bits in the source are not passed on.
    m_nIndependentStemDir = other->m_nIndependentStemDir & 1;
    m_nBeamBreakMark = other->m_nBeamBreakMark & 1;
    for (unsigned int flag : {kFlag16, kFlag17, kFlag18})
        SetFlag(flag, false, false);
}

void CScBaseNote::CopyData(CScObject* other)
{
    CopyNoteFields(qobject_cast<CScBaseNote*>(other));
}

// Counterpart of CopyData for a note already in use: it goes through the recorded setters and sets
// no beam, tuplet or fermata link here.
void CScBaseNote::CopyFrom(CScObject* other)
{
    auto* source = qobject_cast<CScBaseNote*>(other);
    if (!source || source == this)
        return;
    CScObjectList::CopyFrom(other);
    SetLinePosYStep(source->m_nLinePosYStep);
    SetLinePosYOffset(source->m_nLinePosYOffset);
    SetVoice(source->m_nVoice);
    // The packed byte is taken apart by the getters and packed again by the setter, so the change
    // takes the usual path.
    SetNoteDuration(source->GetNoteType(), source->GetDotCount());
    SetDotPosX(source->m_nDotPosX);
    SetLeftBeam(source->GetLeftBeamJoined(), source->GetLeftBeamStubs());
    SetRightBeam(source->GetRightBeamJoined(), source->GetRightBeamStubs());
    SetBeamBreakOffsetX(source->m_nBeamBreakOffsetX);
    for (unsigned int flag : {kFlag16, kFlag17, kFlag18})
        SetFlag(flag, false, true);
}

CScObject* CScBaseNote::Clone(CScObject* super)
{
    return Clone(super, nullptr);
}

CScObject* CScBaseNote::Clone(CScObject* super, void* copyMap)
{
    // metaObject() gives the real class of this note, so a subclass that does not override Clone
    // is still copied as itself.
    auto* copy = qobject_cast<CScBaseNote*>(CreateScObject(metaObject(), super));
    if (!copy)
        return nullptr;
    copy->CopyData(this);
    // Without a map from the caller the links are copied for this note alone. Notes that are
    // cloned together must share one map, or each would get a beam of its own.
    CPtrConvertor ownMap;
    copy->CopyLinks(this, copyMap ? copyMap : &ownMap);
    return copy;
}

// Returns the one copy of a linked object that belongs to this map, and makes it on first demand
// in the part of the target bar. The first note of a beam creates the copy, the following ones
// find it. Null comes back without an object, a map or a part, and the caller then leaves the link
// out.
CScObject* CScBaseNote::GetLinkCopy(CScObject* linked, CScObject* bar, void* copyMap)
{
    auto* map = static_cast<CPtrConvertor*>(copyMap);
    if (!linked || !map)
        return nullptr;
    if (CScObject* known = map->GetNewObject(linked))
        return known;
    auto* part = bar ? qobject_cast<CScPart*>(bar->GetSuperObjectOfKind(ScKind::kPart)) : nullptr;
    CScObject* copy = part ? part->CreateMultiNodeObject(linked->GetObjectKind()) : nullptr;
    if (!copy)
        return nullptr;
    copy->CopyData(linked);
    // The pair must be entered before the next note asks, or that note would create a second copy.
    map->AddPair(linked, copy);
    return copy;
}

void CScBaseNote::CopyLinks(CScBaseNote* source, void* copyMap)
{
    if (!source)
        return;
    CScObject* bar = GetSuperObject();
    if (CScBeam* beam = source->GetBeam()) {
        if (auto* copy = qobject_cast<CScBeam*>(GetLinkCopy(beam, bar, copyMap))) {
            SetBeam(copy);
            // The ends of the copied beam are set only when the matching end notes come by, each
            // note taking the place its source had.
            if (beam->GetFirstNoteInBeam() == source)
                copy->SetFirstNote(this);
            if (beam->GetLastNoteInBeam() == source)
                copy->SetLastNote(this);
        }
    }
    for (int i = 0; i < source->GetTupletCount(); ++i) {
        CScTuplet* tuplet = source->GetTuplet(static_cast<short>(i));
        auto* copy = qobject_cast<CScTuplet*>(GetLinkCopy(tuplet, bar, copyMap));
        // A null tuplet gives a null copy, so passing this line also means that tuplet can be used
        // below.
        if (!copy)
            continue;
        AddTuplet(copy);
        // The first note to arrive opens the copy for the time being, and the real first note
        // replaces it if it is copied as well. A copy of only the later notes of a tuplet thus
        // still has a start.
        if (tuplet->GetFirstNote() == source || !copy->GetFirstNote())
            copy->SetFirstNote(this);
        // Notes are copied in order: the latest copied note ends the copy.
        copy->SetLastNote(this);
    }
    if (CScMultiFermata* fermata = source->GetMultiFermata()) {
        if (auto* copy = qobject_cast<CScMultiFermata*>(GetLinkCopy(fermata, bar, copyMap))) {
            SetMultiFermata(copy);
            if (fermata->GetStartNote() == source)
                copy->SetStartNote(this);
            if (fermata->GetEndNote() == source)
                copy->SetEndNote(this);
        }
    }
}

// Linked objects are written as an index into the part's nodes, so a note that has come under
// another part needs its beam, tuplets and fermata there too.
void CScBaseNote::MoveLinksToPart()
{
    CScPart* part = GetPart();
    if (!part)
        return;
    part->AdoptMultiNode(GetBeam());
    for (int i = 0; i < GetTupletCount(); ++i)
        part->AdoptMultiNode(GetTuplet(static_cast<short>(i)));
    part->AdoptMultiNode(GetMultiFermata());
}

// Sets a member by id without going through the recorded setters. The value must point at exactly
// the type the setter of that id passes on, for example a CScObject pointer for the beam; a
// mismatch would be read as the wrong bytes.
void CScBaseNote::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropLinePosYStep:
        m_nLinePosYStep = *static_cast<const short*>(value);
        return;
    case kPropLinePosYOffset:
        m_nLinePosYOffset = *static_cast<const short*>(value);
        return;
    case kPropDotPosX:
        m_nDotPosX = *static_cast<const short*>(value);
        return;
    case kPropBeamBreakOffsetX:
        m_nBeamBreakOffsetX = *static_cast<const short*>(value);
        return;
    case kPropVoice:
        m_nVoice = *static_cast<const unsigned char*>(value);
        return;
    case kPropLogicDuration:
        m_nLogicDuration = *static_cast<const unsigned char*>(value);
        return;
    case kPropLeftBeam:
        m_nLeftBeam = *static_cast<const unsigned char*>(value);
        return;
    case kPropRightBeam:
        m_nRightBeam = *static_cast<const unsigned char*>(value);
        return;
    case kPropBeam:
        m_pBeam = *static_cast<CScObject* const*>(value);
        return;
    case kPropTupletList:
        // The value arrives as a general object pointer, and anything but a list, null included,
        // leaves the note without tuplets.
        m_pTupletList = qobject_cast<CScObjectList*>(*static_cast<CScObject* const*>(value));
        return;
    case kPropMultiFermata:
        m_pMultiFermata = *static_cast<CScObject* const*>(value);
        return;
    case kPropVoiceMap:
        m_voiceMap = *static_cast<const VoiceMap*>(value);
        return;
    case kPropIndependentStemDir:
        StoreBit0(&m_nIndependentStemDir, value);
        return;
    case kPropBeamBreakMark:
        StoreBit0(&m_nBeamBreakMark, value);
        return;
    case kPropBeamGroupMark:
        StoreBit0(&m_nBeamGroupMark, value);
        return;
    default:
        CScObjectList::SetProperty(id, value);
    }
}

// ---- stream
// ---------------------------------------------------------------------------------------------------

bool CScBaseNote::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    // Each value is written only when it differs from its usual one, so a plain note takes little
    // room. The first failed write ends the method with false.
    if (m_nLinePosYStep != 0 && !Write<qint16>(device, kPropLinePosYStep, m_nLinePosYStep))
        return false;
    if (m_nLinePosYOffset != 0 && !Write<qint16>(device, kPropLinePosYOffset, m_nLinePosYOffset))
        return false;
    // Voice 1 is the one left out, not 0, so a note still in voice 0 is written and stays apart
    // from voice 1.
    if (m_nVoice != 1 && !Write<quint8>(device, kPropVoice, m_nVoice))
        return false;
    if (m_nLogicDuration != 0 && !Write<quint8>(device, kPropLogicDuration, m_nLogicDuration))
        return false;
    if (m_nDotPosX != 0 && !Write<qint16>(device, kPropDotPosX, m_nDotPosX))
        return false;
    if (m_nLeftBeam != 0 && !Write<quint8>(device, kPropLeftBeam, m_nLeftBeam))
        return false;
    if (m_nRightBeam != 0 && !Write<quint8>(device, kPropRightBeam, m_nRightBeam))
        return false;
    if (m_nBeamBreakOffsetX != 0 && !Write<qint16>(device, kPropBeamBreakOffsetX, m_nBeamBreakOffsetX))
        return false;
    CScPart* part = GetPart();
    // The place in the part's node list stands for the object in the stream; a note without a part
    // writes -1.
    auto indexOf = [part](CScObject* object) {
        return static_cast<qint16>(part ? part->GetMultiNodeIndex(object) : -1);
    };
    if (CScBeam* beam = GetBeam()) {
        const quint8 role = beam->GetFirstNoteInBeam() == this  ? kRoleFirst
                            : beam->GetLastNoteInBeam() == this ? kRoleLast
                                                                : kRoleInside;
        // The index has to come before the role: on reading, the role is applied to the beam that
        // the index has just linked.
        if (!Write<qint16>(device, kTagBeamIndex, indexOf(beam)) ||
            !Write<quint8>(device, kTagBeamRole, role))
            return false;
    }
    for (int i = 0; i < GetTupletCount(); ++i) {
        CScTuplet* tuplet = GetTuplet(static_cast<short>(i));
        // Index and role alternate for each tuplet, because the reader gives a role to the tuplet
        // added last. Writing all indexes first would put every role on the same one.
        if (!Write<qint16>(device, kTagTupletIndex, indexOf(tuplet)) ||
            !Write<quint8>(device, kTagTupletRole, GetTupletRole(tuplet)))
            return false;
    }
    if (CScMultiFermata* fermata = GetMultiFermata()) {
        // A note that both starts and ends the arc says so (3), so neither end is lost on reading.
        const bool start = fermata->GetStartNote() == this;
        const bool end = fermata->GetEndNote() == this;
        const quint8 role = start && end ? kRoleBoth : end ? kRoleLast : start ? kRoleFirst : kRoleInside;
        if (!Write<qint16>(device, kTagFermataIndex, indexOf(fermata)) ||
            !Write<quint8>(device, kTagFermataRole, role))
            return false;
    }
    if (!m_voiceMap.isEmpty()) {
        // The tag carries the number of entries, and then the voice and state pairs follow without
        // tags of their own. The reader depends on this layout.
        if (!Write<qint32>(device, kPropVoiceMap, m_voiceMap.size()))
            return false;
        for (auto it = m_voiceMap.constBegin(); it != m_voiceMap.constEnd(); ++it) {
            if (!ScStreamWriteValue<qint32>(device, it.key()) ||
                !ScStreamWriteValue<qint32>(device, it.value()))
                return false;
        }
    }
    if (IsIndependentStemDir() && !Write<quint8>(device, kPropIndependentStemDir, m_nIndependentStemDir))
        return false;
    if (IsBeamBreakMark() && !Write<quint8>(device, kPropBeamBreakMark, m_nBeamBreakMark))
        return false;
    if (IsBeamGroupMark() && !Write<quint8>(device, kPropBeamGroupMark, m_nBeamGroupMark))
        return false;
    return CScObjectList::WriteProperties(device, context);
}

// Reads the value behind one tag. The note must already be under its part, since an index can be
// turned into an object only there. Tags not known here go on to the base class, and false reports
// a failed read.
bool CScBaseNote::ReadProperty(QIODevice* device, char tag, void* context)
{
    auto multiNode = [this](qint16 index) -> CScObject* {
        CScPart* part = GetPart();
        return part ? part->GetMultiNodeAt(index) : nullptr;
    };
    // The cast keeps tags above 127 matching: where char is signed they would be negative and miss
    // their case.
    switch (static_cast<unsigned char>(tag)) {
    case kPropLinePosYStep:
        return ScStreamReadValue<qint16>(device, &m_nLinePosYStep);
    case kPropLinePosYOffset:
        return ScStreamReadValue<qint16>(device, &m_nLinePosYOffset);
    case kPropVoice:
        return ScStreamReadValue<quint8>(device, &m_nVoice);
    case kPropLogicDuration:
        return ScStreamReadValue<quint8>(device, &m_nLogicDuration);
    case kPropDotPosX:
        return ScStreamReadValue<qint16>(device, &m_nDotPosX);
    case kPropLeftBeam:
        return ScStreamReadValue<quint8>(device, &m_nLeftBeam);
    case kPropRightBeam:
        return ScStreamReadValue<quint8>(device, &m_nRightBeam);
    case kPropBeamBreakOffsetX:
        return ScStreamReadValue<qint16>(device, &m_nBeamBreakOffsetX);
    case kTagBeamIndex: {
        qint16 index = 0;
        if (!ScStreamReadValue<qint16>(device, &index))
            return false;
        // An index that leads to no beam clears the link and is no read error; the role that
        // follows is then read and ignored.
        SetBeam(qobject_cast<CScBeam*>(multiNode(index)));
        return true;
    }
    case kTagBeamRole: {
        quint8 role = 0;
        if (!ScStreamReadValue<quint8>(device, &role))
            return false;
        if (CScBeam* beam = GetBeam()) {
            if (role == kRoleFirst)
                beam->SetFirstNote(this);
            else if (role == kRoleLast)
                beam->SetLastNote(this);
        }
        return true;
    }
    case kTagTupletIndex: {
        qint16 index = 0;
        if (!ScStreamReadValue<qint16>(device, &index))
            return false;
        AddTuplet(qobject_cast<CScTuplet*>(multiNode(index)));
        return true;
    }
    case kTagTupletRole: {
        quint8 role = 0;
        if (!ScStreamReadValue<quint8>(device, &role))
            return false;
        // The last tuplet in the list is the one whose index was just read, which is why the role
        // must follow it directly.
        if (CScTuplet* tuplet = GetTuplet(static_cast<short>(GetTupletCount() - 1))) {
            if (role == kRoleFirst || role == kRoleBoth)
                tuplet->SetFirstNote(this);
            if (role == kRoleLast || role == kRoleBoth)
                tuplet->SetLastNote(this);
        }
        return true;
    }
    case kTagFermataIndex: {
        qint16 index = 0;
        if (!ScStreamReadValue<qint16>(device, &index))
            return false;
        SetMultiFermata(qobject_cast<CScMultiFermata*>(multiNode(index)));
        return true;
    }
    case kTagFermataRole: {
        quint8 role = 0;
        if (!ScStreamReadValue<quint8>(device, &role))
            return false;
        if (CScMultiFermata* fermata = GetMultiFermata()) {
            if (role == kRoleFirst || role == kRoleBoth)
                fermata->SetStartNote(this);
            if (role == kRoleLast || role == kRoleBoth)
                fermata->SetEndNote(this);
        }
        return true;
    }
    case kPropVoiceMap: {
        // Old entries go first, so the map ends up holding just what the stream lists.
        m_voiceMap.clear();
        qint32 count = 0;
        if (!ScStreamReadValue<qint32>(device, &count))
            return false;
        // Each entry takes eight bytes: a count the stream cannot hold is damage, not a reason to loop.
        if (count < 0 || count > ScStreamBytesLeft(device) / 8)
            return false;
        for (qint32 i = 0; i < count; ++i) {
            qint32 voice = 0;
            qint32 state = 0;
            if (!ScStreamReadValue<qint32>(device, &voice) || !ScStreamReadValue<qint32>(device, &state))
                return false;
            m_voiceMap.insert(voice, state);
        }
        return true;
    }
    case kPropIndependentStemDir:
        return ScStreamReadValue<quint8>(device, &m_nIndependentStemDir);
    case kPropBeamBreakMark:
        return ScStreamReadValue<quint8>(device, &m_nBeamBreakMark);
    case kPropBeamGroupMark:
        return ScStreamReadValue<quint8>(device, &m_nBeamGroupMark);
    default:
        return CScObjectList::ReadProperty(device, tag, context);
    }
}

// ---- deletion
// -------------------------------------------------------------------------------------------------

bool CScBaseNote::OnDelete(bool invalidate)
{
    // Runs from the end because releasing a note or deleting a tuplet can take the entry out of
    // the list; the entries still to be visited keep their index.
    for (int i = GetTupletCount() - 1; i >= 0; --i) {
        CScTuplet* tuplet = GetTuplet(static_cast<short>(i));
        // ReleaseNote answers whether the tuplet can go on without this note. If it cannot, the
        // whole tuplet is deleted.
        if (tuplet && !tuplet->ReleaseNote(this))
            tuplet->Delete(invalidate);
    }
    // The beam only loses this note, while a fermata is deleted as a whole, whichever of its notes
    // goes.
    if (CScBeam* beam = GetBeam())
        beam->RemoveNote(this);
    if (CScMultiFermata* fermata = GetMultiFermata())
        fermata->Delete(invalidate);
    // The links are let go first, while the note still has its parent and list; the base class
    // comes last.
    return CScObjectList::OnDelete(invalidate);
}

void CScBaseNote::DestroyObject()
{
    // The note owns its tuplet list: the destructor frees it with the note.
    SetNoUndoable(true);
    CScObjectList::DestroyObject();
}
