/*
 * Defines the logging category that the header declares, under its filterable name.
 */
#include "recognition/classifier/ClassifierLog.h"

Q_LOGGING_CATEGORY(lcClassifier, "cantivo.classifier")
