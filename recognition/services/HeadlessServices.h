#pragma once

#include "foundation/services/CMAppServices.h"
#include "recognition/services/OcrRunHost.h"
#include "score/services/InstrumentCatalogue.h"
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
#include "settings/services/CEnvServices.h"

// Every upward service of the libraries up to recognition answered by its headless host, as a command-line
// tool runs them: no window, no player, no sound library, every question with its default answer. Registered
// while the object lives.
class HeadlessServices
{
public:
    HeadlessServices();
    ~HeadlessServices();
    HeadlessServices(const HeadlessServices&) = delete;
    HeadlessServices& operator=(const HeadlessServices&) = delete;

private:
    HeadlessAppServices m_app;
    HeadlessEnvServices m_env;
    HeadlessScClefQuestion m_clefQuestion;
    HeadlessScEditorHost m_editorHost;
    HeadlessScEditWidgets m_editWidgets;
    HeadlessScHeaderFooterHost m_headerFooterHost;
    HeadlessScLoadingProgress m_loadingProgress;
    HeadlessScNotePreview m_notePreview;
    HeadlessScPreferenceStates m_preferenceStates;
    HeadlessScSoundCatalogue m_soundCatalogue;
    HeadlessScSynthDevices m_synthDevices;
    HeadlessScTextsCorrector m_textsCorrector;
    HeadlessInstrumentCatalogue m_instrumentCatalogue;
    HeadlessOcrRunHost m_ocrRunHost;
};
