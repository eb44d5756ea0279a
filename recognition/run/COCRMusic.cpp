/*
 * Holds the project's page list, the pointer to its score and the paper that score is made on.
 * Pages are addressed by position, while each record also carries an id that RemovePage keeps
 * dense and MovePages leaves alone. PreparePaper fills the paper members from the preferences and
 * the user's override, and NewScore copies them into the score, so they are called in that order.
 * The page images are held per thread, outside the project object.
 */
#include "recognition/run/COCRMusic.h"

#include "foundation/strings/CMStringList.h"
#include "platform/imaging/CxImage.h"
#include "recognition/builder/OcrTextReader.h"
#include "recognition/builder/PageBuilder.h"
#include "recognition/engine/RecognizePage.h"
#include "recognition/run/CDlgOcrPreference.h"
#include "recognition/services/OcrRunHost.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadSize.h"

#include <algorithm>

#include <QTemporaryDir>

#include <algorithm>

std::atomic<int> g_nOcrStartPage{0};

namespace {
// Per thread: the run loads and recognises several pages at once, each on a thread of its own.
thread_local std::unique_ptr<CxImage> g_pOcrPageImage;
thread_local std::unique_ptr<CxImage> g_pOcrPageImageCopy;
} // namespace

CxImage* GetOcrPageImage()
{
    return g_pOcrPageImage.get();
}

CxImage* GetOcrPageImageCopy()
{
    return g_pOcrPageImageCopy.get();
}

void FreeOcrPageImages()
{
    g_pOcrPageImage.reset();
    g_pOcrPageImageCopy.reset();
}

// Used by the page loader and the run to replace both page images at once.
void SetOcrPageImages(const CxImage& page)
{
    g_pOcrPageImage = std::make_unique<CxImage>(page);
    g_pOcrPageImageCopy = std::make_unique<CxImage>(*g_pOcrPageImage);
}

COCRMusic::COCRMusic() : m_recognizer(&RecognizePage), m_builder(&BuildOcrPage) {}

COCRMusic::~COCRMusic()
{
    // Frees the page images of the destroying thread only, as they are thread_local. The score is
    // a plain pointer and is not deleted here.
    m_aPages.clear();
    FreeOcrPageImages();
}

void COCRMusic::Close()
{
    m_strTitle = LoadTableString(7, 0);
    m_bScoreStarted = false;
    m_pScore = nullptr;
    m_bSaved = false;
    m_bProjectOpen = false;
    m_bExternalSource = false;
    m_bNewScore = false;
    OcrRunHost::Get()->CloseProgress();
    m_strFilePath.clear();
    FreePages();
}

OCRPageRecord* COCRMusic::AddPage(const CMString& imagePath, const CMString& sourceName)
{
    auto pRecord = std::make_unique<OCRPageRecord>();
    // Taken before the record is appended, so the first page gets id 0.
    pRecord->m_nPageId = GetPageCount();
    pRecord->m_strImagePath = imagePath;
    pRecord->m_strSourceName = sourceName;
    m_aPages.push_back(std::move(pRecord));
    return m_aPages.back().get();
}

void COCRMusic::RemovePage(int i)
{
    OCRPageRecord* pRemoved = GetPageAt(i);
    if (!pRemoved)
        return;
    // Compares ids, not positions, because the list may have been reordered. With ids 2, 0, 1,
    // removing position 1 (id 0) leaves 1, 0. This must come before the erase, which destroys the
    // record pRemoved points to.
    for (const auto& pRecord : m_aPages) {
        if (pRecord->m_nPageId > pRemoved->m_nPageId)
            pRecord->m_nPageId -= 1;
    }
    m_aPages.erase(m_aPages.begin() + i);
}

void COCRMusic::FreePages()
{
    m_aPages.clear();
}

void COCRMusic::MovePage(int nFrom, int nTo)
{
    MovePages(nFrom, nTo, 1);
}

