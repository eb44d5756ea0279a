#include "NotesFixture.h"

#include "../barattributes/SignatureDrawing.h"
#include "foundation/core/Colors.h"

#include <QByteArray>

namespace {

class NoteDrawingTest : public NotesTest
{
protected:
    void SetUp() override
    {
        NotesTest::SetUp();
        PrepareMusicDrawing();
    }
    // Pixels that are clearly the hint colour rather than black or grey ink.
    static int HintPixels(const QImage& image)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c(image.pixel(x, y));
                if (c.blue() > 150 && c.red() < 100 && c.blue() - c.red() > 80)
                    ++count;
            }
        return count;
    }
    // The hint rests after the chord, drawn with the bar's origin (where its page shows it) at the canvas
    // origin.
    int DrawHints(CScStem* chord)
    {
        SignatureCanvas canvas(LineSpace(), 1600);
        CMDC* dc = canvas.DC();
        dc->OffsetWindowOrg(score.GetAbsolutePos() - chord->GetSuperBar()->GetPositionOnPages());
        chord->DrawFillRests(dc, &score);
        return HintPixels(canvas.Finish());
    }
};

TEST_F(NoteDrawingTest, HintRestsAppearInBlueAfterTheLastNoteOfAnUnfinishedVoice)
{
    for (auto mode : {ApplicationMode::kNotation, ApplicationMode::kScan}) {
        ApplicationMode::Set(mode);
        CScStem* open = AddChord(Bar(0), 0, 4, {30});
        QByteArray values;
        ASSERT_GT(open->GetFillRestValues(&values), 0);
        EXPECT_GT(DrawHints(open), 0) << "mode " << mode;

        // A voice that fills its bar has nothing to hint at.
        CScStem* whole = AddChord(Bar(1), 0, 1, {30});
        EXPECT_EQ(DrawHints(whole), 0) << "mode " << mode;
        Bar(0)->DeleteAllSubObjects();
        Bar(1)->DeleteAllSubObjects();
    }
}

TEST_F(NoteDrawingTest, BracketStylesDrawTheirSides)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {30});
    const CMRect r = chord->GetSelectionRect();
    ASSERT_FALSE(r.IsRectEmpty());
    struct Row
    {
        unsigned char kind;
        bool left;
        bool right;
    };
    const Row rows[] = {{0, false, false}, {1, true, true},  {2, true, true},  {3, true, false},
                        {4, false, true},  {5, true, false}, {6, false, true}, {9, true, false}};
    for (const Row& row : rows) {
        chord->SetBracketKind(row.kind);
        SignatureCanvas canvas(LineSpace(), 800);
        canvas.DC()->SetTextColor(gColorBlack);
        canvas.DC()->OffsetWindowOrg(200 - r.left(), 0);
        chord->DrawBrackets(canvas.DC(), &score);
        // Device columns of the selection's left and right edges.
        const int leftX = SignatureCanvas::kOriginX + 200;
        const int rightX = leftX + r.Width();
        EXPECT_EQ(canvas.InkInColumns(leftX - LineSpace(), leftX + 1) > 0, row.left) << int(row.kind);
        EXPECT_EQ(canvas.InkInColumns(rightX - 1, rightX + LineSpace()) > 0, row.right) << int(row.kind);
    }
    EXPECT_EQ(chord->HitPart(nullptr, nullptr), -1);
}

} // namespace

namespace {

// The preview of the rests that would fill a voice is drawn with the score's font scaled by the context:
// at four times the zoom its rests are four times as tall.
TEST_F(NoteDrawingTest, HintRestsFollowTheZoom)
{
    CScStem* open = AddChord(Bar(0), 0, 4, {30});
    auto hintHeight = [&](int zoom) {
        kit::Canvas canvas(1600, 600);
        CMDC* dc = canvas.DC();
        dc->SetZoom(zoom);
        dc->SetViewportOrg(50, 300);
        dc->OffsetWindowOrg(score.GetAbsolutePos() - open->GetSuperBar()->GetPositionOnPages());
        open->DrawFillRests(dc, &score);
        const QImage& image = canvas.Finish();
        int top = image.height();
        int bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c(image.pixel(x, y));
                if (c.blue() > 150 && c.red() < 100 && c.blue() - c.red() > 80) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        return bottom - top + 1;
    };
    const int small = hintHeight(100);
    ASSERT_GT(small, 2);
    EXPECT_NEAR(static_cast<double>(hintHeight(400)) / small, 4.0, 0.6);
}

} // namespace
