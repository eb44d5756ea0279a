/*
 * Loads the sound dictionaries and device definitions from Qt resources into one shared object and
 * answers lookups over them by position, id, name or sound. GetInstance builds that object on
 * first use and publishes it once loading is done; after that the queries read it without a lock.
 * When a dictionary or record is absent, the instance queries fall back to -1, 0, null, an empty
 * string or a default code. Presets and catalogue names are resolved in steps, from preset to
 * instrument id to definition to sound.
 */
#include "sound/dictionary/CSoundDB.h"

#include "foundation/strings/CMStringList.h"
#include "sound/dictionary/CSDClefStyles.h"
#include "sound/dictionary/CSDEnsembleList.h"
#include "sound/dictionary/CSDIds.h"
#include "sound/dictionary/CSDIndexedNoteStyles.h"
#include "sound/dictionary/CSDInstrumentList.h"
#include "sound/dictionary/CSDLanguageWords.h"
#include "sound/dictionary/CSDMIDIPresets.h"
#include "sound/dictionary/CSDStaveTypes.h"
#include "sound/dictionary/DrumKitAliases.h"
#include "sound/instruments/InstrumentCatalogue.h"

#include <QFile>
#include <atomic>
#include <mutex>

// The resources live in a static library; naming them once keeps the linker from dropping them.
static void InitDictionaryResources()
{
    // Q_INIT_RESOURCE must not be used inside a namespace, so this function stays outside the
    // unnamed one below.
    Q_INIT_RESOURCE(cantivo_sound_dictionary);
}

namespace {

std::atomic<CSoundDB*> gpSoundDB{nullptr};
std::mutex gSoundDBLock;

// The position of a name is the bracket group number that settings store and write to parts, so
// the order must stay fixed. The size has to agree with GetBracketGroupCount, which bounds the
// accesses to this table.
const char* const kBracketGroups[9] = {"WoodwindBracket", "BrassBracket",  "TimpaniBracket",
                                       "PercussionBracket", "SingerBracket", "KeyboardBracket",
                                       "GuitarBracket",   "StringsBracket", "NoBracket"};

struct ClefTypeOfStyle
{
    const char* id;
    quint8 type;
};
// Several styles share one score clef type: the tablature clefs give 1 like the treble clef, and
// "clef.bass.up.15" gives 11 like "clef.bass.up.8". The key is the id, so the order of the clef
// style dictionary does not matter here.
const ClefTypeOfStyle kClefTypes[] = {
    {"clef.null", 0},          {"clef.treble", 1},         {"clef.violin.french", 1}, {"clef.tab", 1},
    {"clef.tab.small", 1},     {"clef.tab.small.taller", 1}, {"clef.tab.taller", 1},  {"clef.bass", 2},
    {"clef.baritone.f", 2},    {"clef.sub-bass.f", 2},     {"clef.soprano", 3},       {"clef.soprano.mezzo", 4},
    {"clef.alto", 5},          {"clef.tenor", 6},          {"clef.tenor.down.8", 6},  {"clef.baritone.c", 6},
    {"clef.treble.up.8", 9},   {"clef.treble.up.15", 9},   {"clef.treble.down.8", 10},
    {"clef.treble.down.8.bracketed", 10}, {"clef.bass.up.8", 11}, {"clef.bass.up.15", 11},
    {"clef.bass.down.8", 12},  {"clef.percussion", 13},    {"clef.percussion_2", 13}, {"clef.treble.down.8.old", 14}};

} // namespace

// The trailing slash is needed because file names are appended directly.
const char* const CSoundDB::kResourceFolder = ":/Dictionary/Resources/dictionary/";

CSoundDB* CSoundDB::GetInstance()
{
    // The acquire load pairs with the release store below, so a thread that sees the pointer also
    // sees the records loaded before it was stored.
    CSoundDB* instance = gpSoundDB.load(std::memory_order_acquire);
    if (instance)
        return instance;
    std::lock_guard<std::mutex> lock(gSoundDBLock);
    // Another thread may have finished loading while this one waited for the lock, so the pointer
    // is tested again. Relaxed order is enough because the mutex already orders the two threads.
    instance = gpSoundDB.load(std::memory_order_relaxed);
    if (!instance) {
        instance = CreateInstance();
        gpSoundDB.store(instance, std::memory_order_release);
    }
    return instance;
}

// The pointer is cleared before the delete, both under the lock, so a first call arriving
// meanwhile waits and then builds a new database. The lock does not cover callers that already
// hold the old pointer; they must be done with it first.
void CSoundDB::ReleaseInstance()
{
    std::lock_guard<std::mutex> lock(gSoundDBLock);
    CSoundDB* instance = gpSoundDB.exchange(nullptr);
    delete instance;
}

