/*
 * Tests synthesizer devices in two ways: the definitions loaded into the sound database, and small
 * device files assembled in memory. The fixture fetches three devices from the shared database,
 * two with MIDI patches and one sample player, and its tests look up patches by sound name, sound
 * index or bank. They also cover what a failed lookup leaves in its out parameter, drum maps,
 * articulation switches and sound trees. The file tests chain bytes in exactly the order in which
 * the device reads them, so a changed field order shows up as a failed read or as leftover bytes.
 */
#include "sound/devices/CSDSynthDev.h"
#include "sound/dictionary/CSDInstrument.h"
#include "sound/dictionary/CSoundDB.h"

#include <QBuffer>
#include <gtest/gtest.h>
#include <functional>

#include <thread>

namespace {

// The pointers are borrowed from the database singleton. The fixture deletes none of them, and
// whatever a device builds on demand, such as its sound tree, carries over to later tests in the
// same process.
class SynthDevTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = CSoundDB::GetInstance();
        gm = db->GetDevice(0);
        voxarium = db->GetDevice(1);
        pro = db->GetDevice(2);
        // A fatal failure in SetUp keeps the test body from running, so the tests use the three
        // devices without further null checks.
        ASSERT_TRUE(gm && voxarium && pro);
    }
    // Gives null for a patch that is not a MIDI patch. The callers use the result unchecked, so
    // pass it patches of the MIDI devices only.
    static const CSDVoxariumMIDI* Midi(const CSDSynthPatch* patch) { return dynamic_cast<const CSDVoxariumMIDI*>(patch); }
    // Takes off the number the device counts its programs from, giving a program that starts at 0:
    // with a base of 1, a stored 72 becomes 71.
    int MidiProgram(const CSDSynthDev* device, const CSDSynthPatch* patch) const
    {
        return Midi(patch)->GetProgram() - device->GetProgramsRelativeTo();
    }

    CSoundDB* db = nullptr;
    CSDSynthDev* gm = nullptr;
    CSDSynthDev* voxarium = nullptr;
    CSDSynthDev* pro = nullptr;
};

TEST_F(SynthDevTest, GeneralMidiDefinition)
{
    const CSDSynthHeader* header = gm->GetHeader();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetDeviceNumber(), 50001);
    EXPECT_EQ(header->GetName(), QString("GM"));
    EXPECT_TRUE(gm->IsMIDIDevice());
    EXPECT_EQ(header->GetProgramsRelativeTo(), 1);
    EXPECT_EQ(gm->GetControlTypeList().GetSize(), 5);
    EXPECT_EQ(gm->GetVolumeTypeList().GetSize(), 3);
    EXPECT_EQ(gm->GetAttackTypeList().GetSize(), 2);
    EXPECT_EQ(gm->GetSwitchTypeList().GetSize(), 0);
    EXPECT_EQ(gm->GetPatchList().GetSize(), 129);
    // The patch list holds categories, not patches, so the patches are added up over all 129 of
    // them.
    int patches = 0;
    for (int i = 0; i < gm->GetPatchList().GetSize(); ++i)
        patches += gm->GetPatchList().GetAt(i)->GetCatagorys().GetSize();
    EXPECT_EQ(patches, 247);
    ASSERT_EQ(gm->GetDrumMapList().GetSize(), 1);
    EXPECT_EQ(gm->GetDrumMapList().GetAt(0)->GetDrumSounds().GetSize(), 61);
    // The argument is a position in the control type list; 64 is the controller number stored
    // there.
    EXPECT_EQ(gm->GetControlType(2)->GetNumber(), 64);
    EXPECT_EQ(gm->GetControlType(-1), nullptr);
    // The list has five control types, so 5 is the first position past its end.
    EXPECT_EQ(gm->GetControlType(5), nullptr);
    EXPECT_EQ(gm->GetSwitchType(0), nullptr);
}

