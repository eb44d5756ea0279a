/*
 * Translates between the indexes a part keeps and the texts of sounds, instruments, presets and
 * bracket groups. The static lookups that need a catalogue ask Get(), which returns the registered
 * object or, after reporting that there is none, a headless one backed by a single constant table
 * object. Programs share the numbering of the sound list, except -1, which stands for the
 * percussion kit and is dealt with before the catalogue is asked. The registered object is not
 * owned, so its owner has to unregister it before destroying it.
 */
#include "score/services/ScSoundCatalogue.h"

#include "foundation/services/UnregisteredService.h"

#include "foundation/strings/CMStringList.h"

#include <QMap>
#include <vector>

namespace {

// The built-in catalogue. The sound-ID list is sparse: only the sounds of the built-in instruments are named,
// at fixed indexes, with the grand piano at 202 where the shipped dictionary has it. Indexes are what a part
// stores in memory; streams carry the texts, so files stay valid whichever dictionary reads them.
class BuiltInSoundCatalogue
{
public:
    // Three numberings meet here and must stay in step: an instrument's id is its position in both
    // m_instrumentIDs and m_instruments, its patch is a key of m_sounds (or -1), and m_presets
    // maps to instrument positions. Preset 40, for example, leads to position 3, the violin, whose
    // patch 500 is "strings.violin".
    BuiltInSoundCatalogue()
    {
        // The map sorts by key, so the order of these rows has no effect, but a key used twice
        // would keep just one of its texts.
        m_sounds = {
            {202, "keyboard.piano.grand"},
            {203, "keyboard.piano.electric"},
            {180, "keyboard.harpsichord"},
            {190, "keyboard.organ.pipe"},
            {600, "wind.reed.clarinet.b-flat"},
            {610, "wind.reed.oboe"},
            {615, "wind.reed.bassoon"},
            {620, "wind.flutes.flute"},
            {625, "wind.flutes.flute.piccolo"},
            {300, "brass.trumpet.b-flat"},
            {310, "brass.trombone"},
            {320, "brass.tuba"},
            {330, "brass.french-horn"},
            {500, "strings.violin"},
            {505, "strings.viola"},
            {510, "strings.cello"},
            {515, "strings.contrabass"},
            {400, "pluck.guitar.acoustic"},
            {405, "pluck.guitar.electric"},
            {410, "pluck.bass.electric"},
            {100, "drum.timpani"},
            {700, "voice.soprano"},
        };
        m_instrumentIDs = {"keyboard.piano",      "wind.clarinet.bflat", "drum.kit",      "strings.violin",
                           "brass.trumpet.bflat", "wind.flute",          "strings.cello", "voice.soprano"};
        // The transpositions are given as semitones, then steps: -2 and -1 for the B flat
        // instruments, which is also what DiatonicFromChromatic(-2) yields.
        m_instruments = {
            MakeInstrument(0, "Piano", "Pno.", "Grand Piano", 202, 0, 0, 0, 0, 21, 108, "KeyboardBracket", 2),
            MakeInstrument(1, "Clarinet in Bb", "Cl.", "Clarinet in B flat", 600, -2, -1, 0, 0, 50, 94,
                           "WoodwindBracket"),
            MakeInstrument(2, "Drum Set", "Dr.", "Drum Set", -1, 0, 0, 0, 0, 35, 81, "PercussionBracket"),
            MakeInstrument(3, "Violin", "Vln.", "Violin", 500, 0, 0, 0, 0, 55, 103, "StringsBracket"),
            MakeInstrument(4, "Trumpet in Bb", "Tpt.", "Trumpet in B flat", 300, -2, -1, 0, 0, 52, 82,
                           "BrassBracket"),
            MakeInstrument(5, "Flute", "Fl.", "Flute", 620, 0, 0, 0, 0, 60, 96, "WoodwindBracket"),
            MakeInstrument(6, "Violoncello", "Vc.", "Violoncello", 510, 0, 0, 0, 0, 36, 76, "StringsBracket"),
            MakeInstrument(7, "Soprano", "S.", "Soprano", 700, 0, 0, 0, 0, 60, 81, "SingerBracket"),
        };
        // General MIDI preset numbers of the built-in instruments; 128 is the percussion preset.
        m_presets = {{0, 0}, {71, 1}, {128, 2}, {40, 3}, {56, 4}, {73, 5}, {42, 6}, {52, 7}};
    }

