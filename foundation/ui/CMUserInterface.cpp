#include "foundation/ui/CMUserInterface.h"

#include "foundation/ui/InteractionHelpers.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableView>
#include <QTextEdit>
#include <cmath>

namespace {

// A decimal integer, blanks around it allowed; anything else reads as 0.
int DecimalInt(const QString& text)
{
    bool bOk = false;
    const int n = text.trimmed().toInt(&bOk, 10);
    return bOk ? n : 0;
}

double DecimalReal(const QString& text)
{
    bool bOk = false;
    const double f = text.trimmed().toDouble(&bOk);
    return bOk ? f : 0.0;
}

QList<QRadioButton*> RadioGroupOf(const QRadioButton* pButton)
{
    QList<QRadioButton*> group;
    const QWidget* pParent = pButton ? pButton->parentWidget() : nullptr;
    if (!pParent)
        return group;
    for (QObject* pChild : pParent->children())
        if (QRadioButton* pRadio = qobject_cast<QRadioButton*>(pChild))
            group.append(pRadio);
    return group;
}

} // namespace

QWidget* CMUserInterface::FindControl(const QString& name) const
{
    if (!m_pOwner)
        return nullptr;
    return m_pOwner->findChild<QWidget*>(name, Qt::FindChildrenRecursively);
}

// ---------------------------------------------------------------------------------------------------------
// Text and numbers

CMString CMUserInterface::GetControlText(QObject* pControl) const
{
    if (!pControl)
        return CMString();
    if (auto* pCombo = qobject_cast<QComboBox*>(pControl))
        return pCombo->currentText();
    if (auto* pSpin = qobject_cast<QSpinBox*>(pControl))
        return QString::number(pSpin->value());
    if (auto* pEdit = qobject_cast<QLineEdit*>(pControl))
        return pEdit->text();
    if (auto* pText = qobject_cast<QTextEdit*>(pControl))
        return pText->toPlainText();
    if (auto* pPlain = qobject_cast<QPlainTextEdit*>(pControl))
        return pPlain->toPlainText();
    if (auto* pLabel = qobject_cast<QLabel*>(pControl))
        return pLabel->text();
    if (auto* pWidget = qobject_cast<QWidget*>(pControl))
        return pWidget->windowTitle();
    return CMString();
}

void CMUserInterface::SetControlText(QObject* pControl, const CMString& text)
{
    if (!pControl)
        return;
    if (auto* pCombo = qobject_cast<QComboBox*>(pControl)) {
        // A fixed-string match ignores letter case unless asked otherwise.
        const int nIndex = pCombo->findText(text, Qt::MatchFixedString);
        if (nIndex >= 0)
            pCombo->setCurrentIndex(nIndex);
        else
            pCombo->setEditText(text);
    } else if (auto* pSpin = qobject_cast<QSpinBox*>(pControl)) {
        pSpin->setValue(DecimalInt(text));
    } else if (auto* pEdit = qobject_cast<QLineEdit*>(pControl)) {
        pEdit->setText(text);
    } else if (auto* pText = qobject_cast<QTextEdit*>(pControl)) {
        pText->setPlainText(text);
    } else if (auto* pPlain = qobject_cast<QPlainTextEdit*>(pControl)) {
        pPlain->setPlainText(text);
    } else if (auto* pLabel = qobject_cast<QLabel*>(pControl)) {
        pLabel->setText(text);
    } else if (auto* pWidget = qobject_cast<QWidget*>(pControl)) {
        pWidget->setWindowTitle(text);
    }
}

int CMUserInterface::GetControlInt(QWidget* pControl) const
{
    if (!pControl)
        return 0;
    if (auto* pCombo = qobject_cast<QComboBox*>(pControl))
        return DecimalInt(pCombo->currentText());
    if (auto* pSpin = qobject_cast<QSpinBox*>(pControl))
        return pSpin->value();
    if (auto* pSlider = qobject_cast<QSlider*>(pControl))
        return pSlider->value();
    return DecimalInt(GetControlText(pControl));
}

void CMUserInterface::SetControlInt(QWidget* pControl, int nValue)
{
    if (!pControl)
        return;
    const QString text = QString::number(nValue);
    if (auto* pCombo = qobject_cast<QComboBox*>(pControl)) {
        pCombo->setEditable(true);
        pCombo->setEditText(text);
    } else if (auto* pSpin = qobject_cast<QSpinBox*>(pControl)) {
        pSpin->setValue(nValue);
    } else if (auto* pSlider = qobject_cast<QSlider*>(pControl)) {
        pSlider->setValue(nValue);
    } else {
        SetControlText(pControl, text);
    }
}

QFont CMUserInterface::GetControlFont(QObject* pControl) const
{
    if (auto* pFontCombo = qobject_cast<QFontComboBox*>(pControl))
        return pFontCombo->currentFont();
    return QFont();
}

void CMUserInterface::SetControlFont(QObject* pControl, const QFont& font)
{
    if (auto* pFontCombo = qobject_cast<QFontComboBox*>(pControl))
        pFontCombo->setCurrentFont(font);
}

