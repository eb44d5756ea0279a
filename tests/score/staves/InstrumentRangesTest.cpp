/*
 * Checks a list of instrument ranges, first on its own and then inside a staff. The list tests
 * edit it directly, compare its saved bytes with a fixed block, and load blocks that are
 * incomplete or out of order. The staff tests use the staff's own add and remove calls, which also
 * hold the bars against the score's bar count, and follow the ranges through object streams and
 * undo. Two helpers turn a list into bytes or into text for comparing.
 */
#include "../structure/StructureFixture.h"

#include "score/core/CScActionManager.h"
#include "score/staves/CInstrumentRangeList.h"

#include <QBuffer>

#include <memory>

namespace {

// EXPECT_TRUE and not ASSERT_TRUE, since the fatal form cannot be used in a function that returns
// a value. After a failed Save the bytes written so far are still returned.
QByteArray SaveBytes(const CInstrumentRangeList& list)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(list.Save(&buffer, nullptr));
    return buffer.data();
}

// Lists the ranges as they are stored, without sorting, so comparing this text also checks their
// order. The flag is not part of it.
QString Spans(const CInstrumentRangeList& list)
{
    QStringList spans;
    for (const CInstrumentRange& range : list.GetRanges())
        spans << QStringLiteral("%1 %2-%3").arg(range.m_strName).arg(range.m_nStartBar).arg(range.m_nEndBar);
    return spans.join(QStringLiteral(", "));
}

// The saved form of a list with Oboe over bars 5 to 12. Being fixed, it catches a format change
// that Save and Load would agree on between themselves.
const char kOboeBlock[] = "0a0100000065040000004f626f656605000000670c0000006801";

TEST(InstrumentRangeList, AddingKeepsOrderAndRefusesSharedBars)
{
    CInstrumentRangeList list;
    EXPECT_TRUE(list.AddRange("Oboe", 5, 8));
    EXPECT_FALSE(list.AddRange("Flute", 8, 10)); // shares bar 8
    EXPECT_TRUE(list.AddRange("Flute", 9, 10));
    // Added last but listed first: ranges are kept in bar order, and 1-4 may stand next to 5-8
    // because they share no bar.
    EXPECT_TRUE(list.AddRange("Oboe", 1, 4));
    EXPECT_EQ(Spans(list), QStringLiteral("Oboe 1-4, Oboe 5-8, Flute 9-10"));
    EXPECT_EQ(list.GetInstrumentNames().size(), 2);

    const struct
    {
        int bar;
        const char* name;
    } at[] = {{4, "Oboe"}, {5, "Oboe"}, {8, "Oboe"}, {9, "Flute"}, {11, ""}, {0, ""}};
    for (const auto& c : at)
        EXPECT_EQ(list.GetRangeAtBar(c.bar).m_strName, QString(c.name)) << c.bar;
    EXPECT_EQ(list.GetRangeAtBar(11).m_nStartBar, -1);
    // Overlap is enough: bars 8-9 catch Oboe 5-8 by its last bar and Flute 9-10 by its first.
    EXPECT_EQ(list.GetRangesInBars(8, 9).size(), 2);
    EXPECT_TRUE(list.GetRangesInBars(11, 12).isEmpty());

    EXPECT_FALSE(list.RemoveRange("Oboe", 5, 9)); // another end bar
    EXPECT_FALSE(list.RemoveRange("oboe", 5, 8)); // names compare exactly
    EXPECT_TRUE(list.RemoveRange("Oboe", 5, 8));
    EXPECT_EQ(Spans(list), QStringLiteral("Oboe 1-4, Flute 9-10"));
    EXPECT_EQ(list.GetRangesOfInstrument("Oboe").size(), 1);

    // AddRange leaves the flag on. Setting it needs the exact name and both bars, so 9-11 is
    // refused, while reading it takes a bar inside the range.
    EXPECT_TRUE(list.GetRangeFlagAtBar("Flute", 10));
    EXPECT_TRUE(list.SetRangeFlag("Flute", 9, 10, false));
    EXPECT_FALSE(list.GetRangeFlagAtBar("Flute", 10));
    EXPECT_FALSE(list.SetRangeFlag("Flute", 9, 11, false));
}

