// What closing the in-place text editor writes into the score: the steps it records and the text they leave,
// for a text left as it was, typed into, emptied, moved, moved off the page, and for a new text of a tool.

#include "editor/texts/CInPlaceEditorFactory.h"
#include "editor/texts/CTextEdit.h"
#include "editor/texts/CTextEditWidget.h"
#include "foundation/draw/CMDC.h"
#include "foundation/strings/CMStringList.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/graphics/CScCustomSymbolMsg.h"
#include "score/parts/CScDefPartScoreList.h"
#include "score/parts/CScPartList.h"
#include "score/parts/CScPartScore.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/texts/CScTextMsg.h"
#include "score/texts/CTextEditView.h"
#include "settings/strings/StringTables.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace {

class TextWriteBackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateStringTableRegistry();
        score = kit::MakeNewScore({QStringLiteral("Flute")}, 4);
        page = score->GetFirstPageWithSystem();
        ASSERT_NE(page, nullptr);
        score->GetEdit()->SetEditView(&view);
        score->GetEdit()->SetEditViewDC(&dc);
    }
    void TearDown() override
    {
        score->GetEdit()->SetEditView(nullptr);
        score->GetEdit()->SetEditViewDC(nullptr);
    }
    CScTextMsg* AddText(const QString& words)
    {
        CMTE_FontInfo font;
        font.faceName = CMString(QStringLiteral("Liberation Sans"));
        font.nSize = 14;
        auto* text = CScTextMsg::CreateFromString(words, font);
        if (!text)
            return nullptr;
        text->SetSuperObject(page);
        page->AddSubObject(text);
        text->SetOffsetPoint(CMPoint(600, 400));
        // A frame wider than what is typed: typing alone does not change it.
        text->SetWidth(2400);
        text->SetHeight(400);
        score->GetActionManager()->Reset();
        return text;
    }
    std::unique_ptr<CTextEdit> Open(CScTextMsg* text)
    {
        ScEditorRequest request;
        request.nKind = ScEditorRequest::kText;
        request.pScore = score.get();
        request.pObject = text;
        request.pViewDC = &dc;
        const CMPoint origin = text ? GetPositionOnPages(text) : page->GetAbsolutePos() + CMPoint(800, 1200);
        request.rect = QRect(QPoint(dc.LPtoDP(origin)), QSize(200, 40));
        return std::unique_ptr<CTextEdit>(dynamic_cast<CTextEdit*>(CTextEdit::Make(request)));
    }
    int Steps() { return score->GetActionManager()->GetPosition(); }
    // A drag on the box's frame as the mouse makes it: a hover over the grabbed place, a press, the move that
    // takes the anchor and the move by the distance.
    static void DragFrame(QWidget* frame, QPoint grab, QPoint distance)
    {
        const auto send = [frame](QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
            const QPointF global = QPointF(QPoint(1000, 1000) + local);
            const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, QPointF(local), QPointF(local), global, button, buttons, Qt::NoModifier);
            QApplication::sendEvent(frame, &event);
        };
        send(QEvent::MouseMove, grab, Qt::NoButton);
        send(QEvent::MouseButtonPress, grab, Qt::LeftButton);
        send(QEvent::MouseMove, grab, Qt::LeftButton);
        send(QEvent::MouseMove, grab + distance, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, grab + distance, Qt::NoButton);
    }
    QList<CScTextMsg*> TextsIn(CScObjectList* holder)
    {
        QList<CScTextMsg*> texts;
        for (CScObject* sub = holder->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* text = qobject_cast<CScTextMsg*>(sub); text && !text->IsDeleted())
                texts.append(text);
        }
        return texts;
    }
    QList<CScTextMsg*> PageTexts()
    {
        QList<CScTextMsg*> texts;
        for (CScObject* sub = page->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* text = qobject_cast<CScTextMsg*>(sub); text && !text->IsDeleted())
                texts.append(text);
        }
        return texts;
    }

    std::unique_ptr<CScScore> score;
    CScPage* page = nullptr;
    QWidget view;
    CMDC dc;
};

