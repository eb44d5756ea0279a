#include "recognition/engine/core/SymbolTemplates.h"

#include "recognition/engine/EngineModel.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineTables.h"

namespace {

constexpr int kTemplateSection = 2;

// Records the two tables have room for; a table is reused only when it is large enough.
int gnSymbolTemplateRoom = 0;
int gnHeadTemplateRoom = 0;

void EnsureTable(uint8_t** ppTable, int* pnRoom, int nCount, int nRecordBytes)
{
    if (*ppTable && *pnRoom >= nCount)
        return;
    EngineFree(ppTable);
    *pnRoom = 0;
    int nBytes = EngineByteCount(nCount, nRecordBytes);
    if (nBytes < 0)
        ThrowEngineMemoryError();
    EngineAllocOrThrow(ppTable, nBytes);
    *pnRoom = nCount;
}

} // namespace

void LoadSymbolTemplates()
{
    int nPosition = 0;
    DescrambleModelSection(gnTemplateHeader, sizeof gnTemplateHeader, 1, kTemplateSection, &nPosition);
    // The counts come from model data; the section reader bounds every read by the section.
    OcrAssert(gnTemplateHeader[1] >= 0 && gnTemplateHeader[3] >= 0);
    EnsureTable(&gpSymbolTemplates, &gnSymbolTemplateRoom, gnTemplateHeader[1], kSymbolTemplateBytes);
    EnsureTable(&gpHeadTemplates, &gnHeadTemplateRoom, gnTemplateHeader[3], kHeadTemplateBytes);
    nPosition = 0;
    DescrambleModelSection(gnTemplateHeader, sizeof gnTemplateHeader, 1, kTemplateSection, &nPosition);
    DescrambleModelSection(gpSymbolTemplates, kSymbolTemplateBytes, gnTemplateHeader[1], kTemplateSection,
                           &nPosition);
    DescrambleModelSection(gpHeadTemplates, kHeadTemplateBytes, gnTemplateHeader[3], kTemplateSection,
                           &nPosition);
}

void FreeSymbolTemplates()
{
    EngineFree(&gpSymbolTemplates);
    EngineFree(&gpHeadTemplates);
    gnSymbolTemplateRoom = 0;
    gnHeadTemplateRoom = 0;
}

int GetSymbolTemplateCount()
{
    return gnTemplateHeader[1];
}

int GetHeadTemplateCount()
{
    return gnTemplateHeader[3];
}
