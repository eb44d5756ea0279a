// The staves of an exported part as they are shown: a staff hidden in some systems is hidden there in the
// file too, and a staff of one line is written with its one line.

#include "SchemaCheck.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "musicxml/tree/MxElement.h"
#include "musicxml/tree/MxWriter.h"
#include "score/barattributes/CScClefMsg.h"
#include "score/barattributes/CScStaffLineKind.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/staves/CScStaffNameMsg.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <memory>

namespace {

using namespace mxtest;
using MusicXmlStaffDetails = kit::ScoreTest;

// Per measure of the part: its staff details as "number:print-object:lines", "-" for none.
QStringList DetailsOf(const MxElement& root, int partIndex)
{
    QStringList measures;
    int p = 0;
    for (const auto& part : root.GetChildren()) {
        // The count goes up only at elements that are parts, because the test of the kind stops
        // the expression first. The index is therefore the part's position among the parts, from
        // 0, whatever else the root holds.
        if (part->GetKind() != MxKind::kPart || p++ != partIndex)
            continue;
        for (const auto& measure : part->GetChildren()) {
            QStringList details;
            // May be null for a measure without attributes; the loop then does not run and the
            // measure becomes "-".
            const MxElement* attributes = measure->GetChild(MxKind::kAttributes);
            for (int i = 0; attributes && i < static_cast<int>(attributes->GetChildren().size()); ++i) {
                const MxElement* child = attributes->GetChildren()[i].get();
                // An attribute or line count that is not given leaves its place empty: "1:no:"
                // hides staff 1 and says nothing of lines, "1::5" gives five lines and nothing on
                // showing.
                if (child->GetKind() == MxKind::kStaffDetails)
                    details << child->GetAttribute("number") + QLatin1Char(':') +
                                   child->GetAttribute("print-object") + QLatin1Char(':') +
                                   child->FindText(MxKind::kStaffLines);
            }
            measures << (details.isEmpty() ? QStringLiteral("-") : details.join(QLatin1Char(',')));
        }
    }
    return measures;
}

TEST_F(MusicXmlStaffDetails, AStaffHiddenInASystemIsHiddenThereOnly)
{
    QByteArray measures;
    // Both parts get these same three measures. Each measure after the first begins a new system,
    // so system n holds measure n alone.
    for (int m = 1; m <= 3; ++m) {
        measures += "<measure number=\"" + QByteArray::number(m) + "\">";
        if (m > 1)
            measures += "<print new-system=\"yes\"/>";
        if (m == 1)
            measures +=
                "<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                "</attributes>";
        measures += "<note><rest measure=\"yes\"/><duration>4</duration></note></measure>";
    }
    auto score =
        ImportedXml("<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list><score-part id=\"P1\">"
                 "<part-name>A</part-name></score-part><score-part id=\"P2\"><part-name>B</part-name>"
                 "</score-part></part-list><part id=\"P1\">" +
                 measures + "</part><part id=\"P2\">" + measures + "</part></score-partwise>");
    CScPage* page = score->GetPage(0);
    ASSERT_NE(page, nullptr);
    // Makes sure that the system changed next holds measure 2 and no other measure.
    ASSERT_EQ(page->GetSystemCount(), 3);
    // Hides the second part's staff in the second system only. The score is changed directly here,
    // so the test is about the writer and not about reading a hidden staff.
    page->GetSystemAt(1)->GetSystemStaffAt(1)->SetVisible(false);
    auto root = Exported(score.get());
    EXPECT_EQ(DetailsOf(*root, 0).join(' '), QStringLiteral("- - -"));
    // The third measure must say "yes" outright: staff details hold until others replace them, so
    // the staff would otherwise stay hidden to the end. The first part's staff is shown throughout
    // and gets no details.
    EXPECT_EQ(DetailsOf(*root, 1).join(' '), QStringLiteral("- 1:no: 1:yes:"));
}

TEST_F(MusicXmlStaffDetails, AOneLineStaffIsWrittenWithItsLineWhereItBeginsAndEnds)
{
    auto score = kit::MakeNewScore({QStringLiteral("Drums")}, 4);
    CScStaff* staff = score->GetStaffAt(0);
    // Three of the four bars get one line, and the last keeps the five it was made with.
    for (int b = 0; b < 3; ++b)
        staff->GetBarAt(b)->SetStaffLineKind(2);
    auto root = Exported(score.get());
    // Details are due only where the lines change: one line in measure 1, nothing while that
    // holds, and five again in measure 4.
    EXPECT_EQ(DetailsOf(*root, 0).join(' '), QStringLiteral("1::1 - - 1::5"));
}

// Gives "full|short" for each part as the file displays them, with "-" where the display element
// is missing. The plain part-name is not looked at, and the root must have a part-list.
QString ShownNamesOf(const MxElement& root)
{
    QStringList parts;
    for (const auto& child : root.GetChild(MxKind::kPartList)->GetChildren()) {
        if (child->GetKind() != MxKind::kScorePart)
            continue;
        const MxElement* display = child->GetChild(MxKind::kPartNameDisplay);
        const MxElement* shortDisplay = child->GetChild(MxKind::kPartAbbreviationDisplay);
        parts << (display ? display->FindText(MxKind::kDisplayText) : QStringLiteral("-")) +
                     QLatin1Char('|') +
                     (shortDisplay ? shortDisplay->FindText(MxKind::kDisplayText) : QStringLiteral("-"));
    }
    return parts.join(QStringLiteral(" / "));
}

TEST_F(MusicXmlStaffDetails, APartShowsTheNamesItsFirstStaffShows)
{
    CScScore score;
    kit::BuildParts(&score, {1, 1}, 2);
    kit::AppendSystem(kit::AppendPage(&score), 2);
    CScStaff* clarinet = score.GetStaffAt(0);
    // The first name added is expected back as the part's full name and the second as its short
    // one, so the order of the two calls matters. The two texts given here are two lines of one
    // name, joined by a line break in the file.
    ASSERT_NE(clarinet->AddStaffName(QStringLiteral("Clarinet"), QStringLiteral("in A"), QString(), QString(),
                                     0, 0, QString(), 0),
              nullptr);
    ASSERT_NE(
        clarinet->AddStaffName(QStringLiteral("Cl. A"), QString(), QString(), QString(), 0, 0, QString(), 0),
        nullptr);
    // A staff without names of its own shows the instrument's name, and no short one.
    ASSERT_EQ(score.GetStaffAt(1)->GetStaffNameCount(), 0);
    // Given to the instrument and not to the staff, so that the expected "French Horn" can only
    // have come from there.
    score.GetPartList()->GetPartAt(1)->SetInstrumentName(QStringLiteral("French Horn"));
    EXPECT_EQ(ShownNamesOf(*Exported(&score)), QStringLiteral("Clarinet\nin A|Cl. A / French Horn|-"));
}

// A part of two staves over four measures of 4/4, one whole note a staff, with the given attributes in the
// measures named (1-based) and, in measure 3, the given attributes after the first half note of staff 1.
QByteArray TwoStaffPart(const std::map<int, QByteArray>& atStart, const QByteArray& inMeasure3)
{
    QByteArray measures;
    for (int m = 1; m <= 4; ++m) {
        measures += "<measure number=\"" + QByteArray::number(m) + "\">";
        // Everything for the start of a measure is gathered first so that it goes into one
        // attributes element. The given part comes last because the schema wants divisions, time
        // and staves ahead of clef and staff-details.
        QByteArray attributes;
        if (m == 1)
            attributes += "<divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                          "<staves>2</staves>";
        if (atStart.count(m))
            attributes += atStart.at(m);
        if (!attributes.isEmpty())
            measures += "<attributes>" + attributes + "</attributes>";
        // The whole note is split into two halves only when there is something to put between
        // them. The attributes then take effect at beat 3, and the length of the bar stays the
        // same.
        if (m == 3 && !inMeasure3.isEmpty()) {
            measures += "<note><pitch><step>G</step><octave>4</octave></pitch><duration>2</duration><voice>1</voice>"
                        "<type>half</type><staff>1</staff></note><attributes>" +
                        inMeasure3 +
                        "</attributes><note><pitch><step>G</step><octave>4</octave></pitch><duration>2</duration>"
                        "<voice>1</voice><type>half</type><staff>1</staff></note>";
        } else {
            measures += "<note><pitch><step>G</step><octave>4</octave></pitch><duration>4</duration><voice>1</voice>"
                        "<type>whole</type><staff>1</staff></note>";
        }
        // Goes back over the full four quarters, which staff 1 has filled in either form, and
        // gives staff 2 its whole note.
        measures += "<backup><duration>4</duration></backup><note><pitch><step>C</step><octave>3</octave></pitch>"
                    "<duration>4</duration><voice>2</voice><type>whole</type><staff>2</staff></note></measure>";
    }
    return "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list><score-part id=\"P1\">"
           "<part-name>A</part-name></score-part></part-list><part id=\"P1\">" +
           measures + "</part></score-partwise>";
}

// The staff's line kinds bar by bar, a change inside a bar as "kind@n" after the bar's own and a clef change
// as "ckind@n", n the index of the bar's first note at or after the change's time.
QString LineKindsOf(CScStaff* staff)
{
    QStringList bars;
    for (int b = 0; b < staff->GetBarCount(); ++b) {
        CScBar* bar = staff->GetBarAt(b);
        // The kind the bar begins with always comes first, also when nothing changes inside the
        // bar.
        QString kinds = QString::number(bar->GetStaffLineKind());
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* change = qobject_cast<CScStaffLineKind*>(sub);
            // A clef change carries a line kind of its own, so it could bring back five lines by
            // mistake; that is why it is listed too.
            auto* clef = qobject_cast<CScClefMsg*>(sub);
            if (!change && !clef)
                continue;
            // Counts the notes strictly earlier than the change. With half notes at beats 1 and 3
            // and a change at beat 3 only the first is earlier, which gives "@1". Comparing times
            // and not places in the list keeps the result free of the order in which the bar holds
            // its objects.
            int before = 0;
            for (CScObject* other = bar->GetFirstSubObject(); other; other = other->GetNextObject()) {
                if (qobject_cast<CScBaseNote*>(other) && other->GetTimePosition() < sub->GetTimePosition())
                    ++before;
            }
            kinds += change ? QStringLiteral(",%1@%2").arg(change->GetStaffLineKind()).arg(before)
                            : QStringLiteral(",c%1@%2").arg(clef->GetStaffLineKind()).arg(before);
        }
        bars << kinds;
    }
    return bars.join(QLatin1Char(' '));
}

