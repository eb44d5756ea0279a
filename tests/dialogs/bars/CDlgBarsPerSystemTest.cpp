/*
 * Runs the bars-per-system and systems-per-page dialogs on small scores and reads the resulting
 * layout back as short strings. A test usually lays the score out evenly with an "all" range
 * first, then places the caret, which decides the current system or page, and runs the dialog with
 * the count under test. The helpers fill in the widgets and call OnOk without showing the dialog.
 * Comparing the action manager's position before and after shows whether a run was a single undo
 * step.
 */
#include "dialogs/bars/CDlgBarsPerSystem.h"
#include "dialogs/bars/CDlgSystemsPerPage.h"

#include "kit/ModalDriver.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

#include <QDialog>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Texts in failures read as texts.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The two layout counts on small scores whose systems and pages are set by the dialogs themselves.
class LayoutCountDialogsTest : public kit::ScoreTest
{
protected:
    // Replaces the score of an earlier call and puts the caret in the first bar, so the first
    // system and page are the current ones until a test moves it.
    void Make(int nBars)
    {
        score = kit::MakeNewScore({QStringLiteral("Flute")}, nBars);
        ASSERT_GT(score->GetPageCount(), 0);
        Caret(0);
    }

    // nBar counts from 0 along the first staff. Call it before a dialog helper whose range is the
    // current system or page.
    void Caret(int nBar) { score->SetCaretBar(score->GetStaffAt(0)->GetBarAt(nBar)); }

    // Bars of every system, pages apart: "4 4 | 4".
    QString Bars()
    {
        QStringList pages;
        for (int p = 0; p < score->GetPageCount(); ++p) {
            QStringList counts;
            for (int s = 0; s < score->GetPage(p)->GetSystemCount(); ++s)
                counts << QString::number(score->GetPage(p)->GetSystemAt(s)->GetBarCount());
            pages << counts.join(QLatin1Char(' '));
        }
        return pages.join(QStringLiteral(" | "));
    }

    QString Systems()
    {
        QStringList counts;
        for (int p = 0; p < score->GetPageCount(); ++p)
            counts << QString::number(score->GetPage(p)->GetSystemCount());
        return counts.join(QLatin1Char(' '));
    }

    // pszRange is the object name of the radio button to check. Every call builds a new dialog, so
    // neither count nor range carries over from the call before.
    void BarsPerSystem(int nCount, const char* pszRange)
    {
        CDlgBarsPerSystem dialog(nullptr, score.get());
        dialog.findChild<QSpinBox*>(QStringLiteral("spinBox_NumberBarsPerSystem"))->setValue(nCount);
        dialog.findChild<QRadioButton*>(QLatin1String(pszRange))->setChecked(true);
        dialog.OnOk();
    }

    // Whole pages of systems set one page at a time, the current one only.
    void SystemsPerPage(int nCount, const char* pszRange)
    {
        CDlgSystemsPerPage dialog(nullptr, score.get());
        dialog.findChild<QSpinBox*>(QStringLiteral("spinBox_NumberOfSystems"))->setValue(nCount);
        dialog.findChild<QRadioButton*>(QLatin1String(pszRange))->setChecked(true);
        dialog.OnOk();
    }

    std::unique_ptr<CScScore> score;
};

TEST_F(LayoutCountDialogsTest, TheCurrentSystemTakesItsCountAndTheRestFlowsOnInOneUndoStep)
{
    Make(12);
    BarsPerSystem(4, "radioButton_ChangeAllSystems");
    ASSERT_EQ(Bars(), QStringLiteral("4 4 4"));
    const int nSteps = score->GetActionManager()->GetPosition();
    // The first system takes two bars from the second. The second keeps its count of 4 by drawing
    // on the third, which is left with 12 - 6 - 4 = 2.
    BarsPerSystem(6, "radioButton_ChangeOnlyCurrentSystem");
    EXPECT_EQ(Bars(), QStringLiteral("6 4 2"));
    EXPECT_EQ(score->GetActionManager()->GetPosition(), nSteps + 1);
    score->GetActionManager()->Undo();
    EXPECT_EQ(Bars(), QStringLiteral("4 4 4"));
}

