#include "../notes/NotesFixture.h"
#include "SignatureDrawing.h"

#include "foundation/draw/CMPen.h"
#include "kit/Bytes.h"
#include "score/barattributes/CScBarLine.h"

namespace {

class CScBarLineTest : public NotesTest
{
protected:
    void SetUp() override
    {
        NotesTest::SetUp();
        PrepareMusicDrawing();
    }
};

// Selects a music font in which the repeat dot is exactly `width` units wide; false when no size gives it.
bool SelectFontWithDotWidth(CMDC* dc, int width, CMFont* font)
{
    const CScScoreFontCode* table = CScKayFontCode::GetInstance();
    for (int size = 8; size < 800; ++size) {
        font->SetFontForDC(table->GetMusicFontName(), size, dc, 0);
        dc->SelectFont(font);
        if (dc->GetCharWidth(table->GetRepeatDot()) == width)
            return true;
    }
    return false;
}

TEST_F(CScBarLineTest, StreamIsTheKindByteOnly)
{
    CScBarLine line(nullptr);
    line.SetPosX(100);
    EXPECT_EQ(kit::Hex(kit::Written([&](QIODevice* d) { return line.WriteProperties(d, nullptr); })),
              "32 01");
    line.SetKind(3);
    StreamContextHolder context(false);
    CScObject* back = ReadObjectBytes(WriteObjectBytes(&line, context.Get()), nullptr, context.Get());
    auto* read = qobject_cast<CScBarLine*>(back);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetKind(), 3);
    delete back;
}

TEST_F(CScBarLineTest, WidthsOfEveryKind)
{
    SignatureCanvas canvas(24);
    CMFont font;
    ASSERT_TRUE(SelectFontWithDotWidth(canvas.DC(), 10, &font));
    const CScScoreFontCode* table = CScKayFontCode::GetInstance();
    const struct
    {
        int kind;
        int width;
    } cases[] = {{0, 4},  {1, 4},  {2, 29}, {3, 41}, {4, 24}, {5, 12}, {6, 4},  {7, 12},
                 {8, 12}, {9, 12}, {16, 4}, {10, 4}, {15, 4}, {17, 4}, {255, 4}};
    for (const auto& c : cases) {
        for (bool draw : {false, true})
            EXPECT_EQ(CScBarLine::DrawBarLine(canvas.DC(), table, static_cast<unsigned char>(c.kind),
                                              CMColorRef(0, 0, 0), 24, 200, 0, -96, draw),
                      c.width)
                << "kind " << c.kind << (draw ? " drawn" : " measured");
    }
}

TEST_F(CScBarLineTest, LinesStandOnTheirSideOfTheReferenceX)
{
    const int x = 200;
    const int left = SignatureCanvas::kOriginX + x;
    struct Case
    {
        int kind;
        int inkFrom; // device columns relative to x that hold ink: [inkFrom, inkTo)
        int inkTo;
    };
    // Line space 24 (h 12); thin lines are 4 wide.
    const Case cases[] = {{1, -4, 0}, {4, -24, 0}, {5, -16, 0}};
    for (const Case& c : cases) {
        SignatureCanvas canvas(24);
        CScBarLine::DrawBarLine(canvas.DC(), CScKayFontCode::GetInstance(),
                                static_cast<unsigned char>(c.kind), CMColorRef(0, 0, 0), 24, x, 0, -96, true);
        const QRect bounds = kit::InkBounds(canvas.Finish());
        EXPECT_EQ(bounds.left(), left + c.inkFrom) << "kind " << c.kind;
        EXPECT_EQ(bounds.right() + 1, left + c.inkTo) << "kind " << c.kind;
        EXPECT_EQ(bounds.top(), SignatureCanvas::kOriginY - 96);
        EXPECT_EQ(bounds.bottom() + 1, SignatureCanvas::kOriginY);
    }
    // A start repeat's dots stand right of its lines, an end repeat's left of them.
    SignatureCanvas start(24);
    CScBarLine::DrawBarLine(start.DC(), CScKayFontCode::GetInstance(), 2, CMColorRef(0, 0, 0), 24, x, 0, -96,
                            true);
    EXPECT_GT(start.InkInColumns(left + 14, left + 40), 0);
    SignatureCanvas end(24);
    CScBarLine::DrawBarLine(end.DC(), CScKayFontCode::GetInstance(), 3, CMColorRef(0, 0, 0), 24, x, -96, 0,
                            true);
    EXPECT_GT(end.InkInColumns(left - 60, left - 28), 0);
    EXPECT_EQ(end.InkInColumns(left, left + 40), 0);
}

TEST_F(CScBarLineTest, DashesRunFromTheUpperEnd)
{
    struct Case
    {
        int length;
        std::vector<std::pair<int, int>> dashes;
    };
    const Case cases[] = {{96, {{0, 24}, {36, 60}, {72, 96}}},
                          {100, {{0, 24}, {36, 60}, {72, 96}}},
                          {90, {{0, 24}, {36, 60}, {72, 90}}}};
    for (const Case& c : cases) {
        SignatureCanvas canvas(24);
        const int top = -c.length;
        // Given bottom first: the ends may come in either order.
        CScBarLine::DrawDashedBarLineLeft(canvas.DC(), 100, 0, top, 24, 12, CMColorRef(0, 0, 0));
        const QImage& image = canvas.Finish();
        const int column = SignatureCanvas::kOriginX + 98;
        std::vector<std::pair<int, int>> found;
        int start = -1;
        for (int y = 0; y <= c.length + 4; ++y) {
            const int row = SignatureCanvas::kOriginY + top + y;
            const bool ink = y < c.length + 4 && kit::IsInk(image.pixel(column, row));
            if (ink && start < 0)
                start = y;
            if (!ink && start >= 0) {
                found.emplace_back(start, y);
                start = -1;
            }
        }
        EXPECT_EQ(found, c.dashes) << "length " << c.length;
    }
    SignatureCanvas none(24);
    CScBarLine::DrawDashedBarLineLeft(none.DC(), 100, -50, -50, 24, 12, CMColorRef(0, 0, 0));
    EXPECT_EQ(kit::InkCount(none.Finish()), 0);
}

TEST_F(CScBarLineTest, PaletteCommands)
{
    const int expected[10] = {1, 0, 5, 4, 2, 3, 6, 7, 8, 9};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(CScBarLine::GetKindOfCommand(1450 + i), expected[i]);
    EXPECT_EQ(CScBarLine::GetKindOfCommand(1460), -1);
}

} // namespace

// A band drawn between other strokes puts the caller's pen back as it found it. On a context that draws four
// pixels to a unit, as a printer does, a pen put back through SelectPen came back four times wider at each
// band, until its width left what a pen can hold.
TEST_F(CScBarLineTest, ABandLeavesTheCallersPenAsItWas)
{
    SignatureCanvas canvas(24);
    CMDC* dc = canvas.DC();
    dc->SetZoom(1600);
    const CMPen pen(0, 2, CMColorRef(0, 0, 0));
    dc->SelectPen(&pen);
    const QPen before = dc->pen();
    for (int i = 0; i < 3; ++i)
        CScBarLine::DrawThickBarLine(dc, 100, 0, -96, 12, CMColorRef(0, 0, 0));
    EXPECT_EQ(dc->pen().width(), before.width());
    EXPECT_EQ(dc->pen(), before);
}
