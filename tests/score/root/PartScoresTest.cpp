// Part scores made from a main score, and the walks that keep the related scores in step.
#include "ScoreWalksFixture.h"
#include "foundation/shortkeys/CShortKeyPress.h"
#include "kit/Bytes.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/CScObjectIDManager.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/core/RelatedScores.h"
#include "score/parts/CScDefPartScoreList.h"
#include "score/parts/CScPartScore.h"
#include "score/parts/CScUsrPartScoreList.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectObjectItem.h"
#include "score/selection/CScSelectPageItem.h"
#include "score/selection/CScSelectRangeItem.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/staves/CScBarList.h"
#include "score/structure/CScPage.h"

namespace {

// Checks how part scores are made from a main score and stay paired with it through ids while bars
// are added, undone, saved and reopened or selected. Most tests build a small main score, create a
// part score from it and change only the main score. They then look up counterparts with
// FindSameObjectInScore or compare bars and selections on both sides. Notes are usually added
// before the part score is created, since creation copies what is there. Tests of staff flags,
// numbering and spanner aliases need no part score and work on a bare score filled by
// kit::BuildParts.
class PartScoresTest : public ScoreWalksTest
{
protected:
    // Every staff's bar array answers the bars of its bar list, in order.
    static bool BarArraysMatchBarLists(CScScore* score)
    {
        for (CScStaff* staff : kit::AllStaves(score)) {
            CScBarList* list = staff->GetBarList();
            // The counts are compared first, so that a bar known to only one of the two is noticed
            // and every index below is valid in both.
            if (list->GetSubObjectCount() != staff->GetBarCount())
                return false;
            for (int b = 0; b < staff->GetBarCount(); ++b) {
                if (staff->GetBarAt(b) != list->GetSubObjectAt(b))
                    return false;
            }
        }
        return true;
    }
};

TEST_F(PartScoresTest, APartScoreHoldsItsPartPairedWithTheMainScore)
{
    auto score = MakeNewScore({"Flute", "Oboe"}, 8);
    AddChord(score->GetStaffAt(1)->GetBarAt(0), 0);
    // The caret must be set before the part score is made, because its place is carried over at
    // that moment. Its bar lies in the Flute, while the part score holds only the Oboe, so just
    // the bar number and time can match.
    score->SetCaretBarAndTime(score->GetStaffAt(0)->GetBarAt(3), 480);

    // The parts are numbered 0 and 1, so 2 is one past the end. The call gives null and must not
    // leave a half-made part score in the count.
    EXPECT_EQ(score->CreatePartScore(2), nullptr);
    EXPECT_EQ(score->GetPartScoreCount(), 0);
    EXPECT_FALSE(score->HasPartScores());

    CScPartScore* part = score->CreatePartScore(1);
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(part->IsGenerated());
    EXPECT_EQ(part->GetHeadInfo()->GetPartScoreName(), QStringLiteral("Oboe"));
    ASSERT_EQ(part->GetPartCount(), 1);
    EXPECT_EQ(part->GetPartList()->GetPartAt(0)->GetPartName(), QStringLiteral("Oboe"));
    // Part 0 of the part score is part 1 of the main score. Asked of the main score itself, the
    // index comes back unchanged.
    EXPECT_EQ(part->GetPartIndexInParentScore(0), 1);
    EXPECT_EQ(score->GetPartIndexInParentScore(1), 1);
    EXPECT_EQ(score->GetDefPartScoreOfPart(1), part);
    EXPECT_EQ(score->GetDefPartScoreOfPart(0), nullptr);
    EXPECT_EQ(part->GetBarCount(), 8);
    EXPECT_TRUE(CScObjectIDManager::GetExceptObjectIDSetting());

    // The part score counts none of its own, yet has part scores beside it.
    EXPECT_EQ(score->GetPartScoreCount(), 1);
    EXPECT_EQ(part->GetPartScoreCount(), 0);
    EXPECT_TRUE(part->HasPartScores());

    // Its objects are the main score's, found again by their ids.
    CScObject* chord = score->GetStaffAt(1)->GetBarAt(0)->GetFirstSubObject();
    ASSERT_NE(chord, nullptr);
    CScObject* same = FindSameObjectInScore(part, chord);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->GetSuperObject(), part->GetStaffAt(0)->GetBarAt(0));
    // Its caret stands in the bar of the main score's caret, at the same time.
    ASSERT_NE(part->GetSettedCaretBar(), nullptr);
    // Bar numbers count from 0 here, unlike the ids of bars, which start at 1.
    EXPECT_EQ(part->GetSettedCaretBar()->GetBarNo(), 3);
}

