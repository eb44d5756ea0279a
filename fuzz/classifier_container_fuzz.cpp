// Feeds arbitrary bytes to the model container reader as a container file. Extraction must either fail or
// succeed without ever writing outside its destination folder; every file it leaves has a plain name.

#include "recognition/classifier/AxZipFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

QTemporaryDir& WorkFolder()
{
    static QTemporaryDir folder;
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QTemporaryDir& work = WorkFolder();
    const QString archive = work.filePath("input.zip");
    const QString out = work.filePath("out/inner");
    QDir(work.filePath("out")).removeRecursively();
    QDir().mkpath(out);
    {
        QFile file(archive);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    AxZipFile zip;
    zip.ExtractAll(archive, out);
    // Nothing may appear beside the destination folder.
    const QStringList outer = QDir(work.filePath("out")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (outer != QStringList{"inner"})
        std::abort();
    const QStringList top = QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (top != (QStringList{"input.zip", "out"}))
        std::abort();
    for (const QString& name : QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        if (!AxFileHeader::IsSafeEntryName(name) || QFileInfo(out + "/" + name).isDir())
            std::abort();
    return 0;
}