TEST_F(SynthDevTest, PianoAndClarinetPrograms)
{
    const CSDSynthPatch* patch = nullptr;
    ASSERT_TRUE(gm->GetPatchBySoundID(&patch, CMString("keyboard.piano.grand"), true, nullptr));
    EXPECT_EQ(patch->GetName(), QString("Acoustic Piano"));
    EXPECT_EQ(MidiProgram(gm, patch), 0);
    // The second way to a patch: the instrument supplies a sound index, so no sound name is looked
    // up here.
    const CSDInstrument* clarinet = db->GetInstrumentByID(53);
    // Cleared so that the piano found above cannot pass for the result of the next lookup.
    patch = nullptr;
    ASSERT_TRUE(gm->GetPatchBySoundIndex(&patch, clarinet->GetPatchID(), true, nullptr));
    EXPECT_EQ(MidiProgram(gm, patch), 71);
    EXPECT_EQ(Midi(patch)->GetBankHigh(), 0);
}

TEST_F(SynthDevTest, UnknownSoundAnswersFalseWithThePiano)
{
    const CSDSynthPatch* patch = nullptr;
    EXPECT_FALSE(gm->GetPatchBySoundID(&patch, CMString("wind.nothing.like.this"), true, nullptr));
    ASSERT_NE(patch, nullptr);
    EXPECT_EQ(patch->GetName(), QString("Acoustic Piano"));
    patch = nullptr;
    EXPECT_FALSE(gm->GetPatchBySoundIndex(&patch, 99999, true, nullptr));
    ASSERT_NE(patch, nullptr);
    EXPECT_EQ(patch->GetName(), QString("Acoustic Piano"));
    // The drum category alone: an index that no drum patch has leaves the out patch alone.
    const CSDSynthPatch* untouched = reinterpret_cast<const CSDSynthPatch*>(0x1);
    // The marker address is compared and never dereferenced. Its survival shows that the call
    // wrote neither null nor the piano, unlike the failed lookups above.
    EXPECT_FALSE(gm->GetPatchBySoundIndex(&untouched, -1, false, nullptr));
    EXPECT_EQ(untouched, reinterpret_cast<const CSDSynthPatch*>(0x1));
    // With the third argument false, index 0 finds the drum kit.
    ASSERT_TRUE(gm->GetPatchBySoundIndex(&patch, 0, false, nullptr));
    EXPECT_EQ(patch->GetName(), QString("Standard Set"));
}

TEST_F(SynthDevTest, PreferredPatchPassesOverSubstitute)
{
    const CSDSynthPatch* patch = nullptr;
    // The two lookups differ for one and the same sound name: the preferred one goes past a patch
    // marked as a substitute and answers "Violin", the plain one returns the substitute "Violin
    // 2".
    ASSERT_TRUE(gm->GetPreferredPatchBySoundID(&patch, CMString("strings.violin.2"), true, nullptr));
    EXPECT_EQ(patch->GetName(), QString("Violin"));
    ASSERT_TRUE(gm->GetPatchBySoundID(&patch, CMString("strings.violin.2"), true, nullptr));
    EXPECT_EQ(patch->GetName(), QString("Violin 2"));
    EXPECT_TRUE(patch->IsSubstitute());
    ASSERT_TRUE(gm->GetPreferredPatchBySoundIndex(&patch, db->GetSoundIDIndex("strings.violin.2"), true, nullptr));
    EXPECT_EQ(patch->GetName(), QString("Violin"));
}

TEST_F(SynthDevTest, DrumMap)
{
    const CSDSynthDrumDef* kit = gm->GetDrumMapList().GetAt(0);
    EXPECT_EQ(kit->GetName(), QString("General MIDI Drum set"));
    const CSDSynthDrumSound* hat = kit->FindByPitch(42);
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(db->GetSoundID(hat->GetPatchID()), QString("unpitched.metal.hi-hat.closed"));
    // The reverse of the lookup above: pitch 42 leads to the closed hi-hat, and its sound index
    // leads back to 42.
    EXPECT_EQ(kit->FindPitchOfSound(db->GetSoundIDIndex("unpitched.metal.hi-hat.closed")), 42);
    EXPECT_EQ(kit->GetDrumSounds().GetAt(0)->GetPitch(), 27);
    // The 61 sounds cover the pitches 27 to 87 without a gap at either end: 87 - 27 + 1 = 61.
    EXPECT_EQ(kit->GetDrumSounds().GetAt(60)->GetPitch(), 87);
    EXPECT_EQ(db->GetSoundID(kit->FindByPitch(87)->GetPatchID()), QString("unpitched.drum.low.surdo"));
    // One below the lowest pitch of the kit.
    EXPECT_EQ(kit->FindByPitch(26), nullptr);
    // Here -1 is both the sound asked for and the answer for "not found", so a caller has to check
    // the result before using it as a pitch.
    EXPECT_EQ(kit->FindPitchOfSound(-1), -1);
}

