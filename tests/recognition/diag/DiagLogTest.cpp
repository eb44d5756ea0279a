/*
 * Drives the diagnostic log through its free functions and compares the text file it leaves
 * behind, mostly as exact lines. The usual path is open, write or dump, close, then read the file
 * back through the path, which the log still reports after closing. The log, the clock, the object
 * IDs and the class table are shared by the whole process, so the fixture resets them around each
 * test. A fixed clock makes file names and headers predictable. Scores for the dump and group
 * tests come from one builder, and each test then adds the staves, names and connections it needs.
 */
#include "recognition/diag/DiagLog.h"

#include "foundation/io/CMFile.h"
#include "kit/NoTemporaryFolder.h"
#include "score/core/CScActionProcess.h"
#include "score/core/CScObjectIDManager.h"
#include "score/core/VRObjectClassTable.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/services/InstrumentDefinition.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "settings/prefs/CDlgPreference_General.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Month, day, minute and second are single digits, so the tests also cover zero padding: the file
// name gets 20240309_140507 and the header 2024-03-09 14:05:07.
QDateTime FixedClock()
{
    return QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7));
}

// Call it after DiagLogClose and before the file is removed. A file that can't be opened gives an
// empty list, so a caller that indexes the result has to check its size first.
QStringList LogLines()
{
    QFile file(DiagLogGetPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    // Only one final newline is dropped: "a\nb\n" becomes two entries, not three, while a blank
    // line the log wrote at its end still shows as an empty entry.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

// Lines from the first one equal to `first` on, count of them.
QStringList LinesFrom(const QStringList& lines, const QString& first, int count)
{
    // The match is on the whole line, padding included. If the log ends early, mid returns fewer
    // than count lines, and a comparison against the full list then fails.
    const int at = lines.indexOf(first);
    return at < 0 ? QStringList{} : lines.mid(at, count);
}

} // namespace

class DiagLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Freed first, so that the table is built anew whatever an earlier test in the process
        // left behind.
        VRObjectClassTable::FreeTable();
        VRObjectClassTable::InitTable();
        CScObjectIDManager::Reset();
        CScActionProcess::Reset();
        CDlgPreference_General::ResetStates();
        // Has to be in place before a test opens the log, because the time goes into both the file
        // name and the header.
        DiagLogSetClock(&FixedClock);
    }
    void TearDown() override
    {
        // The path can be empty when a test opened no log, and then there is nothing to remove.
        if (!DiagLogGetPath().isEmpty())
            QFile::remove(DiagLogGetPath());
        // Needed when a failed ASSERT leaves a test before its own close. Normally the log is
        // closed already, so closing twice has to be harmless.
        DiagLogClose();
        // Takes the fixed clock out again, so that later tests in the same process don't inherit
        // it.
        DiagLogSetClock(nullptr);
        CScActionProcess::Reset();
        CScObjectIDManager::Reset();
        VRObjectClassTable::FreeTable();
    }

    // Two parts: a violin and a two-staff piano joined by a brace, with staff names on the violin.
    std::unique_ptr<CScScore> MakeScore()
    {
        // This score only carries the part list into InitializeScore and is destroyed on return,
        // so the returned score must not refer to it. Each part comes out with one staff; a test
        // that wants a second piano staff calls AddStaff on part 1, and sets connections and staff
        // names itself.
        CScScore prepared;
        CScPart* violin = prepared.GetPartList()->AddPart();
        violin->SetPartName(QStringLiteral("Violin"));
        violin->SetAbbrevName(QStringLiteral("Vl."));
        violin->SetPartID(1);
        violin->SetInstrumentID(41);
        // The abbreviation and instrument ID stay unset here, as the instrument name and bracket
        // group do on the violin. The dump test relies on that to see how defaults print: a blank
        // abbreviation, instrument ID -1 and bracket group 0.
        CScPart* piano = prepared.GetPartList()->AddPart();
        piano->SetPartName(QStringLiteral("Piano"));
        piano->SetPartID(2);
        piano->SetInstrumentName(QStringLiteral("Grand Piano"));
        piano->SetBracketGroupID(200);
        piano->SetScannedName(QStringLiteral("Pno."));
        auto score = std::make_unique<CScScore>();
        score->InitializeScore(prepared.GetPartList(), nullptr, nullptr, false, 2);
        return score;
    }
};

