// Slurs through MusicXML: every slur of a score is written as a numbered start and stop and reads back between
// the same chords; slurs open at the same time hold different numbers.

#include "SchemaCheck.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "musicxml/tree/MxElement.h"
#include "musicxml/tree/MxWriter.h"
#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTie.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/structure/CScBar.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace {

using MusicXmlSlurs = kit::ScoreTest;

// Gives the path of a file in the corpus's musicxml-suite folder. An unset variable and one set to
// nothing both come back empty from qgetenv, so either one falls back to the folder beside the
// source tree. The variable names the corpus root, not the suite folder itself.
QString SuiteFile(const char* name)
{
    const QByteArray env = qgetenv("CANTIVO_CORPUS");
    const QString root = env.isEmpty() ? QStringLiteral(CANTIVO_SOURCE_DIR "/../shared/corpus") : QString::fromLocal8Bit(env);
    return QDir(root).filePath(QStringLiteral("musicxml-suite/") + QLatin1String(name));
}

// Names a chord by where it stands rather than by its pointer, so that chords of two separate
// scores can be compared as text. All three numbers come from the score's own counting, staff and
// bar from 0: a chord at the start of the second bar of the first staff is "0.1@0". The voice is
// not part of the name, so two chords of one staff at the same time read alike.
QString Place(CScScore* score, CScStem* chord)
{
    for (int s = 0; s < score->GetStaffCount(); ++s) {
        CScStaff* staff = score->GetStaffAt(s);
        for (int b = 0; b < staff->GetBarCount(); ++b) {
            // The bar is matched by identity, so the chord must belong to this very score; a chord
            // of another score, or one outside these bars, runs through both loops and ends as
            // "?".
            if (chord->GetSuperBar() == staff->GetBarAt(b))
                return QStringLiteral("%1.%2@%3").arg(s).arg(b).arg(chord->GetTimePosition());
        }
    }
    return QStringLiteral("?");
}

// Each slur once, as "from-to" by staff, bar and time of its chords, sorted.
QStringList SlursOf(CScScore* score)
{
    // A slur hangs on the chord at either end, so the walk can meet it twice; the set lets only
    // the first meeting through.
    std::set<const CScSlur*> seen;
    QStringList found;
    for (int s = 0; s < score->GetStaffCount(); ++s) {
        CScStaff* staff = score->GetStaffAt(s);
        for (int b = 0; b < staff->GetBarCount(); ++b) {
            for (CScObject* sub = staff->GetBarAt(b)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                // The cast gives null for a bar object that is not a chord, and the test of chord
                // in the loop condition below then skips the loop.
                auto* chord = qobject_cast<CScStem*>(sub);
                for (int i = 0; chord && i < chord->GetSlurCount(); ++i) {
                    CScSlur* slur = chord->GetSlur(static_cast<short>(i));
                    // The order matters: a null slur stops the test before it is put in the set,
                    // and the ends are asked for only on a first meeting. A slur that lacks one of
                    // its chords is counted as seen and left out of the list.
                    if (!slur || !seen.insert(slur).second || !slur->GetStartStem() || !slur->GetEndStem())
                        continue;
                    found << Place(score, slur->GetStartStem()) + QLatin1Char('-') + Place(score, slur->GetEndStem());
                }
            }
        }
    }
    // The walk meets slurs in the order of staves, bars and bar objects, which may differ between
    // a score and its reread copy. Sorting takes that order out of the comparison. It sorts as
    // text, so bar 10 comes before bar 2, which does no harm as both lists are sorted alike.
    found.sort();
    return found;
}

