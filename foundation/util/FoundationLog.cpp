/*
 * Defines the logging category once, with its message levels enabled by default.
 */
#include "foundation/util/FoundationLog.h"

Q_LOGGING_CATEGORY(lcFoundation, "cantivo.foundation")