TEST(InstrumentRangeList, BlockBytesAndReadBack)
{
    CInstrumentRangeList list;
    list.AddRange("Oboe", 5, 12);
    const QByteArray bytes = SaveBytes(list);
    EXPECT_EQ(bytes.toHex(), QByteArray(kOboeBlock));

    QByteArray stream = bytes;
    stream.append('\x0a'); // the next property's tag: the staff writes its staff step (tag 10) right after
    QBuffer buffer(&stream);
    buffer.open(QIODevice::ReadOnly);
    CInstrumentRangeList read;
    read.AddRange("Flute", 1, 2); // loading replaces what was there
    ASSERT_TRUE(read.Load(&buffer, nullptr));
    EXPECT_EQ(read, list);
    EXPECT_EQ(buffer.pos(), bytes.size()); // one block only: the byte after it is the enclosing reader's
}

TEST(InstrumentRangeList, LoadingToleratesMissingTagsAndFailsOnCutBlocks)
{
    // spans and pos are compared only when ok is true, so the -1 of the failing cases is not used.
    struct Case
    {
        const char* name;
        const char* hex;
        bool ok;
        const char* spans;
        qint64 pos; // where the enclosing reader goes on
    };
    // The positions follow from the bytes. An empty block takes 5, the marker and a four-byte
    // count; "no start bar" adds 7 for the name, 5 for the end bar and 2 for the flag, which makes
    // 19. Without the marker nothing is consumed, so the position stays 0.
    const Case cases[] = {
        {"count 0", "0a00000000", true, "", 5},
        {"no block marker", "05", true, "", 0},
        {"empty device", "", true, "", 0},
        {"no start bar", "0a0100000065020000004f626703000000" "6801", true, "Ob -1-3", 19},
        {"name of length 0", "0a010000006500000000660100000067020000006801", true, " 1-2", 22},
        {"cut in the name", "0a0100000065040000004f62", false, "", -1},
        {"count beyond the bytes", "0a10000000", false, "", -1},
        {"count cut", "0a0100", false, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = QByteArray::fromHex(QByteArray(c.hex).replace(' ', ""));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        CInstrumentRangeList list;
        EXPECT_EQ(list.Load(&buffer, nullptr), c.ok);
        if (c.ok) {
            EXPECT_EQ(Spans(list), QString(c.spans));
            EXPECT_EQ(buffer.pos(), c.pos);
        }
    }
    CInstrumentRangeList list;
    EXPECT_FALSE(list.Load(nullptr, nullptr));
    EXPECT_FALSE(list.Save(nullptr, nullptr));
}

// Load does not sort, so B 9-10 stays ahead of A 1-2. The next AddRange brings the whole list into
// bar order, not just the new range.
TEST(InstrumentRangeList, AStoredOrderStaysUntilTheNextEdit)
{
    // Bars 9-10 stored before 1-2.
    QByteArray clean = QByteArray::fromHex(QByteArray("0a02000000"
                                                      "650100000042660900000067"
                                                      "0a0000006801"
                                                      "650100000041660100000067"
                                                      "020000006801"));
    QBuffer buffer(&clean);
    buffer.open(QIODevice::ReadOnly);
    CInstrumentRangeList list;
    ASSERT_TRUE(list.Load(&buffer, nullptr));
    EXPECT_EQ(Spans(list), QStringLiteral("B 9-10, A 1-2"));
    EXPECT_TRUE(list.AddRange("C", 4, 5));
    EXPECT_EQ(Spans(list), QStringLiteral("A 1-2, C 4-5, B 9-10"));
}

// Runs its tests once per stream form. The holder is a member because the raw pointer from
// Context() has to stay valid for the whole test body.
class StaffRangesTest : public StructureTest, public ::testing::WithParamInterface<StreamForm>
{
protected:
    void SetUp() override
    {
        StructureTest::SetUp();
        m_holder = std::make_unique<StreamContextHolder>(GetParam().bCompact);
    }
    void* Context() { return m_holder->Get(); }

    std::unique_ptr<StreamContextHolder> m_holder;
};

TEST_P(StaffRangesTest, RangesAndAStaffStepReloadEqual)
{
    CScScore score;
    BuildParts(&score, {1}, 12);
    CScStaff* staff = AllStaves(&score).first();
    ASSERT_TRUE(staff->AddInstrumentRange("Oboe", 5, 12));
    ASSERT_TRUE(staff->AddInstrumentRange(QString::fromUtf8("Flöte"), 1, 2));
    staff->SetStaffStep(3);

    const QByteArray bytes = WriteObjectBytes(staff, Context());
    CInstrumentRangeList oboeOnly;
    oboeOnly.AddRange("Oboe", 5, 12);
    // mid(5) drops the marker and the count, because the staff's block counts two ranges and not
    // one. What is left is the bare Oboe record, expected in both stream forms.
    EXPECT_TRUE(bytes.contains(SaveBytes(oboeOnly).mid(5))) << "the Oboe record as it stands alone";

    std::unique_ptr<CScObject> read(ReadObjectBytes(bytes, nullptr, Context()));
    auto* copy = qobject_cast<CScStaff*>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetInstrumentRanges(), staff->GetInstrumentRanges());
    EXPECT_EQ(copy->GetStaffStep(), 3);
    EXPECT_EQ(copy->GetBarCount(), 12);
    EXPECT_EQ(WriteObjectBytes(copy, Context()).toHex(), bytes.toHex());
}

