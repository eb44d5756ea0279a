// The size rules by which stage 42 takes image pieces and clusters for text, and the rewriting of
// the text reader's special character codes.

#include "recognition/engine/HandStaffTable.h"

#include "recognition/engine/EnginePipeline.h"
#include "recognition/engine/text/TextAreas.h"

#include <gtest/gtest.h>

#include <string>

using namespace enginetest;

namespace {

// Checks three size predicates and one string rewrite directly, without running a page. The
// fixture resets the engine and enters a single staff, so the pixel sizes in the size tables hold
// only for its spacing. Each size table puts values on both sides of a limit, which pins down
// whether the limit itself is accepted. The word rewriting needs no staff and runs outside the
// fixture.
class TextAreaRules : public ::testing::Test
{
protected:
    // A page of 40-pixel staff spacing: 0.15 space is 6 pixels, 0.5 space 20, 0.7 space 28, 2 spaces
    // 80, 4 spaces 160, 6 spaces 240.
    void SetUp() override
    {
        ResetRecognitionEngine();
        FillStaffTable({{0, 100, 1900, 400.0, 40.0}}, 2000, 1200);
    }
    void TearDown() override { ResetRecognitionEngine(); }
};

struct SizeCase
{
    int nWidth;
    int nHeight;
    // The expected answer of the rule under test; for flat lines, 1 means a flat line and not
    // text.
    bool bText;
    const char* pszWhy;
};

TEST_F(TextAreaRules, APieceIsLetterSizedBetweenItsLimits)
{
    // Width also depends on height: at 73 high the limit is 20 + 3 * 73 = 239, at 72 it is 236, so
    // the same width of 239 fails.
    const SizeCase cases[] = {
        {6, 10, 1, "exactly 0.15 space wide"},
        {5, 10, 0, "a pixel narrower"},
        {20, 6, 1, "exactly 0.15 space high"},
        {20, 5, 0, "a pixel lower"},
        {20, 159, 1, "just under 4 spaces high"},
        {20, 160, 0, "4 spaces high"},
        {240, 100, 0, "6 spaces wide"},
        {239, 73, 1, "as wide as half a space plus three heights"},
        {239, 72, 0, "wider than half a space plus three heights"},
    };
    for (const SizeCase& c : cases)
        EXPECT_EQ(IsTextPieceSize(c.nWidth, c.nHeight), c.bText) << c.pszWhy;
}

TEST_F(TextAreaRules, ALineBoxIsReadBetweenItsLimitsAndEveryBoxOnItsOwn)
{
    const SizeCase cases[] = {
        {28, 28, 1, "0.7 space both ways"},
        {27, 28, 0, "narrower than 0.7 space"},
        {28, 27, 0, "lower than 0.7 space"},
        {200, 160, 1, "4 spaces high"},
        {200, 161, 0, "higher than 4 spaces"},
        {75, 150, 1, "half as wide as high"},
        {74, 150, 0, "narrower than half its height"},
    };
    for (const SizeCase& c : cases) {
        EXPECT_EQ(IsTextBoxSize(c.nWidth, c.nHeight, false), c.bText) << c.pszWhy;
        // With the last argument true, even the boxes refused above must pass.
        EXPECT_TRUE(IsTextBoxSize(c.nWidth, c.nHeight, true)) << c.pszWhy << ", read on its own";
    }
}

TEST_F(TextAreaRules, AFlatLineIsLongAndLowForItsLength)
{
    // At 20 high, the excess over a quarter space (10) is 10, so the length must reach 20 * 10 =
    // 200.
    const SizeCase cases[] = {
        {80, 2, 1, "2 spaces long, a rule"},
        {79, 2, 0, "shorter than 2 spaces"},
        {200, 20, 1, "ten pixels above a quarter space, 20 times that long"},
        {199, 20, 0, "shorter than 20 times its height above a quarter space"},
    };
    for (const SizeCase& c : cases)
        EXPECT_EQ(IsFlatLinePiece(c.nWidth, c.nHeight), c.bText) << c.pszWhy;
}

TEST(TextWordCodes, TheReadersSpecialCodesBecomePlainCharacters)
{
    // The literal is split after \x8f because a hex escape would swallow the following 'a' as
    // another digit. The last two rows pin the 32-character limit: after 31 characters only the
    // 'f' of the two-letter "fi" still fits.
    const struct
    {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain", "plain"},
        {"\x8f"
         "a\x8f",
         "a"},
        {"\x90it\x91s", "'it's"},
        {"\x94Lied\x95", "\"Lied\""},
        {"\x9e"
         "ne \x9f"
         "ute",
         "fine flute"},
        {std::string(31, 'x') + "\x9e", std::string(31, 'x') + "f"},
        {std::string(40, 'y'), std::string(32, 'y')},
    };
    for (const auto& c : cases) {
        char szOut[64];
        NormalizeWordText(szOut, c.in.c_str());
        EXPECT_EQ(std::string(szOut), c.out) << c.out;
    }
}

} // namespace
