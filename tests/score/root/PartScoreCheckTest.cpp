// The check that part scores still mirror their main score, and the removal of those that do not.
#include "score/root/PartScoreCheck.h"
#include "ScoreWalksFixture.h"
#include "foundation/containers/CMPtrArray.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/parts/CScDefPartScoreList.h"
#include "score/parts/CScPartScore.h"
#include "score/parts/CScUsrPartScoreList.h"
#include "score/selection/CScSelect.h"

#include <functional>

namespace {

// Tests the comparison of a main score with its part scores by spoiling objects in the copies and
// watching which part scores are reported or removed. The fixture enters the notes and the triplet
// first and makes the part scores afterwards, so the copies start out equal to their originals. A
// test picks a chord of the main score with ChordAt, finds its copy through Same, changes that
// copy directly and then compares the pair or runs the whole check. Removals that must be undoable
// go through CheckInTransaction. The undo history is emptied at the end of SetUp, so a later Undo
// reaches only the test's own step.
class PartScoreCheckTest : public ScoreWalksTest
{
protected:
    void SetUp() override
    {
        ScoreWalksTest::SetUp();
        m_main = MakeNewScore({"Flute", "Oboe", "Horn"}, 5);
        for (int s = 0; s < 3; ++s) {
            for (int b = 0; b < 5; ++b) {
                AddChord(Bar(s, b), 0, {4, 6});
                AddChord(Bar(s, b), 480, {5, 7});
            }
        }
        // Three quarters in the time of two in bar 2 of the first staff.
        QVector<CScObject*> triplet;
        // Two quarters last 960 ticks, so three notes in their time lie 320 apart: at 960, 1280
        // and 1600, behind the chords at 0 and 480.
        for (int i = 0; i < 3; ++i)
            triplet.append(AddChord(Bar(0, 1), 960 + i * 320));
        // The tuplet command below is given only the number 3 and no notes, so the selection has
        // to stand before it runs.
        Select(triplet);
        CMString name(QStringLiteral("tuplet"));
        EXPECT_TRUE(CScActionProcess::StartProcess(MakeActionCode("CDTu"), m_main.get(), &name, true));
        m_main->OnTupletCommand(3);
        CScActionProcess::EndProcess(true, m_main.get(), nullptr, false);
        m_main->GetSelect()->ClearSelection(false);
        ASSERT_EQ(static_cast<CScStem*>(triplet[0])->GetTupletCount(), 1);

        // Made only after the tuplet, so that the copies of its notes are tuplet notes as well,
        // which the drift test relies on.
        for (int p = 0; p < 3; ++p)
            m_parts.append(m_main->CreatePartScore(p));
        // Flute and Horn now have copies in two part scores each, the Oboe only in its own.
        // Spoiling one copy of a Horn chord therefore leaves the other intact.
        int both[2] = {0, 2};
        CMString userName(QStringLiteral("Flute and Horn"));
        m_parts.append(m_main->CreateUserPartScore(&userName, 2, both));
        for (CScScore* part : m_parts)
            ASSERT_NE(part, nullptr);
        m_main->GetActionManager()->Reset();
    }

    CScBar* Bar(int staff, int bar) { return m_main->GetStaffAt(staff)->GetBarAt(bar); }

    void Select(const QVector<CScObject*>& objects)
    {
        CMPtrArray array;
        for (CScObject* object : objects)
            array.Add(object);
        m_main->GetSelect()->SelectObjects(1, &array, false);
    }

    // The counterpart of a main-score object in a part score.
    template <class T> static T* Same(CScScore* partScore, CScObject* object)
    {
        // The result is null both when the part score has no object with that counterpart and when
        // the object found is not a T.
        return qobject_cast<T*>(FindSameObjectInScore(partScore, object));
    }

    static CScStem* ChordAt(CScBar* bar, int index)
    {
        // The count goes up only for chords, because the cast is tested before n++. In bar 2 of
        // the Flute, index 3 means the fourth chord, the triplet note at 1280.
        int n = 0;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* chord = qobject_cast<CScStem*>(sub); chord && n++ == index)
                return chord;
        }
        return nullptr;
    }

    QVector<CScObject*> PartScoresLeft()
    {
        // The tests compare this list whole, so its order matters too: the part scores of single
        // parts in part order, then the user's.
        CMPtrArray list;
        m_main->CollectPartScores(&list);
        QVector<CScObject*> left;
        for (int i = 0; i < list.GetSize(); ++i)
            left.append(static_cast<CScObject*>(list.GetAt(i)));
        return left;
    }

    bool CheckInTransaction(bool fix)
    {
        CMString name(QStringLiteral("check"));
        // The process makes the removal one step, which a single Undo can take back. Tests that
        // expect nothing to be removed call CheckPartScores directly.
        EXPECT_TRUE(CScActionProcess::StartProcess(MakeActionCode("ChPS"), m_main.get(), &name, true));
        const bool differs = m_main->CheckPartScores(fix);
        CScActionProcess::EndProcess(true, m_main.get(), nullptr, false);
        return differs;
    }

    std::unique_ptr<CScScore> m_main;
    // Not owned here. The tests compare these pointers by address, also after a removal, and after
    // an undo they expect the very same objects back.
    QVector<CScScore*> m_parts; // Flute, Oboe, Horn, then the user part score of Flute and Horn
};

