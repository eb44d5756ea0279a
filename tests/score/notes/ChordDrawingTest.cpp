#include "NotesFixture.h"

#include "../barattributes/SignatureDrawing.h"
#include "foundation/containers/CMRectArray.h"
#include "foundation/core/Colors.h"
#include "foundation/draw/CMDCUtils.h"
#include "score/connectors/CScBeam.h"
#include "score/connectors/CScTremolo.h"
#include "score/notes/NoteFonts.h"
#include "score/parts/CScPart.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/staves/CScStaff.h"

namespace {

// Chords drawn alone in their own frame, one model unit to a pixel (SignatureCanvas: the chord's origin at
// device (40, 200)); regions are asked of the chord's own geometry.
class ChordDrawingTest : public NotesTest
{
protected:
    void SetUp() override
    {
        NotesTest::SetUp();
        PrepareMusicDrawing();
        CMDCUtils::CreateCMDCUtils();
    }
    void TearDown() override
    {
        CMDCUtils::DeleteCMDCUtils();
        NotesTest::TearDown();
    }

    // The device rectangle of a rectangle in the chord's frame.
    static QRect Device(int left, int top, int right, int bottom)
    {
        return QRect(QPoint(left + SignatureCanvas::kOriginX, top + SignatureCanvas::kOriginY),
                     QPoint(right + SignatureCanvas::kOriginX, bottom + SignatureCanvas::kOriginY));
    }
    QImage Draw(CScStem* chord)
    {
        SignatureCanvas canvas(LineSpace(), 600);
        canvas.DC()->SetTextColor(gColorBlack);
        chord->Draw(canvas.DC(), &score);
        return canvas.Finish().copy();
    }
    // Ink on the stem's line between the heads and the stem end, clear of both.
    int StemInk(CScStem* chord, const QImage& image)
    {
        const int s = LineSpace();
        const int x = chord->GetStemPosX();
        const int head = chord->GetFirstNoteHead()->GetHeadPosY();
        // An up stem the standard length above the head.
        return kit::InkCount(image, Device(x - 2, head - 3 * s, x + 2, head - s));
    }
    // Ink right of the stem, below where a beam would lie and beside the upper half of the stem, where an up
    // stem's flag hangs.
    int FlagInk(CScStem* chord, const QImage& image)
    {
        const int s = LineSpace();
        const int x = chord->GetStemPosX();
        const int head = chord->GetFirstNoteHead()->GetHeadPosY();
        return kit::InkCount(image, Device(x + 4, head - 3 * s + 2, x + s, head - 2 * s));
    }
};

TEST_F(ChordDrawingTest, StemsAndFlagsFollowTheValueTheBeamAndTheTremolo)
{
    struct Case
    {
        const char* name;
        unsigned char type;
        bool beamed;
        int tremolo; // 0 none, 1 strokes apart from the tail, 2 strokes on the tail
        bool stem;
        bool flag;
    };
    const Case cases[] = {
        {"whole", 1, false, 0, false, false},
        {"half", 2, false, 0, true, false},
        {"eighth", 4, false, 0, true, true},
        {"beamed eighth", 4, true, 0, true, false},
        {"sixteenth, tremolo", 5, false, 1, true, false},
        {"sixteenth, tremolo on the tail", 5, false, 2, true, true},
    };
    for (const Case& c : cases) {
        Bar(0)->DeleteAllSubObjects();
        // Low enough in the treble staff that the stem goes up.
        CScStem* chord = AddChord(Bar(0), 0, c.type, {37});
        CScStem* other = nullptr;
        if (c.beamed || c.tremolo) {
            other = AddChord(Bar(0), 960, c.type, {37});
            other->SetBasePosX(chord->GetPosX() + 200);
        }
        if (c.beamed) {
            auto* beam = qobject_cast<CScBeam*>(upper->GetPart()->CreateMultiNodeObject(ScKind::kBeam));
            ASSERT_TRUE(beam->SetBeamNotes(chord, other, true)) << c.name;
        }
        if (c.tremolo) {
            auto* tremolo =
                qobject_cast<CScTremolo*>(upper->GetPart()->CreateMultiNodeObject(ScKind::kTremolo));
            tremolo->SetStartStem(chord);
            tremolo->SetLastStem(other);
            chord->SetTremolo(tremolo);
            other->SetTremolo(tremolo);
            tremolo->SetFlag(CScTremolo::kFlagStemTail, c.tremolo == 2, false);
            chord->UpdateStemLayout();
        }
        ASSERT_EQ(chord->GetAutoStemType(), 1) << c.name;
        const QImage image = Draw(chord);
        EXPECT_EQ(StemInk(chord, image) > 0, c.stem) << c.name;
        EXPECT_EQ(FlagInk(chord, image) > 0, c.flag) << c.name;
        if (::testing::Test::HasFailure())
            kit::SaveTestImage(image, c.name);
    }
}

TEST_F(ChordDrawingTest, TwoDotsAreTheDoubleDotGlyph)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {37}, 2);
    chord->ArrangeDots();
    const QImage image = Draw(chord);
    const int dotY = chord->GetDotHeights().value(0);
    const int s = LineSpace();
    const QRect area = Device(chord->GetDotPosX() - 2, dotY - s, chord->GetDotPosX() + 3 * s, dotY + s / 2);

    // The same place on a canvas that holds nothing but the double-dot glyph at the dot's point.
    SignatureCanvas glyph(LineSpace(), 600);
    QFont font(CScKayFontCode::GetInstance()->GetMusicFontName());
    font.setPixelSize(s * 100 / 25);
    glyph.DC()->SelectFont(&font);
    glyph.DC()->DrawChar(chord->GetDotPosX(), dotY, CScKayFontCode::GetInstance()->GetDoubleDot(), false);
    const QImage expected = glyph.Finish();
    ASSERT_GT(kit::InkCount(expected, area), 0);
    // The painter's glyph cache may hold the glyph from an earlier drawing at another sub-pixel place, which
    // moves a pixel or two of antialiased ink; one dot drawn alone would be half the ink.
    const int nExpected = kit::InkCount(expected, area);
    EXPECT_NEAR(kit::InkCount(image, area), nExpected, std::max(2, nExpected / 20));
    EXPECT_EQ(kit::InkBounds(image.copy(area)), kit::InkBounds(expected.copy(area)));
}

