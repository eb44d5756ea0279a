#include "BuilderFixture.h"
#include "TextPassKit.h"

#include "recognition/builder/OcrTextReader.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/core/CScObjectList.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

#include <QImage>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using StaveDirectionsTest = BuilderTest;

// The syllables a bar holds, left to right.
QStringList SyllablesInOrder(CScBar* pBar)
{
    QList<QPair<int, QString>> syllables;
    for (CScObject* sub = pBar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* lyric = qobject_cast<CScLyricMsg*>(sub))
            syllables.append(qMakePair(lyric->GetPosX(), QString(lyric->m_strText)));
    }
    std::sort(syllables.begin(), syllables.end());
    QStringList texts;
    for (const auto& syllable : syllables)
        texts.append(syllable.second);
    return texts;
}

// One system of one staff (engine top 100, page-image rows 394 to about 492), one bar.
semkit::SemTree OneStaffOneBar()
{
    semkit::SemTree tree(BuilderTest::kEngineHeight, BuilderTest::kImageHeight, kPageSpacing);
    const int system = tree.AddSystem(100, 40, 400, 64);
    tree.AddBar(system, tree.AddStaff(system, 100, BuilderTest::kStaffSize), {});
    return tree;
}

// The stop of a "dim." set against the bar line that ends the system runs into the line, and the word is
// read without it: an abbreviation whose end reaches its bar's end gets its stop back. So does one inside
// the bar, whose stop the engine took for a note's dot ("cresc" over a chord); a comma read for the stop
// is one.
TEST_F(StaveDirectionsTest, AnAbbreviationReadWithoutItsStopAtItsBarsEndHasItsStop)
{
    const struct
    {
        const char* word;
        bool bAtEnd;
        const char* text;
    } cases[] = {
        {"dim", true, "dim."},     {"cresc", true, "cresc."},   {"dim.", true, "dim."},
        {"dim", false, "dim."},    {"cresc,", false, "cresc."}, {"dolce", true, "dolce"},
        {"dolce", false, "dolce"},
    };
    for (const auto& c : cases) {
        const QString word = QString::fromLatin1(c.word);
        SCOPED_TRACE(c.word);
        semkit::SemTree tree(kEngineHeight, kImageHeight, kPageSpacing);
        OneSystem(tree, {100}, {{semkit::Barline(440)}});
        MakeBuilder();
        builder->Load(tree.Finish(), &widths, &heights);
        // The last page-image column in the bar, on the word's row.
        int end = -1;
        for (int x = 0; x < 3000; ++x) {
            CLoadSem::StaveTextItem at;
            if (builder->LocateStaveTextItem(&at, x, 600, x + 1, 630, 25, kPageSpacing, 0, 0, 0) &&
                at.bar == Bar(0, 0) && at.relX < Bar(0, 0)->GetBarRealWidth())
                end = x;
        }
        ASSERT_GT(end, 400);
        const int right = c.bAtEnd ? end : 400;
        const int left = right - 20 * int(word.size());
        OcrReading reading;
        reading.elements = {{word, 95.0f, left, 600, right, 630, OcrElement::kNoPointSize, 0}};
        for (int i = 0; i < word.size(); ++i)
            reading.symbols.append({QString(word[i]), 95.0f, left + 20 * i, 600, left + 20 + 20 * i, 630});
        CLoadSem::LyricLines lines;
        builder->ReadStaveTextReading(reading, &lines, 25, kPageSpacing, 0, 0, 0);
        QStringList texts;
        for (CScObject* sub = Bar(0, 0)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* text = qobject_cast<CScTextMsg*>(sub))
                texts += text->GetLines();
            if (auto* lyric = qobject_cast<CScLyricMsg*>(sub))
                texts += QString(lyric->m_strText);
        }
        EXPECT_EQ(texts, QStringList{QString::fromLatin1(c.text)});
        builder.reset();
        score = std::make_unique<CScScore>();
    }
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
        {"dim.", true}, {"cresc.", true}, {"Cresc.", true},  {"legato", true},
        {"rit.", true}, {"poco", true},   {"a", false},      {"con", false},
        {"and", false}, {"time", false},  {"dimmer", false}, {"Herz", false},
        {"m.g.", true}, {"m.d.", true},   {"R.H.", true},    {"me", false},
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

// With expressions not recognised a direction read between the staves makes nothing, neither a text nor a
// syllable; a word that switches the staff's sound is made all the same, and sung words stay syllables.
TEST_F(StaveDirectionsTest, DirectionWordsMakeNoTextWhenExpressionsAreNotRecognised)
{
    struct Case
    {
        QString word;
        bool bExpressions;
        QStringList texts;
        QStringList syllables;
    };
    const Case cases[] = {
        {"dim.", true, {"dim."}, {}}, {"dim.", false, {}, {}},      {"poco", false, {}, {}},
        {"rit.", true, {"rit."}, {}}, {"rit.", false, {}, {}},      {"pizz.", false, {"pizz."}, {}},
        {"Herz", false, {}, {"Herz"}}, {"Herz", true, {}, {"Herz"}},
    };
    for (const Case& c : cases) {
        const std::string label = c.word.toStdString() + (c.bExpressions ? " on" : " off");
        semkit::SemTree tree = OneStaffOneBar();
        MakeBuilder();
        builder->SetExpressionRecognition(c.bExpressions);
        builder->Load(tree.Finish(), &widths, &heights);
        OcrReading reading;
        const int right = 200 + 20 * int(c.word.size());
        reading.elements = {{c.word, 95.0f, 200, 600, right, 630, OcrElement::kNoPointSize, 0}};
        for (int i = 0; i < c.word.size(); ++i)
            reading.symbols.append({QString(c.word[i]), 95.0f, 200 + 20 * i, 600, 220 + 20 * i, 630});
        CLoadSem::LyricLines lines;
        builder->ReadStaveTextReading(reading, &lines, 25, kPageSpacing, 0, 0, 0);
        QStringList texts;
        for (CScObject* sub = Bar(0, 0)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* text = qobject_cast<CScTextMsg*>(sub); text && !text->IsDeleted())
                texts += text->GetLines();
        }
        EXPECT_EQ(texts, c.texts) << label;
        EXPECT_EQ(SyllablesInOrder(Bar(0, 0)), c.syllables) << label;
        builder.reset();
        score = std::make_unique<CScScore>();
    }
}

