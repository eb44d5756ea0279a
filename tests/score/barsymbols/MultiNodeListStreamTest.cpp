// The list of a part's multi-note objects reads the form without a body of its own that version 777 and older
// wrote, and always writes the current form.
#include "../structure/StructureFixture.h"

#include "kit/Bytes.h"
#include "score/barsymbols/CScMultiNodeList.h"
#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTie.h"

namespace {

using MultiNodeListStreamTest = StructureTest;

// The children of a list as its record carries them, one complete object record after another.
QByteArray ChildRecords(CScMultiNodeList* list, void* context)
{
    return kit::Written([&](QIODevice* device) { return list->WriteSubObjects(device, context); });
}

TEST_F(MultiNodeListStreamTest, TheOldFormHoldsOnlyTheChildrenAndIsWrittenBackInTheCurrentOne)
{
    CScMultiNodeList source;
    source.AddSubObject(new CScTie(&source));
    source.AddSubObject(new CScTie(&source));
    source.AddSubObject(new CScSlur(&source));
    CScStreamContext old;
    old.nVersion = 777;
    const QByteArray children = ChildRecords(&source, &old);

    CScMultiNodeList read;
    kit::ReadDevice device(children);
    ASSERT_TRUE(read.ReadObject(device.get(), children.size(), &old));
    EXPECT_EQ(device.remaining(), 0);
    ASSERT_EQ(read.GetSubObjectCount(), 3);
    EXPECT_TRUE(read.GetSubObjectAt(0)->IsKindOf(ScKind::kTie));
    EXPECT_TRUE(read.GetSubObjectAt(1)->IsKindOf(ScKind::kTie));
    EXPECT_TRUE(read.GetSubObjectAt(2)->IsKindOf(ScKind::kSlur));

    // Written again: the list's own body comes first, so a reader of the current version reads it whole.
    CScStreamContext current;
    const QByteArray written = kit::Written([&](QIODevice* out) { return read.WriteObject(out, &current); });
    kit::ReadDevice again(written);
    ASSERT_EQ(ReadObjectKind(again.get(), &current), ScKind::kMultiNodeList);
    qint32 length = 0;
    ASSERT_TRUE(ScStreamReadValue<qint32>(again.get(), &length));
    CScMultiNodeList back;
    ASSERT_TRUE(back.ReadObject(again.get(), length, &current));
    EXPECT_EQ(back.GetSubObjectCount(), 3);
    // The same bytes read as the old form would take the body for a child record: the version decides.
    kit::ReadDevice wrong(written.mid(8));
    CScMultiNodeList misread;
    EXPECT_FALSE(misread.ReadObject(wrong.get(), length, &old) && misread.GetSubObjectCount() == 3);
}

} // namespace
