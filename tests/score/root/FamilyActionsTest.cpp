// Edit actions carried from the score the user edited to the other scores of its family, and the table of
// action codes behind them.
#include "ScoreWalksFixture.h"
#include "kit/HeadlessHost.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPartScore.h"
#include "score/root/ActionData.h"
#include "score/root/BarEditRecords.h"
#include "score/root/ScoreActions.h"
#include "score/services/ScPreferenceStates.h"
#include "score/settings/CScScoreHeadPlay.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CSc8VABMsg.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/DeferredRelayout.h"

#include <functional>

namespace {

class FamilyActionsTest : public ScoreWalksTest
{
protected:
    void SetUp() override
    {
        ScoreWalksTest::SetUp();
        m_main = kit::MakeNewScore({"Flute", "Oboe"}, 6);
        // Part score 0 shows the flute and part score 1 the oboe, so an edit in one has to pass
        // through the family to reach the other.
        m_first = m_main->CreatePartScore(0);
        m_second = m_main->CreatePartScore(1);
        ASSERT_NE(m_first, nullptr);
        ASSERT_NE(m_second, nullptr);
    }

    // The order is fixed, and the play setting test relies on it when it compares saved values
    // with scores by index.
    QList<CScScore*> Family() const { return {m_main.get(), m_first, m_second}; }

    // Runs a change as a user command would: the process opens, the change is made in this score
    // alone, and the end of the process gets the record from which the other scores repeat it. If
    // the process does not start, the change is not run and the assertion fails the test.
    static void Edit(CScScore* score, int code, void* data, const std::function<void()>& change)
    {
        CMString name(QStringLiteral("edit"));
        ASSERT_TRUE(CScActionProcess::StartProcess(code, score, &name, true));
        change();
        CScActionProcess::EndProcess(true, score, data, true);
    }

