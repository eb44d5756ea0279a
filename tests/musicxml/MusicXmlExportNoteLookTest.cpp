// How the notes of an exported document look: their heads, stems and colours, and the widths of the
// measures they stand in, as the score shows them and as a file read back shows them again.

#include "SchemaCheck.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "musicxml/tree/MxElement.h"
#include "musicxml/tree/MxWriter.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <memory>
#include <vector>

namespace {

using namespace mxtest;
using MusicXmlExportNoteLook = kit::ScoreTest;

// Wraps note markup into a one-part 4/4 document at one division to the quarter, so a duration of
// 1 is a quarter and 4 fills the bar. Both arguments are pasted in unchanged. The notes go just
// before the closing measure tag, so a caller can close the first measure inside them and open
// others, leaving the last one open for this function to close. The measure attributes join the
// opening tag right behind its number and need a leading space of their own.
QByteArray OneMeasure(const QByteArray& notes, const QByteArray& measureAttributes = QByteArray())
{
    return "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list><score-part "
           "id=\"P1\"><part-name>A"
           "</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\"" +
           measureAttributes +
           "><attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
           "</attributes>" +
           notes + "</measure></part></score-partwise>";
}

// Collects the notes of the first measure found in the tree, in file order. Rests are included,
// since MusicXML writes them as note elements too. The pointers are borrowed from the tree, so the
// root must outlive the returned list; a tree without a measure gives an empty list.
std::vector<const MxElement*> NotesOf(const MxElement& root)
{
    std::vector<const MxElement*> notes;
    const MxElement* measure = root.Find(MxKind::kMeasure);
    if (!measure)
        return notes;
    for (const auto& child : measure->GetChildren()) {
        if (child->GetKind() == MxKind::kNote)
            notes.push_back(child.get());
    }
    return notes;
}

// Each row is read from a small file and written once, and the first note of the written tree is
// compared with the row. A note without a given head is expected to come out with the head spelled
// as normal, and the stem direction read for a whole note is expected to vanish.
TEST_F(MusicXmlExportNoteLook, HeadsAndStemsReadBackAsTheyWere)
{
    const struct
    {
        const char* notehead; // as read; empty for none given
        const char* stem;
        // Also decides the duration given to the note and whether a rest has to follow it.
        const char* type;
        const char* writtenHead;
        const char* writtenStem; // empty for no stem element
    } cases[] = {
        {"x", "up", "quarter", "x", "up"},
        {"diamond", "down", "quarter", "diamond", "down"},
        {"slash", "up", "half", "slash", "up"},
        {"", "down", "eighth", "normal", "down"},
        {"triangle", "up", "quarter", "triangle", "up"},
        {"", "up", "whole", "normal", ""}, // a whole note has no stem
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.notehead) + " " + c.stem + " " + c.type);
        // An empty name leaves the notehead element out altogether instead of writing one with no
        // text, which is the case that must come back as normal.
        const QByteArray head =
            *c.notehead ? QByteArray("<notehead>") + c.notehead + "</notehead>" : QByteArray();
        // Durations are whole numbers of quarters here, so a whole takes 4, a half 2, and the
        // quarter and the eighth both take 1, the smallest length this document can state.
        const int duration = QByteArray(c.type) == "whole" ? 4 : QByteArray(c.type) == "half" ? 2 : 1;
        QByteArray notes = "<note><pitch><step>C</step><octave>5</octave></pitch><duration>" +
                           QByteArray::number(duration) + "</duration><type>" + c.type + "</type><stem>" +
                           c.stem + "</stem>" + head + "</note>";
        // A rest fills what is left of the bar: after a half note 4 - 2 = 2 quarters. The whole
        // note leaves nothing, and a rest of length zero must not be written.
        if (duration < 4)
            notes += "<note><rest/><duration>" + QByteArray::number(4 - duration) + "</duration></note>";
        auto score = ImportedXml(OneMeasure(notes));
        auto root = Exported(score.get());
        const auto written = NotesOf(*root);
        ASSERT_FALSE(written.empty());
        EXPECT_EQ(written[0]->FindText(MxKind::kNotehead), QLatin1String(c.writtenHead));
        EXPECT_EQ(written[0]->FindText(MxKind::kStem), QLatin1String(c.writtenStem));
        // The text alone cannot settle the whole note's row, because an empty text is expected
        // there and a stem element with no text would give the same. This line tells a missing
        // element from an empty one.
        EXPECT_EQ(written[0]->GetChild(MxKind::kStem) != nullptr, *c.writtenStem != 0);
    }
}

