/*
 * Checks the drum table of a score: its built-in content, its stored form, copying and undo.
 * Tables start from the shared DefaultDrumTable, which the fixture resets around each test. A
 * table that still matches the built-in kit is written without entries and gets them back from the
 * defaults on reading, while an edited one carries them in the stream. The undo test works on a
 * table built on the fixture's score and brackets its edits with BeginEdit and EndEdit.
 */
#include "score/settings/CScDrumTable.h"

#include "SettingsFixture.h"
#include "foundation/core/Colors.h"
#include "settings/drums/DefaultDrumTable.h"

namespace {

class CScDrumTableTest : public SettingsTest
{
protected:
    // The defaults are static state that outlives a test, so they are reset on both sides: a
    // change made in one test must not show up as the built-in kit of the next.
    void SetUp() override
    {
        SettingsTest::SetUp();
        DefaultDrumTable::Reset();
    }
    void TearDown() override
    {
        DefaultDrumTable::Reset();
        SettingsTest::TearDown();
    }
    // The object form: kind, length, body.
    static QByteArray Object(CScObject* object, void* context)
    {
        return kit::Written([&](QIODevice* device) { return object->WriteObject(device, context); });
    }
};

// The sample keys sit at the edges where the kit changes: names begin at 27 and end at 87, and the
// head of the unnamed keys turns from 3 to 35 between 122 and 123. Key 42 shows that a used entry
// need not be a preferred one.
TEST_F(CScDrumTableTest, NewTableHoldsTheBuiltInGeneralMidiKit)
{
    CScDrumTable table(nullptr);
    const struct
    {
        int key;
        const char* name;
        bool used;
        bool preferred;
        int head;
        int pos;
    } cases[] = {
        {0, "", false, false, 3, -4},
        {26, "", false, false, 3, -4},
        {27, "High Q", false, false, 1, 4},
        {35, "Acoustic Bass Drum", true, true, 4, 2},
        {37, "Rim Shot(Side Stick)", true, true, 11, -8},
        {39, "Hand Clap", false, false, 1, -6},
        {42, "Closed Hi-Hat", true, false, 4, -9},
        {49, "Crash Cymbal 1", true, true, 4, -11},
        {53, "Ride Bell", false, false, 4, 3},
        {65, "High Timbale", true, false, 3, -4},
        {75, "Clavas", false, false, 12, 3},
        {83, "Jingle Bell", true, false, 4, -1},
        {87, "Open Surdo", false, false, 11, -3},
        {88, "", false, false, 3, -4},
        {122, "", false, false, 3, -4},
        {123, "", false, false, 35, -4},
        {127, "", false, false, 35, -4},
    };
    for (const auto& c : cases) {
        const CDrumInfo entry = table.GetDrumInfo(c.key);
        EXPECT_EQ(entry.m_strName, CMString(c.name)) << c.key;
        EXPECT_EQ(entry.m_bUsed, c.used) << c.key;
        EXPECT_EQ(entry.m_bMouse, c.preferred) << c.key;
        EXPECT_EQ(entry.m_nHead, c.head) << c.key;
        EXPECT_EQ(entry.m_nPos, c.pos) << c.key;
    }
    // The totals cover the keys that the samples skip: a flag that flips on an unsampled key still
    // changes a sum.
    int used = 0;
    int preferred = 0;
    for (int key = 0; key < CScDrumTable::kKeyCount; ++key) {
        used += table.GetDrumInfo(key).m_bUsed;
        preferred += table.GetDrumInfo(key).m_bMouse;
    }
    EXPECT_EQ(used, 18);
    EXPECT_EQ(preferred, 13);
    // 128 is one past the last MIDI key; an index out of range yields a default entry.
    EXPECT_EQ(table.GetDrumInfo(128), CDrumInfo());
}

TEST_F(CScDrumTableTest, ABuiltInTableCarriesOnlyItsBaseProperties)
{
    CScDrumTable table(nullptr);
    table.SetColor(CMColorRef(1, 2, 3), false);
    CScStreamContext context = Context();
    const QByteArray object = Object(&table, &context);
    // Kind "Drum", then a body of the colour record alone.
    EXPECT_EQ(object.left(4), QByteArray("Drum"));
    // The kind and the length take 4 bytes each, so byte 8 is the tag of the first record. One tag
    // byte and 16 bytes of colour data then end the object, 25 bytes in all, which leaves no room
    // for entries.
    EXPECT_EQ(static_cast<unsigned char>(object[8]), CScObject::kPropColor);
    EXPECT_EQ(object.size(), 4 + 4 + 1 + 16);

    std::unique_ptr<CScObject> read(VRObjectClassTable::CreateObject(ScKind::kDrumTable, nullptr));
    auto* readTable = qobject_cast<CScDrumTable*>(read.get());
    ASSERT_NE(readTable, nullptr);
    // ReadBody starts at the length, so only the 4 bytes of the kind are cut off.
    kit::ReadDevice device(object.mid(4));
    ASSERT_TRUE(readTable->ReadBody(device.get(), &context));
    EXPECT_EQ(readTable->GetColor(), CMColorRef(1, 2, 3));
    // No entry was in the stream, so this one comes from the defaults.
    EXPECT_EQ(readTable->GetDrumInfo(36), DefaultDrumTable::GetBuiltInEntry(36));
}

// An edited kit is written with its entries, so the edit is not lost at the next save.
TEST_F(CScDrumTableTest, AnEditedTableSurvivesARoundTrip)
{
    CScDrumTable table(nullptr);
    CDrumInfo cowbell = table.GetDrumInfo(56);
    cowbell.m_strName = CMString("Cowbell \u00e9lev\u00e9e");
    cowbell.m_bUsed = true;
    cowbell.m_nPos = 5;
    table.SetDrumInfo(56, cowbell);
    // Runs once without a context and once with a default one, as the entries must survive both
    // ways. The same context serves writing and reading and is deleted at the end of its pass; for
    // the null one the delete does nothing.
    for (CScStreamContext* context : {static_cast<CScStreamContext*>(nullptr), new CScStreamContext()}) {
        const QByteArray object = Object(&table, context);
        CScDrumTable read(nullptr);
        kit::ReadDevice device(object.mid(4));
        ASSERT_TRUE(read.ReadBody(device.get(), context));
        EXPECT_EQ(read.GetDrumInfo(56), cowbell);
        EXPECT_EQ(read.GetDrumInfo(35), table.GetDrumInfo(35));
        delete context;
    }
    // A record that is cut short leaves the table as it was.
    CScStreamContext context = Context();
    QByteArray body =
        kit::Written([&](QIODevice* device) { return table.WriteProperties(device, &context); });
    CScDrumTable damaged(nullptr);
    // This reads a bare body, without kind or length. With its last 3 bytes gone the read must
    // report failure, and key 56 must still hold the built-in entry, not a half-read cowbell.
    EXPECT_FALSE(ReadBody(&damaged, body.left(body.size() - 3), &context));
    EXPECT_EQ(damaged.GetDrumInfo(56), DefaultDrumTable::GetBuiltInEntry(56));
}

TEST_F(CScDrumTableTest, CopyTakesTheEntriesAndLeavesTheBase)
{
    CScDrumTable source(nullptr);
    CDrumInfo entry;
    entry.m_strName = CMString("Thunder");
    entry.m_nHead = 7;
    source.SetDrumInfo(100, entry);
    source.SetColor(CMColorRef(9, 9, 9), false);
    // Colour, position and visibility differ between the two tables before the copy, so a base
    // property that leaked across would show.
    source.SetPosX(40);

    CScDrumTable target(nullptr);
    target.SetColor(CMColorRef(200, 0, 0), false);
    target.SetVisible(false);
    target.CopyData(&source);
    EXPECT_EQ(target.GetDrumInfo(100), entry);
    EXPECT_EQ(target.GetColor(), CMColorRef(200, 0, 0));
    EXPECT_FALSE(target.IsVisible());
    EXPECT_EQ(target.GetBasePosX(), 0);
}

TEST_F(CScDrumTableTest, EditsAndCopiesInsideATransactionAreUndone)
{
    // Built on the fixture's score, unlike the other tables here, because its edits have to reach
    // the action manager.
    auto* table = new CScDrumTable(m_score.get());
    std::unique_ptr<CScDrumTable> owner(table);
    CScDrumTable other(nullptr);
    CDrumInfo entry = other.GetDrumInfo(38);
    entry.m_bUsed = false;
    other.SetDrumInfo(38, entry);
    BeginEdit();
    // The copy and the rename share one transaction, so they count as one action and a single Undo
    // takes back both: key 38 is used again and key 40 has its built-in name.
    table->CopyFrom(&other);
    CDrumInfo renamed = table->GetDrumInfo(40);
    renamed.m_strName = CMString("Snare 2");
    table->SetDrumInfo(40, renamed);
    EndEdit();
    EXPECT_FALSE(table->GetDrumInfo(38).m_bUsed);
    ASSERT_EQ(Manager()->GetActionCount(), 1);
    ASSERT_EQ(Manager()->Undo(), CScActionManager::kDone);
    EXPECT_TRUE(table->GetDrumInfo(38).m_bUsed);
    EXPECT_EQ(table->GetDrumInfo(40).m_strName, CMString("Electric Snare"));

    BeginEdit();
    table->SetDrumInfo(40, renamed);
    EndEdit();
    BeginEdit();
    table->SetDefaultDrums();
    EndEdit();
    EXPECT_EQ(table->GetDrumInfo(40), DefaultDrumTable::GetBuiltInEntry(40));
    // The rename and the reset were separate transactions, so this takes back the reset alone and
    // the renamed entry returns.
    ASSERT_EQ(Manager()->Undo(), CScActionManager::kDone);
    EXPECT_EQ(table->GetDrumInfo(40), renamed);
}

} // namespace
