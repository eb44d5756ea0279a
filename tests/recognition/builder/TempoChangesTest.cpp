#include "BuilderFixture.h"

#include "recognition/builder/OcrTextReader.h"
#include "recognition/builder/SemPageServices.h"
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
    // The word's box against the row's top, as the reader gives it: small letters with a descender ("poco")
    // start lower than letters with ascenders ("rall.").
    int dy = 0;
    int height = 30;
};

// One row of words in page-image pixels, 20 pixels a letter, read at 95 %.
OcrReading RowOfWords(const QList<Word>& words, int top)
{
    OcrReading reading;
    for (const Word& w : words) {
        const int wordTop = top + w.dy;
        reading.elements.append({w.text, 95.0f, w.x, wordTop, w.x + 20 * int(w.text.size()), wordTop + w.height,
                                 OcrElement::kNoPointSize, int(reading.symbols.size())});
        for (int i = 0; i < w.text.size(); ++i)
            reading.symbols.append(
                {QString(w.text[i]), 95.0f, w.x + 20 * i, wordTop, w.x + 20 * i + 20, wordTop + w.height});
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
        // The accented u of "più" read as two letters, before a tempo's word; no qualifier before others.
        {"pitt mosso", true},    {"pitt lento", true},   {"pitt rit.", false}, {"pitt", false},
        {"pianissimo mosso", false},
        {"tempo", false},        // alone: the word of a heading or of a text
        {"poco", false},         {"mosso", false},       {"a", false},         {"rit. e dim.", false},
        {"spirito", false},      {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLoadSem::IsTempoChangePhrase(QString::fromUtf8(c.text)), c.change) << c.text;
}

TEST_F(TempoChangesTest, AChangePrintedOverTheNextSystemIsTheTempoMarkOfTheBarUnderIt)
{
    // Two systems of one staff: page-image rows 394 to 492 and 1575 to 1673, a space of about 24 pixels. A
    // word over the second system, nearer its staff than the first system's, is filed with the bar under it,
    // and the change belongs to the music under it; words that make no change stay words of that bar.
    struct Case
    {
        QList<Word> words;
        int top;
        const char* label; // the second system's mark; null for none
        QStringList wordsLeft; // the second system's bar's words
    };
    const Case cases[] = {
        {{{"rit.", 200}}, 1510, "rit.", {}},
        {{{"a", 200}, {"tempo", 240}}, 1510, "a tempo", {}},
        {{{"poco", 200}, {"rit.", 300}}, 1510, "poco rit.", {}},
        {{{"poco", 200, 16, 36}, {"rall.", 300, 0, 40}}, 1510, "poco rall.", {}},
        {{{"un", 200, 16, 24}, {"poco", 260, 16, 36}, {"ritard.", 360, 0, 40}}, 1510, "un poco ritard.", {}},
        {{{QString::fromUtf8("più"), 200}, {"mosso", 280}}, 1510, "più mosso", {}},
        // Its accented u misread: the mark is written as the page prints it.
        {{{"pitt", 200}, {"mosso", 300}}, 1510, "più mosso", {}},
        // An abbreviation read without its stop, or with a comma for it, is written with its stop.
        {{{"rit,", 200}}, 1510, "rit.", {}},
        {{{"poco", 200}, {"rall", 300}}, 1510, "poco rall.", {}},
        // "tempo" alone is no change; nor is a word a staff's height and more above the next staff.
        {{{"tempo", 200}}, 1510, nullptr, {"tempo"}},
        {{{"rit.", 200}}, 1300, nullptr, {"rit."}},
        // Over a word that is no part of it, the change stands alone.
        {{{"dolce", 100}, {"rit.", 300}}, 1510, "rit.", {"dolce"}},
        {{{"dolce", 100}, {"poco", 200}, {"rit.", 300}}, 1510, "poco rit.", {"dolce"}},
        // A bracket after the change on its row is part of its words, closed where its bracket was lost.
        {{{"a", 200}, {"tempo", 240}, {"(Tempo", 360}, {"I", 500}}, 1510, "a tempo (Tempo I)", {}},
        {{{"a", 200}, {"tempo", 240}, {"(Tempo", 360}, {"I)", 500}}, 1510, "a tempo (Tempo I)", {}},
        {{{"rit.", 200}, {"(poco", 300}, {"a", 420}, {"poco)", 460}}, 1510, "rit. (poco a poco)", {}},
        {{{"a", 200}, {"tempo", 240}, {"dolce", 360}}, 1510, "a tempo", {"dolce"}},
        {{{"a", 200}, {"tempo", 240}, {"(=60)", 360}}, 1510, "a tempo", {"(=60)"}},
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
        // The words of a mark are no syllables; none comes to the first system.
        EXPECT_TRUE(WordsIn(Bar(0, 0)).isEmpty()) << name;
        EXPECT_EQ(WordsIn(Bar(0, 1)), c.wordsLeft) << name;
        int filed = 0;
        for (const CLoadSem::LyricLine& line : lines)
            filed += line.syllables.size();
        EXPECT_LE(filed, c.wordsLeft.size()) << name;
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
    EXPECT_EQ(WordsIn(Bar(0, 1)), QStringList{"accel."});
}

} // namespace

namespace {

// The tempo marks of the bar's column in child order (time order), as label and time.
QList<QPair<QString, int>> MarksOf(CScBar* bar)
{
    QList<QPair<QString, int>> marks;
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    for (CScObject* sub = column ? column->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        if (auto* mark = qobject_cast<CScTempoMsg*>(sub))
            marks.append(qMakePair(QString(mark->GetLabel()), sub->GetTimePosition()));
    }
    return marks;
}

// Two systems of one staff as TwoSystems(), the second system's bar holding the given messages.
semkit::SemTree TwoSystemsWithSecondBar(std::vector<SEMMsg> msgs)
{
    semkit::SemTree tree(BuilderTest::kEngineHeight, BuilderTest::kImageHeight, kPageSpacing);
    for (int top : {100, 400}) {
        const int system = tree.AddSystem(top, 40, 400, 64);
        const int staff = tree.AddStaff(system, top, BuilderTest::kStaffSize);
        tree.AddBar(system, staff, top == 400 ? msgs : std::vector<SEMMsg>{});
    }
    return tree;
}

} // namespace

TEST_F(TempoChangesTest, ChangesOverDifferentNotesOfABarAreMarksOfTheirOwnInTimeOrder)
{
    // Four quarters in the second system's bar; "accel." printed over the first, "rit." over the third
    // (page-image x is engine x times 3500 / 889). The reader gives the higher "rit." first.
    const std::vector<SEMMsg> quarters = {semkit::Chord(100, true, 3, {0}), semkit::Chord(180, true, 3, {0}),
                                          semkit::Chord(260, true, 3, {0}), semkit::Chord(340, true, 3, {0}),
                                          semkit::Barline(420)};
    semkit::SemTree tree = TwoSystemsWithSecondBar(quarters);
    MakeBuilder();
    builder->Load(tree.Finish(), &widths, &heights);
    ASSERT_TRUE(Bar(0, 1));
    CLoadSem::LyricLines lines;
    builder->ReadStaveTextReading(RowOfWords({{"rit.", 1010}}, 1500), &lines, 25, kPageSpacing, 0, 0, 0);
    builder->ReadStaveTextReading(RowOfWords({{"accel.", 380}}, 1510), &lines, 25, kPageSpacing, 0, 0, 0);
    builder->SettleTempoChanges();
    const QList<QPair<QString, int>> marks = MarksOf(Bar(0, 1));
    ASSERT_EQ(marks.size(), 2);
    EXPECT_EQ(marks[0].first, QStringLiteral("accel."));
    EXPECT_EQ(marks[1].first, QStringLiteral("rit."));
    // At the bar's start, where its first note stands, and at the time of its third note.
    const QList<CScBaseNote*> notes = Notes(Bar(0, 1));
    ASSERT_EQ(notes.size(), 4);
    EXPECT_EQ(marks[0].second, 0);
    EXPECT_EQ(marks[1].second, notes[2]->GetTimePosition());
    EXPECT_GT(notes[2]->GetTimePosition(), 0);
    EXPECT_TRUE(WordsIn(Bar(0, 0)).isEmpty());

    // A second change over the note that holds one already stays a word.
    builder->ReadStaveTextReading(RowOfWords({{"a tempo", 1010}}, 1510), &lines, 25, kPageSpacing, 0, 0, 0);
    EXPECT_EQ(MarksOf(Bar(0, 1)).size(), 2);
    EXPECT_EQ(WordsIn(Bar(0, 1)), QStringList{"a tempo"});
}

TEST_F(TempoChangesTest, AChangeStandsWithinFiveSpacesOfTheMusicUnderItWhereTheNotesRiseOverTheLines)
{
    // The second system's staff: top line at page-image row 1575, a space of about 25 pixels. Its only chord
    // stands four spaces over the top line with its stem up: the music rises some five spaces over the lines.
    const int topLine = 400 * 3500 / 889;
    const int space = 25;
    struct Case
    {
        const char* name;
        bool bRising;
        int spacesOver; // from the word's foot to the top line
        bool bMark;
    };
    const Case cases[] = {
        {"just over the lines", false, 1, true},
        {"just over the lines, high notes", true, 1, true},
        {"seven spaces over the lines", false, 7, false},
        {"seven spaces over the lines, over high notes", true, 7, true},
        {"fourteen spaces over high notes", true, 14, false},
    };
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        std::vector<SEMMsg> msgs;
        if (c.bRising)
            msgs.push_back(semkit::Chord(200, true, 3, {-12}));
        msgs.push_back(semkit::Barline(420));
        semkit::SemTree tree = TwoSystemsWithSecondBar(msgs);
        MakeBuilder();
        builder->Load(tree.Finish(), &widths, &heights);
        ASSERT_TRUE(Bar(0, 1)) << c.name;
        CLoadSem::LyricLines lines;
        const int foot = topLine - c.spacesOver * space;
        builder->ReadStaveTextReading(RowOfWords({{"rit.", 700}}, foot - 30), &lines, 25, kPageSpacing, 0, 0, 0);
        EXPECT_EQ(TempoOf(Bar(0, 1)) != nullptr, c.bMark) << c.name;
        EXPECT_EQ(WordsIn(Bar(0, 1)).isEmpty(), c.bMark) << c.name;
        EXPECT_TRUE(WordsIn(Bar(0, 0)).isEmpty()) << c.name;
        builder.reset();
    }
}

