/*
 * Segments the page a second time with the staff lines wiped out and adds the pieces this sets
 * free to the bitmap pieces. RemoveStaffLinesAndResegment works on a temporary copy of the page
 * bitmap: it whitens the lines, closes the vertical gaps left in symbols, extracts pieces again
 * and appends those that overlap no earlier piece. It has to run after MakeAllBitmapPieces, which
 * would discard the appended elements. The tuning values of the thread and the helpers that write
 * debug images are kept here too.
 */
#include "recognition/engine/segments/StaffLineRemoval.h"
#include "recognition/engine/core/EngineLog.h"

#include "foundation/io/CMFile.h"
#include "foundation/util/SettingsValue.h"
#include "platform/imaging/CxImage.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineTables.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/segments/ImageComponents.h"
#include "recognition/engine/segments/OverlapBoxGrid.h"
#include "recognition/engine/segments/Segmentation.h"
#include "recognition/engine/staff/StaffConnections.h"
#include "recognition/engine/staff/StaffTable.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSettings>

#include <atomic>
#include <cstring>

// One copy per thread: a thread works with these defaults until LoadOcrTuningSettings runs on it.
// The same defaults are repeated there as fallback values, so both places have to change together.
// TupletCheck accepts values equal to a limit.
thread_local int gnOcrTupletMinSizePercent = 60;
thread_local int gnOcrTupletMaxSizePercent = 150;
thread_local double gdOcrTupletAspectMin = 0.5;
thread_local double gdOcrTupletAspectMax = 2.0;
thread_local double gdOcrTupletMaxFillRatio = 0.55;
thread_local int gnOcrThinLinePercent = 10;
// The first flag lets SaveDebugImage write files, the second turns on the detailed log and the
// picture of the cleaned page. LoadOcrTuningSettings sets both from one setting.
thread_local bool gbOcrDumpImages = false;
thread_local bool gbOcrDebugLog = false;

namespace {

// CMFile's kind number of this user's private temporary folder.
constexpr int kPrivateTempFolder = 2;

// Numbers the cleaned-page images over the whole run of the program.
std::atomic<int> gnCleanedImageCounter{0};

// The debug images go below this user's private temporary folder (mode 0700, never a fixed name in /tmp).
QString DebugFolder(const char* pszName)
{
    // An empty result means there is no folder, and SaveDebugImage and SaveCleanedImage then write
    // nothing. The closing slash lets them append a file name directly.
    QString base = CMFile::GetSystemFolder(kPrivateTempFolder);
    return base.isEmpty() ? QString() : base + "/" + pszName + "/";
}

// Makes a copy of the page bitmap the current one for the life of the object; the kept bitmap is
// current again afterwards, also when a check ends the page in between.
class CleanedPageCopy
{
public:
    CleanedPageCopy()
    {
        OcrAssert(gpPageBitmap != nullptr);
        // Allocated before any global changes: if this throws, the destructor does not run, and
        // the page still has its own bitmap.
        EngineAllocOrThrow(&m_pCopy, gpPageBitmap->nByteSize);
        // nByteSize has to cover the header as well as the rows, since the copy starts at the
        // header and the rows are read right behind it.
        std::memcpy(m_pCopy, gpPageBitmap, static_cast<size_t>(gpPageBitmap->nByteSize));
        m_pKept = gpPageBitmap;
        // Both globals must move together: FillGaps writes through gpdwPageRows and would
        // otherwise alter the kept bitmap.
        gpPageBitmap = m_pCopy;
        gpdwPageRows = RowsOf(m_pCopy);
    }
    ~CleanedPageCopy()
    {
        // The globals leave the copy before it is freed, so they never point to released memory.
        gpPageBitmap = m_pKept;
        gpdwPageRows = RowsOf(m_pKept);
        EngineFree(&m_pCopy);
    }
    // Two objects sharing one m_pCopy would free it twice.
    CleanedPageCopy(const CleanedPageCopy&) = delete;
    CleanedPageCopy& operator=(const CleanedPageCopy&) = delete;

private:
    // The rows follow the header at once; no check that could throw while the stack unwinds.
    static uint32_t* RowsOf(EngineBitmap* pBitmap) { return reinterpret_cast<uint32_t*>(pBitmap + 1); }

