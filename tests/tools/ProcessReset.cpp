#include "kit/ProcessReset.h"
#include "foundation/ProcessState.h"

CANTIVO_TEST_PROCESS_RESET(ResetFoundationProcessState)
