#pragma once

// The scan project: the ordered page images the user added, the score recognition builds from them, the
// paper of that score, and the flags the main window's save question reads. One instance, owned by the
// main window. The page list and the score are changed on the GUI thread; RecognizeFiles runs on the
// recognition worker while the application-modal progress dialog keeps the user from touching the list.

#include "foundation/core/CMSize.h"
#include "foundation/core/CMString.h"
#include "recognition/builder/RunBarNumbering.h"
#include "recognition/engine/RecognizePage.h"

#include <QCoreApplication>

#include <algorithm>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class CMThread;
class CScScore;
struct OcrPageAhead;
class CxImage;
class OcrTextReader;
class QTemporaryDir;

// One page of the project. The eight measurements are those of the recognition result's page record,
// copied after the page was recognised; zero until then.
struct OCRPageRecord
{
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    int32_t nOrigWidth = 0;
    int32_t nOrigHeight = 0;
    int32_t nSkewAngle = 0;
    int32_t nRowOffset = 0;
    int32_t nColOffset = 0;
    int32_t nSpacing = 0;
    int32_t m_nPageId = 0;    // id of the page's item in the main window's page list
    CMString m_strImagePath;  // absolute path of the page image
    CMString m_strSourceName; // file name of the source; the pages of one multi-page source share it
};

// Index of the first page the next run recognises: 0 for a new project, the pages already recognised when
// more are added. A successful run sets it to the page count it started with.
extern std::atomic<int> g_nOcrStartPage;

// The page as loaded and flattened (before gamma and reduction), and its copy, for the current attempt;
// the run replaces them by turned copies for the later attempts. Null when no page is loaded. Each thread
// has its own: the page loaded on this thread.
CxImage* GetOcrPageImage();
CxImage* GetOcrPageImageCopy();
void FreeOcrPageImages();

// Recognises one one-bit page; RecognizePage unless a test puts its own in.
using OcrPageRecognizer =
    std::function<RecognizePageResult(std::unique_ptr<CxImage>, const RecognizePageRequest&)>;

struct OcrPageBuildInput;
// Builds a recognised page into the score; BuildOcrPage unless a test puts its own in.
using OcrPageBuilder =
    std::function<bool(CScScore*, const OcrPageBuildInput&, std::vector<int>*, std::vector<int>*)>;

class COCRMusic
{
    Q_DECLARE_TR_FUNCTIONS(COCRMusic)

public:
    COCRMusic();
    virtual ~COCRMusic();
    COCRMusic(const COCRMusic&) = delete;
    COCRMusic& operator=(const COCRMusic&) = delete;

    // Back to empty: no pages, no score (not deleted: the editor owns it by then), no file, flags cleared.
    void Close();

    // ---- Pages --------------------------------------------------------------------------------------
    // Appends a page whose id is the number of pages before it.
    OCRPageRecord* AddPage(const CMString& imagePath, const CMString& sourceName);
    // Removes page i; the ids above its id move down by one, so they stay dense.
    void RemovePage(int i);
    // Removes every page record; the score stays.
    void FreePages();
    // The nCount records at nFrom go before record nTo (so, moved down, they end at nTo - nCount); a target
    // inside the block, or right after it, changes nothing.
    void MovePage(int nFrom, int nTo);
    void MovePages(int nFrom, int nTo, int nCount);
    int GetPageCount() const { return static_cast<int>(m_aPages.size()); }
    OCRPageRecord* GetPageAt(int i) const; // null out of range
    CMString GetPagePath(int i) const;     // empty out of range
    CMString GetPageSource(int i) const;
    // Copies the eight measurements, in record order.
    void SetPageInfo(int i, const int32_t* pValues);

    // ---- Score --------------------------------------------------------------------------------------
    CScScore* GetScore() const { return m_pScore; }
    // Ignored for null; with bDeleteOld the current score is deleted first.
    void SetScore(CScScore* pScore, bool bDeleteOld);
    void DeleteScore();
    // Lets go of the score without deleting it: the caller owns it from now on.
    CScScore* TakeScore();
    // A new score on the project's paper.
    void NewScore();

