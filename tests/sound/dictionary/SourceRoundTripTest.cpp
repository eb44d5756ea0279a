/*
 * Compares the sound database with the JSON texts under sound/data. The comparing tests parse
 * their texts with Source, fetch the matching dictionary or record from the shared CSoundDB and
 * pair the two by position, so record i of the database must be record i of the text. Lengths or
 * fixed counts are asserted before the loops, because a mismatch there would make the positions
 * after it meaningless. The last test reads the database alone and checks one relation inside it,
 * from instruments to the patches of the first device.
 */
#include "kit/SourceTree.h"
#include "sound/devices/CSDSynthDev.h"
#include "sound/dictionary/CSDClefStyles.h"
#include "sound/dictionary/CSDIds.h"
#include "sound/dictionary/CSDIndexedNoteStyles.h"
#include "sound/dictionary/CSDInstrumentList.h"
#include "sound/dictionary/CSDLanguageWords.h"
#include "sound/dictionary/CSDStaveTypes.h"
#include "sound/dictionary/CSoundDB.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

// The written dictionaries read back equal to the text sources they were written from: every field a reader
// keeps, record by record.
namespace {

// A file that does not open is reported but does not end the test, since the fatal ASSERT macros
// cannot be used in a function that returns a value. The parse of no bytes then gives an empty
// document, whose arrays have size zero, so the caller's count assertion fails next.
QJsonDocument Source(const char* name)
{
    QFile file(kit::SourcePath(QStringLiteral("sound/data/") + QLatin1String(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QJsonDocument::fromJson(file.readAll());
}

// The database is a shared instance that the fixture only points to: tests must not change or
// delete it. Sound and Clef turn a text ID into the position the database stores, so both sides of
// a comparison are plain numbers.
class SourceRoundTripTest : public ::testing::Test
{
protected:
    void SetUp() override { db = CSoundDB::GetInstance(); }
    // The position a source text names; -1 for none.
    int Sound(const QJsonValue& value) const { return value.isString() ? db->GetSoundIDIndex(value.toString()) : -1; }
    // A null or missing value is not a string and gives -1, so an instrument whose text has no
    // otherClef is expected to hold -1.
    int Clef(const QJsonValue& value) const { return value.isString() ? db->GetClefStyleIndex(value.toString()) : -1; }

    CSoundDB* db = nullptr;
};

TEST_F(SourceRoundTripTest, IDLists)
{
    const QJsonObject ids = Source("ids.json").object();
    // The cast checks nothing at run time, so the dictionary kind asked for and the class named
    // here have to be changed together.
    const auto* dictionary = static_cast<const CSDIds*>(db->GetDictionary(CSDSynthesizer::kIDList));
    const struct
    {
        const char* key;
        // A reference, so the table below looks at the dictionary's own lists and copies none of
        // them.
        const CMStringArray& list;
    } lists[] = {{"instrumentIDs", dictionary->GetInstrumentIDList()},
                 {"soundIDs", dictionary->GetSoundIDList()},
                 {"drumSets", dictionary->GetDrumSetList()}};
    for (const auto& list : lists) {
        const QJsonArray texts = ids.value(list.key).toArray();
        // The sizes must agree before GetAt is called with positions taken from the text. A
        // mismatch leaves the whole test, so the lists after this one are not compared in that
        // run.
        ASSERT_EQ(list.list.GetSize(), texts.size()) << list.key;
        for (int i = 0; i < texts.size(); ++i)
            EXPECT_EQ(list.list.GetAt(i), texts.at(i).toString()) << list.key << " " << i;
    }
}

TEST_F(SourceRoundTripTest, ClefAndNoteStyles)
{
    const QJsonArray clefs = Source("clef-styles.json").array();
    const auto* styles = static_cast<const CSDClefStyles*>(db->GetDictionary(CSDSynthesizer::kClefStyles));
    ASSERT_EQ(styles->GetStyles().GetSize(), clefs.size());
    for (int i = 0; i < clefs.size(); ++i) {
        EXPECT_EQ(styles->GetStyles().GetAt(i)->GetId(), clefs.at(i)["id"].toString());
        EXPECT_EQ(styles->GetStyles().GetAt(i)->GetName(), clefs.at(i)["name"].toString());
    }
    const QJsonArray notes = Source("note-styles.json").array();
    // The count is a literal because the styles are fetched singly through GetNoteStyle and the
    // loop runs over the text. Without it a shortened text would simply compare fewer styles and
    // pass. Adding a style means raising this number.
    ASSERT_EQ(notes.size(), 31);
    for (int i = 0; i < notes.size(); ++i) {
        const CSDNoteStyle* style = db->GetNoteStyle(i);
        EXPECT_EQ(style->GetName(), notes.at(i)["name"].toString());
        // A heads array shorter than kHeadCount reads as 0 for the missing entries, so the
        // database must hold 0 there too.
        for (int h = 0; h < CSDNoteStyle::kHeadCount; ++h)
            EXPECT_EQ(style->GetHeadCode(h), notes.at(i)["heads"][h].toInt()) << i;
        EXPECT_EQ(style->GetStyleValue(), notes.at(i)["value"].toInt());
    }
}

TEST_F(SourceRoundTripTest, StaveTypesAndKits)
{
    const QJsonArray types = Source("stave-types.json").array();
    ASSERT_EQ(types.size(), 109);
    for (int i = 0; i < types.size(); ++i) {
        const QJsonObject source = types.at(i).toObject();
        const CSDStaveType* type = db->GetStaveTypeAt(i);
        // Adds the stave type's ID to failures reported in this round, including those from the
        // nested kit loops, which carry no message of their own.
        SCOPED_TRACE(source["id"].toString().toStdString());
        EXPECT_EQ(type->GetId(), source["id"].toString());
        EXPECT_EQ(type->GetName(), source["name"].toString());
        EXPECT_EQ(type->GetStaveLines(), source["lines"].toInt());
        // The text writes a number where the database has a flag: 1 means true, while 0, a missing
        // key or another number means false.
        EXPECT_EQ(type->GetKeySignatures(), source["keySignatures"].toInt() == 1);
        const QJsonArray kit = source["kit"].toArray();
        // A pitched type must have no kit, and one that is not pitched must have one. The
        // assertion is fatal because the code below relies on the pointer agreeing with the text.
        ASSERT_EQ(type->GetDrumKit() == nullptr, source["pitched"].toBool());
        if (!type->GetDrumKit())
            continue;
        ASSERT_EQ(type->GetDrumKit()->GetSize(), kit.size());
        for (int p = 0; p < kit.size(); ++p) {
            // A kit is a list of positions, each holding its own list of sounds. Both levels are
            // compared in order, and a position may be empty on both sides.
            const QJsonArray sounds = kit.at(p).toArray();
            const CSDStaveType::KitPosition* position = type->GetDrumKit()->GetAt(p);
            ASSERT_EQ(position->GetSize(), sounds.size());
            for (int s = 0; s < sounds.size(); ++s) {
                const QJsonObject drum = sounds.at(s).toObject();
                const CSDDrumKitSound* sound = position->GetAt(s);
                EXPECT_EQ(sound->GetName(), drum["name"].toString());
                EXPECT_EQ(sound->GetNoteHead(), drum["noteHead"].toInt());
                EXPECT_EQ(sound->GetMIDIInputPitch(), drum["key"].toInt());
                EXPECT_EQ(sound->GetPatchID(), Sound(drum["sound"]));
                // Two fields have defaults other than zero: a sound without an articulation holds
                // -1, and one that does not mention the mouse counts as used by it.
                EXPECT_EQ(sound->GetArticulationType(), drum["articulation"].toInt(-1));
                EXPECT_EQ(sound->IsMouseUsed(), drum["mouse"].toBool(true));
            }
        }
    }
}

TEST_F(SourceRoundTripTest, Instruments)
{
    const QJsonArray records = Source("instruments.json").array();
    ASSERT_EQ(db->GetInstrumentCount(), records.size());
    for (int i = 0; i < records.size(); ++i) {
        const QJsonObject source = records.at(i).toObject();
        const CSDInstrument* instrument = db->GetInstrument(i);
        SCOPED_TRACE(i);
        // An empty record still takes up its position, so the records after it keep their numbers.
        // It holds -1 for both ID and sound and has no long name; the remaining fields are not
        // compared.
        if (source["empty"].toBool()) {
            EXPECT_EQ(instrument->GetId(), -1);
            EXPECT_EQ(instrument->GetPatchID(), -1);
            EXPECT_TRUE(instrument->GetLongName().isEmpty());
            continue;
        }
        // The record stores its ID as a number, which the database turns back into text here.
        // Stave type and language word are compared the same way, while clef and sound go the
        // other way, from text to position.
        EXPECT_EQ(db->GetInstrumentID(instrument->GetId()), source["instrument"].toString());
        EXPECT_EQ(instrument->GetName(), source["name"].toString());
        EXPECT_EQ(instrument->GetStaffName(), source["staffName"].toString());
        EXPECT_EQ(instrument->GetShortName(), source["shortName"].toString());
        EXPECT_EQ(instrument->GetLongName(), source["longName"].toString());
        EXPECT_EQ(instrument->GetBracketGroup(), source["bracket"].toString());
        EXPECT_EQ(instrument->GetHighestMidiKey(), source["highest"].toInt());
        EXPECT_EQ(instrument->GetLowestMidiKey(), source["lowest"].toInt());
        EXPECT_EQ(db->GetStaveTypeID(instrument->GetStaveTypeId()), source["staveType"].toString());
        EXPECT_EQ(instrument->GetNumStaves(), source["staves"].toInt());
        EXPECT_EQ(instrument->GetClef(), Clef(source["clef"]));
        EXPECT_EQ(instrument->GetOtherClef(), Clef(source["otherClef"]));
        EXPECT_EQ(instrument->GetGlissandoStyle(), source["glissando"].toString());
        EXPECT_EQ(instrument->GetPartDiat(), source["partDiat"].toInt());
        // The names differ between the two sides: partChrom is read through GetTranspose and, two
        // lines down, scoreChrom through GetScoreChrom2.
        EXPECT_EQ(instrument->GetTranspose(), source["partChrom"].toInt());
        EXPECT_EQ(instrument->GetScoreDiat(), source["scoreDiat"].toInt());
        EXPECT_EQ(instrument->GetScoreChrom2(), source["scoreChrom"].toInt());
        EXPECT_EQ(instrument->GetPan(), source["pan"].toInt());
        // A record that gives no volume is expected to have 100, whereas a missing pan just above
        // reads as 0.
        EXPECT_EQ(instrument->GetVolume(), source["volume"].toInt(100));
        EXPECT_EQ(instrument->GetPatchID(), Sound(source["sound"]));
        EXPECT_EQ(instrument->IsNativeStave(), source["native"].toBool());
        EXPECT_EQ(instrument->IsVoice(), source["voice"].toBool());
        EXPECT_EQ(db->GetLanguageWordID(instrument->GetLanguageNames()), source["word"].toString());
    }
}

TEST_F(SourceRoundTripTest, LanguageWordsAndPresets)
{
    const QJsonArray words = Source("language-words.json").array();
    ASSERT_EQ(words.size(), 389);
    for (int i = 0; i < words.size(); ++i) {
        EXPECT_EQ(db->GetLanguageWord(i)->GetId(), words.at(i)["id"].toString());
        EXPECT_EQ(db->GetLanguageWord(i)->GetName(), words.at(i)["name"].toString());
    }
    const QJsonArray presets = Source("presets.json").array();
    // The writer has the same count built in: WriterCheckTest expects it to refuse 128 presets
    // with a message naming 129.
    ASSERT_EQ(presets.size(), 129);
    for (int p = 0; p < presets.size(); ++p)
        EXPECT_EQ(db->GetInstrumentID(db->GetPresetInstrument(p)->GetId()), presets.at(p).toString()) << p;
}

TEST_F(SourceRoundTripTest, GeneralMidiDevice)
{
    const QJsonObject source = Source("gm.json").object();
    // The tests take the device at position 0 to be the General MIDI one, so the order of devices
    // matters here.
    const CSDSynthDev* gm = db->GetDevice(0);
    const QJsonArray categories = source["categories"].toArray();
    ASSERT_EQ(gm->GetPatchList().GetSize(), categories.size());
    for (int c = 0; c < categories.size(); ++c) {
        const CSDSynthPatchCatagory* category = gm->GetPatchList().GetAt(c);
        const QJsonArray patches = categories.at(c)["patches"].toArray();
        EXPECT_EQ(category->GetName(), categories.at(c)["name"].toString());
        ASSERT_EQ(category->GetCatagorys().GetSize(), patches.size());
        for (int p = 0; p < patches.size(); ++p) {
            const QJsonObject patch = patches.at(p).toObject();
            // The list hands out patches by a more general type. A patch of another class gives
            // null here, and the assertion stops the test before the pointer is used.
            const auto* midi = dynamic_cast<const CSDVoxariumMIDI*>(category->GetCatagorys().GetAt(p));
            ASSERT_NE(midi, nullptr);
            EXPECT_EQ(midi->GetName(), patch["name"].toString());
            EXPECT_EQ(midi->GetProgram(), patch["program"].toInt());
            EXPECT_EQ(midi->IsSubstitute(), patch["substitute"].toBool());
            // A numeric patchId in the text wins over a sound name and is compared as written.
            // With neither, Sound gives -1.
            EXPECT_EQ(midi->GetPatchID(), patch.contains("patchId") ? patch["patchId"].toInt() : Sound(patch["sound"]));
        }
    }
    // Only the first drum kit of the text is compared, with the first drum map of the device.
    const QJsonArray drums = source["drumKits"][0]["sounds"].toArray();
    const CSDSynthDrumDef* kit = gm->GetDrumMapList().GetAt(0);
    ASSERT_EQ(kit->GetDrumSounds().GetSize(), drums.size());
    for (int d = 0; d < drums.size(); ++d) {
        EXPECT_EQ(kit->GetDrumSounds().GetAt(d)->GetPitch(), drums.at(d)["key"].toInt());
        EXPECT_EQ(kit->GetDrumSounds().GetAt(d)->GetName(), drums.at(d)["name"].toString());
        EXPECT_EQ(kit->GetDrumSounds().GetAt(d)->GetPatchID(), Sound(drums.at(d)["sound"]));
    }
}

// The data's own promise: every instrument with a sound has a patch of its own on the General MIDI device,
// so no instrument plays the grand piano that stands in for a missing sound.
TEST_F(SourceRoundTripTest, EveryInstrumentSoundHasItsOwnGeneralMidiPatch)
{
    const CSDSynthDev* gm = db->GetDevice(0);
    for (int i = 0; i < db->GetInstrumentCount(); ++i) {
        const CSDInstrument* instrument = db->GetInstrument(i);
        // Instruments without a sound, the empty records among them, need no patch.
        if (instrument->GetPatchID() == -1)
            continue;
        const CSDSynthPatch* patch = nullptr;
        // Only the return value counts; the patch found is not looked at. The check is not fatal,
        // so one run names every instrument that lacks a patch.
        EXPECT_TRUE(gm->GetPatchBySoundIndex(&patch, instrument->GetPatchID(), true, nullptr))
            << instrument->GetName().toStdString();
    }
}

} // namespace
