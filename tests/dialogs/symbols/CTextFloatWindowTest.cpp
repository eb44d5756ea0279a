// The text tool strip over a real score in an offscreen view: which text kind each command starts, the
// limits of the font values it hands to the open editor, and where its colour goes.
#include "dialogs/symbols/CTextFloatWindow.h"

#include "editor/ViewCommandFixture.h"

#include "editor/texts/CDynamicEdit.h"
#include "editor/texts/CChordSymbolEdit.h"
#include "editor/texts/CInPlaceEditorFactory.h"
#include "editor/texts/CLyricEdit.h"
#include "editor/texts/CMTextEdit.h"
#include "editor/texts/CTextEdit.h"
#include "foundation/services/ApplicationMode.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/structure/CScBar.h"
#include "score/texts/CMTE_FontInfo.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

#include <QPushButton>

namespace {

using editortest::ViewCommandTest;

class CTextFloatWindowTest : public ViewCommandTest
{
protected:
    void SetUp() override
    {
        ViewCommandTest::SetUp();
        factory.SetMaker(ScEditorRequest::kText, &CTextEdit::Make);
        factory.SetMaker(ScEditorRequest::kLyric, &CLyricEdit::Make);
        ScEditWidgets::Register(&factory);
    }
    void TearDown() override
    {
        score->GetEdit()->CloseEditWidgets();
        score->GetEdit()->EndEdit(false);
        ScEditWidgets::Reset();
        ApplicationMode::Reset();
        ViewCommandTest::TearDown();
    }
    CMTextEdit* OpenTextEditor()
    {
        auto* text = new CScTextMsg(Bar(0, 1));
        text->SetText(CMString(QStringLiteral("dolce")));
        Bar(0, 1)->AddSubObject(text);
        score->GetEdit()->OpenTextEdit(QRect(0, 0, 200, 60), text, 100);
        return dynamic_cast<CMTextEdit*>(score->GetEdit()->GetTextEdit());
    }
    QList<QPushButton*> CheckedButtons(const CTextFloatWindow& window)
    {
        QList<QPushButton*> checked;
        for (QPushButton* button : {window.GetTextButton(), window.GetLyricButton(), window.GetChordSymbolButton(),
                                    window.GetExpressionButton(), window.GetDynamicButton()}) {
            if (button->isChecked())
                checked << button;
        }
        return checked;
    }

    void Undo() { score->GetActionManager()->Undo(); }

