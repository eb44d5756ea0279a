// A text on the page opened in place by a double click in the window's score view, typed into with real key
// presses and closed by a click elsewhere: one undo step, and undo gives the old words back.
#include "WindowFixture.h"

#include "dialogs/properties/CPropertyFloatWindow.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "editor/texts/CTextEdit.h"
#include "editor/texts/CTextEditWidget.h"
#include "foundation/draw/CMDC.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/InkCanvas.h"
#include "kit/SourceTree.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "settings/prefs/CDlgPreference_General.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/texts/CScTextMsg.h"
#include "score/texts/CTextEditView.h"

#include <QAction>
#include <QCheckBox>
#include <QTest>

#include <memory>

namespace {

class TextEditWindowTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        Build();
        while (QWidget* pModal = QApplication::activeModalWidget())
            pModal->close();
        Window().SetAppMode(ApplicationMode::kNotation);
        m_pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 3);
        CScPage* page = m_pScore->GetFirstPageWithSystem();
        ASSERT_NE(page, nullptr);
        CMTE_FontInfo font;
        font.faceName = CMString(QStringLiteral("DejaVu Sans"));
        font.nSize = 14;
        m_pText = CScTextMsg::MakeTextMsg(page, {QStringLiteral("Sonata")}, font, CScTextMsg::kKindCommon);
        ASSERT_NE(m_pText, nullptr);
        m_pText->SetPosX(600);
        m_pText->SetPosY(60);
        m_pText->SetSizePercent(50);
        // Room for what the tests type: the frame stays as it is, and closing records the words alone.
        m_pText->SetWidth(m_pText->GetWidth() * 3);
        m_pText->SetHeight(m_pText->GetHeight() * 2);
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
        m_pScore->GetActionManager()->Reset();
        VorlisWindow::SetSaved(true);
        Window().show();
        QApplication::setActiveWindow(&Window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
        View()->OnCmd_ChangeZoom(200);
        ASSERT_EQ(View()->GetZoomPercent(), 200);
    }
    void TearDown() override
    {
        if (m_pWindow) {
            m_pScore->GetEdit()->CloseEditWidgets();
            Window().GetFrameView()->DeleteDocument();
        }
        windowtest::WindowTest::TearDown();
    }
    CScoreView* View() { return Window().GetFrameView()->GetScoreView(); }
    // The text's frame in the view's device units.
    QRect TextFrame()
    {
        CMRect frame = m_pText->GetFrameRect();
        frame.OffsetRect(GetPositionOnPages(m_pText));
        return QRect(QPoint(View()->GetMDC()->LPtoDP(frame.TopLeft())),
                     QPoint(View()->GetMDC()->LPtoDP(frame.BottomRight())));
    }
    QPoint TextCentre() { return TextFrame().center(); }
    void Mouse(QEvent::Type type, QPoint point, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(type, point, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          modifiers);
        QApplication::sendEvent(View(), &event);
        QApplication::processEvents();
    }
    CTextEdit* DoubleClickText()
    {
        const QPoint at = TextCentre();
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
        Mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
        return dynamic_cast<CTextEdit*>(m_pScore->GetEdit()->GetTextEdit());
    }
    void ClickElsewhere()
    {
        const QPoint away =
            QPoint(View()->GetMDC()->LPtoDP(GetPositionOnPages(m_pText) + CMPoint(-400, 900)));
        Mouse(QEvent::MouseButtonPress, away, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, away, Qt::NoButton);
    }
    void Type(QWidget* field, const QString& keys)
    {
        for (QChar c : keys) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
        }
    }

    std::unique_ptr<CScScore> m_pScore;
    CScTextMsg* m_pText = nullptr;
};

