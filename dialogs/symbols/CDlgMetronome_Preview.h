#pragma once

#include <QWidget>

class CScTempoMsg;

// Draws a tempo mark as the score shows it, centred in the widget; nothing without a mark or when the mark
// belongs to no score.
class CDlgMetronome_Preview : public QWidget
{
    Q_OBJECT

public:
    explicit CDlgMetronome_Preview(QWidget* parent = nullptr);

    // Not owned: the dialog's working copy.
    void SetTempoMsg(CScTempoMsg* mark) { m_pTempoMsg = mark; }
    CScTempoMsg* GetTempoMsg() const { return m_pTempoMsg; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CScTempoMsg* m_pTempoMsg = nullptr;
};
