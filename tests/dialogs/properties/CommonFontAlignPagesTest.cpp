// The Common, Font and Align pages of the property window over a real score in an offscreen view, with the
// flute's part score made from it: each change the user makes is one undo step that the part score repeats,
// and refilling a page from the selection never writes.
#include "dialogs/prefs/CDlgZoom.h"
#include "dialogs/properties/CProperty_AlignView.h"
#include "dialogs/properties/CProperty_CommonView.h"
#include "dialogs/properties/CProperty_FontView.h"
#include "dialogs/properties/PropertyPageProtocol.h"

#include "editor/ViewCommandFixture.h"

#include "editor/texts/CInPlaceEditorFactory.h"
#include "editor/texts/CLyricEdit.h"
#include "editor/texts/CMTextEdit.h"
#include "editor/texts/CStaffNameEdit.h"
#include "editor/texts/CTextEdit.h"
#include "foundation/draw/CMFont.h"
#include "score/barsymbols/CScCodaMsg.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/graphics/CScRotatedTextMsg.h"
#include "score/parts/CScPartList.h"
#include "score/root/PlacementRecords.h"
#include "score/spacing/CScGuideBar.h"
#include "score/dynamics/CScExpressionMsg.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/spanners/CScGlissandoMsg.h"
#include "score/texts/CScLyricMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/parts/CScPartScore.h"
#include "score/selection/CScSelectItem.h"
#include "score/staves/CScStaff.h"
#include "score/staves/CScStaffNameAliasMsg.h"
#include "score/staves/CScStaffNameMsg.h"
#include "score/structure/CScSystemStaff.h"
#include "score/structure/CScBar.h"
#include "score/texts/CMTE_FontInfo.h"
#include "score/texts/CScTextMsg.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

using editortest::ViewCommandTest;

// Fixture with a main score and a part score made from its part 0. Bar() and Chord() reach objects
// of the main score, while PartChord() and PartText() find the matching copies in the part score.
// The usual course of a test is to select something, build a page and refill it with
// OnCmd_Update(), note UndoSteps(), drive a control, and then compare the undo count, the main
// score and the part score.
class CommonFontAlignPagesTest : public ViewCommandTest
{
protected:
    void SetUp() override
    {
        ViewCommandTest::SetUp();
        // Two texts in the flute's second bar, of the kind that part scores copy, made before the part score.
        text1 = AddText(Bar(0, 1), "Allegro", 40, -300);
        text2 = AddText(Bar(0, 1), "dolce", 400, -300);
        text3 = AddText(Bar(0, 2), "poco", 100, -300);
        part = score->CreatePartScore(0);
        ASSERT_NE(part, nullptr);
        // Drops the steps recorded while the score was built, so that a test's Undo() cannot reach
        // back into the set-up.
        score->GetActionManager()->Reset();
    }

    static CScTextMsg* AddText(CScBar* bar, const char* text, int x, int y)
    {
        auto* object = new CScTextMsg(bar);
        // Part scores copy texts of this kind; PartText() relies on such a copy being there.
        object->SetKind(CScTextMsg::kMirroredKind);
        object->SetText(CMString(QString::fromUtf8(text)));
        bar->AddSubObject(object);
        object->SetOffsetPoint(x, y);
        return object;
    }

    // Returns the chord at a position in the part score's first bar. Just chords are counted, so
    // other objects between them do not shift the index: for index 1 the first chord moves seen
    // from 0 to 1 and the second one matches. Returns null when the bar holds fewer chords, so a
    // test must check the result before it uses a chord it is not sure of.
    CScStem* PartChord(int index)
    {
        int seen = 0;
        for (CScObject* sub = part->GetStaffAt(0)->GetBarAt(0)->GetFirstSubObject(); sub;
             sub = sub->GetNextObject())
            if (auto* chord = qobject_cast<CScStem*>(sub); chord && seen++ == index)
                return chord;
        return nullptr;
    }

    // Finds a text in a bar of the part score by its content, because the copy is a different
    // object from the main score's text. The first match wins, so texts in one bar need different
    // words. Null means that the bar holds no such text, which the page anchor test uses as proof
    // that the copy has left its bar.
    CScTextMsg* PartText(int bar, const QString& content)
    {
        for (CScObject* sub = part->GetStaffAt(0)->GetBarAt(bar)->GetFirstSubObject(); sub;
             sub = sub->GetNextObject())
            if (auto* text = qobject_cast<CScTextMsg*>(sub); text && text->GetText() == content)
                return text;
        return nullptr;
    }

    // Runs the action while the modal dialog of the class it opens is handled by the handler.
    template <class Dialog>
    static void WithDialog(const std::function<void(Dialog*)>& handle, const std::function<void()>& action)
    {
        bool handled = false;
        // The timer is queued before the action runs and fires once the event loop turns, which
        // happens inside the modal dialog's own loop while the action is still blocked there. That
        // is why the lambda may capture the locals by reference. The handler has to close the
        // dialog with accept() or reject(), or the action would not return. A failed assertion in
        // the lambda leaves just the lambda, and handled then stays false.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            handled = true;
            handle(dialog);
        });
        action();
        // Fails when the action opened no dialog, since the timer then had no event loop to run
        // in.
        EXPECT_TRUE(handled) << "the dialog was opened";
    }

    // A selection as the user makes it: in a transaction of its own, which the part score follows.
    void Select(const QVector<CScObject*>& objects)
    {
        CMPtrArray array;
        for (CScObject* object : objects)
            array.Add(object);
        // Clearing first makes the new selection replace the old one instead of adding to it. The
        // selection runs as a transaction, so tests that count undo steps take their starting
        // count after this call.
        score->GetSelect()->ClearSelection(true);
        score->GetSelect()->SelectObjects(1, &array, true);
    }

    void Undo() { score->GetActionManager()->Undo(); }

    // Parent of the pages that the tests create with new. Tests that build a page for each table
    // row delete it at the end of the row, so that a page of an earlier row is not still there to
    // react to the next selection.
    QWidget window;
    CScPartScore* part = nullptr;
    CScTextMsg* text1 = nullptr;
    CScTextMsg* text2 = nullptr;
    CScTextMsg* text3 = nullptr;
};

// The colour behind entry 6 of the page's colour list: tests pick the entry by its index and
// compare the result with this value.
const CMColorRef kRed(255, 0, 0);

// ---- Common page ----

TEST_F(CommonFontAlignPagesTest, RedOnTwoNotesIsOneUndoStepThatThePartScoreRepeats)
{
    Select({Chord(0, 0, 0), Chord(0, 0, 1)});
    auto* page = new CProperty_CommonView(&window);
    page->OnCmd_Update();
    const int steps = UndoSteps();

    // Emitting activated() stands for the user's choice. The signal itself does not move the combo
    // box, so the index 6 checked after the refill shows that the page read the colour back from
    // the selected notes. Both notes change in one step, although each is a separate object.
    emit page->Form().comboBox_Color->activated(6);
    EXPECT_EQ(UndoSteps(), steps + 1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Chord(0, 0, i)->GetFirstNoteHead()->GetColor().rgb(), kRed.rgb()) << i;
        ASSERT_NE(PartChord(i), nullptr);
        EXPECT_EQ(PartChord(i)->GetFirstNoteHead()->GetColor().rgb(), kRed.rgb()) << "part, note " << i;
    }
    // The third note was not selected and must keep its colour.
    EXPECT_NE(Chord(0, 0, 2)->GetFirstNoteHead()->GetColor().rgb(), kRed.rgb());

    page->OnCmd_Update();
    EXPECT_EQ(page->Form().comboBox_Color->currentIndex(), 6);
    Undo();
    EXPECT_NE(Chord(0, 0, 0)->GetFirstNoteHead()->GetColor().rgb(), kRed.rgb());
}

