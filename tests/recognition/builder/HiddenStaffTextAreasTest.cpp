// The text areas of a page are measured to the staves it prints: a staff of the score that the page does not
// print stands hidden in its systems, and an area measured to it reached over the systems below.

#include "BuilderFixture.h"

#include <vector>

namespace {

using HiddenStaffTextAreasTest = BuilderTest;

struct TextAreas
{
    int nSystemTop = 0;
    int nSystemBottom = 0;
    int nSystemLeft = 0;
    int nStaveTop = 0;
    int nStaveBottom = 0;
};

bool operator==(const TextAreas& a, const TextAreas& b)
{
    return a.nSystemTop == b.nSystemTop && a.nSystemBottom == b.nSystemBottom &&
           a.nSystemLeft == b.nSystemLeft && a.nStaveTop == b.nStaveTop && a.nStaveBottom == b.nStaveBottom;
}

std::ostream& operator<<(std::ostream& out, const TextAreas& a)
{
    return out << "system " << a.nSystemTop << ".." << a.nSystemBottom << " from " << a.nSystemLeft
               << ", staves " << a.nStaveTop << ".." << a.nStaveBottom;
}

TEST_F(HiddenStaffTextAreasTest, TheAreasOfASystemEndAtTheStavesItShows)
{
    struct Case
    {
        const char* name;
        std::vector<int> tops;     // engine tops of the system's staves
        std::vector<int> hidden;   // of them, the staves the page does not show
        std::vector<int> shownTop; // the page of the shown staves alone
    };
    const Case cases[] = {
        {"the last of three staves hidden", {100, 200, 300}, {2}, {100, 200}},
        {"the last two of three hidden", {100, 200, 300}, {1, 2}, {100}},
        {"the first of two hidden", {100, 200}, {0}, {200}},
        {"a middle staff hidden", {100, 200, 300}, {1}, {100, 200, 300}},
    };
    auto areasOf = [this](const std::vector<int>& tops, const std::vector<int>& hidden) {
        score = std::make_unique<CScScore>();
        score->GetHeadSize()->SetPrintPaperWidth(210);
        score->GetHeadSize()->SetPrintPaperHeight(297);
        semkit::SemTree tree = DefaultTree();
        OneSystem(tree, tops, {{semkit::Barline(400)}});
        Build(tree);
        CScSystem* system = builder->GetPage() ? builder->GetPage()->GetSystemAt(0) : nullptr;
        EXPECT_TRUE(system);
        for (int k : hidden) {
            if (system && k < system->GetSystemStaffCount())
                system->GetSystemStaffAt(k)->SetVisible(false);
        }
        TextAreas areas;
        builder->GetSystemTextBounds(0, &areas.nSystemTop, &areas.nSystemBottom, &areas.nSystemLeft);
        builder->CalculateAllStaveBounds(&areas.nStaveTop, &areas.nStaveBottom);
        return areas;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextAreas shown = areasOf(c.shownTop, {});
        const TextAreas all = areasOf(c.tops, {});
        const TextAreas withHidden = areasOf(c.tops, c.hidden);
        EXPECT_EQ(withHidden, shown);
        // The fixture's staves are apart enough that the areas of the whole system are others.
        if (c.shownTop != c.tops) {
            EXPECT_FALSE(withHidden == all);
        }
    }
}

} // namespace
