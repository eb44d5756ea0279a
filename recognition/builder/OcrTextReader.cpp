#include "recognition/builder/OcrTextReader.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

Q_LOGGING_CATEGORY(lcOcrText, "cantivo.recognition.ocrtext", QtWarningMsg)

QString TakeText(char* text)
{
    QString result = text ? QString::fromUtf8(text) : QString();
    delete[] text;
    return result;
}

// The reader the last run gave back. Runs may overlap (each in its own worker): a run takes it out under the
// lock, so no two runs ever share one.
QMutex gKeptLock;
std::unique_ptr<OcrTextReader> gKept;

} // namespace

OcrTextReader::OcrTextReader() = default;

OcrTextReader::~OcrTextReader()
{
    End();
}

bool OcrTextReader::Init(const QString& dataPath, const QString& language)
{
    End();
    // Leptonica tells of every picture it converts ("Info in pixReadMemBmp: ...") on the terminal; only its
    // warnings and errors say anything a user of the program needs.
    setMsgSeverity(L_SEVERITY_WARNING);
    m_api = std::make_unique<tesseract::TessBaseAPI>();
    m_language = language;
    m_dataPath = dataPath;
    const QByteArray path = dataPath.toUtf8();
    const QByteArray lang = language.toUtf8();
    if (m_api->Init(path.constData(), lang.constData(), tesseract::OEM_DEFAULT) != 0) {
        m_api.reset();
        return false;
    }
    // The passes hand over dark print on light paper, never a light word on a dark field. Left on, the engine
    // reads every line it is unsure of a second time upside down in brightness (the clefs, dots and slurs of
    // a stave picture, most of all), and keeps that reading when it scores higher: about a twentieth of its
    // time, and the readings it kept were stray marks.
    m_api->SetVariable("tessedit_do_invert", "0");
    // Score texts are set in proportional faces, and the line network reads a row's letters without pitch
    // cuts. Left on, the layout stage searches every row for a fixed pitch (a dynamic programme over its
    // gaps) before the network sees it: a twentieth of the engine's time on a page of lyrics, for a verdict
    // that changed no reading on any page we checked.
    m_api->SetVariable("textord_all_prop", "1");
    m_bReady = true;
    return true;
}

std::unique_ptr<OcrTextReader> OcrTextReader::Take(const QString& dataPath, const QString& language)
{
    std::unique_ptr<OcrTextReader> reader;
    {
        QMutexLocker lock(&gKeptLock);
        reader = std::move(gKept);
    }
    if (reader && reader->IsReady() && reader->m_language == language && reader->m_dataPath == dataPath)
        return reader;
    reader = std::make_unique<OcrTextReader>();
    if (!reader->Init(dataPath, language))
        reader.reset();
    return reader;
}

void OcrTextReader::GiveBack(std::unique_ptr<OcrTextReader> reader)
{
    if (!reader || !reader->IsReady())
        return;
    // The last page's picture and results are not kept.
    reader->m_api->Clear();
    reader->m_bHasImage = false;
    // The kept reader ends before the program's exit takes Tesseract's shared language data down under it: a
    // handler registered after the engine's first start runs before the engine's own data is destroyed.
    static std::once_flag registered;
    std::call_once(registered, [] { std::atexit(&OcrTextReader::ReleaseKept); });
    std::unique_ptr<OcrTextReader> previous;
    QMutexLocker lock(&gKeptLock);
    previous = std::move(gKept);
    gKept = std::move(reader);
    lock.unlock();
}

void OcrTextReader::ReleaseKept()
{
    std::unique_ptr<OcrTextReader> kept;
    QMutexLocker lock(&gKeptLock);
    kept = std::move(gKept);
    lock.unlock();
}

void OcrTextReader::End()
{
    if (m_api && m_bReady)
        m_api->End();
    m_api.reset();
    m_bReady = false;
    m_bHasImage = false;
}

void OcrTextReader::SetPageSegMode(int mode)
{
    if (m_bReady)
        m_api->SetPageSegMode(static_cast<tesseract::PageSegMode>(mode));
}

bool OcrTextReader::SetImageFile(const QString& path)
{
    m_bHasImage = false;
    m_nOffsetX = m_nOffsetY = 0;
    if (!m_bReady)
        return false;
    Pix* pix = pixRead(QFile::encodeName(path).constData());
    if (!pix) {
        qCDebug(lcOcrText) << "picture not readable:" << path;
        // Without a new picture the engine would read the previous pass's picture again.
        m_api->Clear();
        return false;
    }
    m_api->SetImage(pix);
    m_nPartWidth = pixGetWidth(pix);
    m_nPartHeight = pixGetHeight(pix);
    pixDestroy(&pix);
    m_bHasImage = true;
    return true;
}