TEST_F(PartScoresTest, AUserPartScoreHoldsTheChosenParts)
{
    auto score = MakeNewScore({"Flute", "Oboe", "Cello"}, 4);
    CMString name(QStringLiteral("Winds"));
    int indexes[] = {0, 1};
    CScPartScore* part = score->CreateUserPartScore(&name, 2, indexes);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(score->GetUsrPartScoreAt(0), part);
    EXPECT_EQ(part->GetPartCount(), 2);
    EXPECT_EQ(part->GetHeadInfo()->GetPartScoreName(), QStringLiteral("Winds"));
    // One index out of range refuses the whole request, even though index 0 is valid, and the
    // count stays at the one made before.
    int wrong[] = {0, 7};
    EXPECT_EQ(score->CreateUserPartScore(&name, 2, wrong), nullptr);
    EXPECT_EQ(score->GetPartScoreCount(), 1);
}

TEST_F(PartScoresTest, APartScoreShowsEmptyBarsAsLongRestsWithoutTheirRests)
{
    auto score = MakeNewScore({"Flute", "Oboe"}, 8);
    AddChord(score->GetStaffAt(0)->GetBarAt(0), 0);
    AddChord(score->GetStaffAt(1)->GetBarAt(0), 0);
    // The Oboe has only rests in bars 1 to 4, while the Flute plays there. What counts for the
    // long rest is the content of the part score's own staff.
    for (int b = 1; b <= 4; ++b) {
        AddChord(score->GetStaffAt(0)->GetBarAt(b), 0);
        AddRest(score->GetStaffAt(1)->GetBarAt(b), 0, 1);
    }
    AddChord(score->GetStaffAt(1)->GetBarAt(5), 0);
    CScPartScore* part = score->CreatePartScore(1);
    ASSERT_NE(part, nullptr);
    // The length is kept at the first bar of the run: bars 1 to 4 give 4. The chord in bar 5 ends
    // the run, and bars 6 and 7, which never had any content, give 2.
    EXPECT_EQ(part->GetPartList()->GetGuideBarAt(1)->GetLongRestBarCount(), 4);
    EXPECT_EQ(FindSameObjectInScore(score.get(), part->GetStaffAt(0)->GetBarAt(1)),
              score->GetStaffAt(1)->GetBarAt(1));
    EXPECT_EQ(part->GetPartList()->GetGuideBarAt(6)->GetLongRestBarCount(), 2);
    // The bars under the long rest lose their rest-only voices in the related scores; the flute keeps its
    // notes.
    EXPECT_EQ(score->GetStaffAt(1)->GetBarAt(1)->GetFirstSubObject(), nullptr);
    EXPECT_NE(score->GetStaffAt(0)->GetBarAt(1)->GetFirstSubObject(), nullptr);
}

struct GuideStavesCase
{
    // One bracket group id for each part; flagged holds the expected answer for the staff at the
    // same index.
    QVector<int> groups;
    bool firstOnly;
    QVector<bool> flagged;
};

class GuideStavesTest : public PartScoresTest, public ::testing::WithParamInterface<GuideStavesCase>
{
};

