// Notes of one staff's voice whose heads the score shows in the other staff of the part (a beam crossing
// between a piano's hands) are written in the staff they are shown in, as a reader places them.

#include "SchemaCheck.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/tree/MxElement.h"
#include "musicxml/tree/MxWriter.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/spanners/CScGlissandoMsg.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QStringList>

#include <vector>

namespace {

using namespace mxtest;
using MusicXmlCrossStaff = kit::ScoreTest;

// A piano bar: four beamed eighths in the right hand, then a half rest; a whole note in the left hand.
QByteArray PianoBar(const char* const staffOfEighth[4] = nullptr, const QByteArray& chordNote = QByteArray())
{
    QByteArray eighths;
    const char* const steps[] = {"G", "E", "C", "E"};
    const char* const beams[] = {"begin", "continue", "continue", "end"};
    for (int k = 0; k < 4; ++k)
        eighths += QByteArray("<note><pitch><step>") + steps[k] +
                   "</step><octave>4</octave></pitch><duration>1</duration><voice>1</voice><type>eighth</"
                   "type><staff>" +
                   (staffOfEighth ? staffOfEighth[k] : "1") + "</staff><beam number=\"1\">" + beams[k] + "</beam></note>" +
                   (k == 0 ? chordNote : QByteArray());
    return "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list><score-part "
           "id=\"P1\"><part-name>"
           "Piano</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\"><attributes>"
           "<divisions>2</divisions><time><beats>4</beats><beat-type>4</beat-type></time><staves>2</staves>"
           "<clef number=\"1\"><sign>G</sign><line>2</line></clef><clef "
           "number=\"2\"><sign>F</sign><line>4</line>"
           "</clef></attributes>" +
           eighths +
           "<note><rest/><duration>4</duration><voice>1</voice><type>half</type><staff>1</staff></note>"
           "<backup><duration>8</duration></backup><note><pitch><step>C</step><octave>3</octave></pitch>"
           "<duration>8</duration><voice>5</voice><type>whole</type><staff>2</staff></note></measure></part>"
           "</score-partwise>";
}

std::vector<const MxElement*> PitchedNotes(const MxElement& root)
{
    std::vector<const MxElement*> notes;
    const MxElement* measure = root.Find(MxKind::kMeasure);
    if (!measure)
        return notes;
    for (const auto& child : measure->GetChildren()) {
        if (child->GetKind() == MxKind::kNote && child->GetChild(MxKind::kPitch))
            notes.push_back(child.get());
    }
    return notes;
}

QString TextOf(const MxElement* note, std::initializer_list<int> kinds)
{
    for (int kind : kinds)
        note = note ? note->GetChild(kind) : nullptr;
    return note ? note->GetText() : QStringLiteral("<none>");
}

TEST_F(MusicXmlCrossStaff, HeadsShownInTheOtherStaffAreWrittenThereAtTheirPitchInTheirVoice)
{
    auto score = ImportedXml(PianoBar());
    ASSERT_TRUE(score);
    ASSERT_EQ(score->GetStaffCount(), 2);
    CScBar* right = score->GetStaffAt(0)->GetBarAt(0);
    CScBar* left = score->GetStaffAt(1)->GetBarAt(0);
    ASSERT_TRUE(right && left);
    // The second and third eighths stand in the left hand's staff, as the page printed them.
    int nChord = 0;
    for (CScObject* sub = right->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* stem = qobject_cast<CScStem*>(sub);
        if (!stem || stem->GetNoteHeadCount() < 1)
            continue;
        if (nChord == 1 || nChord == 2)
            stem->GetNoteHead(0)->SetViewBarInStaffStep(left);
        ++nChord;
    }
    ASSERT_EQ(nChord, 4);

    auto root = Exported(score.get());
    ASSERT_TRUE(root);
    const auto notes = PitchedNotes(*root);
    ASSERT_EQ(notes.size(), 5u);
    const char* const staves[] = {"1", "2", "2", "1", "2"};
    const char* const steps[] = {"G", "E", "C", "E", "C"};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(TextOf(notes[k], {MxKind::kStaff}), QLatin1String(staves[k]));
        EXPECT_EQ(TextOf(notes[k], {MxKind::kPitch, MxKind::kStep}), QLatin1String(steps[k]));
        EXPECT_EQ(TextOf(notes[k], {MxKind::kPitch, MxKind::kOctave}), QLatin1String(k < 4 ? "4" : "3"));
    }
    // The crossing notes stay in the right hand's voice, between its first and last eighth.
    for (int k = 1; k < 4; ++k)
        EXPECT_EQ(TextOf(notes[k], {MxKind::kVoice}), TextOf(notes[0], {MxKind::kVoice}));
    EXPECT_NE(TextOf(notes[4], {MxKind::kVoice}), TextOf(notes[0], {MxKind::kVoice}));
}

