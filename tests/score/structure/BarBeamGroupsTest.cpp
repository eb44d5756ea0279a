#include "../notes/NotesFixture.h"

#include "score/barattributes/CScTimeSignMsg.h"
#include "score/connectors/CScBeam.h"
#include "score/core/KindCode.h"
#include "score/notes/CScRest.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScAutoBeamData.h"

#include <cstring>

namespace {

class BarBeamGroupsTest : public NotesTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        NotesTest::SetUp();
        ApplicationMode::Set(GetParam());
    }
    void SetTime(CScBar* bar, int up, int down)
    {
        auto* time = qobject_cast<CScTimeSignMsg*>(bar->GetTimeSign());
        ASSERT_NE(time, nullptr);
        time->SetTimeUp(up);
        time->SetTimeDn(down);
    }
    // Chords one after the other from time 0, one per note type given.
    QVector<CScStem*> Run(CScBar* bar, const QVector<int>& types, unsigned char voice = 1)
    {
        QVector<CScStem*> chords;
        int time = 0;
        for (int type : types) {
            CScStem* chord = AddChord(bar, time, static_cast<unsigned char>(type), {30});
            chord->SetVoice(voice);
            chords.append(chord);
            time += chord->GetDuration(false);
        }
        return chords;
    }
    void Beam(CScStem* from, CScStem* to)
    {
        auto* beam = qobject_cast<CScBeam*>(from->GetPart()->CreateMultiNodeObject(ScKind::kBeam));
        ASSERT_TRUE(beam->SetBeamNotes(from, to, true));
    }
    // For each chord the index of the chord that starts its beam, -1 when unbeamed.
    QVector<int> Groups(const QVector<CScStem*>& chords)
    {
        QVector<int> result;
        for (CScStem* chord : chords) {
            CScBeam* beam = chord->GetBeam();
            result.append(beam ? chords.indexOf(static_cast<CScStem*>(beam->GetFirstNoteInBeam())) : -1);
        }
        return result;
    }
    QVector<int> Pattern(CScBar* bar, unsigned char type, int* count)
    {
        unsigned char bytes[CScBar::kBeamGroupBytes];
        std::memset(bytes, 0xEE, sizeof bytes);
        *count = bar->GetBeamGroups(type, CScBar::kBeamGroupBytes, bytes);
        QVector<int> pattern;
        for (unsigned char b : bytes)
            if (b != 0)
                pattern.append(b);
        return pattern;
    }
};

TEST_P(BarBeamGroupsTest, GroupsOfEachValueComeFromTheTimeSignatureRepeatedSixTimes)
{
    struct Case
    {
        int up, down;
        unsigned char type;
        QVector<int> groups;
    };
    const QVector<Case> cases = {
        {4, 4, 4, {4, 4}},    {4, 4, 5, {4, 4, 4, 4}}, {4, 4, 6, {8, 8, 8, 8}}, {6, 8, 4, {3, 3}},
        {3, 4, 4, {2, 2, 2}}, {7, 8, 4, {3, 3, 1}},    {4, 4, 3, {4, 4}}, // longer values fall back to the
                                                                          // eighth grouping
    };
    for (const Case& c : cases) {
        SetTime(Bar(0), c.up, c.down);
        int count = 0;
        const QVector<int> pattern = Pattern(Bar(0), c.type, &count);
        EXPECT_EQ(count, c.groups.size()) << c.up << "/" << c.down << " type " << int(c.type);
        QVector<int> six;
        for (int i = 0; i < 6; ++i)
            six += c.groups;
        EXPECT_EQ(pattern, six) << c.up << "/" << c.down << " type " << int(c.type);
    }
}

TEST_P(BarBeamGroupsTest, RulesOfAnEarlierColumnHoldWhileTheTimeStaysTheSame)
{
    for (int i = 0; i < 4; ++i)
        SetTime(Bar(i), 4, 4);
    SetTime(Bar(3), 3, 4);
    CScAutoBeamData rules;
    rules.SetRule(0, CMString("2,2,2,2"));
    Bar(0)->GetSuperGuideBar()->SetAutoBeamData(&rules);
    int count = 0;
    EXPECT_EQ(Pattern(Bar(2), 4, &count).mid(0, 4), (QVector<int>{2, 2, 2, 2}));
    EXPECT_EQ(count, 4);
    // The bar in another time takes its own default.
    EXPECT_EQ(Pattern(Bar(3), 4, &count).mid(0, 3), (QVector<int>{2, 2, 2}));
    // A rule left empty for a value gives that value's default.
    EXPECT_EQ(Pattern(Bar(1), 5, &count).mid(0, 4), (QVector<int>{4, 4, 4, 4}));
    // A small array takes what fits, a null one nothing.
    unsigned char two[2] = {0, 0};
    EXPECT_EQ(Bar(1)->GetBeamGroups(4, 2, two), 4);
    EXPECT_EQ(two[1], 2);
    EXPECT_EQ(Bar(1)->GetBeamGroups(4, 0, nullptr), 4);
}

