// Loops of bold time-signature digits that the whole-note scan takes for rings.

#include "recognition/engine/heads/HeadPage.h"

#include "recognition/engine/aiengine/BitmapPreparation.h"
#include "recognition/engine/aiengine/DigitLoops.h"
#include "recognition/engine/aiengine/WholeNotes.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPainterPath>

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

// An 8 of a heavier face than ours: each loop fills its space from line to line and closes on its own
// there, its small hole standing upright. Beside it, the same two spaces hold a chord of two of our whole
// notes, whose holes lean: the chord keeps both heads, the 8 loses both of its rings.
TEST_F(DigitLoopsTest, UprightLoopsFillingTheirSpacesAreNoWholeNotes)
{
    MusicCanvas canvas(1100, 500, kSpace);
    const int nLeft = 560;
    const int nWidth = 2 * kSpace - 2;
    {
        QPainter painter(&canvas.Image());
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        for (int nSpaceBelow : {2, 3}) {
            // The loop's outer edge meets the lines above and below its space; the hole is a third of the
            // loop's width, upright, in its middle.
            const int nTopLine = kTop + nSpaceBelow * kSpace;
            QPainterPath loop;
            loop.setFillRule(Qt::OddEvenFill);
            loop.addEllipse(QRectF(nLeft, nTopLine + 1, nWidth, kSpace));
            loop.addEllipse(QRectF(nLeft + nWidth / 3.0, nTopLine + kSpace * 0.22, nWidth / 3.0, kSpace * 0.6));
            painter.drawPath(loop);
        }
    }
    const InkBox digit{nLeft, kTop + 2 * kSpace, nLeft + nWidth, kTop + 4 * kSpace + 2};
    canvas.FillRect(kTop, 520, kTop + 4 * kSpace + 2, 524);
    const InkBox chord = canvas.DrawHead(kWholeHead, 760, Row(1));
    canvas.DrawHead(kWholeHead, 760, Row(3));
    canvas.CopyToPage();

    FindWholeNotes();
    ASSERT_EQ(WholeHeadsBetween(digit.nLeft, digit.nRight).size(), 2u)
        << "the scan no longer takes the 8's loops for rings: the page shows nothing";
    ASSERT_EQ(WholeHeadsBetween(chord.nLeft, chord.nRight), (std::vector<int>{1, 3}));

    RemoveDigitLoopsReadAsWholeNotes();
    EXPECT_TRUE(WholeHeadsBetween(digit.nLeft, digit.nRight).empty());
    EXPECT_EQ(WholeHeadsBetween(chord.nLeft, chord.nRight), (std::vector<int>{1, 3}));
}

} // namespace