// What the writer gives for heads shown across (and what pages give for a beam between the hands): the notes
// of the right hand's beam that the file puts in the left hand's staff.
TEST_F(MusicXmlCrossStaff, BeamedAndChordNotesInTheNextStaffStayInTheirChordAndBeamShownAcross)
{
    const char* const staves[] = {"1", "2", "2", "1"};
    // The first eighth's chord has a second note in the left hand's staff.
    const QByteArray chordNote = "<note><chord/><pitch><step>A</step><octave>3</octave></pitch><duration>1</duration>"
                                 "<voice>1</voice><type>eighth</type><staff>2</staff></note>";
    auto score = ImportedXml(PianoBar(staves, chordNote));
    ASSERT_TRUE(score);
    ASSERT_EQ(score->GetStaffCount(), 2);
    CScBar* right = score->GetStaffAt(0)->GetBarAt(0);
    CScBar* left = score->GetStaffAt(1)->GetBarAt(0);
    ASSERT_TRUE(right && left);
    std::vector<CScStem*> chords;
    for (CScObject* sub = right->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* stem = qobject_cast<CScStem*>(sub))
            chords.push_back(stem);
    }
    ASSERT_EQ(chords.size(), 4u);
    // One beam over the four eighths, all in one voice.
    ASSERT_NE(chords[0]->GetBeam(), nullptr);
    for (CScStem* chord : chords) {
        EXPECT_EQ(chord->GetBeam(), chords[0]->GetBeam());
        EXPECT_EQ(chord->GetVoice(), chords[0]->GetVoice());
    }
    // Sounding keys as written; the heads the file put in staff 2 show there.
    const std::vector<std::vector<std::pair<int, bool>>> heads = {
        {{67, false}, {57, true}}, {{64, true}}, {{60, true}}, {{64, false}}};
    for (size_t k = 0; k < chords.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(chords[k]->GetNoteHeadCount(), static_cast<int>(heads[k].size()));
        for (size_t h = 0; h < heads[k].size(); ++h) {
            CScNoteHead* head = chords[k]->GetNoteHead(static_cast<int>(h));
            EXPECT_EQ(head->GetMIDIKey(), heads[k][h].first);
            EXPECT_EQ(head->GetViewBarInStaffStep(), heads[k][h].second ? left : nullptr);
        }
    }
    // The left hand keeps its whole note alone.
    int leftChords = 0;
    for (CScObject* sub = left->GetFirstSubObject(); sub; sub = sub->GetNextObject())
        leftChords += qobject_cast<CScStem*>(sub) ? 1 : 0;
    EXPECT_EQ(leftChords, 1);

    // Written again, the file has the same shape.
    auto root = Exported(score.get());
    ASSERT_TRUE(root);
    const auto notes = PitchedNotes(*root);
    ASSERT_EQ(notes.size(), 6u);
    const char* const written[] = {"1", "2", "2", "2", "1", "2"};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(TextOf(notes[k], {MxKind::kStaff}), QLatin1String(written[k])) << k;
}

