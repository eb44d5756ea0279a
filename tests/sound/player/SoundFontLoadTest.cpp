/*
 * Checks that a new synth engine gets its SoundFont either before CreateEngine returns or from a
 * background read, and that this read never keeps an engine alive afterwards. The font and the
 * background setting are shared by all new engines, so the fixture restores both after each test.
 */
#include "platform/sound/SynthEngine.h"
#include "sound/player/CSynthPort.h"

#include <gtest/gtest.h>

namespace {

class SoundFontLoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (FindDefaultSoundFont().isEmpty())
            GTEST_SKIP() << "no General MIDI SoundFont installed";
        CSynthPort::SetSoundFontForNewEngines(FindDefaultSoundFont());
    }
    void TearDown() override
    {
        // Runs even after a skip. Reads still under way are finished before the settings they were
        // started with change.
        CSynthPort::WaitForSoundFontLoads();
        CSynthPort::SetLoadSoundFontInBackground(false);
        CSynthPort::ResetSoundFontForNewEngines();
    }
};

} // namespace

TEST_F(SoundFontLoadTest, ANewEngineHasItsSoundFontAtOnceOrOnceTheBackgroundReadIsDone)
{
    std::shared_ptr<SynthEngine> engine = CSynthPort::CreateEngine();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->GetSoundFontCount(), 1);

    CSynthPort::SetLoadSoundFontInBackground(true);
    std::shared_ptr<SynthEngine> later = CSynthPort::CreateEngine();
    ASSERT_NE(later, nullptr);
    CSynthPort::WaitForSoundFontLoads();
    EXPECT_EQ(later->GetSoundFontCount(), 1);
    // The reading thread has let the engine go: the port that asked for it is its only owner.
    EXPECT_EQ(later.use_count(), 1);
}

TEST_F(SoundFontLoadTest, AnEngineGivenUpWhileItsFontIsReadIsFreedByTheReader)
{
    CSynthPort::SetLoadSoundFontInBackground(true);
    std::weak_ptr<SynthEngine> watched;
    {
        std::shared_ptr<SynthEngine> engine = CSynthPort::CreateEngine();
        ASSERT_NE(engine, nullptr);
        watched = engine;
    }
    // The only strong reference here is gone, so once the read has ended nothing may own the
    // engine.
    CSynthPort::WaitForSoundFontLoads();
    EXPECT_TRUE(watched.expired());
}
