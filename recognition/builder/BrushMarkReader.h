#pragma once

#include <QImage>
#include <QRect>
#include <QString>

// Reads a dynamic mark written with a brush, its letters joined into one piece of ink, by its whole shape
// (BrushMarkShape.h) against templates drawn from our own brush letters (BrushMarkTemplates.inc, written by
// cantivo-make-brush-marks). The text reader makes nothing of such a mark.
namespace BrushMarkReader {

// The mark the ink of picture inside box is (picture: 8 bits a pixel, 1 = ink), or empty when no template
// lies within the limit the templates were made with. bFirm asks for the narrower limit, for ink the text
// reader read as a sure word, which a mark should displace only when its shape leaves little doubt. With a
// start given (the letters the text reader was sure the mark begins with), only marks that begin so are
// compared.
QString Read(const QImage& picture, const QRect& box, bool bFirm = false, const QString& start = QString());

} // namespace BrushMarkReader
