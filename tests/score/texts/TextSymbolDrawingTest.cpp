#include "foundation/core/Colors.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/HeadlessHost.h"
#include "kit/InkCanvas.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/effects/CScMarkEffects.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScPreferenceStates.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/texts/CMTextEditor.h"
#include "score/texts/CScTextMsg.h"
#include "settings/strings/StringTables.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <memory>

namespace {

CMTE_FontInfo Font(int size, int style = 0)
{
    CMTE_FontInfo font;
    font.faceName = CMString(QStringLiteral("Liberation Sans"));
    font.nSize = static_cast<short>(size);
    font.nStyle = static_cast<unsigned char>(style);
    return font;
}

class TextSymbolTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        m_score = kit::MakeNewScore({QStringLiteral("Flute")}, 4);
        ASSERT_TRUE(m_score);
        m_column = m_score->GetPartList()->GetGuideBarAt(0);
        ASSERT_TRUE(m_column);
        ASSERT_TRUE(m_column->GetFirstVisibleBar());
    }

    CScPage* Page()
    {
        return qobject_cast<CScPage*>(m_column->GetFirstVisibleBar()->GetSuperObjectOfKind(ScKind::kPage));
    }

    std::unique_ptr<CScScore> m_score;
    CScGuideBar* m_column = nullptr;
};

// Draws the text at its own origin, 10 pixels in, at a zoom.
QImage DrawAt(CScTextMsg* text, int zoom, CScScore* score = nullptr, int size = 400)
{
    kit::Canvas canvas(size, size);
    canvas.DC()->SetZoom(zoom);
    canvas.DC()->OffsetWindowOrg(CMPoint(40 * 100 / zoom, 40 * 100 / zoom));
    text->Draw(canvas.DC(), score);
    return canvas.Finish();
}

} // namespace

// A made text carries a stored block of its lines and a frame that holds them: drawn, its ink lies in the
// frame, at 400 % four times as wide as at 100 %.
TEST_F(TextSymbolTest, MadeTextIsDrawnInsideItsFrameAtEveryZoom)
{
    CScTextMsg* text =
        CScTextMsg::MakeTextMsg(m_column, {QStringLiteral("Allegro"), QStringLiteral("con brio")}, Font(12), 0);
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->IsOlded());
    EXPECT_EQ(text->GetText(), CMString(QStringLiteral("Allegro\ncon brio")));
    ASSERT_GT(text->GetWidth(), 0);
    ASSERT_GT(text->GetHeight(), 0);

    const QImage small = DrawAt(text, 100);
    const QRect smallInk = kit::InkBounds(small);
    kit::SaveTestImage(small, QStringLiteral("100"));
    ASSERT_FALSE(smallInk.isNull());
    // The frame in pixels at 100 %: a quarter of the model units, from the 10-pixel inset.
    const QRect frame(10, 10, text->GetWidth() / 4, text->GetHeight() / 4);
    EXPECT_TRUE(frame.adjusted(-1, -1, 1, 1).contains(smallInk)) << smallInk.x() << "," << smallInk.y() << " "
                                                                  << smallInk.width() << "x" << smallInk.height();
    // Two lines: the ink is taller than one line of 12 points (12 pixels at 100 %).
    EXPECT_GT(smallInk.height(), 16);

    const QImage large = DrawAt(text, 400, nullptr, 800);
    kit::SaveTestImage(large, QStringLiteral("400"));
    const QRect largeInk = kit::InkBounds(large);
    ASSERT_FALSE(largeInk.isNull());
    EXPECT_NEAR(largeInk.width(), smallInk.width() * 4, smallInk.width() / 5 + 4);
    EXPECT_NEAR(largeInk.height(), smallInk.height() * 4, smallInk.height() / 5 + 4);
}

// A text given plain lines and a font by a setter (as earlier builds' files leave it) is drawn from its
// old-layout block, and its frame is measured on the way.
TEST_F(TextSymbolTest, TextOfPlainLinesDrawsThem)
{
    auto* text = new CScTextMsg(m_column);
    m_column->AddSubObject(text);
    text->SetFontInfo(Font(14));
    text->SetText(CMString(QStringLiteral("Sonata")));
    ASSERT_TRUE(text->IsOlded());
    ASSERT_EQ(text->GetWidth(), 0);

    const QImage image = DrawAt(text, 100);
    EXPECT_GT(kit::InkCount(image), 40);
    EXPECT_GT(text->GetWidth(), 0);
    EXPECT_GT(text->GetHeight(), 0);

    text->SetText(CMString());
    EXPECT_EQ(kit::InkCount(DrawAt(text, 100)), 0);
}

