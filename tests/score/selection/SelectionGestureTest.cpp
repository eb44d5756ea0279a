/*
 * Plays pointer gestures with modifier keys on the fixture's score: rubber bands, Shift drags of
 * several objects, and Alt or Alt+Shift presses that copy the selection. The copy tests put
 * objects into a fresh selection, press through the score, look for the copy in the target bar and
 * mostly undo it again. The Shift drags skip the press: they set the current edit object, the
 * mouse state and the start position by hand, then call the selection directly. Undo counts taken
 * before and after show that a gesture is one step. Hosts that record cursor shapes or warnings
 * are registered by address and replaced by a headless one before they go out of scope.
 */
#include "SelectionFixture.h"
#include "kit/HeadlessHost.h"

#include "foundation/shortkeys/CShortKeyPress.h"
#include "kit/InkCanvas.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/connectors/CScTie.h"
#include "score/core/KindCode.h"
#include "score/barsymbols/CScMeasReprizeMsg.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/dynamics/CScExpressionMsg.h"
#include "score/spacing/CScGuideBar.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/selection/CScClipboard.h"
#include "score/selection/CScSelectItem.h"
#include "score/selection/CScSelectRectItem.h"
#include "score/services/ScEditorHost.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

constexpr int kAlt = CShortKeyPress::kAlt;
constexpr int kShift = CShortKeyPress::kShift;

// Remembers the cursor shapes the selection asks for.
class CursorHost : public HeadlessScEditorHost
{
public:
    // Each shape is appended in the order it is asked for, so a test can still find one after the
    // drag has ended and another shape may have been set.
    QVector<int> shapes;
    int changes = 0;
    void SetBusyCursor(int shape) override { shapes << shape; }
    void SetProjectChanged() override { ++changes; }
};

// A symbol of 80 x 80 units.
class BoxSymbol : public CScObject
{
public:
    explicit BoxSymbol(CScObject* super) : CScObject(super) {}
    // The fixed size lets a test cut the box in two: with its left edge 40 units before a band's
    // right edge, 40 units lie inside the band and 40 outside.
    CMRect GetBoundRect() override { return CMRect(0, 0, 80, 80); }
};

using SelectionGestureTest = SelectionTest;

// A band around the first two of three chords of bar 1, in score coordinates.
struct Band
{
    // The top left and bottom right corners, so a drag between them runs right and down.
    QPoint from, to;
};

// Joins the page rectangles of the first two chords and widens the result by 30 units on the left,
// 150 above and 10 on the right and below. The right margin is small so that the third chord stays
// outside. The list must hold at least two chords, and they must already be in their bar for the
// rectangles to mean anything.
Band AroundFirstTwo(const QVector<CScStem*>& chords)
{
    const CMRect first = GetRectOnPages(chords[0]);
    const CMRect second = GetRectOnPages(chords[1]);
    return {QPoint(first.left() - 30, std::min(first.top(), second.top()) - 150),
            QPoint(second.right() + 10, std::max(first.bottom(), second.bottom()) + 10)};
}

