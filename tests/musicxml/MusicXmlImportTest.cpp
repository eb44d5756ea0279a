/*
 * Checks what CMusicXML3 makes of MusicXML: small documents are put together as bytes, read into a
 * CScScore, and the resulting parts, staves, bars, notes, texts and layout are examined. The
 * string helpers nest in the order of the document: notes and attributes go into Measure, measures
 * into Part, parts and the part list into Score, and Import reads the whole. BarOf and NotesOf
 * then find the objects by staff and bar, both counted from zero, and a quarter lasts 480 units of
 * time in the score. The objects found belong to the score, so the Imported that owns it has to
 * stay alive while they are used. Several tests also export the score, or take a part score out of
 * it, to see that what was read survives.
 */
#include "SchemaCheck.h"
#include "foundation/containers/CMPtrArray.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/HeadlessHost.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "musicxml/tree/MxElement.h"
#include "musicxml/tree/MxWriter.h"
#include "score/barattributes/CScClefMsg.h"
#include "score/barsymbols/CScMultiNodeList.h"
#include "score/connectors/CScBeam.h"
#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/parts/CScPartScore.h"
#include "score/placement/MarkPlacement.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelectItem.h"
#include "score/services/ScSoundCatalogue.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/settings/CScScoreHeadSpacing.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/spacing/CScSpaceForceFunc.h"
#include "score/spacing/CScSpring.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using MusicXmlImport = kit::ScoreTest;

// The texts the credits made on the first page, by their words.
QMap<QString, CScTextMsg*> CreditTexts(CScScore* score)
{
    // The map is keyed by the words themselves, so two credits with the same words would leave one
    // entry, and a test that compares the size needs credits that differ. The bar searched here
    // belongs to the page; the texts made from the document's header stand in the first guide bar
    // of the part list and are not found by this.
    QMap<QString, CScTextMsg*> texts;
    for (CScObject* sub = score->GetPage(0)->GetAuxiSystemFirstBar()->GetFirstSubObject(); sub;
         sub = sub->GetNextObject()) {
        if (auto* text = qobject_cast<CScTextMsg*>(sub))
            texts.insert(text->GetText(), text);
    }
    return texts;
}

// The id serves as the part's name too, so a test can tell from a part's name which score-part it
// came from. Neither is escaped, so an id must not hold characters that mean something in XML.
QByteArray PartList(const QStringList& ids)
{
    QByteArray list = "<part-list>";
    for (const QString& id : ids)
        list += "<score-part id=\"" + id.toUtf8() + "\"><part-name>" + id.toUtf8() + "</part-name></score-part>";
    return list + "</part-list>";
}

// The measure carries no number attribute, so a measure is known by its place in the part alone.
QByteArray Measure(const QByteArray& content)
{
    return "<measure>" + content + "</measure>";
}

// The duration counts divisions and is not checked against the type, so the caller has to make
// them agree: at divisions 1 a quarter is 1 and a whole 4, at divisions 2 an eighth is 1. The
// extra bytes go in after the type, so a chord, voice or staff element stands behind the duration,
// and the tests rely on the reader finding it there.
QByteArray Note(const char* step, int octave, int duration, const char* type, const QByteArray& extra = "")
{
    return QByteArray("<note><pitch><step>") + step + "</step><octave>" + QByteArray::number(octave) +
           "</octave></pitch><duration>" + QByteArray::number(duration) + "</duration><type>" + type + "</type>" +
           extra + "</note>";
}

// As with Note, the duration counts divisions: a whole rest is 4 at divisions 1 and 16 at
// divisions 4.
QByteArray Rest(int duration, const char* type)
{
    return QByteArray("<note><rest/><duration>") + QByteArray::number(duration) + "</duration><type>" + type +
           "</type></note>";
}

// Divisions 1 and 4/4 unless the first measure says otherwise.
QByteArray Attributes(int divisions = 1, const QByteArray& more = "<time><beats>4</beats><beat-type>4</beat-type></time>")
{
    // Whatever is passed as more takes the place of the 4/4 and is not added to it. A caller that
    // wants staves, a clef or a key together with a time has to write the time as well, ahead of
    // or behind them as the document needs.
    return "<attributes><divisions>" + QByteArray::number(divisions) + "</divisions>" + more + "</attributes>";
}

// The before bytes stand ahead of the part list, which is where MusicXML has the work, the
// identification, the defaults and the credits. A caller that passes several of these joins them
// in that order itself.
QByteArray Score(const QByteArray& partList, const QList<QByteArray>& parts, const QByteArray& before = "")
{
    QByteArray xml = "<?xml version=\"1.0\"?><score-partwise version=\"3.1\">" + before + partList;
    for (const QByteArray& part : parts)
        xml += part;
    return xml + "</score-partwise>";
}

// Nothing ties the id to the part list: a part whose id no score-part has can be written on
// purpose, to see how the reader matches it.
QByteArray Part(const char* id, const QList<QByteArray>& measures)
{
    QByteArray part = QByteArray("<part id=\"") + id + "\">";
    for (const QByteArray& m : measures)
        part += m;
    return part + "</part>";
}

// Holds the score together with the outcome of reading it. Bars, notes and texts taken from the
// score are plain pointers into it and dangle once this goes, so a test keeps it in a local for as
// long as it looks at them.
struct Imported
{
    // The score starts without any part or bar put in by the test, so what is found in it later
    // came from the reading.
    std::unique_ptr<CScScore> score = std::make_unique<CScScore>();
    bool ok = false;
    QString error;
};

// The reader is a local that ends with this function, so its error text is taken over into the
// result first. The score is held through a unique_ptr and keeps its address when the result is
// returned, which is why pointers inside it stay good.
Imported Import(const QByteArray& xml)
{
    Imported result;
    CMusicXML3 reader(result.score.get());
    result.ok = reader.ReadBytes(xml, QStringLiteral("test.xml"));
    result.error = reader.GetErrorText();
    return result;
}

// Rests count as notes here, while a chord is one entry however many heads it has: a bar with a
// quarter, an eighth rest and an eighth gives three. The order is that of the bar's own list. A
// null bar gives an empty list, so a size of zero does not tell an empty bar from one that does
// not exist; a test that cares checks the bar count as well.
QList<CScBaseNote*> NotesOf(CScBar* bar)
{
    QList<CScBaseNote*> notes;
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        if (auto* note = qobject_cast<CScBaseNote*>(sub))
            notes.append(note);
    }
    return notes;
}

// A staff that does not exist gives null instead of a crash, and NotesOf and SungWordsOf accept
// that null. Code that calls the bar directly has to know that the staff is there.
CScBar* BarOf(CScScore* score, int staff, int bar)
{
    CScStaff* s = score->GetStaffAt(staff);
    return s ? s->GetBarAt(bar) : nullptr;
}

// Whole notes in four measures of one system: in the measures after the first, where nothing stands at the
// head, the note keeps the score's space before notes past the bar line instead of standing on it.
TEST_F(MusicXmlImport, TheFirstNoteOfAMeasureInsideASystemStandsClearOfTheBarLine)
{
    // Only the first measure carries attributes. The three after it hold nothing but the note, so
    // whatever stands left of that note is the room the layout gives it.
    const QByteArray whole = Note("C", 5, 4, "whole");
    Imported imported = Import(Score(PartList({"P1"}), {Part("P1", {Measure(Attributes() + whole), Measure(whole),
                                                                    Measure(whole), Measure(whole)})}));
    ASSERT_TRUE(imported.ok) << imported.error.toStdString();
    CScScore* score = imported.score.get();
    CScSystem* system = score->GetFirstSystem();
    ASSERT_NE(system, nullptr);
    ASSERT_EQ(system->GetBarCount(), 4);
    // A quarter of the staff height is one staff space, so the setting counts in staff spaces. The
    // product is formed before the division because all of this is integer arithmetic, and
    // dividing first would lose the remainder of the height.
    const int space = score->GetHeadSize()->GetStaffHeightPt() * score->GetHeadSpacing()->GetSpaceBeforeNote() / 4;
    ASSERT_GT(space, 0);
    // The first measure is left out because clef and time stand at its head and push the note
    // right anyway. The check that the system holds four bars matters for the same reason: a
    // measure that began a new system would have a clef at its head too.
    for (int b = 1; b < 4; ++b) {
        SCOPED_TRACE(b + 1);
        const QList<CScBaseNote*> notes = NotesOf(BarOf(score, 0, b));
        ASSERT_FALSE(notes.isEmpty());
        EXPECT_GE(notes.first()->GetPosX(), space);
    }
}

// Two parts give each measure two bars, one in each staff, but one column in the guide staff. The
// test asks for eight columns, not sixteen, and then for a layout that shows each of them once.
TEST_F(MusicXmlImport, TwoPartsOfEightMeasuresFlowOverSystemsAndPages)
{
    QList<QByteArray> measures;
    measures << Measure(Attributes() + Note("C", 4, 4, "whole"));
    for (int i = 1; i < 8; ++i)
        measures << Measure(Note("D", 4, 4, "whole"));
    Imported result = Import(Score(PartList({"P1", "P2"}), {Part("P1", measures), Part("P2", measures)}));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    CScScore* score = result.score.get();
    EXPECT_EQ(score->GetPartList()->GetPartCount(), 2);
    EXPECT_EQ(score->GetStaffCount(), 2);
    EXPECT_EQ(score->GetPartList()->GetGuideStaff()->GetGuideBarCount(), 8);
    // Shown is the number of bars met so far, which has to be the number of the next system's
    // first bar. Systems of five and three bars would start at 0 and 5 and end with 8; a bar left
    // out or shown twice between two systems breaks the chain at that system.
    int shown = 0;
    for (int p = 0; p < score->GetPageCount(); ++p) {
        for (CScSystem* system = score->GetPage(p)->GetSystemAt(0); system; system = system->GetNextSystemInPage()) {
            EXPECT_EQ(system->GetFirstBarNo(), shown);
            shown += system->GetBarCount();
        }
    }
    EXPECT_EQ(shown, 8);
    for (int b = 0; b < 8; ++b)
        EXPECT_EQ(NotesOf(BarOf(score, 1, b)).size(), 1) << b;
}

// The part with the id Piano finds its score-part by id. The part called unknown has no score-part
// of that id, so it takes the one at its own position, the third, named x. The parts have one,
// three and two measures, and the score is as long as the longest.
TEST_F(MusicXmlImport, EveryScorePartIsAPartWhateverItsIdAndLongerPartsGetTheirBars)
{
    const QByteArray one = Measure(Attributes() + Note("C", 4, 4, "whole"));
    Imported result = Import(Score(PartList({"P0", "Piano", "x"}),
                                   {Part("P0", {one}), Part("Piano", {one, one, one}), Part("unknown", {one, one})}));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    CScScore* score = result.score.get();
    ASSERT_EQ(score->GetPartList()->GetPartCount(), 3);
    EXPECT_EQ(score->GetPartList()->GetPartAt(1)->GetPartName(), CMString(QStringLiteral("Piano")));
    // The third part finds its score-part by order.
    EXPECT_EQ(score->GetPartList()->GetPartAt(2)->GetPartName(), CMString(QStringLiteral("x")));
    // The second staff has three bars because its part has three measures. The first staff was
    // given one measure, so its third bar holds no note while the second staff's third bar holds
    // one.
    ASSERT_EQ(score->GetStaffAt(1)->GetBarCount(), 3);
    EXPECT_EQ(NotesOf(BarOf(score, 1, 2)).size(), 1);
    EXPECT_EQ(NotesOf(BarOf(score, 0, 2)).size(), 0);
}

// One part with two staves becomes two staves of the score, numbered from zero, so staff 2 of the
// file is index 1. The backup of 4 divisions takes the reading back to the start of the measure
// before the lower staff's note is read.
TEST_F(MusicXmlImport, StavesAddStavesAndNotesFindTheirStaff)
{
    const QByteArray m = Measure(Attributes(1, "<time><beats>4</beats><beat-type>4</beat-type></time><staves>2</staves>"
                                              "<clef number=\"1\"><sign>G</sign><line>2</line></clef>"
                                              "<clef number=\"2\"><sign>F</sign><line>4</line></clef>") +
                                 Note("C", 5, 4, "whole", "<voice>1</voice><staff>1</staff>") +
                                 "<backup><duration>4</duration></backup>" +
                                 Note("C", 3, 4, "whole", "<voice>5</voice><staff>2</staff>"));
    Imported result = Import(Score(PartList({"P1"}), {Part("P1", {m})}));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    CScScore* score = result.score.get();
    ASSERT_EQ(score->GetStaffCount(), 2);
    EXPECT_EQ(BarOf(score, 0, 0)->GetClefType(), 1);
    EXPECT_EQ(BarOf(score, 1, 0)->GetClefType(), 2);
    auto lower = NotesOf(BarOf(score, 1, 0));
    ASSERT_EQ(lower.size(), 1);
    // The octave of middle C is 4 with key 60, so C3 is one octave lower, 48. Voice 5 lies within
    // one to eight and is kept as the file has it, although it is the only voice on its staff.
    EXPECT_EQ(static_cast<CScStem*>(lower[0])->GetNoteHead(0)->GetMIDIKey(), 48);
    EXPECT_EQ(lower[0]->GetVoice(), 5);
}

// In divisions of 1 the reading goes like this: C4 at 0 moves on to 1, E4 and G4 are marked as
// chord and stay at 0 with it, D4 stands at 1 and moves on to 2. The backup of 2 returns to 0,
// where voice 1 already has a chord, and C5 becomes its fourth head. Counting the chord's notes as
// time would put D4 at 3 instead.
TEST_F(MusicXmlImport, ChordsAdvanceOnceAndABackupJoinsTheChordOfItsVoice)
{
    const QByteArray m = Measure(Attributes() + Note("C", 4, 1, "quarter", "<voice>1</voice>") +
                                 Note("E", 4, 1, "quarter", "<chord/><voice>1</voice>") +
                                 Note("G", 4, 1, "quarter", "<chord/><voice>1</voice>") +
                                 Note("D", 4, 1, "quarter", "<voice>1</voice>") +
                                 "<backup><duration>2</duration></backup>" +
                                 Note("C", 5, 1, "quarter", "<voice>1</voice>"));
    Imported result = Import(Score(PartList({"P1"}), {Part("P1", {m})}));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    auto notes = NotesOf(BarOf(result.score.get(), 0, 0));
    ASSERT_EQ(notes.size(), 2);
    auto* chord = qobject_cast<CScStem*>(notes[0]);
    ASSERT_TRUE(chord);
    EXPECT_EQ(chord->GetTimePosition(), 0);
    ASSERT_EQ(chord->GetNoteHeadCount(), 4);
    // The keys are sorted before they are compared, so the test does not depend on the order in
    // which the chord keeps its heads.
    QList<int> keys;
    for (int i = 0; i < chord->GetNoteHeadCount(); ++i)
        keys << chord->GetNoteHead(i)->GetMIDIKey();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (QList<int>{60, 64, 67, 72}));
    // The D stands one quarter after the start, which is 480 in the score's time whatever
    // divisions the file uses.
    EXPECT_EQ(notes[1]->GetTimePosition(), 480);
}

