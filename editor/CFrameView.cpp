#include "editor/CFrameView.h"

#include "editor/CCornerView.h"
#include "editor/CHRulerView.h"
#include "editor/CLyricsCtrlView.h"
#include "editor/CScoreDoc.h"
#include "editor/CScoreView.h"
#include "editor/CVRulerView.h"
#include "editor/services/EditorHost.h"
#include "foundation/strings/CMStringList.h"
#include "score/barsymbols/CScBarNumberMsg.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include <set>

CScScore* g_pNewDocScore = nullptr;

namespace {

constexpr int kEditActionNames = 4;
constexpr int kNewDocumentBaseName = 320;

} // namespace

CFrameView::CFrameView(QWidget* pParent) : QFrame(pParent)
{
    setObjectName(QStringLiteral("frame_ScoreView"));
    SetOwner(this);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    m_pCorner = new CCornerView(this);
    m_pCorner->setFixedSize(kRulerThickness, kRulerThickness);
    m_pHRuler = new CHRulerView(this);
    m_pVRuler = new CVRulerView(this);
    m_pView = new CScoreView(this);
    m_pLyricsStrip = new CLyricsCtrlView(m_pView);
    grid->addWidget(m_pCorner, 0, 0);
    grid->addWidget(m_pHRuler, 0, 1);
    grid->addWidget(m_pVRuler, 1, 0);
    grid->addWidget(m_pView, 1, 1);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    // The unit button fills the corner box and comes and goes with it. It names the unit in letters (the
    // program has no pictures for it).
    m_pRulerUnit = new QToolButton(m_pCorner);
    m_pRulerUnit->setObjectName(QStringLiteral("rulerunit_2"));
    m_pRulerUnit->setAutoRaise(true);
    m_pRulerUnit->setGeometry(0, 0, kRulerThickness, kRulerThickness);
    QFont font = m_pRulerUnit->font();
    font.setPointSize(7);
    m_pRulerUnit->setFont(font);
    // White letters as the rulers' numbers on the dark corner; a press greys the box.
    m_pRulerUnit->setStyleSheet(QStringLiteral("QToolButton { border: none; color: white; }"
                                               "QToolButton:pressed { background: rgb(127, 127, 127); }"));
    connect(m_pRulerUnit, &QToolButton::clicked, this, &CFrameView::OnCmd_RulerUnit);
    SetRulerShowInfo(true);
    SetRulerKind(m_nRulerKind);
}

CFrameView::~CFrameView()
{
    DeleteDocument();
}

QScrollArea* CFrameView::GetScrollArea() const
{
    QWidget* viewport = parentWidget();
    return viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
}

QScrollBar* CFrameView::GetHorizontalScrollBar() const
{
    QScrollArea* area = GetScrollArea();
    return area ? area->horizontalScrollBar() : nullptr;
}

QScrollBar* CFrameView::GetVerticalScrollBar() const
{
    QScrollArea* area = GetScrollArea();
    return area ? area->verticalScrollBar() : nullptr;
}

CScScore* CFrameView::GetCurrentScore() const
{
    return m_pDoc ? m_pDoc->GetCurrentScore() : nullptr;
}

int CFrameView::GetPageCount() const
{
    CScScore* score = GetCurrentScore();
    return score ? score->GetPageCount() : 0;
}

void CFrameView::DeleteDocument()
{
    if (!m_pDoc)
        return;
    CScoreDoc* doc = m_pDoc;
    m_pDoc = nullptr;
    if (m_pLyricsStrip)
        m_pLyricsStrip->SetSystemStaff(nullptr);
    if (m_pView)
        m_pView->ClearPlayCaret();
    delete doc;
}

void CFrameView::SetDocument(CScoreDoc* doc)
{
    m_pDoc = doc;
    if (m_pView && doc) {
        m_pView->BindScoreEdit(doc);
        CScoreView::SetWorkingScoreView(m_pView);
    }
    if (doc) {
        ConnectScrollBars();
        // The play order and the parts' playback channels are worked out from the bars and parts as they
        // now stand: neither is stored with the score.
        if (CScScore* score = doc->GetCurrentScore()) {
            score->RecalcPlaybackTimes();
            score->SetAutoChannels(8);
        }
    }
    emit scoreChanged(doc ? doc->GetCurrentScore() : nullptr);
}

void CFrameView::ConnectScrollBars()
{
    QScrollArea* area = GetScrollArea();
    if (!area || area == m_pConnectedArea || !m_pView)
        return;
    m_pConnectedArea = area;
    // The bars tell the view itself, which passes the position on to the scanned page beside the score.
    connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, m_pView, &CScoreView::OnHorzScrollChanged);
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, m_pView, &CScoreView::OnVertScrollChanged);
}

