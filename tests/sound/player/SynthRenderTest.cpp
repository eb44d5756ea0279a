// The built-in synthesizer rendered offline: what its ports send must sound at the right pitch and loudness.

#include "kit/PrivateSettingsStore.h"
#include "kit/FrequencyAnalysis.h"
#include "platform/sound/SynthEngine.h"
#include "sound/dictionary/CSoundDB.h"
#include "sound/player/CMidiPlayer.h"
#include "sound/player/CSoundFontSynth.h"
#include "sound/player/CSynthPort.h"

#include <QSettings>
#include <gtest/gtest.h>

#include <memory>

namespace {

// One offline engine with the system's General MIDI SoundFont for the whole program: loading it takes a
// while.
std::shared_ptr<SynthEngine> SharedEngine()
{
    // The lambda runs on the first call and its result stays for the program, so a null from a
    // failed creation or load is kept too: later calls get the same null instead of trying again.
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

// Sends the engine forward by the given time and returns that stretch as one channel. Messages
// sent before the call sound in it, so a call whose result is dropped still lets notes ring out.
// The frame count is cut to a whole number.
std::vector<float> Render(SynthEngine* engine, double seconds)
{
    const int frames = static_cast<int>(engine->GetSampleRate() * seconds);
    std::vector<float> left(static_cast<size_t>(frames));
    std::vector<float> right(static_cast<size_t>(frames));
    EXPECT_TRUE(engine->Render(left.data(), right.data(), frames));
    // Halving the sum keeps the level: a signal equal on both sides comes out at its own
    // amplitude, not doubled.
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
        // The engine outlives the test, so notes, volume scale and gain from the test before would
        // carry over. All three are put back before the first note.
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
    // Twelve keys are an octave, so from key 69 at 440 Hz key 57 halves to 220 and key 81 doubles
    // to 880.
    for (const Case& c : {Case{69, 440.0}, Case{57, 220.0}, Case{81, 880.0}}) {
        SCOPED_TRACE(c.key);
        port.SendShortMessage(0x90, c.key, 100, 0.0);
        const std::vector<float> sound = Render(m_pEngine.get(), 1.0);
        port.SendShortMessage(0x80, c.key, 0, 0.0);
        // Without this pause the released key's tail would run into the next key's second and
        // could win its frequency peak.
        Render(m_pEngine.get(), 0.5);
        EXPECT_GT(kit::Rms(sound), 1e-3) << "silent";
        // One per cent is 4.4 Hz at 440, while the next semitone lies about 26 Hz away, so a
        // neighbouring key fails.
        EXPECT_NEAR(kit::PeakFrequency(sound, m_pEngine->GetSampleRate()), c.hz, c.hz * 0.01);
    }
}

TEST_F(SynthRenderTest, EveryPortOfTheEngineSoundsOnItsOwnChannels)
{
    // Channel 100 is MIDI channel 4 of the seventh port: it must sound, and on its own engine channel.
    CSynthPort port(m_pEngine, 6);
    // The low four bits of the status are the channel inside the port, here 4, and 6 × 16 + 4
    // gives 100.
    port.SendShortMessage(0xC4, 0, 0, 0.0);
    port.SendShortMessage(0x94, 69, 100, 0.0);
    const std::vector<float> sound = Render(m_pEngine.get(), 0.5);
    port.SendShortMessage(0x84, 69, 0, 0.0);
    EXPECT_GT(kit::Rms(sound), 1e-3) << "silent";
    EXPECT_NEAR(kit::PeakFrequency(sound, m_pEngine->GetSampleRate()), 440.0, 4.4);
}

TEST_F(SynthRenderTest, MasterVolumeIsTheEnginesGain)
{
    CSynthPort port(m_pEngine, 0);
    const unsigned char lowest[8] = {0xF0, 0x7F, 0x7F, 0x04, 0x01, 0x00, 0x00, 0xF7};
    port.SendSysEx(lowest, 8, 0.0);
    // Exact equality is meant: both volume bytes are zero, so the gain is zero and not just small.
    EXPECT_EQ(m_pEngine->GetGain(), 0.0);
    port.SendShortMessage(0x90, 69, 100, 0.0);
    const double quiet = kit::Rms(Render(m_pEngine.get(), 0.3));
    port.SendShortMessage(0x80, 69, 0, 0.0);
    const unsigned char highest[8] = {0xF0, 0x7F, 0x7F, 0x04, 0x01, 0x7F, 0x7F, 0xF7};
    port.SendSysEx(highest, 8, 0.0);
    // 0.2 is the gain of full master volume at the volume scale of 1.0 that SetUp chose; another
    // scale there would change this number.
    EXPECT_NEAR(m_pEngine->GetGain(), 0.2, 1e-6);
    port.SendShortMessage(0x90, 69, 100, 0.0);
    const double loud = kit::Rms(Render(m_pEngine.get(), 0.3));
    port.SendShortMessage(0x80, 69, 0, 0.0);
    // The product avoids dividing by a silent rendering, and two silent ones fail as well, since 0
    // is not less than 0.
    EXPECT_LT(quiet * 50, loud);
}

TEST(SoundFontSynthTest, TheSoundFontVolumeReachesTheLiveSynthesizer)
{
    kit::PrivateSettingsStore store;
    // A percentage: 250 must come out as 2.5 times the gain read below.
    QSettings().setValue(QStringLiteral("SoundfontVolume"), 250);
    CMidiPlayer::CreateMusicPlayer();
    CSoundFontSynth* synth = CMidiPlayer::GetSoundFontSynth();
    ASSERT_NE(synth, nullptr);
    ASSERT_NE(synth->GetEngine(), nullptr);
    const double before = synth->GetEngine()->GetGain();

    SynthEngine::Options options;
    options.output = SynthEngine::Output::kNone;
    // The port has an engine of its own, yet with the switch on its volume message must change the
    // gain of the player's synthesizer.
    CSynthPort port(SynthEngine::Create(options), 0);
    port.SetUseSoundFont(true);
    const unsigned char masterVolume[8] = {0xF0, 0x7F, 0x7F, 0x04, 0x01, 0x7F, 0x7F, 0xF7};
    port.SendSysEx(masterVolume, 8, 0.0);
    EXPECT_NEAR(synth->GetEngine()->GetGain(), before * 2.5, 1e-6);
}

TEST(SoundFontSynthTest, WithoutTheVolumeSettingItIsWrittenAsAHundred)
{
    kit::PrivateSettingsStore store;
    CSoundFontSynth synth;
    ASSERT_TRUE(synth.IsOpen());
    const double before = synth.GetEngine()->GetGain();
    // The two volume bytes make 16 × 128 + 16 = 2064 of 16383, about an eighth, but the gain below
    // must not move: the setting decides it, not the level in the message.
    const unsigned char masterVolume[8] = {0xF0, 0x7F, 0x7F, 0x04, 0x01, 0x10, 0x10, 0xF7};
    synth.HandleSysEx(masterVolume, 8);
    EXPECT_EQ(QSettings().value(QStringLiteral("SoundfontVolume")).toInt(), 100);
    EXPECT_NEAR(synth.GetEngine()->GetGain(), before, 1e-6);
}

TEST(SoundFontSynthTest, ASoundFontIsLoadedOnceAndAFailedLoadKeepsTheCurrentOne)
{
    if (FindDefaultSoundFont().isEmpty())
        GTEST_SKIP() << "no General MIDI SoundFont installed";
    kit::PrivateSettingsStore store;
    CSoundFontSynth synth;
    EXPECT_TRUE(synth.LoadSoundFont(FindDefaultSoundFont()));
    // False here means nothing was loaded anew, not that the font is missing: the same path is
    // already in use.
    EXPECT_FALSE(synth.LoadSoundFont(FindDefaultSoundFont()));
    EXPECT_FALSE(synth.LoadSoundFont(QStringLiteral("/nonexistent/none.sf2")));
    EXPECT_EQ(synth.GetSoundFontPath(), FindDefaultSoundFont());
}

TEST(SoundFontSynthTest, WithItsSwitchOnAPortPlaysThroughTheSoundFontSynthesizerOnItsOwnChannels)
{
    kit::PrivateSettingsStore store;
    CMidiPlayer::CreateMusicPlayer();
    CSoundFontSynth* synth = CMidiPlayer::GetSoundFontSynth();
    ASSERT_NE(synth, nullptr);
    SynthEngine::Options options;
    options.output = SynthEngine::Output::kNone;
    std::shared_ptr<SynthEngine> own = SynthEngine::Create(options);
    CSynthPort port(own, 1);
    port.SetUseSoundFont(true);
    // The violin's sound: program 40, on channel 16 + 3.
    const short violin =
        static_cast<short>(CSoundDB::GetInstance()->GetSoundIDIndex(QStringLiteral("strings.violin")));
    // What is sent is the sound database's index of the violin; the channel must end up on program
    // 40.
    port.SendShortMessage(0xC3, violin, 0, 0.0);
    EXPECT_EQ(synth->GetEngine()->GetChannelProgram(19), 40);
    // Still the initial program: the message was redirected, not sent to both synthesizers.
    EXPECT_EQ(own->GetChannelProgram(19), 0);
    port.SetUseSoundFont(false);
    port.SendShortMessage(0xC3, violin, 0, 0.0);
    EXPECT_EQ(own->GetChannelProgram(19), 40);

    // A port whose engine failed sends nothing, not even to the SoundFont synthesizer.
    CSynthPort broken(nullptr, 0);
    broken.SetUseSoundFont(true);
    EXPECT_EQ(broken.Open(0), -1);
    broken.SendShortMessage(0xC0, violin, 0, 0.0);
    // Had the message got through, channel 0 would now hold the violin's program 40.
    EXPECT_EQ(synth->GetEngine()->GetChannelProgram(0), 0);
}
