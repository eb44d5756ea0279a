// A sign that a slur or tie touches: the curve's end joined to it is cut off and the sign read alone, in
// its own box.

#include "SharpPageKit.h"

#include "recognition/engine/symbols/CurveTouchedSigns.h"

#include "recognition/engine/symbols/BracketedSigns.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace sharppage;

namespace {

// A slur's stroke, nThick rows thick, along a flat arc from (xa, ya) to (xb, yb) that bows up by nBow.
void DrawCurve(Image* pImage, int xa, int ya, int xb, int yb, int nBow, int nThick)
{
    for (int x = xa; x <= xb; ++x) {
        const double t = static_cast<double>(x - xa) / (xb - xa);
        const int y = static_cast<int>(std::lround(ya + (yb - ya) * t - 4 * nBow * t * (1 - t)));
        for (int d = 0; d < nThick; ++d)
            pImage->Set(x, y + d);
    }
}

// A bracket two pixels thick beside a sign whose box spans rows [y0, y0 + nHeight), a quarter space
// shorter at each end, bowed away from the sign: its tips one column from the sign's edge at nEdge, its
// middle three columns out (bLeft: a left bracket, left of the edge).
void DrawBracket(Image* pImage, int nEdge, int y0, int nHeight, int sp, bool bLeft)
{
    const int nFirst = y0 + sp / 4;
    const int nLast = y0 + nHeight - 1 - sp / 4;
    const double middle = (nFirst + nLast) / 2.0;
    const double half = (nLast - nFirst) / 2.0;
    for (int y = nFirst; y <= nLast; ++y) {
        const double t = (y - middle) / half;
        const int out = 3 - static_cast<int>(std::lround(2 * t * t));
        for (int d = 0; d < 2; ++d)
            pImage->Set(bLeft ? nEdge - out - d : nEdge + out + d, y);
    }
}

class CurveTouchedSigns : public SharpPageTest
{
};

TEST_F(CurveTouchedSigns, ASharpJoinedToASlurReadsAsTheSharpInItsOwnBox)
{
    LoadSharpTemplates();
    struct Case
    {
        int staff;
        bool left;   // a slur comes from the left, passes over the sharp and touches its right stem
        bool right;  // a slur's end runs on to the right from the right stem's top
        bool sign;   // the sharp is drawn
        bool read;   // a sharp is read
    };
    const Case cases[] = {
        {0, true, true, true, true},    // the slur crosses over the sign and goes on
        {0, true, false, true, true},   // it ends at the right stem
        {0, false, true, true, true},   // only an end beside the right stem
        {1, true, true, true, true},    // the same at 200 dpi proportions
        {0, false, false, true, false}, // the sign alone: nothing to cut, the plain reading stands
        {0, true, true, false, false},  // a slur without a sign reads as no sign
    };
    for (const Case& c : cases) {
        const int sp = kSpace[c.staff];
        const int nThick = std::max(2, sp / 6);
        const int x0 = c.left ? 2 * sp : 0; // the sharp's box within the image
        const int y0 = sp;
        const int w = x0 + sp + (c.right ? 2 * sp : 0);
        Image image(w, 5 * sp);
        if (c.sign)
            DrawSharp(&image, x0, y0, sp);
        // The curve meets the right stem's top, a little below the box's top.
        const int xStem = x0 + 3 * sp / 4;
        const int yTouch = y0 + sp / 3;
        if (c.left)
            DrawCurve(&image, 0, y0 + 2 * sp, xStem, yTouch, sp / 2, nThick);
        if (c.right)
            DrawCurve(&image, xStem, yTouch, w - 1, y0 + sp, sp / 3, nThick);
        const int nTop = GetStaffMiddleLineY(c.staff, 300) - 5 * sp / 2;
        const SymbolImageRect rect{300, nTop, 300 + w, nTop + image.h};
        if (c.sign && (c.left || c.right)) {
            // Joined to the curve, the ink as a whole reads as no sharp.
            SymbolCandidates whole{};
            int nRow = 0;
            FindSymbolCandidates(&whole, image.ink.data(), rect, &nRow);
            EXPECT_TRUE(whole.nCount == 0 || whole.anKind[0] != 46) << c.staff << c.left << c.right;
        }
        SymbolCandidates readings{};
        int nAnchor = -1;
        SymbolImageRect box{};
        const bool bRead = PreferCurveTouchedSign(&readings, &nAnchor, &box, image.ink.data(), rect);
        EXPECT_EQ(bRead, c.read) << c.staff << c.left << c.right << c.sign;
        if (!c.read || !bRead) {
            EXPECT_EQ(readings.nCount, 0);
            continue;
        }
        ASSERT_GT(readings.nCount, 0);
        EXPECT_EQ(readings.anKind[0], 46);
        // The box is the sharp's, the curve left out: the link to a head measures from its right edge.
        EXPECT_LE(std::abs(box.nLeft - (rect.nLeft + x0)), 1) << c.staff << c.left << c.right;
        EXPECT_LE(std::abs(box.nRight - (rect.nLeft + x0 + sp)), 1) << c.staff << c.left << c.right;
        EXPECT_LE(std::abs((box.nTop + box.nBottom) / 2 - (rect.nTop + y0 + 3 * sp / 2)), sp / 4);
        // A sharp's pitch row is its middle.
        EXPECT_LE(std::abs(nAnchor - (rect.nTop + y0 + 3 * sp / 2)), sp / 4) << c.staff << c.left << c.right;
    }
}

TEST_F(CurveTouchedSigns, ASharpTouchingALedgerLineReadsAsTheSharp)
{
    // A ledger line of the head beside the sharp reaches its bar: the piece is only a third of a space
    // wider than the sign, no wider than a sign may be, yet reads as no sharp until the line is cut off.
    LoadSharpTemplates();
    struct Case
    {
        int staff;
        bool left; // the line's stub is on the sharp's left, else on its right
    };
    const Case cases[] = {{0, false}, {1, false}, {0, true}};
    for (const Case& c : cases) {
        const int sp = kSpace[c.staff];
        const int nStub = sp / 3;
        const int nLine = std::max(2, sp / 10);
        const int x0 = c.left ? nStub : 0;
        Image image(sp + nStub, 3 * sp + 2);
        DrawSharp(&image, x0, 1, sp);
        // The line runs through the sharp's middle row, level with the lower bar's inner end.
        const int y = 1 + 3 * sp / 2 + sp / 2;
        for (int x = c.left ? 0 : x0 + sp - 2; x < (c.left ? x0 + 2 : image.w); ++x)
            for (int d = 0; d < nLine; ++d)
                image.Set(x, y + d);
        const int nTop = GetStaffMiddleLineY(c.staff, 300) - image.h / 2;
        const SymbolImageRect rect{300, nTop, 300 + image.w, nTop + image.h};
        SymbolCandidates whole{};
        int nRow = 0;
        FindSymbolCandidates(&whole, image.ink.data(), rect, &nRow);
        EXPECT_TRUE(whole.nCount == 0 || whole.anKind[0] != 46) << c.staff << c.left;
        SymbolCandidates readings{};
        int nAnchor = -1;
        SymbolImageRect box{};
        ASSERT_TRUE(PreferCurveTouchedSign(&readings, &nAnchor, &box, image.ink.data(), rect))
            << c.staff << c.left;
        ASSERT_GT(readings.nCount, 0);
        EXPECT_EQ(readings.anKind[0], 46);
        EXPECT_LE(std::abs(box.nLeft - (rect.nLeft + x0)), 1) << c.staff << c.left;
        EXPECT_LE(std::abs(box.nRight - (rect.nLeft + x0 + sp)), 1) << c.staff << c.left;
        EXPECT_LE(std::abs(nAnchor - (rect.nTop + 1 + 3 * sp / 2)), sp / 4) << c.staff << c.left;
    }
}

TEST_F(CurveTouchedSigns, ASharpOnALongSlurIsCutFreeOfIt)
{
    // A slur many spaces long, too wide for the symbol search, runs under a chord's sharp and touches its
    // stem's foot (or over it, touching its top): the sharp must come out of the slur's piece on its own.
    LoadSharpTemplates();
    struct Case
    {
        int staff;
        int nSignAt; // the sharp's left edge, in spaces from the piece's left
        bool sign;   // the sharp is drawn
        bool under;  // the slur touches the left stem's foot, else the right stem's top
        bool words;  // a row of letter strokes, thick and tall, lies along the slur's left part
        int nWidth;  // the piece's width in spaces
        bool read;   // one sharp is cut free
    };
    const Case cases[] = {
        {0, 11, true, true, false, 14, true},   // near the slur's end, as a chord's lowest sign
        {1, 11, true, true, false, 14, true},   // the same at 200 dpi proportions
        {0, 6, true, false, false, 14, true},   // in the middle, the slur passing over
        {0, 11, false, true, false, 14, false}, // the slur alone holds no sign
        {0, 11, true, true, true, 14, false},   // ink tall all along is no curve: nothing is cut from it
        {0, 2, true, true, false, 5, false},    // narrow enough for the search, which reads it as it is
    };
    for (const Case& c : cases) {
        const int sp = kSpace[c.staff];
        const int nThick = std::max(2, sp / 6);
        const int w = c.nWidth * sp;
        Image image(w, 6 * sp);
        const int x0 = c.nSignAt * sp;
        const int y0 = sp;
        if (c.sign)
            DrawSharp(&image, x0, y0, sp);
        const int xTouch = c.under ? x0 + sp / 4 : x0 + 3 * sp / 4;
        const int yTouch = c.under ? y0 + 3 * sp - 1 : y0 + sp / 4;
        DrawCurve(&image, 0, y0 + 2 * sp, xTouch, yTouch, c.under ? -sp / 2 : sp / 2, nThick);
        DrawCurve(&image, xTouch, yTouch, w - 1, y0 + 2 * sp + sp / 2, 0, nThick);
        if (c.words) {
            for (int x = 0; x < x0 - sp; x += sp / 2)
                for (int d = 0; d < sp / 3; ++d)
                    for (int y = y0; y < y0 + 2 * sp; ++y)
                        image.Set(x + d, y);
        }
        const int nTop = GetStaffMiddleLineY(c.staff, 300) - 3 * sp;
        const SymbolImageRect rect{200, nTop, 200 + w, nTop + image.h};
        const std::vector<CutFreeSign> signs = CutSignsFromLongCurve(image.ink.data(), rect);
        ASSERT_EQ(signs.size(), c.read ? 1u : 0u) << c.staff << c.nSignAt << c.sign << c.under << c.words;
        if (!c.read)
            continue;
        const CutFreeSign& sign = signs[0];
        // The box is the sharp's, the slur left out on both sides.
        EXPECT_LE(std::abs(sign.box.nLeft - (rect.nLeft + x0)), 1) << c.staff << c.nSignAt;
        EXPECT_LE(std::abs(sign.box.nRight - (rect.nLeft + x0 + sp)), 1) << c.staff << c.nSignAt;
        EXPECT_LE(std::abs((sign.box.nTop + sign.box.nBottom) / 2 - (rect.nTop + y0 + 3 * sp / 2)), sp / 4);
        ASSERT_EQ(sign.ink.size(), static_cast<size_t>(sign.box.nRight - sign.box.nLeft) *
                                       (sign.box.nBottom - sign.box.nTop));
        // The ink handed on reads as the sharp by itself.
        SymbolCandidates readings{};
        int nRow = 0;
        FindSymbolCandidates(&readings, sign.ink.data(), sign.box, &nRow);
        ASSERT_GT(readings.nCount, 0) << c.staff << c.nSignAt;
        EXPECT_EQ(readings.anKind[0], 46) << c.staff << c.nSignAt;
    }
}

TEST_F(CurveTouchedSigns, ABracketedSharpOnALongSlurIsCutFreeWithItsBrackets)
{
    // A cautionary sharp between brackets on a chord's lowest head, a long slur running under it and
    // touching the sign's foot: once the slur is cut away the sign and its brackets are wider than a plain
    // sign may be, and must still come out of the slur's piece, brackets and all, to be read as the sharp.
    LoadSharpTemplates();
    struct Case
    {
        int staff;
        bool sign;   // the sharp is drawn between the brackets
        bool under;  // the slur touches the left stem's foot, else the right stem's top
        bool read;   // one bracketed sharp is cut free
    };
    const Case cases[] = {
        {0, true, true, true},   // under the sign, 300 dpi proportions
        {0, true, false, true},  // over it
        {1, true, false, true},  // over it, 200 dpi proportions
        {0, false, true, false}, // brackets on a slur with nothing between them are no sign
    };
    for (const Case& c : cases) {
        const int sp = kSpace[c.staff];
        const int nThick = std::max(2, sp / 6);
        const int w = 14 * sp;
        Image image(w, 6 * sp);
        const int x0 = 11 * sp;
        const int y0 = sp;
        if (c.sign)
            DrawSharp(&image, x0, y0, sp);
        DrawBracket(&image, x0, y0, 3 * sp, sp, true);
        DrawBracket(&image, x0 + sp - 1, y0, 3 * sp, sp, false);
        const int xTouch = c.under ? x0 + sp / 4 : x0 + 3 * sp / 4;
        const int yTouch = c.under ? y0 + 3 * sp - 1 : y0 + sp / 4;
        DrawCurve(&image, 0, y0 + 2 * sp, xTouch, yTouch, c.under ? -sp / 2 : sp / 2, nThick);
        DrawCurve(&image, xTouch, yTouch, w - 1, y0 + 2 * sp + sp / 2, 0, nThick);
        const int nTop = GetStaffMiddleLineY(c.staff, 300) - 3 * sp;
        const SymbolImageRect rect{200, nTop, 200 + w, nTop + image.h};
        const std::vector<CutFreeSign> signs = CutSignsFromLongCurve(image.ink.data(), rect);
        ASSERT_EQ(signs.size(), c.read ? 1u : 0u) << c.staff << c.sign << c.under;
        if (!c.read)
            continue;
        const CutFreeSign& sign = signs[0];
        // The box holds both brackets, the slur left out on both sides.
        EXPECT_LE(sign.box.nLeft, rect.nLeft + x0 - 3) << c.staff;
        EXPECT_GE(sign.box.nLeft, rect.nLeft + x0 - 6) << c.staff;
        EXPECT_GE(sign.box.nRight, rect.nLeft + x0 + sp + 2) << c.staff;
        EXPECT_LE(sign.box.nRight, rect.nLeft + x0 + sp + 5) << c.staff;
        ASSERT_EQ(sign.ink.size(), static_cast<size_t>(sign.box.nRight - sign.box.nLeft) *
                                       (sign.box.nBottom - sign.box.nTop));
        // The ink handed on reads as the sharp once its brackets are read off, pitched at its middle.
        int nRow = -1;
        const SymbolCandidates readings = ReadBracketedSign(sign.ink.data(), sign.box, &nRow);
        ASSERT_GT(readings.nCount, 0) << c.staff;
        EXPECT_EQ(readings.anKind[0], 46) << c.staff;
        EXPECT_LE(std::abs(nRow - (rect.nTop + y0 + 3 * sp / 2)), sp / 4) << c.staff;
    }
}

// The model knows one sharp, drawn at space sp with its lower bar nDrop rows lower than a plain sharp's.
void LoadSharpTemplateWithLowerBarDropped(int sp, int nDrop)
{
    Image plain(sp, 3 * sp + 2);
    DrawSharp(&plain, 0, 1, sp);
    Image dropped(sp, 3 * sp + 2); // what drops below the box is lost, as the stems end there
    for (int y = 0; y < plain.h; ++y)
        for (int x = 0; x < plain.w; ++x) {
            // The stems stand in the outer columns: only the bar's ink between them moves.
            const bool bLowerBar = y > 3 * sp / 2 && x > 2 && x < sp - 3;
            if (plain.ink[static_cast<size_t>(y) * plain.w + x])
                dropped.Set(x, bLowerBar ? y + nDrop : y);
        }
    uint8_t features[kSymbolFeatureBytes];
    MakeSymbolFeatures(features, dropped.ink.data(), dropped.w, dropped.h, GetStaffLineSpacing(0));
    ModelWriter writer;
    writer.AddSymbolTemplate(TemplateOf(46, features).data());
    std::vector<uint8_t> model;
    ASSERT_TRUE(writer.Build(&model));
    ASSERT_TRUE(SetOcrModelData(model.data(), static_cast<int>(model.size())));
    LoadSymbolTemplates();
}

TEST_F(CurveTouchedSigns, InkCutFreeOfACurveIsASignOnlyWithinTheTemplatesOwnLimit)
{
    // What is left of a piece once a curve is cut away may be another symbol the curve starts at (a flag
    // freed of the slur leaving its hook, on a blurred page): the sign templates reach it only in the margin
    // beyond their own limit, which they keep for a sign standing alone, and read as a sign it gave the next
    // head an accidental.
    struct Case
    {
        int nDrop; // how far the model's sharp is from the drawn one
        bool read;
    };
    for (const Case c : {Case{0, true}, Case{4, true}, Case{9, false}, Case{10, false}}) {
        FreeSymbolTemplates();
        FreeOcrModel();
        const int sp = kSpace[0];
        LoadSharpTemplateWithLowerBarDropped(sp, c.nDrop);
        const int w = 4 * sp;
        const int y0 = sp;
        Image image(w, 5 * sp);
        DrawSharp(&image, 0, y0, sp);
        Image sharp(sp, 3 * sp + 2);
        DrawSharp(&sharp, 0, 1, sp);
        // Standing alone, the drawn sharp reads as one all the same.
        ASSERT_GT(MatchTemplates(sharp.ink.data(), sharp.w, sharp.h, 0).nCount, 0) << c.nDrop;
        // A slur leaves the right stem's top and runs on to the right.
        DrawCurve(&image, 3 * sp / 4, y0 + sp / 3, w - 1, y0 + sp, sp / 3, std::max(2, sp / 6));
        const int nTop = GetStaffMiddleLineY(0, 300) - 5 * sp / 2;
        const SymbolImageRect rect{300, nTop, 300 + w, nTop + image.h};
        SymbolCandidates readings{};
        int nAnchor = -1;
        SymbolImageRect box{};
        EXPECT_EQ(PreferCurveTouchedSign(&readings, &nAnchor, &box, image.ink.data(), rect), c.read) << c.nDrop;
        EXPECT_EQ(readings.nCount > 0, c.read) << c.nDrop;
    }
}

} // namespace
