#include "score/connectors/CScTuplet.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"

namespace {

// The next or previous chord or rest of the same voice among the note's siblings.
CScBaseNote* NeighbourInVoice(CScBaseNote* note, bool forward)
{
    for (CScObject* sub = forward ? note->GetNextObject() : note->GetPrevObject(); sub;
         sub = forward ? sub->GetNextObject() : sub->GetPrevObject()) {
        if (!sub->IsKindOf(ScKind::kStem) && !sub->IsKindOf(ScKind::kRest))
            continue;
        auto* other = qobject_cast<CScBaseNote*>(sub);
        if (other && other->GetVoice() == note->GetVoice())
            return other;
    }
    return nullptr;
}

} // namespace

CScTuplet::CScTuplet(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kTuplet);
}

void CScTuplet::SetKind(short a, short b)
{
    ChangeMember<short>(this, kPropKindA, m_nKindA, a);
    ChangeMember<short>(this, kPropKindB, m_nKindB, b);
}

void CScTuplet::SetNumDispType(int type)
{
    ChangeMember<unsigned char>(this, kPropNumDispType, m_nNumDispType, static_cast<unsigned char>(type));
}

void CScTuplet::SetViewTwoNumber(bool on)
{
    ChangeMember<bool>(this, kPropViewTwoNumber, m_bViewTwoNumber, on);
}

void CScTuplet::SetUserText(const CMString& text)
{
    if (text != m_userText)
        ChangeMember<CMString>(this, kPropUserText, m_userText, text);
}

void CScTuplet::SetBraceDispType(int type)
{
    ChangeMember<unsigned char>(this, kPropBraceDispType, m_nBraceDispType, static_cast<unsigned char>(type));
}

void CScTuplet::SetJoinToNoteHead(bool on)
{
    ChangeMember<bool>(this, kPropJoinToNoteHead, m_bJoinToNoteHead, on);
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

bool CScTuplet::ReleaseNote(CScBaseNote* note)
{
    if (!note)
        return false;
    const bool first = GetFirstNote() == note;
    const bool last = GetLastNote() == note;
    if (first && last)
        return false;
    if (first) {
        CScBaseNote* next = NeighbourInVoice(note, true);
        if (!next)
            return false;
        SetFirstNote(next);
    } else if (last) {
        CScBaseNote* prev = NeighbourInVoice(note, false);
        if (!prev)
            return false;
        SetLastNote(prev);
    }
    return true;
}

void CScTuplet::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScTuplet*>(other)) {
        m_nKindA = source->m_nKindA;
        m_nKindB = source->m_nKindB;
        m_nStartOffsetX = source->m_nStartOffsetX;
        m_nStartOffsetY = source->m_nStartOffsetY;
        m_nEndOffsetX = source->m_nEndOffsetX;
        m_nEndOffsetY = source->m_nEndOffsetY;
        m_nNumDispType = source->m_nNumDispType;
        m_bViewTwoNumber = source->m_bViewTwoNumber;
        m_userText = source->m_userText;
        m_nBraceDispType = source->m_nBraceDispType;
        m_bJoinToNoteHead = source->m_bJoinToNoteHead;
    }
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
    case kPropKindA:
        m_nKindA = *static_cast<const short*>(value);
        return;
    case kPropKindB:
        m_nKindB = *static_cast<const short*>(value);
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
    case kPropNumDispType:
    case kPropBraceDispType:
        (id == kPropNumDispType ? m_nNumDispType : m_nBraceDispType) =
            *static_cast<const unsigned char*>(value);
        return;
    case kPropViewTwoNumber:
        m_bViewTwoNumber = *static_cast<const bool*>(value);
        return;
    case kPropUserText:
        m_userText = *static_cast<const CMString*>(value);
        return;
    case kPropJoinToNoteHead:
        m_bJoinToNoteHead = *static_cast<const bool*>(value);
        return;
    default:
        CScObject::SetProperty(id, value);
    }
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
    for (CScObject* sub = first; sub; sub = sub->GetNextObject()) {
        if (auto* note = qobject_cast<CScBaseNote*>(sub))
            note->RemoveTuplet(this);
        if (sub == last)
            break;
    }
    if (last)
        last->RemoveTuplet(this);
    return CScObject::OnDelete(invalidate);
}
