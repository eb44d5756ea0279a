/*
 * Builds part scores in the two lists of a main score and checks which of them are stored, what a
 * stored chunk brings back and how damaged chunks are treated. The round trips share one path:
 * kit::Written runs WriteObject into a byte array, then ReadObjectKind, the length and ReadObject
 * take the bytes in that order, since each step leaves the device where the next begins. The last
 * test looks at the object tree instead: a staff must name the part score, not the main score, as
 * its score.
 */
#include "../core/ScoreCoreFixture.h"

#include "kit/Bytes.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/headers/CScHeaderFooter.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScDefPartScoreList.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/parts/CScPartScore.h"
#include "score/parts/CScUsrPartScoreList.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <memory>

namespace {

// The builder makes the part score with one part of the given name. Both flags are then set
// whatever the builder chose, because savability depends on these two and on the list.
CScPartScore* AddPartScore(CScObjectList* list, const char* partName, bool generated, bool edited)
{
    CScPartScore* partScore = kit::AddPartScore(list, QString::fromLatin1(partName));
    partScore->SetGenerated(generated);
    partScore->SetEdited(edited);
    return partScore;
}

} // namespace

// CScActionProcess keeps its state in the class, so a process left over from one test would reach
// the next. It is reset on both sides of each test, inside the base fixture's own set-up and
// tear-down.
class CScPartScoreTest : public ScoreCoreTest
{
protected:
    void SetUp() override
    {
        ScoreCoreTest::SetUp();
        CScActionProcess::Reset();
    }
    void TearDown() override
    {
        CScActionProcess::Reset();
        ScoreCoreTest::TearDown();
    }
};

TEST_F(CScPartScoreTest, OnlyAnUntouchedGeneratedPartScoreOutsideTheUserListIsNotSavable)
{
    struct Case
    {
        bool userList, generated, edited, savable;
    };
    // The columns are user list, generated, edited and the expected result. The first row is the
    // refused one, and rows two to four each flip one of its three inputs, which is enough to make
    // the part score savable.
    const Case cases[] = {
        {false, true, false, false}, {false, true, true, true}, {false, false, false, true},
        {true, true, false, true},   {true, false, true, true},
    };
    for (const Case& c : cases) {
        CScScore main;
        CScObjectList* list = c.userList ? static_cast<CScObjectList*>(main.GetUsrPartScoreList())
                                         : static_cast<CScObjectList*>(main.GetDefPartScoreList());
        CScPartScore* partScore = AddPartScore(list, "Flute", c.generated, c.edited);
        EXPECT_EQ(partScore->IsSavable(), c.savable)
            << "user list " << c.userList << ", generated " << c.generated << ", edited " << c.edited;
    }
}

