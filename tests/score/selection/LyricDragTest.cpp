// Dragging syllables with the mouse: along the verse line a syllable changes its time, with Ctrl held at the
// first move it lands on another system staff's first free verse line, and a hyphen run moves as one.
#include "SelectionFixture.h"

#include "foundation/shortkeys/CShortKeyPress.h"
#include "kit/HeadlessHost.h"
#include "kit/InkCanvas.h"
#include "score/selection/CScSelectItem.h"
#include "score/services/ScEditorHost.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

namespace {

// Modifier that the main-score Ctrl drag below hands to MouseMove. The part-score and cursor tests
// pass Qt::ControlModifier instead, the value the view sends.
constexpr int kCtrl = CShortKeyPress::kControl;

class LyricDragTest : public SelectionTest
{
protected:
    // Puts a finished syllable straight into the bar's chain, outside any drag. Tests that count
    // history steps read Steps() after this setup, so that only the gesture under test is
    // measured.
    CScLyricMsg* AddLyric(CScBar* bar, const QString& text, short verse, int time, int y)
    {
        auto* lyric = new CScLyricMsg(bar);
        lyric->SetText(text);
        lyric->SetVerse(verse);
        lyric->SetTimePosition(time);
        lyric->SetPosY(y);
        bar->AddSubObject(lyric);
        return lyric;
    }

    // Skips deleted syllables, because a replaced or undone object can still be met as an object
    // marked deleted. With several equal texts the first in chain order wins, so this suits words
    // but not the two "-" of a run. Returns null when no live match exists.
    static CScLyricMsg* FindLyric(CScBar* bar, const QString& text)
    {
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* lyric = qobject_cast<CScLyricMsg*>(sub);
            if (lyric && !lyric->IsDeleted() && lyric->GetText() == text)
                return lyric;
        }
        return nullptr;
    }

    static int CountLyrics(CScBar* bar)
    {
        int count = 0;
        // The && binds before the ?:, so the whole test picks 1 or 0: a sub-object counts only if
        // it is a syllable and not deleted. Hyphens count as well, which makes "Hal", "-", "-",
        // "lo" four.
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            count += qobject_cast<CScLyricMsg*>(sub) && !sub->IsDeleted() ? 1 : 0;
        return count;
    }

    // A press that took the object at its origin, then moves to each point and the release at the last one.
    void Drag(CScObject* object, const QVector<CMPoint>& points, const QVector<int>& modifiers,
              CScSelect* select = nullptr)
    {
        // Without a selection of its own the drag runs in the main score; a part-score test must
        // pass the part's selection. The two vectors run in parallel: modifiers needs an entry for
        // each point, and points must not be empty, because the release reads the last of both.
        if (!select)
            select = Select();
        kit::PutSelectionInMode(select, 0);
        select->ClearSelection(false);
        // The syllable must be selected and be the current edit object before the first move,
        // since these calls stand in for the press that would have done both.
        select->AddSelectObject(object, true);
        CScObject::SetCurrentEditObject(object);
        const CMPoint start = GetPositionOnPages(object);
        // The drag starts exactly at the object's origin, so there is no grab offset to subtract:
        // a pointer displaced by 30 units means an object displaced by 30 units.
        select->SetDragStartPos(start);
        select->SetMouseDownPos(CMPoint(0, 0));
        select->SetCurMousePos(start);
        select->SetMouseState(2);
        for (int i = 0; i < points.size(); ++i) {
            QPoint at(points[i].x(), points[i].y());
            EXPECT_TRUE(select->MouseMove(m_canvas.DC(), &at, modifiers[i])) << i;
        }
        // The release repeats the last move's point and modifiers, so it finishes the drag without
        // adding any distance.
        QPoint end(points.last().x(), points.last().y());
        select->MouseUp(m_canvas.DC(), &end, modifiers.last());
        // The current edit object is static, shared by all scores and tests, so it is cleared here
        // to keep a later gesture from finding this one's object.
        CScObject::SetCurrentEditObject(nullptr);
    }

    kit::Canvas m_canvas{800, 800};
};

