/*
 * Builds the list of instrument entries from the catalogue and checks the entries' values, their
 * drum tables and the file that keeps those tables. Drum data starts as default mappings, lands in
 * an entry's table, is saved as one named section per kit and is loaded back from there;
 * InitInstrumentList combines these steps for the shared list. The fixture gives each test its own
 * list and settings folder, so a test begins without a drum file. The last test covers the
 * instrument tree and its link to the catalogue by name.
 */
#include "foundation/containers/CMPtrArray.h"
#include "kit/PrivateSettingsStore.h"
#include "settings/drums/CInstrumentInfo.h"
#include "settings/drums/InstrumentDrumFile.h"
#include "settings/strings/StringTables.h"
#include "sound/instruments/InstrumentCatalogue.h"
#include "sound/instruments/InstrumentList.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The list of every catalogue row, owned for the test's length, in a private user data folder.
class InstrumentListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateStringTableRegistry();
        BuildInstrumentList(&m_list);
    }
    void TearDown() override
    {
        // The array holds bare pointers, so the entries are deleted here one by one through their
        // real type.
        for (int i = 0; i < m_list.GetSize(); ++i)
            delete Entry(i);
    }
    CInstrumentInfo* Entry(int row) const { return static_cast<CInstrumentInfo*>(m_list.GetAt(row)); }
    // Keys come out in ascending order, which lets the tests compare the result directly with a
    // written list.
    static std::vector<int> UsedKeys(const CInstrumentInfo& entry)
    {
        std::vector<int> keys;
        for (int key = 0; key < 128; ++key)
            if (entry.GetDrumInfo(key).m_bUsed)
                keys.push_back(key);
        return keys;
    }
    // A missing file reads as empty, so a check that some text is absent would also pass without a
    // file. The tests pair such checks with one for text that must be there.
    static QByteArray FileBytes()
    {
        QFile file(GetInstrumentDrumFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // As a member it is constructed before SetUp runs, so the private folder is in place when the
    // list is built.
    kit::PrivateSettingsStore m_store;
    CMPtrArray m_list;
};

TEST_F(InstrumentListTest, OneEntryPerRowWithItsValues)
{
    ASSERT_EQ(m_list.GetSize(), 276);
    const CInstrumentInfo& piccolo = *Entry(9);
    EXPECT_EQ(piccolo.m_strName, QString("Piccolo"));
    // One less than the catalogue's 73: entries count programs from 0.
    EXPECT_EQ(piccolo.m_nProgram, 72);
    EXPECT_EQ(piccolo.m_nGroup, 0);
    EXPECT_EQ(piccolo.m_nTransposeNote, 0);
    EXPECT_EQ(piccolo.m_nTransposeOctave, 6);
    // The catalogue's C6 splits into note 0 and octave 6, and (6 - 5) * 12 = 12 semitones. The
    // range is converted likewise: D6 is 72 + 2 = 74 and C9 is 108.
    EXPECT_EQ(piccolo.GetTranspose(), 12);
    EXPECT_EQ(piccolo.m_nLowestKey, 74);
    EXPECT_EQ(piccolo.m_nHighestKey, 108);
    EXPECT_EQ(piccolo.m_nLevel, 100);
    EXPECT_FALSE(piccolo.HasDrumTable());
    EXPECT_EQ(Entry(22)->GetTranspose(), -2); // Clarinet in Bb
    EXPECT_EQ(Entry(22)->GetTransposeNoteName(), QString("Bb"));
    // The catalogue's 0 for no program and its 1 for the piano both become 0, so an entry cannot
    // tell the two apart.
    EXPECT_EQ(Entry(124)->m_nProgram, 0); // none
    EXPECT_EQ(Entry(200)->m_nProgram, 0); // the piano, program 1
    // Groups are numbers here: Woodwinds is 0 and Other, the group of row 275, is 7.
    EXPECT_EQ(Entry(275)->m_nGroup, 7);
    EXPECT_FALSE(Entry(115)->HasDrumTable()); // timpani are a normal staff
}

TEST_F(InstrumentListTest, PercussionRowsGetTheirDefaultDrums)
{
    const CInstrumentInfo& kit = *Entry(117);
    ASSERT_EQ(kit.m_strName, QString("Drum Set"));
    ASSERT_TRUE(kit.HasDrumTable());
    EXPECT_EQ(UsedKeys(kit), (std::vector<int>{36, 37, 38, 41, 42, 43, 45, 47, 48, 49, 51}));
    // Being used and being offered to the mouse are separate flags: key 45 has only the first, key
    // 42 has both.
    EXPECT_FALSE(kit.GetDrumInfo(45).m_bMouse);
    EXPECT_TRUE(kit.GetDrumInfo(42).m_bMouse);
    EXPECT_EQ(kit.GetDrumInfo(42).m_nHead, 4);
    EXPECT_EQ(kit.GetDrumInfo(42).m_nPos, -9);
    EXPECT_EQ(kit.GetDrumInfo(40).m_nPos, 0);
    EXPECT_EQ(UsedKeys(*Entry(119)).size(), 15u);
    for (int row : {118, 120, 121, 122, 123})
        EXPECT_EQ(UsedKeys(*Entry(row)).size(), 1u) << row;
    // The five-line rows named from the string table are served by the last four mappings.
    EXPECT_EQ(UsedKeys(*Entry(124)), (std::vector<int>{49, 52}));
    EXPECT_EQ(UsedKeys(*Entry(125)), (std::vector<int>{38}));
    EXPECT_EQ(UsedKeys(*Entry(126)), (std::vector<int>{50}));
}

TEST_F(InstrumentListTest, ANameWithoutMappingsKeepsTheWholeKit)
{
    CInstrumentInfo custom(CMString("My Kit"));
    // The same staff type as the Drum Set row, so the entry is given a drum table although no
    // mapping knows its name. The timpani row, with type 0, gets none.
    custom.m_nStaffType = 1;
    InitInstrumentDrumTable(&custom);
    ASSERT_TRUE(custom.HasDrumTable());
    EXPECT_FALSE(UsedKeys(custom).empty());
    // Null must be accepted; returning at all is the whole check.
    InitInstrumentDrumTable(nullptr);
}

TEST_F(InstrumentListTest, TheDrumSetFileHoldsTheKitsAndReadsBack)
{
    SaveInstrumentDrumTables(&m_list);
    const QByteArray bytes = FileBytes();
    // Lines end in a bare carriage return, and the first section begins with key 36, the lowest
    // one the kit uses.
    EXPECT_TRUE(bytes.startsWith("[Drum_Drum Set]\rDrum36_Used=1\rDrum36_Mouse=1\rDrum36_Head=1\rDrum36_Pos=-1\r"
                                 "Drum37_Used=1\r"))
        << bytes.left(120).toStdString();
    EXPECT_TRUE(bytes.contains("Drum51_Pos=-11\r[Drum_Drum Set_End]\r\r[Drum_Percussion(1-Line)]\r"));
    // Key 45 is used but not offered to the mouse, so no line may claim that it is.
    EXPECT_FALSE(bytes.contains("Drum45_Mouse=1"));
    EXPECT_FALSE(bytes.contains("[Drum_Piccolo]"));

    CMPtrArray read;
    BuildInstrumentList(&read);
    CInstrumentInfo* kit = static_cast<CInstrumentInfo*>(read.GetAt(117));
    // The second list starts out equal to the first. Moving one drum makes the later comparison
    // fail unless loading really overwrites the table. The drum is changed as a copy and has to be
    // set back.
    CDrumInfo moved = kit->GetDrumInfo(38);
    moved.m_nPos = 3;
    kit->SetDrumInfo(38, moved);
    LoadInstrumentDrumTables(&read);
    EXPECT_EQ(*kit->GetDrumTable(), *Entry(117)->GetDrumTable());
    for (int i = 0; i < read.GetSize(); ++i)
        delete static_cast<CInstrumentInfo*>(read.GetAt(i));

    // One table saved under its name replaces only its own section.
    CInstrumentInfo::DrumTable none = *Entry(118)->GetDrumTable();
    for (CDrumInfo& drum : none)
        drum.m_bUsed = false;
    // A table in which no drum is used loses its section instead of leaving an empty one.
    SaveInstrumentDrumTable(CMString("Percussion(1-Line)"), &none);
    EXPECT_FALSE(FileBytes().contains("[Drum_Percussion(1-Line)]"));
    EXPECT_TRUE(FileBytes().contains("[Drum_Drum Set]"));
}

TEST_F(InstrumentListTest, WithoutTheFileNoDrumIsUsed)
{
    ASSERT_FALSE(QFile::exists(GetInstrumentDrumFilePath()));
    // With nothing to read, loading clears the used marks that the defaults had set but keeps the
    // table itself.
    LoadInstrumentDrumTables(&m_list);
    EXPECT_TRUE(UsedKeys(*Entry(117)).empty());
    EXPECT_TRUE(Entry(117)->HasDrumTable());
}

TEST_F(InstrumentListTest, TheFirstStartWritesTheDefaultDrumsAndLaterStartsKeepTheFilesOwn)
{
    ASSERT_FALSE(QFile::exists(GetInstrumentDrumFilePath()));
    InitInstrumentList();
    // Returns a copy of the entry, so no pointer into the shared list is kept while
    // InitInstrumentList runs again.
    const auto kitOf = [](int row) {
        return *static_cast<CInstrumentInfo*>(GetInstrumentList()->GetAt(row));
    };
    // The kits keep the drums of their mappings, and the file now names them.
    EXPECT_EQ(UsedKeys(kitOf(117)), UsedKeys(*Entry(117)));
    EXPECT_EQ(UsedKeys(kitOf(119)).size(), 15u);
    EXPECT_TRUE(FileBytes().startsWith("[Drum_Drum Set]\r"));
    EXPECT_TRUE(FileBytes().contains("[Drum_Triangle]\r"));

    // A kit the user changed keeps the change; one whose section went gets its defaults back.
    CInstrumentInfo::DrumTable table = *Entry(117)->GetDrumTable();
    table[42].m_bUsed = false;
    SaveInstrumentDrumTable(CMString("Drum Set"), &table);
    CInstrumentInfo::DrumTable none = *Entry(120)->GetDrumTable();
    for (CDrumInfo& drum : none)
        drum.m_bUsed = false;
    SaveInstrumentDrumTable(CMString("Snare Drum"), &none);
    ASSERT_FALSE(FileBytes().contains("[Drum_Snare Drum]"));
    // The second start finds the file. The Drum Set section is there and wins over the defaults,
    // so key 42 stays off; the Snare Drum section is gone, so key 38 is restored and the section
    // written again.
    InitInstrumentList();
    // Taken from the fixture's own list, which neither start touches, with the switched-off key
    // removed.
    std::vector<int> expected = UsedKeys(*Entry(117));
    expected.erase(std::find(expected.begin(), expected.end(), 42));
    EXPECT_EQ(UsedKeys(kitOf(117)), expected);
    EXPECT_EQ(UsedKeys(kitOf(120)), std::vector<int>({38}));
    EXPECT_TRUE(FileBytes().contains("[Drum_Snare Drum]"));
    // The shared list is not part of the fixture and would otherwise outlive the test.
    ReleaseInstrumentList();
}

TEST(InstrumentTree, LevelsAndTexts)
{
    CreateStringTableRegistry();
    EXPECT_EQ(GetInstrumentTreeCount(), 301);
    // Pairs of position and level. The root has level -1, and so do positions outside 0 to 300, so
    // the level alone does not show whether a position exists.
    const int levels[][2] = {{0, -1}, {1, 0}, {2, 1}, {162, 1}, {27, 2}, {300, 2}, {-1, -1}, {301, -1}};
    for (const auto& l : levels)
        EXPECT_EQ(GetInstrumentTreeLevel(l[0]), l[1]) << l[0];
    EXPECT_EQ(GetInstrumentTreeText(27), QString("Piccolo"));
    EXPECT_EQ(GetInstrumentTreeText(162), QString("Synths"));
    EXPECT_EQ(GetInstrumentTreeText(80), QString("Timpani(No Key)"));
    EXPECT_TRUE(GetInstrumentTreeText(301).isEmpty());
    // Every instrument of the tree is a catalogue row, the timpani written without the row's blank.
    InitInstrumentCatalogue();
    for (int i = 0; i < 301; ++i) {
        // Only level 2 holds instruments; the levels above it are headings without a catalogue
        // row.
        if (GetInstrumentTreeLevel(i) != 2)
            continue;
        const CMString text = GetInstrumentTreeText(i);
        // The exact lookup would not find "Timpani(No Key)", since the row's name has a blank
        // before the bracket. Positions below 26 are not looked up either.
        if (text.startsWith(QLatin1String("Timpani")) || i < 26)
            continue;
        EXPECT_NE(FindDefaultInstrument(text), nullptr) << i << " " << text.toStdString();
    }
}

} // namespace
