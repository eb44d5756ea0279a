/*
 * Defines the declared logging category once; a second definition would break linking.
 */
#include "recognition/diag/RecognitionLog.h"

Q_LOGGING_CATEGORY(lcRecognition, "cantivo.recognition")