    // Borrowed: it is put back but not freed here, while m_pCopy belongs to the object.
    EngineBitmap* m_pKept = nullptr;
    EngineBitmap* m_pCopy = nullptr;
};

const char kRule[] = "========================================";

} // namespace

QString GetAllPiecesDebugFolder()
{
    return DebugFolder("AllPieces");
}

QString GetTupletDebugFolder()
{
    return DebugFolder("TupletDebug");
}

void LoadOcrTuningSettings()
{
    const QSettings settings(gSettingsOrganization, gSettingsApplication);
    gnOcrTupletMinSizePercent = ReadSettingsInt(settings, QStringLiteral("OcrTupletMinSizePercent"), 60);
    gnOcrTupletMaxSizePercent = ReadSettingsInt(settings, QStringLiteral("OcrTupletMaxSizePercent"), 150);
    gdOcrTupletAspectMin = ReadSettingsDouble(settings, QStringLiteral("OcrTupletAspectMin"), 0.5);
    gdOcrTupletAspectMax = ReadSettingsDouble(settings, QStringLiteral("OcrTupletAspectMax"), 2.0);
    gdOcrTupletMaxFillRatio = ReadSettingsDouble(settings, QStringLiteral("OcrTupletMaxFillRatio"), 0.55);
    gnOcrThinLinePercent = ReadSettingsInt(settings, QStringLiteral("OcrThinLinePercent"), 10);
    // Any value above 0 turns on both the images and the log; 0 or a negative one leaves both off.
    bool bDump = ReadSettingsInt(settings, QStringLiteral("OcrDebugDumpImages"), 0) > 0;
    gbOcrDumpImages = bDump;
    gbOcrDebugLog = bDump;
    qCDebug(lcEngine).nospace() << "[Label] OCR tuning (engine): thinLine%=" << gnOcrThinLinePercent
                       << " tuplet=" << gnOcrTupletMinSizePercent << "-" << gnOcrTupletMaxSizePercent
                       << "% aspect=" << gdOcrTupletAspectMin << "-" << gdOcrTupletAspectMax
                       << " maxFill=" << gdOcrTupletMaxFillRatio << " dumpImages=" << (bDump ? 1 : 0);
}