// The file has no colours; they are set on the objects after reading, so the test follows the path
// from the score's objects to the written attributes only.
TEST_F(MusicXmlExportNoteLook, NotesAndRestsCarryTheirColoursAndPlaces)
{
    auto score =
        ImportedXml(OneMeasure("<note><pitch><step>E</step><octave>4</octave></pitch><duration>2</duration>"
                            "<type>half</type></note><note><rest/><duration>2</duration><type>half</type>"
                            "</note>"));
    CScBar* bar = score->GetStaffAt(0)->GetBarAt(0);
    CScStem* chord = nullptr;
    CScObject* rest = nullptr;
    // A bar keeps its contents as one linked chain of mixed objects. The cast to a stem is tried
    // first because a chord passes the cast to the base note as well; in the other order the chord
    // would be taken for the rest.
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* stem = qobject_cast<CScStem*>(sub))
            chord = stem;
        else if (qobject_cast<CScBaseNote*>(sub))
            rest = sub;
    }
    ASSERT_NE(chord, nullptr);
    ASSERT_NE(rest, nullptr);
    // Three different colours go to three objects, so a mix-up shows. The colour of the head is
    // expected on the note element, that of the chord on the stem element inside it, and that of
    // the rest on its own note element.
    chord->GetFirstNoteHead()->SetColor(CMColorRef(255, 0, 0), false);
    chord->SetColor(CMColorRef(0, 0x80, 0xab), false);
    rest->SetColor(CMColorRef(0x12, 0x34, 0xcd), false);
    auto root = Exported(score.get());
    const auto written = NotesOf(*root);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0]->GetAttribute("color"), QStringLiteral("#FF0000"));
    ASSERT_NE(written[0]->GetChild(MxKind::kStem), nullptr);
    // Components are written as two hexadecimal digits in capitals: 0, 0x80 and 0xab become 00, 80
    // and AB.
    EXPECT_EQ(written[0]->GetChild(MxKind::kStem)->GetAttribute("color"), QStringLiteral("#0080AB"));
    EXPECT_EQ(written[1]->GetAttribute("color"), QStringLiteral("#1234CD"));
    // The rest stands right of the note.
    EXPECT_LT(written[0]->GetAttributeInt("default-x", -1), written[1]->GetAttributeInt("default-x", -1));
}

// Both grace notes are read with a slash and one is then changed in the score, so the export has
// to follow the score's flag and not what the file once said.
TEST_F(MusicXmlExportNoteLook, AGraceChordIsSlashedAsItIsDrawn)
{
    auto score = ImportedXml(
        OneMeasure("<note><grace slash=\"yes\"/><pitch><step>D</step><octave>5</octave></pitch><type>eighth</type>"
                   "</note><note><grace slash=\"yes\"/><pitch><step>E</step><octave>5</octave></pitch><type>eighth"
                   "</type></note><note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration><type>"
                   "whole</type></note>"));
    std::vector<CScStem*> graces;
    for (CScObject* sub = score->GetStaffAt(0)->GetBarAt(0)->GetFirstSubObject(); sub;
         sub = sub->GetNextObject()) {
        if (auto* chord = qobject_cast<CScStem*>(sub); chord && chord->IsGrace())
            graces.push_back(chord);
    }
    ASSERT_EQ(graces.size(), 2u);
    // The flag is a negative one: setting it hides the line, so the second grace note is expected
    // with its slash attribute at no.
    graces[1]->SetHideSlantLineOfGrace(true);
    auto root = Exported(score.get());
    QStringList slashes;
    for (const MxElement* note : NotesOf(*root)) {
        const MxElement* grace = note->GetChild(MxKind::kGrace);
        // A dash stands for a note that is no grace note, so the joined text also fixes how many
        // notes there are and in which order: two grace notes, then the whole note.
        slashes << (grace ? grace->GetAttribute("slash") : QStringLiteral("-"));
    }
    EXPECT_EQ(slashes.join(' ').toStdString(), "yes no -");
}

