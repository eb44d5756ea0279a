/*
 * Holds no state of its own: one function calls each owner's reset in a fixed order, recognition's
 * parts first and the score layer they build on last.
 */
#include "recognition/ProcessState.h"
#include "recognition/classifier/ClassifierFolders.h"
#include "recognition/run/OcrModelSetup.h"
#include "recognition/services/AskClassAndCopies.h"
#include "recognition/services/InstrumentQuestion.h"
#include "score/services/InstrumentCatalogue.h"

#include "recognition/diag/DiagLog.h"
#include "recognition/engine/RecognizePage.h"
#include "recognition/run/CDlgOcrPreference.h"
#include "recognition/run/COCRMusic.h"
#include "recognition/run/OcrRunProgress.h"
#include "recognition/run/RecognitionUtilities.h"
#include "recognition/services/OcrRunHost.h"
#include "score/ProcessState.h"

void ResetRecognitionProcessState()
{
    DiagLogClose();
    // Null unpins the clock, after the log that reads it is closed.
    DiagLogSetClock(nullptr);
    ResetEngineProcessState();
    ResetOcrRunProgress();
    FreeOcrPageImages();
    g_nOcrStartPage = 0;
    CDlgOcrPreference::ResetStates();
    OcrRunHost::Reset();
    InstrumentCatalogue::Reset();
    InstrumentQuestion::Reset();
    // No asker stays installed, so a later run cannot call one whose owner is gone.
    SetClassAndCopiesAsker(nullptr);
    ResetClassifierFolders();
    ReleaseSymbolRecognizer();
    ClearRecognitionTempFolders();
    ResetScoreProcessState();
}
