#pragma once

// Whether the desktop shows the application in a dark appearance. Linux desktops have no switch of their own
// that every toolkit reads; what the application is drawn with is its palette, so a dark window colour is the
// dark appearance.

// True once a GUI application exists (its palette can be read).
bool IsDarkModeAvailable();
// True when the application palette's window colour is dark (lightness below the middle).
bool IsDarkModeActive();