TEST_F(TextWriteBackTest, ClosingRecordsWhatTheUserDid)
{
    struct Case
    {
        const char* name;
        const char* typed;     // null: left as it was
        QPoint moveBy;         // device pixels, at 100 % four model units each
        bool deleted;
        int steps;
        const char* result;
        CMPoint shift;         // of the text's place
    };
    const Case cases[] = {
        {"unchanged", nullptr, QPoint(), false, 0, "Andante", CMPoint()},
        {"typed", "Andante cantabile", QPoint(), false, 1, "Andante cantabile", CMPoint()},
        {"emptied", "", QPoint(), true, 1, "", CMPoint()},
        {"blank", "   ", QPoint(), true, 1, "", CMPoint()},
        {"one space", " ", QPoint(), true, 1, "", CMPoint()},
        // Only what an emptied box leaves behind is blank: two spaces or a line break were typed.
        {"two spaces", "  ", QPoint(), false, 1, "  ", CMPoint()},
        {"a line break", "\n", QPoint(), false, 1, "\n", CMPoint()},
        {"moved", nullptr, QPoint(25, 10), false, 1, "Andante", CMPoint(100, 40)},
        {"typed and moved", "Largo", QPoint(-10, 5), false, 1, "Largo", CMPoint(-40, 20)},
        {"off the page", nullptr, QPoint(-20000, 0), true, 1, "", CMPoint()},
        {"typed and off the page", "Largo", QPoint(-20000, 0), true, 1, "", CMPoint()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScTextMsg* text = AddText(QStringLiteral("Andante"));
        ASSERT_NE(text, nullptr);
        const CMPoint place = text->GetOffsetPoint();
        const QByteArray block = text->GetBuffer();
        std::unique_ptr<CTextEdit> edit = Open(text);
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(text->IsUnDrawed());
        if (c.typed)
            edit->ReplaceText(QString::fromLatin1(c.typed));
        edit->move(edit->pos() + c.moveBy);
        edit->CloseEdit();
        EXPECT_FALSE(text->IsUnDrawed());
        EXPECT_EQ(Steps(), c.steps);
        EXPECT_EQ(text->IsDeleted(), c.deleted);
        if (!c.deleted) {
            EXPECT_EQ(QString(text->GetText()), QString::fromLatin1(c.result));
            EXPECT_EQ(text->GetOffsetPoint(), place + c.shift);
            EXPECT_EQ(text->GetSuperObject(), page);
        }
        // Undo gives the text back as it was.
        while (score->GetActionManager()->CanUndo())
            score->GetActionManager()->Undo();
        EXPECT_FALSE(text->IsDeleted());
        EXPECT_EQ(text->GetBuffer(), block);
        EXPECT_EQ(text->GetOffsetPoint(), place);
        text->SetNoUndoable(true);
        page->RemoveSubObject(text, true);
    }
}

TEST_F(TextWriteBackTest, TypingPastTheFrameGrowsItInTheSameStepAndKeepsEachCharactersFormat)
{
    CScTextMsg* text = AddText(QStringLiteral("Presto"));
    ASSERT_NE(text, nullptr);
    text->SetWidth(100);
    text->SetHeight(40);
    text->SetSizePercent(50);
    score->GetActionManager()->Reset();
    std::unique_ptr<CTextEdit> edit = Open(text);
    CTextEditView* field = edit->GetTextEditView();
    field->SetCaretPos(field->GetUnitCount() - 1);
    CTextStyle bold = *field->GetStyleAt(0);
    bold.SetFontStyle(1);
    bold.SetFontSize(30);
    field->SetInsertStyle(bold);
    field->InsertString(QStringLiteral(" assai"));
    edit->CloseEdit();
    // "MOFS" for the words holding "MgMv" for the frame: one step, as one Undo takes back the whole edit.
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(QString(text->GetText()), QStringLiteral("Presto assai"));
    // The frame is kept at size percent 100: the text measured at 100 %, whatever its size on the page.
    CMDC measuring;
    ASSERT_TRUE(measuring.BeginPaint(nullptr, CMRect()));
    const CMRect extent = CMTextEditor::GetDataExtent(&measuring, text->GetBuffer(), nullptr, nullptr, 100);
    measuring.EndPaint();
    EXPECT_EQ(text->GetWidth(), extent.Width() + 16);
    CTextEditView check;
    check.InitText();
    ASSERT_TRUE(check.LoadRichText(text->GetBuffer(), nullptr, nullptr));
    EXPECT_EQ(check.GetStyleAt(0)->GetFontStyle() & 1, 0);
    EXPECT_EQ(check.GetStyleAt(8)->GetFontStyle() & 1, 1);
    EXPECT_EQ(check.GetStyleAt(8)->GetFontSize(), 30);
    score->GetActionManager()->Undo();
    EXPECT_EQ(text->GetWidth(), 100);
    EXPECT_EQ(text->GetHeight(), 40);
    EXPECT_EQ(QString(text->GetText()), QStringLiteral("Presto"));
    EXPECT_FALSE(score->GetActionManager()->CanUndo());
}

// A title stands in the first system's column: typing past its frame grows the frame ("TxMv") inside the step
// of the words, so one Undo gives back both the words and the frame.
TEST_F(TextWriteBackTest, ATitleTypedPastItsFrameIsTakenBackByOneUndo)
{
    CScGuideBar* column = score->GetStaffAt(0)->GetBarAt(0)->GetSuperGuideBar();
    ASSERT_NE(column, nullptr);
    CMTE_FontInfo font;
    font.faceName = CMString(QStringLiteral("Liberation Sans"));
    font.nSize = 20;
    CScTextMsg* title = CScTextMsg::MakeTextMsg(column, QStringList{QStringLiteral("Try Title")}, font,
                                                CScTextMsg::kKindTitle);
    ASSERT_NE(title, nullptr);
    score->GetActionManager()->Reset();
    const QByteArray block = title->GetBuffer();
    const int width = title->GetWidth();
    const int x = title->GetPosX();
    std::unique_ptr<CTextEdit> edit = Open(title);
    ASSERT_NE(edit, nullptr);
    CTextEditView* field = edit->GetTextEditView();
    field->SetCaretPos(field->GetUnitCount() - 1);
    field->InsertString(QStringLiteral(" X"));
    edit->CloseEdit();
    EXPECT_EQ(QString(title->GetText()), QStringLiteral("Try Title X"));
    EXPECT_GT(title->GetWidth(), width);
    EXPECT_LT(title->GetPosX(), x) << "centred, the wider frame starts further left";
    EXPECT_EQ(Steps(), 1);

    score->GetActionManager()->Undo();
    EXPECT_EQ(title->GetBuffer(), block);
    EXPECT_EQ(title->GetWidth(), width);
    EXPECT_EQ(title->GetPosX(), x);
    EXPECT_FALSE(score->GetActionManager()->CanUndo());
}

// Loaded only to be laid out again after a change of its fonts, a text keeps its words and takes a frame that
// fits them, smaller as well as larger, in the caller's step.
TEST_F(TextWriteBackTest, AReformattedTextTakesAFrameThatFitsItsText)
{
    CScTextMsg* text = AddText(QStringLiteral("Vivace"));
    ASSERT_NE(text, nullptr);
    const QByteArray block = text->GetBuffer();
    CInPlaceEditorFactory factory;
    factory.SetMaker(ScEditorRequest::kText, &CTextEdit::Make);
    ScEditWidgets::Register(&factory);
    score->PassTextThroughEditor(text);
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(text->GetBuffer(), block);
    EXPECT_LT(text->GetWidth(), 2400);
    EXPECT_GT(text->GetWidth(), 16);
    const int fitted = text->GetWidth();
    score->PassTextThroughEditor(text);
    EXPECT_EQ(Steps(), 1) << "a text that fits already records nothing";
    EXPECT_EQ(text->GetWidth(), fitted);
    EXPECT_EQ(score->GetEdit()->GetTextEdit(), nullptr);
    ScEditWidgets::Unregister(&factory);
}

// Laid out again after a change of its fonts, a text that shows nothing (empty, one space or three) is
// deleted in one step; two spaces are kept.
TEST_F(TextWriteBackTest, AReformattedBlankTextIsDeleted)
{
    struct Case
    {
        const char* words;
        bool deleted;
    };
    const Case cases[] = {{" ", true}, {"   ", true}, {"  ", false}, {"Vivace", false}};
    CInPlaceEditorFactory factory;
    factory.SetMaker(ScEditorRequest::kText, &CTextEdit::Make);
    ScEditWidgets::Register(&factory);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        CScTextMsg* text = AddText(QString::fromLatin1(c.words));
        ASSERT_NE(text, nullptr);
        score->PassTextThroughEditor(text);
        EXPECT_EQ(text->IsDeleted(), c.deleted);
        EXPECT_EQ(PageTexts().contains(text), !c.deleted);
        if (c.deleted) {
            EXPECT_EQ(Steps(), 1);
            EXPECT_EQ(QString(score->GetActionManager()->GetUndoName(1)), QString(LoadTableString(4, 123)));
            score->GetActionManager()->Undo();
            EXPECT_TRUE(PageTexts().contains(text));
        }
    }
    ScEditWidgets::Unregister(&factory);
}

