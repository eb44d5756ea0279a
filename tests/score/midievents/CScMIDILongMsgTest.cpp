/*
 * Checks a bar symbol that holds a block of raw MIDI bytes, first as stream data and then as a
 * drawn object. The stream tests write the symbol's properties to a byte array, compare the bytes
 * in hex and read them into a second object. The drawing tests share one fixture, which hangs the
 * symbol on a bar and registers preferences whose visibility flag a test can switch between two
 * drawings.
 */
#include "../barsymbols/GuideSymbolsFixture.h"

#include "foundation/core/Colors.h"
#include "kit/Bytes.h"
#include "kit/InkCanvas.h"
#include "score/core/ObjectStream.h"
#include "score/core/VRObjectClassTable.h"
#include "score/midievents/CScMIDIEventMsg.h"
#include "score/midievents/CScMIDILongMsg.h"
#include "score/services/ScPreferenceStates.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Yields the body alone, without the kind and length that WriteObject puts before it, which is the
// form ReadObject expects. The context is new on each call, so nothing carries over from a write
// to a later read.
QByteArray BodyOf(CScObject* object, bool* ok = nullptr)
{
    CScStreamContext context;
    return kit::Written([&](QIODevice* device) { return object->WriteProperties(device, &context); }, ok);
}

bool ReadBody(CScObject* object, const QByteArray& body)
{
    CScStreamContext context;
    kit::ReadDevice in(body);
    return object->ReadObject(in.get(), body.size(), &context);
}

TEST(CScMIDILongMsgStream, AnEmptyBlockStillWritesItsCountAndReadsBackEmpty)
{
    CScMIDILongMsg symbol;
    const QByteArray body = BodyOf(&symbol);
    EXPECT_EQ(kit::Hex(body), QStringLiteral("32 00 00"));
    CScMIDILongMsg copy;
    // The copy starts with three bytes so that the read has to clear them; an empty copy would
    // pass even if the count of 0 were ignored.
    copy.SetData(reinterpret_cast<const unsigned char*>("\xF0\x7E\xF7"), 3);
    ASSERT_TRUE(ReadBody(&copy, body));
    EXPECT_EQ(copy.GetData().GetBufferSize(), 0);
}

TEST(CScMIDILongMsgStream, TheBytesTravelAsTheyAreBehindAnUnsignedCount)
{
    const unsigned char bytes[] = {0xF0, 0x41, 0x10, 0x42, 0xF7};
    CScMIDILongMsg symbol;
    ASSERT_TRUE(symbol.SetData(bytes, 5));
    // The count follows the leading byte, low byte first: 5 is written as 05 00, then the five
    // bytes unchanged.
    EXPECT_EQ(kit::Hex(BodyOf(&symbol)), QStringLiteral("32 05 00 F0 41 10 42 F7"));

    // The whole range of the 16-bit count: 65,535 bytes go and come back whole.
    std::vector<unsigned char> large(CScMIDILongMsg::kMaxDataSize);
    // Since 7 is odd, i * 7 cut to a byte runs through all 256 values before it repeats, so a lost
    // or shifted byte shows up in the comparison.
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<unsigned char>(i * 7);
    ASSERT_TRUE(symbol.SetData(large.data(), static_cast<int>(large.size())));
    bool written = false;
    const QByteArray body = BodyOf(&symbol, &written);
    ASSERT_TRUE(written);
    EXPECT_EQ(kit::Hex(body.mid(0, 3)), QStringLiteral("32 FF FF"));
    CScMIDILongMsg copy;
    ASSERT_TRUE(ReadBody(&copy, body));
    ASSERT_EQ(copy.GetData().GetBufferSize(), CScMIDILongMsg::kMaxDataSize);
    EXPECT_EQ(copy.GetData(), symbol.GetData());

    // One byte more cannot be counted: it is refused and the block stays as it was.
    std::vector<unsigned char> tooLarge(CScMIDILongMsg::kMaxDataSize + 1, 0x55);
    // 65,536 would wrap to 0 in a 16-bit count, so SetData has to refuse it.
    EXPECT_FALSE(symbol.SetData(tooLarge.data(), static_cast<int>(tooLarge.size())));
    EXPECT_EQ(symbol.GetData().GetBufferSize(), CScMIDILongMsg::kMaxDataSize);
}

TEST(CScMIDILongMsgStream, ACountBeyondTheBytesFailsTheObject)
{
    // In turn: a count of 6 with only three bytes behind it, a count cut after its first byte, and
    // no count at all.
    for (const char* hostile : {"32 06 00 f0 41 10", "32 ff", "32"}) {
        CScMIDILongMsg symbol;
        EXPECT_FALSE(ReadBody(&symbol, kit::FromHex(hostile))) << hostile;
    }
}

