/*
 * Checks a MusicXML file by running xmllint as a child process against the schema kept in the
 * corpus folder, and hands back its complaints as text.
 */
#include "kit/MusicXmlSchema.h"

#include "kit/SourceTree.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

namespace kit {

QString CorpusFolder()
{
    const QByteArray corpus = qgetenv("CANTIVO_CORPUS");
    // A variable that is set but empty counts as unset, so the folder beside the source tree is
    // used.
    return corpus.isEmpty() ? SourcePath(QStringLiteral("../shared/corpus")) : QString::fromLocal8Bit(corpus);
}

QString MusicXmlSchemaProblems(const QString& path)
{
    const QDir schema(QDir(CorpusFolder()).filePath(QStringLiteral("musicxml-schema")));
    QProcess lint;
    // The schema imports its parts by their web addresses; the catalogue maps them to the files beside it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XML_CATALOG_FILES"), schema.filePath(QStringLiteral("catalog.xml")));
    lint.setProcessEnvironment(environment);
    lint.start(QStringLiteral("xmllint"),
               {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"),
                schema.filePath(QStringLiteral("musicxml.xsd")), path});
    // False after a minute, and also when xmllint could not be started, so neither case passes for
    // a valid file.
    if (!lint.waitForFinished(60000))
        return QStringLiteral("xmllint did not finish");
    return lint.exitCode() == 0 ? QString() : QString::fromLocal8Bit(lint.readAllStandardError());
}

} // namespace kit