// A line typed wider than the 16-bit frame field can hold gives the widest frame, never a wrapped one.
TEST_F(TextWriteBackTest, AFrameWiderThanTheFieldIsClampedNotWrapped)
{
    CScTextMsg* text = AddText(QStringLiteral("Coda"));
    ASSERT_NE(text, nullptr);
    std::unique_ptr<CTextEdit> edit = Open(text);
    edit->ReplaceText(QString(3000, QLatin1Char('W')));
    edit->CloseEdit();
    ASSERT_EQ(QString(text->GetText()).size(), 3000);
    EXPECT_EQ(text->GetWidth(), 32767);
    EXPECT_GT(text->GetHeight(), 0);
}

TEST_F(TextWriteBackTest, ATechniqueTypedOverAnotherTakesItsPlace)
{
    CScTextMsg* text = AddText(QStringLiteral("pizz."));
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->ApplyPlayingTechnique(), 0);
    ASSERT_NE(text->GetEffect(), nullptr);
    score->GetActionManager()->Reset();
    std::unique_ptr<CTextEdit> edit = Open(text);
    edit->ReplaceText(QStringLiteral("dolce"));
    edit->CloseEdit();
    // A text that names no technique any more switches no sound.
    EXPECT_EQ(text->GetEffect(), nullptr);
    score->GetActionManager()->Undo();
    EXPECT_NE(text->GetEffect(), nullptr);
}

