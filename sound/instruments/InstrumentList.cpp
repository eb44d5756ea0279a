/*
 * Turns the static catalogue into the working instrument list, gives drum kits their default
 * drums, and serves the rows of the instrument tree. The drum mappings and tree texts are built
 * once, on first use, through GetTables, which also readies the catalogue and string tables.
 * InitInstrumentList then makes one CInstrumentInfo for each catalogue row, writes kits missing
 * from the drum-set file into it, and reads that file back over the defaults. The list lives in
 * one static store that can be rebuilt or released at run time, while the tables stay for the rest
 * of the program.
 */
#include "sound/instruments/InstrumentList.h"

#include "foundation/containers/CMPtrArray.h"
#include "foundation/strings/CMStringList.h"
#include "settings/drums/CInstrumentInfo.h"
#include "settings/drums/DefaultDrumTable.h"
#include "settings/drums/InstrumentDrumFile.h"
#include "settings/env/CIniFile_Drum.h"
#include "sound/instruments/InstrumentCatalogue.h"
#include "sound/instruments/InstrumentGroups.h"
#include "sound/instruments/NoteNames.h"

#include <QDir>
#include <QFileInfo>

#include <memory>
#include <mutex>
#include <vector>

namespace {

// A mapping as a plain constant. Names from the string table can only be looked up at run time, so
// GetTables turns each row into a DRUM_MAP_INFO and the other code reads only those.
struct DrumMapRow
{
    const char* name; // null: entry stringId of string table 11
    // Read only when name is null; the rows with a literal name carry -1.
    int stringId;
    // Picks the drum that the row switches on, so it must lie below CInstrumentInfo::kKeyCount as
    // well as fit in a byte.
    int key;
    bool mouse;
    int head;
    // 0 is a real position: key 65 of "Percussion(5-Line)" has it. An unused drum also gets 0 in
    // InitInstrumentDrumTable, so only m_bUsed tells the two apart.
    int pos;
};

// The rows that share a name make up one kit: "Drum Set" has eleven, "Triangle" one.
// GetDefaultDrumMap exposes the row order through its index. If kDefaultDrumMapCount were raised
// without adding a row, the array would still compile, with a last row of null name and string id
// 0.
const DrumMapRow kDrumMaps[kDefaultDrumMapCount] = {
    {"Drum Set", -1, 36, true, 1, -1},
    {"Drum Set", -1, 37, true, 11, -8},
    {"Drum Set", -1, 38, true, 1, -5},
    {"Drum Set", -1, 41, true, 1, -2},
    {"Drum Set", -1, 42, true, 4, -9},
    {"Drum Set", -1, 43, true, 1, -3},
    {"Drum Set", -1, 45, false, 1, -4},
    {"Drum Set", -1, 47, true, 1, -6},
    {"Drum Set", -1, 48, true, 1, -7},
    {"Drum Set", -1, 49, true, 2, -10},
    {"Drum Set", -1, 51, true, 2, -11},
    {"Percussion(1-Line)", -1, 38, true, 1, -4},
    {"Percussion(5-Line)", -1, 35, true, 1, -1},
    {"Percussion(5-Line)", -1, 49, true, 2, -11},
    {"Percussion(5-Line)", -1, 54, false, 3, -7},
    {"Percussion(5-Line)", -1, 60, false, 1, -9},
    {"Percussion(5-Line)", -1, 61, false, 1, -8},
    {"Percussion(5-Line)", -1, 63, false, 1, -5},
    {"Percussion(5-Line)", -1, 64, false, 1, -3},
    {"Percussion(5-Line)", -1, 65, false, 1, 0},
    {"Percussion(5-Line)", -1, 66, false, 1, 1},
    {"Percussion(5-Line)", -1, 69, false, 9, -4},
    {"Percussion(5-Line)", -1, 76, true, 12, -3},
    {"Percussion(5-Line)", -1, 77, true, 12, -2},
    {"Percussion(5-Line)", -1, 81, false, 7, -5},
    {"Percussion(5-Line)", -1, 83, false, 19, -1},
    {"Percussion(5-Line)", -1, 84, false, 15, -6},
    {"Snare Drum", -1, 38, true, 1, -4},
    {"Cymbals", -1, 49, true, 1, -4},
    {"Tambourine", -1, 54, true, 1, -4},
    {"Triangle", -1, 81, true, 1, -4},
    // Named like the five-line percussion rows of the string table, so that they serve them.
    {nullptr, 70, 52, true, 1, -5},
    {nullptr, 71, 49, true, 1, -6},
    {nullptr, 72, 38, true, 1, -5},
    {nullptr, 73, 50, true, 1, -1},
};

// One line of the instrument tree. Its text begins with a digit and a colon that give the depth,
// and the strings taken from the table need the same prefix, because the readers below cut it off.
struct TreeRow
{
    const char* text; // null: entry stringId of string table 11
    int stringId;
};

// The index of a row names a place in the tree, not an instrument: "3:Piccolo" is both 27 and 220.
// Inserting a row shifts the index of all rows after it, and kInstrumentTreeCount has to grow with
// it.
const TreeRow kTree[kInstrumentTreeCount] = {
    {nullptr, 74}, // 0
    {nullptr, 75}, // 1
    {nullptr, 76}, // 2
    {nullptr, 77}, // 3
    {nullptr, 78}, // 4
    {nullptr, 79}, // 5
    {nullptr, 80}, // 6
    {nullptr, 81}, // 7
    {nullptr, 82}, // 8
    {nullptr, 83}, // 9
    {nullptr, 84}, // 10
    {nullptr, 85}, // 11
    {nullptr, 86}, // 12
    {nullptr, 87}, // 13
    {nullptr, 88}, // 14
    {nullptr, 89}, // 15
    {nullptr, 90}, // 16
    {nullptr, 91}, // 17
    {nullptr, 92}, // 18
    {nullptr, 93}, // 19
    {nullptr, 94}, // 20
    {nullptr, 95}, // 21
    {nullptr, 96}, // 22
    {nullptr, 97}, // 23
    {nullptr, 98}, // 24
    {nullptr, 99}, // 25
    {nullptr, 100}, // 26
    {"3:Piccolo", -1}, // 27
    {"3:Eb Flute", -1}, // 28
    {"3:Flute", -1}, // 29
    {"3:Alto Flute", -1}, // 30
    {"3:Bass Flute", -1}, // 31
    {"3:Oboe", -1}, // 32
    {"3:Oboe d'Amore", -1}, // 33
    {"3:Cor Anglais", -1}, // 34
    {"3:English Horn", -1}, // 35
    {"3:Baritone Oboe", -1}, // 36
    {"3:Bass Oboe", -1}, // 37
    {"3:Clarinet in Ab", -1}, // 38
    {"3:Clarinet in Eb", -1}, // 39
    {"3:Clarinet in Bb", -1}, // 40
    {"3:Clarinet in A", -1}, // 41
    {"3:Basset Horn", -1}, // 42
    {"3:Bass Clarinet in Bb", -1}, // 43
    {"3:Contrabass Clarinet", -1}, // 44
    {"3:Soprano Saxophone", -1}, // 45
    {"3:Alto Saxophone", -1}, // 46
    {"3:Tenor Saxophone", -1}, // 47
    {"3:Baritone Saxophone", -1}, // 48
    {"3:Bass Saxophone", -1}, // 49
    {"3:Bassoon", -1}, // 50
    {"3:Contrabassoon", -1}, // 51
    {"3:Recorder", -1}, // 52
    {"3:Blown Bottle", -1}, // 53
    {"3:Shakuhachi", -1}, // 54
    {"3:Whistling", -1}, // 55
    {"3:Ocarina", -1}, // 56
    {"3:Harmonica", -1}, // 57
    {"3:Shanai", -1}, // 58
    {nullptr, 101}, // 59
    {"3:Horn in F", -1}, // 60
    {"3:Horn in F(No Key)", -1}, // 61
    {"3:Mellophone in F", -1}, // 62
    {"3:Trumpet in D", -1}, // 63
    {"3:Trumpet in C", -1}, // 64
    {"3:Trumpet in Bb", -1}, // 65
    {"3:Trumpet in Bb(No Key)", -1}, // 66
    {"3:Trumpet(Muted)", -1}, // 67
    {"3:Cornet in Bb", -1}, // 68
    {"3:Trombone", -1}, // 69
    {"3:Alto Trombone", -1}, // 70
    {"3:Tenor Trombone", -1}, // 71
    {"3:Bass Trombone", -1}, // 72
    {"3:Baritone in C", -1}, // 73
    {"3:Euphonium", -1}, // 74
    {"3:Tuba", -1}, // 75
    {"3:Tuba in F", -1}, // 76
    {"3:Ophicleide", -1}, // 77
    {"3:Cimbasso in Bb", -1}, // 78
    {nullptr, 102}, // 79
    {"3:Timpani(No Key)", -1}, // 80
    {"3:Timpani(With Key)", -1}, // 81
    {"3:Drum Set", -1}, // 82
    {"3:Percussion(1-Line)", -1}, // 83
    {"3:Percussion(5-Line)", -1}, // 84
    {"3:Snare Drum", -1}, // 85
    {"3:Cymbals", -1}, // 86
    {"3:Tambourine", -1}, // 87
    {"3:Triangle", -1}, // 88
    {"3:Crotales", -1}, // 89
    {"3:Glockenspiel", -1}, // 90
    {"3:Vibraphone", -1}, // 91
    {"3:Marimba", -1}, // 92
    {"3:Xylophone", -1}, // 93
    {"3:Tubular bells", -1}, // 94
    {"3:Tinkle Bell", -1}, // 95
    {"3:Agogo", -1}, // 96
    {"3:Steel Drums", -1}, // 97
    {"3:Woodblock", -1}, // 98
    {"3:Taiko Drum", -1}, // 99
    {"3:Melodic Tom", -1}, // 100
    {nullptr, 103}, // 101
    {"3:Acoustic Guitar", -1}, // 102
    {"3:Classical Guitar", -1}, // 103
    {"3:Jazz Guitar", -1}, // 104
    {"3:Electric Guitar", -1}, // 105
    {"3:Electric Guitar(Muted)", -1}, // 106
    {"3:Bass Guitar", -1}, // 107
    {"3:Fretless Bass Guitar", -1}, // 108
    {"3:Acoustic Bass", -1}, // 109
    {"3:Electric Bass", -1}, // 110
    {"3:Electric Bass(Finger)", -1}, // 111
    {"3:Electric Bass(Picked)", -1}, // 112
    {"3:Overdriven Guitar", -1}, // 113
    {"3:Distortion Guitar", -1}, // 114
    {"3:Guitar Harmonics", -1}, // 115
    {"3:Dulcimer", -1}, // 116
    {"3:Sitar", -1}, // 117
    {"3:Banjo", -1}, // 118
    {"3:Shamisen", -1}, // 119
    {"3:Koto", -1}, // 120
    {"3:Slap Bass 1", -1}, // 121
    {"3:Slap Bass 2", -1}, // 122
    {nullptr, 104}, // 123
    {"3:Voice", -1}, // 124
    {"3:Solo Treble", -1}, // 125
    {"3:Solo Soprano", -1}, // 126
    {"3:Solo Alto", -1}, // 127
    {"3:Solo Tenor", -1}, // 128
    {"3:Solo Baritone", -1}, // 129
    {"3:Solo Bass", -1}, // 130
    {"3:Treble", -1}, // 131
    {"3:Soprano", -1}, // 132
    {"3:Alto", -1}, // 133
    {"3:Tenor", -1}, // 134
    {"3:Baritone", -1}, // 135
    {"3:Bass", -1}, // 136
    {"3:Choir", -1}, // 137
    {nullptr, 105}, // 138
    {"3:Celesta", -1}, // 139
    {"3:Piano", -1}, // 140
    {"3:Keyboard", -1}, // 141
    {"3:Electric Piano(Grand)", -1}, // 142
    {"3:Honkytonk Piano", -1}, // 143
    {"3:Electric Piano(Stage)", -1}, // 144
    {"3:Electric Piano(FM)", -1}, // 145
    {"3:Harpsichord", -1}, // 146
    {"3:Electric Clavichord", -1}, // 147
    {"3:Organ", -1}, // 148
    {"3:Ped.", -1}, // 149
    {"3:Electric Organ", -1}, // 150
    {"3:Percussive Organ", -1}, // 151
    {"3:Rock Organ", -1}, // 152
    {"3:Reed Organ", -1}, // 153
    {"3:Bandoneon", -1}, // 154
    {"3:Accordion", -1}, // 155
    {"3:Harp", -1}, // 156
    {"3:Brass", -1}, // 157
    {"3:Kalimba", -1}, // 158
    {"3:Reverse Cymbals", -1}, // 159
    {"3:Glockenspiel", -1}, // 160
    {"3:Music Box", -1}, // 161
    {"2:Synths", -1}, // 162
    {"3:Synth Brass 1", -1}, // 163
    {"3:Synth Brass 2", -1}, // 164
    {"3:Synth Bass 1", -1}, // 165
    {"3:Synth Bass 2", -1}, // 166
    {"3:Synth Voice", -1}, // 167
    {"3:Synth Drums", -1}, // 168
    {"3:Synth Strings 1", -1}, // 169
    {"3:Synth Strings 2", -1}, // 170
    {"3:Orchestra Hit", -1}, // 171
    {"3:Lead 1(Square)", -1}, // 172
    {"3:Lead 2(Sawtooth)", -1}, // 173
    {"3:Lead 3(Calliope)", -1}, // 174
    {"3:Lead 4(Chiff)", -1}, // 175
    {"3:Lead 5(Charang)", -1}, // 176
    {"3:Lead 6(Voice)", -1}, // 177
    {"3:Lead 7(Fifths)", -1}, // 178
    {"3:Lead 8(Bass+Lead)", -1}, // 179
    {"3:Pad 1(New Age)", -1}, // 180
    {"3:Pad 2(Warm)", -1}, // 181
    {"3:Pad 3(Polysynth)", -1}, // 182
    {"3:Pad 4(Choir)", -1}, // 183
    {"3:Pad 5(Bowed)", -1}, // 184
    {"3:Pad 6(Metallic)", -1}, // 185
    {"3:Pad 7(Halo)", -1}, // 186
    {"3:Pad 8(Sweep)", -1}, // 187
    {"3:FX 1(Rain)", -1}, // 188
    {"3:FX 2(Soundtrack)", -1}, // 189
    {"3:FX 3(Crystal)", -1}, // 190
    {"3:FX 4(Atmosphere)", -1}, // 191
    {"3:FX 5(Brightness)", -1}, // 192
    {"3:FX 6(Goblins)", -1}, // 193
    {"3:FX 7(Echoes)", -1}, // 194
    {"3:FX 8(Sci-fi)", -1}, // 195
    {"3:Bagpipes", -1}, // 196
    {"3:Guitar Fret Noise", -1}, // 197
    {"3:Breath Noise", -1}, // 198
    {"3:Sea Shore", -1}, // 199
    {"3:Birdsong", -1}, // 200
    {"3:Telephone", -1}, // 201
    {"3:Helicopter", -1}, // 202
    {"3:Applause", -1}, // 203
    {"3:Gunshot", -1}, // 204
    {nullptr, 106}, // 205
    {"3:Violin", -1}, // 206
    {"3:Viola", -1}, // 207
    {"3:Violoncello", -1}, // 208
    {"3:Contrabass", -1}, // 209
    {"3:Double Bass", -1}, // 210
    {"3:String Bass", -1}, // 211
    {"3:Bass(Double)", -1}, // 212
    {"3:Strings 1", -1}, // 213
    {"3:Strings 2", -1}, // 214
    {"3:Strings(Tremolo)", -1}, // 215
    {"3:Strings(Pizzicato)", -1}, // 216
    {"3:Fiddle", -1}, // 217
    {nullptr, 107}, // 218
    {nullptr, 108}, // 219
    {"3:Piccolo", -1}, // 220
    {"3:Eb Flute", -1}, // 221
    {"3:Flute", -1}, // 222
    {"3:Alto Flute", -1}, // 223
    {"3:Bass Flute", -1}, // 224
    {"3:Oboe", -1}, // 225
    {"3:Cor Anglais", -1}, // 226
    {"3:English Horn", -1}, // 227
    {"3:Clarinet in A", -1}, // 228
    {"3:Soprano Saxophone", -1}, // 229
    {"3:Alto Saxophone", -1}, // 230
    {"3:Tenor Saxophone", -1}, // 231
    {"3:Baritone Saxophone", -1}, // 232
    {"3:Bassoon", -1}, // 233
    {"3:Contrabassoon", -1}, // 234
    {nullptr, 109}, // 235
    {"3:Horn in F", -1}, // 236
    {"3:Horn in F(No Key)", -1}, // 237
    {"3:Mellophone in F", -1}, // 238
    {"3:Trumpet in D", -1}, // 239
    {"3:Trumpet in C", -1}, // 240
    {"3:Trumpet in Bb", -1}, // 241
    {"3:Trumpet in Bb(No Key)", -1}, // 242
    {"3:Trombone", -1}, // 243
    {"3:Alto Trombone", -1}, // 244
    {"3:Tenor Trombone", -1}, // 245
    {"3:Baritone in C", -1}, // 246
    {"3:Euphonium", -1}, // 247
    {"3:Tuba", -1}, // 248
    {"3:Cimbasso in Bb", -1}, // 249
    {nullptr, 110}, // 250
    {"3:Timpani(No Key)", -1}, // 251
    {"3:Timpani(With Key)", -1}, // 252
    {"3:Drum Set", -1}, // 253
    {"3:Percussion(1-Line)", -1}, // 254
    {"3:Percussion(5-Line)", -1}, // 255
    {"3:Cymbals", -1}, // 256
    {"3:Tambourine", -1}, // 257
    {"3:Triangle", -1}, // 258
    {"3:Vibraphone", -1}, // 259
    {"3:Marimba", -1}, // 260
    {"3:Tubular bells", -1}, // 261
    {nullptr, 111}, // 262
    {"3:Acoustic Guitar", -1}, // 263
    {"3:Classical Guitar", -1}, // 264
    {"3:Jazz Guitar", -1}, // 265
    {"3:Electric Guitar", -1}, // 266
    {"3:Bass Guitar", -1}, // 267
    {"3:Acoustic Bass", -1}, // 268
    {"3:Electric Bass", -1}, // 269
    {"3:Overdriven Guitar", -1}, // 270
    {"3:Distortion Guitar", -1}, // 271
    {"3:Sitar", -1}, // 272
    {nullptr, 112}, // 273
    {"3:Voice", -1}, // 274
    {"3:Treble", -1}, // 275
    {"3:Soprano", -1}, // 276
    {"3:Alto", -1}, // 277
    {"3:Tenor", -1}, // 278
    {"3:Baritone", -1}, // 279
    {"3:Bass", -1}, // 280
    {"3:Choir", -1}, // 281
    {nullptr, 113}, // 282
    {"3:Celesta", -1}, // 283
    {"3:Piano", -1}, // 284
    {"3:Keyboard", -1}, // 285
    {"3:Electric Piano(Grand)", -1}, // 286
    {"3:Honkytonk Piano", -1}, // 287
    {"3:Electric Piano(Stage)", -1}, // 288
    {"3:Electric Piano(FM)", -1}, // 289
    {"3:Harpsichord", -1}, // 290
    {"3:Organ", -1}, // 291
    {"3:Electric Organ", -1}, // 292
    {"3:Accordion", -1}, // 293
    {"3:Harp", -1}, // 294
    {nullptr, 114}, // 295
    {"3:Violin", -1}, // 296
    {"3:Viola", -1}, // 297
    {"3:Violoncello", -1}, // 298
    {"3:Contrabass", -1}, // 299
    {"3:String Bass", -1}, // 300
};

// The run-time form of kDrumMaps and kTree, in the same order and of the same length, so an index
// into a constant array fits its vector too.
struct Tables
{
    std::vector<DRUM_MAP_INFO> drumMaps;
    // The texts keep their depth prefix; GetInstrumentTreeLevel reads it and GetInstrumentTreeText
    // removes it.
    std::vector<CMString> tree;
};

// Hands out the tables without filling them, so they are empty until GetTables has run. Readers go
// through GetTables; only its builder should change what this returns.
Tables& BuiltTables()
{
    static Tables tables;
    return tables;
}

std::once_flag gTablesOnce;

// After the string tables: four mappings and forty-one tree entries take their texts from them.
const Tables& GetTables()
{
    // The first caller builds while others on other threads wait, and after that the tables are
    // only read. Nothing called in here may come back to GetTables, since it would wait for
    // itself. The catalogue comes first because it registers the string tables that the two loops
    // read.
    std::call_once(gTablesOnce, [] {
        InitInstrumentCatalogue();
        Tables& tables = BuiltTables();
        for (const DrumMapRow& row : kDrumMaps) {
            // A text read here is kept until the program ends, even if table 11 should change
            // later.
            const CMString name = row.name ? CMString(row.name) : LoadTableString(11, row.stringId);
            // Key and head are narrowed to a byte, so a row must keep them within 0 to 255; the
            // position stays an int because it can be negative.
            tables.drumMaps.push_back({name, static_cast<unsigned char>(row.key), row.mouse,
                                       static_cast<unsigned char>(row.head), row.pos});
        }
        for (const TreeRow& row : kTree)
            tables.tree.push_back(row.text ? CMString(row.text) : LoadTableString(11, row.stringId));
    });
    return BuiltTables();
}

// Null before the first InitInstrumentList and after ReleaseInstrumentList. The smart pointer
// looks after the array, while the entries in it are freed by DeleteEntries, which therefore has
// to run before the array is emptied or dropped.
std::unique_ptr<CMPtrArray>& InstrumentListStore()
{
    static std::unique_ptr<CMPtrArray> list;
    return list;
}

// Leaves the freed pointers in the array, so the caller must empty or destroy it straight away. A
// null list is accepted, and so is a null element, as deleting null does nothing.
void DeleteEntries(CMPtrArray* list)
{
    // The cast gives delete the real type, without which the destructor of the entry would not
    // run.
    for (int i = 0; list && i < list->GetSize(); ++i)
        delete static_cast<CInstrumentInfo*>(list->GetAt(i));
}

// Reading a kit that the drum-set file does not name leaves no drum of it in use. On the first start there
// is no file at all, and a kit the file has never held (its section lost, or a file written elsewhere)
// would be just as empty: such kits write their default drums into the file before it is read.
void WriteMissingDrumSections(CMPtrArray* list)
{
    const CMString path = GetInstrumentDrumFilePath();
    CIniFile_Drum drums(path, CMString());
    bool added = false;
    for (int i = 0; i < list->GetSize(); ++i) {
        auto* entry = static_cast<CInstrumentInfo*>(list->GetAt(i));
        // A section that is already in the file is left as it stands, so drums changed there
        // survive. If the file holds one kit of five, the other four are added.
        if (!entry || !entry->IsDrumKit() || !entry->HasDrumTable() ||
            drums.FindSection(CIniFile_Drum::SectionNameOf(entry->m_strName)))
            continue;
        // Writes the table as InitInstrumentDrumTable left it. Were the file loaded into the list
        // before this, the defaults of a missing kit would no longer be there to write.
        drums.SaveDrumTable(entry->m_strName, *entry->GetDrumTable());
        added = true;
    }
    // The folder may not exist yet on a first start, and saving does not get that far unless it
    // can be made. When no kit was missing, the file is not rewritten.
    if (added && QDir().mkpath(QFileInfo(path).absolutePath()))
        drums.Save();
}

} // namespace

