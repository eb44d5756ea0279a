#pragma once

// Text at a high zoom (a title at 400 %, any text at 800 %) has glyphs larger than the painter keeps as ready
// images by default; it then draws each glyph from its outline on every paint, running the font's hinting
// program each time, which makes a zoomed page of texts three times slower to draw. The limit is raised for
// the process unless the user set one. It must run before the first text is drawn.
void KeepLargeGlyphsCached();