TEST_P(GuideStavesTest, TheChosenStavesShowBarLevelSymbols)
{
    const GuideStavesCase& c = GetParam();
    CScScore score;
    // Each part gets one staff, so a part index can serve as a staff index below.
    kit::BuildParts(&score, QVector<int>(c.groups.size(), 1), 1);
    for (int p = 0; p < c.groups.size(); ++p)
        score.GetPartList()->GetPartAt(p)->SetBracketGroupID(static_cast<unsigned char>(c.groups[p]));
    score.UpdateGuideMsgStaves(c.firstOnly);
    for (int p = 0; p < c.groups.size(); ++p)
        EXPECT_EQ(score.GetStaffAt(p)->IsGuideMsgShow(), c.flagged[p]) << p;
}

// The first staff is flagged in every case. Unless firstOnly is set, so is the first staff of two
// or more neighbours with the same group id: in {0, 4, 7, 7} staff 2 is flagged, while staff 1,
// alone in its group, is not.
INSTANTIATE_TEST_SUITE_P(Groups, GuideStavesTest,
                         ::testing::Values(GuideStavesCase{{0, 4, 7, 7}, false, {true, false, true, false}},
                                           GuideStavesCase{{0, 4, 4}, false, {true, true, false}},
                                           GuideStavesCase{{7, 7}, false, {true, false}},
                                           GuideStavesCase{{0, 4, 7}, true, {true, false, false}},
                                           GuideStavesCase{{0, 2}, false, {true, false}}));

TEST_F(PartScoresTest, AfterUndoAndRedoEveryRelatedScoresBarArraysMatchItsBarLists)
{
    auto score = MakeNewScore({"Flute", "Oboe"}, 4);
    CScPartScore* part = score->CreatePartScore(0);
    ASSERT_NE(part, nullptr);
    CMString name(QStringLiteral("append"));
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("AOBE"), score.get(), &name, true));
    // The bar is appended to the main score alone. The part score must have its fifth bar once the
    // process has ended.
    score->AppendBars(1);
    // The data handed to EndProcess repeats the number of bars given to AppendBars, so the two
    // have to agree.
    qint32 count = 1;
    CScActionProcess::EndProcess(true, score.get(), &count, true);
    EXPECT_EQ(score->GetBarCount(), 5);
    EXPECT_EQ(part->GetBarCount(), 5);

    score->Undo();
    EXPECT_EQ(score->GetBarCount(), 4);
    EXPECT_EQ(part->GetBarCount(), 4);
    // Equal bar counts would not show a stale pointer, so after undo and redo the arrays are
    // compared bar by bar with the lists.
    EXPECT_TRUE(BarArraysMatchBarLists(score.get()));
    EXPECT_TRUE(BarArraysMatchBarLists(part));
    score->Redo();
    EXPECT_EQ(part->GetBarCount(), 5);
    EXPECT_TRUE(BarArraysMatchBarLists(score.get()));
    EXPECT_TRUE(BarArraysMatchBarLists(part));
}

TEST_F(PartScoresTest, BarsAndColumnsAreNumberedFromOne)
{
    CScScore score;
    kit::BuildParts(&score, {2}, 3);
    score.RenumberBars();
    // Both staves number their bars 1, 2, 3, so a bar's id is unique only within its own staff,
    // and bars of one column share it with their guide bar.
    for (CScStaff* staff : kit::AllStaves(&score)) {
        for (int b = 0; b < 3; ++b)
            EXPECT_EQ(staff->GetBarAt(b)->GetObjectID(), b + 1);
        // The list's highest id has to follow the renumbering too, here 3 for three bars.
        EXPECT_EQ(staff->GetBarList()->GetMaxSubObjectID(), 3);
    }
    EXPECT_EQ(score.GetPartList()->GetGuideBarAt(2)->GetObjectID(), 3);
}

