#pragma once

#include <QString>

// True for a PNG file that ends before its closing chunk (a page of a damaged project, a copy cut short). Qt's
// reader lets the PNG library print "libpng error: Read Error" on the terminal for such a file: the callers
// that decode page images with Qt ask this first and take the file as unreadable. Any other file, a missing
// one included, is not cut short.
bool IsCutShortPng(const QString& path);