// A bar whose upper staff holds only heads of the lower staff's beam: written again, those heads fill the upper
// staff, and no rest is set beside them.
TEST_F(MusicXmlCrossStaff, AStaffFilledOnlyByHeadsShownFromTheOtherGetsNoRest)
{
    QByteArray notes;
    const char* const steps[] = {"G", "B", "D", "F"};
    const char* const octaves[] = {"3", "3", "4", "4"};
    const char* const staves[] = {"2", "2", "1", "1"};
    const char* const beams[] = {"begin", "continue", "continue", "end"};
    for (int k = 0; k < 4; ++k)
        notes += QByteArray("<note><pitch><step>") + steps[k] + "</step><octave>" + octaves[k] +
                 "</octave></pitch><duration>2</duration><voice>1</voice><type>quarter</type><staff>" + staves[k] +
                 "</staff><beam number=\"1\">" + beams[k] + "</beam></note>";
    const QByteArray xml =
        "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list><score-part id=\"P1\"><part-name>Piano"
        "</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\"><attributes><divisions>2"
        "</divisions><time><beats>4</beats><beat-type>4</beat-type></time><staves>2</staves><clef number=\"1\">"
        "<sign>G</sign><line>2</line></clef><clef number=\"2\"><sign>F</sign><line>4</line></clef></attributes>" +
        notes + "</measure></part></score-partwise>";
    auto score = ImportedXml(xml);
    ASSERT_TRUE(score);
    auto root = Exported(score.get());
    ASSERT_TRUE(root);
    const MxElement* measure = root->Find(MxKind::kMeasure);
    ASSERT_TRUE(measure);
    QStringList written;
    for (const auto& child : measure->GetChildren()) {
        if (child->GetKind() != MxKind::kNote)
            continue;
        const QString what = child->GetChild(MxKind::kRest) ? QStringLiteral("rest")
                                                            : TextOf(child.get(), {MxKind::kPitch, MxKind::kStep});
        written << TextOf(child.get(), {MxKind::kStaff}) + QLatin1Char(':') + what;
    }
    EXPECT_EQ(written.join(QLatin1Char(' ')).toStdString(), "2:G 2:B 1:D 1:F");
}

// A rest inside the right hand's beam that the file puts in the left hand's staff stays in the right hand's
// voice, shown in the left hand's staff, and is written there again.
TEST_F(MusicXmlCrossStaff, ARestInsideABeamInTheNextStaffStaysInItsVoiceShownAcross)
{
    const QByteArray notes =
        "<note><pitch><step>G</step><octave>4</octave></pitch><duration>1</duration><voice>1</voice><type>eighth"
        "</type><staff>1</staff><beam number=\"1\">begin</beam></note>"
        "<note><rest/><duration>1</duration><voice>1</voice><type>eighth</type><staff>2</staff></note>"
        "<note><pitch><step>E</step><octave>4</octave></pitch><duration>1</duration><voice>1</voice><type>eighth"
        "</type><staff>1</staff><beam number=\"1\">end</beam></note>"
        "<note><rest/><duration>5</duration><voice>1</voice><type>half</type><dot/><dot/><staff>1</staff></note>"
        "<backup><duration>8</duration></backup><note><pitch><step>C</step><octave>3</octave></pitch>"
        "<duration>8</duration><voice>5</voice><type>whole</type><staff>2</staff></note>";
    auto score = ImportedXml(
        "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list><score-part id=\"P1\"><part-name>Piano"
        "</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\"><attributes><divisions>2"
        "</divisions><time><beats>4</beats><beat-type>4</beat-type></time><staves>2</staves><clef number=\"1\">"
        "<sign>G</sign><line>2</line></clef><clef number=\"2\"><sign>F</sign><line>4</line></clef></attributes>" +
        notes + "</measure></part></score-partwise>");
    ASSERT_TRUE(score);
    CScBar* right = score->GetStaffAt(0)->GetBarAt(0);
    CScBar* left = score->GetStaffAt(1)->GetBarAt(0);
    QStringList rights;
    for (CScObject* sub = right->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* rest = qobject_cast<CScRest*>(sub))
            rights << QStringLiteral("rest@%1%2").arg(rest->GetTimePosition()).arg(rest->GetViewBarInStaffStep() == left ? " across" : "");
    }
    EXPECT_EQ(rights.join(QLatin1Char(' ')).toStdString(), "rest@240 across rest@720");

    auto root = Exported(score.get());
    ASSERT_TRUE(root);
    QStringList written;
    const MxElement* measure = root->Find(MxKind::kMeasure);
    ASSERT_TRUE(measure);
    for (const auto& child : measure->GetChildren()) {
        if (child->GetKind() == MxKind::kNote && child->GetChild(MxKind::kRest))
            written << TextOf(child.get(), {MxKind::kStaff}) + QLatin1Char('/') + TextOf(child.get(), {MxKind::kVoice});
    }
    // The first rest in staff 2, in the right hand's voice.
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written[0].section(QLatin1Char('/'), 0, 0), QLatin1String("2"));
    EXPECT_EQ(written[0].section(QLatin1Char('/'), 1), written[1].section(QLatin1Char('/'), 1));
}

} // namespace

