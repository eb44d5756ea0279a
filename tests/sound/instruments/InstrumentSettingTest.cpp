/*
 * Checks how a row of the instrument catalogue or an instrument of the sound dictionary becomes a
 * part with its staves. The plain tests cover the conversions underneath: intervals to spelled
 * notes and back, staff name lines to one string and back, group names to indices. The fixture
 * tests fill a CInstrumentSetting from a row or a dictionary instrument, apply it to the part and
 * staff of a small score and check what arrived there; some read the part back into a second
 * setting. Percussion maps are compared as plain tuples, and their content depends on whether the
 * instrument list has been built.
 */
#include "foundation/strings/CMStringList.h"
#include "kit/PrivateSettingsStore.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/services/ScSoundCatalogue.h"
#include "score/staves/CScPercInfo.h"
#include "score/staves/CScPercInfoList.h"
#include "score/staves/CScStaff.h"
#include "score/staves/CScStaffNameMsg.h"
#include "score/structure/CScBar.h"
#include "settings/drums/InstrumentDrumFile.h"
#include "settings/strings/StringTables.h"
#include "sound/dictionary/CSDInstrument.h"
#include "sound/dictionary/CSoundDB.h"
#include "sound/dictionary/CSoundDBCatalogue.h"
#include "sound/instruments/CInstrumentSetting.h"
#include "sound/instruments/InstrumentCatalogue.h"
#include "sound/instruments/InstrumentGroups.h"
#include "sound/instruments/InstrumentList.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

TEST(InstrumentSettingConversions, TranspositionsBetweenNumbersAndSpelledNotes)
{
    // A transposition is a pair of semitones and steps, measured from C in octave 5. For -9 and
    // -5, nine semitones down from C5 is the sound of Eb4, and five steps down is the letter E, so
    // the spelling is Eb and not D#. The pairs -1/0 and 0/-1 show why both numbers are needed: one
    // is a C lowered within its octave, the other a B# of octave 4 that sounds like C5.
    const struct
    {
        int chromatic, diatonic, note, octave;
    } cases[] = {{-2, -1, 17, 4}, {0, 0, 0, 5}, {12, 7, 0, 6}, {-1, 0, 20, 5}, {0, -1, 19, 4}, {-9, -5, 5, 4}};
    for (const auto& c : cases) {
        int note = -1;
        int octave = -1;
        TransposeToNote(&note, &octave, c.chromatic, c.diatonic);
        EXPECT_EQ(note, c.note) << c.chromatic << "/" << c.diatonic;
        EXPECT_EQ(octave, c.octave) << c.chromatic << "/" << c.diatonic;
        // The way back must give the same pair, so spelling a transposition as a note loses
        // nothing for these cases.
        EXPECT_EQ(NoteToChromatic(note, octave), c.chromatic);
        EXPECT_EQ(NoteToDiatonic(note, octave), c.diatonic);
    }
    // No spelled note has 3 semitones and 0 steps: C in the computed octave, the semitones lost.
    int note = -1;
    int octave = -1;
    TransposeToNote(&note, &octave, 3, 0);
    EXPECT_EQ(note, 0);
    EXPECT_EQ(octave, 5);
    // Null outputs have to be accepted, here together with a pair that has no spelling.
    TransposeToNote(nullptr, nullptr, 3, 0);

    // With only semitones given, the steps follow the flat spelling: 6 semitones become 4 steps, a
    // Gb, where F# would be 3.
    const int flats[][2] = {{0, 0}, {-2, -1}, {6, 4}, {-7, -4}, {3, 2}};
    for (const auto& f : flats)
        EXPECT_EQ(DiatonicFromChromatic(f[0]), f[1]) << f[0];
    EXPECT_EQ(GetSpelledNoteName(17), QString("Bb"));
    EXPECT_EQ(GetSpelledNoteName(19), QString("B#"));
    // Semitone numbers and spelled note indices are different scales. Semitone 10 is named with a
    // sharp although spelled note 17 is Bb, and semitone 5 has the spelled index 9.
    EXPECT_EQ(GetSemitoneName(10), QString("A#"));
    EXPECT_EQ(GetSemitoneNoteIndex(5), 9);
}

