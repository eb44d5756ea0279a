/*
 * Draws marks and signs around a fixed origin and checks the ink against the rectangles the
 * objects report. Tables of factories put the same checks to several classes, each object being
 * added to one bar before it is drawn. The tests then compare pictures, bounds, the cached repaint
 * rectangle and hit results before and after a change. The cached rectangle describes the latest
 * draw, so a mark is drawn again after its selection, brackets or printing state change and before
 * that rectangle is read.
 */
#include "../barattributes/SignatureDrawing.h"
#include "../barsymbols/GuideSymbolsFixture.h"

#include "foundation/core/Colors.h"
#include "kit/InkCanvas.h"
#include "score/core/KindCode.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/barsymbols/CScMeasReprizeMsg.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/dynamics/CScExpressionMsg.h"
#include "score/dynamics/CScGuitarMsg.h"
#include "score/dynamics/CScSingleMarkMsg.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/selection/CScSelect.h"

#include <QPainter>

#include <functional>

namespace {

class MarkDrawingTest : public GuideSymbolsTest
{
protected:
    void SetUp() override
    {
        GuideSymbolsTest::SetUp();
        PrepareMusicDrawing();
    }

    // The mark drawn with its origin at device (150, 150); zoom 100 is the view at 100 %.
    QImage DrawMark(CScObject* mark, int zoom, bool printing = false)
    {
        // The origin stands in the middle of the canvas, so ink to the left of it or above it is
        // caught as well.
        kit::Canvas canvas(300, 300);
        canvas.dc.SetZoom(zoom);
        canvas.dc.SetViewportOrg(150, 150);
        canvas.dc.SetPrintingState(printing);
        mark->Draw(&canvas.dc, &score);
        // The copy has pixels of its own, which stay valid when the local canvas goes out of
        // scope.
        return canvas.Finish().copy();
    }