TEST_F(TextWriteBackTest, ANewTextOfAToolIsMadeUnderThePageInOneStep)
{
    struct Case
    {
        const char* name;
        unsigned char kind;
        const char* typed;
        bool made;
    };
    const Case cases[] = {
        {"common", CScTextMsg::kKindCommon, "Allegro", true},
        {"title", CScTextMsg::kKindTitle, "Sonatina", true},
        {"blank", CScTextMsg::kKindCommon, "   ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* tool = qobject_cast<CScTextMsg*>(score->GetEdit()->BeginCreateObject(&CScTextMsg::staticMetaObject));
        ASSERT_NE(tool, nullptr);
        tool->SetKind(c.kind);
        // The frame the tool's drag drew.
        tool->SetWidth(1000);
        tool->SetHeight(300);
        // A text selected before the box opens is not what is typed now.
        CScTextMsg* selected = AddText(QStringLiteral("Andante"));
        score->GetSelect()->AddSelectObject(selected, true);
        score->GetActionManager()->Reset();
        const int before = PageTexts().size();
        std::unique_ptr<CTextEdit> edit = Open(nullptr);
        ASSERT_NE(edit, nullptr);
        EXPECT_FALSE(score->GetSelect()->IsAnySelected());
        EXPECT_EQ(Steps(), 0) << "no step of its own";
        EXPECT_EQ(edit->GetEditTextKind(), c.kind);
        edit->ReplaceText(QString::fromLatin1(c.typed));
        edit->CloseEdit();
        const QList<CScTextMsg*> texts = PageTexts();
        if (!c.made) {
            EXPECT_EQ(texts.size(), before);
            EXPECT_EQ(Steps(), 0);
            continue;
        }
        ASSERT_EQ(texts.size(), before + 1);
        CScTextMsg* made = texts.last();
        EXPECT_EQ(QString(made->GetText()), QString::fromLatin1(c.typed));
        EXPECT_EQ(made->GetKind(), c.kind);
        // Where the box stood: 800, 1200 into the page (to the pixel the box stands on).
        EXPECT_NEAR(made->GetOffsetPoint().x(), 800, 2);
        EXPECT_NEAR(made->GetOffsetPoint().y(), 1200, 2);
        EXPECT_EQ(made->GetSuperObject(), page);
        EXPECT_EQ(made->GetWidth(), 1000);
        EXPECT_GE(made->GetHeight(), 300);
        EXPECT_EQ(Steps(), 1);
        EXPECT_EQ(QString(score->GetActionManager()->GetUndoName(1)), QString(LoadTableString(4, 126)));
        score->GetActionManager()->Undo();
        EXPECT_EQ(PageTexts().size(), before);
    }
    score->GetEdit()->EndEdit(false);
}

// The box is moved by its border and sized by its handles, and closing writes the new place and frame back in
// one step that Undo takes back.
TEST_F(TextWriteBackTest, TheBoxIsMovedByItsBorderAndSizedByItsHandles)
{
    struct Case
    {
        const char* name;
        QPoint grab;     // in the frame, left of the typing field or on the bottom-right handle
        QPoint distance; // device pixels, four model units each at 100 %
        CMPoint shift;   // of the text's place
        QSize field;     // the typing field after the drag, opened at 200 by 40 pixels
        QSize frame;     // the text's frame after closing: a sized box's own size, four units a pixel
    };
    const Case cases[] = {
        {"border", QPoint(2, 12), QPoint(25, 10), CMPoint(100, 40), QSize(200, 40), QSize(2400, 400)},
        {"corner handle", QPoint(-3, -3), QPoint(30, 20), CMPoint(), QSize(230, 60), QSize(920, 240)},
        // No smaller than a line needs: 48 by 28 pixels of typing field.
        {"shrunk to nothing", QPoint(-3, -3), QPoint(-1000, -1000), CMPoint(), QSize(48, 28),
         QSize(192, 112)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScTextMsg* text = AddText(QStringLiteral("Andante"));
        ASSERT_NE(text, nullptr);
        const CMPoint place = text->GetOffsetPoint();
        std::unique_ptr<CTextEdit> edit = Open(text);
        ASSERT_NE(edit, nullptr);
        const QPoint opened = edit->pos();
        // Negative grab points count from the bottom-right corner.
        const QPoint grab = c.grab.x() < 0 ? QPoint(edit->width(), edit->height()) + c.grab : c.grab;
        DragFrame(edit.get(), grab, c.distance);
        EXPECT_EQ(edit->GetTextRect().size(), c.field);
        EXPECT_EQ(edit->GetTextWidget()->size(), c.field);
        if (c.shift != CMPoint())
            EXPECT_EQ(edit->pos(), opened + c.distance);
        else
            EXPECT_EQ(edit->pos(), opened);
        edit->CloseEdit();
        EXPECT_EQ(Steps(), 1);
        EXPECT_EQ(text->GetOffsetPoint(), place + c.shift);
        EXPECT_EQ(text->GetWidth(), c.frame.width());
        EXPECT_EQ(text->GetHeight(), c.frame.height());
        score->GetActionManager()->Undo();
        EXPECT_EQ(text->GetOffsetPoint(), place);
        EXPECT_EQ(text->GetWidth(), 2400);
        EXPECT_EQ(text->GetHeight(), 400);
        text->SetNoUndoable(true);
        page->RemoveSubObject(text, true);
    }
}

// Typing fits the box to the words again, but a box the user made larger stays as large.
TEST_F(TextWriteBackTest, TypingAfterSizingTheBoxKeepsTheSizeTheUserGaveIt)
{
    CScTextMsg* text = AddText(QStringLiteral("Andante"));
    ASSERT_NE(text, nullptr);
    std::unique_ptr<CTextEdit> edit = Open(text);
    ASSERT_NE(edit, nullptr);
    DragFrame(edit.get(), QPoint(edit->width(), edit->height()) - QPoint(3, 3), QPoint(300, 100));
    const QSize sized = edit->GetTextWidget()->size();
    ASSERT_EQ(sized, QSize(500, 140));
    CTextEditView* field = edit->GetTextEditView();
    field->SetCaretPos(field->GetUnitCount() - 1);
    field->InsertString(QStringLiteral(" assai"));
    EXPECT_EQ(edit->GetTextWidget()->size(), sized);
    edit->CloseEdit();
    EXPECT_EQ(QString(text->GetText()), QStringLiteral("Andante assai"));
    EXPECT_EQ(text->GetWidth(), 2000);
    EXPECT_EQ(text->GetHeight(), 560);
}

// The box keeps its corner on the pages: dragged far off, it stops 5 pixels inside the page.
TEST_F(TextWriteBackTest, TheBoxDraggedOffThePageStopsInsideIt)
{
    CScTextMsg* text = AddText(QStringLiteral("Andante"));
    ASSERT_NE(text, nullptr);
    std::unique_ptr<CTextEdit> edit = Open(text);
    ASSERT_NE(edit, nullptr);
    DragFrame(edit.get(), QPoint(2, 12), QPoint(-5000, -5000));
    const CMPoint corner = dc.DPtoLP(CMPoint(edit->GetTextRect().topLeft())) - page->GetAbsolutePos();
    EXPECT_NEAR(corner.x(), 20, 4);
    EXPECT_NEAR(corner.y(), 20, 4);
    edit->CloseEdit();
    EXPECT_FALSE(text->IsDeleted());
    EXPECT_EQ(text->GetSuperObject(), page);
}

// A word of a bar moved with its box to another bar belongs to that bar, at the same place relative to it.
TEST_F(TextWriteBackTest, AWordOfABarMovedToAnotherBarGoesToThatBar)
{
    CScBar* from = score->GetStaffAt(0)->GetBarAt(0);
    CScBar* to = score->GetStaffAt(0)->GetBarAt(2);
    CMTE_FontInfo font;
    font.faceName = CMString(QStringLiteral("Liberation Sans"));
    font.nSize = 14;
    auto* text = CScTextMsg::CreateFromString(QStringLiteral("dolce"), font);
    ASSERT_NE(text, nullptr);
    text->SetKind(CScTextMsg::kKindExpression);
    text->SetSuperObject(from);
    from->AddSubObject(text);
    text->SetOffsetPoint(CMPoint(40, 200));
    text->SetWidth(600);
    text->SetHeight(200);
    score->GetActionManager()->Reset();
    std::unique_ptr<CTextEdit> edit = Open(text);
    ASSERT_NE(edit, nullptr);
    const CMPoint distance =
        dc.LPtoDP(CScPage::GetBarOriginOnPage(to)) - dc.LPtoDP(CScPage::GetBarOriginOnPage(from));
    edit->move(edit->pos() + QPoint(distance.x(), distance.y()));
    edit->CloseEdit();
    EXPECT_EQ(Steps(), 1);
    EXPECT_TRUE(TextsIn(from).isEmpty());
    ASSERT_EQ(TextsIn(to), QList<CScTextMsg*>({text}));
    EXPECT_EQ(text->GetSuperObject(), to);
    EXPECT_NEAR(text->GetOffsetPoint().x(), 40, 4);
    EXPECT_NEAR(text->GetOffsetPoint().y(), 200, 4);
    score->GetActionManager()->Undo();
    EXPECT_EQ(TextsIn(from), QList<CScTextMsg*>({text}));
    EXPECT_TRUE(TextsIn(to).isEmpty());
    EXPECT_EQ(text->GetOffsetPoint(), CMPoint(40, 200));
}

// A comment stands in every score of the book: moved by its box to another bar, it goes to that bar in the
// part score too, in the same step, and one undo takes both back.
TEST_F(TextWriteBackTest, ACommentMovedToAnotherBarGoesThereInThePartScoreToo)
{
    CScPartScore* part = kit::AddPartScore(score->GetDefPartScoreList(), QStringLiteral("Flute"), 4);
    ASSERT_NE(part, nullptr);
    CScBar* from = score->GetStaffAt(0)->GetBarAt(0);
    CScBar* to = score->GetStaffAt(0)->GetBarAt(2);
    CScBar* partFrom = part->GetStaffAt(0)->GetBarAt(0);
    CScBar* partTo = part->GetStaffAt(0)->GetBarAt(2);
    // The ids the object-id upkeep would give, which pair the two scores' objects.
    for (auto [mainBar, partBar, barId] : {std::tuple{from, partFrom, 2}, std::tuple{to, partTo, 4}}) {
        CScObject* mainStep = mainBar;
        for (CScObject* partStep = partBar; partStep && mainStep && !qobject_cast<CScPartList*>(partStep);
             partStep = partStep->GetSuperObject(), mainStep = mainStep->GetSuperObject()) {
            const short id = static_cast<short>(partStep == partBar ? barId : 2);
            partStep->SetObjectID(id);
            mainStep->SetObjectID(id);
        }
    }
    CMTE_FontInfo font;
    font.faceName = CMString(QStringLiteral("Liberation Sans"));
    font.nSize = 14;
    auto make = [&](CScBar* bar) {
        auto* text = CScTextMsg::CreateFromString(QStringLiteral("check the tempo"), font);
        text->SetKind(CScTextMsg::kKindHilite);
        text->SetSuperObject(bar);
        bar->AddSubObject(text);
        text->SetOffsetPoint(CMPoint(40, -300));
        text->SetWidth(900);
        text->SetHeight(200);
        text->SetObjectID(7);
        bar->SetMaxSubObjectID(7);
        return text;
    };
    CScTextMsg* text = make(from);
    CScTextMsg* partText = make(partFrom);
    ASSERT_EQ(FindSameObjectInScore(part, text), partText);
    score->GetSelect()->SelectObject(text, 0, true);
    score->GetActionManager()->Reset();

    std::unique_ptr<CTextEdit> edit = Open(text);
    ASSERT_NE(edit, nullptr);
    const CMPoint distance =
        dc.LPtoDP(CScPage::GetBarOriginOnPage(to)) - dc.LPtoDP(CScPage::GetBarOriginOnPage(from));
    edit->move(edit->pos() + QPoint(distance.x(), distance.y()));
    edit->CloseEdit();
    ASSERT_EQ(TextsIn(to).size(), 1);
    EXPECT_TRUE(TextsIn(from).isEmpty());
    EXPECT_TRUE(TextsIn(partFrom).isEmpty()) << "the part score's comment left the old bar";
    ASSERT_EQ(TextsIn(partTo).size(), 1) << "and stands in the new one";
    CScTextMsg* moved = TextsIn(partTo).front();
    EXPECT_EQ(QString(moved->GetPlainText(false)), QStringLiteral("check the tempo"));
    EXPECT_EQ(moved->GetKind(), CScTextMsg::kKindHilite);
    // Each score lays its bar out on its own: the copy keeps the main score's time in the bar and its height.
    EXPECT_EQ(moved->GetTimePosition(), TextsIn(to).front()->GetTimePosition());
    EXPECT_EQ(moved->GetOffsetPoint().y(), TextsIn(to).front()->GetOffsetPoint().y());
    EXPECT_EQ(FindSameObjectInScore(part, TextsIn(to).front()), moved) << "the two stay paired";
    score->GetActionManager()->Undo();
    EXPECT_EQ(TextsIn(from).size(), 1);
    EXPECT_EQ(TextsIn(partFrom).size(), 1);
    EXPECT_TRUE(TextsIn(partTo).isEmpty());
}

// A text of the page held by the page's holder of loose marks stays the page's when its box is moved over a
// bar.
TEST_F(TextWriteBackTest, APageTextMovedOverABarStaysWithThePage)
{
    CScBar* holder = page->GetAuxiSystemFirstBar();
    ASSERT_NE(holder, nullptr);
    CMTE_FontInfo font;
    font.faceName = CMString(QStringLiteral("Liberation Sans"));
    font.nSize = 14;
    auto* text = CScTextMsg::CreateFromString(QStringLiteral("Andante"), font);
    ASSERT_NE(text, nullptr);
    text->SetSuperObject(holder);
    holder->AddSubObject(text);
    text->SetOffsetPoint(CMPoint(600, 100) - CScPage::GetBarOriginOnPage(holder));
    text->SetWidth(600);
    text->SetHeight(200);
    ASSERT_TRUE(text->IsPageAnchored());
    score->GetActionManager()->Reset();
    std::unique_ptr<CTextEdit> edit = Open(text);
    ASSERT_NE(edit, nullptr);
    // Onto the first bar of the staff.
    CScBar* bar = score->GetStaffAt(0)->GetBarAt(1);
    const CMPoint distance = dc.LPtoDP(CScPage::GetBarOriginOnPage(bar)) -
                             dc.LPtoDP(GetPositionOnPages(text) - page->GetAbsolutePos());
    edit->move(edit->pos() + QPoint(distance.x(), distance.y()));
    edit->CloseEdit();
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(text->GetSuperObject(), holder);
    EXPECT_TRUE(text->IsPageAnchored());
    EXPECT_TRUE(TextsIn(bar).isEmpty());
}

// A text that goes while its box is open (a command, an undo) leaves what was typed as a new text in its
// place; a box left untouched does not bring the text back.
TEST_F(TextWriteBackTest, WordsTypedOverATextThatWentAreKeptAsANewText)
{
    struct Case
    {
        const char* name;
        bool typed;
        // Deleted inside an edit step the text stays, marked deleted, for Undo; outside one it is freed.
        bool inStep;
    };
    for (const Case& c :
         {Case{"typed, freed", true, false}, Case{"typed, deleted in a step", true, true},
          Case{"untouched, freed", false, false}, Case{"untouched, deleted in a step", false, true}}) {
        SCOPED_TRACE(c.name);
        const bool typed = c.typed;
        CScTextMsg* text = AddText(QStringLiteral("Andante"));
        ASSERT_NE(text, nullptr);
        const CMPoint place = text->GetOffsetPoint();
        std::unique_ptr<CTextEdit> edit = Open(text);
        ASSERT_NE(edit, nullptr);
        if (typed)
            edit->ReplaceText(QStringLiteral("Adagio"));
        const QPointer<CScTextMsg> guard(text);
        if (c.inStep) {
            CMString name(QStringLiteral("Delete"));
            ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("TxDl"), score.get(), &name, true));
            text->Delete(true);
            CScActionProcess::EndProcess(true, score.get(), nullptr, true);
        } else {
            page->RemoveSubObject(text, true);
        }
        edit->CloseEdit();
        const QList<CScTextMsg*> texts = PageTexts();
        if (!typed) {
            EXPECT_TRUE(texts.isEmpty());
            continue;
        }
        ASSERT_EQ(texts.size(), 1);
        EXPECT_NE(texts.first(), guard.data());
        EXPECT_EQ(QString(texts.first()->GetText()), QStringLiteral("Adagio"));
        EXPECT_NEAR(texts.first()->GetOffsetPoint().x(), place.x(), 2);
        EXPECT_NEAR(texts.first()->GetOffsetPoint().y(), place.y(), 2);
        EXPECT_EQ(texts.first()->GetWidth(), 2400);
        texts.first()->SetNoUndoable(true);
        page->RemoveSubObject(texts.first(), true);
    }
}

