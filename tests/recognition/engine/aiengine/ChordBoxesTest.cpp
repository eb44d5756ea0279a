// The box of a recognised bar line by its kind, and whether two chords hold the same pitches. The page's
// staff space is 20 pixels.

#include "recognition/engine/AnalysisPage.h"

#include "recognition/engine/ResultTree.h"
#include "recognition/engine/aiengine/ChordBoxes.h"
#include "recognition/engine/core/EngineNumeric.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace analysistest;

namespace {

class ChordBoxesTest : public AnalysisTest
{
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        gnPageStaffSpacing = 20 << 10;
    }
};

TEST_F(ChordBoxesTest, ABarLineBoxIsAsWideAsItsKindAndTwelveSpacesHigh)
{
    struct Case
    {
        int nType;
        int x;
        std::array<int, 4> box; // left, top, right, bottom
    };
    const Case cases[] = {
        {0, 500, {495, 380, 505, 620}}, // single: half a space
        {1, 500, {485, 380, 515, 620}}, // double: a space and a half
        {5, 500, {485, 380, 515, 620}}, // final
        {2, 500, {475, 380, 525, 620}}, // end repeat: two and a half spaces
        {3, 500, {475, 380, 525, 620}}, // start repeat
        {4, 500, {460, 380, 540, 620}}, // both repeats: four spaces
        {7, 500, {480, 380, 520, 620}}, // two spaces
        {6, 500, {493, 380, 507, 620}}, // any other kind: three quarters of a space
        {4, 20, {0, 380, 60, 620}},     // near the page's left edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.nType << " at " << c.x);
        SEMBarline barline{};
        barline.nType = c.nType;
        barline.posOrigCentre = SEMPoint{500, c.x};
        const EngineRect r = GetBarlineRect(barline);
        EXPECT_EQ((std::array<int, 4>{r.left, r.top, r.right, r.bottom}), c.box);
    }
}

SEMChord ChordOf(const std::vector<int>& pitches)
{
    SEMChord chord{};
    chord.nNoteCount = static_cast<int32_t>(pitches.size());
    for (size_t i = 0; i < pitches.size(); ++i)
        chord.notes[i].nPitchPos = pitches[i];
    return chord;
}

TEST_F(ChordBoxesTest, ChordsShareNotesWhenTheSmallerOnesPitchesAreAllInTheOther)
{
    struct Case
    {
        std::vector<int> a, b;
        bool bShare;
    };
    // The smaller chord is walked, whichever comes first.
    const Case cases[] = {
        {{-2, 0}, {-2, 0, 3}, true}, {{-2, 0, 3}, {-2, 0}, true}, {{-2, 1}, {-2, 0, 3}, false},
        {{0, 1}, {1, 0}, true},      {{0, 1}, {0, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.size() << " against " << c.b.size() << " notes");
        EXPECT_EQ(ChordsShareNotes(ChordOf(c.a), ChordOf(c.b)), c.bShare);
    }
}

} // namespace
