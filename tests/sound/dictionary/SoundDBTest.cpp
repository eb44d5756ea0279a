/*
 * Checks the lookups of the one CSoundDB instance against the data shipped as resources, so the
 * expected numbers are positions in those lists. A text key leads to a position in an ID list, and
 * an instrument record stores such positions: GetId for its own key and GetPatchID for its sound,
 * with -1 for none. GetInstrumentByID goes by that id, whereas GetInstrument takes the place in
 * the record list. The fixture sets up the string tables before it fetches the database, and the
 * last test releases the instance and lets threads race to build it again.
 */
#include "foundation/strings/CMStringList.h"
#include "score/services/ScSoundCatalogue.h"
#include "settings/strings/StringTables.h"
#include "sound/dictionary/CSDClefStyles.h"
#include "sound/dictionary/CSDEnsembleList.h"
#include "sound/dictionary/CSDIds.h"
#include "sound/dictionary/CSDInstrumentList.h"
#include "sound/dictionary/CSDNoteStyle.h"
#include "sound/dictionary/CSDStaveTypes.h"
#include "sound/dictionary/CSoundDB.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class SoundDBTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Twenty catalogue rows take their names from the string tables.
        CreateStringTableRegistry();
        // Fetched anew for each test, because a test that releases the instance would make a
        // pointer kept from before useless.
        db = CSoundDB::GetInstance();
    }
    const CSDInstrument* Instrument(const char* id) const
    {
        // Goes from the key to its position in the ID list, then to the record that bears this
        // position as its id, which need not be the record at that place.
        return db->GetInstrumentByID(db->GetInstrumentIDIndex(QString::fromLatin1(id)));
    }

    CSoundDB* db = nullptr;
};

TEST_F(SoundDBTest, EveryResourceLoads)
{
    for (int kind = 0; kind < CSDSynthesizer::kDictionaryCount; ++kind)
        EXPECT_NE(db->GetDictionary(kind), nullptr) << kind;
    for (int device = 0; device < CSDSynthesizer::kDeviceCount; ++device)
        EXPECT_NE(db->GetDevice(device), nullptr) << device;
    const auto* ids = static_cast<const CSDIds*>(db->GetDictionary(CSDSynthesizer::kIDList));
    // Valid positions are therefore 0 to 561 for instrument keys and 0 to 1255 for sound keys; the
    // tests below use 562 and 1256 as the first ones outside.
    EXPECT_EQ(ids->GetInstrumentIDList().GetSize(), 562);
    EXPECT_EQ(ids->GetSoundIDList().GetSize(), 1256);
    EXPECT_EQ(db->GetDrumSetName(0), QString("General MIDI Drum set"));
    // More records than the 562 keys: some records are empty and have the id -1, so neither count
    // may bound a loop over the other list.
    EXPECT_EQ(db->GetInstrumentCount(), 571);
    EXPECT_EQ(db->GetEnsembleCount(), 5);
    EXPECT_EQ(db->GetInstance(), db);
}

TEST_F(SoundDBTest, SoundAndInstrumentKeys)
{
    EXPECT_EQ(db->GetSoundIDIndex("keyboard.piano.grand"), 202);
    EXPECT_EQ(db->GetSoundID(202), QString("keyboard.piano.grand"));
    EXPECT_EQ(db->GetInstrumentIDIndex("instrument.wind.clarinet.bflat"), 53);
    EXPECT_EQ(db->GetSoundID(0), QString("wind.native.goumdanso"));
    EXPECT_EQ(db->GetInstrumentID(439), QString("instrument.keyboard.piano"));
    // The one key listed twice answers its first position.
    const int jingle = db->GetSoundIDIndex("unpitched.metal.bells.medium-high.jingle bell");
    EXPECT_EQ(jingle, 572);
    // Position 1244 still answers its key, but looking that key up leads to 572, so going from
    // position to key and back does not always return to the start.
    EXPECT_EQ(db->GetSoundID(1244), QString("unpitched.metal.bells.medium-high.jingle bell"));
    for (int outside : {-1, 1256, 1 << 30})
        EXPECT_TRUE(db->GetSoundID(outside).isEmpty()) << outside;
    EXPECT_EQ(db->GetSoundIDIndex(""), -1);
    // Keys are matched with regard to letter case.
    EXPECT_EQ(db->GetSoundIDIndex("Keyboard.piano.grand"), -1);
    EXPECT_TRUE(db->GetInstrumentID(562).isEmpty());
}

