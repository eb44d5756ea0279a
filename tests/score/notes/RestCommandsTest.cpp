#include "NotesFixture.h"
#include "kit/HeadlessHost.h"

#include "score/core/KindCode.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScRest.h"
#include "score/root/CScScore.h"
#include "score/services/ScEditorHost.h"

namespace {

// A child that remembers the commands handed to it.
class CommandSpy : public CScObject
{
public:
    explicit CommandSpy(CScObject* super) : CScObject(super) {}
    // The base class is not called, so a command ends here and is only recorded.
    int SetAttribute(int code, int, void*) override
    {
        codes.append(code);
        return 0;
    }
    QVector<int> codes;
};

// NotesTest already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class RestCommandsTest : public NotesTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        NotesTest::SetUp();
        // This has to follow the base SetUp, which sets the notation mode and would overwrite the
        // parameter. The base TearDown resets the mode.
        ApplicationMode::Set(GetParam());
    }
    CScRest* Rest(CScBar* bar, int time, unsigned char type)
    {
        auto* rest = new CScRest(bar);
        rest->SetNoteDuration(type, 0);
        rest->SetTimePosition(time);
        bar->AddSubObject(rest);
        return rest;
    }
    int AliasCount(CScBar* bar)
    {
        int count = 0;
        // An alias marked as deleted can still be among the bar's children, so it is left out of
        // the count.
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            count += sub->IsKindOf(ScKind::kAlias) && !sub->IsDeleted() ? 1 : 0;
        return count;
    }
};

TEST_P(RestCommandsTest, SizeCommandsKeepTheSizeWithinOneToFourHundred)
{
    CScRest* rest = Rest(Bar(0), 0, 3);
    struct Case
    {
        int code;
        int size;
        int stored;
    };
    for (const Case& c : QVector<Case>{{MakeActionCode("SymZ"), 0, 1},
                                       {MakeActionCode("SymZ"), 500, 400},
                                       {MakeActionCode("NtHZ"), 150, 150},
                                       {MakeActionCode("NtHZ"), -3, 1}}) {
        // The pointer is untyped, so the variable must have the width the command reads: an int
        // here, an unsigned char for keys and staff moves, a short for note marks.
        int size = c.size;
        rest->SetAttribute(c.code, 0, &size);
        EXPECT_EQ(rest->GetSizePercent(), c.stored) << c.size;
    }
}

TEST_P(RestCommandsTest, KeyMovesByHalfAndWholeLineSpaces)
{
    const int s = LineSpace();
    struct Case
    {
        unsigned char key;
        int dy;
    };
    // Negative is up. With a line space of 24, keys 3 and 5 move by -12, 4 and 6 by 12, 7 by -48
    // and 8 by 48; key 9 is not a move and must change nothing.
    const QVector<Case> cases = {{3, -s / 2}, {5, -s / 2}, {4, s / 2}, {6, s / 2},
                                 {7, -2 * s}, {8, 2 * s},  {9, 0}};
    for (const Case& c : cases) {
        CScRest* rest = Rest(Bar(0), 0, 3);
        const int before = rest->GetPosY();
        unsigned char key = c.key;
        rest->SetAttribute(MakeActionCode("NoEM"), 0, &key);
        EXPECT_EQ(rest->GetPosY() - before, c.dy) << "key " << int(c.key);
        // The same move replayed in another score of the book.
        rest->CompleteAction(MakeActionCode("NoEE"), &key);
        // The replay acts on the same rest, so its move adds to the first one.
        EXPECT_EQ(rest->GetPosY() - before, 2 * c.dy) << "key " << int(c.key);
        // Each case uses a new rest at time 0, and the old one is deleted before the next is added
        // there.
        rest->Delete(false);
    }
}

TEST_P(RestCommandsTest, MovingToAStaffAndBackLeavesNoViewBar)
{
    CScRest* rest = Rest(Bar(1), 0, 3);
    unsigned char up = 1;
    rest->SetAttribute(MakeActionCode("VUDS"), 0, &up); // no staff above the first
    EXPECT_EQ(rest->GetViewBarInStaffStep(), nullptr);
    unsigned char down = 2;
    rest->SetAttribute(MakeActionCode("VUDS"), 0, &down);
    // The rest stays a child of its own bar. Only its view bar changes, to the bar with the same
    // index on the lower staff, and that bar gets one alias for it.
    EXPECT_EQ(rest->GetViewBarInStaffStep(), Bar(1, lower));
    EXPECT_EQ(AliasCount(Bar(1, lower)), 1);
    rest->SetAttribute(MakeActionCode("VUDS"), 0, &down); // no staff below the last
    EXPECT_EQ(rest->GetViewBarInStaffStep(), Bar(1, lower));
    rest->SetAttribute(MakeActionCode("VUDS"), 0, &up);
    // Back on its own staff the view bar is null again, not a pointer to the rest's own bar, and
    // the alias is gone.
    EXPECT_EQ(rest->GetViewBarInStaffStep(), nullptr);
    EXPECT_EQ(AliasCount(Bar(1, lower)), 0);
}

