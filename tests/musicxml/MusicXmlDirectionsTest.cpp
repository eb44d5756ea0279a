#include "SchemaCheck.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "musicxml/import/MxDirectionTables.h"
#include "musicxml/import/MxDirectionVisitor.h"
#include "musicxml/tree/MxReader.h"
#include "musicxml/tree/MxWriter.h"
#include "score/barattributes/CScBarLine.h"
#include "score/barsymbols/CScCodaMsg.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/core/CScObjectList.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/dynamics/CScSingleMarkMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPartList.h"
#include "score/playback/CScPlayOrder.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/spanners/CSc8VABMsg.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/spanners/CScGlissandoMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/spanners/CScOtherLineMsg.h"
#include "score/spanners/CScTrillMsg.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScTextMsg.h"
#include "score/time/TempoLookup.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Where the import put a mark: its place without the move the mark placement gives it where it meets
// other ink.
int ImportedY(CScObject* mark)
{
    return mark->GetPosY() - mark->GetPlacementShiftY();
}

using MusicXmlDirections = kit::ScoreTest;
using namespace MxImport;

QString DataFile(const char* name)
{
    const QByteArray env = qgetenv("CANTIVO_TEST_DATA");
    const QString root = env.isEmpty() ? QStringLiteral(CANTIVO_SOURCE_DIR "/tests/data") : QString::fromLocal8Bit(env);
    return root + QStringLiteral("/musicxml/") + QLatin1String(name);
}

QString SuiteFile(const char* name)
{
    const QByteArray env = qgetenv("CANTIVO_CORPUS");
    const QString root = env.isEmpty() ? QStringLiteral(CANTIVO_SOURCE_DIR "/../shared/corpus") : QString::fromLocal8Bit(env);
    return QDir(root).filePath(QStringLiteral("musicxml-suite/") + QLatin1String(name));
}

std::unique_ptr<CScScore> ImportPath(const QString& path)
{
    auto score = std::make_unique<CScScore>();
    CMusicXML3 reader(score.get());
    const bool ok = reader.ReadFile(path);
    EXPECT_TRUE(ok) << reader.GetErrorText().toStdString();
    return ok ? std::move(score) : nullptr;
}

CScBar* BarOf(CScScore* score, int staff, int bar)
{
    CScStaff* s = score->GetStaffAt(staff);
    return s ? s->GetBarAt(bar) : nullptr;
}

CScGuideBar* ColumnOf(CScScore* score, int bar)
{
    return score->GetPartList()->GetGuideStaff()->GetGuideBarAt(bar);
}

template <typename T> std::vector<T*> ObjectsIn(CScObjectList* list)
{
    std::vector<T*> found;
    for (CScObject* sub = list ? list->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        if (auto* object = qobject_cast<T*>(sub))
            found.push_back(object);
    }
    return found;
}

// Every object of a kind in the bars of every staff.
template <typename T> std::vector<T*> ObjectsInBars(CScScore* score)
{
    std::vector<T*> found;
    for (int s = 0; s < score->GetStaffCount(); ++s) {
        for (int b = 0; b < score->GetStaffAt(s)->GetBarCount(); ++b) {
            for (T* object : ObjectsIn<T>(BarOf(score, s, b)))
                found.push_back(object);
        }
    }
    return found;
}

std::unique_ptr<MxElement> Parse(const char* xml)
{
    QString error;
    std::unique_ptr<MxElement> root = MxReader::ParseBytes(QByteArray(xml), &error);
    EXPECT_TRUE(root) << error.toStdString();
    return root;
}

TEST(MusicXmlDirectionTables, JumpWordsNameTheFirstJumpTheyBeginWith)
{
    const struct
    {
        const char* words;
        int kind;
    } cases[] = {
        {"D.C. al Coda", 0}, {"D.S. al Coda", 1}, {"D.C. al Fine", 2}, {"D.S. al Fine", 3}, {"Fine", 4},
        {"D.C.", 5},         {"D.S.", 6},         {"Coda", 7},         {"To Coda", 8},      {"D.S. al Fine (2x)", 3},
        {"D.C. only", 5},    {"d.s. al fine", -1}, {" Fine", -1},      {"Da Capo", -1},     {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JumpKindOfWords(QString::fromLatin1(c.words)), c.kind) << c.words;
}

TEST(MusicXmlDirectionTables, BeatUnitsGiveTheirNoteTypeAndQuarterTempo)
{
    const struct
    {
        const char* unit;
        int dots;
        int noteType;
        int thirtySeconds;
    } units[] = {
        {"whole", 0, 0, 32},  {"whole", 1, 0, 32},   {"half", 0, 1, 16},   {"half", 1, 5, 24}, {"quarter", 0, 2, 8},
        {"quarter", 1, 6, 12}, {"quarter", 2, 2, 8}, {"eighth", 0, 3, 4},  {"eighth", 1, 7, 6}, {"16th", 0, 4, 2},
        {"16th", 1, 8, 3},    {"32nd", 0, 2, 8},     {"", 0, 2, 8},
    };
    for (const auto& u : units) {
        const TempoUnit unit = BeatUnitToNoteType(QString::fromLatin1(u.unit), u.dots);
        EXPECT_EQ(unit.noteType, u.noteType) << u.unit << " " << u.dots;
        EXPECT_EQ(unit.thirtySeconds, u.thirtySeconds) << u.unit << " " << u.dots;
    }
    // Quarter notes per minute, rounded, within the 16-bit play value.
    const struct
    {
        long perMinute;
        int thirtySeconds;
        int quarters;
    } tempos[] = {
        {60, 12, 90}, {96, 8, 96}, {60, 3, 23}, {120, 16, 240}, {1, 2, 1}, {0, 8, 0}, {-40, 8, 0}, {100000, 32, 32767},
    };
    for (const auto& t : tempos)
        EXPECT_EQ(QuarterTempoOf(t.perMinute, t.thirtySeconds), t.quarters) << t.perMinute << " " << t.thirtySeconds;
}

TEST(MusicXmlDirectionTables, StylesShiftsBarStylesChordKindsDegreesAndEndingNumbers)
{
    EXPECT_EQ(FontStyleBits(QStringLiteral("bold")), 1);
    EXPECT_EQ(FontStyleBits(QStringLiteral("italic")), 2);
    EXPECT_EQ(FontStyleBits(QStringLiteral("underline")), 4);
    EXPECT_EQ(FontStyleBits(QStringLiteral("bold italic")), 0);

    const struct
    {
        const char* type;
        int size;
        int kind;
    } shifts[] = {{"down", 8, 0}, {"up", 8, 1}, {"stop", 8, 2}, {"", 15, 3}, {"down", 15, 4}, {"up", 15, 5},
                  {"down", 22, 9}, {"up", 0, 9}};
    for (const auto& s : shifts)
        EXPECT_EQ(OctaveShiftKind(QString::fromLatin1(s.type), s.size, 9), s.kind) << s.type << " " << s.size;

    const struct
    {
        const char* style;
        int endKind; // 7 stands for the bar's kind kept
        int middleKind;
    } styles[] = {{"none", 0, 0},   {"heavy", 1, 1},   {"light-light", 5, 5}, {"light-heavy", 4, 4},
                  {"dotted", 6, 6}, {"dashed", 9, 1},  {"regular", 7, 1},     {"heavy-light", 7, 1},
                  {"tick", 7, 1},   {"short", 7, 1},   {"", 7, 1}};
    for (const auto& s : styles) {
        EXPECT_EQ(BarStyleToEndKind(QString::fromLatin1(s.style), 7), s.endKind) << s.style;
        EXPECT_EQ(BarStyleToKind(QString::fromLatin1(s.style)), s.middleKind) << s.style;
    }

    const struct
    {
        const char* number;
        int mask;
    } endings[] = {{"1", 1}, {"2", 2}, {"1, 2", 3}, {"1,2,3", 7}, {"3", 4}, {"12", 1 << 11}, {"32", 1 << 31},
                   {"", 0},  {"0", 0}, {"33", 0},   {"x", 0},     {"99999999999", 0}};
    for (const auto& e : endings)
        EXPECT_EQ(EndingPassMask(QString::fromLatin1(e.number)), e.mask) << e.number;
}

TEST(MusicXmlDirectionVisitor, CollectsTheValuesOfOneDirection)
{
    {
        MxDirectionVisitor visitor;
        auto root = Parse("<direction><direction-type><metronome font-weight=\"bold\" parentheses=\"yes\">"
                          "<beat-unit>quarter</beat-unit><beat-unit-dot/><per-minute>60</per-minute></metronome>"
                          "</direction-type><staff>2</staff><offset>-3</offset></direction>");
        MxBrowse(*root, visitor);
        const MxMetronomeVisitor& metronome = visitor;
        ASSERT_EQ(visitor.fBeats.size(), 1u);
        EXPECT_EQ(visitor.fBeats[0].unit, QStringLiteral("quarter"));
        EXPECT_EQ(visitor.fBeats[0].dots, 1);
        EXPECT_EQ(metronome.GetPerMinute(), 60);
        EXPECT_EQ(metronome.getFontStyle(), QStringLiteral("bold"));
        EXPECT_EQ(metronome.GetParentheses(), QStringLiteral("yes"));
        // No placement attribute: empty, not "above".
        EXPECT_EQ(visitor.getDirectionPlacement(), QString());
        EXPECT_EQ(visitor.getStaffNo(), 2);
        EXPECT_EQ(visitor.getDirectionOffset(), -3);
    }
    {
        MxDirectionVisitor visitor;
        auto root = Parse("<direction placement=\"below\"><direction-type><metronome><beat-unit>quarter</beat-unit>"
                          "<beat-unit>half</beat-unit></metronome></direction-type></direction>");
        MxBrowse(*root, visitor);
        ASSERT_EQ(visitor.fBeats.size(), 2u);
        EXPECT_EQ(visitor.fBeats[0].unit, QStringLiteral("quarter"));
        EXPECT_EQ(visitor.fBeats[1].unit, QStringLiteral("half"));
        EXPECT_EQ(static_cast<const MxMetronomeVisitor&>(visitor).GetPerMinute(), 0);
        EXPECT_EQ(visitor.getDirectionPlacement(), QStringLiteral("below"));
        EXPECT_EQ(visitor.getStaffNo(), 1);
    }
    {
        // The positions are the last words', dynamics' or wedge's; a direction-type without words has none.
        MxDirectionVisitor visitor;
        auto root = Parse("<direction><direction-type><words default-y=\"20\" font-size=\"10.5\">a</words>"
                          "</direction-type><direction-type><dynamics><p/></dynamics></direction-type>"
                          "<sound tempo=\"96.5\"/></direction>");
        MxBrowse(*root, visitor);
        EXPECT_EQ(visitor.getDefaultY(), 0);
        EXPECT_EQ(visitor.getDirectionWords(), QString());
        EXPECT_EQ(visitor.getFontSize(), 10);
        EXPECT_EQ(visitor.getTempo(), 96);
    }
    const struct
    {
        const char* sound;
        int jump;
    } sounds[] = {
        {"<sound dacapo=\"yes\" fine=\"yes\"/>", 2}, {"<sound segno=\"yes\" dalsegno=\"yes\"/>", 9},
        {"<sound coda=\"coda1\"/>", -1},             {"<sound coda=\"2\"/>", 7},
        {"<sound fine=\"yes\"/>", 4},               {"<sound dalsegno=\"yes\"/>", 3},
        {"<sound tempo=\"80\"/>", -1},
        // Dal segno and to coda name the place they jump to; an empty to coda is the export's.
        {"<sound dalsegno=\"segno1\"/>", 3},       {"<sound tocoda=\"\"/>", 8},
        {"<sound dalsegno=\"\"/>", -1},
    };
    for (const auto& s : sounds) {
        MxDirectionVisitor visitor;
        auto root = Parse((QByteArray("<direction>") + s.sound + "</direction>").constData());
        MxBrowse(*root, visitor);
        EXPECT_EQ(visitor.getCodaType(), s.jump) << s.sound;
    }
    {
        // A sound's tempo before any direction is not taken.
        MxDirectionVisitor visitor;
        auto root = Parse("<measure><sound tempo=\"120\"/></measure>");
        MxBrowse(*root, visitor);
        EXPECT_EQ(visitor.getTempo(), 0);
    }
}

TEST_F(MusicXmlDirections, MetronomesAndSoundTemposBecomeOneTempoMarkPerDirection)
{
    std::unique_ptr<CScScore> score = ImportPath(DataFile("directions-tempo.musicxml"));
    ASSERT_TRUE(score);
    const int quarter = score->GetQuarterTicks();

    // A dotted quarter at 60 with a sound tempo in the same direction: the metronome's mark alone.
    std::vector<CScTempoMsg*> first = ObjectsIn<CScTempoMsg>(ColumnOf(score.get(), 0));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->GetPlayNoteType(), 6);
    EXPECT_EQ(first[0]->GetPlayValue(), 90);
    EXPECT_EQ(first[0]->GetTempoValueString(), QStringLiteral("60"));
    EXPECT_TRUE(first[0]->IsBraceVisible());
    EXPECT_EQ(first[0]->GetTimePosition(), 0);

    // A sound tempo alone: a hidden mark that plays it and shows the number; a second one adds nothing.
    std::vector<CScTempoMsg*> second = ObjectsIn<CScTempoMsg>(ColumnOf(score.get(), 1));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0]->GetPlayValue(), 96);
    EXPECT_EQ(second[0]->GetPlayNoteType(), 2);
    EXPECT_EQ(second[0]->GetTempoValueString(), QStringLiteral("96"));
    EXPECT_FALSE(second[0]->IsLabelVisible());
    EXPECT_FALSE(second[0]->GetFlag(CScTempoMsg::kFlagSymbolVisible));

    // The score plays them: the tempo the score's readers find is in quarter notes per minute.
    CScObjectList* columns = score->GetPartList()->GetGuideStaff();
    EXPECT_EQ(GetTempoInColumns(columns, 0, 0, quarter), 90);
    EXPECT_EQ(GetTempoInColumns(columns, 1, 0, quarter), 96);
    EXPECT_EQ(GetTempoInColumns(columns, 2, 0, quarter), 96);

    // Words: the first direction's words survive its later metronome; an offset moves words without a
    // default-x only.
    std::vector<CScTextMsg*> opening = ObjectsIn<CScTextMsg>(BarOf(score.get(), 0, 0));
    ASSERT_EQ(opening.size(), 1u);
    EXPECT_EQ(opening[0]->GetText(), QStringLiteral("Allegro"));
    std::vector<CScTextMsg*> third = ObjectsIn<CScTextMsg>(BarOf(score.get(), 0, 2));
    ASSERT_EQ(third.size(), 2u);
    std::sort(third.begin(), third.end(), [](CScTextMsg* a, CScTextMsg* b) { return a->GetText() < b->GetText(); });
    EXPECT_EQ(third[0]->GetText(), QStringLiteral("cresc."));
    EXPECT_EQ(third[0]->GetTimePosition(), quarter);
    EXPECT_EQ(third[1]->GetText(), QStringLiteral("dolce"));
    EXPECT_EQ(third[1]->GetTimePosition(), 2 * quarter);
    // Below the staff: lower than the words placed above (as the file places them; the drawing may move
    // words further off the staff where they meet other marks).
    EXPECT_GT(ImportedY(third[1]), ImportedY(opening[0]));
}

