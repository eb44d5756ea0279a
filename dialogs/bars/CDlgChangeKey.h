#pragma once

#include <QDialog>

class CScScore;
class QComboBox;

// "Change Key": a new key signature from the score's current bar to the end, in every staff (each
// transposing staff in its own written key), as one undo step. Modeless: the main window keeps one open and
// refreshes the view on accepted().
class CDlgChangeKey : public QDialog
{
    Q_OBJECT

public:
    CDlgChangeKey(QWidget* parent, CScScore* score);

    // The key chosen: -7 (seven flats) to 7 (seven sharps).
    int GetKeyValue() const;
    void SetKeyValue(int value);

    void accept() override;

private:
    CScScore* m_pScore;
    QComboBox* comboBox_Key = nullptr;
};
