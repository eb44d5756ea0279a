// A syllable's attribute commands: run rewrites keep each run's other fields, and every change is one undo
// step of the command's transaction.
#include "kit/InkCanvas.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/parts/CScDefPartScoreList.h"
#include "score/parts/CScPartScore.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/texts/CScLyricMsg.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct LineSpacing
{
    qint32 nMode;
    double fValue;
};

class LyricAttributeTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        m_score = kit::MakeNewScore({QStringLiteral("Voice")}, 1);
        ASSERT_TRUE(m_score);
        CScBar* bar = m_score->GetStaffAt(0)->GetBarAt(0);
        m_lyric = new CScLyricMsg(bar);
        m_lyric->SetTextRun(QStringLiteral("Liberation Sans"), 13, 2, CMColorRef(10, 20, 30), QStringLiteral("Hal"));
        bar->AddSubObject(m_lyric);
    }

    // The command in a transaction of its own, as the property panels send it.
    void Command(const char (&name4)[5], void* data)
    {
        const int code = MakeActionCode(name4);
        CMString name(QStringLiteral("Attribute"));
        ASSERT_TRUE(CScActionProcess::StartProcess(code, m_score.get(), &name, true));
        m_lyric->SetAttribute(code, 0, data);
        CScActionProcess::EndProcess(false, nullptr, nullptr, false);
    }

    // The ink of the syllable drawn with its anchor at the middle of a canvas at 200 %.
    QRect Ink(const QString& name)
    {
        kit::Canvas canvas(600, 600);
        canvas.DC()->SetZoom(200);
        canvas.DC()->OffsetWindowOrg(CMPoint(600, 600));
        m_lyric->Draw(canvas.DC(), nullptr);
        const QImage image = canvas.Finish();
        kit::SaveTestImage(image, name);
        return kit::InkBounds(image);
    }

    std::unique_ptr<CScScore> m_score;
    CScLyricMsg* m_lyric = nullptr;
};

} // namespace

// The character spacing spreads the painted letters (and the rectangle with them, still centred on the
// anchor); the line spacing moves a second line down. One undo of each paints the syllable as before.
TEST_F(LyricAttributeTest, CharacterAndLineSpacingChangeWhatIsPaintedAndUndoTakesThemBack)
{
    m_lyric->SetTextRun(QStringLiteral("Liberation Sans"), 13, 0, CMColorRef(0, 0, 0), QStringLiteral("Hallelujah"));
    const QRect plain = Ink(QStringLiteral("plain"));
    const CMRect plainRect = m_lyric->GetBoundRect();
    ASSERT_FALSE(plain.isNull());
    int hspace = 10;
    Command("HSpc", &hspace);
    const QRect spaced = Ink(QStringLiteral("spaced"));
    // Nine gaps of 10 points between ten letters: 90 pixels at 72 dpi and 100 %, 180 at 200 %.
    EXPECT_GT(spaced.width() - plain.width(), 140);
    EXPECT_LT(spaced.width() - plain.width(), 200);
    EXPECT_NEAR(spaced.center().x(), 300, 12);
    EXPECT_NEAR(m_lyric->GetBoundRect().Width() - plainRect.Width(), 10 * 4 * 10, 8);
    ASSERT_EQ(m_score->GetActionManager()->Undo(), CScActionManager::kDone);
    EXPECT_EQ(Ink(QStringLiteral("unspaced")).width(), plain.width());

    m_lyric->SetTextRun(QStringLiteral("Liberation Sans"), 13, 0, CMColorRef(0, 0, 0), QStringLiteral("Ah\nOh"));
    const QRect twoLines = Ink(QStringLiteral("two-lines"));
    LineSpacing spacing{0, 20.0};
    Command("VSpc", &spacing);
    const QRect apart = Ink(QStringLiteral("lines-apart"));
    // 20 points more between the lines: 40 pixels at 200 %.
    EXPECT_NEAR(apart.height() - twoLines.height(), 40, 4);
    ASSERT_EQ(m_score->GetActionManager()->Undo(), CScActionManager::kDone);
    EXPECT_EQ(Ink(QStringLiteral("lines-back")).height(), twoLines.height());
}