TEST_F(MusicXmlDirections, SegnosAndCodasBecomeJumpMarksOfTheirKind)
{
    std::unique_ptr<CScScore> score = ImportPath(DataFile("directions-jumps.musicxml"));
    ASSERT_TRUE(score);
    const struct
    {
        int kind;
        int symbol;
        const char* label;
    } expected[] = {
        {CScCodaMsg::kSegno, 3, ""},
        {3, 0, "D.S. al Fine"}, // the measure's second coda makes none
        {CScCodaMsg::kCoda, 2, "Coda"},
        {3, 0, "back"},
        {CScCodaMsg::kCoda, 2, "Coda"},
    };
    for (int bar = 0; bar < 5; ++bar) {
        std::vector<CScCodaMsg*> marks = ObjectsIn<CScCodaMsg>(ColumnOf(score.get(), bar));
        ASSERT_EQ(marks.size(), 1u) << "bar " << bar;
        EXPECT_EQ(marks[0]->GetCodaKind(), expected[bar].kind) << "bar " << bar;
        EXPECT_EQ(marks[0]->GetSymbolKind(), expected[bar].symbol) << "bar " << bar;
        EXPECT_EQ(marks[0]->GetLabelStr(), QString::fromLatin1(expected[bar].label)) << "bar " << bar;
    }
    // The segno before the notes marks its own bar, the instructions after them stand at the bar's end.
    CScGuideBar* column = ColumnOf(score.get(), 0);
    EXPECT_LT(ObjectsIn<CScCodaMsg>(column)[0]->GetPosX(), column->GetViewWidth() / 2);
    column = ColumnOf(score.get(), 1);
    EXPECT_GT(ObjectsIn<CScCodaMsg>(column)[0]->GetPosX(), column->GetViewWidth() / 2);
}

// A segno or coda sign inside a bar stands at its time, the direction's offset counted in, and keeps it through
// a write and a read: placed at the bar's end, or at its start when the export had written it with an offset,
// it moved at every round.
TEST_F(MusicXmlDirections, SignsInsideABarStandAtTheirTimeThroughAWriteAndARead)
{
    auto note = []() {
        return QByteArray("<note><pitch><step>C</step><octave>5</octave></pitch><duration>2</duration><type>quarter</type></note>");
    };
    const QByteArray xml =
        "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\"><part-name>P</part-name>"
        "</score-part></part-list><part id=\"P1\"><measure number=\"1\"><attributes><divisions>2</divisions>"
        "<time><beats>4</beats><beat-type>4</beat-type></time></attributes>" +
        note() + "<direction placement=\"above\"><direction-type><segno/></direction-type></direction>" + note() +
        note() + "<direction placement=\"above\"><direction-type><coda/></direction-type><offset>1</offset></direction>" +
        note() + "</measure></part></score-partwise>";
    auto score = std::make_unique<CScScore>();
    {
        CMusicXML3 reader(score.get());
        ASSERT_TRUE(reader.ReadBytes(xml, QStringLiteral("signs.xml"))) << reader.GetErrorText().toStdString();
    }
    const int q = score->GetQuarterTicks();
    auto timesOf = [](CScScore* read) {
        QStringList times;
        for (CScCodaMsg* mark : ObjectsIn<CScCodaMsg>(ColumnOf(read, 0)))
            times << QStringLiteral("%1@%2").arg(mark->GetCodaKind()).arg(mark->GetTimePosition() * 2 / read->GetQuarterTicks());
        return times.join(' ').toStdString();
    };
    const std::string expected = QStringLiteral("%1@2 %2@7").arg(CScCodaMsg::kSegno).arg(CScCodaMsg::kCoda).toStdString();
    EXPECT_EQ(timesOf(score.get()), expected) << "in eighths, quarter " << q;
    for (int round = 1; round <= 2; ++round) {
        QByteArray written;
        {
            CMusicXML3 writer(score.get());
            written = MxWriter::ToBytes(*writer.BuildScorePartwise());
        }
        auto again = std::make_unique<CScScore>();
        CMusicXML3 reader(again.get());
        ASSERT_TRUE(reader.ReadBytes(written, QStringLiteral("again.xml"))) << reader.GetErrorText().toStdString();
        EXPECT_EQ(timesOf(again.get()), expected) << "round " << round;
        score = std::move(again);
    }
}

TEST_F(MusicXmlDirections, PedalsStayInTheirPartAndRehearsalsAreTrimmed)
{
    std::unique_ptr<CScScore> score = ImportPath(DataFile("pedals-rehearsals.musicxml"));
    ASSERT_TRUE(score);
    ASSERT_EQ(score->GetStaffCount(), 3);
    const int quarter = score->GetQuarterTicks();
    // The first part's only staff takes its pedals, even one named for a staff the part does not have.
    std::vector<CScSingleMarkMsg*> start = ObjectsIn<CScSingleMarkMsg>(BarOf(score.get(), 0, 0));
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0]->GetKind(), 3);
    std::vector<CScSingleMarkMsg*> stop = ObjectsIn<CScSingleMarkMsg>(BarOf(score.get(), 0, 1));
    ASSERT_EQ(stop.size(), 1u);
    EXPECT_EQ(stop[0]->GetKind(), 2);
    EXPECT_EQ(stop[0]->GetTimePosition(), quarter);
    // The second part's change goes to its lower staff, the one it names, and leaves the pedal down.
    EXPECT_TRUE(ObjectsIn<CScSingleMarkMsg>(BarOf(score.get(), 1, 0)).empty());
    std::vector<CScSingleMarkMsg*> change = ObjectsIn<CScSingleMarkMsg>(BarOf(score.get(), 2, 0));
    ASSERT_EQ(change.size(), 1u);
    EXPECT_EQ(change[0]->GetKind(), CScSingleMarkMsg::kPedalStart);
    EXPECT_EQ(change[0]->GetTimePosition(), quarter);

    std::vector<CScRehearsalMark*> marks = ObjectsIn<CScRehearsalMark>(ColumnOf(score.get(), 0));
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0]->GetText(), QStringLiteral("B"));
    EXPECT_TRUE(ObjectsIn<CScRehearsalMark>(ColumnOf(score.get(), 1)).empty());
}

