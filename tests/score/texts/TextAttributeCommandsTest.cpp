// The attribute commands a text takes from the window and the selection: a playback effect attached as the
// text's own copy, the feel box told when the score's feel text goes, a kind's default look from the score's
// fonts, and a group move that carries a bar's text into the bar it was moved over.
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMFont.h"
#include "foundation/shortkeys/CShortKeyPress.h"
#include "kit/HeadlessHost.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/effects/CScFeelEffect.h"
#include "score/effects/CScMarkEffects.h"
#include "score/effects/CScTrillEffect.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/services/ScEditorHost.h"
#include "score/spacing/CScGuideBar.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/texts/CScTextMsg.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class TextAttributeCommandsTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        m_score = kit::MakeNewScore({QStringLiteral("Flute")}, 4);
        ASSERT_TRUE(m_score);
        m_page = m_score->GetFirstPageWithSystem();
        ASSERT_NE(m_page, nullptr);
    }
    CScBar* Bar(int index) { return m_score->GetStaffAt(0)->GetBarAt(index); }
    CScTextMsg* MakeText(CScObjectList* holder, const QString& words, unsigned char kind, CMPoint place = {})
    {
        CMTE_FontInfo font;
        font.faceName = CMString(QStringLiteral("Liberation Sans"));
        font.nSize = 14;
        auto* text = CScTextMsg::CreateFromString(words, font);
        text->SetKind(kind);
        text->SetSuperObject(holder);
        holder->AddSubObject(text);
        text->SetOffsetPoint(place);
        return text;
    }
    // One edit as the window makes it: a step of its own, taken back by one undo.
    template <typename Edit> void InStep(const char (&code)[5], Edit edit)
    {
        CMString name(QString::fromLatin1(code));
        ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode(code), m_score.get(), &name, true));
        edit();
        CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    }
    static int KindOf(const CScTextMsg* text)
    {
        return text->GetEffect() ? text->GetEffect()->GetKind() : -1;
    }

    std::unique_ptr<CScScore> m_score;
    CScPage* m_page = nullptr;
};

// What the effect names (sound, stroke or feel kind), -1 for none.
int NamedKind(const CScBaseEffect* effect)
{
    if (!effect)
        return -1;
    if (auto* sound = dynamic_cast<const CScSoundEffect*>(effect))
        return sound->GetSoundKind();
    if (auto* stroke = dynamic_cast<const CScNativeTrapEffect*>(effect))
        return stroke->GetPlayKind();
    if (auto* feel = dynamic_cast<const CScFeelEffect*>(effect))
        return feel->GetFeelKind();
    return -2;
}

// Anchoring to the page and back: a text of a bar goes onto its page and a page's text into the bar under
// it, keeping its place (a comment too, as the align page asks of it); a cover page's title and composer line
// keep their holder.
TEST_F(TextAttributeCommandsTest, AnchoringMovesATextBetweenItsBarAndItsPageExceptACoverPagesLines)
{
    struct Case
    {
        const char* name;
        unsigned char kind;
        bool fromBar;
        bool moves;
    };
    const Case cases[] = {
        {"common text to the page", CScTextMsg::kKindCommon, true, true},
        {"common text into the bar", CScTextMsg::kKindCommon, false, true},
        {"comment to the page", CScTextMsg::kKindHilite, true, true},
        {"cover title", CScTextMsg::kKindCoverTitle, false, false},
        {"cover composer", CScTextMsg::kKindCoverComposer, false, false},
    };
    CScBar* holder = m_page->GetAuxiSystemFirstBar();
    ASSERT_NE(holder, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScBar* from = c.fromBar ? Bar(1) : holder;
        // Over bar 1 either way.
        const CMPoint over = Bar(1)->GetPositionOnPages() + CMPoint(30, -200);
        CScTextMsg* text = MakeText(from, QStringLiteral("p"), c.kind);
        text->SetOffsetPoint(over - from->GetPositionOnPages());
        const CMPoint before = GetPositionOnPages(text);
        qint32 toPage = c.fromBar ? 1 : 0;
        InStep("CgSu", [&] { EXPECT_EQ(text->SetAttribute(MakeActionCode("CgSu"), 0, &toPage), 0); });
        EXPECT_EQ(text->GetSuperObject(), c.moves ? (c.fromBar ? holder : Bar(1)) : from);
        EXPECT_EQ(text->IsPageAnchored(), c.fromBar == c.moves);
        EXPECT_EQ(GetPositionOnPages(text), before) << "the place on the page is kept";
        m_score->GetActionManager()->Undo();
    }
}

