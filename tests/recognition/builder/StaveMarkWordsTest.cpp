#include "BuilderFixture.h"

#include "recognition/builder/OcrTextReader.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

#include <algorithm>
#include <memory>

namespace {

using StaveMarkWordsTest = BuilderTest;

// The words read one after another on one row under the first staff, each letter 20 pixels wide and the
// words 60 pixels apart, each word read with the confidence and each of its letters sure.
// With nTop, the row's top in page-image rows.
OcrReading RowOfWords(const QStringList& words, float confidence, int nTop = 520, OcrReading reading = {})
{
    int x = 200;
    for (const QString& word : words) {
        OcrElement element{word,
                           confidence,
                           x,
                           nTop,
                           x + 20 * int(word.size()),
                           nTop + 30,
                           OcrElement::kNoPointSize,
                           int(reading.symbols.size())};
        reading.elements.append(element);
        for (const QChar c : word) {
            reading.symbols.append({QString(c), 95.0f, x, nTop, x + 20, nTop + 30});
            x += 20;
        }
        x += 60;
    }
    return reading;
}

QStringList SyllableTexts(CScBar* bar)
{
    QList<CScLyricMsg*> syllables;
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        if (auto* lyric = qobject_cast<CScLyricMsg*>(sub))
            syllables.append(lyric);
    }
    std::stable_sort(syllables.begin(), syllables.end(),
                     [](CScLyricMsg* a, CScLyricMsg* b) { return a->GetPosX() < b->GetPosX(); });
    QStringList texts;
    for (CScLyricMsg* lyric : syllables)
        texts.append(lyric->m_strText);
    return texts;
}

