#pragma once

#include <QLoggingCategory>

// Debug output of the recognition engine's stages; silenced with the rule "cantivo.engine.debug=false".
Q_DECLARE_LOGGING_CATEGORY(lcEngine)
