// A page through the whole engine: chords of eight heads on one stem, reaching past the staff on
// both sides over ledger lines, come out with every head, stem up and stem down alike.

#include "recognition/engine/heads/HeadPage.h"

#include "platform/imaging/CxImage.h"
#include "recognition/engine/ResultTree.h"
#include "recognition/engine/core/EngineMemory.h"

#include <algorithm>
#include <vector>

using namespace headtest;

namespace {

constexpr int kSpace = 24;

class TallChordPage : public EnginePageTest
{
protected:
    TallChordPage() : EnginePageTest(kSpace) {}
};

// Row of a staff step on the staff drawn below (top line at row 200).
int StepRow(int nStep)
{
    return 200 + 2 * kSpace + kSpace / 2 * nStep;
}

// The steps of every chord of more than one head on the page, left to right, each sorted.
std::vector<std::vector<int>> Chords()
{
    return FirstStaffChordSteps([](const SEMChord& chord) { return chord.nNoteCount >= 2; });
}

TEST_F(TallChordPage, EightHeadsOnOneStemAreAllNotesOfTheChord)
{
    InstallHeadModel(m_templates);
    ResetRecognitionEngine();
    const int nWidth = 1400, nHeight = 700;
    MusicCanvas canvas(nWidth, nHeight, kSpace);
    for (int k = 0; k < 5; ++k)
        canvas.FillRect(199 + kSpace * k, 100, 201 + kSpace * k, 1300);
    // Heads a third apart in every space from the one below the first ledger line under the staff
    // to the one above the first ledger line over it: eight heads, more than a chord once held.
    const std::vector<int> steps = {-7, -5, -3, -1, 1, 3, 5, 7};
    const bool abStemUp[2] = {true, false};
    for (int c = 0; c < 2; ++c) {
        const int nLeft = 400 + 300 * c;
        InkBox box{};
        for (int nStep : steps)
            box = canvas.DrawHead(kBlackHead, nLeft, StepRow(nStep));
        for (int nLedger : {-6, 6})
            canvas.FillRect(StepRow(nLedger) - 1, nLeft - kSpace / 3, StepRow(nLedger) + 1,
                            box.nRight + kSpace / 3);
        if (abStemUp[c])
            canvas.FillRect(StepRow(-7) - 7 * kSpace / 2, box.nRight - 3, StepRow(7), box.nRight);
        else
            canvas.FillRect(StepRow(-7), nLeft, StepRow(7) + 7 * kSpace / 2, nLeft + 3);
    }
    // Single quarters after them, stems up.
    for (int i = 0; i < 3; ++i) {
        const int y = StepRow(i % 2 == 0 ? 1 : -2);
        InkBox box = canvas.DrawHead(kBlackHead, 950 + 110 * i, y);
        canvas.FillRect(y - 7 * kSpace / 2, box.nRight - 3, y, box.nRight);
    }
    canvas.FillRect(199, 1296, 201 + 4 * kSpace, 1300);
    ASSERT_NO_FATAL_FAILURE(RunEngineOnPage(PageImageOf(canvas.Image())));

    ASSERT_EQ(gOcrMusicData.m_nPageCount, 1);
    ASSERT_EQ(gOcrMusicData.pPages[0].nSystemCount, 1);
    const std::vector<std::vector<int>> expected = {steps, steps};
    EXPECT_EQ(Chords(), expected);
}

} // namespace
