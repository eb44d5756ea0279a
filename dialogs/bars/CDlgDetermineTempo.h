#pragma once

#include "foundation/core/CMString.h"

#include <QDialog>

class QLabel;
class QPushButton;

// "Measure Tempo": the user taps any key in the rhythm of the beats and the dialog shows the tempo in beats
// per minute from the time between the last two taps (no averaging). A measuring aid only: it changes no
// score. Every key counts as a tap, Escape and Return included; only "Close" ends the dialog.
class CDlgDetermineTempo : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgDetermineTempo(QWidget* parent);

    int GetTempo() const { return m_nTempo; }

    // One tap at the given time of the monotonic millisecond clock; the key handler passes GetTickCount().
    void Tap(unsigned nTickMs);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void on_pushButton_CANCEL_clicked();

private:
    CMString m_strTempo;
    int m_nTempo = 120;
    // The previous counted tap; 0 while waiting for a first one.
    quint32 m_nLastTick = 0;
    QLabel* label_TempoValue = nullptr;
    QPushButton* pushButton_CANCEL = nullptr;
};
