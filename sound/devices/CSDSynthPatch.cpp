/*
 * Reads the two kinds of patch record and decides whether a patch plays a given sound. A category
 * creates patches of one kind, chosen by the device, and searches them in list order through the
 * virtual match methods. MIDI patches match by their own sound only, while sample-player patches
 * may also match through an articulation switch, which is then handed back beside the patch.
 * HasSameSound lets the preferred search exchange a substitute for an equal primary patch.
 */
#include "sound/devices/CSDSynthPatch.h"

#include "sound/devices/CSDSynthDev.h"
#include "sound/dictionary/CSDSynthesizer.h"

namespace {
using D = CSDKelDict;
const char* const kEmptyKnobName = "SmartKnob";
} // namespace

bool CSDSynthPatch::Read(QIODevice*)
{
    // The base class has no record layout of its own, so reading fails unless a derived class
    // overrides it.
    return false;
}

CMString CSDSynthPatch::GetOwnSoundID() const
{
    return m_pOwner ? m_pOwner->GetSoundID(m_nPatchID) : CMString();
}

bool CSDSynthPatch::MatchesSoundID(const CMString& soundId, const CSDSynthSwitch** keySwitch) const
{
    // The out switch is optional and cleared first, so a match never leaves a switch from an
    // earlier query behind.
    if (keySwitch)
        *keySwitch = nullptr;
    return GetOwnSoundID() == soundId;
}

bool CSDSynthPatch::MatchesSoundIndex(int soundIndex, const CSDSynthSwitch** keySwitch) const
{
    if (keySwitch)
        *keySwitch = nullptr;
    return soundIndex == m_nPatchID;
}

bool CSDSynthPatch::HasSameSound(const CSDSynthPatch*) const
{
    // Patches of no particular kind equal nothing, so a substitute among them is never exchanged.
    return false;
}

bool CSDVoxariumMIDI::Read(QIODevice* device)
{
    return D::ReadString(device, &m_strName) && D::ReadByte(device, &m_nSubstitute) &&
           D::ReadByte(device, &m_nTremolo) && D::ReadInt(device, &m_nProgram) &&
           D::ReadInt(device, &m_nChannelMask) && D::ReadInt(device, &m_nBankHigh) &&
           D::ReadInt(device, &m_nBankLow) && D::ReadInt(device, &m_nPatchID) && D::ReadByte(device, &m_nReserved) &&
           D::ReadInt(device, &m_nLanguageWord);
}

bool CSDVoxariumMIDI::HasSameSound(const CSDSynthPatch* other) const
{
    // The cast turns null or another kind of patch into a plain false; between MIDI patches the
    // program number alone decides.
    const auto* midi = dynamic_cast<const CSDVoxariumMIDI*>(other);
    return midi && midi->m_nProgram == m_nProgram;
}

bool CSDVoxariumPro::Read(QIODevice* device)
{
    quint32 knobs = 0;
    // A knob takes at least 9 bytes, a one-byte name and an 8-byte double. The limit on the count
    // protects m_knobValues, which has room for kKnobCount values.
    if (!D::ReadString(device, &m_strName) || !D::ReadByte(device, &m_nSubstitute) ||
        !D::ReadInt(device, &m_nDefaultSwitch) || !D::ReadString(device, &m_strPatch) ||
        !D::ReadString(device, &m_strLibrary) || !D::ReadString(device, &m_strPath) ||
        !D::ReadCount(device, 9, &knobs) || knobs > quint32(kKnobCount))
        return false;
    // Names are appended while values are stored by index, so old names must go first or the two
    // would no longer line up.
    m_knobNames.RemoveAll();
    for (quint32 i = 0; i < knobs; ++i) {
        CMString name;
        if (!D::ReadString(device, &name) || !D::ReadDouble(device, &m_knobValues[i]))
            return false;
        m_knobNames.Add(name);
    }
    // Every patch has six knobs; the ones the record leaves out are neutral.
    for (int i = int(knobs); i < kKnobCount; ++i) {
        // With four knobs in the record, entries 4 and 5 are filled here. A common name and value
        // matter because HasSameSound compares all knobs.
        m_knobNames.Add(CMString(kEmptyKnobName));
        m_knobValues[i] = 0;
    }
    return D::ReadInt(device, &m_nPatchID) && D::ReadInt(device, &m_nVolumeID) && D::ReadInt(device, &m_nAttackID) &&
           D::ReadInt(device, &m_nSwitchID) && D::ReadByte(device, &m_nReserved) &&
           D::ReadInt(device, &m_nLanguageWord);
}

bool CSDVoxariumPro::MatchesSoundIndex(int soundIndex, const CSDSynthSwitch** keySwitch) const
{
    if (keySwitch)
        *keySwitch = nullptr;
    // An index of -1 stands for no sound and matches nothing, not even a patch whose own id is -1.
    if (soundIndex == -1)
        return false;
    // Going through the ID text lets an index match by way of a switch too, so the patch found may
    // have a different patch id.
    return MatchesSoundID(m_pOwner ? m_pOwner->GetSoundID(soundIndex) : CMString(), keySwitch);
}

