#include "../notes/NotesFixture.h"
#include "SignatureDrawing.h"

#include "kit/Bytes.h"
#include "score/barattributes/CScKeySignMsg.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/settings/CScScoreHeadSpacing.h"

namespace {

class CScKeySignMsgTest : public NotesTest
{
protected:
    void SetUp() override
    {
        NotesTest::SetUp();
        PrepareMusicDrawing();
    }

    CScKeySignMsg* Key(int bar, CScStaff* staff = nullptr)
    {
        return qobject_cast<CScKeySignMsg*>(Bar(bar, staff)->GetKeySign());
    }
    int Gap()
    {
        return score.GetHeadSize()->GetStaffHeightPt() * score.GetHeadSpacing()->GetGapKeySigns() / 4;
    }
    // The advance from one accidental to the next in the canvas's font.
    int Advance(SignatureCanvas& canvas)
    {
        return canvas.DC()->GetCharWidth(CScKayFontCode::GetInstance()->GetSharp()) + Gap();
    }
};

QByteArray Properties(CScObject* object)
{
    return kit::Written([&](QIODevice* device) { return object->WriteProperties(device, nullptr); });
}

TEST_F(CScKeySignMsgTest, StreamIsAlwaysTheThreeKeyBytes)
{
    CScKeySignMsg key(nullptr);
    key.SetPosX(300); // a key's place comes from its bar: base tags are never written
    EXPECT_EQ(kit::Hex(Properties(&key)), "32 00 33 00 34 01");
    key.SetAcciKind(2);
    key.SetAcciCount(3);
    key.SetMajor(false);
    EXPECT_EQ(kit::Hex(Properties(&key)), "32 02 33 03 34 00");

    StreamContextHolder context(false);
    CScObject* back = ReadObjectBytes(WriteObjectBytes(&key, context.Get()), nullptr, context.Get());
    auto* read = qobject_cast<CScKeySignMsg*>(back);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetAcciKind(), 2);
    EXPECT_EQ(read->GetAcciCount(), 3);
    EXPECT_FALSE(read->IsMajor());
    delete back;
}

TEST_F(CScKeySignMsgTest, SettersKeepTheKeyInsideTheTables)
{
    CScKeySignMsg key(nullptr);
    key.SetAcciKind(7);
    key.SetAcciCount(12);
    EXPECT_EQ(key.GetAcciKind(), 0);
    EXPECT_EQ(key.GetAcciCount(), 7);
}

TEST_F(CScKeySignMsgTest, AccidentalStepsPerClefFamily)
{
    struct Row
    {
        unsigned char clef;
        unsigned char kind;
        std::vector<int> steps;
    };
    const Row rows[] = {
        {1, 1, {-8, -5, -9, -6, -3, -7, -4}},  {1, 2, {-4, -7, -3, -6, -2, -5, -1}},
        {13, 1, {-8, -5, -9, -6, -3, -7, -4}}, {2, 1, {-6, -3, -7, -4, -1, -5, -2}},
        {12, 2, {-2, -5, -1, -4, 0, -3, 1}},   {3, 1, {-3, -7, -4, -8, -5, -9, -6}},
        {4, 2, {-8, -4, -7, -3, -6, -2, -5}},  {7, 1, {-7, -4, -8, -5, -2, -6, -3}},
        {5, 2, {-3, -6, -2, -5, -1, -4, 0}},   {8, 2, {-5, -8, -4, -7, -3, -6, -2}},
        {0, 1, {0, 0, 0, 0, 0, 0, 0}},         {1, 0, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(CScKeySignMsg::GetAcciStep(row.clef, row.kind, i), row.steps[i])
                << "clef " << int(row.clef) << " kind " << int(row.kind) << " index " << i;
    }
    EXPECT_EQ(CScKeySignMsg::GetAcciStep(1, 1, 7), 0);
}

// Each accidental is drawn on its step: checked through the ink of each accidental's column against the
// same glyph drawn alone on the bottom line.
TEST_F(CScKeySignMsgTest, AccidentalsAreDrawnOnTheirSteps)
{
    struct Case
    {
        CScStaff* staff;
        unsigned char kind;
        unsigned char count;
        std::vector<int> steps;
    };
    const Case cases[] = {{upper, 1, 3, {-8, -5, -9}}, {lower, 2, 2, {-2, -5}}};
    const int s = LineSpace();
    for (const Case& c : cases) {
        Key(0, c.staff)->SetKey(c.kind, c.count);
        const QChar glyph = c.kind == 1 ? CScKayFontCode::GetInstance()->GetSharp()
                                        : CScKayFontCode::GetInstance()->GetFlat();
        const double centre = GlyphCentreY(glyph, s);
        SignatureCanvas canvas(s);
        const int advance = Advance(canvas);
        const int width =
            Key(0, c.staff)
                ->DrawKeySign(canvas.DC(), &score, Bar(0, c.staff)->GetSuperSystemStaff(), false, true);
        EXPECT_EQ(width, int(c.steps.size()) * advance - Gap());
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const int x1 = SignatureCanvas::kOriginX + int(i) * advance;
            EXPECT_NEAR(canvas.InkCentreY(x1, x1 + advance - Gap()), centre + c.steps[i] * s / 2.0, 1.0)
                << "accidental " << i;
        }
        EXPECT_EQ(canvas.InkInColumns(SignatureCanvas::kOriginX + width + 2, canvas.image.width()), 0);
    }
}