TEST_F(LyricDragTest, HyphensOfOneVerseOnSuccessiveChordsFormOneRunThatEndsAtTheSystemBreak)
{
    // Bars 2 and 3 end the first system, bar 4 begins the second.
    for (int bar : {2, 3, 4})
        AddChord(Bar(0, bar), 0, {30});
    // A word directly before the run: it must neither start the run nor be counted as part of it.
    AddLyric(Bar(0, 1), "Hal", 0, 0, 120);
    CScLyricMsg* first = AddLyric(Bar(0, 2), "-", 0, 0, 120);
    CScLyricMsg* second = AddLyric(Bar(0, 3), "-", 0, 0, 120);
    // Same bar and same time as the second hyphen, so the verse number is the only thing that can
    // keep it out of the run.
    CScLyricMsg* otherVerse = AddLyric(Bar(0, 3), "-", 1, 0, 200);
    // Same verse and the very next bar after the second hyphen, so only the system break separates
    // them.
    CScLyricMsg* nextSystem = AddLyric(Bar(0, 4), "-", 0, 0, 120);
    EXPECT_EQ(first->GetNextHyphen(), second);
    EXPECT_EQ(second->GetPrevHyphen(), first);
    EXPECT_EQ(second->GetFirstHyphen(), first);
    EXPECT_EQ(first->GetLastHyphen(), second);
    EXPECT_EQ(otherVerse->GetPrevHyphen(), nullptr) << "verse 1 does not continue verse 0's run";
    EXPECT_EQ(nextSystem->GetPrevHyphen(), nullptr) << "a run stops at the system break";
    // A lone hyphen is its own first hyphen, whereas a word gives null. Callers can therefore tell
    // a run of one from no run at all.
    EXPECT_EQ(nextSystem->GetFirstHyphen(), nextSystem);
    EXPECT_EQ(FindLyric(Bar(0, 1), "Hal")->GetFirstHyphen(), nullptr) << "a word is no hyphen syllable";
    // The flag is set after the links were checked, and the neighbour's answer changes with it:
    // GetNextHyphen goes by the current state, not by what held when the syllables were added.
    second->SetOlded(true);
    EXPECT_EQ(first->GetNextHyphen(), nullptr) << "a hyphen of an old file joins no run";
}

TEST_F(LyricDragTest, AClickOnAHyphenSelectsItsWholeRunAndNothingBeyondIt)
{
    for (int bar : {1, 2, 3, 4})
        AddChord(Bar(0, bar), 0, {30});
    CScLyricMsg* hal = AddLyric(Bar(0, 1), "Hal", 0, 0, 120);
    CScLyricMsg* first = AddLyric(Bar(0, 2), "-", 0, 0, 120);
    CScLyricMsg* second = AddLyric(Bar(0, 3), "-", 0, 0, 120);
    CScLyricMsg* otherVerse = AddLyric(Bar(0, 3), "-", 1, 0, 200);
    AddLyric(Bar(0, 4), "-", 0, 0, 120);
    // One click: the syllable pressed, the full set expected afterwards, and the history steps the
    // release may add.
    struct Case
    {
        CScLyricMsg* clicked;
        QVector<CScObject*> selected;
        int steps; // what the release adds to the undo history
    };
    // The first case clicks the run's second hyphen, so the run has to be completed backwards as
    // well. The hyphen in bar 4 appears in no expected set, as it belongs to the next system.
    const Case cases[] = {
        {second, {second, first}, 1},
        {otherVerse, {otherVerse}, 0}, // a run of one: nothing to add, no step
        {hal, {hal}, 0},
    };
    for (const Case& c : cases) {
        // The press has selected the syllable; the release without a move completes the run.
        kit::PutSelectionInMode(Select(), 0);
        Select()->ClearSelection(false);
        Select()->AddSelectObject(c.clicked, true);
        CScObject::SetCurrentEditObject(c.clicked);
        const CMPoint at = GetPositionOnPages(c.clicked);
        Select()->SetDragStartPos(at);
        Select()->SetCurMousePos(at);
        Select()->SetMouseState(2);
        // Press and release share one point. That zero distance is what makes this a click rather
        // than a drag.
        QPoint release(at.x(), at.y());
        // Read after the syllable has been selected, so that only what MouseUp itself records is
        // counted.
        const int before = Steps();
        Select()->MouseUp(m_canvas.DC(), &release, 0);
        EXPECT_EQ(Steps(), before + c.steps) << c.clicked->GetText().toStdString();
        CScObject::SetCurrentEditObject(nullptr);
        QVector<CScObject*> selected = Objects(Select());
        // Equal size together with every expected object being present shows that nothing extra
        // was selected, without depending on the order of selection.
        EXPECT_EQ(selected.size(), c.selected.size()) << c.clicked->GetText().toStdString();
        for (CScObject* each : c.selected)
            EXPECT_TRUE(selected.contains(each)) << c.clicked->GetText().toStdString();
    }
}

