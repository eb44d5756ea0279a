#pragma once

// The engine's process-wide tables in one place. They live on the recognition worker thread only,
// one page at a time: InitEngineTables (stage 00) builds the lookup tables, ReleaseEngineBuffers
// frees every heap block an engine module holds, and ResetRecognitionEngine returns every count to
// zero after each page (all three in EnginePipeline.h, above the stages they reach). Each module owns
// and frees its own buffers; this header names the shared ones.

#include <cstdint>

class CxImage;
struct EngineBitmap; // image/PageBitmap.h

// Page bitmap (stage 01) -----------------------------------------------------------------------
extern thread_local EngineBitmap* gpPageBitmap;      // null before stage 01 and after release
extern thread_local int gnPageWidth;                 // pixels
extern thread_local int gnPageHeight;                // pixels
extern thread_local int gnPageRowWords;              // 32-bit words per row
extern thread_local uint32_t* gpdwPageRows;          // first word of row 0 of gpPageBitmap
extern thread_local EngineBitmap* gpSavedPageBitmap; // the copy kept by SavePageBitmap, null when none

// The page's working one-bit image (palette entry 0 black, entry 1 white) and its copy, installed
// by the recognition run before the engine starts; stage 01 reads gPageWorkImage.
extern thread_local CxImage* gPageWorkImage;
extern thread_local CxImage* gPageWorkImageCopy;
void FreePageImages();

// Fixed-point lookup tables (built by BuildMathTables at stage 00) -----------------------------
constexpr int kLogTableSize = 257;         // ln((256 + i) / 256) * 2^22
constexpr int kPow2TableSize = 513;        // 2^(-i / 512) * 2^22
constexpr int kAtanTableSize = 1025;       // atan(i / 1024), in 1/2048 rad and in 1/100 degree
constexpr int kSinQuarterTableSize = 1025; // sin(pi * i / 2048) * 2^20
constexpr int kSinRadTableSize = 1610;     // sin(i / 1024) * (1 + 2^-24) * 2^21
extern thread_local int32_t gaLogTable[kLogTableSize];
extern thread_local int32_t gaPow2Table[kPow2TableSize];
extern thread_local int32_t gaAtanRadTable[kAtanTableSize];
extern thread_local int32_t gaAtanDegTable[kAtanTableSize];
extern thread_local int32_t gaSinQuarterTable[kSinQuarterTableSize];
extern thread_local int32_t gaSinRadTable[kSinRadTableSize];

// Symbol and head templates from section 2 of the recognition model --------------------------
constexpr int kSymbolTemplateBytes = 260;
constexpr int kHeadTemplateBytes = 204;
extern thread_local uint8_t* gpSymbolTemplates;  // header[1] records of 260 bytes
extern thread_local uint8_t* gpHeadTemplates;    // header[3] records of 204 bytes
extern thread_local int32_t gnTemplateHeader[4]; // [1] symbol templates, [3] head templates
