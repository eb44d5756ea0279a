// Signs of a key the reading lost between the signs it read: drawn with the music font's flats over a
// hand-made staff (staff space 20 px), the reading's boxes given as the symbol reading would give them.

#include "recognition/engine/heads/HeadPage.h"

#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/result/BarContents.h"

#include <QPainter>

using namespace analysistest;
using namespace headtest;

namespace {

constexpr int kSpace = 20;
constexpr int kTop = 200; // top line at row 200
constexpr ushort kFlat = 0xF0AA;
constexpr ushort kSharp = 0xF0A9;

class KeySigns : public AnalysisTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RegisterMusicFonts());
        AnalysisTest::SetUp();
        MakePage(800, 600);
        AddStaff(kTop, kSpace, 20, 780, 0, 2);
    }
};

// The flats of a key in the bass clef at their steps (half spaces from the top line: B flat on the second
// line from the bottom, E flat, A flat, D flat), each a sign's width after the one before; their ink boxes.
std::vector<EngineRect> DrawFlats(MusicCanvas& canvas, int nLeft, int nCount)
{
    const int anSteps[] = {5, 2, 6, 3, 7};
    const InkBox ink = canvas.GlyphInk(kFlat);
    const int nWidth = ink.nRight - ink.nLeft + 1;
    std::vector<EngineRect> boxes;
    QPainter painter(&canvas.Image());
    painter.setFont(canvas.Font());
    painter.setPen(Qt::black);
    for (int k = 0; k < nCount; ++k) {
        const int x = nLeft + k * (nWidth + 2);
        // The flat's origin stands on its line or space.
        const int y = kTop + anSteps[k] * kSpace / 2;
        painter.drawText(QPointF(x - ink.nLeft, y), QString(QChar(kFlat)));
        boxes.push_back(EngineRect{x, y + ink.nTop, x + nWidth - 1, y + ink.nBottom});
    }
    return boxes;
}

EngineRect Union(const EngineRect& a, const EngineRect& b)
{
    return EngineRect{MinInt(a.left, b.left), MinInt(a.top, b.top), MaxInt(a.right, b.right),
                      MaxInt(a.bottom, b.bottom)};
}

