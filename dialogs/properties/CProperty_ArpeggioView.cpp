#include "dialogs/properties/CProperty_ArpeggioView.h"

#include "ui_CProperty_ArpeggioView.h"

#include "dialogs/properties/PropertyPageItems.h"
#include "dialogs/properties/PropertyPageProtocol.h"
#include "editor/CScoreView.h"
#include "score/core/KindCode.h"
#include "score/graphics/CScArpeggioMsg.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"


namespace {

// Undo step names (string table 4).
constexpr int kNameDirection = 336;
constexpr int kNameSpread = 337;
constexpr int kNameLineKind = 357;
constexpr int kNameArrowKind = 267;
// The view takes the arrow kind as the id less this base.
constexpr int kArrowKindCommandBase = 57194;

} // namespace

CProperty_ArpeggioView::CProperty_ArpeggioView(QWidget* pParent) : QFrame(pParent), ui(new Ui::CProperty_ArpeggioView)
{
    ui->setupUi(this);
    const auto indexChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
    connect(ui->comboBox_Direct, indexChanged, this, &CProperty_ArpeggioView::OnCmd_Direct);
    connect(ui->spinBox_Tempo, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &CProperty_ArpeggioView::OnCmd_Tempo);
    connect(ui->comboBox_LineKind, indexChanged, this, &CProperty_ArpeggioView::OnCmd_LineKind);
    connect(ui->comboBox_ArrowKind, indexChanged, this, &CProperty_ArpeggioView::OnCmd_ArrowKind);
    new PropertyPage::CRefillLink(this, [this] { OnCmd_Update(); });
    {
        // Filling the lists and narrowing the spin box move connected controls; that is no edit.
        PropertyPage::UpdatingScope updating(m_bUpdating);
        FillLists();
        // A list that shows its items' names (a build without the pictures) takes no room from the labels.
        for (QComboBox* pList : {ui->comboBox_LineKind, ui->comboBox_ArrowKind}) {
            pList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            pList->setMinimumContentsLength(6);
        }
        SetOwner(this);
        SetControlRange(ui->spinBox_Tempo, kMinSpread, kMaxSpread);
        // Three digits can be typed; more than the largest spread is held to it when applied.
        SetLimitText(ui->spinBox_Tempo, 3);
        // The controls start out showing the members, so that a first refill that finds the same values
        // leaves them right.
        ui->spinBox_Tempo->setValue(m_nSpread);
    }
    PropertyPage::FinishPageSetUp(this);
}

CProperty_ArpeggioView::~CProperty_ArpeggioView() = default;

void CProperty_ArpeggioView::FillLists()
{
    ui->comboBox_LineKind->clear();
    PropertyPage::AddPictureItem(ui->comboBox_LineKind, "line_type_thin.png", tr("Thin"));
    PropertyPage::AddPictureItem(ui->comboBox_LineKind, "line_type_bold.png", tr("Bold"));
    // The item index is the arrow kind the arpeggio stores.
    ui->comboBox_ArrowKind->clear();
    PropertyPage::AddPictureItem(ui->comboBox_ArrowKind, "single_arrow_dots.png", tr("No arrow"));
    PropertyPage::AddPictureItem(ui->comboBox_ArrowKind, "single_arrow_left.png", tr("Arrow at the start"));
    PropertyPage::AddPictureItem(ui->comboBox_ArrowKind, "single_arrow_right.png", tr("Arrow at the end"));
    PropertyPage::AddPictureItem(ui->comboBox_ArrowKind, "double_arrow.png", tr("Arrows at both ends"));
}

void CProperty_ArpeggioView::Retranslate()
{
    PropertyPage::UpdatingScope updating(m_bUpdating);
    ui->retranslateUi(this);
    FillLists();
    ui->comboBox_Direct->setCurrentIndex(m_nDirection);
    ui->comboBox_LineKind->setCurrentIndex(m_nLineKind);
    ui->comboBox_ArrowKind->setCurrentIndex(m_nArrowKind);
}

