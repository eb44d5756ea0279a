#include "dialogs/properties/CProperty_LongRestView.h"

#include "ui_CProperty_LongRestView.h"

#include "dialogs/properties/PropertyPageItems.h"
#include "dialogs/properties/PropertyPageProtocol.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/barsymbols/CScLongRest.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"

#include <QSignalBlocker>

namespace {

// Undo step name of both controls (string table 4).
constexpr int kNameLongRest = 215;

} // namespace

CProperty_LongRestView::CProperty_LongRestView(QWidget* pParent)
    : QFrame(pParent), ui(new Ui::CProperty_LongRestView)
{
    ui->setupUi(this);
    connect(ui->spinBox_Percent, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &CProperty_LongRestView::OnCmd_Percent);
    connect(ui->checkBox_View, &QCheckBox::clicked, this, &CProperty_LongRestView::OnCmd_View);
    new PropertyPage::CRefillLink(this, [this] { OnCmd_Update(); });
    InitControls();
}

CProperty_LongRestView::~CProperty_LongRestView() = default;

void CProperty_LongRestView::InitControls()
{
    SetOwner(this);
    {
        // The box moves to the range's start; that is no edit.
        const QSignalBlocker blocker(ui->spinBox_Percent);
        SetControlRange(ui->spinBox_Percent, kMinLength, kMaxLength);
        // Three digits can be typed; more than 100 is written as 100.
        SetLimitText(ui->spinBox_Percent, 3);
        // The box starts out showing the member, so that a first refill that finds it leaves it right.
        ui->spinBox_Percent->setValue(m_nRestLength);
    }
    PropertyPage::FinishPageSetUp(this);
}

void CProperty_LongRestView::Retranslate()
{
    ui->retranslateUi(this);
}

CScLongRest* CProperty_LongRestView::GetSelectedLongRest()
{
    CScScore* pScore = PropertyPage::WorkingScore();
    CScSelect* pSelect = pScore ? pScore->GetSelect() : nullptr;
    auto* pAlias = pSelect ? qobject_cast<CScGuideMsgAlias*>(pSelect->GetFirstSelectedSubject()) : nullptr;
    return pAlias ? qobject_cast<CScLongRest*>(pAlias->GetOriginalMsg()) : nullptr;
}

void CProperty_LongRestView::OnCmd_Update()
{
    PropertyPage::UpdatingScope updating(m_bUpdating);
    CScLongRest* pRest = GetSelectedLongRest();
    EnableControl(ui->checkBox_View, pRest != nullptr);
    EnableControl(ui->spinBox_Percent, pRest != nullptr);
    if (!pRest)
        return;
    if (pRest->IsNumberVisible() != ui->checkBox_View->isChecked()) {
        m_bShowNumber = pRest->IsNumberVisible();
        ui->checkBox_View->setChecked(m_bShowNumber);
    }
    // A rest shorter than the box's least value shows that value and keeps its own length.
    if (pRest->GetBarWidthPercent() != m_nRestLength)
        ui->spinBox_Percent->setValue(m_nRestLength = pRest->GetBarWidthPercent());
}

void CProperty_LongRestView::OnCmd_View()
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    m_bShowNumber = ui->checkBox_View->isChecked();
    bool bShow = m_bShowNumber;
    if (PropertyPage::ApplyToSelection(MakeActionCode("LRVw"), kNameLongRest, &bShow))
        PropertyPage::RefreshWorkingViews();
}

void CProperty_LongRestView::OnCmd_Percent()
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    m_nRestLength = PropertyPage::ReadClamped(ui->spinBox_Percent, kMinLength, kMaxLength);
    qint32 nLength = m_nRestLength;
    if (PropertyPage::ApplyToSelection(MakeActionCode("LRPc"), kNameLongRest, &nLength))
        PropertyPage::RefreshWorkingViews();
}
