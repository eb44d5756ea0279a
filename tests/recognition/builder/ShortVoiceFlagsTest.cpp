// A voice short of its bar by just what one unbeamed chord's flags take had ink read as those flags: the
// chord loses them, where the other voices of the column fill the bar, or no other voice stands in the column
// and the meter is the bar's length, and no other chord could make up the time.

#include "BuilderFixture.h"

namespace {

class ShortVoiceFlagsTest : public BuilderTest
{
protected:
    // A bar's note types, a quarter 3, each flag one more.
    QList<int> NoteTypes(CScBar* bar)
    {
        QList<int> types;
        for (CScBaseNote* note : Notes(bar))
            types.append(note->GetNoteType());
        return types;
    }
};

SEMMsg Flagged(int x, int flags, int dots = 0)
{
    SEMMsg msg = semkit::Chord(x, true, 3, {0}, flags);
    msg.payload.chord.nDotCount = static_cast<unsigned char>(dots);
    return msg;
}

SEMMsg DottedEighthRest(int x)
{
    SEMMsg msg = semkit::Rest(x, 9, 0);
    msg.payload.chord.nDotCount = 1;
    return msg;
}

TEST_F(ShortVoiceFlagsTest, AChordWhoseFlagsLeaveTheBarShortLosesThem)
{
    const std::vector<SEMMsg> full = {Flagged(60, 0), Flagged(160, 0), Flagged(260, 0)};
    struct Case
    {
        const char* name;
        std::vector<SEMMsg> upper;
        std::vector<SEMMsg> lower;
        QList<int> expected; // the upper bar's note types, a quarter 3, each flag one more
    };
    const Case cases[] = {
        {"a sixteenth among quarters in 3/4",
         {Flagged(60, 0), Flagged(160, 2), Flagged(260, 0)},
         full,
         {3, 3, 3}},
        {"a dotted eighth before an eighth and a quarter",
         {Flagged(60, 1, 1), Flagged(160, 1), Flagged(260, 0)},
         full,
         {3, 4, 3}},
        // An eighth short, the voice more likely lost an eighth rest than read a flag that is not printed.
        {"two quarters and an eighth", {Flagged(60, 0), Flagged(160, 0), Flagged(260, 1)}, full, {3, 3, 4}},
        // With no voice of the column filling the bar, its length is not known.
        {"both staves short",
         {Flagged(60, 0), Flagged(160, 2), Flagged(260, 0)},
         {Flagged(60, 0), Flagged(160, 0)},
         {3, 5, 3}},
        {"two sixteenths that could each be the quarter",
         {Flagged(60, 2), Flagged(120, 2), Flagged(200, 0), DottedEighthRest(300)},
         full,
         {5, 5, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        const int system = tree.AddSystem(100, 40, 400, 164);
        for (const std::vector<SEMMsg>* notes : {&c.upper, &c.lower}) {
            const int staff = tree.AddStaff(system, notes == &c.upper ? 100 : 200, kStaffSize);
            std::vector<SEMMsg> bar{semkit::Clef(2, 0), semkit::Time(3, 4, false)};
            bar.insert(bar.end(), notes->begin(), notes->end());
            bar.push_back(semkit::Barline(400));
            tree.AddBar(system, staff, bar);
        }
        Build(tree);
        EXPECT_EQ(NoteTypes(Bar(0, 0)), c.expected);
    }
}

// A lead sheet's line has no other voice to measure its bar by: the meter in force does.
TEST_F(ShortVoiceFlagsTest, ALoneLineIsMeasuredByItsMeter)
{
    struct Case
    {
        const char* name;
        int nBeats; // quarters to the bar
        std::vector<SEMMsg> notes;
        QList<int> expected;
    };
    // The second bar of each line; the first holds a quarter to each beat, so the line opens with no upbeat.
    const Case cases[] = {
        {"an eighth read with two flags among quarters",
         4,
         {Flagged(460, 0), Flagged(520, 0), Flagged(580, 0), Flagged(640, 2), Flagged(700, 1)},
         {3, 3, 3, 4, 4}},
        {"an eighth short stays: a rest was lost",
         3,
         {Flagged(460, 0), Flagged(560, 0), Flagged(660, 1)},
         {3, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        const int system = tree.AddSystem(100, 40, 800, 64);
        const int staff = tree.AddStaff(system, 100, kStaffSize);
        std::vector<SEMMsg> first{semkit::Clef(2, 0), semkit::Time(c.nBeats, 4, false)};
        for (int beat = 0; beat < c.nBeats; ++beat)
            first.push_back(Flagged(120 + 70 * beat, 0));
        first.push_back(semkit::Barline(400));
        tree.AddBar(system, staff, first);
        std::vector<SEMMsg> second = c.notes;
        second.push_back(semkit::Barline(800));
        tree.AddBar(system, staff, second);
        Build(tree);
        EXPECT_EQ(NoteTypes(Bar(0, 1)), c.expected);
    }
}

} // namespace