TEST_F(MusicXmlStaffDetails, TheStaffLinesTheFileGivesHoldFromTheirPlaceInTheStavesTheyName)
{
    // Line kinds: 0 none, 2 one line, 3 two, 4 three, 5 four, 6 five, 7 six.
    const struct
    {
        // Keyed by the measure's number from 1, while the texts expected below list the bars in
        // order.
        std::map<int, QByteArray> atStart;
        QByteArray inMeasure3;
        // One entry a bar. In the row that starts with three lines, kind 4 holds for two bars; bar
        // 3 begins with 4 and goes to two lines, kind 3, at its second note, written "4,3@1"; bar
        // 4 then begins with 3.
        const char* staff1;
        const char* staff2;
    } rows[] = {
        {{{1, "<staff-details number=\"1\"><staff-lines>1</staff-lines></staff-details>"}}, "", "2 2 2 2",
         "6 6 6 6"},
        // Without a number the details are every staff's.
        {{{2, "<staff-details><staff-lines>4</staff-lines></staff-details>"}}, "", "6 5 5 5", "6 5 5 5"},
        {{{1, "<staff-details number=\"2\"><staff-lines>0</staff-lines></staff-details>"},
          {3, "<staff-details number=\"2\"><staff-lines>6</staff-lines></staff-details>"}},
         "",
         "6 6 6 6",
         "0 0 7 7"},
        {{{1, "<staff-details number=\"1\"><staff-lines>3</staff-lines></staff-details>"}},
         "<staff-details number=\"1\"><staff-lines>2</staff-lines></staff-details>",
         "4 4 4,3@1 3",
         "6 6 6 6"},
        // A clef change inside a one-line staff keeps the one line.
        {{{1, "<staff-details number=\"1\"><staff-lines>1</staff-lines></staff-details>"}},
         "<clef number=\"1\"><sign>F</sign><line>4</line></clef>",
         "2 2 2,c2@1 2",
         "6 6 6 6"},
        // A count no staff draws, and details without lines, keep the lines in force.
        {{{1, "<staff-details number=\"1\"><staff-lines>1</staff-lines></staff-details>"},
          {2, "<staff-details number=\"1\"><staff-lines>9</staff-lines></staff-details>"},
          {3, "<staff-details number=\"1\" print-object=\"yes\"/>"}},
         "",
         "2 2 2 2",
         "6 6 6 6"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.staff1);
        auto score = ImportedXml(TwoStaffPart(row.atStart, row.inMeasure3));
        // Both staves are read by index below. The part has to come in as two staves, or details
        // numbered 2 would have nothing to apply to.
        ASSERT_EQ(score->GetStaffCount(), 2);
        EXPECT_EQ(LineKindsOf(score->GetStaffAt(0)), QLatin1String(row.staff1));
        EXPECT_EQ(LineKindsOf(score->GetStaffAt(1)), QLatin1String(row.staff2));
        // The lines come back from the score's own file.
        auto again = ImportedXml(MxWriter::ToBytes(*Exported(score.get())));
        ASSERT_EQ(again->GetStaffCount(), 2);
        EXPECT_EQ(LineKindsOf(again->GetStaffAt(0)), QLatin1String(row.staff1));
        EXPECT_EQ(LineKindsOf(again->GetStaffAt(1)), QLatin1String(row.staff2));
    }
}

