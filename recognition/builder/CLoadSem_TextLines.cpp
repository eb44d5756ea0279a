// Text areas outside the staves: area pictures, recognised words or lines filed into printed lines, runs of
// close words grouped into blocks, and blocks made into page or bar texts.

#include "recognition/builder/CLoadSem.h"

#include "foundation/draw/CMFont.h"
#include "foundation/io/CMFile.h"
#include "recognition/builder/OcrTextReader.h"
#include "score/chordsymbols/ChordNames.h"
#include "score/core/CScObjectList.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/structure/CScBar.h"
#include "score/texts/CScTextMsg.h"

#include <QImage>
#include <QVector>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A word or line the engine is not sure of keeps the symbols it is sure of, when they are half of it.
constexpr float kSureElement = 60.0f;
constexpr float kSureSymbol = 70.0f;
// The paper kept around the ink of a text picture: about a staff space at 300 dpi.
constexpr int kTextAreaMargin = 20;

int SymbolEnd(const OcrReading& reading, int e)
{
    return e + 1 < reading.elements.size() ? reading.elements[e + 1].nFirstSymbol : reading.symbols.size();
}

void FillRow(QImage* image, int line, int from, int to)
{
    if (line < 0 || line >= image->height())
        return;
    from = qMax(from, 0);
    to = qMin(to, image->width() - 1);
    uchar* row = image->scanLine(line);
    for (int x = from; x <= to; ++x)
        row[x] = 0xFF;
}

// The first byte of a row that is not paper, or the width. Most rows of a text pass's picture are paper
// from end to end, so the row is compared eight bytes at a time.
int FirstNotPaper(const uchar* row, int width, uchar paper)
{
    const quint64 paperWord = 0x0101010101010101ULL * paper;
    int x = 0;
    // Four words a step while they are paper, then word by word.
    for (; x + 32 <= width; x += 32) {
        quint64 words[4];
        std::memcpy(words, row + x, sizeof words);
        if (((words[0] ^ paperWord) | (words[1] ^ paperWord) | (words[2] ^ paperWord) | (words[3] ^ paperWord)) != 0)
            break;
    }
    for (; x + 8 <= width; x += 8) {
        quint64 word;
        std::memcpy(&word, row + x, sizeof word);
        if (word != paperWord)
            break;
    }
    while (x < width && row[x] == paper)
        ++x;
    return x;
}

// The last byte of a row that is not paper, or -1; eight bytes at a time from the row's end, like the above.
int LastNotPaper(const uchar* row, int width, uchar paper)
{
    const quint64 paperWord = 0x0101010101010101ULL * paper;
    int end = width;
    for (; end >= 8; end -= 8) {
        quint64 word;
        std::memcpy(&word, row + end - 8, sizeof word);
        if (word != paperWord)
            break;
    }
    int x = end - 1;
    while (x >= 0 && row[x] == paper)
        --x;
    return x;
}

// Scalings between lengths within a factor of two of each other: QImage scales a grey picture as it
// scales its columns and rows apart.
bool IsModestScale(int from, int to)
{
    return 2 * to >= from && 2 * from >= to;
}

