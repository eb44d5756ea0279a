// The export: tiny scores, made new or read from a few lines of MusicXML, written back and checked on the
// element tree and, as files, against the schema; and the round trip over the corpus suite.

#include "HeardNotes.h"
#include "SchemaCheck.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/Bytes.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "musicxml/tree/MxElement.h"
#include "musicxml/tree/MxReader.h"
#include "musicxml/tree/MxWriter.h"
#include "score/barsymbols/CScBarNumberMsg.h"
#include "score/barsymbols/CScCodaMsg.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/dynamics/CScSingleMarkMsg.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/spanners/CSc8VABMsg.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/texts/CScTextMsg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

using namespace mxtest;
using MusicXmlExport = kit::ScoreTest;

// The root of the corpus can be replaced through the environment variable; otherwise it is looked
// for beside the source tree. The folder is not checked here, so a wrong root shows only when a
// test tries to read from it.
QString CorpusFolder(const char* name)
{
    // An unset variable and an empty one both give an empty array, so both fall back to the
    // default place.
    const QByteArray env = qgetenv("CANTIVO_CORPUS");
    const QString root = env.isEmpty() ? QStringLiteral(CANTIVO_SOURCE_DIR "/../shared/corpus") : QString::fromLocal8Bit(env);
    return QDir(root).filePath(QString::fromLatin1(name));
}

// The default part list declares P1 only. A test that writes parts with other ids has to pass a
// list that names them.
QByteArray Score(const QByteArray& parts, const QByteArray& partList = "<part-list><score-part id=\"P1\"><part-name>A</part-name></score-part></part-list>")
{
    return "<?xml version=\"1.0\"?><score-partwise version=\"4.0\">" + partList + parts + "</score-partwise>";
}

// Builds a whole part of one 4/4 bar at two divisions to the quarter: an eighth lasts 1, a quarter
// 2 and the full bar 8. The extra attributes are put between the divisions and the time, and the
// notes may hold backups or further attributes, as they are pasted in unchanged.
QByteArray FirstMeasure(const QByteArray& attributes, const QByteArray& notes)
{
    return "<part id=\"P1\"><measure number=\"1\"><attributes><divisions>2</divisions>" + attributes +
           "<time><beats>4</beats><beat-type>4</beat-type></time></attributes>" + notes + "</measure></part>";
}

// The score written as a project stores it and read back, as the project reader reads it.
std::unique_ptr<CScScore> StreamedAgain(CScScore* score)
{
    bool ok = false;
    const QByteArray bytes =
        kit::Written([&](QIODevice* device) { return score->WriteObject(device, nullptr); }, &ok);
    kit::ReadDevice device(bytes);
    qint32 kind = 0;
    qint32 length = 0;
    auto copy = std::make_unique<CScScore>();
    // The stream opens with the kind and then the length, and both must be taken off before the
    // object reads its body. The conditions run from left to right and stop at the first failure,
    // so the body is read only behind a good header of the right kind. Whatever fails, the caller
    // gets null.
    if (!ok || !ScStreamReadValue<qint32>(device.get(), &kind) ||
        !ScStreamReadValue<qint32>(device.get(), &length) || kind != ScKind::kScore ||
        !copy->ReadObject(device.get(), length, nullptr))
        return nullptr;
    return copy;
}

// Looks at direct children only and keeps their order. A null element gives an empty list, so the
// result of a lookup that may have found nothing can be passed straight in.
std::vector<const MxElement*> ChildrenOf(const MxElement* element, int kind)
{
    std::vector<const MxElement*> found;
    if (!element)
        return found;
    for (const auto& child : element->GetChildren()) {
        if (child->GetKind() == kind)
            found.push_back(child.get());
    }
    return found;
}

// Both numbers count from zero. An index past the end gives null, which tests use to end a loop
// over the measures as well as to report a missing one.
const MxElement* MeasureOf(const MxElement& root, int part, int index)
{
    const auto parts = ChildrenOf(&root, MxKind::kPart);
    if (part >= static_cast<int>(parts.size()))
        return nullptr;
    const auto measures = ChildrenOf(parts[part], MxKind::kMeasure);
    return index < static_cast<int>(measures.size()) ? measures[index] : nullptr;
}

// Follows one child per kind downwards. Once a step finds nothing the element stays null for the
// remaining steps, and the result is a marker text that no written value here uses, so a missing
// element differs from one with empty text.
QString Path(const MxElement* element, std::initializer_list<int> kinds)
{
    for (int kind : kinds)
        element = element ? element->GetChild(kind) : nullptr;
    return element ? element->GetText() : QStringLiteral("<none>");
}

// Names the direct children in file order. Comparing the whole list checks the order and also that
// nothing else was written. Unlike the lookups above it needs an element that exists.
QStringList KindsOf(const MxElement* element)
{
    QStringList names;
    for (const auto& child : element->GetChildren())
        names << QLatin1String(MxKind::NameOf(child->GetKind()));
    return names;
}

// Takes a new score with no file behind it, so the values checked are the ones the export and a
// fresh score supply themselves.
TEST_F(MusicXmlExport, AnEmptyScoreHasItsHeaderPartListAndFirstAttributes)
{
    auto score = kit::MakeNewScore({QStringLiteral("Flute")}, 2);
    auto root = Exported(score.get());
    const QByteArray bytes = MxWriter::ToBytes(*root);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" standalone=\"no\"?>")) << bytes.left(60).constData();
    EXPECT_FALSE(bytes.contains("xmlns"));
    EXPECT_EQ(root->GetAttribute("version"), QStringLiteral("4.0"));
    const MxElement* defaults = root->GetChild(MxKind::kDefaults);
    // Seven millimetres to 40 tenths makes the page below 1200 * 7 / 40 = 210 mm wide and 1697 * 7
    // / 40, close to 297 mm, high: an A4 sheet. The margins of 85 tenths are just under 15 mm.
    EXPECT_EQ(Path(defaults, {MxKind::kScaling, MxKind::kMillimeters}), QStringLiteral("7"));
    EXPECT_EQ(Path(defaults, {MxKind::kScaling, MxKind::kTenths}), QStringLiteral("40"));
    EXPECT_EQ(Path(defaults, {MxKind::kPageLayout, MxKind::kPageHeight}), QStringLiteral("1697"));
    EXPECT_EQ(Path(defaults, {MxKind::kPageLayout, MxKind::kPageWidth}), QStringLiteral("1200"));
    for (int margin : {MxKind::kLeftMargin, MxKind::kRightMargin, MxKind::kTopMargin, MxKind::kBottomMargin})
        EXPECT_EQ(Path(defaults, {MxKind::kPageLayout, MxKind::kPageMargins, margin}), QStringLiteral("85"));
    EXPECT_EQ(root->Find(MxKind::kScorePart)->GetAttribute("id"), QStringLiteral("P1"));
    EXPECT_EQ(root->GetChild(MxKind::kPart)->GetAttribute("id"), QStringLiteral("P1"));

    const MxElement* first = MeasureOf(*root, 0, 0)->GetChild(MxKind::kAttributes);
    // The schema fixes the order of these elements, so the list is compared as a sequence and not
    // as a set.
    EXPECT_EQ(KindsOf(first), QStringList({"divisions", "key", "time", "staves", "clef"}));
    // An empty score's bars hold whole-bar rests only: one division a quarter holds them.
    EXPECT_EQ(Path(first, {MxKind::kDivisions}), QStringLiteral("1"));
    EXPECT_EQ(Path(first, {MxKind::kKey, MxKind::kFifths}), QStringLiteral("0"));
    EXPECT_EQ(Path(first, {MxKind::kKey, MxKind::kMode}), QStringLiteral("major"));
    EXPECT_EQ(Path(first, {MxKind::kTime, MxKind::kBeats}), QStringLiteral("4"));
    EXPECT_EQ(Path(first, {MxKind::kTime, MxKind::kBeatType}), QStringLiteral("4"));
    EXPECT_EQ(Path(first, {MxKind::kStaves}), QStringLiteral("1"));
    EXPECT_EQ(Path(first, {MxKind::kClef, MxKind::kSign}), QStringLiteral("G"));
    EXPECT_EQ(Path(first, {MxKind::kClef, MxKind::kLine}), QStringLiteral("2"));
    const MxElement* second = MeasureOf(*root, 0, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetAttribute("number"), QStringLiteral("2"));
    // A bar that changes nothing of the first's has no attributes to write.
    EXPECT_EQ(second->GetChild(MxKind::kAttributes), nullptr);
}

// A bar with nothing in it, on a staff of its own or beside a staff with notes, rests through its bar in the
// file: a reader that sums durations finds it full. The view draws no rest there, so the file's rest is not
// printed, and read back the bar still shows none.
TEST_F(MusicXmlExport, AnEmptyBarRestsThroughItsLengthOnEveryStaff)
{
    // The upper staff has a whole note in the first bar, the lower staff has nothing there, and
    // the second measure has no content at all. That covers an empty bar beside a full one and a
    // bar empty on both staves.
    auto score = ImportedXml(Score(
        "<part id=\"P1\"><measure number=\"1\"><attributes><divisions>2</divisions><time><beats>4</beats>"
        "<beat-type>4</beat-type></time><staves>2</staves><clef number=\"1\"><sign>G</sign><line>2</line></clef>"
        "<clef number=\"2\"><sign>F</sign><line>4</line></clef></attributes><note><pitch><step>C</step>"
        "<octave>5</octave></pitch><duration>8</duration><type>whole</type><staff>1</staff></note></measure>"
        "<measure number=\"2\"></measure></part>"));
    auto root = Exported(score.get());
    // The note is read with a duration of 8 at two divisions to the quarter and expected as 4,
    // because the export needs only one division to the quarter for whole bars.
    const struct
    {
        int measure;
        const char* items; // notes (pitch or measure rest, duration, staff) and backups, in file order
    } cases[] = {
        {0, "C 4 1, backup 4, rest 4 2"},
        {1, "rest 4 1, backup 4, rest 4 2"},
    };
    for (const auto& c : cases) {
        QStringList found;
        for (const auto& child : MeasureOf(*root, 0, c.measure)->GetChildren()) {
            // Backups go into the same list as the notes, so the text shows that the way back to
            // the start of the bar stands between the two staves.
            if (child->GetKind() == MxKind::kBackup)
                found << QStringLiteral("backup ") + Path(child.get(), {MxKind::kDuration});
            if (child->GetKind() != MxKind::kNote)
                continue;
            // Every rest in this file stands for an empty bar, so each one must be marked as a
            // measure rest and as not printed.
            const MxElement* rest = child->GetChild(MxKind::kRest);
            if (rest) {
                EXPECT_EQ(rest->GetAttribute("measure"), QStringLiteral("yes"));
                EXPECT_EQ(child->GetAttribute("print-object"), QStringLiteral("no"));
            }
            found << QStringLiteral("%1 %2 %3")
                         .arg(rest ? QStringLiteral("rest") : Path(child.get(), {MxKind::kPitch, MxKind::kStep}),
                              Path(child.get(), {MxKind::kDuration}), Path(child.get(), {MxKind::kStaff}));
        }
        EXPECT_EQ(found.join(QStringLiteral(", ")).toStdString(), c.items) << c.measure;
    }
    // The two staves rest in voices of their own.
    const auto second = ChildrenOf(MeasureOf(*root, 0, 1), MxKind::kNote);
    // Guards the two indexes below: one rest for each staff and nothing more.
    ASSERT_EQ(second.size(), 2u);
    EXPECT_NE(Path(second[0], {MxKind::kVoice}), Path(second[1], {MxKind::kVoice}));

    // The bars that held nothing show nothing in the score read back; the note is still there.
    auto again = ImportedXml(MxWriter::ToBytes(*root));
    const struct
    {
        int staff;
        int bar;
        int shown; // notes and rests drawn in the bar
    } bars[] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    for (const auto& b : bars) {
        // The score that was exported is looked at after the writing: its empty bars must still
        // have no first note, so the rests exist in the file only and were not added to the score.
        ASSERT_EQ(score->GetStaffAt(b.staff)->GetBarAt(b.bar)->GetFirstNote() != nullptr, b.shown > 0) << b.staff << b.bar;
        CScBar* bar = again->GetStaffAt(b.staff)->GetBarAt(b.bar);
        ASSERT_NE(bar, nullptr);
        int shown = 0;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* note = qobject_cast<CScBaseNote*>(sub);
            // A hidden rest may stand in the bar as an object after the reading, so what is
            // counted is visibility and not mere presence.
            shown += note && note->IsVisible() ? 1 : 0;
        }
        EXPECT_EQ(shown, b.shown) << "staff " << b.staff << " bar " << b.bar;
    }
}

