// "Organize Staves" on a score whose parts hold more than one staff: each list entry stands for its own
// staff, so the range runs between the staves chosen, not between the first staves of their parts.
#include "dialogs/symbols/CDlgStaffConnect.h"

#include "kit/score/ScoreBuilder.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScPage.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

class CDlgStaffConnectTest : public kit::ScoreTest
{
protected:
    // A piano (one part of two staves) above a flute, in two systems of two bars.
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        m_score = std::make_unique<CScScore>();
        kit::BuildParts(m_score.get(), {2, 1}, 4);
        CScPage* page = kit::AppendPage(m_score.get());
        kit::AppendSystem(page, 2);
        kit::AppendSystem(page, 2);
        m_score->SetCaretBar(m_score->GetStaffAt(0)->GetBarAt(0));
    }
    void Press(int from, int to, const char* type, const char* button)
    {
        CDlgStaffConnect dialog(nullptr, m_score.get());
        ASSERT_EQ(dialog.FromBox()->count(), 3);
        dialog.FromBox()->setCurrentIndex(from);
        dialog.ToBox()->setCurrentIndex(to);
        dialog.findChild<QRadioButton*>(QLatin1String(type))->click();
        dialog.findChild<QPushButton*>(QLatin1String(button))->click();
    }
    QVector<int> Marks(int kind) const
    {
        QVector<int> marks;
        for (int s = 0; s < m_score->GetStaffCount(); ++s)
            marks << m_score->GetStaffAt(s)->GetChannelParam(kind);
        return marks;
    }

    std::unique_ptr<CScScore> m_score;
};

TEST_F(CDlgStaffConnectTest, ABraceJoinsThePianosTwoStavesAndOneUndoTakesItAway)
{
    const int brace = CDlgStaffConnect::MarkKindOfType(1);
    const QVector<int> before = Marks(brace);
    Press(0, 1, "radioButton_BowBundle", "pushButton_Link");
    EXPECT_EQ(Marks(brace), QVector<int>({1, 3, 0}));
    m_score->Undo();
    EXPECT_EQ(Marks(brace), before);
}

TEST_F(CDlgStaffConnectTest, TheRangeRunsBetweenTheChosenStavesWhicheverComesFirst)
{
    struct Case
    {
        int nFrom;
        int nTo;
        QVector<int> marks;
    };
    const Case cases[] = {{1, 2, {0, 1, 3}}, {2, 1, {0, 1, 3}}, {0, 2, {1, 2, 3}}, {1, 1, {0, 4, 0}}};
    const int barline = CDlgStaffConnect::MarkKindOfType(0);
    for (const Case& c : cases) {
        Press(0, 2, "radioButton_MeasLine", "pushButton_Divistion");
        Press(c.nFrom, c.nTo, "radioButton_MeasLine", "pushButton_Link");
        EXPECT_EQ(Marks(barline), c.marks) << c.nFrom << " to " << c.nTo;
    }
}

TEST_F(CDlgStaffConnectTest, AGroupCutByAPressIsRepairedOnBothSides)
{
    // Marks per staff: 0 alone, 1 first of a group, 2 inside, 3 last, 4 a group of one.
    struct Case
    {
        const char* what;
        QVector<int> before;
        int nFrom;
        int nTo;
        const char* button;
        QVector<int> after;
    };
    const Case cases[] = {
        {"connect inside a group of five", {1, 2, 2, 2, 3}, 1, 3, "pushButton_Link", {4, 1, 2, 3, 4}},
        {"disconnect the middle of a group of four", {1, 2, 2, 3, 0}, 1, 2, "pushButton_Divistion", {4, 0, 0, 4, 0}},
        {"disconnect the first staff of a group of three", {1, 2, 3, 0, 0}, 0, 0, "pushButton_Divistion",
         {0, 1, 3, 0, 0}},
    };
    m_score = std::make_unique<CScScore>();
    kit::BuildParts(m_score.get(), {1, 1, 1, 1, 1}, 4);
    CScPage* page = kit::AppendPage(m_score.get());
    kit::AppendSystem(page, 2);
    kit::AppendSystem(page, 2);
    m_score->SetCaretBar(m_score->GetStaffAt(0)->GetBarAt(0));
    const int barline = CDlgStaffConnect::MarkKindOfType(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int s = 0; s < 5; ++s)
            m_score->GetStaffAt(s)->SetChannelParam(barline, c.before[s]);
        CDlgStaffConnect dialog(nullptr, m_score.get());
        ASSERT_EQ(dialog.FromBox()->count(), 5);
        dialog.FromBox()->setCurrentIndex(c.nFrom);
        dialog.ToBox()->setCurrentIndex(c.nTo);
        dialog.findChild<QRadioButton*>(QStringLiteral("radioButton_MeasLine"))->click();
        dialog.findChild<QPushButton*>(QLatin1String(c.button))->click();
        EXPECT_EQ(Marks(barline), c.after);
        // One undo takes back every mark the press changed, the neighbours' repairs included.
        m_score->Undo();
        EXPECT_EQ(Marks(barline), c.before);
    }
}

} // namespace
