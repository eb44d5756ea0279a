#include "BuilderFixture.h"
#include "TextPassKit.h"

#include "recognition/builder/OcrTextReader.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/KindCode.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/spacing/CScGuideBar.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

using StaveTextWordsTest = BuilderTest;

struct Syllable
{
    QString text;
    int x;
    short verse;
};

QList<Syllable> SyllablesOf(CScBar* bar)
{
    QList<Syllable> syllables;
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        if (auto* lyric = qobject_cast<CScLyricMsg*>(sub))
            syllables.append({lyric->m_strText, lyric->GetPosX(), lyric->GetVerse()});
    }
    return syllables;
}

QStringList TextsOfVerse(QList<Syllable> syllables, short verse)
{
    std::stable_sort(syllables.begin(), syllables.end(),
                     [](const Syllable& a, const Syllable& b) { return a.x < b.x; });
    QStringList texts;
    for (const Syllable& s : syllables) {
        if (s.verse == verse)
            texts.append(s.text);
    }
    return texts;
}

TEST_F(StaveTextWordsTest, RenderedLyricsBecomeSyllablesInVersesAndDigitsABarNumber)
{
    semkit::SemTree tree = TwoSystems();
    MakeBuilder();
    builder->SetPagePieces({
        textkit::MakePiece(textkit::DrawText(QStringLiteral("Hal-le-lu-jah"), 40), 200, 520),
        textkit::MakePiece(textkit::DrawText(QStringLiteral("12"), 40), 900, 520),
        textkit::MakePiece(textkit::DrawText(QStringLiteral("sing praise"), 40), 200, 590),
        // Not routed to text reading: never painted.
        textkit::MakePiece(textkit::DrawText(QStringLiteral("Ghost"), 40), 200, 660),
    });
    builder->SetTextPieces({0, 1, 2});
    builder->Load(tree.Finish(), &widths, &heights);

    const QList<Syllable> syllables = SyllablesOf(Bar(0, 0));
    EXPECT_EQ(TextsOfVerse(syllables, 0), (QStringList{"Hal", "-", "le", "-", "lu", "-", "jah"}));
    EXPECT_EQ(TextsOfVerse(syllables, 1), (QStringList{"sing", "praise"}));
    EXPECT_EQ(syllables.size(), 9);

    QStringList barNumbers;
    for (CScObject* sub = builder->GetPage()->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* text = qobject_cast<CScTextMsg*>(sub);
        if (text && text->GetKind() == CScTextMsg::kKindBarNumber)
            barNumbers += text->GetLines();
    }
    EXPECT_EQ(barNumbers, QStringList{"12"});
}

TEST_F(StaveTextWordsTest, ThePageAfterOneWhoseNumbersWereReadLeavesNoDigitsOverTheScoresNumbers)
{
    // An earlier page's numbers were read: the score draws them. This page's own, over its systems, are not
    // read (none is printed there), and the digits the stave words caught ("00" of a "100") go all the same.
    semkit::SemTree tree = TwoSystems();
    MakeBuilder();
    score->GetHeadView()->SetViewFlag0(true);
    score->GetHeadView()->SetViewFlag4(true);
    builder->SetPagePieces({
        textkit::MakePiece(textkit::DrawText(QStringLiteral("Hal-le-lu-jah"), 40), 200, 520),
        textkit::MakePiece(textkit::DrawText(QStringLiteral("00"), 40), 900, 520),
    });
    builder->SetTextPieces({0, 1});
    builder->Load(tree.Finish(), &widths, &heights);
    QStringList digitTexts;
    for (CScObject* sub = builder->GetPage()->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* text = qobject_cast<CScTextMsg*>(sub);
        if (text && text->GetKind() == CScTextMsg::kKindBarNumber)
            digitTexts += text->GetLines();
    }
    EXPECT_TRUE(digitTexts.isEmpty()) << digitTexts.join(' ').toStdString();
    EXPECT_EQ(TextsOfVerse(SyllablesOf(Bar(0, 0)), 0),
              (QStringList{"Hal", "-", "le", "-", "lu", "-", "jah"}));
    // The score's own numbers stand where systems start.
    CScGuideBar* second = Bar(0, 0)->GetSuperGuideBar()->GetNextBar();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->FindSubObject(ScKind::kBarNumber), nullptr);
}

TEST_F(StaveTextWordsTest, TheStavePictureLeavesOutSpecksAndKeepsPunctuation)
{
    // The fixture's space is 63 pixels: specks are at most 6 pixels a side.
    semkit::SemTree tree = TwoSystems();
    MakeBuilder();
    builder->ApplySettings(0, true, false);
    QImage block(6, 6, QImage::Format_RGB32);
    block.fill(Qt::black);
    QImage stop(7, 7, QImage::Format_RGB32);
    stop.fill(Qt::black);
    // The stop ends the word, as a stop does: a speck with no letter near it is noise.
    const QImage word = textkit::DrawText(QStringLiteral("la"), 40);
    const int stopX = 200 + word.width() + 2;
    builder->SetPagePieces({
        textkit::MakePiece(word, 200, 520),
        textkit::MakePiece(block, 400, 530),
        textkit::MakePiece(stop, stopX, 530),
        textkit::MakePiece(block.copy(0, 0, 1, 1), 600, 530),
    });
    builder->SetTextPieces({0, 1, 2, 3});
    builder->Load(tree.Finish(), &widths, &heights);
    int top = 0, bottom = 0;
    builder->CalculateAllStaveBounds(&top, &bottom);
    QImage picture;
    ASSERT_TRUE(builder->CreateStaveTextImage(top, bottom, kPageSpacing, 0, 0, 0, &picture));
    const auto inked = [&](int left, int topRow, int width, int height) {
        int n = 0;
        for (int y = topRow; y < topRow + height; ++y)
            for (int x = left; x < left + width; ++x)
                n += picture.pixelIndex(x, y) == 1;
        return n;
    };
    EXPECT_GT(inked(200, 520, 60, 50), 100);
    EXPECT_EQ(inked(stopX, 530, 7, 7), 49);
    EXPECT_EQ(inked(400, 530, 6, 6), 0);
    EXPECT_EQ(inked(600, 530, 1, 1), 0);
}

TEST_F(StaveTextWordsTest, TheStavePictureGetsBackALetterTheEngineTookFromAWord)
{
    // Letters 30 by 40 pixels under the first system (a space of 63): the r between "rita" and "d." of
    // "ritard." is on the page but no piece, the engine took it for a rest. Over the next word a stem runs
    // through the row between two letters, and stays out.
    semkit::SemTree tree = TwoSystems();
    MakeBuilder();
    builder->ApplySettings(0, true, false);
    QImage letter(30, 40, QImage::Format_RGB32);
    letter.fill(Qt::black);
    SemPageServices services;
    services.pageBitmap = QImage(2450, kImageHeight, QImage::Format_Grayscale8);
    services.pageBitmap.fill(255);
    const QRect taken(236, 520, 28, 40);
    const QRect stem(636, 460, 4, 140);
    for (const QRect& box : {QRect(200, 520, 30, 40), taken, QRect(270, 520, 30, 40), QRect(600, 520, 30, 40),
                             stem, QRect(670, 520, 30, 40)}) {
        for (int y = box.top(); y <= box.bottom(); ++y)
            std::fill_n(services.pageBitmap.scanLine(y) + box.left(), box.width(), uchar{0});
    }
    builder->SetPagePieces({
        textkit::MakePiece(letter, 200, 520),
        textkit::MakePiece(letter, 270, 520),
        textkit::MakePiece(letter, 600, 520),
        textkit::MakePiece(letter, 670, 520),
    });
    builder->SetTextPieces({0, 1, 2, 3});
    builder->Load(tree.Finish(), &widths, &heights, &services);
    int top = 0, bottom = 0;
    builder->CalculateAllStaveBounds(&top, &bottom);
    QImage picture;
    ASSERT_TRUE(builder->CreateStaveTextImage(top, bottom, kPageSpacing, 0, 0, 0, &picture));
    const auto inked = [&](const QRect& box) {
        int n = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                n += picture.pixelIndex(x, y) == 1;
        return n;
    };
    EXPECT_EQ(inked(taken), taken.width() * taken.height());
    EXPECT_EQ(inked(stem), 0);
    EXPECT_EQ(inked(QRect(200, 520, 30, 40)), 30 * 40);
}