TEST_F(SynthDevTest, VoxariumNativeBanks)
{
    EXPECT_EQ(voxarium->GetHeader()->GetName(), QString("Voxarium"));
    const CSDSynthPatch* patch = nullptr;
    ASSERT_TRUE(voxarium->GetPatchBySoundID(&patch, CMString("strings.native.sohegm"), true, nullptr));
    EXPECT_EQ(Midi(patch)->GetBankHigh(), 11);
    EXPECT_EQ(Midi(patch)->GetBankLow(), 23);
    // The arguments are category, high bank and low bank. The same category and low bank with high
    // bank 10 instead of 11 give the solo variant.
    ASSERT_TRUE(voxarium->GetPatchByBank(&patch, 40, 10, 23));
    EXPECT_EQ(patch->GetName(), QString("Sohegm (Solo)"));
    // MIDI patches of one program are one sound whatever their banks.
    const CSDSynthPatch* violin = nullptr;
    ASSERT_TRUE(voxarium->GetPatchBySoundID(&violin, CMString("strings.violin"), true, nullptr));
    EXPECT_TRUE(violin->HasSameSound(patch));
    const CSDSynthPatch* viola = nullptr;
    ASSERT_TRUE(voxarium->GetPatchBySoundID(&viola, CMString("strings.viola"), true, nullptr));
    EXPECT_FALSE(violin->HasSameSound(viola));
    ASSERT_TRUE(voxarium->GetPatchBySoundID(&patch, CMString("keyboard.native.iangm"), true, nullptr));
    EXPECT_EQ(Midi(patch)->GetBankHigh(), 10);
    EXPECT_EQ(Midi(patch)->GetBankLow(), 5);
    // The General MIDI definition keeps every patch on bank 0.
    ASSERT_TRUE(gm->GetPatchBySoundID(&patch, CMString("strings.native.sohegm"), true, nullptr));
    EXPECT_EQ(Midi(patch)->GetBankHigh(), 0);
    // A bank the category lacks: false, with the first bank-0 patch of category 0.
    EXPECT_FALSE(voxarium->GetPatchByBank(&patch, 40, 12, 1));
    EXPECT_EQ(patch->GetName(), QString("Acoustic Piano"));
    // A missing category is treated differently from a missing bank: the out patch becomes null,
    // so there is no piano to fall back on.
    EXPECT_FALSE(voxarium->GetPatchByBank(&patch, 129, 0, 0));
    EXPECT_EQ(patch, nullptr);
    // The sample player is no MIDI device and answers false even for bank 0 of category 0.
    EXPECT_FALSE(pro->GetPatchByBank(&patch, 0, 0, 0));
}

TEST_F(SynthDevTest, SamplePlayerSwitches)
{
    EXPECT_FALSE(pro->IsMIDIDevice());
    EXPECT_EQ(pro->GetSwitchTypeList().GetSize(), 27);
    const CSDSynthPatch* patch = nullptr;
    const CSDSynthSwitch* keySwitch = nullptr;
    // The player has no patch of its own for this articulation. The lookup answers with the plain
    // violin and hands out the switch that turns it into pizzicato.
    ASSERT_TRUE(pro->GetPatchBySoundID(&patch, CMString("strings.violin.pizzicato"), true, &keySwitch));
    EXPECT_EQ(db->GetSoundID(patch->GetPatchID()), QString("strings.violin"));
    ASSERT_NE(keySwitch, nullptr);
    EXPECT_EQ(keySwitch->GetSoundIDChange(), QString("+pizzicato"));
    EXPECT_EQ(keySwitch->GetKeySwitch(), 10);
    EXPECT_EQ(keySwitch->GetControlCount(), 0);
    // A switch without controls has a null array, so the count must be checked before the array is
    // read.
    EXPECT_EQ(keySwitch->GetControlIDs(), nullptr);
    // Without a switch out the articulation is no sound of the player: the piano stands in.
    patch = nullptr;
    EXPECT_FALSE(pro->GetPatchBySoundID(&patch, CMString("strings.violin.pizzicato"), true, nullptr));
    ASSERT_NE(patch, nullptr);
    EXPECT_EQ(db->GetSoundID(patch->GetPatchID()), QString("keyboard.piano.grand"));
    ASSERT_TRUE(pro->GetPatchBySoundID(&patch, CMString("brass.trumpets.trumpet.legato"), true, &keySwitch));
    EXPECT_EQ(patch->GetName(), QString("Trumpet Solo"));
    EXPECT_EQ(keySwitch->GetSoundIDChange(), QString("+legato"));
    ASSERT_EQ(keySwitch->GetControlCount(), 1);
    // The switch stores positions in the device's control type list, not controller numbers, so
    // each one has to go through GetControlType. The values run parallel to them: the control at
    // position 0 gets value 0 of the other array, here 127 for controller 68.
    EXPECT_EQ(pro->GetControlType(keySwitch->GetControlIDs()[0])->GetNumber(), 68);
    EXPECT_EQ(keySwitch->GetControlValues()[0], 127);
}