TEST_F(KeySigns, ASignLostBetweenTheSignsReadIsCounted)
{
    struct Case
    {
        const char* name;
        int nDrawn;            // flats printed
        std::vector<int> read; // the ones the reading found, first to last
        int nExpected;         // lost before the last one read
    };
    const Case cases[] = {
        {"third of four lost", 4, {0, 1, 3}, 1},
        {"second and third of four lost", 4, {0, 3}, 2},
        {"none lost", 4, {0, 1, 2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAnalysis();
        MakePage(800, 600);
        AddStaff(kTop, kSpace, 20, 780, 0, 2);
        MusicCanvas canvas(800, 600, kSpace);
        const std::vector<EngineRect> boxes = DrawFlats(canvas, 200, c.nDrawn);
        canvas.CopyToPage();
        EngineRect read = boxes[static_cast<size_t>(c.read[0])];
        for (size_t k = 1; k + 1 < c.read.size(); ++k)
            read = Union(read, boxes[static_cast<size_t>(c.read[k])]);
        const int nReadCount = -static_cast<int>(c.read.size() - 1);
        EXPECT_EQ(KeySignsLostBefore(read, nReadCount, boxes[static_cast<size_t>(c.read.back())]),
                  c.nExpected);
    }
}

// A gap as wide as a sign with no sign's stem in it (the room before a note's own flat) holds no lost sign.
TEST_F(KeySigns, AnEmptyGapHoldsNoSign)
{
    MusicCanvas canvas(800, 600, kSpace);
    const std::vector<EngineRect> boxes = DrawFlats(canvas, 200, 2);
    const std::vector<EngineRect> later = DrawFlats(canvas, boxes[1].right + 3 * kSpace / 2, 1);
    canvas.CopyToPage();
    EXPECT_EQ(KeySignsLostBefore(Union(boxes[0], boxes[1]), -2, later[0]), 0);
}

// The sharps of a key in the tenor clef at their steps (half spaces from the top line: F sharp above the top
// line, C sharp on the second line, G sharp, D sharp, A sharp on the middle line), each a sign's width and
// two pixels after the one before; their ink boxes.
std::vector<EngineRect> DrawTenorSharps(MusicCanvas& canvas, int nLeft, int nCount)
{
    const int anSteps[] = {-1, 2, 5, 1, 4};
    const InkBox ink = canvas.GlyphInk(kSharp);
    const int nWidth = ink.nRight - ink.nLeft + 1;
    std::vector<EngineRect> boxes;
    QPainter painter(&canvas.Image());
    painter.setFont(canvas.Font());
    painter.setPen(Qt::black);
    for (int k = 0; k < nCount; ++k) {
        const int x = nLeft + k * (nWidth + 2);
        const int y = kTop + anSteps[k] * kSpace / 2 - (ink.nTop + ink.nBottom) / 2;
        painter.drawText(QPointF(x - ink.nLeft, y), QString(QChar(kSharp)));
        boxes.push_back(EngineRect{x, y + ink.nTop, x + nWidth - 1, y + ink.nBottom});
    }
    return boxes;
}

// The last sharp of a key that the reading lost (its pieces read as nothing) is still counted where the room
// after the signs read holds a sharp's two strokes and nothing read starts in it.
TEST_F(KeySigns, ASharpLostAfterTheLastSignReadIsCounted)
{
    struct Case
    {
        const char* name;
        int nDrawn;     // sharps printed
        int nRead;      // the first ones the reading found
        int nAfter;     // what follows the key a sign's room after its last drawn sharp: 0 nothing, 1 a bar
                        // line, 2 a note's stem
        bool bNextRead; // the thing after the last sign read was itself read (starts within the room)
        int nExpected;
    };
    const Case cases[] = {
        {"the fifth of five lost", 5, 4, 0, false, 1},
        {"all five read", 5, 5, 0, false, 0},
        {"four printed, four read", 4, 4, 0, false, 0},
        {"a bar line where a fifth would stand", 4, 4, 1, false, 0},
        {"a note's stem where a fifth would stand", 4, 4, 2, false, 0},
        {"the fifth lost but something read starts in its room", 5, 4, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAnalysis();
        MakePage(800, 600);
        AddStaff(kTop, kSpace, 20, 780, 0, 2);
        MusicCanvas canvas(800, 600, kSpace);
        const std::vector<EngineRect> boxes = DrawTenorSharps(canvas, 200, c.nDrawn);
        const int nRoom = boxes[1].left - boxes[0].left;
        if (c.nAfter != 0) {
            QPainter painter(&canvas.Image());
            painter.setPen(QPen(Qt::black, 2));
            const int x = boxes.back().right + nRoom / 2;
            // A bar line spans the staff; a stem three and a half spaces from its head.
            const int nHigh = c.nAfter == 1 ? kTop : kTop + kSpace / 2;
            const int nLow = c.nAfter == 1 ? kTop + 4 * kSpace : nHigh + 7 * kSpace / 2;
            painter.drawLine(x, nHigh, x, nLow);
        }
        canvas.CopyToPage();
        EngineRect read = boxes[0];
        for (int k = 1; k < c.nRead; ++k)
            read = Union(read, boxes[static_cast<size_t>(k)]);
        const int nNext = c.bNextRead ? read.right + nRoom / 2 : 100000;
        EXPECT_EQ(KeySignsLostAfter(read, c.nRead, nNext), c.nExpected);
    }
}

// A sign read after the key's signs is one more of them where it stands at their spacing, or where signs were
// lost between; a flat a sign's width and more further off, with nothing between, is the first note's own.
TEST_F(KeySigns, ASignFurtherOffThanTheKeysSpacingIsNoneOfItsSigns)
{
    struct Case
    {
        const char* name;
        int nDrawn;            // flats of the key printed
        std::vector<int> read; // the ones the reading found, first to last
        int nApart;            // pixels the note's flat stands after the key's last; 0: no note's flat
        bool bGoesOn;
    };
    const Case cases[] = {
        {"the third flat at the key's spacing", 3, {0, 1, 2}, 0, true},
        {"the fourth flat after the third was lost", 4, {0, 1, 3}, 0, true},
        {"a note's flat a space and a half after the key", 2, {0, 1}, 3 * kSpace / 2, false},
        {"a note's flat two and a half spaces after the key", 2, {0, 1}, 5 * kSpace / 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAnalysis();
        MakePage(800, 600);
        AddStaff(kTop, kSpace, 20, 780, 0, 2);
        MusicCanvas canvas(800, 600, kSpace);
        std::vector<EngineRect> boxes = DrawFlats(canvas, 200, c.nDrawn);
        std::vector<int> read = c.read;
        if (c.nApart > 0) {
            boxes.push_back(DrawFlats(canvas, boxes.back().right + c.nApart, 1).front());
            read.push_back(static_cast<int>(boxes.size()) - 1);
        }
        canvas.CopyToPage();
        EngineRect key = boxes[static_cast<size_t>(read[0])];
        for (size_t k = 1; k + 1 < read.size(); ++k)
            key = Union(key, boxes[static_cast<size_t>(read[k])]);
        const int nReadCount = -static_cast<int>(read.size() - 1);
        EXPECT_EQ(KeyGoesOnWith(key, nReadCount, boxes[static_cast<size_t>(read.back())]), c.bGoesOn);
    }
}

} // namespace
