#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

// The pictures of the main window's actions and buttons, painted by our own code: the palette pictures are
// music symbols set in the music font "NeumalisSc" (code points from the score's glyph table), the tool-bar
// pictures white line art on a transparent ground. Every picture is one file of the resources folder
// ":/Image/Resources/images/" (the window icon of ":/Image/Resources/icons/"), named as the form names it;
// the style sheet's indicators, arrows and grips are in ":/Image/Resources/style/".
struct PaintedImage
{
    // Path below the resource folder ":/Image/Resources/", e.g. "images/51300_0.PNG".
    QString path;
    std::function<QImage()> paint;
};

// Every picture the main window names, in a fixed order. Needs a QGuiApplication with the music fonts
// registered.
std::vector<PaintedImage> MainWindowImages();