// Each pedal type of a file leaves the pedal as the file means it: a change takes it again at once, so it
// stays down; a continued line after a break neither lifts nor presses it.
TEST_F(MusicXmlDirections, PedalTypesLeaveThePedalWhereTheFileMeansIt)
{
    const char* types[] = {"start", "change", "continue", "stop", "resume", "discontinue"};
    QByteArray measure;
    for (const char* type : types)
        measure += QByteArray("<direction placement=\"below\"><direction-type><pedal type=\"") + type +
                   "\"/></direction-type></direction><note><pitch><step>C</step><octave>4</octave></pitch>"
                   "<duration>1</duration><type>quarter</type></note>";
    const QByteArray xml =
        "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\"><part-name>P"
        "</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\"><attributes><divisions>1"
        "</divisions><time><beats>6</beats><beat-type>4</beat-type></time></attributes>" +
        measure + "</measure></part></score-partwise>";
    auto score = std::make_unique<CScScore>();
    CMusicXML3 reader(score.get());
    ASSERT_TRUE(reader.ReadBytes(xml, QStringLiteral("pedals.xml"))) << reader.GetErrorText().toStdString();
    const int quarter = score->GetQuarterTicks();
    const struct
    {
        int time;
        int kind;
    } expected[] = {
        {0, CScSingleMarkMsg::kPedalStart},
        {quarter, CScSingleMarkMsg::kPedalStart},
        {3 * quarter, CScSingleMarkMsg::kPedalRelease},
        {4 * quarter, CScSingleMarkMsg::kPedalStart},
        {5 * quarter, CScSingleMarkMsg::kPedalRelease},
    };
    std::vector<CScSingleMarkMsg*> marks = ObjectsIn<CScSingleMarkMsg>(BarOf(score.get(), 0, 0));
    ASSERT_EQ(marks.size(), std::size(expected));
    for (size_t i = 0; i < marks.size(); ++i) {
        EXPECT_EQ(marks[i]->GetTimePosition(), expected[i].time) << i;
        EXPECT_EQ(marks[i]->GetKind(), expected[i].kind) << i;
    }
}

// Files repeat their rehearsal, tempo and jump marks in every part; the bar column shows one mark over all
// its staves, so the later parts add none. A mark only a later part has is still made.
TEST_F(MusicXmlDirections, MarksEveryPartRepeatsStandOnceInTheirColumn)
{
    const QByteArray marks =
        "<direction placement=\"above\"><direction-type><rehearsal>A</rehearsal></direction-type></direction>"
        "<direction placement=\"above\"><direction-type><metronome><beat-unit>quarter</beat-unit>"
        "<per-minute>72</per-minute></metronome></direction-type><sound tempo=\"72\"/></direction>"
        "<direction placement=\"above\"><direction-type><segno/></direction-type></direction>";
    const QByteArray note = "<note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration>"
                            "<type>whole</type></note>";
    const QByteArray coda = "<direction placement=\"above\"><direction-type><coda/></direction-type></direction>";
    auto part = [&](const char* id, const QByteArray& second) {
        return QByteArray("<part id=\"") + id +
               "\"><measure number=\"1\"><attributes><divisions>1</divisions><time><beats>4</beats>"
               "<beat-type>4</beat-type></time></attributes>" +
               marks + note + coda + "</measure><measure number=\"2\">" + second + note + "</measure></part>";
    };
    const QByteArray xml =
        "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\"><part-name>"
        "P1</part-name></score-part><score-part id=\"P2\"><part-name>P2</part-name></score-part></part-list>" +
        part("P1", "") +
        part("P2", "<direction placement=\"above\"><direction-type><rehearsal>B</rehearsal></direction-type>"
                   "</direction>") +
        "</score-partwise>";
    auto score = std::make_unique<CScScore>();
    CMusicXML3 reader(score.get());
    ASSERT_TRUE(reader.ReadBytes(xml, QStringLiteral("parts.xml"))) << reader.GetErrorText().toStdString();
    CScGuideBar* first = ColumnOf(score.get(), 0);
    std::vector<CScRehearsalMark*> rehearsals = ObjectsIn<CScRehearsalMark>(first);
    ASSERT_EQ(rehearsals.size(), 1u);
    EXPECT_EQ(rehearsals[0]->GetText(), QStringLiteral("A"));
    std::vector<CScTempoMsg*> tempos = ObjectsIn<CScTempoMsg>(first);
    ASSERT_EQ(tempos.size(), 1u);
    EXPECT_TRUE(tempos[0]->IsSymbolVisible());
    std::vector<CScCodaMsg*> jumps = ObjectsIn<CScCodaMsg>(first);
    ASSERT_EQ(jumps.size(), 2u);
    EXPECT_EQ(jumps[0]->GetCodaKind(), CScCodaMsg::kSegno);
    EXPECT_EQ(jumps[1]->GetCodaKind(), CScCodaMsg::kCoda);
    rehearsals = ObjectsIn<CScRehearsalMark>(ColumnOf(score.get(), 1));
    ASSERT_EQ(rehearsals.size(), 1u);
    EXPECT_EQ(rehearsals[0]->GetText(), QStringLiteral("B"));
}

// Words whose sound jumps are the jump's mark, as the export writes them, and a coda's words may stand in a
// direction-type of their own: each becomes a jump mark with the words as its label and no second text, and
// comes back the same from a written file. Words alone stay a text.
TEST_F(MusicXmlDirections, JumpWordsWithTheirSoundOrCodaBecomeJumpMarksThatSurviveAWriteAndARead)
{
    const struct
    {
        const char* direction; // the direction-types and the sound of a direction at the end of a measure
        int kind;              // the jump mark's kind, -1 none
        const char* label;
        bool text;             // the words are a text of the bar
    } cases[] = {
        {"<direction-type><words>D.S. al Coda</words></direction-type><sound dalsegno=\"segno1\"/>", 1,
         "D.S. al Coda", false},
        {"<direction-type><words>Dal segno</words></direction-type><sound dalsegno=\"yes\"/>", 3, "Dal segno",
         false},
        {"<direction-type><words>D.C.</words></direction-type><sound dacapo=\"yes\"/>", 5, "D.C.", false},
        {"<direction-type><words>Fine</words></direction-type><sound fine=\"yes\"/>", 4, "Fine", false},
        {"<direction-type><words>To Coda</words></direction-type><direction-type><coda/></direction-type>"
         "<sound tocoda=\"coda1\"/>",
         8, "To Coda", false},
        {"<direction-type><coda/></direction-type><direction-type><words>D.C. al Coda</words></direction-type>",
         0, "D.C. al Coda", false},
        {"<direction-type><words>D.C. al Fine</words></direction-type>", -1, "", true},
    };
    QByteArray measures;
    for (const auto& c : cases)
        measures += QByteArray("<measure><note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration>"
                               "<type>whole</type></note><direction placement=\"above\">") +
                    c.direction + "</direction></measure>";
    const QByteArray xml =
        "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\"><part-name>P"
        "</part-name></score-part></part-list><part id=\"P1\">" +
        measures.replace("<measure>", "<measure><attributes><divisions>1</divisions></attributes>") +
        "</part></score-partwise>";
    auto check = [&cases](CScScore* score, const char* reading) {
        for (int bar = 0; bar < static_cast<int>(std::size(cases)); ++bar) {
            const auto& c = cases[bar];
            std::vector<CScCodaMsg*> jumps = ObjectsIn<CScCodaMsg>(ColumnOf(score, bar));
            ASSERT_EQ(jumps.size(), c.kind < 0 ? 0u : 1u) << reading << " bar " << bar;
            if (c.kind >= 0) {
                EXPECT_EQ(jumps[0]->GetCodaKind(), c.kind) << reading << " bar " << bar;
                EXPECT_EQ(QString(jumps[0]->GetLabelStr()), QString::fromLatin1(c.label)) << reading << " bar " << bar;
            }
            EXPECT_EQ(ObjectsIn<CScTextMsg>(BarOf(score, 0, bar)).size(), c.text ? 1u : 0u) << reading << " bar " << bar;
        }
    };
    auto score = std::make_unique<CScScore>();
    CMusicXML3 reader(score.get());
    ASSERT_TRUE(reader.ReadBytes(xml, QStringLiteral("jumps.xml"))) << reader.GetErrorText().toStdString();
    check(score.get(), "file");

    CMusicXML3 writer(score.get());
    const QByteArray bytes = MxWriter::ToBytes(*writer.BuildScorePartwise());
    EXPECT_TRUE(mxtest::IsSchemaValid(bytes));
    CScScore again;
    CMusicXML3 second(&again);
    ASSERT_TRUE(second.ReadBytes(bytes, QStringLiteral("written.xml"))) << second.GetErrorText().toStdString();
    check(&again, "written");
}

TEST_F(MusicXmlDirections, OctaveShiftsRunFromTheirStartToTheirStop)
{
    std::unique_ptr<CScScore> score = ImportPath(DataFile("octave-shifts.musicxml"));
    ASSERT_TRUE(score);
    const int quarter = score->GetQuarterTicks();
    const struct
    {
        int bar;
        int kind;
        int time;
        int barsAfter;
        int endTime;
        int transposition;
        bool below;
    } lines[] = {
        {0, 0, quarter, 0, 3 * quarter, 12, false},
        {2, 5, 2 * quarter, 2, quarter, -24, true},
        {5, 0, 0, 0, 3 * quarter, 12, false}, // no size: the kind the last stop left
    };
    ASSERT_EQ(ObjectsInBars<CSc8VABMsg>(score.get()).size(), 3u);
    for (const auto& l : lines) {
        std::vector<CSc8VABMsg*> found = ObjectsIn<CSc8VABMsg>(BarOf(score.get(), 0, l.bar));
        ASSERT_EQ(found.size(), 1u) << "bar " << l.bar;
        CSc8VABMsg* line = found[0];
        EXPECT_EQ(line->GetKind(), l.kind) << "bar " << l.bar;
        EXPECT_EQ(line->GetTimePosition(), l.time) << "bar " << l.bar;
        EXPECT_EQ(line->GetInterBarNum(), l.barsAfter) << "bar " << l.bar;
        EXPECT_EQ(line->GetEndTimeSlice(), l.endTime) << "bar " << l.bar;
        EXPECT_EQ(line->GetTransposition(), l.transposition) << "bar " << l.bar;
        EXPECT_EQ(line->GetPosY() > 0, l.below) << "bar " << l.bar;
        // Level: the end as high as the start.
        EXPECT_EQ(line->GetEndPoint().y(), line->GetPosY()) << "bar " << l.bar;
        EXPECT_TRUE(line->IsOwnerLabel() && line->IsAliasLabel() && line->IsBraceDraw());
    }
    // The line over bars 3 to 5 is known to the bars it crosses.
    for (int bar = 3; bar <= 4; ++bar) {
        bool crossed = false;
        for (CScMultiBarMsgAlias* alias : ObjectsIn<CScMultiBarMsgAlias>(BarOf(score.get(), 0, bar)))
            crossed |= qobject_cast<CSc8VABMsg*>(alias->GetOriginalMsg()) != nullptr;
        EXPECT_TRUE(crossed) << "bar " << bar;
    }
}

