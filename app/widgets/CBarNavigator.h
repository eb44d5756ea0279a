#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

// The current bar and the bar count ("5\32 Bar") between "<" and ">". Stepping asks for the bar with
// barNumberChanged; the main window moves the caret there and the score's caret signal sets the number shown.
// Bar numbers count from 1.
class CBarNavigator : public QWidget
{
    Q_OBJECT

public:
    explicit CBarNavigator(int nBarsCount);
    CBarNavigator(QWidget* pParent, int nBarsCount);

    // The word after the numbers in the installed language.
    void retranslate();
    void updateArrowButtons();

    int GetBarsCount() const { return m_nBarsCount; }
    int GetBarNumber() const { return m_nBarNumber; }
    QLabel* GetLabel() const { return m_pLabel; }
    QToolButton* GetPrevButton() const { return m_pPrevButton; }
    QToolButton* GetNextButton() const { return m_pNextButton; }

signals:
    void barNumberChanged(int nNumber);

public slots:
    void setBarsCount(int nBarsCount);
    void setBarNumber(int nNumber);
    void setPrevBarNumber();
    void setNextBarNumber();

protected:
    void changeEvent(QEvent* pEvent) override;

private:
    void Build();
    // Fixes the label to the width of the widest text of the count, in the label's present font.
    void FitLabelWidth();
    QString LabelText(int nBar, int nCount) const;

    int m_nBarsCount;
    int m_nBarNumber = 0;
    QLabel* m_pLabel = nullptr;
    QToolButton* m_pPrevButton = nullptr;
    QToolButton* m_pNextButton = nullptr;
};
