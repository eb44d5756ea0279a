// The export of what a bar holds besides its notes: dynamics, chord symbols, tempo, jump, rehearsal and
// pedal marks, technique words and clef changes, each at its place in the measure. Tiny scores read from a
// few lines of MusicXML, given their marks through the score's own objects, written and checked on the
// element tree and against the schema.

#include "SchemaCheck.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "musicxml/export/MxExportMarks.h"
#include "musicxml/tree/MxElement.h"
#include "musicxml/tree/MxWriter.h"
#include "score/barattributes/CScClefMsg.h"
#include "score/barsymbols/CScCodaMsg.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/dynamics/CScGuitarMsg.h"
#include "score/dynamics/CScSingleMarkMsg.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScBaseNote.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/spacing/CScGuideBar.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/spanners/CSc8VABMsg.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScGlissandoMsg.h"
#include "score/spanners/CScTrillMsg.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"
#include "score/structure/CScPage.h"
#include "score/texts/CScTextMsg.h"

#include <QRegularExpression>

#include <map>
#include <memory>
#include <vector>

namespace {

using namespace mxtest;
using MusicXmlExportMarks = kit::ScoreTest;

// The durations count in two divisions to the quarter, which Imported states in the first measure:
// 2 for the quarter, 4 for the half and 8 for a full 4/4 bar. A measure put together from these
// must add up to 8 to be full.
const QByteArray kQuarter = "<note><pitch><step>C</step><octave>4</octave></pitch><duration>2</duration><type>quarter</type></note>";
const QByteArray kHalf = "<note><pitch><step>E</step><octave>4</octave></pitch><duration>4</duration><type>half</type></note>";
const QByteArray kBarRest = "<note><rest measure=\"yes\"/><duration>8</duration></note>";

// A score of parts, each with the same measures (the first of them opening with divisions 2 and 4/4).
std::unique_ptr<CScScore> Imported(const QList<QByteArray>& measures, int parts = 1)
{
    // The part list and the parts are built in the same loop, so their ids agree: P1, P2 and so
    // on. Every part gets the same measures, so marks that should differ between parts have to be
    // added to the score afterwards.
    QByteArray list = "<part-list>";
    QByteArray body;
    for (int p = 1; p <= parts; ++p) {
        const QByteArray id = "P" + QByteArray::number(p);
        list += "<score-part id=\"" + id + "\"><part-name>" + id + "</part-name></score-part>";
        body += "<part id=\"" + id + "\">";
        for (int m = 0; m < measures.size(); ++m) {
            body += "<measure number=\"" + QByteArray::number(m + 1) + "\">";
            // Written for each part's first measure; later measures inherit it. A test that needs
            // further attributes, such as two staves, passes them at the head of its own first
            // measure as a second attributes element.
            if (m == 0)
                body += "<attributes><divisions>2</divisions><time><beats>4</beats><beat-type>4</beat-type></time></attributes>";
            body += measures[m] + "</measure>";
        }
        body += "</part>";
    }
    auto score = std::make_unique<CScScore>();
    CMusicXML3 reader(score.get());
    // A failed read is reported but does not stop the test, and the score is returned as it then
    // is. Tests that rely on certain bars or columns assert them before use.
    EXPECT_TRUE(reader.ReadBytes("<?xml version=\"1.0\"?><score-partwise version=\"4.0\">" + list + "</part-list>" + body +
                                     "</score-partwise>",
                                 QStringLiteral("test.xml")))
        << reader.GetErrorText().toStdString();
    return score;
}

// Looks at direct children and does not descend. A null element gives an empty list, so the result
// of MeasureOf can be passed in unchecked and a measure that is not there reads as one without
// such children. The pointers belong to the tree and are good for as long as its root lives.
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

// Part and measure count from 0. An index past the end gives null, so a caller that dereferences
// the result must know the measure is there.
const MxElement* MeasureOf(const MxElement& root, int part, int index)
{
    const auto parts = ChildrenOf(&root, MxKind::kPart);
    if (part >= static_cast<int>(parts.size()))
        return nullptr;
    const auto measures = ChildrenOf(parts[part], MxKind::kMeasure);
    return index < static_cast<int>(measures.size()) ? measures[index] : nullptr;
}

// Names the direct children in document order, one word each. The tests use it to pin down where a
// direction stands among the notes, since its place between them is part of what is written. The
// element must not be null.
QString KindsOf(const MxElement* element)
{
    QStringList names;
    for (const auto& child : element->GetChildren())
        names << QLatin1String(MxKind::NameOf(child->GetKind()));
    return names.join(' ');
}

// An element and everything below it on one line: name, attributes, text, children in brackets.
QString Describe(const MxElement& element)
{
    // Attributes and children appear in the order they are stored, so a comparison with a fixed
    // string checks their order as well as their values. A fine mark, for instance, ends in "sound
    // fine=yes]".
    QString text = QLatin1String(MxKind::NameOf(element.GetKind()));
    for (const auto& attribute : element.GetAttributes())
        text += QStringLiteral(" %1=%2").arg(attribute.first, attribute.second);
    if (!element.GetText().isEmpty())
        text += QStringLiteral(" '%1'").arg(element.GetText());
    if (!element.GetChildren().empty()) {
        QStringList children;
        for (const auto& child : element.GetChildren())
            children << Describe(*child);
        text += QStringLiteral(" [") + children.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    return text;
}

// The writers return a null pointer for a mark that has nothing to write; this turns it into the
// word "nothing", so the tables can expect it like any other result.
QString Describe(const std::unique_ptr<MxElement>& element)
{
    return element ? Describe(*element) : QStringLiteral("nothing");
}

CScBar* BarOf(CScScore* score, int staff, int bar)
{
    return score->GetStaffAt(staff)->GetBarAt(bar);
}

// The mark's type is named by the caller and the parent's is deduced, so the same helper serves
// bars and guide bar columns. The time is in ticks from the bar's start, as GetQuarterTicks counts
// them. The mark is added before its kind is set; callers finish it through the returned pointer.
template <class Mark, class Parent>
Mark* AddTo(Parent* parent, int time)
{
    auto* mark = new Mark(parent);
    mark->SetTimePosition(time);
    parent->AddSubObject(mark);
    return mark;
}

// Kinds 1 to 17 and four free texts are put at time 0. The empty text writes nothing, so 17 + 3 =
// 20 directions are expected.
TEST_F(MusicXmlExportMarks, DynamicsWriteTheirOwnMarkOrTheirLettersBeforeTheirNote)
{
    auto score = Imported({kQuarter + kQuarter + kQuarter + kQuarter});
    CScBar* bar = BarOf(score.get(), 0, 0);
    // Kinds 1 to 17 in order, then free texts; an empty free text says nothing.
    for (short kind = 1; kind <= CScDynamicMsg::kMaxKind; ++kind)
        AddTo<CScDynamicMsg>(bar, 0)->SetDynamicKind(kind);
    for (const char* text : {"fffff", "pppp", "molto f", ""}) {
        auto* free = AddTo<CScDynamicMsg>(bar, 0);
        // Kind 0 makes the dynamic speak through its string instead of a fixed mark.
        free->SetDynamicKind(0);
        free->SetDynamicString(CMString(QString::fromLatin1(text)));
    }
    auto root = Exported(score.get());
    const MxElement* measure = MeasureOf(*root, 0, 0);
    QStringList marks;
    for (const MxElement* direction : ChildrenOf(measure, MxKind::kDirection)) {
        EXPECT_EQ(direction->GetAttribute("placement"), QStringLiteral("below"));
        const MxElement* dynamics = direction->Find(MxKind::kDynamics);
        ASSERT_NE(dynamics, nullptr);
        // Each dynamics element must hold exactly one mark, as the next line takes the first child
        // and would pass over any other.
        ASSERT_EQ(dynamics->GetChildren().size(), 1u);
        const MxElement& mark = *dynamics->GetChildren().front();
        // A mark with an element of its own shows as its name; one written as other-dynamics also
        // shows its letters, as in "other-dynamics:sp".
        marks << QLatin1String(MxKind::NameOf(mark.GetKind())) + (mark.GetText().isEmpty() ? QString() : ":" + mark.GetText());
    }
    // The fixed kinds come out in the order of their numbers: 14 with an element of their own,
    // then sp, sff and ffz as other-dynamics. The free texts follow: "fffff" and "pppp" match
    // elements and use them, while "molto f" does not and keeps its words.
    EXPECT_EQ(marks.join(' ').toStdString(), "ppp pp p mp mf f ff fff sfz sffz fp fz sf sfp other-dynamics:sp "
                                             "other-dynamics:sff other-dynamics:ffz fffff pppp other-dynamics:molto f");
    // All stand at the bar's start, ahead of its first note.
    EXPECT_TRUE(KindsOf(measure).startsWith(QStringLiteral("print attributes") +
                                            QString(" direction").repeated(20) + " note"))
        << KindsOf(measure).toStdString();
}

TEST_F(MusicXmlExportMarks, MarksWhereNoNoteStartsSayHowFarOffTheyAre)
{
    // Two halves with a dynamic on beat 2 and a chord symbol and a pedal release on beat 4; an empty second
    // bar with a dynamic on beat 3. Each stands at the note before it, later by an offset, and is read
    // back at its own time.
    auto score = Imported({kHalf + kHalf, kBarRest});
    const int quarter = score->GetQuarterTicks();
    // Kind 6 is f and kind 3, used in the second bar, is p, by the order the dynamics test shows.
    AddTo<CScDynamicMsg>(BarOf(score.get(), 0, 0), quarter)->SetDynamicKind(6);
    auto* chord = AddTo<CScChordSymbolMsg>(BarOf(score.get(), 0, 0), 3 * quarter);
    chord->SetRootKeyChar('G');
    AddTo<CScSingleMarkMsg>(BarOf(score.get(), 0, 0), 3 * quarter)->SetKind(CScSingleMarkMsg::kPedalRelease);
    CScBar* empty = BarOf(score.get(), 0, 1);
    // Empties the bar of its rest, so that the dynamic in it has no note or rest to stand at. The
    // next pointer is fetched before the removal, because the removed object's link cannot be
    // relied on afterwards.
    for (CScObject* sub = empty->GetFirstSubObject(); sub;) {
        CScObject* next = sub->GetNextObject();
        if (qobject_cast<CScBaseNote*>(sub))
            empty->RemoveSubObject(sub, true);
        sub = next;
    }
    AddTo<CScDynamicMsg>(empty, 2 * quarter)->SetDynamicKind(3);
    auto root = Exported(score.get());

    const MxElement* first = MeasureOf(*root, 0, 0);
    // The dynamic on beat 2 falls within the first half and stands before it. The second half
    // starts on beat 3, so the chord symbol and the pedal release on beat 4 both stand before that
    // one.
    EXPECT_EQ(KindsOf(first).toStdString(), "print attributes direction note harmony direction note");
    // Quarters and whole-bar rests only: one division a quarter.
    EXPECT_EQ(first->GetChild(MxKind::kAttributes)->FindText(MxKind::kDivisions), QStringLiteral("1"));
    // The offset is the mark's time less that of the note it stands at, in divisions. Beat 2 less
    // beat 1 is one quarter, so 1; the chord symbol on beat 4 less the half on beat 3 is 1 again.
    // In the empty bar the count runs from the bar's start, so beat 3 gives 2.
    EXPECT_EQ(first->GetChild(MxKind::kDirection)->FindText(MxKind::kOffset), QStringLiteral("1"));
    EXPECT_EQ(first->GetChild(MxKind::kHarmony)->FindText(MxKind::kOffset), QStringLiteral("1"));
    const MxElement* second = MeasureOf(*root, 0, 1);
    ASSERT_NE(second->GetChild(MxKind::kDirection), nullptr) << KindsOf(second).toStdString();
    EXPECT_EQ(second->GetChild(MxKind::kDirection)->FindText(MxKind::kOffset), QStringLiteral("2"));
    EXPECT_NE(second->GetChild(MxKind::kDirection)->Find(MxKind::kDynP), nullptr);

    CScScore again;
    CMusicXML3 reader(&again);
    ASSERT_TRUE(reader.ReadBytes(MxWriter::ToBytes(*root), QStringLiteral("again.xml")));
    QStringList times;
    for (CScObject* sub = BarOf(&again, 0, 0)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        // Times are scaled to 480 ticks a quarter, so the expected number does not depend on the
        // resolution of the score read. Three quarters into the bar make 3 * 480 = 1440 for both
        // the chord symbol and the pedal release.
        if (qobject_cast<CScChordSymbolMsg*>(sub) || qobject_cast<CScSingleMarkMsg*>(sub))
            times << QString::number(sub->GetTimePosition() * 480 / again.GetQuarterTicks());
    }
    EXPECT_EQ(times.join(' ').toStdString(), "1440 1440");
}

TEST_F(MusicXmlExportMarks, ChordSymbolsSpellRootKindBassAndDegrees)
{
    // Made without a score: it is handed to WriteChordSymbol just for its tables, and reads or
    // writes no file here.
    const CMusicXML3 tables(nullptr);
    // In the accidental fields 0 is none, 1 is written as alter 1 and 2 as alter -1; a bass of 0
    // means no bass. The row 'B', 2, "7" thus becomes root-step B, root-alter -1 and a dominant
    // kind.
    const struct
    {
        char root;
        char rootAcci;
        const char* suffix;
        char bass;
        char bassAcci;
        const char* harmony;
    } cases[] = {
        {'C', 0, "", 0, 0, "harmony [root [root-step 'C'], kind 'major']"},
        {'F', 1, "m7", 0, 0, "harmony [root [root-step 'F', root-alter '1'], kind 'minor-seventh']"},
        {'B', 2, "7", 0, 0, "harmony [root [root-step 'B', root-alter '-1'], kind 'dominant']"},
        // German names and lower case: the schema's steps are upper-case A to G.
        {'H', 0, "7", 'H', 0, "harmony [root [root-step 'B'], kind 'dominant', bass [bass-step 'B']]"},
        {'h', 0, "m", 'e', 2, "harmony [root [root-step 'B'], kind 'minor', bass [bass-step 'E', bass-alter '-1']]"},
        // The kind is read from the part before the brackets; each bracketed number is a degree.
        {'C', 0, "7~(b9)", 0, 0,
         "harmony [root [root-step 'C'], kind 'dominant', degree [degree-value '9', degree-alter '-1', degree-type 'add']]"},
        {'D', 0, "6~(9)", 0, 0,
         "harmony [root [root-step 'D'], kind 'major-sixth', degree [degree-value '9', degree-alter '0', degree-type 'add']]"},
        {'E', 0, "7(#11)", 0, 0,
         "harmony [root [root-step 'E'], kind 'dominant', degree [degree-value '11', degree-alter '1', degree-type 'add']]"},
        {'G', 0, "7~(b5,b9)", 0, 0,
         "harmony [root [root-step 'G'], kind 'dominant', degree [degree-value '5', degree-alter '-1', degree-type 'alter'], "
         "degree [degree-value '9', degree-alter '-1', degree-type 'add']]"},
        {'A', 0, "7(x)", 0, 0, "harmony [root [root-step 'A'], kind 'dominant']"},
        {'C', 0, "('3)(b5)", 0, 0,
         "harmony [root [root-step 'C'], kind 'major', degree [degree-value '3', degree-alter '0', degree-type 'add'], "
         "degree [degree-value '5', degree-alter '-1', degree-type 'alter']]"},
        {'A', 0, "(major)", 0, 0, "harmony [root [root-step 'A'], kind 'major']"},
        {'A', 0, "maj7", 0, 0, "harmony [root [root-step 'A'], kind 'major-seventh']"},
        // The import's own spellings come back as the kinds they were read from.
        {'C', 0, "+", 0, 0, "harmony [root [root-step 'C'], kind 'augmented']"},
        {'C', 0, "-7", 0, 0, "harmony [root [root-step 'C'], kind 'diminished-seventh']"},
        {'C', 0, "&7", 0, 0, "harmony [root [root-step 'C'], kind text=7alt 'dominant']"},
        {'C', 0, "Maj7", 0, 0, "harmony [root [root-step 'C'], kind 'major']"},
        {'X', 0, "7", 0, 0, "nothing"},
    };
    // All of them in one bar make a valid file.
    auto score = Imported({kQuarter + kQuarter + kQuarter + kQuarter});
    // The table is run through twice. This pass puts every symbol into one bar and exports the
    // score; the later one writes each symbol alone and compares it in full.
    for (const auto& c : cases) {
        auto* inBar = AddTo<CScChordSymbolMsg>(BarOf(score.get(), 0, 0), 0);
        inBar->SetRootKeyChar(c.root);
        inBar->SetRootAcci(c.rootAcci);
        inBar->SetSuffixString(CMString(QString::fromLatin1(c.suffix)));
        inBar->SetBaseKeyChar(c.bass);
        inBar->SetBaseAcci(c.bassAcci);
    }
    auto root = Exported(score.get());
    // One less than the number of rows, because the root 'X' is no step and its symbol is not
    // written.
    EXPECT_EQ(ChildrenOf(MeasureOf(*root, 0, 0), MxKind::kHarmony).size(), std::size(cases) - 1);
    for (const auto& c : cases) {
        CScChordSymbolMsg symbol;
        symbol.SetRootKeyChar(c.root);
        symbol.SetRootAcci(c.rootAcci);
        symbol.SetSuffixString(CMString(QString::fromLatin1(c.suffix)));
        symbol.SetBaseKeyChar(c.bass);
        symbol.SetBaseAcci(c.bassAcci);
        // The symbol stands alone, outside any score. The last argument selects German note names
        // and is off here, yet H is still read as B.
        std::unique_ptr<MxElement> harmony = MxExport::WriteChordSymbol(symbol, tables, false);
        // Describe shows children in the order they are stored, so they are put into the schema's
        // order first, as the table expects them. A symbol that writes nothing has no tree to
        // sort.
        if (harmony)
            MxWriter::SortIntoSchemaOrder(*harmony);
        EXPECT_EQ(Describe(harmony).toStdString(), c.harmony) << c.root << c.suffix;
    }

    // German names: B is B flat, over the line and under it, H is B; a lower-case b keeps its own.
    const struct
    {
        // No accidental is set on these symbols, so a root-alter or bass-alter in the result comes
        // from the letter alone. 'H' over 'B' becomes B natural over B flat.
        char root;
        char bass;
        const char* harmony;
    } german[] = {
        {'B', 0, "harmony [root [root-step 'B', root-alter '-1'], kind 'major']"},
        {'H', 'B', "harmony [root [root-step 'B'], kind 'major', bass [bass-step 'B', bass-alter '-1']]"},
        {'C', 'H', "harmony [root [root-step 'C'], kind 'major', bass [bass-step 'B']]"},
        {'b', 0, "harmony [root [root-step 'B'], kind 'major']"},
    };
    for (const auto& c : german) {
        CScChordSymbolMsg symbol;
        symbol.SetRootKeyChar(c.root);
        symbol.SetBaseKeyChar(c.bass);
        EXPECT_EQ(Describe(MxExport::WriteChordSymbol(symbol, tables, true)).toStdString(), c.harmony)
            << c.root;
    }
}

TEST_F(MusicXmlExportMarks, JumpMarksWriteWordsOrSignsAndTheJumpTheyPlay)
{
    // The kind decides between words and a sign and which jump the sound element names. Kinds 7
    // and 9 write a coda or segno sign and no words, whatever their label; the others that write
    // anything print words in the mark's font.
    const struct
    {
        unsigned char kind;
        const char* label;
        // The style is a sum of bits: 1 is bold, 2 is italic and 4 is underline. Style 3 therefore
        // gives font-style=italic with font-weight=bold, and 4 gives underline=1 with the other
        // two normal.
        unsigned char style;
        const char* direction;
    } cases[] = {
        {0, "D.C. al Coda", 0,
         "direction [direction-type [words font-family=Times font-size=12 font-style=normal font-weight=normal underline=0 "
         "'D.C. al Coda'], sound dacapo=yes]"},
        {1, "D.S. al Coda", 3,
         "direction [direction-type [words font-family=Times font-size=12 font-style=italic font-weight=bold underline=0 "
         "'D.S. al Coda'], sound dalsegno=yes]"},
        // The D.C. al Fine is always named so; a renamed D.S. al Fine keeps its own label.
        {2, "Da capo", 4,
         "direction [direction-type [words font-family=Times font-size=12 font-style=normal font-weight=normal underline=1 "
         "'D.C. al Fine'], sound dacapo=yes]"},
        {3, "Dal segno", 0,
         "direction [direction-type [words font-family=Times font-size=12 font-style=normal font-weight=normal underline=0 "
         "'Dal segno'], sound dalsegno=yes]"},
        {4, "Fine", 0,
         "direction [direction-type [words font-family=Times font-size=12 font-style=normal font-weight=normal underline=0 "
         "'Fine'], sound fine=yes]"},
        // A words mark without a label prints the jump's own name.
        {5, "", 0,
         "direction [direction-type [words font-family=Times font-size=12 font-style=normal font-weight=normal underline=0 "
         "'D.C.'], sound dacapo=yes]"},
        {7, "Coda", 0, "direction [direction-type [coda], sound coda=12]"},
        {8, "To Coda", 0,
         "direction [direction-type [words font-family=Times font-size=12 font-style=normal font-weight=normal underline=0 "
         "'To Coda'], sound tocoda=]"},
        {9, "", 0, "direction [direction-type [segno], sound segno=yes]"},
        {10, "Jump to 2", 0,
         "direction [direction-type [words font-family=Times font-size=12 font-style=normal font-weight=normal underline=0 "
         "'Jump to 2'], sound]"},
        {10, "", 0, "nothing"},
        {11, "odd", 0, "nothing"},
    };
    // All of them in one bar's column make a valid file.
    auto score = Imported({kBarRest});
    // Jump marks hang on the guide bar, the column that the bars of all staves share, and not in
    // the bar of one staff. The column must exist before anything can be added to it.
    CScGuideBar* column = BarOf(score.get(), 0, 0)->GetSuperGuideBar();
    ASSERT_NE(column, nullptr);
    for (const auto& c : cases) {
        auto* inColumn = AddTo<CScCodaMsg>(column, 0);
        inColumn->SetCodaKind(c.kind);
        inColumn->SetLabelStr(CMString(QString::fromLatin1(c.label)));
        inColumn->SetFontName(CMString(QStringLiteral("Times")));
        inColumn->SetFontSize(12);
        inColumn->SetFontStyle(c.style);
    }
    auto root = Exported(score.get());
    // Two rows write nothing: kind 10 without a label, which has neither words nor a jump to name,
    // and kind 11, which is no known mark.
    EXPECT_EQ(ChildrenOf(MeasureOf(*root, 0, 0), MxKind::kDirection).size(), std::size(cases) - 2);
    for (const auto& c : cases) {
        CScCodaMsg mark;
        mark.SetCodaKind(c.kind);
        mark.SetLabelStr(CMString(QString::fromLatin1(c.label)));
        mark.SetFontName(CMString(QStringLiteral("Times")));
        mark.SetFontSize(12);
        mark.SetFontStyle(c.style);
        // The second argument is the measure's index counted from 0, and a coda is named by its
        // measure's number: 11 gives coda=12. A To Coda written alone has no coda to point to, so
        // its tocoda is empty.
        EXPECT_EQ(Describe(MxExport::WriteCodaDirection(mark, 11)).toStdString(), c.direction) << int(c.kind);
    }
}

// A player finds the coda a "To Coda" jumps to by the name both give: that of the first coda sign after it.
// A "To Coda" after the last coda names none.
TEST_F(MusicXmlExportMarks, AToCodaNamesTheCodaItJumpsTo)
{
    auto score = Imported({kBarRest, kBarRest, kBarRest, kBarRest});
    auto column = [&](int bar) { return BarOf(score.get(), 0, bar)->GetSuperGuideBar(); };
    ASSERT_TRUE(column(0) && column(1) && column(2) && column(3));
    // The first To Coda stands in bar 1 and the coda sign in bar 3, with an empty bar between
    // them. The second To Coda comes in bar 4, after the score's one coda.
    AddTo<CScCodaMsg>(column(0), 0)->SetCodaKind(CScCodaMsg::kToCoda);
    AddTo<CScCodaMsg>(column(2), 0)->SetCodaKind(CScCodaMsg::kCoda);
    AddTo<CScCodaMsg>(column(3), 0)->SetCodaKind(CScCodaMsg::kToCoda);
    auto root = Exported(score.get());
    QStringList sounds;
    for (int m = 0; m < 4; ++m) {
        for (const MxElement* direction : ChildrenOf(MeasureOf(*root, 0, m), MxKind::kDirection)) {
            const MxElement* sound = direction->GetChild(MxKind::kSound);
            ASSERT_NE(sound, nullptr);
            for (const char* name : {"tocoda", "coda"}) {
                // Tests for the attribute's presence, not for a value: the To Coda in bar 4 must
                // still write tocoda, though with an empty name, and that has to be told apart
                // from writing none.
                if (sound->HasAttribute(name))
                    sounds << QStringLiteral("%1:%2=%3")
                                  .arg(m + 1)
                                  .arg(QLatin1String(name), sound->GetAttribute(name));
            }
        }
    }
    // Both ends give the name 3, the number of the measure with the coda sign. With two different
    // names a player would not find the target.
    EXPECT_EQ(sounds.join(QLatin1Char(' ')).toStdString(), "1:tocoda=3 3:coda=3 4:tocoda=");
}

TEST_F(MusicXmlExportMarks, ColumnMarksGoWhereEveryReaderFindsThemOnce)
{
    // Three parts; bar 2's column holds a segno, a rehearsal mark, an empty rehearsal mark and a tempo
    // mark repeating bar 1's tempo; bar 3 a dotted-quarter tempo. Tempo marks, like jump marks, are written
    // in the first part only: a reader that met them in every part would print and play each three times.
    auto score = Imported({kBarRest, kQuarter + kQuarter + kQuarter + kQuarter, kBarRest}, 3);
    CScGuideBar* first = BarOf(score.get(), 0, 0)->GetSuperGuideBar();
    CScGuideBar* column = BarOf(score.get(), 0, 1)->GetSuperGuideBar();
    CScGuideBar* third = BarOf(score.get(), 0, 2)->GetSuperGuideBar();
    ASSERT_TRUE(first && column && third);
    // The value sets both the playing speed and the printed number. Note type 2 is the quarter and
    // 6 the dotted quarter, as the expected metronome marks show.
    auto tempo = [](CScGuideBar* where, short value, short type) {
        auto* mark = AddTo<CScTempoMsg>(where, 0);
        mark->SetPlayValue(value);
        mark->SetPlayNoteType(type);
        mark->SetTempoValueString(CMString(QString::number(value)));
    };
    tempo(first, 96, 2);
    AddTo<CScCodaMsg>(column, 0)->SetCodaKind(CScCodaMsg::kSegno);
    AddTo<CScRehearsalMark>(column, 0)->SetText(QStringLiteral("B"), false);
    // A rehearsal mark without text has nothing to print; no direction is expected for it.
    AddTo<CScRehearsalMark>(column, 0)->SetText(QString(), false);
    tempo(column, 96, 2);
    tempo(third, 60, 6);
    auto root = Exported(score.get());

    // Each part is listed by itself. The marks hang on columns that all three parts share, so an
    // export that wrote them part by part would show them in the lists of parts 2 and 3 too.
    for (int part = 0; part < 3; ++part) {
        QStringList found;
        for (int m = 0; m < 3; ++m) {
            for (const MxElement* direction : ChildrenOf(MeasureOf(*root, part, m), MxKind::kDirection)) {
                const MxElement& content = *direction->GetChild(MxKind::kDirectionType)->GetChildren().front();
                found << QStringLiteral("%1:%2").arg(m + 1).arg(QLatin1String(MxKind::NameOf(content.GetKind())));
                // The beat unit gets a dot when the metronome has one, so a dotted quarter at 60
                // reads "quarter. 60" and cannot pass for a plain quarter.
                if (content.GetKind() == MxKind::kMetronome)
                    found.back() += QLatin1Char(' ') + content.FindText(MxKind::kBeatUnit) +
                                    (content.HasChild(MxKind::kBeatUnitDot) ? "." : "") + " " +
                                    content.FindText(MxKind::kPerMinute);
                if (content.GetKind() == MxKind::kRehearsal)
                    found.back() += QLatin1Char(' ') + content.GetText() + " " + content.GetAttribute("enclosure");
            }
        }
        // Bar 2 repeats the tempo of bar 1 and is still written, since it is printed there. Parts
        // 2 and 3 must come out with no direction at all.
        const char* expected =
            part == 0
                ? "1:metronome quarter 96 | 2:segno | 2:rehearsal B rectangle | 2:metronome quarter 96 | "
                  "3:metronome quarter. 60"
                : "";
        EXPECT_EQ(found.join(" | ").toStdString(), expected) << part;
    }
}

// A hairpin or a dynamic drawn over the staff is written above it, one under it below; a tempo mark's word
// is written with its metronome, and a word printed without note and number still sets the tempo.
TEST_F(MusicXmlExportMarks, MarksKeepTheirSideAndATempoKeepsItsWord)
{
    const QByteArray quarters = kQuarter + kQuarter + kQuarter + kQuarter;
    auto score = Imported({quarters, quarters});
    const int q = score->GetQuarterTicks();
    CScBar* bar = BarOf(score.get(), 0, 0);
    const int space = bar->GetLineSpace();
    // The heights below are multiples of the line space; with a space of 0 the marks over and
    // under the staff would all lie at the same y and their sides could not be told apart.
    ASSERT_GT(space, 0);
    auto* over = AddTo<CScCrescendoMsg>(bar, 0);
    over->SetPosY(-6 * space); // two spaces over the top line: the bar's origin is its bottom line
    // No number of bars is set, so the end tick counts in the hairpin's own bar: this one runs
    // over the first quarter and the next over the third.
    over->SetEndTimeSlice(q);
    auto* under = AddTo<CScCrescendoMsg>(bar, 2 * q);
    // The y grows downwards and the origin is the bottom line, so two spaces down is clear of the
    // staff on the lower side.
    under->SetPosY(2 * space);
    under->SetEndTimeSlice(3 * q);
    auto* loud = AddTo<CScDynamicMsg>(bar, q);
    loud->SetDynamicKind(1);
    loud->SetPosY(-6 * space);
    CScGuideBar* column = bar->GetSuperGuideBar();
    auto* tempo = AddTo<CScTempoMsg>(column, 0);
    tempo->SetPlayValue(80);
    tempo->SetPlayNoteType(2);
    tempo->SetTempoValueString(CMString(QStringLiteral("80")));
    tempo->SetLabel(CMString(QStringLiteral("Andante")));
    tempo->SetLabelVisible(true);
    tempo->SetSymbolVisible(true);
    // The word is shown and the note with its number is not. The playing value of 132 must reach
    // the file all the same, through the sound element.
    auto* wordOnly = AddTo<CScTempoMsg>(BarOf(score.get(), 0, 1)->GetSuperGuideBar(), 0);
    wordOnly->SetPlayValue(132);
    wordOnly->SetLabel(CMString(QStringLiteral("Allegro")));
    wordOnly->SetLabelVisible(true);
    wordOnly->SetSymbolVisible(false);
    auto root = Exported(score.get());

    QStringList found;
    for (int m = 0; m < 2; ++m) {
        for (const MxElement* direction : ChildrenOf(MeasureOf(*root, 0, m), MxKind::kDirection)) {
            QStringList types;
            // One direction may have several direction-types; joining them by " + " shows that the
            // tempo's word and its metronome share one direction.
            for (const MxElement* type : ChildrenOf(direction, MxKind::kDirectionType))
                types << Describe(*type->GetChildren().front());
            const MxElement* sound = direction->GetChild(MxKind::kSound);
            found << QStringLiteral("%1 %2 %3%4")
                         .arg(m + 1)
                         .arg(direction->GetAttribute("placement"), types.join(QStringLiteral(" + ")),
                              sound ? QStringLiteral(" sound ") + sound->GetAttribute("tempo") : QString());
        }
    }
    const QString text = found.join(QStringLiteral("\n"));
    EXPECT_TRUE(text.contains(QStringLiteral("1 above wedge type=crescendo"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1 below wedge type=crescendo"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1 above dynamics"))) << text.toStdString();
    // The number must be followed by a line end or the end of the text, so that 800 would not pass
    // for 80.
    EXPECT_TRUE(
        text.contains(QRegularExpression(QStringLiteral("1 above words [^\\n]*'Andante' \\+ metronome[^\\n]* sound 80(\\n|$)"))))
        << text.toStdString();
    // The sound must follow the word directly. A metronome written between them would show as " +
    // metronome" and break the match, so this also proves that the hidden note and number stay
    // out.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("2 above words [^\\n]*'Allegro' sound 132"))))
        << text.toStdString();
    // Each hairpin starts once and stops once.
    EXPECT_EQ(text.count(QStringLiteral("wedge type=crescendo")), 2) << text.toStdString();
    // The count covers both hairpins, so a stop left out or written twice shows here even though
    // the lines above were found.
    EXPECT_EQ(text.count(QStringLiteral("wedge type=stop")), 2) << text.toStdString();
}

// Every printed text of a bar is words at its time, above or below the staff as it stands and in its own
// font; bar numbers and highlighted comments are no words of the music.
TEST_F(MusicXmlExportMarks, PedalsAndBarTextsAreDirectionsBarNumbersCommentsAndOtherMarksAreNot)
{
    auto score = Imported({kQuarter + kQuarter + kQuarter + kQuarter});
    CScBar* bar = BarOf(score.get(), 0, 0);
    const int quarter = score->GetQuarterTicks();
    AddTo<CScSingleMarkMsg>(bar, 0)->SetKind(CScSingleMarkMsg::kPedalStart);
    AddTo<CScSingleMarkMsg>(bar, 2 * quarter)->SetKind(CScSingleMarkMsg::kPedalRelease);
    // A single mark that is no pedal, at the same time as the release. The list of children below
    // has no direction for it.
    AddTo<CScSingleMarkMsg>(bar, 2 * quarter)->SetKind(1);
    // A staff space of the model, ten tenths in the file.
    const int space = bar->GetLineSpace();
    ASSERT_GT(space, 0);
    // Style bits are as for jump marks, 1 for bold and 2 for italic. The beat counts from 0, so
    // beat 1 is the second quarter. The rows of kinds kKindBarNumber and kKindHilite must leave no
    // trace in the file.
    const struct
    {
        const char* text;
        int beat;
        unsigned char kind;
        unsigned char style;
        int spacesDown; // the text's top from the staff's top line
    } texts[] = {{"Pizz.", 1, 0, 0, -3}, {"dolce", 1, 1, 2, 6}, {"12", 2, CScTextMsg::kKindBarNumber, 0, -2},
                 {"check this", 2, CScTextMsg::kKindHilite, 0, -2}, {"ARCO", 3, 0, 1, -4}};
    for (const auto& t : texts) {
        CMTE_FontInfo font;
        font.faceName = CMString(QStringLiteral("Georgia"));
        font.nSize = 11;
        font.nStyle = t.style;
        // MakeTextMsg also files the text under the bar; no AddSubObject follows. It returns null
        // when it makes no text, hence the check before the object is used.
        CScTextMsg* message = CScTextMsg::MakeTextMsg(bar, {QString::fromLatin1(t.text)}, font, t.kind);
        ASSERT_NE(message, nullptr);
        message->SetTimePosition(t.beat * quarter);
        // A bar text measures its y from the staff's top line, downwards, whereas hairpins and
        // dynamics measure theirs from the bottom line.
        message->SetPosY(t.spacesDown * space);
        // As the user placed them: the page shows them, and the file writes them, where they are set here,
        // where the marks' placement would otherwise move them off the staff's notes.
        message->SetFlag(CScObject::kFlagPlacedByHand, true, true);
    }
    auto root = Exported(score.get());
    const MxElement* measure = MeasureOf(*root, 0, 0);
    // One pedal before the first note, two texts before the second, the release before the third
    // and one text before the fourth. The four together account for the five directions; the bar
    // number and the comment on the third beat add none.
    EXPECT_EQ(
        KindsOf(measure).toStdString(),
        "print attributes direction note direction direction note direction note direction note barline");
    QStringList found;
    for (const MxElement* direction : ChildrenOf(measure, MxKind::kDirection))
        found << direction->GetAttribute("placement") + " " + Describe(*direction->GetChild(MxKind::kDirectionType));
    // A line space is ten tenths and default-y grows upwards, so 6 spaces down become -60 and 3
    // spaces up become 30. The pedals say nothing of above or below, which leaves the blank at the
    // head of their entries. The two texts of beat 2 are expected with "dolce" first, though it
    // was made second.
    EXPECT_EQ(found.join(" | ").toStdString(),
              " direction-type [pedal default-x=0 type=start default-y=-85 line=no] | "
              "below direction-type [words default-y=-60 justify=left valign=top font-family=Georgia "
              "font-style=italic font-size=8.97 font-weight=normal 'dolce'] | "
              "above direction-type [words default-y=30 justify=left valign=top font-family=Georgia "
              "font-style=normal font-size=8.97 font-weight=normal 'Pizz.'] | "
              " direction-type [pedal type=stop default-x=0 default-y=-85 line=no] | "
              "above direction-type [words default-y=40 justify=left valign=top font-family=Georgia "
              "font-style=normal font-size=8.97 font-weight=bold 'ARCO']");
}

// A mark is written at its time, where a reader places it: what the file says of its x is how far the
// user set it off that place, in tenths of a line space, and a read of the file sets it there again.
TEST_F(MusicXmlExportMarks, MarksSetOffTheirTimeSayHowFarFromThePlaceOfTheirTime)
{
    const QByteArray quarters = kQuarter + kQuarter + kQuarter + kQuarter;
    auto score = Imported({quarters, quarters});
    const int q = score->GetQuarterTicks();
    CScBar* bar = BarOf(score.get(), 0, 0);
    const int space = bar->GetLineSpace();
    ASSERT_GT(space, 0);
    // On the third beat, far from the bar line: its x in the bar is no part of what the file says.
    auto* hairpin = AddTo<CScCrescendoMsg>(bar, 2 * q);
    // The offset is in model units, counted from the place the mark's time has in the bar. Two
    // line spaces are 20 tenths in the file.
    hairpin->SetTimeSliceOffsetX(static_cast<short>(2 * space));
    // The end is given by two values: the number of bars further on, and the tick within that bar.
    // One bar on at one quarter is the second beat of bar 2.
    hairpin->SetInterBarNum(1);
    hairpin->SetEndTimeSlice(q);
    // Start and end have offsets of their own. Half a space to the left of the end's place is
    // written as relative-x=-5 on the stop.
    hairpin->SetEndTimeSliceOffsetX(static_cast<short>(-space / 2));
    auto* octave = AddTo<CSc8VABMsg>(bar, 2 * q);
    octave->SetKind(0);
    // The offset of an octave line's start does not appear in the file: the expected start has a
    // type and no x. The offset of its end does, as relative-x=30.
    octave->SetTimeSliceOffsetX(static_cast<short>(space));
    octave->SetEndTimeSlice(3 * q);
    octave->SetEndTimeSliceOffsetX(static_cast<short>(3 * space));
    auto* down = AddTo<CScSingleMarkMsg>(bar, 3 * q);
    down->SetKind(CScSingleMarkMsg::kPedalStart);
    down->SetTimeSliceOffsetX(static_cast<short>(-space));
    // The release is in the next bar and has no offset, so it is expected with default-x=0 and in
    // measure 2.
    AddTo<CScSingleMarkMsg>(BarOf(score.get(), 0, 1), 3 * q)->SetKind(CScSingleMarkMsg::kPedalRelease);
    CMTE_FontInfo font;
    font.faceName = CMString(QStringLiteral("Georgia"));
    font.nSize = 11;
    CScTextMsg* text = CScTextMsg::MakeTextMsg(bar, {QStringLiteral("dolce")}, font, 0);
    ASSERT_NE(text, nullptr);
    text->SetTimePosition(q);
    text->SetTimeSliceOffsetX(static_cast<short>(space));
    auto root = Exported(score.get());

    QStringList found;
    for (int m = 0; m < 2; ++m) {
        for (const MxElement* direction : ChildrenOf(MeasureOf(*root, 0, m), MxKind::kDirection)) {
            const MxElement& content = *direction->GetChild(MxKind::kDirectionType)->GetChildren().front();
            QStringList attributes;
            for (const auto& attribute : content.GetAttributes()) {
                // Keeps the attributes that end in "-x" and the type. Heights, sizes, numbers and
                // fonts are left out, so the expected string depends on horizontal places alone.
                if (attribute.first.endsWith(QLatin1String("-x")) || attribute.first == QLatin1String("type"))
                    attributes << attribute.first + "=" + attribute.second;
            }
            found << QStringLiteral("%1 %2 %3")
                         .arg(m + 1)
                         .arg(QLatin1String(MxKind::NameOf(content.GetKind())), attributes.join(' '));
        }
    }
    // Pedals give their offset as default-x, the other marks as relative-x and just where there is
    // one. Within a measure the list follows the times: the words on beat 2, the two line starts
    // on beat 3, then the line's end and the pedal on beat 4.
    EXPECT_EQ(found.join(" | ").toStdString(),
              "1 words relative-x=10 | 1 octave-shift type=down | 1 wedge relative-x=20 type=crescendo | "
              "1 octave-shift relative-x=30 type=stop | 1 pedal default-x=-10 type=start | "
              "2 wedge relative-x=-5 type=stop | 2 pedal type=stop default-x=0");

    // Read back, the hairpin, the octave line's end, the words and the pedal stand where they stood.
    QByteArray xml;
    {
        CMusicXML3 writer(score.get());
        xml = MxWriter::ToBytes(*writer.BuildScorePartwise());
    }
    std::unique_ptr<CScScore> again = ImportedXml(xml);
    ASSERT_NE(again, nullptr);
    CScBar* read = BarOf(again.get(), 0, 0);
    CScCrescendoMsg* readHairpin = nullptr;
    CSc8VABMsg* readOctave = nullptr;
    CScTextMsg* readText = nullptr;
    CScSingleMarkMsg* readPedal = nullptr;
    // Each pointer keeps the last object of its type found in bar 1. There is one of each: the
    // hairpin and the octave line are filed in the bar they start in, and the pedal release is in
    // bar 2.
    for (CScObject* sub = read->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* each = qobject_cast<CScSingleMarkMsg*>(sub))
            readPedal = each;
        if (auto* each = qobject_cast<CScCrescendoMsg*>(sub))
            readHairpin = each;
        if (auto* each = qobject_cast<CSc8VABMsg*>(sub))
            readOctave = each;
        if (auto* each = qobject_cast<CScTextMsg*>(sub))
            readText = each;
    }
    ASSERT_TRUE(readHairpin && readOctave && readText && readPedal);
    // The offsets are compared in the line spaces of the score that was read, as its staff need
    // not have the same size in model units as the first one's.
    const int readSpace = read->GetLineSpace();
    EXPECT_EQ(readHairpin->GetTimeSliceOffsetX(), 2 * readSpace);
    EXPECT_EQ(readHairpin->GetEndTimeSliceOffsetX(), -readSpace / 2);
    // Just the end is compared for the octave line, because the file holds no offset for its
    // start.
    EXPECT_EQ(readOctave->GetEndTimeSliceOffsetX(), 3 * readSpace);
    EXPECT_EQ(readText->GetTimeSliceOffsetX(), readSpace);
    EXPECT_EQ(readPedal->GetKind(), CScSingleMarkMsg::kPedalStart);
    EXPECT_EQ(readPedal->GetTimeSliceOffsetX(), -readSpace);
}

// Bar texts of a written file read back at their size and place, and are written again as they were: a
// size written as model points or a height scaled by the wrong staff grows and climbs at every round.
TEST_F(MusicXmlExportMarks, BarTextsKeepTheirSizeAndPlaceThroughWritingAndReading)
{
    auto score = Imported({kQuarter + kQuarter + kQuarter + kQuarter});
    CScBar* bar = BarOf(score.get(), 0, 0);
    const int space = bar->GetLineSpace();
    ASSERT_GT(space, 0);
    struct Case
    {
        const char* words;
        short size;
        int y; // in staff spaces from the top line
    };
    // Two sizes and two sides of the staff are mixed, so an error that affects just one size or
    // one side still shows. All four texts stand at the bar's start.
    const Case cases[] = {{"dolce", 12, -3}, {"espr.", 16, -5}, {"sotto voce", 12, 6}, {"rit.", 16, 7}};
    for (const Case& c : cases) {
        CMTE_FontInfo font;
        font.faceName = CMString(QStringLiteral("Georgia"));
        font.nSize = c.size;
        CScTextMsg* text = CScTextMsg::MakeTextMsg(bar, {QString::fromLatin1(c.words)}, font, 0);
        ASSERT_NE(text, nullptr);
        text->SetPosY(c.y * space);
    }
    struct Seen
    {
        short size;
        int y;
    };
    // The map's key is the trimmed text, so the words of the cases must differ from one another: a
    // second text with the same words would replace the first.
    auto textsOf = [](CScScore* s) {
        std::map<QString, Seen> seen;
        for (CScObject* sub = s->GetStaffAt(0)->GetBarAt(0)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* text = qobject_cast<CScTextMsg*>(sub))
                seen[text->GetText().trimmed()] = {text->GetFontInfo().nSize, text->GetPosY()};
        }
        return seen;
    };
    // Works on the written bytes and takes the placement with the whole opening words tag, so
    // every attribute of the words, font, size and place, is part of the comparison.
    auto wordsOf = [](const QByteArray& xml) {
        QStringList found;
        const QRegularExpression words(QStringLiteral("<direction placement=\"(\\w+)\">\\s*<direction-type>\\s*(<words[^>]*>)"));
        for (auto match = words.globalMatch(QString::fromUtf8(xml)); match.hasNext();) {
            const auto each = match.next();
            found << each.captured(1) + ' ' + each.captured(2);
        }
        return found.join('\n').toStdString();
    };
    auto written = [](CScScore* s) {
        CMusicXML3 writer(s);
        return MxWriter::ToBytes(*writer.BuildScorePartwise());
    };

