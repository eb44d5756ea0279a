#include "score/notemarks/CScNoteMarkMsg.h"

#include "score/connectors/CScBeam.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"

namespace {

bool IsChordOrRest(CScObject* object)
{
    return qobject_cast<CScStem*>(object) || qobject_cast<CScRest*>(object);
}

} // namespace

CScObject* CScNoteMarkMsg::Clone(CScObject* super)
{
    auto* copy = qobject_cast<CScNoteMarkMsg*>(CScObject::Clone(super));
    CScObject* note = GetSuperObject();
    if (!copy || !IsChordOrRest(note) || IsChordOrRest(super))
        return copy;
    // Out of its chord the mark keeps its height in the bar: its y from the chord plus the chord's own.
    const int y = GetPosY() + note->GetPosY();
    copy->m_bYFromChord = false;
    copy->SetTimePosition(note->GetTimePosition());
    copy->SetPosY(y);
    copy->SetSubOfStem(true);
    return copy;
}

int CScNoteMarkMsg::GetTimePosition()
{
    CScObject* note = GetSuperObject();
    return IsChordOrRest(note) ? note->GetTimePosition() : CScObject::GetTimePosition();
}

bool CScNoteMarkMsg::OnDelete(bool invalidate)
{
    auto* chord = qobject_cast<CScStem*>(GetSuperObject());
    // Only a tremolo stroke lengthens its stem: the stem of any other mark keeps the length it has, which the
    // user may have set.
    if (chord && !chord->IsDeleted() && IsTremoloStroke()) {
        const auto direction = static_cast<unsigned char>(GetStemSide(chord));
        // A chord holds one tremolo mark at most: this one, going now.
        if (CScBeam* beam = chord->GetBeam())
            beam->CalcBeamLayout(direction, false);
        else
            chord->SetStemDirection(direction, true);
    }
    return CScObject::OnDelete(invalidate);
}

CMPoint CScNoteMarkMsg::GetAbsolutePos()
{
    CMPoint position = CScObject::GetAbsolutePos();
    if (auto* rest = qobject_cast<CScRest*>(GetSuperObject()))
        position += rest->GetDrawOffset();
    return position;
}

void CScNoteMarkMsg::CopyFrom(CScObject* other)
{
    CScObject::CopyFrom(other);
    auto* source = qobject_cast<CScNoteMarkMsg*>(other);
    if (!source || source == this)
        return;
    // The base copied the source's effect with its values: deriving it from the kind would lose them.
    if (source->m_nKind != m_nKind)
        ChangeMember<short>(this, kPropKind, m_nKind, source->m_nKind);
    if (source->GetSizePercent() != m_nSizePercent)
        SetSizePercent(static_cast<short>(source->GetSizePercent()));
    if (source->GetVoice() != m_nVoice)
        SetVoice(source->GetVoice());
    ResetCachedRect();
}
