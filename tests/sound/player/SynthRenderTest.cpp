// The built-in synthesizer rendered offline: what its ports send must sound at the right pitch and loudness.

#include "kit/PrivateSettingsStore.h"
#include "kit/Spectrum.h"
#include "platform/sound/SynthEngine.h"
#include "sound/player/CMidiPlayer.h"
#include "sound/player/CSoundFontSynth.h"
#include "sound/player/CSynthPort.h"

#include <QSettings>
#include <gtest/gtest.h>

#include <memory>

namespace {

// One offline engine with the system's General MIDI SoundFont for the whole program: loading it takes a while.
std::shared_ptr<SynthEngine> SharedEngine()
{
    static std::shared_ptr<SynthEngine> engine = [] {
        SynthEngine::Options options;
        options.output = SynthEngine::Output::kNone;
        std::shared_ptr<SynthEngine> made = SynthEngine::Create(options);
        if (made && made->LoadSoundFont(FindDefaultSoundFont()) < 0)
            made.reset();
        return made;
    }();
    return engine;
}

std::vector<float> Render(SynthEngine* engine, double seconds)
{
    const int frames = static_cast<int>(engine->GetSampleRate() * seconds);
    std::vector<float> left(static_cast<size_t>(frames));
    std::vector<float> right(static_cast<size_t>(frames));
    EXPECT_TRUE(engine->Render(left.data(), right.data(), frames));
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = 0.5f * (left[i] + right[i]);
    return left;
}

class SynthRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (FindDefaultSoundFont().isEmpty())
            GTEST_SKIP() << "no General MIDI SoundFont installed (fluid-soundfont-gm)";
        m_pEngine = SharedEngine();
        ASSERT_NE(m_pEngine, nullptr);
        m_pEngine->AllSoundsOff();
        m_pEngine->SetVolumeScale(1.0);
        const unsigned char fullVolume[8] = {0xF0, 0x7F, 0x7F, 0x04, 0x01, 0x7F, 0x7F, 0xF7};
        m_pEngine->SendSysEx(fullVolume, 8);
        Render(m_pEngine.get(), 0.2); // lets the last test's notes die away
    }

    std::shared_ptr<SynthEngine> m_pEngine;
};

} // namespace

TEST_F(SynthRenderTest, AKeySoundsAtItsPitch)
{
    CSynthPort port(m_pEngine, 0);
    ASSERT_EQ(port.Open(0), 0);
    struct Case
    {
        short key;
        double hz;
    };
    for (const Case& c : {Case{69, 440.0}, Case{57, 220.0}, Case{81, 880.0}}) {
        SCOPED_TRACE(c.key);
        port.SendShortMessage(0x90, c.key, 100, 0.0);
        const std::vector<float> sound = Render(m_pEngine.get(), 1.0);
        port.SendShortMessage(0x80, c.key, 0, 0.0);
        Render(m_pEngine.get(), 0.5);
        EXPECT_GT(kit::Rms(sound), 1e-3) << "silent";
        EXPECT_NEAR(kit::PeakFrequency(sound, m_pEngine->GetSampleRate()), c.hz, c.hz * 0.01);
    }
}
