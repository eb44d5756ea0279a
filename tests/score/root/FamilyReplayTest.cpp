// Edit actions replayed in a main score and its part scores: the records translated into each score, the
// follow-ups that only the replaying score may act on, and the key, spanner and bar edits seen from every
// score of the family.
#include "ScoreWalksFixture.h"
#include "foundation/containers/CMDWordArray.h"
#include "foundation/containers/CMPtrArray.h"
#include "score/barattributes/CScKeySignMsg.h"
#include "score/barattributes/InsertionPlacement.h"
#include "score/connectors/CScTie.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/parts/CScPartList.h"
#include "score/parts/CScPartScore.h"
#include "score/root/ActionCompletions.h"
#include "score/root/ActionData.h"
#include "score/root/BarEditRecords.h"
#include "score/root/ScoreActions.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadPlay.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CSc8VABMsg.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/texts/CScTextMsg.h"

#include <functional>

namespace {

// Builds the code from a pointer by copying the four characters and a closing zero into an array.
// The text must have at least four characters.
int Code(const char* text)
{
    const char code[5] = {text[0], text[1], text[2], text[3], 0};
    return MakeActionCode(code);
}

// A main score of a flute and an oboe, six bars, with one part score per part.
class FamilyReplayTest : public ScoreWalksTest
{
protected:
    void SetUp() override
    {
        ScoreWalksTest::SetUp();
        m_main = kit::MakeNewScore({"Flute", "Oboe"}, 6);
        // Part score 0 has the flute alone and part score 1 the oboe alone, so the oboe is staff 1
        // in the main score but staff 0 in its own.
        m_flute = m_main->CreatePartScore(0);
        m_oboe = m_main->CreatePartScore(1);
        ASSERT_NE(m_flute, nullptr);
        ASSERT_NE(m_oboe, nullptr);
    }

    QList<CScScore*> Family() const { return {m_main.get(), m_flute, m_oboe}; }

    // The change runs in the given score between start and end of the process, and the record then
    // drives the replay in the others. With an empty change, the replay is all that happens, which
    // some tests below use to look at it alone.
    static void Edit(CScScore* score, int code, void* data, const std::function<void()>& change)
    {
        CMString name(QStringLiteral("edit"));
        ASSERT_TRUE(CScActionProcess::StartProcess(code, score, &name, true));
        change();
        CScActionProcess::EndProcess(true, score, data, true);
    }

    // Staff 0 is the flute and staff 1 the oboe of the main score.
    CScBar* MainBar(int staff, int bar) const { return m_main->GetStaffAt(staff)->GetBarAt(bar); }

    std::unique_ptr<CScScore> m_main;
    CScPartScore* m_flute = nullptr;
    CScPartScore* m_oboe = nullptr;
};

// ---- keys

struct KeyCase
{
    const char* name;
    bool allStaves;
    int staff;                 // of the main score, where the change is made
    // The four expected values follow the order in which the test reads the staves, so the two
    // lists can be compared as a whole.
    QList<int> expectedSharps; // main flute, main oboe, flute part, oboe part (bar 1)
};

class KeyReplayTest : public FamilyReplayTest, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(KeyReplayTest, EachPartScoreChangesTheStavesItSharesWithTheMainScoreAndOneUndoRevertsAll)
{
    const KeyCase& c = GetParam();
    CScKeySignMsg dMajor;
    // The first number is the kind of accidental and the second how many there are, here two
    // sharps.
    dMajor.SetKey(1, 2);
    // This call needs no Edit around it: it opens its own undo step and reaches the part scores by
    // itself. It covers three bars from bar 0, that is bars 0 to 2.
    m_main->ApplyKeySignChange(MainBar(c.staff, 0), &dMajor, 3, c.allStaves, false, 0, false, false, 0);