TEST_F(MusicXmlSlurs, SuiteFilesKeepTheirSlursThroughAWriteAndARead)
{
    // For each file the score is read, written, and read again into a second score. The two lists
    // of slurs are compared, and the written bytes are checked on their own between the two reads.
    for (const char* file : {"33c-Spanners-Slurs.xml", "33a-Spanners.xml", "33g-Slur-ChordedNotes.xml"}) {
        SCOPED_TRACE(file);
        auto score = std::make_unique<CScScore>();
        CMusicXML3 reader(score.get());
        ASSERT_TRUE(reader.ReadFile(SuiteFile(file))) << reader.GetErrorText().toStdString();
        const QStringList slurs = SlursOf(score.get());
        // Without this a reader that dropped every slur would pass the rest of the test, as zero
        // marks would equal zero slurs and two empty lists would match.
        ASSERT_FALSE(slurs.isEmpty());

        CMusicXML3 writer(score.get());
        const QByteArray bytes = MxWriter::ToBytes(*writer.BuildScorePartwise());
        EXPECT_TRUE(mxtest::IsSchemaValid(bytes));
        // The search text holds the element name and its type together, so it counts only marks
        // whose type is the first attribute. One start and one stop for each slur also means that
        // no slur is written twice, once from each of its chords.
        EXPECT_EQ(bytes.count("<slur type=\"start\""), slurs.size());
        EXPECT_EQ(bytes.count("<slur type=\"stop\""), slurs.size());
        CScScore again;
        CMusicXML3 rereader(&again);
        ASSERT_TRUE(rereader.ReadBytes(bytes, QString::fromLatin1(file))) << rereader.GetErrorText().toStdString();
        // Comparing joined std::string values makes a failure print both lists in full.
        EXPECT_EQ(SlursOf(&again).join(", ").toStdString(), slurs.join(", ").toStdString());
    }
}

// A piano slur between the hands keeps its chords through a write and a read, also one drawn from the left
// hand up to a later bar of the right hand: the score keeps such a slur's chords in staff order, the file
// must hold its start before its stop.
TEST_F(MusicXmlSlurs, ASlurBetweenTheHandsKeepsItsChordsThroughAWriteAndARead)
{
    // Builds one note whose voice number is its staff number, so each hand is a voice of its own.
    // Durations count quarters, as the measure below sets divisions to 1. An empty slur text
    // leaves the notations out altogether.
    auto note = [](const char* step, int octave, int duration, int staff, const char* slur) {
        QByteArray xml = QByteArray("<note><pitch><step>") + step + "</step><octave>" + QByteArray::number(octave) +
                         "</octave></pitch><duration>" + QByteArray::number(duration) + "</duration><voice>" +
                         QByteArray::number(staff) + "</voice><staff>" + QByteArray::number(staff) + "</staff>";
        if (*slur)
            xml += QByteArray("<notations><slur type=\"") + slur + "\" number=\"1\"/></notations>";
        return xml + "</note>";
    };
    // Four quarters back is the whole 4/4 bar, so the left hand's notes begin at time 0 again
    // after the right hand has filled the bar.
    const QByteArray backup = "<backup><duration>4</duration></backup>";
    const struct
    {
        // In the first case C3 fills beats 1 and 2 of the lower staff and the slur starts on E3 at
        // beat 3; it stops on the whole note C5 that opens bar 2 in the upper staff. The end thus
        // lies in staff 0 and the start in staff 1. The second case runs the other way, from D5 at
        // beat 3 down to C3.
        const char* name;
        QByteArray first;
        QByteArray second;
    } kCases[] = {
        {"left hand up to the right hand's next bar",
         note("C", 5, 4, 1, "") + backup + note("C", 3, 2, 2, "") + note("E", 3, 2, 2, "start"),
         note("C", 5, 4, 1, "stop") + backup + note("C", 3, 4, 2, "")},
        {"right hand down to the left hand's next bar",
         note("C", 5, 2, 1, "") + note("D", 5, 2, 1, "start") + backup + note("C", 3, 4, 2, ""),
         note("C", 5, 4, 1, "") + backup + note("C", 3, 4, 2, "stop")},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto score = mxtest::ImportedXml(
            "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list><score-part id=\"P1\"><part-name>"
            "Piano</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\"><attributes>"
            "<divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time><staves>2</staves>"
            "<clef number=\"1\"><sign>G</sign><line>2</line></clef><clef number=\"2\"><sign>F</sign><line>4</line>"
            "</clef></attributes>" +
            c.first + "</measure><measure number=\"2\">" + c.second + "</measure></part></score-partwise>");
        ASSERT_TRUE(score);
        const QStringList slurs = SlursOf(score.get());
        // The list read first is the measure for the reread one, so it must hold the slur; two
        // empty lists would be equal as well.
        ASSERT_EQ(slurs.size(), 1);
        CMusicXML3 writer(score.get());
        const QByteArray bytes = MxWriter::ToBytes(*writer.BuildScorePartwise());
        EXPECT_TRUE(mxtest::IsSchemaValid(bytes));
        // The start stands in the first measure, the stop in the second.
        const int secondMeasure = bytes.indexOf("<measure number=\"2\"");
        // A partwise file with a single part holds its measures one after the other, so comparing
        // byte positions with the opening of measure 2 tells in which measure a mark stands.
        EXPECT_LT(bytes.indexOf("<slur type=\"start\""), secondMeasure);
        EXPECT_GT(bytes.indexOf("<slur type=\"stop\""), secondMeasure);
        auto again = mxtest::ImportedXml(bytes);
        ASSERT_TRUE(again);
        EXPECT_EQ(SlursOf(again.get()).join(", ").toStdString(), slurs.join(", ").toStdString());
    }
}

