// A page through the whole engine: a C-major scale in two bars comes out as two bars of chords.

#include "recognition/engine/heads/HeadPage.h"

#include "platform/imaging/CxImage.h"
#include "recognition/engine/ResultTree.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/core/SymbolTemplates.h"

#include <cstring>

using namespace headtest;

namespace {

// Draws pages in memory, runs the recognition engine on them and checks the messages it leaves in
// gOcrMusicData. The first test installs the fixture's head templates and reads the page from
// DrawPage. The second builds its own model, joining those templates with symbol templates that
// MeasureSymbolTemplate takes from drawn glyphs. Both put the model in place and reset the engine
// before the run, and read the results only after it.
class ScalePage : public EnginePageTest
{
protected:
    // A staff of five two-pixel lines (space 20) at rows 200.. from column 100 to 1300, eight
    // quarters from C4 up with their stems, a barline after the fourth and one at the staff's end.
    static CxImage* DrawPage()
    {
        const int nWidth = 1400, nHeight = 600;
        MusicCanvas canvas(nWidth, nHeight, 20);
        for (int k = 0; k < 5; ++k)
            canvas.FillRect(200 + 20 * k, 100, 202 + 20 * k, 1300);
        for (int i = 0; i < 8; ++i) {
            // The extra 60 px open a gap for the barline at column 800: head 3 starts at 660 and
            // head 4 at 840.
            int x = 300 + 120 * i + (i >= 4 ? 60 : 0);
            // One step is half a space, 10 px, counted from the middle line at row 240. The first
            // head lies at row 300, six steps below it, and the last at row 230, one step above.
            int y = 240 + 10 * (6 - i);
            InkBox box = canvas.DrawHead(kBlackHead, x, y);
            canvas.FillRect(y - 70, box.nRight - 3, y, box.nRight);
            if (i == 0)
                canvas.FillRect(299, x - 8, 302, box.nRight + 8); // C4's ledger line
        }
        canvas.FillRect(200, 800, 282, 803);
        canvas.FillRect(200, 1296, 282, 1300);
        return PageImageOf(canvas.Image());
    }
};

constexpr ushort kGClef = 0xF026;
constexpr ushort kDigitFour = 0xF034;
constexpr ushort kSharp = 0xF0A9;
constexpr ushort kDot = 0xF0A7;
constexpr ushort kStaccato = 0xF04E;

// A symbol template measured on the glyph drawn alone at staff space nSpace with the engine's own
// feature functions; it accepts sizes from 0.7 to 1.4 times the drawn one.
std::vector<uint8_t> MeasureSymbolTemplate(int nId, int nKind, ushort nCode, int nSpace)
{
    MusicCanvas canvas(12 * nSpace, 12 * nSpace, nSpace);
    InkBox ink = canvas.DrawHead(nCode, 2 * nSpace, 6 * nSpace);
    const QImage& image = canvas.Image();
    // The box's right and bottom edges are exclusive, so plain differences give the size and the
    // loops below stop one short of them.
    int w = ink.nRight - ink.nLeft;
    int h = ink.nBottom - ink.nTop;
    std::vector<uint8_t> bytes(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bytes[static_cast<size_t>(y) * w + x] =
                qGray(image.pixel(ink.nLeft + x, ink.nTop + y)) < 128 ? 1 : 0;
    uint8_t features[kSymbolFeatureBytes];
    // The staff space goes in with ten fractional bits: 20 px becomes 20480.
    MakeSymbolFeatures(features, bytes.data(), w, h, nSpace << 10);
    std::vector<uint8_t> record(260, 0);
    PutInt(record, 0, nId);
    PutInt(record, 40, nKind);
    // Each feature takes two bytes, its value and then a 60. The pairs start at byte 56 and must
    // end before the four further ones at 236, which leaves room for 90.
    for (int i = 0; i < kFeatureGridBytes; ++i) {
        record[static_cast<size_t>(56 + 2 * i)] = features[i];
        record[static_cast<size_t>(57 + 2 * i)] = 60;
    }
    for (int i = 0; i < 4; ++i) {
        record[static_cast<size_t>(236 + 2 * i)] = features[kFeatureGridBytes + i];
        record[static_cast<size_t>(237 + 2 * i)] = 60;
    }
    // Size limits are in hundredths of a staff space. A glyph 50 px wide at space 20 gives 175 and
    // 351; the added 1 keeps the truncating division from lowering the upper limit.
    PutInt(record, 244, w * 70 / nSpace);
    PutInt(record, 248, w * 140 / nSpace + 1);
    PutInt(record, 252, h * 70 / nSpace);
    PutInt(record, 256, h * 140 / nSpace + 1);
    return record;
}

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
    // A fatal failure inside the helper would only leave the helper; the macro ends this test too,
    // before any result is read.
    ASSERT_NO_FATAL_FAILURE(RunEngineOnPage(DrawPage()));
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
        // Positions count down the staff from the middle line, so a rising scale falls by one per
        // chord: 6, 5, 4, 3 in the first bar and 2, 1, 0, -1 in the second. This also checks that
        // chords come in page order.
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

// The whole page with a treble clef and a 4/4 time signature, read with a template set made here.
TEST_F(ScalePage, AScaleInFourFourOnATrebleStaffGivesItsClefTimeAndBars)
{
    BuildMathTables();
    struct Glyph
    {
        int nKind;
        ushort nCode;
    } glyphs[] = {{58, kGClef}, {404, kDigitFour}, {46, kSharp}, {48, kDot}, {49, kStaccato}};
    ModelWriter writer;
    for (const auto& head : m_templates)
        writer.AddHeadTemplate(head.data());
    int nId = 0;
    // Ids run from 0 in table order. The sharp, dot and staccato get templates although the page
    // shows none of them.
    for (const Glyph& glyph : glyphs)
        writer.AddSymbolTemplate(MeasureSymbolTemplate(nId++, glyph.nKind, glyph.nCode, 20).data());
    std::vector<uint8_t> model;
    ASSERT_TRUE(writer.Build(&model));
    // The vector lives until the test ends, so the model bytes outlast the engine run.
    ASSERT_TRUE(SetOcrModelData(model.data(), static_cast<int>(model.size())));
    ResetRecognitionEngine();

    const int nWidth = 1400, nHeight = 600;
    MusicCanvas canvas(nWidth, nHeight, 20);
    for (int k = 0; k < 5; ++k)
        canvas.FillRect(200 + 20 * k, 100, 202 + 20 * k, 1300);
    canvas.DrawHead(kGClef, 110, 241);
    // Both digits share column 190, centred on the second and fourth staff lines.
    canvas.DrawHead(kDigitFour, 190, 221);
    canvas.DrawHead(kDigitFour, 190, 261);
    for (int i = 0; i < 8; ++i) {
        int x = 360 + 110 * i + (i >= 4 ? 40 : 0);
        int y = 240 + 10 * (6 - i);
        InkBox box = canvas.DrawHead(kBlackHead, x, y);
        canvas.FillRect(y - 70, box.nRight - 3, y, box.nRight);
        if (i == 0)
            canvas.FillRect(299, x - 8, 302, box.nRight + 8);
    }
    canvas.FillRect(200, 790, 282, 793);
    canvas.FillRect(200, 1296, 282, 1300);
    ASSERT_NO_FATAL_FAILURE(RunEngineOnPage(PageImageOf(canvas.Image())));

    const SEMStaff& staff = gOcrMusicData.pPages[0].pSystems[0].pStaves[0];
    ASSERT_EQ(staff.nBarCount, 2);
    for (int b = 0; b < 2; ++b) {
        EXPECT_EQ(CountMessages(staff.pBars[b], kMsgChord), 4) << "bar " << b;
        EXPECT_EQ(CountMessages(staff.pBars[b], kMsgBarline), 1) << "bar " << b;
    }
    const SEMBar& first = staff.pBars[0];
    int nClefs = 0, nTimes = 0;
    for (int m = 0; m < first.nMsgCount; ++m) {
        if (first.pMsgs[m].nType == kMsgClef) {
            ++nClefs;
            EXPECT_EQ(first.pMsgs[m].payload.clef.nShape, 0);
        }
        if (first.pMsgs[m].nType == kMsgTimeSign) {
            ++nTimes;
            EXPECT_EQ(first.pMsgs[m].payload.timeSign.nTopNumber, 4);
            EXPECT_EQ(first.pMsgs[m].payload.timeSign.nBottomNumber, 4);
        }
    }
    // The checks inside the loop pass unnoticed when no such message exists, so the counts prove
    // that each sign was found exactly once.
    EXPECT_EQ(nClefs, 1);
    EXPECT_EQ(nTimes, 1);
    EXPECT_EQ(MakeTimeSigCode(404, 404), 1042);
}

} // namespace