    std::unique_ptr<CScScore> m_main;
    CScPartScore* m_first = nullptr;
    CScPartScore* m_second = nullptr;
};

TEST_F(FamilyActionsTest, AMeterChangeInOnePartScoreReachesTheWholeFamilyAndOneUndoRevertsIt)
{
    CScTimeSignMsg time;
    time.SetTimeUp(3);
    time.SetTimeDn(4);
    ScTimeSignRecord record;
    // The bar is taken from the part score being edited. The other scores have different bar
    // objects and cannot use this pointer as it stands.
    record.pBar = m_first->GetStaffAt(0)->GetBarAt(2);
    record.pTimeSign = &time;
    // Starting at index 2 for 4 bars covers bars 2 to 5, which is the rest of the six-bar score.
    record.nStartBar = 2;
    record.nBarCount = 4;
    record.nMeterKind = 1;
    record.bWholeScore = true;
    // One record serves twice: it is applied here in the edited score and then handed on for the
    // replay, so it must stay valid until the process has ended.
    Edit(m_first, MakeActionCode("TimS"), &record, [&] { m_first->ApplyTimeSignChange(&record); });

    for (CScScore* score : Family()) {
        // A quarter note is 480 long, so four quarters make 1920 and three make 1440. Bars 0 and 1
        // lie before the change and keep 1920.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(score->GetPartList()->GetGuideBarAt(i)->GetBarDuration(), i >= 2 ? 1440 : 1920) << i;
    }
    // The undo is called in the part score where the edit was made, and it has to take the main
    // score and the other part score back as well.
    m_first->Undo();
    for (CScScore* score : Family()) {
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(score->GetPartList()->GetGuideBarAt(i)->GetBarDuration(), 1920) << i;
    }
}

TEST_F(FamilyActionsTest, BarsInsertedInTheMainScoreAppearInEveryPartScore)
{
    qint32 record[3] = {1, 2, 2};
    // The change inserts bars in the main score only. The part scores learn of it from the record,
    // so record and call have to describe the same insertion.
    Edit(m_main.get(), MakeActionCode("ABar"), record,
         [&] { m_main->InsertBars(m_main->GetPartList(), 2, 2, false); });
    // Six bars and two new ones make eight in each score of the family.
    for (CScScore* score : Family())
        EXPECT_EQ(score->GetBarCount(), 8);
}

// Describes one playback setting by its action code, a new value and the functions to write and
// read it, so that a single test body covers settings of different types.
struct PlaySettingCase
{
    const char* code;
    qint32 value;
    // The value is passed as int for all settings; the function narrows it to the setting's own
    // type, so it has to fit in there.
    std::function<void(CScScoreHeadPlay*, int)> set;
    std::function<int(CScScoreHeadPlay*)> get;
};

class PlaySettingReplayTest : public FamilyActionsTest, public ::testing::WithParamInterface<PlaySettingCase>
{
};

TEST_P(PlaySettingReplayTest, AnEditInAPartScoreIsReplayedInTheOthersAndUndoneInOneStep)
{
    const PlaySettingCase& c = GetParam();
    // The case keeps its code as a pointer, so the four characters are copied into an array with a
    // closing zero to build the action code.
    const char text[5] = {c.code[0], c.code[1], c.code[2], c.code[3], 0};
    // The old value is kept per score and not once for all, so the undo is checked against what
    // each score really had.
    QList<int> before;
    for (CScScore* score : Family())
        before.append(c.get(score->GetHeadPlay()));
    // The record is passed as a pointer to changeable data, which a constant test parameter cannot
    // supply; hence the local copy.
    qint32 value = c.value;
    // The setter runs for the second part score only. If the others show the new value afterwards,
    // it came from the replay of the record.
    Edit(m_second, MakeActionCode(text), &value, [&] { c.set(m_second->GetHeadPlay(), c.value); });
    for (CScScore* score : Family())
        EXPECT_EQ(c.get(score->GetHeadPlay()), c.value);
    m_second->Undo();
    for (int i = 0; i < Family().size(); ++i)
        EXPECT_EQ(c.get(Family()[i]->GetHeadPlay()), before[i]) << i;
}

// A value added here must differ from the setting of a new score, or the check after the edit
// would hold without any replay.
INSTANTIATE_TEST_SUITE_P(
    Settings, PlaySettingReplayTest,
    ::testing::Values(
        PlaySettingCase{"ChRV", 77,
                        [](CScScoreHeadPlay* play, int v) { play->SetRhythmVolume(static_cast<unsigned char>(v)); },
                        [](CScScoreHeadPlay* play) { return int(play->GetRhythmVolume()); }},
        PlaySettingCase{"RvMd", 3,
                        [](CScScoreHeadPlay* play, int v) { play->SetReverbMode(static_cast<unsigned char>(v)); },
                        [](CScScoreHeadPlay* play) { return int(play->GetReverbMode()); }}));

TEST_F(FamilyActionsTest, AnUnknownCodeChangesNothing)
{
    const int code = MakeActionCode("Zq9!");
    // No entry in the table belongs to this code, so the three calls below run with nothing to
    // carry out.
    EXPECT_EQ(FindScoreActionOps(code), nullptr);
    qint32 values[3] = {1, 0, 3};
    // Without an entry the record comes back as it is, the same pointer and not a copy.
    EXPECT_EQ(m_main->PrepareActionData(code, values), values);
    m_main->CompleteAction(code, values);
    // The record is an array on the stack, so releasing it for an unknown code must leave the
    // memory alone.
    m_main->FreeActionData(code, values);
    EXPECT_EQ(m_main->GetBarCount(), 6);
    EXPECT_EQ(values[2], 3);
    // An unknown code must not leave an undo step either, since undoing it would do nothing.
    EXPECT_FALSE(m_main->GetActionManager()->CanUndo());
}

// ---- objects placed in a container

TEST_F(FamilyActionsTest, ASpannerPastedIntoASmallerStaffHasItsSizesScaledToThatStaff)
{
    // 84 % of a line space of 24 is 20.
    m_first->GetStaffAt(0)->SetStaffValue61(84);
    CScBar* source = m_main->GetStaffAt(0)->GetBarAt(1);
    // The scaling is the ratio of the two line spaces, so both are checked before it is used: 24
    // here and 20 in the smaller staff.
    ASSERT_EQ(source->GetLineSpace(), 24);
    auto* octave = new CSc8VABMsg(source);
    octave->SetStickHeight(40);
    // A negative height tests that the sign survives the scaling.
    octave->SetLabelHeight(-12);
    source->AddSubObject(octave);
    auto* hairpin = new CScCrescendoMsg(source);
    hairpin->SetGapWidth(30);
    source->AddSubObject(hairpin);
    CScBar* target = m_first->GetStaffAt(0)->GetBarAt(1);
    ASSERT_EQ(target->GetLineSpace(), 20);

    // Two codes times two patterns make four completions, so the target bar ends up with two
    // octave lines and two hairpins.
    for (const char* code : {"OPst", "AdMl"}) {
        const char text[5] = {code[0], code[1], code[2], code[3], 0};
        for (CScObject* pattern : {static_cast<CScObject*>(octave), static_cast<CScObject*>(hairpin)}) {
            // The record names the target bar and the pattern. The pattern stays in the main
            // score's bar, and the completion puts a new object into the target.
            CScContainerActionData record{target, pattern, 0};
            m_first->CompleteAction(MakeActionCode(text), &record);
        }
    }
    // The sizes are gathered in three lists because the new objects of both kinds are mixed in the
    // bar.
    QList<short> sticks;
    QList<short> labels;
    QList<short> gaps;
    for (int i = 0; i < target->GetSubObjectCount(); ++i) {
        if (auto* line = qobject_cast<CSc8VABMsg*>(target->GetSubObjectAt(i))) {
            sticks.append(line->GetStickHeight());
            labels.append(line->GetLabelHeight());
        }
        if (auto* pin = qobject_cast<CScCrescendoMsg*>(target->GetSubObjectAt(i)))
            gaps.append(pin->GetGapWidth());
    }
    // Sizes are multiplied by 20 / 24: 40 gives 33.3 and is stored as 33, -12 gives -10 and 30
    // gives 25. Two equal entries show that both codes scale alike.
    EXPECT_EQ(sticks, (QList<short>{33, 33}));
    EXPECT_EQ(labels, (QList<short>{-10, -10})) << "the sign's lift scales with the hook";
    EXPECT_EQ(gaps, (QList<short>{25, 25}));
    // The pattern keeps its height of 40. Scaling it instead of the new object would alter the
    // main score and scale the next copy twice.
    EXPECT_EQ(octave->GetStickHeight(), 40);
}

TEST_F(FamilyActionsTest, AddingALineSpannerIgnoresATemplateThatIsNoSpannerWhileACreatedCopyTakesAnyObject)
{
    CScBar* target = m_first->GetStaffAt(0)->GetBarAt(1);
    const int before = target->GetSubObjectCount();
    // A time signature is no spanner, which makes it a pattern that one code has to refuse and the
    // other has to take.
    CScTimeSignMsg time;
    CScContainerActionData record{target, &time, 0};
    // The refusal is silent: the bar simply keeps its number of objects.
    m_first->CompleteAction(MakeActionCode("AdMl"), &record);
    EXPECT_EQ(target->GetSubObjectCount(), before);
    // The same record with another code adds one object, so the difference lies in the code and
    // not in the data.
    m_first->CompleteAction(MakeActionCode("MgCr"), &record);
    EXPECT_EQ(target->GetSubObjectCount(), before + 1);
}

// ---- re-spacing a column range

// Fixed re-flow states, to see that the re-spacing restores the user's.
class ReflowStates : public HeadlessScPreferenceStates
{
public:
    // The three answers are mixed on purpose: with the weights used by RecordingWork they add up
    // to 2, which is neither of the expected sums 0 and 7. Preferences that showed through
    // unchanged would be noticed.
    bool GetState_ChangeMeasWidth() const override { return false; }
    bool GetState_ChangeBlockMeasCount() const override { return true; }
    bool GetState_ChangeBlockNum() const override { return false; }
    // This setting has nothing to do with re-flow, so it must still read 5 while the switches are
    // replaced.
    int GetState_PlaySet_NoteUnit() const override { return 5; }
};

// Records the bars each flush lays out and the re-flow switches in force meanwhile.
class RecordingWork : public ScRelayoutWork
{
public:
    void LayOutBar(CScBar* bar) override
    {
        columns.append(bar->GetColumnBarNo());
        // The preferences are asked for at the moment of the layout, because the replacement is in
        // force only during the flush.
        const ScPreferenceStates* states = ScPreferenceStates::Get();
        // Packs the three switches into one number with the weights 1, 2 and 4, so 7 means all on
        // and 0 all off.
        switches.append(states->GetState_ChangeMeasWidth() + 2 * states->GetState_ChangeBlockMeasCount() +
                        4 * states->GetState_ChangeBlockNum());
        noteUnits.append(states->GetState_PlaySet_NoteUnit());
    }
    // The other two kinds of work do nothing, so nothing is moved and the test sees the queued
    // bars alone.
    void RespaceColumn(CScGuideBar*) override {}
    void ReflowPageFrom(CScPage*, CScSystem*) override {}
    QList<int> columns;
    QList<int> switches;
    QList<int> noteUnits;
};

// A column range as it stands in the record, the switch that allows re-flow, and the columns
// expected to be laid out.
struct RespaceCase
{
    qint32 first;
    qint32 last;
    qint32 allow;
    QList<int> columns; // column indices
};

class RespaceTest : public FamilyActionsTest, public ::testing::WithParamInterface<RespaceCase>
{
protected:
    void TearDown() override
    {
        // The test registers objects from its own stack, and they are gone when this runs. Both
        // registrations must be replaced before the base class tears down the rest.
        SetDeferredRelayoutWork(nullptr);
        kit::UseHeadless<ScPreferenceStates, HeadlessScPreferenceStates>();
        FamilyActionsTest::TearDown();
    }
};

TEST_P(RespaceTest, QueuesThroughTheFirstColumnPastTheLastAndRestoresTheReflowPreferences)
{
    const RespaceCase& c = GetParam();
    ReflowStates states;
    ScPreferenceStates::Register(&states);
    RecordingWork work;
    SetDeferredRelayoutWork(&work);
    qint32 record[3] = {c.first, c.last, c.allow};
    // The completion is called directly, without a process around it, so the work is flushed
    // within this one call.
    m_main->CompleteAction(MakeActionCode("SpsB"), record);

    EXPECT_EQ(work.columns, c.columns);
    for (int i = 0; i < work.switches.size(); ++i) {
        // The record's third value sets all three switches at once, to 7 or to 0, whatever the
        // user's preferences say.
        EXPECT_EQ(work.switches[i], c.allow ? 7 : 0);
        EXPECT_EQ(work.noteUnits[i], 5);
    }
    // The same object must be registered again, not a copy of it with equal answers.
    EXPECT_EQ(ScPreferenceStates::Get(), &states);
    // A depth other than 0 would mean that the completion left its deferral open, and later layout
    // work would wait for a flush that does not come.
    EXPECT_EQ(GetDeferredRelayoutDepth(), 0);
}

// The range runs one column past the last: 1 to 2 gives 1, 2, 3. It is cut at the end of the six
// bars, so 3 to 40 gives 3, 4, 5, and a start at 9 lies outside and gives nothing.
INSTANTIATE_TEST_SUITE_P(Ranges, RespaceTest,
                         ::testing::Values(RespaceCase{1, 2, 1, {1, 2, 3}}, RespaceCase{3, 40, 0, {3, 4, 5}},
                                           RespaceCase{9, 12, 1, {}}, RespaceCase{0, 0, 0, {0, 1}}));

} // namespace
