#include "BuilderFixture.h"

#include "recognition/diag/DiagLog.h"

#include <QFile>

namespace {

using StaveMapping::Fingerprint;
using StaveMapping::Group;

Fingerprint Print(int clef, int keyKind, int keyCount, int lineKind, int group)
{
    Fingerprint f;
    f.clef = clef;
    f.keyKind = keyKind;
    f.keyCount = keyCount;
    f.lineKind = lineKind;
    f.group = group;
    return f;
}

TEST(StaveMappingScores, PairScoresAddUpByField)
{
    struct Case
    {
        Fingerprint a;
        Fingerprint b;
        int score;
    };
    const Case cases[] = {
        {Print(1, 0, 0, 6, 0), Print(1, 0, 0, 6, 0), 140},    // all equal, both alone
        {Print(1, 1, 2, 6, 1), Print(1, 1, 2, 6, 1), 160},    // equal brace groups
        {Print(1, 1, 2, 6, 1), Print(1, 1, 3, 6, 9), 95},     // key count differs, bar-line group
        {Print(2, -1, 0, 2, -1), Print(1, 0, 0, 6, 0), -130}, // clef and lines differ; unset fields skip
        {Print(1, 0, 0, 6, 1), Print(1, 0, 0, 6, 2), 105},    // brace against bracket
        {Print(1, 0, 0, 6, 0), Print(1, 0, 0, 6, 2), 130},    // alone against a group: nothing
        {Fingerprint(), Print(1, 1, 1, 6, 1), 0},             // nothing set: nothing to compare
    };
    for (const Case& c : cases)
        EXPECT_EQ(StaveMapping::PairScore(c.a, c.b), c.score) << c.score;
}

TEST(StaveMappingScores, AlignmentVerdicts)
{
    struct Case
    {
        const char* name;
        QVector<Fingerprint> printed;
        QVector<Fingerprint> slotPrints;
        QVector<Group> groups;
        QVector<int> order;
        int average;
        int verdict;
    };
    const Fingerprint g = Print(1, 0, 0, 6, -1);
    const Fingerprint f = Print(2, 0, 0, 6, -1);
    const Case cases[] = {
        {"a braced G and F against {G alone, G brace, F brace}",
         {g, f},
         {Print(1, 0, 0, 6, 0), Print(1, 0, 0, 6, 1), Print(2, 0, 0, 6, 1)},
         {Group{0, 1, 1}},
         {1, 2},
         159,
         StaveMapping::kAccepted},
        {"one stave unlike every slot but in its lines",
         {Print(9, -1, 0, 6, -1)},
         {Print(1, -1, 0, 6, -1), Print(2, -1, 0, 6, -1)},
         {},
         {},
         -10,
         StaveMapping::kTooWeak},
        {"nothing set anywhere",
         {Fingerprint(), Fingerprint()},
         {Fingerprint(), Fingerprint(), Fingerprint()},
         {},
         {},
         0,
         StaveMapping::kTooWeak},
        // Equal slots do not make an ambiguous alignment: the distance term prefers the nearer one.
        {"two equal slots for one stave", {g}, {g, g}, {}, {0}, 130, StaveMapping::kAccepted},
        {"as many printed as slots", {g, f}, {f, g}, {}, {0, 1}, 0, StaveMapping::kAccepted},
        {"more printed than slots", {g, f, g}, {g, f}, {}, {}, 0, StaveMapping::kMorePrintedThanSlots},
        {"no slots", {g}, {}, {}, {}, 0, StaveMapping::kNothingToAlign},
        {"a joined stave never leaves a gap",
         {g, f},
         {Print(1, 0, 0, 6, -1), Print(1, 0, 0, 6, -1), Print(2, 0, 0, 6, -1)},
         {Group{0, 1, 9}},
         {1, 2},
         129,
         StaveMapping::kAccepted},
    };
    for (const Case& c : cases) {
        QVector<Fingerprint> printed = c.printed;
        QVector<Fingerprint> slotPrints = c.slotPrints;
        StaveMapping::ApplyGroups(&printed, c.groups);
        const QVector<bool> joined = StaveMapping::JoinedToPrevious(printed.size(), c.groups);
        int average = -1;
        int verdict = -1;
        EXPECT_EQ(StaveMapping::Align(printed, slotPrints, joined, &average, &verdict), c.order) << c.name;
        EXPECT_EQ(average, c.average) << c.name;
        EXPECT_EQ(verdict, c.verdict) << c.name;
    }
}

TEST(StaveMappingScores, GroupsJoinedStavesAndTexts)
{
    const QVector<Group> groups = {Group{0, 1, 1}, Group{3, 5, 2}};
    EXPECT_EQ(StaveMapping::JoinedToPrevious(5, groups), QVector<bool>({false, true, false, false, true}));
    EXPECT_TRUE(StaveMapping::GroupsStayContiguous({0, 1, 3, 4, 5}, groups));
    EXPECT_FALSE(StaveMapping::GroupsStayContiguous({0, 2, 3, 4, 5}, groups));
    EXPECT_TRUE(StaveMapping::GroupsStayContiguous({0, 1, 3}, groups)); // the second group lies outside
    EXPECT_EQ(StaveMapping::PrintedIndexOfSlot({2, 0, 2}, 2), 0);
    EXPECT_EQ(StaveMapping::PrintedIndexOfSlot({2, 0}, 1), -1);
    EXPECT_EQ(StaveMapping::VerdictText(3), QStringLiteral("AMBIGUOUS - several alignments score the same"));
    EXPECT_EQ(StaveMapping::VerdictText(17), QStringLiteral("unknown"));
    EXPECT_EQ(CLoadSem::FingerprintText({Print(1, 1, 2, 6, 1), Print(10, 2, 3, 2, 9), Fingerprint()}),
              QStringLiteral("[0 G:2#:6:brace] [1 G8dn:3b:2:barline] [2 .:.:.:.] "));
}

TEST(StaveMappingScores, PrintedFingerprintsReadTheFirstBar)
{
    semkit::SemTree tree(889, 3500);
    const int system = tree.AddSystem(100, 40, 400, 200);
    const int top = tree.AddStaff(system, 100);
    const int middle = tree.AddStaff(system, 160, 64, true);
    const int bottom = tree.AddStaff(system, 220);
    tree.AddBar(system, top, {semkit::Clef(10, 0), semkit::Key(-3), semkit::Clef(12, 1)});
    tree.AddBar(system, middle, {semkit::Key(2)});
    tree.AddBar(system, bottom, {semkit::Clef(10, 2, -2), semkit::Key(0)});
    SEMMusicData* data = tree.Finish();
    const QVector<Fingerprint> prints = CLoadSem::GetPrintedFingerprints(&data->pPages->pSystems[0]);
    ASSERT_EQ(prints.size(), 3);
    EXPECT_EQ(CLoadSem::FingerprintText(prints), QStringLiteral("[0 F:3b:6:.] [1 .:2#:2:.] [2 Cd:0:6:.] "));
    EXPECT_TRUE(CLoadSem::GetPrintedFingerprints(nullptr).isEmpty());
}

TEST(StaveMappingScores, ClefShapesGiveClefTypes)
{
    const int expected[][3] = {{0, 0, 1}, {1, 0, 2}, {2, -2, 6}, {2, 0, 5}, {3, 0, 9}, {4, 0, 10}, {7, 0, 1}};
    for (const auto& c : expected)
        EXPECT_EQ(CLoadSem::ClefTypeFromShape(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

class StaveMappingTest : public BuilderTest
{
protected:
    QString ReadLog()
    {
        DiagLogClose();
        QFile file(DiagLogGetPath());
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(file.readAll());
    }
};

TEST_F(StaveMappingTest, SystemsOfTwoThreeAndTwoStavesMapOntoThreeSlots)
{
    // Treble, alto, bass in the full system; the short systems leave out the alto (first) and the treble
    // (last).
    semkit::SemTree tree = DefaultTree();
    const int first = tree.AddSystem(100, 40, 400, 120);
    tree.AddStaff(first, 100, kStaffSize);
    tree.AddStaff(first, 160, kStaffSize);
    const int full = tree.AddSystem(300, 40, 400, 180);
    tree.AddStaff(full, 300, kStaffSize);
    tree.AddStaff(full, 360, kStaffSize);
    tree.AddStaff(full, 420, kStaffSize);
    const int last = tree.AddSystem(560, 40, 400, 120);
    tree.AddStaff(last, 560, kStaffSize);
    tree.AddStaff(last, 620, kStaffSize);
    const std::vector<std::vector<int>> clefs = {{0, 1}, {0, 2, 1}, {2, 1}};
    const int systems[] = {first, full, last};
    for (int s = 0; s < 3; ++s) {
        for (size_t k = 0; k < clefs[s].size(); ++k)
            tree.AddBar(systems[s], static_cast<int>(k),
                        {semkit::Clef(4, clefs[s][k], -2), semkit::Key(1), semkit::Barline(400)});
    }
    ASSERT_TRUE(DiagLogOpen(QStringLiteral("mapping.png")));
    Build(tree);
    const QString log = ReadLog();

    EXPECT_EQ(score->GetPartList()->GetPartCount(), 3);
    EXPECT_TRUE(log.contains(QStringLiteral("system 1 : prints all 3 staves, plain order kept")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(
        QStringLiteral("system 0 : no built reference yet, using the fullest system of the page")));
    EXPECT_TRUE(log.contains(QStringLiteral("system 0 : mapped 0->0 1->2 staves")));
    EXPECT_TRUE(log.contains(QStringLiteral("system 2 : mapped 0->1 1->2 staves")));

    CScPage* page = score->GetPage(0);
    ASSERT_EQ(page->GetSystemCount(), 3);
    const bool visible[3][3] = {{true, false, true}, {true, true, true}, {false, true, true}};
    for (int s = 0; s < 3; ++s) {
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(page->GetSystemAt(s)->GetSystemStaffAt(k)->IsVisible(), visible[s][k]) << s << " " << k;
    }
    // The bass of the first system sits in the third slot and carries the bass clef.
    EXPECT_EQ(score->GetStaffAt(2)->GetBarAt(0)->GetClefType(), 2);
    EXPECT_EQ(score->GetStaffAt(0)->GetBarAt(2)->GetClefType(), 1); // carried on into the hidden slot's bar
}

TEST_F(StaveMappingTest, AStaffTooManyInOneSystemOfALaterPageShiftsNoPartOfTheOtherSystems)
{
    // A voice and a piano (treble, treble, bass) on the first page. On the second, one system shows a fourth,
    // one-line staff between the piano's hands (a long hairpin read as a staff), the other the three staves
    // again, after it or before it. The bass staff keeps its part in every system; the stray staff takes a
    // part of its own.
    for (bool grownFirst : {true, false}) {
        SCOPED_TRACE(grownFirst);
        score = std::make_unique<CScScore>();
        semkit::SemTree first = DefaultTree();
        const int opening = first.AddSystem(100, 40, 400, 180);
        for (int top : {100, 160, 220})
            first.AddStaff(opening, top, kStaffSize);
        const int clefs[] = {0, 0, 1};
        for (int k = 0; k < 3; ++k)
            first.AddBar(opening, k, {semkit::Clef(4, clefs[k], -2), semkit::Key(1), semkit::Barline(400)});
        Build(first);
        ASSERT_EQ(score->GetStaffCount(), 3);

        semkit::SemTree second = DefaultTree();
        const int grownTop = grownFirst ? 100 : 400;
        const int plainTop = grownFirst ? 440 : 100;
        auto addGrown = [&]() {
            const int grown = second.AddSystem(grownTop, 40, 400, 240);
            const int offsets[] = {0, 60, 100, 140};
            for (int k = 0; k < 4; ++k)
                second.AddStaff(grown, grownTop + offsets[k], kStaffSize, k == 2);
            const int grownClefs[] = {0, 0, -1, 1};
            for (int k = 0; k < 4; ++k) {
                if (grownClefs[k] < 0)
                    second.AddBar(grown, k, {semkit::Barline(400)});
                else
                    second.AddBar(grown, k,
                                  {semkit::Clef(4, grownClefs[k], -2), semkit::Key(1), semkit::Barline(400)});
            }
        };
        auto addPlain = [&]() {
            const int plain = second.AddSystem(plainTop, 40, 400, 180);
            for (int k = 0; k < 3; ++k)
                second.AddStaff(plain, plainTop + 60 * k, kStaffSize);
            for (int k = 0; k < 3; ++k)
                second.AddBar(plain, k,
                              {semkit::Clef(4, clefs[k], -2), semkit::Key(1), semkit::Barline(400)});
        };
        if (grownFirst) {
            addGrown();
            addPlain();
        } else {
            addPlain();
            addGrown();
        }
        Build(second);

        ASSERT_EQ(score->GetStaffCount(), 4);
        ASSERT_EQ(score->GetPageCount(), 2);
        CScPage* page = score->GetPage(1);
        ASSERT_EQ(page->GetSystemCount(), 2);
        CScSystem* grownSystem = page->GetSystemAt(grownFirst ? 0 : 1);
        CScSystem* plainSystem = page->GetSystemAt(grownFirst ? 1 : 0);
        for (int k = 0; k < 4; ++k) {
            EXPECT_TRUE(grownSystem->GetSystemStaffAt(k)->IsVisible()) << k;
            EXPECT_EQ(plainSystem->GetSystemStaffAt(k)->IsVisible(), k < 3) << k;
        }
        // The bass part's staff stands where the bass staff is printed: in the grown system below the stray
        // one, in the other system as its lowest.
        EXPECT_GT(grownSystem->GetSystemStaffAt(2)->GetPosY(), grownSystem->GetSystemStaffAt(3)->GetPosY());
        EXPECT_GT(plainSystem->GetSystemStaffAt(2)->GetPosY(), plainSystem->GetSystemStaffAt(1)->GetPosY());
        EXPECT_FALSE(score->GetPage(0)->GetSystemAt(0)->GetSystemStaffAt(3)->IsVisible());
    }
}

TEST_F(StaveMappingTest, AStaffInOneSystemOnlyOfTheFirstPageTakesThePartAfterTheOthers)
{
    // A voice and a piano (treble, treble, bass) in three systems of the first page; one of them, first,
    // middle or last, shows a fourth, one-line staff between the piano's hands (a long hairpin read as a
    // staff). The bass keeps the third part in every system; the stray staff takes the fourth, shown only in
    // its own system.
    for (int grownAt : {0, 1, 2}) {
        SCOPED_TRACE(grownAt);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        const int clefs[] = {0, 0, 1};
        for (int s = 0; s < 3; ++s) {
            const int top = 100 + 300 * s;
            const bool grown = s == grownAt;
            const int system = tree.AddSystem(top, 40, 400, grown ? 240 : 180);
            const QVector<int> offsets = grown ? QVector<int>{0, 60, 100, 140} : QVector<int>{0, 60, 120};
            for (int k = 0; k < offsets.size(); ++k)
                tree.AddStaff(system, top + offsets[k], kStaffSize, grown && k == 2);
            for (int k = 0, c = 0; k < offsets.size(); ++k) {
                if (grown && k == 2)
                    tree.AddBar(system, k, {semkit::Barline(400)});
                else
                    tree.AddBar(system, k,
                                {semkit::Clef(4, clefs[c++], -2), semkit::Key(1), semkit::Barline(400)});
            }
        }
        Build(tree);

        ASSERT_EQ(score->GetStaffCount(), 4);
        EXPECT_EQ(score->GetPartList()->GetPartCount(), 4);
        CScPage* page = score->GetPage(0);
        ASSERT_EQ(page->GetSystemCount(), 3);
        for (int s = 0; s < 3; ++s) {
            CScSystem* system = page->GetSystemAt(s);
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(system->GetSystemStaffAt(k)->IsVisible(), k < 3 || s == grownAt) << s << " " << k;
            // The bass part's staff stands where the bass staff is printed, below the stray one.
            EXPECT_GT(system->GetSystemStaffAt(2)->GetPosY(), system->GetSystemStaffAt(1)->GetPosY()) << s;
        }
        CScSystem* grownSystem = page->GetSystemAt(grownAt);
        EXPECT_GT(grownSystem->GetSystemStaffAt(2)->GetPosY(), grownSystem->GetSystemStaffAt(3)->GetPosY());
        EXPECT_GT(grownSystem->GetSystemStaffAt(3)->GetPosY(), grownSystem->GetSystemStaffAt(1)->GetPosY());
        for (int bar = 0; bar < 3; ++bar)
            EXPECT_EQ(score->GetStaffAt(2)->GetBarAt(bar)->GetClefType(), 2) << bar;
    }
}

TEST_F(StaveMappingTest, GroupsComeFromBracesAndJoinedBarLines)
{
    SemPageServices services;
    for (int i = 0; i < 4; ++i) {
        RecognizedStaff staff;
        staff.nSystem = 0;
        staff.nLeft = 10;
        staff.nRight = 400;
        services.staffData.staves.push_back(staff);
    }
    services.pairLinks = {SemStaffPairLink{0, 1, 2, false}, SemStaffPairLink{1, 2, 1, true},
                          SemStaffPairLink{2, 3, 0, false}};
    semkit::SemTree tree = DefaultTree();
    OneSystem(tree, {100, 160, 220, 280}, {{semkit::Barline(400)}});
    ASSERT_TRUE(DiagLogOpen(QStringLiteral("groups.png")));
    MakeBuilder();
    builder->Load(tree.Finish(), &widths, &heights, &services);
    const QVector<Group> groups = builder->GetSystemGroups(0);
    ASSERT_EQ(groups.size(), 1);
    // A bracket over 0-1 and a brace over 1-2: one group whose kind is the last one met.
    EXPECT_EQ(groups[0].first, 0);
    EXPECT_EQ(groups[0].last, 2);
    EXPECT_EQ(groups[0].kind, 1);
    const QString log = ReadLog();
    EXPECT_TRUE(log.contains(QStringLiteral("system 0 : pairs 0|1:bracket 1|2:brace 2|3:- ")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("system 0 : groups 0-2:brace ")));
}

TEST_F(StaveMappingTest, GroupRunsAndTheirLogLines)
{
    struct Case
    {
        int staves;
        QVector<SemStaffPairLink> links;
        QString groups; // first-last:kind of each group
        QString pairsLine;
        QString groupsLine;
    };
    const Case cases[] = {
        // One staff: no groups and no lines in the log.
        {1, {}, QString(), QString(), QString()},
        // A brace, then a bar line only: one run whose kind is the brace.
        {3,
         {SemStaffPairLink{0, 1, 1, false}, SemStaffPairLink{1, 2, 0, true}},
         QStringLiteral("0-2:1 "),
         QStringLiteral("system 0 : pairs 0|1:brace 1|2:barline "),
         QStringLiteral("system 0 : groups 0-2:brace ")},
        // A gap splits two runs; a run of bar lines alone keeps kind 9.
        {4,
         {SemStaffPairLink{0, 1, 0, true}, SemStaffPairLink{2, 3, 3, false}},
         QStringLiteral("0-1:9 2-3:3 "),
         QStringLiteral("system 0 : pairs 0|1:barline 1|2:- 2|3:d-bracket "),
         QStringLiteral("system 0 : groups 0-1:barline 2-3:d-bracket ")},
        // Staves printed but never joined.
        {2, {}, QString(), QStringLiteral("system 0 : pairs 0|1:- "), QStringLiteral("system 0 : groups (none)")},
    };
    for (const Case& c : cases) {
        SemPageServices services;
        std::vector<int> tops;
        for (int i = 0; i < c.staves; ++i) {
            RecognizedStaff staff;
            staff.nSystem = 0;
            staff.nLeft = 10;
            staff.nRight = 400;
            services.staffData.staves.push_back(staff);
            tops.push_back(100 + 60 * i);
        }
        services.pairLinks = c.links;
        semkit::SemTree tree = DefaultTree();
        OneSystem(tree, tops, {{semkit::Barline(400)}});
        Build(tree, &services);
        // The log is opened after the page so that it holds only this call's lines.
        ASSERT_TRUE(DiagLogOpen(QStringLiteral("group-runs.png")));
        const QVector<Group> groups = builder->GetSystemGroups(0);
        QString got;
        for (const Group& group : groups)
            got += QStringLiteral("%1-%2:%3 ").arg(group.first).arg(group.last).arg(group.kind);
        EXPECT_EQ(got, c.groups) << c.staves;
        const QString log = ReadLog();
        if (c.pairsLine.isEmpty()) {
            EXPECT_FALSE(log.contains(QStringLiteral("pairs"))) << log.toStdString();
            EXPECT_FALSE(log.contains(QStringLiteral("groups"))) << log.toStdString();
        } else {
            EXPECT_TRUE(log.contains(c.pairsLine)) << log.toStdString();
            EXPECT_TRUE(log.contains(c.groupsLine)) << log.toStdString();
        }
    }
}

TEST_F(StaveMappingTest, StaffConnectionsReachTheScoreStavesThroughTheOrder)
{
    SemPageServices services;
    services.staffConnections = {SemStaffConnection{0, 1, 1, 0, 1}, SemStaffConnection{0, 2, 0, 2, 2},
                                 SemStaffConnection{0, 1, 0, 1, 7}};
    semkit::SemTree tree = DefaultTree();
    OneSystem(tree, {100, 160, 220}, {{semkit::Barline(400)}});
    Build(tree, &services);
    // A brace (score kind 2) and joined bar lines (kind 0) over 0-1; a bracket (kind 1) over stave 2 alone;
    // the record reaching stave 7 lies outside the order and is left out.
    EXPECT_EQ(score->GetStaffAt(0)->GetConnection(2), 1);
    EXPECT_EQ(score->GetStaffAt(1)->GetConnection(2), 3);
    EXPECT_EQ(score->GetStaffAt(0)->GetConnection(0), 1);
    EXPECT_EQ(score->GetStaffAt(1)->GetConnection(0), 3);
    EXPECT_EQ(score->GetStaffAt(2)->GetConnection(1), 1);
    EXPECT_EQ(score->GetStaffAt(2)->GetConnection(2), 0);
}

// A system whose staves the engine found no bars in (a line of text or a picture read as staves) keeps the
// bar count it had last; before any system with bars it stays empty, and the numbering carries on.
TEST_F(StaveMappingTest, ASystemWithoutBarsTakesThePreviousSystemsBarCount)
{
    struct Case
    {
        const char* name;
        std::vector<int> bars; // per system, in every staff
        std::vector<int> barCounts;
        std::vector<int> firstBars;
    };
    const Case cases[] = {
        {"barless after two bars", {2, 0, 1}, {2, 2, 1}, {0, 2, 4}},
        {"barless first", {0, 3}, {0, 3}, {0, 0}},
    };
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        for (size_t s = 0; s < c.bars.size(); ++s) {
            const int top = 100 + 150 * static_cast<int>(s);
            const int system = tree.AddSystem(top, 40, 400, 120);
            for (int k = 0; k < 2; ++k) {
                const int staff = tree.AddStaff(system, top + 60 * k, kStaffSize);
                for (int b = 0; b < c.bars[s]; ++b)
                    tree.AddBar(system, staff, {semkit::Barline(100 * (b + 1))});
            }
        }
        Build(tree);
        CScPage* page = score->GetPage(0);
        ASSERT_EQ(page->GetSystemCount(), static_cast<int>(c.bars.size())) << c.name;
        for (int s = 0; s < page->GetSystemCount(); ++s) {
            EXPECT_EQ(page->GetSystemAt(s)->GetBarCount(), c.barCounts[s]) << c.name << " system " << s;
            EXPECT_EQ(page->GetSystemAt(s)->GetFirstBarNo(), c.firstBars[s]) << c.name << " system " << s;
        }
    }
}

// A system of a later page whose staves match none of the score's parts well enough keeps the order they
// stand in: its staves fill the top slots and the others are hidden.
TEST_F(StaveMappingTest, ARejectedAlignmentPutsThePrintedStavesInTheTopSlots)
{
    semkit::SemTree first = DefaultTree();
    const int opening = first.AddSystem(100, 40, 400, 180);
    const int clefs[] = {0, 0, 1};
    for (int k = 0; k < 3; ++k) {
        first.AddStaff(opening, 100 + 60 * k, kStaffSize);
        first.AddBar(opening, k, {semkit::Clef(4, clefs[k], -2), semkit::Key(1), semkit::Barline(400)});
    }
    Build(first);
    ASSERT_EQ(score->GetStaffCount(), 3);

    // One stave under a percussion clef, unlike every part.
    semkit::SemTree second = DefaultTree();
    const int system = second.AddSystem(100, 40, 400, 64);
    second.AddStaff(system, 100, kStaffSize);
    second.AddBar(system, 0, {semkit::Clef(4, 3), semkit::Chord(60, false, 2, {0}), semkit::Barline(400)});
    ASSERT_TRUE(DiagLogOpen(QStringLiteral("rejected.png")));
    Build(second);
    const QString log = ReadLog();

    EXPECT_TRUE(log.contains(QStringLiteral("system 0 : REJECTED ("))) << log.toStdString();
    ASSERT_EQ(score->GetPageCount(), 2);
    CScSystem* built = score->GetPage(1)->GetSystemAt(0);
    ASSERT_NE(built, nullptr);
    ASSERT_EQ(built->GetSystemStaffCount(), 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(built->GetSystemStaffAt(k)->IsVisible(), k == 0) << k;
    const int firstBar = built->GetFirstBarNo();
    EXPECT_EQ(Notes(score->GetStaffAt(0)->GetBarAt(firstBar)).size(), 1);
    EXPECT_TRUE(Notes(score->GetStaffAt(1)->GetBarAt(firstBar)).isEmpty());
}

TEST_F(StaveMappingTest, SystemStavesSitAtTheirPrintedTops)
{
    semkit::SemTree tree = DefaultTree();
    const int system = tree.AddSystem(100, 40, 400, 120);
    tree.AddStaff(system, 100, kStaffSize);
    tree.AddStaff(system, 150, kStaffSize, true);
    tree.AddBar(system, 0, {semkit::Barline(400)});
    tree.AddBar(system, 1, {semkit::Barline(400)});
    Build(tree);
    CScSystem* scoreSystem = score->GetPage(0)->GetSystemAt(0);
    const int lineSpace = score->GetStaffAt(0)->GetStaffHeightPt(-1);
    EXPECT_EQ(scoreSystem->GetSystemStaffAt(0)->GetPosY(), 4 * lineSpace);
    EXPECT_EQ(scoreSystem->GetSystemStaffAt(1)->GetPosY(), 200 + 2 * lineSpace);
}

} // namespace
