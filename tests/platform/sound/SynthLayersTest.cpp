// Our layers over FluidSynth and the ALSA sequencer, on a machine that may have no sound hardware at all.

#include "kit/SequencerListener.h"
#include "platform/sound/AlsaSequencer.h"
#include "platform/sound/SynthEngine.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <algorithm>

TEST(SynthEngineTest, AnEngineIsMadeWithoutAudioOutputAndServesEveryChannel)
{
    SynthEngine::Options options;
    options.output = SynthEngine::Output::kLive;
    options.nChannels = 128;
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<SynthEngine> engine = SynthEngine::Create(options);
    ASSERT_NE(engine, nullptr);
    // The timer starts just before Create, so this bounds the time creation takes even for a live
    // output on a machine without one.
    EXPECT_LT(timer.elapsed(), 5000) << "waited for an audio output";
    EXPECT_EQ(engine->GetChannelCount(), 128);
    EXPECT_EQ(engine->GetChannelProgram(127), 0);
    // Channels count from 0, so 127 is the last of the 128 and 128 the first outside, answered
    // with -1 rather than a program number.
    EXPECT_EQ(engine->GetChannelProgram(128), -1);
    EXPECT_EQ(engine->LoadSoundFont(QStringLiteral("/nonexistent/font.sf2")), -1);
}

TEST(SynthEngineTest, TheMasterVolumeMessageSetsTheGainAndBrokenMessagesAreRefused)
{
    SynthEngine::Options options;
    options.output = SynthEngine::Output::kNone;
    std::unique_ptr<SynthEngine> engine = SynthEngine::Create(options);
    ASSERT_NE(engine, nullptr);
    // The starting gain is read before any message, because both later expectations are multiples
    // of it.
    const double normal = engine->GetGain();
    // The 0x40 before the closing 0xF7 is the 64 in the 64/127 expected below.
    const unsigned char half[8] = {0xF0, 0x7F, 0x10, 0x04, 0x01, 0x00, 0x40, 0xF7};
    EXPECT_TRUE(engine->SendSysEx(half, 8));
    EXPECT_NEAR(engine->GetGain(), normal * 64 / 127, 1e-6);
    engine->SetVolumeScale(2.0);
    // The scale multiplies the message's volume instead of replacing it: 2 x 64/127 is about 1.008
    // times the starting gain.
    EXPECT_NEAR(engine->GetGain(), normal * 2 * 64 / 127, 1e-6);
    const unsigned char unterminated[4] = {0xF0, 0x7F, 0x04, 0x01};
    // Refused because the bytes do not end in 0xF7.
    EXPECT_FALSE(engine->SendSysEx(unterminated, 4));
    EXPECT_FALSE(engine->SendSysEx(nullptr, 8));
    float left[4], right[4];
    // With no output the caller pulls the samples itself; each buffer must hold as many floats as
    // the count passed, here 4. A count of 0 is refused.
    EXPECT_TRUE(engine->Render(left, right, 4));
    EXPECT_FALSE(engine->Render(left, right, 0));
}

TEST(AlsaSequencerTest, WithoutTheSequencerThereAreNoDestinationsAndNothingWaits)
{
    // The next test skips on the opposite condition, so a given machine runs one of the two.
    if (IsAlsaSequencerAvailable())
        GTEST_SKIP() << "this machine has an ALSA sequencer";
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(ListAlsaDestinations().isEmpty());
    AlsaMidiOutput output;
    AlsaDestination destination;
    destination.nClient = 128;
    destination.nPort = 0;
    EXPECT_FALSE(output.Open(destination, QStringLiteral("client"), QStringLiteral("port")));
    EXPECT_FALSE(output.IsOpen());
    const unsigned char noteOn[3] = {0x90, 60, 100};
    // Sending on an output that failed to open must simply return; the time limit below also
    // covers the listing and the failed Open.
    output.Send(noteOn, 3);
    EXPECT_LT(timer.elapsed(), 1000);
}

TEST(AlsaSequencerTest, DestinationsOfALiveSequencerAreNamedClientDashPortAndAnOutputReachesOne)
{
    if (!IsAlsaSequencerAvailable())
        GTEST_SKIP() << "no ALSA sequencer on this machine";
    // A destination of the test's own, so that the list is never empty and one entry is known.
    kit::SequencerListener listener;
    // The listener opens before the list is taken, or its own entry would be absent from it.
    ASSERT_TRUE(listener.Open()) << "/dev/snd/seq exists but the sequencer does not open";
    const QVector<AlsaDestination> destinations = ListAlsaDestinations();
    for (const AlsaDestination& destination : destinations) {
        EXPECT_TRUE(destination.strName.contains(QLatin1Char('-'))) << destination.strName.toStdString();
        EXPECT_GE(destination.nClient, 0);
        EXPECT_GE(destination.nPort, 0);
    }
    const auto own =
        std::find_if(destinations.begin(), destinations.end(), [&](const AlsaDestination& destination) {
            return destination.strName == listener.GetDestinationName();
        });
    // Must stop the test on failure, since own is dereferenced to open the output.
    ASSERT_NE(own, destinations.end()) << listener.GetDestinationName().toStdString();

    AlsaMidiOutput output;
    ASSERT_TRUE(output.Open(*own, QStringLiteral("Cantivo test"), QStringLiteral("Out")));
    const unsigned char noteOn[3] = {0x91, 61, 101};
    output.Send(noteOn, 3);
    // The message travels through the sequencer, so the test waits for its arrival instead of
    // checking at once.
    EXPECT_TRUE(listener.WaitFor({0x91, 61, 101}));
    output.Close();
    EXPECT_FALSE(output.IsOpen());
    listener.Close();
}
