/*
 * Checks the time signature's stored terms, its byte form, what counts as equal, and what its
 * drawing reports and inks. Tests of values build a signature with no parent. Drawing tests,
 * except the one without a staff, take a signature from the fixture's score, draw it on a
 * SignatureCanvas and compare the returned width with the ink in the finished image. Canvas y
 * grows downward, so heights above the staff's bottom line are negative.
 */
#include "../notes/NotesFixture.h"
#include "SignatureDrawing.h"

#include "kit/Bytes.h"
#include "score/barattributes/CScTimeSignMsg.h"

#include <memory>

namespace {

class CScTimeSignMsgTest : public NotesTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first. PrepareMusicDrawing asserts that the music fonts
        // register, and gtest does not run the test body when an assertion fails during SetUp.
        NotesTest::SetUp();
        PrepareMusicDrawing();
    }
    CScTimeSignMsg* Time(int bar) { return qobject_cast<CScTimeSignMsg*>(Bar(bar)->GetTimeSign()); }
};

QByteArray Properties(CScObject* object)
{
    return kit::Written([&](QIODevice* device) { return object->WriteProperties(device, nullptr); });
}

// Ranges of device columns holding ink, left to right.
QVector<QPair<int, int>> InkRuns(const QImage& image)
{
    QVector<QPair<int, int>> runs;
    int start = -1;
    // The loop goes one column past the image, where ink is forced false, so a run touching the
    // right edge is closed too. With ink in columns 3, 4 and 7 of an image 8 wide, the result is
    // {3, 5} and {7, 8}: the second number is one past the run.
    for (int x = 0; x <= image.width(); ++x) {
        const bool ink = x < image.width() && kit::InkCount(image, QRect(x, 0, 1, image.height())) > 0;
        if (ink && start < 0)
            start = x;
        if (!ink && start >= 0) {
            runs.append({start, x});
            start = -1;
        }
    }
    return runs;
}

TEST_F(CScTimeSignMsgTest, NewSignatureIsFourFourAndStreamsItsTerms)
{
    CScTimeSignMsg time(nullptr);
    EXPECT_EQ(time.GetStyleFlags(), 1);
    EXPECT_EQ(time.GetTimeText(), CMString("4"));
    EXPECT_EQ(time.GetFraction(), CMFraction(4, 4));
    EXPECT_EQ(kit::Hex(Properties(&time)),
              "32 01 00 33 01 00 34 00 34 04 35 04 36 00 00 00 00 37 00 00 00 00");
    // An emptied text is written as empty, so that it does not read back as the "4" of a new signature.
    time.SetTimeText(CMString());
    EXPECT_EQ(kit::Hex(Properties(&time)), "32 01 00 33 00 00 34 04 35 04 36 00 00 00 00 37 00 00 00 00");
    {
        StreamContextHolder context(false);
        std::unique_ptr<CScObject> emptied(
            ReadObjectBytes(WriteObjectBytes(&time, context.Get()), nullptr, context.Get()));
        auto* read = qobject_cast<CScTimeSignMsg*>(emptied.get());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetTimeText(), CMString());
    }

    time.SetStyleFlags(0x28);
    time.SetTimeText(CMString("3+2+3"));
    time.SetTimeUp(8);
    time.SetTimeDn(8);
    // Part 0 goes into the lowest byte of the word and part 1 into the next, so 3 and 2 give
    // 0x0203, and the two 8s below give 0x0808.
    time.SetMixedTimeUpAt(0, 3);
    time.SetMixedTimeUpAt(1, 2);
    time.SetMixedTimeDnAt(0, 8);
    time.SetMixedTimeDnAt(1, 8);
    time.SetMixedTimeUpAt(4, 9); // no fifth part: the word is stored unchanged
    time.SetMainTimeBracket(true);
    EXPECT_EQ(time.GetMixedTimeUp(), 0x0203u);

    StreamContextHolder context(false);
    CScObject* back = ReadObjectBytes(WriteObjectBytes(&time, context.Get()), nullptr, context.Get());
    auto* read = qobject_cast<CScTimeSignMsg*>(back);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetStyleFlags(), 0x28);
    EXPECT_EQ(read->GetTimeText(), CMString("3+2+3"));
    EXPECT_EQ(read->GetFraction(), CMFraction(8, 8));
    EXPECT_EQ(read->GetMixedTimeUp(), 0x0203u);
    EXPECT_EQ(read->GetMixedTimeDn(), 0x0808u);
    EXPECT_TRUE(read->IsSetMainTimeBracket());
    // IsEqual alone would miss a lost numerator or a lost bit 0, which it does not compare, so the
    // getters are checked before it.
    EXPECT_TRUE(read->IsEqual(&time));
    delete back;
}

