#pragma once

#include "foundation/core/CMString.h"

#include <QColor>
#include <QFont>
#include <QString>

class QObject;
class QWidget;

// The second base of the dialogs, property pages and settings pages: the control operations of a classic
// dialog framework over the platform's widgets, and the data exchange between a dialog's members and its
// controls. A dialog derives from its widget class first and from this class second, names itself the
// owner in its constructor and overrides DoDataExchange with one DDX_ call per control.
//
// The operations find out the control's kind at run time (combo box, font combo box, spin box, slider, line
// edit, plain or rich text edit, label, check box, radio button, push button, table view) and leave other
// kinds alone; every one accepts a null control and then does nothing, readers answering their neutral
// value (empty text, 0, false, -1, a default font, an invalid colour).
class CMUserInterface
{
public:
    CMUserInterface() = default;
    virtual ~CMUserInterface() = default;

    void SetOwner(QWidget* pOwner) { m_pOwner = pOwner; }
    QWidget* GetOwner() const { return m_pOwner; }
    // The owner's descendant widget of that object name; null without owner or match.
    QWidget* FindControl(const QString& name) const;

    // Direction true takes the controls' input into the members, false shows the members in the controls.
    void UpdateData(bool bSaveAndValidate) { DoDataExchange(bSaveAndValidate); }
    virtual void DoDataExchange(bool) {}

    // ---- Text and numbers ----
    // Combo box: current text; spin box: value in decimal; line edit, text edit, label: text; any other
    // object: its window title.
    CMString GetControlText(QObject* pControl) const;
    // Combo box: selects the first item equal to the text (letter case ignored), else sets the edit text.
    void SetControlText(QObject* pControl, const CMString& text);
    // Combo box: the current text read as a number (not the index); text that is no number gives 0.
    int GetControlInt(QWidget* pControl) const;
    // Combo box: becomes editable and shows the number as its edit text.
    void SetControlInt(QWidget* pControl, int nValue);
    QFont GetControlFont(QObject* pControl) const;
    void SetControlFont(QObject* pControl, const QFont& font);
    void AddComboItem(QObject* pControl, const CMString& text);

    // ---- Check boxes, radio groups and selections ----
    bool GetCheck(QObject* pControl) const;
    void SetCheck(QObject* pControl, bool bOn);
    // The index of the radio button that is on among the radio-button children of the given button's
    // parent, in child order; -1 when none is on.
    int GetRadio(QObject* pControl) const;
    void SetRadio(QObject* pControl, int nIndex);
    // Combo box: current index; table view: the current row; else -1.
    int GetCurSel(QObject* pControl) const;
    void SetCurSel(QObject* pControl, int nIndex);

    // ---- Ranges, limits, state and focus ----
    // Line edit and editable combo box: maximum length; spin box: maximum 10^n - 1 (n from 0 to 9).
    void SetLimitText(QObject* pControl, int nLength);
    void SetControlRange(QObject* pControl, int nMin, int nMax);
    void GetControlRange(QObject* pControl, int* pMin, int* pMax) const;
    // False, after the range warning and with the focus and selection on the control, when its number
    // lies outside [nMin, nMax].
    bool CheckControlRange(QWidget* pControl, int nMin, int nMax);
    void EnableControl(QWidget* pControl, bool bEnable);
    bool IsControlEnabled(QWidget* pControl) const;
    void ShowControl(QWidget* pControl, bool bShow);
    bool IsControlVisible(QWidget* pControl) const;
    void SetFocusControl(QWidget* pControl);
    void SelectControlText(QObject* pControl);
    // Repaints at once, not deferred.
    void RepaintControl(QWidget* pControl);
    void OnControlsReady(int, int) {}

    // ---- Button colours (shown through the push button's style sheet) ----
    void SetButtonColor(QObject* pControl, const QColor& color);
    // Parsed back from the style sheet with alpha 255; invalid without "background-color".
    QColor GetButtonColor(QObject* pControl) const;

    // ---- Data exchange ----
    void DDX_Text(bool bSave, QWidget* pControl, CMString& value);
    void DDX_Int(bool bSave, QWidget* pControl, int& nValue);
    // Shown in the general format with 6 significant digits; text that is no number reads as 0.
    void DDX_Double(bool bSave, QWidget* pControl, double& fValue);
    void DDX_Check(bool bSave, QObject* pControl, bool& bValue);
    void DDX_Radio(bool bSave, QObject* pControl, int& nValue);
    // Taking input from a null control stores -1.
    void DDX_CurSel(bool bSave, QObject* pControl, int& nValue);
    // Taking input from a null control stores a default font.
    void DDX_Font(bool bSave, QObject* pControl, QFont& font);
    // Taking input from a null control stores an invalid colour.
    void DDX_Color(bool bSave, QObject* pControl, QColor& color);

private:
    QWidget* m_pOwner = nullptr;
};