TEST_F(CommonFontAlignPagesTest, AColourFromOtherIsAppliedAndACancelledDialogChangesNothing)
{
    Select({Chord(0, 0, 0)});
    auto* page = new CProperty_CommonView(&window);
    // Kept to prove that rejecting the dialog leaves the note as it was; the unchanged undo count
    // alone would not show a write made outside the undo list.
    const CMColorRef before = Chord(0, 0, 0)->GetFirstNoteHead()->GetColor();
    const int steps = UndoSteps();

    // Entry 12 opens the colour dialog. WithDialog() answers it while activated() is still being
    // handled, so the checks that follow see the finished result.
    WithDialog<QColorDialog>([](QColorDialog* dialog) { dialog->reject(); },
                             [&] { emit page->Form().comboBox_Color->activated(12); });
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_EQ(Chord(0, 0, 0)->GetFirstNoteHead()->GetColor().rgb(), before.rgb());

    const QColor teal(10, 120, 130);
    WithDialog<QColorDialog>(
        [&](QColorDialog* dialog) {
            // The colour must be set before accept(), because accepting closes the dialog with the
            // colour it has at that moment.
            dialog->setCurrentColor(teal);
            dialog->accept();
        },
        [&] { emit page->Form().comboBox_Color->activated(12); });
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(Chord(0, 0, 0)->GetFirstNoteHead()->GetColor().rgb(), teal.rgb());
    EXPECT_EQ(PartChord(0)->GetFirstNoteHead()->GetColor().rgb(), teal.rgb());
    page->OnCmd_Update();
    // The chosen colour is none of the list's fixed ones, so the refill falls back to the entry
    // for other colours.
    EXPECT_EQ(page->Form().comboBox_Color->currentIndex(), CProperty_CommonView::kOtherColorEntry);
}

// A lyric's or a rotated text's letters may carry another colour than the object (the in-place editor colours
// the letters): the combo shows the letters' colour, as it does for a text.
TEST_F(CommonFontAlignPagesTest, TheColourShownForALyricOrRotatedTextIsItsLettersColour)
{
    const CMColorRef black(0, 0, 0);
    const CMColorRef blue(0, 0, 255);
    const struct
    {
        // Names the row in failure messages, as the checks are shared by both kinds of object.
        const char* pszWhat;
        std::function<CScObject*(CScBar*)> make;
    } cases[] = {
        {"lyric",
         [&](CScBar* bar) {
             auto* lyric = new CScLyricMsg(bar);
             lyric->SetText(QStringLiteral("la"));
             bar->AddSubObject(lyric);
             // The order matters: the object is made black first, then the letters get blue
             // through their runs. The assertion after make() confirms that the object's own
             // colour is still black, without which the row would not tell the two colours apart.
             lyric->SetColor(black, false);
             lyric->SetRunsFont(QStringLiteral("Liberation Serif"), 12, 0, blue);
             return static_cast<CScObject*>(lyric);
         }},
        {"rotated text",
         [&](CScBar* bar) {
             auto* text = new CScRotatedTextMsg(bar);
             text->SetWidth(300);
             bar->AddSubObject(text);
             text->SetLineTexts({QStringLiteral("pizz.")});
             CMColorRef letters = blue;
             // Here the letters are coloured first and the object second, with black set on the
             // object alone. SetAttribute takes the value by address, so the colour needs a
             // variable of its own that is not const.
             text->SetAttribute(MakeActionCode("SetC"), 0, &letters);
             text->SetColor(black, false);
             return static_cast<CScObject*>(text);
         }},
    };
    for (const auto& c : cases) {
        CScObject* object = c.make(Bar(0, 2));
        ASSERT_EQ(object->GetColor().rgb(), black.rgb()) << c.pszWhat;
        // Making the object is not part of what is tested, so the undo list starts empty before
        // the selection.
        score->GetActionManager()->Reset();
        Select({object});
        const int steps = UndoSteps();
        auto* page = new CProperty_CommonView(&window);
        page->OnCmd_Update();
        EXPECT_TRUE(page->Form().comboBox_Color->isEnabled()) << c.pszWhat;
        // Entry 8 is blue. A page that read the object's colour would show the entry for black
        // instead.
        EXPECT_EQ(page->Form().comboBox_Color->currentIndex(), 8) << c.pszWhat << ": blue, not black";
        EXPECT_EQ(UndoSteps(), steps) << c.pszWhat;
        delete page;
    }
}

TEST_F(CommonFontAlignPagesTest, ASizeFromTheListIsOneUndoStepThatThePartScoreRepeats)
{
    Select({Chord(0, 0, 0)});
    auto* page = new CProperty_CommonView(&window);
    page->OnCmd_Update();
    EXPECT_EQ(page->Form().comboBox_Zoom->currentText(), QStringLiteral("100%"));
    const int steps = UndoSteps();

    // Entry 3 of the size list stands for 150 percent. The undo further down has to bring both
    // scores back to 100, since the part score repeats the undo as well as the change.
    emit page->Form().comboBox_Zoom->activated(3);
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(Chord(0, 0, 0)->GetFirstNoteHead()->GetSizePercent(), 150);
    ASSERT_NE(PartChord(0), nullptr);
    EXPECT_EQ(PartChord(0)->GetFirstNoteHead()->GetSizePercent(), 150) << "the part score repeats the size";
    Undo();
    EXPECT_EQ(Chord(0, 0, 0)->GetFirstNoteHead()->GetSizePercent(), 100);
    EXPECT_EQ(PartChord(0)->GetFirstNoteHead()->GetSizePercent(), 100);
}

TEST_F(CommonFontAlignPagesTest, AnObjectAt120PercentShowsAnyAndTheZoomDialogStartsAt120)
{
    Select({Chord(0, 0, 0)});
    auto* page = new CProperty_CommonView(&window);
    qint32 rate = 120;
    // Sets the size through the page protocol instead of the list, because the list has no entry
    // for 120 percent and shows "Any" for it. The value goes in by address as a qint32. The
    // starting undo count is read after this call, so that the change is not counted with those
    // made from the page.
    ASSERT_TRUE(PropertyPage::ApplyToSelection(MakeActionCode("SymZ"), 263, &rate));
    const int steps = UndoSteps();
    page->OnCmd_Update();
    EXPECT_EQ(page->Form().comboBox_Zoom->currentText(), QStringLiteral("Any"));
    EXPECT_EQ(UndoSteps(), steps) << "the refill wrote";

    QString shown;
    WithDialog<CDlgZoom>(
        [&](CDlgZoom* dialog) {
            // The dialog's starting text is copied out here and checked after it has closed; the
            // handler then types 85 and confirms.
            shown = dialog->GetZoomText();
            dialog->SetZoomText(QStringLiteral("85"));
            dialog->accept();
        },
        [&] { emit page->Form().comboBox_Zoom->activated(CProperty_CommonView::kAnyZoomEntry); });
    EXPECT_EQ(shown, QStringLiteral("120"));
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(Chord(0, 0, 0)->GetFirstNoteHead()->GetSizePercent(), 85);

    // Cancelled: nothing changes and the list shows the size again.
    WithDialog<CDlgZoom>(
        [](CDlgZoom* dialog) { dialog->reject(); },
        [&] { emit page->Form().comboBox_Zoom->activated(CProperty_CommonView::kAnyZoomEntry); });
    // Still one step above the start: that step is the change to 85, and cancelling added none.
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(Chord(0, 0, 0)->GetFirstNoteHead()->GetSizePercent(), 85);
    EXPECT_EQ(page->GetZoomRate(), 85);

    // The dialog lets a rate outside 10 to 400 stand in its field; confirmed, it changes nothing.
    for (const char* typed : {"5", "999", ""}) {
        WithDialog<CDlgZoom>(
            [typed](CDlgZoom* dialog) {
                dialog->SetZoomText(QString::fromLatin1(typed));
                dialog->accept();
            },
            [&] { emit page->Form().comboBox_Zoom->activated(CProperty_CommonView::kAnyZoomEntry); });
        // 5 lies below the allowed 10 and 999 above the allowed 400, so both leave the note, the
        // page's rate and the undo count at what the change to 85 had made them.
        EXPECT_EQ(UndoSteps(), steps + 1) << typed;
        EXPECT_EQ(Chord(0, 0, 0)->GetFirstNoteHead()->GetSizePercent(), 85) << typed;
        EXPECT_EQ(page->GetZoomRate(), 85) << typed;
    }
}

