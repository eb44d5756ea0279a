#pragma once

#include "foundation/core/CMColorRef.h"

// The fixed colours of views and score objects, all opaque. They are constant expressions, so they exist
// before any static initialiser of another unit copies them, and they never change.

// Part colours chosen by index.
inline constexpr CMColorRef gPaletteColors[16] = {
    {255, 255, 255}, {255, 255, 0},   {255, 107, 0}, {222, 8, 0}, {255, 8, 140}, {66, 0, 173},
    {0, 0, 222},     {0, 181, 247},   {25, 189, 16}, {0, 99, 16}, {82, 41, 0},   {148, 115, 58},
    {206, 206, 206}, {132, 132, 132}, {66, 66, 66},  {0, 0, 0}};
inline constexpr int gPaletteColorCount = sizeof(gPaletteColors) / sizeof(gPaletteColors[0]);

// The default colour of score objects; stream writers store a colour only when it differs from this one.
inline constexpr CMColorRef gColorBlack(0, 0, 0);
inline constexpr CMColorRef gColorDarkGray(100, 100, 100);
inline constexpr CMColorRef gColorGray(128, 128, 128);
inline constexpr CMColorRef gColorSilver(192, 192, 192);
inline constexpr CMColorRef gColorLightGray(221, 221, 221);
inline constexpr CMColorRef gColorPaleGray(238, 238, 238);
inline constexpr CMColorRef gColorWhite(255, 255, 255);
// The play-position marker of the score view.
inline constexpr CMColorRef gColorCerulean(1, 152, 207);
inline constexpr CMColorRef gColorBlue(0, 0, 255);
// Voice 1 marks.
inline constexpr CMColorRef gColorMidGray(150, 150, 150);
// Selected objects on screen (never when printing); voice 2 marks.
inline constexpr CMColorRef gColorSelection(28, 100, 224);
inline constexpr CMColorRef gColorControlPoint(34, 40, 159);
inline constexpr CMColorRef gColorRed(255, 0, 0);
inline constexpr CMColorRef gColorGreen(0, 255, 0);
// The second kind of control point; voice 3 marks.
inline constexpr CMColorRef gColorBrown(132, 74, 0);
// Voice 4 marks.
inline constexpr CMColorRef gColorLinen(248, 242, 240);
inline constexpr CMColorRef gColorSoftGray(204, 204, 204);
// Hidden objects while hidden objects are shown; voice 5 marks.
inline constexpr CMColorRef gColorHidden(160, 160, 160);
// Hidden note heads, rests and stems while hidden objects are shown.
inline constexpr CMColorRef gColorHiddenNote(50, 200, 0);
// The first voice's colour in a new voice table.
inline constexpr CMColorRef gColorFirstVoice(128, 128, 128);
inline constexpr CMColorRef gColorDimGray(120, 120, 120);
// Fill of highlighted rectangles.
inline constexpr CMColorRef gColorHighlight(181, 213, 255);
// Layout marks.
inline constexpr CMColorRef gColorLavender(112, 112, 224);
inline constexpr CMColorRef gColorViolet(124, 0, 225);
// Text colour of editor views.
inline constexpr CMColorRef gColorLavenderText(112, 112, 224);
// Notes marked as errors while the error display is on.
inline constexpr CMColorRef gColorError(255, 0, 0);
// Bar backgrounds, and the same when selected; voice 6 marks.
inline constexpr CMColorRef gColorMint(200, 240, 200);
inline constexpr CMColorRef gColorMintSelected(220, 240, 220);
inline constexpr CMColorRef gColorRuler(228, 0, 75);
// Voice 7 marks.
inline constexpr CMColorRef gColorLeafGreen(50, 200, 0);
// Voice 8 marks; note drawing.
inline constexpr CMColorRef gColorPurple(128, 0, 128);

// Twenty saturated colours that are easy to tell apart.
inline constexpr CMColorRef gDistinctColors[20] = {
    {255, 85, 85},  {255, 85, 255}, {85, 85, 255},  {85, 255, 255}, {85, 255, 85},
    {255, 170, 85}, {255, 85, 170}, {170, 85, 255}, {85, 255, 170}, {170, 255, 85},
    {255, 0, 85},   {0, 255, 200},  {255, 100, 0},  {0, 200, 255},  {255, 0, 200},
    {0, 255, 100},  {255, 50, 50},  {50, 255, 50},  {50, 50, 255},  {255, 200, 0}};
