/*
 * Answers the range questions for a whole-score selection by overwriting the caller's values with
 * the full 0-based extent, whatever earlier items left there; without a score the values stay as
 * they were.
 */
#include "score/selection/CScSelectAllItem.h"

#include "score/core/KindCode.h"
#include "score/root/CScScore.h"

CScSelectAllItem::CScSelectAllItem(CScObject* superObject) : CScSelectItem(superObject)
{
    SetObjectKind(ScKind::kSelectAllItem);
}

void CScSelectAllItem::Invalidate()
{
    if (m_pScore)
        m_pScore->Invalidate();
}

CScPartList* CScSelectAllItem::GetSelectRange(int* startBar, int* endBar, int* startTime, int* endTime, char*)
{
    CScScore* score = GetScore();
    if (!score)
        return nullptr;
    if (startBar)
        *startBar = 0;
    if (endBar)
        *endBar = score->GetBarCount() - 1;
    if (startTime)
        *startTime = 0;
    // No end tick is worked out: a score of 8 bars gives bars 0 to 7, start tick 0 and end tick
    // -1, which is no position in a bar.
    if (endTime)
        *endTime = -1;
    return score->GetPartList();
}

void CScSelectAllItem::GetStaffRange(int* first, int* last)
{
    CScScore* score = GetScore();
    if (!score)
        return;
    if (first)
        *first = 0;
    if (last)
        *last = score->GetStaffCount() - 1;
}

void CScSelectAllItem::GetPageRange(int* first, int* last)
{
    CScScore* score = GetScore();
    if (!score)
        return;
    if (first)
        *first = 0;
    if (last)
        *last = score->GetPageCount() - 1;
}