// A mark set close after a direction ("poco f" under a hairpin) is read with it as one word; the two are
// the direction and the mark of the bar, where a word that only begins with a direction stays one.
TEST_F(StaveDirectionsTest, AMarkReadAsOneWordWithTheDirectionBeforeItIsThatDirectionAndTheMark)
{
    struct Case
    {
        QString word;
        QStringList texts;
        QStringList marks;
        QStringList syllables;
    };
    const Case cases[] = {
        {"pocof", {"poco"}, {"f"}, {}}, {"semprepp", {"sempre"}, {"pp"}, {}}, {"dim.p", {"dim."}, {"p"}, {}},
        {"poco", {"poco"}, {}, {}},     {"pocofu", {}, {}, {"pocofu"}},       {"Herzf", {}, {}, {"Herzf"}},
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
        QStringList texts;
        QStringList marks;
        for (CScObject* sub = Bar(0, 0)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* text = qobject_cast<CScTextMsg*>(sub))
                texts += text->GetLines();
            if (auto* mark = qobject_cast<CScDynamicMsg*>(sub))
                marks += QString(mark->GetDynamicText());
        }
        const std::string label = c.word.toStdString();
        EXPECT_EQ(texts, c.texts) << label;
        EXPECT_EQ(marks, c.marks) << label;
        EXPECT_EQ(SyllablesInOrder(Bar(0, 0)), c.syllables) << label;
        builder.reset();
        score = std::make_unique<CScScore>();
    }
}

// The page gives a word its letter back across a bar line, and the reader reads the letter once more on its
// own: a p or f over a letter of a sure word is that letter, no mark; one beside the word is a mark.
TEST_F(StaveDirectionsTest, AMarkLetterReadOverTheSameLetterOfASureWordIsNoMark)
{
    const struct
    {
        const char* name;
        const char* word;
        const char* letter;
        int letterLeft;
        const char* marks;
    } cases[] = {
        {"the p of tempo", "tempo", "p", 265, ""},
        {"a p after the word", "tempo", "p", 400, "p"},
        {"an f over a word without one", "tempo", "f", 265, "f"},
    };
    for (const auto& c : cases) {
        semkit::SemTree tree = OneStaffOneBar();
        MakeBuilder();
        builder->Load(tree.Finish(), &widths, &heights);
        const QString word = QString::fromLatin1(c.word);
        OcrReading reading;
        reading.elements.append(
            {word, 95.0f, 200, 600, 200 + 20 * int(word.size()), 630, OcrElement::kNoPointSize, 0});
        for (int i = 0; i < word.size(); ++i)
            reading.symbols.append({QString(word[i]), 95.0f, 200 + 20 * i, 600, 220 + 20 * i, 630});
        reading.elements.append({QString::fromLatin1(c.letter), 90.0f, c.letterLeft, 600, c.letterLeft + 20,
                                 640, OcrElement::kNoPointSize, int(reading.symbols.size())});
        reading.symbols.append(
            {QString::fromLatin1(c.letter), 90.0f, c.letterLeft, 600, c.letterLeft + 20, 640});
        CLoadSem::LyricLines lines;
        builder->ReadStaveTextReading(reading, &lines, 25, kPageSpacing, 0, 0, 0);
        QStringList marks;
        for (CScObject* sub = Bar(0, 0)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* mark = qobject_cast<CScDynamicMsg*>(sub))
                marks += QString(mark->GetDynamicText());
        }
        EXPECT_EQ(marks.join(QLatin1Char(' ')), QString::fromLatin1(c.marks)) << c.name;
        EXPECT_EQ(SyllablesInOrder(Bar(0, 0)), QStringList{word}) << c.name;
        builder.reset();
        score = std::make_unique<CScScore>();
    }
}

TEST_F(StaveDirectionsTest, APedalOrMuteWordAfterItsSwitchAndAPartAfterCollaAreOneDirection)
{
    // Words read at 95 % below the staff on one row, 20 pixels a letter, at the given left edges.
    struct Case
    {
        QStringList words;
        QList<int> lefts;
        QStringList texts;
        QStringList syllables;
    };
    const Case cases[] = {
        {{"Con", "Ped."}, {200, 280}, {"Con Ped."}, {}},
        {{"senza", "sord."}, {200, 320}, {"senza sord."}, {}},
        {{"colla", "voce"}, {200, 320}, {"colla voce"}, {}},
        {{"voce"}, {200}, {}, {"voce"}},
        // Alone, "Ped." is a pedal line's label; after another word it is no direction of its own.
        {{"Ped."}, {200}, {}, {}},
        {{"con", "amore"}, {200, 280}, {}, {"con", "amore"}},
        {{"Con", "Ped."}, {200, 600}, {}, {"Con"}},
    };
    for (const Case& c : cases) {
        semkit::SemTree tree = OneStaffOneBar();
        MakeBuilder();
        builder->Load(tree.Finish(), &widths, &heights);
        OcrReading reading;
        for (int w = 0; w < c.words.size(); ++w) {
            const QString& word = c.words[w];
            const int left = c.lefts[w];
            reading.elements.append({word, 95.0f, left, 600, left + 20 * int(word.size()), 630,
                                     OcrElement::kNoPointSize, int(reading.symbols.size())});
            for (int i = 0; i < word.size(); ++i)
                reading.symbols.append(
                    {QString(word[i]), 95.0f, left + 20 * i, 600, left + 20 * i + 20, 630});
        }
        CLoadSem::LyricLines lines;
        builder->ReadStaveTextReading(reading, &lines, 25, kPageSpacing, 0, 0, 0);
        QStringList texts;
        for (CScObject* sub = Bar(0, 0)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* text = qobject_cast<CScTextMsg*>(sub))
                texts += text->GetLines();
        }
        const std::string label = c.words.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(texts, c.texts) << label;
        EXPECT_EQ(SyllablesInOrder(Bar(0, 0)), c.syllables) << label;
        int filed = 0;
        for (const CLoadSem::LyricLine& line : lines)
            filed += line.syllables.size();
        EXPECT_EQ(filed, c.syllables.size()) << label;
        builder.reset();
        score = std::make_unique<CScScore>();
    }
}