TEST_F(SoundDBTest, Presets)
{
    // Preset positions 0 to 127 are the General MIDI programs counted from zero: 0 is the piano,
    // 40 the violin, 71 the clarinet and 127 the gunshot. Position 128 adds the drum set.
    const CSDInstrument* piano = db->GetPresetInstrument(0);
    ASSERT_NE(piano, nullptr);
    EXPECT_EQ(db->GetInstrumentID(piano->GetId()), QString("instrument.keyboard.piano"));
    EXPECT_EQ(piano->GetPatchID(), 202);
    const CSDInstrument* drums = db->GetPresetInstrument(128);
    ASSERT_NE(drums, nullptr);
    EXPECT_EQ(db->GetInstrumentID(drums->GetId()), QString("instrument.unpitched.drumset.full"));
    // A drum set has no single sound, hence -1; code that looks up a preset's sound must expect
    // this.
    EXPECT_EQ(drums->GetPatchID(), -1);
    EXPECT_EQ(db->GetPresetInstrument(40)->GetPatchID(), db->GetSoundIDIndex("strings.violin"));
    EXPECT_EQ(db->GetPresetInstrument(127)->GetPatchID(), db->GetSoundIDIndex("unpitched.exotic.gunshot"));
    // Positions past the table answer null.
    EXPECT_EQ(db->GetPresetInstrument(129), nullptr);
    EXPECT_EQ(db->GetPresetInstrument(255), nullptr);
    EXPECT_EQ(db->GetPresetInstrument(-1), nullptr);
    EXPECT_EQ(db->GetPresetByPatchID(db->GetSoundIDIndex("wind.clarinets.clarinet")), 71);
    // An unknown sound answers 0, which is also the piano's preset, so the result alone does not
    // tell whether anything was found.
    EXPECT_EQ(db->GetPresetByPatchID(123456), 0);
    EXPECT_EQ(db->FindPresetInstrumentByPatchID(-1), nullptr); // never the drum set of preset 128
}

TEST_F(SoundDBTest, Clarinet)
{
    const CSDInstrument* clarinet = db->GetInstrumentByID(53);
    ASSERT_NE(clarinet, nullptr);
    // The name carries a caret before the flat sign, while the staff name and the long name
    // searched for below have plain "Bb". A search has to use the plain form.
    EXPECT_EQ(clarinet->GetName(), QString("Clarinet in B^b"));
    // A B flat clarinet sounds two semitones, or one scale step, below the written note; the -2
    // and -1 here say the same in both units.
    EXPECT_EQ(clarinet->GetTranspose(), -2);
    EXPECT_EQ(clarinet->GetPartDiat(), -1);
    EXPECT_EQ(clarinet->GetScoreChrom2(), 0);
    // The range is in sounding keys: the lowest written E, key 52, less the two semitones gives
    // 50.
    EXPECT_EQ(clarinet->GetLowestMidiKey(), 50);
    EXPECT_EQ(clarinet->GetHighestMidiKey(), 94);
    // This is a position in the clef style list, the one "clef.treble" has; GetClefType turns it
    // into the type, here 1.
    EXPECT_EQ(clarinet->GetClef(), 15);
    EXPECT_EQ(db->GetClefType(clarinet->GetClef()), 1);
    EXPECT_EQ(db->GetLocalizedStaffName(clarinet, 1), QString("Clarinet in Bb"));
    EXPECT_EQ(db->GetLocalizedShortName(clarinet, 0), QString("Cl."));
    EXPECT_EQ(clarinet->GetPatchID(), 39);
    EXPECT_EQ(clarinet->GetLanguageNames(), 179);
    EXPECT_EQ(clarinet->GetStaffKind(), 0);
    EXPECT_FALSE(clarinet->HasNoKeySignatures());
    EXPECT_EQ(db->FindInstrumentByLongName("Clarinet in Bb"), 53);
}

