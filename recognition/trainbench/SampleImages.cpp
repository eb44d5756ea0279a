/*
 * Turns class folders of sample images into labelled feature vectors for training, and makes,
 * recognises and removes the noisy copies beside the samples. LoadTrainingSamples walks the
 * folders, decodes each picture and sends it through ExtractSampleFeatures before it joins the
 * set. MakeNoisySampleName and IsNoisySampleName belong together: RemoveNoisySamples and
 * ListCleanSamples tell a copy from a sample by its name alone, so a change to the name's form
 * must be made in both. A picture that cannot be read costs a debug line and is passed over.
 */
#include "recognition/trainbench/SampleImages.h"

#include "platform/imaging/CxImage.h"
#include "recognition/classifier/AxImage.h"
#include "recognition/trainbench/TrainBenchLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUuid>
#include <cstdio>
#include <memory>

namespace {

// Lets a unique_ptr close the C file handle on every way out of the loop body, the continue paths
// included.
struct FileCloser
{
    void operator()(FILE* file) const
    {
        if (file)
            std::fclose(file);
    }
};

QStringList ListFiles(const QString& folder, const QStringList& patterns)
{
    QDir dir(folder);
    dir.setNameFilters(patterns);
    return dir.entryList(QDir::Files, QDir::Unsorted);
}

} // namespace

int LoadTrainingSamples(const CascadeTable& table, const QString& root, int position, const QString& networkFile,
                        AxTrainFeatureData& set)
{
    if (!set.m_pFeatures || !set.m_pClassIDs || position < 0)
        return 0;
    int added = 0;
    const QDir rootDir(root);
    const QStringList folders = rootDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& name : folders) {
        // The folder's name is the key into the table; a folder without an entry, or whose entry
        // has no file list, adds nothing.
        const auto it = table.constFind(name);
        if (it == table.constEnd() || !it->contains(QStringLiteral("files")))
            continue;
        if (!it->value(QStringLiteral("files")).contains(networkFile))
            continue;
        // A position outside the chain has no output to learn; the folder gives nothing.
        const QList<QString> desired = it->value(QStringLiteral("desired_classes"));
        if (position >= desired.size())
            continue;
        qCDebug(lcTrainBench) << "Process Images dir: " << name;
        bool ok = false;
        // The label is the decimal number at this position of the chain: "3" gives class 3, while
        // a text that is no number gives class 0.
        int classId = desired.at(position).toInt(&ok, 10);
        if (!ok)
            classId = 0;

        const QString folder = rootDir.filePath(name);
        for (const QString& file : ListFiles(folder, {QStringLiteral("*.bmp"), QStringLiteral("*.png")})) {
            const QString path = QDir(folder).filePath(file);
            std::unique_ptr<FILE, FileCloser> handle(std::fopen(QFile::encodeName(path).constData(), "rb"));
            if (!handle) {
                qCDebug(lcTrainBench) << "Couldn't open the file:" << path;
                continue;
            }
            // The name filters of QDir ignore case, so X.BMP arrives here too and the suffix test
            // must ignore case as well. Whatever is not BMP can only be PNG.
            const bool bmp = file.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive);
            CxImage image(handle.get(), bmp ? CXIMAGE_FORMAT_BMP : CXIMAGE_FORMAT_PNG);
            if (image.IsValid() && !bmp)
                image.GrayScale();
            AxVector<double> features;
            if (!image.IsValid() || !ExtractSampleFeatures(image, features)) {
                qCDebug(lcTrainBench) << "Failed to create CxImage for file:" << path;
                continue;
            }
            set.append(features, classId);
            ++added;
        }
    }
    return added;
}

int ImageTypeFromSuffix(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("bmp"))
        return CXIMAGE_FORMAT_BMP;
    if (suffix == QLatin1String("png"))
        return CXIMAGE_FORMAT_PNG;
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return CXIMAGE_FORMAT_JPG;
    if (suffix == QLatin1String("tif") || suffix == QLatin1String("tiff"))
        return CXIMAGE_FORMAT_TIF;
    return CXIMAGE_FORMAT_UNKNOWN;
}

