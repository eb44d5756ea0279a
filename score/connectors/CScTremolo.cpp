#include "score/connectors/CScTremolo.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/notes/CScStem.h"

CScTremolo::CScTremolo(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kTremolo);
}

CScStem* CScTremolo::GetStartStem() const
{
    return qobject_cast<CScStem*>(m_pStartStem.data());
}

CScStem* CScTremolo::GetLastStem() const
{
    return qobject_cast<CScStem*>(m_pLastStem.data());
}

void CScTremolo::SetStartStem(CScStem* stem)
{
    ChangeObject<CScObject*>(this, kPropStartStem, m_pStartStem.data(), stem);
    m_pStartStem = stem;
}

void CScTremolo::SetLastStem(CScStem* stem)
{
    ChangeObject<CScObject*>(this, kPropLastStem, m_pLastStem.data(), stem);
    m_pLastStem = stem;
}

void CScTremolo::SetTremoloKind(unsigned char kind)
{
    ChangeObject<unsigned char>(this, kPropTremoloKind, m_nTremoloKind, kind);
    m_nTremoloKind = kind;
}

void CScTremolo::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropTremoloKind:
        m_nTremoloKind = *static_cast<const unsigned char*>(value);
        return;
    case kPropStartStem:
        m_pStartStem = *static_cast<CScObject* const*>(value);
        return;
    case kPropLastStem:
        m_pLastStem = *static_cast<CScObject* const*>(value);
        return;
    default:
        CScObject::SetProperty(id, value);
    }
}

bool CScTremolo::HasValidLinks()
{
    return m_pStartStem && m_pLastStem;
}

bool CScTremolo::OnDelete(bool invalidate)
{
    for (CScStem* stem : {GetStartStem(), GetLastStem()}) {
        if (stem && stem->GetTremolo() == this)
            stem->SetTremolo(nullptr);
    }
    return CScObject::OnDelete(invalidate);
}