TEST_P(RestCommandsTest, RestTypeVisibilityAndMarks)
{
    CScRest* rest = Rest(Bar(0), 0, 3);
    unsigned char slash = 1;
    rest->SetAttribute(MakeActionCode("RstT"), 0, &slash);
    EXPECT_EQ(rest->GetRestType(), 1);

    short fermata = 18;
    rest->SetAttribute(MakeActionCode("Mnmk"), 0, &fermata);
    ASSERT_EQ(rest->GetNoteMarks().size(), 1);
    // The spy joins after the mark command, so it sees only the commands from here on.
    auto* spy = new CommandSpy(rest);
    rest->AddSubObject(spy);

    unsigned char hidden = 0;
    rest->SetAttribute(MakeActionCode("SHOb"), 0, &hidden);
    EXPECT_FALSE(rest->IsVisible());
    unsigned char shown = 1;
    rest->SetAttribute(MakeActionCode("SHOb"), 0, &shown);
    EXPECT_TRUE(rest->IsVisible());
    // The rest handles this code itself and still hands it to its children, once for hiding and
    // once for showing.
    EXPECT_EQ(spy->codes.count(MakeActionCode("SHOb")), 2);

    // A code the rest does not know itself reaches its children after the note base.
    CMColorRef red(200, 0, 0);
    rest->SetAttribute(MakeActionCode("SetC"), 0, &red);
    EXPECT_EQ(rest->GetColor(), red);
    EXPECT_EQ(spy->codes.count(MakeActionCode("SetC")), 1);

    rest->SetAttribute(MakeActionCode("Nmcl"), 0, nullptr);
    EXPECT_TRUE(rest->GetNoteMarks().isEmpty());
    // Another voice's command leaves it alone.
    rest->SetAttribute(MakeActionCode("RstT"), 2, &hidden);
    EXPECT_EQ(rest->GetRestType(), 1);
}

TEST_P(RestCommandsTest, AWholeBarRestMovesSidewaysByItsSliceOffset)
{
    CScRest* rest = Rest(Bar(2), 0, 1);
    const int x = rest->GetPosX();
    rest->MoveBy(40, 0);
    if (GetParam() == ApplicationMode::kNotation) {
        ASSERT_TRUE(rest->IsMeasureRest());
        // In the notation layout the sideways move of a whole-bar rest is kept as this offset,
        // unit for unit.
        EXPECT_EQ(rest->GetTimeSliceOffsetX(), 40);
    } else {
        // The scan layout knows no whole-bar rests: the rest moves as any note does.
        EXPECT_EQ(rest->GetTimeSliceOffsetX(), 0);
        EXPECT_NE(rest->GetPosX(), x);
    }
}

// A main window stand-in that remembers the cursor asked for.
class CursorHost : public HeadlessScEditorHost
{
public:
    void SetBusyCursor(int shape) override { cursor = shape; }
    // -1 means that no cursor was asked for.
    int cursor = -1;
};

TEST_P(RestCommandsTest, CursorShowsWhatAPressWouldTake)
{
    CursorHost host;
    // The host lives on this function's stack but is registered for the whole process, so it must
    // be replaced before the test returns; the last line does that.
    ScEditorHost::Register(&host);
    CScRest* rest = Rest(Bar(0), 0, 3);
    rest->SetNoteDuration(3, 1);
    // The dot's place is computed here and not when the duration is set by the test's next reads,
    // which rely on it for the point to press.
    rest->UpdateDotPosX();
    const int s = LineSpace();
    const CMRect box = rest->GetBoundRect();
    QPoint body(box.center().x(), box.center().y());
    EXPECT_TRUE(rest->SetMouseCursor(nullptr, &body, 0));
    EXPECT_EQ(host.cursor, 13);
    EXPECT_EQ(rest->GetHitPartID(), 0);

    // A third of a line space right of the dot's position is a point that hits the dot and not the
    // body.
    QPoint dot(rest->GetDotPosX() + s / 3, rest->GetDotOffsetY());
    EXPECT_TRUE(rest->SetMouseCursor(nullptr, &dot, 0));
    EXPECT_EQ(host.cursor, 6);
    EXPECT_EQ(rest->GetHitPartID(), CScRest::kPartDotHandle);

    // Clearing the recorded cursor makes a call for the far point visible; without this the 6 from
    // the dot would remain.
    host.cursor = -1;
    QPoint away(box.right() + 50 * s, box.bottom() + 50 * s);
    rest->SetMouseCursor(nullptr, &away, 0);
    EXPECT_EQ(host.cursor, -1);
    // A negative part means that nothing was hit, while 0 is the body of the rest.
    EXPECT_LT(rest->GetHitPartID(), 0);
    kit::UseHeadless<ScEditorHost, HeadlessScEditorHost>();
}

INSTANTIATE_TEST_SUITE_P(Modes, RestCommandsTest,
                         ::testing::Values(int(ApplicationMode::kNotation), int(ApplicationMode::kScan)),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // The names replace the running index in the test names, so a failure
                             // shows its mode.
                             return info.param == ApplicationMode::kNotation ? "Notation" : "Scan";
                         });

} // namespace
