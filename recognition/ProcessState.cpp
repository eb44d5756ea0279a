#include "recognition/ProcessState.h"

#include "recognition/diag/DiagLog.h"
#include "recognition/engine/EngineMemory.h"
#include "recognition/engine/EngineModel.h"
#include "recognition/engine/EnginePipeline.h"
#include "score/ProcessState.h"

void ResetRecognitionProcessState()
{
    DiagLogClose();
    DiagLogSetClock(nullptr);
    ResetRecognitionEngine();
    FreeOcrModel();
    SetEngineAllocFailAfter(-1);
    ResetScoreProcessState();
}
