#include "recognition/engine/aiengine/AIEngine.h"

#include "recognition/engine/ResultTree.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/aiengine/BitmapPreparation.h"
#include "recognition/engine/aiengine/TupletCandidates.h"
#include "recognition/engine/aiengine/WholeNotes.h"

#include "platform/imaging/CxImage.h"

#include <QByteArray>
#include <QFile>
#include <QStandardPaths>

#include <cmath>
#include <cstring>

thread_local AIEngineBuffers gAIEngine;

namespace {

struct PedalTable
{
    PedalTemplate* pTemplates = nullptr;
    int nCount = 0;
};
thread_local PedalTable gPedals;

// Makes room for one more element of a buffer that grows by 20; false when it cannot grow.
template <typename T> bool MakeRoomForOne(T** ppBuffer, int nCount, int* pnRoom)
{
    if (nCount < *pnRoom)
        return true;
    if (*ppBuffer == nullptr) {
        if (!EngineAlloc(ppBuffer, EngineByteCount(kAIEngineGrowStep, static_cast<int>(sizeof(T)))))
            return false;
        *pnRoom = kAIEngineGrowStep;
        return true;
    }
    if (!EngineResize(ppBuffer, *pnRoom, *pnRoom + kAIEngineGrowStep, static_cast<int>(sizeof(T))))
        return false;
    *pnRoom += kAIEngineGrowStep;
    return true;
}

int32_t ReadInt32LE(const char* p)
{
    const auto* q = reinterpret_cast<const uint8_t*>(p);
    return static_cast<int32_t>(q[0] | (q[1] << 8) | (q[2] << 16) | (static_cast<uint32_t>(q[3]) << 24));
}

} // namespace

static_assert(sizeof(TremoloRecord) == sizeof(SEMTremol), "system tremolo records share the layout");
static_assert(sizeof(PedalTemplate) == kPedalTemplateBytes, "the file record is read as it lies");

bool ResizeTremoloCandidateBuffer()
{
    return MakeRoomForOne(&gAIEngine.pCandidates, gAIEngine.nCandidateNum, &gAIEngine.nCandidateRoom);
}

bool ResizeTempTremoloBuffer()
{
    return MakeRoomForOne(&gAIEngine.pTempTremolos, gAIEngine.nTempTremoloNum, &gAIEngine.nTempTremoloRoom);
}

bool CreateNewSegmentInfos()
{
    return MakeRoomForOne(&gAIEngine.pSegmentInfos, gAIEngine.nSegmentInfoNum, &gAIEngine.nSegmentInfoRoom);
}

bool AddTremoloCandidate(const TremoloCandidate& candidate)
{
    if (!ResizeTremoloCandidateBuffer())
        return false;
    gAIEngine.pCandidates[gAIEngine.nCandidateNum++] = candidate;
    return true;
}

bool AddTempTremolo(const TremoloRecord& record)
{
    if (!ResizeTempTremoloBuffer())
        return false;
    gAIEngine.pTempTremolos[gAIEngine.nTempTremoloNum++] = record;
    return true;
}

bool AddNewSegmentInfo(const SegmentInfo& info)
{
    if (!CreateNewSegmentInfos())
        return false;
    gAIEngine.pSegmentInfos[gAIEngine.nSegmentInfoNum++] = info;
    return true;
}

bool ResizeSystemTremoloBuffer(SEMSystem* pSystem)
{
    if (!pSystem)
        return false;
    int nRoom = pSystem->nTremolArraySize;
    const bool bRoom = MakeRoomForOne(&pSystem->pTremols, pSystem->nTremolCount, &nRoom);
    pSystem->nTremolArraySize = nRoom;
    return bRoom;
}

bool AddTremoloToSystemBuffer(SEMSystem* pSystem, const TremoloRecord& record)
{
    if (!ResizeSystemTremoloBuffer(pSystem))
        return false;
    std::memcpy(&pSystem->pTremols[pSystem->nTremolCount++], &record, sizeof(SEMTremol));
    return true;
}

