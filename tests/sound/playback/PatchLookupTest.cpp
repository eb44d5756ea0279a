// The renderer's patch lookups against the shipped sound dictionaries.

#include "ScoreToMidiFixture.h"

#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "sound/devices/CSDSynthDev.h"
#include "sound/devices/CSDSynthPatch.h"
#include "sound/dictionary/CSoundDB.h"
#include "score/effects/CScMarkEffects.h"
#include "score/texts/CScTextMsg.h"
#include "sound/midi/CMidiChannelMsg.h"
#include "sound/midi/CMidiSequence.h"
#include "sound/midi/CMidiTrack.h"

namespace {

class PatchLookupTest : public ScoreToMidiTest
{
protected:
    void SetUp() override
    {
        ScoreToMidiTest::SetUp();
        db = CSoundDB::GetInstance();
        ASSERT_NE(db, nullptr);
    }
    int Sound(const char* id) const { return db->GetSoundIDIndex(QString::fromLatin1(id)); }

    CSoundDB* db = nullptr;
};

TEST_F(PatchLookupTest, ASoundsProgramOnTheGeneralMidiDeviceCountsFromZero)
{
    // The device lists the violin as program 41 and counts its programs from 1.
    ASSERT_EQ(db->GetDevice(0)->GetProgramsRelativeTo(), 1);
    EXPECT_EQ(CScScoreToMidi::GetGMProgramForSound(Sound("strings.violin")), 40);
    EXPECT_EQ(CScScoreToMidi::GetGMProgramForSound(Sound("keyboard.piano.grand")), 0);
}

// A technique text switches the staff's sound at its place; where the device has no such variant of the
// sound a General MIDI stand-in plays it.
TEST_F(PatchLookupTest, PizzicatoOnAViolinWithoutAPizzicatoSoundPlaysPizzicatoStrings)
{
    struct Case
    {
        const char* what;
        const char* sound;
        short technique;
        int expected; // the sound of the program change at the text, -1 none
    };
    const int pizzicatoStrings = CScScoreToMidi::GetPresetPatchID(45);
    ASSERT_GE(pizzicatoStrings, 0);
    const std::vector<Case> cases = {
        {"violin", "strings.violin", 0, pizzicatoStrings},
        {"flute", "wind.flutes.flute", 0, -1},
    };
    for (const Case& c : cases) {
        MakeScore({1}, 1);
        ASSERT_GE(Sound(c.sound), 0) << c.what;
        ASSERT_EQ(db->GetSoundIDIndex(QString::fromLatin1(c.sound) + QStringLiteral(".pizzicato")), -1) << c.what;
        score->GetPartList()->GetPartAt(0)->SetProgramNo(static_cast<short>(Sound(c.sound)));
        AddQuarters(staves[0], {60, 62, 64, 65});
        CScBar* bar = staves[0]->GetBarAt(0);
        auto* text = new CScTextMsg(bar);
        text->SetText(CMString("pizz."));
        bar->AddSubObject(text);
        text->SetTimePosition(960);
        auto* effect = new CScSoundEffect;
        effect->SetSoundKind(0);
        text->SetEffect(effect);
        std::vector<std::pair<unsigned, int>> programs;
        CScScoreToMidi own;
        ASSERT_TRUE(own.RenderFile(score->GetPartList()));
        for (CMidiBaseMsg* msg = own.GetSequence()->GetTrack(0)->GetFirstMidiMsg(); msg; msg = msg->m_pNext) {
            if (msg->GetKind() != CMidiBaseMsg::kChannel)
                continue;
            auto* channelMsg = static_cast<CMidiChannelMsg*>(msg);
            if ((channelMsg->GetStatus() & 0xF0) == 0xC0 && msg->GetTime() > 0)
                programs.push_back({msg->GetTime(), channelMsg->GetData1()});
        }
        own.ReleaseSequence();
        if (c.expected < 0)
            EXPECT_TRUE(programs.empty()) << c.what;
        else
            EXPECT_EQ(programs, (std::vector<std::pair<unsigned, int>>{{960, c.expected}})) << c.what;
    }
}

TEST_F(PatchLookupTest, ASoundTheDeviceLacksHasNoPatchNotTheGrandPiano)
{
    const int bansuri = Sound("wind.flutes.bansuri");
    ASSERT_GE(bansuri, 0);
    // The device's own search falls back to its grand piano and says so.
    const CSDSynthPatch* fallback = nullptr;
    EXPECT_FALSE(db->GetDevice(0)->GetPatchBySoundIndex(&fallback, bansuri, true, nullptr));
    EXPECT_NE(fallback, nullptr);
    EXPECT_EQ(CScScoreToMidi::GetDevicePatch(0, bansuri, true), nullptr);
    EXPECT_EQ(CScScoreToMidi::GetGMProgramForSound(bansuri), -1);
    EXPECT_NE(CScScoreToMidi::GetDevicePatch(0, Sound("strings.violin"), true), nullptr);
    EXPECT_EQ(CScScoreToMidi::GetDevicePatch(7, Sound("strings.violin"), true), nullptr);
}

TEST_F(PatchLookupTest, APresetGivesItsInstrumentsSoundByItsLowByte)
{
    EXPECT_EQ(CScScoreToMidi::GetPresetPatchID(40), Sound("strings.violin"));
    EXPECT_EQ(CScScoreToMidi::GetPresetPatchID(256 + 40), Sound("strings.violin"));
    EXPECT_EQ(CScScoreToMidi::GetPresetPatchID(0), Sound("keyboard.piano.grand"));
}

TEST_F(PatchLookupTest, APartsInstrumentNameGivesItsCatalogueSound)
{
    MakeScore({1, 1}, 1);
    renderer.SetPartList(score->GetPartList());
    CScPart* first = staves[0]->GetPart();
    CScPart* second = staves[1]->GetPart();
    first->SetInstrumentName(CMString(""));
    second->SetInstrumentName(CMString("Violin"));
    // An unnamed instrument is looked up as the piano; a part id no part has gives 1, not -1.
    EXPECT_EQ(renderer.GetPartPatchID(first->GetPartID()), db->GetCataloguePatchID(QStringLiteral("Piano")));
    EXPECT_NE(renderer.GetPartPatchID(first->GetPartID()), -1);
    EXPECT_EQ(renderer.GetPartPatchID(second->GetPartID()), Sound("strings.violin"));
    EXPECT_EQ(renderer.GetPartPatchID(99), 1);
    CScScoreToMidi loose;
    EXPECT_EQ(loose.GetPartPatchID(1), 1);
}

TEST_F(PatchLookupTest, ASystemStaffsNumberNamesThePartWhoseSoundTheStaffTakes)
{
    MakeScore({1, 1}, 1);
    renderer.SetPartList(score->GetPartList());
    staves[1]->GetPart()->SetInstrumentName(CMString("Violin"));
    auto* system = qobject_cast<CScSystem*>(staves[0]->GetBarAt(0)->GetSuperObjectOfKind(ScKind::kSystem));
    ASSERT_NE(system, nullptr);
    CScSystemStaff* shown = system->FindSystemStaff(staves[0]);
    ASSERT_NE(shown, nullptr);
    shown->SetStaffNo(staves[1]->GetPart()->GetPartID());
    EXPECT_EQ(renderer.GetSystemStaffPatch(0, 0), Sound("strings.violin"));
    // Numbers of 0 and below name no part.
    for (short number : {0, -3}) {
        shown->SetStaffNo(number);
        EXPECT_EQ(renderer.GetSystemStaffPatch(0, 0), -1) << number;
    }
    // A column without a bar has no system staff.
    EXPECT_EQ(renderer.GetSystemStaffPatch(0, 5), -1);
}

} // namespace
