#include "app/window/CScoreViewGUI.h"

#include "editor/commands/CommandTable.h"
#include "foundation/draw/CMDCUtils.h"
#include "foundation/draw/MusicFonts.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScObject.h"
#include "score/core/VRObjectClassTable.h"
#include "settings/strings/StringTables.h"
#include "sound/dictionary/CSoundDBCatalogue.h"
#include "sound/instruments/InstrumentCatalogue.h"
#include "sound/instruments/InstrumentList.h"
#include "sound/player/CMidiPlayer.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

namespace {

int gnSoundServicesStarts = 0;
int gnScoreServicesStarts = 0;

} // namespace

int CScoreViewGUI::IsVrcApp()
{
    return ApplicationMode::Get();
}

void CScoreViewGUI::SetVrcApp(int nMode)
{
    ApplicationMode::Set(nMode);
}

void CScoreViewGUI::InitSoundServices()
{
    if (++gnSoundServicesStarts != 1)
        return;
    if (!CMStringList::GetGlobal())
        CreateStringTableRegistry();
    // The catalogue and its instrument list are built once, after the string tables, and the drum kits
    // take their tables from the drum-set file.
    InitInstrumentCatalogue();
    InitInstrumentList();
    CSoundDBCatalogue::RegisterSoundDatabase();
    if (!CMidiPlayer::GetMusicPlayer())
        CMidiPlayer::CreateGlobal();
}

void CScoreViewGUI::InitScoreServices()
{
    if (++gnScoreServicesStarts > 1)
        return;
    VRObjectClassTable::InitTable();
    // The one off-screen surface that pixel hit tests draw into; later calls keep it.
    CScObject::InitHitTestDC();
    // Pages draw their clefs, heads and rests in the embedded music fonts and take their buffers and ruler
    // tiles from the drawing utilities: without them a score shows empty boxes where its symbols belong.
    if (!RegisterMusicFonts())
        qWarning("The music fonts could not be loaded; scores are drawn without their symbols.");
    if (!CMDCUtils::GetCMDCUtils())
        CMDCUtils::CreateCMDCUtils();
}

int CScoreViewGUI::GetSoundServicesStarts()
{
    return gnSoundServicesStarts;
}

int CScoreViewGUI::GetScoreServicesStarts()
{
    return gnScoreServicesStarts;
}

void CScoreViewGUI::PollMusicDevice()
{
    if (CMidiPlayer* pPlayer = CMidiPlayer::GetMusicPlayer())
        pPlayer->PollDevice();
}

void CScoreViewGUI::SetMenuShortcuts(QWidget* pMenu)
{
    if (!pMenu)
        return;
    for (QAction* pAction : pMenu->actions()) {
        // The selection's menu files commands in sub-menus too.
        if (QMenu* pSub = pAction->menu())
            SetMenuShortcuts(pSub);
        // Only a number names a command: other items keep a file path or a label in their data.
        const QVariant data = pAction->data();
        if (data.type() != QVariant::Int && data.type() != QVariant::UInt)
            continue;
        const unsigned int nCode = data.toUInt();
        if (nCode == 0)
            continue;
        const CCommandInfo* pInfo = CCommandInfo::GetCommandInfo(nCode);
        if (!pInfo || !pInfo->HasKey())
            continue;
        pAction->setShortcut(QKeySequence(static_cast<int>(pInfo->nModifiers) + pInfo->nKey));
    }
}

void CScoreViewGUI::ResetCounters()
{
    gnSoundServicesStarts = 0;
    gnScoreServicesStarts = 0;
}