TEST_F(TempoChangesTest, AChangeOverTheLowerStaffOfASystemIsThatStaffsTextInOnePiece)
{
    // One system of two staves, engine tops 100 and 200 (page-image rows 394 to 492 and 787 to 885), as a
    // song's voice over a piano. The words stand a space over the lower staff, filed with the upper one. The
    // page gives the change to the lower staff's player: the score's tempo marks, written with its first
    // part, get none, and the words of a phrase stay together.
    struct Case
    {
        QList<Word> words;
        const char* text;
    };
    const Case cases[] = {
        {{{"rall.", 200}}, "rall."},
        {{{"poco", 200, 16, 36}, {"rit.", 300, 0, 40}}, "poco rit."},
        {{{"molto", 200}, {"rall.", 320}}, "molto rall."},
        {{{"a", 200}, {"tempo", 240}}, "a tempo"},
        {{{"un", 200, 16, 24}, {"poco", 260, 16, 36}, {"rit.", 360, 0, 40}}, "un poco rit."},
    };
    for (const Case& c : cases) {
        const std::string name = c.text;
        score = std::make_unique<CScScore>();
        semkit::SemTree tree(kEngineHeight, kImageHeight, kPageSpacing);
        OneSystem(tree, {100, 200}, {{}});
        MakeBuilder();
        builder->Load(tree.Finish(), &widths, &heights);
        ASSERT_TRUE(Bar(0, 0) && Bar(1, 0)) << name;
        CLoadSem::LyricLines lines;
        builder->ReadStaveTextReading(RowOfWords(c.words, 730), &lines, 25, kPageSpacing, 0, 0, 0);
        builder->SettleTempoChanges();
        EXPECT_TRUE(MarksOf(Bar(0, 0)).isEmpty()) << name;
        EXPECT_TRUE(WordsIn(Bar(0, 0)).isEmpty()) << name;
        EXPECT_EQ(WordsIn(Bar(1, 0)), QStringList{QString::fromUtf8(c.text)}) << name;
        int filed = 0;
        for (const CLoadSem::LyricLine& line : lines)
            filed += line.syllables.size();
        EXPECT_EQ(filed, 0) << name;
        builder.reset();
    }
}