// "poco cresc.": the measure word alone measures the change printed after it on its row, a word space or
// a few on; both are one text. A measure word before another kind of direction, or far before, stays alone.
TEST_F(StaveDirectionsTest, AMeasureWordAndTheChangeAfterItOnItsRowAreOneDirection)
{
    // Words read at 95 % below the staff on one row, 20 pixels a letter, at the given left edges and tops.
    struct Case
    {
        QStringList words;
        QList<int> lefts;
        QList<int> tops;
        QStringList texts;
    };
    const Case cases[] = {
        {{"poco", "cresc."}, {200, 300}, {600, 600}, {"poco cresc."}},
        {{"Poco", "cresc."}, {200, 340}, {600, 600}, {"Poco cresc."}},
        {{"molto", "dim."}, {200, 320}, {600, 604}, {"molto dim."}},
        {{"sempre", "dim"}, {200, 340}, {600, 600}, {"sempre dim."}},
        {{"poco", "dolce"}, {200, 300}, {600, 600}, {"poco", "dolce"}},
        {{"dolce", "cresc."}, {200, 320}, {600, 600}, {"dolce", "cresc."}},
        {{"cresc.", "poco"}, {200, 340}, {600, 600}, {"cresc.", "poco"}},
        {{"poco", "cresc."}, {200, 355}, {600, 600}, {"poco cresc."}},
        {{"poco", "cresc."}, {200, 400}, {600, 600}, {"poco", "cresc."}},
        {{"poco", "cresc."}, {200, 300}, {600, 700}, {"poco", "cresc."}},
    };
    for (const Case& c : cases) {
        semkit::SemTree tree = OneStaffOneBar();
        MakeBuilder();
        builder->Load(tree.Finish(), &widths, &heights);
        OcrReading reading;
        for (int w = 0; w < c.words.size(); ++w) {
            const QString& word = c.words[w];
            const int left = c.lefts[w];
            const int top = c.tops[w];
            reading.elements.append({word, 95.0f, left, top, left + 20 * int(word.size()), top + 30,
                                     OcrElement::kNoPointSize, int(reading.symbols.size())});
            for (int i = 0; i < word.size(); ++i)
                reading.symbols.append(
                    {QString(word[i]), 95.0f, left + 20 * i, top, left + 20 * i + 20, top + 30});
        }
        CLoadSem::LyricLines lines;
        builder->ReadStaveTextReading(reading, &lines, 25, kPageSpacing, 0, 0, 0);
        QList<QPair<int, QString>> made;
        for (CScObject* sub = Bar(0, 0)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* text = qobject_cast<CScTextMsg*>(sub);
            if (text && !text->IsDeleted())
                made.append(qMakePair(text->GetPosX(), text->GetLines().join(QLatin1Char('|'))));
        }
        std::sort(made.begin(), made.end());
        QStringList texts;
        for (const auto& text : made)
            texts.append(text.second);
        const std::string label =
            (c.words.join(QLatin1Char(' ')) + QStringLiteral(" at %1").arg(c.lefts.last())).toStdString();
        EXPECT_EQ(texts, c.texts) << label;
        EXPECT_TRUE(SyllablesInOrder(Bar(0, 0)).isEmpty()) << label;
        builder.reset();
        score = std::make_unique<CScScore>();
    }
}

TEST_F(StaveDirectionsTest, ALineOfBlanksOrMarksAloneMakesNoTextAndABlockKeepsItsOtherLines)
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
    // A dash, a stroke or an equals sign the reader made a line of its own is a mark over the staff or the
    // stroke between a line's words; "(1)" holds a digit.
    const CLoadSem::GroupBlocks blocks = {
        {line("   ", 100)}, {line("Verse one", 300), line(" ", 340)}, {line("-", 400)},
        {line(" = ", 500)}, {line("- .", 600), line("|", 640)},       {line("(1)", 700)}};
    builder->CreateTextObjects(blocks);
    // A common text goes to the page.
    QList<QStringList> texts;
    for (CScObjectList* holder : {static_cast<CScObjectList*>(Bar(0, 0)), static_cast<CScObjectList*>(builder->GetPage())}) {
        for (CScObject* sub = holder->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* text = qobject_cast<CScTextMsg*>(sub))
                texts.append(text->GetLines());
        }
    }
    EXPECT_EQ(texts, (QList<QStringList>{{"Verse one"}, {"(1)"}}));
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
    const CLoadSem::GroupBlocks titleBlocks = {{line("ilberforce", 376, 592, 340)},
                                               {line("Abbott", 2580, 2736, 500)},
                                               {line("ck, Maurice", 400, 640, 620)}};
    QList<CScTextMsg*> made;
    builder->CreateTextObjects(titleBlocks, &made);
    ASSERT_EQ(made.size(), 3);
    QList<QPair<CLoadSem::GroupLine, CScTextMsg*>> titleTexts;
    for (int i = 0; i < made.size(); ++i)
        titleTexts.append(qMakePair(titleBlocks[i].first(), made[i]));
    CLoadSem::GroupBlocks blocks = {
        {line("Samuel W", 136, 372, 342)},       // 4 units before: a word cut in two
        {line("Jane Bingham", 2244, 2565, 500)}, // 15 units before: a word space
        {line("Maeterlin", 200, 392, 620)},      // 8 units before: a cut beside a letter's side bearing
        {line("Op. 3", 700, 800, 342)},          // on the row, but a gap of more than half a line
        {line("Piano", 136, 300, 420)},          // another row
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
    EXPECT_EQ(texts, (QStringList{"Jane Bingham Abbott", "Maeterlinck, Maurice", "Samuel Wilberforce"}));
}

