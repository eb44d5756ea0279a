#include "NotesFixture.h"

#include "foundation/draw/MusicFonts.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScObjectAlias.h"
#include "score/core/KindCode.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/parts/CScPart.h"

#include <QFont>
#include <QRawFont>

namespace {

using CScNoteHeadPositionTest = NotesTest;

int CountAliasesOf(CScBar* bar, CScObject* original)
{
    int count = 0;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* alias = qobject_cast<CScObjectAlias*>(sub);
        count += alias && sub->IsKindOf(ScKind::kAlias) && alias->GetOriginalObject() == original ? 1 : 0;
    }
    return count;
}

// The ink box of a glyph of the embedded music font at a pixel size, in model units.
QRectF InkBox(QChar glyph, int pixelSize)
{
    QFont font(QStringLiteral("NeumalisSc"));
    font.setPixelSize(pixelSize);
    const QRawFont raw = QRawFont::fromFont(font);
    const QVector<quint32> indexes = raw.glyphIndexesForString(QString(glyph));
    return indexes.isEmpty() ? QRectF() : raw.boundingRect(indexes[0]);
}

TEST_F(CScNoteHeadPositionTest, StepsLieOnTheStaffByClef)
{
    ASSERT_EQ(LineSpace(), 24);
    struct Case
    {
        unsigned char clef;
        int step;
        int y;
    };
    // Treble: E4 on the bottom line, the E in the top space four and a half spaces up; bass: G2 on the
    // bottom line; alto (C clef on the third line): F3 on the bottom line.
    const Case cases[] = {{1, 37, 0}, {1, 44, -84}, {1, 35, 24}, {2, 25, 0}, {2, 32, -84}, {5, 31, 0}};
    for (const Case& c : cases) {
        Bar(0)->SetClefType(c.clef);
        CScStem* chord = AddChord(Bar(0), 0, 3, {c.step});
        EXPECT_EQ(chord->GetFirstNoteHead()->GetPosY(), c.y) << int(c.clef) << " " << c.step;
        EXPECT_EQ(CScNoteHead::CalcDiatAtPosY(Bar(0), 0, c.y), c.step) << int(c.clef);
    }
}

TEST_F(CScNoteHeadPositionTest, HeadWidthFollowsTheGlyphOfTheNoteType)
{
    CScStem* quarter = AddChord(Bar(0), 0, 3, {37});
    EXPECT_EQ(quarter->GetFirstNoteHead()->CalcHeadSize(), 96 * 54 * 333 / 63936); // 27
    CScStem* whole = AddChord(Bar(0), 480, 1, {37});
    EXPECT_EQ(whole->GetFirstNoteHead()->CalcHeadSize(), 96 * 54 * 446 / 63936);
}

// The accidental's rectangle is the box of the glyph drawn: in brackets for styles 2 and 3 (style 3 draws the
// plain glyph inside brackets as wide as the bracketed glyph), and the double-flat glyph's for the plain
// double flat that the notes draw as two flats. It ends at the accidental's position.
TEST_F(CScNoteHeadPositionTest, AccidentalRectangleIsTheBoxOfTheGlyphDrawn)
{
    ASSERT_TRUE(RegisterMusicFonts());
    const CScKayFontCode& t = *CScKayFontCode::GetInstance();
    const int em = 4 * LineSpace();
    struct Case
    {
        int key; // of the written F (step 38)
        unsigned char style;
        QChar glyph;
    };
    const Case cases[] = {{66, 0, t.GetSharp()},
                          {64, 0, t.GetFlat()},
                          {65, 0, t.GetNatural()},
                          {67, 0, t.GetDoubleSharp()},
                          {63, 0, QChar(0xF0AD)},
                          {66, 2, t.GetSharpInBrackets()},
                          {66, 3, t.GetSharpInBrackets()},
                          {64, 3, t.GetFlatInBrackets()},
                          {65, 2, t.GetNaturalInBrackets()},
                          {67, 3, t.GetDoubleSharpInBrackets()},
                          {63, 2, t.GetDoubleFlatInBrackets()}};
    int time = 0;
    for (const Case& c : cases) {
        auto* chord = new CScStem(Bar(0));
        chord->SetTimePosition(time);
        time += 240;
        chord->SetNoteDuration(3, 0);
        Bar(0)->AddSubObject(chord);
        CScNoteHead* head = AddHead(chord, 38, c.key);
        head->SetVarietyForcedShow(true);
        head->SetVarietyStyle(c.style);
        head->SetVarietyPosX(static_cast<short>(head->GetPosX() - 5));
        const CMRect rect = head->GetVarietyRect();
        const QRectF ink = InkBox(c.glyph, em);
        EXPECT_NEAR(rect.Width(), ink.width(), 1.5) << c.key << " style " << int(c.style);
        EXPECT_NEAR(rect.top(), ink.top() - head->GetPosY() + head->GetHeadPosY(), 1.5)
            << c.key << " style " << int(c.style);
        EXPECT_NEAR(rect.bottom() + 1, ink.bottom() - head->GetPosY() + head->GetHeadPosY(), 1.5)
            << c.key << " style " << int(c.style);
        EXPECT_EQ(rect.right() + 1, -5) << c.key << " style " << int(c.style);
    }
}