    CInPlaceEditorFactory factory;
};

TEST_F(CTextFloatWindowTest, EachTextCommandStartsATextOfItsKind)
{
    struct Row
    {
        void (CTextFloatWindow::*command)();
        int kind;
        // Only text and expression take the button row over.
        bool checksText;
        bool checksExpression;
    } const rows[] = {
        {&CTextFloatWindow::OnCmd_Text, 0, true, false},
        {&CTextFloatWindow::OnCmd_Expression, 1, false, true},
        {&CTextFloatWindow::OnCmd_HiliteText, 2, false, false},
        {&CTextFloatWindow::OnCmd_Title, 3, false, false},
        {&CTextFloatWindow::OnCmd_SubTitle, 4, false, false},
        {&CTextFloatWindow::OnCmd_CoverTitle, 5, false, false},
        {&CTextFloatWindow::OnCmd_CoverSubTitle, 6, false, false},
        {&CTextFloatWindow::OnCmd_Composer, 7, false, false},
        {&CTextFloatWindow::OnCmd_CoverComposer, 8, false, false},
        {&CTextFloatWindow::OnCmd_LyricText, 9, false, false},
    };
    for (const Row& row : rows) {
        CTextFloatWindow window;
        window.GetDynamicButton()->setEnabled(true);
        window.GetDynamicButton()->setChecked(true);
        const int steps = UndoSteps();
        (window.*row.command)();
        auto* text = qobject_cast<CScTextMsg*>(score->GetEdit()->GetEditObject());
        ASSERT_NE(text, nullptr) << row.kind;
        EXPECT_EQ(text->GetKind(), row.kind);
        EXPECT_EQ(window.GetTextButton()->isChecked(), row.checksText) << row.kind;
        EXPECT_EQ(window.GetExpressionButton()->isChecked(), row.checksExpression) << row.kind;
        EXPECT_EQ(window.GetDynamicButton()->isChecked(), !row.checksText && !row.checksExpression) << row.kind;
        EXPECT_EQ(UndoSteps(), steps) << "starting an entry records nothing";
        score->GetEdit()->EndEdit(false);
    }
}

TEST_F(CTextFloatWindowTest, ADynamicStartsEmptyAndCloseToTheStem)
{
    CTextFloatWindow window;
    window.OnCmd_Text();
    window.OnCmd_Dynamic();
    auto* dynamic = qobject_cast<CScDynamicMsg*>(score->GetEdit()->GetEditObject());
    ASSERT_NE(dynamic, nullptr);
    EXPECT_TRUE(dynamic->GetClosedToStem());
    EXPECT_TRUE(QString(dynamic->GetDynamicString()).isEmpty());
    EXPECT_EQ(CheckedButtons(window), QList<QPushButton*>{window.GetDynamicButton()});
    window.UpdateState();
    EXPECT_TRUE(window.GetDynamicButton()->isChecked());
    EXPECT_FALSE(window.GetTextButton()->isChecked());
}

TEST_F(CTextFloatWindowTest, AClickOfTheDynamicToolOpensTheTypingBoxAndItsLettersMakeTheMark)
{
    factory.SetMaker(ScEditorRequest::kDynamic, &CDynamicEdit::Make);
    auto dynamicsIn = [](CScBar* bar) {
        QVector<CScDynamicMsg*> found;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* dynamic = qobject_cast<CScDynamicMsg*>(sub); dynamic && !dynamic->IsDeleted())
                found.append(dynamic);
        }
        return found;
    };
    CScBar* bar = Bar(0, 1);
    CTextFloatWindow window;
    window.OnCmd_Dynamic();
    const int steps = UndoSteps();
    const CMPoint at = bar->GetPositionOnPages() + CMPoint(200, 3 * bar->GetLineSpace());
    QPoint click(at.x(), at.y());
    score->GetEdit()->MouseDown(nullptr, &click, 0);
    EXPECT_TRUE(dynamicsIn(bar).isEmpty()) << "the click only opens the box";
    EXPECT_EQ(UndoSteps(), steps);
    auto* entry = dynamic_cast<CDynamicEdit*>(score->GetEdit()->GetDynamicEdit());
    ASSERT_NE(entry, nullptr);

    entry->InsertText(QStringLiteral("mf"));
    score->GetEdit()->CloseEditWidgets();
    const QVector<CScDynamicMsg*> made = dynamicsIn(bar);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0]->GetDynamicKind(), 5);
    EXPECT_GT(made[0]->GetPosY(), 0) << "under the staff";
    EXPECT_EQ(UndoSteps(), steps + 1);

    // A second click, on the mark just made, types over its letters instead of making another.
    const CMPoint onMark =
        bar->GetPositionOnPages() + made[0]->GetOffsetPoint() + made[0]->GetBoundRect().center();
    click = QPoint(onMark.x(), onMark.y());
    score->GetEdit()->MouseDown(nullptr, &click, 0);
    entry = dynamic_cast<CDynamicEdit*>(score->GetEdit()->GetDynamicEdit());
    ASSERT_NE(entry, nullptr);
    entry->ReplaceText(QStringLiteral("ff"));
    score->GetEdit()->CloseEditWidgets();
    ASSERT_EQ(dynamicsIn(bar).size(), 1);
    EXPECT_EQ(made[0]->GetDynamicKind(), 7);
    EXPECT_EQ(UndoSteps(), steps + 2);
}

TEST_F(CTextFloatWindowTest, TheScanLayoutOnlyChecksTheLyricButton)
{
    ApplicationMode::Set(ApplicationMode::kScan);
    CTextFloatWindow window;
    window.OnCmd_Lyric();
    EXPECT_EQ(CheckedButtons(window), QList<QPushButton*>{window.GetLyricButton()});
    EXPECT_FALSE(score->GetEdit()->IsEditStatus());
    EXPECT_EQ(score->GetEdit()->GetLyricEdit(), nullptr);
    window.UpdateState();
    EXPECT_FALSE(window.GetLyricButton()->isEnabled());
}

TEST_F(CTextFloatWindowTest, FontValuesAreKeptInsideTheirLimitsBeforeTheEditorGetsThem)
{
    struct Row
    {
        const char* name;
        int size;
        int space;
        int storedSize;
        int storedSpace;
        // What the editor shows afterwards: its own values when nothing needed limiting.
        int editorSize;
        int editorSpace;
    } const rows[] = {
        {"too small, too wide", 3, 15, 7, 10, 7, 10},
        {"too large, too narrow", 200, -12, 127, -10, 127, -10},
        {"inside the limits", 14, 2, 14, 2, 20, 0},
    };
    for (const Row& row : rows) {
        CMTextEdit* editor = OpenTextEditor();
        ASSERT_NE(editor, nullptr) << row.name;
        editor->SelectAll();
        editor->SetFontSize(20);
        editor->SetHSpace(0);
        CTextFloatWindow window;
        CTextFontSetting font = window.GetTextFont();
        font.fontSize = row.size;
        font.hSpace = row.space;
        window.SetTextFont(font);
        window.OnCmd_FontSizeInput();
        window.OnCmd_FontHSpace();
        EXPECT_EQ(window.GetTextFont().fontSize, row.storedSize) << row.name;
        EXPECT_EQ(window.GetTextFont().hSpace, row.storedSpace) << row.name;
        editor->SelectAll();
        CMTE_FontInfo info;
        editor->GetCurFontInfo(&info);
        EXPECT_EQ(info.nSize, row.editorSize) << row.name;
        EXPECT_EQ(editor->GetHSpace(), row.editorSpace) << row.name;
        score->GetEdit()->CloseEditWidgets();
    }
}

