// The keys that the command table gives the score view's own commands, typed into the view as a user types
// them: the bar jumps, the rest key and the repeat key reach their commands though no menu carries them.

#include "ViewCommandFixture.h"
#include "kit/score/ScoreBuilder.h"
#include "score/notes/CScNoteHead.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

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

TEST_F(ViewTableKeysTest, RDuringNoteInputEntersTheChordBeforeTheCaretOnceMore)
{
    score->GetEdit()->ResumeEdit();
    score->SetCaretBarAndTime(Bar(0, 1), 0);
    Key(Qt::Key_R);
    CScStem* repeated = Chord(0, 1, 0);
    ASSERT_NE(repeated, nullptr);
    ASSERT_EQ(repeated->GetNoteHeadCount(), 1);
    EXPECT_EQ(repeated->GetNoteHead(0)->GetMIDIKey(), 64) << "the E that ends the first bar";
    EXPECT_EQ(Chord(0, 1, 1), nullptr);
}

TEST_F(ViewTableKeysTest, ROutsideNoteInputPastesTheSelectedBarBehindIt)
{
    QGuiApplication::clipboard()->clear();
    kit::PutSelectionInMode(score->GetSelect(), 0);
    score->GetSelect()->AddRangeItem(score->GetStaffAt(0), 0, 0, -1);
    Key(Qt::Key_R);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(Chord(0, 1, i), nullptr) << i;
        EXPECT_EQ(Chord(0, 1, i)->GetNoteHead(0)->GetMIDIKey(), Chord(0, 0, i)->GetNoteHead(0)->GetMIDIKey())
            << i;
    }
}

} // namespace

// The rest the comma enters respaces its column: it must be on the screen at once, as the page has it, not
// only after the next full redraw of the view.
TEST_F(ViewTableKeysTest, TheRestsTheCommaEntersAreOnTheScreenAtOnce)
{
    auto inkMissing = [this] {
        QApplication::processEvents();
        const QImage shown = View()->grab().toImage();
        View()->InvalidateScoreImage();
        View()->update();
        QApplication::processEvents();
        const QImage redrawn = View()->grab().toImage();
        EXPECT_EQ(shown.size(), redrawn.size());
        // The paint copies only what is in sight; the rest of a grab is whatever the buffer held.
        const QRect sight = View()->visibleRegion().boundingRect() & shown.rect() & redrawn.rect();
        EXPECT_GT(sight.height(), 100);
        int missing = 0;
        for (int y = sight.top(); y <= sight.bottom(); ++y)
            for (int x = sight.left(); x <= sight.right(); ++x)
                missing += qGray(redrawn.pixel(x, y)) < 160 && qGray(shown.pixel(x, y)) > 224;
        return missing;
    };
    score->GetEdit()->ResumeEdit();
    score->SetCaretBarAndTime(Bar(0, 1), 0);
    ASSERT_TRUE(score->IsEditStatus());
    inkMissing();
    for (int rest = 1; rest <= 2; ++rest) {
        Key(Qt::Key_Comma);
        EXPECT_EQ(inkMissing(), 0) << "rest " << rest << " is not on the screen";
    }
}
