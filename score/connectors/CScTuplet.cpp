/*
 * Keeps a tuplet tied to a run of notes in one voice and holds the ratio and display values that
 * time and draw it. The link has two sides: the tuplet names its two end notes, and the notes of
 * the run hold the tuplet in their lists, so code that changes one side must change the other.
 * SetNotes joins the run, takes over the defaults and has the bar time the voice again;
 * ReleaseNote, DetachNotes and OnDelete undo the link. Edits go through setters that report old
 * and new values under a property id, and SetProperty writes a value back by that same id.
 */
#include "score/connectors/CScTuplet.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/notes/CScBaseNote.h"
#include "score/services/ScPreferenceStates.h"
#include "score/structure/CScBar.h"
#include "score/structure/TaggedValue.h"
#include "settings/prefs/CScTupletDefInfo.h"

#include <QIODevice>

namespace {

// The notes of a run: from first along its voice (this bar and the next) up to and including last. The walk
// also ends where the voice does.
template <typename Visit> void ForEachNote(CScBaseNote* first, CScBaseNote* last, Visit visit)
{
    // The next note is looked up after the visit, so a visitor must leave the note linked in its
    // voice. A null first visits nothing; a null last runs on to the end of the voice.
    for (CScBaseNote* note = first; note; note = note->GetNextSameVoiceNote(true)) {
        visit(note);
        if (note == last)
            break;
    }
}

} // namespace

CScTuplet::CScTuplet(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kTuplet);
}

// ---- data
// -----------------------------------------------------------------------------------------------------

CScBaseNote* CScTuplet::GetFirstNote() const
{
    // The end is held as a guarded pointer to a plain object, so this gives null once the note has
    // been destroyed as well as when none was set.
    return qobject_cast<CScBaseNote*>(m_firstNote.data());
}

CScBaseNote* CScTuplet::GetLastNote() const
{
    return qobject_cast<CScBaseNote*>(m_lastNote.data());
}

void CScTuplet::SetFirstNote(CScBaseNote* note)
{
    // The call comes before the assignment because it needs the old end. It gets only the raw
    // pointer from data(), so the guarded member is set separately.
    ChangeObject<CScObject*>(this, kPropFirstNote, m_firstNote.data(), note);
    m_firstNote = note;
}

void CScTuplet::SetLastNote(CScBaseNote* note)
{
    ChangeObject<CScObject*>(this, kPropLastNote, m_lastNote.data(), note);
    m_lastNote = note;
}

void CScTuplet::SetDispType(unsigned char type)
{
    ChangeMember<unsigned char>(this, kPropDispType, m_dispType, type);
}

void CScTuplet::SetBraceShape(int shape)
{
    // Replaces the high four bits and keeps the number style: shape 2 on 0x01 gives 2 * 16 + 1 =
    // 0x21.
    SetDispType(static_cast<unsigned char>(shape * 16 + (m_dispType & 0x0F)));
}

void CScTuplet::SetNumDispType(int type)
{
    // The counterpart of SetBraceShape: style 1 on 0x20 gives 0x21. The type must lie in 0 to 15,
    // since higher bits would land in the bracket shape.
    SetDispType(static_cast<unsigned char>(type | (m_dispType & 0xF0)));
}

void CScTuplet::SetKindA(unsigned char a)
{
    ChangeMember<unsigned char>(this, kPropKindA, m_kindA, a);
}

void CScTuplet::SetKindB(unsigned char b)
{
    ChangeMember<unsigned char>(this, kPropKindB, m_kindB, b);
}

void CScTuplet::SetKind(short a, short b)
{
    SetKindA(static_cast<unsigned char>(a));
    SetKindB(static_cast<unsigned char>(b));
}

void CScTuplet::SetStartOffset(int x, int y)
{
    ChangeMember<short>(this, kPropStartOffsetX, m_startOffsetX, static_cast<short>(x));
    ChangeMember<short>(this, kPropStartOffsetY, m_startOffsetY, static_cast<short>(y));
}

void CScTuplet::SetEndOffset(int x, int y)
{
    ChangeMember<short>(this, kPropEndOffsetX, m_endOffsetX, static_cast<short>(x));
    ChangeMember<short>(this, kPropEndOffsetY, m_endOffsetY, static_cast<short>(y));
}

void CScTuplet::SetHeight(short height)
{
    ChangeMember<short>(this, kPropHeight, m_height, height);
}

void CScTuplet::SetTextPosX(short x)
{
    ChangeMember<short>(this, kPropTextPosX, m_textPosX, x);
}

void CScTuplet::SetTextPosY(short y)
{
    ChangeMember<short>(this, kPropTextPosY, m_textPosY, y);
}

