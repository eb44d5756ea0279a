/*
 * Splits the notes of a chosen staff onto a new staff, by pitch or by voice, as one undo step.
 * Init fills the staff list from the first system and preselects the caret's staff; the two mode
 * slots enable the controls that belong to the checked mode. OnCmd_SeparateClicked checks the
 * choices before it opens an undo step, packs them into one ScSplitStaffRecord, runs the action
 * and fits the pages again before closing the step. The combo box indexes are used as numbers, so
 * the order of their items matters.
 */
#include "dialogs/bars/CDlgSeperateNotes.h"

#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/root/SplitStaffRecord.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// The undo name of a separation (entry of the action-name table).
constexpr int kNameSeparateNotes = 226;
// The voice mask uses one bit for each voice, bits 0 to 7. The grid places the boxes in two rows
// of four, so a ninth would land in the cell of voice 5.
constexpr int kVoiceCount = 8;
// Wide enough for the voice boxes beside the mode buttons; the user cannot resize it.
constexpr int kWidth = 510;
constexpr int kHeight = 300;

// Gives null when any link from score to staff is missing, and also for index -1, which an empty
// combo box reports as its current index.
CScStaff* StaffOfFirstSystem(CScScore* score, int index)
{
    CScPage* page = score ? score->GetPage(0) : nullptr;
    CScSystem* system = page ? page->GetSystemAt(0) : nullptr;
    CScSystemStaff* systemStaff = system && index >= 0 ? system->GetSystemStaffAt(index) : nullptr;
    return systemStaff ? systemStaff->GetStaff() : nullptr;
}
} // namespace

