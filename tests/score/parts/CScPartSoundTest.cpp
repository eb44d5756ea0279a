/*
 * Checks how a part turns its sound index into a patch and a MIDI program, how an instrument name
 * is spread over a staff name, how the instrument ID is matched and which chord lies nearest a
 * point. Two of the sound tests register a FakeDevices that notes which lookup the part used. It
 * replaces the shared ScSynthDevices service, so TearDown puts the headless one back. The later
 * tests build small scores and register no player.
 */
#include "../core/ScoreCoreFixture.h"
#include "kit/HeadlessHost.h"
#include "kit/score/ScoreBuilder.h"

#include "foundation/strings/CMStringList.h"
#include "score/core/KindCode.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/services/ScSoundCatalogue.h"
#include "score/services/ScSynthDevices.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/staves/CScStaffNameMsg.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "settings/strings/StringTables.h"

#include <QMap>
#include <QString>

namespace {

// A player with one device whose patches are named by what found them, so a test sees which lookup ran.
class FakeDevices : public HeadlessScSynthDevices
{
public:
    bool HasPlayer() const override { return true; }
    int nDevice = 0;
    int nProgramBase = 0;
    QMap<int, int> midiPrograms; // sound index -> MIDI program of its patch
    mutable QString lastLookup;

    int GetCurrentDeviceIndex() const override { return nDevice; }
    bool IsSynthDevice(int) const override { return true; }
    const void* GetPatchBySoundIndex(int, int soundIndex, bool) const override
    {
        lastLookup = QStringLiteral("index %1").arg(soundIndex);
        auto it = midiPrograms.find(soundIndex);
        // The patch handle is the address of the map's value, so the program can be read back
        // through it; a sound without an entry has no patch.
        return it == midiPrograms.end() ? nullptr : &it.value();
    }
    const void* GetPreferredPatchBySoundIndex(int, int soundIndex, bool) const override
    {
        lastLookup = QStringLiteral("preferred %1").arg(soundIndex);
        // The address of nProgramBase serves as a marker for the preferred patch. It is never null
        // and never equals the address of a map value.
        return &nProgramBase;
    }
    int GetPatchMidiProgram(const void* patch) const override
    {
        // The marker has to be recognised before the handle is read: taken as a program it would
        // give the current base instead of -1.
        return patch == &nProgramBase ? -1 : *static_cast<const int*>(patch);
    }
    int GetProgramsRelativeTo(int) const override { return nProgramBase; }
};

} // namespace

class CScPartSoundTest : public ScoreCoreTest
{
protected:
    void SetUp() override
    {
        ScoreCoreTest::SetUp();
        CreateStringTableRegistry();
    }
    void TearDown() override
    {
        CMStringList::DeleteGlobal();
        kit::UseHeadless<ScSynthDevices, HeadlessScSynthDevices>();
        ScoreCoreTest::TearDown();
    }
};

TEST_F(CScPartSoundTest, WithoutAPlayerThereIsNoPatchAndProgramZero)
{
    CScPart part(nullptr);
    EXPECT_EQ(part.GetSynthPatch(), nullptr);
    EXPECT_EQ(part.GetSynthProgram(), 0);
}

TEST_F(CScPartSoundTest, ThePatchIsThePreferredOneOfTheSoundAndLookedUpAgainForANewDevice)
{
    FakeDevices devices;
    ScSynthDevices::Register(&devices);
    CScPart part(nullptr);
    part.SetProgramNo(600);
    // SetProgramNo has already done the lookup, before the patch is asked for.
    EXPECT_EQ(devices.lastLookup, QStringLiteral("preferred 600"));
    // The same device needs no second lookup.
    devices.lastLookup.clear();
    EXPECT_NE(part.GetSynthPatch(), nullptr);
    EXPECT_TRUE(devices.lastLookup.isEmpty());
    // A change of the device index makes the kept patch stale; the check below accepts either kind
    // of lookup.
    devices.nDevice = 1;
    part.GetSynthPatch();
    EXPECT_FALSE(devices.lastLookup.isEmpty());
}

TEST_F(CScPartSoundTest, MidiProgramCountsFromTheDevicesBaseAndStaysInRange)
{
    FakeDevices devices;
    ScSynthDevices::Register(&devices);
    CScPart part(nullptr);
    struct Case
    {
        int midiProgram, base, expected;
    };
    // Each result is the patch's program minus the base, held between 0 and 127: 41 from 1 gives
    // 40, 200 from 0 stops at 127, and a patch without a program (-1) gives 0.
    for (const Case& c : {Case{1, 1, 0}, Case{200, 0, 127}, Case{41, 1, 40}, Case{-1, 0, 0}}) {
        // Entered under the part's current sound index, because the program comes from the index
        // lookup; the preferred patch has program -1 and could not produce 40.
        devices.midiPrograms[part.GetProgramNo()] = c.midiProgram;
        devices.nProgramBase = c.base;
        EXPECT_EQ(part.GetSynthProgram(), c.expected) << c.midiProgram << " from " << c.base;
    }
    part.SetProgramNo(-1);
    // The base is still 0 from the last case, so using this entry would give 5; a part with
    // program -1 answers 0 regardless.
    devices.midiPrograms[-1] = 5;
    EXPECT_EQ(part.GetSynthProgram(), 0);
}