// Four sharps to two with the naturals before the new key: two naturals on the third and fourth sharps'
// steps, then the two sharps.
TEST_F(CScKeySignMsgTest, NaturalsBeforeTheNewKeyCancelWhatItDrops)
{
    const int s = LineSpace();
    Key(0)->SetKey(1, 4);
    Key(1)->SetKey(1, 2);
    Bar(1)->SetViewAttrField16(3);
    const CScScoreFontCode* table = CScKayFontCode::GetInstance();
    const double natural = GlyphCentreY(table->GetNatural(), s);
    const double sharp = GlyphCentreY(table->GetSharp(), s);

    SignatureCanvas canvas(s);
    const int advance = Advance(canvas);
    const int width = Key(1)->DrawKeySign(canvas.DC(), &score, Bar(1)->GetSuperSystemStaff(), false, true);
    ASSERT_EQ(width, 4 * advance - Gap());
    const double expected[4] = {natural - 9 * s / 2.0, natural - 6 * s / 2.0, sharp - 8 * s / 2.0,
                                sharp - 5 * s / 2.0};
    for (int i = 0; i < 4; ++i) {
        const int x1 = SignatureCanvas::kOriginX + i * advance;
        EXPECT_NEAR(canvas.InkCentreY(x1, x1 + advance - Gap()), expected[i], 1.0) << "slot " << i;
    }
}

// What a key change puts at the start of the new key, counted in accidental places.
TEST_F(CScKeySignMsgTest, WidthCountsCancelledAndOwnAccidentals)
{
    struct Case
    {
        unsigned char oldKind, oldCount, newKind, newCount;
        int keyViewMode;
        int places;
    };
    const Case cases[] = {
        {1, 4, 1, 2, 0, 4}, // two naturals, two sharps
        {2, 3, 1, 2, 0, 5}, // three flats cancelled
        {1, 2, 1, 4, 0, 4}, // more sharps cancel nothing
        {0, 0, 2, 2, 0, 2}, // nothing to cancel
        {1, 2, 1, 2, 0, 0}, // the same key is not repeated
        {1, 2, 1, 2, 2, 2}, // unless the bar always shows it
        {1, 3, 0, 0, 0, 3}, // to no accidentals: only naturals
    };
    const int s = LineSpace();
    for (const Case& c : cases) {
        Key(0)->SetKey(c.oldKind, c.oldCount);
        Key(1)->SetKey(c.newKind, c.newCount);
        Bar(1)->SetViewAttrField16(3);
        Bar(1)->SetKeySignMode(c.keyViewMode);
        SignatureCanvas canvas(s);
        const int expected = c.places ? c.places * Advance(canvas) - Gap() : 0;
        CScSystemStaff* systemStaff = Bar(1)->GetSuperSystemStaff();
        EXPECT_EQ(Key(1)->DrawKeySign(canvas.DC(), &score, systemStaff, false, false), expected)
            << int(c.oldKind) << "/" << int(c.oldCount) << " to " << int(c.newKind) << "/" << int(c.newCount);
        EXPECT_EQ(Key(1)->DrawKeySign(canvas.DC(), &score, systemStaff, false, true), expected);
    }
}

