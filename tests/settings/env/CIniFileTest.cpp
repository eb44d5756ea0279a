/*
 * Drives the ini classes from a single key lookup up to the file on disk. Section tests work on a
 * body of text lines with no file behind it, and parse tests hand a whole text to ParseText. The
 * disk tests place bytes in the environment folder, construct a CIniFile that reads them, change
 * it and compare the bytes after a save. Two rules run through them: a change only sets the
 * modified flag until a save is asked for, and damaged or refused input leaves an object that
 * still answers with defaults.
 */
#include "EnvFixture.h"

#include "settings/env/CIniFile.h"
#include "settings/env/CIniFileSection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <sys/resource.h>

namespace envtest {
namespace {

class CIniFileTest : public EnvTest
{
};

// Builds a section in memory. The body is the bare text between the head and the end marker, so
// the tests can choose line ends freely.
CIniFileSection SectionWith(const QString& body)
{
    CIniFileSection section;
    section.SetName(QStringLiteral("S"));
    section.SetBody(body);
    return section;
}

TEST_F(CIniFileTest, FirstOpenCreatesTheWholeFolderTree)
{
    {
        // Constructing the object is enough to build the tree; nothing is added or saved, and the
        // block ends its life before the checks.
        CIniFile file(QStringLiteral("/KelEnv/Any.ini"));
    }
    const char* const folders[] = {
        "",
        "/KelEnv",
        "/KelEnv/Library",
        "/KelEnv/MusicSymbols",
        "/KelEnv/Rhythm",
        "/KelEnv/Rhythm/Patterns",
        "/KelEnv/Template",
        "/KelEnv/ShortKey",
        "/KelEnv/Theme",
        "/KelEnv/Theme/TileImage",
        "/KelEnv/Theme/NatureImage",
        "/KelEnv/Theme/UserImage",
        "/KelEnv/DrumTable",
        "/KelEnv/TempFiles",
        "/KelEnv/TempFiles/History",
        "/KelEnv/TempFiles/History/1.",
        "/KelEnv/TempFiles/History/2.",
        "/KelEnv/TempFiles/History/3.",
        "/KelEnv/TempFiles/History/4.",
        "/KelEnv/TempFiles/History/5.",
        "/KelEnv/TempFiles/History/6.",
        "/KelEnv/TempFiles/History/7.",
        "/KelEnv/TempFiles/OCR",
    };
    for (const char* folder : folders)
        EXPECT_TRUE(QFileInfo(EnvPath(folder)).isDir()) << folder;
    // Opening creates folders, never the file itself.
    EXPECT_FALSE(QFile::exists(EnvPath("/KelEnv/Any.ini")));
}

TEST_F(CIniFileTest, WrittenFileReadsBackWithSectionsKeysAndNonAsciiText)
{
    const QString text = QStringLiteral("Sonate für Flöte – ♩ = 60, 日本");
    {
        CIniFile file(QStringLiteral("/KelEnv/RoundTrip.ini"));
        file.AddInt("First", "Count", -12);
        file.AddString("First", "Title", text);
        file.AddString("Zweite Größe", "Name", QStringLiteral("ß"));
        EXPECT_TRUE(file.SaveIfModified());
    }
    const QByteArray bytes = ReadBytes(EnvPath("/KelEnv/RoundTrip.ini"));
    // The layout is compared byte for byte: CR ends each line, the end marker repeats the section
    // name, an empty line follows it, and names and values are UTF-8.
    EXPECT_EQ(bytes, QByteArray("[First]\rCount=-12\rTitle=") + text.toUtf8() + "\r[First_End]\r\r" +
                         QStringLiteral("[Zweite Größe]\rName=ß\r[Zweite Größe_End]\r\r").toUtf8());

    CIniFile reread(QStringLiteral("/KelEnv/RoundTrip.ini"));
    ASSERT_EQ(reread.GetSectionCount(), 2);
    EXPECT_EQ(reread.GetSectionAt(0)->GetName(), QStringLiteral("First"));
    EXPECT_EQ(reread.GetSectionAt(1)->GetName(), QStringLiteral("Zweite Größe"));
    EXPECT_EQ(reread.GetInt("First", "Count", 5), -12);
    EXPECT_EQ(reread.GetString("First", "Title", "d"), text);
    EXPECT_EQ(reread.GetString("Zweite Größe", "Name", "d"), QStringLiteral("ß"));
    EXPECT_EQ(reread.GetString("First", "Missing", "d"), QStringLiteral("d"));
    // Lookups, even one that falls back to its default, leave the flag clear.
    EXPECT_FALSE(reread.IsModified());
}

// One body and key, with what three lookups must give: the number, the text and the count of
// whole-key matches.
struct LookupCase
{
    const char* name;
    const char* body;
    const char* key;
    int expectedInt;
    const char* expectedText;
    int expectedCount;
};

// Default 99 / "dflt" throughout: seeing it means the key was not found.
const LookupCase kLookupCases[] = {
    {"whole key after a longer one", "ButtonCount=3\rCount=5\r", "Count", 5, "5", 1},
    {"longer key only", "ButtonCount=3\r", "Count", 99, "dflt", 0},
    {"key inside a value", "Name=Count=7\r", "Count", 99, "dflt", 0},
    {"key without regard to case", "Count=5\r", "COUNT", 5, "5", 1},
    {"value keeps further equals signs", "a=b=c\r", "a", 0, "b=c", 1},
    {"first of two occurrences", "x=1\rx=2\r", "x", 1, "1", 2},
    {"lines ended by CR LF", "x=1\r\ny=2\r\n", "y", 2, "2", 1},
    {"lines ended by LF only", "x=1\ny=2\n", "x", 1, "1", 1},
    {"last line without line end", "x=1\ry=-4", "y", -4, "-4", 1},
    {"empty value reads as 0", "Count=\r", "Count", 0, "", 1},
    {"value that is no number reads as 0", "Count=12ab\r", "Count", 0, "12ab", 1},
    {"missing key", "Other=1\r", "Count", 99, "dflt", 0},
    {"empty section", "", "Count", 99, "dflt", 0},
};

TEST_F(CIniFileTest, KeysAreFoundOnlyAsWholeKeysAtALineStart)
{
    for (const LookupCase& c : kLookupCases) {
        const CIniFileSection section = SectionWith(QString::fromUtf8(c.body));
        // For "Count=12ab" the number is 0, neither 12 nor the default 99, because the key exists;
        // the text lookup below still gives "12ab".
        EXPECT_EQ(section.GetInt(c.key, 99), c.expectedInt) << c.name;
        EXPECT_EQ(section.GetString(c.key, "dflt"), QString::fromUtf8(c.expectedText)) << c.name;
        // The count takes in all occurrences, although both reads stop at the first: x=1 followed
        // by x=2 reads as 1 with a count of 2.
        EXPECT_EQ(section.GetKeyCount(c.key), c.expectedCount) << c.name;
    }
}

TEST_F(CIniFileTest, ReplacingAKeyNeverTouchesALongerKey)
{
    CIniFile file;
    file.ParseText("[S]\rButtonCount=1\rCount=1\r[S_End]\r\r");
    // A plain text search for "Count=" would hit inside "ButtonCount=1" first and change the wrong
    // line.
    EXPECT_TRUE(file.ReplaceInt("S", "Count", 2));
    EXPECT_EQ(file.FindSection("S")->GetBody(), QStringLiteral("ButtonCount=1\rCount=2\r"));
    EXPECT_TRUE(file.IsModified());

    file.SetModified(false);
    EXPECT_FALSE(file.ReplaceInt("S", "Missing", 2));
    EXPECT_FALSE(file.ReplaceInt("Nowhere", "Count", 2));
    // Clearing drops the value but keeps "Count=" as a line of the body.
    file.ClearValue("S", "Count");
    EXPECT_EQ(file.FindSection("S")->GetBody(), QStringLiteral("ButtonCount=1\rCount=\r"));
    // An empty value cannot be replaced: it reads like a missing entry.
    file.SetModified(false);
    EXPECT_FALSE(file.ReplaceInt("S", "Count", 3));
    EXPECT_FALSE(file.IsModified());
}

TEST_F(CIniFileTest, RemoveKeyAndIndexedReadsWorkByOccurrence)
{
    CIniFileSection section = SectionWith("File=a\rMyFile=x\rFile=b\rFile=c\r");
    // Occurrences are numbered from 0 over whole keys only: a, b and c are 0, 1 and 2, MyFile is
    // skipped, and 3 is past the end, which gives the default.
    EXPECT_EQ(section.GetStringAt("File", 1, "d"), QStringLiteral("b"));
    EXPECT_EQ(section.GetStringAt("File", 3, "d"), QStringLiteral("d"));
    EXPECT_TRUE(section.RemoveKey("File", 1));
    EXPECT_EQ(section.GetBody(), QStringLiteral("File=a\rMyFile=x\rFile=c\r"));
    EXPECT_FALSE(section.RemoveKey("File", 5));
}

TEST_F(CIniFileTest, SequentialReaderContinuesAndWrapsAround)
{
    CIniFileSection section = SectionWith("Note=1\rRest=9\rNote=2\r");
    EXPECT_EQ(section.GetNextInt("Note", -1), 1);
    EXPECT_EQ(section.GetNextInt("Note", -1), 2);
    // Both Note lines have been used up, so the search starts again at the top.
    EXPECT_EQ(section.GetNextInt("Note", -1), 1);
    // A failed search puts the reader back to the start. The call before it had stopped behind
    // Note=1, so without that the next read would give 2 instead of 1.
    EXPECT_EQ(section.GetNextInt("Missing", -1), -1);
    EXPECT_EQ(section.GetNextInt("Note", -1), 1);
}

struct ParseCase
{
    const char* name;
    const char* text;
    QStringList sections;
    int damageAt; // character offset of the "[" where the reading stopped; -1 for a whole text
};

TEST_F(CIniFileTest, DamagedTextKeepsTheSectionsBeforeTheFault)
{
    // Offset 17 is made up of "[A]" with its CR (4), "x=1" with CR (4), "[A_End]" with CR (8) and
    // the empty line (1). In the first row [B] never ends, and reading stops there, so the
    // complete [C] behind it is dropped as well.
    const ParseCase cases[] = {
        {"end marker missing", "[A]\rx=1\r[A_End]\r\r[B]\ry=2\r[C]\rz=3\r[C_End]\r\r", {"A"}, 17},
        {"head without closing bracket", "[A]\rx=1\r[A_End]\r\r[B\ry=2\r", {"A"}, 17},
        {"no section at all", "x=1\ry=2\r", {}, -1},
        {"text between sections", "junk\r[A]\r[A_End]\rjunk\r[B]\r[b_end]\r", {"A", "B"}, -1},
        {"empty text", "", {}, -1},
    };
    // Text between sections is skipped and does not count as damage, and an end marker may differ
    // in case: [b_end] closes [B].
    for (const ParseCase& c : cases) {
        CIniFile file;
        const CMReadResult result = file.ParseText(QString::fromUtf8(c.text));
        // A reading that stopped early says so, so that the user can be told the file was damaged.
        EXPECT_EQ(result.IsPartial(), c.damageAt >= 0) << c.name;
        EXPECT_EQ(result.IsOk(), c.damageAt < 0) << c.name;
        EXPECT_EQ(result.GetOffset(), c.damageAt) << c.name;
        QStringList names;
        for (int i = 0; i < file.GetSectionCount(); ++i)
            names << file.GetSectionAt(i)->GetName();
        EXPECT_EQ(names, c.sections) << c.name;
        // Even a partial parse must not mark the file. Otherwise the next SaveIfModified would
        // write the shortened text over the damaged original without any change having been made.
        EXPECT_FALSE(file.IsModified()) << c.name;
    }
}

TEST_F(CIniFileTest, DamagedFileOnDiskStillGivesItsGoodSectionsAndDefaults)
{
    // Section [A] is whole, while [B] lacks its end marker and runs into FF FE, bytes that never
    // occur in valid UTF-8.
    WriteBytes(EnvPath("/KelEnv/Damaged.ini"), QByteArray("[A]\rx=1\r[A_End]\r\r[B]\ry=2\r\xff\xfe"));
    CIniFile file(QStringLiteral("/KelEnv/Damaged.ini"));
    EXPECT_TRUE(file.GetLoadResult().IsPartial());
    EXPECT_EQ(file.GetLoadResult().GetMessage(), QStringLiteral("sections after the damage dropped"));
    EXPECT_EQ(file.GetInt("A", "x", 0), 1);
    // The line y=2 stands in the file, but its section was dropped, so the default 7 comes back.
    EXPECT_EQ(file.GetInt("B", "y", 7), 7);
    EXPECT_EQ(file.GetSectionCount(), 1);
}

TEST_F(CIniFileTest, OversizedFileIsRejected)
{
    const QString path = EnvPath("/KelEnv/Huge.ini");
    WriteBytes(path, "[A]\rx=1\r[A_End]\r\r");
    QFile huge(path);
    // Growing the file leaves the good section at its start, so the zero sections below show that
    // one byte over the limit is enough to refuse it all.
    ASSERT_TRUE(huge.resize(CIniFile::kMaxFileBytes + 1));
    CIniFile file(QStringLiteral("/KelEnv/Huge.ini"));
    EXPECT_EQ(file.GetSectionCount(), 0);
    // The constructor has already tried once; loading again by hand must return the same result
    // that GetLoadResult reports.
    const CMReadResult result = file.Load();
    EXPECT_TRUE(result.IsFailed());
    EXPECT_EQ(file.GetLoadResult(), result);
}

TEST_F(CIniFileTest, DuplicateSectionsAreLookedUpFirstAndAllWritten)
{
    const QByteArray text = "[A]\rx=1\r[A_End]\r\r[A]\rx=2\r[A_End]\r\r";
    WriteBytes(EnvPath("/KelEnv/Twice.ini"), text);
    CIniFile file(QStringLiteral("/KelEnv/Twice.ini"));
    EXPECT_EQ(file.GetInt("A", "x", 0), 1);
    // Section names are compared with case, unlike the keys inside a section.
    EXPECT_EQ(file.FindSection("a"), nullptr);
    // Lookups reach only the first [A], but the text holds both, so the second one survives a load
    // and save.
    EXPECT_EQ(file.ToText().toUtf8(), text);
}

TEST_F(CIniFileTest, ChangesReachTheDiskOnlyThroughTheModifiedFlag)
{
    const QString path = EnvPath("/KelEnv/Flags.ini");
    WriteBytes(path, "[A]\rx=1\r[A_End]\r\r");
    {
        CIniFile file(QStringLiteral("/KelEnv/Flags.ini"));
        file.GetInt("A", "x", 0);
        file.RemoveSection("NotThere");
        EXPECT_FALSE(file.IsModified());
        // Having nothing to write counts as success, so callers can treat false as a real failure.
        EXPECT_TRUE(file.SaveIfModified());
    }
    EXPECT_EQ(ReadBytes(path), QByteArray("[A]\rx=1\r[A_End]\r\r"));
    {
        CIniFile file(QStringLiteral("/KelEnv/Flags.ini"));
        // An empty value adds no line but creates the section and marks the file.
        file.AddString("B", "Name", CMString());
        EXPECT_TRUE(file.SaveIfModified());
        EXPECT_FALSE(file.IsModified());
    }
    EXPECT_EQ(ReadBytes(path), QByteArray("[A]\rx=1\r[A_End]\r\r[B]\r[B_End]\r\r"));
    {
        CIniFile file(QStringLiteral("/KelEnv/Flags.ini"));
        // Dropping all sections and saving empties the file to zero bytes; it does not delete it.
        file.RemoveAll();
        EXPECT_TRUE(file.SaveIfModified());
    }
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(ReadBytes(path), QByteArray());
}

TEST_F(CIniFileTest, AFileThatGoesUnsavedLeavesTheDiskAlone)
{
    // Saving is the owner's call, whose result it checks; dropping the object never writes behind its back.
    const QString path = EnvPath("/KelEnv/Unsaved.ini");
    WriteBytes(path, "[A]\rx=1\r[A_End]\r\r");
    {
        CIniFile file(QStringLiteral("/KelEnv/Unsaved.ini"));
        file.AddInt("A", "y", 2);
        EXPECT_TRUE(file.IsModified());
    }
    EXPECT_EQ(ReadBytes(path), QByteArray("[A]\rx=1\r[A_End]\r\r"));
}

TEST_F(CIniFileTest, AFailedSaveIfModifiedKeepsTheFileMarked)
{
    CIniFile file(QStringLiteral("/../Escaped.ini"));
    file.AddInt("A", "x", 1);
    // The path is refused and nothing gets written. If the flag were cleared anyway, a later
    // SaveIfModified would skip the change and it would be lost.
    EXPECT_FALSE(file.SaveIfModified());
    EXPECT_TRUE(file.IsModified());
}

TEST_F(CIniFileTest, ANameCannotLeadOutOfTheEnvironmentFolder)
{
    CIniFile file(QStringLiteral("/../../../Escaped.ini"));
    // A refused name leaves the path empty, which gives Save below no target.
    EXPECT_TRUE(file.GetPath().isEmpty());
    file.AddInt("A", "x", 1);
    EXPECT_FALSE(file.Save());
    EXPECT_FALSE(QFile::exists(DataHome() + "/Escaped.ini"));
    EXPECT_FALSE(QFile::exists(DataHome() + "/MorvaneHaus/Escaped.ini"));
}

TEST_F(CIniFileTest, FailedSaveReportsFalseAndKeepsTheOldFile)
{
    const QString path = EnvPath("/KelEnv/Keep.ini");
    const QByteArray old = "[A]\rx=1\r[A_End]\r\r";
    WriteBytes(path, old);
    CIniFile file(QStringLiteral("/KelEnv/Keep.ini"));
    // The 4096 characters make the new text larger than the 1024-byte limit set below, while the
    // old file fits easily.
    file.AddString("Big", "Text", CMString(QChar('x'), 4096));

    // A file-size limit makes the write fail part-way, even for a user who may write everywhere.
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Crossing the limit raises SIGXFSZ, whose default action ends the process. Ignored, it lets
    // the write return an error, which is the case to be tested.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
    // without special rights.
    limited.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool saved_ok = file.Save();
    // Limit and handler are put back before the first check, because test output sent to a file
    // would run into the limit too.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(ReadBytes(path), old);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(EnvPath("/KelEnv")).entryList(QDir::Files), QStringList{"Keep.ini"});
    file.SetModified(false);

    // A complete write replaces the file.
    CIniFile again(QStringLiteral("/KelEnv/Keep.ini"));
    again.AddInt("A", "y", 2);
    EXPECT_TRUE(again.Save());
    // A new key goes behind the last line of its existing section.
    EXPECT_EQ(ReadBytes(path), QByteArray("[A]\rx=1\ry=2\r[A_End]\r\r"));
    again.SetModified(false);
}

TEST_F(CIniFileTest, SaveToAPlaceThatCannotHoldAFileFails)
{
    // A plain file takes the place of the folder, so nothing can be created beneath it.
    WriteBytes(EnvPath("/KelEnv/NotAFolder"), "x");
    CIniFile file;
    file.SetEnvFolder(QStringLiteral("/KelEnv/NotAFolder/File.ini"), false);
    file.AddInt("A", "x", 1);
    EXPECT_FALSE(file.Save());
    file.SetModified(false);
}

} // namespace
} // namespace envtest
