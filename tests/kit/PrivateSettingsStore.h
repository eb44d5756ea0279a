#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace kit {

// Points the program's own stores at a fresh folder for as long as it lives: the settings store (both QSettings
// formats, in Settings()) and the user data folder (XDG_DATA_HOME, in DataHome()), where the environment files
// live. The application identity is the program's, so the paths below the folders are those the program uses.
// Afterwards the stores, the data folder and the identity go back to what they were.
class PrivateSettingsStore
{
public:
    PrivateSettingsStore();
    ~PrivateSettingsStore();
    PrivateSettingsStore(const PrivateSettingsStore&) = delete;
    PrivateSettingsStore& operator=(const PrivateSettingsStore&) = delete;

    bool IsValid() const { return m_dir.isValid(); }
    // The folder of the settings store: the program's settings file is <Path()>/MorvaneHaus/Cantivo.conf.
    QString Path() const { return m_dir.path() + QStringLiteral("/config"); }
    QString DataHome() const { return m_dir.path() + QStringLiteral("/data"); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldDataHome;
    QString m_oldOrganization;
    QString m_oldApplication;
};

} // namespace kit