TEST_F(SelectionGestureTest, AnAltRubberBandIsKeptAsAFilledItemHoldingWhatLiesWhollyInside)
{
    QVector<CScStem*> chords;
    for (int i = 0; i < 3; ++i)
        chords.append(AddChord(Bar(0, 1), 480 * i, {30}));
    const Band band = AroundFirstTwo(chords);
    auto* box = new BoxSymbol(Bar(0, 1));
    Bar(0, 1)->AddSubObject(box);
    const CMRect boxRect = GetRectOnPages(box);
    // Shifts the box by the difference between where it should be and where it is on the page. If
    // its left edge were at 500 and the band ended at 620, the offset would grow by 80, giving a
    // box from 580 to 660. Its top goes 20 units below the band's top, so only the right edge can
    // leave it out.
    box->SetOffsetPoint(box->GetPosX() + band.to.x() - 40 - boxRect.left(), box->GetPosY() + band.from.y() + 20 - boxRect.top());
    ASSERT_EQ(GetRectOnPages(box).left(), band.to.x() - 40) << "the band ends in the middle of the box";
    QPoint to = band.to;
    kit::Canvas canvas(800, 800);
    const int before = Steps();
    QPoint from = band.from;
    score.MouseDown(canvas.DC(), &from, kAlt);
    score.MouseMove(canvas.DC(), &to, kAlt);
    EXPECT_TRUE(score.MouseUp(canvas.DC(), &to, kAlt));
    EXPECT_EQ(Steps(), before + 1) << "one selection step";
    ASSERT_TRUE(Select()->IsRectSelectMode());
    const QVector<CScSelectItem*> items = Select()->GetItems();
    ASSERT_EQ(items.size(), 1);
    auto* kept = qobject_cast<CScSelectRectItem*>(items.first());
    ASSERT_NE(kept, nullptr);
    QVector<CScObject*> inside;
    // The kept band holds its own list of object items apart from the selection's item list, which
    // has just the band in it. The walk relies on that list holding object items only.
    for (CScObject* sub = kept->GetSelectObjectList()->GetFirstSubObject(); sub; sub = sub->GetNextObject())
        inside << qobject_cast<CScSelectObjectItem*>(sub)->GetSelectObject();
    EXPECT_EQ(inside, (QVector<CScObject*>{chords[0], chords[1]})) << "the box is only partly inside";

    Select()->DrawBackground(canvas.DC(), &score);
    const QImage& image = canvas.Finish();
    EXPECT_GT(kit::ColourCount(image, qRgb(255, 215, 206)), 100) << "the kept band is filled";
    kit::SaveTestImage(image);

    // A second Alt band is a second item.
    CScStem* other = AddChord(Bar(0, 2), 0, {30});
    const CMRect rect = GetRectOnPages(other);
    QPoint a(rect.left() - 20, rect.top() - 20), b(rect.right() + 20, rect.bottom() + 20);
    // The first band is still selected at this press, so a count of two shows that Alt adds a band
    // where a replaced selection would leave one.
    score.MouseDown(canvas.DC(), &a, kAlt);
    score.MouseMove(canvas.DC(), &b, kAlt);
    score.MouseUp(canvas.DC(), &b, kAlt);
    EXPECT_EQ(Select()->GetItems().size(), 2);
}

// Technique words Shift-dragged with a text over the next bar belong to that bar afterwards (they keep their
// place when the bars are laid out again), as the text does.
TEST_F(SelectionGestureTest, ShiftDraggedTechniqueWordsJoinTheBarTheyAreMovedOver)
{
    auto* words = new CScExpressionMsg(Bar(0, 1));
    words->SetText(CMString(QStringLiteral("pizz.")));
    words->SetOffsetPoint(20, -60);
    Bar(0, 1)->AddSubObject(words);
    auto* text = new CScTextMsg(Bar(0, 1));
    text->SetOffsetPoint(60, -200);
    Bar(0, 1)->AddSubObject(text);
    kit::PutSelectionInMode(Select(), 0);
    Select()->AddSelectObject(words, true);
    Select()->AddSelectObject(text, true);
    ASSERT_TRUE(Select()->IsMultiSelected());
    const CMPoint before = GetRectOnPages(words).topLeft();
    // The distance between the origins of the two neighbouring bars. A drag of exactly this length
    // puts the words at the same place in bar 2 that they had in bar 1.
    const int bar = Bar(0, 2)->GetPositionOnPages().x() - Bar(0, 1)->GetPositionOnPages().x();
    ASSERT_GT(bar, 100);

    // These three calls stand for the press. Only the difference between later pointer positions
    // and the start position matters, so the round 1000, 1000 need not lie on the text.
    CScObject::SetCurrentEditObject(text);
    Select()->SetMouseState(2);
    Select()->SetCurMousePos(CMPoint(1000, 1000));
    kit::Canvas canvas;
    QPoint end(1000 + bar, 1000);
    EXPECT_TRUE(Select()->MouseMove(canvas.DC(), &end, kShift));
    Select()->MouseUp(canvas.DC(), &end, kShift);
    // The words are made again in the bar they were carried over, and stay selected there.
    EXPECT_TRUE(words->IsDeleted());
    // Bar 2 held no technique words before the drag, so whatever is found here was put there by
    // it.
    auto* moved = qobject_cast<CScExpressionMsg*>(Bar(0, 2)->FindSubObject(ScKind::kExpression));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(QString(moved->GetText()), QStringLiteral("pizz."));
    EXPECT_TRUE(moved->IsSelected());
    // Page positions are compared because the new words have another bar as parent, so their
    // offset alone would not show the way they moved.
    EXPECT_EQ(GetRectOnPages(moved).topLeft() - before, CMPoint(bar, 0));
}

