#pragma once

#include "foundation/containers/CMTypedPtrArray.h"

class QIODevice;
struct QMetaObject;
class CScObject;

// One entry of the process-wide class registry, which maps the kind code of every score class to a function
// that creates an instance under a given super object. The position of a kind in the registry is its one-byte
// index in compact streams; WriteTable puts the whole order into a stream header so that a reader maps
// indexes through the writer's order, never through its own.
//
// The standard registration lists all 111 score classes in their fixed order. A class that this build does
// not have yet keeps its place with no create function: its index and kind are known, creating it answers
// null and readers skip such objects by their length.
//
// The registry is built once at start-up (the first start of the score view facility) and only read until it
// is freed; it has no lock. Lookups are linear over the entries.
class VRObjectClassTable
{
public:
    using CreateFunction = CScObject* (*)(CScObject* super);

    VRObjectClassTable(int kind, CreateFunction create) : m_nKind(kind), m_pCreate(create) {}

    int GetKind() const { return m_nKind; }
    CreateFunction GetCreateFunction() const { return m_pCreate; }

    static constexpr int kStandardCount = 111;

    // Builds the registry with the standard registration; nothing when it exists.
    static void InitTable();
    // Deletes every entry and the registry; nothing without one. Also the reset between tests.
    static void FreeTable();
    static void RegisterAll();
    // Appends (kind, create) unless the kind is registered already: the first registration stays. Creates an
    // empty registry (without the standard registration) when there is none.
    static void Register(int kind, CreateFunction create);
    static void Unregister(int kind);
    static int GetIndex(int kind);
    static int GetCount();
    static int GetKindAt(int index);
    // Null without a registry, for an unknown kind or for a kind whose class this build lacks. The object is
    // not linked into super's chain.
    static CScObject* CreateObject(int kind, CScObject* super);
    // The count byte, then each kind as four bytes in registry order; nothing without a registry.
    static void WriteTable(QIODevice* device);

private:
    using Table = CMTypedPtrArray<CMPtrArray, VRObjectClassTable*>;
    static Table* s_pTable;

    int m_nKind;
    CreateFunction m_pCreate;
};

// Registration of one score class T under its kind code. CreateVRObject sets the kind after construction, so
// the kind is right even for a class whose constructor keeps its base's kind.
template <class T, int KIND> class CScObjectRegister
{
public:
    static void RegisterObject() { VRObjectClassTable::Register(KIND, &CreateVRObject); }
    static CScObject* CreateVRObject(CScObject* super);
};

// Creates an object of the class of a meta-object with super as its super object, through the class's
// invocable constructor taking one CScObject*. Null when the class has no such constructor or is no score
// object. With super in a score, the creation is recorded in the score's undo manager (only while it records
// an open action). The object is not linked into super's chain; the caller inserts it.
CScObject* CreateScObject(const QMetaObject* meta, CScObject* super);

#include "score/core/CScObject.h"

template <class T, int KIND> CScObject* CScObjectRegister<T, KIND>::CreateVRObject(CScObject* super)
{
    T* object = new T(super);
    object->SetObjectKind(KIND);
    return object;
}
