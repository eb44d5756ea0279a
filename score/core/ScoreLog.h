#pragma once

#include <QLoggingCategory>

// Debug output of the score model; silenced with the rule "cantivo.score.debug=false".
Q_DECLARE_LOGGING_CATEGORY(lcScore)
