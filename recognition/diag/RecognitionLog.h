#pragma once

#include <QLoggingCategory>

// Debug output of the recognition run around the engine; silenced with "cantivo.recognition.debug=false".
Q_DECLARE_LOGGING_CATEGORY(lcRecognition)
