// The renderer's patch lookups against the shipped sound dictionaries.

#include "ScoreToMidiFixture.h"

#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "sound/devices/CSDSynthDev.h"
#include "sound/devices/CSDSynthPatch.h"
#include "sound/dictionary/CSoundDB.h"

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