TEST_F(DiagLogTest, OpenNamesTheFileAfterTheSourceAndWritesTheHeader)
{
    // Only the last suffix is cut, and ':' and '?' each become '_', so "op.27: no 2?.v2.png" gives
    // "op.27_ no 2_.v2". An empty source and a name of blanks alone both fall back to "unknown",
    // but the header shows "(unknown)" just for the empty source and otherwise repeats the path
    // unchanged.
    const struct
    {
        QString source;
        QString baseName;
        QString sourceLine;
    } cases[] = {
        {QStringLiteral("/scans/Moonlight Sonata.tif"), QStringLiteral("Moonlight Sonata"),
         QStringLiteral("source file : /scans/Moonlight Sonata.tif")},
        {QString(), QStringLiteral("unknown"), QStringLiteral("source file : (unknown)")},
        {QStringLiteral("/scans/op.27: no 2?.v2.png"), QStringLiteral("op.27_ no 2_.v2"),
         QStringLiteral("source file : /scans/op.27: no 2?.v2.png")},
        {QStringLiteral("/scans/  .png"), QStringLiteral("unknown"),
         QStringLiteral("source file : /scans/  .png")},
    };
    for (const auto& c : cases) {
        // The cases share the same assertions, so a failure has to say which source it belongs to.
        SCOPED_TRACE(c.source.toStdString());
        ASSERT_TRUE(DiagLogOpen(c.source));
        EXPECT_TRUE(DiagLogIsOpen());
        const QString folder = QString(CMFile::GetSystemFolder(2)) + QStringLiteral("/CantivoDiag");
        EXPECT_EQ(DiagLogGetFolder(), folder);
        EXPECT_EQ(DiagLogGetPath(),
                  folder + QLatin1Char('/') + c.baseName + QStringLiteral("_20240309_140507.log"));
        DiagLogClose();
        EXPECT_FALSE(DiagLogIsOpen());
        // Compares the whole file, so a fourth line after the header would fail too.
        EXPECT_EQ(LogLines(),
                  (QStringList{QStringLiteral("Cantivo diagnostic log - task #1145"),
                               QStringLiteral("created     : 2024-03-09 14:05:07"), c.sourceLine}));
        // TearDown removes just the last path, so each case cleans up after itself. The second and
        // fourth cases also share the name unknown_20240309_140507.log.
        QFile::remove(DiagLogGetPath());
    }
}

// With no temporary folder of ours there is no log, never one under the root.
TEST_F(DiagLogTest, WithoutATemporaryFolderNoLogIsOpened)
{
    kit::NoTemporaryFolder noTemporary;
    EXPECT_TRUE(DiagLogGetFolder().isEmpty());
    EXPECT_FALSE(DiagLogOpen(QStringLiteral("/scans/page.tif")));
    EXPECT_FALSE(DiagLogIsOpen());
    // An empty folder joined with "/CantivoDiag" would give exactly this path, which is why an
    // empty result must stop the open.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/CantivoDiag")));
}

// Folder and suffix don't enter the file name, so under the fixed clock both sources map to
// page_20240309_140507.log. The second open comes without a close, so it also has to finish with
// the log that is still open.
TEST_F(DiagLogTest, ASecondRunInTheSameSecondTruncatesTheFirstRunsFile)
{
    ASSERT_TRUE(DiagLogOpen(QStringLiteral("/a/page.tif")));
    DiagLogWrite(QStringLiteral("first run"));
    ASSERT_TRUE(DiagLogOpen(QStringLiteral("/b/page.png")));
    DiagLogClose();
    const QStringList lines = LogLines();
    // Three lines are the header alone, so "first run" is gone. The check also has to stop the
    // test before lines[2] is read from a shorter list.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[2], QStringLiteral("source file : /b/page.png"));
}

