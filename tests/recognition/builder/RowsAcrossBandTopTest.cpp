#include "BuilderFixture.h"
#include "TextPassKit.h"

#include "recognition/builder/OcrTextReader.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/texts/CScTextMsg.h"

#include <QImage>

namespace {

using RowsAcrossBandTopTest = BuilderTest;

// The fixture's staff space in page pixels.
constexpr int kSpace = kPageSpacing / 1024;

// A solid block standing for a letter of a given size: the rows are found from boxes alone.
SemBitmapPiece Block(int x, int y, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    return textkit::MakePiece(image, x, y);
}

// The first page row at or below the stave texts' band's top (model units), as the builder maps rows.
int BandRow(const CLoadSem& builder, int nTop)
{
    for (int row = 0; row < BuilderTest::kImageHeight; ++row) {
        int y = row;
        int x = 700;
        MapFromSourceImage(&y, &x, 0, 0, 0, kPageSpacing);
        if (builder.PixelToModel(y) >= nTop)
            return row;
    }
    return -1;
}

int ModelOf(const CLoadSem& builder, int pixel)
{
    int y = pixel;
    int x = 700;
    MapFromSourceImage(&y, &x, 0, 0, 0, kPageSpacing);
    return builder.PixelToModel(y);
}

// A drawn text cut into one piece per run of inked columns (its letters), each cropped to its ink.
QVector<SemBitmapPiece> LetterPieces(const QImage& image, int x, int y)
{
    auto inked = [&](int px, int py) { return qGray(image.pixel(px, py)) < 128; };
    QVector<SemBitmapPiece> pieces;
    int start = -1;
    for (int px = 0; px <= image.width(); ++px) {
        bool column = false;
        for (int py = 0; px < image.width() && py < image.height() && !column; ++py)
            column = inked(px, py);
        if (column && start < 0)
            start = px;
        if (column || start < 0)
            continue;
        int top = image.height(), bottom = -1;
        for (int cx = start; cx < px; ++cx)
            for (int py = 0; py < image.height(); ++py)
                if (inked(cx, py)) {
                    top = qMin(top, py);
                    bottom = qMax(bottom, py);
                }
        pieces.append(
            textkit::MakePiece(image.copy(start, top, px - start, bottom - top + 1), x + start, y + top));
        start = -1;
    }
    return pieces;
}

TEST_F(RowsAcrossBandTopTest, ARowAcrossTheBandsTopGoesWholeToTheSideMostOfItsLettersBeginOn)
{
    semkit::SemTree tree = TwoSystems();
    Build(tree);
    int top = 0, bottom = 0;
    builder->CalculateAllStaveBounds(&top, &bottom);
    const int band = BandRow(*builder, top);
    ASSERT_GT(band, 4 * kSpace);
    const int w = kSpace;
    const int step = kSpace + kSpace / 4;
    // Capitals over the band's top with their feet in it; small letters beginning in the band.
    auto capital = [&](int i) { return Block(700 + i * step, band - kSpace, w, 2 * kSpace); };
    auto small = [&](int i) { return Block(700 + i * step, band + kSpace / 4, w, 3 * kSpace / 4); };
    // A tall letter among small ones: its top over the band's top, its foot with theirs.
    auto tall = [&](int i) { return Block(700 + i * step, band - kSpace / 4, w, kSpace + kSpace / 4); };
    // A tall letter whose top stops just under the band's top, and small letters that begin half a space
    // lower, their feet with its foot.
    auto tallUnder = [&](int i) { return Block(700 + i * step, band, w, kSpace); };
    auto lowSmall = [&](int i) { return Block(700 + i * step, band + kSpace / 2, w, kSpace / 2); };
    // A stop on the small letters' foot, a word space after letter i (the next letter stands two steps on).
    auto stop = [&](int i) {
        return Block(700 + i * step + w + kSpace / 2, band + kSpace - kSpace / 3, kSpace / 3, kSpace / 3);
    };
    // The stop of a text a little smaller than the staff's letters: a fifth of a space.
    const int fifth = (kSpace + 4) / 5;
    auto smallStop = [&](int i) {
        return Block(700 + i * step + w + kSpace / 2, band + kSpace - fifth, fifth, fifth);
    };
    enum Side
    {
        kNone,
        kHead,
        kBand
    };
    struct Case
    {
        const char* name;
        QVector<SemBitmapPiece> pieces;
        QVector<Side> sides;
    };
    const Case cases[] = {
        {"a heading: capitals above, small letters in the band",
         {capital(0), small(1), capital(2), capital(3), small(4)},
         {kHead, kHead, kHead, kHead, kHead}},
        {"a direction in the band with one tall letter",
         {small(0), small(1), tall(2), small(3)},
         {kBand, kBand, kBand, kBand}},
        {"as many letters above as in the band: a line of words over the staff",
         {capital(0), small(1), tall(2), small(3)},
         {kHead, kHead, kHead, kHead}},
        {"as many tall letters as small ones, most beginning under the band's top",
         {capital(0), lowSmall(1), tallUnder(2), lowSmall(3), tallUnder(4)},
         {kHead, kHead, kHead, kHead, kHead}},
        {"an abbreviation's stops carry the row on over its word spaces",
         {capital(0), stop(0), capital(2), stop(2), lowSmall(4), tallUnder(5), lowSmall(6)},
         {kHead, kHead, kHead, kHead, kHead, kHead, kHead}},
        // "Med. swing": a style line whose small letters begin in the band, its capital and ascender over it.
        {"a capital's abbreviation and the words past its stop",
         {tall(0), small(1), tall(2), stop(2), small(4), small(5), small(6)},
         {kHead, kHead, kHead, kHead, kHead, kHead, kHead}},
        {"the same with a stop a fifth of a space high",
         {tall(0), small(1), tall(2), smallStop(2), small(4), small(5), small(6)},
         {kHead, kHead, kHead, kHead, kHead, kHead, kHead}},
        {"an abbreviation of small letters and the words past its stop",
         {small(0), tall(1), stop(1), small(3), small(4)},
         {kBand, kBand, kBand, kBand, kBand}},
        {"a dot over the letters' foot carries no row on",
         {capital(0), Block(700 + w + kSpace / 2, band + kSpace / 3, kSpace / 3, kSpace / 3), small(2),
          small(3)},
         {kNone, kNone, kNone, kNone}},
        {"a lone letter across the top", {capital(0)}, {kNone}},
        {"a title row wholly above the band",
         {Block(700, band - 4 * kSpace, w, 2 * kSpace), Block(700 + step, band - 4 * kSpace, w, 2 * kSpace)},
         {kNone, kNone}},
        {"a row wholly in the band", {small(0), small(1), small(2)}, {kNone, kNone, kNone}},
        // A word space and more between them: the heading's row ends before the lone letter far off.
        {"a letter five spaces after the row",
         {capital(0), capital(1), small(2),
          Block(700 + 2 * step + 6 * kSpace, band - kSpace / 4, w, 2 * kSpace)},
         {kHead, kHead, kHead, kNone}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        builder->SetPagePieces(c.pieces);
        QList<int> textPieces;
        for (int i = 0; i < c.pieces.size(); ++i)
            textPieces.append(i);
        builder->SetTextPieces(textPieces);
        QVector<bool> band, head;
        builder->FindRowsAcrossBandTop(top, kPageSpacing, 0, 0, 0, &band, &head);
        ASSERT_EQ(band.size(), c.pieces.size());
        ASSERT_EQ(head.size(), c.pieces.size());
        for (int i = 0; i < c.pieces.size(); ++i) {
            EXPECT_EQ(head[i], c.sides[i] == kHead) << i;
            EXPECT_EQ(band[i], c.sides[i] == kBand) << i;
        }
        // Pieces that are no text are no row's.
        builder->SetTextPieces({});
        builder->FindRowsAcrossBandTop(top, kPageSpacing, 0, 0, 0, &band, &head);
        EXPECT_FALSE(band.contains(true));
        EXPECT_FALSE(head.contains(true));
    }
}

// "poco rit." just above the first staff, its small letters in the stave texts' band and the dot of its
// "i" and the top of its "t" over the band's top: the corner of each letter gave those two to the title
// pass, which made a page text (then a credit) of them, and the stave texts read "poco r." in the bar.
TEST_F(RowsAcrossBandTopTest, ADirectionWhoseTallLettersRiseOverTheBandIsReadOnceInItsBar)
{
    semkit::SemTree probe = TwoSystems();
    Build(probe);
    int top = 0, bottom = 0;
    builder->CalculateAllStaveBounds(&top, &bottom);
    const int band = BandRow(*builder, top);
    const QImage drawn = textkit::DrawText(QStringLiteral("poco rit."), 3 * kSpace / 2);
    QVector<SemBitmapPiece> letters = LetterPieces(drawn, 700, 0);
    ASSERT_GE(letters.size(), 7);
    // The first "o" begins just inside the band, below its top row.
    const int shift = band + kSpace / 4 - letters[1].y;
    int risen = 0;
    int within = 0;
    for (SemBitmapPiece& letter : letters) {
        letter.y += shift;
        risen += ModelOf(*builder, letter.y) < top;
        within += ModelOf(*builder, letter.y) > top;
    }
    ASSERT_GE(risen, 1);
    ASSERT_GT(within, risen);

    builder.reset();
    score = std::make_unique<CScScore>();
    score->GetHeadSize()->SetPrintPaperWidth(210);
    score->GetHeadSize()->SetPrintPaperHeight(297);
    widths.RemoveAll();
    heights.RemoveAll();
    semkit::SemTree tree = TwoSystems();
    MakeBuilder();
    builder->SetPagePieces(letters);
    QList<int> textPieces;
    for (int i = 0; i < letters.size(); ++i)
        textPieces.append(i);
    builder->SetTextPieces(textPieces);
    builder->Load(tree.Finish(), &widths, &heights);

    // A change of tempo is a mark of its bar's column, other words texts of the bar.
    QStringList inBar;
    for (CScObject* sub = Bar(0, 0)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* text = qobject_cast<CScTextMsg*>(sub))
            inBar += text->GetLines();
    }
    CScGuideBar* column = Bar(0, 0)->GetSuperGuideBar();
    for (CScObject* sub = column ? column->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        if (auto* mark = qobject_cast<CScTempoMsg*>(sub))
            inBar += QString(mark->GetLabel());
    }
    QStringList onPage;
    for (CScObject* sub = builder->GetPage()->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* text = qobject_cast<CScTextMsg*>(sub);
        if (text && !text->IsDeleted())
            onPage += text->GetLines();
    }
    EXPECT_EQ(inBar, QStringList{QStringLiteral("poco rit.")}) << inBar.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(onPage.isEmpty()) << onPage.join(QLatin1Char('|')).toStdString();
}

// The title pass read a heading in two texts ("Andante con moto" and, after the note's gap, "120)"), the
// tempo pass the same ink as one line; the line's element has the box of its first word, and the mark made
// of it took away the first text only, leaving "120)" as a credit beside the metronome mark.
TEST_F(RowsAcrossBandTopTest, ATempoLineTakesTheTitleTextsOfAllItsWords)
{
    semkit::SemTree tree = TwoSystems();
    Build(tree);
    const int rowTop = 394 - 6 * kSpace;
    const int rowBottom = rowTop + kSpace;
    const QString line = QStringLiteral("Andante con moto (j 120)");
    OcrReading reading;
    const int left = 300;
    const int letter = kSpace / 2;
    // The first word's box, and a symbol for every letter of the line.
    reading.elements = {
        {line, 95.0f, left, rowTop, left + 7 * letter, rowBottom, OcrElement::kNoPointSize, 0}};
    for (int i = 0; i < line.size(); ++i)
        reading.symbols.append(
            {QString(line[i]), 95.0f, left + i * letter, rowTop, left + (i + 1) * letter, rowBottom});
    // The title pass's texts of the same words, at their first letters.
    auto modelX = [&](int px) {
        int y = rowTop;
        int x = px;
        MapFromSourceImage(&y, &x, 0, 0, 0, kPageSpacing);
        return builder->PixelToModel(x);
    };
    CMTE_FontInfo font;
    const struct
    {
        const char* text;
        int column;
        unsigned char kind;
    } texts[] = {{"Andante con moto", 0, 4}, {"120)", 20, 0}};
    for (const auto& t : texts) {
        CScTextMsg* text =
            CScTextMsg::MakeTextMsg(builder->GetPage(), {QString::fromLatin1(t.text)}, font, t.kind);
        ASSERT_TRUE(text);
        text->SetPosX(modelX(left + t.column * letter) + 1);
        text->SetPosY(ModelOf(*builder, rowTop) + 1);
    }
    builder->RecognizeTempoTexts(reading, builder->GetTextPassPage());

    CScGuideBar* column = Bar(0, 0)->GetSuperGuideBar();
    auto* mark = column ? qobject_cast<CScTempoMsg*>(column->FindSubObject(ScKind::kTempo)) : nullptr;
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->GetLabel(), QStringLiteral("Andante con moto"));
    EXPECT_EQ(mark->GetPlayValue(), 120);
    QStringList remaining;
    for (CScObject* sub = builder->GetPage()->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* text = qobject_cast<CScTextMsg*>(sub);
        if (text && !text->IsDeleted())
            remaining += text->GetLines();
    }
    EXPECT_TRUE(remaining.isEmpty()) << remaining.join(QLatin1Char('|')).toStdString();
}

