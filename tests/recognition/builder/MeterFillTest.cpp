// A voice that overfills its meter takes the one set of triplets (groups printed without their number) that
// fills it exactly, in a score that prints tuplet numbers; the numbers the engine read over beam groups become
// tuplets; a tuplet number takes the notes whose written length it stands for.

#include "BuilderFixture.h"

#include "score/connectors/CScTuplet.h"

namespace {

using MeterFillTest = BuilderTest;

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

    struct Case
    {
        const char* name;
        int up;
        int down;
        std::vector<SEMMsg> notes;
        QList<int> expected;
    };
    const Case cases[] = {
        {"a quarter and an eighth, twice, in 2/4", 2, 4,
         {Quarter(60), Eighth(120), Quarter(200), Eighth(260)}, {3, 3, 3, 3}},
        {"three beamed eighths, twice, in 2/4", 2, 4,
         {BeamedEighth(60, 1, 3, 0), BeamedEighth(100, 1, 3, 1), BeamedEighth(140, 1, 3, 2),
          BeamedEighth(220, 2, 3, 0), BeamedEighth(260, 2, 3, 1), BeamedEighth(300, 2, 3, 2)},
         {3, 3, 3, 3, 3, 3}},
        {"six beamed sixteenths and a quarter in 2/4", 2, 4, sixes, {6, 6, 6, 6, 6, 6, 0}},
        // A triplet starts on a beat of its own length: the eighth and quarter after the first eighth
        // would start half a beat in, so only the quarter and eighth at the end can be the triplet.
        {"two eighths before a quarter and an eighth in 2/4", 2, 4,
         {Eighth(60), Eighth(120), Quarter(200), Eighth(260)}, {0, 0, 3, 3}},
        // Two quarter-and-eighth groups before a quarter fill 3/4 either as the first two groups or as
        // the first and the eighth-and-quarter at the end: the page does not say which.
        {"two ways of filling 3/4", 3, 4, {Quarter(60), Eighth(120), Quarter(180), Eighth(240), Quarter(300)},
         {0, 0, 0, 0, 0}},
        {"a bar that fills its meter as read", 3, 4, {Quarter(60), Eighth(140), Eighth(200), Quarter(260)},
         {0, 0, 0, 0}},
        // Three quarters would be a triplet in 2/4, but four leave a quarter over whichever three it takes.
        {"a bar that no set of triplets fills", 2, 4, {Quarter(60), Quarter(140), Quarter(220), Quarter(300)},
         {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        std::vector<SEMMsg> bar{semkit::Clef(2, 0), semkit::Time(c.up, c.down, false)};
        bar.insert(bar.end(), c.notes.begin(), c.notes.end());
        bar.push_back(semkit::Barline(400));
        OneSystem(tree, {100}, {bar});
        Build(tree);
        builder->FillVoiceToMeter(Bar(0, 0), 1);
        const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
        ASSERT_EQ(notes.size(), static_cast<int>(c.notes.size()));
        EXPECT_EQ(TupletNumbers(notes), c.expected);
        const int meter = score->GetWholeNoteTicks() * c.up / c.down;
        if (c.expected.contains(3) || c.expected.contains(6))
            EXPECT_EQ(Sounding(notes), meter);
    }
}

// Three beamed eighths under a number the engine read (the group's beam number and its ratio), then a
// quarter: a bar of 2/4 as printed, up to the bar line at 200.
std::vector<SEMMsg> NumberedBar(int actual, int normal)
{
    std::vector<SEMMsg> bar{semkit::Clef(2, 0), semkit::Time(2, 4, false)};
    for (int k = 0; k < 3; ++k) {
        SEMMsg msg = BeamedEighth(40 + 25 * k, 1, 3, k);
        msg.payload.chord.nTupleID = 1;
        msg.payload.chord.nTupletTransform = (normal << 16) | actual;
        bar.push_back(msg);
    }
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

TEST_F(MeterFillTest, ATupletNumberTakesTheNotesOfItsLength)
{
    // A 3 over a quarter and an eighth, in a bar that fills 4/4 as read (the meter leaves it alone): the
    // three notes under and beside the number are an eighth, a quarter and an eighth, four eighths long,
    // which no triplet spans.
    semkit::SemTree tree = DefaultTree();
    OneSystem(tree, {100},
              {{semkit::Clef(2, 0), semkit::Time(4, 4, false), Quarter(60), Eighth(110), Quarter(160), Eighth(210),
                Quarter(300), semkit::Barline(400)}});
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
}

} // namespace