TEST_F(TempoChangesTest, AHeadingPrintedAgainOverTheLowerStaffIsThatStaffsText)
{
    // One system of two staves as a voice over a piano (page-image rows 394 to 492 and 787 to 885). The
    // voice's heading "Calme" is the score's tempo mark; the word read between the staves is filed with the
    // voice as a syllable. Printed a space over the piano, it is the heading repeated for the piano; printed
    // where the voice's words stand, or saying something else, it stays the voice's syllable.
    struct Case
    {
        const char* word;
        int top; // page-image row of the word's top
        bool piano;
    };
    const Case cases[] = {
        {"Calme", 730, true},
        {"calme.", 730, true},
        {"Calme", 520, false},
        {"Lent", 730, false},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.word) + " at " + std::to_string(c.top);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree(kEngineHeight, kImageHeight, kPageSpacing);
        OneSystem(tree, {100, 200}, {{}});
        MakeBuilder();
        builder->Load(tree.Finish(), &widths, &heights);
        ASSERT_TRUE(Bar(0, 0) && Bar(1, 0)) << name;
        CLoadSem::LyricLines lines;
        builder->ReadStaveTextReading(RowOfWords({{c.word, 200}}, c.top), &lines, 25, kPageSpacing, 0, 0, 0);
        ASSERT_EQ(WordsIn(Bar(0, 0)), QStringList{c.word}) << name;
        ASSERT_TRUE(
            CLoadSem::CreateTempoMsg(Bar(0, 0)->GetSuperGuideBar(), QStringLiteral("Calme"), 60, false));
        builder->GiveRepeatedHeadingsToTheirStaves();
        EXPECT_EQ(WordsIn(Bar(0, 0)), c.piano ? QStringList() : QStringList{c.word}) << name;
        EXPECT_EQ(WordsIn(Bar(1, 0)), c.piano ? QStringList{c.word} : QStringList()) << name;
        if (c.piano) {
            auto* text = qobject_cast<CScTextMsg*>(Bar(1, 0)->GetFirstSubObject());
            ASSERT_TRUE(text) << name;
            // Over the piano's top line (four spaces above the bar's origin on its bottom line).
            EXPECT_LT(text->GetPosY(), -4 * Bar(1, 0)->GetSuperSystemStaff()->GetStaffHeightPt()) << name;
        }
        builder.reset();
    }
}

