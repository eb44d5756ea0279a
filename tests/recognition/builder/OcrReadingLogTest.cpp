// A reader that reads from another reader's log hands out what that reader read for the same picture,
// without the engine, and reads every other picture itself.

#include "recognition/builder/CLoadSem.h"
#include "recognition/builder/OcrTextReader.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A word in a pinned font on a picture of a fixed size, so that two words differ only in their pixels.
QImage WordPicture(const QString& word)
{
    QImage picture(420, 90, QImage::Format_Grayscale8);
    picture.fill(255);
    picture.setDotsPerMeterX(11811);
    picture.setDotsPerMeterY(11811);
    QPainter painter(&picture);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(48);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(picture.rect(), Qt::AlignCenter, word);
    return picture;
}

struct Read
{
    bool bRecognized = false;
    bool bElements = false;
    OcrReading reading;
    QString text;
};

// One pass's questions: recognise, the words appended to a reading that holds one word already, the text.
Read ReadPicture(OcrTextReader* reader, const QImage& picture, const QPoint& origin)
{
    Read read;
    read.reading.elements.append(OcrElement());
    read.reading.symbols.append(OcrSymbol());
    if (!reader->SetPicture(picture, picture.rect(), origin))
        return read;
    read.bRecognized = reader->Recognize();
    read.bElements = reader->ReadElements(OcrTextReader::kLevelWord, &read.reading);
    read.text = reader->GetUTF8Text().simplified();
    return read;
}

void ExpectSameReading(const Read& a, const Read& b)
{
    EXPECT_EQ(a.bRecognized, b.bRecognized);
    EXPECT_EQ(a.bElements, b.bElements);
    EXPECT_EQ(a.text, b.text);
    ASSERT_EQ(a.reading.elements.size(), b.reading.elements.size());
    for (int i = 0; i < a.reading.elements.size(); ++i) {
        const OcrElement& x = a.reading.elements[i];
        const OcrElement& y = b.reading.elements[i];
        EXPECT_EQ(x.text, y.text);
        EXPECT_EQ(QRect(QPoint(x.left, x.top), QPoint(x.right, x.bottom)),
                  QRect(QPoint(y.left, y.top), QPoint(y.right, y.bottom)));
        EXPECT_EQ(x.nFirstSymbol, y.nFirstSymbol);
        EXPECT_FLOAT_EQ(x.fConfidence, y.fConfidence);
    }
    ASSERT_EQ(a.reading.symbols.size(), b.reading.symbols.size());
    for (int i = 0; i < a.reading.symbols.size(); ++i)
        EXPECT_EQ(a.reading.symbols[i].text, b.reading.symbols[i].text);
}

TEST(OcrReadingLogTest, AReadingIsHandedOutOnlyForTheSamePictureInTheSamePlace)
{
    OcrTextReader writer;
    OcrTextReader reader;
    OcrTextReader plain;
    ASSERT_TRUE(writer.Init(CLoadSem::GetTessdataPath(), QStringLiteral("eng")));
    ASSERT_TRUE(reader.Init(CLoadSem::GetTessdataPath(), QStringLiteral("eng")));
    ASSERT_TRUE(plain.Init(CLoadSem::GetTessdataPath(), QStringLiteral("eng")));
    const QImage allegro = WordPicture(QStringLiteral("Allegro"));
    const QImage andante = WordPicture(QStringLiteral("Andante"));
    const QPoint at(300, 1200);

    OcrReadingLog log;
    writer.WriteReadingsTo(&log);
    const Read written = ReadPicture(&writer, allegro, at);
    ASSERT_TRUE(written.bElements);
    ASSERT_EQ(written.text, QStringLiteral("Allegro"));
    // The words follow the element the reading held before; their symbols are counted after its symbol.
    ASSERT_GE(written.reading.elements.size(), 2);
    EXPECT_EQ(written.reading.elements[1].nFirstSymbol, 1);
    EXPECT_GE(written.reading.elements[1].left, at.x());

    reader.ReadReadingsFrom(&log);
    const Read served = ReadPicture(&reader, allegro, at);
    ExpectSameReading(written, served);
    EXPECT_EQ(log.ReadCount(), 0) << "the logged picture should not be read again";
    EXPECT_EQ(log.ServedCount(), 3);

    // Cases the log must not answer: another picture of the same size, the same picture elsewhere on the
    // page. Each is read as a reader without a log reads it.
    struct Case
    {
        const char* name;
        QImage picture;
        QPoint origin;
    };
    const Case cases[] = {
        {"another word", andante, at},
        {"another place", allegro, QPoint(40, 90)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int nRead = log.ReadCount();
        const Read fresh = ReadPicture(&reader, c.picture, c.origin);
        const Read expected = ReadPicture(&plain, c.picture, c.origin);
        ExpectSameReading(expected, fresh);
        EXPECT_EQ(log.ReadCount(), nRead + 3);
    }
}

} // namespace
