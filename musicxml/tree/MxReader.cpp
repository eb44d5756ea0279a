/*
 * Turns a MusicXML file, plain or zipped, into an MxElement tree, and fetches resources the score
 * refers to from its folder or archive. ReadFile looks at the leading bytes: plain XML goes
 * straight to ParseBytes, while an archive first passes through ExtractArchiveScore, which uses
 * the container document to find the score's entry. The container is parsed by the same
 * ParseBytes, so the element, depth and size limits hold for it too. Failures return null or
 * false, and the functions that build a score also give a reason as text.
 */
#include "musicxml/tree/MxReader.h"

#include "foundation/io/ZipEntries.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QXmlStreamReader>

#include <quazip/quazip.h>

#include <vector>

namespace MxReader {

namespace {

// Tests for the signature of a zip's first local entry; anything else is treated as XML text.
bool IsZip(const QByteArray& bytes)
{
    return bytes.size() >= 4 && bytes.startsWith("PK\x03\x04");
}

// The full path of the first root file of a container document.
QString RootFileOf(const QByteArray& container, const Limits& limits, QString* error)
{
    QString parseError;
    std::unique_ptr<MxElement> root = ParseBytes(container, &parseError, limits);
    if (!root) {
        *error = QStringLiteral("the archive's container is damaged (%1)").arg(parseError);
        return QString();
    }
    // The container's own elements are outside the score's name table: its root files are read from the
    // reader's attributes, which the tree keeps for unknown elements too.
    struct Finder : MxVisitor
    {
        QString path;
        void Enter(const MxElement& element) override
        {
            // The first non-empty full-path in document order wins, on whatever element it stands;
            // later root files are ignored.
            if (path.isEmpty() && element.HasAttribute("full-path"))
                path = element.GetAttribute("full-path");
        }
    } finder;
    MxBrowse(*root, finder);
    if (finder.path.isEmpty())
        *error = QStringLiteral("the archive's container names no score");
    return finder.path;
}

} // namespace

std::unique_ptr<MxElement> ParseBytes(const QByteArray& bytes, QString* error, const Limits& limits)
{
    QString dummy;
    // Callers may pass a null error; the reason then goes into a local string and is dropped.
    QString& reason = error ? *error : dummy;
    if (bytes.size() > limits.maxFileBytes) {
        reason = QStringLiteral("the file is too large");
        return nullptr;
    }
    QXmlStreamReader xml(bytes);
    // Internal entities are expanded by the reader itself; external ones are never resolved because no
    // entity resolver is set, and the DTD is never fetched.
    xml.setEntityExpansionLimit(limits.maxEntityExpansion);
    xml.setNamespaceProcessing(false);

    std::unique_ptr<MxElement> root;
    // The open elements from the root down, with texts holding the character data gathered for
    // each. Both are pushed and popped together, so their backs belong to the same element. The
    // pointers do not own: root owns the tree.
    std::vector<MxElement*> stack;
    std::vector<QString> texts;
    int count = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (root && stack.empty()) {
                reason = QStringLiteral("content after the document element");
                return nullptr;
            }
            // The count is raised before the test, so a document of exactly maxElements still
            // passes.
            if (++count > limits.maxElements) {
                reason = QStringLiteral("the document has too many elements");
                return nullptr;
            }
            // Tested before the push: with a maxDepth of 3, a third level is accepted and a fourth
            // refused.
            if (static_cast<int>(stack.size()) >= limits.maxDepth) {
                reason = QStringLiteral("the document is nested too deeply");
                return nullptr;
            }
            auto element = std::make_unique<MxElement>(MxKind::FromName(xml.name()));
            for (const QXmlStreamAttribute& attribute : xml.attributes())
                element->AddAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
            // Taken before the unique_ptr is moved into the tree, since element is null
            // afterwards.
            MxElement* raw = element.get();
            if (stack.empty())
                root = std::move(element);
            else
                stack.back()->AddChild(std::move(element));
            stack.push_back(raw);
            texts.emplace_back();
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!stack.empty()) {
                // The runs of a credit's words, and of a direction's, keep their spaces and line breaks: they
                // join into one text.
                const int kind = stack.back()->GetKind();
                // Text is set only at the end tag, because child elements can split it into
                // several runs that all collect in texts.back().
                stack.back()->SetText(kind == MxKind::kCreditWords || kind == MxKind::kWords ? texts.back()
                                                                                            : texts.back().trimmed());
                stack.pop_back();
                texts.pop_back();
            }
            break;
        case QXmlStreamReader::Characters:
            // Whitespace-only runs, such as the indentation between tags, are dropped except
            // inside credit words, where a run of blanks is content.
            if (!texts.empty() && (!xml.isWhitespace() || stack.back()->GetKind() == MxKind::kCreditWords)) {
                // A value is short; a text longer than any MusicXML value is cut, not kept whole.
                if (texts.back().size() < 65536)
                    texts.back() += xml.text();
            }
            break;
        case QXmlStreamReader::DTD:
            // An entity taken from outside the document is never fetched: a document that declares one is
            // refused rather than read with a hole.
            for (const QXmlStreamEntityDeclaration& entity : xml.entityDeclarations()) {
                // An internal entity has neither identifier, so it passes here and is held only by
                // the expansion limit set above.
                if (!entity.systemId().isEmpty() || !entity.publicId().isEmpty()) {
                    reason = QStringLiteral("the document declares an external entity");
                    return nullptr;
                }
            }
            break;
        case QXmlStreamReader::EntityReference:
            reason = QStringLiteral("the document refers to an entity it does not define");
            return nullptr;
        default:
            break;
        }
    }
    // atEnd() is also true after a parse error, so leaving the loop does not prove success; the
    // part of the tree built so far is discarded with root.
    if (xml.hasError()) {
        reason = QStringLiteral("line %1, column %2: %3")
                     .arg(xml.lineNumber())
                     .arg(xml.columnNumber())
                     .arg(xml.errorString());
        return nullptr;
    }
    if (!root) {
        reason = QStringLiteral("the document has no element");
        return nullptr;
    }
    return root;
}

