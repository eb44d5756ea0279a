#pragma once

#include "foundation/ui/CMUserInterface.h"

#include <QDialog>

class CScScore;
class CScPartList;
class CScStaff;
class QComboBox;
class QGraphicsView;
class QRadioButton;

// "Organize Staves": how staves are joined, chosen in the current system by a first and a last staff and a
// connection type (bar lines through the gaps, brace, bracket, sub-bracket, quarter-bracket, dotted line).
// Each Connect or Disconnect is one undo step that rewrites the marks of the staves in the range and repairs
// the groups the range cuts; the marks belong to the staves, so every system that holds them follows. The
// dialog stays open for further presses until Close.
class CDlgStaffConnect : public QDialog, public CMUserInterface
{
    Q_OBJECT

public:
    // The mark kind each connection type writes, in the order of the type buttons.
    static constexpr int kTypeCount = 6;
    static int MarkKindOfType(int type);

    CDlgStaffConnect(QWidget* parent, CScScore* score);

    QComboBox* FromBox() const { return comboBox_StaffFrom; }
    QComboBox* ToBox() const { return comboBox_StaffTo; }
    int GetConnectType() const { return m_nType; }
    QGraphicsView* Preview() const { return graphicsView_Preview; }

public slots:
    void OnCmd_ConnectType(int type);
    void on_pushButton_Link_clicked();
    void on_pushButton_Divistion_clicked();
    void on_pushButton_Cancel_clicked();

private:
    // The parts the lists show: the current system's own when it is an ossia system, else the score's.
    CScPartList* CurrentPartList() const;
    void FillStaffList(QComboBox* box);
    // The staff at the list index, counted over all parts; null without one or without its part.
    CScStaff* StaffAt(int index) const;
    void ApplyRange(int kind, bool connect, CScStaff* firstStaff, CScStaff* lastStaff);
    void Press(bool connect);

    CScScore* m_pScore;
    int m_nType = 0;
    QComboBox* comboBox_StaffFrom = nullptr;
    QComboBox* comboBox_StaffTo = nullptr;
    QGraphicsView* graphicsView_Preview = nullptr;
};