    // Three writes with two reads between them. A value that shifts a little in each round may
    // still lie within the tolerance after one, but would set the second and third files apart
    // from the first.
    const QByteArray first = written(score.get());
    EXPECT_TRUE(IsSchemaValid(first));
    std::unique_ptr<CScScore> once = ImportedXml(first);
    ASSERT_NE(once, nullptr);
    const QByteArray second = written(once.get());
    std::unique_ptr<CScScore> twice = ImportedXml(second);
    ASSERT_NE(twice, nullptr);
    const QByteArray third = written(twice.get());
    EXPECT_EQ(wordsOf(second), wordsOf(first));
    EXPECT_EQ(wordsOf(third), wordsOf(first));

    const auto before = textsOf(score.get());
    const auto after = textsOf(once.get());
    const auto again = textsOf(twice.get());
    // The score read may have another line space, so the old heights are scaled to it first. A
    // text set at -3 spaces is expected near -3 * readSpace.
    const int readSpace = BarOf(once.get(), 0, 0)->GetLineSpace();
    for (const Case& c : cases) {
        const QString key = QString::fromLatin1(c.words);
        // Checked before the calls of at(), which would throw for a text that did not come back.
        ASSERT_EQ(after.count(key), 1u) << c.words;
        EXPECT_EQ(after.at(key).size, c.size) << c.words;
        EXPECT_EQ(again.at(key).size, c.size) << c.words;
        // A tenth of a staff space is all the file's whole tenths may move a text.
        EXPECT_NEAR(after.at(key).y, before.at(key).y * readSpace / space, readSpace / 10 + 1) << c.words;
        // Rounding to the file's tenths is allowed once. After the first read the height already
        // fits the file's steps, so the second read must give exactly the same.
        EXPECT_EQ(again.at(key).y, after.at(key).y) << c.words;
    }
}

