#include "BuilderFixture.h"

#include "recognition/builder/OcrTextReader.h"
#include "score/core/CScObjectList.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

namespace {

using StaveDirectionsTest = BuilderTest;

constexpr int kPageSpacing = 16384 * BuilderTest::kImageHeight / BuilderTest::kEngineHeight;

// One system of one staff (engine top 100, page-image rows 394 to about 492), one bar.
semkit::SemTree OneStaffOneBar()
{
    semkit::SemTree tree(BuilderTest::kEngineHeight, BuilderTest::kImageHeight, kPageSpacing);
    const int system = tree.AddSystem(100, 40, 400, 64);
    tree.AddBar(system, tree.AddStaff(system, 100, BuilderTest::kStaffSize), {});
    return tree;
}

TEST_F(StaveDirectionsTest, PlayingDirectionsBecomeExpressionTextsAndWordsThatAreSungStaySyllables)
{
    // One word read at 95 % below the staff, 20 pixels a letter; whether it is a direction.
    struct Case
    {
        QString word;
        bool direction;
    };
    const Case cases[] = {
        {"dim.", true},   {"cresc.", true}, {"Cresc.", true}, {"legato", true}, {"rit.", true},
        {"poco", true},   {"Ped.", true},   {"a", false},     {"con", false},   {"and", false},
        {"time", false},  {"dimmer", false}, {"Herz", false},
    };
    for (const Case& c : cases) {
        semkit::SemTree tree = OneStaffOneBar();
        MakeBuilder();
        builder->Load(tree.Finish(), &widths, &heights);
        OcrReading reading;
        const int right = 200 + 20 * int(c.word.size());
        reading.elements = {{c.word, 95.0f, 200, 600, right, 630, OcrElement::kNoPointSize, 0}};
        for (int i = 0; i < c.word.size(); ++i)
            reading.symbols.append({QString(c.word[i]), 95.0f, 200 + 20 * i, 600, 220 + 20 * i, 630});
        CLoadSem::LyricLines lines;
        builder->ReadStaveTextReading(reading, &lines, 25, kPageSpacing, 0, 0, 0);
        QStringList syllables;
        QStringList texts;
        int textKind = -1;
        int textY = 0;
        for (CScObject* sub = Bar(0, 0)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* lyric = qobject_cast<CScLyricMsg*>(sub))
                syllables.append(lyric->m_strText);
            if (auto* text = qobject_cast<CScTextMsg*>(sub)) {
                texts += text->GetLines();
                textKind = text->GetKind();
                textY = text->GetPosY();
            }
        }
        const std::string label = c.word.toStdString();
        if (c.direction) {
            EXPECT_EQ(texts, QStringList{c.word}) << label;
            EXPECT_EQ(textKind, 1) << label;
            // Below the staff, whose bottom line is the bar's y origin.
            EXPECT_GT(textY, 0) << label;
            EXPECT_TRUE(syllables.isEmpty()) << label;
            EXPECT_TRUE(lines.empty()) << label;
        } else {
            EXPECT_EQ(syllables, QStringList{c.word}) << label;
            EXPECT_TRUE(texts.isEmpty()) << label;
        }
        builder.reset();
        score = std::make_unique<CScScore>();
    }
}

TEST_F(StaveDirectionsTest, ALineOfBlanksMakesNoTextAndABlockKeepsItsOtherLines)
{
    semkit::SemTree tree = OneStaffOneBar();
    MakeBuilder();
    builder->Load(tree.Finish(), &widths, &heights);
    auto line = [this](const char* text, int top) {
        CLoadSem::GroupLine g;
        g.text = QString::fromLatin1(text);
        g.left = 200;
        g.right = 600;
        g.top = top;
        g.bottom = top + 40;
        g.relY = top;
        g.fontSize = 12;
        g.object = Bar(0, 0);
        return g;
    };
    const CLoadSem::GroupBlocks blocks = {{line("   ", 100)}, {line("Verse one", 300), line(" ", 340)}};
    builder->CreateTextObjects(blocks);
    // A common text goes to the page.
    QList<QStringList> texts;
    for (CScObjectList* holder : {static_cast<CScObjectList*>(Bar(0, 0)), static_cast<CScObjectList*>(builder->GetPage())}) {
        for (CScObject* sub = holder->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* text = qobject_cast<CScTextMsg*>(sub))
                texts.append(text->GetLines());
        }
    }
    EXPECT_EQ(texts, (QList<QStringList>{{"Verse one"}}));
}

TEST_F(StaveDirectionsTest, ALineTheTitleAndTopPassesReadInHalvesBecomesOneText)
{
    semkit::SemTree tree = OneStaffOneBar();
    MakeBuilder();
    builder->Load(tree.Finish(), &widths, &heights);
    auto line = [this](const char* text, int left, int right, int top) {
        CLoadSem::GroupLine g;
        g.text = QString::fromLatin1(text);
        g.left = left;
        g.right = right;
        g.top = top;
        g.bottom = top + 40;
        g.fontSize = 12;
        g.object = Bar(0, 0);
        return g;
    };
    // The title pass's halves, each on its own row; the top pass's lines (40 units high).
    const CLoadSem::GroupBlocks titleBlocks = {{line("ilberforce", 376, 592, 340)}, {line("Abbott", 2580, 2736, 500)}};
    QList<CScTextMsg*> made;
    builder->CreateTextObjects(titleBlocks, &made);
    ASSERT_EQ(made.size(), 2);
    const QList<QPair<CLoadSem::GroupLine, CScTextMsg*>> titleTexts = {qMakePair(titleBlocks[0].first(), made[0]),
                                                                       qMakePair(titleBlocks[1].first(), made[1])};
    CLoadSem::GroupBlocks blocks = {
        {line("Samuel W", 136, 372, 342)},   // 4 units before: a word cut in two
        {line("Jane Bingham", 2244, 2565, 500)}, // 15 units before: a word space
        {line("Op. 3", 700, 800, 342)},      // on the row, but a gap of more than half a line
        {line("Piano", 136, 300, 420)},      // another row
    };
    builder->JoinTitlePassNeighbours(&blocks, titleTexts);
    QStringList left;
    for (const CLoadSem::GroupBlock& block : blocks)
        left.append(block.first().text);
    EXPECT_EQ(left, (QStringList{"Op. 3", "Piano"}));
    QStringList texts;
    for (CScObject* sub = builder->GetPage()->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* text = qobject_cast<CScTextMsg*>(sub))
            texts += text->GetLines();
    }
    texts.sort();
    EXPECT_EQ(texts, (QStringList{"Jane Bingham Abbott", "Samuel Wilberforce"}));
}

} // namespace
