#pragma once

#include "score/selection/CScSelectItem.h"

// The first item of a whole-score selection (kind "SELA"). The range items that follow it carry the per-bar
// work; this item answers the extent questions for the whole score and refreshes it.
class CScSelectAllItem : public CScSelectItem
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScSelectAllItem(CScObject* superObject);

    // Set once, right after creation; a plain pointer, not recorded (the item dies with its selection).
    void SetScore(CScScore* score) { m_pScore = score; }

    void Invalidate() override;
    // The extent is asked of the score the item hangs in, not of the stored pointer.
    CScPartList* GetSelectRange(int* startBar, int* endBar, int* startTime, int* endTime, char* hasNotes) override;
    void GetStaffRange(int* first, int* last) override;
    void GetPageRange(int* first, int* last) override;

private:
    CScScore* m_pScore = nullptr;
};
