#pragma once

#include "recognition/classifier/MlpackModel.h"

#include <QDialog>
#include <QString>
#include <atomic>

class AxMusicSymbolRecognizer;
class QLabel;
class QProgressBar;
class QPushButton;
class QThread;
class QTimer;

// "Train ML Model": names the dataset the pre-classifier is trained from and the network file the training
// writes, and trains on Train. The training runs on a thread of its own so that the window stays drawn and
// Cancel can stop it: a stopped run writes nothing, so Cancel, before or during the training, leaves the
// network and its metrics as they were. After a run the dialog tells how it ended (the accuracies, or why
// it failed) and closes with Close.
class CDlgTrainPreClassifier : public QDialog
{
    Q_OBJECT

public:
    // The recognizer's pre-classifier gives up the network it predicts with after a run, so that its next
    // page reads with the network trained here; none trains on a node of its own.
    explicit CDlgTrainPreClassifier(AxMusicSymbolRecognizer* recognizer, QWidget* parent = nullptr);
    ~CDlgTrainPreClassifier() override;

    // How the run goes; the defaults are the shipped network's (tests shorten it and fix its seed).
    void SetTrainOptions(const PreClassifierTrainOptions& options) { m_Options = options; }
    bool IsTraining() const { return m_pThread != nullptr; }
    QString StatusText() const;
    QPushButton* TrainButton() const { return m_pTrain; }
    QPushButton* CancelButton() const { return m_pCancel; }

public slots:
    void reject() override;

signals:
    void trainingEnded(bool trained);

private:
    void StartTraining();
    void ShowProgress();
    void TrainingEnded();
    void ShowFiles();

    AxMusicSymbolRecognizer* m_pRecognizer = nullptr;
    PreClassifierTrainOptions m_Options;
    QLabel* m_pFiles = nullptr;
    QLabel* m_pStatus = nullptr;
    QProgressBar* m_pProgress = nullptr;
    QPushButton* m_pTrain = nullptr;
    QPushButton* m_pCancel = nullptr;
    QTimer* m_pProgressTimer = nullptr;
    QThread* m_pThread = nullptr;
    // Shared with the training thread while it runs; the rest is read only after it ended.
    std::atomic<bool> m_bStop{false};
    std::atomic<int> m_nPass{0};
    std::atomic<double> m_dLoss{0.0};
    bool m_bTrained = false;
    QString m_strError;
};
