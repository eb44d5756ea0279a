// The repeat key outside and during note input, and the paste at a mouse point.
#include "ScoreWalksFixture.h"
#include "foundation/containers/CMPtrArray.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionManager.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/parts/CScPartScore.h"
#include "score/selection/CScClipboard.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystemStaff.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QVector>

namespace {

// Times in a bar are counted in these units. Four quarters fill a bar here: a quarter placed at 3
// * 480 = 1440 is the last one, and the next note goes to time 0 of the bar after.
constexpr int kQuarter = 480;

// Every test gets its own score of one staff with eight bars, numbered 0 to 7. Tests that reach
// past bar 7 compare the bar count with 8 or 9 to see whether a bar was appended.
class RepeatPasteTest : public ScoreWalksTest
{
protected:
    void SetUp() override
    {
        ScoreWalksTest::SetUp();
        score = MakeNewScore({"Flute"}, 8);
        // The clipboard belongs to the whole application and outlives a test, so an entry left by
        // an earlier test could otherwise be pasted by a repeat that has nothing copied.
        QGuiApplication::clipboard()->clear();
    }

    CScBar* Bar(int number) { return score->GetStaffAt(0)->GetBarAt(number); }
    CScActionManager* Undo() { return score->GetActionManager(); }
    // The chords of a bar as (time, first step).
    static QVector<QPair<int, int>> Chords(CScBar* bar)
    {
        // Only the first head stands for a chord, so a chord of three heads still gives one pair.
        // The pairs come in the order of the bar's object chain and are not sorted.
        QVector<QPair<int, int>> chords;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            // A chord taken back by an undo may still hang in the chain with its deleted mark, so
            // it must not be counted.
            if (auto* chord = qobject_cast<CScStem*>(sub); chord && !chord->IsDeleted())
                chords.append({chord->GetStoredTimePosition(), chord->GetFirstNoteHead()->GetDiat()});
        }
        return chords;
    }
    // Both ends are included: SelectBars(0, 1) selects two bars, SelectBars(7, 7) the last one
    // alone.
    void SelectBars(int first, int last)
    {
        kit::PutSelectionInMode(score->GetSelect(), 0);
        score->GetSelect()->AddRangeItem(score->GetStaffAt(0), first, last, -1);
    }
    void SelectObjects(const QVector<CScObject*>& objects)
    {
        kit::PutSelectionInMode(score->GetSelect(), 0);
        for (CScObject* object : objects)
            score->GetSelect()->AddSelectObject(object, true);
    }
    static void PutOnClipboard(const QByteArray& payload)
    {
        // The clipboard takes ownership of the data object, so it is neither deleted here nor kept
        // for a second call.
        auto* data = new QMimeData;
        // The bytes are filed under the score format even when they are nonsense, so the paste
        // finds an entry and has to judge its content.
        data->setData(QString::fromLatin1(CScClipboard::kMimeFormat), payload);
        QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    }

    std::unique_ptr<CScScore> score;
};

TEST_F(RepeatPasteTest, ThreePressesWithTwoBarsSelectedGiveThreeCopiesInARowAndEscapeEndsTheSeries)
{
    AddChord(Bar(0), 0, {30});
    AddChord(Bar(1), kQuarter, {31});
    SelectBars(0, 1);
    // The series must remember where the last copy ended, since the selected bars 0 and 1 are the
    // source for each of the three presses.
    for (int press = 0; press < 3; ++press)
        score->RepeatInputNote(false);
    for (int copy = 1; copy <= 3; ++copy) {
        // Copy n starts at bar 2n: the copies fill bars 2-3, 4-5 and 6-7.
        EXPECT_EQ(Chords(Bar(2 * copy)), (QVector<QPair<int, int>>{{0, 30}})) << "copy " << copy;
        EXPECT_EQ(Chords(Bar(2 * copy + 1)), (QVector<QPair<int, int>>{{kQuarter, 31}})) << "copy " << copy;
    }
    // The third copy ends exactly in the last bar, so nothing had to be appended.
    EXPECT_EQ(score->GetBarCount(), 8);

    // Escape: the next press copies what is selected now (one bar) and pastes it behind that selection.
    score->ResetPastedState();
    SelectBars(0, 0);
    score->RepeatInputNote(false);
    // Bar 1 held step 31 at 480 before, so this also shows that the paste replaces the bar's
    // content and does not add to it.
    EXPECT_EQ(Chords(Bar(1)), (QVector<QPair<int, int>>{{0, 30}}));
    EXPECT_EQ(Chords(Bar(2)), (QVector<QPair<int, int>>{{0, 30}})) << "the earlier copies stay";
    EXPECT_EQ(Chords(Bar(3)), (QVector<QPair<int, int>>{{kQuarter, 31}}));
}