void FreeTremoloCandidates()
{
    EngineFree(&gAIEngine.pCandidates);
}

void FreeTempTremolo()
{
    EngineFree(&gAIEngine.pTempTremolos);
}

void FreeSegmentInfos()
{
    EngineFree(&gAIEngine.pSegmentInfos);
}

void TremoloInitialize()
{
    gAIEngine.nCandidateNum = gAIEngine.nCandidateRoom = 0;
    gAIEngine.nTempTremoloNum = gAIEngine.nTempTremoloRoom = 0;
    FreeTremoloCandidates();
    FreeTempTremolo();
}

void ClearSegmentInfos()
{
    gAIEngine.nSegmentInfoNum = gAIEngine.nSegmentInfoRoom = 0;
    FreeSegmentInfos();
}

// Pedal templates -----------------------------------------------------------------------------------

const char* PedalTemplateFileName()
{
    return "AEnvironment/PedalSymbols.omp";
}

void FreePedalTemplates()
{
    delete[] gPedals.pTemplates;
    gPedals = PedalTable{};
}

int GetPedalTemplateCount()
{
    return gPedals.nCount;
}

void LoadPedalTemplates()
{
    FreePedalTemplates();
    const QString root = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QFile file(root + QLatin1Char('/') + QLatin1String(PedalTemplateFileName()));
    if (!root.isEmpty() && file.open(QIODevice::ReadOnly)) {
        const QByteArray data = file.readAll();
        // The count is the format's only check: it must describe the file's length exactly.
        if (data.size() >= 4) {
            const int32_t nCount = ReadInt32LE(data.constData());
            const qint64 nExpected = 4 + static_cast<qint64>(nCount) * kPedalTemplateBytes;
            if (nCount > 0 && nExpected == data.size()) {
                gPedals.pTemplates = new (std::nothrow) PedalTemplate[nCount];
                if (gPedals.pTemplates) {
                    std::memcpy(gPedals.pTemplates, data.constData() + 4,
                                static_cast<size_t>(nCount) * kPedalTemplateBytes);
                    gPedals.nCount = nCount;
                }
            }
        }
    }
    TremoloInitialize();
}

int DoPedalPreprocess(const uint8_t* pSource, int nSourceWidth, int nSourceHeight, uint8_t* pTarget,
                      int nTargetWidth, int nTargetHeight)
{
    if (!pSource || !pTarget || nSourceWidth <= 0 || nSourceHeight <= 0 || nTargetWidth <= 0 ||
        nTargetHeight <= 0)
        return 0;
    const int w = nSourceWidth;
    const int h = nSourceHeight;
    // Along rows into a W x h intermediate; the column end test is w - 1, the row end test h.
    uint8_t* pMiddle = new uint8_t[static_cast<size_t>(nTargetWidth) * h];
    const double s = static_cast<double>(nTargetWidth) / w;
    for (int y = 0; y < h; ++y) {
        const uint8_t* pRow = pSource + static_cast<size_t>(y) * w;
        for (int j = 0; j < nTargetWidth; ++j) {
            int x0 = static_cast<int>(std::floor(j / s));
            if (x0 > w - 1)
                x0 = w - 1;
            int x1 = x0 + 1 < w - 1 ? x0 + 1 : x0;
            double dValue = ((j - s * x0) / s) * (pRow[x1] - pRow[x0]);
            pMiddle[static_cast<size_t>(y) * nTargetWidth + j] =
                static_cast<uint8_t>(static_cast<int>(dValue) + pRow[x0]);
        }
    }
    const double t = static_cast<double>(nTargetHeight) / h;
    for (int i = 0; i < nTargetHeight; ++i) {
        int y0 = static_cast<int>(std::floor(i / t));
        if (y0 > h - 1)
            y0 = h - 1;
        const double f = (i - t * y0) / t;
        const int y1 = y0 + 1 < h ? y0 + 1 : y0;
        for (int j = 0; j < nTargetWidth; ++j) {
            int p0 = pMiddle[static_cast<size_t>(y0) * nTargetWidth + j];
            int p1 = pMiddle[static_cast<size_t>(y1) * nTargetWidth + j];
            int v = static_cast<int>((p1 - p0) * f) + p0;
            pTarget[static_cast<size_t>(i) * nTargetWidth + j] = v > 127 ? 255 : 0;
        }
    }
    delete[] pMiddle;
    return 1;
}