TEST_F(MusicXmlStaffDetails, AChangeOfLinesInsideABarStandsBeforeTheNoteAtItsTime)
{
    // No details at the start, so staff 1 has its usual five lines until the middle of measure 3.
    auto score = ImportedXml(TwoStaffPart({}, "<staff-details number=\"1\"><staff-lines>1</staff-lines></staff-details>"));
    CScBar* bar = score->GetStaffAt(0)->GetBarAt(2);
    auto* change = qobject_cast<CScStaffLineKind*>(bar->FindSubObject(ScKind::kStaffLineKind));
    ASSERT_NE(change, nullptr);
    CScBaseNote* second = nullptr;
    CScBaseNote* first = nullptr;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        // The first note found fills first and any later one fills second. The bar has two half
        // notes, so these are the notes before and after the change.
        if (auto* note = qobject_cast<CScBaseNote*>(sub))
            (first ? second : first) = note;
    }
    ASSERT_NE(second, nullptr);
    // The change takes effect at the second note's time, so it has to be drawn in the gap between
    // the two.
    EXPECT_GT(change->GetPosX(), first->GetPosX());
    EXPECT_LT(change->GetPosX(), second->GetPosX());
}

// Parts of three one-measure systems, each measure a whole-bar rest; a part may carry attributes in a measure.
QByteArray ThreeSystems(const QStringList& names, const std::map<std::pair<int, int>, QByteArray>& attributes)
{
    QByteArray list;
    QByteArray parts;
    for (int p = 0; p < names.size(); ++p) {
        // The ids count from P1, while the keys of the given attributes count parts from 0 and
        // measures from 1: {1, 2} means part P2 in its second measure.
        const QByteArray id = "P" + QByteArray::number(p + 1);
        list += "<score-part id=\"" + id + "\"><part-name>" + names[p].toUtf8() + "</part-name></score-part>";
        parts += "<part id=\"" + id + "\">";
        for (int m = 1; m <= 3; ++m) {
            parts += "<measure number=\"" + QByteArray::number(m) + "\">";
            if (m > 1)
                parts += "<print new-system=\"yes\"/>";
            // Measure 1 always has the divisions and the time. Given attributes are added behind
            // them in the same element, and a measure with neither gets no element at all.
            QByteArray own = m == 1 ? QByteArray("<divisions>1</divisions><time><beats>4</beats><beat-type>4"
                                                 "</beat-type></time>")
                                    : QByteArray();
            const auto given = attributes.find({p, m});
            if (given != attributes.end())
                own += given->second;
            if (!own.isEmpty())
                parts += "<attributes>" + own + "</attributes>";
            parts += "<note><rest measure=\"yes\"/><duration>4</duration></note></measure>";
        }
        parts += "</part>";
    }
    return "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list>" + list + "</part-list>" + parts +
           "</score-partwise>";
}

