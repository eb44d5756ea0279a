/*
 * Passes ResetEditorProcessState to the test kit's macro for resetting process state.
 */
#include "editor/ProcessState.h"
#include "kit/ProcessReset.h"

CANTIVO_TEST_PROCESS_RESET(ResetEditorProcessState)
