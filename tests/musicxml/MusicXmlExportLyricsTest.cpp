// The export of lyrics: syllables filed under the chords they are sung on, with their verse numbers, how
// each stands in its word, and where lines and verses end. Tiny scores read from MusicXML, given their
// lyrics through the score's lyric objects, written and checked against the schema.

#include "SchemaCheck.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "musicxml/tree/MxElement.h"
#include "musicxml/tree/MxReader.h"
#include "musicxml/tree/MxWriter.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScRest.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/texts/CScLyricMsg.h"

#include <QDir>
#include <QtEndian>

#include <memory>
#include <vector>

namespace {

using namespace mxtest;
using MusicXmlExportLyrics = kit::ScoreTest;

// Wraps the given measures in a one-part document and reads them into a new score that the caller
// owns. The read is checked with EXPECT, so a failed read is reported with the reader's own error
// text and the score is returned all the same.
std::unique_ptr<CScScore> Imported(const QByteArray& measures)
{
    const QByteArray xml = "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list><score-part id=\"P1\">"
                           "<part-name>V</part-name></score-part></part-list><part id=\"P1\">" + measures + "</part></score-partwise>";
    auto score = std::make_unique<CScScore>();
    CMusicXML3 reader(score.get());
    EXPECT_TRUE(reader.ReadBytes(xml, QStringLiteral("test.xml"))) << reader.GetErrorText().toStdString();
    return score;
}

// A lyric run block: face, size, style and colour, then the text, strings as UTF-16 with their length.
QByteArray Block(const QString& text)
{
    // Lays the block out as the face name, seven fixed bytes and the sung text. Each string is a
    // two-byte little-endian length followed by its units, low byte first. For "Amen" that gives 2
    // + 10 bytes for "Arial", 7 bytes, then 2 + 8 bytes, 29 in all.
    QByteArray block;
    auto append = [&block](const QString& s) {
        char length[2];
        // The length counts UTF-16 units, not bytes or characters: "Amen" is stored as 4, and a
        // character outside the basic plane counts as two. It is held in a signed 16-bit field.
        qToLittleEndian<qint16>(static_cast<qint16>(s.size()), length);
        block.append(length, 2);
        for (QChar c : s) {
            char unit[2];
            qToLittleEndian<quint16>(c.unicode(), unit);
            block.append(unit, 2);
        }
    };
    append(QStringLiteral("Arial"));
    // The explicit length is needed because the literal contains zero bytes; without it the array
    // would be cut at the first of them.
    block.append(QByteArray("\x00\x0c\x00\x00\x00\x00\xff", 7));
    append(text);
    return block;
}

// The bar's chords, left to right.
std::vector<CScBaseNote*> ChordsOf(CScBar* bar)
{
    // Chords come in the order in which the bar links its sub-objects. The index a Syllable gives
    // counts into this list, so it passes over rests and over everything in the bar that is no
    // note.
    std::vector<CScBaseNote*> chords;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* note = qobject_cast<CScBaseNote*>(sub);
        // A rest is a CScBaseNote too, so the second cast is what keeps rests from being counted
        // as chords.
        if (note && !qobject_cast<CScRest*>(note))
            chords.push_back(note);
    }
    return chords;
}

// One lyric object to be placed. Bar, chord and verse count from 0, while the file's verse numbers
// start at 1. In the cases below, texts of kind 1 are split at their hyphens and spread over
// several chords; texts of kind 0 go whole to one chord.
struct Syllable
{
    int bar;
    int chord; // the chord it is printed under
    short verse;
    unsigned char kind;
    const char* text;
};

