/*
 * Runs the pre-classifier training on a worker thread and follows it from the GUI. StartTraining
 * resets the shared state and starts the thread; the worker reports pass and loss through atomics,
 * which a timer polls to update the bar and the status line. The thread's finished signal leads to
 * TrainingEnded, which joins and deletes the thread before it reads the result. m_pThread is the
 * state of the dialog: non-null means a run is on, and then reject only asks it to stop and
 * TrainingEnded closes the window.
 */
#include "dialogs/recognition/CDlgTrainPreClassifier.h"

#include "recognition/classifier/AxDataLoader.h"
#include "recognition/trainbench/NoiseSearch.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString NetworkFilePath()
{
    return AxDataLoader::TrainingOutputFolder() + QStringLiteral("/model_multi.xml");
}

// The dataset's samples: its lines after the header. Counted by line ends, without parsing the values.
qint64 DatasetSamples(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    qint64 lines = 0;
    bool lastEndsLine = true;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(1 << 20);
        lines += chunk.count('\n');
        if (!chunk.isEmpty())
            lastEndsLine = chunk.endsWith('\n');
    }
    // A last line without a line end counts too: a header and two samples give 3 lines and 2
    // samples with or without the final newline. An empty file gives 0, and only a file that
    // cannot be opened gives -1.
    if (!lastEndsLine)
        ++lines;
    return std::max<qint64>(0, lines - 1);
}

} // namespace

CDlgTrainPreClassifier::CDlgTrainPreClassifier(AxMusicSymbolRecognizer* recognizer, QWidget* parent)
    : QDialog(parent), m_pRecognizer(recognizer)
{
    setObjectName(QStringLiteral("CDlgTrainPreClassifier"));
    setWindowTitle(tr("Train ML Model"));
    auto* layout = new QVBoxLayout(this);
    auto* about =
        new QLabel(tr("Trains the neural pre-classifier from its dataset and saves the network with its "
                      "metrics. Pages recognised afterwards are read with the trained network."),
                   this);
    about->setWordWrap(true);
    layout->addWidget(about);
    m_pFiles = new QLabel(this);
    m_pFiles->setWordWrap(true);
    m_pFiles->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_pFiles);
    m_pProgress = new QProgressBar(this);
    // The maximum is at least 1 because QProgressBar shows a range of 0 to 0 as a busy indicator.
    m_pProgress->setRange(0, std::max(1, m_Options.maxPasses));
    m_pProgress->setValue(0);
    m_pProgress->hide();
    layout->addWidget(m_pProgress);
    m_pStatus = new QLabel(this);
    m_pStatus->setObjectName(QStringLiteral("status"));
    m_pStatus->setWordWrap(true);
    m_pStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_pStatus);
    auto* buttons = new QDialogButtonBox(this);
    m_pTrain = buttons->addButton(tr("Train"), QDialogButtonBox::AcceptRole);
    m_pCancel = buttons->addButton(QDialogButtonBox::Cancel);
    m_pTrain->setDefault(true);
    layout->addWidget(buttons);
    // The button box's accepted signal is left unconnected, so Train starts the run without
    // closing the dialog.
    connect(m_pTrain, &QPushButton::clicked, this, &CDlgTrainPreClassifier::StartTraining);
    connect(m_pCancel, &QPushButton::clicked, this, &CDlgTrainPreClassifier::reject);
    m_pProgressTimer = new QTimer(this);
    m_pProgressTimer->setInterval(200);
    connect(m_pProgressTimer, &QTimer::timeout, this, &CDlgTrainPreClassifier::ShowProgress);
    // Comes after the buttons and the status label are created, because it sets both.
    ShowFiles();
    setMinimumWidth(520);
}

CDlgTrainPreClassifier::~CDlgTrainPreClassifier()
{
    // The thread reads this dialog's options and writes its results: it must end before they go.
    if (m_pThread) {
        m_bStop = true;
        m_pThread->wait();
        delete m_pThread;
    }
}

QString CDlgTrainPreClassifier::StatusText() const
{
    return m_pStatus->text();
}

void CDlgTrainPreClassifier::ShowFiles()
{
    const QString dataset = AxDataLoader::DatasetPath();
    const qint64 samples = DatasetSamples(dataset);
    QString text = samples < 0
                       ? tr("Dataset: %1 (not found)").arg(QDir::toNativeSeparators(dataset))
                       : tr("Dataset: %1 (%2 samples)").arg(QDir::toNativeSeparators(dataset)).arg(samples);
    text += QLatin1Char('\n');
    text += QFileInfo::exists(NetworkFilePath())
                ? tr("Network file: %1 (the network trained before is replaced)")
                      .arg(QDir::toNativeSeparators(NetworkFilePath()))
                : tr("Network file: %1").arg(QDir::toNativeSeparators(NetworkFilePath()));
    m_pFiles->setText(text);
    m_pTrain->setEnabled(samples >= 0);
    if (samples < 0)
        m_pStatus->setText(tr("There is no dataset to train from."));
}