namespace {

using TempoChangesUnderWordsTest = BuilderTest;

// One system as a song's voice over a piano: engine tops 100, 200 and 280 (page-image rows 394 to 492, 787
// to 885 and 1102 to 1200; a space is about 25 pixels). The voice's words stand in the row from 520 to 550.
TEST_F(TempoChangesUnderWordsTest, AChangeUnderTheVoicesWordsIsTheVoicesWhereItStandsNearerThemThanThePiano)
{
    struct Case
    {
        const char* name;
        bool bWords;
        int top;   // page-image row of the change's top, 30 pixels tall
        int staff; // the staff whose bar holds the change's text
    };
    const Case cases[] = {
        // Nearer the words than the piano's top line, some five spaces over it.
        {"under the words", true, 645, 0},
        // Two spaces over the piano's top line: where the piano prints its own.
        {"over the piano", true, 720, 1},
        // More than three spaces over the piano, but nearer it than the words.
        {"nearer the piano", true, 675, 1},
        {"no words sung", false, 645, 1},
    };
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree(kEngineHeight, kImageHeight, kPageSpacing);
        OneSystem(tree, {100, 200, 280}, {{}});
        MakeBuilder();
        builder->Load(tree.Finish(), &widths, &heights);
        ASSERT_TRUE(Bar(0, 0) && Bar(1, 0) && Bar(2, 0)) << c.name;
        CLoadSem::LyricLines lines;
        if (c.bWords) {
            builder->ReadStaveTextReading(RowOfWords({{"Sleep,", 300}, {"my", 460}, {"dear", 560}}, 520),
                                          &lines, 25, kPageSpacing, 0, 0, 0);
        }
        builder->ReadStaveTextReading(RowOfWords({{"rit.", 900}}, c.top), &lines, 25, kPageSpacing, 0, 0, 0);
        builder->DropRowsOfStavesThatDoNotSing(&lines);
        builder->GiveTempoChangesUnderSungWordsToTheStaffAbove(lines);
        for (int staff = 0; staff < 3; ++staff) {
            QStringList expected;
            if (c.bWords && staff == 0)
                expected = QStringList{"Sleep,", "my", "dear"};
            if (staff == c.staff)
                expected.append(QStringLiteral("rit."));
            QStringList words = WordsIn(Bar(staff, 0));
            words.sort();
            expected.sort();
            EXPECT_EQ(words, expected) << c.name << " staff " << staff;
        }
        EXPECT_TRUE(MarksOf(Bar(0, 0)).isEmpty()) << c.name;
        // It stays where it was printed on the page.
        CScTextMsg* text = nullptr;
        for (CScObject* sub = Bar(c.staff, 0)->GetFirstSubObject(); sub && !text; sub = sub->GetNextObject())
            text = qobject_cast<CScTextMsg*>(sub);
        ASSERT_TRUE(text) << c.name;
        const int row = CLoadSem::GetBarOrigin(Bar(c.staff, 0)).y() + text->GetPosY();
        CLoadSem::StaveTextItem item;
        ASSERT_TRUE(
            builder->LocateStaveTextItem(&item, 900, c.top, 980, c.top + 30, 25, kPageSpacing, 0, 0, 0));
        EXPECT_EQ(row, item.y) << c.name;
        builder.reset();
    }
}