TEST_F(MusicXmlExportMarks, NoteMarksBecomeTheirNotations)
{
    // One mark may become several elements: kind 2 gives a strong-accent and a staccato. Some
    // kinds fix their side, as kind 9 does, which is above although its row says below, while kind
    // 31 follows the placement it is given. In the rows for fingerings the finger is the kind less
    // 48, so 53 gives '5'.
    const struct
    {
        short kind;
        unsigned char placement;
        const char* notations;
    } cases[] = {
        {0, 0, "notations [articulations [strong-accent type=down placement=below]]"},
        {1, 0, "notations [articulations [strong-accent type=up placement=above]]"},
        {2, 0, "notations [articulations [strong-accent placement=below, staccato placement=below]]"},
        {9, CScNoteMarkMsg::kBelow, "notations [articulations [accent placement=above, staccato placement=above]]"},
        {17, 0, "notations [articulations [tenuto placement=above, staccatissimo placement=above]]"},
        {18, 0, "notations [fermata type=upright]"},
        {19, 0, "notations [fermata type=inverted]"},
        {22, 0, "notations [ornaments [tremolo type=single '3']]"},
        // Marks that stand where the layout puts them say so.
        {31, CScNoteMarkMsg::kAbove, "notations [articulations [staccato placement=above]]"},
        {31, CScNoteMarkMsg::kBelow, "notations [articulations [staccato placement=below]]"},
        {24, CScNoteMarkMsg::kBelow, "notations [technical [stopped placement=below]]"},
        {26, 0, "notations [technical [harmonic [natural]]]"},
        {27, 0, "notations [technical [harmonic [artificial, base-pitch]]]"},
        {28, 0, "notations [technical [up-bow]]"},
        {32, 0, "notations [ornaments [trill-mark]]"},
        {34, 0, "notations [ornaments [trill-mark, accidental-mark 'sharp']]"},
        {33, 0, "notations [ornaments [trill-mark, accidental-mark 'flat']]"},
        {41, 0, "notations [accidental-mark 'sharp']"},
        {42, 0, "notations [accidental-mark 'natural']"},
        {46, 0, "notations [ornaments [inverted-mordent long=yes]]"},
        {45, 0, "notations [ornaments [mordent]]"},
        {48, 0, "notations [technical [fingering placement=above '0']]"},
        {53, 0, "notations [technical [fingering placement=above '5']]"},
        {64, 0, "notations [articulations [plop]]"},
        {36, 0, "nothing"},
        {65, 0, "nothing"},
        {-1, 0, "nothing"},
    };
    // All of them on one note make a valid file.
    auto score = Imported({"<note><pitch><step>C</step><octave>5</octave></pitch><duration>8</duration><type>whole</type></note>"});
    CScBaseNote* note = nullptr;
    // Stops at the first note found, as the bar holds just one.
    for (CScObject* sub = BarOf(score.get(), 0, 0)->GetFirstSubObject(); sub && !note; sub = sub->GetNextObject())
        note = qobject_cast<CScBaseNote*>(sub);
    ASSERT_NE(note, nullptr);
    for (const auto& c : cases) {
        // Note marks belong to the note and not to the bar: the note is both their parent and the
        // object they are added to.
        auto* onNote = new CScNoteMarkMsg(note);
        onNote->SetKind(c.kind);
        onNote->SetPlacement(c.placement);
        note->AddSubObject(onNote);
    }
    auto root = Exported(score.get());
    // Each mark is written as a notations element of its own instead of sharing one. Three rows,
    // the kinds 36, 65 and -1, write nothing.
    EXPECT_EQ(ChildrenOf(ChildrenOf(MeasureOf(*root, 0, 0), MxKind::kNote).front(), MxKind::kNotations).size(),
              std::size(cases) - 3);
    // The same rows again with marks that stand on no note, so the exact tree of each can be
    // compared without the others.
    for (const auto& c : cases) {
        CScNoteMarkMsg mark;
        mark.SetKind(c.kind);
        mark.SetPlacement(c.placement);
        EXPECT_EQ(Describe(MxExport::WriteNoteMark(mark)).toStdString(), c.notations) << c.kind;
    }
}