void RemoveStaffLines()
{
    int nWidth = GetPageWidth();
    int nHeight = GetPageHeight();
    if (gbOcrDebugLog) {
        qCDebug(lcEngine) << "[RemoveStaffLines] Starting staff line removal...";
        qCDebug(lcEngine).nospace() << "[RemoveStaffLines] Image size:" << nWidth << "x" << nHeight;
        qCDebug(lcEngine).nospace() << "[RemoveStaffLines] Stave count:" << GetStaffCount();
    }
    long long nWhitened = 0;
    for (int s = 0; s < GetStaffCount(); ++s) {
        // A fixed-point number, like the y of the line below. It is halved before the conversion
        // to pixels, so fractions of a pixel still count.
        int K = GetStaffLineThickness(s);
        int nHalf = K / 2;
        int nLeft = MaxInt(GetStaffLeft(s), 0);
        // The right edge is exclusive, so the page width itself is a valid limit.
        int nRight = MinInt(GetStaffRight(s), nWidth);
        if (gbOcrDebugLog) {
            qCDebug(lcEngine).nospace() << "[RemoveStaffLines] Stave" << s << ": lineHeightK=" << K
                               << " (pixels:" << FixToInt(K) << ")"
                               << " X range:" << GetStaffLeft(s) << "-" << GetStaffRight(s);
        }
        for (int k = 0; k < 5; ++k) {
            for (int x = nLeft; x < nRight; ++x) {
                // Asked for in each column, so the band follows a line that slopes or bends.
                int y = GetStaffLineYFix(s, k, x);
                // The band takes one more row on either side than the thickness asks for. With the
                // centre at 100 and a thickness of 4 pixels it runs from 98 - 1 to 102 + 1, rows
                // 97 to 103. The clamps keep it on the page; for a line wholly off the page nTop
                // ends up greater than nBottom and nothing is touched.
                int nTop = MaxInt(FixToInt(y - nHalf) - 1, 0);
                int nBottom = MinInt(FixToInt(y + nHalf) + 1, nHeight - 1);
                // The whole band goes white, including the parts of symbols that cross the line;
                // FillGaps bridges those cuts afterwards.
                for (int r = nTop; r <= nBottom; ++r)
                    SetPagePixel(r, x, 0);
                // Keeps an empty band from lowering the total. The total counts the pixels set,
                // whether or not they were black before.
                if (nBottom >= nTop)
                    nWhitened += nBottom - nTop + 1;
            }
        }
    }
    if (gbOcrDebugLog) {
        qCDebug(lcEngine) << "[RemoveStaffLines] Total pixels set to white:" << nWhitened;
        qCDebug(lcEngine) << "[RemoveStaffLines] Done";
    }
}

void FillGaps()
{
    if (GetStaffCount() == 0)
        return;
    // The first staff sets the limit for the whole page.
    int t = FixToInt(GetStaffLineThickness(0));
    // The limit has to exceed the band that RemoveStaffLines clears: a line of 4 pixels opens 7
    // rows, and the limit is then 10.
    int g = t + 6;
    if (gbOcrDebugLog) {
        qCDebug(lcEngine) << "[FillGaps] Starting symbol gap filling...";
        qCDebug(lcEngine).nospace() << "[FillGaps] Staff line thickness:" << t << "px, max gap to fill:" << g << "px";
    }
    int nWidth = GetPageWidth();
    int nHeight = GetPageHeight();
    int nRowWords = GetPageRowWords();
    uint32_t* pdwRows = gpdwPageRows;
    long long nGaps = 0, nPixels = 0;
    for (int x = 0; x < nWidth; ++x) {
        // The word that holds this column in row 0; adding r * nRowWords steps down the same
        // column. Bits count from the lowest, so x = 37 is bit 5 of word 1.
        uint32_t* pdwColumn = pdwRows + (x >> 5);
        uint32_t dwBit = 1u << (x & 31);
        int nStart = -1, nLength = 0;
        for (int r = 0; r < nHeight; ++r) {
            // A black pixel ends the white run above it. With black in rows 9 and 17, nStart is 10
            // and nLength 7, so a limit of 10 fills rows 10 to 16.
            if (pdwColumn[static_cast<long long>(r) * nRowWords] & dwBit) {
                // nStart is tested before row nStart - 1 is read, because a run from the top edge
                // starts at 0 and has no row above it. A run that reaches the bottom edge meets no
                // black pixel and stays white.
                if (nStart >= 1 && nLength >= 1 && nLength <= g &&
                    (pdwColumn[static_cast<long long>(nStart - 1) * nRowWords] & dwBit)) {
                    // The filled rows lie above r, so the scan never meets its own additions.
                    // Nothing here asks for a staff line: any short vertical gap on the page is
                    // closed, and marks close above each other can join.
                    for (int k = nStart; k < nStart + nLength; ++k)
                        pdwColumn[static_cast<long long>(k) * nRowWords] |= dwBit;
                    ++nGaps;
                    nPixels += nLength;
                }
                nStart = -1;
                nLength = 0;
            } else {
                if (nStart < 0)
                    nStart = r;
                ++nLength;
            }
        }
    }
    if (gbOcrDebugLog) {
        qCDebug(lcEngine) << "[FillGaps] Filled" << nGaps << "gaps," << nPixels << "pixels total";
        qCDebug(lcEngine) << "[FillGaps] Done";
    }
}