TEST_F(SynthDevTest, SamplePlayerPatches)
{
    const CSDSynthPatch* patch = nullptr;
    // The preferred lookup settles for the plain grand piano; the plain lookup below finds the
    // bright one.
    ASSERT_TRUE(pro->GetPreferredPatchBySoundID(&patch, CMString("keyboard.piano.grand.bright"), true, nullptr));
    EXPECT_EQ(db->GetSoundID(patch->GetPatchID()), QString("keyboard.piano.grand"));
    ASSERT_TRUE(pro->GetPatchBySoundID(&patch, CMString("keyboard.piano.grand.bright"), true, nullptr));
    EXPECT_EQ(patch->GetName(), QString("Bright Piano"));
    const auto* sample = dynamic_cast<const CSDVoxariumPro*>(patch);
    ASSERT_NE(sample, nullptr);
    ASSERT_EQ(sample->GetKnobNames().GetSize(), 6);
    EXPECT_EQ(sample->GetKnobNames().GetAt(5), QString("SmartKnob"));
    // Knob names and knob values are parallel, so position 5 in both belongs to the same knob.
    EXPECT_EQ(sample->GetKnobValues()[5], 0.0);
    // The full name is the path and the patch joined by one backslash.
    EXPECT_EQ(sample->GetFullPatchName(), sample->GetPath() + "\\" + sample->GetPatch());
    const CSDSynthVolume* volume = nullptr;
    EXPECT_TRUE(pro->GetPatchVolumeType(patch, &volume));
    // The patch stores only the number of its volume type; the device resolves it in its own list.
    EXPECT_EQ(volume, pro->GetVolumeType(sample->GetVolumeID()));
    const CSDSynthPatch* midi = nullptr;
    // A patch of the MIDI device is handed to the sample player, which has to refuse it with
    // false.
    gm->GetPatchBySoundID(&midi, CMString("keyboard.piano.grand"), true, nullptr);
    EXPECT_FALSE(pro->GetPatchVolumeType(midi, &volume));
}

TEST_F(SynthDevTest, SoundTrees)
{
    // Category 128 is the one that holds the drum kit, so the tree has a single child.
    const CSDSoundItem* unpitched = gm->GetSoundTree(128, true, false);
    ASSERT_EQ(unpitched->GetSoundItemList().GetSize(), 1);
    const CSDSoundItem* kit = unpitched->GetSoundItemList().GetAt(0);
    EXPECT_EQ(kit->GetName(), QString("Standard Set"));
    // "unpitched." goes from every drum sound's path.
    bool drumBranch = false;
    // Gathered over all the children, since the position of the branch among its siblings is not
    // what is tested.
    for (int i = 0; i < kit->GetSoundItemList().GetSize(); ++i)
        drumBranch |= kit->GetSoundItemList().GetAt(i)->GetName() == QLatin1String("drum");
    EXPECT_TRUE(drumBranch);
    EXPECT_EQ(gm->GetSoundTree(3, true, true), unpitched); // kept, whatever the later arguments
    const CSDSynthPatch* piano = gm->FindPatchInSoundTree(CMString("keyboard.piano.grand"));
    ASSERT_NE(piano, nullptr);
    EXPECT_EQ(piano->GetName(), QString("Acoustic Piano"));
    // An unknown last component stops at the deepest node found.
    const CSDSynthPatch* near = gm->FindPatchInSoundTree(CMString("keyboard.piano.grand.nothing"));
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(near->GetName(), QString("Acoustic Piano"));
    // Substitutes stay out of the lookup tree.
    EXPECT_NE(gm->FindPatchInSoundTree(CMString("strings.violin.2"))->GetName(), QString("Violin 2"));
}

