// A voice that overfills its meter takes the one set of triplets (groups printed without their number) that
// fills it exactly, in a score that prints tuplet numbers; the numbers the engine read over beam groups
// become tuplets; a tuplet number takes the notes whose written length it stands for.

#include "BuilderFixture.h"

#include "score/connectors/CScTuplet.h"

#include <algorithm>
#include <utility>

namespace {

class MeterFillTest : public BuilderTest
{
protected:
    // One bar of up/down holding the notes, up to the bar line at 400, built into a new score.
    void BuildBar(int up, int down, const std::vector<SEMMsg>& notes)
    {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        std::vector<SEMMsg> bar{semkit::Clef(2, 0), semkit::Time(up, down, false)};
        bar.insert(bar.end(), notes.begin(), notes.end());
        bar.push_back(semkit::Barline(400));
        OneSystem(tree, {100}, {bar});
        Build(tree);
    }
};

SEMMsg Quarter(int x)
{
    return semkit::Chord(x, true, 3, {0});
}

SEMMsg Eighth(int x)
{
    return semkit::Chord(x, true, 3, {0}, 1);
}

SEMMsg BeamedEighth(int x, int id, int nodes, int k)
{
    return semkit::Beamed(semkit::Chord(x, true, 3, {0}), id, nodes, k > 0 ? 1 : 0, k + 1 < nodes ? 1 : 0);
}

SEMMsg DottedQuarter(int x)
{
    SEMMsg msg = Quarter(x);
    msg.payload.chord.nDotCount = 1;
    return msg;
}

SEMMsg EighthRest(int x)
{
    return semkit::Rest(x, 9, 0);
}

SEMMsg QuarterRest(int x)
{
    return semkit::Rest(x, 8, 0);
}

SEMMsg BeamedSixteenth(int x, int id, int nodes, int k)
{
    return semkit::Beamed(semkit::Chord(x, true, 3, {0}), id, nodes, k > 0 ? 2 : 0, k + 1 < nodes ? 2 : 0);
}

// The tuplet numbers the notes of the bar carry, in order: 0 for a note in no tuplet.
QList<int> TupletNumbers(const QList<CScBaseNote*>& notes)
{
    QList<int> numbers;
    for (CScBaseNote* note : notes)
        numbers.append(note->GetTupletCount() > 0 ? note->GetTuplet(0)->GetKindA() : 0);
    return numbers;
}

int Sounding(const QList<CScBaseNote*>& notes)
{
    int total = 0;
    for (CScBaseNote* note : notes)
        total += note->GetDuration(true);
    return total;
}

TEST_F(MeterFillTest, GroupsWithoutTheirNumberBecomeTheTupletsThatFillTheBar)
{
    std::vector<SEMMsg> sixes;
    for (int k = 0; k < 6; ++k)
        sixes.push_back(BeamedSixteenth(60 + 25 * k, 1, 6, k));
    sixes.push_back(Quarter(240));

    // An eighth rest before five beamed eighths, twice: the rest belongs to each sextuplet.
    std::vector<SEMMsg> restAndFive;
    for (int g = 0; g < 2; ++g) {
        restAndFive.push_back(EighthRest(50 + 170 * g));
        for (int k = 0; k < 5; ++k)
            restAndFive.push_back(BeamedEighth(75 + 170 * g + 25 * k, g + 1, 5, k));
    }

    struct Case
    {
        const char* name;
        int up;
        int down;
        std::vector<SEMMsg> notes;
        QList<int> expected;
    };
    const Case cases[] = {
        {"an eighth rest and five beamed eighths, twice, in 4/4",
         4,
         4,
         restAndFive,
         {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6}},
        // A dotted quarter under a 3 holds three triplet eighths: beside three beamed eighths it fills 2/4.
        {"three beamed eighths and a dotted quarter in 2/4",
         2,
         4,
         {BeamedEighth(60, 1, 3, 0), BeamedEighth(100, 1, 3, 1), BeamedEighth(140, 1, 3, 2),
          DottedQuarter(240)},
         {3, 3, 3, 3}},
        // An eighth whose flag was read apart from the beam of the two after it still makes their triplet.
        {"an eighth and two beamed eighths, twice, in 2/4",
         2,
         4,
         {Eighth(60), BeamedEighth(100, 1, 2, 0), BeamedEighth(140, 1, 2, 1), Eighth(220),
          BeamedEighth(260, 2, 2, 0), BeamedEighth(300, 2, 2, 1)},
         {3, 3, 3, 3, 3, 3}},
        // A quarter and four beamed eighths are three quarters' worth, but a note of another value beside a
        // beam group is a second voice read into this one, no member of the group's triplet.
        {"a quarter before four beamed eighths in 2/4",
         2,
         4,
         {Quarter(60), BeamedEighth(140, 1, 4, 0), BeamedEighth(180, 1, 4, 1), BeamedEighth(220, 1, 4, 2),
          BeamedEighth(260, 1, 4, 3)},
         {0, 0, 0, 0, 0}},
        {"four beamed eighths before a quarter in 2/4",
         2,
         4,
         {BeamedEighth(60, 1, 4, 0), BeamedEighth(100, 1, 4, 1), BeamedEighth(140, 1, 4, 2),
          BeamedEighth(180, 1, 4, 3), Quarter(260)},
         {0, 0, 0, 0, 0}},
        // In 6/8 three beamed eighths are the meter's own beat: a voice that overfills it lost something
        // else.
        {"three beamed eighths, a quarter and three more in 6/8",
         6,
         8,
         {BeamedEighth(60, 1, 3, 0), BeamedEighth(90, 1, 3, 1), BeamedEighth(120, 1, 3, 2), Quarter(190),
          BeamedEighth(250, 2, 3, 0), BeamedEighth(280, 2, 3, 1), BeamedEighth(310, 2, 3, 2)},
         {0, 0, 0, 0, 0, 0, 0}},
        // Alone, a dotted note that overfills its bar has more likely a dot read where none is printed.
        {"a dotted quarter among plain quarters in 3/4",
         3,
         4,
         {Quarter(60), DottedQuarter(160), Quarter(280)},
         {0, 0, 0}},
        {"a quarter and an eighth, twice, in 2/4",
         2,
         4,
         {Quarter(60), Eighth(120), Quarter(200), Eighth(260)},
         {3, 3, 3, 3}},
        {"three beamed eighths, twice, in 2/4",
         2,
         4,
         {BeamedEighth(60, 1, 3, 0), BeamedEighth(100, 1, 3, 1), BeamedEighth(140, 1, 3, 2),
          BeamedEighth(220, 2, 3, 0), BeamedEighth(260, 2, 3, 1), BeamedEighth(300, 2, 3, 2)},
         {3, 3, 3, 3, 3, 3}},
        {"six beamed sixteenths and a quarter in 2/4", 2, 4, sixes, {6, 6, 6, 6, 6, 6, 0}},
        // A triplet starts on a beat of its own length: the eighth and quarter after the first eighth
        // would start half a beat in, so only the quarter and eighth at the end can be the triplet.
        {"two eighths before a quarter and an eighth in 2/4",
         2,
         4,
         {Eighth(60), Eighth(120), Quarter(200), Eighth(260)},
         {0, 0, 3, 3}},
        // Two quarter-and-eighth groups before a quarter fill 3/4 as the first two groups, or as two
        // eighth-and-quarter groups after the first quarter, each reading of one rhythm (and the first with
        // the eighth-and-quarter at the end): the page does not say which.
        {"two ways of filling 3/4",
         3,
         4,
         {Quarter(60), Eighth(120), Quarter(180), Eighth(240), Quarter(300)},
         {0, 0, 0, 0, 0}},
        // The figure recurs in notes and then in rests, and the eighths after them are plain.
        {"a quarter and an eighth, a quarter, a quarter rest and an eighth rest, two eighths in 4/4",
         4,
         4,
         {Quarter(50), Eighth(100), Quarter(150), QuarterRest(200), EighthRest(250), Eighth(300),
          Eighth(350)},
         {3, 3, 0, 3, 3, 0, 0}},
        // The figure's eighth split in two beamed sixteenths, twice, before a half note.
        {"a quarter and two beamed sixteenths, twice, and a half in 4/4",
         4,
         4,
         {Quarter(50), BeamedSixteenth(90, 1, 2, 0), BeamedSixteenth(115, 1, 2, 1), Quarter(150),
          BeamedSixteenth(190, 2, 2, 0), BeamedSixteenth(215, 2, 2, 1), semkit::Chord(280, true, 2, {0})},
         {3, 3, 3, 3, 3, 3, 0}},
        {"a bar that fills its meter as read",
         3,
         4,
         {Quarter(60), Eighth(140), Eighth(200), Quarter(260)},
         {0, 0, 0, 0}},
        // Three quarters would be a triplet in 2/4, but four leave a quarter over whichever three it takes.
        {"a bar that no set of triplets fills",
         2,
         4,
         {Quarter(60), Quarter(140), Quarter(220), Quarter(300)},
         {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildBar(c.up, c.down, c.notes);
        builder->FillVoiceToMeter(Bar(0, 0), 1);
        const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
        ASSERT_EQ(notes.size(), static_cast<int>(c.notes.size()));
        EXPECT_EQ(TupletNumbers(notes), c.expected);
        if (!notes.isEmpty() && c.notes.size() > 6 && c.expected.contains(6)) {
            EXPECT_EQ(notes.front()->GetTuplet(0)->GetLastNote(), notes[5]);
        }
        const int meter = score->GetWholeNoteTicks() * c.up / c.down;
        if (c.expected.contains(3) || c.expected.contains(6)) {
            EXPECT_EQ(Sounding(notes), meter);
        }
    }
}

// A piano figure passing from the lower staff to the upper one (three eighths below, then three above, and
// again) is one line of triplets; where the two hands play together, each staff's bar is its own.
TEST_F(MeterFillTest, TwoStavesThatTakeTurnsAreOneLine)
{
    struct Staff
    {
        std::vector<int> groups;   // x of the first of three beamed eighths, 20 apart
        std::vector<int> quarters; // x of each quarter
    };
    struct Case
    {
        const char* name;
        Staff upper;
        Staff lower;
        QList<int> expectedUpper;
        QList<int> expectedLower;
    };
    const Case cases[] = {
        // Each staff keeps its notes' places: a hidden quarter rest holds each beat the other hand plays.
        {"taking turns in 4/4", {{210, 350}, {}}, {{140, 280}, {}}, {0, 3, 3, 3, 0, 3, 3, 3},
         {3, 3, 3, 0, 3, 3, 3, 0}},
        // The left hand's quarters on the beats under the right hand's groups: two voices, not one line.
        {"playing together in 4/4", {{140, 280}, {}}, {{}, {139, 279}}, {0, 0, 0, 0, 0, 0}, {0, 0}},
        // Two groups and a quarter fill the upper staff's bar as read, so it is complete: with triplets of
        // both staves the line would fill 4/4 too, but nothing says the upper staff lost its numbers.
        {"the upper staff fills its bar alone",
         {{140, 280}, {400}},
         {{210}, {}},
         {0, 0, 0, 0, 0, 0, 0},
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        const int system = tree.AddSystem(100, 40, 400, 164);
        int id = 1;
        for (const Staff* notes : {&c.upper, &c.lower}) {
            const int staff = tree.AddStaff(system, notes == &c.upper ? 100 : 200, kStaffSize);
            // A full first bar, so that the bar weighed is not taken for an upbeat.
            tree.AddBar(system, staff,
                        {semkit::Clef(2, 0), semkit::Time(4, 4, false), Quarter(60), Quarter(75), Quarter(90),
                         Quarter(105), semkit::Barline(120)});
            std::vector<std::pair<int, SEMMsg>> placed;
            for (int x : notes->groups) {
                for (int k = 0; k < 3; ++k)
                    placed.emplace_back(x + 20 * k, BeamedEighth(x + 20 * k, id, 3, k));
                ++id;
            }
            for (int x : notes->quarters)
                placed.emplace_back(x, Quarter(x));
            std::stable_sort(placed.begin(), placed.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            std::vector<SEMMsg> bar;
            for (const auto& note : placed)
                bar.push_back(note.second);
            bar.push_back(semkit::Barline(436));
            tree.AddBar(system, staff, bar);
        }
        Build(tree);
        builder->FillVoiceToMeter(Bar(0, 1), 1);
        builder->FillStaffPairToMeter(Bar(0, 1), 1, Bar(1, 1), 1);
        const QList<CScBaseNote*> upper = Notes(Bar(0, 1));
        const QList<CScBaseNote*> lower = Notes(Bar(1, 1));
        EXPECT_EQ(TupletNumbers(upper), c.expectedUpper);
        EXPECT_EQ(TupletNumbers(lower), c.expectedLower);
        if (c.expectedUpper.contains(3)) {
            EXPECT_EQ(Sounding(upper), score->GetWholeNoteTicks());
            EXPECT_EQ(Sounding(lower), score->GetWholeNoteTicks());
            for (const QList<CScBaseNote*>* notes : {&upper, &lower}) {
                for (CScBaseNote* note : *notes) {
                    EXPECT_EQ(note->IsVisible(), note->GetTupletCount() > 0);
                    if (auto* rest = qobject_cast<CScRest*>(note); rest && !rest->IsVisible()) {
                        EXPECT_TRUE(rest->HoldsSilence());
                    }
                }
            }
        }
    }
}

// The line two staves make need not be the staves' first voices: a speck under the lower staff read as a
// rest takes its first voice, and the left hand's groups stand in its second.
TEST_F(MeterFillTest, TwoStavesTakeTurnsInVoicesOtherThanTheirFirst)
{
    for (bool bSpeck : {false, true}) {
        SCOPED_TRACE(bSpeck ? "a rest read in the lower staff's first voice"
                            : "the lower staff's second voice only");
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        const int system = tree.AddSystem(100, 40, 400, 164);
        int id = 1;
        for (const int top : {100, 200}) {
            const int staff = tree.AddStaff(system, top, kStaffSize);
            tree.AddBar(system, staff,
                        {semkit::Clef(2, 0), semkit::Time(4, 4, false), Quarter(60), Quarter(75), Quarter(90),
                         Quarter(105), semkit::Barline(120)});
            std::vector<SEMMsg> bar;
            // The right hand plays the second and fourth beats, the left hand the first and third.
            for (const int x : top == 100 ? std::vector<int>{210, 350} : std::vector<int>{140, 280}) {
                for (int k = 0; k < 3; ++k)
                    bar.push_back(BeamedEighth(x + 20 * k, id, 3, k));
                ++id;
            }
            bar.push_back(semkit::Barline(436));
            tree.AddBar(system, staff, bar);
        }
        Build(tree);
        const QList<CScBaseNote*> lowerNotes = Notes(Bar(1, 1));
        for (CScBaseNote* note : lowerNotes)
            note->SetVoice(2);
        if (bSpeck) {
            auto* speck = new CScRest(Bar(1, 1));
            speck->SetNoteDuration(5, 0);
            speck->SetVoice(1);
            speck->SetPosX(lowerNotes.last()->GetPosX() + 40);
            Bar(1, 1)->InsertSubObjectAfter(lowerNotes.last(), speck);
        }
        Bar(1, 1)->UpdateLayout(1, false);
        Bar(1, 1)->UpdateLayout(2, false);
        EXPECT_TRUE(builder->FillStaffPairVoicesToMeter(Bar(0, 1), Bar(1, 1)));
        EXPECT_EQ(TupletNumbers(Notes(Bar(0, 1))), QList<int>({0, 3, 3, 3, 0, 3, 3, 3}));
        QList<CScBaseNote*> lowerLine;
        for (CScBaseNote* note : Notes(Bar(1, 1))) {
            if (note->GetVoice() == 2)
                lowerLine.append(note);
        }
        EXPECT_EQ(TupletNumbers(lowerLine), QList<int>({3, 3, 3, 0, 3, 3, 3, 0}));
        EXPECT_EQ(Sounding(lowerLine), score->GetWholeNoteTicks());
    }
}

// A piano figure passing between the hands where each staff also holds notes beside the other's groups: the
// left hand plays the first and third beats, the right hand the second, with rests over the left hand's
// third, and both hands strike a dotted quarter on the fourth. Read staff by staff, each voice fills its bar
// with one triplet and starts its groups where the other hand plays, running against it; weighed with the
// other hand's groups in its silences, each takes its triplets and a hidden rest for the other's beat. Where
// the left hand plays quarters under the right hand's notes, the hands play together and each bar is its own.
TEST_F(MeterFillTest, AVoiceRunningAgainstTheOtherHandsGroupsLeavesThemTheirBeat)
{
    enum Kind
    {
        kGroup,
        kQuarterRest,
        kEighthRest,
        kDottedQuarter,
        kPlainQuarter
    };
    using Placed = std::vector<std::pair<Kind, int>>; // a group's x is its first eighth's, 20 apart
    struct Case
    {
        const char* name;
        Placed upper;
        Placed lower;
        std::vector<int> expectedUpperStarts; // in sixths of a beat, visible notes and rests in order
        std::vector<int> expectedLowerStarts;
    };
    const Case cases[] = {
        {"one figure of both hands",
         {{kGroup, 210}, {kQuarterRest, 285}, {kEighthRest, 315}, {kDottedQuarter, 380}},
         {{kGroup, 140}, {kGroup, 280}, {kDottedQuarter, 380}},
         {6, 8, 10, 12, 16, 18},
         {0, 2, 4, 12, 14, 16, 18}},
        {"the left hand plays along",
         {{kGroup, 210}, {kQuarterRest, 285}, {kEighthRest, 315}, {kDottedQuarter, 380}},
         {{kPlainQuarter, 140}, {kPlainQuarter, 210}, {kPlainQuarter, 285}, {kPlainQuarter, 380}},
         {0, 2, 4, 6, 12, 15},
         {0, 6, 12, 18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        const int system = tree.AddSystem(100, 40, 400, 164);
        int id = 1;
        for (const Placed* placed : {&c.upper, &c.lower}) {
            const int staff = tree.AddStaff(system, placed == &c.upper ? 100 : 200, kStaffSize);
            // A full first bar, so that the bar weighed is not taken for an upbeat.
            tree.AddBar(system, staff,
                        {semkit::Clef(2, 0), semkit::Time(4, 4, false), Quarter(60), Quarter(75), Quarter(90),
                         Quarter(105), semkit::Barline(120)});
            std::vector<SEMMsg> bar;
            for (const auto& [kind, x] : *placed) {
                if (kind == kGroup) {
                    for (int k = 0; k < 3; ++k)
                        bar.push_back(BeamedEighth(x + 20 * k, id, 3, k));
                    ++id;
                } else {
                    bar.push_back(kind == kQuarterRest     ? semkit::Rest(x, 8, 0)
                                  : kind == kEighthRest    ? EighthRest(x)
                                  : kind == kDottedQuarter ? DottedQuarter(x)
                                                           : Quarter(x));
                }
            }
            bar.push_back(semkit::Barline(436));
            tree.AddBar(system, staff, bar);
        }
        Build(tree);
        // The staves are read one by one first, as the meter check of a page does.
        builder->FillVoiceToMeter(Bar(0, 1), 1);
        builder->FillVoiceToMeter(Bar(1, 1), 1);
        builder->FillVoiceBesideOtherStaffToMeter(Bar(0, 1), 1, Bar(1, 1));
        builder->FillVoiceBesideOtherStaffToMeter(Bar(1, 1), 1, Bar(0, 1));
        const int nSixth = score->GetWholeNoteTicks() / 24;
        for (int s = 0; s < 2; ++s) {
            SCOPED_TRACE(s == 0 ? "upper staff" : "lower staff");
            std::vector<int> starts;
            int nTime = 0;
            for (CScBaseNote* note : Notes(Bar(s, 1))) {
                if (note->IsVisible())
                    starts.push_back(nTime / nSixth);
                nTime += note->GetDuration(true);
            }
            EXPECT_EQ(starts, s == 0 ? c.expectedUpperStarts : c.expectedLowerStarts);
            EXPECT_EQ(nTime, score->GetWholeNoteTicks());
        }
    }
}

// A left hand's triplet, then its rests under the right hand's beats (a quarter and an eighth rest to a
// beat, and an eighth rest at the last), overfill the bar as read, and two sets of triplets would fill it:
// the right hand's notes above them say which, each rest starting at its column's time, though the left hand
// then leaves the end of the bar silent. Where the last rest stands in no column of the right hand's, the
// columns do not time the voice and it stays as read.
TEST_F(MeterFillTest, AnOverfullVoiceTakesTheTimesOfTheOtherStaffsColumns)
{
    struct Case
    {
        const char* name;
        std::vector<int> upperQuarters;       // x of the right hand's quarters; two x mean two half notes
        std::vector<int> expectedLowerStarts; // in sixths of a beat
    };
    const Case cases[] = {
        {"a quarter above each beat", {140, 210, 280, 350}, {0, 2, 4, 6, 10, 12, 16, 18}},
        {"half notes above the first and third beats", {140, 280}, {0, 3, 6, 9, 15, 18, 24, 27}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        const int system = tree.AddSystem(100, 40, 400, 164);
        std::vector<SEMMsg> upper;
        for (int x : c.upperQuarters)
            upper.push_back(c.upperQuarters.size() == 2 ? semkit::Chord(x, true, 2, {0}) : Quarter(x));
        std::vector<SEMMsg> lower{BeamedEighth(140, 1, 3, 0),
                                  BeamedEighth(160, 1, 3, 1),
                                  BeamedEighth(180, 1, 3, 2),
                                  semkit::Rest(210, 8, 0),
                                  EighthRest(245),
                                  semkit::Rest(280, 8, 0),
                                  EighthRest(315),
                                  EighthRest(350)};
        for (std::vector<SEMMsg>* notes : {&upper, &lower}) {
            const int staff = tree.AddStaff(system, notes == &upper ? 100 : 200, kStaffSize);
            // A full first bar, so that the bar weighed is not taken for an upbeat.
            tree.AddBar(system, staff,
                        {semkit::Clef(2, 0), semkit::Time(4, 4, false), Quarter(60), Quarter(75), Quarter(90),
                         Quarter(105), semkit::Barline(120)});
            notes->push_back(semkit::Barline(436));
            tree.AddBar(system, staff, *notes);
        }
        Build(tree);
        ASSERT_EQ(Sounding(Notes(Bar(0, 1))), score->GetWholeNoteTicks());
        // Read alone, the left hand has two readings that fill its bar, and keeps the one it was read with.
        EXPECT_FALSE(builder->FillVoiceToMeter(Bar(1, 1), 1));
        builder->FillVoiceToOtherStaffColumns(Bar(1, 1), 1, Bar(0, 1));
        const int nSixth = score->GetWholeNoteTicks() / 24;
        std::vector<int> starts;
        int nTime = 0;
        for (CScBaseNote* note : Notes(Bar(1, 1))) {
            starts.push_back(nTime / nSixth);
            nTime += note->GetDuration(true);
        }
        EXPECT_EQ(starts, c.expectedLowerStarts);
    }
}

// Three beamed eighths from x, 25 apart, under a number the engine read (the group's beam number and its
// ratio).
std::vector<SEMMsg> NumberedEighths(int x, int actual = 3, int normal = 2)
{
    std::vector<SEMMsg> group;
    for (int k = 0; k < 3; ++k) {
        SEMMsg msg = BeamedEighth(x + 25 * k, 1, 3, k);
        msg.payload.chord.nTupleID = 1;
        msg.payload.chord.nTupletTransform = (normal << 16) | actual;
        group.push_back(msg);
    }
    return group;
}

// Three numbered beamed eighths, then a quarter: a bar of 2/4 as printed, up to the bar line at 200.
std::vector<SEMMsg> NumberedBar(int actual, int normal)
{
    std::vector<SEMMsg> bar{semkit::Clef(2, 0), semkit::Time(2, 4, false)};
    for (const SEMMsg& msg : NumberedEighths(40, actual, normal))
        bar.push_back(msg);
    bar.push_back(Quarter(140));
    bar.push_back(semkit::Barline(200));
    return bar;
}

TEST_F(MeterFillTest, TheEngineNumbersAreTupletsAndLetTheStaffTakeUnnumberedOnes)
{
    const std::vector<SEMMsg> unnumbered{Quarter(220), Eighth(260), Quarter(310), Eighth(350),
                                         semkit::Barline(400)};
    {
        semkit::SemTree tree = DefaultTree();
        OneSystem(tree, {100}, {NumberedBar(3, 2), unnumbered});
        Build(tree);
        const QList<CScBaseNote*> numbered = Notes(Bar(0, 0));
        ASSERT_EQ(numbered.size(), 4);
        EXPECT_EQ(TupletNumbers(numbered), QList<int>({3, 3, 3, 0}));
        EXPECT_EQ(numbered[0]->GetTuplet(0)->GetKindB(), 2);
        EXPECT_EQ(Sounding(numbered), score->GetWholeNoteTicks() / 2);
        EXPECT_EQ(TupletNumbers(Notes(Bar(0, 1))), QList<int>({3, 3, 3, 3}));
    }
    {
        // The same second bar in a score that prints no number stays as read.
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        std::vector<SEMMsg> plain{semkit::Clef(2, 0), semkit::Time(2, 4, false), Quarter(60), Quarter(140),
                                  semkit::Barline(200)};
        OneSystem(tree, {100}, {plain, unnumbered});
        Build(tree);
        EXPECT_EQ(TupletNumbers(Notes(Bar(0, 1))), QList<int>({0, 0, 0, 0}));
    }
    {
        // A ratio the engine cannot have read (a number of 1) makes no tuplet.
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        OneSystem(tree, {100}, {NumberedBar(1, 1)});
        Build(tree);
        EXPECT_EQ(TupletNumbers(Notes(Bar(0, 0))), QList<int>({0, 0, 0, 0}));
    }
}

struct IrregularTupletCase
{
    int nActual;
    int nReadNormal; // as the engine's table gives it
    int nLevels;     // beams: 2 sixteenths, 3 thirty-seconds
    int nExpectedNormal;
};

TEST_F(MeterFillTest, ASeptupletTakesTheNormalCountThatFillsItsBar)
{
    // A 4/4 bar: one numbered group under one beam, then three quarters. Seven thirty-seconds fill the first
    // quarter only as 7:8, seven sixteenths only as 7:4; a nine of thirty-seconds is 9:8 as read.
    for (IrregularTupletCase c : {IrregularTupletCase{7, 4, 3, 8}, IrregularTupletCase{7, 8, 2, 4},
                                  IrregularTupletCase{7, 4, 2, 4}, IrregularTupletCase{9, 8, 3, 8}}) {
        SCOPED_TRACE(testing::Message() << c.nActual << ":" << c.nReadNormal << " levels " << c.nLevels);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        std::vector<SEMMsg> full{
            semkit::Clef(2, 0), semkit::Time(4, 4, false), Quarter(60), Quarter(75), Quarter(90),
            Quarter(105),       semkit::Barline(120)};
        std::vector<SEMMsg> group;
        for (int k = 0; k < c.nActual; ++k) {
            SEMMsg msg = semkit::Beamed(semkit::Chord(140 + 12 * k, true, 3, {0}), 1, c.nActual,
                                        k > 0 ? c.nLevels : 0, k + 1 < c.nActual ? c.nLevels : 0);
            msg.payload.chord.nTupleID = 1;
            msg.payload.chord.nTupletTransform = (c.nReadNormal << 16) | c.nActual;
            group.push_back(msg);
        }
        for (int x : {280, 320, 360})
            group.push_back(Quarter(x));
        group.push_back(semkit::Barline(400));
        OneSystem(tree, {100}, {full, group});
        Build(tree);
        const QList<CScBaseNote*> notes = Notes(Bar(0, 1));
        ASSERT_EQ(notes.size(), c.nActual + 3);
        ASSERT_GT(notes[0]->GetTupletCount(), 0);
        EXPECT_EQ(notes[0]->GetTuplet(0)->GetKindA(), c.nActual);
        EXPECT_EQ(notes[0]->GetTuplet(0)->GetKindB(), c.nExpectedNormal);
        // Exactly: the model's whole ticks hold no seventh of a quarter.
        double exact = 0;
        for (CScBaseNote* note : notes)
            exact += note->GetDurationExact(true);
        EXPECT_NEAR(exact, score->GetWholeNoteTicks(), 1e-6);
    }
}

TEST_F(MeterFillTest, AnOpeningBarThatASeptupletFillsIsNoUpbeat)
{
    // The score's first bar in 4/4: a numbered group of seven under one beam, then quarters. Seven
    // thirty-seconds read plain leave the bar an eighth of a quarter short, which alone made it an upbeat.
    struct Case
    {
        const char* name;
        IrregularTupletCase tuplet;
        int quarters;
        bool upbeat;
    };
    const Case cases[] = {
        {"seven thirty-seconds and three quarters", {7, 4, 3, 8}, 3, false},
        {"seven sixteenths and three quarters", {7, 8, 2, 4}, 3, false},
        {"an upbeat of seven thirty-seconds and a quarter", {7, 4, 3, 8}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SEMMsg> notes;
        for (int k = 0; k < c.tuplet.nActual; ++k) {
            SEMMsg msg =
                semkit::Beamed(semkit::Chord(60 + 12 * k, true, 3, {0}), 1, c.tuplet.nActual,
                               k > 0 ? c.tuplet.nLevels : 0, k + 1 < c.tuplet.nActual ? c.tuplet.nLevels : 0);
            msg.payload.chord.nTupleID = 1;
            msg.payload.chord.nTupletTransform = (c.tuplet.nReadNormal << 16) | c.tuplet.nActual;
            notes.push_back(msg);
        }
        for (int q = 0; q < c.quarters; ++q)
            notes.push_back(Quarter(200 + 60 * q));
        BuildBar(4, 4, notes);
        const QList<CScBaseNote*> built = Notes(Bar(0, 0));
        ASSERT_EQ(built.size(), c.tuplet.nActual + c.quarters);
        ASSERT_GT(built[0]->GetTupletCount(), 0);
        EXPECT_EQ(built[0]->GetTuplet(0)->GetKindB(), c.tuplet.nExpectedNormal);
        EXPECT_EQ(score->IsFirstBarPickup(), c.upbeat);
        EXPECT_EQ(Bar(0, 0)->GetImplicitBarType() != 0, c.upbeat);
    }
}

// A group under one beam of notes of one value, n of them in the bar at x, each with nLevels beams; with
// a number the engine read over it where bNumbered.
std::vector<SEMMsg> BeamGroup(int n, int nLevels, int x, int nBeam, bool bNumbered)
{
    std::vector<SEMMsg> group;
    for (int k = 0; k < n; ++k) {
        SEMMsg msg = semkit::Beamed(semkit::Chord(x + 8 * k, true, 3, {0}), nBeam, n, k > 0 ? nLevels : 0,
                                    k + 1 < n ? nLevels : 0);
        if (bNumbered) {
            msg.payload.chord.nTupleID = nBeam;
            msg.payload.chord.nTupletTransform = ((n == 9 ? 8 : 4) << 16) | n;
        }
        group.push_back(msg);
    }
    return group;
}

TEST_F(MeterFillTest, AnIrregularGroupWithoutItsNumberTakesTheTupletThatFillsItsBar)
{
    // Two 4/4 bars, each a group under one beam and three quarters: the first group's number was read, the
    // second's was not.
    struct Case
    {
        const char* name;
        int nPrinted;  // notes of the numbered group in the first bar
        int nGroup;    // notes of the unnumbered one in the second
        int nLevels;   // beams: 2 sixteenths, 3 thirty-seconds
        int nExpected; // the normal count of the second group's tuplet, 0 for none
        // The second group followed by a quarter and a numbered nine and seven of thirty-seconds: each of
        // their notes loses a tick of a seventh or ninth of a beat to the score's rounding.
        bool bNumberedBeside = false;
    };
    const Case cases[] = {
        {"nine thirty-seconds in a quarter's time", 9, 9, 3, 8},
        {"seven thirty-seconds beside numbered nines and sevens", 7, 7, 3, 8, true},
        {"seven thirty-seconds in a quarter's time", 7, 7, 3, 8},
        {"seven sixteenths in a quarter's time", 7, 7, 2, 4},
        {"five sixteenths in a quarter's time", 5, 5, 2, 4},
        // Only a number the page prints elsewhere is one it may have lost here.
        {"nine thirty-seconds in a score that prints only sevens", 7, 9, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        std::vector<SEMMsg> first{semkit::Clef(2, 0), semkit::Time(4, 4, false)};
        for (const SEMMsg& msg : BeamGroup(c.nPrinted, c.nLevels, 20, 1, true))
            first.push_back(msg);
        for (int x : {100, 120, 140})
            first.push_back(Quarter(x));
        first.push_back(semkit::Barline(160));
        std::vector<SEMMsg> second = BeamGroup(c.nGroup, c.nLevels, 180, 2, false);
        if (c.bNumberedBeside) {
            second.push_back(Quarter(250));
            for (const SEMMsg& msg : BeamGroup(9, 3, 270, 3, true))
                second.push_back(msg);
            for (const SEMMsg& msg : BeamGroup(7, 3, 344, 4, true))
                second.push_back(msg);
        } else {
            for (int x : {280, 320, 360})
                second.push_back(Quarter(x));
        }
        second.push_back(semkit::Barline(400));
        OneSystem(tree, {100}, {first, second});
        Build(tree);

        const QList<CScBaseNote*> printed = Notes(Bar(0, 0));
        ASSERT_EQ(printed.size(), c.nPrinted + 3);
        ASSERT_GT(printed[0]->GetTupletCount(), 0);
        const QList<CScBaseNote*> notes = Notes(Bar(0, 1));
        ASSERT_EQ(notes.size(), c.nGroup + (c.bNumberedBeside ? 17 : 3));
        if (c.nExpected == 0) {
            for (CScBaseNote* note : notes)
                EXPECT_EQ(note->GetTupletCount(), 0);
            continue;
        }
        for (int k = 0; k < c.nGroup; ++k) {
            ASSERT_EQ(notes[k]->GetTupletCount(), 1) << k;
            EXPECT_EQ(notes[k]->GetTuplet(0), notes[0]->GetTuplet(0));
        }
        EXPECT_EQ(notes[0]->GetTuplet(0)->GetKindA(), c.nGroup);
        EXPECT_EQ(notes[0]->GetTuplet(0)->GetKindB(), c.nExpected);
        if (c.bNumberedBeside)
            EXPECT_NE(notes[c.nGroup]->GetTuplet(0), notes[0]->GetTuplet(0));
        else
            EXPECT_EQ(notes[c.nGroup]->GetTupletCount(), 0);
        double exact = 0;
        for (CScBaseNote* note : notes)
            exact += note->GetDurationExact(true);
        EXPECT_NEAR(exact, score->GetWholeNoteTicks(), 1e-6);
    }
}

TEST_F(MeterFillTest, AnUnnumberedSevenKeepsToWholeBeatsWhereAnotherMisreadFillsTheBarWithTheOtherRatio)
{
    // Two 4/4 bars: a numbered seven of thirty-seconds and three quarters; then seven thirty-seconds under
    // a beam of their own whose number was lost, among quarters and an eighth (two sixteenths read as one
    // eighth, say): seven in an eighth's time would fill the bar, seven in a quarter's keeps to the beats.
    struct Case
    {
        const char* name;
        bool bEighthFirst; // the eighth before the group, else after the quarters
        int nExpectedNormal;
    };
    const Case cases[] = {
        {"the group on the beat, the eighth at the end", false, 8},
        // Off the beat either way: only the fill tells.
        {"the group after the eighth", true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        std::vector<SEMMsg> first{semkit::Clef(2, 0), semkit::Time(4, 4, false)};
        for (const SEMMsg& msg : BeamGroup(7, 3, 20, 1, true))
            first.push_back(msg);
        for (int x : {100, 120, 140})
            first.push_back(Quarter(x));
        first.push_back(semkit::Barline(160));
        std::vector<SEMMsg> second;
        if (c.bEighthFirst)
            second.push_back(Eighth(180));
        for (const SEMMsg& msg : BeamGroup(7, 3, 200, 2, false))
            second.push_back(msg);
        for (int x : {270, 290, 310})
            second.push_back(Quarter(x));
        if (!c.bEighthFirst)
            second.push_back(Eighth(330));
        second.push_back(semkit::Barline(350));
        OneSystem(tree, {100}, {first, second});
        Build(tree);

        const QList<CScBaseNote*> notes = Notes(Bar(0, 1));
        ASSERT_EQ(notes.size(), 11);
        const int nFirst = c.bEighthFirst ? 1 : 0;
        CScTuplet* tuplet = notes[nFirst]->GetTupletCount() == 1 ? notes[nFirst]->GetTuplet(0) : nullptr;
        ASSERT_TRUE(tuplet);
        for (int k = nFirst; k < nFirst + 7; ++k) {
            ASSERT_EQ(notes[k]->GetTupletCount(), 1) << k;
            EXPECT_EQ(notes[k]->GetTuplet(0), tuplet) << k;
        }
        EXPECT_EQ(tuplet->GetKindA(), 7);
        EXPECT_EQ(tuplet->GetKindB(), c.nExpectedNormal);
    }
}

TEST_F(MeterFillTest, UnnumberedGroupsThatFillTheirBarButRunOverABeatAreTheirTuplets)
{
    // Two 4/4 bars: a numbered nine and seven of thirty-seconds and two quarters; then a quarter, groups
    // under beams of their own whose numbers were lost, and quarters. A seven and a nine read plain last as
    // long as sixteen thirty-seconds, two beats, so the bar fills either way; read plain the nine starts an
    // eighth of its beat late and runs over the next beat line, where the beams would break.
    struct Case
    {
        const char* name;
        std::vector<int> groups; // notes of each unnumbered group; 1 a flagged thirty-second
        int nQuarters;           // after them
        bool bTuplets;
    };
    const Case cases[] = {
        {"a seven and a nine", {7, 9}, 1, true},
        {"a nine and a seven", {9, 7}, 1, true},
        // Each reading lasts whole beats here, so nothing tells the plain from the tuplet.
        {"a thirty-second and seven beamed after it, a beat as read", {1, 7}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        std::vector<SEMMsg> first{semkit::Clef(2, 0), semkit::Time(4, 4, false)};
        for (const SEMMsg& msg : BeamGroup(9, 3, 20, 1, true))
            first.push_back(msg);
        for (const SEMMsg& msg : BeamGroup(7, 3, 100, 2, true))
            first.push_back(msg);
        for (int x : {170, 190})
            first.push_back(Quarter(x));
        first.push_back(semkit::Barline(210));
        std::vector<SEMMsg> second{Quarter(230)};
        int x = 250, nBeam = 3, nGroupNotes = 0;
        for (int n : c.groups) {
            if (n == 1) {
                second.push_back(semkit::Chord(x, true, 3, {0}, 3));
                x += 10;
                continue;
            }
            for (const SEMMsg& msg : BeamGroup(n, 3, x, nBeam++, false))
                second.push_back(msg);
            x += 8 * n + 6;
            nGroupNotes += n;
        }
        for (int q = 0; q < c.nQuarters; ++q)
            second.push_back(Quarter(x + 20 * q));
        second.push_back(semkit::Barline(x + 20 * c.nQuarters + 20));
        OneSystem(tree, {100}, {first, second});
        Build(tree);

        const QList<CScBaseNote*> notes = Notes(Bar(0, 1));
        const int nSingles = static_cast<int>(std::count(c.groups.begin(), c.groups.end(), 1));
        ASSERT_EQ(notes.size(), 1 + nSingles + nGroupNotes + c.nQuarters);
        int k = 1;
        for (int n : c.groups) {
            if (n == 1) {
                EXPECT_EQ(notes[k++]->GetTupletCount(), 0);
                continue;
            }
            if (!c.bTuplets) {
                for (int m = 0; m < n; ++m)
                    EXPECT_EQ(notes[k + m]->GetTupletCount(), 0) << k + m;
                k += n;
                continue;
            }
            ASSERT_EQ(notes[k]->GetTupletCount(), 1) << k;
            CScTuplet* tuplet = notes[k]->GetTuplet(0);
            EXPECT_EQ(tuplet->GetKindA(), n);
            EXPECT_EQ(tuplet->GetKindB(), 8);
            for (int m = 0; m < n; ++m) {
                ASSERT_EQ(notes[k + m]->GetTupletCount(), 1) << k + m;
                EXPECT_EQ(notes[k + m]->GetTuplet(0), tuplet);
            }
            k += n;
        }
        double exact = 0;
        for (CScBaseNote* note : notes)
            exact += note->GetDurationExact(true);
        EXPECT_NEAR(exact, score->GetWholeNoteTicks(), 1e-6);
    }
}

TEST_F(MeterFillTest, ANumberedNineReadABeamShortInABarOneBeatTooFullTakesItsBeam)
{
    // Two 4/4 bars: a numbered nine of thirty-seconds and three quarters; then a numbered nine whose notes
    // were read with the beams given, and what follows it.
    struct Case
    {
        const char* name;
        int nLevels;   // beams read on the nine
        int nQuarters; // after the nine
        int nEighths;  // plain eighths after the quarters
        int nExpectedLevels;
    };
    const Case cases[] = {
        {"sixteenths lasting two beats, the bar a beat too full", 2, 3, 0, 3},
        {"sixteenths lasting two beats in a bar they fill", 2, 2, 0, 2},
        // Three eighths read without their 3 overfill the bar by half a beat, which the nine would not
        // give back as a group of one beat.
        {"thirty-seconds in a bar a triplet read plain overfills", 3, 2, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        std::vector<SEMMsg> first{semkit::Clef(2, 0), semkit::Time(4, 4, false)};
        for (const SEMMsg& msg : BeamGroup(9, 3, 20, 1, true))
            first.push_back(msg);
        for (int x : {100, 120, 140})
            first.push_back(Quarter(x));
        first.push_back(semkit::Barline(160));
        std::vector<SEMMsg> second = BeamGroup(9, c.nLevels, 180, 2, true);
        int x = 260;
        for (int q = 0; q < c.nQuarters; ++q, x += 20)
            second.push_back(Quarter(x));
        for (int e = 0; e < c.nEighths; ++e, x += 20)
            second.push_back(Eighth(x));
        second.push_back(semkit::Barline(x + 20));
        OneSystem(tree, {100}, {first, second});
        Build(tree);

        const QList<CScBaseNote*> notes = Notes(Bar(0, 1));
        ASSERT_EQ(notes.size(), 9 + c.nQuarters + c.nEighths);
        const int whole = score->GetWholeNoteTicks();
        for (int k = 0; k < 9; ++k) {
            ASSERT_EQ(notes[k]->GetTupletCount(), 1) << k;
            EXPECT_EQ(notes[k]->GetTuplet(0)->GetKindA(), 9);
            EXPECT_EQ(notes[k]->GetTuplet(0)->GetKindB(), 8);
            EXPECT_EQ(notes[k]->GetDuration(false), whole / (4 << c.nExpectedLevels)) << k;
        }
        // Either way the bar is full.
        if (c.nEighths == 0) {
            double exact = 0;
            for (CScBaseNote* note : notes)
                exact += note->GetDurationExact(true);
            EXPECT_NEAR(exact, whole, 1e-6);
        }
    }
}

// A group under one beam whose notes were read with the beams given, one a note, in the bar at x; the
// notes from nTripletFirst to nTripletLast (-1: none) under a 3 the engine read.
std::vector<SEMMsg> MixedBeamGroup(const std::vector<int>& levels, int x, int nBeam, int nTripletFirst = -1,
                                   int nTripletLast = -1)
{
    std::vector<SEMMsg> group;
    const int n = static_cast<int>(levels.size());
    for (int k = 0; k < n; ++k) {
        const size_t at = static_cast<size_t>(k);
        const int left = k > 0 ? std::min(levels[at - 1], levels[at]) : 0;
        const int right = k + 1 < n ? std::min(levels[at], levels[at + 1]) : 0;
        SEMMsg msg = semkit::Beamed(semkit::Chord(x + 8 * k, true, 3, {0}), nBeam, n, left, right);
        if (k >= nTripletFirst && k <= nTripletLast) {
            msg.payload.chord.nTupleID = 50 + nBeam;
            msg.payload.chord.nTupletTransform = (2 << 16) | 3;
        }
        group.push_back(msg);
    }
    return group;
}

TEST_F(MeterFillTest, IrregularGroupsReadInSeveralValuesInAnOverfullBarAreOneValue)
{
    // Two 4/4 bars: a numbered seven and nine of thirty-seconds and two quarters; then groups under beams
    // of their own whose innermost beams a staff line hid over some of their notes, and quarters.
    struct Group
    {
        std::vector<int> levels; // beams read on each note
        int nTripletFirst = -1;  // notes under a 3 the engine read, -1 for none
        int nTripletLast = -1;
    };
    struct Case
    {
        const char* name;
        std::vector<Group> groups;
        int nQuarters;
        bool bOneValue; // else the groups stay as read
    };
    const Case cases[] = {
        {"seven: four thirty-seconds and three sixteenths", {{{3, 3, 3, 3, 2, 2, 2}}}, 3, true},
        {"seven: the short notes at its end", {{{2, 2, 3, 3, 3, 3, 3}}}, 3, true},
        {"seven: three sixteenths in its middle", {{{3, 3, 2, 2, 2, 3, 3}}}, 3, true},
        {"seven: the last two a beam and two short", {{{3, 3, 3, 3, 3, 2, 1}}}, 3, true},
        {"nine: its number read as a 3 over three of its sixteenths",
         {{{3, 3, 3, 3, 2, 2, 2, 2, 2}, 4, 6}},
         3,
         true},
        {"a nine with an eighth in it and a seven with sixteenths, in one bar",
         {{{3, 3, 1, 3, 3, 3, 3, 3, 3}}, {{3, 3, 2, 2, 2, 3, 3}}},
         2,
         true},
        // Six thirty-seconds and a sixteenth last a beat as read, and the bar is full.
        {"seven in a bar it fills as read", {{{3, 3, 3, 3, 3, 3, 2}}}, 3, false},
        // A staff line hides beams over one stretch of a group.
        {"seven whose longer notes stand apart, at both its ends", {{{2, 2, 3, 3, 3, 2, 2}}}, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        std::vector<SEMMsg> first{semkit::Clef(2, 0), semkit::Time(4, 4, false)};
        for (const SEMMsg& msg : BeamGroup(7, 3, 20, 1, true))
            first.push_back(msg);
        for (const SEMMsg& msg : BeamGroup(9, 3, 90, 2, true))
            first.push_back(msg);
        for (int x : {170, 190})
            first.push_back(Quarter(x));
        first.push_back(semkit::Barline(210));
        std::vector<SEMMsg> second;
        int x = 230;
        int nBeam = 3;
        for (const Group& group : c.groups) {
            for (const SEMMsg& msg :
                 MixedBeamGroup(group.levels, x, nBeam++, group.nTripletFirst, group.nTripletLast))
                second.push_back(msg);
            x += 8 * static_cast<int>(group.levels.size()) + 12;
        }
        for (int q = 0; q < c.nQuarters; ++q, x += 20)
            second.push_back(Quarter(x + 8));
        second.push_back(semkit::Barline(x + 20));
        OneSystem(tree, {100}, {first, second});
        Build(tree);

        const QList<CScBaseNote*> notes = Notes(Bar(0, 1));
        int nGroupNotes = 0;
        for (const Group& group : c.groups)
            nGroupNotes += static_cast<int>(group.levels.size());
        ASSERT_EQ(notes.size(), nGroupNotes + c.nQuarters);
        const int whole = score->GetWholeNoteTicks();
        int k = 0;
        for (const Group& group : c.groups) {
            const int n = static_cast<int>(group.levels.size());
            CScTuplet* tuplet = notes[k]->GetTupletCount() == 1 ? notes[k]->GetTuplet(0) : nullptr;
            EXPECT_EQ(tuplet != nullptr, c.bOneValue) << k;
            for (int m = 0; m < n; ++m, ++k) {
                const int nLevels = group.levels[static_cast<size_t>(m)];
                const int nExpected = c.bOneValue ? whole / 32 : whole / (4 << nLevels);
                EXPECT_EQ(notes[k]->GetDuration(false), nExpected) << k;
                if (!c.bOneValue) {
                    EXPECT_EQ(notes[k]->GetTupletCount(), 0) << k;
                    continue;
                }
                EXPECT_EQ(notes[k]->GetTupletCount() > 0 ? notes[k]->GetTuplet(0) : nullptr, tuplet) << k;
                // Drawn as read in the score: every note joined by the group's three lines.
                EXPECT_EQ(notes[k]->GetLeftBeamCount(), m > 0 ? 3 : 0) << k;
                EXPECT_EQ(notes[k]->GetRightBeamCount(), m + 1 < n ? 3 : 0) << k;
            }
            if (tuplet) {
                EXPECT_EQ(tuplet->GetKindA(), n);
                EXPECT_EQ(tuplet->GetKindB(), 8);
            }
        }
        if (!c.bOneValue)
            continue;
        EXPECT_EQ(notes[k]->GetTupletCount(), 0);
        double exact = 0;
        for (CScBaseNote* note : notes)
            exact += note->GetDurationExact(true);
        EXPECT_NEAR(exact, whole, 1e-6);
    }
}

TEST_F(MeterFillTest, ATupletNumberTakesTheNotesOfItsLength)
{
    // A 3 over a quarter and an eighth, in a bar that fills 4/4 as read (the meter leaves it alone): the
    // three notes under and beside the number are an eighth, a quarter and an eighth, four eighths long,
    // which no triplet spans.
    semkit::SemTree tree = DefaultTree();
    OneSystem(tree, {100},
              {{semkit::Clef(2, 0), semkit::Time(4, 4, false), Quarter(60), Eighth(110), Quarter(160),
                Eighth(210), Quarter(300), semkit::Barline(400)}});
    Build(tree);
    CScBar* bar = Bar(0, 0);
    const QList<CScBaseNote*> notes = Notes(bar);
    ASSERT_EQ(notes.size(), 5);
    const CMPoint origin = CLoadSem::GetBarOrigin(bar);
    const int left = origin.x() + notes[2]->GetPosX();
    const int right = origin.x() + notes[3]->GetPosX();
    const CMRect mark(left, origin.y() - 200, right, origin.y() - 100);
    CScBaseNote* first = nullptr;
    CScBaseNote* last = nullptr;
    EXPECT_EQ(builder->FindTupletNotesImproved(QStringLiteral("3"), mark, bar, &first, &last), 2);
    EXPECT_EQ(first, notes[2]);
    EXPECT_EQ(last, notes[3]);
    // A 3 over the first quarter and eighth of notes set close, nearer the eighth: the eighth and the
    // quarter after it span three eighths too, and both runs stand about as near the number, but it stands
    // over the middle of its own group.
    score = std::make_unique<CScScore>();
    semkit::SemTree close = DefaultTree();
    OneSystem(close, {100},
              {{semkit::Clef(2, 0), semkit::Time(4, 4, false), Quarter(60), Eighth(75), Quarter(90), Eighth(105),
                Quarter(200), semkit::Barline(400)}});
    Build(close);
    bar = Bar(0, 0);
    const QList<CScBaseNote*> closeNotes = Notes(bar);
    ASSERT_EQ(closeNotes.size(), 5);
    const CMPoint closeOrigin = CLoadSem::GetBarOrigin(bar);
    const int x0 = closeOrigin.x() + closeNotes[0]->GetPosX();
    const int x1 = closeOrigin.x() + closeNotes[1]->GetPosX();
    const CMRect firstMark(x1 - (x1 - x0) * 2 / 5, closeOrigin.y() - 200, x1 - (x1 - x0) / 5,
                           closeOrigin.y() - 100);
    EXPECT_EQ(builder->FindTupletNotesImproved(QStringLiteral("3"), firstMark, bar, &first, &last), 2);
    EXPECT_EQ(first, closeNotes[0]);
    EXPECT_EQ(last, closeNotes[1]);
}

TEST_F(MeterFillTest, AFigureClearOfEveryGroupIsNoTupletNumber)
{
    // Three beamed eighths after the clef, and a 3 left of them where the key signature stands (the bowl of a
    // flat read as a figure): the group spans a triplet, and the number would make it one, but it stands over
    // no note of it. The same number over the group's middle is its own.
    semkit::SemTree tree = DefaultTree();
    OneSystem(tree, {100},
              {{semkit::Clef(2, 0), semkit::Time(3, 8, false), BeamedEighth(120, 1, 3, 0),
                BeamedEighth(160, 1, 3, 1), BeamedEighth(200, 1, 3, 2), semkit::Barline(400)}});
    Build(tree);
    CScBar* bar = Bar(0, 0);
    const QList<CScBaseNote*> notes = Notes(bar);
    ASSERT_EQ(notes.size(), 3);
    const CMPoint origin = CLoadSem::GetBarOrigin(bar);
    const int x0 = origin.x() + notes[0]->GetPosX();
    const int x2 = origin.x() + notes[2]->GetPosX();
    const int gap = 3 * notes[0]->GetStaffSize();
    CScBaseNote* first = nullptr;
    CScBaseNote* last = nullptr;
    EXPECT_EQ(builder->FindTupletNotesImproved(
                  QStringLiteral("3"), CMRect(x0 - gap - 20, origin.y() - 200, x0 - gap, origin.y() - 180),
                  bar, &first, &last),
              0);
    const int middle = (x0 + x2) / 2;
    EXPECT_EQ(builder->FindTupletNotesImproved(
                  QStringLiteral("3"), CMRect(middle - 10, origin.y() - 200, middle + 10, origin.y() - 180),
                  bar, &first, &last),
              3);
    EXPECT_EQ(first, notes[0]);
    EXPECT_EQ(last, notes[2]);
}

// A bar of 4/4 up to the bar line at 400, its events from x0 on, dx apart: a quarter and an eighth, three
// times, then an eighth rest and an eighth. Groups of a quarter and an eighth fill it, but so would the second
// group with the eighth, rest and eighth at the end, or the eighth and quarter between: the page's numbers
// tell which.
std::vector<SEMMsg> QuarterEighthBar(bool bFirstNumbered, int x0, int dx)
{
    std::vector<SEMMsg> bar;
    for (int g = 0; g < 3; ++g) {
        SEMMsg quarter = Quarter(x0 + 2 * g * dx);
        SEMMsg eighth = Eighth(x0 + (2 * g + 1) * dx);
        if (g == 0 && bFirstNumbered) {
            for (SEMMsg* msg : {&quarter, &eighth}) {
                msg->payload.chord.nTupleID = 1;
                msg->payload.chord.nTupletTransform = (2 << 16) | 3;
            }
        }
        bar.push_back(quarter);
        bar.push_back(eighth);
    }
    bar.push_back(EighthRest(x0 + 6 * dx));
    bar.push_back(Eighth(x0 + 7 * dx));
    bar.push_back(semkit::Barline(400));
    return bar;
}

TEST_F(MeterFillTest, GroupsWithoutTheirNumberRepeatTheRhythmOfTheNumberedOnes)
{
    {
        semkit::SemTree tree = DefaultTree();
        std::vector<SEMMsg> bar{semkit::Clef(2, 0), semkit::Time(4, 4, false)};
        const std::vector<SEMMsg> notes = QuarterEighthBar(true, 60, 40);
        bar.insert(bar.end(), notes.begin(), notes.end());
        OneSystem(tree, {100}, {bar});
        Build(tree);
        const QList<CScBaseNote*> built = Notes(Bar(0, 0));
        EXPECT_EQ(TupletNumbers(built), QList<int>({3, 3, 3, 3, 3, 3, 0, 0}));
        EXPECT_EQ(Sounding(built), score->GetWholeNoteTicks());
    }
    {
        // After a bar whose numbered triplet is three beamed eighths, nothing printed is like the groups of
        // the unnumbered bar, but one reading repeats one figure (the others end in an eighth, a rest and an
        // eighth): that one is taken.
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        std::vector<SEMMsg> numbered{semkit::Clef(2, 0), semkit::Time(4, 4, false)};
        for (const SEMMsg& msg : NumberedEighths(40))
            numbered.push_back(msg);
        for (int x : {120, 150, 180})
            numbered.push_back(Quarter(x));
        numbered.push_back(semkit::Barline(200));
        const std::vector<SEMMsg> plain = QuarterEighthBar(false, 215, 20);
        OneSystem(tree, {100}, {numbered, plain});
        Build(tree);
        EXPECT_EQ(TupletNumbers(Notes(Bar(0, 0))), QList<int>({3, 3, 3, 0, 0, 0}));
        const QList<CScBaseNote*> built = Notes(Bar(0, 1));
        EXPECT_EQ(TupletNumbers(built), QList<int>({3, 3, 3, 3, 3, 3, 0, 0}));
        EXPECT_EQ(Sounding(built), score->GetWholeNoteTicks());
    }
    {
        // Quarters and eighths in turn fill 4/4 as three quarter-and-eighth figures from the first note or
        // as three eighth-and-quarter figures from the second, each of one rhythm: after a bar whose
        // numbered triplet is an eighth and a quarter, the figure printed is the reading.
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        std::vector<SEMMsg> numbered{semkit::Clef(2, 0), semkit::Time(4, 4, false)};
        SEMMsg eighth = Eighth(40);
        SEMMsg quarter = Quarter(70);
        for (SEMMsg* msg : {&eighth, &quarter}) {
            msg->payload.chord.nTupleID = 1;
            msg->payload.chord.nTupletTransform = (2 << 16) | 3;
        }
        numbered.insert(numbered.end(), {eighth, quarter, Quarter(120), Quarter(150), Quarter(180)});
        numbered.push_back(semkit::Barline(200));
        std::vector<SEMMsg> plain;
        for (int k = 0; k < 7; ++k)
            plain.push_back(k % 2 == 0 ? Quarter(215 + 25 * k) : Eighth(215 + 25 * k));
        plain.push_back(semkit::Barline(400));
        OneSystem(tree, {100}, {numbered, plain});
        Build(tree);
        EXPECT_EQ(TupletNumbers(Notes(Bar(0, 0))), QList<int>({3, 3, 0, 0, 0}));
        EXPECT_EQ(TupletNumbers(Notes(Bar(0, 1))), QList<int>({0, 3, 3, 3, 3, 3, 3}));
    }
}

// A quarter and two beamed sixteenths: a beat's triplet of another rhythm than three eighths.
std::vector<SEMMsg> QuarterAndSixteenths(int x, int id)
{
    return {Quarter(x), BeamedSixteenth(x + 40, id, 2, 0), BeamedSixteenth(x + 60, id, 2, 1)};
}

std::vector<SEMMsg> Joined(std::initializer_list<std::vector<SEMMsg>> runs)
{
    std::vector<SEMMsg> out;
    for (const std::vector<SEMMsg>& run : runs)
        out.insert(out.end(), run.begin(), run.end());
    return out;
}

// A bar written half again as long as its meter, in beats of triplets no set of plain groups makes (a
// quarter and two sixteenths is three eighths long but no three of one value), is a bar of triplets.
TEST_F(MeterFillTest, ABarInTripletsThroughoutTakesATripletToEachBeat)
{
    struct Case
    {
        const char* name;
        int up;
        std::vector<SEMMsg> notes; // quarters to the bar: up
        QList<int> expected;
    };
    const Case cases[] = {
        {"a quarter and two sixteenths, then an eighth, an eighth rest and an eighth, in 2/4",
         2,
         Joined({QuarterAndSixteenths(60, 1), {Eighth(200), EighthRest(240), Eighth(280)}}),
         {3, 3, 3, 3, 3, 3}},
        {"a quarter and two sixteenths to each beat of 3/4",
         3,
         Joined({QuarterAndSixteenths(40, 1), QuarterAndSixteenths(150, 2), QuarterAndSixteenths(260, 3)}),
         {3, 3, 3, 3, 3, 3, 3, 3, 3}},
        // The second quarter reaches from the first beat's triplet into the second's.
        {"two quarters and two eighths in 2/4",
         2,
         {Quarter(60), Quarter(140), Eighth(220), Eighth(300)},
         {0, 0, 0, 0}},
        // Sixteenths beamed across the beat's end belong to both beats.
        {"a quarter, four beamed sixteenths and a quarter in 2/4",
         2,
         {Quarter(60), BeamedSixteenth(140, 1, 4, 0), BeamedSixteenth(170, 1, 4, 1),
          BeamedSixteenth(200, 1, 4, 2), BeamedSixteenth(230, 1, 4, 3), Quarter(300)},
         {0, 0, 0, 0, 0, 0}},
        // Dotted quarters alone are more likely read with dots that are not printed.
        {"two dotted quarters in 2/4", 2, {DottedQuarter(60), DottedQuarter(220)}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildBar(c.up, 4, c.notes);
        const bool changed = builder->FillVoiceToMeter(Bar(0, 0), 1);
        const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
        ASSERT_EQ(notes.size(), static_cast<int>(c.notes.size()));
        EXPECT_EQ(TupletNumbers(notes), c.expected);
        EXPECT_EQ(changed, c.expected.contains(3));
        if (changed) {
            EXPECT_EQ(Sounding(notes), score->GetWholeNoteTicks() * c.up / 4);
        }
    }
}

// A beat the page numbered keeps its tuplet; the beats beside it in the bar become triplets of their own.
TEST_F(MeterFillTest, ANumberedBeatStaysInABarOfTriplets)
{
    BuildBar(2, 4, Joined({NumberedEighths(40), QuarterAndSixteenths(160, 2)}));
    // The page prints a number, so the build weighs every voice against its meter.
    const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
    ASSERT_EQ(notes.size(), 6);
    EXPECT_EQ(TupletNumbers(notes), QList<int>({3, 3, 3, 3, 3, 3}));
    ASSERT_GT(notes[3]->GetTupletCount(), 0);
    EXPECT_EQ(notes[0]->GetTuplet(0), notes[2]->GetTuplet(0));
    EXPECT_EQ(notes[3]->GetTuplet(0), notes[5]->GetTuplet(0));
    EXPECT_NE(notes[2]->GetTuplet(0), notes[3]->GetTuplet(0));
    EXPECT_EQ(Sounding(notes), score->GetWholeNoteTicks() / 2);
}

// A piano part printed in 9/4 under a voice in 3/2 fills its own meter: the bar column, measured by the
// voice's time, does not make its beats triplets, nor in the bar after, where no time is printed.
TEST_F(MeterFillTest, AStaffInAMeterOfItsOwnIsNotMeasuredByItsColumn)
{
    semkit::SemTree tree = DefaultTree();
    const int system = tree.AddSystem(100, 40, 1000, 164);
    const int voice = tree.AddStaff(system, 100, kStaffSize);
    const int piano = tree.AddStaff(system, 200, kStaffSize);
    for (int b = 0; b < 2; ++b) {
        const int left = 500 * b;
        std::vector<SEMMsg> upper;
        std::vector<SEMMsg> lower;
        if (b == 0) {
            upper = {semkit::Clef(2, 0), semkit::Time(3, 2, false)};
            lower = {semkit::Clef(2, 0), semkit::Time(9, 4, false)};
        }
        for (int k = 0; k < 2; ++k) {
            SEMMsg half = semkit::Chord(left + 60 + 200 * k, true, 2, {0});
            half.payload.chord.nDotCount = 1;
            upper.push_back(half);
        }
        for (int k = 0; k < 6; ++k) {
            for (const SEMMsg& msg : QuarterAndSixteenths(left + 40 + 70 * k, 10 * b + k + 1))
                lower.push_back(msg);
        }
        upper.push_back(semkit::Barline(left + 500));
        lower.push_back(semkit::Barline(left + 500));
        tree.AddBar(system, voice, upper);
        tree.AddBar(system, piano, lower);
    }
    Build(tree);
    for (int b = 0; b < 2; ++b) {
        SCOPED_TRACE(b == 0 ? "the bar printing the times" : "the bar after");
        EXPECT_FALSE(builder->FillVoiceToMeter(Bar(1, b), 1));
        EXPECT_EQ(TupletNumbers(Notes(Bar(1, b))), QVector<int>(18, 0).toList());
    }
}

// Three beamed notes of one value from x, 20 apart, under the number the engine read where numbered.
std::vector<SEMMsg> BeamedThree(int x, int id, int beams, bool numbered)
{
    std::vector<SEMMsg> group;
    for (int k = 0; k < 3; ++k) {
        SEMMsg msg = semkit::Beamed(Quarter(x + 20 * k), id, 3, k > 0 ? beams : 0, k < 2 ? beams : 0);
        if (numbered) {
            msg.payload.chord.nTupleID = id;
            msg.payload.chord.nTupletTransform = (2 << 16) | 3;
        }
        group.push_back(msg);
    }
    return group;
}

// In a compound meter three notes of one value may be its beat: only a group in the rhythm of a tuplet
// printed with its number, and shorter than a beat, is one.
TEST_F(MeterFillTest, ACompoundMeterTakesGroupsLikeItsNumberedTupletsShorterThanItsBeat)
{
    struct Case
    {
        const char* name;
        std::vector<SEMMsg> notes;
        QList<int> expected;
    };
    const Case cases[] = {
        {"sixteenths after numbered sixteenths in 6/8",
         Joined({{Eighth(60)},
                 BeamedThree(100, 1, 2, true),
                 BeamedThree(170, 2, 2, false),
                 {DottedQuarter(250)}}),
         {0, 3, 3, 3, 3, 3, 3, 0}},
        {"three eighths after numbered eighths in 6/8",
         Joined({BeamedThree(60, 1, 1, true), BeamedThree(140, 2, 1, false), {Quarter(250)}}),
         {3, 3, 3, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildBar(6, 8, c.notes);
        EXPECT_EQ(TupletNumbers(Notes(Bar(0, 0))), c.expected);
    }
}

TEST_F(MeterFillTest, ABareNumberTakesTheNotesOfItsTimeStepAroundTheNoteUnderIt)
{
    // Six eighths of 3/4 set far apart. A number takes its notes by time: the step between the first note
    // under it and the object after that one, n steps centred on the note under it (an even number's
    // rectangle is widened first), but never a note past the last of the bar.
    BuildBar(3, 4, {Eighth(60), Eighth(110), Eighth(160), Eighth(210), Eighth(260), Eighth(310)});
    CScBar* bar = Bar(0, 0);
    const QList<CScBaseNote*> notes = Notes(bar);
    ASSERT_EQ(notes.size(), 6);
    const CMPoint origin = CLoadSem::GetBarOrigin(bar);
    const int half = qMax(1, notes[0]->GetStaffSize() * 2 / 3);
    auto over = [&](int from, int to) {
        return CMRect(origin.x() + notes[from]->GetPosX() - half, origin.y() - 200,
                      origin.x() + notes[to]->GetPosX() + half, origin.y() - 100);
    };
    struct Case
    {
        const char* text;
        CMRect mark;
        int expected, first, last;
    };
    const Case cases[] = {
        {"3", over(1, 2), 3, 0, 2},   // the step of the 2nd note, centred on it: from the first note on
        {"3", over(3, 3), 3, 2, 4},   // over one note alone: the note before and the one after it
        {"2", over(3, 3), 2, 3, 4},   // an even number starts at the note under it
        {"3:2", over(4, 4), 3, 3, 5}, // the count before the colon
        {"3", over(5, 5), 0, -1, -1}, // the bar's last note: no object follows, no step
        {"3",
         CMRect(origin.x() + notes[2]->GetPosX() - half + 5, origin.y() - 200,
                origin.x() + notes[3]->GetPosX() + half, origin.y() - 100),
         3, 1, 3}, // a note the edge cuts centres the group; the step is the next note's
        {"3",
         CMRect(origin.x() + notes[0]->GetPosX() + half + 5, origin.y() - 200,
                origin.x() + notes[1]->GetPosX() - half - 5, origin.y() - 100),
         0, -1, -1}, // between two notes, over neither
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CScBaseNote* first = nullptr;
        CScBaseNote* last = nullptr;
        EXPECT_EQ(builder->GetTupletNotesRelation(QString::fromLatin1(c.text), c.mark, bar, &first, &last),
                  c.expected);
        if (c.expected > 0) {
            EXPECT_EQ(first, notes[c.first]);
            EXPECT_EQ(last, notes[c.last]);
        }
    }
}

} // namespace
