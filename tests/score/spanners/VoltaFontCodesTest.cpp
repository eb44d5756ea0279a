// The label font of a volta changed one property at a time, through any of its pieces as a selection hands
// the change on, and set back to the score's style for volta labels.
#include "foundation/draw/CMFont.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"

#include <functional>

namespace {

class VoltaFontCodesTest : public kit::ScoreTest
{
protected:
    // The length is set before the pieces are made, and the bracket runs from bar 0 over two more
    // bars, so bars 0 and 1 can each be asked for a piece. Verdana 12 1 is the font the expected
    // strings start from.
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        kit::BuildParts(&score, {1}, 4);
        kit::AppendSystem(kit::AppendPage(&score), 4);
        CScBar* bar = score.GetStaffAt(0)->GetBarAt(0);
        volta = new CScEndingMsg(bar);
        bar->AddSubObject(volta);
        volta->SetTimePosition(0);
        volta->SetInterBarNum(2);
        volta->CreateAliases(false);
        volta->SetLabel(QStringLiteral("1. "));
        volta->SetFont(CMString(QStringLiteral("Verdana")), 12, 1);
    }

    // Family, size and style go into one string, such as "Verdana 12 1", so a single comparison
    // also shows that the two properties a code does not name were left alone.
    static QString FontOf(CScEndingMsg* v)
    {
        return QStringLiteral("%1 %2 %3")
            .arg(QString(v->GetFontName()))
            .arg(v->GetFontSize())
            .arg(v->GetFontStyle());
    }

    CScScore score;
    CScEndingMsg* volta = nullptr;
};

struct FontCodeCase
{
    const char* name;
    const char* code;
    int value;
    // The new value travels as an untyped pointer, so what it points to has to fit the code: a
    // CMString for the family, an unsigned char for the style, an int for the size.
    std::function<void*()> data;
    const char* font;
};

TEST_F(VoltaFontCodesTest, EachFontCodeChangesItsOwnPropertyWhicheverPieceReceivesIt)
{
    // Being static, these can be used by the lambdas without a capture, and the pointers they hand
    // out stay valid through every row.
    static CMString georgia(QStringLiteral("Georgia"));
    static unsigned char italic = 2;
    static int size = 20;
    // In the last row the data still points at 20, but the value -1 makes the size code leave the
    // size at 12.
    const FontCodeCase cases[] = {
        {"family", "FtNm", 0, [] { return static_cast<void*>(&georgia); }, "Georgia 12 1"},
        {"style", "FtSt", 0, [] { return static_cast<void*>(&italic); }, "Verdana 12 2"},
        {"size", "FtSz", 0, [] { return static_cast<void*>(&size); }, "Verdana 20 1"},
        {"noSize", "FtSz", -1, [] { return static_cast<void*>(&size); }, "Verdana 12 1"},
    };
    for (const FontCodeCase& c : cases) {
        // The start piece, a middle piece and the bracket itself.
        for (int piece = 0; piece < 3; ++piece) {
            SCOPED_TRACE(std::string(c.name) + " through piece " + std::to_string(piece));
            // The font is set back for each receiver; otherwise a change made through the first
            // piece would let the later ones pass without doing anything.
            volta->SetFont(CMString(QStringLiteral("Verdana")), 12, 1);
            CScObject* receiver =
                piece < 2
                    ? static_cast<CScObject*>(volta->GetAliasInBar(score.GetStaffAt(0)->GetBarAt(piece)))
                    : volta;
            ASSERT_NE(receiver, nullptr);
            // The code comes from the table as a plain pointer, so its four letters and a closing
            // zero are copied into an array of the same type as a four-letter literal.
            const char text[5] = {c.code[0], c.code[1], c.code[2], c.code[3], 0};
            EXPECT_EQ(receiver->SetAttribute(MakeActionCode(text), c.value, c.data()), 0);
            EXPECT_EQ(FontOf(volta).toStdString(), c.font);
            EXPECT_EQ(QString(volta->GetLabel()), QStringLiteral("1. "));
        }
    }
}

TEST_F(VoltaFontCodesTest, TheScoresStyleGivesTheLabelTheScoresFontAndColourForVoltaLabels)
{
    CScScoreHeadFont* style = score.GetHeadFont();
    ASSERT_NE(style, nullptr);
    CMFont font;
    font.SetFont(1, CMString(QStringLiteral("Georgia")), 17, 2, 0.0f);
    style->SetFontEndingText(font);
    style->SetColorEndingText(CMColorRef(200, 10, 30));
    // The size is read back from the style, so the test does not depend on 17 being kept exactly.
    // The check after it makes sure the bracket starts with a different size, or the comparison
    // below would prove nothing.
    const int size = style->GetFontEndingText()->GetSize();
    ASSERT_NE(size, volta->GetFontSize());

    // This code carries no value and no data: the font and the colour both come from the score's
    // own style, which therefore has to be filled in first.
    EXPECT_EQ(volta->SetAttribute(MakeActionCode("EStP"), 0, nullptr), 0);
    EXPECT_EQ(FontOf(volta).toStdString(), QStringLiteral("Georgia %1 2").arg(size).toStdString());
    EXPECT_EQ(volta->GetColor(), CMColorRef(200, 10, 30));
}

} // namespace
