// Trill lines: what older streams held (the sign drawn only when asked, the wave hung from its top, a playing
// mode of their own) and the wave of a line that rises or falls.
#include "EightBarLineTest.h"
#include "score/effects/CScTrillEffect.h"
#include "score/spanners/CScTrillMsg.h"

namespace {

using TrillLineTest = kit::EightBarLineTest;

// A new line (sign at the start, brackets on continuations, no repeated sign) written out and read back as a
// stream of an older version: before 788 the sign flag meant the opposite, brackets were always on and the
// wave hung half its height lower; before 775 every continuation repeated the sign.
TEST_F(TrillLineTest, OlderStreamsTurnTheSignFlagsAndLiftTheWave)
{
    struct Case
    {
        unsigned short version;
        bool thick;
        bool ownerLabel;
        bool aliasLabel;
        int lift;
    };
    const Case cases[] = {
        {788, false, true, false, 0},
        {787, false, false, false, 8},
        {787, true, false, false, 12},
        {774, false, false, true, 8},
    };
    for (const Case& c : cases) {
        CScTrillMsg written;
        written.SetThicked(c.thick);
        written.SetBraceDraw(false);
        written.SetStaffStepOffsetY(10);
        bool ok = false;
        const QByteArray body =
            kit::Written([&](QIODevice* device) { return written.WriteProperties(device, nullptr); }, &ok);
        ASSERT_TRUE(ok);
        CScStreamContext context;
        context.nVersion = c.version;
        kit::ReadDevice device(body);
        CScTrillMsg read;
        ASSERT_TRUE(read.ReadObject(device.get(), body.size(), &context)) << c.version;
        EXPECT_EQ(read.IsOwnerLabel(), c.ownerLabel) << c.version;
        EXPECT_EQ(read.IsAliasLabel(), c.aliasLabel) << c.version;
        EXPECT_EQ(read.IsBraceDraw(), c.version < 788) << c.version;
        EXPECT_EQ(read.IsThicked(), c.thick) << c.version;
        EXPECT_EQ(read.GetStaffStepOffsetY(), 10 - c.lift) << c.version << (c.thick ? " thick" : " thin");
    }
}

// Tag 100, no longer written, held the playing mode: 1 sharp, 2 flat, anything else natural.
TEST_F(TrillLineTest, AStoredPlayingModeBecomesTheEffectsTransposition)
{
    const struct
    {
        const char* bytes;
        unsigned char mode;
        short delta;
    } cases[] = {{"64 01", 1, 1}, {"64 02", 2, -1}, {"64 05", 0, 0}};
    for (const auto& c : cases) {
        kit::ReadDevice device(kit::FromHex(c.bytes));
        CScTrillMsg read;
        ASSERT_TRUE(read.ReadObject(device.get(), 2, nullptr)) << c.bytes;
        auto* effect = dynamic_cast<CScTrillEffect*>(read.GetEffect());
        ASSERT_NE(effect, nullptr) << c.bytes;
        EXPECT_EQ(effect->GetDeltaTranspose(), c.delta) << c.bytes;
        EXPECT_EQ(read.GetPlayMode(), c.mode) << c.bytes;
        EXPECT_EQ(effect->GetStep(), 1) << c.bytes;
    }
}

// The wave runs level from the start and is cut at the end's x, whichever way the line slants: a line that
// rises far shows as much wave as a level one.
TEST_F(TrillLineTest, ARisingOrFallingLineShowsItsWholeWave)
{
    auto inkOf = [&](int rise) {
        auto* line = Line<CScTrillMsg>(2, 2, 20, 400);
        line->SetHorizoned(false);
        line->SetEndPoint(Bar(2), CMPoint(400, rise));
        const int ink = kit::InkCount(Drawn(line->GetStartAlias()));
        line->Delete(false);
        return ink;
    };
    const int level = inkOf(0);
    ASSERT_GT(level, 0);
    for (int rise : {-200, 200})
        EXPECT_EQ(inkOf(rise), level) << rise;
}

} // namespace