    // ---- Paper --------------------------------------------------------------------------------------
    void SetUserPaperSize(const CMSize& size) { m_sizeUserPaper = size; }
    void SetUserPaperKind(int nKind) { m_nUserPaperKind = nKind; }
    // The paper of the next run: the preference's kind and size, unless the user paper overrides them.
    bool PreparePaper();
    CMSize GetPaperSize() const { return m_sizePaper; }
    int GetPaperKind() const { return m_nPaperKind; }

    // ---- Flags --------------------------------------------------------------------------------------
    bool IsModified() const;
    bool IsProjectOpen() const { return m_bProjectOpen; }
    void SetProjectOpen(bool bOpen) { m_bProjectOpen = bOpen; }
    void SetScoreStarted(bool bStarted) { m_bScoreStarted = bStarted; }
    bool IsExternalSource() const { return m_bExternalSource; }
    void SetExternalSource(bool bExternal) { m_bExternalSource = bExternal; }
    CMString GetExternalSourcePath() const { return m_strExternalSource; }
    int GetExternalDpi() const { return m_nExternalDpi; }
    CMString GetFilePath() const { return m_strFilePath; }
    CMString GetTitle() const { return m_strTitle; }
    bool IsSaved() const { return m_bSaved; }

    // ---- Page loading (COCRMusic_Load.cpp) ----------------------------------------------------------
    // LoadPageImage (GetPagePath(i)).
    std::unique_ptr<CxImage> GetPageImage(int i);
    // Loads the image, flattens transparency onto white, makes the run's page images, darkens it by the
    // "OcrGamma" setting and reduces it to one bit (palette 0 black, 1 white). Null when the extension is
    // not an image type or the file cannot be read; the previous page images then stay.
    std::unique_ptr<CxImage> LoadPageImage(const CMString& path);
    // The same without touching the project: the factor goes to *pnEnlargement. Safe to call for several
    // pages at once.
    std::unique_ptr<CxImage> LoadPageImageEnlarged(const CMString& path, int* pnEnlargement) const;
    // The whole factor the last loaded page was enlarged by before it was reduced to one bit (1: none);
    // the engine's pixels, and the built page's, are that many of the file's.
    int GetPageEnlargement() const { return m_nPageEnlargement; }

    // ---- Recognition run (COCRMusic_Run.cpp) --------------------------------------------------------
    // Recognises the pages from g_nOcrStartPage on (worker thread; pWorker may be null). True when the
    // score holds the recognised pages.
    // The pages are loaded and recognised on several threads at once, ahead of the page being built, and
    // each page's texts are read and its pieces classified there (in a build of the page of its own); each
    // page is built into the score in order on the calling thread, which takes those readings over and
    // asks every question, so the score is the one a run of one page at a time makes.
    bool RecognizeFiles(CMThread* pWorker);
    // A recognizer put in is called for one page at a time unless it says it may run for several at once.
    void SetPageRecognizer(OcrPageRecognizer recognizer, bool bReentrant = false)
    {
        m_recognizer = std::move(recognizer);
        m_bRecognizerReentrant = bReentrant;
    }
    // Threads the run recognises pages on: 0 for one per core of the machine (the start), 1 for one page
    // at a time on the calling thread.
    void SetPageThreads(int nThreads) { m_nPageThreads = std::max(0, nThreads); }
    // The threads the next run uses for n pages.
    int PageThreadsFor(int nPages) const;
    void SetPageBuilder(OcrPageBuilder builder)
    {
        m_builder = std::move(builder);
        m_bOwnBuilder = false;
    }
    // Of the last run's builds into the score: the text readings and classifications that were served from
    // the pages' builds ahead on their own threads, and those that had to be made by the build itself.
    struct BuildWork
    {
        int nReadingsServed = 0;
        int nReadingsMade = 0;
        int nClassesServed = 0;
        int nClassesMade = 0;
    };
    const BuildWork& GetLastBuildWork() const { return m_lastBuildWork; }
    // Widths and heights (model units) of the pages built in the current run.
    const std::vector<int>& GetPageWidths() const { return m_aPageWidths; }
    const std::vector<int>& GetPageHeights() const { return m_aPageHeights; }

