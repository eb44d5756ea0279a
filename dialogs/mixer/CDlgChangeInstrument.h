#pragma once

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class CScObject;
class CScStaff;

// "Change Instrument": gives the part of a staff another instrument of the instrument catalogue, its name,
// short name and sound, as one undo step. So far the list of the catalogue and nothing of the mixer's
// instrument pages.
class CDlgChangeInstrument : public QDialog
{
    Q_OBJECT

public:
    CDlgChangeInstrument(QWidget* parent, CScObject* staff);
    ~CDlgChangeInstrument() override;

    // Applies the chosen instrument; nothing without a staff or a choice.
    void ApplyChoice();

private:
    CScStaff* m_pStaff = nullptr;
    QComboBox* comboBox_Instruments = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};