bool OcrTextReader::SetPicture(const QImage& picture, const QRect& area, const QPoint& origin)
{
    m_bHasImage = false;
    m_nOffsetX = m_nOffsetY = 0;
    if (!m_bReady)
        return false;
    const QRect part = area.intersected(picture.rect());
    Pix* pix = nullptr;
    if (!part.isEmpty()) {
        if (IsTwoColour(picture)) {
            const uchar ink = (picture.color(0) | 0xFF000000u) == qRgb(0, 0, 0) ? 0 : 1;
            pix = BinaryPix(picture, part, ink, 1 - ink);
        } else if (IsSparseBlackAndWhite(picture, part)) {
            // The engine's threshold of such a part falls between the two bytes: the one-bit form is what it
            // would have made, without its histogram and thresholding passes and its copy of the grey.
            pix = BinaryPix(picture, part, 0x00, 0xFF);
        } else {
            pix = GreyPix(picture, part);
        }
    }
    if (!pix) {
        // Without a new picture the engine would read the previous pass's picture again.
        m_api->Clear();
        return false;
    }
    // The engine copies the pixels.
    m_api->SetImage(pix);
    pixDestroy(&pix);
    // Pixels per metre to dots per inch as Leptonica reads them from a BMP file.
    m_api->SetSourceResolution(static_cast<int>(static_cast<float>(picture.dotsPerMeterX()) / 39.37f + 0.5f));
    m_nOffsetX = origin.x() + part.left();
    m_nOffsetY = origin.y() + part.top();
    m_nPartWidth = part.width();
    m_nPartHeight = part.height();
    m_bHasImage = true;
    return true;
}

bool OcrTextReader::IsTwoColour(const QImage& picture)
{
    if (picture.format() != QImage::Format_Indexed8 || picture.colorCount() != 2)
        return false;
    const QRgb a = picture.color(0) | 0xFF000000u;
    const QRgb b = picture.color(1) | 0xFF000000u;
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    return (a == black && b == white) || (a == white && b == black);
}

bool OcrTextReader::IsSparseBlackAndWhite(const QImage& picture, const QRect& part)
{
    if (picture.format() != QImage::Format_Grayscale8)
        return false;
    const QRect rect = part.intersected(picture.rect());
    if (rect.isEmpty())
        return false;
    const quint64 white = ~quint64{0};
    const int width = rect.width();
    long long black = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const uchar* row = picture.constScanLine(y) + rect.left();
        int x = 0;
        // Paper eight bytes at a time.
        for (; x + 8 <= width; x += 8) {
            quint64 bytes;
            std::memcpy(&bytes, row + x, sizeof bytes);
            if (bytes == white)
                continue;
            for (int b = 0; b < 8; ++b) {
                if (row[x + b] == 0x00)
                    ++black;
                else if (row[x + b] != 0xFF)
                    return false;
            }
        }
        for (; x < width; ++x) {
            if (row[x] == 0x00)
                ++black;
            else if (row[x] != 0xFF)
                return false;
        }
    }
    return 4 * black < static_cast<long long>(width) * rect.height();
}

Pix* OcrTextReader::BinaryPix(const QImage& picture, const QRect& part, uchar ink, uchar paper)
{
    // Leptonica's one-bit pictures mark ink with a set bit, the first of 32 pixels in a word's highest bit.
    const quint64 paperBytes = 0x0101010101010101ULL * paper;
    const int width = part.width();
    const int height = part.height();
    Pix* pix = pixCreateNoInit(width, height, 1);
    if (!pix)
        return nullptr;
    l_uint32* data = pixGetData(pix);
    const int wpl = pixGetWpl(pix);
    for (int y = 0; y < height; ++y, data += wpl) {
        const uchar* row = picture.constScanLine(part.top() + y) + part.left();
        // A word at a time; the bits past the row's end stay clear, as a new picture of its own has them.
        for (int w = 0; w < wpl; ++w) {
            const int start = 32 * w;
            const int count = qMin(32, width - start);
            // Most of a text picture is paper: 32 bytes of it make an empty word.
            if (count == 32) {
                quint64 bytes[4];
                std::memcpy(bytes, row + start, sizeof bytes);
                if (bytes[0] == paperBytes && bytes[1] == paperBytes && bytes[2] == paperBytes &&
                    bytes[3] == paperBytes) {
                    data[w] = 0;
                    continue;
                }
            }
            l_uint32 word = 0;
            for (int b = 0; b < count; ++b)
                word |= l_uint32{row[start + b] == ink} << (31 - b);
            data[w] = word;
        }
    }
    return pix;
}