// An octave shift without a size is an octave: "up" is an 8vb line under heads printed an octave above the
// file's pitch, which the line plays back at that pitch; "down" an 8va over heads printed an octave below.
TEST_F(MusicXmlDirections, AnOctaveShiftWithoutASizeIsAnOctaveInTheDirectionItNames)
{
    const struct
    {
        const char* type;
        int kind;
        int printedSteps; // the head's staff place from the file's pitch, in diatonic steps
        bool below;
    } cases[] = {{"up", 1, 7, true}, {"down", 0, -7, false}};
    for (const auto& c : cases) {
        const QByteArray xml =
            QByteArray(
                "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\">"
                "<part-name>P</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\">"
                "<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                "<clef><sign>G</sign><line>2</line></clef></attributes>"
                "<note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration><type>whole</"
                "type>"
                "</note></measure><measure number=\"2\"><direction><direction-type><octave-shift type=\"") +
            c.type +
            "\"/></direction-type></direction><note><pitch><step>C</step><octave>4</octave></pitch>"
            "<duration>4</duration><type>whole</type></note><direction><direction-type>"
            "<octave-shift type=\"stop\"/></direction-type></direction></measure></part></score-partwise>";
        auto score = std::make_unique<CScScore>();
        CMusicXML3 reader(score.get());
        ASSERT_TRUE(reader.ReadBytes(xml, QStringLiteral("shift.xml")))
            << reader.GetErrorText().toStdString();
        std::vector<CSc8VABMsg*> lines = ObjectsIn<CSc8VABMsg>(BarOf(score.get(), 0, 1));
        ASSERT_EQ(lines.size(), 1u) << c.type;
        EXPECT_EQ(lines[0]->GetKind(), c.kind) << c.type;
        EXPECT_EQ(lines[0]->GetPosY() > 0, c.below) << c.type;
        std::vector<CScStem*> chords = ObjectsIn<CScStem>(BarOf(score.get(), 0, 1));
        std::vector<CScStem*> before = ObjectsIn<CScStem>(BarOf(score.get(), 0, 0));
        ASSERT_EQ(chords.size(), 1u);
        ASSERT_EQ(before.size(), 1u);
        CScNoteHead* head = chords[0]->GetNoteHead(0);
        // C4 under the line, against C5 outside it: the staff place moves by the line's octave, and the line
        // plays the head at the file's pitch.
        const int fileDiat = before[0]->GetNoteHead(0)->GetDiat() - 7;
        EXPECT_EQ(head->GetDiat(), fileDiat + c.printedSteps) << c.type;
        EXPECT_EQ(head->GetMIDIKey() + lines[0]->GetTransposition(), 60) << c.type;
    }
}

// A rehearsal mark stands over the beat the file gives it, not at the start of its bar with the bar's other
// marks; one at the bar's start stays there.
TEST_F(MusicXmlDirections, RehearsalMarksStandAtTheirBeats)
{
    const QByteArray xml =
        "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\"><part-name>P"
        "</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\"><attributes><divisions>1"
        "</divisions><time><beats>4</beats><beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line>"
        "</clef></attributes><direction placement=\"above\"><direction-type><rehearsal>A</rehearsal>"
        "</direction-type></direction><note><pitch><step>C</step><octave>5</octave></pitch><duration>1</"
        "duration>"
        "<type>quarter</type></note><note><pitch><step>D</step><octave>5</octave></pitch><duration>1</"
        "duration>"
        "<type>quarter</type></note><direction placement=\"above\"><direction-type><rehearsal>B</rehearsal>"
        "</direction-type></direction><note><pitch><step>E</step><octave>5</octave></pitch><duration>2</"
        "duration>"
        "<type>half</type></note></measure></part></score-partwise>";
    auto score = std::make_unique<CScScore>();
    CMusicXML3 reader(score.get());
    ASSERT_TRUE(reader.ReadBytes(xml, QStringLiteral("marks.xml"))) << reader.GetErrorText().toStdString();
    const int quarter = score->GetQuarterTicks();
    std::vector<CScRehearsalMark*> marks = ObjectsIn<CScRehearsalMark>(ColumnOf(score.get(), 0));
    ASSERT_EQ(marks.size(), 2u);
    CScBar* bar = BarOf(score.get(), 0, 0);
    for (CScRehearsalMark* mark : marks) {
        CScGuideMsgAlias* alias = mark->FindAliasIn(bar);
        ASSERT_NE(alias, nullptr) << mark->GetText().toStdString();
        mark->PlaceAliases();
        const bool second = mark->GetText() == QLatin1String("B");
        EXPECT_EQ(mark->GetTimePosition(), second ? 2 * quarter : 0);
        EXPECT_EQ(alias->GetStoredTimePosition(), second ? 2 * quarter : -1) << mark->GetText().toStdString();
    }
}

// A file's heights stay near the staff: words set far above stand within three staff heights of it, not in
// the page header, and a tempo mark placed below the staff stands above it, not in the lyric line.
TEST_F(MusicXmlDirections, WordsStayNearTheStaffAndATempoMarkStandsAboveIt)
{
    const QByteArray xml =
        "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\"><part-name>P"
        "</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\"><attributes><divisions>1"
        "</divisions><time><beats>4</beats><beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line>"
        "</clef></attributes><direction placement=\"above\"><direction-type><words "
        "default-y=\"40\">near</words>"
        "</direction-type></direction><direction placement=\"above\"><direction-type><words "
        "default-y=\"400\">far"
        "</words></direction-type></direction><direction placement=\"below\"><direction-type><metronome "
        "default-y=\"-80\"><beat-unit>quarter</beat-unit><per-minute>88</per-minute></metronome></"
        "direction-type>"
        "</direction><note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration><type>whole</"
        "type>"
        "<lyric><text>la</text></lyric></note></measure></part></score-partwise>";
    auto score = std::make_unique<CScScore>();
    CMusicXML3 reader(score.get());
    ASSERT_TRUE(reader.ReadBytes(xml, QStringLiteral("heights.xml"))) << reader.GetErrorText().toStdString();
    CScBar* bar = BarOf(score.get(), 0, 0);
    const int staffHeight = bar->GetSuperSystemStaff()->GetStaffHeight();
    ASSERT_GT(staffHeight, 0);
    CScTextMsg* near = nullptr;
    CScTextMsg* far = nullptr;
    for (CScTextMsg* text : ObjectsIn<CScTextMsg>(bar)) {
        if (text->GetText() == QLatin1String("near"))
            near = text;
        if (text->GetText() == QLatin1String("far"))
            far = text;
    }
    ASSERT_TRUE(near && far);
    EXPECT_LT(ImportedY(far), ImportedY(near));
    EXPECT_GE(ImportedY(far), ImportedY(near) - 3 * staffHeight);
    std::vector<CScTempoMsg*> marks = ObjectsIn<CScTempoMsg>(ColumnOf(score.get(), 0));
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_LT(marks[0]->GetPosY(), 0) << "above the staff";
    if (CScObject* alias = marks[0]->FindAliasIn(bar)) {
        EXPECT_LT(alias->GetPosY(), 0);
    }
}

// Texts a file sets at one time keep its order in the bar, and a file written from them gives them in that
// order again: read in reverse, two texts after a bar's last note swapped places at every round.
TEST_F(MusicXmlDirections, WordsAtOneTimeKeepTheFilesOrderThroughAWriteAndARead)
{
    const QByteArray xml =
        "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\"><part-name>P"
        "</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\"><attributes><divisions>1"
        "</divisions><time><beats>4</beats><beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line>"
        "</clef></attributes><note><pitch><step>F</step><octave>4</octave></pitch><duration>4</duration>"
        "<type>whole</type></note>"
        "<direction placement=\"below\"><direction-type><words default-y=\"-60\">first</words></direction-type>"
        "</direction><direction placement=\"below\"><direction-type><words default-y=\"-80\">second</words>"
        "</direction-type></direction><direction placement=\"below\"><direction-type><words default-y=\"-100\">"
        "third</words></direction-type></direction></measure></part></score-partwise>";
    auto order = [](CScScore* score) {
        QStringList texts;
        for (CScTextMsg* text : ObjectsIn<CScTextMsg>(BarOf(score, 0, 0)))
            texts << text->GetText().trimmed();
        return texts.join(QLatin1Char(' ')).toStdString();
    };
    auto score = std::make_unique<CScScore>();
    CMusicXML3 reader(score.get());
    ASSERT_TRUE(reader.ReadBytes(xml, QStringLiteral("order.xml"))) << reader.GetErrorText().toStdString();
    EXPECT_EQ(order(score.get()), "first second third");
    CScScore* last = score.get();
    std::vector<std::unique_ptr<CScScore>> rounds;
    for (int round = 0; round < 2; ++round) {
        CMusicXML3 writer(last);
        const QByteArray bytes = MxWriter::ToBytes(*writer.BuildScorePartwise());
        rounds.push_back(std::make_unique<CScScore>());
        CMusicXML3 again(rounds.back().get());
        ASSERT_TRUE(again.ReadBytes(bytes, QStringLiteral("order.xml"))) << again.GetErrorText().toStdString();
        last = rounds.back().get();
        EXPECT_EQ(order(last), "first second third") << "round " << round;
    }
}

// Dashes that carry a word on ("rit. - - -") are a dashed line without hooks from their start to their stop.
TEST_F(MusicXmlDirections, DashesAreADashedLineFromTheirStartToTheirStop)
{
    const QByteArray xml =
        "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\"><part-name>P"
        "</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\"><attributes><divisions>1"
        "</divisions><time><beats>4</beats><beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line>"
        "</clef></attributes><direction "
        "placement=\"above\"><direction-type><words>rit.</words></direction-type>"
        "<direction-type><dashes type=\"start\" "
        "number=\"1\"/></direction-type></direction><note><pitch><step>C"
        "</step><octave>5</octave></pitch><duration>2</duration><type>half</type></note><direction "
        "placement=\"above\"><direction-type><dashes type=\"stop\" "
        "number=\"1\"/></direction-type></direction>"
        "<note><pitch><step>C</step><octave>5</octave></pitch><duration>2</duration><type>half</type></note>"
        "</measure></part></score-partwise>";
    auto score = std::make_unique<CScScore>();
    CMusicXML3 reader(score.get());
    ASSERT_TRUE(reader.ReadBytes(xml, QStringLiteral("dashes.xml"))) << reader.GetErrorText().toStdString();
    std::vector<CScOtherLineMsg*> lines = ObjectsIn<CScOtherLineMsg>(BarOf(score.get(), 0, 0));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->GetLineStyle(), 3) << "dashed";
    EXPECT_EQ(lines[0]->GetStickHeight(), 0) << "no hooks";
    EXPECT_EQ(lines[0]->GetTimePosition(), 0);
    EXPECT_EQ(lines[0]->GetEndTimeSlice(), 2 * score->GetQuarterTicks());
    EXPECT_LT(lines[0]->GetPosY(), 0) << "above the staff";
}

