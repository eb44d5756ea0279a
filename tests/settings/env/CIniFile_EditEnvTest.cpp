/*
 * Checks what the editor keeps between two runs: SaveAtExit writes preference states and service
 * values to Edit4.ini, and LoadAtStartUp reads them back. Many tests write a small file by hand,
 * load it and look at the state it leaves, which shows the range and fallback rules. That state
 * lives in static preferences, static tables and the fixture's m_Services, so tests reset or
 * overwrite it between saving and loading. A second fixture covers the temporary folder, where
 * listing skips hidden files and deletion must stay inside.
 */
#include "EnvFixture.h"

#include "foundation/services/CMAppServices.h"
#include "settings/drums/DefaultDrumTable.h"
#include "settings/env/CIniFileSection.h"
#include "settings/env/CIniFile_EditEnv.h"
#include "settings/prefs/CDlgPreference_General.h"
#include "settings/prefs/CScTupletDefInfo.h"
#include "settings/prefs/DefaultTieSlurWidths.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <memory>
#include <vector>

namespace envtest {
namespace {

using Pref = CDlgPreference_General;

// Fixture for the tests around Edit4.ini. LoadWith replaces the whole file, so what an earlier
// call in the same test loaded lives on only in the state, not on disk.
class CIniFile_EditEnvTest : public EnvTest
{
protected:
    QString EditFile() const { return EnvPath("/KelEnv/Edit4.ini"); }