// Checks the reading and the writing apart: first the flag the import sets on the chord, then the
// attribute the export makes of it. A file that leaves the attribute out counts as unslashed, and
// the export then states no explicitly.
TEST_F(MusicXmlExportNoteLook, AGraceNoteIsSlashedOnlyWhereTheFileSlashesIt)
{
    const struct
    {
        const char* grace;
        bool slashed;
    } rows[] = {{"<grace slash=\"yes\"/>", true}, {"<grace slash=\"no\"/>", false}, {"<grace/>", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.grace);
        auto score = ImportedXml(OneMeasure(QByteArray("<note>") + row.grace +
                                            "<pitch><step>D</step><octave>5</octave></pitch><type>eighth</type>"
                                            "</note><note><pitch><step>C</step><octave>5</octave></pitch><duration>4"
                                            "</duration><type>whole</type></note>"));
        // The grace note is written first in the measure and is expected as the first object of
        // the bar. The cast gives null for another kind of object, and the assertion below stops
        // there before the pointer is used.
        auto* grace = qobject_cast<CScStem*>(score->GetStaffAt(0)->GetBarAt(0)->GetFirstSubObject());
        ASSERT_TRUE(grace && grace->IsGrace());
        EXPECT_EQ(!grace->IsHideSlantLineOfGrace(), row.slashed);
        auto root = Exported(score.get());
        // The list of notes is a temporary, but the element belongs to the tree held by root, so
        // the pointer stays valid after this statement.
        const MxElement* written = NotesOf(*root).front()->GetChild(MxKind::kGrace);
        ASSERT_NE(written, nullptr);
        EXPECT_EQ(written->GetAttribute("slash"), row.slashed ? QStringLiteral("yes") : QStringLiteral("no"));
    }
}

// Reads a document, writes it again and returns the width of each child of its first part, with -1
// for one that carries no width. It counts on a part having measures as its only children.
std::vector<int> MeasureWidthsOf(const QByteArray& xml)
{
    auto score = ImportedXml(xml);
    auto root = Exported(score.get());
    std::vector<int> widths;
    for (const auto& measure : root->Find(MxKind::kPart)->GetChildren())
        widths.push_back(measure->GetAttributeInt("width", -1));
    return widths;
}

// One bar alone in its system is compared with two bars that share one. The pair must divide the
// same line between them, so its two widths add up to the single one, give or take 2 for values
// read as whole numbers.
TEST_F(MusicXmlExportNoteLook, MeasuresAreAsWideAsTheyStandInTheirSystem)
{
    const QByteArray rest = "<note><rest measure=\"yes\"/><duration>4</duration></note>";
    QByteArray eighths;
    for (int i = 0; i < 8; ++i)
        eighths += "<note><pitch><step>" + QByteArray(1, "CDEFGABC"[i]) +
                   "</step><octave>5</octave></pitch><duration>1</duration><type>eighth</type></note>";
    const std::vector<int> alone = MeasureWidthsOf(OneMeasure(rest));
    // The markup passed in starts with attributes of its own that raise the divisions from 1 to 2,
    // so the eight notes of duration 1 fill the 4/4 bar. It then closes the first measure and
    // opens the second, which the wrapper closes.
    const std::vector<int> pair =
        MeasureWidthsOf(OneMeasure("<attributes><divisions>2</divisions></attributes>" + eighths +
                                   "</measure><measure number=\"2\">" + rest));
    ASSERT_EQ(alone.size(), 1u);
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_GT(pair[0], pair[1]) << "eight eighths take more room than a rest";
    // Rules out the -1 that stands for a missing width, which would also satisfy the comparison
    // before it.
    EXPECT_GT(pair[1], 0);
    // Both systems fill the line.
    EXPECT_NEAR(pair[0] + pair[1], alone[0], 2);
}

