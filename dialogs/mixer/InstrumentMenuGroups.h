#pragma once

// The instrument groups of the instrument menus and lists, in the order they are offered; every catalogue
// row names one of them. This order is the menus' own: the catalogue's group table keeps another.
constexpr int kInstrumentMenuGroupCount = 8;
extern const char* const gInstrumentGroups[kInstrumentMenuGroupCount];
