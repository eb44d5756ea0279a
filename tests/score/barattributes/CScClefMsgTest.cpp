#include "../notes/NotesFixture.h"
#include "SignatureDrawing.h"

#include "kit/Bytes.h"
#include "score/barattributes/CScClefMsg.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/notes/NoteGlyphBoxes.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/spacing/CScGuideBar.h"

#include <QPoint>

namespace {

using CScClefMsgTest = NotesTest;

QByteArray Properties(CScObject* object)
{
    return kit::Written([&](QIODevice* device) { return object->WriteProperties(device, nullptr); });
}

TEST_F(CScClefMsgTest, AClefAlwaysWritesItsThreeTagsAndReadsBack)
{
    auto* clef = new CScClefMsg(Bar(0));
    Bar(0)->AddSubObject(clef);
    EXPECT_EQ(kit::Hex(Properties(clef)).left(17), "32 01 33 64 34 06");
    clef->SetClefType(15);
    clef->SetClefSize(75);
    clef->SetTimePosition(960);

    StreamContextHolder context(false);
    CScObject* back = ReadObjectBytes(WriteObjectBytes(clef, context.Get()), Bar(1), context.Get());
    auto* read = qobject_cast<CScClefMsg*>(back);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetClefType(), 15);
    EXPECT_EQ(read->GetClefSize(), 75);
    EXPECT_EQ(read->GetStaffLineKind(), 7);
    EXPECT_EQ(read->GetStoredTimePosition(), 960);
    delete back;
}

TEST_F(CScClefMsgTest, TypeBringsItsLineKind)
{
    auto* clef = new CScClefMsg(nullptr);
    for (int type = 0; type < 25; ++type) {
        clef->SetStaffLineKind(3);
        clef->SetClefType(static_cast<unsigned char>(type));
        const int expected = type == 15 ? 7 : (type == 0 || type == 16) ? 0 : 6;
        EXPECT_EQ(clef->GetStaffLineKind(), expected) << type;
    }
    delete clef;
}

TEST_F(CScClefMsgTest, GlyphOriginsAndFontSize)
{
    auto* clef = new CScClefMsg(nullptr);
    clef->SetClefSize(75);
    int origin = 0;
    EXPECT_EQ(clef->GetClefGlyph(1, 24, &origin).unicode(), 0xF026);
    EXPECT_EQ(origin, -12);
    EXPECT_EQ(clef->GetClefFontSize(24), 72);

    struct Case
    {
        unsigned char type;
        int size;
        ushort glyph;
        int origin; // at s = 24
    };
    const Case cases[] = {
        {1, 100, 0xF026, 0},   {2, 100, 0xF024, 0},  {2, 75, 0xF024, -18},  {3, 100, 0xF025, 48},
        {4, 100, 0xF025, 24},  {5, 100, 0xF025, 0},  {6, 100, 0xF025, -24}, {13, 100, 0xF023, -24},
        {13, 75, 0xF023, -24}, {14, 100, 0xF08A, 0}, {0, 100, 0, 0},        {15, 100, 0, 0},
        {16, 100, 0, 0},       {40, 100, 0, 0},
    };
    for (const Case& c : cases) {
        clef->SetClefSize(static_cast<char>(c.size));
        origin = 99;
        EXPECT_EQ(clef->GetClefGlyph(c.type, 24, &origin).unicode(), c.glyph) << int(c.type);
        EXPECT_EQ(origin, c.origin) << int(c.type) << " at " << c.size;
    }
    delete clef;
}

TEST_F(CScClefMsgTest, BoundRectangleFromTheGlyphBoxWithTheOctaveDigit)
{
    const int s = LineSpace();
    auto* clef = new CScClefMsg(Bar(0));
    Bar(0)->AddSubObject(clef);
    CMRect treble = NoteGlyphBoxes::GetScaledGlyphBox(0xF026, 4 * s);
    EXPECT_EQ(clef->GetBoundRect(), treble);
    clef->SetClefType(9);
    CMRect up = treble;
    up.setTop(up.top() - 2 * s);
    EXPECT_EQ(clef->GetBoundRect(), up);
    for (unsigned char empty : {0, 15, 16}) {
        clef->SetClefType(empty);
        EXPECT_EQ(clef->GetBoundRect().Width(), 0) << int(empty);
    }
}