// The bar writes both children, but the reader cannot create the unregistered kind. It must still
// step over that block correctly, or the event behind it would not come back with its value.
TEST(CScMIDILongMsgStream, TheKindIsNotRegisteredSoAStreamSkipsIt)
{
    EXPECT_EQ(VRObjectClassTable::CreateObject(CScMIDILongMsg::kKind, nullptr), nullptr);

    CScBar bar(nullptr);
    auto* block = new CScMIDILongMsg(&bar);
    bar.AddSubObject(block);
    const unsigned char bytes[] = {0xF0, 0x43, 0xF7};
    block->SetData(bytes, 3);
    auto* event = new CScMIDIEventMsg(&bar);
    bar.AddSubObject(event);
    event->SetShortMsg(0x4007B0);

    CScStreamContext context;
    bool ok = false;
    const QByteArray stream = kit::Written([&](QIODevice* device) { return bar.WriteObject(device, &context); }, &ok);
    ASSERT_TRUE(ok);
    kit::ReadDevice in(stream);
    // ReadObject starts at the body, so the kind and the 32-bit length have to be taken off the
    // stream first, in this order.
    ASSERT_EQ(ReadObjectKind(in.get(), &context), ScKind::kBar);
    qint32 length = 0;
    ASSERT_TRUE(ScStreamReadValue<qint32>(in.get(), &length));
    CScBar copy(nullptr);
    ASSERT_TRUE(copy.ReadObject(in.get(), length, &context));
    ASSERT_EQ(copy.GetSubObjectCount(), 1);
    auto* kept = qobject_cast<CScMIDIEventMsg*>(copy.GetSubObjectAt(0));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetShortMsg(), 0x4007B0);
}

// The flag is read at each call, so changing it affects the next Draw or HitPart without
// registering again.
class MessagesShownStates : public HeadlessScPreferenceStates
{
public:
    bool GetState_MIDIMessageVisible() const override { return shown; }
    bool shown = true;
};

class CScMIDILongMsgDrawingTest : public GuideSymbolsTest
{
protected:
    void SetUp() override
    {
        GuideSymbolsTest::SetUp();
        ScPreferenceStates::Register(&preferences);
        symbol = new CScMIDILongMsg(Bar(0, 1));
        Bar(0, 1)->AddSubObject(symbol);
    }
    void TearDown() override
    {
        // The registered pointer refers to a member of this fixture, so it is withdrawn before the
        // fixture is destroyed.
        ScPreferenceStates::Register(nullptr);
        GuideSymbolsTest::TearDown();
    }
    // The symbol's origin lands at pixel (100, 100), which leaves room for text rising above it.
    // The copy gives the returned image its own pixels, as the canvas ends with this method.
    QImage Draw(bool printing)
    {
        kit::Canvas canvas(800, 200);
        canvas.dc.SetZoom(400);
        canvas.dc.SetViewportOrg(100, 100);
        canvas.dc.SetPrintingState(printing);
        symbol->Draw(&canvas.dc, &score);
        return canvas.Finish().copy();
    }

    MessagesShownStates preferences;
    CScMIDILongMsg* symbol = nullptr;
};

TEST_F(CScMIDILongMsgDrawingTest, EveryBlockShowsTheSameWordsOnTheScreenOnly)
{
    symbol->SetColor(CMColorRef(0, 0, 0), false);
    const QImage empty = Draw(false);
    kit::SaveTestImage(empty);
    const QRect ink = kit::InkBounds(empty);
    ASSERT_FALSE(ink.isNull());
    EXPECT_NEAR(ink.left(), 100, 6);
    EXPECT_LT(ink.top(), 100);
    EXPECT_GT(ink.width(), 150) << "two words";

    const unsigned char bytes[] = {0xF0, 0x7F, 0x7F, 0x04, 0x01, 0x00, 0x7F, 0xF7};
    symbol->SetData(bytes, 8);
    EXPECT_EQ(Draw(false), empty) << "the bytes do not show";

    // Not inflated: the rectangle is the text's own.
    const CMRect box = symbol->GetBoundRect();
    EXPECT_EQ(box.left(), 0);
    EXPECT_NEAR(box.Width(), ink.width(), 8);

    // The preference is still on here, so printing alone must suppress the words; the next check
    // switches the preference off for the screen.
    EXPECT_EQ(kit::InkCount(Draw(true)), 0) << "never printed";
    preferences.shown = false;
    EXPECT_EQ(kit::InkCount(Draw(false)), 0);
    // Ten units right of the origin and four above it, within the words. The same point misses
    // (-1) while the messages are hidden and hits part 0 once they show.
    QPoint inside(10, -4);
    EXPECT_EQ(symbol->HitPart(nullptr, &inside), -1);
    preferences.shown = true;
    EXPECT_EQ(symbol->HitPart(nullptr, &inside), 0);
}

// Each handler declines the event, and the symbol keeps its bar and its zero offset.
TEST_F(CScMIDILongMsgDrawingTest, TheMouseNeitherPlacesNorMovesIt)
{
    QPoint point(10, -4);
    EXPECT_FALSE(symbol->MouseDown(nullptr, &point, 0));
    EXPECT_FALSE(symbol->MouseMove(nullptr, &point, 0));
    EXPECT_FALSE(symbol->MouseUp(nullptr, &point, 0));
    EXPECT_EQ(symbol->GetSuperObject(), Bar(0, 1));
    EXPECT_EQ(symbol->GetOffsetPoint(), CMPoint());
}

} // namespace