TEST_F(TextAttributeCommandsTest, ACommonTextOrAnExpressionPlaysItsOwnCopyOfTheEffect)
{
    CScSoundEffect muted;
    muted.SetSoundKind(1);
    CScNativeTrapEffect stroke;
    stroke.SetPlayKind(3);
    CScFeelEffect swing;
    swing.SetFeelKind(6);
    CScTrillEffect trill;
    struct Case
    {
        const char* name;
        unsigned char kind;
        CScBaseEffect* effect;
        int effectKind; // of the text afterwards, -1 none
        int named;
    };
    const Case cases[] = {
        {"sound on a common text", CScTextMsg::kKindCommon, &muted, CScSoundEffect::kKind, 1},
        {"stroke on an expression", CScTextMsg::kKindExpression, &stroke, CScNativeTrapEffect::kKind, 3},
        {"feel on a common text", CScTextMsg::kKindCommon, &swing, CScFeelEffect::kKind, 6},
        {"a trill is no text's effect", CScTextMsg::kKindCommon, &trill, -1, -1},
        {"a title plays nothing", CScTextMsg::kKindTitle, &swing, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScTextMsg* text = MakeText(Bar(0), QStringLiteral("Swing"), c.kind);
        m_score->GetActionManager()->Reset();
        InStep("PlEf", [&] { EXPECT_EQ(text->SetAttribute(MakeActionCode("PlEf"), 0, c.effect), 0); });
        EXPECT_EQ(KindOf(text), c.effectKind);
        EXPECT_EQ(NamedKind(text->GetEffect()), c.named);
        // The sender's effect stays the sender's: the text never frees it.
        EXPECT_NE(text->GetEffect(), c.effect);
        m_score->GetActionManager()->Undo();
        EXPECT_EQ(KindOf(text), -1);
    }
}

TEST_F(TextAttributeCommandsTest, NoEffectTakesTheTextsEffectAway)
{
    CScTextMsg* text = MakeText(Bar(0), QStringLiteral("pizz."), CScTextMsg::kKindExpression);
    CScSoundEffect pizzicato;
    pizzicato.SetSoundKind(0);
    text->SetAttribute(MakeActionCode("PlEf"), 0, &pizzicato);
    ASSERT_EQ(KindOf(text), CScSoundEffect::kKind);
    m_score->GetActionManager()->Reset();
    InStep("PlEf", [&] { text->SetAttribute(MakeActionCode("PlEf"), 0, nullptr); });
    EXPECT_EQ(KindOf(text), -1);
    m_score->GetActionManager()->Undo();
    EXPECT_EQ(NamedKind(text->GetEffect()), 0);
}

class FeelBoxHost : public HeadlessScEditorHost
{
public:
    void UpdateFeelBox() override { ++m_nCalls; }
    int m_nCalls = 0;
};

TEST_F(TextAttributeCommandsTest, TheFeelBoxHearsOfTheFeelTextsDeletionOnly)
{
    struct Case
    {
        const char* name;
        unsigned char kind;
        CScBaseEffect* effect;
        int calls;
    };
    CScFeelEffect shuffle;
    shuffle.SetFeelKind(5);
    CScSoundEffect arco;
    const Case cases[] = {
        {"the feel text", CScTextMsg::kKindCommon, &shuffle, 1},
        {"a common text with a sound", CScTextMsg::kKindCommon, &arco, 0},
        {"a common text without effect", CScTextMsg::kKindCommon, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScTextMsg* text = MakeText(Bar(0), QStringLiteral("Shuffle"), c.kind);
        if (c.effect)
            text->SetAttribute(MakeActionCode("PlEf"), 0, c.effect);
        FeelBoxHost host;
        ScEditorHost::Register(&host);
        InStep("DelO", [&] { text->SetAttribute(MakeActionCode("DelO"), 0, nullptr); });
        kit::UseHeadless<ScEditorHost, HeadlessScEditorHost>();
        EXPECT_EQ(host.m_nCalls, c.calls);
        EXPECT_NE(Bar(0)->GetFirstSubObject(), text) << "the text went";
    }
}

TEST_F(TextAttributeCommandsTest, AKindsDefaultCodeGivesItsKindTheScoresLook)
{
    CScScoreHeadFont* fonts = m_score->GetHeadFont();
    ASSERT_NE(fonts, nullptr);
    fonts->SetFontComposer(CMFont(CMString(QStringLiteral("Liberation Serif")), 17, 2));
    fonts->SetColorComposer(CMColorRef(0, 0, 160));
    CScTextMsg* composer =
        MakeText(m_page, QStringLiteral("J. Haydn"), CScTextMsg::kKindComposer, {1200, 400});
    const QByteArray before = composer->GetBuffer();

    // Another kind's code leaves the composer line as it is.
    EXPECT_EQ(composer->SetAttribute(MakeActionCode("StDs"), 0, nullptr), 0);
    EXPECT_EQ(composer->GetBuffer(), before);

    m_score->GetActionManager()->Reset();
    InStep("CoDs", [&] { EXPECT_EQ(composer->SetAttribute(MakeActionCode("CoDs"), 0, nullptr), 0); });
    EXPECT_EQ(composer->GetColor(), CMColorRef(0, 0, 160));
    const CMTE_Property property = composer->GetTextProperty();
    EXPECT_EQ(QString(property.GetFontName()), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(property.GetFontSize(), 17);
    EXPECT_EQ(property.GetFontStyle() & 7, 2);
    EXPECT_EQ(composer->GetFontSize(), 17);
    EXPECT_TRUE(composer->GetFont().italic());
    m_score->GetActionManager()->Undo();
    EXPECT_EQ(composer->GetBuffer(), before);
}

TEST_F(TextAttributeCommandsTest, AGroupMoveCarriesABarsTextIntoTheBarItWasMovedOver)
{
    CScTextMsg* text = MakeText(Bar(0), QStringLiteral("dolce"), CScTextMsg::kKindExpression, {40, -200});
    m_score->GetSelect()->AddSelectObject(text, false);
    const CMPoint from = GetPositionOnPages(text);
    const int toNextBar = GetPositionOnPages(Bar(1)).x() - GetPositionOnPages(Bar(0)).x();
    m_score->GetActionManager()->Reset();
    CMPtrArray results;
    CScMoveRequest request{&results, 0, CMPoint(toNextBar, -30)};
    InStep("MgMv", [&] { text->SetAttribute(MakeActionCode("MvOb"), 0, &request); });

    ASSERT_EQ(results.GetSize(), 1);
    auto* moved = qobject_cast<CScTextMsg*>(static_cast<CScMoveResult*>(results.GetAt(0))->pNewObject);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->GetSuperObject(), Bar(1));
    EXPECT_EQ(GetPositionOnPages(moved), from + CMPoint(toNextBar, -30));
    EXPECT_EQ(QString(moved->GetText()), QStringLiteral("dolce"));
    m_score->GetActionManager()->Undo();
    EXPECT_EQ(Bar(1)->GetSubObjectOfKindAt(0, ScKind::kText), nullptr);
    ASSERT_NE(Bar(0)->GetSubObjectOfKindAt(0, ScKind::kText), nullptr);
    EXPECT_EQ(GetPositionOnPages(Bar(0)->GetSubObjectOfKindAt(0, ScKind::kText)), from);
    for (int i = 0; i < results.GetSize(); ++i)
        delete static_cast<CScMoveResult*>(results.GetAt(i));
}

// Aligning a text of a bar to the bar's left edge, middle or right edge: a text of the bar takes its new x
// there; a column's composer line, whose x the column derives from the page, leaves the column for the bar
// it stands over and is placed there; a column's title, which stands at no time a bar could place it by,
// stays centred in its column. One undo takes it back to where it was.
TEST_F(TextAttributeCommandsTest, AligningATextInItsBarPutsItAtTheBarsEdgeOrMiddleTakingAColumnsTitleIntoTheBar)
{
    struct Case
    {
        bool inColumn;
        unsigned char kind;
        int code;
        const char* name;
        int expectedX; // in the bar: 0 left, 1 middle, 2 right; -1 the text stays where it was
    };
    const Case cases[] = {
        {false, CScTextMsg::kKindExpression, MakeActionCode("FixL"), "FixL", 0},
        {false, CScTextMsg::kKindExpression, MakeActionCode("FixC"), "FixC", 1},
        {false, CScTextMsg::kKindExpression, MakeActionCode("FixR"), "FixR", 2},
        {true, CScTextMsg::kKindComposer, MakeActionCode("FixL"), "FixL", 0},
        {true, CScTextMsg::kKindComposer, MakeActionCode("FixR"), "FixR", 2},
        {true, CScTextMsg::kKindTitle, MakeActionCode("FixL"), "FixL", -1},
    };
    CScBar* bar = Bar(1);
    ASSERT_NE(bar->GetSuperGuideBar(), nullptr);
    ASSERT_EQ(bar->GetSuperGuideBar()->GetFirstVisibleBar(), bar);
    const int barWidth = bar->GetBarRealWidth();
    ASSERT_GT(barWidth, 400);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string(c.inColumn ? " in the column" : " in the bar"));
        CScObjectList* holder = c.inColumn ? static_cast<CScObjectList*>(bar->GetSuperGuideBar())
                                           : static_cast<CScObjectList*>(bar);
        CScTextMsg* text = MakeText(holder, QStringLiteral("Allegro"), c.kind, {barWidth / 3 + 7, -300});
        text->SetWidth(200);
        text->SetHeight(80);
        const CMPoint before = GetPositionOnPages(text);
        m_score->GetActionManager()->Reset();
        CMString name(QString::fromLatin1(c.name));
        ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("MgMv"), m_score.get(), &name, true));
        text->SetAttribute(c.code, 0, nullptr);
        CScActionProcess::EndProcess(false, nullptr, nullptr, true);
        const int wanted[] = {0, (barWidth - 200) / 2, barWidth - 200};
        if (c.expectedX < 0) {
            EXPECT_EQ(text->GetSuperObject(), holder);
            EXPECT_EQ(GetPositionOnPages(text), before);
            continue;
        }
        EXPECT_EQ(text->GetSuperObject(), bar);
        EXPECT_EQ(GetPositionOnPages(text).x() - bar->GetPositionOnPages().x(), wanted[c.expectedX]);
        EXPECT_EQ(GetPositionOnPages(text).y(), before.y());
        m_score->GetActionManager()->Undo();
        EXPECT_EQ(text->GetSuperObject(), holder);
        EXPECT_EQ(GetPositionOnPages(text), before);
    }
}

