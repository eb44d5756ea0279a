#include "score/connectors/CScMultiFermata.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"

CScMultiFermata::CScMultiFermata(CScObject* superObject) : CScBaseTieSlur(superObject)
{
    SetObjectKind(ScKind::kMultiFermata);
}

CScBaseNote* CScMultiFermata::GetStartNote() const
{
    return qobject_cast<CScBaseNote*>(m_pStartNote.data());
}

CScBaseNote* CScMultiFermata::GetEndNote() const
{
    return qobject_cast<CScBaseNote*>(m_pEndNote.data());
}

void CScMultiFermata::SetStartNote(CScBaseNote* note)
{
    ChangeObject<CScObject*>(this, kPropStartNote, m_pStartNote.data(), note);
    m_pStartNote = note;
}

void CScMultiFermata::SetEndNote(CScBaseNote* note)
{
    ChangeObject<CScObject*>(this, kPropEndNote, m_pEndNote.data(), note);
    m_pEndNote = note;
}

void CScMultiFermata::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropStartNote:
        m_pStartNote = *static_cast<CScObject* const*>(value);
        return;
    case kPropEndNote:
        m_pEndNote = *static_cast<CScObject* const*>(value);
        return;
    default:
        CScBaseTieSlur::SetProperty(id, value);
    }
}

bool CScMultiFermata::HasValidLinks()
{
    return m_pStartNote && m_pEndNote;
}

bool CScMultiFermata::OnDelete(bool invalidate)
{
    for (CScBaseNote* note : {GetStartNote(), GetEndNote()}) {
        if (note && note->GetMultiFermata() == this)
            note->SetMultiFermata(nullptr);
    }
    return CScBaseTieSlur::OnDelete(invalidate);
}
