#pragma once

#include "foundation/io/CMMemBuffer.h"
#include "score/graphics/CScBaseGraphicMsg.h"

#include <QImage>

// A picture placed on a page (kind "IMAG"): the bytes of the image file it came from, kept unchanged and
// stored in its own stream, drawn stretched over its width and height. One pixel of a loaded picture is one
// point (four units). The tool places one by a click: the host asks for the file, and the picture goes where
// the click was, in one "MgCr" step; a cancelled or unreadable choice places nothing.
//
// Stream: 50 width, 51 height (int16, when not 0), 52 the image bytes as a signed 32-bit count and the bytes
// (always, count 0 for none). Bytes that do not decode stay as they are, with a null picture.
class CScImageMsg : public CScBaseGraphicMsg
{
    Q_OBJECT

public:
    enum Property
    {
        kPropWidth = 50,
        kPropHeight = 51,
        kPropImageData = 52,
    };
    // The longer side of an inserted picture at most (about 41.7 inches).
    static constexpr int kMaximumInsertedExtent = 12000;
    // Neither side of a picture is decoded beyond this many pixels, nor a picture of more pixels than
    // kMaximumDecodedPixels: a small file can claim an enormous picture.
    static constexpr int kMaximumDecodedSide = 30000;
    static constexpr qint64 kMaximumDecodedPixels = 200000000;

    Q_INVOKABLE explicit CScImageMsg(CScObject* superObject = nullptr);

    short GetWidth() const { return m_nWidth; }
    short GetHeight() const { return m_nHeight; }
    // Recorded.
    void SetWidth(short width);
    void SetHeight(short height);
    const CMMemBuffer& GetImageData() const { return m_imageData; }
    const QImage& GetPicture() const { return m_picture; }

    // Reads a picture file whole and decodes it; its size becomes the extent (4 units a pixel, scaled down
    // to fit when that exceeds 16 bits). False, with nothing changed, when the file cannot be read or
    // decoded.
    bool LoadImageFile(const QString& path);
    // Takes bytes as a file's content; false, with nothing changed, when they do not decode.
    bool LoadImageBytes(const QByteArray& bytes);
    // The extent of a page picture of a resolution (dots per inch; 72 below 1) shown at its printed size.
    void FitToResolution(int dotsPerInch);
    // The tool's limit: the longer side at most 12000 units, the proportions kept.
    void LimitToInsertedExtent();

    short GetExtentX() const override { return m_nWidth; }
    short GetExtentY() const override { return m_nHeight; }
    void SetExtentX(short width) override { SetWidth(width); }
    void SetExtentY(short height) override { SetHeight(height); }
    void ScaleBy(int percent) override;
    int InsertionActionName() const override { return 160; }
    int DragActionName(bool resize) const override { return resize ? 304 : 303; }

    void DrawShape(CMDC* dc, CScScore* score) override;
    CMRect GetBoundRect() override;
    short HitPart(CMDC* dc, QPoint* point) override;
    // The pointing hand while the tool waits for the click that places one.
    int InsertionCursor() const override { return 13; }
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseUp(CMDC* dc, QPoint* point, int modifiers) override;
    // Keeps the picture alone in a selection of several objects.
    bool MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers) override
    {
        return SelectAloneOnDoubleClick(dc, point, modifiers);
    }
    // A resized picture keeps at least 4 units each way.
    void OnHandleDragEnd() override;
    // A "MOFS" step that ends with a picture as its data hands this one that picture's extents (the picture
    // itself stays).
    void CompleteAction(int code, void* data) override;
    void CopyData(CScObject* other) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

    // The extent of w × h pixels at units per pixel given as a fraction, computed wide and scaled down to
    // fit 16 bits with its proportions when it does not.
    static void ExtentOfPixels(qint64 width, qint64 height, qint64 numerator, qint64 denominator, short* outWidth,
                               short* outHeight);
    // Decodes picture bytes by their content, reading the claimed size first; null when they do not decode
    // or claim a picture beyond the limits.
    static QImage DecodePicture(const QByteArray& bytes);

protected:
    void ApplyProperty(int id, const void* value) override;

private:
    short m_nWidth = 0;
    short m_nHeight = 0;
    CMMemBuffer m_imageData;
    QImage m_picture;
};
