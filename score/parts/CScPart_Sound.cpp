/*
 * Ties a part's program number to a patch on the current playback device and to an entry of the
 * instrument catalogue, and keeps the name shown at its systems. The patch is cached with the
 * device index it was looked up for, and reading it repeats the lookup when that index has
 * changed. Names belong to the part's first staff, and a system staff shows one through an alias.
 * The search for the nearest stem stands apart: it uses only the part's staves and the bars in
 * them.
 */
#include "score/parts/CScPart.h"

#include "score/core/KindCode.h"
#include "score/notes/CScStem.h"
#include "score/services/ScSoundCatalogue.h"
#include "score/services/ScSynthDevices.h"
#include "score/staves/CScStaff.h"
#include "score/staves/CScStaffNameMsg.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Sounds of this family are found on a device by their index, every other sound by its text.
const char* const kNativePitchedPercussion = "pitched percussion.native.";

} // namespace

void CScPart::UpdateSynthPatch()
{
    const ScSynthDevices* devices = ScSynthDevices::Get();
    if (!devices->HasPlayer())
        return;
    // The index is stored along with the lookup because GetSynthPatch compares it with the current
    // device to decide whether to look up again.
    const int device = devices->GetCurrentDeviceIndex();
    m_nSynthDeviceIndex = device;
    if (!devices->IsSynthDevice(device))
        return;
    const CMString soundId = ScSoundCatalogue::Get()->GetSoundID(m_nProgramNo);
    // Program -1, for which AddStaff sets up a drum staff, is looked up with this flag false.
    const bool allCategories = m_nProgramNo != -1;
    if (soundId.contains(QLatin1String(kNativePitchedPercussion), Qt::CaseInsensitive))
        m_pSynthPatch = devices->GetPatchBySoundIndex(device, m_nProgramNo, allCategories);
    else
        m_pSynthPatch = devices->GetPreferredPatchBySoundIndex(device, m_nProgramNo, allCategories);
}

const void* CScPart::GetSynthPatch()
{
    const ScSynthDevices* devices = ScSynthDevices::Get();
    if (!devices->HasPlayer())
        return nullptr;
    // Only a change of device leads to a new lookup here; a changed program number alone does not.
    if (devices->GetCurrentDeviceIndex() != m_nSynthDeviceIndex)
        UpdateSynthPatch();
    return m_pSynthPatch;
}

// Asks the device anew instead of reading the cached patch. The result is 0 without a player, for
// program -1, and when no patch or no MIDI program is found.
int CScPart::GetSynthProgram()
{
    const ScSynthDevices* devices = ScSynthDevices::Get();
    if (!devices->HasPlayer() || m_nProgramNo == -1)
        return 0;
    const int device = devices->GetCurrentDeviceIndex();
    const void* patch = devices->GetPatchBySoundIndex(device, m_nProgramNo, true);
    const int program = patch ? devices->GetPatchMidiProgram(patch) : -1;
    if (program == -1)
        return 0;
    // Devices may count their programs from different bases: with base 1, program 41 becomes 40,
    // with base 0 it stays 41. The clamp holds the result within the MIDI range.
    return std::clamp(program - devices->GetProgramsRelativeTo(device), 0, 127);
}

void CScPart::SetSynthSound(const ScInstrumentDef* instrument)
{
    if (!instrument)
        return;
    SetPartName(instrument->strStaffName);
    SetAbbrevName(instrument->strShortName);
    // The transpositions are narrowed to char, so the definition's values must fit that type.
    SetPartTranspose(static_cast<char>(instrument->nPartChrom));
    SetPartDiat(static_cast<char>(instrument->nPartDiat));
    SetScoreTranspose(static_cast<char>(instrument->nScoreChrom));
    SetScoreDiat(static_cast<char>(instrument->nScoreDiat));
    // SetProgramNo is called only for a different sound, so choosing the same one again does not
    // trigger its work.
    if (instrument->nPatchId != m_nProgramNo)
        SetProgramNo(static_cast<short>(instrument->nPatchId));
    SetInstrumentID(instrument->nId);
    SetMidiKeyRange(instrument->nLowestKey, instrument->nHighestKey);
    SetBracketGroupID(
        static_cast<unsigned char>(ScSoundCatalogue::GetBracketGroupIndex(instrument->strBracketGroup)));
}

