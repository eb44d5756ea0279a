// Arrow-key moves of notes: what the keys may move, the move of the note being entered and of the selection,
// and the small-step nudge of the notes of the selected bars with their lyrics.
#include "ScoreWalksFixture.h"
#include "foundation/containers/CMPtrArray.h"
#include "score/barattributes/CScClefMsg.h"
#include "score/connectors/CScSlur.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/texts/CScLyricMsg.h"
#include "kit/score/ScoreBuilder.h"

#include <QVector>

namespace {

// Tries arrow-key moves on a score of one staff and four bars, laid out as one system on a page.
// Each test adds chords, rests or lyrics straight to a bar and names what to move, either by
// selecting it or by making it the edit target of note input. It then calls the key move or the
// nudge. Places and pitches are checked after the move and again after a single Undo, which must
// take back the whole step.
class KeyboardMovesTest : public ScoreWalksTest
{
protected:
    void SetUp() override
    {
        ScoreWalksTest::SetUp();
        kit::BuildParts(&score, {1}, 4);
        for (int b = 0; b < 4; ++b)
            Bar(b)->SetClefType(1);
        // A rest moves on its page: the bars are shown in a system.
        kit::AppendSystem(kit::AppendPage(&score), 4);
    }

    CScBar* Bar(int number) { return score.GetStaffAt(0)->GetBarAt(number); }

    void Select(const QVector<CScObject*>& objects)
    {
        CMPtrArray array;
        for (CScObject* object : objects)
            array.Add(object);
        score.GetSelect()->SelectObjects(1, &array, false);
    }