bool CSDVoxariumPro::MatchesSoundID(const CMString& soundId, const CSDSynthSwitch** keySwitch) const
{
    if (keySwitch)
        *keySwitch = nullptr;
    const CMString own = GetOwnSoundID();
    if (soundId == own)
        return true;
    // A caller that passes no out switch could not learn which articulation is needed, so it gets
    // exact matches only.
    if (!keySwitch)
        return false;
    // Rules out unrelated sounds before any switch is tried. Letter case is ignored here, but the
    // comparison that decides is made on the finished candidate below.
    if (!soundId.contains(own, Qt::CaseInsensitive) && !own.contains(soundId, Qt::CaseInsensitive))
        return false;
    const CSDSynthSwitchDef* definition = m_pDevice ? m_pDevice->GetSwitchType(m_nSwitchID) : nullptr;
    if (!definition)
        return false;
    // Each articulation turns the own sound ID into another: "+word" appends ".word", "-word" removes ".word".
    const CSDRecordList<CSDSynthSwitch>& switches = definition->GetSwitchs();
    for (int i = 0; i < switches.GetSize(); ++i) {
        const CSDSynthSwitch* item = switches.GetAt(i);
        const CMString change = item->GetSoundIDChange();
        if (change == QLatin1String("[reset]"))
            continue;
        // Starts again from the own ID for each switch, so switches are never combined. Words
        // apply from left to right: "strings.violin" with "+solo +mute" gives
        // "strings.violin.solo.mute", and "strings.violin.mute" with "-mute" gives
        // "strings.violin". A word with neither sign changes nothing.
        QString candidate = own;
        CMStringArray parts;
        CSDKelDict::SplitString(change, parts, 128, CMString(" "));
        for (int p = 0; p < parts.GetSize(); ++p) {
            QString part = parts.GetAt(p);
            if (part.contains(QLatin1Char('+'))) {
                part.remove(QLatin1Char('+'));
                candidate += QLatin1Char('.') + part;
            } else if (part.contains(QLatin1Char('-'))) {
                part.remove(QLatin1Char('-'));
                candidate.remove(QLatin1Char('.') + part);
            }
        }
        if (candidate == soundId) {
            *keySwitch = item;
            return true;
        }
    }
    return false;
}

bool CSDVoxariumPro::HasSameSound(const CSDSynthPatch* other) const
{
    const auto* pro = dynamic_cast<const CSDVoxariumPro*>(other);
    // The patch id takes no direct part, so patches filed under different sounds can still be
    // equal. Comparing the knob counts here keeps the index in the loop below valid for both
    // patches.
    if (!pro || pro->GetFullPatchName() != GetFullPatchName() || pro->m_nVolumeID != m_nVolumeID ||
        pro->m_nAttackID != m_nAttackID || pro->m_nSwitchID != m_nSwitchID ||
        pro->m_knobNames.GetSize() != m_knobNames.GetSize())
        return false;
    for (int i = 0; i < m_knobNames.GetSize(); ++i) {
        if (pro->m_knobNames.GetAt(i) != m_knobNames.GetAt(i) || pro->m_knobValues[i] != m_knobValues[i])
            return false;
    }
    return true;
}

CSDSynthPatchCatagory::~CSDSynthPatchCatagory()
{
    Clear();
}

bool CSDSynthPatchCatagory::Read(QIODevice* device, bool midiPatches)
{
    CSDSynthesizer* owner = m_pOwner;
    const CSDSynthDev* synth = m_pDevice;
    // 28 and 34 are the bytes of the fixed fields plus one for each string, with no knobs in the
    // sample-player case. A change to either patch's Read has to be carried over here.
    return D::ReadString(device, &m_strName) &&
           ReadRecordList(
               device, midiPatches ? 28 : 34, m_patches,
               [owner, synth, midiPatches]() -> CSDSynthPatch* {
                   if (midiPatches)
                       return new CSDVoxariumMIDI(owner, synth);
                   return new CSDVoxariumPro(owner, synth);
               },
               [device](CSDSynthPatch* patch) { return patch->Read(device); });
}

void CSDSynthPatchCatagory::Clear()
{
    DeleteRecords(m_patches);
}

bool CSDSynthPatchCatagory::FindPatchBySoundID(const CSDSynthPatch** patch, const CMString& soundId,
                                               const CSDSynthSwitch** keySwitch) const
{
    for (int i = 0; i < m_patches.GetSize(); ++i) {
        if (m_patches.GetAt(i)->MatchesSoundID(soundId, keySwitch)) {
            *patch = m_patches.GetAt(i);
            return true;
        }
    }
    return false;
}

// Takes the first match and, if that is a substitute, looks through the whole category, including
// patches before it, for a primary with the same sound. Without one the substitute itself is the
// answer; on a miss the out patch is null.
bool CSDSynthPatchCatagory::FindPreferredPatchBySoundID(const CSDSynthPatch** patch, const CMString& soundId,
                                                        const CSDSynthSwitch** keySwitch) const
{
    const CSDSynthPatch* found = nullptr;
    for (int i = 0; i < m_patches.GetSize() && !found; ++i) {
        if (m_patches.GetAt(i)->MatchesSoundID(soundId, keySwitch))
            found = m_patches.GetAt(i);
    }
    *patch = found;
    if (!found)
        return false;
    if (found->IsSubstitute()) {
        for (int i = 0; i < m_patches.GetSize(); ++i) {
            const CSDSynthPatch* other = m_patches.GetAt(i);
            // The primary is not tested against the sound ID again. For sample-player patches the
            // switch already found still fits, because HasSameSound requires the same switch id.
            if (other != found && !other->IsSubstitute() && other->HasSameSound(found)) {
                *patch = other;
                break;
            }
        }
    }
    return true;
}

bool CSDSynthPatchCatagory::FindPatchBySoundIndex(const CSDSynthPatch** patch, int soundIndex,
                                                  const CSDSynthSwitch** keySwitch) const
{
    for (int i = 0; i < m_patches.GetSize(); ++i) {
        // The virtual call compares patch ids for MIDI patches and sound IDs for sample-player
        // ones. On a miss the out patch is left alone.
        if (m_patches.GetAt(i)->MatchesSoundIndex(soundIndex, keySwitch)) {
            *patch = m_patches.GetAt(i);
            return true;
        }
    }
    return false;
}
