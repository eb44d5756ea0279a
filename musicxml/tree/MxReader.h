#pragma once

#include "musicxml/tree/MxElement.h"

#include <QByteArray>
#include <QString>

#include <memory>

// Reads a MusicXML document into an element tree, whole, before anyone looks at it. A file is plain XML or a
// compressed .mxl archive (found by its zip signature), whose META-INF/container.xml names the score inside.
// The DTD a document names is never fetched, no external entity is resolved, and the document is held to
// bounds no real score comes near.
namespace MxReader {

struct Limits
{
    qint64 maxFileBytes = 128LL * 1024 * 1024;
    int maxDepth = 64;
    int maxElements = 2 * 1000 * 1000;
    int maxEntityExpansion = 4096;
    int maxArchiveEntries = 10000;
};

// The root element of the document in the bytes, null with the reason in error when they are not a
// well-formed document within the limits.
std::unique_ptr<MxElement> ParseBytes(const QByteArray& bytes, QString* error, const Limits& limits = Limits());

// The document of a file (plain or .mxl), null with the reason in error.
std::unique_ptr<MxElement> ReadFile(const QString& path, QString* error, const Limits& limits = Limits());

// The score document inside .mxl archive bytes, as bytes, false with the reason in error.
bool ExtractArchiveScore(const QByteArray& archive, QByteArray* score, QString* error,
                         const Limits& limits = Limits());

// A file a document names (a picture's "source"), read whole. Only a relative path that stays inside the
// folder is followed, after percent-decoding: no scheme, no absolute path, no "..", and no link leading out of
// it. False when the file is missing, outside the folder or longer than the limit.
bool ReadResourceInFolder(const QString& folder, const QString& source, QByteArray* bytes,
                          qint64 limit = 64LL * 1024 * 1024);

// The same inside .mxl archive bytes: the entry at the source relative to the folder of the archive's score.
bool ReadResourceInArchive(const QByteArray& archive, const QString& source, QByteArray* bytes,
                           qint64 limit = 64LL * 1024 * 1024);

} // namespace MxReader
