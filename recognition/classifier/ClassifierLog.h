#pragma once

#include <QLoggingCategory>

// The classifier's console output; tests, tools and benchmarks silence it through the category.
Q_DECLARE_LOGGING_CATEGORY(lcClassifier)