// Every system takes the count, each flowing on its own page, the last holding what is left.
TEST_F(LayoutCountDialogsTest, AllSystemsTakeTheCount)
{
    struct Case
    {
        int bars;
        int count;
        const char* range;
        int caretBar;
        QString expected;
    };
    // The last system gets the remainder: 10 bars by 3 leave 1, 12 by 5 leave 2. The second case
    // repeats the first with the caret in the last bar, to show that its place does not matter for
    // this range.
    const Case cases[] = {
        {10, 3, "radioButton_ChangeAllSystems", 0, QStringLiteral("3 3 3 1")},
        {10, 3, "radioButton_ChangeAllSystems", 9, QStringLiteral("3 3 3 1")},
        {12, 5, "radioButton_ChangeAllSystems", 0, QStringLiteral("5 5 2")},
    };
    for (const Case& c : cases) {
        // Bars and count in one number: 1205 means 12 bars at 5 per system.
        SCOPED_TRACE(c.bars * 100 + c.count);
        Make(c.bars);
        // Starting from two bars per system, a count that no case asks for, makes sure the run
        // under test has to change the layout.
        BarsPerSystem(2, "radioButton_ChangeAllSystems");
        Caret(c.caretBar);
        BarsPerSystem(c.count, c.range);
        EXPECT_EQ(Bars(), c.expected);
    }
}

// Every system's bars: first bar and count, pages apart, so an undo that leaves a bar twice shows.
static QString Spans(CScScore* score)
{
    QStringList spans;
    for (int p = 0; p < score->GetPageCount(); ++p)
        for (int s = 0; s < score->GetPage(p)->GetSystemCount(); ++s) {
            // The first bar is listed with the count because equal counts alone would not reveal
            // systems that overlap.
            CScSystem* system = score->GetPage(p)->GetSystemAt(s);
            spans << QStringLiteral("%1+%2").arg(system->GetFirstBarNo()).arg(system->GetBarCount());
        }
    return spans.join(QLatin1Char(' '));
}

TEST_F(LayoutCountDialogsTest, AllSystemsTakingTheCountIsOneUndoStep)
{
    Make(40);
    BarsPerSystem(5, "radioButton_ChangeAllSystems");
    const QString before = Spans(score.get());
    const int nSteps = score->GetActionManager()->GetPosition();
    // Bar index 12 lies in the third system of five bars, so the run starts with the caret away
    // from the top. Going from 5 to 3 bars also raises the number of systems from 8 to 14, and one
    // undo has to take all of that back.
    Caret(12);
    BarsPerSystem(3, "radioButton_ChangeAllSystems");
    EXPECT_EQ(score->GetActionManager()->GetPosition(), nSteps + 1);
    EXPECT_NE(Spans(score.get()), before);
    score->GetActionManager()->Undo();
    EXPECT_EQ(Spans(score.get()), before);
}

TEST_F(LayoutCountDialogsTest, TheCurrentPageTakesItsCountAndTheNextPagesKeepTheirs)
{
    // 14 bars at two per system make seven systems, the total behind each page list in this test.
    Make(14);
    BarsPerSystem(2, "radioButton_ChangeAllSystems");
    SystemsPerPage(4, "radioButton_ChangeOnlyCurrentPage");
    // Only the first page is checked here, as the layout of the other three systems is settled by
    // the next call.
    ASSERT_EQ(Systems().split(QLatin1Char(' ')).value(0), QStringLiteral("4"));
    // Bar index 8 opens the fifth system, the first one on the second page.
    Caret(8);
    SystemsPerPage(3, "radioButton_ChangeOnlyCurrentPage");
    ASSERT_EQ(Systems(), QStringLiteral("4 3"));
    Caret(0);
    const int nSteps = score->GetActionManager()->GetPosition();
    SystemsPerPage(2, "radioButton_ChangeOnlyCurrentPage");
    // The first page gives up two systems. The second page still holds three, so the last two of
    // the seven end up on a third page.
    EXPECT_EQ(Systems(), QStringLiteral("2 3 2"));
    EXPECT_EQ(score->GetActionManager()->GetPosition(), nSteps + 1);

    // The spin box accepts 0, so it is the dialog that has to refuse it: it warns and leaves the
    // layout as it was.
    uitest::BoxAnswerer answerer;
    SystemsPerPage(0, "radioButton_ChangeOnlyCurrentPage");
    EXPECT_EQ(answerer.Seen().text, QStringLiteral("Enter the correct number of systems"));
    EXPECT_EQ(Systems(), QStringLiteral("2 3 2"));
}

