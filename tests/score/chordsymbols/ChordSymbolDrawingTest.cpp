/*
 * Draws chord symbols into an image and checks where the ink falls, and that the rectangles a
 * symbol remembers agree with it. Suffix splitting is tested first without drawing, since it
 * decides which text goes on the baseline and which is raised. The drawing tests then add a symbol
 * to a bar, paint it at a known origin and compare ink bounds, colours and pixel counts in device
 * coordinates with rectangles in the symbol's own frame. The last tests cover the height of a
 * symbol: the lift a shown diagram causes and the place a new symbol takes from its neighbours.
 */
#include "../barattributes/SignatureDrawing.h"
#include "../barsymbols/GuideSymbolsFixture.h"

#include "foundation/core/Colors.h"
#include "kit/InkCanvas.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/selection/CScSelect.h"
#include "score/structure/CScSystemStaff.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ChordSuffixSplit, MarkersSeparateMainRaisedAndAlterationTexts)
{
    // A ~ starts a raised piece and a _ goes back to the main text: m~b5_x gives m and x as main
    // text and b5 raised. A raised piece that is an alteration list goes to the third text
    // instead, and each piece is judged by itself, as in 7~(9)~b13. The word (major), in either
    // case, stands for an empty main text.
    struct Row
    {
        const char* suffix;
        const char* main;
        const char* raised;
        const char* alterations;
    };
    const Row rows[] = {
        {"", "", "", ""},
        {"m7", "m7", "", ""},
        {"7~(9,#11)", "7", "", "(9,#11)"},
        {"~(b5)", "", "", "(b5)"},
        {"m~b5_x", "mx", "b5", ""},
        {"_m7", "m7", "", ""},
        {"7~(9)~b13", "7", "b13", "(9)"},
        {"(major)", "", "", ""},
        {"(MAJOR)~(9)", "", "", ""},
    };
    for (const Row& row : rows) {
        QString main, raised, alterations;
        CScChordSymbolMsg::SplitSuffix(CMString(QString::fromLatin1(row.suffix)), &main, &raised, &alterations);
        EXPECT_EQ(main, QString::fromLatin1(row.main)) << row.suffix;
        EXPECT_EQ(raised, QString::fromLatin1(row.raised)) << row.suffix;
        EXPECT_EQ(alterations, QString::fromLatin1(row.alterations)) << row.suffix;
    }
}

TEST(ChordSuffixSplit, AnAlterationListHoldsOnlyNumbersWithOneAccidentalEach)
{
    // The list needs both parentheses and at least one number. Each number may have one of #, b or
    // $ before it. A comma may end the list, but an empty item between two commas, a blank or a
    // second accidental makes it ordinary text.
    const std::pair<const char*, bool> rows[] = {
        {"(9)", true},    {"(9,#11,13)", true}, {"(b5,$7)", true}, {"(9,)", true}, {"()", false},
        {"(x)", false},   {"(#)", false},       {"(9,,11)", false}, {"9", false},  {"(9", false},
        {"(##9)", false}, {"(b9 )", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CScChordSymbolMsg::IsAlterationList(QString::fromLatin1(row.first)), row.second) << row.first;
}

class ChordSymbolDrawingTest : public GuideSymbolsTest
{
protected:
    void SetUp() override
    {
        GuideSymbolsTest::SetUp();
        PrepareMusicDrawing();
    }

    // Puts the symbol into the second bar of the first staff, with its name shown by flag 8. The
    // colour is set to black so that selected ink can be told from ordinary ink by its colour.
    CScChordSymbolMsg* Add(const char* name)
    {
        auto* chord = new CScChordSymbolMsg(Bar(0, 1));
        Bar(0, 1)->AddSubObject(chord);
        EXPECT_TRUE(chord->SetChordText(CMString(QString::fromLatin1(name))));
        chord->SetFlag8(true);
        chord->SetColor(CMColorRef(0, 0, 0), false);
        return chord;
    }

    // One model unit to a pixel, the symbol's origin at device (100, baseline).
    QImage Draw(CScChordSymbolMsg* chord, bool printing = false, int baseline = 150)
    {
        kit::Canvas canvas(600, 300);
        canvas.dc.SetZoom(400);
        canvas.dc.SetViewportOrg(100, baseline);
        canvas.dc.SetPrintingState(printing);
        chord->Draw(&canvas.dc, &score);
        // The copy detaches the picture from the canvas, which ends with this function.
        return canvas.Finish().copy();
    }
};

TEST_F(ChordSymbolDrawingTest, TheNameStandsOnItsBaselineAndGrowsWithItsSuffixAndBass)
{
    const char* names[] = {"C", "Am7", "Am7/G", "Bbm7/F#"};
    QRect previous;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        CScChordSymbolMsg* chord = Add(name);
        const QImage image = Draw(chord);
        kit::SaveTestImage(image, QString::fromLatin1(name).replace(QLatin1Char('/'), QLatin1Char('-')));
        const QRect ink = kit::InkBounds(image);
        ASSERT_FALSE(ink.isNull());
        EXPECT_NEAR(ink.left(), 100, 6) << "starts at the symbol";
        EXPECT_LT(ink.top(), 150 - 20) << "the letters rise above the baseline";
        EXPECT_LT(ink.bottom(), 150 + 20);
        // The first name has nothing to be compared with; from the second on, each must reach more
        // than 10 pixels further right than the one before.
        if (!previous.isNull()) {
            EXPECT_GT(ink.right(), previous.right() + 10) << "each longer name reaches further";
        }
        previous = ink;

        // The remembered rectangle covers the ink, in the symbol's frame.
        const CMRect text = chord->GetTextRect();
        EXPECT_EQ(text.left(), 0);
        // The symbol's origin lies at device (100, 150), so subtracting these turns ink positions
        // into the symbol's frame.
        EXPECT_NEAR(text.right(), ink.right() - 100, 10);
        EXPECT_LE(text.top(), ink.top() - 150 + 2);
        EXPECT_GT(chord->GetNameWidth(), 0);
        EXPECT_LE(chord->GetNameWidth(), text.Width());
        EXPECT_EQ(kit::ColourCount(image, gColorSelection.rgb()), 0);
        // Removes the symbol, so the bar holds one at a time.
        chord->Delete(false);
    }
}

