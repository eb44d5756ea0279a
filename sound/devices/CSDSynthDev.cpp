/*
 * Loads a device definition, finds the patch that plays a sound, and arranges the device's sounds
 * in trees by the dotted components of their sound IDs. ReadHeader has to run before ReadBody,
 * because the header's load mechanism decides which patch type the patch list creates. Pitched
 * queries by sound ID or index walk the categories in order and fall back to the grand piano;
 * queries by bank serve MIDI devices only. The kept trees are built on first request under
 * m_treeLock and point at records they do not own, so Clear discards both together.
 */
#include "sound/devices/CSDSynthDev.h"

#include "sound/dictionary/CSDInstrumentList.h"
#include "sound/dictionary/CSDSynthesizer.h"

namespace {
const char* const kGrandPiano = "keyboard.piano.grand";
// Used both to build the lookup tree and to split the ID searched in it, so that the two break
// into components the same way.
constexpr int kFullDepth = 128;
} // namespace

CSDSynthDev::CSDSynthDev(CSDSynthesizer* owner) : CSDKelDict(owner) {}

CSDSynthDev::~CSDSynthDev()
{
    Clear();
}

bool CSDSynthDev::ReadHeader(QIODevice* device)
{
    if (!CSDKelDict::ReadHeader(device))
        return false;
    // The record is read into a fresh object and swapped in only on success, so a failed read
    // leaves the previous header in place.
    auto* header = new CSDSynthHeader(GetOwner());
    if (!header->Read(device)) {
        delete header;
        return false;
    }
    delete m_pHeader;
    m_pHeader = header;
    return true;
}

bool CSDSynthDev::ReadBody(QIODevice* device)
{
    // The calls follow the order of the lists in the file, and the first failure stops the rest.
    // Lists read before the failure stay filled until Clear.
    return ReadControlTypes(device) && ReadVolumeTypes(device) && ReadAttackTypes(device) &&
           ReadSwitchTypes(device) && ReadPatchList(device) && ReadDrumMapList(device);
}

bool CSDSynthDev::ReadControlTypes(QIODevice* device)
{
    // The second argument is the least number of bytes a record takes: two strings of at least one
    // byte, two 4-byte integers and the flag byte. The on and off values are optional and
    // therefore not counted.
    return ReadRecordList(device, 2 + 9, m_controls, GetOwner());
}

bool CSDSynthDev::ReadVolumeTypes(QIODevice* device)
{
    return ReadRecordList(device, 2 + 4, m_volumes, GetOwner());
}

bool CSDSynthDev::ReadAttackTypes(QIODevice* device)
{
    return ReadRecordList(device, 2 + 4, m_attacks, GetOwner());
}

bool CSDSynthDev::ReadSwitchTypes(QIODevice* device)
{
    // A switch definition takes at least a one-byte name and the 4-byte count of its switches.
    return ReadRecordList(device, 1 + 4, m_switches, GetOwner());
}

bool CSDSynthDev::ReadPatchList(QIODevice* device)
{
    // Decided once for the whole file.
    const bool midi = IsMIDIDevice();
    CSDSynthesizer* owner = GetOwner();
    // Categories also receive the device itself, which they hand to their patches; a sample-player
    // patch needs it to look up its switch definition. The header must be loaded by now, since
    // without one IsMIDIDevice answers false and the records would be read as sample-player
    // patches.
    return ReadRecordList(
        device, 1 + 4, m_categories, [owner, this] { return new CSDSynthPatchCatagory(owner, this); },
        [device, midi](CSDSynthPatchCatagory* category) { return category->Read(device, midi); });
}

bool CSDSynthDev::ReadDrumMapList(QIODevice* device)
{
    // At least a one-byte name, the patch id and the count of drum sounds.
    return ReadRecordList(device, 1 + 4 + 4, m_drumMaps, GetOwner());
}

void CSDSynthDev::Clear()
{
    delete m_pHeader;
    m_pHeader = nullptr;
    DeleteRecords(m_controls);
    DeleteRecords(m_volumes);
    DeleteRecords(m_attacks);
    DeleteRecords(m_switches);
    DeleteRecords(m_categories);
    DeleteRecords(m_drumMaps);
    // The tree items still point at the patches and drum sounds deleted above, so the trees have
    // to go as well. The next request builds them again from whatever is loaded then.
    std::lock_guard<std::mutex> lock(m_treeLock);
    m_pLookupTree.reset();
    m_pPitchedTree.reset();
    m_pUnpitchedTree.reset();
}

bool CSDSynthDev::IsMIDIDevice() const
{
    return m_pHeader && m_pHeader->GetPatchLoadMechanism() == QLatin1String("MIDI");
}

