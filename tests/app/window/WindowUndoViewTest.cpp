// After an undo or a redo the view shows the page where the score's current bar went.

#include "WindowFixture.h"

#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QVector>

namespace {

class WindowUndoViewTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        Build();
        Window().showNormal();
        Window().resize(1200, 800);
        Window().SetAppMode(ApplicationMode::kNotation);
        m_pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 200);
        ASSERT_GE(m_pScore->GetPageCount(), 3);
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
        QApplication::processEvents();
        m_pScore->GetActionManager()->Reset();
    }
    void TearDown() override
    {
        Window().GetFrameView()->DeleteDocument();
        WindowTest::TearDown();
    }
    CScoreView* View() { return Window().GetFrameView()->GetScoreView(); }
    CScBar* FirstBarOfPage(int n)
    {
        CScSystem* system = m_pScore->GetPage(n)->GetSystemAt(0);
        return system->GetSystemStaffAt(0)->GetFirstBar();
    }
    int PageOf(CScPage* page)
    {
        for (int i = 0; i < m_pScore->GetPageCount(); ++i)
            if (m_pScore->GetPage(i) == page)
                return i;
        return -1;
    }

    std::unique_ptr<CScScore> m_pScore;
};

} // namespace

// A note typed on the first page is undone while the caret and the view are two pages further on: the caret
// goes back to the first page, and the view shows it there. An undo that leaves the caret's page alone
// leaves the view where it is.
TEST_F(WindowUndoViewTest, AnUndoThatTakesTheCaretToAnotherPageShowsThatPage)
{
    View()->SetPageViewMode(1, true);
    m_pScore->GetEdit()->ResumeEdit();
    m_pScore->SetCaretBarAndTime(FirstBarOfPage(0), 0);
    QVector<char> table(128, 0);
    table[60] = 1;
    m_pScore->InsertNoteAtCaret(0, table.data(), table.size(), 0, false);
    m_pScore->InsertNoteAtCaret(0, table.data(), table.size(), 0, false);
    m_pScore->GetEdit()->EndEdit(false);
    m_pScore->SetCaretBarAndTime(FirstBarOfPage(2), 0);
    View()->ShowPage(2, false);
    ASSERT_EQ(View()->GetCurrentPage(), 2);

    Window().GetFrameView()->Undo();
    ASSERT_EQ(PageOf(m_pScore->GetCurrentPage(false)), 0);
    EXPECT_EQ(View()->GetCurrentPage(), 0);

    View()->ShowPage(1, false);
    Window().GetFrameView()->Undo();
    ASSERT_EQ(PageOf(m_pScore->GetCurrentPage(false)), 0);
    EXPECT_EQ(View()->GetCurrentPage(), 1);
}
