#include "BuilderFixture.h"
#include "TextPassKit.h"

#include "score/dynamics/CScDynamicMsg.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

using StaveTextTallGlyphsTest = BuilderTest;

// The fixture's staff space in page pixels (63).
constexpr int kSpace = kPageSpacing / 1024;

// A mark as the bold italic faces print it, in a serif face Debian ships.
QImage DrawMark(const QString& text, int pixelSize)
{
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setItalic(true);
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(text) + 8;
    const int height = metrics.height() + 4;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, width, height), Qt::AlignCenter, text);
    return image;
}

// A treble clef's outline as one connected glyph: a stroke seven spaces tall from its tail up through a
// loop round the middle, with the curl at the foot.
QImage DrawClef(int height)
{
    const int width = height / 3;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::black);
    pen.setWidth(qMax(4, height / 40));
    painter.setPen(pen);
    const qreal w = width;
    const qreal h = height;
    QPainterPath path;
    path.moveTo(0.55 * w, 0.98 * h);
    path.cubicTo(0.2 * w, 0.98 * h, 0.2 * w, 0.85 * h, 0.45 * w, 0.85 * h);
    path.lineTo(0.55 * w, 0.05 * h);
    path.cubicTo(0.9 * w, 0.15 * h, 0.9 * w, 0.3 * h, 0.3 * w, 0.5 * h);
    path.cubicTo(0.02 * w, 0.62 * h, 0.1 * w, 0.8 * h, 0.5 * w, 0.8 * h);
    path.cubicTo(0.95 * w, 0.8 * h, 0.95 * w, 0.55 * h, 0.5 * w, 0.55 * h);
    painter.drawPath(path);
    return image;
}

QStringList MarksOf(CScBar* bar)
{
    QList<CScDynamicMsg*> marks;
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        if (auto* mark = qobject_cast<CScDynamicMsg*>(sub))
            marks.append(mark);
    }
    std::stable_sort(marks.begin(), marks.end(),
                     [](CScDynamicMsg* a, CScDynamicMsg* b) { return a->GetPosX() < b->GetPosX(); });
    QStringList texts;
    for (CScDynamicMsg* mark : marks)
        texts.append(mark->GetDynamicText());
    return texts;
}

TEST(TallTextPieces, OnlyAGlyphTallerThanFiveSpacesIsKeptOutOfTheTextPicture)
{
    struct Case
    {
        const char* name;
        int nHeight;
        int nSpacePixels;
        bool bTall;
    };
    const Case cases[] = {
        {"treble clef, seven spaces", 140, 20, true},
        {"one row over five spaces", 101, 20, true},
        {"five spaces", 100, 20, false},
        // A bold italic f with its descender is about four spaces.
        {"bold f", 80, 20, false},
        {"no space measured", 400, 0, false},
    };
    for (const Case& c : cases) {
        QImage stroke(10, c.nHeight, QImage::Format_RGB32);
        stroke.fill(Qt::black);
        const SemBitmapPiece piece = textkit::MakePiece(stroke, 0, 0);
        EXPECT_EQ(CLoadSem::IsTallerThanText(piece, c.nSpacePixels * 1024), c.bTall) << c.name;
    }
}

// The pre-classifier sends a treble clef to the text reader now and then. Painted into the stave picture,
// it made Tesseract lose the marks of the rows beside it: clean bold italic marks came back as nothing.
TEST_F(StaveTextTallGlyphsTest, MarksInTheRowsOfAClefSentToTheReaderAreRead)
{
    semkit::SemTree tree = TwoSystems();
    MakeBuilder();
    const QImage clef = DrawClef(7 * kSpace);
    builder->SetPagePieces({
        textkit::MakePiece(clef, 60, 394 - kSpace),
        textkit::MakePiece(DrawMark(QStringLiteral("mf"), 2 * kSpace), 700, 560),
        textkit::MakePiece(DrawMark(QStringLiteral("mp"), 2 * kSpace), 1500, 700),
    });
    builder->SetTextPieces({0, 1, 2});
    builder->Load(tree.Finish(), &widths, &heights);
    EXPECT_EQ(MarksOf(Bar(0, 0)), (QStringList{"mf", "mp"}));

    int top = 0, bottom = 0;
    builder->CalculateAllStaveBounds(&top, &bottom);
    QImage picture;
    ASSERT_TRUE(builder->CreateStaveTextImage(top, bottom, kPageSpacing, 0, 0, 0, &picture));
    int clefInk = 0;
    for (int y = 394 - kSpace; y < 394 - kSpace + clef.height(); ++y)
        for (int x = 60; x < 60 + clef.width(); ++x)
            clefInk += picture.pixelIndex(x, y) == 1;
    EXPECT_EQ(clefInk, 0);
}

} // namespace
