/*
 * Drives the score credits dialog in both its modes. Built over an open score, it holds the edits
 * back until OK, or until Yes to the closing question, and then writes them as a single undo step.
 * Built without a score while g_pPreviewScore is set, it writes each finished field to that score
 * at once and records no undo. TypeCredits fills the fields, and ExpectCredits compares the
 * score's head info with either the typed or the starting values.
 */
#include "dialogs/newscore/CDlgScoreInformation.h"

#include "dialogs/newscore/ScorePreview.h"
#include "editor/services/FrameCommandHost.h"
#include "kit/ModalDriver.h"
#include "kit/SourceTree.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadInfo.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Counts the changed marks the dialog gives the project.
class CountingHost : public HeadlessFrameCommandHost
{
public:
    void SetChanged() override { ++m_nChanged; }
    int m_nChanged = 0;
};

// GoogleTest builds a new fixture for each test, so credits, undo steps and the change count start
// afresh every time.
class CDlgScoreInformationTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        FrameCommandHost::Register(&m_host);
        m_score = kit::MakeNewScore({QStringLiteral("Flute")}, 4);
        // The lyricist field works on the part score name. ExpectCredits(false) looks for this
        // text, so the two must be changed together.
        m_score->GetHeadInfo()->SetPartScoreName(QStringLiteral("Words"));
    }
    // The host is a member of the fixture, so it has to be unregistered before the fixture is
    // destroyed or the registered pointer would dangle.
    void TearDown() override { FrameCommandHost::Unregister(&m_host); }

    template <class T> static T* Field(CDlgScoreInformation& dialog, const char* pszName)
    {
        // Finds a widget by object name and type, and gives null when either differs. Names must
        // match the dialog's letter for letter, "pushButto_OK" included.
        return dialog.findChild<T*>(QLatin1String(pszName));
    }
    // Types into every field, as a person who then leaves each one.
    static void TypeCredits(CDlgScoreInformation& dialog)
    {
        const std::pair<const char*, const char*> typed[] = {
            {"lineEdit_Title", "Serenade"},   {"lineEdit_Lyricist", "Poet"}, {"lineEdit_Composer", "Composer"},
            {"lineEdit_Arranger", "Arranger"}, {"lineEdit_Date", "2026"},     {"lineEdit_Copyright", "(c) Us"}};
        for (const auto& field : typed) {
            QLineEdit* pEdit = Field<QLineEdit>(dialog, field.first);
            pEdit->setText(QString::fromLatin1(field.second));
            // setText does not emit editingFinished. Qt sends it when the user presses Return or
            // leaves the field, so it is emitted by hand here.
            emit pEdit->editingFinished();
        }
        // QTextEdit has no editingFinished signal. setPlainText emits textChanged by itself, so
        // nothing more is sent.
        Field<QTextEdit>(dialog, "textEdit_Description")->setPlainText(QStringLiteral("For strings"));
    }
    void ExpectCredits(bool bTyped, const std::string& what) const
    {
        CScScoreHeadInfo* pInfo = m_score->GetHeadInfo();
        EXPECT_EQ(QString(pInfo->GetTitle()), bTyped ? QStringLiteral("Serenade") : QStringLiteral("Sonata")) << what;
        EXPECT_EQ(QString(pInfo->GetPartScoreName()), bTyped ? QStringLiteral("Poet") : QStringLiteral("Words"))
            << what;
        EXPECT_EQ(QString(pInfo->GetComposer()), bTyped ? QStringLiteral("Composer") : QStringLiteral("J. Doe"))
            << what;
        EXPECT_EQ(QString(pInfo->GetMadeYear()), bTyped ? QStringLiteral("2026") : QStringLiteral("1801")) << what;
        EXPECT_EQ(QString(pInfo->GetComment()), bTyped ? QStringLiteral("For strings") : QString()) << what;
        // Expected in both states: neither the typed lyricist nor the typed arranger may end up in
        // the writer.
        EXPECT_EQ(QString(pInfo->GetWriter()), QStringLiteral("Anon")) << what;
    }

    CountingHost m_host;
    std::unique_ptr<CScScore> m_score;
};

