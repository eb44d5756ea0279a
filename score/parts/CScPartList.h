#pragma once

#include "score/core/CScObjectList.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/structure/CScIdManager.h"

class CScGuideBar;
class CScGuideStaff;
class CScLongRest;
class CScPart;
class CScScore;
class CScStaff;
class CScSystem;

// The part list (kind "INSL"): the instrument side of a score. Its sub-objects are the parts in score order;
// beside them it owns the guide staff, whose columns are the bar columns of every staff (bar i of each staff
// belongs to column i), and the id register that hands out part ids and system-staff ids. Every score has
// one; every ossia system has one of its own for the staves only it shows.
//
// Operations that add, remove or move staves distinguish the two homes by the system that holds bar 0 of the
// first staff: an ossia system means the list is that system's and only it gets system staves; otherwise
// every system of every page of the score does.
class CScPartList : public CScObjectList
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScPartList(CScObject* superObject);
    ~CScPartList() override;

    // Lookups.
    int GetPartCount();
    CScPart* GetPartAt(int index);
    CScPart* FindPartByID(short id);
    int GetStaffCount();
    // Score-wide staff i (0-based, in part order); null out of range.
    CScStaff* GetStaffAt(int index);
    CScGuideStaff* GetGuideStaff() const { return m_pGuideStaff; }
    // Number of columns.
    int GetBarCount();
    CScGuideBar* GetGuideBarAt(int index);
    // The system (normal, or the ossia system itself) that shows bar 0 of staff 0; null without staff or bar.
    CScSystem* GetFirstSystem();
    CScIdManager* GetIdManager() { return &m_idManager; }

    // Parts.
    CScPart* AddPart();
    CScPart* InsertPart(int index);
    void AppendPart(CScPart* part);
    void InsertPartAt(int index, CScPart* part);
    void RemovePart(int index);
    void MovePartUp(int index);
    void MovePartDown(int index);
    void AssignPartID(CScPart* part);
    void RegisterPart(CScPart* part) { AssignPartID(part); }
    void RegisterObjectID();
    void CopyTimeSignatures(CScPart* source, CScPart* target);
    void RebuildBarArrays();
    void NumberBarIDs();
    virtual void CopyFrom(CScPartList* other);

    // Bars and long rests.
    void AddBars(int count, bool createPage);
    void InsertBars(int index, int count, bool createPage, bool afterPrevious);
    void InsertBarsInSystem(int index, int count, bool createPage, bool afterPrevious);
    void DeleteBars(int index, int count);
    int FindLayoutBreakBar(int index, bool pageBreaksOnly);
    void MakeLongRest(CScGuideBar* column, int count, bool flag, bool refit);
    void BreakLongRest(CScGuideBar* column, int count, bool refit);
    // The bars from the system on flow into the systems of its page as wide as the page allows, systems added
    // for the bars left over, and the pages are fitted again.
    void ReflowPagesFrom(CScSystem* system);
    void BreakLongRestOf(CScObject* longRest);
    void RefitLongRestSystem(int index, int count);
    // After staves went: a column symbol whose every alias went with them is shown again where its kind
    // shows (a tempo or rehearsal mark in the new first staff), and deleted when it can be shown nowhere.
    void KeepColumnSymbolsShown();
    // A staff just added shows the multi-bar rests of the columns, as every staff does.
    void ShowLongRestsIn(CScStaff* staff);

    // CScObject and CScObjectList operations.
    void CopyData(CScObject* other) override;
    void CopyFrom(CScObject* other) override;
    void RenumberObjectID(short id, bool clear) override;
    bool HasDuplicateObjectIDs() override;
    bool ReadSubObjects(QIODevice* device, int length, void* context) override;
    bool WriteSubObjects(QIODevice* device, void* context) override;

private:
    // The systems that show this list's staves: the ossia system alone, or every system of every page.
    QVector<CScSystem*> CollectShowingSystems(CScSystem* firstSystem);
    CScPart* CreatePartWithStaff();
    void CreateFirstPage(int count);
    void InsertBarsAt(int index, int count, bool createPage, bool afterPrevious, bool keepInSystem);

    CScGuideStaff* m_pGuideStaff = nullptr;
    CScIdManager m_idManager;
};
