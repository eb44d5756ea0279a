#include "recognition/builder/CLoadSem.h"

#include "foundation/strings/CMStringList.h"
#include "foundation/thread/CMThread.h"
#include "foundation/util/SettingsValue.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"

#include <QTemporaryDir>
#include <QThread>

namespace {

// Hyphen-minus, en dash, em dash and superscript minus, one or more: the marks that cut lyric syllables.
QRegExp MakeDashPattern()
{
    QString pattern = QString::fromUtf8("[-\u2013");
    pattern += QChar(0x2014);
    pattern += QChar(0x207B);
    pattern += QStringLiteral("]+");
    return QRegExp(pattern, Qt::CaseSensitive, QRegExp::RegExp);
}

} // namespace

void SemBox::Unite(const SemBox& other)
{
    if (!other.IsValid())
        return;
    if (!IsValid()) {
        *this = other;
        return;
    }
    left = qMin(left, other.left);
    top = qMin(top, other.top);
    right = qMax(right, other.right);
    bottom = qMax(bottom, other.bottom);
}

CLoadSem::CLoadSem(CScScore* score, int nResolutionX, int nResolutionY)
    : m_pScore(score), m_nResolutionX(nResolutionX), m_nResolutionY(nResolutionY),
      m_dashPattern(MakeDashPattern())
{
}

CLoadSem::~CLoadSem() = default;

void CLoadSem::ApplySettings(int /*nPageCount*/, bool /*bNewScore*/, bool bRecognizeLyrics)
{
    m_bRecognizeLyrics = bRecognizeLyrics;
    m_bRecognizeChords = ReadSettingsInt(QStringLiteral("PreferenceRecognizeChords"), 1) > 0;
    m_bSplitVoices = ReadSettingsBool(QStringLiteral("AutomaticallySplitVoices"), true);
    m_bSharedNotes = ReadSettingsBool(QStringLiteral("EnableSharedNotes"), true);
}

CMString CLoadSem::TextFontFamily()
{
    // The first entry of the font-name table; the family itself when the tables are not loaded.
    CMString family = LoadTableString(2, 0);
    return family.IsEmpty() ? CMString(QStringLiteral("Arial")) : family;
}

namespace {
thread_local std::function<bool()> tStopQuestion;
} // namespace

CLoadSem::StopQuestionScope::StopQuestionScope(std::function<bool()> question)
    : m_previous(std::move(tStopQuestion))
{
    tStopQuestion = std::move(question);
}

CLoadSem::StopQuestionScope::~StopQuestionScope()
{
    tStopQuestion = std::move(m_previous);
}

bool CLoadSem::IsStopRequested()
{
    if (tStopQuestion)
        return tStopQuestion();
    // Off a worker (a test, a tool) nothing can ask for a stop, so the page is always built whole.
    auto* worker = dynamic_cast<CMThread*>(QThread::currentThread());
    return worker && worker->IsStopRequested();
}

const SEMPage* CLoadSem::EnginePage() const
{
    if (!m_pData || m_pData->m_nPageCount < 1)
        return nullptr;
    return m_pData->pPages;
}

int CLoadSem::SystemIndexOf(const SEMSystem* pSystem) const
{
    const SEMPage* page = EnginePage();
    if (!page || !pSystem || !page->pSystems)
        return -1;
    for (int i = 0; i < page->nSystemCount; ++i) {
        if (&page->pSystems[i] == pSystem)
            return i;
    }
    return -1;
}

void CLoadSem::ResetColumnSpaceRatios()
{
    // Every column of the score, those of earlier pages too: the guide staff is the score's, not the page's.
    CScPartList* parts = m_pScore ? m_pScore->GetPartList() : nullptr;
    CScGuideStaff* guide = parts ? parts->GetGuideStaff() : nullptr;
    if (!guide)
        return;
    const int count = guide->GetGuideBarCount();
    for (int i = 0; i < count; ++i) {
        if (CScGuideBar* column = guide->GetGuideBarAt(i))
            column->SetSpaceRatio(100);
    }
}

void CLoadSem::Load(SEMMusicData* pData, CMDWordArray* pPageWidths, CMDWordArray* pPageHeights,
                    const SemPageServices* pServices)
{
    if (IsStopRequested())
        return;
    m_pData = pData;
    m_pServices = pServices;
    if (pServices && !pServices->pieces.isEmpty())
        m_pieces = pServices->pieces;
    const SEMPage* page = EnginePage();
    // The page scale reads the first staff of the first system; the engine hands over no page without one,
    // but a result read from elsewhere is checked rather than trusted.
    if (!m_pScore || !page || page->nSystemCount < 1 || !page->pSystems ||
        page->pSystems[0].nStaffCount < 1 || !page->pSystems[0].pStaves)
        return;
    m_printedStemUp.clear();
    SetupPageScale(pPageWidths, pPageHeights);
    MapPrintedStaves();
    ApplyStaffConnections();
    LoadSystems();
    FixPageBars();
    LoadStaves();
    ConfirmSystemClefs();
    ConfirmColumnMeters();
    MendLookalikeMetersByFill();
    LoadArpeggios();
    FixShortBars();
    ReadCourtesyTimeSetting();
    ClassifyPieces();
    ClassifyRemainingPieces();
    RereadFiguresOverOddGroups();
    FindDashedOctaveLines();
    PlaceBracketedTupletNumbers();
    if (IsStopRequested())
        return;
    RecognizeTexts(m_bRecognizeLyrics);
    // Nothing after the texts reads a text or classifies a piece.
    if (m_bReadingOnly)
        return;
    PlaceEngineMarksAtTheirEdge();
    if (IsStopRequested())
        return;
    ResetColumnSpaceRatios();
    m_pScore->MoveCaretToFirstBar();
    JoinStemTurnsToShortVoices();
    FillVoicesToMeter();
    MoveEndRestsToTheVoicesTheyEnd();
    RemoveWholeNotesInOverfullVoices();
    DropLoneShortRests();
    FillShortVoices();
    DropFlagsInShortVoices();
    AddDotsInShortVoices();
    AddLostDotsInShortVoices();
    AddPrintedDotsInShortVoices();
    SplitColumnChordsInOverfullVoices();
    SplitColumnLinesInOverfullVoices();
    AddFlagsInOverfullVoices();
    AddBeamsInOverfullVoices();
    DropSharedDotsInOverfullVoices();
    StartVoicesAfterCrossingHeads();
    if (!m_bSplitVoices)
        MergeVoices();
    else {
        StartLateVoices();
        HoldSilencesInsideShortVoices();
    }
    MakeDashedOctaveLines();
    m_pScore->SetSharedNoteMode(m_bSharedNotes);
    m_pScore->PrepareStaffNames();
}