void AddLyrics(CScScore* score, const std::vector<Syllable>& syllables)
{
    // Gives each syllable a lyric object of its own, in the list's order. The order need not
    // follow the verses: one case adds verse 1 before verse 0 and still expects number 1 to be
    // written first.
    for (const Syllable& s : syllables) {
        CScBar* bar = score->GetStaffAt(0)->GetBarAt(s.bar);
        auto* lyric = new CScLyricMsg(bar);
        const QByteArray block = Block(QString::fromUtf8(s.text));
        // The block holds zero bytes, so its size must be passed along with the pointer; the end
        // cannot be found from the data.
        lyric->SetBufferData(reinterpret_cast<const unsigned char*>(block.constData()), block.size());
        lyric->SetVerse(s.verse);
        lyric->SetKind(s.kind);
        // A hyphen stands between the chords it joins.
        const std::vector<CScBaseNote*> chords = ChordsOf(bar);
        // A lyric is tied to its chord by its x alone; no link to the chord is set. A lone "-"
        // goes one unit further right, so it follows the syllable printed under the same chord.
        // "Ev-" is not equal to "-" and stays at the chord's own x. An index beyond the bar's
        // chords makes at() throw.
        lyric->SetPosX(chords.at(s.chord)->GetPosX() + (QByteArray(s.text) == "-" ? 1 : 0));
        bar->AddSubObject(lyric);
    }
}

// Each note's lyrics on one line: number, syllabic, text and the empty marks after it.
QStringList LyricsOfNotes(const MxElement& root)
{
    // Walks parts, measures and notes in document order. The measure count is not reset at a new
    // part, so the m-numbers equal the bar numbers just for scores of one part, which is what
    // these tests build.
    QStringList lines;
    int measure = 0;
    for (const auto& part : root.GetChildren()) {
        if (part->GetKind() != MxKind::kPart)
            continue;
        for (const auto& m : part->GetChildren()) {
            ++measure;
            for (const auto& note : m->GetChildren()) {
                if (note->GetKind() != MxKind::kNote)
                    continue;
                QStringList lyrics;
                for (const auto& lyric : note->GetChildren()) {
                    if (lyric->GetKind() != MxKind::kLyric)
                        continue;
                    QString text = lyric->GetAttribute("number") + ":" + lyric->FindText(MxKind::kSyllabic) + ":" +
                                   lyric->FindText(MxKind::kText);
                    // The marks are asked for in a fixed order, so the line reads "extend end-line
                    // end-paragraph" wherever they stand among the lyric's children.
                    for (int mark : {MxKind::kExtend, MxKind::kEndLine, MxKind::kEndParagraph}) {
                        if (lyric->HasChild(mark))
                            text += QLatin1Char(' ') + QLatin1String(MxKind::NameOf(mark));
                    }
                    lyrics << text;
                }
                // A note without lyrics still gets its line, "m2 " with the trailing space, so the
                // expected lists also prove which notes are not sung on. Several lyrics of one
                // note are joined by " / ".
                lines << QStringLiteral("m%1 %2").arg(measure).arg(lyrics.join(QStringLiteral(" / ")));
            }
        }
    }
    return lines;
}

// With one division to the quarter, four notes of duration 1 fill a 4/4 bar. The pitches rise from
// C to F, and each note is a chord of its own, so a bar offers the chord indexes 0 to 3.
const QByteArray kQuarters = "<note><pitch><step>C</step><octave>4</octave></pitch><duration>1</duration><type>quarter</type></note>"
                             "<note><pitch><step>D</step><octave>4</octave></pitch><duration>1</duration><type>quarter</type></note>"
                             "<note><pitch><step>E</step><octave>4</octave></pitch><duration>1</duration><type>quarter</type></note>"
                             "<note><pitch><step>F</step><octave>4</octave></pitch><duration>1</duration><type>quarter</type></note>";
// Stands in the first measure alone; divisions and time signature stay in force for the second.
const QByteArray kFirst = "<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time></attributes>";