// Key is the sounding MIDI key and diat the sounding step, counted seven to the octave with C4 at
// 35. F sharp 4 is therefore 66 and 35 + 3 = 38, while B flat 3 is 58 and 28 + 6 = 34: an
// alteration changes the key and leaves the step alone. The quarter tone above A4, 69.5, comes out
// as 70.
TEST_F(MusicXmlImport, PitchesSpellingsAndTranspositionSound)
{
    const struct
    {
        const char* pitch;
        const char* transpose;
        int key;
        int diat;
    } cases[] = {
        {"<step>C</step><octave>4</octave>", "", 60, 35},
        {"<step>F</step><alter>1</alter><octave>4</octave>", "", 66, 38},
        {"<step>B</step><alter>-1</alter><octave>3</octave>", "", 58, 34},
        {"<step>A</step><alter>0.5</alter><octave>4</octave>", "", 70, 40},
        // A B-flat clarinet: written D sounds C.
        {"<step>D</step><octave>4</octave>", "<transpose><diatonic>-1</diatonic><chromatic>-2</chromatic></transpose>",
         60, 35},
        {"<step>C</step><octave>5</octave>",
         "<transpose><diatonic>0</diatonic><chromatic>0</chromatic><octave-change>-1</octave-change></transpose>", 60, 35},
    };
    // The transposition is part of the measure's attributes and is added to the written pitch. D4
    // is key 62 and step 36, and the clarinet's -2 and -1 make 60 and 35. C5 is 72 and 42, and an
    // octave change of -1 takes off 12 and 7 for the same result.
    for (const auto& c : cases) {
        const QByteArray m = Measure(Attributes(1, QByteArray("<time><beats>1</beats><beat-type>4</beat-type></time>") +
                                                       c.transpose) +
                                     "<note><pitch>" + c.pitch + "</pitch><duration>1</duration><type>quarter</type></note>");
        Imported result = Import(Score(PartList({"P1"}), {Part("P1", {m})}));
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        auto notes = NotesOf(BarOf(result.score.get(), 0, 0));
        ASSERT_EQ(notes.size(), 1) << c.pitch;
        CScNoteHead* head = static_cast<CScStem*>(notes[0])->GetNoteHead(0);
        EXPECT_EQ(head->GetMIDIKey(), c.key) << c.pitch << c.transpose;
        EXPECT_EQ(head->GetDiat(), c.diat) << c.pitch << c.transpose;
    }
}

// Slur 2 opens inside slur 1 and closes before it, so the numbers alone tell which stop belongs to
// which start. Pairing the first stop with the first open slur would give the spans 0 to 2 and 1
// to 3 instead of 0 to 3 and 1 to 2.
TEST_F(MusicXmlImport, SlursClosedInReverseOrderFindTheirStarts)
{
    const QByteArray m = Measure(
        Attributes() + Note("C", 4, 1, "quarter", "<notations><slur number=\"1\" type=\"start\"/></notations>") +
        Note("D", 4, 1, "quarter", "<notations><slur number=\"2\" type=\"start\"/></notations>") +
        Note("E", 4, 1, "quarter", "<notations><slur number=\"2\" type=\"stop\"/></notations>") +
        Note("F", 4, 1, "quarter", "<notations><slur number=\"1\" type=\"stop\"/></notations>"));
    Imported result = Import(Score(PartList({"P1"}), {Part("P1", {m})}));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    auto notes = NotesOf(BarOf(result.score.get(), 0, 0));
    ASSERT_EQ(notes.size(), 4);
    CScPart* part = result.score->GetPartList()->GetPartAt(0);
    QList<QPair<int, int>> spans;
    // The part's list of objects that span several notes may hold other kinds, so the cast picks
    // out the slurs. A slur whose end is not one of the bar's notes gives -1 for that end and
    // fails the comparison. The spans are sorted because their order in the list is of no interest
    // here.
    for (int i = 0; i < part->GetMultiNodeList()->GetSubObjectCount(); ++i) {
        auto* slur = qobject_cast<CScSlur*>(part->GetMultiNodeList()->GetSubObjectAt(i));
        if (slur)
            spans << qMakePair(notes.indexOf(slur->GetStartStem()), notes.indexOf(slur->GetEndStem()));
    }
    std::sort(spans.begin(), spans.end());
    EXPECT_EQ(spans, (QList<QPair<int, int>>{{0, 3}, {1, 2}}));
}

// The same three notes are read twice, once with a tuplet bracket started and stopped, once with
// nothing but the time modification. In the second case the number of actual notes, three, has to
// end the group, and the result is to be the same.
TEST_F(MusicXmlImport, TimeModifiedNotesScaleAndEndInATuplet)
{
    const QByteArray triplet = "<time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes>"
                               "</time-modification>";
    const struct
    {
        const char* what;
        QByteArray notations[3];
    } cases[] = {
        {"with tuplet notations",
         {"<notations><tuplet type=\"start\"/></notations>", "", "<notations><tuplet type=\"stop\"/></notations>"}},
        {"grouped by actual-notes", {"", "", ""}},
    };
    for (const auto& c : cases) {
        // With divisions of 3 a quarter is 3 and an eighth of the triplet is 1, a third of a
        // quarter. In the score's time that is 480 / 3 = 160, where a plain eighth would last 240.
        QByteArray content = Attributes(3, "<time><beats>2</beats><beat-type>4</beat-type></time>");
        for (int i = 0; i < 3; ++i)
            content += Note("C", 5, 1, "eighth", triplet + c.notations[i]);
        content += Note("D", 5, 3, "quarter");
        Imported result = Import(Score(PartList({"P1"}), {Part("P1", {Measure(content)})}));
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        auto notes = NotesOf(BarOf(result.score.get(), 0, 0));
        ASSERT_EQ(notes.size(), 4) << c.what;
        // The three notes start at 0, 160 and 320, and all of them point to one tuplet object;
        // three tuplets of one note each would fail the comparison with the first. The quarter
        // after them starts at 480 and belongs to no tuplet, so the group did not run on.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(notes[i]->GetTimePosition(), 160 * i) << c.what;
            ASSERT_EQ(notes[i]->GetTupletCount(), 1) << c.what;
            EXPECT_EQ(notes[i]->GetTuplet(0), notes[0]->GetTuplet(0)) << c.what;
            EXPECT_EQ(notes[i]->GetDuration(true), 160) << c.what;
        }
        EXPECT_EQ(notes[3]->GetTimePosition(), 480) << c.what;
        EXPECT_EQ(notes[3]->GetTupletCount(), 0) << c.what;
    }
}

// The staff dialogs find a system's staves by their part ids: a read score has one per part, and its system
// staves carry them.
TEST_F(MusicXmlImport, ReadPartsHaveDistinctIdsThatTheirSystemStavesCarry)
{
    // The three parts have one staff each, so a system staff found by a part's id can be compared
    // with the first staff of that part. The ids have to be zero or more as well as distinct:
    // three parts that share one id would leave a single entry in the set.
    const QList<QByteArray> measures = {Measure(Attributes() + Note("C", 4, 4, "whole"))};
    Imported result = Import(Score(PartList({"P1", "P2", "P3"}),
                                   {Part("P1", measures), Part("P2", measures), Part("P3", measures)}));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    CScScore* score = result.score.get();
    CScPartList* parts = score->GetPartList();
    ASSERT_EQ(parts->GetPartCount(), 3);
    QSet<short> ids;
    for (int p = 0; p < 3; ++p) {
        EXPECT_GE(parts->GetPartAt(p)->GetPartID(), 0) << p;
        ids.insert(parts->GetPartAt(p)->GetPartID());
    }
    EXPECT_EQ(ids.size(), 3);
    CScSystem* system = score->GetFirstSystem();
    ASSERT_NE(system, nullptr);
    for (int p = 0; p < 3; ++p) {
        CScSystemStaff* systemStaff = system->FindSystemStaffByNo(parts->GetPartAt(p)->GetPartID(), true);
        ASSERT_NE(systemStaff, nullptr) << p;
        EXPECT_EQ(systemStaff->GetStaff(), parts->GetPartAt(p)->GetStaffAt(0)) << p;
    }
}

TEST_F(MusicXmlImport, TupletsLeftOpenAtThePartsEndAreClosed)
{
    // Two voices each end the part inside a bracketed triplet that is never stopped.
    const QByteArray triplet = "<time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes>"
                               "</time-modification>";
    const QByteArray start = "<notations><tuplet type=\"start\"/></notations>";
    // Each voice has two triplet eighths of duration 1, two thirds of the quarter that fills the
    // measure. There is no stop, and the group has not reached its three notes either, so the end
    // of the part is what closes it. The backup of 2 is the length of both notes, and it starts
    // the second voice at 0 again.
    const QByteArray m = Measure(Attributes(3, "<time><beats>1</beats><beat-type>4</beat-type></time>") +
                                 Note("C", 5, 1, "eighth", "<voice>1</voice>" + triplet + start) +
                                 Note("D", 5, 1, "eighth", "<voice>1</voice>" + triplet) +
                                 "<backup><duration>2</duration></backup>" +
                                 Note("C", 4, 1, "eighth", "<voice>2</voice>" + triplet + start) +
                                 Note("D", 4, 1, "eighth", "<voice>2</voice>" + triplet));
    Imported result = Import(Score(PartList({"P1"}), {Part("P1", {m})}));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    auto notes = NotesOf(BarOf(result.score.get(), 0, 0));
    ASSERT_EQ(notes.size(), 4);
    // Both tuplets are open at the same time in the same bar. Two distinct objects in the set show
    // that each voice closed its own and the second voice did not join the first one's.
    QSet<CScTuplet*> tuplets;
    for (CScBaseNote* note : notes) {
        ASSERT_EQ(note->GetTupletCount(), 1);
        tuplets.insert(note->GetTuplet(0));
    }
    EXPECT_EQ(tuplets.size(), 2);
}

// Voice 1 is kept as a valid number, 9 is too high and upper is no number at all. The last two
// need a voice from one to eight that is still free on the staff: if either were given voice 1,
// its whole note would join the chord that already stands at the start, and fewer than three notes
// would be left.
TEST_F(MusicXmlImport, VoicesOutsideOneToEightTakeAFreeVoiceOfTheirStaff)
{
    const QByteArray m = Measure(Attributes() + Note("C", 4, 4, "whole", "<voice>1</voice>") +
                                 "<backup><duration>4</duration></backup>" +
                                 Note("E", 4, 4, "whole", "<voice>9</voice>") +
                                 "<backup><duration>4</duration></backup>" +
                                 Note("G", 4, 4, "whole", "<voice>upper</voice>"));
    Imported result = Import(Score(PartList({"P1"}), {Part("P1", {m})}));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    auto notes = NotesOf(BarOf(result.score.get(), 0, 0));
    ASSERT_EQ(notes.size(), 3);
    QSet<int> voices;
    for (CScBaseNote* note : notes) {
        EXPECT_GE(note->GetVoice(), 1);
        EXPECT_LE(note->GetVoice(), 8);
        voices.insert(note->GetVoice());
    }
    EXPECT_EQ(voices.size(), 3);
}

TEST_F(MusicXmlImport, GraceNotesTakeNoTimeAndBackupsIgnoreThem)
{
    // The grace note has no duration, so the C still starts at 0 and lasts 8 divisions. The backup
    // of 8 then returns exactly to the start of the measure, where the E of voice 2 belongs. A
    // grace note that took time would move the C and the E away from 0.
    const QByteArray m = Measure(Attributes(2) + "<note><grace/><pitch><step>D</step><octave>4</octave></pitch>"
                                                 "<voice>1</voice><type>eighth</type></note>" +
                                 Note("C", 4, 8, "whole", "<voice>1</voice>") + "<backup><duration>8</duration></backup>" +
                                 Note("E", 3, 8, "whole", "<voice>2</voice>"));
    Imported result = Import(Score(PartList({"P1"}), {Part("P1", {m})}));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    auto notes = NotesOf(BarOf(result.score.get(), 0, 0));
    ASSERT_EQ(notes.size(), 3);
    for (CScBaseNote* note : notes)
        EXPECT_EQ(note->GetTimePosition(), 0) << int(note->GetVoice());
    int graces = 0;
    for (CScBaseNote* note : notes)
        graces += note->IsGrace() ? 1 : 0;
    EXPECT_EQ(graces, 1);
}