TEST_F(ChordDrawingTest, AHiddenBeamedChordPaintsOnlyItsBeamWhileHiddenObjectsAreNotShown)
{
    CScStem* hidden = AddChord(Bar(0), 0, 4, {37});
    CScStem* shown = AddChord(Bar(0), 240, 4, {37});
    shown->SetBasePosX(hidden->GetPosX() + 200);
    auto* beam = qobject_cast<CScBeam*>(upper->GetPart()->CreateMultiNodeObject(ScKind::kBeam));
    ASSERT_TRUE(beam->SetBeamNotes(hidden, shown, true));
    hidden->SetVisible(false);

    const QImage image = Draw(hidden);
    CMRect band = beam->GetUpdateRect();
    band.OffsetRect(-hidden->GetAbsolutePos());
    const int all = kit::InkCount(image);
    ASSERT_GT(all, 0) << "the beam is painted";
    EXPECT_EQ(kit::InkCount(image, Device(band.left(), band.top(), band.right(), band.bottom())), all)
        << "nothing outside the beam";
    const int head = hidden->GetFirstNoteHead()->GetHeadPosY();
    EXPECT_EQ(kit::InkCount(image, Device(0, head - LineSpace() / 2, hidden->GetStemPosX() - 2,
                                          head + LineSpace() / 2)),
              0)
        << "no head";

    // A chord without a beam paints nothing at all when hidden.
    beam->UnlinkNotes();
    EXPECT_EQ(kit::InkCount(Draw(hidden)), 0);
}

