#include "BuilderFixture.h"
#include "TextPassKit.h"

#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/texts/CScTextMsg.h"

#include <QPainter>

namespace {

using PageTitleTest = BuilderTest;

QMap<QString, int> PageTexts(CScPage* page)
{
    QMap<QString, int> kinds;
    for (CScObject* sub = page ? page->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        if (auto* text = qobject_cast<CScTextMsg*>(sub))
            kinds[text->GetLines().join(QLatin1Char('|'))] = text->GetKind();
    }
    return kinds;
}

CLoadSem::GroupLine Line(const char* text, int left, int right, int top, int size)
{
    CLoadSem::GroupLine line;
    line.text = QString::fromUtf8(text);
    line.left = left;
    line.right = right;
    line.top = top;
    line.bottom = top + size * 4;
    line.fontSize = size;
    return line;
}

TEST_F(PageTitleTest, PrintedTitleAndComposerAboveTheFirstStaffAreRecognisedAndFootnotesStayCommonTexts)
{
    semkit::SemTree tree(kEngineHeight, kImageHeight, kPageSpacing);
    const int system = tree.AddSystem(250, 40, 500, 64);
    tree.AddBar(system, tree.AddStaff(system, 250, kStaffSize), {});
    SemPageServices services;
    // The page image: first staff at row 985 (engine 250); texts above it and one below.
    services.pageBitmap = QImage(2450, kImageHeight, QImage::Format_Grayscale8);
    services.pageBitmap.fill(255);
    {
        QPainter painter(&services.pageBitmap);
        painter.drawImage(650, 300, textkit::DrawText(QStringLiteral("Evening Song"), 110));
        painter.drawImage(1650, 600, textkit::DrawText(QStringLiteral("Anna Berg"), 45));
        painter.drawImage(300, 3100, textkit::DrawText(QStringLiteral("Printed in Norway"), 40));
    }
    MakeBuilder();
    // One piece so that the text passes have something to look at besides the page image.
    builder->SetPagePieces({textkit::MakePiece(textkit::DrawText(QStringLiteral("x"), 10), 10, 3300)});
    builder->Load(tree.Finish(), &widths, &heights, &services);

    const QMap<QString, int> texts = PageTexts(builder->GetPage());
    EXPECT_EQ(texts.value("Evening Song", -1), 3) << texts.keys().join(", ").toStdString();
    EXPECT_EQ(texts.value("Anna Berg", -1), 7) << texts.keys().join(", ").toStdString();
    EXPECT_EQ(texts.value("Printed in Norway", -1), 0) << texts.keys().join(", ").toStdString();
}

TEST_F(PageTitleTest, TitleComposerAndSubtitleAreChosenInModelUnitsOfThePage)
{
    semkit::SemTree tree = DefaultTree();
    const int system = tree.AddSystem(300, 40, 400, 64);
    tree.AddBar(system, tree.AddStaff(system, 300, kStaffSize), {});
    Build(tree);
    const int W = builder->GetPage()->GetWidth();
    // A title over the middle, a subtitle under it, a composer reaching furthest right beyond the middle.
    CLoadSem::GroupBlocks blocks = {
        {Line("Sonatina", W / 2 - 300, W / 2 + 300, 200, 24)},
        {Line("for piano", W / 2 - 150, W / 2 + 150, 400, 14)},
        {Line("J. Schmidt", W - 700, W - 300, 420, 12)},
        {Line("Op. 3", W - 500, W - 200, 480, 12)},
        // Printed expression word: never title, composer or subtitle.
        {Line("Allegro.", 100, 300, 600, 30)},
    };
    builder->ClassifyTitleTexts(&blocks);
    QMap<QString, int> kinds;
    for (const CLoadSem::GroupBlock& block : blocks)
        kinds[block.first().text] = block.first().kind;
    EXPECT_EQ(kinds["Sonatina"], 3);
    EXPECT_EQ(kinds["Op. 3"], 7);
    EXPECT_EQ(kinds["for piano"], 4);
    EXPECT_EQ(kinds["J. Schmidt"], 0);
    EXPECT_EQ(kinds["Allegro."], 0);

    // A largest text of 19 points is no title, and without a title there is no subtitle.
    CLoadSem::GroupBlocks small = {{Line("Small", 100, W / 2 - 10, 200, 19)},
                                   {Line("below", 100, 200, 400, 12)}};
    builder->ClassifyTitleTexts(&small);
    EXPECT_EQ(small[0].first().kind, 0);
    EXPECT_EQ(small[1].first().kind, 0);
}

TEST_F(PageTitleTest, TheTitleIsTheLineMostVotesNameAndOnlyLargeTypeIsATitle)
{
    semkit::SemTree tree = DefaultTree();
    const int system = tree.AddSystem(300, 40, 400, 64);
    tree.AddBar(system, tree.AddStaff(system, 300, kStaffSize), {});
    Build(tree);
    const int W = builder->GetPage()->GetWidth();
    // Off the middle and low on the page, or over the middle and at the top.
    auto aside = [W](const char* text, int size) { return Line(text, 100, W / 4, 300, size); };
    auto central = [W](const char* text, int size) {
        return Line(text, W / 2 - 200, W / 2 + 200, 100, size);
    };
    struct Case
    {
        const char* name;
        CLoadSem::GroupBlocks blocks;
        const char* title;
    };
    const Case cases[] = {
        // Topmost and most central, above 20 points: two votes beat the largest line's one.
        {"pair and size", {{aside("Big", 30)}, {central("Centre", 22)}}, "Centre"},
        // At 20 points the pair's vote stands alone: the largest line is the title from 21 points on.
        {"pair alone", {{aside("Big", 30)}, {central("Centre", 20)}}, "Big"},
        {"largest at 21", {{aside("Big", 21)}, {central("Centre", 12)}}, "Big"},
        {"largest at 20", {{aside("Big", 20)}, {central("Centre", 12)}}, ""},
        // Largest, topmost and central at once.
        {"all at 20", {{central("Only", 20)}}, "Only"},
        {"all at 19", {{central("Only", 19)}}, ""},
        {"no lines", {}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(builder->FindTitleText(c.blocks, nullptr), QString::fromUtf8(c.title)) << c.name;

    // An excluded text takes no part: the other line is then largest, topmost and central.
    const CLoadSem::GroupBlocks two = {{aside("Big", 30)}, {central("Centre", 22)}};
    const QStringList excluded{QStringLiteral("Centre")};
    EXPECT_EQ(builder->FindTitleText(two, &excluded), QStringLiteral("Big"));
}

TEST_F(PageTitleTest, TheComposerReachesFurthestRightBeyondTheMiddleAndTheSubtitleStandsBelowTheTitle)
{
    semkit::SemTree tree = DefaultTree();
    const int system = tree.AddSystem(300, 40, 400, 64);
    tree.AddBar(system, tree.AddStaff(system, 300, kStaffSize), {});
    Build(tree);
    const int W = builder->GetPage()->GetWidth();
    CLoadSem::GroupBlocks blocks = {
        {Line("Left", 100, W / 2, 100, 12)}, // ends at the middle: not beyond it
        {Line("Middle", 100, W / 2 + 100, 200, 12)},
        {Line("Right", W - 600, W - 100, 300, 12)}, // not the lowest, but the furthest right
        {Line("Lower", W - 800, W - 300, 400, 12)},
    };
    EXPECT_EQ(builder->FindComposerText(blocks, {}), QStringLiteral("Right"));
    EXPECT_EQ(builder->FindComposerText(blocks, {QStringLiteral("Right")}), QStringLiteral("Lower"));
    EXPECT_EQ(builder->FindComposerText(blocks, {"Right", "Lower", "Middle"}), QString());

    // The subtitle is the first common line whose foot is more than 5 below the title's.
    CLoadSem::GroupLine title = Line("Title", 100, 500, 100, 30);
    title.kind = 3;
    CLoadSem::GroupLine level = Line("Level", 100, 500, 100, 31); // foot 4 lower: beside the title
    CLoadSem::GroupLine composer = Line("Composer", 100, 500, 200, 12);
    composer.kind = 7;
    CLoadSem::GroupLine below = Line("Below", 100, 500, 200, 12);
    CLoadSem::GroupLine next = Line("Next", 100, 500, 300, 12);
    const CLoadSem::GroupBlocks page = {{level}, {composer}, {title}, {below}, {next}};
    EXPECT_EQ(CLoadSem::FindSubtitleText(page, {}), QStringLiteral("Below"));
    EXPECT_EQ(CLoadSem::FindSubtitleText(page, {QStringLiteral("Below")}), QStringLiteral("Next"));
    EXPECT_EQ(CLoadSem::FindSubtitleText({{below}, {next}}, {}), QString());
}

TEST_F(PageTitleTest, AComposerInTheTitlesBlockTakesTheWholeBlockAndLeavesNoSubtitle)
{
    semkit::SemTree tree = DefaultTree();
    const int system = tree.AddSystem(300, 40, 400, 64);
    tree.AddBar(system, tree.AddStaff(system, 300, kStaffSize), {});
    Build(tree);
    const int W = builder->GetPage()->GetWidth();
    CLoadSem::GroupBlocks blocks = {
        {Line("Nocturne", W / 2 - 300, W / 2 + 300, 100, 30),
         Line("by A. Writer", W - 600, W - 100, 220, 12)},
        {Line("for flute", W / 2 - 150, W / 2 + 150, 400, 14)},
    };
    builder->ClassifyTitleTexts(&blocks);
    EXPECT_EQ(blocks[0][0].kind, 7);
    EXPECT_EQ(blocks[0][1].kind, 7);
    EXPECT_EQ(blocks[1][0].kind, 0);

    // SetGroupTextKind answers whether a block held the text.
    EXPECT_FALSE(CLoadSem::SetGroupTextKind(&blocks, QStringLiteral("Nocturne "), 3));
    EXPECT_TRUE(CLoadSem::SetGroupTextKind(&blocks, QStringLiteral("for flute"), 4));
    EXPECT_EQ(blocks[1][0].kind, 4);
    EXPECT_EQ(blocks[0][0].kind, 7);
}

// Tempo and expression words and chord names are no title, composer or subtitle; chord names only while
// chords are read, and only up to ten characters.
TEST_F(PageTitleTest, TempoWordsAndShortChordNamesAreNoTitleTexts)
{
    struct Case
    {
        const char* text;
        bool chords; // chord recognition on
        bool tempoOrChord;
    };
    const Case cases[] = {
        {"Allegro.", false, true}, {"Allegro", true, false},      {"Sonatina", true, false},
        {"C7", true, true},        {"C7", false, false},          {"Bbm7", true, true},
        {"G(A)", true, true},      {"Evening Song", true, false},
    };
    for (const Case& c : cases) {
        kit::PrivateSettingsStore store;
        QSettings().setValue(QStringLiteral("PreferenceRecognizeChords"), c.chords ? 1 : 0);
        semkit::SemTree tree = DefaultTree();
        const int system = tree.AddSystem(300, 40, 400, 64);
        tree.AddBar(system, tree.AddStaff(system, 300, kStaffSize), {});
        Build(tree);
        EXPECT_EQ(builder->IsTempoOrChordText(QString::fromUtf8(c.text)), c.tempoOrChord)
            << c.text << (c.chords ? " with chords" : " without chords");
    }
}

// The words of a coda sign over the first system of a later page ("To Coda" at the right) were made that
// page's composer: only the score's first page prints a title and a composer.
TEST_F(PageTitleTest, APageThatGoesOnWithTheScoreHasNoTitleComposerOrSubtitle)
{
    struct Case
    {
        int page; // in the score's page list
        int title, subtitle, composer;
    };
    // Each case builds the next page of one score.
    const Case cases[] = {{0, 3, 4, 7}, {1, 0, 0, 0}, {2, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        semkit::SemTree tree = DefaultTree();
        const int system = tree.AddSystem(300, 40, 400, 64);
        tree.AddBar(system, tree.AddStaff(system, 300, kStaffSize), {});
        Build(tree);
        ASSERT_EQ(builder->GetPage()->GetPageNo(), c.page);
        const int W = builder->GetPage()->GetWidth();
        CLoadSem::GroupBlocks blocks = {
            {Line("Sonatina", W / 2 - 300, W / 2 + 300, 200, 24)},
            {Line("for piano", W / 2 - 150, W / 2 + 150, 400, 14)},
            {Line("To Coda", W - 500, W - 200, 480, 12)},
        };
        builder->ClassifyTitleTexts(&blocks);
        EXPECT_EQ(blocks[0].first().kind, c.title);
        EXPECT_EQ(blocks[1].first().kind, c.subtitle);
        EXPECT_EQ(blocks[2].first().kind, c.composer);
    }
}

// A row of chord names or the words of a coda sign just over the first staff, their tops over the stave
// texts' band's top and their feet in it, were read by the title pass and made page texts (then credits).
TEST_F(PageTitleTest, ALineWhoseFeetStandOverTheFirstStaffsBarsIsThatBarsText)
{
    semkit::SemTree tree = DefaultTree();
    const int system = tree.AddSystem(300, 40, 400, 64);
    tree.AddBar(system, tree.AddStaff(system, 300, kStaffSize), {});
    Build(tree);
    int top = 0, bottom = 0;
    builder->CalculateAllStaveBounds(&top, &bottom);
    CScBar* bar = Bar(0, 0);
    ASSERT_NE(bar, nullptr);
    const int space = bar->GetSuperSystemStaff()->GetStaffHeightPt();
    const CMPoint origin = CLoadSem::GetBarOrigin(bar);
    const int lines = origin.y() - 4 * space;
    ASSERT_LT(top, lines);
    const int feet = (top + lines) / 2;
    const int x = origin.x() + space;
    enum Made
    {
        kHeader,
        kDirection,
        kChord,
        kNothing
    };
    struct Case
    {
        const char* text;
        int left, top, bottom;
        Made made;
        bool bExpressions = true;
    };
    const Case cases[] = {
        {"To Coda", x, top - 2 * space, feet, kDirection},
        // Not made a direction, and no header either.
        {"To Coda", x, top - 2 * space, feet, kNothing, false},
        {"C7", x, top - 2 * space, feet, kChord, false},
        {"C7", x, top - 2 * space, feet, kChord},
        // The header stands wholly above the band.
        {"Marc Sabatella", x, top - 4 * space, top - space, kHeader},
        {"Marc Sabatella", x, top - 4 * space, top, kHeader},
        // A tempo heading is the tempo pass's to read.
        {"Allegro", x, top - 2 * space, feet, kHeader},
        // Off the bar to its left: over no bar.
        {"To Coda", origin.x() - 20 * space, top - 2 * space, feet, kHeader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.bottom - top) +
                     (c.bExpressions ? "" : " without expressions"));
        for (CScObject* sub = bar->GetFirstSubObject(); sub;) {
            CScObject* next = sub->GetNextObject();
            if (qobject_cast<CScTextMsg*>(sub) || qobject_cast<CScChordSymbolMsg*>(sub))
                sub->Delete(false);
            sub = next;
        }
        CLoadSem::GroupLine line;
        line.text = QString::fromUtf8(c.text);
        line.left = c.left;
        line.right = c.left + 6 * space;
        line.top = c.top;
        line.bottom = c.bottom;
        line.fontSize = 12;
        CLoadSem::GroupBlocks blocks = {{line}};
        builder->SetExpressionRecognition(c.bExpressions);
        builder->GiveLinesOverTheBarsToTheirBars(&blocks, top);
        QStringList texts;
        int chords = 0;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* text = qobject_cast<CScTextMsg*>(sub))
                texts.append(text->GetLines().join(QLatin1Char('|')));
            chords += qobject_cast<CScChordSymbolMsg*>(sub) != nullptr;
        }
        EXPECT_EQ(blocks.size(), c.made == kHeader ? 1 : 0);
        EXPECT_EQ(texts, c.made == kDirection ? QStringList{QString::fromUtf8(c.text)} : QStringList{});
        EXPECT_EQ(chords, c.made == kChord ? 1 : 0);
    }
}

} // namespace
