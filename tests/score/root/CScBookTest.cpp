/*
 * Checks how a book holds its scores, numbers their pages in one sequence, and goes to and from a
 * stream. Most tests build a book with AddScoreWithPages, write it to a memory buffer, rewind and
 * read it into a second book or through the header preview. Others put a stream together by hand
 * from four-byte kinds, little-endian lengths and the bytes of a written score, to reach document
 * forms that a book does not write itself. The action process and the class table are shared by
 * the whole program, so the fixture resets both around each test.
 */
#include "foundation/services/ApplicationMode.h"
#include "score/root/CScBook.h"

#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/core/VRObjectClassTable.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/structure/CScPage.h"

#include <QBuffer>
#include <QPointer>
#include <QtEndian>
#include <gtest/gtest.h>

#include <memory>

namespace {

class CScBookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Whatever an earlier test in the same run left behind is dropped before the class table
        // is built anew; reading a stream back comes after this.
        CScActionProcess::Reset();
        VRObjectClassTable::FreeTable();
        VRObjectClassTable::InitTable();
    }
    void TearDown() override
    {
        VRObjectClassTable::FreeTable();
        CScActionProcess::Reset();
    }

    // The pages go straight into the page list without any systems, which is enough for counting
    // and lookup. With 0 pages the score still joins the book with an empty list. The book owns
    // the returned score and deletes it.
    static CScScore* AddScoreWithPages(CScBook* book, int pages)
    {
        auto* score = new CScScore(book);
        book->AddScore(score);
        for (int i = 0; i < pages; ++i) {
            auto* page = new CScPage(score->GetPageList());
            score->GetPageList()->AddSubObject(page);
        }
        return score;
    }
};

// Gives the byte order the streams use for lengths whatever the host's own order: 4 becomes 04 00
// 00 00.
QByteArray Int32(qint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian<qint32>(value, bytes.data());
    return bytes;
}

// Writes an empty score and overwrites the first four bytes, its kind, leaving length and body as
// they were. The kind passed in must have at least four characters, because exactly four are
// copied.
QByteArray ScoreStream(const char* kind)
{
    CScScore score;
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    // An ASSERT returns without a value, so it cannot stand in a function that returns bytes;
    // EXPECT records the failure and carries on.
    EXPECT_TRUE(score.WriteObject(&buffer, nullptr));
    QByteArray bytes = buffer.data();
    bytes.replace(0, 4, QByteArray(kind, 4));
    return bytes;
}

TEST_F(CScBookTest, PagesAreNumberedAcrossTheScores)
{
    CScBook book;
    EXPECT_EQ(book.GetPageCount(), 0);
    EXPECT_EQ(book.GetPageAt(0), nullptr);

    // With 2, 0 and 3 pages, book indexes 0 and 1 fall in the first score and 2 to 4 in the third;
    // the empty score takes up no index.
    CScScore* first = AddScoreWithPages(&book, 2);
    AddScoreWithPages(&book, 0);
    CScScore* third = AddScoreWithPages(&book, 3);
    EXPECT_EQ(book.GetScoreCount(), 3);
    EXPECT_EQ(book.GetScoreIndex(third), 2);
    EXPECT_EQ(book.GetScoreAt(3), nullptr);
    EXPECT_EQ(book.GetPageCount(), 5);
    EXPECT_EQ(book.GetPageAt(1), first->GetPage(1));
    EXPECT_EQ(book.GetPageAt(2), third->GetPage(0));
    EXPECT_EQ(book.GetPageAt(4), third->GetPage(2));
    EXPECT_EQ(book.GetPageAt(5), nullptr);
    EXPECT_EQ(book.GetPageAt(-1), nullptr);

    // Something in a page list that is not a page is counted but is no page.
    auto* stray = new CScObject(first->GetPageList());
    // The stray takes the first score's slot 2, so book index 2 now falls on it and gives null
    // instead of moving on to the third score's first page.
    first->GetPageList()->AddSubObject(stray);
    EXPECT_EQ(first->GetPageCount(), 3);
    EXPECT_EQ(first->GetPage(2), nullptr);
    EXPECT_EQ(book.GetPageAt(2), nullptr);
}

TEST_F(CScBookTest, DeletingTheBookDeletesEveryScoreOnce)
{
    auto book = std::make_unique<CScBook>();
    // A QPointer turns null when its object is destroyed, which lets the test see the deletions
    // after the book itself is gone.
    QPointer<CScScore> scores[3];
    for (auto& score : scores)
        score = AddScoreWithPages(book.get(), 1);
    // Passing false takes the score out without deleting it. The unique_ptr owns it while it is
    // outside the book, and release() gives that ownership back on insertion, so the book's
    // destructor must delete it again like the others.
    book->RemoveScore(scores[1], false);
    std::unique_ptr<CScScore> removed(scores[1].data());
    EXPECT_EQ(book->GetScoreCount(), 2);
    book->InsertScoreAt(0, removed.release());
    EXPECT_EQ(book->GetScoreAt(0), scores[1]);
    book.reset();
    for (auto& score : scores)
        EXPECT_TRUE(score.isNull());
}

