/*
 * Shows the tempo scale of the first selected note mark that carries a fermata effect, and sends a
 * changed value to the selection. OnCmd_Update carries the value from the score to the spin box,
 * OnCmd_TempoScale from the box to the score. m_nTempoScale remembers the value last shown or
 * entered, and m_bUpdating keeps changes made by code from being written as edits.
 */
#include "dialogs/properties/CProperty_FermataView.h"

#include "ui_CProperty_FermataView.h"

#include "dialogs/properties/PropertyPageItems.h"
#include "dialogs/properties/PropertyPageProtocol.h"
#include "score/core/KindCode.h"
#include "score/effects/CScFermataEffect.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"


namespace {

// Undo step name (string table 4).
constexpr int kNameTempoScale = 340;

} // namespace

CProperty_FermataView::CProperty_FermataView(QWidget* pParent) : QFrame(pParent), ui(new Ui::CProperty_FermataView)
{
    ui->setupUi(this);
    connect(ui->spinBox_TempoScale, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &CProperty_FermataView::OnCmd_TempoScale);
    {
        PropertyPage::UpdatingScope updating(m_bUpdating);
        SetOwner(this);
        // Setting a range can move the box's value into it and emit valueChanged, so this runs
        // under the guard.
        SetControlRange(ui->spinBox_TempoScale, kMinTempoScale, kMaxTempoScale);
        // The box starts out showing the member, so that a first refill that finds it leaves it right.
        ui->spinBox_TempoScale->setValue(m_nTempoScale);
    }
    PropertyPage::FinishPageSetUp(this);
    new PropertyPage::CRefillLink(this, [this] { OnCmd_Update(); });
}

CProperty_FermataView::~CProperty_FermataView() = default;

void CProperty_FermataView::Retranslate()
{
    ui->retranslateUi(this);
}

void CProperty_FermataView::OnCmd_Update()
{
    PropertyPage::UpdatingScope updating(m_bUpdating);
    CScScore* pScore = PropertyPage::WorkingScore();
    CScSelect* pSelect = pScore ? pScore->GetSelect() : nullptr;
    auto* pMark = pSelect ? qobject_cast<CScNoteMarkMsg*>(pSelect->GetFirstSelectedSubject()) : nullptr;
    // A note mark without a fermata effect is no fermata.
    auto* pEffect = pMark ? dynamic_cast<CScFermataEffect*>(pMark->GetEffect()) : nullptr;
    EnableControl(ui->spinBox_TempoScale, pEffect != nullptr);
    // With 200 remembered and 250 in the effect, the member and the box both go to 250; the
    // valueChanged this emits ends at the m_bUpdating test. Without a fermata the box is only
    // disabled and keeps its last number.
    if (pEffect && pEffect->GetTempoScale() != m_nTempoScale)
        ui->spinBox_TempoScale->setValue(m_nTempoScale = pEffect->GetTempoScale());
}

void CProperty_FermataView::OnCmd_TempoScale()
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    m_nTempoScale = PropertyPage::ReadClamped(ui->spinBox_TempoScale, kMinTempoScale, kMaxTempoScale);
    qint32 nScale = m_nTempoScale;
    PropertyPage::ApplyToSelection(MakeActionCode("FmSc"), kNameTempoScale, &nScale);
}