// A slur the file starts or stops on another note of a chord than its first is the chord's slur; one the
// file never stops makes none.
TEST_F(MusicXmlSlurs, ASlurOnAnotherNoteOfAChordIsTheChords)
{
    auto score = std::make_unique<CScScore>();
    CMusicXML3 reader(score.get());
    ASSERT_TRUE(reader.ReadFile(SuiteFile("33g-Slur-ChordedNotes.xml"))) << reader.GetErrorText().toStdString();
    // Times are given in the score's own ticks, so the expected places are worked out from its
    // quarter and not from fixed numbers.
    const int q = score->GetQuarterTicks();
    // The first arg call fills both places marked %1. With q for a quarter the slurs run from 0 to
    // 2q and from 2q to 3q: the chord on beat 3 ends one slur and starts the next, and the two
    // must not be merged or swapped.
    EXPECT_EQ(SlursOf(score.get()).join(", ").toStdString(),
              QStringLiteral("0.0@0-0.0@%1, 0.0@%1-0.0@%2").arg(2 * q).arg(3 * q).toStdString());
}

// A file that writes a lower voice after a backup may hold a slur's stop ahead of its start: the start later
// in the measure, at or before the stop's time, takes it. A stop earlier in time than the start makes none.
TEST_F(MusicXmlSlurs, ASlurWhoseStopTheFileWritesFirstIsKept)
{
    // Each note is a quarter, so its position in the list of its voice is also its beat. There is
    // no staff element here: both voices share the part's one staff.
    auto note = [](const char* step, int octave, int voice, const char* slur) {
        QByteArray xml = QByteArray("<note><pitch><step>") + step + "</step><octave>" + QByteArray::number(octave) +
                         "</octave></pitch><duration>1</duration><voice>" + QByteArray::number(voice) +
                         "</voice><type>quarter</type>";
        if (*slur)
            xml += QByteArray("<notations><slur type=\"") + slur + "\" number=\"1\"/></notations>";
        return xml + "</note>";
    };
    // Takes the file's time from the end of the bar back to 0, where the second voice starts.
    const QByteArray backup = "<backup><duration>4</duration></backup>";
    const struct
    {
        // In the first case the stop is on E5 at beat 3, written before the start on C4 at beat 1;
        // beat 1 is not after beat 3, so they pair. In the second the stop is on C5 at beat 1 and
        // the start on D4 at beat 2, and a slur would have to run backwards in time.
        const char* name;
        QByteArray measure;
        int slurs;
    } kCases[] = {
        {"the upper voice's stop before the lower voice's start",
         note("C", 5, 1, "") + note("D", 5, 1, "") + note("E", 5, 1, "stop") + note("F", 5, 1, "") + backup +
             note("C", 4, 2, "start") + note("D", 4, 2, "") + note("E", 4, 2, "") + note("F", 4, 2, ""),
         1},
        {"a stop earlier than the start",
         note("C", 5, 1, "stop") + note("D", 5, 1, "") + note("E", 5, 1, "") + note("F", 5, 1, "") + backup +
             note("C", 4, 2, "") + note("D", 4, 2, "start") + note("E", 4, 2, "") + note("F", 4, 2, ""),
         0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto score = mxtest::ImportedXml(
            "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list><score-part id=\"P1\"><part-name>"
            "Piano</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\"><attributes>"
            "<divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time></attributes>" +
            c.measure + "</measure></part></score-partwise>");
        ASSERT_TRUE(score);
        const QStringList slurs = SlursOf(score.get());
        // An assertion and not an expectation, because slurs[0] is read below and needs the list
        // to have its one entry.
        ASSERT_EQ(slurs.size(), c.slurs) << slurs.join(", ").toStdString();
        if (c.slurs == 1) {
            // From the lower voice's first chord to the upper voice's third.
            const int q = score->GetQuarterTicks();
            const QString first = QStringLiteral("0.0@0"), third = QStringLiteral("0.0@%1").arg(2 * q);
            // Either order of the two chords is accepted: what counts here is which chords the
            // slur joins, not which of them the score holds as its start.
            EXPECT_TRUE(slurs[0] == first + QLatin1Char('-') + third || slurs[0] == third + QLatin1Char('-') + first)
                << slurs[0].toStdString();
        }
    }
}

TEST_F(MusicXmlSlurs, SlursOpenAtOnceHoldDifferentNumbers)
{
    // An outer slur over bars 1-3 and an inner one from bar 2 to bar 3.
    auto score = kit::MakeNewScore({QStringLiteral("Flute")}, 3);
    CScStaff* staff = score->GetStaffAt(0);
    // Filled bar by bar with two chords each, so chord t of bar b has index 2 * b + t: 0 and 1 are
    // in the first bar, 2 and 3 in the second, 4 and 5 in the third.
    QVector<CScStem*> chords;
    for (int b = 0; b < 3; ++b) {
        for (int t = 0; t < 2; ++t) {
            auto* chord = new CScStem(staff->GetBarAt(b));
            chord->SetTimePosition(t * 960);
            chord->SetNoteDuration(2, 0);
            staff->GetBarAt(b)->AddSubObject(chord);
            auto* head = new CScNoteHead(chord);
            head->SetDiat(30);
            chord->AddSubObject(head);
            chords << chord;
        }
    }
    CScPart* part = staff->GetPart();
    // An ASSERT that fails returns from the lambda only, so the test body goes on after it; it
    // also needs a function without a result, which this lambda is.
    auto connect = [&](CScStem* from, CScStem* to) {
        auto* slur = qobject_cast<CScSlur*>(part->CreateMultiNodeObject(ScKind::kSlur));
        ASSERT_NE(slur, nullptr);
        ASSERT_TRUE(slur->Connect(from, to));
    };
    // The outer slur ends on the last chord, one after the end of the inner slur. The two
    // therefore never stop on the same chord, and the order of the stops in the file is settled.
    connect(chords[0], chords[5]);
    connect(chords[2], chords[4]);

    CMusicXML3 writer(score.get());
    const QString xml = QString::fromUtf8(MxWriter::ToBytes(*writer.BuildScorePartwise()));
    // Captures the type and the number of each mark, and needs the number to follow the type
    // directly.
    const QRegularExpression mark(QStringLiteral("<slur type=\"(start|stop)\" number=\"(\\d+)\""));
    QStringList marks;
    // Matches come in the order of the text. With one staff and one voice that is also the order
    // in time, so the list shows which numbers are taken at each point.
    for (auto it = mark.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        marks << m.captured(1) + m.captured(2);
    }
    // The outer slur opens first and takes 1. The inner one opens while 1 is still held, so it
    // must take 2. It closes first, giving stop2, and the outer one closes last with stop1.
    EXPECT_EQ(marks.join(QLatin1Char(' ')), QStringLiteral("start1 start2 stop2 stop1"));
    CScScore again;
    CMusicXML3 rereader(&again);
    ASSERT_TRUE(rereader.ReadBytes(xml.toUtf8(), QStringLiteral("nested")));
    // Numbers that clashed would pair a stop with the wrong start, which would show here as
    // changed ends.
    EXPECT_EQ(SlursOf(&again).join(", ").toStdString(), SlursOf(score.get()).join(", ").toStdString());
}

// Each tie, slur and hairpin once, with how its line is drawn, sorted: "slur 0.1@0-0.2@0 kind 1".
QStringList LineTypesOf(CScScore* score)
{
    // Slurs and ties share this set, which is why it holds pointers to their common base. Hairpins
    // need no such guard: each is an object of one bar, and the walk comes to it once.
    std::set<const CScObject*> seen;
    QStringList found;
    for (int s = 0; s < score->GetStaffCount(); ++s) {
        CScStaff* staff = score->GetStaffAt(s);
        for (int b = 0; b < staff->GetBarCount(); ++b) {
            for (CScObject* sub = staff->GetBarAt(b)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                if (auto* hairpin = qobject_cast<CScCrescendoMsg*>(sub)) {
                    found << QStringLiteral("%1 %2.%3@%4 style %5")
                                 .arg(hairpin->IsInversed() ? QStringLiteral("dim") : QStringLiteral("cresc"))
                                 .arg(s)
                                 .arg(b)
                                 .arg(hairpin->GetTimePosition())
                                 .arg(hairpin->GetLineStyle());
                }
                auto* chord = qobject_cast<CScStem*>(sub);
                for (int i = 0; chord && i < chord->GetSlurCount(); ++i) {
                    CScSlur* slur = chord->GetSlur(static_cast<short>(i));
                    // The ends are tested before the slur is put in the set, so one without both
                    // chords is passed over each time it is met.
                    if (slur && slur->GetStartStem() && slur->GetEndStem() && seen.insert(slur).second)
                        found << QStringLiteral("slur %1-%2 kind %3")
                                     .arg(Place(score, slur->GetStartStem()), Place(score, slur->GetEndStem()))
                                     .arg(slur->GetLineKind());
                }
                // For an object that is not a chord the loop starts from null and does nothing.
                for (CScNoteHead* head = chord ? chord->GetFirstNoteHead() : nullptr; head; head = head->GetNextNoteHead()) {
                    for (int i = 0; i < head->GetTieCount(); ++i) {
                        CScTie* tie = head->GetTie(static_cast<short>(i));
                        // A tie is listed from its start head only, so the place given is that of
                        // its first chord. Its end is not part of the text.
                        if (tie && tie->GetStartNoteHead() == head && seen.insert(tie).second)
                            found << QStringLiteral("tie %1 kind %2").arg(Place(score, chord)).arg(tie->GetLineKind());
                    }
                }
            }
        }
    }
    found.sort();
    return found;
}

// The suite's dashed slur, and a tie and the hairpins given other lines, are written with their line-type and read
// back drawn the same way; a tie dashed over one part is written dashed, the nearest MusicXML has.
TEST_F(MusicXmlSlurs, DashedAndDottedLinesKeepTheirLineTypeThroughAWriteAndARead)
{
    auto score = std::make_unique<CScScore>();
    CMusicXML3 reader(score.get());
    ASSERT_TRUE(reader.ReadFile(SuiteFile("33a-Spanners.xml"))) << reader.GetErrorText().toStdString();
    const QStringList read = LineTypesOf(score.get());
    // The file must bring one dashed slur, kind 1, and one plain one, kind 0. Having both shows
    // that the reader tells them apart and does not give every slur the same line.
    EXPECT_EQ(read.filter(QRegularExpression(QStringLiteral("^slur .* kind 1$"))).size(), 1) << read.join('\n').toStdString();
    EXPECT_EQ(read.filter(QRegularExpression(QStringLiteral("^slur .* kind 0$"))).size(), 1) << read.join('\n').toStdString();

    // Hairpins are gathered over all bars of the first staff and chords from its first bar only,
    // both in the order of the bar's objects. The indices used further down rest on that order.
    std::vector<CScCrescendoMsg*> hairpins;
    std::vector<CScStem*> chords;
    for (int b = 0; b < score->GetStaffAt(0)->GetBarCount(); ++b) {
        for (CScObject* sub = score->GetStaffAt(0)->GetBarAt(b)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* hairpin = qobject_cast<CScCrescendoMsg*>(sub))
                hairpins.push_back(hairpin);
            if (auto* chord = qobject_cast<CScStem*>(sub); chord && b == 0)
                chords.push_back(chord);
        }
    }
    // The file has no tie: its first two notes, both B4, are tied here.
    ASSERT_GE(chords.size(), 2u);
    auto* tie = qobject_cast<CScTie*>(score->GetStaffAt(0)->GetPart()->CreateMultiNodeObject(ScKind::kTie));
    ASSERT_NE(tie, nullptr);
    ASSERT_TRUE(tie->Connect(chords[0]->GetFirstNoteHead(), chords[1]->GetFirstNoteHead(), true));
    // Checked before hairpins[0] and hairpins[1] are used. The first is the crescendo and the
    // second the diminuendo, as the patterns for the written wedges expect.
    ASSERT_EQ(hairpins.size(), 2u);
    // Kind 5 is the line dashed over one part, which MusicXML cannot say. For the hairpins style 1
    // is written as dashed and style 2 as dotted.
    tie->SetLineKind(5);
    hairpins[0]->SetLineStyle(1);
    hairpins[1]->SetLineStyle(2);
    // Taken after the lines are changed, so it holds what the score shows at the time of writing.
    QStringList expected = LineTypesOf(score.get());
    // Only the tie's kind may change on the way, from 5 to 1; \1 puts back the rest of the entry.
    // The list is not sorted again, which is sound because it has a single tie and the change
    // comes at the end of its text.
    expected.replaceInStrings(QRegularExpression(QStringLiteral("^(tie .*) kind 5$")), QStringLiteral("\\1 kind 1"));

    CMusicXML3 writer(score.get());
    const QByteArray bytes = MxWriter::ToBytes(*writer.BuildScorePartwise());
    EXPECT_TRUE(mxtest::IsSchemaValid(bytes));
    const QString xml = QString::fromUtf8(bytes);
    // In the patterns [^>]* stays inside one tag, so a line-type on a later element cannot satisfy
    // the search for an earlier one.
    auto count = [&xml](const char* pattern) { return xml.count(QRegularExpression(QLatin1String(pattern))); };
    // Exactly one, although the file has two slurs: the plain one must not be written as dashed.
    EXPECT_EQ(count("<slur type=\"start\"[^>]*line-type=\"dashed\""), 1);
    EXPECT_EQ(count("<tied type=\"start\"[^>]*line-type=\"dashed\""), 1);
    EXPECT_EQ(count("<wedge type=\"crescendo\"[^>]*line-type=\"dashed\""), 1);
    EXPECT_EQ(count("<wedge type=\"diminuendo\"[^>]*line-type=\"dotted\""), 1);

    CScScore again;
    CMusicXML3 rereader(&again);
    ASSERT_TRUE(rereader.ReadBytes(bytes, QStringLiteral("33a again"))) << rereader.GetErrorText().toStdString();
    EXPECT_EQ(LineTypesOf(&again).join('\n').toStdString(), expected.join('\n').toStdString());
}