// An index out of range is clamped instead of refused: -5 gives the first row, key 36 of "Drum
// Set", and 1000 gives the last one, key 50. The reference stays valid because the table does not
// change once built.
const DRUM_MAP_INFO& GetDefaultDrumMap(int index)
{
    const Tables& tables = GetTables();
    return tables.drumMaps[static_cast<size_t>(qBound(0, index, kDefaultDrumMapCount - 1))];
}

// Sets a kit to its default drums in two passes: all keys are first filled in but switched off,
// then the keys mapped for the instrument's name are switched on. The name must therefore be set
// before the call. An entry that is null or no drum kit is left alone. Since each key is
// overwritten, a second call brings a changed kit back to its defaults.
void InitInstrumentDrumTable(CInstrumentInfo* entry)
{
    if (!entry || !entry->IsDrumKit())
        return;
    if (!entry->HasDrumTable())
        entry->CreateDrumTable();
    for (int key = 0; key < CInstrumentInfo::kKeyCount; ++key) {
        // Only three fields are cleared, so the rest of the built-in drum stays and a mapped key
        // inherits it below. In "Drum Set", key 35 stays off, while key 36 gets head 1 and
        // position -1.
        CDrumInfo drum = DefaultDrumTable::GetBuiltInEntry(key);
        drum.m_bUsed = false;
        drum.m_bMouse = false;
        drum.m_nPos = 0;
        entry->SetDrumInfo(key, drum);
    }
    bool matched = false;
    for (const DRUM_MAP_INFO& map : GetTables().drumMaps) {
        // The whole table is searched, with no stop at the first hit, because a kit has one row
        // for each of its drums.
        if (map.m_strInstrument != entry->m_strName)
            continue;
        CDrumInfo drum = entry->GetDrumInfo(map.m_nKey);
        drum.m_bUsed = true;
        drum.m_bMouse = map.m_bMouse;
        drum.m_nHead = map.m_nHead;
        drum.m_nPos = map.m_nPos;
        entry->SetDrumInfo(map.m_nKey, drum);
        matched = true;
    }
    // A kit whose name has no mapping would be left with no drum in use, so it takes the built-in
    // entries whole, with their own used, mouse and position values.
    if (!matched) {
        for (int key = 0; key < CInstrumentInfo::kKeyCount; ++key)
            entry->SetDrumInfo(key, DefaultDrumTable::GetBuiltInEntry(key));
    }
}