// The head's glyph rectangle is the box of the glyph drawn for the note type, at the head's size.
TEST_F(CScNoteHeadPositionTest, HeadGlyphRectangleIsTheBoxOfTheHeadGlyph)
{
    ASSERT_TRUE(RegisterMusicFonts());
    const CScKayFontCode& t = *CScKayFontCode::GetInstance();
    const int s = LineSpace();
    struct Case
    {
        unsigned char noteType;
        unsigned char headType;
        short percent;
        int glyphIndex;
    };
    // Breve, whole, half and black ordinary heads; a black head at 75 percent; a cross head.
    const Case cases[] = {{0, 22, 100, 1}, {1, 22, 100, 2}, {2, 22, 100, 3},
                          {3, 22, 100, 4}, {3, 22, 75, 4},  {3, 4, 100, 8}};
    int time = 0;
    for (const Case& c : cases) {
        CScStem* chord = AddChord(Bar(0), time, c.noteType, {37});
        time += 240;
        CScNoteHead* head = chord->GetFirstNoteHead();
        head->SetHeadType(c.headType);
        head->SetSizePercent(c.percent);
        ASSERT_EQ(head->GetHeadGlyphKind(c.noteType), c.glyphIndex);
        const CMRect rect = head->GetHeadGlyphRect();
        const QRectF ink = InkBox(t.GetNoteHead(c.glyphIndex), 4 * s * c.percent / 100);
        EXPECT_NEAR(rect.left(), ink.left(), 1.5) << c.glyphIndex << " at " << c.percent;
        EXPECT_NEAR(rect.right() + 1, ink.right(), 1.5) << c.glyphIndex << " at " << c.percent;
        EXPECT_NEAR(rect.top(), ink.top(), 1.5) << c.glyphIndex << " at " << c.percent;
        EXPECT_NEAR(rect.bottom() + 1, ink.bottom(), 1.5) << c.glyphIndex << " at " << c.percent;
    }
    // The slash head's glyph is centred on its origin and a line space above it; the rectangle moves it half
    // a head width right and a line space down, onto the head's place.
    CScStem* slash = AddChord(Bar(0), time, 3, {37});
    CScNoteHead* head = slash->GetFirstNoteHead();
    head->SetHeadType(25);
    ASSERT_EQ(head->GetHeadGlyphKind(3), 5);
    const QRectF ink = InkBox(t.GetNoteHead(5), 4 * s);
    const CMRect rect = head->GetHeadGlyphRect();
    EXPECT_NEAR(rect.left(), ink.left() + head->CalcHeadSize() / 2, 1.5);
    EXPECT_NEAR(rect.top(), ink.top() + s, 1.5);
    EXPECT_NEAR(rect.bottom() + 1, ink.bottom() + s, 1.5);
}

