#include "recognition/engine/core/EngineTables.h"

#include "platform/imaging/CxImage.h"

EngineBitmap* gpPageBitmap = nullptr;
int gnPageWidth = 0;
int gnPageHeight = 0;
int gnPageRowWords = 0;
uint32_t* gpdwPageRows = nullptr;
EngineBitmap* gpSavedPageBitmap = nullptr;

CxImage* gPageWorkImage = nullptr;
CxImage* gPageWorkImageCopy = nullptr;

int32_t gaLogTable[kLogTableSize];
int32_t gaPow2Table[kPow2TableSize];
int32_t gaAtanRadTable[kAtanTableSize];
int32_t gaAtanDegTable[kAtanTableSize];
int32_t gaSinQuarterTable[kSinQuarterTableSize];
int32_t gaSinRadTable[kSinRadTableSize];

uint8_t* gpSymbolTemplates = nullptr;
uint8_t* gpHeadTemplates = nullptr;
int32_t gnTemplateHeader[4] = {0, 0, 0, 0};

void FreePageImages()
{
    delete gPageWorkImage;
    gPageWorkImage = nullptr;
    delete gPageWorkImageCopy;
    gPageWorkImageCopy = nullptr;
}