TEST_F(MusicXmlExportLyrics, SyllablesGoToTheirChordsWithTheirPlaceInTheWord)
{
    // Each row is a score of two bars with four quarters each, so it lists eight notes. In the row
    // with five syllables on four chords, the first three chords take one each and the fourth
    // takes "jah" and "men", two lyrics of the same verse number on one note, with the extend on
    // the last.
    const struct
    {
        const char* what;
        std::vector<Syllable> syllables;
        QStringList notes; // bar 1's four notes, then bar 2's
        bool secondSystem; // bar 2 begins a system of its own
    } cases[] = {
        {"a word spread over four chords",
         {{0, 0, 0, 1, "Hal-le-lu-jah"}},
         {"m1 1:begin:Hal", "m1 1:middle:le", "m1 1:middle:lu", "m1 1:end:jah end-line end-paragraph", "m2 ",
          "m2 ", "m2 ", "m2 "},
         false},
        {"a word takes the chords nearest its middle and is sung on them from the left",
         {{0, 2, 0, 1, "a-ve-ri-a"}},
         {"m1 1:begin:a", "m1 1:middle:ve", "m1 1:middle:ri", "m1 1:end:a end-line end-paragraph", "m2 ", "m2 ",
          "m2 ", "m2 "},
         false},
        {"more syllables than chords: the last chord taken holds the rest, held on",
         {{0, 0, 0, 1, "Hal-le-lu-jah-men"}},
         {"m1 1:begin:Hal", "m1 1:middle:le", "m1 1:middle:lu",
          "m1 1:middle:jah / 1:end:men extend end-line end-paragraph", "m2 ", "m2 ", "m2 ", "m2 "},
         false},
        {"punctuation stays in its syllable; numbers alone are not sung",
         {{0, 0, 0, 0, "Lord,"}, {0, 1, 0, 0, "12"}, {0, 2, 0, 0, "12a"}},
         {"m1 1:single:Lord,", "m1 ", "m1 1:single:12a end-line end-paragraph", "m1 ", "m2 ", "m2 ", "m2 ",
          "m2 "},
         false},
        {"two verses: numbers in order, each verse ends with its last syllable",
         {{0, 0, 1, 0, "two"}, {0, 0, 0, 0, "one"}},
         {"m1 1:single:one end-line end-paragraph / 2:single:two end-line end-paragraph", "m1 ", "m1 ", "m1 ",
          "m2 ", "m2 ", "m2 ", "m2 "},
         false},
        {"hyphens carry a word on, into the next bar too",
         {{0, 2, 0, 0, "glo"}, {0, 2, 0, 0, "-"}, {0, 3, 0, 0, "ri"}, {0, 3, 0, 0, "-"}, {1, 0, 0, 0, "a"}},
         {"m1 ", "m1 ", "m1 1:begin:glo", "m1 1:middle:ri", "m2 1:end:a end-line end-paragraph", "m2 ", "m2 ",
          "m2 "},
         false},
        {"a syllable typed with its hyphen goes on into the next, the hyphen left out of its text",
         {{0, 0, 0, 0, "Ev-"}, {0, 1, 0, 0, "ry"}, {0, 2, 0, 0, "O -"}, {0, 3, 0, 0, "pen"}},
         {"m1 1:begin:Ev", "m1 1:end:ry", "m1 1:begin:O", "m1 1:end:pen end-line end-paragraph", "m2 ", "m2 ",
          "m2 ", "m2 "},
         false},
        {"words of one line end nothing; the line ends with the system, the verse with its last word",
         {{0, 0, 0, 0, "Sing"},
          {0, 1, 0, 0, "a"},
          {0, 2, 0, 0, "song"},
          {1, 0, 0, 0, "of"},
          {1, 1, 0, 0, "spring"},
          {0, 3, 1, 0, "still"}},
         {"m1 1:single:Sing", "m1 1:single:a", "m1 1:single:song end-line",
          "m1 2:single:still end-line end-paragraph", "m2 1:single:of",
          "m2 1:single:spring end-line end-paragraph", "m2 ", "m2 "},
         true},
        {"an empty syllable between two hyphens holds the word on over its chord",
         {{0, 0, 0, 1, "glo - - ry"}},
         {"m1 1:begin:glo", "m1 ", "m1 1:end:ry end-line end-paragraph", "m1 ", "m2 ", "m2 ", "m2 ", "m2 "},
         false},
        {"a word that opens with an empty syllable is still sung",
         {{0, 0, 0, 1, "- - ry"}},
         {"m1 ", "m1 1:single:ry end-line end-paragraph", "m1 ", "m1 ", "m2 ", "m2 ", "m2 ", "m2 "},
         false},
        {"a word carried over to the next system ends the line it leaves",
         {{0, 3, 0, 0, "glo"}, {0, 3, 0, 0, "-"}, {1, 0, 0, 0, "ry"}},
         {"m1 ", "m1 ", "m1 ", "m1 1:begin:glo end-line", "m2 1:end:ry end-line end-paragraph", "m2 ", "m2 ",
          "m2 "},
         true},
    };
    for (const auto& c : cases) {
        const QByteArray second = c.secondSystem ? "<print new-system=\"yes\"/>" : "";
        auto score = Imported("<measure number=\"1\">" + kFirst + kQuarters +
                              "</measure><measure number=\"2\">" + second + kQuarters + "</measure>");
        // Makes sure of the layout the row relies on before any lyric is added: bars in different
        // systems have different system staves. Without the break, an expected end-line at the end
        // of bar 1 would have no system end to come from. A failed ASSERT leaves the test, so the
        // later rows are not run.
        ASSERT_EQ(score->GetStaffAt(0)->GetBarAt(0)->GetSuperSystemStaff() !=
                      score->GetStaffAt(0)->GetBarAt(1)->GetSuperSystemStaff(),
                  c.secondSystem)
            << c.what;
        // The lyrics are added after the import and through the score's objects, so the reader's
        // handling of lyrics plays no part in these cases.
        AddLyrics(score.get(), c.syllables);
        CMusicXML3 writer(score.get());
        std::unique_ptr<MxElement> root = writer.BuildScorePartwise();
        EXPECT_TRUE(IsSchemaValid(MxWriter::ToBytes(*root))) << c.what;
        // The lists are joined into one string, so a failure shows all eight notes side by side
        // instead of the first that differs.
        EXPECT_EQ(LyricsOfNotes(*root).join(" | ").toStdString(), c.notes.join(" | ").toStdString()) << c.what;
    }
}

