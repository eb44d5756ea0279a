#include "kit/ProcessReset.h"
#include "sound/ProcessState.h"

CANTIVO_TEST_PROCESS_RESET(ResetSoundProcessState)
