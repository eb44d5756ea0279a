#pragma once

#include "score/core/CScObjectList.h"

class CScPage;

// The pages of a score (kind "PAGL"), embedded in the score. It has no tags of its own; its sub-objects are
// the pages.
class CScPageList : public CScObjectList
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScPageList(CScObject* superObject);

    // Every sub-object counts; GetPageAt answers sub-object i only when it is a page.
    int GetPageCount();
    CScPage* GetPageAt(int index);
    int GetPageIndex(CScPage* page);
};