// Colour: a selected text is drawn in the selection colour on screen and in its own colour when printed; a
// text the user coloured keeps that colour.
TEST_F(TextSymbolTest, SelectionAndUserColourOverrideTheBlockColour)
{
    CScTextMsg* text = CScTextMsg::MakeTextMsg(m_column, {QStringLiteral("Menuetto")}, Font(20, 1), 3);
    ASSERT_TRUE(text);
    auto hasColour = [](const QImage& image, QRgb colour) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                    return true;
        return false;
    };
    EXPECT_TRUE(hasColour(DrawAt(text, 100), qRgb(0, 0, 0)));

    text->SetSelected(true);
    const QImage selected = DrawAt(text, 100, m_score.get());
    EXPECT_TRUE(hasColour(selected, gColorSelection.rgb()));
    EXPECT_FALSE(hasColour(selected, qRgb(0, 0, 0)));
    {
        kit::Canvas canvas(400, 400);
        canvas.DC()->SetPrintingState(true);
        text->Draw(canvas.DC(), m_score.get());
        EXPECT_FALSE(hasColour(canvas.Finish(), gColorSelection.rgb()));
    }
    text->SetSelected(false);

    text->SetColor(CMColorRef(200, 0, 0), false);
    const QImage red = DrawAt(text, 100);
    EXPECT_TRUE(hasColour(red, qRgb(200, 0, 0)));
    EXPECT_FALSE(hasColour(red, qRgb(0, 0, 0)));
}

// Under a guide bar a title is centred between the margins and a composer line stands at the right margin,
// whatever x is stored, measured from the column's first visible bar.
TEST_F(TextSymbolTest, TitleAndComposerFollowThePageMargins)
{
    CScPage* page = Page();
    ASSERT_TRUE(page);
    page->SetWidth(2400);
    page->SetLeftMargin(200);
    page->SetRightMargin(200);
    CScBar* bar = m_column->GetFirstVisibleBar();
    const int d = CScPage::GetBarOriginOnPage(bar).x();

    struct Case
    {
        unsigned char kind;
        int expected; // with the bar 300 in
    };
    const Case cases[] = {{CScTextMsg::kKindTitle, 500},
                          {CScTextMsg::kKindSubTitle, 500},
                          {CScTextMsg::kKindComposer, 1100}};
    for (const Case& c : cases) {
        auto* text = new CScTextMsg(m_column);
        m_column->AddSubObject(text);
        text->SetWidth(800);
        text->SetKind(c.kind);
        text->SetPosX(37);
        EXPECT_EQ(text->GetPosX() + d - 300, c.expected) << int(c.kind);
    }
    // A common text keeps its stored place.
    auto* common = new CScTextMsg(m_column);
    m_column->AddSubObject(common);
    common->SetWidth(800);
    common->SetPosX(37);
    EXPECT_EQ(common->GetPosX(), 37);
}