TEST_F(CScPartSoundTest, InstrumentNameFillsTheLinesOfTheFirstStaffName)
{
    CScScore score;
    score.GetPartList()->AddBars(2, false);
    CScPart* part = score.GetPartList()->AddPart();
    CScStaff* staff = part->GetStaffAt(0);
    ASSERT_NE(staff, nullptr);
    // Without a staff name and without create nothing changes.
    EXPECT_FALSE(part->ApplyInstrumentName(CMString("Flute"), false));
    EXPECT_EQ(staff->GetStaffNameAt(0), nullptr);

    // With create still false below, the staff needs a name to fill, so an empty one is added
    // first.
    staff->AddStaffName(CMString(), CMString(), CMString(), CMString(), 0, 0, CMString(), 0);
    struct Case
    {
        const char* text;
        const char* lines[4];
    };
    // Words are split at single blanks, so the two blanks in "A  B" leave the second line empty.
    const Case cases[] = {
        {"Clarinet Bb", {"Clarinet", "Bb", "", ""}},
        {"A  B", {"A", "", "B", ""}},
        // A fifth word joins the last line instead of being lost.
        {"1 2 3 4 5", {"1", "2", "3", "4 5"}},
    };
    // The cases refill one staff name, so they also show that old text goes: the "Bb" of the first
    // case must have left the second line after the next one.
    for (const Case& c : cases) {
        ASSERT_TRUE(part->ApplyInstrumentName(CMString(c.text), false));
        CScStaffNameMsg* name = staff->GetStaffNameAt(0);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(name->GetStringLine(i), CMString(c.lines[i])) << c.text << " line " << i;
    }
}

TEST_F(CScPartSoundTest, InstrumentIdIsMatchedFromTheNamesOrTheSound)
{
    CScScore score;
    CScPart* part = score.GetPartList()->AddPart();
    // The part name without spaces is compared; the translated name becomes the English one first.
    part->SetPartName(CMString("Vio lin"));
    part->MatchInstrumentID();
    EXPECT_EQ(ScSoundCatalogue::Get()->GetInstrument(part->GetInstrumentID())->strStaffName,
              CMString("Violin"));
    part->SetPartName(CMString("Violino"));
    part->SetInstrumentID(-1);
    part->MatchInstrumentID();
    EXPECT_EQ(ScSoundCatalogue::Get()->GetInstrument(part->GetInstrumentID())->strStaffName,
              CMString("Violin"));
    // An unknown name falls back to the instrument of the part's sound (the piano preset).
    part->SetPartName(CMString("Something"));
    part->MatchInstrumentID();
    EXPECT_EQ(ScSoundCatalogue::Get()->GetInstrument(part->GetInstrumentID())->strStaffName,
              CMString("Piano"));
    // A sound of no preset leaves the id alone.
    part->SetInstrumentID(5);
    // The name is still unknown, so with this sound neither way leads to an instrument.
    part->SetProgramNo(203);
    part->MatchInstrumentID();
    EXPECT_EQ(part->GetInstrumentID(), 5);
}

TEST_F(CScPartSoundTest, TheNearestChordToAGlissandoIsInTheNearestStaffAndPassesOverGraceNotes)
{
    // One part of two staves, one bar each. The upper bar's chord at time 0 is a grace note; without a main
    // chord in the upper bar, the lower staff's bar is tried. A point at the lower staff's height takes that
    // staff first.
    struct Case
    {
        const char* name;
        bool upperHasMainChord;
        bool pointAtLowerStaff;
        int expectedStaff;
        int expectedTime;
    };
    // In the first case the chord at 960 wins over the lower staff's at 480, because the staff is
    // chosen before the time; the grace chord at 0 is passed over.
    const Case cases[] = {{"main chord later in the bar", true, false, 0, 960},
                          {"grace chord alone", false, false, 1, 480},
                          {"point at the lower staff", true, true, 1, 480}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScScore score;
        kit::BuildParts(&score, {2}, 1);
        kit::AppendSystem(kit::AppendPage(&score), 1);
        CScPart* part = score.GetPartList()->GetPartAt(0);
        ASSERT_NE(part, nullptr);
        auto addChord = [](CScBar* bar, int time, bool grace) {
            auto* chord = new CScStem(bar);
            chord->SetTimePosition(time);
            chord->SetVoice(1);
            chord->SetFlag(CScBaseNote::kFlagGrace, grace, false);
            bar->AddSubObject(chord);
            return chord;
        };
        CScBar* upper = part->GetStaffAt(0)->GetBarAt(0);
        CScBar* lower = part->GetStaffAt(1)->GetBarAt(0);
        // Page y grows downwards. If the two bars had the same height, the choice of staff would
        // prove nothing.
        ASSERT_GT(lower->GetPositionOnPages().y(), upper->GetPositionOnPages().y());
        addChord(upper, 0, true);
        // Null just in the case that expects the lower staff, so the comparison at the end never
        // uses it.
        CScStem* upperMain = c.upperHasMainChord ? addChord(upper, 960, false) : nullptr;
        CScStem* lowerMain = addChord(lower, 480, false);
        CScBar* near = c.pointAtLowerStaff ? lower : upper;
        const QPoint point(0, near->GetPositionOnPages().y() - 2 * near->GetLineSpace());
        CScStem* found = part->FindNearestStem(0, point, 0, 0, -1);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found, c.expectedStaff == 0 ? upperMain : lowerMain);
        EXPECT_EQ(found->GetTimePosition(), c.expectedTime);
    }
}