TEST_F(StaveDirectionsTest, ALetterTakenForAMarkGoesBackIntoItsWord)
{
    // Words read at 95 % on one row below the staff, 20 pixels a letter (a staff space is about 25); the
    // one-letter words become marks first, as the reader's marks do.
    struct Word
    {
        QString text;
        int x;
    };
    struct Case
    {
        QList<Word> words;
        QStringList syllables; // left to right
        QStringList texts;
        int marks;
    };
    const Case cases[] = {
        // The italic p of "poco": the word is a direction again.
        {{{"p", 200}, {"oco", 220}}, {}, {"poco"}, 0},
        // The p of "Tempo" with the reader's gap where it was: one word.
        {{{"Tem", 200}, {"p", 262}, {"o", 282}}, {"Tempo"}, {}, 0},
        // Farther than half a space from the word before: only the word after takes the letter.
        {{{"Tem", 200}, {"p", 280}, {"o", 300}}, {"Tem", "po"}, {}, 0},
        // A word ending in a comma ends there.
        {{{"God,", 200}, {"f", 282}, {"rom", 302}}, {"God,", "from"}, {}, 0},
        // A mark a word space before a word stays a mark.
        {{{"p", 200}, {"dolce", 260}}, {}, {"dolce"}, 1},
        // The reader gives the p after the rest of the word (its descender puts it a row lower): the same.
        {{{"Tem", 200}, {"o", 282}, {"p", 262}}, {"Tempo"}, {}, 0},
        {{{"oco", 220}, {"p", 200}}, {}, {"poco"}, 0},
    };
    for (const Case& c : cases) {
        semkit::SemTree tree = OneStaffOneBar();
        MakeBuilder();
        builder->Load(tree.Finish(), &widths, &heights);
        OcrReading reading;
        for (const Word& w : c.words) {
            reading.elements.append({w.text, 95.0f, w.x, 600, w.x + 20 * int(w.text.size()), 630,
                                     OcrElement::kNoPointSize, int(reading.symbols.size())});
            for (int i = 0; i < w.text.size(); ++i)
                reading.symbols.append({QString(w.text[i]), 95.0f, w.x + 20 * i, 600, w.x + 20 * i + 20, 630});
        }
        CLoadSem::LyricLines lines;
        builder->ReadStaveTextReading(reading, &lines, 25, kPageSpacing, 0, 0, 0);
        QList<QPair<int, QString>> syllables;
        QStringList texts;
        int marks = 0;
        for (CScObject* sub = Bar(0, 0)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* lyric = qobject_cast<CScLyricMsg*>(sub))
                syllables.append(qMakePair(lyric->GetPosX(), QString(lyric->m_strText)));
            if (auto* text = qobject_cast<CScTextMsg*>(sub))
                texts += text->GetLines();
            marks += qobject_cast<CScDynamicMsg*>(sub) != nullptr;
        }
        std::sort(syllables.begin(), syllables.end());
        QStringList syllableTexts;
        for (const auto& syllable : syllables)
            syllableTexts.append(syllable.second);
        const std::string label = c.words.first().text.toStdString() + " " + c.words.last().text.toStdString();
        EXPECT_EQ(syllableTexts, c.syllables) << label;
        EXPECT_EQ(texts, c.texts) << label;
        EXPECT_EQ(marks, c.marks) << label;
        // The rows hold the syllables that stand, no deleted one.
        int filed = 0;
        for (const CLoadSem::LyricLine& line : lines)
            filed += line.syllables.size();
        EXPECT_EQ(filed, c.syllables.size()) << label;
        builder.reset();
        score = std::make_unique<CScScore>();
    }
}

TEST_F(StaveDirectionsTest, WordsReadAcrossTheStaffLinesMakeNoSyllableNorBarNumber)
{
    // One word read at 95 %, 30 rows high, at the given top row; the staff's lines run from row 394 to
    // about 492 (a space of about 25 rows).
    struct Case
    {
        QString word;
        int top;
        bool kept;
    };
    const Case cases[] = {
        {"y", 420, false},  // a key's flat read as a letter
        {"a", 440, false},
        {"4", 430, false},  // a time signature's digit is no bar number
        {"la", 600, true},  // under the staff
        {"la", 478, true},  // its middle under the bottom line
        {"Tod", 350, true}, // its middle over the top line
    };
    for (const Case& c : cases) {
        semkit::SemTree tree = OneStaffOneBar();
        MakeBuilder();
        builder->Load(tree.Finish(), &widths, &heights);
        OcrReading reading;
        const int right = 200 + 20 * int(c.word.size());
        reading.elements = {{c.word, 95.0f, 200, c.top, right, c.top + 30, OcrElement::kNoPointSize, 0}};
        for (int i = 0; i < c.word.size(); ++i)
            reading.symbols.append({QString(c.word[i]), 95.0f, 200 + 20 * i, c.top, 220 + 20 * i, c.top + 30});
        CLoadSem::LyricLines lines;
        builder->ReadStaveTextReading(reading, &lines, 25, kPageSpacing, 0, 0, 0);
        int made = 0;
        for (CScObjectList* holder : {static_cast<CScObjectList*>(Bar(0, 0)), static_cast<CScObjectList*>(builder->GetPage())}) {
            for (CScObject* sub = holder->GetFirstSubObject(); sub; sub = sub->GetNextObject())
                made += qobject_cast<CScLyricMsg*>(sub) != nullptr || qobject_cast<CScTextMsg*>(sub) != nullptr;
        }
        EXPECT_EQ(made, c.kept ? 1 : 0) << c.word.toStdString() << " at " << c.top;
        builder.reset();
        score = std::make_unique<CScScore>();
    }
}

