#include "fuzz/FuzzProgram.h"

#include "recognition/services/HeadlessServices.h"
#include "score/core/VRObjectClassTable.h"
#include "settings/strings/StringTables.h"

#include <QGuiApplication>

void SetUpFuzzProgram()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "cantivo_fuzz";
    static char* argv[] = {name, nullptr};
    // Statics end in the reverse order: the services are unregistered before the application goes.
    static QGuiApplication app(argc, argv);
    static const HeadlessServices headless;
    VRObjectClassTable::InitTable();
    CreateStringTableRegistry();
}
