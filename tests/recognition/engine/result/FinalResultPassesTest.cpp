// The final result passes over hand-filled tables: two staves of one system (staff space 20 px,
// top lines at rows 200 and 400, columns 100 to 1900), note heads and curves registered in the
// object position registry, found dynamic letters and hairpins.

#include "recognition/engine/HandStaffTable.h"

#include "recognition/engine/EnginePipeline.h"
#include "recognition/engine/ResultTree.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/lines/Hairpins.h"
#include "recognition/engine/lines/TracedCurves.h"
#include "recognition/engine/links/ObjectRegistry.h"
#include "recognition/engine/registry/FoundSymbols.h"
#include "recognition/engine/result/FinalResultPasses.h"
#include "recognition/engine/segments/BitStrings.h"
#include "recognition/engine/segments/ImageComponents.h"
#include "recognition/engine/segments/Segmentation.h"
#include "recognition/engine/staff/StaffConnections.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <vector>

using namespace enginetest;

namespace {

struct Head
{
    int nLeft;
    int nRight;
    int nRow;
    int nStaff;
};

class FinalResultPasses : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetRecognitionEngine();
        m_nBlocks = GetEngineBlockCount();
        FillStaffTable({{0, 100, 1900, 200.0, 20.0}, {0, 100, 1900, 400.0, 20.0}}, 2000, 3000);
        InitLnHeadpts();
        InitOcrMusicData("");
        AddOcrMusicPage("");
    }
    void TearDown() override
    {
        ResetRecognitionEngine();
        EXPECT_EQ(GetEngineBlockCount(), m_nBlocks);
    }

    static void AddHeads(const std::vector<Head>& heads)
    {
        int n = static_cast<int>(heads.size());
        EngineAllocOrThrow(&gNoteHeads.pstNote, n * static_cast<int>(sizeof(NoteHead)));
        gNoteHeads.nNoteNum = n;
        for (int i = 0; i < n; ++i) {
            NoteHead& h = gNoteHeads.pstNote[i];
            h.nLeft = heads[static_cast<size_t>(i)].nLeft;
            h.nRight = heads[static_cast<size_t>(i)].nRight;
            h.nRow = heads[static_cast<size_t>(i)].nRow;
            h.nStaff = heads[static_cast<size_t>(i)].nStaff;
            RegisterObjectPoint(4, i, h.nRow, h.nLeft);
            RegisterObjectPoint(5, i, h.nRow, h.nRight);
        }
    }

    // One curve from (row, column) to (row, column), bulging upwards.
    static void AddCurve(int y1, int x1, int y2, int x2)
    {
        EngineAllocOrThrow(&gCurves.pstCurve, static_cast<int>(sizeof(TracedCurve)));
        gCurves.nCurveNum = 1;
        TracedCurve& c = gCurves.pstCurve[0];
        c.nStartRow = y1;
        c.nStartColumn = x1;
        c.nEndRow = y2;
        c.nEndColumn = x2;
        c.nRadius = 30;
        c.bBulgesUp = 1;
        RegisterObjectPoint(10, 0, y1, x1);
    }

    static const SEMSystem& System() { return GetLastOcrPage()->pSystems[0]; }
    static const SEMStaff& Staff(int j) { return *GetOcrStaff(0, j); }

private:
    int m_nBlocks = 0;
};

TEST_F(FinalResultPasses, ASlurBetweenTwoNotesIsWrittenOnTheirStaff)
{
    AddHeads({{300, 320, 250, 0}, {600, 620, 250, 0}});
    AddCurve(235, 312, 235, 608);
    WriteSlurs();
    ASSERT_EQ(System().nSlurCount, 1);
}

TEST_F(FinalResultPasses, ASlurWhoseEndsFindNotesOfTwoStavesIsNotWritten)
{
    AddHeads({{300, 320, 250, 0}, {600, 620, 450, 1}});
    AddCurve(235, 312, 435, 608);
    WriteSlurs();
    EXPECT_EQ(System().nSlurCount, 0);
}

TEST_F(FinalResultPasses, ASlurWithANoteAtOneEndOnlyGoesToThatNotesStaff)
{
    AddHeads({{600, 620, 450, 1}});
    AddCurve(435, 200, 435, 608);
    WriteSlurs();
    EXPECT_EQ(System().nSlurCount, 1);
}

