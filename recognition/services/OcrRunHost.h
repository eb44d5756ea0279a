#pragma once

#include "recognition/services/OcrQuestion.h"

#include <QString>

#include <memory>

// What the recognition run and the scan project need of the main window: the questions to the user, the
// main window's page list, and the messages it shows. The main window registers its host at start-up; until
// then every answer is the neutral one written here (questions answered with their defaults, messages only
// logged). The form is that of every library's upward services (see CMAppServices).
class OcrRunHost
{
public:
    virtual ~OcrRunHost();

    static OcrRunHost* Get();
    static void Register(OcrRunHost* pHost);
    static void Reset();

    // Worker thread. Hands the question to the GUI thread and returns at once; the GUI answers through
    // OcrQuestion::Answer (a ReplaceFilePath question once the file list shows the new path).
    virtual void PostQuestion(const std::shared_ptr<OcrQuestion>& pQuestion);
    // Worker thread: the run ends without a score for this reason; the main window shows it.
    virtual void ReportRunFailure(const QString& message);
    // GUI thread: a warning for the user (a project file that cannot be opened).
    virtual void ShowWarning(const QString& message);
    // GUI thread: the scan project was closed; the progress dialog of a run, if any, closes.
    virtual void CloseProgress() {}
};