TEST_F(MusicXmlExportMarks, EveryNoteOfAChordCarriesItsVisibleMarksInOrder)
{
    const QByteArray chord = "<note><pitch><step>C</step><octave>4</octave></pitch><duration>8</duration><type>whole</type></note>"
                             "<note><chord/><pitch><step>E</step><octave>4</octave></pitch><duration>8</duration><type>whole</type></note>";
    auto score = Imported({chord});
    CScBaseNote* note = nullptr;
    for (CScObject* sub = BarOf(score.get(), 0, 0)->GetFirstSubObject(); sub && !note; sub = sub->GetNextObject())
        note = qobject_cast<CScBaseNote*>(sub);
    ASSERT_NE(note, nullptr);
    // The kinds are a fermata, a staccato and a third that is made invisible below. The file must
    // keep the order in which they were added and drop the hidden one.
    for (short kind : {short(18), short(31), short(29)}) {
        auto* mark = new CScNoteMarkMsg(note);
        mark->SetKind(kind);
        mark->SetPlacement(CScNoteMarkMsg::kAbove);
        mark->SetVisible(kind != 29);
        note->AddSubObject(mark);
    }
    auto root = Exported(score.get());
    const auto notes = ChildrenOf(MeasureOf(*root, 0, 0), MxKind::kNote);
    ASSERT_EQ(notes.size(), 2u);
    // Both notes of the chord carry the same two marks, although the marks were added once, to the
    // chord.
    for (const MxElement* written : notes) {
        QStringList marks;
        for (const MxElement* notations : ChildrenOf(written, MxKind::kNotations))
            marks << Describe(*notations);
        EXPECT_EQ(marks.join(" | ").toStdString(),
                  "notations [fermata type=upright] | notations [articulations [staccato placement=above]]");
    }
}

