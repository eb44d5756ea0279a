#pragma once

// The recognition engine's one door: a page image goes in, a result comes out. No exception
// leaves it; the engine is reset after every page, so the result owns everything a caller reads.
// Re-entrant across threads: every table a page's run writes is the thread's own, and what the runs share
// (the loaded model) is only read, so pages may be recognised on several threads at once. On one thread,
// one page at a time: a second call while a page is being recognised there is refused with the status Busy.

#include "recognition/engine/Progress.h"
#include "recognition/engine/ResultTree.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

class CxImage;

enum class RecognizeStatus
{
    Ok,        // the page ran to the end
    UserStop,  // the progress callback asked to stop
    Error,     // the page is unusable (no staves, ...) or a buffer could not be had
    Exception, // an internal check of the engine failed; nothing of the page is kept
    Busy,      // another page is being recognised on this thread; this one was not started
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

// A word the engine's text reader read in one of its text lines: the line's index, the box in page pixels
// (left-top point, exclusive right-bottom point) and the Latin-1 text.
struct RecognizedTextFragment
{
    int nArea = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    std::string text;
};

// A tuplet number the special-symbol stages saw near a staff: the digit (3 for one found by its size alone)
// and its box in page pixels, corners included.
struct RecognizedTripletCandidate
{
    int nNumber = 3;
    bool bRead = false; // the number is a digit the text pass read, not a 3 for a piece of a digit's size
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// An image piece shaped like an arpeggio line: its top-left page pixel and its height in pixels.
struct RecognizedArpeggio
{
    int x = 0;
    int y = 0;
    int nHeight = 0;
};

// A brace, bracket or bar-line group of a system: staves by their position within the system (top = 0).
struct RecognizedStaffConnection
{
    int nSystem = 0;
    int nKind = 0; // 1 brace, 2 bracket, 3 double bracket, 0 a group found by its bar lines
    bool bBarline = false;
    int nFirst = 0;
    int nLast = 0;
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
    // The rest of what the score builder reads besides the tree, kept under the same condition: the text
    // reader's words, the tuplet-number and arpeggio candidates, the systems' staff groups.
    std::vector<RecognizedTextFragment> textFragments;
    std::vector<RecognizedTripletCandidate> tripletCandidates;
    std::vector<RecognizedArpeggio> arpeggios;
    std::vector<RecognizedStaffConnection> staffConnections;
    bool IsOk() const { return status == RecognizeStatus::Ok; }
    // "ok", "UserStop", "error", "exception" or "busy".
    const char* StatusText() const;
};

struct RecognizePageRequest
{
    // Called with each stage number; a non-zero answer stops the page. Installed for the run only.
    OcrProgressFn pfnProgress = nullptr;
    // Copy the bitmap pieces and the builder's other lists out before the engine is reset (the run builds
    // the page from them, the model-data tools label the pieces).
    bool bKeepBitmapPieces = false;
    // The user's choice whether texts are read: off, the engine looks for no text areas on the page.
    bool bRecognizeTexts = true;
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
