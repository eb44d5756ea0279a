#pragma once

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

namespace mxtest {

// Success when the document is valid against the MusicXML 4.0 schema of the corpus, read offline through
// its catalogue; the failure names the first errors with their lines.
::testing::AssertionResult IsSchemaValid(const QByteArray& document);

// A file of the MusicXML test suite in the corpus.
QString SuiteFile(const char* name);

} // namespace mxtest