TEST_F(StaveMarkWordsTest, LineLabelsAndLoneMarksReadAsLettersMakeNoSyllablesWordsAndRowsOfLyricsStay)
{
    struct Case
    {
        QStringList words;
        QStringList expected;
        float confidence = 95.0f;
    };
    const Case cases[] = {
        // The labels of octave, pedal and trill lines.
        {{"8va"}, {}},
        {{"15ma"}, {}},
        {{"8vb"}, {}},
        {{"15m"}, {}},
        {{"Ped."}, {}},
        {{"tr"}, {}},
        // Words that begin like a label are words.
        {{"tree"}, {"tree"}},
        {{"Pedro"}, {"Pedro"}},
        // Accents, hairpin tips and specks read as a consonant or two, alone or in pairs.
        {{"V"}, {}},
        {{"SZ"}, {}},
        {{"m,"}, {}},
        {{"V", "n"}, {}},
        // A short syllable with a vowel is sung; so is a longer one without.
        {{"a"}, {"a"}},
        {{"my"}, {"my"}},
        {{"Lrn"}, {"Lrn"}},
        {{"2."}, {"2."}},
        // A slur's end beside a stem read with digits; a word with digits and a vowel is sung.
        {{"17T"}, {}},
        {{"1l,"}, {}},
        {{"2nd"}, {}},
        {{"4te"}, {"4te"}},
        // Within a row of lyrics a lone consonant is part of what is sung ("Lie" "be" "s").
        {{"Lie", "be", "s"}, {"Lie", "be", "s"}},
        // A hyphen is no word of the row.
        {{"V", "-", "n"}, {"-"}},
        // A short word the reader was unsure of, alone, is a mark (the marcato read as "A"); sure, or in a
        // row of lyrics, or longer, it is sung.
        {{"A"}, {}, 65.0f},
        {{"Oh"}, {}, 65.0f},
        {{"A", "o"}, {}, 65.0f},
        {{"A"}, {"A"}, 75.0f},
        {{"Tod"}, {"Tod"}, 65.0f},
        {{"zu", "A", "la"}, {"zu", "A", "la"}, 65.0f},
    };
    for (const Case& c : cases) {
        semkit::SemTree tree = TwoSystems();
        MakeBuilder();
        builder->Load(tree.Finish(), &widths, &heights);
        CLoadSem::LyricLines lines;
        builder->ReadStaveTextReading(RowOfWords(c.words, c.confidence), &lines, 25, kPageSpacing, 0, 0, 0);
        builder->DropLoneMarkSyllables(&lines);
        EXPECT_EQ(SyllableTexts(Bar(0, 0)), c.expected) << c.words.join(QLatin1Char(' ')).toStdString();
        // Nor does a label become a text of the bar: it stands for a line the page draws.
        for (CScObject* sub = Bar(0, 0)->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            EXPECT_FALSE(qobject_cast<CScTextMsg*>(sub)) << c.words.join(QLatin1Char(' ')).toStdString();
        // The rows keep no deleted syllable.
        int filed = 0;
        for (const CLoadSem::LyricLine& line : lines)
            filed += line.syllables.size();
        EXPECT_EQ(filed, c.expected.size()) << c.words.join(QLatin1Char(' ')).toStdString();
        builder.reset();
        score = std::make_unique<CScScore>();
    }
}

// What is read under a staff is sung only when it reads as words; under a staff that does not sing, nothing
// is. The first staff of a system of two, and the second (image rows 394 and 787).
TEST_F(StaveMarkWordsTest, OnlyAStaffWhoseTextReadsAsWordsSingsAndBesideItAnotherSingsWithAWord)
{
    struct Case
    {
        const char* pszName;
        QStringList upper;
        QStringList lower;
        QStringList upperKept;
        QStringList lowerKept;
    };
    const Case cases[] = {
        // A string part's strokes, wedges and accents read as letters, a few under a staff.
        {"strokes", {"roy", "i"}, {}, {}, {}},
        {"wedges", {"Y", "V4", "e"}, {"i", "roy"}, {}, {}},
        {"a stroke beside an accent", {"IS", "IS", "ofp", "IS"}, {}, {}, {}},
        // A lead sheet's chord names read as words.
        {"chord names", {"CHTb", "7H", "Eba7’?", "sus", "Ge"}, {}, {}, {}},
        // A row of lyrics, with a verse number, a one-letter word and a syllable the reader got wrong.
        {"lyrics",
         {"1.", "O", "stay", "my", "heart", "sSleeps"},
         {},
         {"1.", "O", "stay", "my", "heart", "sSleeps"},
         {}},
        {"capitals", {"ACH", "LIEBE", "MEIN"}, {}, {"ACH", "LIEBE", "MEIN"}, {}},
        // A choir's inner part sings a word beside a part that sings the verse; a mark beside it does not.
        {"a word beside a verse",
         {"Sleep,", "my", "ba", "by,"},
         {"sleep,"},
         {"Sleep,", "my", "ba", "by,"},
         {"sleep,"}},
        {"a mark beside a verse",
         {"Sleep,", "my", "ba", "by,"},
         {"roy", "i", "V"},
         {"Sleep,", "my", "ba", "by,"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        semkit::SemTree tree(BuilderTest::kEngineHeight, BuilderTest::kImageHeight, kPageSpacing);
        const int system = tree.AddSystem(100, 40, 400, 125);
        for (int top : {100, 200}) {
            const int staff = tree.AddStaff(system, top, BuilderTest::kStaffSize);
            tree.AddBar(system, staff, {});
        }
        MakeBuilder();
        builder->Load(tree.Finish(), &widths, &heights);
        ASSERT_EQ(score->GetStaffCount(), 2);
        CLoadSem::LyricLines lines;
        const OcrReading reading = RowOfWords(c.lower, 95.0f, 910, RowOfWords(c.upper, 95.0f));
        builder->ReadStaveTextReading(reading, &lines, 25, kPageSpacing, 0, 0, 0);
        ASSERT_EQ(SyllableTexts(Bar(0, 0)), c.upper) << "every word should first be read as a syllable";
        ASSERT_EQ(SyllableTexts(Bar(1, 0)), c.lower);
        builder->DropLoneMarkSyllables(&lines);
        CLoadSem::DropRowsOfStavesThatDoNotSing(&lines);
        EXPECT_EQ(SyllableTexts(Bar(0, 0)), c.upperKept);
        EXPECT_EQ(SyllableTexts(Bar(1, 0)), c.lowerKept);
        int filed = 0;
        for (const CLoadSem::LyricLine& line : lines)
            filed += line.syllables.size();
        EXPECT_EQ(filed, c.upperKept.size() + c.lowerKept.size()) << "the rows keep no deleted syllable";
        builder.reset();
        score = std::make_unique<CScScore>();
    }
}

} // namespace
