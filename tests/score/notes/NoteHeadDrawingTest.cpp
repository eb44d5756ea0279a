#include "NotesFixture.h"

#include "../barattributes/SignatureDrawing.h"
#include "foundation/core/Colors.h"
#include "kit/HeadlessHost.h"
#include "score/notes/NoteFonts.h"
#include "score/parts/CScPart.h"
#include "score/services/ScPreferenceStates.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/staves/CScStaff.h"

namespace {

class NoteHeadDrawingTest : public NotesTest
{
protected:
    void SetUp() override
    {
        NotesTest::SetUp();
        PrepareMusicDrawing();
    }
    // The ink of the head's accidental of the kind in the style, drawn alone.
    QRect AccidentalInk(CScNoteHead* head, short kind, unsigned char style, int* count)
    {
        head->SetViewVarietyKind(kind);
        head->SetVarietyInfo(static_cast<unsigned char>(style << 6));
        SignatureCanvas canvas(LineSpace(), 600);
        canvas.DC()->SetTextColor(gColorBlack);
        canvas.DC()->OffsetWindowOrg(200, 0);
        head->DrawVariety(canvas.DC(), CScKayFontCode::GetInstance(), LineSpace());
        const QImage& image = canvas.Finish();
        *count = kit::InkCount(image);
        return kit::InkBounds(image);
    }
    // The pixels of the head, drawn as the chord draws it, that are near the colour (and the ink there is).
    int InkOfColour(CScNoteHead* head, const CMColorRef& colour, bool printing = false)
    {
        SignatureCanvas canvas(LineSpace());
        canvas.DC()->SetPrintingState(printing);
        head->Draw(canvas.DC(), &score);
        const QImage& image = canvas.Finish();
        int near = 0;
        int ink = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (!kit::IsInk(pixel))
                    continue;
                ++ink;
                if (std::abs(qRed(pixel) - colour.GetRed()) < 40 && std::abs(qGreen(pixel) - colour.GetGreen()) < 40 &&
                    std::abs(qBlue(pixel) - colour.GetBlue()) < 40)
                    ++near;
            }
        }
        EXPECT_GT(ink, 0);
        return near;
    }
};

TEST_F(NoteHeadDrawingTest, ADoubleFlatInThePlainStyleIsTwoFlats)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {33});
    CScNoteHead* head = chord->GetFirstNoteHead();
    int flatInk = 0;
    int doubleInk = 0;
    int styledInk = 0;
    int hiddenInk = 0;
    const QRect flat = AccidentalInk(head, 2, 0, &flatInk);
    const QRect twice = AccidentalInk(head, 5, 0, &doubleInk);
    AccidentalInk(head, 5, 2, &styledInk);
    AccidentalInk(head, 5, 1, &hiddenInk);
    ASSERT_GT(flatInk, 0);
    // Two copies of the flat glyph: twice its ink, a bit less than twice its width (they overlap by half).
    EXPECT_NEAR(doubleInk, 2 * flatInk, flatInk / 5);
    EXPECT_GT(twice.width(), flat.width() * 3 / 2 - 2);
    EXPECT_GT(styledInk, 0);
    EXPECT_EQ(hiddenInk, 0);
}

