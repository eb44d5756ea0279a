/*
 * Places bar-repeat signs in the first staff of the fixture's score and checks what is asked,
 * deleted, flagged and undone. A host registered with ScEditorHost stands in for the window: it
 * records the questions and the cursor shape, and its answer decides whether a placement that
 * would delete music goes ahead. SetUp puts a chord into bars 6 and 7, so those are the bars with
 * something to lose. The tests read the outcome from the bars' sub-objects, from their free-time
 * flags and from the action manager's count of undoable steps.
 */
#include "GuideSymbolsFixture.h"

#include "score/barsymbols/CScRepeatMsg.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/services/ScEditorHost.h"

namespace {

// Answers the window's OK/Cancel question as told and remembers what was asked.
class AnsweringHost : public HeadlessScEditorHost
{
public:
    bool AskOkCancel(const QString& message) override
    {
        asked.append(message);
        return answer;
    }
    void SetBusyCursor(int shape) override { cursor = shape; }
    // OK is the starting answer of a test, since the host is built anew with the fixture. Rows of
    // one loop share the host, so they set the answer themselves and clear the list of questions.
    bool answer = true;
    QStringList asked;
    // -1 is no Qt cursor shape, so a test can tell a cursor never set from the plain arrow, whose
    // value is 0.
    int cursor = -1;
};

class MeasureRepeatPlacementTest : public GuideSymbolsTest
{
protected:
    void SetUp() override
    {
        // The base goes first because it fills the staves that Bar() reads below.
        GuideSymbolsTest::SetUp();
        // ScEditorHost is handed the address of a member here, so the registration must not
        // outlive the fixture; TearDown resets it.
        ScEditorHost::Register(&host);
        for (int b : {6, 7}) {
            auto* chord = new CScStem(Bar(0, b));
            Bar(0, b)->AddSubObject(chord);
        }
    }
    void TearDown() override
    {
        ScEditorHost::Reset();
        GuideSymbolsTest::TearDown();
    }
    // Walks the bar's own chain of sub-objects without descending into them, so a note inside a
    // chord would not add to the count.
    int Count(CScBar* bar, int kind)
    {
        int n = 0;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            n += sub->IsKindOf(kind) ? 1 : 0;
        return n;
    }

