#pragma once

#include <QDialog>

class CScAutoBeamData;
class CScTimeSignMsg;
class QLabel;
class QLineEdit;

// "Beam Groups": the five automatic beaming rules of a time signature (eighths; sixteenths and their inner
// sub-groups; thirty-seconds and theirs), each a list of group sizes separated by "," that must add up to the
// total the row was filled with. Opened by the time change; OK copies the rules into the beaming data it was
// given, nothing else of the score changes. "Default..." fills the rows with the time signature's default
// groupings.
class CDlgBeamGroups : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kRows = 5;

    explicit CDlgBeamGroups(QWidget* parent);

    // The time signature being set (its numerator text and denominator head the dialog), the beaming data that
    // OK writes into, and the number the numerator text adds up to (Default sets it as the numerator). All
    // three are needed; the rows are filled from the beaming data.
    void Init(CScTimeSignMsg* timeSign, CScAutoBeamData* beamData, int timeUpTotal);
    // Fills a row with a rule text; the row's total becomes the text's sum.
    void SetGroupRow(int row, const QString& text);

    QLineEdit* RowEdit(int row) const { return m_edits[row]; }
    QLabel* RowCount(int row) const { return m_counts[row]; }

public slots:
    void OnCmd_DefaultClicked();
    void OnCmd_OkClicked();
    void OnCmd_LinedEdited(const QString& text);

private:
    CScTimeSignMsg* m_pTimeSign = nullptr;
    CScAutoBeamData* m_pBeamData = nullptr;
    int m_nTimeUpTotal = 0;
    int m_nGroupTotal[kRows] = {};
    QLineEdit* m_edits[kRows] = {};
    QLabel* m_counts[kRows] = {};
    QLabel* label_Up = nullptr;
    QLabel* label_Down = nullptr;
};