TEST_F(SynthDevTest, TheKeptSoundTreeIsInNameOrderAtEveryLevel)
{
    // Whether every sibling list below the node is in name order (letter case ignored); counts the lists of
    // two or more, so that a tree of single children cannot pass for a sorted one.
    std::function<bool(const CSDSoundItem*, int*)> sorted = [&](const CSDSoundItem* node, int* lists) {
        const auto& children = node->GetSoundItemList();
        bool inOrder = true;
        if (children.GetSize() > 1)
            ++*lists;
        for (int i = 0; i < children.GetSize(); ++i) {
            if (i > 0 && children.GetAt(i - 1)->GetName().compare(children.GetAt(i)->GetName(), Qt::CaseInsensitive) > 0)
                inOrder = false;
            // The recursive call stands on the left of && on purpose: on the right it would be
            // skipped after the first list out of order, and the lists below would go uncounted.
            inOrder = sorted(children.GetAt(i), lists) && inOrder;
        }
        return inOrder;
    };
    int lists = 0;
    EXPECT_TRUE(sorted(gm->GetSoundTree(128, false, false), &lists));
    // A tree with at most one list of several children would say little about sorting at every
    // level.
    EXPECT_GT(lists, 1);
    // The lookup tree keeps the order of the patches, which is not the names' order: the fixture shows the
    // sort at work.
    int lookupLists = 0;
    EXPECT_FALSE(sorted(gm->GetLookupSoundTree(), &lookupLists));
}

TEST_F(SynthDevTest, SoundTreeBuiltOnceAcrossThreads)
{
    const CSDSoundItem* trees[4] = {};
    std::vector<std::thread> threads;
    // Each thread writes a slot of its own, and all are joined before the slots are read, so the
    // array needs no lock.
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([this, &trees, i] { trees[i] = pro->GetLookupSoundTree(); });
    for (std::thread& thread : threads)
        thread.join();
    // Equal pointers show that the threads share one tree; a tree built twice would have a second
    // address.
    for (const CSDSoundItem* tree : trees)
        EXPECT_EQ(tree, trees[0]);
    EXPECT_EQ(trees[0]->GetName(), QString("VoxariumPro"));
}

// A device file built byte by byte: little-endian ints, counted UTF-8 strings.
class DeviceFileBytes
{
public:
    // The length goes into a single byte and counts bytes, not characters. A text of more than 255
    // bytes would wrap the count and shift everything after it.
    DeviceFileBytes& Str(const char* text)
    {
        m_bytes.append(char(qstrlen(text)));
        m_bytes.append(text);
        return *this;
    }
    // Writes the lowest byte first: 5 becomes 05 00 00 00. Going through an unsigned value keeps
    // the shifts well defined for negative numbers, so -1 becomes four FF bytes.
    DeviceFileBytes& Int(qint32 value)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes.append(char((quint32(value) >> (8 * i)) & 0xFF));
        return *this;
    }
    DeviceFileBytes& Byte(quint8 value)
    {
        m_bytes.append(char(value));
        return *this;
    }
    // Public because the tests hand its address to a QBuffer, which reads from it without copying;
    // the builder must outlive the buffer.
    QByteArray m_bytes;
};

// Header with the given mechanism, no controllers, volume or attack types, one switch definition of one
// switch without controls, then the patch list (one sample-player patch, and an empty category).
DeviceFileBytes DeviceUpToThePatchList(const char* mechanism)
{
    // Stops right before the list of drum maps, so that a caller can append one or leave the file
    // cut off at this point.
    DeviceFileBytes file;
    file.Str("SYNTH DIC").Str("Version=1.0");
    file.Int(50001).Str("Test").Str(mechanism).Int(16).Byte(0).Int(1).Byte(0);
    file.Int(0).Int(0).Int(0);
    file.Int(1).Str("Strings").Int(1).Str("[reset]").Byte(0).Int(-1).Int(0).Int(-1).Int(-1);
    file.Int(2).Str("Pads").Int(1);
    file.Str("Warm").Byte(0).Int(0).Str("warm pad").Str("lib").Str("Pads").Int(0).Int(5).Int(-1).Int(-1).Int(0).Byte(0).Int(-1);
    file.Str("Empty").Int(0);
    return file;
}