TEST_F(PartScoresTest, SpannerAliasesAreRemadeOnlyForSpannersAtTheHeadOfABar)
{
    CScScore score;
    kit::BuildParts(&score, {1}, 4);
    CScBar* first = score.GetStaffAt(0)->GetBarAt(0);
    auto* leading = new CScEndingMsg(first);
    first->AddSubObject(leading);
    // The spanner reaches one bar further, so its alias belongs in bar 1. The second spanner
    // starts in bar 2 and would have its alias in bar 3.
    leading->SetInterBarNum(1);
    CScBar* second = score.GetStaffAt(0)->GetBarAt(2);
    CScStem* note = AddChord(second, 0);
    auto* behindNote = new CScEndingMsg(second);
    // Standing after the note is the only thing that sets this spanner apart from the first one,
    // which is at the head of its bar.
    second->InsertSubObjectAfter(note, behindNote);
    behindNote->SetInterBarNum(1);

    score.RebuildSpannerAliases();
    EXPECT_NE(CScMultiBarMsgAlias::FindAliasIn(score.GetStaffAt(0)->GetBarAt(1), leading), nullptr);
    EXPECT_EQ(CScMultiBarMsgAlias::FindAliasIn(score.GetStaffAt(0)->GetBarAt(3), behindNote), nullptr);
    score.RemoveSpannerAliases();
    EXPECT_EQ(CScMultiBarMsgAlias::FindAliasIn(score.GetStaffAt(0)->GetBarAt(1), leading), nullptr);
    // Removing the aliases leaves the spanners themselves in place, and the first is still the
    // first content of its bar.
    EXPECT_EQ(score.FindFirstBarContent(), leading);
}

} // namespace

namespace {

TEST_F(PartScoresTest, BarsInsertedInTheMainScoreAreNumberedAlikeInEveryPartScore)
{
    auto score = MakeNewScore({"Flute", "Oboe"}, 6);
    CScPartScore* part = score->CreatePartScore(1);
    ASSERT_NE(part, nullptr);
    CMString name(QStringLiteral("Insert"));
    // The second and third values repeat the position 2 and the count 3 passed to InsertBars.
    qint32 data[3] = {0, 2, 3};
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("ABar"), score.get(), &name, true));
    score->InsertBars(score->GetPartList(), 2, 3, false);
    CScActionProcess::EndProcess(true, score.get(), data, true);
    // Six bars and three new ones. The bar that stood at index 2 is now at index 5 and must carry
    // id 6 in both scores, or the lookup below would pair it with another bar.
    ASSERT_EQ(part->GetStaffAt(0)->GetBarCount(), 9);
    for (int b = 0; b < 9; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(part->GetStaffAt(0)->GetBarAt(b)->GetObjectID(), b + 1);
        EXPECT_EQ(FindSameObjectInScore(part, score->GetStaffAt(1)->GetBarAt(b)),
                  part->GetStaffAt(0)->GetBarAt(b));
    }
}

} // namespace

namespace {

QByteArray SavedChunk(CScScore* score)
{
    // A failed write is recorded by the expectation but does not stop the helper, which returns
    // whatever was written.
    bool ok = false;
    const QByteArray bytes =
        kit::Written([&](QIODevice* device) { return score->WriteObject(device, nullptr); }, &ok);
    EXPECT_TRUE(ok);
    return bytes;
}

// Opens a chunk as the document does: kind and length first, then the score's reader.
bool OpenChunk(const QByteArray& bytes, CScScore* score)
{
    kit::ReadDevice device(bytes);
    qint32 kind = 0;
    qint32 length = 0;
    // The order of the conditions is the order in the stream: kind, then length, then the body,
    // which the score reads from where the device stands. A failed read or another kind stops
    // before the body is touched.
    return ScStreamReadValue<qint32>(device.get(), &kind) &&
           ScStreamReadValue<qint32>(device.get(), &length) && kind == ScKind::kScore &&
           score->ReadObject(device.get(), length, nullptr);
}

int ChordCount(CScBar* bar)
{
    // A null bar counts as having no chords, so a bar that did not come back shows up as a wrong
    // number and not as a crash.
    int count = 0;
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject())
        count += sub->IsKindOf(ScKind::kStem) ? 1 : 0;
    return count;
}

