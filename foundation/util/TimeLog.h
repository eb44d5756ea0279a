#pragma once

#include "foundation/core/CMString.h"

// A process-wide stopwatch for timing traces while developing; GUI thread only, not guarded.

// Creates and starts the stopwatch, or restarts the one that runs.
void StartTimeLog();
// Nothing (and an empty result) when no stopwatch runs. Otherwise writes the trace "  [label] : --- <ms> \r"
// with the elapsed milliseconds to the standard error stream, deletes the stopwatch and returns the trace.
CMString EndTimeLog(const CMString& label);

// Drops a running stopwatch without writing anything; the process-state reset uses it.
void ResetTimeLog();