// Both score and error must be non-null, as they are written without a test. An archive is refused
// as a whole if one entry's path fails the check, even an entry that would never be read.
bool ExtractArchiveScore(const QByteArray& archive, QByteArray* score, QString* error, const Limits& limits)
{
    // QBuffer wants a non-const array. The order of these three matters: zip reads through buffer
    // and buffer through data, and they are destroyed in reverse.
    QByteArray data = archive;
    QBuffer buffer(&data);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip)) {
        *error = QStringLiteral("the archive is damaged");
        return false;
    }
    // The count is checked before the name list is built, so an archive over the limit never has
    // all its names collected.
    if (zip.getEntriesCount() <= 0 || zip.getEntriesCount() > limits.maxArchiveEntries) {
        *error = QStringLiteral("the archive holds no score or too many entries");
        return false;
    }
    const QStringList names = zip.getFileNameList();
    for (const QString& name : names) {
        // Folders are listed with a trailing slash.
        const QString path = name.endsWith(QLatin1Char('/')) ? name.chopped(1) : name;
        if (!ZipEntries::IsInnerEntryPath(path)) {
            *error = QStringLiteral("the archive holds an entry outside its own folder");
            return false;
        }
    }
    QByteArray container;
    if (!zip.setCurrentFile(QStringLiteral("META-INF/container.xml")) ||
        !ZipEntries::ReadCurrentEntry(&zip, 1024 * 1024, &container)) {
        *error = QStringLiteral("the archive has no readable container");
        return false;
    }
    // RootFileOf has already filled error when it returns an empty path, so the failure below adds
    // no reason.
    const QString rootFile = RootFileOf(container, limits, error);
    if (rootFile.isEmpty())
        return false;
    // The path comes from the container's text, so it is checked like an entry name and must also
    // be listed with exactly the same spelling. The size limit is applied again here because the
    // earlier one measured the compressed file.
    if (!ZipEntries::IsInnerEntryPath(rootFile) || !names.contains(rootFile) || !zip.setCurrentFile(rootFile) ||
        !ZipEntries::ReadCurrentEntry(&zip, limits.maxFileBytes, score)) {
        *error = QStringLiteral("the archive's score \"%1\" cannot be read").arg(rootFile);
        return false;
    }
    return true;
}