void RemoveStaffLinesAndResegment()
{
    if (gbOcrDebugLog) {
        qCDebug(lcEngine) << kRule;
        qCDebug(lcEngine) << "[RemoveStaffLinesAndResegment] Starting";
        qCDebug(lcEngine) << kRule;
    }
    {
        // Everything in this block, the extraction included, works on the copy; the closing brace
        // brings the kept bitmap back, also when something throws.
        CleanedPageCopy copy;
        // Has to come before FillGaps, which closes the cuts made here.
        RemoveStaffLines();
        FillGaps();
        if (gbOcrDebugLog) {
            // The counter is shared by all threads and raised atomically, so pages handled at the
            // same time get different file names; the first one ends in _p1.
            int n = ++gnCleanedImageCounter;
            SaveCleanedImage(QString("StaffLinesRemoved_p%1").arg(n));
        }
        // Taken before the extraction, whose pieces are expected behind the existing ones: with
        // 120 before and 150 after, the loop below looks at indices 120 to 149.
        int nOriginal = GetImagePieceCount();
        if (gbOcrDebugLog) {
            qCDebug(lcEngine) << "[Phase2] Starting re-segmentation. Original pieces:" << nOriginal
                     << " BitmapPieces:" << (gpSemPageSymbols ? gpSemPageSymbols->nPieceCount : 0);
        }
        ExtractImagePieces(5000, 500, 500);
        if (gbOcrDebugLog) {
            qCDebug(lcEngine) << "[Phase2] After re-scan: pieces=" << GetImagePieceCount()
                     << " (new:" << GetImagePieceCount() - nOriginal << ")";
        }
        int nAdded = 0, nSkipped = 0;
        // A noisy page has thousands of pieces on either side: each new one is checked against the
        // original pieces near it, not all of them.
        const OverlapBoxGrid originals(gpImagePieces, nOriginal);
        for (int i = nOriginal; i < GetImagePieceCount(); ++i) {
            const IMAGEPIECE& piece = gpImagePieces[i];
            // A negative result means no overlap, otherwise it is the index of an original image
            // piece. The originals include those that MakeAllBitmapPieces left out, so a new piece
            // over a rejected one is skipped too. New pieces are not compared with each other.
            const int nCollision = originals.FirstOverlap(piece);
            if (nCollision >= 0) {
                ++nSkipped;
                if (gbOcrDebugLog) {
                    const IMAGEPIECE& other = gpImagePieces[nCollision];
                    qCDebug(lcEngine).nospace() << "[Phase3] SKIP collision - new (" << piece.nLeft << ","
                                       << piece.nTop << " " << piece.nWidth << "x" << piece.nHeight
                                       << ") overlaps original (" << other.nLeft << "," << other.nTop << ")";
                }
                continue;
            }
            // No staff zone or tuplet test applies here. The reference to the image piece stays
            // usable, since the append can move only pPieces.
            AppendBitmapPieceFromImagePiece(&piece);
            ++nAdded;
            if (gbOcrDebugLog) {
                qCDebug(lcEngine).nospace() << "[Phase3] ADDED piece at (" << piece.nLeft << "," << piece.nTop
                                   << ") size=" << piece.nWidth << "x" << piece.nHeight;
            }
            if (gbOcrDumpImages) {
                // The element is looked up after the append, which may have moved the array.
                // nAdded is already raised, so the names start at 0001.
                SaveTupletDebugImage(&gpSemPageSymbols->pPieces[gpSemPageSymbols->nPieceCount - 1].image,
                                     QString("NEWPIECE_%1_x%2_y%3_%4x%5")
                                         .arg(nAdded, 4, 10, QChar('0'))
                                         .arg(piece.nLeft)
                                         .arg(piece.nTop)
                                         .arg(piece.nWidth)
                                         .arg(piece.nHeight));
            }
        }
        if (gbOcrDebugLog) {
            qCDebug(lcEngine) << "[Phase3] New pieces added:" << nAdded << ", collisions skipped:" << nSkipped;
            qCDebug(lcEngine) << "[Phase3] Total BitmapPieces now:"
                     << (gpSemPageSymbols ? gpSemPageSymbols->nPieceCount : 0);
        }
    }
    if (gbOcrDebugLog) {
        qCDebug(lcEngine) << kRule;
        qCDebug(lcEngine) << "[RemoveStaffLinesAndResegment] Complete";
        qCDebug(lcEngine) << "Check" << GetAllPiecesDebugFolder() << "for StaffLinesRemoved.bmp";
        qCDebug(lcEngine) << kRule;
    }
}

