// A page through the whole engine: two grace chords of small heads, beamed, the second set against
// the first one's stem, before full-size quarters, come out as two chords with all their heads.

#include "recognition/engine/heads/HeadPage.h"

#include "platform/imaging/CxImage.h"
#include "recognition/engine/ResultTree.h"
#include "recognition/engine/core/EngineMemory.h"

#include <algorithm>
#include <vector>

using namespace headtest;

namespace {

constexpr int kSpace = 24;

class GraceChordPage : public EnginePageTest
{
protected:
    GraceChordPage() : EnginePageTest(kSpace) {}
};

constexpr double kSmall = 0.65; // the size the small-head templates are measured at

// Row of a staff step on the staff drawn below (top line at row 200).
int StepRow(int nStep)
{
    return 200 + 2 * kSpace + kSpace / 2 * nStep;
}

// The steps of every chord of small heads on the page, left to right, each sorted.
std::vector<std::vector<int>> SmallChords()
{
    return FirstStaffChordSteps([](const SEMChord& chord) { return chord.notes[0].nShape == 4; });
}

TEST_F(GraceChordPage, CloseSetGraceChordsKeepAllTheirHeads)
{
    InstallHeadModel(m_templates);
    ResetRecognitionEngine();
    const int nWidth = 1400, nHeight = 600;
    MusicCanvas canvas(nWidth, nHeight, kSpace);
    for (int k = 0; k < 5; ++k)
        canvas.FillRect(199 + kSpace * k, 100, 201 + kSpace * k, 1300);
    // Two grace chords a sixth wide, stems up on the right two spaces and a half above the upper
    // head, joined by two beams; the second chord's heads stand three pixels from the first one's
    // stem, within the reach at which the linking joins a head to a stem.
    const int aaSteps[2][2] = {{4, -1}, {2, -3}};
    int nLeft = 400;
    int anStem[2] = {0, 0};
    int nStemTop = StepRow(-3) - 5 * kSpace / 2;
    for (int c = 0; c < 2; ++c) {
        int nRight = 0;
        for (int nStep : aaSteps[c])
            nRight = std::max(nRight, canvas.DrawHead(kBlackHead, nLeft, StepRow(nStep), kSmall).nRight);
        canvas.FillRect(nStemTop, nRight - 2, StepRow(aaSteps[c][0]), nRight);
        anStem[c] = nRight;
        nLeft = nRight + 3;
    }
    for (int nBeam = 0; nBeam < 2; ++nBeam)
        canvas.FillRect(nStemTop + 8 * nBeam, anStem[0] - 2, nStemTop + 8 * nBeam + 4, anStem[1]);
    // Full-size quarters after them, stems up.
    for (int i = 0; i < 4; ++i) {
        const int y = StepRow(i % 2 == 0 ? 1 : -2);
        InkBox box = canvas.DrawHead(kBlackHead, 520 + 160 * i, y);
        canvas.FillRect(y - 7 * kSpace / 2, box.nRight - 3, y, box.nRight);
    }
    canvas.FillRect(199, 1296, 201 + 4 * kSpace, 1300);
    ASSERT_NO_FATAL_FAILURE(RunEngineOnPage(PageImageOf(canvas.Image())));

    ASSERT_EQ(gOcrMusicData.m_nPageCount, 1);
    ASSERT_EQ(gOcrMusicData.pPages[0].nSystemCount, 1);
    const std::vector<std::vector<int>> expected = {{-1, 4}, {-3, 2}};
    EXPECT_EQ(SmallChords(), expected);
}

} // namespace