TEST_F(SoundDBTest, PianoHasTwoStavesAndKeyboardBracket)
{
    const CSDInstrument* piano = db->GetInstrumentByID(439);
    ASSERT_NE(piano, nullptr);
    EXPECT_EQ(piano->GetName(), QString("Piano (2)"));
    // With two staves the second clef counts as well: the types 1 and 2 below show that each staff
    // gets its own.
    EXPECT_EQ(piano->GetNumStaves(), 2);
    EXPECT_EQ(db->GetClefType(piano->GetClef()), 1);
    EXPECT_EQ(db->GetClefType(piano->GetOtherClef()), 2);
    EXPECT_EQ(piano->GetBracketGroup(), QString("KeyboardBracket"));
    EXPECT_EQ(CSoundDB::GetBracketGroupIndex(piano->GetBracketGroup()), 5);
    EXPECT_EQ(piano->GetPatchID(), 202);
    // Definitions follow the empty records, so from position 365 on id and position part.
    EXPECT_NE(db->GetInstrument(439), piano);
    // A walk by position meets such empty records, so it must check for the id -1 before it uses
    // one.
    const CSDInstrument* empty = db->GetInstrument(365);
    EXPECT_EQ(empty->GetId(), -1);
    EXPECT_TRUE(empty->GetName().isEmpty());
}

TEST_F(SoundDBTest, ClefTypes)
{
    struct Case
    {
        const char* id;
        int type;
    };
    // Several styles can share a type: the baritone C clef and the tenor clef both give 6. A type
    // therefore does not lead back to one style.
    const Case cases[] = {{"clef.bass.down.8", 12}, {"clef.percussion_2", 13}, {"clef.baritone.c", 6}, {"clef.tenor", 6},
                          {"clef.null", 0},         {"clef.alto", 5},         {"clef.treble.down.8.old", 14}};
    for (const Case& c : cases)
        EXPECT_EQ(db->GetClefType(db->GetClefStyleIndex(c.id)), c.type) << c.id;
    EXPECT_EQ(db->GetClefStyleIndex("clef.treble"), 15);
    EXPECT_EQ(db->GetClefStyleIndex("clef.bass"), 3);
    // Positions outside the list answer type 1, the same as the treble clef, and not 0, which
    // belongs to "clef.null".
    EXPECT_EQ(db->GetClefType(-1), 1);
    EXPECT_EQ(db->GetClefType(22), 1);
    EXPECT_TRUE(db->GetClefStyleID(22).isEmpty());
    EXPECT_EQ(db->FindClefStyle("clef.unknown"), nullptr);
}

TEST_F(SoundDBTest, DrumKitOfDefaultDrumSet)
{
    const CSDStaveType* type = db->FindStaveType("stafftype.percussion.5.drum.set.default");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(db->GetStaveTypeID(71), QString("stafftype.percussion.5.drum.set.default"));
    const CSDStaveType::DrumKit* kit = type->GetDrumKit();
    ASSERT_NE(kit, nullptr);
    // The kit is a list of lists: 17 places, each with its own list of sounds. Place 3 has two
    // sounds and place 16 none, so the size of the inner list has to be checked before its first
    // sound is taken.
    ASSERT_EQ(kit->GetSize(), 17);
    const CSDDrumKitSound* snare = kit->GetAt(7)->GetAt(0);
    EXPECT_EQ(snare->GetName(), QString("Acoustic Snare"));
    EXPECT_EQ(snare->GetMIDIInputPitch(), 72);
    // This 0 is a position in the note style list, not a head code; GetNoteHead translates it to
    // code 1, the first code of the style "Normal".
    EXPECT_EQ(snare->GetNoteHead(), 0);
    EXPECT_EQ(db->GetNoteHead(snare->GetNoteHead()), 1);
    EXPECT_EQ(db->GetSoundID(snare->GetPatchID()), QString("unpitched.drum.medium.snare drum.snares on"));
    EXPECT_EQ(kit->GetAt(3)->GetSize(), 2);
    EXPECT_EQ(kit->GetAt(0)->GetAt(0)->GetMIDIInputPitch(), 61);
    EXPECT_EQ(kit->GetAt(16)->GetSize(), 0);
    EXPECT_EQ(type->GetStaveClass(), CSDStaveType::kPercussionClass);
    // A pitched stave type has no kit at all and answers null rather than an empty list.
    EXPECT_EQ(db->FindStaveType("stafftype.pitched.5")->GetDrumKit(), nullptr);
}

