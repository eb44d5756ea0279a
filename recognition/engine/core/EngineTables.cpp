/*
 * Defines the storage behind the engine's shared page, lookup and template tables. Each variable
 * is thread-local, so a thread sees only the values it set itself, and FreePageImages has to run
 * on the thread that installed the images.
 */
#include "recognition/engine/core/EngineTables.h"

#include "platform/imaging/CxImage.h"

thread_local EngineBitmap* gpPageBitmap = nullptr;
thread_local int gnPageWidth = 0;
thread_local int gnPageHeight = 0;
thread_local int gnPageRowWords = 0;
thread_local uint32_t* gpdwPageRows = nullptr;
thread_local EngineBitmap* gpSavedPageBitmap = nullptr;

thread_local CxImage* gPageWorkImage = nullptr;
thread_local CxImage* gPageWorkImageCopy = nullptr;

thread_local int32_t gaLogTable[kLogTableSize];
thread_local int32_t gaPow2Table[kPow2TableSize];
thread_local int32_t gaAtanRadTable[kAtanTableSize];
thread_local int32_t gaAtanDegTable[kAtanTableSize];
thread_local int32_t gaSinQuarterTable[kSinQuarterTableSize];
thread_local int32_t gaSinRadTable[kSinRadTableSize];

thread_local uint8_t* gpSymbolTemplates = nullptr;
thread_local uint8_t* gpHeadTemplates = nullptr;
thread_local int32_t gnTemplateHeader[4] = {0, 0, 0, 0};

void FreePageImages()
{
    // Deleting null does nothing and both pointers are cleared, so a repeated call is harmless.
    delete gPageWorkImage;
    gPageWorkImage = nullptr;
    delete gPageWorkImageCopy;
    gPageWorkImageCopy = nullptr;
}