TEST(SynthDevFileTest, AnyMechanismButMIDIReadsSamplePlayerPatchesAndDrumSoundsReadTheirBlocks)
{
    // Lower case is the point here: the name differs from the MIDI mechanism only by its letters'
    // case.
    DeviceFileBytes file = DeviceUpToThePatchList("midi");
    // One kit: a sound without its switch block, one with a block of no pairs, one with a pair.
    file.Int(1).Str("Kit").Int(0).Int(3);
    // The fields are the stored pitch, the patch number and the name. The last byte says whether a
    // switch block follows; here it is 0, so the next sound begins at once.
    file.Int(55).Int(7).Str("Side Stick").Byte(0);
    file.Int(-3).Int(8).Str("Low").Byte(1).Byte(0).Int(0).Int(-1).Int(-1);
    // The count 1 in the block announces one pair, 4 and 5. With a count of 0, as in the sound
    // before, the two closing values follow directly.
    file.Int(54).Int(9).Str("High").Byte(1).Byte(0).Int(1).Int(4).Int(5).Int(-1).Int(-1);
    QBuffer buffer(&file.m_bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    CSDSynthDev device(nullptr);
    ASSERT_TRUE(device.Read(&buffer));
    // Shows that the blocks were read at their right lengths; one read too short would leave bytes
    // behind.
    EXPECT_TRUE(buffer.atEnd());
    EXPECT_FALSE(device.IsMIDIDevice()) << "the mechanism is compared exactly";
    ASSERT_EQ(device.GetPatchList().GetSize(), 2);
    ASSERT_EQ(device.GetPatchList().GetAt(0)->GetCatagorys().GetSize(), 1);
    // The concrete patch class depends on the mechanism, and the cast shows which one the reader
    // chose.
    EXPECT_NE(dynamic_cast<const CSDVoxariumPro*>(device.GetPatchList().GetAt(0)->GetCatagorys().GetAt(0)), nullptr);
    EXPECT_EQ(device.GetPatchList().GetAt(1)->GetCatagorys().GetSize(), 0);
    const CSDSynthSwitch* plain = device.GetSwitchType(0)->GetSwitchs().GetAt(0);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetControlCount(), 0);
    // Both arrays stay null when the switch has no controls.
    EXPECT_EQ(plain->GetControlIDs(), nullptr);
    EXPECT_EQ(plain->GetControlValues(), nullptr);
    EXPECT_EQ(device.GetSwitchType(1), nullptr);
    ASSERT_EQ(device.GetDrumMapList().GetSize(), 1);
    const auto& sounds = device.GetDrumMapList().GetAt(0)->GetDrumSounds();
    ASSERT_EQ(sounds.GetSize(), 3);
    // The stored number is halved and cut towards zero: 55 and 54 both give 27, and -3 gives -1,
    // where a right shift would give -2.
    const int pitches[] = {27, -1, 27};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sounds.GetAt(i)->GetPitch(), pitches[i]) << i;
    EXPECT_EQ(sounds.GetAt(2)->GetPatchID(), 9);
}

TEST(SynthDevFileTest, AFileEndingAfterItsPatchListFailsAsAWhole)
{
    // Nothing is appended, so reading runs out of data where the number of drum maps should be.
    DeviceFileBytes file = DeviceUpToThePatchList("Sibelius");
    QBuffer buffer(&file.m_bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    CSDSynthDev device(nullptr);
    EXPECT_FALSE(device.Read(&buffer));
    EXPECT_EQ(device.GetPatchList().GetSize(), 2) << "what was read stays until the loader clears it";
    // After a failed read the caller has to do this itself; it drops the lists and the header
    // alike.
    device.Clear();
    EXPECT_EQ(device.GetPatchList().GetSize(), 0);
    EXPECT_EQ(device.GetHeader(), nullptr);
}

} // namespace
