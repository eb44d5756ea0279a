/*
 * Checks how CScBaseTieSlur stores, reshapes, edits and draws a curve, using a small concrete
 * subclass whose end points are plain fields. The fixture starts each test with a fresh curve from
 * (100, 400) to (700, 400), so ratios are taken of 600 units unless a test moves the points.
 * Storage tests feed tagged values through Read or save and reload through RoundTrip. Mouse tests
 * run Press, DragTo and Release in that order, then look at offsets, vectors and the undo stack.
 * Drawing tests count ink on a canvas at four units to a pixel. The registered preferences are
 * shared state, so a test that replaces them puts the headless ones back before it ends.
 */
#include "../structure/StructureFixture.h"
#include "kit/HeadlessHost.h"

#include "kit/Bytes.h"
#include "kit/InkCanvas.h"
#include "score/connectors/CScBaseTieSlur.h"
#include "score/core/CScActionManager.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScPreferenceStates.h"

#include <QBuffer>

#include <memory>

namespace {

// A curve between points given by the test, with the stored offsets added, as a leaf would place it.
class FixedCurve : public CScBaseTieSlur
{
public:
    using CScBaseTieSlur::CScBaseTieSlur;
    // The offset is added on each call, so a drag that changes the stored offset moves the point
    // while the field keeps the place the test gave.
    CMPoint GetStartPoint() override { return start + GetStartOffset(); }
    CMPoint GetEndPoint() override { return end + GetEndOffset(); }
    // The virtual points are the inner ends of a curve broken over two systems: the first piece
    // runs from start to virEnd, the second from virStart to end. They matter to tests that set
    // cross.
    CMPoint GetVirStartPoint() override { return virStart + GetVirStartOffset(); }
    CMPoint GetVirEndPoint() override { return virEnd + GetVirEndOffset(); }
    bool IsCrossSystem() override { return cross; }
    bool IsStartPageVisible() override { return true; }
    bool IsEndPageVisible() override { return true; }
    int GetStaffSize() override { return staffSize; }
    // The curve stands in for its own start note, so no notes or bars have to be built.
    CScObject* GetStartNoteObject() override { return this; }

    CMPoint start;
    CMPoint end;
    CMPoint virStart;
    CMPoint virEnd;
    bool cross = false;
    int staffSize = 20;
};

// Changes one answer of the headless preferences and inherits the rest. It takes effect while
// registered with ScPreferenceStates, and the registration has to be replaced before the object
// goes out of scope.
class ShowHidden : public HeadlessScPreferenceStates
{
public:
    bool GetState_HidenObjectVisible() const override { return true; }
};

class ShowControlPoints : public HeadlessScPreferenceStates
{
public:
    bool GetState_CtrlPointVisible() const override { return true; }
};

class CScBaseTieSlurTest : public StructureTest
{
protected:
    void SetUp() override
    {
        StructureTest::SetUp();
        curve = std::make_unique<FixedCurve>(&score);
        curve->start = CMPoint(100, 400);
        curve->end = CMPoint(700, 400);
    }
    void TearDown() override
    {
        // The curve was built on the score and must go before the fixture tears down what lies
        // beneath it.
        curve.reset();
        StructureTest::TearDown();
    }
    // Feeds one tagged value to the curve's reader.
    bool Read(CScBaseTieSlur* target, int tag, const char* hex)
    {
        // QBuffer works on this array through a pointer and does not copy it, so the array has to
        // outlive the buffer. The tag is passed separately; the hex holds the value's bytes alone.
        QByteArray bytes = kit::FromHex(hex);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return target->ReadProperty(&buffer, static_cast<char>(tag), nullptr);
    }
    // Writes the curve's properties and reads them into a fresh curve.
    std::unique_ptr<FixedCurve> RoundTrip(CScBaseTieSlur* source)
    {
        QByteArray bytes = OwnProperties(source);
        // The copy receives stored properties only. Its points and cross flag keep their defaults,
        // so a caller that compares vectors, which depend on the width of a piece, must set those
        // first.
        auto copy = std::make_unique<FixedCurve>(&score);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // Each turn takes at least the tag byte, so the loop ends even when a property is refused.
        // A reader that consumed too few or too many bytes would show up as a wrong tag on the
        // next turn.
        while (!buffer.atEnd()) {
            char tag = 0;
            EXPECT_TRUE(buffer.getChar(&tag));
            EXPECT_TRUE(copy->ReadProperty(&buffer, tag, nullptr))
                << "tag " << int(static_cast<unsigned char>(tag));
        }
        return copy;
    }
    void Press(CMDC* dc, CMPoint at, int flags = 0)
    {
        QPoint point = at;
        curve->MouseDown(dc, &point, flags);
    }
    void DragTo(CMDC* dc, CMPoint at)
    {
        QPoint point = at;
        curve->MouseMove(dc, &point, 0);
    }
    void Release(CMDC* dc)
    {
        // The release is reported at (0, 0), far from the drag, so the expected results also show
        // that the last move decides where things end.
        QPoint point;
        curve->MouseUp(dc, &point, 0);
    }