TEST_F(StaveDirectionsTest, AChordNameBetweenTheStavesIsTheBarsChordSymbolNotASyllable)
{
    // One word read at 95 %, 30 rows high, at the given top row (the staff's lines run from row 394 to
    // about 492); the root of the chord it must make, 0 for a syllable.
    struct Case
    {
        QString word;
        int top;
        char root;
    };
    const Case cases[] = {
        {"Bb", 330, 'B'}, {"Gm7", 330, 'G'}, {"F/C", 330, 'F'},
        {"Bb", 600, 'B'}, // under a staff is over the next one
        {"A", 330, 0},    // a sung word as often
        {"\u201cA", 600, 0}, // a sung word in quotes: a name starts with its root
        {"Herz", 330, 0}, // no chord
    };
    for (const Case& c : cases) {
        semkit::SemTree tree = OneStaffOneBar();
        MakeBuilder();
        builder->Load(tree.Finish(), &widths, &heights);
        OcrReading reading;
        const int right = 200 + 20 * int(c.word.size());
        reading.elements = {{c.word, 95.0f, 200, c.top, right, c.top + 30, OcrElement::kNoPointSize, 0}};
        for (int i = 0; i < c.word.size(); ++i)
            reading.symbols.append({QString(c.word[i]), 95.0f, 200 + 20 * i, c.top, 220 + 20 * i, c.top + 30});
        CLoadSem::LyricLines lines;
        builder->ReadStaveTextReading(reading, &lines, 25, kPageSpacing, 0, 0, 0);
        QStringList syllables;
        QList<char> roots;
        for (CScObject* sub = Bar(0, 0)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* lyric = qobject_cast<CScLyricMsg*>(sub))
                syllables.append(lyric->m_strText);
            if (auto* chord = qobject_cast<CScChordSymbolMsg*>(sub))
                roots.append(chord->GetRootKeyChar());
        }
        const std::string label = c.word.toStdString() + " at " + std::to_string(c.top);
        if (c.root) {
            EXPECT_EQ(roots, QList<char>{c.root}) << label;
            EXPECT_TRUE(syllables.isEmpty()) << label;
        } else {
            EXPECT_TRUE(roots.isEmpty()) << label;
            EXPECT_EQ(syllables, QStringList{c.word}) << label;
        }
        builder.reset();
        score = std::make_unique<CScScore>();
    }
}

TEST_F(StaveDirectionsTest, AWordSpaceTheReaderMissedPartsTheWordsItJoined)
{
    // One word read at 95 % under the staff: its letters 20 pixels wide and 30 high, side by side, with a
    // gap of the given pixels where a blank stands in the text. A word space is a fifth of an em or more,
    // letters stand closer than a twentieth.
    struct Case
    {
        QString text;
        int gap;
        QStringList syllables;
    };
    const Case cases[] = {
        {"word and deed,", 9, {"word", "and", "deed,"}},
        {"God, from", 9, {"God,", "from"}},
        {"word and", 2, {"wordand"}},  // a letter's gap: one word, as read
        {"a word", 9, {"aword"}},      // one letter is no word of its own
        {"n n n n", 9, {"nnnn"}},      // noise read as letters
        {"mol to", 9, {}},             // an italic direction read whole: the expression text "molto"
    };
    for (const Case& c : cases) {
        semkit::SemTree tree = OneStaffOneBar();
        MakeBuilder();
        builder->Load(tree.Finish(), &widths, &heights);
        OcrReading reading;
        QString joined;
        int x = 200;
        for (const QChar ch : c.text) {
            if (ch == QLatin1Char(' ')) {
                x += c.gap;
                continue;
            }
            reading.symbols.append({QString(ch), 95.0f, x, 600, x + 20, 630});
            joined += ch;
            x += 20;
        }
        reading.elements = {{joined, 95.0f, 200, 600, x, 630, OcrElement::kNoPointSize, 0}};
        CLoadSem::LyricLines lines;
        builder->ReadStaveTextReading(reading, &lines, 25, kPageSpacing, 0, 0, 0);
        const QStringList texts = SyllablesInOrder(Bar(0, 0));
        EXPECT_EQ(texts, c.syllables) << c.text.toStdString();
        builder.reset();
        score = std::make_unique<CScScore>();
    }
}

int DynamicCount(CScBar* bar)
{
    int count = 0;
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject())
        count += qobject_cast<CScDynamicMsg*>(sub) != nullptr;
    return count;
}