TEST_F(PartScoreCheckTest, FreshPartScoresMirrorTheirMainScore)
{
    // Without a list the call only counts: three part scores of single parts and one of the user.
    EXPECT_EQ(m_main->CollectPartScores(nullptr), 4);
    EXPECT_FALSE(m_main->HasDuplicateObjectIDs());
    EXPECT_FALSE(m_main->HasDuplicatePartOrStaffIDs());
    EXPECT_FALSE(m_main->CheckPartScores(true));
    EXPECT_EQ(PartScoresLeft().size(), 4);
    EXPECT_FALSE(m_parts[0]->CheckPartScores(true)) << "a part score checks nothing";
}

TEST_F(PartScoreCheckTest, NotesEnteredBeforeThePartScoresArePairedWithTheirCopies)
{
    // The notes had no ids when the part scores were made; the bars' ids alone would not find them.
    for (int b = 0; b < 5; ++b) {
        // Index 1 is the chord at 480. It is looked up in both part scores that hold the Horn,
        // numbers 2 and 3.
        CScStem* chord = ChordAt(Bar(2, b), 1);
        ASSERT_NE(chord->GetObjectID(), 0) << b;
        CScStem* copy = Same<CScStem>(m_parts[2], chord);
        ASSERT_NE(copy, nullptr) << b;
        EXPECT_EQ(copy->GetTimePosition(), 480);
        EXPECT_NE(Same<CScStem>(m_parts[3], chord), nullptr) << b;
    }
}

TEST_F(PartScoreCheckTest, AChordWithAHeadLessDiffersAndFixingDeletesOnlyThatPartScore)
{
    CScStem* chord = ChordAt(Bar(1, 2), 0);
    CScStem* mirrored = Same<CScStem>(m_parts[1], chord);
    ASSERT_NE(mirrored, nullptr);
    ASSERT_EQ(mirrored->GetNoteHeadCount(), 2);
    // Only the copy loses a head, so the pair stands at two heads against one.
    mirrored->GetNoteHead(1)->Delete(false);
    EXPECT_EQ(FindPartScoreDifference(chord, mirrored), PartScoreFinding::kHeadCounts);

    // The difference is reported although fixing is off; the four part scores must still be there
    // for the fixing run below.
    EXPECT_TRUE(m_main->CheckPartScores(false));
    EXPECT_EQ(PartScoresLeft().size(), 4) << "without fixing nothing goes";

    const unsigned short barId = Bar(0, 0)->GetObjectID();
    EXPECT_TRUE(CheckInTransaction(true));
    EXPECT_EQ(PartScoresLeft(), (QVector<CScObject*>{m_parts[0], m_parts[2], m_parts[3]}));
    EXPECT_EQ(Bar(0, 0)->GetObjectID(), barId) << "ids stay while part scores are left";
    EXPECT_FALSE(m_main->CheckPartScores(false));
}

TEST_F(PartScoreCheckTest, WhenEveryPartScoreDiffersAllGoWithTheIdsAndOneUndoBringsThemBack)
{
    // Each part score, the user's one too, loses agreement in another way.
    Same<CScStem>(m_parts[0], ChordAt(Bar(0, 0), 1))->SetNoteDuration(4, 0);
    Same<CScStem>(m_parts[1], ChordAt(Bar(1, 3), 0))->GetNoteHead(0)->SetVelocity(20);
    // This chord is copied into the user's part score too, but only the copy in the Horn's own
    // part score moves, from 480 to 600.
    Same<CScStem>(m_parts[2], ChordAt(Bar(2, 4), 1))->SetTimePosition(600);
    Same<CScStem>(m_parts[3], ChordAt(Bar(2, 1), 0))->GetNoteHead(1)->SetMIDIKey(90);
    const unsigned short barId = Bar(1, 3)->GetObjectID();
    ASSERT_NE(barId, 0);

    EXPECT_TRUE(CheckInTransaction(true));
    EXPECT_TRUE(PartScoresLeft().isEmpty());
    // With the last part score gone nothing is left to pair, and the ids of bars and parts go back
    // to 0.
    EXPECT_EQ(Bar(1, 3)->GetObjectID(), 0);
    EXPECT_EQ(m_main->GetPartList()->GetPartAt(1)->GetObjectID(), 0);

    m_main->Undo();
    EXPECT_EQ(PartScoresLeft(), (QVector<CScObject*>{m_parts[0], m_parts[1], m_parts[2], m_parts[3]}));
    EXPECT_EQ(Bar(1, 3)->GetObjectID(), barId);
    EXPECT_EQ(m_main->GetUsrPartScoreList()->GetPartScoreAt(0), m_parts[3])
        << "the user's part score is back";
    // The wrong key was set before the process started, so the undo restores the part score with
    // key 90 still in it and does not mend the copy.
    EXPECT_EQ(Same<CScStem>(m_parts[3], ChordAt(Bar(2, 1), 0))->GetNoteHead(1)->GetMIDIKey(), 90);
}