TEST_F(LyricDragTest, AHyphenRunBetweenTwoSyllablesMovesAsOneAlongItsVerseLine)
{
    // One chord for each syllable, at times 0, 480, 960 and 1440, so the hyphens sit on successive
    // chords between the two words.
    for (int i = 0; i < 4; ++i)
        AddChord(Bar(0, 1), 480 * i, {30});
    CScLyricMsg* hal = AddLyric(Bar(0, 1), "Hal", 0, 0, 120);
    CScLyricMsg* first = AddLyric(Bar(0, 1), "-", 0, 480, 120);
    CScLyricMsg* second = AddLyric(Bar(0, 1), "-", 0, 960, 120);
    CScLyricMsg* lo = AddLyric(Bar(0, 1), "lo", 0, 1440, 120);
    // Without this link the drag would move a single hyphen and the checks on the run would mean
    // nothing, so the test stops here if it is missing.
    ASSERT_EQ(first->GetLastHyphen(), second);
    // Places are stored as numbers before the drag, because the drag may put other objects where
    // these syllables stood.
    const int halX = GetPositionOnPages(hal).x();
    const int loX = GetPositionOnPages(lo).x();
    const int firstX = GetPositionOnPages(first).x();
    const int secondX = GetPositionOnPages(second).x();
    const int steps = Steps();
    const CMPoint start = GetPositionOnPages(first);
    // Down towards the staff below as well: without Ctrl only the time changes.
    Drag(first, {start + CMPoint(10, 200), start + CMPoint(30, 400)}, {0, 0});
    EXPECT_EQ(Steps(), steps + 1) << "the drag is one step";
    EXPECT_EQ(CountLyrics(Bar(1, 1)), 0);
    ASSERT_EQ(CountLyrics(Bar(0, 1)), 4);
    // The live hyphens are gathered anew instead of being read through first and second, which the
    // drag may have replaced. FindLyric would not do, as both have the same text.
    QVector<CScLyricMsg*> hyphens;
    for (CScObject* sub = Bar(0, 1)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* lyric = qobject_cast<CScLyricMsg*>(sub);
        if (lyric && !lyric->IsDeleted() && lyric->GetText() == "-")
            hyphens.append(lyric);
    }
    ASSERT_EQ(hyphens.size(), 2);
    // Chain order says nothing certain about left and right, so sorting by page x makes index 0
    // the counterpart of first and index 1 that of second.
    std::sort(hyphens.begin(), hyphens.end(), [](CScLyricMsg* a, CScLyricMsg* b) {
        return GetPositionOnPages(a).x() < GetPositionOnPages(b).x();
    });
    // The points were at +10 and then +30 from the start, and the result is +30, not +40: each
    // move is measured from the drag's start and not added to the one before.
    EXPECT_EQ(GetPositionOnPages(hyphens[0]).x(), firstX + 30);
    EXPECT_EQ(GetPositionOnPages(hyphens[1]).x(), secondX + 30) << "the whole run moved";
    for (CScLyricMsg* hyphen : hyphens) {
        EXPECT_EQ(hyphen->GetVerse(), 0);
        // The qualified call reads the base class's value, whatever the syllable class declares
        // under that name. It is still 120 although the pointer went 400 units down.
        EXPECT_EQ(hyphen->CScObject::GetPosY(), 120) << "on its verse line";
    }
    EXPECT_EQ(GetPositionOnPages(FindLyric(Bar(0, 1), "Hal")).x(), halX);
    EXPECT_EQ(GetPositionOnPages(FindLyric(Bar(0, 1), "lo")).x(), loX);

    score.GetActionManager()->Undo();
    // Undo must bring back exactly the four syllables; a count above four would mean that moved
    // copies stayed alive beside the restored ones.
    ASSERT_EQ(CountLyrics(Bar(0, 1)), 4);
    EXPECT_FALSE(first->IsDeleted());
    EXPECT_FALSE(second->IsDeleted());
    EXPECT_EQ(GetPositionOnPages(first).x(), firstX);
    EXPECT_EQ(GetPositionOnPages(second).x(), secondX);
}

