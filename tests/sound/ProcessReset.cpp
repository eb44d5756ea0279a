#include "kit/ProcessReset.h"
#include "score/ProcessState.h"

// The sound dictionaries keep no process-wide value of their own besides the database, which is read-only
// once loaded and stays loaded as it does in the program; the score's reset drops the catalogue registration.
CANTIVO_TEST_PROCESS_RESET(ResetScoreProcessState)
