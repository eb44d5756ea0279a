/*
 * Puts the object's own headless hosts into the static service registries on construction and
 * takes them out on destruction. The registries are handed the addresses of members, so the object
 * has to outlive the work that uses these services.
 */
#include "recognition/services/HeadlessServices.h"

HeadlessServices::HeadlessServices()
{
    CMAppServices::Register(&m_app);
    CEnvServices::Register(&m_env);
    ScClefQuestion::Register(&m_clefQuestion);
    ScEditorHost::Register(&m_editorHost);
    // A recognised score is cleaned up as in the window, where the clean-up closes any in-place editor.
    ScEditWidgets::Register(&m_editWidgets);
    ScHeaderFooterHost::Register(&m_headerFooterHost);
    ScLoadingProgress::Register(&m_loadingProgress);
    ScNotePreview::Register(&m_notePreview);
    ScPreferenceStates::Register(&m_preferenceStates);
    ScSoundCatalogue::Register(&m_soundCatalogue);
    ScSynthDevices::Register(&m_synthDevices);
    ScTextsCorrector::Register(&m_textsCorrector);
    InstrumentCatalogue::Register(&m_instrumentCatalogue);
    // Replaces the OcrRunHost registered before, if there was one; the destructor does not bring
    // that one back.
    OcrRunHost::Register(&m_ocrRunHost);
}

HeadlessServices::~HeadlessServices()
{
    // This runs before the members are destroyed, so the hosts can still be compared by address.
    // OcrRunHost, for one, stays registered if another host has taken its place.
    CMAppServices::Unregister(&m_app);
    CEnvServices::Unregister(&m_env);
    ScClefQuestion::Unregister(&m_clefQuestion);
    ScEditorHost::Unregister(&m_editorHost);
    ScEditWidgets::Unregister(&m_editWidgets);
    ScHeaderFooterHost::Unregister(&m_headerFooterHost);
    ScLoadingProgress::Unregister(&m_loadingProgress);
    ScNotePreview::Unregister(&m_notePreview);
    ScPreferenceStates::Unregister(&m_preferenceStates);
    ScSoundCatalogue::Unregister(&m_soundCatalogue);
    ScSynthDevices::Unregister(&m_synthDevices);
    ScTextsCorrector::Unregister(&m_textsCorrector);
    InstrumentCatalogue::Unregister(&m_instrumentCatalogue);
    OcrRunHost::Unregister(&m_ocrRunHost);
}