    CScScore score;
    std::unique_ptr<FixedCurve> curve;
};

TEST_F(CScBaseTieSlurTest, ANewCurveWritesNoCurveTags)
{
    CScObject plain;
    // A plain object gives the bytes every object writes. Equality means that a curve with default
    // values adds nothing of its own to them.
    EXPECT_EQ(kit::Hex(OwnProperties(curve.get())), kit::Hex(OwnProperties(&plain)));
}

TEST_F(CScBaseTieSlurTest, APartlyDottedKindWithoutACountHasOneDividingPointInTheMiddle)
{
    // Tag 58 carries the line kind in one byte. Tag 83 carries the count in two bytes, low byte
    // first, so "02 00" is 2.
    ASSERT_TRUE(Read(curve.get(), 58, "06"));
    EXPECT_EQ(curve->GetLineKind(), 6);
    EXPECT_EQ(curve->GetCenterCtrlCount(), 1);
    EXPECT_EQ(curve->GetCenterCtrlXRatio(0), 0);
    // A count stored after the kind wins.
    ASSERT_TRUE(Read(curve.get(), 83, "02 00"));
    EXPECT_EQ(curve->GetCenterCtrlCount(), 2);
}

TEST_F(CScBaseTieSlurTest, TheDividingPointCountIsClampedAndAReSavedCurveLoads)
{
    ASSERT_TRUE(Read(curve.get(), 58, "05"));
    // The stored 200 is brought down to 8, which matches the entries 0 to 7 that can be saved. At
    // the other end, -1 below becomes 0.
    ASSERT_TRUE(Read(curve.get(), 83, "C8 00")); // 200
    EXPECT_EQ(curve->GetCenterCtrlCount(), 8);
    ASSERT_TRUE(Read(curve.get(), 74, "1E 00")); // entry 7, the last with a tag
    EXPECT_EQ(curve->GetCenterCtrlXRatio(7), 30);
    std::unique_ptr<FixedCurve> copy = RoundTrip(curve.get());
    EXPECT_EQ(copy->GetCenterCtrlCount(), 8);
    EXPECT_EQ(copy->GetCenterCtrlXRatio(7), 30);
    ASSERT_TRUE(Read(copy.get(), 83, "FF FF")); // -1
    EXPECT_EQ(copy->GetCenterCtrlCount(), 0);
    EXPECT_FALSE(Read(copy.get(), 83, "05")) << "a short value fails";
}

TEST_F(CScBaseTieSlurTest, APartlyDottedCurveWithoutDividingPointsKeepsNoneThroughASave)
{
    curve->SetLineKind(0);
    curve->ChangeLineKind(5);
    // Zero has to be written out explicitly: a partly dotted kind read without a count gets one
    // dividing point, so leaving the zero out would bring a point back on loading.
    curve->ChangeCenterCtrlCount(0);
    ASSERT_EQ(curve->GetCenterCtrlCount(), 0);
    std::unique_ptr<FixedCurve> copy = RoundTrip(curve.get());
    EXPECT_EQ(copy->GetLineKind(), 5);
    EXPECT_EQ(copy->GetCenterCtrlCount(), 0);
}

TEST_F(CScBaseTieSlurTest, ACurveBrokenOverASystemKeepsItsSecondPieceThroughASave)
{
    curve->cross = true;
    curve->virEnd = CMPoint(900, 400);
    curve->virStart = CMPoint(50, 900);
    curve->end = CMPoint(300, 900);
    curve->SetVirEndOffset(7, -3);
    curve->SetVirStartOffset(-5, 2);
    curve->SetVirEndVector(-40, -30);
    curve->SetVirStartVector(60, -25);
    std::unique_ptr<FixedCurve> copy = RoundTrip(curve.get());
    // Vectors come back as a ratio times the width of their piece, so the copy needs the same
    // geometry before they can be compared. The comparison is with what the source reads back, not
    // with the numbers set, because rounding to whole ratios may shift x.
    copy->cross = true;
    copy->start = curve->start;
    copy->virEnd = curve->virEnd;
    copy->virStart = curve->virStart;
    copy->end = curve->end;
    EXPECT_EQ(copy->GetVirEndOffset(), CMPoint(7, -3));
    EXPECT_EQ(copy->GetVirStartOffset(), CMPoint(-5, 2));
    EXPECT_EQ(copy->GetVirEndXVectorRatio(), curve->GetVirEndXVectorRatio());
    EXPECT_EQ(copy->GetVirStartVector(), curve->GetVirStartVector());
    // Once a virtual vector is set, it takes precedence over the default mirrored from the other
    // end.
    EXPECT_EQ(copy->GetVirEndVectorOrDefault(), curve->GetVirEndVector());
}

TEST_F(CScBaseTieSlurTest, VectorsAreStoredAsRatiosOfTheirPiece)
{
    curve->end = CMPoint(300, 400); // 200 wide
    // -3 of 200 units is -1.5 percent, which rounds to -2 and reads back as -4. The y part is kept
    // in plain units, so 5 stays 5.
    curve->SetStartVector(-3, 5);
    EXPECT_EQ(curve->GetStartXVectorRatio(), -2);
    EXPECT_EQ(curve->GetStartVector(), CMPoint(-4, 5));
    curve->SetEndVector(3, 0);
    EXPECT_EQ(curve->GetEndXVectorRatio(), 2) << "a half rounds away from zero";
    curve->end = curve->start; // no width: the ratio is the displacement times 100
    // With no width to divide by, 7 is stored as 700. The vector points up, since y grows
    // downwards, and gives direction 1; the downward (0, 4) below gives 2.
    curve->SetStartVector(7, -2);
    EXPECT_EQ(curve->GetStartXVectorRatio(), 700);
    EXPECT_EQ(curve->GetCurveDirection(), 1);
    curve->SetStartVector(0, 4);
    EXPECT_EQ(curve->GetCurveDirection(), 2);
}

TEST_F(CScBaseTieSlurTest, UnsetVirtualVectorsMirrorTheEndVectors)
{
    curve->cross = true;
    curve->virEnd = CMPoint(500, 400);
    curve->virStart = CMPoint(100, 900);
    curve->end = CMPoint(500, 900);
    // Both pieces are 400 wide, so 80 and -60 are exactly 20 and -15 percent and no rounding blurs
    // the comparison. Mirroring turns the sign of x and keeps y.
    curve->SetStartVector(80, -30);
    curve->SetEndVector(-60, -20);
    EXPECT_EQ(curve->GetVirEndVectorOrDefault(), CMPoint(-80, -30));
    EXPECT_EQ(curve->GetVirStartVectorOrDefault(), CMPoint(60, -20));
}

TEST_F(CScBaseTieSlurTest, LineKindChanges)
{
    struct Step
    {
        int kind;
        // True sets the kind and then asks for a count, which is the only case that uses argument;
        // false changes the kind alone.
        bool countCommand;
        int argument;
        QVector<int> ratios; // the 15 entries' first few, then zeros
        int count;
    };
    // The steps run in order on one curve, each starting from what the last one left. Ratios count
    // from the middle, with the ends at -50 and 50: three points fall on the quarters, -25, 0 and
    // 25, and two on the thirds, 33 - 50 = -17 and 66 - 50 = 16.
    const Step steps[] = {
        {5, false, 0, {0}, 1},
        {5, true, 3, {-25, 0, 25}, 3},
        {6, false, 0, {-25, 0, 25}, 3}, // between 5 and 6 the user's points stay
        {6, true, 2, {-17, 16}, 2},
        {0, false, 0, {}, 0},
        {1, true, 3, {}, 0}, // only kinds 5 and 6 take a count
    };
    for (const Step& step : steps) {
        if (step.countCommand) {
            curve->ChangeLineKind(static_cast<unsigned char>(step.kind));
            curve->ChangeCenterCtrlCount(static_cast<short>(step.argument));
        } else {
            curve->ChangeLineKind(static_cast<unsigned char>(step.kind));
        }
        EXPECT_EQ(curve->GetLineKind(), step.kind);
        EXPECT_EQ(curve->GetCenterCtrlCount(), step.count) << "kind " << step.kind;
        // All 15 entries are compared, and value() gives 0 past the listed ones. This catches
        // leftovers: going from three points to two must also clear the 25 in entry 2.
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(curve->GetCenterCtrlXRatio(i), step.ratios.value(i, 0))
                << "kind " << step.kind << " entry " << i;
    }
}

TEST_F(CScBaseTieSlurTest, ACopyFromAndALineKindChangeAreUndone)
{
    // It shares the curve's end points, so equal vectors mean equal ratios and the two can be
    // compared byte for byte after the copy.
    FixedCurve other(&score);
    other.start = curve->start;
    other.end = curve->end;
    other.SetStartOffset(5, -6);
    other.SetStartVector(90, -40);
    other.SetEndVector(-90, -40);
    other.SetLineKind(5);
    other.SetCenterCtrlCount(1);
    other.SetTieSlurThick(3);
    curve->SetStartVector(60, 30);
    // Taken after the start vector is set, so the undo has to bring back a value that is not a
    // default.
    const QByteArray before = OwnProperties(curve.get());

    CScActionManager* manager = score.GetActionManager();
    manager->StartAction(CMString("Copy"), true);
    curve->CopyFrom(&other);
    manager->EndAction();
    EXPECT_EQ(kit::Hex(OwnProperties(curve.get())), kit::Hex(OwnProperties(&other)));
    manager->Undo();
    EXPECT_EQ(kit::Hex(OwnProperties(curve.get())), kit::Hex(before));

    manager->StartAction(CMString("Kind"), true);
    // The undo above left the kind at 0, which is therefore what this second undo must return to.
    curve->SetLineKind(4);
    manager->EndAction();
    manager->Undo();
    EXPECT_EQ(curve->GetLineKind(), 0);
}

TEST_F(CScBaseTieSlurTest, PressingAnApexCurveTurnsItIntoABezierCurve)
{
    CMPoint c1;
    CMPoint c2;
    // A Bezier curve with both control points at height h rises to three quarters of h in the
    // middle. An apex at -10 therefore needs about 4/3 of that, -13.
    CalcBezierCtrlPoints(CMPoint(0, 0), CMPoint(60, -10), CMPoint(120, 0), &c1, &c2);
    EXPECT_EQ(c1, CMPoint(16, -13));
    EXPECT_EQ(c2, CMPoint(104, -13));

    kit::Canvas canvas;
    curve->start = CMPoint(0, 0);
    curve->end = CMPoint(120, 0);
    curve->SetLineKind(2);
    // For an apex kind the start vector is measured from the middle of the chord, (60, 0), and not
    // from the start point.
    curve->SetStartVector(0, -10); // the apex (60, -10)
    Press(canvas.DC(), curve->start);
    EXPECT_EQ(curve->GetLineKind(), 0);
    // (16, -13) and (-16, -13) stored against the 120 units of the piece.
    EXPECT_EQ(curve->GetStartXVectorRatio(), 13);
    // 16 of 120 units is 13.3 percent and is kept as 13, with the sign turned at the end point.
    // The heights are not ratios and stay -13.
    EXPECT_EQ(curve->GetEndXVectorRatio(), -13);
    EXPECT_EQ(curve->GetStartVector().y(), -13);
    EXPECT_EQ(curve->GetEndVector().y(), -13);
    ASSERT_TRUE(score.GetActionManager()->CanUndo()) << "the conversion is an edit of its own";

    curve->SetLineKind(3);
    Press(canvas.DC(), curve->start);
    EXPECT_EQ(curve->GetLineKind(), 3) << "a dotted apex curve is not converted by a press";
}

TEST_F(CScBaseTieSlurTest, HandleNumbers)
{
    kit::Canvas canvas;
    ShowControlPoints show;
    struct HideControlPoints : HeadlessScPreferenceStates
    {
        bool GetState_CtrlPointVisible() const override { return false; }
    } hide;
    curve->SetStartVector(100, -150);
    curve->SetEndVector(-100, -150);
    score.GetSelect()->AddSelectObject(curve.get(), true);
    struct Case
    {
        CMPoint at;
        bool controls;
        short expected;
    };
    // 1 and 2 are the end points, 3 and 4 their control points, 0 the body and -1 a miss. The
    // body's middle lies three quarters of 150 above the chord, 400 - 112.5, hence y 288. The
    // point (200, 250) is listed twice: it is handle 3 while control points are shown and a miss
    // while they are hidden.
    const Case cases[] = {
        {CMPoint(100, 400), false, 1},  {CMPoint(700, 400), false, 2},  {CMPoint(200, 250), true, 3},
        {CMPoint(600, 250), true, 4},   {CMPoint(200, 250), false, -1}, {CMPoint(400, 288), false, 0},
        {CMPoint(400, 600), false, -1},
    };
    for (const Case& c : cases) {
        if (c.controls)
            ScPreferenceStates::Register(&show);
        else
            ScPreferenceStates::Register(&hide);
        QPoint point = c.at;
        EXPECT_EQ(curve->HitPart(canvas.DC(), &point), c.expected) << c.at.x() << "," << c.at.y();
    }
    // show and hide are locals, so the registry must not keep pointing at them after the test.
    kit::UseHeadless<ScPreferenceStates, HeadlessScPreferenceStates>();
}

TEST_F(CScBaseTieSlurTest, AHandleDragIsOneUndoStep)
{
    kit::Canvas canvas;
    // Selected before, so that the press changes no selection (a step of its own).
    score.GetSelect()->AddSelectObject(curve.get(), true);
    Press(canvas.DC(), curve->start);
    ASSERT_EQ(curve->GetHitPartID(), 1);
    DragTo(canvas.DC(), curve->start + CMPoint(10, 5));
    DragTo(canvas.DC(), curve->start + CMPoint(30, -20)); // positions are relative to the press
    Release(canvas.DC());
    // Adding the two moves together would give (40, -15); each move replaces the one before it.
    EXPECT_EQ(curve->GetStartOffset(), CMPoint(30, -20));
    EXPECT_FALSE(curve->IsEditStarted());
    score.GetActionManager()->Undo();
    EXPECT_EQ(curve->GetStartOffset(), CMPoint(0, 0));
    // One undo empties the stack, so the press, both moves and the release left a single step.
    EXPECT_FALSE(score.GetActionManager()->CanUndo());
}

TEST_F(CScBaseTieSlurTest, ABodyDragStopsAControlPointAtTheEndOfItsPiece)
{
    kit::Canvas canvas;
    curve->SetStartVector(100, -150);
    curve->SetEndVector(-100, -150);
    Press(canvas.DC(), CMPoint(400, 288));
    ASSERT_EQ(curve->GetHitPartID(), 0);
    // The pointer moves 500 units, but the end control point lies just 102 left of its end point.
    // The drag is cut to those 102 for both control points, which takes the start one from 102 to
    // 204.
    DragTo(canvas.DC(), CMPoint(900, 288));
    Release(canvas.DC());
    // The end control point reached the end point; the start control point moved by as much (from 102, the
    // nearest the ratio of the 600-unit piece holds to 100).
    EXPECT_EQ(curve->GetEndVector().x(), 0);
    EXPECT_EQ(curve->GetStartVector().x(), 204);
    EXPECT_EQ(curve->GetStartVector().y(), -150);
}

TEST_F(CScBaseTieSlurTest, DividingPointsKeepTheirOrderAndRange)
{
    curve->ChangeLineKind(5);
    curve->ChangeCenterCtrlCount(3); // -25, 0, 25
    // Both far points lie well outside the chord, so the limits decide the result and not the
    // pointer. The third point is over the chord's middle, which is ratio 0.
    QPoint farRight(2000, 0);
    QPoint farLeft(-2000, 0);
    QPoint middle(400, 0);
    // A point stops one short of its neighbours: between -25 and 25 the middle one may go from -24
    // to 24. The outer two stop one short of the chord's ends, at -49 and 49.
    EXPECT_EQ(curve->GetCenterCtrlXRatioAt(11, &farRight, 1), 24);
    EXPECT_EQ(curve->GetCenterCtrlXRatioAt(11, &farLeft, 1), -24);
    EXPECT_EQ(curve->GetCenterCtrlXRatioAt(11, &farLeft, 0), -49);
    EXPECT_EQ(curve->GetCenterCtrlXRatioAt(11, &farRight, 2), 49);
    EXPECT_EQ(curve->GetCenterCtrlXRatioAt(11, &middle, 1), 0);
}

TEST_F(CScBaseTieSlurTest, APieceNarrowerThanFourUnitsDrawsNothing)
{
    for (int kind : {0, 1, 4, 5}) {
        // A fresh canvas for each kind keeps ink from one kind from being counted for the next.
        kit::Canvas canvas;
        curve->SetLineKind(static_cast<unsigned char>(kind));
        curve->end = CMPoint(103, 400);
        // The curve still bulges 150 units upwards, so it is the width of 3 alone that suppresses
        // the drawing.
        curve->SetStartVector(0, -150);
        curve->SetEndVector(0, -150);
        curve->Draw(canvas.DC(), &score);
        EXPECT_EQ(kit::InkCount(canvas.Finish()), 0) << "kind " << kind;
    }
    kit::Canvas canvas;
    // Exactly four units is already wide enough, so the limit itself belongs to the drawn side.
    curve->end = CMPoint(104, 400);
    curve->SetLineKind(0);
    curve->Draw(canvas.DC(), &score);
    EXPECT_GT(kit::InkCount(canvas.Finish()), 0);
}

TEST_F(CScBaseTieSlurTest, AHiddenCurveIsDrawnOnlyWhenHiddenObjectsAreShownAndNeverPrinted)
{
    curve->SetStartVector(100, -150);
    curve->SetEndVector(-100, -150);
    curve->SetVisible(false);
    ShowHidden show;
    struct Case
    {
        bool showHidden;
        bool printing;
        bool inked;
    };
    // The first case uses the headless defaults, which do not show hidden objects. The last shows
    // them and prints, so printing has to win over the preference.
    for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{true, true, false}}) {
        if (c.showHidden)
            ScPreferenceStates::Register(&show);
        else
            kit::UseHeadless<ScPreferenceStates, HeadlessScPreferenceStates>();
        kit::Canvas canvas;
        canvas.DC()->SetPrintingState(c.printing);
        curve->Draw(canvas.DC(), &score);
        EXPECT_EQ(kit::InkCount(canvas.Finish()) > 0, c.inked) << c.showHidden << c.printing;
    }
    // The last case leaves show registered, and it is a local of this test.
    kit::UseHeadless<ScPreferenceStates, HeadlessScPreferenceStates>();
}

