#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

// The languages in which the texts of a page (titles, lyrics, expressions) are read, and whether to ask
// before every recognition. The result is two settings: "RecognitionLanguage", the codes of the ticked
// languages joined by "+" in the order deu, eng, fra, ita, and "ShowRecognitionLanguageDialog".
class CDlgOcrTextLanguage : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgOcrTextLanguage(QWidget* parent = nullptr);

    // Ticks the boxes of the codes the stored text contains; an empty text counts as "eng+deu" and is
    // written back so.
    void LoadSettings();

public slots:
    // At least one language stays ticked: clearing the last one ticks English again.
    void checkSelection();
    void on_Btn_OK_clicked();
    void on_Btn_Cancel_clicked();

private:
    QCheckBox* checkBoxGerman = nullptr;
    QCheckBox* checkBox_English = nullptr;
    QCheckBox* checkBox_French = nullptr;
    QCheckBox* checkBox_Italian = nullptr;
    QCheckBox* checkBox_AlwaysAsk = nullptr;
    QPushButton* pushButtonOk = nullptr;
};
