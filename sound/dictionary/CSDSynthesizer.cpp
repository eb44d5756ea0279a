/*
 * Loads the dictionary and device files into fixed slots and answers lookups from them. A file is
 * read into a new object, which takes its slot only when the whole read succeeds. The slot number
 * decides the class, and the typed lookups rely on that when they cast. Records name each other by
 * position, so a localized name goes from the record to its language word, then to one entry of
 * that word, and falls back to the record's own name when a step finds nothing. Clear and the
 * destructor free everything the slots hold.
 */
#include "sound/dictionary/CSDSynthesizer.h"

#include "foundation/io/CMFile.h"
#include "sound/devices/CSDSynthDev.h"
#include "sound/dictionary/CSDClefStyles.h"
#include "sound/dictionary/CSDEnsembleList.h"
#include "sound/dictionary/CSDIds.h"
#include "sound/dictionary/CSDIndexedNoteStyles.h"
#include "sound/dictionary/CSDInstrumentList.h"
#include "sound/dictionary/CSDLanguageWords.h"
#include "sound/dictionary/CSDMIDIPresets.h"
#include "sound/dictionary/CSDStaveTypes.h"

#include <QFile>

namespace {

// The order is that of the Kind enum, because the kind is the index here and in the slots.
const char* const kDictionaryFiles[CSDSynthesizer::kDictionaryCount] = {
    "IDList.pak",         "ClefStyles.pak",        "StaveTypes.pak",    "InstrumentList.pak",
    "EnsembleList.pak",   "Indexednotestyles.pak", "LanguageWords.pak", "MIDI.presets"};
const char* const kDeviceFiles[CSDSynthesizer::kDeviceCount] = {"GM.dev", "Voxarium.dev", "VoxariumPro.dev"};

// Pairs a slot number with its class. The static casts in the lookups below depend on this
// pairing, so a changed class here needs the same change there. An unknown kind gives null.
CSDKelDict* MakeDictionary(int kind, CSDSynthesizer* owner)
{
    switch (kind) {
    case CSDSynthesizer::kIDList:
        return new CSDIds(owner);
    case CSDSynthesizer::kClefStyles:
        return new CSDClefStyles(owner);
    case CSDSynthesizer::kStaveTypes:
        return new CSDStaveTypes(owner);
    case CSDSynthesizer::kInstrumentList:
        return new CSDInstrumentList(owner);
    case CSDSynthesizer::kEnsembleList:
        return new CSDEnsembleList(owner);
    case CSDSynthesizer::kNoteStyles:
        return new CSDIndexedNoteStyles(owner);
    case CSDSynthesizer::kLanguageWords:
        return new CSDLanguageWords(owner);
    case CSDSynthesizer::kMIDIPresets:
        return new CSDMIDIPresets(owner);
    default:
        return nullptr;
    }
}

} // namespace

CSDSynthesizer::CSDSynthesizer() = default;

CSDSynthesizer::~CSDSynthesizer()
{
    Clear();
}

bool CSDSynthesizer::GetDictionaryFileName(int kind, CMString* name)
{
    // An outside number leaves the output untouched.
    if (kind < 0 || kind >= kDictionaryCount)
        return false;
    *name = CMString(kDictionaryFiles[kind]);
    return true;
}

bool CSDSynthesizer::GetDeviceFileName(int device, CMString* name)
{
    if (device < 0 || device >= kDeviceCount)
        return false;
    *name = CMString(kDeviceFiles[device]);
    return true;
}

bool CSDSynthesizer::Load(const QString& folder)
{
    // Only a file that cannot be opened stops this loop. One that opens but is refused as a
    // dictionary is passed over and loading goes on, whereas a refused device in the second loop
    // ends the load.
    for (int kind = 0; kind < kDictionaryCount; ++kind) {
        if (!LoadDictionary(kind, folder + QLatin1Char('/') + QLatin1String(kDictionaryFiles[kind])))
            return false;
    }
    for (int device = 0; device < kDeviceCount; ++device) {
        if (!LoadDevice(device, folder + QLatin1Char('/') + QLatin1String(kDeviceFiles[device])))
            return false;
    }
    return true;
}

bool CSDSynthesizer::LoadDictionary(int kind, const QString& path)
{
    QFile file(path);
    // The kind is tested before the file is opened, so an outside number touches no file.
    if (kind < 0 || kind >= kDictionaryCount || !file.open(QIODevice::ReadOnly))
        return false;
    // The result of the read is not passed on: true here means that the file was opened, and
    // GetDictionary tells whether the slot is filled.
    AddDictionary(kind, &file);
    return true;
}

