#pragma once

#include <QString>

class QVariant;

// One-time changes to the user's stored settings when a new version first meets settings of an older one.
// A migration is named "<version>/<name>", such as "3.5.0/ShowScanAssistant"; once it has run, a marker under
// "SettingsMigration/<identifier>" keeps it from running again, so the user's later choices stand. Every
// operation opens its own object on the program's settings store.

// "SettingsMigration/" followed by the identifier.
QString GetSettingsMigrationKey(const QString& identifier);
// The marker read as a boolean, false when absent or unreadable.
bool IsSettingsMigrationDone(const QString& identifier);
void MarkSettingsMigrationDone(const QString& identifier);

// When the migration has not run yet: writes the value under the key, then marks the migration done. A crash
// between the two writes lets it run once more at the next start, which writes the same value again.
void MigrateSettingValue(const QString& identifier, const QString& key, const QVariant& value);
// When the migration has not run yet: removes the key, then marks the migration done.
void MigrateRemoveSetting(const QString& identifier, const QString& key);

// Runs every migration in order. Call it early at start-up, once the store's names are set and before any
// window reads its settings.
void RunSettingsMigrations();