// One bar of four quarters: a slur from the first to the second note and a tie from the third to the fourth
// (both G4), each with the given attributes on its start and its stop.
QByteArray CurvesBar(const QString& startAttributes, const QString& stopAttributes)
{
    // A tie needs two notes of the same pitch, hence the two Gs; the slur goes over two different
    // ones.
    const char* const steps[] = {"E", "F", "G", "G"};
    QString notes;
    for (int k = 0; k < 4; ++k) {
        QString notations;
        if (k == 0)
            notations = QStringLiteral("<slur type=\"start\" number=\"1\" %1/>").arg(startAttributes);
        else if (k == 1)
            notations = QStringLiteral("<slur type=\"stop\" number=\"1\" %1/>").arg(stopAttributes);
        else if (k == 2)
            notations = QStringLiteral("<tied type=\"start\" %1/>").arg(startAttributes);
        else
            notations = QStringLiteral("<tied type=\"stop\" %1/>").arg(stopAttributes);
        // MusicXML keeps the sound of a tie and its look apart: tie comes between duration and
        // voice, tied inside notations. Notes 3 and 4 carry both, while the notes of the slur get
        // an empty text in place of the tie.
        notes += QStringLiteral("<note><pitch><step>%1</step><octave>4</octave></pitch><duration>1</duration>%2"
                                "<voice>1</voice><type>quarter</type><notations>%3</notations></note>")
                     .arg(QLatin1String(steps[k]),
                          k == 2 ? QStringLiteral("<tie type=\"start\"/>")
                                 : k == 3 ? QStringLiteral("<tie type=\"stop\"/>") : QString(),
                          notations);
    }
    return ("<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list><score-part id=\"P1\"><part-name>"
            "Flute</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\"><attributes>"
            "<divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time><clef><sign>G</sign>"
            "<line>2</line></clef></attributes>" +
            notes + "</measure></part></score-partwise>")
        .toUtf8();
}

