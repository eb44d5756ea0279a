#pragma once

#include <QDialog>

class CScLongRest;
class QDialogButtonBox;
class QSpinBox;

// The multi-bar rest dialog: how many bars the rest stands for and how long its bar is drawn, in percent of a
// bar. OK writes both into the working rest; a notation layout counts them as the rest's bars, the scan
// layout as printed bars merged into its one column. When the bars the rest will cover hold notes or lyrics,
// OK first asks whether they may go, and Cancel there cancels the dialog: the caller changes nothing.
class CDlgLongRest : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgLongRest(QWidget* parent = nullptr);

    void SetLongRest(CScLongRest* working);
    // The rest's bar count and drawn length when the dialog was filled.
    short GetBarCountAtStart() const { return m_nBarCount; }
    short GetRestLengthAtStart() const { return m_nRestLength; }

    QSpinBox* GetMergedBarsSpin() const { return m_pMergedBars; }
    QSpinBox* GetRestLengthSpin() const { return m_pRestLength; }
    QDialogButtonBox* GetButtonBox() const { return m_pButtons; }

public slots:
    void OnAccept();
    void OnReject();

private:
    // True when the bars the rest will cover may lose their notes and lyrics: they hold none, or the user
    // agreed.
    bool ConfirmCoveredBars();

    CScLongRest* m_pLongRest = nullptr;
    short m_nBarCount = 0;
    short m_nRestLength = 0;
    QSpinBox* m_pMergedBars = nullptr;
    QSpinBox* m_pRestLength = nullptr;
    QDialogButtonBox* m_pButtons = nullptr;
};
