// The View menu's commands of the main window: the arrangement of the score and source panes, the part and
// voice shown, the transposed view, the menu's check marks, fretboards, lyric anchors, staff highlights and
// the numbering of rehearsal marks. They change what the score area shows; the few that change the score
// (fretboards, numbering, the transposed view) do it in one undo step.

#include "app/window/VorlisWindow.h"

#include "app/widgets/CImageSourceView.h"
#include "dialogs/recognition/CDlgImageViewer.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/strings/CMStringList.h"
#include "platform/imaging/ImageFileCheck.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/spacing/RehearsalNumberingMode.h"

#include "score/structure/CScPage.h"

#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QVector>

namespace {

// Undo names (entries of the action-name table).
constexpr int kActionNames = 4;
constexpr int kNameFretboards = 150;
constexpr int kNameRehearsalNumbering = 174;

// How far the score view's zoom and drag scrolling shift while the panes are stacked.
constexpr int kStackedLayoutOffset = 30;

QIcon LayoutIcon(const char* pszName)
{
    const QString base = QStringLiteral(":/Image/Resources/images/") + QLatin1String(pszName);
    QIcon icon;
    icon.addFile(base + QStringLiteral(".png"), QSize(), QIcon::Normal);
    icon.addFile(base + QStringLiteral("_select.png"), QSize(), QIcon::Active);
    icon.addFile(base + QStringLiteral("_disable.png"), QSize(), QIcon::Disabled);
    return icon;
}

QList<CScChordSymbolMsg*> ChordSymbolsOf(CScScore* pScore)
{
    QList<CScObject*> objects;
    pScore->CollectObjectsOfKind(ScKind::kChordSymbol, -1, &objects);
    QList<CScChordSymbolMsg*> symbols;
    for (CScObject* pObject : objects) {
        if (auto* pSymbol = qobject_cast<CScChordSymbolMsg*>(pObject))
            symbols << pSymbol;
    }
    return symbols;
}

// Landscape when clearly wider than high; the ratio is the single-precision 1.3 the page kinds were made
// with.
bool IsLandscapePage(CScPage* pPage)
{
    const int nWidth = pPage->GetWidth();
    const int nHeight = pPage->GetHeight();
    return nHeight < nWidth && nHeight > 0 && double(nWidth) / double(nHeight) > double(1.3f);
}

// The page image scaled by f, written back in its own format; a lossy format at its best quality, so the
// image the next save archives loses as little as the scaling allows.
void ScalePageImage(const QString& path, float f)
{
    if (IsCutShortPng(path))
        return;
    QImageReader reader(path);
    const QByteArray format = reader.format();
    QImage image = reader.read();
    if (image.isNull())
        return;
    const QSize size(qRound(image.width() * f), qRound(image.height() * f));
    if (size.isEmpty())
        return;
    const QImage scaled = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImageWriter writer(path, format);
    writer.setQuality(100);
    writer.write(scaled);
}

} // namespace

int VorlisWindow::GetLayoutOffset()
{
    // Stacked while the next layout command would put the panes side by side again.
    const VorlisWindow* pWindow = GetMainWindow();
    return pWindow && !pWindow->m_bStackPanesNext ? kStackedLayoutOffset : 0;
}

void VorlisWindow::cmd_ChangeLayout()
{
    if (m_bStackPanesNext) {
        m_ui.splitter_scoreview->setOrientation(Qt::Vertical);
        m_ui.actionLayout->setIcon(LayoutIcon("white_vertical"));
        for (QWidget* pWidget :
             {static_cast<QWidget*>(m_ui.labelOriginal), static_cast<QWidget*>(m_ui.labelScan),
              static_cast<QWidget*>(m_ui.pushButton_MoveUp), static_cast<QWidget*>(m_ui.pushButton_MoveDown)})
            pWidget->show();
    } else {
        m_ui.splitter_scoreview->setOrientation(Qt::Horizontal);
        m_ui.actionLayout->setIcon(LayoutIcon("white_horizontal"));
        m_ui.pushButton_MoveUp->hide();
        m_ui.pushButton_MoveDown->hide();
    }
    if (CScoreView* pView = GetFrameView()->GetScoreView())
        pView->SetPageViewMode(1, false);
    m_ui.widget_source->Refresh();
    m_bStackPanesNext = !m_bStackPanesNext;
    BalanceScoreSplitter();
    PlaceOverlayBars(true);
    RefreshSourceImageView();
    // Only the panes are rearranged: the arrangement is not saved with the project, so it stays as saved.
}

