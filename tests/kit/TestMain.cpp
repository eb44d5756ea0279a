#include "kit/ProcessReset.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>

namespace kit {

namespace {

ProcessReset gProcessReset = nullptr;

// The user folders of the test run. Every location the program reads or writes on the user's behalf (data,
// settings, caches, the runtime folder, temporary files, the home folder) lies below one private folder, so
// that no test touches the real user's files and no run sees what an earlier run left.
struct PrivateFolders
{
    QString root;
    QString config;
    QByteArray names[6] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                           "XDG_RUNTIME_DIR", "TMPDIR", "HOME"};
    QString paths[6];

    void Point()
    {
        for (int i = 0; i < 6; ++i)
            qputenv(names[i].constData(), QFile::encodeName(paths[i]));
    }
};

PrivateFolders gFolders;
QString gOrganization;
QString gApplication;

bool MakePrivateFolders(const QString& root)
{
    gFolders.root = root;
    const char* subfolders[6] = {"data", "config", "cache", "runtime", "tmp", "home"};
    for (int i = 0; i < 6; ++i) {
        gFolders.paths[i] = root + QLatin1Char('/') + QLatin1String(subfolders[i]);
        if (!QDir().mkpath(gFolders.paths[i]))
            return false;
        QFile::setPermissions(gFolders.paths[i], QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    gFolders.config = gFolders.paths[1];
    gFolders.Point();
    return true;
}

// After every test: the library's process state, and the Qt state tests change for the program's sake (the
// application identity, the settings location, the folder variables), go back to how the run began.
class ProcessResetListener : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        gProcessReset();
        QCoreApplication::setOrganizationName(gOrganization);
        QCoreApplication::setApplicationName(gApplication);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, gFolders.config);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, gFolders.config);
        gFolders.Point();
    }
};

} // namespace

bool RegisterProcessReset(ProcessReset reset)
{
    gProcessReset = reset;
    return true;
}

ProcessReset RegisteredProcessReset()
{
    return gProcessReset;
}

} // namespace kit

// Widgets and painting need an application object; tests run it on the offscreen platform.
int main(int argc, char** argv)
{
    if (!kit::RegisteredProcessReset()) {
        std::fputs("test program without a process reset (CANTIVO_TEST_PROCESS_RESET)\n", stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // Made below the caller's temporary folder before the variables point elsewhere; removed at exit, after
    // the application object is gone.
    QTemporaryDir run(QDir::tempPath() + QStringLiteral("/cantivo-test-XXXXXX"));
    if (!run.isValid() || !kit::MakePrivateFolders(run.path())) {
        std::fputs("cannot make the private folder of the test run\n", stderr);
        return 2;
    }

    int status = 0;
    {
        QApplication app(argc, argv);
        kit::gOrganization = QCoreApplication::organizationName();
        kit::gApplication = QCoreApplication::applicationName();
        ::testing::InitGoogleTest(&argc, argv);
        ::testing::UnitTest::GetInstance()->listeners().Append(new kit::ProcessResetListener);
        kit::RegisteredProcessReset()();
        status = RUN_ALL_TESTS();
    }
    return status;
}
