#pragma once

#include "foundation/core/CMString.h"

#include <QDialog>

class QAbstractButton;
class QDialogButtonBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class CScObject;
class CScPart;
class CScScore;
class CScStaff;

// "Change Instrument": the staves of a score with their instruments beside the instrument catalogue by group.
// The selected staff's part takes another instrument, a new part is appended, a part loses its first staff or
// moves up or down; each button is one undo step of its own, so OK and Cancel only close. The lower table
// holds the selected staff's instrument ranges, written straight into the staff (outside the undo history).
class CDlgChangeInstrument : public QDialog
{
    Q_OBJECT

public:
    // For one staff (only it is listed and changed), or for the whole score given by SetScore when the staff
    // is null.
    CDlgChangeInstrument(QWidget* parent, CScObject* staff);
    ~CDlgChangeInstrument() override;

    // The score the dialog edits; relists its staves and renumbers its channels. Null changes nothing.
    void SetScore(CScScore* score);
    CScScore* GetScore() const { return m_pScore; }
    void HideButtonBox();

    // Gives a part the catalogue instrument of that name inside the caller's transaction: SetPartInstrument,
    // then the first staff's name and the join with a neighbouring staff of the same instrument. False, with
    // nothing changed, when no catalogue row has the name.
    static bool ApplyInstrument(CScPart* part, const QString& name);
    // Names, sound, transposition and, for every staff (outside the scan layout) or for the staves whose
    // drum-ness differs from the instrument's, staff type and clefs. False for a null part or unknown name.
    static bool SetPartInstrument(CScPart* part, const QString& name, bool allStaves);
    // The first staff's name shows the part name.
    static void ResetStaffName(CScPart* part);
    // Drum kits get no channel (255); the pitched parts take 0, 1, ... in part order, skipping the percussion
    // channel 9 and starting over after 15.
    static void RenumberAutoChannels(CScScore* score);
    // The catalogue name that best describes a part: its instrument name or part name when the catalogue has
    // it, else the most similar row of the part's program.
    static CMString FindCatalogueName(CScPart* part);
    static void CutSpacesAtTheEnd(QString& text);

    CScStaff* GetSelectedStaff() const;
    void UpdateRangeTable(CScStaff* staff);

public slots:
    void OnAddRangeClicked();
    void OnRemoveRangeClicked();
    void OnEditRangeClicked();
    void onListGroupClicked();
    void changeInstrument();
    void addInstrument();
    void onTableItem_Staves_Clicked(QTableWidgetItem* item);
    void removeStaff();
    void upStaff();
    void downStaff();
    void SortInstrumentsTableAsc();
    void SortInstrumentsTableDesc();

private:
    // A warning box titled with the application's name, with one Close button.
    void ShowWarning(const QString& text);
    // The range selection dialog, run modally and preset with the values given; false when it was not
    // accepted.
    bool AskRange(CScStaff* staff, QString* name, int* startBar, int* endBar);
    // The range operations behind the buttons, once the selection dialog has answered. Each shows its own
    // warning and answers whether the staff took the change.
    bool AddRange(CScStaff* staff, const QString& name, int startBar, int endBar);
    bool EditRange(CScStaff* staff, const QString& oldName, int oldStart, int oldEnd, const QString& name,
                   int startBar, int endBar);
    void BuildForm();
    void FillInstrumentTable(const QString& group);
    void FillStavesTable(CScPart* select);
    void FillStavesTableForStaff(CScStaff* staff);
    void AddStaffRow(const QString& name, int transpose, CScPart* part, CScStaff* staff);
    void AddRangeRow(const QString& name, int startBar, int endBar);
    void UpdateStaveInfo(CScStaff* staff);
    void SelectFirstRows();
    CScPart* GetSelectedPart() const;
    QString GetCurrentInstrumentName() const;
    void Refill(CScPart* select);
    // The selected part with its staves changes places with the part above or below; the first part cannot
    // go up nor the last down.
    void MoveSelectedPart(bool up);
    int FindRangeRow(QObject* button, int column) const;
    void ScoreChanged();

    CScScore* m_pScore = nullptr;
    CScStaff* m_pStaff = nullptr;
    QListWidget* listWidget_group = nullptr;
    QTableWidget* tableWidget_instruments = nullptr;
    QTableWidget* tableWidget_staves = nullptr;
    QTableWidget* tableWidget_stave_prop = nullptr;
    QLabel* label_StaveInfo = nullptr;
    QPushButton* changeInstrument_2 = nullptr;
    QPushButton* addInstrument_ = nullptr;
    QPushButton* RemoveStaff = nullptr;
    QPushButton* StaffUp = nullptr;
    QPushButton* StaffDown = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};
