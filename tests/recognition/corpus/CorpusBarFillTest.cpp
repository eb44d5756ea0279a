// Bars whose voices each fill their meter, counted in a MusicXML score (the truth) and on a built page.

#include "../builder/BuilderFixture.h"

#include "kit/TempFolder.h"
#include "recognition/corpus/CorpusCheck.h"

#include <QDir>
#include <QFile>

namespace {

QString WriteFile(const kit::TempFolder& folder, const QString& name, const QByteArray& text)
{
    const QString path = folder.file(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
}

// A piano part of two staves, two divisions to a quarter. Bar 1: four quarters (one a chord of two heads)
// above, a whole note below in voice 5. Bar 2: three quarters and a grace note above, a half and a forward
// of a half below. Bar 3 in 3/4: a dotted half and, in voice 2, a quarter rest and a half above; nothing
// below. Bar 4: above a half and two quarters of voice 1, the second quarter written in the lower staff;
// below in voice 5 a forward without a voice and a half: a second voice printed in the bar's second half.
const char kPianoScore[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<score-partwise version="3.1">
 <part-list><score-part id="P1"><part-name>Piano</part-name></score-part></part-list>
 <part id="P1">
  <measure number="1">
   <attributes><divisions>2</divisions><time><beats>4</beats><beat-type>4</beat-type></time><staves>2</staves></attributes>
   <note><pitch><step>C</step><octave>5</octave></pitch><duration>2</duration><voice>1</voice><staff>1</staff></note>
   <note><chord/><pitch><step>E</step><octave>5</octave></pitch><duration>2</duration><voice>1</voice><staff>1</staff></note>
   <note><pitch><step>D</step><octave>5</octave></pitch><duration>2</duration><voice>1</voice><staff>1</staff></note>
   <note><pitch><step>E</step><octave>5</octave></pitch><duration>2</duration><voice>1</voice><staff>1</staff></note>
   <note><pitch><step>F</step><octave>5</octave></pitch><duration>2</duration><voice>1</voice><staff>1</staff></note>
   <backup><duration>8</duration></backup>
   <note><pitch><step>C</step><octave>3</octave></pitch><duration>8</duration><voice>5</voice><staff>2</staff></note>
  </measure>
  <measure number="2">
   <note><grace/><pitch><step>B</step><octave>4</octave></pitch><voice>1</voice><staff>1</staff></note>
   <note><pitch><step>C</step><octave>5</octave></pitch><duration>2</duration><voice>1</voice><staff>1</staff></note>
   <note><pitch><step>D</step><octave>5</octave></pitch><duration>2</duration><voice>1</voice><staff>1</staff></note>
   <note><pitch><step>E</step><octave>5</octave></pitch><duration>2</duration><voice>1</voice><staff>1</staff></note>
   <backup><duration>6</duration></backup>
   <note><pitch><step>C</step><octave>3</octave></pitch><duration>4</duration><voice>5</voice><staff>2</staff></note>
   <forward><duration>4</duration><voice>5</voice><staff>2</staff></forward>
  </measure>
  <measure number="3">
   <attributes><time><beats>3</beats><beat-type>4</beat-type></time></attributes>
   <note><pitch><step>G</step><octave>4</octave></pitch><duration>6</duration><voice>1</voice><staff>1</staff></note>
   <backup><duration>6</duration></backup>
   <note><rest/><duration>2</duration><voice>2</voice><staff>1</staff></note>
   <note><pitch><step>E</step><octave>4</octave></pitch><duration>4</duration><voice>2</voice><staff>1</staff></note>
  </measure>
  <measure number="4">
   <attributes><time><beats>4</beats><beat-type>4</beat-type></time></attributes>
   <note><pitch><step>G</step><octave>4</octave></pitch><duration>4</duration><voice>1</voice><staff>1</staff></note>
   <note><pitch><step>E</step><octave>4</octave></pitch><duration>2</duration><voice>1</voice><staff>1</staff></note>
   <note><pitch><step>C</step><octave>4</octave></pitch><duration>2</duration><voice>1</voice><staff>2</staff></note>
   <backup><duration>8</duration></backup>
   <forward><duration>4</duration></forward>
   <note><pitch><step>C</step><octave>3</octave></pitch><duration>4</duration><voice>5</voice><staff>2</staff></note>
  </measure>
 </part>
</score-partwise>
)";

TEST(CorpusBarFill, AScoreCountsEachStaffOfEachMeasureAgainstTheTimeInForce)
{
    const kit::TempFolder folder;
    BarFillCount count;
    QString error;
    ASSERT_TRUE(CorpusCheck::CountScoreBarFill(
        WriteFile(folder, QStringLiteral("piano.musicxml"), kPianoScore), &count, &error))
        << error.toStdString();
    // Bar 2's upper staff lacks a beat (the grace note takes none, the chord's second head none in bar 1);
    // bar 3's lower staff holds nothing and is no bar. Bar 4's upper voice fills it with its note below; the
    // lower voice, printed in half the bar, does not.
    EXPECT_EQ(count.nBars, 7);
    EXPECT_EQ(count.nFilled, 5);
}

TEST(CorpusBarFill, AFileThatIsNoScoreIsRefused)
{
    const kit::TempFolder folder;
    const struct
    {
        const char* name;
        QByteArray text; // empty: no file at all
    } cases[] = {
        {"missing", QByteArray()},
        {"broken XML", "<score-partwise><part id=\"P1\"><measure>"},
        {"another document", "<html><body/></html>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = c.text.isEmpty() ? folder.file(QStringLiteral("none.musicxml"))
                                              : WriteFile(folder, QStringLiteral("bad.musicxml"), c.text);
        BarFillCount count;
        count.nBars = 7;
        QString error;
        EXPECT_FALSE(CorpusCheck::CountScoreBarFill(path, &count, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(count.nBars, 0);
    }
}

// Whole recognised scores are counted against the truth of the same scores only: a recognised file without a
// truth, and a score one side of which cannot be read, leave both shares alone.
TEST(CorpusBarFill, WholeScoresAreCountedAgainstTheTruthOfTheSameScores)
{
    const kit::TempFolder folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("corpus/scores-pages")));
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("read")));
    WriteFile(folder, QStringLiteral("corpus/scores-pages/piano.musicxml"), kPianoScore);
    WriteFile(folder, QStringLiteral("corpus/scores-pages/broken.musicxml"), kPianoScore);
    // The recognised piano score lost bar 1's last quarter above: one bar fewer fills.
    QByteArray read(kPianoScore);
    const QByteArray lastQuarter =
        "   <note><pitch><step>F</step><octave>5</octave></pitch><duration>2</duration><voice>1</voice>"
        "<staff>1</staff></note>\n";
    ASSERT_TRUE(read.contains(lastQuarter));
    read.replace(read.indexOf(lastQuarter), lastQuarter.size(), QByteArray());
    WriteFile(folder, QStringLiteral("read/piano.musicxml"), read);
    WriteFile(folder, QStringLiteral("read/broken.musicxml"), "<score-partwise><part id=\"P1\"><measure>");
    WriteFile(folder, QStringLiteral("read/unknown.musicxml"), kPianoScore);
    const QStringList lines =
        CorpusCheck::ScoreBarFillLines(folder.file(QStringLiteral("corpus")), folder.file(QStringLiteral("read")));
    ASSERT_EQ(lines.size(), 4) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.at(0).contains(QStringLiteral("(1 scores in")));
    EXPECT_EQ(lines.at(1), QStringLiteral("  truth: 0.714 (5 of 7 bars)"));
    EXPECT_EQ(lines.at(2), QStringLiteral("  recognised: 0.571 (4 of 7 bars)"));
    EXPECT_EQ(lines.at(3), QStringLiteral("  not read: broken"));
    EXPECT_TRUE(CorpusCheck::ScoreBarFillLines(folder.file(QStringLiteral("corpus")),
                                               folder.file(QStringLiteral("corpus")))
                    .isEmpty());
}