TEST_F(MusicXmlStaffDetails, AStaffTheFileHidesIsLeftOutOfTheSystemsFromThereUntilItIsShownAgain)
{
    auto score = ImportedXml(ThreeSystems(
        {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
        {{{1, 2}, "<staff-details print-object=\"no\"/>"}, {{1, 3}, "<staff-details print-object=\"yes\"/>"}}));
    CScPage* page = score->GetPage(0);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->GetSystemCount(), 3);
    // One text a system and one sign a staff, from the top: "+-+" is a system with its middle
    // staff left out.
    QStringList shown;
    for (int n = 0; n < 3; ++n) {
        QString staves;
        for (int k = 0; k < 3; ++k)
            staves += page->GetSystemAt(n)->GetSystemStaffAt(k)->IsVisible() ? QLatin1Char('+') : QLatin1Char('-');
        shown << staves;
    }
    EXPECT_EQ(shown.join(' '), QStringLiteral("+++ +-+ +++"));
    // The staff below closes up over the hidden one's room, and its system is the lower for it.
    CScSystem* full = page->GetSystemAt(0);
    CScSystem* closed = page->GetSystemAt(1);
    // Staff C of the second system must stand exactly where B stands in a full one; leaving B
    // merely undrawn would keep C lower down.
    EXPECT_EQ(closed->GetSystemStaffAt(2)->GetPosY(), full->GetSystemStaffAt(1)->GetPosY());
    EXPECT_LT(closed->GetHeight(), full->GetHeight());
    // Written again, the hiding appears in the same measures the file had it in: "no" in the
    // second and "yes" in the third.
    EXPECT_EQ(DetailsOf(*Exported(score.get()), 1).join(' '), QStringLiteral("- 1:no: 1:yes:"));

    // A system shows at least one staff.
    auto alone = ImportedXml(ThreeSystems({QStringLiteral("A")}, {{{0, 2}, "<staff-details print-object=\"no\"/>"}}));
    // The only staff is asked to hide in measure 2. Following that would leave the second system
    // empty, so the staff stays visible there.
    ASSERT_EQ(alone->GetPage(0)->GetSystemCount(), 3);
    EXPECT_TRUE(alone->GetPage(0)->GetSystemAt(1)->GetSystemStaffAt(0)->IsVisible());
}