TEST_F(MusicXmlExportMarks, HammerOnsAndPullOffsStartAtTheirChordOtherGuitarMarksWriteNothing)
{
    auto score = Imported({kQuarter + kQuarter + kQuarter + kQuarter});
    CScBar* bar = BarOf(score.get(), 0, 0);
    const int quarter = score->GetQuarterTicks();
    AddTo<CScGuitarMsg>(bar, 0)->SetKind(CScGuitarMsg::kHammerOn);
    // One tick after the second note starts, so the mark belongs to the next chord, the third,
    // where the expected list has it. The hammer-on at tick 0 falls exactly on the first note and
    // stays there.
    AddTo<CScGuitarMsg>(bar, quarter + 1)->SetKind(CScGuitarMsg::kPullOff);
    // Two guitar marks of other kinds, at the last note, which must stay without notations.
    AddTo<CScGuitarMsg>(bar, 3 * quarter)->SetKind(12);
    AddTo<CScGuitarMsg>(bar, 3 * quarter)->SetKind(2);
    auto root = Exported(score.get());
    const auto notes = ChildrenOf(MeasureOf(*root, 0, 0), MxKind::kNote);
    ASSERT_EQ(notes.size(), 4u);
    QStringList written;
    for (const MxElement* note : notes) {
        QStringList marks;
        for (const MxElement* notations : ChildrenOf(note, MxKind::kNotations))
            marks << Describe(*notations);
        written << marks.join(" ");
    }
    // The parentheses around the list keep the macro from taking the commas inside the braces for
    // separate arguments.
    EXPECT_EQ(written, (QStringList{"notations [technical [hammer-on type=start 'H']]", "",
                                    "notations [technical [pull-off type=start 'P']]", ""}));
}

TEST_F(MusicXmlExportMarks, TitlesSubtitlesAndComposersAreCreditsOfTheirPage)
{
    auto score = Imported({kBarRest});
    CScPage* page = score->GetPage(0);
    ASSERT_NE(page, nullptr);
    // Texts that belong to the page and to no bar of the music stand in this holder bar, and the
    // reader puts credits back into the same place.
    CScBar* holder = page->GetAuxiSystemFirstBar();
    ASSERT_NE(holder, nullptr);
    // Kind 3 is a title, 4 a subtitle, 7 a composer and 0 a common text. The rows stand in another
    // order than the credits are expected in, which is title, subtitles, composers. The blank
    // title and the common text give no credit.
    const struct
    {
        unsigned char kind;
        const char* text;
        // Together with the width of 20 mm this decides the side. From 185 the text reaches 205,
        // past the margin at 195, and is set right; from 5 it starts left of the margin and is set
        // left; from 80 it touches neither and is centred.
        int xMM; // the text's left edge
        unsigned char style;
    } texts[] = {
        {7, "J. Composer", 185, 0}, // reaches the right margin (210 - 15 mm)
        {7, "arr. Someone", 5, 3},   // left of the left margin
        {4, "Subtitle", 80, 2},
        {4, "Words: A. Poet", 5, 0}, // printed at the left under the title
        {3, "Title\x01", 90, 1},
        {0, "a common text", 90, 0},
        {3, "   ", 90, 0},
    };
    for (const auto& t : texts) {
        CMTE_FontInfo font;
        font.faceName = CMString(QStringLiteral("Georgia"));
        font.nSize = 12;
        font.nStyle = t.style;
        CScTextMsg* text = CScTextMsg::MakeTextMsg(holder, {QString::fromLatin1(t.text)}, font, t.kind);
        ASSERT_NE(text, nullptr);
        text->SetWidth(score->ConvertMMToUnits(20.0));
        text->SetBasePosX(score->ConvertMMToUnits(t.xMM));
        text->SetBasePosY(score->ConvertMMToUnits(30.0));
    }
    auto root = Exported(score.get());
    QStringList credits;
    for (const MxElement* credit : ChildrenOf(root.get(), MxKind::kCredit)) {
        const MxElement* words = credit->GetChild(MxKind::kCreditWords);
        QStringList attributes;
        for (const auto& attribute : words->GetAttributes()) {
            // The height is left out of this string; placesOf checks it further down, by comparing
            // two files.
            if (attribute.first != QLatin1String("default-y"))
                attributes << attribute.first + "=" + attribute.second;
        }
        credits << QStringLiteral("%1 %2 '%3' %4")
                       .arg(credit->GetAttribute("page"), credit->FindText(MxKind::kCreditType), words->GetText(), attributes.join(' '));
    }
    // Tenths of the printed staff: the page's middle, its right margin's edge and its left margin.
    CScScoreHeadSize* size = score->GetHeadSize();
    // The figures below turn millimetres into tenths by 40 / 7, since a staff is 40 tenths high.
    // They hold just for this staff size, so it is asserted first.
    ASSERT_DOUBLE_EQ(size->GetPrintStaffSize(), 7.0);
    // For a paper width of 210 mm this is 210 * 40 / 7 / 2 = 600.00. With a right margin of 15 mm,
    // the right edge is 195 * 40 / 7 = 1114.29.
    const QString middle = QString::number(size->GetPrintPaperWidth() * 40.0 / 7.0 / 2.0, 'f', 2);
    const QString right = QString::number((size->GetPrintPaperWidth() - size->GetPrintPaperMarginR()) * 40.0 / 7.0, 'f', 2);
    const QString left = QString::number(size->GetPrintPaperMarginL() * 40.0 / 7.0, 'f', 2);
    // The title's control character, which XML 1.0 does not allow, is written as a space, hence
    // 'Title ' with a blank at its end. The model size of 12 is written as 9.78.
    EXPECT_EQ(credits.join(" | ").toStdString(),
              ("1 title 'Title ' default-x=" + middle + " justify=center valign=top font-family=Georgia font-weight=bold font-size=9.78 | "
               "1 subtitle 'Subtitle' default-x=" + middle + " justify=center valign=top font-family=Georgia font-style=italic "
               "font-size=9.78 | "
               "1 subtitle 'Words: A. Poet' default-x=" + left + " justify=left valign=top font-family=Georgia font-size=9.78 | "
               "1 composer 'J. Composer' default-x=" + right + " justify=right valign=top font-family=Georgia font-size=9.78 | "
               "1 composer 'arr. Someone' default-x=" + left + " justify=left valign=top font-family=Georgia font-weight=bold "
               "font-style=italic font-size=9.78")
                  .toStdString());
    // Credits stand between the defaults and the part list.
    QStringList order;
    for (const auto& child : root->GetChildren())
        order << QLatin1String(MxKind::NameOf(child->GetKind()));
    EXPECT_EQ(order.join(' ').toStdString(),
              "work movement-title identification defaults credit credit credit credit credit part-list part");

    // Read back, every credit has the size it was written with.
    auto again = ImportedXml(MxWriter::ToBytes(*root));
    ASSERT_NE(again, nullptr);
    CScBar* readHolder = again->GetPage(0) ? again->GetPage(0)->GetAuxiSystemFirstBar() : nullptr;
    ASSERT_NE(readHolder, nullptr);
    QStringList sizes;
    for (CScObject* sub = readHolder->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* text = qobject_cast<CScTextMsg*>(sub))
            sizes << text->GetText().trimmed() + "=" + QString::number(text->GetFontInfo().nSize);
    }
    // Sorted, because the order of the texts in the bar is not what is tested. Capitals sort
    // before small letters, which puts "arr. Someone" last.
    sizes.sort();
    EXPECT_EQ(sizes.join(' ').toStdString(), "J. Composer=12 Subtitle=12 Title=12 Words: A. Poet=12 arr. Someone=12");
    // Written again, every credit stands at the height and on the side it was read from, in its weight (an x is kept to the
    // model's unit, finer than a tenth).
    auto placesOf = [](const MxElement& document) {
        // Text, height, weight and side go into the string, but not the x, which may differ by
        // less than a tenth after a read.
        QStringList places;
        for (const MxElement* credit : ChildrenOf(&document, MxKind::kCredit)) {
            const MxElement* words = credit->GetChild(MxKind::kCreditWords);
            places << QStringLiteral("%1 y=%2 %3 %4")
                          .arg(words->GetText().trimmed(), words->GetAttribute("default-y"), words->GetAttribute("font-weight"),
                               words->GetAttribute("justify"));
        }
        return places.join(" | ").toStdString();
    };
    // The second tree is a temporary that lasts to the end of this statement. That is long enough,
    // as placesOf returns a string and keeps no pointer into the tree.
    EXPECT_EQ(placesOf(*Exported(again.get())), placesOf(*root));
}