// The expression tool holding a prepared expression puts a copy into the bar under each press.
TEST_F(TextWriteBackTest, APreparedExpressionIsCopiedIntoTheBarUnderEachPressInOneStepEach)
{
    auto* tool = qobject_cast<CScTextMsg*>(score->GetEdit()->BeginCreateObject(&CScTextMsg::staticMetaObject));
    ASSERT_NE(tool, nullptr);
    tool->SetKind(CScTextMsg::kKindExpression);
    tool->SetText(CMString(QStringLiteral("dolce")));
    tool->SetSuperObject(page);
    score->GetActionManager()->Reset();
    const auto copiesIn = [](CScBar* bar) {
        QList<CScTextMsg*> texts;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* text = qobject_cast<CScTextMsg*>(sub); text && !text->IsDeleted())
                texts.append(text);
        }
        return texts;
    };
    CScBar* bars[2] = {score->GetStaffAt(0)->GetBarAt(1), score->GetStaffAt(0)->GetBarAt(2)};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const CMPoint at = CScPage::GetBarOriginOnPage(bars[i]) + CMPoint(30, 20);
        QPoint press(at.x(), at.y());
        EXPECT_TRUE(tool->MouseDown(&dc, &press, 0));
        const QList<CScTextMsg*> copies = copiesIn(bars[i]);
        ASSERT_EQ(copies.size(), 1);
        EXPECT_NE(copies.first(), tool);
        EXPECT_EQ(QString(copies.first()->GetText()), QStringLiteral("dolce"));
        EXPECT_EQ(copies.first()->GetKind(), CScTextMsg::kKindExpression);
        EXPECT_EQ(copies.first()->GetOffsetPoint(), CMPoint(30, 20));
        EXPECT_FALSE(copies.first()->IsEditStarted());
        EXPECT_EQ(Steps(), i + 1);
        EXPECT_EQ(QString(score->GetActionManager()->GetUndoName(1)), QString(LoadTableString(4, 191)));
    }
    score->GetActionManager()->Undo();
    EXPECT_TRUE(copiesIn(bars[1]).isEmpty());
    EXPECT_EQ(copiesIn(bars[0]).size(), 1);
    score->GetEdit()->EndEdit(false);
}

