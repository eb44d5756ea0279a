// Tuplet marks through MusicXML: the bracket (straight, curved or none) and the number (one, both, none) of
// each tuplet are read from its start mark and written back there, schema-valid, so a write and a read keep
// every tuplet as it was.

#include "SchemaCheck.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "musicxml/tree/MxElement.h"
#include "musicxml/tree/MxWriter.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

using MusicXmlTuplets = kit::ScoreTest;

// The corpus root comes from CANTIVO_CORPUS if that is set. An unset and an empty variable are
// treated alike: both fall back to shared/corpus beside the source folder. The result is only a
// path; whether the file exists shows when it is read.
QString SuiteFile(const char* name)
{
    const QByteArray env = qgetenv("CANTIVO_CORPUS");
    const QString root = env.isEmpty() ? QStringLiteral(CANTIVO_SOURCE_DIR "/../shared/corpus") : QString::fromLocal8Bit(env);
    return QDir(root).filePath(QStringLiteral("musicxml-suite/") + QLatin1String(name));
}

// Each tuplet once, in the order of its first note: "A:B bracket number", or "A:B hidden".
QStringList TupletsOf(CScScore* score)
{
    // A triplet is reached through each of its three notes. The set lets it through at the first
    // and drops it at the other two, which also puts the list in the order of first notes.
    std::set<const CScTuplet*> seen;
    QStringList found;
    for (int s = 0; s < score->GetStaffCount(); ++s) {
        CScStaff* staff = score->GetStaffAt(s);
        for (int b = 0; b < staff->GetBarCount(); ++b) {
            for (CScObject* sub = staff->GetBarAt(b)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                // A bar's sub-objects need not be notes. For the others the cast gives null, and
                // the inner loop's condition then ends it before its first pass.
                auto* note = qobject_cast<CScBaseNote*>(sub);
                // A note can belong to several tuplets, so all of its entries are walked and not
                // just the first.
                for (int i = 0; note && i < note->GetTupletCount(); ++i) {
                    CScTuplet* tuplet = note->GetTuplet(static_cast<short>(i));
                    if (!tuplet || !seen.insert(tuplet).second)
                        continue;
                    // The two figures are printed as stored and never reduced, so 6:4 and 3:2 stay
                    // different strings. The last test depends on that.
                    const QString ratio = QStringLiteral("%1:%2").arg(tuplet->GetKindA()).arg(tuplet->GetKindB());
                    // A hidden tuplet is listed by ratio alone; its brace shape and number setting
                    // are not looked at.
                    if (!tuplet->IsVisible()) {
                        found << ratio + QStringLiteral(" hidden");
                        continue;
                    }
                    // The brace shape is the index: 0 is straight, 1 curved, and 2 or anything
                    // higher is capped to "none".
                    static const char* const kShapes[] = {"straight", "curved", "none"};
                    found << ratio + QLatin1Char(' ') + QLatin1String(kShapes[std::min(tuplet->GetBraceShape(), 2)]) +
                                 (tuplet->IsViewTwoNumber() ? QStringLiteral(" both") : QStringLiteral(" actual"));
                }
            }
        }
    }
    return found;
}

TEST_F(MusicXmlTuplets, TheStylesSuiteFileKeepsEveryBracketAndNumberThroughAWriteAndARead)
{
    // The score goes through four steps: read from the suite file, listed, written to bytes in
    // memory, and read again into a second score that is listed the same way.
    auto score = std::make_unique<CScScore>();
    CMusicXML3 reader(score.get());
    ASSERT_TRUE(reader.ReadFile(SuiteFile("23b-Tuplets-Styles.xml"))) << reader.GetErrorText().toStdString();
    const QStringList tuplets = TupletsOf(score.get());
    // The file's start marks in order (its notes say 17:2, its last tuplet is 17:3). A number hidden under a
    // bracket has no form here: it shows.
    const QStringList expected = {
        QStringLiteral("3:2 straight actual"), QStringLiteral("3:2 straight actual"),
        QStringLiteral("3:2 straight both"),   QStringLiteral("3:2 straight both"),
        QStringLiteral("3:2 straight both"),   QStringLiteral("3:2 curved actual"),
        QStringLiteral("3:2 curved actual"),   QStringLiteral("3:2 curved both"),
        QStringLiteral("3:2 curved both"),     QStringLiteral("3:2 curved both"),
        QStringLiteral("3:2 none actual"),     QStringLiteral("3:2 hidden"),
        QStringLiteral("3:2 none both"),       QStringLiteral("3:2 none both"),
        QStringLiteral("3:2 none both"),       QStringLiteral("4:3 straight both"),
        QStringLiteral("17:3 straight actual")};
    // The lists are joined into one string, so a missing or extra tuplet fails as well as a wrong
    // one, and the message shows the whole sequence.
    EXPECT_EQ(tuplets.join(QStringLiteral(", ")).toStdString(), expected.join(QStringLiteral(", ")).toStdString());

    CMusicXML3 writer(score.get());
    const QByteArray bytes = MxWriter::ToBytes(*writer.BuildScorePartwise());
    EXPECT_TRUE(mxtest::IsSchemaValid(bytes));
    // Every listed tuplet needs exactly one start and one stop mark, 17 of each here. The hidden
    // one counts too, so it may not be dropped from the output.
    EXPECT_EQ(bytes.count("<tuplet type=\"start\""), tuplets.size());
    EXPECT_EQ(bytes.count("<tuplet type=\"stop\""), tuplets.size());
    // The next two checks look at the text itself, since a writer and a reader that shared a
    // mistake could still agree with each other. The second is the form of the one hidden tuplet:
    // a mark with neither bracket nor number.
    EXPECT_TRUE(bytes.contains("line-shape=\"curved\""));
    EXPECT_TRUE(bytes.contains("bracket=\"no\" show-number=\"none\""));
    CScScore again;
    CMusicXML3 rereader(&again);
    ASSERT_TRUE(rereader.ReadBytes(bytes, QStringLiteral("23b again"))) << rereader.GetErrorText().toStdString();
    // Compared with the first reading rather than with the literal list, so this line judges the
    // write and the second read alone.
    EXPECT_EQ(TupletsOf(&again).join(QStringLiteral(", ")).toStdString(), tuplets.join(QStringLiteral(", ")).toStdString());
}

