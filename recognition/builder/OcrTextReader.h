#pragma once

// The builder's door to Tesseract: one engine for the text passes of a page. The passes never hold
// Tesseract's iterators themselves; a recognition is read out at once into plain records (elements at the
// reading level, every symbol of the page in reading order), so the confidence rules and the cutting of words
// work on data that tests can also write by hand.
//
// Boxes are pixels of the picture handed over, left/top inclusive, right/bottom exclusive (Tesseract's own).
// Confidences are Tesseract's, 0 to 100.

#include <QByteArray>
#include <QHash>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

#include <memory>

class QImage;

struct Pix;

namespace tesseract {
class TessBaseAPI;
}

struct OcrSymbol
{
    QString text;
    float fConfidence = 0.0f;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// One word or one text line of a recognition.
struct OcrElement
{
    QString text; // without the line end Tesseract appends to a line
    float fConfidence = 0.0f;
    // Box of the word the element starts with (for a word: the word's own box).
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    // The font's point size as the engine estimated it; -100 when it gave none (the LSTM engine never does).
    int nPointSize = kNoPointSize;
    // Index of the element's first symbol in OcrReading::symbols; its symbols run on from there in reading
    // order, across the element's end into the next ones.
    int nFirstSymbol = 0;

    static constexpr int kNoPointSize = -100;
};

struct OcrReading
{
    QVector<OcrElement> elements;
    QVector<OcrSymbol> symbols;
};

// What one reader read on a page, for another reader to hand out again without running the engine: a
// page's text passes run once ahead on the page's own thread, and the build that puts the page into the
// score in page order reads the same pictures again. A reading is found by what went into it (the picture's
// pixels and resolution, the rectangle, the layout mode, where the picture lies), so a pass that hands over
// another picture the second time gets it read afresh. The engine reads a picture alike on any reader of
// the same language (its line network keeps nothing from one picture to the next).
class OcrReadingLog
{
public:
    bool IsEmpty() const { return m_entries.isEmpty(); }
    // Of a reader that hands the log's readings out: the requests served from the log, and those the
    // engine had to read.
    int ServedCount() const { return m_nServed; }
    int ReadCount() const { return m_nRead; }

private:
    friend class OcrTextReader;
    struct Entry
    {
        int nRecognized = -1; // the recognition's result, -1 before one was asked for
        bool bHasText = false;
        QString text;
        QHash<int, QPair<bool, OcrReading>> elements; // by level: what ReadElements returned and read
    };
    QHash<QByteArray, Entry> m_entries;
    int m_nServed = 0;
    int m_nRead = 0;
};

class OcrTextReader
{
public:
    // Iterator levels and page segmentation modes as Tesseract numbers them.
    enum Level
    {
        kLevelTextLine = 2,
        kLevelWord = 3,
        kLevelSymbol = 4,
    };
    enum SegMode
    {
        kSegAuto = 3,
        kSegSingleBlock = 6, // the engine's own default
        kSegSingleWord = 8,
        kSegSingleChar = 10,
    };

    OcrTextReader();
    ~OcrTextReader();
    OcrTextReader(const OcrTextReader&) = delete;
    OcrTextReader& operator=(const OcrTextReader&) = delete;

    // Starts the engine on a data folder with a language string ("eng", "eng+deu") in the library's default
    // engine mode. False when Tesseract refuses (missing language data); the reader is then unusable.
    bool Init(const QString& dataPath, const QString& language);
    bool IsReady() const { return m_bReady; }
    const QString& Language() const { return m_language; }
    // Ends the engine; further calls do nothing.
    void End();

    // Starting the engine costs more than reading a page's texts, so a run gives its readers back at its end
    // and the next run takes them. Take hands over a kept reader that reads the same language from the
    // same data folder, else starts a new one (null when Tesseract refuses). GiveBack keeps a ready reader
    // without its picture and log (as many as the machine has cores; beyond that the one kept longest
    // ends). ReleaseKept ends the kept readers.
    static std::unique_ptr<OcrTextReader> Take(const QString& dataPath, const QString& language);
    static void GiveBack(std::unique_ptr<OcrTextReader> reader);
    static void ReleaseKept();

