#include "foundation/containers/CMRectArray.h"
#include "kit/InkCanvas.h"
#include "kit/score/ScoreBuilder.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScSearchLyric.h"
#include "score/texts/CScTextMsg.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const QRgb kHitColour = qRgb(181, 213, 255);

class LyricSearchTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        m_score = kit::MakeNewScore({QStringLiteral("Soprano"), QStringLiteral("Alto")}, 2);
        ASSERT_TRUE(m_score);
        ASSERT_TRUE(m_score->GetPage(0));
    }

    CScBar* Bar(int staff, int bar) { return m_score->GetStaffAt(staff)->GetBarAt(bar); }

    CScLyricMsg* Add(CScBar* bar, const QString& text, short verse, int x)
    {
        auto* lyric = new CScLyricMsg(bar);
        lyric->SetTextRun(QStringLiteral("Liberation Sans"), 12, 0, CMColorRef(0, 0, 0), text);
        lyric->SetVerse(verse);
        lyric->SetPosX(x);
        lyric->SetPosY(150 + 100 * verse);
        bar->AddSubObject(lyric);
        return lyric;
    }

    void AddHallelujah(CScBar* bar, short verse)
    {
        Add(bar, QStringLiteral("Hal"), verse, 100);
        Add(bar, QStringLiteral("le-"), verse, 300);
        Add(bar, QStringLiteral("lu"), verse, 500);
        Add(bar, QStringLiteral("jah!"), verse, 700);
    }

    QVector<CMRect> Hits() { return *m_score->GetPage(0)->GetSearchLyricRectArray(); }

    std::unique_ptr<CScScore> m_score;
};

} // namespace

// The syllables of one verse line are read as one word, in any case: one rectangle for the match on the
// system, spanning the first to the last syllable, shaded in the hit colour when the page is drawn.
TEST_F(LyricSearchTest, AWordIsFoundAcrossSyllablesAndShadedOnItsPage)
{
    AddHallelujah(Bar(0, 0), 0);
    CScSearchLyric search(m_score.get(), CMString(QStringLiteral("HALLE lujah")));
    ASSERT_TRUE(search.Search());
    EXPECT_EQ(m_score->GetSearchLyricString(), CMString(QStringLiteral("HALLElujah")));
    const QVector<CMRect> hits = Hits();
    ASSERT_EQ(hits.size(), 1);
    CScPage* page = m_score->GetPage(0);
    const CMPoint bar = CScPage::GetBarOriginOnPage(Bar(0, 0));
    const CMRect band = hits.first();
    EXPECT_LT(band.left(), bar.x() + 100);
    EXPECT_GT(band.right(), bar.x() + 700);
    EXPECT_LT(band.top(), bar.y() + 150);
    EXPECT_GE(band.bottom(), bar.y() + 150);

    kit::Canvas canvas(page->GetWidth(), page->GetHeight() / 2);
    canvas.DC()->SetZoom(400);
    page->Draw(canvas.DC(), m_score.get());
    const QImage image = canvas.Finish().copy();
    kit::SaveTestImage(image);
    EXPECT_GT(kit::ColourCount(image.copy(band), kHitColour), band.Width() * band.Height() / 3);
    // Nothing else is shaded (a pixel's edge allowed for the fill's rounding).
    EXPECT_EQ(kit::ColourCount(image, kHitColour),
              kit::ColourCount(image.copy(QRect(band).adjusted(-1, -1, 1, 1)), kHitColour));
    // The band lies over the syllables' own ink, not beside it.
    const auto darkIn = [&](const QImage& drawn) {
        int dark = 0;
        const QImage part = drawn.copy(band);
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x)
                dark += qGray(part.pixel(x, y)) < 100;
        return dark;
    };
    EXPECT_GT(darkIn(image), 50);

    // A cleared search draws no shading, even with the rectangles still there.
    m_score->SetSearchLyricString(CMString());
    kit::Canvas cleared(page->GetWidth(), page->GetHeight() / 2);
    cleared.DC()->SetZoom(400);
    page->Draw(cleared.DC(), m_score.get());
    EXPECT_EQ(kit::ColourCount(cleared.Finish(), kHitColour), 0);
}