    const QList<int> sharps = {MainBar(0, 1)->GetKeyAcciCount(), MainBar(1, 1)->GetKeyAcciCount(),
                               m_flute->GetStaffAt(0)->GetBarAt(1)->GetKeyAcciCount(),
                               m_oboe->GetStaffAt(0)->GetBarAt(1)->GetKeyAcciCount()};
    EXPECT_EQ(sharps, c.expectedSharps);
    // Bar 4 lies after the three changed bars and must have kept its old key without accidentals.
    EXPECT_EQ(m_flute->GetStaffAt(0)->GetBarAt(4)->GetKeyAcciCount(), 0);

    m_main->Undo();
    for (CScScore* score : Family()) {
        // The main score has two staves and each part score one, so the loop asks each score for
        // its own count.
        for (int s = 0; s < score->GetStaffCount(); ++s)
            EXPECT_EQ(score->GetStaffAt(s)->GetBarAt(1)->GetKeyAcciCount(), 0) << score << " " << s;
    }
}

// In the second case only the oboe changes. The flute part score shares no staff with the change,
// so it must stay at 0 while the oboe's part score follows the main score to 2.
INSTANTIATE_TEST_SUITE_P(Staves, KeyReplayTest,
                         ::testing::Values(KeyCase{"WholeScore", true, 0, {2, 2, 2, 2}},
                                           KeyCase{"OboeOnly", false, 1, {0, 2, 0, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FamilyReplayTest, AKeyRecordForAPartScoreListsOnlyTheStavesThatScoreHas)
{
    CScKeySignMsg key;
    key.SetKey(2, 1);
    ScKeySignRecord record;
    record.pKeySign = &key;
    // The record lists both staves of the main score, although the oboe's part score has a
    // counterpart for just one of them.
    record.staves.Add(m_main->GetStaffAt(0));
    record.staves.Add(m_main->GetStaffAt(1));
    record.nStartBar = 2;
    record.nBarCount = 1;

    auto* mapped = static_cast<ScKeySignRecord*>(m_oboe->PrepareActionData(Code("KeyS"), &record));
    ASSERT_NE(mapped, nullptr);
    // A translated record has to be a new one, because the other scores still need the original
    // with the main score's staves.
    ASSERT_NE(mapped, &record);
    ASSERT_EQ(mapped->staves.GetSize(), 1);
    EXPECT_EQ(mapped->staves.GetAt(0), m_oboe->GetStaffAt(0));
    // The key signature itself is shared and not copied, so it must outlive the translated record.
    EXPECT_EQ(mapped->pKeySign, &key);
    EXPECT_EQ(mapped->nStartBar, 2);
    // The order matters: the completion reads the translated record, and after it has been freed
    // the pointer may not be used again.
    m_oboe->CompleteAction(Code("KeyS"), mapped);
    m_oboe->FreeActionData(Code("KeyS"), mapped);
    EXPECT_EQ(m_oboe->GetStaffAt(0)->GetBarAt(2)->GetKeyAcciKind(), 2);
    EXPECT_EQ(m_oboe->GetStaffAt(0)->GetBarAt(2)->GetKeyAcciCount(), 1);
    // The original still lists two staves, so translating for one score did not shorten it for the
    // next.
    EXPECT_EQ(record.staves.GetSize(), 2);
}

// ---- a spanner placed through a replay

TEST_F(FamilyReplayTest, AnOctaveLinePastedInTheMainScoreReachesASmallerPartScoreStaffScaled)
{
    m_flute->GetStaffAt(0)->SetStaffValue61(84);
    ASSERT_EQ(m_flute->GetStaffAt(0)->GetBarAt(1)->GetLineSpace(), 20);
    CScBar* bar = MainBar(0, 1);
    ASSERT_EQ(bar->GetLineSpace(), 24);
    // The pattern belongs to the main bar but is never added to it. It serves only as the model
    // for the objects that the replay creates.
    CSc8VABMsg pattern(bar);
    pattern.SetStickHeight(40);
    CScContainerActionData record{bar, &pattern, 0};
    // The change is empty, so the main score gets no line here. What turns up in the flute's part
    // score comes from the replay alone.
    Edit(m_main.get(), Code("OPst"), &record, [] {});

    QList<short> sticks;
    for (CScObject* sub = m_flute->GetStaffAt(0)->GetBarAt(1)->GetFirstSubObject(); sub;
         sub = sub->GetNextObject()) {
        if (auto* line = qobject_cast<CSc8VABMsg*>(sub))
            sticks.append(line->GetStickHeight());
    }
    // The height follows the line spaces: 40 times 20 / 24 is 33.3, stored as 33. One entry also
    // shows that the replay ran just once in this score.
    EXPECT_EQ(sticks, QList<short>{33});
    // The translation may not write the part score's bar into the caller's record, which must
    // still point to the main bar.
    EXPECT_EQ(record.pContainer, bar);
    // The oboe's part score has no counterpart of the flute's bar, so the line must not land in
    // its own bar with the same number.
    for (CScObject* sub = m_oboe->GetStaffAt(0)->GetBarAt(1)->GetFirstSubObject(); sub;
         sub = sub->GetNextObject())
        EXPECT_EQ(qobject_cast<CSc8VABMsg*>(sub), nullptr);
}

// ---- bar lines

struct BarLineCase
{
    const char* name;
    int thisStaffOnly;
    // In this field and the next, 0 stands for the bar line the staff had before, and any other
    // value is the kind expected.
    int mainOboe;
    int oboePart;
};

class BarLineReplayTest : public FamilyReplayTest, public ::testing::WithParamInterface<BarLineCase>
{
};

TEST_P(BarLineReplayTest, AColumnWideChangeReachesAPartScoreWithoutTheEditedStaff)
{
    const BarLineCase& c = GetParam();
    // This one reading serves as the old value for the main oboe staff and for bar 2 as well, as
    // the bar lines all start out alike.
    const int before = m_oboe->GetStaffAt(0)->GetBarAt(1)->GetEndBarLineKind();
    // If the bar line already had kind 5, the checks could not tell a change from none.
    ASSERT_NE(before, 5);
    BarLineKindRecord record;
    // The edited staff is the flute. The oboe's part score has no such staff, so a change to the
    // whole column has to reach it by the bar number alone.
    record.staff = m_main->GetStaffAt(0);
    record.barNo = 1;
    record.kind = 5;
    record.thisStaffOnly = c.thisStaffOnly;
    Edit(m_main.get(), Code("BaLC"), &record, [&] { m_main->CompleteAction(Code("BaLC"), &record); });

    // The flute's bar line changes in both cases, in the main score and in its part score, because
    // it is the staff that was edited.
    EXPECT_EQ(MainBar(0, 1)->GetEndBarLineKind(), 5);
    EXPECT_EQ(m_flute->GetStaffAt(0)->GetBarAt(1)->GetEndBarLineKind(), 5);
    EXPECT_EQ(MainBar(1, 1)->GetEndBarLineKind(), c.mainOboe == 0 ? before : c.mainOboe);
    EXPECT_EQ(m_oboe->GetStaffAt(0)->GetBarAt(1)->GetEndBarLineKind(), c.oboePart == 0 ? before : c.oboePart);
    EXPECT_EQ(m_oboe->GetStaffAt(0)->GetBarAt(2)->GetEndBarLineKind(), before);
    // After the replay the record must still name the main score's staff and not the last
    // counterpart that was looked up.
    EXPECT_EQ(record.staff, m_main->GetStaffAt(0));
}

// 0: the bar line stays as it was.
INSTANTIATE_TEST_SUITE_P(Scopes, BarLineReplayTest,
                         ::testing::Values(BarLineCase{"WholeColumn", 0, 5, 5},
                                           BarLineCase{"ThisStaffOnly", 1, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- bars in and out

TEST_F(FamilyReplayTest, InsertedAndDeletedBarsLeaveEveryScorePlayingItsBarsInOrder)
{
    qint32 insert[3] = {1, 2, 2};
    Edit(m_main.get(), Code("ABar"), insert, [&] { m_main->InsertBars(m_main->GetPartList(), 2, 2, false); });
    // The casts give both pointers one common type, which the braced list needs.
    for (CScScore* score : {static_cast<CScScore*>(m_flute), static_cast<CScScore*>(m_oboe)}) {
        // The play order has to be numbered anew from 0 to 7. An order that kept the old six
        // entries would leave the new bars silent.
        const std::vector<uint16_t> expected = {0, 1, 2, 3, 4, 5, 6, 7};
        EXPECT_EQ(score->GetPlayOrderArray()->GetEntries(), expected);
    }
    // The bars are removed from index 0, three in number, so eight become five. This time the edit
    // starts in a part score and has to travel to the main score as well.
    qint32 remove[2] = {0, 3};
    Edit(m_flute, Code("DBar"), remove,
         [&] { m_flute->DeleteBars(m_flute->GetPartList(), 0, 3, true, true); });
    // The flute is left out because it made the change itself; the two scores checked here got it
    // through the replay.
    for (CScScore* score : {m_main.get(), static_cast<CScScore*>(m_oboe)}) {
        EXPECT_EQ(score->GetBarCount(), 5);
        const std::vector<uint16_t> expected = {0, 1, 2, 3, 4};
        EXPECT_EQ(score->GetPlayOrderArray()->GetEntries(), expected);
    }
}

// ---- records translated into a score

TEST_F(FamilyReplayTest, ASpannerListIsTranslatedIntoANewListPerScoreAndTheCommandKeepsItsOwn)
{
    CMPtrArray objects;
    // One bar is of the flute and one of the oboe, so in each part score exactly one of the two
    // entries has a counterpart.
    objects.Add(MainBar(0, 1));
    objects.Add(MainBar(1, 3));
    for (const char* code : {"BaPl", "ChKn"}) {
        auto* flute = static_cast<CMPtrArray*>(m_flute->PrepareActionData(Code(code), &objects));
        auto* oboe = static_cast<CMPtrArray*>(m_oboe->PrepareActionData(Code(code), &objects));
        ASSERT_NE(flute, &objects);
        ASSERT_NE(oboe, &objects);
        ASSERT_NE(flute, oboe);
        EXPECT_EQ(flute->GetSize(), 2);
        EXPECT_EQ(flute->GetAt(0), m_flute->GetStaffAt(0)->GetBarAt(1));
        // An object without a counterpart becomes a null entry and is not dropped. The list keeps
        // its length and the entries stay at their index, so a reader of the translated list has
        // to expect nulls.
        EXPECT_EQ(flute->GetAt(1), nullptr);
        EXPECT_EQ(oboe->GetAt(0), nullptr);
        EXPECT_EQ(oboe->GetAt(1), m_oboe->GetStaffAt(0)->GetBarAt(3));
        // Each translated list is given back to the score that made it, with the same code, and
        // the caller's list must come through unharmed.
        m_flute->FreeActionData(Code(code), flute);
        m_oboe->FreeActionData(Code(code), oboe);
        EXPECT_EQ(objects.GetSize(), 2);
        EXPECT_EQ(objects.GetAt(0), MainBar(0, 1));
        EXPECT_EQ(objects.GetAt(1), MainBar(1, 3));
    }
    // Through a whole replay as well: the command reads its list after the transaction.
    Edit(m_main.get(), Code("BaPl"), &objects, [] {});
    // The replay has by now run in both part scores, yet the list must still hold the main score's
    // bars.
    EXPECT_EQ(objects.GetAt(0), MainBar(0, 1));
    EXPECT_EQ(objects.GetAt(1), MainBar(1, 3));
}

// ---- the chord-tone commands select what they added

struct ReselectCase
{
    const char* name;
    const char* code;
    // Tells the completion what to do with the selection: 1 replaces it, 2 adds to it and 3 stands
    // for any other mode, which leaves it alone.
    unsigned char mode;
    bool objectSelection; // an object is selected beforehand
    bool ownSelected;
};

class ReselectTest : public FamilyReplayTest, public ::testing::WithParamInterface<ReselectCase>
{
};

TEST_P(ReselectTest, OnlyHeadsOfTheCompletingScoreAreSelected)
{
    const ReselectCase& c = GetParam();
    // This head belongs to the main score. It is in the list of added heads but must not be
    // selected by the flute's part score.
    CScNoteHead* mainHead = AddChord(MainBar(0, 1), 0)->GetNoteHead(0);
    // The chords are put straight into the part score, without a process, so they have no
    // counterparts elsewhere.
    CScStem* partChord = AddChord(m_flute->GetStaffAt(0)->GetBarAt(1), 0, {2});
    CScNoteHead* partHead = partChord->GetNoteHead(0);
    CScStem* other = AddChord(m_flute->GetStaffAt(0)->GetBarAt(2), 0, {6});
    CScSelect* select = m_flute->GetSelect();
    if (c.objectSelection)
        select->AddSelectObject(other, true);
    QVector<CScNoteHead*> added = {mainHead, partHead};

    // The two commands use different record types. Both are filled alike, and the code of the case
    // decides which one is passed.
    ScChordToneByIntervalData interval;
    ScChordToneByDegreeData degree;
    const bool byInterval = std::string(c.code) == "CTCh";
    interval.nReselect = degree.nReselect = c.mode;
    interval.pAdded = degree.pAdded = &added;
    m_flute->CompleteAction(Code(c.code), byInterval ? static_cast<void*>(&interval) : &degree);

    EXPECT_FALSE(select->IsObjectSelected(mainHead));
    EXPECT_EQ(select->IsObjectSelected(partHead), c.ownSelected);
    // The object selected beforehand stays selected unless mode 1 replaces the selection. Without
    // a prior selection it was never selected at all.
    EXPECT_EQ(select->IsObjectSelected(other), c.objectSelection && c.mode != 1);
    // The list is emptied in all modes, even when nothing is selected, so the next score in a
    // replay finds no heads that have been dealt with.
    EXPECT_TRUE(added.isEmpty());
    EXPECT_FALSE(m_main->GetSelect()->IsObjectSelected(mainHead));
}

// Mode 2 extends an existing object selection and does nothing without one, which is what sets the
// third case apart from the fourth.
INSTANTIATE_TEST_SUITE_P(Modes, ReselectTest,
                         ::testing::Values(ReselectCase{"IntervalReplaces", "CTCh", 1, true, true},
                                           ReselectCase{"DegreeReplaces", "CTDo", 1, false, true},
                                           ReselectCase{"IntervalAdds", "CTCh", 2, true, true},
                                           ReselectCase{"DegreeAddsOnlyToObjects", "CTDo", 2, false, false},
                                           ReselectCase{"OtherModeSelectsNothing", "CTCh", 3, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- edits of the selected notes

// Two chords in the flute's bar 1 made before the part scores, so each part score has them too.
class SelectionReplayTest : public ScoreWalksTest
{
protected:
    void SetUp() override
    {
        ScoreWalksTest::SetUp();
        m_main = kit::MakeNewScore({"Flute", "Oboe"}, 4);
        CScBar* bar = m_main->GetStaffAt(0)->GetBarAt(1);
        // Both chords have the same pitch and follow each other by 480, so the tie test can join
        // them.
        m_first = AddChord(bar, 0, {4});
        m_second = AddChord(bar, 480, {4});
        // The family pairs objects by their ids.
        m_first->SetObjectID(1);
        // The two ids must differ and must be set before the part scores are created, because the
        // copies take them over and are found through them.
        m_second->SetObjectID(2);
        m_flute = m_main->CreatePartScore(0);
        m_oboe = m_main->CreatePartScore(1);
        ASSERT_NE(m_flute, nullptr);
        ASSERT_NE(m_oboe, nullptr);
        m_partFirst = qobject_cast<CScStem*>(FindSameObjectInScore(m_flute, m_first));
        m_partSecond = qobject_cast<CScStem*>(FindSameObjectInScore(m_flute, m_second));
        ASSERT_NE(m_partFirst, nullptr);
        ASSERT_NE(m_partSecond, nullptr);
        // Two different results show that the lookup tells the chords apart, though they have the
        // same pitch in the same bar.
        ASSERT_NE(m_partFirst, m_partSecond);
    }

    // A selection step of its own, which every score of the family copies.
    void SelectInMain(std::initializer_list<CScObject*> objects)
    {
        CMPtrArray list;
        for (CScObject* object : objects)
            list.Add(object);
        m_main->GetSelect()->SelectObjects(1, &list, true);
    }

    // Without data the replay in each score works on that score's own selection, so the objects
    // have to be selected first.
    void EditMain(const char* code, const std::function<void()>& change, void* data = nullptr)
    {
        CMString name(QStringLiteral("edit"));
        ASSERT_TRUE(CScActionProcess::StartProcess(Code(code), m_main.get(), &name, true));
        change();
        CScActionProcess::EndProcess(true, m_main.get(), data, true);
    }

    std::unique_ptr<CScScore> m_main;
    CScPartScore* m_flute = nullptr;
    CScPartScore* m_oboe = nullptr;
    CScStem* m_first = nullptr;
    CScStem* m_second = nullptr;
    CScStem* m_partFirst = nullptr;
    CScStem* m_partSecond = nullptr;
};

TEST_F(SelectionReplayTest, ATieMadeInTheMainScoreIsMadeInThePartScoreAndUndoneWithIt)
{
    SelectInMain({m_first, m_second});
    // The tie command carries no record, so it depends on the selection having reached the part
    // score.
    ASSERT_TRUE(m_flute->GetSelect()->IsObjectSelected(m_partFirst));
    EditMain("MDTi", [&] { m_main->ToggleTies(); });
    // The count is asserted and not just expected, since the check after next reads the first tie.
    ASSERT_EQ(m_first->GetNoteHead(0)->GetTieCount(), 1);
    ASSERT_EQ(m_partFirst->GetNoteHead(0)->GetTieCount(), 1);
    // The tie in the part score must end on the part score's own head. A pointer to the main
    // score's head would cross the two scores.
    EXPECT_EQ(m_partFirst->GetNoteHead(0)->GetTie(0)->GetEndNoteHead(), m_partSecond->GetNoteHead(0));
    m_main->Undo();
    EXPECT_EQ(m_first->GetNoteHead(0)->GetTieCount(), 0);
    EXPECT_EQ(m_partFirst->GetNoteHead(0)->GetTieCount(), 0);
}

TEST_F(SelectionReplayTest, AnOctaveMoveOfTheSelectionMovesThePartScoresChordAlike)
{
    SelectInMain({m_first});
    const int mainKey = m_first->GetNoteHead(0)->GetMIDIKey();
    const int partKey = m_partFirst->GetNoteHead(0)->GetMIDIKey();
    ASSERT_EQ(mainKey, partKey);
    // The same byte is the argument of the change and the data of the replay, so it has to live
    // until the process has ended.
    unsigned char up = 1;
    CScScoreHeadVoice* voice = m_main->GetHeadVoice();
    EditMain(
        "CMOO", [&] { m_main->GetSelect()->SetAttribute(Code("CMOO"), voice->GetCurrentVoice(), &up); }, &up);
    const int moved = m_first->GetNoteHead(0)->GetMIDIKey() - mainKey;
    // An octave is 12 semitones. The test accepts either direction here and then requires the part
    // score to have moved by the same signed amount.
    ASSERT_EQ(std::abs(moved), 12);
    EXPECT_EQ(m_partFirst->GetNoteHead(0)->GetMIDIKey() - partKey, moved);
    // The second chord was not selected and has to keep its key, although it shares bar and pitch
    // with the first.
    EXPECT_EQ(m_partSecond->GetNoteHead(0)->GetMIDIKey(), partKey);
    m_main->Undo();
    EXPECT_EQ(m_first->GetNoteHead(0)->GetMIDIKey(), mainKey);
    EXPECT_EQ(m_partFirst->GetNoteHead(0)->GetMIDIKey(), partKey);
}

TEST_F(SelectionReplayTest, ADeletedSelectionGoesInThePartScoreTooAndComesBackWithOneUndo)
{
    SelectInMain({m_second});
    EditMain("DelO", [&] { m_main->DeleteSelectedObjects(nullptr, false); });
    // Deleted objects are marked and not destroyed, so the pointers can still be asked here and
    // the undo can bring the same objects back.
    EXPECT_TRUE(m_second->IsDeleted());
    EXPECT_TRUE(m_partSecond->IsDeleted());
    EXPECT_FALSE(m_partFirst->IsDeleted());
    m_main->Undo();
    EXPECT_FALSE(m_second->IsDeleted());
    EXPECT_FALSE(m_partSecond->IsDeleted());
}

// ---- deletions

TEST_F(FamilyReplayTest, ADeletionTakesOnlyThisScoresListedObjectsButTheEndingsOfEveryStaff)
{
    auto* mainText = new CScTextMsg(MainBar(0, 1));
    MainBar(0, 1)->AddSubObject(mainText);
    CScBar* fluteBar = m_flute->GetStaffAt(0)->GetBarAt(1);
    auto* partText = new CScTextMsg(fluteBar);
    fluteBar->AddSubObject(partText);
    CScBar* endingBar = m_flute->GetStaffAt(0)->GetBarAt(3);
    // This ending is not in the list of objects; it can be reached only through the index of its
    // bar.
    auto* ending = new CScEndingMsg(endingBar);
    endingBar->AddSubObject(ending);
    // The second ending stands in bar 1, whose index is not in the record, and shows that endings
    // elsewhere are left alone.
    auto* kept = new CScEndingMsg(fluteBar);
    fluteBar->AddSubObject(kept);

    CMPtrArray objects;
    // The list mixes texts of two scores, as it can when one record goes round the family.
    objects.Add(mainText);
    objects.Add(partText);
    CMDWordArray bars;
    bars.Add(3);
    ScDeletionRecord record;
    record.pObjects = &objects;
    record.pBarIndices = &bars;
    // The flute's part score completes the action, so it deletes its own text and the ending in
    // bar 3. The main score's text stays, since that score has to delete it in its own completion.
    m_flute->CompleteAction(Code("DelO"), &record);

    EXPECT_TRUE(partText->IsDeleted());
    EXPECT_FALSE(mainText->IsDeleted());
    EXPECT_TRUE(ending->IsDeleted());
    EXPECT_FALSE(kept->IsDeleted());
}

TEST_F(FamilyReplayTest, DeletingATextDeletesOnlyASelectedText)
{
    CScBar* bar = m_oboe->GetStaffAt(0)->GetBarAt(2);
    auto* text = new CScTextMsg(bar);
    bar->AddSubObject(text);
    CScStem* chord = AddChord(bar, 480);
    CScSelect* select = m_oboe->GetSelect();

    select->AddSelectObject(chord, true);
    // There is no record, so the command looks at the selection. It finds a chord and must neither
    // delete it nor drop it from the selection.
    m_oboe->CompleteAction(Code("TxDl"), nullptr);
    EXPECT_FALSE(chord->IsDeleted());
    EXPECT_TRUE(select->IsObjectSelected(chord));

    // The chord has to leave the selection first, so that the text is the only selected object in
    // the second call.
    select->ClearSelection(false);
    select->AddSelectObject(text, true);
    m_oboe->CompleteAction(Code("TxDl"), nullptr);
    EXPECT_TRUE(text->IsDeleted());
    // The deleted text must also leave the selection, which would otherwise keep pointing to a
    // deleted object.
    EXPECT_FALSE(select->IsAnySelected());
}

// ---- colour

struct ColourCase
{
    const char* name;
    unsigned char columnTextsOnly;
    bool barTextColoured;
};

class ColourReplayTest : public FamilyReplayTest, public ::testing::WithParamInterface<ColourCase>
{
};

TEST_P(ColourReplayTest, TheFlagLimitsTheColourToSelectedTextsOfBarColumns)
{
    const ColourCase& c = GetParam();
    // One text hangs on the guide bar, which stands for the whole column, and the other on a
    // single staff's bar. The flag separates the two by this owner.
    CScGuideBar* column = m_flute->GetPartList()->GetGuideBarAt(1);
    auto* columnText = new CScTextMsg(column);
    column->AddSubObject(columnText);
    CScBar* bar = m_flute->GetStaffAt(0)->GetBarAt(1);
    auto* barText = new CScTextMsg(bar);
    bar->AddSubObject(barText);
    const CMColorRef before = barText->GetColor();
    CScSelect* select = m_flute->GetSelect();
    select->AddSelectObject(columnText, true);
    select->AddSelectObject(barText, true);
    // Both selections are confirmed, so a text that keeps its colour does so because of the flag
    // and not because it was left out.
    ASSERT_TRUE(select->IsObjectSelected(columnText));
    ASSERT_TRUE(select->IsObjectSelected(barText));

    ScColourActionData record;
    record.colour = CMColorRef(QColor(200, 10, 10));
    record.columnTextsOnly = c.columnTextsOnly;
    m_flute->CompleteAction(Code("SetC"), &record);

    EXPECT_EQ(QColor(columnText->GetColor()), QColor(200, 10, 10));
    // With the flag set the text in the bar must keep exactly the colour it had before, although
    // it is selected.
    EXPECT_EQ(QColor(barText->GetColor()), c.barTextColoured ? QColor(200, 10, 10) : QColor(before));
}

// With 0 the colour goes to both selected texts; with 1 it goes to the column's text alone.
INSTANTIATE_TEST_SUITE_P(Flags, ColourReplayTest,
                         ::testing::Values(ColourCase{"EverySelectedObject", 0, true},
                                           ColourCase{"ColumnTextsOnly", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- playback settings

TEST_F(FamilyReplayTest, PlaybackSettingsMadeInOnePartScoreReachTheOthersAndUndoInOneStep)
{
    // These settings belong to no score. They only carry the values that the completion copies
    // into each score.
    CScScoreHeadPlay settings(nullptr);
    settings.SetPlayDynamicMsg(false);
    settings.SetPlayArticMsg(false);
    settings.SetPlayFermataMsg(false);
    for (int i = 0; i < 8; ++i)
        settings.SetDynamicValue(i, static_cast<unsigned char>(10 + i));
    for (int i = 0; i < 6; ++i)
        settings.SetArticValue(i, static_cast<unsigned short>(50 + i));
    const bool dynamicsBefore = m_main->GetHeadPlay()->IsPlayDynamicMsg();
    const int valueBefore = m_main->GetHeadPlay()->GetDynamicValue(7);
    // The eighth dynamic value is 10 + 7 = 17. A score that had 17 already would make both the
    // replay and the undo check meaningless.
    ASSERT_NE(valueBefore, 17);

    // The change is the completion itself, so the edited score takes the settings the same way as
    // those that replay it.
    Edit(m_oboe, Code("DSPl"), &settings, [&] { m_oboe->CompleteAction(Code("DSPl"), &settings); });
    for (CScScore* score : Family()) {
        CScScoreHeadPlay* play = score->GetHeadPlay();
        EXPECT_FALSE(play->IsPlayDynamicMsg());
        EXPECT_FALSE(play->IsPlayArticMsg());
        EXPECT_FALSE(play->IsPlayFermataMsg());
        // The first and the last of the eight dynamic values, 10 and 17, and the last of the six
        // articulation values, 50 + 5 = 55, show that the tables are copied to their ends.
        EXPECT_EQ(play->GetDynamicValue(0), 10);
        EXPECT_EQ(play->GetDynamicValue(7), 17);
        EXPECT_EQ(play->GetArticValue(5), 55);
    }
    // One undo in the part score that was edited has to restore switches and values in all three
    // scores.
    m_oboe->Undo();
    for (CScScore* score : Family()) {
        EXPECT_EQ(score->GetHeadPlay()->IsPlayDynamicMsg(), dynamicsBefore);
        EXPECT_EQ(score->GetHeadPlay()->GetDynamicValue(7), valueBefore);
    }
}

} // namespace