// Finds the catalogue entry by name, since several entries may share one sound. A program without
// a preset leaves the ID as it was.
void CScPart::MatchInstrumentID()
{
    const ScSoundCatalogue* catalogue = ScSoundCatalogue::Get();
    const int preset = ScSoundCatalogue::FindPresetInstrumentByPatchID(m_nProgramNo);
    if (preset < 0)
        return;
    const ScInstrumentDef* presetDef = catalogue->GetPresetInstrument(preset);
    if (!presetDef)
        return;
    auto normalised = [](QString text) {
        // Spaces go before the standard name is looked up, so "Alto Sax" is looked up as
        // "AltoSax".
        text.remove(QLatin1Char(' '));
        return ScSoundCatalogue::GetStandardInstrumentName(text);
    };
    const CMString partName = normalised(m_strPartName);
    CScStaff* firstStaff = GetStaffAt(0);
    const CMString staffName = normalised(firstStaff ? firstStaff->GetDisplayName() : CMString());
    const CMString presetName = presetDef->strStaffName;
    int byPartName = -1;
    int byStaffName = -1;
    int byPreset = -1;
    // For the part and staff names the first matching entry is kept, for the preset name the last
    // one.
    for (int i = 0; i < catalogue->GetInstrumentCount(); ++i) {
        const CMString text = catalogue->GetInstrument(i)->strStaffName;
        if (byPartName < 0 && text == partName)
            byPartName = i;
        if (byStaffName < 0 && text == staffName)
            byStaffName = i;
        if (text == presetName)
            byPreset = i;
    }
    // The part name outranks the staff name, and that outranks the preset: with no part match,
    // staff match 7 and preset match 3, entry 7 is chosen. Entry 0 serves when nothing matches.
    int chosen = 0;
    if (byPartName >= 0)
        chosen = byPartName;
    else if (byStaffName >= 0)
        chosen = byStaffName;
    else if (byPreset >= 0)
        chosen = byPreset;
    if (const ScInstrumentDef* def = catalogue->GetInstrument(chosen))
        m_nInstrumentID = def->nId;
}

// The index selects the system staff that shows the name, while the name itself is added to the
// part's first staff. Missing lines become empty strings, and lines after the fourth are ignored.
bool CScPart::AddStaffNameToSystem(CScSystem* system, int index, const QStringList& lines)
{
    if (!system || index < 0 || index >= system->GetSystemStaffCount())
        return false;
    CScSystemStaff* systemStaff = system->GetSystemStaffAt(index);
    CScStaff* staff = GetStaffAt(0);
    if (!systemStaff || !staff)
        return false;
    auto line = [&lines](int i) { return i < lines.size() ? CMString(lines.at(i)) : CMString(); };
    CScStaffNameMsg* name = staff->AddStaffName(line(0), line(1), line(2), line(3), 1, 0, CMString(), 0);
    if (!name)
        return false;
    systemStaff->SetStaffNameAlias(name);
    system->ResetStaffNames(true, true);
    return true;
}

// An existing first name is rewritten in place, whatever the create flag says; the flag matters
// only when the staff has no name yet.
bool CScPart::ApplyInstrumentName(const CMString& text, bool create)
{
    CScStaff* staff = GetStaffAt(0);
    if (!staff)
        return false;
    const QRegularExpression separator(QStringLiteral(" "));
    if (CScStaffNameMsg* name = staff->GetStaffNameAt(0)) {
        name->SetFromText(text, separator);
        return true;
    }
    if (!create)
        return false;
    CScStaffNameMsg* name =
        staff->AddStaffName(CMString(), CMString(), CMString(), CMString(), 0, 0, CMString(), 0);
    // The first bar is the way from the staff to the system staff and system where a new name is
    // shown.
    CScBar* bar = staff->GetBarAt(0);
    CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
    CScSystem* system = systemStaff ? systemStaff->GetSystem() : nullptr;
    if (!name || !system)
        return false;
    name->SetFromText(text, separator);
    systemStaff->SetStaffNameAlias(name);
    system->ResetStaffNames(true, true);
    return true;
}

// The vertical distance decides before time does: a farther staff is tried only when the nearer
// ones hold no suitable stem. Voice 0 accepts stems of every voice, and null means that no staff
// had a match.
CScStem* CScPart::FindNearestStem(int barIndex, const QPoint& point, int time, unsigned char voice,
                                  int afterTime)
{
    struct Candidate
    {
        CScBar* pBar;
        int nDistance;
    };
    std::vector<Candidate> bars;
    for (int i = 0; i < GetStaffCount(); ++i) {
        CScStaff* staff = GetStaffAt(i);
        CScBar* bar = staff ? staff->GetBarAt(barIndex) : nullptr;
        CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
        if (!systemStaff || !systemStaff->IsVisible())
            continue;
        // The distance is taken from two line spaces less than the bar's y: with y 500 and line
        // space 24 that is 452, so a point at 440 is 12 away.
        const int y = bar->GetPositionOnPages().y() - 2 * bar->GetLineSpace();
        bars.push_back({bar, std::abs(y - point.y())});
    }
    // Nearest bar first; the staff that comes first in the part wins a tie.
    std::stable_sort(bars.begin(), bars.end(),
                     [](const Candidate& a, const Candidate& b) { return a.nDistance < b.nDistance; });
    for (const Candidate& candidate : bars) {
        CScStem* best = nullptr;
        int bestDistance = 0;
        for (CScObject* sub = candidate.pBar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            // A grace note is not where a glissando starts or ends.
            auto* stem = qobject_cast<CScStem*>(sub);
            if (!stem || !sub->IsKindOf(ScKind::kStem) || stem->IsGrace())
                continue;
            if (voice != 0 && !stem->IsInVoice(voice))
                continue;
            const int position = stem->GetTimePosition();
            // The limit itself is excluded: with afterTime 480, a stem at 480 is passed over and
            // one at 481 counts.
            if (position <= afterTime)
                continue;
            const int distance = std::abs(position - time);
            // The strict comparison keeps the earlier stem of the bar on a tie: for time 100,
            // stems at 80 and 120 are both 20 away, and the first in the list stays.
            if (!best || distance < bestDistance) {
                best = stem;
                bestDistance = distance;
            }
        }
        if (best)
            return best;
    }
    return nullptr;
}
