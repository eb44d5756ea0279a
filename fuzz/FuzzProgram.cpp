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

// Allocations that are not the readers': fontconfig keeps the patterns of its matches where LeakSanitizer
// cannot follow them (a family an input names for the first time), and the offscreen platform never frees
// its screen, which LeakSanitizer reports at exit. Read by LeakSanitizer at start-up, in a sanitized build
// only.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libqoffscreen.so\nleak:QScreen::QScreen\n";
}