// Appends to the list without clearing it, and the entries made here are for the list's owner to
// delete. Hidden and foreign-name rows get an entry too, though neither flag is copied, so in a
// list that started empty entry i belongs to catalogue row i.
void BuildInstrumentList(CMPtrArray* list)
{
    if (!list)
        return;
    // Called for its side effect: it fills the catalogue, and without that GetDefaultInstruments
    // would be empty and the loop would add nothing.
    GetTables();
    for (const CDefaultInstrument_Info& row : GetDefaultInstruments()) {
        auto* entry = new CInstrumentInfo;
        entry->m_strName = row.m_strName;
        entry->m_strStaffName = row.m_strStaffName;
        entry->m_strShortName = row.m_strShortName;
        entry->m_nStaffCount = row.m_nStaffCount;
        entry->m_nStaffType = row.m_nStaffType;
        // Has to follow the assignment of the name, which selects the drum mappings.
        InitInstrumentDrumTable(entry);
        entry->m_nClef = row.m_nClef;
        entry->m_nClef2 = row.m_nClef2;
        // Becomes -1 when the row names a group that is not among the eight.
        entry->m_nGroup = FindInstrumentGroup(row.m_strGroup);
        // The catalogue counts programs from 1 with 0 for none; the list from 0, none reading as the piano.
        entry->m_nProgram = row.m_nProgram - 1 > 0 ? row.m_nProgram - 1 : 0;
        // Both start at -1 so that a part the parser does not set can be told from a real 0; a
        // negative note or octave is then stored as 0, each judged by itself.
        int note = -1;
        int octave = -1;
        ParseNoteName(row.m_strTranspose, &note, &octave);
        entry->m_nTransposeNote = note < 0 ? 0 : note;
        entry->m_nTransposeOctave = octave < 0 ? 0 : octave;
        // With C5 as key 60, "C0" is key 0 and "G10" is 10 * 12 + 7 = 127, the ends of the MIDI
        // key range.
        entry->m_nLowestKey = NoteNameToKey(row.m_strLowest);
        entry->m_nHighestKey = NoteNameToKey(row.m_strHighest);
        entry->m_nLevel = row.m_nLevel;
        entry->m_bNoKeySign = row.m_bNoKeySign;
        entry->m_bExtra = false;
        list->Add(entry);
    }
}

