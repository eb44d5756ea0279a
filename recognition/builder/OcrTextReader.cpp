#include "recognition/builder/OcrTextReader.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <QFile>
#include <QImage>
#include <QLoggingCategory>

#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

Q_LOGGING_CATEGORY(lcOcrText, "cantivo.recognition.ocrtext", QtWarningMsg)

QString TakeText(char* text)
{
    QString result = text ? QString::fromUtf8(text) : QString();
    delete[] text;
    return result;
}

// The readers runs gave back, one for each page a run reads at once. Runs may overlap (each in its own
// worker), and a run's pages are read on several threads: a reader is taken out under the lock, so no two
// threads ever share one.
// A standard mutex rather than Qt's: a thread sanitizer sees the order it makes between the run's threads.
std::mutex gKeptLock;
std::vector<std::unique_ptr<OcrTextReader>> gKept;

size_t KeptReaderLimit()
{
    return static_cast<size_t>(std::max(1, QThread::idealThreadCount()));
}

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
    // The engine tells the terminal of every picture it found no text in ("Empty page!!"): a stave picture
    // without words is the common case here, not news. Its messages are heard only with CANTIVO_DEBUG.
    if (qEnvironmentVariableIsEmpty("CANTIVO_DEBUG"))
        m_api->SetVariable("debug_file", "/dev/null");
    m_bReady = true;
    return true;
}

std::unique_ptr<OcrTextReader> OcrTextReader::Take(const QString& dataPath, const QString& language)
{
    std::unique_ptr<OcrTextReader> reader;
    {
        std::lock_guard<std::mutex> lock(gKeptLock);
        for (auto it = gKept.begin(); it != gKept.end(); ++it) {
            if ((*it)->m_language == language && (*it)->m_dataPath == dataPath) {
                reader = std::move(*it);
                gKept.erase(it);
                break;
            }
        }
    }
    if (reader)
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
    // The last page's picture and results are not kept, nor the log it wrote to or read from.
    reader->DropPicture();
    reader->m_api->Clear();
    reader->m_bHasImage = false;
    reader->m_pLog = nullptr;
    // The kept readers end before the program's exit takes Tesseract's shared language data down under them:
    // a handler registered after the engine's first start runs before the engine's own data is destroyed.
    static std::once_flag registered;
    std::call_once(registered, [] { std::atexit(&OcrTextReader::ReleaseKept); });
    std::unique_ptr<OcrTextReader> dropped;
    std::unique_lock<std::mutex> lock(gKeptLock);
    gKept.push_back(std::move(reader));
    // Beyond one a core, the one kept longest ends (after the lock).
    if (gKept.size() > KeptReaderLimit()) {
        dropped = std::move(gKept.front());
        gKept.erase(gKept.begin());
    }
    lock.unlock();
}

void OcrTextReader::ReleaseKept()
{
    std::vector<std::unique_ptr<OcrTextReader>> kept;
    std::unique_lock<std::mutex> lock(gKeptLock);
    kept.swap(gKept);
    lock.unlock();
}

void OcrTextReader::End()
{
    DropPicture();
    if (m_api && m_bReady)
        m_api->End();
    m_api.reset();
    m_bReady = false;
    m_bHasImage = false;
    m_pLog = nullptr;
}

void OcrTextReader::SetPageSegMode(int mode)
{
    if (!m_bReady)
        return;
    m_api->SetPageSegMode(static_cast<tesseract::PageSegMode>(mode));
    if (mode != m_nSegMode)
        m_bRecognized = false;
    m_nSegMode = mode;
}

void OcrTextReader::WriteReadingsTo(OcrReadingLog* log)
{
    m_pLog = log;
    m_bWritingLog = log != nullptr;
}

void OcrTextReader::ReadReadingsFrom(OcrReadingLog* log)
{
    m_pLog = log;
    m_bWritingLog = false;
}

void OcrTextReader::DropPicture()
{
    if (m_pPicture)
        pixDestroy(&m_pPicture);
    m_pPicture = nullptr;
    m_bPictureHandedOver = false;
    m_bRecognized = false;
    m_rectangle = QRect();
    m_pictureHash.clear();
}

void OcrTextReader::KeepPicture(Pix* pix, int nResolution)
{
    DropPicture();
    m_pPicture = pix;
    m_nResolution = nResolution;
    if (!m_pLog)
        return;
    // Two 64-bit lanes over the picture's words (each row's bits past its end are clear): a collision of
    // both, with the size and depth besides, is out of reach for the few dozen pictures of a page.
    const l_uint32* data = pixGetData(pix);
    const size_t nWords = static_cast<size_t>(pixGetWpl(pix)) * static_cast<size_t>(pixGetHeight(pix));
    quint64 a = 0x9E3779B97F4A7C15ULL;
    quint64 b = 0xC2B2AE3D27D4EB4FULL;
    for (size_t i = 0; i < nWords; ++i) {
        a = (a ^ data[i]) * 0x100000001B3ULL;
        b = ((b ^ data[i]) * 0xFF51AFD7ED558CCDULL) ^ (b >> 29);
    }
    const qint32 header[6] = {pixGetWidth(pix), pixGetHeight(pix), pixGetDepth(pix),
                              pixGetXRes(pix),  pixGetYRes(pix),   nResolution};
    m_pictureHash = QByteArray(reinterpret_cast<const char*>(header), sizeof header);
    m_pictureHash.append(reinterpret_cast<const char*>(&a), sizeof a);
    m_pictureHash.append(reinterpret_cast<const char*>(&b), sizeof b);
}