void CScTuplet::SetUserText(const CMString& text)
{
    ChangeMember<CMString>(this, kPropUserText, m_userText, text);
}

void CScTuplet::SetViewTwoNumber(bool on)
{
    SetFlag(kFlagViewTwoNumber, on, true);
}

void CScTuplet::SetLinkLine(bool on)
{
    SetFlag(kFlagLinkLine, on, true);
}

void CScTuplet::SetJoinToNoteHead(bool on)
{
    SetFlag(kFlagJoinToNoteHead, on, true);
}

void CScTuplet::SetBraceDispType(unsigned char type)
{
    // Type 3 becomes shape 3 - 2 = 1 with the link line off, which GetBraceDispType turns back
    // into 3. Both setters keep the number style in the low bits.
    switch (type) {
    case 0:
    case 1:
        SetBraceShape(type);
        SetLinkLine(true);
        break;
    case 2:
    case 3:
        SetBraceShape(type - 2);
        SetLinkLine(false);
        break;
    case 4:
        SetBraceShape(2);
        break;
    default:
        break;
    }
}

int CScTuplet::GetBraceDispType() const
{
    // Without a bracket the link line has no say, so shape 2 reads as 4 whatever the flag holds.
    switch (GetBraceShape()) {
    case 0:
        return IsLinkLine() ? 0 : 2;
    case 1:
        return IsLinkLine() ? 1 : 3;
    default:
        return 4;
    }
}

// ---- notes
// ----------------------------------------------------------------------------------------------------

bool CScTuplet::SetNotes(CScBaseNote* first, CScBaseNote* last)
{
    // The ends must be set before ApplyDefInfo, which does nothing without a first note. This does
    // not take the tuplet out of the notes of an earlier run; DetachNotes does that.
    AddToNotes(first, last);
    SetFirstNote(first);
    SetLastNote(last);
    ApplyDefInfo();
    UpdateLayout();
    if (!first)
        return true;
    // Comes after the ratio is in place, because the bar times the voice from it.
    if (CScBar* bar = first->GetSuperBar())
        bar->UpdateLayout(first->GetVoice(), false);
    // The run becomes one beam group; notes that cannot be beamed ignore the modes.
    if (first == last) {
        // The modes used here are 1 for a note alone, 2 for the start of a group, 3 for its inner
        // notes and 4 for its end, so a run of four gets 2, 3, 3, 4.
        first->SetBeamMode(1, false, false);
        return true;
    }
    first->SetBeamMode(2, false, false);
    for (CScBaseNote* note = first->GetNextSameVoiceNote(true); note; note = note->GetNextSameVoiceNote(true)) {
        if (note == last) {
            note->SetBeamMode(4, false, false);
            break;
        }
        note->SetBeamMode(3, false, false);
    }
    return true;
}

void CScTuplet::AddToNotes(CScBaseNote* first, CScBaseNote* last)
{
    ForEachNote(first, last, [this](CScBaseNote* note) { note->AddTuplet(this); });
}

void CScTuplet::DetachNotes()
{
    // The walk reads both ends, so it has to finish before they are cleared. Without a first note
    // it reaches nothing, which is the case ReleaseNotes handles.
    ForEachNote(GetFirstNote(), GetLastNote(), [this](CScBaseNote* note) { note->RemoveTuplet(this); });
    SetFirstNote(nullptr);
    SetLastNote(nullptr);
}

void CScTuplet::ReleaseNotes()
{
    // With the first note gone there is no known start to stop at, so the walk back covers the
    // voice to its beginning and also asks notes that may never have held the tuplet.
    if (!GetFirstNote()) {
        for (CScBaseNote* note = GetLastNote(); note; note = note->GetPrevSameVoiceNote(true))
            note->RemoveTuplet(this);
        SetLastNote(nullptr);
        return;
    }
    DetachNotes();
}

bool CScTuplet::ReleaseNote(CScBaseNote* note)
{
    if (!note)
        return false;
    // A note inside the run changes neither end and gives true. In a run of three, releasing the
    // first makes the second the new first; once one note is left it holds both roles and the
    // answer is false. Neighbours are looked up from the note itself, so call this while it is
    // still linked in its voice.
    const bool first = GetFirstNote() == note;
    const bool last = GetLastNote() == note;
    if (first && last)
        return false;
    // The roles pass along the walk that spans the run, so a grace note between two of its notes (not in the
    // run) never becomes an end, and a run that crosses a bar line keeps its notes beyond it.
    if (first) {
        CScBaseNote* next = note->GetNextSameVoiceNote(true);
        if (!next)
            return false;
        SetFirstNote(next);
    } else if (last) {
        CScBaseNote* prev = note->GetPrevSameVoiceNote(true);
        if (!prev)
            return false;
        SetLastNote(prev);
    }
    return true;
}

