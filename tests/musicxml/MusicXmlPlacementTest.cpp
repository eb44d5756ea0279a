// What an imported file says of where things stand: system and page breaks, stem directions, note heads and
// the rests of voices that start together.
#include "SchemaCheck.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using MusicXmlPlacement = kit::ScoreTest;

QString DataFile(const char* name)
{
    const QByteArray env = qgetenv("CANTIVO_TEST_DATA");
    const QString root = env.isEmpty() ? QStringLiteral(CANTIVO_SOURCE_DIR "/tests/data") : QString::fromLocal8Bit(env);
    return root + QStringLiteral("/musicxml/") + QLatin1String(name);
}

std::unique_ptr<CScScore> ImportFile(const char* name)
{
    auto score = std::make_unique<CScScore>();
    CMusicXML3 reader(score.get());
    const bool ok = reader.ReadFile(DataFile(name));
    EXPECT_TRUE(ok) << reader.GetErrorText().toStdString();
    return ok ? std::move(score) : nullptr;
}

std::vector<CScBaseNote*> NotesOf(CScBar* bar)
{
    std::vector<CScBaseNote*> notes;
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        if (auto* note = qobject_cast<CScBaseNote*>(sub))
            notes.push_back(note);
    }
    return notes;
}

// The first bar of every system, with the index of the page it stands on.
std::vector<std::pair<int, int>> SystemStarts(CScScore* score)
{
    std::vector<std::pair<int, int>> starts;
    for (int p = 0; p < score->GetPageCount(); ++p) {
        for (CScSystem* system = score->GetPage(p)->GetSystemAt(0); system; system = system->GetNextSystemInPage())
            starts.emplace_back(system->GetFirstBarNo(), p);
    }
    return starts;
}

TEST_F(MusicXmlPlacement, PrintBreaksOfTheFirstPartStartSystemsAndPages)
{
    // Eight measures of whole notes would share one system; the first part breaks before measure 3 and starts
    // a page at measure 6. The second part's new-system at measure 5 places nothing.
    std::unique_ptr<CScScore> score = ImportFile("print-breaks.musicxml");
    ASSERT_TRUE(score);
    CScGuideStaff* columns = score->GetPartList()->GetGuideStaff();
    ASSERT_EQ(columns->GetGuideBarCount(), 8);
    EXPECT_EQ(columns->GetGuideBarAt(1)->GetLayoutMarkKind(), 1);
    EXPECT_EQ(columns->GetGuideBarAt(4)->GetLayoutMarkKind(), 2);
    EXPECT_EQ(columns->GetGuideBarAt(3)->GetLayoutMarkKind(), 0);

    const std::vector<std::pair<int, int>> starts = SystemStarts(score.get());
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[0], std::make_pair(0, 0));
    EXPECT_EQ(starts[1], std::make_pair(2, 0));
    EXPECT_EQ(starts[2], std::make_pair(5, 1));
}

TEST_F(MusicXmlPlacement, MeasureWidthsKeepTheirProportionsWithinTheSystem)
{
    // Four whole-note measures 300, 100, none and 200 tenths wide on one system.
    std::unique_ptr<CScScore> score = ImportFile("measure-widths.musicxml");
    ASSERT_TRUE(score);
    const std::vector<std::pair<int, int>> starts = SystemStarts(score.get());
    ASSERT_EQ(starts.size(), 1u);
    CScSystem* system = score->GetPage(0)->GetSystemAt(0);
    ASSERT_EQ(system->GetBarCount(), 4);
    CScGuideStaff* columns = score->GetPartList()->GetGuideStaff();
    int widths[4];
    int sum = 0;
    for (int i = 0; i < 4; ++i) {
        widths[i] = columns->GetGuideBarAt(i)->GetViewWidth();
        sum += widths[i];
    }
    EXPECT_EQ(sum, system->GetWidth());
    // The last column takes what rounding leaves over. The file's widths are whole units before the system
    // scales them by about one and a half to its width, and the narrow bar's truncated share counts thrice.
    EXPECT_NEAR(widths[0], 3 * widths[1], 6);
    EXPECT_NEAR(widths[3], 2 * widths[1], 8);
    // The bars stand one after the other at their columns' widths.
    CScStaff* staff = score->GetStaffAt(0);
    EXPECT_EQ(staff->GetBarAt(1)->GetPosX() - staff->GetBarAt(0)->GetPosX(), widths[0]);
    EXPECT_EQ(staff->GetBarAt(3)->GetPosX() - staff->GetBarAt(2)->GetPosX(), widths[2]);
    // The four quarters of the narrowest bar stay inside it, in order.
    const std::vector<CScBaseNote*> quarters = NotesOf(staff->GetBarAt(1));
    ASSERT_EQ(quarters.size(), 4u);
    for (size_t i = 0; i < quarters.size(); ++i) {
        EXPECT_LT(quarters[i]->GetPosX(), widths[1]) << i;
        if (i > 0) {
            EXPECT_GT(quarters[i]->GetPosX(), quarters[i - 1]->GetPosX()) << i;
        }
    }
}

