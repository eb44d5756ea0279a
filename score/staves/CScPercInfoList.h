#pragma once

#include "score/core/CScObjectList.h"

class CScPercInfo;

// A percussion map (kind "PERL"): embedded in every staff, also used free-standing. An entry matches a
// written staff step w when its staff step is 37 - w.
class CScPercInfoList : public CScObjectList
{
    Q_OBJECT

public:
    static constexpr int kStepBase = 37;

    Q_INVOKABLE explicit CScPercInfoList(CScObject* superObject = nullptr);

    int GetPercInfoCount();
    CScPercInfo* GetPercInfoAt(int index);
    // Appends an entry (not recorded).
    CScPercInfo* AddPercInfo(unsigned char midiKey, unsigned char headType, short staffStep, bool withMouse);

    // First entry with that key, or null.
    CScPercInfo* FindByMIDIKey(int key);
    // Among the entries at written step w the first one preferred by the mouse, else the first; null.
    CScPercInfo* FindByDiat(int step);
    // The same, with the head type required.
    CScPercInfo* FindByHeadTypeAndDiat(unsigned char headType, int step);
    // The entry at a head's place (staff step as the head's position) with the head's type: a preferred one
    // at once, else the last match; null.
    CScPercInfo* FindPercInfo(short headStaffStep, unsigned char headType);
    // Replaces the entries by copies of the other list's (not recorded).
    using CScObjectList::CopyFrom;
    virtual void CopyFrom(CScPercInfoList* other);

    // Only entries are read into the list; other kinds are skipped like unknown kinds.
    bool ReadSubObject(QIODevice* device, int kind, int length, void* context) override;
};