// Shift held, the selection drags its texts together: each belongs to the bar it ends over, the selection
// keeps them, and one undo takes the drag back.
TEST_F(TextAttributeCommandsTest, AShiftDragCarriesEachSelectedTextIntoTheBarItEndsOver)
{
    CScTextMsg* first = MakeText(Bar(0), QStringLiteral("dolce"), CScTextMsg::kKindExpression, {40, -200});
    CScTextMsg* second = MakeText(Bar(1), QStringLiteral("cresc."), CScTextMsg::kKindExpression, {40, -200});
    kit::PutSelectionInMode(m_score->GetSelect(), 0);
    m_score->GetSelect()->AddSelectObject(first, true);
    m_score->GetSelect()->AddSelectObject(second, true);
    ASSERT_TRUE(m_score->GetSelect()->IsMultiSelected());
    const CMPoint firstFrom = GetPositionOnPages(first);
    const int step = GetPositionOnPages(Bar(1)).x() - GetPositionOnPages(Bar(0)).x();
    m_score->GetActionManager()->Reset();

    // The press took the first text; the pointer goes one bar to the right in two moves.
    CScObject::SetCurrentEditObject(first);
    CScSelect* select = m_score->GetSelect();
    select->SetMouseState(2);
    select->SetCurMousePos(CMPoint(1000, 1000));
    CMDC dc;
    QPoint halfway(1000 + step / 4, 1000), end(1000 + step, 1010);
    EXPECT_TRUE(select->MouseMove(&dc, &halfway, CShortKeyPress::kShift));
    EXPECT_TRUE(select->MouseMove(&dc, &end, CShortKeyPress::kShift));
    select->MouseUp(&dc, &end, CShortKeyPress::kShift);

    auto* inSecond = qobject_cast<CScTextMsg*>(Bar(1)->GetSubObjectOfKindAt(0, ScKind::kText));
    auto* inThird = qobject_cast<CScTextMsg*>(Bar(2)->GetSubObjectOfKindAt(0, ScKind::kText));
    ASSERT_NE(inSecond, nullptr);
    ASSERT_NE(inThird, nullptr);
    EXPECT_EQ(QString(inSecond->GetText()), QStringLiteral("dolce"));
    EXPECT_EQ(QString(inThird->GetText()), QStringLiteral("cresc."));
    EXPECT_EQ(Bar(0)->GetSubObjectOfKindAt(0, ScKind::kText), nullptr);
    EXPECT_EQ(GetPositionOnPages(inSecond), firstFrom + CMPoint(step, 10));
    EXPECT_TRUE(inSecond->IsSelected());
    EXPECT_TRUE(inThird->IsSelected());
    EXPECT_EQ(m_score->GetActionManager()->GetActionCount(), 1) << "one step for the whole drag";

    m_score->GetActionManager()->Undo();
    ASSERT_NE(Bar(0)->GetSubObjectOfKindAt(0, ScKind::kText), nullptr);
    EXPECT_EQ(GetPositionOnPages(Bar(0)->GetSubObjectOfKindAt(0, ScKind::kText)), firstFrom);
    EXPECT_EQ(Bar(2)->GetSubObjectOfKindAt(0, ScKind::kText), nullptr);
}

