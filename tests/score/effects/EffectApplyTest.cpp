/*
 * Builds short lists of play events, sets up an effect, runs its Apply over the list and compares
 * the events that result. Some effects replace or rescale the notes, others leave them alone and
 * add controller and pitch bend messages, so the checks read the list through two filters, NotesOf
 * for the notes and Messages for the rest. Times are in ticks, 480 to a quarter, which makes 960
 * ticks a second at tempo 120. A sound catalogue registered around each test tells the effects
 * which sounds are native percussion.
 */
#include "foundation/io/CMMemBuffer.h"
#include "score/effects/CScCrescendoEffect.h"
#include "score/effects/CScFeelEffect.h"
#include "score/effects/CScNoteAttrEffect.h"
#include "score/effects/CScNoteTremoloEffect.h"
#include "score/effects/CScNoteTrillEffect.h"
#include "score/effects/CScPlayEvent.h"
#include "score/effects/CScTremoloEffect.h"
#include "score/effects/CScTrillEffect.h"
#include "score/services/ScSoundCatalogue.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The code of a note value: type (3 a quarter, 2 a half) in the high four bits, dots in the low ones.
constexpr uint8_t kQuarter = 0x30, kHalf = 0x20, kDottedQuarter = 0x31;

// Channel and status are kept apart: the status is the bare 0x90, which the filters below compare
// exactly. The sound is an index that the catalogue resolves to an ID. The tests pass the new
// event on to a list and do not delete it themselves.
CScPlayEvent* Note(int time, int key, int duration, uint8_t noteValue = kQuarter, int channel = 0,
                   int velocity = 100, int16_t sound = 0)
{
    auto* event = new CScPlayEvent;
    event->m_nTime = time;
    event->m_nChannel = static_cast<int16_t>(channel);
    event->m_nStatus = 0x90;
    event->m_nData1 = static_cast<uint8_t>(key);
    event->m_nData2 = static_cast<uint8_t>(velocity);
    event->m_nDuration = duration;
    event->m_nNoteValue = noteValue;
    event->m_nProgram = sound;
    return event;
}

