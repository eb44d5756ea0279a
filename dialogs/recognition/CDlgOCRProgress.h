#pragma once

// The progress dialog of a recognition run: a bar for the engine stages of the current page, one for the
// whole run, the "Stop here" button, and the two questions the worker asks (skip a page nothing was found
// on; try the page turned). It never receives a call from the worker: it reads the run's atomic counters
// in its 50 ms timer and takes texts and page counts from the run's progress object through queued
// connections, which Qt drops once the dialog is gone.

#include "foundation/ui/CMUserInterface.h"
#include "recognition/services/OcrQuestion.h"

#include <QDialog>
#include <QMessageBox>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

class CDlgOCRProgress : public QDialog, public CMUserInterface
{
    Q_OBJECT

public:
    explicit CDlgOCRProgress(QWidget* pParent = nullptr);
    ~CDlgOCRProgress() override;

    bool IsOneFile() const { return m_bOneFile; }
    int GetCurrentFileIndex() const { return m_nCurrentFileIndex; }
    void SetOneFile(bool bOneFile) { m_bOneFile = bOneFile; }
    void SetNextPageSameFile(bool bSame) { m_bNextPageSameFile = bSame; }
    // "Pages" in one-file mode, else "Files".
    void UpdateCountingWord();
    // Application-modal, without a modal loop of its own.
    void ShowProgress();

    // Shows a question of the worker and answers it; nothing is shown for a question a stop has answered.
    void AskQuestion(const std::shared_ptr<OcrQuestion>& pQuestion);

    QString GetCompletedText() const;
    QString GetCountingWord() const;

signals:
    // The user asked to end the run ("Stop here", or closing the window).
    void processCanceled();

public slots:
    void SetFileName(const QString& aFileName);
    void SetPageNumber(const QString& aPageNumber);
    void SetCurrentFileIndex(int aFileIndex);
    void SetTotalFileCount(int aTotalFileCount);
    void ResetControls(int imageCount);
    void UpdateIndicesForOneFile(int currentFileIndex, int totalFileCount);
    void reject() override;

private slots:
    void on_progress_one_valueChanged(int value);
    void on_progress_total_valueChanged(int value);
    void on_pushButtonCancel_clicked();
    // A page of the run ended (see OcrRunProgress::pageDone).
    void OnPageDone(int nNextSameFile);

protected:
    void timerEvent(QTimerEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;
    // The message box of a question; the clicked standard button comes back. Tests answer in its place.
    virtual int ShowQuestionBox(const QString& title, const QString& text,
                                QMessageBox::StandardButtons buttons);

private:
    void BuildForm();
    void UpdateCompletedLabel();
    void SetPageProgress(int nValue);
    void SetTotalProgress(int nValue);

    QLabel* m_pCompletedCountLabel = nullptr;
    QLabel* m_pDocumentLabel = nullptr;
    QLabel* m_pPageNoLabel = nullptr;
    QLabel* m_pPagePercentLabel = nullptr;
    QLabel* m_pFileNameLabel = nullptr;
    QLabel* m_pTotalPercentLabel = nullptr;
    QProgressBar* m_pProgressOne = nullptr;
    QProgressBar* m_pProgressTotal = nullptr;
    QPushButton* m_pCancelButton = nullptr;

    int m_nTotalMin = 0;
    int m_nTotalMax = 0;
    int m_nTotalFileCount = 0;
    int m_nCurrentFileIndex = 0;
    int m_nSameFilePages = 0;
    bool m_bOneFile = false;
    bool m_bNextPageSameFile = false;
    double m_dLastTotalUpdate = 0;
    double m_dLastPageUpdate = 0;
    int m_nTimerId = 0;
};