TEST_F(StaveTextWordsTest, WithoutTheLyricsFlagNoStaveWordIsRead)
{
    semkit::SemTree tree = TwoSystems();
    builder = std::make_unique<CLoadSem>(score.get(), kResolution, kResolution);
    builder->ApplySettings(0, true, false);
    builder->SetPagePieces({textkit::MakePiece(textkit::DrawText(QStringLiteral("word"), 40), 200, 520)});
    builder->SetTextPieces({0});
    builder->Load(tree.Finish(), &widths, &heights);
    EXPECT_TRUE(SyllablesOf(Bar(0, 0)).isEmpty());
}

TEST_F(StaveTextWordsTest, ConfidenceRescueKeepsOnlyWordsWhoseSymbolsAreAllSure)
{
    // A word read "ab" at the given word confidence, its symbols at the given confidences, then a sure
    // word "c" behind it whose symbol must never be counted as the first word's.
    struct Case
    {
        float word;
        float a;
        float b;
        QStringList expected;
    };
    const Case cases[] = {
        {60.5f, 10.0f, 10.0f, {"ab", "c"}}, // above 60: taken as read
        {60.0f, 60.0f, 60.0f, {"ab", "c"}}, // 60 is rescued, symbols at 60 are sure
        {55.0f, 90.0f, 59.0f, {"c"}},       // one unsure symbol drops the word
    };
    for (const Case& c : cases) {
        semkit::SemTree tree = TwoSystems();
        MakeBuilder();
        builder->Load(tree.Finish(), &widths, &heights);
        // The reading is given by hand through a picture-free engine: the walk itself is what is tested.
        OcrReading reading;
        reading.elements = {{QStringLiteral("ab"), c.word, 200, 520, 240, 550, OcrElement::kNoPointSize, 0},
                            {QStringLiteral("c"), 95.0f, 300, 520, 320, 550, OcrElement::kNoPointSize, 2}};
        reading.symbols = {{QStringLiteral("a"), c.a, 200, 520, 220, 550},
                           {QStringLiteral("b"), c.b, 220, 520, 240, 550},
                           {QStringLiteral("c"), 95.0f, 300, 520, 320, 550}};
        CLoadSem::LyricLines lines;
        builder->ReadStaveTextReading(reading, &lines, 25, kPageSpacing, 0, 0, 0);
        QStringList texts;
        for (const Syllable& s : SyllablesOf(Bar(0, 0)))
            texts.append(s.text);
        EXPECT_EQ(texts, c.expected) << c.word << " " << c.a << " " << c.b;
        builder.reset();
        score = std::make_unique<CScScore>();
    }
}

TEST_F(StaveTextWordsTest, DashesCutWordsIntoSyllablesWithTheirOwnBoxes)
{
    struct Case
    {
        QStringList symbols;
        QStringList expected;
    };
    const Case cases[] = {
        {{"s", "i", "n", "g", QString(QChar(0x2013))}, {"sing", "-"}},
        {{"-"}, {"-"}},
        {{"1", "2", "a"}, {"12a"}},
    };
    for (const Case& c : cases) {
        semkit::SemTree tree = TwoSystems();
        MakeBuilder();
        builder->Load(tree.Finish(), &widths, &heights);
        OcrReading reading;
        reading.elements = {{c.symbols.join(QString()), 95.0f, 200, 520, 200 + 20 * int(c.symbols.size()),
                             550, OcrElement::kNoPointSize, 0}};
        for (int i = 0; i < c.symbols.size(); ++i)
            reading.symbols.append({c.symbols[i], 95.0f, 200 + 20 * i, 520, 220 + 20 * i, 550});
        CLoadSem::LyricLines lines;
        builder->ReadStaveTextReading(reading, &lines, 25, kPageSpacing, 0, 0, 0);
        QStringList texts;
        for (const Syllable& s : SyllablesOf(Bar(0, 0)))
            texts.append(s.text);
        EXPECT_EQ(texts, c.expected) << c.symbols.join(QString()).toStdString();
        builder.reset();
        score = std::make_unique<CScScore>();
    }
}

// A verse number read apart from the verse's first word opens that word: as two syllables of one verse under
// one note, the number is drawn over the word. Read with its word, it keeps the printed space.
TEST_F(StaveTextWordsTest, AVerseNumberReadApartOpensTheWordRightAfterIt)
{
    struct Case
    {
        QString first;
        int nGapPixels; // between the first word's right and the second's left; a space is about 63
        QStringList expected;
    };
    const Case cases[] = {
        {"1.", 18, {"1. Wach"}},
        {"12.", 25, {"12. Wach"}},
        {"1.", 300, {"1.", "Wach"}}, // too far: a word of its own
        {"Ach.", 18, {"Ach.", "Wach"}}, // a word, not a number
        {"3.Kna", 300, {"3. Kna", "Wach"}}, // read as one word
    };
    for (const Case& c : cases) {
        semkit::SemTree tree = TwoSystems();
        MakeBuilder();
        builder->Load(tree.Finish(), &widths, &heights);
        OcrReading reading;
        const int numberRight = 200 + 20 * int(c.first.size());
        const int wordLeft = numberRight + c.nGapPixels;
        reading.elements = {{c.first, 95.0f, 200, 520, numberRight, 550, OcrElement::kNoPointSize, 0},
                            {QStringLiteral("Wach"), 95.0f, wordLeft, 520, wordLeft + 80, 550,
                             OcrElement::kNoPointSize, int(c.first.size())}};
        for (int i = 0; i < c.first.size(); ++i)
            reading.symbols.append({QString(c.first[i]), 95.0f, 200 + 20 * i, 520, 220 + 20 * i, 550});
        for (int i = 0; i < 4; ++i)
            reading.symbols.append({QString(QStringLiteral("Wach")[i]), 95.0f, wordLeft + 20 * i, 520,
                                    wordLeft + 20 * (i + 1), 550});
        CLoadSem::LyricLines lines;
        builder->ReadStaveTextReading(reading, &lines, 25, kPageSpacing, 0, 0, 0);
        QStringList texts;
        for (const Syllable& s : SyllablesOf(Bar(0, 0)))
            texts.append(s.text);
        EXPECT_EQ(texts, c.expected) << c.first.toStdString() << " gap " << c.nGapPixels;
        int filed = 0;
        for (const CLoadSem::LyricLine& line : lines)
            filed += line.syllables.size();
        EXPECT_EQ(filed, int(c.expected.size())) << c.first.toStdString() << " gap " << c.nGapPixels;
        builder.reset();
        score = std::make_unique<CScScore>();
    }
}

