#include "foundation/ui/UiProcessState.h"
#include "kit/ProcessReset.h"

CANTIVO_TEST_PROCESS_RESET(ResetFoundationUiProcessState)