TEST_F(CDlgScoreInformationTest, OverAnOpenScoreOkWritesEveryFieldAsOneUndoStep)
{
    CDlgScoreInformation dialog(nullptr, m_score.get());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Score Information"));
    EXPECT_EQ(Field<QLineEdit>(dialog, "lineEdit_Title")->text(), QStringLiteral("Sonata"));
    EXPECT_EQ(Field<QLineEdit>(dialog, "lineEdit_Lyricist")->text(), QStringLiteral("Words"));
    dialog.show();
    TypeCredits(dialog);
    ExpectCredits(false, "nothing is written before OK");
    dialog.grab().save(kit::OutputImagePath(QStringLiteral("score_information.png")));

    // click() works as a user's press would, so the dialog's own handler runs and has finished by
    // the next line.
    Field<QPushButton>(dialog, "pushButto_OK")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ExpectCredits(true, "after OK");
    // Six line edits and the description are written, yet the project is marked as changed once,
    // not seven times.
    EXPECT_EQ(m_host.m_nChanged, 1);
    ASSERT_EQ(m_score->GetActionManager()->Undo(), CScActionManager::kDone);
    ExpectCredits(false, "after one undo");
    // Nothing is left to undo after one step, which proves that the fields were not recorded one
    // by one.
    EXPECT_FALSE(m_score->GetActionManager()->CanUndo());
}

TEST_F(CDlgScoreInformationTest, OkWithoutADifferenceRecordsNothing)
{
    CDlgScoreInformation dialog(nullptr, m_score.get());
    Field<QPushButton>(dialog, "pushButto_OK")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(m_score->GetActionManager()->CanUndo());
    EXPECT_EQ(m_host.m_nChanged, 0);
}

TEST_F(CDlgScoreInformationTest, CancelWritesOnlyWhenTheQuestionIsAnsweredYes)
{
    // The order matters because all rounds share one score. Yes comes last: once it has written
    // the credits, a later round could no longer find the starting values or an empty undo list.
    const std::pair<QMessageBox::StandardButton, bool> answers[] = {
        {QMessageBox::No, false}, {QMessageBox::Cancel, false}, {QMessageBox::Yes, true}};
    for (const auto& answer : answers) {
        const std::string what = "answer " + std::to_string(answer.first);
        CDlgScoreInformation dialog(nullptr, m_score.get());
        TypeCredits(dialog);
        // Must exist before the click, because the question opens and is answered while click() is
        // still running.
        uitest::BoxAnswerer box(answer.first);
        Field<QPushButton>(dialog, "pushButton_Cancel")->click();
        EXPECT_EQ(box.Count(), 1) << what;
        EXPECT_EQ(box.Seen().title, QStringLiteral("Close")) << what;
        EXPECT_EQ(box.Seen().text, QStringLiteral("Do you want to save information?")) << what;
        EXPECT_EQ(box.Seen().defaultButton, QMessageBox::Yes) << what;
        // Yes saves the credits but still ends in Rejected, so a caller cannot tell from the
        // result whether anything was written.
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << what;
        ExpectCredits(answer.second, what);
        EXPECT_EQ(m_score->GetActionManager()->CanUndo(), answer.second) << what;
    }
}

TEST_F(CDlgScoreInformationTest, AsAWizardPageEachFieldIsWrittenAtOnceWithoutUndo)
{
    // The constructor takes the score from this global. It is cleared straight afterwards, so the
    // writes below show that the page keeps its own binding.
    g_pPreviewScore = m_score.get();
    CDlgScoreInformation page(nullptr);
    g_pPreviewScore = nullptr;
    page.HideButtons();
    // A child of a hidden window is never visible, so the two button checks mean something only
    // once the page is shown.
    page.show();
    EXPECT_FALSE(Field<QPushButton>(page, "pushButto_OK")->isVisible());
    EXPECT_FALSE(Field<QPushButton>(page, "pushButton_Cancel")->isVisible());
    EXPECT_EQ(page.GetScore(), m_score.get());
    TypeCredits(page);
    ExpectCredits(true, "wizard page");
    EXPECT_FALSE(m_score->GetActionManager()->CanUndo());

    // Bound to another score, the page reads its credits and lets go of the first one.
    auto other = kit::MakeNewScore({QStringLiteral("Oboe")}, 2);
    other->GetHeadInfo()->SetTitle(QStringLiteral("Other"));
    page.SetScore(other.get());
    EXPECT_EQ(Field<QLineEdit>(page, "lineEdit_Title")->text(), QStringLiteral("Other"));
    // Destroys the first score only after SetScore has moved the page to the other one. The edit
    // that follows must therefore reach the new score without touching the old.
    m_score.reset();
    QLineEdit* pComposer = Field<QLineEdit>(page, "lineEdit_Composer");
    pComposer->setText(QStringLiteral("Someone"));
    emit pComposer->editingFinished();
    EXPECT_EQ(QString(other->GetHeadInfo()->GetComposer()), QStringLiteral("Someone"));
}

} // namespace