// Two grace notes before the second beat: they stand at their chord's time, the nearer one just before it and
// the earlier one further left, clear of the beat before them, as the bar shows them once edited.
TEST_F(MusicXmlImport, GraceNotesStandStackedBeforeTheirChord)
{
    const QByteArray grace = "<note><grace/><pitch><step>D</step><octave>5</octave></pitch><voice>1</voice>"
                             "<type>eighth</type></note>";
    // The bar's list comes out in the order of the file: the first quarter, the two grace notes,
    // the second quarter and the half. Index 3 is therefore the chord the two grace notes lead to.
    const QByteArray m = Measure(Attributes() + Note("C", 5, 1, "quarter") + grace + grace +
                                 Note("C", 5, 1, "quarter") + Note("C", 5, 2, "half"));
    Imported result = Import(Score(PartList({"P1"}), {Part("P1", {m})}));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    const QList<CScBaseNote*> notes = NotesOf(BarOf(result.score.get(), 0, 0));
    ASSERT_EQ(notes.size(), 5);
    CScBaseNote* chord = notes[3];
    ASSERT_TRUE(notes[1]->IsGrace() && notes[2]->IsGrace());
    for (CScBaseNote* grace : {notes[1], notes[2]})
        EXPECT_EQ(grace->GetTimePosition(), chord->GetTimePosition());
    // The grace notes share the chord's time, so only the offset from that time's column keeps
    // them apart. A negative offset lies left of the column, and the earlier grace note needs the
    // smaller number, being further left.
    EXPECT_LT(notes[2]->GetTimeSliceOffsetX(), 0);
    EXPECT_LT(notes[1]->GetTimeSliceOffsetX(), notes[2]->GetTimeSliceOffsetX());
    // Each note's heads end left of the next one's.
    auto left = [](CScBaseNote* note) {
        // The chord's rectangle is measured from the note's own position, so the position is added
        // before two notes can be compared.
        return note->GetPosX() + static_cast<CScStem*>(note)->GetChordRect(true, true, true).left();
    };
    auto right = [](CScBaseNote* note) {
        return note->GetPosX() + static_cast<CScStem*>(note)->GetChordRect(true, true, true).right();
    };
    // The pairs compared are the first quarter with the first grace note, the two grace notes, and
    // the second grace note with its chord. The grace notes thus have to fit into the room between
    // the beats and may not reach back into the first one.
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(right(notes[i]), left(notes[i + 1])) << i;
}

// The piece starts in 2/2 and the fifth measure brings another time. Additive beats are summed, so
// 3+2 over 8 is 5/8. A time without measure and one of zero beats give no length a bar could have,
// and the columns keep the 2/2 they had.
TEST_F(MusicXmlImport, TimesSetTheColumnsFromTheirMeasureOn)
{
    const struct
    {
        const char* time;
        int up;
        int down;
    } cases[] = {
        {"<time><beats>3</beats><beat-type>4</beat-type></time>", 3, 4},
        {"<time><beats>3+2</beats><beat-type>8</beat-type></time>", 5, 8},
        {"<time><senza-misura/></time>", 2, 2},
        {"<time><beats>0</beats><beat-type>4</beat-type></time>", 2, 2},
    };
    for (const auto& c : cases) {
        QList<QByteArray> measures;
        measures << Measure(Attributes(1, "<time><beats>2</beats><beat-type>2</beat-type></time>"));
        // Measures without any content still make bars and columns, so the times can be checked
        // two measures beyond the change.
        for (int i = 1; i < 7; ++i)
            measures << Measure(i == 4 ? "<attributes>" + QByteArray(c.time) + "</attributes>" : QByteArray());
        Imported result = Import(Score(PartList({"P1"}), {Part("P1", measures)}));
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        CScGuideStaff* columns = result.score->GetPartList()->GetGuideStaff();
        ASSERT_EQ(columns->GetGuideBarCount(), 7);
        for (int i = 0; i < 7; ++i) {
            // Index 4 is the measure with the new time: columns 0 to 3 have to stay at 2/2 and
            // columns 4 to 6 show the new one. The bar of the staff has to agree with its column,
            // since both hold a time.
            const CMFraction expected = i >= 4 ? CMFraction(c.up, c.down) : CMFraction(2, 2);
            EXPECT_EQ(columns->GetGuideBarAt(i)->GetBarTime().GetNumerator(), expected.GetNumerator()) << c.time << i;
            EXPECT_EQ(columns->GetGuideBarAt(i)->GetBarTime().GetDenominator(), expected.GetDenominator()) << c.time << i;
            EXPECT_EQ(BarOf(result.score.get(), 0, i)->GetTimeSignFraction().GetNumerator(), expected.GetNumerator());
        }
    }
}

// The second and fourth measures are empty and have to take over what the measure before them set.
// The third changes both the key and the clef, so nothing of the first may reach beyond it.
TEST_F(MusicXmlImport, KeysAndClefsHoldFromTheirMeasureOn)
{
    QList<QByteArray> measures;
    measures << Measure(Attributes(1, "<key><fifths>-3</fifths></key><time><beats>4</beats><beat-type>4</beat-type>"
                                      "</time><clef><sign>G</sign><line>2</line></clef>"));
    measures << Measure("");
    measures << Measure("<attributes><key><fifths>2</fifths></key><clef><sign>C</sign><line>3</line></clef></attributes>");
    measures << Measure("");
    Imported result = Import(Score(PartList({"P1"}), {Part("P1", measures)}));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    const int kinds[] = {2, 2, 1, 1};
    const int counts[] = {3, 3, 2, 2};
    const int clefs[] = {1, 1, 5, 5};
    for (int i = 0; i < 4; ++i) {
        CScBar* bar = BarOf(result.score.get(), 0, i);
        EXPECT_EQ(bar->GetKeyAcciKind(), kinds[i]) << i;
        EXPECT_EQ(bar->GetKeyAcciCount(), counts[i]) << i;
        EXPECT_EQ(bar->GetClefType(), clefs[i]) << i;
    }
}

TEST_F(MusicXmlImport, DefaultsSetStaffSizeAndPaper)
{
    // The scaling makes 40 tenths equal to 7 mm, so one tenth is 0.175 mm. All the other lengths
    // in the defaults are given in tenths and become whole millimetres by that factor.
    const QByteArray defaults = "<defaults><scaling><millimeters>7</millimeters><tenths>40</tenths></scaling>"
                                "<page-layout><page-height>1683</page-height><page-width>1190</page-width>"
                                "<page-margins><left-margin>70</left-margin><right-margin>70</right-margin>"
                                "<top-margin>70</top-margin><bottom-margin>70</bottom-margin></page-margins>"
                                "</page-layout><system-layout><system-distance>200</system-distance>"
                                "<top-system-distance>120</top-system-distance></system-layout></defaults>";
    Imported result = Import(Score(PartList({"P1"}), {Part("P1", {Measure(Attributes())})}, defaults));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    CScScoreHeadSize* size = result.score->GetHeadSize();
    EXPECT_EQ(size->GetPaperKind(), CScScoreHeadSize::kPaperKindCustom);
    // 294.5 and 208.25 mm, to the nearest millimetre.
    EXPECT_EQ(size->GetPrintPaperHeight(), 295);
    EXPECT_EQ(size->GetPrintPaperWidth(), 208);
    // The margin of 70 tenths is 12.25 mm and becomes 12. The system distance of 200 tenths is 35
    // mm and the top system distance of 120 tenths is 21 mm.
    EXPECT_EQ(size->GetPrintPaperMarginL(), 12);
    EXPECT_EQ(size->GetSystemSecondTopGapMM(), 35);
    EXPECT_EQ(size->GetSystemFirstTopGapMM(), 21);
    EXPECT_FLOAT_EQ(size->GetPrintStaffSize(), 7.0f);
    EXPECT_GT(size->GetPageHeight(), size->GetPageWidth());
}

TEST_F(MusicXmlImport, TheDefaultsStaffDistancesReachTheSystems)
{
    // A staff layout without a number holds for the staves that have none of their own, and number
    // 2 means the second staff within its part, not within the score. The piano's upper staff is
    // the score's second staff and still gets 80, and its lower staff gets 60.
    const QByteArray defaults = "<defaults><scaling><millimeters>7</millimeters><tenths>40</tenths></scaling>"
                                "<staff-layout><staff-distance>80</staff-distance></staff-layout>"
                                "<staff-layout number=\"2\"><staff-distance>60</staff-distance></staff-layout></defaults>";
    const QByteArray piano = Measure(Attributes(1, "<time><beats>4</beats><beat-type>4</beat-type></time><staves>2</staves>"));
    const QByteArray flute = Measure(Attributes());
    Imported result = Import(Score(PartList({"P1", "P2"}), {Part("P1", {flute}), Part("P2", {piano})}, defaults));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    CScSystem* system = result.score->GetPage(0)->GetSystemAt(0);
    ASSERT_TRUE(system);
    ASSERT_EQ(system->GetSystemStaffCount(), 3);
    // The laid-out room from a staff's bottom line to the next staff's top line, in tenths of the staff: 80
    // above the piano, 60 between its staves.
    auto gapBelow = [&](int index) {
        // The staves are of equal height, so the difference of their positions less one height is
        // the room between them. Multiplying by 40 and dividing by the height turns that into
        // tenths of the staff: with a height of 70 and positions 210 apart, 40 * (210 - 70) / 70 =
        // 80.
        CScSystemStaff* upper = system->GetSystemStaffAt(index);
        CScSystemStaff* lower = system->GetSystemStaffAt(index + 1);
        return 40.0 * (lower->GetPosY() - upper->GetPosY() - upper->GetStaffHeight()) /
               upper->GetStaffHeight();
    };
    EXPECT_NEAR(gapBelow(0), 80.0, 1.0);
    EXPECT_NEAR(gapBelow(1), 60.0, 1.0);
}

