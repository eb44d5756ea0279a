/*
 * Checks MusicXML documents against the schema with libxml2, and gives the tests short ways to
 * find suite files, export a score and import XML. IsSchemaValid takes the shared schema from
 * Schema, parses the bytes and validates the result, while CollectError gathers libxml2's messages
 * for the failure text. Exported runs its output through the same check. The schema and the suite
 * files are both found under CorpusRoot.
 */
#include "SchemaCheck.h"

#include "musicxml/CMusicXML3.h"
#include "musicxml/tree/MxElement.h"
#include "musicxml/tree/MxWriter.h"
#include "score/root/CScScore.h"

#include <QDir>
#include <QString>

#include <libxml/catalog.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <string>

namespace mxtest {

namespace {

// A variable that is set but empty counts as unset.
QString CorpusRoot()
{
    const QByteArray env = qgetenv("CANTIVO_CORPUS");
    return env.isEmpty() ? QStringLiteral(CANTIVO_SOURCE_DIR "/../shared/corpus") : QString::fromLocal8Bit(env);
}

QString SchemaFolder()
{
    return QDir(CorpusRoot()).filePath(QStringLiteral("musicxml-schema"));
}

// The context is the string registered with the handler. Its length is tested before appending, so
// the last message may run past 2000.
void CollectError(void* context, xmlErrorPtr error)
{
    auto* text = static_cast<std::string*>(context);
    if (text->size() < 2000 && error && error->message)
        *text += "line " + std::to_string(error->line) + ": " + error->message;
}

// The schema is parsed once for the program: it is large and never changes.
xmlSchemaPtr Schema(std::string* problem)
{
    static std::string failure;
    // A failed parse is kept too: later calls get the same null and the same messages.
    static xmlSchemaPtr schema = [] {
        xmlInitParser();
        const QByteArray catalogue = QDir(SchemaFolder()).filePath(QStringLiteral("catalog.xml")).toLocal8Bit();
        // Loaded before the parse, so that the schema's references can be resolved through the
        // catalogue.
        xmlLoadCatalog(catalogue.constData());
        const QByteArray path = QDir(SchemaFolder()).filePath(QStringLiteral("musicxml.xsd")).toLocal8Bit();
        xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(path.constData());
        xmlSchemaSetParserStructuredErrors(parser, &CollectError, &failure);
        xmlSchemaPtr parsed = xmlSchemaParse(parser);
        xmlSchemaFreeParserCtxt(parser);
        return parsed;
    }();
    *problem = failure;
    return schema;
}

} // namespace

::testing::AssertionResult IsSchemaValid(const QByteArray& document)
{
    std::string problem;
    xmlSchemaPtr schema = Schema(&problem);
    if (!schema)
        return ::testing::AssertionFailure() << "the schema cannot be read: " << problem;
    // XML_PARSE_NONET keeps the parser off the network.
    xmlDocPtr doc = xmlReadMemory(document.constData(), document.size(), "export.musicxml", nullptr, XML_PARSE_NONET);
    if (!doc)
        return ::testing::AssertionFailure() << "the document is not well-formed";
    std::string errors;
    xmlSchemaValidCtxtPtr validator = xmlSchemaNewValidCtxt(schema);
    xmlSchemaSetValidStructuredErrors(validator, &CollectError, &errors);
    const int result = xmlSchemaValidateDoc(validator, doc);
    xmlSchemaFreeValidCtxt(validator);
    xmlFreeDoc(doc);
    // libxml2 returns a positive code for an invalid document and a negative one for an internal
    // error; both fail.
    if (result != 0)
        return ::testing::AssertionFailure() << "invalid: " << errors;
    return ::testing::AssertionSuccess();
}

QString SuiteFile(const char* name)
{
    return QDir(CorpusRoot()).filePath(QStringLiteral("musicxml-suite/") + QLatin1String(name));
}

// An invalid export is recorded as a failure, yet the tree is still returned.
std::unique_ptr<MxElement> Exported(CScScore* score)
{
    CMusicXML3 writer(score);
    std::unique_ptr<MxElement> root = writer.BuildScorePartwise();
    EXPECT_TRUE(IsSchemaValid(MxWriter::ToBytes(*root)));
    return root;
}

std::unique_ptr<CScScore> ImportedXml(const QByteArray& xml)
{
    auto score = std::make_unique<CScScore>();
    CMusicXML3 reader(score.get());
    EXPECT_TRUE(reader.ReadBytes(xml, QStringLiteral("test.xml"))) << reader.GetErrorText().toStdString();
    return score;
}

} // namespace mxtest