// However far the slur and dynamics passes get before an allocation is refused, what they leave is the
// result tree, which the engine's release frees: no list of their own stays behind.
TEST_F(FinalResultPasses, ARefusedAllocationInTheSlurAndDynamicsPassesLeavesOnlyTheResultTree)
{
    AddHeads({{300, 320, 250, 0}, {600, 620, 250, 0}});
    AddCurve(235, 312, 235, 608);
    AddFoundSymbol(300, 290, 312, 310, 302, 0, 300);
    AddFoundSymbol(314, 290, 326, 310, 302, 0, 300);
    IMAGEPIECE wedge{};
    wedge.nTop = 290;
    wedge.nLeft = 800;
    wedge.nHeight = 30;
    wedge.nWidth = 200;
    AddHairpin(wedge, 1);
    WriteSlurs(); // the registry's query buffer is the registry's, kept for the page: made before counting
    for (int nPass = 0; nPass < 2; ++nPass) {
        bool bDone = false;
        for (int nAllowed = 0; !bDone; ++nAllowed) {
            ASSERT_LT(nAllowed, 100) << "the pass never succeeded";
            ResetOcrMusicData();
            const int nBase = GetEngineBlockCount();
            InitOcrMusicData("");
            AddOcrMusicPage("");
            SetEngineAllocFailAfter(nAllowed);
            try {
                if (nPass == 0)
                    WriteSlurs();
                else
                    WriteDynamics();
                bDone = true;
            } catch (const OCRException&) {
            }
            SetEngineAllocFailAfter(-1);
            if (bDone) {
                EXPECT_EQ(nPass == 0 ? System().nSlurCount : Staff(0).nDynamicCount, nPass == 0 ? 1 : 2);
            }
            ResetOcrMusicData();
            EXPECT_EQ(GetEngineBlockCount(), nBase) << "pass " << nPass << ", allowed " << nAllowed;
        }
    }
}

TEST_F(FinalResultPasses, DynamicLettersSideBySideBecomeOneRecord)
{
    // "p" is kind 4: two make "pp" (3), three "ppp" (2); an "f" far away stays alone.
    AddFoundSymbol(300, 290, 312, 310, 302, 0, 300);
    AddFoundSymbol(314, 290, 326, 310, 302, 0, 300);
    AddFoundSymbol(900, 290, 912, 310, 302, 0, 300);
    AddFoundSymbol(914, 290, 926, 310, 302, 0, 300);
    AddFoundSymbol(928, 290, 940, 310, 302, 0, 300);
    WriteDynamics();
    const SEMStaff& staff = Staff(0);
    ASSERT_EQ(staff.nDynamicCount, 2);
    EXPECT_EQ(staff.pDynamics[0].nType, 3);
    EXPECT_EQ(staff.pDynamics[1].nType, 2);
    EXPECT_EQ(Staff(1).nDynamicCount, 0);
}