TEST_F(DiagLogTest, SectionsAndLinesAreWrittenOnlyWhileOpen)
{
    // Nothing is open yet, so both calls must be dropped, not held back for the next open.
    DiagLogWrite(QStringLiteral("before"));
    DiagLogSection(QStringLiteral("before"));
    ASSERT_TRUE(DiagLogOpen(QStringLiteral("x.tif")));
    DiagLogSection(QStringLiteral("Title"));
    DiagLogWrite(QString::fromUtf8("caf\xC3\xA9"));
    DiagLogClose();
    // The log is closed again, but its path is still known; none of these four calls may reopen
    // the file or append to it.
    DiagLogWrite(QStringLiteral("after"));
    DiagLogSection(QStringLiteral("after"));
    DiagLogScoreDump(nullptr, QString());
    DiagLogInstrumentGroupsEnd();

    const QString rule(100, QLatin1Char('='));
    // Skips the three header lines and compares everything up to the end of the file, so text from
    // before the open or after the close would show up here.
    EXPECT_EQ(LogLines().mid(3), (QStringList{QString(), rule, QStringLiteral("  Title"), rule,
                                              QString::fromUtf8("caf\xC3\xA9")}));
    // Reads raw bytes because QString::fromUtf8 skips a leading byte-order mark, which LogLines
    // would therefore never see.
    QFile file(DiagLogGetPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().startsWith("\xEF\xBB\xBF")) << "no byte-order mark";
}

TEST_F(DiagLogTest, WordsAndFormats)
{
    EXPECT_EQ(DiagGroupVerdictName(kDiagRecognized), QStringLiteral("RECOGNIZED"));
    EXPECT_EQ(DiagGroupVerdictName(kDiagGarbageName), QStringLiteral("GARBAGE-NAME"));
    EXPECT_EQ(DiagGroupVerdictName(9), QStringLiteral("?"));
    EXPECT_EQ(DiagConnectionName(4), QStringLiteral("start+stop"));
    // An unknown connection keeps its number, unlike an unknown verdict, which is a bare "?". Bits
    // above the low byte don't count: 0x102 reads as "pass", not as "?258".
    EXPECT_EQ(DiagConnectionName(7), QStringLiteral("?7"));
    EXPECT_EQ(DiagConnectionName(0x102), QStringLiteral("pass"));
    EXPECT_EQ(DiagFirstBarClef(nullptr), -1);
    // Values are filled once: a value holding "%2" stays as it is, and "%10" is the tenth value.
    EXPECT_EQ(DiagFormat(QStringLiteral("%1-%2"), {QStringLiteral("%2"), QStringLiteral("b")}),
              QStringLiteral("%2-b"));
    QStringList ten;
    for (int i = 1; i <= 10; ++i)
        ten << QString::number(i * 11);
    // The values run 11, 22 up to 110, so "%10" gives 110 and not 11 followed by a zero. The last
    // percent sign has no number after it and stays as text.
    EXPECT_EQ(DiagFormat(QStringLiteral("%10|%1|%3%"), ten), QStringLiteral("110|11|33%"));
    // With a single value there is no tenth one, so "%1" is filled and the 0 stays behind it as
    // text.
    EXPECT_EQ(DiagFormat(QStringLiteral("%10"), {QStringLiteral("a")}), QStringLiteral("a0"));
}

