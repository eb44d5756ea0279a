#include "kit/ProcessReset.h"
#include "sound/ProcessState.h"

// The sound database is read-only once loaded and stays loaded, as it does in the program; the player, the
// clock and the other values of sound output go back to their state before start-up, and the score's reset
// drops the catalogue registration.
CANTIVO_TEST_PROCESS_RESET(ResetSoundProcessState)