// Two taken lines on the target staff force the choice of a third, so landing on verse 2 shows
// that the line is searched for and not copied from the syllable's own verse 0.
TEST_F(LyricDragTest, ACtrlDragOntoAnotherSystemStaffLandsOnItsFirstFreeVerseLine)
{
    AddChord(Bar(0, 1), 0, {30});
    AddChord(Bar(1, 1), 0, {30});
    CScLyricMsg* la = AddLyric(Bar(0, 1), "la", 0, 0, 120);
    AddLyric(Bar(1, 1), "do", 0, 0, 120);
    AddLyric(Bar(1, 1), "re", 1, 0, 140);
    // 190 units below the bar's origin lies on neither of the existing lines at 120 and 140, so
    // the height found later can only come from the drop.
    const CMPoint target = Bar(1, 1)->GetPositionOnPages() + CMPoint(60, 190);
    const int steps = Steps();
    // Ctrl is let go on the way: the first move chose the drag.
    Drag(la, {target - CMPoint(0, 250), target}, {kCtrl, 0});
    EXPECT_EQ(Steps(), steps + 1);
    // The syllable is moved, not duplicated: its old bar is left without any.
    EXPECT_EQ(CountLyrics(Bar(0, 1)), 0);
    CScLyricMsg* landed = FindLyric(Bar(1, 1), "la");
    ASSERT_NE(landed, nullptr);
    EXPECT_EQ(landed->GetVerse(), 2) << "verses 0 and 1 hold syllables there";
    EXPECT_EQ(landed->CScObject::GetPosY(), 190) << "the new line stands where it was dropped";
    // The new height belongs to the staff as its line for verse 2, not only to the one syllable
    // that landed there.
    EXPECT_EQ(Bar(1, 1)->GetSuperSystemStaff()->GetVerseLineY(2), 190);

    score.GetActionManager()->Undo();
    EXPECT_EQ(FindLyric(Bar(1, 1), "la"), nullptr);
    CScLyricMsg* back = FindLyric(Bar(0, 1), "la");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetVerse(), 0);
}

