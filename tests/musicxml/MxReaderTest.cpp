/*
 * Runs MxReader from raw bytes to the element tree: parsing, name and number conversion, the
 * depth-first walk, and scores packed in zip archives. Small documents are given as literals, and
 * archives are built on disk by Archive and handed over as bytes or as a file. Bad input has to
 * come back as a failed result with an error message, and the tests for limits and archives also
 * pass a good input, so that refusing everything would not be enough.
 */
#include "kit/TempFolder.h"
#include "musicxml/tree/MxElement.h"
#include "musicxml/tree/MxReader.h"

#include <QFile>
#include <gtest/gtest.h>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace {

// Puts the XML declaration in front; the body brings its own DOCTYPE if it needs one.
QByteArray Document(const QByteArray& body)
{
    return "<?xml version=\"1.0\"?>\n" + body;
}

// A zip archive of the given entries, written through QuaZip.
QByteArray Archive(const std::vector<std::pair<QString, QByteArray>>& entries)
{
    kit::TempFolder folder;
    const QString path = folder.file(QStringLiteral("a.mxl"));
    {
        // The inner block ends the archive's life before the file is read. A zip's directory is
        // written when the archive is closed, so reading earlier would give an incomplete file.
        QuaZip zip(path);
        EXPECT_TRUE(zip.open(QuaZip::mdCreate));
        for (const auto& entry : entries) {
            QuaZipFile file(&zip);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly, QuaZipNewInfo(entry.first)));
            file.write(entry.second);
            file.close();
        }
        zip.close();
    }
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// The full-path has to equal the entry name under which the tests store kScore, or the archive
// meant to be good would name a missing score.
const QByteArray kContainer = "<?xml version=\"1.0\"?><container><rootfiles><rootfile full-path=\"score/x.xml\"/>"
                              "</rootfiles></container>";
const QByteArray kScore = "<score-partwise><part-list/><part id=\"P1\"><measure number=\"1\"/></part>"
                          "</score-partwise>";

TEST(MxReader, BuildsTheTreeWithKindsTextsAndAttributes)
{
    QString error;
    // The DOCTYPE names an external DTD, and the document still has to parse. The blanks around G
    // and the element mystery are there for the checks below.
    auto root = MxReader::ParseBytes(
        Document("<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 3.1 Partwise//EN\" "
                 "\"http://www.musicxml.org/dtds/partwise.dtd\">"
                 "<score-partwise version=\"3.1\"><part id=\"P1\"><measure number=\"1\"><note><pitch>"
                 "<step> G </step><octave>4</octave></pitch><duration>2</duration><mystery/></note>"
                 "</measure></part></score-partwise>"),
        &error);
    ASSERT_TRUE(root) << error.toStdString();
    EXPECT_EQ(root->GetKind(), MxKind::kScorePartwise);
    EXPECT_EQ(root->GetAttribute("version"), QStringLiteral("3.1"));
    // A missing attribute reads as an empty string, not as an error.
    EXPECT_EQ(root->GetAttribute("absent"), QString());
    const MxElement* note = root->Find(MxKind::kNote);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->FindText(MxKind::kStep), QStringLiteral("G"));
    // The second argument is the fallback. The duration is present, so 2 comes back; there is no
    // alter, so the -1 does.
    EXPECT_EQ(note->FindInt(MxKind::kDuration, -1), 2);
    EXPECT_EQ(note->FindInt(MxKind::kAlter, -1), -1);
    // An element with an unfamiliar name stays in the tree as kUnknown, so its parent keeps all
    // its children in order.
    EXPECT_EQ(note->GetChildren().back()->GetKind(), MxKind::kUnknown);
    EXPECT_EQ(root->Find(MxKind::kMeasure)->GetAttributeInt("number", 0), 1);
}

TEST(MxReader, NameTableGoesBothWays)
{
    // Each kind has to come back from its own name, so two kinds sharing a name would fail here.
    // kKindCount is one past the last kind, and its name is empty.
    for (int kind = 1; kind < MxKind::kKindCount; ++kind)
        EXPECT_EQ(MxKind::FromName(QString::fromLatin1(MxKind::NameOf(kind))), kind) << MxKind::NameOf(kind);
    EXPECT_EQ(MxKind::FromName(u"no-such-element"), MxKind::kUnknown);
    EXPECT_STREQ(MxKind::NameOf(MxKind::kKindCount), "");
}

TEST(MxReader, NumbersAreReadAsTheirLeadingNumber)
{
    // Leading blanks are skipped and reading stops at the first character that does not fit, so "
    // 7abc" is 7; text without a number is 0. The long drops the fraction toward zero, -3.5 to -3,
    // and is capped at 0x7FFFFFFF, while the float keeps the large value.
    const struct
    {
        const char* text;
        long asLong;
        double asFloat;
    } cases[] = {{"12", 12, 12.0},   {" 7abc", 7, 7.0},  {"abc", 0, 0.0},
                 {"-3.5", -3, -3.5}, {"", 0, 0.0},       {"99999999999999", 0x7FFFFFFF, 99999999999999.0}};
    for (const auto& c : cases) {
        EXPECT_EQ(MxLeadingLong(QString::fromLatin1(c.text)), c.asLong) << c.text;
        EXPECT_DOUBLE_EQ(MxLeadingFloat(QString::fromLatin1(c.text)), c.asFloat) << c.text;
    }
}

