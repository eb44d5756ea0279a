// Beam groups: rows filled from the beaming data or from the time signature's defaults, and OK taking only
// rules whose sums match what the rows were filled with.

#include "dialogs/bars/CDlgBeamGroups.h"

#include "kit/ModalDriver.h"
#include "kit/score/ScoreBuilder.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScAutoBeamData.h"
#include "score/structure/CScBar.h"

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <gtest/gtest.h>
#include <utility>

// Texts in failures read as texts.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

class CDlgBeamGroupsTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        ScoreTest::SetUp();
        m_pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 4);
        // The working copy of a time change hangs under the bar it is set at, as the time change makes it.
        m_pTimeSign = std::make_unique<CScTimeSignMsg>(m_pScore->GetStaffAt(0)->GetBarAt(1));
        m_pTimeSign->SetNoUndoable(true);
        m_beams.SetNoUndoable(true);
    }
    void SetTime(int nUp, int nDown)
    {
        m_pTimeSign->SetTimeText(CMString(QString::number(nUp)));
        m_pTimeSign->SetTimeUp(nUp);
        m_pTimeSign->SetTimeDn(nDown);
    }
    QString Rules() const
    {
        QStringList rules;
        for (int i = 0; i < CScAutoBeamData::kRuleCount; ++i)
            rules << m_beams.GetRule(i);
        return rules.join(QLatin1Char('|'));
    }
    // What the user types, as typing reports it.
    static void Type(CDlgBeamGroups* pDialog, int nRow, const QString& text)
    {
        QLineEdit* pEdit = pDialog->RowEdit(nRow);
        pEdit->setText(text);
        emit pEdit->textEdited(text);
    }

    std::unique_ptr<CScScore> m_pScore;
    // Not owned by the bar: freed before the score.
    std::unique_ptr<CScTimeSignMsg> m_pTimeSign;
    CScAutoBeamData m_beams;
};

TEST_F(CDlgBeamGroupsTest, BlanksAreForgivenAtOkButASumThatDiffersIsRefused)
{
    SetTime(4, 4);
    CScAutoBeamData::SetRuleText(&m_beams, 4, 4, {});
    const QString defaults = Rules();
    ASSERT_EQ(defaults, QStringLiteral("4,4|4,4,4,4|2,2,2,2,2,2,2,2|8,8,8,8|4,4,4,4,4,4,4,4"));

    struct Case
    {
        QString typed;
        QString liveCount; // the count label while typing
        bool bAccepted;
        QString rule0; // rule 0 of the beaming data afterwards
    };
    const Case cases[] = {
        {QStringLiteral("4, 4"), QStringLiteral("0 (8) "), true, QStringLiteral("4,4")},
        {QStringLiteral(" 2,2 , 4 "), QStringLiteral("0 (8) "), true, QStringLiteral("2,2,4")},
        {QStringLiteral("3,3,2"), QStringLiteral("8 (8) "), true, QStringLiteral("3,3,2")},
        {QStringLiteral("4,,4"), QStringLiteral("8 (8) "), true, QStringLiteral("4,,4")},
        {QStringLiteral("4,3"), QStringLiteral("7 (8) "), false, QStringLiteral("4,4")},
        {QStringLiteral("4,4,1"), QStringLiteral("9 (8) "), false, QStringLiteral("4,4")},
        {QString(), QStringLiteral("0 (8) "), false, QStringLiteral("4,4")},
    };
    for (const Case& c : cases) {
        CScAutoBeamData::ClearRules(&m_beams);
        CScAutoBeamData::SetRuleText(&m_beams, 4, 4, {});
        CDlgBeamGroups dialog(nullptr);
        dialog.Init(m_pTimeSign.get(), &m_beams, 4);
        EXPECT_EQ(dialog.RowCount(0)->text(), QStringLiteral("8 (8 )"));
        Type(&dialog, 0, c.typed);
        EXPECT_EQ(dialog.RowCount(0)->text(), c.liveCount) << c.typed.toStdString();
        uitest::BoxAnswerer answer;
        dialog.OnCmd_OkClicked();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.bAccepted) << c.typed.toStdString();
        EXPECT_EQ(answer.Count(), c.bAccepted ? 0 : 1) << c.typed.toStdString();
        if (!c.bAccepted) {
            EXPECT_EQ(answer.Seen().text, QStringLiteral("Beam group type is invalid"));
        }
        EXPECT_EQ(QString(m_beams.GetRule(0)), c.rule0) << c.typed.toStdString();
        // The rows not typed in pass as they were.
        EXPECT_EQ(Rules().section(QLatin1Char('|'), 1), defaults.section(QLatin1Char('|'), 1)) << c.typed.toStdString();
    }
}

