#pragma once

#include "score/core/CScObject.h"

// A score object that holds other score objects in one chain built from their own previous and next links.
// Every change of the chain goes through the recorded link setters, so one undo step restores it. The list
// owns its sub-objects: its destructor deletes them.
//
// Besides the head the list caches its last sub-object and its count, so that appending (and reading a stream
// of n objects) costs linear time. The cache is dropped whenever a link of a sub-object changes behind the
// list's back (undo, outside setters) and rebuilt by one walk on the next query.
class CScObjectList : public CScObject
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScObjectList(CScObject* superObject = nullptr);
    ~CScObjectList() override;

    // Operations the list adds.
    virtual void CopySubObjects(CScObject* other);
    virtual void RemoveWithSubObjects(bool invalidate, bool unlink);
    virtual bool ReadSubObjects(QIODevice* device, int length, void* context);
    virtual bool ReadSubObject(QIODevice* device, int kind, int length, void* context);
    virtual bool WriteSubObjects(QIODevice* device, void* context);
    virtual bool WriteSubObject(QIODevice* device, CScObject* sub, void* context);
    virtual void AddSubObject(CScObject* object);
    virtual void DrawContents(CMDC* dc, CScScore* score);

    // CScObject operations the list overrides.
    void CopyData(CScObject* other) override;
    void CopyFrom(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadObject(QIODevice* device, int length, void* context) override;
    bool WriteObject(QIODevice* device, void* context) override;
    void SetSelected(bool on) override;
    void Delete(bool invalidate) override;
    bool OnDelete(bool invalidate) override;
    void DestroyObject() override;
    CMRect GetTotalBoundRect() override;
    CScObject* HitTest(CMDC* dc, QPoint* point) override;
    CScObject* HitTestKind(CMDC* dc, QPoint* point, int kind) override;
    void Draw(CMDC* dc, CScScore* score) override;
    bool SetMouseCursor(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    // A container is hit only through what it holds: its own drawing is its sub-objects' drawing, and a
    // press it took first would never reach them. Lists that are themselves symbols answer for themselves.
    short HitPart(CMDC* dc, QPoint* point) override;
    void AddToOutline(CMRectsBound* outline, CMPoint offset, bool flag) override;
    bool MouseUp(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers) override;
    bool AddContextMenuItems(QMenu* menu) override;
    void IntersectsRect(CMRect rect) override;
    void DoCommand(CScObject* select, int code, int kind) override;
    void RenumberObjectID(short id, bool clear) override;
    bool HasDuplicateObjectIDs() override;

    // Chain queries. Positions count from 0 at the first sub-object.
    CScObject* GetFirstSubObject() const { return m_pFirstSubObject.data(); }
    CScObject* GetLastSubObject();
    bool IsEmpty() const { return m_pFirstSubObject.isNull(); }
    int GetSubObjectCount();
    CScObject* GetSubObjectAt(int index);
    int GetSubObjectIndex(CScObject* object);
    CScObject* FindSubObject(int kind);
    CScObject* FindLastSubObject(int kind);
    CScObject* GetSubObjectOfKindAt(int index, int kind);
    int GetSubObjectIndexOfKind(CScObject* object);
    CScObject* FindSubObjectAtTime(short time);

    // Chain changes, all through the recorded link setters.
    void SetFirstSubObject(CScObject* object);
    void InsertSubObjectAt(int index, CScObject* object);
    void InsertSubObjectBefore(CScObject* before, CScObject* object);
    void InsertSubObjectAfter(CScObject* after, CScObject* object);
    void AddSubObjectChain(CScObject* run);
    void InsertSubObjectChainAt(int index, CScObject* run);
    void InsertSubObjectChainBefore(CScObject* before, CScObject* run);
    void InsertSubObjectChainAfter(CScObject* after, CScObject* run);
    void RemoveSubObject(CScObject* object, bool deleteObject);
    void RemoveSubObjectAt(int index, bool deleteObject);
    void SwapSubObjects(CScObject* a, CScObject* b);
    // Deletes every sub-object at once (no records) and clears the head directly.
    void DeleteAllSubObjects();
    void AssignSubObjectID(CScObject* object);
    // Makes every object of a detached run a sub-object of this list (super link and id); answers the
    // run's last object and, through runCount, its length.
    CScObject* AdoptRun(CScObject* run, int* runCount);

protected:
    void OnSubObjectChainChanged() override;

private:
    // Runs a chain change with the cache kept: the setters inside invalidate it, and afterwards it is set to
    // what the change is known to have produced.
    void KeepChainCache(CScObject* last, int count);
    void RebuildChainCache();
    bool ReadSubObjectsGuarded(QIODevice* device, int length, void* context);

    QPointer<CScObject> m_pFirstSubObject;
    QPointer<CScObject> m_pLastSubObject;
    int m_nSubObjectCount = 0;
    bool m_bChainCacheValid = true;
};
