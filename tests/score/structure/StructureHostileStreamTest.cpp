/*
 * Feeds hand-made and damaged byte streams to the structure readers and checks that they are
 * refused, or read only as far as the rules allow. Small builders put a stream together from the
 * inside out, so a test can break one length, tag or kind and keep the frame around it consistent.
 * ReadObjectBytes does the reading and yields null both when a reader refuses and when bytes are
 * left over. The id record takes another path: its bytes go straight to CScIdManager.
 */
#include "StructureFixture.h"

#include "score/structure/CScBar.h"
#include "score/structure/CScIdManager.h"
#include "score/structure/TaggedValue.h"

#include <memory>

namespace {

using StructureHostileStreamTest = StructureTest;

QByteArray Tagged8(int tag, quint8 value)
{
    QByteArray bytes;
    bytes.append(static_cast<char>(tag));
    bytes.append(static_cast<char>(value));
    return bytes;
}

// Puts the lowest byte first on any host: 5000 (0x1388) becomes 88 13 00 00. The unsigned cast
// lets negative lengths be built too, -4 giving FC FF FF FF.
QByteArray Int32(qint32 value)
{
    QByteArray bytes(4, 0);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((static_cast<quint32>(value) >> (8 * i)) & 0xFF);
    return bytes;
}

// An object stream: kind, length, body (int32 length + properties), sub-objects.
QByteArray ListObject(int kind, const QByteArray& properties, const QByteArray& subObjects)
{
    // Two lengths nest here: the inner one covers the properties alone and marks where sub-objects
    // begin, the outer one covers the whole body. A bar with one Tagged8 property has inner length
    // 2, body length 6 and 14 bytes in all.
    const QByteArray body = Int32(properties.size()) + properties + subObjects;
    return Int32(kind) + Int32(body.size()) + body;
}

TEST_F(StructureHostileStreamTest, CraftedStreamsFailWithoutAnObject)
{
    const QByteArray bar = ListObject(ScKind::kBar, Tagged8(CScBar::kPropEndBarLineKind, 1), QByteArray());
    const QByteArray bars = ListObject(ScKind::kBarList, QByteArray(), bar);
    QByteArray negativeFirstBar;
    negativeFirstBar.append(static_cast<char>(CScSystem::kPropFirstBarNo));
    negativeFirstBar += Int32(-5);
    QByteArray auxOfWrongKind;
    auxOfWrongKind.append(static_cast<char>(CScPage::kPropAuxiSystem));
    auxOfWrongKind += ListObject(ScKind::kSystem, QByteArray(), QByteArray());
    QByteArray auxRunningLong;
    auxRunningLong.append(static_cast<char>(CScPage::kPropAuxiSystem));
    auxRunningLong += Int32(ScKind::kOssiaSystem) + Int32(1000);

    struct Case
    {
        const char* pName;
        QByteArray bytes;
    };
    // ListObject computes the outer lengths, so they match the bytes present and the refusal has
    // to come from the reader that meets the bad inner value.
    const Case cases[] = {
        {"second bar list in a staff",
         ListObject(ScKind::kStaff, Tagged8(CScStaff::kPropStaffType, 0), bars + bars)},
        {"bar whose property runs past its body",
         ListObject(ScKind::kBar, QByteArray(1, static_cast<char>(CScBar::kPropViewAttributes)) + "\x01",
                    QByteArray())},
        {"unknown tag in a staff", ListObject(ScKind::kStaff, Tagged8(49, 0), QByteArray())},
        {"sub-object longer than its list",
         ListObject(ScKind::kStaff, QByteArray(), Int32(ScKind::kBarList) + Int32(5000))},
        {"negative first bar number", ListObject(ScKind::kSystem, negativeFirstBar, QByteArray())},
        {"auxiliary system of another kind", ListObject(ScKind::kPage, auxOfWrongKind, QByteArray())},
        {"auxiliary system longer than the page", ListObject(ScKind::kPage, auxRunningLong, QByteArray())},
        {"negative sub-object length",
         ListObject(ScKind::kSystem, QByteArray(), Int32(ScKind::kSystemStaff) + Int32(-4))},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CScObject> object(ReadObjectBytes(c.bytes, nullptr, nullptr));
        EXPECT_EQ(object, nullptr) << c.pName;
    }
}

TEST_F(StructureHostileStreamTest, ForeignKindsInsideStructureListsAreSkipped)
{
    // A text where a system staff belongs, and a page where a bar belongs: skipped whole, the rest is read.
    const QByteArray text = ListObject(ScKind::kText, QByteArray(), QByteArray());
    const QByteArray page = ListObject(ScKind::kPage, QByteArray(), QByteArray());
    const QByteArray bar = ListObject(ScKind::kBar, QByteArray(), QByteArray());
    const QByteArray bars = ListObject(ScKind::kBarList, QByteArray(), page + bar);
    // A non-null result also means the whole buffer was consumed, so the page was passed by its
    // full length and the bar behind it was read from the right place.
    std::unique_ptr<CScObject> staff(
        ReadObjectBytes(ListObject(ScKind::kStaff, QByteArray(), bars), nullptr, nullptr));
    ASSERT_NE(staff, nullptr);
    EXPECT_EQ(qobject_cast<CScStaff*>(staff.get())->GetBarCount(), 1);
    std::unique_ptr<CScObject> system(
        ReadObjectBytes(ListObject(ScKind::kSystem, QByteArray(), text), nullptr, nullptr));
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(qobject_cast<CScSystem*>(system.get())->GetSubObjectCount(), 0);
}

TEST_F(StructureHostileStreamTest, DamagedBytesOfAPageNeverBreakTheReader)
{
    CScScore score;
    BuildParts(&score, {1}, 2);
    CScPage* page = AppendPage(&score);
    AppendSystem(page, 2);
    const QByteArray good = WriteObjectBytes(page, nullptr);
    // Every truncation fails; every single damaged byte either fails or reads a page that writes again.
    for (int cut = 0; cut < good.size(); ++cut) {
        std::unique_ptr<CScObject> object(ReadObjectBytes(good.left(cut), score.GetPageList(), nullptr));
        EXPECT_EQ(object, nullptr) << "cut at " << cut;
    }
    // The first 8 bytes are the outer kind and length; they stay intact so that the damage reaches
    // the page's own reader. In the top byte of a length, 0x7F makes it huge and 0x80 or 0xFF
    // makes it negative.
    for (int i = 8; i < good.size(); ++i) {
        for (unsigned char value : {0x00, 0x7F, 0x80, 0xFF}) {
            QByteArray damaged = good;
            damaged[i] = static_cast<char>(value);
            std::unique_ptr<CScObject> object(ReadObjectBytes(damaged, score.GetPageList(), nullptr));
            // An object is allowed here: the byte may have had this value already, or the change
            // may give another valid value.
            if (object) {
                EXPECT_FALSE(WriteObjectBytes(object.get(), nullptr).isEmpty());
            }
        }
    }
}

TEST_F(StructureHostileStreamTest, IdRecordWithTooManyEntriesIsRefused)
{
    CScScore score;
    BuildParts(&score, {1}, 1);
    QByteArray body;
    body.append("\x05\x00", 2);
    body += Int32(100000); // entries the record cannot hold
    body += Int32(0) + QByteArray("\x02\x00", 2);
    QBuffer in(&body);
    in.open(QIODevice::ReadOnly);
    CScIdManager ids;
    EXPECT_FALSE(ids.Read(&in, body.size(), score.GetPartList()));
    // A refused record leaves the manager as it was: the 5 at its start is not kept, and the next
    // part id is still 1.
    EXPECT_FALSE(ids.IsRegistered());
    EXPECT_EQ(ids.GetNextPartID(), 1);
    // A record of the next part id alone is complete.
    QByteArray shortBody("\x09\x00", 2);
    QBuffer shortIn(&shortBody);
    shortIn.open(QIODevice::ReadOnly);
    EXPECT_TRUE(ids.Read(&shortIn, 2, score.GetPartList()));
    EXPECT_EQ(ids.GetNextPartID(), 9);
}

} // namespace