// A row of words printed in an italic text face, its top at (x, y) of the page, cut into the page's
// bitmap pieces as the engine cuts the ink it leaves to the classifier: one piece per 8-connected part.
// The answer holds, per letter of the text, the box of the piece that letter's advance covers most.
std::vector<EngineRect> AddWordPieces(const QString& text, int x, int y)
{
    QFont font(QStringLiteral("Liberation Serif"));
    font.setItalic(true);
    font.setPixelSize(40);
    const QFontMetrics metrics(font);
    QImage picture(metrics.horizontalAdvance(text) + 20, metrics.height() + 10, QImage::Format_Grayscale8);
    picture.fill(255);
    {
        QPainter painter(&picture);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(10, 5 + metrics.ascent(), text);
    }
    const int w = picture.width();
    const int h = picture.height();
    std::vector<int> label(static_cast<size_t>(w) * h, -1);
    std::vector<EngineRect> boxes;
    for (int r0 = 0; r0 < h; ++r0) {
        for (int c0 = 0; c0 < w; ++c0) {
            if (picture.pixelColor(c0, r0).value() >= 128 || label[size_t(r0) * w + c0] >= 0)
                continue;
            const int n = static_cast<int>(boxes.size());
            EngineRect box{c0, r0, c0, r0};
            std::vector<QPoint> stack{QPoint(c0, r0)}, ink;
            label[size_t(r0) * w + c0] = n;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                ink.push_back(p);
                box = {std::min(box.left, p.x()), std::min(box.top, p.y()), std::max(box.right, p.x()),
                       std::max(box.bottom, p.y())};
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int c = p.x() + dx, r = p.y() + dy;
                        if (c < 0 || r < 0 || c >= w || r >= h || label[size_t(r) * w + c] >= 0 ||
                            picture.pixelColor(c, r).value() >= 128)
                            continue;
                        label[size_t(r) * w + c] = n;
                        stack.push_back(QPoint(c, r));
                    }
                }
            }
            IMAGEPIECE piece = {y + box.top, x + box.left, box.bottom - box.top + 1, box.right - box.left + 1,
                                nullptr, -1, 0};
            EXPECT_EQ(AllocPieceBits(&piece), 1);
            for (const QPoint& p : ink) {
                const int bit = (p.y() - box.top) * piece.nWidth + (p.x() - box.left);
                piece.pdwBits[bit / 32] |= 1u << (bit % 32);
            }
            AppendBitmapPieceFromImagePiece(&piece);
            EngineFree(&piece.pdwBits);
            boxes.push_back({x + box.left, y + box.top, x + box.right, y + box.bottom});
        }
    }
    std::vector<EngineRect> letters;
    for (int i = 0; i < text.size(); ++i) {
        const int from = x + 10 + metrics.horizontalAdvance(text.left(i));
        const int to = x + 10 + metrics.horizontalAdvance(text.left(i + 1));
        EngineRect best{0, 0, -1, -1};
        int bestCover = 0;
        for (const EngineRect& b : boxes) {
            const int cover = std::min(b.right, to) - std::max(b.left, from);
            if (cover > bestCover && b.bottom - b.top > 10) {
                bestCover = cover;
                best = b;
            }
        }
        letters.push_back(best);
    }
    return letters;
}

bool PieceAt(const EngineRect& box)
{
    for (int i = 0; i < gpSemPageSymbols->nPieceCount; ++i) {
        const SEMBitmapPiece& piece = gpSemPageSymbols->pPieces[i];
        if (piece.x == box.left && piece.y == box.top)
            return true;
    }
    return false;
}

TEST_F(FinalResultPasses, ADynamicLetterWithinAWordIsALetterOfItAndKeepsItsInk)
{
    // Under the upper staff, where a tempo change over the lower staff stands. The letters the symbol
    // search took for dynamics: the "p" of "più" and of "poco", the "t" of "rit." read as an "f".
    struct Found
    {
        int nLetter;
        int nKind;
    };
    struct Case
    {
        const char* text;
        std::vector<Found> found;
        std::vector<int> dynamics; // the codes written, left to right
    };
    const Case cases[] = {
        {"più mosso", {{0, 302}}, {}},
        {"poco rit.", {{0, 302}, {7, 305}}, {}},
        {"tempo primo", {{3, 302}, {6, 302}}, {}},
        // Standing alone, or a word space before the word it qualifies, the letter is the dynamic.
        {"p", {{0, 302}}, {4}},
        {"p dolce", {{0, 302}}, {4}},
        // The letters of one dynamic are no word, whether the search found them all or not.
        {"pp", {{0, 302}, {1, 302}}, {3}},
        {"fz", {{0, 305}}, {7}},
        {"sfz", {{1, 305}}, {7}},
        {"fp", {{0, 305}, {1, 302}}, {11}},
        {"sfp", {{1, 305}, {2, 302}}, {11}},
        // The r of an "rf" taken for a p is a letter of the mark, no "p" of its own.
        {"rf", {{0, 302}, {1, 305}}, {7}},
        // An "f" and a "p" printed apart, as under two neighbouring notes, are two marks.
        {"f   p", {{0, 305}, {4, 302}}, {7, 4}},
        {"p   f", {{0, 302}, {4, 305}}, {4, 7}},
    };
    for (const Case& c : cases) {
        ResetRecognitionEngine();
        FillStaffTable({{0, 100, 1900, 200.0, 20.0}, {0, 100, 1900, 400.0, 20.0}}, 2000, 3000);
        InitLnHeadpts();
        InitOcrMusicData("");
        AddOcrMusicPage("");
        CreatePageSymbolLists();
        const std::vector<EngineRect> letters = AddWordPieces(QString::fromUtf8(c.text), 400, 275);
        for (const Found& f : c.found) {
            const EngineRect& r = letters.at(static_cast<size_t>(f.nLetter));
            ASSERT_LT(r.left, r.right) << c.text;
            // The search's box holds the glyph with a pixel to spare.
            AddFoundSymbol(r.left - 1, r.top - 1, r.right + 1, r.bottom + 1, f.nKind, 0, r.bottom);
        }
        WriteDynamics();
        std::vector<int> written;
        for (int j = 0; j < 2; ++j) {
            for (int k = 0; k < Staff(j).nDynamicCount; ++k)
                written.push_back(Staff(j).pDynamics[k].nType);
        }
        EXPECT_EQ(written, c.dynamics) << c.text;
        // A letter of a word stays in the pieces the text reader is handed; a dynamic's ink does not.
        for (const Found& f : c.found)
            EXPECT_EQ(PieceAt(letters.at(static_cast<size_t>(f.nLetter))), c.dynamics.empty()) << c.text;
    }
}