TEST_F(CScTimeSignMsgTest, ADenominatorOfZeroIsRefused)
{
    CScTimeSignMsg time(nullptr);
    time.SetTimeDn(0);
    EXPECT_EQ(time.GetTimeDn(), 4);
    // 53 00 in a stream fails the read.
    QByteArray bytes = Properties(&time);
    // 0x35 is 53 in decimal. In a new signature's bytes the first 0x35 is the denominator's tag,
    // as the dump in the first test shows, so the byte behind it is the value. Another text or
    // other terms could bring the same byte in earlier.
    bytes[bytes.indexOf(char(0x35)) + 1] = 0;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CScTimeSignMsg read(nullptr);
    bool ok = true;
    char tag = 0;
    // getChar takes a tag and ReadProperty the value behind it. The loop stops at the first
    // refused record; if all were accepted, it would end with the data and ok would still be true.
    while (ok && buffer.getChar(&tag))
        ok = read.ReadProperty(&buffer, tag, nullptr);
    EXPECT_FALSE(ok);
}

// One difference is made at a time and taken back or matched before the next, so an unequal result
// has a single cause. The numerator and bit 0 stay different to the end and must not matter.
TEST_F(CScTimeSignMsgTest, EqualityComparesWhatIsShown)
{
    CScTimeSignMsg a(nullptr);
    CScTimeSignMsg b(nullptr);
    a.SetTimeText(CMString("3"));
    b.SetTimeText(CMString("3"));
    a.SetTimeUp(3);
    b.SetTimeUp(4); // the numerator byte is not compared
    EXPECT_TRUE(a.IsEqual(&b));
    b.SetTimeText(CMString("6"));
    EXPECT_FALSE(a.IsEqual(&b));
    b.SetTimeText(CMString("3"));
    b.SetStyleFlag0(false); // bit 0 is not compared, bit 1 is
    EXPECT_TRUE(a.IsEqual(&b));
    b.SetStyleFlag1(true);
    EXPECT_FALSE(a.IsEqual(&b));
    b.SetStyleFlag1(false);
    b.SetMixedTimeUpAt(0, 3);
    EXPECT_FALSE(a.IsEqual(&b));
    a.SetMixedTimeUpAt(0, 3);
    EXPECT_TRUE(a.IsEqual(&b));
    a.SetStyleFlag5(true);
    EXPECT_FALSE(a.IsEqual(&b));
    EXPECT_FALSE(a.IsEqual(nullptr));
}

TEST_F(CScTimeSignMsgTest, GlyphStrings)
{
    const CScScoreFontCode* t = CScKayFontCode::GetInstance();
    EXPECT_EQ(CScTimeSignMsg::NumberToGlyphs(t, 12),
              CMString(QString(t->GetTimeDigit(1)) + t->GetTimeDigit(2)));
    // Zero gives an empty string, not the glyph for digit 0.
    EXPECT_TRUE(CScTimeSignMsg::NumberToGlyphs(t, 0).IsEmpty());
    EXPECT_EQ(CScTimeSignMsg::TextToGlyphs(t, CMString("3+2")),
              CMString(QString(t->GetTimeDigit(3)) + t->GetTimePlus() + t->GetTimeDigit(2)));
}

TEST_F(CScTimeSignMsgTest, CommonTimeSymbolOnlyForFourFour)
{
    const int s = LineSpace();
    CScTimeSignMsg* time = Time(0);
    // 3 sets bits 0 and 1. Bit 1 asks for the symbol, but once the denominator is 8 below, the
    // same flags give digits.
    time->SetStyleFlags(3);
    SignatureCanvas symbol(s);
    const int symbolWidth = time->DrawTimeSignAt(symbol.DC(), &score, s, true);
    EXPECT_EQ(symbolWidth, symbol.DC()->GetCharWidth(CScKayFontCode::GetInstance()->GetCommonTime()));
    EXPECT_EQ(InkRuns(symbol.Finish()).size(), 1);

    time->SetTimeDn(8);
    SignatureCanvas digits(s);
    // Two single digits: the fixed width of one digit.
    EXPECT_EQ(time->DrawTimeSignAt(digits.DC(), &score, s, true), 50);
    // The middle line lies 2 * s above the bottom line. With s = 24 that is -48, so the ink has to
    // begin above -72 and reach below -24.
    const QRect bounds = kit::InkBounds(digits.Finish());
    // The numerator stands above the middle line and the denominator below it.
    EXPECT_LT(bounds.top() - SignatureCanvas::kOriginY, -3 * s);
    EXPECT_GT(bounds.bottom() - SignatureCanvas::kOriginY, -s);
}

// A signature wider than a digit's cell ("3+2+3" over 8, "12" over 8) keeps a quarter space clear on both
// sides inside the width it reports, as a single digit's cell does: the bar head sets the key's last accidental
// and the first note against that width, and without the margin both touched its outer digits.
TEST_F(CScTimeSignMsgTest, WideSignatureKeepsRoomOnBothSidesLikeADigitCell)
{
    const int s = LineSpace();
    for (const char* text : {"3+2+3", "12"}) {
        SCOPED_TRACE(text);
        CScTimeSignMsg* time = Time(0);
        time->SetTimeText(CMString(text));
        time->SetTimeDn(8);
        SignatureCanvas canvas(s, 640);
        const int width = time->DrawTimeSignAt(canvas.DC(), &score, s, true);
        const QRect ink = kit::InkBounds(canvas.Finish());
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GE(ink.left() - SignatureCanvas::kOriginX, s / 4);
        // QRect::right() is the last inked column, so 1 is added to get the end of the ink. With s
        // = 24 and a width of 100, ink may fill columns 6 to 93 of the signature.
        EXPECT_LE(ink.right() + 1 - SignatureCanvas::kOriginX, width - s / 4);
        EXPECT_EQ(time->DrawTimeSignAt(canvas.DC(), &score, s, false), width);
    }
}

