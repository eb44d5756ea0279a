#include "score/effects/CScBaseEffect.h"

#include "foundation/io/CMMemBuffer.h"
#include "kit/Bytes.h"
#include "score/effects/CScDynamicEffect.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

QByteArray BlockOf(const CScBaseEffect& effect)
{
    CMMemBuffer buffer;
    effect.WriteToBuffer(&buffer);
    return QByteArray(reinterpret_cast<const char*>(buffer.GetBuffer()), buffer.GetBufferSize());
}

std::unique_ptr<CScBaseEffect> FromBlock(const char* hex)
{
    CMMemBuffer buffer(kit::FromHex(hex));
    return std::unique_ptr<CScBaseEffect>(CScBaseEffect::CreateFromBuffer(&buffer, nullptr));
}

TEST(CScBaseEffectTest, BlockIsTheKindThenTheTagsThatDifferFromTheDefaults)
{
    CScDynamicEffect effect;
    EXPECT_EQ(kit::Hex(BlockOf(effect)), "01");
    effect.SetVelocity(90);
    effect.SetSpare(3);
    EXPECT_EQ(kit::Hex(BlockOf(effect)), "01 08 5A 02 03");

    auto read = FromBlock("01 08 5A 02 03");
    auto* dynamic = dynamic_cast<CScDynamicEffect*>(read.get());
    ASSERT_NE(dynamic, nullptr);
    EXPECT_EQ(dynamic->GetVelocity(), 90);
    EXPECT_EQ(dynamic->GetSpare(), 3);
    EXPECT_TRUE(dynamic->IsRetain());
    EXPECT_FALSE(dynamic->IsApplyed());
}

TEST(CScBaseEffectTest, BlocksThatDoNotMakeAnEffectGiveNone)
{
    EXPECT_EQ(FromBlock(""), nullptr);
    EXPECT_EQ(FromBlock("00"), nullptr);       // the bare base
    EXPECT_EQ(FromBlock("02"), nullptr);       // an unassigned kind
    EXPECT_EQ(FromBlock("01 09 00"), nullptr); // a tag the class does not know
    EXPECT_EQ(FromBlock("01 08"), nullptr);    // a value cut short
    EXPECT_EQ(CScBaseEffect::CreateFromBuffer(nullptr, nullptr), nullptr);
}

} // namespace
