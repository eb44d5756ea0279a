#pragma once

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

// The starting-tempo question, asked when the first bar of a score has no tempo mark that plays at 20 to 350
// beats a minute. The caller runs it with exec() and reads GetTempo() alone: the chosen tempo after OK, or -1
// after Cancel, Escape or the close box.
class CDlgAskTempo : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kMinTempo = 20;
    static constexpr int kMaxTempo = 350;

    explicit CDlgAskTempo(QWidget* parent = nullptr);
    ~CDlgAskTempo() override;

    int GetTempo() const { return m_nTempo; }
    void reject() override;

public slots:
    void onButtonCancel();
    void onButtonOK();
    void onComboboxChanged(int nIndex);
    // The first run of decimal digits in the text; -1 when it holds none.
    int GetNumberFromString(const QString& str);

private:
    void ShowRangeWarning();

    QLabel* m_pLabel = nullptr;
    QLineEdit* m_pEditTempo = nullptr;
    QComboBox* m_pComboBox = nullptr;
    QDialogButtonBox* m_pButtonBox = nullptr;
    int m_nTempo = 120;
};