TEST_F(RepeatPasteTest, TheScanLayoutRepeatsNothingNotEvenABarAppend)
{
    // The chord stands in the last bar, where a repeat would first have to append a ninth. An
    // unchanged bar count shows that the layout is checked before that append.
    AddChord(Bar(7), 0, {30});
    SelectBars(7, 7);
    ApplicationMode::Set(ApplicationMode::kScan);
    // Counted after the preparation, so a difference later can only come from the repeat itself.
    const int steps = Undo()->GetActionCount();
    score->RepeatInputNote(false);
    EXPECT_EQ(score->GetBarCount(), 8);
    EXPECT_EQ(Undo()->GetActionCount(), steps);
}

TEST_F(RepeatPasteTest, WithNothingCopiedTheRepeatPastesTheClipboardsEntryBehindTheCaretBar)
{
    AddChord(Bar(0), 0, {33});
    SelectBars(0, 0);
    CScClipboard(score.get()).Copy();
    // Without a selection the repeat has nothing to copy and falls back on the clipboard.
    kit::PutSelectionInMode(score->GetSelect(), 0);
    // The caret decides the place, not the bar copied from: with the caret in bar 3 the paste
    // lands in bar 4.
    score->SetCaretBarAndTime(Bar(3), 0);
    score->RepeatInputNote(false);
    EXPECT_EQ(Chords(Bar(4)), (QVector<QPair<int, int>>{{0, 33}}));
}

TEST_F(RepeatPasteTest, AForeignOrTruncatedClipboardEntryChangesNothing)
{
    AddChord(Bar(0), 0, {33});
    SelectBars(0, 0);
    const QByteArray good = CScClipboard(score.get()).CopyToBytes();
    // The complete payload has to be valid first; only then do the shortened ones below show that
    // the cut is what gets them refused.
    ASSERT_TRUE(CScClipboard::IsValidPayload(good));
    kit::PutSelectionInMode(score->GetSelect(), 0);
    score->SetCaretBarAndTime(Bar(3), 0);
    // Four ways to be unusable: foreign bytes, a payload five bytes short, a header with no
    // content behind it, and no bytes at all.
    const QVector<QByteArray> entries = {
        QByteArray("not a score of ours"),
        good.left(good.size() - 5),
        good.left(CScClipboard::kHeaderSize),
        QByteArray(),
    };
    for (const QByteArray& entry : entries) {
        PutOnClipboard(entry);
        const int steps = Undo()->GetActionCount();
        score->RepeatInputNote(false);
        EXPECT_EQ(Undo()->GetActionCount(), steps) << entry.size() << " bytes";
        // Starts at bar 1 because bar 0 holds the source chord.
        for (int b = 1; b < 8; ++b)
            EXPECT_TRUE(Chords(Bar(b)).isEmpty()) << b;
        EXPECT_EQ(score->GetBarCount(), 8);
    }
}

TEST_F(RepeatPasteTest, ARepeatOfSelectedHeadsCopiesTheirChordsBehindThem)
{
    CScStem* chord = AddChord(Bar(0), 0, {30, 32});
    // Only the second head is selected, yet the repeat has to take the chord it belongs to.
    SelectObjects({chord->GetNoteHead(1)});
    score->RepeatInputNote(false);
    score->RepeatInputNote(false);
    const int step = chord->GetFirstNoteHead()->GetDiat();
    // The presses paste at 480 and 960: the second one continues behind the first copy, not behind
    // the selected chord again.
    EXPECT_EQ(Chords(Bar(0)), (QVector<QPair<int, int>>{{0, step}, {kQuarter, step}, {2 * kQuarter, step}}))
        << "each press pastes behind the copy before";
    auto* copy = qobject_cast<CScStem*>(Bar(0)->GetFirstNote()->GetNextObject());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetNoteHeadCount(), 2) << "the whole chord, not the head alone";
}

