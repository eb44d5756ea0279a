// The in-place chord entry: what closing it writes into the score and in how many undo steps, which symbol it
// edits, where its box stands and how its keys move it on from note to note and bar to bar.

#include "editor/texts/CChordSymbolEdit.h"
#include "editor/texts/CTextEditWidget.h"
#include "kit/score/ScoreBuilder.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/placement/MarkPlacement.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "settings/strings/StringTables.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ChordSymbolEntryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateStringTableRegistry();
        score = kit::MakeNewScore({QStringLiteral("Guitar")}, 3);
        for (int b = 0; b < 3; ++b) {
            bars[b] = score->GetStaffAt(0)->GetBarAt(b);
            notes[b].clear();
            for (int time : {0, 960})
                notes[b].push_back(AddChord(bars[b], time));
        }
        score->GetActionManager()->Reset();
    }
    CScStem* AddChord(CScBar* bar, int time)
    {
        auto* chord = new CScStem(bar);
        chord->SetTimePosition(time);
        chord->SetNoteDuration(2, 0);
        chord->SetVoice(1);
        bar->AddSubObject(chord);
        auto* head = new CScNoteHead(chord);
        head->SetDiat(35);
        head->SetMIDIKey(static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(35, 0)));
        head->UpdatePosY(false, false, false);
        chord->InsertNoteHead(head);
        chord->UpdateStemLayout();
        return chord;
    }
    CScChordSymbolMsg* AddSymbol(CScBar* bar, int time, const char* name)
    {
        auto* chord = new CScChordSymbolMsg(bar);
        chord->SetTimePosition(time);
        chord->SetChordText(CMString(QString::fromLatin1(name)));
        chord->SetFlag8(true);
        bar->AddSubObject(chord);
        return chord;
    }
    ScEditorRequest Request(CScBar* bar, CScObject* target, bool search = false)
    {
        ScEditorRequest request;
        request.nKind = ScEditorRequest::kChordSymbol;
        request.pScore = score.get();
        request.pObject = target;
        request.pBar = bar;
        request.bFlag = search;
        request.bLoadOnly = true;
        return request;
    }
    // The entry as the factory makes it: the box laid out and filled with the target's text.
    std::unique_ptr<CChordSymbolEdit> Open(CScBar* bar, CScObject* target, bool search = false)
    {
        std::unique_ptr<ScInPlaceEditor> made(CChordSymbolEdit::Make(Request(bar, target, search)));
        auto* edit = dynamic_cast<CChordSymbolEdit*>(made.get());
        if (edit)
            made.release();
        return std::unique_ptr<CChordSymbolEdit>(edit);
    }
    QVector<CScChordSymbolMsg*> Symbols(CScBar* bar)
    {
        QVector<CScChordSymbolMsg*> found;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* chord = qobject_cast<CScChordSymbolMsg*>(sub); chord && !chord->IsDeleted())
                found.push_back(chord);
        }
        return found;
    }
    int Steps() { return score->GetActionManager()->GetPosition(); }
    void Press(CChordSymbolEdit& edit, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(edit.GetTextWidget(), &press);
    }

    // Characters as the keyboard sends them: each a key press carrying its text.
    void Type(CChordSymbolEdit& edit, const QString& text)
    {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit.GetTextWidget(), &press);
        }
    }
    void Control(CChordSymbolEdit& edit, int key, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            Press(edit, key, Qt::ControlModifier);
    }

    std::unique_ptr<CScScore> score;
    CScBar* bars[3] = {};
    QVector<CScStem*> notes[3];
};