// "licensed under a Creative Commons ...": the "a" has no tall letter, its box is lower and shorter than its
// neighbours', its middle a third of theirs off the line's; it was made a line of its own (a credit "a"
// beside the footer that lost it). A line under the other stays a line of its own.
TEST_F(RowsAcrossBandTopTest, AWordOfSmallLettersIsReadOnItsLine)
{
    semkit::SemTree tree = TwoSystems();
    Build(tree);
    struct Word
    {
        const char* text;
        int left;
        int top;
        int width;
        int height;
    };
    struct Case
    {
        const char* name;
        QVector<Word> words;
        QStringList lines;
    };
    // Page pixels under the first staff; a tall word 32 pixels high, small letters 20.
    const Case cases[] = {
        {"a small word between tall ones",
         {{"under", 1004, 900, 84, 32}, {"a", 1104, 916, 16, 20}, {"Creative", 1132, 900, 124, 32}},
         {"under a Creative"}},
        {"a small word after a tall one",
         {{"under", 1004, 900, 84, 32}, {"a", 1104, 916, 16, 20}},
         {"under a"}},
        {"the line under it", {{"under", 1004, 900, 84, 32}, {"a", 1030, 938, 16, 20}}, {"under", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OcrReading reading;
        for (const Word& w : c.words) {
            reading.elements.append({QString::fromLatin1(w.text), 95.0f, w.left, w.top, w.left + w.width,
                                     w.top + w.height, OcrElement::kNoPointSize,
                                     int(reading.symbols.size())});
            reading.symbols.append(
                {QString::fromLatin1(w.text), 95.0f, w.left, w.top, w.left + w.width, w.top + w.height});
        }
        CLoadSem::TextLines lines;
        builder->ReadTextLinesFromReading(reading, &lines, builder->GetTextPassPage().nScale, kPageSpacing, 0,
                                          0, 0, 0, false);
        QStringList read;
        for (const CLoadSem::TextLine& line : lines) {
            QStringList words;
            for (const CLoadSem::TextPieceDetails& piece : line.pieces)
                words.append(piece.text);
            read.append(words.join(QLatin1Char(' ')));
        }
        EXPECT_EQ(read, c.lines) << read.join(QLatin1Char('|')).toStdString();
    }
}

} // namespace