TEST_F(StaveTextWordsTest, MarksWithoutLettersExtenderLinesAndDynamicsMakeNoSyllablesAndBlanksAreCut)
{
    struct Case
    {
        QStringList symbols;
        QStringList expected;
    };
    const Case cases[] = {
        {{">"}, {}},
        {{"|", "?"}, {}},
        {{"_", "_", "_"}, {}},
        {{"w", "a", "s", "_", "_"}, {"was"}},
        {{"T", "o", "d", ",", "_", ".", "_"}, {"Tod,"}},
        {{"o", "h", "!"}, {"oh!"}},
        {{"~", "-", "l", "a"}, {"-", "la"}},
        {{"m", "f"}, {}},
        {{"p", "p"}, {}},
        {{"s", "f", "p", "p"}, {}},
        {{"s", "f", "z"}, {}},
        {{"o", "f"}, {"of"}},
        {{"u", "p"}, {"up"}},
        {{"P", "f"}, {"Pf"}},
        {{" ", "m", "e", "i"}, {"mei"}},
    };
    for (const Case& c : cases) {
        semkit::SemTree tree = TwoSystems();
        MakeBuilder();
        builder->Load(tree.Finish(), &widths, &heights);
        OcrReading reading;
        reading.elements = {{c.symbols.join(QString()), 95.0f, 200, 520, 200 + 20 * int(c.symbols.size()),
                             550, OcrElement::kNoPointSize, 0}};
        for (int i = 0; i < c.symbols.size(); ++i)
            reading.symbols.append({c.symbols[i], 95.0f, 200 + 20 * i, 520, 220 + 20 * i, 550});
        CLoadSem::LyricLines lines;
        builder->ReadStaveTextReading(reading, &lines, 25, kPageSpacing, 0, 0, 0);
        QStringList texts;
        for (const Syllable& s : SyllablesOf(Bar(0, 0)))
            texts.append(s.text);
        EXPECT_EQ(texts, c.expected) << c.symbols.join(QString()).toStdString();
        builder.reset();
        score = std::make_unique<CScScore>();
    }
}

struct ReadMark
{
    QString text;
    short kind;
    int x;
    int y;
};

QList<ReadMark> DynamicsOf(CScBar* bar)
{
    QList<ReadMark> marks;
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        if (auto* mark = qobject_cast<CScDynamicMsg*>(sub))
            marks.append({mark->GetDynamicText(), mark->GetDynamicKind(), mark->GetPosX(), mark->GetPosY()});
    }
    return marks;
}

TEST_F(StaveTextWordsTest, DynamicWordsBecomeTheBarsMarksAtTheirPlaceOncePerPlace)
{
    // Words read at 95 % (x, width 20 a letter; rows 700 to 730 below the staff, whose lines run from row
    // 394 to about 492, or 30 rows from the given top); the marks they must make.
    struct Word
    {
        QString text;
        int x;
        int top = 700;
    };
    struct Case
    {
        QList<Word> words;
        QList<QPair<QString, short>> marks;
    };
    const Case cases[] = {
        {{{"mf", 200}}, {{"mf", 5}}},
        {{{"pp", 200}}, {{"pp", 2}}},
        {{{"sfz", 200}}, {{"sfz", 9}}},
        // No kind of its own: its letters as free text.
        {{{"sfpp", 200}}, {{"sfpp", 0}}},
        // The mark font's s read as a capital.
        {{{"Sfz", 200}}, {{"sfz", 9}}},
        {{{"Sfpp", 200}}, {{"sfpp", 0}}},
        // The mark font's heavy p read as a capital.
        {{{"Pp", 200}}, {{"pp", 2}}},
        {{{"pPp", 200}}, {{"ppp", 1}}},
        {{{"P", 200}}, {{"p", 3}}},
        // Read twice at one place (two passes over the same print): one mark.
        {{{"f", 200}, {"f", 204}}, {{"f", 6}}},
        // Two marks of one bar, far apart.
        {{{"p", 200}, {"f", 900}}, {{"p", 3}, {"f", 6}}},
        // Words, not marks: no dynamic.
        {{{"of", 200}, {"Pf", 300}, {"Sfumato", 600}}, {}},
        {{{"Pop", 200}, {"Ppppp", 600}}, {}},
        // Read across the staff's lines (a clef's tail, a head and its stem): no mark.
        {{{"p", 200, 410}, {"f", 900, 445}}, {}},
        // Above the staff, clear of its lines: a mark.
        {{{"f", 200, 330}}, {{"f", 6}}},
        // The italic p of "poco" or "tempo" taken for a mark, the word going on right after it: no mark.
        {{{"p", 200}, {"oco", 220}}, {}},
        {{{"f", 200}, {"o", 220}}, {}},
        // A mark a word space before a word, or on another row, stays.
        {{{"p", 200}, {"dolce", 260}}, {{"p", 3}}},
        {{{"p", 200}, {"oco", 220, 760}}, {{"p", 3}}},
        // A hairpin's tip read with the mark it opens or closes at is no letter of it.
        {{{"p<", 200}}, {{"p", 3}}},
        {{{"=mf", 200}}, {{"mf", 5}}},
        // Nor is the dash, underscore or tilde the reader adds beside a bold italic mark.
        {{{"p_", 200}}, {{"p", 3}}},
        {{{"mp~", 200}}, {{"mp", 4}}},
        {{{"pp-", 200}}, {{"pp", 2}}},
        // The rest of an "fp" before a hairpin completes the mark; that of an "fz", no mark's letters, leaves
        // it as it is.
        {{{"f", 200}, {"p>", 220}}, {{"fp", 11}}},
        {{{"f", 200}, {"Zz", 220}}, {{"f", 6}}},
        // The z of an "fz" read apart from its f completes the mark; alone it makes none.
        {{{"f", 200}, {"z", 222}}, {{"fz", 12}}},
        {{{"z", 200}}, {}},
        // A heavy f read as a capital or small i before another f, or as I or J before a p, alone in its
        // row: the mark.
        {{{"If", 200}}, {{"ff", 7}}},
        {{{"if", 200}}, {{"ff", 7}}},
        {{{"Ip", 200}}, {{"fp", 11}}},
        {{{"Jp", 200}}, {{"fp", 11}}},
        {{{"iff", 200}}, {{"fff", 8}}},
        // The m of an "mf" read as an n; a heavy f alone read as a capital S, and two of them as the I
        // before another f and that S.
        {{{"nf", 200}}, {{"mf", 5}}},
        {{{"S", 200}}, {{"f", 6}}},
        {{{"IS", 200}}, {{"ff", 7}}},
        {{{"IS", 200}, {">", 280}}, {{"ff", 7}}},
        // The f of an "sfp" swallowed by the capital S beside it, a heavy p read as a capital, the f before
        // a z read as an i; a small "sp" is not taken for an "sfp".
        {{{"Sp", 200}}, {{"sfp", 14}}},
        {{{"Spp", 200}}, {{"sfpp", 0}}},
        {{{"JP", 200}}, {{"fp", 11}}},
        {{{"ip", 200}}, {{"fp", 11}}},
        {{{"riz", 200}}, {{"rfz", 0}}},
        {{{"siz", 200}}, {{"sfz", 9}}},
        {{{"sp", 200}}, {}},
        {{{"if", 200}, {"you", 300, 760}}, {{"ff", 7}}},
        // Alone among other marks and hairpins: a row of marks is no lyric row.
        {{{"If", 200}, {"Pp", 300}}, {{"ff", 7}, {"pp", 2}}},
        {{{"Jp", 200}, {">", 260}}, {{"fp", 11}}},
        // The same letters among the words of a lyric row are the word.
        {{{"if", 200}, {"you", 260}}, {}},
        {{{"and", 100}, {"If", 200}}, {}},
        {{{"Jp", 200}, {"so", 320}}, {}},
        {{{"nf", 200}, {"so", 280}}, {}},
        {{{"Sp", 200}, {"so", 280}}, {}},
        {{{"S", 200}, {"so", 240}}, {}},
        {{{"IS", 200}, {"it", 260}}, {}},
    };
    for (const Case& c : cases) {
        semkit::SemTree tree = TwoSystems();
        MakeBuilder();
        builder->Load(tree.Finish(), &widths, &heights);
        OcrReading reading;
        for (const Word& w : c.words) {
            reading.elements.append({w.text, 95.0f, w.x, w.top, w.x + 20 * int(w.text.size()), w.top + 30,
                                     OcrElement::kNoPointSize, int(reading.symbols.size())});
            for (int i = 0; i < w.text.size(); ++i)
                reading.symbols.append(
                    {QString(w.text[i]), 95.0f, w.x + 20 * i, w.top, w.x + 20 * i + 20, w.top + 30});
        }
        CLoadSem::LyricLines lines;
        builder->ReadStaveTextReading(reading, &lines, 25, kPageSpacing, 0, 0, 0);
        const QList<ReadMark> marks = DynamicsOf(Bar(0, 0));
        const std::string label = c.words.first().text.toStdString();
        ASSERT_EQ(marks.size(), c.marks.size()) << label;
        for (int i = 0; i < marks.size(); ++i) {
            EXPECT_EQ(marks[i].text, c.marks[i].first) << label;
            EXPECT_EQ(marks[i].kind, c.marks[i].second) << label;
            // The mark stands where its word was printed: its left edge, its baseline inside the word's box.
            CLoadSem::StaveTextItem item;
            const Word& w = c.words[i];
            ASSERT_TRUE(builder->LocateStaveTextItem(&item, w.x, w.top, w.x + 20, w.top + 30, 25, kPageSpacing, 0,
                                                     0, 0));
            EXPECT_EQ(marks[i].x, item.relX) << label;
            EXPECT_GT(marks[i].y, item.relY) << label;
            EXPECT_LE(marks[i].y, item.relY + item.modelHeight) << label;
        }
        // A mark is no syllable.
        for (const Syllable& s : SyllablesOf(Bar(0, 0)))
            for (const auto& mark : c.marks)
                EXPECT_NE(s.text, mark.first) << label;
        builder.reset();
        score = std::make_unique<CScScore>();
    }
}

