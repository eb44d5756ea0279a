// Two voices' dots in one column print as one, or so close that the reading takes them for one: a voice
// short of its bar by just the dot of a note standing with a dotted chord of its value in another voice,
// where that voice fills the bar, lost the dot; so did one sharing a head with a dotted chord of another
// value (a quarter on a dotted half's head). A note with no such chord beside it keeps its value. A chord's
// dots set off past a second head beside it lie beyond the head search's reach: where its voice is short by
// just its dot and such a dot stands at its head before the next chord, the chord takes it.

#include "BuilderFixture.h"
#include "TextPassKit.h"

#include <QImage>
#include <QPainter>

namespace {

using LostDotsTest = BuilderTest;

constexpr int kHalf = 2;

// The engine places a chord at its stem: an up stem stands a head's width right of the head's left edge.
SEMMsg Up(int x, int shape = 3, int dots = 0)
{
    SEMMsg msg = semkit::Chord(x + 8, true, shape, {0});
    msg.payload.chord.nDotCount = dots;
    return msg;
}

SEMMsg Down(int x, int shape = 3)
{
    return semkit::Chord(x, false, shape, {4});
}

TEST_F(LostDotsTest, ANoteBesideADottedChordOfTheVoiceThatFillsTheBarTakesItsLostDot)
{
    struct Case
    {
        const char* name;
        std::vector<SEMMsg> notes;
        int lowerDots; // dots of the lower voice's note of the lowest head and the type below, after the build
        int lowerType = kHalf;
    };
    const Case cases[] = {
        {"a half under a dotted half, the lower voice a quarter short",
         {Up(60, kHalf, 1), Down(60, kHalf), Up(270), Down(270)},
         1},
        // Under a plain half the lower half was printed plain: nothing says a dot was there.
        {"a half under a plain half, the lower voice a quarter short",
         {Up(60, kHalf), Down(60, kHalf), Up(200, kHalf), Down(200)},
         0},
        // Beside a dotted chord of another value the dot is that chord's alone: the lower voice ends early.
        {"a half under a dotted quarter, the lower voice a quarter short",
         {Up(60, 3, 1), Down(60, kHalf), semkit::Chord(130 + 8, true, 3, {0}, 1), Up(200, kHalf), Down(200)},
         0},
        // The upper voice, short itself, says nothing of the bar's length.
        {"a half under a dotted half, both voices a quarter short",
         {Up(60, kHalf, 1), Down(60, kHalf), Down(270)},
         0},
        // One head, one dot: the quarter of the lower voice is as dotted as the half above it.
        {"a quarter on a dotted half's head, the lower voice an eighth short",
         {Up(60, kHalf, 1), semkit::Chord(60, false, 3, {0}), semkit::Chord(170, false, 3, {4}, 1),
          Down(230, kHalf), semkit::Chord(300 + 8, true, 3, {-2})},
         1,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        // A full bar first: a first bar that holds less than its meter is read as an upbeat.
        std::vector<SEMMsg> full{semkit::Clef(2, 0), semkit::Time(4, 4, false), Up(40, 1), Down(40, 1),
                                 semkit::Barline(100)};
        std::vector<SEMMsg> bar;
        for (SEMMsg msg : c.notes) {
            msg.payload.chord.FlagPos.x += 100;
            bar.push_back(msg);
        }
        bar.push_back(semkit::Barline(420));
        OneSystem(tree, {100}, {full, bar});
        Build(tree);
        CScBar* built = Bar(0, 1);
        ASSERT_NE(built, nullptr);
        // The lower voice's note: the visible note of the type of the lowest head.
        CScBaseNote* half = nullptr;
        int lowest = -1;
        for (CScBaseNote* note : Notes(built)) {
            auto* stem = qobject_cast<CScStem*>(note);
            CScNoteHead* head = stem && stem->IsVisible() ? stem->GetFirstNoteHead() : nullptr;
            if (head && note->GetNoteType() == c.lowerType && (lowest < 0 || head->GetDiat() < lowest)) {
                lowest = head->GetDiat();
                half = note;
            }
        }
        ASSERT_NE(half, nullptr);
        EXPECT_EQ(half->GetDotCount(), c.lowerDots);
        if (c.lowerDots > 0) {
            const int quarter = score->GetWholeNoteTicks() / 4;
            int sounding = 0;
            for (CScBaseNote* note : Notes(built)) {
                if (note->GetVoice() == half->GetVoice() && !note->IsGrace())
                    sounding += note->GetDuration(true);
            }
            EXPECT_EQ(sounding, 4 * quarter);
        }
    }
}

// A dot of the given size in page-image pixels, its centre at an engine point of the page (the image is the
// engine frame scaled by its height's ratio; a chord's x is counted from its system's left edge).
SemBitmapPiece DotAt(double engineX, double engineY, int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(0, 0, size, size);
    painter.end();
    const double scale = double(BuilderTest::kImageHeight) / BuilderTest::kEngineHeight;
    return textkit::MakePiece(image, int(engineX * scale) - size / 2, int(engineY * scale) - size / 2);
}

TEST_F(LostDotsTest, AChordShortByItsDotTakesTheDotPrintedPastAHeadBesideIt)
{
    // The staff's top line at engine row 100, a space of 6.25: the lower half's head in the space above the
    // bottom line (step 3). The system's left edge at 40.
    const double headY = 100 + 7 * 3.125;
    const double left = 40;
    struct Case
    {
        const char* name;
        std::vector<SemBitmapPiece> pieces;
        int dots; // of the lower voice's half after the build
    };
    const Case cases[] = {
        {"a dot two spaces past the half's head, before the next chord", {DotAt(left + 174, headY, 16)}, 1},
        {"no dot", {}, 0},
        {"a dot at no head of the half", {DotAt(left + 174, headY - 4 * 3.125, 16)}, 0},
        {"a dot past the next chord", {DotAt(left + 212, headY, 16)}, 0},
        {"a blot of a head's size", {DotAt(left + 174, headY, 36)}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree(kEngineHeight, kImageHeight, kPageSpacing);
        std::vector<SEMMsg> full{semkit::Clef(2, 0), semkit::Time(4, 4, false), Up(40, 1), Down(40, 1),
                                 semkit::Barline(100)};
        // The upper voice fills the bar with four quarters; the lower one holds a half and a quarter.
        std::vector<SEMMsg> bar{Up(160),
                                semkit::Chord(160, false, kHalf, {3}),
                                Up(200),
                                Up(240),
                                semkit::Chord(240, false, 3, {3}),
                                Up(280),
                                semkit::Barline(420)};
        OneSystem(tree, {100}, {full, bar});
        MakeBuilder();
        builder->SetPagePieces(QVector<SemBitmapPiece>(c.pieces.begin(), c.pieces.end()));
        builder->Load(tree.Finish(), &widths, &heights);
        CScBar* built = Bar(0, 1);
        ASSERT_NE(built, nullptr);
        CScBaseNote* half = nullptr;
        for (CScBaseNote* note : Notes(built)) {
            if (note->IsVisible() && note->GetNoteType() == kHalf && qobject_cast<CScStem*>(note))
                half = note;
        }
        ASSERT_NE(half, nullptr);
        EXPECT_EQ(half->GetDotCount(), c.dots);
    }
}

} // namespace
