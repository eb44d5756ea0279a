#pragma once

#include <QString>

// Element kinds of a MusicXML document, by number. One name table serves the reader (name to kind) and the
// writer (kind to name), so both always agree on the spelling. Elements the program does not know are kept
// as kind kUnknown with their name dropped: nothing reads them.
namespace MxKind {

enum Kind : unsigned short
{
    kUnknown = 0,
#define MX_KIND(id, name) id,
#include "musicxml/tree/MxElementKinds.inc"
#undef MX_KIND
    kKindCount
};

// The kind of an element name; kUnknown for names outside the table.
Kind FromName(QStringView name);
// The element name of a kind; empty for kUnknown and values outside the table.
const char* NameOf(int kind);

} // namespace MxKind