TEST_F(CommonFontAlignPagesTest, TheZoomDialogTakesOnlyWholeNumbersItCanUse)
{
    CDlgZoom dialog;
    QLineEdit* input = dialog.GetInput();
    for (const char* bad : {"", "0", "-5", "12a"}) {
        // QLineEdit::setText() takes text that the field's validator would refuse from the
        // keyboard, so hasAcceptableInput() is what tells whether the text could be confirmed. 0
        // and -5 are whole numbers but no usable sizes, and 12a is not a number.
        input->setText(QString::fromLatin1(bad));
        EXPECT_FALSE(input->hasAcceptableInput()) << bad;
    }
    dialog.SetZoomText(QStringLiteral("120"));
    EXPECT_TRUE(input->hasAcceptableInput());
    EXPECT_EQ(dialog.GetZoomValue(), 120);
}

TEST_F(CommonFontAlignPagesTest, HidingANoteIsOneUndoStepAndTheRefreshEventShowsIt)
{
    Select({Chord(0, 0, 1)});
    auto* page = new CProperty_CommonView(&window);
    PropertyPage::SendRefreshEvent(page);
    EXPECT_EQ(page->Form().comboBox_ShowHide->currentIndex(), 0);
    const int steps = UndoSteps();

    // setCurrentIndex() does not emit activated(), so a user's choice takes both calls: the first
    // moves the box, the second reports the choice. Together they must add one undo step, not two.
    page->Form().comboBox_ShowHide->setCurrentIndex(1);
    emit page->Form().comboBox_ShowHide->activated(1);
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_FALSE(Chord(0, 0, 1)->IsVisible());
    EXPECT_FALSE(PartChord(1)->IsVisible());

    Undo();
    EXPECT_TRUE(Chord(0, 0, 1)->IsVisible());
    // The note is selected anew after the undo, so that the refresh event has a subject to read.
    Select({Chord(0, 0, 1)});
    PropertyPage::SendRefreshEvent(page);
    EXPECT_EQ(page->Form().comboBox_ShowHide->currentIndex(), 0);
}

TEST_F(CommonFontAlignPagesTest, ABracketIsOneUndoStepAndItalicWritesTheItalicKind)
{
    Select({Chord(0, 0, 0)});
    auto* page = new CProperty_CommonView(&window);
    page->OnCmd_Update();
    EXPECT_FALSE(page->Form().comboBox_BraceKind->isHidden()) << "a note shows the bracket controls";
    const int steps = UndoSteps();

    // For the bracket list a changed index is enough to write the bracket; no activated() is sent
    // here, unlike for colour, size and visibility.
    page->Form().comboBox_BraceKind->setCurrentIndex(3);
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(Chord(0, 0, 0)->GetBracketKind(), 3);
    EXPECT_EQ(PartChord(0)->GetBracketKind(), 3);

    emit page->Form().pushButton_BraceItalic->clicked();
    EXPECT_EQ(UndoSteps(), steps + 2);
    // An italic bracket is stored as its plain kind plus 6: 3 becomes 9. The refill goes the other
    // way, so 9 shows as entry 3 with the italic state on.
    EXPECT_EQ(Chord(0, 0, 0)->GetBracketKind(), 9);
    page->OnCmd_Update();
    EXPECT_TRUE(page->IsItalic());
    EXPECT_EQ(page->Form().comboBox_BraceKind->currentIndex(), 3);
    EXPECT_EQ(UndoSteps(), steps + 2) << "the refill wrote";
}

TEST_F(CommonFontAlignPagesTest, AnItalicBracketShowsItsPlainFormAndItalicOnlyTogglesWhileNoneIsChosen)
{
    // The kind is set on the note directly, before the page exists, so the page can learn of it in
    // no other way than by its refill.
    Chord(0, 0, 0)->SetBracketKind(8);
    Select({Chord(0, 0, 0)});
    auto* page = new CProperty_CommonView(&window);
    const int steps = UndoSteps();
    page->OnCmd_Update();
    // 8 - 6 = 2, so the list shows the plain form and the page remembers italic on the side.
    // Moving the list to 2 during the refill must not count as a choice, or it would write the
    // bracket again.
    EXPECT_EQ(page->Form().comboBox_BraceKind->currentIndex(), 2) << "kind 8 is the italic square brackets";
    EXPECT_TRUE(page->IsItalic());
    EXPECT_TRUE(page->Form().pushButton_BraceItalic->styleSheet().startsWith(QLatin1String("font: italic;")));
    EXPECT_EQ(UndoSteps(), steps) << "the refill wrote";

    // With the italic member set, "(" writes its italic kind.
    page->Form().comboBox_BraceKind->setCurrentIndex(3);
    // Choosing entry 3 while italic is on stores 3 + 6 = 9 in a single step, not a plain 3
    // followed by a correction.
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(Chord(0, 0, 0)->GetBracketKind(), 9);

    // With "None" chosen the italic button only toggles the member.
    page->Form().comboBox_BraceKind->setCurrentIndex(0);
    EXPECT_EQ(Chord(0, 0, 0)->GetBracketKind(), 0);
    const int afterNone = UndoSteps();
    // Read instead of assumed, because the test does not say what choosing "None" does to the
    // italic state; it checks just that the click turns it round.
    const bool italic = page->IsItalic();
    emit page->Form().pushButton_BraceItalic->clicked();
    EXPECT_EQ(page->IsItalic(), !italic);
    EXPECT_EQ(UndoSteps(), afterNone);
    // Adding the italic offset to "None" would store 6; the kind has to stay 0.
    EXPECT_EQ(Chord(0, 0, 0)->GetBracketKind(), 0);
}

TEST_F(CommonFontAlignPagesTest, OpeningThePagesWithObjectsSelectedLeavesTheUndoListUnchanged)
{
    // Objects that differ from every default, so that each refill moves its controls.
    Select({Chord(0, 0, 0)});
    qint32 rate = 200;
    qint32 bracket = 8;
    CMColorRef blue(0, 0, 255);
    // These three changes are made without a page, as part of the preparation. The undo count that
    // the refills are measured against is read after them.
    PropertyPage::ApplyToSelection(MakeActionCode("SymZ"), 263, &rate);
    PropertyPage::ApplyToSelection(MakeActionCode("BRAC"), 264, &bracket);
    PropertyPage::ApplyToSelection(MakeActionCode("SetC"), 240, &blue);

    auto* common = new CProperty_CommonView(&window);
    // A refill can be started in two ways, by the view's signal and by the refresh event. Both are
    // used here before the controls are checked.
    emit View()->scoreViewChanged(View());
    PropertyPage::SendRefreshEvent(common);
    EXPECT_EQ(common->Form().comboBox_Zoom->currentText(), QStringLiteral("200%"));
    EXPECT_EQ(common->Form().comboBox_BraceKind->currentIndex(), 2);
    EXPECT_EQ(common->Form().comboBox_Color->currentIndex(), 8);

    // The page already shows the note's values, and a second refill with nothing new to show must
    // not write either.
    const int steps = UndoSteps();
    emit View()->scoreViewChanged(View());
    EXPECT_EQ(UndoSteps(), steps);

    Select({text1});
    text1->SetAttribute(MakeActionCode("FtSz"), 0, &rate); // 200 points: beyond the size list's default
    const int textSteps = UndoSteps();
    // Both pages are built after the count is taken, so that anything written by building them or
    // by their first refill would be seen.
    auto* font = new CProperty_FontView(&window);
    auto* align = new CProperty_AlignView(&window);
    emit View()->scoreViewChanged(View());
    // The text holds 200 points but the box shows 127. The cut value must stay in the box: written
    // back, it would shrink the text just because the page was opened.
    EXPECT_EQ(font->Form().spinBox_FontSize->value(), 127);
    EXPECT_TRUE(align->Form().pushButton_LeftAlign->isEnabled());
    EXPECT_EQ(UndoSteps(), textSteps);
}

TEST_F(CommonFontAlignPagesTest, ASlurLikeKindWithoutASizeDisablesTheZoomAndResetsWithoutAnEdit)
{
    Select({Chord(0, 0, 0)});
    auto* page = new CProperty_CommonView(&window);
    page->OnCmd_Update();
    // Gives the bracket list an entry other than 0, so that the reset to 0 checked below is a real
    // change of the control.
    page->Form().comboBox_BraceKind->setCurrentIndex(1);
    // A bar is served by no size.
    Select({Bar(0, 3)});
    const int steps = UndoSteps();
    page->OnCmd_Update();
    EXPECT_FALSE(page->Form().comboBox_Zoom->isEnabled());
    EXPECT_EQ(page->Form().comboBox_Zoom->currentText(), QStringLiteral("100%"));
    // Resetting the list changes its index just as a user's choice does, yet it must not write a
    // bracket. The undo count was read after the bar was selected, so the bracket given to the
    // note before is not counted.
    EXPECT_EQ(page->Form().comboBox_BraceKind->currentIndex(), 0);
    EXPECT_EQ(UndoSteps(), steps);
}