    // Loads an editor file holding one section with the given lines.
    void LoadWith(const QString& section, const QString& lines)
    {
        // The end marker is put directly behind the given lines, so the last of them has to bring
        // its own CR.
        WriteBytes(EditFile(), ("[" + section + "]\r" + lines + "[" + section + "_End]\r\r").toUtf8());
        CIniFile_EditEnv::LoadAtStartUp();
    }
};

TEST_F(CIniFile_EditEnvTest, PreferencesSurviveARestart)
{
    Pref::SetState_Edit_ScreenZoom(150);
    Pref::SetState_HidenObjectVisible(true);
    Pref::SetState_AutoSave_AutoSave(true);
    Pref::SetState_AutoSave_SaveTime(5);
    Pref::SetState_AutoSave_SavePath(QStringLiteral("/home/ü/Sicherung"));
    Pref::SetState_MIDIDeviceName(QStringLiteral("FluidSynth"));
    Pref::SetState_ToolBarValue(0x5u);
    Pref::GetTupletDefInfo()->SetNoneStandardTupletValue(5, 4);
    Pref::GetTupletDefInfo()->SetTupletViewString(QStringLiteral("5:4"));
    DefaultTieSlurWidths::Set(2, 9);
    ASSERT_TRUE(CIniFile_EditEnv::SaveAtExit());

    // Without this reset the getters would still return the values set above, and the test would
    // pass even if nothing was read.
    Pref::ResetStates();
    DefaultTieSlurWidths::Reset();
    CIniFile_EditEnv::LoadAtStartUp();

    EXPECT_EQ(Pref::GetState_Edit_ScreenZoom(), 150);
    EXPECT_TRUE(Pref::GetState_HidenObjectVisible());
    EXPECT_TRUE(Pref::GetState_AutoSave_AutoSave());
    EXPECT_EQ(Pref::GetState_AutoSave_SaveTime(), 5);
    EXPECT_EQ(Pref::GetState_AutoSave_SavePath(), QStringLiteral("/home/ü/Sicherung"));
    EXPECT_EQ(Pref::GetState_MIDIDeviceName(), QStringLiteral("FluidSynth"));
    EXPECT_EQ(Pref::GetState_ToolBarValue(), 0x5u);
    EXPECT_EQ(Pref::GetTupletDefInfo()->GetNoneStandardTupletValue1(), 5);
    EXPECT_EQ(Pref::GetTupletDefInfo()->GetNoneStandardTupletValue2(), 4);
    EXPECT_EQ(Pref::GetTupletDefInfo()->GetTupletViewString(), QStringLiteral("5:4"));
    EXPECT_EQ(DefaultTieSlurWidths::Get(2), 9);
}

TEST_F(CIniFile_EditEnvTest, SavedSectionsFollowTheUntouchedOnesInWritingOrder)
{
    // Saving keeps [Mine], which it does not write itself, at the front. [MidiOpen] is missing
    // from the expected list: the save removes it.
    WriteBytes(EditFile(), "[Mine]\rx=1\r[Mine_End]\r\r[MidiOpen]\ry=1\r[MidiOpen_End]\r\r");
    ASSERT_TRUE(CIniFile_EditEnv::SaveAtExit());
    CIniFile file;
    file.SetEnvFolder(QStringLiteral("/KelEnv/Edit4.ini"), false);
    QStringList names;
    for (int i = 0; i < file.GetSectionCount(); ++i)
        names << file.GetSectionAt(i)->GetName();
    EXPECT_EQ(names, (QStringList{"Mine", "INI File Info", "Preference_General", "Preference_TieSlurWidth",
                                  "TupletInfo", "PlaySet", "MainVolume", "Play", "AutoSave"}));
    EXPECT_EQ(file.GetInt("INI File Info", "Version", 0), 420);
    // The default 0 differs from the stored -1, so the entry must really be in the file.
    EXPECT_EQ(file.GetInt("Preference_General", "PlayMode", 0), -1);
}

// One ini line, the getter of the state it sets and the value expected there. The getters are
// static, so a plain function pointer lets one loop serve them all.
struct RangeCase
{
    const char* line;
    int (*state)();
    int expected;
};

TEST_F(CIniFile_EditEnvTest, OutOfRangeValuesAreReplaced)
{
    // The limits belong to the range, and a value outside gets a fixed replacement instead of the
    // nearest limit: a zoom of 400 stays, but 401 gives 100.
    const RangeCase cases[] = {
        {"ScreenZoom=10", &Pref::GetState_Edit_ScreenZoom, 10},
        {"ScreenZoom=400", &Pref::GetState_Edit_ScreenZoom, 400},
        {"ScreenZoom=9", &Pref::GetState_Edit_ScreenZoom, 100},
        {"ScreenZoom=401", &Pref::GetState_Edit_ScreenZoom, 100},
        {"CresSpace=0", &Pref::GetState_Edit_CresSpace, 4},
        {"CresSpace=17", &Pref::GetState_Edit_CresSpace, 4},
        {"MidiQuantizeNoteKind=1", &Pref::GetState_RecordNoteKind, 5},
        {"MidiQuantizeNoteKind=9", &Pref::GetState_RecordNoteKind, 5},
        {"MidiQuantizeNoteKind=8", &Pref::GetState_RecordNoteKind, 8},
        {"RulerKind=2", &Pref::GetState_RulerKind, 1},
        {"Print5LineSize=7", &Pref::GetState_Print5LineSize, 2},
        {"NSSDefVal=3", &Pref::GetState_Edit_NoteSpaceSetDefVal, 1},
    };
    for (const RangeCase& c : cases) {
        // Resetting for each row keeps a value left by the row before from passing as one that was
        // loaded.
        Pref::ResetStates();
        LoadWith("Preference_General", QString::fromLatin1(c.line) + "\r");
        EXPECT_EQ(c.state(), c.expected) << c.line;
    }
}

struct FlagCase
{
    const char* line;
    bool (*state)();
    bool expected;
};

TEST_F(CIniFile_EditEnvTest, FlagsReadByTheirOwnTests)
{
    // The flags share no common rule: Ruler is on only for 1, ChangeMeasWidth is on even for -3,
    // and HidenObject is on for 2 but off for -1. Folding them into one helper would change how
    // stored files read.
    const FlagCase cases[] = {
        {"Ruler=2", &Pref::GetState_RulerVisible, false},
        {"Ruler=1", &Pref::GetState_RulerVisible, true},
        {"ChangeMeasWidth=-3", &Pref::GetState_ChangeMeasWidth, true},
        {"HidenObject=-1", &Pref::GetState_HidenObjectVisible, false},
        {"HidenObject=2", &Pref::GetState_HidenObjectVisible, true},
        {"QuickStart=2", &Pref::GetState_QuickStart, false},
        // Nothing in the window sets the control points: a file that does not say keeps them shown.
        {"Error=0", &Pref::GetState_CtrlPointVisible, true},
        {"CtrlPoint=0", &Pref::GetState_CtrlPointVisible, false},
    };
    for (const FlagCase& c : cases) {
        Pref::ResetStates();
        LoadWith("Preference_General", QString::fromLatin1(c.line) + "\r");
        EXPECT_EQ(c.state(), c.expected) << c.line;
    }
}

TEST_F(CIniFile_EditEnvTest, KeepValuesAndClampsOfAutoSaveAndVolume)
{
    m_Services.m_bPlayer = true;
    Pref::SetState_AutoSave_SaveTime(12);
    // A save time of -1 keeps the current value, here 12. Other values are clamped, unlike the
    // zoom: 0 becomes 1 and 61 becomes 60.
    LoadWith("AutoSave", "SaveTime=-1\r");
    EXPECT_EQ(Pref::GetState_AutoSave_SaveTime(), 12);
    LoadWith("AutoSave", "SaveTime=0\r");
    EXPECT_EQ(Pref::GetState_AutoSave_SaveTime(), 1);
    LoadWith("AutoSave", "SaveTime=61\r");
    EXPECT_EQ(Pref::GetState_AutoSave_SaveTime(), 60);

    // The volume is clamped to 1 through 100, so a stored 0 does not silence the player
    // completely.
    LoadWith("MainVolume", "Value=150\r");
    EXPECT_EQ(m_Services.m_nVolume, 100);
    LoadWith("MainVolume", "Value=0\r");
    EXPECT_EQ(m_Services.m_nVolume, 1);
    // The load before left the volume at 1. A file without the entry must set 67 and not let the
    // old value stand.
    LoadWith("Other", "");
    EXPECT_EQ(m_Services.m_nVolume, 67);

    // Only one of the two non-standard tuplet numbers: neither is taken.
    LoadWith("TupletInfo", "NonStdTupletValue1=7\r");
    EXPECT_EQ(Pref::GetTupletDefInfo()->GetNoneStandardTupletValue1(), 3);
    // An empty shortcut file name falls back to the standard one.
    LoadWith("Preference_General", "ShortkeyFileName=\r");
    EXPECT_EQ(Pref::GetState_ShortKeyFileName(), QStringLiteral("/KelEnv/ShortKey/default.ini"));
}

TEST_F(CIniFile_EditEnvTest, WhiteDesktopColourSurvivesASaveAndLoad)
{
    m_Services.m_bTheme = true;
    // White is the delicate colour: with a full alpha byte it would be FFFFFFFF, which is -1 as a
    // signed 32-bit number and could not be told from a default of -1.
    m_Services.m_Color[CEnvServices::kDesktop] = CMColorRef(255, 255, 255);
    m_Services.m_Color[CEnvServices::kPaper] = CMColorRef(0, 0, 0);
    ASSERT_TRUE(CIniFile_EditEnv::SaveAtExit());

    // Both colours are overwritten with a third one, so only the load can bring white and black
    // back.
    m_Services.m_Color[CEnvServices::kDesktop] = CMColorRef(10, 20, 30);
    m_Services.m_Color[CEnvServices::kPaper] = CMColorRef(10, 20, 30);
    CIniFile_EditEnv::LoadAtStartUp();
    EXPECT_EQ(m_Services.m_Color[CEnvServices::kDesktop], CMColorRef(255, 255, 255));
    EXPECT_EQ(m_Services.m_Color[CEnvServices::kPaper], CMColorRef(0, 0, 0));

    // Files of older versions stored the alpha byte too; their colours still read.
    LoadWith("Preference_Background", "DesktopColor=-16776961\r");
    // In 32 bits -16776961 is FF0000FF. Without the top byte 0000FF remains: red 0, green 0, blue
    // 255.
    EXPECT_EQ(m_Services.m_Color[CEnvServices::kDesktop], CMColorRef(0, 0, 255));
}

TEST_F(CIniFile_EditEnvTest, BackgroundImageIsTakenOnlyWhenItsFileExists)
{
    m_Services.m_bTheme = true;
    const QString image = EnvPath("/KelEnv/Theme/TileImage/wood.png");
    WriteBytes(image, "png");
    // The desktop names the file written just above and the paper one that does not exist, so a
    // single load shows both outcomes and that they do not affect each other.
    LoadWith("Preference_Background", "DesktopImage=" + image + "\rDesktopImageViewMode=2\rPaperImage=" +
                                          EnvPath("/gone.png") + "\rPaperColor=255\r");
    EXPECT_EQ(m_Services.m_strImage[CEnvServices::kDesktop], image);
    EXPECT_EQ(m_Services.m_nDrawMode[CEnvServices::kDesktop], 2);
    // A missing image leaves that background alone, and its colour is not applied instead.
    EXPECT_TRUE(m_Services.m_strImage[CEnvServices::kPaper].isEmpty());
    // PaperColor=255 would give (0, 0, 255); white shows that the line was passed over.
    EXPECT_EQ(m_Services.m_Color[CEnvServices::kPaper], CMColorRef(255, 255, 255));
}

TEST_F(CIniFile_EditEnvTest, TieAndSlurWidthsFromTheFileTakeEffect)
{
    LoadWith("Preference_TieSlurWidth", "Sint16=7\rMiddle=-1\rExLong=11\r");
    // The file sets several widths, yet the services are called once for the load, not once per
    // width.
    EXPECT_EQ(m_Services.m_nInitNoteMarkCalls, 1);
    EXPECT_EQ(DefaultTieSlurWidths::Get(0), 7);
    // The -1 of Middle and the line missing for index 2 have the same effect: the built-in width
    // applies.
    EXPECT_EQ(DefaultTieSlurWidths::Get(1), DefaultTieSlurWidths::GetBuiltIn(1));
    EXPECT_EQ(DefaultTieSlurWidths::Get(2), DefaultTieSlurWidths::GetBuiltIn(2));
    EXPECT_EQ(DefaultTieSlurWidths::Get(3), 11);
}

TEST_F(CIniFile_EditEnvTest, DrumSetFillsTheDefaultDrumTable)
{
    CDrumInfo before;
    before.m_nHead = 3;
    before.m_nPos = -4;
    before.m_bUsed = true;
    // All keys start with the same recognisable entry, so the checks below can tell an untouched
    // field (head 3, position -4) from one set by the load.
    for (int key = 0; key < DefaultDrumTable::kKeyCount; ++key)
        DefaultDrumTable::SetEntry(key, before);
    // Without a stored kit the table stays as it is.
    CIniFile_EditEnv::LoadAtStartUp();
    EXPECT_EQ(DefaultDrumTable::GetEntry(40), before);

    WriteBytes(EnvPath("/KelEnv/Library/InstrumentDrum.ini"),
               "[Drum_Drum Set]\rDrum36_Used=1\rDrum36_Mouse=1\rDrum36_Head=4\rDrum36_Pos=2\r"
               "Drum38_Used=2\r[Drum_Drum Set_End]\r\r");
    CIniFile_EditEnv::LoadAtStartUp();
    const CDrumInfo bass = DefaultDrumTable::GetEntry(36);
    EXPECT_TRUE(bass.m_bUsed);
    EXPECT_TRUE(bass.m_bMouse);
    EXPECT_EQ(bass.m_nHead, 4);
    EXPECT_EQ(bass.m_nPos, 2);
    const CDrumInfo snare = DefaultDrumTable::GetEntry(38);
    // Used=2 counts as used. Key 38 has neither a Head nor a Pos line, and the two differ: the
    // head keeps its 3, while the position becomes 0.
    EXPECT_TRUE(snare.m_bUsed);
    EXPECT_EQ(snare.m_nHead, 3);
    EXPECT_EQ(snare.m_nPos, 0);
    const CDrumInfo unused = DefaultDrumTable::GetEntry(40);
    // Key 40 has no lines at all. It is switched off, but unlike key 38 it keeps its position of
    // -4.
    EXPECT_FALSE(unused.m_bUsed);
    EXPECT_EQ(unused.m_nPos, -4);
}

TEST_F(CIniFile_EditEnvTest, CustomToolBarWritesAtMostOneHundredButtons)
{
    // The vector owns the actions and the tool bar list holds bare pointers to them, so they have
    // to live through the save.
    std::vector<std::unique_ptr<QAction>> actions;
    for (int i = 0; i < 120; ++i) {
        actions.push_back(std::make_unique<QAction>());
        actions.back()->setObjectName(QStringLiteral("action%1").arg(i));
        m_Services.m_ToolBar << actions.back().get();
    }
    ASSERT_TRUE(CIniFile_EditEnv::SaveAtExit());
    CIniFile file;
    file.SetEnvFolder(QStringLiteral("/KelEnv/Edit4.ini"), false);
    // Numbers run from 0 to 99, so the last 20 of the 120 actions are left out, and no key with
    // number 100 may appear.
    EXPECT_EQ(file.GetInt("CustomToolBar", "Count", 0), 100);
    // A button is stored by the object name of its action, with its place in the bar beside it.
    EXPECT_EQ(file.GetString("CustomToolBar", "ButtonCommand99", ""), QStringLiteral("action99"));
    EXPECT_EQ(file.GetInt("CustomToolBar", "ButtonPos99", 0), 99);
    EXPECT_EQ(file.GetKeyCount("CustomToolBar", "ButtonCommand100"), 0);
}

TEST_F(CIniFile_EditEnvTest, ApplicationModeZeroKeepsNoEditorFile)
{
    // In this mode the file object gets no path, so a save has no target and must report false.
    ApplicationMode::Set(ApplicationMode::kNone);
    CIniFile_EditEnv file;
    EXPECT_TRUE(file.GetPath().isEmpty());
    EXPECT_FALSE(CIniFile_EditEnv::SaveAtExit());
    EXPECT_FALSE(QFile::exists(EditFile()));
}

class TempFilesTest : public EnvTest
{
protected:
    void SetUp() override
    {
        EnvTest::SetUp();
        // The tests put files and links below the temporary folder, so the tree has to exist
        // before they start.
        CIniFile::CreateEnvFolders();
        m_Temp = CIniFile_EditEnv::GetTempFolder();
    }

