// A technique text follows the attributes the staff and the text settings send it, and a change of its words
// or font is measured again.
#include "../barattributes/SignatureDrawing.h"
#include "../barsymbols/GuideSymbolsFixture.h"

#include "foundation/outline/CMRectsBound.h"

#include "kit/InkCanvas.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/dynamics/CScExpressionMsg.h"
#include "score/selection/CScSelect.h"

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

// The arrow keys move the words by the key's step, along the bar and up or down; a move by an offset moves
// both ways at once, but not words anchored to the page.
TEST_F(TechniqueTextAttributesTest, KeyMovesCarryTheWordsByTheirStep)
{
    CScExpressionMsg* mark = Add("pizz.");
    ASSERT_GT(Bar(0, 1)->GetBarRealWidth(), 100);
    mark->SetOffsetPoint(Bar(0, 1)->GetBarRealWidth() / 2, -60);
    // Arrow keys move what is selected.
    score.GetSelect()->AddSelectObject(mark, true);
    const struct
    {
        const char* name;
        int code;
        int step;
        CMPoint offset;
        CMPoint moved;
    } rows[] = {
        {"OffX", MakeActionCode("OffX"), 16, CMPoint(), CMPoint(16, 0)},
        {"OffX", MakeActionCode("OffX"), -8, CMPoint(), CMPoint(-8, 0)},
        {"OffY", MakeActionCode("OffY"), -12, CMPoint(), CMPoint(0, -12)},
        {"OffY", MakeActionCode("OffY"), 24, CMPoint(), CMPoint(0, 24)},
        {"MvOb", MakeActionCode("MvOb"), 0, CMPoint(6, -8), CMPoint(6, -8)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const CMPoint before = mark->GetOffsetPoint();
        CScMoveRequest request;
        request.nStep = row.step;
        request.ptStep = row.offset;
        EXPECT_EQ(mark->SetAttribute(row.code, 0, &request), 0);
        EXPECT_EQ(mark->GetSuperObject(), Bar(0, 1));
        EXPECT_NEAR(mark->GetOffsetPoint().x(), before.x() + row.moved.x(), 1);
        EXPECT_EQ(mark->GetOffsetPoint().y(), before.y() + row.moved.y());
    }
    mark->SetPageAnchored(true);
    ASSERT_TRUE(mark->IsPageAnchored());
    const CMPoint anchored = mark->GetOffsetPoint();
    CScMoveRequest request;
    request.ptStep = CMPoint(6, -8);
    mark->SetAttribute(MakeActionCode("MvOb"), 0, &request);
    EXPECT_EQ(mark->GetOffsetPoint(), anchored);
}

// A staff's reach counts the words in whole pixels at 100 %: four units each.
TEST_F(TechniqueTextAttributesTest, TheOutlineTakesTheWordsBoxInWholePixels)
{
    bool partPixel = false;
    for (int size : {9, 10, 11, 12, 13, 14}) {
        SCOPED_TRACE(size);
        CScExpressionMsg* mark = Add("con sord.");
        mark->SetFontSize(size);
        const CMRect text = mark->GetBoundRect();
        ASSERT_FALSE(text.IsRectEmpty());
        partPixel = partPixel || text.Height() % 4 != 0;
        CMRectsBound outline;
        const CMPoint offset(1000, 500);
        mark->AddToOutline(&outline, offset, false);
        EXPECT_EQ(outline.GetTop(), offset.y() + text.top());
        // The outline's bottom is the last row it covers.
        EXPECT_EQ(outline.GetBottom(), offset.y() + text.top() + text.Height() / 4 * 4 - 1);
        const CMRect tight = mark->CalcTightRect(&score);
        EXPECT_EQ(tight.TopLeft(), text.TopLeft());
        EXPECT_EQ(tight.Width(), text.Width() / 4 * 4);
    }
    ASSERT_TRUE(partPixel) << "no size left a part of a pixel to cut";

    // Hidden words, and words of no score, reach nowhere.
    CScExpressionMsg* hidden = Add("div.");
    hidden->SetVisible(false);
    CScExpressionMsg loose(nullptr);
    loose.SetText(CMString(QStringLiteral("div.")));
    ASSERT_FALSE(loose.GetBoundRect().IsRectEmpty());
    for (CScExpressionMsg* words : {hidden, &loose}) {
        CMRectsBound outline;
        words->AddToOutline(&outline, CMPoint(), false);
        EXPECT_TRUE(outline.IsEmpty());
    }
}

// Words typed over in place are not drawn; an undo shows them again where it puts them, and a copy of them is
// drawn from the start.
TEST_F(TechniqueTextAttributesTest, WordsTypedOverInPlaceAreHiddenUntilAnUndoOrACopyShowsThem)
{
    auto ink = [](CScExpressionMsg* mark, CScScore* where) {
        kit::Canvas canvas(400, 200);
        canvas.dc.SetViewportOrg(20, 100);
        mark->Draw(&canvas.dc, where);
        return kit::InkCount(canvas.Finish());
    };
    CScExpressionMsg* mark = Add("pizz.");
    mark->SetOffsetPoint(Bar(0, 1)->GetBarRealWidth() / 2, -60);
    ASSERT_GT(ink(mark, &score), 0);
    mark->SetInPlaceEdited(true);
    EXPECT_EQ(ink(mark, &score), 0);

    CScExpressionMsg* copy = Add("");
    copy->CopyData(mark);
    EXPECT_FALSE(copy->IsInPlaceEdited());
    EXPECT_GT(ink(copy, &score), 0);

    CMString name(QStringLiteral("Move"));
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("MOFS"), &score, &name, true));
    mark->SetStaffStepOffsetY(static_cast<short>(mark->GetStaffStepOffsetY() - 12));
    CScActionProcess::EndProcess(false, &score, nullptr, false);
    mark->SetInPlaceEdited(true);
    score.GetActionManager()->Undo();
    EXPECT_FALSE(mark->IsInPlaceEdited());
    EXPECT_GT(ink(mark, &score), 0);
}

} // namespace

namespace {

// A double click on one of several selected technique texts leaves it selected alone: the words it opens
// are all the next command should reach. A double click beside the words changes nothing.
TEST_F(TechniqueTextAttributesTest, ADoubleClickOnOneOfSeveralSelectedTextsSelectsItAlone)
{
    CScExpressionMsg* pizz = Add("pizz.");
    CScExpressionMsg* arco = Add("arco");
    arco->SetOffsetPoint(300, 0);
    CScSelect* select = score.GetSelect();
    select->ClearSelection(false);
    select->AddSelectObject(pizz, true);
    select->AddSelectObject(arco, true);
    ASSERT_TRUE(select->IsMultiSelected());

    const CMRect box = pizz->GetBoundRect();
    QPoint beside(box.right() + 50, box.bottom() + 50);
    pizz->MouseDoubleClick(nullptr, &beside, 0);
    EXPECT_TRUE(select->IsMultiSelected());

    QPoint inside((box.left() + box.right()) / 2, (box.top() + box.bottom()) / 2);
    pizz->MouseDoubleClick(nullptr, &inside, 0);
    EXPECT_FALSE(select->IsMultiSelected());
    EXPECT_TRUE(pizz->IsSelected());
    EXPECT_FALSE(arco->IsSelected());
}

} // namespace
