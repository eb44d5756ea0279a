#pragma once

#include <QString>

class QWidget;

// What the application dialogs ask of the main window, a higher layer: whether it exists, the open project
// file, the folder of the score templates, and the sound set-up only the window can do (stopping what plays,
// the SoundFont file and its chooser). The application registers its window's answers at start-up; a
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
    // Stops playback or recording, before the output device is replaced.
    virtual void StopPlayback() = 0;
    // The SoundFont file the player is to use: the stored one while it exists, else the installed default;
    // empty when there is neither.
    virtual QString GetSoundFontPath() const = 0;
    // Lets the user pick a SoundFont file and stores a chosen one; a cancelled chooser changes nothing.
    virtual void SelectSoundFontFile() = 0;
};

// The main window as foundation knows it, no project, the templates folder in the user's documents; nothing
// plays, there is no SoundFont and no chooser to show.
class HeadlessDialogsHost : public DialogsHost
{
public:
    QWidget* GetMainWindow() const override;
    QString GetActiveProjectPath() const override { return QString(); }
    QString GetTemplatesPath() const override;
    void StopPlayback() override {}
    QString GetSoundFontPath() const override { return QString(); }
    void SelectSoundFontFile() override {}
};