// One print read twice, first with a letter short: the reading that holds the first one's letters and more
// takes its place, at its own left edge.
TEST_F(StaveTextWordsTest, AMarkReadAgainWithMoreLettersTakesThePlaceOfTheShorterReading)
{
    semkit::SemTree tree = TwoSystems();
    MakeBuilder();
    builder->Load(tree.Finish(), &widths, &heights);
    OcrReading reading;
    reading.elements.append({QStringLiteral("pp"), 95.0f, 220, 700, 260, 730, OcrElement::kNoPointSize, 0});
    reading.elements.append({QStringLiteral("sfpp"), 95.0f, 180, 700, 260, 730, OcrElement::kNoPointSize, 2});
    for (const QString letter : {"p", "p"})
        reading.symbols.append({letter, 95.0f, 220, 700, 240, 730});
    for (const QString letter : {"s", "f", "p", "p"})
        reading.symbols.append({letter, 95.0f, 180, 700, 200, 730});
    CLoadSem::LyricLines lines;
    builder->ReadStaveTextReading(reading, &lines, 25, kPageSpacing, 0, 0, 0);
    const QList<ReadMark> marks = DynamicsOf(Bar(0, 0));
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks[0].text, QStringLiteral("sfpp"));
    CLoadSem::StaveTextItem item;
    ASSERT_TRUE(builder->LocateStaveTextItem(&item, 180, 700, 260, 730, 25, kPageSpacing, 0, 0, 0));
    EXPECT_EQ(marks[0].x, item.relX);
}

// A mark set close after a bar line belongs to that bar, though the box the reader gives it reaches a
// little left of the line (the slanted descender of an italic p): the bar is found inside its letters, and
// the mark still stands at its box's left edge. One a little before the line stays in the bar before.
TEST_F(StaveTextWordsTest, AMarkCloseAfterABarLineIsTheMarkOfThatBar)
{
    const struct
    {
        int nFromLine; // the box's left edge from the bar line, page-image pixels
        int nBar;
    } cases[] = {{-6, 1}, {-2, 1}, {10, 1}, {-40, 0}, {-60, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nFromLine);
        semkit::SemTree tree(kEngineHeight, kImageHeight, kPageSpacing);
        OneSystem(tree, {100}, {{semkit::Barline(240)}, {semkit::Barline(440)}});
        MakeBuilder();
        builder->Load(tree.Finish(), &widths, &heights);
        ASSERT_NE(Bar(0, 1), nullptr);
        // The first column of the second bar on the mark's row.
        int line = -1;
        bool bFirst = false;
        for (int x = 0; x < 3000 && line < 0; ++x) {
            CLoadSem::StaveTextItem at;
            if (!builder->LocateStaveTextItem(&at, x, 700, x + 1, 730, 25, kPageSpacing, 0, 0, 0))
                continue;
            bFirst = bFirst || at.bar == Bar(0, 0);
            if (bFirst && at.bar == Bar(0, 1))
                line = x;
        }
        ASSERT_GT(line, 0);
        const int left = line + c.nFromLine;
        OcrReading reading;
        reading.elements.append(
            {QStringLiteral("pp"), 95.0f, left, 700, left + 40, 730, OcrElement::kNoPointSize, 0});
        reading.symbols.append({QStringLiteral("p"), 95.0f, left, 700, left + 20, 730});
        reading.symbols.append({QStringLiteral("p"), 95.0f, left + 20, 700, left + 40, 730});
        CLoadSem::LyricLines lines;
        builder->ReadStaveTextReading(reading, &lines, 25, kPageSpacing, 0, 0, 0);
        const QList<ReadMark> marks = DynamicsOf(Bar(0, c.nBar));
        ASSERT_EQ(marks.size(), 1);
        EXPECT_TRUE(DynamicsOf(Bar(0, 1 - c.nBar)).isEmpty());
        EXPECT_EQ(marks[0].text, QStringLiteral("pp"));
        // At its box's left edge, in the frame of its bar.
        CLoadSem::StaveTextItem item;
        ASSERT_TRUE(
            builder->LocateStaveTextItem(&item, left, 700, left + 40, 730, 25, kPageSpacing, 0, 0, 0));
        EXPECT_EQ(marks[0].x + Bar(0, c.nBar)->GetPosX(), item.relX + item.bar->GetPosX());
        builder.reset();
        score = std::make_unique<CScScore>();
    }
}