TEST_F(FinalResultPasses, AHairpinIsADynamicOfTheWedgeKind)
{
    IMAGEPIECE wedge{};
    wedge.nTop = 290;
    wedge.nLeft = 400;
    wedge.nHeight = 30;
    wedge.nWidth = 200;
    AddHairpin(wedge, 1);
    wedge.nLeft = 800;
    AddHairpin(wedge, 0);
    WriteDynamics();
    const SEMStaff& staff = Staff(0);
    ASSERT_EQ(staff.nDynamicCount, 2);
    EXPECT_EQ(staff.pDynamics[0].nType, 1);
    EXPECT_EQ(staff.pDynamics[1].nType, 0);
}

TEST_F(FinalResultPasses, StaffChoiceOfDynamicsAndEndings)
{
    // Halfway between two staves of one system: the staff above.
    EXPECT_EQ(ChooseDynamicStaff(340, 500), 0);
    // Just above the second staff: the staff below.
    EXPECT_EQ(ChooseDynamicStaff(390, 500), 1);
    // Far below the last staff: none.
    EXPECT_EQ(ChooseDynamicStaff(1000, 500), -1);
    // Closer to the staff below but not three times closer: neither staff.
    EXPECT_EQ(ChooseDynamicStaff(345, 500), -1);
    EXPECT_EQ(ChooseEndingStaff(345, 500), -1);
    EXPECT_EQ(ChooseEndingStaff(385, 500), 1);
    // No ending line is ever found: the pass writes nothing.
    WriteEndings();
    WriteLyricLines();
    EXPECT_EQ(Staff(0).nEndingCount, 0);
    EXPECT_EQ(Staff(0).nLyricLineCount, 0);
}

TEST_F(FinalResultPasses, TextsGoToTheNearerStaffWithinTheirColumns)
{
    // Bottom line of the first staff at row 280, top line of the second at 400, columns 100 .. 1899.
    const struct
    {
        int nTop, nLeft, nBottom, nRight, nHeightValue, nStaff;
    } cases[] = {
        {300, 500, 310, 600, 0, 0},         // just below the first staff
        {385, 500, 395, 600, 0, 1},         // just above the second
        {335, 500, 345, 600, 0, 0},         // halfway: the staff above
        {365, 500, 375, 600, 0, 1},         // nearer the second ...
        {365, 500, 375, 600, 30 * 3072, 0}, // ... unless its height lifts it halfway
        {145, 500, 155, 600, 0, 0},         // above every staff
        {675, 500, 685, 600, 0, 1},         // ten spaces below the last staff
        {676, 500, 686, 600, 0, -1},        // more than ten
        {335, 1950, 345, 1990, 0, -1},      // right of every staff
        {335, 0, 345, 100, 0, -1},          // ending where the staves begin
        {335, 0, 345, 101, 0, 0},           // reaching into them
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseTextStaff(c.nTop, c.nLeft, c.nBottom, c.nRight, c.nHeightValue), c.nStaff)
            << c.nTop << " " << c.nLeft << " " << c.nHeightValue;
}

TEST_F(FinalResultPasses, AHeadBesideATextDrawsItToTheHeadsStaff)
{
    AddHeads({{540, 560, 345, 1}, {200, 220, 336, 0}});
    // Halfway between the staves, with a head of the lower staff just below the text's middle.
    EXPECT_EQ(ChooseTextStaff(335, 500, 345, 600, 0), 1);
    // A head of the upper staff further off the text's columns weighs its distance too.
    EXPECT_EQ(ChooseTextStaff(335, 240, 345, 300, 0), 0);
}

} // namespace