TEST_F(SelectionGestureTest, TheRubberBandIsFramedInDarkBlueWhileItFollowsThePointer)
{
    kit::Canvas canvas(700, 300);
    // In the gap between the two pages: nothing takes the press.
    const int gap = pages[0]->GetWidth() + 20;
    // The second page starts 200 units after the first one's right edge. The drag runs from 20 to
    // 170 units into that gap, so neither end touches a page.
    QPoint from(gap, 100), to(gap + 150, 900);
    score.MouseDown(canvas.DC(), &from, 0);
    EXPECT_TRUE(score.MouseMove(canvas.DC(), &to, 0));
    // The picture is taken before any release, since the frame belongs to the drag in progress.
    const QImage& image = canvas.Finish();
    EXPECT_GT(kit::ColourCount(image, qRgb(0, 0, 192)), 100);
    EXPECT_GT(kit::ColourCount(image, qRgb(255, 255, 255)), 700 * 300 / 2) << "the rest of the view stays";
    kit::SaveTestImage(image);
}

TEST_F(SelectionGestureTest, ShiftDraggingTwoTextsAndALyricMovesAllThreeInOneStep)
{
    CursorHost host;
    ScEditorHost::Register(&host);
    auto* text1 = new CScTextMsg(Bar(0, 1));
    text1->SetOffsetPoint(20, -200);
    Bar(0, 1)->AddSubObject(text1);
    auto* text2 = new CScTextMsg(Bar(1, 2));
    text2->SetOffsetPoint(40, -180);
    Bar(1, 2)->AddSubObject(text2);
    auto* lyric = new CScLyricMsg(Bar(0, 1));
    lyric->SetOffsetPoint(60, 120);
    Bar(0, 1)->AddSubObject(lyric);
    kit::PutSelectionInMode(Select(), 0);
    // The casts give the list one element type; three different pointer types would not compile in
    // a braced list.
    for (CScObject* object : {static_cast<CScObject*>(text1), static_cast<CScObject*>(text2),
                              static_cast<CScObject*>(lyric)})
        Select()->AddSelectObject(object, true);
    ASSERT_TRUE(Select()->IsMultiSelected());
    const QVector<CMPoint> before = {GetRectOnPages(text1).topLeft(), GetRectOnPages(text2).topLeft(),
                                     GetRectOnPages(lyric).topLeft()};

    // The press took the first text (its drag is the selection's).
    CScObject::SetCurrentEditObject(text1);
    Select()->SetMouseState(2);
    Select()->SetCurMousePos(CMPoint(1000, 1000));
    kit::Canvas canvas;
    const int steps = Steps();
    // Relative to the start the pointer is first at (30, -10) and then at (50, 20). The objects
    // have to end up (50, 20) away. Adding both distances would give (80, 10), so a move that
    // forgets what was already applied is noticed.
    QPoint halfway(1030, 990), end(1050, 1020);
    EXPECT_TRUE(Select()->MouseMove(canvas.DC(), &halfway, kShift));
    EXPECT_TRUE(Select()->MouseMove(canvas.DC(), &end, kShift));
    Select()->MouseUp(canvas.DC(), &end, kShift);
    // Both moves and the release count together, so the moves on the way must not leave steps of
    // their own.
    EXPECT_EQ(Steps(), steps + 1) << "one step for the whole drag";
    EXPECT_TRUE(host.shapes.contains(9)) << "the size-all cursor while several objects move";
    EXPECT_GT(host.changes, 0) << "the project counts as changed";
    const QVector<CMPoint> after = {GetRectOnPages(text1).topLeft(), GetRectOnPages(text2).topLeft(),
                                    GetRectOnPages(lyric).topLeft()};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(after[i] - before[i], CMPoint(50, 20)) << "object " << i;

    score.GetActionManager()->Undo();
    EXPECT_EQ(GetRectOnPages(text1).topLeft(), before[0]);
    EXPECT_EQ(GetRectOnPages(lyric).topLeft(), before[2]);
    // The host is a local object, so another one has to be registered before it is destroyed.
    kit::UseHeadless<ScEditorHost, HeadlessScEditorHost>();
}

