#include "BuilderFixture.h"

namespace {

using SystemBarsTest = BuilderTest;

TEST_F(SystemBarsTest, RecognisedTimeSignaturesShowTheCommonTimeSymbolOnlyFor4Over4And2Over2)
{
    struct Case
    {
        int up;
        int down;
        bool alpha;
        bool symbol;
    };
    const Case cases[] = {{4, 4, true, true}, {2, 2, true, true}, {3, 4, true, false}, {4, 4, false, false}};
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        OneSystem(tree, {100},
                  {{semkit::Time(c.up, c.down, c.alpha), semkit::Barline(200)}, {semkit::Barline(400)}});
        Build(tree);
        CScTimeSignMsg* time = TimeOf(Bar(0, 0));
        ASSERT_NE(time, nullptr);
        EXPECT_EQ(time->IsStyleFlag1(), c.symbol) << c.up << "/" << c.down;
        EXPECT_TRUE(time->IsStyleFlag0());
        EXPECT_TRUE(time->IsRecognizedTimeSignature());
        EXPECT_EQ(time->GetTimeText(), QString::number(c.up));
        EXPECT_EQ(time->GetTimeUp(), c.up);
        EXPECT_EQ(time->GetTimeDn(), c.down);
        // The next bar takes the signature over; the column takes its bar time.
        EXPECT_EQ(TimeOf(Bar(0, 1))->GetTimeUp(), c.up);
        EXPECT_EQ(Bar(0, 1)->GetSuperGuideBar()->GetBarTime(), CMFraction(c.up, c.down));
    }
}

TEST_F(SystemBarsTest, BarsStartAtThePreviousBarLineAndBeforeAStartRepeat)
{
    semkit::SemTree tree = DefaultTree();
    OneSystem(tree, {100}, {{semkit::Barline(100, 3)}, {semkit::Barline(250, 0)}, {semkit::Barline(400, 5)}});
    Build(tree);
    // A start-repeat sign opens the next bar: that bar starts 12 engine units (48 model units) before it.
    EXPECT_EQ(Bar(0, 0)->GetPosX(), 0);
    EXPECT_EQ(Bar(0, 1)->GetPosX(), 400 - 48);
    EXPECT_EQ(Bar(0, 2)->GetPosX(), 1000);
    EXPECT_EQ(Bar(0, 1)->GetStartBarLineKind(), 2);
    EXPECT_EQ(Bar(0, 1)->GetSuperGuideBar()->GetRepeatBarLine() & 1, 1);
    EXPECT_EQ(Bar(0, 2)->GetEndBarLineKind(), 4);
    // Column widths follow the bar starts; the last one reaches the system's width.
    EXPECT_EQ(Bar(0, 0)->GetSuperGuideBar()->GetViewWidth(), 352);
    EXPECT_EQ(Bar(0, 1)->GetSuperGuideBar()->GetViewWidth(), 648);
    EXPECT_EQ(Bar(0, 2)->GetSuperGuideBar()->GetViewWidth(), 1600 - 1000);
}

TEST_F(SystemBarsTest, ASystemsLastBarEndsAtItsPrintedLineWhenCourtesySignsFollowIt)
{
    // The staff is 400 engine units long, a space 6 (4 model units each). A last line at the staff's end, or
    // up to half a space before it, closes the staff; one between half a space and a space before it has the
    // staff's end read long, and the system ends at the line; one farther in has the next system's courtesy
    // time or key after it, and the bar ends at the line as printed.
    struct Case
    {
        int lastLine;
        int kind;
        int lastWidth;
    };
    const Case cases[] = {
        {400, 0, 1600 - 1000}, {398, 5, 1600 - 1000}, {396, 5, 396 * 4 - 1000},
        {370, 1, 370 * 4 - 1000}, {340, 0, 340 * 4 - 1000}};
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        OneSystem(tree, {100, 200}, {{semkit::Barline(250, 0)}, {semkit::Barline(c.lastLine, c.kind)}});
        Build(tree);
        EXPECT_EQ(Bar(0, 0)->GetSuperGuideBar()->GetViewWidth(), 1000) << c.lastLine;
        EXPECT_EQ(Bar(0, 1)->GetSuperGuideBar()->GetViewWidth(), c.lastWidth) << c.lastLine;
        EXPECT_EQ(Bar(1, 1)->GetSuperGuideBar()->GetViewWidth(), c.lastWidth) << c.lastLine;
    }
}