// ---- Font page ----

TEST_F(CommonFontAlignPagesTest, BoldOnATextIsOneUndoStepThatThePartScoreRepeats)
{
    Select({text1});
    auto* page = new CProperty_FontView(&window);
    page->OnCmd_Update();
    ASSERT_TRUE(page->Form().checkBox_Bold->isEnabled());
    // Bold has to be off at the start, because click() toggles the box and the test expects the
    // click to turn it on.
    ASSERT_FALSE(page->Form().checkBox_Bold->isChecked());
    const int steps = UndoSteps();

    page->Form().checkBox_Bold->click();
    EXPECT_EQ(UndoSteps(), steps + 1);
    // Bit 1 of the font style is bold and bit 2 is italic; masking leaves the other styles out of
    // the comparison.
    EXPECT_EQ(text1->GetTextProperty().GetFontStyle() & 1, 1);
    CScTextMsg* inPart = PartText(1, QStringLiteral("Allegro"));
    ASSERT_NE(inPart, nullptr);
    EXPECT_EQ(inPart->GetTextProperty().GetFontStyle() & 1, 1);

    Undo();
    EXPECT_EQ(text1->GetTextProperty().GetFontStyle() & 1, 0);
}

// Each kind the page reads beside plain texts: the box shows its size, Bold is one undo step on it, Undo
// takes it back.
TEST_F(CommonFontAlignPagesTest, TheFontPageReadsAndWritesLyricsEndingsGlissandiAndExpressions)
{
    // One kind of object with its own ways to build it and to read size and style back. The
    // classes name these getters differently, so the shared checks go through functions that cast
    // to the right class.
    struct FontCase
    {
        const char* pszWhat;
        std::function<CScObject*(CScBar*)> make;
        std::function<int(CScObject*)> size;
        std::function<int(CScObject*)> style;
    };
    const CMString family(QStringLiteral("Liberation Serif"));
    const FontCase cases[] = {
        {"lyric",
         [&](CScBar* bar) {
             auto* lyric = new CScLyricMsg(bar);
             lyric->SetText(QStringLiteral("la"));
             bar->AddSubObject(lyric);
             // Each kind is given 17 points and no style, so the value the page shows can be
             // traced to the object and the first click on Bold switches it on.
             lyric->SetRunsFont(QString(family), 17, 0, CMColorRef(0, 0, 0));
             // The cast gives the lambda the return type CScObject*, which the std::function of
             // the table expects.
             return static_cast<CScObject*>(lyric);
         },
         [](CScObject* o) { return int(static_cast<CScLyricMsg*>(o)->GetRuns().first().size); },
         [](CScObject* o) { return int(static_cast<CScLyricMsg*>(o)->GetRuns().first().style); }},
        {"ending",
         [&](CScBar* bar) {
             auto* ending = new CScEndingMsg(bar);
             bar->AddSubObject(ending);
             ending->SetFont(family, 17, 0);
             return static_cast<CScObject*>(ending);
         },
         [](CScObject* o) { return int(static_cast<CScEndingMsg*>(o)->GetFontSize()); },
         [](CScObject* o) { return int(static_cast<CScEndingMsg*>(o)->GetFontStyle()); }},
        {"glissando",
         [&](CScBar* bar) {
             auto* glissando = new CScGlissandoMsg(bar);
             bar->AddSubObject(glissando);
             glissando->SetFont(CMFont(family, 17, 0));
             return static_cast<CScObject*>(glissando);
         },
         [](CScObject* o) { return static_cast<CScGlissandoMsg*>(o)->GetFont().GetSize(); },
         [](CScObject* o) { return static_cast<CScGlissandoMsg*>(o)->GetFont().GetStyle(); }},
        {"expression",
         [&](CScBar* bar) {
             auto* expression = new CScExpressionMsg(bar);
             expression->SetText(CMString(QStringLiteral("L.H.")));
             bar->AddSubObject(expression);
             expression->SetFontName(family);
             expression->SetFontSize(17);
             expression->SetFontStyle(0);
             return static_cast<CScObject*>(expression);
         },
         [](CScObject* o) { return static_cast<CScExpressionMsg*>(o)->GetFontSize(); },
         [](CScObject* o) { return int(static_cast<CScExpressionMsg*>(o)->GetFontStyle()); }},
    };
    for (const FontCase& c : cases) {
        CScObject* object = c.make(Bar(0, 2));
        // Clears the steps left by the row before and by building this object.
        score->GetActionManager()->Reset();
        Select({object});
        auto* page = new CProperty_FontView(&window);
        page->OnCmd_Update();
        EXPECT_TRUE(page->Form().spinBox_FontSize->isEnabled()) << c.pszWhat;
        EXPECT_EQ(page->Form().spinBox_FontSize->value(), 17) << c.pszWhat;
        EXPECT_EQ(page->Form().comboBox_FontName->currentText(), QString(family)) << c.pszWhat;
        ASSERT_TRUE(page->Form().checkBox_Bold->isEnabled()) << c.pszWhat;
        const int steps = UndoSteps();

        page->Form().checkBox_Bold->click();
        EXPECT_EQ(UndoSteps(), steps + 1) << c.pszWhat;
        EXPECT_EQ(c.style(object) & 1, 1) << c.pszWhat;
        // The click on Bold must change the style alone and send the size it has read, not a
        // default.
        EXPECT_EQ(c.size(object), 17) << c.pszWhat << ": the size stays";
        Undo();
        EXPECT_EQ(c.style(object) & 1, 0) << c.pszWhat;
        delete page;
    }
}

// A tempo mark is selected through its alias in a staff's bar: the page shows the font of the mark's shown
// word, and Bold on it is one undo step that the part score's mark repeats.
TEST_F(CommonFontAlignPagesTest, TheFontPageReachesATempoMarkThroughItsAlias)
{
    CScTempoMsg pattern;
    pattern.SetLabel(QStringLiteral("Allegro"));
    pattern.SetPlayValue(132);
    // Names the place and the pattern for the new mark. The pattern is a local object, so the test
    // looks the finished mark up in the column afterwards instead of using the pattern itself.
    ScColumnMarkRecord record{nullptr, score->GetPartList()->GetGuideBarAt(2), &pattern};
    const int action = MakeActionCode("AdTp");
    // Adding the mark inside a process, started, completed and ended in this order, is what gives
    // the part score a mark of its own. Putting it into the column directly would skip that
    // process.
    ASSERT_TRUE(CScActionProcess::StartProcess(action, score.get(), nullptr, true));
    score->CompleteAction(action, &record);
    CScActionProcess::EndProcess(true, score.get(), &record, true);
    // Looks in the same column of whichever score it is given, so the main mark and the part
    // score's copy are found in the same way. It returns null when the score has no such column or
    // the column holds no tempo mark.
    auto tempoIn = [](CScScore* owner) {
        CScGuideBar* column = owner->GetPartList()->GetGuideBarAt(2);
        return column ? qobject_cast<CScTempoMsg*>(column->FindSubObject(ScKind::kTempo)) : nullptr;
    };
    CScTempoMsg* mark = tempoIn(score.get());
    ASSERT_NE(mark, nullptr);
    CScTempoMsg* inPart = tempoIn(part);
    ASSERT_NE(inPart, nullptr);
    // The page reads the word's font, so the word has to be visible. Both marks start without a
    // style, so bold on either of them can come from nothing but the click.
    mark->SetLabelVisible(true);
    mark->SetFontSize(17);
    mark->SetFontStyle(0);
    inPart->SetFontStyle(0);
    // The mark itself sits in a guide bar column; what can be selected in a staff's bar is its
    // alias there.
    CScGuideMsgAlias* alias = mark->FindAliasIn(Bar(0, 2));
    ASSERT_NE(alias, nullptr);
    score->GetActionManager()->Reset();
    Select({alias});
    auto* page = new CProperty_FontView(&window);
    page->OnCmd_Update();
    EXPECT_EQ(page->Form().spinBox_FontSize->value(), 17);
    ASSERT_TRUE(page->Form().checkBox_Bold->isEnabled());
    const int steps = UndoSteps();

    page->Form().checkBox_Bold->click();
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(mark->GetFontStyle() & 1, 1);
    EXPECT_EQ(mark->GetFontSize(), 17);
    EXPECT_EQ(inPart->GetFontStyle() & 1, 1) << "the part score's mark";
    Undo();
    EXPECT_EQ(mark->GetFontStyle() & 1, 0);
}

