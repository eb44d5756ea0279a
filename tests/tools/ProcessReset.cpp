#include "kit/ProcessReset.h"
#include "recognition/ProcessState.h"

// The tools run the recognition engine over their pages, so recognition's reset (which resets the libraries
// below it) is theirs.
CANTIVO_TEST_PROCESS_RESET(ResetRecognitionProcessState)