TEST_F(SystemBarsTest, BarLineKindsAndRepeatBits)
{
    struct Case
    {
        int engineKind;
        int endKind;
        int repeatBits;
        int nextStartKind;
    };
    const Case cases[] = {{0, 1, 0, 16}, {1, 5, 0, 16}, {2, 3, 2, 16},
                          {4, 3, 2, 2},  {5, 4, 0, 16}, {6, 0, 0, 16}};
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        OneSystem(tree, {100}, {{semkit::Barline(200, c.engineKind)}, {semkit::Barline(400)}});
        Build(tree);
        EXPECT_EQ(Bar(0, 0)->GetEndBarLineKind(), c.endKind) << c.engineKind;
        EXPECT_EQ(Bar(0, 0)->GetSuperGuideBar()->GetRepeatBarLine(), c.repeatBits) << c.engineKind;
        EXPECT_EQ(Bar(0, 1)->GetStartBarLineKind(), c.nextStartKind) << c.engineKind;
    }
}

TEST_F(SystemBarsTest, ClefKeyAndTimeCarryOnButKeysStartAgainOnANewSystem)
{
    semkit::SemTree tree = DefaultTree();
    const int first = tree.AddSystem(100, 40, 400, 64);
    tree.AddStaff(first, 100, kStaffSize);
    tree.AddBar(first, 0,
                {semkit::Clef(4, 1), semkit::Key(-2), semkit::Time(3, 4, false), semkit::Barline(200)});
    tree.AddBar(first, 0, {semkit::Barline(400)});
    const int second = tree.AddSystem(300, 40, 400, 64);
    tree.AddStaff(second, 300, kStaffSize);
    // A clef 8 staff heights or more into the bar does not change the bar's clef.
    tree.AddBar(second, 0, {semkit::Clef(60, 0), semkit::Barline(400)});
    Build(tree);
    EXPECT_EQ(Bar(0, 1)->GetClefType(), 2);
    EXPECT_EQ(Bar(0, 1)->GetKeyAcciKind(), 2);
    EXPECT_EQ(Bar(0, 1)->GetKeyAcciCount(), 2);
    EXPECT_EQ(Bar(0, 2)->GetClefType(), 2);
    EXPECT_EQ(Bar(0, 2)->GetKeyAcciKind(), 0);
    EXPECT_EQ(TimeOf(Bar(0, 2))->GetTimeUp(), 3);
    EXPECT_EQ(score->GetPage(0)->GetSystemAt(1)->GetFirstBarNo(), 2);
}

// Two systems of one staff: the first of two bars opening with firstKey (the second bar printing changeKey
// unless it is 0), the second of one bar opening with secondKey; the first bar of each system holds a head on
// each step of an octave.
semkit::SemTree TwoSystemsWithKeys(int firstKey, int changeKey, int secondKey)
{
    auto opening = [](int key) {
        std::vector<SEMMsg> bar{semkit::Clef(4, 0), semkit::Key(key)};
        for (int step = 0; step < 7; ++step)
            bar.push_back(semkit::Chord(90 + 14 * step, true, 3, {step - 4}));
        return bar;
    };
    semkit::SemTree tree = DefaultTree();
    const int first = tree.AddSystem(100, 40, 400, 64);
    tree.AddStaff(first, 100, BuilderTest::kStaffSize);
    std::vector<SEMMsg> firstBar = opening(firstKey);
    firstBar.push_back(semkit::Barline(200));
    tree.AddBar(first, 0, firstBar);
    if (changeKey != 0)
        tree.AddBar(first, 0, {semkit::Key(changeKey), semkit::Barline(400)});
    else
        tree.AddBar(first, 0, {semkit::Barline(400)});
    const int second = tree.AddSystem(300, 40, 400, 64);
    tree.AddStaff(second, 300, BuilderTest::kStaffSize);
    std::vector<SEMMsg> secondBar = opening(secondKey);
    secondBar.push_back(semkit::Barline(400));
    tree.AddBar(second, 0, secondBar);
    return tree;
}