TEST_F(MusicXmlStaffDetails, AnUnpitchedNoteStandsWhereTheFilePlacesItAgainstTheStaffsLowestLine)
{
    // The score's places (C4 35 ... B4 41) of E4 and F4 on staves of one, two, four, five and six lines: the
    // file's lowest line is E4's place, the score draws its lines around the middle of five.
    const struct
    {
        int lines;
        // With five lines the lowest one is E4 itself, so it keeps 37. A single line is drawn
        // where the middle one of five would be, at B4, 41; the file's E4 lies on that line, so it
        // moves up four places.
        int e4; // the place E4 takes in the score
    } rows[] = {{1, 41}, {2, 39}, {4, 38}, {5, 37}, {6, 36}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lines);
        // The %1 is filled in with the step's letter further down. Since replace changes the array
        // it is called on, each note works on a copy of its own.
        const QByteArray unpitched = "<note><unpitched><display-step>%1</display-step><display-octave>4"
                                     "</display-octave></unpitched><duration>2</duration><voice>1</voice><type>half"
                                     "</type></note>";
        auto score = ImportedXml(
            "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list><score-part id=\"P1\"><part-name>"
            "Triangle</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\"><attributes>"
            "<divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time><clef><sign>percussion"
            "</sign></clef><staff-details><staff-lines>" +
            QByteArray::number(row.lines) + "</staff-lines></staff-details></attributes>" +
            QByteArray(unpitched).replace("%1", "E") + QByteArray(unpitched).replace("%1", "F") +
            "</measure></part></score-partwise>");
        std::vector<int> places;
        for (CScObject* sub = score->GetStaffAt(0)->GetBarAt(0)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* chord = qobject_cast<CScStem*>(sub))
                places.push_back(chord->GetNoteHead(0)->GetDiat());
        }
        // F4 is one step above E4 and has to stay so on any staff: with two lines the places are
        // 39 and 40.
        EXPECT_EQ(places, (std::vector<int>{row.e4, row.e4 + 1}));
        // Written again as the file had them.
        auto root = Exported(score.get());
        // The writer has to undo the shift made on reading. On one line the score holds 41 and 42,
        // which would be B4 and C5 if written as they stand, but the file must say E4 and F4.
        QStringList written;
        const MxElement* measure = root->Find(MxKind::kMeasure);
        ASSERT_NE(measure, nullptr);
        for (const auto& child : measure->GetChildren()) {
            if (child->GetKind() == MxKind::kNote)
                written << child->FindText(MxKind::kDisplayStep) + child->FindText(MxKind::kDisplayOctave);
        }
        EXPECT_EQ(written.join(' '), QStringLiteral("E4 F4"));
    }
}

} // namespace