TEST_F(CScBookTest, EmptyTextsWriteAnEmptyBody)
{
    CScBook book;
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    ASSERT_TRUE(book.WriteObject(&buffer, nullptr));
    // The length counts only what follows it: four bytes of body, here a single zero, for twelve
    // bytes in all.
    EXPECT_EQ(buffer.data(), QByteArray("SBOK") + Int32(4) + Int32(0));
}

TEST_F(CScBookTest, BookStreamReadsBackTextsAndScores)
{
    CScBook book;
    book.SetTitle(CMString("Winterreise"));
    book.SetYear(CMString("1827"));
    book.SetExtraText(CMString("kept"));
    AddScoreWithPages(&book, 0);
    AddScoreWithPages(&book, 0);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    ASSERT_TRUE(book.WriteObject(&buffer, nullptr));

    buffer.seek(0);
    CScBook copy;
    ASSERT_TRUE(copy.ReadDocument(&buffer, nullptr));
    EXPECT_EQ(copy.GetTitle(), CMString("Winterreise"));
    // Credits were never set, so an empty text has to survive between the filled ones without
    // shifting the year or the extra text.
    EXPECT_EQ(copy.GetCredits(), CMString());
    EXPECT_EQ(copy.GetYear(), CMString("1827"));
    EXPECT_EQ(copy.GetExtraText(), CMString("kept"));
    EXPECT_EQ(copy.GetScoreCount(), 2);
    // Reading must end exactly at the end of the stream; a remainder would mean that some written
    // part was not consumed.
    EXPECT_EQ(buffer.pos(), buffer.size());
}

// A file list previews a document without building it: a book's pages are those of all its scores, and the
// last score's texts are the ones shown; a score stream previews itself.
TEST_F(CScBookTest, TheProjectHeaderPreviewsABookOrAScoreWithoutBuildingIt)
{
    CScBook book;
    book.SetTitle(CMString("Winterreise"));
    book.SetYear(CMString("1827"));
    AddScoreWithPages(&book, 2)->GetHeadInfo()->SetTitle(CMString("Gute Nacht"));
    CScScore* last = AddScoreWithPages(&book, 3);
    last->GetHeadInfo()->SetTitle(CMString("Der Lindenbaum"));
    last->GetHeadInfo()->SetMadeYear(CMString("1828"));
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    ASSERT_TRUE(book.WriteObject(&buffer, nullptr));

    buffer.seek(0);
    // Starts at a value no page count can have, so a preview that leaves it untouched fails the
    // check below.
    short pages = -1;
    CMString title, credits, year;
    ASSERT_TRUE(ReadProjectHeader(&buffer, &pages, &title, &credits, &year));
    // 2 + 3 pages. The book's own title and year differ from the last score's, so the next checks
    // show which of them wins.
    EXPECT_EQ(pages, 5);
    EXPECT_EQ(title, CMString("Der Lindenbaum"));
    EXPECT_EQ(year, CMString("1828"));
    EXPECT_EQ(buffer.pos(), buffer.size());

    buffer.seek(0);
    CScStreamContext record;
    // Cleared first, so the version found afterwards must have been put there by the call.
    record.nVersion = 0;
    EXPECT_TRUE(ReadProjectChunkHeader(&buffer, &record));
    EXPECT_EQ(record.nVersion, CScStreamContext::kWriteVersion);
    buffer.seek(0);
    EXPECT_FALSE(ReadProjectChunkHeader(&buffer, nullptr));

    // One score on its own, and streams that hold no document or are cut short.
    QBuffer single;
    single.open(QIODevice::ReadWrite);
    ASSERT_TRUE(last->WriteObject(&single, nullptr));
    single.seek(0);
    // Null may be passed for texts the caller does not want; the page count is still delivered.
    ASSERT_TRUE(ReadProjectHeader(&single, &pages, nullptr, nullptr, nullptr));
    EXPECT_EQ(pages, 3);
    // In turn: a complete chunk of a kind that is no document, a book cut off after 40 bytes, and
    // an empty stream. The explicit 12 is needed because the literal holds zero bytes, at which a
    // plain conversion would stop.
    for (const QByteArray& bytes :
         {QByteArray("BAR \4\0\0\0abcd", 12), buffer.data().left(40), QByteArray()}) {
        QBuffer other;
        other.setData(bytes);
        other.open(QIODevice::ReadOnly);
        EXPECT_FALSE(ReadProjectHeader(&other, &pages, &title, nullptr, nullptr))
            << bytes.toHex().constData();
    }
}

