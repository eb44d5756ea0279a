#pragma once

// A hand-copied open head is often drawn with a heavy stroke on its stem side. That stroke, with the foot
// of the stem, passes the small-head templates on its own: a small black head inside the open head's
// columns, at one of its edges, on the step beside the head's. Two printed heads never share
// columns that way, so such a small head is the open head's own ink and leaves the table before the
// linking, where it could win the head's place (a step off) by its closer template. A whole-note ring is
// read the same way.
void DropSmallHeadsInsideOpenHeads();