// Measures 2 and 3 open new systems at given distances and measure 4 opens a page, so together
// with the first measure all four start a system, and each is expected to have a print element.
TEST_F(MusicXmlExportNoteLook, TheDistancesBetweenSystemsReadBackAndANewPageNamesItsNumber)
{
    const struct
    {
        const char* print; // of measures 2 and 3
        int distance;
    } measures[] = {
        {"<print "
         "new-system=\"yes\"><system-layout><system-distance>150</system-distance></system-layout></print>",
         150},
        {"<print "
         "new-system=\"yes\"><system-layout><system-distance>90</system-distance></system-layout></print>",
         90},
    };
    // The text begins inside the first measure, already opened by the wrapper, and ends inside the
    // fourth, which the wrapper closes. Every piece added in between therefore starts with a
    // closing measure tag.
    QByteArray xml = "<note><rest measure=\"yes\"/><duration>4</duration></note>";
    for (int m = 0; m < 2; ++m)
        xml += "</measure><measure number=\"" + QByteArray::number(m + 2) + "\">" + measures[m].print +
               "<note><rest measure=\"yes\"/><duration>4</duration></note>";
    xml += "</measure><measure number=\"4\"><print new-page=\"yes\"/><note><rest measure=\"yes\"/><duration>4"
           "</duration></note>";
    auto score = ImportedXml(OneMeasure(xml));
    // The reading has to have made the second page, or the checks on the last print element would
    // say nothing about page breaks.
    ASSERT_EQ(score->GetPageCount(), 2);
    auto root = Exported(score.get());
    std::vector<const MxElement*> prints;
    for (const auto& measure : root->Find(MxKind::kPart)->GetChildren())
        prints.push_back(measure->GetChild(MxKind::kPrint));
    ASSERT_EQ(prints.size(), 4u);
    ASSERT_NE(prints[0], nullptr);
    EXPECT_EQ(prints[0]->GetAttribute("page-number"), QStringLiteral("1"));
    // Row m describes measure m + 2, which stands at index m + 1: the first row, 150, is compared
    // with the second measure. One tenth of rounding is allowed on the way through the score's own
    // units.
    for (int m = 0; m < 2; ++m) {
        ASSERT_NE(prints[m + 1], nullptr);
        EXPECT_NEAR(prints[m + 1]->FindText(MxKind::kSystemDistance).toInt(), measures[m].distance, 1)
            << m + 2;
    }
    ASSERT_NE(prints[3], nullptr);
    EXPECT_EQ(prints[3]->GetAttribute("new-page"), QStringLiteral("yes"));
    EXPECT_EQ(prints[3]->GetAttribute("page-number"), QStringLiteral("2"));
    // The first system of a page has no system above it to measure from, so its place is given by
    // the distance from the top of the page.
    EXPECT_NE(prints[3]->Find(MxKind::kTopSystemDistance), nullptr);
}

} // namespace