TEST_F(StaveTextWordsTest, AHeadingReadWordByWordAboveTheFirstBarBecomesItsTempoMark)
{
    // Words of one row, 60 pixels apart from x 200, at the given rows (the staff's lines run from row 394
    // to about 492); whether they make the first bar's tempo mark.
    struct Case
    {
        QStringList words;
        int top;
        bool heading;
    };
    const Case cases[] = {
        {{"Sehr", "schnell"}, 330, true},
        {{"Very", "fast", "and", "light"}, 330, true},
        {{"Sehr", "innig"}, 330, false}, // no heading term
        {{"Sehr", "schnell"}, 100, false}, // among the title lines
        {{"Sehr", "schnell"}, 520, false}, // below the staff: words to be sung
    };
    for (const Case& c : cases) {
        semkit::SemTree tree = TwoSystems();
        MakeBuilder();
        builder->Load(tree.Finish(), &widths, &heights);
        OcrReading reading;
        for (int w = 0; w < c.words.size(); ++w) {
            const QString& text = c.words[w];
            const int x = 200 + 60 * w * 2;
            reading.elements.append({text, 95.0f, x, c.top, x + 20 * int(text.size()), c.top + 30,
                                     OcrElement::kNoPointSize, int(reading.symbols.size())});
            for (int i = 0; i < text.size(); ++i)
                reading.symbols.append({QString(text[i]), 95.0f, x + 20 * i, c.top, x + 20 * i + 20, c.top + 30});
        }
        CLoadSem::LyricLines lines;
        builder->ReadStaveTextReading(reading, &lines, 25, kPageSpacing, 0, 0, 0);
        builder->TakeTempoHeadingsFromSyllables(&lines);
        CScGuideBar* column = Bar(0, 0)->GetSuperGuideBar();
        auto* tempo = column ? qobject_cast<CScTempoMsg*>(column->FindSubObject(ScKind::kTempo)) : nullptr;
        const std::string label = c.words.join(' ').toStdString() + " at " + std::to_string(c.top);
        EXPECT_EQ(tempo != nullptr, c.heading) << label;
        QStringList left;
        for (const Syllable& s : SyllablesOf(Bar(0, 0)))
            left.append(s.text);
        if (c.heading) {
            EXPECT_EQ(tempo->GetLabel(), c.words.join(' ')) << label;
            EXPECT_TRUE(left.isEmpty()) << label;
        } else {
            EXPECT_EQ(left, c.words) << label;
        }
        builder.reset();
        score = std::make_unique<CScScore>();
    }
}

// A heading's first word was the tempo mark and the rest of its row lyrics, lost to the export ("Allegretto"
// of "Allegretto con moto"); the number of its metronome mark, whose note the engine takes, made no value.
TEST_F(StaveTextWordsTest, TheWordsAndNumberAfterAHeadingWordOnItsRowAreTheHeadings)
{
    // Words of one row over the first bar (its staff's lines run from row 394 to about 492, a space is about
    // 25 pixels), each after the one before at the gap given; the mark they make and the syllables left.
    struct Word
    {
        QString text;
        int gap;
    };
    struct Case
    {
        QVector<Word> words;
        QString label;
        int value; // -1: the words alone
        bool brackets;
        QStringList syllables;
        int played; // the page's number, else the heading's words' usual value
    };
    const Case cases[] = {
        {{{"Allegretto", 0}, {"con", 10}, {"moto", 10}}, "Allegretto con moto", -1, false, {}, 76},
        // The words after the first change its tempo, unless the page prints a number.
        {{{"Allegro", 0}, {"molto", 10}}, "Allegro molto", -1, false, {}, 124},
        {{{"Allegro", 0}, {"molto", 10}, {"(132)", 75}}, "Allegro molto", 132, true, {}, 132},
        {{{"Allegretto", 0}, {"84)", 75}}, "Allegretto", 84, true, {}, 84},
        // The metronome's note read as a letter after its bracket is neither a word of the heading nor its
        // end.
        {{{"Allegretto", 0}, {"(J", 10}, {"84)", 45}}, "Allegretto", 84, true, {}, 84},
        {{{"Andante", 0}, {"con", 10}, {"=72", 75}}, "Andante con", 72, false, {}, 72},
        // Sehr is no heading word of its own: the phrase of the row holds the heading term.
        {{{"Sehr", 0}, {"schnell", 10}, {"(120)", 75}}, "Sehr schnell", 120, true, {}, 120},
        // A word farther off than a word space is none of the heading's, nor a number past a metronome's.
        {{{"Andante", 0}, {"la", 60}}, "Andante", -1, false, {"la"}, 56},
        {{{"Andante", 0}, {"84)", 150}}, "Andante", -1, false, {"84)"}, 56},
    };
    for (const Case& c : cases) {
        semkit::SemTree tree = TwoSystems();
        MakeBuilder();
        builder->Load(tree.Finish(), &widths, &heights);
        OcrReading reading;
        int x = 200;
        QStringList said;
        for (const Word& word : c.words) {
            x += word.gap;
            const int width = 20 * int(word.text.size());
            reading.elements.append({word.text, 95.0f, x, 330, x + width, 360, OcrElement::kNoPointSize,
                                     int(reading.symbols.size())});
            for (int i = 0; i < word.text.size(); ++i)
                reading.symbols.append({QString(word.text[i]), 95.0f, x + 20 * i, 330, x + 20 * i + 20, 360});
            x += width;
            said.append(word.text);
        }
        CLoadSem::LyricLines lines;
        builder->ReadStaveTextReading(reading, &lines, 25, kPageSpacing, 0, 0, 0);
        builder->TakeTempoHeadingsFromSyllables(&lines);
        const std::string name = said.join(' ').toStdString();
        CScGuideBar* column = Bar(0, 0)->GetSuperGuideBar();
        auto* tempo = column ? qobject_cast<CScTempoMsg*>(column->FindSubObject(ScKind::kTempo)) : nullptr;
        ASSERT_NE(tempo, nullptr) << name;
        EXPECT_EQ(QString(tempo->GetLabel()), c.label) << name;
        EXPECT_EQ(tempo->IsSymbolVisible(), c.value > 0) << name;
        EXPECT_EQ(tempo->GetPlayValue(), c.played) << name;
        if (c.value > 0) {
            EXPECT_EQ(tempo->GetPlayValue(), c.value) << name;
            EXPECT_EQ(QString(tempo->GetTempoValueString()), QString::number(c.value)) << name;
            EXPECT_EQ(tempo->IsBraceVisible(), c.brackets) << name;
        }
        QStringList left;
        for (const Syllable& s : SyllablesOf(Bar(0, 0)))
            left.append(s.text);
        EXPECT_EQ(left, c.syllables) << name;
        builder.reset();
        score = std::make_unique<CScScore>();
    }
}