// Holds what a listener would notice of a note. Channel, note value and sound are left out, so a
// comparison says nothing about them.
struct Played
{
    int time, key, duration, velocity;
    bool operator==(const Played& o) const
    {
        return time == o.time && key == o.key && duration == o.duration && velocity == o.velocity;
    }
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay beside
// Played; without it a failed comparison would print bare bytes.
void PrintTo(const Played& p, std::ostream* os)
{
    *os << "{" << p.time << ", " << p.key << ", " << p.duration << ", " << p.velocity << "}";
}

// Keeps the order of the list but skips whatever is not a note, so an index here need not be the
// index in the events.
std::vector<Played> NotesOf(const CScPlayEvents& events)
{
    std::vector<Played> notes;
    for (int i = 0; i < events.GetSize(); ++i)
        if (events.GetAt(i)->m_nStatus == 0x90)
            notes.push_back({events.GetAt(i)->m_nTime, events.GetAt(i)->m_nData1, events.GetAt(i)->m_nDuration,
                             events.GetAt(i)->m_nData2});
    return notes;
}

// Sounds 1 and 2 stand for the native percussion the trills and tremolos treat apart.
class PercussionCatalogue : public HeadlessScSoundCatalogue
{
public:
    CMString GetSoundID(int index) const override
    {
        // The one ID that names the janggu; the test of fading repetitions depends on this index.
        if (index == 1)
            return CMString("Pitched Percussion.Native.Drum.Janggu");
        // Written in lower case on purpose of the check: the trill case with sound 2 expects it to
        // be recognised as native percussion all the same.
        if (index == 2)
            return CMString("pitched percussion.native.bell");
        return HeadlessScSoundCatalogue::GetSoundID(index);
    }
};

// The catalogue is a member, so it exists before SetUp registers its address and must be
// unregistered in TearDown, before the fixture is destroyed.
class EffectApplyTest : public ::testing::Test
{
protected:
    void SetUp() override { ScSoundCatalogue::Register(&m_catalogue); }
    void TearDown() override { ScSoundCatalogue::Unregister(&m_catalogue); }
    PercussionCatalogue m_catalogue;
};

TEST_F(EffectApplyTest, ArticulationScalesVelocityAndLengthButNotAFixedLength)
{
    CScNoteAttrEffect accent;
    accent.SetDynamicScale(140);
    accent.SetDurationScale(50);
    CScPlayEvents events;
    events.Add(Note(0, 60, 480, kQuarter, 0, 100));
    events.Add(Note(0, 64, 480, kQuarter, 0, 80));
    events.Add(Note(0, 67, 480, kQuarter, 0, 80));
    // Set through the list after the event was added. This note keeps its 480 ticks while its
    // velocity is still scaled.
    events.GetAt(2)->m_bKeepDuration = true;
    accent.Apply(&events);
    // At 140 percent a velocity of 100 would be 140 and is held at 127, the highest a MIDI
    // velocity can be; 80 becomes 112. Half of 480 ticks is 240.
    EXPECT_EQ(NotesOf(events), (std::vector<Played>{{0, 60, 240, 127}, {0, 64, 240, 112}, {0, 67, 480, 112}}));
    // A null list has to be accepted without a crash.
    accent.Apply(nullptr);
}

TEST_F(EffectApplyTest, NoteTrillsAndOrnaments)
{
    struct Case
    {
        const char* what;
        unsigned char transKind;
        int channel;
        int16_t sound;
        std::vector<Played> played;
    };
    // The note is cut into equal parts, 480 / 3 = 160 or 480 / 5 = 96 ticks. The upper neighbour
    // lies two semitones above, the lower one a semitone below. Channel 9, counted from 0, is the
    // drum channel of General MIDI, where another key is another instrument, so there and on
    // native percussion the key is repeated instead.
    const std::vector<Case> cases = {
        {"mordent up", 1, 0, 0, {{0, 60, 160, 100}, {160, 62, 160, 100}, {320, 60, 160, 100}}},
        {"mordent down", 2, 0, 0, {{0, 60, 160, 100}, {160, 59, 160, 100}, {320, 60, 160, 100}}},
        {"five notes", 3, 0, 0,
         {{0, 60, 96, 100}, {96, 62, 96, 100}, {192, 60, 96, 100}, {288, 62, 96, 100}, {384, 60, 96, 100}}},
        {"drum channel", 1, 9, 0, {{0, 60, 160, 100}, {160, 60, 160, 100}, {320, 60, 160, 100}}},
        {"native percussion", 1, 0, 2, {{0, 60, 160, 100}, {160, 60, 160, 100}, {320, 60, 160, 100}}},
    };
    for (const Case& c : cases) {
        CScNoteTrillEffect trill;
        trill.SetTransKind(c.transKind);
        CScPlayEvents events;
        events.Add(Note(0, 60, 480, kQuarter, c.channel, 100, c.sound));
        trill.Apply(&events);
        EXPECT_EQ(NotesOf(events), c.played) << c.what;
    }
}

TEST_F(EffectApplyTest, TrillLineEndsOnTheMainNote)
{
    struct Case
    {
        int division;
        int count, lastStart, lastEnd;
    };
    // 60 goes into 480 eight times, but an even count would end on the neighbour, so seven notes
    // play and the last ends at 420. At 70 it also takes seven, and the last ends at 490, ten
    // ticks after the written note.
    for (const Case& c : {Case{60, 7, 360, 420}, Case{70, 7, 420, 490}}) {
        CScTrillEffect trill;
        trill.SetDivDuration(c.division);
        CScPlayEvents events;
        events.Add(Note(0, 60, 480));
        trill.Apply(&events);
        const auto notes = NotesOf(events);
        ASSERT_EQ(static_cast<int>(notes.size()), c.count) << c.division;
        EXPECT_EQ(notes[1].key, 62);
        EXPECT_EQ(notes.back().key, 60);
        EXPECT_EQ(notes.back().time, c.lastStart);
        EXPECT_EQ(notes.back().time + notes.back().duration, c.lastEnd);
    }
}

// A trill without a division (a note too short for it, or an ornament kind nothing knows) must neither loop
// nor drop the note.
TEST_F(EffectApplyTest, ATrillThatCannotDivideLeavesTheNote)
{
    // Two ticks cannot be cut into three parts: the division gives 0, and stepping by 0 would
    // never reach the end of the note.
    CScNoteTrillEffect ornament;
    ornament.SetTransKind(1);
    CScPlayEvents shortNote;
    shortNote.Add(Note(10, 60, 2));
    ornament.Apply(&shortNote);
    EXPECT_EQ(NotesOf(shortNote), (std::vector<Played>{{10, 60, 2, 100}}));

    CScNoteTrillEffect unknown;
    unknown.SetTransKind(7);
    CScPlayEvents note;
    note.Add(Note(0, 60, 480));
    unknown.Apply(&note);
    EXPECT_EQ(NotesOf(note), (std::vector<Played>{{0, 60, 480, 100}}));

    CScTrillEffect line; // no division set: plays as written
    // Works on the list the unknown ornament has just left unchanged, so both effects must leave
    // the note whole.
    line.Apply(&note);
    EXPECT_EQ(NotesOf(note), (std::vector<Played>{{0, 60, 480, 100}}));
}

TEST_F(EffectApplyTest, SingleNoteTremoloRepeatsInTheValueOfItsStrokes)
{
    struct Case
    {
        const char* what;
        unsigned char strokes;
        unsigned short divTick; // 0: follow the note value
        int duration;
        uint8_t noteValue;
        std::vector<int> starts;
        int lastLength;
    };
    // One stroke repeats in eighths of 240 ticks and two strokes in sixteenths of 120, whatever
    // the length of the note. With 100 ticks a repetition 480 holds four, and the last one lasts
    // 180 so that the group still ends at 480. A note of 80 ticks holds none, and no note is
    // expected in the list.
    const std::vector<Case> cases = {
        {"one stroke on a quarter", 1, 0, 480, kQuarter, {0, 240}, 240},
        {"one stroke on a half", 1, 0, 960, kHalf, {0, 240, 480, 720}, 240},
        {"one stroke on a dotted quarter", 1, 0, 720, kDottedQuarter, {0, 240, 480}, 240},
        {"two strokes on a quarter", 2, 0, 480, kQuarter, {0, 120, 240, 360}, 120},
        {"100 ticks a repetition", 1, 100, 480, kQuarter, {0, 100, 200, 300}, 180},
        {"a note shorter than a repetition", 1, 100, 80, kQuarter, {}, 0},
    };
    for (const Case& c : cases) {
        CScNoteTremoloEffect tremolo;
        tremolo.SetTailCount(c.strokes);
        // The expected starts are multiples of the tick value, not of the 50 given beside it.
        if (c.divTick) {
            tremolo.SetDivMS(50);
            tremolo.SetDivTick(c.divTick);
        }
        CScPlayEvents events;
        // Puts another message before the note, so that index 0 of the list and index 0 of NotesOf
        // are different events.
        auto* controller = new CScPlayEvent;
        controller->m_nStatus = 0xB0;
        events.Add(controller);
        events.Add(Note(0, 60, c.duration, c.noteValue));
        tremolo.Apply(&events);
        EXPECT_EQ(events.GetAt(0), controller) << c.what; // what is not a note stays in front
        const auto notes = NotesOf(events);
        ASSERT_EQ(notes.size(), c.starts.size()) << c.what;
        for (size_t i = 0; i < notes.size(); ++i)
            EXPECT_EQ(notes[i].time, c.starts[i]) << c.what << " " << i;
        // The row without repetitions leaves the list of notes empty, and back() on an empty
        // vector is undefined.
        if (!notes.empty()) {
            EXPECT_EQ(notes.back().duration, c.lastLength) << c.what;
        }
    }
    CScNoteTremoloEffect off;
    // This value switches the tremolo off, and the note must come through as written.
    off.SetDivMS(CScNoteTremoloEffect::kDivMSOff);
    CScPlayEvents events;
    events.Add(Note(0, 60, 480));
    off.Apply(&events);
    EXPECT_EQ(NotesOf(events), (std::vector<Played>{{0, 60, 480, 100}}));
}

TEST_F(EffectApplyTest, TwoNoteTremoloInterleavesBothChords)
{
    // One effect serves both chords in turn, and the end flag tells it which one it is given; it
    // must be set between the two calls.
    CScTremoloEffect tremolo; // eighths
    CScPlayEvents first, second;
    first.Add(Note(0, 60, 960, kHalf));
    second.Add(Note(960, 64, 960, kHalf));
    tremolo.Apply(&first);
    tremolo.SetTremoloEnd(true);
    tremolo.Apply(&second);
    // The two halves share a span of 1920 ticks. The first chord takes every other eighth from 0,
    // the second fills the gaps from 240, which is well before its written start at 960.
    EXPECT_EQ(NotesOf(first),
              (std::vector<Played>{{0, 60, 240, 100}, {480, 60, 240, 100}, {960, 60, 240, 100}, {1440, 60, 240, 100}}));
    EXPECT_EQ(NotesOf(second), (std::vector<Played>{
                                   {240, 64, 240, 100}, {720, 64, 240, 100}, {1200, 64, 240, 100}, {1680, 64, 240, 100}}));

    CScTremoloEffect off;
    // Kind 4 plays no tremolo at all, so the half note keeps its full length.
    off.SetTremoloKind(4);
    CScPlayEvents events;
    events.Add(Note(0, 60, 960, kHalf));
    off.Apply(&events);
    EXPECT_EQ(NotesOf(events), (std::vector<Played>{{0, 60, 960, 100}}));
}

TEST_F(EffectApplyTest, JangguRepetitionsFade)
{
    CScNoteTremoloEffect tremolo;
    tremolo.SetTailCount(2);
    CScPlayEvents events;
    // Sound 1 is the janggu of the catalogue above. Each of the four repetitions loses a quarter
    // of the written velocity, down to 25 and not to 0.
    events.Add(Note(0, 60, 480, kQuarter, 0, 100, 1));
    tremolo.Apply(&events);
    const auto notes = NotesOf(events);
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0].velocity, 100);
    EXPECT_EQ(notes[1].velocity, 75);
    EXPECT_EQ(notes[2].velocity, 50);
    EXPECT_EQ(notes[3].velocity, 25);
}