TEST_F(CScBookTest, DocumentsLedByAScoreOrAProjectHeaderBecomeScores)
{
    {
        QByteArray bytes = ScoreStream("PSdo");
        // QBuffer works on the caller's array and does not copy it, so the array is a named
        // variable that outlives the buffer.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        CScBook book;
        ASSERT_TRUE(book.ReadDocument(&buffer, nullptr));
        ASSERT_EQ(book.GetScoreCount(), 1);
        EXPECT_FALSE(book.GetScoreAt(0)->IsPartScore()); // a part score read alone is a plain score
        EXPECT_FALSE(book.GetScoreAt(0)->IsEditedInOCR());
    }
    {
        ApplicationMode::Set(ApplicationMode::kScan);
        // The header is a kind, a length of 3 and three bytes, so the score starts at byte 11. The
        // reader accepts filler text here, so it gets to the score by the length. The mode is set
        // before reading because it decides what becomes of the mark.
        QByteArray bytes = QByteArray("OMCD") + Int32(3) + QByteArray("abc") + ScoreStream("SDOC");
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        CScBook book;
        ASSERT_TRUE(book.ReadDocument(&buffer, nullptr));
        ASSERT_EQ(book.GetScoreCount(), 1);
        // The scan layout keeps the recognition editor's positions and its mark.
        EXPECT_TRUE(book.GetScoreAt(0)->IsEditedInOCR());
    }
    {
        // The notation layout turns the recognition editor's positions into its own and drops the mark.
        ApplicationMode::Set(ApplicationMode::kNotation);
        QByteArray bytes = QByteArray("OMCD") + Int32(3) + QByteArray("abc") + ScoreStream("SDOC");
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        CScBook book;
        ASSERT_TRUE(book.ReadDocument(&buffer, nullptr));
        ASSERT_EQ(book.GetScoreCount(), 1);
        EXPECT_FALSE(book.GetScoreAt(0)->IsEditedInOCR());
    }
}

TEST_F(CScBookTest, ABookSaysWhatItsScoresDroppedWhenRead)
{
    CScBook book;
    AddScoreWithPages(&book, 1);
    // A name longer than any abbreviation is written but cannot be read back: the second score loses its
    // abbreviation list and nothing else.
    AddScoreWithPages(&book, 1)->SetAbbreviationNames({QString(1025, QLatin1Char('a'))});
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    ASSERT_TRUE(book.WriteObject(&buffer, nullptr));

    buffer.seek(0);
    CScBook copy;
    ASSERT_TRUE(copy.ReadDocument(&buffer, nullptr));
    ASSERT_EQ(copy.GetScoreCount(), 2);
    EXPECT_TRUE(copy.GetScoreAt(0)->GetReadResult().IsOk());
    // The first score reads cleanly, yet the book reports a partial result with the second score's
    // message: one score's loss is enough to mark the whole book. The page count of 1 + 1 shows
    // that the loss did not cost any pages.
    const CMReadResult result = copy.GetReadResult();
    EXPECT_TRUE(result.IsPartial());
    EXPECT_EQ(result.GetMessage(), QStringLiteral("staff-name abbreviations dropped"));
    EXPECT_EQ(copy.GetPageCount(), 2);

    // The counterpart: a book whose scores lose nothing must report a plain success.
    CScBook whole;
    AddScoreWithPages(&whole, 1);
    QBuffer wholeBuffer;
    wholeBuffer.open(QIODevice::ReadWrite);
    ASSERT_TRUE(whole.WriteObject(&wholeBuffer, nullptr));
    wholeBuffer.seek(0);
    CScBook wholeCopy;
    ASSERT_TRUE(wholeCopy.ReadDocument(&wholeBuffer, nullptr));
    EXPECT_TRUE(wholeCopy.GetReadResult().IsOk());
}

TEST_F(CScBookTest, UnreadableDocumentsLeaveTheBookAlone)
{
    // A part score is accepted on its own but refused behind a project header. The second header
    // claims 1000 bytes where 3 follow, the third kind is unknown, and the last stream ends inside
    // its four-byte kind.
    const QByteArray cases[] = {
        QByteArray("OMCD") + Int32(3) + QByteArray("abc") + ScoreStream("PSdo"),
        QByteArray("OMCD") + Int32(1000) + QByteArray("abc"), // header longer than the file
        QByteArray("ABCD") + Int32(0),
        QByteArray("SD"),
    };
    for (const QByteArray& c : cases) {
        QByteArray bytes = c;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        CScBook book;
        EXPECT_FALSE(book.ReadDocument(&buffer, nullptr)) << c.toHex().constData();
        EXPECT_EQ(book.GetScoreCount(), 0) << c.toHex().constData();
    }
    // An unknown first object rewinds the device for the next reader.
    QByteArray unknown = QByteArray("ABCD") + Int32(0);
    QBuffer buffer(&unknown);
    buffer.open(QIODevice::ReadOnly);
    CScBook book;
    EXPECT_FALSE(book.ReadDocument(&buffer, nullptr));
    // The four bytes of the kind had to be read to be rejected, so position 0 shows that they were
    // given back.
    EXPECT_EQ(buffer.pos(), 0);
}

} // namespace