TEST_F(ChordSymbolEntryTest, ANameTypedAtANoteMakesOneSymbolThereInOneStepAndOtherTextsNone)
{
    struct Case
    {
        const char* typed;
        const char* text; // null: nothing made
        char root;
        const char* suffix;
        char bass;
    };
    const Case cases[] = {
        {"C", "C", 'C', "(major)", 0},    {"am7/g", "Am7/G", 'A', "m7", 'G'}, {"Bb", "Bb", 'B', "(major)", 0},
        {"H7", "H7", 'H', "7", 0},        {"x7", nullptr, 0, "", 0},          {"7", nullptr, 0, "", 0},
        {"", nullptr, 0, "", 0},
    };
    for (const Case& c : cases) {
        SetUp();
        CScStem* note = notes[1][1];
        {
            auto edit = Open(bars[1], note);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->GetChord(), nullptr);
            EXPECT_EQ(edit->GetTimePos(), 960);
            edit->InsertText(QString::fromLatin1(c.typed));
            edit->CloseEdit();
        }
        const QVector<CScChordSymbolMsg*> made = Symbols(bars[1]);
        if (!c.text) {
            EXPECT_TRUE(made.isEmpty()) << c.typed;
            EXPECT_EQ(Steps(), 0) << c.typed;
            continue;
        }
        ASSERT_EQ(made.size(), 1) << c.typed;
        CScChordSymbolMsg* chord = made.first();
        EXPECT_EQ(QString(chord->GetChordText()), QString::fromLatin1(c.text));
        EXPECT_EQ(chord->GetRootKeyChar(), c.root) << c.typed;
        EXPECT_EQ(QString(chord->GetSuffixString()), QString::fromLatin1(c.suffix)) << c.typed;
        EXPECT_EQ(chord->GetBaseKeyChar(), c.bass) << c.typed;
        EXPECT_TRUE(chord->GetFlag(CScChordSymbolMsg::kFlag8)) << "the name is shown";
        EXPECT_FALSE(chord->GetFlag9()) << "the diagram is not";
        EXPECT_EQ(chord->GetTimePosition(), 960);
        EXPECT_EQ(chord->GetPosX(), note->GetPosX());
        EXPECT_LT(chord->GetPosY(), 0) << "above the staff";
        EXPECT_EQ(chord->GetColor(), score->GetHeadFont()->GetColorChordSymbol());
        EXPECT_EQ(Steps(), 1) << c.typed;
        score->GetActionManager()->Undo();
        EXPECT_TRUE(Symbols(bars[1]).isEmpty()) << "one undo takes " << c.typed << " away";
    }
}

// A name typed over a system that stands close under the one above takes its room at once, without a new
// fitting of the pages: the system moves down within the same step, and Undo puts it back.
TEST_F(ChordSymbolEntryTest, ANameTypedOverACloseSystemMovesItDownInTheSameStep)
{
    score = kit::MakeNewScore({QStringLiteral("Guitar")}, 16);
    CScPage* page = score->GetPage(0);
    ASSERT_NE(page, nullptr);
    ASSERT_GE(page->GetSystemCount(), 2);
    CScSystem* upper = page->GetSystemAt(0);
    CScSystem* lower = page->GetSystemAt(1);
    const int lineSpace = lower->GetSystemStaffAt(0)->GetStaffHeightPt();
    // The lower system two line spaces under the upper one: room for the notes, none for a chord name.
    lower->SetAboveSpaceDeltaY(2 * lineSpace);
    page->ArrangeSystemsVertically();
    CScBar* bar = lower->GetSystemStaffAt(0)->GetBarAt(0);
    CScStem* note = AddChord(bar, 0);
    score->GetActionManager()->Reset();
    const int before = lower->GetPosY();
    {
        auto edit = Open(bar, note);
        ASSERT_NE(edit, nullptr);
        edit->InsertText(QStringLiteral("G7"));
        edit->CloseEdit();
    }
    ASSERT_EQ(Symbols(bar).size(), 1);
    EXPECT_EQ(Steps(), 1);
    MarkPlacement::PlaceSystem(upper, true);
    MarkPlacement::PlaceSystem(lower, true);
    EXPECT_GT(lower->GetMarksReachAbove(), 2 * lineSpace) << "the name reaches into the room above";
    EXPECT_GE(lower->GetPosY() - lower->GetMarksReachAbove(),
              upper->GetPosY() + upper->GetHeight() + upper->GetMarksReachBelow())
        << "the name keeps clear of the system above";
    score->GetActionManager()->Undo();
    EXPECT_TRUE(Symbols(bar).isEmpty());
    EXPECT_EQ(lower->GetPosY(), before) << "one undo takes the name and its room back";
}

