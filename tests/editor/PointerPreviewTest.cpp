// The symbol waiting to be placed, drawn at the pointer into the view's overlay as the mouse moves over a
// score shown offscreen: the input chord, a palette accidental, rest and clef.

#include "EditorFixture.h"

#include "kit/SourceTree.h"
#include "score/barattributes/CScClefMsg.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/notes/CScVarietyMsg.h"
#include "score/selection/CScEdit.h"

#include <QPainter>

using namespace editortest;

namespace {

class PointerPreviewTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        score = kit::MakeNewScore({"Flute"}, 4);
        Attach(score.get());
        View()->resize(800, 1100);
        View()->SetViewMode(1);
        View()->SetZoomPercent(100);
        CScoreView::SetWorkingScoreView(View());
        CScoreView::SetMouseDown(false);
        Settle();
    }
    void TearDown() override
    {
        frame->DeleteDocument();
        score.reset();
        EditorTest::TearDown();
    }

    // A point of bar number in view pixels: dx model units right of its left edge, on its middle staff line.
    QPoint OnStaff(int number, int dx)
    {
        CScBar* bar = score->GetStaffAt(0)->GetBarAt(number);
        const CMPoint at = bar->GetPositionOnPages() + CMPoint(dx, -2 * bar->GetLineSpace());
        return View()->GetMDC()->LPtoDP(at);
    }

    // What is drawn on the part of the first page that the offscreen scroll area shows (fixed by Settle, as
    // the area's bars may come and go); the shot has the view's size, so that its pixels are view pixels.
    QImage Shot()
    {
        QImage shot(View()->size(), QImage::Format_ARGB32);
        shot.fill(Qt::black);
        QPainter painter(&shot);
        painter.drawPixmap(visible.topLeft(), View()->grab(visible));
        return shot;
    }
    // The first paint after an attachment arranges the pages; what is seen is known after it.
    void Settle()
    {
        View()->grab();
        const QRect page(View()->GetPageDeviceRect(score->GetPage(0)));
        visible = (page & View()->rect() & QRect(QPoint(0, 0), area->viewport()->size())).adjusted(2, 2, -2, -2);
    }

    // The box of the pixels that differ between two shots within 80 pixels of a point, in view pixels.
    static QRect ChangedNear(const QImage& before, const QImage& after, QPoint point)
    {
        const QRect window = QRect(point - QPoint(80, 80), QSize(161, 161)) & before.rect();
        QRect box;
        for (int y = window.top(); y <= window.bottom(); ++y)
            for (int x = window.left(); x <= window.right(); ++x)
                if (before.pixel(x, y) != after.pixel(x, y))
                    box |= QRect(x, y, 1, 1);
        return box;
    }

    // Starts placing the symbol: a new input chord (quarter, one head) for null, else a palette object.
    void Begin(const QMetaObject* meta)
    {
        if (meta)
            ASSERT_TRUE(score->GetEdit()->BeginCreateObject(meta));
        else
            score->GetEdit()->ResumeEdit();
        ASSERT_TRUE(score->GetEdit()->IsEditStatus());
    }

    std::unique_ptr<CScScore> score;
    QRect visible;
};

struct Symbol
{
    const char* name;
    const QMetaObject* meta;
    // How far from the pointer the drawing may reach, in view pixels (the clef stands on the whole staff, the
    // chord's stem reaches three spaces up).
    int reach;
};

const Symbol kSymbols[] = {
    {"input chord", nullptr, 30},
    {"accidental", &CScVarietyMsg::staticMetaObject, 20},
    {"rest", &CScRest::staticMetaObject, 20},
    {"clef", &CScClefMsg::staticMetaObject, 40},
};

