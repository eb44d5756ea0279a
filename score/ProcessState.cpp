/*
 * Puts the score layer's process-wide state back to its start values by calling the reset of each
 * owner in turn. It holds no state itself, so a new static value or registered service needs its
 * own call here, or it carries over into the next test. The object model and its caches come
 * first, then the services, and the settings layer last.
 */
#include "score/ProcessState.h"

#include "score/barattributes/CScClefMsg.h"
#include "score/barattributes/CScInstrumentChangeMsg.h"
#include "score/core/CScActionProcess.h"
#include "score/core/CScObject.h"
#include "score/core/CScObjectIDManager.h"
#include "score/core/RelatedScores.h"
#include "score/core/VRObjectClassTable.h"
#include "score/notemarks/NoteMarkPositions.h"
#include "score/notes/CScNoteHead.h"
#include "score/services/ScClefQuestion.h"
#include "score/services/ScEditWidgets.h"
#include "score/services/ScEditorHost.h"
#include "score/services/ScHeaderFooterHost.h"
#include "score/services/ScLoadingProgress.h"
#include "score/services/ScNotePreview.h"
#include "score/services/ScPreferenceStates.h"
#include "score/services/ScSoundCatalogue.h"
#include "score/services/ScSynthDevices.h"
#include "score/services/ScTextsCorrector.h"
#include "score/spacing/CScAutoLayout.h"
#include "score/spacing/KF_NodePool.h"
#include "score/spacing/ObjectExtents.h"
#include "score/structure/DeferredRelayout.h"
#include "score/texts/CTextEditView.h"
#include "settings/ProcessState.h"

void ResetScoreProcessState()
{
    CScActionProcess::Reset();
    ClearObjectLocators();
    CScObject::SetCurrentEditObject(nullptr);
    CScObject::FreeHitTestDC();
    CScObjectIDManager::Reset();
    // A test that registered or dropped classes leaves the standard registry for the next one.
    VRObjectClassTable::FreeTable();
    // Must follow FreeTable: the other way round the table would end up freed and no class would
    // be registered.
    VRObjectClassTable::InitTable();
    CScAutoLayout::ResetLayoutForce();
    ClearArpeggioCache();
    CScNoteHead::ResetMouseEditFlags();
    CScInstrumentChangeMsg::ResetDragState();
    CScClefMsg::ResetDragState();
    KF_NodePool::ReleaseCache();
    ResetNoteMarkPositions();

    ResetDeferredRelayout();
    ScClefQuestion::Reset();
    ScEditorHost::Reset();
    ScEditWidgets::Reset();
    CTextEditView::ResetLastDragPoint();
    ScTextsCorrector::Reset();
    ScHeaderFooterHost::Reset();
    ScLoadingProgress::Reset();
    ScNotePreview::Reset();
    ScPreferenceStates::Reset();
    ScSoundCatalogue::Reset();
    ScSynthDevices::Reset();

    // The settings layer resets its own values; calling it here spares the caller a second call.
    ResetSettingsProcessState();
}
