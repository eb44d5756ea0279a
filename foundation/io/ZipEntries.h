#pragma once

#include <QByteArray>
#include <QString>

class QuaZip;

// Checks every archive reader applies to the entries of a zip file before it believes them.
namespace ZipEntries {

// An entry name that can only ever be a file directly inside the folder it is unpacked into.
bool IsPlainEntryName(const QString& name);

// An entry name of a path inside the archive's own tree: plain parts separated by '/', none of them "." or
// "..", no backslash, colon or NUL, not absolute.
bool IsInnerEntryPath(const QString& name);

// The current entry of an open archive, read whole; false when it is damaged or longer than the limit.
bool ReadCurrentEntry(QuaZip* zip, qint64 limit, QByteArray* bytes);

} // namespace ZipEntries
