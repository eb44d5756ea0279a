// Edit > Go to Bar... asks for the bar in the window's own number dialog and moves the caret there.

#include "WindowFixture.h"

#include "dialogs/setup/CDlgInput.h"
#include "editor/CFrameView.h"
#include "kit/ModalDriver.h"
#include "kit/score/ScoreBuilder.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Runs Edit > Go to Bar against a twelve-bar score that the fixture owns and the frame only
// borrows, so TearDown detaches it while the unique_ptr still holds it. The callback given to the
// modal driver fills in the dialog while the command is running and stores what it saw in locals,
// which are checked once the command has returned.
class GoToWindowTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        Build();
        Window().showNormal();
        QApplication::processEvents();
        m_pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 12);
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
        m_pScore->SetCaretBar(m_pScore->GetStaffAt(0)->GetBarAt(0));
        QApplication::processEvents();
    }
    void TearDown() override
    {
        Window().GetFrameView()->DeleteDocument();
        VorlisWindow::SetSaved(true);
        WindowTest::TearDown();
    }

    std::unique_ptr<CScScore> m_pScore;
};

TEST_F(GoToWindowTest, TheBarTypedInTheGoToDialogGetsTheCaretAndNumbersOutsideAreRefused)
{
    QString title;
    QString unit;
    QStringList refusedLeft;
    bool bStillOpen = true;
    uitest::ModalDriver driver([&](QWidget* pModal) {
        auto* pInput = qobject_cast<CDlgInput*>(pModal);
        if (!pInput) {
            pModal->close();
            return;
        }
        title = pInput->windowTitle();
        unit = pInput->UnitLabel()->text();
        QPushButton* pOk = pInput->Buttons()->button(QDialogButtonBox::Ok);
        // 0 and 13 lie just outside the range 1 to 12. The flag is combined with &&, so a dialog
        // that closed after either number leaves it false.
        for (const QString& typed : {QStringLiteral("0"), QStringLiteral("13")}) {
            pInput->ValueEdit()->setText(typed);
            pOk->click();
            refusedLeft << pInput->ValueEdit()->text();
            bStillOpen = bStillOpen && pInput->isVisible();
        }
        pInput->ValueEdit()->setText(QStringLiteral("7"));
        pOk->click();
    });
    Action("actionGo_to_Bar")->trigger();
    QApplication::processEvents();

    EXPECT_EQ(driver.Seen(), 1);
    EXPECT_EQ(title, QStringLiteral("Go to Bar"));
    EXPECT_EQ(unit, QStringLiteral("(1 ~ 12)"));
    // A refused number is cleared from the field, so both texts read back are empty.
    EXPECT_EQ(refusedLeft, QStringList({QString(), QString()}));
    EXPECT_TRUE(bStillOpen);
    CScBar* pCaret = m_pScore->GetCurrentBar(true);
    ASSERT_NE(pCaret, nullptr);
    // Bars are typed from 1 but numbered from 0 in the score, so 7 gives 6.
    EXPECT_EQ(pCaret->GetBarNo(), 6);
}

} // namespace
