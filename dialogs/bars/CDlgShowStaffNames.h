#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QVector>

class CScScore;
class CScStaff;
class QCheckBox;
class QComboBox;
class QTableWidget;
class QTableWidgetItem;
class QTextEdit;

// "Show Staff Names...": the staves of the score by staff ID (the part ID of each part's first staff) with
// instrument, staff name and abbreviation. A typed name, an abbreviation chosen or typed in the row's list,
// and the choice of what later systems show (full names, abbreviations, or with both boxes clear nothing),
// each reach the score at once as one undo step; there is no OK or Cancel. Abbreviations that staves may not
// share are listed under the table and their lists framed red.
class CDlgShowStaffNames : public QDialog
{
    Q_OBJECT

public:
    enum Column
    {
        kColumnId = 0,
        kColumnInstrument = 1,
        kColumnName = 2,
        kColumnAbbreviation = 3,
    };

    CDlgShowStaffNames(QWidget* parent, CScScore* score);

    QCheckBox* ShowNamesBox() const { return checkBox_ShowStaffName; }
    QCheckBox* ShowAbbreviationsBox() const { return checkBox_ShowAbrrev; }
    QTableWidget* Table() const { return tableWidget; }
    // The abbreviation list of a row: the shown names and the score's typed ones, then "Custom...".
    QComboBox* AbbreviationBox(int row) const;
    QTextEdit* ConflictText() const { return textEditConflict; }

signals:
    // An abbreviation was applied to a staff: the instrument ID of its part.
    void instrumentAbbreviationChanged(int nInstrumentID);

public slots:
    void onShowStaffName(int nValue);
    void onShowAbbrName(int nValue);
    void onItemChanged(QTableWidgetItem* item);
    // A click on any cell shows the conflicts as they stand.
    void onTableItemClicked(int row, int column);

private:
    void FillStaffTable();
    QComboBox* CreateAbbreviationCombo(const QString& text, CScStaff* staff);
    void FillAbbreviationCombo(QComboBox* combo);
    void OnAbbreviationChosen(int index);
    void OnCustomAbbreviationEntered();
    void MarkConflictingCombos(const QVector<QString>& conflicts);
    void ApplyAbbreviation(CScStaff* staff, const QString& text);
    void CopyFullNamesToExtraNames();
    void CopyAbbreviationsToExtraNames();
    void RemoveExtraNames();
    void SetExtraNameModes(int mode);
    bool BeginEdit();
    // The staff names of every system drawn again from the edited ones.
    void ResetScoreStaffNames();
    void EndEdit(bool opened);
    // The score repainted and the abbreviation conflicts shown again.
    void RefreshAfterEdit();
    void UpdateConflictInfo();

    CScScore* m_pScore = nullptr;
    QCheckBox* checkBox_ShowStaffName = nullptr;
    QCheckBox* checkBox_ShowAbrrev = nullptr;
    QTableWidget* tableWidget = nullptr;
    QTextEdit* textEditConflict = nullptr;
    // The abbreviation list whose choice changed last, and what it showed before "Custom..." was chosen.
    QPointer<QComboBox> m_pActiveCombo;
    QString m_strPreviousAbbreviation;
};
