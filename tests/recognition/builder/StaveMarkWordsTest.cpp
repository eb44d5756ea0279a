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
OcrReading RowOfWords(const QStringList& words, float confidence)
{
    OcrReading reading;
    int x = 200;
    for (const QString& word : words) {
        OcrElement element{word, confidence, x, 520, x + 20 * int(word.size()), 550, OcrElement::kNoPointSize,
                           int(reading.symbols.size())};
        reading.elements.append(element);
        for (const QChar c : word) {
            reading.symbols.append({QString(c), 95.0f, x, 520, x + 20, 550});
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

} // namespace
