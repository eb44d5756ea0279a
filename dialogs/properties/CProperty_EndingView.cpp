/*
 * Shows the first selected volta bracket's label and line type, and sends the user's edits of them
 * to the selection. Refills run from the score to the controls, edits from the controls through
 * ApplyToSelection back to the score. Both paths share m_text and m_nLineType, which hold what the
 * controls last showed, and m_bUpdating, which makes the edit slots return while code is changing
 * the controls.
 */
#include "dialogs/properties/CProperty_EndingView.h"

#include "ui_CProperty_EndingView.h"

#include "dialogs/properties/PropertyPageItems.h"
#include "dialogs/properties/PropertyPageProtocol.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/spanners/CScEndingMsg.h"

namespace {

// Undo step names (string table 4).
constexpr int kNameType = 341;
constexpr int kNameText = 342;

} // namespace

CProperty_EndingView::CProperty_EndingView(QWidget* pParent) : QFrame(pParent), ui(new Ui::CProperty_EndingView)
{
    ui->setupUi(this);
    // QLineEdit emits textEdited for user input only, so the setText of a refill does not reach
    // OnCmd_Text.
    connect(ui->lineEdit_Text, &QLineEdit::textEdited, this, &CProperty_EndingView::OnCmd_Text);
    connect(ui->comboBox_Type, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CProperty_EndingView::OnCmd_Type);
    new PropertyPage::CRefillLink(this, [this] { OnCmd_Update(); });
    {
        // Filling the empty list makes its first item current; that is no edit.
        PropertyPage::UpdatingScope updating(m_bUpdating);
        FillList();
    }
    SetOwner(this);
    SetLimitText(ui->lineEdit_Text, kMaxTextLength);
    PropertyPage::FinishPageSetUp(this);
}

CProperty_EndingView::~CProperty_EndingView() = default;

// Items must stay in line type order, since the index is written to the score as it is: "Dotted",
// added third, stands for type 2. Callers hold m_bUpdating, because clearing and refilling change
// the current index.
void CProperty_EndingView::FillList()
{
    // The item index is the bracket's line type.
    QComboBox* pBox = ui->comboBox_Type;
    pBox->clear();
    PropertyPage::AddPictureItem(pBox, "ending_no_dots.png", tr("Solid"));
    PropertyPage::AddPictureItem(pBox, "ending_no_dots_no_right.png", tr("Solid, open end"));
    PropertyPage::AddPictureItem(pBox, "ending_full_dots.png", tr("Dotted"));
    PropertyPage::AddPictureItem(pBox, "ending_full_dots_no_right.png", tr("Dotted, open end"));
    PropertyPage::AddPictureItem(pBox, "ending_no_dots_no_center.png", tr("Gap in the middle"));
    PropertyPage::AddPictureItem(pBox, "ending_dots_center.png", tr("Dotted middle"));
}

void CProperty_EndingView::Retranslate()
{
    PropertyPage::UpdatingScope updating(m_bUpdating);
    ui->retranslateUi(this);
    FillList();
    // The refill has left the first item current, so the remembered type is selected again while
    // the guard still holds.
    ui->comboBox_Type->setCurrentIndex(m_nLineType);
}

CScEndingMsg* CProperty_EndingView::GetSelectedEnding()
{
    CScScore* pScore = PropertyPage::WorkingScore();
    CScSelect* pSelect = pScore ? pScore->GetSelect() : nullptr;
    return pSelect ? qobject_cast<CScEndingMsg*>(pSelect->GetFirstSelectedSubject()) : nullptr;
}

void CProperty_EndingView::OnCmd_Update()
{
    PropertyPage::UpdatingScope updating(m_bUpdating);
    CScEndingMsg* pEnding = GetSelectedEnding();
    EnableControl(ui->comboBox_Type, pEnding != nullptr);
    EnableControl(ui->lineEdit_Text, pEnding != nullptr);
    if (!pEnding)
        return;
    if (pEnding->GetLineType() != m_nLineType)
        ui->comboBox_Type->setCurrentIndex(m_nLineType = pEnding->GetLineType());
    // Text that already matches is left alone, because setText would move the cursor to the end
    // while the user is typing.
    if (pEnding->GetLabel() != m_text) {
        m_text = pEnding->GetLabel();
        ui->lineEdit_Text->setText(m_text);
    }
}

void CProperty_EndingView::OnCmd_Text()
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    m_text = CMString(ui->lineEdit_Text->text());
    CMString text = m_text;
    if (PropertyPage::ApplyToSelection(MakeActionCode("EnTe"), kNameText, &text))
        PropertyPage::RefreshWorkingViews();
}

void CProperty_EndingView::OnCmd_Type()
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    // The member is set before the score is changed, so a refill that reads the same type back
    // leaves the box untouched.
    m_nLineType = ui->comboBox_Type->currentIndex();
    qint32 nType = m_nLineType;
    if (PropertyPage::ApplyToSelection(MakeActionCode("EnTp"), kNameType, &nType))
        PropertyPage::RefreshWorkingViews();
}
