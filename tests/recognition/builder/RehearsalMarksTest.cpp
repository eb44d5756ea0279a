#include "BuilderFixture.h"
#include "TextPassKit.h"

#include "recognition/engine/BitmapShapes.h"
#include "score/barsymbols/CScRehearsalMark.h"

namespace {

class RehearsalMarksTest : public BuilderTest
{
protected:
    // A page of one staff with one bar, read with these pieces lying over it.
    void LoadOneBarUnder(const QVector<SemBitmapPiece>& pieces)
    {
        semkit::SemTree tree(kEngineHeight, kImageHeight, kPageSpacing);
        const int system = tree.AddSystem(250, 40, 500, 64);
        tree.AddBar(system, tree.AddStaff(system, 250, kStaffSize), {});
        MakeBuilder();
        builder->SetPagePieces(pieces);
        builder->Load(tree.Finish(), &widths, &heights);
    }

    // The marks over that bar, each with whether it is numbered.
    QMap<QString, bool> MarksOfTheBar()
    {
        QMap<QString, bool> marks;
        CScGuideBar* column = Bar(0, 0) ? Bar(0, 0)->GetSuperGuideBar() : nullptr;
        for (int i = 0; column && i < column->GetSubObjectCount(); ++i) {
            if (auto* mark = qobject_cast<CScRehearsalMark*>(column->GetSubObjectAt(i)))
                marks.insert(mark->GetText(), mark->IsNumbered());
        }
        return marks;
    }
};

TEST(RehearsalTexts, NumbersOneToTwelveCountAndNothingLegibleMakesNoMark)
{
    struct Case
    {
        const char* read;
        bool made;
        const char* text;
        bool numbered;
    };
    const Case cases[] = {
        {"7", true, "7", true},
        {"07", true, "7", true},
        {"12", true, "12", true},
        {"13", true, "13", false},
        {"B", true, "B", false},
        {"", false, "", false},
        {"-", false, "", false},
        // Guesses at a shape that is no mark: brackets, bars and gaps belong to no mark's text.
        {"U)", false, "", false},
        {"{ J", false, "", false},
        {"|)", false, "", false},
        {"A2", true, "A2", false},
        {"FINE", false, "", false},
    };
    for (const Case& c : cases) {
        QString text;
        bool numbered = true;
        EXPECT_EQ(CLoadSem::ChooseRehearsalText(QString::fromUtf8(c.read), &text, &numbered), c.made)
            << c.read;
        if (c.made) {
            EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.read;
            EXPECT_EQ(numbered, c.numbered) << c.read;
        }
    }
}

TEST_F(RehearsalMarksTest, FramedPiecesAboveABarBecomeMarksAndEmptyOrSmallFramesDoNot)
{
    QImage small = textkit::DrawText(QStringLiteral("4"), 14, true); // under 40 pixels: no frame
    ASSERT_LT(small.width(), 40);
    LoadOneBarUnder({
        textkit::MakePiece(textkit::DrawText(QStringLiteral("7"), 40, true), 600, 850),
        textkit::MakePiece(textkit::DrawText(QStringLiteral("b"), 40, true), 900, 850),
        textkit::MakePiece(textkit::DrawText(QString(), 40, true), 1200, 850),
        textkit::MakePiece(small, 1500, 900),
    });
    const QMap<QString, bool> marks = MarksOfTheBar();
    EXPECT_EQ(marks.keys(), (QStringList{"7", "B"}));
    EXPECT_TRUE(marks.value("7"));
    EXPECT_FALSE(marks.value("B"));
}

// A closed letter of a title, cut to its ink as the page's pieces are: its strokes touch all four edges.
QImage TightLetter(const QString& letter, int pixelSize)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    QImage drawn(2 * pixelSize, 2 * pixelSize, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(drawn.rect(), Qt::AlignCenter, letter);
    painter.end();
    QRect ink;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (qGray(drawn.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return drawn.copy(ink);
}

TEST_F(RehearsalMarksTest, ClosedLettersLikeFramesMakeNoMarkButAFramedLetterDoes)
{
    // The letters pass for frames by their edges alone, so only what lies inside tells them apart.
    QVector<SemBitmapPiece> pieces;
    int x = 600;
    for (const QString& letter : {QStringLiteral("o"), QStringLiteral("D"), QStringLiteral("8")}) {
        pieces.push_back(textkit::MakePiece(TightLetter(letter, 96), x, 850));
        ASSERT_TRUE(IsBoxedImage(pieces.back().image)) << letter.toStdString();
        x += 300;
    }
    pieces.push_back(textkit::MakePiece(textkit::DrawText(QStringLiteral("D"), 40, true), x, 850));
    LoadOneBarUnder(pieces);
    EXPECT_EQ(MarksOfTheBar().keys(), QStringList{"D"});
}

TEST_F(RehearsalMarksTest, ALetterThePageKeepsApartFromItsFrameIsReadWithIt)
{
    // A framed E cut in two as the page's pieces are: the frame alone, and the letter standing free in it.
    const QImage framed = textkit::DrawText(QStringLiteral("E"), 40, true);
    QImage frame = framed.copy();
    QImage letter = framed.copy(8, 8, framed.width() - 16, framed.height() - 16);
    QPainter(&frame).fillRect(8, 8, frame.width() - 16, frame.height() - 16, Qt::white);
    LoadOneBarUnder({
        textkit::MakePiece(frame, 900, 850),
        textkit::MakePiece(letter, 908, 858),
    });
    EXPECT_EQ(MarksOfTheBar().keys(), QStringList{"E"});
}

} // namespace