TEST_F(MusicXmlExportLyrics, AChordSingsItsSyllableOnce)
{
    // Three note elements make one chord. With one division to the quarter, a duration of 4 fills
    // the bar.
    const QByteArray chord = "<note><pitch><step>C</step><octave>4</octave></pitch><duration>4</duration><type>whole</type></note>"
                             "<note><chord/><pitch><step>E</step><octave>4</octave></pitch><duration>4</duration><type>whole</type></note>"
                             "<note><chord/><pitch><step>G</step><octave>4</octave></pitch><duration>4</duration><type>whole</type></note>";
    auto score = Imported("<measure number=\"1\">" + kFirst + chord + "</measure>");
    AddLyrics(score.get(), {{0, 0, 0, 0, "Amen"}});
    CMusicXML3 writer(score.get());
    std::unique_ptr<MxElement> root = writer.BuildScorePartwise();
    EXPECT_TRUE(IsSchemaValid(MxWriter::ToBytes(*root)));
    // The chord's first note carries the lyric, and the other two give empty lines. Were it
    // written on each note of the chord, a reader would show the syllable three times.
    EXPECT_EQ(LyricsOfNotes(*root).join(" | ").toStdString(), "m1 1:single:Amen end-line end-paragraph | m1  | m1 ");
}


// The corpus folder is taken from the environment variable, or from a path relative to the source
// folder built in at compile time. A variable that is set but empty counts as not set.
QString SuiteFile(const char* name)
{
    const QByteArray env = qgetenv("CANTIVO_CORPUS");
    const QString root = env.isEmpty() ? QStringLiteral(CANTIVO_SOURCE_DIR "/../shared/corpus") : QString::fromLocal8Bit(env);
    return QDir(root).filePath(QStringLiteral("musicxml-suite/") + QLatin1String(name));
}