TEST(CorpusBarFill, PageNamesGiveTheirScoreAndVariant)
{
    const struct
    {
        const char* page;
        const char* score;
        const char* variant;
    } cases[] = {
        {"Brassed_Up-1", "Brassed_Up", "clean"},
        {"Brassed_Up-12", "Brassed_Up", "clean"},
        {"Boulton__Harold_10_For_Ever_Mine-2-rot-1.2-noise", "Boulton__Harold_10_For_Ever_Mine",
         "rot-1.2-noise"},
        {"Reunion-1-200dpi", "Reunion", "200dpi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(CorpusCheck::ScoreOfPage(QString::fromLatin1(c.page)), QString::fromLatin1(c.score));
        EXPECT_EQ(CorpusCheck::VariantOfPage(QString::fromLatin1(c.page)), QString::fromLatin1(c.variant));
    }
}

using BuiltBarFillTest = BuilderTest;

SEMMsg Quarter(int x)
{
    return semkit::Chord(x, true, 3, {0});
}

TEST_F(BuiltBarFillTest, ABuiltBarFillsWhereItsVoicesLastItsMeter)
{
    // 3/4: three quarters, then two quarters, then an empty bar, which no voice holds.
    semkit::SemTree tree = DefaultTree();
    OneSystem(tree, {100},
              {{semkit::Clef(2, 0), semkit::Time(3, 4, false), Quarter(60), Quarter(100), Quarter(140),
                semkit::Barline(180)},
               {Quarter(220), Quarter(260), semkit::Barline(300)},
               {semkit::Barline(400)}});
    Build(tree);
    ASSERT_NE(builder->GetPage(), nullptr);
    ASSERT_NE(Bar(0, 1), nullptr);
    const BarFillCount count = CorpusCheck::CountBarFill(builder->GetPage());
    EXPECT_EQ(count.nBars, 2);
    EXPECT_EQ(count.nFilled, 1);
}

} // namespace
