// A rich-text editor opened over the score view of the window, typed into with real key presses.
#include "WindowFixture.h"

#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "editor/texts/CInPlaceEditorFactory.h"
#include "editor/texts/CMTextEdit.h"
#include "editor/texts/CTextEditWidget.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/InkCanvas.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/structure/CScPage.h"
#include "score/texts/CScTextMsg.h"
#include "score/texts/CTextEditView.h"

#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Fixture that shows a score built in memory in the window's frame view. The tests put their own
// makers into the editor factory and keep the pointer to the editor that gets opened.
class InPlaceTextEditorWindowTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        Build();
        // The active modal window is asked for again on each pass, since closing one can bring
        // another to the front.
        while (QWidget* pModal = QApplication::activeModalWidget())
            pModal->close();
        Window().SetAppMode(ApplicationMode::kNotation);
        m_pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 3);
        // The frame view gets a plain pointer while m_pScore keeps the score. The next check makes
        // sure the working view shows this very score, as m_pShown() depends on it.
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
        ASSERT_EQ(CScoreView::GetWorkingScoreView()->GetScore(), m_pScore.get());
        VorlisWindow::SetSaved(true);
    }
    void TearDown() override
    {
        // The last test has already called Destroy() when it gets here, so the frame view is
        // reached only while there is a window.
        if (m_pWindow) {
            // Open editors are closed before the document goes, because they edit objects that
            // belong to its score.
            if (CScScore* shown = m_pShown())
                shown->GetEdit()->CloseEditWidgets();
            Window().GetFrameView()->DeleteDocument();
        }
        windowtest::WindowTest::TearDown();
    }
    // A method in spite of its prefix. It asks the working view each time and gives null when
    // there is no such view, which TearDown checks for.
    CScScore* m_pShown()
    {
        CScoreView* view = CScoreView::GetWorkingScoreView();
        return view ? view->GetScore() : nullptr;
    }
    CScoreView* View() { return Window().GetFrameView()->GetScoreView(); }

    // Released with the fixture, after TearDown has taken the document out of the frame view.
    std::unique_ptr<CScScore> m_pScore;
};