TEST_F(ChordSymbolDrawingTest, TheSeventhOfAMinorSeventhSitsBelowTheBaseline)
{
    CScChordSymbolMsg* minor = Add("Am");
    const QRect plain = kit::InkBounds(Draw(minor));
    // Only the 7 is new compared with the first drawing, so ink that reaches lower must belong to
    // it.
    minor->SetSuffixString(CMString(QStringLiteral("m7")));
    const QImage image = Draw(minor);
    kit::SaveTestImage(image);
    const QRect seventh = kit::InkBounds(image);
    EXPECT_GT(seventh.right(), plain.right() + 10);
    EXPECT_GT(seventh.bottom(), plain.bottom() + 1) << "the 7 is lowered";
}

TEST_F(ChordSymbolDrawingTest, AlterationsStackAboveTheMainTextStartingWhereItStarts)
{
    // A baseline low in the picture: three stacked alterations rise far above it.
    constexpr int kLow = 250;
    CScChordSymbolMsg* dominant = Add("C7");
    const QImage plainImage = Draw(dominant, false, kLow);
    const QRect plain = kit::InkBounds(plainImage);
    const CMRect plainText = dominant->GetTextRect();

    dominant->SetSuffixString(CMString(QStringLiteral("7~(9)")));
    const QRect one = kit::InkBounds(Draw(dominant, false, kLow));
    dominant->SetSuffixString(CMString(QStringLiteral("7~(9,#11,13)")));
    const QImage image = Draw(dominant, false, kLow);
    kit::SaveTestImage(image);
    const QRect three = kit::InkBounds(image);
    const CMRect threeText = dominant->GetTextRect();

    // Smaller y is higher up: a list of one item rises above the plain name, and each further item
    // adds to the height.
    EXPECT_LT(one.top(), plain.top() - 5) << "a raised list stands above the name";
    EXPECT_LT(three.top(), one.top() - 20) << "three items stack higher than one";
    EXPECT_GT(three.right(), plain.right() + 10);
    EXPECT_LT(threeText.top(), plainText.top() - 20);
    // The list starts over the 7, not after it: the raised ink begins left of the plain name's end.
    const QRect above(plain.left(), three.top(), three.width(), plain.top() - three.top() - 2);
    // The strip ends two pixels above the plain name's top, so the only ink in it is the raised
    // list.
    const QImage aboveImage = image.copy(above);
    const QRect raisedInk = kit::InkBounds(aboveImage);
    ASSERT_FALSE(raisedInk.isNull());
    // Ink bounds in the strip count from its own left edge, which is added back to compare with
    // the whole picture.
    EXPECT_LT(raisedInk.left() + above.left(), plain.right());
}

