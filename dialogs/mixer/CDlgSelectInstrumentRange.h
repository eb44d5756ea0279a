#pragma once

#include <QDialog>

class QAbstractButton;
class QLabel;
class QListWidget;
class QSpinBox;
class QDialogButtonBox;
class CScStaff;

// "Select Instrument and Range": one catalogue instrument, chosen by group, and the first and last bar a
// staff plays it. The start never passes the end: raising the start drags the end along, lowering the end
// drags the start. The bars are not checked against the staff here; the staff refuses what it cannot hold.
class CDlgSelectInstrumentRange : public QDialog
{
    Q_OBJECT

public:
    CDlgSelectInstrumentRange(QWidget* parent, CScStaff* staff);
    ~CDlgSelectInstrumentRange() override;

    // Presets before exec(): bars at or below 0 and an empty name leave theirs.
    void SetInstrumentRange(const QString& name, int startBar, int endBar);
    QString GetInstrumentName() const { return m_strInstrumentName; }
    int GetStartBar() const { return m_nStartBar; }
    int GetEndBar() const { return m_nEndBar; }

    static void CutSpacesAtTheEnd(QString& text);

public slots:
    void onListGroupClicked();
    void onListInstrumentClicked();
    void onStartBarChanged(int newValue);
    void onEndBarChanged(int newValue);

private:
    void FillInstrumentList(const QString& group);
    void SelectInstrument(const QString& name);
    void SelectFirstItems();

    CScStaff* m_pStaff = nullptr;
    QString m_strInstrumentName;
    int m_nStartBar = 1;
    int m_nEndBar = 1;
    QListWidget* listWidget_group = nullptr;
    QListWidget* listWidget_instrument = nullptr;
    QLabel* label_selectedInstrument = nullptr;
    QSpinBox* spinBox_startBar = nullptr;
    QSpinBox* spinBox_endBar = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};
