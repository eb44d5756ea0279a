/*
 * Defines the logging category that the bench's debug lines go through.
 */
#include "recognition/trainbench/TrainBenchLog.h"

Q_LOGGING_CATEGORY(lcTrainBench, "cantivo.trainbench")
