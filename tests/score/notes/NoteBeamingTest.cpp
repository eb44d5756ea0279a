#include "NotesFixture.h"

#include "score/connectors/CScBeam.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPart.h"

namespace {

class NoteBeamingTest : public NotesTest
{
protected:
    // A run of chords of one type, each following the last, under one beam from the first to the last.
    QVector<CScStem*> BeamedRun(int count, unsigned char type, int start = 0)
    {
        QVector<CScStem*> chords;
        const int length = score.GetNoteTicks(type, 0);
        for (int i = 0; i < count; ++i)
            chords.append(AddChord(Bar(0), start + i * length, type, {30}));
        auto* beam = qobject_cast<CScBeam*>(chords[0]->GetPart()->CreateMultiNodeObject(ScKind::kBeam));
        EXPECT_TRUE(beam->SetBeamNotes(chords.first(), chords.last(), true));
        return chords;
    }
    // The number of notes of each beam, in order, and 0 for an unbeamed note.
    QVector<int> BeamShape(const QVector<CScStem*>& chords)
    {
        QVector<int> shape;
        for (CScStem* chord : chords) {
            CScBeam* beam = chord->GetBeam();
            int count = 0;
            if (beam)
                for (CScBaseNote* n = beam->GetFirstNoteInBeam(); n; n = beam->GetNextNoteInBeam(n))
                    ++count;
            shape.append(count);
        }
        return shape;
    }
};

TEST_F(NoteBeamingTest, TakingTheMiddleNoteOutSplitsOrDissolvesTheBeam)
{
    for (auto mode : {ApplicationMode::kNotation, ApplicationMode::kScan}) {
        ApplicationMode::Set(mode);
        Bar(0)->DeleteAllSubObjects();
        QVector<CScStem*> five = BeamedRun(5, 4);
        five[2]->SetBeamMode(1, true, false);
        EXPECT_EQ(BeamShape(five), (QVector<int>{2, 2, 0, 2, 2})) << "mode " << mode;
        EXPECT_NE(five[0]->GetBeam(), five[3]->GetBeam());
        EXPECT_EQ(five[2]->GetLeftBeamJoined() + five[2]->GetRightBeamJoined(), 0);

        Bar(0)->DeleteAllSubObjects();
        QVector<CScStem*> three = BeamedRun(3, 4);
        three[1]->SetBeamMode(1, true, false);
        EXPECT_EQ(BeamShape(three), (QVector<int>{0, 0, 0})) << "mode " << mode;
    }
}

TEST_F(NoteBeamingTest, JoiningModesAndTheQuarterThatIgnoresThem)
{
    QVector<CScStem*> run = BeamedRun(4, 4);
    run[1]->SetBeamMode(1, true, false);
    run[2]->SetBeamMode(1, true, false);
    ASSERT_EQ(BeamShape(run), (QVector<int>{0, 0, 0, 0}));
    run[1]->SetBeamMode(2, true, false); // with the next
    EXPECT_EQ(BeamShape(run), (QVector<int>{0, 2, 2, 0}));
    run[1]->SetBeamMode(2, true, false); // the first note of a beam does nothing
    EXPECT_EQ(BeamShape(run), (QVector<int>{0, 2, 2, 0}));
    run[3]->SetBeamMode(4, true, false); // with the previous, taking over its beam
    EXPECT_EQ(BeamShape(run), (QVector<int>{0, 3, 3, 3}));
    run[0]->SetBeamMode(3, true, false);
    EXPECT_EQ(BeamShape(run), (QVector<int>{4, 4, 4, 4}));

    CScStem* quarter = AddChord(Bar(1), 0, 3, {30});
    AddChord(Bar(1), 480, 4, {30});
    quarter->SetBeamMode(2, true, false);
    EXPECT_EQ(quarter->GetBeam(), nullptr);
}

TEST_F(NoteBeamingTest, StubSideOfASixteenthByItsPlaceInTheBeat)
{
    // Four sixteenths joined by one line only: each inner one has a stub to place.
    QVector<CScStem*> run = BeamedRun(4, 5);
    for (CScStem* chord : run) {
        chord->SetLeftBeam(chord == run.first() ? 0 : 1, 0);
        chord->SetRightBeam(chord == run.last() ? 0 : 1, 0);
    }
    run[1]->DistributeStubs(0);
    run[2]->DistributeStubs(0);
    EXPECT_EQ(run[1]->GetLeftBeamStubs(), 1); // second sixteenth of the beat: points back
    EXPECT_EQ(run[1]->GetRightBeamStubs(), 0);
    EXPECT_EQ(run[2]->GetLeftBeamStubs(), 0); // on the eighth: points on
    EXPECT_EQ(run[2]->GetRightBeamStubs(), 1);
    // A preference decides a tie whatever the beat.
    run[1]->DistributeStubs(2);
    EXPECT_EQ(run[1]->GetRightBeamStubs(), 1);
    // The last note keeps what it needs on the left.
    run[3]->DistributeStubs(0);
    EXPECT_EQ(run[3]->GetLeftBeamJoined() + run[3]->GetLeftBeamStubs(), 2);
    EXPECT_EQ(run[3]->GetRightBeamJoined() + run[3]->GetRightBeamStubs(), 0);
}

TEST_F(NoteBeamingTest, SubBeamBreakLeavesOneLineAndTheNeighboursFollow)
{
    QVector<CScStem*> run = BeamedRun(4, 5);
    ASSERT_EQ(run[1]->GetRightBeamJoined(), 2);
    run[1]->SetBeamMode(5, true, false);
    EXPECT_EQ(run[1]->GetRightBeamJoined(), 1);
    EXPECT_EQ(run[2]->GetLeftBeamJoined(), 1);
    EXPECT_EQ(run[1]->GetLeftBeamJoined(), 2);
    EXPECT_EQ(run[2]->GetLeftBeamJoined() + run[2]->GetLeftBeamStubs(), 1);
    EXPECT_EQ(run[2]->GetRightBeamJoined(), 2);
}

TEST_F(NoteBeamingTest, APendingBeamCommandIsAppliedOnceWhenTheNoteIsPlaced)
{
    CScStem* first = AddChord(Bar(0), 0, 4, {30});
    AddChord(Bar(0), 240, 4, {30});
    first->SetLeftBeam(2, 0); // the pending command: join with the next
    first->OnInserted(first);
    EXPECT_NE(first->GetBeam(), nullptr);
    EXPECT_EQ(first->GetLeftBeamJoined() + first->GetLeftBeamStubs(), 0);
}

TEST_F(NoteBeamingTest, APlacedGraceNoteJoinsOnlyTheGraceNotesRightBesideIt)
{
    // Grace eighths before the second and the third beat; the grace note placed last stands before the
    // third beat's note, with the second beat's note between it and the earlier graces.
    auto grace = [this](int time) {
        CScStem* chord = AddChord(Bar(0), time, 4, {30});
        chord->SetGrace(true);
        return chord;
    };
    CScStem* early = grace(480);
    CScStem* earlySecond = grace(480);
    AddChord(Bar(0), 480, 3, {30});
    CScStem* late = grace(960);
    AddChord(Bar(0), 960, 3, {30});

    earlySecond->OnInserted(earlySecond);
    ASSERT_NE(earlySecond->GetBeam(), nullptr);
    EXPECT_EQ(early->GetBeam(), earlySecond->GetBeam());

    late->OnInserted(late);
    EXPECT_EQ(late->GetBeam(), nullptr);
    CScBeam* beam = early->GetBeam();
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->GetLastNoteInBeam(), earlySecond);
}

} // namespace
