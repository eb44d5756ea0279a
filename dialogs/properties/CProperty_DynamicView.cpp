#include "dialogs/properties/CProperty_DynamicView.h"

#include "ui_CProperty_DynamicView.h"

#include "dialogs/properties/PropertyPageItems.h"
#include "dialogs/properties/PropertyPageProtocol.h"
#include "score/core/KindCode.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"


namespace {

// Undo step name (string table 4).
constexpr int kNameVelocity = 345;

} // namespace

CProperty_DynamicView::CProperty_DynamicView(QWidget* pParent) : QFrame(pParent), ui(new Ui::CProperty_DynamicView)
{
    ui->setupUi(this);
    connect(ui->spinBox_Value, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &CProperty_DynamicView::OnCmd_Value);
    connect(ui->checkBox_Enable, &QCheckBox::clicked, this, &CProperty_DynamicView::OnCmd_Enable);
    new PropertyPage::CRefillLink(this, [this] { OnCmd_Update(); });
    {
        PropertyPage::UpdatingScope updating(m_bUpdating);
        SetOwner(this);
        SetControlRange(ui->spinBox_Value, kMinVelocity, kMaxVelocity);
        // The box starts out showing the member, so that a first refill that finds it leaves it right.
        ui->spinBox_Value->setValue(m_nVelocity);
    }
    PropertyPage::FinishPageSetUp(this);
}

CProperty_DynamicView::~CProperty_DynamicView() = default;

void CProperty_DynamicView::Retranslate()
{
    ui->retranslateUi(this);
}

void CProperty_DynamicView::OnCmd_Update()
{
    PropertyPage::UpdatingScope updating(m_bUpdating);
    CScScore* pScore = PropertyPage::WorkingScore();
    CScSelect* pSelect = pScore ? pScore->GetSelect() : nullptr;
    auto* pDynamic = pSelect ? qobject_cast<CScDynamicMsg*>(pSelect->GetFirstSelectedSubject()) : nullptr;
    const bool bOwnVelocity = pDynamic && pDynamic->GetVelocity() != kNoVelocity;
    EnableControl(ui->spinBox_Value, bOwnVelocity);
    // The box says whether the mark has a velocity of its own, so that unticking it is what takes it away. A
    // refill moves it without a click, which writes nothing.
    if (pDynamic && bOwnVelocity != m_bEnable)
        ui->checkBox_Enable->setChecked(m_bEnable = bOwnVelocity);
    if (bOwnVelocity && pDynamic->GetVelocity() != m_nVelocity)
        ui->spinBox_Value->setValue(m_nVelocity = pDynamic->GetVelocity());
}

void CProperty_DynamicView::ApplyVelocity(int nVelocity)
{
    qint32 nValue = nVelocity;
    PropertyPage::ApplyToSelection(MakeActionCode("DyVa"), kNameVelocity, &nValue);
}

void CProperty_DynamicView::OnCmd_Enable()
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    m_bEnable = ui->checkBox_Enable->isChecked();
    m_nVelocity = PropertyPage::ReadClamped(ui->spinBox_Value, kMinVelocity, kMaxVelocity);
    ApplyVelocity(m_bEnable ? m_nVelocity : kNoVelocity);
}

void CProperty_DynamicView::OnCmd_Value()
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    m_nVelocity = PropertyPage::ReadClamped(ui->spinBox_Value, kMinVelocity, kMaxVelocity);
    m_bEnable = ui->checkBox_Enable->isChecked();
    // Without a velocity of its own the mark keeps none, whatever the box shows.
    if (m_bEnable)
        ApplyVelocity(m_nVelocity);
}
