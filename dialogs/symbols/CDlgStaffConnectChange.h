#pragma once

#include <QDialog>
#include <QVector>

class CScPage;
class CScScore;
class CScStaff;
class CScSystem;
class QComboBox;

// "Connect or Disconnect Staves": which staves form a system, over the whole score. Disconnect makes every
// staff of every system a one-staff system of a single part, in reading order; Connect groups one-staff
// systems into systems of From..To staves from the From staff on (the ones before it stay alone), making the
// parts it needs, and splits a score first when it is not yet made of one-staff systems. Staves are chosen by
// their number on the first page. Each action is one undo step and closes the dialog; the music is copied
// bar by bar into the new layout, so no note, tempo mark or spanner is left behind.
class CDlgStaffConnectChange : public QDialog
{
    Q_OBJECT

public:
    CDlgStaffConnectChange(QWidget* parent, CScScore* score);

    QComboBox* FromBox() const { return comboBox_StaffFrom; }
    QComboBox* ToBox() const { return comboBox_StaffTo; }
    // The staff number an item text starts with ("3. Flute" gives 3); -1 without one.
    static int GetChosenStaffNo(QComboBox* box);
    // System staves of the page at the index, hidden ones included; 0 without the page.
    int GetPageStaffCount(int pageIndex);
    // The staff name of the index-th system staff of the page, counted over its systems from the top (only
    // the shown ones with visibleOnly); system staves without a staff are not counted. Empty without one.
    QString GetPageStaffName(int pageIndex, int index, bool visibleOnly);

public slots:
    void on_pushButton_Link_clicked();
    void on_pushButton_Disconnect_clicked();

private:
    // One system of the new layout: where it stands and which bars each of its staves shows.
    struct NewStaff
    {
        CScStaff* pSource = nullptr;
        int nFirstBar = 0;
        int nBarCount = 0;
    };
    struct NewSystem
    {
        CScPage* pPage = nullptr;
        int nPosX = 0;
        int nPosY = 0;
        int nWidth = 0;
        QVector<NewStaff> staves;
        int BarCount() const;
    };

    void FillStaffList(QComboBox* box);
    bool IsMadeOfOneStaffSystems();
    // The layout Disconnect gives: one system per staff a system shows or holds music in.
    QVector<NewSystem> BuildSingleStaffSystems();
    // The layout Connect gives from one-staff systems.
    QVector<NewSystem> BuildGroupedSystems(int first, int last);
    // Copies the music into bars appended for the layout, removes the old bars and systems, keeps the
    // parts that hold the first staffCount staves (making the missing ones) and builds the new systems.
    void Rebuild(const QVector<NewSystem>& layout, int staffCount);
    // Bar numbers, the end of the undo step (when this dialog opened it) and the views.
    void Finish(bool opened);

    CScScore* m_pScore = nullptr;
    QComboBox* comboBox_StaffFrom = nullptr;
    QComboBox* comboBox_StaffTo = nullptr;
};
