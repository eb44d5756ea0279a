/*
 * Shows the state of a recognition run and passes the user's stop and answers back to it. The
 * timer polls two counters for the bars, whose valueChanged signals in turn write the percent
 * labels; queued signals bring the names and the completed count. Rejecting, closing or destroying
 * the dialog requests a stop, while the constructor clears the stop flags and starts the timer.
 * One dialog object therefore serves one run and has to be constructed before that run starts.
 */
#include "dialogs/recognition/CDlgOCRProgress.h"

#include "recognition/run/OcrRunProgress.h"
#include "recognition/run/RecognitionUtilities.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <cstdlib>

CDlgOCRProgress::CDlgOCRProgress(QWidget* pParent) : QDialog(pParent)
{
    BuildForm();
    setStyleSheet(styleSheet() + QStringLiteral("QProgressBar { border: 1px solid #292929; "
                                                "background-color:#7F7F7F; } "
                                                "QProgressBar::chunk { background-color:#0099CC; }\n"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // The form has to be built before these connections are made, since the slots write to its
    // labels and bars without testing the pointers.
    OcrRunProgress* pProgress = OcrRunProgress::Get();
    connect(pProgress, &OcrRunProgress::resetControls, this, &CDlgOCRProgress::ResetControls,
            Qt::QueuedConnection);
    connect(pProgress, &OcrRunProgress::updateIndicesForOneFile, this,
            &CDlgOCRProgress::UpdateIndicesForOneFile, Qt::QueuedConnection);
    connect(pProgress, &OcrRunProgress::pageNumberChanged, this, &CDlgOCRProgress::SetPageNumber,
            Qt::QueuedConnection);
    connect(pProgress, &OcrRunProgress::fileNameChanged, this, &CDlgOCRProgress::SetFileName,
            Qt::QueuedConnection);
    connect(pProgress, &OcrRunProgress::pageDone, this, &CDlgOCRProgress::OnPageDone, Qt::QueuedConnection);

    // The stop flags outlive a dialog: the destructor of an earlier one has requested a stop,
    // which must not carry over to the new run. A stop requested before this point is forgotten as
    // well.
    ClearOcrStopFlags();
    m_nTimerId = startTimer(50, Qt::CoarseTimer);
}

CDlgOCRProgress::~CDlgOCRProgress()
{
    // Without its dialog the run cannot be followed or asked anything: the engine stops, and a question
    // the worker may wait on is answered.
    RequestOcrStopNow();
}

void CDlgOCRProgress::BuildForm()
{
    setObjectName(QStringLiteral("CDlgOCRProgress"));
    setWindowTitle(tr("Processing..."));
    setFixedSize(420, 260);
    QFont font(QStringLiteral("Segoe UI"));
    font.setPointSize(9);
    setFont(font);

    auto* pGrid = new QGridLayout(this);
    pGrid->setObjectName(QStringLiteral("gridLayout"));
    pGrid->setContentsMargins(20, 20, 20, 20);

    auto* pTop = new QHBoxLayout;
    pTop->setObjectName(QStringLiteral("horizontalLayout"));
    auto* pIcon = new QLabel(this);
    pIcon->setObjectName(QStringLiteral("label"));
    pIcon->setFixedSize(48, 48);
    pIcon->setScaledContents(true);
    pIcon->setPixmap(QPixmap(QStringLiteral(":/Image/Resources/images/RecognitionProgress256.png")));
    pTop->addWidget(pIcon);
    auto* pTexts = new QVBoxLayout;
    pTexts->setObjectName(QStringLiteral("verticalLayout"));
    pTexts->setContentsMargins(0, 10, 0, 0);
    auto* pTitle = new QLabel(tr("Recognition in progress..."), this);
    pTitle->setObjectName(QStringLiteral("label_RecognitionInProgress"));
    QFont titleFont(QStringLiteral("Segoe UI"));
    titleFont.setPointSize(13);
    titleFont.setBold(true);
    pTitle->setFont(titleFont);
    pTexts->addWidget(pTitle);
    auto* pCounts = new QHBoxLayout;
    pCounts->setObjectName(QStringLiteral("horizontalLayout_3"));
    auto* pCompleted = new QLabel(tr("Completed:"), this);
    pCompleted->setObjectName(QStringLiteral("CompletedLabel"));
    // This text stands until the first UpdateCompletedLabel replaces it.
    m_pCompletedCountLabel = new QLabel(QStringLiteral("5/10"), this);
    m_pCompletedCountLabel->setObjectName(QStringLiteral("CompletedCountLabel"));
    m_pDocumentLabel = new QLabel(tr("files"), this);
    m_pDocumentLabel->setObjectName(QStringLiteral("DocumentLabel"));
    pCounts->addWidget(pCompleted);
    pCounts->addWidget(m_pCompletedCountLabel);
    pCounts->addWidget(m_pDocumentLabel);
    pCounts->addStretch(1);
    pTexts->addLayout(pCounts);
    pTop->addLayout(pTexts);
    pGrid->addLayout(pTop, 0, 0, 1, 3);
    pGrid->setRowStretch(1, 1);

    // Builds one line of name and percentage and hands both labels back through the pointer
    // arguments. The name takes the spare width, and at least 40 pixels stay for the right-aligned
    // figure.
    auto makePercentRow = [this](const char* pszLayout, const char* pszName, const QString& text,
                                 const char* pszPercent, QLabel** ppName, QLabel** ppPercent) {
        auto* pRow = new QHBoxLayout;
        pRow->setObjectName(QLatin1String(pszLayout));
        pRow->setSpacing(2);
        *ppName = new QLabel(text, this);
        (*ppName)->setObjectName(QLatin1String(pszName));
        (*ppName)->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        *ppPercent = new QLabel(QStringLiteral("0%"), this);
        (*ppPercent)->setObjectName(QLatin1String(pszPercent));
        (*ppPercent)->setMinimumWidth(40);
        (*ppPercent)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        pRow->addWidget(*ppName);
        pRow->addWidget(*ppPercent);
        return pRow;
    };
    auto makeBar = [this](const char* pszName) {
        auto* pBar = new QProgressBar(this);
        pBar->setObjectName(QLatin1String(pszName));
        pBar->setRange(0, 100);
        pBar->setValue(0);
        pBar->setTextVisible(false);
        pBar->setMinimumHeight(20);
        pBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return pBar;
    };
    pGrid->addLayout(makePercentRow("horizontalLayout_PageNo", "label_PageNo", tr("Page name"), "label_one",
                                    &m_pPageNoLabel, &m_pPagePercentLabel),
                     2, 0, 1, 3);
    m_pProgressOne = makeBar("progress_one");
    pGrid->addWidget(m_pProgressOne, 4, 0, 1, 3);
    pGrid->setRowStretch(5, 1);
    pGrid->addLayout(makePercentRow("horizontalLayout_FileName", "label_FileName", tr("File name"),
                                    "label_total", &m_pFileNameLabel, &m_pTotalPercentLabel),
                     6, 0, 1, 3);
    m_pProgressTotal = makeBar("progress_total");
    pGrid->addWidget(m_pProgressTotal, 8, 0, 1, 3);
    pGrid->setRowStretch(9, 1);
    m_pCancelButton = new QPushButton(tr("Stop here"), this);
    m_pCancelButton->setObjectName(QStringLiteral("pushButtonCancel"));
    m_pCancelButton->setMinimumSize(120, 30);
    pGrid->addWidget(m_pCancelButton, 10, 0, 1, 3, Qt::AlignRight | Qt::AlignBottom);

    // Connects the on_<object name>_<signal> slots to the two bars and the button. It finds
    // children by their object names, so it has to come after they are created and named, and
    // renaming "progress_one", "progress_total" or "pushButtonCancel" without the matching slot
    // breaks the link with no error at compile time.
    QMetaObject::connectSlotsByName(this);
}

void CDlgOCRProgress::UpdateCountingWord()
{
    // SetOneFile changes just the flag, so this has to be called after it for the word to follow.
    m_pDocumentLabel->setText(m_bOneFile ? tr("Pages") : tr("Files"));
}

void CDlgOCRProgress::ShowProgress()
{
    // Modality is set before show() because Qt does not apply a change to a window that is already
    // visible.
    setWindowModality(Qt::ApplicationModal);
    show();
}

QString CDlgOCRProgress::GetCompletedText() const
{
    return m_pCompletedCountLabel->text();
}

QString CDlgOCRProgress::GetCountingWord() const
{
    return m_pDocumentLabel->text();
}

void CDlgOCRProgress::SetFileName(const QString& aFileName)
{
    // The name is cut in the middle to the label's width at this moment, which keeps its start and
    // its extension readable. The tooltip carries the full name when something was cut and is
    // emptied otherwise, so that no earlier name remains there.
    QString elided =
        m_pFileNameLabel->fontMetrics().elidedText(aFileName, Qt::ElideMiddle, m_pFileNameLabel->width());
    m_pFileNameLabel->setToolTip(elided != aFileName ? aFileName : QString());
    m_pFileNameLabel->setText(elided);
}

void CDlgOCRProgress::SetPageNumber(const QString& aPageNumber)
{
    m_pPageNoLabel->setText(aPageNumber);
}

void CDlgOCRProgress::SetCurrentFileIndex(int aFileIndex)
{
    // The flag was set when the previous page ended. A page that continues the same file is
    // counted here, so that UpdateCompletedLabel can subtract it and show files instead of pages.
    if (m_bNextPageSameFile)
        m_nSameFilePages += 1;
    m_nCurrentFileIndex = aFileIndex;
    UpdateCompletedLabel();
}

void CDlgOCRProgress::SetTotalFileCount(int aTotalFileCount)
{
    m_nTotalFileCount = aTotalFileCount;
    UpdateCompletedLabel();
}

void CDlgOCRProgress::ResetControls(int imageCount)
{
    // This fills the count in one-file mode and does nothing otherwise; with several files the
    // total has to come through SetTotalFileCount.
    UpdateIndicesForOneFile(0, imageCount);
    m_nTotalMin = 0;
    // Each image is worth 100 units of the total counter: with 4 images the range is 0 to 400, and
    // a counter of 150 shows as 37 %.
    m_nTotalMax = imageCount * 100;
    SetPageProgress(0);
    SetTotalProgress(0);
}

void CDlgOCRProgress::UpdateIndicesForOneFile(int currentFileIndex, int totalFileCount)
{
    if (!m_bOneFile)
        return;
    SetTotalFileCount(totalFileCount);
    SetCurrentFileIndex(currentFileIndex);
}

void CDlgOCRProgress::OnPageDone(int nNextSameFile)
{
    // 1 says that the next page belongs to the same file, 0 that it does not; a negative value
    // leaves the flag as it was. The flag has to be set before SetCurrentFileIndex, which reads
    // it.
    if (!m_bOneFile && nNextSameFile >= 0)
        SetNextPageSameFile(nNextSameFile == 1);
    SetCurrentFileIndex(m_nCurrentFileIndex + 1);
}

void CDlgOCRProgress::UpdateCompletedLabel()
{
    // Example with two files, the first of two pages and the second of one: after page 1 the index
    // is 1 with 1 same-file page, shown as 0/2; after page 2 it is 2 - 1, shown as 1/2; after page
    // 3 it is 3 - 1, shown as 2/2. The index itself is shown when it is the smaller number, which
    // avoids a negative count.
    int nShown =
        m_nCurrentFileIndex < m_nSameFilePages ? m_nCurrentFileIndex : m_nCurrentFileIndex - m_nSameFilePages;
    m_pCompletedCountLabel->setText(QStringLiteral("%1/%2").arg(nShown).arg(m_nTotalFileCount));
    update();
}

void CDlgOCRProgress::on_progress_one_valueChanged(int value)
{
    m_pPagePercentLabel->setText(QString::number(value) + QLatin1Char('%'));
}

void CDlgOCRProgress::on_progress_total_valueChanged(int value)
{
    m_pTotalPercentLabel->setText(QString::number(value) + QLatin1Char('%'));
}

void CDlgOCRProgress::on_pushButtonCancel_clicked()
{
    // The dialog stays open after this request; closing it is left to whoever handles
    // processCanceled or the end of the run.
    RequestOcrStop(true);
    emit processCanceled();
}

void CDlgOCRProgress::reject()
{
    // Reached by Escape, by Cancel in the failed-page question and through QDialog::closeEvent. It
    // does not emit processCanceled. The timer is started in the constructor alone, so the bars
    // are no longer polled after this.
    RequestOcrStopNow();
    if (m_nTimerId) {
        killTimer(m_nTimerId);
        m_nTimerId = 0;
    }
    QDialog::reject();
}

void CDlgOCRProgress::closeEvent(QCloseEvent* pEvent)
{
    // Spontaneous means that the window system sent the event, as when the user closes the window;
    // a close() from the program skips this branch and so emits no processCanceled. Setting the
    // timer id to 0 keeps the reject() that follows from killing the timer a second time.
    if (pEvent->spontaneous()) {
        RequestOcrStopNow();
        if (m_nTimerId) {
            killTimer(m_nTimerId);
            m_nTimerId = 0;
        }
        on_pushButtonCancel_clicked();
    }
    QDialog::closeEvent(pEvent);
}

void CDlgOCRProgress::timerEvent(QTimerEvent* pEvent)
{
    if (pEvent->timerId() != m_nTimerId) {
        QDialog::timerEvent(pEvent);
        return;
    }
    // Until a total is known the bars are left alone.
    if (m_nTotalFileCount == 0)
        return;
    OcrRunProgress* pProgress = OcrRunProgress::Get();
    // Relaxed loads are enough, as the two numbers are just displayed and no other data is read on
    // the strength of them.
    SetPageProgress(pProgress->nStage.load(std::memory_order_relaxed));
    SetTotalProgress(pProgress->nTotalValue.load(std::memory_order_relaxed));
}

// Bars move only when their value changes; at the 50 ms timer rate every change is shown.
void CDlgOCRProgress::SetPageProgress(int nValue)
{
    int nCurrent = m_pProgressOne->value();
    double dNow = static_cast<double>(GetRecognitionTickCount());
    // 0, 100 and steps of more than 20 pass without the time test, so the start and end of a page
    // are not held back: from 40, a value of 61 passes on its step alone, while 60 depends on the
    // time since the last update.
    if (nValue != nCurrent && (nValue == 0 || nValue == 100 || std::abs(nValue - nCurrent) > 20 ||
                               dNow - m_dLastPageUpdate > 0.2)) {
        m_pProgressOne->setValue(nValue);
        m_pProgressOne->repaint();
        m_dLastPageUpdate = dNow;
    }
}

void CDlgOCRProgress::SetTotalProgress(int nValue)
{
    // Equal bounds, as before ResetControls or with no images, count as 0 % and avoid a division
    // by zero. The integer division rounds down, so 100 % appears when the counter reaches the
    // full range.
    int nPercent = m_nTotalMax == m_nTotalMin ? 0 : nValue * 100 / (m_nTotalMax - m_nTotalMin);
    int nCurrent = m_pProgressTotal->value();
    double dNow = static_cast<double>(GetRecognitionTickCount());
    if (nPercent != nCurrent && (nPercent == 0 || nPercent == 100 || std::abs(nPercent - nCurrent) > 20 ||
                                 dNow - m_dLastTotalUpdate > 0.2)) {
        m_pProgressTotal->setValue(nPercent);
        m_pProgressTotal->repaint();
        m_dLastTotalUpdate = dNow;
    }
}

int CDlgOCRProgress::ShowQuestionBox(const QString& title, const QString& text,
                                     QMessageBox::StandardButtons buttons)
{
    // The box is a child of the dialog's parent, not of the dialog. exec() runs an event loop of
    // its own, so the timer and the queued signals go on updating the dialog behind it.
    QMessageBox box(QMessageBox::Question, title, text, buttons, parentWidget());
    return box.exec();
}

void CDlgOCRProgress::AskQuestion(const std::shared_ptr<OcrQuestion>& pQuestion)
{
    if (pQuestion->IsAnswered())
        return;
    if (pQuestion->Kind() == OcrQuestionKind::FailedPage) {
        // The page index counts from 0, so index 4 is named to the user as page 5.
        QString text = OcrMessageText("msg_OCRFailedPageP1") + QString::number(pQuestion->PageIndex() + 1) +
                       OcrMessageText("msg_OCRFailedPageP2");
        int nAnswer = ShowQuestionBox(QString(), text, QMessageBox::Ok | QMessageBox::Cancel);
        // The answer is given before reject(), because the stop requested there also answers a
        // question that is still waiting.
        pQuestion->Answer(nAnswer);
        if (nAnswer == QMessageBox::Cancel)
            reject();
    } else if (pQuestion->Kind() == OcrQuestionKind::PageRotation) {
        QString text = OcrMessageText("msg_Asking_Page_Rotation_During_Recognize");
        // Every percent sign in the message text is replaced by the number, so the text cannot
        // hold one for another purpose.
        text.replace(QLatin1Char('%'), QString::number(pQuestion->StatusOnEntry()));
        int nAnswer = ShowQuestionBox(QCoreApplication::translate("VorlisScanClass", "Rotate Page"), text,
                                      QMessageBox::Yes | QMessageBox::No);
        pQuestion->Answer(nAnswer);
    } else {
        // A kind without a box of its own is still answered, so that the worker does not wait on
        // it for ever.
        pQuestion->Answer(pQuestion->DefaultAnswer());
    }
}