TEST_F(RepeatPasteTest, RepeatsOfANoteRunOnIntoTheBarsAfterAndAppendOneAtTheEnd)
{
    // The chord takes the last quarter of the last bar, so the very first repeat finds no room
    // behind it.
    CScStem* chord = AddChord(Bar(7), 3 * kQuarter, {35});
    SelectObjects({chord});
    for (int press = 0; press < 3; ++press)
        score->RepeatInputNote(false);
    // One bar is appended for the first repeat; the other two still fit into it at 480 and 960, so
    // the count stops at 9.
    EXPECT_EQ(score->GetBarCount(), 9);
    EXPECT_EQ(Chords(Bar(7)), (QVector<QPair<int, int>>{{3 * kQuarter, 35}}));
    EXPECT_EQ(Chords(Bar(8)), (QVector<QPair<int, int>>{{0, 35}, {kQuarter, 35}, {2 * kQuarter, 35}}));
}

TEST_F(RepeatPasteTest, ASelectionOfMarksOnlyIsClearedAndNothingIsPasted)
{
    CScStem* chord = AddChord(Bar(0), 0, {33});
    // The mark is set before the steps are counted, so whatever it records does not disturb the
    // comparison below.
    CScNoteMarkMsg* mark = chord->ToggleNoteMark(1, false);
    ASSERT_NE(mark, nullptr);
    SelectObjects({mark});
    const int steps = Undo()->GetActionCount();
    score->RepeatInputNote(false);
    // The selection goes even though nothing was pasted, and this leaves no undo step behind.
    EXPECT_FALSE(score->GetSelect()->IsAnySelected());
    EXPECT_EQ(Undo()->GetActionCount(), steps);
    EXPECT_EQ(Chords(Bar(0)).size(), 1);
}

// ---- during note input

class RepeatDuringInputTest : public RepeatPasteTest
{
protected:
    void SetUp() override
    {
        RepeatPasteTest::SetUp();
        // The part score is made while the score is still empty, so notes found in it later were
        // entered there along with the full score's.
        part = score->CreatePartScore(0);
        ASSERT_NE(part, nullptr);
        score->GetEdit()->ResumeEdit();
        // During note input the score's edit status object is the cursor chord. A failed assertion
        // in SetUp keeps the test body from running with a null cursor.
        cursor = qobject_cast<CScStem*>(score->GetEditStatusObject());
        ASSERT_NE(cursor, nullptr);
    }
    void Type(const QVector<int>& keys)
    {
        // The table has one entry per MIDI key, and a chord is the set of entries that are 1: for
        // {60, 64, 67} those three are set and the other 125 stay 0.
        QVector<char> table(128, 0);
        for (int key : keys)
            table[key] = 1;
        score->InsertNoteAtCaret(0, table.data(), table.size(), 0, false);
    }
    static QVector<QVector<int>> Keys(CScBar* bar)
    {
        QVector<QVector<int>> chords;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* chord = qobject_cast<CScStem*>(sub);
            if (!chord || chord->IsDeleted())
                continue;
            QVector<int> keys;
            for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead())
                keys.append(head->GetMIDIKey());
            // Sorted, so that chords compare equal whatever order their heads are linked in.
            std::sort(keys.begin(), keys.end());
            chords.append(keys);
        }
        return chords;
    }

    CScPartScore* part = nullptr;
    CScStem* cursor = nullptr;
};

