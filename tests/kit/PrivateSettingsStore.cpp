/*
 * Redirects process-wide state (settings paths, data folder, application identity) when
 * constructed and reverts it when destroyed, so the object has to outlive the code that relies on
 * the redirection.
 */
#include "kit/PrivateSettingsStore.h"

#include "foundation/util/SettingsValue.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace kit {

PrivateSettingsStore::PrivateSettingsStore()
    : m_oldDataHome(qgetenv("XDG_DATA_HOME")),
      m_oldOrganization(QCoreApplication::organizationName()),
      m_oldApplication(QCoreApplication::applicationName())
{
    QDir().mkpath(Path());
    QDir().mkpath(DataHome());
    // setPath has no effect on QSettings objects that already exist; only those made after this
    // point use the private folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Path());
    qputenv("XDG_DATA_HOME", QFile::encodeName(DataHome()));
    QCoreApplication::setOrganizationName(QString::fromLatin1(gSettingsOrganization));
    QCoreApplication::setApplicationName(QString::fromLatin1(gSettingsApplication));
}

PrivateSettingsStore::~PrivateSettingsStore()
{
    QCoreApplication::setOrganizationName(m_oldOrganization);
    QCoreApplication::setApplicationName(m_oldApplication);
    qputenv("XDG_DATA_HOME", m_oldDataHome);
    // QSettings cannot report a path set earlier, so the usual location is worked out anew. It
    // follows XDG_CONFIG_HOME, which this class leaves alone.
    const QString usual = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, usual);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, usual);
}

} // namespace kit