// A half note on a number staff is its digit and one dash, as wide as a digit of the score's number face.
TEST_F(ChordDrawingTest, NumberNotationDashesAreAsWideAsTheScoresDigits)
{
    upper->SetStaffType(CScStaff::kTypeNumber, false);
    const int s = LineSpace();
    CScStem* chord = AddChord(Bar(2), 0, 2, {37});
    ASSERT_TRUE(chord->IsOnNumberStaff());
    QVector<int> widths;
    for (const char* face : {"DejaVu Sans", "Liberation Mono"}) {
        score.GetHeadFont()->GetFontNumberKeySign()->SetFaceName(CMString(QString::fromLatin1(face)));
        SignatureCanvas canvas(s, 1200);
        const QFont digits = NoteFontForDC(canvas.DC(), QString::fromLatin1(face), 4 * s);
        canvas.DC()->SelectFont(&digits);
        const int w = canvas.DC()->GetTextWidth(CMString(QStringLiteral("0")));
        widths.append(w);

        const QImage image = Draw(chord);
        // The dash's row; the last run of ink on it is the dash, right of the digit.
        const int row = SignatureCanvas::kOriginY - 2 * s;
        int runStart = -1;
        int runEnd = -1;
        bool inRun = false;
        for (int x = 0; x < image.width(); ++x) {
            const bool ink = kit::IsInk(image.pixel(x, row));
            if (ink && !inRun)
                runStart = x;
            if (ink)
                runEnd = x;
            inRun = ink;
        }
        ASSERT_GE(runStart, 0) << face;
        EXPECT_NEAR(runEnd - runStart + 1, w, 1) << face;
    }
    ASSERT_NE(widths[0], widths[1]) << "the faces tell the rule apart";
}

// What a chord draws lies inside the rectangle refreshed when it changes, or a change leaves pieces of the
// old drawing on the page: the dashes, underlines and octave dots of a number staff, and a tremolo's strokes.
TEST_F(ChordDrawingTest, TheRefreshRectangleHoldsAllTheChordDraws)
{
    struct Case
    {
        const char* name;
        bool numberStaff;
        unsigned char type;
        int step;
        bool tremolo;
    };
    const Case cases[] = {
        {"number staff, half: one dash", true, 2, 37, false},
        {"number staff, whole: three dashes", true, 1, 37, false},
        {"number staff, sixteenth: two underlines", true, 5, 37, false},
        {"number staff, two octaves up: dots above", true, 3, 51, false},
        {"number staff, eighth three octaves down: underline and dots below", true, 4, 16, false},
        {"tremolo strokes between two halves", false, 2, 37, true},
    };
    for (const Case& c : cases) {
        upper->SetStaffType(c.numberStaff ? CScStaff::kTypeNumber : 0, false);
        Bar(2)->DeleteAllSubObjects();
        CScStem* chord = AddChord(Bar(2), 0, c.type, {c.step});
        ASSERT_EQ(chord->IsOnNumberStaff(), c.numberStaff) << c.name;
        CScStem* other = nullptr;
        if (c.tremolo) {
            other = AddChord(Bar(2), 960, c.type, {c.step});
            other->SetBasePosX(chord->GetPosX() + 200);
            other->SetSelected(true);
            ASSERT_TRUE(chord->AddTremoloToNext(2)) << c.name;
            other->SetSelected(false);
        }
        const QImage image = Draw(chord);
        const QRect ink = kit::InkBounds(image);
        ASSERT_FALSE(ink.isEmpty()) << c.name;
        const CMRect own = chord->GetUpdateRect();
        const QRect refreshed = Device(own.left(), own.top(), own.right(), own.bottom());
        EXPECT_TRUE(refreshed.contains(ink))
            << c.name << ": ink " << ink.left() << "," << ink.top() << " " << ink.right() << ","
            << ink.bottom() << " refreshed " << refreshed.left() << "," << refreshed.top() << " "
            << refreshed.right() << "," << refreshed.bottom();
        if (other) {
            // The strokes drawn from the start chord are refreshed with the other chord too.
            CMRect theirs = other->GetUpdateRect();
            theirs.OffsetRect(other->GetAbsolutePos() - chord->GetAbsolutePos());
            EXPECT_TRUE(Device(theirs.left(), theirs.top(), theirs.right(), theirs.bottom()).contains(ink))
                << c.name;
        }
        if (::testing::Test::HasFailure())
            kit::SaveTestImage(image, c.name);
    }
    upper->SetStaffType(0, false);
}