// A list emptied by removal must save like one that was never filled, so the bytes before the add
// and after the remove are equal.
TEST_P(StaffRangesTest, AStaffWithoutRangesWritesNoRangeTag)
{
    CScScore score;
    BuildParts(&score, {1}, 2);
    CScStaff* staff = AllStaves(&score).first();
    const QByteArray before = WriteObjectBytes(staff, Context());
    ASSERT_TRUE(staff->AddInstrumentRange("Oboe", 1, 2));
    ASSERT_TRUE(staff->RemoveInstrumentRange("Oboe", 1, 2));
    EXPECT_EQ(WriteObjectBytes(staff, Context()).toHex(), before.toHex());
}

INSTANTIATE_TEST_SUITE_P(Forms, StaffRangesTest,
                         ::testing::Values(StreamForm{false, "Plain"}, StreamForm{true, "Compact"}),
                         [](const ::testing::TestParamInfo<StreamForm>& info) { return info.param.pName; });

using StaffRangeEditTest = StructureTest;

// The cases run in order on one staff of 6 bars, and the last depends on the one before: Flute 6-6
// is refused because Oboe 5-6 has just taken bar 6. Oboe 5-7 fails because the staff has no bar 7.
TEST_F(StaffRangeEditTest, TheStaffChecksNamesAndBars)
{
    CScScore score;
    BuildParts(&score, {1}, 6);
    CScStaff* staff = AllStaves(&score).first();
    const struct
    {
        const char* name;
        int start, end;
        bool ok;
    } cases[] = {{"", 1, 2, false},     {"Oboe", 0, 2, false}, {"Oboe", 3, 2, false},
                 {"Oboe", 5, 7, false}, {"Oboe", 5, 6, true},  {"Flute", 6, 6, false}};
    for (const auto& c : cases)
        EXPECT_EQ(staff->AddInstrumentRange(c.name, c.start, c.end), c.ok) << c.name << c.start << c.end;
    EXPECT_EQ(staff->GetInstrumentRangeCount(), 1);
    EXPECT_FALSE(staff->RemoveInstrumentRange("Oboe", 5, 7));
    EXPECT_EQ(staff->GetInstrumentRangesInBars(1, 5).size(), 1);
    // Without the sound library no name has a patch; bars outside every range have none either.
    EXPECT_EQ(staff->GetInstrumentPatchAtBar(4), -1);
    EXPECT_EQ(staff->GetInstrumentPatchAtBar(0), -1);
}

// The first action only sets up a saved state, so IsModified turning true comes from the second.
// That one holds three edits, and a single Undo must bring back Oboe 1-4 and not a state in
// between.
TEST_F(StaffRangeEditTest, OneUndoRevertsTheRangeEditsOfAnAction)
{
    CScScore score;
    BuildParts(&score, {1}, 10);
    CScStaff* staff = AllStaves(&score).first();
    CScActionManager* manager = score.GetActionManager();
    manager->StartAction(CMString("Ranges"), true);
    staff->AddInstrumentRange("Oboe", 1, 4);
    manager->EndAction();
    manager->MarkSaved();
    EXPECT_FALSE(manager->IsModified());

    manager->StartAction(CMString("Change instrument"), true);
    // Has to go first: Oboe 2-6 shares bars 2 to 4 with it and would be refused.
    ASSERT_TRUE(staff->RemoveInstrumentRange("Oboe", 1, 4));
    ASSERT_TRUE(staff->AddInstrumentRange("Oboe", 2, 6));
    ASSERT_TRUE(staff->AddInstrumentRange("Flute", 7, 9));
    manager->EndAction();
    EXPECT_TRUE(manager->IsModified());

    manager->Undo();
    EXPECT_EQ(Spans(staff->GetInstrumentRanges()), QStringLiteral("Oboe 1-4"));
    manager->Redo();
    EXPECT_EQ(Spans(staff->GetInstrumentRanges()), QStringLiteral("Oboe 2-6, Flute 7-9"));
}

} // namespace
