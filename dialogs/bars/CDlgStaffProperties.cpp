/*
 * Edits display settings of staves through working copies, so the staves keep their settings until
 * OK. The constructor copies the state of each staff into a record and fills the staff list in the
 * same order, which makes a list index also a record index. Choosing a staff loads its record into
 * the controls, and the controls' slots write back into whichever record is current. OK compares
 * the records with the staves and applies the differences inside one undo action, while Cancel
 * rejects the dialog without touching a staff.
 */
#include "dialogs/bars/CDlgStaffProperties.h"

#include "foundation/strings/CMStringList.h"
#include "foundation/util/SettingsValue.h"
#include "score/core/CScActionManager.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QSpinBox>
#include <QStyle>

namespace {
// The undo name of a staff's properties (entry of the action-name table).
constexpr int kNameStaffProperties = 228;

// The colours offered; the entry after them asks for any other.
const QColor kPalette[] = {{0, 0, 0},     {128, 128, 128}, {255, 255, 255}, {255, 165, 0},
                           {165, 42, 42}, {255, 255, 0},   {255, 0, 0},     {255, 192, 203},
                           {0, 0, 255},   {0, 128, 0},     {0, 255, 255},   {255, 0, 255}};
// Must equal the number of entries in kPalette. It doubles as the list index of "Other...", since
// the swatches take 0 to 11 and that entry follows at 12.
constexpr int kPaletteSize = 12;
// The German labels are longer: the dialog is wider then, its height the same.
constexpr int kWidth = 400;
constexpr int kGermanWidth = 480;
constexpr int kHeight = 300;
// Value of the "Language" setting that selects the wider dialog.
constexpr int kGerman = 1;

// The parent owns the box, so callers keep a plain pointer and need not delete it.
QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& text)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}
} // namespace