// A 2/4 bar of two eighth triplets, the first one's start mark with the given attributes.
QByteArray TripletsBar(const QByteArray& startAttributes)
{
    // Notes 0 to 2 form the first triplet and 3 to 5 the second. The second start mark never gets
    // the given attributes, so it shows what a plain mark does beside the one under test.
    QByteArray notes;
    for (int k = 0; k < 6; ++k) {
        QByteArray notations;
        if (k == 0)
            notations = "<notations><tuplet type=\"start\" " + startAttributes + "/></notations>";
        else if (k == 2 || k == 5)
            notations = "<notations><tuplet type=\"stop\"/></notations>";
        else if (k == 3)
            notations = "<notations><tuplet type=\"start\"/></notations>";
        // No stem element is written, so the stem direction is left to the importer.
        notes += "<note><pitch><step>B</step><octave>4</octave></pitch><duration>2</duration><voice>1</voice>"
                 "<type>eighth</type><time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes>"
                 "</time-modification>" +
                 notations + "</note>";
    }
    return "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list><score-part id=\"P1\"><part-name>"
           "Flute</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\"><attributes><divisions>3"
           "</divisions><time><beats>2</beats><beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line>"
           "</clef></attributes>" +
           notes + "</measure></part></score-partwise>";
}

// The side of each tuplet of the first staff, in the order of its first note: "above below".
QString SidesOf(CScScore* score)
{
    // Only the first bar is walked, which is all that TripletsBar fills. As in TupletsOf, the set
    // keeps a tuplet from being listed again for its second and third note.
    std::set<const CScTuplet*> seen;
    QStringList sides;
    CScBar* bar = score->GetStaffAt(0)->GetBarAt(0);
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* note = qobject_cast<CScBaseNote*>(sub);
        for (int i = 0; note && i < note->GetTupletCount(); ++i) {
            CScTuplet* tuplet = note->GetTuplet(static_cast<short>(i));
            // Placement 1 is "above"; every other value is reported as "below", so the string
            // always has one word per tuplet.
            if (tuplet && seen.insert(tuplet).second)
                sides << QLatin1String(tuplet->GetPlacement() == 1 ? "above" : "below");
        }
    }
    return sides.join(QLatin1Char(' '));
}

