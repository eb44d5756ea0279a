#pragma once

// What the two brush readers share: a row of the template table the model tool writes for each, and the ink
// of the page picture within the box a reader is handed.

#include "recognition/builder/BrushMarkShape.h"

#include <QImage>
#include <QRect>

#include <algorithm>
#include <iterator>

namespace brushmark {

// One template as the tool writes it: the word or sign it stands for, and its shape's proportions and cells.
struct Template
{
    const char* pszName;
    float fLogAspect;
    uint8_t cells[kCells];
};

// The template's shape, without a stroke under it.
inline Shape TemplateShape(const Template& t)
{
    Shape shape;
    std::copy(std::begin(t.cells), std::end(t.cells), shape.cells);
    shape.fLogAspect = t.fLogAspect;
    return shape;
}

// The part of a two-colour picture (1 = ink) a box covers: empty when the box lies off the picture, or when
// the picture is of another format and so holds no ink flags to read.
inline QRect InkPart(const QImage& picture, const QRect& box)
{
    return picture.format() == QImage::Format_Indexed8 ? box.intersected(picture.rect()) : QRect();
}

// Whether pixel (x, y) of the part, counted from its top left, is ink.
inline auto InkIn(const QImage& picture, const QRect& part)
{
    return [&picture, part](int x, int y) {
        return picture.constScanLine(part.top() + y)[part.left() + x] != 0;
    };
}

} // namespace brushmark