TEST_F(TextAttributeCommandsTest, AGroupMoveKeepsAPagesTextOnThePage)
{
    CScTextMsg* text = MakeText(m_page, QStringLiteral("Fine"), CScTextMsg::kKindCommon, {1500, 3000});
    const CMPoint from = GetPositionOnPages(text);
    CMPtrArray results;
    CScMoveRequest request{&results, 0, CMPoint(-300, 45)};
    InStep("MgMv", [&] { text->SetAttribute(MakeActionCode("MvOb"), 0, &request); });
    EXPECT_EQ(results.GetSize(), 0);
    EXPECT_EQ(text->GetSuperObject(), m_page);
    EXPECT_EQ(GetPositionOnPages(text), from + CMPoint(-300, 45));
}

// The laid-out size grows with the words and the lines; a text without words measures as nothing, and a text
// whose frame was never measured takes its words' size with a little room where it is first drawn.
TEST_F(TextAttributeCommandsTest, ATextMeasuresItsLaidOutWords)
{
    CMDC dc;
    ASSERT_TRUE(dc.BeginPaint(nullptr, CMRect()));
    CScTextMsg* one = MakeText(Bar(0), QStringLiteral("dolce"), CScTextMsg::kKindExpression);
    CScTextMsg* two = MakeText(Bar(0), QStringLiteral("dolce dolce"), CScTextMsg::kKindExpression);
    CScTextMsg* lines = MakeText(Bar(0), QStringLiteral("dolce\ndolce"), CScTextMsg::kKindExpression);
    const CMRect word = one->MeasureTextRect(&dc);
    ASSERT_FALSE(word.IsRectEmpty());
    EXPECT_GT(two->MeasureTextRect(&dc).Width(), word.Width());
    EXPECT_EQ(two->MeasureTextRect(&dc).Height(), word.Height());
    EXPECT_EQ(lines->MeasureTextRect(&dc).Width(), word.Width());
    EXPECT_GT(lines->MeasureTextRect(&dc).Height(), word.Height());

    one->SetWidth(0);
    one->SetHeight(0);
    one->Draw(&dc, nullptr);
    EXPECT_EQ(one->GetWidth(), word.Width() + 16);
    EXPECT_EQ(one->GetHeight(), word.Height() + 16);

    CScTextMsg empty;
    EXPECT_TRUE(empty.MeasureTextRect(&dc).IsRectNull());
    dc.EndPaint();
}

} // namespace
