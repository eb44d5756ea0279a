#include "score/parts/CScPart.h"

#include "score/barsymbols/CScMultiNodeList.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"

namespace {

// The kinds that live in a multi-node list, each joining two or more notes.
bool IsMultiNodeKind(int kind)
{
    return kind == ScKind::kTie || kind == ScKind::kSlur || kind == ScKind::kBeam ||
           kind == ScKind::kTuplet || kind == ScKind::kTremolo || kind == ScKind::kMultiFermata;
}

// Deletes, without refresh, every multi-node object that lost one of the notes it joins: each class answers
// HasValidLinks() from its own end notes (tie heads, slur chords, first and last notes of beams and tuplets,
// fermata ends, tremolo chords). A tremolo is examined like the others, so that no file keeps a tremolo that
// playback would follow to a missing chord. Objects of other kinds are left alone.
void DeleteObjectsWithLostNotes(CScMultiNodeList* list)
{
    for (CScObject* object = list->GetFirstSubObject(); object;) {
        CScObject* next = object->GetNextObject();
        if (IsMultiNodeKind(object->GetObjectKind()) && !object->HasValidLinks())
            object->Delete(false);
        object = next;
    }
}

} // namespace

CScObject* CScPart::CreateMultiNodeObject(int kind)
{
    if (!IsMultiNodeKind(kind))
        return nullptr;
    CScObject* object = VRObjectClassTable::CreateObject(kind, m_pMultiNodeList);
    if (object)
        m_pMultiNodeList->AddSubObject(object);
    return object;
}

CScObject* CScPart::GetMultiNodeAt(int index)
{
    return m_pMultiNodeList->GetSubObjectAt(static_cast<short>(index));
}

int CScPart::GetMultiNodeIndex(CScObject* object)
{
    return object ? m_pMultiNodeList->GetSubObjectIndex(object) : -1;
}

void CScPart::CleanUpMultiNodes()
{
    DeleteObjectsWithLostNotes(m_pMultiNodeList);
}

void CScPart::ApplyPostLoadFixups(int version)
{
    Q_UNUSED(version);
    DeleteObjectsWithLostNotes(m_pMultiNodeList);
}

void CScPart::AdoptMultiNode(CScObject* object)
{
    if (!object)
        return;
    CScObject* owner = object->GetSuperObjectOfKind(ScKind::kPart);
    auto* oldPart = qobject_cast<CScPart*>(owner);
    if (!oldPart || oldPart == this)
        return;
    if (CScMultiNodeList* oldList = oldPart->GetMultiNodeList())
        oldList->RemoveSubObject(object, false);
    m_pMultiNodeList->AddSubObject(object);
}
