#pragma once

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class CScObject;
class CScStaff;

// "Change Instrument": gives the part of a staff another instrument of the instrument catalogue (all its rows,
// in catalogue order): names, staves' type, clefs and staff names, sound, transposition and range, as one undo
// step. The mixer's instrument pages are not here yet.
class CDlgChangeInstrument : public QDialog
{
    Q_OBJECT

public:
    CDlgChangeInstrument(QWidget* parent, CScObject* staff);
    ~CDlgChangeInstrument() override;

    // Applies the chosen instrument to the staff's part and each of its staves; nothing without a staff or a
    // choice.
    void ApplyChoice();

private:
    CScStaff* m_pStaff = nullptr;
    QComboBox* comboBox_Instruments = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};
