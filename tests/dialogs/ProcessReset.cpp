#include "foundation/ui/InteractionHelpers.h"
#include "kit/ProcessReset.h"
#include "score/ProcessState.h"

namespace {

// The dialogs stand on the widget layer as well as on the score.
void ResetDialogsTestState()
{
    gMouseButtonHeld = 0;
    ResetScoreProcessState();
}

} // namespace

CANTIVO_TEST_PROCESS_RESET(ResetDialogsTestState)