// The text corrections put a text made a title on the page itself, not in the page's holder bar: it is a
// title credit all the same, written once.
TEST_F(MusicXmlExportMarks, ATitleStandingOnThePageItselfIsATitleCredit)
{
    auto score = Imported({kBarRest});
    CScPage* page = score->GetPage(0);
    ASSERT_NE(page, nullptr);
    CMTE_FontInfo font;
    font.faceName = CMString(QStringLiteral("Georgia"));
    font.nSize = 12;
    // The parent is the page here, not its holder bar. An export that looked for titles in the
    // holder alone would miss this one.
    CScTextMsg* title = CScTextMsg::MakeTextMsg(page, {QStringLiteral("Winter Song")}, font, 3);
    ASSERT_NE(title, nullptr);
    title->SetBasePosX(score->ConvertMMToUnits(90.0));
    title->SetBasePosY(score->ConvertMMToUnits(20.0));
    auto root = Exported(score.get());
    QStringList credits;
    for (const MxElement* credit : ChildrenOf(root.get(), MxKind::kCredit))
        credits << credit->FindText(MxKind::kCreditType) + QLatin1Char(' ') + credit->FindText(MxKind::kCreditWords);
    // The whole list is compared, so a second credit for the same title would fail as surely as
    // none.
    EXPECT_EQ(credits, QStringList{QStringLiteral("title Winter Song")});
    EXPECT_TRUE(mxtest::IsSchemaValid(MxWriter::ToBytes(*root)));
}

TEST_F(MusicXmlExportMarks, OctaveLinesShiftByTheirKind)
{
    // Kinds 0 and 1 are an octave with a fixed direction, 4 and 5 the same for two octaves. Kinds
    // 2 and 3 take the direction from the height: a positive y, below the origin, gives "up", and
    // 0 or a negative y gives "down". The stop repeats the size but not the direction.
    const struct
    {
        unsigned char kind;
        int y;
        const char* start;
        const char* stop;
    } cases[] = {
        {0, 0, "octave-shift size=8 type=down", "octave-shift size=8 type=stop"},
        {1, 0, "octave-shift size=8 type=up", "octave-shift size=8 type=stop"},
        {2, 10, "octave-shift size=8 type=up", "octave-shift size=8 type=stop"},
        {2, 0, "octave-shift size=8 type=down", "octave-shift size=8 type=stop"},
        {3, 10, "octave-shift size=15 type=up", "octave-shift size=15 type=stop"},
        {3, -5, "octave-shift size=15 type=down", "octave-shift size=15 type=stop"},
        {4, 0, "octave-shift size=15 type=down", "octave-shift size=15 type=stop"},
        {5, 0, "octave-shift size=15 type=up", "octave-shift size=15 type=stop"},
    };
    for (const auto& c : cases) {
        CSc8VABMsg line;
        line.SetKind(c.kind);
        // The y matters for kinds 2 and 3; the others have a 0 there.
        line.SetBasePosY(c.y);
        for (bool start : {true, false}) {
            std::unique_ptr<MxElement> direction =
                start ? MxExport::WriteOctaveShiftStart(line) : MxExport::WriteOctaveShiftStop(line);
            ASSERT_NE(direction, nullptr) << int(c.kind);
            EXPECT_EQ(Describe(*direction->GetChild(MxKind::kDirectionType)->GetChildren().front()).toStdString(),
                      start ? c.start : c.stop)
                << int(c.kind) << " " << c.y;
        }
    }
    // A kind beyond 5 is no octave line. Start and stop must both be refused, or one would be left
    // without the other.
    CSc8VABMsg odd;
    odd.SetKind(6);
    EXPECT_EQ(MxExport::WriteOctaveShiftStart(odd), nullptr);
    EXPECT_EQ(MxExport::WriteOctaveShiftStop(odd), nullptr);
}

TEST_F(MusicXmlExportMarks, LinesEndInTheBarAndAtTheTimeTheyEndAt)
{
    // A hairpin from bar 1 beat 2 to bar 2 beat 3, a diminuendo within bar 3, an octave line over bars 2 and 3
    // ended beyond the last bar, a trill from bar 1 beat 3 to bar 2 beat 1, a breath mark after bar 3's
    // second chord and a caesura at bar 3's end.
    const QByteArray quarters = kQuarter + kQuarter + kQuarter + kQuarter;
    auto score = Imported({quarters, quarters, quarters});
    const int q = score->GetQuarterTicks();
    auto* hairpin = AddTo<CScCrescendoMsg>(BarOf(score.get(), 0, 0), q);
    // One bar on, at two quarters: the hairpin ends on the third beat of bar 2, so its stop stands
    // before that bar's third note.
    hairpin->SetInterBarNum(1);
    hairpin->SetEndTimeSlice(2 * q);
    auto* diminuendo = AddTo<CScCrescendoMsg>(BarOf(score.get(), 0, 2), 0);
    // An inversed crescendo object is a diminuendo; there is no separate class for it.
    diminuendo->SetInversed(true);
    diminuendo->SetEndTimeSlice(q);
    auto* octave = AddTo<CSc8VABMsg>(BarOf(score.get(), 0, 1), 0);
    octave->SetKind(0);
    // Five bars on from bar 2 would be bar 7, but the score has three. The end is brought back to
    // the last bar and keeps its tick, so the stop stands before bar 3's fourth note.
    octave->SetInterBarNum(5);
    octave->SetEndTimeSlice(3 * q);
    auto* trill = AddTo<CScTrillMsg>(BarOf(score.get(), 0, 0), 2 * q);
    trill->SetInterBarNum(1);
    // Ends at the very start of bar 2, so the stop goes to that bar's first note, which the trill
    // just reaches.
    trill->SetEndTimeSlice(0);
    AddTo<CScSingleMarkMsg>(BarOf(score.get(), 0, 2), 2 * q)->SetKind(6);
    // Four quarters are the end of the bar, where no note starts. The caesura is expected on the
    // fourth note, the one it follows, just as the breath mark at two quarters is expected on the
    // second.
    AddTo<CScSingleMarkMsg>(BarOf(score.get(), 0, 2), 4 * q)->SetKind(0);
    auto root = Exported(score.get());

    QStringList measures;
    for (int m = 0; m < 3; ++m) {
        QStringList items;
        // Counts the note elements passed so far. A direction is listed as "before" the note that
        // comes next, a notation with the number of the note that holds it.
        int note = 0;
        for (const auto& child : MeasureOf(*root, 0, m)->GetChildren()) {
            if (child->GetKind() == MxKind::kNote) {
                ++note;
                for (const MxElement* notations : ChildrenOf(child.get(), MxKind::kNotations))
                    items << QStringLiteral("note %1 %2").arg(note).arg(Describe(*notations));
            } else if (child->GetKind() == MxKind::kDirection) {
                items << QStringLiteral("before %1 %2").arg(note + 1).arg(Describe(*child->GetChild(MxKind::kDirectionType)->GetChildren().front()));
            }
        }
        measures << items.join(" ; ");
    }
    // In bar 2 the hairpin and the octave line are open at the same time and both have number 1:
    // each kind of line counts its numbers by itself.
    EXPECT_EQ(measures.join("\n").toStdString(),
              "before 2 wedge type=crescendo number=1 ; note 3 notations [ornaments [trill-mark, wavy-line type=start]]\n"
              "before 1 octave-shift size=8 type=down number=1 ; note 1 notations [ornaments [wavy-line type=stop]] ; "
              "before 3 wedge type=stop number=1\n"
              "before 1 wedge type=diminuendo number=1 ; before 2 wedge type=stop number=1 ; "
              "note 2 notations [articulations [breath-mark]] ; "
              "before 4 octave-shift size=8 type=stop number=1 ; note 4 notations [articulations [caesura]]");
}

