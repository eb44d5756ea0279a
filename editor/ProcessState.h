#pragma once

// Back to the start-up state of the editor's process-wide values (the working view, the view-sync hook, the
// playing document, the registered host and player) and of every library below it. For tests.
void ResetEditorProcessState();
