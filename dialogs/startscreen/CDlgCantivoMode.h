#pragma once

#include "dialogs/startscreen/CDlgStart.h"

// The mode panel's own widgets, laid over the start panel's hidden ones.
struct Ui_CDlgCantivoMode
{
    QToolButton* toolButtonScanMode = nullptr;
    QToolButton* toolButtonScoreMode = nullptr;
    QFrame* frameLine1 = nullptr;

    void setupUi(QWidget* pPanel);
    void retranslateUi(QWidget* pPanel);
};

// The first choice over the empty score area: "Scan" (finished(6), the start panel follows) or "Score"
// (finished(7), the notation workflow). A fixed 400 x 100 strip; a click chooses, a press that leaves its
// button chooses nothing.
class CDlgCantivoMode : public CDlgStart
{
    Q_OBJECT

public:
    explicit CDlgCantivoMode(QWidget* pParent, const QString& appStyleSheet = QString());
    ~CDlgCantivoMode() override;

    void RetranslateUi() override;
    void InitDialog() override;
    Ui_CDlgCantivoMode* GetModeUi() const { return m_pModeUi.get(); }

public slots:
    void on_ScanModeClicked();
    void on_ScoreModeClicked();

protected:
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    std::unique_ptr<Ui_CDlgCantivoMode> m_pModeUi;
};