TEST_F(MusicXmlDirections, BarLinesRepeatsAndEndingsGoWhereTheFileSetsThem)
{
    std::unique_ptr<CScScore> score = ImportPath(DataFile("barlines-endings.musicxml"));
    ASSERT_TRUE(score);
    ASSERT_EQ(score->GetStaffCount(), 3);
    CScScore* s = score.get();

    // A forward repeat on the left: the start kind of the first part's staff and the column's start bit.
    EXPECT_EQ(BarOf(s, 0, 0)->GetStartBarLineKind(), 2);
    EXPECT_EQ(ColumnOf(s, 0)->GetRepeatBarLine(), 1);
    // The backward repeat after a light-heavy style; the second part below keeps its bar lines.
    EXPECT_EQ(BarOf(s, 0, 1)->GetEndBarLineKind(), 3);
    EXPECT_EQ(ColumnOf(s, 1)->GetRepeatBarLine(), 2);
    EXPECT_EQ(BarOf(s, 1, 1)->GetEndBarLineKind(), 1);
    // A left double bar ends the bar before it.
    EXPECT_EQ(BarOf(s, 0, 4)->GetEndBarLineKind(), 5);
    EXPECT_EQ(BarOf(s, 0, 5)->GetEndBarLineKind(), 1);
    // A bar line in the middle of a bar is a symbol at its time.
    std::vector<CScBarLine*> middle = ObjectsIn<CScBarLine>(BarOf(s, 0, 5));
    ASSERT_EQ(middle.size(), 1u);
    EXPECT_EQ(middle[0]->GetKind(), 1);
    EXPECT_EQ(middle[0]->GetTimePosition(), 2 * s->GetQuarterTicks());
    // A bar repeated alone keeps both bits; the second part's style drawn with its own repeat leaves the first part's sign.
    EXPECT_EQ(ColumnOf(s, 6)->GetRepeatBarLine(), 3);
    for (int staff = 0; staff < 3; ++staff)
        EXPECT_EQ(BarOf(s, staff, 6)->GetEndBarLineKind(), 3) << "staff " << staff;
    // The second part's final bar line ends the bar in every staff of its own part and of the part above.
    for (int staff = 0; staff < 3; ++staff)
        EXPECT_EQ(BarOf(s, staff, 7)->GetEndBarLineKind(), 4) << "staff " << staff;

    const struct
    {
        int bar;
        int barsAfter;
        const char* label;
        int passes;
        int lineType;
    } endings[] = {
        {1, 0, "1", 1, 0},
        {2, 1, "2", 2, 0},
        {4, 0, "3", 4, 1}, // a stop whose start was never read spans its own bar
    };
    ASSERT_EQ(ObjectsInBars<CScEndingMsg>(s).size(), 3u);
    for (const auto& e : endings) {
        std::vector<CScEndingMsg*> found = ObjectsIn<CScEndingMsg>(BarOf(s, 0, e.bar));
        ASSERT_EQ(found.size(), 1u) << "bar " << e.bar;
        EXPECT_EQ(found[0]->GetInterBarNum(), e.barsAfter) << "bar " << e.bar;
        EXPECT_EQ(found[0]->GetLabel(), QString::fromLatin1(e.label)) << "bar " << e.bar;
        EXPECT_EQ(found[0]->GetVerses(), e.passes) << "bar " << e.bar;
        EXPECT_EQ(found[0]->GetLineType(), e.lineType) << "bar " << e.bar;
        for (int b = e.bar; b <= e.bar + e.barsAfter; ++b)
            EXPECT_EQ(ColumnOf(s, b)->GetPlayPassMask(), e.passes) << "bar " << b;
        EXPECT_EQ(found[0]->GetBrkStaTimeSlice(), ColumnOf(s, e.bar)->GetMaxVisibleBarDuration());
    }

    // Played: the first ending once, the repeat, the second ending, and the bar repeated alone twice.
    CScPlayOrder order;
    order.BuildPlayOrder(s->GetPartList()->GetGuideStaff(), false);
    std::vector<uint16_t> entries = order.GetEntries();
    ASSERT_GE(entries.size(), 5u);
    EXPECT_EQ(std::vector<uint16_t>(entries.begin(), entries.begin() + 5), (std::vector<uint16_t>{0, 1, 0, 2, 3}));
    const auto six = std::search_n(entries.begin(), entries.end(), 2, 6);
    EXPECT_NE(six, entries.end());
}

// A harmony of no chord is its text where the file has it, not a chord symbol of its root, which would be
// shown and played as that root's major chord.
TEST_F(MusicXmlDirections, AHarmonyOfNoChordIsItsTextAndNoChordSymbol)
{
    auto note = [](const char* step) {
        return QByteArray("<note><pitch><step>") + step +
               "</step><octave>4</octave></pitch><duration>1</duration><type>quarter</type></note>";
    };
    const QByteArray xml =
        "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\"><part-name>P"
        "</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\"><attributes><divisions>1"
        "</divisions><time><beats>4</beats><beat-type>4</beat-type></time></attributes>"
        "<harmony><root><root-step>C</root-step></root><kind>major</kind></harmony>" +
        note("C") + note("D") +
        "<harmony><root><root-step>C</root-step></root><kind text=\"N.C.\">none</kind></harmony>" + note("E") +
        "<harmony><root><root-step>G</root-step></root><kind>none</kind></harmony>" + note("F") +
        "</measure></part></score-partwise>";
    auto score = std::make_unique<CScScore>();
    CMusicXML3 reader(score.get());
    ASSERT_TRUE(reader.ReadBytes(xml, QStringLiteral("nochord.xml"))) << reader.GetErrorText().toStdString();
    const int quarter = score->GetQuarterTicks();
    CScBar* bar = BarOf(score.get(), 0, 0);
    std::vector<CScChordSymbolMsg*> chords = ObjectsIn<CScChordSymbolMsg>(bar);
    ASSERT_EQ(chords.size(), 1u);
    EXPECT_EQ(chords[0]->GetTimePosition(), 0);
    std::vector<CScTextMsg*> texts = ObjectsIn<CScTextMsg>(bar);
    ASSERT_EQ(texts.size(), 2u);
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i]->GetLines(), QStringList{QStringLiteral("N.C.")}) << i;
        EXPECT_EQ(texts[i]->GetTimePosition(), static_cast<int>(2 + i) * quarter) << i;
        EXPECT_LT(texts[i]->GetPosY(), 0) << "over the staff";
    }
}

TEST_F(MusicXmlDirections, HarmoniesBecomeChordSymbolsWithTheirFrames)
{
    std::unique_ptr<CScScore> score = ImportPath(DataFile("harmony-frames.musicxml"));
    ASSERT_TRUE(score);
    const int quarter = score->GetQuarterTicks();
    const struct
    {
        char root;
        char acci;
        const char* suffix;
    } chords[] = {
        {'C', 0, "7"},
        {'B', 2, "m"},
        {'G', 0, "7~(#5,b9)"}, // an altered dominant keeps its degrees
        {'F', 1, "~(9)"},      // a major chord shows its degrees alone; an alteration of 2 is none
    };
    std::vector<CScChordSymbolMsg*> first = ObjectsIn<CScChordSymbolMsg>(BarOf(score.get(), 0, 0));
    ASSERT_EQ(first.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(first[i]->GetRootKeyChar(), chords[i].root) << i;
        EXPECT_EQ(first[i]->GetRootAcci(), chords[i].acci) << i;
        EXPECT_EQ(first[i]->GetSuffixString(), QString::fromLatin1(chords[i].suffix)) << i;
        // Each names the chord of the note after it.
        EXPECT_EQ(first[i]->GetTimePosition(), i * quarter) << i;
        EXPECT_TRUE(first[i]->GetFlag(CScChordSymbolMsg::kFlag8));
        EXPECT_FALSE(first[i]->GetFlag9());
        // Above the staff's top line, clear of the notes.
        EXPECT_EQ(first[i]->GetStaffStep(), -10) << i;
        EXPECT_EQ(first[i]->GetStaffStepOffsetY(), 0) << i;
    }

    using Fingers = std::vector<int>;
    const struct
    {
        int strings;
        int frets;
        int base;
        Fingers fingers;
    } frames[] = {
        {6, 4, 0, Fingers{5, 1, 1, 1, 1, 5}}, // first-fret 1: string 6 and string 1 at fret 3, the rest muted
        {6, 4, 4, Fingers{3, 1, 1, 1, 1, 1}}, // first-fret 5: a fret below the diagram stands on its first cell
        {4, 4, 0, Fingers{4, 1, 1, 2}},       // four strings, the lowest first; fret 0 is an open string
        {12, 36, 35, Fingers{1, 1, 1, 1, 1, 3, 1, 1, 1, 1, 1, 38}}, // values no instrument has are bounded
    };
    std::vector<CScChordSymbolMsg*> second = ObjectsIn<CScChordSymbolMsg>(BarOf(score.get(), 0, 1));
    ASSERT_EQ(second.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(second[i]->GetStringOfFrets(), frames[i].strings) << i;
        EXPECT_EQ(second[i]->GetNumOfFrets(), frames[i].frets) << i;
        EXPECT_EQ(second[i]->GetFretBaseLineNo(), frames[i].base) << i;
        EXPECT_EQ(Fingers(second[i]->GetFingerPos(), second[i]->GetFingerPos() + second[i]->GetFingerPosCount()),
                  frames[i].fingers)
            << i;
        EXPECT_EQ(second[i]->GetArcPosCount(), 2 * frames[i].frets) << i;
        EXPECT_TRUE(second[i]->GetFlag9()) << i;
    }
}

TEST_F(MusicXmlDirections, ASystemBreakPlacesItsSystemTheSystemDistanceBelow)
{
    std::unique_ptr<CScScore> score = ImportPath(DataFile("system-distances.musicxml"));
    ASSERT_TRUE(score);
    auto systemOf = [&](int bar) {
        CScBar* b = BarOf(score.get(), 0, bar);
        return b && b->GetSuperSystemStaff() ? b->GetSuperSystemStaff()->GetSystem() : nullptr;
    };
    CScSystem* fifth = systemOf(4);
    CScSystem* seventh = systemOf(6);
    CScSystem* ninth = systemOf(8);
    ASSERT_TRUE(fifth && seventh && ninth);
    EXPECT_EQ(BarOf(score.get(), 0, 4)->GetBarIndexInSystem(), 0);
    EXPECT_EQ(BarOf(score.get(), 0, 6)->GetBarIndexInSystem(), 0);
    EXPECT_EQ(fifth->GetAboveSpaceDeltaY(), score->ConvertMMToUnits(35.0));
    EXPECT_EQ(seventh->GetAboveSpaceDeltaY(), score->ConvertMMToUnits(17.5));
    EXPECT_EQ(seventh->GetPosY() - (fifth->GetPosY() + fifth->GetHeight()), seventh->GetAboveSpace());
    // A new page with a new system is a page break: the system opens the next page, no distance above it.
    EXPECT_EQ(ColumnOf(score.get(), 7)->GetLayoutMarkKind(), 2);
    EXPECT_EQ(ninth->GetAboveSpaceDeltaY(), -1);
    EXPECT_EQ(score->GetPageCount(), 2);
}

TEST_F(MusicXmlDirections, ValuesNoScoreHasStayInRange)
{
    const QByteArray xml =
        "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\"><part-name>P</part-name>"
        "</score-part></part-list><part id=\"P1\"><measure number=\"1\"><attributes><divisions>1</divisions></attributes>"
        "<direction placement=\"above\"><direction-type><words font-size=\"99999999\" default-y=\"-99999999999\" "
        "relative-x=\"99999999999\">huge</words></direction-type><direction-type><metronome font-size=\"-5\">"
        "<beat-unit>whole</beat-unit><per-minute>99999999999</per-minute></metronome></direction-type>"
        "<offset>99999999999</offset></direction>"
        "<direction><direction-type><octave-shift type=\"down\" size=\"8\"/></direction-type><offset>-99999999</offset>"
        "</direction><direction><direction-type><octave-shift type=\"stop\" size=\"8\"/></direction-type>"
        "<offset>99999999</offset></direction>"
        "<note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration><type>whole</type></note></measure>"
        "<measure number=\"2\"><direction><direction-type><words>t</words></direction-type>"
        "<sound tempo=\"99999999\"/></direction>"
        "<note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration><type>whole</type></note></measure>"
        "</part></score-partwise>";
    auto score = std::make_unique<CScScore>();
    CMusicXML3 reader(score.get());
    ASSERT_TRUE(reader.ReadBytes(xml, QStringLiteral("huge.xml"))) << reader.GetErrorText().toStdString();

    std::vector<CScTempoMsg*> marks = ObjectsIn<CScTempoMsg>(ColumnOf(score.get(), 0));
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0]->GetPlayValue(), 32767);
    EXPECT_GE(marks[0]->GetTimePosition(), 0);
    EXPECT_GE(marks[0]->GetTempoValueFontSize(), 1);
    std::vector<CScTempoMsg*> played = ObjectsIn<CScTempoMsg>(ColumnOf(score.get(), 1));
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0]->GetPlayValue(), 32767);

    std::vector<CScTextMsg*> texts = ObjectsIn<CScTextMsg>(BarOf(score.get(), 0, 0));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_GE(texts[0]->GetFontInfo().nSize, 1);
    EXPECT_LE(texts[0]->GetFontInfo().nSize, 500);
    EXPECT_GE(texts[0]->GetTimePosition(), 0);

    std::vector<CSc8VABMsg*> lines = ObjectsIn<CSc8VABMsg>(BarOf(score.get(), 0, 0));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_GE(lines[0]->GetTimePosition(), 0);
    EXPECT_GE(lines[0]->GetEndTimeSlice(), 0);
}

