// Loops of bold time-signature digits that the whole-note scan takes for rings.

#include "recognition/engine/heads/HeadPage.h"

#include "recognition/engine/aiengine/BitmapPreparation.h"
#include "recognition/engine/aiengine/DigitLoops.h"
#include "recognition/engine/aiengine/WholeNotes.h"

#include <gtest/gtest.h>

#include <vector>

using namespace analysistest;
using namespace headtest;

namespace {

constexpr int kTop = 200;
constexpr int kSpace = 20;
constexpr ushort kDigitZero = 0xF030;

struct Signature
{
    int nLeft;
    int nUpper;
    int nLower;
};

class DigitLoopsTest : public AnalysisTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RegisterMusicFonts());
        AnalysisTest::SetUp();
        MakePage(1100, 500);
        AddStaff(kTop, kSpace, 60, 1040, 0, 2, true); // the lines stay on the page when whole notes are sought
        BuildHeadPositionLines();
    }
    static int Row(int nStep) { return FixToInt(GetStaffStepY(0, nStep, 500)); }

    static std::vector<int> WholeHeadsBetween(int nLeft, int nRight)
    {
        std::vector<int> heads;
        for (int i = 0; i < GetNoteCount(); ++i) {
            const NoteHead& head = gNoteHeads.pstNote[i];
            if (head.nKind == 2 && head.nRight > nLeft && head.nLeft < nRight)
                heads.push_back(head.nStep);
        }
        return heads;
    }
};

// 4/4 at the staff's start, 6/8 and 3/8 after bar lines, each digit filling two spaces as a signature's
// do; between them chords of two whole notes a third apart in the spaces, touching the line between
// them from either side as the two loops of an 8 do.
TEST_F(DigitLoopsTest, SignatureDigitsMakeNoWholeNotesAndChordsKeepBothHeads)
{
    MusicCanvas canvas(1100, 500, kSpace);
    const int nUpperCentre = kTop + kSpace + 1; // the middle of the second line
    const int nLowerCentre = kTop + 3 * kSpace + 1;
    const Signature signatures[] = {{80, 4, 4}, {560, 6, 8}, {860, 3, 8}};
    std::vector<InkBox> digits;
    for (const Signature& sig : signatures) {
        digits.push_back(canvas.DrawHead(kDigitZero + sig.nUpper, sig.nLeft, nUpperCentre));
        digits.push_back(canvas.DrawHead(kDigitZero + sig.nLower, sig.nLeft, nLowerCentre));
    }
    canvas.FillRect(kTop, 520, kTop + 4 * kSpace + 2, 524);
    canvas.FillRect(kTop, 820, kTop + 4 * kSpace + 2, 824);
    const InkBox middle = canvas.DrawHead(kWholeHead, 260, Row(-1));
    canvas.DrawHead(kWholeHead, 260, Row(1));
    const InkBox high = canvas.DrawHead(kWholeHead, 700, Row(-3));
    canvas.DrawHead(kWholeHead, 700, Row(-1));
    canvas.CopyToPage();

    FindWholeNotes();
    int nDigitRings = 0;
    for (const InkBox& digit : digits)
        nDigitRings += static_cast<int>(WholeHeadsBetween(digit.nLeft, digit.nRight).size());
    ASSERT_GT(nDigitRings, 0) << "the scan no longer takes a digit's loop for a ring: the page shows nothing";

    RemoveDigitLoopsReadAsWholeNotes();
    for (const InkBox& digit : digits)
        EXPECT_TRUE(WholeHeadsBetween(digit.nLeft, digit.nRight).empty()) << "digit at " << digit.nLeft;
    EXPECT_EQ(WholeHeadsBetween(middle.nLeft, middle.nRight), (std::vector<int>{-1, 1}));
    EXPECT_EQ(WholeHeadsBetween(high.nLeft, high.nRight), (std::vector<int>{-3, -1}));
}

} // namespace
