/*
 * Shows the opening scale and the kind, open or closed, of the selected hairpin, and applies
 * changes of either to the selection as named undo steps. A refill reads the hairpin into m_nScale
 * and m_nKind and moves a control only where the value differs. Both controls also signal when the
 * page itself moves them, so code that does this first sets m_bUpdating, at which the two slots
 * return at once.
 */
#include "dialogs/properties/CProperty_CrescendoView.h"

#include "ui_CProperty_CrescendoView.h"

#include "dialogs/properties/PropertyPageItems.h"
#include "dialogs/properties/PropertyPageProtocol.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/structure/CScBar.h"


namespace {

// Undo step names (string table 4).
constexpr int kNameScale = 343;
constexpr int kNameKind = 344;

// Null unless the first selected subject is a hairpin; later ones are not looked at.
CScCrescendoMsg* SelectedHairpin()
{
    CScScore* pScore = PropertyPage::WorkingScore();
    CScSelect* pSelect = pScore ? pScore->GetSelect() : nullptr;
    return pSelect ? qobject_cast<CScCrescendoMsg*>(pSelect->GetFirstSelectedSubject()) : nullptr;
}

} // namespace

CProperty_CrescendoView::CProperty_CrescendoView(QWidget* pParent)
    : QFrame(pParent), ui(new Ui::CProperty_CrescendoView)
{
    ui->setupUi(this);
    connect(ui->spinBox_Scale, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &CProperty_CrescendoView::OnCmd_Scale);
    connect(ui->comboBox_Kind, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CProperty_CrescendoView::OnCmd_Kind);
    {
        // The signals are already connected, and the first item added to the empty kind combo
        // makes it current and fires one; without this scope, building the page could write to the
        // score.
        PropertyPage::UpdatingScope updating(m_bUpdating);
        FillLists();
        SetOwner(this);
        SetControlRange(ui->spinBox_Scale, kMinScale, kMaxScale);
        SetLimitText(ui->spinBox_Scale, 3);
        // The box starts out showing the member, so that a first refill that finds it leaves it right.
        ui->spinBox_Scale->setValue(m_nScale);
    }
    PropertyPage::FinishPageSetUp(this);
    new PropertyPage::CRefillLink(this, [this] { OnCmd_Update(); });
}

CProperty_CrescendoView::~CProperty_CrescendoView() = default;

// The index is the kind's value: 0 open, 1 closed. Clearing loses the current entry, so
// Retranslate selects it again from m_nKind.
void CProperty_CrescendoView::FillLists()
{
    ui->comboBox_Kind->clear();
    PropertyPage::AddPictureItem(ui->comboBox_Kind, "crescendo_no_line.png", tr("Open"));
    PropertyPage::AddPictureItem(ui->comboBox_Kind, "crescendo_line.png", tr("Closed"));
}

void CProperty_CrescendoView::Retranslate()
{
    PropertyPage::UpdatingScope updating(m_bUpdating);
    ui->retranslateUi(this);
    FillLists();
    ui->comboBox_Kind->setCurrentIndex(m_nKind);
}

void CProperty_CrescendoView::OnCmd_Update()
{
    PropertyPage::UpdatingScope updating(m_bUpdating);
    CScCrescendoMsg* pHairpin = SelectedHairpin();
    EnableControl(ui->spinBox_Scale, pHairpin != nullptr);
    EnableControl(ui->comboBox_Kind, pHairpin != nullptr);
    if (!pHairpin)
        return;
    // The member is set before the control moves, so the two agree when the control signals.
    if (pHairpin->GetScale() != m_nScale)
        ui->spinBox_Scale->setValue(m_nScale = pHairpin->GetScale());
    const int nKind = pHairpin->IsClosed() ? 1 : 0;
    if (nKind != m_nKind)
        ui->comboBox_Kind->setCurrentIndex(m_nKind = nKind);
}

void CProperty_CrescendoView::OnCmd_Scale()
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    // The clamped value is kept, so the member stays between kMinScale and kMaxScale.
    m_nScale = PropertyPage::ReadClamped(ui->spinBox_Scale, kMinScale, kMaxScale);
    qint32 nScale = m_nScale;
    PropertyPage::ApplyToSelection(MakeActionCode("CrSc"), kNameScale, &nScale);
}

void CProperty_CrescendoView::OnCmd_Kind()
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    m_nKind = ui->comboBox_Kind->currentIndex();
    qint32 nKind = m_nKind;
    // The views are refreshed only if the change was applied.
    if (PropertyPage::ApplyToSelection(MakeActionCode("CrKd"), kNameKind, &nKind))
        PropertyPage::RefreshWorkingViews();
}
