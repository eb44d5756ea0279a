#include "kit/ProcessReset.h"
#include "app/window/CScoreViewGUI.h"
#include "app/window/VorlisWindow.h"
#include "dialogs/services/DialogsHost.h"
#include "dialogs/symbols/fretboard/CChordSettings.h"
#include "editor/ProcessState.h"
#include "editor/services/EditorHost.h"
#include "editor/services/FrameCommandHost.h"
#include "foundation/draw/CMDCUtils.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/services/CMAppServices.h"
#include "foundation/ui/InteractionHelpers.h"
#include "kit/HeadlessHost.h"
#include "kit/ModalDriver.h"
#include "musicxml/export/MusicXmlExportTarget.h"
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
#include "sound/ProcessState.h"

namespace {

// The application stands on every library below it; the main window also starts the sound services and
// registers the upward services.
void ResetAppTestState()
{
    gMouseButtonHeld = 0;
    ResetRecognitionProcessState();
    ResetSoundProcessState();
    ResetEditorProcessState();
    CScoreViewGUI::ResetCounters();
    CMDCUtils::DeleteCMDCUtils();
    VorlisWindow::ResetInterfaceLanguage();
    VorlisWindow::SetModelPath(QString());
    ApplicationMode::Reset();
    g_mapChordSettings.clear();
    CMAppServices::Reset();
    CEnvServices::Reset();
    ScEditorHost::Reset();
    ScPreferenceStates::Reset();
    ScHeaderFooterHost::Reset();
    ScClefQuestion::Reset();
    MusicXmlExportTarget::Reset();
}

} // namespace

namespace {

// Every test starts headless, as the command-line tools run: each service has its headless host, which a
// test replaces with its own where it needs other answers.
void ResetWithHeadlessHosts()
{
    ResetAppTestState();
    // The window asks for a first tempo wherever a score lacks one (an open, a play, a recognition); every test
    // is a user who takes the tempo offered, unless it answers the question itself.
    // Made once the application exists and never destroyed, so its timer never outlives the application's end.
    static const uitest::FirstTempoAnswerer* const tempoAnswer = new uitest::FirstTempoAnswerer;
    (void)tempoAnswer;
    uitest::FirstTempoAnswerer::Suspend(false);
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
    kit::UseHeadless<EditorHost, HeadlessEditorHost>();
    kit::UseHeadless<FrameCommandHost, HeadlessFrameCommandHost>();
    kit::UseHeadless<DialogsHost, HeadlessDialogsHost>();
}

} // namespace

CANTIVO_TEST_PROCESS_RESET(ResetWithHeadlessHosts)