// A choir's dynamics stand over their staves, under the words of the staff above: filed with the staff
// above, each was exported one part too high.
TEST_F(StaveTextWordsTest, AMarkUnderTheWordsOfASungStaffIsTheMarkOfTheStaffBelow)
{
    // One system of two staves (page-image rows 394 to about 492, and 709 to about 807; a space is about
    // 25 pixels), two bars each (the bar line at page column about 945). The words read under the upper
    // staff's first bar, and a "pp" at the column and row given.
    struct Case
    {
        const char* name;
        QStringList words;
        int wordsTop;
        int markX;
        int markTop;
        int markStaff; // the staff the mark is filed with
    };
    const Case cases[] = {
        {"under sung words", {"Sleep,", "my", "dear"}, 520, 700, 640, 1},
        // A word read lower down in the bar (ink at the next staff's top read as one) is in no row of the
        // mark.
        {"under sung words, a word read under it", {"Sleep,", "my", "dear", "TOT"}, 520, 700, 620, 1},
        // Where the staff rests, its words elsewhere in the system tell where they stand.
        {"under the row of the staff's words, in a bar without words",
         {"Sleep,", "my", "dear"},
         520,
         1200,
         640,
         1},
        {"no words over it", {}, 520, 700, 640, 0},
        {"beside the words, in their row", {"Sleep,", "my", "dear"}, 520, 700, 525, 0},
        // Strokes and wedges read as letters are no sung words: a quartet's staff keeps its marks under it.
        {"under marks read as letters", {"i", "V", "Y"}, 520, 700, 640, 0},
    };
    for (const Case& c : cases) {
        semkit::SemTree tree(kEngineHeight, kImageHeight, kPageSpacing);
        const int system = tree.AddSystem(100, 40, 400, 144);
        for (int top : {100, 180}) {
            const int staff = tree.AddStaff(system, top, kStaffSize);
            tree.AddBar(system, staff, {semkit::Barline(240)});
            tree.AddBar(system, staff, {});
        }
        MakeBuilder();
        builder->Load(tree.Finish(), &widths, &heights);
        OcrReading reading;
        int x = 300;
        for (int w = 0; w < c.words.size(); ++w) {
            const QString& word = c.words[w];
            const int width = 20 * int(word.size());
            // The fourth word stands lower, its foot on the next staff's top line, under the mark.
            const int top = w == 3 ? 680 : c.wordsTop;
            reading.elements.append({word, 95.0f, x, top, x + width, top + 30, OcrElement::kNoPointSize,
                                     int(reading.symbols.size())});
            for (int i = 0; i < word.size(); ++i)
                reading.symbols.append({QString(word[i]), 95.0f, x + 20 * i, top, x + 20 * i + 20, top + 30});
            x += width + 40;
        }
        const int x0 = c.markX;
        reading.elements.append({QStringLiteral("pp"), 95.0f, x0, c.markTop, x0 + 40, c.markTop + 30,
                                 OcrElement::kNoPointSize, int(reading.symbols.size())});
        reading.symbols.append({QStringLiteral("p"), 95.0f, x0, c.markTop, x0 + 20, c.markTop + 30});
        reading.symbols.append({QStringLiteral("p"), 95.0f, x0 + 20, c.markTop, x0 + 40, c.markTop + 30});
        // The reading's passes in the order the page's reading runs them.
        CLoadSem::LyricLines lines;
        builder->ReadStaveTextReading(reading, &lines, 25, kPageSpacing, 0, 0, 0);
        builder->DropLoneMarkSyllables(&lines);
        builder->DropRowsOfStavesThatDoNotSing(&lines);
        builder->GiveMarksUnderSungWordsToTheStaffBelow(lines);
        // The bar of the mark's column, as the reader filed it.
        CLoadSem::StaveTextItem item;
        ASSERT_TRUE(builder->LocateStaveTextItem(&item, x0, c.markTop, x0 + 40, c.markTop + 30, 25,
                                                 kPageSpacing, 0, 0, 0));
        ASSERT_EQ(item.bar->GetSuperSystemStaff(), Bar(0, 0)->GetSuperSystemStaff()) << c.name;
        const int column = item.bar == Bar(0, 0) ? 0 : 1;
        ASSERT_EQ(column, c.markX > 945 ? 1 : 0) << c.name;
        const QList<ReadMark> marks = DynamicsOf(Bar(c.markStaff, column));
        ASSERT_EQ(marks.size(), 1) << c.name;
        EXPECT_EQ(marks[0].text, QStringLiteral("pp")) << c.name;
        for (int staff = 0; staff < 2; ++staff) {
            for (int bar = 0; bar < 2; ++bar) {
                if (staff != c.markStaff || bar != column) {
                    EXPECT_TRUE(DynamicsOf(Bar(staff, bar)).isEmpty()) << c.name;
                }
            }
        }
        // It stays where it was printed on the page.
        EXPECT_EQ(CLoadSem::GetBarOrigin(Bar(c.markStaff, column)).x() + marks[0].x, item.x) << c.name;
        builder.reset();
        score = std::make_unique<CScScore>();
    }
}

TEST_F(StaveTextWordsTest, WordsReadFromTheClefAtTheSystemsStartMakeNoSyllable)
{
    // One system whose first bar holds a half note at page column about 472 (the staff starts at 157, its
    // lines run from row 394 to about 492, a space is about 25 pixels). The reader's words: box and whether
    // each stays a syllable.
    struct Word
    {
        QString text;
        int x;
        int top;
        int bottom;
        bool syllable;
    };
    const Word words[] = {
        {QStringLiteral("\u00e9"), 165, 360, 540, false}, // a treble clef from above the staff to below it
        {QStringLiteral("yi,"), 165, 410, 470, false},    // a bass clef
        {QStringLiteral("la"), 455, 520, 550, true},      // under the note
        {QStringLiteral("O"), 400, 520, 550, true},       // beyond two spaces from the start
        {QStringLiteral("12"), 160, 520, 550, false},     // digits: the bar number, not dropped
        {QStringLiteral("Ach"), 165, 560, 590, true},     // three spaces below the staff: no clef's
    };
    semkit::SemTree tree(kEngineHeight, kImageHeight, kPageSpacing);
    const int system = tree.AddSystem(100, 40, 400, 64);
    const int staff = tree.AddStaff(system, 100, kStaffSize);
    tree.AddBar(system, staff, {semkit::Chord(80, false, 2, {0}), semkit::Barline(400)});
    MakeBuilder();
    builder->Load(tree.Finish(), &widths, &heights);
    OcrReading reading;
    QStringList expected;
    for (const Word& w : words) {
        const int width = 20 * int(w.text.size());
        reading.elements.append(
            {w.text, 95.0f, w.x, w.top, w.x + width, w.bottom, OcrElement::kNoPointSize, int(reading.symbols.size())});
        for (int i = 0; i < w.text.size(); ++i)
            reading.symbols.append({QString(w.text[i]), 95.0f, w.x + 20 * i, w.top, w.x + 20 * i + 20, w.bottom});
        if (w.syllable)
            expected.append(w.text);
    }
    CLoadSem::LyricLines lines;
    builder->ReadStaveTextReading(reading, &lines, 25, kPageSpacing, 0, 0, 0);
    QStringList made;
    for (const Syllable& s : SyllablesOf(Bar(0, 0)))
        made.append(s.text);
    std::sort(made.begin(), made.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(made, expected);
    // The bar number is a text of the page.
    int numbers = 0;
    for (CScObject* sub = builder->GetPage()->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* text = qobject_cast<CScTextMsg*>(sub);
        numbers += text && text->GetKind() == CScTextMsg::kKindBarNumber ? 1 : 0;
    }
    EXPECT_EQ(numbers, 1);
}

TEST(LyricRows, SyllablesJoinTheFirstRowTheyFitAndRowsWidenAsTheyGrow)
{
    CScLyricMsg first, joins, apart;
    CLoadSem::LyricLines lines;
    // The band is text top + 4 to text top + height.
    CLoadSem::FileLyricSyllable(&lines, &first, 96, 104);  // band (100, 200), tolerance 40
    CLoadSem::FileLyricSyllable(&lines, &joins, 146, 114); // (150, 260) starts above 160: joins, widens
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.front().top, 100);
    EXPECT_EQ(lines.front().bottom, 260);
    CLoadSem::LyricLines other;
    CLoadSem::FileLyricSyllable(&other, &first, 96, 104);
    CLoadSem::FileLyricSyllable(&other, &apart, 166, 84); // (170, 250): a row of its own
    EXPECT_EQ(other.size(), 2u);
}

TEST(StaveWordTests, PerformanceAndJumpWords)
{
    struct Case
    {
        const char* text;
        bool performance;
        bool jump;
    };
    const Case cases[] = {
        {"", false, false},           {"ALLEGRO", true, false},     {"hand", false, false},
        {"Allegretto", false, false}, {"To Coda", true, true},      {"Codas", true, false},
        {"D.C.", false, false},       {"D.C.al Fine", false, true}, {"Segno", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CLoadSem::IsTempoOrExpressionText(QString::fromUtf8(c.text)), c.performance) << c.text;
        EXPECT_EQ(CLoadSem::IsJumpText(QString::fromUtf8(c.text)), c.jump) << c.text;
    }
}

