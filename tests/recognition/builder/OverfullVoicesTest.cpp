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

} // namespace
