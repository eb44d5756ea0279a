/*
 * Fills an image from a numbered resource, a file or encoded bytes in memory. Numbers become
 * resource paths and share LoadPath with files, while bytes go through LoadFromData. The
 * constructors drop the load result, so their callers ask IsValid instead.
 */
#include "foundation/draw/CMImage.h"

CMImage::CMImage(int nNumber)
{
    LoadImage(nNumber);
}

CMImage::CMImage(int nNumber, int nVariant)
{
    LoadImage(nNumber, nVariant);
}

CMImage::CMImage(const QString& path)
{
    LoadFile(path);
}

CMImage::CMImage(const uchar* pData, int nLength)
{
    LoadFromData(pData, nLength);
}

CMImage::~CMImage() = default;

QString CMImage::GetImagePath(int nNumber)
{
    return QStringLiteral(":/VorlisScan/images/%1.PNG").arg(nNumber);
}

// The first arg fills %1 and the second %2, so number 12 with variant 3 ends in 12_3.PNG.
QString CMImage::GetImagePath(int nNumber, int nVariant)
{
    return QStringLiteral(":/VorlisScan/images/%1_%2.PNG").arg(nNumber).arg(nVariant);
}

bool CMImage::LoadPath(const QString& path)
{
    // A failed load replaces the old pixels with a null image, as the platform image does.
    if (!load(path)) {
        QImage::operator=(QImage());
        return false;
    }
    return true;
}

bool CMImage::LoadImage(int nNumber)
{
    return LoadPath(GetImagePath(nNumber));
}

bool CMImage::LoadImage(int nNumber, int nVariant)
{
    return LoadPath(GetImagePath(nNumber, nVariant));
}

bool CMImage::LoadFile(const QString& path)
{
    return LoadPath(path);
}

bool CMImage::LoadFromData(const uchar* pData, int nLength)
{
    if (!pData || nLength <= 0 || !loadFromData(pData, nLength)) {
        QImage::operator=(QImage());
        return false;
    }
    return true;
}

// Parts of the rectangle outside the image come back as zero pixels.
CMImage* CMImage::Copy(const CMRect& rect) const
{
    return new CMImage(copy(rect));
}
