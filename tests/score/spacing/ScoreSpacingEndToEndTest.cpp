// Whole scores made as the new-score command makes them, spaced and laid out in both spacing modes.
#include "kit/score/ScoreBuilder.h"

#include "foundation/services/ApplicationMode.h"
#include "score/defaults/CScScoreDefNoteSpace.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/root/ScorePageLayout.h"
#include "score/spacing/CScAutoLayout.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScTimeSlice.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

#include <QVector>
#include <gtest/gtest.h>

namespace {

// Each test runs once per spacing mode; the bool parameter goes to SetNoteSpaceSetDefVal before
// any spacing is computed.
class ScoreSpacingEndToEnd : public kit::ScoreTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        ApplicationMode::Set(ApplicationMode::kNotation);
    }
    // The application mode is global state, so it is reset to keep it from reaching later tests.
    void TearDown() override { ApplicationMode::Reset(); }

    // Adds a stem with one note head to the bar. Times count 480 to a quarter, so the beats of a
    // 4/4 bar lie at 0, 480, 960 and 1440. The MIDI key is calculated from the same step that is
    // stored in the head, which keeps the two in agreement.
    static CScStem* AddQuarter(CScBar* bar, int time, int step)
    {
        auto* chord = new CScStem(bar);
        chord->SetTimePosition(time);
        chord->SetNoteDuration(3, 0);
        bar->AddSubObject(chord);
        auto* head = new CScNoteHead(chord);
        head->SetDiat(static_cast<unsigned char>(step));
        head->SetMIDIKey(static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(static_cast<short>(step), 0)));
        head->UpdatePosY(false, false, false);
        chord->InsertNoteHead(head);
        return chord;
    }
    // Finds the systems through the bars of the first staff, so they come out in bar order.
    // Neighbouring bars share a system, hence the check for repeats; a missing staff gives an
    // empty result.
    static QVector<CScSystem*> Systems(CScScore* score)
    {
        QVector<CScSystem*> systems;
        CScStaff* staff = score->GetStaffAt(0);
        for (int i = 0; staff && i < staff->GetBarCount(); ++i) {
            auto* system =
                qobject_cast<CScSystem*>(staff->GetBarAt(i)->GetSuperObjectOfKind(ScKind::kSystem));
            if (system && !systems.contains(system))
                systems.append(system);
        }
        return systems;
    }
    // The total width of a system's bar columns. It equals the system's own width exactly when the
    // line is filled without gap or overhang.
    static int WidthSum(CScSystem* system)
    {
        int sum = 0;
        for (int i = 0; i < system->GetBarCount(); ++i)
            sum += system->GetBarColumn(i)->GetViewWidth();
        return sum;
    }
};

// A 4/4 bar of four quarters: its slices stand at equal distances in time order, and its system is filled
// exactly.
TEST_P(ScoreSpacingEndToEnd, ABarOfFourQuartersIsSpacedEvenlyAndJustified)
{
    std::unique_ptr<CScScore> score = kit::MakeNewScore({"Flute"}, 4);
    score->GetNoteSpaceInfo()->SetNoteSpaceSetDefVal(GetParam());
    CScBar* bar = score->GetStaffAt(0)->GetBarAt(0);
    for (int i = 0; i < 4; ++i)
        AddQuarter(bar, i * 480, 35 + i);
    bar->UpdateLayoutAndSpacing(0);
    CScGuideBar* column = bar->GetSuperGuideBar();
    ASSERT_TRUE(column);
    QVector<int> xs;
    for (int t = 0; t < 4; ++t) {
        CScObject* slice = column->FindTimeSlice(t * 480);
        ASSERT_TRUE(slice) << t;
        xs.append(slice->GetBasePosX());
    }
    // Without this, four slices at the same position would pass the checks for equal distances
    // below.
    EXPECT_GT(xs[1], xs[0]);
    // Equal springs; each position is converted back from spring units on its own, so a unit may be lost.
    EXPECT_NEAR(xs[2] - xs[1], xs[1] - xs[0], 1);
    EXPECT_NEAR(xs[3] - xs[2], xs[2] - xs[1], 1);
    auto* system = qobject_cast<CScSystem*>(bar->GetSuperObjectOfKind(ScKind::kSystem));
    ASSERT_TRUE(system);
    // Compared without tolerance: whatever rounding does to single columns, their sum must still
    // meet the system width.
    EXPECT_EQ(WidthSum(system), system->GetWidth());
}