void VorlisWindow::setVisibleOnlyOneTrack(QString& strName)
{
    CFrameView* pFrame = GetFrameView();
    CScScore* pCurrent = pFrame->GetCurrentScore();
    if (strName.isEmpty() || !pCurrent)
        return;
    // A part score names its main score as its parent; a main score has none.
    CScScore* pMain = pCurrent->IsPartScore() ? pCurrent->GetParentScore() : pCurrent;
    CScPartList* pParts = pMain ? pMain->GetPartList() : nullptr;
    // Several parts may share a name: the part box's chosen entry of that name tells which of them is meant,
    // else it is the first. A name no part has ("Original Score") shows the whole score.
    QVector<int> named;
    for (int i = 0; pParts && i < pParts->GetPartCount(); ++i) {
        CScPart* pPart = pParts->GetPartAt(i);
        if (pPart && QString(pPart->GetPartName()) == strName)
            named << i;
    }
    const int nRank =
        m_ui.scrollArea->CurrentInstrumentName() == strName ? m_ui.scrollArea->CurrentInstrumentRank() : 0;
    const int nPart = named.isEmpty() ? -1 : named.value(nRank, named.first());
    pFrame->ShowOnlyOnePart(nPart);
    if (CScoreView* pView = pFrame->GetScoreView())
        pView->ApplyPageViewMode(false);
}

void VorlisWindow::setVisibleOnlyOneVoice(int nVoice)
{
    GetFrameView()->OnCmd_VoicePane(nVoice);
}

void VorlisWindow::cmd_actionTransposing_Score()
{
    CFrameView* pFrame = GetFrameView();
    CScScore* pScore = pFrame->GetCurrentScore();
    CScScoreHeadView* pHeadView = pScore ? pScore->GetHeadView() : nullptr;
    if (!pHeadView)
        return;
    // The conversion flips the view flag itself, so it runs only when the check mark and the score disagree;
    // setting the flag first would make it convert the wrong way.
    if (pHeadView->IsViewTransScore() != m_ui.actionTransposing_Score->isChecked())
        pFrame->ToggleTransposedScore();
}

void VorlisWindow::OnCmd_menuViewAboutShow()
{
    auto* pViewer = findChild<CDlgImageViewer*>();
    m_ui.actionShow_original->setChecked(pViewer && !pViewer->isHidden());
    CScScore* pScore = GetFrameView()->GetCurrentScore();
    if (pScore) {
        const QList<CScChordSymbolMsg*> symbols = ChordSymbolsOf(pScore);
        bool bAllShown = !symbols.isEmpty();
        for (CScChordSymbolMsg* pSymbol : symbols)
            bAllShown = bAllShown && pSymbol->GetFlag9();
        m_ui.actionShow_Fretboards->setChecked(bAllShown);
    }
    const bool bLetters = pScore && pScore->GetRehearsalMarkUseLetters();
    m_ui.actionRehearsalMarkNumberingMode->setText(bLetters ? tr("Use Numbers for Marks")
                                                            : tr("Use Letters for Marks"));
    m_ui.menuRehearsalMarks->setEnabled(pScore != nullptr);
}

