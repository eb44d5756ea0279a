#pragma once

// The GUI side of a recognition run as the main window uses it: the questions of the worker go to the
// progress dialog, the turned-page notices to the main window's file list, and the end of the run closes
// the dialog and tells the user why it ended. Lives on the GUI thread; the worker reaches it only through
// queued calls on this object, never through a widget pointer.

#include "recognition/services/OcrRunHost.h"

#include <QObject>
#include <QPointer>

#include <functional>

class CDlgOCRProgress;

class OcrRunDialogHost : public QObject, public OcrRunHost
{
    Q_OBJECT

public:
    explicit OcrRunDialogHost(QObject* pParent = nullptr);

    // GUI thread. The dialog of the current run (null: none; questions then get their defaults).
    void SetDialog(CDlgOCRProgress* pDialog) { m_pDialog = pDialog; }
    CDlgOCRProgress* GetDialog() const { return m_pDialog; }
    // The main window's file list: a page's image was replaced by its turned copy.
    void SetReplaceFilePathHandler(std::function<void(const QString&, const QString&)> handler)
    {
        m_replaceFilePath = std::move(handler);
    }
    // Shows a message to the user; a warning box over the dialog's parent when none is set.
    void SetMessageHandler(std::function<void(const QString&)> handler)
    {
        m_showMessage = std::move(handler);
    }

    // GUI thread, once the worker has finished: closes the dialog, then tells why the run ended: the stop
    // message after the user's stop (and the stop flags are cleared), else the run's failure, if any.
    void FinishRun();

    // OcrRunHost.
    void PostQuestion(const std::shared_ptr<OcrQuestion>& pQuestion) override;
    void ReportRunFailure(const QString& message) override;
    void ShowWarning(const QString& message) override;
    void CloseProgress() override;

private:
    void AnswerOnGuiThread(const std::shared_ptr<OcrQuestion>& pQuestion);

    QPointer<CDlgOCRProgress> m_pDialog;
    QString m_failure;
    std::function<void(const QString&, const QString&)> m_replaceFilePath;
    std::function<void(const QString&)> m_showMessage;
};
