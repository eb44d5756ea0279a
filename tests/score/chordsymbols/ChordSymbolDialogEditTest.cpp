// A chord symbol edited in the chord dialog: what the answer changes, in how many undo steps, and what the
// dialog's copy keeps that the dialog does not show.

#include "foundation/containers/CMByteArray.h"
#include "kit/score/ScoreBuilder.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/core/CScActionManager.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScSymbolDialogs.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The chord dialog as a person would answer it: D minor seventh over F sharp with its diagram, or Cancel.
class ScriptedChordDialog : public HeadlessSymbolDialogs
{
public:
    // The answer goes into the working copy, and false stands for Cancel. The text and the capo
    // state are noted before anything is changed, so the tests see what the dialog was opened
    // with.
    bool EditChordSymbol(CScChordSymbolMsg* working, bool* applyToAll) override
    {
        ++asked;
        seenText = working->GetChordText();
        seenCapo = working->IsCapoChord();
        // Cancel leaves both the working copy and applyToAll untouched.
        if (!accept)
            return false;
        working->SetRootKeyChar('D');
        working->SetRootAcci(0);
        working->SetSuffixString(CMString("m7"));
        working->SetBaseKeyChar('F');
        working->SetBaseAcci(1);
        working->SetFlag9(true);
        working->SetNumOfFrets(5);
        // The barre buffer holds two bytes for each fret, so the five frets set above need ten.
        const unsigned char noBarre[10] = {};
        working->SetArcPos(noBarre, 10);
        working->SetSizePercent(150);
        // The last step is 4 where G7 has 3, which lets the tests tell the dialog's keys from the
        // symbol's own.
        CMByteArray steps;
        for (unsigned char step : {3, 4, 4})
            steps.Add(step);
        working->SetKeyNumbers(steps);
        *applyToAll = toAll;
        return true;
    }
    bool accept = true;
    bool toAll = false;
    // Raised on every call, cancelled ones included, so an unchanged count proves that the dialog
    // was not opened.
    int asked = 0;
    QString seenText;
    bool seenCapo = false;
};

// A score with one staff of two bars, G7 in the first and C in the second. G7 is the symbol that
// gets edited; C shows whether an edit reaches the other chords. The tests hold plain pointers to
// both and do not delete them.
class ChordSymbolDialogEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The dialogs are registered by address and live in this fixture, so TearDown has to reset
        // the registration before the fixture is destroyed.
        ScSymbolDialogs::Register(&dialogs);
        score = kit::MakeNewScore({QStringLiteral("Guitar")}, 2);
        chord = Add(0, "G7");
        other = Add(1, "C");
        // Selected as the double click leaves it: the dialog then records no selection step of its own.
        score->GetSelect()->AddSelectObject(chord, true);
        // Forgets the steps recorded while the score was built, so that Steps() counts from 0.
        score->GetActionManager()->Reset();
    }
    void TearDown() override { ScSymbolDialogs::Reset(); }
    CScChordSymbolMsg* Add(int bar, const char* name)
    {
        CScBar* owner = score->GetStaffAt(0)->GetBarAt(bar);
        auto* symbol = new CScChordSymbolMsg(owner);
        symbol->SetChordText(CMString(QString::fromLatin1(name)));
        // Flag 8 shows the name.
        symbol->SetFlag8(true);
        owner->AddSubObject(symbol);
        return symbol;
    }
    int Steps() { return score->GetActionManager()->GetPosition(); }

    ScriptedChordDialog dialogs;
    std::unique_ptr<CScScore> score;
    CScChordSymbolMsg* chord = nullptr;
    CScChordSymbolMsg* other = nullptr;
};