TEST_F(CScBaseTieSlurTest, AShiftPressOnTheBodyTurnsTheCurveOver)
{
    // The base has no side rule of its own: the flip reaches SetAttribute inside its own edit step.
    struct FlipProbe : FixedCurve
    {
        using FixedCurve::FixedCurve;
        int SetAttribute(int code, int value, void* data) override
        {
            // What data points to depends on the code, so it is read as a side only for this one.
            if (code == MakeActionCode("SluD"))
                requested = *static_cast<unsigned char*>(data);
            // Passing the call on keeps the base's own handling in the path, so the probe just
            // listens.
            return FixedCurve::SetAttribute(code, value, data);
        }
        // 0 stands for no request. The curve bows upwards, which is side 1, so a flip has to ask
        // for 2.
        int requested = 0;
    };
    FlipProbe probe(&score);
    probe.start = curve->start;
    probe.end = curve->end;
    probe.SetStartVector(100, -150);
    probe.SetEndVector(-100, -150);
    kit::Canvas canvas;
    // The flags are Qt's modifier bits, as the view takes them from the mouse event.
    struct Case
    {
        int modifiers;
        int requested;
    };
    // Shift has to be held alone: adding Control to it cancels the flip.
    for (const Case& c : {Case{0, 0}, Case{Qt::ShiftModifier, 2}, Case{Qt::ControlModifier, 0},
                          Case{Qt::ShiftModifier | Qt::ControlModifier, 0}, Case{Qt::AltModifier, 0}}) {
        // One probe serves all the cases, so a request left from the Shift press would otherwise
        // be read in the next one.
        probe.requested = 0;
        QPoint body(400, 288);
        ASSERT_TRUE(probe.MouseDown(canvas.DC(), &body, c.modifiers));
        EXPECT_EQ(probe.requested, c.requested) << c.modifiers;
    }
    QPoint start(100, 400);
    probe.requested = 0;
    probe.MouseDown(canvas.DC(), &start, Qt::ShiftModifier);
    EXPECT_EQ(probe.requested, 0) << "only a press on the body flips";
}