TEST_F(CTextFloatWindowTest, TheOpenEditorIsTheOneTheCommonPageAndTheStripUse)
{
    EXPECT_EQ(CTextFloatWindow::GetOpenTextEdit(nullptr), nullptr);
    EXPECT_EQ(CTextFloatWindow::GetOpenTextEdit(score.get()), nullptr);
    CMTextEdit* editor = OpenTextEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(CTextFloatWindow::GetOpenTextEdit(score.get()), editor);
}

TEST_F(CTextFloatWindowTest, TheColourGoesToTheEditedChordOrTheSelectionOrNowhere)
{
    const QColor red(200, 0, 0);
    CTextFloatWindow window;
    window.SetColor(red);

    // Nothing edited, nothing selected: nothing happens.
    score->GetSelect()->ClearSelection(false);
    int steps = UndoSteps();
    window.OnCmd_Color();
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_NE(QColor(Chord(0, 0, 0)->GetColor()), red);

    // The selection: one step, taken back by one undo.
    Select({Chord(0, 0, 1)});
    window.OnCmd_Color();
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(QColor(Chord(0, 0, 1)->GetFirstNoteHead()->GetColor()), red);
    Undo();
    EXPECT_NE(QColor(Chord(0, 0, 1)->GetFirstNoteHead()->GetColor()), red);

    // A chord being placed takes it with each of its heads.
    score->GetSelect()->ClearSelection(false);
    score->GetEdit()->ResumeEdit();
    auto* chord = qobject_cast<CScStem*>(score->GetEdit()->GetEditObject());
    ASSERT_NE(chord, nullptr);
    ASSERT_NE(chord->GetFirstNoteHead(), nullptr);
    window.OnCmd_Color();
    EXPECT_EQ(QColor(chord->GetColor()), red);
    for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead())
        EXPECT_EQ(QColor(head->GetColor()), red);
}

TEST_F(CTextFloatWindowTest, WithATextBeingTypedTheColourGoesIntoItsTextWithoutAStep)
{
    CMTextEdit* editor = OpenTextEditor();
    ASSERT_NE(editor, nullptr);
    score->GetEdit()->BeginCreateObject(&CScTextMsg::staticMetaObject);
    ASSERT_TRUE(score->IsEditStatus());
    editor = dynamic_cast<CMTextEdit*>(score->GetEdit()->GetTextEdit());
    if (!editor)
        editor = OpenTextEditor();
    ASSERT_NE(editor, nullptr);
    editor->SelectAll();
    CTextFloatWindow window;
    window.SetColor(QColor(0, 0, 180));
    const int steps = UndoSteps();
    window.OnCmd_Color();
    EXPECT_EQ(UndoSteps(), steps);
    editor->SelectAll();
    CMTE_FontInfo info;
    editor->GetCurFontInfo(&info);
    EXPECT_EQ(QColor(info.color), QColor(0, 0, 180));
}

TEST_F(CTextFloatWindowTest, TheRefreshTakesTheOpenEditorsFontAndATextsAlignmentAndSpacingOnly)
{
    struct Row
    {
        const char* name;
        bool bLyric;
        // What the refresh leaves stored, from the editor or the strip's start values.
        int nSize;
        int nLineAdjust;
        int nHSpace;
    } const rows[] = {
        {"text editor", false, 20, 2, 3},
        {"lyric editor", true, 20, 0, 0},
    };
    for (const Row& row : rows) {
        CMTextEdit* editor = nullptr;
        if (row.bLyric) {
            score->GetEdit()->OpenLyricEdit(Bar(0, 0), 0, 0, 100, nullptr);
            editor = dynamic_cast<CMTextEdit*>(score->GetEdit()->GetLyricEdit());
        } else {
            editor = OpenTextEditor();
        }
        ASSERT_NE(editor, nullptr) << row.name;
        editor->SelectAll();
        editor->SetFontName(CMString(QStringLiteral("Courier")));
        editor->SetFontSize(20);
        editor->SetLineAdjust(2);
        editor->SetHSpace(3);
        CMTE_FontInfo info;
        editor->GetCurFontInfo(&info);
        CTextFloatWindow window;
        window.UpdateState();
        const CTextFontSetting& font = window.GetTextFont();
        EXPECT_EQ(QString(font.fontName), QString(info.faceName)) << row.name;
        EXPECT_EQ(font.fontSize, row.nSize) << row.name;
        EXPECT_EQ(font.fontStyle, info.nStyle) << row.name;
        EXPECT_EQ(font.lineAdjust, row.nLineAdjust) << row.name;
        EXPECT_EQ(font.hSpace, row.nHSpace) << row.name;
        score->GetEdit()->CloseEditWidgets();
    }
}