    AnsweringHost host;
};

TEST_F(MeasureRepeatPlacementTest, ATwoBarSignAsksThenEmptiesBothBarsInOneStep)
{
    CScRepeatMsg pattern;
    // Kind 1 is the sign over two bars, here 6 and 7; a pattern left as constructed has kind 0 and
    // covers one.
    pattern.SetKind(1);
    // Taken before the placement: exactly one more step afterwards means that the two deletions,
    // the new sign and both flags share a single step.
    const int before = score.GetActionManager()->GetActionCount();
    ASSERT_TRUE(pattern.PlaceWithQuestion(Bar(0, 6)));
    ASSERT_EQ(host.asked.size(), 1);
    EXPECT_EQ(host.asked[0], CScRepeatMsg::WarningText(1));
    EXPECT_EQ(Count(Bar(0, 6), ScKind::kStem), 0);
    EXPECT_EQ(Count(Bar(0, 7), ScKind::kStem), 0);
    EXPECT_EQ(Count(Bar(0, 6), ScKind::kRepeat), 1);
    EXPECT_TRUE(Bar(0, 6)->IsFreeTimeFlag());
    EXPECT_TRUE(Bar(0, 7)->IsFreeTimeFlag());
    // Bar 8 lies just past the sign's two bars, so its flag shows that the marking stops in time.
    EXPECT_FALSE(Bar(0, 8)->IsFreeTimeFlag());
    EXPECT_EQ(score.GetActionManager()->GetActionCount(), before + 1);

    // A single undo has to restore both chords, take the sign out and clear the flag of the second
    // bar as well.
    score.GetActionManager()->Undo();
    EXPECT_EQ(Count(Bar(0, 6), ScKind::kStem), 1);
    EXPECT_EQ(Count(Bar(0, 7), ScKind::kStem), 1);
    EXPECT_EQ(Count(Bar(0, 6), ScKind::kRepeat), 0);
    EXPECT_FALSE(Bar(0, 7)->IsFreeTimeFlag());
}

TEST_F(MeasureRepeatPlacementTest, CancelOrABarThatCannotTakeTheSignChangesNothing)
{
    struct Row
    {
        const char* name;
        short kind;
        int bar;
        bool answer;
        // Tells the two kinds of refusal apart: one question means the answer stopped the
        // placement, none means the sign was turned down before asking. Bar 13 is the last of bars
        // 0 to 13, so a two-bar sign there has no second bar and fails although the answer would
        // be OK.
        int questions;
    };
    const Row rows[] = {
        {"cancelled", 1, 6, false, 1},
        {"a two-bar sign in the last bar", 1, 13, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        host.asked.clear();
        host.answer = row.answer;
        CScRepeatMsg pattern;
        pattern.SetKind(row.kind);
        const int before = score.GetActionManager()->GetActionCount();
        EXPECT_FALSE(pattern.PlaceWithQuestion(Bar(0, row.bar)));
        EXPECT_EQ(host.asked.size(), row.questions);
        EXPECT_EQ(Count(Bar(0, row.bar), ScKind::kRepeat), 0);
        EXPECT_FALSE(Bar(0, row.bar)->IsFreeTimeFlag());
        // A refused placement must not leave an empty step behind, which the user would have to
        // undo for nothing.
        EXPECT_EQ(score.GetActionManager()->GetActionCount(), before);
    }
    EXPECT_EQ(Count(Bar(0, 6), ScKind::kStem), 1);
}

TEST_F(MeasureRepeatPlacementTest, AnEmptyBarTakesASignWithoutAQuestionAndARepeatedBarTakesNoOther)
{
    CScRepeatMsg pattern;
    ASSERT_TRUE(pattern.PlaceWithQuestion(Bar(0, 3)));
    EXPECT_TRUE(host.asked.isEmpty());
    EXPECT_TRUE(Bar(0, 3)->IsFreeTimeFlag());
    // The flag set by the first placement now blocks the bar, even for a sign of the same kind.
    EXPECT_FALSE(pattern.PlaceWithQuestion(Bar(0, 3)));
    CScRepeatMsg two;
    two.SetKind(1);
    // Starting at bar 2 the sign would cover bars 2 and 3, and bar 3 was flagged above.
    EXPECT_FALSE(two.PlaceWithQuestion(Bar(0, 2))) << "its second bar repeats already";
}

// Only whole rests go without a question: shorter rests, and chords in any voice, are deleted by the sign.
TEST_F(MeasureRepeatPlacementTest, ABarOfRestsIsAskedForUnlessItsRestsAreWhole)
{
    struct Rest
    {
        // In the rows below 1 is a whole rest and 3 a quarter rest.
        unsigned char type;
        unsigned char dots;
        unsigned char voice;
    };
    struct Row
    {
        const char* name;
        QVector<Rest> rests;
        bool chordInSecondVoice;
        int questions;
    };
    const Row rows[] = {
        {"a whole rest", {{1, 0, 1}}, false, 0},
        {"a whole rest in each of two voices", {{1, 0, 1}, {1, 0, 2}}, false, 0},
        {"four quarter rests", {{3, 0, 1}, {3, 0, 1}, {3, 0, 1}, {3, 0, 1}}, false, 1},
        {"a dotted whole rest", {{1, 1, 1}}, false, 1},
        {"a whole rest over a chord of the second voice", {{1, 0, 1}}, true, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CScBar* bar = Bar(0, 3);
        int time = 0;
        // Remembers what the row put into the bar, so that the end of the loop can take out just
        // that.
        QVector<CScObject*> added;
        for (const Rest& r : row.rests) {
            auto* rest = new CScRest(bar);
            added.append(rest);
            rest->SetTimePosition(time);
            rest->SetNoteDuration(r.type, r.dots);
            rest->SetVoice(r.voice);
            bar->AddSubObject(rest);
            // Four quarter rests start at 0, 1, 2 and 3 quarters. Whole rests do not advance the
            // time, so those of two voices both start at 0.
            time += r.type == 3 ? score.GetQuarterTicks() : 0;
        }
        if (row.chordInSecondVoice) {
            auto* chord = new CScStem(bar);
            added.append(chord);
            chord->SetVoice(2);
            bar->AddSubObject(chord);
        }
        host.asked.clear();
        // With Cancel as the answer, a placement can succeed only if nothing was asked, so the
        // return value and the flag must both agree with the expected number of questions.
        host.answer = false;
        CScRepeatMsg pattern;
        EXPECT_EQ(pattern.PlaceWithQuestion(bar), row.questions == 0);
        EXPECT_EQ(host.asked.size(), row.questions);
        EXPECT_EQ(bar->IsFreeTimeFlag(), row.questions == 0) << "placed only without a question refused";
        if (row.questions == 0) {
            EXPECT_EQ(Count(bar, ScKind::kRest), 0) << "the whole rests go";
            // Besides testing the undo, this puts the rests back into the bar, where the clean-up
            // below expects to find them.
            score.GetActionManager()->Undo();
            EXPECT_EQ(Count(bar, ScKind::kRest), row.rests.size());
        } else {
            EXPECT_EQ(Count(bar, ScKind::kRest), row.rests.size()) << "refused: the rests stay";
        }
        EXPECT_FALSE(bar->IsFreeTimeFlag());
        // All rows use bar 3; rests left over from one row would change what the next one is
        // asked.
        for (CScObject* object : added)
            bar->RemoveSubObject(object, true);
    }
}

TEST_F(MeasureRepeatPlacementTest, APlacedSignShowsThePointingHandOnlyOverItself)
{
    CScRepeatMsg pattern;
    ASSERT_TRUE(pattern.PlaceWithQuestion(Bar(0, 3)));
    CScRepeatMsg* sign = nullptr;
    // Keeps the first sign found; later sub-objects do not replace it.
    for (CScObject* sub = Bar(0, 3)->GetFirstSubObject(); sub; sub = sub->GetNextObject())
        sign = sign ? sign : qobject_cast<CScRepeatMsg*>(sub);
    ASSERT_NE(sign, nullptr);
    const CMRect box = sign->GetBoundRect();
    ASSERT_FALSE(box.IsRectEmpty());
    QPoint inside(box.CenterPoint().x(), box.CenterPoint().y());
    QPoint outside(box.right() + 50, box.bottom() + 50);
    // The point outside is tried first, while the recorded cursor is still -1. After the hit
    // inside it would hold the hand, and a miss could no longer be seen to leave it alone.
    EXPECT_FALSE(sign->SetMouseCursor(nullptr, &outside, 0));
    EXPECT_EQ(host.cursor, -1);
    EXPECT_TRUE(sign->SetMouseCursor(nullptr, &inside, 0));
    EXPECT_EQ(host.cursor, static_cast<int>(Qt::PointingHandCursor));
    EXPECT_EQ(sign->GetHitPartID(), 0);
}

TEST(MeasureRepeatQuestionTest, WithoutAWindowTheQuestionIsCancelled)
{
    // No fixture is used here, so no AnsweringHost is registered, and the reset brings back the
    // default host whose answer is tested.
    ScEditorHost::Reset();
    EXPECT_FALSE(ScEditorHost::Get()->AskOkCancel(QStringLiteral("anything")));
}

// The kind-change command on a placed sign, as the view sends it (the current voice as its value): a one-bar sign
// becomes a two-bar one only when the next bar is free to repeat, and back, in one undoable step that keeps the
// bars' repeat flags in step.
TEST_F(MeasureRepeatPlacementTest, TheKindChangeSwitchesBetweenOneAndTwoBarsWithTheFlagsInOneStep)
{
    const struct
    {
        const char* name;
        int bar;
        short kind;
        // The kind expected after the command; where it equals the starting kind, the change was
        // refused. From bar 5 the next bar is 6, which holds a chord, and bar 13 has no next bar,
        // so both signs stay at 0.
        short after;
    } rows[] = {
        {"an empty next bar", 2, 0, 1},
        {"a next bar with notes", 5, 0, 0},
        {"a two-bar sign", 2, 1, 0},
        {"the last bar", 13, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CScRepeatMsg pattern;
        pattern.SetKind(row.kind);
        host.answer = true;
        ASSERT_TRUE(pattern.PlaceWithQuestion(Bar(0, row.bar)));
        auto* sign = qobject_cast<CScRepeatMsg*>(Bar(0, row.bar)->FindSubObject(ScKind::kRepeat));
        ASSERT_NE(sign, nullptr);
        const int before = score.GetActionManager()->GetActionCount();
        CMString name = QStringLiteral("kind");
        ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("ChKn"), &score, &name, true));
        // The value is 1 in all rows, even where the sign goes from kind 1 to 0: the command
        // toggles the kind and does not take the new one from the value.
        sign->SetAttribute(MakeActionCode("ChKn"), 1, nullptr);
        CScActionProcess::EndProcess(false, nullptr, nullptr, false);
        EXPECT_EQ(sign->GetKind(), row.after);
        EXPECT_TRUE(Bar(0, row.bar)->IsFreeTimeFlag());
        // For bar 13 this asks for index 14, past the end, hence the null check.
        CScBar* next = Bar(0, row.bar + 1);
        if (next) {
            EXPECT_EQ(next->IsFreeTimeFlag(), row.after == 1);
        }
        EXPECT_EQ(Count(Bar(0, 6), ScKind::kStem), 1) << "no notes go";
        // Only the two rows at bar 2 get here, so bar 3 exists and next can be used without a
        // check.
        if (row.after != row.kind) {
            EXPECT_EQ(score.GetActionManager()->GetActionCount(), before + 1);
            score.GetActionManager()->Undo();
            EXPECT_EQ(sign->GetKind(), row.kind);
            EXPECT_TRUE(Bar(0, row.bar)->IsFreeTimeFlag());
            EXPECT_EQ(next->IsFreeTimeFlag(), row.kind == 1);
        }
        CScRepeatMsg::RemoveRepeatMsgFromBar(Bar(0, row.bar));
        // Looks at the bar after the sign, or at bar 13 itself when there is none after it. Bar 2
        // serves two rows: a flag left on bar 3 by the first would make the later two-bar
        // placement there fail.
        ASSERT_FALSE(Bar(0, row.bar + (row.bar < 13 ? 1 : 0))->IsFreeTimeFlag());
    }
}

} // namespace
