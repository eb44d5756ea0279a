#include "kit/ProcessReset.h"
#include "dialogs/services/DialogsHost.h"
#include "dialogs/symbols/fretboard/CChordSettings.h"
#include "foundation/services/CMAppServices.h"
#include "foundation/ui/InteractionHelpers.h"
#include "kit/HeadlessHost.h"
#include "recognition/ProcessState.h"
#include "recognition/services/OcrRunHost.h"
#include "score/services/InstrumentCatalogue.h"
#include "score/services/ScClefQuestion.h"
#include "score/services/ScEditorHost.h"
#include "score/services/ScHeaderFooterHost.h"
#include "score/services/ScLoadingProgress.h"
#include "score/services/ScNotePreview.h"
#include "score/services/ScPreferenceStates.h"
#include "score/services/ScSoundCatalogue.h"
#include "score/services/ScSynthDevices.h"
#include "score/services/ScTextsCorrector.h"
#include "settings/services/CEnvServices.h"

namespace {

// The dialogs stand on the widget layer as well as on recognition and the score.
void ResetDialogsTestState()
{
    gMouseButtonHeld = 0;
    DialogsHost::Reset();
    // The stored fret diagrams last one run; each test is a run of its own.
    g_mapChordSettings.clear();
    ResetRecognitionProcessState();
}

} // namespace

namespace {

// Every test starts headless, as the command-line tools run: each service has its headless host, which a
// test replaces with its own where it needs other answers.
void ResetWithHeadlessHosts()
{
    ResetDialogsTestState();
    kit::UseHeadless<CMAppServices, HeadlessAppServices>();
    kit::UseHeadless<CEnvServices, HeadlessEnvServices>();
    kit::UseHeadless<ScClefQuestion, HeadlessScClefQuestion>();
    kit::UseHeadless<ScEditorHost, HeadlessScEditorHost>();
    kit::UseHeadless<ScHeaderFooterHost, HeadlessScHeaderFooterHost>();
    kit::UseHeadless<ScLoadingProgress, HeadlessScLoadingProgress>();
    kit::UseHeadless<ScNotePreview, HeadlessScNotePreview>();
    kit::UseHeadless<ScPreferenceStates, HeadlessScPreferenceStates>();
    kit::UseHeadless<ScSoundCatalogue, HeadlessScSoundCatalogue>();
    kit::UseHeadless<ScSynthDevices, HeadlessScSynthDevices>();
    kit::UseHeadless<ScTextsCorrector, HeadlessScTextsCorrector>();
    kit::UseHeadless<InstrumentCatalogue, HeadlessInstrumentCatalogue>();
    kit::UseHeadless<OcrRunHost, HeadlessOcrRunHost>();
    kit::UseHeadless<DialogsHost, HeadlessDialogsHost>();
}

} // namespace

CANTIVO_TEST_PROCESS_RESET(ResetWithHeadlessHosts)
