/*
 * Loads the whole image through CxImage to read its horizontal resolution, with the path's suffix
 * turned into the format to try first. An empty path, a missing file and a failed load all end in
 * the same default, so a caller cannot tell a stated 96 from an unread file.
 */
#include "platform/imaging/ImageFileDpi.h"

#include "platform/imaging/CxImage.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kDefaultDpi = 96;

int FormatOfSuffix(const QString& path)
{
    // The search covers the whole path, so with "a.b/page" the suffix becomes "b/page", which
    // matches no format.
    const int nDot = path.lastIndexOf(QLatin1Char('.'));
    const QString suffix = nDot < 0 ? QString() : path.mid(nDot + 1).toLower();
    if (suffix == QLatin1String("bmp"))
        return CXIMAGE_FORMAT_BMP;
    if (suffix == QLatin1String("gif"))
        return CXIMAGE_FORMAT_GIF;
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return CXIMAGE_FORMAT_JPG;
    if (suffix == QLatin1String("png"))
        return CXIMAGE_FORMAT_PNG;
    if (suffix == QLatin1String("ico"))
        return CXIMAGE_FORMAT_ICO;
    if (suffix == QLatin1String("tif") || suffix == QLatin1String("tiff"))
        return CXIMAGE_FORMAT_TIF;
    if (suffix == QLatin1String("tga"))
        return CXIMAGE_FORMAT_TGA;
    if (suffix == QLatin1String("pcx"))
        return CXIMAGE_FORMAT_PCX;
    if (suffix == QLatin1String("wbmp"))
        return CXIMAGE_FORMAT_WBMP;
    if (suffix == QLatin1String("wmf"))
        return CXIMAGE_FORMAT_WMF;
    // The value is 0, which makes Load detect the format from the content.
    return CXIMAGE_FORMAT_UNKNOWN;
}

} // namespace

int GetImageFileDpi(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return kDefaultDpi;
    CxImage image;
    // A file that does not decode may have stated a resolution before it failed; it still counts as unread.
    if (!image.Load(QFile::encodeName(path).constData(), FormatOfSuffix(path)))
        return kDefaultDpi;
    return image.GetXDPI() > 0 ? image.GetXDPI() : kDefaultDpi;
}
