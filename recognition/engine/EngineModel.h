#pragma once

#include <cstdint>

// The recognition model: one buffer in which the engine's model sections lie at fixed offsets.
// The engine copies records out of a section with DescrambleModelSection, which also removes the
// section's byte mask. The buffer is loaded once by the application and read by every page.

constexpr int kOcrModelSize = 720512;
constexpr int kOcrModelSectionCount = 7;
// Base offset of each section kind; a section runs up to the next base (the last to the end).
constexpr int kOcrModelSectionBase[kOcrModelSectionCount] = {0,      514688, 645888, 689024,
                                                             710144, 720512, 725760};
constexpr int kOcrModelMaskSize = 64;
extern const uint8_t kOcrModelMask[kOcrModelMaskSize];

// Section sizes the engine relies on.
constexpr int kModelDirectionTableBytes = 131072; // section 1
constexpr int kModelDistanceTableBytes = 10240;   // section 4
constexpr int kModelNgramAlphabet = 27;           // section 3 header
constexpr int kModelNgramBytes = 4 + 256 + 27 + 27 * 27 + 27 * 27 * 27;
// The 256 x 256 weighted-difference table of the template distances fills the last 65,536 bytes of
// section 0; the letter records at the start of that section must end before it.
constexpr int kModelWeightTableSection = 0;
constexpr int kModelWeightTableBytes = 256 * 256;
constexpr int kModelWeightTablePosition = 514688 - kModelWeightTableBytes;

extern uint8_t* g_pOcrModel; // null before loading
extern int g_nOcrModelSize;

// Reads the model file into g_pOcrModel. False (and no model) when the file cannot be read or is
// shorter than the model layout.
bool LoadOcrModelFile(const char* pszPath);
// Takes a copy of an in-memory model of the model layout; false when it is too short.
// Both refuse a model whose template section is damaged (the reason goes to the engine's log) and
// leave no model loaded then.
bool SetOcrModelData(const uint8_t* pData, int nSize);
void FreeOcrModel();
bool IsOcrModelLoaded();

// End of the bytes a section may hold (the next section's base, or the model size).
int GetModelSectionEnd(int nKind);

// Copies nCount records of nRecordSize bytes of section nKind, from *pnPosition on, unmasks them
// and advances *pnPosition. A read outside the loaded model ends the page (OCRException).
void DescrambleModelSection(void* pDestination, int nRecordSize, int nCount, int nKind, int* pnPosition);