// The brackets of an accidental in the bracketed style are upright strokes on whole pixels: beside the plain
// glyph they add only solid ink, no blurred edge, and the context's smoothing is given back.
TEST_F(NoteHeadDrawingTest, TheBracketsOfABracketedAccidentalAreSharp)
{
    CScNoteHead* head = AddChord(Bar(0), 0, 3, {37})->GetFirstNoteHead();
    head->SetViewVarietyKind(1);
    head->SetVarietyInfo(3 << 6);
    const int s = LineSpace();
    SignatureCanvas bracketed(s, 600);
    bracketed.DC()->SetTextColor(gColorBlack);
    bracketed.DC()->SetAntialiasing(true);
    head->DrawVariety(bracketed.DC(), CScKayFontCode::GetInstance(), s);
    EXPECT_TRUE(bracketed.DC()->IsAntialiasing());
    const QImage& withBrackets = bracketed.Finish();

    // The plain glyph alone where the bracketed style puts it.
    SignatureCanvas plain(s, 600);
    plain.DC()->SetTextColor(gColorBlack);
    const QFont font = NoteFontForDC(plain.DC(), CScKayFontCode::GetInstance()->GetMusicFontName(), 4 * s);
    plain.DC()->SelectFont(&font);
    const QChar sharp = CScNoteHead::GetVarietyGlyph(CScKayFontCode::GetInstance(), 1, false);
    const QChar styled = CScNoteHead::GetVarietyGlyph(CScKayFontCode::GetInstance(), 1, true);
    const int w0 = plain.DC()->GetCharWidth(sharp);
    const int w1 = plain.DC()->GetCharWidth(styled);
    plain.DC()->DrawChar(head->GetVarietyPosX() - w1 - head->GetPosX() + (w1 - w0) / 2, 0, sharp, false);
    const QImage& glyphOnly = plain.Finish();

    int solid = 0;
    int blurred = 0;
    for (int y = 0; y < withBrackets.height(); ++y) {
        for (int x = 0; x < withBrackets.width(); ++x) {
            const QRgb pixel = withBrackets.pixel(x, y);
            if (kit::IsInk(glyphOnly.pixel(x, y)) || !kit::IsInk(pixel))
                continue;
            if (qGray(pixel) < 40)
                ++solid;
            else
                ++blurred;
        }
    }
    EXPECT_GT(solid, 2 * s);
    EXPECT_EQ(blurred, 0);
}

TEST_F(NoteHeadDrawingTest, LedgerLinesBelowTheStaffAndNoneOnIt)
{
    const int s = LineSpace();
    CScStem* chord = AddChord(Bar(0), 0, 3, {33});
    CScNoteHead* low = chord->GetFirstNoteHead();
    ASSERT_EQ(low->GetPosY(), 2 * s) << "the head two line spaces below the bottom line";
    EXPECT_EQ(low->GetLedgerLinePositions(3), (QVector<int>{s, 2 * s}));
    CScStem* inside = AddChord(Bar(1), 0, 3, {41});
    EXPECT_TRUE(inside->GetFirstNoteHead()->GetLedgerLinePositions(3).isEmpty());
}

// A selected or hidden chord hands its heads its own colour; the ledger lines stay in the staff's.
TEST_F(NoteHeadDrawingTest, LedgerLinesAreDrawnInTheStaffsColour)
{
    CScNoteHead* low = AddChord(Bar(0), 0, 3, {33})->GetFirstNoteHead();
    upper->SetColor(CMColorRef(0, 160, 0), false);
    SignatureCanvas canvas(LineSpace());
    canvas.DC()->SetTextColor(gColorSelection);
    low->DrawLedgerLines(canvas.DC(), &score, 3);
    EXPECT_EQ(canvas.DC()->GetTextColor(), gColorSelection);
    const QImage& image = canvas.Finish();
    int staffInk = 0;
    int chordInk = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (!kit::IsInk(pixel))
                continue;
            if (qRed(pixel) < 60 && qGreen(pixel) > 100 && qBlue(pixel) < 60)
                ++staffInk;
            else
                ++chordInk;
        }
    }
    // Two lines, each at least the head's width long.
    EXPECT_GT(staffInk, 2 * low->CalcHeadSize());
    EXPECT_EQ(chordInk, 0);
}

// A head shown in the staff above draws its ties there too, where the tie's ends are measured.
TEST_F(NoteHeadDrawingTest, TiesOfAHeadShownInAnotherStaffAreDrawnThere)
{
    const int s = LineSpace();
    CScNoteHead* first = AddChord(Bar(1, lower), 0, 3, {28})->GetFirstNoteHead();
    CScNoteHead* second = AddChord(Bar(1, lower), 960, 3, {28})->GetFirstNoteHead();
    first->SetViewStaff(1);
    second->SetViewStaff(1);
    ASSERT_NE(first->GetViewBarInStaffStep(), nullptr);
    ASSERT_NE(first->ToggleTieToNext(false), nullptr);
    const int dy = first->GetHeadPosY() - first->GetPosY();
    ASSERT_LT(dy, -8 * s) << "the staff above lies well above";
    // 4 model units to a pixel; the head's own place at (100, 300).
    kit::Canvas canvas(600, 400);
    canvas.DC()->SetViewportOrg(100, 300);
    canvas.DC()->SetTextColor(gColorBlack);
    first->Draw(canvas.DC(), &score);
    const QImage& image = canvas.Finish();
    int beside = 0;
    int astray = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!kit::IsInk(image.pixel(x, y)))
                continue;
            const int modelX = (x - 100) * 4;
            const int modelY = (y - 300) * 4;
            if (std::abs(modelY - dy) > 2 * s)
                ++astray;
            else if (modelX > first->CalcHeadSize() + s)
                ++beside;
        }
    }
    EXPECT_GT(beside, 0) << "the tie runs on to the right";
    EXPECT_EQ(astray, 0);
}

