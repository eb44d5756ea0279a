#pragma once

#include "dialogs/assistant/AssistantSteps.h"

#include <QDialog>
#include <QPoint>

#include <memory>

class QBoxLayout;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWindow;

struct Ui_CDlgScanAssistant
{
    QVBoxLayout* verticalLayout = nullptr;
    QVBoxLayout* headerLayout = nullptr;
    QHBoxLayout* titleRow = nullptr;
    QLabel* labelTitle = nullptr;
    QHBoxLayout* progressRow = nullptr;
    QLabel* labelProgress = nullptr;
    QHBoxLayout* descriptionRow = nullptr;
    QLabel* labelDescription = nullptr;
    QVBoxLayout* rightColumnLayout = nullptr;
    QLabel* labelStepImage = nullptr;
    QPushButton* buttonReopen = nullptr;
    QCheckBox* checkBoxDontShow = nullptr;
    QHBoxLayout* buttonLayout = nullptr;
    QPushButton* buttonBack = nullptr;
    QPushButton* buttonNext = nullptr;
    QPushButton* buttonClose = nullptr;

    void setupUi(QDialog* pDialog);
    void retranslateUi(QDialog* pDialog);
};

// The scan assistant: a small frameless tool window on top that leads through the correction of a freshly
// recognised score, one step at a time, with Back, Next (Finish on the last step), Close and, for steps with
// a tool, "Open Tool". It never touches the score: it tells its owner which step is entered, asked for its
// tool or left. Finish accepts (1), Close rejects (0); the window is dragged by its labels and background.
class CDlgScanAssistant : public QDialog
{
    Q_OBJECT

public:
    // The application's style sheet is the dialog's.
    explicit CDlgScanAssistant(QWidget* pParent, const QString& appStyleSheet = QString());
    ~CDlgScanAssistant() override;

    void retranslate();
    int GetCurrentStep() const { return m_currentStep; }
    const QList<AssistantStep>& GetSteps() const { return m_steps; }
    Ui_CDlgScanAssistant* GetUi() const { return ui.get(); }
    QPushButton* GetPreviewButton() const { return m_previewButton; }
    QLabel* GetPreviewPopup() const { return m_previewPopup; }
    QLabel* GetHintPopup() const { return m_hintPopup; }
    // Where the pop-ups go for a dialog at R on a screen whose available area is A.
    static QPoint PreviewPopupPosition(const QRect& dialog, const QSize& popup, const QRect& available);
    static QPoint HintPosition(const QRect& dialog, int nHintHeight, const QRect& available);

signals:
    void requestStepEnter(AssistantStepId nStepId);
    void requestStepAction(AssistantStepId nStepId);
    void requestStepExit(AssistantStepId nStepId);

public slots:
    void onBackClicked();
    void onNextClicked();
    void onSkipClicked();
    void onCloseClicked();
    void onReopenClicked();
    void onCheckBoxDontShowToggled(bool bChecked);

protected:
    void showEvent(QShowEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void moveEvent(QMoveEvent* pEvent) override;

private:
    void initAssistant();
    void updateStep();
    void showCurrentStep();
    void fitHeightToContent();
    void showPreviewPopup();
    void showCloseHint();
    void installChildFilters();
    void onFocusWindowChanged(QWindow* pFocus);

    std::unique_ptr<Ui_CDlgScanAssistant> ui;
    QPushButton* m_previewButton = nullptr;
    QPoint m_dragOffset;
    // Where the program last placed the assistant (first show, a drag): the only ways a frameless window
    // moves.
    QPoint m_anchor;
    bool m_anchored = false;
    QLabel* m_previewPopup = nullptr;
    QLabel* m_hintPopup = nullptr;
    bool m_dragging = false;
    bool m_firstShown = false;
    QList<AssistantStep> m_steps;
    int m_currentStep = 0;
};
