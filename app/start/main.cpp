// The program: the application object and the main window. Start-up's other duties (single instance, the
// start screen, opening files given on the command line) join here as they are built.
#include "app/window/VorlisWindow.h"
#include "sound/record/AlsaMidiInputs.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("MorvaneHaus"));
    QApplication::setApplicationName(QStringLiteral("Cantivo"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/Image/Resources/images/cantivo.png")));

    int nResult = 0;
    // Recording listens to the sequencer's sources; the inputs outlive the window that records.
    AlsaMidiInputs midiInputs;
    MidiInputs::Register(&midiInputs);
    {
        VorlisWindow window;
        window.show();
        // Work a crash left in a backup is offered first; the command line's files are taken once the window
        // is up and the event loop runs.
        QTimer::singleShot(0, &window, &VorlisWindow::OfferAutoSavedProject);
        QTimer::singleShot(0, &window, &VorlisWindow::initialize);
        nResult = application.exec();
    }
    MidiInputs::Register(nullptr);
    return nResult;
}
