/*
 * Builds the tremolo page, where a check box and a spin box together edit one number, the period
 * in milliseconds, with 0 meaning switched off. OnCmd_Update splits the effect's period into the
 * two controls, and OnCmd_Enable and OnCmd_Value join them again and hand the result to Apply.
 * Setting the spin box from code emits valueChanged just as typing does, so a refill must hold
 * m_bUpdating, on which both slots return at once.
 */
#include "dialogs/properties/CProperty_TremoloView.h"

#include "dialogs/properties/PropertyPageProtocol.h"
#include "score/core/KindCode.h"
#include "score/effects/CScNoteTremoloEffect.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>

namespace {

// The smallest period of a tremolo that is on; 0 is reserved for off.
constexpr int kMinPeriodMS = 1;
constexpr int kMaxPeriodMS = 999;

} // namespace

void Ui_CProperty_TremoloView::setupUi(QFrame* pPage)
{
    if (pPage->objectName().isEmpty())
        pPage->setObjectName(QStringLiteral("CProperty_TremoloView"));
    pPage->resize(260, 39);
    const QFont font(QStringLiteral("Segoe UI"), 9);
    pPage->setFont(font);
    gridLayout = new QGridLayout(pPage);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(0, 0, 0, 0);

    label = new QLabel(pPage);
    label->setObjectName(QStringLiteral("label"));
    label->setFont(font);
    gridLayout->addWidget(label, 0, 0, 1, 2);
    checkBox_Enable = new QCheckBox(pPage);
    checkBox_Enable->setObjectName(QStringLiteral("checkBox_Enable"));
    checkBox_Enable->setFont(font);
    checkBox_Enable->setMinimumHeight(20);
    gridLayout->addWidget(checkBox_Enable, 1, 0);
    spinBox_Value = new QSpinBox(pPage);
    spinBox_Value->setObjectName(QStringLiteral("spinBox_Value"));
    spinBox_Value->setFont(font);
    spinBox_Value->setMinimumSize(115, 20);
    // Starts at 0, below kMinPeriodMS, so that ShowNoPeriod can display 0; ClampedPeriod keeps
    // that 0 from being applied as a period.
    spinBox_Value->setRange(0, kMaxPeriodMS);
    spinBox_Value->setValue(64);
    spinBox_Value->setSuffix(QStringLiteral("ms"));
    gridLayout->addWidget(spinBox_Value, 1, 1);

    retranslateUi(pPage);
}

void Ui_CProperty_TremoloView::retranslateUi(QFrame* pPage)
{
    pPage->setWindowTitle(QStringLiteral("CProperty_TremoloView"));
    label->setText(CProperty_TremoloView::tr("Tremolo"));
    checkBox_Enable->setText(CProperty_TremoloView::tr("Cycle:"));
}

CProperty_TremoloView::CProperty_TremoloView(QWidget* pParent) : QFrame(pParent)
{
    ui.setupUi(this);
    // "clicked" is emitted for the user's clicks and not by setChecked, unlike valueChanged below.
    connect(ui.checkBox_Enable, &QCheckBox::clicked, this, &CProperty_TremoloView::OnCmd_Enable);
    connect(ui.spinBox_Value, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &CProperty_TremoloView::OnCmd_Value);
    m_pLink = new PropertyPage::CRefillLink(this, [this] { OnCmd_Update(); });
    SetOwner(this);
    SetLimitText(ui.spinBox_Value, 3);
    PropertyPage::FinishPageSetUp(this);
}

CProperty_TremoloView::~CProperty_TremoloView() = default;

QSize CProperty_TremoloView::sizeHint() const
{
    return geometry().size();
}

void CProperty_TremoloView::Retranslate()
{
    PropertyPage::UpdatingScope updating(m_bUpdating);
    ui.retranslateUi(this);
}

// Null when there is no score or selection, when the first subject is not a note mark, or when its
// effect is of another type. OnCmd_Update then disables both controls.
CScNoteTremoloEffect* CProperty_TremoloView::EffectOfPage() const
{
    CScScore* pScore = PropertyPage::WorkingScore();
    CScSelect* pSelect = pScore ? pScore->GetSelect() : nullptr;
    auto* pMark = pSelect ? qobject_cast<CScNoteMarkMsg*>(pSelect->GetFirstSelectedSubject()) : nullptr;
    return pMark ? dynamic_cast<CScNoteTremoloEffect*>(pMark->GetEffect()) : nullptr;
}

int CProperty_TremoloView::ClampedPeriod() const
{
    // Raises a displayed 0 to 1: an applied 0 would read back as a tremolo that is switched off.
    return std::clamp(ui.spinBox_Value->value(), kMinPeriodMS, kMaxPeriodMS);
}

// Call it only while m_bUpdating is set. Otherwise setValue(0) would run OnCmd_Value, which clamps
// the 0 to 1 and, with the check box still ticked, applies a period of 1 ms.
void CProperty_TremoloView::ShowNoPeriod()
{
    EnableControl(ui.spinBox_Value, false);
    m_nPeriod = 0;
    ui.spinBox_Value->setValue(0);
}

void CProperty_TremoloView::OnCmd_Update()
{
    PropertyPage::UpdatingScope updating(m_bUpdating);
    CScNoteTremoloEffect* pEffect = EffectOfPage();
    if (!pEffect) {
        ui.checkBox_Enable->setEnabled(false);
        ShowNoPeriod();
        return;
    }
    ui.checkBox_Enable->setEnabled(true);
    const int nPeriod = pEffect->GetDivMS();
    const bool bEnabled = nPeriod != 0;
    // Tests the control as well as the member, since either can differ from the effect after a
    // click or an edit.
    if (bEnabled != m_bEnabled || ui.checkBox_Enable->isChecked() != bEnabled) {
        m_bEnabled = bEnabled;
        ui.checkBox_Enable->setChecked(bEnabled);
    }
    if (!bEnabled) {
        ShowNoPeriod();
        return;
    }
    EnableControl(ui.spinBox_Value, true);
    if (nPeriod != m_nPeriod || ui.spinBox_Value->value() != nPeriod) {
        m_nPeriod = nPeriod;
        ui.spinBox_Value->setValue(nPeriod);
    }
}

// The change goes to the selection, not just to the effect the page shows. The value is passed by
// address as a qint32 that lives until the call returns.
void CProperty_TremoloView::Apply(int nPeriod)
{
    qint32 nValue = nPeriod;
    PropertyPage::ApplyToSelection(MakeActionCode("TrVa"), 356, &nValue);
}

void CProperty_TremoloView::OnCmd_Enable()
{
    if (m_bUpdating)
        return;
    m_bEnabled = ui.checkBox_Enable->isChecked();
    if (!PropertyPage::WorkingScore())
        return;
    // Stays 0 when the box is unticked, which switches the tremolo off. When ticked, the number in
    // the spin box is used: 64 is applied as 64, and 0 as 1.
    int nPeriod = 0;
    if (m_bEnabled) {
        EnableControl(ui.spinBox_Value, true);
        nPeriod = m_nPeriod = ClampedPeriod();
    }
    Apply(nPeriod);
}

void CProperty_TremoloView::OnCmd_Value()
{
    if (m_bUpdating)
        return;
    // Remembered even when nothing is applied, with no score or the box unticked.
    m_nPeriod = ClampedPeriod();
    if (!PropertyPage::WorkingScore())
        return;
    m_bEnabled = ui.checkBox_Enable->isChecked();
    if (!m_bEnabled)
        return;
    Apply(m_nPeriod);
}