void CDlgTrainPreClassifier::StartTraining()
{
    if (m_pThread)
        return;
    m_bStop = false;
    m_nPass = 0;
    m_dLoss = 0.0;
    m_bTrained = false;
    m_strError.clear();
    PreClassifierTrainOptions options = m_Options;
    // The worker gets its own copy of the options, but the stop pointer and the callback in it
    // refer to this dialog, which therefore has to outlive the thread.
    options.stop = &m_bStop;
    options.onPass = [this](int pass, double loss) {
        // The loss is stored before the pass, and ShowProgress reads them in the opposite order,
        // so the loss shown is never older than the pass beside it.
        m_dLoss = loss;
        m_nPass = pass;
    };
    m_pThread = QThread::create(
        [this, options]() { m_bTrained = TrainPreClassifier(m_pRecognizer, &m_strError, options); });
    // The signal is emitted on the worker, and this dialog lives on the GUI thread, so
    // TrainingEnded is queued and runs there.
    connect(m_pThread, &QThread::finished, this, &CDlgTrainPreClassifier::TrainingEnded);
    m_pTrain->setEnabled(false);
    m_pProgress->setRange(0, std::max(1, m_Options.maxPasses));
    m_pProgress->setValue(0);
    m_pProgress->show();
    m_pStatus->setText(tr("Reading the dataset..."));
    m_pProgressTimer->start();
    m_pThread->start();
}

void CDlgTrainPreClassifier::ShowProgress()
{
    const int pass = m_nPass;
    // Before the first pass the text about reading the dataset stays, and after Cancel the
    // stopping text is not overwritten.
    if (pass <= 0 || m_bStop)
        return;
    m_pProgress->setValue(std::min(pass, m_pProgress->maximum()));
    m_pStatus->setText(tr("Pass %1 of at most %2, validation loss %3")
                           .arg(pass)
                           .arg(m_Options.maxPasses)
                           .arg(m_dLoss.load(), 0, 'f', 2));
}

void CDlgTrainPreClassifier::TrainingEnded()
{
    m_pProgressTimer->stop();
    // The finished signal comes just before the thread really ends, so it is joined before it is
    // deleted.
    m_pThread->wait();
    delete m_pThread;
    m_pThread = nullptr;
    const bool stopped = m_bStop;
    emit trainingEnded(m_bTrained);
    // Both are tested because a run may complete although Cancel was pressed late; it is then
    // reported as trained.
    if (!m_bTrained && stopped) {
        // Stopped by Cancel: nothing was written, and the dialog goes as a cancelled one does.
        QDialog::reject();
        return;
    }
    m_pCancel->setEnabled(true);
    if (!m_bTrained) {
        m_pProgress->hide();
        m_pStatus->setText(tr("The training failed: %1. No file was written.").arg(m_strError));
        m_pTrain->setEnabled(true);
        return;
    }
    // If the metrics file cannot be read, the object is empty and the figures below show as 0.
    const QJsonObject metrics = QJsonDocument::fromJson([] {
                                    QFile file(NetworkFilePath() + QStringLiteral("_metrics.json"));
                                    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
                                }())
                                    .object();
    m_pProgress->setValue(m_pProgress->maximum());
    m_pStatus->setText(
        tr("Trained in %1 passes: %2 % of the %3 training samples and %4 % of the %5 validation "
           "samples are read right, in %6 classes.\nSaved to %7")
            .arg(m_nPass.load())
            .arg(metrics.value(QStringLiteral("train_accuracy")).toDouble(), 0, 'f', 1)
            .arg(metrics.value(QStringLiteral("train_samples")).toInt())
            .arg(metrics.value(QStringLiteral("valid_accuracy")).toDouble(), 0, 'f', 1)
            .arg(metrics.value(QStringLiteral("valid_samples")).toInt())
            .arg(metrics.value(QStringLiteral("num_classes")).toInt())
            .arg(QDir::toNativeSeparators(NetworkFilePath())));
    m_pTrain->hide();
    // The button still calls reject, so exec returns Rejected even after a successful run;
    // trainingEnded carries the outcome.
    m_pCancel->setText(tr("Close"));
}

// Escape and the title bar's close button also arrive here through QDialog.
void CDlgTrainPreClassifier::reject()
{
    if (!m_pThread) {
        QDialog::reject();
        return;
    }
    // The run stops at its next batch; the dialog closes when the thread has ended.
    m_bStop = true;
    m_pCancel->setEnabled(false);
    m_pStatus->setText(tr("Stopping the training..."));
}
