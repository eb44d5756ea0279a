/*
 * Appends time-stamped lines to a text file below the user's generic data location and reads the
 * interface language from the settings. Each append runs the same chain: the folder is created if
 * needed, the file's size checked, one line written and the file closed.
 */
#include "app/startup/StartLog.h"

#include "dialogs/about/ProgramVersion.h"
#include "foundation/util/SettingsValue.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <unistd.h>

QString GetStartLogFolder()
{
    // The same folder the application's data location names once its identity is set.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QLatin1Char('/') + QLatin1String(gSettingsOrganization) + QLatin1Char('/') +
                           QLatin1String(gSettingsApplication) + QStringLiteral("/log");
    QDir().mkpath(folder);
    return folder;
}

QString GetStartLogPath()
{
    return GetStartLogFolder() + QStringLiteral("/start_log.txt");
}

void AppendStartLog(const QString& text)
{
    const QString path = GetStartLogPath();
    // The size is taken before the append, so the file may pass the limit by one line: at exactly
    // 131072 bytes it is kept and grows, and the next call deletes it. A missing file has size 0
    // and skips the removal.
    if (QFileInfo(path).size() > kStartLogMaxBytes)
        QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    const QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
                         QStringLiteral("  ") + text + QLatin1Char('\n');
    file.write(line.toUtf8());
}

void LogProgramStart()
{
    AppendStartLog(QStringLiteral("--- start, version %1, elevated %2")
                       .arg(QLatin1String(gProgramVersion),
                            ::geteuid() == 0 ? QStringLiteral("yes") : QStringLiteral("no")));
}

int GetInterfaceLanguage()
{
    // Both names are given here, so the read works whatever identity the application has set.
    const QSettings settings{QString::fromLatin1(gSettingsOrganization),
                             QString::fromLatin1(gSettingsApplication)};
    return ReadSettingsInt(settings, QStringLiteral("Language"), 0);
}
