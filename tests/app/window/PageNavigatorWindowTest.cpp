// The page buttons under the score follow the score's pages in the window: a page inserted, the step taken
// back and done again, bars appended onto a new page.

#include "WindowFixture.h"
#include "app/widgets/CPageNavigator.h"
#include "app/widgets/CScrollAreaWithToolbar.h"
#include "dialogs/bars/CDlgInsertBars.h"
#include "dialogs/bars/CDlgInsertPage.h"
#include "editor/CFrameView.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"

#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Inserts pages and bars through their dialogs into a stored one-page score, and compares the page
// buttons with the score's page count after the change and after undo or redo. Each test queues
// the dialog's answer before it triggers the action, because the dialog runs inside that call.
// Settle then lets the window's pending work finish, and only after it does
// ExpectButtonsNumberPagesOf read the buttons.
QString OldFile(const QString& name)
{
    // An unset variable and an empty one both read as empty, and either way the source tree's data
    // is used.
    const QByteArray env = qgetenv("CANTIVO_TEST_DATA");
    const QString root =
        env.isEmpty() ? QStringLiteral(CANTIVO_SOURCE_DIR "/tests/data") : QString::fromLocal8Bit(env);
    return root + QStringLiteral("/old-files/") + name;
}

QStringList ButtonTexts(const CPageNavigator& navigator)
{
    QStringList texts;
    for (QToolButton* pButton : navigator.GetPageButtons())
        texts << pButton->text();
    return texts;
}

class PageNavigatorWindowTest : public windowtest::WindowTest
{
protected:
    void Settle()
    {
        // Handling one event can post others, so a single pass may leave the buttons behind the
        // score.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    CPageNavigator& Navigator() { return *Ui().scrollArea->GetPageNavigator(); }
    // Every page number a button shows stands for a page of the score, and no number twice.
    void ExpectButtonsNumberPagesOf(int pages)
    {
        const QStringList texts = ButtonTexts(Navigator());
        EXPECT_EQ(Navigator().GetPagesCount(), pages);
        EXPECT_FALSE(texts.isEmpty());
        // Fewer buttons than pages is accepted, as long as those shown form an unbroken run.
        EXPECT_LE(texts.size(), pages) << texts.join(QLatin1Char(' ')).toStdString();
        for (int i = 0; i < texts.size(); ++i) {
            const int page = texts[i].toInt();
            // toInt gives 0 for a text that is not a number, so such a button fails here.
            EXPECT_GE(page, 1) << texts.join(QLatin1Char(' ')).toStdString();
            EXPECT_LE(page, pages) << texts.join(QLatin1Char(' ')).toStdString();
            if (i > 0) {
                // With four pages "2 3 4" passes, while "1 2 4" fails at the last button, since 4
                // is not 2 + 1.
                EXPECT_EQ(page, texts[i - 1].toInt() + 1) << texts.join(QLatin1Char(' ')).toStdString();
            }
        }
    }
};

TEST_F(PageNavigatorWindowTest, ThePageButtonsFollowAnInsertedPageItsUndoAndRedo)
{
    Build();
    Window().resize(1400, 900);
    Window().show();
    ASSERT_TRUE(Window().OpenNotationProject(OldFile(QStringLiteral("notation-245c181e.ctnf")), false));
    Settle();
    CScScore* score = Window().GetFrameView()->GetCurrentScore();
    ASSERT_NE(score, nullptr);
    ASSERT_EQ(score->GetPageCount(), 1);
    ExpectButtonsNumberPagesOf(1);

    score->SetCaretBar(score->GetStaffAt(0)->GetBarAt(0));
    bool answered = false;
    // The zero timer fires in the dialog's own event loop. If another window or none is active
    // then, answered stays false and the ASSERT after Settle stops the test.
    QTimer::singleShot(0, [&answered] {
        auto* dialog = qobject_cast<CDlgInsertPage*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->findChild<QRadioButton*>(QStringLiteral("radioButton_Before"))->click();
        // Three pages put before the only one make 1 + 3 = 4.
        dialog->PagesBox()->setValue(3);
        answered = true;
        dialog->OnCmd_InsertClicked();
    });
    Action("actionInsert_Page")->trigger();
    Settle();
    ASSERT_TRUE(answered);
    ASSERT_EQ(score->GetPageCount(), 4);
    ExpectButtonsNumberPagesOf(4);

    struct Step
    {
        const char* action;
        int pages;
    };
    // The three pages go and come back as one step of the history: 4 to 1, then 4, then 1. The
    // last undo shows that a redone step can be taken back again.
    for (const Step& step : {Step{"actionUndo", 1}, Step{"actionRedo", 4}, Step{"actionUndo", 1}}) {
        SCOPED_TRACE(step.action);
        Action(step.action)->trigger();
        Settle();
        ASSERT_EQ(score->GetPageCount(), step.pages);
        ExpectButtonsNumberPagesOf(step.pages);
    }
}

TEST_F(PageNavigatorWindowTest, BarsAppendedOntoANewPageGiveItAButtonAndTheirUndoTakesItAway)
{
    Build();
    Window().resize(1400, 900);
    Window().show();
    ASSERT_TRUE(Window().OpenNotationProject(OldFile(QStringLiteral("notation-245c181e.ctnf")), false));
    Settle();
    CScScore* score = Window().GetFrameView()->GetCurrentScore();
    ASSERT_NE(score, nullptr);
    ASSERT_EQ(score->GetPageCount(), 1);

    bool answered = false;
    // Queued before the trigger for the same reason as in the page test: the dialog blocks until
    // it is answered.
    QTimer::singleShot(0, [&answered] {
        auto* dialog = qobject_cast<CDlgInsertBars*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->findChild<QRadioButton*>(QStringLiteral("radioButtonAfterLast"))->click();
        dialog->findChild<QSpinBox*>(QStringLiteral("spinBoxBars"))->setValue(40);
        answered = true;
        dialog->onCmdOK();
    });
    Action("actionInsert_Bars")->trigger();
    Settle();
    ASSERT_TRUE(answered);
    // How many pages 40 more bars fill depends on the layout, so the count is read from the score
    // and only has to exceed one.
    const int pages = score->GetPageCount();
    ASSERT_GT(pages, 1);
    ExpectButtonsNumberPagesOf(pages);

    // A single undo has to remove all 40 bars together with the pages they opened.
    Action("actionUndo")->trigger();
    Settle();
    ASSERT_EQ(score->GetPageCount(), 1);
    // With one page the check leaves room for just one result: a single button reading 1.
    ExpectButtonsNumberPagesOf(1);
}

} // namespace