std::unique_ptr<MxElement> ReadFile(const QString& path, QString* error, const Limits& limits)
{
    QString dummy;
    QString& reason = error ? *error : dummy;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = file.errorString();
        return nullptr;
    }
    // Checked before readAll so that an oversized file is not loaded into memory.
    if (file.size() > limits.maxFileBytes) {
        reason = QStringLiteral("the file is too large");
        return nullptr;
    }
    const QByteArray bytes = file.readAll();
    if (!IsZip(bytes))
        return ParseBytes(bytes, &reason, limits);
    QByteArray score;
    if (!ExtractArchiveScore(bytes, &score, &reason, limits))
        return nullptr;
    return ParseBytes(score, &reason, limits);
}

namespace {

// The source as a path inside a folder, empty when it could lead anywhere else.
QString InnerPathOf(const QString& source)
{
    // Percent escapes are decoded before the check, so it judges the path that is really opened:
    // "a%20b.png" is tested and used as "a b.png".
    const QString path = QUrl::fromPercentEncoding(source.toUtf8());
    return ZipEntries::IsInnerEntryPath(path) ? path : QString();
}

} // namespace

bool ReadResourceInFolder(const QString& folder, const QString& source, QByteArray* bytes, qint64 limit)
{
    const QString path = InnerPathOf(source);
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (path.isEmpty() || root.isEmpty() || !bytes)
        return false;
    // A link inside the folder may point out of it: the file's real place decides.
    const QString target = QFileInfo(QDir(root).filePath(path)).canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist. The added slash keeps sibling
    // folders out: with the root "/music/song", the target "/music/song2/a.png" would otherwise
    // match as a prefix.
    if (target.isEmpty() || !target.startsWith(root + QLatin1Char('/')))
        return false;
    QFile file(target);
    // The limit is inclusive: a file of exactly limit bytes is read.
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit)
        return false;
    *bytes = file.readAll();
    return true;
}

bool ReadResourceInArchive(const QByteArray& archive, const QString& source, QByteArray* bytes, qint64 limit)
{
    const QString path = InnerPathOf(source);
    if (path.isEmpty() || !bytes)
        return false;
    QByteArray data = archive;
    QBuffer buffer(&data);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip))
        return false;
    QByteArray container;
    QString error;
    if (!zip.setCurrentFile(QStringLiteral("META-INF/container.xml")) ||
        !ZipEntries::ReadCurrentEntry(&zip, 1024 * 1024, &container))
        return false;
    // The message is not passed on, as this function reports only true or false. An empty root
    // path is no failure here: the source is then looked up from the archive's top.
    const QString rootFile = RootFileOf(container, Limits(), &error);
    const int slash = rootFile.lastIndexOf(QLatin1Char('/'));
    // Sources are relative to the score's own folder: with the root file "scores/a.xml", the slash
    // is at 6 and left(7) gives "scores/", so "img/b.png" becomes "scores/img/b.png".
    const QString entry = slash < 0 ? path : rootFile.left(slash + 1) + path;
    // The joined path is checked again, because its folder part comes from the container and was
    // not covered by InnerPathOf.
    if (!ZipEntries::IsInnerEntryPath(entry) || !zip.setCurrentFile(entry))
        return false;
    return ZipEntries::ReadCurrentEntry(&zip, limit, bytes);
}

} // namespace MxReader