void CMUserInterface::AddComboItem(QObject* pControl, const CMString& text)
{
    if (auto* pCombo = qobject_cast<QComboBox*>(pControl))
        pCombo->addItem(text, QVariant());
}

// ---------------------------------------------------------------------------------------------------------
// Check boxes, radio groups and selections

bool CMUserInterface::GetCheck(QObject* pControl) const
{
    if (auto* pCheck = qobject_cast<QCheckBox*>(pControl))
        return pCheck->isChecked();
    if (auto* pRadio = qobject_cast<QRadioButton*>(pControl))
        return pRadio->isChecked();
    return false;
}

void CMUserInterface::SetCheck(QObject* pControl, bool bOn)
{
    if (auto* pCheck = qobject_cast<QCheckBox*>(pControl))
        pCheck->setChecked(bOn);
    else if (auto* pRadio = qobject_cast<QRadioButton*>(pControl))
        pRadio->setChecked(bOn);
}

int CMUserInterface::GetRadio(QObject* pControl) const
{
    const QList<QRadioButton*> group = RadioGroupOf(qobject_cast<QRadioButton*>(pControl));
    for (int i = 0; i < group.size(); ++i)
        if (group.at(i)->isChecked())
            return i;
    return -1;
}

void CMUserInterface::SetRadio(QObject* pControl, int nIndex)
{
    const QList<QRadioButton*> group = RadioGroupOf(qobject_cast<QRadioButton*>(pControl));
    if (nIndex >= 0 && nIndex < group.size())
        group.at(nIndex)->setChecked(true);
}

int CMUserInterface::GetCurSel(QObject* pControl) const
{
    if (auto* pCombo = qobject_cast<QComboBox*>(pControl))
        return pCombo->currentIndex();
    if (auto* pTable = qobject_cast<QTableView*>(pControl))
        return pTable->currentIndex().row();
    return -1;
}

void CMUserInterface::SetCurSel(QObject* pControl, int nIndex)
{
    if (auto* pCombo = qobject_cast<QComboBox*>(pControl)) {
        pCombo->setCurrentIndex(nIndex);
    } else if (auto* pTable = qobject_cast<QTableView*>(pControl)) {
        if (QAbstractItemModel* pModel = pTable->model())
            pTable->setCurrentIndex(pModel->index(nIndex, 0));
    }
}

// ---------------------------------------------------------------------------------------------------------
// Ranges, limits, state and focus

void CMUserInterface::SetLimitText(QObject* pControl, int nLength)
{
    if (auto* pEdit = qobject_cast<QLineEdit*>(pControl)) {
        pEdit->setMaxLength(nLength);
    } else if (auto* pCombo = qobject_cast<QComboBox*>(pControl)) {
        // Only an editable combo box has a line edit to limit.
        if (QLineEdit* pComboEdit = pCombo->lineEdit())
            pComboEdit->setMaxLength(nLength);
    } else if (auto* pSpin = qobject_cast<QSpinBox*>(pControl)) {
        // Ten digits would no longer fit the spin box's int.
        if (nLength >= 0 && nLength <= 9)
            pSpin->setMaximum(static_cast<int>(std::pow(10.0, nLength) - 1.0));
    }
}

void CMUserInterface::SetControlRange(QObject* pControl, int nMin, int nMax)
{
    if (auto* pSpin = qobject_cast<QSpinBox*>(pControl)) {
        pSpin->setMinimum(nMin);
        pSpin->setMaximum(nMax);
    } else if (auto* pSlider = qobject_cast<QSlider*>(pControl)) {
        pSlider->setMinimum(nMin);
        pSlider->setMaximum(nMax);
    }
}

void CMUserInterface::GetControlRange(QObject* pControl, int* pMin, int* pMax) const
{
    int nMin = 0;
    int nMax = 0;
    if (auto* pSpin = qobject_cast<QSpinBox*>(pControl)) {
        nMin = pSpin->minimum();
        nMax = pSpin->maximum();
    } else if (auto* pSlider = qobject_cast<QSlider*>(pControl)) {
        nMin = pSlider->minimum();
        nMax = pSlider->maximum();
    } else {
        return;
    }
    if (pMin)
        *pMin = nMin;
    if (pMax)
        *pMax = nMax;
}

bool CMUserInterface::CheckControlRange(QWidget* pControl, int nMin, int nMax)
{
    if (!pControl)
        return true;
    const int nValue = GetControlInt(pControl);
    if (nValue >= nMin && nValue <= nMax)
        return true;
    ShowRangeWarning(nMin, nMax, 0);
    SetFocusControl(pControl);
    SelectControlText(pControl);
    return false;
}

void CMUserInterface::EnableControl(QWidget* pControl, bool bEnable)
{
    if (!pControl)
        return;
    // The control's own setting, not the one it inherits from a disabled parent, decides whether anything
    // changes.
    const bool bEnabledNow = !pControl->testAttribute(Qt::WA_ForceDisabled);
    if (bEnabledNow != bEnable)
        pControl->setEnabled(bEnable);
}

