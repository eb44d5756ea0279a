#pragma once

#include "foundation/core/CMRect.h"
#include "foundation/core/CMSize.h"

#include <QImage>
#include <QString>

// The image type of the program: resource images by number, page images, pictures of image symbols.
// A load that fails leaves a null image and answers false; drawing a null image draws nothing.
class CMImage : public QImage
{
public:
    CMImage() = default;
    explicit CMImage(int nNumber);
    CMImage(int nNumber, int nVariant);
    explicit CMImage(const QString& path);
    CMImage(const uchar* pData, int nLength);
    CMImage(const QImage& image) : QImage(image) {}
    CMImage(const CMImage& image) = default;
    CMImage& operator=(const CMImage& image) = default;
    virtual ~CMImage();

    bool LoadImage(int nNumber);
    bool LoadImage(int nNumber, int nVariant);
    bool LoadFile(const QString& path);
    bool LoadFromData(const uchar* pData, int nLength);
    // ":/VorlisScan/images/<n>.PNG" and ":/VorlisScan/images/<n>_<v>.PNG".
    static QString GetImagePath(int nNumber);
    static QString GetImagePath(int nNumber, int nVariant);

    void SetImage(const QImage& image) { QImage::operator=(image); }
    CMSize GetSize() const { return CMSize(width(), height()); }
    CMRect GetRect() const { return CMRect(CMPoint(0, 0), GetSize()); }
    bool IsValid() const { return !isNull(); }
    // An image-symbol copy always copies the image rather than decoding its stored bytes again.
    bool NeedsReload() const { return false; }
    // A copy of the part inside the rectangle; the caller owns it.
    CMImage* Copy(const CMRect& rect) const;

private:
    bool LoadPath(const QString& path);
};
