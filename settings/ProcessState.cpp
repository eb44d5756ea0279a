/*
 * Puts the process-wide settings state back by calling each owner's own reset in turn, then hands
 * on to foundation, the layer that settings builds on, last.
 */
#include "settings/ProcessState.h"

#include "foundation/ProcessState.h"
#include "settings/drums/DefaultDrumTable.h"
#include "settings/services/CEnvServices.h"
#include "settings/env/CIniFile_ViewEnv.h"
#include "settings/prefs/CDlgPreference_General.h"
#include "settings/prefs/DefaultTieSlurWidths.h"

void ResetSettingsProcessState()
{
    CEnvServices::Reset();
    CDlgPreference_General::ResetStates();
    DefaultTieSlurWidths::Reset();
    DefaultDrumTable::Reset();
    CIniFile_ViewEnv::SetViewEnvOverride(CMString(), CMString());
    ResetFoundationProcessState();
}
