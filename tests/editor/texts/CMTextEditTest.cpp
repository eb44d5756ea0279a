/*
 * Drives the text box and its frame with hand-built Qt events and checks the state, text, geometry
 * and pixels that result. Mouse events go to the frame itself, keyboard and input method events to
 * the inner text widget, and drag-and-drop events to that widget's viewport, while text, caret and
 * undo are read back through the frame or its view. Events are delivered synchronously, so each
 * check can follow directly on the call that sent them. The last test leaves the box itself and
 * covers the factory that opens editors by request kind.
 */
#include "editor/texts/CInPlaceEditorFactory.h"
#include "editor/texts/CMTextEdit.h"
#include "editor/texts/CTextEditWidget.h"
#include "kit/InkCanvas.h"
#include "score/texts/CTextEditView.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// A frame that records the move and resize requests of its drags.
class RecordingFrame : public CMTextEdit
{
public:
    // Neither override calls the base class, so a drag is only logged and the frame keeps its
    // size. Positions computed from that size stay valid for a second drag. The third number is 1
    // when the body is dragged and 0 for a handle.
    void OnFrameMove(int dx, int dy, bool body) override { moves.append({dx, dy, body ? 1 : 0}); }
    void OnFrameResize(int dw, int dh) override { sizes.append({dw, dh}); }
    QVector<QVector<int>> moves;
    QVector<QVector<int>> sizes;
};

