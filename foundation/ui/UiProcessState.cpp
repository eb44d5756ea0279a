/*
 * Clears the held-button flag, then hands the rest of the reset to foundation.
 */
#include "foundation/ui/UiProcessState.h"

#include "foundation/ProcessState.h"
#include "foundation/ui/InteractionHelpers.h"

void ResetFoundationUiProcessState()
{
    gMouseButtonHeld = 0;
    ResetFoundationProcessState();
}