// The input climbs a scale from C4 to C5, eight eighths under one beam, so every note has a pitch
// of its own and a swapped pair would show.
TEST_F(MusicXmlExport, BeamedEighthsKeepPitchesDurationsAndBeams)
{
    QByteArray notes;
    const char* const steps[] = {"C", "D", "E", "F", "G", "A", "B", "C"};
    for (int i = 0; i < 8; ++i) {
        // Only the two ends of the group differ; the six notes between them continue the beam.
        const char* beam = i == 0 ? "begin" : i == 7 ? "end" : "continue";
        notes += QByteArray("<note><pitch><step>") + steps[i] + "</step><octave>" + (i == 7 ? "5" : "4") +
                 "</octave></pitch><duration>1</duration><type>eighth</type><beam number=\"1\">" + beam + "</beam></note>";
    }
    auto score = ImportedXml(Score(FirstMeasure("", notes)));
    auto root = Exported(score.get());
    const auto written = ChildrenOf(MeasureOf(*root, 0, 0), MxKind::kNote);
    ASSERT_EQ(written.size(), 8u);
    // An eighth is half a quarter, so two divisions is the smallest number that gives it a whole
    // duration.
    EXPECT_EQ(Path(MeasureOf(*root, 0, 0), {MxKind::kAttributes, MxKind::kDivisions}), QStringLiteral("2"));
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Path(written[i], {MxKind::kPitch, MxKind::kStep}), QLatin1String(steps[i]));
        EXPECT_EQ(Path(written[i], {MxKind::kPitch, MxKind::kOctave}), i == 7 ? QStringLiteral("5") : QStringLiteral("4"));
        EXPECT_EQ(Path(written[i], {MxKind::kDuration}), QStringLiteral("1"));
        EXPECT_EQ(Path(written[i], {MxKind::kType}), QStringLiteral("eighth"));
        EXPECT_EQ(Path(written[i], {MxKind::kBeam}), i == 0 ? QStringLiteral("begin") : i == 7 ? QStringLiteral("end") : QStringLiteral("continue"));
    }
}

// Each case reads one whole note and expects the pitch back letter for letter. The sign is
// expected only where the key does not supply it: F sharp under one sharp shows none, B sharp
// without a key shows a sharp.
TEST_F(MusicXmlExport, PitchesAreSpelledAtWrittenPitch)
{
    const struct
    {
        const char* attributes;
        const char* pitch;
        const char* step;
        // Holds the marker for a missing element where the note is unaltered, since the export is
        // expected to leave the alter out and not to write a zero.
        const char* alter;
        const char* octave;
        // A null pointer means that no accidental element may be there at all.
        const char* accidental; // what the key does not give is printed
    } cases[] = {
        {"<key><fifths>1</fifths></key>", "<step>F</step><alter>1</alter><octave>4</octave>", "F", "1", "4", nullptr},
        {"<key><fifths>-3</fifths></key>", "<step>E</step><alter>-1</alter><octave>5</octave>", "E", "-1", "5",
         nullptr},
        {"", "<step>B</step><alter>1</alter><octave>3</octave>", "B", "1", "3", "sharp"},
        {"", "<step>C</step><alter>-1</alter><octave>4</octave>", "C", "-1", "4", "flat"},
        {"<clef><sign>F</sign><line>4</line></clef>", "<step>G</step><octave>2</octave>", "G", "<none>", "2",
         nullptr},
        // A part sounding a minor third lower is written where the file had it, with its transposition.
        {"<transpose><diatonic>-2</diatonic><chromatic>-3</chromatic></transpose>",
         "<step>A</step><octave>4</octave>", "A", "<none>", "4", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pitch);
        auto score = ImportedXml(Score(FirstMeasure(c.attributes, QByteArray("<note><pitch>") + c.pitch +
                                                                   "</pitch><duration>8</duration><type>whole</type></note>")));
        auto root = Exported(score.get());
        const MxElement* note = MeasureOf(*root, 0, 0)->GetChild(MxKind::kNote);
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(Path(note, {MxKind::kPitch, MxKind::kStep}), QLatin1String(c.step));
        EXPECT_EQ(Path(note, {MxKind::kPitch, MxKind::kAlter}), QLatin1String(c.alter));
        EXPECT_EQ(Path(note, {MxKind::kPitch, MxKind::kOctave}), QLatin1String(c.octave));
        const MxElement* accidental = note->GetChild(MxKind::kAccidental);
        if (c.accidental) {
            ASSERT_NE(accidental, nullptr);
            EXPECT_EQ(accidental->GetText(), QLatin1String(c.accidental));
        } else {
            EXPECT_EQ(accidental, nullptr);
        }
    }
}