// A breath mark or a caesura is a notation of the note it follows, which a reader draws it after: the file
// read back puts it where it stood, also at the bar's end, where the next note written is the next bar's,
// after a rest, and where another voice's chord begins before the note and sounds on past it.
TEST_F(MusicXmlExportMarks, BreathsAndCaesurasReadBackWhereTheyStood)
{
    const QByteArray quarters = kQuarter + kQuarter + kQuarter + kQuarter;
    // Writes the voice into each note, so that two voices can be laid over one another in a bar
    // with a backup between them. The first argument is a pitch or a rest.
    auto voiced = [](const char* what, int duration, int voice, const char* type) {
        return QByteArray("<note>") + what + "<duration>" + QByteArray::number(duration) + "</duration><voice>" +
               QByteArray::number(voice) + "</voice><type>" + type + "</type></note>";
    };
    const QByteArray high = "<pitch><step>C</step><octave>5</octave></pitch>";
    const QByteArray low = "<pitch><step>C</step><octave>4</octave></pitch>";
    // A second voice holding a whole note from the bar's start.
    const QByteArray held = "<backup><duration>8</duration></backup>" + voiced(low, 8, 2, "whole");
    // The place is given in whole quarters from the bar's start, so 4 is the end of the bar. Kind
    // 6 is the breath mark and kind 0 the caesura.
    struct Mark
    {
        int bar;
        int quarters;
        short kind;
    };
    struct Case
    {
        const char* name;
        QList<QByteArray> measures;
        std::vector<Mark> marks;
        const char* expected;
    };
    // The expected strings read "bar:quarters kind", with the bar counted from 1, so {0, 4, 0}
    // comes back as "1:4 kind 0" and not as the start of bar 2. In the last two rows the held
    // whole note starts before the mark and ends after it, so the mark must be attached to the
    // voice that moves at beat 2.
    const Case cases[] = {
        {"after chords, at the bar's end and in the next bar",
         {quarters, quarters},
         {{0, 2, 6}, {0, 4, 0}, {1, 3, 6}},
         "1:2 kind 6 | 1:4 kind 0 | 2:3 kind 6"},
        {"after a rest under another voice's whole note",
         {voiced("<rest/>", 2, 1, "quarter") + voiced(high, 2, 1, "quarter") + voiced(high, 4, 1, "half") + held},
         {{0, 1, 6}},
         "1:1 kind 6"},
        {"after a quarter note under another voice's whole note",
         {voiced(high, 2, 1, "quarter") + voiced(high, 2, 1, "quarter") + voiced(high, 4, 1, "half") + held},
         {{0, 1, 6}},
         "1:1 kind 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto score = Imported(c.measures);
        const int q = score->GetQuarterTicks();
        for (const Mark& mark : c.marks)
            AddTo<CScSingleMarkMsg>(BarOf(score.get(), 0, mark.bar), mark.quarters * q)->SetKind(mark.kind);
        QByteArray xml;
        {
            CMusicXML3 writer(score.get());
            xml = MxWriter::ToBytes(*writer.BuildScorePartwise());
        }
        std::unique_ptr<CScScore> again = ImportedXml(xml);
        ASSERT_NE(again, nullptr);
        QStringList found;
        for (int b = 0; b < c.measures.size(); ++b) {
            for (CScObject* sub = BarOf(again.get(), 0, b)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                // The time is divided by the first score's quarter ticks, so the comparison needs
                // both scores to count a quarter alike.
                if (auto* mark = qobject_cast<CScSingleMarkMsg*>(sub))
                    found << QStringLiteral("%1:%2 kind %3").arg(b + 1).arg(mark->GetTimePosition() / q).arg(mark->GetKind());
            }
        }
        EXPECT_EQ(found.join(" | ").toStdString(), c.expected);
    }
}

TEST_F(MusicXmlExportMarks, ALineEndingInABarOfRestsStopsOnTheLastChordItCovers)
{
    // From bar 1 beat 3 into bar 2, which holds a bar rest: the stop goes to bar 1's last chord, as a reader
    // needs every start closed.
    struct Case
    {
        // The two kinds of line share one table, because both are written as a start and a stop on
        // notes and so need a note at each end.
        const char* name;
        bool trill;
        const char* firstMeasure;
    };
    const Case cases[] = {
        {"trill", true,
         "note 3 notations [ornaments [trill-mark, wavy-line type=start]] ; "
         "note 4 notations [ornaments [wavy-line type=stop]]"},
        {"glissando", false,
         "note 3 notations [glissando line-type=wavy number=1 type=start] ; "
         "note 4 notations [glissando line-type=wavy number=1 type=stop]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto score = Imported({kQuarter + kQuarter + kQuarter + kQuarter, kBarRest});
        const int q = score->GetQuarterTicks();
        // Both branches must have one type, so the trill is cast to the base class that it shares
        // with the glissando; the end of the line is then set through that base.
        CScMultiBarMsg* line =
            c.trill ? static_cast<CScMultiBarMsg*>(AddTo<CScTrillMsg>(BarOf(score.get(), 0, 0), 2 * q))
                    : AddTo<CScGlissandoMsg>(BarOf(score.get(), 0, 0), 2 * q);
        line->SetInterBarNum(1);
        // The third beat of bar 2 lies within the bar's rest, where there is no chord to take the
        // stop.
        line->SetEndTimeSlice(2 * q);
        auto root = Exported(score.get());
        QStringList measures;
        for (int m = 0; m < 2; ++m) {
            QStringList items;
            int note = 0;
            for (const auto& child : MeasureOf(*root, 0, m)->GetChildren()) {
                if (child->GetKind() != MxKind::kNote)
                    continue;
                ++note;
                for (const MxElement* notations : ChildrenOf(child.get(), MxKind::kNotations))
                    items << QStringLiteral("note %1 %2").arg(note).arg(Describe(*notations));
            }
            measures << items.join(" ; ");
        }
        // The second measure must hold no notations, so its entry is empty and the joined text
        // ends with the line break.
        EXPECT_EQ(measures.join("\n").toStdString(), std::string(c.firstMeasure) + "\n");
    }
}

TEST_F(MusicXmlExportMarks, OtherPageTextsAreWordsOfTheBarNearestThem)
{
    // Two parts: a common text just above part 1's first bar, a cover-page composer just below part 2's
    // second bar, and a comment, which is no page text to print.
    auto score = Imported({kBarRest, kBarRest}, 2);
    CScPage* page = score->GetPage(0);
    ASSERT_NE(page, nullptr);
    CScBar* holder = page->GetAuxiSystemFirstBar();
    ASSERT_NE(holder, nullptr);
    // At least one unit, so that the distances and sizes below do not shrink to zero in a coarse
    // model.
    const int mm = std::max(1, score->ConvertMMToUnits(1.0));
    CScBar* first = BarOf(score.get(), 0, 0);
    CScBar* second = BarOf(score.get(), 1, 1);
    // The near bar is where the text is placed and where its words are expected. Kinds 0 and 8 are
    // written as words; the comment of kind 2 is not, though it stands in the same place as the
    // first text.
    const struct
    {
        unsigned char kind;
        const char* text;
        CScBar* near;
        bool above;
    } texts[] = {{0, "con moto", first, true}, {8, "tutti", second, false}, {2, "check the bowing", first, true}};
    for (const auto& t : texts) {
        CMTE_FontInfo font;
        // No face is named, yet the expected lines end in "family": the file still gives one.
        font.faceName = CMString();
        font.nSize = 12;
        CScTextMsg* text = CScTextMsg::MakeTextMsg(holder, {QString::fromLatin1(t.text)}, font, t.kind);
        ASSERT_NE(text, nullptr);
        text->SetWidth(10 * mm);
        text->SetHeight(3 * mm);
        // The text is placed on the page while a bar's box counts from the bar's own origin, so
        // the two are added to get page coordinates.
        const CMPoint origin = CScPage::GetBarOriginOnPage(t.near);
        const CMRect box = t.near->GetBoundRect();
        text->SetBasePosX(origin.x() + box.left() + 2 * mm);
        // The text's bottom edge a millimetre off the staff.
        text->SetBasePosY(t.above ? origin.y() + box.top() - mm : origin.y() + box.bottom() + mm + 3 * mm);
    }
    auto root = Exported(score.get());
    QStringList found;
    for (int part = 0; part < 2; ++part) {
        for (int m = 0; m < 2; ++m) {
            for (const MxElement* direction : ChildrenOf(MeasureOf(*root, part, m), MxKind::kDirection)) {
                const MxElement* words = direction->Find(MxKind::kWords);
                ASSERT_NE(words, nullptr);
                // Just the sign of default-y is shown, as its amount depends on the layout: plus
                // is above the staff's top line, minus below it.
                found << QStringLiteral("P%1 m%2 %3 '%4' y%5 %6")
                             .arg(part + 1)
                             .arg(m + 1)
                             .arg(direction->GetAttribute("placement"), words->GetText(),
                                  words->GetAttribute("default-y").toDouble() > 0 ? "+" : "-",
                                  words->GetAttribute("font-family").isEmpty() ? "no family" : "family");
            }
        }
    }
    // Two entries and no more: nothing in part 1's second bar or part 2's first, and no comment.
    EXPECT_EQ(found.join(" | ").toStdString(), "P1 m1 above 'con moto' y+ family | P2 m2 below 'tutti' y- family");
}

// A common text far below the page's last staff is the page's footer: a credit, not words of a bar; one just
// under the staff stays the bar's words.
TEST_F(MusicXmlExportMarks, AFooterUnderThePagesLastStaffIsACreditNotWordsOfABar)
{
    auto score = Imported({kBarRest, kBarRest}, 2);
    CScPage* page = score->GetPage(0);
    ASSERT_NE(page, nullptr);
    CScBar* holder = page->GetAuxiSystemFirstBar();
    ASSERT_NE(holder, nullptr);
    // The first bar of the second part, the lowest staff on the page.
    CScBar* lowest = BarOf(score.get(), 1, 0);
    // Used as the distance between two staff lines; the next test takes four of these from the
    // bottom line to reach the top line.
    const int space = lowest->GetSuperSystemStaff()->GetStaffHeightPt();
    ASSERT_GT(space, 0);
    const CMPoint origin = CScPage::GetBarOriginOnPage(lowest);
    // The numbers are line spaces below the staff's bottom line: 12 is far enough down to be the
    // page's footer, 2 is close enough to belong to the bar.
    for (const auto& t : {std::make_pair("OpenScore (CC0)", 12), std::make_pair("legato", 2)}) {
        CMTE_FontInfo font;
        font.nSize = 10;
        CScTextMsg* text = CScTextMsg::MakeTextMsg(holder, {QString::fromLatin1(t.first)}, font, 0);
        ASSERT_NE(text, nullptr);
        text->SetBasePosX(origin.x() + 2 * space);
        text->SetBasePosY(origin.y() + t.second * space);
    }
    auto root = Exported(score.get());
    QStringList credits;
    for (const MxElement* credit : ChildrenOf(root.get(), MxKind::kCredit))
        credits << credit->FindText(MxKind::kCreditWords);
    QStringList words;
    for (int part = 0; part < 2; ++part) {
        for (int m = 0; m < 2; ++m) {
            for (const MxElement* direction : ChildrenOf(MeasureOf(*root, part, m), MxKind::kDirection))
                words << direction->FindText(MxKind::kWords);
        }
    }
    // The footer is looked for in both lists, so that one written as a credit and also as words
    // would fail.
    EXPECT_TRUE(credits.contains(QStringLiteral("OpenScore (CC0)"))) << credits.join(" | ").toStdString();
    EXPECT_FALSE(words.contains(QStringLiteral("OpenScore (CC0)"))) << words.join(" | ").toStdString();
    EXPECT_TRUE(words.contains(QStringLiteral("legato"))) << words.join(" | ").toStdString();
}

// The poet's line of a song stands left above the first staff, its frame (a recognised line's height
// with its leading) reaching below the staff's top line: it heads the page as a credit, whole. A text whose
// middle lies within the staff stays words of its bar.
TEST_F(MusicXmlExportMarks, APoetsLineAboveTheFirstStaffIsACreditNotWordsOfABar)
{
    auto score = Imported({kBarRest, kBarRest}, 2);
    CScPage* page = score->GetPage(0);
    ASSERT_NE(page, nullptr);
    CScBar* holder = page->GetAuxiSystemFirstBar();
    ASSERT_NE(holder, nullptr);
    CScBar* highest = BarOf(score.get(), 0, 0);
    const int space = highest->GetSuperSystemStaff()->GetStaffHeightPt();
    ASSERT_GT(space, 0);
    const CMPoint origin = CScPage::GetBarOriginOnPage(highest);
    // The bar's origin is its bottom line, and a staff of five lines is four spaces high.
    const int staffTop = origin.y() - 4 * space;
    // With a height of three spaces, the middle of a text is 1.5 spaces under its y. From -2 it
    // comes to -0.5, above the top line, and the text is a credit; from -1 it comes to 0.5, within
    // the staff, and it stays words of the bar.
    const struct
    {
        const char* text;
        int topSpaces; // the text's y against the staff's top line, in line spaces
        bool credit;
    } cases[] = {
        {"Wilhelm M\xc3\xbcller", -2, true},
        {"dolce", -1, false},
    };
    for (const auto& c : cases) {
        CMTE_FontInfo font;
        font.nSize = 10;
        // The first text is not plain ASCII, so it is read as UTF-8 here and again when the
        // results are compared.
        CScTextMsg* text = CScTextMsg::MakeTextMsg(holder, {QString::fromUtf8(c.text)}, font, 0);
        ASSERT_NE(text, nullptr);
        text->SetBasePosX(origin.x());
        text->SetBasePosY(staffTop + c.topSpaces * space);
        text->SetHeight(3 * space);
    }
    auto root = Exported(score.get());
    QStringList credits;
    for (const MxElement* credit : ChildrenOf(root.get(), MxKind::kCredit))
        credits << credit->FindText(MxKind::kCreditWords);
    QStringList words;
    for (int part = 0; part < 2; ++part) {
        for (int m = 0; m < 2; ++m) {
            for (const MxElement* direction : ChildrenOf(MeasureOf(*root, part, m), MxKind::kDirection))
                words << direction->FindText(MxKind::kWords);
        }
    }
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // Both lists are counted for each text, so it must be in exactly one of them and stand
        // there once.
        EXPECT_EQ(credits.count(text), c.credit ? 1 : 0)
            << c.text << ": " << credits.join(" | ").toStdString();
        EXPECT_EQ(words.count(text), c.credit ? 0 : 1) << c.text << ": " << words.join(" | ").toStdString();
    }
}

// Hairpins open at once on one staff hold numbers of their own, so each stop ends its own hairpin and a read
// gives them back; one that begins where another ends takes its number again.
TEST_F(MusicXmlExportMarks, HairpinsOpenAtOnceHoldNumbersOfTheirOwn)
{
    const QByteArray quarters = kQuarter + kQuarter + kQuarter + kQuarter;
    // The same fields set up the hairpin and, in another form, describe it again after the read. A
    // case should list its hairpins in the order they start, as that is the order they are found
    // in.
    struct Hairpin
    {
        int bar;
        int from; // quarters into the bar
        int bars; // bars it reaches over
        int to;   // quarters into its end bar
        bool diminuendo;
    };
    // In the first case the diminuendo opens while the crescendo holds number 1, so it takes 2,
    // and 2 is the first to stop. In the second, the stop on the third beat is written before the
    // start on the same beat, which frees number 1 for the new hairpin.
    const struct
    {
        const char* name;
        std::vector<Hairpin> hairpins;
        const char* numbers; // of the starts and stops, in the file's order
    } kCases[] = {
        {"a diminuendo inside a crescendo", {{0, 0, 1, 0, false}, {0, 1, 0, 3, true}}, "start 1 start 2 stop 2 stop 1"},
        {"one after the other", {{0, 0, 0, 2, false}, {0, 2, 1, 0, true}}, "start 1 stop 1 start 1 stop 1"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto score = Imported({quarters, quarters});
        const int q = score->GetQuarterTicks();
        QStringList expected;
        for (const Hairpin& h : c.hairpins) {
            auto* hairpin = AddTo<CScCrescendoMsg>(BarOf(score.get(), 0, h.bar), h.from * q);
            hairpin->SetInversed(h.diminuendo);
            hairpin->SetInterBarNum(h.bars);
            hairpin->SetEndTimeSlice(h.to * q);
            // Spells the hairpin as "cresc 1.0 +1 to 0": kind, bar and quarter of its start, bars
            // crossed, quarter of its end. The score read back is put into the same words.
            expected << QStringLiteral("%1 %2.%3 +%4 to %5")
                            .arg(h.diminuendo ? "dim" : "cresc")
                            .arg(h.bar + 1)
                            .arg(h.from)
                            .arg(h.bars)
                            .arg(h.to);
        }
        auto root = Exported(score.get());
        QStringList numbers;
        for (int m = 0; m < 2; ++m) {
            for (const MxElement* direction : ChildrenOf(MeasureOf(*root, 0, m), MxKind::kDirection)) {
                // A direction without a wedge is passed over.
                const MxElement* wedge = direction->Find(MxKind::kWedge);
                if (wedge)
                    numbers << QStringLiteral("%1 %2")
                                   .arg(wedge->GetAttribute("type") == QLatin1String("stop") ? "stop" : "start")
                                   .arg(wedge->GetAttribute("number"));
            }
        }
        EXPECT_EQ(numbers.join(' ').toStdString(), c.numbers);
        CScScore again;
        CMusicXML3 reader(&again);
        ASSERT_TRUE(reader.ReadBytes(MxWriter::ToBytes(*root), QStringLiteral("again.xml")));
        QStringList found;
        for (int b = 0; b < 2; ++b) {
            for (CScObject* sub = BarOf(&again, 0, b)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                if (auto* hairpin = qobject_cast<CScCrescendoMsg*>(sub))
                    found << QStringLiteral("%1 %2.%3 +%4 to %5")
                                 .arg(hairpin->IsInversed() ? "dim" : "cresc")
                                 .arg(b + 1)
                                 .arg(hairpin->GetTimePosition() / q)
                                 .arg(hairpin->GetInterBarNum())
                                 .arg(hairpin->GetEndTimeSlice() / q);
            }
        }
        // Kind, start and end must all survive. Had the two stops been confused, the nested
        // hairpins would come back with their ends exchanged.
        EXPECT_EQ(found.join(" | ").toStdString(), expected.join(" | ").toStdString());
    }
}

TEST_F(MusicXmlExportMarks, OctaveLinesOfTwoStavesOfAPartEndEachTheirOwn)
{
    // One voice on each staff; the backup returns to the bar's start for the second. Both notes
    // fill the bar.
    const QByteArray bothStaves = "<note><pitch><step>C</step><octave>5</octave></pitch><duration>8</duration><type>whole</type>"
                                  "<staff>1</staff></note><backup><duration>8</duration></backup>"
                                  "<note><pitch><step>C</step><octave>3</octave></pitch><duration>8</duration><type>whole</type>"
                                  "<staff>2</staff></note>";
    // These attributes come on top of those that Imported writes at the head of the first measure.
    // They split the single part into two staves and give the second an F clef.
    auto score = Imported({"<attributes><staves>2</staves><clef number=\"2\"><sign>F</sign><line>4</line></clef></attributes>" +
                               bothStaves,
                           bothStaves, bothStaves});
    ASSERT_EQ(score->GetStaffCount(), 2);
    // Staff 1 an octave up over bars 1 and 2, staff 2 an octave down over bars 1 to 3.
    const struct
    {
        int staff;
        unsigned char kind;
        int bars;
    } lines[] = {{0, 0, 1}, {1, 1, 2}};
    for (const auto& l : lines) {
        auto* line = AddTo<CSc8VABMsg>(BarOf(score.get(), l.staff, 0), 0);
        line->SetKind(l.kind);
        line->SetInterBarNum(l.bars);
        // Four quarters are the end of the bar, so each line covers its last bar in full.
        line->SetEndTimeSlice(score->GetQuarterTicks() * 4);
    }
    auto root = Exported(score.get());
    CScScore again;
    CMusicXML3 reader(&again);
    ASSERT_TRUE(reader.ReadBytes(MxWriter::ToBytes(*root), QStringLiteral("again.xml")));
    QStringList found;
    for (int s = 0; s < 2; ++s) {
        for (int b = 0; b < 3; ++b) {
            for (CScObject* sub = BarOf(&again, s, b)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                if (auto* line = qobject_cast<CSc8VABMsg*>(sub))
                    found << QStringLiteral("staff %1 bar %2 kind %3 over %4").arg(s + 1).arg(b + 1).arg(line->GetKind()).arg(line->GetInterBarNum());
            }
        }
    }
    // The two lines are open together in the same part. If a stop on one staff closed the line of
    // the other, the lengths of 1 and 2 would be mixed up.
    EXPECT_EQ(found.join(" | ").toStdString(), "staff 1 bar 1 kind 0 over 1 | staff 2 bar 1 kind 1 over 2");
}

TEST_F(MusicXmlExportMarks, AClefChangeOfTheScanLayoutStandsBeforeTheNotePrintedAfterIt)
{
    auto score = Imported({kQuarter + kQuarter + kQuarter + kQuarter});
    CScBar* bar = BarOf(score.get(), 0, 0);
    // A recognised bar keeps the places its notes and its clef change were printed at.
    const short printed[] = {1008, 1191, 1416, 1600};
    int n = 0;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        // The four notes take the printed places in turn. They are uneven and do not start at 0,
        // unlike times counted in quarters.
        if (qobject_cast<CScBaseNote*>(sub) && n < 4)
            sub->SetTimePosition(printed[n++]);
    }
    ASSERT_EQ(n, 4);
    // 1300 lies between the second note's 1191 and the third's 1416, so the change belongs before
    // the third note. Clef type 2 is written with the sign F.
    auto* clef = AddTo<CScClefMsg>(bar, 1300);
    clef->SetClefType(2);
    // The mode is global state that other tests share. It is put back right after the export,
    // before the checks, so that no check can leave it switched.
    const int mode = ApplicationMode::Get();
    ApplicationMode::Set(ApplicationMode::kScan);
    auto root = Exported(score.get());
    ApplicationMode::Set(mode);
    const MxElement* measure = MeasureOf(*root, 0, 0);
    // The clef is a second attributes element with two notes on either side. The first holds the
    // divisions and the time.
    EXPECT_EQ(KindsOf(measure).toStdString(), "print attributes note note attributes note note barline");
    EXPECT_EQ(ChildrenOf(measure, MxKind::kAttributes)[1]->FindText(MxKind::kSign), QStringLiteral("F"));
    // The next bar starts in the changed clef: no clef is written again.
    EXPECT_EQ(ChildrenOf(measure, MxKind::kAttributes).size(), 2u);
}

} // namespace