TEST_F(SelectionGestureTest, AnAltPressOnOneSelectedTextCopiesItToThePointerInOneStep)
{
    auto* text = new CScTextMsg(Bar(0, 1));
    text->SetKind(3); // a title copied becomes a plain text
    text->SetText(QStringLiteral("Allegro"));
    Bar(0, 1)->AddSubObject(text);
    kit::PutSelectionInMode(Select(), 0);
    Select()->AddSelectObject(text, true);
    const CMPoint barOrigin = Bar(0, 3)->GetPositionOnPages();
    QPoint at(barOrigin.x() + 40, barOrigin.y() - 30);
    kit::Canvas canvas;
    const int steps = Steps();
    // The copy is made by the press itself; no move or release follows.
    EXPECT_TRUE(score.MouseDown(canvas.DC(), &at, kAlt));
    EXPECT_EQ(Steps(), steps + 1);
    auto* copy = qobject_cast<CScTextMsg*>(Bar(0, 3)->FindSubObject(ScKind::kText));
    ASSERT_NE(copy, nullptr) << "the copy stands in the bar under the pointer";
    EXPECT_EQ(copy->GetText(), QStringLiteral("Allegro"));
    EXPECT_EQ(copy->GetKind(), 0);
    EXPECT_EQ(text->GetSuperObject(), Bar(0, 1)) << "the original stays";
    // The part score pairs its staves and bars with the main score's through the ids set by the
    // fixture. Staff 0, bar 3 there is the counterpart of the target bar, and the undo below must
    // clear both places.
    EXPECT_NE(AllStaves(part)[0]->GetBarAt(3)->FindSubObject(ScKind::kText), nullptr) << "and in the part score";
    score.GetActionManager()->Undo();
    EXPECT_EQ(Bar(0, 3)->FindSubObject(ScKind::kText), nullptr);
    EXPECT_EQ(AllStaves(part)[0]->GetBarAt(3)->FindSubObject(ScKind::kText), nullptr);
}

// Undo steps that are not undone.
int UndoSteps(CScScore* score)
{
    // The action count includes steps that were undone and can still be redone. With 5 steps of
    // which 1 is undone this gives 4. Tests that undo and then press again need this number,
    // because the plain total would mix the undone step in.
    return score->GetActionManager()->GetActionCount() - score->GetActionManager()->GetRedoCount();
}

// Remembers the warnings the selection shows.
class WarningHost : public HeadlessScEditorHost
{
public:
    // Kept in order for counting; nothing is shown on screen.
    QStringList warnings;
    void ShowWarning(const QString& message) override { warnings << message; }
};

