#pragma once

#include <QDialog>

class CScScore;
class QPushButton;
class QTreeWidget;

// "Systems Manager": a modeless view of how the score's systems are made up, every page, its systems and
// their visible staves by staff ID and part. Shared abbreviations that staves may not share are offered for
// fixing, which the main window does in its staff-names dialog. Deletes itself when closed.
class CDlgSystemManager : public QDialog
{
    Q_OBJECT

public:
    CDlgSystemManager(QWidget* parent, CScScore* score);

    QTreeWidget* Tree() const { return treeWidget; }
    QPushButton* ConflictsButton() const { return pushButton_Conflicts; }

signals:
    // The user asks to fix the shared abbreviations.
    void fixAbbreviationsConflicts();

public slots:
    // Reads the staves and the abbreviation conflicts again.
    void On_Reinit();

private:
    CScScore* m_pScore = nullptr;
    QTreeWidget* treeWidget = nullptr;
    QPushButton* pushButton_Conflicts = nullptr;
};