// The y of a head for (clef, written step, line space): the bar's clef, or a clef change left of the chord.
TEST_F(CScClefMsgTest, HeadHeightsFollowTheClefInForce)
{
    struct Case
    {
        unsigned char clef;
        int step;
        int y; // in half line spaces
    };
    const Case cases[] = {
        {1, 37, 0},  {1, 41, -4}, {2, 25, 0}, {2, 29, -4}, {3, 35, 0},  {5, 31, 0},
        {5, 35, -4}, {6, 29, 0},  {9, 44, 0}, {10, 30, 0}, {12, 18, 0}, {13, 37, 0},
    };
    const int s = LineSpace();
    for (const Case& c : cases) {
        CScBar* bar = Bar(1);
        auto* clef = new CScClefMsg(bar);
        clef->SetClefType(c.clef);
        clef->SetTimePosition(0);
        clef->SetTimeSliceOffsetX(-10);
        bar->AddSubObject(clef);
        CScStem* chord = AddChord(bar, 480, 3, {c.step});
        EXPECT_EQ(bar->GetClefTypeAtX(chord->GetPosX()), c.clef);
        EXPECT_EQ(chord->GetFirstNoteHead()->GetPosY(), c.y * s / 2) << int(c.clef) << " " << c.step;
        EXPECT_EQ(CScNoteHead::CalcDiatAtPosY(bar, static_cast<short>(chord->GetPosX()), c.y * s / 2),
                  c.step);
        chord->Delete(false);
        clef->Delete(false);
    }
    // Left of the change the bar's own clef holds.
    EXPECT_EQ(Bar(1)->GetClefTypeAtX(-100), 1);
}

TEST_F(CScClefMsgTest, ATinyLineSpaceStillGivesAStep)
{
    CScScore tiny;
    BuildParts(&tiny, {1}, 1);
    tiny.GetHeadSize()->SetStaffSize(0);
    ASSERT_LT(tiny.GetHeadSize()->GetStaffHeightPt(), 2);
    CScBar* bar = AllStaves(&tiny)[0]->GetBarAt(0);
    bar->SetClefType(1);
    ASSERT_EQ(bar->GetSuperSystemStaff(), nullptr);
    EXPECT_EQ(CScNoteHead::CalcDiatAtPosY(bar, 0, 0), 37);
    EXPECT_EQ(CScNoteHead::CalcDiatAtPosY(bar, 0, -3), 40);
}

