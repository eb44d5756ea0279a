#pragma once

#include <QString>

class QSettings;
class QVariant;

// The settings store of the whole program: QSettings(gSettingsOrganization, gSettingsApplication).
inline constexpr const char* gSettingsOrganization = "MorvaneHaus";
inline constexpr const char* gSettingsApplication = "Cantivo";

// Every settings value is read through these. A stored value may be a number or a boolean, and the ini files
// of Linux give booleans back as the texts "true" and "false", which QVariant::toInt reads as 0. So both
// readers accept numbers (also as text, "3" or "2.0") and the words true and false in any case; true counts
// as 1, false as 0, and for the boolean every number other than 0 is true. A value that is absent or reads
// as neither gives the default.

// The conversion itself, for a value already read.
int SettingsValueToInt(const QVariant& value, int nDefault);
bool SettingsValueToBool(const QVariant& value, bool bDefault);
// A fractional value (true 1, false 0); a value that is absent, not a number or not finite gives the default.
double SettingsValueToDouble(const QVariant& value, double dDefault);

// A value of an open settings object.
int ReadSettingsInt(const QSettings& settings, const QString& key, int nDefault);
bool ReadSettingsBool(const QSettings& settings, const QString& key, bool bDefault);
double ReadSettingsDouble(const QSettings& settings, const QString& key, double dDefault);

// The same on the program's own settings store.
int ReadSettingsInt(const QString& key, int nDefault);
bool ReadSettingsBool(const QString& key, bool bDefault);