TEST_F(CScPartScoreTest, AnUnsavablePartScoreWritesNothingAndSaysSo)
{
    CScScore main;
    CScPartScore* partScore = AddPartScore(main.GetDefPartScoreList(), "Flute", true, false);
    // Starts as true so that the false below must come from WriteObject.
    bool ok = true;
    const QByteArray bytes =
        kit::Written([&](QIODevice* device) { return partScore->WriteObject(device, nullptr); }, &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(bytes.isEmpty());
}

TEST_F(CScPartScoreTest, PartScoreChunkRoundTrip)
{
    CScScore main;
    // Generated and unedited, this part score would be refused in the default list; the user list
    // is what lets it be written.
    CScPartScore* partScore = AddPartScore(main.GetUsrPartScoreList(), "Oboe", true, false);
    // Every settings object travels with the part score, its own title among them.
    partScore->GetHeadInfo()->SetTitle(CMString("Oboe part"));
    partScore->GetHeader1()->SetText(CMString("Oboe, page #"));
    partScore->GetHeader1()->SetStartPageNo(2);
    partScore->GetFooter2()->SetText(CMString("Rehearsal copy"));
    CScStreamContext context;
    bool ok = false;
    const QByteArray bytes =
        kit::Written([&](QIODevice* device) { return partScore->WriteObject(device, &context); }, &ok);
    ASSERT_TRUE(ok);

    kit::ReadDevice device(bytes);
    ASSERT_EQ(ReadObjectKind(device.get(), &context), ScKind::kPartScore);
    qint32 length = 0;
    ASSERT_TRUE(ScStreamReadValue<qint32>(device.get(), &length));
    // The stored length counts the bytes after itself, and the chunk is alone in the buffer, so it
    // must match what is left.
    EXPECT_EQ(length, device.remaining());
    CScPartScore read;
    ASSERT_TRUE(read.ReadObject(device.get(), length, &context));
    ASSERT_EQ(read.GetPartList()->GetPartCount(), 1);
    EXPECT_EQ(read.GetPartList()->GetPartAt(0)->GetPartName(), CMString("Oboe"));
    EXPECT_EQ(read.GetPartList()->GetBarCount(), 3);
    EXPECT_EQ(read.GetPartList()->GetStaffAt(0)->GetBarCount(), 3);
    EXPECT_EQ(read.GetHeadInfo()->GetTitle(), CMString("Oboe part"));
    // The headers and footers come back with their texts and page counting, each in its own place.
    EXPECT_EQ(read.GetHeader1()->GetText(), CMString("Oboe, page #"));
    EXPECT_EQ(read.GetHeader1()->GetStartPageNo(), 2);
    EXPECT_EQ(read.GetFooter2()->GetText(), CMString("Rehearsal copy"));
    // The first footer was never set, so a text here would mean that the two footers were mixed
    // up.
    EXPECT_EQ(read.GetFooter1()->GetText(), CMString());
}

// A rest and a head shown in the other staff of a part score are shown there again when the part score is read back:
// the staff number each is stored with waits for the staves like a main score's.
TEST_F(CScPartScoreTest, ARestAndAHeadShownInAnotherStaffComeBackThere)
{
    CScScore main;
    CScPartScore* partScore = AddPartScore(main.GetUsrPartScoreList(), "Piano", true, false);
    // The second part supplies the second staff; the count is asserted because the bars below are
    // fetched from staff index 1.
    partScore->GetPartList()->AddPart()->SetPartName(CMString("Left hand"));
    ASSERT_EQ(partScore->GetStaffCount(), 2);
    CScBar* upper = partScore->GetStaffAt(0)->GetBarAt(1);
    CScBar* lower = partScore->GetStaffAt(1)->GetBarAt(1);
    auto* rest = new CScRest(upper);
    rest->SetNoteDuration(3, 0);
    upper->AddSubObject(rest);
    // The rest stays a sub-object of the upper bar and just its view bar is the lower one, which
    // is why the search after reading goes through staff 0.
    rest->SetViewBarInStaffStep(lower);
    rest->AddViewBarAlias();
    auto* chord = new CScStem(upper);
    chord->SetTimePosition(480);
    chord->SetNoteDuration(3, 0);
    upper->AddSubObject(chord);
    auto* head = new CScNoteHead(chord);
    head->SetDiat(30);
    head->SetMIDIKey(60);
    chord->InsertNoteHead(head);
    head->SetViewBarInStaffStep(lower);
    head->AddViewBarAlias();

    CScStreamContext context;
    bool ok = false;
    const QByteArray bytes =
        kit::Written([&](QIODevice* device) { return partScore->WriteObject(device, &context); }, &ok);
    ASSERT_TRUE(ok);
    kit::ReadDevice device(bytes);
    ASSERT_EQ(ReadObjectKind(device.get(), &context), ScKind::kPartScore);
    qint32 length = 0;
    ASSERT_TRUE(ScStreamReadValue<qint32>(device.get(), &length));
    CScPartScore read;
    ASSERT_TRUE(read.ReadObject(device.get(), length, &context));
    ASSERT_EQ(read.GetStaffCount(), 2);
    CScRest* back = nullptr;
    CScStem* chordBack = nullptr;
    // The bar may hold other objects, for which qobject_cast gives null, so the walk keeps the
    // first rest and the first chord it meets.
    for (CScObject* sub = read.GetStaffAt(0)->GetBarAt(1)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (!back)
            back = qobject_cast<CScRest*>(sub);
        if (!chordBack)
            chordBack = qobject_cast<CScStem*>(sub);
    }
    ASSERT_NE(back, nullptr);
    // Compared by address with the bar of the newly read score: a pointer into the written score
    // would fail here.
    EXPECT_EQ(back->GetViewBarInStaffStep(), read.GetStaffAt(1)->GetBarAt(1));
    EXPECT_FALSE(back->HasPendingViewStaff());
    ASSERT_NE(chordBack, nullptr);
    ASSERT_NE(chordBack->GetFirstNoteHead(), nullptr);
    EXPECT_EQ(chordBack->GetFirstNoteHead()->GetViewBarInStaffStep(), read.GetStaffAt(1)->GetBarAt(1));
}

TEST_F(CScPartScoreTest, UnknownObjectsInAPartScoreChunkAreSkipped)
{
    // An object of a kind the chunk does not take ("ZZZZ", two bytes of body), then nothing else.
    const QByteArray bytes = kit::FromHex("5A 5A 5A 5A 02 00 00 00 01 02");
    kit::ReadDevice device(bytes);
    CScPartScore read;
    // The ten bytes are all body: four for the kind, four for the length 2 with the low byte
    // first, and two to skip. Nothing may remain afterwards.
    ASSERT_TRUE(read.ReadObject(device.get(), bytes.size(), nullptr));
    EXPECT_EQ(device.remaining(), 0);
    // A length that runs past the chunk fails the read.
    const QByteArray damaged = kit::FromHex("5A 5A 5A 5A 09 00 00 00 01 02");
    kit::ReadDevice damagedDevice(damaged);
    CScPartScore other;
    EXPECT_FALSE(other.ReadObject(damagedDevice.get(), damaged.size(), nullptr));
}

// Writing a part-score list never loses the part scores after one that is not stored: the untouched
// generated one is left out (it is built again from the main score), the edited one after it is written.
TEST_F(CScPartScoreTest, PartScoresAfterAnUnsavableOneAreStillWritten)
{
    CScScore main;
    CScObjectList* list = main.GetDefPartScoreList();
    // With the refused part score first, a writer that stopped at it would lose the Oboe.
    AddPartScore(list, "Flute", true, false);
    AddPartScore(list, "Oboe", true, true);
    CScStreamContext context;
    bool ok = false;
    const QByteArray bytes =
        kit::Written([&](QIODevice* device) { return list->WriteObject(device, &context); }, &ok);
    // Leaving out a part score that is not savable does not count as a failure of the list.
    ASSERT_TRUE(ok);

    CScScore other;
    kit::ReadDevice device(bytes);
    ASSERT_EQ(ReadObjectKind(device.get(), &context), ScKind::kDefPartScoreList);
    qint32 length = 0;
    ASSERT_TRUE(ScStreamReadValue<qint32>(device.get(), &length));
    CScObjectList* read = other.GetDefPartScoreList();
    ASSERT_TRUE(read->ReadObject(device.get(), length, &context));
    ASSERT_EQ(read->GetSubObjectCount(), 1);
    auto* partScore = qobject_cast<CScPartScore*>(read->GetFirstSubObject());
    ASSERT_NE(partScore, nullptr);
    EXPECT_EQ(partScore->GetPartList()->GetPartAt(0)->GetPartName(), CMString("Oboe"));
}

TEST_F(CScPartScoreTest, APartScoreIsTheScoreOfEverythingInIt)
{
    CScScore main;
    CScPartScore* partScore = AddPartScore(main.GetDefPartScoreList(), "Flute", true, false);
    CScStaff* staff = partScore->GetPartList()->GetStaffAt(0);
    ASSERT_NE(staff, nullptr);
    EXPECT_EQ(staff->GetScore(), partScore);
    // The search by kind also ends at the part score, although its chunk is stored under
    // kPartScore: for this search it counts as a score.
    EXPECT_EQ(staff->GetSuperObjectOfKind(ScKind::kScore), partScore);
}