TEST_F(PartScoresTest, PartScoresAreSavedAndOpenedWithWhatTheUserPutInThem)
{
    auto score = MakeNewScore({"Flute", "Oboe", "Cello"}, 4);
    AddChord(score->GetStaffAt(1)->GetBarAt(0), 0);
    // An edit of its own makes the generated part score one the file keeps.
    CScPartScore* oboe = score->CreatePartScore(1);
    ASSERT_NE(oboe, nullptr);
    AddChord(oboe->GetStaffAt(0)->GetBarAt(2), 0, {6});
    // The chord alone is not relied on to mark the part score; the flag is set explicitly. The
    // user's part score below needs no such mark to be counted as savable.
    oboe->SetEdited(true);
    CMString name(QStringLiteral("Winds"));
    int indexes[] = {0, 1};
    ASSERT_NE(score->CreateUserPartScore(&name, 2, indexes), nullptr);
    ASSERT_EQ(score->CountSavablePartScores(), 2);

    const QByteArray saved = SavedChunk(score.get());
    CScScore opened;
    ASSERT_TRUE(OpenChunk(saved, &opened));
    // The reader's return value and the result stored in the score are separate reports, and both
    // have to be good.
    EXPECT_TRUE(opened.GetReadResult().IsOk());
    ASSERT_EQ(opened.GetDefPartScoreList()->GetSubObjectCount(), 1);
    ASSERT_EQ(opened.GetUsrPartScoreList()->GetSubObjectCount(), 1);
    auto* openedOboe = qobject_cast<CScPartScore*>(opened.GetDefPartScoreList()->GetFirstSubObject());
    auto* openedWinds = qobject_cast<CScPartScore*>(opened.GetUsrPartScoreList()->GetFirstSubObject());
    ASSERT_NE(openedOboe, nullptr);
    ASSERT_NE(openedWinds, nullptr);
    EXPECT_EQ(openedOboe->GetHeadInfo()->GetPartScoreName(), QStringLiteral("Oboe"));
    EXPECT_EQ(openedWinds->GetHeadInfo()->GetPartScoreName(), QStringLiteral("Winds"));
    EXPECT_EQ(openedWinds->GetPartCount(), 2);
    ASSERT_EQ(openedOboe->GetStaffCount(), 1);
    // Bar 0 holds the chord copied from the main score, bar 2 the one entered only in the part
    // score. Finding both shows that the part score was read from its own data and not made afresh
    // from the main score.
    EXPECT_EQ(ChordCount(openedOboe->GetStaffAt(0)->GetBarAt(0)), 1);
    EXPECT_EQ(ChordCount(openedOboe->GetStaffAt(0)->GetBarAt(2)), 1);
    // The part score's chord from the main score is still paired with it.
    CScObject* chord = opened.GetStaffAt(1)->GetBarAt(0)->GetFirstSubObject();
    ASSERT_NE(chord, nullptr);
    EXPECT_EQ(FindSameObjectInScore(openedOboe, chord),
              openedOboe->GetStaffAt(0)->GetBarAt(0)->GetFirstSubObject());
    // Saved again and opened, it gives the very same file.
    const QByteArray again = SavedChunk(&opened);
    CScScore reopened;
    ASSERT_TRUE(OpenChunk(again, &reopened));
    EXPECT_EQ(kit::Hex(SavedChunk(&reopened)).toStdString(), kit::Hex(again).toStdString());
}