TEST_F(StaveDirectionsTest, AMarkInAnotherBarThanItsWordGoesBackIntoTheWord)
{
    // Two staves (engine rows 100 to 125 and 200 to 225), two bars parted at engine column 200. The
    // engine's p (its baseline on the row given) and the reader's "oco" (rows 170 to 177, filed with the
    // staff above) stand between the staves, the mark filed with either staff and the word in either bar.
    struct Case
    {
        int markStaff;
        int markColumn; // engine columns
        int markBaseline;
        int wordLeft;
        bool joined;
    };
    const Case cases[] = {
        {1, 190, 175, 194, true},  // the mark filed with the staff below the word's
        {0, 196, 175, 201, true},  // the bar line between the mark and the rest of the word
        {1, 196, 175, 201, true},  // both
        {1, 190, 175, 198, false}, // over a space after the mark: a mark before a word
        {0, 196, 150, 201, false}, // on another row
    };
    for (const Case& c : cases) {
        semkit::SemTree tree(kEngineHeight, kImageHeight, kPageSpacing);
        OneSystem(tree, {100, 200}, {{semkit::Barline(160)}, {semkit::Barline(400)}});
        tree.Finish();
        SEMDynamic mark;
        std::memset(&mark, 0, sizeof mark);
        mark.nType = 4; // p
        // The engine counts a mark's row from its staff's top line and its column from the system's start.
        mark.nR = c.markBaseline - (c.markStaff == 0 ? 100 : 200);
        mark.nC = c.markColumn - 40;
        SEMStaff& staff = tree.Data()->pPages->pSystems[0].pStaves[c.markStaff];
        staff.pDynamics = &mark;
        staff.nDynamicCount = 1;
        MakeBuilder()->Load(tree.Data(), &widths, &heights);
        const auto countMarks = [&] {
            int marks = 0;
            for (int k : {0, 1})
                marks += DynamicCount(Bar(k, 0)) + DynamicCount(Bar(k, 1));
            return marks;
        };
        ASSERT_EQ(countMarks(), 1);
        // Engine units to page-image pixels: 3500 / 889.
        const auto image = [](int engine) { return engine * kImageHeight / kEngineHeight; };
        OcrReading reading;
        const int left = image(c.wordLeft);
        reading.elements.append(
            {"oco", 95.0f, left, image(170), left + 60, image(177), OcrElement::kNoPointSize, 0});
        for (int i = 0; i < 3; ++i)
            reading.symbols.append(
                {QString(QLatin1Char("oco"[i])), 95.0f, left + 20 * i, image(170), left + 20 * i + 20, image(177)});
        CLoadSem::LyricLines lines;
        builder->ReadStaveTextReading(reading, &lines, 25, kPageSpacing, 0, 0, 0);
        QStringList words;
        for (int k : {0, 1}) {
            for (int b : {0, 1}) {
                for (CScObject* sub = Bar(k, b)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                    if (auto* text = qobject_cast<CScTextMsg*>(sub))
                        words += text->GetLines();
                    if (auto* lyric = qobject_cast<CScLyricMsg*>(sub))
                        words += lyric->m_strText;
                }
            }
        }
        const std::string label = std::to_string(c.markStaff) + " " + std::to_string(c.markColumn) + " " +
                                  std::to_string(c.markBaseline) + " " + std::to_string(c.wordLeft);
        EXPECT_EQ(words, QStringList{c.joined ? "poco" : "oco"}) << label;
        EXPECT_EQ(countMarks(), c.joined ? 0 : 1) << label;
        builder.reset();
        score = std::make_unique<CScScore>();
    }
}

TEST_F(StaveDirectionsTest, AnEnginePInsideOrRightAfterAWordIsItsLetter)
{
    // One staff (engine rows 100 to 125). The engine's p has its baseline on row 146 under the staff, at the
    // column given; the reader's words stand on rows 140 to 147, 20 page pixels (5 engine columns) a letter.
    struct Word
    {
        QString text;
        int left; // engine column
    };
    struct Case
    {
        QList<Word> words;
        int markColumn;
        QStringList syllables; // left to right
        int marks;
    };
    const Case cases[] = {
        // The p of "sleep" right after the rest of the word.
        {{{"Slee", 200}}, 222, {"Sleep"}, 0},
        // Between the last letter and the comma the reader kept.
        {{{"dee,", 200}}, 216, {"deep,"}, 0},
        // The word before the p and the word after it: one word.
        {{{"Tem", 200}, {"o", 221}}, 217, {"Tempo"}, 0},
        // A word space and more after the word: a mark.
        {{{"Slee", 200}}, 228, {"Slee"}, 1},
        // After a word that ends in a comma: a mark.
        {{{"God,", 200}}, 222, {"God,"}, 1},
    };
    const auto image = [](int engine) { return engine * kImageHeight / kEngineHeight; };
    for (const Case& c : cases) {
        semkit::SemTree tree(kEngineHeight, kImageHeight, kPageSpacing);
        OneSystem(tree, {100}, {{}});
        tree.Finish();
        SEMDynamic mark;
        std::memset(&mark, 0, sizeof mark);
        mark.nType = 4;     // p
        mark.nR = 146 - 100; // from the staff's top line
        mark.nC = c.markColumn - 40;
        SEMStaff& staff = tree.Data()->pPages->pSystems[0].pStaves[0];
        staff.pDynamics = &mark;
        staff.nDynamicCount = 1;
        MakeBuilder()->Load(tree.Data(), &widths, &heights);
        ASSERT_EQ(DynamicCount(Bar(0, 0)), 1);
        OcrReading reading;
        for (const Word& w : c.words) {
            const int left = image(w.left);
            reading.elements.append({w.text, 95.0f, left, image(140), left + 20 * int(w.text.size()), image(147),
                                     OcrElement::kNoPointSize, int(reading.symbols.size())});
            for (int i = 0; i < w.text.size(); ++i)
                reading.symbols.append(
                    {QString(w.text[i]), 95.0f, left + 20 * i, image(140), left + 20 * i + 20, image(147)});
        }
        CLoadSem::LyricLines lines;
        builder->ReadStaveTextReading(reading, &lines, 25, kPageSpacing, 0, 0, 0);
        const QStringList texts = SyllablesInOrder(Bar(0, 0));
        const std::string label = c.words.first().text.toStdString() + " " + std::to_string(c.markColumn);
        EXPECT_EQ(texts, c.syllables) << label;
        EXPECT_EQ(DynamicCount(Bar(0, 0)), c.marks) << label;
        builder.reset();
        score = std::make_unique<CScScore>();
    }
}