TEST_F(CScNoteHeadPositionTest, HeadMovedToTheStaffAboveAndBackLeavesNothingBehind)
{
    CScStem* chord = AddChord(Bar(1, lower), 0, 3, {28});
    CScNoteHead* head = chord->GetFirstNoteHead();
    CScBar* above = Bar(1, upper);

    head->SetViewStaff(1);
    EXPECT_EQ(head->GetViewBarInStaffStep(), above);
    EXPECT_EQ(CountAliasesOf(above, head), 1);

    head->SetViewStaff(2);
    EXPECT_EQ(head->GetViewBarInStaffStep(), nullptr);
    EXPECT_EQ(CountAliasesOf(above, head), 0);
    EXPECT_EQ(CountAliasesOf(Bar(1, lower), head), 0);

    // The top staff has nothing above it: the head stays.
    CScStem* top = AddChord(Bar(2, upper), 0, 3, {37});
    top->GetFirstNoteHead()->SetViewStaff(1);
    EXPECT_EQ(top->GetFirstNoteHead()->GetViewBarInStaffStep(), nullptr);
}

// A staff that goes takes its bars with it: a head of another staff shown in one of them goes back to its
// own staff first, at its own clef's height, and an undo shows it there again.
TEST_F(CScNoteHeadPositionTest, AHeadShownInABarThatIsDeletedGoesBackToItsOwnStaff)
{
    CScNoteHead* stay = AddChord(Bar(1, lower), 480, 3, {28})->GetFirstNoteHead();
    CScNoteHead* head = AddChord(Bar(1, lower), 0, 3, {28})->GetFirstNoteHead();
    CScBar* above = Bar(1, upper);
    head->SetViewStaff(1);
    ASSERT_EQ(head->GetViewBarInStaffStep(), above);
    const int shownY = head->GetPosY();
    ASSERT_NE(shownY, stay->GetPosY()) << "the treble clef above puts the step elsewhere";

    CScActionManager* manager = score.GetActionManager();
    manager->StartAction(CMString("Remove staff"), true);
    upper->GetPart()->RemoveStaff(0, false);
    manager->EndAction();
    ASSERT_TRUE(above->IsDeleted());
    EXPECT_EQ(head->GetViewBarInStaffStep(), nullptr);
    EXPECT_EQ(head->GetPosY(), stay->GetPosY());
    EXPECT_EQ(head->GetDiat(), 28);

    manager->Undo();
    EXPECT_FALSE(above->IsDeleted());
    EXPECT_EQ(head->GetViewBarInStaffStep(), above);
    EXPECT_EQ(CountAliasesOf(above, head), 1);
    EXPECT_EQ(head->GetPosY(), shownY);
}

// A head copied from one shown on another staff has no view bar of its own: it is marked to take its place
// again where it is pasted. Both copies do so, and a copy of a plain head drops a mark the target had.
TEST_F(CScNoteHeadPositionTest, CopiesOfACrossStaffHeadAreMarkedToBePlacedAgain)
{
    CScNoteHead* shown = AddChord(Bar(1, lower), 0, 3, {28})->GetFirstNoteHead();
    shown->SetViewStaff(1);
    ASSERT_NE(shown->GetViewBarInStaffStep(), nullptr);
    CScNoteHead* plain = AddChord(Bar(1, lower), 480, 3, {30})->GetFirstNoteHead();
    for (bool undoable : {false, true}) {
        CScNoteHead* copy = AddChord(Bar(2, lower), undoable ? 480 : 0, 3, {26})->GetFirstNoteHead();
        const auto copyFrom = [&](CScNoteHead* source) {
            if (undoable)
                copy->CopyFrom(source);
            else
                copy->CopyData(source);
        };
        copyFrom(shown);
        EXPECT_EQ(copy->GetViewBarInStaffStep(), nullptr) << undoable;
        EXPECT_TRUE(copy->IsResetPosYInPaste()) << undoable;
        EXPECT_EQ(copy->GetDiat(), 28) << undoable;
        copyFrom(plain);
        EXPECT_FALSE(copy->IsResetPosYInPaste()) << undoable;
    }
    EXPECT_EQ(shown->Clone(Bar(2, lower)), nullptr);
}

TEST_F(CScNoteHeadPositionTest, HeadsIgnoreStepOffsets)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {37});
    CScNoteHead* head = chord->GetFirstNoteHead();
    head->SetStaffStepOffsetY(5);
    EXPECT_EQ(head->GetStaffStepOffsetY(), 0);
}

} // namespace