TEST_F(SelectionGestureTest, AnAltPressPutsACopiedMarkOnTheNoteAtThePointerOnlyWhereItCanStand)
{
    CScStem* source = AddChord(Bar(0, 1), 0, {30});
    auto* mark = new CScNoteMarkMsg(source);
    mark->SetKind(1);
    source->AddSubObject(mark);
    CScStem* chord = AddChord(Bar(0, 3), 0, {30});
    CScStem* marked = AddChord(Bar(0, 3), 960, {30});
    for (CScStem* each : {source, chord, marked})
        each->SetVoice(1);
    // The layout has to be done before the loop asks the guide bar for the x position of each
    // chord's time, and the chords must have their voice by then.
    Bar(0, 3)->UpdateLayoutAndSpacing(0);
    // A mark of the same kind as the copied one. This is what makes the second chord refuse the
    // copy, while the first chord has no mark at all.
    auto* same = new CScNoteMarkMsg(marked);
    same->SetKind(1);
    marked->AddSubObject(same);
    kit::Canvas canvas;
    const CMPoint origin = Bar(0, 3)->GetPositionOnPages();
    struct Case
    {
        const char* what;
        CScStem* target;
        bool carried;
    };
    const Case cases[] = {
        {"a chord without such a mark", chord, true},
        {"a chord that has one already", marked, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kit::PutSelectionInMode(Select(), 0);
        Select()->AddSelectObject(mark, true);
        // This is 0 for the bare chord and 1 for the marked one. After the press both have 1: the
        // first gained the copy, the second kept what it had.
        const int before = c.target->GetNoteMarks().size();
        // Over the note's time in its column, a little above the staff.
        const int x = Bar(0, 3)->GetSuperGuideBar()->GetPosXAtTime(c.target->GetTimePosition(), 0);
        // The x position comes from the bar's time column, so the pointer is 5 units right of the
        // chord's time and the press picks out that chord and not the other one in the bar.
        QPoint at(origin.x() + x + 5, origin.y() - 40);
        const int steps = UndoSteps(&score);
        EXPECT_TRUE(score.MouseDown(canvas.DC(), &at, kAlt));
        EXPECT_EQ(UndoSteps(&score), steps + 1);
        EXPECT_EQ(c.target->GetNoteMarks().size(), before + (c.carried ? 1 : 0));
        // Where no note takes it, it stays a mark of the bar.
        EXPECT_EQ(Bar(0, 3)->FindSubObject(ScKind::kNoteMark) != nullptr, !c.carried);
        // Without this undo the next case would start with the copy still in the bar or on the
        // chord, and its check for a mark left in the bar could mislead.
        score.GetActionManager()->Undo();
        EXPECT_EQ(c.target->GetNoteMarks().size(), before);
    }
    EXPECT_EQ(source->GetNoteMarks().size(), 1) << "the original stays on its note";
}

TEST_F(SelectionGestureTest, AnAltPressKeepsPageTextsOnThePageAndChordSymbolsInBars)
{
    WarningHost host;
    ScEditorHost::Register(&host);
    kit::Canvas canvas;
    const CMPoint origin = Bar(0, 3)->GetPositionOnPages();
    QPoint overBar(origin.x() + 40, origin.y() - 30);
    // Texts that belong to the page hang on this bar of the auxiliary system, not on one of the
    // visible bars, so the test looks here for the copied footer.
    CScBar* holder = pages[0]->GetAuxiSystemFirstBar();
    ASSERT_NE(holder, nullptr);
    // A footer (kind 5) copied over a bar goes onto the page; a plain text (kind 1) into the bar.
    for (int kind : {5, 1}) {
        SCOPED_TRACE(kind);
        auto* text = new CScTextMsg(Bar(0, 1));
        text->SetKind(static_cast<unsigned char>(kind));
        text->SetText(QStringLiteral("words"));
        Bar(0, 1)->AddSubObject(text);
        kit::PutSelectionInMode(Select(), 0);
        Select()->AddSelectObject(text, true);
        QPoint at = overBar;
        EXPECT_TRUE(score.MouseDown(canvas.DC(), &at, kAlt));
        // The two checks are opposites, so exactly one place may have the copy: kind 5 gives the
        // holder and no text in bar 3, kind 1 the reverse.
        EXPECT_EQ(holder->FindSubObject(ScKind::kText) != nullptr, kind == 5);
        EXPECT_EQ(Bar(0, 3)->FindSubObject(ScKind::kText) != nullptr, kind != 5);
        score.GetActionManager()->Undo();
    }
    // A chord symbol dropped on a page that shows no bar is not copied, and the user is told.
    CScPage* empty = AppendPage(&score);
    // Placed 200 units after the second page, like the pages of the fixture, so that a point on it
    // lies on no other page. No system is appended to it, hence it has no bars to offer.
    empty->SetPosX(pages[1]->GetPosX() + pages[1]->GetWidth() + 200);
    auto* symbol = new CScChordSymbolMsg(Bar(0, 1));
    Bar(0, 1)->AddSubObject(symbol);
    kit::PutSelectionInMode(Select(), 0);
    Select()->AddSelectObject(symbol, true);
    const CMRect page = empty->GetAbsoluteRect();
    QPoint offStaves(page.left() + 200, page.top() + 400);
    const int steps = UndoSteps(&score);
    EXPECT_TRUE(score.MouseDown(canvas.DC(), &offStaves, kAlt));
    CScBar* emptyHolder = empty->GetAuxiSystemFirstBar();
    // The page may have no such bar at all, which is as good as a bar without the symbol. The null
    // test must come first because the search is called on that bar.
    EXPECT_TRUE(!emptyHolder || !emptyHolder->FindSubObject(MakeKindCode("ChoS")));
    EXPECT_EQ(host.warnings.size(), 1);
    // The press still returns true, so it counts as handled although nothing was copied.
    EXPECT_EQ(UndoSteps(&score), steps) << "no step for a copy that was not made";
    kit::UseHeadless<ScEditorHost, HeadlessScEditorHost>();
}

// A copied dynamic belongs to the staff its own rule names for the point, as a placed one does: high over a
// staff it is the staff above's. A copied measure-repeat sign stands where its kind puts it in the bar.
TEST_F(SelectionGestureTest, AnAltPressGivesADynamicTheStaffItsRuleNamesAndARepeatSignItsPlace)
{
    kit::Canvas canvas;
    auto* dynamic = new CScDynamicMsg(Bar(1, 1));
    Bar(1, 1)->AddSubObject(dynamic);
    // The unit for both pointer heights below, taken from the staff itself so that the cases do
    // not depend on its size.
    const int s = Bar(1, 3)->GetSuperSystemStaff()->GetStaffHeightPt();
    const CMPoint lower = Bar(1, 3)->GetPositionOnPages();
    struct Case
    {
        const char* what;
        int y;
        CScBar* owner;
        CScBar* other;
    };
    const Case cases[] = {
        {"a line space over the staff", lower.y() - 4 * s, Bar(1, 3), Bar(0, 3)},
        {"six line spaces over its bottom line", lower.y() - 6 * s, Bar(0, 3), Bar(1, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kit::PutSelectionInMode(Select(), 0);
        Select()->AddSelectObject(dynamic, true);
        QPoint at(lower.x() + 40, c.y);
        const CMPoint pageOrigin = pages[0]->GetAbsolutePos();
        // The search takes a point relative to the page, while the press uses score coordinates,
        // so the page's position is subtracted.
        CMPoint onPage(at.x() - pageOrigin.x(), at.y() - pageOrigin.y());
        CMPoint local;
        // Both heights find the lower staff's bar. The different owners expected below therefore
        // come from the dynamic's own rule and not from which bar is nearest.
        ASSERT_EQ(pages[0]->FindBarAtPoint(&onPage, &local, false, false), Bar(1, 3))
            << "the pointer is nearest the lower staff";
        EXPECT_TRUE(score.MouseDown(canvas.DC(), &at, kAlt));
        EXPECT_NE(c.owner->FindSubObject(ScKind::kDynamic), nullptr);
        EXPECT_EQ(c.other->FindSubObject(ScKind::kDynamic), nullptr);
        // Takes the copy away so that the next case finds both bars without a dynamic.
        score.GetActionManager()->Undo();
    }

    CScGuideBar* column = Bar(0, 3)->GetSuperGuideBar();
    // The expected times depend on this length: 1920 / 2 = 960 is the middle of the bar, and 1920
    // - 1 = 1919 is the last time still inside it.
    ASSERT_EQ(column->GetBarDuration(), 1920);
    const CMPoint origin = Bar(0, 3)->GetPositionOnPages();
    for (const short kind : {0, 1}) {
        SCOPED_TRACE(kind);
        auto* sign = new CScMeasReprizeMsg(Bar(0, 1));
        sign->SetKind(kind);
        Bar(0, 1)->AddSubObject(sign);
        kit::PutSelectionInMode(Select(), 0);
        Select()->AddSelectObject(sign, true);
        // Dropped near the bar's start, well above its middle.
        QPoint at(origin.x() + 15, origin.y() - 30);
        EXPECT_TRUE(score.MouseDown(canvas.DC(), &at, kAlt));
        auto* copy = qobject_cast<CScMeasReprizeMsg*>(Bar(0, 3)->FindSubObject(ScKind::kMeasReprize));
        ASSERT_NE(copy, nullptr);
        // One bar repeated: the middle of the bar; two bars: over its closing bar line.
        EXPECT_EQ(copy->GetTimePosition(), kind == 0 ? 960 : 1919);
        // The pointer was 15 units right of the bar's origin and 30 above it. Neither number
        // survives in the copy: its sideways offset is zero and its height is one line space above
        // the origin.
        EXPECT_EQ(copy->GetTimeSliceOffsetX(), 0);
        EXPECT_EQ(copy->GetPosY(), -Bar(0, 3)->GetLineSpace());
        score.GetActionManager()->Undo();
        EXPECT_EQ(Bar(0, 3)->FindSubObject(ScKind::kMeasReprize), nullptr);
    }
}

TEST_F(SelectionGestureTest, AnAltShiftPressCopiesOneStaffsTextsIntoTheSameBarsOfAnother)
{
    // Every text gets the same kind and offset, so a copy can be checked against the fixed point
    // (30, -60) and told apart by its words.
    auto addText = [](CScBar* bar, const QString& words) {
        auto* text = new CScTextMsg(bar);
        text->SetKind(1);
        text->SetText(words);
        text->SetOffsetPoint(30, -60);
        bar->AddSubObject(text);
        return text;
    };
    CScTextMsg* first = addText(Bar(0, 1), QStringLiteral("dolce"));
    CScTextMsg* second = addText(Bar(0, 2), QStringLiteral("cresc."));
    CScTextMsg* elsewhere = addText(Bar(2, 1), QStringLiteral("pizz."));
    const CMPoint target = Bar(1, 3)->GetPositionOnPages();
    // The pointer is in bar 3, but the copies are expected in bars 1 and 2. It chooses the target
    // staff only; each copy keeps the bar number of its original.
    QPoint at(target.x() + 20, target.y() - 10);
    kit::Canvas canvas;
    const int altShift = kAlt | kShift;

    // Objects of two staves: nothing is copied.
    kit::PutSelectionInMode(Select(), 0);
    Select()->AddSelectObject(first, true);
    Select()->AddSelectObject(elsewhere, true);
    // The press is handled even when the selected objects come from staves 0 and 2 and no copy is
    // made.
    EXPECT_TRUE(score.MouseDown(canvas.DC(), &at, altShift));
    EXPECT_EQ(Bar(1, 1)->FindSubObject(ScKind::kText), nullptr);

    // Starts a new selection, leaving out the text of the other staff, so that the remaining two
    // share staff 0.
    kit::PutSelectionInMode(Select(), 0);
    Select()->AddSelectObject(first, true);
    Select()->AddSelectObject(second, true);
    const int steps = Steps();
    EXPECT_TRUE(score.MouseDown(canvas.DC(), &at, altShift));
    // Two texts are copied, into the main score and the part score, and all of it is one step to
    // undo.
    EXPECT_EQ(Steps(), steps + 1);
    for (int bar : {1, 2}) {
        auto* copy = qobject_cast<CScTextMsg*>(Bar(1, bar)->FindSubObject(ScKind::kText));
        ASSERT_NE(copy, nullptr) << "bar " << bar;
        EXPECT_EQ(copy->GetText(), bar == 1 ? QStringLiteral("dolce") : QStringLiteral("cresc."));
        EXPECT_EQ(copy->GetOffsetPoint(), CMPoint(30, -60));
        EXPECT_NE(AllStaves(part)[1]->GetBarAt(bar)->FindSubObject(ScKind::kText), nullptr) << "part score bar " << bar;
    }
    score.GetActionManager()->Undo();
    EXPECT_EQ(Bar(1, 1)->FindSubObject(ScKind::kText), nullptr);
    EXPECT_EQ(AllStaves(part)[1]->GetBarAt(2)->FindSubObject(ScKind::kText), nullptr);
}

TEST_F(SelectionGestureTest, AnAltShiftPressLeavesWhatHangsOnANoteAndCopiesTheRest)
{
    auto* text = new CScTextMsg(Bar(0, 1));
    text->SetKind(1);
    text->SetText(QStringLiteral("dolce"));
    text->SetOffsetPoint(30, -60);
    Bar(0, 1)->AddSubObject(text);
    CScStem* chord = AddChord(Bar(0, 2), 0, {30});
    auto* mark = new CScNoteMarkMsg(chord);
    // The mark is a child of the chord and not of the bar, which is the difference between the two
    // selected objects that this test is about.
    chord->AddSubObject(mark);
    kit::PutSelectionInMode(Select(), 0);
    Select()->AddSelectObject(text, true);
    Select()->AddSelectObject(mark, true);

    const CMPoint target = Bar(1, 3)->GetPositionOnPages();
    QPoint at(target.x() + 20, target.y() - 10);
    kit::Canvas canvas;
    const int steps = Steps();
    EXPECT_TRUE(score.MouseDown(canvas.DC(), &at, kAlt | kShift));
    // Leaving one of the two objects out neither cancels the copy nor changes the number of steps.
    EXPECT_EQ(Steps(), steps + 1);
    auto* copy = qobject_cast<CScTextMsg*>(Bar(1, 1)->FindSubObject(ScKind::kText));
    ASSERT_NE(copy, nullptr) << "the text is copied although a mark on a note is selected with it";
    EXPECT_EQ(copy->GetText(), QStringLiteral("dolce"));
    EXPECT_EQ(Bar(1, 2)->FindSubObject(ScKind::kNoteMark), nullptr) << "the mark stays with its note";
}

TEST_F(SelectionGestureTest, AnAltPressOnSelectedNotesDuplicatesThemAndLeavesTheClipboardAlone)
{
    auto* mine = new QMimeData;
    mine->setText(QStringLiteral("the user's words"));
    // The clipboard takes ownership of the data, so the test must not delete it.
    QGuiApplication::clipboard()->setMimeData(mine);
    CScStem* chord = AddChord(Bar(0, 1), 0, {30});
    kit::PutSelectionInMode(Select(), 0);
    Select()->AddSelectObject(chord, true);
    score.SetCaretBar(Bar(0, 3));
    kit::Canvas canvas;
    // Over a selection that is no single note an Alt press duplicates: the pointer shows the arrow.
    QPoint at(Bar(0, 3)->GetPositionOnPages().x() + 10, Bar(0, 3)->GetPositionOnPages().y());
    EXPECT_FALSE(score.SetMouseCursor(canvas.DC(), &at, kAlt));
    const int steps = Steps();
    EXPECT_TRUE(score.MouseDown(canvas.DC(), &at, kAlt));
    // Only an increase is required here; the number of steps a duplication takes is left open.
    EXPECT_GT(Steps(), steps);
    int copies = 0;
    // Counts the bar's direct children one by one, because FindSubObject would return a single
    // chord and could not tell one copy from two.
    for (CScObject* sub = Bar(0, 3)->GetFirstSubObject(); sub; sub = sub->GetNextObject())
        copies += sub->IsKindOf(ScKind::kStem) ? 1 : 0;
    EXPECT_EQ(copies, 1) << "the chord is copied into the bar under the pointer";
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("the user's words"));
    EXPECT_FALSE(CScClipboard::HasScoreData());
}

} // namespace

// Stands after the closing brace of the unnamed namespace, but the fixture alias declared inside
// it is still visible in the rest of this source file.
TEST_F(SelectionGestureTest, ARubberBandRoundEitherPieceOfATieBrokenBySystemsTakesTheTie)
{
    // The last chord of the first system tied to the first chord of the second.
    CScStem* before = AddChord(Bar(0, 3), 1440, {30});
    CScStem* after = AddChord(Bar(0, 4), 0, {30});
    CScTie* tie = before->GetNoteHead(0)->ToggleTieToNext(false);
    ASSERT_TRUE(tie);
    ASSERT_EQ(tie->GetEndNoteHead(), after->GetNoteHead(0));
    ASSERT_TRUE(tie->IsCrossSystem());
    const CMRect start = GetRectOnPages(before);
    const CMRect end = GetRectOnPages(after);
    // The bands reach 300 units below the first chord and 300 above the second, 600 together. With
    // more than 800 between the chords at least 200 stay free, so no band touches both systems.
    ASSERT_GT(end.top() - start.bottom(), 800) << "the systems stand one below the other";
    const int right = pages[0]->GetWidth();
    struct Case
    {
        const char* name;
        CMRect band;
        bool taken;
    };
    const Case cases[] = {
        // From the start chord to the page's right edge, where the first piece runs out.
        {"the first piece", CMRect(start.left() - 50, start.top() - 300, right, start.bottom() + 300), true},
        // From the page's left edge, where the second piece runs in, to the end chord.
        {"the second piece", CMRect(0, end.top() - 300, end.right() + 50, end.bottom() + 300), true},
        {"the start chord alone",
         CMRect(start.left() - 50, start.top() - 300, start.right() + 5, start.bottom() + 300), false},
        {"the end chord alone", CMRect(end.left() - 5, end.top() - 300, end.right() + 50, end.bottom() + 300),
         false},
    };
    for (const Case& c : cases) {
        // The third case expects the tie to be gone although the second has just selected it, so
        // each call has to begin a new selection. Only the tie is looked for; the chords may be
        // selected as well.
        Select()->SelectInRect(c.band, false);
        EXPECT_EQ(Objects(Select()).contains(tie), c.taken) << c.name;
    }
}