bool CSDSynthDev::GetPatchVolumeType(const CSDSynthPatch* patch, const CSDSynthVolume** type) const
{
    // The cast also covers a null patch: both that and a MIDI patch answer false and leave the out
    // type untouched. True with a null type means that the patch's id has no entry in the list.
    const auto* pro = dynamic_cast<const CSDVoxariumPro*>(patch);
    if (!pro)
        return false;
    *type = GetVolumeType(pro->GetVolumeID());
    return true;
}

bool CSDSynthDev::GetPatchAttackType(const CSDSynthPatch* patch, const CSDSynthAttack** type) const
{
    const auto* pro = dynamic_cast<const CSDVoxariumPro*>(patch);
    if (!pro)
        return false;
    *type = GetAttackType(pro->GetAttackID());
    return true;
}

bool CSDSynthDev::GetPatchBySoundID(const CSDSynthPatch** patch, const CMString& soundId, bool pitched,
                                    const CSDSynthSwitch** keySwitch) const
{
    const int count = m_categories.GetSize();
    // Drum kits are found by position, not by category name, and have no fallback: a miss leaves
    // the out patch as the caller set it. With five categories an unpitched query looks in number
    // 4 only, a pitched one in 0 to 3.
    if (!pitched)
        return count > 0 && m_categories.GetAt(count - 1)->FindPatchBySoundID(patch, soundId, keySwitch);
    for (int i = 0; i < count - 1; ++i) {
        if (m_categories.GetAt(i)->FindPatchBySoundID(patch, soundId, keySwitch))
            return true;
    }
    // The grand piano stands in for a sound the device lacks; the answer still says it was not found. The
    // piano itself is looked up once only.
    if (soundId != QLatin1String(kGrandPiano))
        GetPatchBySoundID(patch, CMString(kGrandPiano), true, keySwitch);
    return false;
}

// The preference works within one category: a substitute found in category 0 without an equal
// primary there is returned even if category 1 has a primary. Unpitched queries and the piano
// fallback take the first match without any preference.
bool CSDSynthDev::GetPreferredPatchBySoundID(const CSDSynthPatch** patch, const CMString& soundId, bool pitched,
                                             const CSDSynthSwitch** keySwitch) const
{
    const int count = m_categories.GetSize();
    if (!pitched)
        return count > 0 && m_categories.GetAt(count - 1)->FindPatchBySoundID(patch, soundId, keySwitch);
    for (int i = 0; i < count - 1; ++i) {
        // FindPreferredPatchBySoundID writes null to its out patch on a miss, so a local takes the
        // result and the caller's value survives until something is found.
        const CSDSynthPatch* found = nullptr;
        if (m_categories.GetAt(i)->FindPreferredPatchBySoundID(&found, soundId, keySwitch)) {
            *patch = found;
            return true;
        }
    }
    if (soundId != QLatin1String(kGrandPiano))
        GetPatchBySoundID(patch, CMString(kGrandPiano), true, keySwitch);
    return false;
}

bool CSDSynthDev::GetPatchBySoundIndex(const CSDSynthPatch** patch, int soundIndex, bool pitched,
                                       const CSDSynthSwitch** keySwitch) const
{
    const int count = m_categories.GetSize();
    if (!pitched)
        return count > 0 && m_categories.GetAt(count - 1)->FindPatchBySoundIndex(patch, soundIndex, keySwitch);
    for (int i = 0; i < count - 1; ++i) {
        if (m_categories.GetAt(i)->FindPatchBySoundIndex(patch, soundIndex, keySwitch))
            return true;
    }
    // No test for the piano is needed here, because the call goes to the search by sound ID, which
    // stops its own recursion.
    GetPatchBySoundID(patch, CMString(kGrandPiano), true, keySwitch);
    return false;
}

bool CSDSynthDev::GetPatchByBank(const CSDSynthPatch** patch, int category, int bankHigh, int bankLow) const
{
    *patch = nullptr;
    // This test is what permits the static_cast below: only a MIDI device's categories are filled
    // with CSDVoxariumMIDI patches.
    if (!IsMIDIDevice())
        return false;
    // An unknown category ends the query with a null out patch; the bank 0 fallback applies only
    // to a category that exists.
    const CSDSynthPatchCatagory* group = m_categories.GetAt(category);
    if (!group)
        return false;
    const CSDRecordList<CSDSynthPatch>& patches = group->GetCatagorys();
    for (int i = 0; i < patches.GetSize(); ++i) {
        const auto* midi = static_cast<const CSDVoxariumMIDI*>(patches.GetAt(i));
        if (midi->GetBankHigh() == bankHigh && midi->GetBankLow() == bankLow) {
            *patch = midi;
            return true;
        }
    }
    // The condition ends the recursion. A miss for category 3, bank 1/5 asks once more for 0, 0,
    // 0; if that misses too, the out patch stays null.
    if (category != 0 || bankHigh != 0 || bankLow != 0)
        GetPatchByBank(patch, 0, 0, 0);
    return false;
}