// Each verse line of each staff is searched apart; a word split between verses or staves is not found.
TEST_F(LyricSearchTest, AMatchStaysInsideOneVerseOfOneStaff)
{
    Add(Bar(0, 0), QStringLiteral("Hal"), 0, 100);
    Add(Bar(0, 0), QStringLiteral("le"), 1, 300);
    Add(Bar(1, 0), QStringLiteral("lu"), 0, 500);
    Add(Bar(0, 1), QStringLiteral("jah"), 0, 100);
    CScSearchLyric across(m_score.get(), CMString(QStringLiteral("Halle")));
    EXPECT_TRUE(across.Search());
    EXPECT_TRUE(Hits().isEmpty());
    // The first staff's verse 0 runs on into its next bar: "Hal" + "jah".
    CScSearchLyric along(m_score.get(), CMString(QStringLiteral("haljah")));
    EXPECT_TRUE(along.Search());
    EXPECT_EQ(Hits().size(), 1);
}

// Nothing is searched for a string of spaces or in a score without syllables: the score keeps its string.
TEST_F(LyricSearchTest, NothingIsSearchedWithoutAWordOrSyllables)
{
    CScSearchLyric none(m_score.get(), CMString(QStringLiteral("lo")));
    EXPECT_FALSE(none.Search());
    AddHallelujah(Bar(0, 0), 0);
    CScSearchLyric first(m_score.get(), CMString(QStringLiteral("lu")));
    ASSERT_TRUE(first.Search());
    CScSearchLyric spaces(m_score.get(), CMString(QStringLiteral("   ")));
    EXPECT_FALSE(spaces.Search());
    EXPECT_EQ(m_score->GetSearchLyricString(), CMString(QStringLiteral("lu")));
    EXPECT_EQ(Hits().size(), 1);
    CScSearchLyric noScore(nullptr, CMString(QStringLiteral("lu")));
    EXPECT_FALSE(noScore.Search());
}

// A new search replaces the shading of the one before rather than adding to it.
TEST_F(LyricSearchTest, ANewSearchReplacesTheOldRectangles)
{
    AddHallelujah(Bar(0, 0), 0);
    CScSearchLyric first(m_score.get(), CMString(QStringLiteral("hal")));
    ASSERT_TRUE(first.Search());
    ASSERT_EQ(Hits().size(), 1);
    const CMRect before = Hits().first();
    CScSearchLyric second(m_score.get(), CMString(QStringLiteral("jah")));
    ASSERT_TRUE(second.Search());
    ASSERT_EQ(Hits().size(), 1);
    EXPECT_GT(Hits().first().left(), before.right());
}

// Normalising takes out verse numbers, brackets, hyphens and punctuation, but spares the protected numbers.
TEST(LyricSearchNormalise, VerseNumbersAndPunctuationGoProtectedNumbersStay)
{
    struct Case {
        QString in;
        bool lineEnds;
        QString out;
    };
    const Case cases[] = {
        {QStringLiteral("2.Hal-le-lu-jah!"), true, QStringLiteral("Hallelujah")},
        {QStringLiteral("12.(Oh) yes, my Lord?"), true, QStringLiteral("OhyesmyLord")},
        {QStringLiteral("at 8.15 and 4.25"), true, QStringLiteral("at8.15and4.25")},
        {QStringLiteral("in 3.5 time"), true, QStringLiteral("in5time")},
        {QStringLiteral("count 1,2,3,4 go"), true, QStringLiteral("count1,2,3,4go")},
        {QStringLiteral("one\r\ntwo."), true, QStringLiteral("onetwo")},
        {QStringLiteral("one\ntwo."), false, QStringLiteral("one\ntwo")},
    };
    for (const Case& c : cases) {
        QString text = c.in;
        CScSearchLyric::NormalizeSearchText(&text, nullptr, nullptr, nullptr, c.lineEnds);
        EXPECT_EQ(text, c.out) << c.in.toStdString();
    }
}

