#pragma once

#include <QImage>
#include <QRect>
#include <QString>

// Reads a common-time or cut-time sign written with a brush, which neither the engine's templates nor the
// classifier know, by its shape (BrushTimeShape.h: a cut C within its C's rows) against templates drawn from
// our own brush signs (BrushTimeTemplates.inc, written by cantivo-make-brush-marks --times). A word's letter C
// is as like such a sign as two hands' signs are: the caller reads only ink that stands where a time sign may.
namespace BrushTimeReader {

enum class Sign
{
    None,
    Common,
    Cut,
};

// The sign the ink of picture inside box is (picture: 8 bits a pixel, 1 = ink, staff lines taken out), or
// None when no template lies within the limit the templates were made with or both signs lie near.
Sign Read(const QImage& picture, const QRect& box);

} // namespace BrushTimeReader
