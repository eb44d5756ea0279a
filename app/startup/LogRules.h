#pragma once

#include <QString>

// The terminal stays quiet by default: the program's own categories ("cantivo.*", the recognition alone
// writes hundreds of lines a page) and plain qDebug() (Qt's "default" category) give no debug output unless
// the environment variable CANTIVO_DEBUG asks for it. Its value lists categories, separated by commas, spaces
// or semicolons, with the wildcards Qt's rules take: "cantivo.engine*,cantivo.recognition.run". "1", "all" or
// "*" switch on every category of the program. Warnings are always shown; Qt's own QT_LOGGING_RULES is
// applied after these rules and overrides them.
inline constexpr const char* kDebugCategoriesVariable = "CANTIVO_DEBUG";

// The filter rules for a value of the variable (empty: nothing of ours is switched on).
QString LogFilterRules(const QString& debugCategories);
// Installs the rules for the variable as the process found it.
void InstallLogFilterRules();