struct Curves
{
    // Both pointers refer to objects of the score and are good only as long as it lives. Null
    // means that none was found.
    CScSlur* slur = nullptr;
    CScTie* tie = nullptr;
};

// Takes the first slur and the first tie met in the first bar of the first staff, which is enough
// for the music of CurvesBar. The score must have that staff and bar.
Curves CurvesOf(CScScore* score)
{
    Curves curves;
    for (CScObject* sub = score->GetStaffAt(0)->GetBarAt(0)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* chord = qobject_cast<CScStem*>(sub);
        if (!chord)
            continue;
        if (chord->GetSlurCount() > 0 && !curves.slur)
            curves.slur = chord->GetSlur(0);
        // Looks at the first head only; in CurvesBar each chord has just one.
        if (CScNoteHead* head = chord->GetFirstNoteHead(); head && head->GetTieCount() > 0 && !curves.tie)
            curves.tie = head->GetTie(0);
    }
    return curves;
}

TEST_F(MusicXmlSlurs, SlursAndTiesKeepTheSideTheyBendToThroughAReadAndAWrite)
{
    const struct
    {
        const char* start;
        const char* stop;
        // Every row gives its attributes to the slur and the tie alike, so one value serves for
        // both.
        unsigned char side; // 1 above, 2 below
    } kCases[] = {
        {"orientation=\"over\"", "", 1},
        {"orientation=\"under\"", "", 2},
        {"placement=\"above\"", "", 1},
        {"placement=\"below\"", "", 2},
        // A stop says the side where its start did not; the shape wins over the place.
        {"", "orientation=\"over\"", 1},
        {"", "orientation=\"under\"", 2},
        {"placement=\"below\" orientation=\"over\"", "", 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.start) + " / " + c.stop);
        auto score = mxtest::ImportedXml(CurvesBar(QLatin1String(c.start), QLatin1String(c.stop)));
        ASSERT_TRUE(score);
        Curves read = CurvesOf(score.get());
        // Both are dereferenced from here on, so a curve that was not read has to end the test.
        ASSERT_TRUE(read.slur && read.tie);
        EXPECT_EQ(read.slur->GetCurveDirection(), c.side);
        EXPECT_EQ(read.tie->GetCurveDirection(), c.side);

        CMusicXML3 writer(score.get());
        const QByteArray bytes = MxWriter::ToBytes(*writer.BuildScorePartwise());
        EXPECT_TRUE(mxtest::IsSchemaValid(bytes));
        const QString xml = QString::fromUtf8(bytes);
        // Whichever attribute gave the side, the file written must say it as an orientation.
        const QString orientation = QLatin1String(c.side == 1 ? "over" : "under");
        // Four marks are checked: start and stop of the slur and of the tie. Each must carry the
        // side, also where the file read gave it at one end only.
        for (const char* element : {"slur", "tied"}) {
            for (const char* type : {"start", "stop"}) {
                EXPECT_EQ(xml.count(QRegularExpression(QStringLiteral("<%1 type=\"%2\"[^>]*orientation=\"%3\"")
                                                           .arg(QLatin1String(element), QLatin1String(type), orientation))),
                          1)
                    << element << " " << type << "\n"
                    << xml.toStdString();
            }
        }
        auto again = mxtest::ImportedXml(bytes);
        ASSERT_TRUE(again);
        Curves reread = CurvesOf(again.get());
        ASSERT_TRUE(reread.slur && reread.tie);
        EXPECT_EQ(reread.slur->GetCurveDirection(), c.side);
        EXPECT_EQ(reread.tie->GetCurveDirection(), c.side);
    }
}