// Columns of the image between two x (pixels) without any ink.
int EmptyColumns(const QImage& image, int from, int to)
{
    // Both ends of the range are counted. A column is empty only if its full height has no ink, so
    // the height of the curve there does not matter.
    int empty = 0;
    for (int x = from; x <= to; ++x)
        empty += kit::InkCount(image, QRect(x, 0, 1, image.height())) == 0 ? 1 : 0;
    return empty;
}

TEST_F(CScBaseTieSlurTest, DottedThenSolidChangesAtItsDividingPoint)
{
    for (int kind : {5, 6}) {
        kit::Canvas canvas;
        curve->SetStartVector(100, -150);
        curve->SetEndVector(-100, -150);
        // Passing through kind 0 makes the next change a fresh start. A direct change between 5
        // and 6 would keep the points already there instead of placing one in the middle.
        curve->SetLineKind(0);
        curve->ChangeLineKind(static_cast<unsigned char>(kind)); // one point, in the middle
        ASSERT_EQ(curve->GetCenterCtrlCount(), 1);
        curve->Draw(canvas.DC(), &score);
        const QImage& image = canvas.Finish();
        // The box runs from x 100 to 700 (pixels 25 to 175); its middle is pixel 100.
        const int left = EmptyColumns(image, 27, 97);
        // Each range stays a few pixels clear of the curve's end and of the dividing point, so
        // line ends and rounding there cannot add or hide a gap.
        const int right = EmptyColumns(image, 103, 173);
        // Kind 5 is dotted before the dividing point and solid after it, kind 6 the reverse. Gaps
        // between the dots show up as empty columns, while the solid half must have none.
        if (kind == 5) {
            EXPECT_GT(left, 10);
            EXPECT_EQ(right, 0);
        } else {
            EXPECT_EQ(left, 0);
            EXPECT_GT(right, 10);
        }
    }
}

