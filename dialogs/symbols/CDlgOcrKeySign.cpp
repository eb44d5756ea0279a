/*
 * Lets the user pick one key in a chooser and applies it to a score through the shared key-editing
 * functions. SetKeySign makes the working copy and Load turns its accidentals into a key index,
 * the one value that clicks, the OK button and Save share. Each click replaces the index and
 * switches OK on or off; OK checks the index again, saves, and closes the dialog only if the
 * change was applied. SetKeySign has to run before Save has a key signature to work on.
 */
#include "dialogs/symbols/CDlgOcrKeySign.h"

#include "dialogs/symbols/CKeySignChooser.h"
#include "dialogs/symbols/KeySignEditing.h"
#include "score/barattributes/CScKeySignMsg.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/structure/CScBar.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>

namespace {
// Mode 3 shows the naturals that cancel the old key; a change to no key always shows them.
constexpr int kShowNaturals = 3;
} // namespace

CDlgOcrKeySign::CDlgOcrKeySign(QWidget* parent) : QDialog(parent), m_nKeyIndex(CKeySignChooser::kNoKey)
{
    setObjectName(QStringLiteral("CDlgOcrKeySign"));
    setWindowTitle(tr("Key Signature"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    resize(488, 480);
    setMinimumSize(488, 480);
    SetOwner(this);
    groupBox = new QGroupBox(this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    groupBox->setGeometry(80, 0, 321, 411);
    groupBox->setStyleSheet(QStringLiteral("border:none;"));
    m_pChooser = new CKeySignChooser(groupBox, 118);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setGeometry(0, 420, 488, 32);
    buttonBox->setCenterButtons(true);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &CDlgOcrKeySign::on_pushButton_OK_clicked);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &CDlgOcrKeySign::on_pushButton_Cancel_clicked);
    connect(m_pChooser, &CKeySignChooser::keyChosen, this, &CDlgOcrKeySign::OnCmd_KeySignKind);
    UpdateOkButton();
}

CDlgOcrKeySign::~CDlgOcrKeySign()
{
    // The working copy belongs to this dialog; the pointer is still null if SetKeySign never made
    // one, which delete accepts.
    delete m_pKeySign;
}

// A null key and a second call are both ignored, so an existing copy is neither replaced nor
// leaked.
void CDlgOcrKeySign::SetKeySign(CScKeySignMsg* keySign)
{
    if (!keySign || m_pKeySign)
        return;
    // Under the same bar, so that the copy finds its bar, staff and score, but not in the bar's list.
    m_pKeySign = new CScKeySignMsg(keySign->GetSuperObject());
    m_pKeySign->CopyFrom(keySign);
    InitDialog();
}

void CDlgOcrKeySign::InitDialog()
{
    // Load comes first, because the chooser and the OK button are both set from the key index it
    // finds.
    Load();
    UpdateData(false);
    UpdateOkButton();
}

void CDlgOcrKeySign::DoDataExchange(bool save)
{
    // The key index follows the clicks directly; only the way towards the controls is needed.
    if (!save)
        m_pChooser->SetIndex(m_nKeyIndex);
}

void CDlgOcrKeySign::Load()
{
    if (!m_pKeySign)
        return;
    m_nKeyIndex = CKeySignChooser::IndexOfKey(m_pKeySign->GetAcciKind(), m_pKeySign->GetAcciCount(), m_nKeyIndex);
    auto* bar = qobject_cast<CScBar*>(m_pKeySign->GetSuperObjectOfKind(ScKind::kBar));
    m_nNaturalMode = keysignediting::NaturalModeOfBar(bar, m_nNaturalMode);
}

bool CDlgOcrKeySign::CheckValues()
{
    return m_nKeyIndex >= 0 && m_nKeyIndex < CKeySignChooser::kKeyCount;
}

bool CDlgOcrKeySign::Save()
{
    keysignediting::KeyChange change;
    change.nKeyIndex = m_nKeyIndex;
    // A key with accidentals keeps the mode held since Load; only the choice without accidentals
    // overrides it.
    change.nNaturalMode = static_cast<unsigned char>(m_nKeyIndex == CKeySignChooser::kNoAccidentals ? kShowNaturals
                                                                                                  : m_nNaturalMode);
    CScScore* score = m_pKeySign ? m_pKeySign->GetScore() : nullptr;
    if (CScSelect* select = score ? score->GetSelect() : nullptr) {
        // Only the end of the selection is used. A negative end becomes 0, and without a selection
        // range nRangeEnd keeps its default.
        int first = 0;
        int last = 0;
        if (select->GetSelectRange(&first, &last, nullptr, nullptr, nullptr))
            change.nRangeEnd = std::max(last, 0);
    }
    return keysignediting::ApplyKeyChange(m_pKeySign, change);
}

void CDlgOcrKeySign::on_pushButton_OK_clicked()
{
    // This slot can also be called directly, so the check does not rely on the button being
    // disabled.
    if (!CheckValues())
        return;
    if (Save())
        accept();
}

void CDlgOcrKeySign::on_pushButton_Cancel_clicked()
{
    reject();
}

void CDlgOcrKeySign::OnCmd_KeySignKind(int inCommandID)
{
    m_nKeyIndex = inCommandID;
    UpdateOkButton();
}

void CDlgOcrKeySign::UpdateOkButton()
{
    if (QPushButton* ok = buttonBox->button(QDialogButtonBox::Ok))
        ok->setEnabled(CheckValues());
}