// Repeats one downward drag with each combination of Ctrl on the two moves. What would change
// staff or verse in the main score may here change nothing but the horizontal offset.
TEST_F(LyricDragTest, InAPartScoreADragMovesOnlyTheSyllablesPlaceAlongItsLineWhateverTheModifiers)
{
    const QVector<CScStaff*> partStaves = AllStaves(part);
    CScSelect* select = part->GetSelect();
    // (first move's modifiers, second move's): Ctrl as the view sends it, from the start or let go on the way.
    const QVector<QVector<int>> gestures = {{0, 0}, {Qt::ControlModifier, Qt::ControlModifier},
                                            {Qt::ControlModifier, 0}, {0, Qt::ControlModifier}};
    for (int g = 0; g < gestures.size(); ++g) {
        const QVector<int>& modifiers = gestures[g];
        // Each gesture gets its own bar, 1 to 4, so a syllable left by an earlier round cannot
        // stand in the way.
        CScBar* bar = partStaves[0]->GetBarAt(1 + g);
        CScBar* below = partStaves[1]->GetBarAt(1 + g);
        AddChord(bar, 0, {30});
        auto* lyric = new CScLyricMsg(bar);
        lyric->SetText("la");
        lyric->SetTimePosition(0);
        lyric->SetPosY(120);
        bar->AddSubObject(lyric);
        // Empties the history that earlier rounds and the setup left, so that a count of exactly 1
        // after the release belongs to this drag.
        part->GetActionManager()->Reset();
        const CMPoint start = GetPositionOnPages(lyric);
        const short slice = lyric->GetTimeSliceOffsetX();
        const short step = lyric->GetStaffStepOffsetY();
        kit::PutSelectionInMode(select, 0);
        select->ClearSelection(false);
        select->AddSelectObject(lyric, true);
        CScObject::SetCurrentEditObject(lyric);
        select->SetDragStartPos(start);
        select->SetMouseDownPos(CMPoint(0, 0));
        select->SetCurMousePos(start);
        select->SetMouseState(2);
        // Mostly down, onto the staff below: the syllable's line stays, only its x follows.
        const CMPoint target = below->GetPositionOnPages() + CMPoint(start.x() - bar->GetPositionOnPages().x() + 14, 190);
        // Half of the 14 units sideways and half of the way down, so the pointer is already well
        // below the line when the first move selects the kind of drag.
        QPoint halfway(start.x() + 7, (start.y() + target.y()) / 2);
        QPoint end(target.x(), target.y());
        EXPECT_TRUE(select->MouseMove(m_canvas.DC(), &halfway, modifiers[0]));
        EXPECT_TRUE(select->MouseMove(m_canvas.DC(), &end, modifiers[1]));
        select->MouseUp(m_canvas.DC(), &end, modifiers[1]);
        CScObject::SetCurrentEditObject(nullptr);

        const QString gesture = QStringLiteral("modifiers %1, %2").arg(modifiers[0]).arg(modifiers[1]);
        EXPECT_FALSE(lyric->IsDeleted()) << qPrintable(gesture);
        EXPECT_EQ(lyric->GetSuperObject(), bar) << qPrintable(gesture);
        EXPECT_EQ(lyric->GetVerse(), 0) << qPrintable(gesture);
        // The time stays 0 while the time slice offset takes all 14 units. This is the difference
        // from the main score, where a drag along the line changes the time.
        EXPECT_EQ(lyric->GetTimePosition(), 0) << qPrintable(gesture);
        EXPECT_EQ(lyric->GetTimeSliceOffsetX(), slice + 14) << qPrintable(gesture);
        EXPECT_EQ(lyric->GetStaffStepOffsetY(), step) << qPrintable(gesture);
        EXPECT_EQ(GetPositionOnPages(lyric), start + CMPoint(14, 0)) << qPrintable(gesture);
        EXPECT_EQ(part->GetActionManager()->GetActionCount(), 1) << qPrintable(gesture);

        part->GetActionManager()->Undo();
        EXPECT_EQ(lyric->GetTimeSliceOffsetX(), slice) << qPrintable(gesture);
        EXPECT_EQ(GetPositionOnPages(lyric), start) << qPrintable(gesture);
    }
}

namespace {

// Records the requested cursor shape and leaves everything else to the headless host.
class CursorHost : public HeadlessScEditorHost
{
public:
    void SetBusyCursor(int shape) override { cursor = shape; }
    // -1 means that no shape was requested; the shapes expected below are 6 and 9.
    int cursor = -1;
};

} // namespace