bool CScTuplet::RemoveNote(CScBaseNote* note)
{
    if (!note)
        return true;
    // On failure the note keeps the tuplet in its list, and OnDelete takes it out when the caller
    // deletes the tuplet.
    if (!ReleaseNote(note))
        return false;
    note->RemoveTuplet(this);
    UpdateLayout();
    return true;
}

bool CScTuplet::CanAddNote(CScObject* object)
{
    CScBaseNote* first = GetFirstNote();
    auto* candidate = qobject_cast<CScBaseNote*>(object);
    if (!first || !candidate || !(object->IsKindOf(ScKind::kStem) || object->IsKindOf(ScKind::kRest)))
        return false;
    // In full ints: sixteen-bit sums wrap for long notes at fine tick rates (a breve is 7680 ticks at 960 a
    // quarter, and A of up to 255 of them overflows).
    const int room = int(m_kindA) * first->GetDuration(false);
    // With A = 3 and a first note of 480 ticks the room is 1440. Two notes of 480 use 960, so
    // another 480 just fits, while 481 would not. Written lengths are compared, so the ratio plays
    // no part.
    int used = 0;
    ForEachNote(first, GetLastNote(), [&used](CScBaseNote* note) { used += note->GetDuration(false); });
    return room >= used + candidate->GetDuration(false);
}

int CScTuplet::GetTotalDuration()
{
    if (!GetFirstNote() || !GetLastNote())
        return 0;
    // Sums played lengths, which already contain the current ratio; CanTakeRatio has to divide
    // that ratio out again.
    int total = 0;
    ForEachNote(GetFirstNote(), GetLastNote(), [&total](CScBaseNote* note) { total += note->GetDuration(true); });
    return total;
}

bool CScTuplet::CanApplyNoneStandardRatio()
{
    CScTupletDefInfo* defaults = ScPreferenceStates::Get()->GetTupletDefInfo();
    if (!defaults)
        return false;
    return CanTakeRatio(defaults->GetNoneStandardTupletValue1(), defaults->GetNoneStandardTupletValue2());
}

bool CScTuplet::CanTakeRatio(int count, int inTimeOf)
{
    CScBaseNote* first = GetFirstNote();
    if (!first)
        return false;
    // Narrowing comes before the test, so the values checked are the ones used below, and p cannot
    // be zero as a divisor.
    const short p = static_cast<short>(count);
    const short q = static_cast<short>(inTimeOf);
    if (p <= 0 || q <= 0)
        return false;
    // A zero in the current ratio leaves nothing to compare with or scale from, and both numbers
    // are divisors below.
    if (m_kindA == 0 || m_kindB == 0)
        return true;
    // Played length grows with B / A, so a ratio no larger than the present one cannot lengthen
    // the run and the bar need not be measured.
    if (float(q) / float(p) <= float(m_kindB) / float(m_kindA))
        return true;
    CScBar* bar = first->GetSuperBar();
    if (!bar)
        return false;
    const int f = bar->GetGuideBarMaxDuration();
    const int g = bar->GetVoiceDuration(first->GetVoice(), true);
    const qint64 h = GetTotalDuration();
    // Swaps the run's present share of the voice for its share under the new ratio. With g = 3840,
    // h = 960 and 3:2 changing to 5:4, the run becomes 960 * 4 * 3 / (5 * 2) = 1152 and the voice
    // 4032. The 64-bit h keeps the product from overflowing an int.
    const qint64 length = g - h + h * q * m_kindA / (qint64(p) * m_kindB);
    // For a bar of 3840 ticks, a length of 3853 passes (3839 < 3840) and 3854 does not.
    return length - 14 < f;
}

