#include "BuilderFixture.h"

#include "recognition/builder/OcrTextReader.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

namespace {

using TempoChangesTest = BuilderTest;

CScTempoMsg* TempoOf(CScBar* bar)
{
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    return column ? qobject_cast<CScTempoMsg*>(column->FindSubObject(ScKind::kTempo)) : nullptr;
}

// The words, syllables and texts the bar holds, in child order.
QStringList WordsIn(CScBar* bar)
{
    QStringList words;
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        if (auto* lyric = qobject_cast<CScLyricMsg*>(sub))
            words.append(lyric->m_strText);
        else if (auto* text = qobject_cast<CScTextMsg*>(sub))
            words += text->GetLines();
    }
    return words;
}

struct Word
{
    QString text;
    int x;
};

// One row of words in page-image pixels, 20 pixels a letter, read at 95 %.
OcrReading RowOfWords(const QList<Word>& words, int top)
{
    OcrReading reading;
    for (const Word& w : words) {
        reading.elements.append({w.text, 95.0f, w.x, top, w.x + 20 * int(w.text.size()), top + 30,
                                 OcrElement::kNoPointSize, int(reading.symbols.size())});
        for (int i = 0; i < w.text.size(); ++i)
            reading.symbols.append({QString(w.text[i]), 95.0f, w.x + 20 * i, top, w.x + 20 * i + 20, top + 30});
    }
    return reading;
}

TEST(TempoChangeWords, ChangesOfTheTempoUnderWayAreKnownWhateverTheirCaseAccentsAndStops)
{
    struct Case
    {
        const char* text;
        bool change;
    };
    const Case cases[] = {
        {"rit.", true},          {"Rit", true},          {"poco rit.", true},  {"molto rall.", true},
        {"poco a poco accel.", true}, {"accel,", true},  {"a tempo", true},    {"A tempo.", true},
        {"tempo primo", true},   {"Tempo I", true},      {"più mosso", true},  {"Piu mosso", true},
        {"meno mosso", true},    {"stringendo", true},   {"ritenuto", true},
        {"tempo", false},        // alone: the word of a heading or of a text
        {"poco", false},         {"mosso", false},       {"a", false},         {"rit. e dim.", false},
        {"spirito", false},      {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLoadSem::IsTempoChangePhrase(QString::fromUtf8(c.text)), c.change) << c.text;
}

TEST_F(TempoChangesTest, AChangePrintedOverTheNextSystemIsTheTempoMarkOfTheBarUnderIt)
{
    // Two systems of one staff: page-image rows 394 to 492 and 1575 to 1673, a space of about 24 pixels. The
    // reading files every word with the staff above it, so words over the second system come to the bar of
    // the first; the change belongs to the music under it.
    struct Case
    {
        QList<Word> words;
        int top;
        const char* label; // the second system's mark; null for none
        QStringList firstBarWords;
    };
    const Case cases[] = {
        {{{"rit.", 200}}, 1510, "rit.", {}},
        {{{"a", 200}, {"tempo", 240}}, 1510, "a tempo", {}},
        {{{"poco", 200}, {"rit.", 300}}, 1510, "poco rit.", {}},
        {{{QString::fromUtf8("più"), 200}, {"mosso", 280}}, 1510, "più mosso", {}},
        // "tempo" alone is no change; nor is a word a staff's height and more above the next staff.
        {{{"tempo", 200}}, 1510, nullptr, {"tempo"}},
        {{{"rit.", 200}}, 1300, nullptr, {"rit."}},
        // Over a word that is no part of it, the change stands alone.
        {{{"dolce", 100}, {"rit.", 300}}, 1510, "rit.", {"dolce"}},
    };
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = TwoSystems();
        MakeBuilder();
        builder->Load(tree.Finish(), &widths, &heights);
        CLoadSem::LyricLines lines;
        builder->ReadStaveTextReading(RowOfWords(c.words, c.top), &lines, 25, kPageSpacing, 0, 0, 0);
        builder->SettleTempoChanges();
        const std::string name = c.words.first().text.toStdString() + " " + c.words.last().text.toStdString();
        ASSERT_TRUE(Bar(0, 0) && Bar(0, 1)) << name;
        EXPECT_FALSE(TempoOf(Bar(0, 0))) << name;
        CScTempoMsg* mark = TempoOf(Bar(0, 1));
        EXPECT_EQ(mark != nullptr, c.label != nullptr) << name;
        if (mark && c.label) {
            EXPECT_EQ(QString(mark->GetLabel()), QString::fromUtf8(c.label)) << name;
            EXPECT_TRUE(mark->IsLabelVisible()) << name;
            // Only the words are printed: no metronome number is shown.
            EXPECT_TRUE(QString(mark->GetTempoValueString()).isEmpty()) << name;
            // The mark keeps the place of its words over the second system's staff: its alias in that bar
            // stands left where the words begin, and above the staff's top line (four spaces above the
            // bar's y origin on its bottom line).
            CScObject* alias = mark->FindAliasIn(Bar(0, 1));
            ASSERT_TRUE(alias) << name;
            const int space = Bar(0, 1)->GetSuperSystemStaff()->GetStaffHeightPt();
            EXPECT_LT(alias->GetPosY(), -4 * space) << name;
            EXPECT_GT(alias->GetPosY(), -9 * space) << name;
        }
        // The words of a mark are no syllables of the first system.
        EXPECT_EQ(WordsIn(Bar(0, 0)), c.firstBarWords) << name;
        int filed = 0;
        for (const CLoadSem::LyricLine& line : lines)
            filed += line.syllables.size();
        EXPECT_LE(filed, c.firstBarWords.size()) << name;
        builder.reset();
    }
}

TEST_F(TempoChangesTest, AChangePlaysOnAtTheTempoBeforeItAndLeavesAMarkAlreadyThereAlone)
{
    semkit::SemTree tree = TwoSystems();
    MakeBuilder();
    builder->Load(tree.Finish(), &widths, &heights);
    ASSERT_TRUE(Bar(0, 0) && Bar(0, 1));
    // The first system's heading plays at 66: the change over the second keeps that tempo, which the user
    // sets when correcting, instead of jumping to the default.
    ASSERT_TRUE(CLoadSem::CreateTempoMsg(Bar(0, 0)->GetSuperGuideBar(), QStringLiteral("Andante"), 66, false));
    CLoadSem::LyricLines lines;
    builder->ReadStaveTextReading(RowOfWords({{"rit.", 200}}, 1510), &lines, 25, kPageSpacing, 0, 0, 0);
    builder->SettleTempoChanges();
    CScTempoMsg* change = TempoOf(Bar(0, 1));
    ASSERT_TRUE(change);
    EXPECT_EQ(change->GetPlayValue(), 66);
    EXPECT_EQ(TempoOf(Bar(0, 0))->GetPlayValue(), 66);

    // A column that has a mark keeps it: the second change over the same system stays a word.
    builder->ReadStaveTextReading(RowOfWords({{"accel.", 500}}, 1510), &lines, 25, kPageSpacing, 0, 0, 0);
    builder->SettleTempoChanges();
    EXPECT_EQ(QString(TempoOf(Bar(0, 1))->GetLabel()), QStringLiteral("rit."));
    EXPECT_EQ(WordsIn(Bar(0, 0)), QStringList{"accel."});
}

} // namespace
