// The new-document shell: the score it holds goes on OK to the editor frame's next new document, unlocked and
// with the staves that carry the bar-column symbols marked; Cancel and the navigation buttons hand nothing
// on.
#include "dialogs/newscore/CDlgNewDoc.h"

#include "editor/CFrameView.h"
#include "kit/score/ScoreBuilder.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

class CDlgNewDocTest : public kit::ScoreTest
{
protected:
    void TearDown() override
    {
        delete g_pNewDocScore;
        g_pNewDocScore = nullptr;
    }
    static void Click(CDlgNewDoc& dialog, const char* pszName)
    {
        dialog.findChild<QPushButton*>(QLatin1String(pszName))->click();
    }
    static CScScore* LockedScore()
    {
        CScScore* score = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 4).release();
        score->SetScoreLocked(true);
        score->GetStaffAt(0)->SetGuideMsgShow(false);
        return score;
    }
};

TEST_F(CDlgNewDocTest, OkHandsTheScoreToTheNextNewDocumentUnlocked)
{
    CScScore* score = LockedScore();
    {
        CDlgNewDoc dialog;
        dialog.SetScore(score);
        Click(dialog, "pushButton_Next");
        Click(dialog, "pushButton_Previous");
        EXPECT_EQ(dialog.GetScore(), score);
        EXPECT_EQ(g_pNewDocScore, nullptr);
        Click(dialog, "pushButton_OK");
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.GetScore(), nullptr);
    }
    ASSERT_EQ(g_pNewDocScore, score);
    EXPECT_FALSE(score->IsScoreLocked());
    EXPECT_TRUE(score->GetStaffAt(0)->IsGuideMsgShow());

    CFrameView frame;
    ASSERT_TRUE(frame.NewDocument());
    EXPECT_EQ(frame.GetCurrentScore(), score);
    EXPECT_EQ(g_pNewDocScore, nullptr);
    // The document owns the score; without a waiting score the next document gets a default score.
    QPointer<CScScore> taken = score;
    ASSERT_TRUE(frame.NewDocument());
    EXPECT_TRUE(taken.isNull());
    ASSERT_NE(frame.GetCurrentScore(), nullptr);
    EXPECT_EQ(frame.GetCurrentScore()->GetPartCount(), 1);
}

TEST_F(CDlgNewDocTest, AnOkWithoutAScoreDropsTheWaitingOneAndCancelHandsNothingOn)
{
    QPointer<CScScore> waiting = LockedScore();
    g_pNewDocScore = waiting;
    QPointer<CScScore> cancelled = LockedScore();
    {
        CDlgNewDoc dialog;
        dialog.SetScore(cancelled);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_TRUE(cancelled.isNull());
    EXPECT_EQ(g_pNewDocScore, waiting.data());
    {
        CDlgNewDoc dialog;
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(waiting.isNull());
    EXPECT_EQ(g_pNewDocScore, nullptr);
}

} // namespace