// For each pixel along one side of a grey picture of that length, scaled to the other length and back
// with the nearest pixel, the source pixel it shows (-1 where the scaling leaves it black, as it leaves a
// pixel it does not paint). Worked out by scaling a one-pixel-wide picture whose pixels number themselves,
// the number's low and high bytes in two pictures.
QVector<int> ScaledThereAndBack(int length, int scaled, bool bColumns)
{
    QImage low(bColumns ? length : 1, bColumns ? 1 : length, QImage::Format_Grayscale8);
    QImage high(low.size(), QImage::Format_Grayscale8);
    for (int i = 0; i < length; ++i) {
        // Numbered from 1: a pixel the scaling does not paint reads 0.
        const int number = i + 1;
        const int x = bColumns ? i : 0;
        const int y = bColumns ? 0 : i;
        low.scanLine(y)[x] = static_cast<uchar>(number & 0xFF);
        high.scanLine(y)[x] = static_cast<uchar>(number >> 8);
    }
    const QSize there = bColumns ? QSize(scaled, 1) : QSize(1, scaled);
    const auto thereAndBack = [&](const QImage& picture) {
        return picture.scaled(there, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .scaled(low.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    };
    const QImage lowBack = thereAndBack(low);
    const QImage highBack = thereAndBack(high);
    QVector<int> sources(length, -1);
    for (int i = 0; i < length; ++i) {
        const int x = bColumns ? i : 0;
        const int y = bColumns ? 0 : i;
        const int number = lowBack.constScanLine(y)[x] | (highBack.constScanLine(y)[x] << 8);
        sources[i] = number - 1;
    }
    return sources;
}

bool IsPageKind(int kind)
{
    return kind == 0 || (kind >= 3 && kind <= 8) || kind == 10;
}

// Whether a line holds a letter or a digit: a page's title, credits and headings always do, while a dash or a
// dot alone is a mark over the first staff (a tenuto, a staccato) or the stroke between a line's words that
// the reader gave a line of its own ("(1391 - 1466)").
bool HoldsLetterOrDigit(const QString& text)
{
    for (const QChar c : text) {
        if (c.isLetterOrNumber())
            return true;
    }
    return false;
}

} // namespace

void CLoadSem::PrepareTextAreaImage(QImage* pImage)
{
    if (!pImage || pImage->isNull())
        return;
    // 300 dpi in dots per metre.
    pImage->setDotsPerMeterX(11811);
    pImage->setDotsPerMeterY(11811);
    const int width = pImage->width();
    const int height = pImage->height();
    if (width == 2550)
        return;
    // The page is brought to the width of a 300 dpi letter page and back, nearest pixel both ways.
    const int scaledHeight = static_cast<int>(2550.0f / (static_cast<float>(width) / height));
    if (scaledHeight < 1)
        return;
    if (pImage->format() == QImage::Format_Grayscale8 && IsModestScale(width, 2550) &&
        IsModestScale(height, scaledHeight)) {
        // Nearest scaling takes each pixel from one source column and one source row: the two scalings
        // are worked out for the columns and rows alone, and the page copied through them once.
        const QVector<int> columns = ScaledThereAndBack(width, 2550, true);
        const QVector<int> rows = ScaledThereAndBack(height, scaledHeight, false);
        QImage result(width, height, QImage::Format_Grayscale8);
        result.setDotsPerMeterX(pImage->dotsPerMeterX());
        result.setDotsPerMeterY(pImage->dotsPerMeterY());
        // The column map is nearly the identity: it is copied as runs of consecutive source columns (and
        // runs left black), and a row shown again is the row before once more.
        struct Run
        {
            int to;
            int from; // -1: black
            int length;
        };
        QVector<Run> runs;
        for (int x = 0; x < width; ++x) {
            const int from = columns[x];
            if (!runs.isEmpty()) {
                Run& last = runs.last();
                const bool bFollows = last.from < 0 ? from < 0 : from == last.from + last.length;
                if (bFollows) {
                    ++last.length;
                    continue;
                }
            }
            runs.append(Run{x, from < 0 ? -1 : from, 1});
        }
        const QImage& source = *pImage;
        for (int y = 0; y < height; ++y) {
            uchar* out = result.scanLine(y);
            if (rows[y] < 0) {
                std::memset(out, 0, static_cast<size_t>(width));
                continue;
            }
            if (y > 0 && rows[y] == rows[y - 1]) {
                std::memcpy(out, result.constScanLine(y - 1), static_cast<size_t>(width));
                continue;
            }
            const uchar* in = source.constScanLine(rows[y]);
            for (const Run& run : qAsConst(runs)) {
                if (run.from < 0)
                    std::memset(out + run.to, 0, static_cast<size_t>(run.length));
                else
                    std::memcpy(out + run.to, in + run.from, static_cast<size_t>(run.length));
            }
        }
        *pImage = result;
        return;
    }
    *pImage = pImage->scaled(2550, scaledHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                  .scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

void CLoadSem::ClearImageRect(QImage* pImage, int left, int top, int right, int bottom)
{
    if (!pImage || pImage->format() != QImage::Format_Grayscale8)
        return;
    // From the line above the top down to the bottom line; the picture's first line is never cleared.
    const int first = qMax(top - 1, 1);
    const int last = qMin(bottom, pImage->height() - 1);
    for (int line = first; line <= last; ++line)
        FillRow(pImage, line, left, right);
}

QImage CLoadSem::KeptImagePart(const QImage& picture, int left, int top, int right, int bottom, QPoint* pOrigin)
{
    if (pOrigin)
        *pOrigin = QPoint();
    if (picture.isNull() || picture.format() != QImage::Format_Grayscale8)
        return picture;
    // What KeepImageRect leaves: from the column left of the left edge and the row above the top; nothing
    // when the edges pass each other (QRect would turn such a rectangle round).
    if (right < left - 1 || bottom < top - 1)
        return QImage();
    const QRect kept = QRect(QPoint(left - 1, top - 1), QPoint(right, bottom)).intersected(picture.rect());
    if (kept.isEmpty())
        return QImage();
    const QRect part = kept.adjusted(-kTextAreaMargin, -kTextAreaMargin, kTextAreaMargin, kTextAreaMargin)
                           .intersected(picture.rect());
    QImage result(part.size(), QImage::Format_Grayscale8);
    if (result.isNull())
        return result;
    result.setDotsPerMeterX(picture.dotsPerMeterX());
    result.setDotsPerMeterY(picture.dotsPerMeterY());
    result.fill(0xFF);
    for (int y = kept.top(); y <= kept.bottom(); ++y)
        std::memcpy(result.scanLine(y - part.top()) + (kept.left() - part.left()),
                    picture.constScanLine(y) + kept.left(), static_cast<size_t>(kept.width()));
    if (pOrigin)
        *pOrigin = part.topLeft();
    return result;
}

void CLoadSem::ClearRowsDownTo(QImage* pImage, int nRow)
{
    if (!pImage || pImage->format() != QImage::Format_Grayscale8)
        return;
    const int last = qMin(nRow, pImage->height() - 1);
    for (int line = 0; line <= last; ++line)
        FillRow(pImage, line, 0, pImage->width() - 1);
}

void CLoadSem::KeepImageRect(QImage* pImage, int left, int top, int right, int bottom)
{
    if (!pImage || pImage->format() != QImage::Format_Grayscale8)
        return;
    const int width = pImage->width();
    const int height = pImage->height();
    for (int line = 0; line <= top - 2 && line < height; ++line)
        FillRow(pImage, line, 0, width - 1);
    for (int line = qMax(bottom + 1, 0); line < height; ++line)
        FillRow(pImage, line, 0, width - 1);
    for (int line = qMax(top - 1, 0); line <= bottom && line < height; ++line) {
        if (left > 0)
            FillRow(pImage, line, 0, left - 2);
        if (right < width - 1)
            FillRow(pImage, line, right + 1, width - 1);
    }
}

bool CLoadSem::IsTextSpeck(const SemBitmapPiece& piece, int nSpacing)
{
    const int longest = qMax(1, nSpacing / 1024 / 10);
    return piece.image.GetWidth() <= longest && piece.image.GetHeight() <= longest;
}

bool CLoadSem::IsTallerThanText(const SemBitmapPiece& piece, int nSpacing)
{
    // A text face's tallest glyph spans about its em, ascender to descender: two to four spaces for the words
    // and the bold marks set between the staves. A treble clef spans seven.
    const int space = nSpacing / 1024;
    return space > 0 && piece.image.GetHeight() > 5 * space;
}

bool CLoadSem::IsHairpinPiece(const SemBitmapPiece& piece, int nSpacing)
{
    const int space = nSpacing / 1024;
    const int width = piece.image.GetWidth();
    const int height = piece.image.GetHeight();
    if (space <= 0 || width < 3 * space || height > 3 * space)
        return false;
    // Two thin lines apart, drawn across: most columns cut two short runs of ink, and hardly any column a run
    // as long as a letter's stem. A melisma's extender or a tie cuts one run a column and stays.
    const int thin = qMax(2, space / 2);
    int twoRuns = 0;
    int thick = 0;
    for (int px = 0; px < width; ++px) {
        int runs = 0;
        int run = 0;
        int longest = 0;
        for (int py = 0; py < height; ++py) {
            if (piece.image.GetPixelIndex(px, py) == 0) {
                if (run == 0)
                    ++runs;
                longest = qMax(longest, ++run);
            } else {
                run = 0;
            }
        }
        if (runs == 2)
            ++twoRuns;
        if (longest > thin)
            ++thick;
    }
    return 2 * twoRuns >= width && 20 * thick <= width;
}

void CLoadSem::ClearLoneDarkPixels(QImage* pImage, int nFromRow)
{
    if (!pImage || pImage->format() != QImage::Format_Grayscale8)
        return;
    const int width = pImage->width();
    const int height = pImage->height();
    const auto dark = [](uchar value) { return value < 0x80; };
    // Clearing a lone pixel leaves every other pixel's neighbours as they were, so one pass in place does.
    for (int y = qMax(nFromRow, 0); y < height; ++y) {
        uchar* row = pImage->scanLine(y);
        const uchar* above = y > 0 ? pImage->constScanLine(y - 1) : nullptr;
        const uchar* below = y + 1 < height ? pImage->constScanLine(y + 1) : nullptr;
        int x = 0;
        while (x < width) {
            // Most of a row is light: eight bytes without a high bit clear hold no dark pixel.
            if (x + 8 <= width) {
                quint64 word;
                std::memcpy(&word, row + x, sizeof word);
                if ((word & 0x8080808080808080ULL) == 0x8080808080808080ULL) {
                    x += 8;
                    continue;
                }
            }
            if (dark(row[x])) {
                bool bLone = true;
                for (int nx = qMax(x - 1, 0); nx <= qMin(x + 1, width - 1) && bLone; ++nx) {
                    if ((above && dark(above[nx])) || (below && dark(below[nx])) || (nx != x && dark(row[nx])))
                        bLone = false;
                }
                if (bLone)
                    row[x] = 0xFF;
            }
            ++x;
        }
    }
}

QRect CLoadSem::TextPictureArea(const QImage& picture)
{
    if (picture.isNull() || (picture.format() != QImage::Format_Grayscale8 &&
                             picture.format() != QImage::Format_Indexed8))
        return picture.rect();
    // The byte of paper: white itself, or the colour table's white entry (the pictures have one).
    uchar paper = 0xFF;
    if (picture.format() == QImage::Format_Indexed8) {
        const QVector<QRgb> table = picture.colorTable();
        const int white = table.indexOf(qRgb(255, 255, 255));
        if (white < 0)
            return picture.rect();
        paper = static_cast<uchar>(white);
    }
    const int width = picture.width();
    const int height = picture.height();
    int left = width, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const uchar* row = picture.constScanLine(y);
        const int first = FirstNotPaper(row, width, paper);
        if (first == width)
            continue;
        const int last = LastNotPaper(row, width, paper);
        top = top < 0 ? y : top;
        bottom = y;
        left = qMin(left, first);
        right = qMax(right, last);
    }
    if (bottom < 0)
        return QRect();
    return QRect(QPoint(left - kTextAreaMargin, top - kTextAreaMargin),
                 QPoint(right + kTextAreaMargin, bottom + kTextAreaMargin))
        .intersected(picture.rect());
}

void CLoadSem::ReadTextLines(OcrTextReader* engine, TextLines* pLines, const QImage& picture, int nScale,
                             int nSpacing, int nSkew, int nRowOffset, int nColOffset, unsigned char kind,
                             bool bCleanUp, bool bLineLevel, const QPoint& origin)
{
    if (!engine || !pLines)
        return;
    if (!engine->SetPicture(picture, TextPictureArea(picture), origin) || !engine->Recognize())
        return;
    OcrReading reading;
    const int level = bCleanUp || bLineLevel ? OcrTextReader::kLevelTextLine : OcrTextReader::kLevelWord;
    if (!engine->ReadElements(level, &reading))
        return;
    ReadTextLinesFromReading(reading, pLines, nScale, nSpacing, nSkew, nRowOffset, nColOffset, kind,
                             bCleanUp);
}

void CLoadSem::ReadTextLinesFromReading(const OcrReading& reading, TextLines* pLines, int nScale,
                                        int nSpacing, int nSkew, int nRowOffset, int nColOffset,
                                        unsigned char kind, bool bCleanUp)
{
    if (!pLines)
        return;
    for (int e = 0; e < reading.elements.size(); ++e) {
        const OcrElement& element = reading.elements[e];
        QString text = bCleanUp ? CleanInstrumentText(element.text) : element.text;
        if (text.isEmpty() || element.fConfidence <= kSureElement) {
            if (text.size() <= 2)
                continue;
            QString kept;
            int keptCount = 0;
            const int end = qMin(SymbolEnd(reading, e), element.nFirstSymbol + static_cast<int>(text.size()));
            for (int k = element.nFirstSymbol; k < end; ++k) {
                if (reading.symbols[k].fConfidence >= kSureSymbol) {
                    kept += reading.symbols[k].text;
                    ++keptCount;
                }
            }
            if (keptCount < text.size() / 2)
                continue;
            text = kept;
        }
        int h = static_cast<int>((element.bottom - element.top) * 72 / 96.0f + 0.5f);
        const int p = element.nPointSize;
        if (p >= h - 20 && p <= h + 20)
            h = (h + p) / 2;
        int y = element.top;
        int x = element.left;
        MapFromSourceImage(&y, &x, nSkew, nRowOffset, nColOffset, nSpacing);
        QPoint relative;
        CScBar* bar = FindBarAtPixel(QPoint(x, y), &relative, false);
        if (!bar)
            continue;
        TextPieceDetails piece;
        piece.object = bar;
        piece.x = PixelToModel(x);
        piece.y = PixelToModel(y);
        piece.relX = relative.x();
        piece.relY = relative.y();
        piece.width = PixelToModel((element.right - element.left) * nScale / 100);
        piece.height = PixelToModel((element.bottom - element.top) * nScale / 100);
        piece.fontSize = ConvertFontSize(h);
        piece.kind = kind;
        piece.text = NormalizeApostrophes(text);

        bool bFiled = false;
        for (TextLine& line : *pLines) {
            if (line.pieces.isEmpty())
                continue;
            const int lineHeight = line.bottom - line.top;
            const int lineCentre = line.top + lineHeight / 2;
            const int pieceCentre = piece.y + piece.height / 2;
            const int small = qMin(piece.height, lineHeight);
            const int large = qMax(piece.height, lineHeight);
            // A word of small letters ("a", "on") stands low in a line of capitals and tall letters, its
            // middle off the line's; with three quarters of its rows among the line's it is on the line.
            const int shared = qMin(piece.y + piece.height, line.bottom) - qMax(piece.y, line.top);
            const bool bWithin = 4 * shared >= 3 * small;
            if (!bWithin && std::abs(pieceCentre - lineCentre) >= static_cast<int>(0.3 * large))
                continue;
            const TextPieceDetails& last = line.pieces.last();
            const int gap =
                last.x < piece.x ? piece.x - (last.x + last.width) : last.x - (piece.x + piece.width);
            // A dash or a stroke between a line's words ("(1391 - 1466)") is as low as a few of its rows: the
            // word space around it is measured by the words' height, as between two words.
            const int gapUnit = HoldsLetterOrDigit(piece.text) && HoldsLetterOrDigit(last.text) ? small : large;
            if (std::abs(gap) <= 3 * gapUnit) {
                line.pieces.insert(piece.x, piece);
                bFiled = true;
                break;
            }
        }
        if (!bFiled) {
            TextLine line;
            line.top = piece.y;
            line.bottom = piece.y + piece.height;
            line.pieces.insert(piece.x, piece);
            pLines->push_back(line);
        }
    }
}

QString CLoadSem::NormalizeApostrophes(const QString& text)
{
    const auto isApostrophe = [](QChar c) { return c == QChar(0x2019) || c == QLatin1Char('\''); };
    QString result = text;
    for (int i = 0; i < result.size(); ++i) {
        if (!isApostrophe(result[i]))
            continue;
        int end = i;
        while (end < result.size() && isApostrophe(result[end]))
            ++end;
        // A run of two or more before another character becomes one plain apostrophe.
        if (end - i >= 2 && end < result.size())
            result.replace(i, end - i, QStringLiteral("'"));
        else
            i = end - 1;
    }
    return result;
}

QString CLoadSem::CleanInstrumentText(const QString& text)
{
    // Brace and bracket strokes beside a name read as short words of strokes ("l", "Il", "|"); a name's
    // own number ("Violin 2", "Horn III") tells two parts of one instrument apart and is kept: digits, or an
    // upper-case Roman numeral, directly after the name's first words. One number per name: a stroke read
    // after the number ("Violin 1 I") is no second one.
    static const QStringList kStrokeWords = {"i", "l", "il", "li", "ll", "ii"};
    static const QStringList kRomanNumbers = {"I", "II", "III", "IV", "V", "VI"};
    QStringList kept;
    bool numbered = false;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QString letters;
        QString digits;
        for (const QChar c : word) {
            if (c.isLetter())
                letters += c;
            else if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                digits += c;
        }
        const bool numberPlace = !kept.isEmpty() && !numbered;
        if (numberPlace && letters.isEmpty() && !digits.isEmpty() && digits.size() <= 2) {
            kept.append(digits);
            numbered = true;
        } else if (numberPlace && digits.isEmpty() && kRomanNumbers.contains(letters)) {
            kept.append(letters);
            numbered = true;
        } else if (!letters.isEmpty() && !kStrokeWords.contains(letters.toLower())) {
            kept.append(letters);
        }
    }
    return kept.join(QLatin1Char(' '));
}

int CLoadSem::ConvertFontSize(int size) const
{
    const double r = m_nResolutionY > 0 ? m_nResolutionY : 300;
    double b = size <= 0 ? 9 : size;
    if (r < 280 || r > 320)
        b = 300.0 / r * b;
    // The factor by which the image-to-model conversion scales a pixel before it counts quarter points.
    const double k = m_dImageScale * static_cast<double>(m_fStaffSizeRatio) * 72.0 / r;
    double v = (b / static_cast<double>(2.54f) * k + 0.5) * 4 * 0.75;
    if (v < 9)
        v = 9;
    return static_cast<int>(std::round(v));
}

void CLoadSem::BuildGroupLines(const TextLines& lines, GroupBlocks* pBlocks, bool bInstrumentMode) const
{
    if (!pBlocks)
        return;
    for (const TextLine& line : lines) {
        if (line.pieces.isEmpty())
            continue;
        GroupLine group;
        group.top = 100000;
        group.bottom = 0;
        QString text;
        float sum = 0.0f;
        int count = 0;
        float letterSum = 0.0f;
        int letterCount = 0;
        const TextPieceDetails* first = &line.pieces.first();
        for (auto it = line.pieces.cbegin(); it != line.pieces.cend(); ++it) {
            const TextPieceDetails& p = it.value();
            if (text.isEmpty())
                group.left = p.x;
            else
                text += QLatin1Char(' ');
            group.right = p.x + p.width;
            group.top = qMin(group.top, p.y);
            group.bottom = qMax(group.bottom, p.y + p.height);
            text += p.text;
            // A dash or a stroke between the words is a few rows high: the words give the size, and the
            // space after it is measured by the word after it.
            const bool bLetters = HoldsLetterOrDigit(p.text);
            sum += p.fontSize;
            ++count;
            if (bLetters) {
                letterSum += p.fontSize;
                ++letterCount;
            }
            auto next = std::next(it);
            const int height = bLetters || next == line.pieces.cend() ? p.height
                                                                      : std::max(p.height, next.value().height);
            const bool bEnds =
                next == line.pieces.cend() || next.value().x - p.x - p.width > static_cast<int>(2.2 * height);
            if (!bEnds)
                continue;
            const bool bDropped = !bInstrumentMode && (FindExpressionWord(text.toLatin1().constData()) >= 0 ||
                                                       (m_bRecognizeChords && IsChordName(text)));
            if (!bDropped) {
                group.fontSize = letterCount > 0 ? static_cast<int>(letterSum / letterCount + 0.5f)
                                                 : static_cast<int>(sum / count + 0.5f);
                group.kind = static_cast<signed char>(first->kind);
                group.object = first->object;
                group.relX = first->relX;
                group.relY = first->relY;
                group.text = text;
                AddGroupLine(group, pBlocks);
            }
            text.clear();
            sum = 0.0f;
            count = 0;
            letterSum = 0.0f;
            letterCount = 0;
            if (next != line.pieces.cend())
                first = &next.value();
        }
    }
}

namespace {

// A number alone on its line ("3", "12."): a song's number in its cycle, set under the title. The composer's
// line under it, long enough to reach under it, is no line of the same paragraph.
bool IsLoneNumberLine(const QString& text)
{
    static const QRegularExpression kNumber(QStringLiteral("^\\s*\\d{1,3}\\.?\\s*$"));
    return kNumber.match(text).hasMatch();
}

} // namespace

void CLoadSem::AddGroupLine(const GroupLine& line, GroupBlocks* pBlocks)
{
    if (!pBlocks)
        return;
    if (line.fontSize < 24 && !IsLoneNumberLine(line.text)) {
        const int d = static_cast<int>(0.9 * (line.bottom - line.top));
        for (GroupBlock& block : *pBlocks) {
            // A block of a lone number takes no other line.
            if (block.size() == 1 && IsLoneNumberLine(block.first().text))
                continue;
            for (const GroupLine& e : block) {
                const bool bOverlaps = e.left <= line.right && e.right >= line.left;
                const bool bNextLine = (e.top <= line.bottom + d && e.bottom >= line.top + d) ||
                                       (e.top <= line.bottom - d && e.bottom >= line.top - d);
                const double ratio = d != 0 ? static_cast<double>(e.bottom - e.top) / d : -1.0;
                if (bOverlaps && bNextLine && ratio >= 0.5 && ratio <= 1.5) {
                    block.append(line);
                    return;
                }
            }
        }
    }
    pBlocks->append(GroupBlock{line});
}

void CLoadSem::ChooseTextFont(CMTE_FontInfo* pFont) const
{
    CScScoreHeadFont* fonts = m_pScore ? m_pScore->GetHeadFont() : nullptr;
    if (!pFont || !fonts)
        return;
    pFont->color = CMColorRef(0, 0, 0);
    const int s = pFont->nSize;
    const int T = fonts->GetFontTitle()->GetSize();
    const int S = fonts->GetFontSubTitle()->GetSize();
    const int L = fonts->GetFontLyricText()->GetSize();
    CMFont* chosen = fonts->GetFontText();
    if (s >= T - 6)
        chosen = fonts->GetFontTitle();
    else if (s >= S - 1 && s <= T - 7)
        chosen = fonts->GetFontSubTitle();
    else if (s >= 9 && s <= 12)
        chosen = fonts->GetFontComposer();
    else if (s >= L - 2 && s <= L + 2)
        chosen = fonts->GetFontLyricText();
    pFont->faceName = chosen->GetFaceName();
    pFont->nStyle = static_cast<unsigned char>(chosen->GetStyle());
}

void CLoadSem::CreateTextObjects(const GroupBlocks& blocks, QList<CScTextMsg*>* pMade)
{
    for (const GroupBlock& block : blocks) {
        if (pMade)
            pMade->append(nullptr);
        if (block.isEmpty())
            continue;
        const GroupLine& f = block.first();
        CMTE_FontInfo font;
        font.nSize = static_cast<short>(f.fontSize);
        ChooseTextFont(&font);
        QStringList paragraphs;
        for (const GroupLine& line : block) {
            // The reader gives blanks for marks it cannot read (a bracket, a stroke): no line of text.
            if (!line.text.trimmed().isEmpty())
                paragraphs.append(line.text);
        }
        if (paragraphs.isEmpty())
            continue;
        const auto kind = static_cast<unsigned char>(f.kind);
        if (IsPageKind(kind) && std::none_of(paragraphs.cbegin(), paragraphs.cend(), HoldsLetterOrDigit))
            continue;
        CScTextMsg* text = CScTextMsg::MakeTextMsg(f.object, paragraphs, font, kind);
        if (!text)
            continue;
        if (IsPageKind(kind)) {
            auto* page = qobject_cast<CScObjectList*>(f.object ? f.object->GetSuperObjectOfKind(ScKind::kPage)
                                                               : nullptr);
            if (!page)
                continue;
            QList<CScTextMsg*> existing;
            if (kind == 3 || kind == 4) {
                for (int i = 0; i < page->GetSubObjectCount(); ++i) {
                    auto* other = qobject_cast<CScTextMsg*>(page->GetSubObjectAt(i));
                    if (other && other->GetKind() == kind)
                        existing.append(other);
                }
            }
            bool bMove = existing.isEmpty();
            if (!bMove && kind == 3 && existing.first()->GetFontInfo().nSize < f.fontSize) {
                // A larger title takes the place of the one found before, which becomes a subtitle.
                existing.first()->SetKind(4);
                existing.first()->Invalidate();
                bMove = true;
            }
            if (bMove) {
                if (auto* bar = qobject_cast<CScObjectList*>(f.object))
                    bar->RemoveSubObject(text, false);
                page->AddSubObject(text);
                text->SetPosX(f.left);
                text->SetPosY(f.top);
            }
        } else {
            text->SetPosX(f.relX);
            text->SetPosY(f.relY);
        }
        text->Invalidate();
        if (pMade)
            pMade->last() = text;
    }
}