TEST_F(MusicXmlPlacement, StemsPointWhereTheFileSaysAndChordsFollowTheirFirstNote)
{
    std::unique_ptr<CScScore> score = ImportFile("stems-noteheads.musicxml");
    ASSERT_TRUE(score);
    const std::vector<CScBaseNote*> notes = NotesOf(score->GetStaffAt(0)->GetBarAt(0));
    ASSERT_EQ(notes.size(), 4u);
    // A high note with its stem up, a low one down, a low chord down: each against the automatic choice.
    const struct
    {
        int index;
        int heads;
        unsigned char stem;
    } cases[] = {{0, 1, 1}, {1, 1, 2}, {2, 2, 2}};
    for (const auto& c : cases) {
        auto* chord = qobject_cast<CScStem*>(notes[c.index]);
        ASSERT_TRUE(chord) << c.index;
        EXPECT_EQ(chord->GetNoteHeadCount(), c.heads) << c.index;
        EXPECT_EQ(chord->GetAutoStemType(), c.stem) << c.index;
    }
}

// A beam stands on the side its chords' stems point to in the file, against the automatic choice by pitch or
// voice: its notes keep the stems the file gives.
TEST_F(MusicXmlPlacement, BeamedNotesKeepTheStemsTheFileGives)
{
    auto eighth = [](const char* step, int octave, int voice, const char* stem, const char* beam) {
        return QByteArray("<note><pitch><step>") + step + "</step><octave>" + QByteArray::number(octave) +
               "</octave></pitch><duration>1</duration><voice>" + QByteArray::number(voice) +
               "</voice><type>eighth</type><stem>" + stem + "</stem><beam number=\"1\">" + beam + "</beam></note>";
    };
    const struct
    {
        const char* name;
        QByteArray notes;
        unsigned char stem;
    } kCases[] = {
        {"high notes stemmed up", eighth("C", 6, 1, "up", "begin") + eighth("D", 6, 1, "up", "end"), 1},
        {"low notes stemmed down", eighth("G", 3, 1, "down", "begin") + eighth("A", 3, 1, "down", "end"), 2},
        {"a lower voice stemmed up",
         "<note><pitch><step>C</step><octave>6</octave></pitch><duration>2</duration><voice>1</voice><type>quarter"
         "</type><stem>up</stem></note><backup><duration>2</duration></backup>" +
             eighth("E", 4, 2, "up", "begin") + eighth("F", 4, 2, "up", "end"),
         1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto score = mxtest::ImportedXml(
            "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list><score-part id=\"P1\"><part-name>"
            "Flute</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\"><attributes>"
            "<divisions>2</divisions><time><beats>1</beats><beat-type>4</beat-type></time><clef><sign>G</sign>"
            "<line>2</line></clef></attributes>" +
            c.notes + "</measure></part></score-partwise>");
        ASSERT_TRUE(score);
        int beamed = 0;
        for (CScBaseNote* note : NotesOf(score->GetStaffAt(0)->GetBarAt(0))) {
            auto* chord = qobject_cast<CScStem*>(note);
            if (!chord || !chord->GetBeam())
                continue;
            ++beamed;
            EXPECT_EQ(chord->GetAutoStemType(), c.stem) << chord->GetTimePosition();
        }
        EXPECT_EQ(beamed, 2);
    }
}

TEST_F(MusicXmlPlacement, NoteheadsTakeTheirShapes)
{
    std::unique_ptr<CScScore> score = ImportFile("stems-noteheads.musicxml");
    ASSERT_TRUE(score);
    const struct
    {
        int bar;
        int index;
        unsigned char type;
    } cases[] = {
        {1, 0, 23}, // x
        {1, 1, 27}, // diamond
        {1, 2, 25}, // slash
        {1, 3, 21}, // none
        {2, 0, 29}, // triangle
        {2, 1, 33}, // inverted triangle
        {2, 2, 22}, // a shape of its own: the normal head
        {2, 3, 22}, // normal
    };
    for (const auto& c : cases) {
        const std::vector<CScBaseNote*> notes = NotesOf(score->GetStaffAt(0)->GetBarAt(c.bar));
        ASSERT_EQ(notes.size(), 4u) << c.bar;
        auto* chord = qobject_cast<CScStem*>(notes[c.index]);
        ASSERT_TRUE(chord && chord->GetNoteHead(0)) << c.bar << " " << c.index;
        EXPECT_EQ(chord->GetNoteHead(0)->GetHeadType(), c.type) << c.bar << " " << c.index;
    }
    // Without a notehead element the head stays as it is made.
    auto* plain = qobject_cast<CScStem*>(NotesOf(score->GetStaffAt(0)->GetBarAt(0))[0]);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->GetNoteHead(0)->GetHeadType(), CScNoteHead::kDefaultHeadType);
}

