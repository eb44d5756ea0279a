// A voice the builder could not fit into its bar leaves the bar marked as a wrong count, as a short one does,
// so that the export's warning names it.

#include "BuilderFixture.h"

namespace {

using OverfullVoicesTest = BuilderTest;

TEST_F(OverfullVoicesTest, AVoiceHoldingMoreThanItsMeterMarksItsBar)
{
    struct Case
    {
        const char* what;
        std::vector<int> shapes; // 2 half, 3 quarter
        unsigned char state;
    };
    const Case cases[] = {
        {"a bass holding five beats in 3/4", {2, 2, 3}, 3},
        {"a bass holding six beats in 3/4", {2, 2, 2}, 3},
        {"a bass filling its 3/4", {2, 3}, 0},
    };
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        std::vector<SEMMsg> bar{semkit::Clef(0, 0), semkit::Time(3, 4, false)};
        int x = 60;
        for (int shape : c.shapes) {
            bar.push_back(semkit::Chord(x, false, shape, {-4}));
            x += 90;
        }
        bar.push_back(semkit::Barline(x + 40));
        OneSystem(tree, {100}, {bar});
        Build(tree);
        CScBar* built = Bar(0, 0);
        ASSERT_NE(built, nullptr) << c.what;
        built->UpdateVoiceInfo(true);
        unsigned char voice = 0;
        for (CScBaseNote* note : Notes(built))
            voice = note->GetVoice();
        ASSERT_GT(voice, 0) << c.what;
        EXPECT_EQ(built->GetVoiceInfo(voice), c.state) << c.what;
    }
}

// Two groups of six beamed notes in 6/8, the second read with one beam fewer than the first (its lower beam
// lay on the staff's top line): the bar is over by half the second group, which takes the first's value.
TEST_F(OverfullVoicesTest, ABeamGroupReadWithABeamFewerThanItsTwinTakesItsValue)
{
    struct Case
    {
        const char* what;
        int firstBeams; // of the first group of six
        int secondBeams;
        int tail;                 // 0, or the shape of a chord after the groups (3 a quarter)
        bool oneBeam;             // both groups read as one beam
        QList<int> expectedTypes; // of the notes, in order (4 an eighth, 5 a sixteenth)
    };
    const QList<int> sixteenths{5, 5, 5, 5, 5, 5};
    const QList<int> eighths{4, 4, 4, 4, 4, 4};
    const Case cases[] = {
        {"sixteenths, then eighths", 2, 1, 0, false, sixteenths + sixteenths},
        {"sixteenths, then eighths, under one beam", 2, 1, 0, true, sixteenths + sixteenths},
        {"eighths, then sixteenths", 1, 2, 0, false, sixteenths + sixteenths},
        // Without a twin of the shorter value the excess may lie anywhere: the voice stays as read.
        {"eighths twice", 1, 1, 0, false, eighths + eighths},
        // The bar filled as read.
        {"sixteenths twice", 2, 2, 0, false, sixteenths + sixteenths},
        // Over by a quarter more than half a group: no group alone makes it fit.
        {"sixteenths, eighths and a quarter", 2, 1, 3, false, sixteenths + eighths + QList<int>{3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        std::vector<SEMMsg> bar{semkit::Clef(0, 0), semkit::Time(6, 8, false)};
        int x = 60;
        for (int g = 0; g < 2; ++g) {
            const int beams = g == 0 ? c.firstBeams : c.secondBeams;
            for (int k = 0; k < 6; ++k, x += 22) {
                // Under one beam the first group's beams run on into the second.
                const int left = k > 0 ? beams : c.oneBeam && g > 0 ? beams : 0;
                const int right = k < 5 || (c.oneBeam && g == 0) ? beams : 0;
                bar.push_back(semkit::Beamed(semkit::Chord(x, true, 3, {-2}), c.oneBeam ? 1 : g + 1,
                                             c.oneBeam ? 12 : 6, left, right));
            }
            x += 10;
        }
        if (c.tail > 0)
            bar.push_back(semkit::Chord(x + 10, true, c.tail, {-2}));
        bar.push_back(semkit::Barline(x + 60));
        OneSystem(tree, {100}, {bar});
        Build(tree);
        QList<int> types;
        for (CScBaseNote* note : Notes(Bar(0, 0)))
            types.append(note->GetNoteType());
        EXPECT_EQ(types, c.expectedTypes);
    }
}

// In 4/4 a quarter, two beamed eighths, three more under a beam of their own, an eighth and two sixteenths:
// over by an eighth as read, just half the pair, whose twin the sixteenths are. But the three eighths are a
// triplet whose number is not read yet (it may stand on a later page), and they hold the excess: the pair
// keeps its value.
TEST_F(OverfullVoicesTest, ABeamGroupBesideOneThatMayBeATripletKeepsItsValue)
{
    semkit::SemTree tree = DefaultTree();
    std::vector<SEMMsg> bar{semkit::Clef(0, 0), semkit::Time(4, 4, false), semkit::Chord(60, true, 3, {-2})};
    int x = 100;
    for (int k = 0; k < 2; ++k, x += 22)
        bar.push_back(semkit::Beamed(semkit::Chord(x, true, 3, {-2}), 1, 2, k > 0 ? 1 : 0, k < 1 ? 1 : 0));
    x += 10;
    for (int k = 0; k < 3; ++k, x += 22)
        bar.push_back(semkit::Beamed(semkit::Chord(x, true, 3, {-1}), 2, 3, k > 0 ? 1 : 0, k < 2 ? 1 : 0));
    bar.push_back(semkit::Chord(x + 10, true, 3, {0}, 1));
    x += 50;
    for (int k = 0; k < 2; ++k, x += 22)
        bar.push_back(semkit::Beamed(semkit::Chord(x, true, 3, {-2}), 3, 2, k > 0 ? 2 : 0, k < 1 ? 2 : 0));
    bar.push_back(semkit::Barline(x + 40));
    OneSystem(tree, {100}, {bar});
    Build(tree);
    QList<int> types;
    for (CScBaseNote* note : Notes(Bar(0, 0)))
        types.append(note->GetNoteType());
    EXPECT_EQ(types, (QList<int>{3, 4, 4, 4, 4, 4, 4, 5, 5}));
}

} // namespace