void CScTuplet::ApplyDefInfo()
{
    CScTupletDefInfo* d = ScPreferenceStates::Get()->GetTupletDefInfo();
    if (!d || !GetFirstNote())
        return;
    // Kind 0 takes over everything; the other codes touch one setting, and an unknown code changes
    // nothing. The ratio changes only under kind 0. No layout is done here, so the caller follows
    // up, as SetNotes does.
    const int kind = d->GetActionProcessKind();
    if (kind == 0) {
        SetKindA(static_cast<unsigned char>(d->GetNoneStandardTupletValue1()));
        SetKindB(static_cast<unsigned char>(d->GetNoneStandardTupletValue2()));
        SetViewTwoNumber(d->IsSecondNumVisible());
        SetNumDispType(d->GetNumDispType());
        SetUserText(d->GetTupletViewString());
        SetJoinToNoteHead(d->IsToNoteHead_Visible());
        SetVisible(d->IsTupletVisible());
        SetBraceDispType(static_cast<unsigned char>(d->GetBraceDispType()));
    } else if (kind == MakeActionCode("TuBD")) {
        SetBraceDispType(static_cast<unsigned char>(d->GetBraceDispType()));
    } else if (kind == MakeActionCode("TuND")) {
        SetNumDispType(d->GetNumDispType());
    } else if (kind == MakeActionCode("TuNH")) {
        SetJoinToNoteHead(d->IsToNoteHead_Visible());
    } else if (kind == MakeActionCode("TuSN")) {
        SetViewTwoNumber(d->IsSecondNumVisible());
    } else if (kind == MakeActionCode("TuSr") || kind == MakeActionCode("TuUV")) {
        SetUserText(d->GetTupletViewString());
    } else if (kind == MakeActionCode("TuVs")) {
        SetVisible(d->IsTupletVisible());
    }
}

// ---- copying, undo and stream
// ------------------------------------------------------------------------------------

void CScTuplet::CopyTuplet(CScObject* other)
{
    // The self check matters: copying a tuplet onto itself would clear its own ends below.
    auto* source = qobject_cast<CScTuplet*>(other);
    if (!source || source == this)
        return;
    CScObject::CopyData(other);
    // The source's notes hold the source in their lists, not this copy, so the copy starts without
    // ends and HasValidLinks is false until it gets its own. Members are assigned directly,
    // without the recorded setters.
    m_firstNote = nullptr;
    m_lastNote = nullptr;
    m_dispType = source->m_dispType;
    m_kindA = source->m_kindA;
    m_kindB = source->m_kindB;
    m_startOffsetX = source->m_startOffsetX;
    m_startOffsetY = source->m_startOffsetY;
    m_endOffsetX = source->m_endOffsetX;
    m_endOffsetY = source->m_endOffsetY;
    m_height = source->m_height;
    m_textPosX = source->m_textPosX;
    m_textPosY = source->m_textPosY;
    m_userText = source->m_userText;
}

void CScTuplet::CopyData(CScObject* other)
{
    CopyTuplet(other);
}

void CScTuplet::CopyFrom(CScObject* other)
{
    auto* source = qobject_cast<CScTuplet*>(other);
    if (!source || source == this)
        return;
    // Every value through its recorded setter, so that taking over another tuplet's look (the dialog's
    // model, a paste of properties) is one undo step like any other edit.
    CScObject::CopyFrom(other);
    // The display byte is set whole, shape and number style together. The first and last note are
    // left alone, so this tuplet keeps its own run.
    SetDispType(source->m_dispType);
    SetKindA(source->m_kindA);
    SetKindB(source->m_kindB);
    SetStartOffset(source->m_startOffsetX, source->m_startOffsetY);
    SetEndOffset(source->m_endOffsetX, source->m_endOffsetY);
    SetHeight(source->m_height);
    SetTextPosX(source->m_textPosX);
    SetTextPosY(source->m_textPosY);
    SetUserText(source->m_userText);
}

void CScTuplet::SetProperty(int id, const void* value)
{
    // The value must point to exactly the type the setter recorded: an object pointer for the
    // ends, a byte for the display and ratio, a short for offsets, and a string for the text.
    // Members are written directly, because the setters would record another change.
    switch (id) {
    case kPropFirstNote:
        m_firstNote = *static_cast<CScObject* const*>(value);
        return;
    case kPropLastNote:
        m_lastNote = *static_cast<CScObject* const*>(value);
        return;
    case kPropDispType:
        m_dispType = *static_cast<const unsigned char*>(value);
        return;
    case kPropKindA:
        m_kindA = *static_cast<const unsigned char*>(value);
        return;
    case kPropKindB:
        m_kindB = *static_cast<const unsigned char*>(value);
        return;
    case kPropStartOffsetX:
        m_startOffsetX = *static_cast<const short*>(value);
        return;
    case kPropStartOffsetY:
        m_startOffsetY = *static_cast<const short*>(value);
        return;
    case kPropEndOffsetX:
        m_endOffsetX = *static_cast<const short*>(value);
        return;
    case kPropEndOffsetY:
        m_endOffsetY = *static_cast<const short*>(value);
        return;
    case kPropHeight:
        m_height = *static_cast<const short*>(value);
        return;
    case kPropTextPosX:
        m_textPosX = *static_cast<const short*>(value);
        return;
    case kPropTextPosY:
        m_textPosY = *static_cast<const short*>(value);
        return;
    case kPropUserText:
        m_userText = *static_cast<const CMString*>(value);
        return;
    default:
        CScObject::SetProperty(id, value);
    }
}

