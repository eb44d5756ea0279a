#include "NotesFixture.h"

#include "../barattributes/SignatureDrawing.h"
#include "foundation/core/Colors.h"
#include "kit/HeadlessHost.h"
#include "score/notes/CScRest.h"
#include "score/services/ScPreferenceStates.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/staves/CScStaff.h"

namespace {

class RestDrawingTest : public NotesTest
{
protected:
    void SetUp() override
    {
        NotesTest::SetUp();
        PrepareMusicDrawing();
    }
    CScRest* AddRest(CScBar* bar, int time, unsigned char type, int y = 0)
    {
        auto* rest = new CScRest(bar);
        rest->SetTimePosition(time);
        rest->SetNoteDuration(type, 0);
        rest->SetPosY(y);
        bar->AddSubObject(rest);
        return rest;
    }
};

TEST_F(RestDrawingTest, LedgerLinesOfLongRestsOffTheStaff)
{
    const int s = LineSpace();
    struct Row
    {
        unsigned char type;
        int y;
        int lines;
    };
    const Row rows[] = {
        {1, 6 * s, 1}, {1, s, 0}, {0, 6 * s, 2}, {2, 6 * s, 1}, {3, 6 * s, 0},
    };
    for (const Row& row : rows) {
        CScRest* rest = AddRest(Bar(1), 0, row.type, row.y);
        EXPECT_EQ(rest->GetLedgerLineCount(), row.lines) << int(row.type) << " at " << row.y;
        Bar(1)->RemoveSubObject(rest, true);
    }
}

// The ledger line reaches past the whole rest's glyph on both sides: ink left of the glyph on the line's row
// exists only where a line is drawn.
TEST_F(RestDrawingTest, AWholeRestBelowTheStaffDrawsItsLedgerLine)
{
    const int s = LineSpace();
    for (int y : {6 * s, s}) {
        CScRest* rest = AddRest(Bar(1), 0, 1, y);
        SignatureCanvas canvas(s);
        canvas.DC()->SetTextColor(gColorBlack);
        const int width = canvas.DC()->GetCharWidth(rest->GetRestGlyph(nullptr));
        rest->DrawLedgerLines(canvas.DC(), width);
        const int e = s / 3;
        const int ink = canvas.InkInColumns(SignatureCanvas::kOriginX - e - 2, SignatureCanvas::kOriginX - 1);
        if (y == 6 * s)
            EXPECT_GT(ink, 0);
        else
            EXPECT_EQ(ink, 0);
        Bar(1)->RemoveSubObject(rest, true);
    }
}

// A hidden rest (the filler recognition leaves in a voice) shows on the screen only while hidden objects are
// shown; a print never carries it.
TEST_F(RestDrawingTest, AHiddenRestIsShownOnTheScreenButNeverPrinted)
{
    struct States : HeadlessScPreferenceStates
    {
        bool GetState_HidenObjectVisible() const override { return true; }
    } states;
    ScPreferenceStates::Register(&states);
    CScRest* rest = AddRest(Bar(1), 0, 3);
    rest->SetVisible(false);
    for (const bool printing : {false, true}) {
        SignatureCanvas canvas(LineSpace());
        canvas.DC()->SetPrintingState(printing);
        rest->Draw(canvas.DC(), &score);
        const int ink = canvas.InkInColumns(0, 480);
        if (printing)
            EXPECT_EQ(ink, 0);
        else
            EXPECT_GT(ink, 0);
    }
    kit::UseHeadless<ScPreferenceStates, HeadlessScPreferenceStates>();
}

// While a symbol is being placed, the rest the input stands on shows in the selection colour, and only on the
// screen.
TEST_F(RestDrawingTest, DuringPlacementTheTargetRestShowsSelected)
{
    CScRest* target = AddRest(Bar(1), 0, 3);
    CScRest* other = AddRest(Bar(2), 0, 3);
    auto selectionInk = [&](CScRest* rest, bool printing) {
        SignatureCanvas canvas(LineSpace());
        canvas.DC()->SetPrintingState(printing);
        rest->Draw(canvas.DC(), &score);
        const QImage& image = canvas.Finish();
        int near = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (kit::IsInk(pixel) && std::abs(qRed(pixel) - gColorSelection.GetRed()) < 40 &&
                    std::abs(qGreen(pixel) - gColorSelection.GetGreen()) < 40 &&
                    std::abs(qBlue(pixel) - gColorSelection.GetBlue()) < 40)
                    ++near;
            }
        }
        EXPECT_GT(kit::InkCount(image), 0);
        return near;
    };
    EXPECT_EQ(selectionInk(target, false), 0);
    score.SetEditStatusObject(other);
    score.SetEditTarget(target, false);
    ASSERT_TRUE(score.IsEditStatus());
    EXPECT_GT(selectionInk(target, false), 0);
    EXPECT_EQ(selectionInk(target, true), 0);
    score.SetEditTarget(nullptr, false);
    EXPECT_EQ(selectionInk(target, false), 0);
    score.SetEditStatusObject(nullptr);
}

