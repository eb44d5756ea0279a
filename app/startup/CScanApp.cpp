#include "app/startup/CScanApp.h"

#include "app/startup/StartLog.h"
#include "app/window/VorlisWindow.h"
#include "foundation/draw/MusicFonts.h"

#include <QDebug>
#include <QMessageBox>

CScanApp::CScanApp(int& argc, char** argv) : QApplication(argc, argv)
{
    if (!RegisterMusicFonts())
        qDebug().noquote() << "Unable to load Neumalis fonts";
}

CScanApp::~CScanApp() = default;

bool CScanApp::sendToRunningInstance(const QString& serverName, const QString& path)
{
    return SendToRunningInstance(serverName, path, &m_bAnswered);
}

void CScanApp::SetMainWindow(VorlisWindow* pWindow)
{
    m_pMainWindow = pWindow;
    QPointer<VorlisWindow> guarded(pWindow);
    m_server.SetReceiver([guarded](const QString& path) {
        if (guarded)
            guarded->OpenFileFromSecondInstance(path);
    });
}

void ShowAlreadyRunningMessage()
{
    const QString text =
        GetInterfaceLanguage() == 1
            ? QString::fromUtf8(
                  "Cantivo läuft bereits, antwortet aber noch nicht. Möglicherweise startet es "
                  "gerade oder ist beschäftigt: bitte warte einen Moment. Wenn auch danach kein "
                  "Cantivo-Fenster erscheint, beende Cantivo oder starte deinen Computer neu.")
            : QStringLiteral(
                  "Cantivo is already running, but it has not responded yet. It may still be starting "
                  "or busy: please wait a moment. If no Cantivo window appears after that, quit "
                  "Cantivo or restart your computer.");
    QMessageBox::warning(nullptr, QStringLiteral("Cantivo"), text, QMessageBox::Ok);
}
