#include "../structure/StructureFixture.h"

#include "score/graphics/CScArpeggioMsg.h"

#include <QtEndian>

#include <functional>
#include <memory>

namespace {

using ArpeggioStreamTest = StructureTest;

// The roll's divisions travel only when they differ from 48, so what older builds wrote reads as a mark of 48
// divisions; the direction is an object flag and travels with the flags.
TEST_F(ArpeggioStreamTest, DivisionsAndDirectionSurviveTheStream)
{
    CScArpeggioMsg plain(nullptr);
    plain.SetHeight(200);
    EXPECT_EQ(plain.GetDivPerBeat(), 48);

    CScArpeggioMsg mark(nullptr);
    mark.SetHeight(200);
    mark.SetDivPerBeat(24);
    // Tag 53 and its two bytes are all that tell the two apart.
    EXPECT_EQ(OwnProperties(&mark).size(), OwnProperties(&plain).size() + 3);
    mark.SetPlayToDown(true);
    StreamContextHolder context(false);
    std::unique_ptr<CScObject> read(ReadObjectBytes(WriteObjectBytes(&mark, context.Get()), nullptr, context.Get()));
    auto* copy = qobject_cast<CScArpeggioMsg*>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetDivPerBeat(), 24);
    EXPECT_TRUE(copy->IsPlayToDown());
    EXPECT_EQ(copy->GetHeight(), 200);

    std::unique_ptr<CScObject> old(ReadObjectBytes(WriteObjectBytes(&plain, context.Get()), nullptr, context.Get()));
    auto* oldCopy = qobject_cast<CScArpeggioMsg*>(old.get());
    ASSERT_NE(oldCopy, nullptr);
    EXPECT_EQ(oldCopy->GetDivPerBeat(), 48);
    EXPECT_FALSE(oldCopy->IsPlayToDown());
}

// The own tags in their order, each only away from its default: 50 and 51 the extents, 52 the arrow kind in one
// byte, 53 the divisions in two.
TEST_F(ArpeggioStreamTest, OwnTagsAreWrittenOnlyAwayFromTheirDefaults)
{
    const QByteArray base = OwnProperties(std::make_unique<CScObject>(nullptr).get());
    const struct
    {
        const char* name;
        std::function<void(CScArpeggioMsg*)> set;
        const char* own;
    } cases[] = {
        {"new", [](CScArpeggioMsg*) {}, ""},
        {"height", [](CScArpeggioMsg* a) { a->SetHeight(-30); }, "33e2ff"},
        {"arrow at the end", [](CScArpeggioMsg* a) { a->SetArrowKind(2); }, "3402"},
        {"divisions", [](CScArpeggioMsg* a) { a->SetDivPerBeat(24); }, "351800"},
        {"all", [](CScArpeggioMsg* a) { a->SetHeight(100); a->SetArrowKind(3); a->SetDivPerBeat(96); },
         "336400" "3403" "356000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CScArpeggioMsg mark(nullptr);
        c.set(&mark);
        EXPECT_EQ(OwnProperties(&mark).toHex(), QByteArray(c.own) + base.toHex());
    }
}

// What the builds before version 1048 wrote: both extents always, the divisions under 52 in two bytes and the
// arrow kind under 53 in one. It reads as those builds read it, and is written back in the current form.
TEST_F(ArpeggioStreamTest, TheEarlierNumberingOfDivisionsAndArrowKindStillReads)
{
    CScArpeggioMsg mark(nullptr);
    mark.SetHeight(100);
    mark.SetArrowKind(1);
    mark.SetDivPerBeat(24);
    StreamContextHolder current(false);
    const QByteArray now = WriteObjectBytes(&mark, current.Get());
    const QByteArray own = QByteArray::fromHex("336400" "3401" "351800");
    const int at = now.indexOf(own);
    ASSERT_GE(at, 0) << now.toHex().toStdString();
    QByteArray earlier = now;
    const QByteArray earlierOwn = QByteArray::fromHex("320000" "336400" "341800" "3501");
    earlier.replace(at, own.size(), earlierOwn);
    // The object's length field counts the bytes after it.
    qint32 length = qFromLittleEndian<qint32>(earlier.constData() + 4) + earlierOwn.size() - own.size();
    qToLittleEndian<qint32>(length, earlier.data() + 4);

    StreamContextHolder old(false);
    static_cast<CScStreamContext*>(old.Get())->nVersion = CScArpeggioMsg::kFirstVersionWithArrowKind52 - 1;
    std::unique_ptr<CScObject> read(ReadObjectBytes(earlier, nullptr, old.Get()));
    auto* copy = qobject_cast<CScArpeggioMsg*>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetArrowKind(), 1);
    EXPECT_EQ(copy->GetDivPerBeat(), 24);
    EXPECT_EQ(copy->GetHeight(), 100);
    EXPECT_EQ(WriteObjectBytes(copy, current.Get()).toHex(), now.toHex());

    // The current numbering read as current.
    std::unique_ptr<CScObject> again(ReadObjectBytes(now, nullptr, current.Get()));
    auto* same = qobject_cast<CScArpeggioMsg*>(again.get());
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->GetArrowKind(), 1);
    EXPECT_EQ(same->GetDivPerBeat(), 24);
}

} // namespace