bool CSDSynthesizer::AddDictionary(int kind, QIODevice* device)
{
    CSDKelDict* dictionary = MakeDictionary(kind, this);
    // This also guards the slot index below, as MakeDictionary gives null for every kind outside
    // the array.
    if (!dictionary)
        return false;
    if (!dictionary->Read(device)) {
        dictionary->Clear();
        delete dictionary;
        return false;
    }
    // The old dictionary is replaced only now, so a refused read leaves whatever the slot held
    // before. Pointers obtained earlier from the old dictionary, its records included, are invalid
    // from here on.
    delete m_dictionaries[kind];
    m_dictionaries[kind] = dictionary;
    return true;
}

CSDSynthDev* CSDSynthesizer::LoadDevice(int device, const QString& path)
{
    QFile file(path);
    if (device < 0 || device >= kDeviceCount || !file.open(QIODevice::ReadOnly))
        return nullptr;
    // The returned pointer is the slot's own; the database keeps ownership and the caller must not
    // delete it.
    return AddDevice(device, &file) ? m_devices[device] : nullptr;
}

bool CSDSynthesizer::AddDevice(int device, QIODevice* source)
{
    if (device < 0 || device >= kDeviceCount)
        return false;
    // As with dictionaries, the definition is built aside and an earlier device survives a failed
    // read.
    auto* definition = new CSDSynthDev(this);
    if (!definition->Read(source)) {
        definition->Clear();
        delete definition;
        return false;
    }
    delete m_devices[device];
    m_devices[device] = definition;
    return true;
}

void CSDSynthesizer::Clear()
{
    // The loops take references to the slots so that the pointers themselves become null. Lookups
    // then give their not-found values, the files can be loaded again, and the destructor may
    // follow an explicit Clear.
    for (CSDKelDict*& dictionary : m_dictionaries) {
        if (dictionary)
            dictionary->Clear();
        delete dictionary;
        dictionary = nullptr;
    }
    for (CSDSynthDev*& device : m_devices) {
        delete device;
        device = nullptr;
    }
}

CSDKelDict* CSDSynthesizer::GetDictionary(int kind) const
{
    return kind >= 0 && kind < kDictionaryCount ? m_dictionaries[kind] : nullptr;
}

CSDSynthDev* CSDSynthesizer::GetDevice(int index) const
{
    return index >= 0 && index < kDeviceCount ? m_devices[index] : nullptr;
}

CMString CSDSynthesizer::GetSoundID(int soundIndex) const
{
    // The cast holds because AddDictionary puts only what MakeDictionary builds for kIDList into
    // this slot. An empty slot is null and gives an empty text.
    const auto* ids = static_cast<const CSDIds*>(m_dictionaries[kIDList]);
    return ids ? ids->GetSoundID(soundIndex) : CMString();
}

CMString CSDSynthesizer::GetInstrumentID(int index) const
{
    const auto* ids = static_cast<const CSDIds*>(m_dictionaries[kIDList]);
    return ids ? ids->GetInstrumentID(index) : CMString();
}

CMString CSDSynthesizer::GetDrumSetName(int index) const
{
    const auto* ids = static_cast<const CSDIds*>(m_dictionaries[kIDList]);
    return ids ? ids->GetDrumSetName(index) : CMString();
}

const CSDStaveType* CSDSynthesizer::GetStaveTypeAt(int index) const
{
    // The index is a position in file order, the order in which ReadBody added the types.
    const auto* types = static_cast<const CSDStaveTypes*>(m_dictionaries[kStaveTypes]);
    return types ? types->GetStaves().GetAt(index) : nullptr;
}

const CSDNoteStyle* CSDSynthesizer::GetNoteStyle(int index) const
{
    const auto* styles = static_cast<const CSDIndexedNoteStyles*>(m_dictionaries[kNoteStyles]);
    return styles ? styles->GetNoteStyles().GetAt(index) : nullptr;
}

const CSDLanguageWord* CSDSynthesizer::GetLanguageWord(int index) const
{
    const auto* words = static_cast<const CSDLanguageWords*>(m_dictionaries[kLanguageWords]);
    return words ? words->GetWords().GetAt(index) : nullptr;
}

namespace {

// Takes the form as a plain int because NameForm is a protected enum that a free function cannot
// name. Cases 1, 2 and 3 are kStaffName, kShortName and kLongName, so the enum order must match
// here and in EntryName. The getters for these three are virtual, so a record class may supply its
// own texts.
CMString OwnName(const CSDSynthName* record, int form)
{
    switch (form) {
    case 1:
        return record->GetStaffName();
    case 2:
        return record->GetShortName();
    case 3:
        return record->GetLongName();
    default:
        return record->GetName();
    }
}

// An entry without the requested form gives its own plain name, so the text stays in the entry's
// language instead of going back to the record.
CMString EntryName(const CSDLanguage* entry, int form)
{
    switch (form) {
    case 1:
        return entry->GetStaffText();
    case 2:
        return entry->GetShortText();
    case 3:
        return entry->GetLongText();
    default:
        return entry->GetName();
    }
}

} // namespace

