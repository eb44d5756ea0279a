// An octave line printed as a figure, a dashed line level with it and a hook at its end reaches the builder
// as a digit and specks: it becomes the score's octave line over the chords from the figure to the hook.

#include "BuilderFixture.h"
#include "TextPassKit.h"

#include "score/spanners/CSc8VABMsg.h"

#include <QImage>

namespace {

using DashedOctaveLinesTest = BuilderTest;

// The fixture's staff space in page pixels, and the page pixels of an engine unit.
constexpr int kSpace = kPageSpacing / 1024;
constexpr double kPixelsPerUnit = double(BuilderTest::kImageHeight) / BuilderTest::kEngineHeight;

int Pixel(int engine)
{
    return static_cast<int>(engine * kPixelsPerUnit);
}

// A solid block standing for a piece of a given size: the search looks at boxes alone.
SemBitmapPiece Block(int x, int y, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    return textkit::MakePiece(image, x, y);
}

struct Drawn
{
    int figures = 1;       // digits of the figure: 1 "8", 2 "15"
    int figureHeight = 3 * kSpace / 2;
    int dashes = 8;
    int dashGap = kSpace / 3; // between two dashes
    bool hook = true;
    bool below = false; // under the staff, its hook turned up
};

// The figure left of the second quarter (engine x 170 from the bar's left at 40), its dashes and hook ending
// between the third and the fourth (240 and 310).
QVector<SemBitmapPiece> OctaveLinePieces(const Drawn& d)
{
    const int staffTop = Pixel(100);
    const int top = d.below ? staffTop + Pixel(BuilderTest::kStaffSize) + 2 * kSpace : staffTop - 3 * kSpace;
    QVector<SemBitmapPiece> pieces;
    int x = Pixel(40 + 165);
    for (int f = 0; f < d.figures; ++f) {
        pieces << Block(x, top, 4 * kSpace / 5, d.figureHeight);
        x += 4 * kSpace / 5 + kSpace / 8;
    }
    const int row = top + d.figureHeight / 2;
    // The dashes share the way to the hook, each a gap short of the next.
    const int end = Pixel(40 + 280);
    const int step = std::max(d.dashGap + kSpace / 5, (end - x - kSpace / 4) / std::max(1, d.dashes));
    x += kSpace / 4;
    for (int i = 0; i < d.dashes; ++i)
        pieces << Block(x + i * step, row - 2, step - d.dashGap, 4);
    if (d.hook)
        pieces << Block(x + d.dashes * step, d.below ? row + 2 - kSpace / 2 : row - 2, 4, kSpace / 2);
    return pieces;
}

QList<CSc8VABMsg*> OctaveLines(CScBar* bar)
{
    QList<CSc8VABMsg*> lines;
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        if (auto* line = qobject_cast<CSc8VABMsg*>(sub))
            lines.append(line);
    }
    return lines;
}

TEST_F(DashedOctaveLinesTest, AFigureWithDashesToAHookIsAnOctaveLineOverTheChordsItSpans)
{
    const struct
    {
        const char* name;
        Drawn drawn;
        int kind; // -1: no line
    } cases[] = {
        {"an 8 over the staff, its hook down", {}, 0},
        {"an 8 under the staff, its hook up", {1, 3 * kSpace / 2, 8, kSpace / 3, true, true}, 1},
        {"a 15 over the staff", {2, 3 * kSpace / 2, 8, kSpace / 3, true, false}, 4},
        {"a 15 under the staff", {2, 3 * kSpace / 2, 8, kSpace / 3, true, true}, 5},
        // A word's continuation ("cresc. - - -") has no hook.
        {"no hook at the end", {1, 3 * kSpace / 2, 8, kSpace / 3, false, false}, -1},
        // A letter of a word before dashes is shorter than a digit of the figure.
        {"a letter's height", {1, 4 * kSpace / 5, 8, kSpace / 3, true, false}, -1},
        {"two dashes", {1, 3 * kSpace / 2, 2, kSpace / 3, true, false}, -1},
        // Specks strewn too far apart are no line.
        {"gaps wider than a line's", {1, 3 * kSpace / 2, 3, 2 * kSpace, true, false}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree(kEngineHeight, kImageHeight, kPageSpacing);
        const int system = tree.AddSystem(100, 40, 400, 64);
        const int staff = tree.AddStaff(system, 100, kStaffSize);
        tree.AddBar(system, staff,
                    {semkit::Clef(2, 0), semkit::Time(4, 4, false), semkit::Chord(100, true, 3, {4}),
                     semkit::Chord(170, true, 3, {5}), semkit::Chord(240, true, 3, {6}),
                     semkit::Chord(310, true, 3, {7}), semkit::Barline(430)});
        SemPageServices services;
        services.pieces = OctaveLinePieces(c.drawn);
        Build(tree, &services);
        CScBar* bar = Bar(0, 0);
        ASSERT_NE(bar, nullptr);
        const QList<CSc8VABMsg*> lines = OctaveLines(bar);
        if (c.kind < 0) {
            EXPECT_TRUE(lines.isEmpty());
            continue;
        }
        ASSERT_EQ(lines.size(), 1);
        // From the second chord's start to the fourth's, which it leaves out.
        const QList<CScBaseNote*> chords = Notes(bar);
        ASSERT_EQ(chords.size(), 4);
        EXPECT_EQ(lines[0]->GetKind(), c.kind);
        EXPECT_EQ(lines[0]->GetTimePosition(), chords[1]->GetTimePosition());
        EXPECT_EQ(lines[0]->GetInterBarNum(), 0);
        EXPECT_GT(lines[0]->GetEndTimeSlice(), chords[2]->GetTimePosition());
        EXPECT_LE(lines[0]->GetEndTimeSlice(), chords[3]->GetTimePosition());
        // Its pieces are the line's: no text is read of them.
        EXPECT_TRUE(builder->GetPieces().isEmpty());
    }
}

} // namespace