int GetInstrumentTreeCount()
{
    return kInstrumentTreeCount;
}

// Takes the depth from the text and counts it from 0: "2:Synths" gives 1 and "3:Piccolo" gives 2.
// The answer -1 stands for an index out of range, a text too short for a prefix, or a prefix other
// than these three.
int GetInstrumentTreeLevel(int index)
{
    // Checked before the cast below, which would turn a negative index into a huge one.
    if (index < 0 || index >= kInstrumentTreeCount)
        return -1;
    const CMString& text = GetTables().tree[static_cast<size_t>(index)];
    if (text.size() <= 1)
        return -1;
    const QString prefix = text.left(2);
    if (prefix == QLatin1String("1:"))
        return 0;
    if (prefix == QLatin1String("2:"))
        return 1;
    if (prefix == QLatin1String("3:"))
        return 2;
    return -1;
}

CMString GetInstrumentTreeText(int index)
{
    if (index < 0 || index >= kInstrumentTreeCount)
        return CMString();
    const CMString& text = GetTables().tree[static_cast<size_t>(index)];
    // Drops the first two characters without looking at them, so "3:Piccolo" becomes "Piccolo",
    // and a text lacking the prefix would lose two letters of its name. A text of two characters
    // or fewer gives an empty string.
    return text.size() > 2 ? CMString(text.mid(2)) : CMString();
}

