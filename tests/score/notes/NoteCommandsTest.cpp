#include "NotesFixture.h"

#include "score/core/KindCode.h"
#include "score/notes/CScRest.h"
#include "score/root/ActionData.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadVoice.h"

#include <cstring>

namespace {

class NoteCommandsTest : public NotesTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        NotesTest::SetUp();
        ApplicationMode::Set(GetParam());
    }
    CScStem* Chord(CScBar* bar, int time, unsigned char type, unsigned char voice)
    {
        CScStem* chord = AddChord(bar, time, type, {30});
        chord->SetVoice(voice);
        return chord;
    }
    // The notes of the voice in the bar: (kind, time, ticks) in bar order.
    QVector<QVector<int>> Voice(CScBar* bar, unsigned char voice)
    {
        QVector<QVector<int>> notes;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* note = qobject_cast<CScBaseNote*>(sub);
            if (note && !note->IsDeleted() && note->GetVoice() == voice)
                notes.append({note->IsKindOf(ScKind::kRest) ? 1 : 0, note->GetTimePosition(),
                              note->GetDuration(false)});
        }
        return notes;
    }
};

TEST_P(NoteCommandsTest, ACommandForAnotherVoiceDoesNothing)
{
    CScStem* chord = Chord(Bar(0), 0, 3, 1);
    int offset = 50;
    EXPECT_EQ(chord->SetAttribute(MakeActionCode("CNOf"), 2, &offset), 0);
    EXPECT_EQ(chord->GetTimeSliceOffsetX(), 0);
    EXPECT_EQ(chord->SetAttribute(MakeActionCode("CNOf"), 0, &offset), 0);
    EXPECT_EQ(chord->GetTimeSliceOffsetX(), 50);
}

// The selection hands the command to every selected note; only the bar's first selected note changes the bar.
TEST_P(NoteCommandsTest, NoteValueCommandActsOncePerBar)
{
    QVector<CScStem*> chords;
    for (int i = 0; i < 3; ++i) {
        chords.append(Chord(Bar(0), i * 480, 3, 1));
        chords.last()->SetFlag(CScObject::kFlagSelected, true, false);
    }
    struct Record
    {
        unsigned char mode = 0;
        unsigned char type = 4;
        unsigned char pad[2] = {0, 0};
        int dots = 0;
        unsigned char changed = 0;
    };
    Record second;
    chords[1]->SetAttribute(MakeActionCode("CLDu"), 0, &second);
    EXPECT_EQ(second.changed, 0);
    EXPECT_EQ(chords[1]->GetNoteType(), 3);
    Record first;
    chords[0]->SetAttribute(MakeActionCode("CLDu"), 0, &first);
    EXPECT_EQ(first.changed, 1);
    for (CScStem* chord : chords)
        EXPECT_EQ(chord->GetNoteType(), 4);
}

// The dot button sends the first selected note's value with the dot mode: every selected note keeps its own
// value and takes the dots, in each bar.
TEST_P(NoteCommandsTest, TheDotModeGivesEverySelectedNoteTheDotsAndKeepsItsValue)
{
    const QVector<CScStem*> chords = {Chord(Bar(0), 0, 3, 1), Chord(Bar(0), 960, 4, 1), Chord(Bar(1), 0, 2, 1)};
    for (CScStem* chord : chords)
        chord->SetFlag(CScObject::kFlagSelected, true, false);
    ScDurationRecord::NoteValue record;
    record.given = 2;
    record.type = chords[0]->GetNoteType();
    record.dots = 1;
    for (CScStem* chord : chords)
        chord->SetAttribute(MakeActionCode("CLDu"), 0, &record);
    EXPECT_EQ(record.changed, 1);
    const int types[] = {3, 4, 2};
    for (int i = 0; i < chords.size(); ++i) {
        EXPECT_EQ(chords[i]->GetNoteType(), types[i]) << i;
        EXPECT_EQ(chords[i]->GetDotCount(), 1) << i;
    }
}

