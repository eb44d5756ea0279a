#include "app/startup/ProgramStart.h"

#include "app/startup/CScanApp.h"
#include "app/startup/LogRules.h"
#include "app/startup/StartLog.h"
#include "app/window/VorlisWindow.h"
#include "dialogs/about/CAboutCantivo.h"
#include "foundation/util/HeapSettings.h"
#include "foundation/util/SettingsMigration.h"
#include "foundation/util/SettingsValue.h"
#include "sound/record/AlsaMidiInputs.h"

#include <QDebug>
#include <QIcon>
#include <QMessageBox>
#include <QSharedMemory>
#include <QTimer>

#include <memory>

#include <unistd.h>

namespace {

// Tesseract reads on OpenMP threads that spin while they wait for work. On a loaded machine (a parallel build
// beside the window) the spinning workers starve the one that reads, and a page that takes two seconds takes
// minutes; one thread per reader is what the command-line converter runs with too. The OpenMP runtime reads
// its limit once, when the program is loaded, before main: the program starts itself again with the limit
// set. A limit the user set stays as it is.
void RestartWithOneOpenMpThread(char** argv)
{
    if (!qEnvironmentVariableIsEmpty("OMP_THREAD_LIMIT"))
        return;
    qputenv("OMP_THREAD_LIMIT", "1");
    execv("/proc/self/exe", argv);
    // Only a failed exec returns: the program runs on with the runtime's own limit.
}

void SetSettingsIdentity()
{
    QCoreApplication::setOrganizationName(QLatin1String(gSettingsOrganization));
    QCoreApplication::setOrganizationDomain(QStringLiteral("morvanehaus.com"));
    QCoreApplication::setApplicationName(QLatin1String(gSettingsApplication));
}

} // namespace

int RunProgram(int argc, char** argv)
{
    RestartWithOneOpenMpThread(argv);
    // Qt's own limit on the size of cached glyphs is kept: raised, the window (the offscreen platform did not
    // show it) stopped drawing music glyphs taller than about 70 pixels, so at 300 % no note head was drawn.
    InstallLogFilterRules();
    KeepLargeBlocksInHeap();
    LogProgramStart();
    CScanApp application(argc, argv);

    auto segment = std::make_unique<QSharedMemory>(InstanceSegmentKey());
    QString runningServer;
    if (ReadPublishedServerName(*segment, &runningServer)) {
        const QStringList arguments = QCoreApplication::arguments();
        const QString path = arguments.size() > 1 ? arguments.at(1) : QString();
        if (application.sendToRunningInstance(runningServer, path)) {
            const bool bAnswered = application.localServerAnswered();
            AppendStartLog(QStringLiteral("another instance is running, it answered: %1")
                               .arg(bAnswered ? QStringLiteral("yes") : QStringLiteral("no")));
            if (!bAnswered) {
                SetSettingsIdentity();
                ShowAlreadyRunningMessage();
            }
            return 0;
        }
        qDebug().noquote()
            << "Client: Unable to send data to local server. Cantivo application is not running.";
    }

    QString serverName = InstanceServerBaseName();
    if (!application.startLocalServer(serverName))
        QMessageBox::warning(nullptr, QStringLiteral("Error"),
                             QStringLiteral("The local server not created."), QMessageBox::Ok);
    if (!PublishServerName(*segment, serverName))
        QMessageBox::warning(nullptr, QStringLiteral("Error"),
                             QStringLiteral("ERROR: unable to create shared memory segment."),
                             QMessageBox::Ok);

    const QIcon icon(QStringLiteral(":/Image/Resources/icons/app.ico"));
    QApplication::setWindowIcon(icon);
    SetSettingsIdentity();
    // Before the window reads its settings, so that a one-time change is what the window starts with.
    RunSettingsMigrations();

    int nResult = 0;
    // Recording listens to the sequencer's sources; the inputs outlive the window that records.
    AlsaMidiInputs midiInputs;
    MidiInputs::Register(&midiInputs);
    {
        auto window = std::make_unique<VorlisWindow>();
        window->setWindowIcon(icon);
        window->InitStartUp();
        window->RemoveOldInstallation();
        AppendStartLog(QStringLiteral("main window created"));

        CAboutCantivo splash;
        splash.setWindowIcon(icon);
        splash.setWindowFlags(splash.windowFlags() | Qt::WindowStaysOnTopHint);
        // The start's questions and files come when the splash goes, however it goes, one after the other:
        // none of them opens over another.
        VorlisWindow* pWindow = window.get();
        splash.SetCloseHandler(
            [pWindow]() { QTimer::singleShot(0, pWindow, &VorlisWindow::RunStartSequence); });
        splash.show();
        splash.raise();
        QTimer::singleShot(CAboutCantivo::kSplashMs, &splash, &QWidget::close);

        window->showMaximized();
        AppendStartLog(QStringLiteral("main window shown"));
        application.SetMainWindow(pWindow);
        nResult = application.exec();
        // The splash goes before the window; the segment is released after both.
    }
    MidiInputs::Register(nullptr);
    segment.reset();
    return nResult;
}
