/*
 * Checks how CScScoreHeadPlay stores its playback settings: ticks per quarter, volume, velocities,
 * articulation percentages and the switches in the flag word. Most tests write an object with
 * Written or build a body by hand, then read it with Read under a chosen file version, because the
 * version decides the width of the articulation values and which corrections are applied. The
 * remaining tests cover access by property id, undo through the fixture's action manager, and the
 * replacement of unusable tick values.
 */
#include "score/settings/CScScoreHeadPlay.h"

#include "SettingsFixture.h"

namespace {

class CScScoreHeadPlayTest : public SettingsTest
{
protected:
    static QByteArray Written(CScScoreHeadPlay* play)
    {
        CScStreamContext context = Context();
        return Body(play, &context);
    }
    // The version stands for the age of the file being read. It reaches the object only through
    // the context, so one body can be read as an old file and as a current one.
    static bool Read(CScScoreHeadPlay* play, const QByteArray& body, unsigned short version)
    {
        CScStreamContext context = Context(version);
        return ReadBody(play, body, &context);
    }
};

// 480 ticks, volume 100, eight velocities, six percentages, the flag word with bits 0 and 8-12.
const char* const kNewBody = "32 E0 01 00 00 33 64 34 08 17 24 31 3E 4B 58 65 72 "
                             "66 06 8C 00 7D 00 64 00 28 00 1E 00 C8 00 07 01 1F 00 00";

TEST_F(CScScoreHeadPlayTest, NewSettingsWriteTheirDefaultsWithoutReverbAndDevice)
{
    CScScoreHeadPlay play(nullptr);
    EXPECT_EQ(kit::Hex(Written(&play)), kit::Hex(kit::FromHex(kNewBody)));
    play.SetReverbMode(4);
    play.SetDeviceID(2);
    // The ticks record takes bytes 0 to 4 and the volume record bytes 5 and 6, so the optional
    // records start at offset 7, ahead of the velocities.
    EXPECT_EQ(kit::Hex(Written(&play).mid(7, 4)), "70 04 71 02");
    // Reverb mode 1 and device 0 are the values that get no record, so the body shrinks back to
    // that of a new object.
    play.SetReverbMode(1);
    play.SetDeviceID(0);
    EXPECT_EQ(kit::Hex(Written(&play)), kit::Hex(kit::FromHex(kNewBody)));
}

TEST_F(CScScoreHeadPlayTest, EverySettingSurvivesARoundTrip)
{
    CScScoreHeadPlay written(nullptr);
    written.SetQuarterDeltaTime(960);
    written.SetRhythmVolume(70);
    written.SetReverbMode(6);
    written.SetDeviceID(3);
    for (int i = 0; i < CScScoreHeadPlay::kDynamicCount; ++i)
        written.SetDynamicValue(i, static_cast<unsigned char>(10 + i * 15));
    // Values from 300 up do not fit into one byte, so this fails if the words are cut to 8 bits.
    for (int i = 0; i < CScScoreHeadPlay::kArticCount; ++i)
        written.SetArticValue(i, static_cast<unsigned short>(300 + i));
    // The switches share the flag word. A mix of on and off shows when two of them are exchanged
    // or use the same bit.
    written.SetPlayAutoAccompaniment(false);
    written.SetPlayDynamicMsg(false);
    written.SetPlayFermataMsg(true);
    written.SetPlayTempoMsg(false);
    written.SetPlayArticMsg(true);
    const QByteArray body = Written(&written);

    CScScoreHeadPlay read(nullptr);
    ASSERT_TRUE(Read(&read, body, CScStreamContext::kWriteVersion));
    EXPECT_EQ(read.GetQuarterDeltaTime(), 960u);
    EXPECT_EQ(read.GetRhythmVolume(), 70);
    EXPECT_EQ(read.GetReverbMode(), 6);
    EXPECT_EQ(read.GetDeviceID(), 3);
    for (int i = 0; i < CScScoreHeadPlay::kDynamicCount; ++i)
        EXPECT_EQ(read.GetDynamicValue(i), 10 + i * 15) << i;
    for (int i = 0; i < CScScoreHeadPlay::kArticCount; ++i)
        EXPECT_EQ(read.GetArticValue(i), 300 + i) << i;
    EXPECT_FALSE(read.IsPlayAutoAccompaniment());
    EXPECT_FALSE(read.IsPlayDynamicMsg());
    EXPECT_TRUE(read.IsPlayFermataMsg());
    EXPECT_FALSE(read.IsPlayTempoMsg());
    EXPECT_TRUE(read.IsPlayArticMsg());
    EXPECT_EQ(Written(&read), body);
}

TEST_F(CScScoreHeadPlayTest, CountedRecordsKeepTheirFirstValuesAndConsumeTheRest)
{
    CScScoreHeadPlay play(nullptr);
    // Ten velocities, then the rhythm volume: the last two are read and dropped.
    ASSERT_TRUE(Read(&play, kit::FromHex("34 0A 01 02 03 04 05 06 07 08 09 0A 33 2A"), 1041));
    EXPECT_EQ(play.GetDynamicValue(7), 8);
    EXPECT_EQ(play.GetRhythmVolume(), 42);
    CScScoreHeadPlay three(nullptr);
    ASSERT_TRUE(Read(&three, kit::FromHex("34 03 01 02 03"), 1041));
    EXPECT_EQ(three.GetDynamicValue(2), 3);
    // A short record leaves the remaining entries as they were: index 3 still holds its default
    // 3E, which is 62.
    EXPECT_EQ(three.GetDynamicValue(3), 62);
}

TEST_F(CScScoreHeadPlayTest, ArticulationValuesAreBytesUpToVersion784)
{
    // The same six percentages in both layouts: one byte each here, two bytes each in the next
    // line.
    const QByteArray bytes = kit::FromHex("66 06 8C 7D 64 28 1E C8");
    const QByteArray words = kit::FromHex("66 06 8C 00 7D 00 64 00 28 00 1E 00 C8 00");
    CScScoreHeadPlay old(nullptr);
    ASSERT_TRUE(Read(&old, bytes, 784));
    // 784 is also before the absolute velocity scales: 100 is added to the first two.
    EXPECT_EQ(old.GetArticValue(0), 240);
    EXPECT_EQ(old.GetArticValue(5), 200);
    CScScoreHeadPlay newer(nullptr);
    // From 785 on, six values need twelve bytes. The body has only six after the count, so the
    // read must report failure.
    EXPECT_FALSE(Read(&newer, bytes, 785));
    ASSERT_TRUE(Read(&newer, words, 1041));
    EXPECT_EQ(newer.GetArticValue(0), 140);
    // Without a context: 16-bit words and no corrections.
    CScScoreHeadPlay free(nullptr);
    ASSERT_TRUE(ReadBody(&free, words, nullptr));
    EXPECT_EQ(free.GetArticValue(1), 125);
}

TEST_F(CScScoreHeadPlayTest, OlderFilesAreCorrectedByVersion)
{
    CScScoreHeadPlay written(nullptr);
    written.SetArticValue(0, 40);
    written.SetArticValue(1, 25);
    written.SetPlayFermataMsg(false);
    written.SetPlayArticMsg(true);
    // Switched on so that the reads below can show whether a version clears it.
    written.SetFlag(CScScoreHeadPlay::kFlagOldSwitch, true, false);
    const QByteArray body = Written(&written);

    // Version 1000 gets the corrections for older files: 40 and 25 become 140 and 125, the fermata
    // switch is turned on although it was written as off, and the old switch is cleared. The
    // dynamic switch stays as written.
    CScScoreHeadPlay v1000(nullptr);
    ASSERT_TRUE(Read(&v1000, body, 1000));
    EXPECT_EQ(v1000.GetArticValue(0), 140);
    EXPECT_EQ(v1000.GetArticValue(1), 125);
    EXPECT_TRUE(v1000.IsPlayFermataMsg());
    EXPECT_FALSE(v1000.GetFlag(CScScoreHeadPlay::kFlagOldSwitch));
    EXPECT_TRUE(v1000.IsPlayDynamicMsg());

    // A flag word with every switch on.
    CScScoreHeadPlay v770(nullptr);
    ASSERT_TRUE(Read(&v770, kit::FromHex("07 01 1F 00 00"), 770));
    EXPECT_FALSE(v770.IsPlayDynamicMsg());
    EXPECT_TRUE(v770.IsPlayTempoMsg());

    // The counterpart to the old versions: the same body read as 1041 arrives unchanged.
    CScScoreHeadPlay current(nullptr);
    ASSERT_TRUE(Read(&current, body, 1041));
    EXPECT_EQ(current.GetArticValue(0), 40);
    EXPECT_FALSE(current.IsPlayFermataMsg());
    EXPECT_TRUE(current.GetFlag(CScScoreHeadPlay::kFlagOldSwitch));
}

TEST_F(CScScoreHeadPlayTest, PropertyIdsBetweenTheArraysChangeNothing)
{
    CScScoreHeadPlay play(nullptr);
    const QByteArray before = Written(&play);
    // Four bytes with all bits set: an id accepted by mistake would alter the written body,
    // whichever width is taken from the pointer.
    const unsigned int big = 0xFFFFFFFF;
    // 60 is one past the last velocity, whose id is 59. 101 and 108 lie just outside the six ids
    // that start at the articulation tag 0x66 (102), and 111 lies just below the reverb tag 0x70
    // (112).
    for (int id : {60, 101, 108, 111})
        play.SetProperty(id, &big);
    EXPECT_EQ(Written(&play), before);
    const unsigned char velocity = 99;
    play.SetProperty(59, &velocity);
    EXPECT_EQ(play.GetDynamicValue(7), 99);
    // Reading outside an array gives 0, past its end as well as for a negative index.
    EXPECT_EQ(play.GetDynamicValue(8), 0);
    EXPECT_EQ(play.GetArticValue(-1), 0);
}

TEST_F(CScScoreHeadPlayTest, UndoOfASwitchRestoresTheFlagWord)
{
    auto* play = new CScScoreHeadPlay(m_score.get());
    std::unique_ptr<CScScoreHeadPlay> owner(play);
    const unsigned int before = play->GetFlag();
    BeginEdit();
    play->SetPlayDynamicMsg(false);
    EndEdit();
    EXPECT_FALSE(play->IsPlayDynamicMsg());
    ASSERT_EQ(Manager()->Undo(), CScActionManager::kDone);
    // The whole word is compared, so undo must bring back the other flags together with the
    // switch.
    EXPECT_EQ(play->GetFlag(), before);
    EXPECT_TRUE(play->IsPlayDynamicMsg());
}

TEST_F(CScScoreHeadPlayTest, CopySettingsIsOneUndoStep)
{
    auto* play = new CScScoreHeadPlay(m_score.get());
    std::unique_ptr<CScScoreHeadPlay> owner(play);
    CScScoreHeadPlay other(nullptr);
    // The changes touch the ticks, both arrays, the flag word and an optional record, so a kind of
    // setting missed by the copy shows up in the bytes.
    other.SetQuarterDeltaTime(120);
    other.SetDynamicValue(3, 1);
    other.SetArticValue(5, 250);
    other.SetPlayTempoMsg(false);
    other.SetReverbMode(7);
    const QByteArray before = Written(play);
    BeginEdit();
    play->CopySettings(&other);
    EndEdit();
    EXPECT_EQ(Written(play), Written(&other));
    // One action for the whole copy means that a single Undo is enough to restore the old body.
    ASSERT_EQ(Manager()->GetActionCount(), 1);
    ASSERT_EQ(Manager()->Undo(), CScActionManager::kDone);
    EXPECT_EQ(Written(play), before);
    EXPECT_TRUE(play->IsPlayTempoMsg());
}

// The tempo steps divide by quarter ticks / 8: a damaged file must not bring a resolution that breaks them.
TEST_F(CScScoreHeadPlayTest, UnusableQuarterTicksFromAFileReadAsTheDefault)
{
    // The ticks are 0, 7 and 32768. Both 0 and 7 give 0 when divided by 8 as integers; 32768 is
    // refused for being too large. The read itself still succeeds.
    for (const char* ticks : {"32 00 00 00 00", "32 07 00 00 00", "32 00 80 00 00"}) {
        CScScoreHeadPlay play(nullptr);
        ASSERT_TRUE(Read(&play, kit::FromHex(ticks), 1041)) << ticks;
        EXPECT_EQ(play.GetQuarterDeltaTime(), 480u) << ticks;
    }
    CScScoreHeadPlay play(nullptr);
    // 8 is the smallest usable value, as 8 / 8 is 1.
    ASSERT_TRUE(Read(&play, kit::FromHex("32 08 00 00 00"), 1041));
    EXPECT_EQ(play.GetQuarterDeltaTime(), 8u);
    // The setter ignores an unusable value and keeps the current 8; it does not go back to 480 as
    // reading a file does.
    play.SetQuarterDeltaTime(0);
    EXPECT_EQ(play.GetQuarterDeltaTime(), 8u);
}

} // namespace