TEST_F(CDlgBeamGroupsTest, DefaultFillsTheRowsFromTheTimeSignatureAndOnlyOkStoresThem)
{
    struct Case
    {
        int nUp, nDown;
        QString eighths, sixteenths;
    };
    const Case cases[] = {
        {4, 4, QStringLiteral("4,4"), QStringLiteral("4,4,4,4")},
        {6, 8, QStringLiteral("3,3"), QStringLiteral("6,6")},
        {3, 4, QStringLiteral("2,2,2"), QStringLiteral("4,4,4")},
        {7, 8, QStringLiteral("3,3,1"), QStringLiteral("6,6,2")},
    };
    for (const Case& c : cases) {
        // The rules the time change had before: eighths in one group of the bar.
        SetTime(c.nUp, c.nDown);
        CScAutoBeamData::ClearRules(&m_beams);
        m_beams.SetRule(0, CMString(QString::number(8 * c.nUp / c.nDown)));
        const QString before = Rules();
        for (bool bOk : {false, true}) {
            CDlgBeamGroups dialog(nullptr);
            dialog.Init(m_pTimeSign.get(), &m_beams, c.nUp);
            {
                uitest::BoxAnswerer yes(QMessageBox::Yes);
                dialog.OnCmd_DefaultClicked();
                EXPECT_EQ(yes.Count(), 1);
            }
            EXPECT_EQ(dialog.RowEdit(0)->text(), c.eighths) << c.nUp << "/" << c.nDown;
            EXPECT_EQ(dialog.RowEdit(1)->text(), c.sixteenths) << c.nUp << "/" << c.nDown;
            EXPECT_EQ(Rules(), before) << "Default alone stores nothing";
            if (bOk) {
                uitest::BoxAnswerer none;
                dialog.OnCmd_OkClicked();
                EXPECT_EQ(none.Count(), 0);
                EXPECT_EQ(QString(m_beams.GetRule(0)), c.eighths);
                EXPECT_EQ(QString(m_beams.GetRule(1)), c.sixteenths);
            } else {
                dialog.reject();
                EXPECT_EQ(Rules(), before);
            }
        }
    }

    // "No" leaves the rows as they were.
    SetTime(6, 8);
    CScAutoBeamData::ClearRules(&m_beams);
    m_beams.SetRule(0, CMString("6"));
    CDlgBeamGroups dialog(nullptr);
    dialog.Init(m_pTimeSign.get(), &m_beams, 6);
    uitest::BoxAnswerer no(QMessageBox::No);
    dialog.OnCmd_DefaultClicked();
    EXPECT_EQ(dialog.RowEdit(0)->text(), QStringLiteral("6"));
}

TEST_F(CDlgBeamGroupsTest, ATimeSignatureOutsideAnyScoreStoresNothing)
{
    CScTimeSignMsg loose;
    loose.SetNoUndoable(true);
    m_beams.SetRule(0, CMString("4,4"));
    CDlgBeamGroups dialog(nullptr);
    dialog.Init(&loose, &m_beams, 4);
    Type(&dialog, 0, QStringLiteral("2,2,2,2"));
    dialog.OnCmd_OkClicked();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(QString(m_beams.GetRule(0)), QStringLiteral("4,4"));
}

// The time shown at the top reads as a fraction: the numerator stands just above the line and the denominator
// just below it, however tall the row the dialog gives them.
TEST_F(CDlgBeamGroupsTest, TheTimeAtTheTopReadsAsAFraction)
{
    SetTime(7, 8);
    m_pTimeSign->SetTimeText(CMString(QStringLiteral("3+2+2")));
    CScAutoBeamData::SetRuleText(&m_beams, 7, 8, {});
    CDlgBeamGroups dialog(nullptr);
    dialog.Init(m_pTimeSign.get(), &m_beams, 7);
    dialog.show();
    QApplication::processEvents();
    auto* pUp = dialog.findChild<QLabel*>(QStringLiteral("label_Up"));
    auto* pDown = dialog.findChild<QLabel*>(QStringLiteral("label_Down"));
    QFrame* pLine = nullptr;
    for (QFrame* pFrame : dialog.findChildren<QFrame*>())
        if (!pLine && pFrame->frameShape() == QFrame::HLine)
            pLine = pFrame;
    ASSERT_TRUE(pUp && pDown && pLine);
    EXPECT_EQ(pUp->text(), QStringLiteral("3+2+2"));
    // The first and last rows of the dialog's picture where the widget's area differs from its ground.
    const QImage shot = dialog.grab().toImage();
    auto inkRows = [&dialog, &shot](QWidget* pWidget) {
        const QRect area(pWidget->mapTo(&dialog, QPoint(0, 0)), pWidget->size());
        const QRgb ground = shot.pixel(area.topLeft());
        int first = -1;
        int last = -1;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (shot.pixel(x, y) != ground) {
                    if (first < 0)
                        first = y;
                    last = y;
                    break;
                }
        return std::make_pair(first, last);
    };
    const auto up = inkRows(pUp);
    const auto line = inkRows(pLine);
    const auto down = inkRows(pDown);
    ASSERT_GE(up.first, 0) << "no numerator drawn";
    ASSERT_GE(line.first, 0) << "no line drawn";
    ASSERT_GE(down.first, 0) << "no denominator drawn";
    const int gap = pUp->fontMetrics().height() / 2;
    EXPECT_LE(line.first - up.second, gap) << "numerator ink ends at " << up.second << ", line at " << line.first;
    EXPECT_LE(down.first - line.second, gap)
        << "denominator ink starts at " << down.first << ", line ends at " << line.second;
}

} // namespace
