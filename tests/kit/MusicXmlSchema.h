#pragma once

#include <QString>

namespace kit {

// The corpus folder (CANTIVO_CORPUS, else the shared corpus beside the source tree).
QString CorpusFolder();

// What xmllint finds wrong with a MusicXML file against the corpus schema, checked offline through the
// schema's catalogue; empty when the file is valid.
QString MusicXmlSchemaProblems(const QString& path);

} // namespace kit