TEST_F(EffectApplyTest, HairpinRampsTheExpression)
{
    struct Case
    {
        int init, scale, length;
        std::vector<int> values;
    };
    // An event falls on every 50th tick before the end, so 480 ticks give ten and 200 give four.
    // The last one carries the target itself: 80 at 110 percent ends on 88 at tick 450, where the
    // ramp alone would give 87. The change is cut toward zero, not the value: falling from 100 to
    // 50, the first step of 12.5 counts as 12 and gives 88.
    const std::vector<Case> cases = {
        {80, 110, 480, {80, 80, 81, 82, 83, 84, 85, 85, 86, 88}},
        {64, 110, 480, {64, 64, 65, 65, 66, 67, 67, 68, 69, 70}},
        {100, 50, 200, {100, 88, 75, 50}},
        {-1, 110, 480, {}}, // no value to start from
        {80, 110, 0, {}},   // no length
    };
    for (const Case& c : cases) {
        CScCrescendoEffect run;
        run.SetStartTime(1000);
        run.SetEndTime(1000 + c.length);
        run.SetInitVelocity(c.init);
        run.SetScale(static_cast<short>(c.scale));
        run.SetChannelNo(3);
        // The list starts empty: a hairpin needs no note, it writes its own messages from the
        // times, value and channel set above.
        CScPlayEvents events;
        run.Apply(&events);
        ASSERT_EQ(static_cast<size_t>(events.GetSize()), c.values.size()) << c.init;
        for (int i = 0; i < events.GetSize(); ++i) {
            const CScPlayEvent* e = events.GetAt(i);
            EXPECT_EQ(e->m_nTime, 1000 + 50 * i);
            EXPECT_EQ(e->m_nStatus, 0xB0);
            // Controller 11 is expression in MIDI, so the note velocities stay as they are.
            EXPECT_EQ(e->m_nData1, 11);
            EXPECT_EQ(e->m_nChannel, 3);
            EXPECT_EQ(e->m_nData2, c.values[static_cast<size_t>(i)]) << c.init << " at " << i;
        }
    }
}