// A score of several systems: a break mark ends the first system after three bars, a multi-bar rest is never
// split between systems, and every system is filled exactly.
TEST_P(ScoreSpacingEndToEnd, SystemsHonourABreakMarkAndKeepAMultiBarRestWhole)
{
    std::unique_ptr<CScScore> score = kit::MakeNewScore({"Flute", "Oboe"}, 40);
    score->GetNoteSpaceInfo()->SetNoteSpaceSetDefVal(GetParam());
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 40; ++i)
            for (int t = 0; t < 4; ++t)
                AddQuarter(score->GetStaffAt(s)->GetBarAt(i), t * 480, 33 + t + 2 * s);
    CScPartList* partList = score->GetPartList();
    // Index 2 is the third bar, so the first system holds bars 0 to 2.
    partList->GetGuideBarAt(2)->SetLayoutMarkKind(1);
    // The rest covers eight bars from index 6, that is 6 to 13. A system may therefore start at 6
    // or at 14, but not at 7 to 13.
    partList->GetGuideBarAt(6)->MakeLongRest(8, false);
    // The columns are recalculated after the notes, the break mark and the rest are in place and
    // before the reflow, which distributes the bars by their spacing.
    for (int i = 0; i < 40; ++i)
        partList->GetGuideBarAt(i)->RecalcSpacing();
    CScPage* page = Systems(score.get()).first()->GetPage();
    ReflowSystems(page, page->GetSystemAt(0), 1, 1, true, -1, false);

    // Collected anew, because the reflow may have changed which system a bar belongs to.
    const QVector<CScSystem*> systems = Systems(score.get());
    ASSERT_GE(systems.size(), 3);
    EXPECT_EQ(systems[0]->GetFirstBarNo(), 0);
    EXPECT_EQ(systems[0]->GetBarCount(), 3);
    int next = 0;
    for (CScSystem* system : systems) {
        // Each system must start where the one before ended: after three bars in the first, the
        // second starts at 3. Together with the final total of 40 this shows that no bar is lost
        // or placed twice.
        EXPECT_EQ(system->GetFirstBarNo(), next);
        next += system->GetBarCount();
        EXPECT_FALSE(system->GetFirstBarNo() > 6 && system->GetFirstBarNo() < 14)
            << "a system starts inside the multi-bar rest at bar " << system->GetFirstBarNo();
        EXPECT_EQ(WidthSum(system), system->GetWidth()) << system->GetFirstBarNo();
    }
    EXPECT_EQ(next, 40);
}

// The layout starts the notes of each bar behind its head: the clef, key and time signature at a system's
// start, nothing much inside a system.
TEST_P(ScoreSpacingEndToEnd, TheFirstNoteOfABarStandsBehindTheClefKeyAndTime)
{
    std::unique_ptr<CScScore> score = kit::MakeNewScore({"Flute"}, 12);
    score->GetNoteSpaceInfo()->SetNoteSpaceSetDefVal(GetParam());
    for (int i = 0; i < 12; ++i)
        for (int t = 0; t < 4; ++t)
            AddQuarter(score->GetStaffAt(0)->GetBarAt(i), t * 480, 35 + t);
    CScPartList* partList = score->GetPartList();
    for (int i = 0; i < 12; ++i)
        partList->GetGuideBarAt(i)->RecalcSpacing();
    CScPage* page = Systems(score.get()).first()->GetPage();
    ReflowSystems(page, page->GetSystemAt(0), 1, 1, true, -1, false);

    const QVector<CScSystem*> systems = Systems(score.get());
    // At least two systems are needed so that the start of a continued line is checked too, not
    // only the opening of the score.
    ASSERT_GE(systems.size(), 2);
    for (CScSystem* system : systems) {
        for (int i = 0; i < system->GetBarCount(); ++i) {
            CScGuideBar* column = system->GetBarColumn(i);
            const int head = system->GetBarHeadWidth(i);
            // The message adds the column's place to the system's first bar, giving the bar's
            // index in the score: the third column of a system starting at 5 is reported as 7.
            EXPECT_EQ(column->GetNoteStart(), head) << system->GetFirstBarNo() + i;
            // Only the first column must have a head of some width; inside a system it may be 0.
            if (i == 0) {
                EXPECT_GT(head, 0) << "a clef at least opens the system";
            }
            CScObject* slice = column->FindTimeSlice(0);
            ASSERT_TRUE(slice);
            // The head's width is a lower bound, not the exact place: the first slice may stand
            // further right, but never inside the head.
            EXPECT_GE(column->GetTimeSlicePosX(slice), head) << system->GetFirstBarNo() + i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothModes, ScoreSpacingEndToEnd, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // The names become part of the test names, so they must differ and
                             // may hold only characters that GoogleTest accepts there.
                             return info.param ? "Springs" : "Plain";
                         });

} // namespace