void SaveCleanedImage(const QString& name)
{
    qCDebug(lcEngine) << "[SaveCleanedImage] Creating 8-bit grayscale debug image...";
    int nWidth = GetPageWidth();
    int nHeight = GetPageHeight();
    uint8_t* pBytes = nullptr;
    int nBytes = EngineByteCount(nWidth, nHeight);
    // A page without pixels gives 0 bytes and is skipped as well.
    if (nBytes <= 0 || !EngineAlloc(&pBytes, nBytes))
        return; // a debug image that cannot be made is skipped
    for (int r = 0; r < nHeight; ++r) {
        // One byte per pixel: a set page bit becomes 0 for black, a clear one 255 for white.
        for (int c = 0; c < nWidth; ++c)
            pBytes[static_cast<size_t>(r) * nWidth + c] = GetPagePixel(r, c) ? 0 : 255;
    }
    CxImage image;
    bool bMade = image.CreateFromArray(pBytes, nWidth, nHeight, 8, nWidth, false);
    EngineFree(&pBytes);
    QString folder = GetAllPiecesDebugFolder();
    // The PNG does not depend on gbOcrDumpImages, so the caller decides whether it is wanted;
    // RemoveStaffLinesAndResegment asks gbOcrDebugLog first.
    if (bMade && !folder.isEmpty() && QDir().mkpath(folder)) {
        QString path = QDir::toNativeSeparators(folder + name + ".png");
        image.Save(QFile::encodeName(path).constData(), CXIMAGE_FORMAT_PNG);
        qCDebug(lcEngine) << "[SaveCleanedImage] Saved PNG:" << path;
    }
    // Writes the same picture once more as BMP if gbOcrDumpImages is on. A null image stands for
    // one that could not be made, and no file is written for it.
    SaveAllPiecesDebugImage(bMade ? &image : nullptr, name);
    qCDebug(lcEngine) << "[SaveCleanedImage] Done";
}

void SaveDebugImage(const CxImage* pImage, const QString& name, const QString& folder)
{
    // The common switch for both helpers below, so their callers need no test of their own.
    if (!gbOcrDumpImages || folder.isEmpty())
        return;
    // mkpath also makes missing parent folders. When it fails the image is dropped without an
    // error, so a debug aid cannot stop the recognition.
    if (!QDir(folder).exists() && !QDir().mkpath(folder))
        return;
    QString path = QDir::toNativeSeparators(folder + name + ".bmp");
    if (pImage && !path.isEmpty()) {
        pImage->Save(QFile::encodeName(path).constData(), CXIMAGE_FORMAT_BMP);
        qCDebug(lcEngine) << "[SaveDebugImage] Saved:" << path;
    }
}

void SaveTupletDebugImage(const CxImage* pImage, const QString& name)
{
    SaveDebugImage(pImage, name, GetTupletDebugFolder());
}

void SaveAllPiecesDebugImage(const CxImage* pImage, const QString& name)
{
    SaveDebugImage(pImage, name, GetAllPiecesDebugFolder());
}