namespace {

// Every level of a beam is written as the score draws it: a sixteenth's second line begins, continues or
// ends with its neighbours', and a line of its own is a hook; only the first level was written before.
TEST_F(MusicXmlExportNoteLook, EveryLevelOfABeamIsWrittenAsItIsDrawn)
{
    // The beams go in after the type and the dot, the order MusicXML asks for. Durations are
    // counted at four divisions to the quarter: 1 for a sixteenth, 2 for an eighth, 3 for a dotted
    // eighth.
    auto note = [](const char* type, int duration, const QByteArray& beams, bool dot = false) {
        return "<note><pitch><step>C</step><octave>5</octave></pitch><duration>" + QByteArray::number(duration) +
               "</duration><type>" + type + "</type>" + (dot ? "<dot/>" : "") + beams + "</note>";
    };
    auto beam = [](int number, const char* state) {
        return "<beam number=\"" + QByteArray::number(number) + "\">" + state + "</beam>";
    };
    // The first group lasts 2 + 1 + 1 = 4 divisions and the second 3 + 1 = 4, a quarter each, and
    // the rest of 8 fills the bar to 16.
    const QByteArray notes =
        note("eighth", 2, beam(1, "begin")) + note("16th", 1, beam(1, "continue") + beam(2, "begin")) +
        note("16th", 1, beam(1, "end") + beam(2, "end")) + note("eighth", 3, beam(1, "begin"), true) +
        note("16th", 1, beam(1, "end") + beam(2, "backward hook")) +
        "<note><rest/><duration>8</duration><type>half</type></note>";
    // The document is spelled out here because the wrapper used elsewhere fixes one division to
    // the quarter, in which a sixteenth has no whole-number duration.
    const QByteArray file = "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list><score-part "
                            "id=\"P1\"><part-name>A</part-name></score-part></part-list><part id=\"P1\"><measure "
                            "number=\"1\"><attributes><divisions>4</divisions><time><beats>4</beats><beat-type>4"
                            "</beat-type></time></attributes>" +
                            notes + "</measure></part></score-partwise>";
    auto score = ImportedXml(file);
    auto root = Exported(score.get());
    const auto written = NotesOf(*root);
    // The closing rest is a note element as well, so more than five may be found; only the five
    // beamed notes are compared.
    ASSERT_GE(written.size(), 5u);
    // Turns the beams of a note into one text such as 1 continue, 2 begin, so that the levels,
    // their states and their order in the file are compared together.
    auto beams = [](const MxElement* element) {
        QStringList levels;
        for (const auto& child : element->GetChildren())
            if (child->GetKind() == MxKind::kBeam)
                levels << child->GetAttribute("number") + QLatin1Char(' ') + child->GetText();
        return levels.join(QStringLiteral(", "));
    };
    // The last sixteenth follows a dotted eighth, which has no second line, so its own second line
    // has no neighbour to join and is a stub pointing back.
    const char* expected[] = {"1 begin", "1 continue, 2 begin", "1 end, 2 end", "1 begin", "1 end, 2 backward hook"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(beams(written[i]), QLatin1String(expected[i])) << "note " << i + 1;
}

// A beam's inner lines broken where the file begins them again (sixteenths in twos, thirty-seconds in fours
// under one sixteenth line) are read broken there and written so again.
TEST_F(MusicXmlExportNoteLook, InnerBeamLinesTheFileBreaksStayBroken)
{
    // The first beam level runs through the whole group in every case. The second case breaks only
    // the third level after four notes, the third breaks the second level there too, which tells
    // the two kinds of break apart.
    const struct
    {
        const char* name;
        const char* type;
        std::vector<QStringList> levels; // per note, the values of levels 1, 2, ...
    } kCases[] = {
        {"sixteenths in twos",
         "16th",
         {{"begin", "begin"}, {"continue", "end"}, {"continue", "begin"}, {"end", "end"}}},
        {"thirty-seconds in fours under a sixteenth line",
         "32nd",
         {{"begin", "begin", "begin"},
          {"continue", "continue", "continue"},
          {"continue", "continue", "continue"},
          {"continue", "continue", "end"},
          {"continue", "continue", "begin"},
          {"continue", "continue", "continue"},
          {"continue", "continue", "continue"},
          {"end", "end", "end"}}},
        {"thirty-seconds with the sixteenth line broken",
         "32nd",
         {{"begin", "begin", "begin"},
          {"continue", "continue", "continue"},
          {"continue", "continue", "continue"},
          {"continue", "end", "end"},
          {"continue", "begin", "begin"},
          {"continue", "continue", "continue"},
          {"continue", "continue", "continue"},
          {"end", "end", "end"}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        QByteArray notes;
        QStringList expected;
        for (const QStringList& levels : c.levels) {
            QByteArray beams;
            QStringList written;
            // One loop makes both the markup and the text expected for it, so the export must give
            // back the input beam for beam. The position in the list is zero-based, the level
            // number starts at 1.
            for (int l = 0; l < levels.size(); ++l) {
                beams += "<beam number=\"" + QByteArray::number(l + 1) + "\">" + levels[l].toUtf8() + "</beam>";
                written << QStringLiteral("%1 %2").arg(l + 1).arg(levels[l]);
            }
            notes += "<note><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration><type>" +
                     QByteArray(c.type) + "</type>" + beams + "</note>";
            expected << written.join(QStringLiteral(", "));
        }
        // The divisions are chosen so that each note lasts exactly one: four sixteenths or eight
        // thirty-seconds fill the single quarter of the 1/4 bar.
        const int notesPerQuarter = QByteArray(c.type) == "16th" ? 4 : 8;
        const QByteArray file = "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list><score-part "
                                "id=\"P1\"><part-name>A</part-name></score-part></part-list><part id=\"P1\"><measure "
                                "number=\"1\"><attributes><divisions>" +
                                QByteArray::number(notesPerQuarter) +
                                "</divisions><time><beats>1</beats><beat-type>4</beat-type></time></attributes>" +
                                notes + "</measure></part></score-partwise>";
        auto score = ImportedXml(file);
        ASSERT_TRUE(score);
        auto root = Exported(score.get());
        ASSERT_TRUE(root);
        const auto written = NotesOf(*root);
        // The notes fill the bar, so no rest may be added, and the index of a written note is also
        // the index of its row of levels.
        ASSERT_EQ(written.size(), c.levels.size());
        for (size_t i = 0; i < written.size(); ++i) {
            QStringList levels;
            for (const auto& child : written[i]->GetChildren())
                if (child->GetKind() == MxKind::kBeam)
                    levels << child->GetAttribute("number") + QLatin1Char(' ') + child->GetText();
            EXPECT_EQ(levels.join(QStringLiteral(", ")).toStdString(), expected[static_cast<int>(i)].toStdString())
                << "note " << i + 1;
        }
    }
}

} // namespace
