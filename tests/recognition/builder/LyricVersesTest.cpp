#include "BuilderFixture.h"

#include "score/texts/CScLyricMsg.h"

namespace {

using LyricVersesTest = BuilderTest;

// Two systems of two staves each, one bar a staff: score staves 0 and 1, bars 0 (first system) and 1.
semkit::SemTree TwoSystemsOfTwoStaves()
{
    semkit::SemTree tree = DefaultTree();
    for (int top : {100, 400}) {
        const int system = tree.AddSystem(top, 40, 400, 124);
        for (int staffTop : {top, top + 60})
            tree.AddBar(system, tree.AddStaff(system, staffTop, BuilderTest::kStaffSize), {});
    }
    return tree;
}

TEST_F(LyricVersesTest, RowsAreNumberedFromTheTopOfEachSystemStaffWhateverOrderTheyWereFiledIn)
{
    semkit::SemTree tree = TwoSystemsOfTwoStaves();
    Build(tree);
    struct Syllable
    {
        int staff;
        int bar;
        int textTop; // model units; each text 40 high
        short verse; // expected
    };
    // Rows are filed in this order: under the first staff of the first system the lower row comes first.
    const Syllable kSyllables[] = {
        {0, 0, 600, 1},  {0, 0, 500, 0},  {0, 0, 604, 1}, // the third joins the lower row
        {1, 0, 900, 0},                                   // the second staff counts on its own
        {0, 1, 1800, 0}, {0, 1, 1900, 1},                 // the next system starts again at 0
        {1, 1, 2300, 0},
    };
    CLoadSem::LyricLines lines;
    QList<CScLyricMsg*> made;
    for (const Syllable& s : kSyllables) {
        CScBar* bar = Bar(s.staff, s.bar);
        ASSERT_TRUE(bar) << s.staff << " " << s.bar;
        auto* syllable = new CScLyricMsg(bar);
        bar->AddSubObject(syllable);
        made.append(syllable);
        CLoadSem::FileLyricSyllable(&lines, syllable, s.textTop, 40);
    }
    EXPECT_EQ(lines.size(), 6u);
    CLoadSem::NumberLyricVerses(&lines);
    for (int i = 0; i < made.size(); ++i)
        EXPECT_EQ(made[i]->GetVerse(), kSyllables[i].verse) << "syllable " << i;
}

TEST_F(LyricVersesTest, OfTwoRowsWithOneTopTheLaterIsNumberedAndTheEarlierKeepsItsVerse)
{
    semkit::SemTree tree = TwoSystemsOfTwoStaves();
    Build(tree);
    CScBar* bar = Bar(0, 0);
    ASSERT_TRUE(bar);
    auto syllable = [bar](short verse) {
        auto* made = new CScLyricMsg(bar);
        bar->AddSubObject(made);
        made->SetVerse(verse);
        return made;
    };
    CScLyricMsg* upper = syllable(0);
    CScLyricMsg* earlier = syllable(5);
    CScLyricMsg* later = syllable(5);
    CLoadSem::LyricLines lines;
    lines.push_back({100, 140, {upper}});
    lines.push_back({300, 340, {earlier}});
    lines.push_back({300, 360, {later}});
    CLoadSem::NumberLyricVerses(&lines);
    EXPECT_EQ(upper->GetVerse(), 0);
    EXPECT_EQ(later->GetVerse(), 1);
    EXPECT_EQ(earlier->GetVerse(), 5);

    // A page without rows changes nothing.
    CLoadSem::LyricLines none;
    CLoadSem::NumberLyricVerses(&none);
    EXPECT_EQ(later->GetVerse(), 1);
}

} // namespace
