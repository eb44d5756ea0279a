// The tempo tool bar: the tempo field and the tempo-name box write the score's first tempo mark, the feel box
// the feel text of the first bar; and the choice of the SoundFont file that playback and MP3 export need.
#include "app/window/VorlisWindow.h"

#include "app/widgets/CCustomComboBox.h"
#include "app/window/CMainWindowServices.h"
#include "dialogs/mixer/CDlgPlayback.h"
#include "editor/CFrameView.h"
#include "editor/CScoreDoc.h"
#include "editor/CScoreView.h"
#include "foundation/strings/CMStringList.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/effects/CScFeelEffect.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/texts/CScTextMsg.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>

namespace {

constexpr int kActionNames = 4;
constexpr int kNameTempoChange = 210;
constexpr int kNameFeelChange = 126;
constexpr int kMinTempo = 20;
constexpr int kMaxTempo = 350;

// Lowest tempo of each tempo-box entry, in entry order (the numbers the names carry).
constexpr int kTempoEntryFloor[] = {200, 168, 140, 120, 112, 108, 76, 70, 66, 60, 40, 20};

// The playable tempo of a score is its first tempo mark: the first "TEMP" of bar column 0.
CScTempoMsg* FirstTempoMark(CScScore* pScore, CScGuideBar** ppColumn)
{
    CScPartList* pParts = pScore ? pScore->GetPartList() : nullptr;
    CScGuideBar* pColumn = pParts ? pParts->GetGuideBarAt(0) : nullptr;
    if (ppColumn)
        *ppColumn = pColumn;
    return pColumn ? qobject_cast<CScTempoMsg*>(pColumn->GetSubObjectOfKindAt(0, ScKind::kTempo)) : nullptr;
}

// The first common text of the bar that carries a feel; the score keeps at most one.
CScTextMsg* FeelTextOf(CScBar* pBar)
{
    for (CScObject* pObject = pBar ? pBar->GetFirstSubObject() : nullptr; pObject;
         pObject = pObject->GetNextObject()) {
        if (pObject->IsDeleted() || !pObject->IsKindOf(ScKind::kText))
            continue;
        auto* pText = static_cast<CScTextMsg*>(pObject);
        CScBaseEffect* pEffect = pText->GetEffect();
        if (pText->GetKind() == 0 && pEffect && pEffect->GetKind() == CScFeelEffect::kKind)
            return pText;
    }
    return nullptr;
}

} // namespace

void VorlisWindow::tempoEditingFinished()
{
    bool bNumber = false;
    const int nTempo = m_pTempoField->text().toInt(&bNumber, 10);
    // A half-typed number below 20 is not a tempo yet; the validator keeps typing at most 350, and text put
    // into the field by the program is held to the same range.
    if (!bNumber || nTempo < kMinTempo || nTempo > kMaxTempo)
        return;
    CFrameView* pFrame = GetFrameView();
    CScScore* pScore = pFrame ? pFrame->GetCurrentScore() : nullptr;
    CScGuideBar* pColumn = nullptr;
    CScTempoMsg* pMark = FirstTempoMark(pScore, &pColumn);
    // Without a first tempo mark the number stays in the field only.
    if (!pMark)
        return;

    // One edit transaction: it holds the score's lock against the renderer of a playing score, and the
    // change marks the project as having something to save.
    CMString name = LoadTableString(kActionNames, kNameTempoChange);
    const bool bOpened = CScActionProcess::StartProcess(MakeActionCode("Tmpo"), pScore, &name, true);
    pMark->SetPlayValue(static_cast<short>(nTempo));
    pMark->SetTempoValueString(CMString(m_pTempoField->text()));
    if (bOpened)
        CScActionProcess::EndProcess(false, pScore, nullptr, false);

    pColumn->Invalidate();
    m_pTempoField->clearFocus();
    emit pScore->firstTempoBarChanged(nTempo);
    SyncTempoBox();
    if (CScoreView* pView = CScoreView::GetWorkingScoreView())
        pView->RefreshScoreViews(false);
    // A playing score goes on at the new tempo; a stopped one stays stopped.
    if (CScoreDoc::GetPlayingDoc()) {
        pFrame->OnCmd_Stop();
        pFrame->OnCmd_Play();
        SyncControlPlayState();
    }
}

void VorlisWindow::cmd_tempoBoxChanged(int nIndex)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("[0-9]+")).match(m_pTempoBox->itemText(nIndex));
    const int nTempo = match.hasMatch() ? match.captured(0).toInt(nullptr, 10) : -1;
    if (nTempo < kMinTempo || nTempo > kMaxTempo) {
        QMessageBox::warning(this, QCoreApplication::translate("CDlgAskTempo", "Warning"),
                             QCoreApplication::translate("CDlgAskTempo", "Tempo is out of range 20-350 (bpm)."),
                             QMessageBox::Ok);
        return;
    }
    m_pTempoField->setText(QString::number(nTempo));
    tempoEditingFinished();
}

void VorlisWindow::UpdateTempoBox()
{
    m_pTempoField->setText(QString::number(GetScoreTempo()));
    SyncTempoBox();
}