uint8_t* GetPedalStamp(const CxImage& piece)
{
    const int w = piece.GetWidth() - piece.GetWidth() % 4;
    const int h = piece.GetHeight();
    if (w <= 0 || h <= 0 || piece.GetBpp() != 1)
        return nullptr;
    uint8_t* pBytes = new uint8_t[static_cast<size_t>(w) * h];
    for (int y = 0; y < h; ++y) {
        const uint8_t* pRow = piece.GetBits(y);
        for (int x = 0; x < w; ++x)
            pBytes[static_cast<size_t>(y) * w + x] = (pRow[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0;
    }
    uint8_t* pStamp = new uint8_t[kPedalStampBytes];
    if (!DoPedalPreprocess(pBytes, w, h, pStamp, kPedalStampSide, kPedalStampSide)) {
        delete[] pStamp;
        pStamp = nullptr;
    }
    delete[] pBytes;
    return pStamp;
}

bool IsPedalSymbol(const uint8_t* pStamp, int nWidth, int nHeight, double* pdPercent)
{
    if (!pStamp || gPedals.nCount <= 0)
        return false;
    int z = 0;
    for (int i = 0; i < kPedalStampBytes; ++i)
        z += pStamp[i] == 0;
    const double dInk = z * 100.0 / kPedalStampBytes;
    const int nCutWidth = nWidth - nWidth % 4;
    for (int k = 0; k < gPedals.nCount; ++k) {
        const PedalTemplate& tpl = gPedals.pTemplates[k];
        if (tpl.nWidth <= 0 || tpl.nHeight <= 0)
            continue;
        const double dWidthRatio = static_cast<double>(nCutWidth) / tpl.nWidth * 100.0;
        const double dHeightRatio = static_cast<double>(nHeight) / tpl.nHeight * 100.0;
        if (dWidthRatio < 85 || dWidthRatio > 115 || dHeightRatio < 85 || dHeightRatio > 115)
            continue;
        if (std::abs(tpl.nInkCount - z) * 100.0 / kPedalStampBytes > 10)
            continue;
        int nBoth = 0;
        for (int i = 0; i < kPedalStampBytes; ++i)
            nBoth += tpl.aPattern[i] == 0 && pStamp[i] == 0;
        const double v = nBoth * 100.0 / kPedalStampBytes;
        if ((dInk >= 30 && dInk <= 50 && v >= 35) || v >= 42) {
            if (pdPercent)
                *pdPercent = v;
            return true;
        }
    }
    return false;
}

bool IsPedalPiece(const CxImage& piece)
{
    if (gPedals.nCount <= 0)
        return false;
    uint8_t* pStamp = GetPedalStamp(piece);
    if (!pStamp)
        return false;
    double dPercent = 0;
    bool bPedal = IsPedalSymbol(pStamp, piece.GetWidth(), piece.GetHeight(), &dPercent);
    delete[] pStamp;
    return bPedal;
}

double PowInt(int nExponent, double dBase)
{
    return std::pow(dBase, nExponent);
}

void FreeAIEngineTables()
{
    FreePedalTemplates();
    gAIEngine.nCandidateNum = gAIEngine.nCandidateRoom = 0;
    FreeTremoloCandidates();
    gAIEngine.nTempTremoloNum = gAIEngine.nTempTremoloRoom = 0;
    FreeTempTremolo();
    ClearSegmentInfos();
    FreeWholeNoteScanArrays();
    FreeTripletCandidates();
    FreeGapClosingCopies();
}