TEST_F(DiagLogTest, TheScoreDumpListsPartsSystemStavesAndAbbreviations)
{
    auto score = MakeScore();
    CScPartList* partList = score->GetPartList();
    // Has to come before the staves are fetched: it gives the piano its second staff, which
    // becomes index 2 in the score.
    partList->GetPartAt(1)->AddStaff();
    CScStaff* violin = score->GetStaffAt(0);
    CScStaff* upper = score->GetStaffAt(1);
    CScStaff* lower = score->GetStaffAt(2);
    violin->AddStaffName(QStringLiteral("Violin"), {}, {}, {}, 0, 0, QStringLiteral("Vl."), 0);
    upper->AddStaffName(QStringLiteral("Piano"), {}, {}, {}, 0, 0, QStringLiteral("Vl."), 0);
    // Connection kinds 2 and 0 both get value 1 on the upper staff and 3 on the lower, which the
    // dump prints as start and stop in the brace and barline columns.
    upper->SetStaffConnection(2, 1);
    lower->SetStaffConnection(2, 3);
    upper->SetStaffConnection(0, 1);
    lower->SetStaffConnection(0, 3);

    // Runs once the staff names are set, since it works on their abbreviations, and before the
    // dump that reports the outcome.
    score->CheckInstrumentAbbreviations(score.get());
    ASSERT_TRUE(DiagLogOpen(QStringLiteral("dump.tif")));
    // An empty title makes the dump use its own heading, "SCORE DUMP".
    DiagLogScoreDump(score.get(), QString());
    DiagLogClose();
    const QStringList lines = LogLines();

    EXPECT_EQ(lines.mid(3, 6), (QStringList{QString(), QString(100, QLatin1Char('=')),
                                            QStringLiteral("  SCORE DUMP"), QString(100, QLatin1Char('=')),
                                            QStringLiteral("pages: 1   parts: 2   staves: 3"), QString()}));
    EXPECT_EQ(
        LinesFrom(lines, QStringLiteral("--- PARTS ---"), 6),
        (QStringList{
            QStringLiteral("--- PARTS ---"),
            QStringLiteral("idx | partName             | abbrev     | instrName            | instrID | "
                           "bracketGrp | staves | scanned"),
            QString(120, QLatin1Char('-')),
            QStringLiteral("  0 | Violin               | Vl.        |                      |      41 |  "
                           "        0 |      1 | "),
            QStringLiteral("  1 | Piano                |            | Grand Piano          |      -1 |  "
                           "      200 |      2 | Pno."),
            QString()}));
    const QStringList system = LinesFrom(lines, QStringLiteral("--- PAGE 1 / SYSTEM 1   (slots: 3) ---"), 7);
    // Stops the test before the entries are indexed. The seven lines are the title, the column
    // heads, a rule, three slots and a blank line.
    ASSERT_EQ(system.size(), 7);
    EXPECT_EQ(system[1],
              QStringLiteral("slot | sysStaffID | vis | partIdx | partName             | staffNoInPart | "
                             "clef | brace      | barline    | staffName            | abbrev"));
    EXPECT_EQ(system[2], QString(160, QLatin1Char('-')));
    EXPECT_EQ(system[3],
              QStringLiteral("   0 |          1 |   1 |       0 | Violin               |             0 |  "
                             "  1 | none       | none       | Violin               | Vl."));
    // Checks the row only as far as the barline column. Both piano rows have sysStaffID 2, so that
    // number goes by part, while staffNoInPart counts 0 and 1 within the part.
    EXPECT_TRUE(system[4].startsWith(
        QStringLiteral("   1 |          2 |   1 |       1 | Piano                |           "
                       "  0 |    1 | start      | start      | ")))
        << system[4].toStdString();
    EXPECT_TRUE(system[5].startsWith(
        QStringLiteral("   2 |          2 |   1 |       1 | Piano                |           "
                       "  1 |    1 | stop       | stop       | ")))
        << system[5].toStdString();
    EXPECT_EQ(system[6], QString());
    // "Vl." names a violin and a piano staff: a duplicate, and no instrument shows two abbreviations.
    EXPECT_EQ(LinesFrom(lines, QStringLiteral("--- ABBREVIATION STATE ---"), 5),
              (QStringList{QStringLiteral("--- ABBREVIATION STATE ---"),
                           QStringLiteral("isScoreHasDuplicateAbbreviations : TRUE"),
                           QStringLiteral("   duplicate abbreviation : \"Vl.\""),
                           QStringLiteral("isScoreHasAbbreviationConflicts  : false"), QString()}));
}

