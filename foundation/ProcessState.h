#pragma once

// Returns every process-wide value of foundation to its state before start-up: no main window and no
// application mode, no string registry and no table source, no background image cache, no mouse button held,
// no stopwatch, the clock unpinned. The embedded fonts stay registered (registering them again changes
// nothing). Tests run it after every test so that no test sees what an earlier one left behind. GUI thread.
void ResetFoundationProcessState();
