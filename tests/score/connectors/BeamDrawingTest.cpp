#include "../notes/NotesFixture.h"
#include "kit/HeadlessHost.h"

#include "../barattributes/SignatureDrawing.h"
#include "foundation/core/Colors.h"
#include "foundation/draw/CMDCUtils.h"
#include "score/connectors/CScBeam.h"
#include "score/connectors/CScMultiFermata.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/CScActionManager.h"
#include "score/notes/CScRest.h"
#include "score/parts/CScPart.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/services/ScPreferenceStates.h"

namespace {

constexpr QRgb kHandleColour = qRgb(132, 74, 0);

// Beams drawn by their chords one model unit to a pixel; the chord's frame starts kShift pixels right of
// the canvas's origin so that run-ins to the left stay on the canvas.
class BeamDrawingTest : public NotesTest
{
protected:
    static constexpr int kShift = 200;

    void SetUp() override
    {
        NotesTest::SetUp();
        PrepareMusicDrawing();
        CMDCUtils::CreateCMDCUtils();
    }
    void TearDown() override
    {
        CMDCUtils::DeleteCMDCUtils();
        NotesTest::TearDown();
    }
    CScBeam* Beam(CScBaseNote* from, CScBaseNote* to)
    {
        auto* beam = qobject_cast<CScBeam*>(upper->GetPart()->CreateMultiNodeObject(ScKind::kBeam));
        EXPECT_TRUE(beam->SetBeamNotes(from, to, true));
        return beam;
    }
    QImage Draw(CScStem* chord, bool printing = false)
    {
        SignatureCanvas canvas(LineSpace(), 800);
        canvas.DC()->SetPrintingState(printing);
        canvas.DC()->SetWindowOrg(kShift, 0);
        chord->Draw(canvas.DC(), &score);
        return canvas.Finish().copy();
    }
    // The first and last device columns with ink in the rows [top, bottom] of the chord's frame.
    static QPair<int, int> InkColumns(const QImage& image, int top, int bottom)
    {
        int first = -1;
        int last = -1;
        for (int x = 0; x < image.width(); ++x) {
            for (int y = top + SignatureCanvas::kOriginY; y <= bottom + SignatureCanvas::kOriginY; ++y) {
                if (y >= 0 && y < image.height() && kit::IsInk(image.pixel(x, y))) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
            }
        }
        return {first - SignatureCanvas::kOriginX - kShift, last - SignatureCanvas::kOriginX - kShift};
    }
};

TEST_F(BeamDrawingTest, ABeamOverASystemBreakRunsOutAndInByFourStaffSpaces)
{
    // Bars 0 and 1 in the first system, 2 and 3 in a second one.
    auto* page = qobject_cast<CScPage*>(Bar(0)->GetSuperObjectOfKind(ScKind::kPage));
    ASSERT_TRUE(page);
    auto* first = page->GetSystemAt(0);
    first->SetBarCount(2, true, true);
    kit::AppendSystem(page, 2);
    ASSERT_NE(Bar(1)->GetSuperObjectOfKind(ScKind::kSystem), Bar(2)->GetSuperObjectOfKind(ScKind::kSystem));

    CScStem* before = AddChord(Bar(1), 1680, 4, {37});
    CScStem* after = AddChord(Bar(2), 0, 4, {37});
    CScBeam* beam = Beam(before, after);
    ASSERT_TRUE(beam->IsSystemBreakAfter(before));
    ASSERT_TRUE(beam->IsSystemBreakBefore(after));
    const int s = LineSpace();
    const int t = beam->GetBeamThickness();

    // Rows of the beam line at each chord (its own stem end), clear of the heads.
    const QPair<int, int> out =
        InkColumns(Draw(before), before->GetLinePosY() - t / 2 + 1, before->GetLinePosY() + t / 2 - 1);
    EXPECT_NEAR(out.second, before->GetStemPosX() + 4 * s, 2) << "the run-out ends 4 S past the stem";
    const QPair<int, int> in =
        InkColumns(Draw(after), after->GetLinePosY() - t / 2 + 1, after->GetLinePosY() + t / 2 - 1);
    EXPECT_NEAR(in.first, after->GetStemPosX() - 4 * s, 2) << "the run-in starts 4 S before the stem";

    // Moving a break offset moves its run-out with it.
    before->SetBeamBreakOffsetX(static_cast<short>(s));
    const QPair<int, int> moved =
        InkColumns(Draw(before), before->GetLinePosY() - t / 2 + 1, before->GetLinePosY() + t / 2 - 1);
    EXPECT_NEAR(moved.second, before->GetStemPosX() + 5 * s, 2);
}

TEST_F(BeamDrawingTest, ASixteenthBetweenEighthsDrawsItsSecondLineAsAHookOfFourFifthsOfASpace)
{
    CScStem* a = AddChord(Bar(0), 0, 4, {37});
    CScStem* b = AddChord(Bar(0), 240, 5, {37});
    CScStem* c = AddChord(Bar(0), 360, 4, {37});
    CScBeam* beam = Beam(a, c);
    ASSERT_EQ(b->GetLeftBeamCount() + b->GetLeftPartialBeamCount() + b->GetRightBeamCount() +
                  b->GetRightPartialBeamCount(),
              3)
        << "one joining line on each side and one partial line";
    const int s = LineSpace();
    // The first chord draws the beam: measure in its frame, in the rows of the second line at the middle one.
    const int row = b->GetPosY() - a->GetPosY() + b->GetLinePosY() +
                    beam->GetLineLevel(b, 1) * beam->GetBeamLinePitch();
    const int stem = a->GetStemPosX() + CScBeam::GetStemDistanceX(a, b);
    // Only the columns near the middle stem: the outer stems cross these rows too.
    const QImage image = Draw(a);
    QPair<int, int> hook(-1, -1);
    for (int x = stem - s; x <= stem + s; ++x) {
        const int column = x + SignatureCanvas::kOriginX + kShift;
        if (kit::IsInk(image.pixel(column, row + SignatureCanvas::kOriginY))) {
            if (hook.first < 0)
                hook.first = x;
            hook.second = x;
        }
    }
    const bool right = b->GetRightPartialBeamCount() > 0;
    EXPECT_NEAR(right ? hook.first : hook.second, stem, 2) << "the hook starts at the stem";
    EXPECT_NEAR(hook.second - hook.first, s * 4 / 5, 2) << "and runs 0.8 of a space toward its side";
}

TEST_F(BeamDrawingTest, OuterStemsOfAFlatBeamEndAtTheBeamsOuterEdge)
{
    // Low notes take the stems up, high notes down; a flat beam of sixteenths or thirty-seconds stacks
    // its further lines toward the heads, so each end stem ends inside the outermost line.
    struct Case
    {
        int step;
        unsigned char type;
        unsigned char direction;
    };
    int bar = 0; // a bar of its own for each case
    for (const Case& c : {Case{30, 5, 1}, Case{46, 5, 2}, Case{30, 6, 1}, Case{46, 6, 2}}) {
        CScStem* a = AddChord(Bar(bar), 0, c.type, {c.step});
        CScStem* b = AddChord(Bar(bar), 240, c.type, {c.step});
        b->SetBasePosX(8 * LineSpace());
        CScBeam* beam = Beam(a, b);
        ASSERT_EQ(a->GetAutoStemType(), c.direction) << c.step;
        ASSERT_EQ(a->GetLinePosY(), b->GetLinePosY()) << "a flat beam";

        const bool up = c.direction == 1;
        // The row of ink farthest from the heads in the columns [from, to] of the chord's frame (the two
        // chords stand in one staff, so their frames share their rows).
        auto farthest = [&](const QImage& image, int from, int to) {
            int row = up ? image.height() : -1;
            for (int x = from; x <= to; ++x) {
                const int dx = x + SignatureCanvas::kOriginX + kShift;
                for (int y = 0; y < image.height(); ++y) {
                    if (dx >= 0 && dx < image.width() && kit::IsInk(image.pixel(dx, y)))
                        row = up ? std::min(row, y) : std::max(row, y);
                }
            }
            return row;
        };
        // The first chord draws the beam; halfway between the stems only the beam has ink.
        const int middle = (a->GetStemPosX() + b->GetPosX() - a->GetPosX() + b->GetStemPosX()) / 2;
        const int beamEdge = farthest(Draw(a), middle, middle);
        ASSERT_GE(beamEdge, 0);
        const int thickness = beam->GetBeamThickness();
        for (CScStem* chord : {a, b}) {
            const int stem = chord->GetStemPosX();
            const int stemEnd = farthest(Draw(chord), stem - 2, stem + 2);
            // Within the outermost line's band: not past it, and not short of it.
            const int past = up ? beamEdge - stemEnd : stemEnd - beamEdge;
            EXPECT_LE(past, 1) << "step " << c.step << " type " << int(c.type)
                               << (chord == a ? " first" : " last") << " stem sticks out";
            EXPECT_GE(past, -thickness) << "step " << c.step << " type " << int(c.type)
                                        << (chord == a ? " first" : " last") << " stem falls short";
        }
        ++bar;
    }
}

TEST_F(BeamDrawingTest, ASelectedBeamPrintsWithoutSelectionColourOrHandles)
{
    CScStem* a = AddChord(Bar(0), 0, 4, {37});
    CScStem* b = AddChord(Bar(0), 240, 4, {39});
    CScBeam* beam = Beam(a, b);
    score.GetSelect()->AddSelectObject(beam, true);
    ASSERT_TRUE(beam->IsSelected());

    // The handles are marks of control points: shown only while the preference shows them.
    struct ControlPointsHidden : HeadlessScPreferenceStates
    {
        bool GetState_CtrlPointVisible() const override { return false; }
    } hidden;
    ScPreferenceStates::Register(&hidden);
    EXPECT_EQ(kit::ColourCount(Draw(a, false), kHandleColour), 0);
    struct ControlPointsShown : HeadlessScPreferenceStates
    {
        bool GetState_CtrlPointVisible() const override { return true; }
    } shown;
    ScPreferenceStates::Register(&shown);
    const QImage screen = Draw(a, false);
    EXPECT_GT(kit::ColourCount(screen, gColorSelection.GetRGB()), 0);
    EXPECT_GT(kit::ColourCount(screen, kHandleColour), 0);

    const QImage paper = Draw(a, true);
    EXPECT_GT(kit::InkCount(paper), 0);
    EXPECT_EQ(kit::ColourCount(paper, gColorSelection.GetRGB()), 0);
    EXPECT_EQ(kit::ColourCount(paper, kHandleColour), 0);
    kit::UseHeadless<ScPreferenceStates, HeadlessScPreferenceStates>();
}

TEST_F(BeamDrawingTest, ABodyDragMovesBothEndStemsAndPlacesTheInnerOnesInOneUndoStep)
{
    QVector<CScBaseNote*> notes;
    const int steps[] = {37, 39, 38, 40};
    for (int i = 0; i < 4; ++i)
        notes.append(AddChord(Bar(0), 240 * i, 4, {steps[i]}));
    CScBeam* beam = Beam(notes.first(), notes.last());
    QVector<int> ends;
    for (CScBaseNote* note : notes)
        ends.append(note->GetLinePosY());

    kit::Canvas canvas;
    // A point on the beam's line halfway between the first two stems (absolute).
    auto stemEnd = [](CScBaseNote* note) {
        return note->GetAbsolutePos() + CMPoint(note->GetStemPosX(), note->GetLinePosY());
    };
    const CMPoint p1 = stemEnd(notes[0]);
    const CMPoint p2 = stemEnd(notes[1]);
    QPoint press((p1.x() + p2.x()) / 2, (p1.y() + p2.y()) / 2);
    ASSERT_EQ(beam->HitPart(canvas.DC(), &press), 0) << "the body";
    QPoint beside = press + QPoint(0, 8 * LineSpace());
    EXPECT_EQ(beam->HitPart(canvas.DC(), &beside), -1);

    // Selected before, so that the press changes no selection (a step of its own).
    score.GetSelect()->AddSelectObject(beam, true);
    // As under the view, the selection holds the pointer before it hands the press or a move on.
    score.GetSelect()->SetCurMousePos(CMPoint(press));
    ASSERT_TRUE(beam->MouseDown(canvas.DC(), &press, 0));
    QPoint to = press + QPoint(0, 4);
    score.GetSelect()->SetCurMousePos(CMPoint(to));
    beam->MouseMove(canvas.DC(), &to, 0);
    to = press + QPoint(0, 10);
    score.GetSelect()->SetCurMousePos(CMPoint(to));
    beam->MouseMove(canvas.DC(), &to, 0);
    beam->MouseUp(canvas.DC(), &to, 0);

    EXPECT_EQ(notes.first()->GetLinePosY(), ends.first() + 10);
    EXPECT_EQ(notes.last()->GetLinePosY(), ends.last() + 10);
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ(notes[i]->GetLinePosY(), beam->GetBeamPosYAt(notes[i])) << "inner stem " << i;

    score.GetActionManager()->Undo();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(notes[i]->GetLinePosY(), ends[i]) << "note " << i;
    EXPECT_FALSE(score.GetActionManager()->CanUndo()) << "one drag, one undo step";
}

// A beam lives in no bar: its rectangle lies in its notes' frame, the refresh area on the pages.
TEST_F(BeamDrawingTest, AnInvalidatedBeamRefreshesItsLinesWhereThePagesShowThem)
{
    CScStem* a = AddChord(Bar(0), 0, 4, {37});
    CScStem* b = AddChord(Bar(0), 240, 4, {44});
    CScBeam* beam = Beam(a, b);
    score.SetAbleToRefresh(true);
    score.SetRefreshRect(nullptr);
    beam->Invalidate();
    CMRect lines = beam->GetBoundRect();
    ASSERT_FALSE(lines.IsRectEmpty());
    ASSERT_NE(GetPositionOnPages(a), a->GetAbsolutePos()) << "the frames differ";
    lines.OffsetRect(GetPositionOnPages(a) - a->GetAbsolutePos());
    EXPECT_TRUE(score.GetRefreshRect().contains(lines));
}

TEST_F(BeamDrawingTest, SizeIsKeptWithinItsRange)
{
    CScBeam* beam = Beam(AddChord(Bar(0), 0, 4, {37}), AddChord(Bar(0), 240, 4, {37}));
    for (auto [given, kept] : {std::pair{0, 1}, std::pair{1000, 400}, std::pair{80, 80}}) {
        qint32 value = given;
        beam->SetAttribute(MakeActionCode("SymZ"), 0, &value);
        EXPECT_EQ(beam->GetSizePercent(), kept) << given;
    }
}

TEST_F(BeamDrawingTest, ARunOutDraggedLeftOfItsStemStopsAtTheStem)
{
    auto* page = qobject_cast<CScPage*>(Bar(0)->GetSuperObjectOfKind(ScKind::kPage));
    page->GetSystemAt(0)->SetBarCount(2, true, true);
    kit::AppendSystem(page, 2);
    CScStem* before = AddChord(Bar(1), 1680, 4, {37});
    CScStem* after = AddChord(Bar(2), 0, 4, {37});
    CScBeam* beam = Beam(before, after);
    const int B = beam->GetBreakExtensionLenX();

    kit::Canvas canvas;
    const CMPoint stem = before->GetAbsolutePos() + CMPoint(before->GetStemPosX(), before->GetLinePosY());
    QPoint handle = stem + CMPoint(B, 0);
    ASSERT_TRUE(beam->MouseDown(canvas.DC(), &handle, 0));
    ASSERT_EQ(beam->GetHitPartID(), 4);
    QPoint to = handle + QPoint(LineSpace(), 0);
    beam->MouseMove(canvas.DC(), &to, 0);
    EXPECT_EQ(before->GetBeamBreakOffsetX(), LineSpace());
    to = stem - CMPoint(3 * LineSpace(), 0);
    beam->MouseMove(canvas.DC(), &to, 0);
    beam->MouseUp(canvas.DC(), &to, 0);
    EXPECT_EQ(before->GetBeamBreakOffsetX(), -B) << "the run-out ends at the stem";
    score.GetActionManager()->Undo();
    EXPECT_EQ(before->GetBeamBreakOffsetX(), 0);
}

TEST_F(BeamDrawingTest, ARubberBandSelectsABeamOnlyAroundBothEndStemsAndAFlipTurnsIt)
{
    CScStem* a = AddChord(Bar(0), 0, 4, {37});
    CScStem* b = AddChord(Bar(0), 480, 4, {37});
    CScBeam* beam = Beam(a, b);
    const CMPoint p1 = a->GetAbsolutePos() + CMPoint(a->GetStemPosX(), a->GetLinePosY());
    const CMPoint p2 = b->GetAbsolutePos() + CMPoint(b->GetStemPosX(), b->GetLinePosY());
    EXPECT_FALSE(beam->SelectInRect(CMRect(p1.x() - 10, p1.y() - 10, p1.x() + 10, p1.y() + 10)));
    EXPECT_FALSE(beam->IsSelected());
    EXPECT_TRUE(beam->SelectInRect(CMRect(p1.x() - 10, p1.y() - 10, p2.x() + 10, p2.y() + 10)));
    EXPECT_TRUE(beam->IsSelected());

    const unsigned char side = a->GetAutoStemType();
    a->SetSelected(true);
    beam->SetAttribute(MakeActionCode("BaPl"), 0, nullptr);
    EXPECT_EQ(a->GetAutoStemType(), side) << "a selected chord flips the beam itself";
    a->SetSelected(false);
    beam->SetAttribute(MakeActionCode("BaPl"), 0, nullptr);
    EXPECT_NE(a->GetAutoStemType(), side);
    EXPECT_EQ(b->GetAutoStemType(), a->GetAutoStemType());
}

TEST_F(BeamDrawingTest, ARestThatOpensABeamDrawsIt)
{
    auto* rest = new CScRest(Bar(0));
    rest->SetTimePosition(0);
    rest->SetNoteDuration(4, 0);
    Bar(0)->AddSubObject(rest);
    CScStem* chord = AddChord(Bar(0), 240, 4, {37});
    CScBeam* beam = Beam(rest, chord);
    ASSERT_EQ(beam->GetFirstNoteInBeam(), rest);

    SignatureCanvas canvas(LineSpace(), 800);
    canvas.DC()->SetWindowOrg(kShift, 0);
    rest->Draw(canvas.DC(), &score);
    const QImage image = canvas.Finish();
    // The beam's line at the chord's stem end, left of the chord's stem.
    const int t = beam->GetBeamThickness();
    const int y = chord->GetPosY() + chord->GetLinePosY() - rest->GetPosY();
    const QPair<int, int> columns = InkColumns(image, y - t / 2 + 1, y + t / 2 - 1);
    const int stem = chord->GetPosX() - rest->GetPosX() + chord->GetStemPosX();
    EXPECT_NEAR(columns.second, stem, 3);
}

// A tuplet or a fermata over several notes that a rest opens is drawn by the rest in its own frame, as a chord
// draws one: drawn at the page's coordinates, those of a rest in a later bar went far to the right, past the
// system's end.
TEST_F(BeamDrawingTest, ARestThatOpensATupletOrAFermataDrawsItOverItsNotes)
{
    for (const bool fermata : {false, true}) {
        SCOPED_TRACE(fermata ? "fermata" : "tuplet");
        const int bar = fermata ? 2 : 1;
        auto* rest = new CScRest(Bar(bar));
        rest->SetTimePosition(0);
        rest->SetNoteDuration(4, 0);
        Bar(bar)->AddSubObject(rest);
        CScStem* second = AddChord(Bar(bar), 240, 4, {41});
        CScStem* third = AddChord(Bar(bar), 480, 4, {41});
        rest->SetVoice(second->GetVoice());
        ASSERT_GT(rest->GetAbsolutePos().x(), 0) << "the rest stands right of the page's origin";
        auto drawn = [&]() {
            SignatureCanvas canvas(LineSpace(), 800);
            canvas.DC()->SetWindowOrg(kShift, 0);
            rest->Draw(canvas.DC(), &score);
            return canvas.Finish().copy();
        };
        const QImage alone = drawn();
        CScObject* connector = upper->GetPart()->CreateMultiNodeObject(fermata ? ScKind::kMultiFermata : ScKind::kTuplet);
        if (fermata)
            ASSERT_TRUE(qobject_cast<CScMultiFermata*>(connector)->Connect(rest, third));
        else
            qobject_cast<CScTuplet*>(connector)->SetNotes(rest, third);
        const QImage image = drawn();
        // The ink the connector adds: some, and all of it over its notes, from the rest to the last chord.
        const int s = LineSpace();
        const int last = third->GetAbsolutePos().x() - rest->GetAbsolutePos().x();
        int added = 0;
        int outside = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (!kit::IsInk(image.pixel(x, y)) || kit::IsInk(alone.pixel(x, y)))
                    continue;
                ++added;
                const int at = x - SignatureCanvas::kOriginX - kShift;
                outside += at < -s || at > last + 2 * s ? 1 : 0;
            }
        }
        EXPECT_GT(added, 0) << "nothing drawn over the notes";
        EXPECT_EQ(outside, 0);
    }
}

} // namespace
