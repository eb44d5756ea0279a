#pragma once

#include <QLoggingCategory>

// A benchmark measures the work, not the debug lines the stages write about it.
namespace benchlog {
inline const bool kQuiet = (QLoggingCategory::setFilterRules(QStringLiteral("cantivo.*.debug=false")), true);
} // namespace benchlog
