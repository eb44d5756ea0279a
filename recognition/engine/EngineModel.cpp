#include "recognition/engine/EngineModel.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/SymbolTemplates.h"

#include <QLoggingCategory>

#include <cstdio>
#include <cstring>
#include <vector>

// The mask is a format detail of the model sections, not a secret: the model writer applies the
// same bytes.
const uint8_t kOcrModelMask[kOcrModelMaskSize] = {
    0x52, 0x2B, 0x3A, 0x2B, 0x34, 0x9C, 0xD0, 0x61, 0xF5, 0x35, 0x92, 0x5D, 0x65, 0xDB, 0x7B, 0x7B,
    0x0C, 0xCD, 0x2C, 0x51, 0xAA, 0xA5, 0x31, 0xDB, 0x08, 0xD9, 0xB4, 0x1A, 0xEF, 0x7E, 0x7F, 0x92,
    0x12, 0xB5, 0x0A, 0x74, 0x95, 0x4F, 0xA8, 0xCB, 0x07, 0x8F, 0x3E, 0x61, 0xF5, 0x92, 0x66, 0x17,
    0xD8, 0x67, 0xE5, 0xA5, 0xC6, 0xDD, 0xC9, 0xF3, 0x48, 0xC1, 0xDF, 0xA6, 0x51, 0x40, 0x65, 0xE2};

Q_LOGGING_CATEGORY(lcEngineModel, "cantivo.engine.model")

uint8_t* g_pOcrModel = nullptr;
int g_nOcrModelSize = 0;

int GetModelSectionEnd(int nKind)
{
    if (nKind < 0 || nKind >= kOcrModelSectionCount)
        return 0;
    int nEnd = nKind + 1 < kOcrModelSectionCount ? kOcrModelSectionBase[nKind + 1] : kOcrModelSize;
    nEnd = nEnd < kOcrModelSize ? nEnd : kOcrModelSize;
    // Sections that begin at or past the end of the model hold nothing.
    return nEnd > kOcrModelSectionBase[nKind] ? nEnd : kOcrModelSectionBase[nKind];
}

bool SetOcrModelData(const uint8_t* pData, int nSize)
{
    FreeOcrModel();
    if (!pData || nSize < kOcrModelSize)
        return false;
    // A damaged template section is refused here, once, rather than on every page.
    if (const char* pszProblem = CheckTemplateSection(pData, nSize)) {
        qCWarning(lcEngineModel) << "recognition model refused:" << pszProblem;
        return false;
    }
    g_pOcrModel = new uint8_t[static_cast<size_t>(nSize)];
    std::memcpy(g_pOcrModel, pData, static_cast<size_t>(nSize));
    g_nOcrModelSize = nSize;
    return true;
}

bool LoadOcrModelFile(const char* pszPath)
{
    FreeOcrModel();
    FILE* pFile = std::fopen(pszPath, "rb");
    if (!pFile)
        return false;
    std::vector<uint8_t> data;
    uint8_t aChunk[65536];
    size_t n;
    while ((n = std::fread(aChunk, 1, sizeof aChunk, pFile)) > 0) {
        data.insert(data.end(), aChunk, aChunk + n);
        if (data.size() > static_cast<size_t>(kOcrModelSize) * 4)
            break; // not a model; do not read an arbitrarily large file
    }
    bool bOk = !std::ferror(pFile) && data.size() <= static_cast<size_t>(kOcrModelSize) * 4;
    std::fclose(pFile);
    return bOk && SetOcrModelData(data.data(), static_cast<int>(data.size()));
}

void FreeOcrModel()
{
    delete[] g_pOcrModel;
    g_pOcrModel = nullptr;
    g_nOcrModelSize = 0;
}

bool IsOcrModelLoaded()
{
    return g_pOcrModel != nullptr;
}

void DescrambleModelSection(void* pDestination, int nRecordSize, int nCount, int nKind, int* pnPosition)
{
    if (nCount == 0)
        return;
    OcrAssert(g_pOcrModel != nullptr && nRecordSize >= 0 && nCount > 0);
    // Kinds without a section of their own read from the start of the model.
    if (nKind < 0 || nKind >= kOcrModelSectionCount)
        nKind = 0;
    OcrAssert(*pnPosition >= 0);
    long long nBytes = static_cast<long long>(nRecordSize) * nCount;
    long long nStart = static_cast<long long>(kOcrModelSectionBase[nKind]) + *pnPosition;
    // A count taken from a damaged header must not read past the section or the buffer.
    OcrAssert(nStart + nBytes <= GetModelSectionEnd(nKind) && nStart + nBytes <= g_nOcrModelSize);
    uint8_t* pOut = static_cast<uint8_t*>(pDestination);
    const uint8_t* pIn = g_pOcrModel + nStart;
    for (long long i = 0; i < nBytes; ++i)
        pOut[i] = pIn[i] ^ kOcrModelMask[(i + *pnPosition) % kOcrModelMaskSize];
    *pnPosition += static_cast<int>(nBytes);
}