void OcrTextReader::HandOverPicture()
{
    if (m_bPictureHandedOver || !m_pPicture)
        return;
    // The engine copies the pixels.
    m_api->SetImage(m_pPicture);
    if (m_nResolution > 0)
        m_api->SetSourceResolution(m_nResolution);
    if (!m_rectangle.isNull())
        m_api->SetRectangle(m_rectangle.left(), m_rectangle.top(), m_rectangle.width(), m_rectangle.height());
    m_bPictureHandedOver = true;
}

bool OcrTextReader::EnsureRecognized()
{
    if (!m_bReady || !m_bHasImage)
        return false;
    if (!m_bRecognized) {
        HandOverPicture();
        if (m_api->Recognize(nullptr) != 0)
            return false;
        m_bRecognized = true;
    }
    return true;
}

QByteArray OcrTextReader::ReadingKey() const
{
    const qint32 values[8] = {
        m_nSegMode,          m_rectangle.isNull() ? 0 : 1, m_rectangle.left(), m_rectangle.top(),
        m_rectangle.width(), m_rectangle.height(),         m_nOffsetX,         m_nOffsetY};
    return m_pictureHash + QByteArray(reinterpret_cast<const char*>(values), sizeof values);
}

OcrReadingLog::Entry* OcrTextReader::LogEntry()
{
    if (!m_pLog || m_pictureHash.isEmpty())
        return nullptr;
    const QByteArray key = ReadingKey();
    if (m_bWritingLog)
        return &m_pLog->m_entries[key];
    const auto found = m_pLog->m_entries.find(key);
    return found == m_pLog->m_entries.end() ? nullptr : &found.value();
}

bool OcrTextReader::SetImageFile(const QString& path)
{
    m_bHasImage = false;
    m_nOffsetX = m_nOffsetY = 0;
    DropPicture();
    if (!m_bReady)
        return false;
    Pix* pix = pixRead(QFile::encodeName(path).constData());
    if (!pix) {
        qCDebug(lcOcrText) << "picture not readable:" << path;
        // Without a new picture the engine would read the previous pass's picture again.
        m_api->Clear();
        return false;
    }
    m_nPartWidth = pixGetWidth(pix);
    m_nPartHeight = pixGetHeight(pix);
    KeepPicture(pix, 0);
    m_bHasImage = true;
    return true;
}

bool OcrTextReader::SetPicture(const QImage& picture, const QRect& area, const QPoint& origin)
{
    m_bHasImage = false;
    m_nOffsetX = m_nOffsetY = 0;
    DropPicture();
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
    // Pixels per metre to dots per inch as Leptonica reads them from a BMP file.
    KeepPicture(pix, static_cast<int>(static_cast<float>(picture.dotsPerMeterX()) / 39.37f + 0.5f));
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
    if (!m_bReady || !m_bHasImage)
        return;
    m_rectangle = QRect(left, top, width, height);
    m_bRecognized = false;
    if (m_bPictureHandedOver)
        m_api->SetRectangle(left, top, width, height);
}

bool OcrTextReader::Recognize()
{
    if (!m_bReady || !m_bHasImage)
        return false;
    OcrReadingLog::Entry* entry = LogEntry();
    if (entry && !m_bWritingLog && entry->nRecognized >= 0) {
        ++m_pLog->m_nServed;
        return entry->nRecognized > 0;
    }
    if (m_pLog && !m_bWritingLog)
        ++m_pLog->m_nRead;
    // A new recognition of the same picture, as the engine's own Recognize would make.
    m_bRecognized = false;
    const bool bRead = EnsureRecognized();
    if (entry && m_bWritingLog)
        entry->nRecognized = bRead ? 1 : 0;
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
    OcrReadingLog::Entry* entry = LogEntry();
    if (entry && !m_bWritingLog && entry->bHasText) {
        ++m_pLog->m_nServed;
        return entry->text;
    }
    if (m_pLog && !m_bWritingLog)
        ++m_pLog->m_nRead;
    // The engine recognises a picture it has not recognised before it gives its text.
    HandOverPicture();
    const QString text = TakeText(m_api->GetUTF8Text());
    m_bRecognized = true;
    if (entry && m_bWritingLog) {
        entry->bHasText = true;
        entry->text = text;
    }
    return text;
}

namespace {

// Appends what one call read to a reading that may hold elements already: the symbol indexes move on by
// the symbols before.
void AppendReading(const OcrReading& read, OcrReading* reading)
{
    const int nBase = reading->symbols.size();
    for (OcrElement element : read.elements) {
        element.nFirstSymbol += nBase;
        reading->elements.append(element);
    }
    reading->symbols += read.symbols;
}

} // namespace

bool OcrTextReader::ReadElements(int level, OcrReading* reading)
{
    if (!reading || !m_bReady || !m_bHasImage)
        return false;
    OcrReadingLog::Entry* entry = LogEntry();
    if (entry && !m_bWritingLog) {
        const auto found = entry->elements.constFind(level);
        if (found != entry->elements.constEnd()) {
            ++m_pLog->m_nServed;
            AppendReading(found.value().second, reading);
            return found.value().first;
        }
    }
    if (m_pLog && !m_bWritingLog)
        ++m_pLog->m_nRead;
    OcrReading read;
    bool bRead = false;
    // The engine's iterator needs a recognition; without one there are no elements.
    if (m_bRecognized || (entry && entry->nRecognized > 0 && EnsureRecognized()))
        bRead = ReadEngineElements(level, &read);
    if (entry && m_bWritingLog)
        entry->elements.insert(level, qMakePair(bRead, read));
    AppendReading(read, reading);
    return bRead;
}

bool OcrTextReader::ReadEngineElements(int level, OcrReading* reading)
{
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