// A later system that opens with only the first few signs of the key in force shows that key with some of
// its signs lost; a key of more signs, of the other kind or changed in the system before is read as shown.
TEST_F(SystemBarsTest, ASystemOpeningWithTheFirstSignsOfTheKeyKeepsTheKey)
{
    struct Case
    {
        const char* name;
        int firstKey;
        int changeKey; // a key read after the first system's bar line, 0 for none
        int secondKey;
        int expectedKind;
        int expectedCount;
    };
    const Case cases[] = {
        {"four flats, then two", -4, 0, -2, 2, 4},
        {"three flats, then one", -3, 0, -1, 2, 3},
        {"two sharps, then three", 2, 0, 3, 1, 3},
        {"three flats, then two sharps", -3, 0, 2, 1, 2},
        {"four flats changed to one inside the first system, then one", -4, -1, -1, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = TwoSystemsWithKeys(c.firstKey, c.changeKey, c.secondKey);
        Build(tree);
        EXPECT_EQ(Bar(0, 2)->GetKeyAcciKind(), c.expectedKind);
        EXPECT_EQ(Bar(0, 2)->GetKeyAcciCount(), c.expectedCount);
    }
}

// Signs stand in a fixed order, so a later system showing more signs of the kind in force than the systems
// before it, with no change printed between, shows what the reading lost there; the notes of those systems
// are read in its key.
TEST_F(SystemBarsTest, ASystemOpeningWithMoreSignsOfTheKeyGivesThemToTheSystemsBefore)
{
    struct Case
    {
        const char* name;
        int firstKey;
        int changeKey; // a key read after the first system's bar line, 0 for none
        int secondKey;
        int expectedFirst; // the first system's key as read, flats negative
    };
    const Case cases[] = {
        {"one flat, then three", -1, 0, -3, -3},
        {"two sharps, then four", 2, 0, 4, 4},
        {"one flat, then two sharps", -1, 0, 2, -1},
        {"three flats changed to one inside the first system, then three", -3, -1, -3, -3},
    };
    auto keyOf = [](CScBar* bar) {
        return bar->GetKeyAcciKind() == 2 ? -bar->GetKeyAcciCount() : bar->GetKeyAcciCount();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = TwoSystemsWithKeys(c.firstKey, c.changeKey, c.secondKey);
        Build(tree);
        EXPECT_EQ(keyOf(Bar(0, 0)), c.expectedFirst);
        EXPECT_EQ(keyOf(Bar(0, 2)), c.secondKey);
        if (c.expectedFirst == c.secondKey && c.changeKey == 0) {
            QList<int> firstPitches;
            QList<int> laterPitches;
            for (CScBaseNote* note : Notes(Bar(0, 0)))
                firstPitches.append(static_cast<CScStem*>(note)->GetNoteHead(0)->GetMIDIKey());
            for (CScBaseNote* note : Notes(Bar(0, 2)))
                laterPitches.append(static_cast<CScStem*>(note)->GetNoteHead(0)->GetMIDIKey());
            EXPECT_EQ(firstPitches.size(), 7);
            EXPECT_EQ(firstPitches, laterPitches);
        }
    }
}

TEST_F(SystemBarsTest, AnEighthsColumnListsItsBarsWithoutASignatureForTheWholeNoteCheck)
{
    semkit::SemTree tree = DefaultTree();
    const int system = tree.AddSystem(100, 40, 400, 124);
    tree.AddStaff(system, 100, kStaffSize);
    tree.AddStaff(system, 160, kStaffSize);
    tree.AddBar(system, 0,
                {semkit::Time(6, 8, false), semkit::Chord(80, false, 1, {0}), semkit::Barline(400)});
    tree.AddBar(system, 1, {semkit::Chord(80, false, 1, {0}), semkit::Barline(400)});
    Build(tree);
    // The lower staff's bar printed no signature: it takes the upper one's and is listed, so the bar fix-ups
    // take its opening whole note for a misread; the upper bar printed its own and keeps its whole note. The
    // fix-ups empty the list.
    EXPECT_TRUE(builder->GetWholeNoteCheckBars().isEmpty());
    EXPECT_EQ(Notes(Bar(0, 0)).size(), 1);
    EXPECT_TRUE(Notes(Bar(1, 0)).isEmpty());
    EXPECT_EQ(TimeOf(Bar(1, 0))->GetTimeUp(), 6);
    EXPECT_EQ(TimeOf(Bar(1, 0))->GetTimeDn(), 8);
}

} // namespace

