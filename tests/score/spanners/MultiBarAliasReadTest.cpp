// A spanner's alias that a bar read leaves without its spanner is dropped once the bar is read whole, and one
// outside a bar is refused, so that whatever a list read accepts writes again (the writer has nothing to
// write such an alias with).
#include "EightBarLineTest.h"
#include "score/core/CScObjectList.h"

namespace {

using MultiBarAliasReadTest = kit::EightBarLineTest;

int AliasCount(CScObjectList* list)
{
    int count = 0;
    for (CScObject* sub = list->GetFirstSubObject(); sub; sub = sub->GetNextObject())
        count += qobject_cast<CScMultiBarMsgAlias*>(sub) ? 1 : 0;
    return count;
}

TEST_F(MultiBarAliasReadTest, AnAliasThatFindsNoSpannerInItsBarsStaffIsDroppedAndTheBarWritesAgain)
{
    struct Case
    {
        const char* name;
        const char* hex;
    };
    // Read into the fourth bar: "MBAL", its body length, then tag 50 with the spanner's bar number and id
    // (int16 each).
    const Case cases[] = {
        {"no spanner named", "4D 42 41 4C 00 00 00 00"},
        {"a bar the staff does not have", "4D 42 41 4C 05 00 00 00 32 28 00 00 00"},
        {"its own bar, but the spanner never comes", "4D 42 41 4C 05 00 00 00 32 03 00 02 00"},
        {"an earlier bar without that spanner", "4D 42 41 4C 05 00 00 00 32 01 00 00 00"},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = kit::FromHex(c.hex);
        CScBar* bar = Bar(3);
        const int before = bar->GetSubObjectCount();
        kit::ReadDevice in(bytes);
        ASSERT_TRUE(bar->ReadSubObjects(in.get(), bytes.size(), nullptr)) << c.name;
        EXPECT_EQ(bar->GetSubObjectCount(), before) << c.name;
        EXPECT_EQ(AliasCount(bar), 0) << c.name;
        bool written = false;
        kit::Written([&](QIODevice* device) { return bar->WriteSubObjects(device, nullptr); }, &written);
        EXPECT_TRUE(written) << c.name;
    }
}

TEST_F(MultiBarAliasReadTest, AnAliasOutsideABarIsRefused)
{
    // The fuzzer's input: a plain list holding one alias with an empty body.
    const QByteArray bytes = kit::FromHex("4D 42 41 4C 00 00 00 00");
    CScObjectList list;
    kit::ReadDevice in(bytes);
    EXPECT_FALSE(list.ReadSubObjects(in.get(), bytes.size(), nullptr));
    EXPECT_TRUE(list.IsEmpty());
}

} // namespace