TEST_F(MusicXmlTuplets, ATupletKeepsTheSideItIsDrawnOnThroughAReadAndAWrite)
{
    // B4 takes a stem down: a tuplet without a placement stands below, on the stem side.
    const struct
    {
        // The sides string has one word per triplet and is expected three times in a row: in the
        // score before the write, in the written marks, and in the score read back. The second
        // word is "below" in every row, because neither the attributes nor the flip touch the
        // second triplet.
        const char* attributes;
        bool flip; // turned to the other side (the user's flip) before the write
        const char* sides;
    } kCases[] = {
        {"", false, "below below"},
        {"placement=\"above\"", false, "above below"},
        {"placement=\"below\"", false, "below below"},
        {"", true, "above below"},
        {"placement=\"above\"", true, "below below"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.attributes) + (c.flip ? " flipped" : ""));
        auto score = mxtest::ImportedXml(TripletsBar(c.attributes));
        ASSERT_TRUE(score);
        // The loop stops at the first sub-object that is a note. That note opens the first
        // triplet, so its tuplet 0 is the one to turn.
        if (c.flip) {
            CScBaseNote* first = nullptr;
            for (CScObject* sub = score->GetStaffAt(0)->GetBarAt(0)->GetFirstSubObject(); sub && !first;
                 sub = sub->GetNextObject())
                first = qobject_cast<CScBaseNote*>(sub);
            ASSERT_TRUE(first && first->GetTupletCount() > 0);
            // The action takes no value and turns whatever side is current: with no placement the
            // triplet goes from below to above, and one read as "above" goes to below.
            first->GetTuplet(0)->SetAttribute(MakeActionCode("BaPl"), 0, nullptr);
        }
        // Checked before the write, so a wrong side from the import or the flip is not mistaken
        // for a fault in the writer.
        const QString sides = SidesOf(score.get());
        EXPECT_EQ(sides.toStdString(), c.sides);

        CMusicXML3 writer(score.get());
        const QByteArray bytes = MxWriter::ToBytes(*writer.BuildScorePartwise());
        EXPECT_TRUE(mxtest::IsSchemaValid(bytes));
        QStringList written;
        // Goes from start mark to start mark in the bytes; searching from at + 1 moves past the
        // current one. Each mark is cut at its closing '>' so that a placement on a later element
        // cannot be counted for it.
        for (int at = bytes.indexOf("<tuplet type=\"start\""); at >= 0; at = bytes.indexOf("<tuplet type=\"start\"", at + 1)) {
            const QByteArray mark = bytes.mid(at, bytes.indexOf('>', at) - at);
            written << QLatin1String(mark.contains("placement=\"above\"")   ? "above"
                                     : mark.contains("placement=\"below\"") ? "below"
                                                                            : "none");
        }
        // A mark without a placement would give "none", which no row expects. The side is
        // therefore written out even when the file that was read had none, as in the first row.
        EXPECT_EQ(written.join(QLatin1Char(' ')).toStdString(), c.sides);
        auto again = mxtest::ImportedXml(bytes);
        ASSERT_TRUE(again);
        EXPECT_EQ(SidesOf(again.get()).toStdString(), c.sides);
    }
}

// A tuplet's figures are its number: six in the time of four is a sextuplet, not a triplet of the same
// ratio, and a write and a read keep them as they were.
TEST_F(MusicXmlTuplets, ATupletKeepsItsOwnFiguresThroughAWriteAndARead)
{
    // 6:4 has the same ratio as 3:2, and 4:2 the same as 2:1. Code that kept only the ratio, or
    // reduced the figures, would fail on the last two rows while the first still passed.
    const struct
    {
        int actual;
        int normal;
        const char* type;
    } kCases[] = {{3, 2, "eighth"}, {6, 4, "16th"}, {4, 2, "eighth"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.actual) + ":" + std::to_string(c.normal));
        // The group fills a quarter of twelve divisions; a quarter note fills the 2/4 bar.
        QByteArray notes;
        for (int k = 0; k < c.actual; ++k) {
            const QByteArray notations = k == 0                ? "<notations><tuplet type=\"start\"/></notations>"
                                         : k == c.actual - 1 ? "<notations><tuplet type=\"stop\"/></notations>"
                                                             : "";
            // With twelve divisions to the quarter, 12 / actual gives 4 for the triplet, 2 for the
            // sextuplet and 3 for 4:2. These divide evenly, so each group adds up to 12; a new row
            // needs an actual count that divides 12.
            notes += "<note><pitch><step>B</step><octave>4</octave></pitch><duration>" +
                     QByteArray::number(12 / c.actual) + "</duration><voice>1</voice><type>" + c.type +
                     "</type><time-modification><actual-notes>" + QByteArray::number(c.actual) +
                     "</actual-notes><normal-notes>" + QByteArray::number(c.normal) +
                     "</normal-notes></time-modification>" + notations + "</note>";
        }
        // Twelve more divisions bring the bar to 24, the full length of 2/4.
        notes += "<note><pitch><step>B</step><octave>4</octave></pitch><duration>12</duration><voice>1</voice>"
                 "<type>quarter</type></note>";
        auto score = mxtest::ImportedXml(
            "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list><score-part id=\"P1\"><part-name>"
            "Flute</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\"><attributes>"
            "<divisions>12</divisions><time><beats>2</beats><beat-type>4</beat-type></time></attributes>" +
            notes + "</measure></part></score-partwise>");
        ASSERT_TRUE(score);
        // The start mark has no attributes, so a straight bracket with only the actual number is
        // what a plain mark is expected to give.
        const QString figures = QStringLiteral("%1:%2 straight actual").arg(c.actual).arg(c.normal);
        // Stops here if the first read already lost the figures, so a failure further down points
        // to the write or the second read.
        ASSERT_EQ(TupletsOf(score.get()).join(QStringLiteral(", ")).toStdString(), figures.toStdString());
        CMusicXML3 writer(score.get());
        const QByteArray bytes = MxWriter::ToBytes(*writer.BuildScorePartwise());
        EXPECT_TRUE(mxtest::IsSchemaValid(bytes));
        auto again = mxtest::ImportedXml(bytes);
        ASSERT_TRUE(again);
        EXPECT_EQ(TupletsOf(again.get()).join(QStringLiteral(", ")).toStdString(), figures.toStdString());
    }
}

} // namespace