TEST_F(StaveTextWordsTest, StaveBottomLeavesRoomForLyricsAndStaysOnThePage)
{
    struct Case
    {
        std::vector<int> tops; // system tops, engine units (model = 4 x)
        int bottom;            // expected stave bottom, model units
    };
    // A system at engine top t has its top line at model 4 t and a staff 96 high (24 points). One
    // system: bottom = last top line + 2.5 x 96. Gaps are (next top line - 96) - top line - 2 x 96.
    const Case cases[] = {
        {{100}, 400 + 240},
        {{100, 200}, 800 + 96 + 134},       // one gap of 112: trunc(1.2 x 112)
        {{100, 200, 375}, 1500 + 96 + 412}, // gaps 112 and 412: 412 > 1.5 x 262 gives the maximum
        {{100, 172}, 688 + 240},            // a gap of 0 is left out: the one-system rule
    };
    for (const Case& c : cases) {
        semkit::SemTree tree = DefaultTree();
        for (int top : c.tops) {
            const int system = tree.AddSystem(top, 40, 400, 64);
            tree.AddBar(system, tree.AddStaff(system, top, kStaffSize), {});
        }
        score = std::make_unique<CScScore>();
        score->GetHeadSize()->SetPrintPaperWidth(210);
        score->GetHeadSize()->SetPrintPaperHeight(297);
        Build(tree);
        int top = 0, bottom = 0;
        builder->CalculateAllStaveBounds(&top, &bottom);
        EXPECT_EQ(top, 4 * c.tops.front() - 96) << c.tops.size();
        EXPECT_EQ(bottom, qMin(c.bottom, builder->GetPage()->GetHeight())) << c.tops.size();
    }
    // Far down the page the bottom is clamped to the page height.
    semkit::SemTree tree = DefaultTree();
    const int system = tree.AddSystem(850, 40, 400, 64);
    tree.AddBar(system, tree.AddStaff(system, 850, kStaffSize), {});
    score = std::make_unique<CScScore>();
    Build(tree);
    int top = 0, bottom = 0;
    builder->CalculateAllStaveBounds(&top, &bottom);
    EXPECT_EQ(bottom, builder->GetPage()->GetHeight());
}

TEST_F(StaveTextWordsTest, PicturePathsLieInAPrivateFolderThatKeepsOnlyTheLatestPicture)
{
    MakeBuilder();
    const QString first = builder->GetRecognitionImagePath(QStringLiteral("a.bmp"));
    ASSERT_FALSE(first.isEmpty());
    EXPECT_FALSE(first.startsWith(QDir::currentPath() + QLatin1Char('/')));
    EXPECT_EQ(QFileInfo(QFileInfo(first).path()).permissions() & (QFile::ReadOther | QFile::WriteOther), 0);
    QFile file(first);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString second = builder->GetRecognitionImagePath(QStringLiteral("b.bmp"));
    EXPECT_EQ(QFileInfo(second).path(), QFileInfo(first).path());
    EXPECT_FALSE(QFileInfo::exists(first));
    // Another page's builder never shares the folder.
    CLoadSem other(score.get(), kResolution, kResolution);
    EXPECT_NE(QFileInfo(other.GetRecognitionImagePath(QStringLiteral("a.bmp"))).path(),
              QFileInfo(first).path());
}

TEST_F(StaveTextWordsTest, ALanguageTesseractCannotLoadLeavesThePageWithoutTexts)
{
    kit::PrivateSettingsStore store;
    ASSERT_TRUE(store.IsValid());
    QSettings(QStringLiteral("MorvaneHaus"), QStringLiteral("Cantivo"))
        .setValue(QStringLiteral("RecognitionLanguage"), QStringLiteral("xx-none"));
    EXPECT_EQ(CLoadSem::GetRecognitionLanguage(), QStringLiteral("xx-none"));
    semkit::SemTree tree = TwoSystems();
    MakeBuilder();
    builder->SetPagePieces({textkit::MakePiece(textkit::DrawText(QStringLiteral("word"), 40), 200, 520)});
    builder->SetTextPieces({0});
    builder->Load(tree.Finish(), &widths, &heights);
    EXPECT_TRUE(SyllablesOf(Bar(0, 0)).isEmpty());
    EXPECT_TRUE(Bar(0, 0)); // the rest of the page is built as usual
}

TEST(TextRecognitionSetUp, DataFolderFallsBackToTheEnvironmentAndTheSystemAndEnglishIsTheDefault)
{
    const QByteArray saved = qgetenv("TESSDATA_PREFIX");
    QTemporaryDir own;
    qputenv("TESSDATA_PREFIX", own.path().toLocal8Bit());
    EXPECT_EQ(CLoadSem::GetTessdataPath(), own.path());
    qunsetenv("TESSDATA_PREFIX");
    const QString system = CLoadSem::GetTessdataPath();
    EXPECT_TRUE(QFileInfo::exists(system + QStringLiteral("/eng.traineddata"))) << system.toStdString();
    if (!saved.isEmpty())
        qputenv("TESSDATA_PREFIX", saved);

    EXPECT_EQ(CLoadSem::GetRecognitionLanguage(), QStringLiteral("eng"));
    OcrTextReader reader;
    EXPECT_TRUE(reader.Init(system, CLoadSem::GetRecognitionLanguage()));
    OcrTextReader missing;
    EXPECT_FALSE(missing.Init(system, QStringLiteral("xx-no-such")));
    // An unreadable picture is refused, and nothing is read.
    EXPECT_FALSE(reader.SetImageFile(QStringLiteral("/nonexistent/picture.bmp")));
    OcrReading reading;
    EXPECT_FALSE(reader.ReadElements(OcrTextReader::kLevelWord, &reading));
}

TEST(TextRecognitionSetUp, APartOfAPictureIsReadAsItsGreyConversionWhateverItsFormatAndAtItsPlace)
{
    OcrTextReader reader;
    ASSERT_TRUE(reader.Init(CLoadSem::GetTessdataPath(), QStringLiteral("eng")));
    // A word inside a page whose width and part are no multiples of four (the engine's rows are words of
    // four grey or 32 one-bit pixels): the passes' two-colour indexed form, the same with the table the other
    // way round (both handed over at one bit a pixel), its grey and its 32-bit forms.
    const QImage word = textkit::DrawText(QStringLiteral("Morning"), 40);
    QImage indexed(401, 130, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    indexed.fill(0);
    for (int y = 0; y < word.height(); ++y)
        for (int x = 0; x < word.width(); ++x)
            indexed.scanLine(41 + y)[37 + x] = qGray(word.pixel(x, y)) < 128 ? 1 : 0;
    QImage reversed = indexed.copy();
    reversed.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < reversed.height(); ++y)
        for (int x = 0; x < reversed.width(); ++x)
            reversed.scanLine(y)[x] ^= 1;
    const QImage pictures[] = {indexed, reversed, indexed.convertToFormat(QImage::Format_Grayscale8),
                               indexed.convertToFormat(QImage::Format_RGB32)};
    const QRect part(29, 30, 301, 95);
    OcrElement first;
    for (const QImage& picture : pictures) {
        SCOPED_TRACE(picture.format());
        ASSERT_TRUE(reader.SetPicture(picture, part));
        ASSERT_TRUE(reader.Recognize());
        OcrReading reading;
        ASSERT_TRUE(reader.ReadElements(OcrTextReader::kLevelWord, &reading));
        ASSERT_EQ(reading.elements.size(), 1);
        const OcrElement& element = reading.elements[0];
        EXPECT_EQ(element.text, QStringLiteral("Morning"));
        // Boxes are in the page's pixels: the word starts right of its place, not at the part's edge.
        EXPECT_GE(element.left, 37);
        EXPECT_LT(element.left, 37 + 10);
        EXPECT_GE(element.top, 41);
        if (&picture == &pictures[0]) {
            first = element;
            continue;
        }
        EXPECT_EQ(element.left, first.left);
        EXPECT_EQ(element.top, first.top);
        EXPECT_EQ(element.right, first.right);
        EXPECT_EQ(element.bottom, first.bottom);
        EXPECT_EQ(element.fConfidence, first.fConfidence);
    }
    // A part outside the picture hands nothing over.
    EXPECT_FALSE(reader.SetPicture(indexed, QRect(500, 0, 20, 20)));
    OcrReading none;
    EXPECT_FALSE(reader.ReadElements(OcrTextReader::kLevelWord, &none));
}

