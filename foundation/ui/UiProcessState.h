#pragma once

// The widget layer's share of process-wide state (the held mouse button of the tracking loops), then the
// rest of foundation's. Programs that link the widget layer reset through this one.
void ResetFoundationUiProcessState();
