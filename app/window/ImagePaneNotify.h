#pragma once

// The score view's callback that keeps the scanned page beside the score in step: kind 0 zoom changed (the
// argument points at an int), 1 scrolled (a point), 2 current page changed, 3 mouse pressed and 4 mouse moved
// (a point of the score), 5 pages re-arranged. A kind above 5 changes nothing and answers kind - 5.
int ImagePaneNotify(int nKind, void* pArgument);
