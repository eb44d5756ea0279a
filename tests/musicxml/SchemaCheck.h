#pragma once

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

#include <memory>

class CScScore;
class MxElement;

namespace mxtest {

// Success when the document is valid against the MusicXML 4.0 schema of the corpus, read offline through
// its catalogue; the failure names the first errors with their lines.
::testing::AssertionResult IsSchemaValid(const QByteArray& document);

// A file of the MusicXML test suite in the corpus.
QString SuiteFile(const char* name);

// The score's MusicXML document as the export builds it, checked against the schema on the way.
std::unique_ptr<MxElement> Exported(CScScore* score);

// A new score read from the document; a document it cannot read fails the test where it is asked for.
std::unique_ptr<CScScore> ImportedXml(const QByteArray& xml);

} // namespace mxtest