CDlgSeperateNotes::CDlgSeperateNotes(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CDlgSeperateNotes"));
    setWindowTitle(tr("Separate Note"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    auto* pLayout = new QVBoxLayout(this);
    auto* pSource = new QGroupBox(tr("Source staff"), this);
    auto* pGrid = new QGridLayout(pSource);
    comboBox_Staff = new QComboBox(pSource);
    comboBox_Staff->setObjectName(QStringLiteral("comboBox_Staff"));
    pGrid->addWidget(new QLabel(tr("Staff:"), pSource), 0, 0);
    pGrid->addWidget(comboBox_Staff, 0, 1, 1, 4);
    pGrid->addWidget(new QLabel(tr("Note for separating:  "), pSource), 1, 0, 1, 5);
    radioButton_Below = new QRadioButton(tr("Separate below:"), pSource);
    comboBox_MenuTone = new QComboBox(pSource);
    // The order is the semitone count above C, from C = 0 to B = 11. OnCmd_SeparateClicked
    // calculates with the index, so the items must not be sorted or moved.
    comboBox_MenuTone->addItems({QStringLiteral("C"), QStringLiteral("C#"), QStringLiteral("D"), QStringLiteral("D#"),
                                 QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("F#"), QStringLiteral("G"),
                                 QStringLiteral("G#"), QStringLiteral("A"), QStringLiteral("A#"), QStringLiteral("B")});
    comboBox_MenuOctave = new QComboBox(pSource);
    for (int nOctave = 0; nOctave <= 10; ++nOctave)
        comboBox_MenuOctave->addItem(QString::number(nOctave));
    // Index and octave number are the same here, so the starting choice of C and 4 stands for key
    // 48.
    comboBox_MenuOctave->setCurrentIndex(4);
    // Both lists open whole, without a scroll bar.
    comboBox_MenuTone->setMaxVisibleItems(13);
    comboBox_MenuOctave->setMaxVisibleItems(11);
    pGrid->addWidget(radioButton_Below, 2, 0);
    pGrid->addWidget(comboBox_MenuTone, 2, 1, 1, 2);
    pGrid->addWidget(comboBox_MenuOctave, 2, 3, 1, 2);
    radioButton_ToVoice = new QRadioButton(tr("Separate according\nto voice"), pSource);
    pGrid->addWidget(radioButton_ToVoice, 3, 0, 2, 1);
    buttonGroup_Voice = new QButtonGroup(this);
    // Several voices may be split off together, so the group must not uncheck one box when another
    // is checked.
    buttonGroup_Voice->setExclusive(false);
    for (int nVoice = 1; nVoice <= kVoiceCount; ++nVoice) {
        auto* pVoice = new QCheckBox(QString::number(nVoice), pSource);
        pVoice->setObjectName(QStringLiteral("checkBox_Voice%1").arg(nVoice));
        // Ids run from 0 while voices run from 1; VoiceBox makes the same shift when it looks a
        // box up.
        buttonGroup_Voice->addButton(pVoice, nVoice - 1);
        // Voices 1 to 4 go on row 3 and 5 to 8 on row 4, in columns 1 to 4: voice 6 lands in row
        // 4, column 2.
        pGrid->addWidget(pVoice, nVoice <= 4 ? 3 : 4, 1 + (nVoice - 1) % 4);
    }
    pLayout->addWidget(pSource);
    auto* pOptions = new QHBoxLayout;
    checkBox_CreatePianoStff = new QCheckBox(tr("Create piano staff"), this);
    checkBox_CopyNSeperate = new QCheckBox(tr("Copy and separate"), this);
    pOptions->addWidget(checkBox_CreatePianoStff);
    pOptions->addWidget(checkBox_CopyNSeperate);
    pLayout->addLayout(pOptions);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pLayout->addWidget(pButtons);
    connect(radioButton_Below, &QRadioButton::clicked, this, &CDlgSeperateNotes::OnCmd_BelowClicked);
    connect(radioButton_ToVoice, &QRadioButton::clicked, this, &CDlgSeperateNotes::OnCmd_ToVoiceClicked);
    connect(pButtons, &QDialogButtonBox::accepted, this, &CDlgSeperateNotes::OnCmd_SeparateClicked);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    pButtons->button(QDialogButtonBox::Ok)->setText(tr("Separate"));
    radioButton_Below->setChecked(true);
    // setChecked does not emit clicked, so the slot is called by hand; otherwise the voice boxes
    // would start enabled in pitch mode.
    OnCmd_BelowClicked();
    setFixedSize(kWidth, kHeight);
}

// Takes voices 1 to 8; for other numbers the group finds no button and the result is null.
QCheckBox* CDlgSeperateNotes::VoiceBox(int nVoice) const
{
    return qobject_cast<QCheckBox*>(buttonGroup_Voice->button(nVoice - 1));
}

// The voice boxes are disabled but keep their check marks, so an earlier choice is back when the
// user returns to voice mode.
void CDlgSeperateNotes::OnCmd_BelowClicked()
{
    comboBox_MenuTone->setEnabled(true);
    comboBox_MenuOctave->setEnabled(true);
    for (QAbstractButton* pVoice : buttonGroup_Voice->buttons())
        pVoice->setEnabled(false);
}

void CDlgSeperateNotes::OnCmd_ToVoiceClicked()
{
    comboBox_MenuTone->setEnabled(false);
    comboBox_MenuOctave->setEnabled(false);
    for (QAbstractButton* pVoice : buttonGroup_Voice->buttons())
        pVoice->setEnabled(true);
}

// Call it once per dialog, since the names are appended to whatever the list already holds.
void CDlgSeperateNotes::Init(CScScore* score)
{
    if (!score)
        return;
    m_pScore = score;
    CScPage* page = score->GetPage(0);
    CScSystem* system = page ? page->GetSystemAt(0) : nullptr;
    if (!system)
        return;
    for (int i = 0; i < system->GetSystemStaffCount(); ++i) {
        CScSystemStaff* systemStaff = system->GetSystemStaffAt(i);
        CScStaff* staff = systemStaff ? systemStaff->GetStaff() : nullptr;
        if (!staff)
            continue;
        const QString name = staff->GetStaffName();
        // An empty name, or one of exactly three spaces, would show as a blank entry, so "Piano"
        // stands in. The staff itself is not renamed.
        comboBox_Staff->addItem(name.isEmpty() || name == QLatin1String("   ") ? QStringLiteral("Piano") : name);
    }
    // This changes the score: without a caret bar, the first bar of the first staff becomes the
    // caret bar, and cancelling the dialog does not take that back.
    if (!score->GetSettedCaretBar()) {
        CScStaff* first = score->GetStaffAt(0);
        if (CScBar* bar = first ? first->GetBarAt(0) : nullptr)
            score->SetCaretBar(bar);
    }
    CScBar* caret = score->GetSettedCaretBar();
    auto* staff = caret ? qobject_cast<CScStaff*>(caret->GetSuperObjectOfKind(ScKind::kStaff)) : nullptr;
    // The staff number is capped at the last entry: number 5 in a list of three selects index 2.
    if (staff && comboBox_Staff->count() > 0)
        comboBox_Staff->setCurrentIndex(std::min(staff->GetStaffNo(), comboBox_Staff->count() - 1));
}

void CDlgSeperateNotes::ShowNoVoiceWarning()
{
    QMessageBox::warning(this, QStringLiteral("Cantivo"), tr("There is no voice selected"), QMessageBox::Ok);
}

void CDlgSeperateNotes::OnCmd_SeparateClicked()
{
    if (!m_pScore)
        return;
    const bool bByVoice = radioButton_ToVoice->isChecked();
    // Voice n sets bit n - 1, so voices 1 and 3 give 1 + 4 = 5. Boxes that are checked but
    // disabled count here too; the mode test below drops them.
    int nVoiceMask = 0;
    for (int nVoice = 1; nVoice <= kVoiceCount; ++nVoice) {
        if (VoiceBox(nVoice)->isChecked())
            nVoiceMask |= 1 << (nVoice - 1);
    }
    // Tested before the undo step opens, so the warning leaves the score untouched and the dialog
    // open for another choice.
    if (bByVoice && nVoiceMask == 0) {
        ShowNoVoiceWarning();
        return;
    }
    CScStaff* source = StaffOfFirstSystem(m_pScore, comboBox_Staff->currentIndex());
    if (!source)
        return;
    ScSplitStaffRecord record;
    record.pStaff = source;
    // The field of the mode not in use is set to 0. Key 0 is also a real choice (C in octave 0),
    // but the mask is nonzero only in voice mode, so the record still tells the modes apart.
    record.nVoiceMask = bByVoice ? nVoiceMask : 0;
    // C in octave 5 gives 12 * 5 + 0 = 60, and E in octave 5 gives 64. The highest choice, B in
    // octave 10, is 131, so the 0xFF mask does not alter any value the lists offer.
    record.nSplitKey = bByVoice ? 0 : (12 * comboBox_MenuOctave->currentIndex() + comboBox_MenuTone->currentIndex()) & 0xFF;
    record.bCreatePianoStaff = checkBox_CreatePianoStff->isChecked() ? 1 : 0;
    record.bCopyOnly = checkBox_CopyNSeperate->isChecked() ? 1 : 0;
    CMString name = LoadTableString(4, kNameSeparateNotes);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("SpNo"), m_pScore, &name, true);
    m_pScore->CompleteAction(MakeActionCode("SpNo"), &record);
    // The new staff makes the systems taller: the pages are fitted again inside the same undo step.
    if (m_pScore->GetPageCount() > 0)
        m_pScore->RefitPages(-1, 0, m_pScore->GetPageCount() - 1);
    // Has to come after the refit, or the new page layout would fall outside the step that Undo
    // takes back.
    if (opened)
        CScActionProcess::EndProcess(true, m_pScore, &record, true);
    m_pScore->Invalidate();
    accept();
}