TEST_F(ChordSymbolDialogEditTest, AnAcceptedDialogChangesTheSymbolInOneStepThatUndoTakesBack)
{
    // Set on the symbol directly, this records no undo step: the count at the end of the edit is
    // still 1.
    chord->SetCapoChord(true);
    ASSERT_TRUE(chord->EditWithDialog());
    EXPECT_EQ(dialogs.asked, 1);
    EXPECT_EQ(dialogs.seenText, QStringLiteral("G7")) << "the dialog edits a copy of the symbol";
    EXPECT_TRUE(dialogs.seenCapo);
    EXPECT_EQ(QString(chord->GetChordText()), QStringLiteral("Dm7/F#"));
    EXPECT_TRUE(chord->GetFlag9());
    EXPECT_EQ(chord->GetNumOfFrets(), 5);
    // The diagram the dialog switched on hangs below the name: both stand above the staff's top line.
    CScSystemStaff* systemStaff = score->GetStaffAt(0)->GetBarAt(0)->GetSuperSystemStaff();
    ASSERT_NE(systemStaff, nullptr);
    EXPECT_GT(chord->GetDiagramDepth(), 100);
    // y grows downward and the staff's top line lies at minus the staff height, so the lower end
    // of the diagram must not exceed that value.
    EXPECT_LE(chord->GetPosY() + chord->GetDiagramDepth(), -systemStaff->GetStaffHeight());
    EXPECT_TRUE(chord->IsCapoChord()) << "what the dialog does not show stays";
    EXPECT_EQ(chord->GetSizePercent(), 150) << "the copy's sizes and keys are taken over";
    ASSERT_EQ(chord->GetKeyNumbers()->GetSize(), 3);
    EXPECT_EQ(chord->GetKeyNumbers()->GetAt(2), 4);
    EXPECT_TRUE(score->GetSelect()->IsSelectedObject(chord));
    EXPECT_FALSE(other->GetFlag9()) << "the others only when asked";
    EXPECT_EQ(Steps(), 1);

    score->GetActionManager()->Undo();
    EXPECT_EQ(QString(chord->GetChordText()), QStringLiteral("G7"));
    EXPECT_FALSE(chord->GetFlag9());
    EXPECT_EQ(chord->GetNumOfFrets(), 4);
    EXPECT_EQ(chord->GetSizePercent(), 100);
    ASSERT_EQ(chord->GetKeyNumbers()->GetSize(), 3);
    EXPECT_EQ(chord->GetKeyNumbers()->GetAt(2), 3) << "G7's own keys again";
}

TEST_F(ChordSymbolDialogEditTest, ApplyToAllGivesEveryChordWhatTheEditedOneShowsInTheSameStep)
{
    dialogs.toAll = true;
    ASSERT_TRUE(chord->EditWithDialog());
    EXPECT_TRUE(other->GetFlag9());
    // Both display flags are handed on, while the other chord keeps its own name. The change to
    // both symbols is one step, and one Undo takes it back.
    EXPECT_TRUE(other->GetFlag(CScChordSymbolMsg::kFlag8));
    EXPECT_EQ(QString(other->GetChordText()), QStringLiteral("C")) << "only what is shown";
    EXPECT_EQ(Steps(), 1);
    score->GetActionManager()->Undo();
    EXPECT_FALSE(other->GetFlag9());
}

TEST_F(ChordSymbolDialogEditTest, ACancelledDialogAndADialogAskedWhilePlacingChangeNothing)
{
    dialogs.accept = false;
    EXPECT_FALSE(chord->EditWithDialog());
    EXPECT_EQ(QString(chord->GetChordText()), QStringLiteral("G7"));
    EXPECT_EQ(Steps(), 0);

    dialogs.accept = true;
    // Starting to place an object puts the score into edit status, in which the dialog must not
    // open even though it would now accept.
    score->GetEdit()->BeginCreateObject(&CScChordSymbolMsg::staticMetaObject);
    ASSERT_TRUE(score->IsEditStatus());
    EXPECT_FALSE(chord->EditWithDialog());
    QPoint point;
    EXPECT_FALSE(chord->MouseDoubleClick(nullptr, &point, 0));
    // Still 1 from the cancelled call above: neither of the last two calls reached the dialog.
    EXPECT_EQ(dialogs.asked, 1);
    // Leaves the placing mode without keeping anything, before the score is torn down.
    score->GetEdit()->EndEdit(false);
}

} // namespace

namespace {

TEST_F(ChordSymbolDialogEditTest, TheNameIsWhatAPressHitsAndADoubleClickOnItOpensTheDialog)
{
    // Nothing has been drawn, so the name's rectangle has to be measured before points can be
    // taken from it.
    chord->Measure();
    const CMRect name = chord->GetTextRect();
    ASSERT_FALSE(name.IsRectEmpty());
    QPoint inside = name.CenterPoint();
    // At the same height as the other point and 40 units past the right edge, so only the
    // horizontal position makes it a miss.
    QPoint beside(name.right() + 40, name.CenterPoint().y());
    // Part 0 is the name and -1 means nothing was hit.
    EXPECT_EQ(chord->HitPart(nullptr, &inside), 0);
    EXPECT_EQ(chord->HitPart(nullptr, &beside), -1);
    // A symbol never drawn is measured by the hit test itself.
    const short hit = other->HitPart(nullptr, &inside);
    ASSERT_FALSE(other->GetTextRect().IsRectEmpty());
    // Whether the point falls inside C depends on how wide that name is, so the expected part is
    // worked out from the measured rectangle.
    EXPECT_EQ(hit, other->GetTextRect().contains(inside) ? 0 : -1);

    // A double click beside the name is refused before the dialog is asked, which the unchanged
    // count confirms.
    EXPECT_FALSE(chord->MouseDoubleClick(nullptr, &beside, 0));
    EXPECT_EQ(dialogs.asked, 0);
    EXPECT_TRUE(chord->MouseDoubleClick(nullptr, &inside, 0));
    EXPECT_EQ(dialogs.asked, 1);
    EXPECT_EQ(QString(chord->GetChordText()), QStringLiteral("Dm7/F#"));
}

} // namespace
