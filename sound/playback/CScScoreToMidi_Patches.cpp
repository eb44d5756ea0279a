/*
 * Finds the patch or program that stands for a sound, a preset, a part or a staff. Sound lookups
 * go through the device definitions of the sound database. Score lookups go from a staff at a
 * column to the number its system gives it, then to the part of that number, its instrument name
 * and a catalogue patch. A failed lookup gives null or -1, but a part that cannot be found gives
 * patch 1.
 */
#include "sound/playback/CScScoreToMidi.h"

#include "score/core/KindCode.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "sound/devices/CSDSynthDev.h"
#include "sound/devices/CSDSynthPatch.h"
#include "sound/dictionary/CSDInstrument.h"
#include "sound/dictionary/CSoundDB.h"
#include "sound/player/CMidiPlayer.h"

const CSDSynthPatch* CScScoreToMidi::GetDevicePatch(int device, int soundIndex, bool pitched)
{
    CSoundDB* db = CSoundDB::GetInstance();
    CSDSynthDev* definition = db ? db->GetDevice(device) : nullptr;
    if (!definition)
        return nullptr;
    const CSDSynthPatch* patch = nullptr;
    // A sound the device lacks answers false with its grand piano: that is no patch of this sound.
    if (!definition->GetPatchBySoundIndex(&patch, soundIndex, pitched, nullptr))
        return nullptr;
    return patch;
}

int CScScoreToMidi::GetPresetPatchID(int program)
{
    CSoundDB* db = CSoundDB::GetInstance();
    // Only the low byte of the program counts, so 0x105 looks up preset 5.
    const CSDInstrument* instrument = db ? db->GetPresetInstrument(program & 0xFF) : nullptr;
    return instrument ? static_cast<short>(instrument->GetPatchID()) : -1;
}

int CScScoreToMidi::GetGMProgramForSound(int soundIndex)
{
    CMidiPlayer* player = CMidiPlayer::GetMusicPlayer();
    const int device = player ? player->GetSynthDeviceIndex() : 0;
    CSoundDB* db = CSoundDB::GetInstance();
    CSDSynthDev* definition = db ? db->GetDevice(device) : nullptr;
    if (!definition)
        return -1;
    const auto* midi = dynamic_cast<const CSDVoxariumMIDI*>(GetDevicePatch(device, soundIndex, true));
    // The cast also gives null for a patch of another class. A patch in a nonzero high bank has no
    // plain program number to give, so it counts as none.
    if (!midi || midi->GetBankHigh() != 0)
        return -1;
    // A device that counts its programs from 1 still answers programs from 0.
    return static_cast<short>(midi->GetProgram() - definition->GetProgramsRelativeTo());
}

int CScScoreToMidi::GetSystemStaffPatch(int staffNo, int column)
{
    CScStaff* staff = m_pPartList ? m_pPartList->GetStaffAt(staffNo) : nullptr;
    CScBar* bar = staff ? staff->GetBarAt(column) : nullptr;
    auto* system = bar ? qobject_cast<CScSystem*>(bar->GetSuperObjectOfKind(ScKind::kSystem)) : nullptr;
    CScSystemStaff* shown = system ? system->FindSystemStaff(staff) : nullptr;
    if (!shown)
        return -1;
    // The staff's number in the system serves as the part ID. Zero and below give -1, but a
    // positive number that no part bears still gives 1 through GetPartPatchID.
    const short number = shown->GetStaffNo();
    return number > 0 ? static_cast<short>(GetPartPatchID(number)) : -1;
}

int CScScoreToMidi::GetPartPatchID(int partID)
{
    if (!m_pPartList)
        return 1;
    CScPart* part = m_pPartList->FindPartByID(static_cast<short>(partID));
    if (!part)
        return 1;
    QString name = QString(part->GetInstrumentName());
    if (name.isEmpty())
        name = QStringLiteral("Piano");
    // From here the name is never empty, so a part without an instrument name gets the piano's
    // patch.
    CSoundDB* db = CSoundDB::GetInstance();
    return db ? db->GetCataloguePatchID(name) : 1;
}
