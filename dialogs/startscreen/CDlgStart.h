#pragma once

#include "foundation/ui/CMUserInterface.h"

#include <QDialog>

#include <memory>

class QFrame;
class QToolButton;

// The start panel's widgets.
struct Ui_CDlgStart
{
    QToolButton* toolButton_Scan = nullptr;
    QToolButton* toolButton_AddGraphic = nullptr;
    QToolButton* toolButton_App = nullptr;
    QFrame* frameLine1 = nullptr;
    QFrame* frameLine1_2 = nullptr;
    QFrame* frameLine1_3 = nullptr;
    QToolButton* toolButton_Open = nullptr;

    void setupUi(QWidget* pPanel);
    void retranslateUi(QWidget* pPanel);
};

// The start screen of the scan workflow: a dark strip of four picture buttons shown over the empty score area
// (scanner, image or PDF files, the phone app, a saved scan project). It is a dialog class used as a plain
// child panel; a click on a button hides it and reports the choice through finished(int). A press that leaves
// its button before the release chooses nothing. With its buttons hidden it is the base of the scan-or-score
// panel.
class CDlgStart : public QDialog, public CMUserInterface
{
    Q_OBJECT

public:
    enum Result
    {
        kClosed = 0,
        kScanner = 2,
        kAddFiles = 3,
        kPhoneApp = 4,
        kOpenProject = 5,
        kScanChosen = 6,
        kScoreChosen = 7,
    };

    // The application's style sheet goes first in the panel's own.
    CDlgStart(QWidget* pParent, bool bShowButtons, const QString& appStyleSheet = QString());
    ~CDlgStart() override;

    virtual void RetranslateUi();
    virtual void InitDialog();
    int GetResult() const { return m_nResult; }
    Ui_CDlgStart* GetUi() const { return m_pUi.get(); }

public slots:
    void on_toolButton_Scan_clicked();
    void on_toolButton_AddGraphic_clicked();
    void on_toolButton_App_clicked();
    void on_toolButton_Open_clicked();

protected:
    void resizeEvent(QResizeEvent* pEvent) override;
    // Centred on the third ancestor's frame and raised by the given height above its middle.
    void PlaceOverScoreArea(int nRaise);
    void Choose(int nResult);

    int m_nResult = 0;
    bool m_bShowButtons = false;
    QString m_appStyleSheet;
    std::unique_ptr<Ui_CDlgStart> m_pUi;
};

// The palettes and style sheet both panels give their buttons and separator lines.
void ApplyStartButtonLook(QToolButton* pButton);
void ApplyStartLineLook(QFrame* pLine);