bool CFrameView::AttachDocument(CScObject* object, bool owned)
{
    DeleteDocument();
    auto* score = qobject_cast<CScScore*>(object);
    auto* doc = new CScoreDoc(score, owned);
    SetDocument(doc);
    if (m_pView) {
        m_pView->UpdatePageVisibility();
        m_pView->RefreshScoreViews(false);
        m_pView->ApplyPageViewMode(true);
    }
    return m_pDoc != nullptr;
}

bool CFrameView::NewDocument()
{
    DeleteDocument();
    CScScore* score = g_pNewDocScore;
    g_pNewDocScore = nullptr;
    if (!score) {
        score = new CScScore();
        CScScore prepared;
        prepared.GetPartList()->AddPart();
        CScScoreHeadSize size(nullptr);
        size.SetPaperKind(CScScoreHeadSize::kPaperKindA4);
        size.UpdatePageSize();
        score->InitializeScore(prepared.GetPartList(), nullptr, &size, false, 50);
    }
    // The state before the first edit of a new score is named as such in its undo history; a score read from
    // a file names it after the opening instead.
    if (CScActionManager* manager = score->GetActionManager())
        manager->SetBaseName(LoadTableString(kEditActionNames, kNewDocumentBaseName));
    SetDocument(new CScoreDoc(score, true));
    if (m_pView) {
        m_pView->UpdatePageVisibility();
        m_pView->RefreshScoreViews(false);
        m_pView->ApplyPageViewMode(false);
        m_pView->ApplyPreferenceZoom();
    }
    return m_pDoc != nullptr;
}

void CFrameView::SetRulerShowInfo(bool shown)
{
    m_bRulersShown = shown;
    m_pHRuler->setVisible(shown);
    m_pVRuler->setVisible(shown);
    m_pCorner->setVisible(shown);
}

void CFrameView::SetRulerKind(int kind)
{
    m_nRulerKind = kind;
    m_pRulerUnit->setText(kind != 0 ? tr("cm") : tr("in"));
    m_pRulerUnit->setToolTip(kind != 0 ? tr("Rulers in centimetres") : tr("Rulers in inches"));
    m_pHRuler->update();
    m_pVRuler->update();
}

void CFrameView::SetMinimumForContent(int w, int h)
{
    const int rw = m_pVRuler && !m_pVRuler->isHidden() ? kRulerThickness : 0;
    const int rh = m_pHRuler && !m_pHRuler->isHidden() ? kRulerThickness : 0;
    int width = w + rw;
    int height = h + rh;
    // The frame fills the viewport at least, so that the workspace around small pages is the view's.
    if (QScrollArea* area = GetScrollArea()) {
        width = qMax(width, area->viewport()->width());
        height = qMax(height, area->viewport()->height());
    }
    setFixedSize(width, height);
    if (layout())
        layout()->activate();
}

void CFrameView::FitToViewport()
{
    QScrollArea* area = GetScrollArea();
    if (!area)
        return;
    setFixedSize(area->maximumViewportSize());
    if (layout())
        layout()->activate();
}

void CFrameView::OnCmd_ZoomIn()
{
    if (m_pView)
        m_pView->StepZoom(true);
}

void CFrameView::OnCmd_ZoomOut()
{
    if (m_pView)
        m_pView->StepZoom(false);
}

void CFrameView::OnCmd_PageViewMode(const QString& code)
{
    // The view menu's buttons name the mode by its four-letter code; the mode command does the rest.
    const QByteArray letters = code.toLatin1();
    if (letters.size() != 4)
        return;
    int commandId = 0;
    for (char letter : letters)
        commandId = (commandId << 8) | static_cast<unsigned char>(letter);
    OnCmd_ChangeViewMode(commandId);
}

void CFrameView::OnCmd_FitHeight()
{
    if (m_pView)
        m_pView->on_OnCmd_FitPageHeight_triggered();
}

void CFrameView::OnCmd_FitWidth()
{
    if (m_pView)
        m_pView->on_OnCmd_FitPageWidth_triggered();
}

void CFrameView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        if (m_pView)
            m_pView->StepZoom(event->angleDelta().y() > 0, true);
        event->accept();
        return;
    }
    event->ignore();
}

void CFrameView::keyPressEvent(QKeyEvent* event)
{
    event->accept();
}

