/*
 * Holds the one definition of the engine's logging category.
 */
#include "recognition/engine/core/EngineLog.h"

Q_LOGGING_CATEGORY(lcEngine, "cantivo.engine")
