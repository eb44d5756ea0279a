// Ledger lines on one-bit pages drawn with QPainter over a hand-made staff.

#include "recognition/engine/AnalysisPage.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/links/ObjectRegistry.h"
#include "recognition/engine/staff/LedgerLines.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <vector>

using namespace analysistest;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 400;
constexpr int kTopLine = 200; // rows 200-201; the staff space is 20 px

// Copies the drawing's dark pixels onto the engine page.
void CopyToPage(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                SetPagePixel(y, x, 1);
}

QImage WhiteImage()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

std::vector<int> Found(int nKind)
{
    tagRECT rect = {0, 0, GetPageWidth(), GetPageHeight()};
    int* pnOut = nullptr;
    int n = FindObjectsInRect(nKind, &rect, &pnOut);
    std::vector<int> result(pnOut, pnOut + n);
    EngineFree(&pnOut);
    std::sort(result.begin(), result.end());
    return result;
}

class LedgerLines : public AnalysisTest
{
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        MakePage(kWidth, kHeight);
        AddStaff(kTopLine, 20, 100, 700, 0);
    }
};

TEST_F(LedgerLines, ANoteTwoLedgerLinesAboveTheStaffGivesTwoRegisteredLines)
{
    QImage image = WhiteImage();
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        // Ledger lines one and two staff spaces above the top line, 2.5 staff spaces long.
        painter.drawRect(300, kTopLine - 21, 50, 3);
        painter.drawRect(300, kTopLine - 41, 50, 3);
        // A head on the upper one with its stem down into the staff.
        painter.drawEllipse(QPoint(325, kTopLine - 40), 13, 10);
        painter.drawRect(336, kTopLine - 40, 2, 75);
        // 15 pixels of ink where a ledger line would be: too short for one.
        painter.drawRect(500, kTopLine - 21, 15, 3);
    }
    CopyToPage(image);
    InitLnHeadpts();
    ASSERT_EQ(FragmentImage(), 0);

    ASSERT_EQ(GetLedgerCount(), 2);
    std::vector<int> steps;
    for (int i = 0; i < 2; ++i) {
        LedgerInfo info = GetLedgerInfo(i);
        EXPECT_EQ(info.nStaff, 0);
        steps.push_back(info.nStep);
        EXPECT_NEAR(GetLedgerLeft(i), 300, 1);
        EXPECT_NEAR(GetLedgerRight(i), 350, 1);
        EXPECT_NEAR(info.nRow, info.nStep == -6 ? kTopLine - 20 : kTopLine - 40, 1);
        EXPECT_EQ(GetLedgerCost(i), kLedgerCost);
    }
    std::sort(steps.begin(), steps.end());
    EXPECT_EQ(steps, (std::vector<int>{-8, -6}));
    EXPECT_EQ(Found(2), (std::vector<int>{0, 1}));
    EXPECT_EQ(Found(3), (std::vector<int>{0, 1}));

    UnregisterLedgerLine(0);
    EXPECT_EQ(Found(2), std::vector<int>{1});
    EXPECT_THROW(GetLedgerY(2), OCRException);
}

TEST_F(LedgerLines, ErasingALineKeepsTheStrokesThatCrossIt)
{
    QImage image = WhiteImage();
    {
        QPainter painter(&image);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRect(300, kTopLine + 99, 50, 3); // the first ledger line below the staff
        painter.drawRect(320, kTopLine + 70, 2, 60); // a stem through it
    }
    CopyToPage(image);
    InitLnHeadpts();
    ASSERT_EQ(FragmentImage(), 0);
    ASSERT_EQ(GetLedgerCount(), 1);
    EXPECT_EQ(GetLedgerInfo(0).nStep, 6);
    EraseLedgerLine(0);
    EXPECT_EQ(CountBlackInRect(kTopLine + 95, 300, kTopLine + 105, 320), 0);
    EXPECT_EQ(CountBlackInRect(kTopLine + 95, 322, kTopLine + 105, 350), 0);
    EXPECT_EQ(CountBlackInRect(kTopLine + 70, 320, kTopLine + 130, 322), 120) << "the stem stays whole";
}

// A sharp before a head above the first ledger line: its lower cross bar slants down into the line's
// left end. The line must stop where its own thin ink starts, or erasing it takes the bar off the sign.
TEST_F(LedgerLines, ASharpsCrossBarMeetingTheLineEndStaysOffTheLine)
{
    constexpr int kBarEndTop = 177; // top row of the lower bar's right end; the line's rows are 179-181
    QImage image = WhiteImage();
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRect(300, kTopLine - 21, 50, 3);             // the ledger line
        painter.drawEllipse(QPoint(325, kTopLine - 30), 13, 10); // a head above it
        painter.drawRect(311, kTopLine - 30, 2, 75);             // its stem down
        for (int dy : {0, -20}) {                                // the lower and the upper bar
            const int t = kBarEndTop + dy;
            const QPoint bar[] = {{278, t + 4}, {302, t}, {302, t + 5}, {278, t + 9}};
            painter.drawPolygon(bar, 4);
        }
        painter.drawRect(283, kBarEndTop - 40, 2, 58); // the uprights
        painter.drawRect(293, kBarEndTop - 45, 2, 58);
    }
    CopyToPage(image);
    const int nBarInk = CountBlackInRect(kBarEndTop - 2, 278, kBarEndTop + 12, 299);
    InitLnHeadpts();
    ASSERT_EQ(FragmentImage(), 0);
    int nLine = -1;
    for (int i = 0; i < GetLedgerCount(); ++i)
        if (GetLedgerInfo(i).nStep == -6 && GetLedgerRight(i) >= 340)
            nLine = i;
    ASSERT_GE(nLine, 0);
    EXPECT_GE(GetLedgerLeft(nLine), 298);
    EXPECT_NEAR(GetLedgerRight(nLine), 350, 1);
    EraseLedgerLine(nLine);
    EXPECT_GE(CountBlackInRect(kBarEndTop - 2, 278, kBarEndTop + 12, 299), nBarInk * 9 / 10)
        << "the sign keeps its lower bar";
}

