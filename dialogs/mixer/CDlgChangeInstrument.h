#pragma once

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class CScObject;
class CScPart;
struct CDefaultInstrument_Info;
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
    // Gives a part the catalogue row of that name (names, staves' type, clefs, sound, transposition and
    // range), inside the caller's transaction; the part's first staff lends its percussion map, volume and
    // pan. False, with nothing changed, when no row has the name.
    static bool ApplyInstrument(CScPart* part, const QString& name);

private:
    // The row applied to the part; the source staff lends its percussion map, volume and pan.
    static void ApplyRow(CScPart* part, CScStaff* source, const CDefaultInstrument_Info& row);

    CScStaff* m_pStaff = nullptr;
    QComboBox* comboBox_Instruments = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};
