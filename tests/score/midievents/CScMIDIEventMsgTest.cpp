#include "../barsymbols/GuideSymbolsFixture.h"

#include "foundation/core/Colors.h"
#include "kit/InkCanvas.h"
#include "score/midievents/CScMIDIEventMsg.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScPreferenceStates.h"

#include <gtest/gtest.h>

namespace {

TEST(CScMIDIEventMsgText, EachMessageTypeShowsItsOwnText)
{
    struct Row
    {
        int message;
        const char* text;
    };
    const Row rows[] = {
        {0x6407B0, "(Controller7, Value100)"},
        {0x4000E3, "(PitchBend 0,64)"},
        {0x0005C0, ""},
        {0x643C90, "(90, 3C,64)"},
        {0x007FA1, "(A1, 7F,00)"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(QString(CScMIDIEventMsg::GetMessageText(row.message)), QString::fromLatin1(row.text))
            << std::hex << row.message;
}

// The view option that shows MIDI messages, switched on.
class MessagesShown : public HeadlessScPreferenceStates
{
public:
    bool GetState_MIDIMessageVisible() const override { return shown; }
    bool shown = true;
};

class CScMIDIEventMsgDrawingTest : public GuideSymbolsTest
{
protected:
    void SetUp() override
    {
        GuideSymbolsTest::SetUp();
        ScPreferenceStates::Register(&preferences);
        symbol = new CScMIDIEventMsg(Bar(0, 2));
        Bar(0, 2)->AddSubObject(symbol);
        symbol->SetShortMsg(0x6407B0);
    }
    void TearDown() override
    {
        ScPreferenceStates::Register(nullptr);
        GuideSymbolsTest::TearDown();
    }

    // One model unit to a pixel, the symbol's origin at device (100, 100).
    QImage Draw(bool printing)
    {
        kit::Canvas canvas(1000, 200);
        canvas.dc.SetZoom(400);
        canvas.dc.SetViewportOrg(100, 100);
        canvas.dc.SetPrintingState(printing);
        symbol->Draw(&canvas.dc, &score);
        return canvas.Finish().copy();
    }

    MessagesShown preferences;
    CScMIDIEventMsg* symbol = nullptr;
};

TEST_F(CScMIDIEventMsgDrawingTest, TheTextStandsOnTheBaselineInTheSymbolsColourOnTheScreenOnly)
{
    symbol->SetColor(CMColorRef(0, 0, 0), false);
    const QImage screen = Draw(false);
    kit::SaveTestImage(screen);
    const QRect ink = kit::InkBounds(screen);
    ASSERT_FALSE(ink.isNull());
    // Starts at the origin and rises above the baseline, with the parenthesis' tail below it.
    EXPECT_NEAR(ink.left(), 100, 6);
    EXPECT_LT(ink.top(), 100);
    EXPECT_GT(ink.bottom(), 100);
    EXPECT_GT(ink.width(), 100) << "the whole controller text";
    EXPECT_EQ(kit::ColourCount(screen, gColorSelection.rgb()), 0);

    // The remembered body rectangle is the text's, in the symbol's frame.
    const CMRect body = symbol->GetBoundRect();
    EXPECT_EQ(body.left(), 0);
    EXPECT_NEAR(body.left() + body.Width(), ink.right() - 100, 8);
    EXPECT_LT(body.top(), 0);
    EXPECT_GT(body.bottom(), 0);

    EXPECT_EQ(kit::InkCount(Draw(true)), 0) << "never printed";
    preferences.shown = false;
    EXPECT_EQ(kit::InkCount(Draw(false)), 0) << "hidden with the view option";
}

TEST_F(CScMIDIEventMsgDrawingTest, ASelectedSymbolTakesTheSelectionColourAndPointsToItsTime)
{
    const CMRect plainCached = (Draw(false), symbol->GetCachedRect());
    symbol->SetOffsetPoint(400, -200);
    score.GetSelect()->AddSelectObject(symbol, true);
    ASSERT_TRUE(symbol->IsSelected());
    const QImage screen = Draw(false);
    kit::SaveTestImage(screen);
    EXPECT_GT(kit::ColourCount(screen, gColorSelection.rgb()), 0);
    // The arrow runs back to the bar at the symbol's time, left of and below the text.
    const CMRect cached = symbol->GetCachedRect();
    EXPECT_LT(cached.left(), plainCached.left() - 100);
    EXPECT_GT(cached.bottom(), plainCached.bottom() + 100);
    EXPECT_EQ(kit::ColourCount(Draw(true), gColorSelection.rgb()), 0);
}

TEST_F(CScMIDIEventMsgDrawingTest, AProgramChangeShowsNothingAndANewMessageIsMeasuredAfresh)
{
    auto width = [this] { return symbol->GetBoundRect().Width(); };
    const int controllerWidth = width();
    EXPECT_GT(controllerWidth, 0);
    symbol->SetShortMsg(0x0040E0);
    const int bendWidth = width();
    EXPECT_GT(bendWidth, 0);
    EXPECT_LT(bendWidth, controllerWidth);
    symbol->SetShortMsg(0x0005C0);
    EXPECT_EQ(kit::InkCount(Draw(false)), 0);
    EXPECT_EQ(width(), 0);
}

} // namespace
