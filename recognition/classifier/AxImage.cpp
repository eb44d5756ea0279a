/*
 * Turns a piece image into the vector of numbers a classifier takes, and answers questions about
 * image file formats from one table. ExtractFeatureVector chooses the route by kind: projection
 * kinds go through GetProjectionVector down to GetProjection, moment kinds through
 * GetMomentFeature and AxImageMoments, and mixed kinds append extra values to a shorter
 * projection. These methods read the picture passed as an argument, so one constant AxImage serves
 * all requests, while GetColorProjection and Open work on the object's own picture. The format
 * functions walk the same table in order, so a format's position depends on the rows before it.
 */
#include "recognition/classifier/AxImage.h"

#include "recognition/classifier/AxImageMoments.h"
#include "recognition/classifier/AxMatrix.h"

#include <QFileInfo>
#include <QStringList>

namespace {

// The id is the type number that GetImageType gives and Open passes to Load. The load and save
// flags decide whether a row takes part in the positions and filters for that direction.
struct FormatRow
{
    int id;
    bool load;
    bool save;
    const char* description;
    const char* patterns;
};

// Row order matters: positions are counted along it, and the constructor takes row 0 as the
// pattern list of supported files. A new format also needs its extensions in GetImageType, with
// the same id.
const FormatRow gImageFormats[11] = {
    {-1, true, true, "Supported files",
     "*.bmp;*.gif;*.jpg;*.jpeg;*.png;*.ico;*.tif;*.tiff;*.tga;*.pcx;*.wbmp;*.wmf;*.emf;*.j2k;*.jp2;*.jbg;*.j2c;*.jpc;*.pgx;"
     "*.pnm;*.pgm;*.ppm;*.ras;*.mng;*.jng;*.ska;*.nef;*.crw;*.cr2;*.mrw;*.raf;*.erf;*.3fr;*.dcr;*.raw;*.dng;*.pef;*.x3f;"
     "*.arw;*.sr2;*.mef;*.orf;*.psd"},
    {1, true, true, "BMP files", "*.bmp"},
    {2, true, true, "GIF files", "*.gif"},
    {3, true, true, "JPG files", "*.jpg;*.jpeg"},
    {4, true, true, "PNG files", "*.png"},
    {5, true, true, "ICO CUR files", "*.ico;*.cur"},
    {6, true, true, "TIF files", "*.tif;*.tiff"},
    {7, true, true, "TGA files", "*.tga"},
    {8, true, true, "PCX files", "*.pcx"},
    {9, true, true, "WBMP files", "*.wbmp"},
    {10, true, false, "WMF EMF files", "*.wmf;*.emf"},
};

// The index is the feature kind, so a name's place must agree with the kind numbers tested in
// ExtractFeatureVector. The bound 17 is repeated in GetFeatureKindName.
const char* const gFeatureKindNames[17] = {
    "ProjectionXY",
    "ProjectionX",
    "ProjectionY",
    "ProjectionXY_WidHeiRatio(20)",
    "ProjectionXY_WidHeiRatio_2(21)",
    "ProjectionXY_InvWidHei(20)",
    "ProjectionXY_InvWidHei_2(22)",
    "Mesh",
    "spatial_moments",
    "central_moments",
    "central_normalized_moments",
    "spatial_and_central_moments",
    "total_moments",
    "HuInvariants_moments",
    "ProjectionXY_HuInvariantsMoments(27)",
    "ProjectionXY_CentralMoments(20)",
    "ProjectionXY_CentralMoments2(27)",
};

bool HasPixels(const CxImage* image)
{
    return image && image->IsValid() && image->GetWidth() > 0 && image->GetHeight() > 0;
}

bool Counts(const FormatRow& row, bool load)
{
    return load ? row.load : row.save;
}

// The extraction object of every request; it holds no picture and is never changed.
const AxImage& FeatureImage()
{
    // Built on the first call, and the language guarantees a single construction even when several
    // threads arrive together.
    static const AxImage image;
    return image;
}

} // namespace

AxImage::AxImage()
{
    m_strFilter = CMString(gImageFormats[0].patterns);
}

AxImage::~AxImage() = default;

int AxImage::GrayLevel(const CxImage& image, int x, int y)
{
    const RGBQUAD c = image.GetPixelColor(x, y);
    // The weights add up to 1024, so the shift by 10 brings white back to 255. Fractions are
    // dropped, which makes some very dark colours count as black: (3, 0, 0) gives 918 >> 10 = 0,
    // while (1, 1, 1) gives 1.
    return (306 * c.rgbRed + 601 * c.rgbGreen + 117 * c.rgbBlue) >> 10;
}