TEST_F(RepeatDuringInputTest, TheChordBeforeTheCaretIsEnteredOnceMoreAsOneUndoStepInBothScores)
{
    score->SetCaretBarAndTime(Bar(0), 0);
    Type({60, 64, 67});
    // Voice 3 and time 77 fit neither the old chord nor the new one, so a repeat that used the
    // cursor and did not put it back would show in the checks below.
    cursor->SetVoice(3);
    cursor->SetTimePosition(77);
    CScObject* parent = cursor->GetSuperObject();
    const int steps = Undo()->GetActionCount();
    score->RepeatInputNote(false);
    EXPECT_EQ(Keys(Bar(0)), (QVector<QVector<int>>{{60, 64, 67}, {60, 64, 67}}));
    auto* repeated = qobject_cast<CScStem*>(Bar(0)->GetFirstNote()->GetNextObject());
    ASSERT_NE(repeated, nullptr);
    EXPECT_EQ(repeated->GetTimePosition(), kQuarter);
    EXPECT_EQ(repeated->GetVoice(), 1) << "voice 0 enters in voice 1";
    // One step covers the full score and the part score together, which is why the single undo
    // below takes the chord out of both.
    EXPECT_EQ(Undo()->GetActionCount(), steps + 1);
    EXPECT_EQ(Undo()->GetUndoName(Undo()->GetActionCount()), LoadTableString(4, 12));
    EXPECT_EQ(score->GetEditTarget(), repeated->GetFirstNoteHead());
    // The typed chord fills 0 to 480 and the repeated one 480 to 960, so the caret now stands at 2
    // * 480.
    EXPECT_EQ(score->GetCaretTimeSlice(true), Bar(0)->GetSuperGuideBar()->GetPosXAtTime(2 * kQuarter, 0))
        << "the caret behind the new chord";
    EXPECT_EQ(cursor->GetVoice(), 3) << "the cursor keeps its voice";
    EXPECT_EQ(cursor->GetStoredTimePosition(), 77);
    EXPECT_EQ(cursor->GetSuperObject(), parent);
    EXPECT_EQ(Keys(part->GetStaffAt(0)->GetBarAt(0)), Keys(Bar(0))) << "the part score repeats it too";

    score->Undo();
    EXPECT_EQ(Keys(Bar(0)), (QVector<QVector<int>>{{60, 64, 67}}));
    EXPECT_EQ(Keys(part->GetStaffAt(0)->GetBarAt(0)), Keys(Bar(0)));
}

TEST_F(RepeatDuringInputTest, AtABarsStartTheLastChordOfTheBarBeforeIsRepeatedButNeverARest)
{
    score->SetCaretBarAndTime(Bar(0), 0);
    Type({62});
    // Nothing lies before the caret within bar 1, so the chord has to come from bar 0.
    score->SetCaretBarAndTime(Bar(1), 0);
    score->RepeatInputNote(false);
    EXPECT_EQ(Keys(Bar(1)), (QVector<QVector<int>>{{62}}));

    AddRest(Bar(3), 0, 3);
    // The rest in bar 3 is what comes right before this caret. The search stops there and does not
    // go further back to the chord in bar 1.
    score->SetCaretBarAndTime(Bar(4), 0);
    const int steps = Undo()->GetActionCount();
    score->RepeatInputNote(false);
    EXPECT_TRUE(Keys(Bar(4)).isEmpty()) << "a rest before the caret is not repeated";
    EXPECT_EQ(Undo()->GetActionCount(), steps);
}

TEST_F(RepeatDuringInputTest, BehindAFullLastBarABarIsAppendedAndTheLastChordRepeatedInIt)
{
    score->SetCaretBarAndTime(Bar(7), 0);
    // Four quarters, 4 * 480 = 1920, fill the bar, so the caret has no room left in it. Only the
    // last key, 65, may be repeated.
    for (int key : {60, 62, 64, 65})
        Type({key});
    score->RepeatInputNote(false);
    EXPECT_EQ(score->GetBarCount(), 9);
    EXPECT_EQ(Keys(Bar(8)), (QVector<QVector<int>>{{65}}));
    // The appended bar must exist in the part score as well, or the repeated chord would have no
    // place there.
    EXPECT_EQ(Keys(part->GetStaffAt(0)->GetBarAt(8)), (QVector<QVector<int>>{{65}}));
}

TEST_F(RepeatDuringInputTest, AtTheScoresFirstBarWithNothingBeforeTheCaretNothingHappens)
{
    // This caret has neither a chord before it in the bar nor a bar before it to search.
    score->SetCaretBarAndTime(Bar(0), 0);
    const int steps = Undo()->GetActionCount();
    score->RepeatInputNote(false);
    EXPECT_TRUE(Keys(Bar(0)).isEmpty());
    EXPECT_EQ(Undo()->GetActionCount(), steps);
}

// ---- the paste at a mouse point