// A chord drawn as a number over a bass staff: its head lies above the bottom line, the octave dot below the
// number hangs lower than the head's box, and what the head reports as drawn must cover it to be redrawn.
TEST_F(NoteHeadDrawingTest, TheRectangleANumberedHeadReportsCoversItsOctaveDots)
{
    CScStem* chord = AddChord(Bar(0, lower), 0, 3, {28});
    chord->SetFlag(CScBaseNote::kFlag13, true, false);
    CScNoteHead* head = chord->GetFirstNoteHead();
    ASSERT_LT(head->GetPosY(), 0);
    // 4 model units to a pixel; the head's own place at (200, 200).
    kit::Canvas canvas(400, 400);
    canvas.DC()->SetViewportOrg(200, 200);
    canvas.DC()->SetTextColor(gColorBlack);
    head->Draw(canvas.DC(), &score);
    const QRect ink = kit::InkBounds(canvas.Finish());
    ASSERT_FALSE(ink.isNull());
    const CMRect cached = head->GetCachedRect();
    EXPECT_GE(cached.bottom(), (ink.bottom() - 200) * 4);
    EXPECT_LE(cached.top(), (ink.top() - 200) * 4);
}

TEST_F(NoteHeadDrawingTest, ShapeHeadTypeAndStemAttachment)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {30});
    CScNoteHead* head = chord->GetFirstNoteHead();
    EXPECT_EQ(head->GetShapeHeadType(), 22);
    head->SetHeadType(30);
    EXPECT_EQ(head->GetShapeHeadType(), 30);
    CScStem* whole = AddChord(Bar(1), 0, 1, {30});
    EXPECT_EQ(whole->GetFirstNoteHead()->GetShapeHeadType(), 22);
    // A black head on an up stem attaches a little above its centre, on a down stem below.
    const short offset = AddChord(Bar(2), 0, 3, {26})->GetFirstNoteHead()->GetStemAttachOffsetY();
    const short downOffset = AddChord(Bar(3), 0, 3, {46})->GetFirstNoteHead()->GetStemAttachOffsetY();
    EXPECT_EQ(offset, -LineSpace() * 100 / 800);
    EXPECT_EQ(downOffset, LineSpace() * 100 / 800);
}

// The estimate scales with the staff the head is shown in: its system's staff once laid out, else the staff
// itself (a half-size staff not yet in a system gives half the width).
TEST_F(NoteHeadDrawingTest, TheHeadGlyphWidthEstimateFollowsTheStaffSize)
{
    const int quarter = score.GetHeadSize()->GetStaffHeightPt() * 4 / 4;
    EXPECT_EQ(AddChord(Bar(0), 0, 3, {37})->GetFirstNoteHead()->GetHeadGlyphWidth(), quarter);

    CScScore loose;
    BuildParts(&loose, {1}, 1);
    CScStaff* staff = AllStaves(&loose)[0];
    staff->SetStaffValue61(50);
    CScBar* bar = staff->GetBarAt(0);
    ASSERT_EQ(bar->GetSuperSystemStaff(), nullptr);
    auto* chord = new CScStem(bar);
    chord->SetNoteDuration(3, 0);
    bar->AddSubObject(chord);
    CScNoteHead* head = AddHead(chord, 37, 64);
    EXPECT_EQ(head->GetHeadGlyphWidth(), quarter / 2);
}

