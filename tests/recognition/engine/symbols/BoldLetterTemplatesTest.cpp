// The installed model's dynamic-letter templates against the bold italic letters of the text faces Debian
// ships, drawn here at the sizes a mark is printed in.

#include "recognition/engine/AnalysisPage.h"

#include "recognition/engine/EngineModel.h"
#include "recognition/engine/TemplateFeatures.h"
#include "recognition/engine/core/SymbolTemplates.h"
#include "recognition/engine/symbols/TemplateReading.h"
#include "recognition/run/OcrModelSetup.h"

#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <vector>

using namespace analysistest;

namespace {

struct Letter
{
    std::vector<uint8_t> ink;
    int nWidth = 0;
    int nHeight = 0;
};

// The letter c of the face, bold italic, scaled so an f of the face is nFHeight px tall, as two-colour ink
// cropped to its box.
Letter DrawLetter(const QString& family, QChar c, int nFHeight)
{
    QFont font(family);
    font.setBold(true);
    font.setItalic(true);
    font.setPixelSize(100);
    QPainterPath f, path;
    f.addText(0, 0, font, QStringLiteral("f"));
    path.addText(0, 0, font, QString(c));
    const double dScale = nFHeight / f.boundingRect().height();
    QTransform scale = QTransform::fromScale(dScale, dScale);
    path = scale.map(path);
    QRectF box = path.boundingRect();
    QImage image(static_cast<int>(box.width()) + 8, static_cast<int>(box.height()) + 8, QImage::Format_Grayscale8);
    image.fill(255);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(4 - box.left(), 4 - box.top());
        painter.fillPath(path, Qt::black);
    }
    int nLeft = image.width(), nRight = -1, nTop = image.height(), nBottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.constScanLine(y)[x] < 128) {
                nLeft = std::min(nLeft, x);
                nRight = std::max(nRight, x);
                nTop = std::min(nTop, y);
                nBottom = std::max(nBottom, y);
            }
    Letter out;
    if (nRight < 0)
        return out;
    out.nWidth = nRight - nLeft + 1;
    out.nHeight = nBottom - nTop + 1;
    out.ink.assign(static_cast<size_t>(out.nWidth) * out.nHeight, 0);
    for (int y = 0; y < out.nHeight; ++y)
        for (int x = 0; x < out.nWidth; ++x)
            out.ink[static_cast<size_t>(y) * out.nWidth + x] = image.constScanLine(nTop + y)[nLeft + x] < 128 ? 1 : 0;
    return out;
}

class BoldLetterTemplates : public AnalysisTest
{
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        ASSERT_TRUE(LoadOcrModelResource()) << GetOcrModelResourcePath().toStdString();
        LoadSymbolTemplates();
        MakePage(600, 300);
        AddStaff(100, 20, 50, 550, 0, 2, false);
    }
    void TearDown() override
    {
        FreeSymbolTemplates();
        FreeOcrModel();
        AnalysisTest::TearDown();
    }
};

// A mark set in a text face instead of the music font: the bold italic p and f of the serif faces Debian
// ships, with an f two and a half spaces tall, read first as the mark letters (they lie well inside the
// limit, 2300 to 3500, and every other template at 5500 or more); a model made again must keep reading them.
TEST_F(BoldLetterTemplates, TheBoldItalicLettersOfTheSerifTextFacesReadAsMarkLetters)
{
    const char* families[] = {"DejaVu Serif", "Liberation Serif", "FreeSerif"};
    struct Case
    {
        char c;
        int nKind;
    } cases[] = {{'p', 302}, {'f', 305}};
    const int nFHeight = 50; // two and a half spaces of 20 px
    for (const char* family : families) {
        if (QFontInfo(QFont(QString::fromLatin1(family))).family() != QString::fromLatin1(family)) {
            ADD_FAILURE() << family << " is not installed";
            continue;
        }
        for (const Case& c : cases) {
            Letter l = DrawLetter(QString::fromLatin1(family), QLatin1Char(c.c), nFHeight);
            ASSERT_GT(l.nWidth, 0) << family << " " << c.c;
            SymbolCandidates readings = MatchTemplates(l.ink.data(), l.nWidth, l.nHeight, 0, 0);
            ASSERT_GT(readings.nCount, 0) << family << " " << c.c;
            EXPECT_EQ(readings.anKind[0], c.nKind) << family << " " << c.c;
        }
    }
}

} // namespace