    QString m_Temp;
};

TEST_F(TempFilesTest, ListsAndClearsOnlyVisibleFiles)
{
    EXPECT_FALSE(CIniFile_EditEnv::HasTempFiles());
    // Written in the order b, a but expected as a, b: the index follows the names, not the order
    // of creation.
    WriteBytes(m_Temp + "/b.tmp", "b");
    WriteBytes(m_Temp + "/a.tmp", "a");
    // A name with a leading dot is hidden on Unix. It is left out of the listing and also survives
    // the clearing, so HasTempFiles can be false while the folder still holds it.
    WriteBytes(m_Temp + "/.hidden", "h");
    EXPECT_TRUE(CIniFile_EditEnv::HasTempFiles());
    EXPECT_EQ(CIniFile_EditEnv::GetTempFileAt(0), m_Temp + "/a.tmp");
    EXPECT_EQ(CIniFile_EditEnv::GetTempFileAt(1), m_Temp + "/b.tmp");
    EXPECT_TRUE(CIniFile_EditEnv::GetTempFileAt(2).isEmpty());
    CIniFile_EditEnv::ClearTempFiles();
    EXPECT_FALSE(CIniFile_EditEnv::HasTempFiles());
    EXPECT_TRUE(QFile::exists(m_Temp + "/.hidden"));
    // Sub-folders and what they hold stay.
    EXPECT_TRUE(QDir(m_Temp + "/History").exists());
}

TEST_F(TempFilesTest, DeletionNeverActsOutsideTheTemporaryFolder)
{
    const QString outside = DataHome() + "/outside";
    WriteBytes(outside + "/precious.txt", "keep");
    WriteBytes(EnvPath("/KelEnv/Edit4.ini"), "keep");
    // Both links lie inside the temporary folder but lead to an outside folder and an outside
    // file, so their paths look harmless until they are resolved.
    ASSERT_TRUE(QFile::link(outside, m_Temp + "/OCR/link"));
    ASSERT_TRUE(QFile::link(outside + "/precious.txt", m_Temp + "/doc.lnk"));

    // Refused in turn are an outside folder, a parent of the temporary folder, a path that climbs
    // out with "..", and a folder reached through a link. Comparing only the start of the path
    // would let the last two pass.
    CIniFile_EditEnv::DeleteFolderFiles(outside);
    CIniFile_EditEnv::DeleteFolderFiles(EnvPath("/KelEnv"));
    CIniFile_EditEnv::DeleteFolderFiles(m_Temp + "/../..");
    CIniFile_EditEnv::DeleteFolderFiles(m_Temp + "/OCR/link");
    // DeleteTempFile takes a name relative to the temporary folder. Climbing names, also by way of
    // OCR, absolute paths and links to outside files must all leave their targets in place.
    CIniFile_EditEnv::DeleteTempFile(QStringLiteral("../Edit4.ini"));
    CIniFile_EditEnv::DeleteTempFile(QStringLiteral("OCR/../../Edit4.ini"));
    CIniFile_EditEnv::DeleteTempFile(QStringLiteral(".."));
    CIniFile_EditEnv::DeleteTempFile(outside + "/precious.txt");
    CIniFile_EditEnv::DeleteTempFile(QStringLiteral("doc.lnk"));
    EXPECT_TRUE(QFile::exists(outside + "/precious.txt"));
    EXPECT_TRUE(QFile::exists(EnvPath("/KelEnv/Edit4.ini")));

    // The same two functions must still delete ordinary files; otherwise the refusals above would
    // prove nothing.
    WriteBytes(m_Temp + "/doc.tmp", "x");
    WriteBytes(m_Temp + "/OCR/page.png", "x");
    CIniFile_EditEnv::DeleteTempFile(QStringLiteral("doc.tmp"));
    CIniFile_EditEnv::DeleteFolderFiles(m_Temp + "/OCR");
    EXPECT_FALSE(QFile::exists(m_Temp + "/doc.tmp"));
    EXPECT_FALSE(QFile::exists(m_Temp + "/OCR/page.png"));
}

} // namespace
} // namespace envtest
