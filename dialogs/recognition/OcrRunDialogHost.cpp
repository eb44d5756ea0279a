/*
 * Brings the worker's questions and failure text to the GUI thread as queued calls, and closes the
 * run there. AnswerOnGuiThread gives an open question to the file-path handler, the dialog or,
 * without a dialog, its own default. FinishRun shows at most one message, and the user's stop
 * outranks a stored failure.
 */
#include "dialogs/recognition/OcrRunDialogHost.h"

#include "dialogs/recognition/CDlgOCRProgress.h"
#include "recognition/run/OcrRunProgress.h"
#include "recognition/run/RecognitionUtilities.h"

#include <QCoreApplication>
#include <QMessageBox>

OcrRunDialogHost::OcrRunDialogHost(QObject* pParent) : QObject(pParent) {}

void OcrRunDialogHost::PostQuestion(const std::shared_ptr<OcrQuestion>& pQuestion)
{
    // The captured shared pointer keeps the question alive until the queued call has run.
    QMetaObject::invokeMethod(
        this, [this, pQuestion] { AnswerOnGuiThread(pQuestion); }, Qt::QueuedConnection);
}

void OcrRunDialogHost::AnswerOnGuiThread(const std::shared_ptr<OcrQuestion>& pQuestion)
{
    if (pQuestion->IsAnswered())
        return; // a stop came first
    if (pQuestion->Kind() == OcrQuestionKind::ReplaceFilePath) {
        if (m_replaceFilePath)
            m_replaceFilePath(pQuestion->OldPath(), pQuestion->NewPath());
        // Answered even when no handler is set.
        pQuestion->Answer(kOcrAnswerOk);
        return;
    }
    if (m_pDialog)
        m_pDialog->AskQuestion(pQuestion);
    else
        pQuestion->Answer(pQuestion->DefaultAnswer());
}

void OcrRunDialogHost::ReportRunFailure(const QString& message)
{
    QMetaObject::invokeMethod(
        this, [this, message] { m_failure = message; }, Qt::QueuedConnection);
}

void OcrRunDialogHost::ShowWarning(const QString& message)
{
    if (m_showMessage) {
        m_showMessage(message);
        return;
    }
    QMessageBox::warning(m_pDialog ? m_pDialog->parentWidget() : nullptr, QString(), message);
}

void OcrRunDialogHost::CloseProgress()
{
    if (m_pDialog)
        m_pDialog->close();
    m_pDialog = nullptr;
}

void OcrRunDialogHost::FinishRun()
{
    // Queued failure notices of the worker arrive before this is called from the worker's finished signal.
    QCoreApplication::sendPostedEvents(this);
    CloseProgress();
    if (g_bOcrStopAfterPage.load()) {
        ClearOcrStopFlags();
        ShowWarning(OcrMessageText("msg_OCRStopped"));
    } else if (!m_failure.isEmpty()) {
        ShowWarning(m_failure);
    }
    // Cleared in the stop case too, so that a failure not shown does not appear after the next
    // run.
    m_failure.clear();
}
