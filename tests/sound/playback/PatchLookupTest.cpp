// The renderer's patch lookups against the shipped sound dictionaries.

#include "ScoreToMidiFixture.h"

#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "sound/devices/CSDSynthDev.h"
#include "sound/devices/CSDSynthPatch.h"
#include "sound/dictionary/CSoundDB.h"
#include "sound/dictionary/CSoundDBCatalogue.h"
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

namespace {

// The staff finds a range's patch through the score's sound catalogue, which the window registers over the
// sound database at start-up.
class InstrumentRangePlaybackTest : public PatchLookupTest
{
protected:
    void SetUp() override
    {
        PatchLookupTest::SetUp();
        CSoundDBCatalogue::RegisterSoundDatabase();
    }
    void TearDown() override
    {
        CSoundDBCatalogue::UnregisterSoundDatabase();
        PatchLookupTest::TearDown();
    }
    // Program changes after tick 0 of the first staff's track, as (tick, sound).
    std::vector<std::pair<unsigned, int>> RenderedPrograms()
    {
        std::vector<std::pair<unsigned, int>> programs;
        CScScoreToMidi own;
        EXPECT_TRUE(own.RenderFile(score->GetPartList()));
        for (CMidiBaseMsg* msg = own.GetSequence()->GetTrack(0)->GetFirstMidiMsg(); msg; msg = msg->m_pNext) {
            if (msg->GetKind() != CMidiBaseMsg::kChannel)
                continue;
            auto* channelMsg = static_cast<CMidiChannelMsg*>(msg);
            if ((channelMsg->GetStatus() & 0xF0) == 0xC0 && msg->GetTime() > 0)
                programs.push_back({msg->GetTime(), channelMsg->GetData1()});
        }
        own.ReleaseSequence();
        return programs;
    }
};

TEST_F(InstrumentRangePlaybackTest, ARangeSwitchesTheProgramOneTickBeforeItsFirstNoteAndBackAfterIt)
{
    MakeScore({1}, 8);
    const int piano = Sound("keyboard.piano.grand");
    score->GetPartList()->GetPartAt(0)->SetProgramNo(static_cast<short>(piano));
    // Full 4/4 bars but the first beat of each a rest, so that each bar's first note is at 480 in it.
    for (int bar = 0; bar < 8; ++bar)
        for (int beat = 1; beat < 4; ++beat)
            AddNote(staves[0]->GetBarAt(bar), beat * 480, 3, 60 + beat);
    ASSERT_TRUE(staves[0]->AddInstrumentRange("Oboe", 5, 6));
    const int oboe = db->GetCataloguePatchID(QStringLiteral("Oboe"));
    ASSERT_GE(oboe, 0);
    ASSERT_NE(oboe, piano);
    // Bar 5 starts at 4 x 1920; its note at 480 after that. Bar 7 goes back to the part's piano.
    const std::vector<std::pair<unsigned, int>> expected = {{4 * 1920 + 479, oboe}, {6 * 1920 + 479, piano}};
    EXPECT_EQ(RenderedPrograms(), expected);

    // In the file the sound becomes the device's General MIDI program: the oboe is program 69, 68 from 0.
    const kit::SmfFile file = Export();
    std::vector<std::pair<unsigned, int>> filePrograms;
    for (const kit::SmfTrack& track : file.tracks)
        for (const kit::SmfEvent& e : track.events)
            if (e.bytes.size() == 2 && (e.bytes[0] & 0xF0) == 0xC0 && e.nTick > 0)
                filePrograms.push_back({e.nTick, e.bytes[1]});
    ASSERT_EQ(filePrograms.size(), 2u);
    EXPECT_EQ(filePrograms[0], (std::pair<unsigned, int>{4 * 1920 + 479, 68}));
    EXPECT_EQ(filePrograms[1].first, 6u * 1920 + 479);
}

// The system manager can give a staff another part's number in one system; there the staff plays that part's
// instrument, and where its own number comes back, its own program again.
TEST_F(InstrumentRangePlaybackTest, ASystemThatShowsTheStaffAsAnotherPartPlaysThatPartsInstrument)
{
    score = std::make_unique<CScScore>();
    kit::BuildParts(score.get(), {1, 1}, 3);
    CScPage* page = kit::AppendPage(score.get());
    std::vector<CScSystem*> systems;
    for (int i = 0; i < 3; ++i)
        systems.push_back(kit::AppendSystem(page, 1));
    staves = kit::AllStaves(score.get());
    for (CScStaff* staff : staves)
        for (int i = 0; i < 3; ++i)
            staff->GetBarAt(i)->SetClefType(1);
    const int piano = Sound("keyboard.piano.grand");
    CScPart* own = staves[0]->GetPart();
    CScPart* other = staves[1]->GetPart();
    own->SetProgramNo(static_cast<short>(piano));
    own->SetInstrumentName(CMString("Piano"));
    other->SetInstrumentName(CMString("Violin"));
    const int violin = Sound("strings.violin");
    ASSERT_GE(violin, 0);
    ASSERT_NE(violin, piano);
    for (int i = 0; i < 3; ++i) {
        CScSystemStaff* shown = systems[static_cast<size_t>(i)]->FindSystemStaff(staves[0]);
        ASSERT_NE(shown, nullptr);
        shown->SetStaffNo(i == 1 ? other->GetPartID() : own->GetPartID());
    }
    // Full bars whose first beat is a rest, so that each bar's first note is at 480 in it.
    for (int bar = 0; bar < 3; ++bar)
        for (int beat = 1; beat < 4; ++beat)
            AddNote(staves[0]->GetBarAt(bar), beat * 480, 3, 60 + beat);
    const std::vector<std::pair<unsigned, int>> expected = {{1920 + 479, violin}, {2 * 1920 + 479, piano}};
    EXPECT_EQ(RenderedPrograms(), expected);
}

TEST_F(InstrumentRangePlaybackTest, AStaffWithoutRangesOrWithAnUnknownNameSendsNoChange)
{
    MakeScore({1}, 3);
    AddQuarters(staves[0], {60, 62, 64, 65, 67});
    EXPECT_TRUE(RenderedPrograms().empty());
    ASSERT_TRUE(staves[0]->AddInstrumentRange("No Such Instrument", 2, 2));
    EXPECT_TRUE(RenderedPrograms().empty());
}

} // namespace