TEST_F(ChordSymbolDrawingTest, SelectionColourOnTheScreenOnlyAndNothingWhileEditedOrNameHidden)
{
    CScChordSymbolMsg* chord = Add("Am7/G");
    score.GetSelect()->AddSelectObject(chord, true);
    ASSERT_TRUE(chord->IsSelected());
    const QImage screen = Draw(chord);
    kit::SaveTestImage(screen);
    EXPECT_GT(kit::ColourCount(screen, gColorSelection.rgb()), 20);
    // The symbol is still selected here; the printing state alone takes the selection colour away.
    const QImage print = Draw(chord, true);
    EXPECT_GT(kit::InkCount(print), 20);
    EXPECT_EQ(kit::ColourCount(print, gColorSelection.rgb()), 0);
    score.GetSelect()->ClearSelection(false);

    chord->SetFlag(CScChordSymbolMsg::kFlagInEdit, true, false);
    EXPECT_EQ(kit::InkCount(Draw(chord)), 0) << "the entry shows it while it is edited";
    // Cleared again so that the next check depends on the name flag alone.
    chord->SetFlag(CScChordSymbolMsg::kFlagInEdit, false, false);

    chord->SetFlag8(false);
    EXPECT_EQ(kit::InkCount(Draw(chord)), 0);
    // Drawing with the name hidden also empties the remembered rectangle, so no old bounds are
    // left behind.
    EXPECT_TRUE(chord->GetTextRect().IsRectNull());
}

TEST_F(ChordSymbolDrawingTest, AChangeForgetsTheBoundsAndMeasuringFillsThemAgain)
{
    CScChordSymbolMsg* chord = Add("A");
    EXPECT_TRUE(chord->GetTextFretRect().IsRectEmpty()) << "not drawn yet";
    // The rectangles are filled on demand: GetBoundRect measures a symbol that has none, and
    // setting a suffix empties them again. Without that, the wider Am7 would keep the bounds of A.
    const CMRect bare = chord->GetBoundRect();
    EXPECT_FALSE(chord->GetTextFretRect().IsRectEmpty()) << "asking measures it";
    EXPECT_GT(bare.Width(), 10);
    chord->SetSuffixString(CMString(QStringLiteral("m7")));
    EXPECT_TRUE(chord->GetTextFretRect().IsRectEmpty());
    const CMRect minor = chord->GetBoundRect();
    EXPECT_GT(minor.Width(), bare.Width());
    chord->SetBaseKeyChar('G');
    // Measure fills the rectangles without a canvas, just as asking for the bounds does.
    chord->Measure();
    EXPECT_GT(chord->GetBoundRect().Width(), minor.Width());
}

