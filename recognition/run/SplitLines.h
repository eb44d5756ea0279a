#pragma once

// Gathers the ink of a thin line that a low resolution split between two rows, before the page is reduced
// to one bit.

class CxImage;

// A printed line thinner than a pixel (a small staff's lines at 150 dpi are half a pixel thick) that lies
// across the border of two rows leaves each of them only half its ink: two pale grays that the one
// threshold turns white, so whole staff lines vanish while their neighbours, falling within one row, stay.
// Where a column holds two neighbouring rows both darker than the rows above and below them, neither black
// on its own under the reduction's gamma and threshold, while their ink together (measured against the
// paler of those two rows) would make one pixel black, and such pairs go on along the rows for at least
// four columns, that ink is gathered into the darker row of the two (the upper on a tie) and the other
// becomes that paper. The one-bit page then differs only by those black pixels; a line within one row, a
// stroke's edge, a speck and flat paper are left as they are.
// True when the page was changed (it is then 8-bit gray).
bool GatherSplitLineInk(CxImage* pImage, double dGamma);