// Each part's sung syllables in document order: verse (numbered by first appearance), syllabic and text, an
// elision's texts joined by its tie.
QStringList SungSyllables(const MxElement& root)
{
    QStringList sung;
    // One list serves the whole document, and a verse is shown by its index in it, counted from 0.
    // If a file names its verses "2" and then "1", they become 0 and 1, so original and written
    // file can be compared even when the writer numbers them differently.
    QStringList numbers;
    for (const auto& part : root.GetChildren()) {
        if (part->GetKind() != MxKind::kPart)
            continue;
        for (const auto& measure : part->GetChildren()) {
            for (const auto& note : measure->GetChildren()) {
                if (note->GetKind() != MxKind::kNote)
                    continue;
                for (const auto& lyric : note->GetChildren()) {
                    // A lyric marked as not printed is passed over, so it is neither expected of
                    // the writer nor compared.
                    if (lyric->GetKind() != MxKind::kLyric || lyric->GetAttribute("print-object") == QLatin1String("no"))
                        continue;
                    QString text;
                    QString syllabic = QStringLiteral("single");
                    for (const auto& piece : lyric->GetChildren()) {
                        // An elision has several syllabics in one lyric; each overwrites the one
                        // before, so the last stands for the whole. A lyric without any keeps
                        // "single".
                        if (piece->GetKind() == MxKind::kSyllabic)
                            syllabic = piece->GetText().trimmed();
                        if (piece->GetKind() == MxKind::kText)
                            text += (text.isEmpty() ? QString() : QString(QChar(0x203F))) + piece->GetText();
                    }
                    // A lyric with nothing but white space, or with just an extend line, is no
                    // sung syllable. It is skipped before its number is noted, so it cannot shift
                    // the numbering of the verses.
                    if (text.trimmed().isEmpty())
                        continue;
                    const QString number = lyric->GetAttribute("number");
                    if (!numbers.contains(number))
                        numbers << number;
                    // Syllabic and text are filled in by one call, so a percent sign and digit
                    // inside the sung text are not taken for a place to fill.
                    sung << QStringLiteral("%1:%2:%3").arg(numbers.indexOf(number)).arg(syllabic, text.trimmed());
                }
            }
        }
    }
    return sung;
}

// Lyrics read from the suite's files come back out as they went in: verses, syllables and the hyphens
// that join a word, in a file that stays valid. (61g gives one note two syllables of one verse number under
// different names, which a verse line cannot hold.)
TEST_F(MusicXmlExportLyrics, SuiteLyricsSurviveAReadAndAWrite)
{
    for (const char* file : {"61a-Lyrics.xml", "61b-MultipleLyrics.xml", "61c-Lyrics-Pianostaff.xml", "61d-Lyrics-Melisma.xml",
                             "61e-Lyrics-Chords.xml", "61f-Lyrics-GracedNotes.xml",
                             "61h-Lyrics-BeamsMelismata.xml", "61i-Lyrics-Chords.xml", "61j-Lyrics-Elisions.xml",
                             "61k-Lyrics-SpannersExtenders.xml", "42a-MultiVoice-TwoVoicesOnStaff-Lyrics.xml"}) {
        QString error;
        // The expectation comes from the element tree of the file itself, without passing through
        // a score, so a syllable lost by the reader shows up as well as one lost by the writer.
        std::unique_ptr<MxElement> original = MxReader::ReadFile(SuiteFile(file), &error);
        ASSERT_TRUE(original) << file << " " << error.toStdString();
        const QStringList expected = SungSyllables(*original);
        // An empty expectation would let the comparison pass on nothing; a file that yields no
        // syllables stops the test.
        ASSERT_FALSE(expected.isEmpty()) << file;
        CScScore score;
        CMusicXML3 reader(&score);
        ASSERT_TRUE(reader.ReadFile(SuiteFile(file))) << file << " " << reader.GetErrorText().toStdString();
        CMusicXML3 writer(&score);
        std::unique_ptr<MxElement> written = writer.BuildScorePartwise();
        EXPECT_TRUE(IsSchemaValid(MxWriter::ToBytes(*written))) << file;
        EXPECT_EQ(SungSyllables(*written).join(QLatin1String(" | ")).toStdString(),
                  expected.join(QLatin1String(" | ")).toStdString())
            << file;
    }
}

} // namespace