// A written alter says the head's pitch, whatever signs stand before it in the bar: a sign holds in its own
// octave only, so the letter an octave above a sharp or a natural keeps the pitch the key gives it, and shows
// no sign. Each file reads back to the pitches it had.
TEST_F(MusicXmlExport, AnAlterIsThePitchNotTheSignsInForce)
{
    // In the first case the key has one sharp: F4 carries a natural and so has no alter, while F5
    // keeps the sharp of the key as alter 1 and shows no sign. The second case is the reverse,
    // with a sharp on F4 and a plain F5 in a key without signs.
    const struct
    {
        const char* name;
        QByteArray part;
        const char* alters; // per written note, "-" for none
        const char* signs;
    } cases[] = {
        {"a natural against the key and the letter an octave above",
         FirstMeasure("<key><fifths>1</fifths></key>",
                      "<note><pitch><step>F</step><octave>4</octave></pitch><duration>4</duration><type>half</type>"
                      "<accidental>natural</accidental></note><note><pitch><step>F</step><alter>1</alter>"
                      "<octave>5</octave></pitch><duration>4</duration><type>half</type></note>"),
         "- 1", "natural -"},
        {"a sharp and the letter an octave above",
         FirstMeasure("", "<note><pitch><step>F</step><alter>1</alter><octave>4</octave></pitch><duration>4</duration>"
                          "<type>half</type><accidental>sharp</accidental></note><note><pitch><step>F</step>"
                          "<octave>5</octave></pitch><duration>4</duration><type>half</type></note>"),
         "1 -", "sharp -"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto score = ImportedXml(Score(c.part));
        ASSERT_NE(score, nullptr);
        auto root = Exported(score.get());
        QStringList alters;
        QStringList signs;
        // The lookup gives null behind the last measure, which ends the loop without a count of
        // the measures.
        for (int m = 0; MeasureOf(*root, 0, m); ++m) {
            for (const MxElement* note : ChildrenOf(MeasureOf(*root, 0, m), MxKind::kNote)) {
                // The marker for a missing element becomes a dash, so each note adds exactly one
                // token and the joined texts can be compared by position.
                const QString alter = Path(note, {MxKind::kPitch, MxKind::kAlter});
                alters << (alter == QLatin1String("<none>") ? QStringLiteral("-") : alter);
                const QString sign = Path(note, {MxKind::kAccidental});
                signs << (sign == QLatin1String("<none>") ? QStringLiteral("-") : sign);
            }
        }
        EXPECT_EQ(alters.join(' ').toStdString(), c.alters);
        EXPECT_EQ(signs.join(' ').toStdString(), c.signs);
        auto again = ImportedXml(MxWriter::ToBytes(*root));
        ASSERT_NE(again, nullptr);
        // The written file is read once more and its notes compared with those of the first
        // reading, which catches a pitch that looks right in the tree but would be read
        // differently.
        EXPECT_TRUE(SameNotes(NotesOfScore(again.get(), true), NotesOfScore(score.get(), true)));
    }
}
// The transposition is a property of the part that stays in force, so repeating it in the second
// measure would be superfluous; the test asks that it is absent there.
TEST_F(MusicXmlExport, ATransposedPartCarriesItsTranspositionInTheFirstMeasureOnly)
{
    const QByteArray note = "<note><pitch><step>C</step><octave>5</octave></pitch><duration>8</duration><type>whole</type></note>";
    const QByteArray part = "<part id=\"P1\"><measure number=\"1\"><attributes><divisions>2</divisions>"
                            "<time><beats>4</beats><beat-type>4</beat-type></time><transpose><diatonic>-2</diatonic>"
                            "<chromatic>-3</chromatic></transpose></attributes>" + note +
                            "</measure><measure number=\"2\">" + note + "</measure></part>";
    auto score = ImportedXml(Score(part));
    auto root = Exported(score.get());
    // The search goes below the direct children here, as the transposition stands inside the
    // attributes.
    const MxElement* transpose = MeasureOf(*root, 0, 0)->Find(MxKind::kTranspose);
    ASSERT_NE(transpose, nullptr);
    // The octave change is written although the file read here gave none, and it is then 0. The
    // part sounds two steps and three semitones lower, a minor third.
    EXPECT_EQ(KindsOf(transpose), QStringList({"diatonic", "chromatic", "octave-change"}));
    EXPECT_EQ(Path(transpose, {MxKind::kDiatonic}), QStringLiteral("-2"));
    EXPECT_EQ(Path(transpose, {MxKind::kChromatic}), QStringLiteral("-3"));
    EXPECT_EQ(Path(transpose, {MxKind::kOctaveChange}), QStringLiteral("0"));
    EXPECT_EQ(MeasureOf(*root, 0, 1)->Find(MxKind::kTranspose), nullptr);
}

// The input gives both staves voice 1, which a file may do as each staff is named too. The export
// is expected to number the voices across the part, with a higher number on the lower staff.
TEST_F(MusicXmlExport, TwoStavesWriteStaffOneThenABackupThenStaffTwoWithVoicesOfTheirOwn)
{
    const QByteArray notes = "<note><pitch><step>E</step><octave>5</octave></pitch><duration>8</duration><voice>1</voice>"
                             "<type>whole</type><staff>1</staff></note><backup><duration>8</duration></backup>"
                             "<note><pitch><step>C</step><octave>3</octave></pitch><duration>8</duration><voice>1</voice>"
                             "<type>whole</type><staff>2</staff></note>";
    auto score = ImportedXml(Score(FirstMeasure("<staves>2</staves>", notes)));
    auto root = Exported(score.get());
    const MxElement* measure = MeasureOf(*root, 0, 0);
    // The full order matters: the backup must stand between the staves, as without it the lower
    // note would begin where the upper one ends. The bar line closes the list because this is the
    // last bar of the score.
    EXPECT_EQ(KindsOf(measure).join(" ").toStdString(), "print attributes note backup note barline");
    const auto written = ChildrenOf(measure, MxKind::kNote);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(Path(written[0], {MxKind::kStaff}), QStringLiteral("1"));
    EXPECT_EQ(Path(written[1], {MxKind::kStaff}), QStringLiteral("2"));
    EXPECT_GT(Path(written[1], {MxKind::kVoice}).toInt(), Path(written[0], {MxKind::kVoice}).toInt());
    // The whole note lasts 4 at the one division to the quarter the export chooses, and the backup
    // goes back by the same amount, although the input used 8 for both.
    EXPECT_EQ(Path(measure->GetChild(MxKind::kBackup), {MxKind::kDuration}), QStringLiteral("4"));
    // One clef for each staff, also where the file read here named none.
    EXPECT_EQ(ChildrenOf(measure->GetChild(MxKind::kAttributes), MxKind::kClef).size(), 2u);
}

// A key read in one staff of a piano and not in the other stays that staff's: the keys are numbered by staff
// where the staves differ, one key serves both where they agree, and the file reads back to the same keys.
TEST_F(MusicXmlExport, TheStavesOfOnePartKeepKeysOfTheirOwn)
{
    // A rest on each staff with a backup between them, which makes a full bar of 8 divisions for
    // both staves. It serves all three measures, so only the keys differ from bar to bar.
    const QByteArray whole = "<note><rest/><duration>8</duration><voice>1</voice><staff>1</staff></note>"
                             "<backup><duration>8</duration></backup>"
                             "<note><rest/><duration>8</duration><voice>5</voice><staff>2</staff></note>";
    // The first measure has one key for both staves, the second a key for each staff by number,
    // and the third one common key again. This goes from agreement to difference and back.
    const QByteArray xml = Score(
        "<part id=\"P1\"><measure "
        "number=\"1\"><attributes><divisions>2</divisions><key><fifths>-2</fifths></key>"
        "<time><beats>4</beats><beat-type>4</beat-type></time><staves>2</staves></attributes>" +
        whole +
        "</measure><measure number=\"2\"><attributes><key number=\"1\"><fifths>-3</fifths></key>"
        "<key number=\"2\"><fifths>-2</fifths></key></attributes>" +
        whole + "</measure><measure number=\"3\"><attributes><key><fifths>0</fifths></key></attributes>" +
        whole + "</measure></part>");
    auto score = ImportedXml(xml);
    ASSERT_EQ(score->GetStaffCount(), 2);
    // If the reading had already merged the keys, the export could not be blamed for it, so the
    // lower staff is checked first: two flats in the second bar, where the upper staff has three.
    ASSERT_EQ(score->GetStaffAt(1)->GetBarAt(1)->GetKeyAcciCount(), 2)
        << "the import keeps the lower staff's key";
    auto root = Exported(score.get());
    struct Written
    {
        int measure;
        // An empty number means the key stands for all staves of the part. A missing attribute
        // reads as an empty text and so compares equal to the null string used in the table.
        std::vector<std::pair<QString, QString>> keys; // number attribute, fifths
    };
    const Written kWritten[] = {
        {0, {{QString(), QStringLiteral("-2")}}},
        {1, {{QStringLiteral("1"), QStringLiteral("-3")}, {QStringLiteral("2"), QStringLiteral("-2")}}},
        {2, {{QString(), QStringLiteral("0")}}},
    };
    for (const Written& w : kWritten) {
        const MxElement* measure = MeasureOf(*root, 0, w.measure);
        ASSERT_TRUE(measure) << w.measure;
        std::vector<std::pair<QString, QString>> keys;
        // All keys of the measure are taken, in file order, so a superfluous third key or a
        // swapped pair fails as surely as a wrong value.
        for (const MxElement* key : ChildrenOf(measure->GetChild(MxKind::kAttributes), MxKind::kKey))
            keys.emplace_back(key->GetAttribute("number"), Path(key, {MxKind::kFifths}));
        EXPECT_EQ(keys, w.keys) << "measure " << w.measure + 1;
    }
    auto again = ImportedXml(MxWriter::ToBytes(*root));
    ASSERT_EQ(again->GetStaffCount(), 2);
    // Both staves are compared in all three bars, so a key that spills over to the other staff or
    // lasts too long after the change is noticed.
    for (int staff = 0; staff < 2; ++staff) {
        for (int bar = 0; bar < 3; ++bar)
            EXPECT_EQ(again->GetStaffAt(staff)->GetBarAt(bar)->GetKeyAcciCount(),
                      score->GetStaffAt(staff)->GetBarAt(bar)->GetKeyAcciCount())
                << staff << " " << bar;
    }
}

TEST_F(MusicXmlExport, RestsTupletsAndLateVoicesKeepTheirTimes)
{
    // Voice 1: a triplet of eighths and a dotted half; voice 2 starts on beat 3 with a half rest's worth
    // of nothing before it.
    const QByteArray triplet = "<time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification>";
    // Twelve divisions to the quarter make a triplet eighth 12 / 3 = 4. Three of them fill the
    // first beat, and the dotted half rest of 36 brings the voice to 48, the whole bar.
    QByteArray notes;
    for (int i = 0; i < 3; ++i)
        notes += "<note><pitch><step>G</step><octave>4</octave></pitch><duration>4</duration><voice>1</voice><type>eighth</type>" + triplet + "</note>";
    // The backup of 48 returns to the start of the bar and the forward of 24 skips two quarters,
    // so the second voice enters on the third beat and its half note reaches the end.
    notes += "<note><rest/><duration>36</duration><voice>1</voice><type>half</type><dot/></note>"
             "<backup><duration>48</duration></backup><forward><duration>24</duration></forward>"
             "<note><pitch><step>D</step><octave>4</octave></pitch><duration>24</duration><voice>2</voice><type>half</type></note>";
    QByteArray part = "<part id=\"P1\"><measure number=\"1\"><attributes><divisions>12</divisions>"
                      "<time><beats>4</beats><beat-type>4</beat-type></time></attributes>" + notes + "</measure></part>";
    auto score = ImportedXml(Score(part));
    auto root = Exported(score.get());
    const MxElement* measure = MeasureOf(*root, 0, 0);
    const auto written = ChildrenOf(measure, MxKind::kNote);
    // Three triplet notes, the rest and the late half note. The silence before the late voice is a
    // forward and does not count as a note.
    ASSERT_EQ(written.size(), 5u);
    // Three divisions a quarter hold the triplet's thirds and everything else.
    EXPECT_EQ(Path(measure, {MxKind::kAttributes, MxKind::kDivisions}), QStringLiteral("3"));
    // The triplet eighth goes from 4 of 12 to 1 of 3. By the same factor of four the rest goes
    // from 36 to 9, and the forward and the half note from 24 to 6.
    EXPECT_EQ(Path(written[0], {MxKind::kDuration}), QStringLiteral("1"));
    EXPECT_EQ(Path(written[0], {MxKind::kTimeModification, MxKind::kActualNotes}), QStringLiteral("3"));
    EXPECT_EQ(Path(written[0], {MxKind::kTimeModification, MxKind::kNormalNotes}), QStringLiteral("2"));
    ASSERT_NE(written[3]->GetChild(MxKind::kRest), nullptr);
    EXPECT_EQ(Path(written[3], {MxKind::kDuration}), QStringLiteral("9"));
    // The tuplet ends with its three notes; a ratio left on the rest would make a reader take it
    // as part of the triplet.
    EXPECT_EQ(written[3]->GetChild(MxKind::kTimeModification), nullptr);
    const MxElement* forward = measure->GetChild(MxKind::kForward);
    ASSERT_NE(forward, nullptr);
    EXPECT_EQ(Path(forward, {MxKind::kDuration}), QStringLiteral("6"));
    EXPECT_EQ(Path(written[4], {MxKind::kDuration}), QStringLiteral("6"));
}

// A late voice whose silent time recognition held with a hidden rest has no music there: the time is a move
// on, whether or not the voice tables were brought up to date since, and after the score was saved and read
// again. A rest someone hid (an imported file's), or one in a voice short of its bar, stays a hidden rest.
TEST_F(MusicXmlExport, RestsHoldingAVoicesSilenceAreWrittenAsForwards)
{
    // Each case is exported four times: from the score as read and from its stored copy, before
    // and after the voice tables are updated. All four results must be alike.
    struct Case
    {
        const char* name;
        // Set on the rests after reading. It tells a rest that only keeps the place of silence
        // from one that was hidden on purpose.
        bool holdsSilence;
        // Together with the half note of 4 behind it, a rest of 4 fills the bar of 8, while a rest
        // of 2 leaves the second voice at 6.
        int hiddenRestDivisions; // a quarter is 2
        // What the table must hold for the second voice once it has been updated; it is not looked
        // at before that.
        unsigned char voiceState;
        bool forward;
    };
    const Case cases[] = {
        {"silence held, voice filled", true, 4, 5, true},
        {"silence held, voice short of its bar", true, 2, 1, false},
        {"rest hidden by hand, voice filled", false, 4, 0, false},
    };
    for (const Case& c : cases) {
        QByteArray notes;
        for (int i = 0; i < 4; ++i)
            notes += "<note><pitch><step>E</step><octave>5</octave></pitch><duration>2</duration>"
                     "<voice>1</voice><type>quarter</type></note>";
        // The backup takes the second voice to the start of the bar, where a rest marked as not
        // printed comes before the half note.
        notes += "<backup><duration>8</duration></backup><note print-object=\"no\"><rest/><duration>" +
                 QByteArray::number(c.hiddenRestDivisions) + "</duration><voice>2</voice><type>" +
                 (c.hiddenRestDivisions == 4 ? "half" : "quarter") +
                 "</type></note><note><pitch><step>C</step><octave>4</octave></pitch><duration>4</duration>"
                 "<voice>2</voice><type>half</type></note>";
        auto read = ImportedXml(Score(FirstMeasure("", notes)));
        // The flag is set on the objects directly, because the file read here only says that the
        // rest is hidden, not why.
        for (CScObject* sub = read->GetStaffAt(0)->GetBarAt(0)->GetFirstSubObject(); sub;
             sub = sub->GetNextObject()) {
            if (auto* rest = qobject_cast<CScRest*>(sub))
                rest->SetHoldsSilence(c.holdsSilence);
        }
        // The copy is made after the flag is set, so it can pass only if the flag is stored with
        // the rest and read back.
        std::unique_ptr<CScScore> stored = StreamedAgain(read.get());
        ASSERT_TRUE(stored) << c.name;
        for (CScScore* score : {read.get(), stored.get()}) {
            CScBar* bar = score->GetStaffAt(0)->GetBarAt(0);
            // The pass with the tables untouched has to come first: the update changes the score
            // itself, and a second round could no longer see the earlier state.
            for (bool tablesUpdated : {false, true}) {
                const std::string name =
                    QStringLiteral("%1, %2, tables %3")
                        .arg(QLatin1String(c.name), score == read.get() ? "as built" : "stored",
                             tablesUpdated ? "updated" : "as they were")
                        .toStdString();
                if (tablesUpdated) {
                    // The first voice is full in every case and is expected at 0; only the state
                    // of the second depends on the row.
                    score->UpdateAllVoiceInfo();
                    EXPECT_EQ(bar->GetVoiceInfo(1), 0) << name;
                    EXPECT_EQ(bar->GetVoiceInfo(2), c.voiceState) << name;
                }
                auto root = Exported(score);
                const MxElement* measure = MeasureOf(*root, 0, 0);
                const auto written = ChildrenOf(measure, MxKind::kNote);
                const auto forwards = ChildrenOf(measure, MxKind::kForward);
                ASSERT_FALSE(written.empty()) << name;
                if (c.forward) {
                    ASSERT_EQ(forwards.size(), 1u) << name;
                    const int divisions = Path(measure, {MxKind::kAttributes, MxKind::kDivisions}).toInt();
                    // The silence lasts two quarters whatever number of divisions the export has
                    // chosen, so the expected length is worked out from the divisions it wrote.
                    EXPECT_EQ(Path(forwards[0], {MxKind::kDuration}).toInt(), 2 * divisions) << name;
                    // The move belongs to the voice that enters after it, whose note is the last
                    // one written.
                    EXPECT_EQ(Path(forwards[0], {MxKind::kVoice}), Path(written.back(), {MxKind::kVoice}))
                        << name;
                    EXPECT_EQ(written.size(), 5u) << name;
                } else {
                    // Here the rest stays a note element. The four quarters of the first voice
                    // take the indexes 0 to 3, so the hidden rest is at 4 and the half note behind
                    // it makes six.
                    EXPECT_TRUE(forwards.empty()) << name;
                    ASSERT_EQ(written.size(), 6u) << name;
                    EXPECT_NE(written[4]->GetChild(MxKind::kRest), nullptr) << name;
                    EXPECT_EQ(written[4]->GetAttribute("print-object"), QStringLiteral("no")) << name;
                }
                EXPECT_EQ(Path(written.back(), {MxKind::kPitch, MxKind::kStep}), QStringLiteral("C")) << name;
            }
        }
    }
}

// The new clef must stand between the second and third quarters, since a reader applies it to what
// follows it in the file. It stays in force, so the next bar does not repeat it.
TEST_F(MusicXmlExport, AClefChangeInsideABarStandsBetweenItsNotes)
{
    const QByteArray quarter = "<note><pitch><step>C</step><octave>4</octave></pitch><duration>2</duration><type>quarter</type></note>";
    const QByteArray part = "<part id=\"P1\"><measure number=\"1\"><attributes><divisions>2</divisions><time><beats>4</beats>"
                            "<beat-type>4</beat-type></time></attributes>" + quarter + quarter +
                            "<attributes><clef><sign>F</sign><line>4</line></clef></attributes>" + quarter + quarter +
                            "</measure><measure number=\"2\">" + quarter + quarter + quarter + quarter + "</measure></part>";
    auto score = ImportedXml(Score(part));
    auto root = Exported(score.get());
    const MxElement* first = MeasureOf(*root, 0, 0);
    // No bar line element ends this list, as a plain line between two bars is not written; lists
    // that end in one come from scores where this bar is the last.
    EXPECT_EQ(KindsOf(first).join(' ').toStdString(), "print attributes note note attributes note note");
    const auto attributes = ChildrenOf(first, MxKind::kAttributes);
    ASSERT_EQ(attributes.size(), 2u);
    EXPECT_EQ(Path(attributes[1], {MxKind::kClef, MxKind::kSign}), QStringLiteral("F"));
    EXPECT_EQ(MeasureOf(*root, 0, 1)->Find(MxKind::kClef), nullptr);
}

// A clef change before the second quarter of the lower voice, while the upper voice holds a half note: it is
// written at that quarter's time, not before the upper voice's next note, and the file read back keeps the
// quarters after it in the new clef.
TEST_F(MusicXmlExport, AClefChangeStandsAtTheTimeOfTheNoteItPrecedesInAnyVoice)
{
    // Durations are counted at two divisions to the quarter, so a half is 4 and a quarter 2; the
    // type is passed separately and must agree with the duration.
    auto note = [](const char* step, int octave, int voice, int duration, const char* type) {
        return QByteArray("<note><pitch><step>") + step + "</step><octave>" + QByteArray::number(octave) +
               "</octave></pitch><duration>" + QByteArray::number(duration) + "</duration><voice>" +
               QByteArray::number(voice) + "</voice><type>" + type + "</type></note>";
    };
    const QByteArray halves = note("C", 5, 1, 4, "half") + note("C", 5, 1, 4, "half");
    // The clef stands behind the first quarter of the lower voice, one beat into the bar, while
    // the first half note of the upper voice lasts until beat three.
    const QByteArray quarters =
        note("E", 4, 2, 2, "quarter") + "<attributes><clef><sign>F</sign><line>4</line></clef></attributes>" +
        note("E", 3, 2, 2, "quarter") + note("E", 3, 2, 2, "quarter") + note("E", 3, 2, 2, "quarter");
    auto score =
        ImportedXml(Score(FirstMeasure("<clef><sign>G</sign><line>2</line></clef>",
                                       halves + "<backup><duration>8</duration></backup>" + quarters)));
    ASSERT_TRUE(score);
    auto root = Exported(score.get());
    // Where the measure's cursor stands at each clef, in quarters.
    auto clefTimes = [](const MxElement& written) {
        const MxElement* measure = MeasureOf(written, 0, 0);
        long long divisions = 1;
        long long cursor = 0;
        QList<double> times;
        for (const auto& child : measure->GetChildren()) {
            const long long duration = child->FindInt(MxKind::kDuration, 0);
            if (child->GetKind() == MxKind::kAttributes) {
                // A later attributes element may carry a clef only, so the divisions in force are
                // kept as the default. The lower bound of 1 keeps the division below from ever
                // dividing by zero.
                divisions = std::max<long long>(1, child->FindInt(MxKind::kDivisions, divisions));
                // A bass clef gives its time in quarters, a treble clef a plain -1. The expected
                // list therefore reads: first the treble clef, then the bass clef one quarter into
                // the bar.
                for (const MxElement* clef : ChildrenOf(child.get(), MxKind::kClef))
                    times << (Path(clef, {MxKind::kSign}) == QStringLiteral("F") ? double(cursor) / divisions
                                                                                 : -1.0);
            } else if (child->GetKind() == MxKind::kNote && !child->GetChild(MxKind::kChord) &&
                       !child->GetChild(MxKind::kGrace)) {
                // Only notes that take time of their own reach this line. The further notes of a
                // chord start together with the first one and grace notes have no duration, so
                // counting either would push the cursor too far.
                cursor += duration;
            } else if (child->GetKind() == MxKind::kBackup) {
                // A backup moves the cursor towards the start of the bar. Without this step the
                // clef in the second voice would seem to stand after the whole first voice.
                cursor -= duration;
            } else if (child->GetKind() == MxKind::kForward) {
                cursor += duration;
            }
        }
        return times;
    };
    EXPECT_EQ(clefTimes(*root), (QList<double>{-1.0, 1.0}))
        << "the treble clef first, the bass clef at the second beat";
    auto again = ImportedXml(MxWriter::ToBytes(*root));
    ASSERT_TRUE(again);
    // The lower voice's last three quarters stand where the bass clef writes an E3, as they were read.
    QList<int> before;
    QList<int> after;
    // The same walk is made over both scores; the reference in the loop picks the list to fill, so
    // the two cannot differ by the way they were gathered.
    for (auto* each : {score.get(), again.get()}) {
        QList<int>& ys = each == score.get() ? before : after;
        for (CScObject* sub = each->GetStaffAt(0)->GetBarAt(0)->GetFirstSubObject(); sub;
             sub = sub->GetNextObject()) {
            // The time and the height of the first head go into the list one after the other. The
            // height depends on the clef in force, so a clef that comes back at another time moves
            // some head and the lists differ.
            if (auto* chord = qobject_cast<CScStem*>(sub))
                ys << chord->GetTimePosition() << chord->GetNoteHead(0)->GetPosY();
        }
    }
    EXPECT_EQ(after, before);
}

TEST_F(MusicXmlExport, AClefIsWrittenAsItPlacesTheHeadsAndHiddenWhereTheStaffDrawsNone)
{
    const struct
    {
        int clefType;
        const char* sign;
        const char* line;
        const char* printObject;
        // Equals the type set for 1, 5 and 0; the types 7, 8 and 16 come back as 5, 6 and 0.
        int readBack; // the clef the written file gives the staff when read
    } cases[] = {
        // Treble and alto; the combined clefs in alto and tenor position; none, and a number staff's, both
        // read back as a staff without a clef.
        {1, "G", "2", "", 1}, {5, "C", "3", "", 5},   {7, "C", "3", "", 5},
        {8, "C", "4", "", 6}, {0, "G", "2", "no", 0}, {16, "G", "2", "no", 0},
    };
    const QByteArray note = "<note><pitch><step>A</step><octave>4</octave></pitch><duration>8</duration>"
                            "<type>whole</type></note>";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clefType);
        auto score = ImportedXml(Score(FirstMeasure("", note)));
        score->GetStaffAt(0)->GetBarAt(0)->SetClefType(c.clefType);
        auto root = Exported(score.get());
        const MxElement* clef = MeasureOf(*root, 0, 0)->Find(MxKind::kClef);
        ASSERT_NE(clef, nullptr);
        EXPECT_EQ(Path(clef, {MxKind::kSign}), QLatin1String(c.sign));
        EXPECT_EQ(Path(clef, {MxKind::kLine}), QLatin1String(c.line));
        // An empty text is what a missing attribute gives, so a clef that is drawn must not carry
        // the attribute at all.
        EXPECT_EQ(clef->GetAttribute("print-object"), QLatin1String(c.printObject));
        const MxElement* note = MeasureOf(*root, 0, 0)->GetChild(MxKind::kNote);
        // The note was read as A4 before the clef was changed, and its written step must still be
        // A under each of the clefs.
        EXPECT_EQ(Path(note, {MxKind::kPitch, MxKind::kStep}), QStringLiteral("A"));

        auto again = ImportedXml(MxWriter::ToBytes(*root));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->GetStaffAt(0)->GetBarAt(0)->GetClefType(), c.readBack);
        // A second writing from the score read back shows that the result has settled: a hidden
        // clef stays hidden and the note keeps its letter.
        auto rewritten = Exported(again.get());
        const MxElement* clefAgain = MeasureOf(*rewritten, 0, 0)->Find(MxKind::kClef);
        ASSERT_NE(clefAgain, nullptr);
        EXPECT_EQ(clefAgain->GetAttribute("print-object"), QLatin1String(c.printObject));
        EXPECT_EQ(Path(MeasureOf(*rewritten, 0, 0)->GetChild(MxKind::kNote), {MxKind::kPitch, MxKind::kStep}),
                  QStringLiteral("A"));
    }
}