// On a number staff a whole rest of four quarters is "0" and a dash for each further quarter.
TEST_F(RestDrawingTest, ANumberStaffWholeRestDrawsZeroAndThreeDashes)
{
    for (auto mode : {ApplicationMode::kNotation, ApplicationMode::kScan}) {
        ApplicationMode::Set(mode);
        upper->SetStaffType(CScStaff::kTypeNumber, false);
        const int s = LineSpace();
        CScRest* rest = AddRest(Bar(2), 0, 1);
        ASSERT_TRUE(rest->IsOnNumberStaff());
        SignatureCanvas canvas(s, 1200);
        canvas.DC()->SetTextColor(gColorBlack);
        const int w = rest->DrawDigits(canvas.DC());
        ASSERT_GT(w, 0);
        const QImage& image = canvas.Finish();
        // The dashes' row, right of the digit.
        const int row = SignatureCanvas::kOriginY - rest->GetPosY() - 2 * s + std::max(1, s / 8) / 2;
        int runs = 0;
        bool inRun = false;
        for (int x = SignatureCanvas::kOriginX + w + 1; x < image.width(); ++x) {
            const bool ink = kit::IsInk(image.pixel(x, row));
            if (ink && !inRun)
                ++runs;
            inRun = ink;
        }
        EXPECT_EQ(runs, 3) << "mode " << mode;
        Bar(2)->RemoveSubObject(rest, true);
        upper->SetStaffType(0, false);
    }
}

// A number staff's rest is as wide as the "0" it draws: a press anywhere on the digit finds it.
TEST_F(RestDrawingTest, ANumberStaffRestsBoxHoldsItsDigit)
{
    upper->SetStaffType(CScStaff::kTypeNumber, false);
    const int s = LineSpace();
    CScRest* rest = AddRest(Bar(2), 0, 3);
    ASSERT_TRUE(rest->IsOnNumberStaff());
    SignatureCanvas canvas(s);
    canvas.DC()->SetTextColor(gColorBlack);
    rest->DrawDigits(canvas.DC());
    const QRect ink = kit::InkBounds(canvas.Finish());
    ASSERT_FALSE(ink.isNull());
    const CMRect box = rest->GetBoundRect();
    EXPECT_LE(box.left(), ink.left() - SignatureCanvas::kOriginX);
    EXPECT_GE(box.right(), ink.right() - SignatureCanvas::kOriginX);
    EXPECT_LE(box.right(), ink.right() - SignatureCanvas::kOriginX + s);
    upper->SetStaffType(0, false);
}

// A rest that comes with its dots (read, imported, recognised) and was never given a dot place draws them
// right of its glyph, not on it.
TEST_F(RestDrawingTest, DotsNeverPlacedStandRightOfTheGlyph)
{
    const int s = LineSpace();
    for (unsigned char type : {2, 3, 4}) {
        int right[2] = {0, 0};
        for (unsigned char dots : {0, 1}) {
            CScRest* rest = AddRest(Bar(1), 0, type);
            rest->SetNoteDuration(type, dots);
            ASSERT_EQ(rest->GetDotPosX(), 0);
            SignatureCanvas canvas(s);
            rest->Draw(canvas.DC(), &score);
            right[dots] = kit::InkBounds(canvas.Finish()).right();
            Bar(1)->RemoveSubObject(rest, true);
        }
        EXPECT_GT(right[1], right[0] + s / 4) << "note type " << int(type);
    }
}

