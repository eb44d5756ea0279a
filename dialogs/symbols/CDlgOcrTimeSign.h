#pragma once

#include "dialogs/bars/CDlgChangeTime.h"

// The time signature of a recognised score, set in the scan layout: the meter of the bar, corrected from that
// bar to the end of the score (a recognition reads one meter per passage), as one undo step. Not modal; the
// main window keeps one.
class CDlgOcrTimeSign : public CDlgChangeTime
{
    Q_OBJECT

public:
    CDlgOcrTimeSign(QWidget* parent, CScScore* score, CScBar* bar);

protected:
    int BarCount() const override;
};