namespace {

// The pitches a measure's notes are written at, as MIDI keys.
QList<int> WrittenKeys(const MxElement* measure)
{
    // Semitones above C for each letter, indexed by the letter less 'A'; the octave number changes
    // at C, so A and B stand at the upper end.
    static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7}; // A..G
    QList<int> keys;
    for (const MxElement* note : ChildrenOf(measure, MxKind::kNote)) {
        const auto pitches = ChildrenOf(note, MxKind::kPitch);
        // A rest has no pitch and gives no key, so the list may be shorter than the measure's
        // notes.
        if (pitches.empty())
            continue;
        const MxElement* pitch = pitches.front();
        const QString step = ChildrenOf(pitch, MxKind::kStep).front()->GetText();
        const auto alters = ChildrenOf(pitch, MxKind::kAlter);
        const int octave = ChildrenOf(pitch, MxKind::kOctave).front()->GetText().toInt();
        // C in octave 4 gives 12 * 5 + 0 = 60, and A in the same octave 60 + 9 = 69. An alter adds
        // its semitones, and a note without one adds nothing.
        keys << 12 * (octave + 1) + kSteps[step.at(0).toLatin1() - 'A'] + (alters.empty() ? 0 : alters.front()->GetText().toInt());
    }
    return keys;
}

} // namespace

// A file gives the pitch a note sounds at; under an octave line the score's heads stand where they are
// printed, so the notes the line covers are written at their head's pitch moved by the line.
TEST_F(MusicXmlExportMarks, NotesUnderAnOctaveLineAreWrittenAtTheirSoundingPitch)
{
    // The shift is what the line adds to the written pitch: an octave is 12 and two are 24. Kind 2
    // goes by its height, so it is in the table twice, up when it stands above the origin and down
    // when below.
    const struct
    {
        unsigned char kind;
        int y;
        int shift;
    } cases[] = {{0, 0, 12}, {1, 0, -12}, {2, -10, 12}, {2, 10, -12}, {4, 0, 24}, {5, 0, -24}};
    const QByteArray quarters = kQuarter + kQuarter + kQuarter + kQuarter;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        auto score = Imported({quarters, quarters, quarters});
        const int q = score->GetQuarterTicks();
        // From bar 1's second quarter to bar 2's third, which it no longer covers.
        auto* octave = AddTo<CSc8VABMsg>(BarOf(score.get(), 0, 0), q);
        octave->SetKind(c.kind);
        octave->SetBasePosY(c.y);
        octave->SetInterBarNum(1);
        // The end tick is not covered. The third note of bar 2 starts exactly there and keeps its
        // key of 60, while the two before it are shifted.
        octave->SetEndTimeSlice(2 * q);
        auto root = Exported(score.get());
        const int s = c.shift;
        // The first note comes before the line and stays at 60. Bar 3 is checked as well, to show
        // that the shift does not run on past the line's end.
        EXPECT_EQ(WrittenKeys(MeasureOf(*root, 0, 0)), (QList<int>{60, 60 + s, 60 + s, 60 + s}));
        EXPECT_EQ(WrittenKeys(MeasureOf(*root, 0, 1)), (QList<int>{60 + s, 60 + s, 60, 60}));
        EXPECT_EQ(WrittenKeys(MeasureOf(*root, 0, 2)), (QList<int>{60, 60, 60, 60}));
    }
}

// Read back, the heads a line covers stand an octave (two) from the pitch the file gives, where the line's
// figure prints them, and a write gives the file's pitches again.
TEST_F(MusicXmlExportMarks, AnOctaveShiftReadMovesItsHeadsToThePrintedPitchAndBack)
{
    auto c6 = [](const char* type) {
        return QByteArray("<note><pitch><step>C</step><octave>6</octave></pitch><duration>2</duration><type>") + type +
               "</type></note>";
    };
    // The C in the file is key 84. Under "down" the head is printed lower, 84 - 12 = 72 or 84 - 24
    // = 60; under "up" it is printed higher, 96 or 108.
    const struct
    {
        const char* type;
        const char* size;
        int printed; // the covered heads' key
    } cases[] = {{"down", "8", 72}, {"up", "8", 96}, {"down", "15", 60}, {"up", "15", 108}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.size);
        const QByteArray shift = QByteArray("<direction><direction-type><octave-shift type=\"") + c.type + "\" size=\"" +
                                 c.size + "\"/></direction-type></direction>";
        const QByteArray stop = QByteArray("<direction><direction-type><octave-shift type=\"stop\" size=\"") + c.size +
                                "\"/></direction-type></direction>";
        // The second chord also holds an E: every head of a chord moves, each once.
        const QByteArray e6 = "<note><chord/><pitch><step>E</step><octave>6</octave></pitch><duration>2</duration><type>quarter</type></note>";
        // The start stands before the second note and the stop before the last, so two chords are
        // covered, with one free note on either side.
        auto score = Imported({c6("quarter") + shift + c6("quarter") + e6 + c6("quarter") + stop + c6("quarter")});
        QList<int> heads;
        for (CScObject* sub = BarOf(score.get(), 0, 0)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* chord = qobject_cast<CScStem*>(sub)) {
                QList<int> keys;
                for (int h = 0; h < chord->GetNoteHeadCount(); ++h)
                    keys << chord->GetNoteHead(h)->GetMIDIKey();
                // The order of the heads within a chord is not under test, so the keys are sorted
                // before they are compared.
                std::sort(keys.begin(), keys.end());
                heads << keys;
            }
        }
        // The E is four semitones above the C, and moves with it: for "down" and 8 the list is 84,
        // 72, 76, 72, 84. A head that was moved twice would be an octave further off.
        EXPECT_EQ(heads, (QList<int>{84, c.printed, c.printed + 4, c.printed, 84}));
        auto root = Exported(score.get());
        QList<int> written = WrittenKeys(MeasureOf(*root, 0, 0));
        std::sort(written.begin(), written.end());
        // The list is sorted over the whole bar: four Cs at 84 and the E at 88, whatever the type
        // and size of the line.
        EXPECT_EQ(written, (QList<int>{84, 84, 84, 84, 88}));
    }
}

namespace {

// A new score's title and composer stand in the first bar's column, as the new-score wizard puts them at the
// head of the first page: other programs show a score's names from its credits alone, so they are credits.
TEST_F(MusicXmlExportMarks, ANewScoresTitleAndComposerAreCreditsOfItsFirstPage)
{
    auto score = kit::MakeNewScore({QStringLiteral("Flute")}, 2);
    CScBar* bar = BarOf(score.get(), 0, 0);
    // The column is reached through the first staff's first bar; without that bar it stays null
    // and the check below stops the test.
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    ASSERT_NE(column, nullptr);
    CMTE_FontInfo font;
    font.nSize = 20;
    // The texts are filed under the column itself, neither in a bar nor in the page's holder bar,
    // which makes this a third place the credits are gathered from.
    for (const auto& t : {std::make_pair("Sonata", CScTextMsg::kKindTitle),
                          std::make_pair("J. Doe", CScTextMsg::kKindComposer)})
        ASSERT_NE(CScTextMsg::MakeTextMsg(column, {QString::fromLatin1(t.first)}, font, t.second), nullptr);
    auto root = Exported(score.get());
    QStringList credits;
    for (const MxElement* credit : ChildrenOf(root.get(), MxKind::kCredit))
        credits << credit->FindText(MxKind::kCreditType) + QLatin1Char(':') +
                       credit->FindText(MxKind::kCreditWords);
    // Counted instead of merely looked for: a title found by more than one way through the score
    // must still give a single credit.
    EXPECT_EQ(credits.count(QStringLiteral("title:Sonata")), 1) << credits.join(" | ").toStdString();
    EXPECT_EQ(credits.count(QStringLiteral("composer:J. Doe")), 1) << credits.join(" | ").toStdString();
}

} // namespace