// The abbreviation state is the score's own check, by part: two parts of one instrument may each have their
// abbreviation, and one part whose staves show two is a conflict of that part.
TEST_F(DiagLogTest, TheAbbreviationStateIsTheScoresCheckByPart)
{
    auto score = MakeScore();
    score->GetPartList()->GetPartAt(1)->AddStaff();
    // Gives both parts instrument 41. A check by instrument would then put "Vl. 1" in the same
    // conflict as the second part's abbreviations.
    score->GetPartList()->GetPartAt(1)->SetInstrumentID(41);
    score->GetStaffAt(0)->AddStaffName(QStringLiteral("Violin 1"), {}, {}, {}, 0, 0, QStringLiteral("Vl. 1"),
                                       0);
    score->GetStaffAt(1)->AddStaffName(QStringLiteral("Violin 2"), {}, {}, {}, 0, 0, QStringLiteral("Vl. 2"),
                                       0);
    score->GetStaffAt(2)->AddStaffName(QStringLiteral("Violin 2"), {}, {}, {}, 0, 0, QStringLiteral("V. 2"),
                                       0);
    // Read from the finished score, so the expected line doesn't depend on which ID
    // InitializeScore gave the part.
    const short secondPart = score->GetPartList()->GetPartAt(1)->GetPartID();
    score->CheckInstrumentAbbreviations(score.get());

    ASSERT_TRUE(DiagLogOpen(QStringLiteral("abbreviations.tif")));
    DiagLogScoreDump(score.get(), QString());
    DiagLogClose();
    // The number printed after "instrumentID" is the part's ID. The abbreviations aren't in staff
    // order, which would put "Vl. 2" first: "V. 2" leads because '.' sorts before 'l'.
    EXPECT_EQ(
        LinesFrom(LogLines(), QStringLiteral("--- ABBREVIATION STATE ---"), 5),
        (QStringList{QStringLiteral("--- ABBREVIATION STATE ---"),
                     QStringLiteral("isScoreHasDuplicateAbbreviations : false"),
                     QStringLiteral("isScoreHasAbbreviationConflicts  : TRUE"),
                     QStringLiteral("   instrumentID %1 has abbreviations: V. 2, Vl. 2").arg(secondPart),
                     QString()}));
}

TEST_F(DiagLogTest, ADumpOfNoScoreSaysSo)
{
    ASSERT_TRUE(DiagLogOpen(QStringLiteral("none.tif")));
    DiagLogScoreDump(nullptr, QStringLiteral("SCORE AFTER RECOGNITION"));
    DiagLogClose();
    // Skips the header, the blank line and the first rule. The given title replaces the default
    // one, and nothing may follow the null message.
    EXPECT_EQ(LogLines().mid(5),
              (QStringList{QStringLiteral("  SCORE AFTER RECOGNITION"), QString(100, QLatin1Char('=')),
                           QStringLiteral("score is null")}));
}

