#pragma once

#include <QDialog>

class QLineEdit;

// The playback tempo in percent of the score's own ("Metronome"), asked by the playback panel when the
// handle of its tempo slider is double-clicked. The field accepts 50 to 150 and lets intermediate text
// through while typing, so the caller limits what it reads; the answer is read only after Accepted.
class CDlgTempo : public QDialog
{
    Q_OBJECT

public:
    CDlgTempo(int percent, QWidget* parent = nullptr);
    ~CDlgTempo() override;

    // The field as a decimal number when accepted (0 when it is not one); 120 before.
    int GetPercent() const { return m_nPercent; }

public slots:
    void OnCmd_Accepted();
    void OnCmd_Rejected();

private:
    int m_nPercent = 120;
    QLineEdit* m_pLineEdit = nullptr;
};