    // The new mark is handed to the bar as a sub-object and the tests keep a plain pointer to it;
    // they do not delete it.
    template <typename Mark> Mark* Add()
    {
        auto* mark = new Mark(Bar(0, 1));
        Bar(0, 1)->AddSubObject(mark);
        return mark;
    }
};

// One class to be drawn in all its kinds, from 0 to kinds - 1.
struct ClassRow
{
    const char* name;
    int kinds;
    // Whether every kind has a figure of its own: the trill's second and third forms and the accent with a
    // stroke share figures with other note marks.
    bool distinct;
    // Adds a new object for the given kind, so no measurement or picture state passes from one
    // kind to the next.
    std::function<CScObject*(int kind)> make;
};

TEST_F(MarkDrawingTest, EveryKindOfEveryClassDrawsItsFigureAtEachZoom)
{
    const ClassRow rows[] = {
        {"dynamic", CScDynamicMsg::kMaxKind + 1, true,
         [&](int kind) -> CScObject* {
             auto* mark = Add<CScDynamicMsg>();
             mark->SetDynamicKind(static_cast<short>(kind));
             // Kind 0 shows the mark's own text and would leave no ink without one.
             if (kind == 0)
                 mark->SetDynamicString(CMString(QStringLiteral("subito p")));
             return mark;
         }},
        {"single mark", 8, true,
         [&](int kind) -> CScObject* {
             auto* mark = Add<CScSingleMarkMsg>();
             mark->SetKind(static_cast<short>(kind));
             return mark;
         }},
        {"guitar mark", CScGuitarMsg::kLastKind + 1, true,
         [&](int kind) -> CScObject* {
             auto* mark = Add<CScGuitarMsg>();
             mark->SetKind(static_cast<short>(kind));
             return mark;
         }},
        {"reprise sign", 3, false,
         [&](int kind) -> CScObject* {
             auto* sign = Add<CScMeasReprizeMsg>();
             sign->SetKind(static_cast<short>(kind));
             return sign;
         }},
        {"note mark", 69, false,
         [&](int kind) -> CScObject* {
             auto* mark = Add<CScNoteMarkMsg>();
             mark->SetKind(static_cast<short>(kind));
             return mark;
         }},
    };
    for (const ClassRow& row : rows) {
        // One picture is appended for each kind in order, so the index in this list is the kind
        // itself. The reprise checks below rely on that for seen[0] and seen[1].
        QVector<QImage> seen;
        for (int kind = 0; kind < row.kinds; ++kind) {
            SCOPED_TRACE(QString("%1 kind %2").arg(row.name).arg(kind).toStdString());
            CScObject* mark = row.make(kind);
            const QImage small = DrawMark(mark, 100);
            const QImage large = DrawMark(mark, 200);
            const int smallInk = kit::InkCount(small);
            const int largeInk = kit::InkCount(large);
            // A few pixels are enough here, since the smallest figures leave little ink at 100 %.
            EXPECT_GT(smallInk, 3);
            EXPECT_GT(largeInk, smallInk) << "the mark follows the zoom";
            EXPECT_FALSE(mark->GetBoundRect().IsRectEmpty());
            // The ink stays inside the box that placement and hit tests use (4 units to a pixel at 100 %).
            if (qobject_cast<CScNoteMarkMsg*>(mark) || qobject_cast<CScMeasReprizeMsg*>(mark) ||
                qobject_cast<CScGuitarMsg*>(mark)) {
                const CMRect box = mark->GetBoundRect();
                const QRect ink = kit::InkBounds(small);
                // The box is in model units and the ink in pixels. A left edge of -12 gives 150 -
                // 3 - 2 = 145 as the furthest column allowed; the 2 pixels take up rounding and
                // soft edges.
                EXPECT_GE(ink.left(), 150 + box.left() / 4 - 2);
                EXPECT_LE(ink.right(), 150 + box.right() / 4 + 2);
                EXPECT_GE(ink.top(), 150 + box.top() / 4 - 2);
                EXPECT_LE(ink.bottom(), 150 + box.bottom() / 4 + 2);
            }
            // The loop does not run for a class whose kinds may share figures. The picture is
            // appended after this comparison, so it is not compared with itself.
            for (int other = 0; row.distinct && other < seen.size(); ++other)
                EXPECT_FALSE(seen[other] == large) << "the same picture as kind " << other;
            seen.append(large);
            if (qobject_cast<CScMeasReprizeMsg*>(mark)) {
                EXPECT_NEAR(kit::InkBounds(small).center().x(), 150, 2) << "the sign stands centred on its x";
            }
            // The two-bar sign is the wider; other kinds show it too.
            if (qobject_cast<CScMeasReprizeMsg*>(mark)) {
                // Kind 0 was drawn in the pass before, so its picture is there to compare with.
                // The 10 pixels at 200 % keep a rounding difference from counting as a wider sign.
                if (kind == 1) {
                    EXPECT_GT(kit::InkBounds(large).width(), kit::InkBounds(seen[0]).width() + 10);
                }
                if (kind > 1) {
                    EXPECT_EQ(large, seen[1]) << "kind " << kind << " shows the two-bar sign";
                }
                if (kind < 2)
                    kit::SaveTestImage(large, QString("reprise-sign-%1").arg(kind));
            }
            if (qobject_cast<CScGuitarMsg*>(mark) && (kind == 6 || kind == 12))
                kit::SaveTestImage(large, QString("guitar-mark-%1").arg(kind));
            // Sample pictures for looking at by eye; nothing is asserted on them. Spaces in the
            // class name become hyphens, as in note-mark-31.
            if (kind == 5 || kind == 3 || kind == 31 || kind == 29 || kind == 18 || kind == 57 || kind == 66)
                kit::SaveTestImage(large, QString("%1-%2").arg(row.name).arg(kind).replace(' ', '-'));
        }
    }
}

TEST_F(MarkDrawingTest, ASelectedMarkDrawsInTheSelectionColourOnTheScreenButNotInPrint)
{
    auto* dynamic = Add<CScDynamicMsg>();
    dynamic->SetDynamicKind(5);
    dynamic->SetSelected(true);
    EXPECT_GT(kit::ColourCount(DrawMark(dynamic, 200), gColorSelection.rgb()), 0);
    // The mark is still selected here; the printing state alone has to suppress the colour.
    const QImage printed = DrawMark(dynamic, 200, true);
    EXPECT_EQ(kit::ColourCount(printed, gColorSelection.rgb()), 0);
    // Without this an empty printed picture would also satisfy the check for no selection colour.
    EXPECT_GT(kit::InkCount(printed), 10);
}

// A dynamic, a note mark or a free glyph given brackets from the property window shows them beside its figure, and its
// repaint area and bounds take them in; brackets taken away leave the figure alone.
TEST_F(MarkDrawingTest, AMarkInBracketsDrawsThemBesideItsFigure)
{
    const struct
    {
        const char* name;
        std::function<CScObject*()> make;
        bool boundsTakeThem;
    } rows[] = {
        {"dynamic mf",
         [this] {
             auto* dynamic = Add<CScDynamicMsg>();
             dynamic->SetDynamicKind(5);
             return dynamic;
         },
         true},
        {"accent",
         [this] {
             auto* mark = Add<CScNoteMarkMsg>();
             mark->SetKind(0);
             return mark;
         },
         true},
        {"free glyph",
         [this] {
             auto* mark = Add<CScSingleMarkMsg>();
             mark->SetKind(CScSingleMarkMsg::kPedalStart);
             return mark;
         },
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CScObject* mark = row.make();
        // At zoom 400 one model unit is one pixel, which makes the small step from figure to
        // bracket easy to measure.
        const QRect plain = kit::InkBounds(DrawMark(mark, 400));
        // Read after the draw above, so it is the repaint area of the mark without brackets.
        const CMRect plainArea = mark->GetCachedRect();
        const CMRect plainBound = mark->GetBoundRect();
        ASSERT_FALSE(plain.isNull());
        // Kind 2 is set over kind 1 without taking the first brackets away, so the change from one
        // form to the other is covered too.
        for (int kind : {1, 2}) {
            SCOPED_TRACE(kind);
            // The bracket kind travels through the pointer, and the integer argument is left at 0.
            mark->SetAttribute(MakeActionCode("BRAC"), 0, &kind);
            const QRect bracketed = kit::InkBounds(DrawMark(mark, 400));
            // The bracket has to stand more than 2 pixels clear of the figure's edge, so a
            // slightly thicker or shifted figure does not pass for one.
            EXPECT_LT(bracketed.left(), plain.left() - 2);
            EXPECT_GT(bracketed.right(), plain.right() + 2);
            EXPECT_LT(bracketed.top(), plain.top());
            EXPECT_LT(mark->GetCachedRect().left(), plainArea.left());
            EXPECT_GT(mark->GetCachedRect().right(), plainArea.right());
            if (row.boundsTakeThem) {
                EXPECT_LT(mark->GetBoundRect().left(), plainBound.left());
                EXPECT_GT(mark->GetBoundRect().right(), plainBound.right());
            }
        }
        // Kind 0 takes the brackets away. Ink and bounds must then equal the plain values exactly,
        // which shows that no widening was left behind.
        int none = 0;
        mark->SetAttribute(MakeActionCode("BRAC"), 0, &none);
        EXPECT_EQ(kit::InkBounds(DrawMark(mark, 400)), plain);
        EXPECT_EQ(mark->GetBoundRect(), plainBound);
    }
}

// A bracketed note mark is taken by a press on a bracket, and a new size, or its undo, gives it the brackets of that
// size before it is drawn again (the view repaints what the bounds say).
TEST_F(MarkDrawingTest, ANoteMarksBracketsAreTakenByAPressAndFollowItsSize)
{
    auto* mark = Add<CScNoteMarkMsg>();
    mark->SetKind(31);
    int round = 1;
    mark->SetAttribute(MakeActionCode("BRAC"), 0, &round);
    const CMRect figure = mark->GetGlyphRect();
    const CMRect bound = mark->GetBoundRect();
    // The press below is aimed between these two edges, so there has to be a gap between them.
    ASSERT_LT(bound.left(), figure.left());
    // Halfway between the outer edge of the bounds and the figure, at the figure's middle height:
    // a point on the left bracket that the figure's own box does not hold.
    QPoint onBracket((bound.left() + figure.left()) / 2, figure.CenterPoint().y());
    EXPECT_EQ(mark->HitPart(nullptr, &onBracket), 0);
    // Two units outside the bounds, where a press has to miss. HitPart gives 0 for a hit and -1
    // for a miss.
    QPoint beyond(bound.left() - 2, figure.CenterPoint().y());
    EXPECT_EQ(mark->HitPart(nullptr, &beyond), -1);

    CMString name("Size");
    // The size is set inside a process so that it can be undone. If the process did not start, the
    // Undo further down would have nothing of this test to take back.
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("SymZ"), &score, &name, true));
    qint32 percent = 300;
    mark->SetAttribute(MakeActionCode("SymZ"), 0, &percent);
    CScActionProcess::EndProcess(false, &score, nullptr, false);
    // No draw comes between the new size and these readings. The bounds have to be right at once,
    // not after the next picture.
    const CMRect bigFigure = mark->GetGlyphRect();
    ASSERT_GT(bigFigure.right(), figure.right());
    EXPECT_GT(mark->GetBoundRect().right(), bigFigure.right());
    EXPECT_LT(mark->GetBoundRect().left(), bigFigure.left());

