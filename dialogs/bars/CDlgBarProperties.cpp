/*
 * Sets how key and time signatures are shown over a range of bars, in one staff or in all. The
 * constructor fills the controls from the score and its current bar; nothing is written to the
 * bars' modes until accept(), which applies both choices inside one action. Staves and bars count
 * from 0 in the score and from 1 on screen, and the modes are the list positions plus 1, so
 * constructor and accept() must shift by the same amounts.
 */
#include "dialogs/bars/CDlgBarProperties.h"

#include "foundation/strings/CMStringList.h"
#include "foundation/ui/InteractionHelpers.h"
#include "score/core/CScActionManager.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// The undo name of a change of the bar properties (entry of the action-name table).
constexpr int kNameBarProperties = 208;

// The order of the entries is the stored value: positions 0, 1 and 2 stand for modes 1, 2 and 3,
// so entries must not be reordered on their own.
QComboBox* MakeModeBox(QWidget* parent, const char* name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->addItems({CDlgBarProperties::tr("Show as needed"), CDlgBarProperties::tr("Always show"),
                   CDlgBarProperties::tr("Always hide")});
    return box;
}
} // namespace

CDlgBarProperties::CDlgBarProperties(QWidget* parent, CScScore* score) : QDialog(parent), m_pScore(score)
{
    setObjectName(QStringLiteral("CDlgBarProperties"));
    setWindowTitle(tr("Bar Properties"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    auto* settings = new QGroupBox(tr("Settings"), this);
    comboBox_Key = MakeModeBox(settings, "comboBox_Key");
    comboBox_Time = MakeModeBox(settings, "comboBox_Time");
    auto* settingsLayout = new QFormLayout(settings);
    settingsLayout->addRow(tr("Key Signature:"), comboBox_Key);
    settingsLayout->addRow(tr("Time Signature:"), comboBox_Time);

    auto* range = new QGroupBox(tr("Bar Range"), this);
    comboBox_Staves = new QComboBox(range);
    comboBox_Staves->setObjectName(QStringLiteral("comboBox_Staves"));
    spinBox_BarsFrom = new QSpinBox(range);
    spinBox_BarsFrom->setObjectName(QStringLiteral("spinBox_BarsFrom"));
    spinBox_BarsTo = new QSpinBox(range);
    spinBox_BarsTo->setObjectName(QStringLiteral("spinBox_BarsTo"));
    checkBox_ChangeAllStaves = new QCheckBox(tr("Change all staves"), range);
    checkBox_ChangeAllStaves->setObjectName(QStringLiteral("checkBox_ChangeAllStaves"));
    auto* bars = new QHBoxLayout;
    bars->addWidget(spinBox_BarsFrom);
    bars->addWidget(new QLabel(tr("to"), range));
    bars->addWidget(spinBox_BarsTo);
    auto* rangeLayout = new QFormLayout(range);
    rangeLayout->addRow(tr("Staff:"), comboBox_Staves);
    rangeLayout->addRow(tr("Bars: From "), bars);
    rangeLayout->addRow(checkBox_ChangeAllStaves);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgBarProperties::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgBarProperties::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(settings);
    layout->addWidget(range);
    layout->addWidget(buttons);
    // The form's size at least; the window cannot be resized.
    adjustSize();
    setFixedSize(sizeHint().expandedTo(QSize(320, 330)));

    // Without a score the dialog still opens, with an empty staff list, and accept() has the
    // matching check.
    if (!m_pScore)
        return;
    // One entry per staff in score order, named by its part.
    for (int s = 0; CScStaff* staff = m_pScore->GetStaffAt(s); ++s) {
        CScPart* part = staff->GetPart();
        const QString partName = part ? QString(part->GetPartName()) : QString();
        // An entry's position must equal the staff's index, because accept() passes it straight to
        // GetStaffAt(). A staff with no part or an unnamed one is still listed, as plain "Staff
        // 2".
        comboBox_Staves->addItem(tr("Staff %1").arg(s + 1) +
                                 (partName.isEmpty() ? QString() : QStringLiteral(" - ") + partName));
    }
    // At least 1, so that a score without bars still gives the valid range 1 to 1.
    const int count = std::max(m_pScore->GetBarCount(), 1);
    // The ranges come before the values: a spin box cuts a value to its range, and the default one
    // ends at 99.
    spinBox_BarsFrom->setRange(1, count);
    spinBox_BarsTo->setRange(1, count);
    CScBar* bar = m_pScore->GetCurrentBar(false);
    // With no current bar, the first bar of the first staff stands in and is also made the score's
    // caret bar.
    if (!bar && m_pScore->GetStaffAt(0) && m_pScore->GetStaffAt(0)->GetBarAt(0)) {
        bar = m_pScore->GetStaffAt(0)->GetBarAt(0);
        m_pScore->SetCaretBar(bar);
    }
    if (!bar)
        return;
    spinBox_BarsFrom->setValue(bar->GetBarNo() + 1);
    spinBox_BarsTo->setValue(bar->GetBarNo() + 1);
    if (CScStaff* staff = bar->GetStaff())
        comboBox_Staves->setCurrentIndex(staff->GetStaffNo());
    // Modes 0 and 1 both show the first entry, and mode 3 shows the third. A bar with mode 0
    // therefore gets 1 when OK is pressed.
    comboBox_Key->setCurrentIndex(std::max(bar->GetKeySignMode() - 1, 0));
    comboBox_Time->setCurrentIndex(std::max(bar->GetTimeSignMode() - 1, 0));
}

// Both modes are written to each bar in the range, even if only one list was touched, so the other
// bars also take over the mode preset from the current bar.
void CDlgBarProperties::accept()
{
    if (!m_pScore) {
        QDialog::accept();
        return;
    }
    int from = spinBox_BarsFrom->value() - 1;
    int to = spinBox_BarsTo->value() - 1;
    // The loop below needs from <= to; otherwise its first bar would already lie past the end and
    // nothing would change.
    SortPair(&from, &to);
    const int keyMode = comboBox_Key->currentIndex() + 1;
    const int timeMode = comboBox_Time->currentIndex() + 1;
    std::vector<CScStaff*> staves;
    // The tick overrides the staff list, whose selection is then ignored.
    if (checkBox_ChangeAllStaves->isChecked()) {
        for (int s = 0; CScStaff* staff = m_pScore->GetStaffAt(s); ++s)
            staves.push_back(staff);
    } else if (CScStaff* staff = m_pScore->GetStaffAt(comboBox_Staves->currentIndex())) {
        staves.push_back(staff);
    }
    CMString name = LoadTableString(4, kNameBarProperties);
    // The mode changes and the new justification both fall between StartAction() and EndAction(),
    // so they belong to the same action.
    m_pScore->GetActionManager()->StartAction(name, true);
    for (CScStaff* staff : staves) {
        // Bars 4 to 6 on screen are numbers 3 to 5 here. The walk also stops where the staff runs
        // out of bars.
        for (CScBar* bar = staff->GetBarAt(from); bar && bar->GetBarNo() <= to; bar = bar->GetNextBar()) {
            bar->SetKeySignMode(keyMode);
            bar->SetTimeSignMode(timeMode);
        }
    }
    // A hidden or always shown signature takes its room at the bar's head or gives it back.
    m_pScore->JustifySystemsWithChangedBarHeads();
    m_pScore->GetActionManager()->EndAction();
    m_pScore->Invalidate();
    // Calls the base class by name, since a plain accept() would enter this override again.
    QDialog::accept();
}
