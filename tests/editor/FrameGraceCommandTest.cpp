// The grace switch through the selection: each selected chord changes once, whether the book has part scores
// or not, and undo brings it back.

#include "EditorFixture.h"

#include "score/core/CScActionManager.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScDefPartScoreList.h"
#include "score/parts/CScPartScore.h"
#include "score/selection/CScSelect.h"

#include <QApplication>

using namespace editortest;

namespace {

// Each test gets its own one-page score, shown in the editor's frame, and drives the command and
// the undo through that frame. The tests lean on parity: if a switch that flips the state ran
// twice on a chord, once for each of two heads or once for each of two scores, the chord would end
// where it began and the check for grace would fail.
class FrameGraceCommandTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        score = MakePagedScore(1);
        Attach(score.get());
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The frame holds only a raw pointer to the score, so it lets go of the document here,
        // while the score member still owns a live object.
        frame->DeleteDocument();
        EditorTest::TearDown();
    }
    // Builds a quarter-position chord from diatonic steps and returns it without handing over
    // ownership. The stem joins the bar before its heads are made, and the stem layout is worked
    // out last because it needs the heads in place.
    CScStem* AddChord(CScBar* bar, int time, const QVector<int>& steps)
    {
        auto* chord = new CScStem(bar);
        chord->SetTimePosition(time);
        chord->SetNoteDuration(4, 0);
        chord->SetVoice(1);
        bar->AddSubObject(chord);
        for (int step : steps) {
            auto* head = new CScNoteHead(chord);
            head->SetDiat(static_cast<unsigned char>(step));
            head->SetMIDIKey(static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(static_cast<short>(step), 0)));
            head->UpdatePosY(false, false, false);
            chord->InsertNoteHead(head);
        }
        chord->UpdateStemLayout();
        return chord;
    }

    std::unique_ptr<CScScore> score;
};

TEST_F(FrameGraceCommandTest, EachSelectedChordChangesOnceAndUndoBringsItBack)
{
    struct Case
    {
        const char* name;
        bool partScore;
        QVector<int> steps;
    };
    // The score is shared by all rows and a part score once added stays, so rows without one must
    // come before the row that adds it.
    const Case cases[] = {
        {"one head", false, {35}},
        {"three heads", false, {35, 37, 39}},
        {"with a part score in the book", true, {35, 37}},
    };
    for (const Case& c : cases) {
        CScBar* bar = score->GetStaffAt(0)->GetBarAt(0);
        CScStem* chord = AddChord(bar, 0, c.steps);
        CScStem* other = AddChord(bar, 240, {33});
        if (c.partScore && score->GetDefPartScoreList()->IsEmpty())
            kit::AddPartScore(score->GetDefPartScoreList(), QStringLiteral("Flute"));
        // Clearing the history here makes the count after the command stand for the command alone.
        score->GetActionManager()->Reset();
        score->GetSelect()->ClearSelection(false);
        score->GetSelect()->AddSelectObject(chord, true);
        score->GetSelect()->AddSelectObject(other, true);
        ASSERT_FALSE(chord->IsGrace()) << c.name;

        frame->OnCmd_Grace();
        EXPECT_TRUE(chord->IsGrace()) << c.name;
        EXPECT_TRUE(other->IsGrace()) << c.name;
        // One action covers both chords: in the second row that is four heads, three and one, and
        // still a single step.
        EXPECT_EQ(score->GetActionManager()->GetActionCount(), 1) << c.name;

        frame->Undo();
        EXPECT_FALSE(chord->IsGrace()) << c.name;
        EXPECT_FALSE(other->IsGrace()) << c.name;

        // The selection is emptied before its chords are deleted, and both go so that the next row
        // does not find them in the bar.
        score->GetSelect()->ClearSelection(false);
        chord->Delete(false);
        other->Delete(false);
    }
}

TEST_F(FrameGraceCommandTest, AChordChangesOnceInTheMainScoreAndInItsBuiltPartScore)
{
    CScBar* bar = score->GetStaffAt(0)->GetBarAt(0);
    CScStem* chord = AddChord(bar, 0, {35, 37});
    // Built after the chord is in the bar, so that the part has a counterpart to find.
    CScPartScore* part = score->CreatePartScore(0);
    ASSERT_NE(part, nullptr);
    CScBar* partBar = part->GetStaffAt(0)->GetBarAt(0);
    CScStem* mirror = nullptr;
    // Keeps the last stem found in the part's bar.
    for (CScObject* o = partBar->GetFirstSubObject(); o; o = o->GetNextObject())
        if (auto* stem = qobject_cast<CScStem*>(o))
            mirror = stem;
    ASSERT_NE(mirror, nullptr);
    // Selected as a click selects, so that the part score's selection follows.
    score->GetSelect()->SelectObject(chord, 0, true);
    ASSERT_TRUE(mirror->IsSelected());
    score->GetActionManager()->Reset();

    frame->OnCmd_Grace();
    EXPECT_TRUE(chord->IsGrace());
    EXPECT_TRUE(mirror->IsGrace());
    frame->Undo();
    EXPECT_FALSE(chord->IsGrace());
    EXPECT_FALSE(mirror->IsGrace());
}

TEST_F(FrameGraceCommandTest, FromAShownPartScoreTheChordChangesOnceInBothScores)
{
    CScBar* bar = score->GetStaffAt(0)->GetBarAt(0);
    CScStem* chord = AddChord(bar, 0, {35, 37});
    frame->OnCmd_ShowPartScore(0);
    CScPartScore* part = score->GetDefPartScoreOfPart(0);
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(frame->GetCurrentScore(), part);
    CScStem* mirror = nullptr;
    CScBar* partBar = part->GetStaffAt(0)->GetBarAt(0);
    for (CScObject* o = partBar->GetFirstSubObject(); o; o = o->GetNextObject())
        if (auto* stem = qobject_cast<CScStem*>(o))
            mirror = stem;
    ASSERT_NE(mirror, nullptr);
    // The selection runs the other way here: picking the part's chord must also select the one in
    // the main score, which the next check confirms before the command runs.
    part->GetSelect()->SelectObject(mirror, 0, true);
    ASSERT_TRUE(chord->IsSelected());
    score->GetActionManager()->Reset();

    frame->OnCmd_Grace();
    EXPECT_TRUE(mirror->IsGrace());
    EXPECT_TRUE(chord->IsGrace());
    frame->Undo();
    EXPECT_FALSE(mirror->IsGrace());
    EXPECT_FALSE(chord->IsGrace());
}

} // namespace
