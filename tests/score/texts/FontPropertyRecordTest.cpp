// The font property record the score's text settings keep per text kind: its stored form read and written
// field by field, what a damaged or short stream leaves, and when two records are equal.
#include "score/texts/CMFontProperty.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QtEndian>

#include <functional>
#include <iterator>

namespace {

QByteArray Int32(qint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian<qint32>(value, bytes.data());
    return bytes;
}

// The seven fixed fields as a stream holds them: style, size, h space, mode byte, v space, adjust, zoom.
QByteArray FixedFields(quint8 modeByte)
{
    return Int32(2) + Int32(12) + Int32(-3) + QByteArray(1, static_cast<char>(modeByte)) + Int32(40) + Int32(1) +
           Int32(150);
}

// Blue, green, red, alpha; then a name of 16-bit units.
QByteArray ColourAndName(const QString& name)
{
    QByteArray bytes = QByteArray::fromHex("302010") + QByteArray(1, '\x00');
    QByteArray count(2, '\0');
    qToLittleEndian<qint16>(static_cast<qint16>(name.size()), count.data());
    bytes += count;
    for (QChar c : name) {
        QByteArray unit(2, '\0');
        qToLittleEndian<quint16>(c.unicode(), unit.data());
        bytes += unit;
    }
    return bytes;
}

bool ReadFrom(CMFontProperty* record, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return record->Read(&buffer, 0);
}

QByteArray Written(const CMFontProperty& record)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(record.Write(&buffer));
    return bytes;
}

} // namespace

// Each field lands where the stored form puts it; the mode counts by its lowest bit, the colour is opaque
// whatever alpha byte the stream carries, and an empty name reads as "Verdana".
TEST(FontPropertyRecordTest, AStreamIsReadFieldByField)
{
    const struct
    {
        quint8 modeByte;
        QString name;
        bool automatic;
        QString readName;
    } cases[] = {
        {1, QStringLiteral("Liberation Serif"), true, QStringLiteral("Liberation Serif")},
        {2, QStringLiteral("Liberation Serif"), false, QStringLiteral("Liberation Serif")},
        {3, QString(), true, QStringLiteral("Verdana")},
        {0, QString(), false, QStringLiteral("Verdana")},
    };
    for (const auto& c : cases) {
        CMFontProperty record;
        ASSERT_TRUE(ReadFrom(&record, FixedFields(c.modeByte) + ColourAndName(c.name))) << int(c.modeByte);
        EXPECT_EQ(record.GetFontStyle(), 2);
        EXPECT_EQ(record.GetFontSize(), 12);
        EXPECT_EQ(record.GetHSpace(), -3);
        EXPECT_EQ(record.GetVSpaceMode(), c.automatic) << "mode byte " << int(c.modeByte);
        EXPECT_EQ(record.GetVSpaceValue(), 40);
        EXPECT_EQ(record.GetLineAdjust(), 1);
        EXPECT_EQ(record.GetZoomRate(), 150);
        EXPECT_EQ(record.GetColor(), CMColorRef(0x10, 0x20, 0x30));
        EXPECT_EQ(record.GetColor().alpha(), 255);
        EXPECT_EQ(QString(record.GetFontName()), c.readName);
    }
}

// A stream that ends inside the colour fails the read after the seven fixed fields took their new values;
// one that ends inside the name fails too. The colour and name keep what they held.
TEST(FontPropertyRecordTest, AShortStreamFailsAndKeepsWhatItDidNotReach)
{
    CMFontProperty record;
    record.SetColor(CMColorRef(1, 2, 3));
    record.SetFontName(CMString(QStringLiteral("Before")));
    EXPECT_FALSE(ReadFrom(&record, FixedFields(1) + QByteArray::fromHex("3020")));
    EXPECT_EQ(record.GetFontSize(), 12);
    EXPECT_EQ(record.GetZoomRate(), 150);
    EXPECT_TRUE(record.GetVSpaceMode());
    EXPECT_EQ(record.GetColor(), CMColorRef(1, 2, 3));
    EXPECT_EQ(QString(record.GetFontName()), QStringLiteral("Before"));

    CMFontProperty cutName;
    EXPECT_FALSE(ReadFrom(&cutName, FixedFields(1) + ColourAndName(QStringLiteral("Serif")).chopped(2)));
    EXPECT_FALSE(ReadFrom(&cutName, FixedFields(1).left(10)));
    EXPECT_FALSE(cutName.Read(nullptr, 0));
}

// Written and read back, a record is equal to itself; a default one comes back with "Verdana" for its empty
// name and nothing else changed. Equality tells every field apart, the name's case included.
TEST(FontPropertyRecordTest, ARecordWrittenReadsBackAndEqualityTellsEveryFieldApart)
{
    CMFontProperty record;
    record.SetFontName(CMString(QStringLiteral("Liberation Sans")));
    record.SetFontSize(17);
    record.SetFontStyle(3);
    record.SetHSpace(5);
    record.SetVSpaceMode(true);
    record.SetVSpaceValue(-8);
    record.SetLineAdjust(4);
    record.SetZoomRate(75);
    record.SetColor(CMColorRef(200, 100, 50));
    const QByteArray bytes = Written(record);
    EXPECT_EQ(bytes.size(), 29 + 2 + 2 * 15);
    CMFontProperty read;
    ASSERT_TRUE(ReadFrom(&read, bytes));
    EXPECT_TRUE(read == record);

    const CMFontProperty fresh;
    EXPECT_EQ(fresh.GetZoomRate(), 100);
    CMFontProperty freshRead;
    ASSERT_TRUE(ReadFrom(&freshRead, Written(fresh)));
    EXPECT_EQ(QString(freshRead.GetFontName()), QStringLiteral("Verdana"));
    CMFontProperty expected = fresh;
    expected.SetFontName(CMString(QStringLiteral("Verdana")));
    EXPECT_TRUE(freshRead == expected);

    const std::function<void(CMFontProperty*)> changes[] = {
        [](CMFontProperty* r) { r->SetFontName(CMString(QStringLiteral("liberation sans"))); },
        [](CMFontProperty* r) { r->SetFontSize(18); },
        [](CMFontProperty* r) { r->SetFontStyle(1); },
        [](CMFontProperty* r) { r->SetHSpace(6); },
        [](CMFontProperty* r) { r->SetVSpaceMode(false); },
        [](CMFontProperty* r) { r->SetVSpaceValue(-7); },
        [](CMFontProperty* r) { r->SetLineAdjust(3); },
        [](CMFontProperty* r) { r->SetZoomRate(76); },
        [](CMFontProperty* r) { r->SetColor(CMColorRef(200, 100, 51)); },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        CMFontProperty other = record;
        changes[i](&other);
        EXPECT_FALSE(other == record) << "change " << i;
    }
}