    // value() returns an empty string for a key that is not in the map, so gaps such as 201 and
    // negative indexes need no range check.
    CMString GetSoundID(int index) const { return m_sounds.value(index); }
    int GetSoundIDIndex(const QString& text) const
    {
        // The map is keyed by index, so finding a text means walking the values; keys come in
        // ascending order, so the lowest index would win if a text were listed twice.
        for (auto it = m_sounds.cbegin(); it != m_sounds.cend(); ++it) {
            if (it.value() == text)
                return it.key();
        }
        return -1;
    }
    CMString GetInstrumentIDText(int index) const
    {
        return index >= 0 && index < static_cast<int>(m_instrumentIDs.size()) ? m_instrumentIDs[index]
                                                                              : CMString();
    }
    int FindInstrumentIDIndex(const QString& text) const
    {
        for (int i = 0; i < static_cast<int>(m_instrumentIDs.size()); ++i) {
            if (m_instrumentIDs[i] == text)
                return i;
        }
        return -1;
    }
    int GetInstrumentCount() const { return static_cast<int>(m_instruments.size()); }
    const ScInstrumentDef* GetInstrument(int index) const
    {
        // The pointer goes straight into the vector. It stays valid because the only catalogue
        // object is constant and the vector is not changed after construction.
        return index >= 0 && index < GetInstrumentCount() ? &m_instruments[index] : nullptr;
    }
    const ScInstrumentDef* GetPresetInstrument(int preset) const
    {
        // Presets are sparse, so find() separates a missing preset from one that maps to position
        // 0. Preset 0 gives the piano, preset 1 gives null.
        const auto it = m_presets.find(preset);
        return it == m_presets.cend() ? nullptr : GetInstrument(it.value());
    }

private:
    static ScInstrumentDef MakeInstrument(short id, const char* staffName, const char* shortName,
                                          const char* longName, int patch, int partChrom, int partDiat,
                                          int scoreChrom, int scoreDiat, int low, int high, const char* group,
                                          int staves = 1)
    {
        ScInstrumentDef def;
        def.nId = id;
        def.strStaffName = staffName;
        def.strShortName = shortName;
        def.strLongName = longName;
        def.nPatchId = patch;
        // The transpositions and key limits are narrowed without a check, so a new row must keep
        // its transpositions within -128 to 127 and its keys within 0 to 255.
        def.nPartChrom = static_cast<signed char>(partChrom);
        def.nPartDiat = static_cast<signed char>(partDiat);
        def.nScoreChrom = static_cast<signed char>(scoreChrom);
        def.nScoreDiat = static_cast<signed char>(scoreDiat);
        def.nLowestKey = static_cast<unsigned char>(low);
        def.nHighestKey = static_cast<unsigned char>(high);
        def.strBracketGroup = group;
        def.nStaves = staves;
        return def;
    }

