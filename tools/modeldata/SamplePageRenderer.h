#pragma once

#include "SamplePageComposer.h"
#include "SampleTruth.h"

#include <QImage>

#include <cstdint>

// How a composed page is printed and degraded: turned about its centre (degrees, counter-clockwise as on
// paper), printed at another resolution, with every stroke grown or shrunk, blurred and speckled.
struct SampleVariant
{
    QString suffix;           // added to the page name ("" for the clean page)
    double dAngle = 0;        // degrees, positive counter-clockwise
    int nDpi = 0;             // 0: the composition's own
    double dStrokePixels = 0; // on every side of every stroke except the staff lines; negative thins
    bool bBlur = false;       // a 3 x 3 binomial blur
    double dNoise = 0;        // share of pixels turned black or white at random
    uint64_t nNoiseSeed = 0;
    // Uneven light: the page darkens by up to this share of its brightness towards one side (dLightAngle
    // degrees from the +x axis, clockwise on the image), a little more in the corners.
    double dLight = 0;
    double dLightAngle = 0;
};

struct RenderedPage
{
    QImage image; // 8-bit gray, white paper, its resolution set
    SampleTruth truth;
    int nDropped = 0; // labelled elements that left no pixel of half black (too thin after shrinking)
    QByteArray musicXml; // metered music: the notes printed, when the plan names a score
};

// Draws a composed page element by element. Each element is rasterised on its own (antialiased, with the
// page's transformation and stroke change), its box measured from its own pixels, and the page takes the
// darkest value of all elements at every pixel; so the boxes are exact by construction, also on turned pages.
// Blur and noise come last and leave the boxes as they are.
class SamplePageRenderer
{
public:
    static RenderedPage Render(const ComposedPage& page, const SampleVariant& variant);
};