TEST_F(PointerPreviewTest, EachSymbolIsDrawnAtThePointerAndMovesWithIt)
{
    for (const Symbol& symbol : kSymbols) {
        SCOPED_TRACE(symbol.name);
        // A suspended symbol would come back instead of a new input chord: each symbol gets a score of its own.
        frame->DeleteDocument();
        score = kit::MakeNewScore({"Flute"}, 4);
        Attach(score.get());
        Settle();
        const QImage before = Shot();
        Begin(symbol.meta);
        const QPoint first = OnStaff(1, 60);
        const QPoint second = OnStaff(2, 60);
        ASSERT_TRUE(visible.contains(first) && visible.contains(second));
        ASSERT_GT(second.x() - first.x(), 60);

        EXPECT_TRUE(View()->OnMouseMoveBody(first, 0));
        const QRect atFirst = ChangedNear(before, Shot(), first);
        ASSERT_FALSE(atFirst.isEmpty());
        EXPECT_TRUE(atFirst.adjusted(-symbol.reach, -symbol.reach, symbol.reach, symbol.reach).contains(first))
            << atFirst.x() << "," << atFirst.y() << " " << atFirst.width() << "x" << atFirst.height();
        EXPECT_LE(atFirst.width(), 2 * symbol.reach);
        EXPECT_LE(atFirst.height(), 3 * symbol.reach);
        // The overlay holds the picture for one paint only; the context was the view's for the move only.
        EXPECT_TRUE(ChangedNear(before, Shot(), first).isEmpty());
        EXPECT_EQ(score->GetEdit()->GetEditViewDC(), nullptr);

        EXPECT_TRUE(View()->OnMouseMoveBody(second, 0));
        const QImage moved = Shot();
        const QRect atSecond = ChangedNear(before, moved, second);
        // Nothing is left where the pointer was.
        EXPECT_TRUE(ChangedNear(before, moved, first).isEmpty());
        ASSERT_FALSE(atSecond.isEmpty());
        // The same picture, as far along as the pointer went.
        EXPECT_NEAR(atSecond.left() - atFirst.left(), second.x() - first.x(), 2);
        EXPECT_NEAR(atSecond.top(), atFirst.top(), 2);
        EXPECT_EQ(atSecond.size(), atFirst.size());
        // Nothing was placed by the moves.
        EXPECT_FALSE(score->GetEdit()->GetEditObject()->IsEditStarted());
        score->GetEdit()->EndEdit(false);
    }
}

TEST_F(PointerPreviewTest, TheInputChordShowsTheStaffStepUnderThePointer)
{
    Begin(nullptr);
    auto* chord = qobject_cast<CScStem*>(score->GetEdit()->GetEditObject());
    ASSERT_TRUE(chord);
    const QImage before = Shot();
    CScBar* bar = score->GetStaffAt(0)->GetBarAt(1);
    const int s = bar->GetLineSpace();
    // Two points a line space apart draw the head a line space apart: the preview stands on the step the
    // click would take, and a few units off the step make no difference.
    QVector<int> bottoms;
    for (int y : {-2 * s, -2 * s + s / 8, -3 * s}) {
        const QPoint at = View()->GetMDC()->LPtoDP(bar->GetPositionOnPages() + CMPoint(60, y));
        EXPECT_TRUE(View()->OnMouseMoveBody(at, 0));
        const QRect box = ChangedNear(before, Shot(), at);
        ASSERT_FALSE(box.isEmpty());
        bottoms << box.bottom();
    }
    EXPECT_EQ(bottoms[0], bottoms[1]);
    EXPECT_NEAR(bottoms[0] - bottoms[2], View()->GetMDC()->LPtoDP(s), 1);
    score->GetEdit()->EndEdit(false);
}

// The input chord shows the beat a click would put it on, not the pointer's own x: a pointer a little before
// or after the second beat draws the chord at the same place, and that is where the click puts it.
TEST_F(PointerPreviewTest, TheInputChordStandsOnTheBeatTheClickWouldTake)
{
    Begin(nullptr);
    const QImage before = Shot();
    CScBar* bar = score->GetStaffAt(0)->GetBarAt(1);
    const int s = bar->GetLineSpace();
    const int beatX = bar->GetSuperGuideBar()->GetPosXAtTime(score->GetNoteTicks(3, 0), 0);
    QVector<int> lefts;
    for (int dx : {-s / 2, s / 2}) {
        const QPoint at = View()->GetMDC()->LPtoDP(bar->GetPositionOnPages() + CMPoint(beatX + dx, -2 * s));
        EXPECT_TRUE(View()->OnMouseMoveBody(at, 0));
        const QRect box = ChangedNear(before, Shot(), at);
        ASSERT_FALSE(box.isEmpty());
        lefts << box.left();
    }
    EXPECT_EQ(lefts[0], lefts[1]) << "the preview followed the pointer between the beats";
    score->GetEdit()->EndEdit(false);
}