namespace {

// A piano bar with a glissando from a half note of one staff to the half note two beats later in the other:
// C5 in the right hand, C3 in the left hand (voice 5, as files number the left hand).
QByteArray GlissandoBetweenHands(bool fromUpperStaff)
{
    const auto half = [](const char* step, int octave, const char* voice, int staff, const char* notations) {
        return QByteArray("<note><pitch><step>") + step + "</step><octave>" + QByteArray::number(octave) +
               "</octave></pitch><duration>2</duration><voice>" + voice + "</voice><type>half</type><staff>" +
               QByteArray::number(staff) + "</staff><notations>" + notations + "</notations></note>";
    };
    const auto rest = [](const char* voice, int staff) {
        return QByteArray("<note><rest/><duration>2</duration><voice>") + voice +
               "</voice><type>half</type><staff>" + QByteArray::number(staff) + "</staff></note>";
    };
    const char* start = "<glissando type=\"start\" number=\"1\"/>";
    const char* stop = "<glissando type=\"stop\" number=\"1\"/>";
    const QByteArray upper = fromUpperStaff ? half("C", 5, "1", 1, start) + rest("1", 1)
                                            : rest("1", 1) + half("C", 5, "1", 1, stop);
    const QByteArray lower = fromUpperStaff ? rest("5", 2) + half("C", 3, "5", 2, stop)
                                            : half("C", 3, "5", 2, start) + rest("5", 2);
    return "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list><score-part id=\"P1\"><part-name>"
           "Piano</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\"><attributes>"
           "<divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time><staves>2</staves>"
           "<clef number=\"1\"><sign>G</sign><line>2</line></clef><clef number=\"2\"><sign>F</sign><line>4</line>"
           "</clef></attributes>" +
           upper + "<backup><duration>4</duration></backup>" + lower + "</measure></part></score-partwise>";
}

struct GlissandoEnds
{
    int startKey = -1;
    int startStaff = -1; // within the part
    int endKey = -1;
    int endStaff = -1;
};

int StaffOfChord(CScStem* chord)
{
    CScBar* bar = chord ? chord->GetSuperBar() : nullptr;
    return bar && bar->GetStaff() ? bar->GetStaff()->GetStaffIndexInPart() : -1;
}

// The one glissando of the score's first bar column: the chords it joins, and its end drawn at the end head.
GlissandoEnds GlissandoOf(CScScore* score)
{
    GlissandoEnds ends;
    std::vector<CScGlissandoMsg*> found;
    for (int s = 0; s < score->GetStaffCount(); ++s) {
        CScBar* bar = score->GetStaffAt(s)->GetBarAt(0);
        for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            if (auto* glissando = qobject_cast<CScGlissandoMsg*>(sub))
                found.push_back(glissando);
        }
    }
    EXPECT_EQ(found.size(), 1u);
    if (found.size() != 1)
        return ends;
    CScGlissandoMsg* glissando = found.front();
    CScStem* start = glissando->FindStartChord(0);
    CScStem* end = glissando->FindEndChord(0, start);
    if (!start || !end || start->GetNoteHeadCount() != 1 || end->GetNoteHeadCount() != 1) {
        ADD_FAILURE() << "the glissando joins no two chords of one head";
        return ends;
    }
    ends = {start->GetNoteHead(0)->GetMIDIKey(), StaffOfChord(start), end->GetNoteHead(0)->GetMIDIKey(),
            StaffOfChord(end)};
    EXPECT_EQ(StaffOfChord(start), glissando->GetStartBar()->GetStaff()->GetStaffIndexInPart())
        << "the line stands in its start note's staff";
    EXPECT_EQ(glissando->GetEndOnPages(0).y(),
              end->GetSuperBar()->GetPositionOnPages().y() + end->GetNoteHead(0)->GetPosY())
        << "its end is drawn at the other staff's head";
    return ends;
}