// A direction's offset is a whole number of the file's divisions: it is turned into ticks exactly. With 56
// divisions a quarter (septuplet thirty-seconds), an offset of 119 is 17 thirty-seconds; counted by a rounded
// ratio of ticks per division, it fell a tick short and the marks stood before the note they belong to.
TEST_F(MusicXmlDirections, AnOffsetInDivisionsIsItsExactTime)
{
    const QByteArray xml =
        "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\"><part-name>P</part-name>"
        "</score-part></part-list><part id=\"P1\"><measure number=\"1\"><attributes><divisions>56</divisions>"
        "<time><beats>4</beats><beat-type>4</beat-type></time></attributes>"
        "<direction placement=\"above\"><direction-type><words>dolce</words></direction-type>"
        "<offset>119</offset></direction>"
        "<direction placement=\"above\"><direction-type><metronome><beat-unit>quarter</beat-unit>"
        "<per-minute>72</per-minute></metronome></direction-type><offset>119</offset></direction>"
        "<direction placement=\"below\"><direction-type><dynamics><p/></dynamics></direction-type>"
        "<offset>119</offset></direction>"
        "<note><pitch><step>C</step><octave>5</octave></pitch><duration>224</duration><type>whole</type></note>"
        "</measure></part></score-partwise>";
    auto score = std::make_unique<CScScore>();
    CMusicXML3 reader(score.get());
    ASSERT_TRUE(reader.ReadBytes(xml, QStringLiteral("offset.xml"))) << reader.GetErrorText().toStdString();
    const int expected = score->GetQuarterTicks() * 17 / 8;
    ASSERT_EQ(expected * 8, score->GetQuarterTicks() * 17);

    std::vector<CScTextMsg*> words = ObjectsIn<CScTextMsg>(BarOf(score.get(), 0, 0));
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0]->GetTimePosition(), expected);
    std::vector<CScTempoMsg*> tempos = ObjectsIn<CScTempoMsg>(ColumnOf(score.get(), 0));
    ASSERT_EQ(tempos.size(), 1u);
    EXPECT_EQ(tempos[0]->GetTimePosition(), expected);
    std::vector<CScDynamicMsg*> dynamics = ObjectsIn<CScDynamicMsg>(BarOf(score.get(), 0, 0));
    ASSERT_EQ(dynamics.size(), 1u);
    EXPECT_EQ(dynamics[0]->GetTimePosition(), expected);
}

TEST_F(MusicXmlDirections, SuiteFilesKeepTheirEndingsRepeatsOctaveLinesBreaksAndChords)
{
    {
        std::unique_ptr<CScScore> score = ImportPath(SuiteFile("45b-RepeatWithAlternatives.xml"));
        ASSERT_TRUE(score);
        std::vector<CScEndingMsg*> endings = ObjectsInBars<CScEndingMsg>(score.get());
        ASSERT_EQ(endings.size(), 2u);
        EXPECT_EQ(endings[0]->GetVerses(), 1);
        EXPECT_EQ(endings[0]->GetLineType(), 0);
        EXPECT_EQ(endings[1]->GetVerses(), 2);
        EXPECT_EQ(endings[1]->GetLineType(), 1);
        int backward = 0;
        for (int b = 0; b < score->GetPartList()->GetGuideStaff()->GetGuideBarCount(); ++b)
            backward += (ColumnOf(score.get(), b)->GetRepeatBarLine() & 2) ? 1 : 0;
        EXPECT_EQ(backward, 1);
        // Played through: the first ending, the repeat from the start, the second ending and the last bar.
        CScPlayOrder order;
        order.BuildPlayOrder(score->GetPartList()->GetGuideStaff(), false);
        EXPECT_EQ(order.GetEntries(), (std::vector<uint16_t>{0, 1, 0, 2, 3}));
    }
    {
        std::unique_ptr<CScScore> score = ImportPath(SuiteFile("33d-Spanners-OctaveShifts.xml"));
        ASSERT_TRUE(score);
        std::vector<int> kinds;
        for (CSc8VABMsg* line : ObjectsInBars<CSc8VABMsg>(score.get()))
            kinds.push_back(line->GetKind());
        std::sort(kinds.begin(), kinds.end());
        EXPECT_EQ(kinds, (std::vector<int>{0, 1, 4, 5}));
        // Each stop points back at the start of its line's last note, which the line still covers: that
        // note is printed an octave (two) from the pitch the file gives, as the others under its line.
        const int quarter = score->GetQuarterTicks();
        const struct
        {
            int time;    // in the file's divisions, 8 to a quarter
            int printed; // the MIDI key the head stands at
        } ends[] = {{8, 69}, {16, 71}, {24, 69}, {30, 72}};
        CScBar* bar = score->GetStaffAt(0)->GetBarAt(0);
        for (const auto& end : ends) {
            int key = -1;
            for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                auto* chord = qobject_cast<CScStem*>(sub);
                const int onset = end.time * quarter / 8;
                if (chord && chord->GetTimePosition() == onset && chord->GetNoteHeadCount() > 0)
                    key = chord->GetNoteHead(0)->GetMIDIKey();
            }
            EXPECT_EQ(key, end.printed) << "the note at division " << end.time;
        }
    }
    {
        std::unique_ptr<CScScore> score = ImportPath(SuiteFile("52b-Breaks.xml"));
        ASSERT_TRUE(score);
        int systemBreaks = 0;
        int pageBreaks = 0;
        for (int b = 0; b < score->GetPartList()->GetGuideStaff()->GetGuideBarCount(); ++b) {
            const int mark = ColumnOf(score.get(), b)->GetLayoutMarkKind();
            systemBreaks += mark == 1;
            pageBreaks += mark == 2;
        }
        EXPECT_EQ(systemBreaks, 1);
        EXPECT_EQ(pageBreaks, 1);
        EXPECT_EQ(score->GetPageCount(), 2);
    }
    {
        std::unique_ptr<CScScore> score = ImportPath(SuiteFile("71a-Chordnames.xml"));
        ASSERT_TRUE(score);
        std::vector<QString> suffixes;
        for (CScChordSymbolMsg* symbol : ObjectsInBars<CScChordSymbolMsg>(score.get()))
            suffixes.push_back(symbol->GetSuffixString());
        ASSERT_EQ(suffixes.size(), 8u);
        for (const char* expected : {"m", "aug", "dim7"})
            EXPECT_NE(std::find(suffixes.begin(), suffixes.end(), QString::fromLatin1(expected)), suffixes.end()) << expected;
    }
}

TEST_F(MusicXmlDirections, WedgesBecomeHairpinsAndWavyLinesTrillLines)
{
    std::unique_ptr<CScScore> score = ImportPath(DataFile("hairpins-trills.musicxml"));
    ASSERT_TRUE(score);
    const int quarter = score->GetQuarterTicks();
    std::vector<CScCrescendoMsg*> hairpins = ObjectsInBars<CScCrescendoMsg>(score.get());
    // The stop of a number never started and the crescendo never stopped make none.
    ASSERT_EQ(hairpins.size(), 2u);
    const struct
    {
        int bar;
        int time;
        int barsAfter;
        int endTime;
        bool diminuendo;
        bool above;
    } wedges[] = {
        {0, quarter, 1, 2 * quarter, false, false},
        {2, 0, 0, 3 * quarter, true, true},
    };
    for (size_t i = 0; i < hairpins.size(); ++i) {
        const auto& w = wedges[i];
        CScCrescendoMsg* hairpin = hairpins[i];
        EXPECT_EQ(hairpin->GetStartBar(), BarOf(score.get(), 0, w.bar)) << i;
        EXPECT_EQ(hairpin->GetTimePosition(), w.time) << i;
        EXPECT_EQ(hairpin->GetInterBarNum(), w.barsAfter) << i;
        EXPECT_EQ(hairpin->GetEndTimeSlice(), w.endTime) << i;
        EXPECT_EQ(hairpin->IsInversed(), w.diminuendo) << i;
        EXPECT_EQ(hairpin->GetPosY() < 0, w.above) << i;
        EXPECT_GT(hairpin->GetGapWidth(), 0) << i;
        EXPECT_EQ(hairpin->GetAliasCount(), w.barsAfter + 1) << i;
        EXPECT_EQ(hairpin->GetEndPoint().y(), hairpin->GetPosY()) << i;
    }

    std::vector<CScTrillMsg*> trills = ObjectsInBars<CScTrillMsg>(score.get());
    ASSERT_EQ(trills.size(), 3u);
    const struct
    {
        int bar;
        int time;
        int barsAfter;
        int endTime;
    } lines[] = {
        {3, 0, 0, 2 * quarter},
        {3, 3 * quarter, 1, quarter}, // a stop and a start on one note: the first line ends, the next begins
        {4, quarter, 0, 2 * quarter},
    };
    for (size_t i = 0; i < trills.size(); ++i) {
        const auto& l = lines[i];
        CScTrillMsg* trill = trills[i];
        EXPECT_EQ(trill->GetStartBar(), BarOf(score.get(), 0, l.bar)) << i;
        EXPECT_EQ(trill->GetTimePosition(), l.time) << i;
        EXPECT_EQ(trill->GetInterBarNum(), l.barsAfter) << i;
        EXPECT_EQ(trill->GetEndTimeSlice(), l.endTime) << i;
        EXPECT_TRUE(trill->IsOwnerLabel()) << i;
        // The wave reaches past its last note's head.
        EXPECT_GT(trill->GetEndTimeSliceOffsetX(), 0) << i;
    }
}