TEST(InstrumentSettingConversions, StaffNameLines)
{
    // The separator is three literal characters, backslash, n, backslash, and holds no real line
    // break.
    const QString sep = QStringLiteral("\\n\\");
    EXPECT_EQ(JoinStaffNameLines(CMString("Violin"), CMString(), CMString(), CMString()), QString("Violin"));
    // An empty line between two filled ones keeps its separator, so C stays the third line; empty
    // lines at the end add none, as Violin above shows.
    EXPECT_EQ(JoinStaffNameLines(CMString("A"), CMString(), CMString("C"), CMString()), "A" + sep + sep + "C");
    EXPECT_TRUE(JoinStaffNameLines(CMString(), CMString(), CMString(), CMString()).isEmpty());
    const CMString violin("Violin");
    EXPECT_EQ(GetStaffNameLine(violin, 1), QString("Violin"));
    // Lines are numbered from 1. Number 0 and numbers past the last line give an empty text
    // instead of failing.
    for (int n : {0, 2, 4})
        EXPECT_TRUE(GetStaffNameLine(violin, n).isEmpty()) << n;
    const CMString leading(sep + "Clarinet" + sep + "in Bb");
    EXPECT_TRUE(GetStaffNameLine(leading, 1).isEmpty());
    EXPECT_EQ(GetStaffNameLine(leading, 2), QString("Clarinet"));
    EXPECT_EQ(GetStaffNameLine(leading, 3), QString("in Bb"));
    // Joined lines split back into the same lines.
    const CMString joined = JoinStaffNameLines(CMString("A"), CMString(), CMString("C"), CMString("D"));
    EXPECT_EQ(GetStaffNameLine(joined, 2), QString());
    EXPECT_EQ(GetStaffNameLine(joined, 4), QString("D"));
}

TEST(InstrumentGroups, TheTwoVocabulariesStayApart)
{
    // The table must exist before the localized name is loaded from it further down.
    CreateStringTableRegistry();
    // Index 7 is the last instrument group and 8 already gives an empty name, whereas the bracket
    // groups still have None at 8. The same index can mean different things: 2 is Percussion in
    // one list and Timpani in the other, so an index must not be carried from one to the other.
    EXPECT_EQ(FindInstrumentGroup(CMString("Other")), 7);
    EXPECT_EQ(FindInstrumentGroup(CMString("Timpani")), -1);
    EXPECT_EQ(FindInstrumentGroup(CMString("woodwinds")), -1);
    EXPECT_EQ(FindInstrumentGroup(CMString()), -1);
    EXPECT_TRUE(GetInstrumentGroupName(8).isEmpty());
    EXPECT_TRUE(GetInstrumentGroupName(-1).isEmpty());
    EXPECT_EQ(GetInstrumentGroupName(2), QString("Percussion"));
    EXPECT_EQ(GetBracketGroupName(2), QString("Timpani"));
    EXPECT_EQ(GetBracketGroupName(8), QString("None"));
    EXPECT_EQ(GetDefaultInstrumentName(CMString("Violin")), QString("Violin"));
    const CMString localizedFlute = LoadTableString(10, 9);
    // A blank table text would make the lookup below meaningless, so the test stops here in that
    // case.
    ASSERT_FALSE(localizedFlute.trimmed().isEmpty());
    // A localized name leads back to the catalogue's own name, just as that name leads to itself.
    EXPECT_EQ(GetDefaultInstrumentName(localizedFlute), QString("Flute"));
}

// Applying catalogue rows to a part of a new score, with the sound database registered as the window does.
class InstrumentSettingTest : public kit::ScoreTest
{
protected:
    // Runs before every test of the fixture, so none depends on a catalogue or database left by
    // the one before.
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        CSoundDBCatalogue::RegisterSoundDatabase();
        InitInstrumentCatalogue();
    }
    void TearDown() override { CSoundDBCatalogue::UnregisterSoundDatabase(); }
};

TEST_F(InstrumentSettingTest, ACatalogueRowSetsUpAPartAndItsStaves)
{
    auto score = kit::MakeNewScore({QStringLiteral("Flute")}, 2);
    CScPart* part = score->GetPartList()->GetPartAt(0);
    CScStaff* staff = part->GetStaffAt(0);
    const CDefaultInstrument_Info* clarinet = FindDefaultInstrument(CMString("Bass Clarinet in Bb"));
    ASSERT_NE(clarinet, nullptr);

    CInstrumentSetting setting;
    setting.SetCatalogueRow(*clarinet);
    // From C5 down to C4 is 12 semitones and 7 steps, and on to Bb3 another 2 and 1, which gives
    // -14 and -8.
    EXPECT_EQ(setting.GetPartTranspose(), -14); // a ninth down
    EXPECT_EQ(setting.GetPartDiat(), -8);
    EXPECT_EQ(setting.GetTransposeText(), QString("C5-Bb3"));
    EXPECT_EQ(setting.m_nLowestKey, 34);
    EXPECT_EQ(setting.m_nBracketGroup, 0);
    EXPECT_EQ(setting.m_nProgram, ScSoundCatalogue::Get()->GetCataloguePatchID("Bass Clarinet in Bb"));
    // The comparison above would also hold if both sides were the same negative number; this rules
    // that out.
    ASSERT_GE(setting.m_nProgram, 0);

    // The two calls share the work: the part takes name, transposition and program, the staff its
    // printed names.
    setting.ApplyToPart(part);
    setting.ApplyToStaff(staff);
    EXPECT_EQ(QString(part->GetPartName()), QString("Bass Clarinet in Bb"));
    EXPECT_EQ(part->GetPartTranspose(), -14);
    EXPECT_EQ(part->GetPartDiat(), -8);
    EXPECT_EQ(part->GetProgramNo(), setting.m_nProgram);
    ASSERT_NE(staff->GetStaffNameAt(1), nullptr);
    EXPECT_EQ(QString(staff->GetStaffNameAt(1)->GetStringLine1()), QString("B.Cl."));

    // Read back from the part, the setting is the one applied.
    CInstrumentSetting read;
    read.ReadFromPart(part);
    EXPECT_EQ(read.m_strName, setting.m_strName);
    EXPECT_EQ(read.m_strShortName, setting.m_strShortName);
    EXPECT_EQ(read.GetPartTranspose(), setting.GetPartTranspose());
    EXPECT_EQ(read.m_nProgram, setting.m_nProgram);
    EXPECT_EQ(read.m_nLowestKey, setting.m_nLowestKey);
}