void AxImage::GetProjection(const CxImage* image, AxVector<double>& columns, AxVector<double>& rows,
                            AxVector<double>& both) const
{
    if (!HasPixels(image))
        return;
    const int w = image->GetWidth();
    const int h = image->GetHeight();
    AxVector<double> columnCounts(static_cast<unsigned int>(w));
    AxVector<double> rowCounts(static_cast<unsigned int>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (GrayLevel(*image, x, y) == 0) {
                columnCounts[static_cast<unsigned int>(x)] += 1.0;
                rowCounts[static_cast<unsigned int>(y)] += 1.0;
            }
    // A column holds h pixels and a row holds w, so each count becomes the black share, from 0 to
    // 1, whatever the piece size. Three black pixels in a column of 12 give 0.25.
    for (int x = 0; x < w; ++x)
        columnCounts[static_cast<unsigned int>(x)] /= h;
    for (int y = 0; y < h; ++y)
        rowCounts[static_cast<unsigned int>(y)] /= w;
    columns = columnCounts;
    rows = rowCounts;
    both = columnCounts;
    // The joined vector has w + h values, columns first; the resampling of kind 0 runs over this
    // whole sequence.
    both.Append(rowCounts);
}

void AxImage::GetColorProjection(int channel, AxVector<double>& columns, AxVector<double>& rows, AxVector<double>& both) const
{
    // Without pixels the three outputs are emptied here, whereas the given-image forms leave
    // theirs as they were.
    if (!HasPixels(this)) {
        columns = AxVector<double>();
        rows = AxVector<double>();
        both = AxVector<double>();
        return;
    }
    const int w = GetWidth();
    const int h = GetHeight();
    AxVector<double> c(static_cast<unsigned int>(w));
    AxVector<double> r(static_cast<unsigned int>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const RGBQUAD color = GetPixelColor(x, y);
            double v = 0.0;
            switch (channel) {
            case 0: v = color.rgbRed; break;
            case 1: v = color.rgbGreen; break;
            case 2: v = color.rgbBlue; break;
            case 3: v = GrayLevel(*this, x, y); break;
            // An unknown channel adds 0.0 for each pixel, and the outputs still get their lengths
            // w and h.
            default: break;
            }
            c[static_cast<unsigned int>(x)] += v;
            r[static_cast<unsigned int>(y)] += v;
        }
    columns = c;
    rows = r;
    both = c;
    both.Append(r);
}

void AxImage::GetProjectionFeature(const CxImage* image, int kind, AxVector<double>& features) const
{
    if (!HasPixels(image))
        return;
    AxVector<double> columns, rows, both;
    GetProjection(image, columns, rows, both);
    // Any kind other than 1 or 2 gives the joined projection; the mixed feature kinds ask for it
    // with 0.
    features = kind == 1 ? columns : kind == 2 ? rows : both;
}

void AxImage::GetResampledProjection(const CxImage* image, int kind, int length, int method, AxVector<double>& features,
                                     bool resample) const
{
    if (!HasPixels(image))
        return;
    AxVector<double> projection;
    GetProjectionFeature(image, kind, projection);
    // Without resampling, length and method have no effect and the result keeps the projection's
    // own size, for example 50 values for kind 0 on a 20 x 30 piece.
    if (resample)
        m_Resampler.Decimate(method, projection, static_cast<int>(projection.GetSize()), features, length);
    else
        features = projection;
}

void AxImage::GetProjectionVector(const CxImage* image, int kind, AxVector<double>& features, int length, bool resample,
                                  double minValue, double maxValue, int method, bool normalize) const
{
    if (!HasPixels(image))
        return;
    GetResampledProjection(image, kind, length, method, features, resample);
    // Done after resampling, so that the range applies to the values handed back and not to the
    // ones they were computed from.
    if (normalize)
        features.Normalize(minValue, maxValue);
}

void AxImage::GetMomentFeature(const CxImage* image, int kind, AxVector<double>& features) const
{
    if (!HasPixels(image))
        return;
    const int w = image->GetWidth();
    const int h = image->GetHeight();
    // The matrix takes its height first and is indexed row, then column, so the moments' x is the
    // image column and y the image row.
    AxMatrix<float> matrix(h, w);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            matrix[static_cast<unsigned int>(y)][x] = static_cast<float>(GrayLevel(*image, x, y));
    // Scaling divides the levels by 255. White therefore weighs 1 and black 0, so these moments
    // describe the bright pixels, whereas the projections count the black ones.
    const AxImageMoments m(matrix, true);
    const double spatial[10] = {m.m00, m.m10, m.m01, m.m20, m.m11, m.m02, m.m30, m.m21, m.m12, m.m03};
    const double central[7] = {m.mu20, m.mu11, m.mu02, m.mu30, m.mu21, m.mu12, m.mu03};
    const double normalised[7] = {m.nu20, m.nu11, m.nu02, m.nu30, m.nu21, m.nu12, m.nu03};
    AxVector<double> out;
    const auto add = [&out](const double* values, int n) {
        for (int i = 0; i < n; ++i)
            out.Append(values[i]);
    };
    // The kinds give 10, 7, 7, 17, 24 and 7 values in this order. The values are gathered in a
    // separate vector, so an unknown kind leaves features untouched.
    switch (kind) {
    case 8: add(spatial, 10); break;
    case 9: add(central, 7); break;
    case 10: add(normalised, 7); break;
    case 11: add(spatial, 10); add(central, 7); break;
    case 12: add(spatial, 10); add(central, 7); add(normalised, 7); break;
    case 13: GetHuInvariants(m, out); break;
    default: return;
    }
    features = out;
}

// For the mixed kinds, length is the total wanted: the projection is asked for fewer values to
// leave room for the appended ones. Kind 5 with length 22 asks for 20 projection values and adds 1
// / w and 1 / h; kind 14 with length 27 asks for 20 and adds the seven Hu invariants.
void ExtractFeatureVector(const CxImage* image, int kind, AxVector<double>& features, int length, int method,
                          bool resample, double minValue, double maxValue, bool normalize)
{
    if (!HasPixels(image))
        return;
    const AxImage& self = FeatureImage();
    // Kept as doubles so that the side ratio below is not an integer division. Neither can be zero
    // after the pixel check.
    const double w = image->GetWidth();
    const double h = image->GetHeight();
    if (kind >= 0 && kind <= 2) {
        self.GetProjectionVector(image, kind, features, length, resample, minValue, maxValue, method, normalize);
        return;
    }
    // The number of moment values is fixed by the kind, so length, method and resample play no
    // part here.
    if (kind >= 8 && kind <= 13) {
        self.GetMomentFeature(image, kind, features);
        if (normalize)
            features.Normalize(minValue, maxValue);
        return;
    }
    if (kind == 3 || kind == 4) {
        self.GetProjectionVector(image, 0, features, std::max(0, length - 1), resample, minValue, maxValue, method, normalize);
        // Shorter side over longer side, so the value lies above 0 and at most 1; a 10 x 20 piece
        // and a 20 x 10 piece both give 0.5.
        features.Append(w > h ? h / w : w / h);
    } else if (kind == 5 || kind == 6) {
        self.GetProjectionVector(image, 0, features, std::max(0, length - 2), resample, minValue, maxValue, method, normalize);
        features.Append(1.0 / w);
        features.Append(1.0 / h);
    } else if (kind == 14) {
        self.GetProjectionVector(image, 0, features, std::max(0, length - 7), resample, minValue, maxValue, method, normalize);
        AxVector<double> hu;
        self.GetMomentFeature(image, 13, hu);
        features.Append(hu);
    } else if (kind == 15 || kind == 16) {
        self.GetProjectionVector(image, 0, features, std::max(0, length - 7), resample, minValue, maxValue, method, normalize);
        AxVector<double> central;
        self.GetMomentFeature(image, 9, central);
        // The central moments get their own normalisation before they join the projection, and
        // this step does not depend on the normalize flag.
        central.Normalize(minValue, maxValue);
        features.Append(central);
    }
    // The projection part was already normalised on its own; this second pass takes in the
    // appended values as well.
    if (normalize)
        features.Normalize(minValue, maxValue);
}

void ExtractFeatureVectorFromFile(const char* path, int kind, AxVector<double>& features, int length, int method,
                                  bool resample, double minValue, double maxValue, bool normalize)
{
    AxImage image;
    // When the file cannot be loaded, features keeps its former content and the caller gets no
    // other sign of it.
    if (image.LoadFile(path))
        ExtractFeatureVector(&image, kind, features, length, method, resample, minValue, maxValue, normalize);
}

const QString& GetFeatureKindName(int kind)
{
    // Both the list and the empty string are static because the function returns a reference,
    // which must stay valid after the call.
    static const QVector<QString> names = [] {
        QVector<QString> v;
        for (const char* name : gFeatureKindNames)
            v.append(QString::fromLatin1(name));
        return v;
    }();
    static const QString empty;
    return kind >= 0 && kind < 17 ? names[kind] : empty;
}

bool GetPieceFeatureVector(const CxImage& piece, AxVector<double>& features)
{
    if (!HasPixels(&piece))
        return false;
    // The flip is made on a copy, so the caller's piece keeps its row order.
    CxImage flipped(piece);
    flipped.Flip();
    // The 21 values are 20 from the joined projection and the side ratio. Vectors are comparable
    // only when made with the same settings, so a change here also calls for networks trained on
    // vectors made the new way.
    ExtractFeatureVector(&flipped, 4, features, 21, 4, true, 0.0, 1.0, true);
    return true;
}

// Files ----------------------------------------------------------------------------------------------------

CMString AxImage::GetFileExtension(const CMString& path)
{
    const int at = path.lastIndexOf(QLatin1Char('.'));
    return at < 0 ? CMString() : CMString(path.mid(at + 1));
}

CMString AxImage::RemoveFileExtension(const CMString& path)
{
    const int at = path.lastIndexOf(QLatin1Char('.'));
    return at < 0 ? path : CMString(path.left(at));
}

// Differs from GetFileExtension only for a path without a dot: "scan" gives "scan" here and an
// empty string there. Both give "png" for "scan.old.png".
CMString AxImage::GetFileSuffix(const CMString& path)
{
    const int at = path.lastIndexOf(QLatin1Char('.'));
    return at < 0 ? path : CMString(path.mid(at + 1));
}

int AxImage::GetImageType(const CMString& extension)
{
    static const struct
    {
        const char* extension;
        int type;
    } kTypes[] = {{"bmp", 1}, {"gif", 2}, {"jpg", 3}, {"jpeg", 3}, {"png", 4}, {"ico", 5}, {"cur", 5},
                  {"tif", 6}, {"tiff", 6}, {"tga", 7}, {"pcx", 8}, {"wbmp", 9}, {"wmf", 10}, {"emf", 10}};
    for (const auto& t : kTypes)
        if (extension.compare(QLatin1String(t.extension), Qt::CaseInsensitive) == 0)
            return t.type;
    // Not an id of the format table; Open still passes it on to Load.
    return 0;
}

// On success the answer is this very object, not a new one, so the caller must not delete it as a
// separate image. The path is not stored in m_strPath.
CxImage* AxImage::Open(const CMString& path)
{
    const QString extension = GetFileExtension(path).toLower();
    if (extension.isEmpty())
        return nullptr;
    const int type = GetImageType(extension);
    if (!Load(path.toLocal8Bit().constData(), type) || !IsValid())
        return nullptr;
    return this;
}

bool AxImage::LoadFile()
{
    return Open(m_strPath) == this;
}

bool AxImage::LoadFile(const char* path)
{
    // The bytes are read as UTF-8 here, while Open converts the path to the local 8-bit encoding
    // for Load.
    return path && Open(CMString(QString::fromUtf8(path))) == this;
}

// Asked of the path itself: the folder listing holds only a folder's files and cannot tell whether the
// path is a folder, so a folder named like an image (samples.png) counted as a supported file.
bool AxImage::IsFolderPath(const CMString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool AxImage::IsSupportedFile(const CMString& path)
{
    if (IsFolderPath(path))
        return false;
    const QString suffix = GetFileSuffix(path).toLower();
    // The member itself is lowered, which is why the method is not const; the suffix is lowered
    // too, so case does not matter.
    m_strFilter = CMString(m_strFilter.toLower());
    return m_strFilter.indexOf(suffix) >= 0;
}

// The reverse of GetFormatId for the same direction. Rows that do not support the direction are
// not counted: id 10 has position 10 for loading and gives -1 for saving.
int AxImage::GetFormatIndex(int id, bool load)
{
    int index = 0;
    for (const FormatRow& row : gImageFormats) {
        if (!Counts(row, load))
            continue;
        if (row.id == id)
            return index;
        ++index;
    }
    return -1;
}

int AxImage::GetFormatId(int position, bool load)
{
    int index = 0;
    for (const FormatRow& row : gImageFormats) {
        if (!Counts(row, load))
            continue;
        if (index == position)
            return row.id;
        ++index;
    }
    // Position 0 also answers -1, as that is the id of the first row, so this value alone does not
    // tell that a position is out of range.
    return -1;
}

CMString AxImage::GetFormatPattern(int id)
{
    for (const FormatRow& row : gImageFormats)
        if (row.id == id)
            return CMString(row.patterns);
    return CMString();
}

CMString AxImage::GetFormatDescription(int id)
{
    for (const FormatRow& row : gImageFormats)
        if (row.id == id)
            return CMString(row.description);
    return CMString();
}

bool AxImage::CanSaveFormat(int id)
{
    for (const FormatRow& row : gImageFormats)
        if (row.id == id)
            return row.save;
    return false;
}

CMString AxImage::GetFileFilter(bool load)
{
    // Each format adds its description and its patterns, each closed by a null character, which is
    // the pair layout Windows file dialogs take. QString keeps its own length, so the embedded
    // nulls do not cut the text.
    QString filter;
    for (const FormatRow& row : gImageFormats) {
        if (!Counts(row, load))
            continue;
        filter += QLatin1String(row.description);
        filter += QChar(0);
        filter += QLatin1String(row.patterns);
        filter += QChar(0);
    }
    return CMString(filter);
}