// The flag's rectangle is its glyph's box in the form drawn, up or down, for every value that has a flag:
// with the stem's and the heads' rectangles it covers all the chord draws, as exact hit tests ask of them.
TEST_F(ChordDrawingTest, TheFlagRectangleHoldsTheFlagDrawnUpOrDown)
{
    const int s = LineSpace();
    for (const int step : {37, 44}) {
        for (unsigned char type = 4; type <= 8; ++type) {
            Bar(0)->DeleteAllSubObjects();
            CScStem* chord = AddChord(Bar(0), 0, type, {step});
            const bool up = step == 37;
            ASSERT_EQ(chord->GetAutoStemType(), up ? 1 : 2) << int(type);
            const CMRect flag = chord->GetFlagRect();
            ASSERT_FALSE(flag.IsRectEmpty()) << int(type);
            CMRectArray rects;
            chord->CollectRects(&rects);
            const QImage image = Draw(chord);
            int outside = 0;
            int inFlag = 0;
            QPoint first;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (!kit::IsInk(image.pixel(x, y)))
                        continue;
                    const QPoint at(x - SignatureCanvas::kOriginX, y - SignatureCanvas::kOriginY);
                    bool covered = false;
                    for (int i = 0; i < rects.GetSize() && !covered; ++i) {
                        const CMRect r = rects[i];
                        // Two units of antialiasing where the stem meets the head.
                        covered = at.x() >= r.left() - 2 && at.x() <= r.right() + 2 &&
                                  at.y() >= r.top() - 2 && at.y() <= r.bottom() + 2;
                    }
                    if (!covered && outside == 0)
                        first = at;
                    outside += covered ? 0 : 1;
                    inFlag += flag.PtInRect(CMPoint(at.x(), at.y())) ? 1 : 0;
                }
            }
            EXPECT_EQ(outside, 0) << (up ? "up " : "down ") << int(type) << ", first at " << first.x() << ","
                                  << first.y();
            EXPECT_GT(inFlag, s) << (up ? "up " : "down ") << int(type) << ": the flag lies in its rectangle";
            if (::testing::Test::HasFailure()) {
                kit::SaveTestImage(image, "flag");
                return;
            }
        }
    }
}

// Brackets put on the one head of a chord are the chord's: drawn once, around the chord, as if the chord
// itself carried them. One head of several has brackets of its own.
TEST_F(ChordDrawingTest, TheBracketsOfTheOnlyHeadOfAChordAreDrawnOnce)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {37});
    const QImage bare = Draw(chord);
    chord->SetBracketKind(2);
    const QImage byChord = Draw(chord);
    chord->SetBracketKind(0);
    chord->GetFirstNoteHead()->SetBracketKind(2);
    const QImage byHead = Draw(chord);
    ASSERT_GT(kit::InkCount(byChord), kit::InkCount(bare) + 20);
    EXPECT_LE(kit::PixelsApart(byChord, byHead, 40), 4);

    // One head of two keeps its own brackets.
    CScStem* pair = AddChord(Bar(1), 0, 3, {37, 41});
    const int pairInk = kit::InkCount(Draw(pair));
    pair->GetFirstNoteHead()->SetBracketKind(2);
    EXPECT_GT(kit::InkCount(Draw(pair)), pairInk + 20);
}

} // namespace
