// The multi-bar rest dialog as the window runs it: the counts it writes by layout, and the question before the
// notes under the rest go, whose Cancel places nothing.
#include "dialogs/symbols/CDlgLongRest.h"
#include "dialogs/symbols/SymbolDialogs.h"

#include "foundation/services/ApplicationMode.h"
#include "kit/ModalDriver.h"
#include "kit/score/ScoreBuilder.h"
#include "score/barsymbols/CScLongRest.h"
#include "score/core/CScActionManager.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <memory>

namespace {

// Each test places a rest through a pattern, as the window does. The dialogs registered in SetUp
// are raised by that call, and a modal driver answers them while the call waits. The score is one
// Flute staff of 8 bars, so bar and column indices run from 0 to 7.
class CDlgLongRestTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        score = kit::MakeNewScore({QStringLiteral("Flute")}, 8);
        ScSymbolDialogs::Register(&dialogs);
    }
    void TearDown() override
    {
        // The registration is global and points at a member of this fixture, so it has to go
        // before the fixture does. The mode is reset as well because the tests set different ones.
        ScSymbolDialogs::Reset();
        ApplicationMode::Reset();
    }
    CScBar* Bar(int index) { return score->GetStaffAt(0)->GetBarAt(index); }
    CScGuideBar* Column(int index) { return score->GetPartList()->GetGuideBarAt(index); }
    // Gives the bar a chord with one head. The chord is the kStem object that the tests look up
    // afterwards to see whether the notes survived.
    void AddNote(CScBar* bar)
    {
        auto* chord = new CScStem(bar);
        chord->SetNoteDuration(3, 0);
        bar->AddSubObject(chord);
        auto* head = new CScNoteHead(chord);
        head->SetDiat(30);
        chord->InsertNoteHead(head);
    }
    // Answers the rest dialog with the bar count and then the question, if one comes, with its button.
    std::unique_ptr<uitest::ModalDriver> Answer(int bars, QMessageBox::StandardButton question, int* asked)
    {
        // The captures are copies, so the counter behind asked must outlive the driver. The caller
        // keeps the returned driver alive while the rest is being placed.
        return std::make_unique<uitest::ModalDriver>([=](QWidget* modal) {
            if (auto* rest = qobject_cast<CDlgLongRest*>(modal)) {
                rest->GetMergedBarsSpin()->setValue(bars);
                // Clicked once this answer has returned: the question OK may raise is a modal of its own,
                // which the driver answers only outside this call.
                QTimer::singleShot(0, rest, [rest]() { rest->GetButtonBox()->button(QDialogButtonBox::Ok)->click(); });
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                ++*asked;
                box->button(question)->click();
            } else {
                // An unexpected modal is closed, otherwise its event loop would hold up the test.
                modal->close();
            }
        });
    }

    std::unique_ptr<CScScore> score;
    SymbolDialogs dialogs{[]() -> QWidget* { return nullptr; }};
};

TEST_F(CDlgLongRestTest, TheScanLayoutMergesTheBarsIntoTheColumnAndAddsNone)
{
    ApplicationMode::Set(ApplicationMode::kScan);
    CScLongRest pattern(Column(0));
    int asked = 0;
    auto driver = Answer(5, QMessageBox::Ok, &asked);
    ASSERT_TRUE(pattern.PlaceInColumnOf(Bar(2)));
    CScLongRest* rest = Column(2)->GetLongRest();
    ASSERT_NE(rest, nullptr);
    // The 5 entered goes into the merged count alone. The rest still stands for one bar, so the
    // score keeps its 8 bars and column 3 stays visible.
    EXPECT_EQ(rest->GetBarCount(), 1);
    EXPECT_EQ(rest->GetMergedBarCount(), 5);
    EXPECT_EQ(score->GetBarCount(), 8);
    EXPECT_TRUE(Column(3)->IsVisible());
    EXPECT_EQ(asked, 0);

    // Reopened, the dialog shows the column's one bar, not what it merged.
    CDlgLongRest dialog;
    dialog.SetLongRest(rest);
    EXPECT_EQ(dialog.GetMergedBarsSpin()->value(), 1);
}

TEST_F(CDlgLongRestTest, DecliningTheLossOfCoveredNotesPlacesNothing)
{
    ApplicationMode::Set(ApplicationMode::kNone);
    // A rest of 4 bars placed in bar 2 covers bars 2 to 5, so this note lies under it.
    AddNote(Bar(3));
    CScActionManager* undo = score->GetActionManager();
    const int before = undo->GetActionCount();
    CScLongRest pattern(Column(0));
    int asked = 0;
    {
        auto driver = Answer(4, QMessageBox::Cancel, &asked);
        EXPECT_FALSE(pattern.PlaceInColumnOf(Bar(2)));
    }
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Column(2)->GetLongRest(), nullptr);
    EXPECT_NE(Bar(3)->FindSubObject(ScKind::kStem), nullptr);
    EXPECT_EQ(undo->GetActionCount(), before);
    // The refused 4 is not left behind in the pattern either, which still reads 2.
    EXPECT_EQ(pattern.GetBarCount(), 2);

    auto driver = Answer(4, QMessageBox::Ok, &asked);
    ASSERT_TRUE(pattern.PlaceInColumnOf(Bar(2)));
    // The counter runs on across both drivers: one question declined and one accepted.
    EXPECT_EQ(asked, 2);
    ASSERT_NE(Column(2)->GetLongRest(), nullptr);
    EXPECT_EQ(Bar(3)->FindSubObject(ScKind::kStem), nullptr);
    // Removing the notes and placing the rest make one undo step together.
    EXPECT_EQ(undo->GetActionCount(), before + 1);
}

TEST_F(CDlgLongRestTest, OnlyAChordOrLyricInsideTheScoreIsWorthAQuestion)
{
    // Row one covers bars 4 to 7, the last of the score, and asks nothing although bar 6 has a
    // note. Row two covers 2 to 5 and the note is in 7. Row three covers 2 and 3, so the rest's
    // own bar counts as covered.
    struct Row
    {
        const char* name;
        int restBar;
        int noteBar;
        int bars;
        int asked;
    } const rows[] = {
        {"the rest reaches the score's end", 4, 6, 4, 0},
        {"the covered bars are empty", 2, 7, 4, 0},
        {"a note in the rest's own bar", 2, 2, 2, 1},
    };
    ApplicationMode::Set(ApplicationMode::kNotation);
    for (const Row& row : rows) {
        // A new score for each row, since the rest placed by the row before would still stand in
        // the old one.
        score = kit::MakeNewScore({QStringLiteral("Flute")}, 8);
        AddNote(Bar(row.noteBar));
        CScLongRest pattern(Column(0));
        int asked = 0;
        auto driver = Answer(row.bars, QMessageBox::Ok, &asked);
        EXPECT_TRUE(pattern.PlaceInColumnOf(Bar(row.restBar))) << row.name;
        EXPECT_EQ(asked, row.asked) << row.name;
    }
}

} // namespace