TEST_P(BarBeamGroupsTest, RegroupingBeamsEighthsByHalfBarsAndSixteenthsByBeats)
{
    SetTime(Bar(0), 4, 4);
    QVector<CScStem*> eighths = Run(Bar(0), {4, 4, 4, 4, 4, 4, 4, 4});
    Beam(eighths[0], eighths[7]);
    Bar(0)->UpdateBeamGroups(1);
    EXPECT_EQ(Groups(eighths), (QVector<int>{0, 0, 0, 0, 4, 4, 4, 4}));

    QVector<CScStem*> mixed = Run(Bar(1), {4, 4, 5, 5, 5, 5, 3, 3});
    Bar(1)->UpdateBeamGroups(1);
    EXPECT_EQ(Groups(mixed), (QVector<int>{0, 0, 2, 2, 2, 2, -1, -1}));
}

TEST_P(BarBeamGroupsTest, BreakAndGroupMarksAreRespected)
{
    SetTime(Bar(0), 4, 4);
    QVector<CScStem*> chords = Run(Bar(0), {4, 4, 4, 4, 4, 4, 4, 4});
    chords[2]->SetBeamBreakMark(true);
    // The user's beam across the middle of the bar stays whole.
    Beam(chords[5], chords[6]);
    chords[5]->SetBeamGroupMark(true);
    Bar(0)->UpdateBeamGroups(1);
    EXPECT_EQ(Groups(chords), (QVector<int>{0, 0, 2, 2, -1, 5, 5, -1}));
}

TEST_P(BarBeamGroupsTest, OnlyTheVoiceAskedForIsRegroupedAndRestsEndABeam)
{
    SetTime(Bar(0), 4, 4);
    QVector<CScStem*> upper = Run(Bar(0), {4, 4, 4, 4}, 1);
    QVector<CScStem*> lower = Run(Bar(0), {4, 4, 4, 4}, 2);
    Bar(0)->UpdateBeamGroups(2);
    EXPECT_EQ(Groups(upper), (QVector<int>{-1, -1, -1, -1}));
    EXPECT_EQ(Groups(lower), (QVector<int>{0, 0, 0, 0}));

    // A rest between eighths splits them when rests are not beamed.
    QVector<CScStem*> before = Run(Bar(1), {4, 4});
    auto* rest = new CScRest(Bar(1));
    rest->SetNoteDuration(4, 0);
    rest->SetTimePosition(480);
    Bar(1)->AddSubObject(rest);
    CScStem* after = AddChord(Bar(1), 720, 4, {30});
    CScStem* last = AddChord(Bar(1), 960, 3, {30});
    Bar(1)->UpdateBeamGroups(1);
    EXPECT_EQ(Groups(before), (QVector<int>{0, 0}));
    EXPECT_EQ(after->GetBeam(), nullptr);
    EXPECT_EQ(last->GetBeam(), nullptr);
}

TEST_P(BarBeamGroupsTest, CommandsAndPlacingRegroup)
{
    SetTime(Bar(0), 4, 4);
    QVector<CScStem*> chords = Run(Bar(0), {4, 4, 4, 4});
    // "StBD" with mode 0 and no voice regroups voice 1.
    unsigned char automatic = 0;
    chords[2]->SetAttribute(MakeActionCode("StBD"), 0, &automatic);
    EXPECT_EQ(Groups(chords), (QVector<int>{0, 0, 0, 0}));

    // "MBBB" regroups once per bar, through the bar's first selected note only.
    QVector<CScStem*> second = Run(Bar(1), {4, 4, 4, 4});
    for (CScStem* chord : second)
        chord->SetFlag(CScObject::kFlagSelected, true, false);
    second[1]->SetAttribute(MakeActionCode("MBBB"), 0, nullptr);
    EXPECT_EQ(Groups(second), (QVector<int>{-1, -1, -1, -1}));
    second[0]->SetAttribute(MakeActionCode("MBBB"), 0, nullptr);
    EXPECT_EQ(Groups(second), (QVector<int>{0, 0, 0, 0}));

    // A note placed without a pending beam command joins the groups of its voice.
    QVector<CScStem*> third = Run(Bar(2), {4, 4});
    third[1]->OnInserted(third[1]);
    EXPECT_EQ(Groups(third), (QVector<int>{0, 0}));
}

// A dotted note is left alone by the off-beat rule: its stub points into the group it opens and back from the
// group it closes.
TEST_P(BarBeamGroupsTest, StubSideOfADottedNoteFollowsTheBeatGroups)
{
    SetTime(Bar(0), 4, 4);
    struct Case
    {
        int time;
        int side;
    };
    for (const Case& c : QVector<Case>{{0, 2}, {300, 1}, {480, 2}, {120, 2}}) {
        Bar(0)->DeleteAllSubObjects();
        CScStem* chord = AddChord(Bar(0), c.time, 5, {30}, 1);
        EXPECT_EQ(chord->GetStubSideByBeat(), c.side) << "time " << c.time;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, BarBeamGroupsTest,
                         ::testing::Values(int(ApplicationMode::kNotation), int(ApplicationMode::kScan)),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == ApplicationMode::kNotation ? "Notation" : "Scan";
                         });

} // namespace