bool CMUserInterface::IsControlEnabled(QWidget* pControl) const
{
    return pControl && pControl->isEnabled();
}

void CMUserInterface::ShowControl(QWidget* pControl, bool bShow)
{
    if (pControl)
        pControl->setVisible(bShow);
}

bool CMUserInterface::IsControlVisible(QWidget* pControl) const
{
    return pControl && pControl->isVisible();
}

void CMUserInterface::SetFocusControl(QWidget* pControl)
{
    if (pControl)
        pControl->setFocus();
}

void CMUserInterface::SelectControlText(QObject* pControl)
{
    if (auto* pEdit = qobject_cast<QLineEdit*>(pControl)) {
        pEdit->setFocus();
        pEdit->selectAll();
    } else if (auto* pText = qobject_cast<QTextEdit*>(pControl)) {
        pText->setFocus();
        pText->selectAll();
    } else if (auto* pPlain = qobject_cast<QPlainTextEdit*>(pControl)) {
        pPlain->setFocus();
        pPlain->selectAll();
    }
}

void CMUserInterface::RepaintControl(QWidget* pControl)
{
    if (pControl)
        pControl->repaint();
}

// ---------------------------------------------------------------------------------------------------------
// Button colours

void CMUserInterface::SetButtonColor(QObject* pControl, const QColor& color)
{
    if (auto* pButton = qobject_cast<QPushButton*>(pControl))
        pButton->setStyleSheet(
            QStringLiteral("background-color: rgb(%1, %2, %3); min-width: 1px; min-height: 1px;")
                .arg(color.red())
                .arg(color.green())
                .arg(color.blue()));
}

QColor CMUserInterface::GetButtonColor(QObject* pControl) const
{
    auto* pButton = qobject_cast<QPushButton*>(pControl);
    if (!pButton)
        return QColor();
    const QString sheet = pButton->styleSheet();
    const int nKey = sheet.indexOf(QLatin1String("background-color"));
    if (nKey < 0)
        return QColor();
    const int nOpen = sheet.indexOf(QLatin1Char('('), nKey);
    if (nOpen < 0)
        return QColor();
    QString rest = sheet.mid(nOpen + 1);
    int nComma = rest.indexOf(QLatin1Char(','));
    const int nRed = DecimalInt(rest.left(nComma));
    rest = nComma < 0 ? QString() : rest.mid(nComma + 1);
    nComma = rest.indexOf(QLatin1Char(','));
    const int nGreen = DecimalInt(rest.left(nComma));
    rest = nComma < 0 ? QString() : rest.mid(nComma + 1);
    const int nBlue = DecimalInt(rest.left(rest.indexOf(QLatin1Char(')'))));
    QColor color;
    color.setRgb(qBound(0, nRed, 255), qBound(0, nGreen, 255), qBound(0, nBlue, 255), 255);
    return color;
}

// ---------------------------------------------------------------------------------------------------------
// Data exchange

void CMUserInterface::DDX_Text(bool bSave, QWidget* pControl, CMString& value)
{
    if (!pControl)
        return;
    if (bSave)
        value = GetControlText(pControl);
    else
        SetControlText(pControl, value);
}

void CMUserInterface::DDX_Int(bool bSave, QWidget* pControl, int& nValue)
{
    if (!pControl)
        return;
    if (bSave)
        nValue = GetControlInt(pControl);
    else
        SetControlInt(pControl, nValue);
}

void CMUserInterface::DDX_Double(bool bSave, QWidget* pControl, double& fValue)
{
    if (!pControl)
        return;
    if (bSave)
        fValue = DecimalReal(GetControlText(pControl));
    else
        SetControlText(pControl, QString::number(fValue, 'g', 6));
}

void CMUserInterface::DDX_Check(bool bSave, QObject* pControl, bool& bValue)
{
    if (!pControl)
        return;
    if (bSave)
        bValue = GetCheck(pControl);
    else
        SetCheck(pControl, bValue);
}

void CMUserInterface::DDX_Radio(bool bSave, QObject* pControl, int& nValue)
{
    if (!pControl)
        return;
    if (bSave)
        nValue = GetRadio(pControl);
    else
        SetRadio(pControl, nValue);
}

void CMUserInterface::DDX_CurSel(bool bSave, QObject* pControl, int& nValue)
{
    if (!pControl) {
        if (bSave)
            nValue = -1;
        return;
    }
    if (bSave)
        nValue = GetCurSel(pControl);
    else
        SetCurSel(pControl, nValue);
}

void CMUserInterface::DDX_Font(bool bSave, QObject* pControl, QFont& font)
{
    if (!pControl) {
        if (bSave)
            font = QFont();
        return;
    }
    if (bSave)
        font = GetControlFont(pControl);
    else
        SetControlFont(pControl, font);
}

void CMUserInterface::DDX_Color(bool bSave, QObject* pControl, QColor& color)
{
    if (!pControl) {
        if (bSave)
            color = QColor();
        return;
    }
    if (bSave)
        color = GetButtonColor(pControl);
    else
        SetButtonColor(pControl, color);
}
