#pragma once

#include "foundation/ui/CMUserInterface.h"

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QRadioButton;

// "Quick Start": open one of the recent notation projects or go on to the open command. The dialog ends
// with 100 (open the path it wrote into the caller's string), 101 (the open command follows), 102 (a new
// score) or 0 (cancelled, or the recent list emptied meanwhile). The template and new-score choices of its
// form stay hidden.
class CDlgFileQuickStart : public QDialog, public CMUserInterface
{
    Q_OBJECT

public:
    enum Result
    {
        kCancelled = 0,
        kOpenPath = 100,
        kOpenCommand = 101,
        kNewScore = 102,
    };

    CDlgFileQuickStart(QWidget* parent, QString* resultPath);
    ~CDlgFileQuickStart() override;

    void InitDialog();

public slots:
    void OnCmd_PushButton_Ok();
    void OnCmd_PushButton_Cancel();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString* m_pResultPath = nullptr;
    QRadioButton* radioButtonRecentFile = nullptr;
    QComboBox* comboBox_RecentFiles = nullptr;
    QRadioButton* radioButton_template = nullptr;
    QComboBox* comboBox_Templates = nullptr;
    QRadioButton* radioButton_Open = nullptr;
    QRadioButton* radioButton_CreateNewScore = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};
