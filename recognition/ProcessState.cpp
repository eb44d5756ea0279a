#include "recognition/ProcessState.h"

#include "recognition/diag/DiagLog.h"
#include "recognition/engine/RecognizePage.h"
#include "score/ProcessState.h"

void ResetRecognitionProcessState()
{
    DiagLogClose();
    DiagLogSetClock(nullptr);
    ResetEngineProcessState();
    ResetScoreProcessState();
}
