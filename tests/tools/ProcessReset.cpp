#include "kit/ProcessReset.h"
#include "foundation/services/CMAppServices.h"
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

// The tools run the recognition engine over their pages, so recognition's reset (which resets the libraries
// below it) is theirs.

namespace {

// Every test starts headless, as the command-line tools run: each service has its headless host, which a
// test replaces with its own where it needs other answers.
void ResetWithHeadlessHosts()
{
    ResetRecognitionProcessState();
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
}

} // namespace

CANTIVO_TEST_PROCESS_RESET(ResetWithHeadlessHosts)