// Builds the controls, connects them, then loads the score. With a null score it stops after the
// layout, leaving an empty staff list, and CurrentRecord() then returns null so that the slots do
// nothing.
CDlgStaffProperties::CDlgStaffProperties(QWidget* parent, CScScore* score) : QDialog(parent), m_pScore(score)
{
    setObjectName(QStringLiteral("CDlgStaffProperties"));
    setWindowTitle(tr("Staff Properties"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowModality(Qt::NonModal);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    comboBox_Staff = new QComboBox(this);
    comboBox_Staff->setObjectName(QStringLiteral("comboBox_Staff"));
    spinBox_rate = new QSpinBox(this);
    spinBox_rate->setObjectName(QStringLiteral("spinBox_rate"));
    spinBox_rate->setRange(50, 100);
    spinBox_rate->setMaximumWidth(60);
    comboBoxColor = new QComboBox(this);
    comboBoxColor->setObjectName(QStringLiteral("comboBoxColor"));
    FillColorList();
    checkBox_Clef = MakeCheck(this, "checkBox_Clef", tr("Hide clef"));
    checkBox_LeftBarline = MakeCheck(this, "checkBox_LeftBarline", tr("Draw left barline"));
    // Disabling blocks the user but not setChecked(), so the box still follows the staff being
    // shown. The same holds for "Hide staff".
    checkBox_LeftBarline->setEnabled(false);
    checkBox_Key = MakeCheck(this, "checkBox_Key", tr("Hide key signature"));
    checkBox_HideStaff = MakeCheck(this, "checkBox_HideStaff", tr("Hide staff"));
    checkBox_HideStaff->setEnabled(false);
    checkBox_Time = MakeCheck(this, "checkBox_Time", tr("Hide time signature"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgStaffProperties::OnCmd_OKClicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgStaffProperties::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Staff:"), this), 0, 0);
    grid->addWidget(comboBox_Staff, 0, 1, 1, 2);
    grid->addWidget(new QLabel(tr("Display rate:"), this), 1, 0);
    grid->addWidget(spinBox_rate, 1, 1);
    grid->addWidget(new QLabel(tr("% (50 ~ 100)"), this), 1, 2);
    grid->addWidget(new QLabel(tr("Staff color:"), this), 2, 0);
    grid->addWidget(comboBoxColor, 2, 1);
    grid->addWidget(checkBox_Clef, 3, 0);
    grid->addWidget(checkBox_LeftBarline, 3, 1, 1, 2);
    grid->addWidget(checkBox_Key, 4, 0);
    grid->addWidget(checkBox_HideStaff, 4, 1, 1, 2);
    grid->addWidget(checkBox_Time, 5, 0);
    grid->addWidget(buttons, 6, 0, 1, 3);
    setFixedSize(ReadSettingsInt(QStringLiteral("Language"), 0) == kGerman ? kGermanWidth : kWidth, kHeight);

    connect(spinBox_rate, QOverload<int>::of(&QSpinBox::valueChanged), this, &CDlgStaffProperties::OnCmd_RateChanged);
    connect(checkBox_Clef, &QCheckBox::stateChanged, this, &CDlgStaffProperties::OnCmd_HideClefStateChanged);
    connect(checkBox_Key, &QCheckBox::stateChanged, this, &CDlgStaffProperties::OnCmd_HideKeyStateChanged);
    connect(checkBox_Time, &QCheckBox::stateChanged, this, &CDlgStaffProperties::OnCmd_HideTimeStateChanged);
    connect(checkBox_LeftBarline, &QCheckBox::stateChanged, this,
            &CDlgStaffProperties::OnCmd_DrawBarlineStateChanged);
    connect(checkBox_HideStaff, &QCheckBox::stateChanged, this, &CDlgStaffProperties::OnCmd_HideStaffStateChanged);
    // activated fires on a choice by the user and not on setCurrentIndex(), so showing a staff's
    // colour cannot open the colour dialog or overwrite the record. It also fires when the same
    // entry is picked again, which lets "Other..." be used twice running.
    connect(comboBoxColor, QOverload<int>::of(&QComboBox::activated), this,
            &CDlgStaffProperties::OnCmd_Color);

    if (!m_pScore)
        return;
    // The dialog is modeless: a score closed or replaced under it takes the dialog with it.
    connect(m_pScore.data(), &QObject::destroyed, this, [this] { close(); });
    // The records must be complete before the list gets its first item: adding that item makes
    // index 0 current, which calls OnCmd_StaffChanged(0) and reads record 0. GetStaffAt()
    // returning null ends the loop.
    for (int s = 0; CScStaff* staff = m_pScore->GetStaffAt(s); ++s) {
        CStaffProperty record;
        record.pStaff = staff;
        record.bHideClef = staff->GetViewMode(CScStaff::kViewHideStartClef);
        record.bHideKey = staff->GetViewMode(CScStaff::kViewHideKeySign);
        record.bHideTime = staff->GetViewMode(CScStaff::kViewHideTimeSign);
        record.bDrawLeftBarline = staff->GetViewMode(CScStaff::kViewLeftBarLine);
        record.bHideStaff = !staff->IsVisible();
        record.nRate = staff->GetStaffValue61();
        record.color = staff->GetColor();
        m_vecProperties.push_back(record);
    }
    // Connected before the items are added, so the first staff is shown without an explicit call.
    // Were it connected later, a caret on staff 0 would leave the controls unfilled, because
    // setCurrentIndex(0) would change nothing.
    connect(comboBox_Staff, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CDlgStaffProperties::OnCmd_StaffChanged);
    // Walks the staves in the same order as the loop above, so item n belongs to record n. The
    // label counts from 1: the staff at index 0 reads "ID 1 - " followed by its part name, or by
    // nothing if it has no part.
    for (int s = 0; CScStaff* staff = m_pScore->GetStaffAt(s); ++s) {
        CScPart* part = staff->GetPart();
        const QString partName = part ? QString(part->GetPartName()) : QString();
        comboBox_Staff->addItem(QStringLiteral("ID %1 - %2").arg(s + 1).arg(partName));
    }
    CScBar* bar = m_pScore->GetCurrentBar(false);
    if (!bar && m_pScore->GetStaffAt(0) && m_pScore->GetStaffAt(0)->GetBarAt(0)) {
        // Without a caret the dialog shows the first staff, and the caret goes where the dialog looks.
        bar = m_pScore->GetStaffAt(0)->GetBarAt(0);
        m_pScore->SetCaretBar(bar);
    }
    // The staff number serves directly as the list index. If it is 0 the selection stays as it is,
    // and that staff is already on show.
    if (bar && bar->GetStaff())
        comboBox_Staff->setCurrentIndex(bar->GetStaff()->GetStaffNo());
}

// Adds the swatches in palette order, because SelectColor() and OnCmd_Color() use the list index
// as the palette index. "Other..." has to stay last.
void CDlgStaffProperties::FillColorList()
{
    comboBoxColor->clear();
    comboBoxColor->setFixedWidth(73);
    const int side = style()->pixelMetric(QStyle::PM_SmallIconSize);
    for (const QColor& colour : kPalette) {
        QPixmap swatch(side, side);
        swatch.fill(colour);
        comboBoxColor->addItem(QIcon(swatch), QString());
    }
    comboBoxColor->addItem(tr("Other..."));
}

// Compares with the staff as it is now, not as it was when the dialog opened. Both colours are
// converted to QColor so that they are compared in one type.
bool CDlgStaffProperties::IsStaffChanged(CScStaff* staff, const CStaffProperty& record)
{
    return record.bHideClef != staff->GetViewMode(CScStaff::kViewHideStartClef) ||
           record.bHideKey != staff->GetViewMode(CScStaff::kViewHideKeySign) ||
           record.bHideTime != staff->GetViewMode(CScStaff::kViewHideTimeSign) ||
           record.nRate != staff->GetStaffValue61() || QColor(record.color) != QColor(staff->GetColor());
}

// Returns a pointer into the vector, valid as long as the vector does not grow, which happens in
// the constructor alone. The result is null when the list has no selection (index -1), so callers
// must check it.
CDlgStaffProperties::CStaffProperty* CDlgStaffProperties::CurrentRecord()
{
    const int index = comboBox_Staff->currentIndex();
    return index >= 0 && index < m_vecProperties.size() ? &m_vecProperties[index] : nullptr;
}

// Runs after the list's index has changed, so CurrentRecord() already means the new staff while
// the controls are being filled. Without the local copy, a control's slot would be altering the
// same record that the following lines still read.
void CDlgStaffProperties::OnCmd_StaffChanged(int index)
{
    if (index < 0 || index >= m_vecProperties.size())
        return;
    // Copied first: showing the values writes them back through the controls' signals.
    const CStaffProperty record = m_vecProperties[index];
    // Goes through setCurrentIndex(), which does not emit activated, so a colour outside the
    // palette stays intact in the record.
    SelectColor(record.color);
    checkBox_Time->setChecked(record.bHideTime);
    checkBox_Clef->setChecked(record.bHideClef);
    checkBox_LeftBarline->setChecked(record.bDrawLeftBarline);
    checkBox_Key->setChecked(record.bHideKey);
    checkBox_HideStaff->setChecked(record.bHideStaff);
    spinBox_rate->setValue(record.nRate);
}

// Falls back to "Other..." when no palette entry matches: (128, 128, 128) selects index 1, while
// (1, 2, 3) is not found and selects 12.
void CDlgStaffProperties::SelectColor(const QColor& color)
{
    int index = kPaletteSize;
    for (int i = 0; i < kPaletteSize; ++i) {
        if (kPalette[i] == color) {
            index = i;
            break;
        }
    }
    comboBoxColor->setCurrentIndex(index);
}

// Indexes 0 to 11 take the palette colour directly; index 12 goes on to the colour dialog. The
// choice is stored in the record, and the staff gets it on OK.
void CDlgStaffProperties::OnCmd_Color(int index)
{
    CStaffProperty* record = CurrentRecord();
    if (!record)
        return;
    if (index >= 0 && index < kPaletteSize) {
        record->color = CMColorRef(kPalette[index]);
        return;
    }
    // The colour dialog starts at white whatever the staff's colour is, and returns an invalid
    // colour when cancelled.
    const QColor chosen = QColorDialog::getColor(Qt::white, this);
    // A cancelled colour dialog leaves the staff's colour as it was.
    if (chosen.isValid())
        record->color = CMColorRef(chosen);
}

// Called for typed values as well as for setValue() when another staff is shown. In the second
// case it writes the new staff's own rate back into its record.
void CDlgStaffProperties::OnCmd_RateChanged(int rate)
{
    if (CStaffProperty* record = CurrentRecord())
        record->nRate = rate;
}

// The state arrives as a Qt::CheckState, 0 for unchecked and 2 for checked, so the test against 0
// turns it into a flag. The other check box slots work the same way.
void CDlgStaffProperties::OnCmd_HideClefStateChanged(int state)
{
    if (CStaffProperty* record = CurrentRecord())
        record->bHideClef = state != 0;
}

void CDlgStaffProperties::OnCmd_HideKeyStateChanged(int state)
{
    if (CStaffProperty* record = CurrentRecord())
        record->bHideKey = state != 0;
}

void CDlgStaffProperties::OnCmd_HideTimeStateChanged(int state)
{
    if (CStaffProperty* record = CurrentRecord())
        record->bHideTime = state != 0;
}

void CDlgStaffProperties::OnCmd_HideStaffStateChanged(int state)
{
    if (CStaffProperty* record = CurrentRecord())
        record->bHideStaff = state != 0;
}

void CDlgStaffProperties::OnCmd_DrawBarlineStateChanged(int state)
{
    if (CStaffProperty* record = CurrentRecord())
        record->bDrawLeftBarline = state != 0;
}

// Writes the records to the staves and closes the dialog. For example, with four staves of which
// the second and fourth differ, the action opens at the second, takes in the fourth and ends after
// the loop.
void CDlgStaffProperties::OnCmd_OKClicked()
{
    // The guarded pointer is null once the score has been destroyed, leaving nothing to write to.
    if (!m_pScore) {
        reject();
        return;
    }
    // One OK is one undo step, however many staves it changes; nothing changed records nothing.
    CScActionManager* actions = m_pScore->GetActionManager();
    // Remembers whether an action was started, so that EndAction() is called only to match a
    // StartAction().
    bool opened = false;
    for (int s = 0; s < m_vecProperties.size(); ++s) {
        const CStaffProperty& record = m_vecProperties[s];
        // The staff the row was made for, wherever it stands now; a staff deleted meanwhile is passed over.
        CScStaff* staff = record.pStaff.data();
        // Three ways a staff can have gone: the object was destroyed and the guarded pointer is
        // null, it still exists but is marked deleted, or it belongs to another score.
        if (!staff || staff->IsDeleted() || staff->GetScore() != m_pScore.data())
            continue;
        if (!IsStaffChanged(staff, record))
            continue;
        // The differences are taken before any setter runs. Once a value is written the staff
        // matches its record, and the later test for changed signs would find nothing.
        const bool clef = record.bHideClef != staff->GetViewMode(CScStaff::kViewHideStartClef);
        const bool key = record.bHideKey != staff->GetViewMode(CScStaff::kViewHideKeySign);
        const bool time = record.bHideTime != staff->GetViewMode(CScStaff::kViewHideTimeSign);
        const bool rate = record.nRate != staff->GetStaffValue61();
        const bool colour = QColor(record.color) != QColor(staff->GetColor());
        // Opened at the first staff that really differs and before its first setter, so that the
        // setters run inside the action.
        if (!opened) {
            CMString name = LoadTableString(4, kNameStaffProperties);
            actions->StartAction(name, true);
            opened = true;
        }
        if (clef)
            staff->SetViewMode(CScStaff::kViewHideStartClef, record.bHideClef);
        if (time)
            staff->SetViewMode(CScStaff::kViewHideTimeSign, record.bHideTime);
        if (key)
            staff->SetViewMode(CScStaff::kViewHideKeySign, record.bHideKey);
        if (rate)
            staff->ChangeDisplayRate(record.nRate);
        if (colour)
            staff->SetColor(record.color, true);
        // A sign hidden or shown again at every bar head changes the room the heads take.
        if (clef || key || time)
            m_pScore->JustifySystemsWithChangedBarHeads();
        staff->Invalidate();
        m_pScore->Invalidate();
    }
    if (opened)
        actions->EndAction();
    QDialog::accept();
}
