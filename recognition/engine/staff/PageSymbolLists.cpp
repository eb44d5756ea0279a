/*
 * Frees the page's arrays before the record holding their pointers; the pieces need delete[]
 * because their images have destructors.
 */
#include "recognition/engine/staff/PageSymbolLists.h"

#include "recognition/engine/core/EngineMemory.h"

thread_local SEMPageSymbols* gpSemPageSymbols = nullptr;

void FreePageSymbolLists()
{
    SEMPageSymbols* pPage = gpSemPageSymbols;
    if (!pPage)
        return;
    delete[] pPage->pPieces;
    EngineFree(&pPage->pConnections);
    EngineFree(&pPage->pStaffStarts);
    EngineFree(&pPage->pArpeggios);
    EngineFree(&gpSemPageSymbols);
}
