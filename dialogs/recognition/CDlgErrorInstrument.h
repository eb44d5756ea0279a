#pragma once

#include "foundation/core/CMString.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
class CScStaff;

// "Change Instrument" after a recognition: the instrument name read for a part matched no instrument. The
// user chooses an instrument, keeps the read name with a chosen sound, or goes on; the dialog carries the
// choice out on the score and always ends accepted (Escape only closes it).
class CDlgErrorInstrument : public QDialog
{
    Q_OBJECT

public:
    CDlgErrorInstrument(CScStaff* staff, QWidget* parent = nullptr);
    ~CDlgErrorInstrument() override;

public slots:
    void OnCmd_OkClicked();

protected:
    // Runs the change-instrument dialog on the staff.
    virtual void RunChangeInstrument();

private:
    CMString m_partName;
    CScStaff* m_pStaff = nullptr;
    QLabel* label_Instrument = nullptr;
    QRadioButton* radioButton_Choose = nullptr;
    QRadioButton* radioButton_Keep = nullptr;
    QRadioButton* radioButton_Nothing = nullptr;
    QPushButton* pushButton_Ok = nullptr;
};
