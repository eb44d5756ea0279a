// A syllable's attribute commands: run rewrites keep each run's other fields, and every change is one undo
// step of the command's transaction.
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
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

    std::unique_ptr<CScScore> m_score;
    CScLyricMsg* m_lyric = nullptr;
};

} // namespace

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
