#pragma once

#include "foundation/ui/CMUserInterface.h"

#include <QDialog>
#include <QString>

#include <vector>

class CScPart;
class CScScore;
class CScStaff;
class QAbstractButton;
class QListWidget;
class Ui_CDlgOcrChangeInstrument;

// "Change Instrument" after a recognition: maps each scanned staff name that led to no instrument (one row
// per part, given by the part's first staff) to an instrument of the built-in catalogue, chosen by group.
// Every "Change instrument" writes straight into the part and its staves; there is no transaction of the
// dialog's own, because the score is the one the recognition is still building while its worker waits, and
// Cancel therefore keeps what was changed.
class CDlgOcrChangeInstrument : public QDialog, public CMUserInterface
{
    Q_OBJECT

public:
    CDlgOcrChangeInstrument(QWidget* parent, std::vector<CScStaff*>* staffs);
    ~CDlgOcrChangeInstrument() override;

public slots:
    void onScannedInstrumentNameListClicked();
    void onCurrentInstrumentListClicked();
    void onListItem_2_Clicked();
    void changeInstrument();
    void on_buttonBox_clicked(QAbstractButton* button);
    void SetStaffNameFromPartInfo(CScPart* part);
    // Drops white space from the end only: a name with leading blanks is not a catalogue name.
    void CutSpacesAtTheEnd(QString& text);
    // Gives the part the catalogue instrument named exactly so (transposition, program, names, staff type and
    // clefs where the drum state changes, a new staff name on each staff); nothing for a name the catalogue
    // lacks.
    void SetInstrumentInfoByName(CScPart* part, QString name);

private:
    void FillInstrumentList(const QString& group);
    void FillPartLists(int chosenRow);
    // The two part lists show one row per part: a click in one selects the same row in the other, and that
    // row's part gives the current staff.
    void FollowPartRow(QListWidget* clicked, QListWidget* partnerList);
    void NumberAutoChannels();
    void ResetScoreStaffNames();

    Ui_CDlgOcrChangeInstrument* ui = nullptr;
    CScScore* m_pScore = nullptr;
    CScStaff* m_pStaff = nullptr;
    std::vector<CScStaff*> m_staffs;
};