    // ---- Project archive (COCRMusic_Archive.cpp) ----------------------------------------------------
    // Writes the project and its score to path through a temporary file and two backup generations.
    bool SaveProjectArchive(const CMString& path);
    // The same archive as a copy of the work beside the project: no backup generations, and the project keeps
    // its own file name and saved state.
    bool SaveBackupArchive(const CMString& path);
    // Replaces the project by the one in path. The whole file is checked first: a damaged or foreign file
    // is refused with a warning that names the file and the reason, and leaves the open project as it was.
    bool ReadProjectArchive(const CMString& path);
    // Why the last save or read failed; empty after a success.
    QString GetLastArchiveError() const { return m_strArchiveError; }

private:
    bool WriteProjectArchive(const CMString& path, bool bBackupCopy);
    // With the page's work done ahead (pAhead), the build takes its copies and is answered from its logs.
    void BuildPageScore(const RecognizePageResult& result, bool bKeep, int nXDpi, int nYDpi,
                        const CxImage* pBinaryImage, OcrPageAhead* pAhead = nullptr);
    // What depends on the page alone, done on the page's thread: the builder's copies of the engine's lists
    // and the page bitmap, and with bBuild a build of the page into a score of its own whose text readings
    // and classifications the build into the score then takes over. Safe to call for several pages at once.
    void PreparePageAhead(const RecognizePageResult& result, int nXDpi, int nYDpi,
                          const CxImage* pBinaryImage, bool bBuild, OcrPageAhead* pAhead) const;
    void AddEmptyPage(const CMString& path, const CxImage* pBinaryImage);
    // One engine pass over a copy of the one-bit page, with the resolution estimated from its size; safe
    // to call for several pages at once when the recognizer is.
    RecognizePageResult RecognizeTurnedPage(const CxImage& binary, int* pnXDpi, int* pnYDpi) const;
    int AskPageRotation(CMThread* pWorker, int nStatus, int nPageIndex);
    int AskFailedPage(CMThread* pWorker, int nStatus, int nPageIndex);
    void AskReplaceFilePath(CMThread* pWorker, const CMString& oldPath, const CMString& newPath);
    CMString SaveTurnedPage(int nPage, int nAttempt, const CxImage& image);

    CMString m_strFilePath;
    CMString m_strTitle;
    std::vector<std::unique_ptr<OCRPageRecord>> m_aPages;
    CScScore* m_pScore = nullptr;
    bool m_bSaved = false;
    bool m_bProjectOpen = false;
    bool m_bNewScore = false;
    bool m_bExternalSource = false;
    bool m_bScoreStarted = false;
    CMString m_strExternalSource;
    int m_nExternalDpi = 300;
    int m_nPageEnlargement = 1;
    CMSize m_sizePaper{210, 297};
    int m_nPaperKind = 1;
    CMSize m_sizeUserPaper{-1, -1};
    bool m_bOwnBuilder = true; // m_builder is BuildOcrPage, which a page may run twice
    BuildWork m_lastBuildWork;
    // The bar numbering of this run's pages so far: a run starts it again, as the score may have been edited.
    RunBarNumbering m_barNumbering;
    int m_nUserPaperKind = -1;
    std::vector<int> m_aPageWidths;
    std::vector<int> m_aPageHeights;

    OcrPageRecognizer m_recognizer;
    bool m_bRecognizerReentrant = true; // the engine's own RecognizePage is
    int m_nPageThreads = 0;
    OcrPageBuilder m_builder;
    // The text reader of the run, started with its first page that reads texts and ended with the run.
    std::unique_ptr<OcrTextReader> m_pTextReader;
    // The private folder the open project's page images were extracted to; removed with the project.
    std::unique_ptr<QTemporaryDir> m_pExtractFolder;
    QString m_strArchiveError;
};