TEST_F(NoteHeadDrawingTest, HeadsAndAccidentalsScaleWithTheZoom)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {37});
    CScNoteHead* head = chord->GetFirstNoteHead();
    head->SetViewVarietyKind(1);
    const int s = LineSpace();
    // The ink of the head and of its accidental, each drawn alone at a zoom (400: a model unit to a pixel).
    auto ink = [&](int zoom, bool accidental) {
        kit::Canvas canvas(12 * s, 12 * s);
        canvas.DC()->SetZoom(zoom);
        canvas.DC()->SetTextColor(gColorBlack);
        canvas.DC()->SetViewportOrg(6 * s, 6 * s);
        if (accidental)
            head->DrawVariety(canvas.DC(), CScKayFontCode::GetInstance(), s);
        else
            head->DrawHeadGlyph(canvas.DC(), CScKayFontCode::GetInstance(), s, 3);
        return kit::InkBounds(canvas.Finish());
    };
    for (bool accidental : {false, true}) {
        const QRect full = ink(400, accidental);
        ASSERT_GT(full.width(), 4) << accidental;
        for (int zoom : {200, 800}) {
            const QRect scaled = ink(zoom, accidental);
            EXPECT_NEAR(scaled.width(), full.width() * zoom / 400, 2) << accidental << " at " << zoom;
            EXPECT_NEAR(scaled.height(), full.height() * zoom / 400, 2) << accidental << " at " << zoom;
        }
    }
}

// With the error display on, a head whose key lies outside its part's range is drawn in the error colour on
// the screen, and only there: not when printed, not in a locked score, not for a head inside the range.
TEST_F(NoteHeadDrawingTest, AHeadOutsideItsInstrumentsRangeShowsInTheErrorColourWhileErrorsAreShown)
{
    struct States : HeadlessScPreferenceStates
    {
        bool errors = true;
        bool GetState_ErrorVisible() const override { return errors; }
    } states;
    ScPreferenceStates::Register(&states);
    upper->GetPart()->SetMidiKeyRange(55, 84);
    CScNoteHead* low = AddChord(Bar(0), 0, 3, {30})->GetFirstNoteHead();
    CScNoteHead* inside = AddChord(Bar(1), 0, 3, {37})->GetFirstNoteHead();
    ASSERT_LT(low->GetMIDIKey(), 55);
    ASSERT_GE(inside->GetMIDIKey(), 55);
    const struct
    {
        CScNoteHead* head;
        bool errors, printing, locked, red;
    } rows[] = {
        {low, true, false, false, true},   {low, false, false, false, false}, {low, true, true, false, false},
        {low, true, false, true, false},   {inside, true, false, false, false},
    };
    for (const auto& row : rows) {
        states.errors = row.errors;
        score.SetScoreLocked(row.locked);
        EXPECT_EQ(InkOfColour(row.head, gColorError, row.printing) > 0, row.red) << (row.head == low) << row.errors << row.printing << row.locked;
    }
    score.SetScoreLocked(false);
    kit::UseHeadless<ScPreferenceStates, HeadlessScPreferenceStates>();
}

// While a symbol is being placed the head the input stands on shows in the selection colour, and a hidden head
// is not shown in the hidden colour.
TEST_F(NoteHeadDrawingTest, DuringPlacementTheTargetHeadShowsSelectedAndHiddenHeadsKeepTheirColour)
{
    struct States : HeadlessScPreferenceStates
    {
        bool GetState_HidenObjectVisible() const override { return true; }
    } states;
    ScPreferenceStates::Register(&states);
    CScNoteHead* target = AddChord(Bar(0), 0, 3, {37})->GetFirstNoteHead();
    CScNoteHead* other = AddChord(Bar(1), 0, 3, {37})->GetFirstNoteHead();
    CScStem* placed = AddChord(Bar(2), 0, 3, {37});
    other->SetVisible(false);
    EXPECT_GT(InkOfColour(other, gColorHiddenNote), 0) << "hidden heads show while nothing is placed";
    score.SetEditStatusObject(placed);
    score.SetEditTarget(target, false);
    ASSERT_TRUE(score.IsEditStatus());
    EXPECT_GT(InkOfColour(target, gColorSelection), 0);
    EXPECT_EQ(InkOfColour(target, gColorSelection, true), 0) << "never when printing";
    EXPECT_EQ(InkOfColour(other, gColorSelection), 0);
    EXPECT_EQ(InkOfColour(other, gColorHiddenNote), 0);
    score.SetEditTarget(nullptr, false);
    score.SetEditStatusObject(nullptr);
    kit::UseHeadless<ScPreferenceStates, HeadlessScPreferenceStates>();
}

} // namespace
