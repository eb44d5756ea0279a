#include "score/connectors/CScBeam.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScStem.h"

CScBeam::CScBeam(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kBeam);
}

CScBaseNote* CScBeam::GetFirstNoteInBeam() const
{
    return qobject_cast<CScBaseNote*>(m_pFirstNote.data());
}

CScBaseNote* CScBeam::GetLastNoteInBeam() const
{
    return qobject_cast<CScBaseNote*>(m_pLastNote.data());
}

void CScBeam::SetFirstNote(CScBaseNote* note)
{
    ChangeObject<CScObject*>(this, kPropFirstNote, m_pFirstNote.data(), note);
    m_pFirstNote = note;
}

void CScBeam::SetLastNote(CScBaseNote* note)
{
    ChangeObject<CScObject*>(this, kPropLastNote, m_pLastNote.data(), note);
    m_pLastNote = note;
}

CScBaseNote* CScBeam::GetNextNoteInBeam(CScBaseNote* note) const
{
    if (!note || note == GetLastNoteInBeam())
        return nullptr;
    for (CScObject* sub = note->GetNextObject(); sub; sub = sub->GetNextObject()) {
        auto* other = qobject_cast<CScBaseNote*>(sub);
        if (other && other->GetBeam() == this)
            return other;
    }
    return nullptr;
}

CScBaseNote* CScBeam::GetPrevNoteInBeam(CScBaseNote* note) const
{
    for (CScObject* sub = note->GetPrevObject(); sub; sub = sub->GetPrevObject()) {
        auto* other = qobject_cast<CScBaseNote*>(sub);
        if (other && other->GetBeam() == this)
            return other;
    }
    return nullptr;
}

void CScBeam::RemoveNote(CScBaseNote* note)
{
    if (!note || note->GetBeam() != this)
        return;
    CScBaseNote* next = GetNextNoteInBeam(note);
    CScBaseNote* prev = GetPrevNoteInBeam(note);
    note->SetBeam(nullptr);
    note->SetLeftBeam(0, 0);
    note->SetRightBeam(0, 0);
    note->SetBeamBreakOffsetX(0);
    if (note == GetFirstNoteInBeam())
        SetFirstNote(next);
    if (note == GetLastNoteInBeam())
        SetLastNote(prev);
    CScBaseNote* first = GetFirstNoteInBeam();
    if (first && first == GetLastNoteInBeam()) {
        first->SetBeam(nullptr);
        first->SetLeftBeam(0, 0);
        first->SetRightBeam(0, 0);
        SetFirstNote(nullptr);
        SetLastNote(nullptr);
    }
    if (!GetFirstNoteInBeam() || !GetLastNoteInBeam())
        Delete(true);
}

void CScBeam::UpdateBeamLayout(int direction)
{
    for (CScBaseNote* note = GetFirstNoteInBeam(); note; note = GetNextNoteInBeam(note)) {
        if (auto* chord = qobject_cast<CScStem*>(note))
            chord->UpdateStemDirection(static_cast<unsigned char>(direction), true);
    }
}

void CScBeam::SetSizePercent(short percent)
{
    ChangeMember<short>(this, kPropSizePercent, m_nSizePercent, percent);
}

void CScBeam::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropFirstNote:
        m_pFirstNote = *static_cast<CScObject* const*>(value);
        return;
    case kPropLastNote:
        m_pLastNote = *static_cast<CScObject* const*>(value);
        return;
    case kPropSizePercent:
        m_nSizePercent = *static_cast<const short*>(value);
        return;
    default:
        CScObject::SetProperty(id, value);
    }
}

bool CScBeam::HasValidLinks()
{
    return m_pFirstNote && m_pLastNote;
}
