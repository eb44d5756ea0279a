// Pictures through MusicXML: a "credit-image" names a picture file beside the document, or inside its .mxl
// archive, and becomes a picture on its page; the export writes each page picture as a file beside the
// document and names it in a "credit-image". Nothing outside the document's folder or archive is ever read.

#include "SchemaCheck.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "musicxml/tree/MxElement.h"
#include "musicxml/tree/MxWriter.h"
#include "score/graphics/CScImageMsg.h"
#include "score/root/CScScore.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/staves/CScStaff.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <memory>

namespace {

using MusicXmlImages = kit::ScoreTest;

// Makes a real encoded PNG in memory, so that tests can compare stored and exported pictures byte
// for byte.
QByteArray Png(int width, int height)
{
    // QImage leaves new pixels uninitialised, so the fill has to come before the save; without it
    // the encoded bytes could differ from run to run.
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// Builds a one-bar score with one page credit. The credit gives a position but no width or height,
// so the reader has to work out the size from the picture itself.
QByteArray Document(const QString& source)
{
    // The source goes into the attribute as it stands, without XML escaping: percent escapes reach
    // the reader untouched, but a quote, an ampersand or a "<" in it would break the document.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise version=\"4.0\"><credit page=\"1\">"
           "<credit-image source=\"" +
           source.toUtf8() +
           "\" type=\"image/png\" default-x=\"100\" default-y=\"1400\" halign=\"left\" valign=\"top\"/></credit>"
           "<part-list><score-part id=\"P1\"><part-name>P</part-name></score-part></part-list><part id=\"P1\">"
           "<measure number=\"1\"><attributes><divisions>1</divisions></attributes><note><rest/>"
           "<duration>4</duration></note></measure></part></score-partwise>";
}

// Returns void because ASSERT_TRUE needs a function that does. A failed open marks the test as
// failed and leaves this helper, but the calling test runs on. WriteOnly truncates, so a path can
// be written again, and the file is flushed and closed when it goes out of scope.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Page pictures hang as sub-objects on the first bar of a page's auxiliary system, so this walks
// that chain page by page. A page without such a bar adds nothing. The pointers belong to the
// score and must not outlive it.
QVector<CScImageMsg*> PagePictures(CScScore* score)
{
    QVector<CScImageMsg*> found;
    for (int p = 0; p < score->GetPageCount(); ++p) {
        CScBar* holder = score->GetPage(p) ? score->GetPage(p)->GetAuxiSystemFirstBar() : nullptr;
        for (CScObject* sub = holder ? holder->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            if (auto* image = qobject_cast<CScImageMsg*>(sub))
                found.append(image);
        }
    }
    return found;
}

// Takes a deep copy of the image data as stored, not of decoded pixels, so equality with the
// source PNG shows that nothing was re-encoded.
QByteArray BytesOf(const CScImageMsg* image)
{
    return QByteArray(reinterpret_cast<const char*>(image->GetImageData().GetBuffer()),
                      image->GetImageData().GetBufferSize());
}

// A file that can't be opened gives an empty array, so comparing the result with a PNG also fails
// when the export wrote no picture.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(MusicXmlImages, APictureBesideTheDocumentComesInAndGoesBackOutBesideTheCopy)
{
    kit::TempFolder in;
    const QByteArray png = Png(100, 50);
    Write(in.file(QStringLiteral("pic.png")), png);
    Write(in.file(QStringLiteral("score.musicxml")), Document(QStringLiteral("pic.png")));
    auto score = std::make_unique<CScScore>();
    CMusicXML3 reader(score.get());
    ASSERT_TRUE(reader.ReadFile(in.file(QStringLiteral("score.musicxml")))) << reader.GetErrorText().toStdString();
    const QVector<CScImageMsg*> pictures = PagePictures(score.get());
    // An ASSERT rather than an EXPECT: the lines below index element 0 and must not run on an
    // empty list.
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(BytesOf(pictures[0]), png);
    // The credit names no size, so 100 by 50 pixels become 400 by 200 units.
    EXPECT_EQ(pictures[0]->GetWidth(), 400) << "four units a pixel without a size of its own";
    EXPECT_EQ(pictures[0]->GetHeight(), 200);
    const CMPoint at(pictures[0]->GetPosX(), pictures[0]->GetPosY());

    kit::TempFolder out;
    CMusicXML3 writer(score.get());
    ASSERT_TRUE(writer.WriteFile(out.file(QStringLiteral("copy.musicxml")), 7)) << writer.GetErrorText().toStdString();
    // The picture's name comes from the document's: "copy.musicxml" gives "copy-1.png" in the same
    // folder.
    EXPECT_EQ(ReadAll(out.file(QStringLiteral("copy-1.png"))), png) << "the picture's bytes, unchanged";
    const QByteArray document = ReadAll(out.file(QStringLiteral("copy.musicxml")));
    EXPECT_TRUE(document.contains("<credit-image source=\"copy-1.png\" type=\"image/png\""));
    EXPECT_TRUE(mxtest::IsSchemaValid(document));

    auto again = std::make_unique<CScScore>();
    CMusicXML3 rereader(again.get());
    ASSERT_TRUE(rereader.ReadFile(out.file(QStringLiteral("copy.musicxml"))));
    const QVector<CScImageMsg*> back = PagePictures(again.get());
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(BytesOf(back[0]), png);
    // Sizes and positions pass through the document's own units on the way out and back, so two
    // units of rounding are allowed.
    EXPECT_LE(std::abs(back[0]->GetWidth() - 400), 2);
    EXPECT_LE(std::abs(back[0]->GetHeight() - 200), 2);
    EXPECT_LE(std::abs(back[0]->GetPosX() - at.x()), 2);
    // Counted from the page's bottom edge, as the document counts it.
    const int below = score->GetPage(0)->GetHeight() - at.y();
    // Comparing distances from the bottom edge leaves out any difference between the two page
    // heights. With a page of 3000 and y at 500, below is 2500; if the page came back as 3010, y
    // could lie between 508 and 512.
    EXPECT_LE(std::abs(again->GetPage(0)->GetHeight() - back[0]->GetPosY() - below), 2)
        << score->GetPage(0)->GetHeight() << " " << again->GetPage(0)->GetHeight();
}

// Looks at the first bar of the first staff, where the direction's picture is expected, and not at
// the page's auxiliary bar that PagePictures searches. A missing staff or bar gives an empty list.
QVector<CScImageMsg*> BarPictures(CScScore* score)
{
    QVector<CScImageMsg*> found;
    CScBar* bar = score->GetStaffAt(0) ? score->GetStaffAt(0)->GetBarAt(0) : nullptr;
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        if (auto* image = qobject_cast<CScImageMsg*>(sub))
            found.append(image);
    }
    return found;
}

TEST_F(MusicXmlImages, APictureInAMeasureIsADirectionImageBothWays)
{
    kit::TempFolder in;
    const QByteArray png = Png(30, 10);
    Write(in.file(QStringLiteral("logo.png")), png);
    Write(in.file(QStringLiteral("score.musicxml")),
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise version=\"4.0\"><part-list><score-part "
          "id=\"P1\"><part-name>P</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\">"
          "<attributes><divisions>1</divisions></attributes><direction><direction-type><image source=\"logo.png\" "
          "type=\"image/png\" default-y=\"30\" width=\"60\" height=\"20\"/></direction-type></direction><note><rest/>"
          "<duration>4</duration></note></measure></part></score-partwise>");
    auto score = std::make_unique<CScScore>();
    CMusicXML3 reader(score.get());
    ASSERT_TRUE(reader.ReadFile(in.file(QStringLiteral("score.musicxml")))) << reader.GetErrorText().toStdString();
    const QVector<CScImageMsg*> pictures = BarPictures(score.get());
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(BytesOf(pictures[0]), png);
    // MusicXML counts default-y upwards and the score counts y downwards, so the document's 30
    // must arrive as a negative position.
    EXPECT_LT(pictures[0]->GetPosY(), 0) << "above the staff's top line";
    // 60 by 20 is three to one. The slack of 3 allows for a height rounded by one unit, which
    // shifts three times the height by three.
    EXPECT_LE(std::abs(pictures[0]->GetWidth() - 3 * pictures[0]->GetHeight()), 3) << "the size the direction gives";
    const int y = pictures[0]->GetPosY();
    const int width = pictures[0]->GetWidth();

    kit::TempFolder out;
    CMusicXML3 writer(score.get());
    ASSERT_TRUE(writer.WriteFile(out.file(QStringLiteral("copy.musicxml")), 7)) << writer.GetErrorText().toStdString();
    EXPECT_EQ(ReadAll(out.file(QStringLiteral("copy-1.png"))), png);
    const QByteArray document = ReadAll(out.file(QStringLiteral("copy.musicxml")));
    EXPECT_TRUE(document.contains("<image source=\"copy-1.png\" type=\"image/png\""));
    EXPECT_TRUE(mxtest::IsSchemaValid(document));
    auto again = std::make_unique<CScScore>();
    CMusicXML3 rereader(again.get());
    ASSERT_TRUE(rereader.ReadFile(out.file(QStringLiteral("copy.musicxml"))));
    const QVector<CScImageMsg*> back = BarPictures(again.get());
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(BytesOf(back[0]), png);
    EXPECT_LE(std::abs(back[0]->GetPosY() - y), 2);
    EXPECT_LE(std::abs(back[0]->GetWidth() - width), 2);
}

// The file outside the folder holds the same valid PNG as the one inside, so a refusal depends on
// where the source leads and not on what the file contains.
TEST_F(MusicXmlImages, OnlyPicturesInsideTheDocumentsFolderAreRead)
{
    kit::TempFolder outer;
    const QString folder = outer.file(QStringLiteral("score"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/pics")));
    const QByteArray png = Png(8, 8);
    Write(outer.file(QStringLiteral("secret.png")), png);
    Write(folder + QStringLiteral("/pics/in.png"), png);
    ASSERT_TRUE(QFile::link(outer.file(QStringLiteral("secret.png")), folder + QStringLiteral("/link.png")));
    // The %2F case shows that percent escapes are decoded, and %2E%2E must then be refused just
    // like a plain "..". "pics/../../secret.png" starts inside the folder but goes down one level
    // and up two. "link.png" lies in the folder by name while its target does not, so comparing
    // path text alone would let it through.
    const struct
    {
        QString source;
        int pictures;
    } cases[] = {
        {QStringLiteral("pics/in.png"), 1},
        {QStringLiteral("pics%2Fin.png"), 1},
        {QStringLiteral("../secret.png"), 0},
        {QStringLiteral("pics/../../secret.png"), 0},
        {QStringLiteral("%2E%2E/secret.png"), 0},
        {outer.file(QStringLiteral("secret.png")), 0},
        {QStringLiteral("file://") + outer.file(QStringLiteral("secret.png")), 0},
        {QStringLiteral("link.png"), 0},
        {QStringLiteral("missing.png"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        const QString path = folder + QStringLiteral("/score.musicxml");
        // Each round overwrites the same score file, so the source is all that changes between
        // cases.
        Write(path, Document(c.source));
        auto score = std::make_unique<CScScore>();
        CMusicXML3 reader(score.get());
        ASSERT_TRUE(reader.ReadFile(path)) << "a picture that is not read fails nothing else";
        EXPECT_EQ(PagePictures(score.get()).size(), c.pictures);
    }
    // A document in memory has no folder: it reads no picture at all.
    auto score = std::make_unique<CScScore>();
    CMusicXML3 reader(score.get());
    // The same source gave one picture when read from the file, so the zero here comes from
    // reading without a folder.
    ASSERT_TRUE(reader.ReadBytes(Document(QStringLiteral("pics/in.png")), QStringLiteral("memory")));
    EXPECT_TRUE(PagePictures(score.get()).isEmpty());
}

TEST_F(MusicXmlImages, AnArchiveGivesItsOwnPicturesBesideItsScoreAndNothingElse)
{
    kit::TempFolder folder;
    const QByteArray png = Png(20, 10);
    Write(folder.file(QStringLiteral("secret.png")), png);
    const QString archivePath = folder.file(QStringLiteral("a.mxl"));
    // Sources count from the score's place in the archive: "pics/p.png" means the entry
    // "score/pics/p.png". "../secret.png" would lead to "secret.png" at the archive's top, which
    // has no such entry, though a file of that name lies beside the archive on disk and must not
    // be picked up instead.
    for (const QString& source : {QStringLiteral("pics/p.png"), QStringLiteral("../secret.png")}) {
        SCOPED_TRACE(source.toStdString());
        {
            QuaZip zip(archivePath);
            // mdCreate starts a new archive, so the second round keeps nothing of the first.
            ASSERT_TRUE(zip.open(QuaZip::mdCreate));
            const std::pair<QString, QByteArray> entries[] = {
                {QStringLiteral("META-INF/container.xml"),
                 "<?xml version=\"1.0\"?><container><rootfiles><rootfile full-path=\"score/x.musicxml\"/>"
                 "</rootfiles></container>"},
                {QStringLiteral("score/x.musicxml"), Document(source)},
                {QStringLiteral("score/pics/p.png"), png},
            };
            for (const auto& entry : entries) {
                QuaZipFile file(&zip);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly, QuaZipNewInfo(entry.first)));
                file.write(entry.second);
                // A QuaZip archive writes one entry at a time, so each must be closed before the
                // next is opened.
                file.close();
            }
            // Closing writes the zip's central directory; until then the file can't be read as an
            // archive.
            zip.close();
        }
        const int expected = source.startsWith(QLatin1String("..")) ? 0 : 1;
        auto fromFile = std::make_unique<CScScore>();
        CMusicXML3 reader(fromFile.get());
        ASSERT_TRUE(reader.ReadFile(archivePath)) << reader.GetErrorText().toStdString();
        ASSERT_EQ(PagePictures(fromFile.get()).size(), expected);
        if (expected) {
            EXPECT_EQ(BytesOf(PagePictures(fromFile.get())[0]), png);
        }
        auto fromBytes = std::make_unique<CScScore>();
        CMusicXML3 byteReader(fromBytes.get());
        // Unlike a plain document in memory, archive bytes carry their pictures with them, so the
        // same count is expected as from the file.
        ASSERT_TRUE(byteReader.ReadBytes(ReadAll(archivePath), QStringLiteral("a.mxl")));
        EXPECT_EQ(PagePictures(fromBytes.get()).size(), expected);
    }
}

} // namespace