TEST_F(PartScoreCheckTest, BrokenIdsOfTheMainScoreMakeEveryPartScoreDiffer)
{
    // Two bars of the Horn staff now share an id. The part scores of Flute and Oboe do not hold
    // that staff, yet they go as well, since the main score's ids are checked as a whole.
    Bar(2, 3)->SetObjectID(static_cast<short>(Bar(2, 2)->GetObjectID()));
    ASSERT_TRUE(m_main->HasDuplicateObjectIDs());
    EXPECT_TRUE(CheckInTransaction(true));
    EXPECT_TRUE(PartScoresLeft().isEmpty());
}

TEST_F(PartScoreCheckTest, APartScoreWithBrokenIdsAloneDiffers)
{
    CScStem* copy = Same<CScStem>(m_parts[2], ChordAt(Bar(2, 0), 0));
    // The two chords share an id only inside the Horn's part score. The main score's ids stay
    // distinct, so the other three part scores are kept.
    copy->SetObjectID(static_cast<short>(Same<CScStem>(m_parts[2], ChordAt(Bar(2, 0), 1))->GetObjectID()));
    EXPECT_TRUE(CheckInTransaction(true));
    EXPECT_EQ(PartScoresLeft(), (QVector<CScObject*>{m_parts[0], m_parts[1], m_parts[3]}));
}

TEST_F(PartScoreCheckTest, TupletNotesMayDriftByFourteenTicksAndOtherNotesNotAtAll)
{
    // Index 3 is the triplet note at 1280, index 0 the plain chord at the start of the same bar.
    CScStem* tupletNote = ChordAt(Bar(0, 1), 3);
    ASSERT_EQ(tupletNote->GetTupletCount(), 1);
    CScStem* plainNote = ChordAt(Bar(0, 1), 0);
    CScStem* tupletCopy = Same<CScStem>(m_parts[0], tupletNote);
    CScStem* plainCopy = Same<CScStem>(m_parts[0], plainNote);
    ASSERT_EQ(tupletCopy->GetTupletCount(), 1);
    const int time = tupletNote->GetTimePosition();

    // From 1280 the copy goes to 1290 and then 1266, both within the 14 ticks allowed either way.
    // At 1295 it is 15 ticks off and counts as different.
    tupletCopy->SetTimePosition(time + 10);
    EXPECT_EQ(FindPartScoreDifference(tupletNote, tupletCopy), PartScoreFinding::kSame);
    EXPECT_FALSE(m_main->CheckPartScores(false));
    tupletCopy->SetTimePosition(time - 14);
    EXPECT_EQ(FindPartScoreDifference(tupletNote, tupletCopy), PartScoreFinding::kSame);
    tupletCopy->SetTimePosition(time + 15);
    EXPECT_EQ(FindPartScoreDifference(tupletNote, tupletCopy), PartScoreFinding::kTupletTimePosition);
    EXPECT_TRUE(m_main->CheckPartScores(false));

    tupletCopy->SetTimePosition(time);
    plainCopy->SetTimePosition(plainNote->GetTimePosition() + 1);
    EXPECT_EQ(FindPartScoreDifference(plainNote, plainCopy), PartScoreFinding::kTimePosition);
    // The copy is still one tick late, yet the finding changes to kGrace: a grace mismatch is
    // reported ahead of the time.
    plainCopy->SetGrace(true);
    EXPECT_EQ(FindPartScoreDifference(plainNote, plainCopy), PartScoreFinding::kGrace);
}