// Each command changes what it names, and one undo puts the syllable back as it was.
TEST_F(LyricAttributeTest, EachCommandChangesItsFieldAndOneUndoRestoresIt)
{
    int size = 20;
    int staffChange = 100080;
    unsigned char style = 1;
    CMString face(QStringLiteral("Liberation Serif"));
    CMColorRef colour(200, 0, 0);
    int hspace = 30;
    int percent = 150;
    LineSpacing spacing{1, 12.5};
    const struct Case {
        const char code[5];
        void* data;
        std::function<bool(CScLyricMsg*)> changed;
    } cases[] = {
        {"FtSz", &size, [](CScLyricMsg* l) { return l->GetRuns().first().size == 20; }},
        // 13 pt on a staff going from 100 to 80 % is 10 pt.
        {"ChSS", &staffChange, [](CScLyricMsg* l) { return l->GetRuns().first().size == 10; }},
        {"FtSt", &style, [](CScLyricMsg* l) { return l->GetRuns().first().style == 1; }},
        {"FtNm", &face, [](CScLyricMsg* l) { return l->GetRuns().first().face == QStringLiteral("Liberation Serif"); }},
        {"SetC", &colour, [](CScLyricMsg* l) { return l->GetRuns().first().color == CMColorRef(200, 0, 0); }},
        {"HSpc", &hspace, [](CScLyricMsg* l) { return l->GetHSpace() == 30; }},
        {"VSpc", &spacing, [](CScLyricMsg* l) { return l->GetVSpaceMode() == 1 && l->GetVSpace() == 12.5f; }},
        {"SymZ", &percent, [](CScLyricMsg* l) { return l->GetSizePercent() == 150; }},
    };
    const QByteArray block = m_lyric->GetTextBlock();
    for (const Case& c : cases) {
        const int before = m_score->GetActionManager()->GetPosition();
        Command(c.code, c.data);
        EXPECT_TRUE(c.changed(m_lyric)) << c.code;
        EXPECT_EQ(m_lyric->GetText(), QStringLiteral("Hal")) << c.code;
        ASSERT_EQ(m_score->GetActionManager()->GetPosition(), before + 1) << c.code;
        EXPECT_EQ(m_score->GetActionManager()->Undo(), CScActionManager::kDone) << c.code;
        EXPECT_FALSE(c.changed(m_lyric)) << c.code;
        EXPECT_EQ(m_lyric->GetTextBlock(), block) << c.code;
    }
    EXPECT_EQ(m_lyric->GetHSpace(), 0);
    EXPECT_EQ(m_lyric->GetSizePercent(), 100);
}

// A rewrite keeps every run's own fields but the one it names, and the size stays big-endian in the block.
TEST_F(LyricAttributeTest, ARewriteKeepsTheOtherFieldsOfEachRun)
{
    int size = 0x0102;
    Command("FtSz", &size);
    const QVector<CScLyricMsg::Run> runs = m_lyric->GetRuns();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs.first().size, 0x0102);
    EXPECT_EQ(runs.first().style, 2);
    EXPECT_EQ(runs.first().color, CMColorRef(10, 20, 30));
    EXPECT_EQ(runs.first().face, QStringLiteral("Liberation Sans"));
    const QByteArray block = m_lyric->GetTextBlock();
    const int at = 2 + 2 * QStringLiteral("Liberation Sans").size();
    EXPECT_EQ(static_cast<quint8>(block[at]), 0x01);
    EXPECT_EQ(static_cast<quint8>(block[at + 1]), 0x02);
    // A size no run can hold changes nothing.
    int tooBig = 40000;
    Command("FtSz", &tooBig);
    EXPECT_EQ(m_lyric->GetRuns().first().size, 0x0102);
}

// The font commands leave the runs alone when a panel sends its "unchanged" value -1.
TEST_F(LyricAttributeTest, AFontCommandWithTheValueMinusOneChangesNothing)
{
    int size = 20;
    unsigned char style = 1;
    CMString face(QStringLiteral("Liberation Serif"));
    const struct
    {
        const char code[5];
        void* data;
    } cases[] = {{"FtSz", &size}, {"FtSt", &style}, {"FtNm", &face}};
    const QByteArray block = m_lyric->GetTextBlock();
    for (const auto& c : cases) {
        EXPECT_EQ(m_lyric->SetAttribute(MakeActionCode(c.code), -1, c.data), 0) << c.code;
        EXPECT_EQ(m_lyric->GetTextBlock(), block) << c.code;
        m_lyric->SetAttribute(MakeActionCode(c.code), 0, c.data);
        EXPECT_NE(m_lyric->GetTextBlock(), block) << c.code << " with another value takes effect";
        m_lyric->SetTextRun(QStringLiteral("Liberation Sans"), 13, 2, CMColorRef(10, 20, 30),
                            QStringLiteral("Hal"));
    }
}