// A tempo mark that shows no word is seen in its value's font: the page shows that font, and a spacing change
// sent with the page's record leaves the value's style as it was. A mark that shows its word shows the word's.
TEST_F(CommonFontAlignPagesTest, ATempoMarkWithoutAShownWordShowsItsValuesFont)
{
    // A tempo mark has two fonts, one for its word and one for its value. Each row sets both and
    // says which one the page should show. The sizes differ, 16 for the word and 18 for the value,
    // so the size shown gives away the font that was read even where the style would not.
    struct Row
    {
        const char* name;
        const char* word;
        bool wordVisible;
        unsigned char wordStyle;
        int wordSize;
        unsigned char valueStyle;
        int valueSize;
        bool boldShown;
        int sizeShown;
    };
    const Row rows[] = {
        {"no word, bold word font", "", true, 1, 16, 0, 18, false, 18},
        {"hidden word", "Allegro", false, 1, 16, 0, 18, false, 18},
        {"value plain, italic word font", "", true, 2, 16, 0, 18, false, 18},
        {"shown bold word", "Allegro", true, 1, 16, 0, 18, true, 16},
    };
    CScGuideBar* column = score->GetPartList()->GetGuideBarAt(2);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* tempo = new CScTempoMsg(column);
        column->AddSubObject(tempo);
        tempo->SetLabel(QString::fromLatin1(row.word));
        tempo->SetLabelVisible(row.wordVisible);
        tempo->SetFontStyle(row.wordStyle);
        tempo->SetFontSize(row.wordSize);
        tempo->SetTempoValueFontStyle(row.valueStyle);
        tempo->SetTempoValueFontSize(row.valueSize);
        // Called once the mark is in its column; it makes the alias that the next line looks up in
        // the bar and that the selection needs.
        tempo->CreateAliases();
        CScGuideMsgAlias* alias = tempo->FindAliasIn(Bar(0, 2));
        ASSERT_NE(alias, nullptr);
        score->GetActionManager()->Reset();
        Select({alias});
        auto* page = new CProperty_FontView(&window);
        page->OnCmd_Update();
        EXPECT_EQ(page->Form().checkBox_Bold->isChecked(), row.boldShown);
        EXPECT_EQ(page->Form().checkBox_Italic->isChecked(), false);
        EXPECT_EQ(page->Form().spinBox_FontSize->value(), row.sizeShown);

        // A new spacing is sent together with the font that the page shows, so the wrong font on
        // the page would end up in the value. In the first three rows the value keeps its plain 18
        // points. In the last row the page shows the word's bold 16, and the value takes both
        // over, from plain 18 to bold 16.
        page->Form().spinBox_HSpace->setValue(3);
        EXPECT_EQ(tempo->GetHSpace(), 3);
        EXPECT_EQ(tempo->GetTempoValueFontStyle() & 1, row.boldShown ? 1 : 0) << "the value's bold";
        EXPECT_EQ(tempo->GetTempoValueFontStyle() & 2, 0) << "the value's italic";
        EXPECT_EQ(tempo->GetTempoValueFontSize(), row.sizeShown);
        delete page;
        // Taken down in this order so that nothing refers to the mark when it is removed: first
        // the selection that holds its alias, then the aliases, then the mark. The next row then
        // finds the column without this row's mark.
        score->GetSelect()->ClearSelection(true);
        tempo->DeleteAliases();
        column->RemoveSubObject(tempo, true);
    }
}