CScArpeggioMsg* CProperty_ArpeggioView::GetSelectedArpeggio()
{
    CScScore* pScore = PropertyPage::WorkingScore();
    CScSelect* pSelect = pScore ? pScore->GetSelect() : nullptr;
    return pSelect ? qobject_cast<CScArpeggioMsg*>(pSelect->GetFirstSelectedSubject()) : nullptr;
}

void CProperty_ArpeggioView::OnCmd_Update()
{
    PropertyPage::UpdatingScope updating(m_bUpdating);
    CScArpeggioMsg* pArpeggio = GetSelectedArpeggio();
    for (QWidget* pControl : {static_cast<QWidget*>(ui->comboBox_Direct), static_cast<QWidget*>(ui->spinBox_Tempo),
                              static_cast<QWidget*>(ui->comboBox_LineKind),
                              static_cast<QWidget*>(ui->comboBox_ArrowKind)})
        EnableControl(pControl, pArpeggio != nullptr);
    if (!pArpeggio)
        return;
    const int nDirection = pArpeggio->IsPlayToDown() ? 1 : 0;
    if (nDirection != m_nDirection)
        ui->comboBox_Direct->setCurrentIndex(m_nDirection = nDirection);
    if (pArpeggio->GetDivPerBeat() != m_nSpread)
        ui->spinBox_Tempo->setValue(m_nSpread = pArpeggio->GetDivPerBeat());
    const int nLineKind = pArpeggio->IsThicked() ? 1 : 0;
    if (nLineKind != m_nLineKind)
        ui->comboBox_LineKind->setCurrentIndex(m_nLineKind = nLineKind);
    if (pArpeggio->GetArrowKind() != m_nArrowKind)
        ui->comboBox_ArrowKind->setCurrentIndex(m_nArrowKind = pArpeggio->GetArrowKind());
}

void CProperty_ArpeggioView::OnCmd_Direct(int nIndex)
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    m_nDirection = nIndex;
    bool bDown = nIndex == 1;
    PropertyPage::ApplyToSelection(MakeActionCode("ArPD"), kNameDirection, &bDown);
}

void CProperty_ArpeggioView::OnCmd_Tempo(int nValue)
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    Q_UNUSED(nValue);
    m_nSpread = PropertyPage::ReadClamped(ui->spinBox_Tempo, kMinSpread, kMaxSpread);
    qint32 nSpread = m_nSpread;
    PropertyPage::ApplyToSelection(MakeActionCode("ArTp"), kNameSpread, &nSpread);
}

void CProperty_ArpeggioView::OnCmd_LineKind(int nIndex)
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    m_nLineKind = nIndex;
    qint32 nKind = nIndex;
    if (PropertyPage::ApplyToSelection(MakeActionCode("ArKd"), kNameLineKind, &nKind))
        PropertyPage::RefreshWorkingViews();
}

void CProperty_ArpeggioView::OnCmd_ArrowKind(int nIndex)
{
    if (m_bUpdating || nIndex < 0)
        return;
    m_nArrowKind = nIndex;
    CScScore* pScore = PropertyPage::WorkingScore();
    CScSelect* pSelect = pScore ? pScore->GetSelect() : nullptr;
    if (!CScoreView::GetWorkingScoreView() || !pSelect || pScore->IsEditStatus() || !pSelect->IsAnySelected()) {
        // The arpeggio being placed takes the arrow straight from the view's command.
        PropertyPage::DelegateToView(&CScoreView::OnCmd_ArrowKind, kArrowKindCommandBase + nIndex);
        return;
    }
    // The view's command closes its step without completion, which leaves the part scores' copies with their
    // old arrow; here the step is completed with the kind, so that the part scores repeat it.
    qint32 nKind = nIndex;
    const int nCode = MakeActionCode("ASty");
    PropertyPage::ApplyWithScore(nCode, kNameArrowKind, &nKind, [&](CScScore* pTarget) {
        CScSelect* pTargetSelect = pTarget->GetSelect();
        pTargetSelect->SetAttribute(nCode, 0, &nKind);
        pTargetSelect->InvalidateItems();
    });
    PropertyPage::RefreshWorkingViews();
}
