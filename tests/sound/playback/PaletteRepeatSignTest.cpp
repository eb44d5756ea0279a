// The palette's measure-repeat signs played: the bars a sign emptied play the bars they repeat.

#include "ScoreToMidiFixture.h"

#include "score/barsymbols/CScRepeatMsg.h"
#include "score/services/ScEditorHost.h"

#include <vector>

namespace {

class PaletteRepeatSignTest : public ScoreToMidiTest
{
protected:
    // The keys heard in each bar of the first staff; every bar of a whole note of key 60 + its index.
    std::vector<std::vector<int>> HeardBars(int bars)
    {
        std::vector<std::vector<int>> heard(static_cast<size_t>(bars));
        const kit::SmfFile file = Export();
        if (file.tracks.size() < 2)
            return heard;
        for (const Note& note : NoteOns(file.tracks[1])) {
            const size_t bar = note.tick / 1920u;
            if (bar < heard.size())
                heard[bar].push_back(note.key);
        }
        return heard;
    }
};

TEST_F(PaletteRepeatSignTest, ATwoBarSignOnBarsSevenAndEightPlaysBarsFiveAndSix)
{
    MakeScore({1}, 9);
    for (int b = 0; b < 9; ++b)
        AddNote(staves[0]->GetBarAt(b), 0, 1, 60 + b);
    // Nobody is asked in a test: the bars are empty of notes only once the sign clears them.
    struct Agree : HeadlessScEditorHost
    {
        bool AskOkCancel(const QString&) override { return true; }
    } host;
    ScEditorHost::Register(&host);
    CScRepeatMsg two;
    two.SetKind(1);
    ASSERT_TRUE(two.PlaceWithQuestion(staves[0]->GetBarAt(6)));
    CScRepeatMsg one;
    ASSERT_TRUE(one.PlaceWithQuestion(staves[0]->GetBarAt(8)));
    ScEditorHost::Reset();
    const std::vector<std::vector<int>> heard = HeardBars(9);
    const std::vector<std::vector<int>> expected = {{60}, {61}, {62}, {63}, {64}, {65}, {64}, {65}, {65}};
    EXPECT_EQ(heard, expected);
}

} // namespace
