#pragma once

#include <QByteArray>
#include <QString>

class MxElement;

// Writing an element tree as a MusicXML document: an XML declaration (version "1.0", standalone "no"), no
// document type and no namespace (MusicXML has none), the elements with their attributes in the order they
// were added, escaped and in UTF-8.
namespace MxWriter {

// The children of the element kinds whose order the schema fixes, moved into that order everywhere below the
// root; children of one kind keep the order they were added in.
void SortIntoSchemaOrder(MxElement& root);

// The document as UTF-8 bytes.
QByteArray ToBytes(const MxElement& root);

// Writes the document to a file beside the path and renames it over the path once it is complete, so a
// failed write leaves an older file as it was. False with the reason when the file cannot be written.
bool WriteFile(const MxElement& root, const QString& path, QString* reason);

} // namespace MxWriter