TEST_F(InPlaceTextEditorWindowTest, KeysThatAreWindowShortcutsGoIntoTheOpenEditor)
{
    auto* factory = dynamic_cast<CInPlaceEditorFactory*>(ScEditWidgets::Get());
    ASSERT_NE(factory, nullptr);
    ScEditorRequest probe;
    // Each kind is asked for once with this load-only request. The unique_ptr deletes whatever
    // editor comes back, so no probe editor is left when the real one is opened.
    probe.bLoadOnly = true;
    for (int kind = 0; kind < CInPlaceEditorFactory::kKindCount; ++kind) {
        probe.nKind = static_cast<ScEditorRequest::Kind>(kind);
        // The text, chord-symbol, dynamic, technique and staff-name entries are built; the other slots are
        // still empty.
        const bool built = kind == ScEditorRequest::kText || kind == ScEditorRequest::kDynamic ||
                           kind == ScEditorRequest::kExpression || kind == ScEditorRequest::kChordSymbol ||
                           kind == ScEditorRequest::kStaffName;
        std::unique_ptr<ScInPlaceEditor> editor(factory->OpenEditor(probe));
        EXPECT_EQ(editor != nullptr, built) << kind;
    }

    // The window has to be active before keys are typed, since keyboard focus and shortcuts depend
    // on it. Otherwise the shortcut spies below could stay at zero for the wrong reason.
    Window().show();
    QApplication::setActiveWindow(&Window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    View()->OnCmd_ChangeZoom(200);
    ASSERT_EQ(View()->GetZoomPercent(), 200);

    // The text editor's slot, filled as the editor that answers it will: a frame laid over the view.
    CMTextEdit* opened = nullptr;
    // The maker passes the new editor out through the captured local, which is how the test gets
    // hold of an editor the score opens by itself.
    factory->SetMaker(ScEditorRequest::kText, [&opened](const ScEditorRequest& request) {
        auto* edit = new CMTextEdit;
        edit->InitEdit();
        edit->SetEditStyle(36);
        CTextEditView* view = edit->GetTextEditView();
        // Undo is switched on for the editor's own view; the Ctrl+Z and Ctrl+Y checks below rely
        // on it.
        view->SetUndoEnable(true);
        CTextStyle style;
        style.SetFontName(CMString("Liberation Sans"));
        style.SetFontSize(16);
        view->SetInsertStyle(style);
        CInPlaceEditorFactory::PlaceOverView(edit, request);
        opened = edit;
        return edit;
    });
    CScPage* page = m_pShown()->GetFirstPageWithSystem();
    ASSERT_NE(page, nullptr);
    auto* text = new CScTextMsg(page);
    page->AddSubObject(text);
    // Counted after the text object has been added, so a later difference could come only from
    // opening the editor or typing into it.
    const int steps = m_pShown()->GetActionManager()->GetActionCount();
    m_pShown()->GetEdit()->OpenTextEdit(QRect(120, 140, 260, 60), text, 200);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->parentWidget(), View());
    EXPECT_EQ(opened->GetTextEditView()->GetViewZoom(), 200);
    CTextEditWidget* field = opened->GetTextWidget();
    QApplication::processEvents();
    // With the focus in the field, the key presses go where a user's would.
    ASSERT_EQ(QApplication::focusWidget(), field);

    // The spies are set up before the first key, so a tool or playback started by any of the typed
    // letters, the space or the digit is counted.
    QSignalSpy textTool(Ui().actionSwitch_to_Text_Edit, &QAction::triggered);
    QSignalSpy chordTool(Ui().actionSwitch_to_Chord_Edit, &QAction::triggered);
    QSignalSpy play(Ui().actionPlay_Score_Stop_Score, &QAction::triggered);
    QTest::keyClicks(field, QStringLiteral("Cat"));
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClicks(field, QStringLiteral("T C 1"));
    // Return splits the text into a second paragraph and shows up as a line break in GetText().
    EXPECT_EQ(opened->GetText(), CMString("Cat\nT C 1"));
    EXPECT_EQ(opened->GetTextEditView()->GetParagCount(), 2);
    // One undo takes back a single typed character, the "1", and leaves the space before it. Redo
    // puts it back.
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(opened->GetText(), CMString("Cat\nT C "));
    QTest::keyClick(field, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(opened->GetText(), CMString("Cat\nT C 1"));
    opened->SetSel(0, 3);
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Cat"));
    // This puts the caret at the end of the text: the pasted "Cat" is expected right behind the
    // "1".
    opened->GetTextEditView()->SetCaretPos(opened->GetTextEditView()->GetUnitCount() - 1);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(opened->GetText(), CMString("Cat\nT C 1Cat"));

    EXPECT_EQ(textTool.count(), 0);
    EXPECT_EQ(chordTool.count(), 0);
    EXPECT_EQ(play.count(), 0);
    // No object was put under edit in the score and its action count has not moved, so typing,
    // undo and paste all stayed inside the editor.
    EXPECT_EQ(m_pShown()->GetEdit()->GetEditObject(), nullptr);
    EXPECT_EQ(m_pShown()->GetActionManager()->GetActionCount(), steps);

    // "Cat" and its break take up units 0 to 3, so 4 to 7 covers "T C". This gives the picture a
    // highlighted stretch to look for.
    opened->GetTextEditView()->SetSelection(4, 7);
    QApplication::processEvents();
    const QImage shot = Window().grab().toImage();
    kit::SaveTestImage(shot);
    const QImage editor = opened->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Pixels of the highlight colour show that the selection is painted, and the ink count that
    // the letters are. Both are lower bounds, so small changes in font drawing do not matter.
    EXPECT_GT(kit::ColourCount(editor, qRgb(181, 213, 255)), 20);
    EXPECT_GT(kit::InkCount(editor), 50);
}

// The editor is opened first and the window goes full screen afterwards, so the editor has to keep
// its keys across the change.
TEST_F(InPlaceTextEditorWindowTest, InFullScreenAnOpenDynamicEditorKeepsTheKeysOfTheWindowsCommands)
{
    auto* factory = dynamic_cast<CInPlaceEditorFactory*>(ScEditWidgets::Get());
    ASSERT_NE(factory, nullptr);
    CMTextEdit* opened = nullptr;
    factory->SetMaker(ScEditorRequest::kDynamic, [&opened](const ScEditorRequest& request) {
        auto* edit = new CMTextEdit;
        edit->InitEdit();
        CInPlaceEditorFactory::PlaceOverView(edit, request);
        opened = edit;
        return edit;
    });
    Window().show();
    QApplication::setActiveWindow(&Window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    m_pShown()->GetEdit()->OpenDynamicEdit(CMPoint(400, 400), nullptr, nullptr, 100);
    ASSERT_NE(opened, nullptr);
    Window().showFullScreen();
    QSignalSpy textTool(Ui().actionSwitch_to_Text_Edit, &QAction::triggered);
    // Past the shortcut system, as full screen delivers keys to the window's own table.
    QKeyEvent t(QEvent::KeyPress, Qt::Key_T, Qt::NoModifier, QStringLiteral("t"));
    // The event goes straight to the text widget. Both halves are checked: the tool action stays
    // untouched and the letter arrives in the text, so a key that was merely swallowed would fail
    // too.
    QApplication::sendEvent(opened->GetTextWidget(), &t);
    EXPECT_EQ(textTool.count(), 0);
    EXPECT_EQ(opened->GetText(), CMString("t"));
}

TEST_F(InPlaceTextEditorWindowTest, TheWindowRegistersTheFactoryAndTakesItAwayWhenItGoes)
{
    EXPECT_NE(dynamic_cast<CInPlaceEditorFactory*>(ScEditWidgets::GetRegistered()), nullptr);
    // The document is removed before the window is destroyed, the same order that TearDown keeps
    // for the other tests.
    Window().GetFrameView()->DeleteDocument();
    Destroy();
    EXPECT_EQ(ScEditWidgets::GetRegistered(), nullptr);
}

} // namespace