    QMap<int, CMString> m_sounds;
    std::vector<CMString> m_instrumentIDs;
    std::vector<ScInstrumentDef> m_instruments;
    // Preset number to position in m_instruments, not to a patch id.
    QMap<int, int> m_presets;
};

const BuiltInSoundCatalogue& BuiltIn()
{
    // Built on the first call, so code that runs during static initialisation can use it without
    // depending on the order in which source files are initialised.
    static const BuiltInSoundCatalogue catalogue;
    return catalogue;
}

ScSoundCatalogue* g_pSoundCatalogue = nullptr;

// The position in this list is the group index that callers receive, so reordering the names
// changes the meaning of stored indexes. A list shorter than kBracketGroupCount would still
// compile, with null pointers at its end.
const char* const kBracketGroupNames[ScSoundCatalogue::kBracketGroupCount] = {
    "WoodwindBracket", "BrassBracket",  "TimpaniBracket", "PercussionBracket", "SingerBracket",
    "KeyboardBracket", "GuitarBracket", "StringsBracket", "NoBracket"};

// English instrument names of the translated names in string table 10, entries 7 to 24, in the order they are
// tested: the guitar's entry comes after the timpani's.
struct TranslatedInstrumentName
{
    int id;
    const char* english;
};
// The first match wins, so the order decides when two entries carry the same translation. Entries
// 9 and 10 both lead to "Flute".
const TranslatedInstrumentName kTranslatedInstrumentNames[] = {
    {8, "Piccolo"},          {9, "Flute"},            {10, "Flute"},           {11, "Bassoon"},
    {12, "Clarinet in Bb"},  {13, "Oboe"},            {14, "Trumpet in Bb"},   {15, "Trombone"},
    {16, "Tuba"},            {17, "Timpani(No Key)"}, {7, "Acoustic Guitar"},  {18, "Electric Guitar"},
    {19, "Bass Guitar"},     {20, "Accordion"},       {21, "Violin"},          {22, "Viola"},
    {23, "Violoncello"},     {24, "Contrabass"}};

} // namespace

const char* const ScSoundCatalogue::kPercussionKitSoundID = "percussion.kit";

ScSoundCatalogue::~ScSoundCatalogue() = default;

ScSoundCatalogue* ScSoundCatalogue::Get()
{
    if (g_pSoundCatalogue)
        return g_pSoundCatalogue;
    ReportUnregisteredService("ScSoundCatalogue");
    // The fallback is not stored in g_pSoundCatalogue, so a catalogue registered later is used
    // from the next call on, and Unregister never matches the fallback.
    static HeadlessScSoundCatalogue fallback;
    return &fallback;
}

void ScSoundCatalogue::Register(ScSoundCatalogue* catalogue)
{
    g_pSoundCatalogue = catalogue;
}

bool ScSoundCatalogue::Unregister(const ScSoundCatalogue* p)
{
    // Only the addresses are compared and p is not dereferenced, so an object may call this from
    // its own destructor.
    if (g_pSoundCatalogue != p)
        return false;
    g_pSoundCatalogue = nullptr;
    return true;
}

void ScSoundCatalogue::Reset()
{
    g_pSoundCatalogue = nullptr;
}

CMString HeadlessScSoundCatalogue::GetSoundID(int index) const
{
    return BuiltIn().GetSoundID(index);
}

int HeadlessScSoundCatalogue::GetSoundIDIndex(const QString& text) const
{
    return BuiltIn().GetSoundIDIndex(text);
}

CMString HeadlessScSoundCatalogue::GetInstrumentIDText(int index) const
{
    return BuiltIn().GetInstrumentIDText(index);
}

int HeadlessScSoundCatalogue::FindInstrumentIDIndex(const QString& text) const
{
    return BuiltIn().FindInstrumentIDIndex(text);
}

int HeadlessScSoundCatalogue::GetInstrumentCount() const
{
    return BuiltIn().GetInstrumentCount();
}

const ScInstrumentDef* HeadlessScSoundCatalogue::GetInstrument(int index) const
{
    return BuiltIn().GetInstrument(index);
}

const ScInstrumentDef* HeadlessScSoundCatalogue::GetPresetInstrument(int preset) const
{
    return BuiltIn().GetPresetInstrument(preset);
}

int HeadlessScSoundCatalogue::GetCataloguePatchID(const QString&) const
{
    return -1;
}

