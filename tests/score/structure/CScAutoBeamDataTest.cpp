/*
 * Checks the beam grouping texts derived from a time signature and how a data object keeps them.
 * The first test compares the computed defaults with a table; the second fills an object with them
 * around a rule set beforehand, then clears, undoes and copies it.
 */
#include "StructureFixture.h"

#include "score/core/CScActionManager.h"
#include "score/structure/CScAutoBeamData.h"

namespace {

using CScAutoBeamDataTest = StructureTest;
using Parts = QVector<CScAutoBeamData::TimePart>;

TEST_F(CScAutoBeamDataTest, DefaultGroupingFollowsTheTimeSignature)
{
    struct Case
    {
        int numerator, denominator;
        Parts parts;
        QStringList rules; // rules 0..4
    };
    // The numbers of a text add up to the bar: in eighths for rule 0, sixteenths for rules 1 and
    // 2, thirty-seconds for rules 3 and 4. So 7/8 gives 3+3+1 = 7, then 14 and 28. In the last two
    // cases only rules 2 and 4 differ, as 3,2,3,2 against 3,3,3,1.
    const Case cases[] = {
        {4, 4, {}, {"4,4", "4,4,4,4", "2,2,2,2,2,2,2,2", "8,8,8,8", "4,4,4,4,4,4,4,4"}},
        {6, 8, {}, {"3,3", "6,6", "3,3,3,3", "12,12", "6,6,6,6"}},
        {3, 4, {}, {"2,2,2", "4,4,4", "2,2,2,2,2,2", "8,8,8", "4,4,4,4,4,4"}},
        {7, 8, {}, {"3,3,1", "6,6,2", "3,3,3,3,2", "12,12,4", "6,6,6,6,4"}},
        {2, 2, {}, {"4,4", "4,4,4,4", "2,2,2,2,2,2,2,2", "8,8,8,8", "4,4,4,4,4,4,4,4"}},
        // Compound 3+2/8 groups by its parts; parts that do not add up to the time are ignored.
        {5, 8, {{3, 8}, {2, 8}}, {"3,2", "6,4", "3,2,3,2", "12,8", "6,4,6,4"}},
        {5, 8, {{3, 8}, {3, 8}}, {"3,2", "6,4", "3,3,3,1", "12,8", "6,6,6,2"}},
    };
    for (const Case& c : cases) {
        // Each case lists five texts, so a larger kRuleCount needs more of them here.
        for (int rule = 0; rule < CScAutoBeamData::kRuleCount; ++rule) {
            EXPECT_EQ(CScAutoBeamData::GetDefaultRuleText(rule, c.numerator, c.denominator, c.parts),
                      CMString(c.rules[rule]))
                << c.numerator << "/" << c.denominator << " rule " << rule;
        }
    }
    // A zero denominator yields an empty text.
    EXPECT_TRUE(CScAutoBeamData::GetDefaultRuleText(0, 4, 0, {}).isEmpty());
}

TEST_F(CScAutoBeamDataTest, RuleTextFillsOnlyEmptyRulesAndSettersAreRecorded)
{
    CScScore score;
    auto* data = new CScAutoBeamData(&score);
    // Set before the fill, so that its own text must survive.
    data->SetRule(1, CMString("8,8"));
    CScAutoBeamData::SetRuleText(data, 4, 4, {});
    EXPECT_EQ(data->GetRule(0), CMString("4,4"));
    EXPECT_EQ(data->GetRule(1), CMString("8,8"));
    EXPECT_TRUE(data->GetRule(7).isEmpty());

    CScActionManager* manager = score.GetActionManager();
    // The clearing runs inside an action, which is what lets Undo bring the texts back.
    manager->StartAction(CMString("Beams"), true);
    CScAutoBeamData::ClearRules(data);
    manager->EndAction();
    EXPECT_TRUE(data->GetRule(0).isEmpty());
    manager->Undo();
    EXPECT_EQ(data->GetRule(0), CMString("4,4"));

    // The copy has no score and still receives the rules.
    CScAutoBeamData copy(nullptr);
    copy.CopyFrom(data);
    EXPECT_EQ(copy.GetRule(1), CMString("8,8"));
    delete data;
}

} // namespace