Pix* OcrTextReader::GreyPix(const QImage& picture, const QRect& part)
{
    // The passes' pictures are 8-bit grey or indexed: their rows go into the engine's picture through a
    // table of the grey each byte shows, without a cut-out copy and a converted copy of the page first.
    // Any other format is converted as a whole.
    QImage converted;
    const QImage* source = &picture;
    QRect rect = part;
    uchar grey[256];
    if (picture.format() == QImage::Format_Indexed8) {
        // The grey of each colour-table entry as Qt's own conversion gives it.
        QImage entries(256, 1, QImage::Format_Indexed8);
        entries.setColorTable(picture.colorTable());
        for (int i = 0; i < 256; ++i)
            entries.scanLine(0)[i] = static_cast<uchar>(i);
        const QImage greys = entries.convertToFormat(QImage::Format_Grayscale8);
        if (greys.isNull())
            return nullptr;
        std::memcpy(grey, greys.constScanLine(0), sizeof grey);
    } else {
        if (picture.format() != QImage::Format_Grayscale8) {
            converted = picture.copy(part).convertToFormat(QImage::Format_Grayscale8);
            if (converted.isNull())
                return nullptr;
            source = &converted;
            rect = converted.rect();
        }
        for (int i = 0; i < 256; ++i)
            grey[i] = static_cast<uchar>(i);
    }
    const int width = rect.width();
    const int height = rect.height();
    Pix* pix = pixCreateNoInit(width, height, 8);
    if (!pix)
        return nullptr;
    l_uint32* data = pixGetData(pix);
    const int wpl = pixGetWpl(pix);
    for (int y = 0; y < height; ++y, data += wpl) {
        const uchar* row = source->constScanLine(rect.top() + y) + rect.left();
        // Leptonica keeps the first of four pixels in a word's highest byte, whatever the processor's byte
        // order; the bytes past the row's end are left zero, as a new picture of its own has them.
        const int whole = width / 4;
        for (int w = 0; w < whole; ++w) {
            const uchar* p = row + 4 * w;
            data[w] = (l_uint32{grey[p[0]]} << 24) | (l_uint32{grey[p[1]]} << 16) | (l_uint32{grey[p[2]]} << 8) |
                      l_uint32{grey[p[3]]};
        }
        for (int w = whole; w < wpl; ++w) {
            l_uint32 word = 0;
            for (int b = 0; b < 4; ++b) {
                const int x = 4 * w + b;
                word = (word << 8) | (x < width ? grey[row[x]] : 0u);
            }
            data[w] = word;
        }
    }
    return pix;
}

void OcrTextReader::SetRectangle(int left, int top, int width, int height)
{
    if (m_bReady && m_bHasImage)
        m_api->SetRectangle(left, top, width, height);
}

bool OcrTextReader::Recognize()
{
    const bool bRead = m_bReady && m_bHasImage && m_api->Recognize(nullptr) == 0;
    // What each pass hands over and what comes back, for measuring what the passes read and for comparing
    // readings before and after a change to the pictures.
    if (bRead && lcOcrText().isDebugEnabled()) {
        qCDebug(lcOcrText).noquote() << QStringLiteral("read %1x%2 at %3,%4:")
                                            .arg(m_nPartWidth)
                                            .arg(m_nPartHeight)
                                            .arg(m_nOffsetX)
                                            .arg(m_nOffsetY)
                                     << TakeText(m_api->GetUTF8Text()).simplified();
    }
    return bRead;
}

QString OcrTextReader::GetUTF8Text()
{
    if (!m_bReady || !m_bHasImage)
        return QString();
    return TakeText(m_api->GetUTF8Text());
}

bool OcrTextReader::ReadElements(int level, OcrReading* reading)
{
    if (!reading || !m_bReady || !m_bHasImage)
        return false;
    const auto elementLevel = static_cast<tesseract::PageIteratorLevel>(level);
    std::unique_ptr<tesseract::ResultIterator> it(m_api->GetIterator());
    if (!it || it->Empty(tesseract::RIL_WORD))
        return false;
    // One walk over the symbols: an element starts where the iterator stands at the beginning of one, so the
    // elements and their symbols share the engine's reading order.
    it->Begin();
    do {
        if (it->Empty(tesseract::RIL_SYMBOL))
            continue;
        if (it->IsAtBeginningOf(elementLevel)) {
            OcrElement element;
            element.text = TakeText(it->GetUTF8Text(elementLevel));
            while (element.text.endsWith(QLatin1Char('\n')))
                element.text.chop(1);
            element.fConfidence = it->Confidence(elementLevel);
            it->BoundingBox(tesseract::RIL_WORD, &element.left, &element.top, &element.right,
                            &element.bottom);
            element.left += m_nOffsetX;
            element.right += m_nOffsetX;
            element.top += m_nOffsetY;
            element.bottom += m_nOffsetY;
            bool bold = false, italic = false, underlined = false, monospace = false, serif = false,
                 smallcaps = false;
            // Tesseract 5's LSTM engine leaves the point size unset; the start value says "none".
            int pointSize = OcrElement::kNoPointSize;
            int fontId = -1;
            it->WordFontAttributes(&bold, &italic, &underlined, &monospace, &serif, &smallcaps, &pointSize,
                                   &fontId);
            element.nPointSize = pointSize;
            element.nFirstSymbol = reading->symbols.size();
            reading->elements.append(element);
        }
        OcrSymbol symbol;
        symbol.text = TakeText(it->GetUTF8Text(tesseract::RIL_SYMBOL));
        symbol.fConfidence = it->Confidence(tesseract::RIL_SYMBOL);
        it->BoundingBox(tesseract::RIL_SYMBOL, &symbol.left, &symbol.top, &symbol.right, &symbol.bottom);
        symbol.left += m_nOffsetX;
        symbol.right += m_nOffsetX;
        symbol.top += m_nOffsetY;
        symbol.bottom += m_nOffsetY;
        reading->symbols.append(symbol);
    } while (it->Next(tesseract::RIL_SYMBOL));
    return true;
}
