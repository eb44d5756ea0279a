#include "BuilderFixture.h"
#include "TextPassKit.h"

#include "score/dynamics/CScDynamicMsg.h"

#include <QFont>
#include <QImage>
#include <QPainter>

namespace {

class MarksOverStaveTopTest : public BuilderTest
{
protected:
    // Reads a page whose one text piece is a drawn "f" standing the given sixths of its height over the band.
    void ReadMarkReachingIntoTheBand(int nSixthsOver);
};

// The fixture's staff space in page pixels.
constexpr int kSpace = kPageSpacing / 1024;

// A mark as the bold italic faces print it, in a serif face Debian ships, cropped to its ink.
QImage DrawMark(const QString& text, int pixelSize)
{
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setItalic(true);
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(text) + 2 * pixelSize;
    const int height = metrics.height() + pixelSize;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, 0, width, height), Qt::AlignCenter, text);
    }
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ink = ink.united(QRect(x, y, 1, 1));
    return image.copy(ink);
}

// A solid block standing for a piece of a given size: the search looks at boxes alone.
SemBitmapPiece Block(int x, int y, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    return textkit::MakePiece(image, x, y);
}

// A diminuendo's wedge closing at its right end: two thin lines, a space apart at its mouth.
SemBitmapPiece Diminuendo(int x, int y, int width)
{
    QImage image(width, kSpace + 3, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QPen pen(Qt::black);
        pen.setWidth(3);
        painter.setPen(pen);
        painter.drawLine(1, 1, width - 2, kSpace / 2 + 1);
        painter.drawLine(1, kSpace + 1, width - 2, kSpace / 2 + 1);
    }
    return textkit::MakePiece(image, x, y);
}

QStringList MarksOf(CScBar* bar)
{
    QStringList texts;
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        if (auto* mark = qobject_cast<CScDynamicMsg*>(sub))
            texts.append(mark->GetDynamicText());
    }
    return texts;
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

TEST_F(MarksOverStaveTopTest, OnlyAMarkSizedPieceReachingIntoTheBandAloneIsTheBands)
{
    semkit::SemTree tree = TwoSystems();
    Build(tree);
    int top = 0, bottom = 0;
    builder->CalculateAllStaveBounds(&top, &bottom);
    const int band = BandRow(*builder, top);
    ASSERT_GT(band, 4 * kSpace);
    // A mark two and a half spaces tall, its middle a sixth of its height inside the band.
    const int h = 5 * kSpace / 2;
    const int w = 2 * kSpace;
    const int y = band - h / 3;
    struct Case
    {
        const char* name;
        QVector<SemBitmapPiece> pieces; // the first is the one asked about
        QList<int> textPieces;
        bool bMark;
    };
    const Case cases[] = {
        {"a lone mark rising over the band", {Block(700, y, w, h)}, {0}, true},
        {"a lone mark's two letters",
         {Block(700, y, w, h), Block(700 + w + kSpace / 4, y, w, h)},
         {0, 1},
         true},
        // The letter's foot stays over the band, or it would be a mark-sized piece of the band itself.
        {"a letter of a title word beside it",
         {Block(700, y, w, h), Block(700 + w + kSpace / 2, band - 2 * kSpace - 1, w, 2 * kSpace)},
         {0, 1},
         false},
        {"a word of four glyphs",
         {Block(700, y, w, h), Block(700 + w + kSpace / 4, y, w, h), Block(700 + 2 * w + kSpace / 2, y, w, h),
          Block(700 + 3 * w + 3 * kSpace / 4, y, w, h)},
         {0, 1, 2, 3},
         false},
        {"a speck beside it", {Block(700, y, w, h), Block(700 + w + 4, y, 3, 3)}, {0, 1}, true},
        // A diminuendo closing at the mark is no letter of its row; ink of its size that is no wedge is.
        {"a hairpin closing at it",
         {Block(700, y, w, h), Diminuendo(700 - 9 * kSpace, y + h / 2 - kSpace / 2, 8 * kSpace + kSpace / 2)},
         {0, 1},
         true},
        {"ink of a hairpin's size beside it",
         {Block(700, y, w, h),
          Block(700 - 9 * kSpace, y + h / 2 - kSpace / 2, 8 * kSpace + kSpace / 2, kSpace)},
         {0, 1},
         false},
        // Over a hairpin or high notes a mark rises further: its last rows in the band still make it the
        // band's.
        {"its middle over the band", {Block(700, band - h + 4, w, h)}, {0}, true},
        {"wholly over the band", {Block(700, band - h - 1, w, h)}, {0}, false},
        {"starting in the band", {Block(700, band + 4, w, h)}, {0}, false},
        {"taller than a mark", {Block(700, band - 2 * kSpace, w, 9 * kSpace / 2)}, {0}, false},
        {"wider than a mark", {Block(700, y, 7 * kSpace, h)}, {0}, false},
        {"no text piece", {Block(700, y, w, h)}, {}, false},
    };
    for (const Case& c : cases) {
        builder->SetPagePieces(c.pieces);
        builder->SetTextPieces(c.textPieces);
        const QVector<bool> marks = builder->FindMarksOverStaveTop(top, kPageSpacing, 0, 0, 0);
        ASSERT_EQ(marks.size(), c.pieces.size()) << c.name;
        EXPECT_EQ(marks[0], c.bMark) << c.name;
    }
}

// A lone "f" printed over the first staff reached above the band with its top: its corner gave it to the
// title pass, which read the page's head as blocks of lines and made nothing of it. It is read as the
// first bar's mark, once, whether a third of it stands in the band or only its foot (an "f" over a hairpin
// at the top of a song's last page).
TEST_F(MarksOverStaveTopTest, ALoneMarkRisingOverTheBandIsReadAsTheFirstBarsMark)
{
    // Sixths of the mark's height over the band.
    for (const int over : {2, 5})
        ReadMarkReachingIntoTheBand(over);
}

void MarksOverStaveTopTest::ReadMarkReachingIntoTheBand(int nSixthsOver)
{
    SCOPED_TRACE(nSixthsOver);
    // The band's top row, from a page of the same staves.
    semkit::SemTree probe = TwoSystems();
    Build(probe);
    int top = 0, bottom = 0;
    builder->CalculateAllStaveBounds(&top, &bottom);
    const int band = BandRow(*builder, top);
    const QImage mark = DrawMark(QStringLiteral("f"), 3 * kSpace / 2);
    ASSERT_GT(mark.height(), kSpace);
    ASSERT_LT(mark.height(), 2 * kSpace);

    // A fresh score and page scale for the page read.
    builder.reset();
    score = std::make_unique<CScScore>();
    score->GetHeadSize()->SetPrintPaperWidth(210);
    score->GetHeadSize()->SetPrintPaperHeight(297);
    widths.RemoveAll();
    heights.RemoveAll();
    semkit::SemTree tree = TwoSystems();
    MakeBuilder();
    builder->SetPagePieces({textkit::MakePiece(mark, 900, band - mark.height() * nSixthsOver / 6)});
    builder->SetTextPieces({0});
    builder->Load(tree.Finish(), &widths, &heights);
    EXPECT_EQ(MarksOf(Bar(0, 0)), QStringList{QStringLiteral("f")});
}

} // namespace
