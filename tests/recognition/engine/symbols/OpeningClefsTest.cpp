// The clef a staff opens with, read whatever its face: the widened template limit at the staff's start, the
// shape rules that tell a G, C or F clef far from every template, a smaller clef changing the clef inside the
// staff, and the octave figure above or below.

#include "recognition/engine/heads/HeadPage.h"

#include "recognition/engine/symbols/ClefFigures.h"
#include "recognition/engine/symbols/TemplateReading.h"

#include "foundation/draw/MusicFonts.h"
#include "recognition/engine/EngineModel.h"
#include "recognition/engine/ModelWriter.h"
#include "recognition/engine/TemplateFeatures.h"
#include "recognition/engine/core/SymbolTemplates.h"
#include "recognition/engine/registry/EngineObjectIds.h"
#include "recognition/engine/staff/StaffTable.h"

#include <QPainter>
#include <QTransform>

#include <cstring>
#include <iterator>
#include <vector>

using namespace headtest;

namespace {

constexpr ushort kGClef = 0xF026;
constexpr ushort kFClef = 0xF024;
constexpr ushort kCClef = 0xF025;
constexpr ushort kOctaveDigit = 0xF087;
constexpr int32_t kRestKind = 106;

constexpr int kSpace = 20;
constexpr int kTopLine = 200;
constexpr int kStaffLeft = 50;

class OpeningClefs : public AnalysisTest
{
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        ASSERT_TRUE(RegisterMusicFonts());
        MakePage(700, 500);
        AddStaff(kTopLine, kSpace, kStaffLeft, 650, 0, 2, false);
    }

    // Draws a glyph in the music font (one em a staff height, scaled by dScale about its origin) with its
    // origin at column x, row y of the canvas; returns the ink box it added.
    static InkBox Draw(QImage* pImage, ushort nCode, int x, int y, double dScale = 1.0)
    {
        QImage before = pImage->copy();
        QPainter painter(pImage);
        QFont font(QStringLiteral("NeumalisSc"));
        font.setPixelSize(4 * kSpace);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.translate(x, y);
        painter.scale(dScale, dScale);
        painter.drawText(QPointF(0, 0), QString(QChar(nCode)));
        painter.end();
        InkBox box{pImage->width(), pImage->height(), 0, 0};
        for (int r = 0; r < pImage->height(); ++r)
            for (int c = 0; c < pImage->width(); ++c)
                if (qGray(pImage->pixel(c, r)) < 128 && qGray(before.pixel(c, r)) >= 128) {
                    box.nLeft = std::min(box.nLeft, c);
                    box.nTop = std::min(box.nTop, r);
                    box.nRight = std::max(box.nRight, c + 1);
                    box.nBottom = std::max(box.nBottom, r + 1);
                }
        return box;
    }