TEST_F(SoundDBTest, StaffKinds)
{
    // A native instrument on a one-line percussion stave.
    const CSDInstrument* janggu = Instrument("instrument.pitchedpercussion.native.janggu");
    ASSERT_NE(janggu, nullptr);
    EXPECT_TRUE(janggu->IsNativeStave());
    EXPECT_EQ(janggu->GetStaffKind(), 7);
    const CSDInstrument* claves = Instrument("instrument.unpitched.claves");
    EXPECT_EQ(claves->GetStaffKind(), 2);
    EXPECT_EQ(Instrument("instrument.unpitched.drums.drumset")->GetStaffKind(), 1);
    EXPECT_EQ(Instrument("instrument.other.rhythm")->GetStaffKind(), 0); // the rhythm stave type is a pitched one
    // A native instrument on a five-line pitched stave stays kind 0.
    EXPECT_EQ(db->GetInstrumentByID(0)->GetStaffKind(), 0);
    // An empty record answers 0 too, so kind 0 does not prove that the record has a pitched stave.
    EXPECT_EQ(db->GetInstrument(365)->GetStaffKind(), 0);
}

TEST_F(SoundDBTest, TellingRows)
{
    const CSDInstrument* goumdanso = db->GetInstrumentByID(0);
    // The stored text holds real backslashes followed by letters, not line breaks; the lookup
    // hands them on unchanged.
    EXPECT_EQ(goumdanso->GetStaffName(), QString("Koumdanso\\n\\in Bb"));
    EXPECT_EQ(goumdanso->GetTranspose(), 10);
    EXPECT_EQ(goumdanso->GetScoreChrom2(), 12);
    const CSDInstrument* voice = db->GetInstrumentByID(411);
    EXPECT_EQ(voice->GetLongName(), QString("Voice [male]"));
    EXPECT_EQ(voice->GetPatchID(), 185);
    EXPECT_TRUE(voice->IsVoice());
    const CSDInstrument* drums = db->GetInstrumentByID(235);
    EXPECT_EQ(drums->GetName(), QString("DrumSet(Full)"));
    EXPECT_EQ(drums->GetPatchID(), -1);
    EXPECT_EQ(drums->GetHighestMidiKey(), 127);
}

// A style holds a head code when one of its four codes that is not -1 equals it: -1 itself is held by none,
// not even by "Headless", whose codes are all -1.
TEST_F(SoundDBTest, NoteStylesHoldTheirHeadCodes)
{
    struct Case
    {
        int position;
        const char* name;
        int head0;
        int held;
        int notHeld;
    };
    // The held code need not be the first one: "Cross" starts with 4 and is also expected to hold
    // 2.
    const Case cases[] = {{0, "Normal", 1, 0, 2}, {1, "Cross", 4, 2, 12}, {6, "Black & white diamond", 11, 6, 4},
                          {7, "Headless", -1, -1, 0}};
    for (const Case& c : cases) {
        const CSDNoteStyle* style = db->GetNoteStyle(c.position);
        ASSERT_NE(style, nullptr) << c.name;
        EXPECT_EQ(style->GetName(), QString(c.name));
        EXPECT_EQ(style->GetNoteHead0(), c.head0) << c.name;
        // The "Headless" row has -1 in this column, which turns the expectation round: there the
        // answer must be false.
        EXPECT_EQ(style->HasNoteHead(c.held), c.held != -1) << c.name;
        EXPECT_FALSE(style->HasNoteHead(c.notHeld)) << c.name;
        EXPECT_FALSE(style->HasNoteHead(-1)) << c.name;
    }
}

TEST_F(SoundDBTest, OutOfRangePositions)
{
    EXPECT_EQ(db->GetInstrumentByID(-1), nullptr);
    // The two ends differ: a negative position gives the first record, while one past the end
    // gives null. GetInstrumentByID, in contrast, answers null for -1.
    EXPECT_EQ(db->GetInstrument(-5), db->GetInstrument(0));
    EXPECT_EQ(db->GetInstrument(571), nullptr);
    EXPECT_EQ(db->GetStaveTypeAt(109), nullptr);
    EXPECT_EQ(db->GetStaveType(-1), nullptr);
    EXPECT_EQ(db->GetNoteStyle(31), nullptr);
    // No style exists at 31, yet the head code falls back to 1, the normal head, so callers always
    // get a code they can use.
    EXPECT_EQ(db->GetNoteHead(31), 1);
    EXPECT_EQ(db->GetLanguageWord(389), nullptr);
    EXPECT_TRUE(db->GetLanguageWordID(-1).isEmpty());
    EXPECT_EQ(db->GetLanguageWordID(0), QString("language.drumset.general"));
    EXPECT_EQ(db->GetEnsemble(5), nullptr);
    EXPECT_EQ(db->GetDevice(3), nullptr);
    EXPECT_EQ(db->GetDictionary(8), nullptr);
}