TEST_F(EffectApplyTest, HairpinExpressionAtATick)
{
    struct Case
    {
        int init, scale, start, end, tick, value;
    };
    // Unlike the events of Apply, the value itself is truncated here, so a fall of 12.5 from 100
    // gives 87. Before the start the answer is 128, which no controller can hold, so a caller can
    // tell it from a real value. Equal start and end must not lead to a division by zero. The
    // target of 30 at 90 percent must be exactly 27, not 26 from a product slightly too small.
    const Case cases[] = {
        {64, 110, 0, 480, 0, 64},     // the start
        {64, 110, 0, 480, 240, 67},   // half way: 64 + 3.2
        {64, 110, 0, 480, 480, 70},   // the end: 70.4
        {64, 110, 0, 480, 481, 70},   // after it
        {64, 110, 100, 480, 99, 128}, // before it: above every controller value
        {-1, 110, 0, 480, 240, -1},   // no value to start from
        {80, 150, 200, 200, 200, 120}, // no length: the target at once
        {30, 90, 0, 480, 480, 27},    // a whole target stays whole
        {30, 95, 0, 480, 480, 28},    // 28.5 truncated
        {100, 50, 0, 400, 100, 87},   // falling: 87.5 truncated
    };
    for (const Case& c : cases) {
        CScCrescendoEffect effect;
        effect.SetScale(static_cast<short>(c.scale));
        effect.SetStartTime(c.start);
        effect.SetEndTime(c.end);
        effect.SetInitVelocity(c.init);
        EXPECT_EQ(effect.GetVelocityAt(c.tick), c.value) << c.init << " " << c.scale << " at " << c.tick;
    }
}

