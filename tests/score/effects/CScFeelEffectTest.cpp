#include "score/effects/CScFeelEffect.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

// The feel box and the scores name feels by these exact texts; a kind stored in a score reads back by them.
TEST(CScFeelEffectTest, FeelNamesAndKindsMapBothWays)
{
    struct Case
    {
        int kind;
        const char* name;
    };
    const Case cases[] = {{0, "Straight"}, {3, "Hearvy Swing"}, {6, "Swing 16ths"}, {11, "Samba"}, {15, "Funk"}};
    for (const Case& c : cases) {
        EXPECT_EQ(CScFeelEffect::GetFeelName(c.kind), QLatin1String(c.name)) << c.kind;
        EXPECT_EQ(CScFeelEffect::GetFeelKindByName(QLatin1String(c.name)), c.kind) << c.name;
    }
    for (int kind = 0; kind < CScFeelEffect::kFeelCount; ++kind)
        EXPECT_EQ(CScFeelEffect::GetFeelKindByName(CScFeelEffect::GetFeelName(kind)), kind) << kind;
}

TEST(CScFeelEffectTest, WhatIsNoFeelGivesNoNameOrStraight)
{
    EXPECT_TRUE(CScFeelEffect::GetFeelName(-1).isEmpty());
    EXPECT_TRUE(CScFeelEffect::GetFeelName(CScFeelEffect::kFeelCount).isEmpty());
    for (const char* name : {"", "samba", "Heavy Swing", "Samba "})
        EXPECT_EQ(CScFeelEffect::GetFeelKindByName(QLatin1String(name)), 0) << name;
}

} // namespace