TEST_F(DiagLogTest, InstrumentGroupsMapStaffSlotsToParts)
{
    // No staff is added here, so the first system has just two slots, 0 for the violin and 1 for
    // the piano.
    auto score = MakeScore();
    CScSystem* firstSystem = score->GetPage(0)->GetSystemAt(0);
    InstrumentDefinition violinDefinition;
    violinDefinition.strTitle = QStringLiteral("Violin");
    violinDefinition.strShortName = QStringLiteral("Vln.");
    violinDefinition.strType = QStringLiteral("strings");
    violinDefinition.nStaffCount = 1;
    violinDefinition.nClef1 = 1;
    violinDefinition.nTimbre = 41;

    DiagInstrumentGroupEntry recognised;
    recognised.nSystemStaffIndex = 0;
    recognised.nVerdict = kDiagRecognized;
    recognised.strText = QStringLiteral("Violin I");
    recognised.textLines = QStringList{QStringLiteral("Violin"), QStringLiteral("I")};
    recognised.pPart = score->GetPartList()->GetPartAt(0);
    // The entry holds a plain pointer, so the definition must live until the group has been
    // logged.
    recognised.pDefinition = &violinDefinition;
    // The part, definition and text stay unset, so the entry's own defaults have to print as
    // "(null)", "(none)" and "(lines: -)".
    DiagInstrumentGroupEntry noPart;
    noPart.nSystemStaffIndex = 1;
    noPart.nVerdict = kDiagNoPart;

    ASSERT_TRUE(DiagLogOpen(QStringLiteral("groups.tif")));
    // The 2 is printed as the group count just as passed; it isn't derived from the three entries
    // logged below.
    DiagLogInstrumentGroupsBegin(score.get(), firstSystem, 2);
    // The last argument comes out as nextGroupLines in the block about the next staff. The second
    // entry sits on the last staff and has no such block, so its -1 appears nowhere.
    DiagLogInstrumentGroup(recognised, firstSystem, 0);
    DiagLogInstrumentGroup(noPart, firstSystem, -1);
    DiagInstrumentGroupEntry beyond;
    // Slot 2 is past the end of the two-staff system. The entry must leave no trace, so the
    // expected text goes straight from slot 1 to the finishing line.
    beyond.nSystemStaffIndex = 2;
    beyond.nVerdict = kDiagNotFound;
    DiagLogInstrumentGroup(beyond, firstSystem, -1);
    DiagLogInstrumentGroupsEnd();
    DiagLogClose();
    const QStringList lines = LogLines();

    // Taken from the system's own layout, so the expected text holds whatever distance the score
    // puts between the staves.
    const int deltaY =
        firstSystem->GetSystemStaffAt(1)->GetPosY() - firstSystem->GetSystemStaffAt(0)->GetPosY();
    // Asks for 32 lines although 28 are expected, so anything written after the finishing line
    // would fail the comparison as well.
    EXPECT_EQ(
        LinesFrom(lines, QStringLiteral("  ProcessInstrumentGroups"), 32),
        (QStringList{
            QStringLiteral("  ProcessInstrumentGroups"),
            QString(100, QLatin1Char('=')),
            QStringLiteral("groups in aGroups      : 2"),
            QStringLiteral("score staff count      : 2"),
            QStringLiteral("first system staves    : 2"),
            QStringLiteral("score part count       : 2"),
            QString(),
            QStringLiteral("legend: brace/bar/bracket are connection types read from the staff itself"),
            QString(),
            QStringLiteral("---- systemStaffIndex  0 : RECOGNIZED"),
            QStringLiteral("     recognized text   : \"Violin I\"  (lines: Violin | I)"),
            QStringLiteral("     part              : idx=0  name=\"Violin\"  abbrev=\"Vl.\""),
            QStringLiteral("                       : scanned=\"\"  instrName=\"\"  instrID=41  bracketGrp=0  "
                           "staves=1"),
            QStringLiteral("     definition        : title=\"Violin\"  short=\"Vln.\"  type=\"strings\""),
            QStringLiteral(
                "                       : nStaffCount=1  staffKind=0  clef1=1  clef2=0  timbre=41"),
            QStringLiteral("     this staff        : clef=1  brace=none  bar=none  bracket=none  "
                           "staffNoInPart=0"),
            QStringLiteral("     NEXT staff        : sysStaffID=2  visible=1  clef=1  brace=none  bar=none"),
            QStringLiteral("                       : part=\"Piano\"  partStaves=1  nextGroupLines=0"),
            QStringLiteral("                       : deltaY=%1").arg(deltaY),
            QString(),
            QStringLiteral("---- systemStaffIndex  1 : NO-PART"),
            QStringLiteral("     recognized text   : \"\"  (lines: -)"),
            QStringLiteral("     part              : (null)"),
            QStringLiteral("     definition        : (none)"),
            QStringLiteral("     this staff        : clef=1  brace=none  bar=none  bracket=none  "
                           "staffNoInPart=0"),
            QStringLiteral("     NEXT staff        : (none - last staff in system)"),
            QString(),
            QStringLiteral("---- ProcessInstrumentGroups finished ----"),
        }));
    // Matching the log isn't enough, since two staves at the same height would also agree on 0;
    // the next staff has to lie below.
    EXPECT_GT(deltaY, 0);
}