// The pitch and staff of the file's note that carries a glissando of the type.
QString NoteWithGlissando(const MxElement& root, const char* type)
{
    QStringList found;
    const MxElement* measure = root.Find(MxKind::kMeasure);
    if (!measure)
        return QStringLiteral("<no measure>");
    for (const auto& child : measure->GetChildren()) {
        const MxElement* notations = child->GetKind() == MxKind::kNote ? child->GetChild(MxKind::kNotations) : nullptr;
        if (!notations)
            continue;
        for (const auto& line : notations->GetChildren()) {
            if (line->GetKind() == MxKind::kGlissando && line->GetAttribute("type") == QLatin1String(type))
                found << TextOf(child.get(), {MxKind::kPitch, MxKind::kStep}) +
                             TextOf(child.get(), {MxKind::kPitch, MxKind::kOctave}) + QStringLiteral(" staff ") +
                             TextOf(child.get(), {MxKind::kStaff});
        }
    }
    return found.join(QStringLiteral(", "));
}

} // namespace

// A glissando from a note of one staff of a piano part to a note of the other is kept: it slides from the
// one staff's chord to the other's, whichever staff the file gives first, and is written out so again.
TEST_F(MusicXmlCrossStaff, AGlissandoFromOneHandToTheOtherJoinsTheChordsOfTheTwoStavesAndIsWrittenSo)
{
    struct Case
    {
        const char* what;
        bool fromUpperStaff;
        GlissandoEnds ends;
        const char* startNote;
        const char* stopNote;
    };
    for (const Case& c : {Case{"right hand down to the left", true, {72, 0, 48, 1}, "C5 staff 1", "C3 staff 2"},
                          Case{"left hand up to the right", false, {48, 1, 72, 0}, "C3 staff 2", "C5 staff 1"}}) {
        SCOPED_TRACE(c.what);
        auto score = ImportedXml(GlissandoBetweenHands(c.fromUpperStaff));
        ASSERT_TRUE(score);
        ASSERT_EQ(score->GetStaffCount(), 2);
        const GlissandoEnds read = GlissandoOf(score.get());
        EXPECT_EQ(read.startKey, c.ends.startKey);
        EXPECT_EQ(read.startStaff, c.ends.startStaff);
        EXPECT_EQ(read.endKey, c.ends.endKey);
        EXPECT_EQ(read.endStaff, c.ends.endStaff);

        auto root = Exported(score.get());
        ASSERT_TRUE(root);
        EXPECT_EQ(NoteWithGlissando(*root, "start"), QLatin1String(c.startNote));
        EXPECT_EQ(NoteWithGlissando(*root, "stop"), QLatin1String(c.stopNote));
        // Read back, it is the same line.
        auto again = ImportedXml(MxWriter::ToBytes(*root));
        ASSERT_TRUE(again);
        const GlissandoEnds reread = GlissandoOf(again.get());
        EXPECT_EQ(reread.startKey, c.ends.startKey);
        EXPECT_EQ(reread.endKey, c.ends.endKey);
        EXPECT_EQ(reread.endStaff, c.ends.endStaff);
    }
}
