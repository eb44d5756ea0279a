#pragma once

#include "recognition/services/OcrQuestion.h"

#include <QString>

#include <memory>

// What the recognition run and the scan project need of the main window: the questions to the user, the
// main window's page list, and the messages it shows. The main window registers its host at start-up; a tool
// or a test without a window registers HeadlessOcrRunHost. The form is that of every library's upward
// services (see CMAppServices).
class OcrRunHost
{
public:
    virtual ~OcrRunHost();

    static OcrRunHost* Get();
    static void Register(OcrRunHost* pHost);
    // Unregisters p only when it is the one registered, so that a later registration stays in force; true when it
    // was.
    static bool Unregister(const OcrRunHost* p);
    static void Reset();

    // Worker thread. Hands the question to the GUI thread and returns at once; the GUI answers through
    // OcrQuestion::Answer (a ReplaceFilePath question once the file list shows the new path).
    virtual void PostQuestion(const std::shared_ptr<OcrQuestion>& pQuestion) = 0;
    // Worker thread: the run ends without a score for this reason; the main window shows it.
    virtual void ReportRunFailure(const QString& message) = 0;
    // GUI thread: a warning for the user (a project file that cannot be opened).
    virtual void ShowWarning(const QString& message) = 0;
    // GUI thread: the scan project was closed; the progress dialog of a run, if any, closes.
    virtual void CloseProgress() = 0;
};

// Nobody to ask: every question takes its default answer, failures and warnings go to the log.
class HeadlessOcrRunHost : public OcrRunHost
{
public:
    void PostQuestion(const std::shared_ptr<OcrQuestion>& pQuestion) override;
    void ReportRunFailure(const QString& message) override;
    void ShowWarning(const QString& message) override;
    void CloseProgress() override {}
};
