#pragma once

// Evens out the light on a photographed or unevenly lit page before it is reduced to one bit.

class CxImage;

// Where the paper's brightness varies across the page (a photograph, a scan with a shadow by the spine),
// a single threshold turns the dim side black and the bright side's faint print white. The paper's level is
// measured in blocks of a sixth of an inch and every pixel is scaled by the level at its place, so paper
// becomes white and ink keeps its contrast. A page whose paper is evenly lit is left exactly as it is.
// True when the page was changed (it is then 8-bit gray).
bool EvenOutPaperLight(CxImage* pImage);