CMString ScSoundCatalogue::GetSoundIDOfProgram(int program)
{
    // The kit has to be tested first, because -1 is no index of the sound list and would give an
    // empty text, which reads back as the piano instead of a kit.
    if (program == kPercussionProgram)
        return CMString(kPercussionKitSoundID);
    return Get()->GetSoundID(program);
}

int ScSoundCatalogue::GetProgramOfSoundID(const QString& text)
{
    if (text == QLatin1String(kPercussionKitSoundID))
        return kPercussionProgram;
    const int index = Get()->GetSoundIDIndex(text);
    // An empty text is refused even if the catalogue finds an index for it, since a sparse list
    // may hold empty entries. With the built-in catalogue, program 201 gives an empty text and
    // therefore comes back as 202.
    return index >= 0 && !text.isEmpty() ? index : kFallbackProgram;
}

int ScSoundCatalogue::GetPresetPatchID(int preset)
{
    const ScInstrumentDef* def = Get()->GetPresetInstrument(preset);
    // The fallback covers a missing preset only. A preset that exists with patch -1, such as the
    // built-in drum set at 128, returns -1, the percussion program.
    return def ? def->nPatchId : kFallbackProgram;
}

int ScSoundCatalogue::FindPresetInstrumentByPatchID(int patchId)
{
    // The search ends before the percussion preset, so with the built-in catalogue patch -1 finds
    // nothing, although preset 128 has that patch. Patch 500 gives preset 40.
    for (int preset = 0; preset < 128; ++preset) {
        const ScInstrumentDef* def = Get()->GetPresetInstrument(preset);
        if (def && def->nPatchId == patchId)
            return preset;
    }
    return -1;
}

int ScSoundCatalogue::FindInstrumentByLongName(const QString& text)
{
    const ScSoundCatalogue* catalogue = Get();
    for (int i = 0; i < catalogue->GetInstrumentCount(); ++i) {
        // The result is used without a null test, so every catalogue must return a definition for
        // each index below its count. Only the long name counts: "Clarinet in B flat" gives 1 in
        // the built-in catalogue, the staff name "Clarinet in Bb" gives -1.
        if (catalogue->GetInstrument(i)->strLongName == text)
            return i;
    }
    return -1;
}

int ScSoundCatalogue::GetBracketGroupIndex(const QString& name)
{
    for (int i = 0; i < kBracketGroupCount; ++i) {
        if (name == QLatin1String(kBracketGroupNames[i]))
            return i;
    }
    // A caller cannot tell an unknown name from "WoodwindBracket" by the result, and an empty text
    // also ends up here.
    return 0;
}

CMString ScSoundCatalogue::GetBracketGroupName(int index)
{
    return index >= 0 && index < kBracketGroupCount ? CMString(kBracketGroupNames[index]) : CMString();
}

CMString ScSoundCatalogue::GetStandardInstrumentName(const QString& text)
{
    for (const TranslatedInstrumentName& entry : kTranslatedInstrumentNames) {
        const CMString translated = LoadTableString(10, entry.id);
        // Entries that load as empty are skipped; otherwise an empty input would match one of them
        // and come back as an instrument name.
        if (!translated.isEmpty() && translated == text)
            return CMString(entry.english);
    }
    return CMString(text);
}

int DiatonicFromChromatic(int semitones)
{
    // Each semitone has one fixed spelling: 6 counts as four steps, a diminished fifth, and 10 as
    // six steps, a minor seventh.
    static const int kStepOfSemitone[12] = {0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6};
    // A transposition below five octaves down has no entry in the table; it is read as five octaves down.
    const int n = semitones < -60 ? 0 : semitones + 60;
    // Adding 60 first keeps n from being negative, because % and / round towards zero in C++ and a
    // negative remainder would index before the table. The 35 takes the five added octaves off
    // again. For -2, n is 58: entry 10 is 6, plus 4 x 7, minus 35, gives -1. For 7, n is 67: 4 +
    // 35 - 35 gives 4.
    return kStepOfSemitone[n % 12] + (n / 12) * 7 - 35;
}