TEST_F(CScBaseTieSlurTest, DottedCurvesWithoutAStaffSizeStillEnd)
{
    kit::Canvas canvas;
    // The staff size sets the length of a dash, so this is the case in which the drawing loop
    // depends on a lower limit.
    curve->staffSize = 0; // a dash of 0 would never advance
    curve->SetTieSlurThick(10);
    curve->SetStartVector(100, -150);
    curve->SetEndVector(-100, -150);
    curve->ChangeLineKind(1);
    curve->Draw(canvas.DC(), &score);
    EXPECT_GT(kit::InkCount(canvas.Finish()), 0) << "the one-unit dashes still draw";
}

TEST_F(CScBaseTieSlurTest, TheFermataDotSitsInsideItsArc)
{
    // -1 puts the arc above the chord and 1 below it.
    for (int side : {-1, 1}) {
        kit::Canvas canvas;
        curve->SetLineKind(4);
        curve->SetStartVector(150, side * 80);
        curve->SetEndVector(-150, side * 80);
        curve->Draw(canvas.DC(), &score);
        const QImage& image = canvas.Finish();
        // Down the middle of the chord (x 400 = pixel 100) lie two runs of ink: the dot next to the chord's
        // middle (y 400 = pixel 100) and, beyond a gap, the arc.
        QVector<QPair<int, int>> runs;
        // The arc's middle is three quarters of 80, or 60 units, from the chord: 15 pixels, so row
        // 85 or 115. The rows 80 to 120 take in either side.
        for (int y = 80; y <= 120; ++y) {
            if (!kit::IsInk(image.pixel(100, y)))
                continue;
            // A row directly below the last inked one extends its run; any gap starts a new one.
            if (!runs.isEmpty() && runs.last().second == y - 1)
                runs.last().second = y;
            else
                runs.append({y, y});
        }
        ASSERT_EQ(runs.size(), 2) << "side " << side;
        // Runs are collected from the top down, so an arc above the chord comes first and one
        // below it comes last.
        const QPair<int, int> dot = side < 0 ? runs[1] : runs[0];
        const QPair<int, int> arc = side < 0 ? runs[0] : runs[1];
        // Measures the edge of the dot that faces the chord: its bottom row under an upper arc,
        // its top row over a lower one.
        EXPECT_LE(std::abs((side < 0 ? dot.second : dot.first) - 100), 2) << "side " << side;
        EXPECT_GT(std::abs(arc.first - 100), std::abs(dot.first - 100)) << "side " << side;
    }
}

} // namespace