TEST_F(EffectApplyTest, HairpinTimesAreNotStored)
{
    CScCrescendoEffect effect;
    effect.SetScale(90);
    effect.SetStartTime(100);
    effect.SetEndTime(900);
    effect.SetInitVelocity(70);
    effect.SetChannelNo(4);
    CMMemBuffer bytes;
    WriteEffectToBuffer(&effect, &bytes);
    // Times, start value and channel would each add bytes to the block, so its size shows that the
    // scale alone is written.
    EXPECT_EQ(bytes.GetBufferSize(), 4); // kind, tag 8, the 16-bit scale
    std::unique_ptr<CScBaseEffect> read(CreateEffectFromBuffer(&bytes, nullptr));
    auto* hairpin = dynamic_cast<CScCrescendoEffect*>(read.get());
    ASSERT_NE(hairpin, nullptr);
    EXPECT_EQ(hairpin->GetScale(), 90);
    // A hairpin read back has no start value, and Apply adds nothing in that state; it has to be
    // given its times and value again before it plays.
    EXPECT_EQ(hairpin->GetInitVelocity(), -1);
}

TEST_F(EffectApplyTest, FeelTablesInTicks)
{
    struct Case
    {
        short kind;
        int grid;
        int step;
        int timeShift, lengthShift, velocity;
    };
    // On the light swing offbeat the start moves by 31 and the length by -31, so the note still
    // ends where it did. Steps beyond a row start it again: step 13 acts like step 1 there, and
    // step 4 of the waltz like its step 1. A kind without a feel has a grid of 0, which must not
    // be used as a divisor.
    const Case cases[] = {
        {0, 0, 1, 0, 0, 0},        // Straight
        {1, 240, 1, 31, -31, 95},  // Light Swing offbeat
        {1, 240, 0, 0, 0, 105},    // ... and its beat
        {1, 240, 13, 31, -31, 95}, // the row repeats
        {10, 480, 1, -106, 590, 80}, // Viennese Waltz: truncated toward zero
        {10, 480, 4, -106, 590, 80},
        {11, 120, 3, 15, -15, 120},
        {16, 0, 1, 0, 0, 0}, // no such feel
    };
    for (const Case& c : cases) {
        CScFeelEffect feel;
        feel.SetFeelKind(c.kind);
        EXPECT_EQ(feel.GetGridTicks(), c.grid) << c.kind;
        EXPECT_EQ(feel.GetTimeShift(c.step), c.timeShift) << c.kind << " step " << c.step;
        EXPECT_EQ(feel.GetLengthShift(c.step), c.lengthShift) << c.kind << " step " << c.step;
        EXPECT_EQ(feel.GetVelocityPercent(c.step), c.velocity) << c.kind << " step " << c.step;
    }
}

} // namespace

#include "score/effects/CScMarkEffects.h"
#include "score/effects/CScRongumEffect.h"
#include "score/effects/ModulationCurve.h"

