#pragma once

#include <QLoggingCategory>

// The training bench's console output (debug and warning lines); tools and tests silence it through the category.
Q_DECLARE_LOGGING_CATEGORY(lcTrainBench)