TEST_P(NoteCommandsTest, DeletingTheOnlyChordOfAVoiceInAFullBarLeavesRests)
{
    for (int i = 0; i < 4; ++i)
        Chord(Bar(0), i * 480, 3, 1);
    CScStem* whole = Chord(Bar(0), 0, 1, 2);
    unsigned char record[20] = {};
    whole->SetAttribute(MakeActionCode("DelO"), 0, record);
    EXPECT_EQ(record[16], 1);
    EXPECT_EQ(Voice(Bar(0), 2), (QVector<QVector<int>>{{1, 0, 1920}}));

    // A rest goes without a trace.
    CScRest* rest = nullptr;
    for (CScObject* sub = Bar(0)->GetFirstSubObject(); sub && !rest; sub = sub->GetNextObject())
        rest = qobject_cast<CScRest*>(sub);
    ASSERT_NE(rest, nullptr);
    rest->SetAttribute(MakeActionCode("DelO"), 0, nullptr);
    EXPECT_TRUE(Voice(Bar(0), 2).isEmpty());
}

TEST_P(NoteCommandsTest, DeletingFromAnOverFullVoiceInsertsNoRests)
{
    for (int i = 0; i < 4; ++i)
        Chord(Bar(1), i * 480, 3, 1);
    Chord(Bar(1), 0, 1, 2);
    CScStem* extra = Chord(Bar(1), 1920, 3, 2);
    extra->SetAttribute(MakeActionCode("DelO"), 0, nullptr);
    EXPECT_EQ(Voice(Bar(1), 2), (QVector<QVector<int>>{{0, 0, 1920}}));
}

// Sharing lets a selected note stand for each voice that does not fill the bar; excluding keeps it out of
// every voice in use. Its own voice is never an entry, and the bar's table follows the bar afterwards.
TEST_P(NoteCommandsTest, SharedForVoiceListsTheVoicesOfTheBar)
{
    CScStem* first = Chord(Bar(0), 0, 2, 1);
    Chord(Bar(0), 960, 2, 1);
    Chord(Bar(0), 0, 3, 2); // voice 2 is short of three quarters
    CScStem* other = Chord(Bar(0), 0, 1, 3);
    Bar(0)->UpdateVoiceInfo(true);
    ASSERT_EQ(Bar(0)->GetVoiceInfo(2), 1);
    ASSERT_EQ(Bar(0)->GetVoiceInfo(3), 0);
    first->SetFlag(CScObject::kFlagSelected, true, false);

    unsigned char share = 1;
    first->SetAttribute(MakeActionCode("CSVo"), 0, &share);
    EXPECT_EQ(first->GetVoiceMap(), (CScBaseNote::VoiceMap{{2, 1}}));
    EXPECT_TRUE(other->GetVoiceMap().isEmpty()) << "a note not selected";

    // Voice 2 filled since the table was made: excluding lists every voice in use and leaves the table true.
    Chord(Bar(0), 480, 2, 2);
    Chord(Bar(0), 1440, 3, 2);
    unsigned char exclude = 0;
    first->SetAttribute(MakeActionCode("CSVo"), 0, &exclude);
    EXPECT_EQ(first->GetVoiceMap(), (CScBaseNote::VoiceMap{{2, 3}, {3, 3}}));
    EXPECT_EQ(Bar(0)->GetVoiceInfo(2), 0);
}

TEST_P(NoteCommandsTest, ARestNudgedFarStopsAtTenLineSpaces)
{
    auto* rest = new CScRest(Bar(0));
    rest->SetNoteDuration(3, 0);
    Bar(0)->AddSubObject(rest);
    rest->MoveBy(0, -25 * LineSpace());
    EXPECT_EQ(rest->GetPosY(), -10 * LineSpace());
    EXPECT_EQ(rest->MoveBy(0, -LineSpace()), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, NoteCommandsTest,
                         ::testing::Values(int(ApplicationMode::kNotation), int(ApplicationMode::kScan)),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == ApplicationMode::kNotation ? "Notation" : "Scan";
                         });

} // namespace