// A sharp before a head under the first ledger line below the staff, printed bold (a blurred copy): its
// upper bar lies on that line's row and runs into the line's left end, its lower bar on the second ledger
// row. Neither bar is line: erasing the ledger lines leaves the sign its bars.
TEST_F(LedgerLines, ABoldSharpsBarsOnTwoLedgerRowsAreNoLines)
{
    constexpr int kLine = kTopLine + 100; // the first ledger line below, rows 299-301
    QImage image = WhiteImage();
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRect(300, kLine - 1, 40, 3);              // the ledger line
        painter.drawEllipse(QPoint(320, kLine + 11), 13, 10); // the head hanging from it
        painter.drawRect(331, kLine - 60, 2, 71);             // its stem up
        for (int yEnd : {kLine - 2, kLine + 16}) {            // the upper and the lower bar, rising rightward
            const QPoint bar[] = {{276, yEnd + 4}, {300, yEnd}, {300, yEnd + 7}, {276, yEnd + 11}};
            painter.drawPolygon(bar, 4);
        }
        painter.drawRect(281, kLine - 18, 3, 54); // the uprights
        painter.drawRect(292, kLine - 22, 3, 54);
    }
    CopyToPage(image);
    const int nSignInk = CountBlackInRect(kLine - 25, 276, kLine + 36, 299);
    InitLnHeadpts();
    ASSERT_EQ(FragmentImage(), 0);
    bool bLine = false;
    for (int i = 0; i < GetLedgerCount(); ++i) {
        const LedgerInfo info = GetLedgerInfo(i);
        EXPECT_GE(GetLedgerLeft(i), 296) << "ledger line at step " << info.nStep;
        bLine = bLine || (info.nStep == 6 && GetLedgerRight(i) >= 338);
    }
    EXPECT_TRUE(bLine) << "the head's own ledger line is found";
    for (int i = 0; i < GetLedgerCount(); ++i)
        EraseLedgerLine(i);
    EXPECT_GE(CountBlackInRect(kLine - 25, 276, kLine + 36, 299), nSignInk * 9 / 10)
        << "the sign keeps its bars";
}

// A sharp before a head on the first ledger line above the staff, its lower bar lying on the line's row
// clear of the line: a bar crossed by both uprights, no longer than the sign, is no ledger line. The head's
// line, as short and crossed by its stem, stays one.
TEST_F(LedgerLines, ASharpsBarAloneOnALedgerRowIsNoLine)
{
    constexpr int kLine = kTopLine - 20; // the first ledger line above, rows 179-181
    QImage image = WhiteImage();
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRect(306, kLine - 1, 28, 3);             // the ledger line
        painter.drawEllipse(QPoint(320, kLine - 9), 13, 10); // the head on it
        painter.drawRect(331, kLine - 75, 2, 66);            // its stem up
        for (int yEnd : {kLine - 21, kLine - 3}) {           // the upper bar and the one on the row
            const QPoint bar[] = {{276, yEnd + 4}, {298, yEnd}, {298, yEnd + 6}, {276, yEnd + 10}};
            painter.drawPolygon(bar, 4);
        }
        painter.drawRect(281, kLine - 34, 3, 50); // the uprights
        painter.drawRect(291, kLine - 38, 3, 50);
    }
    CopyToPage(image);
    const int nSignInk = CountBlackInRect(kLine - 40, 276, kLine + 18, 299);
    InitLnHeadpts();
    ASSERT_EQ(FragmentImage(), 0);
    ASSERT_EQ(GetLedgerCount(), 1);
    EXPECT_EQ(GetLedgerInfo(0).nStep, -6);
    EXPECT_GE(GetLedgerLeft(0), 304);
    EraseLedgerLine(0);
    EXPECT_GE(CountBlackInRect(kLine - 40, 276, kLine + 18, 299), nSignInk * 9 / 10)
        << "the sign keeps its bars";
}

TEST_F(LedgerLines, AStaffWithoutLedgerLinesRegistersNothing)
{
    InitLnHeadpts();
    ASSERT_EQ(FragmentImage(), 0);
    EXPECT_EQ(GetLedgerCount(), 0);
    EXPECT_EQ(gLnHeadpt.nLnHeadptCur, 0);
}

} // namespace