TEST(MxReader, BrowsesDepthFirstWithStartAndEnd)
{
    auto root = MxReader::ParseBytes("<measure><note><pitch/></note><backup/></measure>", nullptr);
    ASSERT_TRUE(root);
    // Notes "+" on Enter and "-" on Leave. An element without children still gets both, and a
    // parent is left only after its last child.
    struct Recorder : MxVisitor
    {
        QStringList events;
        void Enter(const MxElement& e) override { events << QStringLiteral("+%1").arg(MxKind::NameOf(e.GetKind())); }
        void Leave(const MxElement& e) override { events << QStringLiteral("-%1").arg(MxKind::NameOf(e.GetKind())); }
    } recorder;
    MxBrowse(*root, recorder);
    EXPECT_EQ(recorder.events.join(QLatin1Char(' ')),
              QStringLiteral("+measure +note +pitch -pitch -note +backup -backup -measure"));
}

TEST(MxReader, RefusesHostileOrBrokenDocuments)
{
    // The tags are balanced, so nothing but the nesting of 100 levels gives a reason to refuse.
    QByteArray deep;
    for (int i = 0; i < 100; ++i)
        deep += "<note>";
    for (int i = 0; i < 100; ++i)
        deep += "</note>";
    // Each of the six further entities repeats the one before it ten times, so &g; stands for 10^6
    // copies of the first text although the document itself stays small.
    QByteArray laughs = "<!DOCTYPE a [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">";
    const char* previous = "a";
    const char* names[] = {"b", "c", "d", "e", "f", "g"};
    for (const char* name : names) {
        laughs += QByteArray("<!ENTITY ") + name + " \"";
        for (int i = 0; i < 10; ++i)
            laughs += QByteArray("&") + previous + ";";
        laughs += "\">";
        previous = name;
    }
    laughs += "]><score-partwise>&g;</score-partwise>";
    const struct
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"not well-formed", "<score-partwise><part></score-partwise>"},
        {"empty", ""},
        {"two roots", "<a/><b/>"},
        {"undefined entity", "<score-partwise>&nbsp;</score-partwise>"},
        {"external entity", "<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><score-partwise>&x;"
                            "</score-partwise>"},
        {"entity expansion", laughs},
        {"too deep", deep},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(MxReader::ParseBytes(c.bytes, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
    MxReader::Limits few;
    // The limit is inclusive and counts the root: a, b, c and d make four elements and are
    // refused, while a, b and c make three and pass.
    few.maxElements = 3;
    QString error;
    EXPECT_FALSE(MxReader::ParseBytes("<a><b/><c/><d/></a>", &error, few));
    EXPECT_TRUE(MxReader::ParseBytes("<a><b/><c/></a>", &error, few));
}

TEST(MxReader, ReadsTheScoreAnArchiveNames)
{
    kit::TempFolder folder;
    const QString path = folder.file(QStringLiteral("a.mxl"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The third entry is not well-formed. Reading succeeds only if the score is picked by the
    // container's path and the other entry is left unparsed.
    file.write(Archive({{QStringLiteral("META-INF/container.xml"), kContainer},
                        {QStringLiteral("score/x.xml"), kScore},
                        {QStringLiteral("other.xml"), "<broken"}}));
    file.close();
    QString error;
    auto root = MxReader::ReadFile(path, &error);
    ASSERT_TRUE(root) << error.toStdString();
    EXPECT_EQ(root->GetKind(), MxKind::kScorePartwise);
}

TEST(MxReader, RefusesDamagedArchives)
{
    const QByteArray good = Archive({{QStringLiteral("META-INF/container.xml"), kContainer},
                                     {QStringLiteral("score/x.xml"), kScore}});
    // Half the bytes lose the end of the file, where a zip keeps its directory.
    QByteArray truncated = good.left(good.size() / 2);
    // The row with an entry outside the folder also has a proper container and score, so that one
    // extra entry is enough to refuse the whole archive.
    const struct
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"no container", Archive({{QStringLiteral("score/x.xml"), kScore}})},
        {"container names a missing score", Archive({{QStringLiteral("META-INF/container.xml"), kContainer}})},
        {"entry outside the folder",
         Archive({{QStringLiteral("META-INF/container.xml"), kContainer},
                  {QStringLiteral("score/x.xml"), kScore},
                  {QStringLiteral("../evil.xml"), kScore}})},
        {"container points outside",
         Archive({{QStringLiteral("META-INF/container.xml"),
                   "<container><rootfile full-path=\"/etc/passwd\"/></container>"}})},
        {"truncated", truncated},
    };
    for (const auto& c : cases) {
        QByteArray score;
        QString error;
        EXPECT_FALSE(MxReader::ExtractArchiveScore(c.bytes, &score, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
    QByteArray score;
    QString error;
    // The undamaged archive goes through the same call, so the refusals above come from the
    // damage. The score has to come out byte for byte.
    EXPECT_TRUE(MxReader::ExtractArchiveScore(good, &score, &error)) << error.toStdString();
    EXPECT_EQ(score, kScore);
}

} // namespace