CMString CSDSynthesizer::GetLocalized(const CSDSynthName* record, int language, NameForm form) const
{
    if (!record)
        return CMString();
    // Fetched first because every later exit without a match returns it.
    const CMString own = OwnName(record, form);
    // A record with no language word, or a request for the stored names, needs no search.
    if (record->GetLanguageNames() == -1 || language == 1)
        return own;
    const CSDLanguageWord* word = GetLanguageWord(record->GetLanguageNames());
    // Numbers other than 0 and 2 have no language text to look for and end with the record's own
    // name.
    const char* wanted = language == 0 ? "Japanese" : language == 2 ? "Italian" : nullptr;
    if (!word || !wanted)
        return own;
    // The search starts at the position equal to the language number: from the first entry for Japanese,
    // from the third for Italian.
    const CSDRecordList<CSDLanguage>& entries = word->GetList();
    // The first match from the start position wins. For language 2 the entries at positions 0 and
    // 1 are not examined, so an Italian entry is found only from position 2 on.
    for (int i = language; i < entries.GetSize(); ++i) {
        if (entries.GetAt(i)->GetLanguage() == QLatin1String(wanted))
            return EntryName(entries.GetAt(i), form);
    }
    return own;
}

// Picks the entry by m_nLanguage alone, without comparing language texts. With m_nLanguage at 1
// this takes the word's second entry, while GetLocalized with language 1 returns the record's own
// name.
CMString CSDSynthesizer::GetByLanguagePosition(const CSDSynthName* record, NameForm form) const
{
    if (!record)
        return CMString();
    const CSDLanguageWord* word = GetLanguageWord(record->GetLanguageNames());
    // A negative language position skips the list and leads to the record's own name, as a missing
    // word does.
    const CSDLanguage* entry = word && m_nLanguage >= 0 ? word->GetList().GetAt(m_nLanguage) : nullptr;
    return entry ? EntryName(entry, form) : OwnName(record, form);
}

// This and the next three differ only in the name form; null records are handled in GetLocalized,
// which gives an empty text.
CMString CSDSynthesizer::GetLocalizedName(const CSDSynthName* record, int language) const
{
    return GetLocalized(record, language, kPlainName);
}

CMString CSDSynthesizer::GetLocalizedStaffName(const CSDSynthName* record, int language) const
{
    return GetLocalized(record, language, kStaffName);
}

CMString CSDSynthesizer::GetLocalizedShortName(const CSDSynthName* record, int language) const
{
    return GetLocalized(record, language, kShortName);
}

CMString CSDSynthesizer::GetLocalizedLongName(const CSDSynthName* record, int language) const
{
    return GetLocalized(record, language, kLongName);
}

// These four take no language argument and follow the database's current language position.
CMString CSDSynthesizer::GetLanguageName(const CSDSynthName* record) const
{
    return GetByLanguagePosition(record, kPlainName);
}

CMString CSDSynthesizer::GetLanguageStaffName(const CSDSynthName* record) const
{
    return GetByLanguagePosition(record, kStaffName);
}

CMString CSDSynthesizer::GetLanguageShortName(const CSDSynthName* record) const
{
    return GetByLanguagePosition(record, kShortName);
}

CMString CSDSynthesizer::GetLanguageLongName(const CSDSynthName* record) const
{
    return GetByLanguagePosition(record, kLongName);
}

int CSDSynthesizer::GetNativeInstrumentKind(int soundIndex) const
{
    const CMString id = GetSoundID(soundIndex);
    // The ID must contain ".native" and must not contain "keyboard", in any letter case. Without
    // an ID list the text is empty and the answer is 0.
    if (!id.contains(QLatin1String(".native"), Qt::CaseInsensitive) ||
        id.contains(QLatin1String("keyboard"), Qt::CaseInsensitive))
        return 0;
    // The position in this table plus one is the answer, so reordering it changes the numbers
    // callers get. An ID with ".native" and "phiri" matches at i = 2 and gives 3. If two names
    // occur in one ID, the earlier in the table wins.
    static const char* const kKinds[] = {"danso", "zode", "phiri", "senab", "hegm", "ajaeng"};
    for (int i = 0; i < 6; ++i) {
        if (id.contains(QLatin1String(kKinds[i]), Qt::CaseInsensitive))
            return i + 1;
    }
    // A native sound that matches none of the six names is treated like any other sound.
    return 0;
}