bool CSDSynthDev::IsUnpitchedCategory(int index) const
{
    const CSDSynthPatchCatagory* category = m_categories.GetAt(index);
    // On a MIDI device the last category counts whatever its name; on any device a category named
    // exactly "Unpitched" counts wherever it stands.
    return (IsMIDIDevice() && index == m_categories.GetSize() - 1) ||
           (category && category->GetName() == QLatin1String("Unpitched"));
}

// The caller owns the returned root, which carries the device name. The pitched tree merges
// patches along shared ID components, while the unpitched one gives each patch of the first
// unpitched category its own node under the root, with the drum sounds below it. withoutDrumSounds
// matters only for the unpitched tree.
CSDSoundItem* CSDSynthDev::BuildSoundTree(int depthLimit, bool unpitched, bool withoutDrumSounds) const
{
    auto* root = new CSDSoundItem(GetOwner(), m_pHeader ? m_pHeader->GetName() : CMString());
    for (int c = 0; c < m_categories.GetSize(); ++c) {
        const bool categoryUnpitched = IsUnpitchedCategory(c);
        const CSDRecordList<CSDSynthPatch>& patches = m_categories.GetAt(c)->GetCatagorys();
        if (!unpitched) {
            if (categoryUnpitched)
                continue;
            for (int p = 0; p < patches.GetSize(); ++p) {
                const CSDSynthPatch* patch = patches.GetAt(p);
                // Substitutes are left out, so a sound that only a substitute plays gets no entry
                // in the pitched tree.
                if (!patch->IsSubstitute())
                    AddToSoundTree(root, patch, patch->GetOwnSoundID(), depthLimit);
            }
        } else if (categoryUnpitched) {
            for (int p = 0; p < patches.GetSize(); ++p) {
                auto* item = new CSDSoundItem(GetOwner(), patches.GetAt(p)->GetName());
                root->AddSoundItem(item);
                item->AddPatch(patches.GetAt(p));
                if (!withoutDrumSounds)
                    AddDrumSoundsToSoundTree(item, patches.GetAt(p), depthLimit);
            }
            break;
        }
    }
    return root;
}

// Walks down as long as a child carries the next component, then lets AddSoundTreeBranch create
// the rest. With "wind.reed" present, "wind.reed.oboe" matches at k = 0 and 1, finds nothing at k
// = 2 and gets one new node, "oboe", below "reed".
void CSDSynthDev::AddToSoundTree(CSDSoundItem* node, const CSDSynthSoundID* sound, const CMString& soundId,
                                 int depthLimit) const
{
    CMStringArray components;
    SplitString(soundId, components, depthLimit, CMString("."));
    for (int k = 0; k < components.GetSize(); ++k) {
        const CSDSoundItem* next = nullptr;
        const CSDRecordList<CSDSoundItem>& children = node->GetSoundItemList();
        for (int i = 0; i < children.GetSize() && !next; ++i) {
            if (children.GetAt(i)->GetName() == components.GetAt(k))
                next = children.GetAt(i);
        }
        if (!next) {
            AddSoundTreeBranch(node, sound, components, k);
            return;
        }
        node = const_cast<CSDSoundItem*>(next);
    }
    AttachToSoundItem(node, sound);
}

void CSDSynthDev::AddSoundTreeBranch(CSDSoundItem* node, const CSDSynthSoundID* sound,
                                     const CMStringArray& components, int position) const
{
    // A new node has no children to match, so the remaining components are chained without a
    // search.
    for (int k = position; k < components.GetSize(); ++k) {
        auto* item = new CSDSoundItem(GetOwner(), components.GetAt(k));
        node->AddSoundItem(item);
        node = item;
    }
    AttachToSoundItem(node, sound);
}

void CSDSynthDev::AttachToSoundItem(CSDSoundItem* node, const CSDSynthSoundID* sound) const
{
    node->AddPatch(sound);
    const auto* list = GetOwner() ? dynamic_cast<const CSDInstrumentList*>(GetOwner()->GetDictionary(
                                        CSDSynthesizer::kInstrumentList))
                                  : nullptr;
    // A patch id of -1 means no sound; without this test it would link every instrument whose own
    // id is also -1.
    if (!list || sound->GetPatchID() == -1)
        return;
    const CSDRecordList<CSDInstrument>& instruments = list->GetInstruments();
    // Several instruments may share a patch id, so the loop runs through the whole list.
    for (int i = 0; i < instruments.GetSize(); ++i) {
        if (instruments.GetAt(i)->GetPatchID() == sound->GetPatchID())
            node->AddInstrument(instruments.GetAt(i));
    }
}

