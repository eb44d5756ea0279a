/*
 * Keeps a process-wide registry of kind codes and create functions, and creates score objects by
 * kind through it or by meta-object without it. The table owns its entries, and an entry's
 * position is its index.
 */
#include "score/core/VRObjectClassTable.h"

#include "score/core/CScActionManager.h"
#include "score/core/CScObject.h"
#include "score/core/ObjectStream.h"

#include <QIODevice>
#include <QMetaObject>

VRObjectClassTable::Table* VRObjectClassTable::s_pTable = nullptr;

void VRObjectClassTable::InitTable()
{
    // A table begun by an earlier Register also counts as existing, and the standard registration
    // is then not run.
    if (s_pTable)
        return;
    s_pTable = new Table;
    RegisterAll();
}

void VRObjectClassTable::FreeTable()
{
    if (!s_pTable)
        return;
    for (int i = 0; i < s_pTable->GetSize(); ++i)
        delete s_pTable->GetAt(i);
    delete s_pTable;
    s_pTable = nullptr;
}

void VRObjectClassTable::Register(int kind, CreateFunction create)
{
    if (!s_pTable)
        s_pTable = new Table;
    if (GetIndex(kind) != -1)
        return;
    s_pTable->Add(new VRObjectClassTable(kind, create));
}

void VRObjectClassTable::Unregister(int kind)
{
    const int index = GetIndex(kind);
    if (index < 0)
        return;
    delete s_pTable->GetAt(index);
    // Later entries move down by one, so their indexes change; an index must not be kept across
    // this call.
    s_pTable->RemoveAt(index, 1);
}

int VRObjectClassTable::GetIndex(int kind)
{
    if (!s_pTable)
        return -1;
    for (int i = 0; i < s_pTable->GetSize(); ++i) {
        if (s_pTable->GetAt(i)->m_nKind == kind)
            return i;
    }
    return -1;
}

int VRObjectClassTable::GetCount()
{
    return s_pTable ? s_pTable->GetSize() : 0;
}

int VRObjectClassTable::GetKindAt(int index)
{
    if (!s_pTable || index < 0 || index >= s_pTable->GetSize())
        return 0;
    return s_pTable->GetAt(index)->m_nKind;
}

CScObject* VRObjectClassTable::CreateObject(int kind, CScObject* super)
{
    const int index = GetIndex(kind);
    if (index < 0)
        return nullptr;
    CreateFunction create = s_pTable->GetAt(index)->m_pCreate;
    // A registered kind may have no create function and then gives null, like an unknown one.
    return create ? create(super) : nullptr;
}

void VRObjectClassTable::WriteTable(QIODevice* device)
{
    if (!s_pTable || !device)
        return;
    const int count = GetCount();
    // The count must stay within 255 to fit this byte.
    device->putChar(static_cast<char>(count));
    for (int i = 0; i < count; ++i)
        ScStreamWriteValue<qint32>(device, GetKindAt(i));
}

CScObject* CreateScObject(const QMetaObject* meta, CScObject* super)
{
    if (!meta)
        return nullptr;
    QObject* instance = meta->newInstance(Q_ARG(CScObject*, super));
    CScObject* object = qobject_cast<CScObject*>(instance);
    if (!object) {
        // Destroys an instance that is no score object; when no constructor matched, the pointer
        // is null and the delete does nothing.
        delete instance;
        return nullptr;
    }
    if (super) {
        // The undo manager is reached through super, so an object created without one is not
        // recorded.
        if (CScActionManager* manager = super->GetActionManager())
            manager->AddCreateAction(object);
    }
    return object;
}