TEST_F(CScTimeSignMsgTest, MixedTimeDrawsEachPartWithPlusSigns)
{
    const int s = LineSpace();
    CScTimeSignMsg* time = Time(0);
    time->SetStyleFlags((1 << 3) | (1 << 5));
    // Read from the lowest byte, the parts are 3, 2 and 3, here over 8. The fourth byte is zero
    // and adds no part.
    time->SetMixedTimeUp(0x030203);
    time->SetMixedTimeDn(0x080808);
    SignatureCanvas canvas(s, 640);
    const int width = time->DrawTimeSignAt(canvas.DC(), &score, s, true);
    const CScScoreFontCode* t = CScKayFontCode::GetInstance();
    CMDC* dc = canvas.DC();
    CMFont digits;
    // The canvas zoom is 400, so this comes to 4 * s, the size at which the canvas itself selected
    // its music font.
    digits.SetFont(0, t->GetMusicFontName(), s * dc->GetZoom() / 100, 0);
    const QFont old = *dc->SelectFont(&digits);
    auto part = [&](int up) {
        return s / 4 + std::max(dc->GetTextWidth(CScTimeSignMsg::NumberToGlyphs(t, up)),
                                dc->GetTextWidth(CScTimeSignMsg::NumberToGlyphs(t, 8)));
    };
    const int plus = dc->GetCharWidth(t->GetTimePlus()) + s / 2;
    dc->SelectFont(&old);
    EXPECT_EQ(width, part(3) + plus + part(2) + plus + part(3));
    // Fraction, plus, fraction, plus, fraction.
    EXPECT_EQ(InkRuns(canvas.Finish()).size(), 5);
    EXPECT_EQ(time->DrawTimeSignAt(canvas.DC(), &score, s, false), width);

    // With bit 0 the main time comes first: one more fraction, half a line space apart from the parts.
    time->SetStyleFlag0(true);
    time->SetTimeText(CMString("8"));
    time->SetTimeDn(8);
    SignatureCanvas both(s, 640);
    EXPECT_EQ(time->DrawTimeSignAt(both.DC(), &score, s, true), 50 + s / 2 + width);
    EXPECT_EQ(InkRuns(both.Finish()).size(), 6);
}

TEST_F(CScTimeSignMsgTest, PlaceholderDrawsTheOtherSignaturesMainTime)
{
    const int s = LineSpace();
    Time(0)->SetTimeText(CMString("12"));
    Time(0)->SetTimeDn(8);
    Time(1)->SetStyleFlags(0); // not shown at all
    // With flags 0 this signature shows nothing of its own, so whatever is drawn below must come
    // from the one set as its dummy.
    Time(1)->SetDummyTimeSignMsg(Time(0));
    SignatureCanvas placeholder(s);
    SignatureCanvas own(s);
    const int width = Time(1)->DrawTimeSignAt(placeholder.DC(), &score, s, true);
    EXPECT_EQ(width, Time(0)->DrawTimeSignAt(own.DC(), &score, s, true));
    EXPECT_GT(width, 50);
    EXPECT_EQ(placeholder.Finish(), own.Finish());
    Time(1)->SetDummyTimeSignMsg(nullptr);
    EXPECT_EQ(Time(1)->DrawTimeSignAt(placeholder.DC(), &score, s, false), 0);
}

TEST_F(CScTimeSignMsgTest, NumberStaffSeparatesTheNumbersWithABar)
{
    const int s = LineSpace();
    Time(0)->SetTimeText(CMString("3"));
    SignatureCanvas plain(s);
    // This has to be drawn before the staff type changes, because the staff decides how the same
    // signature looks.
    Time(0)->DrawTimeSignAt(plain.DC(), &score, s, true);
    upper->ChangeStaffType(CScStaff::kTypeNumber, false);
    SignatureCanvas number(s);
    Time(0)->DrawTimeSignAt(number.DC(), &score, s, true);
    const QRect a = kit::InkBounds(plain.Finish());
    const QRect b = kit::InkBounds(number.Finish());
    // The numbers move 8 units apart each way.
    EXPECT_EQ(b.top(), a.top() - 8);
    EXPECT_EQ(b.bottom(), a.bottom() + 8);
    // The fraction bar's row at y = -2s - 1 has ink across the width.
    const int row = SignatureCanvas::kOriginY - 2 * s - 1;
    EXPECT_GE(kit::InkCount(number.image, QRect(SignatureCanvas::kOriginX, row, 50, 1)), 45);
}

TEST_F(CScTimeSignMsgTest, NothingWithoutAStaff)
{
    CScTimeSignMsg time(nullptr);
    SignatureCanvas canvas(24);
    EXPECT_EQ(time.DrawTimeSignAt(canvas.DC(), &score, 24, true), 0);
}

} // namespace
