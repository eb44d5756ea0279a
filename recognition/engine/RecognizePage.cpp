/*
 * Runs one page through the engine, whose state lives in per-thread globals, and returns the
 * outcome as an object that outlives that state. RecognizePage refuses a nested call, installs the
 * progress callback, resets the engine and lets RunPage do the work. RunPage hands the image to
 * the globals, runs the stages and copies staves, pieces and lists out; the result tree is moved
 * instead. All of this must happen before the closing reset, which clears the engine for the next
 * page. Exceptions end as a status in the result.
 */
#include "recognition/engine/RecognizePage.h"
#include "recognition/engine/result/EngineStateDump.h"
#include "recognition/engine/text/TextReader.h"

#include "platform/imaging/CxImage.h"
#include "recognition/engine/EngineModel.h"
#include "recognition/engine/EnginePipeline.h"
#include "recognition/engine/aiengine/TupletCandidates.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineOptions.h"
#include "recognition/engine/core/EngineTables.h"
#include "recognition/engine/segments/Segmentation.h"
#include "recognition/engine/staff/StaffConnections.h"
#include "recognition/engine/staff/StaffTable.h"
#include "recognition/engine/text/TextLines.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

namespace {

// Set while a page runs on this thread. The engine's tables are per thread, so pages on other threads run
// beside it; a second page on the same thread (a progress callback that starts one) would overwrite them.
thread_local bool gbEngineBusy = false;

// Only the guard that found the flag clear owns it. A nested guard leaves the flag set when it
// goes, so the outer page stays protected until its own guard ends, also when an exception unwinds
// it.
class BusyGuard
{
public:
    BusyGuard() : m_bOwned(!gbEngineBusy) { gbEngineBusy = true; }
    ~BusyGuard()
    {
        if (m_bOwned)
            gbEngineBusy = false;
    }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;
    bool Owned() const { return m_bOwned; }

private:
    bool m_bOwned;
};

// Installs the request's progress callback for one page and puts the previous one back.
class ProgressGuard
{
public:
    // The old callback is saved in the initialiser, before the body overwrites it.
    explicit ProgressGuard(OcrProgressFn pfn) : m_pfnPrevious(gpfnOcrProgress) { gpfnOcrProgress = pfn; }
    ~ProgressGuard() { gpfnOcrProgress = m_pfnPrevious; }
    ProgressGuard(const ProgressGuard&) = delete;
    ProgressGuard& operator=(const ProgressGuard&) = delete;

private:
    OcrProgressFn m_pfnPrevious;
};

// Deleter of the handed-over tree: first the blocks the structure points to, then the structure
// itself, which TakeResultTree allocated.
void FreeHandedOverTree(SEMMusicData* pData)
{
    FreeOcrMusicData(pData);
    delete pData;
}

// Moves the engine's result tree into a block of its own, so that the reset leaves it alone.
OcrResultTree TakeResultTree()
{
    if (!gOcrMusicData.pPages)
        return nullptr;
    // The copy shares its inner pointers with the global, so zeroing the global makes the copy
    // their single holder. If the allocation throws, the global still has the tree and the reset
    // can release it.
    auto* pData = new SEMMusicData(gOcrMusicData);
    std::memset(&gOcrMusicData, 0, sizeof gOcrMusicData);
    return OcrResultTree(pData, FreeHandedOverTree);
}

// The engine is back in its initial state and holds no page image.
void ResetEngine()
{
    ResetRecognitionEngine();
    FreePageImages();
}

std::vector<RecognizedBitmapPiece> CopyBitmapPieces()
{
    std::vector<RecognizedBitmapPiece> pieces;
    if (!gpSemPageSymbols || !gpSemPageSymbols->pPieces || gpSemPageSymbols->nPieceCount <= 0)
        return pieces;
    pieces.reserve(static_cast<size_t>(gpSemPageSymbols->nPieceCount));
    for (int i = 0; i < gpSemPageSymbols->nPieceCount; ++i) {
        const SEMBitmapPiece& source = gpSemPageSymbols->pPieces[i];
        // Invalid images are skipped, so an index in the result need not match the engine's piece
        // index.
        if (!source.image.IsValid())
            continue;
        RecognizedBitmapPiece piece;
        piece.x = source.x;
        piece.y = source.y;
        piece.image = std::make_shared<const CxImage>(source.image);
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// The other lists the builder reads, copied with their counts checked against their arrays.
void CopyBuilderLists(RecognizePageResult* pResult)
{
    if (gTextLines.pstLines) {
        for (int l = 0; l < gTextLines.nLineNum; ++l) {
            const TextLine& line = gTextLines.pstLines[l];
            for (int w = 0; line.pstWord && w < line.nWordNum; ++w) {
                const TextWord& word = line.pstWord[w];
                RecognizedTextFragment fragment;
                // All words of one text line get the same area number, the index of that line.
                fragment.nArea = l;
                fragment.left = word.nLeft;
                fragment.top = word.nTop;
                fragment.right = word.nRight;
                fragment.bottom = word.nBottom;
                // The length is bounded by the array, so a text that fills it without a terminator
                // is taken whole and not read beyond its end.
                fragment.text.assign(word.szText, strnlen(word.szText, sizeof word.szText));
                pResult->textFragments.push_back(std::move(fragment));
            }
        }
    }
    const TripletCandidate* pCandidates = GetTripletCandidates();
    // The reported count is capped at the room of the candidate array, which keeps the loop inside
    // it.
    const int nCandidates = std::min(GetTripletCandidatesCount(), kTripletCandidateRoom);
    for (int i = 0; pCandidates && i < nCandidates; ++i) {
        RecognizedTripletCandidate candidate;
        candidate.nNumber = pCandidates[i].nNumber;
        candidate.bRead = pCandidates[i].bRead != 0;
        candidate.left = pCandidates[i].rect.nLeft;
        candidate.top = pCandidates[i].rect.nTop;
        candidate.right = pCandidates[i].rect.nRight;
        candidate.bottom = pCandidates[i].rect.nBottom;
        pResult->tripletCandidates.push_back(candidate);
    }
    if (!gpSemPageSymbols)
        return;
    for (int i = 0; gpSemPageSymbols->pArpeggios && i < gpSemPageSymbols->nArpeggioCount; ++i) {
        const SEMArpeggio& source = gpSemPageSymbols->pArpeggios[i];
        pResult->arpeggios.push_back(RecognizedArpeggio{source.nLeft, source.nTop, source.nHeight});
    }
    for (int i = 0; gpSemPageSymbols->pConnections && i < gpSemPageSymbols->nConnectionCount; ++i) {
        const STAFFCONNECTION& source = gpSemPageSymbols->pConnections[i];
        // The list ends with a record of system -1.
        if (source.nSystem < 0)
            break;
        pResult->staffConnections.push_back(RecognizedStaffConnection{
            source.nSystem, source.nKind, source.bBarline != 0, source.nFirst, source.nLast});
    }
}

void RunPage(std::unique_ptr<CxImage> page, const RecognizePageRequest& request, RecognizePageResult* pResult)
{
    // Rejected before any global is touched; the unique_ptr still owns the image and frees it.
    if (!page || !page->IsValid() || page->GetBpp() != 1) {
        pResult->status = RecognizeStatus::Error;
        pResult->message = QStringLiteral("the page is not a one-bit image");
        return;
    }
    // The loaded page is the working image as it stands: nothing prepares or finishes it around the run
    // (a hook for that would hand the image back unchanged); the engine works on the bitmap made from it.
    gPageWorkImageCopy = new CxImage(*page);
    // Released only after the copy above succeeded: if that throws, page still frees the image.
    // From here on the globals own both images and FreePageImages deletes them.
    gPageWorkImage = page.release();

    // The engine takes the choice at the start of the page, on the thread that runs it.
    SetTextRecogPreference(request.bRecognizeTexts);
    int nRan = RunRecognitionEngine();
    const char* pszResult = GetLastEngineResult();
    // The return value decides success; the result text only separates a stop from a failure. A
    // run that stopped without a text counts as an error.
    if (nRan) {
        pResult->status = RecognizeStatus::Ok;
    } else if (pszResult && std::strcmp(pszResult, kEngineUserStop) == 0) {
        pResult->status = RecognizeStatus::UserStop;
        pResult->message = QStringLiteral("stopped by the user");
    } else {
        pResult->status = RecognizeStatus::Error;
        pResult->message = QStringLiteral("the page could not be recognised");
    }
    // Taken whatever the outcome, so a stopped or failed run still reports the staves the engine
    // holds at that point.
    pResult->staffData = CaptureStaffData();
    if (request.bKeepBitmapPieces) {
        pResult->bitmapPieces = CopyBitmapPieces();
        CopyBuilderLists(pResult);
    }
    // The tree of an incomplete run stays with the engine and is left to the reset.
    if (nRan)
        pResult->resultTree = TakeResultTree();
}

} // namespace

// Gives the stored y of a staff line at page column x, with x clamped to the ends of the staff.
// With nLeft = 100 and 50 stored values, x = 90 reads entry 0 and x = 200 reads entry 49. An
// unknown or empty line gives 0, which a caller can't tell from a stored 0.
int RecognizedStaff::LineYFix(int nLine, int x) const
{
    if (nLine < 0 || nLine >= 5 || lineY[nLine].empty())
        return 0;
    const std::vector<int>& column = lineY[nLine];
    int i = x - nLeft;
    if (i < 0)
        i = 0;
    if (i >= static_cast<int>(column.size()))
        i = static_cast<int>(column.size()) - 1;
    return column[static_cast<size_t>(i)];
}

// The switch has no default, and the last return covers a value outside the listed ones.
const char* RecognizePageResult::StatusText() const
{
    switch (status) {
    case RecognizeStatus::Ok:
        return "ok";
    case RecognizeStatus::UserStop:
        return "UserStop";
    case RecognizeStatus::Error:
        return "error";
    case RecognizeStatus::Exception:
        return "exception";
    case RecognizeStatus::Busy:
        return "busy";
    }
    return "error";
}

RecognizedStaffData CaptureStaffData()
{
    RecognizedStaffData data;
    data.nGlobalSlant = gnGlobalSlant;
    data.nPageStaffSpacing = gnPageStaffSpacing;
    // Slant and page spacing are already set here, so they are reported even without staves.
    if (!gpstStaff || gnStaffNum <= 0)
        return data;
    data.staves.reserve(static_cast<size_t>(gnStaffNum));
    for (int s = 0; s < gnStaffNum; ++s) {
        const STAFF& source = gpstStaff[s];
        RecognizedStaff staff;
        staff.nLeft = source.nLeft;
        staff.nRight = source.nRight;
        staff.nSystem = source.nSystem;
        staff.bOneLine = source.bOneLine != 0;
        staff.nSpacing = source.nSpacing;
        staff.nSlant = source.nSlant;
        for (int k = 0; k < 5; ++k) {
            // The engine's line arrays are indexed by page column, while the copy starts at nLeft
            // and stops before nRight; LineYFix subtracts nLeft for this reason. A missing line or
            // an empty span leaves the vector empty.
            if (source.pnLineY[k] && source.nRight > source.nLeft)
                staff.lineY[k].assign(source.pnLineY[k] + source.nLeft, source.pnLineY[k] + source.nRight);
        }
        data.staves.push_back(std::move(staff));
    }
    return data;
}

RecognizePageResult RecognizePage(std::unique_ptr<CxImage> page, const RecognizePageRequest& request)
{
    RecognizePageResult result;
    BusyGuard busy;
    // Must come before the callback is installed and the engine reset, since both would disturb
    // the outer page that is still running on this thread.
    if (!busy.Owned()) {
        result.status = RecognizeStatus::Busy;
        result.message = QStringLiteral("the recognition engine is busy with another page");
        return result;
    }
    ProgressGuard progress(request.pfnProgress);
    // Starts from the initial state, whatever earlier engine use on this thread left behind.
    ResetEngine();
    try {
        RunPage(std::move(page), request, &result);
    } catch (const EngineMemoryError&) {
        // Here and in the handlers below, a fresh result drops whatever RunPage had filled in
        // before the throw, so a failed page carries no partial data.
        result = RecognizePageResult();
        result.status = RecognizeStatus::Error;
        result.message = QStringLiteral("not enough memory for the page");
    } catch (const OCRException&) {
        result = RecognizePageResult();
        result.status = RecognizeStatus::Exception;
        result.message = QStringLiteral("the recognition engine failed on the page");
    } catch (const std::bad_alloc&) {
        result = RecognizePageResult();
        result.status = RecognizeStatus::Error;
        result.message = QStringLiteral("not enough memory for the page");
    } catch (...) {
        result = RecognizePageResult();
        result.status = RecognizeStatus::Exception;
        result.message = QStringLiteral("the recognition engine failed on the page");
    }
    // Read before the reset, which forgets the stage. It is -1 when the page was refused before
    // the first stage.
    result.nStageReached = GetLastReportedStage();
    // Reached after exceptions too, so the page images and tables are released on each path that
    // started the engine.
    ResetEngine();
    return result;
}

// Goes further than the reset around each page: it also drops the loaded model and the state of
// the dump and the text reader. It does not look at gbEngineBusy, so it must not be called from a
// progress callback while a page runs, and it leaves the page images alone.
void ResetEngineProcessState()
{
    ResetRecognitionEngine();
    FreeOcrModel();
    SetEngineAllocFailAfter(-1);
    ResetEngineDumpState();
    ResetTextReaderProcessState();
}