TEST(TextRecognitionSetUp, AGreyPartIsReadAsTheEngineThresholdsItWhetherBlackAndWhiteMostlyDarkOrShaded)
{
    // The 32-bit form always goes over as grey for the engine to threshold; the grey form must read the
    // same, whether it is handed over at one bit (black and white, mostly paper) or as grey (a mostly dark
    // part, whose measured threshold takes the paper for the print, and a shaded one).
    OcrTextReader reader;
    ASSERT_TRUE(reader.Init(CLoadSem::GetTessdataPath(), QStringLiteral("eng")));
    const QImage shaded = textkit::DrawText(QStringLiteral("Morning"), 40).convertToFormat(QImage::Format_Grayscale8);
    QImage sharp = shaded.copy();
    for (int y = 0; y < sharp.height(); ++y)
        for (int x = 0; x < sharp.width(); ++x)
            sharp.scanLine(y)[x] = sharp.scanLine(y)[x] < 128 ? 0x00 : 0xFF;
    // The word beside a black field twice its width.
    QImage dark(3 * sharp.width(), sharp.height(), QImage::Format_Grayscale8);
    dark.fill(0);
    for (int y = 0; y < sharp.height(); ++y)
        std::memcpy(dark.scanLine(y), sharp.constScanLine(y), static_cast<size_t>(sharp.width()));
    const struct
    {
        const char* name;
        const QImage* picture;
        bool bRead;
    } cases[] = {{"black and white", &sharp, true}, {"mostly dark", &dark, false}, {"shaded", &shaded, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OcrReading readings[2];
        bool read[2] = {false, false};
        const QImage forms[2] = {*c.picture, c.picture->convertToFormat(QImage::Format_RGB32)};
        for (int f = 0; f < 2; ++f) {
            ASSERT_TRUE(reader.SetPicture(forms[f], forms[f].rect()));
            ASSERT_TRUE(reader.Recognize());
            read[f] = reader.ReadElements(OcrTextReader::kLevelWord, &readings[f]);
        }
        EXPECT_EQ(read[0], read[1]);
        EXPECT_EQ(read[0] && readings[0].elements.first().text == QStringLiteral("Morning"), c.bRead);
        ASSERT_EQ(readings[0].elements.size(), readings[1].elements.size());
        for (int e = 0; e < readings[0].elements.size(); ++e) {
            const OcrElement& a = readings[0].elements[e];
            const OcrElement& b = readings[1].elements[e];
            EXPECT_EQ(a.text, b.text);
            EXPECT_EQ(QRect(QPoint(a.left, a.top), QPoint(a.right, a.bottom)),
                      QRect(QPoint(b.left, b.top), QPoint(b.right, b.bottom)));
            EXPECT_EQ(a.fConfidence, b.fConfidence);
        }
        ASSERT_EQ(readings[0].symbols.size(), readings[1].symbols.size());
        for (int s = 0; s < readings[0].symbols.size(); ++s) {
            EXPECT_EQ(readings[0].symbols[s].text, readings[1].symbols[s].text);
            EXPECT_EQ(readings[0].symbols[s].fConfidence, readings[1].symbols[s].fConfidence);
        }
    }
}

TEST(TextRecognitionSetUp, OnlyDarkPrintOnLightPaperIsReadALightWordOnADarkFieldIsNotReadAgainInverted)
{
    // The engine's second reading of every unsure line in inverted brightness costs time and only ever
    // kept stray marks on our pages: the reader reads the print as it stands.
    OcrTextReader reader;
    ASSERT_TRUE(reader.Init(CLoadSem::GetTessdataPath(), QStringLiteral("eng")));
    const QImage word = textkit::DrawText(QStringLiteral("Morning"), 40).convertToFormat(QImage::Format_Grayscale8);
    QImage inverted = word.copy();
    inverted.invertPixels();
    const struct
    {
        const QImage* picture;
        bool bRead;
    } cases[] = {{&word, true}, {&inverted, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bRead ? "dark on light" : "light on dark");
        ASSERT_TRUE(reader.SetPicture(*c.picture, c.picture->rect()));
        ASSERT_TRUE(reader.Recognize());
        EXPECT_EQ(reader.GetUTF8Text().contains(QStringLiteral("Morning")), c.bRead);
    }
}

TEST(TextRecognitionSetUp, ARunsReaderIsKeptForTheNextRunOfTheSameLanguageAndDataWithoutItsPicture)
{
    OcrTextReader::ReleaseKept();
    const QString data = CLoadSem::GetTessdataPath();
    std::unique_ptr<OcrTextReader> first = OcrTextReader::Take(data, QStringLiteral("eng"));
    ASSERT_TRUE(first && first->IsReady());
    QImage picture(textkit::DrawText(QStringLiteral("word"), 40));
    ASSERT_TRUE(first->SetPicture(picture, picture.rect()));
    ASSERT_TRUE(first->Recognize());
    const OcrTextReader* kept = first.get();
    OcrTextReader::GiveBack(std::move(first));

    std::unique_ptr<OcrTextReader> second = OcrTextReader::Take(data, QStringLiteral("eng"));
    EXPECT_EQ(second.get(), kept);
    // The picture of the run before is gone: nothing is read until a new one is handed over.
    OcrReading reading;
    EXPECT_FALSE(second->ReadElements(OcrTextReader::kLevelWord, &reading));
    EXPECT_TRUE(second->GetUTF8Text().isEmpty());
    // Taken, it is no longer kept: a run beside it starts its own.
    std::unique_ptr<OcrTextReader> beside = OcrTextReader::Take(data, QStringLiteral("eng"));
    ASSERT_TRUE(beside);
    EXPECT_NE(beside.get(), kept);
    OcrTextReader::GiveBack(std::move(second));
    // Another language or another data folder starts a new reader; a refused language gives none.
    QTemporaryDir copy;
    ASSERT_TRUE(QFile::copy(data + QStringLiteral("/eng.traineddata"),
                            copy.path() + QStringLiteral("/eng.traineddata")));
    std::unique_ptr<OcrTextReader> other = OcrTextReader::Take(copy.path(), QStringLiteral("eng"));
    ASSERT_TRUE(other);
    EXPECT_NE(other.get(), kept);
    OcrTextReader::GiveBack(std::move(other));
    EXPECT_FALSE(OcrTextReader::Take(data, QStringLiteral("xx-no-such")));
    OcrTextReader::ReleaseKept();
}

} // namespace