TEST_F(ChordSymbolDrawingTest, TheFretDiagramStandsBelowTheNameWithItsMarksDotsBarreAndLabel)
{
    CScChordSymbolMsg* chord = Add("Am7/G");
    chord->SetFlag9(true);
    // x 0 2 0 1 0: the low string muted, two dots, three open strings.
    const unsigned char shape[] = {1, 2, 4, 2, 3, 2};
    // A finger value is the fret number plus 2, with 1 for a muted string: 4 is a dot on fret 2, 3
    // a dot on fret 1, and 2 an open string.
    chord->SetFingerPos(shape, 6);
    const QImage image = Draw(chord);
    kit::SaveTestImage(image, QStringLiteral("Am7-G-diagram"));
    const CMRect name = chord->GetTextRect();
    const CMRect fret = chord->GetFretRect();
    ASSERT_FALSE(fret.IsRectEmpty());
    // At 100 % the grid's top lies 40 units below the baseline, its strings 15 and its frets 20 apart.
    EXPECT_EQ(fret.top(), -4) << "the diagram hangs from the name's baseline";
    EXPECT_GT(fret.bottom(), name.bottom() + 100);
    // Six strings have five gaps of 15, so the grid is 75 wide; the other 13 units are room beside
    // it.
    EXPECT_NEAR(fret.right() - fret.left(), 15 * 5 + 5 + 8, 6);
    // The grid starts 40 below the baseline at 150, and its four frets of 20 make it 80 high.
    const QRect grid(100, 150 + 40, 76, 80);
    EXPECT_GT(kit::InkCount(image, grid), 400) << "strings, frets and the nut";
    // The dots fill the middle of their cells: fret 2 on the third string, fret 1 on the fifth.
    EXPECT_GT(kit::InkCount(image, QRect(100 + 30 - 3, 190 + 30 - 3, 7, 7)), 30);
    // The fifth string lies 4 * 15 = 60 to the right and the middle of the first fret 10 down. The
    // dot before it is at 2 * 15 = 30 to the right and 20 + 10 = 30 down.
    EXPECT_GT(kit::InkCount(image, QRect(100 + 60 - 3, 190 + 10 - 3, 7, 7)), 30);
    // The second string is open. Its line still crosses the window, so the test asks for less than
    // half a dot's ink rather than none.
    EXPECT_LT(kit::InkCount(image, QRect(100 + 15 - 3, 190 + 30 - 3, 7, 7)),
              kit::InkCount(image, QRect(100 + 30 - 3, 190 + 30 - 3, 7, 7)) / 2)
        << "no dot on an open string";
    // The marks above the nut: a cross over the muted string, rings over the open ones.
    EXPECT_GT(kit::InkCount(image, QRect(100 - 5, 190 - 19, 11, 11)), 10);
    EXPECT_GT(kit::InkCount(image, QRect(100 + 15 - 5, 190 - 19, 11, 11)), 10);
    const CMRect both = chord->GetTextFretRect();
    EXPECT_LE(both.top(), name.top());
    EXPECT_GE(both.bottom(), fret.bottom());

    // A barre over the whole top cell bulges above the grid; a base fret moves the nut into a label.
    const int aboveWithout = kit::InkCount(image, QRect(100, 150 + 10, 76, 22));
    // Each fret has a pair of bytes for the first and last string of its barre: 0 and 5 cover all
    // six strings at the first fret, and the pairs of zeros are frets without one. Four frets make
    // eight bytes.
    const unsigned char barre[] = {0, 5, 0, 0, 0, 0, 0, 0};
    chord->SetArcPos(barre, 8);
    chord->SetFretBaseLineNo(4);
    const QImage barred = Draw(chord);
    kit::SaveTestImage(barred, QStringLiteral("Am7-G-barre"));
    // The same window as before, so the extra ink above the grid is the bulge of the barre.
    EXPECT_GT(kit::InkCount(barred, QRect(100, 150 + 10, 76, 22)), aboveWithout + 40);
    EXPECT_GT(kit::InkCount(barred, QRect(100 + 75 + 5, 190, 60, 25)), 20) << "the label beside the first fret";
    EXPECT_GT(chord->GetFretRect().right(), fret.right() + 10) << "the label widens the diagram";

    // Buffers that do not match the counts are a damaged diagram: not drawn, the rectangle kept.
    const CMRect kept = chord->GetFretRect();
    // Four finger values against six strings.
    const unsigned char four[] = {2, 2, 2, 2};
    chord->SetFingerPos(four, 4);
    const QImage damaged = Draw(chord);
    EXPECT_EQ(kit::InkCount(damaged, grid), 0);
    EXPECT_EQ(chord->GetFretRect(), kept);
}