TEST_F(InstrumentSettingTest, TheSecondStaffOfAPartTakesTheSecondClefAndNoNamesOfItsOwn)
{
    auto score = std::make_unique<CScScore>();
    // One part with three staves and a single bar, one staff more than the row has clefs for.
    kit::BuildParts(score.get(), {3}, 1);
    CScPart* part = score->GetPartList()->GetPartAt(0);
    CInstrumentSetting setting;
    setting.SetCatalogueRow(*FindDefaultInstrument(CMString("Piano")));
    ASSERT_EQ(setting.m_nClef2, 2);
    // The setting is the same each time, so the clef can only follow from the staff's place in its
    // part: the second staff takes m_nClef2, the first and the third take the first clef.
    for (int s = 0; s < 3; ++s)
        setting.ApplyToStaff(part->GetStaffAt(s));
    EXPECT_EQ(part->GetStaffAt(0)->GetClefTypeNewScore(), 1);
    EXPECT_EQ(part->GetStaffAt(1)->GetClefTypeNewScore(), 2);
    EXPECT_EQ(part->GetStaffAt(2)->GetClefTypeNewScore(), 1);
    // The clef has to reach the first bar too, not only the staff's own value for new scores.
    EXPECT_EQ(part->GetStaffAt(1)->GetBarAt(0)->GetClefType(), 2);
    EXPECT_EQ(part->GetStaffAt(0)->GetStaffNameCount(), 2); // made even where a text is empty
    EXPECT_EQ(part->GetStaffAt(1)->GetStaffNameCount(), 0);
}

TEST_F(InstrumentSettingTest, ADrumStaffReadsAsWithoutKeySignatures)
{
    auto score = kit::MakeNewScore({QStringLiteral("Drums")}, 1);
    CScPart* part = score->GetPartList()->GetPartAt(0);
    CInstrumentSetting setting;
    setting.SetCatalogueRow(*FindDefaultInstrument(CMString("Drum Set")));
    // Cleared on purpose: the flag read back as true below then comes from the drum staff type and
    // not from what was applied.
    setting.m_bNoKeySign = false;
    setting.ApplyToPart(part);
    setting.ApplyToStaff(part->GetStaffAt(0));
    EXPECT_EQ(part->GetStaffAt(0)->GetStaffType(), 1);
    CInstrumentSetting read;
    read.ReadFromPart(part);
    EXPECT_TRUE(read.m_bNoKeySign);
    EXPECT_TRUE(read.GetTransposeText().isEmpty());
}

// Key, head type, staff step and mouse flag of every entry, in list order.
using PercEntry = std::tuple<int, int, int, bool>;
// Copies the values out, so a result stays valid for comparison after the setting's list has been
// refilled or emptied.
std::vector<PercEntry> PercEntries(CScPercInfoList* list)
{
    std::vector<PercEntry> entries;
    for (int i = 0; i < list->GetPercInfoCount(); ++i) {
        CScPercInfo* entry = list->GetPercInfoAt(i);
        entries.emplace_back(entry->GetMIDIKey(), entry->GetHeadType(), entry->GetStaffStep(),
                             entry->GetWithMouse());
    }
    return entries;
}