    void SetPageSegMode(int mode);
    // Reads a picture file with Leptonica and hands it to the engine. False, and the engine keeps no
    // picture, when the file cannot be read.
    bool SetImageFile(const QString& path);
    // Hands the part of a picture inside the area (clipped to the picture) to the engine without a file:
    // 8-bit grey, or indexed with a grey colour table, at the resolution its dots per metre give (as a BMP
    // file of it would carry). Only that part is thresholded and laid out; boxes read afterwards are in the
    // whole picture's pixels. False, and the engine keeps no picture, when nothing of the area lies in the
    // picture. A black-and-white two-colour picture (the passes' own) goes over at one bit a pixel: the
    // engine then takes it as thresholded already instead of measuring a threshold over the whole part, and
    // reads the same grey from it. So does an 8-bit grey part of black and white alone (the page copies the
    // passes cut from) while its ink covers less than a quarter of it; a mostly dark part keeps the measured
    // threshold, which would take its paper for the print.
    // A picture that is a part of a larger one gives where it lies there (origin): boxes are then in the
    // larger picture's pixels.
    bool SetPicture(const QImage& picture, const QRect& area, const QPoint& origin = QPoint());
    // Restricts recognition to a rectangle of a picture handed over as a file (left, top, width, height).
    void SetRectangle(int left, int top, int width, int height);
    // True when the recognition ran.
    bool Recognize();
    // The text of the last recognition (recognising first when needed); empty without a picture.
    QString GetUTF8Text();
    // Reads the last recognition at the word or text-line level and appends it to the reading. False (and
    // nothing read) when there is no result or it is empty at the word level.
    bool ReadElements(int level, OcrReading* reading);

    // With a log to write, every reading is also kept in it; with one to read, a request the log holds is
    // answered from it and the others from the engine. Null: the engine reads everything (the start). The
    // log must outlive its use here.
    void WriteReadingsTo(OcrReadingLog* log);
    void ReadReadingsFrom(OcrReadingLog* log);

private:
    // The key of the present picture's reading in a log.
    QByteArray ReadingKey() const;
    // The log's entry for the present picture: the one to fill while writing, the one to hand out while
    // reading (null when the log has none).
    OcrReadingLog::Entry* LogEntry();
    // Hands the picture over to the engine and recognises it, once per picture, rectangle and mode, before
    // the engine's own results are read. False when the recognition failed.
    bool EnsureRecognized();
    // Hands the kept picture over to the engine, if it has not been.
    void HandOverPicture();
    void DropPicture();
    // Takes a picture made for the engine (owned from here on).
    void KeepPicture(Pix* pix, int nResolution);
    // The engine's recognition read out at the level; false when it holds none.
    bool ReadEngineElements(int level, OcrReading* reading);

    // A Leptonica picture of the part of a picture, 8-bit grey; null when it cannot be made.
    static Pix* GreyPix(const QImage& picture, const QRect& part);
    // An indexed picture of black and white alone, in either order.
    static bool IsTwoColour(const QImage& picture);
    // An 8-bit grey picture whose part holds only black (0) and white (255) bytes, black in less than a
    // quarter of them.
    static bool IsSparseBlackAndWhite(const QImage& picture, const QRect& part);
    // A one-bit Leptonica picture of the part of a picture of two bytes, ink and paper (any byte other than
    // the ink is taken for paper); null when it cannot be made.
    static Pix* BinaryPix(const QImage& picture, const QRect& part, uchar ink, uchar paper);

    std::unique_ptr<tesseract::TessBaseAPI> m_api;
    bool m_bReady = false;
    bool m_bHasImage = false;
    // The picture is handed to the engine only when the engine must read it: a reading the log holds needs
    // no copy in the engine.
    Pix* m_pPicture = nullptr;
    bool m_bPictureHandedOver = false;
    bool m_bRecognized = false; // the engine holds the recognition of the present picture, rectangle and mode
    int m_nResolution = 0;      // of a picture handed over by SetPicture; 0: the file's own
    QRect m_rectangle;          // set by SetRectangle; null: the whole picture
    int m_nSegMode = kSegSingleBlock;
    QByteArray m_pictureHash;
    OcrReadingLog* m_pLog = nullptr;
    bool m_bWritingLog = false;
    QString m_language;
    QString m_dataPath;
    // Where the part handed over by SetPicture lies in its picture.
    int m_nOffsetX = 0;
    int m_nOffsetY = 0;
    // The size of that part (for the reader's debug log).
    int m_nPartWidth = 0;
    int m_nPartHeight = 0;
};