// Can be called again to rebuild the list. The array object is then reused, so a pointer from
// GetInstrumentList stays good, but pointers to its entries do not. The list has no lock, unlike
// the building of the tables, so no other thread may be reading it meanwhile.
void InitInstrumentList()
{
    std::unique_ptr<CMPtrArray>& store = InstrumentListStore();
    if (store) {
        // The entries go first, because RemoveAll forgets the only pointers to them that the store
        // has.
        DeleteEntries(store.get());
        store->RemoveAll();
    } else {
        store = std::make_unique<CMPtrArray>();
    }
    BuildInstrumentList(store.get());
    // The order of these three matters: the defaults must exist before they can be written, and
    // the file must hold each kit before the load replaces the defaults with what it says.
    WriteMissingDrumSections(store.get());
    LoadInstrumentDrumTables(store.get());
}

// Frees the entries and then the array. Calling it twice, or before any list was built, does
// nothing, and a later InitInstrumentList starts with a new array. The drum mappings and tree
// texts are not touched.
void ReleaseInstrumentList()
{
    std::unique_ptr<CMPtrArray>& store = InstrumentListStore();
    DeleteEntries(store.get());
    store.reset();
}

// Does not build the list itself, so the result is null until InitInstrumentList has run and again
// after a release. The store keeps ownership; callers must not delete the array or its entries.
CMPtrArray* GetInstrumentList()
{
    return InstrumentListStore().get();
}
