#pragma once

// The bar infos in the object position registry and in the object passes: after the last pruning
// round of stage 30 every surviving bar registers its top and bottom end (kinds 8 and 9); the
// symbol link graph removes a deleted bar through UnregisterBarInfo and reads its centre and cost.

// Stage 31: registers both ends of every bar in table order. An empty table registers nothing.
void RegisterBarInfos();
void UnregisterBarInfo(int nIndex);
// The midpoint of the bar's two ends (column, row).
void GetBarInfoCentre(int nIndex, int* pnColumn, int* pnRow);
int GetBarInfoCost(int nIndex);