void CSDSynthDev::AddDrumSoundsToSoundTree(CSDSoundItem* node, const CSDSynthPatch* patch, int depthLimit) const
{
    for (int k = 0; k < m_drumMaps.GetSize(); ++k) {
        const CSDSynthDrumDef* kit = m_drumMaps.GetAt(k);
        if (kit->GetPatchID() != patch->GetPatchID())
            continue;
        const CSDRecordList<CSDSynthDrumSound>& sounds = kit->GetDrumSounds();
        for (int i = 0; i < sounds.GetSize(); ++i) {
            CMString soundId = GetOwner() ? GetOwner()->GetSoundID(sounds.GetAt(i)->GetPatchID()) : CMString();
            // The kit's node already stands for the unpitched branch, so the prefix is dropped:
            // "unpitched.drum.snare" becomes "drum" with "snare" below it.
            soundId.remove(QLatin1String("unpitched."));
            AddToSoundTree(node, sounds.GetAt(i), soundId, depthLimit);
        }
        // Only the first kit with the patch's id is used.
        return;
    }
}

// Follows the components as far as the tree goes and settles for the nearest sound. In a tree
// holding "strings.violin", the query "strings.solo.violin" enters "strings", skips "solo" and
// enters "violin". The first matching child decides: its answer is returned even when it is false,
// with no return to the siblings.
bool CSDSynthDev::FindInSoundTree(const CSDSynthName** sound, const CSDSoundItem* node,
                                  const CMStringArray& components, int start) const
{
    for (int k = start; k < components.GetSize(); ++k) {
        const CSDRecordList<CSDSoundItem>& children = node->GetSoundItemList();
        // A leaf cannot match further components, so a query more detailed than the tree gets the
        // leaf's own sound.
        if (children.GetSize() == 0)
            break;
        for (int i = 0; i < children.GetSize(); ++i) {
            if (children.GetAt(i)->GetName() == components.GetAt(k))
                return FindInSoundTree(sound, children.GetAt(i), components, k + 1);
        }
        // A component the tree lacks is skipped; the next is tried at the same node.
    }
    // A node without a sound borrows the first sound of its first child, looking one level down
    // and no further. Which child comes first depends on whether the tree was sorted.
    const CSDSynthName* found = node->GetPatchs().GetAt(0);
    if (!found && node->GetSoundItemList().GetSize() > 0)
        found = node->GetSoundItemList().GetAt(0)->GetPatchs().GetAt(0);
    if (!found)
        return false;
    *sound = found;
    return true;
}

void CSDSynthDev::SortSoundTree(CSDSoundItem* node) const
{
    if (!node)
        return;
    node->SortSoundItems();
    const CSDRecordList<CSDSoundItem>& children = node->GetSoundItemList();
    for (int i = 0; i < children.GetSize(); ++i)
        SortSoundTree(children.GetAt(i));
}

const CSDSoundItem* CSDSynthDev::GetSoundTree(int depthLimit, bool unpitched, bool withoutDrumSounds) const
{
    std::lock_guard<std::mutex> lock(m_treeLock);
    // One tree is kept for each value of unpitched. The lock is held while building, and
    // std::mutex is not recursive, so BuildSoundTree and SortSoundTree must not call back into
    // GetSoundTree or GetLookupSoundTree. The device keeps ownership, and the returned pointer
    // ends with Clear.
    std::unique_ptr<CSDSoundItem>& tree = unpitched ? m_pUnpitchedTree : m_pPitchedTree;
    if (!tree) {
        tree.reset(BuildSoundTree(depthLimit, unpitched, withoutDrumSounds));
        SortSoundTree(tree.get());
    }
    return tree.get();
}

const CSDSoundItem* CSDSynthDev::GetLookupSoundTree() const
{
    std::lock_guard<std::mutex> lock(m_treeLock);
    // Left unsorted, unlike the browsing trees, so "first child" in FindInSoundTree means the
    // first one loaded.
    if (!m_pLookupTree)
        m_pLookupTree.reset(BuildSoundTree(kFullDepth, false, true));
    return m_pLookupTree.get();
}

// A result is the nearest patch, not proof of a match: if no component is known, the search stays
// at the root and may answer with the first sound of its first child.
const CSDSynthPatch* CSDSynthDev::FindPatchInSoundTree(const CMString& soundId) const
{
    CMStringArray components;
    SplitString(soundId, components, kFullDepth, CMString("."));
    const CSDSynthName* sound = nullptr;
    if (!FindInSoundTree(&sound, GetLookupSoundTree(), components, 0))
        return nullptr;
    return dynamic_cast<const CSDSynthPatch*>(sound);
}
