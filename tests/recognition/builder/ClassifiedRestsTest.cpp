// A rest the classifier reads from a piece stands on the piece's ink, and a piece that is the ink of a rest
// the engine already read adds no second rest.

#include "BuilderFixture.h"
#include "InkBlocks.h"

#include <cstdlib>

namespace {

SemBitmapPiece Piece(int w, int h)
{
    return InkPiece(0, 0, w, h);
}

// Classifier classes: 250 an eighth rest, 252 a quarter rest.
constexpr int kEighthRest = 250;
constexpr int kQuarterRest = 252;

// One staff (engine row 100, 25 rows high) of one bar; with an engine rest, an eighth rest at column 150 on
// the middle line.
class ClassifiedRestsTest : public BuilderTest
{
protected:
    void BuildPage(bool engineRest)
    {
        score = std::make_unique<CScScore>();
        tree = std::make_unique<semkit::SemTree>(DefaultTree());
        const int system = tree->AddSystem(100, 40, 400, 64);
        const int staff = tree->AddStaff(system, 100, kStaffSize);
        std::vector<SEMMsg> bar;
        if (engineRest)
            bar.push_back(semkit::Rest(110, 9, 0));
        bar.push_back(semkit::Barline(400));
        tree->AddBar(system, staff, bar);
        MakeBuilder()->Load(tree->Finish(), &widths, &heights);
    }
    CScBar* BarAt(CMPoint point, QPoint* relative)
    {
        return builder->FindBarAtPixel(QPoint(point.x(), point.y()), relative, false);
    }
    QList<CScRest*> Rests(CScBar* bar)
    {
        QList<CScRest*> rests;
        for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            if (auto* rest = qobject_cast<CScRest*>(sub))
                rests.append(rest);
        }
        return rests;
    }
    // The rows (bar frame, model units) the score draws a rest's glyph over.
    static int GlyphTop(CScRest* rest) { return rest->GetPosY() + rest->GetBoundRect().top(); }
    static int GlyphBottom(CScRest* rest) { return rest->GetPosY() + rest->GetBoundRect().bottom(); }
    std::unique_ptr<semkit::SemTree> tree;
};

TEST_F(ClassifiedRestsTest, AClassifiedRestStandsOnItsInk)
{
    // Pieces of rest height with their top at several rows over and around the staff.
    struct Case
    {
        int id;
        int top;    // engine row of the piece's top
        int height; // source pixels
    };
    const Case cases[] = {{kEighthRest, 104, 44}, {kEighthRest, 120, 44}, {kQuarterRest, 100, 72},
                          {kQuarterRest, 118, 72}};
    for (const Case& c : cases) {
        BuildPage(false);
        const CMPoint at(150, c.top);
        QPoint relative;
        CScBar* bar = BarAt(at, &relative);
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(builder->LoadClassifiedSymbol(at, Piece(24, c.height), Class(c.id))) << c.top;
        const QList<CScRest*> rests = Rests(bar);
        ASSERT_EQ(rests.size(), 1) << c.top;
        const int inkTop = relative.y();
        const int inkBottom = inkTop + builder->PixelToModel(builder->SourceLengthToEngine(c.height));
        // The glyph's middle meets the ink's middle, to a few units of rounding.
        const int glyphMiddle = (GlyphTop(rests[0]) + GlyphBottom(rests[0])) / 2;
        EXPECT_LE(std::abs(glyphMiddle - (inkTop + inkBottom) / 2), 4) << c.id << " top " << c.top;
    }
}

TEST_F(ClassifiedRestsTest, APieceOverTheGlyphOfARestReadBeforeIsThatRest)
{
    BuildPage(true);
    QPoint relative;
    CScBar* bar = BarAt(CMPoint(150, 100), &relative);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(Rests(bar).size(), 1);
    CScRest* engineRest = Rests(bar).first();
    // Engine rows of the engine rest's glyph: model rows relative to the bar, four to an engine row here.
    const int modelPerRow = builder->PixelToModel(1);
    ASSERT_GT(modelPerRow, 0);
    const int glyphTopRow = 100 + (GlyphTop(engineRest) - relative.y()) / modelPerRow;
    const int glyphBottomRow = 100 + (GlyphBottom(engineRest) - relative.y()) / modelPerRow;
    const int glyphColumn = 40 + 110;
    struct Case
    {
        const char* name;
        int column;
        int top;
        int rests; // in the bar afterwards
    };
    const Case cases[] = {
        {"on the glyph", glyphColumn, glyphTopRow, 1},
        {"reaching into its top", glyphColumn, glyphTopRow - 8, 1},
        {"clear below it", glyphColumn, glyphBottomRow + 4, 2},
        {"beside it", glyphColumn + 40, glyphTopRow, 2},
    };
    for (const Case& c : cases) {
        BuildPage(true);
        bar = BarAt(CMPoint(c.column, c.top), &relative);
        ASSERT_NE(bar, nullptr) << c.name;
        // Taken either way: as the rest read before or as a rest of its own.
        EXPECT_TRUE(builder->LoadClassifiedSymbol(CMPoint(c.column, c.top), Piece(24, 44), Class(kEighthRest)))
            << c.name;
        EXPECT_EQ(Rests(bar).size(), c.rests) << c.name;
    }
}

// A piece read as a rest is as wide as the rest's glyph: a quarter or shorter rest is half a space wide or
// wider, and no rest reaches five spaces. A thin stretch of a stem or a slur, or a beam, is no rest however
// its shape reads. A space is six pixels here (the staff is 25 rows high).
TEST_F(ClassifiedRestsTest, APieceTooNarrowOrTooWideForARestIsNone)
{
    struct Case
    {
        const char* name;
        int id;
        int width, height; // source pixels
        bool made;
    };
    const Case cases[] = {
        {"an eighth a space wide", kEighthRest, 6, 12, true},
        {"a quarter half a space wide", kQuarterRest, 3, 18, true},
        {"an eighth a third of a space wide", kEighthRest, 2, 20, false},
        {"a quarter a third of a space wide", kQuarterRest, 2, 18, false},
        {"an eighth six spaces wide", kEighthRest, 36, 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildPage(false);
        const CMPoint at(150, 104);
        QPoint relative;
        CScBar* bar = BarAt(at, &relative);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(builder->LoadClassifiedSymbol(at, Piece(c.width, c.height), Class(c.id)), c.made);
        EXPECT_EQ(Rests(bar).size(), c.made ? 1 : 0);
    }
}

} // namespace