// A tie stop whose start the file left out ties to the head of the chord before in its voice that sounds the
// same key; with no such head (another key, a rest before it) nothing is tied.
TEST_F(MusicXmlSlurs, ATieStopWithoutItsStartTiesToTheChordBeforeOfTheSameKey)
{
    // The chord element has to be the first child of the note, and it makes the note sound
    // together with the one before it. The stop is written as tied alone, with no matching start
    // anywhere in the bar.
    auto note = [](const char* step, bool chord = false, bool stop = false) {
        return QByteArray("<note>") + (chord ? "<chord/>" : "") + "<pitch><step>" + step +
               "</step><octave>4</octave></pitch><duration>1</duration><voice>1</voice><type>quarter</type>" +
               (stop ? "<notations><tied type=\"stop\"/></notations>" : "") + "</note>";
    };
    const QByteArray rest = "<note><rest/><duration>1</duration><voice>1</voice><type>quarter</type></note>";
    const struct
    {
        const char* name;
        QByteArray notes;
        // G4 is key 67. In the second row the first chord holds E4 and G4, keys 64 and 67, and the
        // stop is on a G4, so the tie must pick the upper head: "0:67-1:67". An empty text means
        // that no tie is made.
        const char* ties; // "from-to" by chord index in the bar and MIDI key
    } kCases[] = {
        {"same key", note("G") + note("G", false, true) + note("A") + note("B"), "0:67-1:67"},
        {"a chord's matching head", note("E") + note("G", true) + note("G", false, true) + note("A") + note("B"),
         "0:67-1:67"},
        {"another key", note("F") + note("G", false, true) + note("A") + note("B"), ""},
        {"a rest before", note("G") + rest + note("G", false, true) + note("A"), ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto score = mxtest::ImportedXml(
            "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list><score-part id=\"P1\"><part-name>"
            "Flute</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\"><attributes>"
            "<divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time><clef><sign>G</sign>"
            "<line>2</line></clef></attributes>" +
            c.notes + "</measure></part></score-partwise>");
        ASSERT_TRUE(score);
        std::vector<CScStem*> chords;
        for (CScObject* sub = score->GetStaffAt(0)->GetBarAt(0)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* chord = qobject_cast<CScStem*>(sub))
                chords.push_back(chord);
        }
        // The distance from the beginning is the chord's index. A chord that is not in this bar
        // would give the number of chords, an index no row expects.
        auto indexOf = [&chords](CScStem* chord) {
            return static_cast<int>(std::find(chords.begin(), chords.end(), chord) - chords.begin());
        };
        QStringList ties;
        for (CScStem* chord : chords) {
            for (int h = 0; h < chord->GetNoteHeadCount(); ++h) {
                CScNoteHead* head = chord->GetNoteHead(h);
                for (int t = 0; t < head->GetTieCount(); ++t) {
                    CScTie* tie = head->GetTie(static_cast<short>(t));
                    // A tie hangs on the heads at both ends; taking it from its start head lists
                    // it once, and a tie without an end head is left out.
                    if (tie && tie->GetStartNoteHead() == head && tie->GetEndNoteHead())
                        ties << QStringLiteral("%1:%2-%3:%4")
                                    .arg(indexOf(chord))
                                    .arg(head->GetMIDIKey())
                                    .arg(indexOf(tie->GetEndNoteHead()->GetSuperStem()))
                                    .arg(tie->GetEndNoteHead()->GetMIDIKey());
                }
            }
        }
        EXPECT_EQ(ties.join(QLatin1Char(' ')).toStdString(), c.ties);
    }
}

} // namespace
