#include "kit/ProcessReset.h"
#include "foundation/ui/InteractionHelpers.h"
#include "recognition/ProcessState.h"

namespace {

// The application stands on every library below it.
void ResetAppTestState()
{
    gMouseButtonHeld = 0;
    ResetRecognitionProcessState();
}

} // namespace

CANTIVO_TEST_PROCESS_RESET(ResetAppTestState)