// Four ways to fail are tried: XML that ends in the middle, a zip signature with no archive behind
// it, a root element the reader does not take, and a path where no file exists. The files are
// closed before they are read, so that their bytes have reached the disk.
TEST_F(MusicXmlImport, DamagedFilesAnswerFalseAndLeaveTheScoreAlone)
{
    kit::TempFolder folder;
    const QString broken = folder.file(QStringLiteral("broken.xml"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<score-partwise><part-list>");
    file.close();
    const QString damagedArchive = folder.file(QStringLiteral("damaged.mxl"));
    QFile archive(damagedArchive);
    ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
    // The space after the second escape ends it. A character that is also a hexadecimal digit
    // would be read as part of the escape.
    archive.write("PK\x03\x04 this is no archive");
    archive.close();
    const QString timewise = folder.file(QStringLiteral("timewise.xml"));
    QFile timewiseFile(timewise);
    ASSERT_TRUE(timewiseFile.open(QIODevice::WriteOnly));
    timewiseFile.write("<score-timewise/>");
    timewiseFile.close();
    const QString paths[] = {broken, damagedArchive, timewise, folder.file(QStringLiteral("missing.xml"))};
    for (const QString& path : paths) {
        // The score already has one part of three bars, so a reading that cleared or partly filled
        // it before it failed would show in the counts below. A new score is made for each path,
        // so one failure cannot hide another.
        auto score = kit::MakeNewScore({QStringLiteral("Flute")}, 3);
        CMusicXML3 reader(score.get());
        EXPECT_FALSE(reader.ReadFile(path)) << path.toStdString();
        EXPECT_TRUE(reader.GetErrorText().startsWith(QStringLiteral("Could not open file: ") + path + "\n"))
            << reader.GetErrorText().toStdString();
        // The message starts with a line that names the path. Being longer than that line, it also
        // gives a reason after it.
        EXPECT_GT(reader.GetErrorText().size(), (QStringLiteral("Could not open file: ") + path + "\n").size());
        EXPECT_EQ(score->GetPartList()->GetPartCount(), 1);
        EXPECT_EQ(score->GetStaffAt(0)->GetBarCount(), 3);
    }
}

// A document without any part list still gives one part, and a part list without parts gives one
// part for each score-part. In both cases each staff has a single empty bar, because a score needs
// something to lay out.
TEST_F(MusicXmlImport, ADocumentWithoutPartsReadsAsAnEmptyScore)
{
    struct Case
    {
        const char* name;
        QByteArray xml;
        QStringList partNames;
    };
    const Case cases[] = {
        {"nothing inside", "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"/>", {QString()}},
        {"only a part list", Score(PartList({"P1", "P2"}), {}), {QStringLiteral("P1"), QStringLiteral("P2")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Imported imported = Import(c.xml);
        ASSERT_TRUE(imported.ok) << imported.error.toStdString();
        CScScore* score = imported.score.get();
        ASSERT_EQ(score->GetPartList()->GetPartCount(), c.partNames.size());
        // A part nothing names is named by the instrument it plays.
        for (int p = 0; p < c.partNames.size(); ++p) {
            // A null string in the case means that the document names no part, so the name is left
            // unchecked there. This differs from an empty string, which would be compared.
            if (!c.partNames[p].isNull()) {
                EXPECT_EQ(QString(score->GetPartList()->GetPartAt(p)->GetPartName()), c.partNames[p]);
            }
        }
        ASSERT_EQ(score->GetStaffCount(), c.partNames.size());
        for (int s = 0; s < score->GetStaffCount(); ++s) {
            ASSERT_EQ(score->GetStaffAt(s)->GetBarCount(), 1);
            EXPECT_TRUE(NotesOf(BarOf(score, s, 0)).isEmpty());
        }
        // Laid out: the bar stands in a system of the first page.
        ASSERT_GE(score->GetPageCount(), 1);
        EXPECT_NE(score->GetPage(0)->GetSystemAt(0), nullptr);
    }
}

TEST_F(MusicXmlImport, PathsOutsideLatin1Open)
{
    // The folder as well as the file has a name outside Latin-1, so every step from the path to
    // the opened file has to keep the characters. A conversion to an 8-bit string on the way would
    // already lose the folder.
    kit::TempFolder folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Ноты 楽譜")));
    const QString path = folder.path() + QStringLiteral("/Ноты 楽譜/песня.musicxml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Score(PartList({"P1"}), {Part("P1", {Measure(Attributes() + Note("C", 4, 4, "whole"))})}));
    file.close();
    CScScore score;
    CMusicXML3 reader(&score);
    EXPECT_TRUE(reader.ReadFile(path)) << reader.GetErrorText().toStdString();
    EXPECT_EQ(NotesOf(BarOf(&score, 0, 0)).size(), 1);
}

// The divisions, the number of staves, the durations, the voice and the staff are all far outside
// what a score can hold, and the backup's number does not even fit 32 bits. The reading is
// expected to succeed with the values brought into range, not to refuse the file.
TEST_F(MusicXmlImport, HostileValuesAreBounded)
{
    const QByteArray m = Measure(Attributes(2000000000, "<staves>1000000</staves><time><beats>4</beats>"
                                                        "<beat-type>4</beat-type></time>") +
                                 "<forward><duration>2147483647</duration></forward>"
                                 "<backup><duration>99999999999999</duration></backup>" +
                                 Note("C", 4, 2147483647, "whole", "<voice>-5</voice><staff>99</staff>"));
    Imported result = Import(Score(PartList({"P1"}), {Part("P1", {m})}));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_LE(result.score->GetStaffCount(), 16);
    // The note asks for staff 99 and voice -5. It has to turn up exactly once in whichever staff
    // it was given, and with a voice of at least 1; neither losing it nor doubling it is accepted.
    int notes = 0;
    for (int s = 0; s < result.score->GetStaffCount(); ++s) {
        for (CScBaseNote* note : NotesOf(BarOf(result.score.get(), s, 0))) {
            ++notes;
            EXPECT_GE(note->GetVoice(), 1);
        }
    }
    EXPECT_EQ(notes, 1);
}

TEST_F(MusicXmlImport, ProgressIsReportedPerPart)
{
    const QByteArray m = Measure(Attributes());
    CScScore score;
    CMusicXML3 reader(&score);
    // The callback comes after each part with the number done so far, starting at 1. There is no
    // call with zero at the start and no extra one at the end, since the whole list is compared.
    QList<QPair<int, int>> calls;
    reader.SetProgressCallback([&](int done, int total) { calls << qMakePair(done, total); });
    ASSERT_TRUE(reader.ReadBytes(Score(PartList({"A", "B"}), {Part("A", {m}), Part("B", {m})}), QStringLiteral("x")));
    EXPECT_EQ(calls, (QList<QPair<int, int>>{{1, 2}, {2, 2}}));
}

TEST_F(MusicXmlImport, PartGroupsMarkTheStavesOfTheirParts)
{
    // Group 1 is a bracket from P1 to P4, group 2 a brace inside it from P2 to P3, and P5 stands
    // outside both. The groups open and close between the score-parts, so a group covers the parts
    // listed while it is open.
    const QByteArray list = "<part-list><part-group number=\"1\" type=\"start\"><group-symbol>bracket</group-symbol>"
                            "</part-group><score-part id=\"P1\"><part-name>A</part-name></score-part>"
                            "<part-group number=\"2\" type=\"start\"><group-symbol>brace</group-symbol></part-group>"
                            "<score-part id=\"P2\"><part-name>B</part-name></score-part>"
                            "<score-part id=\"P3\"><part-name>C</part-name></score-part>"
                            "<part-group number=\"2\" type=\"stop\"/>"
                            "<score-part id=\"P4\"><part-name>D</part-name></score-part>"
                            "<part-group number=\"1\" type=\"stop\"/>"
                            "<score-part id=\"P5\"><part-name>E</part-name></score-part></part-list>";
    const QByteArray m = Measure(Attributes());
    Imported result = Import(Score(list, {Part("P1", {m}), Part("P2", {m}), Part("P3", {m}), Part("P4", {m}), Part("P5", {m})}));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // A staff's mark is 0 outside a group, 1 on its first staff, 2 between and 3 on its last.
    // Connection 1 is the bracket, 2 the brace and 0 the joined bar lines. The bar lines follow
    // the outer group: P2 and P3 show 2 there, where the brace alone would have given 1 and 3.
    const int bracket[] = {1, 2, 2, 3, 0};
    const int brace[] = {0, 1, 3, 0, 0};
    const int line[] = {1, 2, 2, 3, 0};
    for (int s = 0; s < 5; ++s) {
        CScStaff* staff = result.score->GetStaffAt(s);
        EXPECT_EQ(staff->GetStaffConnection(1), bracket[s]) << s;
        EXPECT_EQ(staff->GetStaffConnection(2), brace[s]) << s;
        EXPECT_EQ(staff->GetStaffConnection(0), line[s]) << s;
    }
}

// A song's part names stand beside its first system and its lyricist at the head of its first page, and the
// lyricist is the score's own, so that it is written back; a file that prints none of its part names shows
// none.
TEST_F(MusicXmlImport, ASongsPartNamesAndLyricistAreShown)
{
    // The lyricist comes from the identification and no credit stands in the document, so the text
    // at the head of the page has to be made from the header.
    const QByteArray header = "<work><work-title>Spring Song</work-title></work><identification>"
                              "<creator type=\"composer\">Anna Berg</creator>"
                              "<creator type=\"lyricist\">Tom Reed</creator></identification>";
    const QByteArray m = Measure(Attributes() + Note("C", 4, 4, "whole"));
    for (const bool printed : {true, false}) {
        SCOPED_TRACE(printed ? "names printed" : "names not printed");
        const QByteArray attribute = printed ? "" : " print-object=\"no\"";
        const QByteArray list = "<part-list><score-part id=\"P1\"><part-name" + attribute +
                                ">Voice</part-name></score-part><score-part id=\"P2\"><part-name" + attribute +
                                ">Piano</part-name></score-part></part-list>";
        CScScore score;
        CMusicXML3 reader(&score);
        ASSERT_TRUE(reader.ReadBytes(Score(list, {Part("P1", {m}), Part("P2", {m})}, header), QStringLiteral("x")))
            << reader.GetErrorText().toStdString();
        ASSERT_NE(score.GetHeadView(), nullptr);
        EXPECT_EQ(score.GetHeadView()->GetShowStaffName() != 0, printed);
        // The lyricist is kept in the head info's part score name. The export reads the creator
        // back from the score, so a text on the page alone would not be enough for the last check.
        EXPECT_EQ(QString(score.GetHeadInfo()->GetPartScoreName()).toStdString(), "Tom Reed");
        QStringList head;
        // The texts made from the header are children of the first column's guide bar, which the
        // first bar leads to. They are trimmed because the text may carry white space around the
        // words.
        CScGuideBar* column = BarOf(&score, 0, 0)->GetSuperGuideBar();
        for (CScObject* sub = column->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            if (auto* text = qobject_cast<CScTextMsg*>(sub))
                head << QString(text->GetText()).trimmed();
        EXPECT_TRUE(head.contains(QStringLiteral("Tom Reed"))) << head.join(QLatin1Char('|')).toStdString();
        std::unique_ptr<MxElement> written = reader.BuildScorePartwise();
        ASSERT_NE(written, nullptr);
        EXPECT_TRUE(MxWriter::ToBytes(*written).contains("<creator type=\"lyricist\">Tom Reed</creator>"));
    }
}

// A part score names its part where a score names its lyricist: written out, the part score still credits the
// song's lyricist, not the part.
TEST_F(MusicXmlImport, APartScoreWritesTheSongsLyricistNotItsPartsName)
{
    // The parts are called Voice and Piano, so a part name written in the lyricist's place is easy
    // to recognise in the export. The part score below is made from the first of them.
    const QByteArray header = "<identification><creator type=\"lyricist\">Tom Reed</creator></identification>";
    const QByteArray m = Measure(Attributes() + Note("C", 4, 4, "whole"));
    CScScore score;
    CMusicXML3 reader(&score);
    ASSERT_TRUE(reader.ReadBytes(Score(PartList({"Voice", "Piano"}), {Part("Voice", {m}), Part("Piano", {m})},
                                       header),
                                 QStringLiteral("x")));
    CScPartScore* partScore = score.CreatePartScore(0);
    ASSERT_NE(partScore, nullptr);
    CMusicXML3 writer(partScore);
    std::unique_ptr<MxElement> written = writer.BuildScorePartwise();
    ASSERT_NE(written, nullptr);
    // Both checks are needed: the first asks for the lyricist, the second makes sure that no
    // creator of that type carries the part's name next to it.
    const QByteArray bytes = MxWriter::ToBytes(*written);
    EXPECT_TRUE(bytes.contains("<creator type=\"lyricist\">Tom Reed</creator>")) << bytes.left(800).constData();
    EXPECT_FALSE(bytes.contains("type=\"lyricist\">Voice")) << bytes.left(800).constData();
}

// A song's heading has its lyricist at the page's left margin, although the first system moves right to make
// room for long staff names; its part score, indented otherwise, keeps it there, on the composer's line.
TEST_F(MusicXmlImport, ASongsPartScoreKeepsTheLyricistAtTheLeftMarginOnTheComposersLine)
{
    const QByteArray header = "<work><work-title>Spring Song</work-title></work><identification>"
                              "<creator type=\"composer\">Anna Berg</creator>"
                              "<creator type=\"lyricist\">Tom Reed</creator></identification>";
    // The first name takes two lines and the second is long, so the first system of the full score
    // is indented a good deal. The part score has only the first of the names to make room for.
    const QByteArray list =
        "<part-list><score-part id=\"P1\"><part-name>Singstimme\nVoice</part-name></score-part>"
        "<score-part id=\"P2\"><part-name>Pianoforte con sordino</part-name></score-part>"
        "</part-list>";
    const QByteArray m = Measure(Attributes() + Note("C", 4, 4, "whole"));
    CScScore score;
    CMusicXML3 reader(&score);
    ASSERT_TRUE(reader.ReadBytes(Score(list, {Part("P1", {m, m, m}), Part("P2", {m, m, m})}, header),
                                 QStringLiteral("x")))
        << reader.GetErrorText().toStdString();
    // A column text's place on its own page.
    auto placeOf = [](CScScore* in, const char* words, CScPage** page) -> CMPoint {
        // The text is looked up in the first column and its page through the first bar of that
        // column that is visible. Pages lie in one common plane, so the page's own position is
        // taken off to get the place on the page. The page comes back through the pointer, since
        // the caller needs its margins.
        CScGuideBar* column = in->GetPartList()->GetGuideBarAt(0);
        for (CScObject* sub = column->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* text = qobject_cast<CScTextMsg*>(sub);
            if (text && QString(text->GetText()).trimmed() == QLatin1String(words)) {
                *page =
                    qobject_cast<CScPage*>(column->GetFirstVisibleBar()->GetSuperObjectOfKind(ScKind::kPage));
                return CMPoint(GetPositionOnPages(text) - (*page)->GetAbsolutePos());
            }
        }
        // An ASSERT cannot be used here because it returns without a value and this lambda returns
        // a point. The failure is recorded and the point -1, -1 handed back; the page is left as
        // it was.
        ADD_FAILURE() << words << " is not in the first column";
        return CMPoint(-1, -1);
    };
    CScPage* fullPage = nullptr;
    const CMPoint fullLyricist = placeOf(&score, "Tom Reed", &fullPage);
    ASSERT_NE(fullPage, nullptr);
    // Measured from the page the lyricist stands at the left margin itself, not at the left end of
    // the indented system. The same is asked of the part score, whose indent is another one.
    EXPECT_EQ(fullLyricist.x(), fullPage->GetLeftMargin());
    CScPartScore* partScore = score.CreatePartScore(0);
    ASSERT_NE(partScore, nullptr);
    CScPage* page = nullptr;
    const CMPoint lyricist = placeOf(partScore, "Tom Reed", &page);
    ASSERT_NE(page, nullptr);
    const CMPoint composer = placeOf(partScore, "Anna Berg", &page);
    EXPECT_EQ(lyricist.x(), page->GetLeftMargin());
    EXPECT_EQ(lyricist.y(), composer.y());
}

// A part score takes the credits heading the full score's first page: on its own paper each keeps its place
// against the margin or the middle it stands at, and its first system starts below them as the full score's
// does.
TEST_F(MusicXmlImport, APartScoreKeepsTheCreditsHeadingItsFirstPageAboveItsMusic)
{
    // The page is 1400 tenths wide, 245 mm at 0.175 mm a tenth, and 297 mm high. The top system
    // distance of 400 tenths, 70 mm, leaves the room in which the credits stand.
    const QByteArray defaults = "<defaults><scaling><millimeters>7</millimeters><tenths>40</tenths></scaling>"
                                "<page-layout><page-height>1697</page-height><page-width>1400</page-width>"
                                "</page-layout><system-layout><top-system-distance>400</top-system-distance>"
                                "</system-layout></defaults>";
    const QByteArray credits =
        "<credit page=\"1\"><credit-words default-x=\"700\" default-y=\"1550\" justify=\"center\" "
        "font-size=\"24\">Fugue in C</credit-words></credit>"
        "<credit page=\"1\"><credit-words default-x=\"1300\" default-y=\"1420\" justify=\"right\">A. Composer"
        "</credit-words></credit>"
        "<credit page=\"1\"><credit-type>lyricist</credit-type><credit-words default-x=\"100\" "
        "default-y=\"1420\">B. Poet</credit-words></credit>";
    const QByteArray m = Measure(Attributes() + Note("C", 5, 4, "whole"));
    Imported result =
        Import(Score(PartList({"P1", "P2"}), {Part("P1", {m, m}), Part("P2", {m, m})}, defaults + credits));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // The part score is made from the second part, so the credits cannot have come along merely
    // because they belong to the first staff.
    CScPartScore* partScore = result.score->CreatePartScore(1);
    ASSERT_NE(partScore, nullptr);
    const QMap<QString, CScTextMsg*> full = CreditTexts(result.score.get());
    const QMap<QString, CScTextMsg*> part = CreditTexts(partScore);
    // The keys of a QMap are sorted, so the joined strings are equal when both scores hold the
    // same words, whatever the order in which the texts were made.
    ASSERT_EQ(part.keys().join(QLatin1Char('|')).toStdString(), full.keys().join(QLatin1Char('|')).toStdString());
    CScPage* fullPage = result.score->GetPage(0);
    CScPage* page = partScore->GetPage(0);
    // The widths have to differ, or the checks below would hold for texts that were copied without
    // being moved at all.
    ASSERT_NE(page->GetWidth(), fullPage->GetWidth()) << "the fixture wants the part on other paper";
    // A text's frame on its page; its distances from the middle, the right margin and the top margin.
    auto frameOf = [](CScTextMsg* text, CScPage* on) {
        // The position on the pages less the position of the page gives the place on the paper,
        // and the frame adds the size. Full score and part score are thus measured each from its
        // own page.
        return CMRect(CMPoint(GetPositionOnPages(text) - on->GetAbsolutePos()), text->GetFrameRect().Size());
    };
    auto fromMiddle = [](const CMRect& r, CScPage* on) {
        // The middle meant is that of the printed width between the margins, not of the paper.
        // Halving whole numbers can lose one unit on either side, which is why the title is
        // compared with a tolerance of 1.
        return r.left() + r.Width() / 2 - (on->GetLeftMargin() + on->GetPrintWidth() / 2);
    };
    auto fromRight = [](const CMRect& r, CScPage* on) {
        return on->GetWidth() - on->GetRightMargin() - (r.left() + r.Width());
    };
    const CMRect title = frameOf(part[QStringLiteral("Fugue in C")], page);
    const CMRect fullTitle = frameOf(full[QStringLiteral("Fugue in C")], fullPage);
    const CMRect composer = frameOf(part[QStringLiteral("A. Composer")], page);
    const CMRect fullComposer = frameOf(full[QStringLiteral("A. Composer")], fullPage);
    const CMRect poet = frameOf(part[QStringLiteral("B. Poet")], page);
    const CMRect fullPoet = frameOf(full[QStringLiteral("B. Poet")], fullPage);
    EXPECT_NEAR(fromMiddle(title, page), fromMiddle(fullTitle, fullPage), 1);
    EXPECT_EQ(fromRight(composer, page), fromRight(fullComposer, fullPage));
    EXPECT_EQ(poet.left() - page->GetLeftMargin(), fullPoet.left() - fullPage->GetLeftMargin());
    for (const auto& [r, fullR] :
         {std::pair{title, fullTitle}, std::pair{composer, fullComposer}, std::pair{poet, fullPoet}}) {
        // The heights are compared from the top margin of each page, so all three texts keep their
        // lines. The two checks on the left and right edges keep them on the paper after the move.
        EXPECT_EQ(r.top() - page->GetTopMargin(), fullR.top() - fullPage->GetTopMargin());
        EXPECT_GE(r.left(), 0);
        EXPECT_LE(r.left() + r.Width(), page->GetWidth());
    }
    CScBar* first = partScore->GetStaffAt(0)->GetBarAt(0);
    // A bar's origin lies on the bottom line of its staff and y grows downwards, so the staff
    // height is taken off to reach the top line. The lowest of the three texts has to end above
    // that.
    const int topLine =
        CScPage::GetBarOriginOnPage(first).y() - first->GetSuperSystemStaff()->GetStaffHeight();
    EXPECT_GT(topLine, std::max({title.bottom(), composer.bottom(), poet.bottom()}));
}

// A part of two staves, a piano, is joined by a brace and by its bar lines whether or not the part list
// groups it: the brace is what a part-symbol means when it names none. A part-symbol names another symbol or
// none, and a group of the part list that joins the staves keeps its marks.
TEST_F(MusicXmlImport, APartsOwnStavesAreJoinedByTheSymbolItsPartSymbolNames)
{
    struct Case
    {
        const char* name;
        QByteArray partList;
        QByteArray partSymbol;
        int kind;          // the connection kind expected on the piano's staves
        int marks[3];      // that kind's marks on the voice's staff and the piano's two
        int barLines[3];   // the bar-line connection's marks
    };
    // In this part list nothing joins the parts, so any mark found on the piano's staves comes
    // from the part's own two staves.
    const QByteArray ungrouped = "<part-list><score-part id=\"P1\"><part-name>Voice</part-name></score-part>"
                                 "<score-part id=\"P2\"><part-name>Piano</part-name></score-part></part-list>";
    const QByteArray grouped = "<part-list><part-group number=\"1\" type=\"start\"><group-symbol>bracket"
                               "</group-symbol></part-group><score-part id=\"P1\"><part-name>Voice</part-name>"
                               "</score-part><score-part id=\"P2\"><part-name>Piano</part-name></score-part>"
                               "<part-group number=\"1\" type=\"stop\"/></part-list>";
    const Case cases[] = {
        {"no part-symbol", ungrouped, "", 2, {0, 1, 3}, {0, 1, 3}},
        {"part-symbol brace", ungrouped, "<part-symbol>brace</part-symbol>", 2, {0, 1, 3}, {0, 1, 3}},
        {"part-symbol bracket", ungrouped, "<part-symbol>bracket</part-symbol>", 1, {0, 1, 3}, {0, 1, 3}},
        {"part-symbol none", ungrouped, "<part-symbol>none</part-symbol>", 2, {0, 0, 0}, {0, 0, 0}},
        // The bracket's group joins the bar lines of all three staves; the brace joins the piano's.
        {"in a bracket group", grouped, "", 2, {0, 1, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray voice = Measure(Attributes());
        // The part symbol is put between the staves and the clefs, and an empty one leaves the
        // element out altogether. The attributes name no time here because none is checked.
        const QByteArray piano =
            Measure(Attributes(1, "<staves>2</staves>" + c.partSymbol +
                                      "<clef number=\"1\"><sign>G</sign><line>2</line></clef>"
                                      "<clef number=\"2\"><sign>F</sign><line>4</line></clef>"));
        Imported result = Import(Score(c.partList, {Part("P1", {voice}), Part("P2", {piano})}));
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        ASSERT_EQ(result.score->GetStaffCount(), 3);
        // Staff 0 is the voice, staves 1 and 2 are the piano. Without a group the piano's marks
        // are 1 and 3, the first and last of a pair, for the symbol and for the bar lines alike.
        // Within the bracket the brace keeps 0, 1, 3, while the bar lines run 1, 2, 3 over all
        // three staves and are not cut up by the piano's own pair.
        for (int s = 0; s < 3; ++s) {
            CScStaff* staff = result.score->GetStaffAt(s);
            EXPECT_EQ(staff->GetStaffConnection(c.kind), c.marks[s]) << "staff " << s;
            EXPECT_EQ(staff->GetStaffConnection(0), c.barLines[s]) << "staff " << s;
        }
    }
}

// Measure 10, index 9, announces four measures of rest, which are those with the indexes 9 to 12.
// The count stands on the first of these columns alone; the three it covers, and the last measure
// after them, have to show 0.
TEST_F(MusicXmlImport, AMultipleRestMakesOneLongRestOfItsBars)
{
    QList<QByteArray> measures;
    measures << Measure(Attributes() + Rest(4, "whole"));
    for (int i = 1; i < 14; ++i) {
        QByteArray style = i == 9 ? "<attributes><measure-style><multiple-rest>4</multiple-rest></measure-style></attributes>" : "";
        measures << Measure(style + "<note><rest measure=\"yes\"/><duration>4</duration></note>");
    }
    Imported result = Import(Score(PartList({"P1"}), {Part("P1", measures)}));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    CScGuideStaff* columns = result.score->GetPartList()->GetGuideStaff();
    EXPECT_EQ(columns->GetGuideBarAt(9)->GetLongRestBarCount(), 4);
    for (int i = 0; i < 14; ++i) {
        if (i != 9) {
            EXPECT_EQ(columns->GetGuideBarAt(i)->GetLongRestBarCount(), 0) << i;
        }
    }
}

// A bass clef at time 0 of measure 2 read after its notes, so drawn ahead of the bar line, and a treble clef
// between the halves of measure 3. Each stands before the note it precedes, every note keeps the staff place
// of the clef it was read in, and the export writes each change back before the same note, which a second
// reading finds there.
TEST_F(MusicXmlImport, AClefChangeStandsBeforeTheNoteItPrecedesAndIsWrittenBackThere)
{
    QList<QByteArray> measures;
    measures << Measure(Attributes() + Note("C", 4, 4, "whole"));
    // The backup returns to the start of the measure before the clef is read, so the clef is set
    // at time 0 although the note came first in the file. The C3 has to take its place from the
    // bass clef all the same.
    measures << Measure(Note("C", 3, 4, "whole") + "<backup><duration>4</duration></backup>"
                        "<attributes><clef><sign>F</sign><line>4</line></clef></attributes>");
    measures << Measure(Note("C", 3, 2, "half") + "<attributes><clef><sign>G</sign><line>2</line></clef></attributes>" +
                        Note("C", 5, 2, "half"));
    // Treble again: the places its C4 and C5 have there are the treble places.
    measures << Measure(Note("C", 4, 2, "half") + Note("C", 5, 2, "half"));
    Imported imported = Import(Score(PartList({"P1"}), {Part("P1", measures)}));
    ASSERT_TRUE(imported.ok) << imported.error.toStdString();

    auto check = [](CScScore* score) {
        // The first bar starts in the treble clef, as no clef is given. Bar 3 starts in the bass
        // clef that bar 2 brought, since its own change comes half way through, and bar 4 is in
        // the treble again.
        const int starts[] = {1, 2, 2, 1};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(BarOf(score, 0, i)->GetClefType(), starts[i]) << i;
        auto changesIn = [&](int bar) {
            QList<CScClefMsg*> clefs;
            for (CScObject* sub = BarOf(score, 0, bar)->GetFirstSubObject(); sub;
                 sub = sub->GetNextObject()) {
                if (auto* clef = qobject_cast<CScClefMsg*>(sub))
                    clefs << clef;
            }
            return clefs;
        };
        // The height of a head is its place in the staff, so two heads of one pitch have the same
        // height when they are written in the same clef. This is how the clef of a note is checked
        // without asking the note for it.
        auto headY = [&](int bar, int note) {
            return static_cast<CScStem*>(NotesOf(BarOf(score, 0, bar)).at(note))->GetNoteHead(0)->GetPosY();
        };
        for (int bar : {1, 3})
            EXPECT_TRUE(changesIn(bar).isEmpty()) << bar;
        // Ahead of the bar line: after the treble C4, which stays where the treble clef writes it.
        const QList<CScClefMsg*> ahead = changesIn(0);
        ASSERT_EQ(ahead.size(), 1);
        EXPECT_EQ(ahead[0]->GetClefType(), 2);
        CScBaseNote* first = NotesOf(BarOf(score, 0, 0)).at(0);
        // Standing to the right of the bar's only note and marked as a clef at the bar's end, the
        // change belongs to bar 1 although the file has it in measure 2. Bar 2 holds no clef
        // object of its own.
        EXPECT_GT(ahead[0]->GetPosX(), first->GetPosX());
        EXPECT_TRUE(ahead[0]->IsEndOfBarClef());
        EXPECT_EQ(headY(0, 0), headY(3, 0)) << "the C4 before the change is written in the treble clef";
        // Between the halves: the C3 keeps the bass place of bar 2's C3, the C5 the treble place of bar 4's.
        const QList<CScClefMsg*> between = changesIn(2);
        ASSERT_EQ(between.size(), 1);
        EXPECT_EQ(between[0]->GetClefType(), 1);
        const QList<CScBaseNote*> halves = NotesOf(BarOf(score, 0, 2));
        ASSERT_EQ(halves.size(), 2);
        // The change has to lie between the two halves from left to right. The heights then show
        // that the first half is still in the bass clef and the second already in the treble.
        EXPECT_LT(halves[0]->GetPosX(), between[0]->GetPosX());
        EXPECT_LT(between[0]->GetPosX(), halves[1]->GetPosX());
        EXPECT_EQ(headY(2, 0), headY(1, 0));
        EXPECT_EQ(headY(2, 1), headY(3, 1));
    };
    {
        SCOPED_TRACE("read");
        check(imported.score.get());
    }
    auto root = mxtest::Exported(imported.score.get());
    ASSERT_TRUE(root);
    // Writes a measure of the first part as a line of words, with notes and attributes in their
    // order and a mark on attributes that hold a clef. Other children are passed over, so a print
    // element or a bar line does not disturb the comparison.
    const auto kindsOf = [&](int index) {
        const MxElement* measure = root->GetChild(MxKind::kPart)->GetChildren().at(index).get();
        QStringList kinds;
        for (const auto& child : measure->GetChildren()) {
            if (child->GetKind() == MxKind::kNote || child->GetKind() == MxKind::kAttributes)
                kinds << QLatin1String(MxKind::NameOf(child->GetKind())) +
                             (child->Find(MxKind::kClef) ? QStringLiteral("+clef") : QString());
        }
        return kinds.join(' ').toStdString();
    };
    // The first attributes are those at the head of the piece and the second ones the change,
    // which is written at the end of measure 1 and not in measure 2. Read again, a clef in that
    // place has to give the same score, which the second check shows.
    EXPECT_EQ(kindsOf(0), "attributes+clef note attributes+clef");
    EXPECT_EQ(kindsOf(1), "note");
    EXPECT_EQ(kindsOf(2), "note attributes+clef note");
    Imported again = Import(MxWriter::ToBytes(*root));
    ASSERT_TRUE(again.ok) << again.error.toStdString();
    SCOPED_TRACE("written and read again");
    check(again.score.get());
}

// A clef read after a measure's last note, at its end, is the clef of the next measure from its first note:
// held back for a note reaching its time, it would wait for a note the next measure may never have.
TEST_F(MusicXmlImport, AClefReadAtAMeasuresEndHoldsFromTheNextMeasuresFirstNote)
{
    // Four quarters fill the measure, so the clef is read at time 4, where no note of this measure
    // can follow. The next measure starts at that time and has to begin in the bass clef.
    QList<QByteArray> measures;
    measures << Measure(Attributes() + Note("C", 5, 1, "quarter") + Note("C", 5, 1, "quarter") +
                        Note("C", 5, 1, "quarter") + Note("C", 5, 1, "quarter") +
                        "<attributes><clef><sign>F</sign><line>4</line></clef></attributes>");
    measures << Measure(Note("C", 3, 1, "quarter") + Note("C", 3, 1, "quarter") + Note("C", 3, 1, "quarter") +
                        Note("C", 3, 1, "quarter"));
    Imported result = Import(Score(PartList({"P1"}), {Part("P1", measures)}));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(BarOf(result.score.get(), 0, 0)->GetClefType(), 1);
    EXPECT_EQ(BarOf(result.score.get(), 0, 1)->GetClefType(), 2);
    // The clef must be the one the bar starts with. An object for a change inside the bar would
    // mean that the bar first stood in the treble clef and changed before its first note.
    for (CScObject* sub = BarOf(result.score.get(), 0, 1)->GetFirstSubObject(); sub; sub = sub->GetNextObject())
        EXPECT_EQ(qobject_cast<CScClefMsg*>(sub), nullptr) << "no change inside the bass clef's own measure";
}

TEST_F(MusicXmlImport, BeamsJoinTheirChords)
{
    QByteArray content = Attributes(2, "<time><beats>2</beats><beat-type>4</beat-type></time>");
    const char* values[] = {"begin", "continue", "continue", "end"};
    for (const char* value : values)
        content += Note("E", 5, 1, "eighth", QByteArray("<beam number=\"1\">") + value + "</beam>");
    Imported result = Import(Score(PartList({"P1"}), {Part("P1", {Measure(content)})}));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    auto notes = NotesOf(BarOf(result.score.get(), 0, 0));
    ASSERT_EQ(notes.size(), 4);
    // The first note is asked for a beam before the comparison, since four notes without any beam
    // would all agree on null.
    ASSERT_TRUE(notes[0]->GetBeam());
    for (CScBaseNote* note : notes)
        EXPECT_EQ(note->GetBeam(), notes[0]->GetBeam());
}

TEST_F(MusicXmlImport, HeaderTextsComeFromTheHeaderUnlessTheDocumentHasCredits)
{
    const QByteArray header = "<work><work-title>Sonata</work-title></work><movement-title>Allegro</movement-title>"
                              "<identification><creator type=\"composer\">J. Doe</creator>"
                              "<creator type=\"lyricist\">Ignored</creator></identification>";
    const QByteArray credit = "<credit page=\"1\"><credit-type>title</credit-type><credit-words default-x=\"600\" "
                              "default-y=\"1500\" justify=\"center\">Big Title</credit-words></credit>";
    // The header is the same both times and only the credit is added, so a difference in the texts
    // comes from the credit. One credit is enough to keep all the header's texts off the page.
    const QByteArray m = Measure(Attributes());
    for (bool withCredit : {false, true}) {
        Imported result = Import(Score(PartList({"P1"}), {Part("P1", {m})}, header + (withCredit ? credit : QByteArray())));
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        QMap<int, QString> texts;
        // The function calls itself for lists within lists, which a lambda can do here because it
        // is held in a named std::function and captured by reference. The texts are keyed by kind,
        // so one text of each kind is kept.
        std::function<void(CScObject*)> collect = [&](CScObject* object) {
            if (auto* text = qobject_cast<CScTextMsg*>(object))
                texts.insert(text->GetKind(), text->GetText());
            if (auto* list = qobject_cast<CScObjectList*>(object)) {
                for (CScObject* sub = list->GetFirstSubObject(); sub; sub = sub->GetNextObject())
                    collect(sub);
            }
        };
        // Header texts hang on the first column and credits on the page, so both are searched into
        // the same map. A header text that was made besides the credit would thus be noticed as an
        // extra key.
        collect(result.score->GetPartList()->GetGuideStaff()->GetGuideBarAt(0));
        collect(result.score->GetPage(0)->GetAuxiSystemFirstBar());
        if (!withCredit) {
            // Both titles are present: the movement title is kind 4, the work title kind 3 and the
            // composer kind 7. The title of the score itself is the movement's. With the credit,
            // kind 3 is the only one and holds the credit's words.
            EXPECT_EQ(texts.value(4), QStringLiteral("Allegro"));
            EXPECT_EQ(texts.value(3), QStringLiteral("Sonata"));
            EXPECT_EQ(texts.value(7), QStringLiteral("J. Doe"));
            EXPECT_FALSE(texts.contains(9));
            EXPECT_EQ(result.score->GetHeadInfo()->GetTitle(), CMString(QStringLiteral("Allegro")));
        } else {
            EXPECT_EQ(texts.keys(), QList<int>{3});
            EXPECT_EQ(texts.value(3), QStringLiteral("Big Title"));
        }
    }
}

// A credit's point is measured from the left edge of its own page: a composer's name set flush right on the
// first page stays at the right, whatever credit came before it.
TEST_F(MusicXmlImport, CreditsKeepTheirPlaceAcrossThePage)
{
    const QByteArray defaults = "<defaults><scaling><millimeters>7</millimeters><tenths>40</tenths></scaling>"
                                "</defaults>";
    const QByteArray credits =
        "<credit page=\"1\"><credit-words default-x=\"600\" default-y=\"1500\" justify=\"center\">Song"
        "</credit-words></credit>"
        "<credit page=\"1\"><credit-words default-x=\"1100\" default-y=\"1400\" justify=\"right\">A. Composer"
        "</credit-words></credit>"
        "<credit page=\"1\"><credit-words default-x=\"100\" default-y=\"1400\">Poem by B. Poet</credit-words>"
        "</credit>";
    Imported result =
        Import(Score(PartList({"P1"}), {Part("P1", {Measure(Attributes())})}, defaults + credits));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    CScScore* score = result.score.get();
    const QMap<QString, CScTextMsg*> texts = CreditTexts(score);
    ASSERT_EQ(texts.size(), 3);
    // Credits are placed in tenths, which the scaling turns into millimetres and the score into
    // its own units. The composer's point of 1100 tenths is 192.5 mm from the page's left edge and
    // the poet's of 100 tenths is 17.5 mm.
    auto units = [score](double tenths) { return score->ConvertMMToUnits(tenths * 7.0 / 40.0); };
    CScTextMsg* composer = texts.value(QStringLiteral("A. Composer"));
    CScTextMsg* poet = texts.value(QStringLiteral("Poem by B. Poet"));
    ASSERT_TRUE(composer && poet);
    // The lines stand at the point (the frame keeps room beyond the letters): a right-justified text ends
    // there, a left-justified one starts there.
    int baseline = 0;
    // MeasureLines gives the width of the letters, as distinct from the frame's. The composer's
    // right end is found with it, and a tolerance of 2 units takes up the rounding of the
    // conversions.
    int height = 0;
    int width = 0;
    ASSERT_TRUE(composer->MeasureLines(&baseline, &height, &width));
    EXPECT_NEAR(composer->GetPosX() + width, units(1100), 2);
    EXPECT_NEAR(poet->GetPosX(), units(100), 2);
}

// A credit whose words come in several runs keeps them all: a run without a place of its own goes on in the
// text before it, a run placed by itself is a text at its place.
TEST_F(MusicXmlImport, EveryRunOfACreditsWordsIsKept)
{
    const QByteArray defaults = "<defaults><scaling><millimeters>7</millimeters><tenths>40</tenths></scaling>"
                                "</defaults>";
    // Only the first and the last run name a place. The three between them go on in the first
    // text: the italic word, the line break written as a character reference, and the third run.
    // The last run has a place of its own and opens a second text.
    const QByteArray credits =
        "<credit page=\"1\"><credit-type>title</credit-type>"
        "<credit-words default-x=\"600\" default-y=\"1500\" justify=\"center\">Spring </credit-words>"
        "<credit-words font-style=\"italic\">Song</credit-words><credit-words>&#10;</credit-words>"
        "<credit-words>op. 3</credit-words>"
        "<credit-words default-x=\"600\" default-y=\"1420\" justify=\"center\">for voice and piano</credit-words>"
        "</credit>";
    Imported result =
        Import(Score(PartList({"P1"}), {Part("P1", {Measure(Attributes())})}, defaults + credits));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    CScScore* score = result.score.get();
    const QMap<QString, CScTextMsg*> texts = CreditTexts(score);
    ASSERT_EQ(texts.size(), 2) << texts.keys().join(QLatin1Char('|')).toStdString();
    // The space at the end of the first run has to survive, or the words would run together. The
    // change to italics does not split the text, and the line break divides it into the two lines
    // checked below.
    CScTextMsg* title = texts.value(QStringLiteral("Spring Song\nop. 3"));
    CScTextMsg* second = texts.value(QStringLiteral("for voice and piano"));
    ASSERT_TRUE(title && second) << texts.keys().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(title->GetLines(), (QStringList{QStringLiteral("Spring Song"), QStringLiteral("op. 3")}));
    EXPECT_EQ(title->GetKind(), CScTextMsg::kKindTitle);
    // The second line stands where the file puts it, below the first.
    EXPECT_GT(second->GetPosY(), title->GetPosY());
}

// The header's texts stand on the page above the first system, the title highest: with one staff or two, and
// with or without a subtitle and composer.
TEST_F(MusicXmlImport, HeaderTextsStandAboveTheFirstSystem)
{
    const QByteArray work = "<work><work-title>Try Title</work-title></work>";
    const QByteArray full = work + "<movement-title>Allegro</movement-title>"
                                   "<identification><creator type=\"composer\">J. Doe</creator></identification>";
    // The cases vary what could move the texts: two staves, a single one, and the further lines of
    // a subtitle and a composer.
    const struct
    {
        const char* name;
        QByteArray header;
        QStringList parts;
    } cases[] = {
        {"title, two staves", work, {"P1", "P2"}},
        {"title, one staff", work, {"P1"}},
        {"title, subtitle and composer", full, {"P1", "P2"}},
    };
    const QByteArray m = Measure(Attributes() + Note("C", 5, 4, "whole"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QList<QByteArray> parts;
        // The bytes from toLatin1 are a temporary that lives until the end of the whole
        // expression. Part has copied the id by then, so the pointer is not used afterwards.
        for (const QString& id : c.parts)
            parts.append(Part(id.toLatin1().constData(), {m}));
        Imported result = Import(Score(PartList(c.parts), parts, c.header));
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        CScScore* score = result.score.get();
        CScBar* first = BarOf(score, 0, 0);
        CScSystemStaff* systemStaff = first->GetSuperSystemStaff();
        ASSERT_NE(systemStaff, nullptr);
        auto* page = qobject_cast<CScPage*>(first->GetSuperObjectOfKind(ScKind::kPage));
        ASSERT_NE(page, nullptr);
        const int pageTop = page->GetAbsolutePos().y();
        // The bar's position is on the bottom line of the staff, so the top line lies one staff
        // height above it. Everything here is measured in the common plane of the pages, and the
        // page's own top is taken in the same way.
        const int topLine = first->GetPositionOnPages().y() - systemStaff->GetStaffHeight();
        QMap<int, QRect> frames;
        CScGuideBar* column = score->GetPartList()->GetGuideStaff()->GetGuideBarAt(0);
        for (CScObject* sub = column->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* text = qobject_cast<CScTextMsg*>(sub);
            if (!text)
                continue;
            const CMPoint at = GetPositionOnPages(text);
            frames.insert(text->GetKind(), QRect(at.x(), at.y(), text->GetWidth(), text->GetHeight()));
        }
        ASSERT_TRUE(frames.contains(CScTextMsg::kKindTitle));
        for (auto it = frames.begin(); it != frames.end(); ++it) {
            SCOPED_TRACE(it.key());
            EXPECT_GT(it->height(), 0);
            // In a QRect the bottom is the last row inside, one less than top plus height. A title
            // that ends exactly where the subtitle begins is therefore still above it.
            EXPECT_LT(it->bottom(), topLine) << "above the first staff";
            EXPECT_GE(it->top(), pageTop) << "on the page";
        }
        if (frames.contains(CScTextMsg::kKindSubTitle)) {
            EXPECT_LE(frames[CScTextMsg::kKindTitle].bottom(), frames[CScTextMsg::kKindSubTitle].top())
                << "the title above the subtitle";
            EXPECT_LT(frames[CScTextMsg::kKindComposer].bottom(), topLine);
        }
    }
}

TEST_F(MusicXmlImport, ChordSuffixesHaveTheirHarmonyKinds)
{
    // The suffixes are looked up as written, upper and lower case apart: mM7 is major-minor, while
    // MM7 is not known. The empty suffix is a known one and means major; a suffix without a kind
    // gives an empty string.
    CScScore score;
    const CMusicXML3 xml(&score);
    EXPECT_EQ(xml.m_mapChordKinds.size(), 26u);
    const struct
    {
        const char* suffix;
        const char* kind;
    } cases[] = {{"", "major"},        {"min", "minor"},       {"m7", "minor-seventh"}, {"mM7", "major-minor"},
                 {"dim7", "diminished-seventh"}, {"5", "power"}, {"maj", ""}, {"+", ""}, {"MM7", ""}, {"Sus4", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(xml.GetChordKind(QString::fromLatin1(c.suffix)), c.kind) << c.suffix;
}

// A catalogue whose presets are told apart by their sound, with one named instrument that transposes.
class PresetCatalogue : public HeadlessScSoundCatalogue
{
public:
    // The presets' patch numbers run from 500 to 628 and the flute's is 77, so a part's program
    // number tells which entry it was given. The flute transposes by -5 and -3, which lets a test
    // see whether the catalogue's transposition or the document's was used.
    PresetCatalogue()
    {
        for (int i = 0; i < 129; ++i) {
            m_presets[i].nId = static_cast<short>(i);
            m_presets[i].nPatchId = 500 + i;
            m_presets[i].strStaffName = QStringLiteral("Preset %1").arg(i);
        }
        m_flute.nId = 200;
        m_flute.nPatchId = 77;
        m_flute.strLongName = QStringLiteral("Alto Flute");
        m_flute.strStaffName = QStringLiteral("Alto Flute");
        m_flute.nPartChrom = -5;
        m_flute.nPartDiat = -3;
    }
    int GetInstrumentCount() const override { return 1; }
    const ScInstrumentDef* GetInstrument(int index) const override { return index == 0 ? &m_flute : nullptr; }
    // Presets from 0 to 128 are answered and any other number gives null. The pointers lead into
    // this object's own array, so they hold only as long as the catalogue does.
    const ScInstrumentDef* GetPresetInstrument(int preset) const override
    {
        return preset >= 0 && preset < 129 ? &m_presets[preset] : nullptr;
    }

private:
    ScInstrumentDef m_presets[129];
    ScInstrumentDef m_flute;
};

TEST_F(MusicXmlImport, EveryPartGetsAnInstrumentFromTheCatalogue)
{
    PresetCatalogue catalogue;
    // The catalogue is registered by address and is a local of this test, so the registration must
    // not outlast it.
    ScSoundCatalogue::Register(&catalogue);
    const QByteArray list = "<part-list><score-part id=\"P1\"><part-name>Trumpet</part-name><score-instrument id=\"i\">"
                            "</score-instrument><midi-instrument id=\"i\"><midi-program>57</midi-program>"
                            "</midi-instrument></score-part><score-part id=\"P2\"><part-name>Alto Flute</part-name>"
                            "</score-part><score-part id=\"P3\"><part-name>Theremin</part-name></score-part></part-list>";
    const QByteArray m = Measure(Attributes() + Note("C", 4, 4, "whole"));
    Imported result = Import(Score(list, {Part("P1", {m}), Part("P2", {m}), Part("P3", {m})}));
    // This takes the local catalogue out of use before the first ASSERT. A failing ASSERT leaves
    // the test at once, and the registration would then point to an object that is gone.
    kit::UseHeadless<ScSoundCatalogue, HeadlessScSoundCatalogue>();
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    CScPartList* parts = result.score->GetPartList();
    // midi-program n is preset n - 1; a name the catalogue knows is its instrument; else the piano.
    EXPECT_EQ(parts->GetPartAt(0)->GetProgramNo(), 500 + 56);
    EXPECT_EQ(parts->GetPartAt(1)->GetProgramNo(), 77);
    EXPECT_EQ(parts->GetPartAt(2)->GetProgramNo(), 500);
    // The document's names and its own transposition hold.
    EXPECT_EQ(parts->GetPartAt(0)->GetPartName(), CMString(QStringLiteral("Trumpet")));
    // The catalogue's flute would transpose by -5, but the document gives no transposition, so the
    // part has none and its written C4 sounds as 60 and not as 55.
    EXPECT_EQ(parts->GetPartAt(1)->GetPartTranspose(), 0);
    EXPECT_EQ(static_cast<CScStem*>(NotesOf(BarOf(result.score.get(), 1, 0))[0])->GetNoteHead(0)->GetMIDIKey(), 60);
}

} // namespace

namespace {

// Made to be passed as the extra of Note. The syllable is complete in itself, so no hyphen is
// drawn after it, and the text goes in without escaping.
QByteArray Sung(const char* text)
{
    return QByteArray("<lyric number=\"1\"><syllabic>single</syllabic><text>") + text + "</text></lyric>";
}

// The words of verse 1 in a bar in the order they stand, with their left and right edges (model units from the
// bar's left edge).
struct SungWord
{
    QString text;
    int left;
    int right;
};
// A lyric's rectangle is measured from the lyric's own position, which is added to get places
// within the bar. Verses are not told apart, which does here because Sung writes number 1 alone.
// Hyphens are objects of the same class and are left out, since they stand between words and would
// count as neighbours. A null bar gives no words.
QVector<SungWord> SungWordsOf(CScBar* bar)
{
    QVector<SungWord> words;
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        auto* lyric = qobject_cast<CScLyricMsg*>(sub);
        if (!lyric || lyric->IsHyphen())
            continue;
        const CMRect rect = lyric->GetBoundRect();
        words.append({lyric->GetText(), lyric->GetPosX() + rect.left(), lyric->GetPosX() + rect.right()});
    }
    // The bar's list need not follow the order from left to right, and the callers compare each
    // word with the next one, so the words are sorted by their left edges.
    std::sort(words.begin(), words.end(), [](const SungWord& a, const SungWord& b) { return a.left < b.left; });
    return words;
}

} // namespace

// Words that fit under their notes cost a system no bar: a sung system gives a bar to the next only when the
// bar's words would run into each other. Held to the width its bars have at the layout force, a sung system
// gave away bars that fitted, and a one-page song ran onto a second page.
TEST_F(MusicXmlImport, WordsThatFitUnderTheirNotesCostASystemNoBar)
{
    // Makes 16 measures of eight eighths, all sung to one syllable or, with null, not sung at all.
    // The notes are the same for every syllable, so any difference between the layouts comes from
    // the words.
    const auto song = [](const char* syllable) {
        QByteArray bar;
        for (const char* step : {"C", "D", "E", "F", "G", "A", "G", "F"})
            bar += Note(step, 5, 1, "eighth", syllable ? Sung(syllable) : QByteArray());
        QList<QByteArray> measures;
        for (int m = 0; m < 16; ++m)
            measures << Measure((m == 0 ? Attributes(2) : QByteArray()) + bar);
        return Score(PartList({"P1"}), {Part("P1", measures)});
    };
    const auto firstSystem = [](CScScore* score) {
        CScPage* page = score->GetPage(0);
        return page ? page->GetSystemAt(0) : nullptr;
    };
    // Whether a word of the system's bars runs into the next one of its bar.
    const auto wordsMeet = [](CScSystem* system) {
        // The system knows its bars by the number of the first and a count, and the sum of both is
        // the bar's index in the staff. Words that just touch count as running into each other.
        for (int b = 0; b < system->GetBarCount(); ++b) {
            const QVector<SungWord> words = SungWordsOf(BarOf(system->GetScore(), 0, system->GetFirstBarNo() + b));
            for (int i = 0; i + 1 < words.size(); ++i)
                if (words[i].right >= words[i + 1].left)
                    return true;
        }
        return false;
    };
    Imported plain = Import(song(nullptr));
    ASSERT_TRUE(plain.ok) << plain.error.toStdString();
    CScSystem* plainSystem = firstSystem(plain.score.get());
    ASSERT_NE(plainSystem, nullptr);
    // The count without words is the measure for the other two: short words have to keep it, long
    // ones have to stay below it.
    const int plainBars = plainSystem->GetBarCount();

    // Short words stand under the eighths as they are: the system holds the bars it holds without them.
    Imported shortWords = Import(song("la"));
    ASSERT_TRUE(shortWords.ok) << shortWords.error.toStdString();
    CScSystem* shortSystem = firstSystem(shortWords.score.get());
    ASSERT_NE(shortSystem, nullptr);
    EXPECT_EQ(shortSystem->GetBarCount(), plainBars);
    EXPECT_FALSE(wordsMeet(shortSystem));

    // Longer words need more room than the eighths: the system holds as many bars as leave them apart, and
    // a bar more would run them into each other.
    Imported longWords = Import(song("sing"));
    ASSERT_TRUE(longWords.ok) << longWords.error.toStdString();
    CScSystem* longSystem = firstSystem(longWords.score.get());
    ASSERT_NE(longSystem, nullptr);
    const int longBars = longSystem->GetBarCount();
    ASSERT_LT(longBars, plainBars) << "the fixture's words take more room than their notes";
    EXPECT_FALSE(wordsMeet(longSystem));
    // One bar more is forced on the system and laid out, and its words then meet. Together with
    // the check before it, this shows that the system held the largest number of bars whose words
    // stay apart, and not just some smaller one. The count is asked for again because the layout
    // could have given the bar away.
    longSystem->SetBarCount(longBars + 1, false, false);
    longSystem->AutoLayout(false, true, 0);
    ASSERT_EQ(longSystem->GetBarCount(), longBars + 1);
    EXPECT_TRUE(wordsMeet(longSystem)) << longBars + 1 << " bars would have fitted";
}

// Quarters that would stand close together sing long words: the notes move apart until each word clears the
// next, as in a crowded lyric line of the test suite where "glissando" ran into "solid".
TEST_F(MusicXmlImport, CrowdedSyllablesGetRoomUnderTheirNotes)
{
    // The widest word stands first in the bar, so from the second bar on it follows the last word
    // of the bar before it. This makes the room over the bar line as narrow as the room within a
    // bar.
    const QByteArray words = Note("C", 5, 1, "quarter", Sung("glissando")) + Note("D", 5, 1, "quarter", Sung("normal")) +
                             Note("E", 5, 1, "quarter", Sung("(+text)")) + Note("F", 5, 1, "quarter", Sung("dotted"));
    Imported imported = Import(Score(PartList({"P1"}), {Part("P1", {Measure(Attributes() + words), Measure(words),
                                                                     Measure(words), Measure(words), Measure(words)})}));
    ASSERT_TRUE(imported.ok) << imported.error.toStdString();
    for (int b = 0; b < 5; ++b) {
        CScBar* bar = BarOf(imported.score.get(), 0, b);
        const QVector<SungWord> sung = SungWordsOf(bar);
        ASSERT_EQ(sung.size(), 4) << "bar " << b + 1;
        for (int i = 0; i + 1 < sung.size(); ++i)
            EXPECT_LT(sung[i].right, sung[i + 1].left)
                << "bar " << b + 1 << ": \"" << sung[i].text.toStdString() << "\" runs into \""
                << sung[i + 1].text.toStdString() << "\"";
        // Nor does the bar's last word run into the next bar's first over the bar line.
        CScBar* next = BarOf(imported.score.get(), 0, b + 1);
        // Positions of bars count within their own system staff, so two bars can be compared only
        // when they share it. After the last bar there is no next one and the pointer is null.
        if (next && next->GetSuperSystemStaff() == bar->GetSuperSystemStaff()) {
            const QVector<SungWord> after = SungWordsOf(next);
            ASSERT_FALSE(after.isEmpty());
            EXPECT_LT(bar->GetPosX() + sung.last().right, next->GetPosX() + after.first().left)
                << "over the bar line after bar " << b + 1;
        }
        // Each word still stands under its own note.
        const QList<CScBaseNote*> notes = NotesOf(bar);
        ASSERT_EQ(notes.size(), 4);
        // The note's position has to lie between the edges of its word. Words kept apart by moving
        // them away from their notes, while the notes stay close together, would fail here.
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(sung[i].left < notes[i]->GetPosX() && notes[i]->GetPosX() < sung[i].right)
                << "bar " << b + 1 << " word " << i;
    }
}

// Bars of long words on eighths beside bars of half notes: the words hold their notes apart, more than the
// springs alone would give. The system's width was once shared out by the springs alone and every bar then
// shrunk alike to fit, which ran the words into each other; the room now comes from the half notes, which
// have it to spare. A system spaced again, as an edit of one of its bars spaces it, keeps that.
TEST_F(MusicXmlImport, ASystemWithAWordyBarTakesTheWordsRoomFromTheBarsThatHaveItToSpare)
{
    QByteArray words;
    for (const char* word :
         {"glissando", "normally", "together", "dotted", "glissando", "normally", "together", "dotted"})
        words += Note("C", 5, 1, "eighth", Sung(word));
    const QByteArray halves = Note("D", 5, 4, "half") + Note("E", 5, 4, "half");
    QList<QByteArray> measures{Measure(Attributes(2) + halves)};
    // Bars 1, 4 and 7 hold half notes, the other five the long words, so wordy bars have bars with
    // room to spare beside them. With divisions of 2 the eight eighths and the two halves both
    // fill 4/4.
    for (int b = 1; b < 8; ++b)
        measures << Measure(b % 3 != 0 ? words : halves);
    Imported imported = Import(Score(PartList({"P1"}), {Part("P1", measures)}));
    ASSERT_TRUE(imported.ok) << imported.error.toStdString();
    CScScore* score = imported.score.get();
    auto check = [score]() {
        int sungBars = 0;
        for (int b = 0; b < 8; ++b) {
            SCOPED_TRACE(b + 1);
            CScBar* bar = BarOf(score, 0, b);
            const QVector<SungWord> sung = SungWordsOf(bar);
            sungBars += sung.isEmpty() ? 0 : 1;
            for (int i = 0; i + 1 < sung.size(); ++i)
                EXPECT_LT(sung[i].right, sung[i + 1].left)
                    << "\"" << sung[i].text.toStdString() << "\" runs into \""
                    << sung[i + 1].text.toStdString() << "\"";
            // Nor does a bar's last word run into the next bar's first over the bar line.
            CScBar* next = b + 1 < 8 ? BarOf(score, 0, b + 1) : nullptr;
            // For the last bar next is null and after is empty. The condition below asks for words
            // in after first, so next is used only when there is one.
            const QVector<SungWord> after = next ? SungWordsOf(next) : QVector<SungWord>();
            if (!sung.isEmpty() && !after.isEmpty() &&
                next->GetSuperSystemStaff() == bar->GetSuperSystemStaff()) {
                EXPECT_LT(bar->GetPosX() + sung.last().right, next->GetPosX() + after.first().left)
                    << "over the bar line";
            }
            // The half notes give room, but keep a head and a half between them.
            const QList<CScBaseNote*> notes = NotesOf(bar);
            // Head is the width of a note head in the column, and one and a half of it is the
            // least distance between the halves. The loop's condition includes the absence of
            // words, so bars with words skip it.
            const int head = bar->GetSuperGuideBar()->GetNoteHeadWidth();
            ASSERT_GT(head, 0);
            for (int i = 0; sung.isEmpty() && i + 1 < notes.size(); ++i)
                EXPECT_GE(notes[i + 1]->GetPosX() - notes[i]->GetPosX(), head * 3 / 2) << "note " << i + 1;
        }
        // The count shows that the words were really found. Without it, bars that had lost their
        // words would pass the other checks.
        EXPECT_EQ(sungBars, 5);
    };
    {
        SCOPED_TRACE("as imported");
        check();
    }
    // The system is looked up from each bar, so a system is spaced once for each of its bars.
    // Spacing it again and again must not press the words together little by little.
    for (int b = 0; b < 8; ++b)
        if (auto* system =
                qobject_cast<CScSystem*>(BarOf(score, 0, b)->GetSuperObjectOfKind(ScKind::kSystem)))
            system->RespaceAndJustify();
    SCOPED_TRACE("every system spaced again");
    check();
}

namespace {

// How much of a system's room its bars need at the least: the width of their springs, built afresh from what
// the bars hold, when nothing stretches or squeezes them, over the room the heads and tails of the bars
// leave. Past 1 the system holds more than fits and everything in it is pressed together.
double RoomNeeded(CScSystem* system)
{
    CScPartList* partList = system->GetPartList();
    // The system's whole width is the start, and the head and tail of each visible bar are taken
    // off, where clefs, keys and bar lines need fixed room. What is left is the room the springs
    // share. Columns that are not visible take no room and add no springs.
    long long room = system->GetWidth();
    CScSpaceForceFunc springs;
    for (int b = 0; b < system->GetBarCount(); ++b) {
        CScGuideBar* column = partList->GetGuideBarAt(system->GetFirstBarNo() + b);
        if (!column || !column->IsVisible())
            continue;
        room -= system->GetBarHeadWidth(b) + system->GetBarTailWidth(b);
        // The springs may still be those of an earlier state of the bar, so they are built again
        // before the array is fetched. This changes the column itself and not a copy of it.
        column->RebuildSpringArray();
        CMPtrArray* array = column->GetSpringArray();
        for (int s = 0; array && s < array->GetSize(); ++s)
            springs.AddSpring(static_cast<CScSpring*>(array->GetAt(s)));
    }
    // At force 0 the springs have their natural width. The room is converted to the springs' units
    // first, so the result is a plain ratio: a natural width of 900 in a room of 1000 gives 0.9.
    return springs.GetWidthAtForce(0) / ToSpringUnits(static_cast<int>(room));
}

// The systems come in reading order, page after page, so their bar numbers rise through the list.
// A page without a system adds nothing.
QVector<CScSystem*> SystemsOf(CScScore* score)
{
    QVector<CScSystem*> systems;
    for (int p = 0; p < score->GetPageCount(); ++p)
        for (CScSystem* system = score->GetPage(p)->GetSystemAt(0); system;
             system = system->GetNextSystemInPage())
            systems.append(system);
    return systems;
}

// A bar of running notes at divisions 4: 16 sixteenths or 8 eighths.
QByteArray Running(int count)
{
    // The duration is 16 / count, 1 for sixteenths and 2 for eighths, so the bar is filled at
    // divisions 4 with either count. Any count but 16 is written as eighths, so 8 is the only
    // other one that fits. The octaves run through 4, 5 and 6 in turn.
    QByteArray notes;
    for (int i = 0; i < count; ++i)
        notes += Note(i % 2 ? "E" : "G", 4 + i % 3, 16 / count, count == 16 ? "16th" : "eighth");
    return notes;
}

} // namespace

// A file that breaks its systems where its engraver did keeps those systems, though the bars of one would be
// filled otherwise here. One that marks its breaks in some parts only, or none, is filled by width up to
// each.
TEST_F(MusicXmlImport, TheFileSystemsStandWhereEveryPartBreaksThem)
{
    struct Case
    {
        const char* name;
        bool everyPart; // the second part repeats the first part's breaks
    };
    // Four bars of eighths fit a system, but the fill by width stops at three.
    const int kBars = 4;
    for (const Case& c : {Case{"every part", true}, Case{"first part only", false}}) {
        SCOPED_TRACE(c.name);
        QList<QByteArray> first;
        QList<QByteArray> second;
        // The document has eight measures and the break stands at the fifth, index 4. The head is
        // empty in all measures but the first and the fifth.
        for (int m = 0; m < 2 * kBars; ++m) {
            const QByteArray head =
                m == 0 ? Attributes(4) : QByteArray(m % kBars == 0 ? "<print new-system=\"yes\"/>" : "");
            first << Measure(head + Running(8));
            // When everyPart is false the second part leaves out the head, so the break at the
            // fifth measure stands in the first part alone.
            second << Measure((c.everyPart || m % kBars != 0 ? head : QByteArray()) + Rest(16, "whole"));
        }
        Imported imported = Import(Score(PartList({"P1", "P2"}), {Part("P1", first), Part("P2", second)}));
        ASSERT_TRUE(imported.ok) << imported.error.toStdString();
        QStringList bars;
        for (CScSystem* system : SystemsOf(imported.score.get()))
            bars << QString::number(system->GetBarCount());
        if (c.everyPart) {
            EXPECT_EQ(bars.join(' ').toStdString(), "4 4");
            for (CScSystem* system : SystemsOf(imported.score.get()))
                EXPECT_LE(RoomNeeded(system), 1.0);
        } else {
            // Filled by width: the first system stops short of the break, no system runs over it, and none
            // holds more than fits.
            EXPECT_LT(SystemsOf(imported.score.get()).first()->GetBarCount(), kBars)
                << bars.join(' ').toStdString();
            int start = 0;
            for (CScSystem* system : SystemsOf(imported.score.get())) {
                EXPECT_EQ(system->GetFirstBarNo(), start);
                start += system->GetBarCount();
                // Start has been moved on already and is now the end of the system, so the order
                // of these lines matters. A system may begin at the break or after it, or end at
                // the break or before it. One that starts at bar 3 and ends at 5 does neither and
                // would run over the break.
                EXPECT_TRUE(system->GetFirstBarNo() >= kBars || start <= kBars)
                    << bars.join(' ').toStdString();
                EXPECT_LE(RoomNeeded(system), 1.0) << bars.join(' ').toStdString();
            }
            EXPECT_EQ(start, 2 * kBars);
        }
    }
}

// A song without breaks, its voice resting through a piano interlude of running sixteenths: the bars the file
// filled after the score was laid out empty were once measured as empty ones, so a system took more of them
// than it has room for.
TEST_F(MusicXmlImport, ASystemFilledByWidthHoldsNoMoreBarsThanItHasRoomFor)
{
    QList<QByteArray> voice;
    QList<QByteArray> piano;
    // The first and last two measures are sung, and the eight between them are rests in the voice
    // over sixteenths in the piano. Measured by the voice, or as empty bars, these would seem to
    // need little room, but the piano's notes need much.
    for (int m = 0; m < 12; ++m) {
        const bool sung = m < 2 || m >= 10;
        voice << Measure(
            (m == 0 ? Attributes(4) : QByteArray()) +
            (sung ? Note("C", 5, 8, "half", Sung("longing")) + Note("D", 5, 8, "half", Sung("dearest"))
                  : Rest(16, "whole")));
        piano << Measure((m == 0 ? Attributes(4) : QByteArray()) +
                         (sung ? Note("C", 4, 16, "whole") : Running(16)));
    }
    Imported imported = Import(Score(PartList({"P1", "P2"}), {Part("P1", voice), Part("P2", piano)}));
    ASSERT_TRUE(imported.ok) << imported.error.toStdString();
    const QVector<CScSystem*> systems = SystemsOf(imported.score.get());
    // At least two systems are needed, since a song that fitted on one would say nothing about
    // where the filling stops.
    ASSERT_GT(systems.size(), 1);
    for (CScSystem* system : systems) {
        SCOPED_TRACE(
            QString("bars %1+%2").arg(system->GetFirstBarNo()).arg(system->GetBarCount()).toStdString());
        EXPECT_LE(RoomNeeded(system), 1.0);
    }
}

// A lone eighth at a bar's end, stem up as the file says, on and below the bottom line of the treble staff,
// read as the converter reads files (in the notation layout): the stem has its full length and flag (a head
// on the bottom line once kept a stem of no length, one below it a stub), and a sharp or flat the key does
// not give is shown and written back.
TEST_F(MusicXmlImport, ALoneEighthAtABarsEndHasItsStemAndTheAccidentalItsPitchNeeds)
{
    struct Case
    {
        const char* step;
        int alter;
        int octave;
        const char* written; // the accidental written back, or nothing
    };
    const Case cases[] = {
        {"E", 1, 4, "sharp"}, {"E", 0, 4, "natural"}, {"D", 0, 4, nullptr}, {"C", 1, 4, "sharp"}, {"F", 1, 4, "sharp"},
    };
    // The mode is set for the whole application and not for one score, so the import and the
    // export both run in it until it is reset after the last case.
    ApplicationMode::Set(ApplicationMode::kNotation);
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1%2 %3").arg(QLatin1String(c.step)).arg(c.alter).arg(c.octave).toStdString());
        // Two flats: an E needs its natural, an E sharp its sharp.
        const QByteArray pitch = QByteArray("<pitch><step>") + c.step + "</step><alter>" +
                                 QByteArray::number(c.alter) + "</alter><octave>" + QByteArray::number(c.octave) +
                                 "</octave></pitch>";
        const QByteArray eighth = "<note>" + pitch + "<duration>1</duration><voice>1</voice><type>eighth</type>"
                                                     "<stem>up</stem></note>";
        // Two flats make B and E flat. At divisions 2 the quarter, the rest and the eighth add up
        // to 4, the whole 2/4 measure, so the eighth is the last thing in the bar and has no
        // neighbour to be beamed with.
        const QByteArray bar = Measure(Attributes(2, "<key><fifths>-2</fifths></key><time><beats>2</beats>"
                                                     "<beat-type>4</beat-type></time>") +
                                       Note("A", 4, 2, "quarter", "<stem>up</stem>") + Rest(1, "eighth") + eighth);
        Imported imported = Import(Score(PartList({"P1"}), {Part("P1", {bar, Measure(Note("A", 4, 4, "half"))})}));
        ASSERT_TRUE(imported.ok) << imported.error.toStdString();
        const QList<CScBaseNote*> notes = NotesOf(BarOf(imported.score.get(), 0, 0));
        ASSERT_EQ(notes.size(), 3);
        auto* chord = qobject_cast<CScStem*>(notes.last());
        ASSERT_NE(chord, nullptr);
        // Stem type 1 is up, as the file says. The present length has to equal the full length
        // asked of the same chord, so a stem that was cut short shows up without a number written
        // into the test.
        EXPECT_EQ(chord->GetAutoStemType(), 1);
        EXPECT_EQ(chord->GetStemLengthNow(), chord->GetStemLength(false));
        CScNoteHead* head = chord->GetFirstNoteHead();
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->IsShowVariety(), c.written != nullptr);

        CMusicXML3 writer(imported.score.get());
        std::unique_ptr<MxElement> root = writer.BuildScorePartwise();
        ASSERT_TRUE(root);
        const QByteArray bytes = MxWriter::ToBytes(*root);
        // The whole file may hold one accidental at the most. The A of the first bar and that of
        // the second are in the key and get none, so the one counted belongs to the eighth.
        EXPECT_EQ(bytes.count("<accidental>"), c.written ? 1 : 0);
        if (c.written) {
            EXPECT_TRUE(bytes.contains(QByteArray("<accidental>") + c.written + "</accidental>"));
        }
    }
    ApplicationMode::Reset();
}

// A long part name beside the first system of a page with narrow margins, with and without the file's measure
// widths: the system starts after the name (which stands right of the paper's edge), and its bars share the
// narrower width, so the last one still ends at the page's right margin.
TEST_F(MusicXmlImport, AFirstSystemLeavesRoomForItsLongestNameAndItsBarsStayOnThePage)
{
    const QByteArray defaults = "<defaults><scaling><millimeters>7</millimeters><tenths>40</tenths></scaling>"
                                "<page-layout><page-height>1683</page-height><page-width>1190</page-width>"
                                "<page-margins><left-margin>20</left-margin><right-margin>20</right-margin>"
                                "<top-margin>70</top-margin><bottom-margin>70</bottom-margin></page-margins>"
                                "</page-layout></defaults>";
    const QByteArray partList = "<part-list><score-part id=\"P1\"><part-name>Violin</part-name></score-part>"
                                "<score-part id=\"P2\"><part-name>Violoncello</part-name></score-part></part-list>";
    for (const bool widths : {false, true}) {
        SCOPED_TRACE(widths ? "with the file's measure widths" : "without measure widths");
        QList<QByteArray> parts;
        for (const char* id : {"P1", "P2"}) {
            QByteArray part = QByteArray("<part id=\"") + id + "\">";
            // The file's widths add up to 4 * 270 = 1080 tenths, and between margins of 20 the
            // page has 1190 - 40 = 1150. That leaves 70 tenths for the names, 12.25 mm, so the
            // widths cannot simply be used as they are when the names need more.
            for (int m = 0; m < 4; ++m) {
                part += QByteArray("<measure number=\"") + QByteArray::number(m + 1) + "\"" +
                        (widths ? " width=\"270\"" : "") + ">" + (m == 0 ? Attributes() : QByteArray()) +
                        Note("C", 4, 4, "whole") + "</measure>";
            }
            parts << part + "</part>";
        }
        Imported imported = Import(Score(partList, parts, defaults));
        ASSERT_TRUE(imported.ok) << imported.error.toStdString();
        CScPage* page = imported.score->GetPage(0);
        ASSERT_NE(page, nullptr);
        CScSystem* system = page->GetSystemAt(0);
        ASSERT_NE(system, nullptr);
        const int names = system->GetLeftIndent();
        ASSERT_GT(names, 0) << "the names are shown";
        // The system's position has to leave the indent free to the right of the margin, and its
        // right end may not pass the right margin. Both hold together only if the system gets
        // narrower by as much as it moves.
        EXPECT_GE(system->GetPosX(), page->GetLeftMargin() + names) << "the name runs off the paper";
        EXPECT_LE(system->GetPosX() + system->GetWidth(), page->GetWidth() - page->GetRightMargin());
        for (int s = 0; s < system->GetSystemStaffCount(); ++s) {
            CScSystemStaff* staff = system->GetSystemStaffAt(s);
            CScBar* last = staff->GetBarAt(staff->GetBarCount() - 1);
            ASSERT_NE(last, nullptr);
            // A bar's position counts from the left of the system, so its right end is compared
            // with the system's width. This is checked for both staves, as each has its own bars.
            EXPECT_LE(last->GetPosX() + last->GetBarRealWidth(), system->GetWidth())
                << "the bars run past the system's right edge";
        }
    }
}

// Staves move apart only as far as their ink needs where it stands over each other: a note low under the
// upper staff in the first bar and one high over the lower staff in the last keep the distance each needs
// alone; the same notes in one bar need the room of both.
TEST_F(MusicXmlImport, StavesMoveApartOnlyWhereTheirInkStandsOverEachOther)
{
    // Builds two staves of four bars and gives the distance by which the lower one is moved. Each
    // string has one character for each bar, with x for the extreme note: C3 far under the upper
    // staff or C7 far over the lower one. The other bars hold a B on the middle line, which needs
    // no extra room.
    const auto placedShift = [](const char* lowBars, const char* highBars) {
        const auto part = [](const char* id, const char* marked, const char* step, int octave) {
            QList<QByteArray> measures;
            for (int m = 0; m < 4; ++m) {
                const bool extreme = marked[m] == 'x';
                measures << Measure((m == 0 ? Attributes() : QByteArray()) +
                                    Note(extreme ? step : "B", extreme ? octave : 4, 4, "whole"));
            }
            return Part(id, measures);
        };
        Imported imported =
            Import(Score(PartList({"P1", "P2"}), {part("P1", lowBars, "C", 3), part("P2", highBars, "C", 7)}));
        EXPECT_TRUE(imported.ok) << imported.error.toStdString();
        CScPage* page = imported.ok ? imported.score->GetPage(0) : nullptr;
        CScSystem* system = page ? page->GetSystemAt(0) : nullptr;
        // A lambda that returns a value cannot use ASSERT, so the layout is checked by hand and 0
        // returned after a recorded failure. All four bars have to be in one system, or the notes
        // of the first and the last bar would not meet over the same pair of staves.
        if (!system || system->GetSystemStaffCount() != 2 || system->GetBarCount() != 4) {
            ADD_FAILURE() << "the fixture's four bars stand in one system of two staves";
            return 0;
        }
        MarkPlacement::PlaceSystem(system, true);
        return system->GetSystemStaffAt(1)->GetPlacementShiftY();
    };
    // The first two runs give the distance that each extreme note needs by itself. If these were
    // 30 and 20, notes in different bars would have to give 30, the larger one, and not their sum,
    // while notes in the same bar have to give more than 30.
    const int low = placedShift("x...", "....");
    const int high = placedShift("....", "...x");
    const int apart = placedShift("x...", "...x");
    const int together = placedShift("x...", "x...");
    EXPECT_EQ(apart, std::max(low, high)) << "low " << low << ", high " << high;
    EXPECT_GT(together, std::max(low, high)) << "the notes over each other need the room of both";
}
