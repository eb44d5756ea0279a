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
    return qobject_cast<CScBaseNote*>(m_pFirstNote.data());
}

CScBaseNote* CScTuplet::GetLastNote() const
{
    return qobject_cast<CScBaseNote*>(m_pLastNote.data());
}

void CScTuplet::SetFirstNote(CScBaseNote* note)
{
    ChangeObject<CScObject*>(this, kPropFirstNote, m_pFirstNote.data(), note);
    m_pFirstNote = note;
}

void CScTuplet::SetLastNote(CScBaseNote* note)
{
    ChangeObject<CScObject*>(this, kPropLastNote, m_pLastNote.data(), note);
    m_pLastNote = note;
}

void CScTuplet::SetDispType(unsigned char type)
{
    ChangeMember<unsigned char>(this, kPropDispType, m_nDispType, type);
}

void CScTuplet::SetBraceShape(int shape)
{
    SetDispType(static_cast<unsigned char>(shape * 16 + (m_nDispType & 0x0F)));
}

void CScTuplet::SetNumDispType(int type)
{
    SetDispType(static_cast<unsigned char>(type | (m_nDispType & 0xF0)));
}

void CScTuplet::SetKindA(unsigned char a)
{
    ChangeMember<unsigned char>(this, kPropKindA, m_nKindA, a);
}

void CScTuplet::SetKindB(unsigned char b)
{
    ChangeMember<unsigned char>(this, kPropKindB, m_nKindB, b);
}

void CScTuplet::SetKind(short a, short b)
{
    SetKindA(static_cast<unsigned char>(a));
    SetKindB(static_cast<unsigned char>(b));
}

void CScTuplet::SetStartOffset(int x, int y)
{
    ChangeMember<short>(this, kPropStartOffsetX, m_nStartOffsetX, static_cast<short>(x));
    ChangeMember<short>(this, kPropStartOffsetY, m_nStartOffsetY, static_cast<short>(y));
}

void CScTuplet::SetEndOffset(int x, int y)
{
    ChangeMember<short>(this, kPropEndOffsetX, m_nEndOffsetX, static_cast<short>(x));
    ChangeMember<short>(this, kPropEndOffsetY, m_nEndOffsetY, static_cast<short>(y));
}

void CScTuplet::SetHeight(short height)
{
    ChangeMember<short>(this, kPropHeight, m_nHeight, height);
}

void CScTuplet::SetTextPosX(short x)
{
    ChangeMember<short>(this, kPropTextPosX, m_nTextPosX, x);
}