// A count the page cannot hold: the user is told how many more fit, and the page takes what fits.
TEST_F(LayoutCountDialogsTest, APageThatCannotHoldTheCountWarnsAndTakesWhatFits)
{
    // One bar per system gives 120 systems, and three per page spread them over 40 pages. That
    // leaves plenty of systems to pull onto the first page.
    Make(120);
    BarsPerSystem(1, "radioButton_ChangeAllSystems");
    SystemsPerPage(3, "radioButton_ChangeAllPages");
    const int nPages = score->GetPageCount();
    uitest::BoxAnswerer answerer;
    SystemsPerPage(50, "radioButton_ChangeOnlyCurrentPage");
    // Only the start of the text is compared, because the number after it depends on how many
    // systems fit on the page.
    EXPECT_TRUE(answerer.Seen().text.startsWith(QStringLiteral(" For page number 1 will added only ")))
        << answerer.Seen().text.toStdString();
    const int nHeld = score->GetPage(0)->GetSystemCount();
    EXPECT_GT(nHeld, 3);
    EXPECT_LT(nHeld, 50);
    // The systems drawn onto the first page are missing further on, so fewer pages are needed.
    EXPECT_LT(score->GetPageCount(), nPages);
}

TEST_F(LayoutCountDialogsTest, AllPagesTakeTheCount)
{
    // Two bars per system give ten systems: two pages of five, or three pages of three with one
    // system left over.
    Make(20);
    BarsPerSystem(2, "radioButton_ChangeAllSystems");
    SystemsPerPage(5, "radioButton_ChangeAllPages");
    EXPECT_EQ(Systems(), QStringLiteral("5 5"));
    SystemsPerPage(3, "radioButton_ChangeAllPages");
    EXPECT_EQ(Systems(), QStringLiteral("3 3 3 1"));
    // A first page that already holds the count does not end the walk.
    Caret(6);
    // Bar index 6 opens the fourth system, so the second page is the current one. It grows to five
    // while the first keeps three.
    SystemsPerPage(5, "radioButton_ChangeOnlyCurrentPage");
    ASSERT_EQ(Systems().split(QLatin1Char(' ')).mid(0, 2).join(QLatin1Char(' ')), QStringLiteral("3 5"));
    Caret(0);
    // The first page already has its three systems, yet the second holds five, so the run must go
    // on past a page that needs no change.
    SystemsPerPage(3, "radioButton_ChangeAllPages");
    EXPECT_EQ(Systems(), QStringLiteral("3 3 3 1"));
}

// The bars-per-system and systems-per-page dialogs open at a fixed size, the count at 0 within 0..50 and
// the current system or page chosen.
TEST_F(LayoutCountDialogsTest, EachOpensFixedWithTheCountAtZeroAndTheCurrentOneChosen)
{
    // The two dialogs differ in type, size and widget names, so each case brings its own factory.
    // Both are built without a score, which they must allow.
    const struct
    {
        std::function<QDialog*()> make;
        QSize size;
        const char* pszCount;
        const char* pszCurrent;
    } cases[] = {
        {[] { return new CDlgBarsPerSystem(nullptr, nullptr); }, QSize(496, 225), "spinBox_NumberBarsPerSystem",
         "radioButton_ChangeOnlyCurrentSystem"},
        {[] { return new CDlgSystemsPerPage(nullptr, nullptr); }, QSize(440, 225), "spinBox_NumberOfSystems",
         "radioButton_ChangeOnlyCurrentPage"},
    };
    for (const auto& c : cases) {
        // The dialog has no parent, so this pointer is its only owner and deletes it at the end of
        // each pass.
        std::unique_ptr<QDialog> dialog(c.make());
        SCOPED_TRACE(dialog->metaObject()->className());
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        EXPECT_EQ(dialog->minimumSize(), c.size);
        EXPECT_EQ(dialog->maximumSize(), c.size);
        auto* count = dialog->findChild<QSpinBox*>(QLatin1String(c.pszCount));
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->value(), 0);
        EXPECT_EQ(count->minimum(), 0);
        EXPECT_EQ(count->maximum(), 50);
        auto* current = dialog->findChild<QRadioButton*>(QLatin1String(c.pszCurrent));
        ASSERT_NE(current, nullptr);
        EXPECT_TRUE(current->isChecked());
    }
}

} // namespace
