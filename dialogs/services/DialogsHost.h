#pragma once

#include <QString>

class QWidget;

// What the application dialogs ask of the main window, a higher layer: whether it exists, the open project
// file and the folder of the score templates. The application registers its window's answers at start-up; a
// test without a window registers HeadlessDialogsHost. The form is that of every library's upward services
// (see CMAppServices).
class DialogsHost
{
public:
    virtual ~DialogsHost();

    static DialogsHost* Get();
    // Not owned; null unregisters.
    static void Register(DialogsHost* host);
    // Unregisters p only when it is the one registered, so that a later registration stays in force; true when it
    // was.
    static bool Unregister(const DialogsHost* p);
    static void Reset();

    virtual QWidget* GetMainWindow() const = 0;
    // The full path of the open project file; empty when none is open.
    virtual QString GetActiveProjectPath() const = 0;
    // The folder of the score templates, ending in "/".
    virtual QString GetTemplatesPath() const = 0;
};

// The main window as foundation knows it, no project, the templates folder in the user's documents.
class HeadlessDialogsHost : public DialogsHost
{
public:
    QWidget* GetMainWindow() const override;
    QString GetActiveProjectPath() const override { return QString(); }
    QString GetTemplatesPath() const override;
};