void VorlisWindow::SyncTempoBox()
{
    bool bNumber = false;
    const int nTempo = m_pTempoField->text().toInt(&bNumber, 10);
    if (!bNumber || nTempo < kMinTempo || nTempo > kMaxTempo)
        return;
    int nEntry = 0;
    while (kTempoEntryFloor[nEntry] > nTempo)
        ++nEntry;
    const QSignalBlocker blocker(m_pTempoBox);
    // The box names the score's own tempo under the name of the range it falls in ("Andante(80)"), not the
    // range's preset: the presets come back on the other entries.
    for (int i = 0; i < m_pTempoBox->count(); ++i) {
        QString text = m_pTempoBox->itemData(i).toString();
        if (i == nEntry && kTempoEntryFloor[i] != nTempo)
            text = text.left(text.indexOf(QLatin1Char('('))) + QStringLiteral("(%1)").arg(nTempo);
        m_pTempoBox->setItemText(i, text);
    }
    m_pTempoBox->setCurrentIndex(nEntry);
}

void VorlisWindow::ResetTempoControls()
{
    // Set without the field's command: there is no score left to take the tempo.
    m_pTempoField->setText(QString::number(kFreshTempo));
    UpdateFeelBox();
}

void VorlisWindow::SetFeelBoxIndex(int nIndex)
{
    m_pFeelBox->setCurrentIndex(nIndex);
}

void VorlisWindow::cmd_feelBoxChanged(int nIndex)
{
    // The playback panel shows the same feel; its own box is set without reporting back.
    if (m_pPlaybackDialog)
        m_pPlaybackDialog->SetFeelIndex(nIndex);
    CScoreView* pView = GetFrameView() ? GetFrameView()->GetScoreView() : nullptr;
    CScScore* pScore = pView ? pView->GetScore() : nullptr;
    CScStaff* pStaff = pScore ? pScore->GetStaffAt(0) : nullptr;
    CScBar* pBar = pStaff ? pStaff->GetBarAt(0) : nullptr;
    if (!pBar)
        return;

    CScTextMsg* pOld = FeelTextOf(pBar);
    // "Straight" without a feel text has nothing to change: no empty undo step.
    if (!pOld && nIndex == 0)
        return;
    // Removing the old text and placing the new one are one undo step.
    CMString name = LoadTableString(kActionNames, kNameFeelChange);
    const bool bOpened = CScActionProcess::StartProcess(MakeActionCode("MgCr"), pScore, &name, true);
    if (pOld)
        pOld->Delete(true);
    if (nIndex != 0) {
        CMTE_FontInfo font;
        if (CScScoreHeadFont* pFonts = pScore->GetHeadFont()) {
            font.faceName = pFonts->GetFontPartScoreName()->GetFaceName();
            font.nSize = static_cast<short>(pFonts->GetFontPartScoreName()->GetSize());
            font.color = pFonts->GetColorPartScoreName();
        }
        if (CScTextMsg* pText = CScTextMsg::MakeTextMsg(pBar, {m_pFeelBox->currentText()}, font, 0)) {
            CScFeelEffect feel;
            feel.SetFeelKind(CScFeelEffect::GetFeelKindByName(m_pFeelBox->currentText()));
            pText->SetAttribute(MakeActionCode("PlEf"), 0, &feel);
            // Well above the staff, where the score's opening texts stand.
            const CMPoint barOffset = pBar->GetOffsetPoint();
            pText->SetOffsetPoint(CMPoint(barOffset.x(), barOffset.y() - 3 * pBar->GetBoundRect().height()));
            pText->Invalidate();
        }
    }
    if (bOpened)
        CScActionProcess::EndProcess(true, pScore, nullptr, false);
    pView->RefreshScoreViews(false);
}

bool VorlisWindow::CheckSoundFont()
{
    const QString path = GetSoundFontPath();
    if (!path.isEmpty() && QFileInfo(path).isFile())
        return true;
    QMessageBox::warning(GetMainWindow(), QCoreApplication::applicationName(),
                         QCoreApplication::translate("VorlisWindow", "You need to select Soundfont file!"));
    SelectSoundFont();
    const QString chosen = GetSoundFontPath();
    return !chosen.isEmpty() && QFileInfo(chosen).isFile();
}

void VorlisWindow::SelectSoundFont()
{
    QString folder = GetSoundFontPath();
    if (folder.isEmpty())
        folder = QDir::currentPath() + QStringLiteral("/soundfonts");
    QString filter = QCoreApplication::translate("VorlisWindow", "Soundfont file (*.sf2)");
    const QString file = QFileDialog::getOpenFileName(
        GetMainWindow(), QCoreApplication::translate("VorlisWindow", "Open"), folder, filter, &filter);
    if (!file.isEmpty())
        SetSoundFontPath(file);
}

QString WindowEditorHost::RequestSoundFont()
{
    return VorlisWindow::CheckSoundFont() ? VorlisWindow::GetSoundFontPath() : QString();
}
