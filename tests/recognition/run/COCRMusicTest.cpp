/*
 * Exercises the page list, the paper choice, the score pointer and the modified state of the OCR
 * document. Pages are added from a string, one per character, and read back as a string, so an
 * expected page order is simply a word such as ACBD. Scores made by the tests stay owned by their
 * unique_ptr, while the one made by NewScore is released through DeleteScore.
 */
#include "recognition/run/COCRMusic.h"

#include "kit/score/ScoreBuilder.h"
#include "recognition/run/CDlgOcrPreference.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadSize.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class COCRMusicTest : public kit::ScoreTest
{
};

QString Names(const COCRMusic& ocr)
{
    QString names;
    for (int i = 0; i < ocr.GetPageCount(); ++i)
        names += ocr.GetPageSource(i);
    return names;
}

void AddPages(COCRMusic* pOcr, const char* pszNames)
{
    // The letter serves as both file name and source name, so A becomes /p/A.png with source A,
    // and Names can spell out the order.
    for (const char* p = pszNames; *p; ++p)
        pOcr->AddPage(CMString(QStringLiteral("/p/%1.png").arg(QLatin1Char(*p))),
                      CMString(QString(QLatin1Char(*p))));
}

} // namespace

TEST_F(COCRMusicTest, RemovingAPageKeepsTheIdsDense)
{
    COCRMusic ocr;
    AddPages(&ocr, "ABCD");
    // Index 2 is page C; D moves down and its id changes from 3 to 2, so that an id always equals
    // the page's index.
    ocr.RemovePage(2);
    ASSERT_EQ(ocr.GetPageCount(), 3);
    EXPECT_EQ(ocr.GetPageAt(0)->m_nPageId, 0);
    EXPECT_EQ(ocr.GetPageAt(1)->m_nPageId, 1);
    EXPECT_EQ(ocr.GetPageAt(2)->m_nPageId, 2);
    EXPECT_EQ(Names(ocr), QStringLiteral("ABD"));
    // Indexes out of range are tolerated: removal changes nothing, the record is null and the path
    // is empty.
    ocr.RemovePage(7);
    EXPECT_EQ(ocr.GetPageCount(), 3);
    EXPECT_EQ(ocr.GetPageAt(3), nullptr);
    EXPECT_TRUE(ocr.GetPagePath(-1).isEmpty());
}

// The file list empties the records when it is cleared; the score stays with the project, and pages read
// afterwards are numbered from the first again.
TEST_F(COCRMusicTest, FreeingThePagesKeepsTheScoreAndTheNextPageIsTheFirst)
{
    COCRMusic ocr;
    std::unique_ptr<CScScore> score = kit::MakeNewScore({QStringLiteral("Flute")}, 2);
    ocr.SetScore(score.get(), false);
    AddPages(&ocr, "ABC");
    ocr.FreePages();
    EXPECT_EQ(ocr.GetPageCount(), 0);
    EXPECT_EQ(ocr.GetPageAt(0), nullptr);
    EXPECT_EQ(ocr.GetScore(), score.get());
    AddPages(&ocr, "D");
    ASSERT_EQ(ocr.GetPageCount(), 1);
    EXPECT_EQ(ocr.GetPageAt(0)->m_nPageId, 0);
    // TakeScore hands back the same pointer, which the unique_ptr still owns, so the result must
    // not be deleted here.
    EXPECT_EQ(ocr.TakeScore(), score.get());
}

TEST_F(COCRMusicTest, MovesInsertBeforeTheyRemoveWhenMovingDown)
{
    struct Case
    {
        const char* pszPages;
        int nFrom;
        int nTo;
        int nCount;
        const char* pszExpected;
    } cases[] = {{"ABCD", 1, 3, 1, "ACBD"}, {"ABCD", 3, 1, 1, "ADBC"}, {"ABCDEF", 1, 4, 2, "ADBCEF"},
                 {"ABCD", 2, 2, 1, "ABCD"}, {"ABCD", 0, 4, 1, "BCDA"}, {"ABCD", 3, 9, 1, "ABCD"}};
    // The target is an index in the list before the move. For ABCD with 1 to 3, B goes in front of
    // D and its old place is then closed, giving ACBD. A target equal to the page count moves the
    // page to the end.
    for (const Case& c : cases) {
        COCRMusic ocr;
        AddPages(&ocr, c.pszPages);
        if (c.nCount == 1)
            ocr.MovePage(c.nFrom, c.nTo);
        else
            ocr.MovePages(c.nFrom, c.nTo, c.nCount);
        EXPECT_EQ(Names(ocr), QString::fromLatin1(c.pszExpected))
            << c.pszPages << " " << c.nFrom << "->" << c.nTo;
    }
}

