#pragma once

#include <QString>
#include <QStringList>

// The page images a source file gives recognition: an image file is its own page; a PDF's pages are
// rendered at kPdfDpi into PNG files in resultFolder (named after the PDF and the page number, never
// overwriting a file there). The window's page list and the command-line converter both read sources
// through this one function, so a PDF gives the same pages to either.
namespace SourcePages {

constexpr int kPdfDpi = 300;

bool IsPdf(const QString& path);
// The page images in page order; empty, with the reason in pError, when the file gives no page (a page that
// does not render fails the whole file: with a page missing the rest would be misnumbered).
QStringList MakeSourcePages(const QString& path, const QString& resultFolder, QString* pError);

} // namespace SourcePages