TEST_F(CTextFloatWindowTest, LyricEntryStartsAtTheEarlierOfTheSystemsFirstChordAndFirstLyric)
{
    CTextFloatWindow window;
    // Where the lyric editor opens when the caret stands in the flute's last bar of the system.
    auto start = [&]() {
        score->GetSelect()->ClearSelection(false);
        score->SetCaretBar(Bar(0, 3));
        window.OnCmd_Lyric();
        auto* editor = dynamic_cast<CLyricEdit*>(score->GetEdit()->GetLyricEdit());
        const QString where = editor ? QStringLiteral("bar %1 at %2")
                                           .arg(editor->GetBar() ? editor->GetBar()->GetBarNo() : -1)
                                           .arg(editor->GetTime())
                                     : QStringLiteral("no editor");
        score->GetEdit()->CloseEditWidgets();
        score->GetEdit()->EndEdit(false);
        return where.toStdString();
    };
    auto at = [](int bar, int time) {
        return QStringLiteral("bar %1 at %2").arg(bar).arg(time).toStdString();
    };
    const int second = Chord(0, 0, 1)->GetTimePosition();
    EXPECT_EQ(start(), at(0, 0)) << "only chords: the first one";

    // A lyric before the first chord left in the bar.
    Chord(0, 0, 0)->Delete(false);
    auto* lyric = new CScLyricMsg(Bar(0, 0));
    lyric->SetTimePosition(second / 2);
    Bar(0, 0)->AddSubObject(lyric);
    EXPECT_EQ(start(), at(0, second / 2));

    // A lyric after that chord in the same bar leaves the start at the chord.
    lyric->SetTimePosition(second + 1);
    EXPECT_EQ(start(), at(0, second));

    // The bar decides before the time: a lyric at the start of a later bar comes after the chord.
    lyric->Delete(false);
    auto* later = new CScLyricMsg(Bar(0, 1));
    later->SetTimePosition(0);
    Bar(0, 1)->AddSubObject(later);
    EXPECT_EQ(start(), at(0, second));
}

TEST_F(CTextFloatWindowTest, ChordSymbolEntryStartsAtTheEarlierOfTheSystemsFirstNoteAndFirstSymbol)
{
    factory.SetMaker(ScEditorRequest::kChordSymbol, &CChordSymbolEdit::Make);
    CTextFloatWindow window;
    // The editor opens on the existing symbol, or on a new one for the note.
    auto start = [&](CScChordSymbolMsg* symbol) {
        score->SetCaretBar(Bar(0, 3));
        window.OnCmd_ChordSymbol();
        auto* editor = dynamic_cast<CChordSymbolEdit*>(score->GetEdit()->GetChordSymbolEdit());
        const std::string where =
            !editor ? "no editor" : editor->GetChord() == symbol && symbol ? "the symbol" : "the note";
        score->GetEdit()->CloseEditWidgets();
        score->GetEdit()->EndEdit(false);
        return where;
    };
    EXPECT_EQ(start(nullptr), "the note");
    const int second = Chord(0, 0, 1)->GetTimePosition();
    Chord(0, 0, 0)->Delete(false);
    auto* symbol = new CScChordSymbolMsg(Bar(0, 0));
    Bar(0, 0)->AddSubObject(symbol);
    struct Row
    {
        int nBar;
        int nTime;
        const char* start;
    } const rows[] = {
        {0, second / 2, "the symbol"}, // before the first note left in the bar
        {0, second + 1, "the note"},
        {1, 0, "the note"}, // a later bar, whatever its time
    };
    for (const Row& row : rows) {
        if (symbol->GetSuperObject() != Bar(0, row.nBar)) {
            Bar(0, 0)->RemoveSubObject(symbol, false);
            symbol->SetSuperObject(Bar(0, row.nBar));
            Bar(0, row.nBar)->AddSubObject(symbol);
        }
        symbol->SetTimePosition(row.nTime);
        EXPECT_EQ(start(symbol), row.start) << row.nBar << " " << row.nTime;
    }
}

} // namespace
