#include "score/selection/CPtrConvertor.h"

#include "score/connectors/CScBeam.h"
#include "score/core/CScObject.h"
#include "score/core/KindCode.h"

#include <QPointer>
#include <QVector>

void CPtrConvertor::AddPair(CScObject* oldObject, CScObject* newObject)
{
    if (oldObject)
        m_pairs.insert(oldObject, newObject);
}

CScObject* CPtrConvertor::GetNewObject(CScObject* oldObject) const
{
    return m_pairs.value(oldObject, nullptr);
}

int CPtrConvertor::DeleteUnlinkedObjects()
{
    // Deleting one object may delete or change another of the map: hold them all through guarded pointers.
    QVector<QPointer<CScObject>> created;
    for (CScObject* object : m_pairs) {
        if (object)
            created.append(object);
    }
    int deleted = 0;
    for (const QPointer<CScObject>& object : created) {
        if (!object || object->IsDeleted())
            continue;
        const int kind = object->GetObjectKind();
        const bool connecting = kind == ScKind::kBeam || kind == ScKind::kTremolo || kind == ScKind::kTie ||
                                kind == ScKind::kSlur || kind == ScKind::kTuplet;
        if (!connecting)
            continue;
        if (!object->HasValidLinks()) {
            object->Delete(true);
            ++deleted;
        } else if (auto* beam = qobject_cast<CScBeam*>(object.data())) {
            beam->SplitAtBarLines();
        }
    }
    return deleted;
}