TEST_F(COCRMusicTest, AMoveWithItsTargetInsideTheBlockLosesNoPage)
{
    // Before: A B C moved by (0, 1, 2) came out as B, an empty record, C.
    struct Case
    {
        const char* pszPages;
        int nFrom;
        int nTo;
        int nCount;
        const char* pszExpected;
    } cases[] = {{"ABC", 0, 1, 2, "ABC"},    {"ABCDE", 1, 2, 3, "ABCDE"}, {"ABCDE", 1, 3, 3, "ABCDE"},
                 {"ABCDE", 1, 4, 3, "ABCDE"}, {"ABCDE", 1, 5, 3, "AEBCD"}, {"ABCDE", 2, 0, 3, "CDEAB"}};
    // Targets from the block's first page to just behind its last leave the order alone: BCD moved
    // to 2, 3 or 4 in ABCDE stays put, while 5 takes it behind E.
    for (const Case& c : cases) {
        COCRMusic ocr;
        AddPages(&ocr, c.pszPages);
        ocr.MovePages(c.nFrom, c.nTo, c.nCount);
        ASSERT_EQ(ocr.GetPageCount(), static_cast<int>(strlen(c.pszPages)));
        // Checked before the names are compared, so that an empty record is reported with its
        // position.
        for (int i = 0; i < ocr.GetPageCount(); ++i)
            ASSERT_NE(ocr.GetPageAt(i), nullptr) << c.pszPages << " " << c.nFrom << "->" << c.nTo << " at " << i;
        EXPECT_EQ(Names(ocr), QString::fromLatin1(c.pszExpected)) << c.pszPages << " " << c.nFrom << "->" << c.nTo;
        // Every record can still be removed.
        while (ocr.GetPageCount() > 0)
            ocr.RemovePage(0);
    }
}

TEST_F(COCRMusicTest, ThePaperComesFromThePreferenceUnlessBothUserDimensionsAreGiven)
{
    COCRMusic ocr;
    // Set explicitly, since the preference is static and may still hold a kind from an earlier
    // test.
    CDlgOcrPreference::SetState_PaperKind(1);
    // A width of -1 counts as not given, so the height of 500 is ignored as well and kind 1
    // supplies 210 by 297.
    ocr.SetUserPaperSize(CMSize(-1, 500));
    ocr.PreparePaper();
    EXPECT_EQ(ocr.GetPaperSize(), CMSize(210, 297));
    EXPECT_EQ(ocr.GetPaperKind(), 1);

    ocr.SetUserPaperSize(CMSize(250, 353));
    ocr.SetUserPaperKind(15);
    ocr.PreparePaper();
    EXPECT_EQ(ocr.GetPaperSize(), CMSize(250, 353));
    EXPECT_EQ(ocr.GetPaperKind(), 15);

    // The prepared size and kind must also reach the head size of a newly made score.
    ocr.NewScore();
    ASSERT_NE(ocr.GetScore(), nullptr);
    EXPECT_EQ(ocr.GetScore()->GetHeadSize()->GetPrintPaperWidth(), 250);
    EXPECT_EQ(ocr.GetScore()->GetHeadSize()->GetPrintPaperHeight(), 353);
    EXPECT_EQ(ocr.GetScore()->GetHeadSize()->GetPaperKind(), 15);
    ocr.DeleteScore();
}

TEST_F(COCRMusicTest, ModifiedFollowsTheScoreThenTheSavedFlag)
{
    COCRMusic ocr;
    EXPECT_FALSE(ocr.IsModified());
    ocr.SetProjectOpen(true);
    // No score is set yet, so this comes from the open project that has not been saved.
    EXPECT_TRUE(ocr.IsModified());

    std::unique_ptr<CScScore> score = kit::MakeNewScore({QStringLiteral("Flute")}, 2);
    score->SetModified(true);
    ocr.SetScore(score.get(), false);
    EXPECT_TRUE(ocr.IsModified());
    score->SetModified(false);
    EXPECT_TRUE(ocr.IsModified()); // open, never saved

    // Close leaves the score to whoever holds it.
    ocr.Close();
    // After Close the pointer is gone from the document, but the score itself must still be alive
    // for the last check.
    EXPECT_EQ(ocr.GetScore(), nullptr);
    EXPECT_FALSE(ocr.IsModified());
    EXPECT_FALSE(score->IsModified());
}