// A piano prints a change once in a bar for its player, here under its left hand: the same words two spaces
// over its right hand, under the voice's words, are the voice's, printed where the piano prints its own.
TEST_F(TempoChangesUnderWordsTest, AChangeThePianoPrintsAgainUnderItsLeftHandIsTheVoicesOverThePiano)
{
    struct Case
    {
        const char* name;
        bool bBraced;      // the piano's hands one part
        const char* lower; // the words under the left hand
        int staff;         // the staff whose bar holds the change over the right hand
    };
    const Case cases[] = {
        {"the same change", true, "rit.", 0},
        {"the same change, the lower staves two players", false, "rit.", 1},
        {"another change", true, "a tempo", 1},
    };
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        SemPageServices services;
        for (int i = 0; i < 3; ++i) {
            RecognizedStaff staff;
            staff.nSystem = 0;
            staff.nLeft = 160;
            staff.nRight = 1760;
            services.staffData.staves.push_back(staff);
        }
        if (c.bBraced)
            services.pairLinks = {SemStaffPairLink{1, 2, 1, true}};
        semkit::SemTree tree(kEngineHeight, kImageHeight, kPageSpacing);
        OneSystem(tree, {100, 200, 280}, {{}});
        MakeBuilder();
        builder->Load(tree.Finish(), &widths, &heights, &services);
        ASSERT_TRUE(Bar(0, 0) && Bar(1, 0) && Bar(2, 0)) << c.name;
        ASSERT_EQ(Bar(1, 0)->GetStaff()->GetPart() == Bar(2, 0)->GetStaff()->GetPart(), c.bBraced) << c.name;
        CLoadSem::LyricLines lines;
        builder->ReadStaveTextReading(RowOfWords({{"Sleep,", 300}, {"my", 460}, {"dear", 560}}, 520), &lines,
                                      25, kPageSpacing, 0, 0, 0);
        builder->ReadStaveTextReading(RowOfWords({{"rit.", 900}}, 720), &lines, 25, kPageSpacing, 0, 0, 0);
        QList<Word> lower;
        for (const QString& word : QString::fromUtf8(c.lower).split(QLatin1Char(' ')))
            lower.append({word, lower.isEmpty() ? 900 : 940});
        builder->ReadStaveTextReading(RowOfWords(lower, 1250), &lines, 25, kPageSpacing, 0, 0, 0);
        builder->DropRowsOfStavesThatDoNotSing(&lines);
        builder->GiveTempoChangesUnderSungWordsToTheStaffAbove(lines);
        EXPECT_EQ(WordsIn(Bar(0, 0)).contains(QStringLiteral("rit.")), c.staff == 0) << c.name;
        EXPECT_EQ(WordsIn(Bar(1, 0)), c.staff == 1 ? QStringList{"rit."} : QStringList()) << c.name;
        EXPECT_EQ(WordsIn(Bar(2, 0)), QStringList{QString::fromUtf8(c.lower)}) << c.name;
        builder.reset();
    }
}

