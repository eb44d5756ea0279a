#pragma once

#include <QDialog>

class QLineEdit;

// Asks for a size in percent: one number input, showing the size the selection has now. The input takes whole
// numbers from 1 to 999 only, so an accepted dialog always gives a usable size.
class CDlgZoom : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgZoom(QWidget* pParent = nullptr);

    void SetZoomText(const QString& text);
    QString GetZoomText() const;
    // The typed number; 0 when the input holds none.
    int GetZoomValue() const;

    QLineEdit* GetInput() const { return m_pInput; }

private:
    QLineEdit* m_pInput;
};
