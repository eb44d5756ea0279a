#pragma once

// The special-symbol engine's own state: the growable buffers of the tremolo search and of the
// segment infos, the pedal template table and its test, and the per-page release of everything the
// special-symbol stages hold.
//
// Life cycle: every buffer is empty when a page starts. The driver empties the segment infos before
// stage 0, FindTremolos empties the tremolo buffers when it starts, and FreeAIEngineTables (run by
// ResetRecognitionEngine after every page) frees all of it, including the page copies and scan
// arrays of the other special-symbol stages. Everything runs on the recognition worker thread.
//
// Growth: a buffer that is full grows by 20 zero-filled elements before the next one is written; a
// failed allocation leaves the buffer and its count as they were (the element is not added).

#include <cstdint>

class CxImage;
struct SEMSystem;

// One tremolo stroke, on the page while it is searched and relative to its system once it is stored
// in a result system (SEMTremol has the same layout).
struct TremoloRecord
{
    int32_t nStrokeY0, nStrokeX0, nStrokeY1, nStrokeX1;
    int32_t nAnchorY0, nAnchorX0, nAnchorY1, nAnchorX1;
    int32_t nCandidate;
    int32_t nType;  // 1 one-note tremolo, 2 two-note tremolo
    int32_t nStaff; // page staff while searched, staff index within the system once stored
    int32_t nThick; // pixels
    int32_t nExtra; // strokes beyond the first; -1 a removed record
    int32_t nSide;  // 1 when the stroke lies at or below the centre of its note
};

// A tremolo candidate taken from the beam lines.
struct TremoloCandidate
{
    int32_t nX0, nY0, nX1, nY1;
    int32_t nThickness; // 22.10
    int32_t nType;      // 1 or 2
};

struct SegmentInfo
{
    int32_t nLeft, nTop, nRight, nBottom;
};

struct AIEngineBuffers
{
    TremoloCandidate* pCandidates = nullptr;
    int nCandidateNum = 0;
    int nCandidateRoom = 0;
    TremoloRecord* pTempTremolos = nullptr;
    int nTempTremoloNum = 0;
    int nTempTremoloRoom = 0;
    SegmentInfo* pSegmentInfos = nullptr;
    int nSegmentInfoNum = 0;
    int nSegmentInfoRoom = 0;
};
extern thread_local AIEngineBuffers gAIEngine;

constexpr int kAIEngineGrowStep = 20;

// Room for one more element of each buffer (growth as above); false when it could not grow.
bool ResizeTremoloCandidateBuffer();
bool ResizeTempTremoloBuffer();
bool CreateNewSegmentInfos();
// Appends one element; false when the buffer could not grow (nothing added).
bool AddTremoloCandidate(const TremoloCandidate& candidate);
bool AddTempTremolo(const TremoloRecord& record);
bool AddNewSegmentInfo(const SegmentInfo& info);
// A result system's tremolo buffer (pTremols, nTremolArraySize, nTremolCount): room for one more
// record (20 at first, then 20 more each time it is full), then the record appended.
bool ResizeSystemTremoloBuffer(SEMSystem* pSystem);
bool AddTremoloToSystemBuffer(SEMSystem* pSystem, const TremoloRecord& record);

// Counts and capacities of the tremolo candidates and temporary tremolos become 0, buffers freed.
void TremoloInitialize();
void FreeTremoloCandidates();
void FreeTempTremolo();
void FreeSegmentInfos();
// Before stage 0: the segment infos are emptied.
void ClearSegmentInfos();

// Pedal templates --------------------------------------------------------------------------------
constexpr int kPedalStampSide = 48;
constexpr int kPedalStampBytes = kPedalStampSide * kPedalStampSide;
constexpr int kPedalTemplateBytes = 12 + kPedalStampBytes;

struct PedalTemplate
{
    int32_t nWidth;
    int32_t nHeight;
    int32_t nInkCount;
    uint8_t aPattern[kPedalStampBytes]; // 0 ink, anything else background
};

// The template file: a little-endian int32 count, then that many 2316-byte records. It lives in the
// environment folder of the application data ("AEnvironment/PedalSymbols.omp").
const char* PedalTemplateFileName();
// Reads the template file. A missing file, a negative count or a count that disagrees with the
// file's length loads nothing (the table stays empty). Ends with TremoloInitialize.
void LoadPedalTemplates();
int GetPedalTemplateCount();
void FreePedalTemplates();

// Whether the bitmap piece (one bit per pixel, index 0 ink) is a pedal mark; false at once when no
// templates are loaded and for a piece the stamp cannot be made of.
bool IsPedalPiece(const CxImage& piece);
// The piece's 48 x 48 stamp (0 ink, 255 background) in a new buffer the caller frees with delete[];
// null for a piece under 4 pixels wide or without rows.
uint8_t* GetPedalStamp(const CxImage& piece);
// Resamples an 8-bit 0/255 image and thresholds it at 127; 0 without touching the target for a null
// pointer or a zero size, else 1.
int DoPedalPreprocess(const uint8_t* pSource, int nSourceWidth, int nSourceHeight, uint8_t* pTarget,
                      int nTargetWidth, int nTargetHeight);
// The test against the loaded templates, in file order; *pdPercent gets the deciding overlap.
bool IsPedalSymbol(const uint8_t* pStamp, int nWidth, int nHeight, double* pdPercent);

// Small numeric helpers ----------------------------------------------------------------------------
double PowInt(int nExponent, double dBase);

// Frees everything the special-symbol stages hold: templates, tremolo buffers, segment infos, the
// whole-note scan arrays, the triplet tables and the page copies. Harmless when repeated.
void FreeAIEngineTables();