void Move(QWidget* widget, QPoint local, Qt::MouseButtons buttons)
{
    // A move event has no causing button, hence NoButton. The held buttons alone tell a hover from
    // a drag.
    QMouseEvent event(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void Press(QWidget* widget, QPoint local, Qt::MouseButton button)
{
    QMouseEvent event(QEvent::MouseButtonPress, local, widget->mapToGlobal(local), button, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void Release(QWidget* widget, QPoint local, Qt::MouseButton button)
{
    // The held-button state of a release describes the moment after it, so it is empty although
    // the button that went up is named.
    QMouseEvent event(QEvent::MouseButtonRelease, local, widget->mapToGlobal(local), button, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

TEST(CMTextEditTest, HandlesAndCursorsInEditStyleNine)
{
    // Handles are 5 x 5 boxes, numbered clockwise from 2 at the top left, and 1 is the body. In a
    // 41 x 21 frame the middle boxes start at (41 - 5) / 2 = 18 across and (21 - 5) / 2 = 8 down,
    // the far ones at 36 and 16. The points below include box corners such as (18, 4) and (36, 0),
    // so an error of one pixel shows.
    RecordingFrame frame;
    frame.resize(41, 21);
    ASSERT_EQ(frame.GetEditStyle(), 9);
    struct Case
    {
        QPoint at;
        int part;
        Qt::CursorShape cursor;
    } cases[] = {
        {{20, 10}, 1, Qt::SizeAllCursor},  {{0, 0}, 2, Qt::SizeFDiagCursor},  {{18, 4}, 3, Qt::SizeVerCursor},
        {{36, 0}, 4, Qt::SizeBDiagCursor}, {{40, 8}, 5, Qt::SizeHorCursor},   {{40, 20}, 6, Qt::SizeFDiagCursor},
        {{22, 16}, 7, Qt::SizeVerCursor},  {{4, 16}, 8, Qt::SizeBDiagCursor}, {{0, 12}, 9, Qt::SizeHorCursor},
    };
    for (const Case& c : cases) {
        Move(&frame, c.at, Qt::NoButton);
        EXPECT_EQ(frame.GetHitPart(), c.part) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(frame.cursor().shape(), c.cursor) << c.part;
    }
    // The handle boxes of a 41 x 21 frame.
    EXPECT_EQ(frame.GetHandleRect(3), QRect(18, 0, 5, 5));
    EXPECT_EQ(frame.GetHandleRect(5), QRect(36, 8, 5, 5));
    EXPECT_EQ(frame.GetHandleRect(6), QRect(36, 16, 5, 5));
    // Without the handle bit every hover is "nothing" and the arrow.
    frame.SetEditStyle(36);
    // This point lies inside the top left box, which would answer part 2 if the handles were
    // active.
    Move(&frame, QPoint(1, 1), Qt::NoButton);
    EXPECT_EQ(frame.GetHitPart(), 0);
    EXPECT_EQ(frame.cursor().shape(), Qt::ArrowCursor);
}

TEST(CMTextEditTest, ADragTakesItsAnchorFirstThenTheBottomRightHandleRequestsAResize)
{
    RecordingFrame frame;
    frame.resize(60, 30);
    frame.show();
    // The hover comes before the press because it sets the hit part. In a 60 x 30 frame the bottom
    // right box starts at (55, 25).
    Move(&frame, QPoint(58, 28), Qt::NoButton);
    ASSERT_EQ(frame.GetHitPart(), 6);
    Press(&frame, QPoint(58, 28), Qt::RightButton);
    EXPECT_EQ(frame.GetMouseState(), 0);
    Press(&frame, QPoint(58, 28), Qt::LeftButton);
    EXPECT_EQ(frame.GetMouseState(), 1);
    // The first move with the button down only fixes the anchor and requests nothing. A drag test
    // that leaves it out loses its first distance.
    Move(&frame, QPoint(58, 28), Qt::LeftButton);
    EXPECT_TRUE(frame.moves.isEmpty());
    EXPECT_TRUE(frame.sizes.isEmpty());
    Move(&frame, QPoint(65, 31), Qt::LeftButton);
    ASSERT_EQ(frame.sizes.size(), 1);
    // The distance from the anchor: 65 - 58 = 7 and 31 - 28 = 3.
    EXPECT_EQ(frame.sizes[0], (QVector<int>{7, 3}));
    // One drag step calls both hooks, so the two lists grow together. For this handle the move
    // part is zero.
    EXPECT_EQ(frame.moves[0], (QVector<int>{0, 0, 0}));
    Release(&frame, QPoint(65, 31), Qt::LeftButton);
    // After a drag the state is 2; it does not go back to the initial 0.
    EXPECT_EQ(frame.GetMouseState(), 2);
    // The body moves by the drag and says so.
    Move(&frame, QPoint(30, 15), Qt::NoButton);
    Press(&frame, QPoint(30, 15), Qt::LeftButton);
    Move(&frame, QPoint(30, 15), Qt::LeftButton);
    Move(&frame, QPoint(26, 19), Qt::LeftButton);
    // The second drag again adds one entry, after its own anchor move. From (30, 15) to (26, 19)
    // gives -4 and 4, with a resize of zero.
    ASSERT_EQ(frame.moves.size(), 2);
    EXPECT_EQ(frame.moves[1], (QVector<int>{-4, 4, 1}));
    EXPECT_EQ(frame.sizes[1], (QVector<int>{0, 0}));
}

TEST(CMTextEditTest, TheFramePaintsItsHandlesAndTheViewASelectedStyledText)
{
    CMTextEdit frame;
    frame.InitEdit();
    CTextEditView* view = frame.GetTextEditView();
    CTextStyle style;
    style.SetFontName(CMString("Liberation Sans"));
    style.SetFontSize(18);
    view->SetInsertStyle(style);
    view->InsertString(QStringLiteral("Dolce "));
    style.SetFontStyle(1 | 4);
    style.SetColor(CMColorRef(0, 0, 160));
    view->SetInsertStyle(style);
    view->InsertString(QStringLiteral("e cantabile"));
    // "Dolce " is six characters long, so a selection from 2 to 9 crosses the border between the
    // two styles.
    view->SetSelection(2, 9);
    frame.show();
    const QImage image = frame.grab().toImage().convertToFormat(QImage::Format_RGB32);
    kit::SaveTestImage(image);
    // Only minimum counts are checked, since exact pixel totals vary with font rendering.
    EXPECT_GT(kit::ColourCount(image, qRgb(181, 213, 255)), 50);
    EXPECT_GT(kit::ColourCount(image, qRgb(132, 74, 0)), 8);
    // The text area lies inside the handle margin.
    EXPECT_EQ(frame.GetTextRect(), frame.geometry().adjusted(5, 5, -5, -5));
    EXPECT_GT(frame.width(), 60);
}

TEST(CMTextEditTest, CommittedInputMethodTextIsTypedText)
{
    CMTextEdit frame;
    frame.InitEdit();
    frame.GetTextEditView()->SetUndoEnable(true);
    // A preedit string without a commit string is text still being composed, and it must not enter
    // the document.
    QInputMethodEvent preedit(QStringLiteral("\u00b4"), {});
    QApplication::sendEvent(frame.GetTextWidget(), &preedit);
    EXPECT_TRUE(frame.IsEmpty());
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("\u00e9"));
    QApplication::sendEvent(frame.GetTextWidget(), &commit);
    EXPECT_EQ(frame.GetText(), CMString(QStringLiteral("\u00e9")));
    // A single undo must empty the box again, so the committed text has to be recorded as an undo
    // step.
    frame.GetTextEditView()->Undo();
    EXPECT_TRUE(frame.IsEmpty());
}

// A paste of several characters lays out at the box's old width first, where they wrap; the box then widens to
// its text and must take the height of the one line that is left, not that of the wrapped ones.
TEST(CMTextEditTest, APastedWordLeavesTheBoxOneLineHigh)
{
    CMTextEdit frame;
    frame.InitEdit();
    frame.show();
    CTextEditView* view = frame.GetTextEditView();
    CTextStyle style;
    style.SetFontName(CMString("Liberation Sans"));
    style.SetFontSize(18);
    view->SetInsertStyle(style);
    for (QChar c : QStringLiteral("dolce")) {
        // Qt's key codes for Latin letters equal their upper case characters, while the event's
        // text carries the lower case letter that is typed.
        QKeyEvent key(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(frame.GetTextWidget(), &key);
    }
    const int oneLine = frame.GetTextWidget()->height();
    QApplication::clipboard()->setText(QStringLiteral(" molto"));
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(frame.GetTextWidget(), &paste);
    ASSERT_EQ(frame.GetText(), CMString("dolce molto"));
    EXPECT_EQ(view->GetLineCount(), 1);
    EXPECT_EQ(frame.GetTextWidget()->height(), oneLine);
    // The paragraph width is in logical units and has to be converted to device pixels before it
    // is compared with the widget's width.
    EXPECT_GT(frame.GetTextWidget()->width(), view->GetDC()->LPtoDP(view->GetMaxParagraphWidth()));
}

// Text dragged in from another program goes in at the caret, wherever it is let go; a picture is refused.
TEST(CMTextEditTest, DroppedTextGoesInAtTheCaret)
{
    CMTextEdit frame;
    frame.InitEdit();
    frame.show();
    CTextEditView* view = frame.GetTextEditView();
    view->InsertString(QStringLiteral("dolce"));
    view->SetCaretPos(0);
    QWidget* target = frame.GetTextWidget()->viewport();
    // The drop point is at the right end while the caret stands at 0, so text landing in front of
    // "dolce" proves that the point is ignored.
    const QPoint end(target->width() - 2, target->height() / 2);
    // All three events are sent even when the enter event is refused, so the picture case also
    // shows that a drop arriving anyway leaves the text alone.
    auto drop = [&](QMimeData* data) {
        QDragEnterEvent enter(end, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(end, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent dropped(end, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        return enter.isAccepted();
    };
    QMimeData picture;
    picture.setImageData(QImage(4, 4, QImage::Format_RGB32));
    EXPECT_FALSE(drop(&picture));
    EXPECT_EQ(frame.GetText(), CMString("dolce"));
    QMimeData words;
    words.setText(QStringLiteral("poco "));
    EXPECT_TRUE(drop(&words));
    EXPECT_EQ(frame.GetText(), CMString("poco dolce"));
    // The caret ends behind the inserted text: 0 plus the five characters of "poco ".
    EXPECT_EQ(view->GetCaretPos(), 5);
}

TEST(CInPlaceEditorFactoryTest, AKindWithoutItsEditorAnswersNullAndAFilledSlotOpensOverTheView)
{
    CInPlaceEditorFactory factory;
    QWidget host;
    host.resize(600, 400);
    ScEditorRequest request;
    request.pView = &host;
    request.rect = QRect(40, 30, 200, 50);
    for (int kind = 0; kind < CInPlaceEditorFactory::kKindCount; ++kind) {
        request.nKind = static_cast<ScEditorRequest::Kind>(kind);
        EXPECT_EQ(factory.OpenEditor(request), nullptr) << kind;
    }
    factory.SetMaker(ScEditorRequest::kDynamic, [](const ScEditorRequest& r) {
        auto* edit = new CMTextEdit;
        edit->InitEdit();
        CInPlaceEditorFactory::PlaceOverView(edit, r);
        return edit;
    });
    request.nKind = ScEditorRequest::kDynamic;
    // The pointer is declared after the host and so destroyed first, which takes the box out of
    // its parent's children. In the opposite order the host would delete its child and the pointer
    // would delete it again.
    std::unique_ptr<ScInPlaceEditor> opened(factory.OpenEditor(request));
    auto* edit = dynamic_cast<CMTextEdit*>(opened.get());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->parentWidget(), &host);
    EXPECT_EQ(edit->pos(), QPoint(40, 30));
    // The host is never shown, so isVisible() would be false here; this asks whether the box would
    // appear once the host does.
    EXPECT_TRUE(edit->isVisibleTo(&host));
    // Filling one slot must leave the others empty.
    request.nKind = ScEditorRequest::kText;
    EXPECT_EQ(factory.OpenEditor(request), nullptr);
}

} // namespace
