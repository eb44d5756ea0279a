#include "score/effects/CScBaseEffect.h"

#include "foundation/io/CMMemBuffer.h"
#include "kit/Bytes.h"
#include "score/effects/CScDynamicEffect.h"
#include "score/effects/CScFeelEffect.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

QByteArray BlockOf(const CScBaseEffect& effect)
{
    CMMemBuffer buffer;
    WriteEffectToBuffer(&effect, &buffer);
    return QByteArray(reinterpret_cast<const char*>(buffer.GetBuffer()), buffer.GetBufferSize());
}

std::unique_ptr<CScBaseEffect> FromBlock(const char* hex)
{
    CMMemBuffer buffer(kit::FromHex(hex));
    return std::unique_ptr<CScBaseEffect>(CreateEffectFromBuffer(&buffer, nullptr));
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
    EXPECT_EQ(CreateEffectFromBuffer(nullptr, nullptr), nullptr);
}

TEST(CScBaseEffectTest, WritingNoEffectEmptiesTheBuffer)
{
    // The undo record of a removed effect is an empty buffer: a buffer that held an effect must not keep it.
    CScDynamicEffect effect;
    CMMemBuffer buffer;
    WriteEffectToBuffer(&effect, &buffer);
    ASSERT_EQ(buffer.GetBufferSize(), 1);
    WriteEffectToBuffer(nullptr, &buffer);
    EXPECT_EQ(buffer.GetBufferSize(), 0);
    EXPECT_EQ(CreateEffectFromBuffer(&buffer, nullptr), nullptr);
}

TEST(CScBaseEffectTest, AFeelEffectKeepsItsKindAndTheValueBesideIt)
{
    CScFeelEffect effect;
    EXPECT_EQ(effect.GetKind(), 17);
    EXPECT_EQ(kit::Hex(BlockOf(effect)), "11 09 64 00");
    effect.SetFeelKind(5);
    EXPECT_EQ(kit::Hex(BlockOf(effect)), "11 08 05 00 09 64 00");

    // The second value is read and written back as it came, though nothing plays from it.
    auto read = FromBlock("11 08 0B 00 09 2A 00");
    auto* feel = dynamic_cast<CScFeelEffect*>(read.get());
    ASSERT_NE(feel, nullptr);
    EXPECT_EQ(feel->GetFeelKind(), 11);
    EXPECT_EQ(feel->GetReserved(), 42);
    EXPECT_EQ(kit::Hex(BlockOf(*feel)), "11 08 0B 00 09 2A 00");

    // The feel kind cut short after its low byte: the byte there is the kind, the value beside it the default.
    auto cut = FromBlock("11 08 05");
    auto* cutFeel = dynamic_cast<CScFeelEffect*>(cut.get());
    ASSERT_NE(cutFeel, nullptr);
    EXPECT_EQ(cutFeel->GetFeelKind(), 5);
    EXPECT_EQ(cutFeel->GetReserved(), 100);
}

} // namespace
