// A technique text follows the attributes the staff and the text settings send it, and a change of its words
// or font is measured again.
#include "../barattributes/SignatureDrawing.h"
#include "../barsymbols/GuideSymbolsFixture.h"

#include "kit/InkCanvas.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/dynamics/CScExpressionMsg.h"

#include <functional>

namespace {

class TechniqueTextAttributesTest : public GuideSymbolsTest
{
protected:
    void SetUp() override
    {
        GuideSymbolsTest::SetUp();
        PrepareMusicDrawing();
    }
    CScExpressionMsg* Add(const char* text)
    {
        auto* mark = new CScExpressionMsg(Bar(0, 1));
        Bar(0, 1)->AddSubObject(mark);
        mark->SetText(CMString(QString::fromLatin1(text)));
        return mark;
    }
    void Draw(CScObject* mark)
    {
        kit::Canvas canvas(400, 200);
        canvas.dc.SetViewportOrg(20, 100);
        mark->Draw(&canvas.dc, &score);
    }
};

TEST_F(TechniqueTextAttributesTest, AStaffSizeChangeScalesTheWordsAndTheirDistance)
{
    CScExpressionMsg* mark = Add("pizz.");
    mark->SetStaffStepOffsetY(-10);
    int change = 100075;
    mark->SetAttribute(MakeActionCode("ChSS"), 0, &change);
    EXPECT_EQ(mark->GetFontSize(), 9);
    EXPECT_EQ(mark->GetStaffStepOffsetY(), -7);
    // From a staff without a size nothing changes.
    change = 75;
    mark->SetAttribute(MakeActionCode("ChSS"), 0, &change);
    EXPECT_EQ(mark->GetFontSize(), 9);
    EXPECT_EQ(mark->GetStaffStepOffsetY(), -7);
}

TEST_F(TechniqueTextAttributesTest, TheTextSettingsReachTheFontOfTheWords)
{
    CScExpressionMsg* mark = Add("con sord.");
    CMString family(QStringLiteral("Liberation Serif"));
    mark->SetAttribute(MakeActionCode("FtNm"), 0, &family);
    int size = 16;
    mark->SetAttribute(MakeActionCode("FtSz"), 0, &size);
    unsigned char style = 2;
    mark->SetAttribute(MakeActionCode("FtSt"), 0, &style);
    EXPECT_EQ(QString(mark->GetFontName()), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(mark->GetFontSize(), 16);
    EXPECT_EQ(mark->GetFontStyle(), 2);
}

TEST_F(TechniqueTextAttributesTest, OtherWordsOrAnotherSizeAreMeasuredAgain)
{
    const struct
    {
        const char* name;
        const char* words;
        std::function<void(CScExpressionMsg*)> change;
    } rows[] = {
        {"words", "div.",
         [](CScExpressionMsg* mark) { mark->SetText(CMString(QStringLiteral("senza sordino"))); }},
        {"size", "div.", [](CScExpressionMsg* mark) { mark->SetFontSize(24); }},
        // Drawn short after the change, then taken back to the long words.
        {"undo", "senza sordino",
         [this](CScExpressionMsg* mark) {
             CMString name(QStringLiteral("Words"));
             CScActionProcess::StartProcess(MakeActionCode("MOFS"), &score, &name, true);
             mark->SetText(CMString(QStringLiteral("l.v.")));
             CScActionProcess::EndProcess(false, &score, nullptr, false);
             Draw(mark);
             score.GetActionManager()->Undo();
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CScExpressionMsg* mark = Add(row.words);
        Draw(mark);
        row.change(mark);
        CScExpressionMsg* fresh = Add("");
        fresh->SetText(mark->GetText());
        fresh->SetFontSize(mark->GetFontSize());
        EXPECT_EQ(mark->GetBoundRect(), fresh->GetBoundRect());
    }
}

} // namespace