    // Draws at 300 % before the undo, so that the larger figure and brackets have been in use and
    // must be replaced when the size returns to 100.
    DrawMark(mark, 100);
    score.GetActionManager()->Undo();
    EXPECT_EQ(mark->GetSizePercent(), 100);
    EXPECT_EQ(mark->GetBoundRect(), bound);
}

// A mark free in its bar, selected by itself, points to its time in the bar, and its repaint area takes the arrow in
// while its bounds (what a press meets) stay its figure's; selected with others, or printed, it shows none.
TEST_F(MarkDrawingTest, AMarkSelectedAlonePointsToItsTime)
{
    const struct
    {
        const char* name;
        std::function<CScObject*()> make;
    } rows[] = {
        {"dynamic",
         [this] {
             auto* mark = Add<CScDynamicMsg>();
             mark->SetDynamicKind(5);
             return mark;
         }},
        {"technique text",
         [this] {
             auto* text = Add<CScExpressionMsg>();
             text->SetText(CMString(QStringLiteral("pizz.")));
             return text;
         }},
        {"free glyph",
         [this] {
             auto* mark = Add<CScSingleMarkMsg>();
             mark->SetKind(CScSingleMarkMsg::kPedalStart);
             return mark;
         }},
        {"guitar symbol",
         [this] {
             auto* mark = Add<CScGuitarMsg>();
             mark->SetKind(2);
             return mark;
         }},
        {"note mark",
         [this] {
             auto* mark = Add<CScNoteMarkMsg>();
             mark->SetKind(29);
             return mark;
         }},
        {"bar reprise sign", [this] { return Add<CScMeasReprizeMsg>(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CScObject* mark = row.make();
        // The second mark joins the selection later, to turn a single selection into a multiple
        // one.
        auto* other = Add<CScNoteMarkMsg>();
        other->SetKind(31);
        // The mark is put to the right of its time and above it. Its arrow therefore runs left and
        // down, which is why the repaint area is expected to grow at the left and at the bottom.
        mark->SetOffsetPoint(400, -200);
        DrawMark(mark, 100);
        // The reference area, from a draw at zoom 100 with nothing selected. The later areas are
        // compared with it after draws at the same zoom.
        const CMRect plain = mark->GetCachedRect();
        const CMRect bound = mark->GetBoundRect();
        ASSERT_FALSE(plain.IsRectEmpty());

        score.GetSelect()->ClearSelection(true);
        // The mark is selected through the score's selection and not just flagged, because the
        // arrow depends on whether it is selected alone.
        score.GetSelect()->AddSelectObject(mark, true);
        ASSERT_TRUE(mark->IsSelected());
        EXPECT_GT(kit::ColourCount(DrawMark(mark, 400), gColorSelection.rgb()), 0);
        // Drawn again at 100, since the colour check above used zoom 400 and the areas are
        // compared at one zoom.
        DrawMark(mark, 100);
        EXPECT_LT(mark->GetCachedRect().left(), plain.left() - 100);
        EXPECT_GT(mark->GetCachedRect().bottom(), plain.bottom() + 100);
        EXPECT_EQ(mark->GetBoundRect(), bound);

        // The mark is still selected alone, so it is printing that removes both the colour and the
        // arrow.
        EXPECT_EQ(kit::ColourCount(DrawMark(mark, 100, true), gColorSelection.rgb()), 0);
        EXPECT_EQ(mark->GetCachedRect(), plain);

        score.GetSelect()->AddSelectObject(other, true);
        ASSERT_TRUE(score.GetSelect()->IsMultiSelected());
        // The mark stays selected but is no longer alone. Its area must shrink back to the plain
        // one and not keep the room of the arrow.
        DrawMark(mark, 100);
        EXPECT_EQ(mark->GetCachedRect(), plain);
        score.GetSelect()->ClearSelection(true);
    }
}

// The property window's size, an arrow key and a staff size change reach a free glyph.
TEST_F(MarkDrawingTest, AFreeGlyphTakesItsSizeArrowKeysAndStaffSizeChange)
{
    auto* mark = Add<CScSingleMarkMsg>();
    mark->SetKind(CScSingleMarkMsg::kPedalStart);
    const QRect plain = kit::InkBounds(DrawMark(mark, 400));
    ASSERT_FALSE(plain.isNull());
    qint32 percent = 50;
    mark->SetAttribute(MakeActionCode("SymZ"), 0, &percent);
    EXPECT_EQ(mark->GetSizePercent(), 50);
    const QRect half = kit::InkBounds(DrawMark(mark, 400));
    // Half the size should give half the width; a sixth of the plain width is allowed for rounding
    // and strokes that do not scale evenly.
    EXPECT_NEAR(half.width(), plain.width() / 2, plain.width() / 6);

    // The arrow keys move what is selected.
    score.GetSelect()->AddSelectObject(mark, true);
    const CMPoint before(mark->GetPosX(), mark->GetPosY());
    // The request carries the distance to move, here 12 to the right. In the vertical request a
    // negative distance moves up.
    CScMoveRequest right{nullptr, 12, CMPoint()};
    mark->SetAttribute(MakeActionCode("OffX"), 0, &right);
    EXPECT_EQ(CMPoint(mark->GetPosX(), mark->GetPosY()), before + CMPoint(12, 0));
    CScMoveRequest up{nullptr, -6, CMPoint()};
    mark->SetAttribute(MakeActionCode("OffY"), 0, &up);
    // Both moves are measured from the same starting point, so this also shows that the vertical
    // move kept the 12 units gained before.
    EXPECT_EQ(CMPoint(mark->GetPosX(), mark->GetPosY()), before + CMPoint(12, -6));

    mark->SetStaffStepOffsetY(30);
    // Old size * 1000 + new size: from 24 to 12 the offset becomes 30 * 12 / 24 = 15.
    qint32 sizes = 24 * 1000 + 12;
    mark->SetAttribute(MakeActionCode("ChSS"), 0, &sizes);
    EXPECT_EQ(mark->GetStaffStepOffsetY(), 15);
    qint32 fromNothing = 0 * 1000 + 12;
    mark->SetAttribute(MakeActionCode("ChSS"), 0, &fromNothing);
    EXPECT_EQ(mark->GetStaffStepOffsetY(), 15) << "a size from nothing leaves it";
}

// A free glyph, a guitar symbol, a bar reprise sign, a dynamic and a technique text are met anywhere in their box,
// edges included, where no ink lies too, and nothing beyond; of them only the free glyph is met while it is hidden.
TEST_F(MarkDrawingTest, APlacedSignIsHitInItsWholeBoxAndOnlyAFreeGlyphWhenHidden)
{
    const struct
    {
        const char* name;
        std::function<CScObject*()> make;
        // The expected answer for a press in the middle of the box while the object is hidden.
        bool hitWhenHidden;
    } signs[] = {
        {"free glyph",
         [this] {
             auto* mark = Add<CScSingleMarkMsg>();
             mark->SetKind(CScSingleMarkMsg::kPedalStart);
             return mark;
         },
         true},
        {"guitar symbol",
         [this] {
             auto* mark = Add<CScGuitarMsg>();
             mark->SetKind(2);
             return mark;
         },
         false},
        {"bar reprise sign", [this] { return Add<CScMeasReprizeMsg>(); }, false},
        {"dynamic",
         [this] {
             auto* mark = Add<CScDynamicMsg>();
             mark->SetDynamicKind(5);
             return mark;
         },
         false},
        {"technique text",
         [this] {
             auto* text = Add<CScExpressionMsg>();
             text->SetText(CMString(QStringLiteral("pizz.")));
             return text;
         },
         false},
    };
    for (const auto& sign : signs) {
        SCOPED_TRACE(sign.name);
        CScObject* mark = sign.make();
        const CMRect box = mark->GetBoundRect();
        ASSERT_FALSE(box.IsRectEmpty());
        // The far edges, as the model counts them: the left edge and the width.
        const int right = box.left() + box.Width();
        const int bottom = box.top() + box.Height();
        const QPoint middle(box.CenterPoint().x(), box.CenterPoint().y());
        const struct
        {
            const char* name;
            QPoint point;
            bool hidden;
            short part;
        } rows[] = {
            {"the middle", middle, false, 0},
            {"the top left corner", QPoint(box.left(), box.top()), false, 0},
            {"the bottom right corner", QPoint(right, bottom), false, 0},
            {"just right of it", QPoint(right + 1, middle.y()), false, -1},
            {"just under it", QPoint(middle.x(), bottom + 1), false, -1},
            {"the middle while hidden", middle, true, sign.hitWhenHidden ? short(0) : short(-1)},
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.name);
            // Set for each row, so a hidden row cannot change the result of a row after it.
            mark->SetVisible(!row.hidden);
            // HitPart takes a pointer to a point that is not const, so each row passes a copy of
            // its own.
            QPoint point = row.point;
            EXPECT_EQ(mark->HitPart(nullptr, &point), row.part);
        }
    }
}

// A dynamic's brackets widen its bounds (the view repaints and frames them) but a press on a bracket beside the
// letters is not a press on the mark.
TEST_F(MarkDrawingTest, ADynamicIsHitOnItsLettersAndNotOnItsBrackets)
{
    auto* mark = Add<CScDynamicMsg>();
    mark->SetDynamicKind(5);
    int round = 1;
    mark->SetAttribute(MakeActionCode("BRAC"), 0, &round);
    const CMRect letters = mark->GetBodyRect();
    const CMRect bound = mark->GetBoundRect();
    ASSERT_FALSE(letters.IsRectEmpty());
    // The gap must be wider than one unit on both sides. The bracket presses lie one unit inside
    // the bounds and would otherwise fall on the letters' edge, which counts as a hit.
    ASSERT_LT(bound.left(), letters.left() - 1);
    ASSERT_GT(bound.left() + bound.Width(), letters.left() + letters.Width() + 1);
    const int y = letters.CenterPoint().y();
    const struct
    {
        const char* name;
        QPoint point;
        short part;
    } rows[] = {
        {"the letters' left edge", QPoint(letters.left(), y), 0},
        {"the letters' right edge", QPoint(letters.left() + letters.Width(), y), 0},
        {"the left bracket", QPoint(bound.left() + 1, y), -1},
        {"the right bracket", QPoint(bound.left() + bound.Width() - 1, y), -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QPoint point = row.point;
        EXPECT_EQ(mark->HitPart(nullptr, &point), row.part);
    }
}

TEST_F(MarkDrawingTest, ATechniqueTextDrawsInItsOwnFontAndSize)
{
    auto* text = Add<CScExpressionMsg>();
    text->SetText(CMString(QStringLiteral("con sord.")));
    text->SetFontName(CMString(QStringLiteral("Arial")));
    text->SetFontSize(12);
    const QImage twelve = DrawMark(text, 200);
    kit::SaveTestImage(twelve);
    const QRect at12 = kit::InkBounds(twelve);
    // The font size is changed on a text that has already been drawn, so the second picture also
    // shows that the old measure is not kept.
    text->SetFontSize(24);
    const QRect at24 = kit::InkBounds(DrawMark(text, 200));
    ASSERT_FALSE(at12.isEmpty());
    // It starts at its origin and stands on its baseline.
    EXPECT_NEAR(at12.left(), 150, 4);
    EXPECT_LE(at12.bottom(), 152);
    // Twice the font size should give about twice the width; half as much again is asked for,
    // which leaves room for hinting and spacing.
    EXPECT_GT(at24.width(), at12.width() * 3 / 2);
    // An empty text draws nothing, not even a placeholder.
    text->SetText(CMString());
    EXPECT_EQ(kit::InkCount(DrawMark(text, 200)), 0);
}

TEST_F(MarkDrawingTest, ASingleMarkGivenAnotherGlyphIsMeasuredAgain)
{
    auto* mark = Add<CScSingleMarkMsg>();
    mark->SetKind(0);
    // Drawn and measured as kind 0 first, so that a rectangle kept from that glyph would show up
    // after the change.
    DrawMark(mark, 100);
    const CMRect before = mark->GetBoundRect();
    // The pedal release sign is much wider than the caesura.
    mark->SetKind(CScSingleMarkMsg::kPedalRelease);
    auto* fresh = Add<CScSingleMarkMsg>();
    fresh->SetKind(CScSingleMarkMsg::kPedalRelease);
    // If both glyphs had the same width, the comparison below could pass with the old rectangle.
    ASSERT_NE(fresh->GetBoundRect().width(), before.width());
    EXPECT_EQ(mark->GetBoundRect(), fresh->GetBoundRect());
}

} // namespace