// The cursor over a syllable shows where its drag goes: with Ctrl the main score's drag reaches any line, the
// part score's keeps to the syllable's line.
TEST_F(LyricDragTest, TheCursorOverASyllableShowsAnyLineWithCtrlOnlyInTheMainScore)
{
    CursorHost host;
    // The registry now refers to a local object, so another host has to be registered before this
    // function returns; the last line does that.
    ScEditorHost::Register(&host);
    struct Case
    {
        const char* what;
        CScBar* bar;
        int modifiers;
        int cursor;
    };
    const Case cases[] = {
        {"main score", Bar(0, 1), 0, 6},
        {"main score, Ctrl", Bar(0, 1), Qt::ControlModifier, 9},
        {"part score", AllStaves(part)[0]->GetBarAt(1), 0, 6},
        {"part score, Ctrl", AllStaves(part)[0]->GetBarAt(1), Qt::ControlModifier, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CScLyricMsg* lyric = AddLyric(c.bar, QStringLiteral("la"), 0, 0, 120);
        // The point is relative to the syllable: halfway from its origin to the top edge of its
        // text.
        QPoint on(0, lyric->GetTextRect().top() / 2);
        // Reset for each case, because otherwise the shape left by the previous case could satisfy
        // this one.
        host.cursor = -1;
        EXPECT_TRUE(lyric->SetMouseCursor(m_canvas.DC(), &on, c.modifiers));
        EXPECT_EQ(host.cursor, c.cursor);
    }
    // Puts the plain headless host back while the local one still exists, so no later test reaches
    // a destroyed host.
    kit::UseHeadless<ScEditorHost, HeadlessScEditorHost>();
}

TEST_F(LyricDragTest, InAPartScoreADraggedHyphenTakesItsWholeRunIntoTheSelection)
{
    // Both hyphens are in one bar, on the chords at 480 and 960, so the run forms without crossing
    // a bar line.
    CScBar* bar = AllStaves(part)[0]->GetBarAt(6);
    for (int i = 0; i < 3; ++i)
        AddChord(bar, 480 * i, {30});
    CScLyricMsg* first = AddLyric(bar, "-", 0, 480, 120);
    CScLyricMsg* second = AddLyric(bar, "-", 0, 960, 120);
    ASSERT_EQ(first->GetNextHyphen(), second);
    const int secondX = GetPositionOnPages(second).x();
    const CMPoint start = GetPositionOnPages(first);
    Drag(first, {start + CMPoint(5, 0), start + CMPoint(10, 0)}, {0, 0}, part->GetSelect());
    // The original pointer is still good here: a part-score drag shifts the syllable itself, by
    // the last point's 10 units.
    EXPECT_EQ(GetPositionOnPages(first).x(), start.x() + 10);
    EXPECT_EQ(GetPositionOnPages(second).x(), secondX) << "only the dragged syllable moves";
    EXPECT_TRUE(first->IsSelected());
    EXPECT_TRUE(second->IsSelected()) << "the run is selected with it";
}

// Uses the same Drag helper for a text, which has no verse line: it may follow the pointer freely,
// and crossing the bar line replaces it with a new object.
TEST_F(LyricDragTest, ATextMovedOntoAnotherBarIsMadeAgainUnderThatBar)
{
    auto* text = new CScTextMsg(Bar(0, 1));
    text->SetText(CMString("dolce"));
    text->SetOffsetPoint(20, -100);
    Bar(0, 1)->AddSubObject(text);
    const CMPoint start = GetPositionOnPages(text);
    // Same height relative to the bar as the start, at -100, but 40 units into the next bar, so
    // the only change of owner is from bar 1 to bar 2.
    const CMPoint target = Bar(0, 2)->GetPositionOnPages() + CMPoint(40, -100);
    const int steps = Steps();
    Drag(text, {start + CMPoint(10, 0), target}, {0, 0});
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(Bar(0, 1)->FindSubObject(ScKind::kText), nullptr);
    auto* moved = qobject_cast<CScTextMsg*>(Bar(0, 2)->FindSubObject(ScKind::kText));
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, text) << "a new text under the new bar";
    EXPECT_EQ(QString(moved->GetText()), QStringLiteral("dolce"));
    EXPECT_EQ(GetPositionOnPages(moved), target);
    // The selection passes to the new text, since the old one is no longer found under its bar.
    EXPECT_TRUE(moved->IsSelected());

    score.GetActionManager()->Undo();
    EXPECT_EQ(Bar(0, 2)->FindSubObject(ScKind::kText), nullptr);
    // Undo brings back the very same object, not another copy, so pointers held from before the
    // drag are valid again.
    EXPECT_EQ(Bar(0, 1)->FindSubObject(ScKind::kText), text);
    EXPECT_EQ(GetPositionOnPages(text), start);
}

} // namespace