void VorlisWindow::cmd_ShowFretboards()
{
    CFrameView* pFrame = GetFrameView();
    CScScore* pScore = pFrame->GetCurrentScore();
    if (!pScore)
        return;
    const QList<CScChordSymbolMsg*> symbols = ChordSymbolsOf(pScore);
    const bool bShow = m_ui.actionShow_Fretboards->isChecked();
    CMString name = LoadTableString(kActionNames, kNameFretboards);
    const bool bOpened = CScActionProcess::StartProcess(MakeActionCode("MOFS"), pScore, &name, true);
    // Each symbol's bar is drawn again, before (the diagram's old area) and after (its new one).
    for (CScChordSymbolMsg* pSymbol : symbols) {
        pSymbol->Invalidate();
        pSymbol->SetFlag9(bShow);
        pSymbol->Invalidate();
    }
    if (bOpened)
        CScActionProcess::EndProcess(false, nullptr, nullptr, false);
    pFrame->update();
    pScore->Invalidate();
    // The score view keeps the page drawn in an image: it must draw it again to show or drop the diagrams.
    if (CScoreView* pView = CScoreView::GetWorkingScoreView())
        pView->RefreshScoreViews(false);
}

void VorlisWindow::OnCmd_actionRehearsalMarkNumberingMode()
{
    CFrameView* pFrame = GetFrameView();
    CScScore* pScore = pFrame->GetCurrentScore();
    if (!pScore)
        return;
    // One undo step for the flag and the texts it renames, so the project has something to save and undo
    // gives back the marks as they were.
    CMString name = LoadTableString(kActionNames, kNameRehearsalNumbering);
    const bool bOpened = CScActionProcess::StartProcess(MakeActionCode("RhNM"), pScore, &name, true);
    SwitchRehearsalMarkNumbering(pScore);
    if (bOpened)
        CScActionProcess::EndProcess(false, nullptr, nullptr, false);
    pScore->Invalidate();
    pFrame->update();
}

void VorlisWindow::cmd_ShowSystemStaffHighlight()
{
    CScScore* pScore = GetFrameView()->GetCurrentScore();
    if (!pScore)
        return;
    CScScore::SetSystemStaffHighlightVisible(m_ui.actionShow_SystemStaff_ColorHighlight->isChecked());
    GetFrameView()->update();
    pScore->Invalidate();
}

void VorlisWindow::cmd_ShowLyricAnchors()
{
    CScScore* pScore = GetFrameView()->GetCurrentScore();
    if (!pScore)
        return;
    CScScore::SetLyricAnchorsVisible(m_ui.actionShow_Lyric_Anchors->isChecked());
    pScore->Invalidate();
    // The syllables draw their arrows into the score's picture, which is made again at once.
    if (CScoreView* pView = GetFrameView()->GetScoreView())
        pView->RefreshScoreViews(true);
    GetFrameView()->update();
}

void VorlisWindow::UnifyPageSizes()
{
    CScScore* pScore = GetFrameView()->GetCurrentScore();
    if (!pScore)
        return;
    // Per kind, portrait 0 and landscape 1, the largest width and height.
    int anWidth[2] = {0, 0};
    int anHeight[2] = {0, 0};
    for (int i = 0; i < pScore->GetPageCount(); ++i) {
        if (CScPage* pPage = pScore->GetPage(i)) {
            const int nKind = IsLandscapePage(pPage) ? 1 : 0;
            anWidth[nKind] = qMax(anWidth[nKind], pPage->GetWidth());
            anHeight[nKind] = qMax(anHeight[nKind], pPage->GetHeight());
        }
    }
    for (int i = 0; i < pScore->GetPageCount(); ++i) {
        CScPage* pPage = pScore->GetPage(i);
        if (!pPage || pPage->GetRecognizedPageHeight() != 0 || pPage->GetHeight() <= 0)
            continue;
        const int nKind = IsLandscapePage(pPage) ? 1 : 0;
        const float f = float(anHeight[nKind]) / float(pPage->GetHeight());
        if (f == 1.0f)
            continue;
        pPage->SetRecognizedPageWidth(static_cast<unsigned short>(pPage->GetWidth()));
        pPage->SetRecognizedPageHeight(static_cast<unsigned short>(pPage->GetHeight()));
        pPage->SetWidth(anWidth[nKind]);
        pPage->SetHeight(anHeight[nKind]);
        if (const QString path = m_ocrMusic.GetPagePath(i); !path.isEmpty())
            ScalePageImage(path, f);
    }
    pageSelected(1);
    pScore->Invalidate();
}
