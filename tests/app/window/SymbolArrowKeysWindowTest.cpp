// The window's Up and Down keys on a selection of symbols without notes: they reach the score view's own
// arrow step, which moves the symbols, as they move selected notes by a staff step.
#include "WindowFixture.h"

#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/containers/CMPtrArray.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

namespace {

// Puts one chord in a two-bar score shown by the real window, selects only a mark on that chord,
// and runs the window's up and down commands on it. The test judges them by vertical positions and
// by the growth of the score's action count. The fixture owns the score and the window's frame
// view shows it, so the window is built first and the document is taken from the view before the
// score is destroyed.
class SymbolArrowKeysWindowTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        Build();
        // Asks again after each close, since closing one modal can leave another active.
        while (QWidget* pModal = QApplication::activeModalWidget())
            pModal->close();
        Window().SetAppMode(ApplicationMode::kNotation);
        m_pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 2);
        CScBar* pBar = m_pScore->GetStaffAt(0)->GetBarAt(0);
        m_pChord = new CScStem(pBar);
        m_pChord->SetTimePosition(0);
        m_pChord->SetNoteDuration(3, 0);
        m_pChord->SetVoice(1);
        pBar->AddSubObject(m_pChord);
        auto* pHead = new CScNoteHead(m_pChord);
        pHead->SetDiat(40);
        // Computed from the same step 40 as the head, so pitch and staff position agree.
        pHead->SetMIDIKey(static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(40, 0)));
        pHead->UpdatePosY(false, false, false);
        m_pChord->InsertNoteHead(pHead);
        m_pChord->UpdateStemLayout();
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp failed, so the window may be null; m_pScore itself lives
        // until the fixture is destroyed.
        if (m_pWindow)
            Window().GetFrameView()->DeleteDocument();
        windowtest::WindowTest::TearDown();
    }
    int Steps() { return m_pScore->GetActionManager()->GetActionCount(); }

    std::unique_ptr<CScScore> m_pScore;
    CScStem* m_pChord = nullptr;
};

TEST_F(SymbolArrowKeysWindowTest, UpAndDownMoveASelectedNoteMarkAndLeaveItsChord)
{
    CScNoteMarkMsg* pFermata = m_pChord->ToggleNoteMark(CScNoteMarkMsg::kFermata, false, 0);
    ASSERT_NE(pFermata, nullptr);
    CMPtrArray array;
    array.Add(pFermata);
    // Cleared first, so that the mark alone is selected and the chord can serve as the fixed
    // reference.
    m_pScore->GetSelect()->ClearSelection(false);
    m_pScore->GetSelect()->SelectObjects(1, &array, false);
    const int nY = pFermata->GetPosY();
    const int nHead = m_pChord->GetFirstNoteHead()->GetPosY();
    const int nSteps = Steps();

    Window().cmd_moveSelectedNoteUp();
    // Y grows downwards: one step up subtracts 4.
    EXPECT_EQ(pFermata->GetPosY(), nY - 4);
    EXPECT_EQ(Steps(), nSteps + 1);
    Window().cmd_moveSelectedNoteDown();
    Window().cmd_moveSelectedNoteDown();
    // From nY - 4, two steps down pass through nY to nY + 4, so Down is seen to go beyond the
    // starting place.
    EXPECT_EQ(pFermata->GetPosY(), nY + 4);
    EXPECT_EQ(m_pChord->GetFirstNoteHead()->GetPosY(), nHead) << "the chord stays where it is";
}

} // namespace
