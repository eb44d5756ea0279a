#pragma once

#include <QString>

class QWidget;

// What the application dialogs ask of the main window, a higher layer: whether it exists, the open project
// file and the folder of the score templates. The application registers its window's answers at start-up;
// until then the answers are the neutral ones written here (the main window as foundation knows it, no
// project, the templates folder in the user's documents). The form is that of every library's upward
// services (see CMAppServices).
class DialogsHost
{
public:
    virtual ~DialogsHost();

    static DialogsHost* Get();
    // Not owned; null returns to the neutral answers.
    static void Register(DialogsHost* host);
    static void Reset();

    virtual QWidget* GetMainWindow() const;
    // The full path of the open project file; empty when none is open.
    virtual QString GetActiveProjectPath() const { return QString(); }
    // The folder of the score templates, ending in "/".
    virtual QString GetTemplatesPath() const;
};
