#include "score/selection/CPtrConvertor.h"

#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/structure/CScBar.h"
#include "score/connectors/CScBeam.h"
#include "score/core/CScObject.h"
#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"

#include <QPointer>

void CPtrConvertor::AddPair(CScObject* oldObject, CScObject* newObject)
{
    if (!oldObject)
        return;
    m_pairs.append(qMakePair(oldObject, newObject));
    // The earlier pair of a repeated source keeps answering.
    if (!m_first.contains(oldObject))
        m_first.insert(oldObject, m_pairs.size() - 1);
}

CScObject* CPtrConvertor::CloneInto(CScObject* source, CScObject* super)
{
    if (!source)
        return nullptr;
    CScObject* copy = nullptr;
    if (auto* note = qobject_cast<CScBaseNote*>(source))
        copy = note->Clone(super, this);
    else if (auto* alias = qobject_cast<CScGuideMsgAlias*>(source))
        copy = alias->CloneForPaste(qobject_cast<CScBar*>(super), this);
    else
        copy = source->Clone(super);
    if (copy)
        AddPair(source, copy);
    return copy;
}

CScObject* CPtrConvertor::GetNewObject(const CScObject* oldObject) const
{
    const auto found = m_first.constFind(oldObject);
    return found == m_first.constEnd() ? nullptr : m_pairs.at(found.value()).second;
}

CScObject* CPtrConvertor::GetNewObjectAt(short index) const
{
    if (index < 0 || index >= m_pairs.size())
        return nullptr;
    return m_pairs.at(index).second;
}

void CPtrConvertor::RemoveAll()
{
    m_pairs.clear();
    m_first.clear();
}

int CPtrConvertor::DeleteUnlinkedObjects()
{
    // Deleting one object may delete or change another of the map: hold them all through guarded pointers,
    // one per pair.
    QVector<QPointer<CScObject>> created;
    created.reserve(m_pairs.size());
    for (const auto& pair : m_pairs)
        created.append(pair.second);
    int deleted = 0;
    for (const QPointer<CScObject>& object : created) {
        if (!object || object->IsDeleted())
            continue;
        const int kind = object->GetObjectKind();
        const bool connecting = kind == ScKind::kBeam || kind == ScKind::kTremolo || kind == ScKind::kTie ||
                                kind == ScKind::kSlur || kind == ScKind::kTuplet ||
                                kind == ScKind::kMultiFermata;
        if (!connecting)
            continue;
        if (!object->HasValidLinks()) {
            object->Delete(true);
            ++deleted;
        } else if (auto* beam = qobject_cast<CScBeam*>(object.data())) {
            beam->SplitAtBarLines();
        }
    }
    // A map that goes on serving (one paste over several staves) must not hand a deleted copy to the next
    // note that shares the original: that note would link to an object no longer in the score. Its source
    // is forgotten, and the next note that needs it gets a copy of its own.
    QVector<QPair<CScObject*, CScObject*>> kept;
    kept.reserve(m_pairs.size());
    for (int i = 0; i < m_pairs.size(); ++i) {
        const bool gone = m_pairs.at(i).second && (!created.at(i) || created.at(i)->IsDeleted());
        if (!gone)
            kept.append(m_pairs.at(i));
    }
    if (kept.size() != m_pairs.size()) {
        m_pairs = kept;
        m_first.clear();
        for (int i = 0; i < m_pairs.size(); ++i) {
            if (!m_first.contains(m_pairs.at(i).first))
                m_first.insert(m_pairs.at(i).first, i);
        }
    }
    return deleted;
}