// An undo that puts a hidden syllable's base field back shows the syllable again.
TEST_F(LyricAttributeTest, AnUndoneMoveShowsASyllableAnEditorHid)
{
    CMString name(QStringLiteral("Move"));
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("MgMv"), m_score.get(), &name, true));
    m_lyric->SetStaffStepOffsetY(-40);
    CScActionProcess::EndProcess(false, nullptr, nullptr, false);
    m_lyric->SetUnDrawed(true);
    ASSERT_EQ(m_score->GetActionManager()->Undo(), CScActionManager::kDone);
    EXPECT_EQ(m_lyric->GetStaffStepOffsetY(), 0);
    EXPECT_FALSE(m_lyric->IsUnDrawed());
}

// The arrow keys send "OffX" to what is selected: in the full score the syllable goes along its verse line
// into the bar it reaches, as one undo step; in a part score it only leans away from the time it shares
// with the full score.
TEST(LyricKeyMoveTest, AnArrowKeyMovesASyllableIntoTheBarItReachesAndAPartScoresBesideItsTime)
{
    std::unique_ptr<CScScore> score = kit::MakeNewScore({QStringLiteral("Voice")}, 4);
    ASSERT_TRUE(score);
    CScBar* first = score->GetStaffAt(0)->GetBarAt(0);
    CScBar* second = score->GetStaffAt(0)->GetBarAt(1);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->GetSuperSystemStaff(), second->GetSuperSystemStaff());
    auto* lyric = new CScLyricMsg(first);
    lyric->SetTextRun(QStringLiteral("Liberation Sans"), 13, 0, CMColorRef(0, 0, 0), QStringLiteral("Hal"));
    lyric->SetVerse(2);
    first->AddSubObject(lyric);
    lyric->SetPosX(40);
    score->GetSelect()->AddSelectObject(lyric, true);
    const int step = CScPage::GetBarOriginOnPage(second).x() - CScPage::GetBarOriginOnPage(first).x() -
                     lyric->GetPosX() + 60;
    score->GetActionManager()->Reset();
    CMString name(QStringLiteral("Key move"));
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("OffX"), score.get(), &name, true));
    CMPtrArray results;
    CScMoveRequest request{&results, step, CMPoint()};
    EXPECT_EQ(lyric->SetAttribute(MakeActionCode("OffX"), 0, &request), 0);
    CScActionProcess::EndProcess(false, nullptr, nullptr, false);
    ASSERT_EQ(results.GetSize(), 1);
    auto* result = static_cast<CScMoveResult*>(results.GetAt(0));
    auto* moved = qobject_cast<CScLyricMsg*>(result->pNewObject);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->GetSuperObject(), second);
    EXPECT_EQ(moved->GetPosX(), 60);
    EXPECT_EQ(moved->GetText(), QStringLiteral("Hal"));
    EXPECT_EQ(moved->GetVerse(), 2);
    EXPECT_TRUE(lyric->IsDeleted());
    delete result;
    ASSERT_EQ(score->GetActionManager()->Undo(), CScActionManager::kDone);
    EXPECT_FALSE(lyric->IsDeleted());
    EXPECT_EQ(lyric->GetSuperObject(), first);
    EXPECT_EQ(lyric->GetPosX(), 40);
    // The bar reached holds the made syllable no longer.
    int inSecond = 0;
    for (CScObject* sub = second->GetFirstSubObject(); sub; sub = sub->GetNextObject())
        inSecond += sub->IsKindOf(ScKind::kLyric) && !sub->IsDeleted();
    EXPECT_EQ(inSecond, 0);

    CScScore* part = kit::AddPartScore(score->GetDefPartScoreList(), QStringLiteral("Voice"));
    CScBar* partBar = part->GetStaffAt(0)->GetBarAt(0);
    ASSERT_NE(partBar, nullptr);
    auto* copy = new CScLyricMsg(partBar);
    copy->SetTextRun(QStringLiteral("Liberation Sans"), 13, 0, CMColorRef(0, 0, 0), QStringLiteral("Hal"));
    partBar->AddSubObject(copy);
    copy->SetTimeSliceOffsetX(5);
    CScMoveRequest lean{nullptr, 30, CMPoint()};
    copy->SetAttribute(MakeActionCode("OffX"), 0, &lean);
    EXPECT_EQ(copy->GetTimeSliceOffsetX(), 35);
    EXPECT_EQ(copy->GetSuperObject(), partBar);
    EXPECT_FALSE(copy->IsDeleted());
}
