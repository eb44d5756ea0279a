/*
 * Checks entry names and unpacks entries under a size cap; the path check applies the plain-name
 * rules to each part.
 */
#include "foundation/io/ZipEntries.h"

#include <QStringList>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

namespace ZipEntries {

bool IsPlainEntryName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.size() > 255)
        return false;
    for (QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QChar(0) || c == QLatin1Char(':'))
            return false;
    }
    return true;
}

bool IsInnerEntryPath(const QString& name)
{
    if (name.isEmpty() || name.size() > 1024)
        return false;
    // Empty parts are kept by the split, so "/a", "a//b" and "a/" all fail.
    const QStringList parts = name.split(QLatin1Char('/'));
    for (const QString& part : parts) {
        if (!IsPlainEntryName(part))
            return false;
    }
    return true;
}

bool ReadCurrentEntry(QuaZip* zip, qint64 limit, QByteArray* bytes)
{
    QuaZipFile entry(zip);
    if (!entry.open(QIODevice::ReadOnly))
        return false;
    bytes->clear();
    char block[65536];
    for (;;) {
        const qint64 n = entry.read(block, sizeof block);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        // Counts unpacked bytes before appending: with limit 100000, a second full block would
        // make 131072 and fails, leaving the first in bytes.
        if (bytes->size() + n > limit)
            return false;
        bytes->append(block, static_cast<int>(n));
    }
    entry.close();
    // Closing is what compares the checksum, so the error must be read afterwards.
    return entry.getZipError() == UNZ_OK;
}

} // namespace ZipEntries