// A file that backs up writes a hairpin's stop ahead of its start when the stop's note comes first: the start
// later in the measure, at or before the stop's time, takes it. A stop that comes earlier in time than every
// start of its number still makes none.
TEST_F(MusicXmlDirections, AHairpinWhoseStopTheFileWritesFirstIsKept)
{
    auto wedge = [](const char* type, int number) {
        return QByteArray("<direction><direction-type><wedge type=\"") + type + "\" number=\"" +
               QByteArray::number(number) + "\"/></direction-type></direction>";
    };
    const QByteArray quarter = "<note><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration>"
                               "<voice>1</voice><type>quarter</type></note>";
    const QByteArray back2 = "<backup><duration>2</duration></backup>";
    const struct
    {
        const char* name;
        QByteArray measure;
        const char* hairpins;
    } kCases[] = {
        {"a crescendo, then a diminuendo whose stop is written first",
         wedge("crescendo", 1) + quarter + quarter + quarter + quarter + wedge("stop", 2) + back2 +
             wedge("stop", 1) + wedge("diminuendo", 2),
         "cresc at 0 to 2 | dim at 2 to 4"},
        {"a stop earlier than the only start of its number",
         quarter + wedge("stop", 1) + quarter + quarter + wedge("crescendo", 1) + quarter, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto score = mxtest::ImportedXml(
            "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list><score-part id=\"P1\"><part-name>"
            "Flute</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\"><attributes>"
            "<divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time></attributes>" +
            c.measure + "</measure></part></score-partwise>");
        ASSERT_TRUE(score);
        const int q = score->GetQuarterTicks();
        QStringList found;
        for (CScCrescendoMsg* hairpin : ObjectsInBars<CScCrescendoMsg>(score.get()))
            found << QStringLiteral("%1 at %2 to %3")
                         .arg(hairpin->IsInversed() ? "dim" : "cresc")
                         .arg(hairpin->GetTimePosition() / q)
                         .arg(hairpin->GetEndTimeSlice() / q);
        EXPECT_EQ(found.join(" | ").toStdString(), c.hairpins);
    }
}

// The line spanners of a score, one line each, in score order: kind, start and end.
QStringList SpannersOf(CScScore* score)
{
    QStringList found;
    for (int s = 0; s < score->GetStaffCount(); ++s) {
        for (int b = 0; b < score->GetStaffAt(s)->GetBarCount(); ++b) {
            for (CScMultiBarMsg* spanner : ObjectsIn<CScMultiBarMsg>(BarOf(score, s, b))) {
                QString kind;
                if (auto* hairpin = qobject_cast<CScCrescendoMsg*>(spanner))
                    kind = hairpin->IsInversed() ? QStringLiteral("dim") : QStringLiteral("cresc");
                else if (qobject_cast<CScTrillMsg*>(spanner))
                    kind = QStringLiteral("trill");
                else if (auto* octave = qobject_cast<CSc8VABMsg*>(spanner))
                    kind = QStringLiteral("octave %1").arg(octave->GetKind());
                else if (auto* bracket = qobject_cast<CScOtherLineMsg*>(spanner))
                    kind = QStringLiteral("bracket %1 style %2 stick %3")
                               .arg(bracket->GetKind())
                               .arg(bracket->GetLineStyle())
                               .arg(bracket->GetStickHeight());
                else
                    continue;
                found << QStringLiteral("%1 staff %2 bar %3 at %4 to +%5 at %6")
                             .arg(kind)
                             .arg(s)
                             .arg(b)
                             .arg(spanner->GetTimePosition())
                             .arg(spanner->GetInterBarNum())
                             .arg(spanner->GetEndTimeSlice());
            }
        }
    }
    return found;
}

TEST_F(MusicXmlDirections, SuiteHairpinsOctaveAndTrillLinesSurviveAWriteAndARead)
{
    const struct
    {
        const char* file;
        int crescendos;
        int diminuendos;
        int octaves;
        int trills;
    } files[] = {
        {"31a-Directions.xml", 2, 0, 1, 0},          {"33a-Spanners.xml", 1, 1, 2, 2},
        {"33d-Spanners-OctaveShifts.xml", 0, 0, 4, 0}, {"33f-Trill-EndingOnGraceNote.xml", 0, 0, 0, 1},
        {"99c-Wavy-Lines-No-Numbers.xml", 0, 0, 0, 2},
    };
    for (const auto& f : files) {
        std::unique_ptr<CScScore> score = ImportPath(SuiteFile(f.file));
        ASSERT_TRUE(score) << f.file;
        const QStringList spanners = SpannersOf(score.get());
        auto count = [&spanners](const char* prefix) {
            return static_cast<int>(std::count_if(spanners.begin(), spanners.end(), [prefix](const QString& line) {
                return line.startsWith(QLatin1String(prefix));
            }));
        };
        EXPECT_EQ(count("cresc "), f.crescendos) << f.file;
        EXPECT_EQ(count("dim "), f.diminuendos) << f.file;
        EXPECT_EQ(count("octave "), f.octaves) << f.file;
        EXPECT_EQ(count("trill "), f.trills) << f.file;

        CMusicXML3 writer(score.get());
        const QByteArray bytes = MxWriter::ToBytes(*writer.BuildScorePartwise());
        EXPECT_TRUE(mxtest::IsSchemaValid(bytes)) << f.file;
        CScScore again;
        CMusicXML3 reader(&again);
        ASSERT_TRUE(reader.ReadBytes(bytes, QString::fromLatin1(f.file))) << reader.GetErrorText().toStdString();
        EXPECT_EQ(SpannersOf(&again).join(QLatin1Char('\n')).toStdString(), spanners.join(QLatin1Char('\n')).toStdString())
            << f.file;
    }
}


// The brackets of 33a: down at both ends solid and dashed, only at the stop (down, then up), and none.
TEST_F(MusicXmlDirections, BracketsBecomeOtherLinesWithTheirSticksAndPens)
{
    std::unique_ptr<CScScore> score = ImportPath(SuiteFile("33a-Spanners.xml"));
    ASSERT_TRUE(score);
    std::vector<CScOtherLineMsg*> lines = ObjectsInBars<CScOtherLineMsg>(score.get());
    // The last: the dashes after a "cresc.", a dashed line without hooks.
    ASSERT_EQ(lines.size(), 6u);
    const struct
    {
        int kind;
        int style;
        bool sticks;
    } expected[] = {{5, 0, true}, {5, 3, true}, {4, 0, true}, {1, 3, true}, {5, 0, false}, {5, 3, false}};
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]->GetKind(), expected[i].kind) << i;
        EXPECT_EQ(lines[i]->GetLineStyle(), expected[i].style) << i;
        EXPECT_EQ(lines[i]->GetStickHeight() > 0, expected[i].sticks) << i;
        EXPECT_EQ(lines[i]->GetAliasCount(), lines[i]->GetInterBarNum() + 1) << i;
        EXPECT_LT(lines[i]->GetPosY(), 0) << "above the staff";
    }
}

// Lines, glissandi and endings of the suite's spanner and repeat files, and the passes the endings give the
// bars, come back the same from a written file, which the schema accepts.
TEST_F(MusicXmlDirections, SuiteLinesAndEndingsSurviveAWriteAndARead)
{
    auto signature = [](CScScore* score) {
        QStringList lines = SpannersOf(score);
        for (CScGlissandoMsg* glissando : ObjectsInBars<CScGlissandoMsg>(score))
            lines << QStringLiteral("glissando bar %1 at %2 to +%3 at %4 mode %5 solid %6")
                         .arg(glissando->GetStartBar()->GetBarNo())
                         .arg(glissando->GetTimePosition())
                         .arg(glissando->GetInterBarNum())
                         .arg(glissando->GetEndTimeSlice())
                         .arg(glissando->GetPlayMode())
                         .arg(glissando->IsSolid());
        for (CScEndingMsg* ending : ObjectsInBars<CScEndingMsg>(score))
            lines << QStringLiteral("ending bar %1 to +%2 passes %3 type %4")
                         .arg(ending->GetStartBar()->GetBarNo())
                         .arg(ending->GetInterBarNum())
                         .arg(ending->GetVerses())
                         .arg(ending->GetLineType());
        for (int b = 0; b < score->GetPartList()->GetGuideStaff()->GetGuideBarCount(); ++b)
            lines << QStringLiteral("column %1 passes %2").arg(b).arg(ColumnOf(score, b)->GetPlayPassMask());
        return lines.join(QLatin1Char('\n')).toStdString();
    };
    for (const char* file : {"33a-Spanners.xml", "33h-Spanners-Glissando.xml", "45b-RepeatWithAlternatives.xml",
                             "45d-Repeats-Nested-Alternatives.xml"}) {
        std::unique_ptr<CScScore> score = ImportPath(SuiteFile(file));
        ASSERT_TRUE(score) << file;
        CMusicXML3 writer(score.get());
        const QByteArray bytes = MxWriter::ToBytes(*writer.BuildScorePartwise());
        EXPECT_TRUE(mxtest::IsSchemaValid(bytes)) << file;
        CScScore again;
        CMusicXML3 reader(&again);
        ASSERT_TRUE(reader.ReadBytes(bytes, QString::fromLatin1(file))) << reader.GetErrorText().toStdString();
        EXPECT_EQ(signature(&again), signature(score.get())) << file;
    }
}

// Every text of the score, kind and text, sorted: titles and credits under pages and columns, words under
// bars.
void CollectTexts(CScObject* object, QStringList* out)
{
    auto* list = qobject_cast<CScObjectList*>(object);
    for (CScObject* sub = list ? list->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        if (sub->IsDeleted())
            continue;
        if (auto* text = qobject_cast<CScTextMsg*>(sub))
            out->append(QStringLiteral("%1 %2").arg(text->GetKind()).arg(QString(text->GetText())));
    }
}

QStringList TextsOf(CScScore* score)
{
    QStringList texts;
    for (int s = 0; s < score->GetStaffCount(); ++s) {
        for (int b = 0; b < score->GetStaffAt(s)->GetBarCount(); ++b)
            CollectTexts(score->GetStaffAt(s)->GetBarAt(b), &texts);
    }
    for (int b = 0; score->GetPartList() && b < score->GetPartList()->GetBarCount(); ++b)
        CollectTexts(score->GetPartList()->GetGuideBarAt(b), &texts);
    for (int p = 0; p < score->GetPageCount(); ++p) {
        CollectTexts(score->GetPage(p), &texts);
        CollectTexts(score->GetPage(p)->GetAuxiSystemFirstBar(), &texts);
    }
    texts.sort();
    return texts;
}

TEST_F(MusicXmlDirections, SuiteWordsTitlesAndCreditsSurviveAWriteAndARead)
{
    const struct
    {
        const char* file;
        const char* oneText; // a text the file must give
    } files[] = {{"31a-Directions.xml", "subito"},
                 {"32b-Articulations-Texts.xml", nullptr},
                 {"51b-Header-Quotes.xml", "\"Quotes\" in header fields"},
                 {"52a-PageLayout.xml", "Layout options"}};
    for (const auto& f : files) {
        std::unique_ptr<CScScore> score = ImportPath(SuiteFile(f.file));
        ASSERT_TRUE(score) << f.file;
        const QStringList texts = TextsOf(score.get());
        EXPECT_FALSE(texts.isEmpty()) << f.file;
        if (f.oneText) {
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& t) {
                return t.contains(QString::fromUtf8(f.oneText));
            })) << f.file << "\n" << texts.join(QLatin1Char('\n')).toStdString();
        }
        CMusicXML3 writer(score.get());
        const QByteArray bytes = MxWriter::ToBytes(*writer.BuildScorePartwise());
        EXPECT_TRUE(mxtest::IsSchemaValid(bytes)) << f.file;
        CScScore again;
        CMusicXML3 reader(&again);
        ASSERT_TRUE(reader.ReadBytes(bytes, QString::fromLatin1(f.file))) << reader.GetErrorText().toStdString();
        EXPECT_EQ(TextsOf(&again).join(QLatin1Char('\n')).toStdString(), texts.join(QLatin1Char('\n')).toStdString())
            << f.file;
    }
}

} // namespace

