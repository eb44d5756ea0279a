#pragma once

// Beamed notes arrive as one tall component: stems, the heads at their ends and the beams joining
// them, all touching. At stage 52 every such component is taken apart into stems (with their
// directions), heads and beam segments (with the number of beams each carries); stage 99 places the
// groups on the staves and bars with each head's staff step.
//
// Local coordinates are those of the component being analysed (column 0 its left edge, row 0 its
// top); published tables hold page pixels. All tables are engine globals of the current page,
// released by FreePieceTables. Recognition worker thread only.

#include "recognition/engine/aiengine/ComponentTables.h"

#include <array>
#include <cstdint>
#include <vector>

// Run scanners and blobs --------------------------------------------------------------------------
void ScanComponentVerticalRuns(Component* pRecords, int nCount);
void ScanComponentHorizontalRuns(Component* pRecords, int nCount);
struct BlobBox
{
    int32_t nLeft, nTop, nRight, nBottom; // right exclusive, bottom inclusive
};
// Blobs of horizontal runs ordered by row, then column; boxes written when pBoxes is given.
int FindBlobs(const HorizontalRunRec* pRuns, int nCount, std::vector<BlobBox>* pBoxes);
// Erases every horizontal ink run shorter than nLimit pixels.
void EraseShortHorizontalRuns(Component* pRecord, int nLimit);

// The candidate being analysed -----------------------------------------------------------------------
struct StemColumn
{
    int32_t nTop;
    int32_t x;
    int32_t nBottom;
    int32_t nLabel; // 0 no stem, > 0 a stem, -1 the shorter of two close stems
    int32_t nLength;
};

struct GroupBlob
{
    BlobBox box;
    double dClass; // 1 small, 2 head, 3 beam, 4 twin head
    double dScratch;
    int32_t nLabel; // beam label of a beam blob, -1 otherwise
};

struct BeamCandidateState
{
    Component work{};      // the candidate's pixels, changed by the erasing steps
    Component untouched{}; // taken before any erasure
    Component stemless{};  // horizontal runs under half a space erased
    int nOriginX = 0, nOriginY = 0;
    std::vector<StemColumn> stems;
    std::vector<GroupBlob> blobs;
};
extern thread_local BeamCandidateState gCandidate;

bool FindStemColumns(int nMinLength, int nStep, int nMaxWidth, int nTolerance, int nNeighbour);
void ClassifyGroupBlobs();
void RefineStemsAndBlobs(int nHeadWidth, int nJoinStep, int nTouch);
void LabelBeamBlobs();
void ExtendStemsToBlobs(int nReach);
bool StemTouchesRect(const StemColumn& stem, const BlobBox& box);
bool StemTouchesHeadSide(const StemColumn& stem, const BlobBox& box, int nReach);

// Stem groups of a candidate -----------------------------------------------------------------------
struct StemGroup
{
    int32_t nLabel;                            // -1 dropped
    std::vector<std::array<int32_t, 4>> stems; // x, top, bottom, spare
    std::vector<BlobBox> heads;                // left, top, right, bottom (right is the blob's)
    std::vector<BlobBox> beams;
    BlobBox box;
};
extern thread_local std::vector<StemGroup> gStemGroups;
bool BuildStemGroups();

// Published beam groups ------------------------------------------------------------------------------
constexpr int kStemUndetermined = 65535;
struct BeamSegment
{
    int32_t nStartY, nStartX, nEndY, nEndX;
    int32_t nCount;
};
struct BeamGroup
{
    std::vector<std::array<int32_t, 4>> stems; // x, top, bottom, spare (page pixels)
    std::vector<int32_t> directions;           // 1 up, 0 down, 65535 undetermined
    std::vector<BlobBox> heads;
    std::vector<BeamSegment> segments;
    BlobBox box;
};
extern thread_local std::vector<BeamGroup> gBeamGroupWork;
extern thread_local BeamGroup* gpstBeamGroup;
extern thread_local int gnBeamGroupNum;
extern thread_local Component* gpstTallComponent;
extern thread_local int gnTallComponentNum;

void CollectTallComponents();
void AnalyseBeamGroups();
void AnalyseBeamCandidate();
void TraceGroupBeams();
int StemDirectionFromBeams(const std::array<int32_t, 4>& stem, const std::vector<BlobBox>& beams);
void PublishBeamGroups();
void FreeBeamGroupTables();

// Beam groups on staves (stage 99) ------------------------------------------------------------------
struct BeamGroupHead
{
    int32_t nStaffShift; // 0, +1 or -1
    int32_t nStep;       // 255 when no bar holds the head or the step is too far
    int32_t anReserved[6];
};
struct BeamGroupStem
{
    std::vector<BeamGroupHead> heads;
    int32_t nDirection; // 0 down, 1 up, 255 undetermined
};
struct BeamGroupNote
{
    std::vector<std::array<int32_t, 2>> beamEnds; // row, column per stem
    std::vector<BeamGroupStem> stems;
    std::vector<int32_t> leftCounts;
    std::vector<int32_t> rightCounts;
    int32_t nStemCount = 0;
    int32_t nSystem = 0, nStaff = 0, nBar = 0;
};
extern thread_local std::vector<BeamGroupNote> gBeamGroupNotes;
void BuildBeamGroupNotes();