CSoundDB* CSoundDB::CreateInstance()
{
    InitDictionaryResources();
    InitInstrumentCatalogue();
    auto* db = new CSoundDB;
    const QString folder = QLatin1String(kResourceFolder);
    for (int kind = 0; kind < kDictionaryCount; ++kind) {
        CMString name;
        GetDictionaryFileName(kind, &name);
        db->LoadDictionary(kind, folder + name);
    }
    for (int device = 0; device < kDeviceCount; ++device) {
        CMString name;
        GetDeviceFileName(device, &name);
        db->LoadDevice(device, folder + name);
    }
    return db;
}

int CSoundDB::GetSoundIDIndex(const QString& text) const
{
    const auto* ids = static_cast<const CSDIds*>(GetDictionary(kIDList));
    return ids ? ids->FindSoundID(text) : -1;
}

int CSoundDB::GetInstrumentIDIndex(const QString& text) const
{
    const auto* ids = static_cast<const CSDIds*>(GetDictionary(kIDList));
    return ids ? ids->FindInstrumentID(text) : -1;
}

const CSDInstrument* CSoundDB::GetInstrument(int index) const
{
    const auto* list = static_cast<const CSDInstrumentList*>(GetDictionary(kInstrumentList));
    return list ? list->GetInstruments().GetAt(index < 0 ? 0 : index) : nullptr;
}

int CSoundDB::GetInstrumentCount() const
{
    const auto* list = static_cast<const CSDInstrumentList*>(GetDictionary(kInstrumentList));
    return list ? list->GetInstruments().GetSize() : 0;
}

// Scans from the start, so with duplicate ids the earliest record wins. The test for -1 comes
// first, so a record that itself carries -1 is not found.
const CSDInstrument* CSoundDB::GetInstrumentByID(int id) const
{
    const auto* list = static_cast<const CSDInstrumentList*>(GetDictionary(kInstrumentList));
    if (!list || id == -1)
        return nullptr;
    const CSDRecordList<CSDInstrument>& instruments = list->GetInstruments();
    for (int i = 0; i < instruments.GetSize(); ++i) {
        if (instruments.GetAt(i)->GetId() == id)
            return instruments.GetAt(i);
    }
    return nullptr;
}

const CSDInstrument* CSoundDB::GetPresetInstrument(int preset) const
{
    const auto* presets = static_cast<const CSDMIDIPresets*>(GetDictionary(kMIDIPresets));
    // The bound is the table's own size, not 128, which keeps the drum set entry reachable.
    if (!presets || preset < 0 || preset >= presets->GetSize())
        return nullptr;
    return GetInstrumentByID(presets->GetInstrumentID(preset));
}

int CSoundDB::FindInstrumentByLongName(const QString& text) const
{
    const auto* list = static_cast<const CSDInstrumentList*>(GetDictionary(kInstrumentList));
    if (!list)
        return -1;
    const CSDRecordList<CSDInstrument>& instruments = list->GetInstruments();
    for (int i = 0; i < instruments.GetSize(); ++i) {
        if (instruments.GetAt(i)->GetLongName() == text)
            return i;
    }
    return -1;
}

// The fixed bound of 128 leaves out the drum set; a shorter preset table just yields null for the
// rest. Each step scans the instrument list again through GetInstrumentByID.
const CSDInstrument* CSoundDB::FindPresetInstrumentByPatchID(int patchID) const
{
    for (int preset = 0; preset < 128; ++preset) {
        const CSDInstrument* instrument = GetPresetInstrument(preset);
        if (instrument && instrument->GetPatchID() == patchID)
            return instrument;
    }
    return nullptr;
}

// Unlike FindPresetInstrumentByPatchID this runs over the whole table, so the drum set can match
// too: a sound found at that entry alone gives 128.
quint8 CSoundDB::GetPresetByPatchID(int patchID) const
{
    const auto* presets = static_cast<const CSDMIDIPresets*>(GetDictionary(kMIDIPresets));
    for (int preset = 0; presets && preset < presets->GetSize(); ++preset) {
        const CSDInstrument* instrument = GetPresetInstrument(preset);
        if (instrument && instrument->GetPatchID() == patchID)
            return quint8(preset);
    }
    return 0;
}

int CSoundDB::GetCataloguePatchID(const QString& name) const
{
    int result = -1;
    const std::vector<CDefaultInstrument_Info>& rows = GetDefaultInstruments();
    // There is no break on a match, so a later row of the same name replaces the result, even with
    // -1 when its program is 0 or has no preset.
    for (const CDefaultInstrument_Info& row : rows) {
        if (row.m_strName != name)
            continue;
        // Catalogue programs count from 1 and presets from 0: program 1 reads preset 0, program
        // 128 reads preset 127.
        const CSDInstrument* instrument = row.m_nProgram >= 1 ? GetPresetInstrument(row.m_nProgram - 1) : nullptr;
        result = instrument ? instrument->GetPatchID() : -1;
    }
    return result;
}