TEST_F(ChordSymbolEntryTest, AnExistingSymbolIsChangedOrDeletedInOneStepAndUntouchedWhenTheTextStays)
{
    CScChordSymbolMsg* chord = AddSymbol(bars[0], 0, "Am7");
    score->GetActionManager()->Reset();
    {
        auto edit = Open(bars[0], chord);
        EXPECT_EQ(edit->GetChord(), chord);
        EXPECT_EQ(QString(edit->GetText()), QStringLiteral("Am7"));
        EXPECT_TRUE(chord->GetFlag(CScChordSymbolMsg::kFlagInEdit)) << "hidden while edited";
        edit->CloseEdit();
    }
    EXPECT_FALSE(chord->GetFlag(CScChordSymbolMsg::kFlagInEdit));
    EXPECT_EQ(Steps(), 0);

    {
        auto edit = Open(bars[0], chord);
        edit->ReplaceText(QStringLiteral("am7/g"));
        edit->CloseEdit();
    }
    EXPECT_EQ(QString(chord->GetChordText()), QStringLiteral("Am7/G"));
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(QString(score->GetActionManager()->GetUndoName(Steps())), QStringLiteral("Change Chord Symbol"));

    score->GetSelect()->SelectObject(chord, 0, false);
    {
        auto edit = Open(bars[0], chord);
        edit->ClearText();
        edit->CloseEdit();
    }
    EXPECT_TRUE(chord->IsDeleted());
    EXPECT_FALSE(chord->GetFlag(CScChordSymbolMsg::kFlagInEdit));
    EXPECT_FALSE(score->GetSelect()->IsAnySelected());
    EXPECT_EQ(Steps(), 2);
    EXPECT_EQ(QString(score->GetActionManager()->GetUndoName(Steps())), QStringLiteral("Delete Chord Symbol"));
    score->GetActionManager()->Undo();
    EXPECT_FALSE(chord->IsDeleted());
    EXPECT_EQ(QString(chord->GetChordText()), QStringLiteral("Am7/G"));
    score->GetActionManager()->Undo();
    EXPECT_EQ(QString(chord->GetChordText()), QStringLiteral("Am7"));
}

// Ctrl+A, C, X, V, Z and Y are the box's while it is open, not the window's; a name typed over the selected
// text replaces it, and undo in the box goes back no further than the name the box opened with.
TEST_F(ChordSymbolEntryTest, TheEditingKeysWorkInTheBoxAndTypingReplacesTheSelection)
{
    CScChordSymbolMsg* chord = AddSymbol(bars[0], 0, "Aaug");
    score->GetActionManager()->Reset();
    auto opened = Open(bars[0], chord);
    CChordSymbolEdit& edit = *opened;
    for (int key : {Qt::Key_A, Qt::Key_C, Qt::Key_X, Qt::Key_V, Qt::Key_Z, Qt::Key_Y}) {
        QKeyEvent override(QEvent::ShortcutOverride, key, Qt::ControlModifier);
        QApplication::sendEvent(edit.GetTextWidget(), &override);
        EXPECT_TRUE(override.isAccepted()) << "Ctrl+" << char(key) << " reaches the window";
    }

    Control(edit, Qt::Key_A);
    Type(edit, QStringLiteral("am7/G"));
    EXPECT_EQ(QString(edit.GetText()), QStringLiteral("am7/G"));
    Control(edit, Qt::Key_Z);
    EXPECT_EQ(QString(edit.GetText()), QStringLiteral("am7/"));
    Control(edit, Qt::Key_Z, 10);
    EXPECT_EQ(QString(edit.GetText()), QStringLiteral("Aaug")) << "the name the box opened with";
    Control(edit, Qt::Key_Y, 5);
    EXPECT_EQ(QString(edit.GetText()), QStringLiteral("am7/G"));

    QApplication::clipboard()->clear();
    Control(edit, Qt::Key_A);
    Control(edit, Qt::Key_C);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("am7/G"));
    EXPECT_EQ(QString(edit.GetText()), QStringLiteral("am7/G"));
    Control(edit, Qt::Key_A);
    Control(edit, Qt::Key_X);
    EXPECT_TRUE(QString(edit.GetText()).isEmpty());
    QApplication::clipboard()->setText(QStringLiteral("am7/G"));
    Control(edit, Qt::Key_V);
    EXPECT_EQ(QString(edit.GetText()), QStringLiteral("am7/G"));
    EXPECT_EQ(Steps(), 0) << "nothing reaches the score while typing";

    // Moving on applies the name; the next target's box has no history of the one before.
    Press(edit, Qt::Key_Space);
    EXPECT_EQ(QString(chord->GetChordText()), QStringLiteral("Am7/G"));
    EXPECT_EQ(QString(chord->GetSuffixString()), QStringLiteral("m7"));
    EXPECT_EQ(Steps(), 1);
    ASSERT_EQ(edit.GetTimePos(), 960);
    Control(edit, Qt::Key_Z);
    EXPECT_TRUE(QString(edit.GetText()).isEmpty());
    edit.CloseEdit();
    EXPECT_EQ(Steps(), 1);
}

