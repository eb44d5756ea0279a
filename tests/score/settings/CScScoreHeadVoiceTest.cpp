/*
 * Checks the settings kept for nine voices, numbered 0 to 8: a byte and a colour for each, plus
 * the automatic stem switch and the current voice. Values are set through numbered properties or
 * named setters, then followed through the stream, the stem direction rules, a copy and undo. The
 * current voice stands apart, being neither stored nor copied.
 */
#include "score/settings/CScScoreHeadVoice.h"

#include "SettingsFixture.h"
#include "foundation/core/Colors.h"

namespace {

class CScScoreHeadVoiceTest : public SettingsTest
{
protected:
    static QByteArray Written(CScScoreHeadVoice* voices)
    {
        CScStreamContext context = Context();
        return Body(voices, &context);
    }
};

TEST_F(CScScoreHeadVoiceTest, NewSettingsWriteBytesColoursAndTheStemSwitch)
{
    CScScoreHeadVoice voices(nullptr);
    voices.SetCurrentVoice(3);
    // Tag 32 is followed by nine voice bytes and tag 3B by nine colours of four bytes, so each
    // array is one record. Tag 44 carries the stem switch.
    QByteArray expected = kit::FromHex("32 00 C0 C1 C2 C0 C1 C2 C0 C1 3B 80 80 80 FF");
    for (int voice = 1; voice < CScScoreHeadVoice::kVoiceCount; ++voice)
        expected += kit::FromHex("00 00 00 FF");
    expected += kit::FromHex("44 00");
    EXPECT_EQ(kit::Hex(Written(&voices)), kit::Hex(expected));

    // The current voice is not in the stream: a read score starts with none.
    CScScoreHeadVoice read(nullptr);
    // Reading these records needs no stream context, so null is passed.
    ASSERT_TRUE(ReadBody(&read, Written(&voices), nullptr));
    EXPECT_EQ(read.GetCurrentVoice(), 0);
}

TEST_F(CScScoreHeadVoiceTest, EveryVoiceSettingSurvivesARoundTrip)
{
    CScScoreHeadVoice written(nullptr);
    // Each byte gets its own property id as value. The ids start at 50 for voice 1, so voice n
    // must read back as n + 49. Voice 0 has no such id and keeps 0x00.
    for (int id = CScScoreHeadVoice::kPropFirstVoiceByte; id <= CScScoreHeadVoice::kPropLastVoiceByte; ++id) {
        const unsigned char value = static_cast<unsigned char>(id);
        written.SetProperty(id, &value);
    }
    for (int voice = 0; voice < CScScoreHeadVoice::kVoiceCount; ++voice) {
        const CMColorRef color(20 * voice, 255 - voice, 7);
        written.SetProperty(CScScoreHeadVoice::kPropFirstVoiceColor + voice, &color);
    }
    written.SetAutoStemDirection(true);
    const QByteArray body = Written(&written);

    CScScoreHeadVoice read(nullptr);
    CScStreamContext context = Context();
    ASSERT_TRUE(ReadBody(&read, body, &context));
    EXPECT_EQ(read.GetVoiceByte(0), 0x00);
    for (int voice = 1; voice < CScScoreHeadVoice::kVoiceCount; ++voice)
        EXPECT_EQ(read.GetVoiceByte(voice), voice + 49) << voice;
    for (int voice = 0; voice < CScScoreHeadVoice::kVoiceCount; ++voice)
        EXPECT_EQ(read.GetVoiceColor(voice), CMColorRef(20 * voice, 255 - voice, 7)) << voice;
    EXPECT_TRUE(read.IsAutoStemDirection());
    EXPECT_EQ(Written(&read), body);
}

TEST_F(CScScoreHeadVoiceTest, StemDirectionFollowsTheBytesOrTheVoiceNumber)
{
    CScScoreHeadVoice voices(nullptr);
    // These are the low two bits of the default bytes: C0, C1 and C2 give 0, 1 and 2. With the
    // automatic switch on, the bytes are ignored and odd voices give 1, even ones 2, voice 0
    // included.
    const unsigned char byRule[] = {0, 0, 1, 2, 0, 1, 2, 0, 1};
    for (int voice = 0; voice < CScScoreHeadVoice::kVoiceCount; ++voice)
        EXPECT_EQ(voices.GetStemDirection(voice), byRule[voice]) << voice;
    voices.SetAutoStemDirection(true);
    for (int voice = 0; voice < CScScoreHeadVoice::kVoiceCount; ++voice)
        EXPECT_EQ(voices.GetStemDirection(voice), voice % 2 ? 1 : 2) << voice;
}

TEST_F(CScScoreHeadVoiceTest, PropertyIdsNameVoicesFromOneAndColoursFromZero)
{
    CScScoreHeadVoice voices(nullptr);
    // This clears bits 6 and 7 of voice 1, while voice 2 keeps both in its default C1.
    const unsigned char hidden = 0x01;
    voices.SetProperty(50, &hidden);
    EXPECT_EQ(voices.GetVoiceByte(1), 0x01);
    EXPECT_EQ(voices.GetVoiceByte(0), 0x00);
    EXPECT_FALSE(voices.IsVoiceFlag7(1));
    EXPECT_TRUE(voices.IsVoiceFlag7(2));
    EXPECT_TRUE(voices.IsVoiceFlag6(2));
    const CMColorRef red(255, 0, 0);
    // Colour ids start at 58 for voice 0, one voice earlier than the byte ids, so 58 + n is the
    // colour of voice n.
    voices.SetProperty(58, &red);
    EXPECT_EQ(voices.GetVoiceColor(0), red);
    EXPECT_EQ(voices.GetVoiceColor(1), gColorBlack);
    // A voice number beyond 8 reaches no array.
    EXPECT_FALSE(voices.IsVoiceFlag7(9));
    EXPECT_EQ(voices.GetStemDirection(200), 0);
    EXPECT_EQ(voices.GetVoiceColor(255), gColorBlack);
}

TEST_F(CScScoreHeadVoiceTest, CopyKeepsTheCurrentVoiceAndRecordsNothing)
{
    auto* voices = new CScScoreHeadVoice(m_score.get());
    std::unique_ptr<CScScoreHeadVoice> owner(voices);
    voices->SetCurrentVoice(2);
    CScScoreHeadVoice other(nullptr);
    other.SetAutoStemDirection(true);
    const CMColorRef blue(0, 0, 255);
    other.SetProperty(60, &blue);
    other.SetCurrentVoice(5);
    BeginEdit();
    voices->CopySettings(&other);
    EndEdit();
    EXPECT_EQ(voices->GetCurrentVoice(), 2);
    EXPECT_TRUE(voices->IsAutoStemDirection());
    EXPECT_EQ(voices->GetVoiceColor(2), blue);
    // The copy leaves no action even inside an open edit, so it cannot be undone through the
    // manager.
    EXPECT_EQ(Manager()->GetActionCount(), 0);

    BeginEdit();
    voices->SetAutoStemDirection(false);
    EndEdit();
    // Undo reverts only the setter call and thus returns to the copied value, not to the state
    // before the copy.
    ASSERT_EQ(Manager()->Undo(), CScActionManager::kDone);
    EXPECT_TRUE(voices->IsAutoStemDirection());
}

} // namespace