TEST_F(StaveDirectionsTest, EngineFsInsideAWordAreItsLetters)
{
    // The engine takes an italic t or l for an f ("a tempo" read "aemo" around the f and the p it took out,
    // "molto" around an ff). Every mark whose middle stands inside the word's box goes back into it, unless
    // the word is the rest of a mark; an f after the word stays a mark. One staff (engine rows 100 to 125);
    // the marks have their baselines on row 146, the words stand on rows 140 to 147, 20 page pixels (5 engine
    // columns) a letter.
    struct Mark
    {
        int type; // engine dynamic type: 4 p, 7 f, 8 ff
        int column;
    };
    struct Case
    {
        QString word;
        QList<Mark> marks;
        QString syllable;
        int marksLeft;
    };
    const Case cases[] = {
        {"riard.", {{7, 211}}, "rifard.", 0},
        {"aemo", {{7, 204}, {4, 213}}, "afepmo", 0},
        {"moo", {{8, 206}}, "mffoo", 0},
        // Right after the word: a printed f follows a misread word as closely.
        {"Slee", {{7, 222}}, "Slee", 1},
        // The rest of a misread "sfz" around the engine's f: one letter that no mark has.
        {"IZ", {{7, 205}}, "IZ", 1},
    };
    const auto image = [](int engine) { return engine * kImageHeight / kEngineHeight; };
    for (const Case& c : cases) {
        semkit::SemTree tree(kEngineHeight, kImageHeight, kPageSpacing);
        OneSystem(tree, {100}, {{}});
        tree.Finish();
        std::vector<SEMDynamic> marks(c.marks.size());
        for (int i = 0; i < c.marks.size(); ++i) {
            std::memset(&marks[i], 0, sizeof marks[i]);
            marks[i].nType = c.marks[i].type;
            marks[i].nR = 146 - 100; // from the staff's top line
            marks[i].nC = c.marks[i].column - 40;
        }
        SEMStaff& staff = tree.Data()->pPages->pSystems[0].pStaves[0];
        staff.pDynamics = marks.data();
        staff.nDynamicCount = static_cast<int>(marks.size());
        MakeBuilder()->Load(tree.Data(), &widths, &heights);
        ASSERT_EQ(DynamicCount(Bar(0, 0)), c.marks.size());
        OcrReading reading;
        const int left = image(200);
        reading.elements.append({c.word, 95.0f, left, image(140), left + 20 * int(c.word.size()), image(147),
                                 OcrElement::kNoPointSize, 0});
        for (int i = 0; i < c.word.size(); ++i)
            reading.symbols.append(
                {QString(c.word[i]), 95.0f, left + 20 * i, image(140), left + 20 * i + 20, image(147)});
        CLoadSem::LyricLines lines;
        builder->ReadStaveTextReading(reading, &lines, 25, kPageSpacing, 0, 0, 0);
        EXPECT_EQ(SyllablesInOrder(Bar(0, 0)), QStringList{c.syllable}) << c.word.toStdString();
        EXPECT_EQ(DynamicCount(Bar(0, 0)), c.marksLeft) << c.word.toStdString();
        builder.reset();
        score = std::make_unique<CScScore>();
    }
}

TEST_F(StaveDirectionsTest, AWordOfAMarksOpeningLettersJustBeforeTheEnginesMarkOpensIt)
{
    // The engine takes the heavy f of an "sf" and the p of an "mp" and leaves the reader the letters before
    // them ("Ss" for the swash s, "m"), or round them ("SZ" of an "sfz"). One staff (engine rows 100 to 125, half a space about 8 engine
    // columns); the mark's middle on row 146, the word on rows 140 to 147 from engine column 200, 5 columns a
    // letter.
    struct Case
    {
        QString word;
        int markType; // engine dynamic type: 4 p, 7 f, 13 fz
        int markColumn;
        QStringList marks;
        QStringList syllables;
    };
    const Case cases[] = {
        {"Ss", 7, 212, {"sf"}, {}},
        {"s", 7, 207, {"sf"}, {}},
        {"s", 13, 208, {"sfz"}, {}},
        {"m", 4, 207, {"mp"}, {}},
        {"m", 7, 207, {"mf"}, {}},
        // A word space and more before the mark: a word and a mark.
        {"m", 4, 225, {"p"}, {"m"}},
        // Letters that open no mark with the engine's.
        {"Ss", 4, 212, {"p"}, {"Ss"}},
        {"so", 7, 212, {"f"}, {"so"}},
        // The letters on both sides of the heavy f of an "sfz", read as one word round the engine's f.
        {"SZ", 7, 205, {"sfz"}, {}},
        {"sz", 7, 205, {"sfz"}, {}},
        {"SZ", 4, 205, {"p"}, {"SZ"}},
        {"SZ", 7, 214, {"f"}, {"SZ"}},
    };
    const auto image = [](int engine) { return engine * kImageHeight / kEngineHeight; };
    for (const Case& c : cases) {
        semkit::SemTree tree(kEngineHeight, kImageHeight, kPageSpacing);
        OneSystem(tree, {100}, {{}});
        tree.Finish();
        SEMDynamic mark;
        std::memset(&mark, 0, sizeof mark);
        mark.nType = c.markType;
        mark.nR = 146 - 100; // from the staff's top line
        mark.nC = c.markColumn - 40;
        SEMStaff& staff = tree.Data()->pPages->pSystems[0].pStaves[0];
        staff.pDynamics = &mark;
        staff.nDynamicCount = 1;
        MakeBuilder()->Load(tree.Data(), &widths, &heights);
        OcrReading reading;
        const int left = image(200);
        reading.elements.append({c.word, 95.0f, left, image(140), left + 20 * int(c.word.size()), image(147),
                                 OcrElement::kNoPointSize, 0});
        for (int i = 0; i < c.word.size(); ++i)
            reading.symbols.append(
                {QString(c.word[i]), 95.0f, left + 20 * i, image(140), left + 20 * i + 20, image(147)});
        CLoadSem::LyricLines lines;
        builder->ReadStaveTextReading(reading, &lines, 25, kPageSpacing, 0, 0, 0);
        QStringList marks;
        int markX = -1;
        for (CScObject* sub = Bar(0, 0)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* read = qobject_cast<CScDynamicMsg*>(sub)) {
                marks += QString(read->GetDynamicText());
                markX = read->GetPosX();
            }
        }
        const std::string label = c.word.toStdString() + " " + std::to_string(c.markColumn);
        EXPECT_EQ(marks, c.marks) << label;
        EXPECT_EQ(SyllablesInOrder(Bar(0, 0)), c.syllables) << label;
        if (c.syllables.isEmpty()) {
            // The whole mark stands where its first letter was printed.
            CLoadSem::StaveTextItem item;
            ASSERT_TRUE(builder->LocateStaveTextItem(&item, left, image(140), left + 20, image(147), 25,
                                                     kPageSpacing, 0, 0, 0));
            EXPECT_EQ(markX, item.relX) << label;
        }
        builder.reset();
        score = std::make_unique<CScScore>();
    }
}