// A change repaints the rest's rectangle including links: every pixel the rest draws of itself, its dots,
// ledger lines and brackets too, lies inside it. A whole-bar rest is drawn moved to its bar's centre, and
// its brackets go round its glyph there.
TEST_F(RestDrawingTest, EverythingARestDrawsLiesInItsRectangle)
{
    const int s = LineSpace();
    struct Row
    {
        const char* name;
        unsigned char type;
        unsigned char dots;
        int y;
        unsigned char brackets;
        bool alone; // else a quarter of the voice follows in the bar
    };
    const Row rows[] = {
        {"a dotted quarter", 3, 1, 0, 0, false},
        {"a quarter with three dots", 3, 3, 0, 0, false},
        {"a dotted whole below the staff", 1, 1, 6 * s, 0, false},
        {"a half with brackets", 2, 0, 0, 2, false},
        {"a whole-bar rest with brackets", 1, 0, 0, 2, true},
    };
    for (const Row& row : rows) {
        CScRest* rest = AddRest(Bar(1), 0, row.type, row.y);
        rest->SetNoteDuration(row.type, row.dots);
        rest->SetBracketKind(row.brackets);
        CScRest* next = row.alone ? nullptr : AddRest(Bar(1), 1920, 3);
        rest->UpdateDotPosX();
        ASSERT_EQ(rest->IsMeasureRest(), row.alone) << row.name;
        SignatureCanvas canvas(s, 1600);
        rest->Draw(canvas.DC(), &score);
        QRect ink = kit::InkBounds(canvas.Finish());
        ASSERT_FALSE(ink.isEmpty()) << row.name;
        ink.translate(-SignatureCanvas::kOriginX, -SignatureCanvas::kOriginY);
        const CMRect total = rest->GetTotalBoundRect();
        EXPECT_TRUE(total.contains(ink))
            << row.name << ": ink " << ink.left() << "," << ink.top() << " to " << ink.right() << ","
            << ink.bottom() << " outside " << total.left() << "," << total.top() << " to " << total.right()
            << "," << total.bottom();
        if (row.brackets != 0) {
            // The left bracket stands just left of the glyph where it is drawn.
            const CMRect glyph = rest->GetBoundRect();
            const int x = SignatureCanvas::kOriginX + glyph.left();
            EXPECT_GT(canvas.InkInColumns(x - s, x), 0) << row.name;
        }
        Bar(1)->RemoveSubObject(rest, true);
        if (next)
            Bar(1)->RemoveSubObject(next, true);
    }
}

} // namespace

namespace {

// The height of what a rest draws of itself at a zoom, in pixels: its glyph comes from a font the context
// scales, as a head's does, so four times the zoom gives four times the height.
int RestInkHeight(CScRest* rest, CScScore* score, int zoom)
{
    kit::Canvas canvas(400, 400);
    canvas.DC()->SetZoom(zoom);
    canvas.DC()->SetViewportOrg(100, 200);
    rest->Draw(canvas.DC(), score);
    return kit::InkBounds(canvas.Finish()).height();
}

// A rest outside the current voice, or with no voice current, is drawn only when its voice's byte shows both
// the voice (bit 7) and its rests (bit 6); a rest of the current voice is always drawn.
TEST_F(RestDrawingTest, ARestShowsOutsideItsVoiceOnlyWhenItsVoiceAndItsRestsAreShown)
{
    struct Row
    {
        unsigned char current;
        unsigned char voiceByte;
        bool drawn;
    };
    const Row rows[] = {{0, 0xC0, true},  {0, 0x80, false}, {0, 0x40, false},
                        {1, 0x00, true},  {2, 0xC0, true},  {2, 0x80, false}, {2, 0x40, false}};
    CScRest* rest = AddRest(Bar(1), 0, 3, 0);
    rest->SetVoice(1);
    for (const Row& row : rows) {
        score.GetHeadVoice()->SetProperty(50, &row.voiceByte);
        score.GetHeadVoice()->SetCurrentVoice(row.current);
        kit::Canvas canvas(400, 400);
        canvas.DC()->SetViewportOrg(100, 200);
        rest->Draw(canvas.DC(), &score);
        EXPECT_EQ(kit::InkCount(canvas.Finish()) > 0, row.drawn)
            << "current voice " << int(row.current) << ", voice byte " << int(row.voiceByte);
    }
    score.GetHeadVoice()->SetCurrentVoice(0);
}

TEST_F(RestDrawingTest, RestGlyphsFollowTheZoomAsHeadsDo)
{
    for (unsigned char type : {1, 3, 5}) {
        CScRest* rest = AddRest(Bar(1), 0, type, 0);
        const int small = RestInkHeight(rest, &score, 100);
        const int large = RestInkHeight(rest, &score, 400);
        ASSERT_GT(small, 0) << int(type);
        EXPECT_NEAR(static_cast<double>(large) / small, 4.0, 0.6) << "rest type " << int(type);
        Bar(1)->RemoveSubObject(rest, true);
    }
}

} // namespace
