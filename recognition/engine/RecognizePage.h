#pragma once

// The recognition engine's one door: a page image goes in, a result comes out. No exception
// leaves it; the engine is reset after every page, so the result owns everything a caller reads.
// One page at a time: a second call while a page is being recognised is refused at once with the
// status Busy (the engine's tables are process-wide).

#include "recognition/engine/Progress.h"
#include "recognition/engine/ResultTree.h"

#include <QString>

#include <memory>
#include <vector>

class CxImage;

enum class RecognizeStatus
{
    Ok,        // the page ran to the end
    UserStop,  // the progress callback asked to stop
    Error,     // the page is unusable (no staves, ...) or a buffer could not be had
    Exception, // an internal check of the engine failed; nothing of the page is kept
    Busy,      // another page is being recognised; this one was not started
};

// One staff of the page as the staff search left it. Positions are page pixels; values marked
// 22.10 are fixed point with 10 fraction bits.
struct RecognizedStaff
{
    int nLeft = 0;  // first column
    int nRight = 0; // column after the last one
    int nSystem = 0;
    bool bOneLine = false;
    int nSpacing = 0; // 22.10
    int nSlant = 0;   // 1/1024 pixel per column
    // Per column nLeft .. nRight - 1, y of line k's centre, 22.10 (0 = top line).
    std::vector<int> lineY[5];
    // y of line 0..4 at column x, 22.10; x clamped to the staff's extent; 0 without columns.
    int LineYFix(int nLine, int x) const;
};

// The staff table of a page, copied out of the engine before it is reset.
struct RecognizedStaffData
{
    std::vector<RecognizedStaff> staves; // top to bottom
    int nGlobalSlant = 0;                // 1/1024 pixel per column
    int nPageStaffSpacing = 0;           // 22.10
    int SystemCount() const { return staves.empty() ? 0 : staves.back().nSystem + 1; }
};

// One bitmap piece of the page as the engine cut it for the symbol classifier: its top-left page pixel and
// a one-bit copy (palette index 0 black), first stored row the piece's top row.
struct RecognizedBitmapPiece
{
    int x = 0;
    int y = 0;
    std::shared_ptr<const CxImage> image;
};

// The result tree of one page, handed over by the engine; freed with the last reference.
using OcrResultTree = std::shared_ptr<const SEMMusicData>;

struct RecognizePageResult
{
    RecognizeStatus status = RecognizeStatus::Error;
    QString message;               // why the page did not run to the end; empty when Ok
    int nStageReached = -1;        // last stage number (0..100) the run reported, -1 when it did not start
    RecognizedStaffData staffData; // also kept for UserStop and Error: what the search found so far
    OcrResultTree resultTree;      // the page's result tree; null unless Ok
    // The page's bitmap pieces, when the request asked for them and the engine got as far as cutting them
    // (also for Error and UserStop); empty otherwise.
    std::vector<RecognizedBitmapPiece> bitmapPieces;
    bool IsOk() const { return status == RecognizeStatus::Ok; }
    // "ok", "UserStop", "error", "exception" or "busy".
    const char* StatusText() const;
};

struct RecognizePageRequest
{
    // Called with each stage number; a non-zero answer stops the page. Installed for the run only.
    OcrProgressFn pfnProgress = nullptr;
    // Copy the bitmap pieces out before the engine is reset (the model-data tools label them).
    bool bKeepBitmapPieces = false;
};

// Recognises one one-bit page image (palette entry 0 black, entry 1 white). The engine takes the
// image; the recognition model must be loaded (EngineModel.h).
RecognizePageResult RecognizePage(std::unique_ptr<CxImage> page,
                                  const RecognizePageRequest& request = RecognizePageRequest());

// Copies the engine's current staff table (also used by tests that build a table by hand).
RecognizedStaffData CaptureStaffData();

// Puts every process-wide value of the engine back to its start: the page tables, the loaded model and the
// allocation-failure switch tests use. For the process reset between tests; never while a page runs.
void ResetEngineProcessState();
