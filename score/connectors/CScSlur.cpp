#include "score/connectors/CScSlur.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/notes/CScStem.h"

CScSlur::CScSlur(CScObject* superObject) : CScBaseTieSlur(superObject)
{
    SetObjectKind(ScKind::kSlur);
}

CScStem* CScSlur::GetStartStem() const
{
    return qobject_cast<CScStem*>(m_pStartStem.data());
}

CScStem* CScSlur::GetEndStem() const
{
    return qobject_cast<CScStem*>(m_pEndStem.data());
}

void CScSlur::SetStartStem(CScStem* stem)
{
    ChangeObject<CScObject*>(this, kPropStartStem, m_pStartStem.data(), stem);
    m_pStartStem = stem;
}

void CScSlur::SetEndStem(CScStem* stem)
{
    ChangeObject<CScObject*>(this, kPropEndStem, m_pEndStem.data(), stem);
    m_pEndStem = stem;
}

void CScSlur::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropStartStem:
        m_pStartStem = *static_cast<CScObject* const*>(value);
        return;
    case kPropEndStem:
        m_pEndStem = *static_cast<CScObject* const*>(value);
        return;
    default:
        CScBaseTieSlur::SetProperty(id, value);
    }
}

bool CScSlur::HasValidLinks()
{
    return m_pStartStem && m_pEndStem;
}

bool CScSlur::OnDelete(bool invalidate)
{
    CScStem* start = GetStartStem();
    CScStem* end = GetEndStem();
    if (start)
        start->RemoveSlur(this);
    if (end && end != start)
        end->RemoveSlur(this);
    return CScBaseTieSlur::OnDelete(invalidate);
}
