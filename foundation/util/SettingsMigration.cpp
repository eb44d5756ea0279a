/*
 * Applies one-time changes to the stored settings, with a boolean marker per identifier in the
 * same store. Each migrating function tests the marker, makes its change and sets the marker last,
 * so an interruption repeats the change rather than losing it.
 */
#include "foundation/util/SettingsMigration.h"

#include "foundation/util/SettingsValue.h"

#include <QSettings>
#include <QVariant>

QString GetSettingsMigrationKey(const QString& identifier)
{
    return QStringLiteral("SettingsMigration/") + identifier;
}

bool IsSettingsMigrationDone(const QString& identifier)
{
    return ReadSettingsBool(GetSettingsMigrationKey(identifier), false);
}

void MarkSettingsMigrationDone(const QString& identifier)
{
    QSettings settings(gSettingsOrganization, gSettingsApplication);
    settings.setValue(GetSettingsMigrationKey(identifier), true);
}

void MigrateSettingValue(const QString& identifier, const QString& key, const QVariant& value)
{
    if (IsSettingsMigrationDone(identifier))
        return;
    {
        // The block destroys this object before the marker is set through another one.
        QSettings settings(gSettingsOrganization, gSettingsApplication);
        settings.setValue(key, value);
    }
    MarkSettingsMigrationDone(identifier);
}

void MigrateRemoveSetting(const QString& identifier, const QString& key)
{
    if (IsSettingsMigrationDone(identifier))
        return;
    {
        QSettings settings(gSettingsOrganization, gSettingsApplication);
        // QSettings also removes the settings nested below the key; a key that is absent is no
        // error.
        settings.remove(key);
    }
    MarkSettingsMigrationDone(identifier);
}

// An identifier must stay as it is once used: under a changed one no marker is found, and the
// user's later choice would be overwritten.
void RunSettingsMigrations()
{
    // Users who switched the scan assistant off before it gained its current form get it back once.
    MigrateSettingValue(QStringLiteral("3.5.0/ShowScanAssistant"), QStringLiteral("ShowScanAssistant"), true);
}