// The diagram hangs below the name: shown, it lifts the symbol so that name and diagram stand above the staff,
// wherever the symbol was placed; one placed higher, or one whose diagram is hidden, keeps its place.
TEST_F(ChordSymbolDrawingTest, AShownDiagramLiftsTheNameClearOfTheStaff)
{
    CScSystemStaff* systemStaff = Bar(0, 1)->GetSuperSystemStaff();
    ASSERT_NE(systemStaff, nullptr);
    // y grows downward from the bottom line of the staff, so the top line is at minus the height
    // and anything above the staff is smaller still.
    const int topLine = -systemStaff->GetStaffHeight();
    const int lineSpace = systemStaff->GetStaffHeightPt();
    struct Case
    {
        const char* name;
        int placedY;
        int frets;
        bool shown;
        bool keepsPlace;
    };
    const Case cases[] = {
        {"a line space above the staff", topLine - lineSpace, 4, true, false},
        {"inside the staff", topLine + 2 * lineSpace, 4, true, false},
        {"a taller diagram", topLine - lineSpace, 6, true, false},
        {"high enough already", topLine - 20 * lineSpace, 4, true, true},
        {"diagram hidden", topLine + 2 * lineSpace, 4, false, true},
    };
    // Height of the first lifted symbol with four frets; 0 means there is none yet. Later cases
    // are compared with it, so a four-fret case has to come before the taller diagram.
    int fourFretsY = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScChordSymbolMsg* chord = Add("Am7/G");
        chord->SetPosY(c.placedY);
        chord->SetNumOfFrets(static_cast<unsigned char>(c.frets));
        // The barre buffer has to follow the fret count, 12 bytes for 6 frets, because a diagram
        // whose buffers do not match is not drawn.
        const std::vector<unsigned char> noBarre(static_cast<size_t>(2 * c.frets), 0);
        chord->SetArcPos(noBarre.data(), 2 * c.frets);
        chord->SetFlag9(c.shown);
        Draw(chord);
        // While the diagram is shown, GetPosY gives the lifted height and not the value passed to
        // SetPosY. That value is kept all the same, as hiding the diagram shows at the end of the
        // loop.
        const int y = chord->GetPosY();
        if (c.keepsPlace) {
            EXPECT_EQ(y, c.placedY);
        } else {
            // The rectangles the drawing left, in the symbol's frame, placed where the bar puts the symbol.
            const CMRect both = chord->GetTextFretRect();
            ASSERT_GT(chord->GetFretRect().bottom(), 0);
            // The rectangle's bottom counts from the symbol's origin, so adding y gives its place
            // in the bar. Together with the next check it must end within one line space above the
            // top line.
            EXPECT_LE(y + both.bottom(), topLine) << "the diagram's lowest line above the top line";
            EXPECT_GE(y + both.bottom(), topLine - lineSpace) << "raised no further than it needs";
            if (c.frets == 4 && fourFretsY == 0)
                fourFretsY = y;
            if (c.frets == 4)
                EXPECT_EQ(y, fourFretsY) << "the same height from anywhere in or near the staff";
            else
                EXPECT_LT(y, fourFretsY) << "a taller diagram lifts the name further";
        }
        chord->SetFlag9(false);
        EXPECT_EQ(chord->GetPosY(), c.placedY) << "hiding the diagram gives the place back";
        chord->Delete(false);
    }
}

TEST_F(ChordSymbolDrawingTest, TheTightOutlineCoversTheInkOfNameAndDiagram)
{
    CScChordSymbolMsg* chord = Add("C7~(9,#11,13)");
    // Taken with the diagram still hidden, as the measure for the second outline.
    const CMRect nameOnly = chord->CalcTightRect(&score);
    EXPECT_FALSE(nameOnly.IsRectEmpty());
    chord->SetFlag9(true);
    const CMRect both = chord->CalcTightRect(&score);
    EXPECT_GT(both.bottom(), nameOnly.bottom() + 60) << "the diagram reaches below the name";
    EXPECT_LE(both.top(), nameOnly.top() + 4);
    // Equal remainders mean that the two left edges differ by a multiple of 4 units.
    EXPECT_EQ(both.left() % 4, chord->GetExtentRect().left() % 4);
    // Finding the outline must leave the symbol's own colour as it was.
    EXPECT_EQ(chord->GetColor(), CMColorRef(0, 0, 0));
}

TEST_F(ChordSymbolDrawingTest, ANewSymbolTakesTheHeightOfItsNeighbours)
{
    CScSystemStaff* systemStaff = Bar(0, 1)->GetSuperSystemStaff();
    ASSERT_NE(systemStaff, nullptr);
    // With no neighbour to follow, a symbol goes 24 units above the top line of the staff.
    const int aboveStaff = -systemStaff->GetStaffHeight() - 24;
    // Without a bar there is no staff to measure from, and the answer is the fixed 144.
    EXPECT_EQ(GetChordSymbolPosY(nullptr, 0), 144);
    EXPECT_EQ(GetChordSymbolPosY(Bar(0, 3), 100), aboveStaff) << "no chord symbol anywhere";

    CScChordSymbolMsg* first = Add("C");
    // Well away from the default height, so that a height taken from this symbol cannot be
    // confused with it.
    first->SetPosY(-300);
    const int firstX = first->GetPosX();
    // The search goes from the symbol left of x in the same bar to earlier bars and then to later
    // ones. Only symbols of the same staff count, so the last check, on the second staff, gets the
    // default height again.
    EXPECT_EQ(GetChordSymbolPosY(Bar(0, 1), firstX + 50), -300) << "the one left of x in the bar";
    EXPECT_EQ(GetChordSymbolPosY(Bar(0, 3), 0), -300) << "the last of an earlier bar";
    EXPECT_EQ(GetChordSymbolPosY(Bar(0, 0), 0), -300) << "the first of a later bar";
    EXPECT_EQ(GetChordSymbolPosY(Bar(1, 1), firstX), -systemStaff->GetStaffHeight() - 24) << "another staff";
}

} // namespace
