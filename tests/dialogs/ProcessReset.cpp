#include "kit/ProcessReset.h"
#include "dialogs/services/DialogsHost.h"
#include "foundation/ui/InteractionHelpers.h"
#include "recognition/ProcessState.h"

namespace {

// The dialogs stand on the widget layer as well as on recognition and the score.
void ResetDialogsTestState()
{
    gMouseButtonHeld = 0;
    DialogsHost::Reset();
    ResetRecognitionProcessState();
}

} // namespace

CANTIVO_TEST_PROCESS_RESET(ResetDialogsTestState)
