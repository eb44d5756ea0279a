/*
 * Asks for one number in a fixed-size dialog and closes with acceptance only when the entry passes
 * the check chosen by the input type. The text lives twice, in the line edit and in m_strValue;
 * the setters write both, and OK copies the field into the member before testing it. The getters
 * read the member alone, so a caller gets the typed number after the dialog has been accepted.
 * Init() comes first, then the range setters, because it puts the limits back to their defaults.
 */
#include "dialogs/setup/CDlgInput.h"

#include "foundation/strings/CMStringList.h"
#include "foundation/ui/InteractionHelpers.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Warnings of the message table: the two range messages take the limits, the entry messages nothing.
constexpr int kMessageTable = 5;
constexpr int kFloatRangeTwoDecimals = 51;
constexpr int kEmptyUnchecked = 52;
constexpr int kEmptyChecked = 53;
constexpr int kFloatRangeOneDecimal = 77;

QFont DialogFont()
{
    return QFont(QStringLiteral("Segoe UI"), 9);
}
} // namespace

CDlgInput::CDlgInput(QWidget* parent) : QDialog(parent)
{
    SetOwner(this);
    setObjectName(QStringLiteral("CDlgInput"));
    setModal(true);
    setFont(DialogFont());
    setWindowTitle(tr("Go to Bar"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    label_2 = new QLabel(tr("Number"), this);
    label_2->setObjectName(QStringLiteral("label_2"));
    lineEdit = new QLineEdit(this);
    lineEdit->setObjectName(QStringLiteral("lineEdit"));
    lineEdit->setInputMethodHints(Qt::ImhNone);
    // A provisional limit that holds until Init() passes the caller's own length to the field
    // through UpdateTexts().
    lineEdit->setMaxLength(128);
    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    checkBox = new QCheckBox(tr("Exit Check Box"), this);
    checkBox->setObjectName(QStringLiteral("checkBox"));
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setCenterButtons(true);
    for (QWidget* control : {static_cast<QWidget*>(label_2), static_cast<QWidget*>(lineEdit),
                             static_cast<QWidget*>(label), static_cast<QWidget*>(checkBox),
                             static_cast<QWidget*>(buttonBox)})
        control->setFont(DialogFont());
    grid->addWidget(label_2, 0, 0);
    grid->addWidget(lineEdit, 0, 1);
    grid->addWidget(label, 0, 2);
    grid->addWidget(checkBox, 1, 1);
    grid->addWidget(buttonBox, 2, 0, 1, 3);
    // OK checks the entry before the dialog closes, so the box's own accept is not connected to the dialog.
    connect(buttonBox, &QDialogButtonBox::accepted, this, &CDlgInput::on_pushButton_OK_clicked);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &CDlgInput::on_pushButton_Cancel_clicked);
    // The validator keeps letters out of the field; the range is checked by OK, not while typing.
    lineEdit->setValidator(new QIntValidator(0, 9999, this));
    resize(320, 100);
    setMinimumSize(320, 100);
    // The height without the check box. UpdateTexts() works from this figure rather than from the
    // current height, so repeated calls to Init() do not make the dialog grow.
    m_nBaseHeight = 100;
    setFixedSize(size());
}

// Resets both ranges to 0 to 100 and switches the range check back on, so SetRange(),
// SetFloatRange() and SetNoRangeCheck() have an effect only when called afterwards. The value, the
// unit text and the decimal mode are left as they were.
void CDlgInput::Init(int nInputType, int nMaxLength, bool bBarMode, bool bShowCheckBox)
{
    m_nInputType = nInputType;
    m_nMaxLength = nMaxLength;
    m_bBarMode = bBarMode;
    m_bShowCheckBox = bShowCheckBox;
    m_nMin = 0;
    m_nMax = 100;
    m_fMin = 0.0f;
    m_fMax = 100.0f;
    m_bNoRangeCheck = false;
    UpdateTexts();
}

void CDlgInput::UpdateTexts()
{
    if (m_strUnit.IsEmpty())
        label->clear();
    if (m_bBarMode) {
        setWindowTitle(tr("Go to Bar"));
        label_2->setText(tr("Bar Number:"));
    } else {
        setWindowTitle(tr("Go to Page"));
        label_2->setText(tr("Page Number:"));
    }
    UpdateData(false);
    if (m_bShowCheckBox) {
        checkBox->show();
        // Only the height changes; the width stays at the 320 fixed in the constructor. A check
        // box hint of 20 pixels, for example, gives 100 + 20 = 120.
        setFixedHeight(m_nBaseHeight + checkBox->sizeHint().height());
    } else {
        ShowControl(checkBox, false);
        setFixedHeight(m_nBaseHeight);
    }
    SetLimitText(lineEdit, m_nMaxLength);
}

// Serves both directions: true moves the field's text into m_strValue, false writes m_strValue
// back to the field.
void CDlgInput::DoDataExchange(bool bSaveAndValidate)
{
    DDX_Text(bSaveAndValidate, lineEdit, m_strValue);
}

void CDlgInput::SetRange(int nMin, int nMax)
{
    m_nMin = nMin;
    m_nMax = nMax;
}

void CDlgInput::SetFloatRange(float fMin, float fMax)
{
    m_fMin = fMin;
    m_fMax = fMax;
}

void CDlgInput::SetUnitText(const CMString& text)
{
    m_strUnit = text;
    SetControlText(label, m_strUnit);
}

void CDlgInput::SetInt(int nValue)
{
    m_strValue = QString::number(nValue);
    lineEdit->setText(m_strValue);
}

// Reads the stored text, not the field. Text that is no whole number, or one too large for an int,
// gives 0, so "12a" and an empty value both return 0.
int CDlgInput::GetInt() const
{
    bool bNumber = false;
    const int nValue = m_strValue.trimmed().toInt(&bNumber);
    return bNumber ? nValue : 0;
}

// The chosen precision is also kept for OK, which picks the wording of its range warning by it.
void CDlgInput::SetFloat(bool bOneDecimal, float fValue)
{
    QString text = QString::asprintf(bOneDecimal ? "%.1f" : "%.2f", static_cast<double>(fValue));
    if (!bOneDecimal) {
        // At most the two decimals are cut, so zeros before the point survive: 10 is printed as
        // "10.00", becomes "10." here and "10" after the point is dropped.
        for (int i = 0; i < 2 && text.endsWith(QLatin1Char('0')); ++i)
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    m_bOneDecimal = bOneDecimal;
    m_strValue = text;
    lineEdit->setText(m_strValue);
}

float CDlgInput::GetFloat() const
{
    return static_cast<float>(m_strValue.trimmed().toDouble());
}

void CDlgInput::SetValueText(const CMString& text)
{
    m_strValue = text;
    lineEdit->setText(m_strValue);
}

void CDlgInput::SetOkText(const QString& text)
{
    if (QPushButton* ok = buttonBox->button(QDialogButtonBox::Ok))
        ok->setText(text);
}

// Empties the member together with the field, so GetInt() returns 0, not the refused number, if
// the user then cancels.
void CDlgInput::RefuseEntry()
{
    lineEdit->clear();
    m_strValue.Empty();
    lineEdit->setFocus();
}

// Every refusal returns before accept(), which keeps the dialog open for another try. An empty
// entry is refused for all input types, including the one without a range check.
void CDlgInput::on_pushButton_OK_clicked()
{
    UpdateData(true);
    // An empty field is refused with a word of warning: accepting it would act on a number nobody typed.
    if (m_strValue.trimmed().isEmpty()) {
        ShowWarningMessage(LoadTableString(kMessageTable, m_nInputType == kNoCheck ? kEmptyUnchecked : kEmptyChecked));
        RefuseEntry();
        return;
    }
    switch (m_nInputType) {
    case kNoCheck:
        break;
    case kIntOptional:
        // With the check switched off any non-empty entry is accepted; otherwise this type shares
        // the whole-number test below.
        if (m_bNoRangeCheck)
            break;
        [[fallthrough]];
    case kIntRange:
    case kIntRange2: {
        const int nValue = GetInt();
        // Both limits are allowed values: with 1 to 12, 12 passes and 13 is refused. The refusal
        // clears the field without a message, unlike the decimal case, which warns and leaves the
        // text to be corrected.
        if (nValue < m_nMin || nValue > m_nMax) {
            RefuseEntry();
            return;
        }
        break;
    }
    case kFloatRange:
    case kFloatRange2: {
        const float fValue = GetFloat();
        if (fValue < m_fMin || fValue > m_fMax) {
            const QString format =
                LoadTableString(kMessageTable, m_bOneDecimal ? kFloatRangeOneDecimal : kFloatRangeTwoDecimals);
            // The table text is used as the printf format, so it has to hold two conversions for
            // double values, the lower limit first.
            ShowWarningMessage(QString::asprintf(format.toUtf8().constData(), static_cast<double>(m_fMin),
                                                 static_cast<double>(m_fMax)));
            return;
        }
        break;
    }
    default:
        break;
    }
    accept();
}

void CDlgInput::on_pushButton_Cancel_clicked()
{
    reject();
}
