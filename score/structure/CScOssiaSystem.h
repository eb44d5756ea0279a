#pragma once

#include "score/structure/CScSystem.h"

// An ossia system (kind "OSYS"): a system beside the regular ones with a part list of its own, created by its
// constructor. The auxiliary system of a page, which holds the page-anchored objects, is of this kind too.
//
// Stream form: as a system, with its own part list ("INSL") written as the first sub-object and read back
// into the member, then its system staves.
class CScOssiaSystem : public CScSystem
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScOssiaSystem(CScObject* superObject);
    ~CScOssiaSystem() override;

    CScPartList* GetPartList() override { return m_pPartList; }
    // Creates the system's one part with one staff and barCount bars in its own part list (with a column per
    // bar when the part list has a guide staff), sets the bar count, the system staff and links the bars.
    // mark is the left layout mark.
    void CreateStaffWithBars(int barCount, unsigned char mark);
    // The next ossia system on the page, or null.
    CScOssiaSystem* GetNextOssiaSystem();

    bool WriteSubObjects(QIODevice* device, void* context) override;
    bool ReadSubObject(QIODevice* device, int kind, int length, void* context) override;
    void CopyData(CScObject* other) override;

private:
    CScPartList* m_pPartList = nullptr;
    bool m_bReadPartList = false;
};
