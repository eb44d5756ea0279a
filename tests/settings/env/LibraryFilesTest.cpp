/*
 * Exercises the library files below KelEnv by writing through one object and reading through
 * another. The usual pattern is an inner block that fills and saves the file, then a fresh object
 * outside it, so that the values checked must have passed through the disk. Where the exact format
 * matters, a test compares the raw bytes or plants them itself. Built-in chords come from the
 * fixture's fake services, and default drum entries from the static DefaultDrumTable.
 */
#include "EnvFixture.h"

#include "foundation/draw/CMFont.h"
#include "settings/drums/DefaultDrumTable.h"
#include "settings/drums/CInstrumentInfo.h"
#include "settings/env/CIniFile_Chord.h"
#include "settings/env/CIniFile_Drum.h"
#include "settings/env/CIniFile_Express.h"
#include "settings/env/CIniFile_MIDIController.h"
#include "settings/env/CIniFile_NoteMarkPos.h"
#include "settings/env/CIniFile_Patterns.h"
#include "settings/env/CIniFile_Rhythm.h"
#include "settings/env/CIniFile_ToolBar.h"

#include <QDir>
#include <QFile>

namespace envtest {
namespace {

class LibraryFilesTest : public EnvTest
{
protected:
    // CIniFile_Drum is given its path by the caller, while the other library classes here are
    // opened without one.
    QString DrumFile() const { return EnvPath("/KelEnv/Library/InstrumentDrum.ini"); }
};

TEST_F(LibraryFilesTest, ChordLibraryIsCreatedFromTheBuiltInDefinitions)
{
    m_Services.m_ChordNames = QStringList{"(major)", "6", "6~(9)", "7"};
    m_Services.m_ChordKeyNums = QList<int>{43, 432, 4325, 433};
    {
        // Opening the library is enough to create it: the test adds no rows and calls no save, yet
        // the file is on disk once the block ends.
        CIniFile_Chord chords;
        EXPECT_EQ(chords.GetAllChordCount(), 4);
    }
    // Rows are numbered from 0 behind their count, lines end with a bare CR, and an empty line
    // follows the closing section mark.
    EXPECT_EQ(ReadBytes(EnvPath("/KelEnv/Library/ChordInfo.ini")),
              QByteArray("[All Chord]\rCount=4\rName0=(major)\rKeyNum0=43\rName1=6\rKeyNum1=432\r"
                         "Name2=6~(9)\rKeyNum2=4325\rName3=7\rKeyNum3=433\r[All Chord_End]\r\r"));

    // An existing library is read, not replaced.
    m_Services.m_ChordNames.clear();
    // The fake now offers no chords, so the rows read below can only come from the file.
    CIniFile_Chord chords;
    CMString name;
    int keyNum = 0;
    ASSERT_TRUE(chords.GetAllChord(2, &name, &keyNum));
    EXPECT_EQ(name, QStringLiteral("6~(9)"));
    EXPECT_EQ(keyNum, 4325);
    // With four rows the valid indexes are 0 to 3.
    EXPECT_FALSE(chords.GetAllChord(4, &name, &keyNum));
    // A user chord added with key number -1 is not handed back.
    chords.AddUserChord(0, QStringLiteral("sus4"), -1);
    EXPECT_FALSE(chords.GetUserChord(0, &name, &keyNum));
    // A relative name that leads out of the library folder is refused.
    EXPECT_FALSE(chords.LoadOrCreate(QStringLiteral("/../../Chords.ini")));
}

TEST_F(LibraryFilesTest, AChordLibraryWithoutBuiltInRowsGetsThemAndKeepsTheUsersChords)
{
    // What earlier builds wrote: no suffixes of their own, one chord of the user's.
    QDir().mkpath(EnvPath("/KelEnv/Library"));
    WriteBytes(EnvPath("/KelEnv/Library/ChordInfo.ini"),
               "[All Chord]\rCount=0\r[All Chord_End]\r\r[User Chord]\rCount=1\rName0=sus2\rKeyNum0=25\r"
               "[User Chord_End]\r\r");
    // Two built-in chords are on offer and the file has none, so opening it fills them in. The
    // user chord lives in a section of its own and must come through unchanged.
    m_Services.m_ChordNames = QStringList{"(major)", "m"};
    m_Services.m_ChordKeyNums = QList<int>{43, 34};
    {
        CIniFile_Chord chords;
        EXPECT_EQ(chords.GetAllChordCount(), 2);
        CMString name;
        int keyNum = 0;
        ASSERT_TRUE(chords.GetAllChord(1, &name, &keyNum));
        EXPECT_EQ(name, QStringLiteral("m"));
        EXPECT_EQ(keyNum, 34);
        ASSERT_TRUE(chords.GetUserChord(0, &name, &keyNum));
        EXPECT_EQ(name, QStringLiteral("sus2"));
    }
    // Saved: the next opening reads the rows even when nothing would fill them.
    m_Services.m_ChordNames.clear();
    CIniFile_Chord again;
    EXPECT_EQ(again.GetAllChordCount(), 2);
    EXPECT_EQ(again.GetUserChordCount(), 1);
}

TEST_F(LibraryFilesTest, DrumTablesRoundTripPerInstrument)
{
    // A default kit of empty entries, so that the saved file holds exactly the keys set below.
    for (int key = 0; key < DefaultDrumTable::kKeyCount; ++key)
        DefaultDrumTable::SetEntry(key, CDrumInfo());
    // Key 36 gets a default head of 9 but is not marked as used. It stays out of the saved bytes
    // and serves as the fallback when the second file names key 36 without a head.
    CDrumInfo builtIn;
    builtIn.m_nHead = 9;
    DefaultDrumTable::SetEntry(36, builtIn);

    CInstrumentInfo kit(QStringLiteral("Rock Kit"));
    // Without this call the kit would have no table to save, as is the case for the piano below.
    kit.CreateDrumTable();
    CDrumInfo snare;
    snare.m_bUsed = true;
    snare.m_bMouse = true;
    snare.m_nHead = 3;
    snare.m_nPos = -2;
    kit.SetDrumInfo(38, snare);
    CInstrumentInfo piano(QStringLiteral("Piano"));
    {
        CIniFile_Drum drums(DrumFile(), CMString());
        // Starts from an empty file object, so the byte comparison sees nothing but what is saved
        // next.
        drums.RemoveAll();
        drums.SaveDrumTable(&kit);
        // An instrument without a drum table and a null pointer are both accepted and leave no
        // section behind.
        drums.SaveDrumTable(&piano);
        drums.SaveDrumTable(nullptr);
        EXPECT_TRUE(drums.SaveIfModified());
    }
    EXPECT_EQ(ReadBytes(DrumFile()),
              QByteArray("[Drum_Rock Kit]\rDrum38_Used=1\rDrum38_Mouse=1\rDrum38_Head=3\r"
                         "Drum38_Pos=-2\r[Drum_Rock Kit_End]\r\r"));

    // Key 36 is used but has neither head nor position, and key 40 is listed as unused. The 2
    // shows that a value other than 1 also counts as used.
    WriteBytes(DrumFile(), "[Drum_Rock Kit]\rDrum38_Used=1\rDrum38_Mouse=1\rDrum38_Head=3\rDrum38_Pos=-2\r"
                           "Drum36_Used=2\rDrum40_Used=0\r[Drum_Rock Kit_End]\r\r");
    // The fresh instrument has no table yet, so loading has to create it before the entries can be
    // filled in.
    CInstrumentInfo loaded(QStringLiteral("Rock Kit"));
    CIniFile_Drum drums(DrumFile(), CMString());
    drums.LoadDrumTable(&loaded);
    ASSERT_TRUE(loaded.HasDrumTable());
    EXPECT_EQ(loaded.GetDrumInfo(38), snare);
    // Used without a head: the default table's head; no position: 0.
    EXPECT_TRUE(loaded.GetDrumInfo(36).m_bUsed);
    EXPECT_EQ(loaded.GetDrumInfo(36).m_nHead, 9);
    EXPECT_EQ(loaded.GetDrumInfo(36).m_nPos, 0);
    EXPECT_FALSE(loaded.GetDrumInfo(40).m_bUsed);
    // Loading leaves the file object on the section of the instrument it read. An instrument
    // without a name falls back to the section Drum_Custom.
    EXPECT_EQ(drums.GetSectionName(), QStringLiteral("Drum_Rock Kit"));
    EXPECT_EQ(CIniFile_Drum::SectionNameOf(CMString()), QStringLiteral("Drum_Custom"));
}

TEST_F(LibraryFilesTest, ExpressionsControllersNoteMarksAndToolBarRoundTrip)
{
    {
        CIniFile_Express express;
        CMFont font;
        font.SetFont(QStringLiteral("Liberation Serif"), 14, nullptr, 3);
        express.AddExpressCount(2);
        express.AddExpress(0, QStringLiteral("dolce"), font);
        // Only the text of the second expression is written, without font keys, so reading it has
        // to supply the default font. The accented letter also checks that the text encoding
        // survives the file.
        express.AddString("Express", "Express1_Text", QStringLiteral("più mosso"));
        CIniFile_MIDIController controllers;
        controllers.AddControllerCount(1);
        controllers.AddController(0, QStringLiteral("Modulation"));
        CIniFile_NoteMarkPos marks;
        // Only three keys of mark 3 are written. Its remaining keys stay absent, so the getters
        // below have to give their defaults.
        marks.AddMarkDirectAuto(3, 1);
        marks.AddNotOverlap5Line(3, true);
        marks.AddNoteDownPos(3, -6);
        CIniFile_ToolBar toolBar;
        toolBar.AddToolBarItemCount(1);
        toolBar.AddToolBarItemCommandID(0, 4711);
        toolBar.AddToolBarItemPosition(0, 2);
        // A true result means that there were changes and that they were written.
        EXPECT_TRUE(express.SaveIfModified());
        EXPECT_TRUE(controllers.SaveIfModified());
        EXPECT_TRUE(marks.SaveIfModified());
        EXPECT_TRUE(toolBar.SaveIfModified());
    }
    // New objects hide the ones from the block, so everything below is read from disk.
    CIniFile_Express express;
    CMString text;
    CMFont font;
    EXPECT_EQ(express.GetExpressCount(), 2);
    ASSERT_TRUE(express.GetExpress(0, &text, &font));
    EXPECT_EQ(text, QStringLiteral("dolce"));
    EXPECT_EQ(font.GetFaceName(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(font.GetSize(), 14);
    EXPECT_EQ(font.GetStyle(), 3);
    ASSERT_TRUE(express.GetExpress(1, &text, &font));
    EXPECT_EQ(text, QStringLiteral("più mosso"));
    // Verdana, size 12, style 0 is the font given when the file names none.
    EXPECT_EQ(font.GetFaceName(), QStringLiteral("Verdana"));
    EXPECT_EQ(font.GetSize(), 12);
    EXPECT_EQ(font.GetStyle(), 0);
    EXPECT_FALSE(express.GetExpress(2, &text, &font));

    CIniFile_MIDIController controllers;
    CMString name;
    ASSERT_TRUE(controllers.GetController(0, &name));
    EXPECT_EQ(name, QStringLiteral("Modulation"));
    EXPECT_FALSE(controllers.GetController(1, &name));

    CIniFile_NoteMarkPos marks;
    EXPECT_EQ(marks.GetMarkDirectAuto(3), 1);
    EXPECT_TRUE(marks.GetNotOverlap5Line(3));
    // An absent flag reads as false and an absent position as -1, while the stored -6 shows that
    // negative positions are kept.
    EXPECT_FALSE(marks.GetAlwaysOut5Line(3));
    EXPECT_EQ(marks.GetNoteDownPos(3), -6);
    EXPECT_EQ(marks.GetNoteUpPos(3), -1);
    // Mark 13 must not see the keys of mark 3.
    EXPECT_EQ(marks.GetMarkDirectAuto(13), -1);

    CIniFile_ToolBar toolBar;
    EXPECT_EQ(toolBar.GetToolBarItemCount(), 1);
    EXPECT_EQ(toolBar.GetToolBarItemCommandID(0), 4711);
    EXPECT_EQ(toolBar.GetToolBarItemPosition(0), 2);
    // Only item 0 exists, and an item past the end gives -1.
    EXPECT_EQ(toolBar.GetToolBarItemPosition(1), -1);
}

TEST_F(LibraryFilesTest, RhythmGroupsAndPatternsAreRemovedByName)
{
    {
        CIniFile_Rhythm rhythm;
        rhythm.AddRhythmGroupCount(2);
        rhythm.AddRhythmGroupName(QStringLiteral("Swing"), 0);
        rhythm.AddRhythmGroupName(QStringLiteral("Samba"), 1);
        rhythm.AddRhythmPatternCount(QStringLiteral("Swing"), 3);
        rhythm.AddRhythmPattern(QStringLiteral("Swing"), 0, QStringLiteral("A"), QStringLiteral("a.vrc"));
        // This pattern has a name but no file, so reading it back fails even though the count of 3
        // covers its index.
        rhythm.AddRhythmPattern(QStringLiteral("Swing"), 1, QStringLiteral("B"), CMString());
        rhythm.AddRhythmPattern(QStringLiteral("Swing"), 2, QStringLiteral("C"), QStringLiteral("c.vrc"));
        // Samba has a pattern count but no patterns. The count alone gives it a section, which the
        // group removal later has to take away.
        rhythm.AddRhythmPatternCount(QStringLiteral("Samba"), 1);
        EXPECT_TRUE(rhythm.SaveIfModified());
    }
    CIniFile_Rhythm rhythm;
    CMString name;
    CMString file;
    EXPECT_FALSE(rhythm.GetRhythmPattern(QStringLiteral("Swing"), 1, &name, &file));
    // Afterwards the pattern can no longer be reached by index 2, but its PatternFile2 key stays
    // in the section. Pattern 0 is not affected.
    rhythm.RemoveRhythmPattern(QStringLiteral("Swing"), QStringLiteral("C"));
    EXPECT_FALSE(rhythm.GetRhythmPattern(QStringLiteral("Swing"), 2, &name, &file));
    EXPECT_EQ(rhythm.GetString("GroupName_Swing", "PatternFile2", ""), QStringLiteral("c.vrc"));
    EXPECT_TRUE(rhythm.GetRhythmPattern(QStringLiteral("Swing"), 0, &name, &file));

    // Removes both the name from the list and the section of the group. Swing stays at index 0 and
    // nothing is left at index 1.
    rhythm.RemoveRhythmGroup(QStringLiteral("Samba"));
    EXPECT_TRUE(rhythm.GetRhythmGroupName(0, &name));
    EXPECT_EQ(name, QStringLiteral("Swing"));
    EXPECT_FALSE(rhythm.GetRhythmGroupName(1, &name));
    EXPECT_EQ(rhythm.FindSection("GroupName_Samba"), nullptr);
    EXPECT_NE(rhythm.FindSection("GroupName_Swing"), nullptr);
    EXPECT_TRUE(rhythm.ReplaceRhythmGroupName(0, QStringLiteral("Jazz")));
    EXPECT_EQ(rhythm.GetString("Rhythm Group Names", "GroupName0", ""), QStringLiteral("Jazz"));
    // The removals and the new name are checked in memory only, so the modified state is cleared
    // before the object goes away.
    rhythm.SetModified(false);
}

TEST_F(LibraryFilesTest, PatternKeysAreReadAsWholeKeys)
{
    // Two longer keys ending in Count stand before the real one. A search for part of a key would
    // find TupletKindCount=1 or Tuplet0_Count=3, whereas the pattern's own Count is 4.
    WriteBytes(EnvPath("/KelEnv/Library/PatternsInfo.ini"),
               "[Pattern0_Section]\rTupletKindCount=1\rTuplet0_Count=3\rTuplet0_Start=0\rCount=4\rPakUp=255\r"
               "PakDown=-2\rNote0_OnSetScoreTime=0\r[Pattern0_Section_End]\r\r");
    CIniFile_Patterns patterns;
    EXPECT_EQ(patterns.GetPatternNoteCount(0), 4);
    EXPECT_EQ(patterns.GetTupletKindCount(0), 1);
    EXPECT_EQ(patterns.GetTupletCount(0, 0), 3);
    EXPECT_EQ(patterns.GetNoteOnsetScoreTime(0, 0), 0);
    // The duration key is missing and gives -1, which keeps it apart from the onset that is stored
    // as 0.
    EXPECT_EQ(patterns.GetNoteDurationScoreTime(0, 0), -1);
    signed char up = 0;
    signed char down = 0;
    patterns.GetPatternPak(0, &up, &down);
    // The stored 255 does not fit a signed char and wraps to 255 - 256 = -1, while -2 fits as it
    // is.
    EXPECT_EQ(up, -1);
    EXPECT_EQ(down, -2);

    // Setting the count again must replace the key: after 3 and then 5 there is one Count key and
    // it holds 5.
    patterns.SetPatternCount(3);
    patterns.SetPatternCount(5);
    EXPECT_EQ(patterns.GetKeyCount("Group_Section", "Count"), 1);
    EXPECT_EQ(patterns.GetPatternCount(), 5);
    patterns.RemovePattern(0);
    // A pattern that is gone reads as having no notes.
    EXPECT_EQ(patterns.GetPatternNoteCount(0), 0);
    patterns.SetModified(false);
}

} // namespace
} // namespace envtest