namespace {

// A message of the list without its channel. For a pitch bend data1 holds the low seven bits and
// data2 the high seven, so the value is data1 + 128 * data2, with 8192 as the centre.
struct Message
{
    int time, status, data1, data2;
};

// The counterpart of NotesOf: takes what is not a note, in list order, which the tests rely on
// when they look for the first or last message.
std::vector<Message> Messages(const CScPlayEvents& events)
{
    std::vector<Message> all;
    for (int i = 0; i < events.GetSize(); ++i)
        if (events.GetAt(i)->m_nStatus != 0x90)
            all.push_back({events.GetAt(i)->m_nTime, events.GetAt(i)->m_nStatus, events.GetAt(i)->m_nData1,
                           events.GetAt(i)->m_nData2});
    return all;
}

TEST_F(EffectApplyTest, MarkEffectsRewriteTheirEvents)
{
    CScMIDIEventEffect program;
    // The status is the lowest byte of the number. Its low four bits name a channel, but the event
    // keeps its own channel 2 and its own time.
    program.SetShortMsg(0x0000C3); // program 0 on channel 4, the channel ignored
    CScPlayEvents slot;
    auto* first = new CScPlayEvent;
    first->m_nTime = 960;
    first->m_nChannel = 2;
    slot.Add(first);
    program.Apply(&slot);
    EXPECT_EQ(first->m_nStatus, 0xC0);
    EXPECT_EQ(first->m_nData1, 0);
    EXPECT_EQ(first->m_nChannel, 2);
    EXPECT_EQ(first->m_nTime, 960);
    EXPECT_EQ(first->m_nProgram, 202); // preset 0 is the grand piano
    CScMIDIEventEffect controller; // the default: controller 100, value 127
    // Applied to the event the program change has already rewritten, so status and both data bytes
    // must be replaced in place.
    controller.Apply(&slot);
    EXPECT_EQ(first->m_nStatus, 0xB0);
    EXPECT_EQ(first->m_nData1, 100);
    EXPECT_EQ(first->m_nData2, 127);

    CScNativeTrapEffect stroke;
    stroke.SetPlayKind(11);
    CScPlayEvents notes;
    notes.Add(Note(0, 60, 480));
    stroke.Apply(&notes);
    EXPECT_EQ(NotesOf(notes)[0].key, 0);
    stroke.SetPlayKind(21);
    // The key is 0 after the first stroke, so the 52 comes from the play kind and not from the
    // written 60.
    stroke.Apply(&notes);
    EXPECT_EQ(NotesOf(notes)[0].key, 52);

    CScSoundEffect sound;
    // A new sound effect stands for the reset; kind 0 is a real sound and not the default.
    EXPECT_EQ(sound.GetSoundName(), QStringLiteral("reset"));
    sound.SetSoundKind(0);
    EXPECT_EQ(sound.GetSoundName(), QStringLiteral("pizzicato"));
}

TEST_F(EffectApplyTest, VibratoSetsTheBendRangeBendsEveryTickAndResets)
{
    struct Case
    {
        const char* what;
        short depth, delayMs, cycle;
        int soundType;
        int range; // 0: nothing at all
        int bends; // bend messages between the range and the reset
    };
    // The depth is in hundredths of a semitone and the bend range is rounded up to whole
    // semitones, so 250 needs 3. At tempo 120 the note of 480 ticks lasts 500 ms. It gets 479
    // bends, one for each tick except the last, which belongs to the reset. A rate of 0 still
    // sends the range and the reset but bends nothing.
    const std::vector<Case> cases = {
        {"half a semitone", 50, 0, 60, 0, 1, 479},
        {"two and a half semitones", 250, 0, 60, 0, 3, 479},
        {"a delay of a quarter", 50, 500, 60, 0, 1, 0}, // 500 ms is the whole note at 120: nothing but the frame
        {"a delay past the note", 50, 600, 60, 0, 0, 0},
        {"no instrument kind", 50, 0, 60, -1, 0, 0},
        {"no depth", 0, 0, 60, 0, 0, 0},
        {"no rate", 50, 0, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        CScRongumEffect vibrato;
        vibrato.SetPlayDepth(c.depth);
        vibrato.SetDelay(c.delayMs);
        vibrato.SetPlayCycle(c.cycle);
        vibrato.SetSoundType(c.soundType);
        // The delay is in milliseconds, so the effect needs the tempo to turn it into ticks. The
        // expression value is what it puts back at the end.
        vibrato.SetTempo(120);
        vibrato.SetExpValue(90);
        CScPlayEvents events;
        events.Add(Note(1000, 60, 480));
        vibrato.Apply(&events);
        const auto all = Messages(events);
        ASSERT_EQ(NotesOf(events).size(), 1u) << c.what; // the note itself stays
        if (c.range == 0) {
            EXPECT_TRUE(all.empty()) << c.what;
            continue;
        }
        // Four opening and six closing messages; with fewer the two groups would overlap and the
        // indexing below would run out of the vector.
        ASSERT_GE(all.size(), 10u) << c.what;
        // Controllers 101 and 100 select the pitch bend range, and only then do 6 and 38 set it in
        // semitones and cents. The order counts, since data entry acts on the parameter selected
        // last.
        const std::vector<std::pair<int, int>> opening = {{101, 0}, {100, 0}, {6, c.range}, {38, 0}};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(all[i].time, 1000) << c.what;
            EXPECT_EQ(std::make_pair(all[i].data1, all[i].data2), opening[i]) << c.what;
        }
        int bends = 0;
        int lastTick = -1;
        // Skips the opening and the closing group, so the centring bend of the reset is not
        // counted.
        for (size_t i = 4; i + 6 < all.size(); ++i)
            if (all[i].status == 0xE0) {
                ++bends;
                EXPECT_GT(all[i].time, lastTick) << c.what; // one a tick
                lastTick = all[i].time;
            }
        EXPECT_EQ(bends, c.bends) << c.what;
        // The reset falls on the last tick of the note, 1479, so the next note on the channel
        // finds the pitch centred, the expression restored and the range as usual.
        const std::vector<Message> closing(all.end() - 6, all.end());
        EXPECT_EQ(closing[0].status, 0xE0);
        EXPECT_EQ(closing[0].data2, 64); // centred
        EXPECT_EQ(closing[1].data1, 11);
        EXPECT_EQ(closing[1].data2, 90);
        EXPECT_EQ(closing[4].data1, 6);
        EXPECT_EQ(closing[4].data2, 2); // the range back to two semitones
        for (const Message& m : closing)
            EXPECT_EQ(m.time, 1479) << c.what;
    }
}

TEST_F(EffectApplyTest, VibratoOfHalfASemitoneSwingsAQuarterOfTheBendRange)
{
    CScPlayEvents events;
    // Rate 6 at 120: a period of 160 ticks; the keyboard's triangle wave reaches half the full bend.
    GenerateModulation(&events, 120, 0, 480, 0, 60, 6.0f, 0, 50, 0, 0, 0, 90);
    // The limits start at the opposite ends, so the first bend replaces both, and a curve without
    // bends fails the checks below.
    int lowest = 16383, highest = 0;
    for (const Message& m : Messages(events))
        if (m.status == 0xE0 && m.time < 479) {
            lowest = std::min(lowest, m.data1 + 128 * m.data2);
            highest = std::max(highest, m.data1 + 128 * m.data2);
        }
    // A depth of 50 gives a range of one semitone. Half a semitone is 4096 of the 8192 units on
    // one side, and the triangle reaches half of that, 2048.
    EXPECT_NEAR(lowest, 8192 - 2048, 60);
    EXPECT_NEAR(highest, 8192 + 2048, 60);
    // A mode beyond the curves and an instrument kind without a profile add nothing.
    CScPlayEvents none;
    // The last three arguments are the instrument kind, the curve mode and the expression value:
    // here the mode is 20, in the next call the kind is 7.
    GenerateModulation(&none, 120, 0, 480, 0, 60, 6.0f, 0, 50, 0, 0, 20, 90);
    GenerateModulation(&none, 120, 0, 480, 0, 60, 6.0f, 0, 50, 0, 7, 0, 90);
    // 960 ticks a second at a rate of 5000 make a period of about 0.19 ticks, which must not end
    // in a division by zero or an endless loop.
    GenerateModulation(&none, 120, 0, 480, 0, 60, 5000.0f, 0, 50, 0, 0, 0, 90); // a period under a tick
    EXPECT_EQ(none.GetSize(), 0);
}

TEST_F(EffectApplyTest, AWindInstrumentsVibratoLeadsInWithTheExpressionBeforeThePitch)
{
    // Rate 6 at 120: a period of 160 ticks. The danso (kind 1) breathes a quarter period before the pitch
    // moves; the keyboard (kind 0) has no lead-in.
    struct Case
    {
        int instrumentKind;
        int leadIn;
    };
    // With a period of 160 ticks, 40 is a quarter of it and 120 three quarters.
    for (const Case& c : {Case{1, 40}, Case{3, 120}, Case{0, 0}}) {
        CScPlayEvents events;
        GenerateModulation(&events, 120, 0, 480, 0, 60, 6.0f, 0, 50, 0, c.instrumentKind, 0, 90);
        int firstBent = -1;
        int expressionMovedAt = -1;
        for (const Message& m : Messages(events)) {
            // Leaves out the reset at tick 479, whose centred bend and restored expression are not
            // part of the curve.
            if (m.time >= 479)
                break;
            if (m.status == 0xE0 && m.data1 + 128 * m.data2 != 8192 && firstBent < 0)
                firstBent = m.time;
            if (m.status == 0xB0 && m.data1 == 11 && m.data2 != 90 && expressionMovedAt < 0)
                expressionMovedAt = m.time;
        }
        // Also fails when the pitch never moves, because firstBent is then still -1, even for a
        // lead-in of 0. The upper limit leaves two ticks, since a curve starts on the centre and
        // its first value need not differ from it.
        EXPECT_GT(firstBent, c.leadIn - 1) << c.instrumentKind;
        EXPECT_LE(firstBent, c.leadIn + 2) << c.instrumentKind;
        // The keyboard has no lead-in, so there is no earlier stretch in which its expression
        // could move.
        if (c.leadIn > 0) {
            ASSERT_GE(expressionMovedAt, 0) << c.instrumentKind;
            EXPECT_LT(expressionMovedAt, c.leadIn) << c.instrumentKind;
        }
    }
}

TEST_F(EffectApplyTest, ASettlingVibratoEndsAtTheInstrumentsOwnRateAndDepth)
{
    // The danso settles to 60 hundredths at 6.1 cycles a second over three cycles, from two semitones at 4.
    auto swing = [](int mode, int from, int to) {
        // Gives the distance between the highest and the lowest bend in a stretch of the curve.
        // The note lasts 3840 ticks, four seconds, and the stretch from 2400 to 3800 holds several
        // whole cycles long after the three in which the vibrato settles.
        CScPlayEvents events;
        GenerateModulation(&events, 120, 0, 3840, 0, 60, 4.0f, 0, 200, 0, 1, mode, 90);
        int lowest = 16383, highest = 0;
        for (const Message& m : Messages(events))
            if (m.status == 0xE0 && m.time >= from && m.time < to) {
                lowest = std::min(lowest, m.data1 + 128 * m.data2);
                highest = std::max(highest, m.data1 + 128 * m.data2);
            }
        return highest - lowest;
    };
    // Two semitones need a range of 2: the full bend is 8192, the triangle swings half of it either way.
    EXPECT_NEAR(swing(0, 2400, 3800), 8192, 200);
    // Settled: 0.6 of a semitone of the two, so about 0.3 of the steady swing.
    EXPECT_NEAR(swing(1, 2400, 3800), 8192 * 3 / 10, 200);
}

TEST_F(EffectApplyTest, BendShapes)
{
    struct Case
    {
        const char* what;
        unsigned char effectKind, rongumKind;
        short lengthMs;
        int mode;
        int firstBend, lastBend; // of the curve ticks, 8192 the centre
    };
    // The last bend of a rise is on tick 191 of 192, just short of the full range. The release
    // starts at 0, a whole semitone below, and stops one step before the centre. Up and back ends
    // one 48th of the range above the centre, 48 being a quarter of the 192 ticks; 3 ms are less
    // than three ticks, whose quarter is 0, so that curve stays on the centre.
    const std::vector<Case> cases = {
        // A depth of a semitone is the whole range of one semitone; 200 ms at 120 are 192 ticks.
        {"rise", 0, 0, 200, 2, 8192, 8192 + 8192 * 191 / 192},
        {"fall", 1, 0, 200, 3, 8192, 8192 - 8192 * 191 / 192},
        {"release from below", 2, 0, 200, 16, 0, 8192 - 8192 / 192},
        {"up and back", 4, 0, 200, 4, 8192, 8192 + 8192 / 48},
        {"up and back too short to divide", 4, 0, 3, 4, 8192, 8192},
    };
    for (const Case& c : cases) {
        CScNoteRongumEffect bend;
        bend.SetEffectKind(c.effectKind);
        bend.SetRongumKind(c.rongumKind);
        bend.SetPlayDepth(100);
        bend.SetPlayLength(c.lengthMs);
        bend.SetSoundType(0);
        bend.SetTempo(120);
        bend.SetExpValue(90);
        EXPECT_EQ(bend.GetCurveMode(), c.mode) << c.what;
        CScPlayEvents events;
        // The note is much longer than the curve, yet after the curve no bend follows except the
        // reset, so the value before the reset is the curve's last.
        events.Add(Note(0, 60, 960));
        bend.Apply(&events);
        std::vector<int> values;
        for (const Message& m : Messages(events))
            if (m.status == 0xE0)
                values.push_back(m.data1 + 128 * m.data2);
        // One bend has to remain after the reset is dropped, or front() and back() would read an
        // empty vector.
        ASSERT_GE(values.size(), 2u) << c.what;
        values.pop_back(); // the reset at the end
        EXPECT_NEAR(values.front(), c.firstBend, 1) << c.what;
        EXPECT_NEAR(values.back(), c.lastBend, 1) << c.what;
    }
    CScNoteRongumEffect other;
    other.SetEffectKind(9);
    // An effect kind outside the known ones falls back to mode 2, the same curve as the rise.
    EXPECT_EQ(other.GetCurveMode(), 2);
    other.SetEffectKind(1);
    other.SetRongumKind(2);
    // The mode depends on both kinds: effect kind 1 gives 3 with rongum kind 0 and 13 with rongum
    // kind 2.
    EXPECT_EQ(other.GetCurveMode(), 13);
}

} // namespace
