/*
 * Checks how a score hands out playback channels: a test builds parts through AddParts, calls
 * SetAutoChannels with a number of ports and reads the result back through Channels. One port
 * offers the numbers 0 to 15, and 9 is kept for drums, so melodic parts have fifteen channels to
 * share. The action process is static state that outlives a single test, so the fixture resets it
 * before and after each one.
 */
#include "score/root/CScScore.h"

#include "score/core/CScActionProcess.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/staves/CScStaff.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A score whose parts have the given MIDI programs (-1: drums), each with one staff.
class CScScoreChannelsTest : public ::testing::Test
{
protected:
    void SetUp() override { CScActionProcess::Reset(); }
    void TearDown() override { CScActionProcess::Reset(); }

    void AddParts(const std::vector<short>& programs)
    {
        for (short program : programs) {
            auto* part = new CScPart(m_score.GetPartList());
            m_score.GetPartList()->AddSubObject(part);
            part->SetProgramNo(program);
            auto* staff = new CScStaff(part);
            part->AddSubObject(staff);
        }
    }

    std::vector<int> Channels()
    {
        std::vector<int> channels;
        for (int i = 0; i < m_score.GetPartList()->GetPartCount(); ++i)
            channels.push_back(m_score.GetPartList()->GetPartAt(i)->GetAutoChannelNo());
        return channels;
    }

    CScScore m_score;
};

TEST_F(CScScoreChannelsTest, DrumsTakeChannelNineAndStavesFollowWithOnePort)
{
    AddParts({40, 41, 42, -1});
    EXPECT_EQ(m_score.SetAutoChannels(1), 1);
    EXPECT_EQ(Channels(), (std::vector<int>{0, 1, 2, 9}));
    CScPart* drums = m_score.GetPartList()->GetPartAt(3);
    ASSERT_EQ(drums->GetStaffCount(), 1);
    EXPECT_EQ(drums->GetStaffAt(0)->GetStaffChannelNo(), 9);

    m_score.ResetAutoChannels();
    // 255 is what a part reports while it has no channel, so the call with zero ports below starts
    // from a state in which an assignment would show.
    EXPECT_EQ(Channels(), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ(m_score.SetAutoChannels(0), 0); // no port: nothing changes
    EXPECT_EQ(Channels(), (std::vector<int>{255, 255, 255, 255}));
}

TEST_F(CScScoreChannelsTest, MelodicPartsSkipTheDrumChannelOfEveryBlock)
{
    std::vector<short> programs;
    for (short p = 0; p < 20; ++p)
        programs.push_back(p);
    AddParts(programs);
    m_score.SetAutoChannels(2);
    const std::vector<int> channels = Channels();
    // The skip moves the parts from index 9 on up by one, so the last of twenty gets 20, which
    // lies in the second port's block starting at 16.
    const std::vector<int> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    EXPECT_EQ(channels, expected);
}

TEST_F(CScScoreChannelsTest, TooManyPartsShareChannels)
{
    std::vector<short> distinct;
    for (short p = 0; p < 20; ++p)
        distinct.push_back(p);
    AddParts(distinct);
    m_score.SetAutoChannels(1);
    const std::vector<int> channels = Channels();
    // Part 8 keeps 8, part 9 moves to 10 and part 13 gets 14, which leaves 15 for the remaining
    // six.
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(channels[i], i < 9 ? i : i + 1) << i;
    for (int i = 14; i < 20; ++i)
        EXPECT_EQ(channels[i], 15) << i; // numbers 15 and above collapse onto the last channel
}

TEST_F(CScScoreChannelsTest, PartsOfOneProgramShareBeforeTheRestCollapses)
{
    // Sixteen melodic parts for fifteen channels; the second violin shares the first one's channel.
    std::vector<short> programs = {40, 40};
    for (short p = 0; p < 14; ++p)
        programs.push_back(p);
    AddParts(programs);
    m_score.SetAutoChannels(1);
    const std::vector<int> channels = Channels();
    // The pair takes one channel, and the fourteen other programs fill the fourteen melodic
    // channels left, so the last part reaches 15 without sharing it.
    EXPECT_EQ(channels[0], channels[1]);
    EXPECT_EQ(channels[15], 15);
    for (int channel : channels)
        EXPECT_NE(channel, 9);
}

} // namespace
