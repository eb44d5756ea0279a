#pragma once

#include <QDialog>

class CScLongRest;
class QSpinBox;

// The multi-bar rest dialog: how many bars the rest covers and how wide its bar is drawn. On OK the values are
// written into the working rest; the caller applies it to the column.
class CDlgLongRest : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgLongRest(QWidget* parent = nullptr);

    void SetLongRest(CScLongRest* working);
    QSpinBox* GetBarCountSpin() const { return m_pBars; }

    void accept() override;

private:
    CScLongRest* m_pWorking = nullptr;
    QSpinBox* m_pBars;
    QSpinBox* m_pWidth;
};
