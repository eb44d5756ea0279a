#pragma once

class QPalette;

// Whether the application is shown in a dark appearance. Linux desktops have no switch of their own that
// every toolkit reads; what a window is drawn with is its palette, so a dark window colour is the dark
// appearance. The application's menus are its own widgets, drawn with its windows' palette (and the style
// sheets that set it), so a window asks with its own palette; the application palette stands for the
// desktop's.

// True once a GUI application exists (its palette can be read).
bool IsDarkModeAvailable();
// True when the application palette's window colour is dark (lightness below the middle).
bool IsDarkModeActive();
// The same of a window's own palette.
bool IsDarkModeActive(const QPalette& palette);