// A clef at the last eighth of the bar is a courtesy clef when nothing of the bar starts at or after it,
// whether the bar's own chords or the heads of the staff below shown in it.
TEST_F(CScClefMsgTest, AClefIsACourtesyClefOnlyWhenNoNoteOfTheBarStandsAtOrBehindIt)
{
    struct Case
    {
        const char* name;
        int ownChordAt;   // -1: none
        int shownChordAt; // a chord of the staff below with its head shown here; -1: none
        bool courtesy;
    };
    const Case cases[] = {
        {"an empty bar", -1, -1, true},
        {"a chord of the bar before it", 960, -1, true},
        {"a chord of the bar at its time", 1680, -1, false},
        {"a head shown from below at its time", -1, 1680, false},
        {"a head shown from below before it", -1, 960, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        CScBar* bar = Bar(index % 4);
        CScBar* below = Bar(index % 4, lower);
        ++index;
        for (CScBar* emptied : {bar, below}) {
            for (CScObject* sub = emptied->GetFirstSubObject(); sub;) {
                CScObject* next = sub->GetNextObject();
                sub->Delete(false);
                sub = next;
            }
        }
        if (c.ownChordAt >= 0)
            AddChord(bar, c.ownChordAt, 4, {37});
        if (c.shownChordAt >= 0) {
            CScNoteHead* head = AddChord(below, c.shownChordAt, 4, {28})->GetFirstNoteHead();
            head->SetViewStaff(1);
            ASSERT_EQ(head->GetViewBarInStaffStep(), bar) << c.name;
        }
        auto* clef = new CScClefMsg(bar);
        bar->AddSubObject(clef);
        clef->SetClefType(2);
        clef->SetClefSize(75);
        clef->SetTimePosition(1680);
        clef->SetTimeSliceOffsetX(0);
        EXPECT_EQ(clef->IsEndOfBarClef(), c.courtesy) << c.name;
    }
}

// A bass clef change standing right of an E4 quarter at the bar's third beat; the head sits on the treble
// staff's bottom line while the clef is behind it.
class ClefMoveTest : public NotesTest
{
protected:
    void SetUp() override
    {
        NotesTest::SetUp();
        // The hit test draws the glyph: with the music font named, whatever font an earlier test left Qt
        // falling back to for its code point.
        PrepareMusicDrawing();
        bar = Bar(1);
        column = bar->GetSuperGuideBar();
        ASSERT_NE(column, nullptr);
        chord = AddChord(bar, 960, 3, {37});
        clef = new CScClefMsg(bar);
        bar->AddSubObject(clef);
        clef->SetClefType(2);
        clef->SetClefSize(75);
        clef->SetPosX(chord->GetPosX() + 3 * LineSpace());
        ASSERT_EQ(chord->GetFirstNoteHead()->GetPosY(), 0);
        score.GetActionManager()->Reset();
    }
    // A point on the clef's glyph, in the clef's own frame, as the selection hands it on.
    QPoint OnGlyph()
    {
        const CMRect box = clef->GetBoundRect();
        return QPoint(box.center().x(), box.center().y());
    }
    int Steps() { return score.GetActionManager()->GetPosition(); }

    CScBar* bar = nullptr;
    CScGuideBar* column = nullptr;
    CScStem* chord = nullptr;
    CScClefMsg* clef = nullptr;
};

TEST_F(ClefMoveTest, DraggingAClefPastAHeadPlacesTheHeadUnderItInOneStep)
{
    QPoint grab = OnGlyph();
    ASSERT_TRUE(clef->MouseDown(nullptr, &grab, 0));
    EXPECT_TRUE(clef->IsSelected());
    const int steps = Steps();
    const int startX = clef->GetPosX();
    const int distance = clef->GetPosX() - chord->GetPosX() + LineSpace();
    // Two moves, as the pointer goes: one transaction, each step measured from the last.
    for (int step : {distance / 2, distance - distance / 2}) {
        QPoint to(grab.x() - step, grab.y());
        EXPECT_TRUE(clef->MouseMove(nullptr, &to, 0));
    }
    QPoint none;
    EXPECT_TRUE(clef->MouseUp(nullptr, &none, 0));
    EXPECT_FALSE(CScActionProcess::GetActionProcessingFlag());
    EXPECT_EQ(clef->GetPosX(), startX - distance);
    EXPECT_LT(clef->GetPosX(), chord->GetPosX());
    // The E4 keeps its pitch and now stands twelve steps above the bass staff's bottom line.
    EXPECT_EQ(chord->GetFirstNoteHead()->GetMIDIKey(), 64);
    EXPECT_EQ(chord->GetFirstNoteHead()->GetPosY(), -6 * LineSpace());
    EXPECT_EQ(Steps(), steps + 1);
    score.GetActionManager()->Undo();
    EXPECT_EQ(clef->GetPosX(), startX);
    EXPECT_EQ(chord->GetFirstNoteHead()->GetPosY(), 0);
}

TEST_F(ClefMoveTest, ADragStopsAtTheEndAreaAndANudgeOneUnitBefore)
{
    const int endArea = column->GetViewWidth() - column->GetWidthPreview();
    QPoint grab = OnGlyph();
    ASSERT_TRUE(clef->MouseDown(nullptr, &grab, 0));
    QPoint far(grab.x() + 10 * column->GetViewWidth(), grab.y());
    clef->MouseMove(nullptr, &far, 0);
    QPoint none;
    clef->MouseUp(nullptr, &none, 0);
    // The pointer stops at the end area; the clef keeps the place it was grabbed at under the pointer.
    EXPECT_EQ(clef->GetPosX() + grab.x(), endArea);

    struct Case
    {
        int dx;
        int x; // -1: the clef's x before the nudge plus dx
    };
    const int noteStart = column->GetPosNoteStart();
    for (Case c : {Case{-10, -1}, Case{10 * endArea, endArea - 1}, Case{-10 * endArea, noteStart}}) {
        const int before = clef->GetPosX();
        const int steps = Steps();
        CScMoveRequest request{nullptr, c.dx, CMPoint()};
        clef->SetAttribute(MakeActionCode("OffX"), 0, &request);
        EXPECT_EQ(clef->GetPosX(), c.x < 0 ? before + c.dx : c.x) << c.dx;
        EXPECT_EQ(Steps(), steps + 1) << c.dx;
    }
    // Already at the note start: nothing moves and nothing is recorded.
    const int steps = Steps();
    EXPECT_FALSE(clef->OffsetX(-10));
    EXPECT_EQ(Steps(), steps);
}

} // namespace