// A jump mark and a tempo mark keep their letter spacing in the page: it shows theirs, a new one reaches them,
// and a font change sent with the page's whole record leaves it as it is.
TEST_F(CommonFontAlignPagesTest, TheFontPageShowsAndSetsTheLetterSpacingOfJumpAndTempoMarks)
{
    CScGuideBar* column = score->GetPartList()->GetGuideBarAt(1);
    CScCodaMsg codaPattern;
    codaPattern.SetCodaKind(CScCodaMsg::kDaCapo);
    codaPattern.SetLabelStr(CMString("D.C."));
    // AddToColumn() returns the mark that now stands in the score. The pattern stays a local
    // object and is not used again.
    CScCodaMsg* coda = codaPattern.AddToColumn(nullptr, column, score.get());
    ASSERT_NE(coda, nullptr);
    auto* tempo = new CScTempoMsg(score->GetPartList()->GetGuideBarAt(2));
    score->GetPartList()->GetGuideBarAt(2)->AddSubObject(tempo);
    tempo->SetLabel(QStringLiteral("Lento"));
    tempo->CreateAliases();
    struct Row
    {
        const char* name;
        CScGuideMsg* mark;
        // Getter and setter are kept as functions because the two marks have different classes and
        // share just the base type stored in mark.
        std::function<short()> hSpace;
        std::function<void(short)> setHSpace;
    };
    const Row rows[] = {
        {"jump mark", coda, [coda] { return coda->GetHSpace(); }, [coda](short v) { coda->SetHSpace(v); }},
        {"tempo mark", tempo, [tempo] { return tempo->GetHSpace(); }, [tempo](short v) { tempo->SetHSpace(v); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Set on the mark directly, so the 3 that the page shows must have been read from it.
        row.setHSpace(3);
        CScGuideMsgAlias* alias = row.mark->GetSubObjectListAlias().isEmpty() ? nullptr : row.mark->GetSubObjectListAlias().first();
        ASSERT_NE(alias, nullptr);
        Select({alias});
        auto* page = new CProperty_FontView(&window);
        page->OnCmd_Update();
        EXPECT_EQ(page->Form().spinBox_HSpace->value(), 3) << "the page shows the mark's spacing";
        // The value differs from the stored 3, since a spin box reports no change when it is given
        // the number it already has.
        page->Form().spinBox_HSpace->setValue(5);
        EXPECT_EQ(row.hSpace(), 5);
        // The page sends its whole record with a font change. A record with an old or empty
        // spacing would overwrite the 5 here.
        page->Form().checkBox_Bold->click();
        EXPECT_EQ(row.hSpace(), 5) << "a font change keeps it";
        delete page;
    }
}

// A family this system lacks shows as the family the text is drawn in, and changes of size and style keep
// the text's own family; a family picked in the box is taken.
// The spacing boxes and the alignment are on only for subjects that keep them from the record the page sends;
// for the others they are off and show nothing of the last subject's.
TEST_F(CommonFontAlignPagesTest, TheFontPageOffersOnlyTheSpacingAndAlignmentTheSubjectKeeps)
{
    auto* tempo = new CScTempoMsg(score->GetPartList()->GetGuideBarAt(2));
    score->GetPartList()->GetGuideBarAt(2)->AddSubObject(tempo);
    tempo->SetLabel(QStringLiteral("Lento"));
    tempo->CreateAliases();
    // A spacing that is easy to recognise: if it turns up for a subject that keeps no spacing, it
    // was left over from the tempo mark.
    tempo->SetHSpace(3);
    CScBar* bar = Bar(0, 2);
    auto* lyric = new CScLyricMsg(bar);
    lyric->SetText(QStringLiteral("la"));
    bar->AddSubObject(lyric);
    auto* ending = new CScEndingMsg(bar);
    bar->AddSubObject(ending);
    auto* expression = new CScExpressionMsg(bar);
    expression->SetText(CMString(QStringLiteral("L.H.")));
    bar->AddSubObject(expression);
    // The order of the rows is part of the test. The ending follows the tempo mark directly, so
    // anything the page fails to clear would show. The tempo mark comes back later to check that
    // the controls are switched on again after being off.
    const struct
    {
        const char* pszWhat;
        CScObject* subject;
        bool bAlignment;
        bool bSpacing;
    } cases[] = {
        {"tempo mark", tempo->GetSubObjectListAlias().first(), true, true},
        {"ending", ending, false, false},
        {"text", text1, true, true},
        {"lyric", lyric, false, true},
        {"tempo mark again", tempo->GetSubObjectListAlias().first(), true, true},
        {"expression", expression, false, false},
    };
    // One page serves every row, because the test is about what the page carries over from one
    // subject to the next.
    auto* page = new CProperty_FontView(&window);
    for (const auto& c : cases) {
        Select({c.subject});
        const int steps = UndoSteps();
        page->OnCmd_Update();
        EXPECT_TRUE(page->Form().spinBox_FontSize->isEnabled()) << c.pszWhat;
        EXPECT_EQ(page->Form().comboBox_LineAdjust->isEnabled(), c.bAlignment) << c.pszWhat;
        EXPECT_EQ(page->Form().spinBox_HSpace->isEnabled(), c.bSpacing) << c.pszWhat;
        EXPECT_EQ(page->Form().spinBox_VSpace->isEnabled(), c.bSpacing) << c.pszWhat;
        EXPECT_EQ(page->Form().checkBox_VSpaceMode->isEnabled(), c.bSpacing) << c.pszWhat;
        if (!c.bSpacing) {
            // A disabled box still shows its number, so it has to be cleared as well as switched
            // off. Clearing it must not send anything, which the undo count below checks.
            EXPECT_EQ(page->Form().spinBox_HSpace->value(), 0) << c.pszWhat << ": not the tempo mark's 3";
            EXPECT_FALSE(page->Form().checkBox_VSpaceMode->isChecked()) << c.pszWhat;
        }
        EXPECT_EQ(UndoSteps(), steps) << c.pszWhat;
    }
    delete page;
}

// A tempo mark with automatic line spacing shows it as a fraction of a line; a change is written with its whole
// part only, so 0 to 0.5 writes nothing and 0.5 to 1 writes 1.
TEST_F(CommonFontAlignPagesTest, AnAutomaticLineSpacingShowsOnTheFractionScaleAndWritesItsWholePart)
{
    auto* tempo = new CScTempoMsg(score->GetPartList()->GetGuideBarAt(2));
    score->GetPartList()->GetGuideBarAt(2)->AddSubObject(tempo);
    tempo->SetLabel(QStringLiteral("Lento"));
    tempo->CreateAliases();
    // Automatic spacing switches the box to another scale: one decimal, steps of 0.5 and at most
    // 1.5. The value set on the next line is that maximum, so it has to come through uncut.
    tempo->SetVSpaceMode(true);
    tempo->SetVSpace(1.5);
    Select({tempo->GetSubObjectListAlias().first()});
    auto* page = new CProperty_FontView(&window);
    page->OnCmd_Update();
    QDoubleSpinBox* shift = page->Form().spinBox_VSpace;
    EXPECT_TRUE(page->Form().checkBox_VSpaceMode->isChecked());
    EXPECT_EQ(shift->decimals(), 1);
    EXPECT_DOUBLE_EQ(shift->singleStep(), 0.5);
    EXPECT_DOUBLE_EQ(shift->maximum(), 1.5);
    EXPECT_DOUBLE_EQ(shift->value(), 1.5);

    // Brings the box to 0 by a refill, which gives the steps below a known starting point.
    tempo->SetVSpace(0.0);
    page->OnCmd_Update();
    EXPECT_DOUBLE_EQ(shift->value(), 0.0);
    // The mark stores its spacing plainly (no undo record), so what it holds tells what was written.
    tempo->SetVSpace(0.25);
    shift->setValue(0.5);
    EXPECT_DOUBLE_EQ(tempo->GetVSpace(), 0.25) << "the whole parts are equal: nothing written";
    shift->setValue(1.0);
    EXPECT_DOUBLE_EQ(tempo->GetVSpace(), 1.0);
    // Writing the spacing must not switch the automatic mode off.
    EXPECT_TRUE(tempo->GetVSpaceMode());
    delete page;
}

TEST_F(CommonFontAlignPagesTest, ASizeChangeKeepsAFamilyTheListLacks)
{
    int size = 20;
    for (const char* missing : {"No Such Family Here", "Times New Roman"}) {
        const CMString family{QString::fromLatin1(missing)};
        // Gives each round a new size, 21 and then 22. With the same number twice, the second
        // round's setValue() would find the size already in the box and nothing would be sent.
        ++size;
        // QFontInfo names the family that Qt really uses for a requested font, which is the name
        // that the page is expected to show.
        const QString drawn = QFontInfo(QFont(QString(family))).family();
        ASSERT_NE(drawn, QString(family)) << "the test needs a system without " << missing;
        // SetAttribute takes a pointer that is not const, so the cast is needed to pass the
        // constant family name.
        text1->SetAttribute(MakeActionCode("FtNm"), 0, const_cast<CMString*>(&family));
        ASSERT_EQ(text1->GetTextProperty().GetFontName(), family);
        Select({text1});
        auto* page = new CProperty_FontView(&window);
        page->OnCmd_Update();
        EXPECT_EQ(page->Form().comboBox_FontName->currentText(), drawn) << missing;
        const int steps = UndoSteps();

        page->Form().spinBox_FontSize->setValue(size);
        EXPECT_EQ(UndoSteps(), steps + 1);
        EXPECT_EQ(text1->GetTextProperty().GetFontSize(), size);
        // The box holds the substitute's name at this point. If the page sent that name along with
        // the size, the text would lose its own family, here and in the part score.
        EXPECT_EQ(text1->GetTextProperty().GetFontName(), family) << missing;
        page->Form().checkBox_Italic->click();
        EXPECT_EQ(text1->GetTextProperty().GetFontName(), family) << missing;
        EXPECT_EQ(PartText(1, QStringLiteral("Allegro"))->GetTextProperty().GetFontName(), family) << missing;
        EXPECT_EQ(page->Form().comboBox_FontName->currentText(), drawn) << missing << ": after the refill";

        const QString other = QStringLiteral("Liberation Mono");
        QFontComboBox* box = page->Form().comboBox_FontName;
        const int at = box->findText(other);
        ASSERT_GE(at, 0);
        // Moving the box does not emit textActivated(), so the user's choice is completed by the
        // signal on the next line. This is the case where the name in the box does have to reach
        // the text.
        box->setCurrentIndex(at);
        emit box->textActivated(other);
        EXPECT_EQ(QString(text1->GetTextProperty().GetFontName()), other) << missing;
        delete page;
    }
}

// A tempo mark stores Verdana, which this system lacks: the box shows the family it is drawn in and a size
// change leaves Verdana stored.
TEST_F(CommonFontAlignPagesTest, ATempoMarkInAMissingFamilyShowsItsStandIn)
{
    CScTempoMsg pattern;
    pattern.SetLabel(QStringLiteral("Allegro"));
    pattern.SetPlayValue(132);
    ScColumnMarkRecord record{nullptr, score->GetPartList()->GetGuideBarAt(2), &pattern};
    const int action = MakeActionCode("AdTp");
    ASSERT_TRUE(CScActionProcess::StartProcess(action, score.get(), nullptr, true));
    score->CompleteAction(action, &record);
    CScActionProcess::EndProcess(true, score.get(), &record, true);
    CScGuideBar* column = score->GetPartList()->GetGuideBarAt(2);
    auto* mark = column ? qobject_cast<CScTempoMsg*>(column->FindSubObject(ScKind::kTempo)) : nullptr;
    ASSERT_NE(mark, nullptr);
    const CMString verdana(QStringLiteral("Verdana"));
    // Set on the mark directly, so the stored name is known to be the missing family before the
    // page sees it.
    mark->SetFontName(verdana);
    mark->SetFontSize(17);
    ASSERT_NE(QFontInfo(QFont(QString(verdana))).family(), QString(verdana)) << "the test needs no Verdana";
    CScGuideMsgAlias* alias = mark->FindAliasIn(Bar(0, 2));
    ASSERT_NE(alias, nullptr);
    score->GetActionManager()->Reset();
    Select({alias});
    auto* page = new CProperty_FontView(&window);
    page->OnCmd_Update();
    EXPECT_EQ(page->Form().comboBox_FontName->currentText(), QFontInfo(QFont(QString(verdana))).family());

    // Moves the size from 17 to 21, a real change that makes the page send its record. The stored
    // name has to come out of that unchanged, although the box shows another one.
    page->Form().spinBox_FontSize->setValue(21);
    EXPECT_EQ(mark->GetFontSize(), 21);
    EXPECT_EQ(mark->GetFontName(), verdana);
}

TEST_F(CommonFontAlignPagesTest, WithTheInPlaceEditorOpenBoldGoesIntoTheEditorsText)
{
    // The factory is a local object that ScEditWidgets is given by pointer. The registration
    // therefore has to be reset before the test ends, and the open editor is closed before that.
    CInPlaceEditorFactory factory;
    factory.SetMaker(ScEditorRequest::kText, &CTextEdit::Make);
    ScEditWidgets::Register(&factory);
    Select({text1});
    score->GetEdit()->OpenTextEdit(QRect(0, 0, 200, 60), text1, 100);
    // Null here means that the factory made no editor or one of another kind, and the rest of the
    // test would have nothing to work on.
    auto* editor = dynamic_cast<CMTextEdit*>(score->GetEdit()->GetTextEdit());
    ASSERT_NE(editor, nullptr);
    // The style goes to the selected letters, so they are selected before the click on Bold.
    editor->SelectAll();
    auto* page = new CProperty_FontView(&window);
    page->OnCmd_Update();
    ASSERT_TRUE(page->Form().checkBox_Bold->isEnabled());
    const int steps = UndoSteps();

    page->Form().checkBox_Bold->click();
    // While the editor is open the change belongs to the editor's text. The score's text and its
    // undo list stay as they are until the editor closes.
    EXPECT_EQ(UndoSteps(), steps) << "the score's undo list is unchanged";
    CMTE_FontInfo info;
    editor->GetCurFontInfo(&info);
    EXPECT_EQ(info.nStyle & 1, 1);
    EXPECT_EQ(text1->GetTextProperty().GetFontStyle() & 1, 0) << "the text changes when the editor closes";
    score->GetEdit()->CloseEditWidgets();
    ScEditWidgets::Reset();
}

// With a staff name's editor open, only the alignment box is on; the name is aligned left, centred or right, so
// the wider choices give right, which the name keeps when the editor closes.
TEST_F(CommonFontAlignPagesTest, WithAStaffNameEditorOpenTheAlignBoxAlignsTheNameAtMostRight)
{
    CInPlaceEditorFactory factory;
    factory.SetMaker(ScEditorRequest::kStaffName, &CStaffNameEdit::Make);
    ScEditWidgets::Register(&factory);
    CScStaffNameMsg* name = score->GetStaffAt(0)->AddStaffName(CMString(QStringLiteral("Flute")), CMString(),
                                                                CMString(), CMString(), 1, 0, CMString(), 0);
    ASSERT_NE(name, nullptr);
    score->PrepareStaffNames();
    // Choices wider than right are cut to right: 3 and 4 both become 2, while 0 and 2 stay as they
    // are. Choice 1 is missing because the name starts centred and choosing it would change
    // nothing.
    const struct
    {
        int nChoice;
        int nAlign;
    } cases[] = {{0, 0}, {2, 2}, {3, 2}, {4, 2}};
    for (const auto& c : cases) {
        // Empties the undo list for each row, so that the count of 1 checked after closing stands
        // for this row's alignment alone.
        score->GetActionManager()->Reset();
        score->GetEdit()->OpenStaffNameEdit(CMPoint(20, 40), name, 100);
        ASSERT_NE(score->GetEdit()->GetStaffNameEdit(), nullptr);
        auto* page = new CProperty_FontView(&window);
        page->OnCmd_Update();
        EXPECT_TRUE(page->Form().comboBox_LineAdjust->isEnabled()) << c.nChoice;
        EXPECT_EQ(page->Form().comboBox_LineAdjust->currentIndex(), 1) << "the name is centred";
        EXPECT_FALSE(page->Form().spinBox_FontSize->isEnabled()) << "a staff name has no font of its own here";

        page->Form().comboBox_LineAdjust->setCurrentIndex(c.nChoice);
        // The refill reads the alignment back from the open editor, so a choice of 4 jumps to
        // entry 2 before anything has been stored in the name.
        page->OnCmd_Update();
        EXPECT_EQ(page->Form().comboBox_LineAdjust->currentIndex(), c.nAlign) << c.nChoice;
        // Closing the editor stores the alignment in the name as one undo step.
        score->GetEdit()->CloseEditWidgets();
        EXPECT_EQ(name->GetAlignType(), c.nAlign) << c.nChoice;
        EXPECT_EQ(UndoSteps(), 1) << c.nChoice;
        // Brings the name back to centred, which the next row expects to find when it opens.
        score->GetActionManager()->Undo();
        EXPECT_EQ(name->GetAlignType(), 1) << c.nChoice;
        delete page;
    }
    ScEditWidgets::Reset();
}

TEST_F(CommonFontAlignPagesTest, ASelectedStaffNameShowsNoFontButItsAlignment)
{
    CScStaffNameMsg* name = score->GetStaffAt(0)->AddStaffName(CMString(QStringLiteral("Flute")), CMString(),
                                                                CMString(), CMString(), 1, 0, CMString(), 0);
    ASSERT_NE(name, nullptr);
    name->SetAlignType(2);
    score->PrepareStaffNames();
    // The name belongs to the staff; what is shown and can be selected is its alias in a system
    // staff, so the test fetches that. PrepareStaffNames() has to run before it.
    CScSystemStaff* systemStaff = Bar(0, 0)->GetSuperSystemStaff();
    ASSERT_NE(systemStaff, nullptr);
    CScStaffNameAliasMsg* shown = systemStaff->GetStaffNameAlias();
    ASSERT_NE(shown, nullptr);

    // The page first shows a text, then the staff name.
    Select({text1});
    auto* page = new CProperty_FontView(&window);
    page->OnCmd_Update();
    // Makes sure that the font controls really were on for the text. Otherwise finding them off
    // for the staff name would prove nothing.
    ASSERT_TRUE(page->Form().spinBox_FontSize->isEnabled());

    Select({shown});
    const int steps = UndoSteps();
    page->OnCmd_Update();
    EXPECT_FALSE(page->Form().comboBox_FontName->isEnabled()) << "the text's font is no longer offered";
    EXPECT_FALSE(page->Form().spinBox_FontSize->isEnabled());
    EXPECT_FALSE(page->Form().groupBox_FontStyle->isEnabled());
    EXPECT_FALSE(page->Form().spinBox_HSpace->isEnabled());
    // Controls that do not apply are emptied as well as disabled, so they show nothing of the text
    // selected before.
    EXPECT_EQ(page->Form().spinBox_HSpace->value(), 0);
    EXPECT_FALSE(page->Form().checkBox_VSpaceMode->isChecked());
    EXPECT_EQ(page->Form().comboBox_LineAdjust->currentIndex(), 2) << "the name's own alignment";
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_EQ(name->GetAlignType(), 2);
}

TEST_F(CommonFontAlignPagesTest, TheAlignBoxFollowsAnOpenTextEditorButIsOffForAnOpenLyricEditor)
{
    CInPlaceEditorFactory factory;
    factory.SetMaker(ScEditorRequest::kText, &CTextEdit::Make);
    factory.SetMaker(ScEditorRequest::kLyric, &CLyricEdit::Make);
    ScEditWidgets::Register(&factory);
    auto* page = new CProperty_FontView(&window);

    // With no selection, the open editor is the one thing that the page can take its subject from.
    // The same is done again for the lyric editor.
    score->GetSelect()->ClearSelection(false);
    score->GetEdit()->OpenTextEdit(QRect(0, 0, 200, 60), text1, 100);
    ASSERT_NE(dynamic_cast<CMTextEdit*>(score->GetEdit()->GetTextEdit()), nullptr);
    page->OnCmd_Update();
    EXPECT_TRUE(page->Form().comboBox_LineAdjust->isEnabled()) << "a text editor";
    // Closed before the lyric editor opens, so that the page cannot still be following the text
    // editor.
    score->GetEdit()->CloseEditWidgets();

    score->GetSelect()->ClearSelection(false);
    score->GetEdit()->OpenLyricEdit(Bar(0, 0), 0, 0, 100, nullptr);
    ASSERT_NE(dynamic_cast<CLyricEdit*>(score->GetEdit()->GetLyricEdit()), nullptr);
    page->OnCmd_Update();
    EXPECT_FALSE(page->Form().comboBox_LineAdjust->isEnabled()) << "a lyric editor";
    EXPECT_TRUE(page->Form().comboBox_FontName->isEnabled()) << "the lyric's font stays editable";
    score->GetEdit()->CloseEditWidgets();
    ScEditWidgets::Reset();
}

TEST_F(CommonFontAlignPagesTest, NothingSelectedDisablesTheFontControls)
{
    score->GetSelect()->ClearSelection(false);
    auto* page = new CProperty_FontView(&window);
    page->OnCmd_Update();
    const Ui_CProperty_FontView& form = page->Form();
    // Disabling the style group box also disables the check boxes inside it, so Bold and the
    // others need no entry of their own.
    const QList<QWidget*> controls = {
        form.comboBox_FontName, form.spinBox_FontSize, form.groupBox_FontStyle, form.comboBox_LineAdjust,
        form.spinBox_HSpace,    form.spinBox_VSpace,   form.checkBox_VSpaceMode};
    for (QWidget* control : controls)
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_FALSE(page->Form().checkBox_VSpaceMode->isChecked());
}

// ---- Align page ----

TEST_F(CommonFontAlignPagesTest, LeftAlignOfThreeTextsIsOneUndoStep)
{
    Select({text1, text2, text3});
    auto* page = new CProperty_AlignView(&window);
    page->OnCmd_Update();
    ASSERT_TRUE(page->Form().pushButton_LeftAlign->isEnabled());
    // Positions before the alignment, kept for the check after the undo. One undo has to restore
    // every text that the step moved.
    const int x1 = GetPositionOnPages(text1).x();
    const int x3 = GetPositionOnPages(text3).x();
    const int steps = UndoSteps();

    // The align buttons act when they are pressed, so the test emits pressed() and not clicked().
    emit page->Form().pushButton_LeftAlign->pressed();
    EXPECT_EQ(UndoSteps(), steps + 1);
    // Each text goes to the left edge of its own bar, not to a shared line: the first two meet at
    // the start of one bar, the third at the start of the next.
    EXPECT_EQ(GetPositionOnPages(text1).x(), Bar(0, 1)->GetPositionOnPages().x());
    EXPECT_EQ(GetPositionOnPages(text2).x(), Bar(0, 1)->GetPositionOnPages().x());
    EXPECT_EQ(GetPositionOnPages(text3).x(), Bar(0, 2)->GetPositionOnPages().x());
    CScTextMsg* inPart = PartText(1, QStringLiteral("Allegro"));
    ASSERT_NE(inPart, nullptr);
    // The copy is compared with the part score's own bar, because the two scores are laid out
    // separately and their bars need not stand at the same place.
    EXPECT_EQ(GetPositionOnPages(inPart).x(), part->GetStaffAt(0)->GetBarAt(1)->GetPositionOnPages().x())
        << "the part score aligns its copy too";

    Undo();
    EXPECT_EQ(GetPositionOnPages(text1).x(), x1);
    EXPECT_EQ(GetPositionOnPages(text3).x(), x3);
}

TEST_F(CommonFontAlignPagesTest, RightAndCentreMeetTheBarsEdgeAndMiddle)
{
    Select({text2});
    auto* page = new CProperty_AlignView(&window);
    page->OnCmd_Update();
    // Alignment works with the text's frame, so its width is needed to find the right edge and the
    // middle from the left position.
    const int width = text2->GetFrameRect().width();
    const int barLeft = Bar(0, 1)->GetPositionOnPages().x();
    const int barWidth = Bar(0, 1)->GetBarRealWidth();

    emit page->Form().pushButton_RightAlign->pressed();
    EXPECT_EQ(GetPositionOnPages(text2).x() + width, barLeft + barWidth);
    emit page->Form().pushButton_CenterAlign->pressed();
    // Positions are whole numbers, so the middle can be half a unit off. With a bar 301 wide
    // starting at 100 and a text 50 wide, the exact left position would be 225.5. Since the text
    // stands at the right edge beforehand, this also shows that centring does not depend on where
    // the text was.
    EXPECT_NEAR(GetPositionOnPages(text2).x() + width / 2.0, barLeft + barWidth / 2.0, 1.0);
}

TEST_F(CommonFontAlignPagesTest, ATextWithANoteDisablesTheAlignControls)
{
    // A text alone can be aligned, but a single note in the selection is enough to turn the
    // controls off for all of it.
    Select({text1, Chord(0, 0, 0)});
    auto* page = new CProperty_AlignView(&window);
    page->OnCmd_Update();
    EXPECT_FALSE(page->Form().comboBox_SubKind->isEnabled());
    EXPECT_FALSE(page->Form().pushButton_LeftAlign->isEnabled());
    EXPECT_FALSE(page->Form().pushButton_CenterAlign->isEnabled());
    EXPECT_FALSE(page->Form().pushButton_RightAlign->isEnabled());
}

TEST_F(CommonFontAlignPagesTest, PageAnchorsABarTextInOneStepWithoutMovingIt)
{
    Select({text1});
    auto* page = new CProperty_AlignView(&window);
    page->OnCmd_Update();
    EXPECT_EQ(page->Form().comboBox_SubKind->currentIndex(), 0);
    // Changing the anchor changes what the text's offset is measured from. Its position on the
    // pages is noted here because that is what must stay the same.
    const CMPoint before = GetPositionOnPages(text1);
    const int steps = UndoSteps();

    page->Form().comboBox_SubKind->setCurrentIndex(1);
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_TRUE(text1->IsPageAnchored());
    EXPECT_EQ(GetPositionOnPages(text1), before);
    // The part score's copy, selected there with the main score's text, left its bar for its page.
    auto* inPart = qobject_cast<CScTextMsg*>(part->GetSelect()->GetFirstSelectedSubject());
    ASSERT_NE(inPart, nullptr);
    EXPECT_EQ(inPart->GetText(), QStringLiteral("Allegro"));
    // The copy is no longer among the objects of its bar, so it was looked up through the part
    // score's selection above.
    EXPECT_EQ(PartText(1, QStringLiteral("Allegro")), nullptr);
    EXPECT_TRUE(inPart->IsPageAnchored()) << "the part score follows";

    // The refill moves the list to the page entry by itself and must not anchor the text a second
    // time.
    page->OnCmd_Update();
    EXPECT_EQ(page->Form().comboBox_SubKind->currentIndex(), 1);
    EXPECT_EQ(UndoSteps(), steps + 1) << "the refill wrote";
    Undo();
    EXPECT_FALSE(text1->IsPageAnchored());
}

TEST_F(CommonFontAlignPagesTest, AColourAndSizeGivenToTheChordBeingPlacedReachIt)
{
    // Starts placing a chord. It is the editor's own object and not in the score yet, so the page
    // has to find it without a selection.
    score->GetEdit()->ResumeEdit();
    auto* placed = qobject_cast<CScStem*>(score->GetEdit()->GetEditObject());
    ASSERT_NE(placed, nullptr);
    auto* page = new CProperty_CommonView(&window);
    page->OnCmd_Update();
    EXPECT_TRUE(page->Form().comboBox_Zoom->isEnabled());
    const int steps = UndoSteps();

    emit page->Form().comboBox_Color->activated(6);
    EXPECT_EQ(placed->GetFirstNoteHead()->GetColor().rgb(), kRed.rgb());
    // Entry 1 of the size list stands for 75 percent.
    emit page->Form().comboBox_Zoom->activated(1);
    EXPECT_EQ(placed->GetFirstNoteHead()->GetSizePercent(), 75);
    // The chord is not in the score yet: placing it is its undo step, and no empty step comes before.
    EXPECT_EQ(UndoSteps(), steps);
    // Ends the placing, since the chord was needed just to receive the colour and the size.
    score->GetEdit()->EndEdit(false);
}

} // namespace
