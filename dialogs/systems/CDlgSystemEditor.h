#pragma once

#include <QDialog>

class CScScore;
class QLabel;
class QTreeWidget;

// "Systems Editor": a modeless view of how the recognised staves are grouped into systems, every page, its
// systems and their visible staves. Deletes itself when closed; its texts follow the interface language.
class CDlgSystemEditor : public QDialog
{
    Q_OBJECT

public:
    CDlgSystemEditor(QWidget* parent, CScScore* score);

    QTreeWidget* Tree() const { return treeWidget; }
    // Sets the texts again in the interface language.
    void retranslateUi();

private:
    CScScore* m_pScore = nullptr;
    QTreeWidget* treeWidget = nullptr;
    QLabel* label_Pages = nullptr;
};
