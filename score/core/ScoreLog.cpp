/*
 * Defines the logging category that the score model's debug messages use.
 */
#include "score/core/ScoreLog.h"

Q_LOGGING_CATEGORY(lcScore, "cantivo.score")
