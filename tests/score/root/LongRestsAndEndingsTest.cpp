// Long rests made from runs of empty bars, and the play passes and brackets of endings.
#include "ScoreWalksFixture.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/barsymbols/CScLongRest.h"
#include "score/barsymbols/CScMeasReprizeMsg.h"
#include "score/core/KindCode.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"

#include <QMap>

namespace {

// One character per bar of a two-staff score: 'N' a note in the first staff, '.' an empty bar, 'r' a lone
// whole-bar rest, 'D' a double bar line at the bar's start, 'K' a key change at the bar (kept from there on),
// 'T' a change to 3/8 at the bar (kept from there on), 'B' a system break before the bar, '1' and '2' a
// measure-repeat sign of one or two bars, 'h' a note in a hidden column.
struct EmptyBarsCase
{
    const char* bars;
    QMap<int, int> longRests; // first column -> bar count
};

class EmptyBarsTest : public ScoreWalksTest, public ::testing::WithParamInterface<EmptyBarsCase>
{
};

QMap<int, int> LongRestsOf(CScScore* score)
{
    QMap<int, int> rests;
    CScGuideStaff* guide = score->GetPartList()->GetGuideStaff();
    for (int i = 0; i < guide->GetGuideBarCount(); ++i) {
        if (const int count = guide->GetGuideBarAt(i)->GetLongRestBarCount())
            rests.insert(i, count);
    }
    return rests;
}

TEST_P(EmptyBarsTest, RunsOfEmptyBarsBecomeLongRests)
{
    const QString bars = QString::fromLatin1(GetParam().bars);
    CScScore score;
    kit::BuildParts(&score, {1, 1}, bars.size());
    for (int i = 0; i < bars.size(); ++i) {
        CScBar* bar = score.GetStaffAt(0)->GetBarAt(i);
        switch (bars[i].toLatin1()) {
        case 'N':
            AddChord(bar, 0);
            break;
        case 'h':
            AddChord(bar, 0);
            score.GetPartList()->GetGuideBarAt(i)->SetVisible(false);
            break;
        case 'r': {
            AddRest(bar, 0, 1);
            AddRest(score.GetStaffAt(1)->GetBarAt(i), 0, 1);
            break;
        }
        case 'D':
            bar->SetStartBarLineKind(2);
            break;
        case 'K':
            for (int j = i; j < bars.size(); ++j) {
                score.GetStaffAt(0)->GetBarAt(j)->SetKeySign(1, 2);
                score.GetStaffAt(1)->GetBarAt(j)->SetKeySign(1, 2);
            }
            break;
        case 'T':
            for (int j = i; j < bars.size(); ++j) {
                for (int staff = 0; staff < 2; ++staff) {
                    auto* time =
                        qobject_cast<CScTimeSignMsg*>(score.GetStaffAt(staff)->GetBarAt(j)->GetTimeSign());
                    ASSERT_NE(time, nullptr);
                    time->SetTimeUp(3);
                    time->SetTimeDn(8);
                }
            }
            break;
        case 'B':
            score.GetPartList()->GetGuideBarAt(i - 1)->SetLayoutMarkKind(1);
            break;
        case '1':
        case '2': {
            auto* sign = new CScMeasReprizeMsg(bar);
            sign->SetKind(bars[i] == QLatin1Char('1') ? 0 : 1);
            bar->AddSubObject(sign);
            break;
        }
        default:
            break;
        }
    }
    score.MakeLongRests();
    EXPECT_EQ(LongRestsOf(&score), GetParam().longRests) << GetParam().bars;
}

INSTANTIATE_TEST_SUITE_P(
    Bars, EmptyBarsTest,
    ::testing::Values(EmptyBarsCase{"N....N.", {{1, 4}}}, EmptyBarsCase{"N..N", {{1, 2}}},
                      EmptyBarsCase{"NrrrN", {{1, 3}}}, EmptyBarsCase{"N.N.N", {}},
                      // A double bar line or a key change splits the stretch; the bar after it starts the
                      // second rest only when the first one had two bars.
                      EmptyBarsCase{"N..D..N", {{1, 2}, {3, 3}}}, EmptyBarsCase{"N.D..N", {{3, 2}}},
                      EmptyBarsCase{"N..K..N", {{1, 2}, {3, 3}}}, EmptyBarsCase{"N...T.N", {{1, 3}, {4, 2}}},
                      // A break before a bar closes the rest and starts the next one at that bar.
                      EmptyBarsCase{"N..B..N", {{1, 2}, {3, 3}}},
                      // A one-bar sign stays a bar of its own; a two-bar sign keeps the bar after it too.
                      EmptyBarsCase{"N..1..N", {{1, 2}, {4, 2}}}, EmptyBarsCase{"N..2...N", {{1, 2}, {5, 2}}},
                      EmptyBarsCase{"N...", {{1, 3}}},
                      // A hidden column is not shown, so what it holds does not break the rest over it.
                      EmptyBarsCase{"N.h.N", {{1, 3}}}));

class LongRestsTest : public ScoreWalksTest
{
};

TEST_F(LongRestsTest, CuttingAColumnOutOfALongRestLeavesTheRestsBeforeAndAfterIt)
{
    for (bool include : {false, true}) {
        CScScore score;
        kit::BuildParts(&score, {1}, 16);
        CScPartList* parts = score.GetPartList();
        parts->MakeLongRest(parts->GetGuideBarAt(10), 6, true, false);
        ASSERT_EQ(parts->GetGuideBarAt(10)->GetLongRestBarCount(), 6);
        score.RemakeLongRest(parts->GetGuideBarAt(12), false, include);
        QMap<int, int> expected = {{10, 2}, {include ? 12 : 13, include ? 4 : 3}};
        EXPECT_EQ(LongRestsOf(&score), expected) << include;
        EXPECT_TRUE(parts->GetGuideBarAt(12)->IsVisible());
        EXPECT_FALSE(parts->GetGuideBarAt(11)->IsVisible());
        EXPECT_FALSE(parts->GetGuideBarAt(14)->IsVisible());
    }
}

TEST_F(LongRestsTest, AColumnOutsideAnyLongRestChangesNothing)
{
    CScScore score;
    kit::BuildParts(&score, {1}, 8);
    CScPartList* parts = score.GetPartList();
    parts->MakeLongRest(parts->GetGuideBarAt(4), 3, true, false);
    score.RemakeLongRest(parts->GetGuideBarAt(2), false, false);
    EXPECT_EQ(LongRestsOf(&score), (QMap<int, int>{{4, 3}}));
}

class EndingsTest : public ScoreWalksTest
{
protected:
    CScEndingMsg* AddEnding(CScBar* bar, int bars, int verses)
    {
        auto* ending = new CScEndingMsg(bar);
        bar->AddSubObject(ending);
        ending->SetInterBarNum(bars);
        ending->SetVerses(verses);
        ending->CreateAliases(false);
        return ending;
    }
};

TEST_F(EndingsTest, TheFirstStaffsEndingSetsTheColumnsPlayPasses)
{
    CScScore score;
    kit::BuildParts(&score, {1, 1}, 6);
    AddEnding(score.GetStaffAt(1)->GetBarAt(2), 1, 2);
    AddEnding(score.GetStaffAt(0)->GetBarAt(2), 0, 1);
    CScPartList* parts = score.GetPartList();
    // An alias whose ending is gone is dropped.
    CScEndingMsg* gone = AddEnding(score.GetStaffAt(0)->GetBarAt(4), 1, 4);
    gone->Delete(false);

    score.UpdateEndingVerses();
    EXPECT_EQ(parts->GetGuideBarAt(2)->GetPlayPassMask(), 1);
    EXPECT_EQ(parts->GetGuideBarAt(3)->GetPlayPassMask(), 2);
    EXPECT_EQ(parts->GetGuideBarAt(1)->GetPlayPassMask(), 0);
    EXPECT_EQ(parts->GetGuideBarAt(4)->GetPlayPassMask(), 0);
    for (int b : {4, 5})
        EXPECT_EQ(score.GetStaffAt(0)->GetBarAt(b)->GetFirstSubObject(), nullptr) << b;
    EXPECT_EQ(score.FindEndingInColumn(parts->GetGuideBarAt(2))->GetVerses(), 1);
    EXPECT_EQ(score.FindEndingInColumn(parts->GetGuideBarAt(3)), nullptr);
}

TEST_F(EndingsTest, EndingsTakeTheirGeometryFromTheLineSpace)
{
    CScScore score;
    kit::BuildParts(&score, {1}, 4);
    CScEndingMsg* ending = AddEnding(score.GetStaffAt(0)->GetBarAt(1), 1, 1);
    score.LayoutEndings();
    const int space = ending->GetLineSpace();
    ASSERT_GT(space, 0);
    EXPECT_EQ(ending->GetStaHeight(), 2 * space);
    EXPECT_EQ(ending->GetEndHeight(), 2 * space);
    EXPECT_EQ(ending->GetLabelPos(), CMPoint(space / 2, 2 * space));
    EXPECT_EQ(ending->GetBasePosY(), -7 * space);
    EXPECT_EQ(ending->GetEndX(), 300); // the end column's width
}

} // namespace
