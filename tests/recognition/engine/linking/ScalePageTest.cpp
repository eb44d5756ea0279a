// A page through the whole engine: a C-major scale in two bars comes out as two bars of chords.

#include "recognition/engine/heads/HeadPage.h"

#include "platform/imaging/CxImage.h"
#include "recognition/engine/ResultTree.h"
#include "recognition/engine/core/EngineMemory.h"

#include <cstring>

using namespace headtest;

namespace {

class ScalePage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RegisterMusicFonts());
        ResetRecognitionEngine();
        FreePageImages();
        m_templates = MeasureHeadTemplates();
        m_nBaseBlocks = GetEngineBlockCount();
    }
    void TearDown() override
    {
        ResetRecognitionEngine();
        FreePageImages();
        FreeOcrModel();
        EXPECT_EQ(GetEngineBlockCount(), m_nBaseBlocks);
    }

    // A staff of five two-pixel lines (space 20) at rows 200.. from column 100 to 1300, eight
    // quarters from C4 up with their stems, a barline after the fourth and one at the staff's end.
    static CxImage* DrawPage()
    {
        const int nWidth = 1400, nHeight = 600;
        MusicCanvas canvas(nWidth, nHeight, 20);
        for (int k = 0; k < 5; ++k)
            canvas.FillRect(200 + 20 * k, 100, 202 + 20 * k, 1300);
        for (int i = 0; i < 8; ++i) {
            int x = 300 + 120 * i + (i >= 4 ? 60 : 0);
            int y = 240 + 10 * (6 - i);
            InkBox box = canvas.DrawHead(kBlackHead, x, y);
            canvas.FillRect(y - 70, box.nRight - 3, y, box.nRight);
            if (i == 0)
                canvas.FillRect(299, x - 8, 302, box.nRight + 8); // C4's ledger line
        }
        canvas.FillRect(200, 800, 282, 803);
        canvas.FillRect(200, 1296, 282, 1300);
        const QImage& image = canvas.Image();
        auto* pImage = new CxImage;
        pImage->Create(nWidth, nHeight, 1);
        pImage->SetPaletteColor(0, 0, 0, 0);
        pImage->SetPaletteColor(1, 255, 255, 255);
        for (int y = 0; y < nHeight; ++y) {
            uint8_t* pRow = pImage->GetBits(nHeight - 1 - y);
            std::memset(pRow, 0xFF, static_cast<size_t>(pImage->GetEffWidth()));
            for (int x = 0; x < nWidth; ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    pRow[x >> 3] = static_cast<uint8_t>(pRow[x >> 3] & ~(0x80u >> (x & 7)));
        }
        return pImage;
    }

    std::vector<std::vector<uint8_t>> m_templates;
    int m_nBaseBlocks = 0;
};

int CountMessages(const SEMBar& bar, int nType)
{
    int n = 0;
    for (int m = 0; m < bar.nMsgCount; ++m)
        n += bar.pMsgs[m].nType == nType ? 1 : 0;
    return n;
}

TEST_F(ScalePage, TwoBarsOfAScaleGiveTwoBarsOfFourChords)
{
    InstallHeadModel(m_templates);
    ResetRecognitionEngine();
    CxImage* pImage = DrawPage();
    gPageWorkImage = pImage;
    gPageWorkImageCopy = new CxImage(*pImage);
    ASSERT_EQ(RunRecognitionEngine(), 1) << (GetLastEngineResult() ? GetLastEngineResult() : "");
    ASSERT_EQ(gOcrMusicData.m_nPageCount, 1);
    const SEMPage& page = gOcrMusicData.pPages[0];
    ASSERT_EQ(page.nSystemCount, 1);
    ASSERT_EQ(page.pSystems[0].nStaffCount, 1);
    const SEMStaff& staff = page.pSystems[0].pStaves[0];
    ASSERT_EQ(staff.nBarCount, 2);
    for (int b = 0; b < 2; ++b) {
        const SEMBar& bar = staff.pBars[b];
        EXPECT_EQ(CountMessages(bar, kMsgChord), 4) << "bar " << b;
        EXPECT_EQ(CountMessages(bar, kMsgBarline), 1) << "bar " << b;
        int nPitch = 6 - 4 * b;
        for (int m = 0; m < bar.nMsgCount; ++m) {
            if (bar.pMsgs[m].nType != kMsgChord)
                continue;
            const SEMChord& chord = bar.pMsgs[m].payload.chord;
            ASSERT_EQ(chord.nNoteCount, 1);
            EXPECT_EQ(chord.notes[0].nShape, 3) << "a black head";
            EXPECT_EQ(chord.notes[0].nPitchPos, nPitch--);
        }
    }
}

} // namespace