bool CScTuplet::ReadProperty(QIODevice* device, char tag, void* context)
{
    // The end notes have no case here and go to the base class like any other unhandled tag;
    // WriteProperties does not write them either.
    switch (static_cast<unsigned char>(tag)) {
    case kPropDispType:
        return ScStreamReadValue<quint8>(device, &m_dispType);
    case kPropKindA:
        return ScStreamReadValue<quint8>(device, &m_kindA);
    case kPropKindB:
        return ScStreamReadValue<quint8>(device, &m_kindB);
    case kPropStartOffsetX:
        return ScStreamReadValue<qint16>(device, &m_startOffsetX);
    case kPropStartOffsetY:
        return ScStreamReadValue<qint16>(device, &m_startOffsetY);
    case kPropEndOffsetX:
        return ScStreamReadValue<qint16>(device, &m_endOffsetX);
    case kPropEndOffsetY:
        return ScStreamReadValue<qint16>(device, &m_endOffsetY);
    case kPropHeight:
        return ScStreamReadValue<qint16>(device, &m_height);
    case kPropTextPosX:
        return ScStreamReadValue<qint16>(device, &m_textPosX);
    case kPropTextPosY:
        return ScStreamReadValue<qint16>(device, &m_textPosY);
    case kPropUserText:
        return m_userText.Read(device, ScTagged::StringKind(context));
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

bool CScTuplet::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    // Values at their defaults are left out, so 3:2 writes no ratio, 5:2 writes only A and 5:4
    // writes both. These constants must match the member initialisers in the header, or an omitted
    // value would read back differently. The chain stops at the first failed write.
    const bool ok = (m_dispType == 0 || Write<quint8>(device, kPropDispType, m_dispType)) &&
                    (m_kindA == 3 || Write<quint8>(device, kPropKindA, m_kindA)) &&
                    (m_kindB == 2 || Write<quint8>(device, kPropKindB, m_kindB)) &&
                    (m_startOffsetX == 0 || Write<qint16>(device, kPropStartOffsetX, m_startOffsetX)) &&
                    (m_startOffsetY == 0 || Write<qint16>(device, kPropStartOffsetY, m_startOffsetY)) &&
                    (m_endOffsetX == 0 || Write<qint16>(device, kPropEndOffsetX, m_endOffsetX)) &&
                    (m_endOffsetY == 0 || Write<qint16>(device, kPropEndOffsetY, m_endOffsetY)) &&
                    (m_height == 0 || Write<qint16>(device, kPropHeight, m_height)) &&
                    (m_textPosX == 0 || Write<qint16>(device, kPropTextPosX, m_textPosX)) &&
                    (m_textPosY == 0 || Write<qint16>(device, kPropTextPosY, m_textPosY)) &&
                    (m_userText.isEmpty() || ScTagged::WriteString(device, kPropUserText, m_userText));
    return ok && CScObject::WriteProperties(device, context);
}

bool CScTuplet::HasValidLinks()
{
    // The ends are guarded pointers, so this turns false as soon as either note is destroyed.
    return m_firstNote && m_lastNote;
}

bool CScTuplet::OnDelete(bool invalidate)
{
    // The notes of the run leave the tuplet with it.
    CScBaseNote* first = GetFirstNote();
    // Both ends are kept in locals for the steps below. Unlike DetachNotes, this leaves the
    // tuplet's own end pointers as they are and only changes the notes' lists.
    CScBaseNote* last = GetLastNote();
    if (first) {
        ForEachNote(first, last, [this](CScBaseNote* note) { note->RemoveTuplet(this); });
        // The walk ends with the voice; a last note it did not reach lets go too.
        if (last)
            last->RemoveTuplet(this);
    } else {
        for (CScBaseNote* note = last; note; note = note->GetPrevSameVoiceNote(true))
            note->RemoveTuplet(this);
    }
    // The voice is timed again without the ratio.
    if (first && !first->IsGrace()) {
        // Must follow the removal above, since until then the notes still hold the tuplet in their
        // lists.
        if (CScBar* bar = first->GetSuperBar())
            bar->UpdateLayout(first->GetVoice(), false);
    }
    return CScObject::OnDelete(invalidate);
}

int CScTuplet::GetSizePercent()
{
    CScBaseNote* first = GetFirstNote();
    // The tuplet has no size of its own: it follows its first note, and is 100 percent without
    // one.
    return first ? first->GetSizePercent() : 100;
}
