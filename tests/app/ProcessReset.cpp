#include "kit/ProcessReset.h"
#include "app/window/CScoreViewGUI.h"
#include "app/window/VorlisWindow.h"
#include "editor/ProcessState.h"
#include "foundation/draw/CMDCUtils.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/services/CMAppServices.h"
#include "foundation/ui/InteractionHelpers.h"
#include "musicxml/export/MusicXmlExportTarget.h"
#include "recognition/ProcessState.h"
#include "score/services/ScClefQuestion.h"
#include "score/services/ScEditorHost.h"
#include "score/services/ScHeaderFooterHost.h"
#include "score/services/ScPreferenceStates.h"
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
    CMAppServices::Reset();
    CEnvServices::Reset();
    ScEditorHost::Reset();
    ScPreferenceStates::Reset();
    ScHeaderFooterHost::Reset();
    ScClefQuestion::Reset();
    MusicXmlExportTarget::Reset();
}

} // namespace

CANTIVO_TEST_PROCESS_RESET(ResetAppTestState)