const CSDInstrument* CSoundDB::FindInstrumentByPatch(int patchID, int instrumentID) const
{
    const CSDInstrument* reference = GetInstrumentByID(instrumentID);
    const auto* list = dynamic_cast<const CSDInstrumentList*>(GetDictionary(kInstrumentList));
    CSDRecordList<CSDInstrument> found;
    if (!list || !list->GetInstrumentsByPatchID(patchID, &found))
        return reference;
    // Definitions that share a sound can differ in stave and clef, so both must agree with the
    // reference. Without a reference the loop is skipped and the first match is returned.
    for (int i = 0; reference && i < found.GetSize(); ++i) {
        if (found.GetAt(i)->GetStaveTypeId() == reference->GetStaveTypeId() &&
            found.GetAt(i)->GetClef() == reference->GetClef())
            return found.GetAt(i);
    }
    return found.GetAt(0);
}

int CSoundDB::GetEnsembleCount() const
{
    const auto* list = static_cast<const CSDEnsembleList*>(GetDictionary(kEnsembleList));
    return list ? list->GetEnsembles().GetSize() : 0;
}

const CSDEnsemble* CSoundDB::GetEnsemble(int index) const
{
    const auto* list = static_cast<const CSDEnsembleList*>(GetDictionary(kEnsembleList));
    return list ? list->GetEnsembles().GetAt(index) : nullptr;
}

const CSDStaveType* CSoundDB::FindStaveType(const QString& id) const
{
    const auto* types = static_cast<const CSDStaveTypes*>(GetDictionary(kStaveTypes));
    if (!types)
        return nullptr;
    for (int i = 0; i < types->GetStaves().GetSize(); ++i) {
        if (types->GetStaves().GetAt(i)->GetId() == id)
            return types->GetStaves().GetAt(i);
    }
    return nullptr;
}

CMString CSoundDB::GetStaveTypeID(int index) const
{
    const CSDStaveType* type = GetStaveTypeAt(index);
    return type ? type->GetId() : CMString();
}

int CSoundDB::GetClefStyleIndex(const QString& id) const
{
    const auto* styles = static_cast<const CSDClefStyles*>(GetDictionary(kClefStyles));
    for (int i = 0; styles && i < styles->GetStyles().GetSize(); ++i) {
        if (styles->GetStyles().GetAt(i)->GetId() == id)
            return i;
    }
    return -1;
}

const CSDClefStyle* CSoundDB::FindClefStyle(const QString& id) const
{
    const auto* styles = static_cast<const CSDClefStyles*>(GetDictionary(kClefStyles));
    const int index = GetClefStyleIndex(id);
    // An unknown id gives index -1, which must not reach GetAt.
    return styles && index >= 0 ? styles->GetStyles().GetAt(index) : nullptr;
}

CMString CSoundDB::GetClefStyleID(int index) const
{
    const auto* styles = static_cast<const CSDClefStyles*>(GetDictionary(kClefStyles));
    const CSDClefStyle* style = styles ? styles->GetStyles().GetAt(index) : nullptr;
    return style ? style->GetId() : CMString();
}

// Goes from position to id to type. A position without a style matches no entry and ends at 1,
// whereas "clef.null" is a known style and gives 0.
quint8 CSoundDB::GetClefType(int index) const
{
    const CMString id = GetClefStyleID(index);
    for (const ClefTypeOfStyle& entry : kClefTypes) {
        if (id == QLatin1String(entry.id))
            return entry.type;
    }
    return 1;
}

quint8 CSoundDB::GetNoteHead(int index) const
{
    const CSDNoteStyle* style = GetNoteStyle(index);
    return style ? quint8(style->GetNoteHead0()) : 1;
}

CMString CSoundDB::GetLanguageWordID(int index) const
{
    const CSDLanguageWord* word = GetLanguageWord(index);
    return word ? word->GetId() : CMString();
}

CMString CSoundDB::GetBracketGroupName(int index)
{
    return index >= 0 && index < GetBracketGroupCount() ? CMString(kBracketGroups[index]) : CMString();
}

int CSoundDB::GetBracketGroupIndex(const QString& name)
{
    for (int i = 0; i < GetBracketGroupCount(); ++i) {
        if (name == QLatin1String(kBracketGroups[i]))
            return i;
    }
    return 0;
}

// Rewrites the argument in place. A sound whose entry has the drum name "Snare Drum 1" becomes
// "Snare Drum 1 unpitched.drum.medium.snare drum.snares on".
void CSoundDB::GetDrumKitAlias(CMString& soundID)
{
    const DrumKitAlias* alias = FindDrumKitAlias(soundID);
    if (alias)
        soundID = CMString(alias->drumName) + QLatin1Char(' ') + QLatin1String(alias->target);
}