// Glissandi and slides become glissandi from their start note to their stop note; a slide plays in semitones.
TEST_F(MusicXmlDirections, GlissandiAndSlidesBecomeGlissandiBetweenTheirNotes)
{
    std::unique_ptr<CScScore> score = ImportPath(SuiteFile("33h-Spanners-Glissando.xml"));
    ASSERT_TRUE(score);
    std::vector<CScGlissandoMsg*> glissandi = ObjectsInBars<CScGlissandoMsg>(score.get());
    ASSERT_EQ(glissandi.size(), 10u);
    int slides = 0;
    for (CScGlissandoMsg* glissando : glissandi) {
        EXPECT_EQ(glissando->GetAliasCount(), glissando->GetInterBarNum() + 1);
        EXPECT_GE(glissando->GetEndX() + glissando->GetEndBar()->GetPosX(),
                  glissando->GetPosX() + glissando->GetStartBar()->GetPosX());
        slides += glissando->GetPlayMode() == 1 ? 1 : 0;
    }
    EXPECT_GE(slides, 1);
    EXPECT_LT(slides, 10);
    // Each slides from its start head (G4) up to its stop head (F5): its ends stand at the heads' heights,
    // the start right of its note, the end not past its note.
    const auto chordAt = [](CScBar* bar, int time) -> CScStem* {
        for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            auto* chord = qobject_cast<CScStem*>(sub);
            if (chord && !chord->IsDeleted() && chord->GetTimePosition() == time)
                return chord;
        }
        return nullptr;
    };
    for (CScGlissandoMsg* glissando : glissandi) {
        CScStem* from = chordAt(glissando->GetStartBar(), glissando->GetTimePosition());
        CScStem* to = chordAt(glissando->GetEndBar(), glissando->GetEndTimeSlice());
        ASSERT_NE(from, nullptr);
        ASSERT_NE(to, nullptr);
        ASSERT_EQ(glissando->GetStartAlias(), glissando->GetEndAlias()) << "each lies within its bar";
        const int aliasY = glissando->GetStartAlias()->GetPosY();
        const int fromY = from->GetFirstNoteHead()->GetPosY();
        const int toY = to->GetFirstNoteHead()->GetPosY();
        EXPECT_GT(fromY, toY) << "G4 lies below F5";
        EXPECT_EQ(glissando->GetPosY() + aliasY, fromY);
        EXPECT_EQ(glissando->GetEndPoint().y() + aliasY, toY);
        EXPECT_GT(glissando->GetPosX(), from->GetPosX());
        EXPECT_LE(glissando->GetEndX(), to->GetPosX());
    }
    // A glissando is wavy unless it names a straight line type (solid, dashed, dotted), a slide straight
    // unless it says wavy: the file has one of each kind without a type, then solid, dashed, dotted, wavy.
    int wavy[2] = {};
    int straight[2] = {};
    for (CScGlissandoMsg* glissando : glissandi) {
        const int kind = glissando->GetPlayMode() == 1 ? 1 : 0;
        (glissando->IsSolid() ? straight : wavy)[kind] += 1;
    }
    EXPECT_EQ(wavy[0], 2);
    EXPECT_EQ(straight[0], 3);
    EXPECT_EQ(wavy[1], 1);
    EXPECT_EQ(straight[1], 4);
    // The solid glissando and the solid slide carry a text: their labels.
    const int labelled = static_cast<int>(std::count_if(glissandi.begin(), glissandi.end(), [](CScGlissandoMsg* g) {
        return g->GetLabel() == CMString("text") && g->IsSolid();
    }));
    EXPECT_EQ(labelled, 2);

    // Written out they stay valid and read back as the same glissandi.
    CMusicXML3 writer(score.get());
    std::unique_ptr<MxElement> root = writer.BuildScorePartwise();
    ASSERT_NE(root, nullptr);
    const QByteArray bytes = MxWriter::ToBytes(*root);
    EXPECT_TRUE(mxtest::IsSchemaValid(bytes));
    CScScore back;
    CMusicXML3 reader(&back);
    ASSERT_TRUE(reader.ReadBytes(bytes, QStringLiteral("glissandi.xml"))) << reader.GetErrorText().toStdString();
    std::vector<CScGlissandoMsg*> read = ObjectsInBars<CScGlissandoMsg>(&back);
    ASSERT_EQ(read.size(), glissandi.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i]->GetStartBar()->GetBarNo(), glissandi[i]->GetStartBar()->GetBarNo()) << i;
        EXPECT_EQ(read[i]->GetTimePosition(), glissandi[i]->GetTimePosition()) << i;
        EXPECT_EQ(read[i]->GetInterBarNum(), glissandi[i]->GetInterBarNum()) << i;
        EXPECT_EQ(read[i]->GetEndTimeSlice(), glissandi[i]->GetEndTimeSlice()) << i;
        EXPECT_EQ(read[i]->GetPlayMode(), glissandi[i]->GetPlayMode()) << i;
        EXPECT_EQ(read[i]->IsSolid(), glissandi[i]->IsSolid()) << i;
        EXPECT_EQ(read[i]->GetLabel(), glissandi[i]->GetLabel()) << i;
    }
}

// Words set partly in a music font's text face: its private dynamic letters, metronome notes and dot, and
// coda sign were drawn as empty boxes by the text font. They read as the letters and the standard music
// symbols they stand for; the rest of the words stays as the file has it.
TEST_F(MusicXmlDirections, MusicFontCharactersInWordsBecomeTheLettersAndSymbolsTheyStandFor)
{
    const struct
    {
        const char* words; // as the file has them, UTF-8
        const char* text;  // as the score shows them
    } cases[] = {
        {"poco \xee\x94\xa2", "poco f"},
        {"\xee\x94\xa0\xee\x94\xa4\xee\x94\xa5", "psz"},
        {"(die \xee\xb2\xa3 etwas rascher als die \xee\xb2\xa3\xee\xb2\xb7)",
         "(die \xf0\x9d\x85\x9e etwas rascher als die \xf0\x9d\x85\x9e.)"},
        {"\xee\x81\x88", "\xf0\x9d\x84\x8c"},
        {"a tempo \xe2\x99\xa9", "a tempo \xe2\x99\xa9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QByteArray xml =
            QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><score-partwise version=\"3.1\"><part-list>"
                       "<score-part id=\"P1\"><part-name>P</part-name></score-part></part-list><part id=\"P1\">"
                       "<measure number=\"1\"><attributes><divisions>1</divisions><time><beats>4</beats>"
                       "<beat-type>4</beat-type></time></attributes><direction placement=\"above\">"
                       "<direction-type><words>") +
            c.words +
            "</words></direction-type></direction><note><pitch><step>C</step><octave>4</octave></pitch>"
            "<duration>4</duration><type>whole</type></note></measure></part></score-partwise>";
        CScScore score;
        CMusicXML3 reader(&score);
        ASSERT_TRUE(reader.ReadBytes(xml, QStringLiteral("words.xml"))) << reader.GetErrorText().toStdString();
        std::vector<CScTextMsg*> texts = ObjectsIn<CScTextMsg>(score.GetStaffAt(0)->GetBarAt(0));
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(QString(texts[0]->GetText()).toStdString(), std::string(c.text));
    }
}

// A dynamic the file spells in a music font's private letters (a page's "fmf" as other-dynamics) was kept as
// those characters, which our dynamics font does not have: it was drawn as nothing. It reads as its letters,
// taking the kind those letters name where there is one.
TEST_F(MusicXmlDirections, OtherDynamicsInMusicFontLettersReadAsTheirLetters)
{
    const struct
    {
        const char* spelled; // the other-dynamics text, UTF-8
        const char* shown;
        bool ownKind; // the letters name one of the dynamic kinds
    } cases[] = {
        {"\xee\x94\xa2\xee\x94\xa1\xee\x94\xa2", "fmf", false},
        {"\xee\x94\xa0\xee\x94\xa0", "pp", true},
        {"molto \xee\x94\xa2", "molto f", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        const QByteArray xml =
            QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><score-partwise version=\"3.1\"><part-list>"
                       "<score-part id=\"P1\"><part-name>P</part-name></score-part></part-list><part id=\"P1\">"
                       "<measure number=\"1\"><attributes><divisions>1</divisions><time><beats>4</beats>"
                       "<beat-type>4</beat-type></time></attributes><direction placement=\"below\">"
                       "<direction-type><dynamics><other-dynamics>") +
            c.spelled +
            "</other-dynamics></dynamics></direction-type></direction><note><pitch><step>C</step><octave>4</octave>"
            "</pitch><duration>4</duration><type>whole</type></note></measure></part></score-partwise>";
        CScScore score;
        CMusicXML3 reader(&score);
        ASSERT_TRUE(reader.ReadBytes(xml, QStringLiteral("dynamics.xml"))) << reader.GetErrorText().toStdString();
        std::vector<CScDynamicMsg*> dynamics = ObjectsIn<CScDynamicMsg>(score.GetStaffAt(0)->GetBarAt(0));
        ASSERT_EQ(dynamics.size(), 1u);
        EXPECT_EQ(QString(dynamics[0]->GetDynamicText()).toStdString(), std::string(c.shown));
        EXPECT_EQ(dynamics[0]->GetDynamicKind() != 0, c.ownKind);
    }
}

// The words of one direction-type are runs of one text: only the last run was kept ("f" for "poco f", ")"
// for a whole tempo phrase). They read as one text, in the first run's font, and write back whole.
TEST_F(MusicXmlDirections, TheWordsRunsOfADirectionAreOneText)
{
    const QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\">"
        "<part-name>P</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\"><attributes>"
        "<divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time></attributes>"
        "<direction placement=\"above\"><direction-type><words font-style=\"italic\" font-size=\"11\">poco </words>"
        "<words font-family=\"Other Text\">\xee\x94\xa2</words><words font-weight=\"bold\">, dolce</words>"
        "</direction-type></direction><note><pitch><step>C</step><octave>4</octave></pitch><duration>4</duration>"
        "<type>whole</type></note></measure></part></score-partwise>";
    CScScore score;
    CMusicXML3 reader(&score);
    ASSERT_TRUE(reader.ReadBytes(xml, QStringLiteral("runs.xml"))) << reader.GetErrorText().toStdString();
    std::vector<CScTextMsg*> texts = ObjectsIn<CScTextMsg>(score.GetStaffAt(0)->GetBarAt(0));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(QString(texts[0]->GetText()), QStringLiteral("poco f, dolce"));

    CMusicXML3 writer(&score);
    const QByteArray bytes = MxWriter::ToBytes(*writer.BuildScorePartwise());
    EXPECT_TRUE(mxtest::IsSchemaValid(bytes));
    CScScore again;
    CMusicXML3 second(&again);
    ASSERT_TRUE(second.ReadBytes(bytes, QStringLiteral("written.xml"))) << second.GetErrorText().toStdString();
    texts = ObjectsIn<CScTextMsg>(again.GetStaffAt(0)->GetBarAt(0));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(QString(texts[0]->GetText()), QStringLiteral("poco f, dolce"));
}