    static QImage BlankCanvas()
    {
        QImage image(700, 500, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }

    // The ink of a box as the engine's piece image: one byte a pixel, row-major.
    static std::vector<uint8_t> PieceOf(const QImage& image, const InkBox& box)
    {
        const int w = box.nRight - box.nLeft, h = box.nBottom - box.nTop;
        std::vector<uint8_t> bytes(static_cast<size_t>(w) * h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bytes[static_cast<size_t>(y) * w + x] = qGray(image.pixel(box.nLeft + x, box.nTop + y)) < 128;
        return bytes;
    }

    static void CopyToPage(const QImage& image)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    SetPagePixel(y, x, 1);
    }
};

// With no template near (a face of its own), a clef at the staff's start is still read by its shape; the
// same glyph further into the staff, where no clef opens it, is not. Our font's clefs stand with their origin
// on the staff's bottom line (the C clef then on the middle line); a larger face's clefs (a tenth to a third
// larger) are read alike, its F clef still hanging from the top line and reaching the bottom line.
TEST_F(OpeningClefs, AClefOpeningTheStaffIsReadByItsShape)
{
    struct Case
    {
        const char* name;
        ushort nCode;
        double dScale;
        double dLower; // spaces the origin stands below the bottom line
        int nColumn;   // spaces from the staff's left end to the glyph's origin
        int nExpected;
    };
    const Case cases[] = {
        {"G", kGClef, 1.0, 0, 1, 58},
        {"C", kCClef, 1.0, 0, 1, 59},
        {"F", kFClef, 1.0, 0, 1, 60},
        {"large G", kGClef, 1.2, 0, 1, 58},
        {"large C", kCClef, 1.1, 0, 1, 59},
        {"large F", kFClef, 1.3, 1.2, 1, 60},
        {"G inside the staff", kGClef, 1.0, 0, 8, 0},
        {"C inside the staff", kCClef, 1.0, 0, 8, 0},
    };
    for (const Case& c : cases) {
        QImage canvas = BlankCanvas();
        const int origin = kTopLine + 4 * kSpace + static_cast<int>(c.dLower * kSpace);
        const InkBox box = Draw(&canvas, c.nCode, kStaffLeft + c.nColumn * kSpace, origin, c.dScale);
        const SymbolImageRect rect{box.nLeft, box.nTop, box.nRight, box.nBottom};
        const std::vector<uint8_t> piece = PieceOf(canvas, box);
        SymbolCandidates read{};
        int anchor = 0;
        FindSymbolCandidates(&read, piece.data(), rect, &anchor);
        int clef = 0;
        for (int k = 0; k < read.nCount; ++k)
            if (IsClef(read.anKind[k]) && clef == 0)
                clef = read.anKind[k];
        EXPECT_EQ(clef, c.nExpected) << c.name;
        if (c.nExpected != 0) {
            EXPECT_TRUE(StandsAsOpeningClef(rect, 0)) << c.name;
            EXPECT_EQ(OpeningClefByShape(piece.data(), rect, 0), c.nExpected) << c.name;
        }
    }
}

// A quartet's alto and tenor clefs stand close after the system line, a bracket left of it: their ink starts
// a tenth to a quarter of a space after the staff's start, and they still open the staff.
TEST_F(OpeningClefs, AClefCloseAfterTheSystemLineOpensTheStaff)
{
    for (int nGap : {2, 5}) {
        QImage probe = BlankCanvas();
        const int origin = kTopLine + 4 * kSpace;
        const int nBearing = Draw(&probe, kCClef, kStaffLeft, origin).nLeft - kStaffLeft;
        QImage canvas = BlankCanvas();
        const InkBox box = Draw(&canvas, kCClef, kStaffLeft + nGap - nBearing, origin);
        ASSERT_EQ(box.nLeft, kStaffLeft + nGap);
        const SymbolImageRect rect{box.nLeft, box.nTop, box.nRight, box.nBottom};
        const std::vector<uint8_t> piece = PieceOf(canvas, box);
        EXPECT_TRUE(StandsAsOpeningClef(rect, 0)) << nGap;
        SymbolCandidates read{};
        int anchor = 0;
        FindSymbolCandidates(&read, piece.data(), rect, &anchor);
        int clef = 0;
        for (int k = 0; k < read.nCount; ++k)
            if (IsClef(read.anKind[k]) && clef == 0)
                clef = read.anKind[k];
        EXPECT_EQ(clef, 59) << nGap;
    }
}

// A clef changing the clef inside the staff is printed at some four fifths of the opening clef's size, below
// the sizes the templates of the opening clef take: standing on the staff as a clef does it is read with
// them, the same glyph off the staff is not. An F clef's tail thins to a tip where it crosses a staff line,
// and the tip goes with the line: the clef is still read without it; so is a G clef whose hairline loop top
// over the staff was lost, the piece starting at the top line. A rest's template matching the clef's ink
// as closely stands first only where the clef does not read better: the readings come best first.
TEST_F(OpeningClefs, AClefChangeInsideTheStaffIsReadAtItsSmallerSize)
{
    // A template of the clef as it opens the staff, taking its size within a tenth, in hundredths of a space;
    // before it a rest's template of the same ink that takes any size from half of it to as large.
    auto loadTemplateOf = [](ushort nCode, int32_t nKind) {
        QImage full = BlankCanvas();
        const InkBox opening = Draw(&full, nCode, kStaffLeft + kSpace, kTopLine + 4 * kSpace);
        const std::vector<uint8_t> openingPiece = PieceOf(full, opening);
        PrepareSymbolFeatureTables();
        uint8_t features[kSymbolFeatureBytes];
        MakeSymbolFeatures(features, openingPiece.data(), opening.nRight - opening.nLeft,
                           opening.nBottom - opening.nTop, GetStaffLineSpacing(0));
        const int w = opening.nRight - opening.nLeft, h = opening.nBottom - opening.nTop;
        auto recordOf = [&features](int32_t nRecordKind, const int32_t(&limits)[4]) {
            std::vector<uint8_t> record(kSymbolTemplateBytes, 0);
            std::memcpy(record.data() + 40, &nRecordKind, 4);
            std::memcpy(record.data() + 244, limits, sizeof limits);
            for (int i = 0; i < kSymbolFeatureBytes; ++i) {
                record[static_cast<size_t>(56 + 2 * i)] = features[i];
                record[static_cast<size_t>(57 + 2 * i)] = 64;
            }
            return record;
        };
        const int32_t restLimits[4] = {w * 50 / kSpace, w * 110 / kSpace, h * 50 / kSpace, h * 110 / kSpace};
        const int32_t limits[4] = {w * 90 / kSpace, w * 110 / kSpace, h * 90 / kSpace, h * 110 / kSpace};
        const std::vector<uint8_t> rest = recordOf(kRestKind, restLimits);
        const std::vector<uint8_t> clef = recordOf(nKind, limits);
        ModelWriter writer;
        writer.AddSymbolTemplate(rest.data());
        writer.AddSymbolTemplate(clef.data());
        std::vector<uint8_t> model;
        return writer.Build(&model) && SetOcrModelData(model.data(), static_cast<int>(model.size()));
    };

    constexpr double kChangeScale = 0.78;
    // The F clef hangs from the top line: scaled about its origin, it is set so that it still does.
    const int nFOrigin = kTopLine + static_cast<int>(4 * kSpace * kChangeScale + 0.5);
    struct Case
    {
        const char* name;
        ushort nCode;
        int32_t nKind;
        int nOriginRow;
        int nTipPercent; // of the clef's height, lost from its bottom
        bool bLoopTopLost; // the ink over the staff's top line is lost
        bool bClef;
    };
    const Case cases[] = {
        {"G on the staff", kGClef, 58, kTopLine + 4 * kSpace, 0, false, true},
        {"G on the staff, its loop's top lost", kGClef, 58, kTopLine + 4 * kSpace, 0, true, true},
        {"G below the staff", kGClef, 58, kTopLine + 11 * kSpace, 0, false, false},
        {"F on the staff", kFClef, 60, nFOrigin, 0, false, true},
        {"F on the staff, its tail's tip lost", kFClef, 60, nFOrigin, 22, false, true},
        {"F below the staff", kFClef, 60, nFOrigin + 7 * kSpace, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(loadTemplateOf(c.nCode, c.nKind));
        LoadSymbolTemplates();
        QImage canvas = BlankCanvas();
        InkBox box = Draw(&canvas, c.nCode, kStaffLeft + 12 * kSpace, c.nOriginRow, kChangeScale);
        box.nBottom -= (box.nBottom - box.nTop) * c.nTipPercent / 100;
        if (c.bLoopTopLost)
            box.nTop = kTopLine;
        const SymbolImageRect rect{box.nLeft, box.nTop, box.nRight, box.nBottom};
        const std::vector<uint8_t> piece = PieceOf(canvas, box);
        SymbolCandidates read{};
        int anchor = 0;
        FindSymbolCandidates(&read, piece.data(), rect, &anchor);
        bool clef = false;
        for (int k = 0; k < read.nCount; ++k) {
            clef = clef || read.anKind[k] == c.nKind;
            if (k > 0) {
                EXPECT_LE(read.anCost[k - 1], read.anCost[k]) << "reading " << k;
            }
        }
        EXPECT_EQ(clef, c.bClef);
        FreeSymbolTemplates();
        FreeOcrModel();
    }
}

// A clef change in a face of its own lies far from every template once the top line took its arc's top
// and a lower line its tail's tip; its two dots, either side of the F line, still show it an F clef. The
// same piece without its dots, a chord's natural and sharp side by side (the sharp's bars ending at a dot's
// height in those spaces) and the F clef off the staff are none.
TEST_F(OpeningClefs, AClefChangeFarFromItsTemplateIsReadAsFByItsDots)
{
    constexpr double kChangeScale = 0.78;
    constexpr ushort kSharp = 0xF0A9;
    constexpr ushort kNatural = 0xF0AB;
    const int nFOrigin = kTopLine + static_cast<int>(4 * kSpace * kChangeScale + 0.5);
    // Whites the ink joined to (x, y) within the box, in rows and columns.
    auto eraseJoinedInk = [](QImage* pImage, const InkBox& box, int x, int y) {
        std::vector<std::pair<int, int>> todo{{x, y}};
        while (!todo.empty()) {
            const auto [cx, cy] = todo.back();
            todo.pop_back();
            if (cx < box.nLeft || cx >= box.nRight || cy < box.nTop || cy >= box.nBottom ||
                qGray(pImage->pixel(cx, cy)) >= 128)
                continue;
            pImage->setPixel(cx, cy, qRgb(255, 255, 255));
            todo.insert(todo.end(), {{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}});
        }
    };
    struct Case
    {
        const char* name;
        int nDown;         // spaces the drawing is moved down
        bool bCutLines;    // the rows of the top line and of the line under the tail's tip cleared
        bool bNoDots;      // the dots whited out
        bool bAccidentals; // a natural and a sharp side by side, as a chord's accidentals stand, in place of
                           // the clef
        int nExpected;
    };
    const Case cases[] = {
        {"F change", 0, false, false, false, 60},
        {"F change, its arc's top and tail's tip lost with the lines", 0, true, false, false, 60},
        {"F change without its dots", 0, true, true, false, 0},
        {"a natural and a sharp side by side", 0, false, false, true, 0},
        {"F change under the staff", 7, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage canvas = BlankCanvas();
        const int x = kStaffLeft + 12 * kSpace;
        InkBox box{};
        if (c.bAccidentals) {
            const InkBox first = Draw(&canvas, kNatural, x, kTopLine + 2 * kSpace);
            const InkBox second = Draw(&canvas, kSharp, x + kSpace, kTopLine + kSpace);
            box = InkBox{std::min(first.nLeft, second.nLeft), std::min(first.nTop, second.nTop),
                         std::max(first.nRight, second.nRight), std::max(first.nBottom, second.nBottom)};
        } else {
            box = Draw(&canvas, kFClef, x, nFOrigin + c.nDown * kSpace, kChangeScale);
        }
        if (c.bCutLines) {
            for (int line : {0, 2})
                for (int r = kTopLine + line * kSpace - 1; r <= kTopLine + line * kSpace + 1; ++r)
                    for (int col = box.nLeft; col < box.nRight; ++col)
                        canvas.setPixel(col, r, qRgb(255, 255, 255));
            box.nTop = kTopLine + 2;
            box.nBottom = std::min(box.nBottom, kTopLine + 2 * kSpace - 1);
        }
        if (c.bNoDots) {
            // Each dot is the ink of its space in the clef's last column.
            for (int space : {0, 1}) {
                int row = kTopLine + space * kSpace;
                while (row < kTopLine + (space + 1) * kSpace &&
                       qGray(canvas.pixel(box.nRight - 1, row)) >= 128)
                    ++row;
                ASSERT_LT(row, kTopLine + (space + 1) * kSpace) << "space " << space;
                eraseJoinedInk(&canvas, box, box.nRight - 1, row);
            }
            while (box.nRight > box.nLeft) {
                bool ink = false;
                for (int r = box.nTop; r < box.nBottom && !ink; ++r)
                    ink = qGray(canvas.pixel(box.nRight - 1, r)) < 128;
                if (ink)
                    break;
                --box.nRight;
            }
        }
        const SymbolImageRect rect{box.nLeft, box.nTop, box.nRight, box.nBottom};
        const std::vector<uint8_t> piece = PieceOf(canvas, box);
        SymbolCandidates read{};
        int anchor = 0;
        FindSymbolCandidates(&read, piece.data(), rect, &anchor);
        int clef = 0;
        for (int k = 0; k < read.nCount; ++k)
            if (IsClef(read.anKind[k]) && clef == 0)
                clef = read.anKind[k];
        EXPECT_EQ(clef, c.nExpected);
        if (c.nExpected != 0) {
            EXPECT_TRUE(StandsAsClefChange(rect, 0));
            EXPECT_TRUE(ClefChangeShowsF(piece.data(), rect, 0));
        }
    }
}

// A clef's octave figure, drawn under or over the clef as a piece of its own, a quarter space clear of it
// or set close against it, or blurred into it or taken into the clef's box: an 8 below or above gives -1
// or +1; a clef alone, or with a word printed across
// its columns and beyond (a tempo mark over the staff's start), gives 0, and so does a ball cut from the
// clef's thin tail where the staff-line removal broke it, inside the clef's box or under it.
TEST_F(OpeningClefs, AnEightAboveOrBelowAClefIsItsOctaveFigure)
{
    struct Case
    {
        const char* name;
        ushort nClef;
        int nFigure; // +1 above, -1 below, 0 none
        bool bWord;  // a word printed from a space left of the clef across the figure's rows
        int nExpected;
        int nClear = kSpace / 4;    // white between the clef and the figure (below 0: they overlap)
        bool bBall = false;         // a ball three rows under the clef, inside the clef's box
        bool bFigureInBox = false;  // the clef's box taken round the figure as well
        bool bLineFromSide = false; // a staff line on a turned page reaching into the box from its right
        bool bSystemLine = false;   // a system's opening bar line a quarter space left of the clef, running
                                    // on past the figure to the staff below
        bool bBallBelowBox = false; // the ball left out of the clef's box, under it
        bool bTailBeside = false;   // the tail coming down beside the ball into its foot, thinning to a
                                  // hairline above it
        bool bTailAgainst = false; // the ball with the tail's end lying against it, as a second face prints
                                   // them at a space of 20 pixels, in place of the drawn ball
        double dScale = 1.0;       // the clef's size: a change inside the staff is printed at three quarters
        bool bThinTail = false;    // the tail under the staff thinning to two pixels above the ball and its
                                   // hook, as a clef change prints at a space of 21 pixels, in place of the
                                   // drawn tail
        bool bTailCurled = false;  // the tail's end curled close round the ball, as that face prints them at
                                   // a space of 24 pixels
        bool bEightOnBall = false; // a ball with an 8 under it, thickened by a noisy scan into one piece
                                   // with the ball's foot: no white row between them
        bool bLineLeans = false;   // the system's line a pixel further right from the staff's bottom line
                                   // down (a page turned a little), a speck of noise by the figure
        bool bFilledEight = false; // the 8's loops filled, as a heavy print gives so small a figure
        bool bTailTip = false;     // under the clef, inside its box, a hand face's tail end narrowing to its
                                   // tip, a row of noise narrower than the next here and there
        bool bTwoStrokes = false;  // under the clef, inside its box, two upright strokes side by side,
                                   // thinner halfway down: no loop, and white between them in every row
    };
    // A clef change's tail from under the bottom line, from its box's left edge, "#" ink.
    static const char* const kThinTailAndBall[] = {
        "                ###", "                ###", "                ###", "                ## ",
        "                ## ", "                ## ", "     ####      ### ", "    #######    ### ",
        "   ########    ### ", "  ##########   ### ", "  ##########   ##  ", "  ##########  ###  ",
        "   ########   ##   ", "    #######  ###   ", "    ####    ###    ", "      ########     ",
        "        ###        ",
    };
    // Ball and tail end, "#" ink: the seam between them a pixel wide, closed in places.
    static const char* const kBallAgainstTail[] = {
        "      ###       ### ", "    #######     ### ", "   #########    ### ", "   ##########   ##  ",
        "  ###########   ##  ", "  ###########  ###  ", "  ###########  ##   ", "   ########## ###   ",
        "   ######### ###    ", "    ###########     ", "      ####          ",
    };
    // The white between ball and curled tail end, two to four pixels wide, is closed above and below in the
    // columns of some rows but leans over and opens upward toward the clef's body.
    static const char* const kBallCurledTail[] = {
        "     ######       ##", "   #########     ###", "   ##########    ###", "  ###########    ###",
        "  ############   ## ", "  ############   ## ", "  ############  ### ", "  ############  ##  ",
        "  ###########  ##   ", "   #########  ###   ", "    ############    ", "      ####  ##      ",
    };
    // A ball and, under it and to its right, a thickened 8 whose top runs into the ball's foot in one row;
    // its loops closed down to a few pixels.
    static const char* const kEightRunIntoBall[] = {
        "     ######             ", "   ##########           ",  "  ############          ",
        " ##############         ", " ##############         ",  "################        ",
        "################        ", " ##############         ",  " ##############         ",
        "  ############          ", "   ##########            ", "#####################   ",
        "           ##########   ", "         ##############  ", "         ######  ######  ",
        "         #####    ##### ", "         #####    ##### ",  "         ######  ######  ",
        "          ############  ", "           ##########   ",  "           ##########   ",
        "          ############  ", "         ######  ######  ", "        ######    ######",
        "        #####      #####", "        #####      #####",  "        ######    ######",
        "         ######  ###### ", "          ############  ",  "            ########    ",
    };
    const Case cases[] = {
        {"G, 8 below", kGClef, -1, false, -1},
        {"G, 8 above", kGClef, 1, false, 1},
        {"G alone", kGClef, 0, false, 0},
        {"F, 8 above", kFClef, 1, false, 1},
        {"F alone", kFClef, 0, false, 0},
        {"G under a word", kGClef, 1, true, 0},
        {"G, 8 below against the tail's end", kGClef, -1, false, -1, 0},
        {"G, a ball of its own cut off", kGClef, 0, false, 0, kSpace / 4, true},
        {"G, 8 below blurred into the tail", kGClef, -1, false, -1, -1, false, true},
        {"G, 8 below taken into the clef's box", kGClef, -1, false, -1, kSpace / 4, false, true},
        {"G, 8 above taken into the clef's box", kGClef, 1, false, 1, kSpace / 4, false, true},
        {"G, a line reaching into its box beside the curl", kGClef, 0, false, 0, kSpace / 4, false, false,
         true},
        {"G, 8 below, the system's line beside", kGClef, -1, false, -1, kSpace / 4, false, false, false,
         true},
        {"G, 8 below against the tail's end, the system's line beside", kGClef, -1, false, -1, 0, false,
         false, false, true},
        {"G, 8 above, the system's line beside", kGClef, 1, false, 1, kSpace / 4, false, false, false, true},
        {"G alone, the system's line beside", kGClef, 0, false, 0, kSpace / 4, false, false, false, true},
        {"G, a ball of its own cut off under its box", kGClef, 0, false, 0, kSpace / 4, true, false, false,
         false, true},
        {"G, a ball cut off with the tail's end beside it", kGClef, 0, false, 0, kSpace / 4, true, false,
         false, false, false, true},
        {"G, a ball cut off with the tail's end against it", kGClef, 0, false, 0, kSpace / 4, true, false,
         false, false, false, false, true},
        {"G changing the clef, its tail thinning above the ball", kGClef, 0, false, 0, kSpace / 4, false,
         false, false, false, false, false, false, 0.75, true},
        {"G changing the clef, 8 below", kGClef, -1, false, -1, kSpace / 4, false, false, false, false, false,
         false, false, 0.75},
        {"G changing the clef, 8 above", kGClef, 1, false, 1, kSpace / 4, false, false, false, false, false,
         false, false, 0.75},
        {"G, a ball cut off with the tail's end curled round it", kGClef, 0, false, 0, kSpace / 4, true,
         false, false, false, false, false, false, 1.0, false, true},
        {"G, a noisy 8 below run into the ball's foot", kGClef, 0, false, -1, kSpace / 4, false, false, false,
         false, false, false, false, 1.0, false, false, true},
        {"G, a noisy 8 below run into the ball's foot, the system's line beside", kGClef, 0, false, -1,
         kSpace / 4, false, false, false, true, false, false, false, 1.0, false, false, true},
        {"G, 8 below, the system's line leaning beside", kGClef, -1, false, -1, kSpace / 4, false, false,
         false, true, false, false, false, 1.0, false, false, false, true},
        {"G alone, the system's line leaning beside", kGClef, 0, false, 0, kSpace / 4, false, false, false,
         true, false, false, false, 1.0, false, false, false, true},
        {"G, a heavy 8 below with its loops filled", kGClef, -1, false, -1, kSpace / 4, false, false, false,
         false, false, false, false, 1.0, false, false, false, false, true},
        {"G, a heavy 8 below with its loops filled, taken into the clef's box", kGClef, -1, false, -1,
         kSpace / 4, false, true, false, false, false, false, false, 1.0, false, false, false, false, true},
        {"G, a heavy 8 above with its loops filled", kGClef, 1, false, 1, kSpace / 4, false, false, false,
         false, false, false, false, 1.0, false, false, false, false, true},
        {"G, its tail's end narrowing to a tip", kGClef, 0, false, 0, kSpace / 4, false, false, false, false,
         false, false, false, 1.0, false, false, false, false, false, true},
        {"G, two strokes side by side under it", kGClef, 0, false, 0, kSpace / 4, false, false, false, false,
         false, false, false, 1.0, false, false, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        ResetAnalysis();
        MakePage(700, 500);
        AddStaff(kTopLine, kSpace, kStaffLeft, 650, 0, 2, true);
        QImage canvas = BlankCanvas();
        const InkBox clef = Draw(&canvas, c.nClef, kStaffLeft + kSpace, kTopLine + 4 * kSpace, c.dScale);
        InkBox box = clef;
        if (c.bThinTail) {
            // The drawn tail is cut off five rows under the bottom line, where the body's foot ends and the
            // tail goes on alone, its column the same as the printed one's.
            const int top = kTopLine + 4 * kSpace + 5;
            for (int y = top; y < clef.nBottom; ++y)
                for (int x = clef.nLeft; x < clef.nRight; ++x)
                    canvas.setPixel(x, y, qRgb(255, 255, 255));
            const int rows = static_cast<int>(std::size(kThinTailAndBall));
            for (int y = 0; y < rows; ++y)
                for (int x = 0; kThinTailAndBall[y][x] != 0; ++x)
                    if (kThinTailAndBall[y][x] == '#')
                        canvas.setPixel(clef.nLeft + x, top + y, qRgb(0, 0, 0));
            box.nBottom = top + rows;
        }
        if (c.nFigure != 0) {
            // The figure centred under or over the clef: its ink measured alone first.
            QImage probe = BlankCanvas();
            const InkBox digit = Draw(&probe, kOctaveDigit, 300, 300, c.dScale);
            const int width = digit.nRight - digit.nLeft, height = digit.nBottom - digit.nTop;
            const int left = (clef.nLeft + clef.nRight) / 2 - width / 2;
            const int top = c.nFigure < 0 ? clef.nBottom + c.nClear : clef.nTop - c.nClear - height;
            Draw(&canvas, kOctaveDigit, 300 + left - digit.nLeft, 300 + top - digit.nTop, c.dScale);
            if (c.bFilledEight)
                for (int y = top; y < top + height; ++y) {
                    int first = -1, last = -1;
                    for (int x = left; x < left + width; ++x)
                        if (qGray(canvas.pixel(x, y)) < 128) {
                            first = first < 0 ? x : first;
                            last = x;
                        }
                    for (int x = first; first >= 0 && x <= last; ++x)
                        canvas.setPixel(x, y, qRgb(0, 0, 0));
                }
            if (c.bFigureInBox) {
                box.nTop = std::min(box.nTop, top);
                box.nBottom = std::max(box.nBottom, top + height);
            }
            if (c.bWord) {
                QPainter painter(&canvas);
                QFont font(QStringLiteral("Liberation Serif"));
                font.setPixelSize(kSpace + kSpace / 2);
                painter.setFont(font);
                painter.setPen(Qt::black);
                painter.drawText(QPointF(clef.nLeft - kSpace, top + height), QStringLiteral("Andante"));
            }
        }
        if (c.bLineFromSide) {
            QPainter painter(&canvas);
            const int row = clef.nTop + kSpace;
            painter.fillRect(QRect(clef.nRight - 3, row, 40, 2), Qt::black);
        }
        if (c.bSystemLine && c.bLineLeans) {
            QPainter painter(&canvas);
            const int x = clef.nLeft - kSpace / 4 - 3, step = kTopLine + 4 * kSpace;
            painter.fillRect(QRect(x, kTopLine - 4 * kSpace, 3, step - (kTopLine - 4 * kSpace)), Qt::black);
            painter.fillRect(QRect(x + 1, step, 3, kTopLine + 8 * kSpace - step), Qt::black);
            painter.fillRect(QRect(clef.nLeft - 2, clef.nBottom + kSpace / 4 + 5, 2, 1), Qt::black);
        } else if (c.bSystemLine) {
            QPainter painter(&canvas);
            painter.fillRect(QRect(clef.nLeft - kSpace / 4 - 3, kTopLine - 4 * kSpace, 3, 12 * kSpace),
                             Qt::black);
        }
        if (c.bTwoStrokes) {
            const int rows = 26;
            const int left = (clef.nLeft + clef.nRight) / 2 - 8;
            for (int y = 0; y < rows; ++y) {
                const int w = y >= 10 && y < 16 ? 3 : 4;
                for (int x = 0; x < w; ++x) {
                    canvas.setPixel(left + x, clef.nBottom + 3 + y, qRgb(0, 0, 0));
                    canvas.setPixel(left + 16 - x, clef.nBottom + 3 + y, qRgb(0, 0, 0));
                }
            }
            box.nBottom = clef.nBottom + 3 + rows;
        } else if (c.bTailTip) {
            // The ink of each row from the top.
            static const int kWidths[] = {4, 4, 5, 5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 7,
                                          8, 8, 9, 9, 10, 9, 10, 10, 10, 9, 8, 7, 5, 3};
            const int rows = static_cast<int>(std::size(kWidths));
            const int centre = (clef.nLeft + clef.nRight) / 2;
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < kWidths[y]; ++x)
                    canvas.setPixel(centre - kWidths[y] / 2 + x, clef.nBottom + 3 + y, qRgb(0, 0, 0));
            box.nBottom = clef.nBottom + 3 + rows;
        } else if (c.bEightOnBall) {
            const int rows = static_cast<int>(std::size(kEightRunIntoBall));
            const int left = (clef.nLeft + clef.nRight) / 2 - 12;
            for (int y = 0; y < rows; ++y)
                for (int x = 0; kEightRunIntoBall[y][x] != 0; ++x)
                    if (kEightRunIntoBall[y][x] == '#')
                        canvas.setPixel(left + x, clef.nBottom + 3 + y, qRgb(0, 0, 0));
            box.nBottom = clef.nBottom + 3 + rows;
        } else if (c.bTailAgainst || c.bTailCurled) {
            const char* const* pixels = c.bTailCurled ? kBallCurledTail : kBallAgainstTail;
            const int rows =
                static_cast<int>(c.bTailCurled ? std::size(kBallCurledTail) : std::size(kBallAgainstTail));
            const int left = (clef.nLeft + clef.nRight) / 2 - 10;
            for (int y = 0; y < rows; ++y)
                for (int x = 0; pixels[y][x] != 0; ++x)
                    if (pixels[y][x] == '#')
                        canvas.setPixel(left + x, clef.nBottom + 3 + y, qRgb(0, 0, 0));
            box.nBottom = clef.nBottom + 3 + rows;
        } else if (c.bBall) {
            QPainter painter(&canvas);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            const int size = kSpace * 4 / 5;
            const QRect ball((clef.nLeft + clef.nRight - size) / 2, clef.nBottom + 3, size, size);
            painter.drawEllipse(ball);
            if (c.bTailBeside) {
                // Three pixels wide beside the ball, joining its foot, a hairline of two above.
                painter.fillRect(QRect(ball.right() + 3, ball.top() + 2, 3, size - 2), Qt::black);
                painter.fillRect(
                    QRect(ball.center().x(), ball.bottom() - 2, ball.right() + 6 - ball.center().x(), 3),
                    Qt::black);
                painter.fillRect(QRect(ball.right() + 3, clef.nBottom, 2, ball.top() + 2 - clef.nBottom),
                                 Qt::black);
            }
            if (!c.bBallBelowBox)
                box.nBottom = clef.nBottom + 3 + size;
        }
        CopyToPage(canvas);
        EXPECT_EQ(ClefOctaveFigure(box.nLeft, box.nTop, box.nRight, box.nBottom, 0), c.nExpected) << c.name;
    }
}

} // namespace
