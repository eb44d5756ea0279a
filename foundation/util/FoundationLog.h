#pragma once

#include <QLoggingCategory>

// Debug output of the framework classes; silenced with the rule "cantivo.foundation.debug=false".
Q_DECLARE_LOGGING_CATEGORY(lcFoundation)
