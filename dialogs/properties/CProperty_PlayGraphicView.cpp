/*
 * Shows whether the first selected line is solid or dashed and writes a new choice to the
 * selection as one named step. OnCmd_Update reads the style into m_nLineKind and the combo box,
 * while OnCmd_LineKind takes it from the box and applies it through the working score. The box's
 * index is the style value itself, and signal blockers keep code that sets the box from starting
 * an apply.
 */
#include "dialogs/properties/CProperty_PlayGraphicView.h"

#include "ui_CProperty_PlayGraphicView.h"

#include "dialogs/properties/PropertyPageItems.h"
#include "dialogs/properties/PropertyPageProtocol.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/spanners/CScMultiBarMsg.h"

#include <QSignalBlocker>

namespace {

// Undo step name (string table 4).
constexpr int kNameLineKind = 266;

} // namespace

CProperty_PlayGraphicView::CProperty_PlayGraphicView(QWidget* pParent)
    : QFrame(pParent), ui(new Ui::CProperty_PlayGraphicView)
{
    ui->setupUi(this);
    FillList();
    // Connected once the items are in, so that filling the list never applies.
    connect(ui->comboBox_GraphicAttr_LineKind, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CProperty_PlayGraphicView::OnCmd_LineKind);
    InitPage();
}

CProperty_PlayGraphicView::~CProperty_PlayGraphicView() = default;

void CProperty_PlayGraphicView::InitPage()
{
    SetOwner(this);
    PropertyPage::FinishPageSetUp(this);
    new PropertyPage::CRefillLink(this, [this] { OnCmd_Update(); });
}

void CProperty_PlayGraphicView::FillList()
{
    QComboBox* pBox = ui->comboBox_GraphicAttr_LineKind;
    // Retranslate calls this after the signal is connected. Clearing and refilling moves the index
    // to -1 and then to 0, and without the blocker each move would reach OnCmd_LineKind.
    const QSignalBlocker blocker(pBox);
    pBox->clear();
    // The position is the stored line style: 0 is solid and 1 is dashed. Reordering the two would
    // swap the meaning of existing lines.
    PropertyPage::AddPictureItem(pBox, "playing_line.png", tr("Solid"));
    PropertyPage::AddPictureItem(pBox, "playing_line_dots.png", tr("Dashed"));
    pBox->setCurrentIndex(m_nLineKind);
}

void CProperty_PlayGraphicView::Retranslate()
{
    ui->retranslateUi(this);
    FillList();
}

void CProperty_PlayGraphicView::OnCmd_Update()
{
    CScScore* pScore = PropertyPage::WorkingScore();
    CScSelect* pSelect = pScore ? pScore->GetSelect() : nullptr;
    CScObject* pObject = pSelect ? pSelect->GetFirstSelectedSubject() : nullptr;
    EnableControl(ui->comboBox_GraphicAttr_LineKind, pObject != nullptr);
    if (!pObject)
        return;
    // Starts from the style on show, so an object that matches none of the kinds below, or is no
    // CScMultiBarMsg, leaves the box as it is.
    int nLineKind = m_nLineKind;
    for (int nKind : {ScKind::kHalfPedal1, ScKind::kHalfPedal2, ScKind::kOtherLine, ScKind::kStaffGraphicLine,
                      ScKind::kCrescendo}) {
        if (pObject->IsKindOf(nKind)) {
            if (auto* pLine = qobject_cast<CScMultiBarMsg*>(pObject))
                nLineKind = pLine->GetLineStyle();
            break;
        }
    }
    if (nLineKind == m_nLineKind)
        return;
    m_nLineKind = nLineKind;
    // The refill never applies.
    const QSignalBlocker blocker(ui->comboBox_GraphicAttr_LineKind);
    ui->comboBox_GraphicAttr_LineKind->setCurrentIndex(m_nLineKind);
}

void CProperty_PlayGraphicView::OnCmd_LineKind()
{
    CScScore* pScore = PropertyPage::WorkingScore();
    // Without a selection the handler leaves before m_nLineKind changes, so the member still holds
    // the last style read or applied.
    if (!pScore || !pScore->GetSelect() || !pScore->GetSelect()->IsAnySelected())
        return;
    DDX_CurSel(true, ui->comboBox_GraphicAttr_LineKind, m_nLineKind);
    qint32 nLineKind = m_nLineKind;
    // Closed with the completion, so that the part scores draw their lines the same way.
    PropertyPage::ApplyWithScore(MakeActionCode("LSty"), kNameLineKind, &nLineKind, [&](CScScore* pEdited) {
        pEdited->GetSelect()->SetAttribute(MakeActionCode("LSty"), 0, &nLineKind);
        pEdited->GetSelect()->InvalidateItems();
    });
    PropertyPage::RefreshWorkingViews();
}