void COCRMusic::MovePages(int nFrom, int nTo, int nCount)
{
    int nPages = GetPageCount();
    // nTo may equal the page count, which means behind the last record.
    if (nFrom == nTo || nCount <= 0 || nFrom < 0 || nTo < 0 || nFrom + nCount > nPages || nTo > nPages)
        return;
    // The block goes before record nTo; a target inside the block (or just after it) leaves the order as it
    // is. The block is taken out first, so no record is ever lost on the way.
    std::vector<std::unique_ptr<OCRPageRecord>> moved;
    for (int k = 0; k < nCount; ++k)
        moved.push_back(std::move(m_aPages[static_cast<size_t>(nFrom + k)]));
    m_aPages.erase(m_aPages.begin() + nFrom, m_aPages.begin() + nFrom + nCount);
    // Taking the block out shifts the later records down by nCount. With A B C D E, MovePages(1,
    // 4, 2) takes out B C and inserts at max(1, 4 - 2) = 2, giving A D B C E. A target inside the
    // block, such as nTo 2, gives max(1, 0) = 1, the old place.
    const int nAt = nTo < nFrom ? nTo : std::max(nFrom, nTo - nCount);
    m_aPages.insert(m_aPages.begin() + nAt, std::make_move_iterator(moved.begin()),
                    std::make_move_iterator(moved.end()));
}

OCRPageRecord* COCRMusic::GetPageAt(int i) const
{
    if (i < 0 || i >= GetPageCount())
        return nullptr;
    return m_aPages[static_cast<size_t>(i)].get();
}

CMString COCRMusic::GetPagePath(int i) const
{
    OCRPageRecord* pRecord = GetPageAt(i);
    return pRecord ? pRecord->m_strImagePath : CMString();
}

CMString COCRMusic::GetPageSource(int i) const
{
    OCRPageRecord* pRecord = GetPageAt(i);
    return pRecord ? pRecord->m_strSourceName : CMString();
}

void COCRMusic::SetPageInfo(int i, const int32_t* pValues)
{
    OCRPageRecord* pRecord = GetPageAt(i);
    if (!pRecord || !pValues)
        return;
    // This order is the contract for pValues, which must hold eight numbers. The archive code
    // lists the fields in the same order when it writes and reads a page.
    int32_t* pFields[8] = {&pRecord->nWidth,      &pRecord->nHeight,    &pRecord->nOrigWidth,
                           &pRecord->nOrigHeight, &pRecord->nSkewAngle, &pRecord->nRowOffset,
                           &pRecord->nColOffset,  &pRecord->nSpacing};
    for (int k = 0; k < 8; ++k)
        *pFields[k] = pValues[k];
}

void COCRMusic::SetScore(CScScore* pScore, bool bDeleteOld)
{
    if (!pScore)
        return;
    // Setting the current score again must not delete it, or the pointer stored below would
    // dangle.
    if (bDeleteOld && pScore != m_pScore)
        DeleteScore();
    m_pScore = pScore;
}

void COCRMusic::DeleteScore()
{
    delete m_pScore;
    m_pScore = nullptr;
}

CScScore* COCRMusic::TakeScore()
{
    CScScore* pScore = m_pScore;
    m_pScore = nullptr;
    return pScore;
}

void COCRMusic::NewScore()
{
    m_pScore = new CScScore(nullptr);
    if (CScScoreHeadSize* pHeadSize = m_pScore->GetHeadSize()) {
        pHeadSize->SetPrintPaperWidth(m_sizePaper.width());
        pHeadSize->SetPrintPaperHeight(m_sizePaper.height());
        pHeadSize->SetPaperKind(static_cast<unsigned char>(m_nPaperKind));
        pHeadSize->SetViewportResolution(72);
    }
}

bool COCRMusic::PreparePaper()
{
    m_nPaperKind = CDlgOcrPreference::GetState_PaperKind();
    int nWidth = m_sizePaper.width();
    int nHeight = m_sizePaper.height();
    CScScoreHeadSize::GetPaperSize(static_cast<short>(m_nPaperKind), 100, &nWidth, &nHeight, 1);
    m_sizePaper = CMSize(nWidth, nHeight);
    // The user's size counts only when both sides are set, and the user's kind is tested on its
    // own. A size of (-1, 300) is ignored, while a kind set beside it still applies.
    if (m_sizeUserPaper.width() != -1 && m_sizeUserPaper.height() != -1)
        m_sizePaper = m_sizeUserPaper;
    if (m_nUserPaperKind != -1)
        m_nPaperKind = m_nUserPaperKind;
    return true;
}

bool COCRMusic::IsModified() const
{
    // A change in the score counts even without an open project. Otherwise only an open project
    // that is not marked saved counts as modified.
    if (m_pScore && m_pScore->IsModified())
        return true;
    if (m_bProjectOpen)
        return !m_bSaved;
    return false;
}