TEST_F(PointerPreviewTest, OverAChordOfTheVoiceTheInputChordShowsOnlyTheHeadItWouldAdd)
{
    // Middle C, a quarter at the start of the second bar.
    CScBar* bar = score->GetStaffAt(0)->GetBarAt(1);
    score->GetEdit()->ResumeEdit();
    score->SetCaretBarAndTime(bar, 0);
    QVector<char> keys(128, 0);
    keys[60] = 1;
    score->InsertNoteAtCaret(0, keys.data(), keys.size(), 0, false);
    CScObject* chord = bar->FindNoteAt(0, 1);
    ASSERT_TRUE(qobject_cast<CScStem*>(chord));
    View()->RefreshScoreViews(false);
    Shot();
    const QImage before = Shot();
    const int s = bar->GetLineSpace();
    const int lineSpace = View()->GetMDC()->LPtoDP(s);
    // On the middle line: over the chord the picture is its new head alone, away from it a whole chord.
    const QPoint over = View()->GetMDC()->LPtoDP(bar->GetPositionOnPages() +
                                                 CMPoint(chord->GetOffsetPoint().x(), -2 * s));
    const QPoint away = View()->GetMDC()->LPtoDP(bar->GetPositionOnPages() +
                                                 CMPoint(chord->GetOffsetPoint().x() + 12 * s, -2 * s));
    EXPECT_TRUE(View()->OnMouseMoveBody(over, 0));
    const QRect head = ChangedNear(before, Shot(), over);
    EXPECT_TRUE(View()->OnMouseMoveBody(away, 0));
    const QRect whole = ChangedNear(before, Shot(), away);
    ASSERT_FALSE(head.isEmpty());
    ASSERT_FALSE(whole.isEmpty());
    EXPECT_LE(head.height(), 2 * lineSpace);
    EXPECT_GE(whole.height(), 3 * lineSpace);
    score->GetEdit()->EndEdit(false);
}

TEST_F(PointerPreviewTest, OverABarOfNumberNotationTheInputChordStandsAtThePointerItself)
{
    CScBar* bar = score->GetStaffAt(0)->GetBarAt(1);
    bar->SetClefType(16);
    Begin(nullptr);
    const QImage before = Shot();
    const int s = bar->GetLineSpace();
    // A space and a quarter apart, off the grid of staff steps: no step snaps the picture, it follows the
    // pointer. The stem's tip stands in the white above the staff in both places.
    QVector<int> tips;
    QVector<int> pointers;
    for (int y : {-2 * s, -3 * s - s / 4}) {
        const QPoint at = View()->GetMDC()->LPtoDP(bar->GetPositionOnPages() + CMPoint(60, y));
        EXPECT_TRUE(View()->OnMouseMoveBody(at, 0));
        const QRect box = ChangedNear(before, Shot(), at);
        ASSERT_FALSE(box.isEmpty());
        tips << box.top();
        pointers << at.y();
    }
    EXPECT_EQ(tips[0] - tips[1], pointers[0] - pointers[1]);
    score->GetEdit()->EndEdit(false);
}

TEST_F(PointerPreviewTest, AScreenshotOfTheInputChordAndAClefAtThePointer)
{
    // For a person to look at: the chord over the second bar's middle line, then the clef over the third bar.
    Begin(nullptr);
    EXPECT_TRUE(View()->OnMouseMoveBody(OnStaff(1, 60), 0));
    const QImage chord = Shot();
    score->GetEdit()->EndEdit(false);
    Begin(&CScClefMsg::staticMetaObject);
    EXPECT_TRUE(View()->OnMouseMoveBody(OnStaff(2, 60), 0));
    QImage both = Shot();
    QPainter painter(&both);
    const QRect left(0, 0, OnStaff(2, 0).x(), both.height());
    painter.drawImage(left, chord, left);
    painter.end();
    EXPECT_TRUE(both.copy(visible).save(kit::OutputImagePath(QStringLiteral("ScoreViewChordAndClefPreview.png"))));
    score->GetEdit()->EndEdit(false);
}

} // namespace
