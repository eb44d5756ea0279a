// Bar line candidates that are a sharp's strokes are told from bar lines by the bars joining them.

#include "recognition/engine/AnalysisPage.h"

#include "recognition/engine/symbols/SignStrokes.h"

using namespace analysistest;

namespace {

class SignStrokes : public AnalysisTest
{
protected:
    // Space 14 px, as on a 200 dpi scan; the staff lines are not drawn (they are gone by then).
    void SetUp() override
    {
        AnalysisTest::SetUp();
        MakePage(640, 300);
        AddStaff(100, 14, 20, 620, 0, 2, false);
    }

    // A sharp whose strokes stand at columns x and x + 6, rows top..top + 42, its two bars 5 px thick.
    static void DrawSharp(int x, int nTop)
    {
        FillRect(nTop, x, nTop + 42, x + 2);
        FillRect(nTop, x + 6, nTop + 42, x + 8);
        FillRect(nTop + 12, x - 3, nTop + 17, x + 11);
        FillRect(nTop + 26, x - 3, nTop + 31, x + 11);
    }
};

TEST_F(SignStrokes, ASharpsStrokesAreToldFromBarLines)
{
    enum Shape
    {
        kSharp,
        kStackedSharps,
        kDoubleBar,
        kLoneStroke,
        kStrokesOneBar,
        kTallStrokes,
        kFarStroke,
        kHeavyStroke,
        kHeavyDoubleBar,
        kSlurredDoubleBar
    };
    struct Case
    {
        Shape shape;
        bool sign;
    };
    const Case cases[] = {
        {kSharp, true},
        {kStackedSharps, true}, // the strokes of two signs run into one another
        {kDoubleBar, false},    // two strokes with nothing between them
        {kLoneStroke, false},
        {kStrokesOneBar, false}, // a single joining line may be a beam or a hairpin's end
        {kTallStrokes, false},   // a staff and a half: a bar line, whatever touches it
        {kFarStroke, false},     // a partner two spaces away is a head's width off: a stem
        // A heavy stroke scanned with a few rows notched is one stroke, not two joined by bars.
        {kHeavyStroke, false},
        {kHeavyDoubleBar, false},
        {kSlurredDoubleBar, false}, // a slur and a staff line's remnant cross it, running on far past it
    };
    // Each case stands in a band of columns of its own, nearly four spaces from the next; x is its left
    // stroke.
    int x = 0;
    for (const Case& c : cases) {
        x += 55;
        int nTop = 100, nBottom = 142, nWidth = 2;
        switch (c.shape) {
        case kSharp:
            DrawSharp(x, 100);
            break;
        case kStackedSharps:
            DrawSharp(x, 100);
            DrawSharp(x, 128);
            nBottom = 170;
            break;
        case kDoubleBar:
            FillRect(100, x, 156, x + 2);
            FillRect(100, x + 6, 156, x + 8);
            nBottom = 156;
            break;
        case kLoneStroke:
            FillRect(100, x, 142, x + 2);
            break;
        case kStrokesOneBar:
            FillRect(100, x, 142, x + 2);
            FillRect(100, x + 6, 142, x + 8);
            FillRect(112, x - 3, 117, x + 11);
            break;
        case kTallStrokes:
            FillRect(40, x, 150, x + 2);
            FillRect(40, x + 6, 150, x + 8);
            FillRect(60, x - 3, 65, x + 11);
            FillRect(90, x - 3, 95, x + 11);
            nTop = 40;
            nBottom = 150;
            break;
        case kFarStroke:
            FillRect(100, x, 142, x + 2);
            FillRect(100, x + 28, 142, x + 30);
            FillRect(112, x, 117, x + 30);
            FillRect(126, x, 131, x + 30);
            break;
        case kHeavyStroke:
        case kHeavyDoubleBar:
            FillRect(100, x, 156, x + 5);
            for (int y : {110, 111, 124, 140})
                for (int k = 1; k < 4; ++k)
                    SetPagePixel(y, x + k, 0);
            if (c.shape == kHeavyDoubleBar)
                FillRect(100, x + 8, 156, x + 13);
            nBottom = 156;
            nWidth = 5;
            break;
        case kSlurredDoubleBar:
            FillRect(100, x, 156, x + 2);
            FillRect(100, x + 6, 156, x + 8);
            FillRect(104, x - 20, 106, x + 30);
            FillRect(130, x - 25, 132, x + 30);
            nBottom = 156;
            break;
        }
        // The candidate box of the left stroke, a pixel of margin each side, as the bar line search keeps it.
        EXPECT_EQ(IsSignStrokeCandidate(x - 1, nTop, x + nWidth + 1, nBottom), c.sign) << c.shape;
        if (c.sign) { // the right stroke finds its partner on its left
            EXPECT_TRUE(IsSignStrokeCandidate(x + 5, nTop, x + 9, nBottom)) << c.shape;
        }
    }
}

} // namespace
