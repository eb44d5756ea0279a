#pragma once

// Registers the two embedded music fonts, "NeumalisSc" (the music symbols) and "NeumalisSce" (the flags of
// dashed stems), with the application's font database, so that score drawing can select them by family name.
// Needs a QGuiApplication: without one it does nothing and returns false. Returns false when either font could
// not be registered; the caller reports that. Registering again after a success changes nothing and returns
// true. Every drawing context calls it when it is made, as a music character measured before the fonts are in
// the database would keep the platform's fallback family for its size even once they are.
bool RegisterMusicFonts();
