/*
 * Lets the user choose a new key, the display of naturals and the transposing direction, then
 * hands them to keysignediting::ApplyKeyChange as one KeyChange. The chooser reports a key through
 * keyChosen; OnCmd_KeySignKind stores its index and enables OK only for a valid one. SetKeySign
 * takes a copy of the signature to start from and has to be called before OK can apply anything to
 * it. The dialog closes with success only when the change was applied.
 */
#include "dialogs/symbols/CDlgTransposeKeySign.h"

#include "dialogs/symbols/CKeySignChooser.h"
#include "dialogs/symbols/KeySignEditing.h"
#include "score/barattributes/CScKeySignMsg.h"
#include "score/core/KindCode.h"
#include "score/structure/CScBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

CDlgTransposeKeySign::CDlgTransposeKeySign(QWidget* parent)
    : QDialog(parent), m_nKeySignKind(CKeySignChooser::kNoKey)
{
    setObjectName(QStringLiteral("CDlgTransposeKeySign"));
    setWindowTitle(tr("Key Signature"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    setFixedSize(585, 505);
    SetOwner(this);
    groupBox = new QGroupBox(this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    groupBox->setGeometry(0, 0, 311, 401);
    groupBox->setStyleSheet(QStringLiteral("border:none;"));
    m_pChooser = new CKeySignChooser(groupBox, 31);

    auto* label = new QLabel(tr("Show natural warning when"), this);
    label->setObjectName(QStringLiteral("label"));
    label->setGeometry(330, 20, 241, 16);
    auto* label17 = new QLabel(tr("changing key signature:"), this);
    label17->setObjectName(QStringLiteral("label_17"));
    label17->setGeometry(330, 40, 241, 21);
    comboBox_NaturalSignViewMode = new QComboBox(this);
    comboBox_NaturalSignViewMode->setObjectName(QStringLiteral("comboBox_NaturalSignViewMode"));
    comboBox_NaturalSignViewMode->setGeometry(330, 70, 214, 30);
    // The order matters: the natural mode is the row plus one, so Hide is 1, after the previous
    // bar 2 and before the current bar 3.
    comboBox_NaturalSignViewMode->addItems(
        {tr("Hide"), tr("Show after previous bar"), tr("Show before current bar")});
    checkBox_allStaves = new QCheckBox(tr("Transpose all staves"), this);
    checkBox_allStaves->setObjectName(QStringLiteral("checkBox_allStaves"));
    checkBox_allStaves->setGeometry(330, 121, 241, 17);
    auto* notes = new QGroupBox(tr("Note Transposing"), this);
    notes->setObjectName(QStringLiteral("groupBox_NotesTrans"));
    notes->setGeometry(330, 153, 201, 71);
    // Up and Down share the group box as parent, which makes Qt treat them as mutually exclusive.
    radioButtonUp = new QRadioButton(tr("Up"), notes);
    radioButtonUp->setObjectName(QStringLiteral("radioButtonUp"));
    radioButtonUp->setGeometry(20, 20, 95, 20);
    radioButtonUp->setChecked(true);
    radioButtonDown = new QRadioButton(tr("Down"), notes);
    radioButtonDown->setObjectName(QStringLiteral("radioButtonDown"));
    radioButtonDown->setGeometry(20, 50, 95, 20);

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setGeometry(0, 430, 585, 32);
    buttonBox->setCenterButtons(true);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &CDlgTransposeKeySign::on_pushButton_OK_clicked);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &CDlgTransposeKeySign::on_pushButton_Cancel_clicked);
    connect(m_pChooser, &CKeySignChooser::keyChosen, this, &CDlgTransposeKeySign::OnCmd_KeySignKind);
    // Shows the default values even before a signature is given. Both calls use the widgets and
    // the button box, so they stay at the end.
    UpdateData(false);
    UpdateOkButton();
}

// The copy made in SetKeySign belongs to the dialog; without one the delete does nothing.
CDlgTransposeKeySign::~CDlgTransposeKeySign()
{
    delete m_pKeySign;
}

// Works once: a null, an object of another type or a second call is ignored. The copy keeps the
// original's super object, so that Load can climb from it to the bar.
void CDlgTransposeKeySign::SetKeySign(CScObject* keySign)
{
    auto* given = qobject_cast<CScKeySignMsg*>(keySign);
    if (!given || m_pKeySign)
        return;
    m_pKeySign = new CScKeySignMsg(given->GetSuperObject());
    m_pKeySign->CopyFrom(given);
    InitDialog();
}

// The direction is not stored in a signature, so it goes back to Up instead of being loaded.
void CDlgTransposeKeySign::InitDialog()
{
    Load();
    radioButtonUp->setChecked(true);
    UpdateData(false);
    UpdateOkButton();
}

// Saving reads only the natural mode, because the key arrives by signal and Save asks the
// all-staves box and the direction buttons directly. On the way out the mode is clamped to a row
// that exists: 2 selects row 1, and 0 would select row 0.
void CDlgTransposeKeySign::DoDataExchange(bool save)
{
    if (save) {
        m_nNaturalMode = comboBox_NaturalSignViewMode->currentIndex() + 1;
        return;
    }
    m_pChooser->SetIndex(m_nKeySignKind);
    comboBox_NaturalSignViewMode->setCurrentIndex(std::clamp(m_nNaturalMode, 1, 3) - 1);
}

void CDlgTransposeKeySign::Load()
{
    if (!m_pKeySign)
        return;
    m_nKeySignKind =
        CKeySignChooser::IndexOfKey(m_pKeySign->GetAcciKind(), m_pKeySign->GetAcciCount(), m_nKeySignKind);
    // The natural mode is looked up through the bar above the signature, not in the signature
    // itself. The cast gives null when there is no such bar.
    auto* bar = qobject_cast<CScBar*>(m_pKeySign->GetSuperObjectOfKind(ScKind::kBar));
    m_nNaturalMode = keysignediting::NaturalModeOfBar(bar, m_nNaturalMode);
}

// Valid indexes run from 0 to kKeyCount - 1. The same test drives the OK button and guards the OK
// handler.
bool CDlgTransposeKeySign::CheckValues()
{
    return m_nKeySignKind >= 0 && m_nKeySignKind < CKeySignChooser::kKeyCount;
}

// Notes and chords are transposed along with the key in every case; the user decides only the
// direction, 1 for up or 2 for down, and whether all staves follow.
bool CDlgTransposeKeySign::Save()
{
    keysignediting::KeyChange change;
    change.nKeyIndex = m_nKeySignKind;
    change.bAllStaves = checkBox_allStaves->isChecked();
    change.bTransposeNotes = true;
    change.nDirection = radioButtonUp->isChecked() ? 1 : 2;
    change.bTransposeChords = true;
    change.nNaturalMode = static_cast<unsigned char>(m_nNaturalMode);
    return keysignediting::ApplyKeyChange(m_pKeySign, change);
}

// The mode is fetched first because Save uses the field and not the list. If the change is not
// applied, the dialog stays open with the choices intact.
void CDlgTransposeKeySign::on_pushButton_OK_clicked()
{
    m_nNaturalMode = comboBox_NaturalSignViewMode->currentIndex() + 1;
    if (!CheckValues())
        return;
    if (Save())
        accept();
}

void CDlgTransposeKeySign::on_pushButton_Cancel_clicked()
{
    reject();
}

// The chooser is the sender and already shows the key, so only the index and the OK button need
// updating.
void CDlgTransposeKeySign::OnCmd_KeySignKind(int inCommandID)
{
    m_nKeySignKind = inCommandID;
    UpdateOkButton();
}

void CDlgTransposeKeySign::UpdateOkButton()
{
    if (QPushButton* ok = buttonBox->button(QDialogButtonBox::Ok))
        ok->setEnabled(CheckValues());
}