// A selection made in the main score is made again in its part score, as far as what it selects is there too:
// objects and bar ranges by their counterparts, a page by the bar ranges of its bars; a select-all is not
// passed on and only empties the part score's selection.
TEST_F(PartScoresTest, ASelectionInTheMainScoreIsMadeAgainInThePartScoreAsFarAsItMaps)
{
    auto score = MakeNewScore({"Flute", "Oboe"}, 8);
    CScStem* fluteChord = AddChord(score->GetStaffAt(0)->GetBarAt(0), 0);
    CScStem* oboeChord = AddChord(score->GetStaffAt(1)->GetBarAt(1), 0);
    CScPartScore* part = score->CreatePartScore(1);
    ASSERT_NE(part, nullptr);
    CScSelect* select = score->GetSelect();
    CScSelect* partSelect = part->GetSelect();
    CScObject* partChord = FindSameObjectInScore(part, oboeChord);
    ASSERT_NE(partChord, nullptr);

    // Plain values with an operator==, so that whole lists of ranges can be compared in one
    // expectation.
    struct Range
    {
        CScStaff* staff;
        int first, last, partId;
        bool operator==(const Range& o) const
        {
            return staff == o.staff && first == o.first && last == o.last && partId == o.partId;
        }
    };
    auto ranges = [](CScSelect* s) {
        QVector<Range> out;
        for (CScSelectRangeItem* r : s->GetRangeItems())
            out.append({r->GetStaff(), r->GetStartBarNo(), r->GetEndBarNo(), r->GetPartID()});
        return out;
    };
    auto objects = [](CScSelect* s) {
        QVector<CScObject*> out;
        // Items of other kinds, such as ranges, fail the cast and are left out. The tests
        // therefore check objects and ranges separately.
        for (CScSelectItem* item : s->GetItems()) {
            if (auto* objectItem = qobject_cast<CScSelectObjectItem*>(item))
                out.append(objectItem->GetSelectObject());
        }
        return out;
    };

    // Two chords, one of each part: only the oboe's has a counterpart.
    select->SelectObject(oboeChord, 0, true);
    // With the control key the chord joins the selection and does not replace it, which the count
    // of two confirms.
    select->SelectObject(fluteChord, CShortKeyPress::kControl, true);
    ASSERT_EQ(objects(select).size(), 2);
    EXPECT_EQ(objects(partSelect), QVector<CScObject*>{partChord});
    EXPECT_TRUE(ranges(partSelect).isEmpty());

    // A bar range of the oboe staff, with the range's part id dropped; one of the flute staff has none.
    select->SelectStaffRange(score->GetStaffAt(1), 1, 2, 5, 0);
    // The new range replaces the earlier chord selection in the part score as well.
    EXPECT_TRUE(objects(partSelect).isEmpty());
    EXPECT_EQ(ranges(partSelect), (QVector<Range>{{part->GetStaffAt(0), 2, 5, -1}}));
    // The Flute staff has no counterpart, but the part score does not keep its old range of bars 2
    // to 5: its selection is emptied.
    select->SelectStaffRange(score->GetStaffAt(0), 0, 2, 5, 0);
    EXPECT_FALSE(partSelect->IsAnySelected());

    // A page: the part score takes the page's bars on its staves, not the page itself.
    CScPage* page = score->GetPage(0);
    ASSERT_NE(page, nullptr);
    select->SelectPage(page);
    // The bars on the page depend on the layout, so the expected range is taken from the main
    // score's own selection instead of fixed numbers. There is one range for each staff, and index
    // 1 is the Oboe's.
    const QVector<Range> pageRanges = ranges(select);
    ASSERT_EQ(pageRanges.size(), 2);
    EXPECT_FALSE(partSelect->IsPageSelectMode());
    EXPECT_EQ(ranges(partSelect),
              (QVector<Range>{{part->GetStaffAt(0), pageRanges[1].first, pageRanges[1].last, -1}}));

    // Select-all stays in the score it was made in.
    select->SelectAll();
    ASSERT_TRUE(select->IsAllSelectMode());
    // The page selection before this left a range in the part score, so an empty selection here
    // shows that it was really cleared.
    EXPECT_FALSE(partSelect->IsAnySelected());
}

} // namespace