TEST_F(InstrumentSettingTest, ADictionaryInstrumentBringsThePercussionMapOfItsKit)
{
    CSoundDB* db = CSoundDB::GetInstance();
    ASSERT_NE(db, nullptr);
    const auto id = [db](const char* name) { return db->GetInstrumentIDIndex(QString::fromLatin1(name)); };
    CInstrumentSetting setting;
    // A map left from before goes: the instrument's kit alone decides.
    setting.m_PercInfoList.AddPercInfo(99, 3, 7, true);

    setting.SetInstrument(id("instrument.unpitched.drums.drumset.default"));
    ASSERT_EQ(setting.m_nStaffType, 1);
    const std::vector<PercEntry> kit = PercEntries(&setting.m_PercInfoList);
    ASSERT_FALSE(kit.empty());
    // The kit's first sound (the second bass drum, a step below the staff) plays on its General MIDI key;
    // the snare of position 7 sits in the third space (step 2 - 7) with the head of its note style.
    EXPECT_EQ(kit.front(), PercEntry(35, db->GetNoteHead(1), 2, true));
    EXPECT_NE(std::find(kit.begin(), kit.end(), PercEntry(38, db->GetNoteHead(0), -5, true)), kit.end());
    EXPECT_EQ(std::count_if(kit.begin(), kit.end(), [](const PercEntry& e) { return std::get<0>(e) == 99; }),
              0);

    // A one-line stave counts its positions from step -2; a native stave plays the sound's own input key.
    setting.SetInstrument(id("instrument.pitchedpercussion.native.janggu"));
    ASSERT_EQ(setting.m_nStaffType, 7);
    // Counted from -2, position 2 gives step -4.
    EXPECT_EQ(PercEntries(&setting.m_PercInfoList),
              std::vector<PercEntry>({PercEntry(60, db->GetNoteHead(0), -4, true)}));

    // A pitched instrument has no map.
    setting.SetInstrument(id("instrument.wind.clarinet.bflat"));
    EXPECT_EQ(setting.m_PercInfoList.GetPercInfoCount(), 0);
}

TEST_F(InstrumentSettingTest, ADrumKitOfTheCatalogueTakesTheDrumsOfTheDrumSetFile)
{
    // Declared first and so destroyed last, after everything in this test that loads or saves
    // drums.
    kit::PrivateSettingsStore store;
    const CDefaultInstrument_Info* drums = FindDefaultInstrument(CMString("Drum Set"));
    ASSERT_NE(drums, nullptr);
    CInstrumentSetting setting;
    // Before the list is built the catalogue's own default drums serve.
    setting.SetCatalogueRow(*drums);
    std::vector<PercEntry> kit = PercEntries(&setting.m_PercInfoList);
    ASSERT_EQ(kit.size(), 11u);
    EXPECT_EQ(kit[0], PercEntry(36, 1, -1, true));
    EXPECT_EQ(kit[2], PercEntry(38, 1, -5, true));
    EXPECT_EQ(kit[6], PercEntry(45, 1, -4, false));

    // The file's drums of the kit, as the list loads them at start-up.
    InitInstrumentList();
    // A copy, so the edits below leave the loaded list as it is until the table is saved and the
    // list built again. Row 117 has to be an instrument with a drum table, because the result is
    // dereferenced.
    CInstrumentInfo::DrumTable table =
        *static_cast<CInstrumentInfo*>(GetInstrumentList()->GetAt(117))->GetDrumTable();
    table[38].m_nPos = 3;
    table[38].m_nHead = 2;
    // Marks one more key as used, which raises the map from 11 entries to 12.
    table[40].m_bUsed = true;
    SaveInstrumentDrumTable(CMString("Drum Set"), &table);
    // The saved table counts only once the list has been loaded again, and the row has to be set
    // once more after that, since the setting holds the map it took earlier.
    InitInstrumentList();
    setting.SetCatalogueRow(*drums);
    kit = PercEntries(&setting.m_PercInfoList);
    ASSERT_EQ(kit.size(), 12u);
    // Position and head of the file arrive unchanged as step 3 and head 2, without the 2 -
    // position reckoning of a dictionary kit. Key 40 follows directly after 38 and not at the end,
    // so the map runs in key order.
    EXPECT_EQ(kit[2], PercEntry(38, 2, 3, true));
    EXPECT_EQ(std::get<0>(kit[3]), 40);

    // Applied, the staff holds the map; a pitched row then takes it away.
    auto score = kit::MakeNewScore({QStringLiteral("Drums")}, 1);
    CScStaff* staff = score->GetPartList()->GetPartAt(0)->GetStaffAt(0);
    setting.ApplyToStaff(staff);
    EXPECT_EQ(PercEntries(staff->GetPercInfoList()), kit);
    setting.SetCatalogueRow(*FindDefaultInstrument(CMString("Flute")));
    EXPECT_EQ(setting.m_PercInfoList.GetPercInfoCount(), 0);
    // Puts back the state without a list, in which the catalogue's default drums serve.
    ReleaseInstrumentList();
}

} // namespace
