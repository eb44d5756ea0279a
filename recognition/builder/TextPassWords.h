#pragma once

#include <QString>

#include <map>

// Ordered by UTF-16 code units (so upper case sorts before lower case), as the tempo reading walks them.
struct TempoWordLess
{
    bool operator()(const QString& a, const QString& b) const { return QString::compare(a, b) < 0; }
};
using TempoWordMap = std::map<QString, int, TempoWordLess>;
// Words with a metronome value in beats per minute.
const TempoWordMap& TempoWordTable();
// Tempo expressions without a value (each maps to -1).
const TempoWordMap& TempoWordTable2();
// The value of the listed tempo word a heading phrase holds ("Allegro molto" plays as "Allegro", "Molto
// allegro" as listed), two words in a row before one, case aside; nDefault where it holds none with a value.
int TempoPhraseWordValue(const QString& text, int nDefault);
