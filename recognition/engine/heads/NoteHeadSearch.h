#pragma once

// The note-head search (stages 32 to 39). Every place a head can sit (the eleven steps of a staff,
// and every ledger line with the space beyond it) is a head-position line. Along each line the
// ends of the horizontal black runs near it vote, through a tabulated head outline, for the columns
// of a head's left and right edge; local maxima of the votes are paired at plausible head widths
// into candidates of four kinds (0 black, 1 open, 2 whole, 4 small; kind 3 shares the list of 2).
// The candidate scoring (HeadCandidates.h) rates them against the model's head templates and
// copies the accepted ones into the note-head table (NoteHeads.h).
//
// Coordinates are page pixels. Every buffer here is engine memory, allocated at stage 32 and freed
// by FreeNoteHeadBuffers with the engine's release after the page (also after a stop).

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcEngineHeads)

struct HorizontalRun
{
    int nRow;
    int nStart; // first black column
    int nEnd;   // first white column after the run
};

struct HeadPositionLine
{
    int nLeft;  // first column
    int nRight; // column after the last one
    int nStaff;
    int nStep;     // staff step (half staff spaces from the middle line, downward positive)
    int bOnLedger; // 1 for the two entries of a ledger line
    int nLedgerY;  // the row of a ledger entry; the smallest int for staff steps
};

struct RunEnd
{
    int nColumn;
    int nLength; // length of its run
    int nOffset; // run row minus the line's row at that column
};

constexpr int kHeadRejected = 100000; // validity of a candidate no model accepts
constexpr int kHeadCandidateGrowth = 4000;

struct HeadCandidate
{
    int nStaff;
    int nStep;
    int nLeft;
    int nRight;    // column after the head
    int nCentreY;  // 22.10, the line's row at the middle column
    int nValidity; // distance to the closest head model, lower is better
    int nKind;     // set in the merged lists of the scoring only
};

struct HeadCandidateList
{
    HeadCandidate* pstRecords;
    int nCount;
    int nCapacity;
    int nAllowance; // grown by the width statistics; an eighth of it widens the kind's limits
};

// One row of a head template. Vote weights cover column offsets -nHalfColumns .. nHalfColumns - 1
// relative to a run end.
struct HeadTemplateRow
{
    int nVoteFirst;
    int nVoteEnd;
    int nOutlineFirst;
    int nOutlineEnd;
};

// The rows are sized for the staff they were built for: a large staff space gets more rows and a
// wider vote range rather than writing past a fixed table.
struct HeadTemplate
{
    int nFirstRow;    // row offset of the first row
    int nEndRow;      // row offset after the last row
    int nStaff;       // staff the rows were computed for, -1 before the first use
    int nRowRoom;     // rows allocated
    int nHalfColumns; // column offsets -nHalfColumns .. nHalfColumns - 1
    HeadTemplateRow* pstRows;
    int* pnWeights; // nRowRoom rows of 2 * nHalfColumns weights
};

enum HeadTemplateIndex
{
    kTiltedLeft,
    kTiltedRight,
    kSymmetricLeft,
    kSymmetricRight,
    kSmallLeft,
    kSmallRight,
    kHeadTemplateCount
};

enum HeadColumnArray
{
    kLeftRowVotes,
    kLeftRowSupport,
    kLeftScore,
    kLeftSupport,
    kLeftPeaks,
    kRightRowVotes,
    kRightRowSupport,
    kRightScore,
    kRightSupport,
    kRightPeaks,
    kHeadColumnArrayCount
};

struct NoteHeadSearch
{
    HorizontalRun* pstRuns = nullptr;
    int nRunNum = 0;
    HeadPositionLine* pstLines = nullptr;
    int nLineNum = 0;
    RunEnd* pstLeftEnds = nullptr;
    RunEnd* pstRightEnds = nullptr;
    int nLeftEndNum = 0;
    int nRightEndNum = 0;
    int nRunEndCapacity = 0;
    HeadTemplate aTemplates[kHeadTemplateCount] = {};
    int* apnColumns[kHeadColumnArrayCount] = {};
    HeadCandidateList aLists[4] = {}; // kinds 0, 1, 2 (and 3), 4
    int aRightProfiles[3][17] = {};   // tilted, symmetric, small
};
extern thread_local NoteHeadSearch gHeadSearch;

// Stages 32 to 39; 0, -1 when a progress check asked to stop, or kNoHeadModels when candidates
// of a kind were found for which the model has no usable head template (logged; the page cannot
// be read).
constexpr int kNoHeadModels = -2;
int FindNoteHeads();
void FreeNoteHeadBuffers();

// Steps of the search, in the order FindNoteHeads runs them.
void CollectHorizontalRuns();
int ScanHorizontalRuns(HorizontalRun* pRuns);
bool NextHorizontalRun(int nFrom, int nLimit, int nRow, int* pnStart, int* pnEnd);
void BuildHeadPositionLines();
void CollectRunEndsNearLine(const HeadPositionLine& line);
void SortRunEnds();
void FindHeadCandidatesOnLine(const HeadPositionLine& line);

int GetHeadLineY(const HeadPositionLine& line, int x);
int GetHeadLineYFixed(const HeadPositionLine& line, int x);

// The list that holds a kind (3 shares the list of 2); another kind raises OCRException.
HeadCandidateList* GetHeadCandidateList(int nKind);
void InitHeadCandidateList(HeadCandidateList* pList);
void ReserveHeadCandidates(HeadCandidateList* pList, int n);
void FreeHeadCandidateList(HeadCandidateList* pList);

// Edge templates and voting.
void MirrorHeadProfile(int* pnRight, const int* pnLeft);
void PrepareHeadTemplates(int nStaff);
void ScoreHeadEdges(const HeadPositionLine& line, HeadTemplate* pLeft, HeadTemplate* pRight);
void KeepEdgePeaks(const HeadPositionLine& line, int* pnPeaks, const int* pnScore, int nReach);
void PairHeadEdges(const HeadPositionLine& line, int nKind);
int GetHeadMinWidth(int nStaff, int nKind);
int GetHeadMaxWidth(int nStaff, int nKind);
int ProfileTolerance(int u, int v, int nSpace);