// A press of a text tool on a text opens that text again; on a text that is a member of a grouped symbol it
// starts a new frame instead: the group is placed and edited as one, not through its members.
TEST_F(TextWriteBackTest, AToolPressOnATextOpensItAgainButNotOnATextInsideAGroupedSymbol)
{
    CInPlaceEditorFactory factory;
    factory.SetMaker(ScEditorRequest::kText, &CTextEdit::Make);
    ScEditWidgets::Register(&factory);
    struct Case
    {
        const char* name;
        bool grouped;
    };
    for (const Case& c : {Case{"free", false}, Case{"grouped", true}}) {
        SCOPED_TRACE(c.name);
        CScTextMsg* text = AddText(QStringLiteral("Andante"));
        ASSERT_NE(text, nullptr);
        if (c.grouped) {
            auto* group = new CScCustomSymbolMsg(page);
            page->AddSubObject(group);
            group->SetOffsetPoint(CMPoint(600, 400));
            page->RemoveSubObject(text, false);
            text->SetSuperObject(group);
            group->AddSubObject(text);
            text->SetOffsetPoint(CMPoint(0, 0));
        }
        auto* tool = qobject_cast<CScTextMsg*>(score->GetEdit()->BeginCreateObject(&CScTextMsg::staticMetaObject));
        ASSERT_NE(tool, nullptr);
        tool->SetSuperObject(page);
        // Onto the first point of the letters the text is hit on.
        QPoint inside(-1, -1);
        for (int y = 0; y < 400 && inside.x() < 0; y += 10) {
            for (int x = 0; x < 400 && inside.x() < 0; x += 10) {
                QPoint local(x, y);
                if (text->HitPart(&dc, &local) == 0)
                    inside = QPoint(x, y);
            }
        }
        ASSERT_GE(inside.x(), 0);
        QPoint press = QPoint(600, 400) + inside;
        EXPECT_TRUE(tool->MouseDown(&dc, &press, 0));
        EXPECT_EQ(tool->IsEditStarted(), c.grouped);
        EXPECT_EQ(score->GetEdit()->GetTextEdit() != nullptr, !c.grouped);
        score->GetEdit()->EndEdit(false);
        CScObject* added = text->GetSuperObject() == page ? static_cast<CScObject*>(text) : text->GetSuperObject();
        added->SetNoUndoable(true);
        page->RemoveSubObject(added, true);
    }
    ScEditWidgets::Unregister(&factory);
}

} // namespace
