/*
 * Hands ResetMusicXmlProcessState to the test kit's process-reset macro.
 */
#include "kit/ProcessReset.h"
#include "musicxml/ProcessState.h"

CANTIVO_TEST_PROCESS_RESET(ResetMusicXmlProcessState)