    CScScore score;
};

TEST_F(KeyboardMovesTest, TheKeysMoveNotesAndWhatHangsOnThemButSmallStepsStopAtOtherSymbols)
{
    CScStem* a = AddChord(Bar(0), 0);
    CScStem* b = AddChord(Bar(0), 480);
    CScRest* rest = AddRest(Bar(0), 960);
    CScSlur* slur = score.AddSlur(a, b);
    ASSERT_NE(slur, nullptr);
    auto* clef = new CScClefMsg(Bar(0));
    Bar(0)->AddSubObject(clef);

    // The flag vertical is what CanMoveSelectionByKey writes through its pointer, and nudges is
    // the answer of CanNudgeSelection. The two calls differ for a chord selected with a clef: the
    // keys still move it, but small steps refuse it.
    struct Case
    {
        const char* name;
        QVector<CScObject*> selected;
        bool moves;
        unsigned char vertical;
        bool nudges;
    };
    const QVector<Case> cases = {
        {"a chord and its slur", {a, slur}, true, 1, true},
        {"a chord and a clef", {a, clef}, true, 1, false},
        {"a head alone", {a->GetNoteHead(0)}, true, 1, true},
        {"a rest alone", {rest}, true, 0, true},
        {"a clef alone", {clef}, false, 0, false},
        {"a slur alone", {slur}, false, 0, false},
    };
    for (const Case& test : cases) {
        Select(test.selected);
        // Reset in each round, so a 1 written for an earlier case cannot pass for the answer of
        // this one.
        unsigned char vertical = 0;
        EXPECT_EQ(score.CanMoveSelectionByKey(&vertical), test.moves) << test.name;
        EXPECT_EQ(vertical, test.vertical) << test.name;
        EXPECT_EQ(score.CanNudgeSelection(), test.nudges) << test.name;
    }

    // The slur of the last case is still selected here and has to go before the range is added.
    score.GetSelect()->ClearSelection(false);
    score.GetSelect()->AddRangeItem(score.GetStaffAt(0), 1, 2, 1);
    unsigned char vertical = 0;
    EXPECT_TRUE(score.CanMoveSelectionByKey(&vertical)) << "a range always moves";
    EXPECT_EQ(vertical, 1);
    EXPECT_FALSE(score.CanNudgeSelection()) << "small steps move objects only";
}

TEST_F(KeyboardMovesTest, InNoteInputTheEditedHeadOrRestMovesInOneUndoStep)
{
    CScStem* chord = AddChord(Bar(0), 0, {4});
    CScRest* rest = AddRest(Bar(0), 480);
    CScNoteHead* head = chord->GetNoteHead(0);
    // Note input is resumed before a target is set. The assertion on the input cursor below
    // confirms that the move acts on the edited object, as nothing is selected in this test.
    score.GetEdit()->ResumeEdit();

    score.SetEditTarget(head, true);
    ASSERT_TRUE(score.IsInputCursorActive());
    unsigned char vertical = 0;
    EXPECT_TRUE(score.CanMoveSelectionByKey(&vertical));
    // Direction 3 is up and 4 is down: the head goes from step 4 to step 5 here, while the rest
    // below gets a larger y, as y grows downwards.
    score.MoveNotesByKey(3, true);
    EXPECT_EQ(head->GetDiat(), 5) << "one staff step up";
    EXPECT_FALSE(CScActionProcess::GetActionProcessingFlag()) << "the move closes its own transaction";
    score.Undo();
    EXPECT_EQ(head->GetDiat(), 4);

    score.SetEditTarget(rest, true);
    ASSERT_TRUE(score.IsInputCursorActive());
    const int y = rest->GetPosY();
    score.MoveNotesByKey(4, true);
    EXPECT_GT(rest->GetPosY(), y) << "a rest moves down by half a staff space";
    EXPECT_EQ(head->GetDiat(), 4) << "only the edited object moves";
    score.Undo();
    EXPECT_EQ(rest->GetPosY(), y);
}

TEST_F(KeyboardMovesTest, AVerticalMoveOfTheSelectionCarriesThePitchAlongTheTieInOneStep)
{
    CScStem* a = AddChord(Bar(0), 0, {4});
    CScStem* b = AddChord(Bar(0), 480, {4});
    // Both heads must be selected for the tie to be made. Afterwards only the first chord is
    // selected, so the second head can change its pitch only through the tie.
    Select({a, b});
    score.ToggleTies();
    ASSERT_EQ(a->GetNoteHead(0)->GetTieCount(), 1);
    Select({a});
    score.MoveNotesByKey(4, true);
    EXPECT_EQ(a->GetNoteHead(0)->GetDiat(), 3);
    EXPECT_EQ(b->GetNoteHead(0)->GetDiat(), 3) << "the tied head follows";
    EXPECT_FALSE(CScActionProcess::GetActionProcessingFlag());
    score.Undo();
    EXPECT_EQ(a->GetNoteHead(0)->GetDiat(), 4);
    EXPECT_EQ(b->GetNoteHead(0)->GetDiat(), 4);
}

TEST_F(KeyboardMovesTest, NudgingMovesTheSelectedNotesFourUnitsAndTheirLyricsWithThem)
{
    struct Case
    {
        int direction;
        int dx;
    };
    // Direction 1 goes left by four units, while 0 and 2 both go right by four.
    const Case cases[] = {{1, -4}, {0, 4}, {2, 4}};
    for (const Case& test : cases) {
        CScScore fresh;
        kit::BuildParts(&fresh, {1}, 2);
        CScBar* bar = fresh.GetStaffAt(0)->GetBarAt(0);
        bar->SetClefType(1);
        CScStem* moved = AddChord(bar, 480);
        CScStem* kept = AddChord(bar, 960);
        auto* lyric = new CScLyricMsg(bar);
        // The lyric shares time 480 with the chord that moves and the other one time 960 with the
        // chord that stays, so a nudge that carried all lyrics of the bar would show up.
        lyric->SetTimePosition(480);
        bar->AddSubObject(lyric);
        auto* otherLyric = new CScLyricMsg(bar);
        otherLyric->SetTimePosition(960);
        bar->AddSubObject(otherLyric);
        // The places before the nudge serve as the baseline, so the checks depend on the distance
        // moved and not on how the bar is spaced.
        const int movedX = moved->GetPosX();
        const int keptX = kept->GetPosX();
        const int lyricX = lyric->GetPosX();
        const int otherLyricX = otherLyric->GetPosX();
        CMPtrArray array;
        array.Add(moved->GetNoteHead(0)); // a selected head makes its chord count
        fresh.GetSelect()->SelectObjects(1, &array, false);

        fresh.NudgeSelectedBars(test.direction);
        EXPECT_EQ(moved->GetPosX(), movedX + test.dx) << "direction " << test.direction;
        EXPECT_EQ(kept->GetPosX(), keptX) << "direction " << test.direction;
        EXPECT_EQ(lyric->GetPosX(), lyricX + test.dx) << "direction " << test.direction;
        EXPECT_EQ(otherLyric->GetPosX(), otherLyricX) << "direction " << test.direction;
        EXPECT_FALSE(CScActionProcess::GetActionProcessingFlag());

        fresh.Undo();
        EXPECT_EQ(moved->GetPosX(), movedX) << "direction " << test.direction;
        EXPECT_EQ(lyric->GetPosX(), lyricX) << "direction " << test.direction;
    }
}

} // namespace