TEST_F(StaveDirectionsTest, AnEngineFWhoseLetterThePictureGotBackFromThePageStaysOutOfTheWord)
{
    // The engine took the t of "ritard." for an f (engine column 211, baseline on row 146 under the staff at
    // rows 100 to 125) and left the letters around it, the i and the a, as text pieces; the page still has
    // the t between them. The picture gets it back, so the reader reads "ritard." whole: the f is not its
    // letter again.
    const auto image = [](int engine) { return engine * kImageHeight / kEngineHeight; };
    semkit::SemTree tree(kEngineHeight, kImageHeight, kPageSpacing);
    OneSystem(tree, {100}, {{}});
    tree.Finish();
    SEMDynamic mark;
    std::memset(&mark, 0, sizeof mark);
    mark.nType = 7; // f
    mark.nR = 146 - 100;
    mark.nC = 211 - 40;
    SEMStaff& staff = tree.Data()->pPages->pSystems[0].pStaves[0];
    staff.pDynamics = &mark;
    staff.nDynamicCount = 1;
    // Letters 40 pixels tall, as a space of 63 pixels has them.
    const int top = image(140);
    const int height = 40;
    const QRect i(image(200) + 20, top, 18, height);
    const QRect t(image(211) - 6, top + 2, 12, height - 2);
    const QRect a(image(211) + 20, top, 18, height);
    SemPageServices services;
    services.pageBitmap = QImage(2450, kImageHeight, QImage::Format_Grayscale8);
    services.pageBitmap.fill(255);
    for (const QRect& box : {i, t, a}) {
        for (int y = box.top(); y <= box.bottom(); ++y)
            std::fill_n(services.pageBitmap.scanLine(y) + box.left(), box.width(), uchar{0});
    }
    MakeBuilder();
    QImage letter(18, height, QImage::Format_RGB32);
    letter.fill(Qt::black);
    builder->SetPagePieces(
        {textkit::MakePiece(letter, i.left(), i.top()), textkit::MakePiece(letter, a.left(), a.top())});
    builder->SetTextPieces({0, 1});
    builder->Load(tree.Data(), &widths, &heights, &services);
    ASSERT_EQ(DynamicCount(Bar(0, 0)), 1);
    int staveTop = 0, staveBottom = 0;
    builder->CalculateAllStaveBounds(&staveTop, &staveBottom);
    QImage picture;
    ASSERT_TRUE(builder->CreateStaveTextImage(staveTop, staveBottom, kPageSpacing, 0, 0, 0, &picture));
    ASSERT_EQ(picture.pixelIndex(t.center().x(), t.center().y()), 1);
    const QString word = QStringLiteral("ritard.");
    OcrReading reading;
    const int left = image(200);
    reading.elements.append(
        {word, 95.0f, left, top, left + 20 * int(word.size()), top + height, OcrElement::kNoPointSize, 0});
    for (int k = 0; k < word.size(); ++k)
        reading.symbols.append(
            {QString(word[k]), 95.0f, left + 20 * k, top, left + 20 * k + 20, top + height});
    CLoadSem::LyricLines lines;
    builder->ReadStaveTextReading(reading, &lines, 25, kPageSpacing, 0, 0, 0);
    QStringList words = SyllablesInOrder(Bar(0, 0));
    for (CScObject* sub = Bar(0, 0)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* text = qobject_cast<CScTextMsg*>(sub))
            words += text->GetLines();
    }
    EXPECT_EQ(words, QStringList{word});
    EXPECT_EQ(DynamicCount(Bar(0, 0)), 0);
}

TEST_F(StaveDirectionsTest, AMarkFiledWithTheNextSystemGoesBackIntoTheWordBelowThisOne)
{
    // Two systems of one staff (engine rows 100 to 125 and 400 to 425). The word "oco" stands on rows 170
    // to 177, under the first; the engine filed the p before it with the second system's staff.
    semkit::SemTree tree = TwoSystems();
    tree.Finish();
    SEMDynamic mark;
    std::memset(&mark, 0, sizeof mark);
    mark.nType = 4;            // p
    mark.nR = 175 - 400;       // from the second staff's top line
    mark.nC = 200 - 40;        // from the system's start
    SEMStaff& staff = tree.Data()->pPages->pSystems[1].pStaves[0];
    staff.pDynamics = &mark;
    staff.nDynamicCount = 1;
    MakeBuilder()->Load(tree.Data(), &widths, &heights);
    ASSERT_EQ(DynamicCount(Bar(0, 1)), 1);
    const auto image = [](int engine) { return engine * kImageHeight / kEngineHeight; };
    OcrReading reading;
    const int left = image(204);
    reading.elements.append({"oco", 95.0f, left, image(170), left + 60, image(177), OcrElement::kNoPointSize, 0});
    for (int i = 0; i < 3; ++i)
        reading.symbols.append(
            {QString(QLatin1Char("oco"[i])), 95.0f, left + 20 * i, image(170), left + 20 * i + 20, image(177)});
    CLoadSem::LyricLines lines;
    builder->ReadStaveTextReading(reading, &lines, 25, kPageSpacing, 0, 0, 0);
    QStringList words;
    for (CScObject* sub = Bar(0, 0)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* text = qobject_cast<CScTextMsg*>(sub))
            words += text->GetLines();
    }
    EXPECT_EQ(words, QStringList{"poco"});
    EXPECT_EQ(DynamicCount(Bar(0, 0)) + DynamicCount(Bar(0, 1)), 0);
}

} // namespace