TEST_F(RepeatPasteTest, APasteAtAPointMovesASingleChordToTheLineUnderThePointer)
{
    CScStem* chord = AddChord(Bar(0), 0, {30});
    // Set on the original so that the copy carries it: together with the Control key it makes the
    // paste set flag 10, checked below.
    chord->SetFlag(CScBaseNote::kFlag11, true, false);
    SelectObjects({chord});
    CScBar* target = Bar(2);
    CScPage* page = score->GetPage(0);
    // The point is worked out from the page's position and the bar's system staff, so the score
    // must already be laid out.
    ASSERT_TRUE(page && target->GetSuperSystemStaff());
    const int half = target->GetSuperSystemStaff()->GetStaffHeightPt() / 2;
    const CMPoint origin = CScPage::GetBarOriginOnPage(target);
    // Two line spaces above the bar's reference line, a little off the line; 15 to the right of where the
    // copy goes.
    QPoint point(page->GetPosX() + origin.x() + 60 + 15, page->GetPosY() + origin.y() - 4 * half - 3);
    ASSERT_TRUE(score->PasteAtMousePoint(nullptr, &point, Qt::ControlModifier));
    QVector<QPair<int, int>> pasted = Chords(target);
    ASSERT_EQ(pasted.size(), 1);
    auto* copy = qobject_cast<CScStem*>(target->GetFirstNote());
    ASSERT_NE(copy, nullptr);
    // The expected step is taken at x 60 and exactly at -4 * half, while the pointer was 15
    // further along and 3 off. Both differences must vanish in the paste.
    const int expected = CScNoteHead::CalcDiatAtPosY(target, 60, -4 * half);
    EXPECT_EQ(copy->GetFirstNoteHead()->GetDiat(), expected);
    // Were the step under the pointer 30 as well, the test would pass without any move.
    EXPECT_NE(expected, 30) << "the fixture must move the chord";
    EXPECT_EQ(copy->GetFirstNoteHead()->GetMIDIKey(),
              CScNoteHead::CalcMIDIKeyOf(static_cast<short>(expected), 0))
        << "the moved head sounds its new step in C major";
    EXPECT_TRUE(copy->GetFlag(CScBaseNote::kFlag10)) << "Control with flag 11 marks the pasted chord";
    // The paste collects its chords here for the move. Left in the list, they would be moved again
    // by the next paste at a point.
    EXPECT_EQ(score->GetShouldElaborateMovedStem()->GetSize(), 0) << "emptied after the move";
    EXPECT_EQ(Chords(Bar(0)), (QVector<QPair<int, int>>{{0, 30}})) << "the original stays";

    // Two undo steps: the move, then the paste.
    score->Undo();
    // The first undo takes back only the move: the chord is still in the bar, at its old step 30.
    ASSERT_EQ(Chords(target).size(), 1);
    EXPECT_EQ(Chords(target)[0].second, 30);
    score->Undo();
    EXPECT_TRUE(Chords(target).isEmpty());
    // Redo runs the other way round, first the paste and then the move, so both are needed to see
    // the moved step.
    score->Redo();
    score->Redo();
    ASSERT_EQ(Chords(target).size(), 1);
    EXPECT_EQ(Chords(target)[0].second, expected) << "redo brings the moved pitch back";
}

TEST_F(RepeatPasteTest, APasteAtAPointIsRefusedDuringNoteInputAndForMarksOnly)
{
    CScStem* chord = AddChord(Bar(0), 0, {30});
    CScNoteMarkMsg* mark = chord->ToggleNoteMark(1, false);
    ASSERT_NE(mark, nullptr);
    SelectObjects({mark});
    QPoint point(10, 10);
    EXPECT_FALSE(score->PasteAtMousePoint(nullptr, &point, 0));
    score->GetEdit()->ResumeEdit();
    ASSERT_TRUE(score->IsEditStatus());
    // A chord could be pasted, unlike the mark before, so this refusal comes from note input
    // alone.
    SelectObjects({chord});
    EXPECT_FALSE(score->PasteAtMousePoint(nullptr, &point, 0));
    EXPECT_EQ(Chords(Bar(0)).size(), 1);
}

TEST_F(RepeatPasteTest, MovingWithNothingCollectedOrNoBarUnderThePointFails)
{
    QPoint far(-5000, -5000);
    EXPECT_FALSE(score->MovePastedChordsToPoint(nullptr, &far, 0)) << "nothing collected";
    CScStem* chord = AddChord(Bar(0), 0, {30});
    // Filled by hand in place of a paste, so that the second call gets past the check for an empty
    // collection and fails on the point.
    score->GetShouldElaborateMovedStem()->Add(chord);
    EXPECT_FALSE(score->MovePastedChordsToPoint(nullptr, &far, 0)) << "no page under the point";
    // A failed move must leave the collected chord at its step.
    EXPECT_EQ(chord->GetFirstNoteHead()->GetDiat(), 30);
}

} // namespace
