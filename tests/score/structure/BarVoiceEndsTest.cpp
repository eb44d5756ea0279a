// The first and the last note of a voice in a bar: grace chords count only when asked for, and the last note
// of "any voice" is that of the voice the bar starts with. The chords found by time leave rests out.
#include "../notes/NotesFixture.h"

#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"

namespace {

// Bar(0) takes the notes of a test and Bar(1) gets none, so it serves as the empty bar. Results
// are compared by pointer, which tells apart notes that share a time.
class BarVoiceEndsTest : public NotesTest
{
protected:
    // A rest is built by hand and added to the bar, a chord goes through AddChord with one head.
    // Voice and grace are set only after the note is in the bar, the same way for both kinds. The
    // pointer is returned for comparing; the bar holds the note.
    CScBaseNote* Note(int time, unsigned char voice, bool grace, bool rest = false)
    {
        CScBaseNote* note = nullptr;
        if (rest) {
            auto* made = new CScRest(Bar(0));
            made->SetTimePosition(time);
            made->SetNoteDuration(3, 0);
            Bar(0)->AddSubObject(made);
            note = made;
        } else {
            note = AddChord(Bar(0), time, 3, {30});
        }
        note->SetVoice(voice);
        if (grace)
            note->SetGrace(true);
        return note;
    }
};

TEST_F(BarVoiceEndsTest, TheFirstAndLastNoteOfAVoiceTakeGraceChordsOnlyWhenAskedFor)
{
    CScBaseNote* graceFirst = Note(0, 2, true);
    CScBaseNote* first = Note(0, 2, false);
    // A rest counts as a note in these lookups: this one is the expected first note of voice 1.
    CScBaseNote* otherVoice = Note(0, 1, false, true);
    CScBaseNote* middle = Note(480, 2, false);
    CScBaseNote* last = Note(960, 2, false, true);
    CScBaseNote* graceLast = Note(1440, 2, true);
    CScBaseNote* otherLast = Note(1440, 1, false);
    // Three notes share time 0, so their order in the bar is the order they were added. The voice
    // 0 cases rest on a voice 2 note standing first.
    ASSERT_EQ(Bar(0)->GetFirstSubObject(), graceFirst);
    (void)middle;

    struct Case
    {
        const char* name;
        CScObject* got;
        CScObject* expected;
    };
    // Voice 0 asks for any voice. For the last note it takes the voice of the bar's first note,
    // here 2, and without grace gives the rest at 960, not the voice 1 chord at 1440.
    const Case cases[] = {
        {"first of any voice without grace", Bar(0)->GetFirstNoteOfVoice(0, false), first},
        {"first of any voice with grace", Bar(0)->GetFirstNoteOfVoice(0, true), graceFirst},
        {"first of voice 1", Bar(0)->GetFirstNoteOfVoice(1, false), otherVoice},
        {"first of an empty voice", Bar(0)->GetFirstNoteOfVoice(3, true), nullptr},
        {"last of voice 2 without grace", Bar(0)->GetLastNoteOfVoice(2, false), last},
        {"last of voice 2 with grace", Bar(0)->GetLastNoteOfVoice(2, true), graceLast},
        {"last of voice 1", Bar(0)->GetLastNoteOfVoice(1, false), otherLast},
        {"last of the voice the bar starts with", Bar(0)->GetLastNoteOfVoice(0, false), last},
        {"last of an empty voice", Bar(0)->GetLastNoteOfVoice(4, true), nullptr},
        {"first of an empty bar", Bar(1)->GetFirstNoteOfVoice(0, true), nullptr},
        {"last of an empty bar", Bar(1)->GetLastNoteOfVoice(0, true), nullptr},
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.got, test.expected) << test.name;
}

TEST_F(BarVoiceEndsTest, ChordsFoundByTimeLeaveRestsOutAndTakeGraceChordsOnlyWhenAskedFor)
{
    CScBaseNote* restAt0 = Note(0, 1, false, true);
    // The grace chord and the voice 2 chord share time 240, so the grace flag alone decides which
    // one a search in any voice finds.
    CScBaseNote* graceAt240 = Note(240, 1, true);
    CScBaseNote* voice2At240 = Note(240, 2, false);
    CScBaseNote* at480 = Note(480, 1, false);
    CScBaseNote* restAt960 = Note(960, 2, false, true);
    // With the rest really first, a search from time 0 has to pass over it to reach 240.
    ASSERT_EQ(Bar(0)->GetFirstSubObject(), restAt0);
    (void)restAt960;

    struct Case
    {
        const char* name;
        CScObject* got;
        CScObject* expected;
    };
    // FindNoteAtTime takes the first match at or after the time, FindStemAt only one exactly at
    // it. From 100 in voice 1 without grace, the grace chord at 240 and the voice 2 chord are
    // passed over, which leaves 480. From 300 in voice 2 only the rest at 960 remains, so the
    // result is null.
    const Case cases[] = {
        {"at or after a rest's time", Bar(0)->FindNoteAtTime(0, 0, true), graceAt240},
        {"at or after, no grace", Bar(0)->FindNoteAtTime(0, 0, false), voice2At240},
        {"at or after, voice 1 without grace", Bar(0)->FindNoteAtTime(100, 1, false), at480},
        {"at or after, voice 2", Bar(0)->FindNoteAtTime(300, 2, true), nullptr},
        {"after the last chord: the rest is no chord", Bar(0)->FindNoteAtTime(481, 0, true), nullptr},
        {"exactly at, grace", Bar(0)->FindStemAt(240, 0, true), graceAt240},
        {"exactly at, no grace", Bar(0)->FindStemAt(240, 0, false), voice2At240},
        {"exactly at, other voice", Bar(0)->FindStemAt(480, 2, true), nullptr},
        {"exactly at a rest's time", Bar(0)->FindStemAt(0, 0, true), nullptr},
        {"between chords", Bar(0)->FindStemAt(300, 0, true), nullptr},
        {"an empty bar", Bar(1)->FindNoteAtTime(0, 0, true), nullptr},
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.got, test.expected) << test.name;
}

} // namespace