// Both runs say in the file that the first measure is number 0 and implicit. Only its content
// decides what is written: a single quarter in 3/4 is an upbeat, a full first bar is not.
TEST_F(MusicXmlExport, AnUpbeatIsBarZeroMarkedImplicitInTheMeterOfTheBarsAfterIt)
{
    const QByteArray quarter = "<note><pitch><step>C</step><octave>4</octave></pitch><duration>2</"
                               "duration><type>quarter</type></note>";
    for (bool upbeat : {true, false}) {
        SCOPED_TRACE(upbeat);
        // One quarter fills a third of the 3/4 bar, three quarters fill all of it.
        const QByteArray opening = upbeat ? quarter : quarter + quarter + quarter;
        const QByteArray part =
            "<part id=\"P1\"><measure number=\"0\" implicit=\"yes\"><attributes><divisions>2</divisions>"
            "<time><beats>3</beats><beat-type>4</beat-type></time></attributes>" +
            opening + "</measure><measure number=\"1\">" + quarter + quarter + quarter + "</measure></part>";
        auto score = ImportedXml(Score(part));
        auto root = Exported(score.get());
        const MxElement* first = MeasureOf(*root, 0, 0);
        const MxElement* second = MeasureOf(*root, 0, 1);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        // With an upbeat the bars are numbered 0 and 1; without it the number in the file is
        // dropped and they are 1 and 2.
        EXPECT_EQ(first->GetAttribute("number"), upbeat ? QStringLiteral("0") : QStringLiteral("1"));
        EXPECT_EQ(first->GetAttribute("implicit"), upbeat ? QStringLiteral("yes") : QString());
        EXPECT_EQ(second->GetAttribute("number"), upbeat ? QStringLiteral("1") : QStringLiteral("2"));
        // The meter stays 3/4 for the short bar too. Were the length of its music written as the
        // meter, a new time would be needed in the second measure, which the last check rules out.
        EXPECT_EQ(Path(first, {MxKind::kAttributes, MxKind::kTime, MxKind::kBeats}), QStringLiteral("3"));
        EXPECT_EQ(Path(first, {MxKind::kAttributes, MxKind::kTime, MxKind::kBeatType}), QStringLiteral("4"));
        EXPECT_EQ(second->Find(MxKind::kTime), nullptr);
    }
}

