#include "kit/Bytes.h"
#include "sound/devices/CSDSynthDev.h"
#include "sound/dictionary/CSDClefStyles.h"
#include "sound/dictionary/CSDEnsembleList.h"
#include "sound/dictionary/CSDStaveType.h"
#include "sound/dictionary/CSDIds.h"
#include "sound/dictionary/CSDMIDIPresets.h"
#include "sound/dictionary/CSoundDB.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray Resource(const QString& name)
{
    CSoundDB::GetInstance(); // registers the resources
    QFile file(QLatin1String(CSoundDB::kResourceFolder) + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray Header()
{
    return kit::FromHex("09 53 59 4E 54 48 20 44 49 43 0B 56 65 72 73 69 6F 6E 3D 31 2E 30");
}

bool AddDictionary(CSDSynthesizer& db, int kind, const QByteArray& bytes)
{
    kit::ReadDevice device(bytes);
    return db.AddDictionary(kind, device.get());
}

bool AddDevice(CSDSynthesizer& db, int index, const QByteArray& bytes)
{
    kit::ReadDevice device(bytes);
    return db.AddDevice(index, device.get());
}

// Every shipped file, cut anywhere before its end, is refused as a whole; read whole, it is taken.
TEST(DamagedFiles, EveryFileCutShortIsRefused)
{
    for (int kind = 0; kind < CSDSynthesizer::kDictionaryCount + CSDSynthesizer::kDeviceCount; ++kind) {
        const bool device = kind >= CSDSynthesizer::kDictionaryCount;
        CMString name;
        if (device)
            CSDSynthesizer::GetDeviceFileName(kind - CSDSynthesizer::kDictionaryCount, &name);
        else
            CSDSynthesizer::GetDictionaryFileName(kind, &name);
        SCOPED_TRACE(name.toStdString());
        const QByteArray whole = Resource(name);
        ASSERT_GT(whole.size(), 22);
        CSDSynthesizer db;
        const auto add = [&](const QByteArray& bytes) {
            return device ? AddDevice(db, kind - CSDSynthesizer::kDictionaryCount, bytes) : AddDictionary(db, kind, bytes);
        };
        // Cut points spread over the whole file, the last byte among them.
        const int step = std::max(1, whole.size() / 150);
        for (int cut = 0; cut < whole.size(); cut += step)
            EXPECT_FALSE(add(whole.left(cut))) << "cut at " << cut;
        EXPECT_FALSE(add(whole.left(whole.size() - 1)));
        EXPECT_EQ(device ? static_cast<void*>(db.GetDevice(kind - CSDSynthesizer::kDictionaryCount))
                         : static_cast<void*>(db.GetDictionary(kind)),
                  nullptr);
        EXPECT_TRUE(add(whole));
    }
}

// A refused dictionary leaves its own slot empty: the others keep their places and the lookups on the empty
// slot answer not-found.
TEST(DamagedFiles, RefusedDictionaryLeavesItsSlotEmpty)
{
    CSDSynthesizer db;
    QByteArray ids = Resource("IDList.pak");
    ids.chop(5);
    EXPECT_FALSE(AddDictionary(db, CSDSynthesizer::kIDList, ids));
    EXPECT_TRUE(AddDictionary(db, CSDSynthesizer::kClefStyles, Resource("ClefStyles.pak")));
    EXPECT_TRUE(AddDictionary(db, CSDSynthesizer::kStaveTypes, Resource("StaveTypes.pak")));
    EXPECT_TRUE(AddDevice(db, 0, Resource("GM.dev")));
    EXPECT_EQ(db.GetDictionary(CSDSynthesizer::kIDList), nullptr);
    EXPECT_NE(dynamic_cast<CSDClefStyles*>(db.GetDictionary(CSDSynthesizer::kClefStyles)), nullptr);
    EXPECT_TRUE(db.GetSoundID(202).isEmpty());
    EXPECT_TRUE(db.GetInstrumentID(0).isEmpty());
    EXPECT_EQ(db.GetStaveTypeAt(106)->GetId(), QString("stafftype.pitched.5"));
    EXPECT_EQ(db.GetNoteStyle(0), nullptr);
    EXPECT_EQ(db.GetLanguageWord(0), nullptr);
    // Without the ID list no patch has a sound ID, so nothing matches, the piano included.
    const CSDSynthPatch* patch = nullptr;
    EXPECT_FALSE(db.GetDevice(0)->GetPatchBySoundID(&patch, CMString("keyboard.piano.grand"), true, nullptr));
    EXPECT_EQ(patch, nullptr);
}

TEST(DamagedFiles, NegativeAndImpossibleCountsAllocateNothing)
{
    struct Case
    {
        const char* name;
        int kind;
        const char* body;
    };
    const Case cases[] = {
        {"NegativePresetCount", CSDSynthesizer::kMIDIPresets, "FF FF FF FF"},
        {"HugePresetCount", CSDSynthesizer::kMIDIPresets, "FF FF FF 7F 00 00 00 00"},
        {"HugeSoundList", CSDSynthesizer::kIDList, "00 00 00 00 FF FF FF FF 00"},
        {"HugeInstrumentList", CSDSynthesizer::kInstrumentList, "00 00 00 40"},
        // One ensemble whose family has -1 members.
        {"NegativeFamilyMembers", CSDSynthesizer::kEnsembleList,
         "01 00 00 00 00 00 00 00 00 00 00 00  01 00 00 00  00 00 00  FF FF FF FF  00 00 00 00"},
        {"HeaderOnly", CSDSynthesizer::kClefStyles, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSDSynthesizer db;
        EXPECT_FALSE(AddDictionary(db, c.kind, Header() + kit::FromHex(c.body)));
        EXPECT_EQ(db.GetDictionary(c.kind), nullptr);
    }
}

TEST(DamagedFiles, EmptyListsRead)
{
    CSDSynthesizer db;
    EXPECT_TRUE(AddDictionary(db, CSDSynthesizer::kMIDIPresets, Header() + kit::FromHex("00 00 00 00")));
    const auto* presets = static_cast<const CSDMIDIPresets*>(db.GetDictionary(CSDSynthesizer::kMIDIPresets));
    EXPECT_EQ(presets->GetSize(), 0);
    EXPECT_EQ(presets->GetInstrumentIDList(), nullptr);
    EXPECT_EQ(presets->GetInstrumentID(0), -1);
    // An empty instrument list, a zero-length text that keeps the later texts' positions, and one drum set.
    EXPECT_TRUE(AddDictionary(db, CSDSynthesizer::kIDList,
                              Header() + kit::FromHex("00 00 00 00  02 00 00 00 00 01 41  01 00 00 00 01 42")));
    EXPECT_EQ(db.GetSoundID(1), QString("A"));
    EXPECT_TRUE(db.GetSoundID(0).isEmpty());
    EXPECT_EQ(db.GetDrumSetName(0), QString("B"));
}

// The shipped General MIDI definition with its last patch given seven knobs: a sample-player record cannot
// hold more than six, so the definition is refused.
TEST(DamagedFiles, SamplePlayerPatchWithSevenKnobsIsRefused)
{
    const QByteArray header = Header();
    QByteArray device = header;
    device += kit::FromHex("52 C3 00 00"); // device number
    device += kit::FromHex("01 50 03 50 72 6F 80 00 00 00 00 01 00 00 00 01"); // "P", "Pro", 128 channels, flags
    device += kit::FromHex("00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00"); // no controls, types, switches
    device += kit::FromHex("01 00 00 00 01 43 01 00 00 00"); // one category "C" of one patch
    QByteArray patch = kit::FromHex("01 50 00 00 00 00 00 01 51 01 4C 01 44"); // "P", flags, "Q", "L", "D"
    QByteArray knobs = kit::FromHex("07 00 00 00");
    for (int i = 0; i < 7; ++i)
        knobs += kit::FromHex("01 4B 00 00 00 00 00 00 F0 3F");
    const QByteArray tail = kit::FromHex("00 00 00 00 FF FF FF FF FF FF FF FF FF FF FF FF 00 FF FF FF FF");
    const QByteArray noKits = kit::FromHex("00 00 00 00");
    CSDSynthesizer db;
    EXPECT_FALSE(AddDevice(db, 2, device + patch + knobs + tail + noKits));
    QByteArray sixKnobs = kit::FromHex("06 00 00 00");
    for (int i = 0; i < 6; ++i)
        sixKnobs += kit::FromHex("01 4B 00 00 00 00 00 00 F0 3F");
    ASSERT_TRUE(AddDevice(db, 2, device + patch + sixKnobs + tail + noKits));
    const auto* read = dynamic_cast<const CSDVoxariumPro*>(db.GetDevice(2)->GetPatchList().GetAt(0)->GetCatagorys().GetAt(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetKnobValues()[5], 1.0);
    EXPECT_EQ(read->GetFullPatchName(), QString("D\\Q"));
}

} // namespace
