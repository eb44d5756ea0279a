#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

// "Preferences": which kinds of content the next recognition run produces (lyrics, expressions, chord
// symbols, text outside the staves, automatic voice splitting, shared notes). The six options live in the
// settings store, which the score builder reads; the dialog shows them as stored (an option never stored
// shows checked) and writes all six, and the two process-wide recognition flags, only when the user presses
// OK. A rejected dialog leaves the store as it was.
class CDlgScanPreferences : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgScanPreferences(QWidget* parent = nullptr);
    ~CDlgScanPreferences() override;

public slots:
    void on_pushButton_Ok_clicked();

private:
    QCheckBox* checkBox_UnrecogWithImage = nullptr;
    QCheckBox* checkBox_UnrecogExpression = nullptr;
    QCheckBox* checkBox_ChordRecognition = nullptr;
    QCheckBox* checkBox_TextOutsideStaves = nullptr;
    QCheckBox* checkBox_AutomaticallySplitVoices = nullptr;
    QCheckBox* checkBox_EnableSharedNotes = nullptr;
    QPushButton* pushButton_Ok = nullptr;
};
