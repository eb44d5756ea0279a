#pragma once

// Registers the two embedded music fonts, "NeumalisSc" (the music symbols) and "NeumalisSce" (the flags of
// dashed stems), with the application's font database, so that score drawing can select them by family name.
// Needs a QGuiApplication. Returns false when either font could not be registered; the caller reports that.
// Registering again after a success changes nothing and returns true.
bool RegisterMusicFonts();
