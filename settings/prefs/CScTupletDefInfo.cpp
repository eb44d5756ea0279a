#include "settings/prefs/CScTupletDefInfo.h"

CScTupletDefInfo::CScTupletDefInfo() = default;

void CScTupletDefInfo::GetStandardTupletNumbers(int index, int* first, int* second)
{
    static constexpr int kNumbers[9][2] = {{2, 3}, {3, 2}, {4, 3}, {5, 4}, {6, 4}, {7, 4}, {8, 6}, {9, 8}, {10, 8}};
    if (index < 0 || index > 8 || !first || !second)
        return;
    *first = kNumbers[index][0];
    *second = kNumbers[index][1];
}