// The title lines of a cover page stand centred between its margins when the page holds them (in its bar
// of free objects); in a bar of the music, and for the cover page's composer line, the stored place holds.
TEST_F(TextSymbolTest, ACoverPagesTitleLinesStandCentredOnTheirPage)
{
    CScPage* page = Page();
    ASSERT_TRUE(page);
    page->SetWidth(2400);
    page->SetLeftMargin(200);
    page->SetRightMargin(200);
    CScBar* holder = page->GetAuxiSystemFirstBar();
    ASSERT_NE(holder, nullptr);
    CScBar* music = m_column->GetFirstVisibleBar();
    struct Case
    {
        const char* name;
        CScBar* bar;
        unsigned char kind;
        int expected; // on the page
    };
    const Case cases[] = {
        {"cover title on the page", holder, CScTextMsg::kKindCoverTitle, 200 + (2000 - 800) / 2},
        {"cover subtitle on the page", holder, CScTextMsg::kKindCoverSubTitle, 200 + (2000 - 800) / 2},
        {"cover composer on the page", holder, CScTextMsg::kKindCoverComposer, -1},
        {"cover title in a bar of the music", music, CScTextMsg::kKindCoverTitle, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* text = new CScTextMsg(c.bar);
        c.bar->AddSubObject(text);
        text->SetWidth(800);
        text->SetKind(c.kind);
        text->SetPosX(37);
        const int d = CScPage::GetBarOriginOnPage(c.bar).x();
        EXPECT_EQ(text->GetPosX() + d, c.expected < 0 ? 37 + d : c.expected);
    }
}

// Made inside a step, the text goes with one Undo.
TEST_F(TextSymbolTest, UndoRemovesAMadeText)
{
    CScActionManager* manager = m_score->GetActionManager();
    ASSERT_TRUE(manager);
    manager->StartAction(CMString("Text"), true);
    CScTextMsg* text = CScTextMsg::MakeTextMsg(m_column, {QStringLiteral("dolce")}, Font(12), 1);
    ASSERT_TRUE(text);
    manager->EndAction();
    const int before = m_column->GetSubObjectCount();
    EXPECT_EQ(manager->Undo(), CScActionManager::kDone);
    EXPECT_EQ(m_column->GetSubObjectCount(), before - 1);
}

// A title and a composer line hang under the first column, which no page object holds: drawing the page
// inks them at their places on it, centred between the margins and at the right margin.
TEST_F(TextSymbolTest, ColumnTextsAreInkedWhereTheyStandOnThePage)
{
    CScPage* page = Page();
    ASSERT_TRUE(page);
    const int zoom = 50;
    auto drawPage = [&] {
        kit::Canvas canvas(page->GetWidth() * zoom / 400, page->GetHeight() * zoom / 400);
        canvas.DC()->SetZoom(zoom);
        page->Draw(canvas.DC(), m_score.get());
        return canvas.Finish().copy();
    };
    // Where a column text stands on the page: from its column's first bar's origin there.
    auto deviceRect = [&](CScTextMsg* text) {
        CMPoint at = CScPage::GetBarOriginOnPage(m_column->GetFirstVisibleBar());
        at.Offset(text->GetPosX(), text->GetPosY());
        return QRect(at.x() * zoom / 400, at.y() * zoom / 400, text->GetWidth() * zoom / 400,
                     text->GetHeight() * zoom / 400);
    };
    const QImage before = drawPage();
    CScTextMsg* title = CScTextMsg::MakeTextMsg(m_column, {QStringLiteral("Sonatina")}, Font(48, 1),
                                                CScTextMsg::kKindTitle);
    CScTextMsg* composer = CScTextMsg::MakeTextMsg(m_column, {QStringLiteral("A. Composer")}, Font(24),
                                                   CScTextMsg::kKindComposer);
    ASSERT_TRUE(title && composer);
    // The title's top 100 below the page's top, the composer line below it and below the staff's bottom
    // line (the bar's origin), so that no staff line is inked in its area.
    const int barY = CScPage::GetBarOriginOnPage(m_column->GetFirstVisibleBar()).y();
    title->SetPosY(100 - barY);
    composer->SetPosY(std::max(100 + title->GetHeight() + 40 - barY, 40));
    const QRect titleArea = deviceRect(title);
    const QRect composerArea = deviceRect(composer);
    ASSERT_FALSE(titleArea.intersects(composerArea))
        << titleArea.x() << "," << titleArea.y() << " " << titleArea.width() << "x" << titleArea.height() << " / "
        << composerArea.x() << "," << composerArea.y() << " " << composerArea.width() << "x" << composerArea.height();

    const QImage image = drawPage();
    kit::SaveTestImage(image);
    EXPECT_GT(kit::InkCount(image, titleArea), kit::InkCount(before, titleArea) + 30);
    EXPECT_GT(kit::InkCount(image, composerArea), kit::InkCount(before, composerArea) + 15);
    // Centred: the ink's middle is the page's middle between the margins.
    const int middle = (page->GetLeftMargin() + page->GetPrintWidth() / 2) * zoom / 400;
    QImage titleInk = image.copy(titleArea);
    const QRect inked = kit::InkBounds(titleInk).translated(titleArea.topLeft());
    EXPECT_NEAR(inked.center().x(), middle, 6);
    // And at the height it was given, 100 below the page's top.
    EXPECT_GE(inked.top(), 100 * zoom / 400);
    EXPECT_LT(inked.top(), 100 * zoom / 400 + 12);
    EXPECT_LE(composerArea.right(), (page->GetWidth() - page->GetRightMargin()) * zoom / 400 + 1);

    title->SetVisible(false);
    composer->SetVisible(false);
    const QImage without = drawPage();
    EXPECT_EQ(kit::InkCount(without, titleArea), kit::InkCount(before, titleArea));
    EXPECT_EQ(kit::InkCount(without, composerArea), kit::InkCount(before, composerArea));
}

// Lines that are all empty make no text: nothing could be seen or picked.
TEST_F(TextSymbolTest, OnlyEmptyLinesMakeNothing)
{
    const int before = m_column->GetSubObjectCount();
    const QList<QStringList> cases = {{}, {QString()}, {QString(), QString()}};
    for (const QStringList& lines : cases)
        EXPECT_EQ(CScTextMsg::MakeTextMsg(m_column, lines, Font(12), 0), nullptr) << lines.size();
    EXPECT_EQ(m_column->GetSubObjectCount(), before);
    EXPECT_NE(CScTextMsg::MakeTextMsg(m_column, {QString(), QStringLiteral(" ")}, Font(12), 0), nullptr);
}

TEST(PlayingTechnique, AWordCountsWhereAWordStartsAndOpenAndArcoOnlyWhole)
{
    const struct
    {
        const char* text;
        int soundKind;
    } cases[] = {
        {"Pizz.", 0},         {"pizzicato", 0},   {"con sord.", 1},      {"Mute", 1},
        {"Arco", 100},        {"senza sord.", 100}, {"open", 100},       {"poco arco", 100},
        {"pizz. e mute", 0},  {"Allegro", -1},    {"Opening night", -1}, {"Marco", -1},
        {"Commute", -1},      {"", -1},           {"arcos", -1},
        // The words of the interface language count as the Latin ones do, where a word starts.
        {"Plucked", 0},       {"damped", 1},      {"Bowed.", 100},       {"naturale", 100},
        {"ordinario", 100},   {"Unbowed", -1},    {"plucked, muted", 0},
    };
    CreateStringTableRegistry();
    for (const auto& c : cases)
        EXPECT_EQ(CScTextMsg::FindPlayingTechnique(QLatin1String(c.text)), c.soundKind) << c.text;
}

TEST_F(TextSymbolTest, ATechniqueWordBecomesAnExpressionThatSwitchesTheSoundInTheOpenStep)
{
    CScBar* bar = m_column->GetFirstVisibleBar();
    CScActionManager* actions = m_score->GetActionManager();
    CScTextMsg* pizz = CScTextMsg::MakeTextMsg(bar, {QStringLiteral("Pizz.")}, Font(12), CScTextMsg::kKindCommon);
    CScTextMsg* title = CScTextMsg::MakeTextMsg(bar, {QStringLiteral("Pizz.")}, Font(12), CScTextMsg::kKindTitle);
    CScTextMsg* tempo = CScTextMsg::MakeTextMsg(bar, {QStringLiteral("Allegro")}, Font(12), CScTextMsg::kKindCommon);
    ASSERT_TRUE(pizz && title && tempo);
    actions->Reset();

    actions->StartAction(CMString("technique"), true);
    EXPECT_EQ(pizz->ApplyPlayingTechnique(), 0);
    EXPECT_EQ(title->ApplyPlayingTechnique(), -1);
    EXPECT_EQ(tempo->ApplyPlayingTechnique(), -1);
    actions->EndAction();

    auto* effect = dynamic_cast<CScSoundEffect*>(pizz->GetEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetSoundName(), QStringLiteral("pizzicato"));
    EXPECT_EQ(pizz->GetKind(), CScTextMsg::kKindExpression);
    EXPECT_EQ(title->GetEffect(), nullptr);
    EXPECT_EQ(tempo->GetKind(), CScTextMsg::kKindCommon);

    actions->Undo();
    EXPECT_EQ(pizz->GetEffect(), nullptr);
    EXPECT_EQ(pizz->GetKind(), CScTextMsg::kKindCommon);
}

namespace {

// The horizontal middle of the ink in the rows from top to bottom (exclusive), or -1.
int InkMiddle(const QImage& image, int top, int bottom)
{
    int left = image.width();
    int right = -1;
    for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return right < 0 ? -1 : (left + right) / 2;
}

struct ShownControlPoints : HeadlessScPreferenceStates
{
    bool GetState_CtrlPointVisible() const override { return true; }
};

} // namespace

// A centred two-line text, an old-layout text of two sizes and a selected title with its control points,
// each at 100 % and 400 %: the lines of the centred one share their middle, the old one's larger run inks
// taller, the title's frame and corners are in the selection and control-point colours.
TEST_F(TextSymbolTest, CentredOldLayoutAndSelectedTextsAreDrawnAtBothZooms)
{
    std::unique_ptr<CScTextMsg> centred(
        CScTextMsg::CreateFromStrings(false, CMString("Sonata"), CMString("in C"), Font(14)));
    ASSERT_TRUE(centred);
    auto* old = new CScTextMsg(m_column);
    m_column->AddSubObject(old);
    old->SetFontInfo(Font(10));
    // "CD" at 24 points, then "ab" at 8: each run in its own size.
    ASSERT_TRUE(old->SetBuffer(QByteArray::fromHex("04001806000243440400080600026162")));
    old->SetOlded(true);
    CScTextMsg* title = CScTextMsg::CreateFromString(QStringLiteral("Menuetto"), Font(20));
    ASSERT_TRUE(title);
    m_column->AddSubObject(title);
    title->SetSuperObject(m_column);
    title->SetKind(CScTextMsg::kKindTitle);
    m_score->GetSelect()->AddSelectObject(title, true);
    ASSERT_TRUE(title->IsSelected());
    ShownControlPoints shown;
    ScPreferenceStates::Register(&shown);
    for (const int zoom : {100, 400}) {
        const int size = zoom == 100 ? 400 : 1000;
        const QImage lines = DrawAt(centred.get(), zoom, nullptr, size);
        kit::SaveTestImage(lines, QStringLiteral("centred-%1").arg(zoom));
        const QRect ink = kit::InkBounds(lines);
        ASSERT_FALSE(ink.isNull()) << zoom;
        const int split = ink.top() + ink.height() / 2;
        const int first = InkMiddle(lines, ink.top(), split);
        const int second = InkMiddle(lines, split, ink.bottom() + 1);
        EXPECT_NEAR(first, second, 2 * zoom / 100) << zoom;
        EXPECT_GT(ink.height(), 14 * zoom / 100 * 3 / 2) << zoom;

        const QImage runs = DrawAt(old, zoom, nullptr, size);
        kit::SaveTestImage(runs, QStringLiteral("old-layout-%1").arg(zoom));
        const QRect runInk = kit::InkBounds(runs);
        ASSERT_FALSE(runInk.isNull()) << zoom;
        const int middle = runInk.left() + runInk.width() * 5 / 6;
        const QRect large = kit::InkBounds(runs.copy(0, 0, middle, runs.height()));
        const QRect small = kit::InkBounds(runs.copy(middle, 0, runs.width() - middle, runs.height()));
        EXPECT_GT(large.height(), small.height() * 2) << zoom;

        const QImage marked = DrawAt(title, zoom, m_score.get(), size);
        kit::SaveTestImage(marked, QStringLiteral("selected-title-%1").arg(zoom));
        EXPECT_GT(kit::ColourCount(marked, gColorSelection.GetRGB()), 100) << zoom;
        EXPECT_GT(kit::ColourCount(marked, gColorControlPoint.GetRGB()), 4) << zoom;
        // A selected old-layout text has its frame but no corners to drag.
        old->SetSelected(true);
        const QImage oldMarked = DrawAt(old, zoom, m_score.get(), size);
        old->SetSelected(false);
        EXPECT_GT(kit::ColourCount(oldMarked, gColorSelection.GetRGB()), 0) << zoom;
        EXPECT_EQ(kit::ColourCount(oldMarked, gColorControlPoint.GetRGB()), 0) << zoom;
    }
    kit::UseHeadless<ScPreferenceStates, HeadlessScPreferenceStates>();
}

// Drawing an old-layout text starts from its own font record and black, whatever was drawn before it.
TEST_F(TextSymbolTest, AnOldLayoutTextDoesNotTakeOverTheTextDrawnBefore)
{
    auto* loud = new CScTextMsg(m_column);
    m_column->AddSubObject(loud);
    // Bold, red, 30 points.
    ASSERT_TRUE(loud->SetBuffer(QByteArray::fromHex("0301041e0500ff000006000346463f")));
    loud->SetOlded(true);
    auto* plain = new CScTextMsg(m_column);
    m_column->AddSubObject(plain);
    plain->SetFontInfo(Font(12));
    // A run with no size, style or colour records of its own.
    ASSERT_TRUE(plain->SetBuffer(QByteArray::fromHex("060004706c6179")));
    plain->SetOlded(true);
    const QImage alone = DrawAt(plain, 100);
    DrawAt(loud, 100);
    const QImage after = DrawAt(plain, 100);
    EXPECT_EQ(kit::InkBounds(after), kit::InkBounds(alone));
    EXPECT_EQ(kit::ColourCount(after, qRgb(255, 0, 0)), 0);
    EXPECT_GT(kit::InkCount(after), 20);
}

// A text at 50 % is drawn at half its size with its origin where the page puts it: glyphs and positions inside
// the block scale together, about the text's origin, at every zoom.
TEST_F(TextSymbolTest, ATextAtHalfSizeIsDrawnHalfAsLargeFromItsOwnOrigin)
{
    CScTextMsg* text = CScTextMsg::MakeTextMsg(m_column, {QStringLiteral("Andante")}, Font(24), 0);
    ASSERT_TRUE(text);
    for (const int zoom : {100, 200}) {
        SCOPED_TRACE(zoom);
        text->SetSizePercent(100);
        const QRect full = kit::InkBounds(DrawAt(text, zoom, nullptr, 800));
        text->SetSizePercent(50);
        const QImage halfImage = DrawAt(text, zoom, nullptr, 800);
        const QRect half = kit::InkBounds(halfImage);
        kit::SaveTestImage(halfImage, QString::number(zoom));
        ASSERT_FALSE(full.isNull());
        ASSERT_FALSE(half.isNull());
        EXPECT_NEAR(half.width(), full.width() / 2, 1 + full.width() / 10);
        EXPECT_NEAR(half.height(), full.height() / 2, 1 + full.height() / 10);
        // The origin is 10 pixels in: the ink keeps its place against it, scaled.
        EXPECT_NEAR(half.left() - 10, (full.left() - 10) / 2, 2);
        EXPECT_NEAR(half.top() - 10, (full.top() - 10) / 2, 2);
    }
}

// A comment is the editor's note: on screen in the notation and scan layouts it stands on its green ground
// (paler when selected); on paper, in a locked score or before a layout is chosen nothing of it is drawn.
TEST_F(TextSymbolTest, ACommentIsShownOnItsGroundOnScreenOnlyAndNeverPrinted)
{
    CScTextMsg* comment = CScTextMsg::MakeTextMsg(m_column, {QStringLiteral("check the slur")}, Font(14), 2);
    ASSERT_TRUE(comment);
    ASSERT_EQ(comment->GetKind(), CScTextMsg::kKindHilite);
    const QRgb ground = qRgb(200, 240, 200);
    const QRgb selectedGround = qRgb(220, 240, 220);
    auto draw = [&](bool printing) {
        kit::Canvas canvas(400, 400);
        canvas.DC()->SetPrintingState(printing);
        canvas.DC()->SetZoom(100);
        canvas.DC()->OffsetWindowOrg(CMPoint(200, 200));
        comment->Draw(canvas.DC(), m_score.get());
        return canvas.Finish();
    };
    struct Case
    {
        int mode;
        bool printing;
        bool locked;
        bool shown;
    };
    const Case cases[] = {
        {ApplicationMode::kNotation, false, false, true}, {ApplicationMode::kScan, false, false, true},
        {ApplicationMode::kNotationAlternate, false, false, true}, {ApplicationMode::kNone, false, false, false},
        {ApplicationMode::kNotation, true, false, false},  {ApplicationMode::kNotation, false, true, false},
    };
    for (const Case& c : cases) {
        ApplicationMode::Set(c.mode);
        m_score->SetScoreLocked(c.locked);
        const QImage image = draw(c.printing);
        const int label = c.mode * 100 + c.printing * 10 + c.locked;
        if (c.shown) {
            kit::SaveTestImage(image, QStringLiteral("comment-%1").arg(label));
            // The ground reaches 16 units (4 pixels) past the frame on every side.
            EXPECT_GE(kit::ColourCount(image, ground), (comment->GetWidth() / 4 + 8) * (comment->GetHeight() / 4 + 8) / 2)
                << label;
            EXPECT_GT(kit::InkCount(image), kit::ColourCount(image, ground)) << label;
        } else {
            EXPECT_EQ(kit::InkCount(image), 0) << label;
        }
    }
    m_score->SetScoreLocked(false);
    ApplicationMode::Set(ApplicationMode::kNotation);
    m_score->GetSelect()->AddSelectObject(comment, true);
    const QImage selected = draw(false);
    kit::SaveTestImage(selected, QStringLiteral("comment-selected"));
    EXPECT_EQ(kit::ColourCount(selected, ground), 0);
    EXPECT_GT(kit::ColourCount(selected, selectedGround), 100);
    m_score->GetSelect()->ClearSelection(false);
    ApplicationMode::Reset();
}

// A text selected alone gets its frame in its kind's pen (dashed for page texts, solid for expressions,
// comments and lyrics) and an arrow to where it is anchored, which its repaint rectangle covers. Among
// several selected objects only the titles and their kind keep a frame, and none gets an arrow.
TEST_F(TextSymbolTest, ASelectedTextShowsItsKindsFrameAndItsArrowOnlyWhenSelectedAlone)
{
    ShownControlPoints shown;
    ScPreferenceStates::Register(&shown);
    ApplicationMode::Set(ApplicationMode::kNotation);
    struct Case
    {
        unsigned char kind;
        bool dashed;
        bool framedAmongSeveral;
    };
    const Case cases[] = {{CScTextMsg::kKindCommon, true, false},
                          {CScTextMsg::kKindExpression, false, false},
                          {CScTextMsg::kKindHilite, false, false},
                          {CScTextMsg::kKindTitle, true, true},
                          {CScTextMsg::kKindComposer, true, true}};
    CScTextMsg* other = CScTextMsg::MakeTextMsg(m_column, {QStringLiteral("other")}, Font(12), 0);
    ASSERT_TRUE(other);
    for (const Case& c : cases) {
        CScTextMsg* text = CScTextMsg::MakeTextMsg(m_column, {QStringLiteral("WWWWWWWW")}, Font(12), 0);
        ASSERT_TRUE(text);
        text->SetKind(c.kind);
        CScSelect* select = m_score->GetSelect();
        select->AddSelectObject(text, true);
        ASSERT_FALSE(select->IsMultiSelected());
        const QImage alone = DrawAt(text, 100, m_score.get());
        kit::SaveTestImage(alone, QStringLiteral("selected-kind-%1").arg(int(c.kind)));
        // The frame's bottom edge, below the letters and clear of the arrow at the top: the pixel row near the
        // bottom with most of the selection colour.
        const CMRect outline = text->GetSelectionOutline();
        const int width = outline.Width() / 4;
        const int bottom = 10 + (outline.bottom() + 1) / 4;
        auto edgeMarks = [&](const QImage& image) {
            int most = 0;
            for (int y = bottom - 2; y <= bottom + 1; ++y) {
                int count = 0;
                for (int x = 10; x < 10 + width; ++x)
                    count += (image.pixel(x, y) & 0xFFFFFF) == (gColorSelection.rgb() & 0xFFFFFF);
                most = std::max(most, count);
            }
            return most;
        };
        const int marks = edgeMarks(alone);
        if (c.dashed) {
            EXPECT_GT(marks, width / 2) << int(c.kind);
            EXPECT_LT(marks, width * 9 / 10) << int(c.kind);
        } else {
            EXPECT_GT(marks, width * 9 / 10) << int(c.kind);
        }
        CMRect frame = text->GetFrameRect();
        frame.InflateRect(8, 8);
        const CMRect cached = text->GetCachedRect();
        EXPECT_FALSE(cached == frame) << "the arrow widens the repaint rectangle " << int(c.kind);
        EXPECT_TRUE(cached.PtInRect(frame.TopLeft())) << int(c.kind);

        select->AddSelectObject(other, true);
        ASSERT_TRUE(select->IsMultiSelected());
        const QImage several = DrawAt(text, 100, m_score.get());
        const int framed = edgeMarks(several);
        EXPECT_EQ(framed > width / 2, c.framedAmongSeveral) << int(c.kind);
        EXPECT_EQ(kit::ColourCount(several, gColorControlPoint.GetRGB()), 0) << int(c.kind);
        EXPECT_TRUE(text->GetCachedRect() == frame) << "no arrow among several " << int(c.kind);
        select->ClearSelection(false);
    }
    ApplicationMode::Reset();
    kit::UseHeadless<ScPreferenceStates, HeadlessScPreferenceStates>();
}

// A made text (a title an import brings, a recognised word) has no handles: its selection frame hugs the
// lines as they are drawn, a few units right of the last letter and below the last line, not the room its
// frame keeps for the editor's caret, and a press beside it in that room does not take the text.
TEST_F(TextSymbolTest, AMadeTextsSelectionFrameAndPressAreaEndJustRightOfItsLetters)
{
    ShownControlPoints shown;
    ScPreferenceStates::Register(&shown);
    ApplicationMode::Set(ApplicationMode::kNotation);
    struct Case
    {
        QStringList lines;
        int size;
        int style;
        unsigned char kind;
    };
    const Case cases[] = {{{QStringLiteral("Wasserfluth")}, 24, 1, CScTextMsg::kKindTitle},
                          {{QStringLiteral("Wilhelm Mueller")}, 12, 0, CScTextMsg::kKindComposer},
                          {{QStringLiteral("Moderato"), QStringLiteral("sempre legato")}, 14, 2, CScTextMsg::kKindCommon}};
    for (const Case& c : cases) {
        CScTextMsg* text = CScTextMsg::MakeTextMsg(m_column, c.lines, Font(c.size, c.style), c.kind);
        ASSERT_TRUE(text);
        ASSERT_TRUE(text->IsOlded());
        const QRect ink = kit::InkBounds(DrawAt(text, 100, nullptr, 600));
        ASSERT_FALSE(ink.isNull());
        m_score->GetSelect()->AddSelectObject(text, true);
        const QImage selected = DrawAt(text, 100, m_score.get(), 600);
        kit::SaveTestImage(selected, QStringLiteral("made-%1").arg(int(c.kind)));
        // The frame's right edge: the rightmost column with the selection colour below the letters' top (the
        // arrow to the bar runs above and to the left).
        int frameRight = -1;
        for (int x = 0; x < selected.width(); ++x)
            for (int y = ink.top(); y <= ink.bottom(); ++y)
                if ((selected.pixel(x, y) & 0xFFFFFF) == (gColorSelection.rgb() & 0xFFFFFF))
                    frameRight = std::max(frameRight, x);
        EXPECT_GE(frameRight, ink.right()) << c.lines.join(' ').toStdString();
        EXPECT_LE(frameRight, ink.right() + 4) << c.lines.join(' ').toStdString();
        // Below, the frame clears the last line's descent, not the caret's room.
        int frameBottom = -1;
        for (int y = 0; y < selected.height(); ++y)
            for (int x = ink.left(); x <= ink.right(); ++x)
                if ((selected.pixel(x, y) & 0xFFFFFF) == (gColorSelection.rgb() & 0xFFFFFF))
                    frameBottom = std::max(frameBottom, y);
        EXPECT_GE(frameBottom, ink.bottom()) << c.lines.join(' ').toStdString();
        EXPECT_LE(frameBottom, ink.bottom() + c.size / 2 + 2) << c.lines.join(' ').toStdString();
        // A press is taken inside that frame, and not in the room the text's frame keeps right of it.
        const CMRect outline = text->GetSelectionOutline();
        QPoint inside(outline.right() - 2, outline.top() + outline.Height() / 2);
        QPoint beside((outline.right() + 1 + text->GetWidth()) / 2, inside.y());
        ASSERT_GT(beside.x(), outline.right() + 8);
        EXPECT_EQ(text->HitPart(nullptr, &inside), 0) << c.lines.join(' ').toStdString();
        EXPECT_EQ(text->HitPart(nullptr, &beside), -1) << c.lines.join(' ').toStdString();
        // The page's own search for the column's texts (press, cursor and double click) answers alike.
        CMPoint at = CScPage::GetBarOriginOnPage(m_column->GetFirstVisibleBar());
        at.Offset(text->GetPosX(), text->GetPosY());
        EXPECT_EQ(CScTextMsg::FindColumnTextAt(Page(), at + CMPoint(inside.x(), inside.y()), nullptr), text);
        EXPECT_EQ(CScTextMsg::FindColumnTextAt(Page(), at + CMPoint(beside.x(), beside.y()), nullptr), nullptr);
        m_score->GetSelect()->ClearSelection(false);
        // Out of the way of the next case's search.
        text->Delete(false);
    }
    ApplicationMode::Reset();
    kit::UseHeadless<ScPreferenceStates, HeadlessScPreferenceStates>();
}

// The text a text tool is dragging out is drawn by the tool's handlers while the score is being edited;
// outside that, a text still marked as started is not drawn by the page at all. An undrawn text (the one the
// in-place editor shows) draws nothing either.
TEST_F(TextSymbolTest, AStartedOrUndrawnTextIsLeftOutOfThePage)
{
    CScTextMsg* text = CScTextMsg::MakeTextMsg(m_column, {QStringLiteral("dolce")}, Font(14), 0);
    ASSERT_TRUE(text);
    CScTextMsg* tool = CScTextMsg::MakeTextMsg(m_column, {QStringLiteral("tool")}, Font(14), 0);
    ASSERT_TRUE(tool);
    struct Case
    {
        bool started;
        bool editing;
        bool undrawn;
        bool drawn;
    };
    const Case cases[] = {
        {false, false, false, true}, {true, false, false, false}, {true, true, false, true},
        {false, true, false, true},  {false, false, true, false},
    };
    for (const Case& c : cases) {
        text->SetEditStarted(c.started);
        text->SetUnDrawed(c.undrawn);
        m_score->SetEditStatusObject(c.editing ? tool : nullptr);
        ASSERT_EQ(m_score->IsEditStatus(), c.editing);
        const QImage image = DrawAt(text, 100, m_score.get());
        EXPECT_EQ(kit::InkCount(image) > 0, c.drawn) << c.started << c.editing << c.undrawn;
    }
    m_score->SetEditStatusObject(nullptr);
    text->SetEditStarted(false);
    text->SetUnDrawed(false);
    // Without a score there is no edit status to tell a drag from a page: the text is drawn.
    text->SetEditStarted(true);
    EXPECT_GT(kit::InkCount(DrawAt(text, 100)), 0);
    text->SetEditStarted(false);
}

// Drawing on screen keeps the block's property summary for the property getters; every change of the block,
// its undo and redo included, lets them read the new block and not what the last drawing left behind.
TEST_F(TextSymbolTest, TheTextPropertiesFollowTheBlockAfterItWasDrawn)
{
    CScTextMsg* text = CScTextMsg::CreateFromString(QStringLiteral("espressivo"), Font(14));
    ASSERT_TRUE(text);
    text->SetSuperObject(m_column);
    m_column->AddSubObject(text);
    std::unique_ptr<CScTextMsg> larger(CScTextMsg::CreateFromString(QStringLiteral("espressivo"), Font(20, 1)));
    ASSERT_TRUE(larger);
    ASSERT_FALSE(text->IsOlded());
    ASSERT_EQ(text->GetTextProperty().GetFontSize(), 14);
    ASSERT_EQ(larger->GetTextProperty().GetFontSize(), 20);
    auto drawOn = [&](bool printing) {
        kit::Canvas canvas(400, 400);
        canvas.DC()->SetPrintingState(printing);
        canvas.DC()->SetZoom(100);
        text->Draw(canvas.DC(), m_score.get());
        return kit::InkCount(canvas.Finish());
    };
    // Read back from the summary the drawing left, the properties are those the block itself gives.
    CMTE_Property spaced;
    spaced.SetHSpace(3);
    spaced.SetLineAdjust(1);
    spaced.SetVSpaceMode(false);
    spaced.SetVSpaceValue(20);
    QByteArray block = text->GetBuffer();
    ASSERT_TRUE(CMTextEditor::SetDataProperty(&block, spaced,
                                              CMTE_Property::kHSpace | CMTE_Property::kLineAdjust |
                                                  CMTE_Property::kVSpaceMode | CMTE_Property::kVSpaceValue));
    ASSERT_TRUE(text->SetBuffer(block));
    const CMTE_Property read = text->GetTextProperty();
    ASSERT_GT(drawOn(false), 0);
    const CMTE_Property summarised = text->GetTextProperty();
    EXPECT_EQ(QString(summarised.GetFontName()), QString(read.GetFontName()));
    EXPECT_EQ(summarised.GetFontSize(), 14);
    EXPECT_EQ(summarised.GetFontStyle(), read.GetFontStyle());
    EXPECT_TRUE(summarised.GetColor() == read.GetColor());
    EXPECT_EQ(summarised.GetHSpace(), 3);
    EXPECT_EQ(summarised.GetLineAdjust(), 1);
    EXPECT_EQ(summarised.GetVSpaceMode(), false);
    EXPECT_EQ(summarised.GetVSpaceValue(), 20);
    CMString name(QStringLiteral("SetB"));
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("SetB"), m_score.get(), &name, true));
    ASSERT_TRUE(text->SetBuffer(larger->GetBuffer()));
    CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    EXPECT_EQ(text->GetTextProperty().GetFontSize(), 20);
    EXPECT_EQ(text->GetTextProperty().GetFontStyle() & 1, 1);
    ASSERT_GT(drawOn(false), 0);
    m_score->GetActionManager()->Undo();
    EXPECT_EQ(text->GetTextProperty().GetFontSize(), 14);
    EXPECT_EQ(text->GetTextProperty().GetFontStyle() & 1, 0);
    ASSERT_GT(drawOn(true), 0);
    m_score->GetActionManager()->Redo();
    EXPECT_EQ(text->GetTextProperty().GetFontSize(), 20);
    // A copy reads its new block, not the summary its old one left.
    std::unique_ptr<CScTextMsg> copy(CScTextMsg::CreateFromString(QStringLiteral("piano"), Font(12)));
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->GetTextProperty().GetFontSize(), 12);
    copy->CopyData(text);
    EXPECT_EQ(copy->GetTextProperty().GetFontSize(), 20);
}