// Parallel arrays lose the elements of the characters taken out, so each still names its own character.
TEST(LyricSearchNormalise, ParallelArraysStayInStepWithTheText)
{
    QString text = QStringLiteral("a-b, c");
    QVector<int> indices{0, 1, 2, 3, 4, 5};
    QVector<CMRect> boxes;
    for (int i = 0; i < text.size(); ++i)
        boxes.append(CMRect(i * 10, 0, i * 10 + 9, 10));
    CScSearchLyric::NormalizeSearchText(&text, nullptr, &indices, &boxes, true);
    EXPECT_EQ(text, QStringLiteral("abc"));
    EXPECT_EQ(indices, (QVector<int>{0, 2, 5}));
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_EQ(boxes.at(2).left(), 50);
    CScSearchLyric::NormalizeSearchText(nullptr, nullptr, &indices, nullptr, true);
    EXPECT_EQ(indices.size(), 3);
}

// The lyrics as text: verse by verse, each staff's line of a verse on a line of its own.
TEST_F(LyricSearchTest, TheLyricsAsTextGoVerseByVerse)
{
    AddHallelujah(Bar(0, 0), 0);
    Add(Bar(1, 0), QStringLiteral("A-"), 0, 100);
    Add(Bar(1, 0), QStringLiteral("men."), 0, 300);
    Add(Bar(0, 0), QStringLiteral("2.Sing"), 1, 100);
    CMString out(QStringLiteral("old"));
    CScSearchLyric search(m_score.get(), CMString());
    ASSERT_TRUE(search.GetLyricsText(&out));
    EXPECT_EQ(QString(out), QStringLiteral("Hallelujah\nAmen\nSing"));
    CScSearchLyric noScore(nullptr, CMString());
    EXPECT_FALSE(noScore.GetLyricsText(&out));
    EXPECT_TRUE(out.isEmpty());
}

TEST(LyricSearchNormalise, RunsOfLineEndsCollapseToOne)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("a\r\n\r\nb"), QStringLiteral("a\nb")},
        {QStringLiteral("a\n\n\nb\rc"), QStringLiteral("a\nb\rc")},
        {QStringLiteral("a\n\r\rb"), QStringLiteral("a\nb")},
        {QString(), QString()},
    };
    for (const auto& [in, out] : cases) {
        QString text = in;
        CScSearchLyric::CollapseLineEnds(&text);
        EXPECT_EQ(text, out) << in.toStdString();
    }
}

// A text's hits are measured as it is drawn: one band per line a hit covers, over the hit's characters only,
// read as the search reads texts (hyphens and punctuation out).
TEST(LyricSearchTextHits, AHitGivesOneBandPerLineItCovers)
{
    CMTE_FontInfo font;
    font.faceName = CMString(QStringLiteral("Liberation Sans"));
    font.nSize = 12;
    std::unique_ptr<CScTextMsg> text(
        CScTextMsg::CreateFromLines({QStringLiteral("Glory, hal-le-"), QStringLiteral("lu-jah! Amen")}, font));
    ASSERT_TRUE(text);
    kit::Canvas canvas(400, 200);
    canvas.DC()->SetZoom(400);
    CMRectArray hits;
    EXPECT_EQ(text->GetSearchHitRects(CMString(QStringLiteral("HALLELUJAH")), &hits, canvas.DC()), 1);
    ASSERT_EQ(hits.GetSize(), 2);
    const CMRect first = hits.GetAt(0);
    const CMRect second = hits.GetAt(1);
    EXPECT_GT(first.left(), 0);
    EXPECT_GT(second.top(), first.top());
    EXPECT_LT(second.right(), text->GetWidth());
    EXPECT_GT(second.Width(), 0);
    // Nothing was drawn while measuring.
    EXPECT_EQ(kit::InkCount(canvas.Finish()), 0);

    CMRectArray none;
    kit::Canvas other(400, 200);
    EXPECT_EQ(text->GetSearchHitRects(CMString(QStringLiteral("glorious")), &none, other.DC()), 0);
    EXPECT_EQ(text->GetSearchHitRects(CMString(), &none, other.DC()), 0);
    EXPECT_EQ(none.GetSize(), 0);
}