TEST_F(CScKeySignMsgTest, FirstBarOfASystemComparesOnlyWhenAskedTo)
{
    Key(0)->SetKey(1, 2);
    Key(1)->SetKey(1, 2);
    SignatureCanvas canvas(LineSpace());
    const int full = 2 * Advance(canvas) - Gap();
    // Bar 0 is first in its system: no bar before it in the system, so its key is shown in full.
    EXPECT_EQ(Key(0)->DrawKeySign(canvas.DC(), &score, Bar(0)->GetSuperSystemStaff(), false, false), full);
    EXPECT_EQ(Key(1)->DrawKeySign(canvas.DC(), &score, Bar(1)->GetSuperSystemStaff(), false, false), 0);
    EXPECT_EQ(Key(1)->DrawKeySign(canvas.DC(), &score, Bar(1)->GetSuperSystemStaff(), true, false), 0);
}

TEST_F(CScKeySignMsgTest, EndNaturalsStandLeftOfTheBarEnd)
{
    const int s = LineSpace();
    Key(0)->SetKey(2, 3);
    Key(1)->SetKey(0, 0);
    // The new score's natural setting (1) puts the naturals at the end of the bar before.
    SignatureCanvas canvas(s);
    const int advance = Advance(canvas);
    const int d = score.GetHeadSize()->GetStaffHeightPt();
    const int width = Key(0)->DrawEndNaturals(canvas.DC(), &score, Bar(0)->GetSuperSystemStaff(), true);
    EXPECT_EQ(width, 3 * d / 4 + 3 * advance);
    EXPECT_GT(canvas.InkInColumns(SignatureCanvas::kOriginX - width, SignatureCanvas::kOriginX), 0);
    EXPECT_EQ(canvas.InkInColumns(SignatureCanvas::kOriginX, canvas.image.width()), 0);

    // Bit 7 of the next bar set turns the warning off; placement 3 puts the naturals at the new key instead.
    Bar(1)->SetViewAttrFlag7(false);
    EXPECT_EQ(Key(0)->DrawEndNaturals(canvas.DC(), &score, Bar(0)->GetSuperSystemStaff(), false), 0);
    Bar(1)->SetViewAttrFlag7(true);
    Bar(1)->SetViewAttrField16(3);
    EXPECT_EQ(Key(0)->DrawEndNaturals(canvas.DC(), &score, Bar(0)->GetSuperSystemStaff(), false), 0);
}

TEST_F(CScKeySignMsgTest, NumberStaffWritesTheKeyNameAndTakesNoWidth)
{
    upper->ChangeStaffType(CScStaff::kTypeNumber, false);
    Key(0)->SetKey(2, 3);
    SignatureCanvas canvas(LineSpace());
    EXPECT_EQ(Key(0)->DrawKeySign(canvas.DC(), &score, Bar(0)->GetSuperSystemStaff(), false, true), 0);
    EXPECT_GT(kit::InkCount(canvas.Finish()), 0);
    EXPECT_EQ(CScKeySignMsg::GetNumberStaffKeyStringId(2, 3), 50);
    EXPECT_EQ(CScKeySignMsg::GetNumberStaffKeyStringId(0, 0), 39);
    EXPECT_EQ(CScKeySignMsg::GetNumberStaffKeyStringId(1, 6), 47);
}

} // namespace