TEST_F(PartScoreCheckTest, EachNoteAndHeadFieldIsAFindingOfItsOwn)
{
    struct Case
    {
        const char* what;
        std::function<void(CScStem*)> change;
        int finding;
    };
    // The chords start with value 3 and no dots, so (4, 0) alters the value alone and (3, 1) the
    // dots alone. Each change touches one field, or the expected finding could be masked by
    // another.
    const Case cases[] = {
        {"note value", [](CScStem* c) { c->SetNoteDuration(4, 0); }, PartScoreFinding::kNoteValue},
        {"dots", [](CScStem* c) { c->SetNoteDuration(3, 1); }, PartScoreFinding::kDots},
        {"key", [](CScStem* c) { c->GetNoteHead(0)->SetMIDIKey(70); }, PartScoreFinding::kMIDIKeys},
        {"sounding length", [](CScStem* c) { c->GetNoteHead(0)->SetRealDurRatio(50); },
         PartScoreFinding::kRealDurations},
        {"offset", [](CScStem* c) { c->GetNoteHead(0)->SetOffsetTimeRatio(7); },
         PartScoreFinding::kOffsetTimes},
        {"head type", [](CScStem* c) { c->GetNoteHead(1)->SetHeadType(3); }, PartScoreFinding::kHeadTypes},
        {"velocity", [](CScStem* c) { c->GetNoteHead(1)->SetVelocity(11); }, PartScoreFinding::kVelocities},
        {"release", [](CScStem* c) { c->GetNoteHead(1)->SetRelease(12); }, PartScoreFinding::kReleases},
    };
    // Each case changes the copy of another chord of the Horn's part score, so no change hides another.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter runs through the bars two chords at a time: case 5 takes bar 2, chord 1.
        // Eight cases use the first four of the five bars.
        CScStem* chord = ChordAt(Bar(2, n / 2), n % 2);
        ++n;
        CScStem* copy = Same<CScStem>(m_parts[2], chord);
        ASSERT_NE(copy, nullptr);
        c.change(copy);
        // The chord's own check sees note fields; the heads are compared as the chord's children.
        const int found = FindPartScoreDifference(chord, copy);
        // At most one head of a pair was changed, so one side of the OR is kSame, which is 0, and
        // the other finding comes through unaltered.
        const int headFound = FindPartScoreDifference(chord->GetNoteHead(0), copy->GetNoteHead(0)) |
                              FindPartScoreDifference(chord->GetNoteHead(1), copy->GetNoteHead(1));
        EXPECT_EQ(found ? found : headFound, c.finding);
    }
    // All the changes lie in one part score. The user's part score has Horn copies of its own and
    // stays.
    EXPECT_TRUE(CheckInTransaction(true));
    EXPECT_EQ(PartScoresLeft(), (QVector<CScObject*>{m_parts[0], m_parts[1], m_parts[3]}));
}

TEST_F(PartScoreCheckTest, ObjectsOfDifferentKindsUnderOneIdDiffer)
{
    CScStem* chord = ChordAt(Bar(0, 4), 0);
    CScRest rest(nullptr);
    EXPECT_EQ(FindPartScoreDifference(chord, &rest), PartScoreFinding::kKinds);
    // A null counterpart also yields kSame, so that answer alone does not prove that a copy
    // exists.
    EXPECT_EQ(FindPartScoreDifference(chord, nullptr), PartScoreFinding::kSame);
}

TEST_F(PartScoreCheckTest, DroppingWithUndoResetLeavesNothingToUndo)
{
    // Cleared first, so that the modified state expected at the end can only come from the drop.
    m_main->SetModified(false);
    m_main->DropPartScores(true);
    EXPECT_TRUE(PartScoresLeft().isEmpty());
    EXPECT_EQ(Bar(0, 0)->GetObjectID(), 0);
    EXPECT_FALSE(m_main->GetActionManager()->CanUndo());
    EXPECT_TRUE(m_main->GetActionManager()->GetActionRecordable()) << "recording is restored";
    EXPECT_TRUE(m_main->IsModified());
}

TEST_F(PartScoreCheckTest, SharedPartOrStaffIdsAreFound)
{
    CScPartList* parts = m_main->GetPartList();
    // Part ids have a check of their own, apart from the one for object ids. The Horn takes the
    // Flute's id here.
    parts->GetPartAt(2)->SetObjectID(static_cast<short>(parts->GetPartAt(0)->GetObjectID()));
    EXPECT_TRUE(m_main->HasDuplicatePartOrStaffIDs());
}

using PartScoreCheckWithoutPartScoresTest = ScoreWalksTest;

TEST_F(PartScoreCheckWithoutPartScoresTest, AScoreWithoutPartScoresNeverDiffers)
{
    auto score = MakeNewScore({"Flute"}, 2);
    EXPECT_EQ(score->CollectPartScores(nullptr), 0);
    EXPECT_FALSE(score->CheckPartScores(true));
}

} // namespace