TEST_F(SoundDBTest, BracketGroupsAndNativeKinds)
{
    EXPECT_EQ(CSoundDB::GetBracketGroupIndex("NoBracket"), 8);
    // An unknown name gives 0, whereas "NoBracket" is a group of its own with the index 8; the two
    // must not be mixed up.
    EXPECT_EQ(CSoundDB::GetBracketGroupIndex("Nothing"), 0);
    EXPECT_TRUE(CSoundDB::GetBracketGroupName(9).isEmpty());
    EXPECT_EQ(CSoundDB::GetBracketGroupName(7), QString("StringsBracket"));
    struct Case
    {
        const char* sound;
        int kind;
    };
    // The word "native" in a key does not decide the kind: the okryugm and the daebuk give 0.
    // Playing variants count with their instrument, so goumdanso with and without vibrato both
    // give 1.
    const Case cases[] = {{"wind.native.goumdanso", 1},      {"wind.native.goumdanso.vibrato", 1},
                          {"wind.native.zunumzode", 2},      {"wind.native.sophiri", 3},
                          {"wind.native.giansenab", 4},      {"strings.native.zunhegm", 5},
                          {"strings.native.ajaeng.pizzicato", 6}, {"keyboard.native.okryugm", 0},
                          {"unpitched.native.drum.daebuk", 0}, {"strings.violin", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(db->GetNativeInstrumentKind(db->GetSoundIDIndex(c.sound)), c.kind) << c.sound;
    EXPECT_EQ(db->GetNativeInstrumentKind(-1), 0);
}

TEST_F(SoundDBTest, CatalogueInstrumentsFindTheirSound)
{
    // These are catalogue names, which can differ from the name in the instrument record: record
    // 439 is called "Piano (2)".
    EXPECT_EQ(db->GetCataloguePatchID("Piano"), 202);
    EXPECT_EQ(db->GetCataloguePatchID("Clarinet in Bb"), 39);
    EXPECT_EQ(db->GetCataloguePatchID("Violin"), db->GetSoundIDIndex("strings.violin"));
    // "Music Box" names a row without a program and a later one with the music box's: the later row decides.
    EXPECT_EQ(db->GetCataloguePatchID("Music Box"), db->GetSoundIDIndex("pitched percussion.metal.music box"));
    // A name no row has.
    EXPECT_EQ(db->GetCataloguePatchID("Timpani(No Key)"), -1);
    EXPECT_EQ(db->GetCataloguePatchID("Timpani (No Key)"), db->GetSoundIDIndex("pitched percussion.drum.timpani"));
}

TEST_F(SoundDBTest, FindInstrumentByPatchPrefersSameStaveAndClef)
{
    const int violin = db->GetSoundIDIndex("strings.violin");
    const CSDInstrument* solo = Instrument("instrument.strings.violin.solo");
    ASSERT_NE(solo, nullptr);
    // The second argument is the id of an instrument to stay close to. The checks ask for the same
    // sound and clef, not for the very same record, since several definitions may share a sound.
    const CSDInstrument* found = db->FindInstrumentByPatch(violin, solo->GetId());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetPatchID(), violin);
    EXPECT_EQ(found->GetClef(), solo->GetClef());
    // No definition with the sound: the instrument with the id.
    EXPECT_EQ(db->FindInstrumentByPatch(99999, 53), db->GetInstrumentByID(53));
    EXPECT_EQ(db->FindInstrumentByPatch(99999, -1), nullptr);
}

TEST_F(SoundDBTest, DrumKitAliases)
{
    struct Case
    {
        const char* source;
        const char* alias;
    };
    // An alias is a drum name, a space and a sound key, and two sources may lead to the same one.
    // The whole text must match: "snares on" is the beginning of the first source but stays as it
    // is.
    const Case cases[] = {
        {"unpitched.drum.medium.snare drum.snares on.rim shot.dance.2", "Sticks unpitched.wood.medium.drum sticks"},
        {"unpitched.exotic.hand clap.dance.2", "Square Click unpitched.exotic.square click"},
        {"unpitched.drum.very low.bass drum.concert.lite", "Bass Drum 2 unpitched.drum.very low.kick drum.2"},
        {"unpitched.drum.very low.kick drum.loose", "Bass Drum 2 unpitched.drum.very low.kick drum.2"},
        {"unpitched.metal.hi-hat.closed.rods", "Closed Hi-hat unpitched.metal.hi-hat.closed"},
        // A target text is no source.
        {"unpitched.drum.medium.snare drum.snares on", "unpitched.drum.medium.snare drum.snares on"},
        {"strings.violin", "strings.violin"}};
    for (const Case& c : cases) {
        CMString text(c.source);
        // The text is replaced in place, so each row needs a fresh copy of its source.
        CSoundDB::GetDrumKitAlias(text);
        EXPECT_EQ(text, QString(c.alias)) << c.source;
    }
}

TEST_F(SoundDBTest, StandardInstrumentNames)
{
    // The name from the string table is turned into the catalogue's name, the form for which
    // GetCataloguePatchID gives 39 above.
    EXPECT_EQ(ScSoundCatalogue::GetStandardInstrumentName(LoadTableString(10, 12)), QString("Clarinet in Bb"));
    EXPECT_EQ(ScSoundCatalogue::GetStandardInstrumentName(LoadTableString(10, 7)), QString("Acoustic Guitar"));
    // A name may also come back just as it went in.
    EXPECT_EQ(ScSoundCatalogue::GetStandardInstrumentName("Banjo"), QString("Banjo"));
}

TEST_F(SoundDBTest, Ensembles)
{
    const CSDEnsemble* orchestral = db->GetEnsemble(0);
    ASSERT_NE(orchestral, nullptr);
    EXPECT_EQ(orchestral->GetId(), QString("ensemble.orchestral"));
    EXPECT_EQ(orchestral->GetLanguageNames(), 375);
    int families = 0;
    for (int e = 0; e < db->GetEnsembleCount(); ++e)
        families += db->GetEnsemble(e)->GetFamilies().GetSize();
    EXPECT_EQ(families, 31);
    const CSDEnsembleFamily* guitars = orchestral->GetFamilies().GetAt(3);
    EXPECT_EQ(guitars->GetId(), QString("family.orchestral.guitars"));
    // Comparing vectors also checks the order: 345 comes before 344, so the ids must keep this
    // order and not be sorted.
    EXPECT_EQ(guitars->GetInstrumentIds(), (std::vector<qint32>{345, 344, 350, 351, 403, 399, 346, 347, 352}));
}

// A first call from a second thread while the database loads waits for the whole load.
TEST(SoundDBInstance, ConcurrentFirstCallsSeeOneCompleteDatabase)
{
    // Drops a database that earlier tests may have loaded; otherwise the threads would find it
    // ready and no first call would be tested.
    CSoundDB::ReleaseInstance();
    // Each thread writes only its own element, so the arrays need no lock.
    CSoundDB* seen[4] = {};
    int counts[4] = {};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        // The index is captured by value because the loop changes it while threads run; the arrays
        // may be captured by reference since the threads are joined before they go out of scope.
        threads.emplace_back([&seen, &counts, i] {
            seen[i] = CSoundDB::GetInstance();
            // Counted at once in the same thread, so that a pointer handed out before the load is
            // complete would show up as a wrong count.
            counts[i] = seen[i]->GetInstrumentCount();
        });
    }
    // Joining comes before the checks, as the results may be read only when the writing threads
    // have ended.
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(seen[i], seen[0]);
        EXPECT_EQ(counts[i], 571);
    }
    CSoundDB::ReleaseInstance();
    CSoundDB::ReleaseInstance(); // a second release does nothing
    // After a release the next call loads the whole database again.
    EXPECT_EQ(CSoundDB::GetInstance()->GetInstrumentCount(), 571);
}

} // namespace
