/*
 * Shows the velocity and duration scales of the first selected mark's effect and applies edits to
 * the selection. A refill reads the effect into two members and from there into the boxes; an edit
 * runs the other way, from box to member to an action. Both directions meet in valueChanged, which
 * also fires when code sets a box, so m_bUpdating has to be set during a refill to keep it from
 * writing back to the score.
 */
#include "dialogs/properties/CProperty_NoteSymView.h"

#include "dialogs/properties/PropertyPageProtocol.h"
#include "score/core/KindCode.h"
#include "score/effects/CScNoteAttrEffect.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"

#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>

namespace {

constexpr int kVelocityNameId = 338;
constexpr int kDurationNameId = 339;

// The articulation effect of the first selected mark; null for another subject or a mark playing otherwise.
CScNoteAttrEffect* FirstMarkEffect(CScScore* pScore)
{
    CScSelect* pSelect = pScore ? pScore->GetSelect() : nullptr;
    if (!pSelect || !pSelect->IsAnySelected())
        return nullptr;
    auto* pMark = qobject_cast<CScNoteMarkMsg*>(pSelect->GetFirstSelectedSubject());
    // A dynamic_cast of a null effect gives null too, so a mark without an effect takes the same
    // path as one with another type of effect.
    return pMark ? dynamic_cast<CScNoteAttrEffect*>(pMark->GetEffect()) : nullptr;
}

} // namespace

// Builds the controls as children of the page, which then owns them through Qt's parent chain. A
// name already given to the page is kept.
void Ui_CProperty_NoteSymView::setupUi(QFrame* pPage)
{
    if (pPage->objectName().isEmpty())
        pPage->setObjectName(QStringLiteral("CProperty_NoteSymView"));
    pPage->resize(260, 65);
    pPage->setFont(QFont(QStringLiteral("Segoe UI"), 9));
    gridLayout = new QGridLayout(pPage);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    label = new QLabel(pPage);
    label->setObjectName(QStringLiteral("label"));
    gridLayout->addWidget(label, 0, 0, 1, 2);
    // Takes the addresses of the pointer members because the controls do not exist yet; the lambda
    // creates them and stores them there.
    auto makeRow = [&](int nRow, QLabel** ppLabel, const char* labelName, QSpinBox** ppSpin, const char* spinName) {
        *ppLabel = new QLabel(pPage);
        (*ppLabel)->setObjectName(QLatin1String(labelName));
        gridLayout->addWidget(*ppLabel, nRow, 0);
        *ppSpin = new QSpinBox(pPage);
        (*ppSpin)->setObjectName(QLatin1String(spinName));
        (*ppSpin)->setMinimumHeight(20);
        (*ppSpin)->setSuffix(QStringLiteral("%"));
        gridLayout->addWidget(*ppSpin, nRow, 1);
    };
    makeRow(1, &label_2, "label_2", &spinBox_Velocity, "spinBox_Velocity");
    // The range has to come before the value: a new QSpinBox ends at 99, so setting 100 first
    // would leave 99 in the box.
    spinBox_Velocity->setRange(1, 999);
    spinBox_Velocity->setValue(100);
    spinBox_Velocity->setMinimumSize(115, 20);
    makeRow(2, &label_3, "label_3", &spinBox_Duration, "spinBox_Duration");
    spinBox_Duration->setRange(1, 100);
    spinBox_Duration->setValue(100);
    // Comes last because it writes to all three labels, which must exist by then.
    retranslateUi(pPage);
}

void Ui_CProperty_NoteSymView::retranslateUi(QFrame* pPage)
{
    pPage->setWindowTitle(CProperty_NoteSymView::tr("CProperty_NoteSymView"));
    label->setText(CProperty_NoteSymView::tr("Symbol attached to note"));
    label_2->setText(CProperty_NoteSymView::tr("Changevelocity:"));
    label_3->setText(CProperty_NoteSymView::tr("Changenotevalue:"));
}

CProperty_NoteSymView::CProperty_NoteSymView(QWidget* pParent) : QFrame(pParent)
{
    ui.setupUi(this);
    // Connected after setupUi, so the starting values set there do not reach the slots.
    connect(ui.spinBox_Velocity, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &CProperty_NoteSymView::OnCmd_Velocity);
    connect(ui.spinBox_Duration, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &CProperty_NoteSymView::OnCmd_Duration);
    m_pLink = new PropertyPage::CRefillLink(this, [this] { OnCmd_Update(); });
    // Both members start at the 100 the boxes already show. OnCmd_Update compares against the
    // members, not the boxes, so the two must agree from the start.
    m_nVelocityScale = 100;
    m_nDurationScale = 100;
    // Called from a constructor, this runs the version of this class even if a derived class
    // overrides it.
    InitPage();
}

void CProperty_NoteSymView::InitPage()
{
    SetOwner(this);
    // Three digits in both boxes; the duration apply keeps a typed scale within 100.
    SetLimitText(ui.spinBox_Velocity, 3);
    SetLimitText(ui.spinBox_Duration, 3);
    PropertyPage::FinishPageSetUp(this);
    // The designed size is a minimum: where the fonts of this system need more room, the page grows, so
    // that no control is cut.
    resize(size().expandedTo(minimumSizeHint()));
}

QSize CProperty_NoteSymView::sizeHint() const
{
    // Reports the present size, so a layout asks for whatever the page was last resized to.
    return geometry().size();
}

void CProperty_NoteSymView::OnCmd_Update()
{
    PropertyPage::UpdatingScope updating(m_bUpdating);
    CScNoteAttrEffect* pEffect = FirstMarkEffect(PropertyPage::WorkingScore());
    // Without a suitable effect the boxes are greyed but keep their last numbers, and the members
    // keep matching them.
    ui.spinBox_Velocity->setEnabled(pEffect != nullptr);
    ui.spinBox_Duration->setEnabled(pEffect != nullptr);
    if (!pEffect)
        return;
    // Only a changed scale touches the box. With 100 in the member and 120 in the effect, both
    // member and box become 120; a second refill finds them equal and does nothing.
    if (pEffect->GetDynamicScale() != m_nVelocityScale) {
        m_nVelocityScale = pEffect->GetDynamicScale();
        ui.spinBox_Velocity->setValue(m_nVelocityScale);
    }
    if (pEffect->GetDurationScale() != m_nDurationScale) {
        m_nDurationScale = pEffect->GetDurationScale();
        ui.spinBox_Duration->setValue(m_nDurationScale);
    }
}

void CProperty_NoteSymView::OnCmd_Velocity()
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    // The limits repeat the range given to the box in setupUi; change both together.
    m_nVelocityScale = std::clamp(ui.spinBox_Velocity->value(), 1, 999);
    PropertyPage::ApplyToSelection(MakeActionCode("VeSc"), kVelocityNameId, &m_nVelocityScale);
}

void CProperty_NoteSymView::OnCmd_Duration()
{
    if (m_bUpdating || !PropertyPage::WorkingScore())
        return;
    m_nDurationScale = std::clamp(ui.spinBox_Duration->value(), 1, 100);
    PropertyPage::ApplyToSelection(MakeActionCode("DuSc"), kDurationNameId, &m_nDurationScale);
}

void CProperty_NoteSymView::Retranslate()
{
    ui.retranslateUi(this);
}