// "colla voce" printed on after a change on its row tells the accompanist to make the change with the voice:
// read as a tempo mark of the column, or a text, and a second text beside it, the row's words were lost.
TEST_F(TempoChangesTest, APartsWordsAfterAChangeOnItsRowMakeOneTextWithIt)
{
    struct Case
    {
        const char* name;
        bool bSong; // a voice over a piano (else two systems of one staff)
        int top;    // the row's page-image top
        int staff;  // the bar that holds the text
        int bar;
    };
    const Case cases[] = {
        // Two spaces under the piano's left hand (bottom line at row 1200), nothing under it.
        {"under the left hand", true, 1250, 2, 0},
        // Over the second system's staff (top line at row 1575), where a change alone is its tempo mark.
        {"over a system's staff", false, 1510, 0, 1},
    };
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = TwoSystems();
        if (c.bSong) {
            tree = semkit::SemTree(kEngineHeight, kImageHeight, kPageSpacing);
            OneSystem(tree, {100, 200, 280}, {{}});
        }
        MakeBuilder();
        builder->Load(tree.Finish(), &widths, &heights);
        ASSERT_TRUE(Bar(c.staff, c.bar)) << c.name;
        CLoadSem::LyricLines lines;
        builder->ReadStaveTextReading(
            RowOfWords({{"poco", 900, 16, 36}, {"rall.", 1000, 0, 40}, {"colla", 1140}, {"voce", 1280}},
                       c.top),
            &lines, 25, kPageSpacing, 0, 0, 0);
        builder->SettleTempoChanges();
        EXPECT_EQ(WordsIn(Bar(c.staff, c.bar)), QStringList{"poco rall. colla voce"}) << c.name;
        EXPECT_TRUE(MarksOf(Bar(c.staff, c.bar)).isEmpty()) << c.name;
        int filed = 0;
        for (const CLoadSem::LyricLine& line : lines)
            filed += line.syllables.size();
        EXPECT_EQ(filed, 0) << c.name;
        builder.reset();
    }
}

// A change printed under a staff with no staff close under it (a piano's under its left hand, far over the
// next system) was lost: read as a syllable and dropped with the staff's stray words.
TEST_F(TempoChangesTest, AChangeUnderAStaffWithNoStaffCloseUnderItIsThatStaffs)
{
    // One system as above; the words two spaces under the piano's lower staff (bottom line at row 1200),
    // and nothing under them on the page.
    semkit::SemTree tree(kEngineHeight, kImageHeight, kPageSpacing);
    OneSystem(tree, {100, 200, 280}, {{}});
    MakeBuilder();
    builder->Load(tree.Finish(), &widths, &heights);
    ASSERT_TRUE(Bar(2, 0));
    CLoadSem::LyricLines lines;
    builder->ReadStaveTextReading(RowOfWords({{"a", 900}, {"tempo", 940}}, 1250), &lines, 25, kPageSpacing, 0,
                                  0, 0);
    EXPECT_EQ(WordsIn(Bar(2, 0)), QStringList{"a tempo"});
    EXPECT_TRUE(MarksOf(Bar(0, 0)).isEmpty());
    int filed = 0;
    for (const CLoadSem::LyricLine& line : lines)
        filed += line.syllables.size();
    EXPECT_EQ(filed, 0);
}

} // namespace