TEST_F(MusicXmlPlacement, VoicesStartingTogetherStepOutOfEachOthersWay)
{
    // Beat 1: two rests; beat 2: two chords on one line; beat 3: a chord over a rest; beat 4: a rest over a chord.
    std::unique_ptr<CScScore> score = ImportFile("two-voices.musicxml");
    ASSERT_TRUE(score);
    CScBar* bar = score->GetStaffAt(0)->GetBarAt(0);
    std::vector<CScBaseNote*> byBeat[4];
    for (CScBaseNote* note : NotesOf(bar))
        byBeat[note->GetTimePosition() / score->GetQuarterTicks()].push_back(note);
    for (auto& beat : byBeat) {
        ASSERT_EQ(beat.size(), 2u);
        // The first voice first, as the bar orders them.
        if (beat[0]->GetVoice() != 1)
            std::swap(beat[0], beat[1]);
    }
    const int a = byBeat[0][1]->GetStaffSize();
    ASSERT_GT(a, 0);

    auto* upperRest = qobject_cast<CScRest*>(byBeat[0][0]);
    auto* lowerRest = qobject_cast<CScRest*>(byBeat[0][1]);
    ASSERT_TRUE(upperRest && lowerRest);
    EXPECT_EQ(upperRest->GetPosY(), -a);
    EXPECT_EQ(lowerRest->GetPosY(), 2 * a);

    auto* first = qobject_cast<CScStem*>(byBeat[1][0]);
    auto* second = qobject_cast<CScStem*>(byBeat[1][1]);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->GetAutoStemType(), second->GetAutoStemType());

    auto* chordAbove = qobject_cast<CScStem*>(byBeat[2][0]);
    auto* restBelow = qobject_cast<CScRest*>(byBeat[2][1]);
    ASSERT_TRUE(chordAbove && restBelow);
    const CMRect above = chordAbove->GetBoundRect();
    EXPECT_GT(restBelow->GetPosY(), std::max(above.top(), above.bottom()));

    auto* restAbove = qobject_cast<CScRest*>(byBeat[3][0]);
    auto* chordBelow = qobject_cast<CScStem*>(byBeat[3][1]);
    ASSERT_TRUE(restAbove && chordBelow);
    const CMRect below = chordBelow->GetBoundRect();
    EXPECT_LT(restAbove->GetPosY(), std::min(below.top(), below.bottom()));
}

} // namespace