TEST_F(TextEditWindowTest, ADoubleClickedTextTakesWhatIsTypedInOneUndoStep)
{
    ASSERT_GT(m_pText->GetWidth(), 0);
    CTextEdit* edit = DoubleClickText();
    ASSERT_NE(edit, nullptr) << "the double click opens the editor over the text";
    ASSERT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->parentWidget(), View());
    // Over the frame, as large as the view draws the text: 200 % of a text at 50 %.
    EXPECT_EQ(edit->GetTextEditView()->GetViewZoom(), 100);
    // The typing field stands over the frame; the box's handles reach out around it.
    EXPECT_LE((edit->mapToParent(edit->GetTextWidget()->pos()) - TextFrame().topLeft()).manhattanLength(), 4);
    EXPECT_EQ(QString(edit->GetText()), QStringLiteral("Sonata"));
    EXPECT_TRUE(m_pText->IsUnDrawed());
    CTextEditWidget* field = edit->GetTextWidget();
    ASSERT_EQ(QApplication::focusWidget(), field);
    Type(field, QStringLiteral(" in G"));
    EXPECT_EQ(QString(edit->GetText()), QStringLiteral("Sonata in G"));
    EXPECT_TRUE(Window().grab().toImage().save(kit::OutputImagePath(QStringLiteral("text_editor_open.png"))));
    const QImage box = edit->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(kit::InkCount(box), 50);

    const int before = m_pScore->GetActionManager()->GetPosition();
    ClickElsewhere();
    EXPECT_EQ(m_pScore->GetEdit()->GetTextEdit(), nullptr);
    EXPECT_FALSE(m_pText->IsUnDrawed());
    EXPECT_FALSE(m_pText->IsDeleted());
    EXPECT_EQ(QString(m_pText->GetText()), QStringLiteral("Sonata in G"));
    EXPECT_FALSE(m_pText->IsOlded());
    EXPECT_EQ(m_pScore->GetActionManager()->GetPosition(), before + 1);

    m_pScore->GetActionManager()->Undo();
    EXPECT_EQ(QString(m_pText->GetText()), QStringLiteral("Sonata"));
    EXPECT_EQ(m_pScore->GetActionManager()->GetPosition(), before);
}

// Moving the box by its border leaves the keys with the box: what is typed next goes into the text, not to
// the window's commands (a space would start playback).
TEST_F(TextEditWindowTest, AfterTheBoxIsMovedTheKeysStillTypeIntoIt)
{
    CTextEdit* edit = DoubleClickText();
    ASSERT_NE(edit, nullptr);
    CTextEditWidget* field = edit->GetTextWidget();
    ASSERT_EQ(QApplication::focusWidget(), field);
    const QPoint opened = edit->pos();
    // The top border, between the handles of the corner and of the middle.
    const QPoint border(edit->width() / 4, 2);
    const auto move = [edit](QPoint local) {
        QMouseEvent event(QEvent::MouseMove, QPointF(local), QPointF(edit->mapToGlobal(local)), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &event);
    };
    // The press and the release as the window system gives them, so that the press takes the focus it would.
    QMouseEvent hover(QEvent::MouseMove, QPointF(border), QPointF(edit->mapToGlobal(border)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &hover);
    QTest::mousePress(edit, Qt::LeftButton, Qt::NoModifier, border);
    move(border);
    move(border + QPoint(20, 10));
    QTest::mouseRelease(edit, Qt::LeftButton, Qt::NoModifier, border + QPoint(20, 10));
    QApplication::processEvents();
    EXPECT_EQ(edit->pos(), opened + QPoint(20, 10));
    EXPECT_EQ(QApplication::focusWidget(), field);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" in G"));
    EXPECT_EQ(QString(edit->GetText()), QStringLiteral("Sonata in G"));
}