TEST_F(ChordSymbolEntryTest, ANoteWhoseTimeAlreadyHasASymbolEditsThatSymbol)
{
    CScChordSymbolMsg* chord = AddSymbol(bars[2], 960, "G7");
    CScChordSymbolMsg* other = AddSymbol(bars[2], 0, "C");
    auto opened = Open(bars[2], notes[2][1]);
    CChordSymbolEdit& edit = *opened;
    EXPECT_EQ(edit.GetChord(), chord);
    EXPECT_EQ(QString(edit.GetText()), QStringLiteral("G7"));
    // The placement's prototype searches too: a symbol itself, with the search flag, is not taken as it is.
    auto* prototype = new CScChordSymbolMsg(bars[2]);
    prototype->SetTimePosition(0);
    edit.SetTarget(bars[2], prototype, true);
    EXPECT_EQ(edit.GetChord(), other);
    edit.CloseEdit();
    delete prototype;
    EXPECT_EQ(Symbols(bars[2]).size(), 2);
}

TEST_F(ChordSymbolEntryTest, TheBoxIs320By100ModelUnitsStandingOnTheSymbolsPosition)
{
    CScChordSymbolMsg* chord = AddSymbol(bars[1], 960, "D");
    CChordSymbolEdit edit(Request(bars[1], chord));
    const CMRect rect = edit.GetEditRect(nullptr);
    EXPECT_EQ(rect.Width(), 320);
    EXPECT_EQ(rect.Height(), 100);
    const CMPoint corner = bars[1]->GetPositionOnPages() + chord->GetOffsetPoint();
    EXPECT_EQ(rect.left(), corner.x());
    EXPECT_EQ(rect.bottom() + 1, corner.y()) << "the box stands on the name's baseline";
    edit.CloseEdit();
}

TEST_F(ChordSymbolEntryTest, SpaceTabAndDeleteApplyTheTextAndMoveOn)
{
    auto opened = Open(bars[0], notes[0][0]);
    CChordSymbolEdit& edit = *opened;
    edit.InsertText(QStringLiteral("C"));
    // Space is no part of a name: it applies "C" at the first note and goes to the second.
    Press(edit, Qt::Key_Space);
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(edit.GetBar(), bars[0]);
    EXPECT_EQ(edit.GetTimePos(), 960);
    EXPECT_TRUE(QString(edit.GetText()).isEmpty());
    EXPECT_EQ(score->GetSettedCaretBar(), bars[0]);
    ASSERT_EQ(Symbols(bars[0]).size(), 1);
    EXPECT_EQ(Symbols(bars[0]).first()->GetTimePosition(), 0);

    // Tab: the first note of the next bar; the new symbol there is the note's.
    edit.InsertText(QStringLiteral("F"));
    Press(edit, Qt::Key_Tab);
    EXPECT_EQ(edit.GetBar(), bars[1]);
    EXPECT_EQ(edit.GetTimePos(), 0);
    EXPECT_EQ(Symbols(bars[0]).size(), 2);

    // Return steps on too; Shift+Tab goes to the first note of the bar before.
    Press(edit, Qt::Key_Return);
    EXPECT_EQ(edit.GetTimePos(), 960);
    Press(edit, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(edit.GetBar(), bars[0]);
    EXPECT_EQ(edit.GetTimePos(), 0);
    EXPECT_EQ(QString(edit.GetText()), QStringLiteral("C")) << "the symbol there is edited";

    edit.CloseEdit();
    EXPECT_EQ(Steps(), 2) << "moving over names left as they were records nothing";

    // Backspace in an empty box goes back across the bar line: to the last symbol before it, "F" at 960.
    auto openedBack = Open(bars[1], notes[1][0]);
    CChordSymbolEdit& back = *openedBack;
    Press(back, Qt::Key_Backspace);
    EXPECT_EQ(back.GetBar(), bars[0]);
    EXPECT_EQ(back.GetTimePos(), 960);
    EXPECT_EQ(QString(back.GetText()), QStringLiteral("F"));
    back.CloseEdit();

    // Nothing after the last note: the text stays unapplied and the entry where it is, until it closes.
    auto openedLast = Open(bars[2], notes[2][1]);
    CChordSymbolEdit& last = *openedLast;
    last.InsertText(QStringLiteral("G"));
    Press(last, Qt::Key_Space);
    EXPECT_EQ(last.GetBar(), bars[2]);
    EXPECT_TRUE(Symbols(bars[2]).isEmpty());
    last.CloseEdit();
    EXPECT_EQ(Symbols(bars[2]).size(), 1);
    EXPECT_EQ(Steps(), 3);
}

TEST_F(ChordSymbolEntryTest, TheContextMenuOffersTheKeyNamesInTheirOrder)
{
    QMenu menu;
    CChordSymbolEdit::FillKeyNameMenu(&menu);
    QStringList names;
    for (QAction* action : menu.actions())
        names << action->text();
    EXPECT_EQ(names, QString("C C# Cb D D# Db E E# Eb F F# Fb G G# Gb A A# Ab B B# Bb H").split(QLatin1Char(' ')));
}

} // namespace
