#pragma once

#include "app/startup/InstanceChannel.h"

#include <QApplication>
#include <QPointer>

class VorlisWindow;

// The program's application object: it registers the music fonts and owns the instance server through which
// later starts hand their file path to this one. Paths that arrive before the main window is handed over
// wait and are opened once it is.
class CScanApp : public QApplication
{
    Q_OBJECT

public:
    CScanApp(int& argc, char** argv);
    ~CScanApp() override;

    bool startLocalServer(QString& name) { return m_server.startLocalServer(name); }
    // The later start's side; answered tells whether the running instance greeted a start without a path.
    bool sendToRunningInstance(const QString& serverName, const QString& path);
    bool localServerAnswered() const { return m_bAnswered; }
    void SetMainWindow(VorlisWindow* pWindow);
    CInstanceServer& GetInstanceServer() { return m_server; }

private:
    CInstanceServer m_server;
    QPointer<VorlisWindow> m_pMainWindow;
    bool m_bAnswered = true;
};

// The warning of a later start whose running instance does not answer (in the interface language).
void ShowAlreadyRunningMessage();