TEST_F(TextEditWindowTest, EscapeClosesTheEditorKeepingWhatWasTypedAndReturnStartsALine)
{
    CTextEdit* edit = DoubleClickText();
    ASSERT_NE(edit, nullptr);
    CTextEditWidget* field = edit->GetTextWidget();
    QTest::keyClick(field, Qt::Key_Return);
    Type(field, QStringLiteral("Op. 2"));
    EXPECT_EQ(QString(edit->GetText()), QStringLiteral("Sonata\nOp. 2"));
    const int before = m_pScore->GetActionManager()->GetPosition();
    QTest::keyClick(field, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(m_pScore->GetEdit()->GetTextEdit(), nullptr);
    EXPECT_EQ(QString(m_pText->GetText()), QStringLiteral("Sonata\nOp. 2"));
    EXPECT_EQ(m_pScore->GetActionManager()->GetPosition(), before + 1);
}

// A title stands under the first column of the page, in no list of the page, and is never selected by a
// click: a double click straight on it opens it all the same.
TEST_F(TextEditWindowTest, ADoubleClickOnAColumnTitleOpensItsEditor)
{
    CScPage* page = m_pScore->GetFirstPageWithSystem();
    CScGuideBar* column = page->GetSystemAt(0)->GetBarColumn(0);
    ASSERT_NE(column, nullptr);
    CMTE_FontInfo font;
    font.faceName = CMString(QStringLiteral("DejaVu Serif"));
    font.nSize = 20;
    CScTextMsg* title =
        CScTextMsg::MakeTextMsg(column, {QStringLiteral("Rondo")}, font, CScTextMsg::kKindTitle);
    ASSERT_NE(title, nullptr);
    title->SetPosY(-300);
    View()->RefreshScoreViews(true);
    QApplication::processEvents();
    CMRect frame = title->GetFrameRect();
    frame.OffsetRect(title->GetOriginOnPages());
    const QPoint at(View()->GetMDC()->LPtoDP(frame.CenterPoint()));
    // The title is drawn where the double click goes.
    const QImage before = View()->grab().toImage();
    const QRect box(QPoint(View()->GetMDC()->LPtoDP(frame.TopLeft())),
                    QPoint(View()->GetMDC()->LPtoDP(frame.BottomRight())));
    ASSERT_GT(kit::InkCount(before, box), 20);
    Mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    auto* edit = dynamic_cast<CTextEdit*>(m_pScore->GetEdit()->GetTextEdit());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(QString(edit->GetText()), QStringLiteral("Rondo"));
    EXPECT_TRUE(title->IsUnDrawed());
    Type(edit->GetTextWidget(), QStringLiteral(" in C"));
    ClickElsewhere();
    EXPECT_EQ(QString(title->GetText()), QStringLiteral("Rondo in C"));
    EXPECT_EQ(title->GetSuperObject(), column);
}

// What closing records: nothing for a current-layout text left as it was, the deletion alone for an emptied
// one (undone, the text is back), the typed words for an old-layout text.
TEST_F(TextEditWindowTest, ClosingRecordsOnlyWhatChanged)
{
    struct Case
    {
        const char* name;
        bool convertFirst;
        bool empty;
        QString typed;
        int steps;
        QString result;
    };
    const Case cases[] = {
        {"unchanged", true, false, QString(), 0, QStringLiteral("Sonata")},
        {"emptied", false, true, QString(), 1, QString()},
        {"blank", false, true, QStringLiteral("   "), 1, QString()},
        {"typed into an old-layout text", false, false, QStringLiteral("!"), 1, QStringLiteral("Sonata!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pScore->GetActionManager()->Reset();
        if (c.convertFirst) {
            // Opened and closed once, the old-layout text is in the current layout.
            ASSERT_NE(DoubleClickText(), nullptr);
            ClickElsewhere();
            ASSERT_FALSE(m_pText->IsOlded());
        } else {
            ASSERT_TRUE(m_pText->IsOlded());
        }
        const int before = m_pScore->GetActionManager()->GetPosition();
        CTextEdit* edit = DoubleClickText();
        ASSERT_NE(edit, nullptr);
        if (c.empty) {
            edit->SelectAll();
            QKeyEvent erase(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
            QApplication::sendEvent(edit->GetTextWidget(), &erase);
        }
        Type(edit->GetTextWidget(), c.typed);
        ClickElsewhere();
        EXPECT_EQ(m_pScore->GetActionManager()->GetPosition(), before + c.steps);
        EXPECT_EQ(m_pText->IsDeleted(), c.empty);
        if (!c.empty) {
            EXPECT_EQ(QString(m_pText->GetText()), c.result);
        }
        // Each case starts from the old-layout text again.
        while (m_pScore->GetActionManager()->CanUndo())
            m_pScore->GetActionManager()->Undo();
        EXPECT_FALSE(m_pText->IsDeleted());
        EXPECT_EQ(QString(m_pText->GetText()), QStringLiteral("Sonata"));
    }
}

// The text tools: a click opens the kind's default box, a dragged frame (square with Shift) opens over that
// frame, and what is typed into it becomes one new text under the page in one step.
TEST_F(TextEditWindowTest, TheTextToolsOpenABoxForAClickOrADraggedFrameAndMakeTheTypedText)
{
    CScPage* page = m_pScore->GetFirstPageWithSystem();
    CMDC* dc = View()->GetMDC();
    const CMPoint corner = page->GetAbsolutePos() + CMPoint(200, 640);
    const QPoint press(dc->LPtoDP(corner));
    struct Click
    {
        const char* tool;
        int width;
    };
    for (const Click& click : {Click{"pushButton_GraphTool_TextEdit_Common", 240},
                               Click{"pushButton_GraphTool_Expression", 40}}) {
        SCOPED_TRACE(click.tool);
        Action(click.tool)->trigger();
        auto* tool = qobject_cast<CScTextMsg*>(m_pScore->GetEdit()->GetEditObject());
        ASSERT_NE(tool, nullptr);
        Mouse(QEvent::MouseButtonPress, press, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, press, Qt::NoButton);
        auto* edit = dynamic_cast<CTextEdit*>(m_pScore->GetEdit()->GetTextEdit());
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(tool->GetWidth(), click.width);
        EXPECT_EQ(tool->GetHeight(), 80);
        EXPECT_LE((edit->mapToParent(edit->GetTextWidget()->pos()) - press).manhattanLength(), 4);
        m_pScore->GetEdit()->CloseEditWidgets();
        Action(click.tool)->trigger();
        ASSERT_FALSE(m_pScore->GetEdit()->IsEditStatus());
    }

    const int before = m_pScore->GetActionManager()->GetPosition();
    const int textsBefore = page->GetSubObjectCount();
    Action("pushButton_GraphTool_TextEdit_Common")->trigger();
    auto* tool = qobject_cast<CScTextMsg*>(m_pScore->GetEdit()->GetEditObject());
    ASSERT_NE(tool, nullptr);
    // 300 by 100 model units, Shift held: a square of the shorter side.
    const QPoint end(dc->LPtoDP(corner + CMPoint(300, 100)));
    Mouse(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::ShiftModifier);
    Mouse(QEvent::MouseMove, (press + end) / 2, Qt::LeftButton, Qt::ShiftModifier);
    Mouse(QEvent::MouseMove, end, Qt::LeftButton, Qt::ShiftModifier);
    Mouse(QEvent::MouseButtonRelease, end, Qt::NoButton, Qt::ShiftModifier);
    EXPECT_EQ(tool->GetWidth(), 100);
    EXPECT_EQ(tool->GetHeight(), 100);
    auto* edit = dynamic_cast<CTextEdit*>(m_pScore->GetEdit()->GetTextEdit());
    ASSERT_NE(edit, nullptr);
    CTextEditWidget* field = edit->GetTextWidget();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), field);
    Type(field, QStringLiteral("Allegro"));
    QApplication::processEvents();
    EXPECT_TRUE(Window().grab().toImage().save(kit::OutputImagePath(QStringLiteral("text_tool_new_text.png"))));
    EXPECT_GT(kit::InkCount(edit->grab().toImage().convertToFormat(QImage::Format_RGB32)), 50);
    // Ending the tool closes the box: the text is made.
    Action("pushButton_GraphTool_TextEdit_Common")->trigger();
    EXPECT_EQ(m_pScore->GetEdit()->GetTextEdit(), nullptr);
    EXPECT_EQ(m_pScore->GetActionManager()->GetPosition(), before + 1);
    ASSERT_EQ(page->GetSubObjectCount(), textsBefore + 1);
    auto* made = qobject_cast<CScTextMsg*>(page->GetLastSubObject());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(QString(made->GetText()), QStringLiteral("Allegro"));
    EXPECT_EQ(made->GetKind(), CScTextMsg::kKindCommon);
    EXPECT_NEAR(made->GetOffsetPoint().x(), 200, 2);
    EXPECT_NEAR(made->GetOffsetPoint().y(), 640, 2);
    // A double click on the words opens the made text again.
    const QPoint words(dc->LPtoDP(GetPositionOnPages(made) + CMPoint(60, 30)));
    Mouse(QEvent::MouseButtonPress, words, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, words, Qt::NoButton);
    Mouse(QEvent::MouseButtonDblClick, words, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, words, Qt::NoButton);
    auto* again = dynamic_cast<CTextEdit*>(m_pScore->GetEdit()->GetTextEdit());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(QString(again->GetText()), QStringLiteral("Allegro"));
    m_pScore->GetEdit()->CloseEditWidgets();
    // Undone past the click's selection, the text is gone again.
    while (m_pScore->GetActionManager()->GetPosition() > before)
        m_pScore->GetActionManager()->Undo();
    EXPECT_EQ(page->GetSubObjectCount(), textsBefore);
}

// Escape in the box a text tool opened closes the box and ends the tool: the next click opens no second,
// empty text, and the empty one leaves nothing behind.
TEST_F(TextEditWindowTest, EscapeInATextToolsBoxEndsTheTool)
{
    CScPage* page = m_pScore->GetFirstPageWithSystem();
    CMDC* dc = View()->GetMDC();
    const QPoint first(dc->LPtoDP(page->GetAbsolutePos() + CMPoint(200, 640)));
    const QPoint second(dc->LPtoDP(page->GetAbsolutePos() + CMPoint(900, 640)));
    const int textsBefore = page->GetSubObjectCount();
    const int before = m_pScore->GetActionManager()->GetPosition();
    Action("pushButton_GraphTool_TextEdit_Common")->trigger();
    Mouse(QEvent::MouseButtonPress, first, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, first, Qt::NoButton);
    auto* edit = dynamic_cast<CTextEdit*>(m_pScore->GetEdit()->GetTextEdit());
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit->GetTextWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(m_pScore->GetEdit()->GetTextEdit(), nullptr);
    EXPECT_FALSE(m_pScore->IsEditStatus()) << "the tool is ended";
    EXPECT_FALSE(Action("pushButton_GraphTool_TextEdit_Common")->isChecked());

    Mouse(QEvent::MouseButtonPress, second, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, second, Qt::NoButton);
    QApplication::processEvents();
    EXPECT_EQ(m_pScore->GetEdit()->GetTextEdit(), nullptr) << "a second box";
    EXPECT_EQ(page->GetSubObjectCount(), textsBefore);
    while (m_pScore->GetActionManager()->GetPosition() > before)
        m_pScore->GetActionManager()->Undo();
}

// A selected text's bottom-right handle dragged out resizes its frame in one step: at 50 % a drag of 100
// model units gives 200 more of frame.
TEST_F(TextEditWindowTest, DraggingACornerOfASelectedTextResizesItsFrameInOneStep)
{
    // In the current layout, so that it has handles.
    ASSERT_NE(DoubleClickText(), nullptr);
    ClickElsewhere();
    ASSERT_FALSE(m_pText->IsOlded());
    // A click on the words selects the text.
    const QPoint words(View()->GetMDC()->LPtoDP(GetPositionOnPages(m_pText) + CMPoint(40, 20)));
    Mouse(QEvent::MouseButtonPress, words, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, words, Qt::NoButton);
    ASSERT_TRUE(m_pText->IsSelected());
    // Handles are offered while control points are shown.
    const bool shown = CDlgPreference_General::GetState_CtrlPointVisible();
    CDlgPreference_General::SetState_CtrlPointVisible(true);
    m_pScore->GetActionManager()->Reset();
    const int width = m_pText->GetWidth();
    const int height = m_pText->GetHeight();
    const CMPoint origin = GetPositionOnPages(m_pText);
    CMDC* dc = View()->GetMDC();
    const CMPoint handle = origin + CMPoint(width / 2, height / 2);
    const QPoint grab(dc->LPtoDP(handle));
    const QPoint drop(dc->LPtoDP(handle + CMPoint(100, 50)));
    Mouse(QEvent::MouseButtonPress, grab, Qt::LeftButton);
    Mouse(QEvent::MouseMove, drop, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, drop, Qt::NoButton);
    EXPECT_NEAR(m_pText->GetWidth(), width + 200, 8);
    EXPECT_NEAR(m_pText->GetHeight(), height + 100, 8);
    EXPECT_EQ(GetPositionOnPages(m_pText), origin);
    EXPECT_EQ(m_pScore->GetActionManager()->GetPosition(), 1);
    m_pScore->GetActionManager()->Undo();
    EXPECT_EQ(m_pText->GetWidth(), width);
    EXPECT_EQ(m_pText->GetHeight(), height);
    CDlgPreference_General::SetState_CtrlPointVisible(shown);
}

TEST_F(TextEditWindowTest, ItalicChosenInThePropertyWindowForAnOpenTextIsOneStepThatCtrlZThereTakesBack)
{
    CTextEdit* edit = DoubleClickText();
    ASSERT_NE(edit, nullptr);
    Window().findChild<QAction*>(QStringLiteral("actionProperties_menu"))->setChecked(false);
    Window().findChild<QAction*>(QStringLiteral("actionProperties_menu"))->trigger();
    CPropertyFloatWindow* pWindow = VorlisWindow::GetPropertyWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->PollSelection();
    auto* pItalic = pWindow->findChild<QCheckBox*>(QStringLiteral("checkBox_Italic"));
    ASSERT_NE(pItalic, nullptr);
    ASSERT_TRUE(pItalic->isVisible() && pItalic->isEnabled());
    const int nStepsBefore = m_pScore->GetActionManager()->GetPosition();

    QApplication::setActiveWindow(pWindow);
    QTest::mouseClick(pItalic, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(edit->GetTextEditView()->GetFontStyle() & 2) << "the open text takes the style";
    // Ctrl+Z as the user presses it with the check box still in focus.
    pItalic->setFocus();
    QTest::keyClick(pItalic, Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(m_pScore->GetEdit()->GetTextEdit(), nullptr) << "the editor closed with what it held";
    EXPECT_EQ(m_pText->GetTextProperty().GetFontStyle() & 2, 0) << "one Ctrl+Z takes the italic back";
    EXPECT_EQ(m_pScore->GetActionManager()->GetPosition(), nStepsBefore);
    // Redo brings the italic text again, as one step.
    Window().findChild<QAction*>(QStringLiteral("actionRedo"))->trigger();
    QApplication::processEvents();
    EXPECT_NE(m_pText->GetTextProperty().GetFontStyle() & 2, 0);
    EXPECT_EQ(m_pScore->GetActionManager()->GetPosition(), nStepsBefore + 1);
    pWindow->reject();
}

} // namespace