bool CFrameView::CheckIncompleteMeasures(QWidget*, CScScore* score)
{
    if (!score)
        return false;
    std::set<int> wrongCounts;
    std::set<int> filledWithRests;
    CScPartList* parts = score->GetPartList();
    // Every staff of a part: a piano's left hand is as often the one a note is missing from, and a bar
    // listed for it alone was otherwise left out, while the user looked in vain for a mark on the right hand.
    for (int p = 0; parts && p < parts->GetPartCount(); ++p) {
        CScPart* part = parts->GetPartAt(p);
        for (int k = 0; part && k < part->GetStaffCount(); ++k) {
            CScStaff* staff = part->GetStaffAt(k);
            for (int b = 0; staff && b < staff->GetBarCount(); ++b) {
                CScBar* bar = staff->GetBarAt(b);
                if (!bar)
                    continue;
                // A voice may hold less than the bar, stopping early or entering late, as engraved music
                // writes it, where another voice fills the bar with what it writes; the hidden rests
                // recognition holds such a voice's silence with are written as no rest, and the bar is right.
                // Without a voice that fills it so the bar is short as written. A voice over the bar is wrong
                // whatever the others hold.
                bool overfull = false;
                bool shortVoice = false;
                bool filledVoice = false;
                for (unsigned char voice = 1; voice <= 8; ++voice) {
                    // From the notes as they stand: the voices' table is brought up to date on opening and
                    // after recognition, not by each edit, and a note shortened or taken out just before the
                    // export left its bar unnamed while a bar put right since was still named.
                    const unsigned char state = bar->VoiceInfoFromNotes(voice);
                    overfull = overfull || state == 3 || state == 4;
                    shortVoice = shortVoice || state == 1;
                    filledVoice = filledVoice || state == 5;
                }
                const bool written = (!shortVoice && !filledVoice) || bar->HasVoiceFillingItAsWritten();
                // Named by the number the view shows over the bar, which counts a pick-up as bar 0 and a
                // divided bar once.
                const int number = CScBarNumberMsg::NumberOfColumn(bar->GetSuperGuideBar());
                if (overfull || (!written && shortVoice))
                    wrongCounts.insert(number);
                else if (!written)
                    filledWithRests.insert(number);
            }
        }
    }
    if (wrongCounts.empty() && filledWithRests.empty())
        return false;
    auto join = [](const std::set<int>& numbers) {
        QStringList texts;
        for (int n : numbers)
            texts << QString::number(n);
        return texts.join(QStringLiteral(", "));
    };
    const QString text1 = QObject::tr("The following measures have an incorrect number of notes: ");
    // The texts name only what the view shows: nothing marks a bar of a wrong count but its number, and the
    // hidden rests recognition filled in are drawn in green while hidden elements are shown.
    const QString text3 =
        QObject::tr("Measures that contain notes with different voices and were filled with "
                    "hidden rests after the recognition process (View > Show Hidden Elements "
                    "draws these rests in green):");
    const QString text2 = QObject::tr("Please fix these measures to prevent problems in the score editor. "
                                      "Remember that the missing notes may be in different voices.");
    QString list;
    if (!wrongCounts.empty())
        list += QStringLiteral("\n") + join(wrongCounts) + QStringLiteral(".\n\n\n");
    if (!filledWithRests.empty()) {
        if (!wrongCounts.empty())
            list += text3;
        list += QStringLiteral("\n\n") + join(filledWithRests) + QStringLiteral(".\n\n");
    }
    return EditorHost::Get()->AskContinueCorrection(wrongCounts.empty() ? text3 : text1, list, text2);
}

bool CFrameView::EnsureFirstTempo()
{
    CScScore* score = GetCurrentScore();
    CScPartList* parts = score ? score->GetPartList() : nullptr;
    CScGuideBar* column = parts ? parts->GetGuideBarAt(0) : nullptr;
    if (!column)
        return false;
    auto* tempo = qobject_cast<CScTempoMsg*>(column->GetSubObjectOfKindAt(0, ScKind::kTempo));
    if (tempo) {
        bool ok = false;
        const int written = tempo->GetTempoValueString().trimmed().toInt(&ok);
        if (ok && written >= 20 && written <= 350)
            tempo->SetPlayValue(static_cast<short>(written));
        if (tempo->GetPlayValue() >= 20 && tempo->GetPlayValue() <= 350)
            return true;
    }
    const int answer = EditorHost::Get()->AskFirstTempo(CScTempoMsg::kDefaultPlayValue);
    if (answer < 20 || answer > 350)
        return false;
    CScTempoMsg* mark = column->AddTempoMsg(nullptr, answer, true);
    if (!mark)
        return false;
    mark->SetPlayValue(static_cast<short>(answer));
    mark->SetFontName(CScTempoMsg::DefaultFontName());
    mark->SetFontSize(14);
    mark->SetTempoValueString(CMString(QString::number(answer)));
    mark->SetTempoValueFontName(CScTempoMsg::DefaultFontName());
    mark->SetTempoValueFontSize(14);
    mark->SetTempoValueFontStyle(0);
    emit score->firstTempoBarChanged(answer);
    return true;
}

int CFrameView::AdjustRecognizedPages(bool doubleShift)
{
    CScScore* score = GetCurrentScore();
    return score ? score->AdjustRecognisedPageMargins(doubleShift) : 0;
}