namespace {

// A column whose staves print different meters (a voice in 3/2 over a piano in 9/4) goes by the one most of
// them print, of equal counts the first staff's; a staff in another meter keeps its own sign.
TEST_F(SystemBarsTest, AColumnGoesByTheTimeMostOfItsStavesPrint)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, int>> printed; // per staff, top down
        std::pair<int, int> column;
    };
    const Case cases[] = {
        {"a voice in 3/2 over a piano in 9/4", {{3, 2}, {9, 4}, {9, 4}}, {9, 4}},
        {"a piano in 3/2 under a voice in 9/4", {{9, 4}, {3, 2}, {3, 2}}, {3, 2}},
        {"two staves in two meters", {{3, 2}, {9, 4}}, {3, 2}},
        {"every staff in one meter", {{3, 4}, {3, 4}, {3, 4}}, {3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        const int staves = static_cast<int>(c.printed.size());
        const int system = tree.AddSystem(100, 40, 400, 100 * (staves - 1) + 64);
        for (int s = 0; s < staves; ++s) {
            const int staff = tree.AddStaff(system, 100 + 100 * s, kStaffSize);
            tree.AddBar(system, staff,
                        {semkit::Clef(2, 0), semkit::Time(c.printed[s].first, c.printed[s].second, false),
                         semkit::Barline(200)});
            tree.AddBar(system, staff, {semkit::Barline(400)});
        }
        Build(tree);
        const CMFraction column(c.column.first, c.column.second);
        EXPECT_EQ(Bar(0, 0)->GetSuperGuideBar()->GetBarTime(), column);
        EXPECT_EQ(Bar(0, 1)->GetSuperGuideBar()->GetBarTime(), column);
        for (int s = 0; s < staves; ++s) {
            ASSERT_NE(TimeOf(Bar(s, 0)), nullptr);
            EXPECT_EQ(TimeOf(Bar(s, 0))->GetFraction(), CMFraction(c.printed[s].first, c.printed[s].second))
                << "staff " << s;
        }
    }
}

// A key change printed inside a system stands in every staff of one instrument or one bar-line group; where
// the reading found it in the upper staff only, the lower one takes it when both held one key before.
TEST_F(SystemBarsTest, AKeyChangeLostInAJoinedStaffComesFromTheStaffBesideIt)
{
    struct Case
    {
        const char* name;
        bool joined;  // the two staves' bar lines run through both
        int lowerKey; // the lower staff's opening key, flats negative
        int expected; // the lower staff's key after the change
    };
    const Case cases[] = {
        {"one flat in both, joined", true, -1, 2},
        {"one flat in both, not joined", false, -1, -1},
        {"joined, but the lower staff in another key", true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        SemPageServices services;
        if (c.joined)
            services.staffConnections = {SemStaffConnection{0, 0, 1, 0, 1}};
        semkit::SemTree tree = DefaultTree();
        const int system = tree.AddSystem(100, 40, 400, 124);
        tree.AddStaff(system, 100, kStaffSize);
        tree.AddStaff(system, 160, kStaffSize);
        tree.AddBar(system, 0, {semkit::Clef(4, 0), semkit::Key(-1), semkit::Barline(150)});
        tree.AddBar(system, 0, {semkit::Key(2), semkit::Barline(280)});
        tree.AddBar(system, 0, {semkit::Barline(400)});
        tree.AddBar(system, 1, {semkit::Clef(4, 1), semkit::Key(c.lowerKey), semkit::Barline(150)});
        tree.AddBar(system, 1, {semkit::Barline(280)});
        tree.AddBar(system, 1, {semkit::Barline(400)});
        Build(tree, &services);
        auto keyOf = [](CScBar* bar) {
            return bar->GetKeyAcciKind() == 2 ? -bar->GetKeyAcciCount() : int(bar->GetKeyAcciCount());
        };
        EXPECT_EQ(keyOf(Bar(0, 1)), 2);
        EXPECT_EQ(keyOf(Bar(1, 0)), c.lowerKey);
        EXPECT_EQ(keyOf(Bar(1, 1)), c.expected);
        // The change holds on to the system's end.
        EXPECT_EQ(keyOf(Bar(1, 2)), c.expected);
    }
}

} // namespace