void CScTuplet::SetTextPosY(short y)
{
    ChangeMember<short>(this, kPropTextPosY, m_nTextPosY, y);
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
    AddToNotes(first, last);
    SetFirstNote(first);
    SetLastNote(last);
    ApplyDefInfo();
    UpdateLayout();
    if (!first)
        return true;
    if (CScBar* bar = first->GetSuperBar())
        bar->UpdateLayout(first->GetVoice(), false);
    // The run becomes one beam group; notes that cannot be beamed ignore the modes.
    if (first == last) {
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
    ForEachNote(GetFirstNote(), GetLastNote(), [this](CScBaseNote* note) { note->RemoveTuplet(this); });
    SetFirstNote(nullptr);
    SetLastNote(nullptr);
}

void CScTuplet::ReleaseNotes()
{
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
    const int room = int(m_nKindA) * first->GetDuration(false);
    int used = 0;
    ForEachNote(first, GetLastNote(), [&used](CScBaseNote* note) { used += note->GetDuration(false); });
    return room >= used + candidate->GetDuration(false);
}

int CScTuplet::GetTotalDuration()
{
    if (!GetFirstNote() || !GetLastNote())
        return 0;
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
    const short p = static_cast<short>(count);
    const short q = static_cast<short>(inTimeOf);
    if (p <= 0 || q <= 0)
        return false;
    if (m_nKindA == 0 || m_nKindB == 0)
        return true;
    if (float(q) / float(p) <= float(m_nKindB) / float(m_nKindA))
        return true;
    CScBar* bar = first->GetSuperBar();
    if (!bar)
        return false;
    const int f = bar->GetGuideBarMaxDuration();
    const int g = bar->GetVoiceDuration(first->GetVoice(), true);
    const qint64 h = GetTotalDuration();
    const qint64 length = g - h + h * q * m_nKindA / (qint64(p) * m_nKindB);
    return length - 14 < f;
}

void CScTuplet::ApplyDefInfo()
{
    CScTupletDefInfo* d = ScPreferenceStates::Get()->GetTupletDefInfo();
    if (!d || !GetFirstNote())
        return;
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
    auto* source = qobject_cast<CScTuplet*>(other);
    if (!source || source == this)
        return;
    CScObject::CopyData(other);
    m_pFirstNote = nullptr;
    m_pLastNote = nullptr;
    m_nDispType = source->m_nDispType;
    m_nKindA = source->m_nKindA;
    m_nKindB = source->m_nKindB;
    m_nStartOffsetX = source->m_nStartOffsetX;
    m_nStartOffsetY = source->m_nStartOffsetY;
    m_nEndOffsetX = source->m_nEndOffsetX;
    m_nEndOffsetY = source->m_nEndOffsetY;
    m_nHeight = source->m_nHeight;
    m_nTextPosX = source->m_nTextPosX;
    m_nTextPosY = source->m_nTextPosY;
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
    SetDispType(source->m_nDispType);
    SetKindA(source->m_nKindA);
    SetKindB(source->m_nKindB);
    SetStartOffset(source->m_nStartOffsetX, source->m_nStartOffsetY);
    SetEndOffset(source->m_nEndOffsetX, source->m_nEndOffsetY);
    SetHeight(source->m_nHeight);
    SetTextPosX(source->m_nTextPosX);
    SetTextPosY(source->m_nTextPosY);
    SetUserText(source->m_userText);
}

void CScTuplet::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropFirstNote:
        m_pFirstNote = *static_cast<CScObject* const*>(value);
        return;
    case kPropLastNote:
        m_pLastNote = *static_cast<CScObject* const*>(value);
        return;
    case kPropDispType:
        m_nDispType = *static_cast<const unsigned char*>(value);
        return;
    case kPropKindA:
        m_nKindA = *static_cast<const unsigned char*>(value);
        return;
    case kPropKindB:
        m_nKindB = *static_cast<const unsigned char*>(value);
        return;
    case kPropStartOffsetX:
        m_nStartOffsetX = *static_cast<const short*>(value);
        return;
    case kPropStartOffsetY:
        m_nStartOffsetY = *static_cast<const short*>(value);
        return;
    case kPropEndOffsetX:
        m_nEndOffsetX = *static_cast<const short*>(value);
        return;
    case kPropEndOffsetY:
        m_nEndOffsetY = *static_cast<const short*>(value);
        return;
    case kPropHeight:
        m_nHeight = *static_cast<const short*>(value);
        return;
    case kPropTextPosX:
        m_nTextPosX = *static_cast<const short*>(value);
        return;
    case kPropTextPosY:
        m_nTextPosY = *static_cast<const short*>(value);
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
    switch (static_cast<unsigned char>(tag)) {
    case kPropDispType:
        return ScStreamReadValue<quint8>(device, &m_nDispType);
    case kPropKindA:
        return ScStreamReadValue<quint8>(device, &m_nKindA);
    case kPropKindB:
        return ScStreamReadValue<quint8>(device, &m_nKindB);
    case kPropStartOffsetX:
        return ScStreamReadValue<qint16>(device, &m_nStartOffsetX);
    case kPropStartOffsetY:
        return ScStreamReadValue<qint16>(device, &m_nStartOffsetY);
    case kPropEndOffsetX:
        return ScStreamReadValue<qint16>(device, &m_nEndOffsetX);
    case kPropEndOffsetY:
        return ScStreamReadValue<qint16>(device, &m_nEndOffsetY);
    case kPropHeight:
        return ScStreamReadValue<qint16>(device, &m_nHeight);
    case kPropTextPosX:
        return ScStreamReadValue<qint16>(device, &m_nTextPosX);
    case kPropTextPosY:
        return ScStreamReadValue<qint16>(device, &m_nTextPosY);
    case kPropUserText:
        return m_userText.Read(device, ScTagged::StringKind(context));
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

bool CScTuplet::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    const bool ok = (m_nDispType == 0 || Write<quint8>(device, kPropDispType, m_nDispType)) &&
                    (m_nKindA == 3 || Write<quint8>(device, kPropKindA, m_nKindA)) &&
                    (m_nKindB == 2 || Write<quint8>(device, kPropKindB, m_nKindB)) &&
                    (m_nStartOffsetX == 0 || Write<qint16>(device, kPropStartOffsetX, m_nStartOffsetX)) &&
                    (m_nStartOffsetY == 0 || Write<qint16>(device, kPropStartOffsetY, m_nStartOffsetY)) &&
                    (m_nEndOffsetX == 0 || Write<qint16>(device, kPropEndOffsetX, m_nEndOffsetX)) &&
                    (m_nEndOffsetY == 0 || Write<qint16>(device, kPropEndOffsetY, m_nEndOffsetY)) &&
                    (m_nHeight == 0 || Write<qint16>(device, kPropHeight, m_nHeight)) &&
                    (m_nTextPosX == 0 || Write<qint16>(device, kPropTextPosX, m_nTextPosX)) &&
                    (m_nTextPosY == 0 || Write<qint16>(device, kPropTextPosY, m_nTextPosY)) &&
                    (m_userText.isEmpty() || ScTagged::WriteString(device, kPropUserText, m_userText));
    return ok && CScObject::WriteProperties(device, context);
}

bool CScTuplet::HasValidLinks()
{
    return m_pFirstNote && m_pLastNote;
}

bool CScTuplet::OnDelete(bool invalidate)
{
    // The notes of the run leave the tuplet with it.
    CScBaseNote* first = GetFirstNote();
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
        if (CScBar* bar = first->GetSuperBar())
            bar->UpdateLayout(first->GetVoice(), false);
    }
    return CScObject::OnDelete(invalidate);
}

int CScTuplet::GetSizePercent()
{
    CScBaseNote* first = GetFirstNote();
    return first ? first->GetSizePercent() : 100;
}