// A bar the music divides at a double or repeat bar line is one bar of the count: its second half is numbered
// apart and implicit, and the bars after it keep their numbers. A line between two short bars that do not
// fill the meter together, or a plain line, divides nothing.
TEST_F(MusicXmlExport, TheSecondHalfOfADividedBarIsImplicitAndOutsideTheCount)
{
    // At two divisions to the quarter an eighth lasts 1, so the six eighths of a 6/8 bar make 6
    // divisions.
    const QByteArray eighth = "<note><pitch><step>E</step><octave>4</octave></pitch><duration>1</duration>"
                              "<type>eighth</type></note>";
    struct Case
    {
        const char* name;
        QByteArray line; // the barline closing the second measure, or the print opening the third
        int before;      // eighths before it
        int after;       // eighths after it
        bool shortened; // each half's column as long as what it holds, the meter the printed one (recognised)
        QStringList numbers;
    };
    const QByteArray doubleLine = "<barline location=\"right\"><bar-style>light-light</bar-style></barline>";
    const QByteArray endRepeat = "<barline location=\"right\"><bar-style>light-heavy</bar-style>"
                                 "<repeat direction=\"backward\"/></barline>";
    const QByteArray systemEnd = "<print new-system=\"yes\"/>";
    // The halves have to add up to the meter. Five and one make the six eighths of a bar, and the
    // second half becomes X1 with the next bar at 3; five and two make seven, so both are bars of
    // their own and the count runs to 4.
    const Case cases[] = {
        {"five and one across a double line", doubleLine, 5, 1, false, {"1", "2", "X1", "3"}},
        {"recognised halves across a double line", doubleLine, 5, 1, true, {"1", "2", "X1", "3"}},
        {"two and four across an end repeat", endRepeat, 2, 4, false, {"1", "2", "X1", "3"}},
        {"five and one across a plain line", QByteArray(), 5, 1, false, {"1", "2", "3", "4"}},
        {"five and one across a system's end", systemEnd, 5, 1, false, {"1", "2", "X1", "3"}},
        {"five and two across a double line", doubleLine, 5, 2, false, {"1", "2", "3", "4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first and last measures are full bars, so the divided one has a normal bar on either
        // side and the numbering after it can be seen.
        const int eighths[] = {6, c.before, c.after, 6};
        QByteArray part = "<part id=\"P1\">";
        for (int m = 0; m < 4; ++m) {
            part += "<measure number=\"" + QByteArray::number(m + 1) + "\">";
            // A system break is stated in the print element that opens the third measure, whereas
            // a bar line closes the second. The same field holds either, so it is compared with
            // the break to find its place.
            if (m == 2 && c.line == systemEnd)
                part += systemEnd;
            if (m == 0)
                part += "<attributes><divisions>2</divisions><time><beats>6</beats><beat-type>8</beat-type></"
                        "time>"
                        "</attributes>";
            for (int e = 0; e < eighths[m]; ++e)
                part += eighth;
            if (m == 1 && c.line != systemEnd)
                part += c.line;
            part += "</measure>";
        }
        part += "</part>";
        auto score = ImportedXml(Score(part));
        if (c.shortened) {
            // The columns at indexes 1 and 2 are the two halves. For five and one they are set to
            // 5/8 and 1/8, while the printed meter remains 6/8.
            score->GetPartList()->GetGuideBarAt(1)->SetBarTime(CMFraction(c.before, 8), false);
            score->GetPartList()->GetGuideBarAt(2)->SetBarTime(CMFraction(c.after, 8), false);
        }
        auto root = Exported(score.get());
        QStringList numbers;
        QStringList implicit;
        for (int m = 0; m < 4; ++m) {
            const MxElement* measure = MeasureOf(*root, 0, m);
            ASSERT_NE(measure, nullptr);
            numbers << measure->GetAttribute("number");
            implicit << measure->GetAttribute("implicit");
        }
        EXPECT_EQ(numbers, c.numbers);
        // Only the third measure may be implicit, and only in the cases that number it X1;
        // elsewhere the attribute must be missing, which reads as an empty text.
        EXPECT_EQ(implicit,
                  (QStringList{QString(), QString(), c.numbers[2] == "X1" ? "yes" : QString(), QString()}));
        // The view numbers the bars alike, a number over every bar: none over a second half.
        CScScoreHeadView* view = score->GetHeadView();
        ASSERT_NE(view, nullptr);
        view->SetViewFlag0(true);
        view->SetViewFlag4(false);
        // The step between numbered bars: 1 asks for a number over each bar. It has to be set
        // before the update below, which works from the view's settings.
        view->SetViewValue(1);
        score->UpdateBarNumberMsgs();
        QStringList shown;
        for (int m = 0; m < 4; ++m) {
            auto* number = qobject_cast<CScBarNumberMsg*>(
                score->GetPartList()->GetGuideBarAt(m)->FindSubObject(ScKind::kBarNumber));
            // A column without a number object is entered as X1, so the list from the view can be
            // compared with the measure numbers directly. A number missing over an ordinary bar
            // would show up as a difference.
            shown << (number ? QString::number(number->GetShownNumber()) : QStringLiteral("X1"));
        }
        EXPECT_EQ(shown, c.numbers);
    }
}

// The measures are numbered as the score's bar numbers show them: a second movement that counts from 1 again,
// or a start the user chose, goes into the file, from the column whose number has the offset on.
TEST_F(MusicXmlExport, MeasuresAreNumberedAsTheScoresBarNumbersShowThem)
{
    const QByteArray whole = "<note><pitch><step>E</step><octave>4</octave></pitch><duration>8</duration>"
                             "<type>whole</type></note>";
    // Five full bars numbered 1 to 5 in the file, so what differs in the cases below comes from
    // the offsets alone.
    QByteArray part = "<part id=\"P1\">";
    for (int m = 0; m < 5; ++m) {
        part += "<measure number=\"" + QByteArray::number(m + 1) + "\">";
        if (m == 0)
            part += "<attributes><divisions>2</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                    "</attributes>";
        part += whole + "</measure>";
    }
    part += "</part>";
    // The number shown is the bar's own count plus the offset in force. With -2 from the third bar
    // on, bars 3, 4 and 5 become 1, 2 and 3; with 12 from the start, bar 1 becomes 13.
    const struct
    {
        const char* name;
        int every;                // the view numbers every nth bar
        QVector<int> offsets;     // the offset given to each column's number, where it has one
        QStringList numbers;
    } cases[] = {
        {"no offset", 1, {0, 0, 0, 0, 0}, {"1", "2", "3", "4", "5"}},
        {"counting from 1 again at the third bar", 1, {0, 0, -2, -2, -2}, {"1", "2", "1", "2", "3"}},
        // The bars between two numbers take the offset of the number before them.
        {"a number every second bar", 2, {0, 0, -2, 0, -2}, {"1", "2", "1", "2", "3"}},
        {"a start the user chose", 1, {12, 12, 12, 12, 12}, {"13", "14", "15", "16", "17"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto score = ImportedXml(Score(part));
        CScScoreHeadView* view = score->GetHeadView();
        ASSERT_NE(view, nullptr);
        view->SetViewFlag0(true);
        view->SetViewFlag4(false);
        view->SetViewValue(static_cast<short>(c.every));
        // The settings must be made before this call and the offsets given after it, since the
        // offsets are stored on the number objects it leaves in the columns.
        score->UpdateBarNumberMsgs();
        for (int m = 0; m < 5; ++m) {
            // With a number at every second bar, some columns have no object and are passed over.
            // The fourth bar's 0 is then never stored, and the bar takes the -2 of the third: 4 -
            // 2 = 2.
            if (auto* number = qobject_cast<CScBarNumberMsg*>(
                    score->GetPartList()->GetGuideBarAt(m)->FindSubObject(ScKind::kBarNumber)))
                number->SetOffsetNumber(static_cast<short>(c.offsets[m]));
        }
        auto root = Exported(score.get());
        QStringList numbers;
        QStringList shown;
        for (int m = 0; m < 5; ++m) {
            const MxElement* measure = MeasureOf(*root, 0, m);
            ASSERT_NE(measure, nullptr);
            numbers << measure->GetAttribute("number");
            // The function of the score that names a column's number must agree with the file,
            // also for columns that show none.
            shown << QString::number(
                CScBarNumberMsg::NumberOfColumn(score->GetPartList()->GetGuideBarAt(m)));
        }
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(shown, c.numbers);
    }
}

// In the scan layout the time position of a note is where it was printed and no musical time. Read
// as times, the uneven steps between the notes would ask for moves between them.
TEST_F(MusicXmlExport, InTheScanLayoutAVoicesNotesFollowOneAnother)
{
    QByteArray notes;
    for (const char* step : {"C", "E", "G"})
        notes += QByteArray("<note><pitch><step>") + step + "</step><octave>4</octave></pitch><duration>2</duration><type>quarter</type></note>";
    auto score = ImportedXml(Score(FirstMeasure("", notes)));
    // A recognised bar keeps the places its notes were printed at.
    const short printed[] = {1008, 1191, 1416};
    int n = 0;
    for (CScObject* sub = score->GetStaffAt(0)->GetBarAt(0)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        // The places replace the times the reading gave, one for each note in order. The limit
        // keeps the index within the three values even if the bar held more notes.
        if (qobject_cast<CScBaseNote*>(sub) && n < 3)
            sub->SetTimePosition(printed[n++]);
    }
    ASSERT_EQ(n, 3);
    // The mode belongs to the whole application, so it is kept here and put back right after the
    // export; other tests would otherwise run in the scan layout.
    const int mode = ApplicationMode::Get();
    ApplicationMode::Set(ApplicationMode::kScan);
    auto root = Exported(score.get());
    ApplicationMode::Set(mode);
    const MxElement* measure = MeasureOf(*root, 0, 0);
    // There is no forward between the notes, and none for the last quarter of the 4/4 bar, which
    // the three notes leave open.
    EXPECT_EQ(KindsOf(measure).join(' ').toStdString(), "print attributes note note note barline");
}

// A recognised score's whole rest alone in a 3/4 bar rests through the bar, not for four quarters.
TEST_F(MusicXmlExport, InTheScanLayoutAWholeRestAloneTakesItsBarsLength)
{
    // The rest is given four quarters, one more than the 3/4 bar holds, as a whole rest has by its
    // type.
    const QByteArray part = "<part id=\"P1\"><measure number=\"1\"><attributes><divisions>1</divisions><time><beats>3</beats>"
                            "<beat-type>4</beat-type></time></attributes><note><rest/><duration>4</duration><type>whole</type>"
                            "</note></measure></part>";
    auto score = ImportedXml(Score(part));
    const int mode = ApplicationMode::Get();
    // Set only around the export, so that the reading runs in the usual mode, and put back before
    // the checks, which may leave the test early.
    ApplicationMode::Set(ApplicationMode::kScan);
    auto root = Exported(score.get());
    ApplicationMode::Set(mode);
    const MxElement* rest = MeasureOf(*root, 0, 0)->GetChild(MxKind::kNote);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->GetChild(MxKind::kRest)->GetAttribute("measure"), QStringLiteral("yes"));
    const int divisions = Path(MeasureOf(*root, 0, 0), {MxKind::kAttributes, MxKind::kDivisions}).toInt();
    // Three quarters in whatever divisions were written. The length taken from the type would be
    // four times the divisions.
    EXPECT_EQ(Path(rest, {MxKind::kDuration}).toInt(), 3 * divisions);
}

// Eight bars of rest, with bars 3 to 6 joined into one multiple rest. The file must still have a
// measure for each bar, so the bars behind the sign can be counted.
TEST_F(MusicXmlExport, AMultipleRestStandsForItsBarsAndTheNumbersCountOn)
{
    QByteArray part = "<part id=\"P1\">";
    for (int m = 1; m <= 8; ++m) {
        part += "<measure number=\"" + QByteArray::number(m) + "\">";
        if (m == 1)
            part += "<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time></attributes>";
        // The count includes the bar that carries it: 4 from the third bar covers bars 3, 4, 5 and
        // 6.
        if (m == 3)
            part += "<attributes><measure-style><multiple-rest>4</multiple-rest></measure-style></attributes>";
        part += "<note><rest measure=\"yes\"/><duration>4</duration></note></measure>";
    }
    auto score = ImportedXml(Score(part + "</part>"));
    auto root = Exported(score.get());
    EXPECT_EQ(Path(MeasureOf(*root, 0, 2), {MxKind::kAttributes, MxKind::kMeasureStyle, MxKind::kMultipleRest}),
              QStringLiteral("4"));
    // The indexes 3 to 5 are bars 4 to 6, the ones covered after the bar with the sign. Their
    // numbers are the index plus one.
    for (int m = 3; m <= 5; ++m) {
        const MxElement* filler = MeasureOf(*root, 0, m);
        ASSERT_NE(filler, nullptr);
        EXPECT_EQ(filler->GetAttribute("number"), QString::number(m + 1));
        // Nothing of its own is shown, but it rests through its bar for a reader that sums durations.
        EXPECT_EQ(KindsOf(filler), QStringList({"note"}));
        EXPECT_EQ(filler->GetChild(MxKind::kNote)->GetChild(MxKind::kRest)->GetAttribute("measure"), QStringLiteral("yes"));
        EXPECT_EQ(Path(filler, {MxKind::kNote, MxKind::kDuration}), QStringLiteral("4"));
    }
    // The first bar after the rest goes on with 7, as the covered bars take part in the count.
    EXPECT_EQ(MeasureOf(*root, 0, 6)->GetAttribute("number"), QStringLiteral("7"));
    EXPECT_FALSE(ChildrenOf(MeasureOf(*root, 0, 6), MxKind::kNote).empty());
}

// The bar lines a multiple rest covers are still the bars' own: a repeat that ends with the rest's last
// bar, or a final bar line there, is written in that bar.
TEST_F(MusicXmlExport, ARepeatEndingWithAMultipleRestIsKept)
{
    // The same eight bars with bars 3 to 6 under one rest, now with an end repeat on bar 6, the
    // last one covered.
    QByteArray part = "<part id=\"P1\">";
    for (int m = 1; m <= 8; ++m) {
        part += "<measure number=\"" + QByteArray::number(m) + "\">";
        if (m == 1)
            part += "<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></"
                    "time></attributes>";
        if (m == 3)
            part +=
                "<attributes><measure-style><multiple-rest>4</multiple-rest></measure-style></attributes>";
        part += "<note><rest measure=\"yes\"/><duration>4</duration></note>";
        if (m == 6)
            part += "<barline location=\"right\"><bar-style>light-heavy</bar-style><repeat "
                    "direction=\"backward\"/></barline>";
        part += "</measure>";
    }
    auto score = ImportedXml(Score(part + "</part>"));
    // Makes sure that the reading put the repeat on the sixth bar; without it the export would
    // have nothing to keep.
    ASSERT_EQ(score->GetStaffAt(0)->GetBarAt(5)->GetEndBarLineKind(), 3);
    auto root = Exported(score.get());
    const MxElement* last = MeasureOf(*root, 0, 5);
    ASSERT_NE(last, nullptr);
    // Bar 6 has its silent rest and its bar line, and nothing else: neither attributes nor a print
    // element.
    EXPECT_EQ(KindsOf(last), QStringList({"note", "barline"}));
    EXPECT_EQ(Path(last, {MxKind::kBarline, MxKind::kBarStyle}), QStringLiteral("light-heavy"));
    const MxElement* repeat = last->Find(MxKind::kRepeat);
    ASSERT_NE(repeat, nullptr);
    EXPECT_EQ(repeat->GetAttribute("direction"), QStringLiteral("backward"));
    // The bars before it inside the rest have none.
    EXPECT_EQ(KindsOf(MeasureOf(*root, 0, 4)), QStringList({"note"}));
}

// An ending drawn on into the next ending's first bar stops before it: each is closed once.
TEST_F(MusicXmlExport, AnEndingRunningIntoTheNextStopsWhereTheNextStarts)
{
    auto score = kit::MakeNewScore({QStringLiteral("Flute")}, 5);
    CScStaff* staff = score->GetStaffAt(0);
    // The first ending starts at index 1 and the second at index 2, that is in bars 2 and 3.
    for (int b : {1, 2}) {
        auto* ending = new CScEndingMsg(staff->GetBarAt(b));
        ending->SetLabel(QStringLiteral("%1.").arg(b));
        // This is how many further bars the bracket reaches over. The first ending reaches from
        // bar 2 to bar 4, across the start of the second, which stays within bar 3.
        ending->SetInterBarNum(b == 1 ? 2 : 0);
        staff->GetBarAt(b)->AddSubObject(ending);
    }
    auto root = Exported(score.get());
    QStringList found;
    for (int m = 0; m < 5; ++m) {
        // All bar lines of all bars are gone through, so a second stop for the first ending would
        // show in the list wherever it was written.
        for (const MxElement* barline : ChildrenOf(MeasureOf(*root, 0, m), MxKind::kBarline)) {
            if (const MxElement* end = barline->GetChild(MxKind::kEnding))
                found << QStringLiteral("%1:%2 %3")
                             .arg(m + 1)
                             .arg(end->GetAttribute("number"), end->GetAttribute("type"));
        }
    }
    // The first ending stops in bar 2 despite its reach, just before bar 3 opens the second. Each
    // number has one start and one stop.
    EXPECT_EQ(found.join(" | ").toStdString(), "2:1 start | 2:1 stop | 3:2 start | 3:2 stop");
}

TEST_F(MusicXmlExport, BarLinesRepeatsAndEndingsAreWrittenWhereTheBarsAskForThem)
{
    auto score = kit::MakeNewScore({QStringLiteral("Flute")}, 7);
    CScStaff* staff = score->GetStaffAt(0);
    // The kinds are plain numbers here; what each must turn into is in the table below. As a
    // start, 2 gives a forward repeat; as an end, 3 gives a backward repeat, 4 the same thick line
    // without one, 5 a double, 6 a dotted and 9 a dashed line.
    staff->GetBarAt(0)->SetStartBarLineKind(2);
    staff->GetBarAt(5)->SetEndBarLineKind(6);
    staff->GetBarAt(6)->SetEndBarLineKind(9);
    staff->GetBarAt(1)->SetEndBarLineKind(5);
    auto* ending = new CScEndingMsg(staff->GetBarAt(2));
    // The label has a space at its end. The written number attribute is expected as the list 1, 2,
    // and the printed text without the last space.
    ending->SetLabel(QStringLiteral("1. 2. "));
    // The bracket reaches over one more bar, so it starts in the third measure and stops in the
    // fourth, where it shares the bar line element with the end repeat.
    ending->SetInterBarNum(1);
    staff->GetBarAt(2)->AddSubObject(ending);
    staff->GetBarAt(3)->SetEndBarLineKind(3);
    staff->GetBarAt(4)->SetEndBarLineKind(4);
    auto root = Exported(score.get());

    // location, bar style, ending number and type, repeat direction of each measure's bar lines
    const struct
    {
        int measure;
        QStringList barlines;
    } cases[] = {
        {0, {"left heavy-light - - forward"}},
        {1, {"right light-light - - -"}},
        {2, {"left regular 1, 2 start -"}},
        {3, {"right light-heavy 1, 2 stop backward"}},
        {4, {"right light-heavy - - -"}},
        {5, {"right dotted - - -"}},
        {6, {"right dashed - - -"}},
    };
    for (const auto& c : cases) {
        QStringList found;
        for (const MxElement* barline : ChildrenOf(MeasureOf(*root, 0, c.measure), MxKind::kBarline)) {
            const MxElement* end = barline->GetChild(MxKind::kEnding);
            const MxElement* repeat = barline->GetChild(MxKind::kRepeat);
            // Absent parts are filled with a dash, so each bar line gives five fields and a
            // missing repeat cannot be mistaken for a missing ending.
            found << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(barline->GetAttribute("location"), Path(barline, {MxKind::kBarStyle}),
                              end ? end->GetAttribute("number") : QStringLiteral("-"),
                              end ? end->GetAttribute("type") : QStringLiteral("-"),
                              repeat ? repeat->GetAttribute("direction") : QStringLiteral("-"));
        }
        EXPECT_EQ(found.join(" | ").toStdString(), c.barlines.join(" | ").toStdString()) << c.measure;
    }
    // The bracket's start prints its label; read back, the bracket shows it again.
    const MxElement* start = MeasureOf(*root, 0, 2)->GetChild(MxKind::kBarline)->GetChild(MxKind::kEnding);
    EXPECT_EQ(start->GetText(), QStringLiteral("1. 2."));
    auto again = ImportedXml(MxWriter::ToBytes(*root));
    CScEndingMsg* read = nullptr;
    // The loop ends as soon as the cast succeeds, so the pointer holds the first ending of the
    // bar, or null if the bar has none.
    for (CScObject* sub = again->GetStaffAt(0)->GetBarAt(2)->GetFirstSubObject(); sub && !read; sub = sub->GetNextObject())
        read = qobject_cast<CScEndingMsg*>(sub);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(QString(read->GetLabel()), QStringLiteral("1. 2."));
}

TEST_F(MusicXmlExport, PartGroupsJoinPartsAndEveryGroupIsClosed)
{
    // A piano of two staves with its own brace, a bracket from the piano to the next part, and a bar line
    // connection that starts at the last part and is never ended.
    auto score = std::make_unique<CScScore>();
    // The parts have two, one and one staves, so the staves 0 and 1 belong to the first part, 2 to
    // the second and 3 to the third.
    kit::BuildParts(score.get(), {2, 1, 1}, 1);
    const QVector<CScStaff*> staves = kit::AllStaves(score.get());
    // The first argument tells the kinds of connection apart, and the second says whether it
    // starts (1), goes on (2) or ends (3) at the staff. The first pair stays inside the first
    // part, so no group in the part list is expected for it.
    staves[0]->SetStaffConnection(2, 1);
    staves[1]->SetStaffConnection(2, 3);
    // This one starts at staff 0, goes on over staff 1 and ends at staff 2, so it joins the first
    // two parts: the bracket around P1 and P2.
    staves[0]->SetStaffConnection(1, 1);
    staves[1]->SetStaffConnection(1, 2);
    staves[2]->SetStaffConnection(1, 3);
    // Started at the last staff with nothing to end it. The export must still close it after P3,
    // since a group start without its stop leaves the list unbalanced.
    staves[3]->SetStaffConnection(0, 1);
    auto root = Exported(score.get());
    QStringList entries;
    for (const auto& child : root->GetChild(MxKind::kPartList)->GetChildren()) {
        // A part adds its id. A group adds its type, number, name, abbreviation, symbol and bar
        // line setting run together, with absent ones left out, so start1Group 1Gr1bracket is the
        // start of group 1 drawn with a bracket.
        if (child->GetKind() == MxKind::kScorePart)
            entries << child->GetAttribute("id");
        else
            entries
                << child->GetAttribute("type") + child->GetAttribute("number") +
                       Path(child.get(), {MxKind::kGroupName}).replace(QStringLiteral("<none>"), QString()) +
                       Path(child.get(), {MxKind::kGroupAbbreviation})
                           .replace(QStringLiteral("<none>"), QString()) +
                       Path(child.get(), {MxKind::kGroupSymbol})
                           .replace(QStringLiteral("<none>"), QString()) +
                       Path(child.get(), {MxKind::kGroupBarline})
                           .replace(QStringLiteral("<none>"), QString());
    }
    // Each group is named by its number.
    EXPECT_EQ(entries.join(' ').toStdString(),
              "start1Group 1Gr1bracket P1 P2 stop1 start2Group 2Gr2yes P3 stop2");
}

TEST_F(MusicXmlExport, TextsLoseTheCharactersXmlForbids)
{
    // Each forbidden character becomes one space, so the text keeps its length. Tab, line feed and
    // return are allowed and stay. A character beyond the basic plane is a pair of surrogates and
    // is kept whole, while a surrogate alone or a pair in the wrong order is replaced.
    const struct
    {
        QString text;
        QString clean;
    } cases[] = {
        {QStringLiteral("a\vb"), QStringLiteral("a b")},
        {QStringLiteral("tab\tline\nreturn\r"), QStringLiteral("tab\tline\nreturn\r")},
        {QString(QChar(0xFFFE)) + QChar(0xFFFF), QStringLiteral("  ")},
        {QString::fromUcs4(U"\U0001D11E"), QString::fromUcs4(U"\U0001D11E")},
        {QStringLiteral("a") + QChar(0xD834) + QStringLiteral("b"), QStringLiteral("a b")},
        {QString(QChar(0xDD1E)) + QChar(0xD834), QStringLiteral("  ")},
        {QStringLiteral("Größe"), QStringLiteral("Größe")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMusicXML3::SanitizeXmlText(c.text), c.clean) << c.text.toStdString();

    // The escape ends before the u, which is no hexadecimal digit, so the name holds the control
    // character 1 between its two halves. This checks that part names pass through the same
    // replacement on export.
    auto score = kit::MakeNewScore({QStringLiteral("Fl\x01ute")}, 1);
    auto root = Exported(score.get());
    EXPECT_EQ(root->Find(MxKind::kPartName)->GetText(), QStringLiteral("Fl ute"));
}

// First a path whose folder does not exist, then a good one with the same writer, so an earlier
// failure must not keep a later writing from succeeding.
TEST_F(MusicXmlExport, AFileIsReplacedOnlyWhenTheWholeDocumentIsWritten)
{
    QTemporaryDir folder;
    auto score = kit::MakeNewScore({QStringLiteral("Flute")}, 2);
    CMusicXML3 writer(score.get());
    // The folder is not created for the caller: the writing fails, leaves an error text and puts
    // nothing in place.
    EXPECT_FALSE(writer.WriteFile(folder.filePath(QStringLiteral("missing/score.musicxml")), 7));
    EXPECT_FALSE(writer.GetErrorText().isEmpty());
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("missing/score.musicxml"))));

    const QString path = folder.filePath(QStringLiteral("score.musicxml"));
    ASSERT_TRUE(writer.WriteFile(path, 7)) << writer.GetErrorText().toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(IsSchemaValid(file.readAll()));
    // The score must be the only file in the folder, so whatever the writing used on the way has
    // to be gone once it has finished.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({QStringLiteral("score.musicxml")}));
}

// The marks a reading makes of a file's credits, directions and harmonies, each once: titles and composers
// of the pages, tempo, jump and rehearsal marks of the bar columns, chord symbols, pedal marks and
// octave lines of the staves, with their bars and times.
QStringList MarksOfScore(CScScore* score)
{
    // A set keeps each mark once, however many objects carry it, so two readings that differ only
    // in repeats of the same mark count as equal.
    QSet<QString> marks;
    // The first bar's column holds the names a file without credits gives: they head the first page too.
    for (int p = 0; p < score->GetPageCount(); ++p) {
        // Either pointer on the way may be null; a page without this bar simply adds no marks.
        CScBar* holder = score->GetPage(p) ? score->GetPage(p)->GetAuxiSystemFirstBar() : nullptr;
        CScStaff* staff = score->GetStaffAt(0);
        CScBar* first = p == 0 && staff && staff->GetBarCount() > 0 ? staff->GetBarAt(0) : nullptr;
        // The casts bring both pointers to one common type, which the braced list needs. Either
        // may be null, and the inner loop then starts with nothing.
        for (CScObjectList* list :
             {static_cast<CScObjectList*>(holder),
              static_cast<CScObjectList*>(first ? first->GetSuperGuideBar() : nullptr)}) {
            for (CScObject* sub = list ? list->GetFirstSubObject() : nullptr; sub;
                 sub = sub->GetNextObject()) {
                auto* text = qobject_cast<CScTextMsg*>(sub);
                // Only the two kinds that stand for titles and composers are kept, and a text of
                // blanks only is passed over, as it shows nothing on the page.
                if (text && (text->GetKind() == 3 || text->GetKind() == 7) &&
                    !text->GetText().trimmed().isEmpty())
                    marks.insert(QStringLiteral("page %1: credit %2 %3")
                                     .arg(p)
                                     .arg(text->GetKind())
                                     .arg(text->GetText()));
            }
        }
    }
    CScGuideStaff* columns = score->GetPartList()->GetGuideStaff();
    for (int b = 0; columns && b < columns->GetGuideBarCount(); ++b) {
        for (CScObject* sub = columns->GetGuideBarAt(b)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            // The time is part of a tempo or rehearsal mark but not of a jump, which is named by
            // its bar alone. A jump may thus come back at another place in the same bar and still
            // count as the same.
            const QString at = QStringLiteral("bar %1 at %2: ").arg(b).arg(sub->GetTimePosition());
            if (auto* tempo = qobject_cast<CScTempoMsg*>(sub))
                marks.insert(at + QStringLiteral("tempo %1").arg(tempo->GetPlayValue()));
            else if (auto* jump = qobject_cast<CScCodaMsg*>(sub))
                marks.insert(QStringLiteral("bar %1: jump %2").arg(b).arg(jump->GetCodaKind()));
            else if (auto* rehearsal = qobject_cast<CScRehearsalMark*>(sub))
                marks.insert(at + QStringLiteral("rehearsal ") + rehearsal->GetText());
        }
    }
    for (int s = 0; s < score->GetStaffCount(); ++s) {
        CScStaff* staff = score->GetStaffAt(s);
        for (int b = 0; b < staff->GetBarCount(); ++b) {
            for (CScObject* sub = staff->GetBarAt(b)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                // For the marks of a staff the time always counts. An octave line adds how many
                // bars it reaches and where in the last one it ends, so a shortened line is a
                // difference.
                const QString at = QStringLiteral("staff %1 bar %2 at %3: ").arg(s).arg(b).arg(sub->GetTimePosition());
                if (auto* chord = qobject_cast<CScChordSymbolMsg*>(sub))
                    marks.insert(at + QStringLiteral("chord %1 %2 %3").arg(QChar::fromLatin1(chord->GetRootKeyChar())).arg(int(chord->GetRootAcci())).arg(chord->GetSuffixString()));
                else if (auto* pedal = qobject_cast<CScSingleMarkMsg*>(sub))
                    marks.insert(at + QStringLiteral("pedal %1").arg(pedal->GetKind()));
                else if (auto* octave = qobject_cast<CSc8VABMsg*>(sub))
                    marks.insert(at + QStringLiteral("octave line %1 to bar +%2 at %3")
                                          .arg(octave->GetKind())
                                          .arg(octave->GetInterBarNum())
                                          .arg(octave->GetEndTimeSlice()));
            }
        }
    }
    // A set gives its values in no fixed order, so they are sorted to let two lists be compared as
    // a whole.
    QStringList sorted = marks.values();
    sorted.sort();
    return sorted;
}

// Every file of the suite and the corpus scores read, written (valid) and read again: both readings' notes
// agree for nearly all.
// Where the score's systems and pages start: "1 | 2 / 3" for a system break before bar 2 and a page
// break before bar 3 (bar numbers from 1).
QString LayoutOf(CScScore* score)
{
    QStringList pages;
    for (int p = 0; p < score->GetPageCount(); ++p) {
        QStringList systems;
        // The first bar of each system is counted from zero and printed from one. Systems are
        // joined with a bar sign and pages with a slash.
        for (int s = 0; s < score->GetPage(p)->GetSystemCount(); ++s)
            systems << QString::number(score->GetPage(p)->GetSystemAt(s)->GetFirstBarNo() + 1);
        pages << systems.join(QStringLiteral(" | "));
    }
    return pages.join(QStringLiteral(" / "));
}

// The score's layout goes out as system and page breaks where its systems and pages start, and comes back.
TEST_F(MusicXmlExport, SystemAndPageBreaksSurviveARoundTrip)
{
    // The input comes from the corpus, so this test needs the corpus folder to be there.
    CScScore first;
    CMusicXML3 reader(&first);
    ASSERT_TRUE(reader.ReadFile(CorpusFolder("musicxml-suite/52b-Breaks.xml")));
    // The comparison at the end is between two readings and would also hold if both had lost the
    // breaks, so the first layout is fixed here by its text.
    ASSERT_EQ(LayoutOf(&first), QStringLiteral("1 | 2 / 3"));
    auto root = Exported(&first);
    // The first bar starts the first system of its page, but no new page.
    const MxElement* opening = MeasureOf(*root, 0, 0)->GetChild(MxKind::kPrint);
    ASSERT_NE(opening, nullptr);
    EXPECT_EQ(opening->GetAttribute("new-system"), QStringLiteral("yes"));
    // The attribute must be absent, not merely set to no: a page break before the first bar could
    // be taken for an empty page in front of it.
    EXPECT_FALSE(opening->HasAttribute("new-page"));
    const MxElement* system = MeasureOf(*root, 0, 1)->GetChild(MxKind::kPrint);
    const MxElement* page = MeasureOf(*root, 0, 2)->GetChild(MxKind::kPrint);
    ASSERT_NE(system, nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(system->GetAttribute("new-system"), QStringLiteral("yes"));
    EXPECT_EQ(page->GetAttribute("new-page"), QStringLiteral("yes"));
    CScScore second;
    CMusicXML3 again(&second);
    // Reads the written bytes into a fresh score, so nothing of the first one can help the second
    // layout along.
    ASSERT_TRUE(again.ReadBytes(MxWriter::ToBytes(*root), QStringLiteral("52b-again.xml")));
    EXPECT_EQ(LayoutOf(&second), LayoutOf(&first));
}

// The page texts a reading made, by their words, with where each is drawn on its page: the middle of its
// lines across, their top down (the written font size may round a little smaller, so the middle is what
// stays).
QMap<QString, CMPoint> PageTextPlaces(CScScore* score)
{
    QMap<QString, CMPoint> places;
    // Only the first page is looked at, and its texts are found in the bar that holds them.
    // Without the page or the bar the map stays empty.
    CScBar* holder = score->GetPage(0) ? score->GetPage(0)->GetAuxiSystemFirstBar() : nullptr;
    for (CScObject* sub = holder ? holder->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        auto* text = qobject_cast<CScTextMsg*>(sub);
        int baseline = 0;
        int height = 0;
        int width = 0;
        // A text that cannot be measured is left out. The place is the origin of the bar on its
        // page plus the text's own offset, moved half the width to the right. The words are the
        // key, so two texts with the same words would leave only the later one.
        if (text && text->MeasureLines(&baseline, &height, &width))
            places.insert(text->GetText(), CScPage::GetBarOriginOnPage(holder) + text->GetOffsetPoint() +
                                               CMPoint(width / 2, 0));
    }
    return places;
}

// A credit read and written again keeps its point on the page, whichever part of its lines it names: the
// export writes the top of the lines, where the reading hung them, so a credit given by its top comes back
// with the file's own numbers and every other one reads back to the same place.
TEST_F(MusicXmlExport, ACreditKeepsItsPointThroughAReadAndAWrite)
{
    struct Credit
    {
        const char* words;
        // Both numbers are in tenths of the file. MusicXML measures the height upwards from the
        // bottom of the page, so 1500 on a page of 1600 is near the top.
        double x;
        double y;
        const char* valign; // empty: none given
    };
    // The credits differ in words and lie 60 tenths apart in height, so each can be found again by
    // its words and none is taken for its neighbour.
    const Credit credits[] = {
        {"From the top", 300, 1500, "top"},     {"By the middle", 700, 1440, "middle"},
        {"On the bottom", 500, 1380, "bottom"}, {"At the baseline", 800, 1320, "baseline"},
        {"Unaligned", 400, 1260, ""},
    };
    // The music begins 600 tenths below the top margin, while the lowest credit is 1600 - 1260 =
    // 340 tenths from the top edge, so the texts stand clear of the first system.
    QByteArray xml = "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><defaults><scaling>"
                     "<millimeters>7</millimeters><tenths>40</tenths></scaling><page-layout><page-height>1600"
                     "</page-height><page-width>1200</page-width></page-layout><system-layout>"
                     "<top-system-distance>600</top-system-distance></system-layout></defaults>";
    for (const Credit& c : credits) {
        // Each call fills the lowest numbered marker still left, so the calls must keep this
        // order. The third value is the whole attribute with its leading space, or nothing for the
        // credit that names no alignment.
        xml += QStringLiteral(
                   "<credit page=\"1\"><credit-words default-x=\"%1\" default-y=\"%2\" justify=\"center\"%3 "
                   "font-size=\"14\">%4</credit-words></credit>")
                   .arg(c.x)
                   .arg(c.y)
                   .arg(*c.valign ? QStringLiteral(" valign=\"%1\"").arg(QLatin1String(c.valign)) : QString())
                   .arg(QLatin1String(c.words))
                   .toUtf8();
    }
    xml += "<part-list><score-part id=\"P1\"><part-name>A</part-name></score-part></part-list>" +
           FirstMeasure("", "<note><rest/><duration>8</duration></note>") + "</score-partwise>";
    auto first = ImportedXml(xml);
    const QMap<QString, CMPoint> read = PageTextPlaces(first.get());
    auto root = Exported(first.get());
    const MxElement* scaling = root->Find(MxKind::kScaling);
    ASSERT_NE(scaling, nullptr);
    // Tenths of the written document in the file's own tenths (7 mm to 40).
    const double toFileTenths = scaling->FindText(MxKind::kMillimeters).toDouble() /
                                scaling->FindText(MxKind::kTenths).toDouble() * 40.0 / 7.0;
    // Finds the written words by their text. The elements belong to root, which must stay alive as
    // long as the map is used.
    QMap<QString, const MxElement*> written;
    for (const MxElement* credit : ChildrenOf(root.get(), MxKind::kCredit)) {
        if (const MxElement* words = credit->GetChild(MxKind::kCreditWords))
            written.insert(words->GetText(), words);
    }
    auto second = ImportedXml(MxWriter::ToBytes(*root));
    const QMap<QString, CMPoint> readAgain = PageTextPlaces(second.get());
    for (const Credit& c : credits) {
        SCOPED_TRACE(c.words);
        const MxElement* words = written.value(QLatin1String(c.words));
        ASSERT_NE(words, nullptr);
        ASSERT_TRUE(read.contains(QLatin1String(c.words)));
        EXPECT_NEAR(words->GetAttribute("default-x").toDouble() * toFileTenths, c.x, 1.5);
        // Only this credit gave the top of its lines in the file, and the export always names the
        // top. For the others the written height differs from the one read by part of the text's
        // height, so it is judged by the place after the second reading.
        if (QLatin1String(c.valign) == QLatin1String("top")) {
            EXPECT_NEAR(words->GetAttribute("default-y").toDouble() * toFileTenths, c.y, 1.5);
        }
        const CMPoint before = read.value(QLatin1String(c.words));
        // The default lies far off the page, so a text lost in the second reading fails both
        // comparisons instead of passing as a point at the origin.
        const CMPoint after = readAgain.value(QLatin1String(c.words), CMPoint(-10000, -10000));
        EXPECT_NEAR(after.x(), before.x(), 3);
        EXPECT_NEAR(after.y(), before.y(), 3);
    }
}

TEST_F(MusicXmlExport, TheSuiteSurvivesARoundTrip)
{
    QStringList paths;
    for (const char* folder : {"musicxml-suite", "scores"}) {
        QDir dir(CorpusFolder(folder));
        for (const QString& name : dir.entryList({"*.xml", "*.musicxml", "*.mxl"}, QDir::Files, QDir::Name))
            paths << dir.filePath(name);
    }
    // With the corpus missing, no file would be read and the shares below would hold for zero out
    // of zero, so a fair number of files is asked for first.
    ASSERT_GT(paths.size(), 150);
    int read = 0;
    int same = 0;
    int sameMarks = 0;
    QStringList differing;
    QStringList differingMarks;
    for (const QString& path : paths) {
        const QString name = QFileInfo(path).fileName();
        CScScore first;
        CMusicXML3 reader(&first);
        // A file the reader refuses is left out of the count and does not lower the shares; they
        // are taken over the files that were read.
        if (!reader.ReadFile(path))
            continue;
        ++read;
        CMusicXML3 writer(&first);
        // Built and turned into bytes in memory, with the tree given up at the end of the
        // statement; the schema check and the second reading both work on these same bytes.
        const QByteArray bytes = MxWriter::ToBytes(*writer.BuildScorePartwise());
        EXPECT_TRUE(IsSchemaValid(bytes)) << name.toStdString();
        CScScore second;
        CMusicXML3 again(&second);
        // A file of our own that cannot be read again ends the whole test, while one that breaks
        // the schema is reported and the loop goes on.
        ASSERT_TRUE(again.ReadBytes(bytes, name)) << again.GetErrorText().toStdString();
        const ::testing::AssertionResult result = SameNotes(NotesOfScore(&first, true), NotesOfScore(&second, true));
        if (result)
            ++same;
        else
            differing << name + QStringLiteral(": ") + QString::fromStdString(result.message());
        const QStringList marks = MarksOfScore(&first);
        const QStringList marksAgain = MarksOfScore(&second);
        // Both lists are sorted, so a plain comparison is enough to find them equal. The slower
        // search for what was lost and gained runs only when they differ.
        if (marks == marksAgain) {
            ++sameMarks;
        } else {
            QStringList lost;
            QStringList gained;
            for (const QString& mark : marks)
                if (!marksAgain.contains(mark))
                    lost << mark;
            for (const QString& mark : marksAgain)
                if (!marks.contains(mark))
                    gained << mark;
            // At most three marks of each sort are named for a file, to keep the report readable
            // when a file loses many.
            differingMarks << name + QStringLiteral(": lost ") + lost.mid(0, 3).join(QStringLiteral("; ")) +
                                  QStringLiteral(" gained ") + gained.mid(0, 3).join(QStringLiteral("; "));
        }
    }
    // Whole numbers are compared to avoid a division: of 160 files read, 160 * 95 = 15200 asks for
    // at least 152 that agree.
    EXPECT_GE(same * 100, read * 95) << same << " of " << read << "\n" << differing.join('\n').toStdString();
    // Printed when the test passes as well, so the files that still differ within the allowed
    // share can be seen.
    std::printf("round trip: %d of %d files agree\n%s\n", same, read, differing.join('\n').toUtf8().constData());
    EXPECT_GE(sameMarks * 100, read * 95) << sameMarks << " of " << read << "\n" << differingMarks.join('\n').toStdString();
    std::printf("round trip of marks: %d of %d files agree\n%s\n", sameMarks, read,
                differingMarks.join('\n').toUtf8().constData());
}

} // namespace

namespace {

// Twelve parts, the fifth a drum part (its notes unpitched): pitched parts take the channels in turn and
// leave the General MIDI drum channel to it, whose notes are written unpitched again.
TEST_F(MusicXmlExport, PitchedPartsSkipTheDrumChannelAndDrumsTakeIt)
{
    // The list of parts and the parts themselves grow side by side in one loop and must use the
    // same ids, since a part is tied to its entry by the id.
    QByteArray list = "<part-list>";
    QByteArray parts;
    for (int p = 1; p <= 12; ++p) {
        const QByteArray id = "P" + QByteArray::number(p);
        list += "<score-part id=\"" + id + "\"><part-name>" + id + "</part-name></score-part>";
        // The fifth part gets the percussion clef and an unpitched note; the others have a treble
        // clef and a bar of rest.
        const QByteArray clef = p == 5 ? "<clef><sign>percussion</sign></clef>" : "<clef><sign>G</sign><line>2</line></clef>";
        const QByteArray note = p == 5 ? "<note><unpitched><display-step>E</display-step><display-octave>4</display-octave>"
                                         "</unpitched><duration>4</duration><type>whole</type></note>"
                                       : "<note><rest measure=\"yes\"/><duration>4</duration></note>";
        parts += "<part id=\"" + id + "\"><measure number=\"1\"><attributes><divisions>1</divisions><time><beats>4</beats>"
                 "<beat-type>4</beat-type></time>" + clef + "</attributes>" + note + "</measure></part>";
    }
    auto score = ImportedXml(Score(parts, list + "</part-list>"));
    auto root = Exported(score.get());
    QStringList channels;
    const MxElement* partList = root->GetChild(MxKind::kPartList);
    // The channels follow the order of the list. The first four parts take 1 to 4, the drum part
    // takes 10, the next five go on with 5 to 9, and the last two jump over 10 to 11 and 12.
    for (const MxElement* part : ChildrenOf(partList, MxKind::kScorePart))
        channels << part->Find(MxKind::kMidiChannel)->GetText();
    EXPECT_EQ(channels.join(' ').toStdString(), "1 2 3 4 10 5 6 7 8 9 11 12");
    // Index 4 is the fifth part. Its note must have no pitch element and must come back at the
    // line it was displayed on, E in octave 4.
    const MxElement* drum = MeasureOf(*root, 4, 0)->GetChild(MxKind::kNote);
    ASSERT_NE(drum, nullptr);
    EXPECT_EQ(drum->GetChild(MxKind::kPitch), nullptr);
    EXPECT_EQ(Path(drum, {MxKind::kUnpitched, MxKind::kDisplayStep}), QStringLiteral("E"));
    EXPECT_EQ(Path(drum, {MxKind::kUnpitched, MxKind::kDisplayOctave}), QStringLiteral("4"));
}

} // namespace