// Nothing is returned, so a caller learns of a failure by asking image.IsValid(). The second try
// finds a file whose suffix does not fit its content, such as a PNG named .bmp.
void LoadSampleImage(const QString& path, CxImage& image)
{
    const QByteArray name = QFile::encodeName(path);
    if (image.Load(name.constData(), ImageTypeFromSuffix(path)))
        return;
    if (image.Load(name.constData(), CXIMAGE_FORMAT_UNKNOWN))
        return;
    qCDebug(lcTrainBench) << "Failed to load the image:" << path;
}

bool ExtractSampleFeatures(const CxImage& image, AxVector<double>& features)
{
    // Recognition describes a piece with its rows read from the top; a sample must be described the same way,
    // or every network trained here would confuse a shape with its mirror image (a fermata up with one down).
    AxVector<double> values;
    // The values are collected in a local vector and handed over only at the end, so a failure
    // leaves the caller's vector as it was.
    if (!image.IsValid() || !GetPieceFeatureVector(image, values) || values.GetSize() == 0) {
        qCDebug(lcTrainBench) << "Invalid image for feature extraction";
        return false;
    }
    values.Normalize(0.0, 1.0);
    features = values;
    return true;
}

void AddPixelNoise(CxImage* image, bool black, double level, QRandomGenerator* random)
{
    // Written as !(level > 0.0) so that a NaN level is turned away too, which level <= 0.0 would
    // let through.
    if (!image || !image->IsValid() || !(level > 0.0) || level > 1.0)
        return;
    if (image->GetBpp() > 8 && !image->GrayScale())
        return;
    QRandomGenerator* generator = random ? random : QRandomGenerator::global();
    const int width = image->GetWidth();
    const int height = image->GetHeight();
    // The product is formed in 64 bits before it is scaled: 100 x 50 pixels at level 0.5 give 2500
    // draws. The same pixel can be drawn twice, so fewer pixels than draws may change.
    const qint64 draws = static_cast<qint64>(static_cast<double>(static_cast<qint64>(width) * height) * level);
    const uint8_t index = black ? 0 : 255;
    for (qint64 i = 0; i < draws; ++i) {
        const int x = generator->bounded(0, width);
        const int y = generator->bounded(0, height);
        image->SetPixelIndex(x, y, index);
    }
}

QString MakeShortUuid()
{
    // Without braces the text starts with a group of eight hex digits, so the cut falls just
    // before the first hyphen.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
}

// The folder comes by value because a missing slash is added to it. Folder a/b, file x.bmp, black
// and 0.2 give a/b/, eight hex digits, then _0.2_black_x.bmp.
QString MakeNoisySampleName(QString folder, const QString& fileName, bool black, double level)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + MakeShortUuid() + QLatin1Char('_') + QString::number(level, 'g', 6) +
           (black ? QStringLiteral("_black_") : QStringLiteral("_white_")) + fileName;
}

// The pattern is anchored at both ends, so a sample named old_black_note.bmp is not taken for a
// copy: it lacks the eight digits and the level.
bool IsNoisySampleName(const QString& fileName)
{
    // 8 hex digits, a level as QString::number writes it ('g', so 0.2, 1e-05), the marker, a BMP sample's name.
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9a-f]{8}_[0-9]+(\\.[0-9]+)?(e[-+][0-9]+)?_(black|white)_.+\\.[bB][mM][pP]$"));
    return pattern.match(fileName).hasMatch();
}

int RemoveNoisySamples(const QString& folder)
{
    int removed = 0;
    const QDir dir(folder);
    // The list of names is taken once before the loop, so deleting does not disturb the walk. A
    // file that cannot be deleted is not counted.
    for (const QString& file : dir.entryList(QDir::Files, QDir::Unsorted))
        if (IsNoisySampleName(file) && QFile::remove(dir.filePath(file)))
            ++removed;
    return removed;
}

QStringList ListCleanSamples(const QString& folder)
{
    QStringList samples;
    for (const QString& file : ListFiles(folder, {QStringLiteral("*.bmp")}))
        if (!IsNoisySampleName(file))
            samples.append(file);
    return samples;
}
