// The keys that the command table gives the score view's own commands, typed into the view as a user types
// them: the bar jumps and the rest key reach their commands though no menu carries them.

#include "ViewCommandFixture.h"

using namespace editortest;

namespace {

using ViewTableKeysTest = ViewCommandTest;

TEST_F(ViewTableKeysTest, TheBarJumpKeysMoveTheCaretFromTheSecondBar)
{
    struct Case
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        int bar; // the caret bar afterwards
    };
    const Case cases[] = {
        {Qt::Key_Tab, Qt::NoModifier, 2},       {Qt::Key_Backtab, Qt::ShiftModifier, 0},
        {Qt::Key_Home, Qt::ControlModifier, 0}, {Qt::Key_End, Qt::ControlModifier, 3},
        {Qt::Key_Home, Qt::NoModifier, 0},      {Qt::Key_End, Qt::NoModifier, 3},
        {Qt::Key_End, Qt::KeypadModifier, 3},   {Qt::Key_Tab, Qt::AltModifier, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | int(c.modifiers)).toString().toStdString());
        score->SetCaretBarAndTime(Bar(0, 1), 0);
        Key(c.key, c.modifiers);
        EXPECT_EQ(score->GetCurrentBar(true), Bar(0, c.bar));
    }
}

TEST_F(ViewTableKeysTest, CommaTurnsTheSelectedNoteIntoARestInOneStep)
{
    Select({Chord(0, 0, 1)});
    score->GetActionManager()->Reset();
    Key(Qt::Key_Comma);
    EXPECT_EQ(Chord(0, 0, 2), nullptr);
    EXPECT_EQ(UndoSteps(), 1);
}

} // namespace
